/*
 * Exercises ToolControl, which keeps named tools, and the bands that show them as menus, toolbars
 * and tabs. A tool's state is shared, so one change reaches each band item showing it, while an
 * item may keep a caption or tool tip of its own. Clicks from menus, buttons, tabs, shortcuts and
 * clickTool all end in the ToolClick signal, and the handler, not the control, changes the check
 * mark. Tools have to be registered before a band can add them by name alone; adding with an id
 * creates them on the way.
 */
#include "platform/tools.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// A small designed layout: the menu bar with File, a toolbar, a pop-up and window tabs, with
// "save" shared by all of them and "miCut" captioned differently per band.
struct ToolsFixture : ::testing::Test {
    QMainWindow win;
    // Built from the window above, so win has to stay declared before it: members are constructed
    // in order of declaration and destroyed in reverse.
    ToolControl bar{&win};
    Band *menuBar = nullptr, *file = nullptr, *toolbar = nullptr, *popup = nullptr, *tabs = nullptr;
    std::vector<QString> clicks;

    void SetUp() override
    {
        bar.addTool("mnuFile", "&File");
        bar.addTool("save", "&Save")->setShortcut(QKeySequence("Ctrl+S"));
        bar.addTool("miCut", "Cu&t");
        bar.addSeparator();
        menuBar = bar.addBand("MenuBar", BandKind::MenuBar);
        file = bar.addBand("mnuFile", BandKind::Menu, "&File");
        toolbar = bar.addBand("Toolbar", BandKind::Toolbar);
        popup = bar.addBand("TextPopup", BandKind::Menu);
        tabs = bar.addBand("WindowTabs", BandKind::Tabs);
        // Tools and bands have separate names: the tool "mnuFile" is the entry on the menu bar,
        // the band "mnuFile" is the menu it opens.
        menuBar->add("mnuFile")->setSubBand(file);
        file->add("save");
        file->add("miSeparator");
        file->add("miCut");
        toolbar->add("save");
        // Set on the item, not on the tool, so only this band shows the other caption.
        toolbar->add("miCut")->setCaption("C&ut");
        popup->add("miCut")->setCaption("C&ut");
        QObject::connect(&bar, &ToolControl::ToolClick, [this](Tool *t) { clicks.push_back(t->Name()); });
        win.resize(900, 500);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }

    // Finds the button Qt made for the item's action. It works for toolbar bands only, and the
    // tool must be in the band, as item() returns null for a missing one.
    QToolButton *buttonFor(Band *band, const QString &tool)
    {
        return qobject_cast<QToolButton *>(band->toolBar()->widgetForAction(band->item(tool)->action()));
    }
};
} // namespace

TEST_F(ToolsFixture, StateByNameReachesEveryBandAndNamesIgnoreCase)
{
    bar.setEnabled("SAVE", false);
    EXPECT_FALSE(file->item("save")->action()->isEnabled());
    EXPECT_FALSE(toolbar->item("save")->action()->isEnabled());
    EXPECT_FALSE(bar.tool("save")->action()->isEnabled());

    bar.setChecked("Save", true);
    EXPECT_TRUE(file->item("save")->action()->isChecked());
    EXPECT_TRUE(buttonFor(toolbar, "save")->isChecked());

    bar.tool("save")->setVisible(false);
    EXPECT_FALSE(file->item("save")->action()->isVisible());
    EXPECT_FALSE(toolbar->item("save")->action()->isVisible());

    // Missing tools are ignored, as the frame's "errors ignored" writes expect.
    bar.setEnabled("noSuchTool", true);
    // Reading a missing tool gives false, even right after it was set to true.
    EXPECT_FALSE(bar.isEnabled("noSuchTool"));
    EXPECT_EQ(bar.tool("nosuch"), nullptr);
    EXPECT_EQ(bar.band("nosuch"), nullptr);
    EXPECT_EQ(toolbar->item("nosuch"), nullptr);
}

TEST_F(ToolsFixture, BandItemsKeepTheirOwnCaptionsAndToolTips)
{
    EXPECT_EQ(file->item("miCut")->action()->text(), "Cu&t");
    EXPECT_EQ(toolbar->item("miCut")->action()->text(), "C&ut");
    EXPECT_EQ(popup->item("miCut")->Caption(), "C&ut");

    bar.tool("miCut")->setCaption("Cut it");
    EXPECT_EQ(file->item("miCut")->action()->text(), "Cut it");   // follows the tool
    EXPECT_EQ(toolbar->item("miCut")->action()->text(), "C&ut");  // its own stays

    // The item's own tip is set first on purpose: the later write to the tool must reach the file
    // menu but not replace this one.
    toolbar->item("save")->setToolTip("New Java");
    bar.tool("save")->setToolTip("Save the file");
    EXPECT_EQ(toolbar->item("save")->action()->toolTip(), "New Java");
    EXPECT_EQ(file->item("save")->action()->toolTip(), "Save the file");
}

