#include "editor/colour_engine.h"

#include "platform/rtf_dialect.h"
#include "platform/rtf_tokens.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// CaseFold for every UTF-16 unit (lower case, one for one), and how many units fold to each
// unit, so that a search can look for the one unit that folds to a needle's first character.
struct FoldTable {
    std::array<char16_t, 65536> to;
    std::array<quint8, 65536> preimages;
    FoldTable()
    {
        for (uint u = 0; u < 65536; ++u) {
            if (u < 128)
                to[u] = (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : char16_t(u);
            else
                to[u] = QChar(char16_t(u)).toLower().unicode();
        }
        preimages.fill(0);
        for (uint u = 0; u < 65536; ++u)
            if (preimages[to[u]] < 255)
                ++preimages[to[u]];
    }
};

const FoldTable &foldTable()
{
    static const FoldTable t;
    return t;
}

inline QChar foldChar(QChar c)
{
    return QChar(foldTable().to[c.unicode()]);
}

// Delimiter set as one bit per UTF-16 unit. A tab always counts: the RTF writes it as
// "\tab ", whose blank the word-edge test has always seen.
class Delims {
public:
    Delims() { m_bits.fill(0); }
    void add(QChar c) { m_bits[c.unicode() >> 6] |= quint64(1) << (c.unicode() & 63); }
    bool contains(QChar c) const { return (m_bits[c.unicode() >> 6] >> (c.unicode() & 63)) & 1; }
    bool anyIn(const QString &w) const
    {
        for (QChar c : w)
            if (contains(c))
                return true;
        return false;
    }

private:
    std::array<quint64, 1024> m_bits;
};

// The next unit c at or after `from`, or -1; eight at a time where SSE2 is there (the library's
// search costs more to call than the short hops between quotes and line ends).
inline qsizetype findUnit(QStringView hay, qsizetype from, char16_t c)
{
    const qsizetype n = hay.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(hay.data());
    qsizetype j = from;
#if defined(__SSE2__)
    const __m128i cv = _mm_set1_epi16(short(c));
    for (; j + 8 <= n; j += 8) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + j)), cv));
        if (mask)
            return j + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; j < n; ++j)
        if (p[j] == c)
            return j;
    return -1;
}

// A word to search for, folded once.
struct Needle {
    QString folded;
    bool uniqueFirst = false; // only one unit folds to folded[0]: it is `first`
    char16_t first = 0;
};

Needle makeNeedle(const QString &w, const char16_t *fold)
{
    Needle nd;
    nd.folded = caseFold(w, fold == nullptr);
    if (nd.folded.isEmpty())
        return nd;
    const char16_t c0 = nd.folded.at(0).unicode();
    if (!fold) {
        nd.uniqueFirst = true;
        nd.first = c0;
    } else if (foldTable().preimages[c0] == 1) {
        for (uint u = 0; u < 65536; ++u)
            if (fold[u] == c0) {
                nd.uniqueFirst = true;
                nd.first = char16_t(u);
                break;
            }
    }
    return nd;
}

// The next occurrence of a needle in the folded text at or after `from`, or -1; an empty
// needle is found at `from`, as QString::indexOf finds it.
qsizetype findFolded(QStringView hay, qsizetype from, const Needle &nd, const char16_t *fold)
{
    const qsizetype n = hay.size();
    const qsizetype sl = nd.folded.size();
    if (sl + from > n)
        return -1;
    if (sl == 0)
        return from;
    if (!fold)
        return hay.indexOf(QStringView(nd.folded), from);
    const QChar *T = hay.data();
    const QChar *N = nd.folded.constData();
    const qsizetype lastStart = n - sl;
    auto rest = [&](qsizetype q) {
        for (qsizetype j = 1; j < sl; ++j)
            if (fold[T[q + j].unicode()] != N[j].unicode())
                return false;
        return true;
    };
    if (nd.uniqueFirst) {
        for (qsizetype q = from; q <= lastStart; ++q) {
            q = findUnit(hay, q, nd.first);
            if (q < 0 || q > lastStart)
                return -1;
            if (rest(q))
                return q;
        }
        return -1;
    }
    const char16_t c0 = N[0].unicode();
    for (qsizetype q = from; q <= lastStart; ++q)
        if (fold[T[q].unicode()] == c0 && rest(q))
            return q;
    return -1;
}

