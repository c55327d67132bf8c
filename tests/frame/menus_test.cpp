// Window list, window tabs and the toolbar layout on a started frame.

#include "open_fixture.h"

#include "frame/frame_layout.h"
#include "platform/rich_text_box.h"
#include "platform/tool_layout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "support/file_size_limit.h"

using namespace qv;
using qvtest::FrameTest;

namespace {

// Gives the live names in band order, so one comparison checks both content and order. A band that
// doesn't exist gives an empty list, which an equality check against a filled list reports, but
// which a check that a name is absent would accept.
QStringList itemNames(BackWin &f, const char *band)
{
    QStringList names;
    if (Band *b = f.tools().band(band))
        for (BandItem *i : b->items())
            names << i->Name();
    return names;
}

// Packs order, caption and active mark into one list, such as "a.aaa", "b&c.aaa[x]". It reads the
// band's items, not the QTabBar, so an "&" appears here undoubled. The band has to exist, as the
// pointer is used directly.
QStringList tabCaptions(BackWin &f)
{
    QStringList captions;
    for (BandItem *i : f.tools().band("WindowTabs")->items())
        captions << i->Caption() + (i->tool()->Checked() ? "[x]" : "");
    return captions;
}

// Reads the design instead of the live controls, in the same form as itemNames, so the two lists
// can be compared directly after a reset or a reload.
QStringList designedItems(const char *band)
{
    QStringList names;
    for (const BandItemDesign &i : designedLayout().band(band)->items)
        names << i.tool;
    return names;
}

} // namespace

// Each test begins with one template, a started frame and no windows, so any tab, menu entry or
// active window it sees comes from its own steps.
class Menus : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "aaa");
        BackWin &f = startFrame();
        // Start from no window at all.
        closeAll();
        // A fatal failure here makes gtest skip the test body, so the tests can count windows and
        // tabs from zero.
        ASSERT_TRUE(f.childWindows().isEmpty());
    }

    void closeAll()
    {
        // No is scripted for questions raised while closing, such as one about an unsaved window,
        // so the run doesn't wait for a user.
        ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
        for (DocumentWindow *w : frame().childWindows())
            closeWindow(w);
    }
    void closeWindow(DocumentWindow *w)
    {
        ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
        if (QMdiSubWindow *sub = frame().subWindowOf(w->widget()))
            sub->close();
        // No event loop runs between test steps, so objects passed to deleteLater would linger.
        // Delivering the deferred deletes now lets the next check see the window gone; the caller
        // must not use its pointer afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Mainwin *open(const QString &name)
    {
        const QString path = addScript(name);
        frame().OpenFile(path);
        const auto wins = windowsOf(path);
        // Null when the file got no window, so callers assert the result before using it. With
        // several windows on one path the last listed is taken.
        return wins.isEmpty() ? nullptr : wins.last();
    }
    void openWindowMenu()
    {
        Band *menu = frame().tools().band("mnuWindow");
        // Emitting the signal by hand runs whatever is connected to it without opening a popup
        // that would block. Tests call this before reading the entries, since windows may have
        // changed since the last time.
        emit menu->menu()->aboutToShow();
    }
};

