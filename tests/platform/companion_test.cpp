/*
 * Checks the RTF helpers on RTF produced by a RichTextBox and on a few handwritten strings. The
 * plain text put into the box is the reference: positions, line numbers and leading blanks found
 * in the RTF must agree with it. Some text is coloured first, so that control words also occur
 * inside lines.
 */
#include "platform/companion.h"
#include "platform/rich_text_box.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
QString rtfOf(const QString &text)
{
    RichTextBox b;
    b.setText(text);
    return b.TextRTF();
}
} // namespace

TEST(Companion, ClearLnRemovesOnlyColourCodes)
{
    struct Case { QString in, out; };
    const Case cases[] = {
        {"\\cf3 word\\cf0  x", "word x"},
        {"a\\\\cf1 b", "a\\\\cf1 b"},                 // escaped text stays
        {"\\fs20\\cf12 x\r\n\\par ", "\\fs20 x\r\n\\par "}, // the word before keeps its blank
        {"\\plain\\f0\\fs20\\cf2 if\\plain\\f0\\fs20  y", "\\plain\\f0\\fs20 if\\plain\\f0\\fs20  y"},
        {"Pre-Load", "Pre-Load"},
    };
    for (const Case &c : cases) {
        QString t = c.in;
        // ClearLn edits the string in place and returns the length that counts; only the first n
        // characters are compared.
        const qsizetype n = ClearLn(t);
        EXPECT_EQ(t.left(n), c.out) << c.in.toStdString();
    }
}

TEST(Companion, NumberOfLinesInCountsParNotPardNorEscapes)
{
    // The result is the number of \par marks plus one. An empty box already has one closing mark,
    // hence 2, and "a\r\nb" has two, hence 3.
    EXPECT_EQ(NumberOfLinesIn(rtfOf("")), 2);
    EXPECT_EQ(NumberOfLinesIn(rtfOf("a\r\nb")), 3);
    EXPECT_EQ(NumberOfLinesIn(rtfOf("x\\par y \\pard")), 2);
    EXPECT_EQ(NumberOfLinesIn(QStringLiteral("\\pard a\\par b")), 2);
}

TEST(Companion, RtfPositionAgreesWithTextForEveryPosition)
{
    const QString text = QStringLiteral("  if {x}\r\n\r\n\tcaf\xe9 \\par z\r\nend");
    RichTextBox b;
    b.setText(text);
    b.setSelection(2, 2);
    b.setSelColor(0xFF);
    const QString rtf = b.TextRTF();
    // These carry the last line start from call to call, so a warm search can resume there; the
    // cold pair starts from zero for each position.
    qsizetype hintRtf = 0, hintText = 0;
    for (qsizetype p = 0; p <= text.size(); ++p) {
        qsizetype coldRtf = 0, coldText = 0;
        const qsizetype cold = RTFPosition(rtf, p, coldRtf, coldText);
        // A remembered start serves only positions at or after it, so an earlier one starts over.
        if (p < hintText)
            hintRtf = 0;
        const qsizetype warm = RTFPosition(rtf, p, hintRtf, hintText);
        EXPECT_EQ(cold, warm) << p;
        EXPECT_EQ(coldText, hintText) << p;
        // caret line from the RTF up to the character, column from the line start
        const qsizetype line = NumberOfLinesIn(rtf.left(cold + 1));
        // A position between \r and \n counts as part of the line that the pair ends.
        const qsizetype snapped = (p > 0 && text[p - 1] == u'\r') ? p - 1 : p;
        EXPECT_EQ(line, b.lineOfPosition(snapped) + 1) << p;
        EXPECT_EQ(coldText, b.lineStart(line - 1)) << p;
        if (p < text.size() && text[p] != u'\r' && text[p] != u'\n' && text[p] != u'\t' && text[p].unicode() < 128)
            EXPECT_EQ(rtf.mid(cold, 1) == QStringLiteral("\\") ? text.mid(p, 1) : rtf.mid(cold, 1), text.mid(p, 1)) << p;
    }
}

TEST(Companion, WhiteSpaceAndGoToLine)
{
    const QString text = QStringLiteral("a\r\n    b\r\n\tc\r\n  \\x");
    RichTextBox b;
    b.setText(text);
    // This colours two of the four blanks before b, so the indent is counted across a colour code.
    b.setSelection(5, 4);
    b.setSelColor(0xFF);
    const QString rtf = b.TextRTF();
    // Lines count from 1 here. A tab is not counted as a blank, and a line past the end gives 0.
    EXPECT_EQ(WhiteSpace(rtf, 1), 0);
    EXPECT_EQ(WhiteSpace(rtf, 2), 4);
    EXPECT_EQ(WhiteSpace(rtf, 3), 0);
    EXPECT_EQ(WhiteSpace(rtf, 4), 2);
    EXPECT_EQ(WhiteSpace(rtf, 9), 0);

    const QString body = rtf.mid(rtfBodyStart(rtf));
    EXPECT_EQ(GoToLine(body, 0), 1);
    for (int line = 1; line < 4; ++line) {
        // The line argument counts from 0 but the returned position from 1, which is why p - 1
        // characters precede the line.
        const qsizetype p = GoToLine(body, line);
        EXPECT_TRUE(body.mid(0, p - 1).endsWith(QStringLiteral("\\par "))) << line;
        EXPECT_EQ(NumberOfLinesIn(body.left(p - 1)), line + 1);
    }
    EXPECT_EQ(GoToLine(body, 99), body.size() + 1);
}
