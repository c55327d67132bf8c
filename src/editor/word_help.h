#pragma once
// Which word the caret stands on and which help entries belong to it, without any window.

#include "common/collection.h"
#include "common/records.h"

#include <QString>
#include <functional>

namespace qv {

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The selection when there is one; otherwise the run of characters that are no delimiters
// around the caret (the character before it and the one after it included). Length 0 when the
// caret stands between two delimiters or the text is empty.
TextRange helpWordRange(const QString &text, qsizetype selStart, qsizetype selLength,
                        const std::function<bool(QChar)> &isDelimiter);

// The entries whose word equals `word` without regard to letter case, in file order.
Collection<HelpWord> helpEntriesFor(const Collection<HelpWord> &helpWords, const QString &word);

} // namespace qv