TEST_F(Menus, TabsFollowOpeningSavingRenamingAndClosing)
{
    BackWin &f = frame();
    Mainwin *a = open("a.aaa");
    Mainwin *b = open("b&c.aaa");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(tabCaptions(f), (QStringList{"a.aaa", "b&c.aaa[x]"}));
    // A caption from a file name shows its "&" as it stands.
    QTabBar *bar = f.tools().band("WindowTabs")->tabBar();
    ASSERT_EQ(bar->count(), 2);
    // Qt takes a single "&" in a tab text as a shortcut mark, so the file name's own one has to be
    // doubled: "b&c.aaa" becomes "b&&c.aaa" and is drawn with one "&".
    EXPECT_EQ(bar->tabText(1), "b&&c.aaa");
    EXPECT_EQ(bar->currentIndex(), 1);

    // Unsaved: the tab is marked, the Window menu entry is not.
    a->Saved = false;
    // Setting the flag directly is not relied on to refresh the captions, so the update is asked
    // for before they are read.
    f.UpdateWindowTabs();
    EXPECT_EQ(tabCaptions(f), (QStringList{"a.aaa *", "b&c.aaa[x]"}));
    openWindowMenu();
    EXPECT_EQ(f.tools().tool("miWList1")->Caption(), "&1 a.aaa");
    // The first "&" makes the number the shortcut, while the one from the file name is doubled to
    // show as text. The entry for b&c.aaa is therefore "&2 b&&c.aaa".
    EXPECT_EQ(f.tools().tool("miWList2")->Caption(), "&2 b&&c.aaa");

    // Saved under a new name: the tab follows, without the mark.
    const QString renamed = docsPath() + "/renamed.aaa";
    // Opening b left it active, so a is activated first for the save to apply to it. The file name
    // is queued before the tool is clicked, because the dialog needs its answer while the click is
    // still being handled.
    f.activateChild(a);
    {
        ScriptedDialogs dialogs;
        dialogs.queueFile(renamed);
        f.ActiveBar_ToolClick("saveas");
    }
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_EQ(tabCaptions(f), (QStringList{"renamed.aaa[x]", "b&c.aaa"}));

    // Closing: the closing window leaves the tabs; the last one leaves them empty.
    closeWindow(b);
    EXPECT_EQ(tabCaptions(f).size(), 1);
    // Only the start is compared, so the check holds whether or not the remaining tab carries the
    // active mark.
    EXPECT_TRUE(tabCaptions(f).first().startsWith("renamed.aaa"));
    closeWindow(a);
    EXPECT_TRUE(tabCaptions(f).isEmpty());
}

TEST_F(Menus, TabClickActivatesItsWindowAfterOthersClosed)
{
    BackWin &f = frame();
    Mainwin *a = open("a.aaa");
    Mainwin *b = open("b.aaa");
    Mainwin *c = open("c.aaa");
    ASSERT_TRUE(a && b && c);
    // A window listed before the others goes away: positions shift, the tabs still find theirs.
    closeWindow(a);
    QTabBar *bar = f.tools().band("WindowTabs")->tabBar();
    ASSERT_EQ(bar->count(), 2);
    ASSERT_EQ(f.activeChild(), c);
    // With a closed, b has moved from position 1 to 0 and c is still active. A tab that kept its
    // old position would pick the wrong window here.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(f.activeChild(), b);
    EXPECT_EQ(tabCaptions(f), (QStringList{"b.aaa[x]", "c.aaa"}));

    // The Window menu's entries do the same.
    openWindowMenu();
    // The list was filled again after a closed, so entry 1 is b and entry 2 is c.
    f.tools().clickTool("miWList2");
    EXPECT_EQ(f.activeChild(), c);
    // A tool naming a window that is gone does nothing.
    Tool *stale = f.tools().tool("miWList1");
    // Entry 1 would otherwise activate b. With c active beforehand, c staying active proves that
    // the click had no effect.
    stale->setTag(999999);
    f.tools().clickTool("miWList1");
    EXPECT_EQ(f.activeChild(), c);
}

TEST_F(Menus, WindowMenuListsArrangeToolsThenWindows)
{
    BackWin &f = frame();
    // Ten windows take the numbering into two digits, where names, captions and Ids could go
    // wrong: the tenth gives miWList10, "&10 w10.aaa" and 3010.
    for (int i = 1; i <= 10; ++i)
        ASSERT_NE(open(QString("w%1.aaa").arg(i)), nullptr);
    openWindowMenu();
    QStringList expected{"miWTileA", "miWCascade", "miWTileV", "miWTileH", "miSeparator"};
    for (int i = 1; i <= 10; ++i)
        expected << QString("miWList%1").arg(i);
    EXPECT_EQ(itemNames(f, "mnuWindow"), expected);
    EXPECT_EQ(f.tools().tool("miWList10")->Caption(), "&10 w10.aaa");
    EXPECT_EQ(f.tools().tool("miWList10")->Id(), 3010);
    EXPECT_TRUE(f.tools().tool("miWList10")->Checked());
    EXPECT_FALSE(f.tools().tool("miWList1")->Checked());
    // The tab tool and the menu tool of one window share the same Id, although their names differ.
    EXPECT_EQ(f.tools().tool("tbWList10")->Id(), 3010);
}

