#pragma once
// Writes a template definition file: UTF-8, CR LF, in the layout every reader expects.

#include "editor/template_file.h"

#include <QDateTime>
#include <QString>

namespace qv {

// Program version named in the header comment of written files.
inline constexpr int kWriterVersionMajor = 3;
inline constexpr int kWriterVersionMinor = 1;

// The whole file text. Line breaks inside single-line values become blanks, so the file
// always reads back; the initial text is written raw with its line breaks as CR LF.
QString templateDefinitionText(const TemplateDefinition &def,
                               const QDateTime &when = QDateTime::currentDateTime());

// Writes through a temporary file and a rename: a failed write leaves the old file whole.
// False and *error when the file could not be written.
bool writeTemplateDefinition(const QString &path, const TemplateDefinition &def,
                             QString *error = nullptr);

} // namespace qv
