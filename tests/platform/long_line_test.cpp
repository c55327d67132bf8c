// A long line in the text control is shown in pieces; the breaks between them are no part of
// the text. Every position, selection, edit and text form must be what it is for the line
// itself: checked against a plain string.

#include "platform/rich_text_box.h"
#include "platform/rtf_dialect.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Minified-looking text whose every short stretch is unique: v0=0;v1=1;...
QString minifiedLine(qsizetype length)
{
    // Whole pieces are appended until the length is reached and the surplus is cut off, so the
    // length is exact: 7 gives "v0=0;v1".
    QString s;
    for (int k = 0; s.size() < length; ++k)
        s += QStringLiteral("v%1=%2;").arg(k).arg(k % 7);
    s.truncate(length);
    return s;
}

// Holds a shown, focused control and a second copy of its text that is built from nothing but the
// edit reports, so a wrong report shows up even when the control's own text is right.
struct LongLine : ::testing::Test {
    RichTextBox box;
    QString shadow; // the text rebuilt from the control's edit reports
    void SetUp() override
    {
        box.resize(500, 300);
        box.show();
        box.setFocus();
        // A report means that the removed characters at the position give way to the added ones;
        // replaying the reports in order has to yield the text.
        box.onTextEdit = [this](qsizetype pos, qsizetype removed, const QString &added) {
            shadow.replace(pos, removed, added);
        };
        QApplication::processEvents();
    }
    void start(const QString &text)
    {
        box.setText(text);
        // The copy is taken afresh after the text is set, so from here on just the edits under
        // test have to add up.
        shadow = box.Text();
    }
    // The first soft break of line 0, as a text position.
    qsizetype firstBreak() const { return box.textDocument().firstBlock().length() - 1; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(box.widget(), k, m); }

    // Everything the control answers agrees with `text`, and no piece is long.
    void expectText(const QString &text)
    {
        EXPECT_EQ(box.Text(), text);
        EXPECT_EQ(shadow, text) << "the edit reports do not add up to the text";
        EXPECT_EQ(box.textLength(), text.size());
        // Lines end at "\r\n" alone, so a soft break must not raise the line count or shift a line
        // start.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // A failed assertion leaves this helper before the loop asks for lines that may not exist;
        // the calling test still goes on.
        ASSERT_EQ(box.lineCount(), lines.size());
        qsizetype start = 0;
        for (qsizetype l = 0; l < lines.size(); ++l) {
            EXPECT_EQ(box.lineStart(l), start) << l;
            EXPECT_EQ(box.lineLength(l), lines[l].size()) << l;
            EXPECT_EQ(box.lineText(l), lines[l]) << l;
            // The position behind a line's last character still belongs to that line, even though
            // the next character is its line break.
            EXPECT_EQ(box.lineOfPosition(start + lines[l].size()), l) << l;
            // The line break counts as two positions: in "ab\r\nc" the second line starts at 4.
            start += lines[l].size() + 2;
        }
        QString lf = text;
        // The RTF reader gives one "\n" for a line break, so text and colours are compared in a
        // form with one character for each break.
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const rtf::Parsed p = rtf::read(box.TextRTF(), true);
        EXPECT_EQ(p.text, lf);
        EXPECT_EQ(p.colours.size(), std::size_t(lf.size()));
        // A block's length includes its separator, hence the minus one: a piece may hold 1000
        // characters at most.
        for (QTextBlock b = box.textDocument().firstBlock(); b.isValid(); b = b.next())
            EXPECT_LE(b.length() - 1, 1000) << "block " << b.blockNumber() << " is not cut";
    }
};

} // namespace