TEST_F(Menus, CustomisationMenuOffersResetToolbarsOnce)
{
    Band *sys = frame().tools().band("SysCustomize");
    ASSERT_NE(sys, nullptr);
    emit sys->menu()->aboutToShow();
    // A menu can be opened many times. The second signal shows that filling it again doesn't add
    // the entry twice.
    emit sys->menu()->aboutToShow();
    const QStringList names = itemNames(frame(), "SysCustomize");
    EXPECT_EQ(names.count("ResetToolbars"), 1);
    EXPECT_EQ(frame().tools().tool("ResetToolbars")->Id(), 20122);
    EXPECT_EQ(frame().tools().tool("ResetToolbars")->Caption(), "&Reset Toolbars");
    // The toolbars can be shown and hidden from it.
    EXPECT_TRUE(names.contains("SysShowBand:tbrFonts"));
    // The tool toggles the band, so it must start visible for the click to prove hiding.
    ASSERT_TRUE(frame().tools().band("tbrFonts")->Visible());
    frame().tools().clickTool("SysShowBand:tbrFonts");
    EXPECT_FALSE(frame().tools().band("tbrFonts")->Visible());
}

TEST_F(Menus, CustomisedLayoutSurvivesARestart)
{
    {
        // This reference is confined to the block because closeFrame ends the frame it names; the
        // restarted one is fetched anew below.
        BackWin &f = frame();
        f.tools().band("tbrFonts")->setVisible(false);
        f.tools().band("Toolbar")->remove("GenPrev");
        // Fields in the layout text are separated by tabs, so a tab inside a caption would split
        // the line if written as it is. This caption has to come back unchanged, tab and "&"
        // included.
        f.tools().band("Toolbar")->item(QStringLiteral("open"))->setCaption("Op&en it\tnow");
        closeFrame();   // the exit writes the layout
        ASSERT_TRUE(QFileInfo::exists(homePath() + "/CustomToolbar.ab2"));
    }
    ScriptedMsgBox box;
    BackWin &f = startFrame();   // and the next start reads it back
    EXPECT_TRUE(box.calls().empty());
    EXPECT_FALSE(f.tools().band("tbrFonts")->Visible());
    // Expecting the whole design less one name also catches items that were lost, doubled or moved
    // on the way through the file.
    QStringList expected = designedItems("Toolbar");
    expected.removeAll("GenPrev");
    EXPECT_EQ(itemNames(f, "Toolbar"), expected);
    EXPECT_EQ(f.tools().band("Toolbar")->item(QStringLiteral("open"))->Caption(), "Op&en it\tnow");
    // The sub-menu of "new" and the band captions of the design came back with it.
    EXPECT_EQ(f.tools().band("Toolbar")->item(QStringLiteral("new"))->subBand(),
              f.tools().band("Templates"));
    EXPECT_EQ(f.tools().band("Toolbar")->item(QStringLiteral("miCut"))->Caption(), "C&ut");
}

