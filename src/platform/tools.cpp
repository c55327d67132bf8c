/*
 * Keeps named tools whose state is shared by all the places that show them, and maps them onto Qt
 * menus, toolbars and tab bars. A tool holds the state and the shortcuts; each item in a band has
 * an action of its own that copies this state, with optional texts that override the tool's. A
 * setter ends in a sync that pushes the whole state to the tool's action and then to its items.
 * Clicks run the other way: whichever action fires, the control's single click handler resyncs the
 * tool and then emits the click signal. The control also filters events, for keys that tools claim
 * and for files dropped on toolbars.
 */
#include "platform/tools.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace qv {

// Qt reads a single ampersand as the mark of a mnemonic; "R&D" becomes "R&&D", which is shown as
// "R&D".
QString escapeAmpersands(const QString &text)
{
    QString r = text;
    r.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return r;
}

// ---------------------------------------------------------------- Tool

Tool::Tool(ToolControl *control, const QString &name, int id, bool separator)
    : QObject(control), m_control(control), m_name(name), m_id(id), m_separator(separator),
      m_action(new QAction(this))
{
    m_action->setObjectName(name);
    m_action->setSeparator(separator);
    // The shortcut lives on the host window, so it works whichever band shows the tool.
    m_action->setShortcutContext(Qt::WindowShortcut);
    if (!separator) {
        // A shortcut works only when its action belongs to a widget, so the action is added to the
        // host even though it is not shown there.
        control->host()->addAction(m_action);
        connect(m_action, &QAction::triggered, this, [this]() { m_control->clicked(this); });
    }
    sync();
}

// An unchanged value returns early, since a sync walks all bands and may rebuild tab bars.
// Programs that refresh tool states often rely on this being cheap.
void Tool::setEnabled(bool on)
{
    if (m_enabled != on) {
        m_enabled = on;
        sync();
    }
}

void Tool::setChecked(bool on)
{
    if (m_checked != on) {
        m_checked = on;
        sync();
    }
}

void Tool::setVisible(bool on)
{
    if (m_visible != on) {
        m_visible = on;
        sync();
    }
}

void Tool::setCaption(const QString &caption)
{
    m_caption = caption;
    sync();
}

void Tool::setToolTip(const QString &tip)
{
    m_toolTip = tip;
    sync();
}

void Tool::setShortcut(const QKeySequence &keys)
{
    // An empty sequence becomes an empty list, so Shortcuts() never holds a blank key from here.
    setShortcuts(keys.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{keys});
}

void Tool::setShortcuts(const QList<QKeySequence> &keys)
{
    m_shortcuts = keys;
    sync();
}

// The application-wide filter is installed once per control, on first need, and stays when the
// flag is cleared again. claimedByTool() checks the flag for each key, so clearing it still takes
// effect.
void Tool::setShortcutFirst(bool on)
{
    m_shortcutFirst = on;
    if (on && !m_control->m_watchingKeys) {
        // The focus widget is asked about a key before the shortcuts are: watch every
        // widget of the host, whichever has the focus.
        m_control->m_watchingKeys = true;
        qApp->installEventFilter(m_control);
    }
}

void Tool::setIcon(const QIcon &icon)
{
    m_icon = icon;
    sync();
}

void Tool::setLiteralCaption(bool on)
{
    m_literal = on;
    sync();
}

// Found by searching the bands each time. No list of items is kept on the tool, so removing an
// item needs no bookkeeping here.
std::vector<BandItem *> Tool::items() const
{
    std::vector<BandItem *> r;
    for (Band *b : m_control->bands())
        for (BandItem *i : b->items())
            if (i->tool() == this)
                r.push_back(i);
    return r;
}

void Tool::sync()
{
    m_action->setText(m_literal ? escapeAmpersands(m_caption) : m_caption);
    m_action->setToolTip(m_toolTip);
    m_action->setEnabled(m_enabled);
    // The action is checkable just while the tool is checked. Checkable is set before checked,
    // because a check mark counts only on a checkable action.
    m_action->setCheckable(m_checked);
    m_action->setChecked(m_checked);
    m_action->setShortcuts(m_shortcuts);
    m_action->setIcon(m_icon);
    // Hidden tools keep their shortcut off as well.
    m_action->setVisible(m_visible);
    // Items read the tool's fields and not its action, so they follow any change made above,
    // including one to the shortcut text in menus.
    for (BandItem *i : items())
        i->sync();
    emit changed();
}

