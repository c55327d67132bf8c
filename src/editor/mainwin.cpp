// The document window's life cycle, files, fonts, word wrap and tools.

#include "editor/mainwin.h"
#include "common/declarations.h"

#include "common/file_parsing.h"
#include "common/settings.h"
#include "editor/frame_services.h"
#include "editor/popup_windows.h"
#include "editor/colour_scan.h"
#include "editor/program_change.h"
#include "editor/tool_names.h"
#include "editor/yield.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "platform/sub_timer.h"
#include "platform/tools.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include "common/safe_file.h"
#include <QScrollBar>
#include <QTimer>
#include <optional>

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Quorvantine");

QFont fontOf(const FontSetting &f, bool fixed)
{
    QFont font(f.Name);
    font.setPointSizeF(f.Size > 0 ? f.Size : 10);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setStrikeOut(f.Strikethrough);
    font.setUnderline(f.Underline);
    // Windows font names are often missing here; let the substitute keep the kind.
    font.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
    if (fixed)
        font.setFixedPitch(true);
    return font;
}

} // namespace

Mainwin::Mainwin(FrameServices &frame, QWidget *parent) : QWidget(parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Untitled"));
    TextArea = new RichTextBox(this);
    TextArea->setFrameless();
    QFont design(QStringLiteral("Courier New"));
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
    m_loaded = true;
    Form_Load();
}

void Mainwin::setCaption(const QString &text)
{
    setWindowTitle(text);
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
    if (UseFont == 0)
        UseFont = settings().DefaultFontType + 1;
    UpdateFont();
    Saved = true;
    m_frame.tools().setEnabled(ToolName::Save, false);
    SSaved = true;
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
        if (!self || !TextArea)
            return;
        ShowDocSize(TextArea->lineCount());
        if (!self)
            return;
    }
    ShowTemplateName();
    StatusBar = &m_frame.frameStatusBar();
    StatusBar->setStyle(BarStyle::Normal);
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

void Mainwin::Form_Unload(bool &Cancel)
{
    unloadPopupWindows();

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

    if (!CurFileName.isEmpty() && (!CurSFileName.isEmpty() || TemplateChosen)) {
        FileInfo info;
        info.FileName = CurFileName;
        info.UsesSynonyms = CurSFileName;
        info.UsesTemplate = TemplateFile.isEmpty() ? kNoTemplate : TemplateFile;
        fileInfos().removeKey(info.FileName);
        fileInfos().add(info, info.FileName);
    }

    if (StatusBar) {
        StatusBar->setStyle(BarStyle::Simple);
        StatusBar = nullptr;
    }
    if (m_frame.loadedWindowCount() < 3)
        DisableButtons();
    m_frame.UpdateWindowTabs(this);
}

Mainwin::BusyScope::BusyScope(Mainwin &win) : m_win(&win)
{
    ++win.colourContext.busy;
}

