#pragma once
// FileInfo.ini: per document, the template and the synonym file it was last used with.

#include "common/collection.h"
#include "common/records.h"

#include <QByteArray>
#include <QString>

namespace qv {

class FileInfoFile {
public:
    // Appends the records of `path` to `into`. A missing file adds nothing. Broken blocks
    // (a header without a name, a block cut short by the next header or by the end of the
    // file) are skipped; of two blocks for one path the later wins.
    static void load(const QString &path, Collection<FileInfo> &into);
    static void parse(const QByteArray &bytes, Collection<FileInfo> &into);

    // The file's bytes for `infos`, in collection order. A record whose path or values hold a
    // line break is left out: it could not be read back as the record it is.
    static QByteArray format(const Collection<FileInfo> &infos);

    // Writes through a temporary file renamed over the old one, so a failed write leaves the
    // old file whole. On failure returns false and describes it in `error`.
    static bool save(const QString &path, const Collection<FileInfo> &infos,
                     QString *error = nullptr);
};

} // namespace qv
