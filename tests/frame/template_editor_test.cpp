/*
 * Drives the template editor as a user would, through its frame, keyboard, tabs and close button,
 * and checks the caption, the saved state, the tools and the bytes on disk. startFrame() comes
 * first in the tests, since editors open as children of that frame. Answers for message boxes and
 * file dialogs are queued before the action that raises them, and the recorded calls are then
 * counted, so an extra prompt fails a test just as a missing one does. Save tests compare files
 * with text or bytes taken beforehand, or reopen them in a second editor.
 */
#include "template_editor_fixture.h"

#include "platform/form_controls.h"
#include "platform/rich_text_box.h"
#include "platform/tab_strip.h"
#include "platform/tools.h"
#include "templates/frm_template.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include "support/file_size_limit.h"
#include "support/test_paths.h"

using namespace qv;
using namespace qvtest;

// Pins what an untouched editor holds: the caption, the default definition, the General page in
// front, and no unsaved change. Filling the boxes with defaults must not count as an edit, hence
// the checks on isSaved() and on the disabled "save" tool.
TEST_F(TemplateEditor, NewEditorStartsWithTheDefaultsAndSaved)
{
    startFrame();
    // Made before the editor, so a beep while the defaults are put into the boxes is counted too.
    BeepCounter beeps;
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->caption(), QStringLiteral("Untitled (Template)"));
    EXPECT_TRUE(ed->isSaved());
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_FALSE(frame().tools().isEnabled("save"));
    const TemplateDefinition d = ed->definition();
    EXPECT_EQ(d.Delimeters, QStringLiteral(",./*+-=()[]{}#!%?;:"));
    EXPECT_EQ(d.TName, QStringLiteral("New Template"));
    EXPECT_EQ(d.HelpFile, QStringLiteral(".hdf"));
    EXPECT_EQ(d.ExecCommand, QStringLiteral("%s"));
    EXPECT_EQ(d.FontType, 1);
    EXPECT_EQ(ed->shownPage(), 1);
    EXPECT_EQ(ed->TabStripBox->tabCount(), 6);
    EXPECT_EQ(ed->TabStripBox->tabCaption(5), QStringLiteral("Synonyms"));
    EXPECT_TRUE(tabCaptions(frame()).contains(QStringLiteral("Untitled (Template)")));
}

