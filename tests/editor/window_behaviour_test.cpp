// What a document window does on its own that no other test would miss if it went: the events
// of a brand-new window, the template's initial text and association question, the template
// chosen from its status panel, deactivation closing the pop-ups, the synonyms saved with the
// script, the tip's closing bracket and the completion written as the program's change.

#include "editing_window.h"
#include "editor/synonym_file.h"
#include "platform/msg_box.h"
#include "platform/status_bar.h"
#include "support/mainwin_test_access.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qv;
using qvtest::EditingWindowTest;

namespace {

// Returns void because ASSERT_TRUE needs that; a failure ends this function but not its caller.
// The file is closed when f goes out of scope, so the bytes can be read back straight after the
// call.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The 20 after "T:" equals the length of the two lines below it with their line breaks, 12 + 8.
// Those lines are the initial text the tests expect, and "Starter" is the expected TName.
const QByteArray kInitialTemplate = "T: 20\r\nfirst line\r\nsecond\r\nN: Starter\r\nX: sta\r\nD:  ;.()\r\n"
                                    "S: False\r\nC: #0000FF\r\n;Red\r\n\r\n";

// Gives each test fresh settings, a temporary folder of its own holding one template file, and a
// fake frame pointing at that folder. The windows are locals of the tests, so they are destroyed
// before the frame they refer to.
class WindowBehaviour : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings();
        ASSERT_TRUE(dir.isValid());
        def = dir.filePath(QStringLiteral("starter.def"));
        writeFile(def, kInitialTemplate);
        frame.folder = dir.path();
    }
    // Puts a file into the test's folder and returns its full path, which is returned even if
    // writing failed.
    QString script(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    QTemporaryDir dir;
    QString def;
    qvtest::FakeFrame frame;
};

} // namespace

// Nothing but the constructor has run: no show, no load, no event sent to the window.
TEST_F(WindowBehaviour, ANewWindowRaisesChangeAndKeyEventsAtOnce)
{
    Mainwin win(frame);
    ASSERT_TRUE(win.Saved);
    win.TextArea->setText(QStringLiteral("typed"));
    EXPECT_FALSE(win.Saved) << "the Change handler marks the document edited";

    win.TextArea->setSelStart(0);
    // keyClick sends a press and a release, so one call exercises the key-down, key-press and
    // key-up handlers together.
    QTest::keyClick(win.TextArea->widget(), Qt::Key_X);
    EXPECT_TRUE(qv::testAccess(win).CharTyped()) << "KeyPress reached the window";
    QTest::keyClick(win.TextArea->widget(), Qt::Key_Right);
    EXPECT_FALSE(qv::testAccess(win).CharTyped()) << "KeyDown reached the window";
    EXPECT_EQ(qv::testAccess(win).CaretLine(), 1) << "KeyUp showed the caret";
}

