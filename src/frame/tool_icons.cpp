/*
 * Supplies the icons of the toolbar tools, the program and its windows. designedToolIcon looks a
 * tool name up in sources() and then tries the desktop theme, the widget style and a painter from
 * drawings(), in that order, with the plain file icon as the last resort. The painters are built
 * from small shared helpers that all work on one 16 by 16 grid, which drawnIcon scales to each
 * pixmap size. A painter is reached only if its name also has a row in sources(). The functions
 * need a running QApplication, because they create pixmaps and ask its style.
 */
#include "frame/tool_icons.h"

#include "frame/frame_layout.h"
#include "platform/tools.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <functional>

namespace qv {

namespace {

using Drawing = std::function<void(QPainter &)>;

// Drawn on a 16 x 16 grid and painted afresh at every size, so no size is a scaled bitmap.
QIcon drawnIcon(const Drawing &draw, std::initializer_list<int> sizes = {16, 22, 24, 32, 48})
{
    QIcon icon;
    for (int size : sizes) {
        QPixmap pm(size, size);
        // A new QPixmap has undefined contents, so without this fill, rubbish could show wherever
        // the drawing leaves the ground free.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // From here on one unit is a sixteenth of the icon: at size 24 the factor is 1.5, so a pen
        // of width 1 paints 1.5 pixels.
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // The painter has to let go of the pixmap before the icon takes it over. The next size
        // starts with a new painter, so no pen, brush or shift carries over.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The common palette. Outlines mostly use kInk and sheets are filled with kPaper, so a changed
// tone here reaches each drawing that uses it.
const QColor kInk(0x30, 0x36, 0x3d);
const QColor kPaper(0xfd, 0xfd, 0xfb);
const QColor kBlue(0x2f, 0x6f, 0xc0);
const QColor kGreen(0x2e, 0x8b, 0x3e);
const QColor kAmber(0xe0, 0x9a, 0x1c);
const QColor kRed(0xc4, 0x3c, 0x31);

// Coordinates end in .5 so that an outline of width 1 covers whole pixels at size 16: a left edge
// at 3.5 fills the column from 3 to 4. The top right corner is cut by the fold: with the default
// rectangle the top edge stops at 9.5 and the slope meets the right edge at (12.5, 4.5).
void sheet(QPainter &p, const QRectF &r = QRectF(3.5, 1.5, 9, 13))
{
    QPainterPath path;
    const qreal fold = 3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
}

// Lines are 2 units apart and every second one ends 2 units early, like ragged text. For x2 =
// 10.5, y = 5.5 and n = 4 they lie at 5.5, 7.5, 9.5 and 11.5 and end at 10.5, 8.5, 10.5 and 8.5.
void textLines(QPainter &p, qreal x1, qreal x2, qreal y, int n, const QColor &c = kInk)
{
    p.setPen(QPen(c, 1));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x1, y + 2 * i), QPointF(x2 - (i % 2) * 2, y + 2 * i));
}

void letter(QPainter &p, const QRectF &r, const QString &text, const QColor &c, const QString &family,
            bool bold = true, qreal size = 9)
{
    QFont f(family);
    // A pixel size is scaled by the painter like the shapes, so 9 comes out 18 pixels high in a 32
    // pixel icon. A point size would also depend on the screen's resolution. QFont takes whole
    // pixels only, hence the rounding.
    f.setPixelSize(qRound(size));
    f.setBold(bold);
    f.setStyleHint(family == QLatin1String("monospace") ? QFont::Monospace : QFont::SansSerif);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Paints a disc 7 units wide in the lower right corner and then runs the mark with the origin
// moved to the disc's box. A mark therefore uses coordinates from 0 to 7, and its centre (3.5,
// 3.5) lands on (12, 12) of the icon. Call it after the rest of the drawing, or the drawing will
// cover it.
void badge(QPainter &p, const QColor &c, const Drawing &mark)
{
    p.setPen(QPen(c.darker(140), 0.8));
    p.setBrush(c);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    // Undoes both the shift and any pen, brush or font the mark sets. The badge colour is still
    // the brush while the mark runs, so a mark with a closed shape has to choose its own.
    p.save();
    p.translate(8.5, 8.5);
    mark(p);
    p.restore();
}

// Written for the box of badge(): both arms cross at 3.5, the middle of the disc, and reach 1.9 to
// each side.
void plusMark(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.4));
    p.drawLine(QPointF(3.5, 1.6), QPointF(3.5, 5.4));
    p.drawLine(QPointF(1.6, 3.5), QPointF(5.4, 3.5));
}

void magnifier(QPainter &p, const QPointF &c = QPointF(6.5, 6.5), qreal r = 4)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(0xd8, 0xe8, 0xf8));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts at 0.75 r on both axes, just beyond the rim, which lies at about 0.71 r on
    // the diagonal. With the default centre and radius it runs from 9.5 to 14.1, which keeps it
    // inside the grid.
    p.drawLine(c + QPointF(r * 0.75, r * 0.75), c + QPointF(r * 1.9, r * 1.9));
}

