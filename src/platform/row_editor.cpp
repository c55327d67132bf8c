/*
 * Edits a list's two-column rows through two text boxes, with buttons to add and delete rows and
 * an optional pick list that fills the second box. Clicks and key releases in the list lead to
 * EnableEditing, which loads the selected row or empties and disables the boxes. Text flows back
 * through the boxes' Change signals into the row held in m_current. Text set from code takes that
 * same path, so m_current must be null or point at a live row before a box is filled or emptied.
 */
#include "platform/row_editor.h"

#include "platform/form_controls.h"
#include "platform/list_view.h"

#include <QKeyEvent>
#include <QListWidget>
#include <cmath>

namespace qv {

namespace {

// Enter in the pick list chooses its entry.
class PickKeys : public QObject {
public:
    PickKeys(RowEditor *editor, QObject *parent) : QObject(parent), m_editor(editor) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            // Qt reports the main Return key and the keypad's Enter as different codes. Returning
            // true keeps the list from handling the key as well.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                m_editor->pick_Choose();
                return true;
            }
        }
        return false;
    }

private:
    RowEditor *m_editor;
};

int roundedWidth(double w)
{
    return int(roundHalfEven(w));
}

} // namespace

std::pair<int, int> fitColumns(ColumnFit fit, int maxFirst, int maxSecond, int listWidthTwips)
{
    // The first column is at least 870 wide here and the list's width plays no part: 600 gives
    // 870, 690 gives 870 and 700 gives 880.
    if (fit == ColumnFit::FirstMinimum)
        return {maxFirst >= 690 ? maxFirst + 180 : 870, maxSecond + 180};
    const double a = listWidthTwips - 80;
    // Spare room widens each column to half of it, unless its text already needs more. With a list
    // of 4000, a is 3920; texts of 500 and 1000 both become 1780, so the columns are 1960 each and
    // fill the 3920.
    if (a > maxFirst + maxSecond + 360) {
        if (a / 2 > maxFirst + 180)
            maxFirst = roundedWidth(a / 2 - 180);
        if (a / 2 > maxSecond + 180)
            maxSecond = roundedWidth(a / 2 - 180);
    }
    return {maxFirst + 180, maxSecond + 180};
}

RowEditor::RowEditor(ListView *list, TextBox *first, TextBox *second, CommandButton *newButton,
                     CommandButton *deleteButton, RowEditorOptions options,
                     std::function<double(const QString &)> textWidth, QObject *parent)
    : QObject(parent), m_list(list), m_first(first), m_second(second), m_new(newButton),
      m_delete(deleteButton), m_options(std::move(options)), m_textWidth(std::move(textWidth))
{
    connect(list, &ListView::Click, this, &RowEditor::lstAss_Click);
    connect(list, &ListView::KeyUp, this, [this](int &, int) { lstAss_KeyUp(); });
    connect(first, &TextBox::Change, this, &RowEditor::first_Change);
    connect(second, &TextBox::Change, this, &RowEditor::second_Change);
    connect(first, &TextBox::GotFocus, first, &TextBox::selectAllText);
    connect(second, &TextBox::GotFocus, second, &TextBox::selectAllText);
    connect(newButton, &CommandButton::Click, this, &RowEditor::btnNew_Click);
    connect(deleteButton, &CommandButton::Click, this, &RowEditor::btnDelete_Click);
    // The row being edited may be deleted with its list.
    connect(list, &QObject::destroyed, this, [this] { m_current = nullptr; });
}

void RowEditor::setPickList(QListWidget *pick)
{
    m_pick = pick;
    connect(pick, &QListWidget::itemDoubleClicked, this, &RowEditor::pick_Choose);
    // The filter is a child of the pick list, so it is destroyed with the list it watches.
    pick->installEventFilter(new PickKeys(this, pick));
}

void RowEditor::addRow(const QString &text, const QString &subItem)
{
    const int r = m_list->addRow(text);
    m_list->setSubItem(r, 1, subItem);
}

std::vector<RowEditor::Row> RowEditor::rows() const
{
    std::vector<Row> out;
    // Rows count from 1, and sub-item 1 is the second column.
    for (int r = 1; r <= m_list->count(); ++r)
        out.emplace_back(m_list->rowText(r), m_list->subItem(r, 1));
    return out;
}

int RowEditor::rowCount() const
{
    return m_list->count();
}

