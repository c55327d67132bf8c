#include "frame/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv {

namespace {

QString xdgFolder(const char *variable, const QString &fallback)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + fallback;
    return QDir::cleanPath(base + QStringLiteral("/Quorvantine"));
}

// Copies every file of the source folder that the target does not have yet.
void seedFrom(const QString &source, const QString &target)
{
    QDirIterator it(source, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString to = target + QLatin1Char('/') + it.fileName();
        if (!QFileInfo::exists(to) && QFile::copy(it.filePath(), to))
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
    }
}

} // namespace

QString programFolderPath()
{
    const QString home = qEnvironmentVariable("QUORVANTINE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString settingsFolderPath()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString shippedTemplatesDir()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    // build/src/app/quorvantine and build/tests/x_tests sit two or three levels below the
    // source tree; an installed program finds its data under the prefix.
    const QStringList candidates = {
        exeDir + QStringLiteral("/../../../data/templates"),
        exeDir + QStringLiteral("/../../data/templates"),
        exeDir + QStringLiteral("/../share/quorvantine/templates"),
    };
    for (const QString &c : candidates) {
        QDir dir(c);
        if (dir.exists() && !dir.entryList({QStringLiteral("*.def")}, QDir::Files).isEmpty())
            return QDir::cleanPath(dir.absolutePath());
    }
    return QString();
}

bool prepareProgramFolder(const QString &folder)
{
    // A folder that holds templates is the user's; a new or empty one gets the shipped ones.
    if (QFileInfo(folder).isDir() &&
        !QDir(folder).entryList({QStringLiteral("*.def")}, QDir::Files).isEmpty())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    const QString shipped = shippedTemplatesDir();
    if (!shipped.isEmpty())
        seedFrom(shipped, folder);
    else if (QFileInfo(QStringLiteral(":/templates")).isDir())
        seedFrom(QStringLiteral(":/templates"), folder);
    return true;
}

} // namespace qv
