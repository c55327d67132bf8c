// How the editor meets a page built in its own file: its part of the saved and opened
// template, its refresh on a tab click, its default button, its refusal of a save.

#include "template_editor_fixture.h"

#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"

#include <QPlainTextEdit>

using namespace qv;
using namespace qvtest;

namespace {

// A page that writes the template's comments and counts what the editor asks of it.
class ProbePage : public TemplatePage {
public:
    void fillDefinition(TemplateDefinition &def) const override { def.TComments = comments; }
    void showDefinition(const TemplateDefinition &def) override { comments = def.TComments; }
    void refresh() override { ++refreshes; }
    bool offerPendingEdits() override
    {
        ++offers;
        if (onOffer)
            onOffer();
        return true;
    }
    QString saveRefusal(const TemplateDefinition &def) const override
    {
        return def.TComments.contains(QLatin1Char('!')) ? QStringLiteral("No \"!\" here.") : QString();
    }

    QString comments;
    int refreshes = 0;
    int offers = 0;
    std::function<void()> onOffer;
};

ProbePage *addProbe(frmTemplate *ed, int tab)
{
    auto page = std::make_unique<ProbePage>();
    ProbePage *probe = page.get();
    ed->addPage(tab, std::move(page));
    return probe;
}

} // namespace

// The page's part is what is written, and an opened file shows it on the page.
TEST_F(TemplateEditor, PageFillsAndShowsItsPart)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    ProbePage *probe = addProbe(ed, kActionWordsTab);
    probe->comments = QStringLiteral("from the page");
    retype(ed->Comments, "from the box");   // the page wins: it owns this part now
    const QString path = QDir(homePath()).filePath("probe.def");
    ASSERT_TRUE(ed->SaveFile(path));
    EXPECT_TRUE(readFile(path).contains("M: from the page\r\n"));

    frmTemplate *fresh = newEditor();
    ASSERT_NE(fresh, nullptr);
    ProbePage *other = addProbe(fresh, kActionWordsTab);
    ASSERT_TRUE(fresh->OpenFile(path));
    EXPECT_EQ(other->comments, QStringLiteral("from the page"));
    EXPECT_EQ(other->offers, 0);
}

// Only a click on the page's own tab refreshes it, before it is shown; no data changes.
TEST_F(TemplateEditor, PageRefreshesWhenItsTabIsClicked)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    ProbePage *probe = addProbe(ed, kSynonymsTab);
    clickTab(ed, kAboutTab);
    clickTab(ed, kGeneralTab);
    EXPECT_EQ(probe->refreshes, 0);
    clickTab(ed, kSynonymsTab);
    EXPECT_EQ(probe->refreshes, 1);
    clickTab(ed, kGeneralTab);
    clickTab(ed, kSynonymsTab);
    EXPECT_EQ(probe->refreshes, 2);
    EXPECT_EQ(ed->shownPage(), int(kSynonymsTab));
    EXPECT_TRUE(ed->isSaved());
}

// Enter presses a page's default button only while that page is shown, and never from a
// multi-line box.
TEST_F(TemplateEditor, DefaultButtonActsOnlyOnItsPage)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    auto *name = new TextBox(ed->ActionWordsPage);
    auto *add = new CommandButton(QStringLiteral("&Add"), ed->ActionWordsPage);
    auto *other = new CommandButton(QStringLiteral("&Other"), ed->ActionWordsPage);
    name->move(0, 0);
    add->move(0, 40);
    other->move(0, 80);
    int adds = 0, others = 0;
    QObject::connect(add, &CommandButton::Click, [&] { ++adds; });
    QObject::connect(other, &CommandButton::Click, [&] { ++others; });
    ed->setPageDefaultButton(kActionWordsTab, add);
    EXPECT_FALSE(add->isDefault()) << "its page is not shown";

    struct Case {
        const char *name;
        int tab;
        std::function<QWidget *()> focus;
        int adds, others;
    };
    const std::vector<Case> cases = {
        {"General page shown, Enter in a box", kGeneralTab, [&] { return ed->TemplateName; }, 0, 0},
        {"delimiter box", kGeneralTab, [&] { return ed->DelimetersBox; }, 0, 0},
        {"its page, Enter in a box", kActionWordsTab, [&] { return name; }, 1, 0},
        {"its page, focus on another button", kActionWordsTab, [&] { return other; }, 0, 1},
        {"initial text", kInitialTextTab, [&] { return ed->InitialText->viewport()->parentWidget(); }, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickTab(ed, c.tab);
        EXPECT_EQ(add->isDefault(), c.tab == kActionWordsTab);
        adds = others = 0;
        QWidget *target = c.focus();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(adds, c.adds);
        EXPECT_EQ(others, c.others);
    }
    // Enter in the multi-line boxes stays theirs: a line break there (the delimiter box then
    // drops it again).
    EXPECT_TRUE(ed->InitialText->Text().contains(QLatin1Char('\n')) || ed->InitialText->Text().contains(QLatin1Char('\r')));
    EXPECT_EQ(ed->DelimetersBox->toPlainText(), QStringLiteral(",./*+-=()[]{}#!%?;:"));

    // A disabled default button is not pressed; a page may name another one at any time.
    add->setEnabled(false);
    clickTab(ed, kActionWordsTab);
    name->setFocus();
    adds = 0;
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(adds, 0);
    ed->setPageDefaultButton(kActionWordsTab, other);
    EXPECT_TRUE(other->isDefault());
    others = 0;
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(others, 1);
    ed->Saved = true;
}

// A page refuses a save with its message before any dialog: nothing is written, the editor
// stays unsaved, also from the closing prompt's Yes.
TEST_F(TemplateEditor, PageRefusesASave)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    ProbePage *probe = addProbe(ed, kColourWordsTab);
    probe->comments = QStringLiteral("loud!");
    retype(ed->TemplateName, "Refused");
    const QString path = QDir(homePath()).filePath("refused.def");
    {
        ScriptedMsgBox box;
        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("saveas"));
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, QStringLiteral("No \"!\" here."));
        EXPECT_TRUE(dialogs.calls().empty()) << "refused before a name is asked for";
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(ed->isSaved());
    EXPECT_EQ(probe->offers, 1);
    {
        ScriptedMsgBox box;
        box.queue(MsgBoxResult::Yes);
        ed->parentWidget()->close();
        ASSERT_EQ(box.calls().size(), 2u);
        EXPECT_EQ(box.calls()[1].prompt, QStringLiteral("No \"!\" here."));
    }
    EXPECT_EQ(editorCount(), 1);
    probe->comments = QStringLiteral("quiet");
    saveAs(path);
    EXPECT_TRUE(ed->isSaved());
    EXPECT_TRUE(readFile(path).contains("M: quiet\r\n"));
}

// Edits a page has not committed are offered before the closing prompt asks about the template.
TEST_F(TemplateEditor, PendingEditsAreOfferedBeforeTheClosingPrompt)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    ProbePage *probe = addProbe(ed, kActionWordsTab);
    probe->onOffer = [ed] { ed->MarkChanged(); };   // the user commits them
    ScriptedMsgBox box;
    box.queue(MsgBoxResult::No);
    ed->parentWidget()->close();
    EXPECT_EQ(probe->offers, 1);
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, QStringLiteral("Save changes to New Template before closing?"));
    EXPECT_EQ(editorCount(), 0);
}
