// Undo and redo on a started frame: typed with key clicks, undone and redone with the tools,
// the parking timer driven by the test.

#include "open_fixture.h"

#include "editor/context_list.h"
#include "editor/yield.h"
#include "platform/rich_text_box.h"
#include "platform/sub_timer.h"
#include "support/test_paths.h"
#include "support/mainwin_test_access.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace qv;
using qvtest::FrameTest;

class UndoRedo : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "aaa"); // colours "key"
        // The completion template, with a coloured word so that lines are coloured as they
        // change.
        ASSERT_TRUE(qvtest::writeFile(QDir(homePath()).filePath("completion.def"),
                                      qvtest::readFile(qvtest::dataDir() + "/completion.def")
                                          + "L: document 0  1 True\r\n"));
        m_ours << "completion.def";
        startFrame();
        doc = newDocument();
        ASSERT_NE(doc, nullptr);
    }

    Mainwin *newDocument()
    {
        frame().tools().clickTool("Template1");
        auto *w = dynamic_cast<Mainwin *>(frame().activeChild());
        if (w)
            w->TextArea->setFocus();
        return w;
    }
    // A script opened as the user opens one: its window becomes the one under test.
    void openScript(const QString &name, const QByteArray &bytes)
    {
        const QString path = addScript(name, bytes);
        frame().OpenFile(path);
        doc = windowsOf(path).value(0);
    }
    void activate(Mainwin *w)
    {
        QMdiSubWindow *sub = frame().subWindowOf(w);
        ASSERT_NE(sub, nullptr);
        sub->mdiArea()->setActiveSubWindow(sub);
        ASSERT_EQ(frame().activeChild(), static_cast<DocumentWindow *>(w));
    }

    void type(const QString &s)
    {
        for (QChar c : s) {
            if (c.unicode() < 128)
                QTest::keyClick(doc->TextArea->widget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, doc->TextArea->widget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(doc->TextArea->widget(), k, m); }
    bool click(const char *name) { return frame().tools().clickTool(QString::fromLatin1(name)); }
    bool enabled(const char *name) { return frame().tools().isEnabled(QString::fromLatin1(name)); }
    QString text() const { return doc->TextArea->Text(); }
    // More than 500 ms of quiet: the parked record is recorded.
    static void pause(Mainwin *w)
    {
        if (qv::testAccess(*w).tmrWait()->isRunning())
            emit qv::testAccess(*w).tmrWait()->ThatTime();
    }
    void pause() { pause(doc); }

    QPointer<Mainwin> doc;
};

TEST_F(UndoRedo, QuickTypingIsOneRecordUndoneAtOnceAndRedone)
{
    EXPECT_FALSE(enabled("miUndo"));
    type("abc");
    // Within the first 500 ms of the window's first typing: the parked change is undone.
    EXPECT_TRUE(enabled("miUndo"));
    EXPECT_TRUE(click("miUndo"));
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(enabled("miUndo"));
    EXPECT_TRUE(enabled("miRedo"));
    EXPECT_TRUE(click("miRedo"));
    EXPECT_EQ(text(), "abc");
    EXPECT_TRUE(enabled("miUndo"));
    EXPECT_FALSE(enabled("miRedo"));
    EXPECT_EQ(qv::testAccess(*doc).UndoList().count(), 1);
}

TEST_F(UndoRedo, KeysUndoAndRedoInTheTextArea)
{
    type("abc");
    QWidget *ta = doc->TextArea->widget();
    QTest::keyClick(ta, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "");
    QTest::keyClick(ta, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), "abc");
    QTest::keyClick(ta, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ta, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), "abc");
    // Nothing left to redo: the key does nothing.
    QTest::keyClick(ta, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), "abc");
}

TEST_F(UndoRedo, APauseBetweenKeysMakesTwoRecords)
{
    type("a");
    // The real timer, once: its 500 ms record the burst.
    EXPECT_TRUE(QTest::qWaitFor([&] { return qv::testAccess(*doc).UndoList().count() == 1; }, 5000));
    type("b");
    pause();
    EXPECT_EQ(qv::testAccess(*doc).UndoList().count(), 2);
    click("miUndo");
    EXPECT_EQ(text(), "a");
    click("miUndo");
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(enabled("miUndo"));
}

