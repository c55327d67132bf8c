#pragma once
// Token-by-token reading of the control's RTF, shared by the companion functions and the
// colouring engine: an escape or a control word is one token, so text such as "\\par" or
// "C:\\cfg" is never taken for a code.

#include <QStringView>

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

    bool isWord(QStringView w) const { return kind == Tok::Word && name == w; }
    bool isLineBreak() const { return kind == Tok::Word && (name == u"par" || name == u"line"); }
};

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
        qsizetype j = i + 1;
        while (j < s.size()) {
            const char16_t u = s[j].unicode();
            if (u == u'\\' || u == u'{' || u == u'}' || u == u'\r' || u == u'\n')
                break;
            ++j;
        }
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
        if (t.name == u"u" && t.hasNum) {
            // The fallback character belongs to the escape.
            t.kind = Tok::Escape;
            t.textLen = 1;
            if (j < s.size()) {
                if (s[j] == u'\\' && j + 1 < s.size() && s[j + 1] == u'\'')
                    j = qMin(s.size(), j + 4);
                else if (s[j] != u'\\' && s[j] != u'{' && s[j] != u'}' && s[j] != u'\r' && s[j] != u'\n')
                    ++j;
            }
        } else if (t.name == u"par" || t.name == u"line") {
            t.textLen = 2;
        } else if (t.name == u"tab") {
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
