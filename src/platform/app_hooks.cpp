/*
 * Turns Qt events into two signals and a size limit, through one event filter placed on the
 * application object, a focus widget and a window. The attach calls record their target and
 * install the filter, and eventFilter picks its branch by comparing the watched object with those
 * records. The detach calls undo this, and the destructor runs all of them, so a held window gets
 * its earlier limits back.
 */
#include "platform/app_hooks.h"

#include <QEvent>
#include <QtGui/qevent.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>

namespace qv {

AppHooks::AppHooks(QObject *parent) : QObject(parent) {}

AppHooks::~AppHooks()
{
    DetachActivateApp();
    DetachKillFocus();
    DetachFixedSize();
}

void AppHooks::AttachActivateApp()
{
    if (m_activate)
        return;
    m_activate = true;
    // Starting from the present state makes the first signal a real switch: attached while active,
    // another active event emits nothing and the first inactive one emits false.
    m_lastActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // The application sees the state change as an event before it announces it.
    qApp->installEventFilter(this);
}

void AppHooks::DetachActivateApp()
{
    if (!m_activate)
        return;
    qApp->removeEventFilter(this);
    m_activate = false;
}

void AppHooks::onStateChanged(Qt::ApplicationState state)
{
    // Only the switch between active and not active counts (hidden/suspended are inactive).
    const bool active = state == Qt::ApplicationActive;
    if (active == m_lastActive)
        return;
    m_lastActive = active;
    emit ActivateApp(active);
}

void AppHooks::AttachKillFocus(QWidget *widget, bool swallow)
{
    // The same widget again only changes the swallow flag; the filter stays installed.
    if (m_focusWidget == widget) {
        m_swallow = swallow;
        return;
    }
    DetachKillFocus();
    if (!widget)
        return;
    m_focusWidget = widget;
    m_swallow = swallow;
    widget->installEventFilter(this);
}

void AppHooks::DetachKillFocus()
{
    if (m_focusWidget)
        m_focusWidget->removeEventFilter(this);
    m_focusWidget = nullptr;
}

void AppHooks::AttachFixedSize(QWidget *window, const QSize &size)
{
    DetachFixedSize();
    if (!window)
        return;
    QWidget *holder = window;
    for (QWidget *w = window; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) {
            holder = w;
            break;
        }
    m_sizeWidget = holder;
    m_size = size;
    // Read after DetachFixedSize has put back the former limits, so attaching the same window
    // twice saves its own limits and not the fixed size.
    m_oldMin = holder->minimumSize();
    m_oldMax = holder->maximumSize();
    holder->installEventFilter(this);
    applyFixedSize();
}

void AppHooks::DetachFixedSize()
{
    if (m_sizeWidget) {
        m_sizeWidget->removeEventFilter(this);
        m_sizeWidget->setMinimumSize(m_oldMin);
        m_sizeWidget->setMaximumSize(m_oldMax);
    }
    m_sizeWidget = nullptr;
}

void AppHooks::applyFixedSize()
{
    QWidget *w = m_sizeWidget;
    if (!w)
        return;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
        // A maximised window fills its area; the limits apply again when it is restored.
        w->setMinimumSize(m_oldMin);
        w->setMaximumSize(m_oldMax);
    } else {
        w->setMinimumSize(m_size);
        w->setMaximumSize(m_size);
        if (w->size() != m_size)
            w->resize(m_size);
    }
}

bool AppHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (m_activate && watched == qApp && event->type() == QEvent::ApplicationStateChange) {
        onStateChanged(static_cast<QApplicationStateChangeEvent *>(event)->applicationState());
        return false;
    }
    if (watched == m_focusWidget && event->type() == QEvent::FocusOut) {
        emit KillFocus(m_focusWidget);
        // Read after the signal, so a slot that changes the flag decides this very event. True
        // keeps the event from the widget.
        return m_swallow;
    }
    if (watched == m_sizeWidget && event->type() == QEvent::WindowStateChange)
        applyFixedSize();
    return false;
}

} // namespace qv
