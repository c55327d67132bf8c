#pragma once
// The program's about box: icon, name and credit line, version, a pointer to the template
// information box, and two links (web page, e-mail) that open through the desktop and leave
// the box open. OK answers both Enter and Esc.

#include "platform/form_controls.h"

namespace qv {

// "Version 3.1 " for version 3.1 with no comments text.
QString aboutVersionText();
// The about box's own data, set when the program is built.
QString aboutWebSite();
QString aboutEmail();
QString aboutCredit();

class frmAbout : public DialogForm {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *picIcon;
    Label *lblTitle;
    Label *lblVersion;
    Label *lblDescription;
    Label *Label1;
    LinkLabel *WebSite;
    LinkLabel *Email;
    CommandButton *cmdOK;

    void WebSite_Click();
    void Email_Click();
    void cmdOK_Click();

protected:
    void Form_Load() override;
};

} // namespace qv
