// The Action Words page driven without its window: scenarios of edits, list clicks and scripted
// answers to the change prompt, each checked for the words, flags, indexes, prompts and
// delimiters it ends with.

#include "templates/action_words_model.h"

#include "support/records_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qv;
using Answer = ActionWordsModel::Answer;

namespace {

using qvtest::action;

// The words a template file brought: a word list on a blank, a tool tip on "(".
QList<ActionWordRow> fileWords()
{
    return {{"Dim", {action(2, " ", "", {{"Integer", 6}, {"String", 6}})}},
            {"MsgBox", {action(1, "(", "MsgBox(prompt)")}}};
}

QString describe(const WrdAct &a)
{
    QString t = a.Delimeter + QString::number(a.Action);
    if (!a.tipText.isEmpty())
        t += "=" + a.tipText;
    const QStringList words = a.fillWordList();
    const QList<int> icons = a.fillIconList();
    QStringList entries;
    for (int i = 0; i < words.size(); ++i)
        entries << words[i] + " " + QString::number(icons[i]);
    if (!entries.isEmpty())
        t += "{" + entries.join(",") + "}";
    return t;
}

QStringList describe(const QList<ActionWordRow> &words)
{
    QStringList out;
    for (const ActionWordRow &w : words) {
        QString t = w.Name;
        for (const WrdAct &a : w.Actions)
            t += "/" + describe(a);
        out << t;
    }
    return out;
}

const QString kDim = "Dim/ 2{Integer 6,String 6}";
const QString kMsgBox = "MsgBox/(1=MsgBox(prompt)";

// A page with scripted prompt answers; each prompt is recorded as "W" (word level) or "D"
// (trigger level), then "c" when Change is offered and "n" when it asks in a window of its own.
struct Page {
    QString delimiters = "A.";
    int marks = 0;
    QList<Answer> answers;
    QStringList prompts;
    QStringList refusals;
    QList<bool> inPromptWhileAsked;
    ActionWordsModel m;

