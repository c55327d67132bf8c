// The template editor's Action Words page and its change prompt, driven with clicks and keys on
// the real frame; prompts are answered as a user would answer them.

#include "template_editor_fixture.h"

#include "editor/context_list.h"
#include "editor/tool_tip.h"
#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/tab_strip.h"
#include "templates/frm_template.h"
#include "templates/frm_template_actions.h"
#include "templates/frm_template_msg.h"
#include "common/settings.h"
#include "platform/rich_text_box.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <deque>

#include "frame/dialog_helpers.h"
#include "support/modal_driver.h"

using namespace qv;
using namespace qvtest;

namespace {

// Answers every change prompt that opens, in order, and records what each one showed.
class Prompts {
public:
    enum Reply { Enter, Esc, CloseBox, ClickAdd, ClickChange, ClickDiscard };
    struct Seen {
        QString caption;
        QString text;
        bool changeEnabled = false;
        bool iconAtMarker = false;
        int beepsSoFar = 0;
    };

    explicit Prompts(std::initializer_list<Reply> replies, const BeepCounter *beeps = nullptr)
        : m_replies(replies), m_beeps(beeps)
    {
        start();
    }
    // No prompt may come.
    Prompts() { start(); }
    // Esc for every prompt that comes.
    struct EscapeAll {};
    explicit Prompts(EscapeAll) : m_escapeRest(true) { start(); }
    ~Prompts() { EXPECT_TRUE(m_replies.empty()) << m_replies.size() << " prompt(s) expected but not shown"; }

private:
    void start()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start();
    }

public:
    const std::vector<Seen> &seen() const { return m_seen; }
    QStringList captions() const
    {
        QStringList c;
        for (const Seen &s : m_seen)
            c << s.caption;
        return c;
    }

private:
    void answer()
    {
        auto *p = qobject_cast<frmTemplateMsg *>(QApplication::activeModalWidget());
        if (!p || p == m_last || !p->isVisible())
            return;
        m_last = p;
        Seen s;
        s.caption = p->windowTitle();
        s.text = p->Label1->text();
        s.changeEnabled = p->ChangeButton->isEnabled();
        s.iconAtMarker = p->IconImage && !p->IconImage->pixmap().isNull() && p->IconImage->isVisible()
                         && p->IconImage->geometry().topLeft() == p->IconPos->geometry().topLeft();
        s.beepsSoFar = m_beeps ? m_beeps->count() : 0;
        m_seen.push_back(s);
        if (m_replies.empty() && m_escapeRest) {
            pressKey(*p, Qt::Key_Escape);
            return;
        }
        if (m_replies.empty()) {
            ADD_FAILURE() << "unexpected prompt \"" << s.caption.toStdString() << "\"";
            QTest::keyClick(p, Qt::Key_Escape);
            return;
        }
        const Reply r = m_replies.front();
        m_replies.pop_front();
        switch (r) {
        case Enter: pressKey(*p, Qt::Key_Return); break;
        case Esc: pressKey(*p, Qt::Key_Escape); break;
        case CloseBox: p->close(); break;
        case ClickAdd: clickOn(p->AddButton); break;
        case ClickChange: clickOn(p->ChangeButton); break;
        case ClickDiscard: clickOn(p->DiscardButton); break;
        }
        if (p->isVisible()) {
            ADD_FAILURE() << "the prompt stayed open";
            p->done(0);
        }
    }

    ScriptedModal m_modal;
    std::deque<Reply> m_replies;
    const BeepCounter *m_beeps = nullptr;
    bool m_escapeRest = false;
    std::vector<Seen> m_seen;
    QPointer<frmTemplateMsg> m_last;
    QTimer m_poll;
};

// The selected row's text ("" when no row is selected).
QString selectedOf(const ListView *l)
{
    const int i = l->selectedItem();
    return i > 0 && l->isRowSelected(i) ? l->rowText(i) : QString();
}

void clickBelowRows(ListView *l)
{
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(5, l->viewport()->height() - 3));
}

QStringList names(const QList<ActionWordRow> &words)
{
    QStringList n;
    for (const ActionWordRow &w : words)
        n << w.Name;
    return n;
}

int borderedIcon(const TemplateActionsPage *p)
{
    for (int i = 1; i <= 7; ++i)
        if (p->imgIcons(i)->BorderStyle() == 1)
            return i;
    return 0;
}

// Two words: "alpha" with a tip on "(" and a list on "." (one word with a blank, icon 5), and
// "beta" without actions.
const QByteArray kTwoWords = "N: Words\r\nX: wds\r\nD: ,.()\r\nS: False\r\n"
                             "W: \"alpha\" 2\r\n1 \"(\" 0\r\n\"alpha(x)\"\r\n"
                             "2 \".\" 2\r\n\"\"\r\nfirst item 5\r\nsecond 1\r\n"
                             "W: \"beta\" 0\r\n";

