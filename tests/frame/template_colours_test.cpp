// The template editor's Colour Words page, driven as a user would: typing into its fields,
// clicking its buttons and list rows, and answering the colour dialog and the message boxes.

#include "template_editor_fixture.h"

#include "platform/form_controls.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/rich_text_box.h"
#include "templates/frm_template_colours.h"
#include "support/test_paths.h"

using namespace qv;
using namespace qvtest;

namespace {

void click(QWidget *w)
{
    // Option buttons and check boxes take a click only on their mark and caption.
    const bool push = qobject_cast<QPushButton *>(w) != nullptr;
    QTest::mouseClick(w, Qt::LeftButton, {}, push ? w->rect().center() : QPoint(8, w->height() / 2));
}

QList<int> wordColours(const frmTemplateColours *p)
{
    QList<int> colours;
    for (const colWord &w : p->colourWords().words())
        colours << w.Colour;
    return colours;
}

QColor shownColour(const frmTemplateColours *p)
{
    return p->ColWordColDisp->palette().color(QPalette::Window);
}

class ColourWordsPage : public TemplateEditor {
protected:
    // A new editor with its Colour Words page shown.
    frmTemplateColours *newPage() { return shown(newEditor()); }
    // An editor opened on `path`, its Colour Words page shown.
    frmTemplateColours *openPage(const QString &path)
    {
        frmTemplate *ed = openEditor(path);
        EXPECT_NE(ed, nullptr);
        return shown(ed);
    }
    frmTemplateColours *shown(frmTemplate *ed)
    {
        m_editor = ed;
        if (!ed)
            return nullptr;
        clickTab(ed, kColourWordsTab);
        EXPECT_EQ(ed->shownPage(), int(kColourWordsTab));
        return dynamic_cast<frmTemplateColours *>(ed->page(kColourWordsTab));
    }
    void addColour(frmTemplateColours *p, const QString &name, const QString &hex)
    {
        retype(p->ColName, name);
        retype(p->ColHex, hex);
        click(p->colAdd);
    }
    // A word on palette colour `colour`, ending at the end of the word.
    void addWord(frmTemplateColours *p, const QString &word, int colour)
    {
        clickRow(p->ColourList, colour);
        retype(p->colWordName, word);
        click(p->AddColWord);
    }
    // Leaves the editor without a prompt when the test ends.
    void TearDown() override
    {
        for (DocumentWindow *w : frame().childWindows())
            if (auto *ed = dynamic_cast<frmTemplate *>(w))
                ed->Saved = true;
        TemplateEditor::TearDown();
    }
    frmTemplate *m_editor = nullptr;
};

} // namespace

