/*
 * Lets the user choose a font for each of three kinds, using rich text samples as the only store
 * of the pending choice. Form_Load copies the settings into the samples, the Set Font and Reset
 * buttons change only the samples, and OKButton_Click reads them back into the settings.
 * loadSample and sampleFont are the two directions of that copy, so a font property added to one
 * belongs in the other too.
 */
#include "frame/frm_font_set.h"

#include "platform/rich_text_box.h"

#include <array>

namespace qv {

namespace {

// The character set is not written here: Form_Load sets it separately for the DOS sample.
void loadSample(RichTextBox *sample, const FontSetting &f)
{
    sample->setSelBold(f.Bold);
    sample->setSelItalic(f.Italic);
    sample->setSelFontName(f.Name);
    sample->setSelFontSize(f.Size);
    sample->setSelStrikeThru(f.Strikethrough);
    sample->setSelUnderline(f.Underline);
}

} // namespace

frmFontSet::frmFontSet(QWidget *parent) : DialogForm(parent)
{
    setWindowTitle(QStringLiteral("Set Quorvantine Fonts"));
    setClientSizeTwips(4275, 4215);
    // Must follow setClientSizeTwips, because it freezes whatever size the form has at this
    // moment.
    setFixedSize(size());

    // Frames are 1095 twips high and start 1140 apart, which leaves a gap of 45. The last one ends
    // at 2280 + 1095 = 3375, just above the check box at 3420.
    buildFrame(fraProp, QStringLiteral("Proportional Font"), 0, txtProp, cmdProp, optProp);
    buildFrame(fraFixed, QStringLiteral("Fixed Width Font"), 1140, txtFixed, cmdFixed, optFixed);
    buildFrame(fraDOS, QStringLiteral("DOS Font"), 2280, txtDOS, cmdDOS, optDOS);

    chkOverride =
        placed(new CheckBox(QStringLiteral("Override template suggested fonts with def. font"), this), 180,
               3420, 3915, 195 + 60);
    cmdReset = placed(new CommandButton(QStringLiteral("Reset Fonts"), this), 60, 3780, 1035, 315);
    OKButton = placed(new CommandButton(QStringLiteral("OK"), this), 1500, 3720, 1275, 375);
    CancelButton = placed(new CommandButton(QStringLiteral("Cancel"), this), 2880, 3720, 1275, 375);
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);
    ComDlg.DialogTitle = QStringLiteral("Set Editor Font");

    // The buttons exist only after buildFrame has run, so the connections cannot move above those
    // calls.
    connect(cmdProp, &CommandButton::Click, this, [this] { setFont_Click(txtProp); });
    connect(cmdFixed, &CommandButton::Click, this, [this] { setFont_Click(txtFixed); });
    connect(cmdDOS, &CommandButton::Click, this, [this] { setFont_Click(txtDOS); });
    // The three options lie in different frames: each one's click clears the other two.
    const std::array<OptionButton *, 3> options{optProp, optFixed, optDOS};
    // Each lambda keeps its own copy of the pointer array, since the local one is gone by the time
    // a click arrives.
    for (OptionButton *o : options)
        connect(o, &OptionButton::Click, this, [o, options] {
            for (OptionButton *other : options)
                if (other != o)
                    other->setValue(false);
        });
    connect(cmdReset, &CommandButton::Click, this, &frmFontSet::cmdReset_Click);
    connect(OKButton, &CommandButton::Click, this, &frmFontSet::OKButton_Click);
    connect(CancelButton, &CommandButton::Click, this, &frmFontSet::CancelButton_Click);
}

// Hands the new controls back through references to the class's pointers, which hold nothing
// usable before this call. Child positions count from the frame's corner, so the same numbers
// serve all three kinds and only top differs.
void frmFontSet::buildFrame(Frame *&frame, const QString &caption, int top, RichTextBox *&sample,
                            CommandButton *&button, OptionButton *&option)
{
    frame = placed(new Frame(caption, this), 0, top, 4215, 1095);
    placed(new Label(QStringLiteral("Sample:"), frame), 660, 300, 615, 255);
    sample = new RichTextBox(frame);
    placeTwips(sample->widget(), 1380, 300, 2775, 675);
    sample->setText(QStringLiteral("AaBbCcDd This is a sample"));
    sample->setWordWrap(true);
    button = placed(new CommandButton(QStringLiteral("Set Font"), frame), 600, 600, 735, 375);
    placed(new Label(QStringLiteral("Def."), frame), 120, 540, 315, 195);
    option = placed(new OptionButton(QString(), frame), 180, 780, 195, 195);
}

