// The one command dispatcher: every menu item, toolbar button, pop-up entry, window-list entry
// and window tab arrives here by its tool's name and acts on the frame's active child. The
// commands are one table; what a command needs (a document window, a window that is not busy)
// is read from its entry.

#include "frame/backwin.h"

#include "frame/frm_about.h"
#include "frame/frm_associations.h"
#include "frame/frm_font_set.h"
#include "frame/frm_options.h"

#include "common/declarations.h"
#include "common/file_parsing.h"
#include "common/settings.h"
#include "editor/find_replace.h"
#include "editor/mainwin.h"
#include "editor/tool_names.h"
#include "platform/forms.h"
#include "platform/msg_box.h"
#include "platform/shell_open.h"
#include "platform/tools.h"
#include "templates/frm_about_template.h"
#include "templates/frm_synonyms.h"
#include "templates/frm_template.h"

#include <QFileInfo>
#include <QPointer>

namespace qv {

namespace {

void setFontKind(ToolControl &tc, Mainwin *win, int kind)
{
    tc.setChecked(ToolName::FontProportional, kind == 1);
    tc.setChecked(ToolName::FontFixedWidth, kind == 2);
    tc.setChecked(ToolName::FontDos, kind == 3);
    win->UseFont = kind;
    win->UpdateFont();
}

// "Template12" -> 12, "miWList3" -> 3 for the given prefix; 0 when the rest is no number.
int numberAfter(const QString &name, QLatin1String prefix)
{
    if (name.size() <= prefix.size() || !name.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = name.mid(prefix.size()).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

bool yes(const QString &question, QWidget *parent)
{
    return MsgBox(question, MsgBoxButtons::YesNo | MsgBoxIcon::Question | MsgBoxDefault::Button2,
                  QStringLiteral("Quorvantine"), parent)
        == MsgBoxResult::Yes;
}

// The document windows open now, each held so that one closed while another one's font or
// colouring yields drops out of the round instead of being reached after it was freed.
std::vector<QPointer<Mainwin>> documentWindows()
{
    std::vector<QPointer<Mainwin>> wins;
    for (QWidget *w : Forms::ofKind(QStringLiteral("Mainwin")))
        if (auto *win = qobject_cast<Mainwin *>(w))
            wins.emplace_back(win);
    return wins;
}

} // namespace

Mainwin *BackWin::activeDocument()
{
    DocumentWindow *child = activeChild();
    if (!child || child->kindName() != QLatin1String("Mainwin"))
        return nullptr;
    return dynamic_cast<Mainwin *>(child);
}

const std::vector<BackWin::ToolCommand> &BackWin::toolCommands()
{
    // Each handler returns whether the active child takes the focus afterwards (not after a
    // cancelled dialog or the frame's own close). Entries whose feature is not part of the
    // program yet have no handler.
    using Doc = Mainwin *;
    static const std::vector<ToolCommand> table = {
        // name, numbered, needs a document, changes text, handler
        {ToolName::FontSet, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             runtimeFlags().DialogCancelled = false;
             {
                 frmFontSet dialog(&f);
                 dialog.showModal();
             }
             if (!runtimeFlags().DialogCancelled)
                 f.UpdateAllFonts();
             return true;
         }},
        {ToolName::FontProportional, false, true, true,
         [](BackWin &f, Doc d, const QString &) { setFontKind(f.tools(), d, 1); return true; }},
        {ToolName::FontFixedWidth, false, true, true,
         [](BackWin &f, Doc d, const QString &) { setFontKind(f.tools(), d, 2); return true; }},
        {ToolName::FontDos, false, true, true,
         [](BackWin &f, Doc d, const QString &) { setFontKind(f.tools(), d, 3); return true; }},
        {ToolName::SaveExec, false, true, false, [](BackWin &, Doc d, const QString &) { d->SaveExec(); return true; }},
        {ToolName::GenPrev, false, true, false,
         [](BackWin &, Doc d, const QString &) { d->GenerateJavaScriptPreview(); return true; }},
        {ToolName::Exit, false, false, false, [](BackWin &f, Doc, const QString &) { f.close(); return false; }},
        {ToolName::SaveAs, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             if (DocumentWindow *child = f.activeChild())
                 child->SaveFile(QString());
             return true;
         }},
        {ToolName::Save, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             if (DocumentWindow *child = f.activeChild())
                 child->SaveFile(child->curFileName());
             return true;
         }},
        {ToolName::Open, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             const QString file = f.GetOpenFile(QStringLiteral("Open Script"), QStringLiteral("*Templates*"), QString());
             if (file.isEmpty())
                 return false;
             f.OpenFile(file);
             return true;
         }},
        {ToolName::OpenTemplate, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             const QString file = f.GetOpenFile(QStringLiteral("Open Template"),
                                                QStringLiteral("Template Definition File"), QStringLiteral("def"));
             if (file.isEmpty())
                 return false;
             // The editor places itself among the children; a reader's Cancel closes it again.
             return (new frmTemplate(f))->OpenFile(file);
         }},
        {ToolName::NewTemplate, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             new frmTemplate(f);
             return true;
         }},
        {ToolName::New, false, false, false, [](BackWin &f, Doc, const QString &) { f.newDocument(); return true; }},
        // Refused while the window is busy, as text changes are: a search moves the selection
        // that the running pass puts back.
        {ToolName::Find, false, true, true, [](BackWin &f, Doc d, const QString &) { return f.showFindReplace(d, false); }},
        {ToolName::Replace, false, true, true, [](BackWin &f, Doc d, const QString &) { return f.showFindReplace(d, true); }},
        {ToolName::FindNext, false, true, true, [](BackWin &, Doc d, const QString &) { d->FindNext(); return true; }},
        {ToolName::SelectAll, false, true, false, [](BackWin &, Doc d, const QString &) { d->SelectAll(); return true; }},
        {ToolName::Paste, false, true, true, [](BackWin &, Doc d, const QString &) { d->Paste(); return true; }},
        {ToolName::Copy, false, true, false, [](BackWin &, Doc d, const QString &) { d->Copy(); return true; }},
        {ToolName::Cut, false, true, true, [](BackWin &, Doc d, const QString &) { d->Cut(); return true; }},
        {ToolName::Undo, false, true, true, [](BackWin &, Doc d, const QString &) { d->Undo(); return true; }},
        {ToolName::Redo, false, true, true, [](BackWin &, Doc d, const QString &) { d->Redo(); return true; }},
        {ToolName::TileVertically, false, false, false,
         [](BackWin &f, Doc, const QString &) { f.Arrange(Arrangement::TileVertical); return true; }},
        {ToolName::TileHorizontally, false, false, false,
         [](BackWin &f, Doc, const QString &) { f.Arrange(Arrangement::TileHorizontal); return true; }},
        {ToolName::ArrangeIcons, false, false, false,
         [](BackWin &f, Doc, const QString &) { f.Arrange(Arrangement::Icons); return true; }},
        {ToolName::Cascade, false, false, false,
         [](BackWin &f, Doc, const QString &) { f.Arrange(Arrangement::Cascade); return true; }},
        {ToolName::History1, false, false, false, &BackWin::openFromHistory},
        {ToolName::History2, false, false, false, &BackWin::openFromHistory},
        {ToolName::History3, false, false, false, &BackWin::openFromHistory},
        {ToolName::WordWrap, false, true, false,
         [](BackWin &f, Doc d, const QString &n) {
             Tool *tool = f.tools().tool(n);
             const bool on = tool ? !tool->Checked() : !d->isWordWrapped();
             if (tool)
                 tool->setChecked(on);
             d->WordWrap(on);
             return true;
         }},
        {ToolName::Options, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             runtimeFlags().DialogCancelled = false;
             {
                 frmOptions dialog(f, &f);
                 dialog.showModal();
             }
             if (!runtimeFlags().DialogCancelled)
                 f.ColourScanAll();
             return true;
         }},
        {ToolName::About, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             frmAbout dialog(&f);
             dialog.showModal();
             return true;
         }},
        {ToolName::Associations, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             frmAssociations dialog(f.ExtraTemplates, &f);
             dialog.showModal();
             return true;
         }},
        {ToolName::AboutTemplate, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             // Nothing is shown without a child.
             auto *source = dynamic_cast<TemplateInfoSource *>(f.activeChild());
             if (!source)
                 return false;
             AboutTemplate box(*source, &f);
             box.showModal();
             return true;
         }},
        {ToolName::EditSynonyms, false, true, false,
         [](BackWin &f, Doc d, const QString &) {
             frmSynonyms dialog(*d, &f);
             dialog.showModal();
             return true;
         }},
        {ToolName::LoadSynonyms, false, true, false,
         [](BackWin &f, Doc d, const QString &) {
             QPointer<Mainwin> doc(d);
             const QString file = f.GetOpenFile(QStringLiteral("Load Synonyms"), QStringLiteral("Synonym File"),
                                                QStringLiteral("syn"));
             if (file.isEmpty())
                 return false;
             if (doc)
                 doc->LoadSynonyms(file);
             return true;
         }},
        {ToolName::SaveSynonyms, false, true, false,
         [](BackWin &, Doc d, const QString &) { d->SaveSynonyms(d->CurSFileName); return true; }},
        {ToolName::AddSynonym, false, true, false,
         [](BackWin &f, Doc d, const QString &) {
             // The chooser leaves its choice in SynSelect; unset, nothing is chosen.
             return d->AddSynonym([&f, d] {
                 f.SynSelect.clear();
                 if (f.showSynonymSelect)
                     f.showSynonymSelect(d);
                 return f.SynSelect;
             });
         }},
        {ToolName::Reset, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             // Open windows keep what they show; the defaults reach the registry at exit.
             if (yes(QStringLiteral("Reset All Settings, are you sure?"), &f))
                 f.ResetSettings(true);
             return true;
         }},
        {ToolName::ResetToolbars, false, false, false,
         [](BackWin &f, Doc, const QString &) {
             if (yes(QStringLiteral("Reset All Toolbars, are you sure?"), &f))
                 f.RestoreDefaultLayout();
             return true;
         }},
        {ToolName::HelpSearch, false, false, false,
         [](BackWin &f, Doc, const QString &) { f.showHelp(HelpPage::Index); return true; }},
        {ToolName::HelpContents, false, false, false,
         [](BackWin &f, Doc, const QString &) { f.showHelp(HelpPage::Contents); return true; }},
        {ToolName::Refresh, false, true, true, [](BackWin &, Doc d, const QString &) { d->ColourScan(true); return true; }},
        {ToolName::WordHelp, false, false, false,
         [](BackWin &f, Doc d, const QString &) {
             // Without a document, the help contents.
             if (d)
                 d->ShowWordHelp();
             else
                 f.showHelp(HelpPage::Contents);
             return true;
         }},
        {ToolName::TemplateEntry, true, false, false, &BackWin::newFromCatalogue},
        {ToolName::WindowListEntry, true, false, false, &BackWin::activateListedWindow},
        {ToolName::WindowTab, true, false, false, &BackWin::activateListedWindow},
    };
    return table;
}

