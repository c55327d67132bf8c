// Tab, Shift+Tab, Enter with auto-indent, overtype, clipboard shortcuts and Esc, as typed.

#include "editing_window.h"
#include "platform/status_bar.h"
#include "support/mainwin_test_access.h"

using namespace qv;
using qvtest::EditingWindowTest;

using EditingKeysTest = EditingWindowTest;

// Selection "bc" (start 1, length 2) is replaced by TabWidth blanks, so width 4 gives "a    def"
// with the caret at 5. Width 0 still removes the selection: the result is "adef" with the caret at
// 1.
TEST_F(EditingKeysTest, TabInsertsBlanksInPlaceOfTheSelection)
{
    for (int width : {4, 2, 0}) {
        settings().TabWidth = width;
        setText(QStringLiteral("abcdef"));
        setCaret(1, 2);
        key(Qt::Key_Tab);
        EXPECT_EQ(text(), QStringLiteral("a") + QString(width, ' ') + QStringLiteral("def"));
        EXPECT_EQ(caret(), 1 + width);
        EXPECT_FALSE(text().contains('\t'));
    }
}

TEST_F(EditingKeysTest, ShiftTabUnindentsTheCaretLine)
{
    // Caret positions count CR and LF as two characters. In the middle-line row the second line
    // starts at 3, so a caret after "bc" is at 3 + 4 + 2 = 9 and lands on 5 once four blanks are
    // gone. With the caret inside the blanks, at 4, it stops at the line start 3 and doesn't slide
    // back into the line before. Three blanks are fewer than a full step, and none of them is
    // removed.
    struct Case {
        const char *name;
        QString text;
        qsizetype caret;
        QString after;
        qsizetype caretAfter;
    } cases[] = {
        {"first line", "      ab\r\nx", 7, "  ab\r\nx", 3},
        {"middle line, caret at its end", "a\r\n    bc\r\nz", 9, "a\r\nbc\r\nz", 5},
        {"last line without a break", "a\r\n     q", 9, "a\r\n q", 5},
        {"caret inside the blanks", "a\r\n    bc", 4, "a\r\nbc", 3},
        {"fewer blanks than the tab width", "a\r\n   bc", 7, "a\r\n   bc", 7},
        {"caret on another line stays", "x\r\n", 0, "x\r\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.text);
        setCaret(c.caret);
        // Set after the text and caret are in place, so a false value later can come from the key
        // press and not from the setup.
        win->Saved = true;
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(caret(), c.caretAfter);
        if (c.after != c.text)
            EXPECT_FALSE(win->Saved) << "an un-indent is an edit of the document";
    }
}

TEST_F(EditingKeysTest, EnterCopiesTheLineIndent)
{
    // The whole indent of the line is copied, even when the caret stands inside it: with the caret
    // at 1 in "   abc" the new line gets the three copied blanks plus the two that were right of
    // the caret, five in all.
    struct Case { QString text; qsizetype caret; QString after; } cases[] = {
        {"   abc", 4, "   a\r\n   bc"},
        {"   abc", 1, " \r\n     abc"},
        {"abc", 3, "abc\r\n"},
        {"x\r\n  y", 6, "x\r\n  y\r\n  "},
    };
    for (const Case &c : cases) {
        setText(c.text);
        setCaret(c.caret);
        key(Qt::Key_Return);
        EXPECT_EQ(text(), c.after);
        // The text right of the caret is carried over unchanged, so the expected caret is measured
        // from the end: for the first row 11 - (6 - 4) = 9, just behind the copied blanks.
        EXPECT_EQ(caret(), c.after.size() - (c.text.size() - c.caret));
    }
    // Without auto-indent the control breaks the line itself.
    settings().AutoIndent = false;
    setText(QStringLiteral("  ab"));
    key(Qt::Key_Return);
    EXPECT_EQ(text(), QStringLiteral("  ab\r\n"));
}

TEST_F(EditingKeysTest, EnterWithTheListUpCompletes)
{
    for (bool newLine : {true, false}) {
        settings().NewLineForEnter = newLine;
        setText(QStringLiteral("  "));
        // Typed key by key, since the list has to come up in answer to typing; setText puts only
        // the indent in place.
        type(QStringLiteral("document.on"));
        // Without the list Enter would be an ordinary line break, and the comparison below would
        // say nothing about completion.
        ASSERT_TRUE(listUp());
        key(Qt::Key_Return);
        EXPECT_EQ(text(), newLine ? QStringLiteral("  document.onload\r\n  ")
                                  : QStringLiteral("  document.onload"));
    }
    // NewLineForEnter is still false from the last pass of the loop, so the break expected below
    // doesn't come from that setting.
    settings().AutoIndent = false;
    setText(QString());
    type(QStringLiteral("document.fo"));
    key(Qt::Key_Return); // CR is a delimiter: it completes, then the control breaks the line
    EXPECT_EQ(text(), QStringLiteral("document.forms\r\n"));
}

TEST_F(EditingKeysTest, OvertypeKeys)
{
    StatusBar &bar = frame.frameStatusBar();
    // FakeFrame starts with three panels. Two fillers take places 4 and 5 so that "Ins" becomes
    // panel 6, the one whose enabled state is checked below.
    bar.addPanel(QStringLiteral("p4"));
    bar.addPanel(QStringLiteral("p5"));
    bar.addPanel(QStringLiteral("Ins"));

    setText(QStringLiteral("abcd\r\nef"));
    setCaret(2);
    key(Qt::Key_Insert);
    EXPECT_TRUE(qv::testAccess(*win).Overtype());
    EXPECT_TRUE(bar.panel(6)->isEnabled());
    EXPECT_EQ(selLength(), 1); // the one-character overtype caret

    key(Qt::Key_Left);
    EXPECT_EQ(caret(), 1);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(caret(), 0);
    EXPECT_TRUE(qv::testAccess(*win).OvertypeSel());
    key(Qt::Key_Left, Qt::ShiftModifier); // nothing left of the start
    EXPECT_EQ(caret(), 0);
    // The start of the selection moves from 0 back to 1, so Shift+Right shrinks the grown
    // selection from its left end; the text stays as it was throughout.
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(caret(), 1);
    EXPECT_EQ(text(), QStringLiteral("abcd\r\nef"));

    // Backspace deletes the character before the overtype caret; a line break goes whole.
    setCaret(3, 1);
    // Cleared by hand so that the one-character selection just set counts as the overtype caret
    // and not as a selection left from the Shift+arrow steps. Backspace then removes "c" at 2 and
    // leaves the selected "d".
    qv::testAccess(*win).OvertypeSel() = false;
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("abd\r\nef"));
    // The caret covers "e" at 5, with CR at 3 and LF at 4. One Backspace has to take both, or half
    // a line break would stay behind.
    setCaret(5, 1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("abdef"));
    setCaret(0, 1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("abdef"));
    // A caret grown to the left and shrunk back is the one-character caret again.
    setText(QStringLiteral("abcdefg"));
    // Starts on "d" in "abcdefg". After growing and shrinking, Backspace must remove "c" before
    // the caret; were the selection still taken as one made by the user, "d" itself would go.
    setCaret(3, 1);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(selLength(), 1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("abdefg"));
    // a selection of more than one character goes as it is
    setCaret(1, 3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("afg"));

    // At a line end the caret selects nothing, and Enter keeps the character under the caret.
    setText(QStringLiteral("ab\r\ncd"));
    // Pressed twice, Insert switches overtype off and on again, which leaves the mode as it was
    // but forms the caret anew at the current position.
    key(Qt::Key_Insert);
    key(Qt::Key_Insert);
    EXPECT_TRUE(qv::testAccess(*win).Overtype());
    setCaret(2);
    key(Qt::Key_Insert);
    key(Qt::Key_Insert);
    EXPECT_EQ(selLength(), 0);
    setCaret(1, 1);
    // The overtype caret is itself a selection of "b", so a plain Enter in the control would
    // replace that letter with the break.
    key(Qt::Key_Return);
    EXPECT_EQ(text(), QStringLiteral("a\r\nb\r\ncd"));

    key(Qt::Key_Insert);
    EXPECT_FALSE(qv::testAccess(*win).Overtype());
    EXPECT_FALSE(bar.panel(6)->isEnabled());
    EXPECT_EQ(selLength(), 0);
}

TEST_F(EditingKeysTest, ClipboardShortcutsGoToTheDispatcher)
{
    setText(QStringLiteral("hello"));
    // With "ell" selected, a cut or paste done by the control as well would show up in the text.
    setCaret(1, 3);
    key(Qt::Key_Insert, Qt::ControlModifier);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(frame.toolClicks, QStringList({"miCopy", "miPaste", "miCut"}));
    EXPECT_EQ(text(), QStringLiteral("hello")); // the control did nothing itself
    // Other shift states are left to the control.
    key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    // Still the three clicks from above: Ctrl+Shift+Insert must not count as either Copy or Paste.
    EXPECT_EQ(frame.toolClicks.size(), 3);
}

TEST_F(EditingKeysTest, EscStopsAColouringPass)
{
    // No pass is really under way; the running flag is set by hand, and the key is expected to
    // clear it.
    qv::testAccess(*win).HighlightRunning() = true;
    key(Qt::Key_Escape);
    EXPECT_FALSE(qv::testAccess(*win).HighlightRunning());
}
