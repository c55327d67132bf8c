#pragma once
// Stand-in for the list-view control in report mode with one column: rows with a text and a
// small icon, a current row that exists even when no row is selected (row 1 right after
// filling, afterwards the row last selected), and Click, DblClick and KeyUp raised by the
// user only: selecting rows from code raises nothing.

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

signals:
    void Click();
    void DblClick();
    void KeyUp(int &keyCode, int shift);

protected:
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    QTreeWidgetItem *row(int r) const;
    const ImageList *m_smallIcons = nullptr;
    int m_rowHeight = 0;
};

} // namespace qv
