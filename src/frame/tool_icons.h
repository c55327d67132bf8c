#pragma once
// Images of the designed tools and the program's own icon. A tool shows the desktop theme's
// icon where the theme has one, else Qt's standard icon, else one drawn here.

#include <QIcon>
#include <QString>

namespace qv {

class ToolControl;

// The program's own icon (frame, children, dialogs, the desktop's task list).
QIcon programIcon();
// The image of a designed tool; null for tools that show none (menu titles, separators, the
// placeholders of the window list).
QIcon designedToolIcon(const QString &toolName);
// Gives every designed tool of the control its image.
void applyToolIcons(ToolControl &tools);
// Icons of the two kinds of child window.
QIcon documentWindowIcon();
QIcon templateWindowIcon();

} // namespace qv
