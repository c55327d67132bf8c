#pragma once
// The frame: the program's start-up window, parent of the document windows and template
// editors, owner of the menus, toolbars and status bar. Each area of the frame lives in a
// source file of its own and keeps its members directly under its marker comment below.

#include "common/collection.h"
#include "common/records.h"
#include "editor/frame_services.h"
#include "platform/mdi_frame.h"
#include "platform/registry.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <vector>
#include <QStringList>
#include <memory>


namespace qv {

class DocumentWindow;
class Mainwin;
class ToolControl;
class StatusBar;
class SingleInstance;
class AppHooks;
struct CommandLine;
struct FontSetting;

class BackWin : public MdiFrame, public FrameServices {
    Q_OBJECT

public:
    explicit BackWin(QWidget *parent = nullptr);
    ~BackWin() override;

    // ---- Start-up and shut-down (backwin_startup.cpp, backwin.cpp) ----

    // Name of the single-instance channel; tests give each run its own.
    void setInstanceName(const QString &name) { m_instanceName = name; }
    QString instanceName() const { return m_instanceName; }
    // Start-up. arguments: the command line after the program's name; callerFolder: the
    // folder relative names are resolved against. Returns false when another copy is
    // running: the file was handed to it and this frame must end without being shown.
    bool MDIForm_Load(const QStringList &arguments, const QString &callerFolder);
    // Shut-down after every child has closed; cannot be cancelled.
    void MDIForm_Unload() override;
    // One execute string from another copy ("FileOpen:" path, "BringToFront:").
    // Returns whether it was accepted.
    bool MDIForm_LinkExecute(const QString &command);
    void MDIForm_Activate();
    void ActiveBar_RefocusDocument();
    void MDIForm_Resize();
    // Application activation hook: active false when another application became active.
    void ISubclass_WindowProc(bool active);

    // ---- Children ----

    // A new, empty document window, placed in the frame (not yet given a template).
    Mainwin *newDocumentWindow();
    // Creates a document window with the template of new documents and its initial text.
    Mainwin *newDocument();
    // Adds a child made elsewhere (template editors).
    void addChildWindow(DocumentWindow *child);
    // The children in the order they were loaded.
    QList<DocumentWindow *> childWindows() const;
    DocumentWindow *childById(int windowId) const;
    void activateChild(DocumentWindow *child);

    // Public fields
    QString SynSelect;
    int RestoredTop = 0;
    int RestoredLeft = 0;
    int RestoredWidth = 0;
    int RestoredHeight = 0;
    int MsgResponse = 0;

    // ---- FrameServices ----
    // Defined by the area that owns each (see the comment at each group).

    // catalogue and dialogs
    QString GetOpenFile(const QString &Title, const QString &ExtName, const QString &Ext) override;
    QString GetSaveFile(const QString &Title, const QString &ExtName, const QString &Ext) override;
    quint32 GetColour(quint32 InitColour) override;
    void setDialogInitDir(const QString &folder) override;
    void setDialogFileName(const QString &fileName) override;
    QString GetTemplateOf(const QString &Extension) override;
    Collection<Template> &extraTemplates() override;
    void PopulateTemplates() override;
    // opening and recent files
    void OpenFile(const QString &ScriptName) override;
    // menus, window tabs
    void UpdateWindowTabs(DocumentWindow *DontAdd = nullptr) override;
    // dispatcher
    void ActiveBar_ToolClick(const QString &toolName) override;
    // frame core (backwin.cpp)
    ToolControl &tools() override;
    qv::StatusBar &frameStatusBar() override;
    DocumentWindow *activeChild() override;
    int loadedWindowCount() const override;
    void showChild(DocumentWindow *child) override;
    QWidget *frameWidget() override { return this; }
    QString programFolder() const override { return m_programFolder; }

    // Per-file information, read at start-up and written at exit.
    void LoadFileInfo();
    bool SaveFileInfo();
    // The template definition file of new documents.
    QString defNewTemplateFile() const;

    // -- catalogue and dialogs --
    // The catalogue: one entry per template definition file of the program folder; entry n
    // is the New sub-menu's tool "Template" & n (identifier 1000 + n).
    Collection<Template> Templates;
    // The user's extension associations (only Extension and FileName are set).
    Collection<Template> ExtraTemplates;
    // The template of new documents; the settings give only its Name, the rescan the rest.
    Template DefNewTemplate;
    // Most entries the catalogue takes, so identifiers stay below the window list's range.
    int MaxTemplates = 1999;

    // -- opening and recent files --
    // Records a path in the recent files (at start-up, the stored entries oldest first).
    void AddToHistory(const QString &FileName);
    // The recent files, oldest first, at most three.
    const QStringList &history() const { return History; }

    // -- per-file information --