    Page()
        : m({[this](const ActionWordsModel::PromptRequest &r) {
                 prompts << QString(r.caption == kActionWordChanged ? "W" : "D")
                                + (r.changeEnabled ? "c" : "") + (r.ownWindow ? "n" : "");
                 inPromptWhileAsked << m.state().InPrompt;
                 return answers.isEmpty() ? Answer::Discard : answers.takeFirst();
             },
             [this](const QString &msg) { refusals << msg; },
             [this] { ++marks; },
             [this] { return delimiters; },
             [this](const QString &d) { delimiters = d; }})
    {
    }
};

struct Scenario {
    const char *name;
    bool fromFile;
    std::function<void(ActionWordsModel &)> steps;
    QList<Answer> answers;
    QStringList words;
    bool wordSaved, delimSaved;
    int wordIndex, delimIndex;
    QStringList prompts;
    QString delimiters;
    int marks;
    QString shownName;
    int actRow;                        // current row of the word list at the end
};

// The user edits the name of the first listed word and clicks the second.
void editFirstClickSecond(ActionWordsModel &m)
{
    m.clickActWordRow(1);
    m.setActWordName("Dim2");
    m.clickActWordRow(2);
}

// The user shows MsgBox's "(" action and edits its tool tip without committing it.
void editMsgBoxTip(ActionWordsModel &m)
{
    m.clickActWordRow(2);
    m.clickDelimeterRow(1);
    m.setToolTipBox("MsgBox(text)");
}

void triggerAdded(ActionWordsModel &m, const QString &trigger)
{
    m.setActWordName("w");
    m.setDelimBox(trigger);
    m.DelimAdd_Click();
}

const Scenario kScenarios[] = {
    {"new word, no prompt", false,
     [](ActionWordsModel &m) {
         m.setActWordName("Print");
         m.ActAdd_Click();
     },
     {}, {"Print"}, true, true, 1, 0, {}, "A.", 1, "Print", 1},
    {"moving away, Discard", true, editFirstClickSecond, {Answer::Discard},
     {kDim, kMsgBox}, true, true, 2, 0, {"Wc"}, "A.", 0, "MsgBox", 2},
    {"moving away, Add appends and loads the clicked word", true, editFirstClickSecond,
     {Answer::Add}, {kDim, kMsgBox, "Dim2/ 2{Integer 6,String 6}"}, true, true, 2, 0, {"Wc"},
     "A.", 1, "MsgBox", 2},
    {"moving away, Change writes over the word the edits came from", true, editFirstClickSecond,
     {Answer::Change}, {"Dim2/ 2{Integer 6,String 6}", kMsgBox}, true, true, 2, 0, {"Wc"}, "A.",
     1, "MsgBox", 2},
    {"word typed from scratch: Change not offered", true,
     [](ActionWordsModel &m) {
         m.setActWordName("New");
         m.ClearButton_Click();
     },
     {Answer::Change}, {kDim, kMsgBox}, true, true, 0, 0, {"W"}, "A.", 0, "", 0},
    {"Clear on an uncommitted word, Add", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(1);
         m.setActWordName("Dim2");
         m.ClearButton_Click();
     },
     {Answer::Add}, {kDim, kMsgBox, "Dim2/ 2{Integer 6,String 6}"}, true, true, 0, 0, {"Wc"},
     "A.", 1, "", 1},
    {"clicking the shown row again prompts", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(1);
         m.setActWordName("Dim2");
         m.clickActWordRow(1);
     },
     {Answer::Change}, {"Dim2/ 2{Integer 6,String 6}", kMsgBox}, true, true, 1, 0, {"Wc"}, "A.",
     1, "Dim2", 1},
    {"a key released in the list prompts", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(1);
         m.setActWordName("Dim2");
         m.ActWordList_KeyUp();
     },
     {Answer::Discard}, {kDim, kMsgBox}, true, true, 1, 0, {"Wc"}, "A.", 0, "Dim", 1},
    {"Add over an uncommitted trigger, Add there", true,
     [](ActionWordsModel &m) {
         editMsgBoxTip(m);
         m.ActAdd_Click();
     },
     {Answer::Add}, {kDim, kMsgBox, "MsgBox/(1=MsgBox(prompt)/(1=MsgBox(text)"}, true, true, 3, 0,
     {"Dcn"}, "A.(", 2, "MsgBox", 3},
    {"Add over an uncommitted trigger, Discard there", true,
     [](ActionWordsModel &m) {
         editMsgBoxTip(m);
         m.ActAdd_Click();
     },
     {Answer::Discard}, {kDim, kMsgBox, kMsgBox}, true, true, 3, 0, {"Dcn"}, "A.", 1, "MsgBox", 3},
    {"Add over an uncommitted trigger, Change there", true,
     [](ActionWordsModel &m) {
         editMsgBoxTip(m);
         m.ActAdd_Click();
     },
     {Answer::Change}, {kDim, kMsgBox, "MsgBox/(1=MsgBox(text)"}, true, true, 3, 0, {"Dcn"},
     "A.(", 2, "MsgBox", 3},
    // The trigger prompt opens inside the word prompt's Add; the word Add must still see itself
    // inside a prompt and leave the clicked row to the click.
    {"trigger prompt inside the word prompt's Add", true,
     [](ActionWordsModel &m) {
         editMsgBoxTip(m);
         m.clickActWordRow(1);
     },
     {Answer::Add, Answer::Add},
     {kDim, kMsgBox, "MsgBox/(1=MsgBox(prompt)/(1=MsgBox(text)"}, true, true, 1, 0,
     {"Wc", "Dcn"}, "A.(", 2, "Dim", 1},
    {"the word's Change asks about a pending trigger", true,
     [](ActionWordsModel &m) {
         editMsgBoxTip(m);
         m.ActChange_Click();
     },
     {Answer::Change}, {kDim, "MsgBox/(1=MsgBox(text)"}, true, true, 2, 1, {"Dcn"}, "A.(", 2,
     "MsgBox", 2},
    {"trigger \"(\" missing from the delimiters", false,
     [](ActionWordsModel &m) { triggerAdded(m, "("); }, {}, {}, false, true, 0, 1, {}, "A.(", 1,
     "w", 0},
    {"blank trigger", false, [](ActionWordsModel &m) { triggerAdded(m, " "); }, {}, {}, false,
     true, 0, 1, {}, "A.", 0, "w", 0},
    {"trigger \"a\" with \"A\" present", false, [](ActionWordsModel &m) { triggerAdded(m, "a"); },
     {}, {}, false, true, 0, 1, {}, "A.a", 1, "w", 0},
    {"empty trigger", false, [](ActionWordsModel &m) { triggerAdded(m, ""); }, {}, {}, false, true,
     0, 1, {}, "A.", 0, "w", 0},
    {"removing the shown word, then Add brings it back", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(1);
         m.ActRemove_Click();
         EXPECT_EQ(m.state().WordIndex, 0);
         EXPECT_FALSE(m.actChangeEnabled());
         m.ActAdd_Click();
     },
     {}, {kMsgBox, kDim}, true, true, 2, 0, {}, "A.", 2, "Dim", 2},
    {"no Change offered for a removed row", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(1);
         m.ActRemove_Click();
         m.setActWordName("Dim2");
         m.ClearButton_Click();
     },
     {Answer::Change}, {kMsgBox}, true, true, 0, 0, {"W"}, "A.", 1, "", 0},
    {"editing after Add leaves the stored word alone", false,
     [](ActionWordsModel &m) {
         m.setActWordName("P");
         m.setDelimBox("(");
         m.DelimAdd_Click();
         m.ActAdd_Click();
         m.clickDelimeterRow(1);
         m.setToolTipBox("later");
         m.DelimChange_Click();
     },
     {}, {"P/(1"}, false, true, 1, 1, {}, "A.(", 2, "P", 1},
    // A trigger typed from scratch has no listed action to change; Add there puts it into the
    // word before the clicked action is shown, and the word is then uncommitted.
    {"moving to a trigger from one typed from scratch, Add", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(2);
         m.setDelimBox("[");
         m.clickDelimeterRow(1);
         EXPECT_EQ(m.delimeterRows(), (QStringList{"(", "["}));
         EXPECT_EQ(m.delimBoxText(), "(");
     },
     {Answer::Add}, {kDim, kMsgBox}, false, true, 2, 1, {"D"}, "A.[", 1, "MsgBox", 2},
    {"moving to a trigger from one typed from scratch, Discard", true,
     [](ActionWordsModel &m) {
         m.clickActWordRow(2);
         m.setDelimBox("[");
         m.clickDelimeterRow(1);
         EXPECT_EQ(m.delimeterRows(), QStringList{"("});
     },
     // The typed trigger made the word uncommitted; showing an action leaves that as it was.
     {Answer::Discard}, {kDim, kMsgBox}, false, true, 2, 1, {"D"}, "A.", 0, "MsgBox", 2},
    {"re-clicking an edited trigger, Change, then the word's Change", true,
     [](ActionWordsModel &m) {
         editMsgBoxTip(m);
         m.clickDelimeterRow(1);
         EXPECT_EQ(m.toolTipBoxText(), "MsgBox(text)");
         m.ActChange_Click();
     },
     {Answer::Change}, {kDim, "MsgBox/(1=MsgBox(text)"}, true, true, 2, 1, {"Dc"}, "A.(", 2,
     "MsgBox", 2},
    {"saving offers a word typed from scratch", true,
     [](ActionWordsModel &m) {
         m.setActWordName("New");
         EXPECT_TRUE(m.offerPending());
     },
     {Answer::Add}, {kDim, kMsgBox, "New"}, true, true, 0, 0, {"W"}, "A.", 1, "New", 0},
};

} // namespace

