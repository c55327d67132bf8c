// Commands clicked by name on a started frame, checked on the active document window.

#include "open_fixture.h"

#include "platform/rich_text_box.h"
#include "platform/shell_open.h"
#include "support/mainwin_test_access.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace qv;
using qvtest::FrameTest;

namespace {

// A child of the other kind: the frame may save it, document commands leave it alone.
class FakeEditor : public QWidget, public DocumentWindow {
public:
    QString kindName() const override { return QStringLiteral("frmTemplate"); }
    QString caption() const override { return QStringLiteral("Template Editor"); }
    bool isSaved() const override { return true; }
    QString curFileName() const override { return QStringLiteral("/t/x.def"); }
    bool SaveFile(const QString &FileName) override
    {
        saves << FileName;
        return false;
    }
    void EnableButtons() override { ++enables; }
    void SetFocus() override {}
    QWidget *widget() override { return this; }
    QStringList saves;
    int enables = 0;
};

} // namespace

class Dispatcher : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "aaa");
        addTemplate("beta.def", "Beta", "bbb");
        BackWin &f = startFrame();
        f.tools().clickTool("Template1");
        doc = dynamic_cast<Mainwin *>(f.activeChild());
        ASSERT_NE(doc, nullptr);
        QGuiApplication::clipboard()->setText("on the clipboard");
    }

    void setText(const QString &text, qsizetype start = 0, qsizetype length = 0)
    {
        doc->TextArea->setText(text);
        doc->TextArea->setSelStart(start);
        doc->TextArea->setSelLength(length);
    }
    QString text() const { return doc->TextArea->Text(); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    bool click(const char *name) { return frame().tools().clickTool(QString::fromLatin1(name)); }

    QPointer<Mainwin> doc;
};

TEST_F(Dispatcher, ClipboardAndSelectAllActOnTheActiveTextArea)
{
    setText("alpha beta\r\ngamma", 6, 4);
    ASSERT_TRUE(click("miCopy"));
    EXPECT_EQ(clipboard(), "beta");
    EXPECT_EQ(text(), "alpha beta\r\ngamma");

    setText("alpha beta\r\ngamma", 0, 6);
    click("miCut");
    EXPECT_EQ(clipboard(), "alpha ");
    EXPECT_EQ(text(), "beta\r\ngamma");

    // Paste replaces the selection; a line break arrives as the control's own.
    QGuiApplication::clipboard()->setText("one\ntwo");
    setText("beta\r\ngamma", 0, 4);
    click("miPaste");
    EXPECT_EQ(text(), "one\r\ntwo\r\ngamma");

    click("miSelectAll");
    EXPECT_EQ(doc->TextArea->SelStart(), 0);
    EXPECT_EQ(doc->TextArea->SelLength(), text().size());
}

// The clipboard gets LF, the platform's line end (a paste into a terminal carries no ^M);
// paste takes CR LF, LF and a lone CR alike.
TEST_F(Dispatcher, ClipboardLineEnds)
{
    for (const char *tool : {"miCopy", "miCut"}) {
        setText("one\r\ntwo\r\n\r\nthree", 0, 17);
        click(tool);
        EXPECT_EQ(clipboard(), "one\ntwo\n\nthree") << tool;
    }
    QGuiApplication::clipboard()->setText("a\r\nb\rc\nd");
    setText("x", 0, 1);
    click("miPaste");
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\nd");
}

TEST_F(Dispatcher, CopyAndCutWithoutSelectionKeepTheClipboard)
{
    for (const char *tool : {"miCopy", "miCut"}) {
        setText("alpha beta", 3, 0);
        click(tool);
        EXPECT_EQ(clipboard(), "on the clipboard") << tool;
        EXPECT_EQ(text(), "alpha beta") << tool;
    }
}

TEST_F(Dispatcher, FontKindsCheckExactlyOneAndSetUseFont)
{
    const struct {
        const char *tool;
        int useFont;
    } cases[] = {{"fntDOS", 3}, {"fntProportional", 1}, {"fntFixedWidth", 2}};
    ToolControl &tc = frame().tools();
    for (const auto &c : cases) {
        click(c.tool);
        EXPECT_EQ(doc->UseFont, c.useFont) << c.tool;
        for (const char *other : {"fntProportional", "fntFixedWidth", "fntDOS"})
            EXPECT_EQ(tc.isChecked(other), QLatin1String(other) == QLatin1String(c.tool))
                << c.tool << " / " << other;
    }
}

