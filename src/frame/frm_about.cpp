/*
 * Builds a fixed-size about box from texts compiled into the program and opens its two links
 * through ShellOpen. The constructor creates and places the controls and connects their clicks,
 * while the version line gets its real text only when the form loads. The link handlers leave the
 * form loaded; the OK handler unloads it.
 */
#include "frame/frm_about.h"

#include "platform/shell_open.h"
#include "editor/template_file.h"

#include <QApplication>
#include <QStyle>

#ifndef QV_ABOUT_WEBSITE
// Used only when the build has not defined the macro already. A replacement must be a quoted
// string literal, because QStringLiteral accepts nothing else; the same goes for the two macros
// below.
#define QV_ABOUT_WEBSITE "https://quorvantine.example.org/"
#endif
#ifndef QV_ABOUT_EMAIL
#define QV_ABOUT_EMAIL "quorvantine@example.org"
#endif
#ifndef QV_ABOUT_CREDIT
#define QV_ABOUT_CREDIT "A script editor by the Quorvantine developers"
#endif

namespace qv {

namespace {
// The comments text of the program's version record.
const QString kVersionComments;
} // namespace

QString aboutVersionText()
{
    return QStringLiteral("Version ") + QString::number(kWriterVersionMajor) + QLatin1Char('.') +
           QString::number(kWriterVersionMinor) + QLatin1Char(' ') + kVersionComments;
}

QString aboutWebSite()
{
    return QStringLiteral(QV_ABOUT_WEBSITE);
}
QString aboutEmail()
{
    return QStringLiteral(QV_ABOUT_EMAIL);
}
QString aboutCredit()
{
    return QStringLiteral(QV_ABOUT_CREDIT);
}

frmAbout::frmAbout(QWidget *parent) : DialogForm(parent)
{
    setWindowTitle(QStringLiteral("About Quorvantine"));
    setClientSizeTwips(5730, 3135);
    // Pins the size set on the line before, so the order matters: fixed first, the window would be
    // held at its earlier size.
    setFixedSize(size());

    picIcon = placed(new QLabel(this), 240, 240, 480, 480);
    QIcon icon = QApplication::windowIcon();
    // An application without a window icon gets a standard one from the style, so the picture is
    // not left blank.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // Asks for a pixmap of the label's size, which is why the label is placed first: 480 twips are
    // 32 pixels at 96 dpi.
    picIcon->setPixmap(icon.pixmap(picIcon->size()));

    lblTitle = placed(new Label(QStringLiteral("Quorvantine\n") + aboutCredit(), this), 1050, 240, 3885, 480);
    // font() gives a copy, so the bold setting takes effect only once the font is set back.
    QFont big = lblTitle->font();
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = placed(new Label(QStringLiteral("Version"), this), 1050, 780, 3885, 225);
    lblDescription =
        placed(new Label(QStringLiteral("Templates used by Quorvantine have their own \"About\" information, "
                                        "click the \"About Template\" item on the Help menu to display "
                                        "this for the template in use."),
                         this),
               1050, 1125, 3885, 780);
    Label1 = placed(new Label(QStringLiteral("Quorvantine homepage:"), this), 120, 1980, 1935, 255);
    WebSite = placed(new LinkLabel(aboutWebSite(), this), 2100, 1980, 3495, 255);
    Email = placed(new LinkLabel(aboutEmail(), this), 60, 2880, 3000, 255);
    cmdOK = placed(new CommandButton(QStringLiteral("OK"), this), 4245, 2625, 1260, 345);
    // One button serves as both default and cancel button, so either way of closing ends in
    // cmdOK_Click.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);

    connect(WebSite, &LinkLabel::Click, this, &frmAbout::WebSite_Click);
    connect(Email, &LinkLabel::Click, this, &frmAbout::Email_Click);
    connect(cmdOK, &CommandButton::Click, this, &frmAbout::cmdOK_Click);
}

void frmAbout::Form_Load()
{
    lblVersion->setText(aboutVersionText());
}

void frmAbout::WebSite_Click()
{
    // The label's text is itself the address to open, so changing what is displayed changes the
    // target too.
    ShellOpen(WebSite->text(), this);
}

void frmAbout::Email_Click()
{
    // The label shows the bare address; the "mailto:" in front makes it a link for the mail
    // program.
    ShellOpen(QStringLiteral("mailto:") + aboutEmail(), this);
}

void frmAbout::cmdOK_Click()
{
    unload();
}

} // namespace qv
