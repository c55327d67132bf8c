/*
 * Checks how a template is read into the model a document works with, how bad input is reported,
 * and how the catalogue gets a template's name and extension. Texts are mostly given with plain
 * line feeds, turned into CR LF and read, while a recording handler collects the messages and
 * answers them from a queue. The model is keyed without regard to case: the first colour word,
 * word or action for a key stays, but the last synonym wins. Damaged input has to give few
 * messages and leave the reader able to go on with the next tag.
 */
#include "editor/template_file.h"
#include "editor/template_model.h"
#include "platform/msg_box.h"

#include <QFile>
#include "reader_messages.h"
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

using namespace qv;

namespace {

struct Messages : qvtest::ReaderMessages {
    // Only the handler is replaced, so the other options a test has set go through unchanged.
    DocumentReadOptions options(DocumentReadOptions o = {})
    {
        o.report = handler();
        return o;
    }
};

using qvtest::crlf;

// Copied in the order of the collection, repeats included, so that a test can compare the whole
// list at once.
QStringList delimiters(const TemplateModel &m)
{
    QStringList out;
    for (const QString &d : m.Delimeters)
        out << d;
    return out;
}

// The initial text takes 26 characters once the line ends are CR LF: 9 + 2 for the N: line, 10 + 2
// for the colour line and 3 for "end". The line end after "end" is not part of it. Changing any of
// these lines means changing the count.
const char *kSample =
    ";comment\n"
    "\n"
    "T: 26\n"
    "N: inside\n"
    "C: #0000FF\n"
    "end\n"
    "\n"
    "H: sample.hdf\n"
    "R: run %s\n"
    "N: Sample\n"
    "X: smp\n"
    "D: .(\n"
    "S: tRuE\n"
    "V: 1.2\n"
    "A: Someone\n"
    "E: today\n"
    "M: notes here\n"
    "F: 2\n"
    "\n"
    "C: #0000FF\n"
    ";Red\n"
    "C: #00FF00\n"
    ";Green\n"
    "C: #FF0000\n"
    ";Blue\n"
    "\n"
    "L: If 0  1 True\n"
    "L: IF 0  2 True\n"
    "L: rem 1  3 False\n"
    "L: /* 2 */ 2 True\n"
    "W: \"two words\" 2\n"
    "2 \".\" 2\n"
    "\"list\"\n"
    "; comment inside a block\n"
    "\n"
    "first one 5\n"
    "second 6\n"
    "1 \"(\" 0\n"
    "\"tip(x)\"\n"
    "W: \"TWO WORDS\" 1\n"
    "1 \".\" 0\n"
    "\"ignored\"\n"
    "W: \"q\" 3\n"
    "1 \"\"\" 0\n"
    "\"say \"hi\"\"\n"
    "1 \" \" 0\n"
    "\"\"\n"
    "1 \"\"\" 0\n"
    "\"second for the same trigger\"\n"
    "Y: \"a b\" \"two words\"\n"
    "Y: \"A B\" \"q\"\n"
    "D: ;\n";

} // namespace

