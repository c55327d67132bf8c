// Start-up, single instance, command line, execute strings and shut-down of the frame.

#include "frame/backwin.h"

#include "common/safe_file.h"
#include "common/settings.h"
#include "editor/mainwin.h"
#include "editor/popup_windows.h"
#include "frame/command_line.h"
#include "frame/program_folder.h"
#include "platform/app_hooks.h"
#include "platform/companion.h"
#include "platform/forms.h"
#include "platform/msg_box.h"
#include "platform/single_instance.h"
#include "platform/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace qv {

namespace {

const QString kNotServingMessage = QStringLiteral(
    "Files opened by other copies of Quorvantine cannot arrive here: this copy could not "
    "make its single-instance socket.");

bool isNormalFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

} // namespace

bool BackWin::MDIForm_Load(const QStringList &arguments, const QString &callerFolder)
{
    // Relative names on the command line belong to the caller's folder, which is taken
    // before the current folder moves to the program folder.
    const CommandLine cl = CommandLine::parse(arguments);
    const QString file = cl.resolvedFile(callerFolder);

    m_startFolder = QDir(callerFolder).absolutePath();
    m_programFolder = programFolderPath();

    m_single = new SingleInstance(m_instanceName, this);
    // Asked before listening: a server made with user-only access takes over the name of a
    // running copy instead of failing. A second copy writes nothing, not even the folder.
    if (SingleInstance::isRunning(m_instanceName)) {
        // Another copy runs: hand it the file and end without being shown.
        QStringList commands;
        if (!cl.fileArgument.isEmpty()) {
            if (!isNormalFile(file))
                reportUnopenable(cl.fileArgument, file);
            else
                commands << (QStringLiteral("FileOpen:") + file);
        }
        commands << QStringLiteral("BringToFront:");
        SingleInstance::sendExecute(commands, m_instanceName);
        delete m_single;
        m_single = nullptr;
        return false;
    }
    prepareProgramFolder(m_programFolder);
    QDir::setCurrent(m_programFolder);
    startupPreLoad();
    // No copy answered, so this is the first; one that cannot serve runs on without it.
    const bool serving = m_single->listen();
    if (!serving) {
        delete m_single;
        m_single = nullptr;
    }
    if (m_single)
        connect(m_single, &SingleInstance::LinkExecute, this,
                [this](const QString &verb, const QString &arg) {
                    MDIForm_LinkExecute(verb + QLatin1Char(':') + arg);
                });

    m_helpFile = m_programFolder + QStringLiteral("/help/index.html");
    LoadAllSettings();
    runtimeFlags().UseSubclassing = true;
    PopulateTemplates();
    // Shown before any file opens, so that the frame's title follows the first window and
    // the dialogs an open asks (the template chooser) stand over a visible frame; in the
    // state the settings gave.
    setFrameState(m_startState);
    handleCommandLine(cl, file);
    if (runtimeFlags().UseSubclassing)
        m_hooks->AttachActivateApp();
    if (childWindows().isEmpty())
        newDocument();
    MDIForm_Activate();
    if (!serving)
        statusBar()->showMessage(kNotServingMessage);
    return true;
}

void BackWin::handleCommandLine(const CommandLine &cl, const QString &file)
{
    for (CommandLine::Switch s : cl.switches) {
        switch (s) {
        case CommandLine::NoSubclassing:
            runtimeFlags().UseSubclassing = false;
            break;
        case CommandLine::ResetSettings:
            ResetSettings(true);
            break;
        case CommandLine::ResetToolbars:
            QFile::remove(m_programFolder + QStringLiteral("/CustomToolbar.ab2"));
            resetToolbars();
            break;
        }
    }
    for (const QString &token : cl.unknownSwitches)
        MsgBox(invalidParameterMessage(token), MsgBoxButtons::OKOnly);
    if (cl.fileArgument.isEmpty())
        return;
    if (isNormalFile(file))
        OpenFile(file);
    else
        reportUnopenable(cl.fileArgument, file);
}

void BackWin::reportUnopenable(const QString &token, const QString &file)
{
    MsgBox(existsButIsNotAFile(file) ? notAFileMessage(token) : doesNotExistMessage(token),
           MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"));
}

void BackWin::resetToolbars()
{
    restoreDefaultLayout();
    PopulateTemplates();
    m_tools->RecalcLayout();
    UpdateWindowTabs(nullptr);
}

bool BackWin::MDIForm_LinkExecute(const QString &command)
{
    QString verb, argument;
    if (!SingleInstance::parseExecute(command, &verb, &argument))
        return false;
    if (verb == QLatin1String("FileOpen")) {
        OpenFile(argument);
        return true;
    }
    if (verb == QLatin1String("BringToFront")) {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
        return true;
    }
    return false;
}

void BackWin::ISubclass_WindowProc(bool active)
{
    // Only visibility changes: the flags stay, so the windows come back as they were.
    if (runtimeFlags().ContextListShown && popupWindows().setContextListVisible)
        popupWindows().setContextListVisible(active);
    if (runtimeFlags().ToolTipShown && popupWindows().setToolTipVisible)
        popupWindows().setToolTipVisible(active);
}

void BackWin::MDIForm_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_hooks->DetachActivateApp();
    SaveSettings();
    const QString preview = m_programFolder + QStringLiteral("/~Preview.html");
    if (!m_programFolder.isEmpty() && QFileInfo::exists(preview))
        QFile::remove(preview);
    delete m_single;
    m_single = nullptr;
}

} // namespace qv

namespace qv {

void BackWin::startupPreLoad()
{
    // Loads nothing here; kept so the first document's call is not the first use.
    QString text = QStringLiteral("Pre-Load");
    ClearLn(text);
}

} // namespace qv