TEST_F(ToolsFixture, AmpersandFromDataIsShownLiterally)
{
    Band *templates = bar.addBand("Templates", BandKind::Menu);
    BandItem *item = templates->add(1001, "Template1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(bar.tool("Template1")->Id(), 1001);
    // Qt reads a single & as the mark of a mnemonic and would hide it. A literal caption is
    // doubled for the action, "R&D" to "R&&D", while Caption() still returns the plain text.
    item->setLiteralCaption(true);
    item->setCaption("R&D scripts");
    EXPECT_EQ(item->action()->text(), "R&&D scripts");
    EXPECT_EQ(item->Caption(), "R&D scripts");

    // Per tool: every band showing it escapes.
    Tool *t = bar.addTool("tbWList1");
    t->setLiteralCaption(true);
    t->setCaption("a&b.txt *");
    tabs->add(t);
    ASSERT_EQ(tabs->tabBar()->count(), 1);
    EXPECT_EQ(tabs->tabBar()->tabText(0), "a&&b.txt *");

    // Each ampersand is doubled, also those already in pairs: three in, six out.
    EXPECT_EQ(escapeAmpersands("&&x&"), "&&&&x&&");
}

TEST_F(ToolsFixture, EveryRoadOfAClickReachesToolClickOnceWithoutTogglingChecked)
{
    bar.setChecked("save", true);
    // Menu item, toolbar button, the tool's own action (shortcut) and clickTool by name.
    file->item("save")->action()->trigger();
    QTest::mouseClick(buttonFor(toolbar, "save"), Qt::LeftButton);
    // The menu item, the button and the tool's own action all stand for this key, yet it must
    // count once. Qt would treat the same shortcut on several active actions as ambiguous and
    // trigger none of them.
    QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(bar.clickTool("SAVE"));
    // The name reported is the one the tool was registered with, even for the click asked for as
    // "SAVE".
    EXPECT_EQ(clicks, (std::vector<QString>{"save", "save", "save", "save"}));
    // The control never toggles: the handler owns the check mark.
    EXPECT_TRUE(bar.isChecked("save"));
    EXPECT_TRUE(file->item("save")->action()->isChecked());

    clicks.clear();
    bar.setEnabled("save", false);
    // A disabled tool and an unknown one give the same answer, false, and neither raises a click.
    EXPECT_FALSE(bar.clickTool("save"));
    QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(bar.clickTool("nosuch"));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ToolsFixture, HandlerSeesToolStateAndRefocusFollows)
{
    QSignalSpy refocus(&bar, &ToolControl::RefocusDocument);
    // Starts as true so that the false expected below can only come from the handler having run.
    bool checkedSeen = true;
    QObject::connect(&bar, &ToolControl::ToolClick, [&](Tool *t) {
        checkedSeen = t->Checked();
        // The handler sees the state from before the click, false, and turns it to true. Had the
        // control toggled first, it would see true and end at false.
        t->setChecked(!t->Checked()); // the dispatcher's toggle
    });
    QTest::mouseClick(buttonFor(toolbar, "miCut"), Qt::LeftButton);
    EXPECT_FALSE(checkedSeen);
    EXPECT_TRUE(bar.isChecked("miCut"));
    EXPECT_TRUE(popup->item("miCut")->action()->isChecked());
    EXPECT_EQ(refocus.count(), 1);
}

TEST_F(ToolsFixture, ToolsAddedAndRemovedAtRunTime)
{
    Band *templates = bar.addBand("Templates", BandKind::Menu);
    bar.addTool("newTemplate", "New &Template");
    templates->add("newTemplate");
    // Rebuild as the catalogue does: empty, numbered tools, separator, the kept tool.
    templates->removeAll();
    // removeAll empties the band and its menu, but the tools stay with the control, which is why
    // newTemplate can be added again by name alone.
    EXPECT_EQ(templates->count(), 0);
    EXPECT_TRUE(templates->menu()->actions().isEmpty());
    for (int n = 1; n <= 3; ++n)
        templates->add(1000 + n, QString("Template%1").arg(n))->setCaption(QString("T%1").arg(n));
    templates->add("miSeparator");
    templates->add("newTemplate");
    ASSERT_EQ(templates->count(), 5);
    const auto acts = templates->menu()->actions();
    ASSERT_EQ(acts.size(), 5);
    EXPECT_EQ(acts[0]->text(), "T1");
    EXPECT_TRUE(acts[3]->isSeparator());
    EXPECT_EQ(acts[4]->text(), "New &Template");
    // A name without an id must belong to a known tool; nothing is created and null comes back.
    EXPECT_EQ(templates->add("notATool"), nullptr);

    // Takes the item out of this band only, ignoring case. The five actions become four, and a
    // second try finds nothing.
    EXPECT_TRUE(templates->remove("template2"));
    EXPECT_FALSE(templates->remove("template2"));
    EXPECT_EQ(templates->menu()->actions().size(), 4);
    EXPECT_NE(bar.tool("Template2"), nullptr); // the shared tool stays

    // The new sub-menu hangs on a toolbar tool as a drop-down.
    toolbar->add(bar.addTool("new", "&New"))->setSubBand(templates);
    // The action carries the band's own menu, not a copy, so later changes to the band show in the
    // drop-down too.
    EXPECT_EQ(toolbar->item("new")->action()->menu(), templates->menu());

    // Unlike Band::remove this drops the tool itself, and its items vanish from the bands that
    // showed it.
    EXPECT_TRUE(bar.removeTool("miCut"));
    EXPECT_EQ(file->item("miCut"), nullptr);
    EXPECT_EQ(toolbar->item("miCut"), nullptr);
}

TEST_F(ToolsFixture, BandOpenFiresBeforeAMenuShowsAndMayRebuildIt)
{
    std::vector<QString> opened;
    QObject::connect(&bar, &ToolControl::BandOpen, [&](Band *b) {
        opened.push_back(b->Name());
        if (b->Name() == "TextPopup") {
            // The signal arrives before the menu is shown, so the item put in at set-up, miCut, is
            // never seen and save takes its place.
            b->removeAll();
            b->add("save");
        }
    });
    popup->popup(win.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    ASSERT_EQ(opened, std::vector<QString>{"TextPopup"});
    ASSERT_EQ(popup->menu()->actions().size(), 1);
    // Qt draws what follows a tab in the menu's shortcut column, so the tool's key is part of the
    // item's text.
    EXPECT_EQ(popup->menu()->actions()[0]->text(), "&Save\tCtrl+S");
    popup->menu()->actions()[0]->trigger();
    popup->menu()->hide();
    EXPECT_EQ(clicks, std::vector<QString>{"save"});
}

TEST_F(ToolsFixture, TabBandShowsTheCheckedToolAndAClickGoesThroughToolClick)
{
    for (int n = 1; n <= 3; ++n) {
        BandItem *i = tabs->add(3000 + n, QString("tbWList%1").arg(n));
        i->tool()->setCaption(QString("Doc%1").arg(n));
        // The tags run 2, 3, 4, one above the number in the name, so a click on tbWList3 must
        // deliver 4.
        i->tool()->setTag(n + 1);
    }
    bar.setChecked("tbWList2", true);
    QTabBar *tb = tabs->tabBar();
    ASSERT_EQ(tb->count(), 3);
    // Tabs count from 0: index 1 is tbWList2, the tool checked above.
    EXPECT_EQ(tb->currentIndex(), 1);
    QApplication::processEvents();
    // A tab that did not fit could be scrolled out of view, and a click at its centre would then
    // miss it.
    ASSERT_GE(tb->width(), tb->tabRect(2).right()); // laid out in full

    int tagClicked = 0;
    QObject::connect(&bar, &ToolControl::ToolClick, [&](Tool *t) { tagClicked = t->Tag().toInt(); });
    QTest::mouseClick(tb, Qt::LeftButton, {}, tb->tabRect(2).center());
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back(), "tbWList3");
    EXPECT_EQ(tagClicked, 4);
    // The current tab follows Checked (still the second), not the click.
    QApplication::processEvents();
    EXPECT_EQ(tb->currentIndex(), 1);

    // A handler that rebuilds the band inside the click (as the window tabs do) is safe.
    QObject::connect(&bar, &ToolControl::ToolClick, [&](Tool *t) {
        // The rebuild removes the very tab being clicked. The tool t belongs to the control and
        // outlives its place in the band.
        const QString picked = t->Name();
        tabs->removeAll();
        for (int n = 1; n <= 2; ++n) {
            BandItem *i = tabs->add(3000 + n, QString("tbWList%1").arg(n));
            // The tools kept their state through removeAll, so tbWList2 is still checked here.
            // Writing both gives tbWList1 true and tbWList2 false, and the current tab becomes
            // index 0.
            i->tool()->setChecked(i->Name() == picked);
        }
    });
    QTest::mouseClick(tb, Qt::LeftButton, {}, tb->tabRect(0).center());
    QApplication::processEvents();
    EXPECT_EQ(tb->count(), 2);
    EXPECT_EQ(tb->currentIndex(), 0);

    tabs->removeAll();
    EXPECT_EQ(tb->count(), 0);
}

TEST_F(ToolsFixture, FilesDroppedOnAToolbarArriveLaterOneByOne)
{
    std::vector<std::pair<QString, QString>> drops;
    QObject::connect(&bar, &ToolControl::FileDrop, [&](Tool *t, const QString &f) {
        // The tool may be null, in which case the drop is noted with an empty name.
        drops.emplace_back(t ? t->Name() : QString(), f);
    });
    QToolBar *tbw = toolbar->toolBar();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.js"), QUrl::fromLocalFile("/tmp/b c.js")});
    // A child's geometry is in the coordinates of its parent, here the toolbar, which is what the
    // events sent to the toolbar expect.
    const QPoint at = buttonFor(toolbar, "save")->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tbw, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tbw, &drop);
    EXPECT_TRUE(drops.empty()); // not inside the drop
    // The drop only queues the files; this turn of the event loop delivers them, in the order of
    // the URLs.
    QApplication::processEvents();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0], (std::pair<QString, QString>{"save", "/tmp/a.js"}));
    EXPECT_EQ(drops[1].second, "/tmp/b c.js");
}

