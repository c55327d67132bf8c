#include "platform/msg_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qv {

namespace {
MsgBoxResponder &responder()
{
    static MsgBoxResponder r;
    return r;
}

int firstButtonResult(int buttons)
{
    switch (buttons & 7) {
    case vbOKCancel: return vbOK;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    int result;
};

std::vector<ButtonDef> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}
} // namespace

int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent)
{
    const QString caption = title.isEmpty() ? QStringLiteral("Quorvantine") : title;
    if (responder())
        return responder()(MsgBoxCall{prompt, buttons, caption});

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(prompt);
    box.setTextFormat(Qt::PlainText);
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto defs = buttonsOf(buttons);
    std::vector<std::pair<QAbstractButton *, int>> made;
    for (const auto &d : defs)
        made.emplace_back(box.addButton(d.button), d.result);
    const std::size_t def = std::size_t((buttons >> 8) & 3);
    if (def < made.size())
        box.setDefaultButton(static_cast<QPushButton *>(made[def].first));
    // Esc answers Cancel where there is one, else the only button.
    for (const auto &m : made)
        if (m.second == vbCancel || made.size() == 1)
            box.setEscapeButton(m.first);
    box.exec();
    for (const auto &m : made)
        if (box.clickedButton() == m.first)
            return m.second;
    return (buttons & 7) == vbOKOnly ? vbOK : vbCancel;
}

void setMsgBoxResponder(MsgBoxResponder r) { responder() = std::move(r); }

ScriptedMsgBox::ScriptedMsgBox() : ScriptedMsgBox(MsgBoxResponder()) {}

ScriptedMsgBox::ScriptedMsgBox(MsgBoxResponder answer)
    : m_answer(std::move(answer)), m_previous(responder())
{
    setMsgBoxResponder([this](const MsgBoxCall &c) { return this->answer(c); });
}

ScriptedMsgBox::~ScriptedMsgBox() { setMsgBoxResponder(m_previous); }

int ScriptedMsgBox::answer(const MsgBoxCall &call)
{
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
