#include "editor/colour_engine.h"

#include "platform/rtf_dialect.h"
#include "platform/rtf_tokens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <tmmintrin.h>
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

const char16_t *sameUnits()
{
    static const std::array<char16_t, 65536> same = [] {
        std::array<char16_t, 65536> a;
        for (uint u = 0; u < 65536; ++u)
            a[u] = char16_t(u);
        return a;
    }();
    return same.data();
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

// The next place at or after `from` where units c0 c1 stand side by side, or -1; the pair is
// tested eight places at a time, so a common first unit alone stops the scan seldom.
inline qsizetype findPair(const char16_t *p, qsizetype n, qsizetype from, char16_t c0, char16_t c1)
{
    qsizetype j = from;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(short(c0));
    const __m128i b = _mm_set1_epi16(short(c1));
    for (; j + 9 <= n; j += 8) {
        const __m128i x = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + j)), a);
        const __m128i y = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + j + 1)), b);
        const int mask = _mm_movemask_epi8(_mm_and_si128(x, y));
        if (mask)
            return j + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; j + 1 < n; ++j)
        if (p[j] == c0 && p[j + 1] == c1)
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
    const QChar *T = hay.data();
    const QChar *N = nd.folded.constData();
    const qsizetype lastStart = n - sl;
    if (!fold) {
        // Most words searched for are one or two units (quotes, comment marks): the library's
        // search costs more to set up than these scans take.
        if (sl == 1)
            return findUnit(hay, from, N[0].unicode());
        const char16_t *t = reinterpret_cast<const char16_t *>(T);
        const char16_t *w = reinterpret_cast<const char16_t *>(N);
        for (qsizetype q = from; q <= lastStart; ++q) {
            q = findPair(t, n, q, w[0], w[1]);
            if (q < 0 || q > lastStart)
                return -1;
            if (sl == 2 || std::memcmp(t + q + 2, w + 2, std::size_t(sl - 2) * sizeof(char16_t)) == 0)
                return q;
        }
        return -1;
    }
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
    // "\uN" is an escape token, no longer a control word: tell it by its name.
    if (t.hasNum && t.name.size() == 1 && t.name[0] == u'u')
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

// A code to go in: before the character at text position `pos`, the code of colour word
// `colour` (-1: "\cf0 "). The same shape as a switch, so the text pass turns one into the
// other in place.
using Insert = ColourEngine::Switch;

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
    // Units below 256 in one look-up: -1 a delimiter, else the folded unit (Latin-1 folds
    // within Latin-1).
    std::array<qint16, 256> latin;
    // One bit per whole start word's hash (beside the bits that pick its slot): most words of
    // a script are passed over on this one test.
    std::array<quint64, 128> seen{};
    // For the eight-wide delimiter test on ASCII text: per low nibble, one bit per high
    // nibble (0 to 7) that makes a delimiter with it.
    std::array<quint8, 16> nibbleLo{};
    bool seenHas(quint32 m) const { return (seen[(m >> 20) & 127] >> ((m >> 14) & 63)) & 1; }
    // Per ASCII folded first unit, one bit per length (63: 63 or more) of a whole start word:
    // a word of the text that begins with an ASCII unit is passed over on one load. An ASCII
    // unit folds to an ASCII unit, so no other word can match such a text word.
    std::array<quint64, 128> firstLen{};
    bool maybeWord(char16_t u0, qsizetype len) const
    {
        return u0 >= 128 || ((firstLen[foldOf(u0)] >> qMin<qsizetype>(len, 63)) & 1);
    }

    const char16_t *foldAny = nullptr; // fold, or unchanged units when case-sensitive
    char16_t foldOf(char16_t u) const { return foldAny[u]; }
    bool isDelim(char16_t u) const { return u < 256 ? latin[u] < 0 : delims.contains(QChar(u)); }

    static quint32 mix(quint32 h)
    {
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        return h;
    }
    // From the length and the first two and last two folded units: the same time for any word.
    quint32 hashOf(QStringView w) const
    {
        const qsizetype L = w.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(w.data());
        const qsizetype second = L > 1 ? 1 : 0;
        const qsizetype before = L > 1 ? L - 2 : 0;
        quint32 h = foldOf(u[0]);
        h = h * 31 + foldOf(u[second]);
        h = h * 31 + foldOf(u[before]);
        h = h * 31 + foldOf(u[L - 1]);
        return h * 31 + quint32(L);
    }
    // The word listed first whose folded start word is the text run T[r, r + len), or -1.
    int lookup(quint32 h, const QChar *run, qsizetype len) const { return lookupMixed(h, mix(h), run, len); }
    int lookupMixed(quint32 h, quint32 m, const QChar *run, qsizetype len) const
    {
        for (quint32 i = m & mask;; i = (i + 1) & mask) {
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
    p->foldAny = p->fold ? p->fold : sameUnits();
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
        const quint32 m = Prepared::mix(h);
        p->seen[(m >> 20) & 127] |= quint64(1) << ((m >> 14) & 63);
        if (f.at(0).unicode() < 128)
            p->firstLen[f.at(0).unicode()] |= quint64(1) << qMin<qsizetype>(f.size(), 63);
    }
    for (uint u = 0; u < 256; ++u)
        p->latin[u] = p->delims.contains(QChar(char16_t(u))) ? qint16(-1) : qint16(p->foldOf(char16_t(u)));
    for (uint u = 0; u < 128; ++u)
        if (p->latin[u] < 0)
            p->nibbleLo[u & 15] |= quint8(1u << (u >> 4));
    m_prep = std::move(p);
}

