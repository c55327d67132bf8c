/*
 * Checks how a script path given to OpenFile, the link command, the Open tool or a recent-file
 * entry becomes a document window with a template. Two definition files are written first, then a
 * frame is started, and scripted dialogs and message boxes record what was asked and supply the
 * answers. The choice of template draws on per-file records, the catalogue, extension
 * associations, the user and the default setting. The tests then look at the window, the history
 * list and the tools that show it. Records and settings live outside the frame, so they outlast
 * its closing until they are cleared.
 */
#include "open_fixture.h"

#include "common/file_parsing.h"
#include "common/settings.h"
#include "support/mainwin_test_access.h"

#include <QDir>
#include <QAction>
#include <QMdiSubWindow>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;
using qvtest::FrameTest;

namespace {

// Holds copies of the tool's texts, so an item already taken does not follow later changes of the
// history.
struct HistoryItem {
    QString caption;
    QString tip;
    bool visible;
};

// Reads slot k, counted from 1, by building the tool name, so k = 2 looks up "History2". A tool
// that does not exist gives the caption "<missing>", which makes a caption comparison fail with
// readable text instead of crashing on a null pointer.
HistoryItem historyTool(BackWin &f, int k)
{
    Tool *t = f.tools().tool(QStringLiteral("History%1").arg(k));
    if (!t)
        return {"<missing>", "", false};
    return {t->Caption(), t->ToolTip(), t->Visible()};
}

} // namespace

// Supplies two templates, "aaa" for alpha and "bbb" for beta. They are written before any frame
// starts, because startFrame deletes definition files that addTemplate did not register and then
// rescans the folder. Each test starts its own frame, so it can prepare more beforehand.
class Opening : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        alpha = addTemplate("alpha.def", "Alpha", "aaa");
        beta = addTemplate("beta.def", "Beta", "bbb");
    }

    // The one window that shows `path`; fails the test when there is not exactly one.
    Mainwin *onlyWindowOf(const QString &path)
    {
        const auto wins = windowsOf(path);
        // A fatal assertion cannot be used in a function that returns a value, so the mismatch is
        // recorded here and null is returned. Callers therefore test the pointer with ASSERT_NE
        // before using it.
        EXPECT_EQ(wins.size(), 1) << path.toStdString();
        return wins.size() == 1 ? wins.first() : nullptr;
    }

    void closeWindow(Mainwin *win)
    {
        // Answers No to whatever the closing window may ask, so no box waits for a user.
        ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
        // The close box of the child window, as the user would.
        QMdiSubWindow *sub = frame().subWindowOf(win->widget());
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->close());
        // No event loop runs between the steps of a test, so pending deferred deletions are
        // delivered by hand before the caller searches the windows again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString alpha;
    QString beta;
};

TEST_F(Opening, KnownExtensionGetsTheCatalogueTemplateWithoutAsking)
{
    BackWin &f = startFrame();
    // The upper-case extension has to match the template's "aaa", so the catalogue lookup must
    // ignore letter case.
    const QString script = addScript("one.AAA");
    ScriptedDialogs dialogs;
    ScriptedMsgBox box;
    f.OpenFile(script);

    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(box.calls().empty());
    Mainwin *win = onlyWindowOf(script);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, alpha);
    EXPECT_EQ(win->TName, "Alpha");
    // The flag marks a template that came from asking the user; one found through the extension
    // leaves it false.
    EXPECT_FALSE(win->TemplateChosen);
    EXPECT_TRUE(win->caption().contains("one.AAA")) << win->caption().toStdString();
    EXPECT_EQ(f.history(), QStringList{script});
}

TEST_F(Opening, ExtensionKnownOnlyToAnAssociation)
{
    BackWin &f = startFrame();
    // The association has an extension and a file but an empty name. The "Beta" expected below is
    // the name written in the definition file itself.
    f.ExtraTemplates.add(Template{QString(), "ccc", beta});
    const QString script = addScript("two.ccc");
    ScriptedDialogs dialogs;
    f.OpenFile(script);
    EXPECT_TRUE(dialogs.calls().empty());
    Mainwin *win = onlyWindowOf(script);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, beta);
    EXPECT_EQ(win->TName, "Beta");
}