TEST_F(UndoRedo, TypingAfterUndoEmptiesTheRedoListOnceRecorded)
{
    type("hello");
    pause();
    key(Qt::Key_Left);
    key(Qt::Key_Backspace); // the second l
    pause();
    EXPECT_EQ(text(), "helo");
    click("miUndo");
    EXPECT_EQ(text(), "hello");
    EXPECT_TRUE(enabled("miRedo"));

    doc->TextArea->setSelStart(5);
    type("!");
    // Redo right after the typing: the typing is recorded first, and leaves nothing to redo.
    click("miRedo");
    EXPECT_EQ(text(), "hello!");
    EXPECT_FALSE(enabled("miRedo"));
    EXPECT_TRUE(qv::testAccess(*doc).RedoList().isEmpty());

    // The same once the pause records it.
    click("miUndo");
    EXPECT_EQ(text(), "hello");
    EXPECT_TRUE(enabled("miRedo"));
    type("?");
    EXPECT_TRUE(enabled("miRedo"));
    pause();
    EXPECT_FALSE(enabled("miRedo"));
    EXPECT_FALSE(click("miRedo"));
    EXPECT_EQ(text(), "hello?");
}

TEST_F(UndoRedo, UndoAndRedoLeaveCaretAndScrollWhereTheyWere)
{
    QString script;
    for (int i = 1; i <= 300; ++i)
        script += QStringLiteral("key %1 of the script\n").arg(i);
    openScript("long.aaa", script.toUtf8());
    ASSERT_NE(doc, nullptr);
    RichTextBox &ta = *doc->TextArea;

    // An edit far down, then the user goes back up and selects a word.
    ta.setSelStart(ta.lineStart(250));
    type("EDIT ");
    pause();
    ta.setSelection(ta.lineStart(3) + 5, 1);
    ta.setVScroll(2);
    const qsizetype start = ta.SelStart(), length = ta.SelLength();
    const int scroll = ta.vScroll();
    for (const char *tool : {"miUndo", "miRedo", "miUndo"}) {
        ASSERT_TRUE(click(tool)) << tool;
        EXPECT_EQ(ta.SelStart(), start) << tool;
        EXPECT_EQ(ta.SelLength(), length) << tool;
        EXPECT_EQ(ta.vScroll(), scroll) << tool;
        EXPECT_TRUE(ta.Enabled()) << tool;
    }
    EXPECT_EQ(text(), QString(script).replace("\n", "\r\n"));
}

TEST_F(UndoRedo, RecolouringAndFontKindsAddNothing)
{
    type("key ");
    pause();
    type("alert");
    // Within the burst and after it: the program's own changes keep the text and the history.
    for (const char *tool : {"miRefresh", "fntFixedWidth", "fntProportional"})
        ASSERT_TRUE(click(tool)) << tool;
    pause();
    for (const char *tool : {"miRefresh", "fntDOS"})
        ASSERT_TRUE(click(tool)) << tool;
    EXPECT_EQ(text(), "key alert");
    EXPECT_EQ(qv::testAccess(*doc).UndoList().count(), 2);
    EXPECT_TRUE(qv::testAccess(*doc).RedoList().isEmpty());
    EXPECT_EQ(doc->TextArea->colourIndexAt(4), 1);
    click("miUndo");
    EXPECT_EQ(text(), "key ");
    click("miUndo");
    EXPECT_EQ(text(), "");
}

