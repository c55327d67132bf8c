// The options dialog, opened by its tool and driven while it is modal.

#include "open_fixture.h"

#include "dialog_helpers.h"

#include "frame/frm_associations.h"
#include "frame/frm_font_set.h"
#include "frame/frm_options.h"
#include "platform/list_view.h"
#include "platform/rich_text_box.h"
#include "support/modal_driver.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::clickOn;
using qvtest::FrameTest;
using qvtest::typeInto;

namespace {

// Clicks six pixels from the left edge at half height, where the button's mark is. The centre of a
// wide button can lie beyond its label, where a click may have no effect.
void choose(OptionButton *o)
{
    QTest::mouseClick(o, Qt::LeftButton, Qt::NoModifier, QPoint(6, o->height() / 2));
}

// Reverses the box through the keyboard, which needs the focus first. The result depends on the
// state before, so callers must know what the box shows.
void toggle(CheckBox *c)
{
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Space);
}

// The settings this dialog edits, for comparing before and after.
struct Edited {
    // The order of the fields matters: now() and the expected values in the tests fill them by
    // position, and several neighbours are bool, so a swap would still compile.
    QString def;
    bool ask, indent, enter, colours, reduced;
    int tab;
    bool operator==(const Edited &) const = default;
    static Edited now()
    {
        // The values are copied out, so a snapshot taken before a dialog stays as it was when the
        // settings change.
        const Settings &s = settings();
        return {s.DefaultOpenTemplate, s.AskUnknownTemplates, s.AutoIndent, s.NewLineForEnter,
                s.UseColours, s.ReducedColours, s.TabWidth};
    }
};

// Templates are written before the frame starts, so its catalogue has Alpha and Beta in every
// test. Tests change settings only after the start.
class OptionsDialog : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        alpha = addTemplate("alpha.def", "Alpha", "aaa");
        beta = addTemplate("beta.def", "Beta", "bbb");
        startFrame();
    }

    // Clicks "Options" and runs `drive` while the dialog is up.
    void withOptions(const std::function<void(frmOptions &)> &drive)
    {
        // The click starts the modal dialog, and the checks after this call rely on the dialog
        // having ended. Each drive therefore finishes by closing it with a button, a key or the
        // close box.
        qvtest::whileModal<frmOptions>([&] { frame().tools().clickTool("Options"); }, drive);
    }

    QString alpha, beta;
};

} // namespace

TEST_F(OptionsDialog, ColouringModesBothWays)
{
    struct Mode {
        bool colours, reduced;
        // A pointer to member, because the dialog does not exist yet when the table is built. It
        // is applied to whichever dialog the drive receives.
        OptionButton *frmOptions::*option;
    };
    const Mode modes[] = {{true, false, &frmOptions::optFull},
                          {true, true, &frmOptions::optEdit},
                          {false, true, &frmOptions::optReduced},
                          {false, false, &frmOptions::optNone}};
    for (const Mode &m : modes) {
        settings().UseColours = m.colours;
        settings().ReducedColours = m.reduced;
        // Shown: exactly its own option.
        withOptions([&](frmOptions &d) {
            // Rows are told apart by address, so exactly one of the four options must be on.
            for (const Mode &other : modes)
                EXPECT_EQ((d.*other.option)->Value(), &other == &m) << (d.*other.option)->Caption().toStdString();
            clickOn(d.OKButton);
        });
        EXPECT_EQ(settings().UseColours, m.colours);
        EXPECT_EQ(settings().ReducedColours, m.reduced);

        // Chosen from another mode: its pair is stored.
        const Mode &from = modes[(&m - modes + 1) % 4];
        // The starting mode is the next row, wrapping at the end: row 3 starts from (3 + 1) % 4 =
        // row 0. The chosen option thus always differs from the one shown at first.
        settings().UseColours = from.colours;
        settings().ReducedColours = from.reduced;
        withOptions([&](frmOptions &d) {
            choose(d.*m.option);
            clickOn(d.OKButton);
        });
        EXPECT_EQ(settings().UseColours, m.colours);
        EXPECT_EQ(settings().ReducedColours, m.reduced);
    }
}

