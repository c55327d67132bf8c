// Switching between document windows: each one shows its own caret and size in the panels.

#include "open_fixture.h"

#include "editor/yield.h"
#include "frame/frm_font_set.h"
#include "frame/frm_options.h"
#include "support/modal_driver.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace qv;
using qvtest::FrameTest;
using qvtest::clickOn;
using qvtest::whileModal;

// Goes from one window to the other and back, so the panels have to be refreshed on each
// activation and not merely filled in when a file is opened. The third step expects the same as
// the first: the caret of a window survives while another is active.
TEST_F(FrameTest, ActivatingAnotherWindowShowsItsCaretAndSize)
{
    addTemplate("alpha.def", "Alpha", "aaa");
    BackWin &f = startFrame();
    const QString three = addScript("three.aaa", "key one\nkey two\nthree");
    const QString one = addScript("one.aaa", "single line");
    f.OpenFile(three);
    f.OpenFile(one);
    const auto a = windowsOf(three);
    const auto b = windowsOf(one);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    a.first()->TextArea->setSelStart(11); // line 2, column 2 (a line break counts two)
    b.first()->TextArea->setSelStart(4);

    struct Step {
        Mainwin *win;
        const char *coOrds;
        const char *docSize;
    } steps[] = {
        {a.first(), "(Line 2, Col 2)", "3 Lines"},
        {b.first(), "(Line 1, Col 4)", "1 Line"},
        {a.first(), "(Line 2, Col 2)", "3 Lines"},
    };
    for (const Step &s : steps) {
        QMdiSubWindow *sub = f.subWindowOf(s.win);
        ASSERT_NE(sub, nullptr);
        // No events are processed between this call and the checks, so the panels must be right by
        // the time it returns.
        sub->mdiArea()->setActiveSubWindow(sub);
        EXPECT_EQ(f.activeChild(), static_cast<DocumentWindow *>(s.win));
        EXPECT_EQ(f.frameStatusBar().panelText("CoOrds"), QString::fromLatin1(s.coOrds)) << s.coOrds;
        EXPECT_EQ(f.frameStatusBar().panelText("DocSize"), QString::fromLatin1(s.docSize)) << s.docSize;
    }
}

// The scan yields in mid-pass, and the handler then issues commands that would change the text it
// is working on. They must have no effect during the pass, and the block must be gone afterwards.
TEST_F(FrameTest, CommandsThatChangeTheTextWaitForARunningPass)
{
    addTemplate("alpha.def", "Alpha", "aaa");
    BackWin &f = startFrame();
    const QString script = addScript("busy.aaa", "key one\nkey two\n");
    f.OpenFile(script);
    const auto wins = windowsOf(script);
    ASSERT_EQ(wins.size(), 1);
    Mainwin *win = wins.first();
    const QString before = win->TextArea->Text();
    // The clipboard needs content and the cut needs a selection; without them both commands would
    // change nothing anyway and the check would prove nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));

    // The user pastes and cuts from the menu while the pass yields.
    win->TextArea->setSelection(0, 3);
    // Counts yields, not commands: the commands are sent at the first yield only.
    int clicks = 0;
    {
        ScopedYield yield([&](YieldMode) {
            if (clicks++ == 0) {
                f.ActiveBar_ToolClick(QStringLiteral("miPaste"));
                f.ActiveBar_ToolClick(QStringLiteral("miCut"));
            }
        });
        win->ColourScan();
    }
    // Had the pass never yielded, no command would have been sent and the unchanged text would
    // mean nothing.
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(win->TextArea->Text(), before);
    EXPECT_EQ(win->TextArea->colourIndexAt(4), 1); // the pass wrote its colours (after "key")

    // Once it is done the same command works.
    f.ActiveBar_ToolClick(QStringLiteral("miPaste"));
    // Characters 0 to 3 are still selected after the pass, so the paste replaces "key" and leaves
    // " one" behind it.
    EXPECT_TRUE(win->TextArea->Text().startsWith(QStringLiteral("PASTED one")));
}

// Options and Set Fonts end by recolouring or refonting every window, and each window yields
// in turn: a window the user closes meanwhile is left out, not reached after it was freed.
TEST_F(FrameTest, AWindowClosedWhileEveryWindowIsUpdatedIsLeftOut)
{
    struct Command {
        const char *tool;
        std::function<void(BackWin &)> okInDialog;
    } commands[] = {
        {"Options", [](BackWin &f) { whileModal<frmOptions>([&] { f.tools().clickTool("Options"); },
                                                            [](frmOptions &d) { clickOn(d.OKButton); }); }},
        {"fntSet", [](BackWin &f) { whileModal<frmFontSet>([&] { f.tools().clickTool("fntSet"); },
                                                           [](frmFontSet &d) { clickOn(d.OKButton); }); }},
    };
    addTemplate("alpha.def", "Alpha", "aaa");
    BackWin &f = startFrame();
    for (const Command &c : commands) {
        SCOPED_TRACE(c.tool);
        // The tool's name keeps the files of the two rounds apart, as the window that stays is not
        // closed when its round ends.
        const QString stays = addScript(QStringLiteral("stays-%1.aaa").arg(c.tool), "key one\n");
        const QString goes = addScript(QStringLiteral("goes-%1.aaa").arg(c.tool), "key two\n");
        f.OpenFile(stays);
        f.OpenFile(goes);
        ASSERT_EQ(windowsOf(stays).size(), 1);
        ASSERT_EQ(windowsOf(goes).size(), 1);
        Mainwin *kept = windowsOf(stays).first();
        // A QPointer turns null when its window is destroyed, so both the handler and the final
        // check can ask about it without touching freed memory.
        QPointer<Mainwin> closing = windowsOf(goes).first();

        bool closed = false;
        {
            ScopedYield yield([&](YieldMode) {
                if (closed || !closing)
                    return;
                // Set before close(), so that a yield during the closing would not start a second
                // one.
                closed = true;
                ASSERT_TRUE(f.subWindowOf(closing)->close());
                // Runs the pending deferred deletes at once, so the window is really freed while
                // the command is still going through the windows, not just hidden.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
            c.okInDialog(f);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(closing.isNull());
        ASSERT_EQ(windowsOf(stays).size(), 1);
        // The script was given with \n, but the box holds \r\n.
        EXPECT_EQ(kept->TextArea->Text(), QStringLiteral("key one\r\n"));
    }
}
