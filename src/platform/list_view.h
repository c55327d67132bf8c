#pragma once
// Stand-in for the list-view control in report mode: rows with a text, sub-items and a small
// icon, a current row that exists even when no row is selected (row 1 right after filling,
// afterwards the row last selected), and Click, DblClick and KeyUp raised by the user only:
// selecting rows from code raises nothing. A click anywhere in the list is a Click; one below the
// rows clears the selection while the current row stays. Without column headers it shows one
// column and no header (the completion list).

#include <QTreeWidget>

namespace qv {

class ImageList;

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    // Small icons are taken from this list by their 1-based number; it must outlive the rows.
    void setSmallIcons(const ImageList *images) { m_smallIcons = images; }
    const ImageList *smallIcons() const { return m_smallIcons; }

    // Rows are 1-based.
    int count() const { return topLevelItemCount(); }
    void clearRows();
    // Adds a row; returns its number. The first row becomes current, unselected.
    int addRow(const QString &text, int smallIcon = 0);
    QString rowText(int row) const;
    int rowIcon(int row) const;
    void setRowIcon(int row, int smallIcon);

    // The current row: 0 only when the list is empty.
    int selectedItem() const;
    bool isRowSelected(int row) const;
    // Selecting makes the row current; deselecting keeps it current.
    void setRowSelected(int row, bool selected);
    void ensureRowVisible(int row);
    // 1-based number of the first visible row (1 for an empty list).
    int topIndex() const;
    // Scrolls so that `row` is the top row as far as the list can scroll.
    void scrollRowToTop(int row);

    // Fixed height of every row in pixels; 0 keeps the style's height.
    void setRowHeight(int px);
    int rowHeightPx() const;
    int columnWidth0() const { return columnWidth(0); }
    void setColumnWidth0(int px) { setColumnWidth(0, px); }
    // Width the rows ask for: icon, margins and the widest text.
    int columnSizeHint() const { return sizeHintForColumn(0); }

    // ---- columns and sub-items (columns and sub-items 1-based) ----
    // Shows a header with these columns.
    void setColumnHeaders(const QStringList &headers);
    QString columnHeader(int column) const;
    void setColumnWidthPx(int column, int px);
    int columnWidthPx(int column) const;
    void setRowText(int row, const QString &text);
    QString subItem(int row, int index = 1) const;
    void setSubItem(int row, int index, const QString &text);
    void removeRow(int row);
    // The row's item and back (0 / nullptr when out of range or not a row of this list).
    QTreeWidgetItem *rowItem(int row) const { return this->row(row); }
    int rowOf(const QTreeWidgetItem *item) const;

signals:
    void Click();
    void DblClick();
    void KeyUp(int &keyCode, int shift);

protected:
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QTreeWidgetItem *row(int r) const;
    const ImageList *m_smallIcons = nullptr;
    int m_rowHeight = 0;
    bool m_pressed = false;
};

} // namespace qv