void RowEditor::refresh()
{
    if (m_list->count() == 0) {
        EnableEditing(false);
        return;
    }
    EnableEditing(rowSelected());
    int maxFirst = 0;
    int maxSecond = 0;
    for (int r = 1; r <= m_list->count(); ++r) {
        const double w1 = m_textWidth(m_list->rowText(r));
        if (w1 > maxFirst)
            maxFirst = roundedWidth(w1);
        const double w2 = m_textWidth(m_list->subItem(r, 1));
        if (w2 > maxSecond)
            maxSecond = roundedWidth(w2);
    }
    const double tpp = twipsPerPixelX(m_list);
    // A positive width in the options overrides the measured one. At 15 twips per pixel, a list
    // 300 pixels wide counts as 4500.
    const int listWidth = m_options.listWidthTwips > 0 ? m_options.listWidthTwips
                                                       : int(std::lround(m_list->width() * tpp));
    m_widths = fitColumns(m_options.columnFit, maxFirst, maxSecond, listWidth);
    m_list->setColumnWidthPx(1, int(std::lround(m_widths.first / tpp)));
    m_list->setColumnWidthPx(2, int(std::lround(m_widths.second / tpp)));
}

// Being current is not enough: Qt can keep a current item that is not selected.
bool RowEditor::rowSelected() const
{
    if (m_list->count() == 0 || !m_list->currentItem())
        return false;
    return m_list->currentItem()->isSelected();
}

void RowEditor::EnableEditing(bool enable)
{
    if (enable) {
        m_delete->setEnabled(true);
        m_first->setEnabled(true);
        m_second->setEnabled(true);
        LoadSelected();
    } else {
        m_delete->setEnabled(false);
        // First, so that emptying the boxes writes into no row.
        m_current = nullptr;
        m_first->setText(QString());
        m_second->setText(QString());
        m_first->setEnabled(false);
        m_second->setEnabled(false);
    }
}

void RowEditor::LoadSelected()
{
    // Set first: the boxes' change handlers then write the same texts back into the same row.
    m_current = m_list->currentItem();
    if (!m_current)
        return;
    m_first->setText(m_current->text(0));
    // Checked again because filling the first box runs change handlers, and those may lead to
    // m_current being cleared.
    if (m_current)
        m_second->setText(m_current->text(1));
}

void RowEditor::chooseEditingState()
{
    if (m_list->count() == 0)
        EnableEditing(false);
    else
        EnableEditing(rowSelected());
}

void RowEditor::lstAss_Click()
{
    chooseEditingState();
}

void RowEditor::lstAss_KeyUp()
{
    chooseEditingState();
}

void RowEditor::writeInto(int column, const QString &text)
{
    if (!m_current)
        return;
    // Compared before the write, which would hide the difference. Loading a row therefore emits no
    // rowsChanged, even when the options have equal text written again.
    const bool differs = m_current->text(column) != text;
    if (m_options.compareBeforeWrite && !differs)
        return;
    m_current->setText(column, text);
    if (differs)
        emit rowsChanged();
}

void RowEditor::first_Change()
{
    writeInto(0, m_first->Text());
}

void RowEditor::second_Change()
{
    writeInto(1, m_second->Text());
}

void RowEditor::btnNew_Click()
{
    addRow(m_options.newText, m_options.newSubItem);
    if (m_options.newSelectsRow)
        m_list->setRowSelected(m_list->count(), true);
    // Comes before the focus call, since a disabled box cannot take the focus.
    EnableEditing(rowSelected());
    if (m_options.newSelectsRow) {
        m_first->setFocus(Qt::OtherFocusReason);
        m_first->selectAll();
    }
    emit rowsChanged();
}

void RowEditor::btnDelete_Click()
{
    if (rowSelected()) {
        QTreeWidgetItem *doomed = m_list->currentItem();
        // The boxes must not write into a row that is gone.
        if (m_current == doomed)
            m_current = nullptr;
        m_list->removeRow(m_list->rowOf(doomed));
        emit rowsChanged();
    } else {
        Beep();
    }
    // Whatever selection remains after the removal decides whether the boxes load another row or
    // are emptied.
    chooseEditingState();
}

void RowEditor::pick_Choose()
{
    if (!m_pick)
        return;
    QListWidgetItem *it = m_pick->currentItem();
    // With no entry selected the second box is emptied. Either way second_Change carries the text
    // into the current row, as if it had been typed.
    m_second->setText(it && it->isSelected() ? it->text() : QString());
}

} // namespace qv