TEST_F(Opening, UnknownExtensionAsksThenOffersToRememberForTheExtension)
{
    BackWin &f = startFrame();
    const QString first = addScript("first.zzz");
    // A different name in a different folder shares only the extension with the first file, so
    // only the association can link the two.
    const QString second = addScript("sub/second.zzz");

    {
        ScriptedDialogs dialogs;
        // The queued path is the chooser's answer. With an empty queue the chooser counts as
        // cancelled.
        dialogs.queueFile(beta);
        ScriptedMsgBox box; // answers Yes
        f.OpenFile(first);

        ASSERT_EQ(dialogs.calls().size(), 1u);
        const DialogCall &call = dialogs.calls()[0];
        EXPECT_EQ(call.kind, DialogKind::Open);
        EXPECT_EQ(call.title, "Select Template");
        EXPECT_EQ(call.filter, "Template Definition File (*.def)|*.def|All Files (*.*)|*.*");
        // Both sides are made canonical, since the same folder can be spelled differently, for
        // instance through a symbolic link.
        EXPECT_EQ(QFileInfo(call.initDir).canonicalFilePath(), QFileInfo(homePath()).canonicalFilePath());
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, "Would you like to use this template for all .zzz files?");
        EXPECT_EQ(box.calls()[0].buttons, int(MsgBoxButtons::YesNo | MsgBoxIcon::Question));
        EXPECT_EQ(box.calls()[0].title, "Quorvantine");
    }
    Mainwin *win = onlyWindowOf(first);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, beta);
    EXPECT_TRUE(win->TemplateChosen);
    ASSERT_EQ(f.ExtraTemplates.count(), 1);
    // Items are counted from 1, so with a count of 1 this is the entry just added.
    EXPECT_EQ(f.ExtraTemplates.item(1).Extension, "zzz");
    EXPECT_EQ(f.ExtraTemplates.item(1).FileName, beta);

    // The association answers for the next file of that extension.
    ScriptedDialogs none;
    ScriptedMsgBox quiet;
    f.OpenFile(second);
    EXPECT_TRUE(none.calls().empty());
    EXPECT_TRUE(quiet.calls().empty());
    Mainwin *win2 = onlyWindowOf(second);
    ASSERT_NE(win2, nullptr);
    EXPECT_EQ(qv::testAccess(*win2).templateModel().TemplateFile, beta);
    // The association answered this time, not the user, so the flag stays false although the
    // template is the same.
    EXPECT_FALSE(win2->TemplateChosen);
}

TEST_F(Opening, ChoiceIsRememberedForTheFileAcrossClosingAndRestarting)
{
    BackWin &f = startFrame();
    const QString script = addScript("notes.qqq");
    {
        ScriptedDialogs dialogs;
        dialogs.queueFile(alpha);
        ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; }); // not for all .qqq
        f.OpenFile(script);
    }
    // Answering No leaves no association for .qqq. When the file is reopened below, the template
    // can then come only from the record kept for this one file.
    EXPECT_EQ(f.ExtraTemplates.count(), 0);
    Mainwin *win = onlyWindowOf(script);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, alpha);
    closeWindow(win);
    ASSERT_TRUE(windowsOf(script).isEmpty());

    // Reopened in the same run: the per-file record answers, nothing is asked.
    {
        ScriptedDialogs dialogs;
        ScriptedMsgBox box;
        f.OpenFile(script);
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_TRUE(box.calls().empty());
        Mainwin *again = onlyWindowOf(script);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(qv::testAccess(*again).templateModel().TemplateFile, alpha);
    }

    // After a restart the record comes back from FileInfo.ini.
    closeFrame();
    // The record is read after the frame has shut down. The file lies in the program folder, which
    // lasts as long as the test, and the next startFrame removes only definition files from there.
    const QByteArray ini = qvtest::readFile(homePath() + "/FileInfo.ini");
    EXPECT_TRUE(ini.contains(("[" + script + "]\r\nSynonyms=\r\nTemplate=" + alpha + "\r\n").toUtf8()))
        << ini.toStdString();
    // The records are not owned by the frame and closeFrame leaves them alone. Without clearing
    // them the second frame could answer from memory, and the reading of the file would go
    // untested.
    fileInfos().clear();
    BackWin &g = startFrame();
    ScriptedDialogs dialogs;
    g.OpenFile(script);
    EXPECT_TRUE(dialogs.calls().empty());
    Mainwin *restarted = onlyWindowOf(script);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(qv::testAccess(*restarted).templateModel().TemplateFile, alpha);
}