TEST(TemplateReader, DocumentReaderFillsTheModel)
{
    Messages messages;
    TemplateModel m;
    DocumentReadOptions o;
    int names = 0;
    // The callback counts names read; the N: line inside the initial text must not set it off.
    o.nameRead = [&] { ++names; };
    ASSERT_EQ(readDocumentTemplate(crlf(kSample), m, messages.options(o)), TemplateRead::Completed);
    // The text after << is evaluated only when the check fails, that is when there is a first
    // message to show.
    EXPECT_TRUE(messages.seen.empty()) << messages.seen[0].prompt.toStdString();

    EXPECT_EQ(m.InitialText, QStringLiteral("N: inside\r\nC: #0000FF\r\nend"));
    EXPECT_EQ(m.TName, QStringLiteral("Sample"));
    EXPECT_EQ(names, 1);
    EXPECT_EQ(m.HelpFile, QStringLiteral("sample.hdf"));
    EXPECT_EQ(m.ExecCommand, QStringLiteral("run %s"));
    EXPECT_EQ(m.DefaultExt, QStringLiteral("smp"));
    EXPECT_TRUE(m.CaseSensitive);
    EXPECT_EQ(m.TVer, QStringLiteral("1.2"));
    EXPECT_EQ(m.TAuthor, QStringLiteral("Someone"));
    EXPECT_EQ(m.TDate, QStringLiteral("today"));
    EXPECT_EQ(m.TComments, QStringLiteral("notes here"));
    // The model holds one more than the file says, so F: 2 becomes 3. The value 0 is left for a
    // font line that was refused or overridden, as later tests show.
    EXPECT_EQ(m.UseFont, 3);

    // Three, not four: the C: line within the initial text adds no colour. The digits are taken in
    // the order written, without swapping bytes.
    ASSERT_EQ(m.Colours.count(), 3);
    EXPECT_EQ(m.Colours.item(1), 0x0000FFu);   // red
    EXPECT_EQ(m.Colours.item(2), 0x00FF00u);   // green, positive
    EXPECT_EQ(m.Colours.item(3), 0xFF0000u);   // blue

    ASSERT_EQ(m.ColWords.count(), 3);          // IF after If is dropped
    EXPECT_EQ(m.ColWords.item(1).StartWord, QStringLiteral("If"));
    // Colour 1 comes from the "If" line. The dropped "IF" line would have given 2.
    EXPECT_EQ(m.ColWords.item(1).Colour, 1);
    // Found under another case than the file's, since keys ignore case.
    const colWord &rem = m.ColWords.item(QStringLiteral("REM"));
    EXPECT_EQ(rem.EndPoint, 1);
    EXPECT_EQ(rem.EndWord, QString());
    EXPECT_EQ(rem.Colour, 3);
    EXPECT_FALSE(rem.IncludeWord);
    // The dropped row leaves no gap: the fourth L: line is item 3.
    EXPECT_EQ(m.ColWords.item(3).EndWord, QStringLiteral("*/"));

    // "TWO WORDS" is the same key as "two words", so its block is read and discarded, and the
    // first block keeps its two actions.
    ASSERT_EQ(m.Words.count(), 2);
    const Word &w = m.Words.item(QStringLiteral("two words"));
    EXPECT_EQ(w.Name, QStringLiteral("two words"));
    ASSERT_EQ(w.Actions.count(), 2);
    const WrdAct &list = w.Actions.item(QStringLiteral("."));
    EXPECT_EQ(list.Action, 2);
    EXPECT_EQ(list.tipText, QStringLiteral("list "));           // blank appended
    EXPECT_EQ(list.fillWordList(), (QStringList{QStringLiteral("first one"), QStringLiteral("second")}));
    EXPECT_EQ(list.fillIconList(), (QList<int>{5, 6}));
    // The tip ends in ")", which is no delimiter here, so a blank is added. The two blanks and the
    // comment inside the block did not disturb the word count above.
    EXPECT_EQ(w.Actions.item(QStringLiteral("(")).tipText, QStringLiteral("tip(x) "));
    EXPECT_EQ(w.Actions.item(QStringLiteral("(")).numberOfWords(), 0);

    const Word &q = m.Words.item(QStringLiteral("q"));
    // Three quotes in a row stand for a single quote as trigger, and only the outer quotes of a
    // tip are removed, so "say "hi"" keeps those around hi. An empty tip also gets its blank.
    ASSERT_EQ(q.Actions.count(), 2);                            // the second '"' action is dropped
    EXPECT_EQ(q.Actions.item(1).Delimeter, QStringLiteral("\""));
    EXPECT_EQ(q.Actions.item(1).tipText, QStringLiteral("say \"hi\" "));
    EXPECT_EQ(q.Actions.item(2).Delimeter, QStringLiteral(" "));
    EXPECT_EQ(q.Actions.item(2).tipText, QStringLiteral(" "));

    // Unlike words and colour words, a repeated key replaces the earlier row, with the new
    // spelling "A B".
    ASSERT_EQ(m.Synonyms.count(), 1);                           // last definition wins
    EXPECT_EQ(m.Synonyms.item(1).Word, QStringLiteral("A B"));
    EXPECT_EQ(m.Synonyms.item(1).Synonym, QStringLiteral("q"));

    // Each D: line adds its characters and then blank, CR and LF. Two lines therefore give nine
    // entries with the last three repeated; a later D: does not replace an earlier one.
    EXPECT_EQ(delimiters(m), (QStringList{".", "(", " ", "\r", "\n", ";", " ", "\r", "\n"}));
}