// Every edit marks the editor changed once: the tab gains " *" and "save" is enabled.
TEST_F(TemplateEditor, FirstEditMarksChangedFromEveryBox)
{
    startFrame();
    struct Case {
        const char *name;
        std::function<void(frmTemplate *)> edit;
    };
    // The initial text case sends its keys to the parent of the viewport because in Qt that parent
    // is the scroll area widget itself, which is the one that handles typing.
    const std::vector<Case> cases = {
        {"name", [](frmTemplate *ed) { QTest::keyClicks(ed->TemplateName, "x"); }},
        {"case", [](frmTemplate *ed) { clickCaption(ed->CaseSense); }},
        {"font", [](frmTemplate *ed) { clickCaption(ed->optDOS); }},
        {"author", [](frmTemplate *ed) { QTest::keyClicks(ed->AuthorBox, "me"); }},
        {"comments", [](frmTemplate *ed) { QTest::keyClicks(ed->Comments, "c"); }},
        {"initial text", [](frmTemplate *ed) { QTest::keyClicks(ed->InitialText->viewport()->parentWidget(), "t"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor per case, because only the first edit moves it from saved to changed. A
        // shared one would pass for every box after the first.
        frmTemplate *ed = newEditor();
        ASSERT_NE(ed, nullptr);
        c.edit(ed);
        EXPECT_FALSE(ed->isSaved());
        EXPECT_TRUE(frame().tools().isEnabled("save"));
        EXPECT_TRUE(tabCaptions(frame()).contains(QStringLiteral("Untitled (Template) *")));
        // Without this the next round would find a leftover "Untitled (Template) *" tab, and its
        // caption check could pass without any edit.
        closeUnsaved(ed);
        EXPECT_EQ(editorCount(), 0);
    }
}

// Each case fills the box with "abcdef", sets the caret, applies one input and checks the cleaned
// text, the caret and the beeps. An input with something to drop beeps once, however many
// characters go: the pasted text loses a blank and a line break for a single beep.
TEST_F(TemplateEditor, DelimiterBoxDropsBlanksAndLineBreaks)
{
    startFrame();
    struct Case {
        const char *name;
        // Matters only to the typed cases; the paste and setPlainText replace the whole text.
        int caretAt;                          // where the caret stands before the input
        std::function<void(QPlainTextEdit *)> input;
        const char *text;                     // the box after the input
        // The caret moves past what was typed even though it is dropped again: a blank at 3 gives
        // 4. Enter counts as two characters, so 3 gives 5, while at the end 6 + 2 is held to the
        // text length, 6.
        int caret;                            // the caret after the input
        int beeps;
    };
    const std::vector<Case> cases = {
        {"blank mid-text", 3, [](QPlainTextEdit *b) { QTest::keyClick(b, Qt::Key_Space); }, "abcdef", 4, 1},
        {"Enter mid-text", 3, [](QPlainTextEdit *b) { QTest::keyClick(b, Qt::Key_Return); }, "abcdef", 5, 1},
        {"Enter at the end", 6, [](QPlainTextEdit *b) { QTest::keyClick(b, Qt::Key_Return); }, "abcdef", 6, 1},
        {"pasted text with blank and CR LF", 0,
         [](QPlainTextEdit *b) {
             // Selecting everything makes the paste replace "abcdef", so the result is "abc"
             // alone.
             b->selectAll();
             QApplication::clipboard()->setText(QStringLiteral("a b\r\nc"));
             QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         },
         "abc", 3, 1},
        {"lone CR and LF from the program", 0,
         [](QPlainTextEdit *b) { b->setPlainText(QStringLiteral("a\rb\nc")); }, "abc", 0, 1},
        {"a plain delimiter", 6, [](QPlainTextEdit *b) { QTest::keyClicks(b, ";"); }, "abcdef;", 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmTemplate *ed = newEditor();
        ASSERT_NE(ed, nullptr);
        QPlainTextEdit *box = ed->DelimetersBox;
        box->setPlainText(QStringLiteral("abcdef"));
        QTextCursor cur = box->textCursor();
        cur.setPosition(c.caretAt);
        box->setTextCursor(cur);
        // Counting starts after the box has been prepared, so only the input under test can add
        // beeps.
        BeepCounter beeps;
        c.input(box);
        EXPECT_EQ(box->toPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(box->textCursor().position(), qMin<int>(c.caret, int(box->toPlainText().size())));
        EXPECT_EQ(beeps.count(), c.beeps);
        EXPECT_FALSE(ed->isSaved());
        closeUnsaved(ed);
    }
}

// Pages typed as a user would, saved, and opened again in a new editor.
TEST_F(TemplateEditor, TypedPagesSurviveASaveAndAnOpen)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    retype(ed->TemplateName, "My Lang");
    // Typed with a leading dot on purpose: after the save the box and the reopened definition both
    // hold "ml".
    retype(ed->DefaultExt, ".ml");
    retype(ed->DelimetersBox, ";()");
    clickCaption(ed->CaseSense);
    clickCaption(ed->optProp);
    retype(ed->hdfFile, "my.hdf");
    retype(ed->SaveExecute, "\"/opt/run me\" %s");
    clickTab(ed, 4);
    EXPECT_EQ(ed->shownPage(), 4);
    // In Qt a child of a hidden window is never visible, so the page is checked only when the
    // editor itself is on screen.
    EXPECT_TRUE(ed->InitialText->isVisible() || !ed->isVisible());
    ed->InitialText->setFocus();
    // Both lines look like template fields (N: and C:). They must come back as initial text and
    // leave the name "My Lang" alone.
    QTest::keyClicks(ed->InitialText->viewport()->parentWidget(), "N: not a name");
    QTest::keyClick(ed->InitialText->viewport()->parentWidget(), Qt::Key_Return);
    QTest::keyClicks(ed->InitialText->viewport()->parentWidget(), "C: #123456");
    clickTab(ed, 6);
    EXPECT_EQ(ed->shownPage(), 6);
    retype(ed->VersionText, "1.2");
    retype(ed->AuthorBox, "A. Writer");
    retype(ed->DateBox, "May");
    retype(ed->Comments, "some words");

    const QString path = QDir(homePath()).filePath("mylang.def");
    saveAs(path);
    EXPECT_TRUE(ed->isSaved());
    EXPECT_EQ(ed->curFileName(), path);
    EXPECT_EQ(ed->caption(), QStringLiteral("mylang.def (Template)"));
    EXPECT_EQ(ed->DefaultExt->Text(), QStringLiteral("ml"));
    EXPECT_FALSE(frame().tools().isEnabled("save"));
    EXPECT_TRUE(tabCaptions(frame()).contains(QStringLiteral("mylang.def (Template)")));
    // The catalogue picked up the new file: it is in the New menu.
    EXPECT_TRUE(catalogueLists(QStringLiteral("My Lang"), QStringLiteral("ml")));

    // The file is still open in the first editor, yet opening it again yields a separate one, so
    // the values checked below were read from disk and not left over from typing.
    frmTemplate *again = openEditor(path);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, ed);
    EXPECT_TRUE(again->isSaved());
    const TemplateDefinition d = again->definition();
    EXPECT_EQ(d.TName, QStringLiteral("My Lang"));
    EXPECT_EQ(d.DefaultExt, QStringLiteral("ml"));
    EXPECT_EQ(d.Delimeters, QStringLiteral(";()"));
    EXPECT_TRUE(d.CaseSensitive);
    EXPECT_EQ(d.FontType, 0);
    EXPECT_EQ(d.HelpFile, QStringLiteral("my.hdf"));
    EXPECT_EQ(d.ExecCommand, QStringLiteral("\"/opt/run me\" %s"));
    // The Return typed in the box is stored as CR LF.
    EXPECT_EQ(d.InitialText, QStringLiteral("N: not a name\r\nC: #123456"));
    EXPECT_EQ(d.TVer, QStringLiteral("1.2"));
    EXPECT_EQ(d.TAuthor, QStringLiteral("A. Writer"));
    EXPECT_EQ(d.TDate, QStringLiteral("May"));
    EXPECT_EQ(d.TComments, QStringLiteral("some words"));
}

// What the pages not built yet hold is written back as it was read.
TEST_F(TemplateEditor, PaletteColourAndActionWordsPassThrough)
{
    startFrame();
    const QString path = QDir(homePath()).filePath("keep.def");
    // "If" and "IF" differ only in case and must both come back, so entries may not be merged. The
    // double blanks and the line order count as well, since the whole tail is compared exactly.
    const QString tail = QStringLiteral(
        "C: #0000FF\r\n;Red\r\nC: #00FF00\r\n;Green\r\n\r\n"
        "L: If 0  1 True\r\nL: IF 0  2 False\r\n"
        "W: \"doc obj\" 2\r\n2 \".\" 1\r\n\"members\"\r\nwrite 5\r\n1 \".\" 0\r\n\"tip\"\r\n"
        "Y: \"a b\" \"doc obj\"\r\n");
    ASSERT_TRUE(writeFile(path, ("T: 0\r\n\r\n\r\nH: k.hdf\r\nR: %s\r\nN: Keep\r\nX: kp\r\nD: ;\r\n"
                                 "S: False\r\nV: \r\nA: \r\nE: \r\nM: \r\nF: 1\r\n\r\n" + tail).toUtf8()));
    frmTemplate *ed = openEditor(path);
    ASSERT_NE(ed, nullptr);
    // Typing goes on after the loaded name, turning "Keep" into "Keeper". The edit proves that the
    // file was really rewritten and that the tail did not survive merely because nothing was
    // saved.
    QTest::keyClicks(ed->TemplateName, "er");
    ASSERT_TRUE(ed->SaveFile(ed->curFileName()));
    const QString written = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(written.contains(QStringLiteral("N: Keeper\r\n")));
    EXPECT_TRUE(written.endsWith(tail)) << written.toStdString();
}

// The reader's Cancel closes the editor without asking to save; OK goes on.
TEST_F(TemplateEditor, ReaderMessagesOkAndCancel)
{
    startFrame();
    const QString path = QDir(homePath()).filePath("bad.def");
    // F: 3 is the line the reader rejects. X: stands after it to show that reading goes on once OK
    // is chosen, and there is no H: line, so the help file box ends up with bad.hdf, after the
    // file's own name.
    ASSERT_TRUE(writeFile(path, "N: Bad\r\nF: 3\r\nX: bd\r\n"));
    {
        ScriptedMsgBox box;
        box.queue(MsgBoxResult::OK);
        frmTemplate *ed = openEditor(path);
        ASSERT_NE(ed, nullptr);
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].title, QStringLiteral("Error Loading Template"));
        EXPECT_TRUE(box.calls()[0].prompt.startsWith(QStringLiteral("Invalid Line:\r\n\r\nF: 3")));
        EXPECT_EQ(ed->DefaultExt->Text(), QStringLiteral("bd"));
        // The rejected value leaves the font choice at its default, FontType 1.
        EXPECT_TRUE(ed->optFixed->Value());
        EXPECT_EQ(ed->hdfFile->Text(), QStringLiteral("bad.hdf"));
        EXPECT_TRUE(ed->isSaved());
    }
    {
        ScriptedMsgBox box;
        box.queue(MsgBoxResult::Cancel);
        // The editor from the first block is still open, so the count is compared with this value
        // and not with zero.
        const int before = editorCount();
        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("OpenTemplate"));
        EXPECT_EQ(editorCount(), before);
        EXPECT_EQ(box.calls().size(), 1u);   // no prompt to save
    }
}

