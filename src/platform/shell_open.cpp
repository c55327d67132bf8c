/*
 * Runs a command line given as one string: it is split into program and parameters, classified as
 * document, URL or program, and handed to the desktop services or started as a process. A launcher
 * set through `setShellLauncher` replaces that last step. Only `ShellOpen` reports to the user,
 * with a message box when the launch returns false.
 */
#include "platform/shell_open.h"
#include "common/declarations.h"

#include "platform/msg_box.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace qv {

ShellCommand splitShellCommand(const QString &command)
{
    ShellCommand r;
    if (command.startsWith(QLatin1Char('"'))) {
        const qsizetype close = command.indexOf(QLatin1Char('"'), 1);
        if (close < 0) {
            r.program = command.mid(1);
            return r;
        }
        r.program = command.mid(1, close - 1);
        // Skips the closing quote and the blank after it: "\"C:\a b\x.exe\" /q" gives the
        // parameters "/q". Without a closing quote, everything counts as program.
        r.parameters = command.mid(close + 2);
        return r;
    }
    const qsizetype blank = command.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        r.program = command;
        return r;
    }
    r.program = command.left(blank);
    r.parameters = command.mid(blank + 1);
    return r;
}

// `have` records that an argument has begun even if it is still empty, so a "" between blanks
// yields an empty argument while repeated blanks yield none.
QStringList splitArguments(const QString &parameters)
{
    QStringList args;
    QString cur;
    bool inQuotes = false, have = false;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QChar c = parameters[i];
        // Only a backslash right before a quote is an escape; others, as in Windows paths, are
        // kept.
        if (c == QLatin1Char('\\') && i + 1 < parameters.size() && parameters[i + 1] == QLatin1Char('"')) {
            cur += QLatin1Char('"');
            have = true;
            ++i;
        } else if (c == QLatin1Char('"')) {
            // Inside quotes a doubled quote is one literal quote and doesn't end the quoted part.
            if (inQuotes && i + 1 < parameters.size() && parameters[i + 1] == QLatin1Char('"')) {
                cur += QLatin1Char('"');
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            have = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !inQuotes) {
            if (have)
                args << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have)
        args << cur;
    return args;
}

ShellLaunch classifyShellCommand(const ShellCommand &command)
{
    ShellLaunch l;
    l.target = command.program;
    // A scheme of two or more letters, so that a Windows drive ("C:") is not taken for one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QFileInfo fi(command.program);
    // Existing files are looked at before schemes, so a file whose name resembles a URL isn't
    // opened as one. Parameters are used only for programs.
    if (fi.isFile() && !fi.isExecutable()) {
        l.kind = ShellLaunch::Document;
        l.target = fi.absoluteFilePath();
    } else if (!fi.exists() && scheme.match(command.program).hasMatch()) {
        l.kind = ShellLaunch::Url;
    } else {
        l.kind = ShellLaunch::Program;
        l.arguments = splitArguments(command.parameters);
    }
    return l;
}

namespace {
ShellLauncher &launcher()
{
    // Created on first use, so it exists whenever the setter or `launch` asks for it.
    static ShellLauncher l;
    return l;
}
} // namespace

void setShellLauncher(ShellLauncher l)
{
    launcher() = std::move(l);
}

bool launch(const ShellLaunch &what)
{
    if (launcher())
        return launcher()(what);
    switch (what.kind) {
    case ShellLaunch::Document: return QDesktopServices::openUrl(QUrl::fromLocalFile(what.target));
    case ShellLaunch::Url: return QDesktopServices::openUrl(QUrl(what.target));
    case ShellLaunch::Program:
        if (what.target.isEmpty())
            return false;
        // True means the process started; its exit code isn't waited for.
        return QProcess::startDetached(what.target, what.arguments);
    }
    return false;
}

void ShellOpen(const QString &Command, QWidget *Frm)
{
    ShellOpen(classifyShellCommand(splitShellCommand(Command)), Command, Frm);
}

void ShellOpen(const ShellLaunch &what, const QString &Command, QWidget *Frm)
{
    if (launch(what))
        return;
    MsgBox(QStringLiteral("An error occured when trying to execute the command:\r\n\r\n") + messageExcerpt(Command), MsgBoxIcon::Critical,
           QStringLiteral("Error"), Frm);
}

} // namespace qv
