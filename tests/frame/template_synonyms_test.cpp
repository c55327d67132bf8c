// The template editor's Synonyms page, driven as a user would: the tab, the row list, the two
// boxes, New and Delete, the action words' names to pick from; its rows saved and reopened.

#include "template_editor_fixture.h"

#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/msg_box.h"
#include "platform/row_editor.h"
#include "templates/frm_template_actions.h"
#include "templates/frm_template_synonyms.h"

#include <QListWidget>

using namespace qv;
using namespace qvtest;

namespace {

TemplateSynonymsPage *synonymsOf(frmTemplate *ed)
{
    return dynamic_cast<TemplateSynonymsPage *>(ed->page(kSynonymsTab));
}

void doubleClickName(QListWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    // A double click starts with a click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A template with two action words and the given Y: lines.
QByteArray templateText(const QString &synonymLines)
{
    return ("T: 0\r\n\r\n\r\nH: s.hdf\r\nR: %s\r\nN: Syn\r\nX: sy\r\nD: ;.\r\nS: False\r\nV: \r\nA: \r\n"
            "E: \r\nM: \r\nF: 1\r\n\r\n"
            "W: \"alpha\" 1\r\n1 \".\" 0\r\n\"tip a\"\r\n"
            "W: \"beta gamma\" 1\r\n1 \".\" 0\r\n\"tip b\"\r\n"
            + synonymLines)
        .toUtf8();
}

class TemplateSynonyms : public TemplateEditor {
protected:
    frmTemplate *openWith(const QString &synonymLines)
    {
        const QString path = QDir(homePath()).filePath("syn.def");
        EXPECT_TRUE(writeFile(path, templateText(synonymLines)));
        return openEditor(path);
    }
};

} // namespace

// The tab chooses the editing state and fits the columns; an empty list is left as it was.
TEST_F(TemplateSynonyms, TabClickSetsEditingStateAndColumns)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    TemplateSynonymsPage *page = synonymsOf(ed);
    ASSERT_NE(page, nullptr);
    const int firstBefore = page->lstAss->columnWidthPx(1);
    clickTab(ed, kSynonymsTab);
    EXPECT_EQ(page->lstAss->columnWidthPx(1), firstBefore);
    EXPECT_FALSE(page->txtWord->isEnabled());
    EXPECT_FALSE(page->txtSynonym->isEnabled());
    EXPECT_FALSE(page->btnDelete->isEnabled());
    EXPECT_EQ(page->SynList->count(), 0);

    frmTemplate *opened = openWith("Y: \"a\" \"b\"\r\nY: \"c\" \"d\"\r\n");
    ASSERT_NE(opened, nullptr);
    page = synonymsOf(opened);
    clickTab(opened, kSynonymsTab);
    // Narrow texts: each column is half the list (3435 - 80) / 2 - 180, rounded, + 180.
    EXPECT_EQ(page->rows->columnWidthTwips(1), 1678);
    EXPECT_EQ(page->rows->columnWidthTwips(2), 1678);
    EXPECT_FALSE(page->txtWord->isEnabled()) << "no row is selected yet";
    EXPECT_EQ(page->SynList->count(), 2);
    EXPECT_EQ(page->SynList->item(0)->text(), QStringLiteral("alpha"));
    EXPECT_EQ(page->SynList->item(1)->text(), QStringLiteral("beta gamma"));
    EXPECT_TRUE(page->SynList->item(0)->isSelected());

    clickRow(page->lstAss, 2);
    EXPECT_TRUE(page->txtWord->isEnabled());
    EXPECT_EQ(page->txtWord->Text(), QStringLiteral("c"));
    EXPECT_EQ(page->txtSynonym->Text(), QStringLiteral("d"));
    EXPECT_TRUE(opened->isSaved()) << "selecting a row changes nothing";
}

// The boxes write into the selected row on every keystroke; the edits, New rows and a
// deletion are saved in list order and come back in a new editor.
TEST_F(TemplateSynonyms, EditsNewAndDeleteAreSavedAndReopened)
{
    startFrame();
    frmTemplate *ed = openWith("Y: \"one\" \"alpha\"\r\nY: \"two\" \"alpha\"\r\n");
    ASSERT_NE(ed, nullptr);
    TemplateSynonymsPage *page = synonymsOf(ed);
    clickTab(ed, kSynonymsTab);
    clickRow(page->lstAss, 1);
    QTest::keyClick(page->txtWord, Qt::Key_End);
    QTest::keyClicks(page->txtWord, " more");
    EXPECT_EQ(page->lstAss->rowText(1), QStringLiteral("one more"));
    EXPECT_FALSE(ed->isSaved());
    EXPECT_TRUE(tabCaptions(frame()).contains(QStringLiteral("syn.def (Template) *")));

    clickRow(page->lstAss, 2);
    QTest::mouseClick(page->btnDelete, Qt::LeftButton);
    EXPECT_EQ(page->lstAss->count(), 1);
    EXPECT_EQ(page->lstAss->rowText(1), QStringLiteral("one more"));

    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    ASSERT_EQ(page->lstAss->count(), 3);
    EXPECT_EQ(page->rows->CurrentItem(), page->lstAss->rowItem(3)) << "the second new row is loaded";
    EXPECT_EQ(page->txtWord->Text(), QStringLiteral("new"));
    EXPECT_EQ(page->txtWord->selectedText(), QStringLiteral("new"));
    EXPECT_TRUE(page->txtWord->hasFocus());
    QTest::keyClicks(page->txtWord, "with blank");
    QTest::keyClick(page->txtSynonym, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page->txtSynonym, "beta gamma");

    ASSERT_TRUE(ed->SaveFile(ed->curFileName()));
    const QString written = QString::fromUtf8(readFile(ed->curFileName()));
    EXPECT_TRUE(written.endsWith(QStringLiteral("Y: \"one more\" \"alpha\"\r\n"
                                                "Y: \"new\" \"(click to select, then edit below)\"\r\n"
                                                "Y: \"with blank\" \"beta gamma\"\r\n")))
        << written.toStdString();

    frmTemplate *again = openEditor(ed->curFileName());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, ed);
    const TemplateDefinition d = again->definition();
    ASSERT_EQ(d.Synonyms.size(), 3);
    EXPECT_EQ(d.Synonyms[2].Word, QStringLiteral("with blank"));
    EXPECT_EQ(d.Synonyms[2].Synonym, QStringLiteral("beta gamma"));
    EXPECT_EQ(synonymsOf(again)->lstAss->count(), 3);
}

