#pragma once
// What a child window may ask of the frame. The frame (BackWin) implements it; editor tests
// use tests/editor/fake_frame.h. Children never include frame headers.

#include "common/collection.h"
#include "common/records.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace qv {

class DocumentWindow;
class ToolControl;
class StatusBar;

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // File dialogs with a filter built from ExtName and Ext ("*Templates*" lists the
    // catalogue); both return "" when cancelled.
    virtual QString GetOpenFile(const QString &Title, const QString &ExtName, const QString &Ext) = 0;
    virtual QString GetSaveFile(const QString &Title, const QString &ExtName, const QString &Ext) = 0;
    // Colour dialog (red in the low byte); returns InitColour when cancelled.
    virtual quint32 GetColour(quint32 InitColour) = 0;
    // Folder and file name the next file dialog starts with.
    virtual void setDialogInitDir(const QString &folder) = 0;
    virtual void setDialogFileName(const QString &fileName) = 0;

    // The template definition file for an extension (no dot), catalogue first, then the
    // associations; "" when none.
    virtual QString GetTemplateOf(const QString &Extension) = 0;
    // The user's extension associations (only Extension and FileName are set).
    virtual Collection<Template> &extraTemplates() = 0;
    // Rescans the catalogue (after a template was saved under a new name).
    virtual void PopulateTemplates() = 0;

    // Opens a script in a new document window (files dropped on a text area).
    virtual void OpenFile(const QString &ScriptName) = 0;
    // Refreshes the window list and tabs; DontAdd names a closing window to leave out.
    virtual void UpdateWindowTabs(DocumentWindow *DontAdd = nullptr) = 0;
    // The one command dispatcher, keyed by the tool's name.
    virtual void ActiveBar_ToolClick(const QString &toolName) = 0;

    // Tools of the menu-and-toolbar control, addressed by name.
    virtual ToolControl &tools() = 0;
    // The status bar shared by all children.
    virtual StatusBar &frameStatusBar() = 0;

    // The frame's active child; nullptr when none.
    virtual DocumentWindow *activeChild() = 0;
    // Loaded windows of the program: the frame, its children and the program's other
    // windows that are open (the find dialog, for instance).
    virtual int loadedWindowCount() const = 0;
    // Places a new child in the frame: maximised when it is the first, else in the state of
    // the active child; then shows it.
    virtual void showChild(DocumentWindow *child) = 0;
    // The frame's own widget (parent of dialogs).
    virtual QWidget *frameWidget() = 0;
    // The program folder (catalogue, FileInfo.ini, ~Preview.html).
    virtual QString programFolder() const = 0;
};

} // namespace qv
