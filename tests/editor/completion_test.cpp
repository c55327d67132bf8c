// Completion list and parameter tip, driven by typing into a document window.

#include "editor/completion_icons.h"
#include "editing_window.h"
#include "support/mainwin_test_access.h"

#include <QLabel>
#include <QScrollBar>

using namespace qv;
using qvtest::EditingWindowTest;

using CompletionTest = EditingWindowTest;

TEST_F(CompletionTest, TriggerOpensListWithWordsAndIconsUnderTheCaret)
{
    type(QStringLiteral("document."));
    ASSERT_TRUE(listUp());
    EXPECT_EQ(rowTexts(), QStringList({"write", "writeln", "title", "onload", "forms"}));
    QList<int> icons;
    for (int i = 1; i <= rows()->count(); ++i)
        icons << rows()->rowIcon(i);
    EXPECT_EQ(icons, QList<int>({5, 5, 6, 4, 1}));
    for (int i = 1; i <= rows()->count(); ++i)
        EXPECT_FALSE(rows()->topLevelItem(i - 1)->icon(0).isNull());
    EXPECT_EQ(selectedRow(), QString()); // nothing typed yet
    EXPECT_EQ(win->ContextListTextStart, 9);

    // One line below the caret, and the keyboard is still in the document.
    const QRect c = caretOnScreen(*win->TextArea);
    const ContextList &list = ContextList::instance();
    EXPECT_NEAR(list.y(), c.top() + QFontMetrics(qv::testAccess(*win).KeysMeasureFont()).height(), 2);
    EXPECT_NEAR(list.x() + list.textOffset(), c.left(), 2);
    EXPECT_EQ(QApplication::focusWidget(), win->TextArea->widget());
    EXPECT_FALSE(list.isActiveWindow());
}

TEST_F(CompletionTest, SelectionFollowsTheTypedPrefix)
{
    type(QStringLiteral("document."));
    struct Step { QString typed, selected; } steps[] = {
        {"w", "write"}, {"r", "write"}, {"itel", "writeln"}, {"x", ""},
    };
    for (const Step &s : steps) {
        type(s.typed);
        ASSERT_TRUE(listUp()) << s.typed.toStdString();
        EXPECT_EQ(selectedRow(), s.selected) << s.typed.toStdString();
    }
    // Backspace back to a prefix that matches again; capitals match in a caseless template.
    for (int i = 0; i < 7; ++i)
        key(Qt::Key_Backspace);
    ASSERT_EQ(text(), QStringLiteral("document."));
    type(QStringLiteral("TI"));
    EXPECT_EQ(selectedRow(), QStringLiteral("title"));
    EXPECT_EQ(rows()->topIndex(), 1); // the list holds all five rows: nothing to scroll
}

TEST_F(CompletionTest, EachCompletionKeyWritesTheChosenWord)
{
    struct Case {
        const char *name;
        std::function<void(EditingWindowTest &)> complete;
        QString text;
    };
    auto viaKey = [](Qt::Key k) {
        return [k](EditingWindowTest &t) { QTest::keyClick(t.win->TextArea->widget(), k); };
    };
    const Case cases[] = {
        {"Tab", viaKey(Qt::Key_Tab), "x document.writeln"},
        {"Enter", viaKey(Qt::Key_Return), "x document.writeln\r\n"},
        {"delimiter", [](EditingWindowTest &t) { t.type(QStringLiteral(",")); }, "x document.writeln,"},
        {"double click", [](EditingWindowTest &t) {
             ListView *lv = rows();
             const QPoint at = lv->visualItemRect(lv->topLevelItem(1)).center();
             QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
             EXPECT_TRUE(listUp()); // one click only selects
             EXPECT_EQ(QApplication::focusWidget(), t.win->TextArea->widget());
             QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, at);
         }, "x document.writeln"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setText(QString());
        type(QStringLiteral("x document.writel"));
        ASSERT_TRUE(listUp());
        ASSERT_EQ(selectedRow(), QStringLiteral("writeln"));
        win->Saved = true;
        c.complete(*this);
        EXPECT_FALSE(listUp());
        EXPECT_FALSE(runtimeFlags().ContextListShown);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(caret(), c.text.size());
        EXPECT_FALSE(win->Saved); // a completion is an edit of the document
        EXPECT_FALSE(win->DontChange);
    }
}