TEST_F(Dispatcher, WordWrapTogglesCheckMarkAndWindowTogether)
{
    ToolControl &tc = frame().tools();
    const bool before = tc.isChecked("miWordWrap");
    click("miWordWrap");
    EXPECT_EQ(tc.isChecked("miWordWrap"), !before);
    EXPECT_EQ(doc->isWordWrapped(), !before);
    click("miWordWrap");
    EXPECT_EQ(tc.isChecked("miWordWrap"), before);
    EXPECT_EQ(doc->isWordWrapped(), before);
}

TEST_F(Dispatcher, DocumentCommandsDoNothingForATemplateEditorOrNoWindow)
{
    setText("alpha beta", 0, 5);
    const int useFont = doc->UseFont;
    auto *editor = new FakeEditor;
    frame().addChildWindow(editor);
    ASSERT_EQ(frame().activeChild(), editor);

    const char *documentCommands[] = {"miCopy", "miCut", "miPaste", "miSelectAll", "fntDOS",
                                      "fntProportional", "miWordWrap", "miRefresh", "miAddSynonym"};
    for (const char *tool : documentCommands)
        click(tool);
    EXPECT_EQ(clipboard(), "on the clipboard");
    EXPECT_EQ(text(), "alpha beta");
    EXPECT_EQ(doc->TextArea->SelLength(), 5);
    EXPECT_EQ(doc->UseFont, useFont);
    EXPECT_TRUE(doc->SSaved);

    // Saving serves both kinds (dispatched directly: the editor leaves "save" disabled).
    frame().ActiveBar_ToolClick("save");
    frame().ActiveBar_ToolClick("saveas");
    EXPECT_EQ(editor->saves, (QStringList{"/t/x.def", ""}));

    // With no child at all nothing happens and nothing fails.
    ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
    for (DocumentWindow *w : frame().childWindows())
        if (QMdiSubWindow *sub = frame().subWindowOf(w->widget()))
            sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame().activeChild(), nullptr);
    for (const char *tool : documentCommands)
        click(tool);
    click("save");
    EXPECT_EQ(clipboard(), "on the clipboard");
}

TEST_F(Dispatcher, TemplateNumberBecomesTheNewDocumentsTemplate)
{
    const qsizetype before = frame().childWindows().size();
    click("Template2");
    EXPECT_EQ(frame().childWindows().size(), before + 1);
    EXPECT_EQ(frame().DefNewTemplate.Name, "Beta");
    BandItem *newItem = frame().tools().band("Toolbar")->item(QStringLiteral("new"));
    ASSERT_NE(newItem, nullptr);
    EXPECT_EQ(newItem->ToolTip(), "New Beta");
    auto *win = dynamic_cast<Mainwin *>(frame().activeChild());
    ASSERT_NE(win, nullptr);
    EXPECT_NE(win, doc.data());

    // "new" now uses that template too.
    click("new");
    EXPECT_EQ(frame().childWindows().size(), before + 2);

    // A number past the catalogue and the bare prefix do nothing.
    frame().ActiveBar_ToolClick("Template9");
    frame().ActiveBar_ToolClick("Template");
    EXPECT_EQ(frame().childWindows().size(), before + 2);
    EXPECT_EQ(frame().DefNewTemplate.Name, "Beta");
}

