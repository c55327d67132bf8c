/*
 * Finds the coloured spans in a run of lines and learns synonyms in the same walk. Each cycle
 * picks an action word searched from actionPos, then a colour word searched from colourPos, which
 * wins only if it begins earlier. The search runs on a folded copy as long as the text, so an
 * index found in one holds in the other. The walk ends when neither kind has a usable hit, when
 * the hook stops it, or when a span has no end and reduced colours are off.
 */
#include "editor/line_colour.h"

namespace qv {

DelimiterSet::DelimiterSet(const QString &chars)
{
    m_latin.fill(false);
    for (QChar c : chars)
        add(c);
}

void DelimiterSet::add(QChar c)
{
    // Characters below 256 cost one table lookup; others are searched in a list, which the check
    // for duplicates keeps short.
    if (c.unicode() < 256)
        m_latin[c.unicode()] = true;
    else if (!m_other.contains(c))
        m_other.append(c);
}

qsizetype DelimiterSet::delimeterIn(const QString &word) const
{
    // Positions count from 1 so that 0 can mean none: with '/' as a delimiter, "a/b" gives 2 and
    // "ab" gives 0.
    for (qsizetype i = 0; i < word.size(); ++i)
        if (contains(word.at(i)))
            return i + 1;
    return 0;
}

QString LineColourer::caseFold(const QString &s, bool caseSensitive)
{
    if (caseSensitive)
        return s;
    // Character by character, so that positions in the folded text match the text's.
    QString out(s);
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

namespace {

// The next occurrence of a word is remembered: the text never changes during the pass, so an
// occurrence at or after the last search start stays the first one until the start passes it.
struct NextHit {
    qsizetype from = -1;
    qsizetype found = -1;
};

qsizetype findFrom(const QString &hay, const QString &needle, qsizetype pos, NextHit &hit)
{
    // With from 0 and found 12, a start at 5 returns 12 without searching, and a start at 13
    // searches again. A remembered miss also holds for later starts. The test of from against pos
    // matters because actionPos can move back, and a result from a later start says nothing about
    // the text before it.
    if (hit.from >= 0 && hit.from <= pos && (hit.found < 0 || hit.found >= pos))
        return hit.found;
    hit.from = pos;
    hit.found = pos > hay.size() ? -1 : hay.indexOf(needle, pos);
    return hit.found;
}

struct ColourCand {
    colWord word; // a copy: the template may be replaced while a long pass yields
    QString folded;
    bool noEdgeTest;
    NextHit hit;
};

struct ActionCand {
    QString folded;
    NextHit hit;
};

} // namespace

LineColourResult LineColourer::colour(const QString &text, Collection<Synonym> &synonyms,
                                      const CycleHook &hook) const
{
    LineColourResult res;
    const qsizetype len = text.size();
    if (len == 0)
        return res;
    // The delimiters must be set by the caller whenever the text is not empty; colWords and words
    // may be null.
    const DelimiterSet &delims = *m_in.delimiters;
    const bool cs = m_in.caseSensitive;
    const QString folded = caseFold(text, cs);

    // The separator copy: every delimiter (line breaks included) reads as a blank.
    QString sep = folded;
    for (QChar &c : sep)
        if (delims.contains(c) || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');

    std::vector<ColourCand> colours;
    if (m_in.colWords) {
        for (const colWord &cw : *m_in.colWords) {
            if (cw.StartWord.isEmpty())
                continue; // would match everywhere and never advance
            // A start word that itself contains a delimiter skips the edge test: with '/' as a
            // delimiter, "//" is found in "x//y" although letters touch it on both sides.
            colours.push_back({cw, caseFold(cw.StartWord, cs), delims.delimeterIn(cw.StartWord) != 0, {}});
        }
    }
    std::vector<ActionCand> actions;
    if (m_in.words) {
        for (const Word &w : *m_in.words) {
            if (w.Name.isEmpty())
                continue;
            bool learns = false;
            for (const WrdAct &a : w.Actions)
                learns = learns || a.Action == WrdAct::LearnSynonym;
            if (learns)
                actions.push_back({caseFold(w.Name, cs), {}});
        }
    }

    auto edgesGood = [&](qsizetype f, qsizetype n) {
        const bool left = f == 0 || delims.contains(text.at(f - 1));
        const bool right = f + 1 == len || (f + n < len && delims.contains(text.at(f + n)));
        return left && right;
    };

    // The two positions advance separately: learning a synonym leaves colourPos alone, so the
    // words just read can still be coloured.
    qsizetype colourPos = 0; // 0-based here; the hook reports it 1-based
    qsizetype actionPos = 0;
    std::vector<std::size_t> actionMiss, colourMiss;

    for (;;) {
        enum { None, Action, Colour } kind = None;
        qsizetype bestPos = len;
        qsizetype bestLen = 0;
        std::size_t bestIdx = 0;

        actionMiss.clear();
        for (std::size_t i = 0; i < actions.size(); ++i) {
            ActionCand &a = actions[i];
            const qsizetype f = findFrom(folded, a.folded, actionPos, a.hit);
            if (f < 0) {
                actionMiss.push_back(i);
                continue;
            }
            const qsizetype n = a.folded.size();
            if (n > bestLen && f <= bestPos && edgesGood(f, n)) {
                bestPos = f;
                bestLen = n;
                bestIdx = i;
                kind = Action;
            }
        }

        colourMiss.clear();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            ColourCand &c = colours[i];
            const qsizetype f = findFrom(folded, c.folded, colourPos, c.hit);
            if (f < 0) {
                colourMiss.push_back(i);
                continue;
            }
            // The strict comparison gives a tie to the action word, and between two colour words
            // at one place to the one listed first.
            if (f < bestPos && (c.noEdgeTest || edgesGood(f, c.folded.size()))) {
                bestPos = f;
                bestIdx = i;
                kind = Colour;
            }
        }

        if (kind == None)
            break;

        if (kind == Action) {
            // Learn "before As after": the words either side of the action word.
            const qsizetype p = bestPos + 1; // 1-based, as the positions below are counted
            // In "dim x as form\n" with the action word "as", p is 7 and n is 2. The blank before
            // "x" is at index 3, so start is 5 and before is "x". a1 is 10, the blank that stands
            // for the line break is at index 13, and after is "form"; the action search goes on at
            // 14.
            const qsizetype n = actions[bestIdx].folded.size();
            QString before;
            qsizetype start = 1;
            if (p - 3 >= 1) {
                const qsizetype q = sep.lastIndexOf(QLatin1Char(' '), p - 4);
                if (q >= 0)
                    start = q + 2;
            }
            if (p - 2 >= start)
                before = sep.mid(start - 1, p - 2 - start + 1);
            const qsizetype a1 = p + n + 1;
            QString after;
            qsizetype blank = a1 <= len ? sep.indexOf(QLatin1Char(' '), a1 - 1) : -1;
            if (blank >= 0) {
                after = sep.mid(a1 - 1, blank - (a1 - 1));
                actionPos = blank + 1;
            } else {
                // Nothing follows: learn nothing and go past the word.
                actionPos = len;
            }
            if (!before.isEmpty() && !after.isEmpty()) {
                // Only a name that is itself a known word can be taught. The names are compared
                // again after folding, so the template's case rule decides. A later declaration of
                // the same word replaces the earlier one.
                const Word *w = m_in.words->find(after);
                if (w && caseFold(w->Name, cs) == after) {
                    synonyms.removeKey(before);
                    synonyms.add(Synonym{before, after}, before);
                }
            }
            // Indexes are erased from the highest down, so those still to be erased stay valid.
            // The same holds for the colour words below.
            for (auto it = actionMiss.rbegin(); it != actionMiss.rend(); ++it)
                actions.erase(actions.begin() + qsizetype(*it));
        } else {
            const colWord cw = colours[bestIdx].word;
            const qsizetype found = bestPos;
            qsizetype b = found;
            if (!cw.IncludeWord)
                b += cw.StartWord.size();
            b = qMin(b, len);
            qsizetype e = -1;
            switch (cw.EndPoint) {
            case colWord::EndOfWord:
                e = b + cw.StartWord.size();
                break;
            case colWord::EndOfLine:
                e = text.indexOf(QLatin1Char('\n'), b);
                break;
            default:
                e = cw.EndWord.isEmpty() ? b : text.indexOf(cw.EndWord, b);
                if (cw.IncludeWord && e >= 0)
                    e += cw.EndWord.size();
                break;
            }
            // Without reduced colours the spans found so far are dropped, since the caller colours
            // the whole document instead; synonyms already learnt stay. With reduced colours the
            // span closes at its line's end, or at the end of the text.
            if (e < 0) {
                if (!m_in.reducedColours) {
                    res.complete = false;
                    res.spans.clear();
                    return res;
                }
                e = text.indexOf(QLatin1Char('\n'), b);
                if (e < 0)
                    e = len;
            }
            e = qBound(b, e, len);
            if (e > b)
                res.spans.push_back({b, e, cw.Colour});
            colourPos = e;
            // The end word is passed as well, so it cannot open a new span. For "<!--x-->" with
            // found 0, b is 4 and e is 5: the span is [4, 5) and the search goes on at 8.
            if (cw.EndPoint == colWord::AtEndWord && !cw.IncludeWord)
                colourPos = e + cw.EndWord.size();
            // An included start word with an empty end word gives e equal to found; without this
            // step the same hit would come back forever.
            if (colourPos <= found)
                colourPos = found + 1; // every cycle moves on
            for (auto it = colourMiss.rbegin(); it != colourMiss.rend(); ++it)
                colours.erase(colours.begin() + qsizetype(*it));
            // The action search resumes behind the span, so an action word inside coloured text
            // such as a comment teaches nothing.
            actionPos = colourPos;
        }

        if (hook && !hook(colourPos + 1, len)) {
            res.cancelled = true;
            break;
        }
    }
    return res;
}

} // namespace qv
