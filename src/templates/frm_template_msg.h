#pragma once
// The change prompt of the template editor's Action Words page: asks whether edits not yet
// committed to the level above are added as a new entry, written over the entry they came
// from, or discarded. Its caption names the level. It only returns the choice; the page runs
// the matching handler once the prompt has closed.

#include "platform/form_controls.h"
#include "templates/action_words_model.h"

#include <QPointer>

namespace qv {

class frmTemplateMsg : public DialogForm {
    Q_OBJECT
public:
    using Answer = ActionWordsModel::Answer;

    explicit frmTemplateMsg(QWidget *owner);

    // A new prompt for the request, shown modally over `owner`; the user's choice. Enter is
    // Add; Esc and the close box are Discard; Change only when the request offers it.
    static Answer ask(QWidget *owner, const ActionWordsModel::PromptRequest &request);

    // The editor whose page asked.
    QPointer<QWidget> OwnerWin;
    Label *Label1 = nullptr;
    QWidget *IconPos = nullptr;        // marks where the question icon stands
    Label *IconImage = nullptr;        // the question icon, drawn at IconPos
    CommandButton *AddButton = nullptr, *ChangeButton = nullptr, *DiscardButton = nullptr;

    Answer answer() const { return m_answer; }

protected:
    void Form_Load() override;

private:
    void choose(Answer a);
    Answer m_answer = Answer::Discard;
};

} // namespace qv
