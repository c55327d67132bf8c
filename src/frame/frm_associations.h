#pragma once
// The user's extension associations: pairs of an extension and the template definition file
// that documents with that extension use when no catalogue template claims it. The dialog edits
// a copy in its row editor; OK replaces the associations in row order, Cancel and the close box
// keep them. Nothing typed is checked.

#include "common/collection.h"
#include "common/records.h"
#include "platform/form_controls.h"

namespace qv {

class ListView;
class RowEditor;

class frmAssociations : public DialogForm {
    Q_OBJECT
public:
    explicit frmAssociations(Collection<Template> &associations, QWidget *parent = nullptr);

    ListView *lstAss;
    TextBox *txtExt;
    TextBox *txtTemp;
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

private:
    Collection<Template> &m_associations;
};

} // namespace qv
