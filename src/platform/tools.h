#pragma once
// The menu-and-toolbar control: named tools shared by several bands (the menu bar and its
// menus, toolbars, pop-up menus, a band of tab-like tools, drop-down menus).
//
// A tool is addressed by name (without regard to case) and owns the state every band shows:
// Enabled, Checked, Visible, Tag, identifier, shortcut, icon, and a default Caption and ToolTip.
// A band item shows one tool in one band and may carry its own caption and tool tip. Every
// click of any item, of the tool's shortcut, and of clickTool() goes through QAction::trigger
// and reaches the one ToolClick signal. A click never toggles Checked by itself: the handler
// decides.
//
// The layout saver needs bands(), each band's items (tool name, own caption/tip), Band::Visible
// and host()->saveState()/restoreState() (toolbars carry the band name as object name).

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QMenuBar;
class QTabBar;
class QToolBar;
class QWidget;

namespace qv {

class Band;
class BandItem;
class ToolControl;

// Doubles every "&" so a caption built from data shows it instead of making a mnemonic.
QString escapeAmpersands(const QString &text);

class Tool : public QObject {
    Q_OBJECT
public:
    QString Name() const { return m_name; }
    int Id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isSeparator() const { return m_separator; }

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool Checked() const { return m_checked; }
    void setChecked(bool on);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString ToolTip() const { return m_toolTip; }
    void setToolTip(const QString &tip);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    // The first of the tool's shortcuts (empty when none); setShortcut makes it the only one.
    QKeySequence Shortcut() const { return m_shortcuts.value(0); }
    void setShortcut(const QKeySequence &keys);
    QList<QKeySequence> Shortcuts() const { return m_shortcuts; }
    void setShortcuts(const QList<QKeySequence> &keys);
    // When on, the tool's shortcuts win over the focus widget's own use of the same keys
    // while the tool is enabled (keys the widget claims but that the program handles itself).
    bool ShortcutFirst() const { return m_shortcutFirst; }
    void setShortcutFirst(bool on);
    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    // When on, "&" in the caption is shown as it stands (captions built from data).
    bool LiteralCaption() const { return m_literal; }
    void setLiteralCaption(bool on);

    // The tool's own action: it carries the shortcut (on the host window) and its trigger()
    // is a click of the tool.
    QAction *action() const { return m_action; }
    // Items showing this tool, in every band.
    std::vector<BandItem *> items() const;

signals:
    void changed();

private:
    friend class ToolControl;
    Tool(ToolControl *control, const QString &name, int id, bool separator);
    void sync();

    ToolControl *m_control;
    QString m_name;
    int m_id = 0;
    bool m_separator = false;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    bool m_literal = false;
    QString m_caption;
    QString m_toolTip;
    QVariant m_tag;
    QList<QKeySequence> m_shortcuts;
    bool m_shortcutFirst = false;
    QIcon m_icon;
    QAction *m_action = nullptr;
};

class BandItem : public QObject {
    Q_OBJECT
public:
    Tool *tool() const { return m_tool; }
    Band *band() const { return m_band; }
    QString Name() const;

    // The caption this band shows: its own when set, else the tool's.
    QString Caption() const;
    void setCaption(const QString &caption);
    bool hasOwnCaption() const { return m_ownCaption; }
    void clearOwnCaption();
    QString ToolTip() const;
    void setToolTip(const QString &tip);
    bool hasOwnToolTip() const { return m_ownTip; }
    void clearOwnToolTip();
    // "&" shown literally in this item (its own caption or the tool's).
    bool LiteralCaption() const { return m_literal || (m_tool && m_tool->LiteralCaption()); }
    void setLiteralCaption(bool on);
    // The text handed to the widget (escaped when literal).
    QString displayCaption() const;

    // A menu band that opens from this item (sub-menu, drop-down of a toolbar tool, a menu
    // of the menu bar). nullptr when none.
    Band *subBand() const { return m_subBand; }
    void setSubBand(Band *band);

    // This band's action for the tool; trigger() is a user's click on the item.
    QAction *action() const { return m_action; }

private:
    friend class Band;
    friend class Tool;
    friend class ToolControl;
    BandItem(Band *band, Tool *tool);
    void sync();