// ---------------------------------------------------------------- BandItem

BandItem::BandItem(Band *band, Tool *tool) : QObject(band), m_band(band), m_tool(tool), m_action(new QAction(this))
{
    // The item's action is separate from the tool's so that texts and sub-menus can differ per
    // band. Its trigger goes to the same handler, which makes both kinds of click look alike to
    // listeners.
    m_action->setSeparator(tool->isSeparator());
    if (!tool->isSeparator())
        connect(m_action, &QAction::triggered, this, [this]() {
            if (m_tool)
                m_band->m_control->clicked(m_tool);
        });
    sync();
}

QString BandItem::Name() const
{
    return m_tool ? m_tool->Name() : QString();
}

// A flag, not the text, decides whose caption is used: an item set to an empty caption shows none,
// while one never set follows the tool as it changes.
QString BandItem::Caption() const
{
    return m_ownCaption ? m_caption : (m_tool ? m_tool->Caption() : QString());
}

void BandItem::setCaption(const QString &caption)
{
    m_caption = caption;
    m_ownCaption = true;
    sync();
}

void BandItem::clearOwnCaption()
{
    m_ownCaption = false;
    m_caption.clear();
    sync();
}

QString BandItem::ToolTip() const
{
    return m_ownTip ? m_toolTip : (m_tool ? m_tool->ToolTip() : QString());
}

void BandItem::setToolTip(const QString &tip)
{
    m_toolTip = tip;
    m_ownTip = true;
    sync();
}

void BandItem::clearOwnToolTip()
{
    m_ownTip = false;
    m_toolTip.clear();
    sync();
}

void BandItem::setLiteralCaption(bool on)
{
    m_literal = on;
    sync();
}

QString BandItem::displayCaption() const
{
    return LiteralCaption() ? escapeAmpersands(Caption()) : Caption();
}

// The button exists only once the action is in the toolbar, so this must be called after the item
// has been placed. The split button opens the sub-band from its arrow, while its main part still
// clicks the tool.
void BandItem::setSubBand(Band *band)
{
    m_subBand = band;
    m_action->setMenu(band ? band->menu() : static_cast<QMenu *>(nullptr));
    if (QToolBar *tb = m_band->toolBar())
        if (auto *button = qobject_cast<QToolButton *>(tb->widgetForAction(m_action)))
            button->setPopupMode(band ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    sync();
}

void BandItem::sync()
{
    if (!m_tool)
        return;
    // The keys live on the tool's action alone. A copy holding them too, in any context, makes
    // each key ambiguous while the menu bar has the keyboard (Alt+E, Esc), and then nothing runs;
    // a menu shows the first key after a tab, as it would its own.
    QString text = displayCaption();
    // In a menu, "&Save" with Ctrl+S becomes "&Save<tab>Ctrl+S". A caption that already has a tab
    // keeps its own right-hand text.
    if (m_band->kind() == BandKind::Menu && !m_tool->Shortcut().isEmpty() && !text.contains(QLatin1Char('\t')))
        text += QLatin1Char('\t') + m_tool->Shortcut().toString(QKeySequence::NativeText);
    m_action->setText(text);
    m_action->setToolTip(ToolTip());
    m_action->setEnabled(m_tool->Enabled());
    m_action->setCheckable(m_tool->Checked());
    m_action->setChecked(m_tool->Checked());
    m_action->setIcon(m_tool->Icon());
    m_action->setVisible(m_tool->Visible());
    // A tab bar does not display actions, so a change to one item has to redraw the tabs as a
    // whole.
    if (m_band->kind() == BandKind::Tabs)
        m_band->rebuildTabs();
}

// ---------------------------------------------------------------- Band

Band::Band(ToolControl *control, const QString &name, BandKind kind, const QString &caption)
    : QObject(control), m_control(control), m_name(name), m_kind(kind), m_caption(caption)
{
    QMainWindow *host = control->host();
    switch (kind) {
    // This is the host's own menu bar, not a new one, so two bands of this kind would share it and
    // the destructor must not delete it.
    case BandKind::MenuBar: m_menuBar = host->menuBar(); break;
    case BandKind::Menu:
        m_menu = new QMenu(caption, host);
        m_menu->setObjectName(name);
        connect(m_menu, &QMenu::aboutToShow, this, [this]() { emit m_control->BandOpen(this); });
        break;
    case BandKind::Toolbar:
    case BandKind::Tabs:
        m_toolBar = new QToolBar(caption.isEmpty() ? name : caption, host);
        // The main window's saveState() and restoreState() recognise toolbars by object name, so
        // changing the name loses the stored place.
        m_toolBar->setObjectName(name);
        host->addToolBar(Qt::TopToolBarArea, m_toolBar);
        if (kind == BandKind::Toolbar) {
            m_toolBar->setAcceptDrops(true);
            m_toolBar->installEventFilter(control);
        } else {
            m_tabBar = new QTabBar(m_toolBar);
            m_tabBar->setObjectName(name + QStringLiteral("Tabs"));
            m_tabBar->setDrawBase(false);
            m_tabBar->setExpanding(false);
            // A click on a tab must not take the keyboard from the widget that has it.
            m_tabBar->setFocusPolicy(Qt::NoFocus);
            m_toolBar->addWidget(m_tabBar);
            connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
                // Tab i shows the i-th visible item. The handler usually rebuilds this band,
                // which must wait until the tab bar has finished with its mouse press.
                BandItem *hit = nullptr;
                // Counts the same items that rebuildTabs() shows, and the two tests must stay
                // alike. With A visible, B hidden and C visible, index 1 gives C, because B does
                // not advance n.
                int n = -1;
                for (BandItem *i : m_items)
                    if (i->tool() && i->tool()->Visible() && !i->tool()->isSeparator() && ++n == index) {
                        hit = i;
                        break;
                    }
                // trigger() runs the click handler at once, and any sync inside it would reach
                // rebuildTabs(). The flag turns those calls away until the queued one below.
                m_inTabClick = true;
                if (hit)
                    hit->action()->trigger();
                m_inTabClick = false;
                // The current tab follows Checked, not the click.
                QMetaObject::invokeMethod(this, &Band::rebuildTabs, Qt::QueuedConnection);
            });
        }
        break;
    }
}