// A tip gets a blank unless it already ends in a delimiter. When "f(x)" is read, ")" is not one
// yet; the D: line between the blocks makes it one, so "g(x)" stays as it is. Moving D: lines in a
// template can thus change its tips.
TEST(TemplateReader, TipBlankFollowsDelimitersReadSoFar)
{
    Messages messages;
    TemplateModel m;
    readDocumentTemplate(crlf("W: \"a\" 1\n1 \"(\" 0\n\"f(x)\"\nD: )\nW: \"b\" 1\n1 \"(\" 0\n\"g(x)\"\n"), m, messages.options());
    EXPECT_EQ(m.Words.item(QStringLiteral("a")).Actions.item(1).tipText, QStringLiteral("f(x) "));
    EXPECT_EQ(m.Words.item(QStringLiteral("b")).Actions.item(1).tipText, QStringLiteral("g(x)"));
}

// A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The last field may be 1 or 0
// in place of True or False.
TEST(TemplateReader, NumbersRoundHalvesToEvenAndOptionsApply)
{
    Messages messages;
    TemplateModel m;
    readDocumentTemplate(crlf("C: #000001\nL: a 0  2.5 1\nL: b 0  3.5 0\nF: 0\nT: 2\nxy\n"), m,
                         messages.options(DocumentReadOptions{true, true, {}, {}}));
    // The initial text is unwanted but is still passed over. Were "xy" read as a line, it would be
    // reported as unknown.
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_EQ(m.ColWords.item(QStringLiteral("a")).Colour, 2);
    EXPECT_TRUE(m.ColWords.item(QStringLiteral("a")).IncludeWord);
    EXPECT_EQ(m.ColWords.item(QStringLiteral("b")).Colour, 4);
    EXPECT_FALSE(m.ColWords.item(QStringLiteral("b")).IncludeWord);
    EXPECT_EQ(m.UseFont, 0);                  // fonts overridden
    EXPECT_EQ(m.InitialText, QString());      // no initial text asked for
}

TEST(TemplateReader, LineEndsOtherThanCrLfReadTheSame)
{
    for (const char *nl : {"\n", "\r"}) {
        Messages messages;
        // A line end counts as two characters in T: however it is stored, so 8 covers "ab" and
        // "cd" with one end each, though only six characters are there. The text itself keeps the
        // line ends of the file.
        QString text = QStringLiteral("T: 8\nab\ncd\n\nN: x\n");
        text.replace(QLatin1String("\n"), QString::fromLatin1(nl));
        TemplateModel m;
        readDocumentTemplate(text, m, messages.options());
        EXPECT_TRUE(messages.seen.empty());
        EXPECT_EQ(m.InitialText, QStringLiteral("ab%1cd%1").arg(QString::fromLatin1(nl)));
        EXPECT_EQ(m.TName, QStringLiteral("x"));
    }
}

