#pragma once
// The template editor's palette rules that need no window: the colour text of its fields, the
// swatch shown beside each colour, and how colour words follow a removed colour.

#include "common/records.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace qv {

// A colour value of the files (red in the low byte, then green, then blue) as a QColor.
QColor colourOfValue(quint32 colour);

// The colour field's text: "#" and 1-6 hexadecimal digits; any other text is black.
quint32 fieldTextToColour(const QString &text);

// A 16 x 16 swatch: the background colour with the colour filled from pixel (2, 2) to (12, 12).
QImage colourSwatch(quint32 colour, const QColor &background);

// After palette colour `removed` (1-based) is gone: words on later colours follow them down by
// one, words on the removed colour take the one before it, or stay on 1 when it was the first.
void renumberAfterPaletteRemove(QList<colWord> &words, int removed);

} // namespace qv