// Menu and toolbar are children of the host, not of the band, so they would stay behind if not
// deleted here. The tab bar goes with its toolbar.
Band::~Band()
{
    delete m_menu;
    delete m_toolBar;
}

void Band::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_menu)
        m_menu->setTitle(caption);
    if (m_toolBar)
        m_toolBar->setWindowTitle(caption);
}

QWidget *Band::widget() const
{
    if (m_menu)
        return m_menu;
    if (m_menuBar)
        return m_menuBar;
    return m_toolBar;
}

BandItem *Band::item(int index) const
{
    if (index < 0 || index >= int(m_items.size()))
        return nullptr;
    return m_items[std::size_t(index)];
}

BandItem *Band::item(const QString &toolName) const
{
    for (BandItem *i : m_items)
        if (i->Name().compare(toolName, Qt::CaseInsensitive) == 0)
            return i;
    return nullptr;
}

BandItem *Band::add(Tool *tool)
{
    return insert(count(), tool);
}

BandItem *Band::add(const QString &toolName)
{
    Tool *t = m_control->tool(toolName);
    return t ? add(t) : nullptr;
}

// Creates the tool when the name is new. For an existing one a nonzero id replaces its id, which
// affects the other bands showing it as well.
BandItem *Band::add(int id, const QString &toolName)
{
    Tool *t = m_control->tool(toolName);
    if (!t)
        t = m_control->addTool(toolName, QString(), id);
    else if (id != 0)
        t->setId(id);
    return add(t);
}

BandItem *Band::insert(int index, Tool *tool)
{
    if (!tool)
        return nullptr;
    // Out-of-range positions are moved to the nearest end: in a band of three, -1 inserts first
    // and 99 appends. A tool already in the band is added a second time, not refused.
    index = std::clamp(index, 0, count());
    auto *item = new BandItem(this, tool);
    place(item, index);
    return item;
}

void Band::place(BandItem *item, int index)
{
    // Must be read before the list changes, since afterwards the index points at the new item. A
    // null action makes Qt append.
    QAction *before = index < count() ? m_items[std::size_t(index)]->action() : nullptr;
    m_items.insert(m_items.begin() + index, item);
    if (QWidget *w = m_menu ? static_cast<QWidget *>(m_menu) : m_menuBar ? static_cast<QWidget *>(m_menuBar) : nullptr)
        w->insertAction(before, item->action());
    else if (m_kind == BandKind::Toolbar)
        m_toolBar->insertAction(before, item->action());
    else if (m_kind == BandKind::Tabs)
        rebuildTabs();
}

