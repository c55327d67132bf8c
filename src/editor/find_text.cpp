#include "editor/find_text.h"

#include <algorithm>

namespace qv {

QString foldForFind(const QString &text, bool caseSense)
{
    if (caseSense)
        return text;
    QString out = text;
    QChar *d = out.data();
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        if (c.isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, d[i + 1]));
            if (QChar::requiresSurrogates(lower)) {
                d[i] = QChar(QChar::highSurrogate(lower));
                d[i + 1] = QChar(QChar::lowSurrogate(lower));
            }
            ++i;
            continue;
        }
        d[i] = c.toLower();
    }
    return out;
}

namespace {

// The search of one call: the folded text and word, and the whole-word test on them.
struct Search {
    QString text;
    QString what;
    const FindOptions &options;

    Search(const QString &t, const QString &w, const FindOptions &o)
        : text(foldForFind(t, o.caseSense)), what(foldForFind(w, o.caseSense)), options(o)
    {
    }

    bool delimiter(QChar c) const { return options.isDelimiter && options.isDelimiter(c); }

    // Whether the occurrence at i counts, given the character standing before it.
    bool counts(qsizetype i, bool atStart, QChar before) const
    {
        if (!options.wholeWord)
            return true;
        const qsizetype after = i + what.size();
        return (atStart || delimiter(before)) && (after >= text.size() || delimiter(text.at(after)));
    }
    bool counts(qsizetype i) const { return counts(i, i == 0, i > 0 ? text.at(i - 1) : QChar()); }
};

} // namespace

qsizetype findForward(const QString &text, const QString &what, qsizetype from,
                      const FindOptions &options)
{
    if (what.isEmpty() || from > text.size())
        return -1;
    const Search s(text, what, options);
    for (qsizetype i = s.text.indexOf(s.what, std::max<qsizetype>(from, 0)); i >= 0;
         i = s.text.indexOf(s.what, i + 1)) {
        if (s.counts(i))
            return i;
    }
    return -1;
}

qsizetype findBackward(const QString &text, const QString &what, qsizetype caret,
                       const FindOptions &options)
{
    if (what.isEmpty())
        return -1;
    const Search s(text, what, options);
    const qsizetype len = s.what.size();
    // Begins before the caret and ends at or before the caret + 1; each rejected candidate
    // becomes the caret of the next step, so the search always moves back.
    auto lastStart = [len](qsizetype c) { return std::min(c - 1, c + 1 - len); };
    qsizetype limit = lastStart(std::min(caret, text.size()));
    while (limit >= 0) {
        const qsizetype i = s.text.lastIndexOf(s.what, limit);
        if (i < 0)
            return -1;
        if (s.counts(i))
            return i;
        limit = lastStart(i);
    }
    return -1;
}

qsizetype findOccurrence(const QString &text, const QString &what, qsizetype selStart,
                         int direction, const FindOptions &options)
{
    switch (direction) {
    case FindFromTop:
        return findForward(text, what, 0, options);
    case FindUp:
        return findBackward(text, what, selStart, options);
    default:
        return findForward(text, what, selStart + 1, options);
    }
}

ReplaceAllResult replaceAllOccurrences(const QString &text, const QString &what,
                                       const QString &repWith, const FindOptions &options)
{
    ReplaceAllResult r;
    if (what.isEmpty())
        return r;
    const Search s(text, what, options);
    const QString foldedRep = foldForFind(repWith, options.caseSense);
    const qsizetype len = s.what.size();

    // The text as replaced so far ends at `pos` of the old text; for the whole-word test its
    // last character is `prev` (none at the start of the text).
    qsizetype pos = 0;
    bool hasPrev = false;
    QChar prev;
    for (qsizetype i = s.text.indexOf(s.what); i >= 0;) {
        const bool atStart = i == pos ? !hasPrev : false;
        const QChar before = i == pos ? prev : s.text.at(i - 1);
        if (!s.counts(i, atStart, before)) {
            i = s.text.indexOf(s.what, i + 1);
            continue;
        }
        if (r.count == 0) {
            r.start = i;
        } else {
            r.replacement += QStringView(text).mid(pos, i - pos);
        }
        r.replacement += repWith;
        ++r.count;
        if (!foldedRep.isEmpty()) {
            prev = foldedRep.back();
            hasPrev = true;
        } else if (i > pos) {
            prev = s.text.at(i - 1);
            hasPrev = true;
        }
        pos = i + len;
        i = s.text.indexOf(s.what, pos);
    }
    r.end = r.count ? pos : r.start;
    return r;
}

} // namespace qv
