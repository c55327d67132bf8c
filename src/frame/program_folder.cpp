#include "frame/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The resource lives in a static library: nothing would pull its registration into the
// program without this.
static void initShippedResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(shipped);
        return true;
    }();
    (void)done;
}

namespace qv {

namespace {

QString xdgFolder(const char *variable, const QString &fallback)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + fallback;
    return QDir::cleanPath(base + QStringLiteral("/Quorvantine"));
}

// Copies every file of the source tree that the target does not have yet.
void seedFrom(const QString &source, const QString &target)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString to = target + QLatin1Char('/') + QDir(source).relativeFilePath(it.filePath());
        if (QFileInfo::exists(to) || !QDir().mkpath(QFileInfo(to).path()))
            continue;
        if (QFile::copy(it.filePath(), to))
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
    initShippedResource();
    return QStringLiteral(":/templates");
}

QString shippedHelpDir()
{
    initShippedResource();
    return QStringLiteral(":/help");
}

bool prepareProgramFolder(const QString &folder)
{
    // A folder that holds templates is the user's; a new or empty one gets the shipped ones.
    const bool users = QFileInfo(folder).isDir() &&
                       !QDir(folder).entryList({QStringLiteral("*.def")}, QDir::Files).isEmpty();
    if (!users) {
        if (!QDir().mkpath(folder))
            return false;
        seedFrom(shippedTemplatesDir(), folder);
    }
    // The program's own help is added to any folder, pages already there kept.
    if (QFileInfo(shippedHelpDir()).isDir()) {
        const QString help = folder + QStringLiteral("/help");
        if (QDir().mkpath(help))
            seedFrom(shippedHelpDir(), help);
    }
    return true;
}

} // namespace qv
