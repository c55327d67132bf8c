/*
 * Drives a RichTextBox through its setters, simulated keys and the clipboard, and checks its text,
 * colours, RTF output and events. Positions are counted in Text(), where a line break is the two
 * characters CR and LF, and the box converts them to and from document positions. Events reach the
 * tests through callbacks on the box, which EventLog turns into a list of strings. Most tests that
 * use the log attach it after preparing the text, so the list holds just the events of the steps
 * being checked. Colours are kept apart from the text: setting them must not count as an edit.
 */
#include "platform/rich_text_box.h"
#include "platform/rtf_dialect.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Records the control's events in order.
struct EventLog {
    QStringList events;
    // Replaces whatever callbacks were set before. They capture this log, so it must stay in place
    // while the box can raise events. The key handlers get the code by reference and leave it
    // alone, so logging does not alter the input.
    void attach(RichTextBox &b)
    {
        b.onChange = [this] { events << QStringLiteral("Change"); };
        b.onSelChange = [this] { events << QStringLiteral("SelChange"); };
        b.onKeyDown = [this](int &k, int) { events << QStringLiteral("KeyDown %1").arg(k); };
        b.onKeyPress = [this](int &a) { events << QStringLiteral("KeyPress %1").arg(a); };
        b.onKeyUp = [this](int &k, int) { events << QStringLiteral("KeyUp %1").arg(k); };
    }
};

// The box is shown and focused, and pending events are handled, before a test starts. The log is
// not attached yet, so none of this is recorded.
struct BoxFixture : ::testing::Test {
    RichTextBox box;
    EventLog log;
    void SetUp() override
    {
        box.resize(400, 300);
        box.show();
        box.setFocus();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(BoxFixture, PositionsCountLineBreaksAsTwoAndSnapBeforeCr)
{
    // The lines start at 0, 4, 8 and 10. Positions 3, 7 and 9 lie between a CR and its LF, where a
    // caret cannot stand.
    box.setText(QStringLiteral("ab\r\ncd\r\n\r\nx"));
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd\r\n\r\nx"));
    EXPECT_EQ(box.textLength(), 11);
    struct Case { qsizetype set; qsizetype got; qsizetype line; };
    // Each row gives the position set, the position read back and the line: 3 snaps back to 2,
    // before the CR, and 99 is cut to the length, 11.
    const Case cases[] = {{0, 0, 0}, {2, 2, 0}, {3, 2, 0}, {4, 4, 1}, {6, 6, 1}, {7, 6, 1},
                          {8, 8, 2}, {9, 8, 2}, {10, 10, 3}, {11, 11, 3}, {99, 11, 3}};
    for (const Case &c : cases) {
        box.setSelStart(c.set);
        EXPECT_EQ(box.SelStart(), c.got) << c.set;
        EXPECT_EQ(box.lineOfPosition(c.set), c.line) << c.set;
        // both ways: the document position maps back to the same text position
        EXPECT_EQ(box.toTextPos(box.toDocPos(c.got)), c.got);
    }
    EXPECT_EQ(box.lineCount(), 4);
    EXPECT_EQ(box.lineStart(1), 4);
    EXPECT_EQ(box.lineStart(3), 10);
    // A line's length leaves out its break, so the empty third line has length 0.
    EXPECT_EQ(box.lineLength(2), 0);
    box.setSelection(1, 4);
    EXPECT_EQ(box.SelText(), QStringLiteral("b\r\nc"));
    EXPECT_EQ(box.SelLength(), 4);
}

TEST_F(BoxFixture, EveryKindOfLineEndBreaksALine)
{
    struct Case { const char *in; const char *text; };
    // A CR takes a following LF with it, but an LF does not take a following CR. So "\r\r\n" and
    // "\n\r" are two breaks each, and a CR at the very end still opens a new line.
    const Case cases[] = {{"a\r\nb", "a\r\nb"}, {"a\nb", "a\r\nb"}, {"a\rb", "a\r\nb"},
                          {"a\r\r\nb", "a\r\n\r\nb"}, {"a\n\rb", "a\r\n\r\nb"}, {"ab\r", "ab\r\n"},
                          {"\r", "\r\n"}, {"\r\n\r", "\r\n\r\n"}};
    for (const Case &c : cases) {
        box.setText(QString::fromLatin1(c.in));
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.text)) << c.in;
    }
}