class ActionWordsPageTest : public TemplateEditor {
protected:
    // A new editor showing its Action Words page.
    frmTemplate *newWordsEditor()
    {
        frmTemplate *ed = newEditor();
        if (ed)
            clickTab(ed, kActionWordsTab);
        return ed;
    }
    // The definition written to a file and opened in a new editor showing its Action Words page.
    frmTemplate *openWordsEditor(const QByteArray &def)
    {
        const QString path = QDir(docsPath()).filePath(QStringLiteral("words.def"));
        EXPECT_TRUE(writeFile(path, def));
        frmTemplate *ed = openEditor(path);
        if (!ed)
            ADD_FAILURE() << "no editor opened " << path.toStdString();
        else
            clickTab(ed, kActionWordsTab);
        return ed;
    }
    static TemplateActionsPage *pageOf(frmTemplate *ed)
    {
        return dynamic_cast<TemplateActionsPage *>(ed->page(kActionWordsTab));
    }
    static void click(QAbstractButton *b) { clickOn(b); }
    // Closes the editor, leaving out what is not committed and not saved.
    static void discard(frmTemplate *ed)
    {
        Prompts rest{Prompts::EscapeAll{}};
        closeUnsaved(ed);
    }
};

} // namespace

// The whole path of a word with actions of the three kinds, built with clicks and keys.
TEST_F(ActionWordsPageTest, WordWithActionsOfEveryKindIsAddedWithoutAPrompt)
{
    startFrame();
    BeepCounter beeps;
    frmTemplate *ed = newWordsEditor();
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    Prompts prompts;

    EXPECT_EQ(p->ClearButton->text(), QStringLiteral("&C\nl\ne\na\nr"));
    EXPECT_FALSE(p->ActChange->isEnabled());
    EXPECT_EQ(borderedIcon(p), 1);
    QStringList tips;
    for (int i = 1; i <= 7; ++i)
        tips << p->imgIcons(i)->toolTip();
    EXPECT_EQ(tips, QStringList({"Collection", "Enum", "Enums", "Event", "Method", "Property", "User Defined"}));
    EXPECT_TRUE(p->ShowTip->Value());
    EXPECT_TRUE(p->ToolTipBox->isVisible());
    EXPECT_FALSE(p->WordListFrame->isVisible());

    typeInto(p->ActWordName, "obj");
    EXPECT_EQ(p->DelimetersFrame->Caption(), QStringLiteral("Word Delimeters for [obj]"));
    EXPECT_EQ(p->ToolTipLabel->text(), QStringLiteral("Tool T&ip for [] of [obj]"));
    // A tip on "@", which the delimiters lack: it joins them and the template is changed.
    typeInto(p->DelimBox, "@x");
    EXPECT_EQ(p->DelimBox->Text(), QStringLiteral("@"));
    EXPECT_EQ(p->ActionFrame->Caption(), QStringLiteral("Action for [@]"));
    EXPECT_EQ(p->ToolTipLabel->text(), QStringLiteral("Tool T&ip for [@] of [obj]"));
    typeInto(p->ToolTipBox, "obj@(where)");
    EXPECT_TRUE(ed->isSaved());
    click(p->DelimAdd);
    EXPECT_FALSE(ed->isSaved());
    EXPECT_EQ(ed->DelimetersBox->toPlainText(), QStringLiteral(",./*+-=()[]{}#!%?;:@"));
    EXPECT_EQ(rowsOf(p->DelimetersList), QStringList({"@"}));
    EXPECT_EQ(selectedOf(p->DelimetersList), QStringLiteral("@"));
    EXPECT_TRUE(p->DelimChange->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p->DelimBox);

    // A word list on ".": two entries, the first with a blank and icon 5.
    typeInto(p->DelimBox, ".");
    click(p->ShowList);
    EXPECT_FALSE(p->ToolTipBox->isVisible());
    EXPECT_TRUE(p->WordListFrame->isVisible());
    EXPECT_EQ(p->WordListFrame->Caption(), QStringLiteral("Word List for [.]"));
    clickOn(p->imgIcons(5));
    EXPECT_EQ(borderedIcon(p), 5);
    typeInto(p->wlstName, "two words");
    click(p->wlstAdd);
    EXPECT_EQ(QApplication::focusWidget(), p->wlstName);
    EXPECT_EQ(p->wlstName->selectedText(), QStringLiteral("two words"));
    clickOn(p->imgIcons(7));
    typeInto(p->wlstName, "plain");
    click(p->wlstAdd);
    EXPECT_EQ(rowsOf(p->WordList), QStringList({"two words", "plain"}));
    clickRow(p->WordList, 1);
    EXPECT_EQ(p->wlstName->Text(), QStringLiteral("two words"));
    EXPECT_EQ(borderedIcon(p), 5);
    EXPECT_TRUE(p->WordList->topLevelItem(0)->icon(0).isNull());   // text only
    click(p->DelimAdd);

    // A synonym on a quotation mark.
    typeInto(p->DelimBox, "\"");
    click(p->AddSynonym);
    EXPECT_FALSE(p->ToolTipBox->isVisible());
    EXPECT_FALSE(p->WordListFrame->isVisible());
    click(p->DelimAdd);
    EXPECT_EQ(rowsOf(p->DelimetersList), QStringList({"@", ".", "\""}));

    click(p->ActAdd);
    EXPECT_TRUE(prompts.seen().empty());
    EXPECT_EQ(rowsOf(p->ActWordList), QStringList({"obj"}));
    EXPECT_EQ(selectedOf(p->ActWordList), QStringLiteral("obj"));
    EXPECT_TRUE(p->ActChange->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p->ClearButton);

    const QList<ActionWordRow> words = ed->definition().ActionWords;
    ASSERT_EQ(words.size(), 1);
    ASSERT_EQ(words[0].Actions.size(), 3);
    const WrdAct &tip = words[0].Actions[0], &list = words[0].Actions[1], &syn = words[0].Actions[2];
    EXPECT_EQ(tip.Action, WrdAct::ShowTip);
    EXPECT_EQ(tip.tipText, QStringLiteral("obj@(where)"));
    EXPECT_EQ(list.Action, WrdAct::ShowWordList);
    EXPECT_EQ(list.Delimeter, QStringLiteral("."));
    EXPECT_EQ(list.fillWordList(), QStringList({"two words", "plain"}));
    EXPECT_EQ(list.fillIconList(), QList<int>({5, 7}));
    EXPECT_EQ(syn.Action, WrdAct::LearnSynonym);
    EXPECT_EQ(syn.Delimeter, QStringLiteral("\""));
    // "." and the quotation mark: one was there, the other is appended.
    EXPECT_EQ(ed->DelimetersBox->toPlainText(), QStringLiteral(",./*+-=()[]{}#!%?;:@\""));
    discard(ed);
}