const BackWin::ToolCommand *BackWin::toolCommand(const QString &toolName)
{
    for (const ToolCommand &c : toolCommands())
        if (c.numbered ? numberAfter(toolName, c.name) > 0 : toolName == c.name)
            return &c;
    return nullptr;
}

void BackWin::ActiveBar_ToolClick(const QString &toolName)
{
    const ToolCommand *command = toolCommand(toolName);
    if (command && command->run) {
        // The window may close during a nested loop (dialogs); handlers re-check it.
        QPointer<Mainwin> doc = activeDocument();
        // A window whose colouring or freeze is still running takes no change to its text or
        // font until it is done (the pass would otherwise drop its work or write over the change).
        if (command->changesText && doc && doc->isBusy())
            return;
        if (command->needsDocument && !doc)
            return;
        if (!command->run(*this, doc, toolName))
            return;
    }
    if (DocumentWindow *child = activeChild())
        child->SetFocus();
}

bool BackWin::showFindReplace(Mainwin *doc, bool replace)
{
    FindReplace &dialog = FindReplace::load(this);
    if (replace)
        dialog.ShowReplace();
    else
        dialog.ShowFind();
    dialog.setOwnerWin(doc);
    dialog.showModeless();
    // The dialog keeps the focus.
    return false;
}

