// The synonym set editor and the synonym chooser, opened by their tools on a document whose
// template has action words, and driven while modal.

#include "open_fixture.h"

#include "editor/synonym_file.h"
#include "platform/list_view.h"
#include "platform/rich_text_box.h"
#include "platform/row_editor.h"
#include "support/modal_driver.h"
#include "support/test_paths.h"
#include "templates/frm_synonym_select.h"
#include "templates/frm_synonyms.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::clickOn;
using qvtest::FrameTest;

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;
// The synonym a new row carries until the user types over it. It is compared whole, so it must
// match the dialog's text character for character.
const QString kPlaceholder = QStringLiteral("(click to select, then edit below)");

// Each test sets the document's synonyms, opens a dialog through its tool, works it while modal,
// then reads the set back once it has closed. Two things are checked on the document: the pairs in
// Synonyms, and SSaved, which turns false when the set is replaced or added to.
class SynonymDialogs : public FrameTest {
protected:
    // The template must be in the home folder before the frame starts, and the script is opened
    // after that. The checks on the template name and the enabled tool are preconditions of the
    // tests: a fatal failure here keeps the test body from running.
    void SetUp() override
    {
        FrameTest::SetUp();
        // The completion test template: action words document, alert, colours, items.
        ASSERT_TRUE(QFile::copy(qvtest::dataDir() + "/completion.def", homePath() + "/completion.def"));
        m_ours << "completion.def";
        startFrame();
        frame().OpenFile(addScript("s.cmp", "alert(1)\n"));
        doc = dynamic_cast<Mainwin *>(frame().activeChild());
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->TName, "Completion Test");
        ASSERT_TRUE(frame().tools().tool("miEditSynonyms")->Enabled());
    }

    // Replaces the whole set, with each word as the key of its own pair. SSaved is set last, so a
    // false value afterwards comes from what the test did and not from this preparation.
    void setSynonyms(const Pairs &pairs)
    {
        doc->Synonyms.clear();
        for (const auto &[w, s] : pairs)
            doc->Synonyms.add(Synonym{w, s}, w);
        doc->SSaved = true;
    }
    // Copies the pairs in the order the set iterates them, so comparing the result with a list
    // checks the order as well as the content.
    Pairs synonyms() const
    {
        Pairs out;
        for (const Synonym &s : doc->Synonyms)
            out.emplace_back(s.Word, s.Synonym);
        return out;
    }
    // The tool click opens the editor, and drive runs while it is modal. Each drive function has
    // to end by closing the dialog, by OK, Cancel, Escape or the close box, so that control
    // returns to the test.
    void editSynonyms(const std::function<void(frmSynonyms &)> &drive)
    {
        qvtest::whileModal<frmSynonyms>([&] { frame().tools().clickTool("miEditSynonyms"); }, drive);
    }
    // Rows of this list count from 1. The item's rectangle is in viewport coordinates, so the
    // click goes to the viewport and not to the list itself.
    static void clickRow(frmSynonyms &d, int row)
    {
        const QRect r = d.lstAss->visualItemRect(d.lstAss->rowItem(row));
        QTest::mouseClick(d.lstAss->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // Rows of this list count from 0, unlike those of clickRow.
    static void doubleClickWord(QListWidget *list, int row)
    {
        const QRect r = list->visualItemRect(list->item(row));
        // A double click starts with a click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // True only when both boxes and the Delete button are enabled. They are expected to switch
    // together, depending on whether a row is loaded.
    static bool editingOn(frmSynonyms &d)
    {
        return d.txtExt->isEnabled() && d.txtTemp->isEnabled() && d.btnDelete->isEnabled();
    }

    // Becomes null if the window is destroyed, instead of dangling.
    QPointer<Mainwin> doc;
};

} // namespace

TEST_F(SynonymDialogs, EditorLoadsTheSetAndTheActionWords)
{
    setSynonyms({{"doc", "document"}, {"say", "alert"}});
    editSynonyms([&](frmSynonyms &d) {
        EXPECT_EQ(d.windowTitle(), "Edit Synonyms");
        EXPECT_EQ(d.lstAss->columnHeader(1), "Word");
        EXPECT_EQ(d.lstAss->columnHeader(2), "Synonym");
        ASSERT_EQ(d.lstAss->count(), 2);
        // The row's own text is the word, and its sub-item is the synonym.
        EXPECT_EQ(d.lstAss->rowText(2), "say");
        EXPECT_EQ(d.lstAss->subItem(2), "alert");
        QStringList words;
        for (int i = 0; i < d.SynList->count(); ++i)
            words << d.SynList->item(i)->text();
        // The other tests pick words by their place in this order: document is 0, alert 1, colours
        // 2 and items 3.
        EXPECT_EQ(words, (QStringList{"document", "alert", "colours", "items"}));
        EXPECT_EQ(d.SynList->selectedItems().size(), 0);
        // With no default button, Enter is left to the word list, which uses it to fill in a
        // synonym.
        EXPECT_EQ(d.defaultButton(), nullptr);
        clickOn(d.btnClose);
    });
    // OK without edits: the same set, now unsaved.
    EXPECT_EQ(synonyms(), (Pairs{{"doc", "document"}, {"say", "alert"}}));
    EXPECT_FALSE(doc->SSaved);

    // An empty set: editing off, the columns as designed.
    setSynonyms({});
    editSynonyms([&](frmSynonyms &d) {
        EXPECT_EQ(d.lstAss->count(), 0);
        EXPECT_FALSE(editingOn(d));
        clickOn(d.btnCancel);
    });
    EXPECT_TRUE(doc->SSaved);
}

// Words are matched without regard to case. The rows are Foo/alert, foo/items and two untouched
// new rows; the second foo replaces the first, spelling included, and the two new rows fold into
// one, so four rows give two pairs.
TEST_F(SynonymDialogs, OkKeepsOnePairPerWordTheLastRowWinning)
{
    setSynonyms({});
    editSynonyms([&](frmSynonyms &d) {
        clickOn(d.btnNew);
        EXPECT_TRUE(editingOn(d));
        EXPECT_EQ(d.focusWidget(), d.txtExt);
        qvtest::typeInto(d.txtExt, "Foo");
        qvtest::typeInto(d.txtTemp, "alert");
        clickOn(d.btnNew);
        qvtest::typeInto(d.txtExt, "foo");
        qvtest::typeInto(d.txtTemp, "items");
        clickOn(d.btnNew);
        clickOn(d.btnNew);
        EXPECT_EQ(d.lstAss->count(), 4);
        clickOn(d.btnClose);
    });
    EXPECT_EQ(synonyms(), (Pairs{{"foo", "items"}, {"new", kPlaceholder}}));
    EXPECT_FALSE(doc->SSaved);
}

// Edits show in the list as they are typed but reach the document only on OK. The test therefore
// changes a row, deletes one and adds one before leaving, so a leak of any of the three would
// alter the stored pairs.
TEST_F(SynonymDialogs, CancelAndTheCloseBoxKeepTheSetExactly)
{
    const Pairs stored = {{"doc", "document"}, {"say", "alert"}};
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box" : "Cancel");
        setSynonyms(stored);
        editSynonyms([&](frmSynonyms &d) {
            clickRow(d, 1);
            qvtest::typeInto(d.txtExt, "changed");
            EXPECT_EQ(d.lstAss->rowText(1), "changed");
            clickRow(d, 2);
            clickOn(d.btnDelete);
            clickOn(d.btnNew);
            if (byCloseBox)
                d.close();
            else
                qvtest::pressKey(d, Qt::Key_Escape);
        });
        EXPECT_EQ(synonyms(), stored);
        EXPECT_TRUE(doc->SSaved);
    }
}

