#pragma once
// The program options that are not fonts: unknown file types, tabs, auto indent, Enter in the
// completion list and the colouring mode. Edits the settings in memory on OK; Cancel and the
// close box set DialogCancelled and change nothing.

#include "platform/form_controls.h"

#include <optional>

namespace qv {

class BackWin;

// A tab width as typed: a number with blanks around it, a sign, decimals and an exponent,
// rounded halves to even; nothing when the text is no number.
std::optional<double> numericValue(const QString &text);

class frmOptions : public DialogForm {
    Q_OBJECT
public:
    explicit frmOptions(BackWin &frame, QWidget *parent = nullptr);

    Frame *SynHighlight;
    OptionButton *optFull;
    OptionButton *optEdit;
    OptionButton *optReduced;
    OptionButton *optNone;
    Frame *TabFrame;
    CheckBox *AutoIndentBox;
    Label *Label2;
    TextBox *TabWidth;
    Label *Label3;
    CheckBox *optNewLineForEnter;
    Label *Label4;
    Frame *fraUnknown;
    Label *Label1;
    OptionButton *optAsk;
    OptionButton *optUse;
    ComboBox *cmbDefTemp;
    CommandButton *cmdBrowse;
    CommandButton *OKButton;
    CommandButton *CancelButton;

    void cmdBrowse_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;
    void Form_CloseBox() override;

private:
    BackWin &m_frame;
};

} // namespace qv