TEST_F(CompletionTest, CompletionReplacesTheRestOfTheWordAndNothingWhenUnmatched)
{
    type(QStringLiteral("document.ti"));
    ASSERT_TRUE(listUp());
    EXPECT_EQ(selectedRow(), QStringLiteral("title"));
    // Text after the caret up to the next delimiter belongs to the word.
    setText(QStringLiteral("document.titl;end"));
    setCaret(11);
    key(Qt::Key_Shift); // the list re-matches at the next key release, even of a key that types nothing
    EXPECT_EQ(selectedRow(), QStringLiteral("title"));
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("document.title;end"));
    EXPECT_EQ(caret(), 14);

    // A prefix that matches nothing: Tab only closes the list and inserts no blanks.
    setText(QString());
    type(QStringLiteral("document.zz"));
    ASSERT_TRUE(listUp());
    key(Qt::Key_Tab);
    EXPECT_FALSE(listUp());
    EXPECT_EQ(text(), QStringLiteral("document.zz"));
}

TEST_F(CompletionTest, UpAndDownMoveTheRowAndThePastTheEndsRule)
{
    setText(QStringLiteral("first line\r\n"));
    type(QStringLiteral("document."));
    key(Qt::Key_Down);
    EXPECT_EQ(selectedRow(), QStringLiteral("write"));
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(selectedRow(), QStringLiteral("forms"));
    EXPECT_EQ(caret(), 21);
    // Down on the last row goes to the text; the caret stays in the word here, so the list stays.
    key(Qt::Key_Down);
    EXPECT_TRUE(listUp());
    EXPECT_EQ(selectedRow(), QStringLiteral("forms"));
    key(Qt::Key_Up, Qt::ShiftModifier); // Shift+Up moves the row as Up does
    EXPECT_EQ(selectedRow(), QStringLiteral("onload"));
    EXPECT_EQ(selLength(), 0);
    key(Qt::Key_PageUp);
    EXPECT_EQ(selectedRow(), QStringLiteral("write"));
    // Up on row 1 moves the caret to the line above: out of the word, the list closes.
    key(Qt::Key_Up);
    EXPECT_FALSE(listUp());
    EXPECT_LT(caret(), 12);
    key(Qt::Key_Tab); // no list: a plain Tab
    EXPECT_EQ(text().count(QLatin1Char(' ')), 5);
}

TEST_F(CompletionTest, TextAfterTheCaretIsMatchedAtOnce)
{
    setText(QStringLiteral("documentti;"));
    setCaret(8);
    type(QStringLiteral("."));
    ASSERT_TRUE(listUp());
    EXPECT_EQ(selectedRow(), QStringLiteral("title"));
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("document.title;"));
}

TEST_F(CompletionTest, LongListScrollsAndPagesWithinItsRows)
{
    type(QStringLiteral("items."));
    ASSERT_TRUE(listUp());
    const ContextList &list = ContextList::instance();
    EXPECT_EQ(rows()->count(), 14);
    EXPECT_LE(list.height(), qRound(2250 / win->TwipsY)); // capped: the list scrolls
    EXPECT_TRUE(rows()->verticalScrollBar()->isVisible());

    const int page = qRound(double(rows()->viewport()->height()) / rows()->rowHeightPx() - 1);
    ASSERT_GE(page, 1);
    key(Qt::Key_Down);
    key(Qt::Key_PageDown);
    EXPECT_EQ(rows()->selectedItem(), 1 + page);
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_PageDown);
    EXPECT_EQ(selectedRow(), QStringLiteral("item14")); // never past the last row
    key(Qt::Key_PageUp);
    EXPECT_EQ(rows()->selectedItem(), 14 - page);

    // A typed prefix puts its row at the top of the list.
    type(QStringLiteral("item09"));
    EXPECT_EQ(selectedRow(), QStringLiteral("item09"));
    EXPECT_EQ(rows()->topIndex(), std::min(9, 14 - (rows()->viewport()->height() / rows()->rowHeightPx()) + 1));
}

