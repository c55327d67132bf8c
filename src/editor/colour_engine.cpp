#include "editor/colour_engine.h"

#include "platform/rtf_dialect.h"
#include "platform/rtf_tokens.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace qv {

using rtf::Tok;
using rtf::Token;

ColourRules ColourRules::from(const Collection<colWord> &colWords, const Collection<QString> &delimiters,
                              bool caseSensitive, const Collection<quint32> &colours, bool useColours)
{
    ColourRules r;
    for (const colWord &w : colWords)
        r.words.append(w);
    for (const QString &d : delimiters)
        if (!d.isEmpty())
            r.delimiters += d.at(0);
    r.caseSensitive = caseSensitive;
    for (quint32 c : colours)
        r.palette.append(c);
    r.useColours = useColours;
    return r;
}

namespace {

inline QChar foldChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
    return c.toLower();
}

// Delimiter lookup: a table for Latin-1, a list for the rest. A tab always counts: the RTF
// writes it as "\tab ", whose blank the word-edge test has always seen.
class Delims {
public:
    explicit Delims(const QString &chars)
    {
        m_latin.fill(false);
        for (QChar c : chars)
            add(c);
        add(QChar(u'\t'));
    }
    void add(QChar c)
    {
        if (c.unicode() < 256)
            m_latin[c.unicode()] = true;
        else if (!m_other.contains(c))
            m_other += c;
    }
    bool contains(QChar c) const
    {
        return c.unicode() < 256 ? m_latin[c.unicode()] : m_other.contains(c);
    }
    bool anyIn(const QString &w) const
    {
        for (QChar c : w)
            if (contains(c))
                return true;
        return false;
    }

private:
    std::array<bool, 256> m_latin;
    QString m_other;
};

// The character an escape token stands for.
QChar escapeChar(QStringView tok, const Token &t)
{
    if (t.hasNum && t.name == u"u")
        return QChar(char16_t(t.num < 0 ? t.num + 65536 : t.num));
    const QChar c = tok.size() > 1 ? tok[1] : QChar(u'?');
    switch (c.unicode()) {
    case u'~': return QChar(0xA0);
    case u'_': return QChar(u'-');
    case u'\'': {
        bool ok = false;
        const uint v = tok.sliced(2).toString().toUInt(&ok, 16);
        return ok ? rtf::fromCp1252(uchar(v)) : QChar(u'?');
    }
    default: return c;
    }
}

struct Insert {
    qsizetype pos;   // text position: before the character there
    int colour;      // -1: "\cf0 "
    bool beforeMark; // at a line end: before the line mark rather than after it
};

} // namespace

QString caseFold(const QString &text, bool caseSensitive)
{
    if (caseSensitive)
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = foldChar(text[i]);
    return out;
}

QString buildColourTable(const QList<quint32> &palette)
{
    QString t;
    for (quint32 c : palette)
        t += rtf::colourEntry(c);
    t += QLatin1Char('}');
    return t;
}

ColourEngine::ColourEngine(ColourRules rules) : m_rules(std::move(rules)) {}

