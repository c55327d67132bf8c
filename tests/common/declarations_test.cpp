/*
 * Checks the helpers that read line-based definition text. LineReader keeps one read position,
 * which GetNextLine, readLine and readChars move forward and unreadLine moves back, so the order
 * of calls in these tests matters. SplitFields then cuts a single line into a fixed number of
 * fields.
 */
#include "common/declarations.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(Declarations, Plural)
{
    EXPECT_EQ(Plural(1), QString());
    // One alone is singular; zero and negative numbers take the s.
    for (qint64 n : {0, 2, -1, 1000000})
        EXPECT_EQ(Plural(n), QStringLiteral("s")) << n;
}

TEST(Declarations, GetNextLineSkipsEmptyAndCommentLines)
{
    // The text mixes CR LF, LF and CR. A line of blanks is not empty and is returned as it stands.
    LineReader in(QStringLiteral("\r\n;comment\r\n  \r\nT: 3\nlast\rend"));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("  "));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("T: 3"));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("last"));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("end"));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.GetNextLine(), QString());
    EXPECT_EQ(LineReader(QStringLiteral(";only\r\n\r\n")).GetNextLine(), QString());
}

TEST(Declarations, ReadCharsCountsLineBreaksAsTwo)
{
    // "ab" CR LF "c" = 5 characters as the text control counts them, in every line-end style
    for (const QString &nl : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        LineReader in(QStringLiteral("T: 5") + nl + QStringLiteral("ab") + nl + QStringLiteral("c") + nl
                      + QStringLiteral("N: x") + nl);
        EXPECT_EQ(in.readLine(), QStringLiteral("T: 5"));
        // Two letters, a break counted as two and one letter make 5, though LF and CR are single
        // characters in the source. The rest of that line is just its break, so the next readLine
        // gives an empty string.
        EXPECT_EQ(in.readChars(5), QStringLiteral("ab") + nl + QStringLiteral("c"));
        EXPECT_EQ(in.readLine(), QString());
        EXPECT_EQ(in.GetNextLine(), QStringLiteral("N: x"));
    }
    LineReader in(QStringLiteral("abc"));
    EXPECT_EQ(in.readChars(1000000000), QStringLiteral("abc"));
    EXPECT_TRUE(in.atEnd());
    LineReader one(QStringLiteral("a\r\nb"));
    EXPECT_EQ(one.readChars(2), QStringLiteral("a"));   // a line break is never split
}

TEST(Declarations, UnreadLinePutsTheLineBack)
{
    LineReader in(QStringLiteral("one\r\n\r\ntwo\r\nthree"));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("one"));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("two"));
    in.unreadLine();
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("two"));
    EXPECT_EQ(in.GetNextLine(), QStringLiteral("three"));
}

TEST(Declarations, SplitFields)
{
    // start is the 1-based position of the first field: in "L: if" it is 4. count fixes the number
    // of fields: missing ones are empty and surplus ones are dropped. With quoted, blanks inside
    // quotes do not split, and the quotes stay.
    struct Case { int start, count; const char *text; bool quoted; QStringList fields; };
    const Case cases[] = {
        {4, 5, "L: if 2 endif 3 True", false, {"if", "2", "endif", "3", "True"}},
        {4, 5, "L: rem 1  3 False", false, {"rem", "1", "", "3", "False"}},
        {4, 2, "W: \"two words\" 3", true, {"\"two words\"", "3"}},
        {4, 2, "W: \"two words\" 3", false, {"\"two", "words\""}},
        {4, 4, "L: a b", false, {"a", "b", "", ""}},
        {1, 3, "2 \".\" 4", true, {"2", "\".\"", "4"}},
        {4, 2, "Y: \"unclosed rest", true, {"\"unclosed rest", ""}},
        {4, 2, "Y:", true, {"", ""}},
        {1, 0, "anything", false, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitFields(c.start, c.count, QString::fromUtf8(c.text), c.quoted), c.fields)
            << c.text;
    QStringList pre{QStringLiteral("stale")};
    // This overload replaces what the list held and fills it up to two fields.
    SplitFields(1, 2, QStringLiteral("x"), pre, false);
    EXPECT_EQ(pre, (QStringList{QStringLiteral("x"), QString()}));
}