// The index must be valid; it is not checked here. The item leaves the list before it is deleted,
// so that the rebuild below does not meet it.
void Band::removeAt(int index)
{
    BandItem *item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    if (QWidget *w = widget(); w && m_kind != BandKind::Tabs)
        w->removeAction(item->action());
    delete item;
    if (m_kind == BandKind::Tabs)
        rebuildTabs();
}

// Removes just the first match, so a tool shown twice needs two calls.
bool Band::remove(const QString &toolName)
{
    for (int i = 0; i < count(); ++i)
        if (m_items[std::size_t(i)]->Name().compare(toolName, Qt::CaseInsensitive) == 0) {
            removeAt(i);
            return true;
        }
    return false;
}

void Band::removeAll()
{
    while (count() > 0)
        removeAt(count() - 1);
}

void Band::rebuildTabs()
{
    if (!m_tabBar || m_inTabClick)
        return;
    // Removing and adding tabs changes the current tab several times, and listeners should not
    // take these steps for a choice.
    const QSignalBlocker block(m_tabBar);
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(m_tabBar->count() - 1);
    int current = -1;
    for (BandItem *i : m_items) {
        Tool *t = i->tool();
        if (!t || t->isSeparator() || !t->Visible())
            continue;
        const int n = m_tabBar->addTab(t->Icon(), i->displayCaption());
        m_tabBar->setTabToolTip(n, i->ToolTip());
        m_tabBar->setTabEnabled(n, t->Enabled());
        // When several tools are checked, the first in band order gets the current tab.
        if (t->Checked() && current < 0)
            current = n;
    }
    // A tab bar always has a current tab; with none checked the first stays current.
    if (current >= 0)
        m_tabBar->setCurrentIndex(current);
}

// Bars are tested with isHidden() and not isVisible(), so a bar that was set visible counts as
// shown even while the host window itself is not on screen. A menu counts as visible just while it
// is open.
bool Band::Visible() const
{
    if (m_menuBar)
        return !m_menuBar->isHidden();
    if (m_toolBar)
        return !m_toolBar->isHidden();
    return m_menu && m_menu->isVisible();
}

// A menu can be closed here but not opened, since opening needs a position; popup() does that.
void Band::setVisible(bool on)
{
    if (m_menuBar)
        m_menuBar->setVisible(on);
    else if (m_toolBar)
        m_toolBar->setVisible(on);
    else if (m_menu && !on)
        m_menu->hide();
}

void Band::popup(const QPoint &globalPos)
{
    if (m_menu)
        m_menu->popup(globalPos);
}

// ---------------------------------------------------------------- ToolControl

ToolControl::ToolControl(QMainWindow *host) : QObject(host), m_host(host) {}

ToolControl::~ToolControl()
{
    // Bands first: their items point at tools.
    for (Band *b : m_bands)
        delete b;
    m_bands.clear();
}

// Names are unique without regard to case. For a name already in use the existing tool comes back,
// with the given caption and id ignored.
Tool *ToolControl::addTool(const QString &name, const QString &caption, int id)
{
    if (Tool *t = tool(name))
        return t;
    auto *t = new Tool(this, name, id, false);
    if (!caption.isEmpty())
        t->setCaption(caption);
    m_tools.push_back(t);
    return t;
}

Tool *ToolControl::addSeparator(const QString &name)
{
    if (Tool *t = tool(name))
        return t;
    auto *t = new Tool(this, name, 0, true);
    m_tools.push_back(t);
    return t;
}

