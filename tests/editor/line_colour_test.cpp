// The line pass on plain text: spans, the rules where it differs from the whole pass,
// synonym learning and termination.

#include "editor/line_colour.h"
#include "template_words.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::actionWord;
using qvtest::colourWord;

namespace {

// A small template made of word lists, delimiters and flags, which a test fills before it runs the
// line pass. The synonyms belong to the fixture and not to a run, so what one run learns is still
// there in the next.
struct Fixture {
    Collection<colWord> colWords;
    Collection<Word> words;
    Collection<Synonym> synonyms;
    DelimiterSet delims{QStringLiteral("()#.,;=/' \r\n")};
    bool caseSensitive = false;
    bool reduced = false;

    LineColourResult run(const QString &text, const LineColourer::CycleHook &hook = {})
    {
        // The input takes pointers to the fixture's lists, so it is valid only while the fixture
        // lives. It is built anew on each run, so a flag changed between two runs takes effect.
        LineColourInput in;
        in.colWords = &colWords;
        in.words = &words;
        in.delimiters = &delims;
        in.caseSensitive = caseSensitive;
        in.reducedColours = reduced;
        return LineColourer(in).colour(text, synonyms, hook);
    }
    // The coloured characters as a string of palette digits ('.' uncoloured), to read tests.
    QString paint(const QString &text)
    {
        const LineColourResult r = run(text);
        QString out(text.size(), QLatin1Char('.'));
        // Spans are half-open: start 2 and end 5 with colour 1 paint "..111..". Where spans
        // overlap, the later one shows. Adding the colour to '0' gives a readable digit for
        // colours 0 to 9 only.
        for (const ColourSpan &s : r.spans)
            for (qsizetype i = s.start; i < s.end; ++i)
                out[i] = QChar('0' + s.colour);
        // Line breaks are put back last, so a span that runs across lines still gives a picture
        // with the same lines as the text.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i) == QLatin1Char('\n'))
                out[i] = QLatin1Char('\n');
        return out;
    }
};

} // namespace

