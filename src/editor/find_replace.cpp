#include "editor/find_replace.h"

#include "common/declarations.h"
#include "editor/find_text.h"
#include "editor/mainwin.h"
#include "platform/forms.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

namespace qv {

namespace {

QPointer<FindReplace> s_instance;

// Positions of the direction list: "All", "Up", "Down".
constexpr int kListAll = 0;
constexpr int kListUp = 1;
constexpr int kListDown = 2;

// Outer heights of the two layouts, less the tool window's caption and borders.
constexpr int kFrameTwips = 375;
constexpr int kClientWidth = 4875;

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

FindReplace &FindReplace::load(QWidget *frame)
{
    if (!s_instance)
        s_instance = new FindReplace(frame);
    return *s_instance;
}

FindReplace *FindReplace::loaded()
{
    return s_instance;
}

FindReplace::FindReplace(QWidget *frame) : DialogForm(frame)
{
    setModal(false);
    // A tool window of the frame stays above it without being above every other program.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Forms::add(this, QStringLiteral("FindReplace"));

    Label1 = placed(new Label(QStringLiteral("&Find What:"), this), 60, 120, 915, 255);
    FindWord = placed(new TextBox(this), 1260, 60, 2175, 315);
    RepLabel = placed(new Label(QStringLiteral("Replace &With:"), this), 60, 540, 1155, 255);
    ReplaceWord = placed(new TextBox(this), 1260, 480, 2175, 315);
    MatchCase = placed(new CheckBox(QStringLiteral("Match &Case"), this), 60, 900, 1215, 255);
    WholeWord = placed(new CheckBox(QStringLiteral("Find Whole Word &Only"), this), 60, 1260, 1995, 315);
    DirLabel = placed(new Label(QStringLiteral("&Direction:"), this), 1440, 960, 795, 255);
    Direction = placed(new QComboBox(this), 2280, 900, 1155, 315);
    Find = placed(new CommandButton(QStringLiteral("Find &Next"), this), 3600, 60, 1155, 315);
    CancelButton = placed(new CommandButton(QStringLiteral("Cancel"), this), 3600, 480, 1155, 315);
    ReplaceB = placed(new CommandButton(QStringLiteral("&Replace..."), this), 3600, 900, 1155, 315);
    ReplaceAll = placed(new CommandButton(QStringLiteral("Replace &All"), this), 3600, 1320, 1155, 315);
    Label1->setBuddyControl(FindWord);
    RepLabel->setBuddyControl(ReplaceWord);
    DirLabel->setBuddyControl(Direction);
    Direction->addItems({QStringLiteral("All"), QStringLiteral("Up"), QStringLiteral("Down")});
    Direction->setCurrentIndex(kListAll);
    for (CommandButton *b : {Find, CancelButton, ReplaceB, ReplaceAll})
        b->setAutoDefault(false);
    setDefaultButton(Find);
    Find->setDefault(true);
    setCancelButton(CancelButton);

    connect(Find, &CommandButton::Click, this, &FindReplace::Find_Click);
    connect(CancelButton, &CommandButton::Click, this, &FindReplace::CancelButton_Click);
    connect(ReplaceB, &CommandButton::Click, this, &FindReplace::ReplaceB_Click);
    connect(ReplaceAll, &CommandButton::Click, this, &FindReplace::ReplaceAll_Click);
    connect(FindWord, &TextBox::Change, this, &FindReplace::FindWord_Change);
    connect(MatchCase, &CheckBox::Click, this, &FindReplace::MatchCase_Click);
    connect(WholeWord, &CheckBox::Click, this, &FindReplace::WholeWord_Click);
    ShowFind();
}

bool FindReplace::replaceLayout() const
{
    return ReplaceB->text() == QLatin1String("&Replace");
}

void FindReplace::placeOptions(int top, int height, const QString &caption)
{
    for (QWidget *w : {static_cast<QWidget *>(Direction), static_cast<QWidget *>(MatchCase)})
        w->move(w->x(), toPixelsY(top));
    DirLabel->move(DirLabel->x(), toPixelsY(top + 60));
    WholeWord->move(WholeWord->x(), toPixelsY(top + 420));
    setClientSizeTwips(kClientWidth, height - kFrameTwips);
    setWindowTitle(caption);
}

void FindReplace::ShowFind()
{
    RepLabel->hide();
    ReplaceWord->hide();
    ReplaceB->setText(QStringLiteral("&Replace..."));
    ReplaceAll->hide();
    placeOptions(480, 1695, QStringLiteral("Find"));
}

void FindReplace::ShowReplace()
{
    RepLabel->show();
    ReplaceWord->show();
    ReplaceB->setText(QStringLiteral("&Replace"));
    ReplaceB->setEnabled(false);
    ReplaceAll->show();
    placeOptions(900, 2130, QStringLiteral("Replace"));
    foundLayout(false);
}

void FindReplace::setOwnerWin(Mainwin *owner)
{
    OwnerWin = owner;
    if (!owner)
        return;
    // Filled from the owner's last search; filling is no change of the user's.
    m_filling = true;
    FindWord->setText(owner->PreviousFindWord);
    MatchCase->setValue(owner->PreviousCaseSense);
    WholeWord->setValue(owner->PreviousWholeWord);
    Direction->setCurrentIndex(owner->PreviousDirection == FindUp     ? kListUp
                               : owner->PreviousDirection == FindDown ? kListDown
                                                                      : kListAll);
    m_filling = false;
}

void FindReplace::showModeless()
{
    show();
    raise();
    activateWindow();
    FindWord->setFocus();
    FindWord->selectAll();
    MoveAwayFromCaret();
}

int FindReplace::takeDirection()
{
    switch (Direction->currentIndex()) {
    case kListUp:
        LastFoundAll = false;
        return FindUp;
    case kListDown:
        LastFoundAll = false;
        return FindDown;
    default: {
        const int d = LastFoundAll ? FindDown : FindFromTop;
        LastFoundAll = true;
        return d;
    }
    }
}

void FindReplace::foundLayout(bool found)
{
    if (!replaceLayout())
        return;
    ReplaceB->setEnabled(found);
    CommandButton *def = found ? ReplaceB : Find;
    setDefaultButton(def);
    Find->setDefault(!found);
    ReplaceB->setDefault(found);
}

void FindReplace::Find_Click()
{
    search(-1);
}

void FindReplace::search(qsizetype from)
{
    const QString what = FindWord->Text();
    if (what.isEmpty()) {
        FindWord->setFocus();
        return;
    }
    QPointer<FindReplace> self(this);
    for (;;) {
        QPointer<Mainwin> owner = OwnerWin;
        if (!owner || owner->isBusy())
            return;
        const int direction = takeDirection();
        if (owner->Find(what, direction, MatchCase->Value(), WholeWord->Value(), from) == 0) {
            foundLayout(true);
            MoveAwayFromCaret();
            return;
        }
        foundLayout(false);
        if (StartedAgain) {
            MsgBox(QStringLiteral("No more instances of ") + quoted(what) + QStringLiteral(" found in document"),
                   MsgBoxButtons::OKOnly, QStringLiteral("Find"), this);
            if (self)
                StartedAgain = false;
            return;
        }
        if (direction == FindFromTop) {
            MsgBox(quoted(what) + QStringLiteral(" not found in document"), MsgBoxButtons::OKOnly,
                   QStringLiteral("Find"), this);
            return;
        }
        const int answer = MsgBox(quoted(what) + QStringLiteral(" not found, continue search from ")
                                      + (direction == FindUp ? QStringLiteral("end") : QStringLiteral("beginning"))
                                      + QStringLiteral(" of document?"),
                                  MsgBoxButtons::YesNo | MsgBoxIcon::Question, QStringLiteral("Find"), this);
        if (!self || !owner || answer != MsgBoxResult::Yes)
            return;
        from = direction == FindUp ? owner->TextArea->textLength() : 0;
        owner->TextArea->setSelStart(from);
        StartedAgain = true;
    }
}

void FindReplace::ReplaceB_Click()
{
    if (!replaceLayout()) {
        ShowReplace();
        return;
    }
    QPointer<Mainwin> owner = OwnerWin;
    if (!owner || owner->isBusy())
        return;
    RichTextBox *ta = owner->TextArea;
    const QString what = FindWord->Text();
    const qsizetype start = ta->SelStart();
    // Only a selection that is still a hit is replaced; any other only moves to the next hit.
    const bool isHit = !what.isEmpty() && ta->SelLength() == what.size()
        && findForward(ta->Text(), what, start, owner->findOptions(MatchCase->Value(), WholeWord->Value()))
            == start;
    if (!isHit) {
        Find_Click();
        return;
    }
    const QString rep = ReplaceWord->Text();
    ta->setSelText(rep);
    if (!owner)
        return;
    // The next search goes on past the inserted text, so it never finds its own replacement.
    const bool up = Direction->currentIndex() == kListUp;
    search(up ? start : start + rep.size());
}

void FindReplace::ReplaceAll_Click()
{
    QPointer<Mainwin> owner = OwnerWin;
    const QString what = FindWord->Text();
    if (what.isEmpty()) {
        FindWord->setFocus();
        return;
    }
    if (!owner || owner->isBusy())
        return;
    const int count = owner->ReplaceAll(what, ReplaceWord->Text(), MatchCase->Value(), WholeWord->Value());
    MsgBox(QStringLiteral("Replace Complete.  ") + QString::number(count) + QStringLiteral(" replacement")
               + Plural(count) + QStringLiteral(" were made."),
           MsgBoxButtons::OKOnly | MsgBoxIcon::Information, QStringLiteral("Replace"), this);
}

void FindReplace::CancelButton_Click()
{
    // Unloaded: it leaves the list of loaded windows now and is deleted once its handlers
    // have returned.
    Forms::remove(this);
    if (s_instance == this)
        s_instance = nullptr;
    unload();
    hide();
    deleteLater();
}

void FindReplace::FindWord_Change()
{
    if (m_filling)
        return;
    LastFoundAll = false;
    StartedAgain = false;
    foundLayout(false);
}

void FindReplace::MatchCase_Click()
{
    if (m_filling)
        return;
    LastFoundAll = false;
    StartedAgain = false;
}

void FindReplace::WholeWord_Click()
{
    MatchCase_Click();
}

void FindReplace::mousePressEvent(QMouseEvent *e)
{
    DialogForm::mousePressEvent(e);
    MoveAwayFromCaret();
}

void FindReplace::MoveAwayFromCaret()
{
    Mainwin *owner = OwnerWin;
    if (!owner || !owner->TextArea || !isVisible())
        return;
    RichTextBox *ta = owner->TextArea;
    const QRect caretRect = ta->caretRect();
    const QPoint caret = ta->viewport()->mapToGlobal(caretRect.topLeft());
    const int lineHeight = std::max(caretRect.height(), QFontMetrics(ta->font()).height());
    const QRect me = frameGeometry();
    const bool covers = me.left() < caret.x() && caret.x() < me.right() && caret.y() < me.bottom()
        && me.top() < caret.y() + lineHeight;
    if (!covers)
        return;
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    int top = me.top() < screenArea.center().y() ? caret.y() - lineHeight - me.height()
                                                 : caret.y() + 2 * lineHeight;
    // Kept on the screen: it may then be on the caret's line, but it is never out of reach.
    top = std::clamp(top, screenArea.top(), std::max(screenArea.top(), screenArea.bottom() - me.height()));
    move(me.left(), top);
}

} // namespace qv
