#include "common/safe_file.h"

#include <QSaveFile>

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

} // namespace qv
