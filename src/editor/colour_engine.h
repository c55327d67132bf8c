#pragma once
// The whole-document colouring pass as a pure function: the control's RTF in, the coloured
// RTF out. Old colour codes are stripped, a "\cfN " switch goes before every coloured span and
// "\cf0 " after it, and the colour table becomes entry 0 plus the palette in order (so a
// palette index is the RTF index).
//
// The pass keeps the results of the cycle algorithm (earliest start word at or after the
// search position wins, the earlier colour word on a tie; whole-word test unless the start
// word holds a delimiter; the three end points; the search goes on past the span's end and a
// further end-word length) but runs in one forward scan. It reads the RTF token by token:
// matches, word edges and end-point counts are taken on text characters only, so colouring
// never changes the text. The RTF is read once, keeping the text and a short record of the
// tokens that stand for text or are taken out; the spans are then found on the text and the
// body written back from the record, long slices at a time.

#include "common/collection.h"
#include "common/records.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

struct ColourRules {
    QList<colWord> words;     // in template order
    QString delimiters;       // the template's delimiters plus blank, CR and LF
    bool caseSensitive = false;
    QList<quint32> palette;   // in file order; palette index i is RTF index i
    bool useColours = true;

    static ColourRules from(const Collection<colWord> &colWords, const Collection<QString> &delimiters,
                            bool caseSensitive, const Collection<quint32> &colours, bool useColours);
};

// CaseFold of a text: unchanged when case-sensitive, else lower case, one character for one.
QString caseFold(const QString &text, bool caseSensitive);

// The palette part of the RTF colour table: one "\redR\greenG\blueB;" per colour, then "}".
QString buildColourTable(const QList<quint32> &palette);

class ColourEngine {
public:
    // Called now and then with the search position and the length of the text; false stops
    // the pass (the spans found so far stay, the rest is left without colour).
    using Progress = std::function<bool(qsizetype pos, qsizetype length)>;

    struct Result {
        QString rtf;
        bool changed = false;     // false: no colour words, the RTF is returned as it came
        bool cancelled = false;
        qsizetype spans = 0;
    };

    // From text position `pos` on, the colour of palette index `colour` (0: the default).
    struct Switch {
        qsizetype pos;
        int colour;
    };
    struct TextResult {
        std::vector<Switch> switches; // in text order
        bool cancelled = false;
        qsizetype spans = 0;
    };

    explicit ColourEngine(ColourRules rules);

    Result run(const QString &rtf, const Progress &progress = {}) const;
    // The same pass on the text alone: lines end in CR LF, the last one too (as the closing
    // "\par " of the RTF stands for one). The switches are where run() puts its codes.
    TextResult runText(QStringView text, const Progress &progress = {}) const;

    // How many spans lie between two progress calls.
    static constexpr int kProgressEvery = 64;

    struct Prepared; // folded words, word table, delimiter set: built once per engine

private:
    ColourRules m_rules;
    std::shared_ptr<const Prepared> m_prep;
};

} // namespace qv