TEST_F(LongLine, IsShownInPiecesThatNoPositionCounts)
{
    const QString line = minifiedLine(3000);
    const QString text = line + QStringLiteral("\r\nend");
    start(text);
    // The two lines alone would make two blocks, so a third proves that the long one was cut.
    ASSERT_GT(box.textDocument().blockCount(), 2) << "the long line is one block";
    const qsizetype B = firstBreak();
    // The break has to lie inside the long line, or the cases below would not cross it.
    ASSERT_GT(B, 0);
    ASSERT_LT(B, line.size());
    expectText(text);

    struct Case {
        const char *name;
        std::function<void()> act;
        QString text;     // expected afterwards
        qsizetype sel;    // SelStart
        qsizetype length; // SelLength
    };
    // The change is made on a copy, so each expected text derives from the same untouched
    // original.
    auto edit = [&](qsizetype pos, qsizetype removed, const QString &added) {
        return QString(text).replace(pos, removed, added);
    };
    const qsizetype L = line.size();
    // The break takes up no position. At B, Backspace removes character B - 1 and Delete removes
    // character B, one press each, and two presses of Left lead from B + 1 to B - 1. If the break
    // counted as a character, one press would be spent on it and the caret or the text would be
    // off by one. Home and End go to the ends of the whole line, not of the piece.
    const Case cases[] = {
        {"caret at the break", [&] { box.setSelStart(B); }, text, B, 0},
        {"typing at the break", [&] { box.setSelStart(B); key(Qt::Key_Z); }, edit(B, 0, "z"), B + 1, 0},
        {"Backspace at the break", [&] { box.setSelStart(B); key(Qt::Key_Backspace); }, edit(B - 1, 1, ""), B - 1, 0},
        {"Delete at the break", [&] { box.setSelStart(B); key(Qt::Key_Delete); }, edit(B, 1, ""), B, 0},
        {"Left over the break", [&] { box.setSelStart(B + 1); key(Qt::Key_Left); key(Qt::Key_Left); }, text, B - 1, 0},
        {"Right over the break", [&] { box.setSelStart(B - 1); key(Qt::Key_Right); key(Qt::Key_Right); }, text, B + 1, 0},
        {"Shift+Right over the break",
         [&] { box.setSelStart(B - 1); key(Qt::Key_Right, Qt::ShiftModifier); key(Qt::Key_Right, Qt::ShiftModifier); },
         text, B - 1, 2},
        {"typed over a selection across the break", [&] { box.setSelection(B - 3, 6); key(Qt::Key_Q); },
         edit(B - 3, 6, "q"), B - 2, 0},
        {"Backspace on a selection across the break", [&] { box.setSelection(B - 3, 6); key(Qt::Key_Backspace); },
         edit(B - 3, 6, ""), B - 3, 0},
        {"Home from a later piece", [&] { box.setSelStart(B + 5); key(Qt::Key_Home); }, text, 0, 0},
        {"End from the first piece", [&] { box.setSelStart(3); key(Qt::Key_End); }, text, L, 0},
        {"Shift+End from the break", [&] { box.setSelStart(B); key(Qt::Key_End, Qt::ShiftModifier); }, text, B, L - B},
        {"Shift+Home from a later piece", [&] { box.setSelStart(B + 2); key(Qt::Key_Home, Qt::ShiftModifier); }, text,
         0, B + 2},
        {"Enter at the break", [&] { box.setSelStart(B); key(Qt::Key_Return); }, edit(B, 0, "\r\n"), B + 2, 0},
        {"the program replaces across the break", [&] { box.setSelection(B - 2, 4); box.setSelText("xy\r\nz"); },
         edit(B - 2, 4, "xy\r\nz"), B + 3, 0},
        {"pasted over the break",
         [&] {
             // The "\n" from the clipboard turns into "\r\n", which is why the expected caret adds
             // 2 between the two pasted lengths.
             QApplication::clipboard()->setText(minifiedLine(2500) + "\n" + minifiedLine(900));
             box.setSelection(B - 1, 2);
             key(Qt::Key_V, Qt::ControlModifier);
         },
         edit(B - 1, 2, minifiedLine(2500) + "\r\n" + minifiedLine(900)), B - 1 + 2500 + 2 + 900, 0},
        {"Backspace after a line break at the break", [&] {
             // The new line break falls exactly where the soft break was; removing it has to join
             // the text again without losing a character.
             box.setSelStart(B);
             key(Qt::Key_Return);
             key(Qt::Key_Backspace);
         }, text, B, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the control first keeps the pieces left by the previous case out of this one.
        box.setText(QString());
        start(text);
        // The expected positions were worked out from B, so the cut must fall in the same place
        // for each case.
        ASSERT_EQ(firstBreak(), B);
        c.act();
        expectText(c.text);
        EXPECT_EQ(box.SelStart(), c.sel);
        EXPECT_EQ(box.SelLength(), c.length);
        EXPECT_EQ(box.SelText(), c.text.mid(c.sel, c.length));
    }
}

TEST_F(LongLine, CopyAndRtfOfASelectionAcrossTheBreakHoldOnlyItsCharacters)
{
    const QString text = minifiedLine(3000);
    start(text);
    const qsizetype B = firstBreak();
    // Six characters, three on each side of the break.
    box.setSelection(B - 3, 6);
    box.setSelColor(0x0000FF);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(B - 3, 6));
    const rtf::Parsed sel = rtf::read(box.SelRTF(), false);
    EXPECT_EQ(sel.text, text.mid(B - 3, 6));
    // The colour sits on those six characters and no others, in the whole document's RTF too.
    const rtf::Parsed all = rtf::read(box.TextRTF(), true);
    // The loop below indexes the colours by text position, so a differing count has to end the
    // test here.
    ASSERT_EQ(all.colours.size(), std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character's entry is an index, which has to be looked up in the table before it can be
        // compared with a colour.
        const bool red = all.table.value(all.colours[std::size_t(i)]) == 0x0000FF;
        EXPECT_EQ(red, i >= B - 3 && i < B + 3) << i;
        // The control numbers its colours the same way as the RTF it writes, so the two indexes
        // can be compared directly.
        EXPECT_EQ(box.colourIndexAt(i), all.colours[std::size_t(i)]) << i;
    }
    // Setting the same RTF back changes nothing.
    const QString rtfText = box.TextRTF();
    box.setTextRTF(rtfText);
    EXPECT_EQ(box.TextRTF(), rtfText);
    EXPECT_EQ(box.Text(), text);
}

