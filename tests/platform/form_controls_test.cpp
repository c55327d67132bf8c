// The dialog controls' event rules, driven as the user drives them.

#include "platform/form_controls.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::pressKey;
using qvtest::whileModal;

namespace {

// A form with two buttons, a box and a combo; it records which handler ran.
class TwoButtonForm : public DialogForm {
public:
    TwoButtonForm()
    {
        ok = new CommandButton("OK", this);
        cancel = new CommandButton("Cancel", this);
        other = new CommandButton("Other", this);
        box = new TextBox(this);
        combo = new ComboBox(this);
        // Real positions and sizes are given in twips, since no layout places these controls.
        placeTwips(box, 60, 60, 2000, 315);
        placeTwips(combo, 60, 500, 2000, 315);
        placeTwips(ok, 2200, 60, 1200, 375);
        placeTwips(cancel, 2200, 500, 1200, 375);
        placeTwips(other, 2200, 940, 1200, 375);
        setClientSizeTwips(3600, 1500);
        setDefaultButton(ok);
        setCancelButton(cancel);
        // OK and Cancel end the modal run through unload(). Other only logs, so the form stays up
        // and a case can go on pressing keys.
        connect(ok, &CommandButton::Click, this, [this] { log << "ok"; unload(); });
        connect(cancel, &CommandButton::Click, this, [this] { log << "cancel"; unload(); });
        connect(other, &CommandButton::Click, this, [this] { log << "other"; });
    }
    // Handlers append in the order they run, so comparing the whole list also catches a handler
    // that ran twice or one that should have stayed silent.
    QStringList log;
    CommandButton *ok, *cancel, *other;
    TextBox *box;
    ComboBox *combo;

protected:
    void Form_Load() override { log << "load"; }
    // The close box closes this form only because the handler calls unload(); a handler that
    // doesn't leaves the form open.
    void Form_CloseBox() override
    {
        log << "closebox";
        unload();
    }
};

} // namespace

