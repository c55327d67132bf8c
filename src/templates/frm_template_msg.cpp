/*
 * Asks one three-way question in a modal window and hands back the button pressed. The static
 * entry point builds the prompt on the stack, sets its caption and whether Change can be pressed,
 * and waits in showModal. Every button stores its answer and unloads the form, and the caller
 * reads that stored answer once the wait is over. An event filter raises the prompt again when it
 * loses activation while visible.
 */
#include "templates/frm_template_msg.h"

#include <QEvent>
#include <QStyle>

namespace qv {

namespace {

// Keeps a prompt in front of its editor when another window of the program becomes active.
class KeepInFront : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        // Deactivation can also come while the window is being hidden, so only a prompt still on
        // screen is raised.
        if (event->type() == QEvent::WindowDeactivate && w->isVisible())
            w->raise();
        // False lets the event go on to the prompt itself; the filter only adds to the normal
        // handling.
        return false;
    }
};

} // namespace

frmTemplateMsg::frmTemplateMsg(QWidget *owner) : DialogForm(owner), OwnerWin(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(kActionWordChanged);
    setClientSizeTwips(5880, 1455);
    // Freezes the size just set, so this has to follow setClientSizeTwips.
    setFixedSize(size());
    // The prompt is the filter's parent and deletes it, so no pointer to it is kept.
    installEventFilter(new KeepInFront(this));

    IconPos = placed(new QWidget(this), 240, 240, 480, 480);
    IconPos->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1 = placed(new Label(QStringLiteral("You have made changes that have not yet been commited.  "
                                             "Discard Changes?"),
                              this),
                    1080, 240, 4560, 555);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    AddButton = placed(new CommandButton(QStringLiteral("&Add"), this), 1440, 900, 1335, 375);
    ChangeButton = placed(new CommandButton(QStringLiteral("&Change"), this), 2880, 900, 1335, 375);
    DiscardButton = placed(new CommandButton(QStringLiteral("&Discard"), this), 4320, 900, 1395, 375);
    setTabOrder(AddButton, ChangeButton);
    setTabOrder(ChangeButton, DiscardButton);
    AddButton->setDefault(true);
    setDefaultButton(AddButton);
    setCancelButton(DiscardButton);
    connect(AddButton, &CommandButton::Click, this, [this] { choose(Answer::Add); });
    connect(ChangeButton, &CommandButton::Click, this, [this] { choose(Answer::Change); });
    connect(DiscardButton, &CommandButton::Click, this, [this] { choose(Answer::Discard); });
}

void frmTemplateMsg::Form_Load()
{
    Beep();
    // The style's question icon, its top-left corner where the marker stands.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    IconImage = new Label(QString(), this);
    IconImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this)
                             .pixmap(side, side));
    IconImage->setGeometry(QRect(IconPos->pos(), QSize(side, side)));
    IconImage->show();
    AddButton->setFocus();
}

void frmTemplateMsg::choose(Answer a)
{
    // Stored before unload, because ask reads it after the window closes. A close without any
    // button leaves the initial Discard.
    m_answer = a;
    unload();
}

frmTemplateMsg::Answer frmTemplateMsg::ask(QWidget *owner, const ActionWordsModel::PromptRequest &request)
{
    // A window of its own for every prompt: one opened inside another's answer needs no
    // hidden window kept open.
    frmTemplateMsg prompt(owner);
    prompt.setWindowTitle(request.caption);
    prompt.ChangeButton->setEnabled(request.changeEnabled);
    prompt.showModal();
    return prompt.answer();
}

} // namespace qv