TEST_F(SynonymDialogs, ActionWordsFillTheLoadedRowsSynonym)
{
    setSynonyms({{"doc", "x"}, {"say", "y"}});
    editSynonyms([&](frmSynonyms &d) {
        // Enter before any word was highlighted empties the loaded row's synonym.
        clickRow(d, 2);
        d.SynList->setFocus();
        QTest::keyClick(d.SynList, Qt::Key_Return);
        EXPECT_EQ(d.lstAss->subItem(2), "");
        // Puts the emptied synonym back, so the check that no row changes has a known value to
        // compare with.
        qvtest::typeInto(d.txtTemp, "y");
        // A click below the rows leaves no row loaded.
        QTest::mouseClick(d.lstAss->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, d.lstAss->viewport()->height() - 3));
        ASSERT_FALSE(editingOn(d));
        // No row loaded: the disabled box is filled, no row changes.
        doubleClickWord(d.SynList, 3);
        // The double click was on items, so a row still tied to the box would now read "items"
        // instead of its old synonym.
        EXPECT_EQ(d.lstAss->subItem(1), "x");
        EXPECT_EQ(d.lstAss->subItem(2), "y");

        clickRow(d, 1);
        doubleClickWord(d.SynList, 0);
        EXPECT_EQ(d.txtTemp->Text(), "document");
        EXPECT_EQ(d.lstAss->subItem(1), "document");

        // Enter picks the highlighted word; Enter does not close the dialog.
        clickRow(d, 2);
        d.SynList->setFocus();
        // Highlights alert without the mouse, so that Enter alone has to do the filling.
        d.SynList->setCurrentRow(1);
        QTest::keyClick(d.SynList, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.lstAss->subItem(2), "alert");
        clickOn(d.btnClose);
    });
    EXPECT_EQ(synonyms(), (Pairs{{"doc", "document"}, {"say", "alert"}}));
}

