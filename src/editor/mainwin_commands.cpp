// The document commands the frame's tools run on the active window: the clipboard, select all
// and adding a synonym for the word at the caret.

#include "editor/mainwin.h"

#include "common/code_page.h"
#include "editor/synonym_file.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace qv {

namespace {
// The selected text, in the control's CR LF form.
QString selectedText(const RichTextBox &ta)
{
    return ta.Text().mid(ta.SelStart(), ta.SelLength());
}
} // namespace

void Mainwin::SelectAll()
{
    TextArea->setSelStart(0);
    TextArea->setSelLength(TextArea->textLength());
}

// Replaces the selection as typing would, so that the window's change handling (unsaved mark,
// undo, recolouring) runs as for the user's own edit.
void Mainwin::Paste()
{
    TextArea->setSelText(QGuiApplication::clipboard()->text());
}

void Mainwin::Copy()
{
    // An empty selection leaves the clipboard as it is.
    if (TextArea->SelLength() == 0)
        return;
    QClipboard *clip = QGuiApplication::clipboard();
    clip->clear();
    // LF, the platform's own: a paste into a terminal carries no ^M. Paste takes any.
    clip->setText(convertLineEnds(selectedText(*TextArea), LineEnd::LF));
}

void Mainwin::Cut()
{
    if (TextArea->SelLength() == 0)
        return;
    Copy();
    TextArea->setSelText(QString());
}

bool Mainwin::AddSynonym(const std::function<QString()> &chooseSynonym)
{
    SSaved = false;
    RichTextBox *ta = TextArea;
    if (ta->SelLength() == 0) {
        // Fetched once: the scan reads one character at a time.
        const QString text = ta->Text();
        const qsizetype c = ta->SelStart();
        auto delimiterAt = [&](qsizetype pos) { return IsDelimeter(text.mid(pos - 1, 1)); };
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
    const QString word = selectedText(*ta);

    QPointer<Mainwin> self(this);
    const QString chosen = chooseSynonym ? chooseSynonym() : QString();
    if (!self || chosen.isEmpty())
        return true;
    // A pair the synonym file could not hold is refused now, while the user sees why.
    if (!synonymTextWritable(word) || !synonymTextWritable(chosen)) {
        MsgBox(unwritableSynonymMessage(word, chosen), MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), this);
        return true;
    }
    Synonym record;
    record.Word = word;
    record.Synonym = chosen;
    Synonyms.removeKey(word);
    Synonyms.add(record, word);
    return true;
}

} // namespace qv