void windowBox(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    // The title bar is inset by half a unit to start just inside the outline: for a left edge at
    // 1.5 the outline covers 1 to 2 and the bar begins at 2. In a box only 3 high, as miWTileA
    // draws, the bar takes up the whole inside height.
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 2), kBlue);
}

// The drawing ends at x = 8, which leaves the lower right corner to the badge, pencil or disk that
// the synonym tools paint on top.
void synonymPair(QPainter &p)
{
    p.setPen(QPen(kBlue, 1.4));
    p.drawLine(QPointF(1.5, 4), QPointF(8, 4));
    p.setPen(QPen(kGreen, 1.4));
    p.drawLine(QPointF(1.5, 10), QPointF(8, 10));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 8.5));
    p.drawLine(QPointF(3.5, 6.5), QPointF(4.5, 5.5));
    p.drawLine(QPointF(5.5, 6.5), QPointF(4.5, 5.5));
    p.drawLine(QPointF(3.5, 7.5), QPointF(4.5, 8.5));
    p.drawLine(QPointF(5.5, 7.5), QPointF(4.5, 8.5));
}

// Shared by the template tools and templateWindowIcon, so a change here alters all of them alike.
void templateSheet(QPainter &p)
{
    sheet(p);
    letter(p, QRectF(3.5, 4, 9, 9), QStringLiteral("T"), kBlue, QStringLiteral("sans"), true, 9);
}

