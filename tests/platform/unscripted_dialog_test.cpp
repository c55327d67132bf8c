// A dialog nobody scripted fails the test that opened it at once, naming it, instead of
// waiting for a user who is not there.

#include "platform/common_dialog.h"
#include "platform/msg_box.h"

#include <QColorDialog>
#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <functional>

using namespace qv;

TEST(UnscriptedDialog, FailsTheTestAndAnswersCancel)
{
    // Each case opens a dialog and says whether it came back cancelled.
    bool cancelled = false;
    CommonDialog cd;
    const struct {
        const char *name;
        std::function<bool()> open;
    } cases[] = {
        {"message box \"Quorvantine\": Save changes?",
         [] { return MsgBox("Save changes?", MsgBoxButtons::YesNoCancel) == MsgBoxResult::Cancel; }},
        {"file dialog \"Open\"", [&] { return cd.getOpenFile("Open", "All|*.*").isEmpty(); }},
        {"file dialog \"Save As\"", [&] { return cd.getSaveFile("Save As", "All|*.*").isEmpty(); }},
        {"colour dialog \"Colour\"", [&] { cd.DialogTitle = "Colour"; return !cd.ShowColor(); }},
        {"font dialog \"Font\"", [&] { cd.DialogTitle = "Font"; return !cd.ShowFont(); }},
        // Windows that start their own modal loop, without going through the program's calls.
        {"dialog \"Options\" (QDialog)", [] {
             QDialog d;
             d.setWindowTitle("Options");
             return d.exec() == QDialog::Rejected;
         }},
        {"message box \"Warning\": Disk full",
         [] { return QMessageBox::warning(nullptr, "Warning", "Disk full", QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Cancel; }},
        {"colour dialog \"Pick\"", [] { return !QColorDialog::getColor(Qt::red, nullptr, "Pick").isValid(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cancelled = false;
        EXPECT_NONFATAL_FAILURE(cancelled = c.open(), std::string("unscripted ") + c.name);
        EXPECT_TRUE(cancelled);
    }
}

TEST(UnscriptedDialog, ScriptsEndWithTheFailingAnswerBack)
{
    {
        ScriptedMsgBox box;
        ScriptedDialogs dialogs;
        EXPECT_EQ(MsgBox("Sure?", MsgBoxButtons::YesNo), MsgBoxResult::Yes);
        EXPECT_TRUE(CommonDialog().getOpenFile("Open", "All|*.*").isEmpty());
        EXPECT_EQ(dialogs.calls().size(), 1u);
    }
    EXPECT_NONFATAL_FAILURE(MsgBox("Sure?", MsgBoxButtons::YesNo), "unscripted message box");
    EXPECT_NONFATAL_FAILURE(CommonDialog().getOpenFile("Open", "All|*.*"), "unscripted file dialog");
}
