#pragma once
// The template information box: name, version, date, author and comments of the template in
// use in the active child. OK answers both Enter and Esc.

#include "editor/template_info.h"
#include "platform/form_controls.h"

namespace qv {

class AboutTemplate : public DialogForm {
    Q_OBJECT
public:
    AboutTemplate(const TemplateInfoSource &source, QWidget *parent = nullptr);

    Label *Label1, *Label2, *Label3, *Label4;
    Label *lblVersion, *lblDate, *lblAuthor, *lblComments;
    CommandButton *OKButton;

protected:
    void Form_Load() override;

private:
    const TemplateInfoSource &m_source;
};

} // namespace qv