TEST_F(CompletionTest, EscAndLeavingTheWordClose)
{
    type(QStringLiteral("document."));
    ASSERT_TRUE(listUp());
    key(Qt::Key_Escape);
    EXPECT_FALSE(listUp());
    EXPECT_EQ(text(), QStringLiteral("document."));

    type(QStringLiteral(" document.wr"));
    ASSERT_TRUE(listUp());
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Backspace); // back over the trigger
    EXPECT_FALSE(listUp());
}

TEST_F(CompletionTest, KeysThatReachAPopupGoToTheDocument)
{
    type(QStringLiteral("document."));
    ASSERT_TRUE(listUp());
    QTest::keyClicks(&ContextList::instance(), QStringLiteral("ti"));
    EXPECT_EQ(text(), QStringLiteral("document.ti"));
    EXPECT_EQ(selectedRow(), QStringLiteral("title"));
    key(Qt::Key_Escape);

    frmToolTip &tip = frmToolTip::instance();
    tip.OwnerWin = win;
    tip.Form_Load(win->TextArea->font(), win->TextArea->widget());
    QTest::keyClicks(&tip, QStringLiteral("xy"));
    EXPECT_EQ(text(), QStringLiteral("document.tixy"));
    tip.Unload();
}

TEST_F(CompletionTest, WhatOpensNothing)
{
    struct Case { QString typed; } cases[] = {
        {"alert."},      // a word without an action for this character
        {"xdocument."},  // the end of a longer run is not the word
        {"document;"},   // no action for ';'
        {"documentX"},   // not a delimiter
    };
    for (const Case &c : cases) {
        setText(QString());
        type(c.typed);
        EXPECT_FALSE(listUp()) << c.typed.toStdString();
        EXPECT_FALSE(tipUp()) << c.typed.toStdString();
        EXPECT_EQ(text(), c.typed);
    }
}

TEST_F(CompletionTest, SynonymOpensTheListOfItsWord)
{
    type(QStringLiteral("DOC."));
    ASSERT_TRUE(listUp());
    EXPECT_EQ(rowTexts().first(), QStringLiteral("write"));
    type(QStringLiteral("ti\t"));
    EXPECT_EQ(text(), QStringLiteral("DOC.title"));
}

TEST_F(CompletionTest, DelimiterCompletesThenTheCompletedWordIsExamined)
{
    type(QStringLiteral("colours.gr"));
    ASSERT_EQ(selectedRow(), QStringLiteral("Green"));
    type(QStringLiteral("."));
    EXPECT_EQ(text(), QStringLiteral("colours.Green."));
    EXPECT_FALSE(listUp()); // "Green" has no actions
}

TEST_F(CompletionTest, TipOpensAtTheWordAndTypingGoesOn)
{
    type(QStringLiteral("x = alert("));
    ASSERT_TRUE(tipUp());
    frmToolTip &tip = frmToolTip::instance();
    EXPECT_EQ(tip.tipTextCaption(), QStringLiteral("alert(message, title)"));
    EXPECT_EQ(tip.tipText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip.tipText()->font().family(), qv::testAccess(*win).KeysMeasureFont().family());
    EXPECT_EQ(tip.size(), tip.tipText()->size() + QSize(10, 5));
    EXPECT_EQ(win->InTipTextStart, 4);
    EXPECT_EQ(win->TipTextWord, QStringLiteral("alert"));

    const QRect c = caretOnScreen(*win->TextArea);
    const QFontMetrics fm(qv::testAccess(*win).KeysMeasureFont());
    EXPECT_NEAR(tip.x(), c.left() - fm.horizontalAdvance(QStringLiteral("alert(")), 2);
    EXPECT_NEAR(tip.y(), c.top() + fm.height(), 2);

    type(QStringLiteral("hi, 2"));
    EXPECT_EQ(text(), QStringLiteral("x = alert(hi, 2"));
    EXPECT_TRUE(tipUp());
    EXPECT_EQ(QApplication::focusWidget(), win->TextArea->widget());
    type(QStringLiteral(")"));
    EXPECT_FALSE(tipUp());

    // Moving before the word closes it too.
    type(QStringLiteral(" alert("));
    ASSERT_TRUE(tipUp());
    key(Qt::Key_Home);
    EXPECT_FALSE(tipUp());
}

