#pragma once
// The command line: the switches, matched without regard to case wherever they stand, and
// the file to open, made of the other arguments joined by blanks.

#include <QString>
#include <QStringList>

namespace qv {

struct CommandLine {
    enum Switch { NoSubclassing, ResetSettings, ResetToolbars };
    QList<Switch> switches;   // in the order given
    // Arguments like "/Foo" (one leading slash, no other) that name no file: mistyped
    // switches, each reported on its own while the rest still opens.
    QStringList unknownSwitches;
    QString fileArgument;     // the other arguments joined by one blank; "" when none

    static CommandLine parse(const QStringList &arguments);
    // The file argument made absolute against the caller's folder ("" stays "").
    QString resolvedFile(const QString &callerFolder) const;
};

// Messages of the command line.
QString invalidParameterMessage(const QString &token);
QString doesNotExistMessage(const QString &token);
QString notAFileMessage(const QString &token);

} // namespace qv
