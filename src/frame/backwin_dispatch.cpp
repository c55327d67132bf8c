// The one command dispatcher: every menu item, toolbar button, pop-up entry, window-list entry
// and window tab arrives here by its tool's name and acts on the frame's active child.

#include "frame/backwin.h"

#include "frame/frm_about.h"
#include "frame/frm_associations.h"
#include "frame/frm_font_set.h"
#include "frame/frm_options.h"

#include "common/code_page.h"
#include "common/declarations.h"
#include "common/file_parsing.h"
#include "common/settings.h"
#include "editor/find_replace.h"
#include "editor/mainwin.h"
#include "editor/synonym_file.h"
#include "platform/rich_text_box.h"
#include "platform/forms.h"
#include "platform/msg_box.h"
#include "platform/shell_open.h"
#include "platform/tools.h"
#include "templates/frm_synonyms.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTextCursor>

namespace qv {

namespace {

// The text area's selected text, in the control's CR LF form.
QString selectedText(RichTextBox *ta)
{
    return ta->Text().mid(ta->SelStart(), ta->SelLength());
}

// Replaces the selection as typing would, so that the window's change handling (unsaved mark,
// undo, recolouring) runs as for the user's own edit.
template <class Box>
void replaceSelection(Box *ta, const QString &text)
{
    if constexpr (requires { ta->setSelText(text); }) {
        ta->setSelText(text);
    } else {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QTextCursor c = ta->textCursor();
        c.insertText(plain);
        ta->setTextCursor(c);
    }
}

void setFontKind(ToolControl &tc, Mainwin *win, int kind)
{
    tc.setChecked(QStringLiteral("fntProportional"), kind == 1);
    tc.setChecked(QStringLiteral("fntFixedWidth"), kind == 2);
    tc.setChecked(QStringLiteral("fntDOS"), kind == 3);
    win->UseFont = kind;
    win->UpdateFont();
}

// "Template12" -> 12, "miWList3" -> 3 for the given prefix; 0 when the rest is no number.
int numberAfter(const QString &name, const QString &prefix)
{
    if (name.size() <= prefix.size() || !name.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = name.mid(prefix.size()).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

Mainwin *BackWin::activeDocument()
{
    DocumentWindow *child = activeChild();
    if (!child || child->kindName() != QLatin1String("Mainwin"))
        return nullptr;
    return dynamic_cast<Mainwin *>(child);
}

void BackWin::ActiveBar_ToolClick(const QString &toolName)
{
    const QString &n = toolName;
    ToolControl &tc = tools();
    // The window may close during a nested loop (dialogs); every use below re-checks it.
    QPointer<Mainwin> doc = activeDocument();
    auto is = [&n](const char *name) { return n == QLatin1String(name); };
    // A window whose colouring or freeze is still running takes no change to its text or font
    // until it is done (the pass would otherwise drop its work or write over the change).
    if (doc && doc->isBusy()
        && (is("miPaste") || is("miCut") || is("miUndo") || is("miRedo") || is("miRefresh") || is("miFind")
            || is("miReplace") || is("miFindNext") || is("fntProportional")
            || is("fntFixedWidth") || is("fntDOS")))
        return;

    if (is("fntSet")) {
        runtimeFlags().DialogCancelled = false;
        {
            frmFontSet dialog(this);
            dialog.showModal();
        }
        if (!runtimeFlags().DialogCancelled)
            UpdateAllFonts();
    } else if (is("fntProportional")) {
        if (doc)
            setFontKind(tc, doc, 1);
    } else if (is("fntFixedWidth")) {
        if (doc)
            setFontKind(tc, doc, 2);
    } else if (is("fntDOS")) {
        if (doc)
            setFontKind(tc, doc, 3);
    } else if (is("SaveExec")) {
        if (doc)
            doc->SaveExec();
    } else if (is("GenPrev")) {
        if (doc)
            doc->GenerateJavaScriptPreview();
    } else if (is("exit")) {
        close();
        return;
    } else if (is("saveas")) {
        if (DocumentWindow *child = activeChild())
            child->SaveFile(QString());
    } else if (is("save")) {
        if (DocumentWindow *child = activeChild())
            child->SaveFile(child->curFileName());
    } else if (is("open")) {
        const QString file = GetOpenFile(QStringLiteral("Open Script"),
                                         QStringLiteral("*Templates*"), QString());
        if (file.isEmpty())
            return;
        OpenFile(file);
    } else if (is("OpenTemplate") || is("newTemplate")) {
        // Template editor: not part of the program yet.
    } else if (is("new")) {
        newDocument();
    } else if (is("miFind") || is("miReplace")) {
        if (doc) {
            FindReplace &dialog = FindReplace::load(this);
            if (is("miFind"))
                dialog.ShowFind();
            else
                dialog.ShowReplace();
            dialog.setOwnerWin(doc);
            dialog.showModeless();
            // The dialog keeps the focus.
            return;
        }
    } else if (is("miFindNext")) {
        if (doc)
            doc->FindNext();
    } else if (is("miSelectAll")) {
        if (doc) {
            doc->TextArea->setSelStart(0);
            doc->TextArea->setSelLength(doc->TextArea->Text().size());
        }
    } else if (is("miPaste")) {
        if (doc)
            replaceSelection(doc->TextArea, QGuiApplication::clipboard()->text());
    } else if (is("miCopy") || is("miCut")) {
        // An empty selection leaves the clipboard as it is.
        if (doc && doc->TextArea->SelLength() > 0) {
            QClipboard *clip = QGuiApplication::clipboard();
            clip->clear();
            // LF, the platform's own: a paste into a terminal carries no ^M. Paste takes any.
            clip->setText(convertLineEnds(selectedText(doc->TextArea), LineEnd::LF));
            if (is("miCut"))
                replaceSelection(doc->TextArea, QString());
        }
    } else if (is("miUndo")) {
        if (doc)
            doc->Undo();
    } else if (is("miRedo")) {
        if (doc)
            doc->Redo();
    } else if (is("miWTileV")) {
        Arrange(Arrangement::TileVertical);
    } else if (is("miWTileH")) {
        Arrange(Arrangement::TileHorizontal);
    } else if (is("miWTileA")) {
        Arrange(Arrangement::Icons);
    } else if (is("miWCascade")) {
        Arrange(Arrangement::Cascade);
    } else if (is("History1") || is("History2") || is("History3")) {
        const int k = n.right(1).toInt();
        if (k <= History.size())
            OpenFile(History.at(k - 1));
    } else if (is("miWordWrap")) {
        if (doc) {
            Tool *tool = tc.tool(n);
            const bool on = tool ? !tool->Checked() : !doc->WordWrapOn;
            if (tool)
                tool->setChecked(on);
            doc->WordWrap(on);
        }
    } else if (is("Options")) {
        runtimeFlags().DialogCancelled = false;
        {
            frmOptions dialog(*this, this);
            dialog.showModal();
        }
        if (!runtimeFlags().DialogCancelled)
            ColourScanAll();
    } else if (is("miHAbout")) {
        frmAbout dialog(this);
        dialog.showModal();
    } else if (is("Associations")) {
        frmAssociations dialog(ExtraTemplates, this);
        dialog.showModal();
    } else if (is("miHAboutTemplate")) {
        // The template information box: not part of the program yet.
    } else if (is("miEditSynonyms")) {
        if (doc) {
            frmSynonyms dialog(*doc, this);
            dialog.showModal();
        }
    } else if (is("miLoadSynonyms")) {
        if (doc) {
            const QString file = GetOpenFile(QStringLiteral("Load Synonyms"),
                                             QStringLiteral("Synonym File"), QStringLiteral("syn"));
            if (file.isEmpty())
                return;
            if (doc)
                doc->LoadSynonyms(file);
        }
    } else if (is("miSaveSynonyms")) {
        if (doc)
            doc->SaveSynonyms(doc->CurSFileName);
    } else if (is("miAddSynonym")) {
        if (doc && !addSynonym(doc))
            return;
    } else if (is("Reset")) {
        // Open windows keep what they show; the defaults reach the registry at exit.
        if (MsgBox(QStringLiteral("Reset All Settings, are you sure?"),
                   MsgBoxButtons::YesNo | MsgBoxIcon::Question | MsgBoxDefault::Button2,
                   QStringLiteral("Quorvantine"), this)
            == MsgBoxResult::Yes)
            ResetSettings(true);
    } else if (is("ResetToolbars")) {
        if (MsgBox(QStringLiteral("Reset All Toolbars, are you sure?"),
                   MsgBoxButtons::YesNo | MsgBoxIcon::Question | MsgBoxDefault::Button2, QStringLiteral("Quorvantine"), this)
            == MsgBoxResult::Yes)
            RestoreDefaultLayout();
    } else if (is("miHSearch")) {
        showHelp(HelpPage::Index);
    } else if (is("miHContents")) {
        showHelp(HelpPage::Contents);
    } else if (is("miRefresh")) {
        if (doc)
            doc->ColourScan(true);
    } else if (is("WordHelp")) {
        if (doc)
            doc->ShowWordHelp();
        else
            showHelp(HelpPage::Contents);
    } else if (const int t = numberAfter(n, QStringLiteral("Template"))) {
        // An entry past the catalogue (a rescan that went wrong) does nothing.
        if (t <= Templates.count()) {
            DefNewTemplate = Templates.item(t);
            if (Band *toolbar = tc.band(QStringLiteral("Toolbar")))
                if (BandItem *item = toolbar->item(QStringLiteral("new")))
                    item->setToolTip(QStringLiteral("New ") + DefNewTemplate.Name);
            newDocument();
        }
    } else if (numberAfter(n, QStringLiteral("miWList")) || numberAfter(n, QStringLiteral("tbWList"))) {
        // The tag names the window by its id, which outlives changes of the window list.
        if (Tool *tool = tc.tool(n))
            if (DocumentWindow *child = childById(tool->Tag().toInt())) {
                activateChild(child);
                UpdateWindowTabs();
            }
    }

    if (DocumentWindow *child = activeChild())
        child->SetFocus();
}

bool BackWin::addSynonym(Mainwin *win)
{
    QPointer<Mainwin> guard(win);
    win->SSaved = false;
    RichTextBox *ta = win->TextArea;
    if (ta->SelLength() == 0) {
        // Fetched once: the scan reads one character at a time.
        const QString text = ta->Text();
        const qsizetype c = ta->SelStart();
        auto delimiterAt = [&](qsizetype pos) { return win->IsDelimeter(text.mid(pos - 1, 1)); };
        qsizetype s = 0;
        for (qsizetype p = c; p >= 1; --p)
            if (delimiterAt(p)) {
                s = p;
                break;
            }
        qsizetype e = c + 1;
        while (e <= text.size() && !delimiterAt(e))
            ++e;
        if (e - s - 1 < 1)
            return false;
        ta->setSelStart(s);
        ta->setSelLength(e - s - 1);
    }
    const QString word = selectedText(ta);

    SynSelect.clear();
    if (showSynonymSelect)
        showSynonymSelect(win);
    if (!guard || SynSelect.isEmpty())
        return true;
    // A pair the synonym file could not hold is refused now, while the user sees why.
    if (!synonymTextWritable(word) || !synonymTextWritable(SynSelect)) {
        MsgBox(unwritableSynonymMessage(word, SynSelect), MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), this);
        return true;
    }
    Synonym record;
    record.Word = word;
    record.Synonym = SynSelect;
    guard->Synonyms.removeKey(word);
    guard->Synonyms.add(record, word);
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
    for (QWidget *w : Forms::ofKind(QStringLiteral("Mainwin")))
        if (auto *win = dynamic_cast<Mainwin *>(w))
            win->UpdateFont();
}

void BackWin::ColourScanAll()
{
    for (QWidget *w : Forms::ofKind(QStringLiteral("Mainwin"))) {
        QPointer<QWidget> guard(w);
        if (auto *win = dynamic_cast<Mainwin *>(w))
            win->ColourScan();
    }
}

} // namespace qv
