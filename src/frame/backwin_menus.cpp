// The parts of the menus and toolbars that the frame builds at run time: the window list in
// the Window menu, the window tabs, the customisation menu's reset entry, and the user's
// toolbar layout kept in CustomToolbar.ab2.

#include "frame/backwin.h"

#include "editor/document_window.h"
#include "frame/frame_layout.h"
#include "frame/tool_icons.h"
#include "platform/forms.h"
#include "platform/msg_box.h"
#include "platform/tool_layout.h"
#include "platform/tools.h"

#include <QFile>
#include <QFileInfo>
#include <QToolBar>

namespace qv {

namespace {

// Child windows as the window list and tabs show them: document windows and template
// editors, in the order the program loaded them.
std::vector<DocumentWindow *> listedWindows(DocumentWindow *dontAdd)
{
    std::vector<DocumentWindow *> list;
    for (QWidget *w : Forms::all()) {
        const QString kind = Forms::kindOf(w);
        if (kind != QLatin1String("Mainwin") && kind != QLatin1String("frmTemplate"))
            continue;
        auto *doc = dynamic_cast<DocumentWindow *>(w);
        if (doc && doc != dontAdd)
            list.push_back(doc);
    }
    return list;
}

void tooManyWindows(QWidget *parent)
{
    MsgBox(QStringLiteral("A maximum of %1 windows can be displayed").arg(kMaxListedWindows),
           MsgBoxIcon::Critical, QStringLiteral("Too Many Windows"), parent);
}

const QString kHistoryTools[] = {QStringLiteral("History1"), QStringLiteral("History2"),
                                 QStringLiteral("History3")};

} // namespace

void BackWin::buildMenus()
{
    if (m_layout)
        return;
    ToolControl &tc = tools();
    m_layout = new ToolLayout(tc, designedLayout(), this);
    m_layout->build(QStringLiteral("SysCustomize"));
    applyToolIcons(tc);
    for (Band *band : tc.bands())
        if (QToolBar *bar = band->toolBar()) {
            // Buttons never take the keyboard focus away from the document.
            bar->setFocusPolicy(Qt::NoFocus);
            if (band->kind() == BandKind::Toolbar)
                bar->setToolButtonStyle(Qt::ToolButtonIconOnly); // the caption is the tip
        }

    connect(&tc, &ToolControl::ToolClick, this, [this](Tool *tool) {
        if (tool)
            ActiveBar_ToolClick(tool->Name());
    });
    connect(&tc, &ToolControl::BandOpen, this, &BackWin::ActiveBar_BandOpen);
    connect(&tc, &ToolControl::ResetBand, this, &BackWin::ActiveBar_ResetBand);
    connect(&tc, &ToolControl::FileDrop, this,
            [this](Tool *, const QString &fileName) { ActiveBar_FileDrop(fileName); });
}

QString BackWin::toolbarLayoutFile() const
{
    return m_programFolder.isEmpty() ? QString()
                                     : m_programFolder + QStringLiteral("/CustomToolbar.ab2");
}

void BackWin::UpdateWindowTabs(DocumentWindow *DontAdd)
{
    ToolControl &tc = tools();
    Band *band = tc.band(QStringLiteral("WindowTabs"));
    if (!band)
        return;
    band->removeAll();
    DocumentWindow *active = activeChild();
    int n = 0;
    for (DocumentWindow *win : listedWindows(DontAdd)) {
        if (++n > kMaxListedWindows) {
            tooManyWindows(this);
            break;
        }
        BandItem *item = band->add(kWindowToolIdBase + n, QStringLiteral("tbWList") + QString::number(n));
        Tool *tool = item->tool();
        tool->setLiteralCaption(true);
        tool->setCaption(win->isSaved() ? win->caption() : win->caption() + QStringLiteral(" *"));
        tool->setToolTip(QStringLiteral("Show this Window"));
        tool->setTag(win->windowId());
        tool->setChecked(win == active);
    }
    tc.RecalcLayout();
}

void BackWin::ActiveBar_BandOpen(Band *band)
{
    if (!band)
        return;
    ToolControl &tc = tools();
    if (band->Name() == QLatin1String("mnuWindow")) {
        band->removeAll();
        for (const char *name : {"miWTileA", "miWCascade", "miWTileV", "miWTileH", "miSeparator"})
            band->add(QString::fromLatin1(name));
        DocumentWindow *active = activeChild();
        int n = 0;
        for (DocumentWindow *win : listedWindows(nullptr)) {
            if (++n > kMaxListedWindows) {
                tooManyWindows(this);
                break;
            }
            BandItem *item = band->add(kWindowToolIdBase + n, QStringLiteral("miWList") + QString::number(n));
            Tool *tool = item->tool();
            // The number is the accelerator; the caption's own "&" shows as it stands.
            tool->setLiteralCaption(false);
            tool->setCaption(QLatin1Char('&') + QString::number(n) + QLatin1Char(' ')
                             + escapeAmpersands(win->caption()));
            tool->setTag(win->windowId());
            tool->setChecked(win == active);
        }
        tc.RecalcLayout();
    } else if (band->Name() == QLatin1String("SysCustomize")) {
        if (!band->item(QStringLiteral("ResetToolbars"))) {
            BandItem *item = band->add(kResetToolbarsId, QStringLiteral("ResetToolbars"));
            item->tool()->setCaption(QStringLiteral("&Reset Toolbars"));
        }
    }
}

void BackWin::ActiveBar_ResetBand(const QString &bandName)
{
    if (!m_layout || !m_layout->restoreDesign(bandName))
        return;
    // The band's designed content holds no templates and no windows: put them back.
    PopulateTemplates();
    UpdateWindowTabs();
}

void BackWin::restoreDefaultLayout()
{
    if (!m_layout)
        return;
    // The recent files live in their tools; the design would hide them again.
    struct HistoryState {
        QString caption, tip;
        bool visible = false;
    };
    HistoryState kept[3];
    ToolControl &tc = tools();
    for (int k = 0; k < 3; ++k)
        if (Tool *t = tc.tool(kHistoryTools[k]))
            kept[k] = {t->Caption(), t->ToolTip(), t->Visible()};
    m_layout->restoreDesign();
    for (int k = 0; k < 3; ++k)
        if (Tool *t = tc.tool(kHistoryTools[k])) {
            t->setCaption(kept[k].caption);
            t->setToolTip(kept[k].tip);
            t->setVisible(kept[k].visible);
        }
}

void BackWin::RestoreDefaultLayout()
{
    restoreDefaultLayout();
    PopulateTemplates();
    tools().RecalcLayout();
    if (DocumentWindow *child = activeChild())
        child->EnableButtons();
    UpdateWindowTabs();
}

void BackWin::LoadToolbarLayout()
{
    const QString path = toolbarLayoutFile();
    if (!m_layout || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!m_layout->loadFromFile(path)) {
        MsgBox(QStringLiteral("An Error occured when trying to load the layout changes.  Default "
                              "layout will be used"),
               MsgBoxIcon::Critical, QStringLiteral("Quorvantine"), this);
        QFile::remove(path);
        RestoreDefaultLayout();
    }
    if (SettingsVersion != QLatin1String("3.0")) {
        MsgBox(QStringLiteral("Toolbars must be reset for this upgrade of Quorvantine.  Press OK "
                              "to reset toolbars."),
               MsgBoxIcon::Information, QStringLiteral("Quorvantine Upgrade"), this);
        if (QFileInfo::exists(path))
            QFile::remove(path);
        RestoreDefaultLayout();
    }
    // A customised layout can never lose the menu bar for good.
    if (Band *menuBar = tools().band(QStringLiteral("MenuBar")); menuBar && !menuBar->Visible())
        menuBar->setVisible(true);
}

void BackWin::SaveToolbarLayout()
{
    const QString path = toolbarLayoutFile();
    if (!m_layout || path.isEmpty())
        return;
    // The whole-file writer leaves the old layout file whole when it fails, so it is kept.
    if (!m_layout->saveToFile(path))
        MsgBox(QStringLiteral("An Error occured when trying to save the layout changes.  Default "
                              "layout will be used"),
               MsgBoxIcon::Critical, QStringLiteral("Quorvantine"), this);
}

} // namespace qv
