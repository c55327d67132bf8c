#pragma once
// The three font kinds (proportional, fixed width, DOS), the default kind for documents and
// whether templates may suggest a kind. Each kind has a sample in its own frame; OK takes the
// samples' fonts, Cancel and the close box set DialogCancelled and change nothing.

#include "common/settings.h"
#include "platform/common_dialog.h"
#include "platform/form_controls.h"

namespace qv {

class RichTextBox;

class frmFontSet : public DialogForm {
    Q_OBJECT
public:
    explicit frmFontSet(QWidget *parent = nullptr);

    Frame *fraProp;
    Frame *fraFixed;
    Frame *fraDOS;
    RichTextBox *txtProp;
    RichTextBox *txtFixed;
    RichTextBox *txtDOS;
    CommandButton *cmdProp;
    CommandButton *cmdFixed;
    CommandButton *cmdDOS;
    OptionButton *optProp;
    OptionButton *optFixed;
    OptionButton *optDOS;
    CheckBox *chkOverride;
    CommandButton *cmdReset;
    CommandButton *OKButton;
    CommandButton *CancelButton;
    CommonDialog ComDlg;

    void cmdReset_Click();
    void OKButton_Click();
    void CancelButton_Click();

    // A sample's font with every property, the character set included.
    static FontSetting sampleFont(const RichTextBox *sample);

protected:
    void Form_Load() override;
    void Form_CloseBox() override;

private:
    void setFont_Click(RichTextBox *sample);
    // One font kind's frame with its sample, "Set Font" button and default option.
    void buildFrame(Frame *&frame, const QString &caption, int top, RichTextBox *&sample,
                    CommandButton *&button, OptionButton *&option);
};

} // namespace qv
