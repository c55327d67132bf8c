#pragma once
// What the completion list and the parameter tool tip have in common as windows: top-most
// without a title bar over their owner's top window, never taking the keyboard, and passing
// the keys that still reach them back to the document.

#include <QWidget>

class QKeyEvent;

namespace qv {

// Window flags to construct such a pop-up with.
inline constexpr Qt::WindowFlags kPopupWindowFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

// Shown without activating and never focused.
void makeNonActivating(QWidget &popup);

// Keeps `popup` on top of the top window of `owner` (or of nothing when there is no owner).
void placeOverOwner(QWidget &popup, QWidget *owner);

// Sends a copy of the key event to `target` and accepts the original; false (nothing done)
// when there is no target.
bool forwardKey(QKeyEvent &e, QWidget *target);

} // namespace qv