TEST_F(Dispatcher, AddSynonymTakesTheWordAtTheCaret)
{
    // Template delimiters: blank ; . ( ) and the line break.
    QStringList offered;
    frame().showSynonymSelect = [&](Mainwin *win) {
        offered << win->TextArea->Text().mid(win->TextArea->SelStart(), win->TextArea->SelLength());
        frame().SynSelect = "aaa";
    };
    const struct {
        QString text;
        qsizetype start, length;
        QString word; // "" : no word, the chooser is not shown
    } cases[] = {
        {"foo(bar)", 4, 0, "bar"},          // right after a delimiter: the word that follows
        {"foo bar", 5, 0, "bar"},           // inside a word: the whole word
        {"foo bar", 0, 0, "foo"},           // start of the text
        {"foo bar", 7, 0, "bar"},           // end of the text
        {"ab\r\ncd", 4, 0, "cd"},           // start of line 2: not the line break
        {"a (); b", 3, 0, ""},              // between two delimiters
        {"x my word y", 2, 7, "my word"},   // a selection is taken as it is
    };
    for (const auto &c : cases) {
        doc->Synonyms.clear();
        doc->SSaved = true;
        offered.clear();
        setText(c.text, c.start, c.length);
        click("miAddSynonym");
        EXPECT_FALSE(doc->SSaved) << c.text.toStdString();
        if (c.word.isEmpty()) {
            EXPECT_TRUE(offered.isEmpty()) << c.text.toStdString();
            EXPECT_EQ(doc->Synonyms.count(), 0);
            continue;
        }
        EXPECT_EQ(offered, QStringList{c.word}) << c.text.toStdString();
        const Synonym *s = doc->Synonyms.find(c.word);
        ASSERT_NE(s, nullptr) << c.text.toStdString();
        EXPECT_EQ(s->Synonym, "aaa");
    }

    // The newest definition of a word wins; a cancelled chooser adds nothing.
    doc->Synonyms.clear();
    setText("foo", 1);
    click("miAddSynonym");
    frame().showSynonymSelect = [&](Mainwin *) { frame().SynSelect = "bbb"; };
    setText("foo", 1);
    click("miAddSynonym");
    ASSERT_EQ(doc->Synonyms.count(), 1);
    EXPECT_EQ(doc->Synonyms.item(1).Synonym, "bbb");
    frame().showSynonymSelect = [&](Mainwin *) { frame().SynSelect.clear(); };
    setText("bar", 1);
    doc->SSaved = true;
    click("miAddSynonym");
    EXPECT_EQ(doc->Synonyms.count(), 1);
    EXPECT_FALSE(doc->SSaved);
}

TEST_F(Dispatcher, HelpOpensTheShippedPagesAndRunRowsReachTheDocument)
{
    std::vector<ShellLaunch> launches;
    setShellLauncher([&](const ShellLaunch &l) {
        launches.push_back(l);
        return true;
    });
    const QString help = homePath() + "/help/";
    ASSERT_TRUE(QFileInfo(help + "index.html").isFile());
    ASSERT_TRUE(QFileInfo(help + "keywords.html").isFile());
    auto targets = [&] {
        QStringList out;
        for (const ShellLaunch &l : launches)
            out << (l.kind == ShellLaunch::Document ? l.target : "not a document: " + l.target);
        launches.clear();
        return out;
    };

    click("miHContents");
    click("miHSearch");
    EXPECT_EQ(targets(), (QStringList{help + "index.html", help + "keywords.html"}));

    // The preview and the run command act on the active document.
    setText("alert(1)");
    {
        ScriptedMsgBox box;
        frame().ActiveBar_ToolClick("GenPrev");
        frame().ActiveBar_ToolClick("SaveExec");
        EXPECT_EQ(targets(), QStringList{homePath() + "/~Preview.html"});
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, "No execution command has been defined for this template.");
    }

    // Without a document, word help opens the contents; a help folder that is gone is reported.
    ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
    for (DocumentWindow *w : frame().childWindows())
        if (QMdiSubWindow *sub = frame().subWindowOf(w->widget()))
            sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame().activeChild(), nullptr);
    box.clear();
    click("WordHelp");
    EXPECT_EQ(targets(), QStringList{help + "index.html"});
    ASSERT_TRUE(QDir(help).removeRecursively());
    click("miHSearch");
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, "The help file " + help + "keywords.html could not be found.");
    setShellLauncher({});
}

