#pragma once
// The parameter tool tip: one borderless top-most window on the tool-tip background that shows
// an action word's tip text one line below the caret. It never takes the keyboard; the document
// window named in OwnerWin decides when it opens and closes.

#include <QFont>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace qv {

class frmToolTip : public QWidget {
    Q_OBJECT
public:
    // The one window of the program, created on first use.
    static frmToolTip &instance();
    // True when the one window exists and is loaded; never creates it.
    static bool exists();

    // The document window served; set before the window is loaded.
    QPointer<QWidget> OwnerWin;

    // Loads the window when it is not loaded: it becomes top-most over the owner and takes
    // `textFont` (the font of the text at the owner's caret). Characters that reach the window
    // go on to `forwardTo`.
    void Form_Load(const QFont &textFont, QWidget *forwardTo);
    bool isLoaded() const { return m_loaded; }
    // Hides the window and forgets its font; the next opening loads it anew.
    void Unload();

    // The label's caption is plain text; setting it sizes the window.
    void setTipText(const QString &text);
    QString tipTextCaption() const;
    QLabel *tipText() const { return m_label; }

    // Design positions of the label inside the window, in pixels.
    static constexpr int kLabelLeft = 4;
    static constexpr int kLabelTop = 2;

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    frmToolTip();
    void tipText_Change();

    QLabel *m_label = nullptr;
    QPointer<QWidget> m_forwardTo;
    bool m_loaded = false;
};

} // namespace qv
