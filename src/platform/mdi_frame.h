#pragma once
// Multiple-document frame: a main window holding an MDI area whose child windows wrap the
// program's forms (document windows, template editors).

#include "platform/forms.h"

#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace qv {

// Window states as the forms use them.
namespace FormState {
inline constexpr int Normal = 0;
inline constexpr int Minimized = 1;
inline constexpr int Maximized = 2;
} // namespace FormState
// Arrangements of the child windows.
namespace Arrangement {
inline constexpr int Cascade = 0;
inline constexpr int TileHorizontal = 1;
inline constexpr int TileVertical = 2;
inline constexpr int Icons = 3;
} // namespace Arrangement

class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiFrame(QWidget *parent = nullptr);
    ~MdiFrame() override;

    QMdiArea *mdiArea() const { return m_area; }

    // Wraps the form in a child window of the frame, lists it in Forms under its kind and
    // shows it. The child window (and the form) are deleted later when the form accepts a close.
    QMdiSubWindow *addChild(QWidget *form, const QString &kind);
    // The child window holding the form (the form itself or one of its ancestors), or nullptr.
    QMdiSubWindow *subWindowOf(const QWidget *form) const;
    // Children in creation order.
    std::vector<QWidget *> children() const;

    // The active child: the form of the current child window, also while a dialog or the
    // find window is the active top-level window. nullptr when there is no child.
    QWidget *ActiveForm() const;
    // Kind name of the active child ("" when none).
    QString activeKind() const;
    void setActiveForm(QWidget *form);

    static int WindowState(const QWidget *form);
    static void setWindowState(QWidget *form, int state);
    // Caption of a form (its child window shows the same text).
    static QString Caption(const QWidget *form);
    static void setCaption(QWidget *form, const QString &caption);

    void Arrange(int how);

    // Closes the children one by one through their own close handling; stops at the first
    // that refuses and returns false then. Children closed before it stay closed.
    bool closeAllChildren();
    // A child closing itself: runs the form's close handling; false when it refused.
    bool closeChild(QWidget *form);

    // Frame window state (same constants as the children).
    int frameState() const;
    void setFrameState(int state);

signals:
    // A child window became the active one (nullptr: none).
    void childActivated(QWidget *form);
    // Every child closed, the frame is about to go away; not cancellable.
    void unloading();

protected:
    // Runs once when every child has closed during the frame's close.
    virtual void MDIForm_Unload() {}
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiArea *m_area = nullptr;
};

} // namespace qv