// Each row sets up one combination of record, extension, asking and default, and names the
// template that must win. For r3.aaa the record's template is empty, so the user is asked even
// though the extension belongs to alpha; the chooser is cancelled and the window ends up without a
// template, yet marked as chosen.
TEST_F(Opening, TemplateDecisionTable)
{
    struct Case {
        const char *name;
        const char *file;
        bool record;            // a per-file record exists (under a key in other letter case)
        const char *recTemplate;
        bool ask;
        const char *defaultOpen;
        bool chooserCancels;    // when asked
        const char *expected;   // "alpha", "beta", "*none*"
        bool asked;
        bool chosen;
    } cases[] = {
        {"record naming *none* wins over the extension", "r.aaa", true, "*none*", true, "*none*",
         false, "*none*", false, false},
        {"record found with letter case ignored", "R2.zzz", true, "beta", true, "*none*", false,
         "beta", false, false},
        {"record with empty template asks", "r3.aaa", true, "", true, "*none*", true, "*none*",
         true, true},
        {"chooser cancelled: no template, remembered", "c.zzz", false, "", true, "*none*", true,
         "*none*", true, true},
        {"asking off, default *none*", "d.zzz", false, "", false, "*none*", false, "*none*",
         false, false},
        {"asking off, default template", "e.zzz", false, "", false, "beta", false, "beta", false,
         false},
    };
    BackWin &f = startFrame();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto resolve = [&](const QString &v) {
            // The template paths exist only at run time, so the table uses short names. Other
            // values, such as "*none*" and the empty text, pass through unchanged.
            return v == "alpha" ? alpha : v == "beta" ? beta : v;
        };
        const QString script = addScript(c.file);
        // The key is the whole path in capitals while the file is opened under its real spelling,
        // so the record is found only if the lookup ignores letter case.
        if (c.record)
            fileInfos().add(FileInfo{script.toUpper(), resolve(c.recTemplate), QString()},
                            script.toUpper());
        settings().AskUnknownTemplates = c.ask;
        settings().DefaultOpenTemplate = resolve(c.defaultOpen);
        ScriptedDialogs dialogs;
        // Alpha is queued even in rows that must not ask. None of those rows expects alpha, so a
        // chooser that appears wrongly also shows up as a wrong template.
        if (!c.chooserCancels)
            dialogs.queueFile(alpha);
        ScriptedMsgBox box;
        f.OpenFile(script);
        EXPECT_EQ(!dialogs.calls().empty(), c.asked);
        Mainwin *win = onlyWindowOf(script);
        ASSERT_NE(win, nullptr);
        const QString expected = resolve(c.expected);
        // Without a template the name is empty, or "<none>" once the window has shown it.
        if (expected == kNoTemplate)
            EXPECT_TRUE(win->TName.isEmpty() || win->TName == "<none>") << win->TName.toStdString();
        else
            EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, expected);
        // A cancelled chooser counts as a choice too: in both rows that ask, the flag is true
        // although no template results.
        EXPECT_EQ(win->TemplateChosen, c.chosen);
    }
}

TEST_F(Opening, RecordedSynonymFileIsLoadedAfterTheTemplate)
{
    BackWin &f = startFrame();
    const QString script = addScript("s.aaa");
    const QString syn = docsPath() + "/s.syn";
    // The word "kw" does not occur in the alpha template, so finding it below shows that this file
    // was read.
    ASSERT_TRUE(qvtest::writeFile(syn, "Quorvantine Synonym File\r\nwarning\r\n\"kw\",\"key\"\r\n"));
    fileInfos().add(FileInfo{script, alpha, syn}, script);
    f.OpenFile(script);
    Mainwin *win = onlyWindowOf(script);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, alpha);
    EXPECT_EQ(win->CurSFileName, syn);
    EXPECT_NE(win->Synonyms.find("kw"), nullptr);
}