TEST_F(ToolsFixture, LayoutSeamExposesBandsItemsAndVisibility)
{
    EXPECT_EQ(bar.bands().size(), 5u);
    // saveState and restoreState tell toolbars apart by object name, so it has to be set and stay
    // the same.
    EXPECT_EQ(toolbar->toolBar()->objectName(), "Toolbar");
    toolbar->setVisible(false);
    EXPECT_FALSE(toolbar->Visible());
    const QByteArray state = win.saveState();
    toolbar->setVisible(true);
    // The state was saved while the toolbar was hidden, so restoring hides it again. Visible()
    // must follow this change made by Qt, not just calls to setVisible.
    EXPECT_TRUE(win.restoreState(state));
    EXPECT_FALSE(toolbar->Visible());
    menuBar->setVisible(true);
    EXPECT_TRUE(menuBar->Visible());
    ASSERT_EQ(menuBar->count(), 1);
    EXPECT_EQ(menuBar->item(0)->subBand(), file);
}

TEST(ToolShortcuts, AToolThatComesFirstTakesKeysTheFocusWidgetWouldClaim)
{
    QMainWindow win;
    ToolControl bar(&win);
    auto *edit = new QLineEdit(&win);
    win.setCentralWidget(edit);
    Tool *undo = bar.addTool("miUndo", "&Undo");
    undo->setShortcut(QKeySequence("Ctrl+Z"));
    // Qt first offers a key to the focus widget, and a line edit claims Ctrl+Z for its own undo.
    // This flag lets the tool win instead.
    undo->setShortcutFirst(true);
    Tool *redo = bar.addTool("miRedo", "&Redo");
    // Both key sequences lead to the same tool, hence two miRedo entries below.
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    redo->setShortcutFirst(true);
    bar.addTool("miCopy", "&Copy")->setShortcut(QKeySequence("Ctrl+C"));
    QStringList clicks;
    QObject::connect(&bar, &ToolControl::ToolClick, [&](Tool *t) { clicks << t->Name(); });
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    edit->setFocus();

    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+C stays the line edit's own: its tool does not claim it.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clicks, QStringList({"miUndo", "miRedo", "miRedo"}));
    // The text is untouched, so the line edit's own undo did not run on any of these keys.
    EXPECT_EQ(edit->text(), "abc");

    // A disabled tool leaves the key to the widget.
    clicks.clear();
    undo->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(clicks.isEmpty());
    // The key reached the line edit this time, and its undo took back the typed "abc" in one step.
    EXPECT_EQ(edit->text(), "");
}
