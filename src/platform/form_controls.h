#pragma once
// The small controls of the program's dialogs, with the classic event rules: a modal form whose
// Enter presses its default button and Esc its cancel button, with the close box reported
// apart; text boxes whose Change fires on every real change (from code too); check boxes and
// option buttons whose Click fires on a user click and when code sets them; option groups kept
// by this layer per container, so code can clear them and "none selected" is a state; labels
// whose access key moves the focus; an editable combo box whose list index says whether its
// text is a list entry; text widths in twips; the warning beep.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

class QKeyEvent;

namespace qv {

class CommandButton;

// Rounds halves to the even neighbour (the classic whole-number conversion).
double roundHalfEven(double value);

// Twips per pixel of the dialogs' layouts: 15 at 96 dots per inch with a font as narrow as
// the classic dialog font, fewer with a wider one, so that the designed layout grows with the
// widget's font and its captions still fit.
double twipsPerPixelX(const QWidget *w);
double twipsPerPixelY(const QWidget *w);
// A window whose captions need more room than its font's average width promises lays itself
// and its children out with this scale instead (twips per pixel, both ways).
void setTwipsPerPixel(QWidget *window, double twipsPerPixel);
// Width of `text` in twips in `font`, as the classic TextWidth gave it (not rounded).
double textWidthTwips(const QFont &font, const QString &text, const QWidget *screenOf = nullptr);

// Enter or Return with no modifier (the keypad's own included).
bool isPlainEnter(const QKeyEvent *e);
// What Enter presses: the focused command button, else `fallback`; nullptr when that button is
// hidden or disabled.
CommandButton *buttonForEnter(QWidget *focus, CommandButton *fallback);

// The warning beep. Tests replace it to count beeps.
void Beep();
using BeepHandler = std::function<void()>;
void setBeepHandler(BeepHandler handler); // empty: the real beep

// Counts the beeps while it lives (tests).
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// A dialog form. Its layout is given in twips; it is shown modally by showModal(), which runs
// Form_Load first; handlers close it with unload(). The close box is not a button press: it
// calls Form_CloseBox, which unloads unless a form does otherwise.
class DialogForm : public QDialog {
    Q_OBJECT
public:
    explicit DialogForm(QWidget *parent = nullptr);

    // Runs Form_Load, then the modal loop until the form is unloaded.
    void showModal();
    // Closes the form from code (the handlers' own unload).
    void unload();
    // Whether the last showing ended by the close box.
    bool closedByBox() const { return m_closedByBox; }

    // Enter presses the default button unless the focus is on another command button (which
    // Enter then presses); Esc presses the cancel button. One button may be both.
    void setDefaultButton(CommandButton *b) { m_default = b; }
    void setCancelButton(CommandButton *b) { m_cancel = b; }
    CommandButton *defaultButton() const { return m_default; }
    CommandButton *cancelButton() const { return m_cancel; }

    // Client size and child placement in twips.
    void setClientSizeTwips(int width, int height);
    void setMinimumClientSizeTwips(int width, int height);
    void placeTwips(QWidget *w, int left, int top, int width, int height) const;
    // placeTwips for a control just made: returns it.
    template <class W>
    W *placed(W *w, int left, int top, int width, int height) const
    {
        placeTwips(w, left, top, width, height);
        return w;
    }
    int ScaleWidth() const;  // client width in twips
    int ScaleHeight() const; // client height in twips
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    double toTwipsX(int px) const;

    // Width of a text in twips in the form's font. Tests may fix it.
    double TextWidth(const QString &text) const;
    void setTextWidthFunction(std::function<double(const QString &)> f) { m_textWidth = std::move(f); }

signals:
    // The form finished loading and is about to be shown (tests and callers).
    void loaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_CloseBox() { unload(); }
    virtual void Form_Resize() {}

    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void reject() override; // only Esc reaches it in Qt; handled by keyPressEvent here

private:
    QPointer<CommandButton> m_default;
    QPointer<CommandButton> m_cancel;
    std::function<double(const QString &)> m_textWidth;
    bool m_unloading = false;
    bool m_closedByBox = false;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);
signals:
    void Click();
};

// Single-line text box: Change fires synchronously on every change of the text (typing,
// pasting, setText from code) and never when the text stays the same; line breaks are dropped
// (a single-line box holds none).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    QString Text() const { return text(); }
    void setText(const QString &text);
    void selectAllText() { selectAll(); }

signals:
    void Change();
    void GotFocus();

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    void textChangedHere(const QString &text);
    QString m_last;
};

// Check box: Value true when checked. Click fires on a user click and when code changes Value.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);
    bool Value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
signals:
    void Click();
};

// Option button. Buttons with the same container (their parent widget) form a group: one set
// clears the others of its group; code may clear any, so none selected is a state. Click fires
// on a user click and when code sets Value to true from false; clearing raises nothing.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);
    bool Value() const { return isChecked(); }
    void setValue(bool on);
    // The caption as given; a long one is shown on as many lines as the button's width needs.
    QString Caption() const { return m_caption; }
signals:
    void Click();

protected:
    void nextCheckState() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void clearSiblings();
    bool m_userClick = false;
    QString m_caption;
};

// Frame: a captioned container, its caption on its border line; its option buttons are one
// group.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(const QString &caption, QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_caption;
};

// Label. A caption with an access key ("Tab &Width:") moves the focus to its buddy.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString &caption, QWidget *parent = nullptr);
    void setBuddyControl(QWidget *w) { setBuddy(w); }

protected:
    // Words wrap only where the height holds more than one line.
    void resizeEvent(QResizeEvent *e) override;
};

// A label drawn as a link: highlight colour, hand pointer, Click on a left-button click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString &caption, QWidget *parent = nullptr);
signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// Editable combo box. ListIndex is the 0-based list entry the text stands for, or -1 as soon as
// the text was typed or set from code; choosing an entry (mouse or arrow keys) or setting
// ListIndex selects it. Enter adds nothing to the list. Click fires when an entry is chosen,
// Change when the text is typed or set.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);
    void Clear();
    void AddItem(const QString &text);
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int ListIndex() const { return m_listIndex; }
    void setListIndex(int index);
    QString Text() const { return currentText(); }
    void setText(const QString &text);

signals:
    void Click();
    void Change();

private:
    int m_listIndex = -1;
    bool m_settingIndex = false;
};

} // namespace qv