TEST(TemplateReader, MessagesAndCancel)
{
    {
        Messages messages;   // OK to everything: reading goes on
        TemplateModel m;
        EXPECT_EQ(readDocumentTemplate(crlf("Q: what\nF: 5\nN: after\n"), m, messages.options()), TemplateRead::Completed);
        ASSERT_EQ(messages.seen.size(), 2u);
        EXPECT_EQ(messages.seen[0].prompt, QStringLiteral("Unrezognized Line:\r\n\r\nQ: what"));
        EXPECT_TRUE(messages.seen[0].canCancel);
        EXPECT_EQ(messages.seen[1].prompt, QStringLiteral("Invalid Line:\r\n\r\nF: 5"));
        EXPECT_TRUE(messages.seen[1].canCancel);
        // The refused F: line leaves the font unset.
        EXPECT_EQ(m.UseFont, 0);
        EXPECT_EQ(m.TName, QStringLiteral("after"));
    }
    {
        Messages messages;
        messages.answers.push_back(false);
        TemplateModel m;
        // Cancel on a bad value of a known tag does stop the reading: the N: line before it has
        // taken effect, the one after it has not.
        EXPECT_EQ(readDocumentTemplate(crlf("N: before\nF: x\nN: after\n"), m, messages.options()), TemplateRead::Cancelled);
        EXPECT_EQ(messages.seen.size(), 1u);
        EXPECT_EQ(m.TName, QStringLiteral("before"));
    }
    {
        // Cancel on an unknown tag ends the messages of this file, not the reading: the
        // template and the window that asked for it stay.
        Messages messages;
        messages.answers.push_back(false);
        TemplateModel m;
        // After the Cancel on "zzz" the bad F: and the second unknown tag pass in silence, and the
        // last line still sets the name.
        EXPECT_EQ(readDocumentTemplate(crlf("zzz\nF: x\nQ: again\nN: after\n"), m, messages.options()),
                  TemplateRead::Completed);
        EXPECT_EQ(messages.seen.size(), 1u);
        EXPECT_EQ(m.TName, QStringLiteral("after"));
    }
}

// Every message ends with the file and the number of the line it is about.
TEST(TemplateReader, MessagesNameTheFileAndTheLine)
{
    Messages messages;
    DocumentReadOptions o = messages.options();
    o.fileName = QStringLiteral("/home/u/My.def");
    TemplateModel m;
    readDocumentTemplate(crlf(";comment\n\nN: x\nQ: what\nT: 2\nab\nF: 9\n"), m, o);
    ASSERT_EQ(messages.seen.size(), 2u);
    EXPECT_EQ(messages.seen[0].prompt,
              QStringLiteral("Unrezognized Line:\r\n\r\nQ: what\r\n\r\nFile /home/u/My.def, line 4"));
    EXPECT_EQ(messages.seen[1].prompt, QStringLiteral("Invalid Line:\r\n\r\nF: 9\r\n\r\nFile /home/u/My.def, line 7"));
}

// A word list longer than a 16-bit count reads whole; a block that cannot be read gives one
// message, not one for each of its lines.
TEST(TemplateReader, LongWordListsAndOneMessagePerBadBlock)
{
    // 40000 is above 32767, the limit of a signed 16-bit number, so a count kept in one would
    // overflow.
    QString text = QStringLiteral("W: \"big\" 1\n2 \".\" 40000\n\"\"\n");
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("w%1 1\n").arg(i);
    text += QStringLiteral("N: after\n");
    {
        Messages messages;
        TemplateModel m;
        EXPECT_EQ(readDocumentTemplate(crlf(text), m, messages.options()), TemplateRead::Completed);
        EXPECT_TRUE(messages.seen.empty());
        // An ASSERT, because the next line dereferences the result of find.
        ASSERT_NE(m.Words.find(QStringLiteral("big")), nullptr);
        const WrdAct &a = m.Words.find(QStringLiteral("big"))->Actions.item(1);
        EXPECT_EQ(a.numberOfWords(), 40000);
        // Words are numbered from 1, so number 40000 is the last one added, w39999.
        EXPECT_EQ(a.wordList(40000), QStringLiteral("w39999"));
        EXPECT_EQ(m.TName, QStringLiteral("after"));
    }
    // In these blocks the reader cannot tell how many lines belong to the block. It has to pass
    // over them up to the next tag, so that "a 1" and its neighbours are not each reported as
    // unknown and N: is still read.
    const struct Case {
        const char *name;
        QString text;
    } cases[] = {
        {"a count no number can hold", QStringLiteral("W: \"w\" 1\n2 \".\" 99999999999\n\"\"\na 1\nb 1\nc 1\nN: after\n")},
        {"a bad block count", QStringLiteral("W: \"w\" lots\n2 \".\" 2\n\"\"\na 1\nb 1\nN: after\n")},
        {"a bad action line", QStringLiteral("W: \"w\" 1\nbad action\n\"tip\"\na 1\nb 1\nN: after\n")},
    };
    for (const Case &c : cases) {
        Messages messages;
        TemplateModel m;
        EXPECT_EQ(readDocumentTemplate(crlf(c.text), m, messages.options()), TemplateRead::Completed) << c.name;
        EXPECT_EQ(messages.seen.size(), 1u) << c.name;
        EXPECT_EQ(m.TName, QStringLiteral("after")) << c.name;
    }
}