// Moving away from an uncommitted word or action asks; the answer decides what is kept, and
// the prompt's caption decides the level its answer acts on.
TEST_F(ActionWordsPageTest, MovingAwayFromEditsAsksAndTheAnswerDecides)
{
    using R = Prompts::Reply;
    struct Case {
        const char *name;
        bool wordLevel;
        R reply;
        QStringList words;       // the committed names afterwards
        QStringList triggers;    // the rows of the trigger list afterwards
        QString firstTip;        // the tip of the first trigger in the edited word's fields
    };
    const Case cases[] = {
        {"word, Enter adds", true, R::Enter, {"alpha", "beta", "alphaX"}, {}, ""},
        {"word, Add button", true, R::ClickAdd, {"alpha", "beta", "alphaX"}, {}, ""},
        {"word, Change", true, R::ClickChange, {"alphaX", "beta"}, {}, ""},
        {"word, Esc discards", true, R::Esc, {"alpha", "beta"}, {}, ""},
        {"word, Discard", true, R::ClickDiscard, {"alpha", "beta"}, {}, ""},
        {"word, close box discards", true, R::CloseBox, {"alpha", "beta"}, {}, ""},
        {"action, Enter adds", false, R::Enter, {"alpha", "beta"}, {"(", ".", "("}, "alpha(x)"},
        {"action, Change", false, R::ClickChange, {"alpha", "beta"}, {"(", "."}, "new tip"},
        {"action, Esc discards", false, R::Esc, {"alpha", "beta"}, {"(", "."}, "alpha(x)"},
        {"action, close box discards", false, R::CloseBox, {"alpha", "beta"}, {"(", "."}, "alpha(x)"},
    };
    startFrame();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmTemplate *ed = openWordsEditor(kTwoWords);
        ASSERT_NE(ed, nullptr);
        TemplateActionsPage *p = pageOf(ed);
        EXPECT_EQ(rowsOf(p->ActWordList), QStringList({"alpha", "beta"}));
        EXPECT_EQ(selectedOf(p->ActWordList), QString());
        BeepCounter beeps;
        {
            Prompts prompts({c.reply}, &beeps);
            clickRow(p->ActWordList, 1);
            ASSERT_EQ(p->ActWordName->Text(), QStringLiteral("alpha"));
            EXPECT_TRUE(prompts.seen().empty());
            if (c.wordLevel) {
                typeInto(p->ActWordName, "alphaX");
                clickRow(p->ActWordList, 2);
                EXPECT_EQ(p->ActWordName->Text(), QStringLiteral("beta"));
                EXPECT_EQ(selectedOf(p->ActWordList), QStringLiteral("beta"));
            } else {
                clickRow(p->DelimetersList, 1);
                typeInto(p->ToolTipBox, "new tip");
                clickRow(p->DelimetersList, 2);
                EXPECT_EQ(p->DelimBox->Text(), QStringLiteral("."));
                EXPECT_EQ(rowsOf(p->DelimetersList), c.triggers);
                EXPECT_EQ(selectedOf(p->DelimetersList), QStringLiteral("."));
                clickRow(p->DelimetersList, 1);
                EXPECT_EQ(p->ToolTipBox->Text(), c.firstTip);
            }
            ASSERT_EQ(prompts.seen().size(), 1u);
            const Prompts::Seen &s = prompts.seen()[0];
            EXPECT_EQ(s.caption, c.wordLevel ? kActionWordChanged : kDelimeterActionChanged);
            EXPECT_EQ(s.text, QStringLiteral("You have made changes that have not yet been commited.  Discard Changes?"));
            EXPECT_TRUE(s.changeEnabled);
            EXPECT_TRUE(s.iconAtMarker);
            EXPECT_EQ(s.beepsSoFar, 1);
        }
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(names(ed->definition().ActionWords), c.words);
        // Only a commit of the word changes the template.
        EXPECT_EQ(ed->isSaved(), c.words == QStringList({"alpha", "beta"}));
        discard(ed);
    }
}