namespace {

inline quint64 delimiterBitsScalar(const ColourEngine::Prepared &p, const char16_t *u, qsizetype len)
{
    quint64 bits = 0;
    for (qsizetype j = 0; j < len; ++j)
        bits |= quint64(p.isDelim(u[j])) << j;
    return bits;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_NIBBLE_DELIMS 1
// Sixteen units at a time while they are ASCII: the low nibble picks the high nibbles that
// make a delimiter with it.
__attribute__((target("ssse3"))) void delimiterBitsSsse3(const ColourEngine::Prepared &p, const char16_t *u,
                                                          qsizetype n, quint64 *out)
{
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p.nibbleLo.data()));
    const __m128i hiBit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, char(128), 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i low4 = _mm_set1_epi8(15);
    const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const qsizetype whole = n / 64;
    for (qsizetype i = 0; i < whole; ++i) {
        quint64 bits = 0;
        for (int k = 0; k < 4; ++k) {
            const char16_t *b = u + i * 64 + k * 16;
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + 8));
            quint64 m;
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a0, a1), notAscii), zero)) == 0xFFFF) {
                const __m128i c = _mm_packus_epi16(a0, a1);
                const __m128i hit = _mm_and_si128(_mm_shuffle_epi8(lo, _mm_and_si128(c, low4)),
                                                  _mm_shuffle_epi8(hiBit, _mm_and_si128(_mm_srli_epi16(c, 4), low4)));
                m = quint64(~_mm_movemask_epi8(_mm_cmpeq_epi8(hit, zero)) & 0xFFFF);
            } else {
                m = delimiterBitsScalar(p, b, 16);
            }
            bits |= m << (k * 16);
        }
        out[i] = bits;
    }
}
#endif

// One bit per text unit, set for a delimiter; the bits past the end are set too.
std::vector<quint64> delimiterBits(const ColourEngine::Prepared &p, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.data());
    std::vector<quint64> bits(std::size_t(n / 64 + 1), 0);
    qsizetype done = 0;
#ifdef QV_NIBBLE_DELIMS
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        delimiterBitsSsse3(p, u, n, bits.data());
        done = n / 64 * 64;
    }
#endif
    for (qsizetype i = done / 64; i < n / 64; ++i)
        bits[std::size_t(i)] = delimiterBitsScalar(p, u + i * 64, 64);
    const qsizetype tail = n % 64;
    bits.back() = delimiterBitsScalar(p, u + n / 64 * 64, tail) | (~quint64(0) << tail);
    return bits;
}

