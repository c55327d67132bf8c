#pragma once
// Key codes, shift states and the three key phases of the classic controls, on Qt key events.
// Handlers see KeyDown, then KeyPress for a key that types a character, then the control's
// own processing, then KeyUp; setting a code to 0 keeps the key (or character) from the
// control. Auto-repeat gives repeated KeyDown/KeyPress and a single KeyUp.

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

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
    vbKeyF1 = 112, // F1..F24 112..135
};

// Shift-state bits.
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Key code of a Qt key event; 0 when the key has no classic code.
int keyCodeOf(const QKeyEvent &e);
int keyCodeOfQtKey(int qtKey);
// Shift state of the modifiers: 1 Shift, 2 Ctrl, 4 Alt. Shift+Tab (Qt's Backtab) keeps Shift.
int shiftStateOf(const QKeyEvent &e);
// Character code the key press delivers (Tab 9, Enter 13, Backspace 8, Esc 27, printable
// characters by their code); 0 when the key types nothing (arrows, Delete, function keys).
int keyAsciiOf(const QKeyEvent &e);

// Event filter that turns a widget's Qt key events into the three phases. Each callback gets
// its code by reference; 0 consumes. A key whose KeyDown or KeyPress is consumed never reaches
// the widget.
class KeyAdapter : public QObject {
    Q_OBJECT
public:
    using KeyHandler = std::function<void(int &keyCode, int shift)>;
    using CharHandler = std::function<void(int &keyAscii)>;

    explicit KeyAdapter(QWidget *target);

    KeyHandler onKeyDown;
    CharHandler onKeyPress;
    KeyHandler onKeyUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
};

} // namespace qv
