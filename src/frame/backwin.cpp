/*
 * Builds the frame window and keeps its tools, status bar and active child in step. The
 * constructor wires activation so that the child being replaced is told before its successor.
 * Later requests reach the children through the DocumentWindow interface, found by dynamic_cast
 * from the widgets that MdiFrame holds. Activation, toolbar refocus and window events all hand the
 * focus on through MDIForm_Activate, while moves, resizes and state changes meet in
 * MDIForm_Resize, which remembers the normal rectangle.
 */
#include "frame/backwin.h"

#include "editor/mainwin.h"
#include "frame/tool_icons.h"
#include "platform/app_hooks.h"
#include "templates/frm_synonym_select.h"
#include "platform/forms.h"
#include "platform/single_instance.h"
#include "platform/status_bar.h"
#include "platform/tools.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QScreen>
#include <memory>

namespace qv {

BackWin::BackWin(QWidget *parent) : MdiFrame(parent)
{
    setWindowTitle(QStringLiteral("Quorvantine"));
    // Closing only hides the frame; whoever created it still has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Forms::add(this, QStringLiteral("BackWin"));
    m_instanceName = SingleInstance::defaultServerName();
    // Created early because the connections and the size calculation below use m_tools.
    m_tools = new ToolControl(this);
    // The dialog is modal, so the dispatcher can read SynSelect as soon as this call returns.
    showSynonymSelect = [this](Mainwin *win) {
        frmSynonymSelect dialog(win->Words, SynSelect, this);
        dialog.showModal();
    };
    buildMenus();
    m_statusBar = new qv::StatusBar(statusBar(), this);
    m_statusBar->addPanel(QStringLiteral("CoOrds"), QStringLiteral("(Line 99, Col 99)"), 0, PanelAutoSize::Contents);
    m_statusBar->addPanel(QStringLiteral("DocSize"), QStringLiteral("0 Lines"), 0, PanelAutoSize::Contents);
    StatusPanel *tpl = m_statusBar->addPanel(QStringLiteral("Template"),
                                             QStringLiteral("Using '<none>' Template"), 0, PanelAutoSize::Spring);
    tpl->Tag = QStringLiteral("Off");
    tpl->setBevel(PanelBevel::NoBevel);
    m_statusBar->addPanel(QString(), QStringLiteral("CAPS"), 0, PanelAutoSize::Contents)->showLockKey(LockKey::Caps);
    m_statusBar->addPanel(QString(), QStringLiteral("NUM"), 0, PanelAutoSize::Contents)->showLockKey(LockKey::Num);
    m_statusBar->addPanel(QString(), QStringLiteral("INS"), 0, PanelAutoSize::Contents)->setEnabled(false);
    m_hooks = new AppHooks(this);
    connect(m_hooks, &AppHooks::ActivateApp, this, &BackWin::ISubclass_WindowProc);
    connect(m_tools, &ToolControl::RefocusDocument, this, &BackWin::ActiveBar_RefocusDocument);
    // A child that becomes active shows its own tools and panels; the one it replaces closes
    // its pop-ups first. The frame losing the focus (no child reported) changes neither.
    auto lastActive = std::make_shared<QPointer<QWidget>>();
    // The lambda's captures are const, so the last child sits behind a shared pointer. The
    // QPointer inside turns null when that child is destroyed, and the cast below then skips it.
    connect(this, &MdiFrame::childActivated, this, [this, lastActive](QWidget *form) {
        if (form && form != lastActive->data()) {
            // windowDeactivated may run code that destroys the new child; next is then null and no
            // activation follows.
            QPointer<QWidget> next(form);
            if (auto *old = dynamic_cast<DocumentWindow *>(lastActive->data()))
                old->windowDeactivated();
            *lastActive = next;
            if (auto *now = dynamic_cast<DocumentWindow *>(next.data()))
                now->windowActivated();
        }
        // Also runs when the same child is reported again or none is, so the focus still returns
        // to the active child.
        MDIForm_Activate();
    });
    setWindowIcon(programIcon());
    // The start size shows both toolbars whole, within the screen.
    int toolbars = 0;
    for (const char *name : {"Toolbar", "tbrFonts"})
        if (Band *band = m_tools->band(QString::fromLatin1(name)); band && band->toolBar())
            toolbars += band->toolBar()->sizeHint().width();
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    // Toolbars of 1000 pixels give a width of 1032 on a 1920 screen, and 700 give the minimum of
    // 900. qMax keeps the upper bound from dropping below 900, as qBound needs min <= max.
    resize(qBound(900, toolbars + 32, qMax(900, screenArea.width())), qMin(650, screenArea.height()));
}

BackWin::~BackWin()
{
    Forms::remove(this);
}

// ---- Children ----

Mainwin *BackWin::newDocumentWindow()
{
    auto *win = new Mainwin(*this);
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    return win;
}

// SetTemplate may end with the window destroyed, so the result comes from the guard and can be
// null; callers must check it.
Mainwin *BackWin::newDocument()
{
    Mainwin *win = newDocumentWindow();
    QPointer<Mainwin> guard(win);
    win->SetTemplate(defNewTemplateFile(), false);
    return guard.data();
}

void BackWin::showChild(DocumentWindow *child)
{
    QWidget *form = child->widget();
    // A form that already has a sub-window is left as it is, so a repeated call is harmless.
    if (subWindowOf(form))
        return;
    // The first child fills the frame; later ones take the state of the active one.
    QWidget *active = ActiveForm();
    // Read before addChild, so that the state comes from the child that was active until now.
    const int state = active ? MdiFrame::WindowState(active) : FormState::Maximized;
    m_children << QPointer<QWidget>(form);
    QMdiSubWindow *sub = addChild(form, child->kindName());
    sub->setWindowTitle(form->windowTitle());
    sub->setWindowIcon(child->kindName() == QLatin1String("Mainwin") ? documentWindowIcon()
                                                                     : templateWindowIcon());
    MdiFrame::setWindowState(form, state);
    mdiArea()->setActiveSubWindow(sub);
}

void BackWin::addChildWindow(DocumentWindow *child)
{
    showChild(child);
}

QList<DocumentWindow *> BackWin::childWindows() const
{
    QList<DocumentWindow *> list;
    // Widgets that do not implement DocumentWindow are left out.
    for (QWidget *w : children())
        if (auto *d = dynamic_cast<DocumentWindow *>(w))
            list << d;
    return list;
}

DocumentWindow *BackWin::childById(int windowId) const
{
    for (DocumentWindow *d : childWindows())
        if (d->windowId() == windowId)
            return d;
    return nullptr;
}

void BackWin::activateChild(DocumentWindow *child)
{
    if (child)
        setActiveForm(child->widget());
}

DocumentWindow *BackWin::activeChild()
{
    // Null both without an active form and when that form is no DocumentWindow.
    return dynamic_cast<DocumentWindow *>(ActiveForm());
}

int BackWin::loadedWindowCount() const
{
    // Counts registered forms rather than children; the frame registers itself there too.
    return Forms::count();
}

ToolControl &BackWin::tools()
{
    return *m_tools;
}

qv::StatusBar &BackWin::frameStatusBar()
{
    return *m_statusBar;
}

// ---- Frame events ----

void BackWin::MDIForm_Activate()
{
    if (DocumentWindow *child = activeChild())
        child->SetFocus();
}

void BackWin::ActiveBar_RefocusDocument()
{
    MDIForm_Activate();
}

void BackWin::MDIForm_Resize()
{
    // Maximised or minimised, the last normal rectangle stays untouched.
    if (frameState() != FormState::Normal)
        return;
    // Twips, as the settings store them.
    const double tx = 1440.0 / logicalDpiX(), ty = 1440.0 / logicalDpiY();
    // A twip is 1/1440 inch: at 96 dpi the factor is 15, so a left edge at 100 pixels is stored as
    // 1500.
    const QRect g = geometry();
    RestoredTop = qRound(g.top() * ty);
    RestoredLeft = qRound(g.left() * tx);
    RestoredWidth = qRound(g.width() * tx);
    RestoredHeight = qRound(g.height() * ty);
}

void BackWin::resizeEvent(QResizeEvent *event)
{
    MdiFrame::resizeEvent(event);
    MDIForm_Resize();
}

void BackWin::moveEvent(QMoveEvent *event)
{
    MdiFrame::moveEvent(event);
    MDIForm_Resize();
}

bool BackWin::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The base class goes first, so its own activation handling cannot take the focus back
        // from the child.
        const bool r = MdiFrame::event(event);
        MDIForm_Activate();
        return r;
    }
    // A return to the normal state records the rectangle here as well.
    if (event->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
    return MdiFrame::event(event);
}

} // namespace qv
