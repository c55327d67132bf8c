/*
 * Wraps Qt widgets so that they raise classic-style events and take their layout in twips. Sizes
 * pass through one conversion, twipsPerPixel, which a window can override for itself and its
 * children. A form is shown by showModal(), which loads it before entering the modal loop; the
 * loop ends through unload(), and Esc, Enter and the close box are routed to the form's buttons or
 * hooks first. The controls relay Qt signals as their own events and use flags or remembered
 * values to keep one action from raising an event twice.
 */
#include "platform/form_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace qv {

// A half goes to the even side: 2.5 gives 2 and 3.5 gives 4. The pixel conversions below use
// std::lround instead, which takes halves away from zero.
double roundHalfEven(double value)
{
    return std::nearbyint(value); // default rounding mode: to nearest, ties to even
}

namespace {
// How much wider the widget's font is than the classic dialog font (5 pixels a character on
// average at 96 dots per inch); never below 1.
double fontScale(const QWidget *w, int dpi)
{
    const QFont f = w ? w->font() : QApplication::font();
    const double designWidth = 5.0 * dpi / 96.0;
    const double avg = QFontMetricsF(f).averageCharWidth();
    return avg > designWidth ? avg / designWidth : 1.0;
}

// The scale is stored as a dynamic property on the window, so a plain QWidget can carry it without
// a class of its own.
const char *const kScaleProperty = "qvTwipsPerPixel";

// Looks for a set scale from w up to its window, then falls back to the dots per inch and the
// font. At 96 dots per inch a font averaging 6 pixels a character has scale 6 / 5 = 1.2, which
// gives 15 / 1.2 = 12.5 twips per pixel.
double twipsPerPixel(const QWidget *w, int dpi)
{
    // The scale is the window's own: a dialog over the window keeps its own.
    for (const QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (const QVariant v = p->property(kScaleProperty); v.isValid())
            return v.toDouble();
    if (dpi <= 0)
        dpi = 96;
    return 1440.0 / dpi / fontScale(w, dpi);
}
} // namespace

void setTwipsPerPixel(QWidget *window, double twipsPerPixel)
{
    window->setProperty(kScaleProperty, twipsPerPixel);
}

double twipsPerPixelX(const QWidget *w)
{
    return twipsPerPixel(w, w ? w->logicalDpiX() : 96);
}

double twipsPerPixelY(const QWidget *w)
{
    // One scale both ways keeps the designed proportions.
    return twipsPerPixel(w, w ? w->logicalDpiX() : 96);
}

double textWidthTwips(const QFont &font, const QString &text, const QWidget *screenOf)
{
    return QFontMetricsF(font).horizontalAdvance(text) * twipsPerPixelX(screenOf);
}

namespace {
// Built on first use, so a handler can be set at any point of start-up. An empty handler stands
// for the application's beep.
BeepHandler &beepHandler()
{
    static BeepHandler h;
    return h;
}
} // namespace

void Beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

void setBeepHandler(BeepHandler handler)
{
    beepHandler() = std::move(handler);
}

// The handler holds this object's address, so the destructor must take it out again. It puts back
// the real beep, not an earlier handler, so keep one counter alive at a time.
BeepCounter::BeepCounter()
{
    setBeepHandler([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    setBeepHandler(nullptr);
}

// ---- DialogForm ----

DialogForm::DialogForm(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setSizeGripEnabled(false);
}

// The flags are cleared first because a form can be shown more than once. Form_Load or a slot on
// loaded() may already call unload(); the modal loop must then not start, since nothing would be
// left to end it.
void DialogForm::showModal()
{
    m_unloading = false;
    m_closedByBox = false;
    Form_Load();
    emit loaded();
    if (m_unloading)
        return;
    exec();
}

// The flag goes up before done(), so a close event or reject() that follows passes without asking
// Form_CloseBox again. The dialog result is Accepted in every case and says nothing about which
// button was used.
void DialogForm::unload()
{
    m_unloading = true;
    done(QDialog::Accepted);
}

void DialogForm::setClientSizeTwips(int width, int height)
{
    resize(toPixelsX(width), toPixelsY(height));
}

// With 12.5 twips per pixel, 1005 twips are 80.4 pixels: rounding to 80 would leave 1000 twips,
// while 81 gives at least what was asked.
void DialogForm::setMinimumClientSizeTwips(int width, int height)
{
    // Rounded up: a pixel short of the size would give the layout rules a negative size.
    setMinimumSize(int(std::ceil(width / twipsPerPixelX(this))), int(std::ceil(height / twipsPerPixelY(this))));
}

// Position and size are rounded separately, so a right or bottom edge can lie a pixel away from
// where its own twips value would round to.
void DialogForm::placeTwips(QWidget *w, int left, int top, int width, int height) const
{
    w->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

int DialogForm::ScaleWidth() const
{
    return int(std::lround(width() * twipsPerPixelX(this)));
}

int DialogForm::ScaleHeight() const
{
    return int(std::lround(height() * twipsPerPixelY(this)));
}

int DialogForm::toPixelsX(double twips) const
{
    return int(std::lround(twips / twipsPerPixelX(this)));
}

int DialogForm::toPixelsY(double twips) const
{
    return int(std::lround(twips / twipsPerPixelY(this)));
}

double DialogForm::toTwipsX(int px) const
{
    return px * twipsPerPixelX(this);
}

double DialogForm::TextWidth(const QString &text) const
{
    if (m_textWidth)
        return m_textWidth(text);
    return textWidthTwips(font(), text, this);
}

bool isPlainEnter(const QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A focused button that is hidden or disabled yields nullptr; the fallback is used just when the
// focus is not on a command button.
CommandButton *buttonForEnter(QWidget *focus, CommandButton *fallback)
{
    CommandButton *b = qobject_cast<CommandButton *>(focus);
    if (!b)
        b = fallback;
    return b && b->isVisible() && b->isEnabled() ? b : nullptr;
}

// Plain Enter and Esc are accepted even when there is no button to press. Passed on, QDialog would
// look for a default button of its own on Enter, and on Esc would call reject(), which is treated
// here as the close box.
void DialogForm::keyPressEvent(QKeyEvent *e)
{
    if (isPlainEnter(e)) {
        if (CommandButton *b = buttonForEnter(focusWidget(), m_default))
            b->click();
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (m_cancel && m_cancel->isVisible() && m_cancel->isEnabled())
            m_cancel->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogForm::closeEvent(QCloseEvent *e)
{
    if (m_unloading) {
        e->accept();
        return;
    }
    // The close box: the form decides (it unloads, or stays open).
    e->ignore();
    m_closedByBox = true;
    Form_CloseBox();
}

// The base reject() is not called, so the dialog stays open until the form calls unload(). Once
// unloading has begun, the request is dropped to avoid a second Form_CloseBox.
void DialogForm::reject()
{
    if (m_unloading)
        return;
    m_closedByBox = true;
    Form_CloseBox();
}

void DialogForm::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (!isMinimized())
        Form_Resize();
}

// ---- CommandButton ----

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // clicked also comes from click() in code, which is how Enter and Esc in DialogForm reach the
    // Click handlers.
    connect(this, &QPushButton::clicked, this, [this] { emit Click(); });
}

// ---- TextBox ----

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::textChangedHere);
}

void TextBox::setText(const QString &text)
{
    QLineEdit::setText(text);
}

// Runs on each textChanged and decides whether it counts as a Change. Text that differs from the
// last one just by line breaks, such as a pasted lone break, raises nothing.
void TextBox::textChangedHere(const QString &text)
{
    QString clean = text;
    if (clean.contains(QLatin1Char('\r')) || clean.contains(QLatin1Char('\n'))) {
        // The caret moves back by the breaks before it, counted in the uncleaned text: with "a\nb"
        // and the caret at 3, it ends at 2.
        int caret = cursorPosition();
        caret -= int(text.left(caret).count(QLatin1Char('\r')) + text.left(caret).count(QLatin1Char('\n')));
        clean.remove(QLatin1Char('\r'));
        clean.remove(QLatin1Char('\n'));
        {
            // Without the block, setting the cleaned text would call this method again from within
            // itself.
            const QSignalBlocker block(this);
            QLineEdit::setText(clean);
            setCursorPosition(caret);
        }
    }
    if (clean == m_last)
        return;
    // Stored before the signal, so a Change handler that sets the text again is compared with the
    // current text, not the previous one.
    m_last = clean;
    emit Change();
}

// GotFocus comes after the base handling, which may select the text on its own, so a handler's
// selection is the one that stays.
void TextBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    emit GotFocus();
}

// ---- CheckBox ----

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

// ---- OptionButton ----

OptionButton::OptionButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent), m_caption(caption)
{
    // Qt's own exclusive groups refuse to clear the checked button, which would rule out a group
    // with none selected; clearSiblings() does the grouping instead.
    setAutoExclusive(false);
    // Siblings are cleared before Click, so a handler sees the group settled. During a user click
    // this slot stays silent, because clicked follows and raises the one Click, also when the
    // option was already selected.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        clearSiblings();
        if (!m_userClick)
            emit Click();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Lowered before Click, so that if the handler clears this option and sets it again from
        // code, that raises its own Click.
        m_userClick = false;
        emit Click();
    });
}

