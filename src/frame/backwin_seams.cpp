// Simplest working forms of frame operations whose real code belongs to other areas of the
// frame (catalogue and dialogs, opening, per-file information, dispatcher, menus and
// layout). When an area defines one of these in its own file, it deletes the block here.

#include "frame/backwin.h"

#include "editor/mainwin.h"
#include "platform/common_dialog.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {
CommonDialog &seamDialog()
{
    static CommonDialog d;
    return d;
}
Collection<Template> &seamAssociations()
{
    static Collection<Template> c;
    return c;
}
QString filterFor(const QString &ExtName, const QString &Ext)
{
    if (Ext.isEmpty())
        return QStringLiteral("All Files|*.*");
    return ExtName + QStringLiteral("|*.") + Ext + QStringLiteral("|All Files|*.*");
}
} // namespace

// ---- catalogue and dialogs ----

QString BackWin::GetOpenFile(const QString &Title, const QString &ExtName, const QString &Ext)
{
    return seamDialog().getOpenFile(Title, filterFor(ExtName, Ext), this);
}

// ----

QString BackWin::GetSaveFile(const QString &Title, const QString &ExtName, const QString &Ext)
{
    return seamDialog().getSaveFile(Title, filterFor(ExtName, Ext), this);
}

// ----

quint32 BackWin::GetColour(quint32 InitColour)
{
    return seamDialog().getColour(InitColour, this);
}

// ----

void BackWin::setDialogInitDir(const QString &folder)
{
    seamDialog().InitDir = folder;
}

// ----

void BackWin::setDialogFileName(const QString &fileName)
{
    seamDialog().FileName = fileName;
}

// ----

QString BackWin::GetTemplateOf(const QString &Extension)
{
    const QDir dir(m_programFolder);
    for (const QString &name : dir.entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name)) {
        if (QFileInfo(name).completeBaseName().compare(Extension, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    for (const Template &t : seamAssociations())
        if (t.Extension.compare(Extension, Qt::CaseInsensitive) == 0)
            return t.FileName;
    return QString();
}

// ----

Collection<Template> &BackWin::extraTemplates()
{
    return seamAssociations();
}

// ----

void BackWin::PopulateTemplates()
{
}

// ----

QString BackWin::defNewTemplateFile() const
{
    const QDir dir(m_programFolder);
    const QStringList defs = dir.entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name);
    return defs.isEmpty() ? QString() : dir.filePath(defs.first());
}

// ---- opening and recent files ----

void BackWin::OpenFile(const QString &ScriptName)
{
    if (!QFileInfo(ScriptName).isFile())
        return;
    Mainwin *win = newDocumentWindow();
    QPointer<Mainwin> guard(win);
    QString tpl = GetTemplateOf(QFileInfo(ScriptName).suffix());
    if (!win->SetTemplate(tpl.isEmpty() ? kNoTemplate : tpl, true) || !guard)
        return;
    win->OpenFile(ScriptName);
}

// ---- per-file information ----

void BackWin::LoadFileInfo()
{
}

// ----

bool BackWin::SaveFileInfo()
{
    return true;
}

// ---- dispatcher ----

void BackWin::ActiveBar_ToolClick(const QString &toolName)
{
    Q_UNUSED(toolName);
}

// ---- menus, window tabs, toolbar layout ----

void BackWin::UpdateWindowTabs(DocumentWindow *DontAdd)
{
    Q_UNUSED(DontAdd);
}

// ----

void BackWin::restoreDefaultLayout()
{
}

} // namespace qv
