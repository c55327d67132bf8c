// The document window's help for the word at the caret.

#include "editor/mainwin.h"

#include "editor/frame_services.h"
#include "editor/help_choose.h"
#include "editor/word_help.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"

namespace qv {

void Mainwin::ShowWordHelp()
{
    const QString text = TextArea->Text();
    const TextRange r = helpWordRange(text, TextArea->SelStart(), TextArea->SelLength(),
                                      [this](QChar c) { return IsDelimeter(QString(c)); });
    if (r.length < 1)
        return;
    // Read straight from the text, so the caret and any selection stay as the user left them.
    const QString word = text.mid(r.start, r.length);
    const Collection<HelpWord> matches = helpEntriesFor(HelpWords, word);
    if (matches.isEmpty()) {
        MsgBox(QStringLiteral("No help is available for \"") + word + QStringLiteral("\".  Sorry."),
               MsgBoxButtons::OKOnly, QStringLiteral("Quorvantine"), this);
    } else if (matches.count() == 1) {
        showHelpWord(matches.item(1), m_frame.frameWidget());
    } else {
        frmHelpChoose dialog(matches, m_frame.frameWidget());
        dialog.showModal();
    }
}

} // namespace qv
