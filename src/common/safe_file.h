#pragma once
// Writes a whole file so that a failure leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace qv {

// Writes `bytes` to a temporary file beside `path` and renames it over `path` only when every
// byte reached the disk. Returns false with the reason in `error` otherwise.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace qv