TEST_F(Opening, MissingFileIsReportedAndNothingElseHappens)
{
    BackWin &f = startFrame();
    // Start-up may already have opened a window, so the count is compared with this value instead
    // of zero.
    const int before = f.childWindows().size();
    const QString dir = docsPath() + "/folder.aaa";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString fifo = docsPath() + "/pipe.aaa";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString longName = docsPath() + "/" + QString(100000, 'n') + ".aaa";
    struct Case {
        QString name, prompt;
    } cases[] = {
        {docsPath() + "/gone.aaa", docsPath() + "/gone.aaa does not exist."},
        {docsPath() + "/*.aaa", docsPath() + "/*.aaa does not exist."},
        // never read: a FIFO without a writer would block the program
        {dir, dir + " is not a file that can be opened."},
        {fifo, fifo + " is not a file that can be opened."},
        {"/dev/null", "/dev/null is not a file that can be opened."},
        // a name of any length is shortened in the message
        {longName, longName.left(200) + "... does not exist."},
    };
    for (const Case &c : cases) {
        // Only the start of the name goes into the trace, because one case has a name of more than
        // 100000 characters.
        SCOPED_TRACE(c.name.left(80).toStdString());
        addScript("real.aaa"); // a wildcard must not find this one
        ScriptedMsgBox box;
        f.OpenFile(c.name);
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, c.prompt);
        EXPECT_EQ(box.calls()[0].title, "Error opening file...");
        // The mask keeps the icon part of the value, so the set of buttons is not compared.
        EXPECT_EQ(box.calls()[0].buttons & 0x70, MsgBoxIcon::Critical);
    }
    EXPECT_EQ(f.childWindows().size(), before);
    // A path that is refused must not reach the recent files, so after six refusals the list is
    // still empty and the first slot hidden.
    EXPECT_TRUE(f.history().isEmpty());
    EXPECT_FALSE(historyTool(f, 1).visible);
}

TEST_F(Opening, TheOtherCopysFileOpenTakesTheSameRoad)
{
    BackWin &f = startFrame();
    const QString script = addScript("dde.bbb");
    // The command is the word "FileOpen:" directly followed by the path. It must give the same
    // template and history entry as a direct call of OpenFile.
    EXPECT_TRUE(f.MDIForm_LinkExecute("FileOpen:" + script));
    Mainwin *win = onlyWindowOf(script);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, beta);
    EXPECT_EQ(f.history(), QStringList{script});
}