FontSetting frmFontSet::sampleFont(const RichTextBox *sample)
{
    FontSetting f;
    f.Name = sample->SelFontName();
    f.Size = sample->SelFontSize();
    f.Bold = sample->SelBold();
    f.Italic = sample->SelItalic();
    f.Strikethrough = sample->SelStrikeThru();
    f.Underline = sample->SelUnderline();
    f.Charset = sample->FontCharset();
    return f;
}

void frmFontSet::Form_Load()
{
    const Settings &s = settings();
    loadSample(txtProp, s.ProportionalFont);
    loadSample(txtFixed, s.FixedFont);
    loadSample(txtDOS, s.DOSFont);
    // sampleFont reads the character set back on OK, so without this line the stored DOS value
    // would give way to whatever the control reports.
    txtDOS->setFontCharset(s.DOSFont.Charset);
    ComDlg.Flags = FontFlags::ScreenFonts | FontFlags::ForceFontExist;
    chkOverride->setValue(s.OverrideTemplateFonts);
    // The numbers must match those in OKButton_Click: 1 ticks optFixed here, and a ticked optFixed
    // stores 1 there.
    switch (s.DefaultFontType) {
    case 0: optProp->setValue(true); break;
    case 1: optFixed->setValue(true); break;
    case 2: optDOS->setValue(true); break;
    default: break; // no option: OK keeps the value
    }
}

void frmFontSet::setFont_Click(RichTextBox *sample)
{
    QFont preset(sample->SelFontName());
    preset.setBold(sample->SelBold());
    preset.setItalic(sample->SelItalic());
    // Qt refuses a point size of zero or less, so in that case the preset keeps the default size
    // of QFont.
    if (sample->SelFontSize() > 0)
        preset.setPointSizeF(sample->SelFontSize());
    preset.setStrikeOut(sample->SelStrikeThru());
    preset.setUnderline(sample->SelUnderline());
    // Cancelled, or a dialog that could not be shown: nothing changes.
    const std::optional<QFont> chosen = ComDlg.getFont(preset, this);
    if (!chosen)
        return;
    sample->setSelBold(chosen->bold());
    sample->setSelItalic(chosen->italic());
    sample->setSelFontName(chosen->family());
    sample->setSelFontSize(chosen->pointSizeF());
    sample->setSelStrikeThru(chosen->strikeOut());
    sample->setSelUnderline(chosen->underline());
}

// Starts from a fresh FontSetting for each sample, so bold, italic and the other styles return to
// that type's defaults as well. The settings themselves change only if OK follows.
void frmFontSet::cmdReset_Click()
{
    const std::pair<RichTextBox *, const char *> defaults[] = {
        {txtProp, "Arial"}, {txtFixed, "Courier New"}, {txtDOS, "Andale Mono"}};
    for (auto [sample, name] : defaults) {
        FontSetting f;
        f.Name = QString::fromLatin1(name);
        f.Size = 10;
        loadSample(sample, f);
    }
}

void frmFontSet::OKButton_Click()
{
    Settings &s = settings();
    s.ProportionalFont = sampleFont(txtProp);
    s.FixedFont = sampleFont(txtFixed);
    s.DOSFont = sampleFont(txtDOS);
    s.OverrideTemplateFonts = chkOverride->Value();
    if (optProp->Value())
        s.DefaultFontType = 0;
    else if (optFixed->Value())
        s.DefaultFontType = 1;
    else if (optDOS->Value())
        s.DefaultFontType = 2;
    unload();
}

void frmFontSet::CancelButton_Click()
{
    runtimeFlags().DialogCancelled = true;
    unload();
}

void frmFontSet::Form_CloseBox()
{
    // The close box is Cancel: nothing changed, so no window needs its font again.
    CancelButton_Click();
}

} // namespace qv
