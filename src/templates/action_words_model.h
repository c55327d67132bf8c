#pragma once
// The Action Words page of the template editor without its window: three nested levels (the word,
// one trigger action of it, one entry of that action's word list), each committed to the level
// above with Add or Change, and the change prompt that asks before uncommitted edits are dropped.
//
// The page's boxes, lists and buttons are mirrored here as plain state; the window copies user
// input in through the setters and handlers below and shows what the state says. Setting a box
// runs its change handler only when its text really changes, as a text box does. Lists never
// select a row by themselves. The change prompt is answered through a callback: it returns the
// choice and the model then runs the handler with InPrompt set, so no prompt is kept open hidden.

#include "common/records.h"
#include "editor/template_file.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace qv {

inline const QString kActionWordChanged = QStringLiteral("Action Word Changed");
inline const QString kDelimeterActionChanged = QStringLiteral("Delimeter Action Changed");

// The fields of the page. Every list keeps its rows and records together: the rows of the word
// list are the names in ActWords, those of the trigger list the delimiters in CurrentWord.Actions,
// those of the word-list list the entries of ListWords.
struct ActionWordsState {
    QList<ActionWordRow> ActWords;
    ActionWordRow CurrentWord;         // its actions are private copies without keys
    WrdAct CurrentAct;                 // its kind follows the option selected at creation
    QStringList ListWords;
    QList<int> ListIcons;
    bool WordSaved = true;
    bool DelimSaved = true;
    int WordIndex = 0;                 // 1-based row the word fields came from; 0 none
    int DelimIndex = 0;                // 1-based row the trigger fields came from; 0 none
    bool InPrompt = false;
};

// A list view's focus: the current row (1-based, 0 none) and whether it is also selected.
struct ListSelection {
    int current = 0;
    bool selected = false;
    bool operator==(const ListSelection &) const = default;
};

class ActionWordsModel {
public:
    enum class Answer { Add, Change, Discard };
    struct PromptRequest {
        QString caption;               // kActionWordChanged or kDelimeterActionChanged
        bool changeEnabled = false;    // false when there is no listed entry to change
        bool ownWindow = false;        // the word's Add and Change ask in a prompt of their own
    };
    enum class DefaultButton { None, ActAdd, DelimAdd, WlstAdd };
    enum class Focus { None, ActWordName, ClearButton, DelimBox, WlstNameSelectAll };

    struct Hooks {
        // Without a handler every prompt counts as Discard.
        std::function<Answer(const PromptRequest &)> prompt;
        // A text the file cannot carry was refused; the message names it.
        std::function<void(const QString &message)> refused;
        std::function<void()> markChanged;
        // The General page's delimiter set; setDelimiters runs that box's own rules.
        std::function<QString()> delimiters;
        std::function<void(const QString &)> setDelimiters;
    };

    explicit ActionWordsModel(Hooks hooks = {});

    const ActionWordsState &state() const { return s; }

    // ---- what the window shows ----
    QString actWordNameText() const { return m_actWordName; }
    QString delimBoxText() const { return m_delimBox; }
    QString toolTipBoxText() const { return m_toolTipBox; }
    QString wlstNameText() const { return m_wlstName; }
    int selectedOption() const { return m_option; }   // 1 tip, 2 list, 3 synonym; 0 none
    int borderedIcon() const { return m_icon; }        // 1-7; 0 none
    QString delimetersFrameCaption() const { return m_delimFrameCaption; }
    QString actionFrameCaption() const { return m_actionFrameCaption; }
    QString wordListFrameCaption() const { return m_wordListFrameCaption; }
    QString toolTipLabelCaption() const { return m_toolTipLabelCaption; }
    bool toolTipVisible() const { return m_toolTipVisible; }
    bool wordListFrameVisible() const { return m_wordListVisible; }
    bool actChangeEnabled() const { return m_actEnabled; }      // ActChange and ActRemove
    bool delimChangeEnabled() const { return m_delimEnabled; }  // DelimChange and DelimRemove
    bool wlstChangeEnabled() const { return m_wlstEnabled; }    // wlstChange and wlstRemove
    DefaultButton defaultButton() const { return m_default; }
    Focus focus() const { return m_focus; }
    // The focus request of the last handler, once: the window moves the focus only when asked.
    Focus takeFocus() { return std::exchange(m_focus, Focus::None); }
    QStringList actWordRows() const;
    QStringList delimeterRows() const;
    const QStringList &wordListRows() const { return s.ListWords; }
    ListSelection actWordSelection() const { return m_actSel; }
    ListSelection delimeterSelection() const { return m_delimSel; }
    ListSelection wordListSelection() const { return m_wordSel; }

