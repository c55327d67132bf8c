// The per-file memory on disk: read once at start-up, written once at exit.

#include "frame/backwin.h"
#include "common/declarations.h"

#include "common/settings.h"
#include "frame/file_info_file.h"
#include "platform/msg_box.h"

#include <QDir>

namespace qv {

namespace {
QString fileInfoPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("FileInfo.ini"));
}
} // namespace

void BackWin::LoadFileInfo()
{
    FileInfoFile::load(fileInfoPath(programFolder()), fileInfos());
}

bool BackWin::SaveFileInfo()
{
    const QString path = fileInfoPath(programFolder());
    QString error;
    if (FileInfoFile::save(path, fileInfos(), &error))
        return true;
    // The old file is still whole; the rest of the shut-down goes on.
    MsgBox(QStringLiteral("Could not write ") + messageExcerpt(path) + QStringLiteral(".\n") + error, MsgBoxIcon::Critical,
           QString(), this);
    return false;
}

} // namespace qv
