#pragma once
// "Select Synonym": the template's action words, the first highlighted; OK (Enter) or a double
// click gives the highlighted one, Cancel (Esc) and the close box give "".

#include "common/collection.h"
#include "common/records.h"
#include "platform/form_controls.h"

class QListWidget;

namespace qv {

class frmSynonymSelect : public DialogForm {
    Q_OBJECT
public:
    // The choice goes into result ("" unless one is made).
    frmSynonymSelect(const Collection<Word> &words, QString &result, QWidget *parent = nullptr);

    QListWidget *SynList;
    CommandButton *btnOK;
    CommandButton *btnCancel;

    void btnOK_Click();
    void btnCancel_Click();

protected:
    void Form_Load() override;

private:
    const Collection<Word> &m_words;
    QString &m_result;
};

} // namespace qv
