#pragma once
// The find and replace dialog: one modeless window for the program, a tool window of the frame
// (kept above it; message boxes shown from it appear above it), laid out for finding or for
// replacing. It serves the document window it was last shown for, held weakly: once that
// window is closed its buttons do nothing until it is shown for another.

#include "platform/form_controls.h"

#include <QPointer>

namespace qv {

class Mainwin;

class FindReplace : public DialogForm {
    Q_OBJECT
public:
    // The one dialog, made (loaded) on first use with the frame as its parent.
    static FindReplace &load(QWidget *frame);
    // The dialog when it is loaded; nullptr otherwise.
    static FindReplace *loaded();

    void ShowFind();
    void ShowReplace();
    // Sets the owner and fills the fields from its last search.
    void setOwnerWin(Mainwin *owner);
    Mainwin *ownerWin() const { return OwnerWin; }
    // Shows the dialog modeless, the search box focused, off the owner's caret line.
    void showModeless();

    // Fields
    QPointer<Mainwin> OwnerWin;
    bool LastFoundAll = false;
    bool StartedAgain = false;

    // Controls
    Label *Label1 = nullptr;
    TextBox *FindWord = nullptr;
    Label *RepLabel = nullptr;
    TextBox *ReplaceWord = nullptr;
    CheckBox *MatchCase = nullptr;
    CheckBox *WholeWord = nullptr;
    Label *DirLabel = nullptr;
    QComboBox *Direction = nullptr;
    CommandButton *Find = nullptr;
    CommandButton *CancelButton = nullptr;
    CommandButton *ReplaceB = nullptr;
    CommandButton *ReplaceAll = nullptr;

    // Handlers
    void Find_Click();
    void ReplaceB_Click();
    void ReplaceAll_Click();
    void CancelButton_Click();
    void FindWord_Change();
    void MatchCase_Click();
    void WholeWord_Click();
    void MoveAwayFromCaret();

    bool replaceLayout() const;

protected:
    void Form_CloseBox() override { CancelButton_Click(); }
    void mousePressEvent(QMouseEvent *e) override;

private:
    explicit FindReplace(QWidget *frame);
    // The direction code of the dialog's choice, moving LastFoundAll on as a search does.
    int takeDirection();
    // One search of the dialog; a From of 0 or more starts there (see Mainwin::Find).
    void search(qsizetype from);
    void foundLayout(bool found);
    // Direction, Match Case and the controls below them from `top` on; outer height in twips.
    void placeOptions(int top, int height, const QString &caption);
    bool m_filling = false;
};

} // namespace qv