Tool *ToolControl::tool(const QString &name) const
{
    for (Tool *t : m_tools)
        if (t->Name().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

bool ToolControl::removeTool(const QString &name)
{
    Tool *t = tool(name);
    if (!t)
        return false;
    // Items go before the tool because they point at it. Each call to remove() drops one, so the
    // empty loop runs until the band has none left.
    for (Band *b : m_bands)
        while (b->remove(t->Name())) {
        }
    std::erase(m_tools, t);
    delete t;
    return true;
}

Band *ToolControl::addBand(const QString &name, BandKind kind, const QString &caption)
{
    if (Band *b = band(name))
        return b;
    auto *b = new Band(this, name, kind, caption);
    m_bands.push_back(b);
    return b;
}

Band *ToolControl::band(const QString &name) const
{
    for (Band *b : m_bands)
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

bool ToolControl::removeBand(const QString &name)
{
    Band *b = band(name);
    if (!b)
        return false;
    // Other items may open this band as their sub-menu. They are detached first, as the menu dies
    // with the band and they would keep pointers to it.
    for (Band *o : m_bands)
        for (BandItem *i : o->items())
            if (i->subBand() == b)
                i->setSubBand(nullptr);
    std::erase(m_bands, b);
    delete b;
    return true;
}

void ToolControl::setEnabled(const QString &name, bool on)
{
    if (Tool *t = tool(name))
        t->setEnabled(on);
}

void ToolControl::setChecked(const QString &name, bool on)
{
    if (Tool *t = tool(name))
        t->setChecked(on);
}

bool ToolControl::isEnabled(const QString &name) const
{
    Tool *t = tool(name);
    return t && t->Enabled();
}

bool ToolControl::isChecked(const QString &name) const
{
    Tool *t = tool(name);
    return t && t->Checked();
}

// Goes through the tool's action as a user's click does, so the signals come from clicked(). False
// means an unknown, separator or disabled tool.
bool ToolControl::clickTool(const QString &name)
{
    Tool *t = tool(name);
    if (!t || t->isSeparator() || !t->Enabled())
        return false;
    t->action()->trigger();
    return true;
}

void ToolControl::clicked(Tool *tool)
{
    // Qt toggled a checkable action on the way here; the tool's own state stands until the
    // handler changes it.
    tool->sync();
    emit ToolClick(tool); // the handler may delete the tool
    // Comes after the handler, so the document is offered the focus once the command's own work is
    // done.
    emit RefocusDocument();
}

// The pressed key with its modifiers is compared as a one-step sequence, so a shortcut of two
// strokes such as Ctrl+K, Ctrl+S never matches here.
bool ToolControl::claimedByTool(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (Tool *t : m_tools)
        if (t->ShortcutFirst() && t->Enabled() && t->Visible() && t->Shortcuts().contains(pressed))
            return true;
    return false;
}

bool ToolControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Left unclaimed, the key goes on to the host's shortcuts and fires the tool.
        auto *w = qobject_cast<QWidget *>(watched);
        // The filter sees the whole application's events. The window test leaves dialogs and other
        // windows their keys, even when a tool claims the same one.
        if (w && w->window() == m_host && claimedByTool(*static_cast<QKeyEvent *>(event))) {
            event->ignore();
            return true;
        }
        return false;
    }
    // With the application-wide filter on, objects of any kind arrive here, so all but the
    // toolbars of this control's bands are passed through untouched.
    auto *tb = qobject_cast<QToolBar *>(watched);
    if (!tb || std::none_of(m_bands.begin(), m_bands.end(), [tb](Band *b) { return b->toolBar() == tb; }))
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // Drag-enter and drag-move events both derive from the drop event, so one cast serves
        // both. They must be accepted, or Qt delivers no drop.
        auto *de = static_cast<QDropEvent *>(event);
        if (de->mimeData()->hasUrls()) {
            de->acceptProposedAction();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Drop) {
        auto *de = static_cast<QDropEvent *>(event);
        QStringList files;
        // Web addresses also count as URLs and pass the drag test, but they are skipped here.
        // Dropping one file and one web link reports one file.
        for (const QUrl &u : de->mimeData()->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        // The signal is sent later, and an earlier file's handler may delete the tool by then; the
        // guarded pointer turns null in that case. It is null as well for a drop beside the
        // buttons.
        QPointer<Tool> target;
        if (QAction *a = tb->actionAt(de->position().toPoint()))
            for (Band *b : m_bands)
                if (b->toolBar() == tb)
                    for (BandItem *i : b->items())
                        if (i->action() == a)
                            target = i->tool();
        de->acceptProposedAction();
        // Opened after the drop has returned, one by one, in order.
        for (const QString &f : files)
            QMetaObject::invokeMethod(
                this, [this, target, f]() { emit FileDrop(target, f); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

} // namespace qv
