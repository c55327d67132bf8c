// Finding and replacing on plain text: where a search lands, what counts as a whole word, how
// letter case is folded, and what Replace All produces.

#include "editor/find_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv;

namespace {

FindOptions options(bool caseSense, bool wholeWord)
{
    FindOptions o;
    o.caseSense = caseSense;
    o.wholeWord = wholeWord;
    // Letters, digits and whatever else isn't in this list count as parts of a word. The predicate
    // sees single characters only, so the two ends of the text have to be treated as delimiters by
    // the search itself.
    o.isDelimiter = [](QChar c) { return QStringLiteral(" .,;()\r\n\t").contains(c); };
    return o;
}

// One search and the index it should return. Positions are zero-based UTF-16 units, and -1 stands
// for no hit.
struct FindCase {
    const char *name;
    QString text;
    QString what;
    qsizetype selStart;
    int direction;
    bool caseSense;
    bool wholeWord;
    qsizetype expected;
};

} // namespace

TEST(FindText, OneSearchLandsWhereTheUserExpects)
{
    const QString dotted = QStringLiteral("Stra\u00DFe \u0130stanbul i");
    // Down starts one past the caret, so from 0 in "word word" the hit at 0 is passed over and 5
    // is found. Up accepts hits that start before the caret, even if they reach beyond it: from 2
    // in "xab" the hit "ab" at 1 counts. A caret past the end, such as 99, acts like one at the
    // end.
    const FindCase cases[] = {
        {"whole document from the top finds index 0", "word", "word", 0, FindFromTop, false, false, 0},
        {"down skips the character after the caret", "word", "word", 0, FindDown, false, false, -1},
        {"down from inside a hit finds the next", "word word", "word", 0, FindDown, false, false, 5},
        {"whole word rejects the letter inside a word", "ba a", "a", 0, FindFromTop, false, true, 3},
        {"whole word upward from the end ends at -1", "ba", "a", 2, FindUp, false, true, -1},
        {"case folded", "xx ABC", "abc", 0, FindFromTop, false, false, 3},
        {"case kept", "xx ABC", "abc", 0, FindFromTop, true, false, -1},
        {"a blank added after the text is not part of it", "word", "word ", 0, FindFromTop, false, false, -1},
        {"the text's ends are delimiters without a blank", "a", "a", 0, FindFromTop, false, true, 0},
        {"up may end on the character after the caret", "xab", "ab", 2, FindUp, false, false, 1},
        {"up passes a selected one-letter hit", "a a a", "a", 4, FindUp, false, false, 2},
        {"up from the start finds nothing", "a a", "a", 0, FindUp, false, false, -1},
        {"up from the end includes the last character", "a a", "a", 3, FindUp, false, false, 2},
        {"line breaks are delimiters", "x\r\nab\r\n", "ab", 0, FindFromTop, false, true, 3},
        {"a longer lower case keeps indexes", dotted, "i", 0, FindFromTop, false, true, 16},
        {"sharp s stays one character", dotted, "e", 0, FindFromTop, false, false, 5},
        {"empty search text finds nothing", "abc", "", 0, FindFromTop, false, false, -1},
        {"caret past the end", "abc", "c", 99, FindUp, false, false, 2},
        {"letters beyond Latin-1 fold", QStringLiteral("\u0391\u0392\u0393"), QStringLiteral("\u03B2"), 0, FindFromTop, false, false, 1},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findOccurrence(c.text, c.what, c.selStart, c.direction,
                                 options(c.caseSense, c.wholeWord)),
                  c.expected);
    }
}

