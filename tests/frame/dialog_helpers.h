#pragma once
// Helpers of the settings dialogs' tests.

#include "editor/mainwin.h"
#include "frame/backwin.h"
#include "platform/rich_text_box.h"

namespace qvtest {

// Opens the script as the user would and returns the text area of its window (nullptr when no
// window shows it).
inline qv::RichTextBox *openScript(qv::BackWin &frame, const QString &path)
{
    frame.OpenFile(path);
    for (qv::DocumentWindow *w : frame.childWindows())
        if (auto *m = dynamic_cast<qv::Mainwin *>(w); m && m->curFileName() == path)
            return m->TextArea;
    return nullptr;
}

} // namespace qvtest
