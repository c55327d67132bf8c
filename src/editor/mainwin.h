#pragma once
// The document window: one script in a rich-text text area, with its file state, its
// template model and everything the editor's parts remember about the document.
//
// The window's behaviour is spread over several source files, one per area; each area keeps
// its members directly under its marker comment below.

#include "common/code_page.h"
#include "common/collection.h"
#include "common/records.h"
#include "editor/colour_scan.h"
#include "editor/document_window.h"
#include "editor/find_text.h"
#include "editor/line_colour.h"
#include "editor/template_info.h"
#include "editor/program_change.h"
#include "editor/template_model.h"
#include "editor/undo_recorder.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QCloseEvent;
class QResizeEvent;

namespace qv {

class FrameServices;
class RichTextBox;
class StatusBar;
class StatusPanel;
class SubTimer;

// The template model comes from TemplateModel; the fields other windows share are public
// below, the rest (TemplateFile, Colours, Delimeters, RtfColourTable, ExecCommand,
// DefaultExt, ...) is the window's own.
class Mainwin : public QWidget, public DocumentWindow, private TemplateModel, public TemplateInfoSource {
    Q_OBJECT

public:
    explicit Mainwin(FrameServices &frame, QWidget *parent = nullptr);
    ~Mainwin() override;

    // DocumentWindow
    QString kindName() const override { return QStringLiteral("Mainwin"); }
    QString caption() const override { return windowTitle(); }
    bool isSaved() const override { return Saved; }
    QString curFileName() const override { return CurFileName; }
    bool SaveFile(const QString &FileName) override;
    void EnableButtons() override;
    void SetFocus() override;
    QWidget *widget() override { return this; }
    void windowActivated() override { Form_Activate(); }
    void windowDeactivated() override { Form_Deactivate(); }
    // TemplateInfoSource: the template this window loaded.
    TemplateInfo templateInfo() const override { return {TName, TVer, TDate, TAuthor, TComments}; }

    // ---- Public fields ----
    // Of the template model.
    using TemplateModel::CaseSensitive;
    using TemplateModel::ColWords;
    using TemplateModel::HelpWords;
    using TemplateModel::Synonyms;
    using TemplateModel::TAuthor;
    using TemplateModel::TComments;
    using TemplateModel::TDate;
    using TemplateModel::TName;
    using TemplateModel::TVer;
    using TemplateModel::UseFont;
    using TemplateModel::Words;
    // Of the window.
    qsizetype ContextListTextStart = 0;
    QString CurFileName;
    QString CurSFileName;
    bool Saved = true;
    int TipDelimeters = 0;
    QString TipTextWord;
    qsizetype InTipTextStart = 0;
    double TwipsX = 15;
    double TwipsY = 15;
    bool DontChange = false;
    QString PreviousFindWord;
    bool PreviousCaseSense = false;
    int PreviousDirection = 0;
    bool PreviousWholeWord = false;
    bool TemplateChosen = false;
    bool SSaved = true;

    // The text area; the window owns it. The completion list, the tool tip and the find
    // dialog work in it for their owner window.
    RichTextBox *TextArea = nullptr;

    // ---- Public operations ----
    void UpdateFont();
    void ColourScan();
    // Colours the whole document once even when colouring is switched off, leaving the
    // setting alone (the pass yields; a setting changed meanwhile must stand).
    void ColourScan(bool forceColours);
    void WordWrap(bool state);
    void OpenFile(const QString &FileName);
    // SaveFile: see DocumentWindow.
    // Returns whether the window survived (a reader's Cancel closes it; it is deleted later).
    bool SetTemplate(QString FileName, bool NoInitialText = false);
    // Repeats the last search (0 taken as down), offering once to continue from the other end.
    void FindNext();
    // Selects the hit: 0 found, -1 not found (an empty What finds nothing). Writes the four
    // Previous* fields. A From of 0 or more is where the search starts instead of the caret:
    // down, the first hit beginning at From or later; up, the last hit ending at or before
    // From (continuing from the other end, or going on past an inserted replacement).
    int Find(const QString &What, int Direction, bool CaseSense, bool WholeWord, qsizetype From = -1);
    // Replaces every occurrence as one edit of the text area; returns the count.
    int ReplaceAll(const QString &What, const QString &RepWith, bool CaseSense, bool WholeWord);
    // The options of a search with this window's delimiters.
    FindOptions findOptions(bool CaseSense, bool WholeWord) const;
    using TemplateModel::DelimeterIn;
    using TemplateModel::IsDelimeter;
    // EnableButtons: see DocumentWindow.
    // Both return whether the set was written / loaded.
    bool SaveSynonyms(const QString &FileName);
    bool LoadSynonyms(const QString &FileName);
    void ShowWordHelp();
    void GenerateJavaScriptPreview();
    void SaveExec();
    void Undo();
    void Redo();