// The commands that change the text are recorded as typing is: one record each, undone and
// redone exactly.
TEST_F(UndoRedo, CommandsThatChangeTheTextAreRecordedLikeTyping)
{
    openScript("commands.cmp", "    indented\nsecond line\n");
    ASSERT_NE(doc, nullptr);
    RichTextBox &ta = *doc->TextArea;
    QGuiApplication::clipboard()->setText("pasted\ntext");
    struct Step {
        const char *what;
        std::function<void()> setUp, act;
        QString after;
    };
    const Step steps[] = {
        {"un-indent", [&] { ta.setSelStart(6); }, [&] { key(Qt::Key_Backtab, Qt::ShiftModifier); },
         "indented\r\nsecond line\r\n"},
        {"completion", [&] { ta.setSelStart(ta.textLength()); type("document.wr"); },
         [&] { key(Qt::Key_Tab); }, "indented\r\nsecond line\r\ndocument.write"},
        {"tab", [&] { ta.setSelStart(0); }, [&] { key(Qt::Key_Tab); },
         "    indented\r\nsecond line\r\ndocument.write"},
        {"paste over lines", [&] { ta.setSelection(8, 10); }, [&] { click("miPaste"); },
         "    indepasted\r\ntextnd line\r\ndocument.write"},
        {"cut", [&] { ta.setSelection(0, 4); }, [&] { click("miCut"); },
         "indepasted\r\ntextnd line\r\ndocument.write"},
    };
    for (const Step &st : steps) {
        st.setUp();
        pause();
        const QString before = text();
        const qsizetype records = qv::testAccess(*doc).UndoList().count();
        st.act();
        pause();
        ASSERT_EQ(text(), st.after) << st.what;
        EXPECT_EQ(qv::testAccess(*doc).UndoList().count(), records + 1) << st.what;
        EXPECT_FALSE(doc->Saved) << st.what;
        click("miUndo");
        EXPECT_EQ(text(), before) << st.what;
        click("miRedo");
        EXPECT_EQ(text(), st.after) << st.what;
    }
}

TEST_F(UndoRedo, ReadFilesAndInitialTextStartAnEmptyHistory)
{
    openScript("opened.cmp", "first\nsecond\n");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(enabled("miUndo"));
    EXPECT_TRUE(qv::testAccess(*doc).UndoList().isEmpty());
    doc->TextArea->setSelStart(5);
    type(" one");
    click("miUndo");
    EXPECT_EQ(text(), "first\r\nsecond\r\n");
    EXPECT_FALSE(enabled("miUndo"));

    // A template with an initial text: the new window starts from it.
    QByteArray def = qvtest::defText("Starter", "sta");
    def.replace("T: 0\r\n", "T: 11\r\nfirst\r\nline\r\n");
    ASSERT_TRUE(qvtest::writeFile(QDir(homePath()).filePath("starter.def"), def));
    m_ours << "starter.def";
    frame().PopulateTemplates();
    frame().tools().clickTool("Template3");
    doc = dynamic_cast<Mainwin *>(frame().activeChild());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(text(), "first\r\nline");
    EXPECT_FALSE(enabled("miUndo"));
    doc->TextArea->setSelStart(0);
    type("the ");
    click("miUndo");
    EXPECT_EQ(text(), "first\r\nline");
    EXPECT_FALSE(enabled("miUndo"));
}

TEST_F(UndoRedo, ToolsFollowTheWindowThatIsActive)
{
    Mainwin *first = doc;
    type("abc");
    EXPECT_TRUE(enabled("miUndo"));
    Mainwin *second = newDocument();
    ASSERT_NE(second, first);
    EXPECT_FALSE(enabled("miUndo"));
    // The first window's burst is recorded while the second is active.
    pause(first);
    EXPECT_EQ(qv::testAccess(*first).UndoList().count(), 1);
    EXPECT_FALSE(enabled("miUndo"));
    EXPECT_FALSE(enabled("miRedo"));
    activate(first);
    EXPECT_TRUE(enabled("miUndo"));
    click("miUndo");
    EXPECT_EQ(first->TextArea->Text(), "");
    activate(second);
    EXPECT_FALSE(enabled("miUndo"));
    EXPECT_FALSE(enabled("miRedo"));
}

TEST_F(UndoRedo, UndoDuringAColouringPassDoesNothing)
{
    type("key alert");
    pause();
    int clicks = 0;
    {
        ScopedYield yield([&](YieldMode) {
            if (clicks++ == 0) {
                frame().ActiveBar_ToolClick("miUndo");
                frame().ActiveBar_ToolClick("miRedo");
            }
        });
        click("miRefresh");
    }
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(text(), "key alert");
    EXPECT_EQ(qv::testAccess(*doc).UndoList().count(), 1);
    click("miUndo");
    EXPECT_EQ(text(), "");
}

