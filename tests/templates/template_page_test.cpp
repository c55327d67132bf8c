/*
 * Checks two helpers of the template page: replacing a list entry by position, with a result that
 * tells whether it happened, and sizing a list's single column, measured on a real widget after
 * layout.
 */
#include "platform/list_view.h"
#include "templates/template_page.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace qv;

TEST(ReplaceInCollection, TakesThePlaceOfTheEntryOrChangesNothing)
{
    struct Case {
        int position;
        bool done;
        QStringList after;
    };
    // Positions count from 1, so 3 is the last entry, and 0 is refused just like 4 or -1.
    const std::vector<Case> cases = {
        {1, true, {"new", "b", "c"}},
        {2, true, {"a", "new", "c"}},
        {3, true, {"a", "b", "new"}},
        {0, false, {"a", "b", "c"}},
        {4, false, {"a", "b", "c"}},
        {-1, false, {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        QList<QString> list{"a", "b", "c"};
        EXPECT_EQ(ReplaceInCollection(list, c.position, QStringLiteral("new")), c.done);
        EXPECT_EQ(QStringList(list), c.after);
    }
    QList<int> empty;
    EXPECT_FALSE(ReplaceInCollection(empty, 1, 5));
    EXPECT_TRUE(empty.isEmpty());
}

// With more rows than it shows, the list's column fills it beside the scroll bar and asks for
// no horizontal scrolling.
TEST(FitListColumn, FillsTheListBesideItsScrollBar)
{
    ListView list;
    list.resize(200, 120);
    for (int i = 0; i < 40; ++i)
        list.addRow(QStringLiteral("row %1").arg(i));
    // Called before the list is shown, so the width has to hold once the scroll bar has taken its
    // share of the 200 pixels.
    FitListColumn(&list);
    list.show();
    QApplication::processEvents();
    // Without a visible bar the width check below would pass without testing the space beside it.
    ASSERT_TRUE(list.verticalScrollBar()->isVisible());
    EXPECT_EQ(list.columnWidth0(), list.viewport()->width());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
}
