#pragma once
// Synonym files (*.syn): a header line, a warning line, then one "word","synonym" pair a line.

#include "common/collection.h"
#include "common/records.h"

#include <QString>

namespace qv {

inline const QString kSynonymFileHeader = QStringLiteral("Quorvantine Synonym File");

// Writes the set through a temporary file; the old file stays whole when writing fails.
// documentPath "" leaves out the "Saved From" part of the warning line.
bool writeSynonymFile(const QString &fileName, const Collection<Synonym> &synonyms,
                      const QString &documentPath, QString *errorText = nullptr);

enum class SynonymFileResult { Loaded, CannotOpen, NotASynonymFile };

// Reads the pairs into synonyms (emptied first, only when the header is right); the last
// definition of a word wins; malformed lines are skipped.
SynonymFileResult readSynonymFile(const QString &fileName, Collection<Synonym> &synonyms);

} // namespace qv
