/*
 * Translates Qt key events into plain integers: a key code, a mask of shift-state bits and a
 * character code. keyCodeOf() settles the keypad digits, for which it needs the event's modifiers,
 * and leaves the rest to keyCodeOfQtKey(), which sees the key alone. keyAsciiOf() works separately
 * from both and looks at the key before it looks at the text. The functions keep no state, so they
 * can be called in any order.
 */
#include "platform/key_adapter.h"

#include <QKeyEvent>

namespace qv {

int keyCodeOfQtKey(int k)
{
    switch (k) {
    case Qt::Key_Backspace: return Key::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Return;
    case Qt::Key_Shift: return Key::Shift;
    case Qt::Key_Control: return Key::Control;
    case Qt::Key_Alt: return Key::Menu;
    case Qt::Key_Pause: return Key::Pause;
    case Qt::Key_CapsLock: return Key::Capital;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_NumLock: return Key::NumLock;
    case Qt::Key_ScrollLock: return Key::ScrollLock;
    default: break;
    }
    // Qt numbers these keys consecutively, so an offset is enough: Qt::Key_5 gives 48 + 5 = 53.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return Key::Digit0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return Key::A + (k - Qt::Key_A);
    // F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return Key::F1 + (k - Qt::Key_F1);
    // Shifted digits and punctuation keys of a US layout, as the original's key codes.
    switch (k) {
    // Qt reports the symbol typed, not the digit key beneath it. Shift+5 on a US keyboard arrives
    // as Key_Percent and gets 48 + 5 = 53, the same code as 5 without Shift.
    case Qt::Key_ParenRight: return Key::Digit0;
    case Qt::Key_Exclam: return Key::Digit0 + 1;
    case Qt::Key_At: return Key::Digit0 + 2;
    case Qt::Key_NumberSign: return Key::Digit0 + 3;
    case Qt::Key_Dollar: return Key::Digit0 + 4;
    case Qt::Key_Percent: return Key::Digit0 + 5;
    case Qt::Key_AsciiCircum: return Key::Digit0 + 6;
    case Qt::Key_Ampersand: return Key::Digit0 + 7;
    case Qt::Key_Asterisk: return Key::Digit0 + 8;
    case Qt::Key_ParenLeft: return Key::Digit0 + 9;
    // Both symbols of a key share one code here, so holding Shift does not change the key code.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

int keyCodeOf(const QKeyEvent &e)
{
    // The keypad test has to come before the general mapping, which would give these digits
    // 48..57. Keypad 5 becomes 96 + 5 = 101.
    const int k = e.key();
    // Keypad digits have codes of their own.
    if (k >= Qt::Key_0 && k <= Qt::Key_9 && (e.modifiers() & Qt::KeypadModifier))
        return Key::Numpad0 + (k - Qt::Key_0);
    return keyCodeOfQtKey(k);
}

int shiftStateOf(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= ShiftState::Shift;
    if (m & Qt::ControlModifier)
        s |= ShiftState::Ctrl;
    if (m & Qt::AltModifier)
        s |= ShiftState::Alt;
    return s;
}

int shiftStateOf(const QKeyEvent &e)
{
    const int s = shiftStateOf(e.modifiers());
    // Backtab itself implies Shift, so the bit is set even if the event's modifiers lack it.
    return e.key() == Qt::Key_Backtab ? s | ShiftState::Shift : s;
}

int keyAsciiOf(const QKeyEvent &e)
{
    // These keys are decided before the modifiers and the text are examined, so Ctrl+Backspace
    // still gives 8 and the arrows give 0 whatever text the event carries.
    switch (e.key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
    case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp:
    case Qt::Key_PageDown: case Qt::Key_Insert:
        return 0;
    default: break;
    }
    // Ctrl+letter gives its control character, as the classic controls deliver it; other
    // Ctrl combinations type nothing.
    if (e.modifiers() & Qt::ControlModifier) {
        // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
        if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
            return 1 + (e.key() - Qt::Key_A);
        return 0;
    }
    const QString t = e.text();
    if (t.isEmpty())
        return 0;
    const int c = t.at(0).unicode();
    // Control characters left in the text count as typing nothing, except a tab, which passes as
    // 9.
    if ((c < 32 && c != 9) || c == 127)
        return 0;
    return c;
}

} // namespace qv
