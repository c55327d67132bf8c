/*
 * Checks how the editor reads template definitions and that writing them back loses nothing.
 * Shipped templates go from file to definition to text and back, and are compared both as text and
 * field by field through one dump. A table of short inputs then fixes the reading rules, each with
 * queued answers to the messages, the expected prompts and a check of the resulting definition.
 * Unlike the document reader, this one keeps repeated rows and leaves tips as written, because the
 * rows have to be saved again.
 */
#include "common/code_page.h"
#include "editor/template_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "reader_messages.h"
#include "support/test_paths.h"

using namespace qv;

namespace {

using qvtest::crlf;

// Every field of a definition as one text, so two definitions compare field by field and a
// difference shows where it is.
QString dump(const TemplateDefinition &d)
{
    // Each line starts with its own letter and the texts of the rows stand in brackets, so an
    // empty field or a blank at an end shows in a failure.
    QStringList out;
    out << QStringLiteral("T=") + d.InitialText << QStringLiteral("H=") + d.HelpFile << QStringLiteral("R=") + d.ExecCommand << QStringLiteral("N=") + d.TName
        << QStringLiteral("X=") + d.DefaultExt << QStringLiteral("D=") + d.Delimeters
        << QStringLiteral("S=%1 F=%2").arg(d.CaseSensitive).arg(d.FontType) << QStringLiteral("V=") + d.TVer
        << QStringLiteral("A=") + d.TAuthor << QStringLiteral("E=") + d.TDate << QStringLiteral("M=") + d.TComments;
    for (const PaletteEntry &p : d.Palette)
        out << QStringLiteral("C=%1 [%2]").arg(p.Colour, 6, 16, QLatin1Char('0')).arg(p.Name);
    for (const colWord &w : d.ColWords)
        out << QStringLiteral("L=[%1] %2 [%3] %4 %5")
                   .arg(w.StartWord).arg(w.EndPoint).arg(w.EndWord).arg(w.Colour).arg(w.IncludeWord);
    for (const ActionWordRow &w : d.ActionWords) {
        out << QStringLiteral("W=[%1] %2").arg(w.Name).arg(w.Actions.size());
        for (const WrdAct &a : w.Actions) {
            // The two texts go in through one arg call, so a percent sign and digit inside the
            // delimiter is not taken for the place of the tip.
            out << QStringLiteral("  %1 [%2] [%3] %4")
                       .arg(a.Action).arg(a.Delimeter, a.tipText).arg(a.numberOfWords());
            const QStringList words = a.fillWordList();
            const QList<int> icons = a.fillIconList();
            // The word list sets the length. QList::value gives 0 for an index past the end, so a
            // shorter icon list shows as a difference and does not stop the run.
            for (qsizetype i = 0; i < words.size(); ++i)
                out << QStringLiteral("    [%1] %2").arg(words[i]).arg(icons.value(i));
        }
    }
    for (const Synonym &s : d.Synonyms)
        out << QStringLiteral("Y=[%1] [%2]").arg(s.Word, s.Synonym);
    return out.join(u'\n');
}

struct Messages : qvtest::ReaderMessages {
    // The handler belongs to this object, so it has to outlive the read that uses the options.
    EditorReadOptions options()
    {
        EditorReadOptions o;
        o.report = handler();
        return o;
    }
};

using qvtest::shippedTemplates;

// The result starts with the marker itself. Without a marker it is empty, which differs from a
// tail that was found.
QString tailFrom(const QString &text, const QString &marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at);
}

// A fixed time makes two calls of templateDefinitionText comparable; with the current time the
// texts could differ between calls.
const QDateTime kClock(QDate(2024, 5, 1), QTime(10, 0));

} // namespace

