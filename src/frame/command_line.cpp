/*
 * Sorts the program's arguments into known switches, mistyped switches and the pieces of one file
 * name, then turns that name into an absolute path on request. Parsing does not report anything
 * itself; the message functions only build text for a caller to show.
 */
#include "frame/command_line.h"

#include "common/declarations.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine cl;
    QStringList rest;
    // Known switches are tested first, so they win even over a file of that name. "/Foo" counts as
    // mistyped unless such a file exists, while "/home/a.txt" has a second slash and goes to the
    // file name.
    for (const QString &arg : arguments) {
        if (arg.compare(QLatin1String("/NoSubclassing"), Qt::CaseInsensitive) == 0)
            cl.switches << NoSubclassing;
        else if (arg.compare(QLatin1String("/ResetSettings"), Qt::CaseInsensitive) == 0)
            cl.switches << ResetSettings;
        else if (arg.compare(QLatin1String("/ResetToolbars"), Qt::CaseInsensitive) == 0)
            cl.switches << ResetToolbars;
        else if (arg.startsWith(QLatin1Char('/')) && arg.indexOf(QLatin1Char('/'), 1) < 0
                 && !QFileInfo::exists(arg))
            cl.unknownSwitches << arg;
        else
            rest << arg;
    }
    // An unquoted path with blanks arrives in pieces: "My" and "file.txt" become "My file.txt"
    // again.
    cl.fileArgument = rest.join(QLatin1Char(' ')).trimmed();
    return cl;
}

QString CommandLine::resolvedFile(const QString &callerFolder) const
{
    // Without this test an empty argument would resolve to the caller's folder itself.
    if (fileArgument.isEmpty())
        return QString();
    // An absolute argument ignores the folder; "../a.txt" against "/work/docs" becomes
    // "/work/a.txt".
    return QDir::cleanPath(QDir(callerFolder).absoluteFilePath(fileArgument));
}

QString invalidParameterMessage(const QString &token)
{
    return QStringLiteral("'") + messageExcerpt(token) +
           QStringLiteral("' is not a valid command line parameter.  Valid parameters are "
                          "'/ResetSettings', '/ResetToolbars' and '/NoSubclassing'.");
}

QString doesNotExistMessage(const QString &token)
{
    return QStringLiteral("\"") + messageExcerpt(token) + QStringLiteral("\" does not exist.");
}

QString notAFileMessage(const QString &token)
{
    return QStringLiteral("\"") + messageExcerpt(token)
        + QStringLiteral("\" is not a file that can be opened.");
}

} // namespace qv