// The character an escape token stands for.
QChar escapeChar(QStringView tok, const Token &t)
{
    if (t.hasNum && t.isWord(u"u"))
        return QChar(char16_t(t.num < 0 ? t.num + 65536 : t.num));
    const QChar c = tok.size() > 1 ? tok[1] : QChar(u'?');
    switch (c.unicode()) {
    case u'~': return QChar(0xA0);
    case u'_': return QChar(u'-');
    case u'\'': {
        bool ok = false;
        const uint v = tok.sliced(2).toUInt(&ok, 16);
        return ok ? rtf::fromCp1252(uchar(v)) : QChar(u'?');
    }
    default: return c;
    }
}

// The next body token that is kept: old colour codes ("\cf" and the "\plain" formatting
// groups after the leading control words) are passed over.
bool nextKept(QStringView s, qsizetype &i, bool &leading, Token &t)
{
    while (i < s.size()) {
        t = rtf::scanToken(s, i);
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
        if (leading && t.kind == Tok::Word && t.delimited)
            leading = false;
        if (leading && t.kind != Tok::Word && t.kind != Tok::Symbol)
            leading = false;
        i += t.len;
        return true;
    }
    return false;
}

struct Insert {
    qsizetype pos; // text position: before the character there
    int word;      // the colour word whose code goes in; -1: "\cf0 "
};

} // namespace

struct ColourEngine::Prepared {
    Delims delims;
    const char16_t *fold = nullptr; // null: case-sensitive
    std::vector<Needle> start;      // per colour word
    std::vector<Needle> end;
    std::vector<QString> code;      // per colour word: its "\cfN "
    std::vector<int> searched;      // start words holding a delimiter, in template order
    // Whole start words: an open-addressed table of (hash of the folded word, first word
    // listed with it).
    struct Slot {
        quint32 hash = 0;
        int word = -1;
    };
    std::vector<Slot> table;
    quint32 mask = 0;
    qsizetype minLen = std::numeric_limits<qsizetype>::max();
    qsizetype maxLen = 0;

    static quint32 mix(quint32 h)
    {
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        return h;
    }
    quint32 hashOf(QStringView w) const
    {
        quint32 h = 0;
        for (QChar c : w)
            h = h * 31 + (fold ? fold[c.unicode()] : c.unicode());
        return h;
    }
    // The word listed first whose folded start word is the text run T[r, r + len), or -1.
    int lookup(quint32 h, const QChar *run, qsizetype len) const
    {
        for (quint32 i = mix(h) & mask;; i = (i + 1) & mask) {
            const Slot &sl = table[i];
            if (sl.word < 0)
                return -1;
            if (sl.hash != h)
                continue;
            const QString &f = start[std::size_t(sl.word)].folded;
            if (f.size() != len)
                continue;
            qsizetype j = 0;
            if (fold) {
                while (j < len && fold[run[j].unicode()] == f.at(j).unicode())
                    ++j;
            } else {
                while (j < len && run[j] == f.at(j))
                    ++j;
            }
            if (j == len)
                return sl.word;
        }
    }
};

