#pragma once
// The template catalogue's file work: which template definition files the program folder
// holds, what each says of itself, and lookups over the catalogue and the associations.
// The frame keeps the collections; these functions hold no state.

#include "common/collection.h"
#include "common/records.h"

#include <QString>
#include <QStringList>

namespace qv {

class Catalogue {
public:
    // Names of the template definition files in `folder` (ordinary files whose name ends in
    // ".def" in any letter case), sorted without regard to case so that every machine lists
    // them alike.
    static QStringList templateFiles(const QString &folder);

    // Name ("N:") and default extension ("X:") of a template definition file; the last line
    // of each tag wins and values are taken as they stand. `ok` tells whether it was read.
    static Template ReadTemplateInfo(const QString &FileName, bool *ok = nullptr);

    // The template file for an extension: the catalogue first, then the associations, the
    // first match within each, letter case ignored; "" when none.
    static QString templateOf(const Collection<Template> &templates,
                              const Collection<Template> &associations,
                              const QString &Extension);

    // Open dialog filter: one pair per catalogue entry, one "Others" pair for the
    // associations that have an extension, then all files.
    static QString templatesFilter(const Collection<Template> &templates,
                                   const Collection<Template> &associations);

    // Filter of one file type and all files.
    static QString fileFilter(const QString &ExtName, const QString &Ext);
};

} // namespace qv