// A word typed from scratch offers no Change; its Add with a pending action asks about the
// action in a prompt of its own first, also inside the word prompt's Add.
TEST_F(ActionWordsPageTest, AddWithAPendingActionAsksFirst)
{
    using R = Prompts::Reply;
    startFrame();
    {
        frmTemplate *ed = newWordsEditor();
        ASSERT_NE(ed, nullptr);
        TemplateActionsPage *p = pageOf(ed);
        typeInto(p->ActWordName, "gamma");
        typeInto(p->DelimBox, "(");
        typeInto(p->ToolTipBox, "gamma(a)");
        Prompts prompts({R::Enter});
        click(p->ActAdd);
        ASSERT_EQ(prompts.captions(), QStringList({kDelimeterActionChanged}));
        EXPECT_FALSE(prompts.seen()[0].changeEnabled);
        const QList<ActionWordRow> words = ed->definition().ActionWords;
        ASSERT_EQ(words.size(), 1);
        ASSERT_EQ(words[0].Actions.size(), 1);
        EXPECT_EQ(words[0].Actions[0].tipText, QStringLiteral("gamma(a)"));
        EXPECT_EQ(rowsOf(p->DelimetersList), QStringList({"("}));
        discard(ed);
    }
    {
        // The listed "alpha" renamed, an action typed, then "beta" clicked: the word prompt's
        // Add asks about the action, whose Discard leaves it out of the added word.
        frmTemplate *ed = openWordsEditor(kTwoWords);
        ASSERT_NE(ed, nullptr);
        TemplateActionsPage *p = pageOf(ed);
        clickRow(p->ActWordList, 1);
        typeInto(p->ActWordName, "alpha2");
        typeInto(p->DelimBox, "[");
        Prompts prompts({R::Enter, R::Esc});
        clickRow(p->ActWordList, 2);
        EXPECT_EQ(prompts.captions(), QStringList({kActionWordChanged, kDelimeterActionChanged}));
        ASSERT_EQ(prompts.seen().size(), 2u);
        EXPECT_TRUE(prompts.seen()[0].changeEnabled);
        EXPECT_FALSE(prompts.seen()[1].changeEnabled);
        const QList<ActionWordRow> words = ed->definition().ActionWords;
        EXPECT_EQ(names(words), QStringList({"alpha", "beta", "alpha2"}));
        ASSERT_EQ(words.size(), 3);
        EXPECT_EQ(words[2].Actions.size(), 2);
        EXPECT_EQ(p->ActWordName->Text(), QStringLiteral("beta"));
        EXPECT_EQ(selectedOf(p->ActWordList), QStringLiteral("beta"));
        EXPECT_FALSE(p->model().state().InPrompt);
        discard(ed);
    }
}

// Any key released in a list runs its handler: a key in the word list with the word edited
// asks; keys in the lower lists load their entries.
TEST_F(ActionWordsPageTest, KeysInEachListLoadTheirEntry)
{
    using R = Prompts::Reply;
    startFrame();
    frmTemplate *ed = openWordsEditor(kTwoWords);
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    clickRow(p->ActWordList, 1);
    {
        Prompts prompts;
        p->DelimetersList->setFocus();
        QTest::keyClick(p->DelimetersList, Qt::Key_Down);
        EXPECT_EQ(p->DelimBox->Text(), QStringLiteral("."));
        EXPECT_TRUE(p->ShowList->Value());
        EXPECT_EQ(rowsOf(p->WordList), QStringList({"first item", "second"}));
        p->WordList->setFocus();
        QTest::keyClick(p->WordList, Qt::Key_Down);
        EXPECT_EQ(p->wlstName->Text(), QStringLiteral("second"));
        EXPECT_EQ(borderedIcon(p), 1);
        QTest::keyClick(p->WordList, Qt::Key_Up);
        EXPECT_EQ(p->wlstName->Text(), QStringLiteral("first item"));
        EXPECT_EQ(borderedIcon(p), 5);
    }
    typeInto(p->ActWordName, "alpha!");
    {
        // The same row again: the prompt comes for any key, the word's own row included.
        Prompts prompts({R::Esc});
        p->ActWordList->setFocus();
        QTest::keyClick(p->ActWordList, Qt::Key_Shift);
        EXPECT_EQ(prompts.captions(), QStringList({kActionWordChanged}));
        EXPECT_EQ(p->ActWordName->Text(), QStringLiteral("alpha"));
    }
    discard(ed);
}

