/*
 * Stands in for the main frame, so that a document window can run without the real application.
 * Calls from the window are written to public lists and counters, which tests read afterwards,
 * while answers come from queues and fields that tests fill beforehand. Tools and status bar are
 * real objects on a hidden main window owned by the frame. A document window keeps using this
 * frame, so the frame has to outlive it.
 */
#pragma once
// A frame for editor tests: records what the window asks of it and answers file dialogs from
// a queue (an empty queue answers "" = cancelled).

#include "editor/document_window.h"
#include "editor/frame_services.h"
#include "platform/status_bar.h"
#include "platform/tools.h"

#include <QDir>
#include <QStringList>
#include <QMainWindow>
#include <QStatusBar>
#include <deque>
#include <memory>

namespace qvtest {

class FakeFrame : public qv::FrameServices {
public:
    FakeFrame()
        : m_widget(std::make_unique<QMainWindow>()), m_tools(m_widget.get()),
          m_statusBar(m_widget->statusBar())
    {
        // The document tools a window enables, so tests can read their state.
        for (const char *name : {"miUndo", "miRedo", "save", "saveas", "miFind", "miReplace",
                                 "miFindNext", "miSelectAll", "miPaste", "miCopy", "miCut",
                                 "miWordWrap", "miEditSynonyms", "miRefresh", "GenPrev",
                                 "SaveExec", "fntProportional", "fntFixedWidth", "fntDOS"})
            m_tools.addTool(QString::fromLatin1(name));
        // These take panel places 1 to 3; a test that needs a later panel number must add the ones
        // before it itself.
        for (const char *key : {"CoOrds", "DocSize", "Template"})
            m_statusBar.addPanel(QString::fromLatin1(key));
    }

    QString GetOpenFile(const QString &Title, const QString &ExtName, const QString &Ext) override
    {
        // Recorded before the answer is taken, so a cancelled dialog is listed too, in the form
        // "Title|ExtName|Ext".
        openCalls << (Title + "|" + ExtName + "|" + Ext);
        return next(openAnswers);
    }
    QString GetSaveFile(const QString &Title, const QString &ExtName, const QString &Ext) override
    {
        saveCalls << (Title + "|" + ExtName + "|" + Ext);
        return next(saveAnswers);
    }
    // Gives back the starting colour, as if the user had accepted it unchanged.
    quint32 GetColour(quint32 InitColour) override { return InitColour; }
    void setDialogInitDir(const QString &folder) override { dialogInitDir = folder; }
    void setDialogFileName(const QString &fileName) override { dialogFileName = fileName; }
    QString GetTemplateOf(const QString &Extension) override
    {
        // The templates list is searched first, so an extension found in both lists gets its file
        // from there. Letter case is ignored, and an extension in neither list gives a null
        // string.
        for (const auto &t : templates)
            if (t.Extension.compare(Extension, Qt::CaseInsensitive) == 0)
                return t.FileName;
        for (const auto &t : associations)
            if (t.Extension.compare(Extension, Qt::CaseInsensitive) == 0)
                return t.FileName;
        return QString();
    }
    // Handed out by reference: what a window adds here is seen by the next GetTemplateOf.
    qv::Collection<qv::Template> &extraTemplates() override { return associations; }
    void PopulateTemplates() override { ++populateCount; }
    void OpenFile(const QString &ScriptName) override { openedFiles << ScriptName; }
    void UpdateWindowTabs(qv::DocumentWindow *DontAdd = nullptr) override
    {
        ++tabUpdates;
        lastDontAdd = DontAdd;
    }
    void ActiveBar_ToolClick(const QString &toolName) override { toolClicks << toolName; }
    qv::ToolControl &tools() override { return m_tools; }
    qv::StatusBar &frameStatusBar() override { return m_statusBar; }
    qv::DocumentWindow *activeChild() override { return active; }
    int loadedWindowCount() const override { return windowCount; }
    void showChild(qv::DocumentWindow *child) override
    {
        active = child;
        // Shown after active is set, so code run by the show event already finds this child as the
        // active one.
        child->widget()->show();
    }
    QWidget *frameWidget() override { return m_widget.get(); }
    QString programFolder() const override { return folder; }

    // Answers and records
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    QStringList openCalls;
    QStringList saveCalls;
    QStringList openedFiles;
    QStringList toolClicks;
    QString dialogInitDir;
    QString dialogFileName;
    QList<qv::Template> templates;
    qv::Collection<qv::Template> associations;
    int populateCount = 0;
    int tabUpdates = 0;
    // This and active are borrowed pointers. The frame never deletes them, and they dangle once
    // the test has destroyed the window.
    qv::DocumentWindow *lastDontAdd = nullptr;
    qv::DocumentWindow *active = nullptr;
    int windowCount = 2;   // the frame and one window
    QString folder = QDir::currentPath();

private:
    // Takes answers in the order they were queued: with "a" and "b" waiting, the calls give "a",
    // "b" and then a null string for each further call. The check for an empty queue is needed
    // because front() on an empty deque is undefined.
    static QString next(std::deque<QString> &q)
    {
        if (q.empty())
            return QString();
        QString s = q.front();
        q.pop_front();
        return s;
    }
    // Must stay declared before the tools and the status bar: members are built in this order, and
    // both are constructed from the main window. They are also destroyed in reverse, so the window
    // goes last.
    std::unique_ptr<QMainWindow> m_widget;
    qv::ToolControl m_tools;
    qv::StatusBar m_statusBar;
};

} // namespace qvtest
