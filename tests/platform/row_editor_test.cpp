// The two-column row editor, driven by clicks on its list and keystrokes in its boxes.

#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/row_editor.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace qv;

namespace {

class RowEditorTest : public ::testing::Test {
protected:
    void build(RowEditorOptions options = {}, bool pick = false)
    {
        form = std::make_unique<QWidget>();
        form->resize(500, 300);
        list = new ListView(form.get());
        list->setColumnHeaders({"Extension", "Template"});
        const double tpp = twipsPerPixelX(form.get());
        list->setGeometry(0, 0, int(std::lround(3435 / tpp)), int(std::lround(2775 / tpp)));
        first = new TextBox(form.get());
        second = new TextBox(form.get());
        first->setGeometry(0, 190, 100, 22);
        second->setGeometry(105, 190, 120, 22);
        newButton = new CommandButton("&New", form.get());
        deleteButton = new CommandButton("&Delete", form.get());
        newButton->setGeometry(235, 0, 80, 25);
        deleteButton->setGeometry(235, 30, 80, 25);
        editor = new RowEditor(list, first, second, newButton, deleteButton, options,
                               [](const QString &t) { return t.size() * 100.0; }, form.get());
        if (pick) {
            pickList = new QListWidget(form.get());
            pickList->setGeometry(235, 60, 80, 100);
            pickList->addItems({"alert", "document"});
            editor->setPickList(pickList);
        }
        QObject::connect(editor, &RowEditor::rowsChanged, [this] { ++changes; });
        form->show();
    }

    void fill(std::initializer_list<RowEditor::Row> rows)
    {
        for (const auto &[a, b] : rows)
            editor->addRow(a, b);
        editor->refresh();
    }

    void clickRow(int row)
    {
        const QRect r = list->visualItemRect(list->rowItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    void clickBelowRows()
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, list->viewport()->height() - 3));
    }
    bool editingOn() const
    {
        return first->isEnabled() && second->isEnabled() && deleteButton->isEnabled()
            && editor->CurrentItem();
    }
    std::vector<RowEditor::Row> rows() const { return editor->rows(); }

    std::unique_ptr<QWidget> form;
    ListView *list = nullptr;
    TextBox *first = nullptr;
    TextBox *second = nullptr;
    CommandButton *newButton = nullptr;
    CommandButton *deleteButton = nullptr;
    QListWidget *pickList = nullptr;
    RowEditor *editor = nullptr;
    int changes = 0;
};

using Rows = std::vector<RowEditor::Row>;

} // namespace

