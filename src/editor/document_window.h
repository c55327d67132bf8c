#pragma once
// What the frame knows of a child window, whichever kind it is: document window ("Mainwin")
// or template editor ("frmTemplate"). The window list, the tabs, saving and closing go
// through these members only.

#include <QString>

class QWidget;

namespace qv {

class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // "Mainwin" or "frmTemplate".
    virtual QString kindName() const = 0;
    // The caption shown in the window list and tabs ("Untitled" before a file is named).
    virtual QString caption() const = 0;
    // The window holds no unsaved changes.
    virtual bool isSaved() const = 0;
    // The file the window is bound to; "" while untitled.
    virtual QString curFileName() const = 0;
    // Writes the window's content to FileName, asking for a name when it is "". True only
    // when the file was really written; a cancelled dialog or a failed write gives false.
    virtual bool SaveFile(const QString &FileName) = 0;
    // Sets the frame's tools for this window.
    virtual void EnableButtons() = 0;
    // Gives the window the keyboard focus; harmless when it cannot take it yet.
    virtual void SetFocus() = 0;
    // The widget the frame places in its client area.
    virtual QWidget *widget() = 0;
    // The frame reports that this child became, or stopped being, its active child.
    virtual void windowActivated() {}
    virtual void windowDeactivated() {}

    // A number that names this window for its whole life and is never reused in the run, so
    // that the window list and tabs do not depend on positions in a changing list.
    int windowId() const { return m_windowId; }

protected:
    DocumentWindow() : m_windowId(nextId()) {}

private:
    static int nextId()
    {
        static int last = 0;
        return ++last;
    }
    const int m_windowId;
};

} // namespace qv
