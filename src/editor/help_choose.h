#pragma once
// Running a help entry's command line, and the small chooser shown when a word has several
// help topics.

#include "common/collection.h"
#include "common/records.h"
#include "platform/form_controls.h"

class QListWidget;

namespace qv {

// Starts the entry's command (split once into program and arguments, never through a shell);
// a command that cannot be started is reported with the command line in double quotes.
// Returns whether it started.
bool showHelpWord(const HelpWord &entry, QWidget *parent);

// "Context Help": the topics offered, the first selected; OK or a double click runs the chosen
// one. There is no Cancel button; Esc and the close box run nothing.
class frmHelpChoose : public DialogForm {
    Q_OBJECT
public:
    explicit frmHelpChoose(Collection<HelpWord> choices, QWidget *parent = nullptr);

    Collection<HelpWord> HelpChoices;
    QListWidget *HelpList;
    Label *Label1;
    CommandButton *OKButton;

    void OKButton_Click();
    void HelpList_DblClick();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace qv