TEST_F(ColourWordsPage, RemovingAColourRenumbersTheWords)
{
    startFrame();
    const struct {
        const char *name;
        QStringList palette;
        QList<int> words;
        int removed;
        QList<int> after;
        QStringList left;
    } cases[] = {
        {"a middle colour", {"A", "B", "C", "D", "E"}, {1, 2, 3, 4, 5}, 3, {1, 2, 2, 3, 4}, {"A", "B", "D", "E"}},
        {"the first of two", {"A", "B"}, {1, 2}, 1, {1, 1}, {"B"}},
        {"the only colour", {"A"}, {1, 1}, 1, {1, 1}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmTemplateColours *p = newPage();
        ASSERT_NE(p, nullptr);
        for (const QString &name : c.palette)
            addColour(p, name, QStringLiteral("#000000"));
        for (int i = 0; i < c.words.size(); ++i)
            addWord(p, QStringLiteral("w%1").arg(i + 1), c.words[i]);
        ASSERT_EQ(wordColours(p), c.words);
        m_editor->Saved = true;

        clickRow(p->ColourList, c.removed);
        click(p->colRemove);

        EXPECT_EQ(wordColours(p), c.after);
        EXPECT_EQ(rowsOf(p->ColourList), c.left);
        EXPECT_EQ(p->palette().count(), c.left.size());
        EXPECT_EQ(rowsOf(p->ColWordList).size(), c.words.size());
        EXPECT_FALSE(p->colRemove->isEnabled());   // no row is left selected to remove next
        EXPECT_FALSE(m_editor->isSaved());
        QStringList names;
        for (const PaletteEntry &e : m_editor->definition().Palette)
            names << e.Name;
        EXPECT_EQ(names, c.left);
        closeUnsaved(m_editor);
    }
}

// Change replaces value, name and swatch of one colour where it stands; its words stay on it.
TEST_F(ColourWordsPage, ChangeReplacesAColourInPlace)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    addColour(p, "Red", "#0000FF");
    addColour(p, "Blue", "#FF0000");
    addColour(p, "Black", "#000000");
    addWord(p, "one", 2);
    addWord(p, "two", 3);
    const int imagesBefore = p->images().count();
    const int oldImage = p->palette().image(2);

    clickRow(p->ColourList, 2);
    EXPECT_EQ(p->ColName->Text(), QStringLiteral("Blue"));
    EXPECT_EQ(p->ColHex->Text(), QStringLiteral("#FF0000"));
    retype(p->ColName, "Green");
    retype(p->ColHex, "#00FF00");
    click(p->colChange);

    EXPECT_EQ(rowsOf(p->ColourList), (QStringList{"Red", "Green", "Black"}));
    EXPECT_EQ(p->palette().colour(2), 0x00FF00u);
    EXPECT_EQ(p->palette().name(2), QStringLiteral("Green"));
    EXPECT_EQ(wordColours(p), (QList<int>{2, 3}));
    EXPECT_EQ(rowsOf(p->ColWordList), (QStringList{"one", "two"}));
    // A new swatch; the old one stays in the image list, unused.
    EXPECT_EQ(p->images().count(), imagesBefore + 1);
    EXPECT_NE(p->palette().image(2), oldImage);
    EXPECT_EQ(p->ColourList->rowIcon(2), p->palette().image(2));
    EXPECT_EQ(p->ColWordColName->text(), QStringLiteral("Green"));
    EXPECT_EQ(shownColour(p), QColor(0, 255, 0));

    // The row's icon read back pixel by pixel: the colour inside, the window colour around it.
    const QImage icon = p->ColourList->rowItem(2)->icon(0).pixmap(16, 16).toImage();
    ASSERT_EQ(icon.size(), QSize(16, 16));
    const QColor window = p->ColourList->palette().color(QPalette::Base);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x <= 12 && y >= 2 && y <= 12;
            ASSERT_EQ(QColor(icon.pixel(x, y)), inside ? QColor(0, 255, 0) : window) << x << "," << y;
        }
}

// The colour field's text as Add takes it, and as Browse writes it back when cancelled.
TEST_F(ColourWordsPage, ColourTextsAndBrowse)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    const struct {
        QString text;
        quint32 value;
        QString normal;
    } cases[] = {
        {"#00FF00", 0x00FF00, "#00FF00"},   // pure green, a positive value
        {"#0000FF", 0x0000FF, "#0000FF"},   // red is the low byte
        {"#ff", 0x0000FF, "#0000FF"},
        {"#zz", 0, "#000000"},
        {"ff", 0, "#000000"},               // no "#"
        {"#1234567", 0, "#000000"},         // seven digits
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        addColour(p, c.text, c.text);
        EXPECT_EQ(p->palette().colour(p->palette().count()), c.value);
        EXPECT_EQ(p->palette().name(p->palette().count()), c.text);
        m_editor->Saved = true;

        retype(p->ColHex, c.text);
        ScriptedDialogs dialogs;
        dialogs.queueCancel();
        click(p->ColBrowse);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::Colour);
        EXPECT_EQ(dialogs.calls()[0].colour, c.value);
        EXPECT_EQ(p->ColHex->Text(), c.normal);
        EXPECT_TRUE(m_editor->isSaved());   // browsing changes no palette entry
    }
    ScriptedDialogs dialogs;
    dialogs.queue(DialogAnswer::pickColour(0x123456));
    click(p->ColBrowse);
    EXPECT_EQ(p->ColHex->Text(), QStringLiteral("#123456"));
}