// Combines the prompt's answer with whether the editor already has a file and whether the save
// dialog gives a path. The editor closes on No, or on Yes once the save has happened; a cancelled
// dialog counts as no save and keeps it open.
TEST_F(TemplateEditor, ClosePromptAnswers)
{
    startFrame();
    const QString path = QDir(homePath()).filePath("closing.def");
    struct Case {
        const char *name;
        int answer;
        bool titled;          // saved once before the edit
        bool dialogAnswers;   // the save dialog gives a path
        bool staysOpen;
        bool written;
    };
    const std::vector<Case> cases = {
        {"Cancel keeps it", MsgBoxResult::Cancel, true, false, true, false},
        {"No closes without writing", MsgBoxResult::No, true, false, false, false},
        {"Yes saves and closes", MsgBoxResult::Yes, true, false, false, true},
        {"Yes untitled, dialog cancelled, stays", MsgBoxResult::Yes, false, false, true, false},
        {"Yes untitled, dialog answered, saves", MsgBoxResult::Yes, false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so a file written by an earlier case must not be mistaken for
        // the result of this one.
        QFile::remove(path);
        frmTemplate *ed = newEditor();
        ASSERT_NE(ed, nullptr);
        // Saving once gives the editor a file name, so a later Yes can write there without asking
        // for a path.
        if (c.titled)
            ASSERT_TRUE(ed->SaveFile(path));
        // Taken after the first save but before the edit: this is what the file must still hold
        // when nothing is to be written.
        const QByteArray before = readFile(path);
        QTest::keyClicks(ed->TemplateName, "Z");
        {
            ScriptedMsgBox box;
            box.queue(c.answer);
            ScriptedDialogs dialogs;
            // Titled cases get a cancel as well. If Yes on a titled editor wrongly opened the
            // dialog, the cancel would leave the edit unwritten and the case would fail.
            if (c.dialogAnswers)
                dialogs.queueFile(path);
            else
                dialogs.queueCancel();
            ed->parentWidget()->close();
            ASSERT_EQ(box.calls().size(), 1u);
            // The prompt names the template by the text in its name box, "New Template" plus the
            // typed Z, and not by its file name.
            EXPECT_EQ(box.calls()[0].prompt, QStringLiteral("Save changes to New TemplateZ before closing?"));
        }
        EXPECT_EQ(editorCount(), c.staysOpen ? 1 : 0);
        if (c.written)
            EXPECT_TRUE(readFile(path).contains("N: New TemplateZ\r\n"));
        else
            EXPECT_EQ(readFile(path), before);
        if (c.dialogAnswers)   // the first save from the prompt rescans the catalogue
            EXPECT_TRUE(catalogueLists(QStringLiteral("New TemplateZ")));
        // The pointer is used again only if the window stayed open; after a close the editor may
        // already be deleted.
        if (c.staysOpen) {
            closeUnsaved(ed);
        }
    }
}

// A save that fails is reported, keeps the old file whole and leaves the editor unsaved.
TEST_F(TemplateEditor, FailedSaveKeepsTheOldFile)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    const QString path = QDir(homePath()).filePath("full.def");
    ASSERT_TRUE(ed->SaveFile(path));
    const QByteArray before = readFile(path);
    // 20000 characters cannot fit under the 4096 byte limit set below, so the write is bound to
    // fail part way.
    ed->Comments->setText(QString(20000, QLatin1Char('c')));
    ScriptedMsgBox box;
    {
        // Scoped to this single save, so that the limit does not reach the file work that follows.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(ed->SaveFile(path));
    }
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_TRUE(box.calls()[0].prompt.startsWith(QStringLiteral("The template could not be saved")));
    EXPECT_EQ(readFile(path), before);
    EXPECT_FALSE(ed->isSaved());
    // Marked as saved so that closing it at the end of the test does not ask about the change.
    ed->Saved = true;
}