TEST(ActionWordsModel, Scenarios)
{
    for (const Scenario &c : kScenarios) {
        SCOPED_TRACE(c.name);
        Page p;
        if (c.fromFile)
            p.m.openWords(fileWords());
        p.answers = c.answers;
        c.steps(p.m);
        const ActionWordsState &s = p.m.state();
        EXPECT_EQ(describe(s.ActWords), c.words);
        EXPECT_EQ(p.m.actWordRows().size(), s.ActWords.size());
        EXPECT_EQ(s.WordSaved, c.wordSaved);
        EXPECT_EQ(s.DelimSaved, c.delimSaved);
        EXPECT_EQ(s.WordIndex, c.wordIndex);
        EXPECT_EQ(s.DelimIndex, c.delimIndex);
        EXPECT_EQ(p.prompts, c.prompts);
        EXPECT_TRUE(p.answers.isEmpty()) << "a scripted answer was not asked for";
        EXPECT_EQ(p.delimiters, c.delimiters);
        EXPECT_EQ(p.marks, c.marks);
        EXPECT_EQ(p.m.actWordNameText(), c.shownName);
        EXPECT_EQ(s.CurrentWord.Name, c.shownName);
        EXPECT_EQ(p.m.actWordSelection().current, c.actRow);
        EXPECT_FALSE(s.InPrompt);
        for (bool inPrompt : p.inPromptWhileAsked)
            EXPECT_TRUE(inPrompt);
        EXPECT_TRUE(p.refusals.isEmpty());
    }
}