// A shipped template read by the editor and written again reads back the same, and its
// palette, colour words, action words and synonyms are written as they stood in the file.
TEST(EditorReader, EveryShippedTemplateSurvivesASaveUnchanged)
{
    const QDir dir(shippedTemplates());
    const QStringList defs = dir.entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name);
    // Guards against a wrong directory: with no files the loop would run zero times and the test
    // would pass.
    ASSERT_GE(defs.size(), 3) << dir.path().toStdString();
    QTemporaryDir tmp;
    for (const QString &name : defs) {
        SCOPED_TRACE(name.toStdString());
        QString original;
        ASSERT_TRUE(readTextFile(dir.filePath(name), &original));
        Messages messages;
        TemplateDefinition first;
        ASSERT_EQ(readEditorTemplate(original, first, messages.options()), TemplateRead::Completed);
        // A shipped template has to read without a single message, and the next checks make sure
        // that the comparisons below are not made on empty lists.
        EXPECT_TRUE(messages.seen.empty());
        EXPECT_FALSE(first.TName.isEmpty());
        EXPECT_FALSE(first.Palette.isEmpty());
        EXPECT_FALSE(first.ColWords.isEmpty());
        EXPECT_FALSE(first.ActionWords.isEmpty());

        const QString written = templateDefinitionText(first, kClock);
        // Compared from the first colour line on. The header before it is left to the field
        // comparison below, since its text need not match the file.
        EXPECT_EQ(tailFrom(written, QStringLiteral("\r\nC: ")), tailFrom(original, QStringLiteral("\r\nC: ")));

        const QString path = tmp.filePath(name);
        // The file is written without the fixed clock, so its text is not compared with written
        // directly. It is read into a second definition, and that one is turned into text with the
        // same clock as the first.
        ASSERT_TRUE(writeTemplateDefinition(path, first));
        QString reread;
        ASSERT_TRUE(readTextFile(path, &reread));
        TemplateDefinition second;
        ASSERT_EQ(readEditorTemplate(reread, second, messages.options()), TemplateRead::Completed);
        EXPECT_TRUE(messages.seen.empty());
        EXPECT_EQ(dump(second).toStdString(), dump(first).toStdString());
        EXPECT_EQ(templateDefinitionText(second, kClock), written);
    }
}