void OptionButton::setValue(bool on)
{
    setChecked(on);
}

void OptionButton::nextCheckState()
{
    // A click selects; it never clears a selected option.
    m_userClick = true;
    if (!isChecked())
        setChecked(true);
}

void OptionButton::resizeEvent(QResizeEvent *e)
{
    QRadioButton::resizeEvent(e);
    // Break the caption between words where the width ends (the "&" takes no room), on as
    // many lines as the height holds; a caption that still does not fit stays on one line and
    // the button takes the room its container has beside it.
    const QFontMetrics fm(font());
    const int room = width() - style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this)
                   - style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this) - 4;
    QStringList lines;
    QString line;
    // Words are taken from m_caption, since text() may hold the breaks of an earlier layout. A
    // word wider than the room still gets a line: the test for an empty line keeps it from leaving
    // a blank line before it.
    for (const QString &word : m_caption.split(QLatin1Char(' '))) {
        const QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(QString(tried).remove(QLatin1Char('&'))) > room) {
            lines << line;
            line = word;
        } else {
            line = tried;
        }
    }
    lines << line;
    // A height of 40 with a line spacing of 16 fits 2 lines. At least one line is assumed, however
    // low the button is.
    const int fits = std::max(1, height() / std::max(1, fm.lineSpacing()));
    const QString shown = lines.size() <= fits ? lines.join(QLatin1Char('\n')) : m_caption;
    if (shown != text())
        setText(shown);
    // resize() brings control back into this method, but just when the button really grows, so the
    // repetition ends once the wanted width or the container's edge is reached.
    if (lines.size() > fits && parentWidget()) {
        const int wanted = std::min(sizeHint().width(), parentWidget()->width() - x() - 2);
        if (wanted > width())
            resize(wanted, height());
    }
}