// Random edits of every kind the user makes, each recorded (some two to a burst): undoing them
// all gives the starting text back exactly, redoing them all the final text, and the tools are
// enabled exactly while their lists hold records. The same with the timer firing in every
// yield.
TEST_F(UndoRedo, UndoingEverythingGivesTheStartBackAndRedoingTheEnd)
{
    for (const bool timerInYields : {false, true}) {
        SCOPED_TRACE(timerInYields ? "timer in yields" : "timer between edits");
        openScript(timerInYields ? "start2.cmp" : "start.cmp", "first line\n    indented\n\ndocument.title\nlast");
        ASSERT_NE(doc, nullptr);
        RichTextBox &ta = *doc->TextArea;
        const QString start = text();
        QRandomGenerator rng(1712);
        // The parked record may also be recorded in the middle of a change's handling, whenever
        // it yields (its line colouring, its panels).
        std::optional<ScopedYield> yield;
        int yields = 0;
        if (timerInYields)
            yield.emplace([this, &yields](YieldMode mode) {
                ++yields;
                pause();
                QCoreApplication::processEvents(mode == YieldMode::KeepInput ? QEventLoop::ExcludeUserInputEvents
                                                                             : QEventLoop::AllEvents);
            });
        auto anyLine = [&] { return qsizetype(rng.bounded(int(ta.lineCount()))); };
        auto toolsMatchLists = [&] {
            return enabled("miUndo") == !qv::testAccess(*doc).UndoList().isEmpty() && enabled("miRedo") == !qv::testAccess(*doc).RedoList().isEmpty();
        };
        int edits = 0, completions = 0;
        for (int step = 0; step < 60; ++step) {
            const QString before = text();
            switch (rng.bounded(7)) {
            case 0:
                ta.setSelStart(ta.lineStart(anyLine()) + rng.bounded(3));
                type(QStringList{"x", "ab ", "Жé", ""}[rng.bounded(4)]);
                break;
            case 1:
                ta.setSelStart(ta.lineStart(anyLine()));
                key(Qt::Key_Return);
                break;
            case 2: // Backspace at a line start joins two lines
                ta.setSelStart(ta.lineStart(anyLine()));
                key(Qt::Key_Backspace);
                break;
            case 3: { // paste over a selection of several lines
                const qsizetype a = ta.lineStart(anyLine());
                ta.setSelection(a, qMin<qsizetype>(ta.textLength() - a, 12));
                QGuiApplication::clipboard()->setText(QStringList{"P\nQ", "one", "\U0001F600\n"}[rng.bounded(3)]);
                click("miPaste");
                break;
            }
            case 4: // indent, then un-indent the caret's line
                ta.setSelStart(ta.lineStart(anyLine()));
                key(Qt::Key_Tab);
                if (rng.bounded(2))
                    pause();
                key(Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case 5: { // a completion
                ta.setSelStart(ta.lineStart(anyLine()));
                type("document.wr");
                key(Qt::Key_Tab);
                if (text().count("document.write") > before.count("document.write"))
                    ++completions;
                break;
            }
            default: // a selection typed over
                ta.setSelection(ta.lineStart(anyLine()), 3);
                type("Z");
                break;
            }
            if (text() != before)
                ++edits;
            if (rng.bounded(4))
                pause();
            qv::testAccess(*doc).closeContextList();
        }
        pause();
        ASSERT_GT(edits, 30);
        ASSERT_GT(completions, 0);
        ASSERT_EQ(yields > 0, timerInYields);
        ASSERT_TRUE(toolsMatchLists());
        const QString end = text();

        int undos = 0;
        while (enabled("miUndo") && undos < 200) {
            click("miUndo");
            ++undos;
            ASSERT_TRUE(toolsMatchLists()) << undos;
        }
        EXPECT_EQ(text(), start);
        EXPECT_TRUE(qv::testAccess(*doc).UndoList().isEmpty());
        int redos = 0;
        while (enabled("miRedo") && redos < 200) {
            click("miRedo");
            ++redos;
            ASSERT_TRUE(toolsMatchLists()) << redos;
        }
        EXPECT_EQ(redos, undos);
        EXPECT_EQ(text(), end);
    }
}