ColourEngine::Result ColourEngine::run(const QString &input, const Progress &progress) const
{
    Result res;
    if (m_rules.words.isEmpty()) {
        res.rtf = input;
        return res;
    }
    res.changed = true;
    if (input.isEmpty())
        return res;

    // Head: through entry 0 of the colour table; body: from "\deflang" on.
    const qsizetype ct = input.indexOf(QLatin1String("\\colortbl\\"));
    const qsizetype semi = ct < 0 ? -1 : input.indexOf(QLatin1Char(';'), ct);
    const qsizetype dl = semi < 0 ? -1 : input.indexOf(QLatin1String("\\deflang"), semi);
    if (dl < 0) {
        // Not the control's own dialect: rewrite it in the dialect first, keeping the text.
        const rtf::Parsed p = rtf::read(input, true);
        const QString again = rtf::write(rtf::Font{}, {0}, p.text, nullptr, 0, true);
        if (again.indexOf(QLatin1String("\\deflang")) < 0)
            return res;
        return run(again, progress);
    }
    const QStringView head = QStringView(input).left(semi + 1);
    const QStringView s = QStringView(input).sliced(dl);

    // Tokens of the body, with old colour codes dropped; the text they stand for.
    struct Item {
        qsizetype start;
        qsizetype len;
        qsizetype textStart;
        qsizetype textLen;
        bool lineMark;
        bool undelimitedWord;
    };
    std::vector<Item> items;
    items.reserve(std::size_t(s.size() / 16 + 16));
    QString text;
    text.reserve(s.size());
    bool leading = true;
    for (qsizetype i = 0; i < s.size();) {
        const Token t = rtf::scanToken(s, i);
        if (t.isWord(u"cf")) {
            i += t.len;
            if (leading && t.delimited)
                leading = false;
            continue;
        }
        if (!leading && t.isWord(u"plain")) {
            // A formatting group: "\plain" through the control word that ends in a blank.
            i += t.len;
            bool done = t.delimited;
            while (!done && i < s.size()) {
                const Token w = rtf::scanToken(s, i);
                if (w.kind != Tok::Word)
                    break;
                i += w.len;
                done = w.delimited;
            }
            continue;
        }
        Item it{i, t.len, text.size(), 0, false, false};
        if (t.kind == Tok::Text) {
            text += s.sliced(i, t.len);
        } else if (t.kind == Tok::Escape) {
            text += escapeChar(s.sliced(i, t.len), t);
        } else if (t.isLineBreak()) {
            text += QLatin1String("\r\n");
            it.lineMark = true;
        } else if (t.isWord(u"tab")) {
            text += QLatin1Char('\t');
        }
        it.textLen = text.size() - it.textStart;
        it.undelimitedWord = (t.kind == Tok::Word || t.kind == Tok::Symbol) && !t.delimited;
        if (leading && t.kind == Tok::Word && t.delimited)
            leading = false;
        if (leading && t.kind != Tok::Word && t.kind != Tok::Symbol)
            leading = false;
        items.push_back(it);
        i += t.len;
    }

    std::vector<Insert> inserts;
    const qsizetype n = text.size();
    if (m_rules.useColours) {
        const Delims delims(m_rules.delimiters);
        const QString folded = caseFold(text, m_rules.caseSensitive);
        const QStringView F(folded);

        // Whole words (no delimiter inside) are found as runs between delimiters; the others
        // by searching.
        struct Cand {
            QString fsw;
            qsizetype next = -2; // -2 not searched yet, -1 none left
        };
        std::vector<Cand> cands(std::size_t(m_rules.words.size()));
        std::unordered_map<quint64, std::vector<int>> byKey;
        std::vector<int> searched;
        qsizetype minLen = std::numeric_limits<qsizetype>::max(), maxLen = 0;
        for (qsizetype k = 0; k < m_rules.words.size(); ++k) {
            const QString &sw = m_rules.words[k].StartWord;
            if (sw.isEmpty())
                continue;
            cands[std::size_t(k)].fsw = caseFold(sw, m_rules.caseSensitive);
            if (delims.anyIn(sw)) {
                searched.push_back(int(k));
            } else {
                const QString &f = cands[std::size_t(k)].fsw;
                byKey[(quint64(f.size()) << 16) | f.at(0).unicode()].push_back(int(k));
                minLen = qMin(minLen, f.size());
                maxLen = qMax(maxLen, f.size());
            }
        }

        // The next whole-word hit at or after a position: (position, candidate).
        qsizetype wordHitPos = -2;
        int wordHitCand = -1;
        auto findWordHit = [&](qsizetype from) {
            qsizetype q = from;
            if (q > 0 && q < n && !delims.contains(text[q - 1]))
                while (q < n && !delims.contains(text[q]))
                    ++q; // inside a word that began earlier
            while (q < n) {
                while (q < n && delims.contains(text[q]))
                    ++q;
                if (q >= n)
                    break;
                const qsizetype r = q;
                while (q < n && !delims.contains(text[q]))
                    ++q;
                const qsizetype len = q - r;
                if (len < minLen || len > maxLen)
                    continue;
                const auto it = byKey.find((quint64(len) << 16) | F[r].unicode());
                if (it == byKey.end())
                    continue;
                const QStringView run = F.sliced(r, len);
                for (int k : it->second)
                    if (run == QStringView(cands[std::size_t(k)].fsw)) {
                        wordHitPos = r;
                        wordHitCand = k; // lists hold candidates in template order
                        return;
                    }
            }
            wordHitPos = -1;
            wordHitCand = -1;
        };

        qsizetype pos = 0;
        qsizetype sinceProgress = 0;
        while (pos <= n) {
            if (wordHitPos == -2 || (wordHitPos >= 0 && wordHitPos < pos))
                findWordHit(pos);
            qsizetype best = wordHitPos >= 0 ? wordHitPos : std::numeric_limits<qsizetype>::max();
            int chosen = wordHitPos >= 0 ? wordHitCand : -1;
            for (int k : searched) {
                Cand &c = cands[std::size_t(k)];
                if (c.next == -1)
                    continue;
                if (c.next == -2 || c.next < pos)
                    c.next = F.indexOf(QStringView(c.fsw), pos);
                if (c.next < 0) {
                    c.next = -1;
                    continue;
                }
                if (c.next < best || (c.next == best && k < chosen)) {
                    best = c.next;
                    chosen = k;
                }
            }
            if (chosen < 0)
                break;

            const colWord &cw = m_rules.words[chosen];
            qsizetype b = best;
            if (!cw.IncludeWord)
                b += cw.StartWord.size();
            b = qMin(b, n);
            inserts.push_back({b, cw.Colour, false});
            ++res.spans;
            qsizetype e = -1;
            bool beforeMark = false;
            switch (cw.EndPoint) {
            case colWord::EndOfWord:
                e = qMin(n, b + cw.StartWord.size());
                if (e >= 2 && text[e - 1] == u'\n') {
                    // Counted over a whole line end: the code goes before the line mark.
                    e -= 2;
                    beforeMark = true;
                }
                break;
            case colWord::EndOfLine: {
                const qsizetype cr = text.indexOf(QLatin1String("\r\n"), b);
                e = cr < 0 ? n : cr;
                beforeMark = true;
                break;
            }
            default: {
                const QString few = caseFold(cw.EndWord, m_rules.caseSensitive);
                e = F.indexOf(QStringView(few), b);
                if (e >= 0 && cw.IncludeWord)
                    e += few.size();
                break;
            }
            }
            if (e < 0)
                break; // no end: the span runs to the end of the document
            inserts.push_back({e, -1, beforeMark});
            // The search goes on a further end-word length past the span's end, counted as
            // the RTF counts: a line mark's "\par " takes five of it.
            qsizetype next = e;
            qsizetype units = cw.EndWord.size();
            if (beforeMark && e < n) {
                next = qMin(n, e + 2);
                units -= 5;
            }
            while (units > 0 && next < n) {
                const bool lf = text[next] == u'\n';
                ++next;
                --units;
                if (lf)
                    units -= 5;
            }
            if (next <= best)
                next = best + 1; // every cycle moves on
            pos = next;
            if (progress && ++sinceProgress >= kProgressEvery) {
                sinceProgress = 0;
                if (!progress(pos, n)) {
                    res.cancelled = true;
                    break;
                }
            }
        }
    }

    // Write the body back with the codes in place.
    QString out;
    out.reserve(input.size() + qsizetype(inserts.size()) * 6 + 64);
    out += head;
    out += buildColourTable(m_rules.palette);
    std::size_t ins = 0;
    bool prevUndelimited = false;
    auto emitCode = [&](const Insert &x) {
        if (x.colour < 0)
            out += QLatin1String("\\cf0 ");
        else
            out += QLatin1String("\\cf") + QString::number(x.colour) + QLatin1Char(' ');
        prevUndelimited = false;
    };
    auto emitSource = [&](qsizetype from, qsizetype len) {
        if (len <= 0)
            return;
        if (prevUndelimited) {
            const char16_t u = s[from].unicode();
            if (u != u'\\' && u != u'{' && u != u'}' && u != u'\r' && u != u'\n')
                out += QLatin1Char(' '); // a dropped code's blank: keep the word before apart
        }
        out += s.sliced(from, len);
        prevUndelimited = false;
    };
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Item &it = items[k];
        const bool last = k + 1 == items.size();
        if (it.textLen > 0 || last) {
            if (it.lineMark) {
                while (ins < inserts.size() && inserts[ins].pos <= it.textStart)
                    emitCode(inserts[ins++]);
                emitSource(it.start, it.len);
                prevUndelimited = it.undelimitedWord;
                while (ins < inserts.size() && inserts[ins].pos <= it.textStart + 1)
                    emitCode(inserts[ins++]);
                continue;
            }
            if (last && it.textLen == 0) {
                while (ins < inserts.size())
                    emitCode(inserts[ins++]);
                emitSource(it.start, it.len);
                continue;
            }
            qsizetype done = 0; // characters of a text run written so far
            while (ins < inserts.size() && inserts[ins].pos < it.textStart + it.textLen) {
                const qsizetype at = inserts[ins].pos - it.textStart;
                if (at > done && s[it.start].unicode() != u'\\') {
                    emitSource(it.start + done, at - done);
                    done = at;
                }
                emitCode(inserts[ins++]);
            }
            if (s[it.start].unicode() == u'\\' && done == 0)
                emitSource(it.start, it.len);
            else
                emitSource(it.start + done, it.len - done);
            prevUndelimited = it.undelimitedWord;
            continue;
        }
        emitSource(it.start, it.len);
        prevUndelimited = it.undelimitedWord;
    }
    while (ins < inserts.size())
        emitCode(inserts[ins++]);
    res.rtf = out;
    return res;
}

} // namespace qv