// The spans of the cycle algorithm, one cycle after another: each cycle yields the code before
// the span and, when the span has an end, "\cf0 ", in the order the writer takes them.
class SpanFinder {
public:
    using Prepared = ColourEngine::Prepared;
    SpanFinder(const ColourRules &rules, const Prepared &p, QStringView text, const ColourEngine::Progress &progress,
               ColourEngine::Result &res, std::vector<Insert> &out)
        : m_rules(rules), m_p(p), m_text(text), T(text.data()), n(text.size()), m_progress(progress), m_res(res),
          m_out(out), m_next(p.searched.size(), -2)
    {
        m_done = !rules.useColours;
        if (p.table.empty() || p.minLen > p.maxLen)
            m_wordHitPos = -1; // no whole start words
        else
            m_bits = delimiterBits(p, text);
    }

    void runAll()
    {
        while (!m_done)
            cycle();
    }

private:

    // The next whole-word hit at or after a position: word edges from the delimiter bits, and
    // only a word whose hash has its bit set is looked up.
    void findWordHit(qsizetype from)
    {
        const Prepared &p = m_p;
        qsizetype q = from;
        if (q > 0 && q < n && !delimAt(q - 1))
            q = nextWith(q, true); // inside a word that began earlier
        while (q < n) {
            const qsizetype r = nextWith(q, false);
            if (r >= n)
                break;
            q = nextWith(r + 1, true);
            const qsizetype len = q - r;
            if (len < p.minLen || len > p.maxLen || !p.maybeWord(T[r].unicode(), len))
                continue;
            const QStringView w(T + r, len);
            const quint32 h = p.hashOf(w);
            const quint32 m = Prepared::mix(h);
            if (!p.seenHas(m))
                continue;
            const int k = p.lookupMixed(h, m, T + r, len);
            if (k >= 0) {
                m_wordHitPos = r;
                m_wordHitCand = k;
                return;
            }
        }
        m_wordHitPos = -1;
        m_wordHitCand = -1;
    }

