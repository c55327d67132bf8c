// Simplest working forms of frame operations whose real code belongs to other areas of the
// frame (catalogue and dialogs, opening, per-file information, dispatcher, menus and
// layout). When an area defines one of these in its own file, it deletes the block here.

#include "frame/backwin.h"


namespace qv {

// ---- dispatcher ----

void BackWin::ActiveBar_ToolClick(const QString &toolName)
{
    Q_UNUSED(toolName);
}

// ---- menus, window tabs, toolbar layout ----

void BackWin::UpdateWindowTabs(DocumentWindow *DontAdd)
{
    Q_UNUSED(DontAdd);
}

// ----

void BackWin::restoreDefaultLayout()
{
}

} // namespace qv
