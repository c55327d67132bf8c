#pragma once
// Whole-file reading and writing: a read never blocks on something that is not a file (a FIFO,
// a device), a write failure leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace qv {

// Writes `bytes` to a temporary file beside `path` and renames it over `path` only when every
// byte reached the disk. Returns false with the reason in `error` otherwise.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads a whole ordinary file. False with the reason in `error` otherwise; `notAFile` tells a
// folder, FIFO, socket or device (which is never opened for reading) from other failures.
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error = nullptr,
                   bool *notAFile = nullptr);
// True for a name that exists but is no ordinary file (a folder, FIFO, socket or device).
bool existsButIsNotAFile(const QString &path);

} // namespace qv
