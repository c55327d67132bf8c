/*
 * Moves the general options between the settings and the dialog's controls. Form_Load fills the
 * controls, and OKButton_Click reads them back, testing the default template first because that is
 * the one input that can stop an OK. The rows of the template list are built in Form_Load and
 * decoded by position in OKButton_Click, so their order has to change in both places together. The
 * dialog holds a reference to the BackWin whose template collections it lists, so that object must
 * outlive it.
 */
#include "frame/frm_options.h"

#include "common/settings.h"
#include "frame/backwin.h"
#include "platform/msg_box.h"

#include <QFileInfo>
#include <cmath>

namespace qv {

namespace {
// kNone is the value kept in the settings, kNoneEntry the text shown in the list. Form_Load and
// OKButton_Click translate between them through row 0, so the shown text can change without
// touching stored settings.
const QString kNone = QStringLiteral("*none*");
const QString kNoneEntry = QStringLiteral("<none>");
const QString kTitle = QStringLiteral("Quorvantine");
} // namespace

// The result is not rounded here: "4.5" gives 4.5, and OKButton_Click does the rounding and the
// range check. An empty text gives nothing.
std::optional<double> numericValue(const QString &text)
{
    // Qt's C-locale reading takes blanks around the number, a sign, decimals and an exponent,
    // and no thousands separators; infinities and NaN are no numbers here.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

frmOptions::frmOptions(BackWin &frame, QWidget *parent) : DialogForm(parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Quorvantine Options"));
    setClientSizeTwips(6675, 3435);
    setFixedSize(size());

    SynHighlight = placed(new Frame(QStringLiteral("Syntax Highlighting"), this), 60, 0, 4215, 2175);
    optFull = placed(new OptionButton(QStringLiteral("&Full (can be slow on older computers)"), SynHighlight),
                     60, 240, 2955, 255);
    optEdit = placed(new OptionButton(QStringLiteral("Single line whilst &editing - will highlight on load, "
                                                     "then only update single lines as edited"),
                                      SynHighlight),
                     60, 660, 4095, 435);
    optReduced =
        placed(new OptionButton(QStringLiteral("&Single line (always) - note this will not highlight "
                                               "new or opened files until each line is edited"),
                                SynHighlight),
               60, 1260, 4095, 435);
    optNone = placed(new OptionButton(QStringLiteral("&None"), SynHighlight), 60, 1800, 3555, 255);

    TabFrame = placed(new Frame(QStringLiteral("Tabs"), this), 4320, 0, 2295, 1095);
    AutoIndentBox =
        placed(new CheckBox(QStringLiteral("Auto &Indent on new line"), TabFrame), 120, 300, 2055, 255);
    Label2 = placed(new Label(QStringLiteral("Tab &Width:"), TabFrame), 120, 720, 855, 195);
    TabWidth = placed(new TextBox(TabFrame), 1020, 660, 375, 315);
    Label2->setBuddyControl(TabWidth);
    Label3 = placed(new Label(QStringLiteral("characters"), TabFrame), 1440, 720, 750, 195);

    // The box has no caption of its own; Label4 beside it carries the long text, wrapped over
    // several lines.
    optNewLineForEnter = placed(new CheckBox(QString(), this), 4320, 1200, 195, 195);
    Label4 =
        placed(new Label(QStringLiteral("When displaying a popup list, and Enter is typed, do not make a "
                                        "new line, just complete the selected item"),
                         this),
               4560, 1140, 1995, 855);

    fraUnknown = placed(new Frame(QStringLiteral("Unknown File Types"), this), 60, 2220, 5115, 1155);
    Label1 = placed(new Label(QStringLiteral("When opening a file with no template associated:"), fraUnknown),
                    120, 240, 3555, 195);
    optAsk = placed(new OptionButton(QStringLiteral("&Ask which template to use"), fraUnknown), 120, 480,
                    2235, 195);
    optUse = placed(new OptionButton(QStringLiteral("&Use this template:"), fraUnknown), 120, 780, 1575, 195);
    cmbDefTemp = placed(new ComboBox(fraUnknown), 1680, 720, 3075, 315);
    cmdBrowse = placed(new CommandButton(QStringLiteral("..."), fraUnknown), 4740, 720, 255, 315);

    OKButton = placed(new CommandButton(QStringLiteral("OK"), this), 5340, 2460, 1275, 375);
    CancelButton = placed(new CommandButton(QStringLiteral("Cancel"), this), 5340, 3000, 1275, 375);
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);

    connect(cmdBrowse, &CommandButton::Click, this, &frmOptions::cmdBrowse_Click);
    connect(OKButton, &CommandButton::Click, this, &frmOptions::OKButton_Click);
    connect(CancelButton, &CommandButton::Click, this, &frmOptions::CancelButton_Click);
}

void frmOptions::Form_Load()
{
    const Settings &s = settings();
    AutoIndentBox->setValue(s.AutoIndent);
    TabWidth->setText(QString::number(s.TabWidth));
    // Two flags encode four modes: both set is single line whilst editing, UseColours alone is
    // full, ReducedColours alone is always single line, and neither is none. OKButton_Click writes
    // the same pairs back.
    if (s.UseColours && s.ReducedColours)
        optEdit->setValue(true);
    else if (s.UseColours)
        optFull->setValue(true);
    else if (s.ReducedColours)
        optReduced->setValue(true);
    else
        optNone->setValue(true);
    // The box is worded as the opposite of the setting: ticked means Enter makes no new line. The
    // value is therefore inverted here and again in OKButton_Click.
    optNewLineForEnter->setValue(!s.NewLineForEnter);
    if (s.AskUnknownTemplates)
        optAsk->setValue(true);
    else
        optUse->setValue(true);

    // Row 0 is the "none" entry, then come the catalogue templates, then the extra ones. With 3
    // catalogue and 2 extra templates, rows 1 to 3 and 4 to 5 are theirs. Clearing first keeps a
    // repeated load from doubling the rows.
    cmbDefTemp->Clear();
    cmbDefTemp->AddItem(kNoneEntry);
    for (const Template &t : m_frame.Templates)
        cmbDefTemp->AddItem(t.Name);
    for (const Template &t : m_frame.ExtraTemplates)
        cmbDefTemp->AddItem(t.FileName);
    // The setting holds a file name while the catalogue rows show template names, so a stored
    // template goes in as text and not as a row number.
    if (s.DefaultOpenTemplate == kNone)
        cmbDefTemp->setListIndex(0);
    else
        cmbDefTemp->setText(s.DefaultOpenTemplate);
}

void frmOptions::cmdBrowse_Click()
{
    const QString file = m_frame.GetOpenFile(
        QStringLiteral("Select Template"), QStringLiteral("Template Definition File"), QStringLiteral("def"));
    // An empty answer keeps what the box already holds. A chosen path is only put in as text here;
    // OKButton_Click tests it.
    if (!file.isEmpty())
        cmbDefTemp->setText(file);
}

void frmOptions::OKButton_Click()
{
    Settings &s = settings();
    // 1. The default template; a typed file that does not exist keeps the dialog open with
    // every edit, and nothing is taken.
    const int index = cmbDefTemp->ListIndex();
    const qsizetype n = m_frame.Templates.count();
    QString defTemplate;
    // A negative index means the text belongs to no row, so it is taken as a file name. A folder
    // is refused as well, since isFile accepts files only, and a relative name is looked up from
    // the current working directory.
    if (index < 0) {
        const QString text = cmbDefTemp->Text();
        if (text.isEmpty()) {
            defTemplate = kNone;
        } else if (!QFileInfo(text).isFile()) {
            MsgBox(text + QStringLiteral(" does not exist"), MsgBoxIcon::Critical, kTitle, this);
            return;
        } else {
            defTemplate = text;
        }
    } else if (index == 0) {
        defTemplate = kNone;
    } else if (index <= n) {
        // The collections count from 1 and row 0 is "none", so the row number is the item number
        // without any shift.
        defTemplate = m_frame.Templates.item(index).FileName;
    } else {
        // Rows after the catalogue count on from n: with n = 3, row 4 is extra template 1.
        defTemplate = m_frame.ExtraTemplates.item(index - n).FileName;
    }
    // From here on nothing returns early: later problems only show a message, and the dialog still
    // closes.
    s.DefaultOpenTemplate = defTemplate;

    s.AskUnknownTemplates = optAsk->Value();
    s.AutoIndent = AutoIndentBox->Value();
    s.NewLineForEnter = !optNewLineForEnter->Value();

    // 5. Tab width: a width the settings byte cannot keep, or that makes Tab meaningless, is
    // refused like a text that is no number; the other options are still taken.
    if (const std::optional<double> v = numericValue(TabWidth->Text()); !v) {
        MsgBox(QStringLiteral("Tab Width was not changed (not a numeric value)"), MsgBoxButtons::OKOnly,
               kTitle, this);
    } else if (const double w = roundHalfEven(*v); w < 1 || w > 255) {
        // The range is tested after rounding: 0.5 rounds to 0 and is refused, 1.5 becomes 2, 254.5
        // becomes 254 and 255.5 becomes 256, which is refused.
        MsgBox(QStringLiteral("Tab Width was not changed (it must be from 1 to 255)"), MsgBoxButtons::OKOnly,
               kTitle, this);
    } else {
        // The test above was made on the double, so this conversion cannot overflow even if
        // something like 1e300 was typed.
        s.TabWidth = int(w);
    }

    if (optFull->Value()) {
        s.UseColours = true;
        s.ReducedColours = false;
    } else if (optEdit->Value()) {
        s.UseColours = true;
        s.ReducedColours = true;
    } else if (optReduced->Value()) {
        s.UseColours = false;
        s.ReducedColours = true;
    } else if (optNone->Value()) {
        s.UseColours = false;
        s.ReducedColours = false;
    } else {
        MsgBox(QStringLiteral("Hmm... that's strange, one of those Syntax Highlighting options should be "
                              "selected.  Using Full Highlighting."),
               MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine Options"), this);
        s.UseColours = true;
        s.ReducedColours = false;
    }
    unload();
}

void frmOptions::CancelButton_Click()
{
    // Raised before unload, so the flag is already set when the dialog goes away.
    runtimeFlags().DialogCancelled = true;
    unload();
}

void frmOptions::Form_CloseBox()
{
    // The close box is Cancel: a recolour after it would strip the colours of lines already
    // coloured in single-line mode.
    CancelButton_Click();
}

} // namespace qv
