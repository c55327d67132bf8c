#pragma once
// A document window driven as in typing: opened on a fake frame, its text put in as a file
// would bring it.

#include "editor/mainwin.h"
#include "editor/program_change.h"
#include "fake_frame.h"
#include "platform/rich_text_box.h"
#include "template_words.h"
#include "support/mainwin_test_access.h"

#include <memory>

namespace qvtest {

// A loaded window made the frame's active one.
inline std::unique_ptr<qv::Mainwin> openDocumentWindow(FakeFrame &frame)
{
    auto win = std::make_unique<qv::Mainwin>(frame);
    frame.active = win.get();
    win->ensureLoaded();
    return win;
}

// Program text, not an edit: no change handling, no undo entry.
inline void loadAsFromFile(qv::Mainwin &w, const QString &text)
{
    qv::ProgramChange change(qv::testAccess(w).DontChange(), qv::testAccess(w).UndoMode());
    w.TextArea->setText(text);
    qv::testAccess(w).LineCount() = w.TextArea->lineCount();
}

} // namespace qvtest