// The first child opens maximised; the tools follow activation and the closing of the last child.
TEST_F(TemplateEditor, WindowStateAndTools)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(MdiFrame::WindowState(ed), FormState::Maximized);
    // Enables "save" although nothing was edited; right after opening, a new editor has it
    // disabled.
    ed->EnableButtons();
    EXPECT_TRUE(frame().tools().isEnabled("save"));
    EXPECT_TRUE(frame().tools().isEnabled("saveas"));
    for (const char *name : {"miUndo", "miCut", "miWordWrap", "miEditSynonyms", "GenPrev", "fntDOS"})
        EXPECT_FALSE(frame().tools().isEnabled(name)) << name;
    // Closes the other children so that the template editor is the last one, which the checks
    // after its own closing depend on.
    for (DocumentWindow *w : frame().childWindows())
        if (w != ed)
            w->widget()->parentWidget()->close();
    // Qt holds back deleteLater() deletions until control returns to the event loop. Sending them
    // here removes the closed windows before the test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked by hand so that there is a mark to clear when the last child closes.
    frame().tools().setChecked("miWordWrap", true);
    ed->parentWidget()->close();
    EXPECT_EQ(editorCount(), 0);
    for (const char *name : {"save", "saveas", "miUndo", "miWordWrap", "fntDOS"})
        EXPECT_FALSE(frame().tools().isEnabled(name)) << name;
    EXPECT_FALSE(frame().tools().isChecked("miWordWrap"));
}

