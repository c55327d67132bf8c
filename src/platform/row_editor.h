#pragma once
// The two-column row editor of the associations, synonym set and template-synonym dialogs: a
// list `lstAss` whose rows hold a text and one sub-item, two single-line boxes under it that
// write into the row being edited (`CurrentItem`) on every keystroke, New and Delete buttons,
// and optionally a pick list whose highlighted entry goes into the second box. The editor does
// not own the widgets; the dialog lays them out.
//
// Editing is on (a selected row loaded into the enabled boxes, Delete enabled) or off (no
// current row, boxes empty and disabled, Delete disabled); every list click or key release
// chooses anew. A row counts as selected only when the list has rows, has a current row, and
// that row reports itself selected.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QListWidget;
class QTreeWidgetItem;

namespace qv {

class CommandButton;
class ListView;
class TextBox;

// How the two columns are sized from the widest texts (twips, rounded to whole twips).
enum class ColumnFit {
    // First column: widest + 180, but 870 when the widest is under 690; second: widest + 180.
    FirstMinimum,
    // When both fit in the list (width - 80) with room to spare, each column narrower than half
    // of it is widened to half; otherwise each gets its widest + 180.
    HalfList,
};

struct RowEditorOptions {
    // New selects its row, loads it into the boxes and gives the first box the focus.
    bool newSelectsRow = false;
    // A box writes into its row only when the texts differ (and then reports a change).
    bool compareBeforeWrite = false;
    ColumnFit columnFit = ColumnFit::FirstMinimum;
    // A list of fixed size: its designed width in twips, which the column rule then uses as it
    // stands (measuring the placed list gives it back only to a pixel). 0: measured.
    int listWidthTwips = 0;
    // The row New adds.
    QString newText = QStringLiteral("new");
    QString newSubItem = QStringLiteral("(click to select, then edit below)");
};

// The column widths in twips for the widest first and second texts (already rounded).
std::pair<int, int> fitColumns(ColumnFit fit, int maxFirst, int maxSecond, int listWidthTwips);

class RowEditor : public QObject {
    Q_OBJECT
public:
    using Row = std::pair<QString, QString>;

    // textWidth: a text's width in twips in the dialog's font.
    RowEditor(ListView *list, TextBox *first, TextBox *second, CommandButton *newButton,
              CommandButton *deleteButton, RowEditorOptions options,
              std::function<double(const QString &)> textWidth, QObject *parent = nullptr);

    // Entries are put into the second box by a double click or Enter.
    void setPickList(QListWidget *pick);

    void addRow(const QString &text, const QString &subItem);
    std::vector<Row> rows() const;
    int rowCount() const;

    // The editing state from the list (off for an empty list), then, when the list has rows,
    // the column widths from the rows' texts.
    void refresh();
    // Column widths last set, in twips (1 and 2).
    int columnWidthTwips(int column) const { return column == 1 ? m_widths.first : m_widths.second; }

    void EnableEditing(bool enable);
    void LoadSelected();
    bool rowSelected() const;
    QTreeWidgetItem *CurrentItem() const { return m_current; }

    // Handlers, connected to the widgets' events.
    void lstAss_Click();
    void lstAss_KeyUp();
    void first_Change();
    void second_Change();
    void btnNew_Click();
    void btnDelete_Click();
    void pick_Choose();

signals:
    // A row was added, removed or changed by the boxes.
    void rowsChanged();

private:
    void chooseEditingState();
    void writeInto(int column, const QString &text);

    QPointer<ListView> m_list;
    QPointer<TextBox> m_first;
    QPointer<TextBox> m_second;
    QPointer<CommandButton> m_new;
    QPointer<CommandButton> m_delete;
    QPointer<QListWidget> m_pick;
    RowEditorOptions m_options;
    std::function<double(const QString &)> m_textWidth;
    QTreeWidgetItem *m_current = nullptr;
    std::pair<int, int> m_widths{0, 0};
};

} // namespace qv
