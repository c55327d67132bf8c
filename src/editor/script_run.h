#pragma once
// Running a document: the preview page a JavaScript document is wrapped in, and the command a
// template's run line becomes for a saved file. No window and no process here.

#include "platform/shell_open.h"

#include <QString>

namespace qv {

// The page written to "~Preview.html" for a document text (line breaks as CR LF): an HTML
// document as it stands, otherwise a test page that runs the script once and offers a line to
// run more.
QString javaScriptPreviewPage(const QString &text);

// The run command split once into program and arguments, then "%s" (exact letter case)
// replaced by the file's path inside each of them, so that a path with blanks, quotes or ";"
// stays one argument.
ShellLaunch runCommandFor(const QString &execCommand, const QString &fileName);

} // namespace qv