TEST_F(BoxFixture, WritesTheDialectExactly)
{
    box.setFont(QFont(QStringLiteral("Courier New"), 10));
    box.setText(QStringLiteral("if a\r\n\tx {y} \\par \xe9"));
    box.setSelection(0, 2);
    // The lowest byte is red, so 0x0000FF appears as \red255 in the colour table below.
    box.setSelColor(0x0000FF);
    const QString expected = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "\\deflang1033\\pard\\plain\\f0\\fs20\\cf1 if\\plain\\f0\\fs20  a\r\n"
        "\\par \\tab x \\{y\\} \\\\par \\u233?\r\n"
        "\\par }");
    EXPECT_EQ(box.TextRTF(), expected);
    // Position 3 is the "a" and four characters reach over CR, LF and the tab. The table still
    // lists red, which the selection does not use, and there is no closing \par as in the whole
    // text.
    box.setSelection(3, 4);
    EXPECT_EQ(box.SelRTF(), QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "\\deflang1033\\pard\\plain\\f0\\fs20 a\r\n\\par \\tab }"));
}

TEST_F(BoxFixture, RtfRoundTripKeepsTextAndColours)
{
    // The texts contain the dialect's own signs, so anything left unescaped would come back as a
    // command or group instead of text.
    const QString texts[] = {
        QStringLiteral(""), QStringLiteral("\r\n"), QStringLiteral("a\\b{c}d\\par e"),
        QStringLiteral("\tx\t\r\n\r\n\r\nlast"), QStringLiteral("caf\xe9 \x20ac \xd83d\xde00 z\r\n"),
        QStringLiteral("\\plain \\cf1 {}}{"),
    };
    for (const QString &t : texts) {
        RichTextBox a;
        a.setText(t);
        const qsizetype n = a.textLength();
        // colour every other character
        for (qsizetype p = 0; p < n; p += 2) {
            a.setSelection(p, 1);
            // Positions divisible by 4 get 0x123456 and the other even ones 0x00FF00. The odd ones
            // keep the default, so the colour changes at nearly every character.
            a.setSelColor(p % 4 ? 0x00FF00 : 0x123456);
        }
        const QString rtf = a.TextRTF();
        RichTextBox b;
        b.setTextRTF(rtf);
        EXPECT_EQ(b.Text(), t);
        for (qsizetype p = 0; p < n; ++p) {
            // Colours are not compared on the characters of a line break.
            if (t.mid(p, 1) == QStringLiteral("\r") || t.mid(p, 1) == QStringLiteral("\n"))
                continue;
            a.setSelection(p, 0);
            b.setSelection(p, 0);
            EXPECT_EQ(b.SelColor(), a.SelColor()) << p;
        }
        // Writing the second box again must give the same string, so the order of the colour table
        // has to survive as well.
        EXPECT_EQ(b.TextRTF(), rtf);
    }
}

TEST_F(BoxFixture, SettingRtfOfTheSameTextOnlyRecolours)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1 of the text\r\n").arg(i);
    box.setText(text);
    // Selection and scroll position are set to values far from the start, so a reset of either
    // would be noticed.
    box.setSelection(5000, 3);
    box.setVScroll(120);
    log.attach(box);
    const quint64 rev = box.revision();
    QString rtf = box.TextRTF();
    // Adds a second colour to the table, which \cf1 then refers to.
    rtf.replace(QStringLiteral("\\red0\\green0\\blue0;}"), QStringLiteral("\\red0\\green0\\blue0;\\red9\\green9\\blue9;}"));
    rtf.replace(QStringLiteral("line 7 "), QStringLiteral("\\cf1 line 7\\cf0  "));
    box.setTextRTF(rtf);
    // An unchanged revision shows that the text was not replaced by an equal copy.
    EXPECT_EQ(box.revision(), rev);
    EXPECT_EQ(box.vScroll(), 120);
    EXPECT_EQ(box.SelStart(), 5000);
    EXPECT_TRUE(log.events.isEmpty()) << log.events.join(',').toStdString();
    box.setSelection(text.indexOf(QStringLiteral("line 7 ")), 0);
    EXPECT_EQ(box.SelColor(), 0x090909u);
}

