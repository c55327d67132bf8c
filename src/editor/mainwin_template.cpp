// The document window's template: loading it and showing its name.

#include "editor/mainwin.h"
#include "common/declarations.h"

#include "common/file_parsing.h"
#include "editor/frame_services.h"
#include "editor/program_change.h"
#include "editor/yield.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Quorvantine");

} // namespace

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
    // Dialogs and yields below let other events run, and this window may be destroyed in them.
    // self turns null then, so it is tested before members are used again.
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
        // An extension that already has a template keeps it; the question is asked only for one
        // without.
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
    // Having no template is not a failure: the caller gets true, and the colour table, initial
    // text and font steps below are skipped.
    if (result == TemplateLoad::NoTemplate)
        return true;

    RtfColourTable = BuildColourTable(Colours);
    yieldEvents(YieldMode::All);
    if (!self)
        return false;
    if (TextArea->Text().isEmpty() && !InitialText.isEmpty()) {
        {
            // Under UndoMode 2 the Change handler empties both undo lists when the text was
            // replaced, so undo cannot take the initial text away. The inner block puts the flags
            // back before the colouring starts.
            ProgramChange change(DontChange, UndoMode);
            TextArea->setText(convertLineEnds(InitialText, LineEnd::CRLF));
        }
        // DontChange keeps TextChanged from running, so the count it would have stored is set
        // here. A stale count would make the user's first edit look like added lines.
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
