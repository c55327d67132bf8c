/*
 * Holds the program's one set of pop-up callbacks; unloading clears each shown flag first and
 * skips callbacks that were never set.
 */
#include "editor/popup_windows.h"

#include "common/settings.h"

namespace qv {

PopupWindows &popupWindows()
{
    static PopupWindows p;
    return p;
}

void unloadPopupWindows()
{
    runtimeFlags().ContextListShown = false;
    if (popupWindows().unloadContextList)
        popupWindows().unloadContextList();
    runtimeFlags().ToolTipShown = false;
    if (popupWindows().unloadToolTip)
        popupWindows().unloadToolTip();
}

} // namespace qv