    // Document commands of the frame's tools. Paste and Cut replace the selection as typing
    // would, so the change handling runs as for the user's own edit; an empty selection
    // leaves the clipboard as it is.
    void SelectAll();
    void Paste();
    void Copy();
    void Cut();
    // Selects the word at the caret (when nothing is selected) and records the synonym the
    // chooser returns for it ("" chooses nothing). False when no word stands at the caret.
    bool AddSynonym(const std::function<QString()> &chooseSynonym);

    // Runs Form_Load once (the window is loaded on first use).
    void ensureLoaded();
    // The check of the word-wrap tool follows this.
    bool isWordWrapped() const { return WordWrapOn; }
    // Operations that yield hold the window busy: a close that arrives meanwhile waits until
    // the last of them has ended, and commands that would change the text are refused.
    bool isBusy() const { return colourContext.busy > 0; }

    // For the completion list of this window.
    // The caret is still inside the word being completed.
    bool StillInContextWord() const;
    // Completions and un-indents change the document as typing does: it becomes unsaved.
    void markEditedByKeys();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The text area's Esc (key preview) and the files dragged onto it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests reach the window-private part through this one class (tests/support).
    friend class MainwinTestAccess;

    // ---- Window-private part ----
    // Fields and operations that only the window's own source files (mainwin*.cpp) use.

    // The frame's status bar while the window is attached to it.
    qv::StatusBar *StatusBar = nullptr;
    // Parks the latest text change for the undo recorder.
    SubTimer *tmrWait = nullptr;

    // Fields
    QStringList WordListArr;
    int ListWordCount = 0;
    qsizetype PendingLine = 0;
    bool ListPending = false;
    bool TipPending = false;
    bool HighlightRunning = false;
    int TriggerChar = 0;
    Word PendingWord;
    qsizetype LineCount = 1;
    qsizetype LastSelLength = 0;
    qsizetype LastSelLines = 0;
    bool SearchWrapped = false;
    qsizetype CaretLine = 0;
    qsizetype LineStartRTF = 0;
    qsizetype LineStartText = 0;
    bool WordWrapOn = false;
    bool CharTyped = false;
    int BaseColourCount = 0;
    int UndoMode = 0;
    bool Overtype = false;
    bool OvertypeSel = false;

    // State of the whole-document colouring pass (its Esc flag, queued colours, freeze).
    ColourScanContext colourContext;

    // Operations
    // The frame this window belongs to.
    FrameServices &frame() const { return m_frame; }
    void DisableButtons();
    void ShowTemplateName();
    // 2 stops display and input of the text area keeping selection and scroll (and yields
    // once); 1 resumes.
    void Freeze(int mode);

    class BusyScope {
    public:
        explicit BusyScope(Mainwin &win);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        QPointer<Mainwin> m_win;
    };

    // Window events
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_Unload(bool &Cancel);

    // -- line colouring --
    // Colours lines FromLine..ToLine (1-based) again from the template's coloured words.
    void ColourLines(qsizetype FromLine, qsizetype ToLine);
    // Shows line LineNumber (1-based) in the default colour.
    void ClearLineColour(qsizetype LineNumber);
    // The whole-document pass from a line (0-based) on, for a span without an end on it.
    void ColourScanFromLine(qsizetype line);
    // The line pass on the text of one or more lines, each ending in '\n'. Long fragments
    // show progress in the status bar and can be cancelled with Esc. With reducedColours a
    // span without its end closes at its line's end.
    LineColourResult ColourLine(const QString &fragment, bool showProgress, bool reducedColours);
    // Paints lines from firstLine on under the program's own change of the text area.
    void paintLinesFrom(qsizetype firstLine, std::vector<std::vector<quint32>> &lines);

