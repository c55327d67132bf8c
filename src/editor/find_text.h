#pragma once
// Finding and replacing in a document's text, without any window.
//
// Positions are 0-based indexes into the text the control reports (a line break counts two),
// the same as SelStart. An occurrence lies wholly inside the text; for a whole-word search the
// characters on either side must be delimiters, and both ends of the text count as delimiters.
// Without case sensitivity both sides are lower-cased one character at a time, so a letter whose
// lower case would be longer never shifts an index.

#include <QString>
#include <functional>

namespace qv {

// Direction codes of a search: 0 the whole document from the top, 1 down, 2 up.
enum FindDirection : int { FindFromTop = 0, FindDown = 1, FindUp = 2 };

struct FindOptions {
    bool caseSense = false;
    bool wholeWord = false;
    // Whether a character of the text is one of the template's delimiters.
    std::function<bool(QChar)> isDelimiter;
};

// The text as searched: lower-cased character by character unless the search is case
// sensitive. Same length as the input.
QString foldForFind(const QString &text, bool caseSense);

// The first counted occurrence that begins at `from` or later; -1 when none.
qsizetype findForward(const QString &text, const QString &what, qsizetype from,
                      const FindOptions &options);

// The last counted occurrence that begins before `caret` and ends at or before `caret` + 1,
// so that a hit selected at the caret is passed; -1 when none. A caret at the end of the text
// includes an occurrence at the very end.
qsizetype findBackward(const QString &text, const QString &what, qsizetype caret,
                       const FindOptions &options);

// One search as a document window makes it: direction 0 from index 0, 1 from `selStart` + 1,
// 2 backward from `selStart`. An empty `what` finds nothing.
qsizetype findOccurrence(const QString &text, const QString &what, qsizetype selStart,
                         int direction, const FindOptions &options);

// Every counted occurrence replaced from the start of the text, the search going on after the
// inserted text. The change is one stretch [start, end) of the old text that becomes
// `replacement`; when count is 0 the stretch is empty.
struct ReplaceAllResult {
    int count = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    QString replacement;

    QString appliedTo(const QString &text) const
    {
        return count == 0 ? text : text.left(start) + replacement + text.mid(end);
    }
};

ReplaceAllResult replaceAllOccurrences(const QString &text, const QString &what,
                                       const QString &repWith, const FindOptions &options);

} // namespace qv
