#pragma once
// The frame's designed menus and toolbars: every named tool with caption, tip, description and
// category, and the bands (menu bar, menus, toolbars, pop-up, window tabs) that show them.

#include "platform/tool_design.h"

#include <QKeySequence>
#include <QList>

namespace qv {

// The built-in design; a reset of the toolbars returns to exactly this.
const ToolsDesign &designedLayout();

// Keyboard shortcuts of a designed tool (none for most tools).
QList<QKeySequence> designedShortcuts(const QString &toolName);
// Whether the tool's keys win over the focus widget's own claim on them.
bool designedShortcutFirst(const QString &toolName);

// Identifiers of the tools the frame adds at run time.
constexpr int kTemplateToolIdBase = 1000;   // "Template" & n
constexpr int kWindowToolIdBase = 3000;     // "miWList" & n, "tbWList" & n
constexpr int kMaxListedWindows = 1999;
constexpr int kResetToolbarsId = 20122;

} // namespace qv
