/*
 * Wraps forms in the child windows of an MDI area and passes activation, window state, captions
 * and closing between the two. subWindowOf() and stateHolder() climb from a form to its child
 * window; the static functions use the form itself when it has none. Closing runs from the frame
 * to the child windows and on to their forms, and one refusal travels back as false and keeps the
 * frame open. Lists of children are in creation order throughout.
 */
#include "platform/mdi_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace qv {

MdiFrame::MdiFrame(QWidget *parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    setCentralWidget(m_area);
    m_area->setActivationOrder(QMdiArea::CreationOrder);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        // Qt passes a null window when no child is active, and listeners get nullptr for it.
        emit childActivated(sub ? sub->widget() : nullptr);
    });
}

MdiFrame::~MdiFrame()
{
    // The area announces the activation change while its children go, after the classes
    // built on this one are already destroyed: nobody may hear it.
    disconnect(m_area, nullptr, this, nullptr);
}

QMdiSubWindow *MdiFrame::addChild(QWidget *form, const QString &kind)
{
    // Listing comes before show(), which can activate the child and raise childActivated; a
    // listener that asks for activeKind() then finds the form listed.
    Forms::add(form, kind);
    QMdiSubWindow *sub = m_area->addSubWindow(form);
    // The child window asks its form first; it goes away (later) only when the form agrees.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The form is a child of its window and is deleted with it. If it also deleted itself on
    // closing, two places would claim its lifetime.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // With the form as the receiver, Qt drops this connection once the form is destroyed, so
    // Forms::remove() is not called later with a dead pointer.
    connect(sub, &QObject::destroyed, form, [form]() { Forms::remove(form); });
    sub->show();
    return sub;
}

