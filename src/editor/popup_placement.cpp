/*
 * Sets up pop-ups that show without taking the focus, ties them to their owner's window and
 * resends their keys.
 */
#include "editor/popup_placement.h"

#include <QApplication>
#include <QKeyEvent>

namespace qv {

void makeNonActivating(QWidget &popup)
{
    popup.setAttribute(Qt::WA_ShowWithoutActivating);
    popup.setFocusPolicy(Qt::NoFocus);
}

void placeOverOwner(QWidget &popup, QWidget *owner)
{
    QWidget *ownerTop = owner ? owner->window() : nullptr;
    // Qt hides a widget that is given a new parent, so this happens only on a real change; passing
    // the flags keeps it a window.
    if (popup.parentWidget() != ownerTop)
        popup.setParent(ownerTop, popup.windowFlags());
}

bool forwardKey(QKeyEvent &e, QWidget *target)
{
    if (!target)
        return false;
    QKeyEvent copy(e.type(), e.key(), e.modifiers(), e.text(), e.isAutoRepeat(), ushort(e.count()));
    QApplication::sendEvent(target, &copy);
    e.accept();
    return true;
}

} // namespace qv