TEST_F(CompletionTest, TipThroughASynonymDescribesTheTypedText)
{
    type(QStringLiteral("a doc("));
    ASSERT_TRUE(tipUp());
    EXPECT_EQ(frmToolTip::instance().tipTextCaption(), QStringLiteral("document(name)"));
    EXPECT_EQ(win->InTipTextStart, 2);
    EXPECT_EQ(win->TipTextWord, QStringLiteral("doc"));
    type(QStringLiteral("n"));
    EXPECT_TRUE(tipUp()); // still in the area the tip describes
    type(QStringLiteral(")"));
    EXPECT_FALSE(tipUp());
}

TEST_F(CompletionTest, TipTextIsShownLiterally)
{
    frmToolTip &tip = frmToolTip::instance();
    tip.OwnerWin = win;
    tip.Form_Load(win->TextArea->font(), win->TextArea->widget());
    tip.setTipText(QStringLiteral("<b>a & b</b>"));
    EXPECT_EQ(tip.tipText()->text(), QStringLiteral("<b>a & b</b>"));
    const QSize small = tip.size();
    tip.setTipText(QStringLiteral("<b>a & b</b> and a good deal more text"));
    EXPECT_GT(tip.width(), small.width());
    EXPECT_EQ(tip.size(), tip.tipText()->size() + QSize(10, 5));
    tip.Unload();
}

TEST(ContextListLayoutTest, SizingRule)
{
    struct Case { int number, widest, tmHeight; int rowH, w, h; bool scrolls; } cases[] = {
        {3, 40, 13, 17, 2 + 33 + 40, 3 * 17 + 2, false},  // rows of tmHeight + 4
        {3, 40, 9, 16, 2 + 33 + 40, 3 * 16 + 2, false},   // never below the images' 16
        {200, 40, 13, 17, 16 + 33 + 2 + 40, 150, true},   // capped, wider by the scroll bar
        {1, 300, 13, 17, 2 + 33 + 300, 17 + 2, false},    // the widest word sets the width
    };
    for (const Case &c : cases) {
        ContextList::Metrics m;
        m.tmHeight = c.tmHeight;
        const auto l = ContextList::computeLayout(c.number, c.widest, m);
        EXPECT_EQ(l.rowHeight, c.rowH);
        EXPECT_EQ(l.window, QSize(c.w, c.h));
        EXPECT_EQ(l.scrolls, c.scrolls);
        EXPECT_EQ(l.columnWidth, 30 + c.widest);
    }
}

TEST(CompletionIconsTest, SevenKeyedImages)
{
    const ImageList images = makeCompletionImages();
    ASSERT_EQ(images.count(), 7);
    EXPECT_EQ(completionIconKeys(), QStringList({"Collection", "Enum", "Enums", "Event", "Method",
                                                 "Property", "UserDefined"}));
    for (int i = 1; i <= 7; ++i) {
        const QImage img = images.image(i).toImage();
        EXPECT_EQ(img.size(), QSize(16, 16));
        EXPECT_TRUE(img.hasAlphaChannel());
        EXPECT_NE(img.pixelColor(8, 8).alpha(), 0) << i; // something is drawn in the middle
    }
    for (int i = 1; i < 7; ++i)
        EXPECT_NE(images.image(i).toImage(), images.image(i + 1).toImage());
}
