#pragma once
// The template model of one document window and its loading, without any window.
//
// SetTemplateModel does the model's part of the window's SetTemplate: it resolves the file
// (asking through hooks), empties the model, reads the definition file with the document
// reader's rules and then the help definition file. The window's SetTemplate must still:
//  - implement the hooks (the "Select Template" dialog with the program folder as initial
//    folder; the association question for a saved document; ShowTemplateName, which also
//    stores "<none>" in TName when it is empty; ColourScan on the declined path);
//  - on Loaded: RtfColourTable = BuildColourTable, yield once (re-checking the window), put
//    InitialText into an empty text area under DontChange with undo mode 2, then ColourScan,
//    EnableButtons and UpdateFont;
//  - on Cancelled: close the window after its callers have returned; the callers stop.

#include "common/collection.h"
#include "common/records.h"
#include "editor/template_file.h"

#include <QString>
#include <functional>

class QWidget;

namespace qv {

struct TemplateModel {
    QString TemplateFile;              // path in use; "*none*" when declined
    Collection<Word> Words;            // keyed by Name, first definition wins
    Collection<colWord> ColWords;      // keyed by StartWord, first definition wins
    Collection<Synonym> Synonyms;      // keyed by Word, last definition wins
    Collection<HelpWord> HelpWords;    // no keys, file order
    Collection<quint32> Colours;       // palette, no keys; palette index i is item i
    Collection<QString> Delimeters;    // one character each, no keys
    bool CaseSensitive = false;
    QString TName, TVer, TAuthor, TDate, TComments;
    QString DefaultExt;
    QString ExecCommand;
    QString HelpFile;                  // as resolved after reading (H:, else title + ".hdf")
    int UseFont = 0;                   // 1 proportional, 2 fixed width, 3 DOS
    QString InitialText;               // the T: text ("" when no initial text was asked for)
    QString RtfColourTable = QStringLiteral("}");

    // The six collections, help file, ExecCommand, InitialText; UseFont 0.
    void clearContent();
    // Also the descriptive fields and CaseSensitive, so nothing leaks from a previous template.
    void clearAll();

    // 1-based position of the earliest character of FindIn that is a delimiter, 0 when none.
    qsizetype DelimeterIn(const QString &FindIn) const;
    // True when the first character of Find is a delimiter (exact comparison).
    bool IsDelimeter(const QString &Find) const;
};

enum class TemplateLoad {
    Loaded,      // a template was read (messages answered OK may have been shown)
    NoTemplate,  // "*none*" or the chooser was cancelled: TemplateFile is "*none*"
    Cancelled,   // the user cancelled a reader message: the window must close
};

struct TemplateLoadHooks {
    // Asked when the name is empty or names no file: the chosen path, "" when cancelled.
    std::function<QString()> chooseTemplate;
    // After a file is settled on, before reading (the association question).
    std::function<void(const QString &fileName)> templateChosen;
    // At every N: line and on the declined path.
    std::function<void()> showTemplateName;
    // On the declined path, while the model still holds the previous template.
    std::function<void()> declined;
    // The reader's messages; without one they are shown by showTemplateMessage.
    TemplateMessageHandler message;
};

// The reader's message as a message box titled "Error Loading Template" (OK and Cancel, or OK
// alone where the reader cannot stop); true unless Cancel was chosen.
bool showTemplateMessage(const TemplateMessage &message, QWidget *parent = nullptr);

struct TemplateLoadOptions {
    bool NoInitialText = false;
    bool OverrideTemplateFonts = false;
    int DefaultFontType = 1;           // 0 proportional, 1 fixed width, 2 DOS
    QString currentFolder;             // where a help file named without folder is looked up;
                                       // empty: the process's current folder
};

// Steps 1-11 of SetTemplate on the model.
TemplateLoad SetTemplateModel(TemplateModel &model, const QString &FileName,
                              const TemplateLoadOptions &options,
                              const TemplateLoadHooks &hooks = {});
// The same with the options taken from the program settings.
TemplateLoad SetTemplateModel(TemplateModel &model, const QString &FileName,
                              bool NoInitialText, const TemplateLoadHooks &hooks = {});

// Appends one HelpWord per record of a help definition file's text; a wrong first line gives
// none. Returns the number of entries added.
int readHelpDefinition(const QString &text, Collection<HelpWord> &HelpWords);
// The same for a file; a missing or unreadable file adds nothing.
int loadHelpDefinitionFile(const QString &path, Collection<HelpWord> &HelpWords);

} // namespace qv
