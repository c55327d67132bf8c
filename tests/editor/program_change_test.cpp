// The program's own changes of the text and the yields in the middle of the window's work: the
// flags come back exactly as they were, and a window that goes during a yield is not touched.

#include "editing_window.h"
#include "editor/program_change.h"
#include "editor/yield.h"
#include "support/mainwin_test_access.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

using namespace qv;
using qvtest::EditingWindowTest;

TEST(ProgramChangeTest, NestedChangesGiveBackTheOuterFlags)
{
    struct Case {
        bool dontChange;
        int undoMode;
    } cases[] = {{false, 0}, {true, 0}, {false, 1}, {true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dontChange << "/" << c.undoMode);
        bool dontChange = c.dontChange;
        int undoMode = c.undoMode;
        {
            ProgramChange outer(dontChange, undoMode);
            EXPECT_TRUE(dontChange);
            EXPECT_EQ(undoMode, 2);
            {
                ProgramChange inner(dontChange, undoMode);
                undoMode = 1; // what the inner change did to the mode must not leak out
            }
            EXPECT_TRUE(dontChange);
            EXPECT_EQ(undoMode, 2);
        }
        EXPECT_EQ(dontChange, c.dontChange);
        EXPECT_EQ(undoMode, c.undoMode);
    }
}

using ProgramChangeWindowTest = EditingWindowTest;

// The window's own edits (opening, fonts, line colours, a whole-document pass) run inside
// another program change and leave its flags in force.
TEST_F(ProgramChangeWindowTest, WindowEditsInsideAProgramChangeKeepItsFlags)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("a.js"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("document.write(x)\n");
    }
    struct Case {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"OpenFile", [&] { win->OpenFile(script); }},
        {"UpdateFont", [&] { win->UpdateFont(); }},
        {"ColourLines", [&] { qv::testAccess(*win).ColourLines(1, 1); }},
        {"ClearLineColour", [&] { qv::testAccess(*win).ClearLineColour(1); }},
        {"ColourScan", [&] { win->ColourScan(true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::testAccess(*win).UndoMode() = 1;
        {
            ProgramChange outer(qv::testAccess(*win).DontChange(), qv::testAccess(*win).UndoMode());
            c.run();
            EXPECT_TRUE(win->DontChange);
            EXPECT_EQ(qv::testAccess(*win).UndoMode(), 2);
        }
        EXPECT_FALSE(win->DontChange);
        EXPECT_EQ(qv::testAccess(*win).UndoMode(), 1);
    }
    qv::testAccess(*win).UndoMode() = 0;
}

// A window deleted while its whole-document pass yields: the pass stops without reading or
// writing the window's state again (run under valgrind or AddressSanitizer to see the reads).
TEST(ColourScanGoneTest, AWindowDeletedInsideThePassYieldIsLeftAlone)
{
    resetSettings();
    qvtest::FakeFrame frame;
    QPointer<QMdiSubWindow> sub = new QMdiSubWindow;
    QPointer<Mainwin> win = new Mainwin(frame);
    sub->setWidget(win);
    win->ensureLoaded();
    sub->show();
    colWord w;
    w.StartWord = QStringLiteral("if");
    w.Colour = 1;
    w.IncludeWord = true;
    TemplateModel &m = qv::testAccess(*win).templateModel();
    w.addTo(m.ColWords);
    m.Colours.add(0x0000FF);
    for (const char *d : {" ", "\r", "\n"})
        m.Delimeters.add(QString::fromLatin1(d));
    QString text;
    while (text.size() < 64 * 1024)
        text += QStringLiteral("if x then y\r\n");
    {
        ProgramChange change(qv::testAccess(*win).DontChange(), qv::testAccess(*win).UndoMode());
        win->TextArea->setText(text);
    }
    qv::testAccess(*win).colourContext().yieldIntervalMs = 0;

    int yields = 0;
    int yieldsAfterDelete = 0;
    {
        ScopedYield yield([&](YieldMode) {
            if (!sub) {
                ++yieldsAfterDelete;
                return;
            }
            if (++yields == 2) // the first is the freeze's own
                delete sub;    // the frame going down takes its children with it
        });
        win->ColourScan();
    }
    EXPECT_EQ(yields, 2);
    EXPECT_FALSE(win);
    EXPECT_EQ(yieldsAfterDelete, 0) << "the pass stopped at the yield the window went in";
}
