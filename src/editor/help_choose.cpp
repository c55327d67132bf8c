/*
 * Starts the command line of a help entry, and lets the user pick one entry when several are
 * offered. The chooser keeps its own collection of choices, fills its list on load and passes the
 * picked entry to showHelpWord after it has unloaded. OK and a double click share one path.
 */
#include "editor/help_choose.h"

#include "platform/msg_box.h"
#include "platform/shell_open.h"

#include <QKeyEvent>
#include <QListWidget>

namespace qv {

bool showHelpWord(const HelpWord &entry, QWidget *parent)
{
    const QString &c = entry.CommandLine;
    if (launch(classifyShellCommand(splitShellCommand(c))))
        return true;
    MsgBox(QLatin1Char('"') + c + QStringLiteral("\" could not be executed."), MsgBoxIcon::Exclamation,
           QStringLiteral("Quorvantine"), parent);
    return false;
}

frmHelpChoose::frmHelpChoose(Collection<HelpWord> choices, QWidget *parent)
    : DialogForm(parent), HelpChoices(std::move(choices))
{
    setWindowTitle(QStringLiteral("Context Help"));
    // A fixed frame without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    HelpList = placed(new QListWidget(this), 0, 0, 3675, 2205);
    Label1 = placed(new Label(QStringLiteral("Select Help Topic"), this), 60, 2340, 2200, 255);
    OKButton = placed(new CommandButton(QStringLiteral("OK"), this), 2355, 2295, 1275, 375);
    setDefaultButton(OKButton);
    setClientSizeTwips(3690, 2730);
    setFixedSize(size());
    connect(OKButton, &CommandButton::Click, this, &frmHelpChoose::OKButton_Click);
    connect(HelpList, &QListWidget::itemDoubleClicked, this, &frmHelpChoose::HelpList_DblClick);
}

void frmHelpChoose::Form_Load()
{
    HelpList->clear();
    // Rows follow the order of HelpChoices, which the lookup in OKButton_Click relies on: sorting
    // the list would run the wrong entry.
    for (const HelpWord &h : HelpChoices)
        HelpList->addItem(h.Name);
    if (HelpList->count() > 0)
        HelpList->setCurrentRow(0);
    HelpList->setFocus();
}

void frmHelpChoose::OKButton_Click()
{
    // The row is read while the list is still up; it is -1 when nothing is selected. Collection
    // counts from 1, so row 0 is item 1.
    const int row = HelpList->currentRow();
    // The command may show a message; the chooser is gone by then.
    unload();
    if (row >= 0 && row < HelpChoices.count())
        showHelpWord(HelpChoices.item(row + 1), parentWidget());
}

void frmHelpChoose::HelpList_DblClick()
{
    OKButton_Click();
}

void frmHelpChoose::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is masked out; Esc with Shift, Ctrl or Alt goes to the base class.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        unload();
        e->accept();
        return;
    }
    DialogForm::keyPressEvent(e);
}

} // namespace qv
