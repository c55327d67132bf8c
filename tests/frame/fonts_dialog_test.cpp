// The fonts dialog, opened by its tool and driven while it is modal; font dialogs answered by
// script.

#include "open_fixture.h"

#include "dialog_helpers.h"

#include "frame/frm_font_set.h"
#include "platform/rich_text_box.h"
#include "support/modal_driver.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::clickOn;
using qvtest::FrameTest;

namespace {

// Opens the fonts dialog through its tool and works it from a callback that runs while it is
// modal, then checks the stored settings, the cancel flag and the open documents. SetUp stores
// three fonts that differ in name, size and effects, so a mix-up between them shows. The callback
// given to withFonts ends by closing the dialog, since the tool click returns only then. Results
// are read after that, because choices made inside take effect on OK alone. Font dialogs opened
// from within take their answers from a queue that must be filled beforehand.
auto fields(const FontSetting &f)
{
    return std::tuple(f.Name.toStdString(), f.Size, f.Bold, f.Italic, f.Strikethrough, f.Underline, f.Charset);
}

void expectFont(const FontSetting &got, const FontSetting &want)
{
    // Comparing tuples checks all seven values at once and lets a failure print both sides.
    EXPECT_EQ(fields(got), fields(want));
}

// The defaults describe a plain font, and strike comes before underline: true, false, false, true
// after the size means bold and underlined.
FontSetting font(const char *name, double size, bool bold = false, bool italic = false, bool strike = false,
                 bool underline = false, int charset = 0)
{
    return FontSetting{QString::fromLatin1(name), size, bold, italic, strike, underline, charset};
}

class FontsDialog : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "aaa");
        startFrame();
        Settings &s = settings();
        s.ProportionalFont = font("DejaVu Sans", 10.5, true, false, false, true);
        s.FixedFont = font("DejaVu Sans Mono", 9, false, true, true);
        // The only one of the three with a charset other than 0, so a test can see whether it
        // survives a change of font.
        s.DOSFont = font("Andale Mono", 12, false, false, false, false, 255);
        // Kind 1 is the fixed-width font, the one documents are shown in.
        s.DefaultFontType = 1;
    }

    void withFonts(const std::function<void(frmFontSet &)> &drive)
    {
        qvtest::whileModal<frmFontSet>([&] { frame().tools().clickTool("fntSet"); }, drive);
    }

    // Clicks near the left edge at half height, where the button's mark is, because the centre of
    // a wide widget can lie beyond its caption.
    void choose(OptionButton *o) { QTest::mouseClick(o, Qt::LeftButton, Qt::NoModifier, QPoint(5, o->height() / 2)); }
};

} // namespace

TEST_F(FontsDialog, OkWithoutChangeKeepsEveryFont)
{
    // A copy, because settings() hands out the live object that OK writes to.
    const Settings before = settings();
    withFonts([&](frmFontSet &d) {
        EXPECT_EQ(d.windowTitle(), "Set Quorvantine Fonts");
        EXPECT_EQ(d.txtProp->Text(), "AaBbCcDd This is a sample");
        EXPECT_EQ(d.txtDOS->FontCharset(), 255);
        EXPECT_TRUE(d.optFixed->Value());
        EXPECT_FALSE(d.optProp->Value());
        qvtest::pressKey(d, Qt::Key_Return);
    });
    expectFont(settings().ProportionalFont, before.ProportionalFont);
    expectFont(settings().FixedFont, before.FixedFont);
    expectFont(settings().DOSFont, before.DOSFont);
    EXPECT_EQ(settings().DefaultFontType, 1);
    EXPECT_FALSE(settings().OverrideTemplateFonts);
    EXPECT_FALSE(runtimeFlags().DialogCancelled);
}

TEST_F(FontsDialog, SetFontTakesNameSizeAndStyleButKeepsEffectsAndCharset)
{
    // Set against the chosen font, which has no underline, to show that the stored effect wins.
    settings().DOSFont.Underline = true;
    QFont chosen("DejaVu Serif");
    chosen.setPointSizeF(13.5);
    chosen.setBold(true);
    chosen.setStrikeOut(true);   // the dialog's own effects are not taken
    chosen.setUnderline(false);
    ScriptedDialogs dialogs;
    // Answers are used in order: the first click on the button is cancelled and the second gets
    // the font.
    dialogs.queueCancel();
    dialogs.queue(DialogAnswer::pickFont(chosen));
    withFonts([&](frmFontSet &d) {
        clickOn(d.cmdDOS); // cancelled: nothing changes
        EXPECT_EQ(d.txtDOS->SelFontName(), "Andale Mono");
        clickOn(d.cmdDOS);
        EXPECT_EQ(d.txtDOS->SelFontName(), "DejaVu Serif");
        clickOn(d.OKButton);
    });
    ASSERT_EQ(dialogs.calls().size(), 2u);
    // The second opening still starts from Andale Mono at 12 points, which shows that the
    // cancelled one left nothing behind.
    const DialogCall &call = dialogs.calls()[1];
    EXPECT_EQ(call.kind, DialogKind::Font);
    EXPECT_EQ(call.title, "Set Editor Font");
    EXPECT_EQ(call.font.family(), "Andale Mono");
    EXPECT_EQ(call.font.pointSizeF(), 12);
    EXPECT_TRUE(call.font.underline());
    // Name, 13.5 points and bold come from the chosen font. Its strikeout is ignored, while the
    // underline and charset 255 stay as they were stored.
    expectFont(settings().DOSFont, font("DejaVu Serif", 13.5, true, false, false, true, 255));
    // The other two are untouched.
    expectFont(settings().FixedFont, font("DejaVu Sans Mono", 9, false, true, true));
}