// Which buttons work follows the two selections; a word shows its colour, or "[none]".
TEST_F(ColourWordsPage, SelectionsDriveTheFieldsAndButtons)
{
    startFrame();
    {
        frmTemplateColours *p = newPage();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ColWordColName->text(), QStringLiteral("[none]"));
        EXPECT_EQ(shownColour(p), p->ColWordColDisp->palette().color(QPalette::Button));
        EXPECT_EQ(p->ColHex->Text(), QStringLiteral("#000000"));
        EXPECT_TRUE(p->colAdd->isEnabled());
        for (QWidget *b : {(QWidget *)p->colChange, (QWidget *)p->colRemove, (QWidget *)p->AddColWord,
                           (QWidget *)p->ChangeColWord, (QWidget *)p->RemoveColWord})
            EXPECT_FALSE(b->isEnabled());
        addColour(p, "Red", "#0000FF");
        EXPECT_TRUE(p->AddColWord->isEnabled());
        EXPECT_FALSE(p->ChangeColWord->isEnabled());   // no colour word yet
        EXPECT_TRUE(m_editor->isSaved() == false);
    }

    const QString path = QDir(homePath()).filePath("sel.def");
    ASSERT_TRUE(writeFile(path, "N: Sel\r\nX: sl\r\n"
                                "C: #0000FF\r\n;Red\r\nC: #00FF00\r\n;Green\r\n\r\n"
                                "L: rem 1  2 True\r\nL: /* 2 */ 1 False\r\nL: lost 0  9 False\r\n"));
    frmTemplateColours *p = openPage(path);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rowsOf(p->ColourList), (QStringList{"Red", "Green"}));
    EXPECT_EQ(rowsOf(p->ColWordList), (QStringList{"rem", "/*", "lost"}));
    // Rows but no selection after opening: nothing to add a word to.
    EXPECT_EQ(p->ColWordColName->text(), QStringLiteral("[none]"));
    EXPECT_FALSE(p->AddColWord->isEnabled());
    EXPECT_FALSE(p->ChangeColWord->isEnabled());
    EXPECT_FALSE(p->colChange->isEnabled());

    clickRow(p->ColWordList, 1);
    EXPECT_TRUE(p->ColourList->isRowSelected(2));
    EXPECT_EQ(p->ColName->Text(), QStringLiteral("Green"));
    EXPECT_EQ(p->ColHex->Text(), QStringLiteral("#00FF00"));
    EXPECT_EQ(p->ColWordColName->text(), QStringLiteral("Green"));
    EXPECT_EQ(shownColour(p), QColor(0, 255, 0));
    EXPECT_EQ(p->colWordName->Text(), QStringLiteral("rem"));
    EXPECT_TRUE(p->oEndOfLine->Value());
    EXPECT_EQ(p->ColWordInclude->checkState(), Qt::Checked);
    EXPECT_EQ(p->colEndWord->Text(), QString());
    for (QWidget *b : {(QWidget *)p->AddColWord, (QWidget *)p->ChangeColWord, (QWidget *)p->RemoveColWord,
                       (QWidget *)p->colChange, (QWidget *)p->colRemove})
        EXPECT_TRUE(b->isEnabled());

    // The end word chooses "until" while it is set, and the word's own end option wins.
    QTest::keyClick(p->ColWordList, Qt::Key_Down);
    EXPECT_TRUE(p->ColourList->isRowSelected(1));
    EXPECT_EQ(p->colWordName->Text(), QStringLiteral("/*"));
    EXPECT_EQ(p->colEndWord->Text(), QStringLiteral("*/"));
    EXPECT_TRUE(p->oUntilWord->Value());
    EXPECT_EQ(p->ColWordInclude->checkState(), Qt::Unchecked);

    // A word on a colour the palette does not have.
    clickRow(p->ColWordList, 3);
    EXPECT_EQ(p->ColWordColName->text(), QStringLiteral("[none]"));
    EXPECT_FALSE(p->ColourList->isRowSelected(1));
    EXPECT_FALSE(p->ColourList->isRowSelected(2));
    EXPECT_FALSE(p->AddColWord->isEnabled());
    EXPECT_FALSE(p->ChangeColWord->isEnabled());
    EXPECT_TRUE(p->RemoveColWord->isEnabled());
    EXPECT_TRUE(p->oEndOfWord->Value());
    EXPECT_TRUE(m_editor->isSaved());   // selecting rows changes nothing
}