TEST_F(WindowBehaviour, ANewEmptyDocumentGetsTheTemplatesInitialText)
{
    struct Case {
        const char *name;
        QString before;
        bool noInitialText;
        QString after;
    } cases[] = {
        {"empty document", QString(), false, QStringLiteral("first line\r\nsecond\r\n")},
        {"document with text", QStringLiteral("mine"), false, QStringLiteral("mine")},
        {"initial text not wanted", QString(), true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsgBox box;
        Mainwin win(frame);
        win.ensureLoaded();
        if (!c.before.isEmpty()) {
            QTest::keyClicks(win.TextArea->widget(), c.before);
            // Typing has marked the document edited. Setting Saved back makes the check below show
            // what SetTemplate alone does to it.
            win.Saved = true;
        }
        ASSERT_TRUE(win.SetTemplate(def, c.noInitialText));
        EXPECT_EQ(win.TextArea->Text(), c.after);
        EXPECT_TRUE(win.Saved) << "the template's text is no edit of the user's";
        EXPECT_EQ(win.TName, QStringLiteral("Starter"));
        EXPECT_TRUE(box.calls().empty());
    }
}

TEST_F(WindowBehaviour, SetTemplateOffersToRememberItForTheFilesExtension)
{
    struct Case {
        const char *name;
        int answer;
        bool remembered;
    } cases[] = {{"Yes", MsgBoxResult::Yes, true}, {"No", MsgBoxResult::No, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the frame. An association left from the Yes case would keep the
        // question from being asked in the No case.
        frame.associations.clear();
        Mainwin win(frame);
        {
            // Answers No to whatever opening the file may ask. Its scope ends before the next box
            // is made, so the call count below covers SetTemplate alone.
            ScriptedMsgBox none([](const MsgBoxCall &) { return MsgBoxResult::No; });
            win.OpenFile(script(QStringLiteral("notes.xyz"), "some notes\n"));
        }
        // Set by hand so that the two answers can be told apart: Yes must clear it, No must leave
        // it.
        win.TemplateChosen = true;
        ScriptedMsgBox box;
        box.queue(c.answer);
        ASSERT_TRUE(win.SetTemplate(def, true));
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, QStringLiteral("Would you like to use this template for all .xyz files?"));
        EXPECT_EQ(box.calls()[0].buttons, MsgBoxButtons::YesNo | MsgBoxIcon::Question);
        EXPECT_EQ(frame.GetTemplateOf(QStringLiteral("xyz")), c.remembered ? def : QString());
        EXPECT_EQ(win.TemplateChosen, !c.remembered) << "a remembered choice needs no record of its own";
    }

    // An extension that has its template already is not asked about.
    Template known;
    // The No case left no association behind, so this entry is the one that keeps SetTemplate
    // quiet.
    known.FileName = def;
    known.Extension = QStringLiteral("xyz");
    frame.associations.add(known);
    Mainwin win(frame);
    win.OpenFile(script(QStringLiteral("more.xyz"), "x\n"));
    ScriptedMsgBox box;
    ASSERT_TRUE(win.SetTemplate(def, true));
    EXPECT_TRUE(box.calls().empty());
}

TEST_F(WindowBehaviour, ATemplateChosenFromTheStatusPanelIsLoaded)
{
    Mainwin win(frame);
    // The click below lands on the frame's status bar, not on the window, so the frame has to know
    // which window is active.
    frame.active = &win;
    win.ensureLoaded();
    win.OpenFile(script(QStringLiteral("plain.txt"), "first line\n"));
    StatusBar &bar = frame.frameStatusBar();
    StatusPanel *p = bar.panel(QStringLiteral("Template"));
    ASSERT_NE(p, nullptr);

    // The fake frame hands this path back when the click asks for a file to open; openCalls then
    // shows that it was asked once.
    frame.openAnswers.push_back(def);
    // No declines the association for .txt files, so TemplateChosen stays set, as in the test
    // above.
    ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
    // Aims at the middle of the panel, in the coordinates of the bar's widget.
    QTest::mouseClick(bar.widget(), Qt::LeftButton, {}, QPoint(p->Left() + p->Width() / 2, bar.Height() / 2));
    ASSERT_EQ(frame.openCalls.size(), 1);
    EXPECT_EQ(qv::testAccess(win).templateModel().TemplateFile, def);
    EXPECT_EQ(win.TName, QStringLiteral("Starter"));
    EXPECT_TRUE(win.TemplateChosen) << "the choice is remembered for the file";
    EXPECT_EQ(bar.panelText(QStringLiteral("Template")), QStringLiteral("Using 'Starter' Template"));
    // The file's lone "\n" reads back as "\r\n". Had the template's initial text been put in,
    // "second" would follow.
    EXPECT_EQ(win.TextArea->Text(), QStringLiteral("first line\r\n")) << "the file keeps its text";
}

TEST_F(WindowBehaviour, SavingTheScriptSavesItsUnsavedSynonyms)
{
    Mainwin win(frame);
    win.ensureLoaded();
    const QString path = script(QStringLiteral("s.js"), "one\n");
    win.OpenFile(path);
    // Nothing exists at this path yet, so what is read back below can come only from SaveFile.
    win.CurSFileName = dir.filePath(QStringLiteral("s.syn"));
    Synonym s;
    s.Word = QStringLiteral("document");
    s.Synonym = QStringLiteral("doc");
    win.Synonyms.add(s, s.Word);
    win.SSaved = false;
    QTest::keyClicks(win.TextArea->widget(), QStringLiteral("x"));

    ASSERT_TRUE(win.SaveFile(path));
    EXPECT_TRUE(win.SSaved);
    Collection<Synonym> read;
    ASSERT_EQ(readSynonymFile(win.CurSFileName, read), SynonymFileResult::Loaded);
    ASSERT_EQ(read.count(), 1);
    // Collection items count from 1, so this is the first and sole entry.
    EXPECT_EQ(read.item(1).Synonym, QStringLiteral("doc"));
}

using PopupBehaviour = EditingWindowTest;

TEST_F(PopupBehaviour, DeactivatingTheWindowClosesTheListAndTheTip)
{
    struct Case {
        const char *name;
        QString typed;
        // A plain function pointer is enough because listUp and tipUp are static members of the
        // fixture.
        bool (*up)();
    } cases[] = {
        {"list", QStringLiteral("x document."), &EditingWindowTest::listUp},
        {"tip", QStringLiteral("x = alert("), &EditingWindowTest::tipUp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so the text of the one before is removed first.
        setText(QString());
        type(c.typed);
        ASSERT_TRUE(c.up());
        // Called directly, so the result does not depend on whether the test's window really holds
        // the focus.
        win->windowDeactivated();
        EXPECT_FALSE(c.up());
        EXPECT_FALSE(runtimeFlags().ContextListShown);
        EXPECT_FALSE(runtimeFlags().ToolTipShown);
    }
}

// The tip's text ends in a bracket that occurs nowhere else: typing it closes the tip before
// the tip's delimiters are all used.
TEST_F(PopupBehaviour, TheTipsClosingBracketClosesIt)
{
    type(QStringLiteral("alert(x"));
    ASSERT_TRUE(tipUp());
    type(QStringLiteral(")"));
    EXPECT_FALSE(tipUp());
    EXPECT_EQ(text(), QStringLiteral("alert(x)"));
}

// The completion is written as the program's change: the line being edited stays uncoloured
// until the caret leaves it, as it does for typed text. A double click writes it outside any
// key of the text area.
TEST_F(PopupBehaviour, ACompletionLeavesTheEditedLineToBeColouredLater)
{
    // Gives the window's template a word to colour, so that "document" turns from colour 0 to 1
    // once its line is processed.
    colWord w;
    w.StartWord = QStringLiteral("document");
    w.Colour = 1;
    w.IncludeWord = true;
    w.addTo(qv::testAccess(*win).templateModel().ColWords);
    // The half-typed "writel" must be replaced by the completion, not added to; the text checked
    // below holds "writeln" once.
    type(QStringLiteral("x document.writel"));
    ASSERT_TRUE(listUp());
    ListView *lv = rows();
    const QPoint at = lv->visualItemRect(lv->topLevelItem(1)).center();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(text(), QStringLiteral("x document.writeln"));
    // Position 2 is the d of "document", after the x and the space.
    EXPECT_EQ(win->TextArea->colourIndexAt(2), 0) << "coloured while the caret is still on the line";
    EXPECT_FALSE(win->Saved);
    // Return at the end of the line moves the caret down and leaves position 2 where it was, so
    // the same index can be checked again.
    key(Qt::Key_Return);
    EXPECT_EQ(win->TextArea->colourIndexAt(2), 1) << "coloured once the caret has left the line";
}
