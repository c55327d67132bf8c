#pragma once
// Synonym files (*.syn): a header line, a warning line, then one "word","synonym" pair a line.

#include "common/collection.h"
#include "common/records.h"

#include <QList>
#include <QString>

namespace qv {

inline const QString kSynonymFileHeader = QStringLiteral("Quorvantine Synonym File");

// A word or synonym with a double quote or a line break cannot be written to the file.
bool synonymTextWritable(const QString &text);
// The message that refuses such a pair, naming it.
QString unwritableSynonymMessage(const QString &word, const QString &synonym);

// Writes the set through a temporary file; the old file stays whole when writing fails.
// documentPath "" leaves out the "Saved From" part of the warning line. Pairs that cannot be
// written are left out; `leftOut` receives them.
bool writeSynonymFile(const QString &fileName, const Collection<Synonym> &synonyms,
                      const QString &documentPath, QString *errorText = nullptr,
                      QList<Synonym> *leftOut = nullptr);

enum class SynonymFileResult { Loaded, CannotOpen, NotASynonymFile };

// Reads the pairs into synonyms (emptied first, only when the header is right); the last
// definition of a word wins; malformed lines are skipped.
SynonymFileResult readSynonymFile(const QString &fileName, Collection<Synonym> &synonyms);

} // namespace qv
