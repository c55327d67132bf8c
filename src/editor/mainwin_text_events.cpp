// What the window does when its text area changes, moves its selection, is clicked or gets
// files dropped on it: the edited line loses its colour, and lines are coloured again once the
// caret has left them or the number of lines has changed.

#include "editor/mainwin.h"
#include "editor/tool_names.h"
#include "editor/yield.h"

#include "common/file_parsing.h"
#include "common/settings.h"
#include "editor/frame_services.h"
#include "editor/popup_windows.h"
#include "editor/text_area_lines.h"
#include "platform/rich_text_box.h"
#include "platform/tools.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace qv {

namespace {
bool colouringOn()
{
    return settings().UseColours || settings().ReducedColours;
}

bool textAreaOffersFiles(const QMimeData *d)
{
    if (!d || !d->hasUrls())
        return false;
    for (const QUrl &u : d->urls())
        if (u.isLocalFile())
            return true;
    return false;
}
} // namespace

void Mainwin::TextChanged()
{
    if (!TextArea)
        return;
    if (Saved) {
        Saved = false;
        m_frame.tools().setEnabled(ToolName::Save, true);
        m_frame.UpdateWindowTabs(nullptr);
    }
    QPointer<Mainwin> self(this);
    // The caret line without CurrentLine's yield: the edit is still being handled, and a
    // repaint here would show the line uncoloured only to paint it again a moment later.
    const qsizetype L = GetRTFPosition(TextArea->SelStart()) + 1;
    const qsizetype N = textlines::lineCount(*TextArea);

    // A selection was replaced: the lines it and the new text cover are coloured at once.
    if (LastSelLength > 0 && N >= LineCount) {
        if (colouringOn())
            ColourLines(L - (N - LineCount) - LastSelLines + 1, L);
        if (!self)
            return;
        LastSelLength = TextArea->SelLength();
        LineCount = N;
        ShowDocSize(N);
        return;
    }

    if (N != LineCount) {
        if (runtimeFlags().ToolTipShown) {
            runtimeFlags().ToolTipShown = false;
            if (popupWindows().unloadToolTip)
                popupWindows().unloadToolTip();
        }
        if (N < LineCount) {
            LastSelLength = TextArea->SelLength();
            PendingLine = 0;
        } else {
            PendingLine = L - (N - LineCount);
        }
        LineCount = N;
        ShowDocSize(N);
        if (!self)
            return;
    }

    if (PendingLine != L) {
        if (PendingLine == 0) {
            PendingLine = L;
            ClearLineColour(L);
            return;
        }
        const qsizetype pending = PendingLine;
        PendingLine = 0;
        if (colouringOn())
            ColourLines(qMin(pending, L), qMax(pending, L));
    }
}

void Mainwin::TextArea_SelChange()
{
    if (!TextArea)
        return;
    const qsizetype start = TextArea->SelStart();
    // Overtype: the character under the caret is selected, never a line break.
    if (Overtype && TextArea->SelLength() == 0) {
        const qsizetype line = textlines::lineOf(*TextArea, start);
        const qsizetype lineEnd = textlines::lineStart(*TextArea, line) + textlines::lineText(*TextArea, line).size();
        if (start < lineEnd) {
            OvertypeSel = false;
            TextArea->setSelLength(1); // raises this event again
        }
    }
    const qsizetype len = TextArea->SelLength();
    const bool noCopy = len == 0 || (Overtype && len == 1);
    m_frame.tools().setEnabled(ToolName::Copy, !noCopy);
    m_frame.tools().setEnabled(ToolName::Cut, !noCopy);

    if (DontChange || (len == 0 && LastSelLength == 0))
        return;
    if (len != LastSelLength) {
        LastSelLength = len;
        const qsizetype s = TextArea->SelStart();
        LastSelLines = textlines::lineOf(*TextArea, s + len) - textlines::lineOf(*TextArea, s) + 1;
    }
}

