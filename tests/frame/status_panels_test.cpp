// The frame's status panels as a user sees them: the size of a new document, the lock keys.

#include "open_fixture.h"

#include "platform/lock_keys.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"

#include <QDir>
#include <QTest>

using namespace qv;
using qvtest::FrameTest;

// The template's text is the three lines one, two and three, which is where the expected "3 Lines"
// comes from. It is written to the home folder before the frame starts.
TEST_F(FrameTest, NewDocumentShowsTheSizeOfItsInitialText)
{
    const QString def = QDir(homePath()).filePath("three.def");
    ASSERT_TRUE(qvtest::writeFile(def, "T: 15\r\none\r\ntwo\r\nthree\r\nN: Three\r\nX: ttt\r\n"
                                       "D:  ;.()\r\nS: False\r\nC: #0000FF\r\n;Red\r\n\r\n"));
    m_ours << "three.def";
    BackWin &f = startFrame();
    // A one-line script comes first, so the panel holds "1 Line" and the later "3 Lines" has to
    // come from the new document.
    f.OpenFile(addScript("one.ttt", "single line"));
    ASSERT_EQ(f.frameStatusBar().panelText("DocSize"), "1 Line");

    ASSERT_TRUE(f.tools().clickTool("new"));
    auto *win = dynamic_cast<Mainwin *>(f.activeChild());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->caption(), "Untitled");
    EXPECT_EQ(f.frameStatusBar().panelText("DocSize"), "3 Lines");
}

TEST_F(FrameTest, CapsAndNumPanelsFollowTheLockKeys)
{
    // The reader below captures these by reference, so assigning to them changes what the next
    // reading reports.
    std::optional<bool> caps, num;   // nothing: the window system does not tell
    setLockKeyReader([&](LockKey k) { return k == LockKey::Caps ? caps : num; });
    // The panels follow what the reader reports, not the number of presses: the first row presses
    // Caps Lock with nothing reported and expects both panels off. The last row turns Caps off
    // while Num stays lit.
    struct Step {
        Qt::Key pressed;
        std::optional<bool> caps, num;
        bool capsShown, numShown;
    } steps[] = {
        {Qt::Key_CapsLock, std::nullopt, std::nullopt, false, false},
        {Qt::Key_CapsLock, true, false, true, false},
        {Qt::Key_NumLock, true, true, true, true},
        {Qt::Key_CapsLock, false, true, false, true},
    };
    addTemplate("alpha.def", "Alpha", "aaa");
    BackWin &f = startFrame();
    StatusPanel *capsPanel = f.frameStatusBar().panel(4);
    StatusPanel *numPanel = f.frameStatusBar().panel(5);
    ASSERT_EQ(capsPanel->text(), "CAPS");
    ASSERT_EQ(numPanel->text(), "NUM");
    auto *win = dynamic_cast<Mainwin *>(f.activeChild());
    ASSERT_NE(win, nullptr);
    for (const Step &s : steps) {
        caps = s.caps;
        num = s.num;
        QTest::keyClick(win->TextArea->widget(), s.pressed);
        EXPECT_EQ(capsPanel->isEnabled(), s.capsShown);
        EXPECT_EQ(numPanel->isEnabled(), s.numShown);
    }
    // Changed while another program was active: seen when this one is active again.
    caps = true;
    // The last step left Caps off, so a lit panel here proves a fresh reading without a key press.
    // sendEvent delivers at once, so no event loop has to run before the check.
    QEvent activate(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &activate);
    EXPECT_TRUE(capsPanel->isEnabled());
    // The reader refers to this test's locals, so it must be gone before they are. The Caps panel
    // is still lit here, which makes the check for grey below a real change.
    setLockKeyReader(nullptr);
    // Offscreen, as on any window system that does not tell: greyed.
    ASSERT_TRUE(f.tools().clickTool("new"));
    QTest::keyClick(dynamic_cast<Mainwin *>(f.activeChild())->TextArea->widget(), Qt::Key_CapsLock);
    EXPECT_FALSE(capsPanel->isEnabled());
    EXPECT_FALSE(numPanel->isEnabled());
}