// The record a word button builds from the fields, whatever else they hold.
TEST_F(ColourWordsPage, WordRecordsBuiltFromTheFields)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    addColour(p, "Red", "#0000FF");
    addColour(p, "Green", "#00FF00");
    struct Case {
        const char *name;
        std::function<void()> fields;   // after the word "w" was typed and colour 2 selected
        int endPoint;
        QString endWord;
        bool include;
    };
    const std::vector<Case> cases = {
        {"end of word", [] {}, 0, "", false},
        {"end of word keeps a typed end word",
         [p] {
             retype(p->colEndWord, "x");
             click(p->oEndOfWord);
         },
         0, "x", false},
        {"end of line, included",
         [p] {
             click(p->oEndOfLine);
             click(p->ColWordInclude);
         },
         1, "", true},
        {"typing an end word chooses until", [p] { retype(p->colEndWord, "*/"); }, 2, "*/", false},
        {"a greyed check box counts as included",
         [p] { p->ColWordInclude->setCheckState(Qt::PartiallyChecked); }, 0, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickRow(p->ColourList, 2);
        retype(p->colWordName, "w");
        retype(p->colEndWord, "");
        click(p->oEndOfWord);
        p->ColWordInclude->setCheckState(Qt::Unchecked);
        c.fields();
        click(p->AddColWord);
        const int n = p->colourWords().count();
        ASSERT_GE(n, 1);
        const colWord &w = p->colourWords().at(n);
        EXPECT_EQ(w.StartWord, QStringLiteral("w"));
        EXPECT_EQ(w.Colour, 2);
        EXPECT_EQ(w.EndPoint, c.endPoint);
        EXPECT_EQ(w.EndWord, c.endWord);
        EXPECT_EQ(w.IncludeWord, c.include);
        // The new row is selected, the word box ready for the next word.
        EXPECT_TRUE(p->ColWordList->isRowSelected(n));
        EXPECT_TRUE(p->colWordName->hasFocus());
        EXPECT_EQ(p->colWordName->selectedText(), QStringLiteral("w"));
    }
    // The same start word every time: a row and a record each.
    EXPECT_EQ(rowsOf(p->ColWordList), QStringList(int(cases.size()), QStringLiteral("w")));

    // Change rewrites the selected word from the fields, in place.
    clickRow(p->ColWordList, 2);
    clickRow(p->ColourList, 1);
    retype(p->colWordName, "If");
    click(p->oEndOfLine);
    click(p->ChangeColWord);
    EXPECT_EQ(p->ColWordList->rowText(2), QStringLiteral("If"));
    EXPECT_EQ(p->colourWords().at(2).Colour, 1);
    EXPECT_EQ(p->colourWords().at(2).EndPoint, 1);
    EXPECT_EQ(p->colourWords().count(), int(cases.size()));

    clickRow(p->ColWordList, 1);
    click(p->RemoveColWord);
    EXPECT_EQ(p->colourWords().count(), int(cases.size()) - 1);
    EXPECT_EQ(p->ColWordList->rowText(1), QStringLiteral("If"));
    EXPECT_FALSE(p->RemoveColWord->isEnabled());
}

// A word an L: line cannot carry is refused with a message; the fields keep what was typed.
TEST_F(ColourWordsPage, WordsTheFileCannotCarryAreRefused)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    addColour(p, "Red", "#0000FF");
    addWord(p, "good", 1);
    const struct {
        QString start;
        QString end;
        QString says;
    } cases[] = {
        {"", "", "its start word is empty"},
        {"two words", "", "[two words]"},
        {"rem", "end here", "[end here]"},
    };
    for (QWidget *button : {(QWidget *)p->AddColWord, (QWidget *)p->ChangeColWord}) {
        for (const auto &c : cases) {
            SCOPED_TRACE((button == p->AddColWord ? "Add " : "Change ") + c.start.toStdString());
            clickRow(p->ColWordList, 1);
            m_editor->Saved = true;
            retype(p->colWordName, c.start);
            retype(p->colEndWord, c.end);
            ScriptedMsgBox box;
            click(button);
            ASSERT_EQ(box.calls().size(), 1u);
            EXPECT_TRUE(box.calls()[0].prompt.contains(c.says)) << box.calls()[0].prompt.toStdString();
            EXPECT_EQ(rowsOf(p->ColWordList), QStringList{"good"});
            EXPECT_EQ(p->colourWords().at(1).StartWord, QStringLiteral("good"));
            EXPECT_EQ(p->colourWords().at(1).EndWord, QString());
            EXPECT_EQ(p->colWordName->Text(), c.start);
            EXPECT_EQ(p->colEndWord->Text(), c.end);
            EXPECT_TRUE(m_editor->isSaved());
        }
    }
}

