/*
 * Walks decoded text with a single cursor and cuts lines into fields. LineReader remembers where
 * the last line began: the line readers set that start, unreadLine uses it up, and readChars
 * cancels it, so line reads and raw reads can be mixed on one text. The free functions keep no
 * state.
 */
#include "common/declarations.h"

namespace qv {

QString Plural(qint64 Count) { return Count == 1 ? QString() : QStringLiteral("s"); }

QString LineReader::readLine()
{
    m_lastLineStart = m_pos;
    const qsizetype n = m_text.size();
    qsizetype end = m_pos;
    while (end < n && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n'))
        ++end;
    const QString line = m_text.mid(m_pos, end - m_pos);
    if (end < n) {
        if (m_text[end] == QLatin1Char('\r') && end + 1 < n && m_text[end + 1] == QLatin1Char('\n'))
            end += 2;
        else
            end += 1;
    }
    m_pos = end;
    return line;
}

QString messageExcerpt(const QString &text)
{
    constexpr qsizetype kMax = 200;
    // Cutting first bounds the work below, however long the input is.
    QString s = text.left(kMax);
    for (QChar &c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar(0xFFFD);
    if (text.size() > kMax)
        s += QStringLiteral("...");
    return s;
}

QString LineReader::GetNextLine()
{
    while (!atEnd()) {
        const qsizetype start = m_pos;
        QString line = readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        m_lastLineStart = start;
        return line;
    }
    return QString();
}

QString LineReader::readChars(qsizetype count)
{
    // After a raw read there is no line to put back, so unreadLine does nothing until the next
    // line read.
    m_lastLineStart = -1;
    const qsizetype n = m_text.size();
    qsizetype p = m_pos;
    while (count > 0 && p < n) {
        const QChar c = m_text[p];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A line break counts two however it is written; one that does not fit stays.
            if (count < 2)
                break;
            // A lone LF costs two but advances one place. On "a", LF, "bc", a count of 3 returns
            // "a" with the break, while a count of 2 returns just "a".
            p += (c == QLatin1Char('\r') && p + 1 < n && m_text[p + 1] == QLatin1Char('\n')) ? 2 : 1;
            count -= 2;
        } else {
            ++p;
            --count;
        }
    }
    const QString out = m_text.mid(m_pos, p - m_pos);
    m_pos = p;
    return out;
}

void LineReader::unreadLine()
{
    if (m_lastLineStart >= 0) {
        m_pos = m_lastLineStart;
        m_lastLineStart = -1;
    }
}

void SplitFields(int StartPos, int Count, const QString &Text, QStringList &Fields, bool Quoted)
{
    // Sized up front, so callers can index all Count fields even when the text runs out early; a
    // negative Count gives an empty list.
    Fields = QStringList(std::max(Count, 0), QString());
    qsizetype p = std::max(StartPos, 1) - 1;   // 0-based
    const qsizetype n = Text.size();
    for (int i = 0; i < Count; ++i) {
        if (p >= n)
            break;
        qsizetype end;   // one past the field
        if (Quoted && Text[p] == QLatin1Char('"')) {
            const qsizetype close = Text.indexOf(QLatin1Char('"'), p + 1);
            end = close < 0 ? n : close + 1;
        } else {
            const qsizetype blank = Text.indexOf(QLatin1Char(' '), p);
            end = blank < 0 ? n : blank;
        }
        Fields[i] = Text.mid(p, end - p);
        // Exactly one separator is skipped, so two blanks in a row yield an empty field: "a  b"
        // splits into "a", "" and "b". After a closing quote the next character is skipped
        // whatever it is.
        p = end + 1;
    }
}

QStringList SplitFields(int StartPos, int Count, const QString &Text, bool Quoted)
{
    QStringList f;
    SplitFields(StartPos, Count, Text, f, Quoted);
    return f;
}

} // namespace qv
