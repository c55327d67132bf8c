#include "editor/text_area_lines.h"

#include "platform/rich_text_box.h"

#include <QTextDocument>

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
    if (textPos < 0 || textPos >= ta.textLength())
        return QChar();
    const qsizetype line = ta.lineOfPosition(textPos);
    const qsizetype off = textPos - ta.lineStart(line);
    const qsizetype len = ta.lineLength(line);
    if (off < len)
        return ta.textDocument().characterAt(int(textPos - line)); // the document counts a break as one
    return off == len ? QLatin1Char('\r') : QLatin1Char('\n');
}

QString textRange(const RichTextBox &ta, qsizetype from, qsizetype to)
{
    from = qMax<qsizetype>(0, from);
    to = qMin(to, ta.textLength());
    QString out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    const QTextDocument *doc = &ta.textDocument();
    qsizetype line = ta.lineOfPosition(from);
    qsizetype start = ta.lineStart(line);
    // Characters inside a line one by one: a long line is not copied for a few characters.
    for (qsizetype p = from; p < to;) {
        const qsizetype len = ta.lineLength(line);
        const qsizetype off = p - start;
        if (off < len) {
            out += doc->characterAt(int(p - line));
            ++p;
        } else if (off == len) {
            out += QLatin1Char('\r');
            ++p;
        } else {
            out += QLatin1Char('\n');
            ++p;
            ++line;
            start = p;
        }
    }
    return out;
}

std::vector<quint32> lineColours(const RichTextBox &ta, qsizetype line)
{
    std::vector<quint32> out = ta.blockColours(int(line));
    out.resize(std::size_t(ta.lineLength(line) + 1), ta.defaultColour());
    return out;
}

void setLineColours(RichTextBox &ta, qsizetype line, const std::vector<quint32> &colours)
{
    ta.setBlockColours(int(line), colours);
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
    for (qsizetype l = from; l <= to && total <= 300; ++l) {
        const QString text = ta.lineText(l);
        for (QChar c : text)
            total += rtfLengthOf(c);
        total += kLineMark;
        const std::vector<quint32> cols = ta.blockColours(int(l));
        for (std::size_t i = 1; i < cols.size(); ++i)
            if (cols[i] != cols[i - 1])
                total += kColourGroup;
    }
    return total;
}

} // namespace qv::textlines
