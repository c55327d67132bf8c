// ColourScan on a live control: status text, Esc, freeze, the revision check, refusal of a
// nested pass.

#include "editor/colour_scan.h"
#include "editor/yield.h"
#include "platform/rich_text_box.h"
#include "template_words.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::colourWord;

namespace {

// Runs ColourScan on a shown, focused text box and checks its result code, the colours left in the
// text and the state restored afterwards. SetUp builds two coloured words and a context whose
// callbacks record into the fixture's fields, which the tests then read. To act in the middle of a
// pass, a test installs a ScopedYield callback and does its work on a counted yield.
struct ScanFixture : ::testing::Test {
    RichTextBox box;
    ColourRules rules;
    ColourScanContext ctx;
    QStringList status;
    bool simple = false;
    int programChanges = 0;
    void SetUp() override
    {
        box.resize(300, 200);
        box.show();
        box.setFocus();
        rules.delimiters = QStringLiteral(" \r\n");
        rules.palette = {0x0000FF, 0x00FF00};
        rules.words = {colourWord("if", 0, 1, true), colourWord("rem", 1, 2, true)};
        ctx.setStatusText = [this](const QString &t) { status << t; };
        ctx.setStatusSimple = [this](bool s) { simple = s; };
        ctx.beginProgramChange = [this] { ++programChanges; };
        ctx.endProgramChange = [] {};
        // With no interval to wait out, the yields come early enough for the tests to count them.
        ctx.yieldIntervalMs = 0;
    }
    // Each line is 12 characters with its CR LF, so the text is 36000 long and a pass has room for
    // several yields.
    QString big()
    {
        QString t;
        for (int i = 0; i < 3000; ++i)
            t += QStringLiteral("if x rem y\r\n");
        return t;
    }
};

} // namespace

TEST_F(ScanFixture, ColoursKeepsTextSelectionAndScrollAndRestoresStatus)
{
    const QString text = big();
    box.setText(text);
    box.setSelection(500, 4);
    box.setVScroll(300);
    EXPECT_EQ(ColourScan(box, rules, ctx), ColourScanResult::Done);
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.SelStart(), 500);
    EXPECT_EQ(box.SelLength(), 4);
    EXPECT_EQ(box.vScroll(), 300);
    EXPECT_EQ(status.front(), QStringLiteral("Syntax Highlighting... [0% done]  (Esc to cancel)"));
    EXPECT_EQ(status.back(), QString());
    EXPECT_FALSE(simple);
    EXPECT_FALSE(ctx.HighlightRunning);
    EXPECT_TRUE(box.Enabled());
    EXPECT_TRUE(box.redraw());
    // One begin covers the whole pass, however many words it colours.
    EXPECT_EQ(programChanges, 1);
    box.setSelection(0, 0);
    EXPECT_EQ(box.SelColor(), 0x0000FFu);
    // In "if x rem y" offset 5 is the "r" of "rem", which takes the second palette entry.
    box.setSelection(5, 0);
    EXPECT_EQ(box.SelColor(), 0x00FF00u);
}

TEST_F(ScanFixture, EscKeepsTheSpansSoFar)
{
    box.setText(big());
    int yields = 0;
    ScopedYield yield([&](YieldMode) {
        QApplication::processEvents();
        if (++yields == 3) // the first yield is the freeze's own
            QTest::keyClick(box.widget(), Qt::Key_Escape);
    });
    // Clearing HighlightRunning is what cancels the pass; the key reaches this handler from inside
    // the yield.
    box.onKeyDown = [&](int &k, int) {
        if (k == 27)
            ctx.HighlightRunning = false;
    };
    EXPECT_EQ(ColourScan(box, rules, ctx), ColourScanResult::Cancelled);
    box.setSelection(0, 0);
    EXPECT_EQ(box.SelColor(), 0x0000FFu);
    // The pass stopped long before this line, so it still has the default colour 0.
    box.setSelection(box.lineStart(2999), 0);
    EXPECT_EQ(box.SelColor(), 0u);
    EXPECT_FALSE(simple);
    EXPECT_EQ(status.back(), QString());
}

TEST_F(ScanFixture, AnEditDuringThePassIsNotOverwritten)
{
    box.setText(big());
    int yields = 0;
    ScopedYield yield([&](YieldMode) {
        if (++yields == 2) {
            box.setInputEnabled(true);
            box.setSelStart(0);
            box.setSelText(QStringLiteral("new "));
            box.setInputEnabled(false);
        }
    });
    EXPECT_EQ(ColourScan(box, rules, ctx), ColourScanResult::Stale);
    // Had the pass written back the text it started from, the inserted "new " would be gone.
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("new if")));
}

TEST_F(ScanFixture, NestedPassIsRefusedAndNoWordsDoNothing)
{
    box.setText(QStringLiteral("if x"));
    ColourScanResult nested = ColourScanResult::Done;
    ScopedYield yield([&](YieldMode) {
        // Done doubles as "not tried yet": once the inner call is refused, later yields skip it.
        if (nested == ColourScanResult::Done)
            nested = ColourScan(box, rules, ctx);
    });
    EXPECT_EQ(ColourScan(box, rules, ctx), ColourScanResult::Done);
    EXPECT_EQ(nested, ColourScanResult::Refused);
    EXPECT_EQ(ctx.busy, 0);

    box.setSelection(0, 2);
    // This colour is in neither palette entry, so any recolouring would change the RTF compared
    // below.
    box.setSelColor(0x111111);
    const QString before = box.TextRTF();
    status.clear();
    EXPECT_EQ(ColourScan(box, ColourRules{}, ctx), ColourScanResult::NothingToDo);
    EXPECT_EQ(box.TextRTF(), before);
    EXPECT_TRUE(status.isEmpty());
}
