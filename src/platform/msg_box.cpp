/*
 * Shows a modal message box described by one packed integer and returns the chosen button as a
 * result constant. The low three bits select the buttons, bits 4 to 6 the icon and bits 8 and 9
 * the default button. A responder shared by the whole process, when set, answers in place of the
 * dialog. ScriptedMsgBox installs itself as that responder for its lifetime, records the calls and
 * then puts the previous one back.
 */
#include "platform/msg_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qv {

namespace {
MsgBoxResponder &responder()
{
    // Created on first use and empty until set, which means that real dialogs are shown.
    static MsgBoxResponder r;
    return r;
}

int firstButtonResult(int buttons)
{
    switch (buttons & 7) {
    case MsgBoxButtons::OKCancel: return MsgBoxResult::OK;
    case MsgBoxButtons::AbortRetryIgnore: return MsgBoxResult::Abort;
    case MsgBoxButtons::YesNoCancel:
    case MsgBoxButtons::YesNo: return MsgBoxResult::Yes;
    case MsgBoxButtons::RetryCancel: return MsgBoxResult::Retry;
    default: return MsgBoxResult::OK;
    }
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    int result;
};

// The order matters: MsgBox() adds the buttons in this order and picks the default button by its
// position in it.
std::vector<ButtonDef> buttonsOf(int style)
{
    switch (style & 7) {
    case MsgBoxButtons::OKCancel: return {{QMessageBox::Ok, MsgBoxResult::OK}, {QMessageBox::Cancel, MsgBoxResult::Cancel}};
    case MsgBoxButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgBoxResult::Abort}, {QMessageBox::Retry, MsgBoxResult::Retry}, {QMessageBox::Ignore, MsgBoxResult::Ignore}};
    case MsgBoxButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgBoxResult::Yes}, {QMessageBox::No, MsgBoxResult::No}, {QMessageBox::Cancel, MsgBoxResult::Cancel}};
    case MsgBoxButtons::YesNo: return {{QMessageBox::Yes, MsgBoxResult::Yes}, {QMessageBox::No, MsgBoxResult::No}};
    case MsgBoxButtons::RetryCancel: return {{QMessageBox::Retry, MsgBoxResult::Retry}, {QMessageBox::Cancel, MsgBoxResult::Cancel}};
    default: return {{QMessageBox::Ok, MsgBoxResult::OK}};
    }
}
} // namespace

int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent)
{
    const QString caption = title.isEmpty() ? QStringLiteral("Quorvantine") : title;
    // The responder is asked before any widget is made, and it gets the title with the default
    // already filled in.
    if (responder())
        return responder()(MsgBoxCall{prompt, buttons, caption});

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(prompt);
    // Markup in the prompt is shown as typed instead of being interpreted.
    box.setTextFormat(Qt::PlainText);
    switch (buttons & 0x70) {
    case MsgBoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto defs = buttonsOf(buttons);
    std::vector<std::pair<QAbstractButton *, int>> made;
    for (const auto &d : defs)
        made.emplace_back(box.addButton(d.button), d.result);
    // The value 256 gives index 1, the second button. An index past the last button is ignored and
    // the choice is left to Qt.
    const std::size_t def = std::size_t((buttons >> 8) & 3);
    if (def < made.size())
        box.setDefaultButton(static_cast<QPushButton *>(made[def].first));
    // Esc answers Cancel where there is one, else the only button.
    for (const auto &m : made)
        if (m.second == MsgBoxResult::Cancel || made.size() == 1)
            box.setEscapeButton(m.first);
    box.exec();
    for (const auto &m : made)
        if (box.clickedButton() == m.first)
            return m.second;
    // Reached when the box ended without one of its own buttons being clicked.
    return (buttons & 7) == MsgBoxButtons::OKOnly ? MsgBoxResult::OK : MsgBoxResult::Cancel;
}

void setMsgBoxResponder(MsgBoxResponder r) { responder() = std::move(r); }

ScriptedMsgBox::ScriptedMsgBox() : ScriptedMsgBox(MsgBoxResponder()) {}

// The previous responder is copied before the body replaces it. Nested instances must end in
// reverse order, since each restores the one it found.
ScriptedMsgBox::ScriptedMsgBox(MsgBoxResponder answer)
    : m_answer(std::move(answer)), m_previous(responder())
{
    // The lambda holds this object's address, so the object must stay in place while it is
    // installed.
    setMsgBoxResponder([this](const MsgBoxCall &c) { return this->answer(c); });
}

ScriptedMsgBox::~ScriptedMsgBox() { setMsgBoxResponder(m_previous); }

int ScriptedMsgBox::answer(const MsgBoxCall &call)
{
    // The call is recorded before an answer is sought. Queued answers come first, each used once,
    // then the answer function, and last the first button: Yes for a Yes/No box.
    m_calls.push_back(call);
    if (!m_queue.empty()) {
        const int r = m_queue.front();
        m_queue.erase(m_queue.begin());
        return r;
    }
    if (m_answer)
        return m_answer(call);
    return firstButtonResult(call.buttons);
}

} // namespace qv