TEST(ActionWordsModel, ClearEmptiesAllThreeLevels)
{
    Page p;
    p.m.openWords(fileWords());
    p.m.clickActWordRow(1);
    p.m.clickDelimeterRow(1);              // Dim's word list on a blank
    p.m.clickWordListRow(2);
    p.m.imgIcons_Click(3);
    p.m.ClearButton_Click();               // the trigger edit is the word's: the word prompt asks
    p.m.clickActWordRow(0);
    const ActionWordsState &s = p.m.state();
    EXPECT_EQ(p.prompts, QStringList{"Wc"});
    EXPECT_EQ(describe(s.ActWords), (QStringList{kDim, kMsgBox}));
    EXPECT_EQ(p.m.actWordNameText(), "");
    EXPECT_EQ(p.m.delimBoxText(), "");
    EXPECT_EQ(p.m.toolTipBoxText(), "");
    EXPECT_EQ(p.m.wlstNameText(), "");
    EXPECT_TRUE(p.m.delimeterRows().isEmpty());
    EXPECT_TRUE(s.CurrentWord.Actions.isEmpty());
    EXPECT_TRUE(s.ListWords.isEmpty());
    EXPECT_TRUE(s.ListIcons.isEmpty());
    EXPECT_EQ(p.m.selectedOption(), int(WrdAct::ShowTip));
    EXPECT_TRUE(p.m.toolTipVisible());
    EXPECT_FALSE(p.m.wordListFrameVisible());
    EXPECT_EQ(p.m.borderedIcon(), 1);
    EXPECT_FALSE(p.m.actChangeEnabled());
    EXPECT_FALSE(p.m.delimChangeEnabled());
    EXPECT_FALSE(p.m.wlstChangeEnabled());
    EXPECT_TRUE(s.WordSaved);
    EXPECT_TRUE(s.DelimSaved);
    EXPECT_EQ(s.WordIndex, 0);
    EXPECT_EQ(s.DelimIndex, 0);
    EXPECT_EQ(p.m.focus(), ActionWordsModel::Focus::ActWordName);
    EXPECT_EQ(p.marks, 0);
}

// A quotation mark ends a quoted name in the file and a list word beginning with ";" reads back
// as a comment: both are refused with the text named, and nothing is committed or lost.
TEST(ActionWordsModel, TextsTheFileCannotCarryAreRefused)
{
    Page p;
    p.m.openWords(fileWords());
    p.m.clickActWordRow(1);
    p.m.setActWordName("Say \"hi\"");
    EXPECT_FALSE(p.m.ActChange_Click());
    EXPECT_FALSE(p.m.ActAdd_Click());
    ASSERT_EQ(p.refusals.size(), 2);
    EXPECT_TRUE(p.refusals[0].contains("Say \"hi\"")) << p.refusals[0].toStdString();
    EXPECT_EQ(describe(p.m.state().ActWords), (QStringList{kDim, kMsgBox}));
    EXPECT_FALSE(p.m.state().WordSaved);
    EXPECT_EQ(p.marks, 0);

    // Refused inside the prompt of a click: the edits stay and so does the row they came from.
    p.answers = {Answer::Add};
    p.m.clickActWordRow(2);
    EXPECT_EQ(p.refusals.size(), 3);
    EXPECT_EQ(p.m.actWordNameText(), "Say \"hi\"");
    EXPECT_EQ(p.m.state().WordIndex, 1);
    EXPECT_EQ(p.m.actWordSelection(), (ListSelection{1, true}));
    p.answers = {Answer::Add};
    EXPECT_FALSE(p.m.offerPending()) << "saving must stop when the offered word is refused";

    p.m.clickDelimeterRow(1);
    const QStringList before = p.m.state().ListWords;
    p.m.setWlstName(";x");
    EXPECT_FALSE(p.m.wlstAdd_Click());
    p.m.clickWordListRow(1);
    p.m.setWlstName(";x");
    EXPECT_FALSE(p.m.wlstChange_Click());
    EXPECT_EQ(p.m.state().ListWords, before);
    EXPECT_TRUE(p.refusals.last().contains(";x"));
    p.m.setWlstName("x;");                 // only a leading ";" is a comment
    EXPECT_TRUE(p.m.wlstAdd_Click());
}

