/*
 * Drives a QTreeWidget as a flat list whose rows are numbered from 1. Most row access goes through
 * row(), which turns a number out of range into nullptr, and the callers turn that into an empty
 * result or no action. The tree's current item serves as the current row and is kept apart from
 * the selection. The mouse handlers share m_pressed to pair a left press with its release before
 * Click is raised.
 */
#include "platform/list_view.h"

#include "platform/image_list.h"
#include "platform/key_adapter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace qv {

namespace {

class FixedRowDelegate : public QStyledItemDelegate {
public:
    // The height is taken by reference, so the variable passed in must outlive the delegate's use
    // of it. A later change is seen at the next size query without telling the delegate.
    FixedRowDelegate(const int &height, QObject *parent) : QStyledItemDelegate(parent), m_h(height) {}
    QSize sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(opt, idx);
        // A height of 0 or less leaves the style's own height in force.
        if (m_h > 0)
            s.setHeight(m_h);
        return s;
    }

private:
    const int &m_h;
};

} // namespace

ListView::ListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Qt then measures the first row and uses its height for the others.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideNone);
    setIconSize(QSize(16, 16));
    // scrollRowToTop() depends on this mode: in per-pixel mode the scroll bar's value would not be
    // a row number.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
    setItemDelegate(new FixedRowDelegate(m_rowHeight, this));

    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

QTreeWidgetItem *ListView::row(int r) const
{
    if (r < 1 || r > count())
        return nullptr;
    return topLevelItem(r - 1);
}

void ListView::clearRows()
{
    clear();
}

int ListView::addRow(const QString &text, int smallIcon)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    // The number is stored beside the icon so that rowIcon() can return it even when no image list
    // is set. The icon itself is fetched now; a later setSmallIcons() does not redraw existing
    // rows.
    item->setData(0, Qt::UserRole, smallIcon);
    if (m_smallIcons && smallIcon > 0)
        item->setIcon(0, m_smallIcons->icon(smallIcon));
    addTopLevelItem(item);
    // NoUpdate makes the row current without selecting it. Later rows find a current item and
    // leave it alone.
    if (!currentItem())
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    return count();
}

QString ListView::rowText(int r) const
{
    auto *it = row(r);
    return it ? it->text(0) : QString();
}

int ListView::rowIcon(int r) const
{
    auto *it = row(r);
    return it ? it->data(0, Qt::UserRole).toInt() : 0;
}

void ListView::setRowIcon(int r, int smallIcon)
{
    auto *it = row(r);
    if (!it)
        return;
    it->setData(0, Qt::UserRole, smallIcon);
    // An empty icon is set on purpose when there is no image, so that number 0 removes the old
    // one.
    it->setIcon(0, m_smallIcons && smallIcon > 0 ? m_smallIcons->icon(smallIcon) : QIcon());
}

int ListView::selectedItem() const
{
    if (count() == 0)
        return 0;
    auto *cur = currentItem();
    // Rows without a current item are reported as row 1, which keeps 0 for the empty list.
    if (!cur)
        return 1;
    return indexOfTopLevelItem(cur) + 1;
}

bool ListView::isRowSelected(int r) const
{
    auto *it = row(r);
    return it && it->isSelected();
}

void ListView::setRowSelected(int r, bool selected)
{
    auto *it = row(r);
    if (!it)
        return;
    if (selected) {
        // The previous selection is dropped in the same step. Click is not raised, because that
        // signal comes from the mouse handler.
        setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        it->setSelected(false);
    }
}

void ListView::ensureRowVisible(int r)
{
    if (auto *it = row(r))
        scrollToItem(it, QAbstractItemView::EnsureVisible);
}

int ListView::topIndex() const
{
    const QModelIndex idx = indexAt(QPoint(1, 1));
    return idx.isValid() ? idx.row() + 1 : 1;
}

void ListView::scrollRowToTop(int r)
{
    if (r < 1 || r > count())
        return;
    // Per-item scrolling: the scroll bar value is the top row's 0-based number, and the bar's
    // maximum stops it where the last row reaches the bottom.
    verticalScrollBar()->setValue(r - 1);
}

void ListView::setRowHeight(int px)
{
    m_rowHeight = px;
    scheduleDelayedItemsLayout();
    // The layout is done at once, so that rowHeightPx() called right afterwards measures the new
    // height.
    doItemsLayout();
}

int ListView::rowHeightPx() const
{
    if (count() == 0)
        return m_rowHeight;
    const int h = rowHeight(indexFromItem(topLevelItem(0)));
    // A row that has no measured height yet falls back to the requested one, which may be 0.
    return h > 0 ? h : m_rowHeight;
}

void ListView::setColumnHeaders(const QStringList &headers)
{
    // Undoes the single-column setup of the constructor: the header appears, columns keep their
    // own widths, and long text is elided or scrolled to.
    setColumnCount(int(headers.size()));
    setHeaderLabels(headers);
    setHeaderHidden(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideRight);
}

QString ListView::columnHeader(int column) const
{
    return headerItem() ? headerItem()->text(column - 1) : QString();
}

void ListView::setColumnWidthPx(int column, int px)
{
    setColumnWidth(column - 1, px);
}

int ListView::columnWidthPx(int column) const
{
    return columnWidth(column - 1);
}

void ListView::setRowText(int r, const QString &text)
{
    if (auto *it = row(r))
        it->setText(0, text);
}

QString ListView::subItem(int r, int index) const
{
    auto *it = row(r);
    // The index is not reduced by one, because tree column 0 holds the row's text. Sub-item 1
    // therefore stands under columnHeader(2).
    return it ? it->text(index) : QString();
}

void ListView::setSubItem(int r, int index, const QString &text)
{
    if (auto *it = row(r))
        it->setText(index, text);
}

void ListView::removeRow(int r)
{
    // Deleting an item also takes it out of the tree, and deleting nullptr does nothing. Later
    // rows move up: after row 2 is removed, the former row 3 is row 2.
    delete row(r);
}

int ListView::rowOf(const QTreeWidgetItem *item) const
{
    if (!item || item->treeWidget() != this)
        return 0;
    // An item that is not top-level gives -1 here, hence 0.
    return indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) + 1;
}

void ListView::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    // m_pressed is already set at this point, so the release still raises Click although the base
    // class never sees this press.
    if (m_pressed && !indexAt(e->position().toPoint()).isValid()) {
        // Below the rows: nothing stays selected, the current row stays current.
        clearSelection();
        e->accept();
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

void ListView::mouseReleaseEvent(QMouseEvent *e)
{
    // The base class goes first, so that listeners to Click find the selection settled.
    QTreeWidget::mouseReleaseEvent(e);
    // Every click is reported, also one below the rows or one dragged from row to row: either
    // can leave no row selected, and whoever listens must see that.
    if (m_pressed && e->button() == Qt::LeftButton) {
        m_pressed = false;
        emit Click();
    }
}

void ListView::keyReleaseEvent(QKeyEvent *e)
{
    if (!e->isAutoRepeat()) {
        // The code is passed by reference: a listener that sets it to 0 keeps the key from the
        // base class. A key without a code starts at 0 and ends here too.
        int code = keyCodeOf(*e);
        emit KeyUp(code, shiftStateOf(*e));
        if (code == 0) {
            e->accept();
            return;
        }
    }
    QTreeWidget::keyReleaseEvent(e);
}

} // namespace qv
