/*
 * Finds places in RTF source and counts lines and blanks by walking it token by token with
 * rtf::scanToken, stepping on by each token's length. Nothing is parsed into a document, so every
 * result is an offset or count in the string as it stands. RTFPosition and WhiteSpace begin behind
 * the header, as found by rtfBodyStart, while the others scan from the first character. Only
 * ClearLn changes its text.
 */
#include "platform/companion.h"

#include "platform/rtf_tokens.h"

namespace qv {

using rtf::Tok;
using rtf::Token;

// Skips to the deflang word and then over the control words directly behind it. The result is the
// offset after the first word that ends in a blank, or of the first token that is neither word nor
// symbol; -1 means there is no deflang.
qsizetype rtfBodyStart(const QString &rtf)
{
    const QStringView s(rtf);
    qsizetype i = 0;
    while (i < s.size()) {
        const Token t = rtf::scanToken(s, i);
        if (t.isWord(u"deflang")) {
            // The leading control words end at the first blank.
            qsizetype j = i;
            Token w = t;
            while (true) {
                if (w.kind == Tok::Word && w.delimited)
                    return j + w.len;
                j += w.len;
                if (j >= s.size())
                    return s.size();
                w = rtf::scanToken(s, j);
                if (w.kind != Tok::Word && w.kind != Tok::Symbol)
                    return j;
            }
        }
        i += t.len;
    }
    return -1;
}

qsizetype ClearLn(QString &text)
{
    const QStringView s(text);
    QString out;
    out.reserve(text.size());
    bool lastUndelimitedWord = false;
    bool dropped = false;
    for (qsizetype i = 0; i < s.size();) {
        const Token t = rtf::scanToken(s, i);
        if (t.isWord(u"cf")) {
            // A dropped word leaves lastUndelimitedWord alone, so several cf words in a row still
            // remember the word before them. Without the blank added below, "\b" and "Text" would
            // join into the word "\bText".
            dropped = lastUndelimitedWord;
            i += t.len;
            continue;
        }
        if (dropped) {
            // The word before the dropped code must not run into what follows.
            const char16_t u = s[i].unicode();
            if (u != u'\\' && u != u'{' && u != u'}' && u != u'\r' && u != u'\n')
                out += QLatin1Char(' ');
            dropped = false;
        }
        out += s.sliced(i, t.len);
        lastUndelimitedWord = (t.kind == Tok::Word || t.kind == Tok::Symbol) && !t.delimited;
        i += t.len;
    }
    // Assigned only after the loop, since s is a view into text and must stay valid during the
    // scan.
    text = out;
    return text.size();
}

namespace {

// Start of the scan for text positions: the body's text, or the whole RTF when it has none.
qsizetype textScanStart(const QString &rtf)
{
    const qsizetype b = rtfBodyStart(rtf);
    return b < 0 ? 0 : b;
}

} // namespace

// Maps a text position to an RTF offset, counting a line break as two characters. With lines "ab"
// and "cd", positions 2 and 3 give the first break and 4 gives the "c". The two references carry
// the start of the line found, so a later call for the same RTF can resume there.
qsizetype RTFPosition(const QString &rtf, qsizetype textPos, qsizetype &lineStartRTF,
                      qsizetype &lineStartText)
{
    const QStringView s(rtf);
    qsizetype i, count;
    // The scan only runs forward, so a saved line start is used only if it is not beyond textPos.
    // Passing 0 as lineStartRTF forces a full scan.
    if (lineStartRTF > 0 && lineStartRTF <= s.size() && lineStartText >= 0 && lineStartText <= textPos) {
        i = lineStartRTF;
        count = lineStartText;
    } else {
        i = textScanStart(rtf);
        count = 0;
    }
    qsizetype lineRtf = i, lineText = count;
    qsizetype pendingNewline = -1; // raw line end just before a line mark
    int depth = 0;
    qsizetype result = -1;
    while (i < s.size()) {
        const Token t = rtf::scanToken(s, i);
        if (t.kind == Tok::Close && depth == 0) {
            break; // end of the document
        }
        if (t.kind == Tok::Open)
            ++depth;
        else if (t.kind == Tok::Close)
            --depth;
        if (t.kind == Tok::Newline) {
            // Only the first of several raw line ends is kept, so a break is reported from where
            // its line ends in the source.
            if (pendingNewline < 0)
                pendingNewline = i;
            i += t.len;
            continue;
        }
        if (t.isLineBreak()) {
            const qsizetype at = pendingNewline >= 0 ? pendingNewline : i;
            if (textPos < count + 2) {
                result = at;
                break;
            }
            count += 2;
            i += t.len;
            lineRtf = i;
            lineText = count;
            pendingNewline = -1;
            continue;
        }
        pendingNewline = -1;
        if (t.textLen > 0 && textPos < count + t.textLen) {
            // Plain text maps one to one: a token at offset 40 with count 10 puts position 13 at
            // offset 43. Other tokens that stand for text give their own start.
            result = t.kind == Tok::Text ? i + (textPos - count) : i;
            break;
        }
        count += t.textLen;
        i += t.len;
    }
    if (result < 0) {
        // Past the end: where the last line mark begins (or the end of the scan).
        result = pendingNewline >= 0 ? pendingNewline : qMin(i, s.size());
        // The closing line mark of the whole document belongs to the last line.
    }
    lineStartRTF = lineRtf;
    lineStartText = lineText;
    return result;
}

// Counts the par words and adds one, so an empty string has one line. Other kinds of line break do
// not count here.
qsizetype NumberOfLinesIn(const QString &rtf)
{
    const QStringView s(rtf);
    qsizetype n = 1;
    for (qsizetype i = 0; i < s.size();) {
        const Token t = rtf::scanToken(s, i);
        if (t.isWord(u"par"))
            ++n;
        i += t.len;
    }
    return n;
}

// Counts the blanks at the start of a line numbered from 1, and gives 0 when there is no such
// line.
qsizetype WhiteSpace(const QString &rtf, qsizetype line)
{
    if (line < 1)
        return 0;
    const QStringView s(rtf);
    qsizetype i = textScanStart(rtf);
    qsizetype current = 1;
    while (i < s.size() && current < line) {
        const Token t = rtf::scanToken(s, i);
        if (t.kind == Tok::Close)
            return 0;
        if (t.isLineBreak())
            ++current;
        i += t.len;
    }
    if (current < line)
        return 0;
    qsizetype blanks = 0;
    while (i < s.size()) {
        const Token t = rtf::scanToken(s, i);
        if (t.kind == Tok::Text) {
            qsizetype k = 0;
            while (k < t.len && s[i + k] == u' ')
                ++k;
            // Formatting words do not end the count: two blanks, a format word and one more blank
            // before the first letter give 3.
            blanks += k;
            if (k < t.len)
                break;
        } else if (t.kind == Tok::Escape || t.isLineBreak() || t.isWord(u"tab") || t.kind == Tok::Close) {
            break;
        }
        i += t.len;
    }
    return blanks;
}

// Takes a line index from 0 but returns a position from 1: index 1 gives the character after the
// first line break. With too few lines the result is one past the end.
qsizetype GoToLine(const QString &body, qsizetype lineIndex)
{
    if (lineIndex <= 0)
        return 1;
    const QStringView s(body);
    qsizetype seen = 0;
    for (qsizetype i = 0; i < s.size();) {
        const Token t = rtf::scanToken(s, i);
        i += t.len;
        if (t.isLineBreak() && ++seen == lineIndex)
            return i + 1;
    }
    return s.size() + 1;
}

} // namespace qv
