/*
 * Plain functions on colour values and colour numbers, with no state kept for the caller.
 */
#include "templates/palette.h"

#include <QRegularExpression>

namespace qv {

QColor colourOfValue(quint32 colour)
{
    // 0xFF8000 gives red 0, green 128, blue 255; bits above the low 24 are ignored.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

quint32 fieldTextToColour(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{1,6}$"));
    if (!hex.match(text).hasMatch())
        return 0;
    // The digits are read as one number, unpadded: "#FF" is 255, pure red.
    return text.mid(1).toUInt(nullptr, 16);
}

QImage colourSwatch(quint32 colour, const QColor &background)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(background);
    const QRgb fill = colourOfValue(colour).rgb();
    for (int y = 2; y <= 12; ++y)
        for (int x = 2; x <= 12; ++x)
            image.setPixel(x, y, fill);
    return image;
}

void renumberAfterPaletteRemove(QList<colWord> &words, int removed)
{
    for (colWord &w : words) {
        // Removing 3 turns 2, 3, 4 into 2, 2, 3; removing 1 keeps 1, as 0 would name no colour.
        if (w.Colour == removed && removed == 1)
            continue;
        if (w.Colour >= removed)
            --w.Colour;
    }
}

} // namespace qv