TEST_F(BoxFixture, TypedKeyRaisesEventsInOrder)
{
    box.setText(QStringLiteral("ab"));
    box.setSelStart(1);
    log.attach(box);
    QTest::keyClick(box.widget(), Qt::Key_X);
    // KeyDown carries the key's code, 88 for X with or without Shift, and KeyPress the character,
    // 120 for a small x. The text has already changed when Change is raised, and the caret event
    // follows it.
    EXPECT_EQ(log.events, QStringList({"KeyDown 88", "KeyPress 120", "Change", "SelChange", "KeyUp 88"}));
    EXPECT_EQ(box.Text(), QStringLiteral("axb"));
    log.events.clear();
    QTest::keyClick(box.widget(), Qt::Key_Return);
    EXPECT_EQ(log.events, QStringList({"KeyDown 13", "KeyPress 13", "Change", "SelChange", "KeyUp 13"}));
    EXPECT_EQ(box.Text(), QStringLiteral("ax\r\nb"));
    // After "ax" come the two characters of the break, so the caret stands at 4.
    EXPECT_EQ(box.SelStart(), 4);
}

TEST_F(BoxFixture, HandlersConsumeKeysBySettingZero)
{
    box.setText(QStringLiteral("ab"));
    // Q is stopped at key-down and must not reach the text at all. Z is stopped at key-press, and
    // y goes in as the character the handler put in its place.
    box.onKeyDown = [](int &k, int) {
        if (k == 'Q')
            k = 0;
    };
    box.onKeyPress = [](int &a) {
        if (a == 'z')
            a = 0;
        else if (a == 'y')
            a = 'Y';
    };
    QTest::keyClick(box.widget(), Qt::Key_Q);
    QTest::keyClick(box.widget(), Qt::Key_Z);
    QTest::keyClick(box.widget(), Qt::Key_Y);
    EXPECT_EQ(box.Text(), QStringLiteral("Yab"));
}

// Accented letters have no key code; a key-down handler that leaves the
// code alone must not swallow them.
TEST_F(BoxFixture, KeysWithoutACodeReachTheTextThroughAHandler)
{
    // These handlers do nothing; that they are set at all is what is tested.
    box.onKeyDown = [](int &, int) {};
    box.onKeyPress = [](int &) {};
    QTest::keyClicks(box.widget(), QStringLiteral("f(x) !\""));
    QTest::sendKeyEvent(QTest::Click, box.widget(), Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("f(x) !\"\u00e9"));
}

TEST_F(BoxFixture, PasteOverSelectionInsertsPlainText)
{
    box.setText(QStringLiteral("one two three"));
    box.setSelection(4, 3);
    // The clipboard takes ownership of the data, so nothing is deleted here.
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("2\n2"));
    // With both forms on offer, the box must take the plain text.
    mime->setHtml(QStringLiteral("<b>bold</b>"));
    QApplication::clipboard()->setMimeData(mime);
    log.attach(box);
    QTest::keyClick(box.widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("one 2\r\n2 three"));
    // Ctrl is reported as a key of its own around the V, whose KeyPress is the control character
    // 22. Replacing "two" with two lines still raises a single Change.
    EXPECT_EQ(log.events, QStringList({"KeyDown 17", "KeyDown 86", "KeyPress 22", "Change", "SelChange", "KeyUp 86", "KeyUp 17"}));
}

