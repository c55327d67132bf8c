// The frame's status panels as a user sees them: the size of a new document, the lock keys.

#include "open_fixture.h"

#include "platform/status_bar.h"

#include <QDir>

using namespace qv;
using qvtest::FrameTest;

TEST_F(FrameTest, NewDocumentShowsTheSizeOfItsInitialText)
{
    const QString def = QDir(homePath()).filePath("three.def");
    ASSERT_TRUE(qvtest::writeFile(def, "T: 15\r\none\r\ntwo\r\nthree\r\nN: Three\r\nX: ttt\r\n"
                                       "D:  ;.()\r\nS: False\r\nC: #0000FF\r\n;Red\r\n\r\n"));
    m_ours << "three.def";
    BackWin &f = startFrame();
    f.OpenFile(addScript("one.ttt", "single line"));
    ASSERT_EQ(f.frameStatusBar().panelText("DocSize"), "1 Line");

    ASSERT_TRUE(f.tools().clickTool("new"));
    auto *win = dynamic_cast<Mainwin *>(f.activeChild());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->caption(), "Untitled");
    EXPECT_EQ(f.frameStatusBar().panelText("DocSize"), "3 Lines");
}