Mainwin::BusyScope::~BusyScope()
{
    if (!m_win)
        return;
    Mainwin *w = m_win;
    if (--w->colourContext.busy > 0 || !w->m_closeDeferred)
        return;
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

bool Mainwin::event(QEvent *event)
{
    return QWidget::event(event);
}

void Mainwin::closeLater()
{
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

// ---- Colouring ----

void Mainwin::ColourScan()
{
    ColourScan(false);
}

void Mainwin::ColourScan(bool forceColours)
{
    colourPass(forceColours, 0);
}

void Mainwin::ColourScanFromLine(qsizetype line)
{
    colourPass(false, line);
}

void Mainwin::colourPass(bool forceColours, qsizetype fromLine)
{
    ColourScanContext &ctx = colourContext;
    ctx.runningFlag = &HighlightRunning;
    ctx.owner = this;
    if (!ctx.setStatusSimple) {
        ctx.setStatusSimple = [this](bool simple) {
            m_frame.frameStatusBar().setStyle(simple ? BarStyle::Simple : BarStyle::Normal);
        };
        ctx.setStatusText = [this](const QString &t) { m_frame.frameStatusBar().setSimpleText(t); };
        ctx.beginProgramChange = [this]() { m_scanChange.emplace(DontChange, UndoMode); };
        ctx.endProgramChange = [this]() { m_scanChange.reset(); };
    }
    const ColourRules rules = ColourRules::from(ColWords, Delimeters, CaseSensitive, Colours,
                                                forceColours || settings().UseColours);
    ctx.BaseColourCount = BaseColourCount;
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    qv::ColourScanFrom(*TextArea, rules, ctx, fromLine);
    if (!self)
        return;
    BaseColourCount = ctx.BaseColourCount;
}

// ---- Fonts and word wrap ----

void Mainwin::Freeze(int mode)
{
    if (!TextArea)
        return;
    // Typed keys wait in the queue through the yield instead of hitting the disabled text
    // area, so nothing typed during a line's colouring is lost.
    QPointer<Mainwin> self(this);
    qv::Freeze(*TextArea, mode, colourContext.freeze, YieldMode::KeepInput);
    if (!self)
        return;
    const FreezeState &f = colourContext.freeze;
    SavedSelStart = f.SavedSelStart;
    SavedSelLength = f.SavedSelLength;
    SavedVScroll = f.SavedVScroll;
    SavedHScroll = f.SavedHScroll;
}

void Mainwin::UpdateFont()
{
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    Freeze(2);
    if (!self)
        return;
    std::optional<ProgramChange> change(std::in_place, DontChange, UndoMode);
    const Settings &s = settings();
    switch (UseFont) {
    case 1: TextArea->setFont(fontOf(s.ProportionalFont, false)); break;
    case 2: TextArea->setFont(fontOf(s.FixedFont, true)); break;
    case 3: TextArea->setFont(fontOf(s.DOSFont, true)); break;
    default: break;
    }
    // Colours live beside the text, so the widget's font is every character's font.
    change.reset();
    Freeze(1);
    SetFocus();
}

void Mainwin::WordWrap(bool state)
{
    TextArea->setWordWrap(state);
    WordWrapOn = state;
}

// ---- Files ----

void Mainwin::OpenFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    ensureLoaded();
    QPointer<Mainwin> self(this);

    QString text;
    TextEncoding found;
    const bool ok = readTextFile(FileName, &text, &found);
    {
        ProgramChange change(DontChange, UndoMode);
        if (ok) {
            m_encoding = found;
            TextArea->setText(text); // every kind of line end breaks a line there
        } else {
            TextArea->setText(QString());
        }
    }
    if (!ok)
        MsgBox(QStringLiteral("Could not read ") + messageExcerpt(FileName), MsgBoxIcon::Critical, kTitle, this);
    if (!self)
        return;

    LineCount = TextArea->lineCount();
    ShowDocSize(LineCount);
    if (!self)
        return;
    ColourScan();
    if (!self)
        return;
    // An unreadable file leaves the window untitled, so a later save cannot overwrite it.
    if (ok) {
        setCaption(GetFileName(FileName));
        CurFileName = FileName;
    }
    m_frame.UpdateWindowTabs(nullptr);
}

QString Mainwin::fileText() const
{
    return convertLineEnds(TextArea->Text(), m_encoding.lineEnd);
}

bool Mainwin::SaveFile(const QString &FileName)
{
    QString name = FileName;
    const bool asked = name.isEmpty();
    if (asked) {
        name = m_frame.GetSaveFile(QStringLiteral("Save Script"), TName + QStringLiteral(" File"), DefaultExt);
        if (name.isEmpty())
            return false;
    }

    TextEncoding used;
    const QByteArray bytes = encodeText(fileText(), m_encoding, &used);
    QString error;
    if (!writeWholeFile(name, bytes, &error)) {
        MsgBox(QStringLiteral("Could not save ") + messageExcerpt(name) + QStringLiteral(": ") + error, MsgBoxIcon::Critical,
               kTitle, this);
        return false;
    }
    m_encoding.kind = used.kind;
    m_encoding.bom = used.bom;

    if (asked) {
        setCaption(GetFileName(name));
        CurFileName = name;
        m_frame.UpdateWindowTabs(nullptr);
    }
    Saved = true;
    m_frame.tools().setEnabled(ToolName::Save, false);
    m_frame.UpdateWindowTabs(nullptr);
    if (!CurSFileName.isEmpty() && !SSaved)
        SaveSynonyms(CurSFileName);
    return true;
}

// ---- Tools ----

void Mainwin::EnableButtons()
{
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
    const QLatin1String fonts[] = {T::FontProportional, T::FontFixedWidth, T::FontDos};
    for (int i = 0; i < 3; ++i) {
        t.setEnabled(fonts[i], true);
        if (UseFont >= 1 && UseFont <= 3)
            t.setChecked(fonts[i], UseFont == i + 1);
    }
}

void Mainwin::DisableButtons()
{
    ToolControl &t = m_frame.tools();
    namespace T = ToolName;
    for (QLatin1String name : {T::Undo, T::Redo, T::Save, T::SaveAs, T::Find, T::Replace, T::FindNext, T::SelectAll, T::Paste, T::Copy, T::Cut, T::WordWrap})
        t.setEnabled(name, false);
    t.setChecked(T::WordWrap, false);
    for (QLatin1String name : {T::EditSynonyms, T::Refresh, T::GenPrev, T::SaveExec, T::FontProportional, T::FontFixedWidth, T::FontDos})
        t.setEnabled(name, false);
}

// ---- Template ----

void Mainwin::ShowTemplateName()
{
    StatusBar = &m_frame.frameStatusBar();
    StatusBar->setStyle(BarStyle::Normal);
    if (TName.isEmpty())
        TName = QStringLiteral("<none>");
    StatusBar->setPanelText(QStringLiteral("Template"),
                            QStringLiteral("Using '") + TName + QStringLiteral("' Template"));
}

bool Mainwin::SetTemplate(QString FileName, bool NoInitialText)
{
    ensureLoaded();
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);

    TemplateLoadHooks hooks;
    hooks.chooseTemplate = [this]() {
        m_frame.setDialogInitDir(m_frame.programFolder());
        return m_frame.GetOpenFile(QStringLiteral("Select Template"),
                                   QStringLiteral("Template Definition File"), QStringLiteral("def"));
    };
    hooks.templateChosen = [this](const QString &chosen) {
        if (CurFileName.isEmpty())
            return;
        const QString ext = GetExtension(CurFileName);
        if (!m_frame.GetTemplateOf(ext).isEmpty())
            return;
        if (MsgBox(QStringLiteral("Would you like to use this template for all .") + ext +
                       QStringLiteral(" files?"),
                   MsgBoxButtons::YesNo | MsgBoxIcon::Question, kTitle, this) == MsgBoxResult::Yes) {
            Template t;
            t.FileName = chosen;
            t.Extension = ext;
            m_frame.extraTemplates().add(t);
            TemplateChosen = false;
        }
    };
    hooks.showTemplateName = [this]() { ShowTemplateName(); };
    hooks.message = [this](const TemplateMessage &m) { return showTemplateMessage(m, this); };
    hooks.declined = [this]() { ColourScan(); };

    const TemplateLoad result = SetTemplateModel(*this, FileName, NoInitialText, hooks);
    if (!self)
        return false;
    if (result == TemplateLoad::Cancelled) {
        closeLater();
        return false;
    }
    if (result == TemplateLoad::NoTemplate)
        return true;

    RtfColourTable = BuildColourTable(Colours);
    yieldEvents(YieldMode::All);
    if (!self)
        return false;
    if (TextArea->Text().isEmpty() && !InitialText.isEmpty()) {
        {
            ProgramChange change(DontChange, UndoMode);
            TextArea->setText(convertLineEnds(InitialText, LineEnd::CRLF));
        }
        LineCount = TextArea->lineCount();
        // The size panel changes only with the line count, so a new text shows it here.
        ShowDocSize(LineCount);
        if (!self)
            return false;
    }
    ColourScan();
    if (!self)
        return false;
    EnableButtons();
    UpdateFont();
    return true;
}

} // namespace qv