// The page saved as C: and L: lines, opened again, and used by a document through the catalogue.
TEST_F(ColourWordsPage, SavedColoursOpenAgainAndColourADocument)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    retype(m_editor->TemplateName, "Painted");
    retype(m_editor->DefaultExt, "pnt");
    addColour(p, "Red", "#0000FF");
    addColour(p, "Green", "#00FF00");
    addColour(p, "Blue", "#FF0000");
    clickRow(p->ColourList, 1);
    retype(p->colWordName, "key");
    click(p->ColWordInclude);
    click(p->AddColWord);
    clickRow(p->ColourList, 2);
    retype(p->colWordName, "rem");
    click(p->oEndOfLine);
    click(p->ColWordInclude);   // "key" left it checked
    click(p->AddColWord);
    const QString path = QDir(homePath()).filePath("painted.def");
    {
        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("saveas"));
    }
    ASSERT_TRUE(m_editor->isSaved());
    const QString written = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(written.contains(QStringLiteral("C: #0000FF\r\n;Red\r\nC: #00FF00\r\n;Green\r\n"
                                                "C: #FF0000\r\n;Blue\r\n\r\n"
                                                "L: key 0  1 True\r\nL: rem 1  2 False\r\n")))
        << written.toStdString();

    frmTemplate *first = m_editor;
    frmTemplateColours *again = openPage(path);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(m_editor, first);
    EXPECT_EQ(rowsOf(again->ColourList), (QStringList{"Red", "Green", "Blue"}));
    EXPECT_EQ(again->palette().colour(1), 0x0000FFu);
    EXPECT_EQ(again->palette().colour(2), 0x00FF00u);
    EXPECT_EQ(again->palette().colour(3), 0xFF0000u);
    EXPECT_EQ(rowsOf(again->ColWordList), (QStringList{"key", "rem"}));
    const TemplateDefinition saved = first->definition(), opened = m_editor->definition();
    ASSERT_EQ(opened.ColWords.size(), saved.ColWords.size());
    for (int i = 0; i < saved.ColWords.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened.ColWords[i].StartWord, saved.ColWords[i].StartWord);
        EXPECT_EQ(opened.ColWords[i].EndPoint, saved.ColWords[i].EndPoint);
        EXPECT_EQ(opened.ColWords[i].EndWord, saved.ColWords[i].EndWord);
        EXPECT_EQ(opened.ColWords[i].Colour, saved.ColWords[i].Colour);
        EXPECT_EQ(opened.ColWords[i].IncludeWord, saved.ColWords[i].IncludeWord);
    }

    settings().UseColours = true;
    const QString script = addScript("doc.pnt", "key x\nrem the rest\n");
    frame().OpenFile(script);
    ASSERT_EQ(windowsOf(script).size(), 1);
    RichTextBox *text = windowsOf(script).first()->TextArea;
    auto colourAt = [text](int pos) { return text->colourTable().value(text->colourIndexAt(pos)); };
    EXPECT_EQ(colourAt(0), 0x0000FFu);    // "key" includes itself: red
    EXPECT_EQ(colourAt(2), 0x0000FFu);
    EXPECT_EQ(colourAt(4), text->defaultColour());
    EXPECT_EQ(colourAt(11), 0x00FF00u);   // after "rem" to the end of its line: green
    EXPECT_EQ(colourAt(18), 0x00FF00u);

    // A new document from the template's entry in the New menu colours what is typed.
    int entry = 0;
    for (int n = 1; n <= frame().Templates.count(); ++n)
        if (frame().Templates.item(n).Name == QLatin1String("Painted"))
            entry = n;
    ASSERT_GT(entry, 0);
    frame().ActiveBar_ToolClick(QStringLiteral("Template%1").arg(entry));
    auto *doc = dynamic_cast<Mainwin *>(frame().activeChild());
    ASSERT_NE(doc, nullptr);
    doc->TextArea->widget()->setFocus();
    QTest::keyClicks(doc->TextArea->widget(), "x key y");
    QTest::keyClick(doc->TextArea->widget(), Qt::Key_Return);
    RichTextBox *typed = doc->TextArea;
    const qsizetype at = typed->Text().indexOf(QStringLiteral("x key y"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(typed->colourTable().value(typed->colourIndexAt(at + 2)), 0x0000FFu);
    EXPECT_EQ(typed->colourTable().value(typed->colourIndexAt(at + 4)), 0x0000FFu);
    EXPECT_EQ(typed->colourTable().value(typed->colourIndexAt(at + 6)), typed->defaultColour());
}

// Enter presses the button the last typing chose, and only while the page is shown.
TEST_F(ColourWordsPage, EnterAddsOnlyWhileThePageIsShown)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    retype(p->ColName, "Red");
    retype(p->ColHex, "#0000FF");
    QTest::keyClick(p->ColHex, Qt::Key_Return);
    EXPECT_EQ(rowsOf(p->ColourList), QStringList{"Red"});
    retype(p->colWordName, "key");
    EXPECT_TRUE(p->AddColWord->isDefault());
    EXPECT_FALSE(p->colAdd->isDefault());   // only one button looks like the default
    QTest::keyClick(p->colWordName, Qt::Key_Return);
    EXPECT_EQ(rowsOf(p->ColWordList), QStringList{"key"});

    retype(p->ColName, "Green");
    clickTab(m_editor, kGeneralTab);
    QTest::keyClick(m_editor->TemplateName, Qt::Key_Return);
    m_editor->DelimetersBox->setFocus();
    QTest::keyClick(m_editor->DelimetersBox, Qt::Key_Return);
    EXPECT_EQ(rowsOf(p->ColourList), QStringList{"Red"});
    EXPECT_EQ(rowsOf(p->ColWordList), QStringList{"key"});

    clickTab(m_editor, kColourWordsTab);
    p->ColName->setFocus();
    QTest::keyClick(p->ColName, Qt::Key_Return);
    EXPECT_EQ(rowsOf(p->ColourList), (QStringList{"Red", "Green"}));
}