bool BackWin::openFromHistory(BackWin &f, Mainwin *, const QString &toolName)
{
    const int k = toolName.right(1).toInt();
    if (k >= 1 && k <= f.History.size())
        f.OpenFile(f.History.at(k - 1));
    return true;
}

bool BackWin::newFromCatalogue(BackWin &f, Mainwin *, const QString &toolName)
{
    // An entry past the catalogue (a rescan that went wrong) does nothing.
    const int t = numberAfter(toolName, ToolName::TemplateEntry);
    if (t > f.Templates.count())
        return true;
    f.DefNewTemplate = f.Templates.item(t);
    if (Band *toolbar = f.tools().band(QStringLiteral("Toolbar")))
        if (BandItem *item = toolbar->item(ToolName::New))
            item->setToolTip(QStringLiteral("New ") + f.DefNewTemplate.Name);
    f.newDocument();
    return true;
}

bool BackWin::activateListedWindow(BackWin &f, Mainwin *, const QString &toolName)
{
    // The tag names the window by its id, which outlives changes of the window list.
    if (Tool *tool = f.tools().tool(toolName))
        if (DocumentWindow *child = f.childById(tool->Tag().toInt())) {
            f.activateChild(child);
            f.UpdateWindowTabs();
        }
    return true;
}

void BackWin::showHelp(HelpPage page)
{
    ShellLaunch what;
    what.kind = ShellLaunch::Document;
    what.target = page == HelpPage::Contents ? m_helpFile
                                             : QFileInfo(m_helpFile).path() + QStringLiteral("/keywords.html");
    const bool found = QFileInfo(what.target).isFile();
    if (found && launch(what))
        return;
    MsgBox(QStringLiteral("The help file ") + messageExcerpt(what.target) +
               (found ? QStringLiteral(" could not be opened.") : QStringLiteral(" could not be found.")),
           MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), this);
}

void BackWin::ActiveBar_FileDrop(const QString &FileName)
{
    OpenFile(GetTruePath(FileName));
}

void BackWin::UpdateAllFonts()
{
    for (const QPointer<Mainwin> &win : documentWindows())
        if (win)
            win->UpdateFont();
}

void BackWin::ColourScanAll()
{
    for (const QPointer<Mainwin> &win : documentWindows())
        if (win)
            win->ColourScan();
}

} // namespace qv
