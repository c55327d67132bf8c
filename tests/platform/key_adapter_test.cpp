/*
 * Turns Qt key presses into three numbers, a key code, a shift state and a character code, and
 * checks them against a table. Each row is built into one QKeyEvent, which is handed to the three
 * functions in turn. The checks do not stop at a mismatch, so one run reports each row that
 * differs.
 */
#include "platform/key_adapter.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

TEST(KeyAdapterTest, CodesShiftStatesAndCharacters)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code, shift, ascii;
    };
    // Shift counts 1, Control 2 and Alt 4, while the keypad modifier adds nothing. The code
    // follows the key and not the character: "(" gives 57, the same as the digit 9. Event text
    // alone does not decide the character: Delete, Control+1 and Control+[ carry text yet expect
    // 0, but Control+A keeps 1. Backtab reports Shift even when the event has no modifier.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", 9, 1, 9},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0, 8},
        {Qt::Key_Insert, Qt::ControlModifier, "", 45, 2, 0},
        {Qt::Key_Insert, Qt::ShiftModifier, "", 45, 1, 0},
        {Qt::Key_Delete, Qt::ShiftModifier, "\x7f", 46, 1, 0},
        {Qt::Key_Left, Qt::NoModifier, "", 37, 0, 0},
        {Qt::Key_Up, Qt::NoModifier, "", 38, 0, 0},
        {Qt::Key_Right, Qt::ShiftModifier, "", 39, 1, 0},
        {Qt::Key_Down, Qt::AltModifier, "", 40, 4, 0},
        {Qt::Key_PageUp, Qt::NoModifier, "", 33, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, "", 34, 0, 0},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, 1, 'A'},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 65, 2, 1},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, 0, '.'},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, "(", 57, 1, '('},
        {Qt::Key_ParenRight, Qt::ShiftModifier, ")", 48, 1, ')'},
        {Qt::Key_Eacute, Qt::NoModifier, "\u00e9", 0, 0, 0xe9},
        {Qt::Key_F1, Qt::NoModifier, "", 112, 0, 0},
        {Qt::Key_5, Qt::NoModifier, "5", 53, 0, '5'},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, 0, '5'},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 49, 1, '!'},
        {Qt::Key_NumLock, Qt::NoModifier, "", 144, 0, 0},
        {Qt::Key_1, Qt::ControlModifier, "1", 49, 2, 0},
        {Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", 219, 2, 0},
        {Qt::Key_Backtab, Qt::NoModifier, "", 9, 1, 9},
    };
    for (const Case &c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        // The message names just the key, so where a key has two rows, the expected value tells
        // which one failed.
        EXPECT_EQ(keyCodeOf(e), c.code) << c.key;
        EXPECT_EQ(shiftStateOf(e), c.shift) << c.key;
        EXPECT_EQ(keyAsciiOf(e), c.ascii) << c.key;
    }
}

