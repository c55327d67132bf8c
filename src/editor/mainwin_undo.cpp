// Undo and redo: every change of the text is compared with the text before it, and the one
// stretch that differs becomes a record. A burst of typing is parked for 500 ms and becomes one
// record; undoing a record puts its old text back and records that replacement for redo.

#include "editor/mainwin.h"
#include "editor/tool_names.h"

#include "editor/frame_services.h"
#include "platform/rich_text_box.h"
#include "platform/sub_timer.h"
#include "platform/tools.h"

#include <QPointer>

namespace qv {

namespace {
constexpr int kParkMs = 500;
} // namespace

void Mainwin::startUndoText()
{
    if (TextArea)
        UndoText.reset(TextArea->Text());
}

void Mainwin::TextArea_TextEdit(qsizetype pos, qsizetype removed, const QString &added)
{
    if (!UndoText.edit(pos, removed, added) && TextArea)
        UndoText.resync(TextArea->Text());
}

void Mainwin::TextArea_Change()
{
    ++ChangeAbort;
    QPointer<Mainwin> self(this);
    // The copy must hold what the text area holds; should a report have been missed, it is
    // taken again, every base kept, so the next record still covers the change.
    if (TextArea && UndoText.size() != TextArea->textLength())
        UndoText.resync(TextArea->Text());
    if (UndoMode == 2) {
        // The program's own change: what the user typed before it is recorded first. Only
        // changes that keep the text pass unrecorded; one that replaced it (a file read, a new
        // window's initial text) leaves no history that could put back the wrong characters.
        recordParkedChange();
        qsizetype start = 0, end = 0;
        cUndoElement replaced;
        if (UndoText.compare(start, end, replaced)) {
            UndoList.clear();
            RedoList.clear();
        }
        UndoText.baseIsText();
        UpdateUndoRedoTools();
    } else {
        RecordChange();
    }
    if (!self)
        return;
    if (!DontChange)
        TextChanged();
    if (!self)
        return;
    if (TextArea && TextArea->Enabled())
        TextArea->setFocus();
}

void Mainwin::RecordChange()
{
    const quint64 change = ChangeAbort;
    qsizetype ChangeStart = 0, ChangeEnd = 0;
    cUndoElement record;
    if (!UndoText.compare(ChangeStart, ChangeEnd, record)) {
        // The text is back where the comparison starts: a parked record would put back
        // characters that are no longer there.
        if (hasParkedChange()) {
            tmrWait->setInterval(0);
            tmrWait->setItem(QVariant());
            UpdateUndoRedoTools();
        }
        UndoText.baseIsText();
        return;
    }
    if (change != ChangeAbort)
        return;
    if (ForceUndoRecord || !tmrWait) {
        AddUndoElement(record);
        return;
    }
    // Parked over the record before it: both start from the same base, so this one holds it.
    const bool first = !hasParkedChange();
    tmrWait->setItem(QVariant::fromValue(record));
    tmrWait->setInterval(kParkMs);
    if (first)
        UpdateUndoRedoTools();
}

void Mainwin::AddUndoElement(const cUndoElement &Element)
{
    if (tmrWait) {
        tmrWait->setInterval(0);
        tmrWait->setItem(QVariant());
    }
    switch (UndoMode) {
    case 0:
        UndoList.add(Element);
        if (!RedoRunning)
            RedoList.clear();
        break;
    case 1:
        RedoList.add(Element);
        break;
    default:
        break;
    }
    UpdateUndoRedoTools();
    UndoText.takePendingBase();
}

bool Mainwin::hasParkedChange() const
{
    return tmrWait && tmrWait->isRunning() && tmrWait->Item().isValid();
}

void Mainwin::recordParkedChange()
{
    if (!hasParkedChange())
        return;
    // The parked record is the user's change, whatever the program is doing now.
    const int mode = UndoMode;
    UndoMode = 0;
    AddUndoElement(tmrWait->Item().value<cUndoElement>());
    UndoMode = mode;
}

void Mainwin::tmrWait_ThatTime()
{
    recordParkedChange();
}

void Mainwin::UpdateUndoRedoTools()
{
    // Only the active child's lists are shown by the tools.
    if (m_frame.activeChild() != static_cast<DocumentWindow *>(this))
        return;
    ToolControl &t = m_frame.tools();
    t.setEnabled(ToolName::Undo, !UndoList.isEmpty() || hasParkedChange());
    t.setEnabled(ToolName::Redo, !RedoList.isEmpty());
}

void Mainwin::Undo()
{
    putBack(UndoList, false);
}

void Mainwin::Redo()
{
    putBack(RedoList, true);
}

void Mainwin::putBack(Collection<cUndoElement> &list, bool redo)
{
    if (!TextArea || isBusy())
        return;
    // A parked change first: it is the newest, and as a change of the user's it empties
    // RedoList.
    recordParkedChange();
    if (list.isEmpty())
        return;
    const cUndoElement r = list.item(list.count());
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    Freeze(2);
    if (!self)
        return;
    // The change handling may freeze the text area again; the selection and scroll that come
    // back are the ones from before the command.
    const FreezeState before = colourContext.freeze;
    // The replacement is recorded at once: an undo into RedoList, a redo into UndoList
    // without emptying RedoList.
    UndoMode = redo ? 0 : 1;
    RedoRunning = redo;
    TextArea->setSelection(r.iStart, r.lLength);
    ForceUndoRecord = true;
    TextArea->setSelText(r.sText);
    if (!self)
        return;
    ForceUndoRecord = false;
    RedoRunning = false;
    UndoMode = 0;
    colourContext.freeze = before;
    Freeze(1);
    list.remove(list.count());
    UpdateUndoRedoTools();
    TextArea->setFocus();
}

} // namespace qv
