/*
 * Shows the facts that a TemplateInfoSource reports: the constructor lays out empty bordered
 * boxes, and Form_Load asks the source once and fills them, so the source, held by reference, must
 * still exist when the form loads.
 */
#include "templates/frm_about_template.h"

#include <QFrame>

namespace qv {

AboutTemplate::AboutTemplate(const TemplateInfoSource &source, QWidget *parent)
    : DialogForm(parent), m_source(source)
{
    setWindowTitle(QStringLiteral("Quorvantine - About "));
    setClientSizeTwips(4680, 2100);
    // size() is read after the client size is set; the other way round would freeze the old size.
    setFixedSize(size());
    // Plain text format makes markup typed into a template's comments show as typed instead of
    // being rendered.
    auto value = [this](int top, int height) {
        auto *l = placed(new Label(QString(), this), 1080, top, 3480, height);
        l->setFrameShape(QFrame::Box);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    Label1 = placed(new Label(QStringLiteral("Version:"), this), 120, 120, 900, 255);
    lblVersion = value(120, 255);
    Label2 = placed(new Label(QStringLiteral("Date:"), this), 120, 480, 900, 255);
    lblDate = value(480, 255);
    Label3 = placed(new Label(QStringLiteral("Author:"), this), 120, 840, 900, 255);
    lblAuthor = value(840, 255);
    Label4 = placed(new Label(QStringLiteral("Comments:"), this), 120, 1200, 900, 255);
    lblComments = value(1200, 375);
    lblComments->setWordWrap(true);
    OKButton = placed(new CommandButton(QStringLiteral("OK"), this), 3300, 1680, 1260, 345);
    setDefaultButton(OKButton);
    setCancelButton(OKButton);
    connect(OKButton, &CommandButton::Click, this, [this] { unload(); });
}

void AboutTemplate::Form_Load()
{
    const TemplateInfo info = m_source.templateInfo();
    setWindowTitle(QStringLiteral("Quorvantine - About ") + info.Name);
    lblVersion->setText(info.Version);
    lblDate->setText(info.Date);
    lblAuthor->setText(info.Author);
    lblComments->setText(info.Comments);
}

} // namespace qv
