// The document window's life cycle (load, activation, close) and the frame's tools it sets.

#include "editor/mainwin.h"
#include "common/declarations.h"

#include "common/file_parsing.h"
#include "common/settings.h"
#include "editor/frame_services.h"
#include "editor/popup_windows.h"
#include "editor/program_change.h"
#include "editor/tool_names.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "platform/sub_timer.h"
#include "platform/tools.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Quorvantine");

} // namespace

// Builds the text area and connects its events, but leaves the status bar, the timer and the font
// choice to Form_Load. Until ensureLoaded has run, StatusBar and tmrWait are null.
Mainwin::Mainwin(FrameServices &frame, QWidget *parent) : QWidget(parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Untitled"));
    TextArea = new RichTextBox(this);
    TextArea->setFrameless();
    QFont design(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another fixed-width font.
    design.setStyleHint(QFont::Monospace);
    TextArea->setFont(design);
    setFocusProxy(TextArea->widget());
    connectTextAreaEvents();
    connectEditingKeys();
    resize(640, 420);
}

Mainwin::~Mainwin() = default;

void Mainwin::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before the call, because Form_Load shows the window at once and a nested ensureLoaded
    // must not load it a second time.
    m_loaded = true;
    Form_Load();
}

void Mainwin::setCaption(const QString &text)
{
    setWindowTitle(text);
    // Inside the frame the parent is the MDI subwindow, whose title is set too; before that the
    // cast gives null.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowTitle(text);
}

void Mainwin::SetFocus()
{
    if (TextArea && TextArea->isVisible())
        TextArea->setFocus();
}

// ---- Window events ----

void Mainwin::Form_Load()
{
    // The frame shows it maximised when it is the first child, else in the active child's state.
    m_frame.showChild(this);
    LineCount = 1;
    // 0 means that no font has been chosen. The setting counts from 0 and UseFont from 1, so a
    // default of 0 becomes 1.
    if (UseFont == 0)
        UseFont = settings().DefaultFontType + 1;
    UpdateFont();
    Saved = true;
    m_frame.tools().setEnabled(ToolName::Save, false);
    SSaved = true;
    // Twips per pixel, at 1440 twips to the inch: 96 dpi gives 15.
    TwipsX = 1440.0 / logicalDpiX();
    TwipsY = 1440.0 / logicalDpiY();
    TextArea->setWordWrap(false);
    StatusBar = &m_frame.frameStatusBar();
    StatusBar->setStyle(BarStyle::Normal);
    tmrWait = new SubTimer(this);
    connect(tmrWait, &SubTimer::ThatTime, this, [this] { tmrWait_ThatTime(); });
}

void Mainwin::Form_Activate()
{
    EnableButtons();
    // The panels show this window's caret, selection and size, not the last window's.
    QPointer<Mainwin> self(this);
    if (TextArea) {
        {
            ProgramChange change(DontChange, UndoMode);
            TextArea_SelChange();
        }
        UpdateCoOrds();
        // The window itself is tested first, because reading TextArea of a deleted window would be
        // undefined.
        if (!self || !TextArea)
            return;
        ShowDocSize(TextArea->lineCount());
        if (!self)
            return;
    }
    ShowTemplateName();
    StatusBar = &m_frame.frameStatusBar();
    StatusBar->setStyle(BarStyle::Normal);
    // Overtype belongs to the window while the panel is shared, so each activation sets it anew.
    if (StatusPanel *ins = StatusBar->panel(6))
        ins->setEnabled(Overtype);
    m_frame.UpdateWindowTabs(nullptr);
}

void Mainwin::Form_Deactivate()
{
    unloadPopupWindows();
}

void Mainwin::Form_Resize()
{
    // Frameless text area over the whole client area (the original hid its border outside).
    if (TextArea)
        TextArea->setGeometry(rect());
}

void Mainwin::Form_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == 27) {
        HighlightRunning = false;
    }
}

// Asks about the document first, then about its synonyms. Setting Cancel keeps the window open;
// answering No goes on without saving. The steps after the questions run only once the close is
// certain, so a cancelled close leaves the status bar attached.
void Mainwin::Form_Unload(bool &Cancel)
{
    unloadPopupWindows();

    // The third button, Cancel, is the default, so a stray Enter loses nothing.
    const int ask = MsgBoxButtons::YesNoCancel | MsgBoxIcon::Question | MsgBoxDefault::Button3;
    if (!Saved) {
        SetFocus();
        const int answer = MsgBox(QStringLiteral("Save changes to ") + caption() +
                                      QStringLiteral(" before closing?"),
                                  ask, kTitle, this);
        if (answer == MsgBoxResult::Cancel) {
            Cancel = true;
            return;
        }
        // A save that did not happen (dialog cancelled, write failed) keeps the window.
        if (answer == MsgBoxResult::Yes && !SaveFile(CurFileName)) {
            Cancel = true;
            return;
        }
    }
    if (!SSaved) {
        const int answer = MsgBox(QStringLiteral("Save changes to Synonyms for ") + caption() +
                                      QStringLiteral("?"),
                                  ask, kTitle, this);
        if (answer == MsgBoxResult::Cancel) {
            Cancel = true;
            return;
        }
        if (answer == MsgBoxResult::Yes && !SaveSynonyms(CurSFileName)) {
            Cancel = true;
            return;
        }
    }

    // Remembers which synonyms and template go with the file. A document without a file name has
    // no key to store them under. The old entry is removed first, so a file keeps one entry.
    if (!CurFileName.isEmpty() && (!CurSFileName.isEmpty() || TemplateChosen)) {
        FileInfo info;
        info.FileName = CurFileName;
        info.UsesSynonyms = CurSFileName;
        info.UsesTemplate = TemplateFile.isEmpty() ? kNoTemplate : TemplateFile;
        fileInfos().removeKey(info.FileName);
        fileInfos().add(info, info.FileName);
    }

    // Null when the window closes without ever having been loaded.
    if (StatusBar) {
        StatusBar->setStyle(BarStyle::Simple);
        StatusBar = nullptr;
    }
    // The frame and this window make two, so a count below 3 means that no other window is open to
    // use the tools.
    if (m_frame.loadedWindowCount() < 3)
        DisableButtons();
    m_frame.UpdateWindowTabs(this);
}

