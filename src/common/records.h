#pragma once
// The small records that the template model, the catalogue and the undo history pass around.

#include "common/collection.h"

#include <QString>
#include <QStringList>
#include <QList>

namespace qv {

// One trigger action of an action word.
class WrdAct {
public:
    enum Kind { ShowTip = 1, ShowWordList = 2, LearnSynonym = 3 };

    QString Delimeter;
    int Action = 0;
    QString tipText;

    // Word and icon lists are 1-based; an index outside 1..NumberOfWords fails with code 9.
    void setWordList(int idx, const QString &val);
    QString wordList(int idx) const;
    void setIconList(int idx, int val);
    int iconList(int idx) const;
    // Above 0 re-creates both lists empty; 0 or less keeps them but stores the count.
    void setNumberOfWords(int num);
    int numberOfWords() const { return m_numberOfWords; }

    // A second action with the same delimiter fails with code 457.
    void addTo(Collection<WrdAct> &col) const { col.add(*this, Delimeter); }
    // Entries 1..NumberOfWords as a 0-based list (empty for a count of 0).
    QStringList fillWordList() const;
    QList<int> fillIconList() const;
    bool ping() const { return true; }

private:
    int checkIndex(int idx) const;
    int m_numberOfWords = 0;
    QStringList m_words;
    QList<int> m_icons;
};

// An action word with its actions keyed by delimiter.
class Word {
public:
    QString Name;
    Collection<WrdAct> Actions;

    // First definition wins: nothing is added when the name is present.
    void addTo(Collection<Word> &col) const
    {
        if (!col.contains(Name))
            col.add(*this, Name);
    }
    bool ping() const { return true; }
};

// A coloured word: what starts a span, what ends it, and its palette colour.
class colWord {
public:
    enum EndKind { EndOfWord = 0, EndOfLine = 1, AtEndWord = 2 };

    QString StartWord;
    int EndPoint = 0;
    int Colour = 0;         // 1-based palette index
    bool IncludeWord = false;
    QString EndWord;

    void addTo(Collection<colWord> &col) const
    {
        if (!col.contains(StartWord))
            col.add(*this, StartWord);
    }
    bool ping() const { return true; }
};

struct Synonym {
    QString Word;
    QString Synonym;
};

struct HelpWord {
    QString Word;
    QString CommandLine;
    QString Name;
};

struct Template {
    QString Name;
    QString Extension;
    QString FileName;
};

struct FileInfo {
    QString FileName;
    QString UsesTemplate;
    QString UsesSynonyms;
};

struct cUndoElement {
    qsizetype iStart = 0;
    qsizetype lLength = 0;
    QString sText;
};

// Value that stands for "no template" wherever a template file is stored or passed.
inline const QString kNoTemplate = QStringLiteral("*none*");

} // namespace qv
