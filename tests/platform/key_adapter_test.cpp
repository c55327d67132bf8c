#include "platform/key_adapter.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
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
    };
    for (const Case &c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(keyCodeOf(e), c.code) << c.key;
        EXPECT_EQ(shiftStateOf(e), c.shift) << c.key;
        EXPECT_EQ(keyAsciiOf(e), c.ascii) << c.key;
    }
}

TEST(KeyAdapterTest, PhasesInOrderWithConsumption)
{
    QPlainTextEdit edit;
    KeyAdapter keys(&edit);
    QStringList log;
    int consumeDown = -1, consumeChar = -1;
    keys.onKeyDown = [&](int &code, int shift) {
        log << QStringLiteral("down %1/%2 [%3]").arg(code).arg(shift).arg(edit.toPlainText());
        if (code == consumeDown)
            code = 0;
    };
    keys.onKeyPress = [&](int &ascii) {
        log << QStringLiteral("press %1 [%2]").arg(ascii).arg(edit.toPlainText());
        if (ascii == consumeChar)
            ascii = 0;
    };
    keys.onKeyUp = [&](int &code, int) {
        log << QStringLiteral("up %1 [%2]").arg(code).arg(edit.toPlainText());
    };

    QTest::keyClick(&edit, Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(log, QStringList({"down 88/0 []", "press 120 []", "up 88 [x]"}));

    // A consumed key-down never reaches the control, nor its key press.
    log.clear();
    consumeDown = 9;
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"down 9/0 [x]", "up 9 [x]"}));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("x"));

    // A consumed character: the key-down ran, nothing is inserted.
    log.clear();
    consumeChar = 'y';
    QTest::keyClick(&edit, Qt::Key_Y);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("x"));
    EXPECT_EQ(log.size(), 3);

    // A changed character is inserted in place of the typed one.
    keys.onKeyPress = [&](int &ascii) { if (ascii == 'z') ascii = 'Z'; };
    QTest::keyClick(&edit, Qt::Key_Z);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("xZ"));

    // Auto-repeat: repeated down and press, a single release.
    log.clear();
    keys.onKeyPress = nullptr;
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"), i > 0);
        QApplication::sendEvent(&edit, &press);
        if (i < 2) {
            QKeyEvent rel(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"), true);
            QApplication::sendEvent(&edit, &rel);
        }
    }
    QKeyEvent last(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"), false);
    QApplication::sendEvent(&edit, &last);
    EXPECT_EQ(log.filter(QStringLiteral("down")).size(), 3);
    EXPECT_EQ(log.filter(QStringLiteral("up")).size(), 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("xZqqq"));
}