    // -- caret and status panels --
    qsizetype CurrentLine();
    qsizetype CurrentColumn();
    qsizetype GetRTFPosition(qsizetype TextPos);
    void UpdateCoOrds();
    void ShowDocSize(qsizetype Lines);
    // The status bar's mouse events, x and y in pixels of the bar; only the active child acts.
    void StatusBar_MouseDown(int Button, int Shift, double x, double y);
    void StatusBar_MouseMove(int Button, int Shift, double x, double y);
    void StatusBar_MouseUp(int Button, int Shift, double x, double y);
    void attachStatusBarEvents();
    void chooseTemplateFromPanel();
    // The "Template" panel, when this window is the frame's active child (every document
    // window hears the bar's mouse; only the active one acts).
    StatusPanel *templatePanelIfActive();
    QPointer<QObject> m_hookedStatusBar;

    // -- text-area events --
    void TextArea_Change();
    void TextChanged();
    void TextArea_SelChange();
    void TextArea_Click();
    // A press clears CharTyped, so that clicking away from an edited line colours it again.
    void TextArea_MouseDown(int Button, int Shift, double x, double y);
    // x and y in twips, as the text area reports them.
    void TextArea_MouseUp(int Button, int Shift, double x, double y);
    // Drags: whether the data offers a file list, and the files it lists, in order.
    void TextArea_OLEDragOver(bool HasFileList, int &Effect);
    void TextArea_OLEDragDrop(bool HasFileList, const QStringList &Files);
    // Connects the text area's events to the handlers above (the constructor does).
    void connectTextAreaEvents();

    // -- undo and redo --
    // UndoList and RedoList: the newest record is the last item.
    Collection<cUndoElement> UndoList;
    Collection<cUndoElement> RedoList;
    bool RedoRunning = false;
    bool ForceUndoRecord = false;
    // Counts every change of the text; a record made for an older count is dropped.
    quint64 ChangeAbort = 0;
    // LastText, and UndoBaseText and PendingBaseText as stretches of it: kept from the text
    // area's edit reports, so no change reads the whole text.
    UndoRecorder UndoText;
    void RecordChange();
    void AddUndoElement(const cUndoElement &Element);
    void tmrWait_ThatTime();
    void UpdateUndoRedoTools();
    // Undo (from UndoList) and Redo (from RedoList): the newest record's old text goes back.
    void putBack(Collection<cUndoElement> &list, bool redo);
    // A parked record goes into UndoList now.
    void recordParkedChange();
    bool hasParkedChange() const;
    // The text area replaced `removed` characters at `pos` by `added`.
    void TextArea_TextEdit(qsizetype pos, qsizetype removed, const QString &added);
    // The recorder starts from the text the text area holds now.
    void startUndoText();

    // -- editing keys and completion --
    void TextArea_KeyDown(int &KeyCode, int Shift);
    void TextArea_KeyPress(int &KeyAscii);
    void TextArea_KeyUp(int &KeyCode, int Shift);
    // The caret is still inside the area the shown tip describes.
    bool StillInToolTip() const;
    // Close the completion list or the tool tip when they serve this window (harmless when
    // they are not open); each clears its shown flag.
    void closeContextList();
    void closeToolTip();
    int FindListMatch(const QString &Prefix, const QStringList &List, int Count) const;
    int CountDelimeters(const QString &Text) const;
    // The action word that ends Text, directly or through a synonym; nullptr when none.
    // matchedLength receives the length of the text that matched (the synonym's, when one
    // matched).
    const Word *GetWordBefore(const QString &Text, qsizetype *matchedLength = nullptr) const;
    void UnindentLine(qsizetype Line);
    // Font of the text at the caret when the trigger was typed: places and fills the pop-ups.
    QFont KeysMeasureFont;
    // Length of the text typed for PendingWord (the word itself or its synonym).
    qsizetype PendingWordLength = 0;
    // The prefix the open list was last matched with; null right after it opened.
    QString ListPrefix;
    // Connects the text area's key events to the key handlers (the constructor does).
    void connectEditingKeys();

    void setCaption(const QString &text);
    // The whole-document pass, from a line (0-based) on.
    void colourPass(bool forceColours, qsizetype fromLine);
    // Closes the window once its callers have returned (a template reader's Cancel).
    void closeLater();
    // The text area's text as it is written to the file (the script's own line ends).
    QString fileText() const;

    FrameServices &m_frame;
    // A close came in while the window was busy; it is carried out when the window is idle.
    bool m_closeDeferred = false;
    bool m_loaded = false;
    // The whole-document pass's write of the colours, between its begin and end.
    std::optional<ProgramChange> m_scanChange;
    // How the script was stored, so that it is written back the same way (new scripts: UTF-8
    // with LF, the platform's own).
    TextEncoding m_encoding;
};

} // namespace qv
