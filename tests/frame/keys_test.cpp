// The keys a desktop user reaches for, typed into the text area of a started frame, and the
// menus' access keys.

#include "open_fixture.h"

#include "frame/frame_layout.h"
#include "platform/rich_text_box.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

using namespace qv;
using qvtest::FrameTest;

namespace {

class Keys : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "aaa");
        BackWin &f = startFrame();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    Mainwin *open(const QString &name, const QByteArray &text = "key other\n")
    {
        frame().OpenFile(addScript(name, text));
        auto *win = dynamic_cast<Mainwin *>(frame().activeChild());
        EXPECT_NE(win, nullptr);
        if (win)
            win->TextArea->setFocus();
        return win;
    }
    // The tool names the host's shortcuts fired, in order.
    QStringList clicks(const std::function<void()> &typing)
    {
        QStringList names;
        auto c = QObject::connect(&frame().tools(), &ToolControl::ToolClick,
                                  [&names](Tool *t) { names << t->Name(); });
        typing();
        QObject::disconnect(c);
        return names;
    }
};

} // namespace

TEST_F(Keys, CloseKeysCloseTheActiveWindowThroughItsSavePrompt)
{
    struct Case {
        Qt::Key key;
        int answer;
        bool closes;
    } cases[] = {{Qt::Key_W, MsgBoxResult::Cancel, false}, {Qt::Key_F4, MsgBoxResult::No, true}};
    open("other.aaa");
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key));
        QPointer<Mainwin> win = open("edited.aaa");
        ASSERT_TRUE(win);
        QTest::keyClicks(win->TextArea->widget(), "typed ");
        ASSERT_FALSE(win->isSaved());
        ScriptedMsgBox box([&c](const MsgBoxCall &) { return c.answer; });
        // The press closes the window: its release would reach a text area that is gone.
        QTest::keyPress(win->TextArea->widget(), c.key, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_TRUE(box.calls()[0].prompt.startsWith("Save changes to edited.aaa"))
            << box.calls()[0].prompt.toStdString();
        EXPECT_EQ(windowsOf(docsPath() + "/edited.aaa").size(), c.closes ? 0 : 1);
        EXPECT_EQ(windowsOf(docsPath() + "/other.aaa").size(), 1);
        if (win) {
            // What was typed is still there.
            EXPECT_TRUE(win->TextArea->Text().startsWith("typed key"));
            ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
            frame().subWindowOf(win->widget())->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(Keys, UndoAndRedoKeysReachTheirToolsFromTheTextArea)
{
    Mainwin *win = open("a.aaa");
    ASSERT_NE(win, nullptr);
    const QString before = win->TextArea->Text();
    ToolControl &tc = frame().tools();
    // While undo and redo have nothing to do the keys do nothing at all.
    tc.setEnabled("miUndo", false);
    tc.setEnabled("miRedo", false);
    EXPECT_TRUE(clicks([&] { QTest::keyClick(win->TextArea->widget(), Qt::Key_Z, Qt::ControlModifier); }).isEmpty());
    // With something to undo or redo they are the tools' keys, not the text control's.
    tc.setEnabled("miUndo", true);
    tc.setEnabled("miRedo", true);
    const QStringList fired = clicks([&] {
        QTest::keyClick(win->TextArea->widget(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(win->TextArea->widget(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(win->TextArea->widget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    });
    EXPECT_EQ(fired, QStringList({"miUndo", "miRedo", "miRedo"}));
    EXPECT_EQ(win->TextArea->Text(), before);
}

TEST_F(Keys, ClipboardKeysStayTheTextAreasAndTheMenusShowThem)
{
    struct Case {
        const char *tool;
        const char *keys;
    } cases[] = {{"miUndo", "Ctrl+Z"}, {"miRedo", "Ctrl+Y; Ctrl+Shift+Z"}, {"miCut", "Ctrl+X"},
                 {"miCopy", "Ctrl+C"}, {"miPaste", "Ctrl+V"}, {"miSelectAll", "Ctrl+A"}};
    Band *edit = frame().tools().band("mnuEdit");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        BandItem *item = edit->item(QString::fromLatin1(c.tool));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(QKeySequence::listToString(item->action()->shortcuts()), c.keys);
    }
    // Select All and Copy typed in the text area are its own: no tool click, the text is copied.
    Mainwin *win = open("b.aaa", "copied text\n");
    const QStringList fired = clicks([&] {
        QTest::keyClick(win->TextArea->widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(win->TextArea->widget(), Qt::Key_C, Qt::ControlModifier);
    });
    EXPECT_TRUE(fired.isEmpty()) << fired.join(',').toStdString();
    EXPECT_EQ(win->TextArea->SelLength(), win->TextArea->Text().size());
}

TEST_F(Keys, NoAccessKeyServesTwoItemsOfAMenu)
{
    for (const BandDesign &band : designedLayout().bands) {
        Band *b = frame().tools().band(band.name);
        if (!b || band.kind != BandKind::Menu)
            continue;
        QHash<QChar, QString> seen;
        for (BandItem *i : b->items()) {
            if (!i->tool() || i->tool()->isSeparator() || !i->tool()->Visible())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(i->displayCaption());
            if (key.isEmpty())
                continue;
            const QChar letter = QKeySequence(key[0].key()).toString().at(0).toUpper();
            EXPECT_FALSE(seen.contains(letter))
                << band.name.toStdString() << ": " << i->Caption().toStdString() << " and "
                << seen.value(letter).toStdString();
            seen.insert(letter, i->Caption());
        }
    }
}
