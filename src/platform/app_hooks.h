#pragma once
// Message hooks of one receiver, attached and detached like the original's subclassing:
// application activation and deactivation, loss of focus of one widget, and a fixed size for
// one window while it is not maximised. Detaching what is not attached does nothing.
// Each receiver (frame, completion list, template editor) owns its own AppHooks.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace qv {

class AppHooks : public QObject {
    Q_OBJECT
public:
    explicit AppHooks(QObject *parent = nullptr);
    ~AppHooks() override;

    // ActivateApp(true) when this application becomes active, (false) when another one does.
    void AttachActivateApp();
    void DetachActivateApp();
    bool activateAppAttached() const { return m_activate; }

    // KillFocus(widget) when the widget loses the keyboard focus; with swallow the widget
    // itself never sees the loss (so its selection keeps the focused look).
    void AttachKillFocus(QWidget *widget, bool swallow = true);
    void DetachKillFocus();
    bool killFocusAttached() const { return !m_focusWidget.isNull(); }

    // Keeps the window at the size while it is neither maximised nor minimised. For a form in
    // an MDI child window the child window is held.
    void AttachFixedSize(QWidget *window, const QSize &size);
    void DetachFixedSize();
    bool fixedSizeAttached() const { return !m_sizeWidget.isNull(); }

signals:
    void ActivateApp(bool active);
    void KillFocus(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onStateChanged(Qt::ApplicationState state);
    void applyFixedSize();

    bool m_activate = false;
    bool m_lastActive = true;
    QPointer<QWidget> m_focusWidget;
    bool m_swallow = true;
    QPointer<QWidget> m_sizeWidget;
    QSize m_size;
    QSize m_oldMin, m_oldMax;
};

} // namespace qv