TEST_F(BoxFixture, SettersRaiseChangeOnlyForRealChanges)
{
    box.setText(QStringLiteral("abc"));
    box.setSelStart(0);
    log.attach(box);
    struct Step { std::function<void()> act; QStringList expect; };
    // The steps share one box, so each starts where the last one ended. The second setSelStart(2)
    // is silent because the first already moved the caret. Setting the colour in the last step
    // adds no event to that of the selection.
    const std::vector<Step> steps = {
        {[&] { box.setText(QStringLiteral("abc")); }, {}},
        {[&] { box.setText(QStringLiteral("abcd")); }, {"Change"}},
        {[&] { box.setSelStart(2); }, {"SelChange"}},
        {[&] { box.setSelStart(2); }, {}},
        {[&] { box.setSelLength(1); }, {"SelChange"}},
        {[&] { box.setSelText(QStringLiteral("X")); }, {"Change", "SelChange"}},
        {[&] { box.setTextRTF(box.TextRTF()); }, {}},
        {[&] { box.setText(QStringLiteral("new")); }, {"Change", "SelChange"}},
        {[&] { box.setSelection(0, 3); box.setSelColor(0xFF); }, {"SelChange"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        log.events.clear();
        steps[i].act();
        EXPECT_EQ(log.events, steps[i].expect) << "step " << i << ": " << log.events.join(',').toStdString();
    }
}

TEST_F(BoxFixture, DisabledKeepsFocusBlocksInputAndPassesEsc)
{
    box.setText(QStringLiteral("abc"));
    int escapes = 0;
    box.onKeyDown = [&](int &k, int) {
        if (k == 27)
            ++escapes;
    };
    // This is not the widget's own disabled state, in which Qt would take the focus away and
    // Escape would no longer arrive.
    box.setInputEnabled(false);
    QTest::keyClick(box.widget(), Qt::Key_X);
    QTest::keyClick(box.widget(), Qt::Key_Escape);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(box.Text(), QStringLiteral("abc"));
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(box.hasFocus());
    EXPECT_TRUE(box.widget()->isEnabled());
    box.setInputEnabled(true);
    QTest::keyClick(box.widget(), Qt::Key_X);
    // The x lands at the start, so the click made while input was off did not move the caret.
    EXPECT_EQ(box.Text(), QStringLiteral("xabc"));
}

TEST_F(BoxFixture, ColouringLeavesTextUndoAndModifiedFlagAlone)
{
    box.setText(QStringLiteral("alpha beta"));
    // The box gives out its document as const, and the flag has to be cleared to show that
    // colouring does not set it.
    const_cast<QTextDocument &>(box.textDocument()).setModified(false); // as a freshly opened file
    const quint64 rev = box.revision();
    box.setSelection(0, 5);
    box.setSelColor(0xFF0000);
    // One entry more than the ten characters of the line.
    std::vector<quint32> cols(11, 0x00FF00);
    box.setLineColours(0, cols);
    // repaint() draws at once instead of waiting for the event loop, so the checks below also
    // cover what painting does.
    box.viewport()->repaint();
    EXPECT_FALSE(box.textDocument().isModified());
    EXPECT_FALSE(box.textDocument().isUndoAvailable());
    EXPECT_EQ(box.revision(), rev);
    EXPECT_EQ(box.lineColours(0).front(), 0x00FF00u);
    // colours are painted on the layout, not stored as character formats
    const QTextBlock b = box.textDocument().firstBlock();
    EXPECT_FALSE(b.layout()->formats().isEmpty());
    EXPECT_FALSE(b.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(BoxFixture, TypedTextTakesTheColourBeforeIt)
{
    box.setText(QStringLiteral("ab"));
    box.setSelection(0, 2);
    box.setSelColor(0x0000FF);
    box.setSelStart(1);
    QTest::keyClick(box.widget(), Qt::Key_Z);
    // An empty selection at 1 reads the colour of the new letter, which now stands there.
    box.setSelection(1, 0);
    EXPECT_EQ(box.SelColor(), 0x0000FFu);
    EXPECT_EQ(box.Text(), QStringLiteral("azb"));
}

// A copy of the text kept only from the edit reports stays equal to Text() whatever edits the
// text: keys, breaks joined and split, setters, RTF with a changed middle and the clipboard.
TEST_F(BoxFixture, EditReportsKeepACopyOfTheText)
{
    QString copy = box.Text();
    int reports = 0;
    // Positions and lengths count as in Text(), with a break as two characters, and the reports
    // must be applied in order. Each one refers to the text as the previous report left it.
    box.onTextEdit = [&](qsizetype pos, qsizetype removed, const QString &added) {
        ++reports;
        ASSERT_GE(pos, 0);
        ASSERT_LE(pos + removed, copy.size());
        copy.replace(pos, removed, added);
    };
    // Shares the first and last line with the text set just before the RTF step, so only the
    // middle differs.
    RichTextBox other;
    other.setText(QStringLiteral("ab\r\nXY\r\nef"));
    struct Step { const char *what; std::function<void()> act; };
    const std::vector<Step> steps = {
        {"first text", [&] { box.setText(QStringLiteral("ab\r\ncd\r\nef")); }},
        {"typed", [&] {
             // Position 3 is inside the first break and snaps to 2, so the typing goes to the end
             // of the first line.
             box.setSelStart(3);
             QTest::keyClicks(box.widget(), QStringLiteral("x"));
             QTest::sendKeyEvent(QTest::Click, box.widget(), Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
             // One key event that brings two UTF-16 units, both of which must be reported.
             QTest::sendKeyEvent(QTest::Click, box.widget(), Qt::Key_unknown, QStringLiteral("\U0001F600"), Qt::NoModifier);
         }},
        {"enter", [&] { QTest::keyClick(box.widget(), Qt::Key_Return); }},
        {"backspace joins", [&] { box.setSelStart(box.lineStart(2)); QTest::keyClick(box.widget(), Qt::Key_Backspace); }},
        {"delete joins", [&] { box.setSelStart(box.lineStart(1) + box.lineLength(1)); QTest::keyClick(box.widget(), Qt::Key_Delete); }},
        {"sel text over lines", [&] { box.setSelection(1, 6); box.setSelText(QStringLiteral("1\r\n2\r\n3")); }},
        {"sel text deletes", [&] { box.setSelection(0, 4); box.setSelText(QString()); }},
        {"set text", [&] { box.setText(QStringLiteral("ab\r\ncd\r\nef")); }},
        {"rtf changed middle", [&] { box.setTextRTF(other.TextRTF()); }},
        {"paste", [&] {
             QApplication::clipboard()->setText(QStringLiteral("p\nq"));
             // The selection begins at a line break, so the paste removes a break and brings in
             // another.
             box.setSelection(2, 3);
             box.paste();
         }},
        {"cut", [&] { box.setSelection(0, 5); box.cut(); }},
        {"all gone", [&] { box.setText(QString()); }},
        {"into empty", [&] { box.setSelText(QStringLiteral("x\r\ny")); }},
    };
    for (const Step &s : steps) {
        s.act();
        // Lets pending events run before the comparison.
        QApplication::processEvents();
        EXPECT_EQ(copy, box.Text()) << s.what;
    }
    // Every step changes the text, so there must be at least one report for each.
    EXPECT_GE(reports, int(steps.size()));
}

// The control has one kind of line break: Shift+Enter gives the same as Enter, never a U+2028.
TEST_F(BoxFixture, ShiftEnterIsAnOrdinaryLineBreak)
{
    box.setText(QString());
    QTest::keyClicks(box.widget(), "ab");
    // Qt's own text edit puts in a U+2028 for Shift+Enter, so the control has to handle this key
    // differently.
    QTest::keyClick(box.widget(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box.widget(), "cd");
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd"));
}