    bool delimAt(qsizetype q) const { return (m_bits[std::size_t(q >> 6)] >> (q & 63)) & 1; }
    // The first position at or after q whose delimiter bit is `delim`; n when there is none
    // (the bits past the end are set).
    qsizetype nextWith(qsizetype q, bool delim) const
    {
        std::size_t i = std::size_t(q >> 6);
        const quint64 flip = delim ? 0 : ~quint64(0);
        quint64 w = (m_bits[i] ^ flip) >> (q & 63);
        if (w)
            return qMin(n, q + __builtin_ctzll(w));
        for (++i; i < m_bits.size(); ++i)
            if ((w = m_bits[i] ^ flip))
                return qMin(n, qsizetype(i * 64 + __builtin_ctzll(w)));
        return n;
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
        if (m_searchedPos < m_pos) {
            // Only the words passed over are searched again; the earliest of them is kept.
            m_searchedPos = std::numeric_limits<qsizetype>::max();
            m_searchedWord = -1;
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
                if (next < m_searchedPos || (next == m_searchedPos && k < m_searchedWord)) {
                    m_searchedPos = next;
                    m_searchedWord = k;
                }
            }
        }
        if (m_searchedWord >= 0 && (m_searchedPos < best || (m_searchedPos == best && m_searchedWord < chosen))) {
            best = m_searchedPos;
            chosen = m_searchedWord;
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
        m_out.push_back({b, chosen});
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
        m_out.push_back({e, -1});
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
    std::vector<Insert> &m_out;
    std::vector<quint64> m_bits; // one per text unit: a delimiter
    std::vector<qsizetype> m_next; // per searched word: its next occurrence; -2 not searched, -1 none
    qsizetype m_searchedPos = -1;  // the earliest of m_next, and its word (-1: none)
    int m_searchedWord = -1;
    qsizetype m_pos = 0;
    qsizetype m_wordHitPos = -2;
    int m_wordHitCand = -1;
    qsizetype m_sinceProgress = 0;
    bool m_done = false;
};

// What one reading of the body leaves for the writer: the text, and the tokens that stand for
// text or were taken out, in order. The textless tokens kept between them are copied as they
// stand.
struct Piece {
    enum Kind : quint8 {
        Run,    // literal characters, one text unit each: codes may go inside
        Single, // an escape or "\tab": one unit, codes go before it
        Break,  // "\par" or "\line": CR LF, a code between the two goes after it
        Cut,    // old colour codes: left out
        Final,  // the last kept token, without text: all codes left go before it
    };
    qsizetype rtf; // body offset
    quint32 len;   // body units
    Kind kind;
    // What the textless tokens just before left for the blank test: 0 none there, 1 a
    // delimited token, 2 a control word or symbol without its blank.
    quint8 pre;
    bool undelimited;
};

struct Reading {
    QString text;
    std::vector<Piece> pieces;
    qsizetype cut = 0;  // body units left out
    qsizetype runs = 0; // Run pieces: at most one blank goes before each
};

inline bool isRtfSpecial(char16_t u)
{
    return u == u'\\' || u == u'{' || u == u'}' || u == u'\r' || u == u'\n';
}

// The one reading of the body: old colour codes ("\cf" and the "\plain" formatting groups
// after the leading control words) are passed over; the text is what the kept tokens stand for.
void readBody(QStringView s, Reading &rd)
{
    const qsizetype S = s.size();
    const char16_t *b = reinterpret_cast<const char16_t *>(s.data());
    rd.text = QString(S, Qt::Uninitialized); // never longer than the body
    QChar *d = rd.text.data();
    std::vector<Piece> &ps = rd.pieces;
    ps.reserve(std::size_t(S / 24 + 16));
    qsizetype n = 0;
    quint8 pre = 0;
    bool leading = true;
    qsizetype lastStart = -1;
    qsizetype lastLen = 0;
    bool lastText = false;
    auto cut = [&](qsizetype from, qsizetype to) {
        rd.cut += to - from;
        if (!ps.empty() && ps.back().kind == Piece::Cut && ps.back().rtf + ps.back().len == from)
            ps.back().len += quint32(to - from);
        else
            ps.push_back({from, quint32(to - from), Piece::Cut, 0, false});
    };
    auto textual = [&](qsizetype at, qsizetype len, Piece::Kind k, bool undelimited) {
        ps.push_back({at, quint32(len), k, pre, undelimited});
        pre = 0;
        lastStart = at;
        lastLen = len;
        lastText = true;
    };
    auto textless = [&](qsizetype at, qsizetype len, bool undelimited) {
        pre = undelimited ? 2 : 1;
        lastStart = at;
        lastLen = len;
        lastText = false;
    };
    qsizetype i = 0;
    while (i < S) {
        const char16_t c = b[i];
        // The common tokens first: text runs, raw line ends and "\par ".
        if (!isRtfSpecial(c)) {
            const qsizetype j = rtf::textRunEnd(s, i + 1);
            textual(i, j - i, Piece::Run, false);
            ++rd.runs;
            std::copy_n(s.data() + i, j - i, d + n);
            n += j - i;
            i = j;
            leading = false;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            textless(i, 1, false);
            ++i;
            leading = false;
            continue;
        }
        if (c == u'\\' && i + 4 < S && b[i + 1] == u'p' && b[i + 2] == u'a' && b[i + 3] == u'r' && b[i + 4] == u' ') {
            textual(i, 5, Piece::Break, false);
            d[n++] = QChar(u'\r');
            d[n++] = QChar(u'\n');
            i += 5;
            leading = false;
            continue;
        }
        const Token t = rtf::scanToken(s, i);
        if (t.isWord(u"cf")) {
            cut(i, i + t.len);
            i += t.len;
            if (leading && t.delimited)
                leading = false;
            continue;
        }
        if (!leading && t.isWord(u"plain")) {
            // A formatting group: "\plain" through the control word that ends in a blank; a
            // word that stands for text ("\par", "\tab") is not formatting and stays.
            qsizetype j = i + t.len;
            bool done = t.delimited;
            while (!done && j < S) {
                const Token w = rtf::scanToken(s, j);
                if (w.kind != Tok::Word || w.textLen > 0)
                    break;
                j += w.len;
                done = w.delimited;
            }
            cut(i, j);
            i = j;
            continue;
        }
        if (leading && t.kind == Tok::Word && t.delimited)
            leading = false;
        if (leading && t.kind != Tok::Word && t.kind != Tok::Symbol)
            leading = false;
        // Only a control word can swallow the letters after it; a control symbol ("\-") ends
        // where it ends, so nothing goes between it and the text that follows.
        const bool undelimited = t.kind == Tok::Word && !t.delimited;
        if (t.kind == Tok::Escape) {
            textual(i, t.len, Piece::Single, undelimited);
            d[n++] = escapeChar(s.sliced(i, t.len), t);
        } else if (t.isLineBreak()) {
            textual(i, t.len, Piece::Break, undelimited);
            d[n++] = QChar(u'\r');
            d[n++] = QChar(u'\n');
        } else if (t.isWord(u"tab")) {
            textual(i, t.len, Piece::Single, undelimited);
            d[n++] = QChar(u'\t');
        } else {
            textless(i, t.len, undelimited);
        }
        i += t.len;
    }
    if (lastStart >= 0 && !lastText) {
        // Only old colour codes can follow it.
        std::size_t at = ps.size();
        while (at > 0 && ps[at - 1].rtf > lastStart)
            --at;
        ps.insert(ps.begin() + std::ptrdiff_t(at), Piece{lastStart, quint32(lastLen), Piece::Final, pre, false});
    }
    rd.text.truncate(n);
}

// A colour code padded to a fixed width, so that it is copied in one move.
struct PaddedCode {
    static constexpr qsizetype kWidth = 16;
    char16_t units[kWidth] = {};
    qsizetype len = 0;
};

// Straight into a buffer sized for the worst case plus PaddedCode::kWidth units: long slices by
// memcpy, short ones and the codes in fixed-width moves whose tail the next write covers.
class BodyWriter {
public:
    BodyWriter(QStringView src, QChar *dst) : m_s(src.data()), m_end(src.size()), m_d(dst) {}

