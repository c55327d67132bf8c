#pragma once
// The line pass of the colouring engine on plain text: the window cuts the lines it recolours
// out of its text model, this finds the coloured spans (and learns synonyms on the way), and
// the window paints them. Working on text instead of the lines' RTF keeps every match on text
// characters, so colouring can never touch the text itself.

#include "common/collection.h"
#include "common/records.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace qv {

// Delimiter lookup: a table for Latin-1, a list for the rest.
class DelimiterSet {
public:
    DelimiterSet() { m_latin.fill(false); }
    explicit DelimiterSet(const QString &chars);
    void add(QChar c);
    bool contains(QChar c) const
    {
        return c.unicode() < 256 ? m_latin[c.unicode()] : m_other.contains(c);
    }
    // True when the first character of s is a delimiter; false for "".
    bool isDelimeter(const QString &s) const { return !s.isEmpty() && contains(s.at(0)); }
    // 1-based position of the first delimiter inside word, 0 when none.
    qsizetype delimeterIn(const QString &word) const;

private:
    std::array<bool, 256> m_latin;
    QString m_other;
};

// One coloured span in fragment positions (0-based, end exclusive), with the palette index
// of its colour word.
struct ColourSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    int colour = 0;
    bool operator==(const ColourSpan &o) const
    {
        return start == o.start && end == o.end && colour == o.colour;
    }
};

struct LineColourResult {
    // False: a span found no end (and reduced colours are off); the caller colours the whole
    // document instead.
    bool complete = true;
    // The pass was cut short by Esc; the spans found so far are kept.
    bool cancelled = false;
    std::vector<ColourSpan> spans;
};

struct LineColourInput {
    const Collection<colWord> *colWords = nullptr;
    const Collection<Word> *words = nullptr; // all action words; those of action 3 teach synonyms
    const DelimiterSet *delimiters = nullptr;
    bool caseSensitive = false;
    bool reducedColours = false;
};

class LineColourer {
public:
    // Called after every cycle while the progress display is on, with the colour position
    // (1-based) and the fragment's length; returns false to stop (Esc).
    using CycleHook = std::function<bool(qsizetype colourPos, qsizetype length)>;

    explicit LineColourer(const LineColourInput &in) : m_in(in) {}

    // text: the fragment's lines, each ending in '\n' (a line break counts as one character).
    // Learnt synonyms go straight into synonyms.
    LineColourResult colour(const QString &text, Collection<Synonym> &synonyms,
                            const CycleHook &hook = {}) const;

    // The folding of the template: lower case unless case-sensitive; one character for one.
    static QString caseFold(const QString &s, bool caseSensitive);

private:
    LineColourInput m_in;
};

} // namespace qv
