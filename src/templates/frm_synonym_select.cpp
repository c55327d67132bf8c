/*
 * Lists the names of a word collection and hands the picked one back through a string that the
 * caller owns. The words and that string are held by reference, so both must outlive the dialog.
 */
#include "templates/frm_synonym_select.h"

#include <QListWidget>

namespace qv {

frmSynonymSelect::frmSynonymSelect(const Collection<Word> &words, QString &result, QWidget *parent)
    : DialogForm(parent), m_words(words), m_result(result)
{
    setWindowTitle(QStringLiteral("Select Synonym"));
    // CustomizeWindowHint drops the default title bar buttons, so just the hints named here
    // remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SynList = placed(new QListWidget(this), 0, 0, 2835, 2595);
    btnOK = placed(new CommandButton(QStringLiteral("OK"), this), 540, 2700, 1095, 315);
    btnCancel = placed(new CommandButton(QStringLiteral("Cancel"), this), 1740, 2700, 1095, 315);
    setDefaultButton(btnOK);
    setCancelButton(btnCancel);
    setClientSizeTwips(2865, 3060);
    setFixedSize(size());
    connect(btnOK, &CommandButton::Click, this, &frmSynonymSelect::btnOK_Click);
    connect(btnCancel, &CommandButton::Click, this, &frmSynonymSelect::btnCancel_Click);
    connect(SynList, &QListWidget::itemDoubleClicked, this, &frmSynonymSelect::btnOK_Click);
}

void frmSynonymSelect::Form_Load()
{
    SynList->clear();
    for (const Word &w : m_words)
        SynList->addItem(w.Name);
    if (SynList->count() > 0)
        SynList->setCurrentRow(0);
    SynList->setFocus();
    m_result.clear();
}

void frmSynonymSelect::btnOK_Click()
{
    const QListWidgetItem *item = SynList->currentItem();
    // An item can be current without being selected, and an empty list has no current item; both
    // give the empty string.
    m_result = item && item->isSelected() ? item->text() : QString();
    unload();
}

void frmSynonymSelect::btnCancel_Click()
{
    unload();
}

} // namespace qv