    void put(const QChar *p, qsizetype k)
    {
        std::memcpy(static_cast<void *>(m_d + m_len), p, std::size_t(k) * sizeof(QChar));
        m_len += k;
    }
    void raw(qsizetype from, qsizetype k)
    {
        if (k > 8 || from + 8 > m_end) {
            put(m_s + from, k);
        } else if (k > 0) {
            std::memcpy(static_cast<void *>(m_d + m_len), m_s + from, 8 * sizeof(QChar));
            m_len += k;
        }
    }
    void code(const PaddedCode &c)
    {
        std::memcpy(static_cast<void *>(m_d + m_len), c.units, sizeof c.units);
        m_len += c.len;
        undelimited = false;
    }
    void source(qsizetype from, qsizetype k)
    {
        if (k <= 0)
            return;
        if (undelimited && !isRtfSpecial(m_s[from].unicode()))
            m_d[m_len++] = QChar(u' '); // a dropped code's blank: keep the word before apart
        raw(from, k);
        undelimited = false;
    }
    qsizetype size() const { return m_len; }

    bool undelimited = false; // the last token written is a control word or symbol without its blank

private:
    const QChar *m_s;
    qsizetype m_end;
    QChar *m_d;
    qsizetype m_len = 0;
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

    Reading rd;
    readBody(s, rd);

    const Prepared &p = *m_prep;
    std::vector<Insert> ins;
    ins.reserve(std::size_t(rd.text.size() / 8 + 16)); // a code every four units before it grows
    SpanFinder(m_rules, p, QStringView(rd.text), progress, res, ins).runAll();

