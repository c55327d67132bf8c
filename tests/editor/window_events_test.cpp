// The document window's parts working together: clicks while the list or tip is up, the panels
// after activation, the frozen text area, a close that arrives while a pass yields, and the
// line-local reads the keys rely on.

#include "editing_window.h"
#include "typing_fixture.h"
#include "editor/text_area_lines.h"
#include "platform/status_bar.h"
#include "support/mainwin_test_access.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

using namespace qv;
using qvtest::EditingWindowTest;

namespace {

// Left click in the text area at a text position, as the mouse would.
void clickAt(RichTextBox *ta, qsizetype pos)
{
    const QRect r = ta->positionRect(pos);
    QTest::mouseClick(ta->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left(), r.center().y()));
}

colWord colourWord(const QString &start, int endPoint, int colour)
{
    colWord w;
    w.StartWord = start;
    w.EndPoint = endPoint;
    w.Colour = colour;
    w.IncludeWord = true;
    return w;
}

} // namespace

using WindowEventsTest = EditingWindowTest;

TEST_F(WindowEventsTest, ClickInsideTheWordKeepsTheListOrTipAndOutsideClosesIt)
{
    struct Case {
        const char *name;
        QString typed;
        qsizetype clickAt;
        bool list;   // the list (else the tip) is the pop-up under test
        bool stays;
    } cases[] = {
        {"list, inside the word", "x document.wri", 12, true, true},
        {"list, end of the word", "x document.wri", 14, true, true},
        {"list, before the trigger", "x document.wri", 1, true, false},
        {"tip, inside its area", "x = alert(hi", 11, false, true},
        {"tip, before the word", "x = alert(hi", 2, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::testAccess(*win).closeContextList();
        qv::testAccess(*win).closeToolTip();
        setText(QString());
        type(c.typed);
        ASSERT_TRUE(c.list ? listUp() : tipUp());
        clickAt(win->TextArea, c.clickAt);
        EXPECT_EQ(caret(), c.clickAt);
        EXPECT_EQ(c.list ? listUp() : tipUp(), c.stays);
        EXPECT_EQ(text(), c.typed); // a click never writes a completion
    }
}

TEST_F(WindowEventsTest, ActivationShowsTheActivatedWindowsCaretAndSize)
{
    type(QStringLiteral("one"));
    key(Qt::Key_Return);
    type(QStringLiteral("two"));
    key(Qt::Key_Return);
    type(QStringLiteral("three"));
    setCaret(6); // line 2, after "t"
    auto *other = new Mainwin(frame);
    ASSERT_TRUE(other->SetTemplate(qvtest::dataDir() + QStringLiteral("/completion.def"), true));
    QTest::keyClicks(other->TextArea->widget(), QStringLiteral("abc"));

    StatusBar &bar = frame.frameStatusBar();
    other->windowActivated();
    EXPECT_EQ(bar.panelText(QStringLiteral("CoOrds")), QStringLiteral("(Line 1, Col 3)"));
    EXPECT_EQ(bar.panelText(QStringLiteral("DocSize")), QStringLiteral("1 Line"));

    win->windowActivated();
    EXPECT_EQ(bar.panelText(QStringLiteral("CoOrds")), QStringLiteral("(Line 2, Col 1)"));
    EXPECT_EQ(bar.panelText(QStringLiteral("DocSize")), QStringLiteral("3 Lines"));
    delete other;
    frame.active = win;
}

TEST_F(WindowEventsTest, FreezeGatesInputKeepsFocusAndPutsSelectionBack)
{
    type(QStringLiteral("first line"));
    key(Qt::Key_Return);
    type(QStringLiteral("second line"));
    setCaret(3, 4);
    int yields = 0;
    bool enabledInYield = true;
    ScopedYield yield([&](YieldMode) {
        ++yields;
        enabledInYield = win->TextArea->Enabled();
    });

    qv::testAccess(*win).Freeze(2);
    EXPECT_EQ(yields, 1);
    EXPECT_FALSE(enabledInYield);
    EXPECT_FALSE(win->TextArea->Enabled());
    EXPECT_TRUE(win->TextArea->hasFocus());
    EXPECT_TRUE(win->TextArea->isVisible());
    type(QStringLiteral("zz"));
    EXPECT_EQ(text(), QStringLiteral("first line\r\nsecond line")); // no input while frozen

    win->TextArea->setSelection(0, 0);
    qv::testAccess(*win).Freeze(1);
    EXPECT_TRUE(win->TextArea->Enabled());
    EXPECT_TRUE(win->TextArea->redraw());
    EXPECT_EQ(caret(), 3);
    EXPECT_EQ(selLength(), 4);
}

TEST_F(WindowEventsTest, LineColouringRunsFrozen)
{
    // The edited line is coloured again with the text area gated while it yields.
    TemplateModel &m = qv::testAccess(*win).templateModel();
    m.ColWords.clear();
    colourWord(QStringLiteral("document"), 0, 1).addTo(m.ColWords);
    type(QStringLiteral("document x"));
    int yields = 0;
    bool enabledInYield = true;
    ScopedYield yield([&](YieldMode) {
        ++yields;
        enabledInYield = enabledInYield && win->TextArea->Enabled();
    });
    qv::testAccess(*win).ColourLines(1, 1);
    EXPECT_EQ(yields, 1);
    EXPECT_FALSE(enabledInYield);
    EXPECT_TRUE(win->TextArea->Enabled());
    EXPECT_EQ(textlines::lineColours(*win->TextArea, 0).front(), qv::testAccess(*win).templateModel().Colours.item(1));
    EXPECT_EQ(text(), QStringLiteral("document x"));
}

// A close that comes in while a long pass yields waits for the pass; the window then goes.
TEST(WindowCloseDuringPassTest, CloseFromInsideTheYieldIsCarriedOutAfterThePass)
{
    resetSettings();
    qvtest::FakeFrame frame;
    QPointer<QMdiSubWindow> sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Mainwin> win = new Mainwin(frame);
    sub->setWidget(win);
    win->ensureLoaded();
    sub->show();
    TemplateModel &m = qv::testAccess(*win).templateModel();
    colourWord(QStringLiteral("if"), 0, 1).addTo(m.ColWords);
    colourWord(QStringLiteral("rem"), 1, 2).addTo(m.ColWords);
    m.Colours.add(0x0000FF);
    m.Colours.add(0x00FF00);
    for (const char *d : {" ", "\r", "\n"})
        m.Delimeters.add(QString::fromLatin1(d));
    QString script;
    while (script.size() < 2 * 1024 * 1024)
        script += QStringLiteral("if x then y rem a comment\r\n");
    qvtest::loadAsFromFile(*win, script);
    qv::testAccess(*win).colourContext().yieldIntervalMs = 0;

    int closesTried = 0;
    QTimer::singleShot(0, sub, [&] {
        ++closesTried;
        sub->close();
    });
    win->ColourScan();
    ASSERT_EQ(closesTried, 1);
    ASSERT_TRUE(win); // still there: the close waited for the pass
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(win->TextArea->colourIndexAt(0), 1);
    EXPECT_EQ(win->TextArea->colourIndexAt(script.indexOf(QStringLiteral("rem"), script.size() - 40)), 2);
    EXPECT_EQ(win->TextArea->Text(), script);

    for (int i = 0; i < 20 && win; ++i)
        QTest::qWait(10);
    EXPECT_FALSE(win); // closed and deleted once the pass was over
    EXPECT_FALSE(sub);
}

TEST(TextAreaLinesTest, CharactersAndRangesMatchTheWholeText)
{
    RichTextBox ta;
    ta.setText(QStringLiteral("ab\r\n\r\n\tcd \u00e9f\r\nlast"));
    const QString text = ta.Text();
    ASSERT_EQ(text, QStringLiteral("ab\r\n\r\n\tcd \u00e9f\r\nlast"));
    for (qsizetype i = -1; i <= text.size(); ++i)
        EXPECT_EQ(textlines::charAt(ta, i), i >= 0 && i < text.size() ? text.at(i) : QChar()) << i;
    for (qsizetype from = -1; from <= text.size(); ++from) {
        for (qsizetype to = from; to <= text.size() + 1; ++to) {
            const qsizetype a = qMax<qsizetype>(0, from);
            const qsizetype n = qMax<qsizetype>(0, qMin(to, text.size()) - a);
            EXPECT_EQ(textlines::textRange(ta, from, to), text.mid(a, n)) << from << ".." << to;
        }
    }
}

// Esc reaches the pass through the text area's key handler as well as the window's: both clear
// the one flag the pass watches.
TEST(WindowEscDuringPassTest, EscInTheTextAreaEndsAWholeDocumentPass)
{
    resetSettings();
    qvtest::FakeFrame frame;
    auto win = std::make_unique<Mainwin>(frame);
    win->ensureLoaded();
    win->show();
    TemplateModel &m = qv::testAccess(*win).templateModel();
    colourWord(QStringLiteral("if"), 0, 1).addTo(m.ColWords);
    m.Colours.add(0x0000FF);
    for (const char *d : {" ", "\r", "\n"})
        m.Delimeters.add(QString::fromLatin1(d));
    QString script;
    while (script.size() < 2 * 1024 * 1024)
        script += QStringLiteral("if x then y\r\n");
    qvtest::loadAsFromFile(*win, script);
    qv::testAccess(*win).colourContext().yieldIntervalMs = 0;

    // Presses Esc at the first yield after the pass has started.
    bool runningSeen = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!qv::testAccess(*win).HighlightRunning())
            return;
        runningSeen = true;
        QTest::keyClick(win->TextArea->widget(), Qt::Key_Escape);
        watch.stop();
    });
    watch.start();
    win->ColourScan();
    watch.stop();
    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(qv::testAccess(*win).HighlightRunning());
    EXPECT_EQ(win->TextArea->colourIndexAt(0), 1) << "spans found before Esc stay";
    EXPECT_EQ(win->TextArea->colourIndexAt(script.size() - 13), 0) << "the rest stays uncoloured";
    EXPECT_EQ(win->TextArea->Text(), script);
}