// A click below the rows of any of the three lists leaves that level without a row: its Change
// and Remove go, the fields keep what they showed, and the levels inside stay as they were.
TEST_F(ActionWordsPageTest, ClickBelowTheRowsOfEachListLeavesItsLevelWithoutARow)
{
    startFrame();
    frmTemplate *ed = openWordsEditor(kTwoWords);
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    struct Case {
        const char *name;
        ListView *list;
        int row;
        QWidget *change, *remove;
        TextBox *field;
        const char *shown;
    };
    // Inner levels first, so the outer ones still hold them when their turn comes.
    const Case cases[] = {
        {"word list", p->WordList, 1, p->wlstChange, p->wlstRemove, p->wlstName, "first item"},
        {"triggers", p->DelimetersList, 2, p->DelimChange, p->DelimRemove, p->DelimBox, "."},
        {"action words", p->ActWordList, 1, p->ActChange, p->ActRemove, p->ActWordName, "alpha"},
    };
    Prompts none;
    clickRow(p->ActWordList, 1);
    clickRow(p->DelimetersList, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = rowsOf(c.list);
        clickRow(c.list, c.row);
        ASSERT_EQ(selectedOf(c.list), QString::fromUtf8(c.shown));
        ASSERT_TRUE(c.change->isEnabled());
        clickBelowRows(c.list);
        EXPECT_EQ(selectedOf(c.list), QString());
        EXPECT_FALSE(c.change->isEnabled());
        EXPECT_FALSE(c.remove->isEnabled());
        EXPECT_EQ(c.field->Text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(rowsOf(c.list), rows);
        // A second click there changes nothing.
        clickBelowRows(c.list);
        EXPECT_FALSE(c.change->isEnabled());
    }
    EXPECT_EQ(rowsOf(p->WordList), QStringList({"first item", "second"}));
    EXPECT_EQ(rowsOf(p->DelimetersList), QStringList({"(", "."}));
    EXPECT_TRUE(ed->isSaved());
    discard(ed);
}

// Clear asks about an uncommitted word, then empties every level; removing the shown word
// keeps its fields and Add brings it back.
TEST_F(ActionWordsPageTest, ClearAndRemove)
{
    using R = Prompts::Reply;
    startFrame();
    frmTemplate *ed = openWordsEditor(kTwoWords);
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    clickRow(p->ActWordList, 1);
    clickRow(p->DelimetersList, 2);
    clickRow(p->WordList, 1);
    typeInto(p->ActWordName, "alpha?");
    {
        Prompts prompts({R::Esc});
        click(p->ClearButton);
        EXPECT_EQ(prompts.captions(), QStringList({kActionWordChanged}));
    }
    for (TextBox *b : {p->ActWordName, p->DelimBox, p->ToolTipBox, p->wlstName})
        EXPECT_EQ(b->Text(), QString());
    EXPECT_EQ(p->DelimetersList->count(), 0);
    EXPECT_EQ(p->WordList->count(), 0);
    EXPECT_TRUE(p->ShowTip->Value());
    EXPECT_EQ(borderedIcon(p), 1);
    for (QWidget *b : {(QWidget *)p->ActChange, (QWidget *)p->ActRemove, (QWidget *)p->DelimChange,
                       (QWidget *)p->DelimRemove, (QWidget *)p->wlstChange, (QWidget *)p->wlstRemove})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(ed->window()->focusWidget(), p->ActWordName);
    EXPECT_EQ(names(ed->definition().ActionWords), QStringList({"alpha", "beta"}));

    // Remove of the shown word, then Add.
    {
        Prompts none;
        clickRow(p->ActWordList, 1);
        click(p->ActRemove);
        EXPECT_EQ(rowsOf(p->ActWordList), QStringList({"beta"}));
        EXPECT_EQ(p->ActWordName->Text(), QStringLiteral("alpha"));
        EXPECT_FALSE(p->ActChange->isEnabled());
        EXPECT_FALSE(p->ActRemove->isEnabled());
        click(p->ActAdd);
        EXPECT_EQ(rowsOf(p->ActWordList), QStringList({"beta", "alpha"}));
        EXPECT_EQ(ed->definition().ActionWords.at(1).Actions.size(), 2);
        // A click below the rows leaves no row selected: Change and Remove go.
        clickBelowRows(p->ActWordList);
        EXPECT_EQ(selectedOf(p->ActWordList), QString());
        EXPECT_FALSE(p->ActChange->isEnabled());
    }
    discard(ed);
}

// Texts the file cannot carry are refused with a message naming them and stay in their box.
TEST_F(ActionWordsPageTest, TextsTheFileCannotCarryAreRefused)
{
    startFrame();
    frmTemplate *ed = newWordsEditor();
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    {
        Prompts none;
        ScriptedMsgBox boxes;
        typeInto(p->ActWordName, "say\"hi");
        click(p->ActAdd);
        click(p->ShowList);
        typeInto(p->wlstName, ";x");
        click(p->wlstAdd);
        ASSERT_EQ(boxes.calls().size(), 2u);
        EXPECT_EQ(boxes.calls()[0].prompt,
                  QStringLiteral("The action word [say\"hi] cannot be kept: a name may not hold a quotation mark (\")."));
        EXPECT_EQ(boxes.calls()[1].prompt,
                  QStringLiteral("The list word [;x] cannot be kept: a list word may not begin with \";\"."));
        EXPECT_TRUE(ed->definition().ActionWords.isEmpty());
        EXPECT_EQ(p->WordList->count(), 0);
        EXPECT_EQ(p->ActWordName->Text(), QStringLiteral("say\"hi"));
        EXPECT_EQ(p->wlstName->Text(), QStringLiteral(";x"));
        EXPECT_TRUE(ed->isSaved());
    }
    discard(ed);
}

namespace {

void expectSameWords(const QList<ActionWordRow> &got, const QList<ActionWordRow> &want)
{
    ASSERT_EQ(names(got), names(want));
    for (qsizetype w = 0; w < want.size(); ++w) {
        SCOPED_TRACE(want[w].Name.toStdString());
        ASSERT_EQ(got[w].Actions.size(), want[w].Actions.size());
        for (qsizetype a = 0; a < want[w].Actions.size(); ++a) {
            const WrdAct &g = got[w].Actions[a], &e = want[w].Actions[a];
            EXPECT_EQ(g.Action, e.Action);
            EXPECT_EQ(g.Delimeter, e.Delimeter);
            EXPECT_EQ(g.tipText, e.tipText);
            EXPECT_EQ(g.fillWordList(), e.fillWordList());
            EXPECT_EQ(g.fillIconList(), e.fillIconList());
        }
    }
}

} // namespace

// Words made on the page are saved, come back in a new editor, and a document with that
// template shows their list and tip.
TEST_F(ActionWordsPageTest, SavedWordsOpenAgainAndDriveADocument)
{
    startFrame();
    const QString path = QDir(homePath()).filePath(QStringLiteral("round.def"));
    m_ours << QStringLiteral("round.def");
    QList<ActionWordRow> made;
    {
        frmTemplate *ed = newWordsEditor();
        ASSERT_NE(ed, nullptr);
        TemplateActionsPage *p = pageOf(ed);
        Prompts none;
        typeInto(p->ActWordName, "msg");
        typeInto(p->DelimBox, "(");
        typeInto(p->ToolTipBox, "msg(text, title)");
        click(p->DelimAdd);
        typeInto(p->DelimBox, "\"");
        click(p->AddSynonym);
        click(p->DelimAdd);
        click(p->ActAdd);
        click(p->ClearButton);
        typeInto(p->ActWordName, "obj");
        typeInto(p->DelimBox, ".");
        click(p->ShowList);
        clickOn(p->imgIcons(5));
        typeInto(p->wlstName, "two words");
        click(p->wlstAdd);
        clickOn(p->imgIcons(7));
        typeInto(p->wlstName, "plain");
        click(p->wlstAdd);
        click(p->DelimAdd);
        click(p->ActAdd);
        clickTab(ed, kGeneralTab);
        typeInto(ed->TemplateName, "Round");
        typeInto(ed->DefaultExt, "rnd");
        made = ed->definition().ActionWords;
        ASSERT_EQ(names(made), QStringList({"msg", "obj"}));

        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("saveas"));
        EXPECT_TRUE(ed->isSaved());
        ed->parentWidget()->close();
    }
    {
        frmTemplate *ed = openEditor(path);
        ASSERT_NE(ed, nullptr);
        expectSameWords(ed->definition().ActionWords, made);
        EXPECT_EQ(rowsOf(pageOf(ed)->ActWordList), QStringList({"msg", "obj"}));
        EXPECT_TRUE(ed->isSaved());
        ed->parentWidget()->close();
    }

    RichTextBox *doc = openScript(frame(), addScript(QStringLiteral("t.rnd"), ""));
    ASSERT_NE(doc, nullptr);
    doc->widget()->setFocus();
    QTest::keyClicks(doc->widget(), "obj.");
    ASSERT_TRUE(runtimeFlags().ContextListShown);
    ListView *rows = ContextList::instance().CList();
    EXPECT_EQ(rowsOf(rows), QStringList({"two words", "plain"}));
    EXPECT_EQ(rows->rowIcon(1), 5);
    EXPECT_EQ(rows->rowIcon(2), 7);
    QTest::keyClick(doc->widget(), Qt::Key_Escape);
    QTest::keyClicks(doc->widget(), " msg(");
    ASSERT_TRUE(runtimeFlags().ToolTipShown);
    EXPECT_EQ(frmToolTip::instance().tipTextCaption(), QStringLiteral("msg(text, title)"));
    QTest::keyClick(doc->widget(), Qt::Key_Escape);
}