TEST(DialogFormTest, EnterEscAndTheCloseBoxReachTheirOwnHandlers)
{
    struct Case {
        const char *name;
        std::function<void(TwoButtonForm &)> act;
        QStringList log;
        // Expected closedByBox() after the run: true only for the case that calls close(), false
        // where a button's handler unloaded the form.
        bool byBox;
    };
    const std::vector<Case> cases = {
        {"Enter in a box presses the default button",
         [](TwoButtonForm &f) { f.box->setFocus(); pressKey(f, Qt::Key_Return); }, {"load", "ok"}, false},
        {"keypad Enter too",
         [](TwoButtonForm &f) { f.box->setFocus(); pressKey(f, Qt::Key_Enter, Qt::KeypadModifier); },
         {"load", "ok"}, false},
        {"Enter in the combo's text presses the default button",
         [](TwoButtonForm &f) { f.combo->setFocus(); pressKey(f, Qt::Key_Return); }, {"load", "ok"}, false},
        {"Esc presses the cancel button",
         [](TwoButtonForm &f) { f.box->setFocus(); pressKey(f, Qt::Key_Escape); }, {"load", "cancel"}, false},
        {"Esc in the combo presses the cancel button",
         [](TwoButtonForm &f) { f.combo->setFocus(); pressKey(f, Qt::Key_Escape); }, {"load", "cancel"}, false},
        {"Enter on a focused button presses that button",
         [](TwoButtonForm &f) {
             // A focused button takes Enter ahead of the default button. Since Other leaves the
             // form open, the second Enter, sent from the box, reaches OK, giving load, other, ok.
             f.other->setFocus();
             pressKey(f, Qt::Key_Return);
             f.box->setFocus();
             pressKey(f, Qt::Key_Return);
         },
         {"load", "other", "ok"}, false},
        {"the close box is neither button", [](TwoButtonForm &f) { f.close(); }, {"load", "closebox"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own form, so the log starts empty and no focus or close state carries
        // over.
        TwoButtonForm form;
        // showModal() returns only once the form is unloaded, so the case acts from the second
        // function while the first is still running. An action that failed to unload the form
        // would leave it waiting.
        whileModal<TwoButtonForm>([&] { form.showModal(); }, [&](TwoButtonForm &f) { c.act(f); });
        EXPECT_EQ(form.log, c.log);
        EXPECT_EQ(form.closedByBox(), c.byBox);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(DialogFormTest, CloseBoxMayKeepTheFormOpen)
{
    class Stubborn : public DialogForm {
    public:
        int asked = 0;

    protected:
        void Form_CloseBox() override { ++asked; }
    } form;
    whileModal<Stubborn>([&] { form.showModal(); }, [](Stubborn &f) {
        f.close();
        EXPECT_TRUE(f.isVisible());
        // Without this the modal run would not end. It closes the form without asking
        // Form_CloseBox again, which is why asked is still 1 afterwards.
        f.unload();
    });
    EXPECT_EQ(form.asked, 1);
}

TEST(DialogFormTest, TwipsAndTextWidths)
{
    DialogForm form;
    const double tpp = twipsPerPixelX(&form);
    form.setClientSizeTwips(4680, 3150);
    // The window is sized in whole pixels, so reading the size back may differ by up to one
    // pixel's worth of twips. At 20 twips a pixel, for instance, 3150 would be 157.5 pixels.
    EXPECT_NEAR(form.ScaleWidth(), 4680, tpp);
    EXPECT_NEAR(form.ScaleHeight(), 3150, tpp);
    const QString text = "template.def";
    EXPECT_DOUBLE_EQ(form.TextWidth(text), QFontMetricsF(form.font()).horizontalAdvance(text) * tpp);
    EXPECT_GT(form.TextWidth("WWW"), form.TextWidth("iii"));
    // The replacement's result is taken as twips and not scaled again: 4 characters times 100.5
    // give 402.
    form.setTextWidthFunction([](const QString &t) { return t.size() * 100.5; });
    EXPECT_DOUBLE_EQ(form.TextWidth("abcd"), 402.0);

    // Ties go to the even neighbour, so 4.5 gives 4 but 5.5 gives 6, and 1497.5 gives 1498. Other
    // values go to the nearest integer.
    const std::pair<double, double> rounding[] = {
        {4.5, 4}, {5.5, 6}, {-2.5, -2}, {1497.5, 1498}, {2.4, 2}, {2.6, 3}, {0.5, 0}};
    for (auto [in, out] : rounding)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

// A window laid out at its own scale lends it to its controls, not to a dialog over it.
TEST(DialogFormTest, AWindowsOwnScaleStaysInThatWindow)
{
    QWidget window;
    auto *box = new TextBox(&window);
    DialogForm dialog(&window);
    const double usual = twipsPerPixelX(&dialog);
    // The scale is set after the box and the dialog were made, so neither may depend on a value
    // fixed at construction. Half the usual scale is certain to differ from it. The dialog has the
    // window as its parent, yet must keep the usual scale because it is a window itself.
    setTwipsPerPixel(&window, usual / 2);
    EXPECT_DOUBLE_EQ(twipsPerPixelX(&window), usual / 2);
    EXPECT_DOUBLE_EQ(twipsPerPixelY(box), usual / 2);
    EXPECT_DOUBLE_EQ(twipsPerPixelX(&dialog), usual);
}

TEST(TextBoxTest, ChangeFiresOnRealChangesOnly)
{
    TextBox box;
    QStringList seen;
    // The handler reads the text back, so the list shows both how often Change fired and that the
    // new text was already in place by then.
    QObject::connect(&box, &TextBox::Change, [&] { seen << box.Text(); });

    box.setText("abc");
    box.setText("abc"); // no change
    QTest::keyClicks(&box, "d");
    QTest::keyClick(&box, Qt::Key_Backspace);
    box.setText("");
    EXPECT_EQ(seen, (QStringList{"abc", "abcd", "abc", ""}));

    // A single-line box holds no line break, from code or pasted.
    seen.clear();
    // Breaks are removed rather than replaced with blanks, and the whole assignment raises one
    // Change carrying the cleaned text.
    box.setText("one\r\ntwo\nthree");
    EXPECT_EQ(box.Text(), "onetwothree");
    QGuiApplication::clipboard()->setText("x\ny");
    // Emptying the box first is a change too, which accounts for the "" between the other two
    // entries.
    box.setText("");
    box.paste();
    EXPECT_EQ(box.Text(), "xy");
    EXPECT_EQ(seen, (QStringList{"onetwothree", "", "xy"}));
}

TEST(OptionButtonTest, GroupsPerContainerClickRulesAndNoneSelected)
{
    QWidget form;
    // The frames are the option groups: an option clears only others with the same parent.
    Frame *left = new Frame("Left", &form);
    Frame *right = new Frame("Right", &form);
    auto *a = new OptionButton("&A", left);
    auto *b = new OptionButton("&B", left);
    auto *c = new OptionButton("&C", right);
    // A simulated click lands in the middle of the widget, so the options need real sizes. a and c
    // may share coordinates because these are relative to different frames.
    a->setGeometry(5, 20, 60, 20);
    b->setGeometry(5, 45, 60, 20);
    c->setGeometry(5, 20, 60, 20);
    QStringList clicks;
    // The name is copied into each handler because the loop variable is gone by the time a click
    // arrives.
    for (auto [o, n] : {std::pair{a, "a"}, std::pair{b, "b"}, std::pair{c, "c"}})
        QObject::connect(o, &OptionButton::Click, [&clicks, n = QString(n)] { clicks << n; });

    a->setValue(true);
    c->setValue(true); // another container: a stays
    EXPECT_TRUE(a->Value());
    EXPECT_TRUE(c->Value());
    EXPECT_EQ(clicks, (QStringList{"a", "c"}));

    clicks.clear();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(c->Value());
    // A user's click raises Click even on an option already set, unlike setValue(true), which does
    // so only on a change. Hence b appears twice below and a once.
    QTest::mouseClick(b, Qt::LeftButton); // a click never clears an option
    EXPECT_TRUE(b->Value());
    a->setValue(true);
    a->setValue(true); // already set: no second Click
    EXPECT_EQ(clicks, (QStringList{"b", "b", "a"}));

    // Code may clear every option of a group; clearing raises nothing.
    clicks.clear();
    // a is the option set at this point, so the group is left with none; b is not chosen in its
    // place.
    a->setValue(false);
    EXPECT_FALSE(a->Value());
    EXPECT_FALSE(b->Value());
    EXPECT_TRUE(clicks.isEmpty());
}

TEST(CheckBoxTest, ClickOnUserClickAndCodeChange)
{
    CheckBox box("Auto &Indent");
    int clicks = 0;
    QObject::connect(&box, &CheckBox::Click, [&] { ++clicks; });
    // Setting the value from code raises Click as a user's click does, but only when it changes:
    // two calls, one Click.
    box.setValue(true);
    box.setValue(true);
    EXPECT_EQ(clicks, 1);
    // The box is in no layout, so it is given its natural size before the click is aimed near its
    // left edge at half height.
    box.resize(box.sizeHint());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box.height() / 2));
    EXPECT_FALSE(box.Value());
    EXPECT_EQ(clicks, 2);
}

TEST(ComboBoxTest, ListIndexFollowsHowTheTextCameThere)
{
    ComboBox combo;
    combo.AddItem("<none>");
    combo.AddItem("Alpha");
    combo.AddItem("Beta");
    // Filling the list shows no entry.
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "");

    combo.setListIndex(0);
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(combo.Text(), "<none>");

    // Typing after choosing an entry: the text is no entry any more.
    QTest::keyClicks(combo.lineEdit(), "x");
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "<none>x");

    // The arrow keys choose entries.
    combo.setListIndex(1);
    // Down moves from entry 1 to entry 2 and brings its text along, so index and text agree again.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(combo.Text(), "Beta");

    // Text set from code is no entry, even when it equals one.
    combo.setText("Beta");
    // The index was 2 with this same text just before. Dropping to -1 lets callers tell a chosen
    // entry from text that merely reads like one.
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.setText("/some/file.def");
    EXPECT_EQ(combo.ListIndex(), -1);

    // Enter adds nothing to the list.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    // An editable QComboBox by default inserts its text as a new item on Enter, which would make
    // this 4.
    EXPECT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.Text(), "/some/file.def");

    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.ListIndex(), -1);
}

TEST(LabelTest, AccessKeyMovesTheFocusToItsBuddy)
{
    DialogForm form;
    auto *first = new TextBox(&form);
    auto *label = new Label("Tab &Width:", &form);
    auto *width = new TextBox(&form);
    label->setBuddyControl(width);
    form.placeTwips(first, 60, 60, 1000, 315);
    form.placeTwips(label, 60, 500, 1000, 195);
    form.placeTwips(width, 1100, 500, 400, 315);
    whileModal<DialogForm>([&] { form.showModal(); }, [&](DialogForm &f) {
        // Access keys work only in the active window, so the test waits for activation before
        // sending Alt+W.
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // Focus starts on another box, so finding it on width afterwards shows that the key moved
        // it.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), width);
        f.unload();
    });
}

TEST(BeepTest, CounterSeesEveryBeep)
{
    // The counter has to exist before the first beep it is to count.
    BeepCounter beeps;
    Beep();
    Beep();
    EXPECT_EQ(beeps.count(), 2);
}
