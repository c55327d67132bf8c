// The associations editor and the about box, opened by their tools and driven while modal.

#include "open_fixture.h"

#include "frame/frm_about.h"
#include "frame/frm_associations.h"
#include "platform/list_view.h"
#include "platform/row_editor.h"
#include "platform/shell_open.h"
#include "support/modal_driver.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::clickOn;
using qvtest::FrameTest;

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Starts the frame for each test and reaches its template list directly, so a test can set the
// list, drive the dialog opened by its tool, and compare what the dialog left behind.
class AssociationsDialog : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        startFrame();
    }

    // Replaces the whole list, so it can be called again for each round of a loop. Empty and
    // repeated extensions are added as they are.
    void setAssociations(const Pairs &pairs)
    {
        frame().ExtraTemplates.clear();
        for (const auto &[ext, file] : pairs)
            frame().ExtraTemplates.add(Template{QString(), ext, file});
    }
    // Keeps the list's order and its duplicates, so comparing the result with the expected pairs
    // checks those too.
    Pairs associations()
    {
        Pairs out;
        for (const Template &t : frame().ExtraTemplates)
            out.emplace_back(t.Extension, t.FileName);
        return out;
    }

    // The callback runs while the dialog is modal and ends by closing it. Check the frame's list
    // after this returns, since that is when OK or Cancel has taken effect.
    void withAssociations(const std::function<void(frmAssociations &)> &drive)
    {
        qvtest::whileModal<frmAssociations>([&] { frame().tools().clickTool("Associations"); }, drive);
    }

    // Rows count from 1. The click goes to the viewport because visualItemRect gives viewport
    // coordinates, and a real click selects the row the way a user would.
    static void clickRow(frmAssociations &d, int row)
    {
        const QRect r = d.lstAss->visualItemRect(d.lstAss->rowItem(row));
        QTest::mouseClick(d.lstAss->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // True only when both boxes and Delete are enabled. False means that at least one is off, not
    // that all three are.
    static bool editingOn(frmAssociations &d)
    {
        return d.txtExt->isEnabled() && d.txtTemp->isEnabled() && d.btnDelete->isEnabled();
    }
};

} // namespace

