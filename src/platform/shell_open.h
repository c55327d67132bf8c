#pragma once
// Starting a command line as the shell's "open" did: documents and URLs through the desktop,
// programs directly with an argument list, never through a shell.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace qv {

struct ShellCommand {
    QString program;    // after the split (quotes removed)
    QString parameters; // the rest of the line, as it stands
};

// Quoted program: up to the closing quote, parameters from two characters after it (one
// separating character skipped; no closing quote: the rest is the program). Otherwise the
// program is the text before the first blank, the parameters the text after it.
ShellCommand splitShellCommand(const QString &command);

// Splits parameters like a command line: blanks separate, double quotes group (and are
// removed), "" inside quotes is a literal quote, \" a literal quote.
QStringList splitArguments(const QString &parameters);

// What would be started: a document or URL opened through the desktop, or a program.
struct ShellLaunch {
    enum Kind { Document, Url, Program } kind = Program;
    QString target;        // the file path, the URL, or the program
    QStringList arguments; // programs only
};

// Decides how a split command is started (a URL has a scheme of two letters or more; a path
// that is an existing file without the executable bit is a document).
ShellLaunch classifyShellCommand(const ShellCommand &command);

// The start itself; returns whether it succeeded. Tests replace it to record launches.
using ShellLauncher = std::function<bool(const ShellLaunch &)>;
void setShellLauncher(ShellLauncher launcher); // empty: the real start
bool launch(const ShellLaunch &what);

// Starts the command; on failure shows "An error occured when trying to execute the command:"
// and the command (critical icon, title "Error") with Frm as parent.
void ShellOpen(const QString &Command, QWidget *Frm = nullptr);
// The same for a command already split; Command is what the message shows.
void ShellOpen(const ShellLaunch &what, const QString &Command, QWidget *Frm = nullptr);

} // namespace qv