// Edits not yet committed are offered when the template is saved or closed, also for a word
// typed from scratch with no row selected.
TEST_F(ActionWordsPageTest, SaveAndCloseOfferUncommittedWords)
{
    using R = Prompts::Reply;
    startFrame();
    {
        frmTemplate *ed = newWordsEditor();
        ASSERT_NE(ed, nullptr);
        typeInto(pageOf(ed)->ActWordName, "late");
        const QString path = QDir(docsPath()).filePath(QStringLiteral("late.def"));
        Prompts prompts({R::Enter});
        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("saveas"));
        ASSERT_EQ(prompts.captions(), QStringList({kActionWordChanged}));
        EXPECT_FALSE(prompts.seen()[0].changeEnabled);
        EXPECT_TRUE(ed->isSaved());
        EXPECT_TRUE(readFile(path).contains("W: \"late\" 0\r\n"));
        ed->parentWidget()->close();
    }
    struct Case {
        const char *name;
        R reply;
        bool asksToSave;
    };
    for (const Case &c : {Case{"Add, then the save question", R::Enter, true},
                          Case{"Discard closes at once", R::Esc, false}}) {
        SCOPED_TRACE(c.name);
        frmTemplate *ed = newWordsEditor();
        ASSERT_NE(ed, nullptr);
        typeInto(pageOf(ed)->ActWordName, "gone");
        QPointer<QWidget> holder = ed->parentWidget();
        Prompts prompts({c.reply});
        ScriptedMsgBox boxes([](const MsgBoxCall &) { return MsgBoxResult::No; });
        holder->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompts.captions(), QStringList({kActionWordChanged}));
        EXPECT_EQ(boxes.calls().size(), c.asksToSave ? 1u : 0u);
        EXPECT_TRUE(!holder || !holder->isVisible());
    }
}