TEST_F(RowEditorTest, BoxesFollowTheSelectedRowAndWriteEveryKeystroke)
{
    build();
    fill({{"js", "/t/js.def"}, {"sh", "/t/sh.def"}});
    // Filled: a current row exists, but none is selected, so editing is off.
    EXPECT_FALSE(editingOn());
    EXPECT_EQ(first->Text(), "");

    clickRow(2);
    ASSERT_TRUE(editingOn());
    EXPECT_EQ(first->Text(), "sh");
    EXPECT_EQ(second->Text(), "/t/sh.def");

    first->setFocus();
    first->end(false);
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(rows()[1].first, "s");
    QTest::keyClicks(first, "ql");
    QTest::keyClicks(second, "x");
    EXPECT_EQ(rows(), (Rows{{"js", "/t/js.def"}, {"sql", "/t/sh.defx"}}));

    // A click below the rows selects nothing: editing goes off and the emptied boxes write
    // into no row.
    clickBelowRows();
    EXPECT_FALSE(editingOn());
    EXPECT_EQ(first->Text(), "");
    EXPECT_EQ(rows(), (Rows{{"js", "/t/js.def"}, {"sql", "/t/sh.defx"}}));

    // Keys move the current row; the key's release chooses the state anew.
    clickRow(1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(first->Text(), "sql");
}

TEST_F(RowEditorTest, NewKeepsOrSelectsItsRowAsConfigured)
{
    build();
    fill({{"js", "/t/js.def"}});
    clickRow(1);
    newButton->click();
    EXPECT_EQ(rows(), (Rows{{"js", "/t/js.def"}, {"new", "(click to select, then edit below)"}}));
    EXPECT_EQ(first->Text(), "js") << "the loaded row stays loaded";
    EXPECT_EQ(list->rowOf(editor->CurrentItem()), 1);

    // New on an empty list: its row is current but not selected, so editing stays off.
    build();
    fill({});
    newButton->click();
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(editingOn());

    RowEditorOptions selecting;
    selecting.newSelectsRow = true;
    build(selecting);
    fill({{"a", "b"}});
    newButton->click();
    newButton->click();
    ASSERT_TRUE(editingOn());
    EXPECT_EQ(list->rowOf(editor->CurrentItem()), 3);
    EXPECT_EQ(first->Text(), "new");
    EXPECT_EQ(first->selectedText(), "new");
}

TEST_F(RowEditorTest, DeleteRemovesTheSelectedRowOrBeeps)
{
    build();
    fill({{"a", "1"}, {"b", "2"}});
    BeepCounter beeps;
    // Delete is off while nothing is selected; pressed all the same, it only beeps.
    deleteButton->setEnabled(true);
    deleteButton->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(rows().size(), 2u);

    clickRow(1);
    deleteButton->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(rows(), (Rows{{"b", "2"}}));
    // Whatever row the list makes current, the boxes never write into the deleted one.
    QTest::keyClicks(first, "z");
    for (const auto &r : rows())
        EXPECT_NE(r.first, "az");

    clickRow(1);
    deleteButton->click();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(editingOn());
    EXPECT_EQ(editor->CurrentItem(), nullptr);
}

TEST_F(RowEditorTest, ComparingBoxesReportOnlyRealChanges)
{
    for (bool compare : {false, true}) {
        SCOPED_TRACE(compare ? "comparing" : "writing");
        RowEditorOptions options;
        options.compareBeforeWrite = compare;
        build(options);
        fill({{"Foo", "alert"}});
        changes = 0;
        clickRow(1); // loading writes the same texts back: no change
        EXPECT_EQ(changes, 0);
        first->end(false);
        QTest::keyClicks(first, "d");
        EXPECT_EQ(rows()[0].first, "Food");
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(RowEditorTest, PickListFillsTheSecondBox)
{
    build({}, true);
    fill({{"a", "1"}});
    clickRow(1);
    // Nothing highlighted: Enter puts an empty text.
    QTest::keyClick(pickList, Qt::Key_Return);
    EXPECT_EQ(rows()[0].second, "");
    const QRect r = pickList->visualItemRect(pickList->item(1));
    // A double click as the mouse delivers it: press, release, double press, release.
    QTest::mouseClick(pickList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(pickList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(second->Text(), "document");
    EXPECT_EQ(rows()[0].second, "document");
}

TEST(FitColumnsTest, WidthRules)
{
    struct Case {
        ColumnFit fit;
        int maxFirst, maxSecond, list;
        std::pair<int, int> widths;
    };
    const Case cases[] = {
        {ColumnFit::FirstMinimum, 500, 1000, 0, {870, 1180}},
        {ColumnFit::FirstMinimum, 689, 0, 0, {870, 180}},
        {ColumnFit::FirstMinimum, 691, 0, 0, {871, 180}},
        {ColumnFit::FirstMinimum, 700, 2000, 0, {880, 2180}},
        // Narrow texts in a 3435-twip list: each column half of 3355, 1497.5 rounded to even.
        {ColumnFit::HalfList, 300, 400, 3435, {1678, 1678}},
        // One wide column keeps its width, the other is widened to half.
        {ColumnFit::HalfList, 1600, 300, 3435, {1780, 1678}},
        // Too wide together: natural widths.
        {ColumnFit::HalfList, 2000, 1200, 3435, {2180, 1380}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitColumns(c.fit, c.maxFirst, c.maxSecond, c.list), c.widths)
            << c.maxFirst << " " << c.maxSecond << " " << c.list;
}

TEST_F(RowEditorTest, RefreshSetsTheColumnWidths)
{
    build();
    fill({{"js", "/t/javascript.def"}, {"javascript", "/t/py.def"}});
    // Text width: 100 twips a character.
    EXPECT_EQ(editor->columnWidthTwips(1), 1180);
    EXPECT_EQ(editor->columnWidthTwips(2), 1880);
    EXPECT_EQ(list->columnWidthPx(2), std::lround(1880 / twipsPerPixelX(list)));
}
