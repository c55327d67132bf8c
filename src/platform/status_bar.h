#pragma once
// The frame's status bar: keyed panels in a row, or one text across the whole bar (simple
// style). Mouse events over the bar are reported with the panel under the mouse so every
// document window can receive them; only the active child should act on them.

#include "platform/lock_keys.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class QStatusBar;

namespace qv {

namespace BarStyle {
inline constexpr int Normal = 0;
inline constexpr int Simple = 1;
} // namespace BarStyle

namespace PanelBevel {
inline constexpr int NoBevel = 0;
inline constexpr int Inset = 1;
inline constexpr int Raised = 2;
} // namespace PanelBevel

namespace PanelAutoSize {
inline constexpr int Fixed = 0;
inline constexpr int Spring = 1;
inline constexpr int Contents = 2;
} // namespace PanelAutoSize

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    StatusPanel(const QString &key, QWidget *parent = nullptr);

    // Text: QLabel::text()/setText(); tool tip: toolTip()/setToolTip(); Enabled: isEnabled().
    QString Key() const { return m_key; }
    // Width in pixels; with PanelAutoSize::Contents or PanelAutoSize::Spring it is the minimum width.
    int Width() const { return width(); }
    void setWidth(int pixels);
    int AutoSize() const { return m_autoSize; }
    void setAutoSize(int mode);
    // x of the panel's left edge inside the bar, in pixels.
    int Left() const;
    int Bevel() const { return m_bevel; }
    void setBevel(int bevel);
    QVariant Tag;

    // A key-state panel: enabled while the lock key is on, greyed while it is off or where
    // the window system does not tell. It follows the key's presses in any window of the
    // program and looks again whenever the program becomes active.
    void showLockKey(LockKey key);
    void refreshLockKey();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_key;
    int m_autoSize = PanelAutoSize::Fixed;
    int m_bevel = PanelBevel::Inset;
    std::optional<LockKey> m_lockKey;
};

class StatusBar : public QObject {
    Q_OBJECT
public:
    // Creates the panels' host inside the given status bar (usually QMainWindow::statusBar()).
    explicit StatusBar(QStatusBar *bar, QObject *parent = nullptr);

    QStatusBar *widget() const { return m_bar; }

    // Appends a panel; an empty key leaves it addressable by number only. A key already
    // present returns the existing panel.
    StatusPanel *addPanel(const QString &key, const QString &text = QString(), int width = 0,
                          int autoSize = PanelAutoSize::Fixed);
    // By key (case-insensitive) or by 1-based number; nullptr when missing.
    StatusPanel *panel(const QString &key) const;
    StatusPanel *panel(int number) const;
    int panelCount() const { return int(m_panels.size()); }

    // Shorthands that do nothing when the panel is missing.
    void setPanelText(const QString &key, const QString &text);
    QString panelText(const QString &key) const;

    int Style() const { return m_style; }
    void setStyle(int style);
    QString SimpleText() const { return m_simpleText; }
    void setSimpleText(const QString &text);

    // Height of the bar in pixels.
    int Height() const;
    // Keeps mouse moves coming when the mouse leaves the bar (until released).
    void setCapture();
    void releaseCapture();
    bool hasCapture() const { return m_captured; }

    // The panel under x (bar coordinates), or nullptr.
    StatusPanel *panelAt(int x) const;

signals:
    // Buttons are Qt::MouseButton values, shift the keyboard modifiers; x, y in pixels
    // relative to the bar. key is the panel under the mouse ("" when none or no key).
    void MouseDown(int button, int shift, double x, double y, const QString &key);
    void MouseMove(int button, int shift, double x, double y, const QString &key);
    void MouseUp(int button, int shift, double x, double y, const QString &key);
    void PanelClick(const QString &key);
    void PanelDblClick(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();
    QStatusBar *m_bar = nullptr;
    QLabel *m_simple = nullptr;
    std::vector<StatusPanel *> m_panels;
    int m_style = BarStyle::Normal;
    QString m_simpleText;
    bool m_captured = false;
};

} // namespace qv