QString caseFold(const QString &text, bool caseSensitive)
{
    if (caseSensitive)
        return text;
    const char16_t *fold = foldTable().to.data();
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    const QChar *src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = QChar(fold[src[i].unicode()]);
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

ColourEngine::ColourEngine(ColourRules rules) : m_rules(std::move(rules))
{
    auto p = std::make_shared<Prepared>();
    for (QChar c : m_rules.delimiters)
        p->delims.add(c);
    p->delims.add(QChar(u'\t'));
    p->fold = m_rules.caseSensitive ? nullptr : foldTable().to.data();
    std::vector<int> whole;
    for (qsizetype k = 0; k < m_rules.words.size(); ++k) {
        const colWord &w = m_rules.words[k];
        p->start.push_back(makeNeedle(w.StartWord, p->fold));
        p->end.push_back(makeNeedle(w.EndWord, p->fold));
        p->code.push_back(w.Colour < 0 ? QStringLiteral("\\cf0 ")
                                       : QLatin1String("\\cf") + QString::number(w.Colour) + QLatin1Char(' '));
        if (w.StartWord.isEmpty())
            continue;
        if (p->delims.anyIn(w.StartWord))
            p->searched.push_back(int(k));
        else
            whole.push_back(int(k));
    }
    std::size_t size = 4;
    while (size < whole.size() * 2)
        size *= 2;
    p->table.resize(size);
    p->mask = quint32(size - 1);
    for (int k : whole) {
        const QString &f = p->start[std::size_t(k)].folded;
        const quint32 h = p->hashOf(f);
        if (p->lookup(h, f.constData(), f.size()) >= 0)
            continue; // an earlier word is the same word
        quint32 i = Prepared::mix(h) & p->mask;
        while (p->table[i].word >= 0)
            i = (i + 1) & p->mask;
        p->table[i] = {h, k};
        p->minLen = qMin(p->minLen, f.size());
        p->maxLen = qMax(p->maxLen, f.size());
    }
    m_prep = std::move(p);
}

namespace {

// The spans of the cycle algorithm, found one cycle at a time as the writer asks for the next
// code: each cycle yields the code before the span and, when the span has an end, "\cf0 ".
class SpanFinder {
public:
    using Prepared = ColourEngine::Prepared;
    SpanFinder(const ColourRules &rules, const Prepared &p, QStringView text, const ColourEngine::Progress &progress,
               ColourEngine::Result &res)
        : m_rules(rules), m_p(p), m_text(text), T(text.data()), n(text.size()), m_progress(progress), m_res(res),
          m_next(p.searched.size(), -2)
    {
        m_done = !rules.useColours;
        if (p.table.empty() || p.minLen > p.maxLen)
            m_wordHitPos = -1; // no whole start words
    }

    const Insert *front()
    {
        while (m_count == 0 && !m_done) {
            m_head = 0;
            cycle();
        }
        return m_count ? &m_queue[m_head] : nullptr;
    }
    Insert pop()
    {
        --m_count;
        return m_queue[m_head++];
    }

private:
    bool isDelim(QChar c) const { return m_p.delims.contains(c); }

    // The next whole-word hit at or after a position.
    void findWordHit(qsizetype from)
    {
        const char16_t *fold = m_p.fold;
        qsizetype q = from;
        if (q > 0 && q < n && !isDelim(T[q - 1]))
            while (q < n && !isDelim(T[q]))
                ++q; // inside a word that began earlier
        while (q < n) {
            while (q < n && isDelim(T[q]))
                ++q;
            if (q >= n)
                break;
            const qsizetype r = q;
            quint32 h = 0;
            if (fold) {
                while (q < n && !isDelim(T[q])) {
                    h = h * 31 + fold[T[q].unicode()];
                    ++q;
                }
            } else {
                while (q < n && !isDelim(T[q])) {
                    h = h * 31 + T[q].unicode();
                    ++q;
                }
            }
            const qsizetype len = q - r;
            if (len < m_p.minLen || len > m_p.maxLen)
                continue;
            const int k = m_p.lookup(h, T + r, len);
            if (k >= 0) {
                m_wordHitPos = r;
                m_wordHitCand = k;
                return;
            }
        }
        m_wordHitPos = -1;
        m_wordHitCand = -1;
    }

    void cycle()
    {
        if (m_pos > n) {
            m_done = true;
            return;
        }
        if (m_wordHitPos == -2 || (m_wordHitPos >= 0 && m_wordHitPos < m_pos))
            findWordHit(m_pos);
        qsizetype best = m_wordHitPos >= 0 ? m_wordHitPos : std::numeric_limits<qsizetype>::max();
        int chosen = m_wordHitPos >= 0 ? m_wordHitCand : -1;
        for (std::size_t j = 0; j < m_p.searched.size(); ++j) {
            qsizetype &next = m_next[j];
            if (next == -1)
                continue;
            const int k = m_p.searched[j];
            if (next == -2 || next < m_pos)
                next = findFolded(m_text, m_pos, m_p.start[std::size_t(k)], m_p.fold);
            if (next < 0) {
                next = -1;
                continue;
            }
            if (next < best || (next == best && k < chosen)) {
                best = next;
                chosen = k;
            }
        }
        if (chosen < 0) {
            m_done = true;
            return;
        }

        const colWord &cw = m_rules.words[chosen];
        qsizetype b = best;
        if (!cw.IncludeWord)
            b += cw.StartWord.size();
        b = qMin(b, n);
        m_queue[m_count++] = {b, chosen};
        ++m_res.spans;
        qsizetype e = -1;
        bool beforeMark = false;
        switch (cw.EndPoint) {
        case colWord::EndOfWord:
            e = qMin(n, b + cw.StartWord.size());
            if (e >= 2 && T[e - 1] == u'\n') {
                // Counted over a whole line end: the code goes before the line mark.
                e -= 2;
                beforeMark = true;
            }
            break;
        case colWord::EndOfLine: {
            qsizetype cr = b;
            for (;;) {
                cr = findUnit(m_text, cr, u'\r');
                if (cr < 0 || (cr + 1 < n && T[cr + 1] == u'\n'))
                    break;
                ++cr;
            }
            e = cr < 0 ? n : cr;
            beforeMark = true;
            break;
        }
        default: {
            const Needle &few = m_p.end[std::size_t(chosen)];
            e = findFolded(m_text, b, few, m_p.fold);
            if (e >= 0 && cw.IncludeWord)
                e += few.folded.size();
            break;
        }
        }
        if (e < 0) {
            m_done = true; // no end: the span runs to the end of the document
            return;
        }
        m_queue[m_count++] = {e, -1};
        // The search goes on a further end-word length past the span's end, counted as the
        // RTF counts: a line mark's "\par " takes five of it.
        qsizetype next = e;
        qsizetype units = cw.EndWord.size();
        if (beforeMark && e < n) {
            next = qMin(n, e + 2);
            units -= 5;
        }
        while (units > 0 && next < n) {
            const bool lf = T[next] == u'\n';
            ++next;
            --units;
            if (lf)
                units -= 5;
        }
        if (next <= best)
            next = best + 1; // every cycle moves on
        m_pos = next;
        if (m_progress && ++m_sinceProgress >= ColourEngine::kProgressEvery) {
            m_sinceProgress = 0;
            if (!m_progress(m_pos, n)) {
                m_res.cancelled = true;
                m_done = true;
            }
        }
    }

    const ColourRules &m_rules;
    const Prepared &m_p;
    QStringView m_text;
    const QChar *T;
    qsizetype n;
    const ColourEngine::Progress &m_progress;
    ColourEngine::Result &m_res;
    std::vector<qsizetype> m_next; // per searched word: its next occurrence; -2 not searched, -1 none
    qsizetype m_pos = 0;
    qsizetype m_wordHitPos = -2;
    int m_wordHitCand = -1;
    qsizetype m_sinceProgress = 0;
    bool m_done = false;
    Insert m_queue[2] = {};
    int m_head = 0;
    int m_count = 0;
};

// Writes the kept source in slices as long as possible, and the codes between them, straight
// into the output's buffer (grown only when the codes outrun the estimate).
class BodyWriter {
public:
    BodyWriter(QStringView s, QString &out, qsizetype estimate) : m_s(s), m_out(out), m_len(out.size())
    {
        m_out.resize(m_len + estimate);
        m_d = m_out.data();
    }

    void code(const QString &c)
    {
        flush();
        put(c.constData(), c.size());
        m_prevUndelimited = false;
    }
    void source(qsizetype from, qsizetype len)
    {
        if (len <= 0)
            return;
        if (m_prevUndelimited) {
            const char16_t u = m_s[from].unicode();
            if (u != u'\\' && u != u'{' && u != u'}' && u != u'\r' && u != u'\n') {
                flush();
                const QChar blank(u' '); // a dropped code's blank: keep the word before apart
                put(&blank, 1);
            }
        }
        if (from != m_to) {
            flush();
            m_from = from;
        }
        m_to = from + len;
        m_prevUndelimited = false;
    }
    void setUndelimited(bool u) { m_prevUndelimited = u; }
    void finish()
    {
        flush();
        m_out.truncate(m_len);
    }

private:
    void flush()
    {
        if (m_to > m_from)
            put(m_s.data() + m_from, m_to - m_from);
        m_from = m_to;
    }
    void put(const QChar *p, qsizetype k)
    {
        if (m_len + k > m_out.size()) {
            m_out.resize(qMax(m_out.size() + m_out.size() / 2, m_len + k));
            m_d = m_out.data();
        }
        if (k <= 8) {
            for (qsizetype j = 0; j < k; ++j)
                m_d[m_len + j] = p[j];
        } else {
            std::copy_n(p, k, m_d + m_len);
        }
        m_len += k;
    }

    QStringView m_s;
    QString &m_out;
    QChar *m_d = nullptr;
    qsizetype m_len;
    qsizetype m_from = 0;
    qsizetype m_to = 0;
    bool m_prevUndelimited = false;
};

} // namespace

ColourEngine::Result ColourEngine::run(const QString &rtfIn, const Progress &progress) const
{
    Result res;
    if (m_rules.words.isEmpty()) {
        res.rtf = rtfIn;
        return res;
    }
    res.changed = true;
    if (rtfIn.isEmpty())
        return res;
    const QString input = rtfIn; // our own reference: the progress call may let the caller's change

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

    // First reading: the text the kept tokens stand for (never longer than the body).
    QString text(s.size(), Qt::Uninitialized);
    qsizetype n = 0;
    {
        QChar *d = text.data();
        qsizetype i = 0;
        bool leading = true;
        Token t;
        while (nextKept(s, i, leading, t)) {
            if (t.kind == Tok::Text) {
                std::copy_n(s.data() + t.start, t.len, d + n);
                n += t.len;
            } else if (t.kind == Tok::Escape) {
                d[n++] = escapeChar(s.sliced(t.start, t.len), t);
            } else if (t.isLineBreak()) {
                d[n++] = QChar(u'\r');
                d[n++] = QChar(u'\n');
            } else if (t.isWord(u"tab")) {
                d[n++] = QChar(u'\t');
            }
        }
    }
    text.truncate(n);

    // Second reading: write the body back, asking for the codes as the text reaches them.
    const Prepared &p = *m_prep;
    SpanFinder spans(m_rules, p, QStringView(text), progress, res);
    QString out;
    out.reserve(head.size() + 2 * s.size() + 256);
    out += head;
    out += buildColourTable(m_rules.palette);
    // Codes add up to ten characters a span; colour-heavy scripts grow by half.
    BodyWriter w(s, out, out.capacity() - out.size());
    const QString cf0 = QStringLiteral("\\cf0 ");
    auto emitNext = [&]() {
        const Insert x = spans.pop();
        w.code(x.word < 0 ? cf0 : p.code[std::size_t(x.word)]);
    };
    auto process = [&](const Token &it, qsizetype textStart, bool last) {
        const bool undelimited = (it.kind == Tok::Word || it.kind == Tok::Symbol) && !it.delimited;
        const Insert *x;
        if (it.textLen > 0 || last) {
            if (it.isLineBreak()) {
                while ((x = spans.front()) && x->pos <= textStart)
                    emitNext();
                w.source(it.start, it.len);
                w.setUndelimited(undelimited);
                while ((x = spans.front()) && x->pos <= textStart + 1)
                    emitNext();
                return;
            }
            if (last && it.textLen == 0) {
                while (spans.front())
                    emitNext();
                w.source(it.start, it.len);
                return;
            }
            const bool escape = s[it.start].unicode() == u'\\';
            qsizetype done = 0; // characters of a text run written so far
            while ((x = spans.front()) && x->pos < textStart + it.textLen) {
                const qsizetype at = x->pos - textStart;
                if (at > done && !escape) {
                    w.source(it.start + done, at - done);
                    done = at;
                }
                emitNext();
            }
            if (escape && done == 0)
                w.source(it.start, it.len);
            else
                w.source(it.start + done, it.len - done);
            w.setUndelimited(undelimited);
            return;
        }
        w.source(it.start, it.len);
        w.setUndelimited(undelimited);
    };
    {
        qsizetype i = 0;
        bool leading = true;
        qsizetype textPos = 0;
        Token cur, nxt;
        bool have = nextKept(s, i, leading, cur);
        while (have) {
            const bool haveNext = nextKept(s, i, leading, nxt);
            process(cur, textPos, !haveNext);
            textPos += cur.textLen;
            cur = nxt;
            have = haveNext;
        }
    }
    while (spans.front())
        emitNext();
    w.finish();
    res.rtf = out;
    return res;
}

} // namespace qv
