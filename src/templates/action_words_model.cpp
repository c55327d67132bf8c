/*
 * Holds the edits of three nested levels (word, trigger action, list entry) and moves them up one
 * level at a time. The setters for name, delimiter and tip write into CurrentWord or CurrentAct
 * and clear the saved flags; Add and Change then store a clone in the list above. ShowActWord and
 * ShowDelimAction go the other way, loading the selected row into the boxes after offering pending
 * edits through promptProcedure. Loading runs the same setters, so both restore the saved flags as
 * their last step. List entries gather in ListWords and ListIcons and reach CurrentAct through
 * StoreWordList, just before the trigger is cloned.
 */
#include "templates/action_words_model.h"

namespace qv {

namespace {
QString bracketed(const QString &text) { return QStringLiteral("[") + text + QStringLiteral("]"); }
} // namespace

ActionWordsModel::ActionWordsModel(Hooks hooks) : m_hooks(std::move(hooks))
{
    // "Show Tool Tip" is selected at creation; an action added before any option is clicked is
    // a tool tip, not a kind no reader knows.
    s.CurrentAct.Action = WrdAct::ShowTip;
}

QStringList ActionWordsModel::actWordRows() const
{
    QStringList rows;
    for (const ActionWordRow &w : s.ActWords)
        rows << w.Name;
    return rows;
}

QStringList ActionWordsModel::delimeterRows() const
{
    QStringList rows;
    for (const WrdAct &a : s.CurrentWord.Actions)
        rows << a.Delimeter;
    return rows;
}

// ---- boxes ----

void ActionWordsModel::setActWordName(const QString &text)
{
    if (text == m_actWordName)
        return;
    m_actWordName = text;
    ActWordName_Change();
}

// A trigger is one character, so the text is cut before the comparison: with "a" in the box, "ab"
// becomes "a" again, counts as no change and leaves the saved flags alone.
void ActionWordsModel::setDelimBox(const QString &text)
{
    const QString one = text.left(1);
    if (one == m_delimBox)
        return;
    m_delimBox = one;
    DelimBox_Change();
}

void ActionWordsModel::setToolTipBox(const QString &text)
{
    if (text == m_toolTipBox)
        return;
    m_toolTipBox = text;
    ToolTipBox_Change();
}

// Leaves both saved flags as they are: the text is not part of the trigger until wlstAdd_Click or
// wlstChange_Click puts it into ListWords.
void ActionWordsModel::setWlstName(const QString &text)
{
    if (text == m_wlstName)
        return;
    m_wlstName = text;
    m_default = DefaultButton::WlstAdd;
}

// Clears WordSaved even when the text comes from a loaded row, so a caller that loads must set the
// flag again afterwards.
void ActionWordsModel::ActWordName_Change()
{
    m_delimFrameCaption = QStringLiteral("Word Delimeters for ") + bracketed(m_actWordName);
    m_toolTipLabelCaption = QStringLiteral("Tool T&ip for ") + bracketed(m_delimBox)
                            + QStringLiteral(" of ") + bracketed(m_actWordName);
    s.CurrentWord.Name = m_actWordName;
    s.WordSaved = false;
    m_default = DefaultButton::ActAdd;
}

void ActionWordsModel::setDelimCaptions()
{
    m_actionFrameCaption = QStringLiteral("Action for ") + bracketed(m_delimBox);
    m_wordListFrameCaption = QStringLiteral("Word List for ") + bracketed(m_delimBox);
    m_toolTipLabelCaption = QStringLiteral("Tool T&ip for ") + bracketed(m_delimBox)
                            + QStringLiteral(" of ") + bracketed(m_actWordName);
}

// A trigger belongs to a word, so an edit here leaves both levels uncommitted.
void ActionWordsModel::DelimBox_Change()
{
    s.DelimSaved = false;
    s.WordSaved = false;
    s.CurrentAct.Delimeter = m_delimBox;
    setDelimCaptions();
    m_default = DefaultButton::DelimAdd;
}

void ActionWordsModel::ToolTipBox_Change()
{
    s.CurrentAct.tipText = m_toolTipBox;
    s.DelimSaved = false;
    s.WordSaved = false;
    m_default = DefaultButton::DelimAdd;
}

// ---- lists ----

namespace {
// Row 0 keeps the current row and drops the selection: {3, true} becomes {3, false}. canAct then
// fails, which makes the Show methods disable Change and Remove.
void select(ListSelection &sel, int row)
{
    if (row > 0)
        sel = {row, true};
    else
        sel.selected = false;
}
} // namespace

void ActionWordsModel::selectActWordRow(int row) { select(m_actSel, row); }
void ActionWordsModel::selectDelimeterRow(int row) { select(m_delimSel, row); }
void ActionWordsModel::selectWordListRow(int row) { select(m_wordSel, row); }

// The upper bound also rejects a row number left over from a longer list: current 4 with a count
// of 3 gives false.
bool ActionWordsModel::canAct(const ListSelection &sel, int count)
{
    return count > 0 && sel.selected && sel.current >= 1 && sel.current <= count;
}

// ---- the prompt ----

bool ActionWordsModel::promptProcedure(Level level, bool ownWindow)
{
    const bool word = level == Level::Word;
    PromptRequest request{word ? kActionWordChanged : kDelimeterActionChanged,
                          (word ? s.WordIndex : s.DelimIndex) != 0, ownWindow};
    // Prompts can nest: ActAdd_Click, run from a word prompt, may open a trigger prompt. Restoring
    // the earlier value instead of false lets the outer handler still see that it runs inside a
    // prompt.
    const bool wasInPrompt = s.InPrompt;
    s.InPrompt = true;
    Answer answer = m_hooks.prompt ? m_hooks.prompt(request) : Answer::Discard;
    // With no source row there is nothing to overwrite, so a Change given anyway counts as
    // Discard.
    if (answer == Answer::Change && !request.changeEnabled)
        answer = Answer::Discard;
    bool ok = true;
    if (answer == Answer::Add)
        ok = word ? ActAdd_Click() : DelimAdd_Click();
    else if (answer == Answer::Change)
        ok = word ? ActChange_Click() : DelimChange_Click();
    s.InPrompt = wasInPrompt;
    return ok;
}

bool ActionWordsModel::offerPending()
{
    // The lower level first: its Add puts the action into the word, which is then offered too.
    if (!s.DelimSaved) {
        // The result is not needed, as DelimAdd_Click and DelimChange_Click return true on every
        // path. The flag is set by hand because Discard leaves it false, and ActAdd_Click would
        // then ask about the same trigger again.
        promptProcedure(Level::Trigger, false);
        s.DelimSaved = true;
    }
    if (!s.WordSaved) {
        // False comes from a refused name. WordSaved then stays false, so the word is offered
        // again next time.
        if (!promptProcedure(Level::Word, false))
            return false;
        s.WordSaved = true;
    }
    return true;
}

// ---- refusals ----

QString ActionWordsModel::nameProblem(const QString &name)
{
    if (!name.contains(QLatin1Char('"')))
        return {};
    return QStringLiteral("The action word ") + bracketed(name)
           + QStringLiteral(" cannot be kept: a name may not hold a quotation mark (\").");
}

QString ActionWordsModel::listWordProblem(const QString &word)
{
    if (!word.startsWith(QLatin1Char(';')))
        return {};
    return QStringLiteral("The list word ") + bracketed(word)
           + QStringLiteral(" cannot be kept: a list word may not begin with \";\".");
}

// True means the text was refused, whether or not a handler is there to show the message; an empty
// message means the text is acceptable.
bool ActionWordsModel::refuse(const QString &message)
{
    if (message.isEmpty())
        return false;
    if (m_hooks.refused)
        m_hooks.refused(message);
    return true;
}

bool ActionWordsModel::nameRefused(const QString &name) { return refuse(nameProblem(name)); }

bool ActionWordsModel::listWordRefused(const QString &word) { return refuse(listWordProblem(word)); }

void ActionWordsModel::markChanged()
{
    if (m_hooks.markChanged)
        m_hooks.markChanged();
}

// ---- word level ----

bool ActionWordsModel::ActAdd_Click()
{
    // Checked before the nested prompt and before markChanged, so a refused name leaves the state
    // as it was.
    if (nameRefused(s.CurrentWord.Name))
        return false;
    // Has to come before AddActWord: an Add or Change chosen here alters CurrentWord.Actions,
    // which is cloned below. After Discard the word is stored without the pending trigger edit.
    if (!s.DelimSaved)
        promptProcedure(Level::Trigger, true);
    markChanged();
    AddActWord(s.CurrentWord);
    s.WordSaved = true;
    // Outside a prompt the new row is selected and loaded; with two words before, that is row 3.
    // WordSaved is already true, so ShowActWord does not prompt. Inside a prompt the selection is
    // left alone, because the user's move to another row is still in progress.
    if (!s.InPrompt) {
        m_actSel = {int(s.ActWords.size()), true};
        ShowActWord(false);
    }
    m_focus = Focus::ClearButton;
    return true;
}

bool ActionWordsModel::ActChange_Click()
{
    // Inside a prompt the selection may already be on the new row. With row 2 loaded and row 5
    // clicked, WordIndex is 2 and current is 5, and the edits belong to row 2.
    const int i = s.InPrompt ? s.WordIndex : m_actSel.current;
    // Having no row to change is not a refusal, so the result is true and a calling prompt carries
    // on.
    if (i < 1 || i > s.ActWords.size())
        return true;
    if (nameRefused(s.CurrentWord.Name))
        return false;
    // A pending trigger action is offered here as the word's Add offers it.
    if (!s.DelimSaved)
        promptProcedure(Level::Trigger, true);
    markChanged();
    s.ActWords[i - 1] = CloneWord(s.CurrentWord);
    s.WordSaved = true;
    return true;
}

void ActionWordsModel::ActRemove_Click()
{
    const int i = m_actSel.current;
    if (i < 1 || i > s.ActWords.size())
        return;
    markChanged();
    s.ActWords.removeAt(i - 1);
    // Rows after the removed one move up, so the old number would point at another word. With an
    // empty selection ShowActWord disables the buttons and sets WordIndex to 0, while the boxes
    // keep their text as a possible new word.
    m_actSel = {};
    ShowActWord(false);
}

void ActionWordsModel::ClearButton_Click()
{
    // A refused name stops the clearing before any field is touched, so the edits survive.
    if (!s.WordSaved && !promptProcedure(Level::Word, false))
        return;
    setActWordName(QString());
    s.CurrentWord.Actions.clear();
    m_delimSel = {};
    m_option = WrdAct::ShowTip;
    ShowActionOption();
    s.ListWords.clear();
    s.ListIcons.clear();
    m_wordSel = {};
    setWlstName(QString());
    setToolTipBox(QString());
    setDelimBox(QString());
    ClearIconBorders();
    m_icon = 1;
    ShowActWord(true);
    ShowDelimAction(true);
    ShowListWord(true);
    // The setters and ShowActionOption above mark both levels as edited; setting the flags last
    // makes the empty page count as committed.
    s.WordSaved = true;
    s.DelimSaved = true;
    m_focus = Focus::ActWordName;
}

void ActionWordsModel::ShowActWord(bool clear)
{
    // This path neither prompts nor empties the boxes. Pending edits stay, but with WordIndex at 0
    // a later prompt can offer Add and not Change.
    if (clear || !canAct(m_actSel, int(s.ActWords.size()))) {
        m_actEnabled = false;
        s.WordIndex = 0;
        return;
    }
    // Taken before the prompt and still valid after it: Add appends at the end and Change replaces
    // in place, so row i keeps its number.
    const int i = m_actSel.current;
    m_actEnabled = true;
    // The prompt's Change writes over WordIndex, the row the fields came from, not row i.
    if (!s.WordSaved && !promptProcedure(Level::Word, false)) {
        // Refused: the edits stay, and so does the row they came from.
        m_actSel = {s.WordIndex, s.WordIndex != 0};
        m_actEnabled = s.WordIndex != 0;
        return;
    }
    s.WordIndex = i;
    const ActionWordRow w = s.ActWords[i - 1];
    setActWordName(w.Name);
    // Set again here because setActWordName returns early when the name is already in the box.
    m_delimFrameCaption = QStringLiteral("Word Delimeters for ") + bracketed(m_actWordName);
    // Empties the trigger selection, so the ShowDelimAction call that follows takes its disabling
    // path and sets DelimIndex to 0.
    LoadWordActions(w);
    ShowDelimAction(false);
    s.WordSaved = true;
}

void ActionWordsModel::LoadWordActions(const ActionWordRow &w)
{
    s.CurrentWord.Actions.clear();
    m_delimSel = {};
    for (const WrdAct &a : w.Actions)
        s.CurrentWord.Actions.append(CloneWrdAct(a));
    s.DelimSaved = true;
}

void ActionWordsModel::AddActWord(const ActionWordRow &w) { s.ActWords.append(CloneWord(w)); }

// Appends to the rows already held. Both flags are set before the Show calls so that these raise
// no prompt.
void ActionWordsModel::openWords(const QList<ActionWordRow> &words)
{
    for (const ActionWordRow &w : words)
        AddActWord(w);
    s.WordSaved = true;
    s.DelimSaved = true;
    ShowActWord(false);
    ShowDelimAction(false);
    ShowListWord(false);
}

// ---- trigger level ----

void ActionWordsModel::clickOption(int kind)
{
    m_option = kind;
    ShowActionOption();
}

void ActionWordsModel::ShowActionOption()
{
    switch (m_option) {
    case WrdAct::ShowTip:
        s.CurrentAct.Action = WrdAct::ShowTip;
        m_toolTipVisible = true;
        m_wordListVisible = false;
        break;
    case WrdAct::ShowWordList:
        s.CurrentAct.Action = WrdAct::ShowWordList;
        m_toolTipVisible = false;
        m_wordListVisible = true;
        break;
    case WrdAct::LearnSynonym:
        s.CurrentAct.Action = WrdAct::LearnSynonym;
        m_toolTipVisible = false;
        m_wordListVisible = false;
        break;
    default:
        break;
    }
    s.DelimSaved = false;
    s.WordSaved = false;
}

bool ActionWordsModel::triggerMissingFrom(const QString &delimiters, const QString &trigger)
{
    return !trigger.isEmpty() && trigger != QLatin1String(" ")
           && !delimiters.contains(trigger, Qt::CaseSensitive);
}

void ActionWordsModel::validateTrigger()
{
    // Without the hook the set counts as empty, so any trigger other than a blank is missing from
    // it. With the set ".(" and the trigger "," the new set is ".(,".
    const QString set = m_hooks.delimiters ? m_hooks.delimiters() : QString();
    if (!triggerMissingFrom(set, m_delimBox))
        return;
    if (m_hooks.setDelimiters)
        m_hooks.setDelimiters(set + m_delimBox);
    // Reached when the set lacked the trigger. The addition is not taken back if the word itself
    // is discarded later.
    markChanged();
}

bool ActionWordsModel::DelimAdd_Click()
{
    validateTrigger();
    // CurrentAct does not follow list edits as they happen, so the clone below would carry the old
    // list without this step.
    StoreWordList();
    s.CurrentWord.Actions.append(CloneWrdAct(s.CurrentAct));
    s.DelimSaved = true;
    // The action has reached CurrentWord but not ActWords, so the word now needs its own Add or
    // Change.
    s.WordSaved = false;
    if (!s.InPrompt) {
        m_delimSel = {int(s.CurrentWord.Actions.size()), true};
        ShowDelimAction(false);
    }
    m_focus = Focus::DelimBox;
    return true;
}

bool ActionWordsModel::DelimChange_Click()
{
    // As in ActChange_Click, a prompt writes to the row the fields came from and not to the row
    // just clicked.
    const int i = s.InPrompt ? s.DelimIndex : m_delimSel.current;
    if (i < 1 || i > s.CurrentWord.Actions.size())
        return true;
    validateTrigger();
    StoreWordList();
    s.CurrentWord.Actions[i - 1] = CloneWrdAct(s.CurrentAct);
    s.DelimSaved = true;
    s.WordSaved = false;
    return true;
}

void ActionWordsModel::DelimRemove_Click()
{
    const int i = m_delimSel.current;
    if (i < 1 || i > s.CurrentWord.Actions.size())
        return;
    s.CurrentWord.Actions.removeAt(i - 1);
    // DelimIndex would be wrong once later rows move up; the empty selection makes ShowDelimAction
    // set it to 0.
    m_delimSel = {};
    ShowDelimAction(false);
    s.WordSaved = false;
}

void ActionWordsModel::ShowDelimAction(bool clear)
{
    if (clear || !canAct(m_delimSel, int(s.CurrentWord.Actions.size()))) {
        m_delimEnabled = false;
        s.DelimIndex = 0;
        return;
    }
    const int i = m_delimSel.current;
    if (!s.DelimSaved && !promptProcedure(Level::Trigger, false)) {
        m_delimSel = {s.DelimIndex, s.DelimIndex != 0};
        return;
    }
    s.DelimIndex = i;
    m_delimEnabled = true;
    s.CurrentAct = CloneWrdAct(s.CurrentWord.Actions[i - 1]);
    // The setters below clear WordSaved although nothing was edited. The earlier value is put back
    // rather than true, since after DelimAdd_Click the word really is uncommitted.
    const bool wordSaved = s.WordSaved;
    setDelimBox(s.CurrentAct.Delimeter);
    // Needed when the delimiter equals the box text: setDelimBox then does nothing, and the
    // captions could still show the initial "[delim]".
    setDelimCaptions();
    // A kind no option stands for leaves the option selected before.
    if (s.CurrentAct.Action >= WrdAct::ShowTip && s.CurrentAct.Action <= WrdAct::LearnSynonym)
        m_option = s.CurrentAct.Action;
    setToolTipBox(s.CurrentAct.tipText);
    LoadWordList(s.CurrentAct);
    ShowListWord(false);
    // Writes the option's kind into CurrentAct. A kind outside 1 to 3 is thus replaced in the
    // fields, while the stored action keeps it until a Change.
    ShowActionOption();
    s.DelimSaved = true;
    s.WordSaved = wordSaved;
}

// ---- word-list level ----

bool ActionWordsModel::wlstAdd_Click()
{
    if (listWordRefused(m_wlstName))
        return false;
    // Read before ShowListWord, which resets the border from the list. With no icon bordered the
    // entry gets icon 1.
    const int icon = GetSelectedIcon();
    s.ListWords.append(m_wlstName);
    s.ListIcons.append(icon ? icon : 1);
    m_wordSel = {int(s.ListWords.size()), true};
    ShowListWord(false);
    s.DelimSaved = false;
    s.WordSaved = false;
    m_focus = Focus::WlstNameSelectAll;
    return true;
}

bool ActionWordsModel::wlstChange_Click()
{
    const int i = m_wordSel.current;
    if (i < 1 || i > s.ListWords.size())
        return true;
    if (listWordRefused(m_wlstName))
        return false;
    s.ListWords[i - 1] = m_wlstName;
    // With no icon bordered (a number from the file that no icon stands for) it is kept.
    if (const int icon = GetSelectedIcon())
        s.ListIcons[i - 1] = icon;
    s.DelimSaved = false;
    s.WordSaved = false;
    return true;
}

void ActionWordsModel::wlstRemove_Click()
{
    const int i = m_wordSel.current;
    if (i < 1 || i > s.ListWords.size())
        return;
    // ListWords and ListIcons are matched by position, so both must lose the same index or later
    // words would take on their neighbour's icon.
    s.ListWords.removeAt(i - 1);
    s.ListIcons.removeAt(i - 1);
    m_wordSel = {};
    ShowListWord(false);
    s.DelimSaved = false;
    s.WordSaved = false;
}

// An index outside 1 to 7 leaves no icon bordered. The chosen icon reaches ListIcons when
// wlstAdd_Click or wlstChange_Click runs.
void ActionWordsModel::imgIcons_Click(int index)
{
    ClearIconBorders();
    if (index >= 1 && index <= 7)
        m_icon = index;
    s.DelimSaved = false;
    s.WordSaved = false;
}

// Unlike the other two Show methods this one does not prompt: moving to another row replaces the
// text and icon in the boxes at once.
void ActionWordsModel::ShowListWord(bool clear)
{
    if (clear || !canAct(m_wordSel, int(s.ListWords.size()))) {
        m_wlstEnabled = false;
        return;
    }
    const int i = m_wordSel.current;
    m_wlstEnabled = true;
    setWlstName(s.ListWords[i - 1]);
    ClearIconBorders();
    // value() gives 0 for a missing entry, and a number such as 12 matches no icon; in both cases
    // no border is shown.
    const int icon = s.ListIcons.value(i - 1);
    if (icon >= 1 && icon <= 7)
        m_icon = icon;
}

void ActionWordsModel::LoadWordList(const WrdAct &a)
{
    s.ListWords = a.fillWordList();
    s.ListIcons = a.fillIconList();
    m_wordSel = {};
}

// Needs ListIcons to be at least as long as ListWords, as it is indexed without a check. The count
// is written even when it is 0, which is how an emptied list reaches the action. Rows count from 1
// in WrdAct and from 0 in the lists.
void ActionWordsModel::StoreWordList()
{
    const int n = int(s.ListWords.size());
    s.CurrentAct.setNumberOfWords(n);
    for (int i = 1; i <= n; ++i) {
        s.CurrentAct.setWordList(i, s.ListWords[i - 1]);
        s.CurrentAct.setIconList(i, s.ListIcons[i - 1]);
    }
}

// ---- copies ----

WrdAct ActionWordsModel::CloneWrdAct(const WrdAct &a)
{
    WrdAct c;
    c.Action = a.Action;
    c.Delimeter = a.Delimeter;
    c.tipText = a.tipText;
    const int n = a.numberOfWords();
    c.setNumberOfWords(n);
    for (int i = 1; i <= n; ++i) {
        c.setIconList(i, a.iconList(i));
        c.setWordList(i, a.wordList(i));
    }
    return c;
}

// Clones the actions one by one, so later edits to CurrentWord do not reach the stored row until
// Change writes them.
ActionWordRow ActionWordsModel::CloneWord(const ActionWordRow &w)
{
    ActionWordRow c;
    c.Name = w.Name;
    for (const WrdAct &a : w.Actions)
        c.Actions.append(CloneWrdAct(a));
    return c;
}

} // namespace qv