TEST_F(LongLine, RandomEditsAgreeWithAPlainString)
{
    QRandomGenerator rng(14);
    auto randomText = [&rng](qsizetype max) {
        // Braces delimit groups in RTF and the accented letter is outside ASCII, so both test the
        // escaping whenever the RTF is read back.
        static const QString pieces[] = {"a", "b=c;", "(x)", " ", "\r\n", "\t", "\u00e9", "{", "}"};
        QString s;
        const qsizetype n = rng.bounded(int(max) + 1);
        if (rng.bounded(4) == 0)
            return minifiedLine(n); // a long run without a break
        // The last piece may run past the wanted length: with n = 1, "b=c;" gives four characters.
        while (s.size() < n)
            s += pieces[rng.bounded(int(std::size(pieces)))];
        return s;
    };
    QString text = minifiedLine(5000) + "\r\nshort\r\n" + minifiedLine(1700);
    start(text);
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const qsizetype n = text.size();
        qsizetype pos = rng.bounded(int(n) + 1);
        if (pos > 0 && pos < n && text[pos - 1] == '\r')
            --pos; // inside a line break the control snaps before it
        switch (rng.bounded(3)) {
        case 0: {
            // Up to 1500 characters, more than the 1000 a piece may hold, so a selection can
            // swallow a whole piece.
            qsizetype len = rng.bounded(int(qMin<qsizetype>(n - pos, 1500)) + 1);
            // An end between "\r" and "\n" moves behind the pair, while the start was moved before
            // it, so a line break is replaced whole or not at all. In "a\r\nb", position 0 with
            // length 2 becomes length 3.
            if (pos + len < n && pos + len > 0 && text[pos + len - 1] == '\r')
                ++len;
            // Two times in three the insertion is a few characters, else up to about 2500, enough
            // to need new cuts.
            const QString added = randomText(rng.bounded(3) ? 3 : 2500);
            box.setSelection(pos, len);
            box.setSelText(added);
            text.replace(pos, len, added);
            pos += added.size();
            break;
        }
        case 1: {
            box.setSelStart(pos);
            key(Qt::Key_Backspace);
            // A line break goes in one press: 2 characters behind "\r\n", 1 elsewhere and 0 at the
            // start of the text.
            const qsizetype k = pos >= 2 && text.mid(pos - 2, 2) == "\r\n" ? 2 : pos > 0 ? 1 : 0;
            text.remove(pos - k, k);
            pos -= k;
            break;
        }
        default: {
            box.setSelStart(pos);
            key(Qt::Key_Delete);
            // The same rule forwards; at the end of the text the count is 0 and nothing changes.
            text.remove(pos, text.mid(pos, 2) == "\r\n" ? 2 : pos < n ? 1 : 0);
            break;
        }
        }
        // Later steps build on this text, so the test ends at the first difference.
        ASSERT_EQ(box.Text(), text);
        EXPECT_EQ(box.SelStart(), pos);
        // The full comparison walks the whole text and its RTF, so it runs on each tenth step and
        // once more after the loop.
        if (step % 10 == 0) {
            expectText(text);
            for (int k = 0; k < 20; ++k) {
                // These positions are not moved off a line break, so a range may begin or end
                // between "\r" and "\n" and must still match.
                const qsizetype a = rng.bounded(int(text.size()) + 1);
                const qsizetype b = a + rng.bounded(int(qMin<qsizetype>(text.size() - a, 900)) + 1);
                EXPECT_EQ(box.textRange(a, b), text.mid(a, b - a)) << a << ".." << b;
                EXPECT_EQ(box.charAt(a), a < text.size() ? text[a] : QChar()) << a;
            }
        }
    }
    expectText(text);
}

TEST_F(LongLine, TypingAtTheEndOfTheWidestLineScrollsOnlyNowAndThen)
{
    QScrollBar *bar = qobject_cast<QAbstractScrollArea *>(box.widget())->horizontalScrollBar();
    start(QStringLiteral("short\r\nlines"));
    EXPECT_EQ(bar->maximum(), 0) << "text that fits has nothing to scroll";

    start(QStringLiteral("short\r\n") + minifiedLine(200) + QStringLiteral("\r\nend"));
    box.setSelStart(box.lineStart(1));
    key(Qt::Key_End);
    // The scroll caused by End is finished before the counters are connected, so they see just the
    // typing.
    QApplication::processEvents();
    int scrolls = 0, ranges = 0;
    QObject::connect(bar, &QScrollBar::valueChanged, [&scrolls] { ++scrolls; });
    QObject::connect(bar, &QScrollBar::rangeChanged, [&ranges] { ++ranges; });
    QTest::keyClicks(box.widget(), QStringLiteral("abcdefghij"));
    QApplication::processEvents();
    EXPECT_EQ(box.lineText(1), minifiedLine(200) + QStringLiteral("abcdefghij"));
    // Ten characters at the end of the widest line may cause one scroll and one range change;
    // following the caret letter by letter would cause about ten of each.
    EXPECT_LE(scrolls, 1);
    EXPECT_LE(ranges, 1);
    // The caret stays in view.
    EXPECT_TRUE(box.viewport()->rect().contains(box.caretRect()));
}