// The reader already refuses an L: line without a start word; a definition shown from elsewhere
// with such a word still cannot be saved, and nothing is written.
TEST_F(ColourWordsPage, SaveRefusesAWordTheFileCannotCarry)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    const QString path = QDir(homePath()).filePath("empty.def");
    ASSERT_TRUE(m_editor->SaveFile(path));
    const QByteArray before = readFile(path);
    TemplateDefinition d = m_editor->definition();
    d.Palette = {{0x0000FF, QStringLiteral("Red")}};
    colWord empty;
    empty.Colour = 1;
    d.ColWords = {empty};
    m_editor->showDefinition(d);
    retype(m_editor->TemplateName, "Changed");
    ScriptedMsgBox box;
    EXPECT_FALSE(m_editor->SaveFile(path));
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_TRUE(box.calls()[0].prompt.contains("its start word is empty")) << box.calls()[0].prompt.toStdString();
    EXPECT_EQ(readFile(path), before);
    EXPECT_FALSE(m_editor->isSaved());

    // Removing the word lets the save go on.
    clickRow(p->ColWordList, 1);
    click(p->RemoveColWord);
    EXPECT_TRUE(m_editor->SaveFile(path));
    EXPECT_TRUE(readFile(path).contains("N: Changed\r\n"));
    EXPECT_TRUE(readFile(path).contains("C: #0000FF\r\n;Red\r\n"));
    EXPECT_FALSE(readFile(path).contains("L: "));
}

// A click below the rows leaves no row selected; the buttons that need one follow, so no word is
// added on a colour nobody chose.
TEST_F(ColourWordsPage, ClickBelowTheRowsLeavesNothingSelected)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    addColour(p, "Red", "#0000FF");
    addColour(p, "Green", "#00FF00");
    addWord(p, "one", 2);
    auto clickBelow = [](ListView *list) {
        const QRect last = list->visualItemRect(list->rowItem(list->count()));
        ASSERT_LT(last.bottom() + 10, list->viewport()->height());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 10));
    };

    clickRow(p->ColWordList, 1);
    ASSERT_TRUE(p->RemoveColWord->isEnabled());
    clickBelow(p->ColWordList);
    EXPECT_FALSE(p->ColWordList->isRowSelected(1));
    EXPECT_FALSE(p->ChangeColWord->isEnabled());
    EXPECT_FALSE(p->RemoveColWord->isEnabled());

    clickRow(p->ColourList, 2);
    ASSERT_TRUE(p->AddColWord->isEnabled());
    clickBelow(p->ColourList);
    EXPECT_FALSE(p->ColourList->isRowSelected(2));
    EXPECT_EQ(p->ColWordColName->text(), QStringLiteral("[none]"));
    for (QWidget *b : {(QWidget *)p->AddColWord, (QWidget *)p->colChange, (QWidget *)p->colRemove})
        EXPECT_FALSE(b->isEnabled());
    retype(p->colWordName, "two");
    click(p->AddColWord);
    EXPECT_EQ(rowsOf(p->ColWordList), QStringList{"one"});
    EXPECT_EQ(wordColours(p), QList<int>{2});
}