    // -- dispatcher --
    // One command of the dispatcher. The busy refusal and the need for a document window
    // follow from the entry; run returns whether the active child takes the focus afterwards.
    struct ToolCommand {
        QLatin1String name;
        bool numbered;       // the name is a prefix followed by a number ("Template12")
        bool needsDocument;  // acts on the active document window, nothing without one
        bool changesText;    // changes the window's text or its look: refused while it is busy
        bool (*run)(BackWin &frame, Mainwin *doc, const QString &toolName);
    };
    static const std::vector<ToolCommand> &toolCommands();
    // The entry a tool's name selects; nullptr for a name no command has.
    static const ToolCommand *toolCommand(const QString &toolName);
    // A file dropped on a toolbar: opened like any other.
    void ActiveBar_FileDrop(const QString &FileName);
    // Shows the synonym chooser for a window; the chooser leaves its choice in SynSelect.
    // Unset, no chooser is shown and nothing is chosen.
    std::function<void(Mainwin *)> showSynonymSelect;

    // -- menus, window tabs, toolbar layout --
    // Builds the designed menus and toolbars and connects their notifications; once.
    void buildMenus();
    // A menu is about to open (the Window menu lists the windows then).
    void ActiveBar_BandOpen(class Band *band);
    // The user reset one band: back to its design.
    void ActiveBar_ResetBand(const QString &bandName);
    // Every band back to the design, then templates, tools and tabs for the active child.
    void RestoreDefaultLayout();
    // The user's layout from CustomToolbar.ab2 at start-up, and back to it at exit.
    void LoadToolbarLayout();
    void SaveToolbarLayout();
    // Version of the stored settings; the layout is reset when it is not "3.0". Empty until
    // the settings are read (an import from the older store leaves it so).
    QString SettingsVersion;

    // -- settings store --
    // Folder of the registry file; settingsFolderPath() unless set before start-up.
    void setSettingsFolder(const QString &folder) { m_settingsFolder = folder; }
    QString settingsFolder() const;
    // Every setting, the fonts and the frame's place back to their defaults; with
    // ResetToolbars the designed toolbars too. Nothing is written before exit.
    void ResetSettings(bool ResetToolbars);
    void ResetFonts();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;

private:
    // start-up steps (backwin_startup.cpp)
    void startupPreLoad();
    void LoadAllSettings();
    void SaveSettings();

    // -- settings store (backwin_settings.cpp) --
    void LoadSettings(QStringList &list);
    void LoadOldSettings(QStringList &list);
    void RegSetString(const HKEY &key, const QString &name, const QString &text);
    QString RegGetString(const HKEY &key, const QString &name);
    void RegSaveFont(const HKEY &key, const FontSetting &font);
    void RegLoadFont(const HKEY &key, FontSetting &font);
    struct KeyInfo {
        quint32 values = 0;
        quint32 nameLength = 0;   // longest value name plus 1
        quint32 dataLength = 0;
        long result = 0;
    };
    KeyInfo RegGetKeyInfo(const HKEY &key);
    // The screen the frame is on, in twips.
    QSize screenTwips() const;
    // Places the frame (twips) and keeps the rectangle as its normal one.
    void setFramePlace(double left, double top, double width, double height, int state);
    std::unique_ptr<Registry> m_registry;
    long m_registryLoadResult = 0;
    int m_startState = FormState::Maximized;
    QString m_settingsFolder;
    void handleCommandLine(const CommandLine &cl, const QString &file);
    // The message for a command-line file that cannot be opened: missing, or not a file.
    void reportUnopenable(const QString &token, const QString &file);
    void resetToolbars();
    // Every band back to the built-in design (toolbar layout).
    void restoreDefaultLayout();

    // -- catalogue and dialogs --
    QString GetTemplatesFilter();
    Template ReadTemplateInfo(const QString &FileName);
    std::shared_ptr<class CommonDialog> ComDlg;
    CommonDialog &comDlg();
    // The first script dialog of a run starts in the folder the program was started from.
    void startScriptDialog(const QString &Ext);
    QString m_startFolder;

    // -- opening and recent files --
    QStringList History;

    // -- per-file information --

    // -- dispatcher --
    Mainwin *activeDocument();
    void UpdateAllFonts();
    void ColourScanAll();
    static bool openFromHistory(BackWin &frame, Mainwin *, const QString &toolName);
    // "miFind" / "miReplace": the one find dialog laid out, given the document, shown.
    bool showFindReplace(Mainwin *doc, bool replace);
    static bool newFromCatalogue(BackWin &frame, Mainwin *, const QString &toolName);
    static bool activateListedWindow(BackWin &frame, Mainwin *, const QString &toolName);
    // The program's own help: its contents page (the registered help file) or its keyword index.
    enum class HelpPage { Contents, Index };
    void showHelp(HelpPage page);

    // -- menus, window tabs, toolbar layout --
    QString toolbarLayoutFile() const;
    class ToolLayout *m_layout = nullptr;

    ToolControl *m_tools = nullptr;
    qv::StatusBar *m_statusBar = nullptr;
    SingleInstance *m_single = nullptr;
    AppHooks *m_hooks = nullptr;
    QString m_programFolder;
    QString m_instanceName;
    QString m_helpFile;
    bool m_unloaded = false;
    QList<QPointer<QWidget>> m_children;
};

} // namespace qv
