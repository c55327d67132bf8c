#include "common/safe_file.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        if (f.isOpen())
            f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    // QSaveFile's commit does not notice a short write while it flushes (a full disk, a size
    // limit), so the bytes on disk are counted before the rename.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.size() != bytes.size())
        return fail(f.error() == QFileDevice::NoError
                        ? QStringLiteral("Not all of the file could be written.")
                        : f.errorString());
    if (!f.commit())
        return fail(f.errorString());
    return true;
}

bool existsButIsNotAFile(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0
        && !S_ISREG(st.st_mode);
}

bool readWholeFile(const QString &path, QByteArray *bytes, QString *error, bool *notAFile)
{
    if (notAFile)
        *notAFile = false;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Opened without waiting (a FIFO with no writer would block the open), then checked on
    // the open descriptor, so nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (notAFile)
            *notAFile = true;
        return fail(QStringLiteral("It is not a file that can be opened."));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(f.errorString());
    }
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(f.errorString());
    if (bytes)
        *bytes = std::move(all);
    return true;
}

} // namespace qv
