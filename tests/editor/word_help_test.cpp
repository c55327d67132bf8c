// The word that help is looked up for, and the entries that match it.

#include "editor/word_help.h"

#include <gtest/gtest.h>

using namespace qv;

// The cases share one 22-character text in which "write" fills positions 9 to 13. A caret at 8
// touches "document" on its left and gives that word, one at 9 has "." on its left and gives
// "write", and one at 18 has a blank on both sides and gives nothing.
TEST(WordHelp, WordAroundTheCaret)
{
    auto delim = [](QChar c) { return QStringLiteral(" .()\r\n").contains(c); };
    const QString text = QStringLiteral("document.write(x)  end");
    const struct {
        const char *name;
        qsizetype selStart, selLength;
        QString word;
    } cases[] = {
        {"inside a word", 11, 0, "write"},
        {"right after a delimiter, before a word", 9, 0, "write"},
        {"right after a word", 8, 0, "document"},
        {"between two delimiters", 18, 0, ""},
        {"at the start of the text", 0, 0, "document"},
        {"at the end of the text", 22, 0, "end"},
        {"a selection of several words is taken as it stands", 9, 8, "write(x)"},
        {"a selection with blanks", 15, 7, "x)  end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextRange r = helpWordRange(text, c.selStart, c.selLength, delim);
        EXPECT_EQ(text.mid(r.start, r.length), c.word);
    }
    EXPECT_EQ(helpWordRange(QString(), 0, 0, delim).length, 0);
    // The "b" stands at position 3, after "\r\n", so the search backwards must stop at the line
    // break instead of running on to "a".
    EXPECT_EQ(helpWordRange(QStringLiteral("a\r\nb"), 3, 0, delim).start, 3); // after a line break
}

TEST(WordHelp, EntriesMatchWithoutRegardToCaseInFileOrder)
{
    // Two keys differ only in case, with another entry between them; the third field tells which
    // one came back at each 1-based position.
    Collection<HelpWord> words;
    words.add({"Alert", "viewer a", "first"});
    words.add({"write", "viewer w", "write"});
    words.add({"ALERT", "viewer b", "second"});
    const Collection<HelpWord> found = helpEntriesFor(words, "alert");
    ASSERT_EQ(found.count(), 2);
    EXPECT_EQ(found.item(1).Name, "first");
    EXPECT_EQ(found.item(2).Name, "second");
    EXPECT_TRUE(helpEntriesFor(words, "close").isEmpty());
}
