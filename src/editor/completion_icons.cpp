#include "editor/completion_icons.h"

#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace qv {

namespace {

QPixmap drawIcon(qreal dpr, const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(QSize(16, 16) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

void box(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge)
{
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 1.5, 1.5);
}

// Three lines inside a box: the look of an enumeration's members.
void enumBox(QPainter &p, const QRectF &r)
{
    box(p, r, QColor(0xF5, 0xB0, 0x3A), QColor(0x8A, 0x55, 0x00));
    p.setPen(QPen(QColor(0x5A, 0x36, 0x00), 1));
    const qreal x1 = r.left() + 2.5, x2 = r.right() - 2.5;
    for (int i = 1; i <= 2; ++i) {
        const qreal y = r.top() + r.height() * i / 3.0;
        p.drawLine(QPointF(x1, y), QPointF(x2, y));
    }
}

QPixmap collectionIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) {
        const QColor fill(0x4F, 0xB3, 0xBF), edge(0x1E, 0x5C, 0x66);
        box(p, QRectF(6.5, 1.5, 8, 8), fill.lighter(130), edge);
        box(p, QRectF(4, 4, 8, 8), fill.lighter(115), edge);
        box(p, QRectF(1.5, 6.5, 8, 8), fill, edge);
    });
}

QPixmap enumIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) { enumBox(p, QRectF(2.5, 2.5, 11, 11)); });
}

QPixmap enumsIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) {
        enumBox(p, QRectF(5.5, 1.5, 9, 9));
        enumBox(p, QRectF(1.5, 5.5, 9, 9));
    });
}

QPixmap eventIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) {
        const QPolygonF bolt({QPointF(9.5, 0.8), QPointF(3.0, 9.0), QPointF(7.5, 9.0),
                              QPointF(5.5, 15.2), QPointF(13.0, 6.2), QPointF(8.5, 6.2),
                              QPointF(11.0, 0.8)});
        p.setPen(QPen(QColor(0x8A, 0x6A, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xD8, 0x2A));
        p.drawPolygon(bolt);
    });
}

QPixmap methodIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) {
        // A cube seen from above: three faces in shades of violet.
        const QPointF top(8, 1.5), left(1.8, 4.8), right(14.2, 4.8), mid(8, 8.1),
            bl(1.8, 11.4), br(14.2, 11.4), bottom(8, 14.7);
        p.setPen(QPen(QColor(0x3D, 0x1F, 0x6B), 1));
        p.setBrush(QColor(0xC7, 0xA6, 0xF2));
        p.drawPolygon(QPolygonF({top, right, mid, left}));
        p.setBrush(QColor(0x8E, 0x5C, 0xD9));
        p.drawPolygon(QPolygonF({left, mid, bottom, bl}));
        p.setBrush(QColor(0x6A, 0x3C, 0xB0));
        p.drawPolygon(QPolygonF({mid, right, br, bottom}));
    });
}

QPixmap propertyIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) {
        // A card with a value line and a small slider: something that has a setting.
        box(p, QRectF(1.5, 3.5, 13, 9), QColor(0xE8, 0xF0, 0xFC), QColor(0x2F, 0x5F, 0xA8));
        p.setPen(QPen(QColor(0x2F, 0x5F, 0xA8), 1.4));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.setPen(QPen(QColor(0x1B, 0x3E, 0x75), 1));
        p.setBrush(QColor(0x4A, 0x86, 0xE0));
        p.drawRect(QRectF(8.5, 5.5, 2.5, 5));
    });
}

QPixmap userDefinedIcon(qreal dpr)
{
    return drawIcon(dpr, [](QPainter &p) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal r = (i % 2 == 0) ? 7.0 : 3.0;
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + r * std::cos(a), 8.6 + r * std::sin(a));
        }
        p.setPen(QPen(QColor(0x1F, 0x6B, 0x2A), 1));
        p.setBrush(QColor(0x5C, 0xC4, 0x6A));
        p.drawPolygon(star);
    });
}

} // namespace

const QStringList &completionIconKeys()
{
    static const QStringList keys = {
        QStringLiteral("Collection"), QStringLiteral("Enum"),     QStringLiteral("Enums"),
        QStringLiteral("Event"),      QStringLiteral("Method"),   QStringLiteral("Property"),
        QStringLiteral("UserDefined")};
    return keys;
}

ImageList makeCompletionImages(qreal dpr)
{
    ImageList list(QSize(16, 16));
    const QPixmap images[] = {collectionIcon(dpr), enumIcon(dpr),     enumsIcon(dpr),
                              eventIcon(dpr),      methodIcon(dpr),   propertyIcon(dpr),
                              userDefinedIcon(dpr)};
    for (int i = 0; i < 7; ++i)
        list.add(completionIconKeys().at(i), images[i]);
    return list;
}

} // namespace qv