TEST(ActionWordsModel, IconOfAListEntryIsStoredAndBorderedAgain)
{
    Page p;
    p.m.setActWordName("Obj");
    p.m.ShowList_Click();
    EXPECT_TRUE(p.m.wordListFrameVisible());
    p.m.setWlstName("Open");
    p.m.imgIcons_Click(5);
    p.m.wlstAdd_Click();
    p.m.setWlstName("Name");
    p.m.imgIcons_Click(6);
    p.m.wlstAdd_Click();
    EXPECT_EQ(p.m.state().ListIcons, (QList<int>{5, 6}));
    EXPECT_EQ(p.m.focus(), ActionWordsModel::Focus::WlstNameSelectAll);
    p.m.clickWordListRow(1);
    EXPECT_EQ(p.m.borderedIcon(), 5);
    EXPECT_EQ(p.m.wlstNameText(), "Open");
    p.m.setDelimBox(".");
    p.m.DelimAdd_Click();
    p.m.ActAdd_Click();
    EXPECT_EQ(describe(p.m.state().ActWords), QStringList{"Obj/.2{Open 5,Name 6}"});

    // A number from a hand-edited file that no icon stands for borders none and is kept.
    Page q;
    q.m.openWords({{"W", {action(2, ".", "", {{"odd", 9}})}}});
    q.m.clickActWordRow(1);
    q.m.clickDelimeterRow(1);
    q.m.clickWordListRow(1);
    EXPECT_EQ(q.m.borderedIcon(), 0);
    q.m.setWlstName("odder");
    q.m.wlstChange_Click();
    EXPECT_EQ(q.m.state().ListIcons, QList<int>{9});
}

// A kind no option stands for takes, when shown, the kind of the option selected before; the
// action in the word keeps its kind, tip and list until it is changed.
TEST(ActionWordsModel, UnknownActionKindFromAFile)
{
    Page p;
    p.m.openWords({{"Odd", {action(2, "(", "", {{"a", 1}}), action(4, ".", "tip", {{"b", 2}})}}});
    p.m.clickActWordRow(1);
    p.m.clickDelimeterRow(1);
    EXPECT_EQ(p.m.selectedOption(), 2);
    p.m.clickDelimeterRow(2);
    const ActionWordsState &s = p.m.state();
    EXPECT_TRUE(p.prompts.isEmpty());
    EXPECT_EQ(p.m.selectedOption(), 2);
    EXPECT_EQ(s.CurrentAct.Action, 2);
    EXPECT_EQ(s.CurrentAct.tipText, "tip");
    EXPECT_EQ(s.ListWords, QStringList{"b"});
    EXPECT_EQ(s.CurrentWord.Actions[1].Action, 4);
    EXPECT_EQ(s.ActWords[0].Actions[1].Action, 4);
    EXPECT_TRUE(s.WordSaved) << "showing an action commits nothing";
    EXPECT_TRUE(s.DelimSaved);
}

TEST(ActionWordsModel, CaptionsFollowTheFields)
{
    Page p;
    EXPECT_EQ(p.m.delimetersFrameCaption(), "Word Delimeters for [word]");
    EXPECT_EQ(p.m.toolTipLabelCaption(), "Tool T&ip for [delim] of [word]");
    p.m.setActWordName("MsgBox");
    p.m.setDelimBox("((");                 // one character
    EXPECT_EQ(p.m.delimBoxText(), "(");
    EXPECT_EQ(p.m.delimetersFrameCaption(), "Word Delimeters for [MsgBox]");
    EXPECT_EQ(p.m.actionFrameCaption(), "Action for [(]");
    EXPECT_EQ(p.m.wordListFrameCaption(), "Word List for [(]");
    EXPECT_EQ(p.m.toolTipLabelCaption(), "Tool T&ip for [(] of [MsgBox]");
    EXPECT_EQ(p.m.defaultButton(), ActionWordsModel::DefaultButton::DelimAdd);
    p.m.setActWordName("Box");
    EXPECT_EQ(p.m.defaultButton(), ActionWordsModel::DefaultButton::ActAdd);
}
