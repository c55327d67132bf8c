/*
 * Turns coloured text into the control's RTF and back. `write` builds the header, the colour table
 * and then the body in one pass, starting a new formatting group wherever the colour index
 * changes. `read` lets a `Reader` walk the input once; its stack of group states decides whether a
 * character is kept as text, read as part of the colour table or dropped. Characters and raw
 * colour indexes are stored in step, and `read` checks the indexes against the table only when the
 * walk is over.
 */
#include "platform/rtf_dialect.h"

namespace qv::rtf {

namespace {

// Indexed by byte - 0x80, the only range where Windows-1252 departs from Latin-1. Bytes without an
// assignment (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves, so no byte is lost.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The control words that begin a run of text: "\plain\f0\fs20" plus the font's styles.
QString formatGroup(const Font &font)
{
    // RTF counts font sizes in half points: 10 gives \fs20, 8.25 gives 16.5 and rounds to \fs17.
    // The floor of 1 keeps a zero or negative size from being written.
    QString g = QStringLiteral("\\plain\\f0\\fs") + QString::number(qMax(1, qRound(font.size * 2)));
    if (font.bold)
        g += QLatin1String("\\b");
    if (font.italic)
        g += QLatin1String("\\i");
    if (font.underline)
        g += QLatin1String("\\ul");
    if (font.strike)
        g += QLatin1String("\\strike");
    return g;
}

// The name goes unescaped into the font table, where a brace, backslash or semicolon would end the
// entry or start a code. Those and everything outside 32 to 127 are dropped; if nothing remains,
// the default name stands in.
QString cleanFontName(const QString &name)
{
    QString n;
    for (QChar c : name)
        if (c != u'\\' && c != u'{' && c != u'}' && c != u';' && c.unicode() >= 32 && c.unicode() < 128)
            n += c;
    return n.isEmpty() ? QStringLiteral("Courier New") : n;
}

inline void appendChar(QString &out, QChar c)
{
    const char16_t u = c.unicode();
    switch (u) {
    case u'\\': out += QLatin1String("\\\\"); return;
    case u'{': out += QLatin1String("\\{"); return;
    case u'}': out += QLatin1String("\\}"); return;
    // The blank ends the control word and is swallowed on reading; without it a following "x"
    // would make the word "tabx".
    case u'\t': out += QLatin1String("\\tab "); return;
    default: break;
    }
    if (u >= 32 && u < 128) {
        out += c;
    } else if (u < 32) {
        // Two hex digits, so 0x0B becomes \'0b. A line feed doesn't get here from `write`, which
        // turns it into "\par " itself.
        static const char hex[] = "0123456789abcdef";
        out += QLatin1String("\\'");
        out += QLatin1Char(hex[u >> 4]);
        out += QLatin1Char(hex[u & 15]);
    } else {
        out += QLatin1String("\\u");
        out += QString::number(qint16(u));
        out += QLatin1Char('?');
    }
}

} // namespace

QChar fromCp1252(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

QString colourEntry(quint32 colour)
{
    // Red sits in the low byte: 0xFF8040 gives \red64\green128\blue255. Bits above the third byte
    // are ignored.
    return QStringLiteral("\\red") + QString::number(colour & 0xFF) + QStringLiteral("\\green")
        + QString::number((colour >> 8) & 0xFF) + QStringLiteral("\\blue")
        + QString::number((colour >> 16) & 0xFF) + QLatin1Char(';');
}

QString write(const Font &font, const QList<quint32> &table, QStringView text,
              const quint16 *colours, qsizetype colourCount, bool wholeDocument)
{
    const QString group = formatGroup(font);
    QString out;
    out.reserve(text.size() + text.size() / 8 + 256);
    out += QLatin1String("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset");
    out += QString::number(font.charset);
    out += QLatin1Char(' ');
    out += cleanFontName(font.name);
    out += QLatin1String(";}}\r\n{\\colortbl");
    if (table.isEmpty())
        out += colourEntry(0);
    for (quint32 c : table)
        out += colourEntry(c);
    out += QLatin1String("}\r\n\\deflang1033\\pard");

    // At least 1, to match the black entry written above for an empty table; index 0 is therefore
    // usable in either case.
    const qsizetype tableSize = qMax<qsizetype>(1, table.size());
    auto colourAt = [&](qsizetype i) -> int {
        if (i >= colourCount || !colours)
            return 0;
        const int c = colours[i];
        return c < tableSize ? c : 0;
    };

    // The leading group takes the colour of the first character that shows.
    int current = 0;
    // Leading line breaks are passed over: for "\nab" with colours 2, 1, 1 the first group gets
    // \cf1 and no second group is needed at "a". Text made of breaks alone stays at 0.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u'\n') {
            current = colourAt(i);
            break;
        }
    out += group;
    if (current)
        out += QLatin1String("\\cf") + QString::number(current);
    out += QLatin1Char(' ');

    QString codes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A break neither looks at its own colour index nor changes `current`, so on reading it
        // takes the colour of the group around it.
        if (c == u'\n') {
            out += QLatin1String("\r\n\\par ");
            continue;
        }
        const int col = colourAt(i);
        if (col != current) {
            current = col;
            // \plain resets the colour to 0, so the font codes must be repeated, and \cf is needed
            // only for a non-zero index.
            out += group;
            if (col)
                out += QLatin1String("\\cf") + QString::number(col);
            out += QLatin1Char(' ');
        }
        appendChar(out, c);
    }
    if (wholeDocument)
        out += QLatin1String("\r\n\\par ");
    out += QLatin1Char('}');
    return out;
}

