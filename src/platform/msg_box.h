#pragma once
// Message boxes with the classic button sets, icons and result codes.
// Tests install a responder that answers instead of a real dialog.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace qv {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MsgBoxCall {
    QString prompt;
    int buttons = vbOKOnly;
    QString title;
};

using MsgBoxResponder = std::function<int(const MsgBoxCall &)>;

// Shows a modal message box; an empty title means the product name.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = QString(),
           QWidget *parent = nullptr);

// Answers every following MsgBox without showing a window; an empty function restores dialogs.
void setMsgBoxResponder(MsgBoxResponder responder);

// RAII form for tests: records every call and answers from a script (default: the first
// button's result, vbOK / vbYes / vbAbort / vbRetry).
class ScriptedMsgBox {
public:
    ScriptedMsgBox();
    explicit ScriptedMsgBox(MsgBoxResponder answer);
    ~ScriptedMsgBox();
    ScriptedMsgBox(const ScriptedMsgBox &) = delete;
    ScriptedMsgBox &operator=(const ScriptedMsgBox &) = delete;

    // Answers given in order; when they run out the default applies.
    void queue(int result) { m_queue.push_back(result); }
    const std::vector<MsgBoxCall> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    int answer(const MsgBoxCall &call);
    MsgBoxResponder m_answer;
    std::vector<int> m_queue;
    std::vector<MsgBoxCall> m_calls;
    MsgBoxResponder m_previous;
};

} // namespace qv