TEST(FindText, FoldingNeverChangesTheLength)
{
    // U+0130 lower-cases to two characters as a whole string; one at a time it stays one.
    const QString text = QStringLiteral("\u0130 \U0001F600 \U00010400 ABC");
    const QString folded = foldForFind(text, false);
    // Hits are positions in the caller's text, so folding must keep each index in place; one extra
    // character would shift every hit after it.
    EXPECT_EQ(folded.size(), text.size());
    // The emoji fills indexes 2 and 3 and the Deseret letter 5 and 6. Each is a surrogate pair,
    // and the second has a lower case that can be found only when both halves are folded together.
    EXPECT_EQ(folded.mid(2, 2), text.mid(2, 2)); // an emoji has no case
    EXPECT_EQ(folded.mid(5, 2), QString(QStringLiteral("\U00010428"))); // Deseret, folded as a pair
    EXPECT_TRUE(folded.endsWith(QLatin1String("abc")));
    EXPECT_EQ(foldForFind(text, true), text);
}

TEST(FindText, RepeatedUpwardSearchesVisitEveryHitOnce)
{
    const QString text = QStringLiteral("a.a.a");
    const FindOptions o = options(false, false);
    std::vector<qsizetype> seen;
    // Each hit becomes the next caret: 5 gives 4, then 2, then 0, and from 0 the search returns -1
    // and the loop ends. This relies on Up looking strictly before the caret; if it accepted a hit
    // at the caret, the loop would never finish.
    for (qsizetype caret = text.size(), hit; (hit = findOccurrence(text, "a", caret, FindUp, o)) >= 0;
         caret = hit)
        seen.push_back(hit);
    EXPECT_EQ(seen, (std::vector<qsizetype>{4, 2, 0}));
}

TEST(FindText, ReplaceAllTable)
{
    // Whole-word checks look at the output built so far on the left of a hit. In ";a;a" with "x"
    // put in for ";a", the second hit follows "x", a letter, and is refused, which gives "x;a" and
    // a count of 1. With "x." it follows a delimiter and is replaced too, giving "x.x.".
    struct Case {
        const char *name;
        QString text, what, rep;
        bool caseSense, wholeWord;
        QString expected;
        int count;
    } const cases[] = {
        {"replacement is not searched again", "aaa", "a", "aa", false, false, "aaaaaa", 3},
        {"nothing found", "abc", "x", "y", false, false, "abc", 0},
        {"empty search text", "abc", "", "y", false, false, "abc", 0},
        {"case folded, replaced as typed", "Ab aB", "ab", "x", false, false, "x x", 2},
        {"case kept", "Ab ab", "ab", "x", true, false, "Ab x", 1},
        {"whole words only", "cat scat cat.", "cat", "dog", false, true, "dog scat dog.", 2},
        {"the text before a hit is the text as replaced", "a a", "a", "b", false, true, "b b", 2},
        {"a replacement ending in a delimiter frees the next hit", ";a;a", ";a", "x.", false, true, "x.x.", 2},
        {"a replacement ending in a letter binds the next hit", ";a;a", ";a", "x", false, true, "x;a", 1},
        {"deleting keeps the start of the text a delimiter", ";a;a", ";a", "", false, true, "", 2},
        {"deleting whole words", "a a b", "a", "", false, true, "  b", 2},
        {"hit at the very end", "xy", "y", "z", false, false, "xz", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReplaceAllResult r =
            replaceAllOccurrences(c.text, c.what, c.rep, options(c.caseSense, c.wholeWord));
        // The result holds one stretch and not the full text, so it has to be applied to the same
        // text that was searched.
        EXPECT_EQ(r.appliedTo(c.text), c.expected);
        EXPECT_EQ(r.count, c.count);
    }
}

TEST(FindText, ReplaceAllIsOneStretchFromTheFirstHitToTheLast)
{
    const QString text = QStringLiteral("head a mid a tail");
    const ReplaceAllResult r = replaceAllOccurrences(text, "a", "bb", options(false, true));
    // The "a" inside "head" and the one inside "tail" are refused as parts of words, which leaves
    // the hits at 5 and 11.
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.start, 5);
    // The end is exclusive and counted in the original text: the last hit is at 11 and one
    // character long, hence 12. The longer replacement doesn't change it.
    EXPECT_EQ(r.end, 12);
    EXPECT_EQ(r.replacement, QStringLiteral("bb mid bb"));
}