TEST_F(Dispatcher, RefreshColoursOnceAndLeavesTheSettingAlone)
{
    settings().UseColours = false;
    const QString script = addScript("refresh.aaa", "key other\n");
    frame().OpenFile(script);
    ASSERT_EQ(windowsOf(script).size(), 1);
    Mainwin *win = windowsOf(script).first();
    // The template colours the three characters after "key" (its start word is left out).
    EXPECT_EQ(win->TextArea->colourIndexAt(4), 0);   // opened uncoloured

    click("miRefresh");
    EXPECT_NE(win->TextArea->colourIndexAt(4), 0);   // coloured once
    EXPECT_EQ(win->TextArea->colourIndexAt(0), 0);
    EXPECT_FALSE(settings().UseColours);

    // A setting changed while the pass yields (the options dialog, say) stands afterwards.
    QTimer::singleShot(0, [] { settings().UseColours = true; });
    click("miRefresh");
    EXPECT_TRUE(settings().UseColours);
}

TEST_F(Dispatcher, RecentFileToolOpensItsEntry)
{
    const QString script = addScript("recent.aaa");
    frame().OpenFile(script);
    ASSERT_EQ(windowsOf(script).size(), 1);
    click("History1");
    EXPECT_EQ(windowsOf(script).size(), 2);
    // A slot without an entry does nothing.
    frame().ActiveBar_ToolClick("History3");
    EXPECT_EQ(windowsOf(script).size(), 2);
}

TEST_F(Dispatcher, OpenAsksForAScriptAndCancelOpensNothing)
{
    const QString script = addScript("picked.bbb");
    {
        ScriptedDialogs dialogs;
        dialogs.queueCancel();
        click("open");
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].title, "Open Script");
    }
    EXPECT_TRUE(windowsOf(script).isEmpty());
    {
        ScriptedDialogs dialogs;
        dialogs.queueFile(script);
        click("open");
    }
    EXPECT_EQ(windowsOf(script).size(), 1);
}

// One table over the dispatcher's own entries: every command marked as changing the text waits
// while the window's pass or freeze runs, and the window's text, colours and font stay.
TEST_F(Dispatcher, EveryCommandThatChangesTextIsRefusedWhileTheWindowIsBusy)
{
    setText("one two three\r\nfour", 4, 3);
    doc->ColourScan(true);
    int refused = 0;
    for (const BackWin::ToolCommand &c : BackWin::toolCommands()) {
        if (!c.changesText)
            continue;
        const QString name = QString(c.name) + (c.numbered ? QStringLiteral("1") : QString());
        SCOPED_TRACE(name.toStdString());
        const QString rtf = doc->TextArea->TextRTF();
        const int font = doc->UseFont;
        const qsizetype start = doc->TextArea->SelStart(), length = doc->TextArea->SelLength();
        {
            auto busy = qv::testAccess(*doc).busyScope();
            frame().ActiveBar_ToolClick(name);
        }
        EXPECT_EQ(doc->TextArea->TextRTF(), rtf);
        EXPECT_EQ(doc->UseFont, font);
        EXPECT_EQ(doc->TextArea->SelStart(), start);
        EXPECT_EQ(doc->TextArea->SelLength(), length);
        ++refused;
    }
    EXPECT_GE(refused, 8); // clipboard, undo, refresh, fonts, replace

    // Idle, the same commands act: paste, then a font of another kind.
    frame().ActiveBar_ToolClick(QStringLiteral("miPaste"));
    EXPECT_EQ(text(), "one on the clipboard three\r\nfour");
}

// The dispatcher's names are the frame's tools: a command whose name no tool has could never
// be clicked.
TEST_F(Dispatcher, EveryCommandNamesAToolOfTheFrame)
{
    for (const BackWin::ToolCommand &c : BackWin::toolCommands()) {
        if (c.numbered)
            continue; // created per entry (catalogue, window list)
        EXPECT_NE(frame().tools().tool(QString(c.name)), nullptr) << QString(c.name).toStdString();
    }
    EXPECT_EQ(BackWin::toolCommand(QStringLiteral("Template3")), BackWin::toolCommand(QStringLiteral("Template1")));
    EXPECT_EQ(BackWin::toolCommand(QStringLiteral("Template")), nullptr);
    EXPECT_EQ(BackWin::toolCommand(QStringLiteral("miPastee")), nullptr);
}
