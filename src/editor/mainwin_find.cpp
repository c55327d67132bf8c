// Finding and replacing in the document window: one search with explicit options, Replace All
// as one edit, and Find Next with its offer to continue from the other end.

#include "editor/mainwin.h"

#include "common/declarations.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/sub_timer.h"

#include <QPointer>
#include <algorithm>

namespace qv {

FindOptions Mainwin::findOptions(bool CaseSense, bool WholeWord) const
{
    FindOptions o;
    o.caseSense = CaseSense;
    o.wholeWord = WholeWord;
    // A line break ends a word whether or not the template lists it.
    o.isDelimiter = [this](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || IsDelimeter(QString(c));
    };
    return o;
}

int Mainwin::Find(const QString &What, int Direction, bool CaseSense, bool WholeWord, qsizetype From)
{
    PreviousFindWord = What;
    PreviousCaseSense = CaseSense;
    PreviousDirection = Direction;
    PreviousWholeWord = WholeWord;
    if (!TextArea || What.isEmpty())
        return -1;
    const QString text = TextArea->Text();
    const FindOptions options = findOptions(CaseSense, WholeWord);
    qsizetype at = -1;
    if (From < 0) {
        at = findOccurrence(text, What, TextArea->SelStart(), Direction, options);
    } else if (Direction != FindUp) {
        at = findForward(text, What, From, options);
    } else {
        // A hit that runs past From is passed; each step begins further back.
        qsizetype caret = std::min<qsizetype>(From, text.size());
        while ((at = findBackward(text, What, caret, options)) >= 0 && at + What.size() > From)
            caret = at;
    }
    if (at < 0)
        return -1;
    TextArea->setSelection(at, What.size());
    return 0;
}

int Mainwin::ReplaceAll(const QString &What, const QString &RepWith, bool CaseSense, bool WholeWord)
{
    if (!TextArea || What.isEmpty() || isBusy())
        return 0;
    const ReplaceAllResult r =
        replaceAllOccurrences(TextArea->Text(), What, RepWith, findOptions(CaseSense, WholeWord));
    if (r.count == 0)
        return 0;
    QPointer<Mainwin> self(this);
    // What the user typed before is a record of its own; the replacement is one record.
    recordParkedChange();
    ForceUndoRecord = true;
    TextArea->setSelection(r.start, r.end - r.start);
    TextArea->setSelText(r.replacement);
    if (self)
        ForceUndoRecord = false;
    return r.count;
}

void Mainwin::FindNext()
{
    // Nothing searched yet in this window: nothing to repeat.
    if (PreviousFindWord.isEmpty())
        return;
    QPointer<Mainwin> self(this);
    const int direction = PreviousDirection == FindFromTop ? FindDown : PreviousDirection;
    const QString quoted = QLatin1Char('"') + PreviousFindWord + QLatin1Char('"');
    qsizetype from = -1;
    for (;;) {
        if (Find(PreviousFindWord, direction, PreviousCaseSense, PreviousWholeWord, from) == 0)
            return;
        if (SearchWrapped) {
            MsgBox(QStringLiteral("No more instances of ") + quoted + QStringLiteral(" found in document"),
                   MsgBoxButtons::OKOnly, QStringLiteral("Find"), this);
            if (self)
                SearchWrapped = false;
            return;
        }
        const int answer =
            MsgBox(quoted + QStringLiteral(" not found, continue search from ")
                       + (direction == FindUp ? QStringLiteral("end") : QStringLiteral("beginning"))
                       + QStringLiteral(" of document?"),
                   MsgBoxButtons::YesNo | MsgBoxIcon::Question, QStringLiteral("Find"), this);
        if (!self || !TextArea || answer != MsgBoxResult::Yes)
            return;
        from = direction == FindUp ? TextArea->textLength() : 0;
        TextArea->setSelStart(from);
        SearchWrapped = true;
    }
}

} // namespace qv