    const QString table = buildColourTable(m_rules.palette);
    // Codes: slot 0 "\cf0 ", slot k + 1 colour word k's.
    std::vector<PaddedCode> padded(p.code.size() + 1);
    const auto pad = [](PaddedCode &pc, const QString &c) {
        pc.len = c.size();
        std::copy_n(reinterpret_cast<const char16_t *>(c.constData()), qMin(c.size(), PaddedCode::kWidth), pc.units);
    };
    pad(padded[0], QStringLiteral("\\cf0 "));
    for (std::size_t k = 0; k < p.code.size(); ++k)
        pad(padded[k + 1], p.code[k]);
    qsizetype longest = 0;
    for (const PaddedCode &pc : padded)
        longest = qMax(longest, pc.len);
    const qsizetype codes = qsizetype(ins.size()) * longest; // pages past the end are never touched
    QString out(head.size() + table.size() + s.size() - rd.cut + codes + rd.runs + PaddedCode::kWidth, Qt::Uninitialized);
    BodyWriter w(s, out.data());
    w.put(head.data(), head.size());
    w.put(table.constData(), table.size());
    const Insert *x = ins.data();
    const Insert *const xe = x + ins.size();
    auto putCode = [&]() {
        const PaddedCode &pc = padded[std::size_t(x->colour + 1)];
        if (pc.len <= PaddedCode::kWidth) {
            w.code(pc);
        } else { // a colour number of many digits
            w.put(p.code[std::size_t(x->colour)].constData(), pc.len);
            w.undelimited = false;
        }
        ++x;
    };
    qsizetype c = 0;  // body offset written up to
    qsizetype t0 = 0; // text offset of the piece
    for (const Piece &pc : rd.pieces) {
        w.raw(c, pc.rtf - c); // textless tokens kept before this one
        c = pc.rtf + pc.len;
        if (pc.kind == Piece::Cut)
            continue;
        if (pc.pre)
            w.undelimited = pc.pre == 2;
        switch (pc.kind) {
        case Piece::Break:
            while (x != xe && x->pos <= t0)
                putCode();
            w.source(pc.rtf, pc.len);
            w.undelimited = pc.undelimited;
            while (x != xe && x->pos <= t0 + 1)
                putCode();
            t0 += 2;
            break;
        case Piece::Single:
            while (x != xe && x->pos < t0 + 1)
                putCode();
            w.source(pc.rtf, pc.len);
            w.undelimited = pc.undelimited;
            ++t0;
            break;
        case Piece::Run: {
            const qsizetype end = t0 + pc.len;
            qsizetype done = 0; // characters of the run written so far
            while (x != xe && x->pos < end) {
                const qsizetype at = x->pos - t0;
                if (at > done) {
                    w.source(pc.rtf + done, at - done);
                    done = at;
                }
                putCode();
            }
            w.source(pc.rtf + done, pc.len - done);
            w.undelimited = false;
            t0 = end;
            break;
        }
        case Piece::Final:
            while (x != xe)
                putCode();
            w.source(pc.rtf, pc.len);
            break;
        case Piece::Cut:
            break;
        }
    }
    while (x != xe)
        putCode();
    out.truncate(w.size());
    res.rtf = out;
    return res;
}

ColourEngine::TextResult ColourEngine::runText(QStringView text, const Progress &progress) const
{
    TextResult out;
    if (m_rules.words.isEmpty() || text.isEmpty())
        return out;
    Result res;
    std::vector<Insert> ins;
    ins.reserve(std::size_t(text.size() / 8 + 16));
    SpanFinder(m_rules, *m_prep, text, progress, res, ins).runAll();
    out.cancelled = res.cancelled;
    out.spans = res.spans;
    for (Insert &i : ins)
        i.colour = i.colour < 0 ? 0 : qMax(0, m_rules.words[i.colour].Colour);
    out.switches = std::move(ins);
    return out;
}

} // namespace qv
