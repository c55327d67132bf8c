// The template catalogue, the New sub-menu built from it, and the frame's file and colour
// dialogs that every window uses.

#include "frame/backwin.h"

#include "frame/catalogue.h"
#include "platform/common_dialog.h"
#include "platform/msg_box.h"
#include "platform/tools.h"

#include <QDir>
#include <utility>

namespace qv {

CommonDialog &BackWin::comDlg()
{
    if (!ComDlg)
        ComDlg = std::make_shared<CommonDialog>();
    return *ComDlg;
}

Template BackWin::ReadTemplateInfo(const QString &FileName)
{
    return Catalogue::ReadTemplateInfo(FileName);
}

void BackWin::PopulateTemplates()
{
    ToolControl &control = tools();
    Band *band = control.band(QStringLiteral("Templates"));

    // "newTemplate" survives every rescan; a customised layout may have dropped it from the
    // band, then the shared tool of that name serves.
    Tool *newTemplate = nullptr;
    if (band) {
        if (BandItem *item = band->item(QStringLiteral("newTemplate")))
            newTemplate = item->tool();
        band->removeAll();
    }
    if (!newTemplate)
        newTemplate = control.tool(QStringLiteral("newTemplate"));

    Templates.clear();

    auto setNewTip = [&](const Template &t) {
        Band *toolbar = control.band(QStringLiteral("Toolbar"));
        if (!toolbar)
            return;
        if (BandItem *item = toolbar->item(QStringLiteral("new")))
            item->setToolTip(QStringLiteral("New ") + t.Name);
    };

    const QString folder = programFolder();
    const QStringList files = Catalogue::templateFiles(folder);
    int n = 0;
    for (const QString &name : files) {
        if (n + 1 > MaxTemplates) {
            MsgBox(QStringLiteral("A maximum of %1 templates can be displayed").arg(MaxTemplates),
                   MsgBoxIcon::Critical, QStringLiteral("Too Many Templates"), this);
            control.RecalcLayout();
            return;
        }
        // Read before the tool is made: a file that cannot be read is left out, so the
        // catalogue and the New sub-menu stay entry for entry alike.
        bool ok = false;
        const Template entry = Catalogue::ReadTemplateInfo(QDir(folder).filePath(name), &ok);
        if (!ok)
            continue;
        ++n;
        const QString toolName = QStringLiteral("Template") + QString::number(n);
        Tool *tool = control.addTool(toolName, QString(), 1000 + n);
        tool->setId(1000 + n);
        tool->setLiteralCaption(true);
        tool->setCaption(entry.Name);
        if (band)
            band->add(tool);

        if (DefNewTemplate.Name.isEmpty() || DefNewTemplate.Name == entry.Name) {
            DefNewTemplate = entry;
            setNewTip(entry);
        }
        Templates.add(entry);
    }

    // Tools of entries that are gone would name a catalogue entry that no longer exists.
    QStringList stale;
    for (Tool *tool : control.tools()) {
        const QString name = tool->Name();
        if (!name.startsWith(QLatin1String("Template"), Qt::CaseInsensitive))
            continue;
        bool isNumber = false;
        const int k = name.mid(8).toInt(&isNumber);
        if (isNumber && k > n)
            stale << name;
    }
    for (const QString &name : stale)
        control.removeTool(name);

    if (band) {
        Tool *separator = control.tool(QStringLiteral("miSeparator"));
        if (!separator)
            separator = control.addSeparator(QStringLiteral("miSeparator"));
        band->add(separator);
        if (newTemplate)
            band->add(newTemplate);
    }

    // A stored name that no file carries: the last entry read, or nothing at all.
    if (!DefNewTemplate.Name.isEmpty() && DefNewTemplate.FileName.isEmpty()) {
        DefNewTemplate = Templates.isEmpty() ? Template() : Templates.item(Templates.count());
        setNewTip(DefNewTemplate);
    }
}

QString BackWin::GetTemplateOf(const QString &Extension)
{
    return Catalogue::templateOf(Templates, ExtraTemplates, Extension);
}

Collection<Template> &BackWin::extraTemplates()
{
    return ExtraTemplates;
}

QString BackWin::defNewTemplateFile() const
{
    return DefNewTemplate.FileName;
}

QString BackWin::GetTemplatesFilter()
{
    return Catalogue::templatesFilter(Templates, ExtraTemplates);
}

void BackWin::startScriptDialog(const QString &Ext)
{
    // Template dialogs start in the program folder (their callers set it); the start
    // folder is kept for the first dialog of another kind, then dropped.
    if (m_startFolder.isEmpty() || Ext.compare(QLatin1String("def"), Qt::CaseInsensitive) == 0)
        return;
    comDlg().InitDir = std::exchange(m_startFolder, QString());
}

QString BackWin::GetOpenFile(const QString &Title, const QString &ExtName, const QString &Ext)
{
    startScriptDialog(Ext);
    const QString filter = ExtName == QLatin1String("*Templates*")
        ? GetTemplatesFilter()
        : Catalogue::fileFilter(ExtName, Ext);
    return comDlg().getOpenFile(Title, filter, this);
}

QString BackWin::GetSaveFile(const QString &Title, const QString &ExtName, const QString &Ext)
{
    startScriptDialog(Ext);
    return comDlg().getSaveFile(Title, Catalogue::fileFilter(ExtName, Ext), this);
}

quint32 BackWin::GetColour(quint32 InitColour)
{
    return comDlg().getColour(InitColour, this);
}

void BackWin::setDialogInitDir(const QString &folder)
{
    comDlg().InitDir = folder;
}

void BackWin::setDialogFileName(const QString &fileName)
{
    comDlg().FileName = fileName;
}

} // namespace qv
