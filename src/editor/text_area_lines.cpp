/*
 * Answers line queries and repaints lines by passing each call to the text box, which does the
 * lookup and the painting. Two functions add work of their own: lineCount sets a lower bound, and
 * rtfLengthOfLines adds up an RTF length from a line's characters, its line mark and its colour
 * changes. Nothing is kept between calls.
 */
#include "editor/text_area_lines.h"

#include "platform/rich_text_box.h"


namespace qv::textlines {

qsizetype lineCount(const RichTextBox &ta)
{
    return qMax<qsizetype>(1, ta.lineCount());
}

qsizetype lineOf(const RichTextBox &ta, qsizetype textPos)
{
    return ta.lineOfPosition(textPos);
}

qsizetype lineStart(const RichTextBox &ta, qsizetype line)
{
    return ta.lineStart(line);
}

QString lineText(const RichTextBox &ta, qsizetype line)
{
    return ta.lineText(line);
}

QChar charAt(const RichTextBox &ta, qsizetype textPos)
{
    return ta.charAt(textPos);
}

QString textRange(const RichTextBox &ta, qsizetype from, qsizetype to)
{
    return ta.textRange(from, to);
}

std::vector<quint32> lineColours(const RichTextBox &ta, qsizetype line)
{
    return ta.lineColours(line);
}

void setLineColours(RichTextBox &ta, qsizetype line, const std::vector<quint32> &colours)
{
    ta.setLineColours(line, colours);
}

quint32 defaultColour(const RichTextBox &ta)
{
    return ta.defaultColour();
}

namespace {
// Length of one character as the RTF writer escapes it.
qsizetype rtfLengthOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}')
        return 2;
    if (u == '\t')
        return 5; // "\tab "
    // The code is written as a signed 16-bit number: U+20AC gives "8364" and 7 in all, U+FFFD
    // gives "-3" and 5.
    if (u > 127)
        return 3 + QString::number(qint16(u)).size(); // "\uN?"
    return 1;
}
} // namespace

qsizetype rtfLengthOfLines(const RichTextBox &ta, qsizetype from, qsizetype to)
{
    // Text, line marks ("\r\n\par ") and a formatting group wherever the colour changes;
    // counting stops once the answer is clear.
    constexpr qsizetype kLineMark = 7;
    constexpr qsizetype kColourGroup = 18;
    qsizetype total = 0;
    // Line `to` is included. The limit is tested between lines only, so a total above 300 may be
    // partial.
    for (qsizetype l = from; l <= to && total <= 300; ++l) {
        const QString text = ta.lineText(l);
        for (QChar c : text)
            total += rtfLengthOf(c);
        total += kLineMark;
        const std::vector<quint32> cols = ta.lineColours(l);
        // Starts at 1 because each entry is compared with the one before it; a change from one
        // line to the next is not counted.
        for (std::size_t i = 1; i < cols.size(); ++i)
            if (cols[i] != cols[i - 1])
                total += kColourGroup;
    }
    return total;
}

} // namespace qv::textlines