// Every shipped template opens in the editor as a file the editor could have written: no page
// complains (the delimiter box beeps and highlights its hint at a blank), and saved under a new
// name it comes back byte for byte but for the header comment the writer writes itself.
TEST_F(TemplateEditor, ShippedTemplatesSurviveTheEditorUnchanged)
{
    startFrame();
    const QDir dir(qvtest::shippedTemplates());
    const QStringList defs = dir.entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name);
    // An empty or wrong folder would let the loop below pass without testing anything.
    ASSERT_GE(defs.size(), 3);
    // Drops the first line, the header comment, and keeps the rest from its line break on:
    // "x\r\nN: A" becomes "\r\nN: A". Bytes without a CR LF are returned whole.
    auto body = [](const QByteArray &bytes) { return bytes.mid(bytes.indexOf("\r\n")); };
    for (const QString &name : defs) {
        SCOPED_TRACE(name.toStdString());
        // Works on a copy in the home folder, so the shipped file is never written to. The two
        // prefixes keep the source and the saved file apart for the comparison.
        const QString source = QDir(homePath()).filePath(QStringLiteral("shipped-") + name);
        ASSERT_TRUE(QFile::copy(dir.filePath(name), source));

        BeepCounter beeps;
        frmTemplate *ed = openEditor(source);
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(beeps.count(), 0);
        // Qt sets this attribute once a widget is given a palette of its own, so false means the
        // label still has its inherited colours.
        EXPECT_FALSE(ed->DelimLabel->testAttribute(Qt::WA_SetPalette));   // hint not highlighted
        EXPECT_TRUE(ed->isSaved());
        for (int tab : {kColourWordsTab, kActionWordsTab, kSynonymsTab, kGeneralTab})
            clickTab(ed, tab);   // looking at the pages changes nothing
        const QString copy = QDir(homePath()).filePath(QStringLiteral("copy-") + name);
        saveAs(copy);
        ASSERT_TRUE(ed->isSaved());
        EXPECT_EQ(beeps.count(), 0);
        EXPECT_EQ(body(readFile(copy)).toStdString(), body(readFile(source)).toStdString());
        ed->parentWidget()->close();
    }
}