TEST_F(Menus, BrokenLayoutFileAndOldSettingsVersion)
{
    const QString file = homePath() + "/CustomToolbar.ab2";
    BackWin &f = frame();
    // The missing item acts as a marker: while "open" is absent, the design has not been put back.
    f.tools().band("Toolbar")->remove("open");

    // No file: nothing is asked, even with another settings version.
    f.SettingsVersion = "2.0";
    {
        ScriptedMsgBox box;
        f.LoadToolbarLayout();
        EXPECT_TRUE(box.calls().empty());
        EXPECT_FALSE(itemNames(f, "Toolbar").contains("open"));
    }

    ASSERT_TRUE(qvtest::writeFile(file, "not a layout\n"));
    {
        ScriptedMsgBox box;
        f.LoadToolbarLayout();
        // The order matters: the failed load is reported first, then the reset due to the other
        // settings version. Both come from a single call.
        ASSERT_EQ(box.calls().size(), 2u);
        EXPECT_EQ(box.calls()[0].prompt, "An Error occured when trying to load the layout changes.  "
                                         "Default layout will be used");
        EXPECT_EQ(box.calls()[0].title, "Quorvantine");
        // The mask keeps the icon bits and drops the button choice, so the check is on the icon
        // alone.
        EXPECT_EQ(box.calls()[0].buttons & 0x70, MsgBoxIcon::Critical);
        EXPECT_EQ(box.calls()[1].prompt, "Toolbars must be reset for this upgrade of Quorvantine.  "
                                         "Press OK to reset toolbars.");
        EXPECT_EQ(box.calls()[1].title, "Quorvantine Upgrade");
        EXPECT_EQ(box.calls()[1].buttons & 0x70, MsgBoxIcon::Information);
    }
    // With the bad file gone, a later load takes the path tested above, where no file means no
    // question.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(itemNames(f, "Toolbar"), designedItems("Toolbar"));
}

TEST_F(Menus, AFailedLayoutSaveKeepsTheOldFile)
{
    const QString file = homePath() + "/CustomToolbar.ab2";
    BackWin &f = frame();
    f.SaveToolbarLayout();
    const QByteArray old = qvtest::readFile(file);
    ASSERT_FALSE(old.isEmpty());
    // The live layout now differs from the saved one, so if the failing save replaced the file,
    // the comparison at the end would show it.
    f.tools().band("Toolbar")->remove("open");
    ScriptedMsgBox box;
    {
        // The limit is far below the size of a layout, so the write fails partway. It is lifted at
        // the end of the block, before the old file is read back.
        qvtest::FileSizeLimit limit(16);
        f.SaveToolbarLayout();
    }
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].buttons & 0x70, MsgBoxIcon::Critical);
    EXPECT_EQ(qvtest::readFile(file), old);
}

TEST_F(Menus, LayoutHidingTheMenuBarStillShowsIt)
{
    BackWin &f = frame();
    f.tools().band("MenuBar")->setVisible(false);
    f.SaveToolbarLayout();
    // The bar is shown again before loading, so only the hidden state in the file could hide it.
    f.tools().band("MenuBar")->setVisible(true);
    f.LoadToolbarLayout();
    EXPECT_TRUE(f.tools().band("MenuBar")->Visible());
}

TEST_F(Menus, ResetToolbarsRestoresTheDesignAndKeepsRecentFiles)
{
    BackWin &f = frame();
    Mainwin *a = open("a.aaa");
    ASSERT_NE(a, nullptr);
    Tool *history = f.tools().tool("History1");
    const QString caption = history->Caption();
    ASSERT_TRUE(history->Visible());
    f.tools().band("Toolbar")->remove("save");
    f.tools().band("tbrFonts")->setVisible(false);

    {
        ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
        f.tools().clickTool("ResetToolbars");
        ASSERT_EQ(no.calls().size(), 1u);
        EXPECT_EQ(no.calls()[0].prompt, "Reset All Toolbars, are you sure?");
        EXPECT_EQ(no.calls()[0].buttons, int(MsgBoxButtons::YesNo | MsgBoxIcon::Question | MsgBoxDefault::Button2));
        // Answering No must leave the customised toolbar alone, so the removed item is still
        // missing.
        EXPECT_FALSE(itemNames(f, "Toolbar").contains("save"));
    }
    {
        ScriptedMsgBox yes;
        f.tools().clickTool("ResetToolbars");
    }
    EXPECT_EQ(itemNames(f, "Toolbar"), designedItems("Toolbar"));
    EXPECT_TRUE(f.tools().band("tbrFonts")->Visible());
    EXPECT_TRUE(history->Visible());
    EXPECT_EQ(history->Caption(), caption);
    // Only one file was opened, so the reset must not bring up further, unused history entries.
    EXPECT_FALSE(f.tools().tool("History2")->Visible());
    // Templates and tabs are filled at run time, so restoring the design alone isn't enough; both
    // must be filled again from the current state.
    EXPECT_EQ(itemNames(f, "Templates"), (QStringList{"Template1", "miSeparator", "newTemplate"}));
    EXPECT_EQ(tabCaptions(f), (QStringList{"a.aaa[x]"}));

    // Also without any window.
    closeAll();
    f.tools().band("Toolbar")->remove("save");
    {
        ScriptedMsgBox yes;
        f.tools().clickTool("ResetToolbars");
    }
    EXPECT_EQ(itemNames(f, "Toolbar"), designedItems("Toolbar"));
    EXPECT_TRUE(tabCaptions(f).isEmpty());
}