// Built on the first call and kept for the rest of the run, so the reference and iterators into it
// stay valid. Keys must match the tool names letter for letter, "SynoymsPopup" included.
const QHash<QString, Drawing> &drawings()
{
    static const QHash<QString, Drawing> d = {
        {QStringLiteral("OpenTemplate"), [](QPainter &p) {
             templateSheet(p);
             p.setPen(QPen(kAmber.darker(150), 1));
             p.setBrush(kAmber);
             // Painted after the sheet, so the tray hides its lower part from y = 9.5 down and the
             // sheet seems to stand in it.
             p.drawPolygon(QPolygonF({QPointF(0.5, 9.5), QPointF(3, 15.5), QPointF(13, 15.5),
                                      QPointF(15.5, 9.5)}));
         }},
        {QStringLiteral("newTemplate"), [](QPainter &p) {
             templateSheet(p);
             badge(p, kGreen, plusMark);
         }},
        {QStringLiteral("Associations"), [](QPainter &p) {
             p.setPen(QPen(kInk, 1.6));
             // Without a fill both links stay visible where they overlap, between x = 7.5 and 8.5.
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(1.5, 5, 7, 5), 2.5, 2.5);
             p.setPen(QPen(kBlue, 1.6));
             p.drawRoundedRect(QRectF(7.5, 6, 7, 5), 2.5, 2.5);
         }},
        {QStringLiteral("miSelectAll"), [](QPainter &p) {
             sheet(p);
             // The band has to come between sheet and lines: before the sheet the paper would
             // cover it, and after the lines it would hide them.
             p.fillRect(QRectF(5, 4.5, 6, 8.5), QColor(0x9c, 0xc3, 0xef));
             textLines(p, 5.5, 10.5, 5.5, 4);
         }},
        {QStringLiteral("SynoymsPopup"), [](QPainter &p) { synonymPair(p); }},
        {QStringLiteral("miAddSynonym"), [](QPainter &p) { synonymPair(p); badge(p, kGreen, plusMark); }},
        {QStringLiteral("miEditSynonyms"), [](QPainter &p) {
             synonymPair(p);
             p.setPen(QPen(kAmber.darker(150), 1));
             p.setBrush(kAmber);
             p.drawPolygon(QPolygonF({QPointF(9, 14), QPointF(9.5, 11.5), QPointF(14, 7),
                                      QPointF(15.5, 8.5), QPointF(11, 13), QPointF(9, 14)}));
         }},
        {QStringLiteral("miLoadSynonyms"), [](QPainter &p) {
             synonymPair(p);
             // The inner painter q is the same painter as p, but shifted to the badge's box, so
             // the arrow's start at (3.5, 1.5) is (12, 10) on the icon.
             badge(p, kBlue, [](QPainter &q) {
                 q.setPen(QPen(Qt::white, 1.3));
                 q.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 5.2));
                 q.drawLine(QPointF(1.8, 3.6), QPointF(3.5, 5.3));
                 q.drawLine(QPointF(5.2, 3.6), QPointF(3.5, 5.3));
             });
         }},
        {QStringLiteral("miSaveSynonyms"), [](QPainter &p) {
             synonymPair(p);
             p.setPen(QPen(kInk, 0.8));
             p.setBrush(kBlue);
             p.drawRect(QRectF(9.5, 9.5, 6, 6));
             p.fillRect(QRectF(11, 10, 3, 2), kPaper);
         }},
        {QStringLiteral("miCut"), [](QPainter &p) {
             p.setPen(QPen(kInk, 1.3));
             p.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
             p.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(kRed, 1.5));
             p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
             p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
         }},
        {QStringLiteral("miCopy"), [](QPainter &p) {
             sheet(p, QRectF(1.5, 1.5, 8, 10));
             // The second sheet is the front one and must be painted last; its filled paper hides
             // the part of the first that lies behind it.
             sheet(p, QRectF(6.5, 4.5, 8, 10));
             textLines(p, 8, 12.5, 8.5, 3);
         }},
        {QStringLiteral("miPaste"), [](QPainter &p) {
             p.setPen(QPen(kAmber.darker(170), 1));
             p.setBrush(kAmber);
             p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12.5), 1, 1);
             p.setBrush(QColor(0x90, 0x90, 0x90));
             p.drawRect(QRectF(5.5, 1, 4, 3));
             sheet(p, QRectF(6.5, 6.5, 8, 9));
         }},
        {QStringLiteral("miFind"), [](QPainter &p) { magnifier(p); }},
        {QStringLiteral("miHSearch"), [](QPainter &p) {
             magnifier(p);
             // This rectangle is the box around the default lens, centre 6.5 and radius 4, so the
             // question mark sits in its middle.
             letter(p, QRectF(2.5, 2.5, 8, 8), QStringLiteral("?"), kInk, QStringLiteral("sans"), true, 7);
         }},
        {QStringLiteral("miFindNext"), [](QPainter &p) {
             magnifier(p, QPointF(6, 6), 3.6);
             p.setPen(QPen(kGreen, 1.6));
             p.drawLine(QPointF(12.5, 7), QPointF(12.5, 14.5));
             p.drawLine(QPointF(10, 12), QPointF(12.5, 14.5));
             p.drawLine(QPointF(15, 12), QPointF(12.5, 14.5));
         }},
        {QStringLiteral("miReplace"), [](QPainter &p) {
             letter(p, QRectF(0, 0, 9, 8), QStringLiteral("a"), kRed, QStringLiteral("sans"), true, 8);
             letter(p, QRectF(7, 8, 9, 8), QStringLiteral("b"), kGreen, QStringLiteral("sans"), true, 8);
             p.setPen(QPen(kInk, 1.2));
             p.drawLine(QPointF(6, 10), QPointF(9.5, 6.5));
             p.drawLine(QPointF(7.5, 6.5), QPointF(9.5, 6.5));
             p.drawLine(QPointF(9.5, 8.5), QPointF(9.5, 6.5));
         }},
        {QStringLiteral("miWordWrap"), [](QPainter &p) {
             p.setPen(QPen(kInk, 1.3));
             p.drawLine(QPointF(1.5, 3.5), QPointF(14.5, 3.5));
             p.drawLine(QPointF(1.5, 12.5), QPointF(6.5, 12.5));
             p.setPen(QPen(kBlue, 1.3));
             QPainterPath hook;
             hook.moveTo(1.5, 7.5);
             hook.lineTo(12, 7.5);
             // Starts at the top of the circle, (12, 7.5), where the line before ended. The
             // negative sweep turns clockwise by half a circle to (12, 12.5), so the path runs on
             // without a jump.
             hook.arcTo(QRectF(9.5, 7.5, 5, 5), 90, -180);
             hook.lineTo(9, 12.5);
             p.setBrush(Qt::NoBrush);
             p.drawPath(hook);
             p.drawLine(QPointF(9, 12.5), QPointF(10.8, 10.7));
             p.drawLine(QPointF(9, 12.5), QPointF(10.8, 14.3));
         }},
        {QStringLiteral("Options"), [](QPainter &p) {
             p.setPen(QPen(kInk, 1.2));
             for (int i = 0; i < 3; ++i) {
                 // The tracks lie at 3.5, 8 and 12.5. The knobs below are 3 high and start 1.5
                 // above their track, at 2, 6.5 and 11, so moving a track means moving its knob.
                 const qreal y = 3.5 + 4.5 * i;
                 p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
             }
             p.setBrush(kBlue);
             p.drawRect(QRectF(4, 2, 3, 3));
             p.drawRect(QRectF(10, 6.5, 3, 3));
             p.drawRect(QRectF(6, 11, 3, 3));
         }},
        {QStringLiteral("fntSet"), [](QPainter &p) {
             letter(p, QRectF(0, 0, 16, 16), QStringLiteral("A"), kInk, QStringLiteral("serif"), false, 14);
             p.setPen(QPen(kBlue, 1.4));
             p.drawLine(QPointF(1, 15), QPointF(15, 15));
         }},
        {QStringLiteral("fntProportional"), [](QPainter &p) {
             letter(p, QRectF(0, 0, 16, 16), QStringLiteral("Aa"), kInk, QStringLiteral("sans"), false, 10);
         }},
        {QStringLiteral("fntFixedWidth"), [](QPainter &p) {
             p.setPen(QPen(QColor(0xb0, 0xb8, 0xc4), 0.6));
             // Pale guides at x = 2, 6, 10 and 14, painted first so that the letters stay on top
             // of them.
             for (int x = 2; x <= 14; x += 4)
                 p.drawLine(QPointF(x, 3), QPointF(x, 13));
             letter(p, QRectF(0, 0, 16, 16), QStringLiteral("Aa"), kInk, QStringLiteral("monospace"), false, 9);
         }},
        {QStringLiteral("fntDOS"), [](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x10, 0x10, 0x10));
             p.drawRect(QRectF(0.5, 2, 15, 12));
             letter(p, QRectF(0.5, 2, 15, 12), QStringLiteral("C:\\"), QColor(0xd0, 0xd0, 0xd0),
                    QStringLiteral("monospace"), true, 6);
         }},
        {QStringLiteral("miWTileH"), [](QPainter &p) {
             windowBox(p, QRectF(1.5, 1.5, 13, 6));
             windowBox(p, QRectF(1.5, 8.5, 13, 6));
         }},
        {QStringLiteral("miWTileV"), [](QPainter &p) {
             windowBox(p, QRectF(1.5, 1.5, 6, 13));
             windowBox(p, QRectF(8.5, 1.5, 6, 13));
         }},
        {QStringLiteral("miWCascade"), [](QPainter &p) {
             windowBox(p, QRectF(1.5, 1.5, 9, 8));
             windowBox(p, QRectF(3.5, 4, 9, 8));
             windowBox(p, QRectF(5.5, 6.5, 9, 8));
         }},
        {QStringLiteral("miWTileA"), [](QPainter &p) {
             windowBox(p, QRectF(1.5, 1.5, 13, 8));
             for (int i = 0; i < 3; ++i)
                 windowBox(p, QRectF(1.5 + 4.5 * i, 11.5, 4, 3));
         }},
        {QStringLiteral("miHAboutTemplate"), [](QPainter &p) {
             templateSheet(p);
             badge(p, kBlue, [](QPainter &q) {
                 letter(q, QRectF(0, 0, 7, 7), QStringLiteral("i"), Qt::white, QStringLiteral("serif"), true, 6);
             });
         }},
        {QStringLiteral("WordHelp"), [](QPainter &p) {
             textLines(p, 1.5, 9, 3.5, 3);
             badge(p, kBlue, [](QPainter &q) {
                 letter(q, QRectF(0, 0, 7, 7), QStringLiteral("?"), Qt::white, QStringLiteral("sans"), true, 6);
             });
         }},
        {QStringLiteral("ResetToolbars"), [](QPainter &p) {
             windowBox(p, QRectF(1.5, 1.5, 13, 4));
             p.fillRect(QRectF(3, 3.5, 2, 1.5), kInk);
             p.fillRect(QRectF(6.5, 3.5, 2, 1.5), kInk);
             badge(p, kAmber, [](QPainter &q) {
                 q.setPen(QPen(Qt::white, 1.2));
                 q.setBrush(Qt::NoBrush);
                 // Qt counts arc angles in sixteenths of a degree, anticlockwise from three
                 // o'clock. This arc starts at twelve o'clock and runs 270 degrees round to three,
                 // leaving the upper right quarter open.
                 q.drawArc(QRectF(1.5, 1.5, 4, 4), 90 * 16, 270 * 16);
             });
         }},
    };
    return d;
}