TEST_F(OptionsDialog, OkAtOnceChangesNothingAndSaysNothing)
{
    const Edited before = Edited::now();
    ScriptedMsgBox boxes;
    withOptions([&](frmOptions &d) {
        EXPECT_EQ(d.windowTitle(), "Quorvantine Options");
        EXPECT_EQ(d.cmbDefTemp->Text(), "<none>");
        EXPECT_EQ(d.cmbDefTemp->ListIndex(), 0);
        QStringList entries;
        for (int i = 0; i < d.cmbDefTemp->ListCount(); ++i)
            entries << d.cmbDefTemp->List(i);
        // Index 0 stands for no template and the catalogue follows, so Alpha is entry 1 and Beta
        // entry 2.
        EXPECT_EQ(entries, (QStringList{"<none>", "Alpha", "Beta"}));
        EXPECT_EQ(d.TabWidth->Text(), "4");
        EXPECT_TRUE(d.AutoIndentBox->Value());
        EXPECT_TRUE(d.optAsk->Value());
        EXPECT_FALSE(d.optUse->Value());
        // Checked exactly when Enter completes without a new line.
        EXPECT_FALSE(d.optNewLineForEnter->Value());
        // Return must act as OK here, without a button being clicked; the flag checked below shows
        // that it did not count as a cancel.
        qvtest::pressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(Edited::now(), before);
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_FALSE(runtimeFlags().DialogCancelled);
}

TEST_F(OptionsDialog, DefaultTemplateFromListTypedOrBrowsed)
{
    // The association adds a fourth entry, at index 3 after the catalogue. It has no name, so the
    // list shows its file path.
    frame().ExtraTemplates.add(Template{QString(), "xyz", beta});
    // A catalogue entry stores its file, and shows as that path when the dialog opens again.
    withOptions([&](frmOptions &d) {
        d.cmbDefTemp->setFocus();
        QTest::keyClick(d.cmbDefTemp, Qt::Key_Down);
        EXPECT_EQ(d.cmbDefTemp->Text(), "Alpha");
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultOpenTemplate, alpha);
    withOptions([&](frmOptions &d) {
        EXPECT_EQ(d.cmbDefTemp->Text(), alpha);
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultOpenTemplate, alpha);

    // An association's entry stores its file.
    withOptions([&](frmOptions &d) {
        // The box opens with the stored path as its text, so the index is set to a known start.
        // Three presses of Down then go from 0 past Alpha and Beta to the association at 3.
        d.cmbDefTemp->setListIndex(0);
        d.cmbDefTemp->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d.cmbDefTemp, Qt::Key_Down);
        EXPECT_EQ(d.cmbDefTemp->Text(), beta);
        EXPECT_EQ(d.cmbDefTemp->ListIndex(), 3);
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultOpenTemplate, beta);

    // Typed after choosing an entry: the typed file, not the entry.
    withOptions([&](frmOptions &d) {
        // Alpha is selected first and then overtyped with the path of beta. If the old selection
        // still counted on OK, alpha would be stored.
        d.cmbDefTemp->setListIndex(1);
        typeInto(d.cmbDefTemp->lineEdit(), beta);
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultOpenTemplate, beta);

    // An emptied text stores "*none*".
    withOptions([&](frmOptions &d) {
        typeInto(d.cmbDefTemp->lineEdit(), "");
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultOpenTemplate, "*none*");

    // Browsed.
    ScriptedDialogs dialogs;
    dialogs.queueFile(alpha);
    withOptions([&](frmOptions &d) {
        clickOn(d.cmdBrowse);
        EXPECT_EQ(d.cmbDefTemp->Text(), alpha);
        // The browsed path is plain text with no entry selected, even though the same file is in
        // the catalogue as Alpha. OK must therefore store the text.
        EXPECT_EQ(d.cmbDefTemp->ListIndex(), -1);
        clickOn(d.OKButton);
    });
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Select Template");
    EXPECT_EQ(dialogs.calls()[0].filter, "Template Definition File (*.def)|*.def|All Files (*.*)|*.*");
    EXPECT_EQ(settings().DefaultOpenTemplate, alpha);
}

TEST_F(OptionsDialog, MissingTemplateKeepsTheDialogOpenWithEveryEdit)
{
    const Edited before = Edited::now();
    const QString folder = homePath();
    const QString missing = homePath() + "/missing.def";
    const QString pattern = homePath() + "/*.def";
    ScriptedMsgBox boxes;
    withOptions([&](frmOptions &d) {
        toggle(d.AutoIndentBox);
        typeInto(d.TabWidth, "8");
        // Three ways not to name a file: a missing one, a folder that exists, and a pattern that
        // would match both templates. All get the same message, so mere existence or a wildcard
        // hit is not enough.
        for (const QString &text : {missing, folder, pattern}) {
            typeInto(d.cmbDefTemp->lineEdit(), text);
            clickOn(d.OKButton);
            // A failed assertion leaves only this lambda, not the test around it.
            ASSERT_TRUE(d.isVisible()) << text.toStdString();
            ASSERT_FALSE(boxes.calls().empty());
            EXPECT_EQ(boxes.calls().back().prompt, text + " does not exist");
            EXPECT_EQ(boxes.calls().back().buttons, MsgBoxIcon::Critical);
            EXPECT_EQ(boxes.calls().back().title, "Quorvantine");
            // The indent and tab edits are pending too, and neither may be stored while the
            // template is refused. OK has to check the template before it writes anything.
            EXPECT_EQ(Edited::now(), before);
        }
        EXPECT_FALSE(d.AutoIndentBox->Value());
        EXPECT_EQ(d.TabWidth->Text(), "8");
        clickOn(d.CancelButton);
    });
    EXPECT_EQ(Edited::now(), before);
}

TEST_F(OptionsDialog, TabWidthIsANumberFromOneTo255)
{
    const QString notNumeric = "Tab Width was not changed (not a numeric value)";
    const QString outOfRange = "Tab Width was not changed (it must be from 1 to 255)";
    struct Case {
        const char *typed;
        int width;        // stored afterwards (the old one is 3)
        QString message;  // empty: none
    };
    // Blanks around the number are ignored and halves round to the even neighbour: 4.5 gives 4,
    // 5.5 gives 6, and 0.5 gives 0, which is out of range. The value 1e20 is numeric but far too
    // large, so it gets the range message, whereas "inf" and a decimal comma count as not numeric.
    const Case cases[] = {
        {" 8 ", 8, {}},   {"4.5", 4, {}},          {"5.5", 6, {}},         {"+2", 2, {}},
        {"1e2", 100, {}}, {"255", 255, {}},        {"0.5", 3, outOfRange}, {"abc", 3, notNumeric},
        {"", 3, notNumeric}, {"0", 3, outOfRange}, {"300", 3, outOfRange}, {"-3", 3, outOfRange},
        {"1e20", 3, outOfRange}, {"inf", 3, notNumeric}, {"1,5", 3, notNumeric},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // No accepted row yields 3, so finding 3 afterwards means the old width was kept.
        settings().TabWidth = 3;
        // The previous row left this off, and toggle only reverses it, so it is set again for each
        // row.
        settings().AutoIndent = true;
        ScriptedMsgBox boxes;
        withOptions([&](frmOptions &d) {
            typeInto(d.TabWidth, c.typed);
            toggle(d.AutoIndentBox);
            // Unlike a missing template, a bad tab width does not hold the dialog open: OK reports
            // it, keeps the old width and stores the rest.
            clickOn(d.OKButton);
        });
        EXPECT_EQ(settings().TabWidth, c.width);
        // The other options are taken either way.
        EXPECT_FALSE(settings().AutoIndent);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.calls().empty());
        } else {
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].prompt, c.message);
            EXPECT_EQ(boxes.calls()[0].buttons, MsgBoxButtons::OKOnly);
            EXPECT_EQ(boxes.calls()[0].title, "Quorvantine");
        }
    }
}

TEST_F(OptionsDialog, OkRecoloursEveryDocumentCancelAndCloseBoxChangeNothing)
{
    // Colouring is off before the scripts are opened, so both start uncoloured and any colour seen
    // later comes from the dialog's OK.
    settings().UseColours = false;
    RichTextBox *a = qvtest::openScript(frame(), addScript("one.aaa", "key other\n"));
    RichTextBox *b = qvtest::openScript(frame(), addScript("two.bbb", "key other\n"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->colourIndexAt(4), 0);

    // Moves every setting in Edited that the dialog starts with away from its value, using toggles
    // and one step down the list. This works only on a dialog showing the original settings, which
    // holds as long as the cancelled rounds store nothing.
    auto changeEverything = [](frmOptions &d) {
        choose(d.optFull);
        choose(d.optUse);
        toggle(d.AutoIndentBox);
        toggle(d.optNewLineForEnter);
        typeInto(d.TabWidth, "9");
        d.cmbDefTemp->setFocus();
        QTest::keyClick(d.cmbDefTemp, Qt::Key_Down);
    };
    const Edited before = Edited::now();
    // The first round leaves with Escape and the second with the close box; both must count as
    // cancelled.
    for (bool byCloseBox : {false, true}) {
        withOptions([&](frmOptions &d) {
            changeEverything(d);
            if (byCloseBox)
                d.close();
            else
                qvtest::pressKey(d, Qt::Key_Escape);
        });
        EXPECT_EQ(Edited::now(), before);
        EXPECT_TRUE(runtimeFlags().DialogCancelled);
        EXPECT_EQ(a->colourIndexAt(4), 0) << "no document is recoloured";
    }

    withOptions([&](frmOptions &d) {
        changeEverything(d);
        clickOn(d.OKButton);
    });
    // In field order: the Alpha file, no asking, no indent, no new line on Enter, full colours and
    // width 9. Ticking the Enter box stores false, because the box means the opposite of the
    // setting.
    EXPECT_EQ(Edited::now(), (Edited{alpha, false, false, false, true, false, 9}));
    EXPECT_NE(a->colourIndexAt(4), 0);
    EXPECT_NE(b->colourIndexAt(4), 0);
}

TEST_F(OptionsDialog, NoColouringOptionMeansFull)
{
    settings().UseColours = false;
    ScriptedMsgBox boxes;
    withOptions([&](frmOptions &d) {
        d.optNone->setValue(false); // none selected: only code can do this
        clickOn(d.OKButton);
    });
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, "Hmm... that's strange, one of those Syntax Highlighting options "
                                       "should be selected.  Using Full Highlighting.");
    EXPECT_EQ(boxes.calls()[0].buttons, MsgBoxIcon::Exclamation);
    EXPECT_EQ(boxes.calls()[0].title, "Quorvantine Options");
    // The fallback stores the pair for full colouring, replacing the false set at the start.
    EXPECT_TRUE(settings().UseColours);
    EXPECT_FALSE(settings().ReducedColours);
}

TEST_F(OptionsDialog, ChangesInTheDialogsSurviveARestart)
{
    withOptions([&](frmOptions &d) {
        typeInto(d.TabWidth, "8");
        choose(d.optNone);
        choose(d.optUse);
        d.cmbDefTemp->setFocus();
        QTest::keyClick(d.cmbDefTemp, Qt::Key_Down);
        clickOn(d.OKButton);
    });
    QFont serif("DejaVu Serif");
    serif.setPointSizeF(11.5);
    serif.setBold(true);
    ScriptedDialogs dialogs;
    // Queued before the font dialog opens, because the click on cmdFixed takes its answer from
    // here.
    dialogs.queue(DialogAnswer::pickFont(serif));
    qvtest::whileModal<frmFontSet>([&] { frame().tools().clickTool("fntSet"); }, [&](frmFontSet &d) {
        clickOn(d.cmdFixed);
        choose(d.optDOS);
        clickOn(d.OKButton);
    });
    qvtest::whileModal<frmAssociations>([&] { frame().tools().clickTool("Associations"); },
                                        [&](frmAssociations &d) {
                                            clickOn(d.btnNew);
                                            // The rectangle is in the coordinates of the list's
                                            // viewport, so the click is sent there and not to the
                                            // list itself. It selects the new row before the
                                            // extension and template are typed.
                                            const QRect r = d.lstAss->visualItemRect(d.lstAss->rowItem(1));
                                            QTest::mouseClick(d.lstAss->viewport(), Qt::LeftButton,
                                                              Qt::NoModifier, r.center());
                                            typeInto(d.txtExt, "xyz");
                                            typeInto(d.txtTemp, beta);
                                            clickOn(d.btnClose);
                                        });

    closeFrame();
    // The settings outlive the frame, so they are reset once it has closed. The values checked
    // below can then only have been read back by the second frame; the registry file and templates
    // stay in folders that last for the whole test.
    resetSettings();
    startFrame();
    // Indent and the Enter setting were not touched and return as true, next to the edited
    // template, asking, colours and width.
    EXPECT_EQ(Edited::now(), (Edited{alpha, false, true, true, false, false, 8}));
    const FontSetting &fixed = settings().FixedFont;
    EXPECT_EQ(fixed.Name, "DejaVu Serif");
    EXPECT_EQ(fixed.Size, 11.5);
    EXPECT_TRUE(fixed.Bold);
    EXPECT_EQ(settings().DefaultFontType, 2);
    ASSERT_EQ(frame().ExtraTemplates.count(), 1);
    EXPECT_EQ(frame().ExtraTemplates.item(1).Extension, "xyz");
    EXPECT_EQ(frame().ExtraTemplates.item(1).FileName, beta);
}