void Mainwin::TextArea_Click()
{
    RuntimeFlags &flags = runtimeFlags();
    if (flags.ContextListShown && !StillInContextWord()) {
        flags.ContextListShown = false;
        if (popupWindows().unloadContextList)
            popupWindows().unloadContextList();
    } else if (flags.ToolTipShown && !StillInToolTip()) {
        flags.ToolTipShown = false;
        if (popupWindows().unloadToolTip)
            popupWindows().unloadToolTip();
    }
    UpdateCoOrds();
}

void Mainwin::TextArea_MouseDown(int, int, double, double)
{
    // A click moves the caret without typing: the line it leaves may be coloured again.
    CharTyped = false;
}

void Mainwin::TextArea_MouseUp(int Button, int, double x, double y)
{
    if (Button != Qt::RightButton || !TextArea)
        return;
    if (TextArea->SelLength() == 0) {
        const qsizetype p = TextArea->SelStart();
        TextArea->setSelStart(
            TextArea->positionAt(QPoint(int(std::lround(x / TwipsX)), int(std::lround(y / TwipsY)))));
        if (TextArea->SelStart() == p)
            TextArea->setSelStart(TextArea->SelStart() + TextArea->SelLength());
        TextArea->setSelLength(0);
    }
    QPointer<Mainwin> self(this);
    yieldEvents(YieldMode::KeepInput);
    if (!self)
        return;
    if (Band *band = m_frame.tools().band(QStringLiteral("TextPopup")))
        band->popup(QCursor::pos());
}

void Mainwin::TextArea_OLEDragOver(bool HasFileList, int &Effect)
{
    Effect = HasFileList ? (Effect & 1) : 0;
}

void Mainwin::TextArea_OLEDragDrop(bool HasFileList, const QStringList &Files)
{
    if (!HasFileList)
        return;
    QStringList files;
    for (const QString &path : Files)
        if (!path.isEmpty() && QFileInfo(path).isFile())
            files << path;
    // Opened after the drop has returned, in list order: opening loads templates and colours,
    // which must not keep the drag source waiting.
    FrameServices *frame = &m_frame;
    for (const QString &path : files)
        QTimer::singleShot(0, frame->frameWidget(), [frame, path] { frame->OpenFile(GetTruePath(path)); });
}

void Mainwin::connectTextAreaEvents()
{
    RichTextBox *ta = TextArea;
    QPointer<Mainwin> guard(this);
    ta->onTextEdit = [guard](qsizetype pos, qsizetype removed, const QString &added) {
        if (guard)
            guard->TextArea_TextEdit(pos, removed, added);
    };
    startUndoText();
    ta->onChange = [guard] { if (guard) guard->TextArea_Change(); };
    ta->onSelChange = [guard] { if (guard) guard->TextArea_SelChange(); };
    ta->onClick = [guard] { if (guard) guard->TextArea_Click(); };
    ta->onMouseDown = [guard](int button, int shift, int x, int y) {
        if (guard)
            guard->TextArea_MouseDown(button, shift, x * guard->TwipsX, y * guard->TwipsY);
    };
    ta->onMouseUp = [guard](int button, int shift, int x, int y) {
        if (guard)
            guard->TextArea_MouseUp(button, shift, x * guard->TwipsX, y * guard->TwipsY);
    };
    // Key preview: the window sees Esc before the text area, so a running pass can be stopped.
    ta->widget()->installEventFilter(this);
    // Files dragged over the text area are the window's to open, not text to insert.
    ta->viewport()->installEventFilter(this);
    ta->widget()->setAcceptDrops(true);
}

bool Mainwin::eventFilter(QObject *watched, QEvent *event)
{
    if (!TextArea)
        return false;
    if (watched == TextArea->widget()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            int key = 27;
            Form_KeyDown(key, 0);
        }
        return false;
    }
    if (watched != TextArea->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDropEvent *>(event);
        const bool files = textAreaOffersFiles(e->mimeData());
        int effect = 1;
        TextArea_OLEDragOver(files, effect);
        if (!files)
            break;
        if (effect & 1) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (!textAreaOffersFiles(e->mimeData()))
            break;
        QStringList files;
        for (const QUrl &u : e->mimeData()->urls())
            files << u.toLocalFile();
        TextArea_OLEDragDrop(true, files);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace qv