// The shipped templates opened in the editor and saved unchanged keep their palette and colour
// words line for line.
TEST_F(ColourWordsPage, ShippedTemplatesKeepTheirColoursWhenSavedUnchanged)
{
    startFrame();
    const QDir dir(shippedTemplates());
    const QStringList defs = dir.entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(defs.isEmpty());
    // The palette's C: and name lines and the L: lines, which the writer puts together.
    auto colourLines = [](const QByteArray &file) {
        const qsizetype from = file.indexOf("\r\nC: "), to = file.indexOf("\r\nW: ");
        return from < 0 || to < from ? QByteArray() : file.mid(from, to - from);
    };
    for (const QString &name : defs) {
        SCOPED_TRACE(name.toStdString());
        // Opened from a copy, so the editor is bound to the same path it was given.
        const QString path = QDir(homePath()).filePath(name);
        const QByteArray original = readFile(dir.filePath(name));
        ASSERT_TRUE(writeFile(path, original));
        frmTemplate *ed = openEditor(path);
        ASSERT_NE(ed, nullptr);
        shown(ed);
        ASSERT_TRUE(ed->SaveFile(ed->curFileName()));
        const QByteArray saved = readFile(path);
        ASSERT_TRUE(colourLines(original).contains("\r\nL: "));
        EXPECT_EQ(colourLines(saved), colourLines(original));
        ed->parentWidget()->close();
    }
}

// Choosing the until-word end, by its option or by a word that ends at an end word, puts the
// caret in the end word's box.
TEST_F(ColourWordsPage, UntilWordTakesTheCaretToTheEndWord)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    addColour(p, "Red", "#0000FF");
    retype(p->colWordName, "/*");
    click(p->oUntilWord);
    EXPECT_TRUE(p->oUntilWord->Value());
    EXPECT_TRUE(p->colEndWord->hasFocus());
    QTest::keyClicks(p->colEndWord, "*/");
    click(p->AddColWord);
    retype(p->colEndWord, "");
    click(p->oEndOfLine);
    addWord(p, "rem", 1);
    ASSERT_EQ(p->colourWords().at(1).EndWord, QStringLiteral("*/"));
    ASSERT_EQ(p->colourWords().at(2).EndWord, QString());

    clickRow(p->ColWordList, 1);
    EXPECT_TRUE(p->oUntilWord->Value());
    EXPECT_TRUE(p->colEndWord->hasFocus());
    EXPECT_EQ(p->colEndWord->Text(), QStringLiteral("*/"));
}

// Every caption of the page fits its place and every control lies inside its frame, so none is
// cut or hidden behind another.
TEST_F(ColourWordsPage, EveryControlFitsItsPlace)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    QWidget *page = m_editor->ColourWordsPage;
    for (Label *l : page->findChildren<Label *>()) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_LE(l->sizeHint().width(), l->width());
    }
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
        SCOPED_TRACE(b->text().toStdString());
        // A push button asks for a least width of its own; what must fit is its caption.
        const int needed = qobject_cast<QPushButton *>(b)
            ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')))
                  + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
            : b->sizeHint().width();
        EXPECT_LE(needed, b->width());
        EXPECT_LE(b->sizeHint().height(), b->height());
    }
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (w->parentWidget() != page && !qobject_cast<Frame *>(w->parentWidget()))
            continue;   // the parts of a control
        SCOPED_TRACE(w->metaObject()->className() + (" " + w->objectName()).toStdString());
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height();
    }
}

// The access keys of the labels and buttons reach the control they name.
TEST_F(ColourWordsPage, AccessKeysReachTheirControls)
{
    startFrame();
    frmTemplateColours *p = newPage();
    ASSERT_NE(p, nullptr);
    const struct {
        Qt::Key key;
        QWidget *control;
    } keys[] = {
        {Qt::Key_N, p->ColName},     {Qt::Key_C, p->ColourList},     {Qt::Key_W, p->colWordName},
        {Qt::Key_O, p->ColWordList}, {Qt::Key_I, p->ColWordInclude}, {Qt::Key_L, p->oEndOfLine},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        p->colEndWord->setFocus();
        QTest::keyClick(p->colEndWord, k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), k.control);
    }
}