TEST(LineColour, SpansByEndPoint)
{
    struct Case {
        const char *name;
        colWord word;
        const char *text;
        const char *expected;
    };
    // End point 0 gives a span as long as the start word, 1 runs to the line end and 2 to an end
    // word. The flag after the colour tells whether the words themselves are coloured. Without
    // them, "rem" at 0 colours the three characters that follow it, 3 to 5, and "(" with ")"
    // colours just "a b" between the brackets.
    const Case cases[] = {
        {"word itself", colourWord("dim", 0, 1, true), "x dim y\n", "..111..\n"},
        {"inside longer word", colourWord("dim", 0, 1, true), "dimx xdim\n", ".........\n"},
        {"case folded", colourWord("dim", 0, 1, true), "DIM Dim\n", "111.111\n"},
        {"end point 0 after the word", colourWord("rem", 0, 2, false), "rem abcdef\n", "...222....\n"},
        {"to end of line", colourWord("//", 1, 3, true), "a = 1 // note\nb\n", "......3333333\n.\n"},
        {"after word to line end", colourWord("'", 1, 3, false), "x 'abc\n", "...333\n"},
        {"end word", colourWord("/*", 2, 4, true, "*/"), "a /* b\nc */ d\n", "..4444\n4444..\n"},
        {"end word excluded", colourWord("(", 2, 5, false, ")"), "f(a b) c\n", "..555...\n"},
        {"delimiter in start word skips edge test", colourWord("#include", 0, 1, true),
         "x#include<a>\n", ".11111111...\n"},
    };
    for (const Case &c : cases) {
        // A new fixture for each row, or words added by earlier rows would colour the later texts.
        Fixture f;
        c.word.addTo(f.colWords);
        EXPECT_EQ(f.paint(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(LineColour, OnlyFirstOccurrenceOfStartWordIsTested)
{
    Fixture f;
    colourWord("if", 0, 1, true).addTo(f.colWords);
    colourWord("then", 0, 2, true).addTo(f.colWords);
    // "if" first occurs inside "elif": that occurrence fails, the colour position stays, so
    // the later "if" stays plain; once another span moves the position on, it is found.
    EXPECT_EQ(f.paint("elif x if y\n"), QString("...........\n"));
    // The "if" at 2 fails its edge test, but "then" covers 5 to 8 and moves the position to 9. The
    // next search for "if" starts there and finds the one at 10.
    EXPECT_EQ(f.paint("elif then if y\n"), QString(".....2222.11..\n"));
}

TEST(LineColour, EarlierListEntryWinsAtSamePosition)
{
    Fixture f;
    colourWord("end", 0, 1, true).addTo(f.colWords);
    colourWord("END", 0, 2, true).addTo(f.colWords); // same key folded: ignored by addTo
    colourWord("end if", 0, 3, true).addTo(f.colWords);
    // Both "end" and "end if" match at 0. List order decides and not length, so the shorter word
    // takes the place and "if" stays plain.
    EXPECT_EQ(f.paint("end if\n"), QString("111...\n"));
}

TEST(LineColour, EndWordIsCaseSensitiveInLinePass)
{
    Fixture f;
    colourWord("begin", 2, 1, true, "end").addTo(f.colWords);
    const LineColourResult r = f.run("begin x END\nmore\n");
    // With no end word found the span can't be closed, so the pass reports itself as incomplete
    // and adds no span.
    EXPECT_FALSE(r.complete) << "an end word in another case is not found";
    EXPECT_TRUE(r.spans.empty());

    f.reduced = true;
    // With reduced colours the missing end word isn't fatal: the span stops at the line end after
    // 11 characters, and the next line stays plain.
    EXPECT_EQ(f.paint("begin x END\nmore\n"), QString("11111111111\n....\n"));
}

TEST(LineColour, ReducedColoursSkipsEndWordLengthAfterLineEnd)
{
    // With the span closed at the line end the search still skips the end word's length.
    Fixture f;
    f.reduced = true;
    colourWord("(", 2, 1, false, ")))").addTo(f.colWords);
    colourWord("ab", 0, 2, true).addTo(f.colWords);
    // The span covers "x" and closes at index 2. Skipping the three characters of ")))" from there
    // leads to 5, beyond the first "ab" at 3, so just the second one at 6 is coloured.
    EXPECT_EQ(f.paint("(x\nab ab\n"), QString(".1\n...22\n"));
}

TEST(LineColour, LearnsSynonymFromActionWord)
{
    struct Case {
        const char *text;
        bool colourDim;
    };
    // Run with and without a coloured word, since learning must not depend on a colour span being
    // found in the text.
    for (const Case &c : {Case{"Dim rs As Recordset\n", false}, Case{"Dim rs As Recordset\n", true}}) {
        Fixture f;
        // Action 3 makes "As" a defining word: the word before it becomes the synonym, and the
        // word after it is what the synonym stands for, provided that word is in the list.
        actionWord("As", 3).addTo(f.words);
        actionWord("Recordset", 1).addTo(f.words);
        if (c.colourDim)
            colourWord("dim", 0, 1, true).addTo(f.colWords);
        const LineColourResult r = f.run(c.text);
        ASSERT_TRUE(r.complete);
        EXPECT_EQ(r.spans.size(), c.colourDim ? 1u : 0u);
        const Synonym *s = f.synonyms.find("rs");
        ASSERT_NE(s, nullptr) << "colourDim=" << c.colourDim;
        EXPECT_EQ(s->Word, "rs");
        // Stored in lower case, although both the text and the word list spell it "Recordset".
        EXPECT_EQ(s->Synonym, "recordset");
    }
}

TEST(LineColour, SecondDefinitionReplacesFirst)
{
    Fixture f;
    actionWord("As", 3).addTo(f.words);
    actionWord("Recordset", 1).addTo(f.words);
    actionWord("Field", 1).addTo(f.words);
    f.run("Dim rs As Recordset\nDim rs As Field\n");
    // Synonyms are keyed by name, so the second line overwrites the entry for "rs" instead of
    // adding another one.
    ASSERT_EQ(f.synonyms.count(), 1);
    EXPECT_EQ(f.synonyms.item("rs").Synonym, "field");
}

TEST(LineColour, NoSynonymForUnknownWordOrOtherActions)
{
    // Two separate reasons for learning nothing: here the action isn't 3, and in the second
    // fixture the word after "As" isn't in the list.
    Fixture f;
    actionWord("As", 1).addTo(f.words); // a tip action, not a synonym action
    actionWord("Recordset", 1).addTo(f.words);
    f.run("Dim rs As Recordset\n");
    EXPECT_EQ(f.synonyms.count(), 0);

    Fixture g;
    actionWord("As", 3).addTo(g.words);
    g.run("Dim rs As Unknown\n");
    EXPECT_EQ(g.synonyms.count(), 0);
}

TEST(LineColour, SynonymActionWordAtEdgesTerminatesAndLearnsNothing)
{
    // The defining word lacks a neighbour on one side or both, with and without a closing line
    // break. Looking for the missing word must neither run past the text nor repeat for ever, and
    // half a definition must not be stored.
    for (const char *text : {"Dim x As", "Dim x As\n", "As Recordset\n", "As\n"}) {
        Fixture f;
        actionWord("As", 3).addTo(f.words);
        actionWord("Recordset", 1).addTo(f.words);
        colourWord("x", 0, 1, true).addTo(f.colWords);
        const LineColourResult r = f.run(QString::fromLatin1(text));
        EXPECT_TRUE(r.complete) << text;
        EXPECT_EQ(f.synonyms.count(), 0) << text;
    }
}

TEST(LineColour, DegenerateWordsTerminate)
{
    Fixture f;
    colourWord("", 0, 1, true).addTo(f.colWords);
    colourWord("q", 2, 2, true, "").addTo(f.colWords);
    Word empty;
    empty.Name = "";
    f.words.add(empty, "");
    const LineColourResult r = f.run("q q q\n");
    // Getting here at all is the main check: a pass that stopped moving forward on such words
    // would hang in the run above.
    EXPECT_TRUE(r.complete);
}

TEST(LineColour, HookCancelKeepsSpansSoFar)
{
    Fixture f;
    colourWord("a", 0, 1, true).addTo(f.colWords);
    int calls = 0;
    // The hook answers true on its first call and false on the second. Two spans are kept, so a
    // span is stored before the hook is asked, and the span at which it cancels isn't lost.
    const LineColourResult r = f.run("a a a a\n", [&](qsizetype, qsizetype) { return ++calls < 2; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.spans.size(), 2u);
}

TEST(LineColour, CaseSensitiveTemplate)
{
    Fixture f;
    f.caseSensitive = true;
    colourWord("Dim", 0, 1, true).addTo(f.colWords);
    // The "dim" at 0 differs in case and isn't an occurrence at all, so it doesn't block the
    // search the way a failed edge test would.
    EXPECT_EQ(f.paint("dim Dim\n"), QString("....111\n"));
}

TEST(LineColour, FailedFirstOccurrenceBlocksOnlyWordOfFragment)
{
    // The first "dim" sits inside "xdim": with no other word to move the position on, the
    // whole fragment stays uncoloured; without the prefix every "dim" is coloured.
    Fixture f;
    colourWord("dim", 0, 1, true).addTo(f.colWords);
    QString text;
    for (int i = 0; i < 12; ++i)
        text += "dim aaaa dim bbbb dim cccc dim dddd\n";
    text += "\n";
    int calls = 0;
    const LineColourResult r = f.run(text, [&](qsizetype, qsizetype) { ++calls; return true; });
    // Twelve lines with four words each make 48 spans, and the equal number of hook calls shows
    // that the hook is asked once per span.
    EXPECT_EQ(r.spans.size(), 48u);
    EXPECT_EQ(calls, 48);
    // The "x" in front turns the first word into "xdim". That occurrence fails its edge test, no
    // other word moves the position on, and all 48 spans are gone.
    EXPECT_TRUE(f.run("x" + text).spans.empty());
}