TEST_F(AssociationsDialog, LoadAndOkKeepEveryRowAsTyped)
{
    // Rows that a clean-up might be tempted to alter: an empty extension, one with a leading dot,
    // a repeated one and one without a file. They must come back unchanged and in the same order.
    const Pairs stored = {{"js", "/t/a.def"}, {"", "/t/empty.def"}, {".py", "/t/dot.def"},
                          {"js", "/t/second.def"}, {"sh", ""}};
    setAssociations(stored);
    withAssociations([&](frmAssociations &d) {
        EXPECT_EQ(d.windowTitle(), "Setup Template Associations");
        EXPECT_EQ(d.lstAss->columnHeader(1), "Extension");
        EXPECT_EQ(d.lstAss->columnHeader(2), "Template");
        EXPECT_EQ(d.lstAss->count(), 5);
        EXPECT_FALSE(editingOn(d)) << "no row is selected after loading";
        qvtest::pressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(associations(), stored);
    // The first of two rows for one extension wins.
    EXPECT_EQ(frame().GetTemplateOf("js"), "/t/a.def");
}

TEST_F(AssociationsDialog, TypingFollowsTheSelectedRowAndCancelDropsIt)
{
    const Pairs stored = {{"js", "/t/a.def"}, {"sh", "/t/b.def"}};
    // The Cancel button and the window's own close must both drop the edits. The list is set anew
    // in each round, so one round cannot hide a failure of the other.
    for (bool byCloseBox : {false, true}) {
        setAssociations(stored);
        withAssociations([&](frmAssociations &d) {
            clickRow(d, 2);
            ASSERT_TRUE(editingOn(d));
            // typeInto replaces what the box held, so "sh" becomes "bash". The row follows the
            // typing without the box having to lose focus.
            qvtest::typeInto(d.txtExt, "bash");
            EXPECT_EQ(d.lstAss->rowText(2), "bash");
            qvtest::typeInto(d.txtTemp, "/t/c.def");
            EXPECT_EQ(d.lstAss->subItem(2), "/t/c.def");
            if (byCloseBox)
                d.close();
            else
                clickOn(d.btnCancel);
        });
        EXPECT_EQ(associations(), stored);
    }

    // The list still holds the stored pairs, as both rounds above dropped their edits. Closing
    // with btnClose keeps the edit, and only in the selected row.
    withAssociations([&](frmAssociations &d) {
        clickRow(d, 1);
        qvtest::typeInto(d.txtExt, "mjs");
        clickOn(d.btnClose);
    });
    EXPECT_EQ(associations(), (Pairs{{"mjs", "/t/a.def"}, {"sh", "/t/b.def"}}));
}

TEST_F(AssociationsDialog, NewKeepsTheLoadedRowAndDeleteBeepsWithoutASelection)
{
    setAssociations({{"js", "/t/a.def"}});
    BeepCounter beeps;
    withAssociations([&](frmAssociations &d) {
        clickRow(d, 1);
        clickOn(d.btnNew);
        // New adds a row at the end without selecting it, so the boxes go on showing row 1.
        EXPECT_EQ(d.txtExt->Text(), "js");
        EXPECT_EQ(d.lstAss->count(), 2);
        EXPECT_FALSE(d.lstAss->isRowSelected(2));
        // Clicking the new row loads it.
        clickRow(d, 2);
        EXPECT_EQ(d.txtExt->Text(), "new");
        EXPECT_EQ(d.txtTemp->Text(), "(click to select, then edit below)");
        // Below the rows nothing is selected: Delete beeps and removes nothing.
        QTest::mouseClick(d.lstAss->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, d.lstAss->viewport()->height() - 3));
        EXPECT_FALSE(d.btnDelete->isEnabled());
        // Pressed all the same, it only beeps.
        d.btnDelete->setEnabled(true);
        // A disabled button ignores clicks, so it was enabled by hand to reach the handler's own
        // check for a selection.
        clickOn(d.btnDelete);
        // The counter has been running since before the dialog opened, so 1 also shows that the
        // earlier steps were silent.
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(d.lstAss->count(), 2);
        clickOn(d.btnClose);
    });
    // The hint is an ordinary value of the new row: left unedited, it is saved as the template's
    // file name.
    EXPECT_EQ(associations(), (Pairs{{"js", "/t/a.def"}, {"new", "(click to select, then edit below)"}}));
}

TEST_F(AssociationsDialog, EmptyListHasEditingOff)
{
    setAssociations({});
    withAssociations([&](frmAssociations &d) {
        EXPECT_FALSE(editingOn(d));
        // Nothing can be typed where it would be lost.
        EXPECT_FALSE(d.txtExt->isEnabled());
        clickOn(d.btnNew);
        // The new row is not selected yet, so typing would have no row to go to; editing waits for
        // the click.
        EXPECT_FALSE(editingOn(d));
        clickRow(d, 1);
        EXPECT_TRUE(editingOn(d));
        clickOn(d.btnDelete);
        EXPECT_EQ(d.lstAss->count(), 0);
        // Deleting the last row also ends the selection, so the dialog is back in its starting
        // state with empty boxes.
        EXPECT_FALSE(editingOn(d));
        EXPECT_EQ(d.txtExt->Text(), "");
        clickOn(d.btnClose);
    });
    EXPECT_TRUE(associations().empty());
}

TEST_F(AssociationsDialog, ColumnWidthsFromTheWidestTexts)
{
    struct Case {
        Pairs rows;
        int extension, templ; // twips; text width 100 twips a character
    };
    // Each width is the widest row text plus 180, and the extension text counts as at least 690.
    // "js" is 200, so 690 + 180 = 870; "/t/a.def" is 800, giving 980; the 16 characters of
    // "/t/long/name.def" give 1780. The headings are not measured: "Extension" alone would be 900.
    const Case cases[] = {
        {{{"js", "/t/a.def"}}, 870, 980},
        {{{"abcdefg", "/t/a.def"}}, 880, 980}, // 700 is at least 690
        {{{"js", "/t/a.def"}, {"py", "/t/long/name.def"}}, 870, 1780},
    };
    for (const Case &c : cases) {
        setAssociations(c.rows);
        // The dialog shown on its own, with its text width fixed before it loads.
        frmAssociations dialog(frame().ExtraTemplates, &frame());
        dialog.setTextWidthFunction([](const QString &t) { return t.size() * 100.0; });
        qvtest::whileModal<frmAssociations>([&] { dialog.showModal(); }, [&](frmAssociations &d) {
            EXPECT_EQ(d.editor->columnWidthTwips(1), c.extension);
            EXPECT_EQ(d.editor->columnWidthTwips(2), c.templ);
            // The editor keeps twips and the list uses pixels, so the expected value goes through
            // the dialog's own conversion and holds at any screen resolution.
            EXPECT_EQ(d.lstAss->columnWidthPx(1), d.toPixelsX(c.extension));
            clickOn(d.btnCancel);
        });
    }
}

TEST_F(AssociationsDialog, ResizeKeepsButtonsRightBoxesBelowAndAMinimumSize)
{
    withAssociations([&](frmAssociations &d) {
        d.resize(d.toPixelsX(6000), d.toPixelsY(4500));
        // Read back after the resize, as rounding to pixels can make the size differ slightly from
        // the 6000 by 4500 asked for.
        const int w = d.ScaleWidth(), h = d.ScaleHeight();
        // Where the rules put each control, in the dialog's pixels.
        auto at = [&](int left, int top) { return QPoint(d.toPixelsX(left), d.toPixelsY(top)); };
        // Position and size are converted separately, each with its own rounding. Converting the
        // right or bottom edge and subtracting could be a pixel off.
        auto rect = [&](int left, int top, int width, int height) {
            return QRect(at(left, top), QSize(d.toPixelsX(width), d.toPixelsY(height)));
        };
        // With w = 6000 the list ends at 4755, 45 short of the buttons at 4800. The template box
        // ends there too: 900 + 3855 = 4755.
        EXPECT_EQ(d.lstAss->geometry(), rect(0, 0, w - 1245, h - 375));
        EXPECT_EQ(d.btnNew->pos(), at(w - 1200, 60));
        EXPECT_EQ(d.btnDelete->pos(), at(w - 1200, 480));
        EXPECT_EQ(d.btnClose->pos(), at(w - 1200, h - 810));
        EXPECT_EQ(d.btnCancel->pos(), at(w - 1200, h - 435));
        EXPECT_EQ(d.txtExt->geometry(), rect(0, h - 330, 855, 315));
        EXPECT_EQ(d.txtTemp->geometry(), rect(900, h - 330, w - 2145, 315));

        // It cannot be made smaller than the size at which the rules give no negative size.
        d.resize(10, 10);
        // At a width of 2145 the template box is down to 0, and at a height of 810 btnClose
        // reaches the top edge.
        EXPECT_GE(d.ScaleWidth(), 2145);
        EXPECT_GE(d.ScaleHeight(), 810);
        EXPECT_GE(d.txtTemp->width(), 0);
        EXPECT_GE(d.lstAss->height(), 0);
        clickOn(d.btnCancel);
    });
}

TEST_F(AssociationsDialog, AboutBoxVersionAndLinks)
{
    std::vector<ShellLaunch> seen;
    bool succeed = true;
    // Records each launch instead of opening anything. It is recorded before the result is
    // returned, so a failing launch is in the list as well.
    setShellLauncher([&](const ShellLaunch &l) {
        seen.push_back(l);
        return succeed;
    });
    ScriptedMsgBox boxes;
    auto withAbout = [&](const std::function<void(frmAbout &)> &drive) {
        qvtest::whileModal<frmAbout>([&] { frame().tools().clickTool("miHAbout"); }, drive);
    };
    withAbout([&](frmAbout &d) {
        EXPECT_EQ(d.windowTitle(), "About Quorvantine");
        EXPECT_EQ(d.lblVersion->text(), "Version 3.1 ");
        EXPECT_TRUE(d.lblTitle->text().startsWith("Quorvantine"));
        EXPECT_EQ(d.WebSite->cursor().shape(), Qt::PointingHandCursor);
        clickOn(d.WebSite);
        EXPECT_TRUE(d.isVisible());
        clickOn(d.Email);
        EXPECT_TRUE(d.isVisible());
        // A link that cannot be opened is reported; the box stays.
        succeed = false;
        clickOn(d.WebSite);
        EXPECT_TRUE(d.isVisible());
        qvtest::pressKey(d, Qt::Key_Return);
    });
    withAbout([&](frmAbout &d) { qvtest::pressKey(d, Qt::Key_Escape); });
    // The launcher holds references to this test's locals, so it must be removed before they go
    // out of scope.
    setShellLauncher(nullptr);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, ShellLaunch::Url);
    EXPECT_EQ(seen[0].target, aboutWebSite());
    EXPECT_EQ(seen[1].kind, ShellLaunch::Url);
    EXPECT_EQ(seen[1].target, "mailto:" + aboutEmail());
    // Three links were clicked but only the last launch failed, so one message is expected.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "An error occured when trying to execute the command:\r\n\r\n" + aboutWebSite());
}