TEST_F(FontsDialog, ResetFontsTakeEffectOnlyOnOk)
{
    const Settings before = settings();
    withFonts([&](frmFontSet &d) {
        clickOn(d.cmdReset);
        // The samples change at once, while the settings wait for OK; the Cancel that follows
        // leaves them as they were.
        EXPECT_EQ(d.txtProp->SelFontName(), "Arial");
        clickOn(d.CancelButton);
    });
    EXPECT_TRUE(runtimeFlags().DialogCancelled);
    expectFont(settings().ProportionalFont, before.ProportionalFont);
    expectFont(settings().FixedFont, before.FixedFont);
    expectFont(settings().DOSFont, before.DOSFont);

    withFonts([&](frmFontSet &d) {
        clickOn(d.cmdReset);
        clickOn(d.OKButton);
    });
    expectFont(settings().ProportionalFont, font("Arial", 10));
    expectFont(settings().FixedFont, font("Courier New", 10));
    // The reset gives this font its charset of 255, while the other two get 0.
    expectFont(settings().DOSFont, font("Andale Mono", 10, false, false, false, false, 255));
    EXPECT_EQ(settings().DefaultFontType, 1);
}

TEST_F(FontsDialog, DefaultOptionsAcrossFrames)
{
    withFonts([&](frmFontSet &d) {
        choose(d.optDOS);
        EXPECT_TRUE(d.optDOS->Value());
        EXPECT_FALSE(d.optFixed->Value());
        EXPECT_FALSE(d.optProp->Value());
        // Choosing one kind has to clear the others, whichever of them was set before.
        choose(d.optProp);
        EXPECT_FALSE(d.optDOS->Value());
        clickOn(d.chkOverride, QPoint(5, d.chkOverride->height() / 2));
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultFontType, 0);
    EXPECT_TRUE(settings().OverrideTemplateFonts);

    // A kind outside 0-2 shows no option and is kept.
    settings().DefaultFontType = 7;
    withFonts([&](frmFontSet &d) {
        EXPECT_FALSE(d.optProp->Value() || d.optFixed->Value() || d.optDOS->Value());
        // With no option chosen, OK has no kind to store and must leave the number alone.
        clickOn(d.OKButton);
    });
    EXPECT_EQ(settings().DefaultFontType, 7);
}

TEST_F(FontsDialog, OkReachesEveryOpenDocumentCancelAndCloseBoxDoNot)
{
    RichTextBox *a = qvtest::openScript(frame(), addScript("one.aaa", "key other\n"));
    RichTextBox *b = qvtest::openScript(frame(), addScript("two.aaa", "key other\n"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->font().family(), "DejaVu Sans Mono") << "documents use the fixed-width kind";

    QFont chosen("DejaVu Serif");
    chosen.setPointSizeF(11);
    // Esc, the close box and OK in turn. OK comes last because it changes the settings and
    // documents that the two cancelling ways expect unchanged.
    for (int way = 0; way < 3; ++way) {
        ScriptedDialogs dialogs;
        dialogs.queue(DialogAnswer::pickFont(chosen));
        withFonts([&](frmFontSet &d) {
            // This changes the dialog's own copy only; the way it is closed decides whether the
            // font goes further.
            clickOn(d.cmdFixed);
            if (way == 0)
                qvtest::pressKey(d, Qt::Key_Escape);
            else if (way == 1)
                d.close();
            else
                clickOn(d.OKButton);
        });
        const bool ok = way == 2;
        EXPECT_EQ(runtimeFlags().DialogCancelled, !ok);
        EXPECT_EQ(settings().FixedFont.Name, ok ? "DejaVu Serif" : "DejaVu Sans Mono");
        for (RichTextBox *t : {a, b}) {
            EXPECT_EQ(t->font().family(), ok ? "DejaVu Serif" : "DejaVu Sans Mono");
            EXPECT_EQ(t->font().pointSizeF(), ok ? 11 : 9);
        }
    }
}