// A missing handler acts like OK to each message. The scripted box would record a message shown
// directly by the reader.
TEST(TemplateReader, WithoutAHandlerReadingGoesOnAndShowsNothing)
{
    ScriptedMsgBox box;
    TemplateModel m;
    EXPECT_EQ(readDocumentTemplate(crlf("Q: what\nF: 5\nN: after\n"), m), TemplateRead::Completed);
    EXPECT_EQ(m.TName, QStringLiteral("after"));
    EXPECT_TRUE(box.calls().empty());
}

TEST(TemplateReader, BadLinesAreReportedAndSkipped)
{
    // Each text has one fault, and the count of 1 also shows that the lines left over from a
    // broken block bring no further messages. A line of blanks is not an empty line and is
    // reported. Rounding does not extend to F:, so 2.9 is refused, and a colour index of 40000 is
    // out of range although a word count of that size is accepted.
    struct Case { const char *text; int messages; };
    const Case cases[] = {
        {"C: #GG0000\n", 1},
        {"C: #1234567\n", 1},
        {"C:\n", 1},
        {"S: maybe\n", 1},
        {"L: a x  1 True\n", 1},
        {"L: a 7  1 True\n", 1},
        {"L: a 0  40000 True\n", 1},
        {"L: a 0  1 perhaps\n", 1},
        {"L:  0  1 True\n", 1},
        {"W: \"w\" many\n", 1},
        {"W: \"w\" -1\n", 1},
        {"W: \"w\" 2\n1 \".\" 0\n\"t\"\n", 1},           // block cut by the end of the file
        {"W: \"w\" 1\n1 \".\" 3\n\"t\"\nonly 1\n", 1},
        {"W: \"w\" 1\n1 \".\" 1\n\"t\"\nnoicon\n", 1},
        {"W: \"w\" 1\nbad action\n", 1},                 // the rest of the block is passed over
        {"T: -3\n", 1},
        {"T: 40\nshort\n", 1},
        {"T: 99999999999\n", 1},
        {"  \n", 1},
        {"F: 2.9\n", 1},
    };
    for (const Case &c : cases) {
        Messages messages;
        TemplateModel m;
        EXPECT_EQ(readDocumentTemplate(crlf(c.text), m, messages.options()), TemplateRead::Completed) << c.text;
        EXPECT_EQ(int(messages.seen.size()), c.messages) << c.text;
    }
}