TEST(EditorReader, RulesOfTheEditor)
{
    struct Case {
        const char *name;
        const char *text;
        // Answers are used in the order of the messages, false meaning Cancel. The cases with an
        // empty queue show that a message without a queued answer counts as OK.
        std::deque<bool> answers;
        TemplateRead result;
        std::vector<const char *> messages;   // the heading and line of each
        std::function<void(const TemplateDefinition &)> check;
    };
    const std::vector<Case> cases = {
        {"colour named by the comment after it, or by its own text when a tag follows",
         "C: #00FF00\n;Green\nC: #0000FF\nN: Named\nC: #FF0000\n",
         {}, TemplateRead::Completed, {},
         [](const TemplateDefinition &d) {
             // Looking for a name after a C: line must not use up a line that is no comment: N:
             // follows #0000FF here, so the colour takes its own text as name and the N: line
             // still sets TName.
             ASSERT_EQ(d.Palette.size(), 3);
             EXPECT_EQ(d.Palette[0].Colour, 0x00FF00u);
             EXPECT_EQ(d.Palette[0].Name, QStringLiteral("Green"));
             EXPECT_EQ(d.Palette[1].Colour, 0x0000FFu);
             EXPECT_EQ(d.Palette[1].Name, QStringLiteral("#0000FF"));
             EXPECT_EQ(d.TName, QStringLiteral("Named"));
             EXPECT_EQ(d.Palette[2].Name, QStringLiteral("#FF0000"));   // at the end of the file
         }},
        {"a bad colour stays in the palette as black so the indexes after it hold",
         "C: #12345678\n;Wrong\nC: #000080\n;Dark red\n",
         {}, TemplateRead::Completed, {"Invalid Line:\r\n\r\nC: #12345678"},
         [](const TemplateDefinition &d) {
             // Eight digits are too many, yet the entry stays with colour 0 and still takes the
             // comment after it as its name. Were it dropped, Dark red would move from the second
             // place to the first, and colour words pointing at the second place would change
             // colour.
             ASSERT_EQ(d.Palette.size(), 2);
             EXPECT_EQ(d.Palette[0].Colour, 0u);
             EXPECT_EQ(d.Palette[0].Name, QStringLiteral("Wrong"));
             EXPECT_EQ(d.Palette[1].Name, QStringLiteral("Dark red"));
         }},
        {"a later D: replaces, every L: W: Y: is a row, tips as written",
         "D: ,.\nD: ()\nL: If 0  1 True\nL: IF 0  1 True\nL: rem 1  3 False\n"
         "W: \"go\" 1\n1 \"(\" 0\n\"go(\"\nW: \"GO\" 1\n1 \"(\" 0\n\"x\"\n"
         "Y: \"a b\" \"go\"\nY: \"a b\" \"GO\"\n",
         {}, TemplateRead::Completed, {},
         [](const TemplateDefinition &d) {
             // The second D: leaves only the two brackets; the comma and the point of the first
             // are gone. If and IF both stay, though they differ only in case. In "rem 1  3 False"
             // the two blanks enclose an empty end word, so 3 is read as the colour.
             EXPECT_EQ(d.Delimeters, QStringLiteral("()"));
             ASSERT_EQ(d.ColWords.size(), 3);
             EXPECT_EQ(d.ColWords[1].StartWord, QStringLiteral("IF"));
             EXPECT_EQ(d.ColWords[2].EndWord, QString());
             EXPECT_EQ(d.ColWords[2].Colour, 3);
             ASSERT_EQ(d.ActionWords.size(), 2);
             EXPECT_EQ(d.ActionWords[0].Actions[0].tipText, QStringLiteral("go("));
             ASSERT_EQ(d.Synonyms.size(), 2);
             EXPECT_EQ(d.Synonyms[0].Word, QStringLiteral("a b"));
             EXPECT_EQ(d.Synonyms[1].Synonym, QStringLiteral("GO"));
         }},
        {"two actions for one trigger stay two; comments and blank lines inside a block",
         "W: \"doc\" 2\n2 \".\" 2\n; a comment\n\"members\"\n\nwrite 5\ntwo words 6\n1 \".\" 0\n\"tip\"\nN: after\n",
         {}, TemplateRead::Completed, {},
         [](const TemplateDefinition &d) {
             // The first action announces two words, and the comment and the blank line are not
             // counted among them. The icon is the number after the last blank, so "two words 6"
             // gives the word "two words" and icon 6. The second action has the same trigger "."
             // and is kept as a row of its own.
             ASSERT_EQ(d.ActionWords.size(), 1);
             ASSERT_EQ(d.ActionWords[0].Actions.size(), 2);
             const WrdAct &a = d.ActionWords[0].Actions[0];
             EXPECT_EQ(a.fillWordList(), (QStringList{QStringLiteral("write"), QStringLiteral("two words")}));
             EXPECT_EQ(a.fillIconList(), (QList<int>{5, 6}));
             EXPECT_EQ(d.ActionWords[0].Actions[1].Action, 1);
             EXPECT_EQ(d.ActionWords[0].Actions[1].Delimeter, QStringLiteral("."));
             EXPECT_EQ(d.TName, QStringLiteral("after"));
         }},
        {"F: takes exactly 0, 1 or 2; OK keeps the choice and goes on",
         "F: 0\nF: 3\nF: 1.0\nN: after\n",
         {}, TemplateRead::Completed, {"Invalid Line:\r\n\r\nF: 3", "Invalid Line:\r\n\r\nF: 1.0"},
         [](const TemplateDefinition &d) {
             // The definition starts with 1, so the 0 shows that the first F: was stored and that
             // the two refused lines left it alone. "1.0" is refused although it equals 1, as the
             // text has to match exactly.
             EXPECT_EQ(d.FontType, 0);
             EXPECT_EQ(d.TName, QStringLiteral("after"));
         }},
        {"Cancel on a bad F: stops the reading",
         "N: before\nF: 3\nN: after\n",
         {false}, TemplateRead::Cancelled, {"Invalid Line:\r\n\r\nF: 3"},
         [](const TemplateDefinition &d) { EXPECT_EQ(d.TName, QStringLiteral("before")); }},
        {"an unknown tag with OK goes on",
         "Q: what\nN: after\n",
         {}, TemplateRead::Completed, {"Unrezognized Line:\r\n\r\nQ: what"},
         [](const TemplateDefinition &d) { EXPECT_EQ(d.TName, QStringLiteral("after")); }},
        {"an unknown tag with Cancel stops the reading",
         "Q: what\nN: after\n",
         {false}, TemplateRead::Cancelled, {"Unrezognized Line:\r\n\r\nQ: what"},
         [](const TemplateDefinition &d) { EXPECT_EQ(d.TName, QString()); }},
        {"an initial text holding tag lines is only initial text",
         "T: 25\nN: not a name\nC: #123456\nN: real\n",
         {}, TemplateRead::Completed, {},
         [](const TemplateDefinition &d) {
             // The count is in characters with CR LF as two: 13 for "N: not a name", 2 for the
             // line end and 10 for the colour line make 25. Reading resumes behind them, so only
             // the last N: is a tag.
             EXPECT_EQ(d.InitialText, QStringLiteral("N: not a name\r\nC: #123456"));
             EXPECT_TRUE(d.Palette.isEmpty());
             EXPECT_EQ(d.TName, QStringLiteral("real"));
         }},
        {"a T: count past the end keeps what is there",
         "N: n\nT: 500\nshort\n",
         {}, TemplateRead::Completed, {"Invalid Line:\r\n\r\nT: 500"},
         [](const TemplateDefinition &d) { EXPECT_EQ(d.InitialText, QStringLiteral("short\r\n")); }},
        {"a W: block cut by the end of the file",
         "W: \"cut\" 2\n1 \"(\" 0\n\"tip\"\n",
         {}, TemplateRead::Completed, {"Invalid Line:\r\n\r\nW: \"cut\" 2"},
         [](const TemplateDefinition &d) { EXPECT_TRUE(d.ActionWords.isEmpty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages messages;
        messages.answers = c.answers;
        TemplateDefinition d;
        // Set to a value other than 0 so that a stored 0 can be told from an untouched field.
        d.FontType = 1;
        EXPECT_EQ(readEditorTemplate(crlf(c.text), d, messages.options()), c.result);
        std::vector<QString> prompts;
        for (const TemplateMessage &m : messages.seen) {
            prompts.push_back(m.prompt);
            EXPECT_TRUE(m.canCancel);
        }
        std::vector<QString> expected;
        for (const char *m : c.messages)
            expected.push_back(QString::fromUtf8(m));
        // Comparing whole lists also fixes the order of the messages and catches a surplus one.
        EXPECT_EQ(prompts, expected);
        c.check(d);
    }
}

// Not a text file: one message, and its Cancel stops the reading.
TEST(EditorReader, BinaryFileGivesOneMessage)
{
    QString text = QStringLiteral("N: x\n");
    // The NUL is what makes the text binary. The first line is a valid tag, so the check cannot
    // rest on the start of the text alone.
    text += QChar(0);
    text += QStringLiteral("\x01\x02 garbage\nmore\n");
    for (bool answer : {true, false}) {
        Messages messages;
        messages.answers.push_back(answer);
        TemplateDefinition d;
        // Cancel is reported to the caller as such, while OK lets the call complete. Neither
        // answer may bring a second message for the lines that follow.
        EXPECT_EQ(readEditorTemplate(text, d, messages.options()),
                  answer ? TemplateRead::Completed : TemplateRead::Cancelled);
        ASSERT_EQ(messages.seen.size(), 1u);
        EXPECT_TRUE(messages.seen[0].canCancel);
        EXPECT_TRUE(messages.seen[0].prompt.startsWith(QStringLiteral("Unrezognized Line:")));
    }
}
