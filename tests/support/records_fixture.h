#pragma once
// Records built in one line for tests.

#include "common/records.h"

#include <QList>
#include <QPair>
#include <QString>

namespace qvtest {

// A trigger action with its word list of (word, icon) entries.
inline qv::WrdAct action(int code, const QString &trigger, const QString &tip,
                         const QList<QPair<QString, int>> &words = {})
{
    qv::WrdAct a;
    a.Action = code;
    a.Delimeter = trigger;
    a.tipText = tip;
    a.setNumberOfWords(int(words.size()));
    for (int i = 0; i < words.size(); ++i) {
        a.setWordList(i + 1, words[i].first);
        a.setIconList(i + 1, words[i].second);
    }
    return a;
}

} // namespace qvtest
