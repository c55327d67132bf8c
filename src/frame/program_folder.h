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

// The shipped files are compiled into the program (from data/ of the source tree), so any
// build or install folder seeds alike: templates and their help definitions under
// ":/templates", the program's own help under ":/help" (seeded into the folder's help/).
QString shippedTemplatesDir();
QString shippedHelpDir();

} // namespace qv