// A synonym containing double quotes is refused when OK is pressed: one message names the text,
// the dialog stays open and the document is untouched. Cancel afterwards still leaves the stored
// pair and its saved state.
TEST_F(SynonymDialogs, PairTheFileCannotHoldIsRefusedOnOk)
{
    const Pairs stored = {{"doc", "document"}};
    setSynonyms(stored);
    ScriptedMsgBox box;
    editSynonyms([&](frmSynonyms &d) {
        clickRow(d, 1);
        qvtest::typeInto(d.txtTemp, "say \"hi\"");
        clickOn(d.btnClose);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open to mend the row";
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_TRUE(box.calls()[0].prompt.contains("say \"hi\"")) << box.calls()[0].prompt.toStdString();
        clickOn(d.btnCancel);
    });
    EXPECT_EQ(synonyms(), stored);
    EXPECT_TRUE(doc->SSaved);
}

TEST_F(SynonymDialogs, ResizingKeepsTheButtonsAtTheRightEdge)
{
    editSynonyms([&](frmSynonyms &d) {
        d.resize(d.toPixelsX(6000), d.toPixelsY(4500));
        // Read back after the resize, because the expected places are measured from the inner size
        // the dialog really has. All offsets are in the dialog's own units and converted to pixels
        // last.
        const int w = d.ScaleWidth(), h = d.ScaleHeight();
        auto at = [&](int left, int top) { return QPoint(d.toPixelsX(left), d.toPixelsY(top)); };
        EXPECT_EQ(d.lstAss->size(), QSize(d.toPixelsX(w - 1245), d.toPixelsY(h - 375)));
        EXPECT_EQ(d.btnNew->pos(), at(w - 1200, 60));
        EXPECT_EQ(d.SynList->pos(), at(w - 1200, 900));
        // The list starts at 900 and ends at h - 870, which leaves 60 units above the OK button at
        // h - 810.
        EXPECT_EQ(d.SynList->height(), d.toPixelsY(h - 1770));
        EXPECT_EQ(d.btnClose->pos(), at(w - 1200, h - 810));
        EXPECT_EQ(d.btnCancel->pos(), at(w - 1200, h - 435));
        // The two boxes share the width under the list with a gap of 45. For a width of 6000 each
        // is 2355 wide; the second starts at 2400 and ends at 4755, the list's right edge, w -
        // 1245.
        const int box = (w - 1290) / 2;
        EXPECT_EQ(d.txtExt->geometry(), QRect(at(0, h - 330), QSize(d.toPixelsX(box), d.toPixelsY(315))));
        EXPECT_EQ(d.txtTemp->pos(), at(box + 45, h - 330));
        // A tiny size is held at a minimum. Below a width of 1290 the boxes would get a negative
        // width, and below a height of 1770 the word list a negative height.
        d.resize(10, 10);
        EXPECT_GE(d.ScaleWidth(), 1290);
        EXPECT_GE(d.ScaleHeight(), 1770);
        clickOn(d.btnCancel);
    });
}