// A double click or Enter on an action word's name puts it into the synonym box, and so into
// the loaded row; with no row loaded only the disabled box is filled.
TEST_F(TemplateSynonyms, PickFromTheActionWords)
{
    startFrame();
    frmTemplate *ed = openWith("Y: \"w\" \"x\"\r\n");
    ASSERT_NE(ed, nullptr);
    TemplateSynonymsPage *page = synonymsOf(ed);
    clickTab(ed, kSynonymsTab);
    QListWidget *names = page->SynList;

    doubleClickName(names, 0);
    EXPECT_EQ(page->txtSynonym->Text(), QStringLiteral("alpha"));
    EXPECT_FALSE(page->txtSynonym->isEnabled());
    EXPECT_EQ(page->lstAss->subItem(1), QStringLiteral("x"));
    EXPECT_TRUE(ed->isSaved());

    clickRow(page->lstAss, 1);
    doubleClickName(names, 1);
    EXPECT_EQ(page->lstAss->subItem(1), QStringLiteral("beta gamma"));
    EXPECT_FALSE(ed->isSaved());

    names->setFocus();
    QTest::keyClick(names, Qt::Key_Up);
    QTest::keyClick(names, Qt::Key_Return);
    EXPECT_EQ(page->lstAss->subItem(1), QStringLiteral("alpha"));
    QTest::keyClick(names, Qt::Key_A);
    EXPECT_EQ(page->lstAss->subItem(1), QStringLiteral("alpha")) << "other keys pick nothing";
    ed->Saved = true;
}

// A word or synonym with a double quote cannot be written: the save is refused naming it and
// the file on disk stays as it was.
TEST_F(TemplateSynonyms, QuoteInARowRefusesTheSave)
{
    startFrame();
    frmTemplate *ed = openWith("Y: \"w\" \"x\"\r\n");
    ASSERT_NE(ed, nullptr);
    const QByteArray before = readFile(ed->curFileName());
    TemplateSynonymsPage *page = synonymsOf(ed);
    clickTab(ed, kSynonymsTab);
    clickRow(page->lstAss, 1);
    QTest::keyClicks(page->txtSynonym, "\"y");
    {
        ScriptedMsgBox box;
        frame().ActiveBar_ToolClick(QStringLiteral("save"));
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_TRUE(box.calls()[0].prompt.contains(QStringLiteral("x\"y")));
        EXPECT_TRUE(box.calls()[0].prompt.contains(QStringLiteral("double quote")));
    }
    EXPECT_EQ(readFile(ed->curFileName()), before);
    EXPECT_FALSE(ed->isSaved());
    QTest::keyClick(page->txtSynonym, Qt::Key_Backspace);
    QTest::keyClick(page->txtSynonym, Qt::Key_Backspace);
    frame().ActiveBar_ToolClick(QStringLiteral("save"));
    EXPECT_TRUE(ed->isSaved());
}

// An action word added on the Action Words page is offered only once the Synonyms tab is
// clicked again.
TEST_F(TemplateSynonyms, NewActionWordIsOfferedAtTheNextTabClick)
{
    startFrame();
    frmTemplate *ed = openWith("");
    ASSERT_NE(ed, nullptr);
    TemplateSynonymsPage *page = synonymsOf(ed);
    clickTab(ed, kSynonymsTab);
    ASSERT_EQ(page->SynList->count(), 2);

    auto *actions = dynamic_cast<TemplateActionsPage *>(ed->page(kActionWordsTab));
    ASSERT_NE(actions, nullptr);
    clickTab(ed, kActionWordsTab);
    actions->ActWordName->setFocus();
    QTest::keyClicks(actions->ActWordName, "delta");
    QTest::mouseClick(actions->ActAdd, Qt::LeftButton);
    EXPECT_EQ(page->SynList->count(), 2) << "not before the tab is clicked";
    clickTab(ed, kSynonymsTab);
    ASSERT_EQ(page->SynList->count(), 3);
    EXPECT_EQ(page->SynList->item(2)->text(), QStringLiteral("delta"));
    ed->Saved = true;
}
