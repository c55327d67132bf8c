#pragma once
// Pieces of paths. "/" and "\" both separate folders (names may come from files written on
// Windows); the extension is looked for in the file name only, and a leading dot is no
// extension (".bashrc").

#include <QString>

namespace qv {

QString GetExtension(const QString &Path);
QString GetFileTitle(const QString &Path);
QString GetFileName(const QString &Path);
QString GetPath(const QString &Path);
// A form of Path for menu captions; keeps the file name whole even when it alone exceeds
// MaxLen. The markers use the path's own separator ("/" unless it has only "\").
QString ShortenPath(const QString &Path, int MaxLen);
// Path with every component in the letter case stored on disk: the exact name when it exists,
// else its unique case-insensitive match. "" when a component is missing or ambiguous.
// A relative path is taken from the current folder and returned absolute.
QString GetTruePath(const QString &Path);

} // namespace qv
