#pragma once
// Helpers shared by the readers of the program's line-based files.

#include <QString>
#include <QStringList>

namespace qv {

// "" for 1, else "s".
QString Plural(qint64 Count);

// A line or name as a message shows it: at most 200 characters (then "..."), control
// characters as U+FFFD, so no input can fill the screen or stall the message box.
QString messageExcerpt(const QString &text);

// Reads a decoded text line by line. CR LF, LF and a lone CR all end a line.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_text.size() - m_pos; }
    const QString &text() const { return m_text; }
    // Where the line last returned by readLine()/GetNextLine() starts.
    qsizetype lastLineStart() const { return m_lastLineStart < 0 ? 0 : m_lastLineStart; }

    // The next line without its line end; "" at the end (tell apart with atEnd()).
    QString readLine();
    // The next line that is neither empty nor begins with ";"; "" at the end.
    QString GetNextLine();
    // Up to `count` characters raw, line breaks included, each line break (CR LF, LF or CR)
    // counting as two characters, as the text control counts them. Never reads past the end.
    QString readChars(qsizetype count);
    // Puts the line last returned by readLine()/GetNextLine() back, once.
    void unreadLine();

private:
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_lastLineStart = -1;
};

// Fills `Count` fields of Text from the 1-based StartPos: fields are separated by one
// character; with Quoted a field opening with '"' runs through the next '"' (quotes kept).
// Missing fields are ""; an unclosed quoted field is the rest of the text.
void SplitFields(int StartPos, int Count, const QString &Text, QStringList &Fields,
                 bool Quoted);
QStringList SplitFields(int StartPos, int Count, const QString &Text, bool Quoted);

} // namespace qv