// A count, not a flag, so that scopes can nest: an inner one that ends takes busy from 2 to 1 and
// the window stays busy.
Mainwin::BusyScope::BusyScope(Mainwin &win) : m_win(&win)
{
    ++win.colourContext.busy;
}

Mainwin::BusyScope::~BusyScope()
{
    // The pointer is null if the window was destroyed while the operation yielded; its counter is
    // then gone too.
    if (!m_win)
        return;
    Mainwin *w = m_win;
    if (--w->colourContext.busy > 0 || !w->m_closeDeferred)
        return;
    // Cleared before the close is posted, so that the close is posted once. It passes through
    // closeEvent again, which asks the save questions then, or defers once more if the window is
    // busy by that time.
    w->m_closeDeferred = false;
    // Posted, so that the operations that just ended have returned before the window goes.
    QPointer<Mainwin> self(w);
    QTimer::singleShot(0, w, [self]() {
        if (!self)
            return;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(self->parentWidget()))
            sub->close();
        else
            self->close();
    });
}

void Mainwin::closeEvent(QCloseEvent *event)
{
    // A pass or freeze that yielded is still running on this window: going now would pull the
    // text area from under it.
    if (isBusy()) {
        m_closeDeferred = true;
        event->ignore();
        return;
    }
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void Mainwin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Mainwin::closeLater()
{
    // The close waits for the event loop, so the callers still on the stack return to a live
    // window. Without a subwindow, the window deletes itself only if the close was accepted.
    QPointer<Mainwin> self(this);
    QTimer::singleShot(0, this, [self]() {
        if (!self)
            return;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(self->parentWidget()))
            sub->close();
        else if (self->close())
            self->deleteLater();
    });
}

// ---- Tools ----

void Mainwin::EnableButtons()
{
    // Brings the frame's shared tools in line with this window. They hold the last window's state
    // until this runs, which is why Form_Activate calls it first.
    ToolControl &t = m_frame.tools();
    UpdateUndoRedoTools();
    StatusBar = &m_frame.frameStatusBar();
    StatusBar->setStyle(BarStyle::Normal);

    namespace T = ToolName;
    for (QLatin1String name : {T::Find, T::Replace, T::FindNext, T::SelectAll, T::Paste, T::Copy, T::Cut})
        t.setEnabled(name, true);
    t.setEnabled(T::WordWrap, true);
    t.setChecked(T::WordWrap, WordWrapOn);
    t.setEnabled(T::Save, !Saved);
    for (QLatin1String name : {T::SaveAs, T::EditSynonyms, T::Refresh})
        t.setEnabled(name, true);
    t.setEnabled(T::GenPrev, TName == QLatin1String("JavaScript"));
    t.setEnabled(T::SaveExec, !ExecCommand.isEmpty());
    // The order must match UseFont, which counts from 1: with 2 the fixed-width tool is checked
    // and the other two are cleared. A value outside 1 to 3 leaves the checks as they are.
    const QLatin1String fonts[] = {T::FontProportional, T::FontFixedWidth, T::FontDos};
    for (int i = 0; i < 3; ++i) {
        t.setEnabled(fonts[i], true);
        if (UseFont >= 1 && UseFont <= 3)
            t.setChecked(fonts[i], UseFont == i + 1);
    }
}

void Mainwin::DisableButtons()
{
    // Clears the word-wrap check as well, as it describes a document; the font tools keep their
    // checks until EnableButtons sets them again.
    ToolControl &t = m_frame.tools();
    namespace T = ToolName;
    for (QLatin1String name : {T::Undo, T::Redo, T::Save, T::SaveAs, T::Find, T::Replace, T::FindNext, T::SelectAll, T::Paste, T::Copy, T::Cut, T::WordWrap})
        t.setEnabled(name, false);
    t.setChecked(T::WordWrap, false);
    for (QLatin1String name : {T::EditSynonyms, T::Refresh, T::GenPrev, T::SaveExec, T::FontProportional, T::FontFixedWidth, T::FontDos})
        t.setEnabled(name, false);
}

} // namespace qv