// Direct children only, so options inside a nested frame keep their own selection. Clearing one
// triggers toggled(false), which its slot ignores, so there is no Click and no recursion.
void OptionButton::clearSiblings()
{
    QWidget *container = parentWidget();
    if (!container)
        return;
    for (OptionButton *o : container->findChildren<OptionButton *>(Qt::FindDirectChildrenOnly))
        if (o != this)
            o->setChecked(false);
}

// ---- Frame ----

Frame::Frame(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption) {}

void Frame::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // The border starts at half the caption's height, so that the caption sits across the line.
    const int top = fm.height() / 2;
    // The 2 pixels taken off leave room for the light copy shifted by one: in a frame 100 wide,
    // the dark box covers columns 0 to 98 and the light one 1 to 99.
    const QRect box = rect().adjusted(0, top, -2, -2);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.translated(1, 1));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box);
    if (m_caption.isEmpty())
        return;
    const QRect cap(6, 0, fm.horizontalAdvance(m_caption) + 6, fm.height());
    // Wipes the border behind the caption, so it must come after both boxes and before the text.
    p.fillRect(cap, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(cap, Qt::AlignCenter, m_caption);
}

// ---- Label, LinkLabel ----

Label::Label(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// With a line spacing of 16, a height of 32 wraps and 31 does not. The resize below re-enters this
// method, but only to widen the label, so it comes to rest.
void Label::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    const QFontMetrics fm(font());
    const bool wrap = height() >= 2 * fm.lineSpacing();
    setWordWrap(wrap);
    // A one-line caption wider than the label takes the room its container has beside it.
    if (!wrap && parentWidget()) {
        const int wanted = std::min(fm.horizontalAdvance(QString(text()).remove(QLatin1Char('&'))) + 2,
                                    parentWidget()->width() - x() - 4);
        if (wanted > width())
            resize(wanted, height());
    }
}

LinkLabel::LinkLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing the button outside the label cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
}

// ---- ComboBox ----

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
    // When the user picks an entry with a different text, this runs first: Change is raised with
    // the list index at -1, and then activated sets the index and raises Click.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (m_settingIndex)
            return;
        m_listIndex = -1;
        emit Change();
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_listIndex = index;
        emit Click();
    });
}

// Emptying the list also empties the edit line, so the text is saved and put back with signals
// blocked; no Change is raised.
void ComboBox::Clear()
{
    const QString text = currentText();
    {
        const QSignalBlocker block(lineEdit());
        clear();
        lineEdit()->setText(text);
    }
    m_listIndex = -1;
}

void ComboBox::AddItem(const QString &text)
{
    // Adding entries never changes the shown text or the list index.
    const QString shown = currentText();
    const QSignalBlocker block(lineEdit());
    m_settingIndex = true;
    addItem(text);
    // Qt makes the first entry added to an empty list current. That is undone here, which in turn
    // blanks the edit line, so the shown text is restored afterwards.
    if (m_listIndex < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    if (currentText() != shown)
        lineEdit()->setText(shown);
    m_settingIndex = false;
}

// An index outside the list is ignored. A valid one raises Click but no Change, even if it is
// already the current one; -1 raises Change if there was text to clear.
void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    if (index == -1) {
        // No entry: the text is cleared, as the classic control did.
        setText(QString());
        return;
    }
    m_settingIndex = true;
    setCurrentIndex(index);
    // Needed when the user typed over the current entry: Qt's index is then unchanged, and
    // setCurrentIndex() alone would leave the typed text standing.
    lineEdit()->setText(itemText(index));
    m_settingIndex = false;
    m_listIndex = index;
    emit Click();
}

void ComboBox::setText(const QString &text)
{
    lineEdit()->setText(text);
    // An unchanged text raises no change, but still no longer stands for a list entry.
    m_listIndex = -1;
}

} // namespace qv