    // ---- input: boxes (each runs its change handler on a real change) ----
    void setActWordName(const QString &text);
    void setDelimBox(const QString &text);
    void setToolTipBox(const QString &text);
    void setWlstName(const QString &text);
    // The user moved a list's focus: row 0 is a click on empty space (the current row stays,
    // unselected). No handler runs.
    void selectActWordRow(int row);
    void selectDelimeterRow(int row);
    void selectWordListRow(int row);

    // ---- handlers ----
    void ActWordList_Click() { ShowActWord(false); }
    void ActWordList_KeyUp() { ShowActWord(false); }
    void DelimetersList_Click() { ShowDelimAction(false); }
    void DelimetersList_KeyUp() { ShowDelimAction(false); }
    void WordList_Click() { ShowListWord(false); }
    void WordList_KeyUp() { ShowListWord(false); }
    // A click on a row (0: on empty space) and its Click handler.
    void clickActWordRow(int row) { selectActWordRow(row); ActWordList_Click(); }
    void clickDelimeterRow(int row) { selectDelimeterRow(row); DelimetersList_Click(); }
    void clickWordListRow(int row) { selectWordListRow(row); WordList_Click(); }

    // The public handlers. False when a text the file cannot carry was refused (nothing changed).
    bool ActAdd_Click();
    bool ActChange_Click();
    bool DelimAdd_Click();
    bool DelimChange_Click();
    void ActRemove_Click();
    void ClearButton_Click();
    void DelimRemove_Click();
    bool wlstAdd_Click();
    bool wlstChange_Click();
    void wlstRemove_Click();
    void ShowTip_Click() { clickOption(WrdAct::ShowTip); }
    void ShowList_Click() { clickOption(WrdAct::ShowWordList); }
    void AddSynonym_Click() { clickOption(WrdAct::LearnSynonym); }
    void imgIcons_Click(int index);

    // ---- the editor's use of the page ----
    // Opening a template: every word through AddActWord, then both levels committed and shown.
    void openWords(const QList<ActionWordRow> &words);
    // Before saving or closing: every uncommitted edit is offered through the prompt, with or
    // without a listed entry. False when a commit chosen there was refused: do not save.
    bool offerPending();

    // ---- operations ----
    void ShowActWord(bool clear);
    void ShowDelimAction(bool clear);
    void ShowListWord(bool clear);
    void ClearIconBorders() { m_icon = 0; }
    int GetSelectedIcon() const { return m_icon; }
    void ShowActionOption();
    void LoadWordActions(const ActionWordRow &w);
    void LoadWordList(const WrdAct &a);
    void StoreWordList();
    void AddActWord(const ActionWordRow &w);
    static ActionWordRow CloneWord(const ActionWordRow &w);
    static WrdAct CloneWrdAct(const WrdAct &a);

    // The trigger goes into the delimiter set when it is neither there (case-sensitive) nor a
    // single blank; an empty trigger never does.
    static bool triggerMissingFrom(const QString &delimiters, const QString &trigger);
    // What the file cannot carry: the message naming it, or "".
    static QString nameProblem(const QString &name);
    static QString listWordProblem(const QString &word);

private:
    enum class Level { Word, Trigger };
    // The change prompt and the handler of its answer. False when that handler refused.
    bool promptProcedure(Level level, bool ownWindow);
    void ActWordName_Change();
    void DelimBox_Change();
    void ToolTipBox_Change();
    void clickOption(int kind);
    void validateTrigger();
    void markChanged();
    bool refuse(const QString &message);
    bool nameRefused(const QString &name);
    bool listWordRefused(const QString &word);
    void setDelimCaptions();
    static bool canAct(const ListSelection &sel, int count);

    Hooks m_hooks;
    ActionWordsState s;
    QString m_actWordName, m_delimBox, m_toolTipBox, m_wlstName;
    int m_option = WrdAct::ShowTip;
    int m_icon = 1;
    QString m_delimFrameCaption = QStringLiteral("Word Delimeters for [word]");
    QString m_actionFrameCaption = QStringLiteral("Action for [delim]");
    QString m_wordListFrameCaption = QStringLiteral("Word List for [delim]");
    QString m_toolTipLabelCaption = QStringLiteral("Tool T&ip for [delim] of [word]");
    bool m_toolTipVisible = true;
    bool m_wordListVisible = false;
    bool m_actEnabled = false, m_delimEnabled = false, m_wlstEnabled = false;
    DefaultButton m_default = DefaultButton::None;
    Focus m_focus = Focus::None;
    ListSelection m_actSel, m_delimSel, m_wordSel;
};

} // namespace qv
