#pragma once
// Key codes, shift states and typed characters of the classic controls, taken from Qt key
// events, for the controls of our own that raise KeyDown/KeyPress/KeyUp (text box, list view).

#include <QtCore/qnamespace.h>

class QKeyEvent;

namespace qv {

// Key codes compared by the handlers.
namespace Key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;
inline constexpr int Pause = 19;
inline constexpr int Capital = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;   // digits 48..57
inline constexpr int A = 65;   // letters 65..90
inline constexpr int Numpad0 = 96; // keypad digits 96..105
inline constexpr int F1 = 112; // F1..F24 112..135
inline constexpr int NumLock = 144;
inline constexpr int ScrollLock = 145;
} // namespace Key

// Shift-state bits.
namespace ShiftState {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
} // namespace ShiftState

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