// Enter presses the button the last edit made the default one, and only while the page is shown.
TEST_F(ActionWordsPageTest, EnterPressesThePagesDefaultButtonOnlyWhileItIsShown)
{
    startFrame();
    frmTemplate *ed = newWordsEditor();
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    {
        Prompts none;
        typeInto(p->ActWordName, "first");
        EXPECT_TRUE(p->ActAdd->isDefault());
        QTest::keyClick(p->ActWordName, Qt::Key_Return);
        EXPECT_EQ(rowsOf(p->ActWordList), QStringList({"first"}));

        typeInto(p->ActWordName, "second");
        clickTab(ed, kGeneralTab);
        EXPECT_FALSE(p->ActAdd->isDefault());
        QTest::keyClick(ed->TemplateName, Qt::Key_Return);
        EXPECT_EQ(names(ed->definition().ActionWords), QStringList({"first"}));

        clickTab(ed, kActionWordsTab);
        EXPECT_TRUE(p->ActAdd->isDefault());
        typeInto(p->DelimBox, "(");
        QTest::keyClick(p->DelimBox, Qt::Key_Return);
        EXPECT_EQ(rowsOf(p->DelimetersList), QStringList({"("}));
        click(p->ShowList);
        typeInto(p->wlstName, "w");
        EXPECT_TRUE(p->wlstAdd->isDefault());
        QTest::keyClick(p->wlstName, Qt::Key_Return);
        EXPECT_EQ(rowsOf(p->WordList), QStringList({"w"}));
        EXPECT_EQ(names(ed->definition().ActionWords), QStringList({"first"}));
    }
    discard(ed);
}

