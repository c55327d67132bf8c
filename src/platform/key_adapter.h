#pragma once
// Key codes, shift states and typed characters of the classic controls, taken from Qt key
// events, for the controls of our own that raise KeyDown/KeyPress/KeyUp (text box, list view).

#include <QtCore/qnamespace.h>

class QKeyEvent;

namespace qv {

// Virtual-key codes compared by the handlers.
enum VbKeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,   // digits 48..57
    vbKeyA = 65,   // letters 65..90
    vbKeyNumpad0 = 96, // keypad digits 96..105
    vbKeyF1 = 112, // F1..F24 112..135
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
};

// Shift-state bits.
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Key code of a Qt key event; 0 when the key has no classic code.
int keyCodeOf(const QKeyEvent &e);
int keyCodeOfQtKey(int qtKey);
// Shift state of the modifiers: 1 Shift, 2 Ctrl, 4 Alt. Shift+Tab (Qt's Backtab) keeps Shift.
int shiftStateOf(const QKeyEvent &e);
int shiftStateOf(Qt::KeyboardModifiers m);
// Character code the key press delivers (Tab 9, Enter 13, Backspace 8, Esc 27, Ctrl+letter
// its control character, printable characters by their code); 0 when the key types nothing
// (arrows, Delete, function keys, other Ctrl combinations).
int keyAsciiOf(const QKeyEvent &e);

} // namespace qv