TEST_F(Opening, RecentFilesKeepTheLastThreeInOrder)
{
    BackWin &f = startFrame();
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(historyTool(f, k).visible) << k;

    const QString a = addScript("work/a.aaa");
    // The name contains an ampersand, which a menu caption would take as a shortcut mark. It must
    // be doubled in the caption but stay single in the tip and the history.
    const QString b = addScript("other/b & c.bbb");
    const QString c = addScript("work/c.aaa");
    const QString d = addScript("other/d.bbb");

    f.OpenFile(a);
    EXPECT_EQ(historyTool(f, 1).caption, "&1 a.aaa");
    EXPECT_TRUE(historyTool(f, 1).visible);
    EXPECT_FALSE(historyTool(f, 2).visible);

    f.OpenFile(b);
    f.OpenFile(c);
    // Older entries in the newest entry's folder show their name, others a short path.
    EXPECT_EQ(f.history(), (QStringList{a, b, c}));
    // Slot 1 is the oldest and slot 3 the newest. With work/c.aaa newest, a.aaa shares its folder
    // and shows just its name, while b lies in "other" and gets a path shortened to 30.
    EXPECT_EQ(historyTool(f, 1).caption, "&1 a.aaa");
    EXPECT_EQ(historyTool(f, 2).caption, "&2 " + escapeAmpersands(ShortenPath(b, 30)));
    EXPECT_EQ(historyTool(f, 3).caption, "&3 c.aaa");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(historyTool(f, k).visible) << k;
        EXPECT_EQ(historyTool(f, k).tip, f.history().at(k - 1)) << k;
    }

    // Opening a listed file again does not reorder it.
    f.OpenFile(a);
    EXPECT_EQ(f.history(), (QStringList{a, b, c}));

    // A fourth file drops the oldest; captions follow the new newest entry's folder.
    f.OpenFile(d);
    EXPECT_EQ(f.history(), (QStringList{b, c, d}));
    // Now d in "other" is newest, so b switches to its bare name and c, in "work", to the short
    // path. Captions of all slots must therefore be rebuilt on each change, not only that of the
    // new entry.
    EXPECT_EQ(historyTool(f, 1).caption, "&1 b && c.bbb");
    EXPECT_EQ(historyTool(f, 2).caption, "&2 " + escapeAmpersands(ShortenPath(c, 30)));
    EXPECT_EQ(historyTool(f, 3).caption, "&3 d.bbb");
    EXPECT_EQ(historyTool(f, 1).tip, b);

    // The menu shows the tools in slot order.
    Band *file = f.tools().band("mnuFile");
    ASSERT_NE(file, nullptr);
    QStringList shown;
    for (BandItem *item : file->items())
        if (item->Name().startsWith("History"))
            shown << item->Caption();
    EXPECT_EQ(shown, (QStringList{"&1 b && c.bbb", "&2 " + escapeAmpersands(ShortenPath(c, 30)), "&3 d.bbb"}));
}

TEST_F(Opening, SeededHistorySkipsGapsAndAFileThatFailsToLoadStaysListed)
{
    BackWin &f = startFrame();
    const QString x = addScript("x.aaa");
    f.AddToHistory(x);
    // An empty name takes up no slot, so the next file lands in slot 2. Adding does not check that
    // a file exists, as the vanished one is listed too.
    f.AddToHistory(QString());
    f.AddToHistory(docsPath() + "/vanished.aaa");
    EXPECT_EQ(f.history(), (QStringList{x, docsPath() + "/vanished.aaa"}));
    EXPECT_TRUE(historyTool(f, 2).visible);
    EXPECT_FALSE(historyTool(f, 3).visible);

    // Choosing an entry whose file went away: the message, and the entry stays.
    ScriptedMsgBox box;
    f.OpenFile(docsPath() + "/vanished.aaa");
    EXPECT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(f.history().size(), 2);
}

TEST_F(Opening, OpenToolAndRecentFileToolsTakeTheSameRoad)
{
    BackWin &f = startFrame();
    f.ExtraTemplates.add(Template{QString(), "ccc", beta});
    const QString one = addScript("one.aaa");
    const QString two = addScript("two.ccc");

    ScriptedDialogs dialogs;
    dialogs.queueFile(one);
    ASSERT_TRUE(f.tools().clickTool("open"));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Open Script");
    // Catalogue templates give an entry each under their own names, associated extensions follow
    // under "Others", and the entry for all files comes last.
    EXPECT_EQ(dialogs.calls()[0].filter,
              "Alpha File (*.aaa)|*.aaa|Beta File (*.bbb)|*.bbb|Others (*.ccc)|*.ccc|"
              "All Files (*.*)|*.*");
    f.OpenFile(two);
    EXPECT_EQ(f.history(), (QStringList{one, two}));

    // The second recent file, chosen from the File menu, opens again with its template.
    Band *file = f.tools().band("mnuFile");
    ASSERT_NE(file, nullptr);
    BandItem *second = file->item("History2");
    ASSERT_NE(second, nullptr);
    second->action()->trigger();
    const auto wins = windowsOf(two);
    // A file that is already open gets a second window rather than the old one being raised. The
    // windows are listed in opening order, so the last is the one the menu opened.
    ASSERT_EQ(wins.size(), 2);
    EXPECT_EQ(qv::testAccess(*wins.last()).templateModel().TemplateFile, beta);
    EXPECT_EQ(f.history(), (QStringList{one, two}));
}
