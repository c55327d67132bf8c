#pragma once
// Message boxes with the classic button sets, icons and result codes.
// Tests install a responder that answers instead of a real dialog.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace qv {

// Button sets, icons and the default button add up to one style value.
namespace MsgBoxButtons {
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
} // namespace MsgBoxButtons

namespace MsgBoxIcon {
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
} // namespace MsgBoxIcon

namespace MsgBoxDefault {
inline constexpr int Button1 = 0;
inline constexpr int Button2 = 256;
inline constexpr int Button3 = 512;
} // namespace MsgBoxDefault

// The button the user chose.
namespace MsgBoxResult {
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgBoxResult

struct MsgBoxCall {
    QString prompt;
    int buttons = MsgBoxButtons::OKOnly;
    QString title;
};

using MsgBoxResponder = std::function<int(const MsgBoxCall &)>;

// Shows a modal message box; an empty title means the product name.
int MsgBox(const QString &prompt, int buttons = MsgBoxButtons::OKOnly, const QString &title = QString(),
           QWidget *parent = nullptr);

// Answers every following MsgBox without showing a window; an empty function restores dialogs.
void setMsgBoxResponder(MsgBoxResponder responder);

// RAII form for tests: records every call and answers from a script (default: the first
// button's result, MsgBoxResult::OK / MsgBoxResult::Yes / MsgBoxResult::Abort / MsgBoxResult::Retry).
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