// The word comes from the caret or the selection in the text, and its synonym from the word chosen
// in the dialog. The set grows across the steps, so each expected list includes the pairs recorded
// before it.
TEST_F(SynonymDialogs, AddSynonymRecordsTheChosenActionWord)
{
    doc->TextArea->setText("say(1) shout");
    // Position 1 lies inside say, and only the letters are taken, not the bracket that follows.
    doc->TextArea->setSelStart(1);
    setSynonyms({});
    // Enter takes the first action word, highlighted on opening.
    qvtest::whileModal<frmSynonymSelect>([&] { EXPECT_TRUE(frame().tools().clickTool("miAddSynonym")); },
                                         [](frmSynonymSelect &d) {
                                             EXPECT_EQ(d.windowTitle(), "Select Synonym");
                                             EXPECT_EQ(d.SynList->count(), 4);
                                             EXPECT_EQ(d.SynList->currentRow(), 0);
                                             qvtest::pressKey(d, Qt::Key_Return);
                                         });
    EXPECT_EQ(synonyms(), (Pairs{{"say", "document"}}));

    // Esc, whatever is highlighted, and the close box record nothing.
    doc->TextArea->setSelStart(9);
    for (bool byCloseBox : {false, true}) {
        qvtest::whileModal<frmSynonymSelect>([&] { EXPECT_TRUE(frame().tools().clickTool("miAddSynonym")); },
                                             [&](frmSynonymSelect &d) {
                                                 // Highlights colours, so a wrongly recorded choice
                                                 // would show up as a pair for shout, the word at
                                                 // position 9.
                                                 d.SynList->setCurrentRow(2);
                                                 if (byCloseBox)
                                                     d.close();
                                                 else
                                                     qvtest::pressKey(d, Qt::Key_Escape);
                                             });
        EXPECT_EQ(synonyms(), (Pairs{{"say", "document"}}));
        // Still false from the pair recorded first, since the set is not prepared again in
        // between.
        EXPECT_FALSE(doc->SSaved);
    }

    // A double click takes that word.
    doc->TextArea->setSelStart(9);
    qvtest::whileModal<frmSynonymSelect>([&] { EXPECT_TRUE(frame().tools().clickTool("miAddSynonym")); },
                                         [](frmSynonymSelect &d) {
                                             // Row 3 is items, the synonym expected for shout
                                             // below.
                                             const QRect r = d.SynList->visualItemRect(d.SynList->item(3));
                                             // A double click starts with a click.
                                             QTest::mouseClick(d.SynList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
                                             QTest::mouseDClick(d.SynList->viewport(), Qt::LeftButton,
                                                                Qt::NoModifier, r.center());
                                         });
    EXPECT_EQ(synonyms(), (Pairs{{"say", "document"}, {"shout", "items"}}));

    // A word the synonym file could not hold is refused with a message naming it.
    doc->TextArea->setText("\"q\" x");
    doc->TextArea->setSelStart(0);
    // The selection covers all three characters, so the quotes are part of the word that is
    // offered.
    doc->TextArea->setSelLength(3);
    ScriptedMsgBox box;
    // Enter accepts the highlighted word as in the first step, so it is the quoted word that
    // causes the refusal, not the choice.
    qvtest::whileModal<frmSynonymSelect>([&] { EXPECT_TRUE(frame().tools().clickTool("miAddSynonym")); },
                                         [](frmSynonymSelect &d) { qvtest::pressKey(d, Qt::Key_Return); });
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_TRUE(box.calls()[0].prompt.contains("\"q\""));
    EXPECT_EQ(synonyms(), (Pairs{{"say", "document"}, {"shout", "items"}}));
}