TEST(TemplateReader, TruncatedAndHostileInput)
{
    {
        // The count runs past the end: what is there becomes the initial text, one message.
        Messages messages;
        TemplateModel m;
        readDocumentTemplate(crlf("N: x\nT: 1000000\nabc\n"), m, messages.options());
        // The line end belongs to what is kept, as the count runs past it.
        EXPECT_EQ(m.InitialText, QStringLiteral("abc\r\n"));
        ASSERT_EQ(messages.seen.size(), 1u);
        EXPECT_EQ(messages.seen[0].prompt, QStringLiteral("Invalid Line:\r\n\r\nT: 1000000"));
    }
    {
        Messages messages;
        TemplateModel m;
        const QString full = crlf(kSample);
        // Steps of seven characters end the text inside tags, counts, quoted words and blocks. The
        // same model is passed to each read, so a read also starts with what earlier ones left in
        // it.
        for (qsizetype cut = 0; cut < full.size(); cut += 7)
            readDocumentTemplate(full.left(cut), m, messages.options());   // must neither crash nor hang
        SUCCEED();
    }
    {
        // A binary file: one message, nothing read.
        Messages messages;
        TemplateModel m;
        QString binary;
        // 37 is odd, so each run of 256 characters holds every value from 0 to 255 once, and the
        // first character is already NUL.
        for (int i = 0; i < 4096; ++i)
            binary += QChar((i * 37) % 256);
        EXPECT_EQ(readDocumentTemplate(binary, m, messages.options()), TemplateRead::Completed);
        ASSERT_EQ(messages.seen.size(), 1u);
        EXPECT_TRUE(messages.seen[0].prompt.startsWith(QStringLiteral("Unrezognized Line:")));
        EXPECT_FALSE(messages.seen[0].canCancel); // nothing was read: there is nothing to stop
        // The prompt has to stay short enough for a message box whatever the size of the input.
        EXPECT_LE(messages.seen[0].prompt.size(), 230);
        // Counts are not negative, so a sum of 0 means that each collection is empty.
        EXPECT_EQ(m.Words.count() + m.ColWords.count() + m.Colours.count(), 0);
    }
}

TEST(TemplateReader, ColourText)
{
    EXPECT_EQ(colourToHex(0x0000FFu), QStringLiteral("#0000FF"));
    EXPECT_EQ(colourToHex(0xABCDEFu), QStringLiteral("#ABCDEF"));
    // Small values are padded with zeros to six digits.
    EXPECT_EQ(colourToHex(0x5u), QStringLiteral("#000005"));
    quint32 c = 0;
    EXPECT_TRUE(hexToColour(QStringLiteral("#00ff00"), &c));
    EXPECT_EQ(c, 0x00FF00u);
    // The leading # may be missing and the case of the digits does not matter, but at least one
    // digit is needed and a sign is refused.
    EXPECT_TRUE(hexToColour(QStringLiteral("FFFFFF"), &c));
    EXPECT_EQ(c, 0xFFFFFFu);
    EXPECT_FALSE(hexToColour(QStringLiteral("#"), &c));
    EXPECT_FALSE(hexToColour(QStringLiteral("#-12"), &c));
}

TEST(TemplateCatalogue, ReadsNameAndExtensionOnly)
{
    // One blank after the colon belongs to the tag and the rest is value, so "X:  sp " gives " sp
    // " with both blanks. The commented N: line is not taken for a name.
    Template t = readTemplateInfo(crlf("T: 9\nN: early\n\nN: Real\n;N: comment\nX: js\nX:  sp \nW: x\n"));
    EXPECT_EQ(t.Name, QStringLiteral("Real"));
    EXPECT_EQ(t.Extension, QStringLiteral(" sp "));   // last wins, no trimming
    // The last line counts even without a line end.
    t = readTemplateInfo(QStringLiteral("N: A\nX: a"));
    EXPECT_EQ(t.Name, QStringLiteral("A"));
    EXPECT_EQ(t.Extension, QStringLiteral("a"));
    EXPECT_EQ(readTemplateInfo(QString()).Name, QString());

    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("x.def"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A lone byte E9 is no valid UTF-8, so the name comes out right only if the file is decoded as
    // Windows-1252.
    f.write("N: Caf\xE9\r\nX: c\r\n");   // Windows-1252
    // Closing flushes the buffer; without it the reader could find the file still empty.
    f.close();
    Template info;
    ASSERT_TRUE(readTemplateInfoFile(path, &info));
    EXPECT_EQ(info.Name, QStringLiteral("Caf\u00e9"));
    // The path is filled in from the argument, as the text of the file does not hold it.
    EXPECT_EQ(info.FileName, path);
    EXPECT_FALSE(readTemplateInfoFile(tmp.filePath(QStringLiteral("none.def")), &info));
}