TEST_F(Menus, ResetOfOneBandPutsBackItsDesign)
{
    BackWin &f = frame();
    f.tools().band("mnuEdit")->remove("miFind");
    f.tools().band("Toolbar")->remove("open");
    // The signal is emitted directly for one band. The item removed from Toolbar is the control:
    // it stays missing, which shows the reset doesn't spill over.
    emit f.tools().ResetBand("mnuEdit");
    EXPECT_EQ(itemNames(f, "mnuEdit"), designedItems("mnuEdit"));
    EXPECT_FALSE(itemNames(f, "Toolbar").contains("open"));
    // The New sub-menu gets its templates back.
    emit f.tools().ResetBand("Templates");
    EXPECT_EQ(itemNames(f, "Templates"), (QStringList{"Template1", "miSeparator", "newTemplate"}));
}

TEST(ToolLayoutFile, BrokenTextChangesNothing)
{
    QMainWindow host;
    ToolControl tc(&host);
    ToolLayout layout(tc, designedLayout());
    layout.build();
    // Taken while "open" is still there. After the removal below, a broken text that was even
    // partly applied could bring the item back and be noticed.
    const QByteArray good = layout.snapshot();
    tc.band("Toolbar")->remove("open");
    const QStringList before = [&] {
        QStringList n;
        for (BandItem *i : tc.band("Toolbar")->items())
            n << i->Name();
        return n;
    }();
    // Each text has one kind of damage: a missing end, another version, an unknown flag, bad state
    // data, nothing at all. The replaced strings must occur in the snapshot; otherwise the text
    // stays good, restore succeeds and the test fails.
    const QByteArray broken[] = {
        good.left(good.size() / 2),                      // cut short: no END
        QByteArray(good).replace("QVLAYOUT\t1", "QVLAYOUT\t9"),
        QByteArray(good).replace("ITEM\topen\t-", "ITEM\topen\t?"),
        QByteArray(good).replace("STATE\t", "STATE\t!!"),
        QByteArray(),
    };
    for (const QByteArray &b : broken) {
        EXPECT_FALSE(layout.restore(b));
        QStringList now;
        for (BandItem *i : tc.band("Toolbar")->items())
            now << i->Name();
        EXPECT_EQ(now, before);
    }
    // CR LF line ends read as well; the good text puts "open" back.
    EXPECT_TRUE(layout.restore(QByteArray(good).replace("\n", "\r\n")));
    EXPECT_EQ(tc.band("Toolbar")->item(1)->Name(), "open");
}

