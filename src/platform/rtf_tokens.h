#pragma once
// Token-by-token reading of the control's RTF, shared by the companion functions and the
// colouring engine: an escape or a control word is one token, so text such as "\\par" or
// "C:\\cfg" is never taken for a code.

#include <QStringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::rtf {

enum class Tok {
    Text,     // a run of literal characters (no '\\', '{', '}', CR or LF)
    Escape,   // "\\", "\{", "\}", "\'hh", "\~", "\_" or "\uN" with its fallback: one character
    Word,     // a control word with its number and delimiter blank
    Symbol,   // any other control symbol ("\*", "\-", ...): no character
    Open,
    Close,
    Newline,  // a raw CR or LF: no character
};

struct Token {
    Tok kind = Tok::Text;
    qsizetype start = 0;
    qsizetype len = 0;
    QStringView name;     // control word letters
    int num = 0;
    bool hasNum = false;
    bool delimited = false; // ends in its delimiter blank
    // Characters of Text it stands for: runs their length, escapes 1, "\tab" 1, "\par" and
    // "\line" 2 (CR LF), other codes 0.
    qsizetype textLen = 0;

    template <qsizetype N>
    bool isWord(const char16_t (&w)[N]) const
    {
        if (kind != Tok::Word || name.size() != N - 1)
            return false;
        for (qsizetype k = 0; k < N - 1; ++k)
            if (name[k].unicode() != w[k])
                return false;
        return true;
    }
    bool isLineBreak() const { return textLen == 2 && kind == Tok::Word; }
};

// The end of a run of literal characters from j on: the first '\\', '{', '}', CR or LF, or
// the end. Eight characters at a time where SSE2 is there: text runs are most of a body.
inline qsizetype textRunEnd(QStringView s, qsizetype j)
{
    const qsizetype n = s.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(s.data());
#if defined(__SSE2__)
    const __m128i bs = _mm_set1_epi16('\\');
    const __m128i ob = _mm_set1_epi16('{');
    const __m128i cb = _mm_set1_epi16('}');
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; j + 8 <= n; j += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + j));
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, bs), _mm_cmpeq_epi16(v, ob)),
                                       _mm_or_si128(_mm_cmpeq_epi16(v, cb),
                                                    _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf))));
        const int mask = _mm_movemask_epi8(m);
        if (mask)
            return j + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; j < n; ++j) {
        const char16_t u = p[j];
        if (u == u'\\' || u == u'{' || u == u'}' || u == u'\r' || u == u'\n')
            break;
    }
    return j;
}

inline Token scanToken(QStringView s, qsizetype i)
{
    Token t;
    t.start = i;
    const QChar c = s[i];
    if (c == u'{' || c == u'}') {
        t.kind = c == u'{' ? Tok::Open : Tok::Close;
        t.len = 1;
        return t;
    }
    if (c == u'\r' || c == u'\n') {
        t.kind = Tok::Newline;
        t.len = 1;
        return t;
    }
    if (c != u'\\') {
        const qsizetype j = textRunEnd(s, i + 1);
        t.kind = Tok::Text;
        t.len = j - i;
        t.textLen = t.len;
        return t;
    }
    if (i + 1 >= s.size()) {
        t.kind = Tok::Symbol;
        t.len = 1;
        return t;
    }
    const QChar n = s[i + 1];
    const char16_t nu = n.unicode();
    if ((nu >= 'a' && nu <= 'z') || (nu >= 'A' && nu <= 'Z')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            const char16_t u = s[j].unicode();
            if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
                break;
            ++j;
        }
        t.name = s.sliced(i + 1, j - i - 1);
        bool neg = false;
        if (j + 1 < s.size() && s[j] == u'-' && s[j + 1].unicode() >= '0' && s[j + 1].unicode() <= '9') {
            neg = true;
            ++j;
        }
        while (j < s.size() && s[j].unicode() >= '0' && s[j].unicode() <= '9') {
            t.hasNum = true;
            if (t.num < 100000000)
                t.num = t.num * 10 + (s[j].unicode() - '0');
            ++j;
        }
        if (neg)
            t.num = -t.num;
        if (j < s.size() && s[j] == u' ') {
            t.delimited = true;
            ++j;
        }
        t.kind = Tok::Word;
        if (t.isWord(u"u") && t.hasNum) {
            // The fallback character belongs to the escape.
            t.kind = Tok::Escape;
            t.textLen = 1;
            if (j < s.size()) {
                if (s[j] == u'\\' && j + 1 < s.size() && s[j + 1] == u'\'')
                    j = qMin(s.size(), j + 4);
                else if (s[j] != u'\\' && s[j] != u'{' && s[j] != u'}' && s[j] != u'\r' && s[j] != u'\n')
                    ++j;
            }
        } else if (t.isWord(u"par") || t.isWord(u"line")) {
            t.textLen = 2;
        } else if (t.isWord(u"tab")) {
            t.textLen = 1;
        }
        t.len = j - i;
        return t;
    }
    switch (nu) {
    case u'\\': case u'{': case u'}': case u'~': case u'_':
        t.kind = Tok::Escape;
        t.len = 2;
        t.textLen = 1;
        return t;
    case u'\'':
        t.kind = Tok::Escape;
        t.len = qMin<qsizetype>(4, s.size() - i);
        t.textLen = 1;
        return t;
    case u'\r': case u'\n':
        // "\" before a line end is a paragraph mark.
        t.kind = Tok::Word;
        t.name = u"par";
        t.len = 2;
        t.textLen = 2;
        return t;
    default:
        t.kind = Tok::Symbol;
        t.len = 2;
        return t;
    }
}

} // namespace qv::rtf