namespace {

// Where a group's characters go: Body is kept, ColourTable is parsed for entries, Skip and
// FontTable are dropped.
enum class Dest { Body, Skip, FontTable, ColourTable };

struct Reader {
    QStringView s;
    qsizetype i = 0;
    Parsed out;
    // Copied at "{" and discarded at "}", so a colour or destination set inside a group ends with
    // it and nested groups inherit it.
    struct State {
        Dest dest = Dest::Body;
        int colour = 0;
        int uc = 1;
    };
    std::vector<State> stack;
    // Colour table being read.
    int red = -1, green = -1, blue = -1;
    // Kept as int and unchecked, because the table's final size is known only after the walk. Must
    // stay as long as `out.text`.
    std::vector<int> rawColours; // per text character: index as written
    qsizetype lastParEnd = -1;   // text size right after the last "\par" break

    State &st() { return stack.back(); }

    // The one place that appends during the walk, which keeps text and `rawColours` in step. The
    // empty test comes first because `st()` needs an entry on the stack.
    void addChar(QChar c)
    {
        if (stack.empty() || st().dest != Dest::Body)
            return;
        out.text += c;
        rawColours.push_back(st().colour);
    }

    void skipFallback(int count)
    {
        // Skips the fallback characters of "\uN" (a character, an escape or a control symbol).
        while (count-- > 0 && i < s.size()) {
            const QChar c = s[i];
            // A brace is left for `run`, otherwise the group stack would lose its balance.
            if (c == u'{' || c == u'}')
                return;
            if (c == u'\\') {
                if (i + 1 < s.size() && s[i + 1] == u'\'') {
                    i += 4;
                } else if (i + 1 < s.size() && s[i + 1].isLetter()) {
                    return; // a control word ends the fallback
                } else {
                    i += 2;
                }
            } else {
                ++i;
            }
        }
    }

    // Called with `i` already past the word, its number and its delimiter blank. Destination words
    // are tested first and hold until the group closes; the text codes further down count only in
    // Body.
    void controlWord(QStringView word, bool hasNum, int num)
    {
        State &t = st();
        if (word == u"fonttbl") {
            t.dest = Dest::FontTable;
            return;
        }
        if (word == u"colortbl") {
            t.dest = Dest::ColourTable;
            // -1 marks a component not yet given; it is bounded to 0 when the entry closes.
            red = green = blue = -1;
            return;
        }
        if (word == u"stylesheet" || word == u"info" || word == u"pict" || word == u"object"
            || word == u"header" || word == u"footer" || word == u"footnote" || word == u"field"
            || word == u"listtable" || word == u"listoverridetable" || word == u"generator") {
            t.dest = Dest::Skip;
            return;
        }
        if (t.dest == Dest::ColourTable) {
            if (word == u"red")
                red = num;
            else if (word == u"green")
                green = num;
            else if (word == u"blue")
                blue = num;
            return;
        }
        if (t.dest != Dest::Body)
            return;
        if (word == u"par" || word == u"line") {
            addChar(QChar(u'\n'));
            lastParEnd = out.text.size();
        } else if (word == u"tab") {
            addChar(QChar(u'\t'));
        } else if (word == u"cf") {
            t.colour = hasNum ? qMax(0, num) : 0;
        } else if (word == u"plain") {
            t.colour = 0;
        } else if (word == u"uc") {
            t.uc = hasNum ? qMax(0, num) : 1;
        } else if (word == u"u" && hasNum) {
            addChar(QChar(char16_t(num < 0 ? num + 65536 : num)));
            skipFallback(t.uc);
        } else if (word == u"emdash") {
            addChar(QChar(0x2014));
        } else if (word == u"endash") {
            addChar(QChar(0x2013));
        } else if (word == u"bullet") {
            addChar(QChar(0x2022));
        } else if (word == u"lquote") {
            addChar(QChar(0x2018));
        } else if (word == u"rquote") {
            addChar(QChar(0x2019));
        } else if (word == u"ldblquote") {
            addChar(QChar(0x201C));
        } else if (word == u"rdblquote") {
            addChar(QChar(0x201D));
        }
    }

