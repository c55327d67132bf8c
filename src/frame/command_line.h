#pragma once
// The command line: the switches, matched without regard to case wherever they stand, and
// the file to open, made of the other arguments joined by blanks.

#include <QString>
#include <QStringList>

namespace qv {

struct CommandLine {
    enum Switch { NoSubclassing, ResetSettings, ResetToolbars };
    QList<Switch> switches;   // in the order given
    QString fileArgument;     // the other arguments joined by one blank; "" when none

    static CommandLine parse(const QStringList &arguments);
    // The file argument made absolute against the caller's folder ("" stays "").
    QString resolvedFile(const QString &callerFolder) const;
    // A file argument that looks like a mistyped switch ("/Foo": one leading slash and
    // no other) and names no file gets the invalid-parameter message.
    bool looksLikeSwitch() const;
};

// Messages of the command line.
QString invalidParameterMessage(const QString &token);
QString doesNotExistMessage(const QString &token);

} // namespace qv