// A save under the editor's own path rewrites the file only: the catalogue keeps the name it
// read, and a document using the template keeps the template it loaded.
TEST_F(TemplateEditor, SavingUnderTheSamePathRescansAndReloadsNothing)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    retype(ed->TemplateName, "First");
    retype(ed->DefaultExt, "fst");
    const QString path = QDir(homePath()).filePath("first.def");
    saveAs(path);
    ASSERT_TRUE(catalogueLists(QStringLiteral("First")));
    const QString script = addScript("x.fst");
    // Must follow the first save: the document finds its template by the extension "fst", which
    // the catalogue knows only after that save has rescanned it.
    frame().OpenFile(script);
    ASSERT_EQ(windowsOf(script).size(), 1);
    Mainwin *doc = windowsOf(script).first();
    ASSERT_EQ(doc->templateInfo().Name, QStringLiteral("First"));

    // Opening the script brought its document to the front, and the "save" tool works on the
    // active child.
    frame().activateChild(ed);
    retype(ed->TemplateName, "Second");
    frame().ActiveBar_ToolClick(QStringLiteral("save"));
    EXPECT_TRUE(ed->isSaved());
    EXPECT_TRUE(readFile(path).contains("N: Second\r\n"));
    // The file already says "Second" while the catalogue and the open document still say "First".
    EXPECT_TRUE(catalogueLists(QStringLiteral("First")));
    EXPECT_FALSE(catalogueLists(QStringLiteral("Second")));
    EXPECT_EQ(doc->templateInfo().Name, QStringLiteral("First"));
}

// Exiting asks about the unsaved template; a Yes whose save does not happen stops the exit.
TEST_F(TemplateEditor, AYesWithoutASaveStopsTheExit)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    retype(ed->TemplateName, "Unsaved");
    {
        ScriptedMsgBox box;
        // Two answers are needed in turn: Yes to the closing prompt, then a cancel in the save
        // dialog, which opens because the template has no file yet.
        box.queue(MsgBoxResult::Yes);
        ScriptedDialogs dialogs;
        dialogs.queueCancel();
        frame().ActiveBar_ToolClick(QStringLiteral("exit"));
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, QStringLiteral("Save changes to Unsaved before closing?"));
        ASSERT_EQ(dialogs.calls().size(), 1u);
    }
    EXPECT_EQ(editorCount(), 1);
    EXPECT_FALSE(ed->isSaved());
    EXPECT_TRUE(frame().isVisible());
}
