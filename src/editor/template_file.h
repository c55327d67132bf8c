#pragma once
// Template definition files (*.def), the whole format in one place: the document reader, the
// catalogue reader, the row-by-row form that the template editor holds, and the writer. Files
// only: no window is shown from here.
//
// The reader reports an unknown tag ("Unrezognized Line:") and a bad line ("Invalid Line:")
// through the caller's message handler; the answer says whether to go on with the next line or
// to stop reading (reported as Cancelled). The document window answers with a message box
// titled "Error Loading Template" offering OK and Cancel.

#include "common/records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace qv {

struct TemplateModel;

inline const QString kTemplateErrorTitle = QStringLiteral("Error Loading Template");

enum class TemplateRead { Completed, Cancelled };

// A message of the reader: the whole prompt (its heading, a blank line, the line as read, cut
// short and without control characters) and whether the reader can stop there.
struct TemplateMessage {
    QString prompt;
    bool canCancel = true;
};
// true: go on with the next line; false: stop reading. Without a handler reading goes on.
using TemplateMessageHandler = std::function<bool(const TemplateMessage &)>;

struct DocumentReadOptions {
    bool NoInitialText = false;
    bool OverrideTemplateFonts = false;
    std::function<void()> nameRead;    // called after every N: line
    TemplateMessageHandler report;
    QString fileName;                  // named with the line number in every message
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

struct EditorReadOptions {
    TemplateMessageHandler report;     // every message offers OK and Cancel; Cancel stops reading
    QString fileName;                  // named with the line number in every message
};

// Reads a decoded definition text into `def` with the editor's rules: a later D: line replaces
// the delimiters; F: takes exactly 0, 1 or 2; every L:, W: and Y: line is a row, in file order;
// two actions for one trigger stay two; tips are kept as written; a colour's name is the
// comment line right after its C: line, or its own "#" text when that line is no comment.
// `def` is not emptied first, so its values stand for lines the file lacks. HelpFile is the
// H: value as written.
TemplateRead readEditorTemplate(const QString &text, TemplateDefinition &def,
                                const EditorReadOptions &options = {});

// Colour text of the files: "#" and six upper-case digits, blue green red.
QString colourToHex(quint32 colour);
// Reads the digits after an optional "#"; false when they are not 1-6 hexadecimal digits.
bool hexToColour(const QString &text, quint32 *colour);

// Name (N:) and default extension (X:) of a definition text: raw lines, the last of each wins.
Template readTemplateInfo(const QString &text);
// The same for a file (FileName filled in); false when it cannot be read.
bool readTemplateInfoFile(const QString &path, Template *info);

// ---- writer ----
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