// A name the file cannot carry stops a save: read from a hand-edited file, or chosen for a
// commit in the save's or the close's prompt. Nothing is written and the editor stays open.
TEST_F(ActionWordsPageTest, ANameTheFileCannotCarryStopsSaveAndClose)
{
    using R = Prompts::Reply;
    const QString refusal =
        QStringLiteral("The action word [a\"b] cannot be kept: a name may not hold a quotation mark (\").");
    startFrame();
    {
        frmTemplate *ed = openWordsEditor("N: Q\r\nW: \"a\"b\" 0\r\n");
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(rowsOf(pageOf(ed)->ActWordList), QStringList({"a\"b"}));
        const QByteArray before = readFile(ed->curFileName());
        ScriptedMsgBox boxes;
        frame().ActiveBar_ToolClick(QStringLiteral("save"));
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt, refusal);
        EXPECT_EQ(readFile(ed->curFileName()), before);
        discard(ed);
    }
    frmTemplate *ed = newWordsEditor();
    ASSERT_NE(ed, nullptr);
    typeInto(pageOf(ed)->ActWordName, "a\"b");
    {
        Prompts prompts({R::Enter});
        ScriptedMsgBox boxes;
        ScriptedDialogs dialogs;   // no file is asked for
        frame().ActiveBar_ToolClick(QStringLiteral("saveas"));
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt, refusal);
        EXPECT_TRUE(dialogs.calls().empty());
    }
    {
        Prompts prompts({R::Enter});
        ScriptedMsgBox boxes;
        ed->parentWidget()->close();
        EXPECT_EQ(boxes.calls().size(), 1u);
        EXPECT_TRUE(ed->parentWidget()->isVisible());
        EXPECT_EQ(pageOf(ed)->ActWordName->Text(), QStringLiteral("a\"b"));
    }
    discard(ed);
}

// A hand-edited file with an action kind and an icon number the page does not know: shown with
// the option selected before and no icon bordered, and written back as they were.
TEST_F(ActionWordsPageTest, UnknownKindAndIconFromAFileAreKept)
{
    startFrame();
    const QByteArray odd = "W: \"odd\" 2\r\n2 \".\" 0\r\n\"\"\r\n4 \"(\" 1\r\n\"a tip\"\r\nentry 9\r\n";
    frmTemplate *ed = openWordsEditor("N: Odd\r\nX: odd\r\nD: ,.(\r\n" + odd);
    ASSERT_NE(ed, nullptr);
    TemplateActionsPage *p = pageOf(ed);
    {
        Prompts none;
        clickRow(p->ActWordList, 1);
        clickRow(p->DelimetersList, 1);   // a word list: its option is selected
        clickRow(p->DelimetersList, 2);
        EXPECT_TRUE(p->ShowList->Value());
        EXPECT_EQ(p->ToolTipBox->Text(), QStringLiteral("a tip"));
        clickRow(p->WordList, 1);
        EXPECT_EQ(p->wlstName->Text(), QStringLiteral("entry"));
        EXPECT_EQ(borderedIcon(p), 0);
    }
    const QByteArray read = readFile(ed->curFileName());
    frame().ActiveBar_ToolClick(QStringLiteral("save"));
    const QByteArray saved = readFile(ed->curFileName());
    EXPECT_NE(saved, read);   // written in the editor's own layout
    EXPECT_TRUE(saved.contains(odd)) << saved.toStdString();
    discard(ed);
}

// The prompt's buttons stand in one fixed row, Add, Change, Discard from left to right, and Tab
// walks them in that order (past Change when the page disabled it); the window cannot be resized.
TEST_F(ActionWordsPageTest, PromptButtonsStandInOneRowInTabOrder)
{
    startFrame();
    frmTemplate *ed = newWordsEditor();
    ASSERT_NE(ed, nullptr);
    for (const bool changeEnabled : {true, false}) {
        SCOPED_TRACE(changeEnabled ? "Change offered" : "Change disabled");
        QStringList walk;
        QList<QRect> placed, specified;
        bool fixedSize = false;
        const bool driven = whileModal<frmTemplateMsg>(
            [&] {
                EXPECT_EQ(frmTemplateMsg::ask(ed, {kActionWordChanged, changeEnabled, false}),
                          frmTemplateMsg::Answer::Discard);
            },
            [&](frmTemplateMsg &p) {
                for (CommandButton *b : {p.AddButton, p.ChangeButton, p.DiscardButton})
                    placed << b->geometry();
                // Lefts 1440, 2880 and 4320 twips, top 900, height 375.
                for (const QRect t : {QRect(1440, 900, 1335, 375), QRect(2880, 900, 1335, 375),
                                      QRect(4320, 900, 1395, 375)})
                    specified << QRect(p.toPixelsX(t.x()), p.toPixelsY(t.y()), p.toPixelsX(t.width()),
                                       p.toPixelsY(t.height()));
                fixedSize = p.minimumSize() == p.maximumSize()
                            && !(p.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                for (int i = 0; i < 4; ++i) {
                    auto *b = qobject_cast<CommandButton *>(p.focusWidget());
                    walk << (b ? b->text() : QStringLiteral("?"));
                    pressKey(p, Qt::Key_Tab);
                }
                pressKey(p, Qt::Key_Escape);
            });
        ASSERT_TRUE(driven);
        const QStringList expected = changeEnabled
            ? QStringList{"&Add", "&Change", "&Discard", "&Add"}
            : QStringList{"&Add", "&Discard", "&Add", "&Discard"};
        EXPECT_EQ(walk, expected);
        EXPECT_EQ(placed, specified);
        EXPECT_TRUE(fixedSize);
    }
    discard(ed);
}