    void run()
    {
        while (i < s.size()) {
            const QChar c = s[i];
            if (c == u'{') {
                ++i;
                State n = stack.empty() ? State{} : st();
                stack.push_back(n);
                // "{\*" marks a destination that readers may ignore, so the whole group is
                // skipped, groups nested in it included.
                if (i + 1 < s.size() && s[i] == u'\\' && s[i + 1] == u'*')
                    st().dest = Dest::Skip;
                continue;
            }
            if (c == u'}') {
                ++i;
                if (!stack.empty())
                    stack.pop_back();
                if (stack.empty())
                    return; // the document's own group is closed
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                ++i;
                continue;
            }
            // Past this point the stack has an entry, which the `st()` calls below rely on.
            if (stack.empty()) {
                ++i; // text before the first group
                continue;
            }
            if (c == u'\\') {
                if (i + 1 >= s.size()) {
                    ++i;
                    continue;
                }
                const QChar n = s[i + 1];
                if (n.isLetter() && n.unicode() < 128) {
                    qsizetype j = i + 1;
                    while (j < s.size() && s[j].unicode() < 128 && s[j].isLetter())
                        ++j;
                    const QStringView word = s.sliced(i + 1, j - i - 1);
                    bool hasNum = false;
                    int num = 0;
                    bool neg = false;
                    if (j < s.size() && s[j] == u'-' && j + 1 < s.size() && s[j + 1].isDigit()) {
                        neg = true;
                        ++j;
                    }
                    while (j < s.size() && s[j].unicode() < 128 && s[j].isDigit()) {
                        hasNum = true;
                        // Further digits are consumed but no longer added: the number stays at or
                        // below 999999999, so the int can't overflow.
                        if (num < 100000000)
                            num = num * 10 + (s[j].unicode() - '0');
                        ++j;
                    }
                    if (neg)
                        num = -num;
                    // Only one blank belongs to the word; in "\cf1  a" the second is text.
                    if (j < s.size() && s[j] == u' ')
                        ++j;
                    i = j;
                    controlWord(word, hasNum, num);
                    continue;
                }
                i += 2;
                switch (n.unicode()) {
                case u'\\': case u'{': case u'}':
                    if (st().dest == Dest::Body)
                        addChar(n);
                    break;
                case u'\'': {
                    if (i + 2 <= s.size()) {
                        bool ok = false;
                        // "\'97" gives 0x97 and so U+2014. A pair that isn't a hex number is
                        // passed over without adding a character.
                        const uint v = s.sliced(i, 2).toString().toUInt(&ok, 16);
                        i += 2;
                        if (ok)
                            addChar(fromCp1252(uchar(v)));
                    }
                    break;
                }
                case u'~': addChar(QChar(0xA0)); break;
                case u'_': addChar(QChar(u'-')); break;
                case u'\r': case u'\n':
                    addChar(QChar(u'\n'));
                    lastParEnd = out.text.size();
                    break;
                case u'*':
                    st().dest = Dest::Skip;
                    break;
                default: break;
                }
                continue;
            }
            // Plain text.
            ++i;
            if (st().dest == Dest::ColourTable) {
                // Each semicolon closes an entry, even one without components, which becomes
                // black; dropping it would shift the numbers of later entries.
                if (c == u';') {
                    const quint32 v = quint32(qBound(0, red, 255)) | (quint32(qBound(0, green, 255)) << 8)
                        | (quint32(qBound(0, blue, 255)) << 16);
                    out.table.push_back(v);
                    red = green = blue = -1;
                }
                continue;
            }
            if (st().dest == Dest::Body)
                addChar(c);
        }
    }
};

} // namespace

Parsed read(QStringView rtf, bool wholeDocument)
{
    Reader r;
    r.s = rtf;
    qsizetype start = 0;
    while (start < rtf.size() && rtf[start].isSpace())
        ++start;
    r.out.ok = rtf.sliced(start).startsWith(u"{\\rtf");
    if (!r.out.ok) {
        // Not RTF: the text as it stands.
        QString t = rtf.toString();
        // Pairs go first, or the next replacement would turn each CR LF into two breaks.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        r.out.text = t;
        r.out.colours.assign(std::size_t(t.size()), 0);
        r.out.table = {0};
        return r.out;
    }
    r.out.text.reserve(rtf.size());
    r.rawColours.reserve(std::size_t(rtf.size()));
    r.run();
    // True only if a break was the last thing added: "a\par }" gives "a", while "a\par b}" keeps
    // its break. One break at most is removed, together with its colour.
    if (wholeDocument && r.lastParEnd == r.out.text.size() && !r.out.text.isEmpty()) {
        r.out.text.chop(1);
        r.rawColours.pop_back();
    }
    if (r.out.table.isEmpty())
        r.out.table.push_back(0);
    const int n = int(r.out.table.size());
    r.out.colours.resize(r.rawColours.size());
    for (std::size_t k = 0; k < r.rawColours.size(); ++k) {
        // Never negative, since \cf is bounded at 0, so only the upper end needs a check.
        const int c = r.rawColours[k];
        r.out.colours[k] = quint16(c < n ? c : 0);
    }
    return r.out;
}

} // namespace qv::rtf
