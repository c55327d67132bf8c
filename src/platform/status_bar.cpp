/*
 * Shows keyed panels or one simple text in a QStatusBar and turns the bar's mouse events into
 * signals that carry a panel key. Panels let the mouse through, so events reach the bar, whose
 * filter finds the panel from x alone and emits the signals without consuming the event. Both the
 * panels and the simple label stay in the bar, and a style change only switches which are visible.
 * Panels showing a lock key also filter the whole application's events to keep their enabled state
 * current.
 */
#include "platform/status_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>

namespace qv {

StatusPanel::StatusPanel(const QString &key, QWidget *parent) : QLabel(parent), m_key(key)
{
    setTextFormat(Qt::PlainText);
    setMargin(1);
    setBevel(PanelBevel::Inset);
    // Mouse events belong to the bar, which reports them with the panel under the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Works by the current auto-size mode, so the mode has to be set first: a fixed width pins both
// minimum and maximum, the other modes only get a minimum.
void StatusPanel::setWidth(int pixels)
{
    if (m_autoSize == PanelAutoSize::Fixed)
        setFixedWidth(pixels);
    else
        setMinimumWidth(pixels);
}

void StatusPanel::setAutoSize(int mode)
{
    m_autoSize = mode;
    // Lifts the maximum an earlier fixed width left behind, or the panel could not grow. The
    // minimum stays.
    if (mode != PanelAutoSize::Fixed)
        setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(mode == PanelAutoSize::Spring ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int StatusPanel::Left() const
{
    // mapTo() needs an ancestor, so the parents are climbed until the status bar is found; without
    // one, x within the parent is returned.
    QWidget *bar = parentWidget();
    while (bar && !qobject_cast<QStatusBar *>(bar))
        bar = bar->parentWidget();
    return bar ? mapTo(bar, QPoint(0, 0)).x() : x();
}

void StatusPanel::setBevel(int bevel)
{
    m_bevel = bevel;
    switch (bevel) {
    case PanelBevel::NoBevel: setFrameStyle(QFrame::NoFrame); break;
    case PanelBevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    default: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    }
}

void StatusPanel::showLockKey(LockKey key)
{
    // The application filter is installed with the first key only; later calls just change which
    // key is shown.
    if (!m_lockKey)
        qApp->installEventFilter(this);
    m_lockKey = key;
    refreshLockKey();
}

void StatusPanel::refreshLockKey()
{
    if (m_lockKey)
        setEnabled(lockKeyState(*m_lockKey).value_or(false));
}

bool StatusPanel::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Seen once for each widget the key passes; looking is cheap and lock keys are rare.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            refreshLockKey();
        break;
    }
    case QEvent::ApplicationActivate: refreshLockKey(); break;
    default: break;
    }
    // The key is only observed and still reaches its widget.
    return false;
}

StatusBar::StatusBar(QStatusBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    m_simple = new QLabel(bar);
    m_simple->setTextFormat(Qt::PlainText);
    m_simple->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bar->addWidget(m_simple, 1);
    m_bar->setSizeGripEnabled(false);
    // Without tracking, moves would arrive only while a button is held.
    m_bar->setMouseTracking(true);
    m_bar->installEventFilter(this);
    applyStyle();
}

StatusPanel *StatusBar::addPanel(const QString &key, const QString &text, int width, int autoSize)
{
    // For a key already present, the text, width and mode passed in are ignored.
    if (!key.isEmpty())
        if (StatusPanel *p = panel(key))
            return p;
    auto *p = new StatusPanel(key, m_bar);
    p->setText(text);
    p->setAutoSize(autoSize);
    if (width > 0)
        p->setWidth(width);
    m_bar->addWidget(p, autoSize == PanelAutoSize::Spring ? 1 : 0);
    m_panels.push_back(p);
    // Keeps a panel added during the simple style hidden.
    applyStyle();
    return p;
}

StatusPanel *StatusBar::panel(const QString &key) const
{
    // An empty key matches nothing, so panels without a key are not found here.
    for (StatusPanel *p : m_panels)
        if (!key.isEmpty() && p->Key().compare(key, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

StatusPanel *StatusBar::panel(int number) const
{
    if (number < 1 || number > int(m_panels.size()))
        return nullptr;
    return m_panels[std::size_t(number - 1)];
}

void StatusBar::setPanelText(const QString &key, const QString &text)
{
    if (StatusPanel *p = panel(key))
        p->setText(text);
}

QString StatusBar::panelText(const QString &key) const
{
    StatusPanel *p = panel(key);
    return p ? p->text() : QString();
}

void StatusBar::setStyle(int style)
{
    m_style = style == BarStyle::Simple ? BarStyle::Simple : BarStyle::Normal;
    applyStyle();
}

void StatusBar::setSimpleText(const QString &text)
{
    m_simpleText = text;
    m_simple->setText(text);
}

void StatusBar::applyStyle()
{
    const bool simple = m_style == BarStyle::Simple;
    m_simple->setVisible(simple);
    for (StatusPanel *p : m_panels)
        p->setVisible(!simple);
}

int StatusBar::Height() const
{
    return m_bar->height();
}

void StatusBar::setCapture()
{
    // The flag pairs each grab with one release, however often either is called.
    if (!m_captured) {
        m_bar->grabMouse();
        m_captured = true;
    }
}

void StatusBar::releaseCapture()
{
    if (m_captured) {
        m_bar->releaseMouse();
        m_captured = false;
    }
}

StatusPanel *StatusBar::panelAt(int x) const
{
    if (m_style == BarStyle::Simple)
        return nullptr;
    // The right edge is exclusive: a panel at 10 with width 50 covers 10 to 59. Gaps between
    // panels give nullptr.
    for (StatusPanel *p : m_panels)
        if (p->isVisible() && x >= p->Left() && x < p->Left() + p->Width())
            return p;
    return nullptr;
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPointF pos = me->position();
        StatusPanel *p = panelAt(int(pos.x()));
        const QString key = p ? p->Key() : QString();
        const int shift = int(me->modifiers());
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            emit MouseDown(int(me->button()), shift, pos.x(), pos.y(), key);
            break;
        // Qt sends this in place of the second press, so MouseDown is emitted here too to keep
        // downs and ups paired.
        case QEvent::MouseButtonDblClick:
            emit MouseDown(int(me->button()), shift, pos.x(), pos.y(), key);
            if (p)
                emit PanelDblClick(key);
            break;
        case QEvent::MouseButtonRelease: {
            emit MouseUp(int(me->button()), shift, pos.x(), pos.y(), key);
            // During capture the release may fall above or below the bar, where x alone would
            // still find a panel. With height 24, a release at y 30 emits MouseUp but no
            // PanelClick.
            const bool inside = pos.y() >= 0 && pos.y() <= m_bar->height();
            if (p && inside)
                emit PanelClick(key);
            break;
        }
        default:
            // A move has no single button, so the mask of held buttons is sent.
            emit MouseMove(int(me->buttons()), shift, pos.x(), pos.y(), key);
            break;
        }
        return false;
    }
    default: return false;
    }
}

} // namespace qv
