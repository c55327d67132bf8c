#pragma once
// The completion list and the parameter tool tip exist once for the whole program. Their code
// registers here how to hide, show and unload them, so that the document windows and the
// frame can do so without knowing their classes.

#include <functional>

namespace qv {

struct PopupWindows {
    std::function<void(bool visible)> setContextListVisible;
    std::function<void(bool visible)> setToolTipVisible;
    std::function<void()> unloadContextList;
    std::function<void()> unloadToolTip;
};

PopupWindows &popupWindows();

// Clears ContextListShown and ToolTipShown and unloads both windows.
void unloadPopupWindows();

} // namespace qv
