/*
 * Cuts a word's range out of a text and filters help entries by word, both depending on their
 * arguments alone.
 */
#include "editor/word_help.h"

#include <algorithm>

namespace qv {

TextRange helpWordRange(const QString &text, qsizetype selStart, qsizetype selLength,
                        const std::function<bool(QChar)> &isDelimiter)
{
    const qsizetype n = text.size();
    const qsizetype s = std::clamp<qsizetype>(selStart, 0, n);
    // A negative length counts as an empty selection.
    if (selLength != 0)
        return {s, std::clamp<qsizetype>(selLength, 0, n - s)};
    // For "ab cd" with the caret at 4 and a space as delimiter, a stops at 3 and b at 5, giving
    // {3, 2}.
    qsizetype a = s;
    while (a > 0 && !isDelimiter(text.at(a - 1)))
        --a;
    qsizetype b = s;
    while (b < n && !isDelimiter(text.at(b)))
        ++b;
    return {a, b - a};
}

Collection<HelpWord> helpEntriesFor(const Collection<HelpWord> &helpWords, const QString &word)
{
    Collection<HelpWord> found;
    const QString key = word.toLower();
    // Collection counts from 1.
    for (qsizetype i = 1; i <= helpWords.count(); ++i) {
        const HelpWord &h = helpWords.item(i);
        if (h.Word.toLower() == key)
            found.add(h);
    }
    return found;
}

} // namespace qv
