// The keys a desktop user reaches for, typed into the text area of a started frame, and the
// menus' access keys.

#include "open_fixture.h"

#include "frame/frame_layout.h"
#include "platform/rich_text_box.h"

#include <QAction>
#include <QApplication>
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
    } cases[] = {{"miUndo", "Ctrl+Z"}, {"miRedo", "Ctrl+Y"}, {"miCut", "Ctrl+X"},
                 {"miCopy", "Ctrl+C"}, {"miPaste", "Ctrl+V"}, {"miSelectAll", "Ctrl+A"}};
    Band *edit = frame().tools().band("mnuEdit");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        BandItem *item = edit->item(QString::fromLatin1(c.tool));
        ASSERT_NE(item, nullptr);
        // The menu shows the first key; the tool's own action alone holds them.
        EXPECT_EQ(item->action()->text().section('\t', 1), c.keys);
        EXPECT_TRUE(item->action()->shortcuts().isEmpty());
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

namespace {

// Opens the Edit menu with its access key and leaves it with Esc, as a user looking for a
// command and changing their mind does.
void openAndLeaveEditMenu(QWidget *typingInto)
{
    QTest::keyClick(typingInto, Qt::Key_E, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "mnuEdit");
    QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace

TEST_F(Keys, RedoKeyRedoesAfterTheEditMenuWasOpenedAndLeft)
{
    Mainwin *win = open("r.aaa", "");
    ASSERT_NE(win, nullptr);
    QTest::keyClicks(win->TextArea->widget(), "typed");
    QTest::keyClick(win->TextArea->widget(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(win->TextArea->Text(), "");
    openAndLeaveEditMenu(win->TextArea->widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(win->TextArea->Text(), "typed");
}

TEST_F(Keys, EveryDesignedKeyFiresItsToolOnceAfterTheEditMenuWasOpenedAndLeft)
{
    struct Case {
        const char *tool;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"miUndo", Qt::Key_Z, Qt::ControlModifier},  {"miRedo", Qt::Key_Y, Qt::ControlModifier},
        {"miRedo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {"miCut", Qt::Key_X, Qt::ControlModifier},   {"miCopy", Qt::Key_C, Qt::ControlModifier},
        {"miPaste", Qt::Key_V, Qt::ControlModifier}, {"miSelectAll", Qt::Key_A, Qt::ControlModifier},
        {"miFind", Qt::Key_F, Qt::ControlModifier},  {"miFindNext", Qt::Key_F3, Qt::NoModifier},
        {"miReplace", Qt::Key_H, Qt::ControlModifier}, {"miRefresh", Qt::Key_F5, Qt::NoModifier},
        {"WordHelp", Qt::Key_F1, Qt::NoModifier},    {"new", Qt::Key_N, Qt::ControlModifier},
        {"open", Qt::Key_O, Qt::ControlModifier},    {"save", Qt::Key_S, Qt::ControlModifier},
    };
    Mainwin *win = open("k.aaa");
    ASSERT_NE(win, nullptr);
    ToolControl &tc = frame().tools();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool + (" " + QKeySequence(c.key | c.mods).toString()).toStdString());
        Tool *tool = tc.tool(QString::fromLatin1(c.tool));
        ASSERT_NE(tool, nullptr);
        win->TextArea->setFocus();
        openAndLeaveEditMenu(win->TextArea->widget());
        // Opening the menu brings the Edit tools up to date; whatever they have to work on here
        // is beside the point.
        tc.setEnabled(tool->Name(), true);
        // The tool's action is what a key reaches; its handlers (dialogs, new windows) stay out.
        QSignalSpy fired(tool->action(), &QAction::triggered);
        {
            const QSignalBlocker quiet(&tc);
            QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        }
        EXPECT_EQ(fired.size(), 1);
    }
}
