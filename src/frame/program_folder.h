#pragma once
// Where the program keeps its own files: the template catalogue, FileInfo.ini,
// CustomToolbar.ab2, ~Preview.html and the help.

#include <QString>

namespace qv {

// $QUORVANTINE_HOME when set, else $XDG_DATA_HOME/Quorvantine (~/.local/share/Quorvantine).
QString programFolderPath();
// $XDG_CONFIG_HOME/Quorvantine (~/.config/Quorvantine): the registry file lives there.
QString settingsFolderPath();

// Creates the folder when it does not exist and then seeds it with the templates and help
// files shipped with the program. Files already there are never overwritten. False when the
// folder cannot be created.
bool prepareProgramFolder(const QString &folder);

// The shipped templates: data/templates of the source tree next to the build, or
// share/quorvantine/templates of the install prefix; "" when neither exists (the copy
// compiled into the program is used then).
QString shippedTemplatesDir();

} // namespace qv
