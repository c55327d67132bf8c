#pragma once
// "Edit Synonyms": a document window's synonym set in a row editor, with the template's action
// words to pick a synonym from. OK replaces the set by the rows (one pair per word, the last
// row of a word winning) and marks it unsaved; Cancel and the close box keep it as it was. A
// row the synonym file could not hold is refused on OK with a message, and the set is kept.

#include "platform/form_controls.h"

class QListWidget;

namespace qv {

class ListView;
class Mainwin;
class RowEditor;

class frmSynonyms : public DialogForm {
    Q_OBJECT
public:
    explicit frmSynonyms(Mainwin &parentForm, QWidget *parent = nullptr);

    Mainwin &ParentForm;
    ListView *lstAss;
    TextBox *txtExt;
    TextBox *txtTemp;
    QListWidget *SynList;
    CommandButton *btnNew;
    CommandButton *btnDelete;
    CommandButton *btnClose;
    CommandButton *btnCancel;
    RowEditor *editor;

    void btnClose_Click();
    void btnCancel_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;
};

} // namespace qv