    Band *m_band;
    QPointer<Tool> m_tool;
    QAction *m_action = nullptr;
    QString m_caption;
    QString m_toolTip;
    bool m_ownCaption = false;
    bool m_ownTip = false;
    bool m_literal = false;
    QPointer<Band> m_subBand;
};

enum class BandKind {
    MenuBar, // the host's menu bar
    Menu,    // a menu: of the menu bar, a sub-menu, a drop-down or a pop-up shown at a point
    Toolbar, // a toolbar of the host; accepts dropped files
    Tabs,    // a toolbar holding a tab bar; each item is one tab, the checked tool's is current
};

class Band : public QObject {
    Q_OBJECT
public:
    QString Name() const { return m_name; }
    BandKind kind() const { return m_kind; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QWidget *widget() const;
    QMenu *menu() const { return m_menu; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QToolBar *toolBar() const { return m_toolBar; }
    QTabBar *tabBar() const { return m_tabBar; }

    int count() const { return int(m_items.size()); }
    BandItem *item(int index) const; // 0-based; nullptr out of range
    BandItem *item(const QString &toolName) const; // first item of that tool; nullptr when missing
    const std::vector<BandItem *> &items() const { return m_items; }

    // Appends a shared tool; by name returns nullptr when no such tool exists.
    BandItem *add(Tool *tool);
    BandItem *add(const QString &toolName);
    // Appends the tool of that name, creating it with the identifier when it does not exist.
    BandItem *add(int id, const QString &toolName);
    BandItem *insert(int index, Tool *tool);
    // Removes the first item of the tool (the shared tool stays); false when missing.
    bool remove(const QString &toolName);
    void removeAll();

    // Shown state of a toolbar, tab band or the menu bar.
    bool Visible() const;
    void setVisible(bool on);

    // Shows a menu band at a global position (returns at once; the click arrives as ToolClick).
    void popup(const QPoint &globalPos);

private:
    friend class ToolControl;
    friend class BandItem;
    Band(ToolControl *control, const QString &name, BandKind kind, const QString &caption);
    ~Band() override;
    void place(BandItem *item, int index);
    void rebuildTabs();
    void removeAt(int index);

    ToolControl *m_control;
    QString m_name;
    BandKind m_kind;
    QString m_caption;
    QMenu *m_menu = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QTabBar *m_tabBar = nullptr;
    std::vector<BandItem *> m_items;
    bool m_inTabClick = false;
};

class ToolControl : public QObject {
    Q_OBJECT
public:
    explicit ToolControl(QMainWindow *host);
    ~ToolControl() override;

    QMainWindow *host() const { return m_host; }

    // Shared tools. Adding a name that exists returns the existing tool.
    Tool *addTool(const QString &name, const QString &caption = QString(), int id = 0);
    Tool *addSeparator(const QString &name = QStringLiteral("miSeparator"));
    Tool *tool(const QString &name) const; // nullptr when missing
    const std::vector<Tool *> &tools() const { return m_tools; }
    // Removes the tool from every band and from the shared tools.
    bool removeTool(const QString &name);

    // Bands. A menu-bar band uses the host's menu bar; toolbars and tab bands are added to
    // the host's top toolbar area.
    Band *addBand(const QString &name, BandKind kind, const QString &caption = QString());
    Band *band(const QString &name) const; // nullptr when missing
    const std::vector<Band *> &bands() const { return m_bands; }
    bool removeBand(const QString &name);

    // State by name; a missing tool is ignored (reads give false).
    void setEnabled(const QString &name, bool on);
    void setChecked(const QString &name, bool on);
    bool isEnabled(const QString &name) const;
    bool isChecked(const QString &name) const;

    // Clicks a tool as the user would (its action's trigger). False when the tool is missing
    // or disabled (nothing happens then).
    bool clickTool(const QString &name);

    // Qt lays bands out by itself; kept so callers can say where the layout is final.
    void RecalcLayout() {}

signals:
    void ToolClick(qv::Tool *tool);
    // A menu band is about to open; it may still be rebuilt here.
    void BandOpen(qv::Band *band);
    // One file dropped on a toolbar (tool under the drop or nullptr); delivered from the event
    // queue after the drop, one signal per file, in order.
    void FileDrop(qv::Tool *tool, const QString &fileName);
    // After a click has been handled: give the keyboard focus back to the document.
    void RefocusDocument();
    // The user asked to reset one band to its designed state.
    void ResetBand(const QString &bandName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Tool;
    friend class Band;
    friend class BandItem;
    void clicked(Tool *tool);
    // True when a key the focus widget would claim belongs to a ShortcutFirst tool.
    bool claimedByTool(const QKeyEvent &key) const;

    QMainWindow *m_host;
    bool m_watchingKeys = false;
    std::vector<Tool *> m_tools;
    std::vector<Band *> m_bands;
};

} // namespace qv