// Where to look for a tool's icon before painting one. A null theme and a standard of -1 together
// send the tool straight to its painter.
struct Source {
    const char *theme;
    int standard;   // a QStyle::StandardPixmap, -1 for none
};

// The list of tools that get an icon at all. A row with -1 relies on a painter of the same name in
// drawings() when the theme has nothing; without one the tool would show the plain file icon.
const QHash<QString, Source> &sources()
{
    static const QHash<QString, Source> s = {
        {QStringLiteral("new"), {"document-new", QStyle::SP_FileIcon}},
        {QStringLiteral("open"), {"document-open", QStyle::SP_DialogOpenButton}},
        {QStringLiteral("OpenTemplate"), {nullptr, -1}},
        {QStringLiteral("save"), {"document-save", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("saveas"), {"document-save-as", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("SaveExec"), {"system-run", QStyle::SP_MediaPlay}},
        {QStringLiteral("GenPrev"), {"document-print-preview", QStyle::SP_FileDialogContentsView}},
        {QStringLiteral("Associations"), {nullptr, -1}},
        {QStringLiteral("History1"), {"document-open-recent", QStyle::SP_FileIcon}},
        {QStringLiteral("History2"), {"document-open-recent", QStyle::SP_FileIcon}},
        {QStringLiteral("History3"), {"document-open-recent", QStyle::SP_FileIcon}},
        {QStringLiteral("exit"), {"application-exit", QStyle::SP_DialogCloseButton}},
        {QStringLiteral("newTemplate"), {nullptr, -1}},
        {QStringLiteral("miSelectAll"), {"edit-select-all", -1}},
        {QStringLiteral("SynoymsPopup"), {nullptr, -1}},
        {QStringLiteral("miUndo"), {"edit-undo", QStyle::SP_ArrowBack}},
        {QStringLiteral("miRedo"), {"edit-redo", QStyle::SP_ArrowForward}},
        {QStringLiteral("miCut"), {"edit-cut", -1}},
        {QStringLiteral("miCopy"), {"edit-copy", -1}},
        {QStringLiteral("miPaste"), {"edit-paste", -1}},
        {QStringLiteral("miFind"), {"edit-find", -1}},
        {QStringLiteral("miFindNext"), {nullptr, -1}},
        {QStringLiteral("miReplace"), {"edit-find-replace", -1}},
        {QStringLiteral("miRefresh"), {"view-refresh", QStyle::SP_BrowserReload}},
        {QStringLiteral("miWordWrap"), {nullptr, -1}},
        {QStringLiteral("Options"), {"preferences-system", -1}},
        {QStringLiteral("miAddSynonym"), {nullptr, -1}},
        {QStringLiteral("miEditSynonyms"), {nullptr, -1}},
        {QStringLiteral("miLoadSynonyms"), {nullptr, -1}},
        {QStringLiteral("miSaveSynonyms"), {nullptr, -1}},
        {QStringLiteral("fntSet"), {"preferences-desktop-font", -1}},
        {QStringLiteral("fntProportional"), {nullptr, -1}},
        {QStringLiteral("fntFixedWidth"), {nullptr, -1}},
        {QStringLiteral("fntDOS"), {nullptr, -1}},
        {QStringLiteral("miWTileH"), {nullptr, -1}},
        {QStringLiteral("miWTileV"), {nullptr, -1}},
        {QStringLiteral("miWCascade"), {nullptr, -1}},
        {QStringLiteral("miWTileA"), {nullptr, -1}},
        {QStringLiteral("WordHelp"), {"help-contextual", -1}},
        {QStringLiteral("miHContents"), {"help-contents", QStyle::SP_DialogHelpButton}},
        {QStringLiteral("miHSearch"), {"system-search", -1}},
        {QStringLiteral("miHAbout"), {"help-about", QStyle::SP_MessageBoxInformation}},
        {QStringLiteral("miHAboutTemplate"), {nullptr, -1}},
        {QStringLiteral("Reset"), {nullptr, QStyle::SP_DialogResetButton}},
        {QStringLiteral("ResetToolbars"), {nullptr, -1}},
    };
    return s;
}

} // namespace

// An unknown name gives a null icon, not the plain document. For "miCut" the theme's "edit-cut"
// wins if there is one, the style step is skipped because of the -1, and otherwise the scissors
// are painted.
QIcon designedToolIcon(const QString &toolName)
{
    const auto found = sources().constFind(toolName);
    if (found == sources().constEnd())
        return QIcon();
    const Source &src = *found;
    // The theme is asked first whether it has the name, so that a missing icon leads on to the
    // next source.
    if (src.theme && QIcon::hasThemeIcon(QString::fromLatin1(src.theme)))
        return QIcon::fromTheme(QString::fromLatin1(src.theme));
    // Zero is a valid standard pixmap number, which is why -1 marks "none" and the test includes
    // 0.
    if (src.standard >= 0) {
        const QIcon standard = QApplication::style()->standardIcon(QStyle::StandardPixmap(src.standard));
        if (!standard.isNull())
            return standard;
    }
    const auto drawing = drawings().constFind(toolName);
    if (drawing != drawings().constEnd())
        return drawnIcon(*drawing);
    // A standard icon the style does not have and nothing drawn: the plain document.
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

// Goes by the designed layout and skips tools the control does not have. The choice between theme,
// style and painter is made when this runs.
void applyToolIcons(ToolControl &tools)
{
    for (const ToolDesign &t : designedLayout().tools)
        if (Tool *tool = tools.tool(t.name))
            tool->setIcon(designedToolIcon(t.name));
}

QIcon programIcon()
{
    // Painted once, on the first call, and then shared. It needs larger sizes than the tool icons,
    // up to 256.
    static const QIcon icon = drawnIcon(
        [](QPainter &p) {
            // The gradient's ends are in grid units, so it spans the full height at every size.
            QLinearGradient g(0, 0, 0, 16);
            g.setColorAt(0, QColor(0x3d, 0x86, 0xd8));
            g.setColorAt(1, QColor(0x1d, 0x4f, 0x94));
            p.setPen(QPen(QColor(0x14, 0x3a, 0x70), 0.6));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
            // Lines of a script, coloured word by word.
            const QColor words[][2] = {{QColor(0xff, 0xd8, 0x5a), QColor(0xff, 0xff, 0xff)},
                                       {QColor(0x8f, 0xe3, 0x8a), QColor(0xff, 0xff, 0xff)},
                                       {QColor(0xff, 0x9e, 0x8a), QColor(0xff, 0xd8, 0x5a)}};
            for (int i = 0; i < 3; ++i) {
                const qreal y = 4.5 + 3.5 * i;
                p.setPen(QPen(words[i][0], 1.6, Qt::SolidLine, Qt::RoundCap));
                // The middle row is indented by 2 and the last row's second word is 3 shorter. Row
                // 1 thus has words from 5 to 8.5 and 10 to 12.5, row 2 from 3 to 6.5 and 8 to 9.5.
                p.drawLine(QPointF(3 + (i == 1 ? 2 : 0), y), QPointF(6.5 + (i == 1 ? 2 : 0), y));
                p.setPen(QPen(words[i][1], 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(8 + (i == 1 ? 2 : 0), y), QPointF(12.5 - (i == 2 ? 3 : 0), y));
            }
        },
        {16, 22, 24, 32, 48, 64, 128, 256});
    return icon;
}

QIcon documentWindowIcon()
{
    // No painter stands behind this icon: without the theme's script icon, the style's file icon
    // is used.
    if (QIcon::hasThemeIcon(QStringLiteral("text-x-script")))
        return QIcon::fromTheme(QStringLiteral("text-x-script"));
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

// Asks neither theme nor style, so the sheet matches the painted template tools on any desktop. It
// is painted anew on each call.
QIcon templateWindowIcon()
{
    return drawnIcon([](QPainter &p) { templateSheet(p); });
}

} // namespace qv
