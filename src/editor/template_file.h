#pragma once
// Template definition files (*.def): the document reader, the catalogue reader and the
// row-by-row form that the template editor holds and the writer writes.
//
// Reader messages go through MsgBox titled "Error Loading Template": an unknown tag
// ("Unrezognized Line:") and a bad line ("Invalid Line:") both offer OK and Cancel; OK goes
// on with the next line, Cancel stops reading and is reported as Cancelled.

#include "common/records.h"

#include <QList>
#include <QString>
#include <functional>

namespace qv {

struct TemplateModel;

inline const QString kTemplateErrorTitle = QStringLiteral("Error Loading Template");

enum class TemplateRead { Completed, Cancelled };

struct DocumentReadOptions {
    bool NoInitialText = false;
    bool OverrideTemplateFonts = false;
    std::function<void()> nameRead;    // called after every N: line
};

// Reads a decoded definition text into `model` with the document reader's rules. The model
// is not emptied first. UseFont is set only by a valid F: line (0 otherwise). HelpFile is the
// H: value as written ("" when absent).
TemplateRead readDocumentTemplate(const QString &text, TemplateModel &model,
                                  const DocumentReadOptions &options = {});

// A whole definition file as the template editor holds it: rows without keys, in file order.
struct PaletteEntry {
    quint32 Colour = 0;
    QString Name;
};
struct ActionWordRow {
    QString Name;
    QList<WrdAct> Actions;             // no keys: two actions may share a trigger
};
struct TemplateDefinition {
    QString InitialText;               // line breaks as CR LF
    QString HelpFile;
    QString ExecCommand;
    QString TName;
    QString DefaultExt;
    QString Delimeters;
    bool CaseSensitive = false;
    QString TVer, TAuthor, TDate, TComments;
    int FontType = 1;                  // 0 proportional, 1 fixed width, 2 DOS
    QList<PaletteEntry> Palette;
    QList<colWord> ColWords;
    QList<ActionWordRow> ActionWords;
    QList<Synonym> Synonyms;
};

// Colour text of the files: "#" and six upper-case digits, blue green red.
QString colourToHex(quint32 colour);
// Reads the digits after an optional "#"; false when they are not 1-6 hexadecimal digits.
bool hexToColour(const QString &text, quint32 *colour);

// Name (N:) and default extension (X:) of a definition text: raw lines, the last of each wins.
Template readTemplateInfo(const QString &text);
// The same for a file (FileName filled in); false when it cannot be read.
bool readTemplateInfoFile(const QString &path, Template *info);

} // namespace qv