TEST_F(Menus, WindowTabsKeepARowOfTheirOwnWhenTheLayoutComesBack)
{
    // The ways run in order on the same fixture, and each leaves no windows for the next. Because
    // one of them restarts the frame, frame() is called afresh each time and no reference is kept.
    struct Way {
        const char *name;
        std::function<void()> apply;
    } ways[] = {
        {"as designed", [] {}},
        {"after an exit and a restart", [this] {
             closeFrame();   // every window closed first: the layout is saved without tabs
             startFrame();
             closeAll();
         }},
        {"after Reset Toolbars", [this] {
             ScriptedMsgBox yes([](const MsgBoxCall &) { return MsgBoxResult::Yes; });
             emit frame().tools().band("SysCustomize")->menu()->aboutToShow();
             ASSERT_TRUE(frame().tools().clickTool("ResetToolbars"));
             ASSERT_EQ(yes.calls().size(), 1u);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        way.apply();
        frame().resize(900, 650);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        open("first.aaa");
        open("second.aaa");
        // Toolbar geometry settles through posted events, so they are handled before anything is
        // measured.
        QCoreApplication::processEvents();
        QToolBar *bar = frame().tools().band("WindowTabs")->toolBar();
        QTabBar *tabs = frame().tools().band("WindowTabs")->tabBar();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_TRUE(tabs->isVisible());
        EXPECT_GE(tabs->width(), tabs->sizeHint().width());
        EXPECT_GE(tabs->height(), tabs->sizeHint().height());
        // QRect's bottom is the last row inside the rectangle: a toolbar at y 0 with height 30 has
        // bottom 29, so a tab row at y 30 passes and one beside it at y 0 fails.
        EXPECT_GT(bar->y(), frame().tools().band("Toolbar")->toolBar()->geometry().bottom());
        closeAll();
    }
}

TEST_F(Menus, CascadeFromTheWindowMenuLeavesEveryWindowReadable)
{
    frame().resize(900, 650);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    const QList<Mainwin *> wins = {open("one.aaa"), open("two.aaa"), open("three.aaa")};
    ASSERT_TRUE(frame().tools().clickTool("miWCascade"));
    const QRect area = frame().mdiArea()->viewport()->rect();
    for (Mainwin *w : wins) {
        QMdiSubWindow *sub = frame().subWindowOf(w->widget());
        EXPECT_EQ(MdiFrame::WindowState(w->widget()), FormState::Normal);
        // Half the area is a loose lower bound that allows for the cascade's offsets yet catches
        // windows shrunk to little more than a title bar.
        EXPECT_GE(sub->width(), area.width() / 2);
        EXPECT_GE(sub->height(), area.height() / 2);
        // The text area shows lines, not only the title bar.
        EXPECT_GT(w->TextArea->height(), 3 * w->TextArea->widget()->fontMetrics().height());
    }
    EXPECT_EQ(frame().activeChild(), static_cast<DocumentWindow *>(wins.last()));
}

TEST_F(Menus, EveryDesignedToolShowsAnImageAndBothToolbarsFitTheStartSize)
{
    for (const BandDesign &band : designedLayout().bands) {
        if (band.kind == BandKind::MenuBar)
            continue;   // menu titles show text only
        for (const BandItemDesign &item : band.items) {
            // These two entries are passed over before the lookup, so every other designed name
            // must have both a tool and an image.
            if (item.tool == kSeparatorTool || item.tool == "miWList")
                continue;
            Tool *tool = frame().tools().tool(item.tool);
            ASSERT_NE(tool, nullptr) << item.tool.toStdString();
            EXPECT_FALSE(tool->Icon().pixmap(16, 16).isNull()) << item.tool.toStdString();
        }
    }
    EXPECT_FALSE(frame().windowIcon().isNull());
    Mainwin *win = open("shown.aaa");
    EXPECT_FALSE(frame().subWindowOf(win->widget())->windowIcon().isNull());

    // A fresh frame at its start size: no toolbar hides tools behind its extension button.
    closeFrame();
    BackWin fresh;
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    for (const char *name : {"Toolbar", "tbrFonts"}) {
        QToolBar *bar = fresh.tools().band(name)->toolBar();
        // A QToolBar narrower than its size hint moves the overflow behind its extension button,
        // so a width at or above the hint means all the tools are in view.
        EXPECT_GE(bar->width(), bar->sizeHint().width()) << name;
        EXPECT_EQ(bar->y(), fresh.tools().band("Toolbar")->toolBar()->y()) << name << " in the first row";
    }
    fresh.close();
}