QMdiSubWindow *MdiFrame::subWindowOf(const QWidget *form) const
{
    // The walk begins at the form itself, and a null form ends it at once. The const_cast only
    // serves to return a non-const window.
    for (QWidget *w = const_cast<QWidget *>(form); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

std::vector<QWidget *> MdiFrame::children() const
{
    std::vector<QWidget *> r;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            r.push_back(sub->widget());
    return r;
}

QWidget *MdiFrame::ActiveForm() const
{
    // currentSubWindow stays set while a dialog or the find window is the active window.
    QMdiSubWindow *sub = m_area->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

QString MdiFrame::activeKind() const
{
    QWidget *f = ActiveForm();
    return f ? Forms::kindOf(f) : QString();
}

void MdiFrame::setActiveForm(QWidget *form)
{
    if (QMdiSubWindow *sub = subWindowOf(form))
        m_area->setActiveSubWindow(sub);
}

namespace {
// Finds the widget whose window state counts: the enclosing child window, or the form itself when
// it stands alone. The state of a wrapped form would say nothing about how its child window is
// shown.
QWidget *stateHolder(const QWidget *form)
{
    for (QWidget *w = const_cast<QWidget *>(form); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w))
            return w;
    return const_cast<QWidget *>(form);
}

int stateOf(Qt::WindowStates s)
{
    // Qt's states are flags and can be set together. A maximised window that has been minimised
    // carries both and is reported as minimised.
    if (s & Qt::WindowMinimized)
        return FormState::Minimized;
    if (s & Qt::WindowMaximized)
        return FormState::Maximized;
    return FormState::Normal;
}

void applyState(QWidget *w, int state)
{
    switch (state) {
    case FormState::Minimized: w->showMinimized(); break;
    case FormState::Maximized: w->showMaximized(); break;
    default: w->showNormal(); break;
    }
}
} // namespace

int MdiFrame::WindowState(const QWidget *form)
{
    QWidget *w = form ? stateHolder(form) : nullptr;
    return w ? stateOf(w->windowState()) : FormState::Normal;
}

void MdiFrame::setWindowState(QWidget *form, int state)
{
    if (form)
        applyState(stateHolder(form), state);
}

QString MdiFrame::Caption(const QWidget *form)
{
    return form ? form->windowTitle() : QString();
}

void MdiFrame::setCaption(QWidget *form, const QString &caption)
{
    if (!form)
        return;
    form->setWindowTitle(caption);
    // A form standing alone is its own holder and already has the title.
    if (QWidget *w = stateHolder(form); w != form)
        w->setWindowTitle(caption);
}

void MdiFrame::Arrange(int how)
{
    const QList<QMdiSubWindow *> subs = m_area->subWindowList(QMdiArea::CreationOrder);
    std::vector<QMdiSubWindow *> open, icons;
    for (QMdiSubWindow *s : subs) {
        // Hidden children take no part in an arrangement. Minimised ones are kept apart, so that
        // the open ones can leave a strip free for them.
        if (!s->isVisible())
            continue;
        (s->isMinimized() ? icons : open).push_back(s);
    }
    const QRect area = m_area->viewport()->rect();
    switch (how) {
    case Arrangement::Cascade: {
        // One size for all, large enough to read, each a title bar lower and to the right of
        // the one before; the active child ends in front. A child that was never shown in the
        // normal state has no size of its own worth keeping.
        if (open.empty())
            return;
        QMdiSubWindow *active = m_area->activeSubWindow();
        // Moves the active child to the end and keeps the order of the others: A, B, C with B
        // active becomes A, C, B. The loop below raises them in turn, so the last one ends in
        // front.
        if (auto it = std::find(open.begin(), open.end(), active); it != open.end())
            std::rotate(it, it + 1, open.end());
        const int n = int(open.size());
        // The first minimised child stands for the height of them all; one row is reserved at the
        // bottom.
        const int iconRow = icons.empty() ? 0 : icons.front()->minimumSizeHint().height();
        const int height = std::max(1, area.height() - iconRow);
        const int step = std::max(16, open.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                         nullptr, open.front()));
        // The size shrinks by one step for each further child, but not below two thirds of the
        // area. With 1000x700, a step of 30 and no icons, 4 children get 910x610; 20 children
        // would be left with 430x130 and get 666x466 instead.
        const int w = std::max(area.width() - (n - 1) * step, area.width() * 2 / 3);
        const int h = std::max(height - (n - 1) * step, height * 2 / 3);
        // Counts the offsets that fit before a child would stick out. For the 20 children above,
        // min(334 / 30, 234 / 30) + 1 = 8, so the ninth starts again at the top left corner.
        const int places = std::max(1, std::min((area.width() - w) / step, (height - h) / step) + 1);
        for (int k = 0; k < n; ++k) {
            QMdiSubWindow *s = open[std::size_t(k)];
            // The maximised state is left first, so that the geometry set below applies to a
            // normal window.
            if (s->isMaximized())
                s->showNormal();
            const int offset = (k % places) * step;
            s->setGeometry(offset, offset, w, h);
            s->raise();
        }
        // Showing and raising the others may have moved the activation, so it is given back. A
        // minimised active child was not part of the cascade and is left alone.
        if (active && !active->isMinimized())
            m_area->setActiveSubWindow(active);
        return;
    }
    case Arrangement::TileHorizontal:
    case Arrangement::TileVertical: {
        // Horizontally: one above the other, each the full width; vertically: side by side.
        if (open.empty())
            return;
        const int n = int(open.size());
        const int iconRow = icons.empty() ? 0 : (icons.front()->minimumSizeHint().height());
        const int avail = (how == Arrangement::TileHorizontal ? area.height() - iconRow : area.width());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *s = open[std::size_t(i)];
            if (s->isMaximized())
                s->showNormal();
            // Both edges are computed from the total, so neighbours meet without a gap and the
            // rounding remainder is used up: 100 pixels for 3 children give edges 0, 33, 66, 100.
            const int a = avail * i / n, b = avail * (i + 1) / n;
            if (how == Arrangement::TileHorizontal)
                s->setGeometry(0, a, area.width(), b - a);
            else
                s->setGeometry(a, 0, b - a, area.height() - iconRow);
        }
        return;
    }
    case Arrangement::Icons: {
        // Minimised children in a row along the bottom, wrapping upwards.
        int x = 0, y = area.height();
        int rowHeight = 0;
        for (QMdiSubWindow *s : icons) {
            const QSize sz = s->size();
            // In an area 500 wide, the third icon of width 200 would end at 600 and begins a new
            // row above. The test x > 0 lets an icon wider than the area stay first in its row
            // instead of leaving an empty one.
            if (x > 0 && x + sz.width() > area.width()) {
                x = 0;
                y -= rowHeight;
                rowHeight = 0;
            }
            rowHeight = std::max(rowHeight, sz.height());
            s->move(x, y - sz.height());
            x += sz.width();
        }
        return;
    }
    default: return;
    }
}

bool MdiFrame::closeAllChildren()
{
    // The list is a copy, and closed child windows are deleted later from the event loop, so
    // closing does not disturb the iteration.
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->close())
            return false;
    }
    return true;
}

bool MdiFrame::closeChild(QWidget *form)
{
    QMdiSubWindow *sub = subWindowOf(form);
    // A form without a child window is closed directly, and a null form counts as closed.
    return sub ? sub->close() : (form ? form->close() : true);
}

int MdiFrame::frameState() const
{
    return stateOf(windowState());
}

void MdiFrame::setFrameState(int state)
{
    applyState(this, state);
}

void MdiFrame::closeEvent(QCloseEvent *event)
{
    // The children are asked before anything of the frame is torn down, so a refusal leaves it
    // usable. Once they have agreed, the overridable hook runs first and the signal follows.
    // Deletion of the closed children is deferred, so their objects can still exist during both.
    if (!closeAllChildren()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    emit unloading();
    event->accept();
}

} // namespace qv
