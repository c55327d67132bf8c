// Typing into a document window as a user does: lines lose their colour while edited and get
// it back when the caret leaves them; the status panels follow the caret.

#include "common/settings.h"
#include "editor/colour_scan.h"
#include "editor/mainwin.h"
#include "editor/program_change.h"
#include "editor/text_area_lines.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "typing_fixture.h"
#include "support/mainwin_test_access.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <optional>

using namespace qv;
using qvtest::actionWord;
using qvtest::colourWord;

namespace {

constexpr quint32 kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class Typing : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings();
        runtimeFlags() = RuntimeFlags{};
        win = qvtest::openDocumentWindow(frame);
        win->show();
        QApplication::processEvents();
        loadTemplate();
    }
    void TearDown() override
    {
        win.reset();
        resetSettings();
    }

    void loadTemplate()
    {
        // A small template in memory, as a .def file would fill the model.
        TemplateModel &m = qv::testAccess(*win).templateModel();
        colourWord("dim", 0, 1, true).addTo(m.ColWords);
        colourWord("'", 1, 2, true).addTo(m.ColWords);
        colourWord("begin", 2, 3, true, "end").addTo(m.ColWords);
        actionWord("As", 3).addTo(m.Words);
        actionWord("Integer", 1).addTo(m.Words);
        m.Colours.add(kRed);
        m.Colours.add(kGreen);
        m.Colours.add(kBlue);
        for (const char *d : {" ", "\r", "\n", "'", "(", ")", ",", "="})
            m.Delimeters.add(QString::fromLatin1(d));
    }

    // The document as a file would bring it: program text, nothing pending, caret at start.
    void setText(const QString &text)
    {
        Mainwin &w = *win;
        qvtest::loadAsFromFile(w, text);
        qv::testAccess(w).PendingLine() = 0;
        qv::testAccess(w).LastSelLength() = 0;
        w.TextArea->setSelStart(0);
    }

    RichTextBox &ta() { return *win->TextArea; }

    // Plain key clicks: the window's own key handlers keep CharTyped and the caret panel.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(ta().widget(), c.toLatin1());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(ta().widget(), key, mods);
    }
    void enter() { QTest::keyClick(ta().widget(), Qt::Key_Return); }
    void caretTo(qsizetype line, qsizetype col)
    {
        ta().setSelStart(ta().lineStart(line - 1) + col);
    }

    // One character per colour: '.' default, 'r', 'g', 'b' the palette.
    QString paint(qsizetype line)
    {
        const std::vector<quint32> cols = textlines::lineColours(ta(), line - 1);
        QString out;
        for (std::size_t i = 0; i + 1 < cols.size(); ++i)
            out += cols[i] == kRed ? 'r' : cols[i] == kGreen ? 'g' : cols[i] == kBlue ? 'b' : '.';
        return out;
    }
    QString panel(const char *key) { return frame.frameStatusBar().panelText(QString::fromLatin1(key)); }

    qvtest::FakeFrame frame;
    std::unique_ptr<Mainwin> win;
};

} // namespace

TEST_F(Typing, ColouredWordAppearsOnceCaretLeavesLine)
{
    setText("\n\n");
    type("dim x");
    EXPECT_EQ(paint(1), ".....") << "the edited line shows without colour";
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 1);
    EXPECT_EQ(panel("CoOrds"), "(Line 1, Col 5)");

    press(Qt::Key_Down);
    EXPECT_EQ(paint(1), "rrr..");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 0);
    EXPECT_EQ(panel("CoOrds"), "(Line 2, Col 0)");

    press(Qt::Key_Down); // nothing pending: nothing changes
    EXPECT_EQ(paint(1), "rrr..");
}

TEST_F(Typing, EnterColoursEditedLineAtOnceAndNextEditStripsNewLine)
{
    setText("");
    type("dim a");
    EXPECT_EQ(paint(1), ".....");
    enter();
    EXPECT_EQ(paint(1), "rrr..");
    EXPECT_EQ(panel("DocSize"), "2 Lines");
    EXPECT_EQ(panel("CoOrds"), "(Line 2, Col 0)");
    type("dim b");
    EXPECT_EQ(paint(2), ".....");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 2);
    EXPECT_EQ(paint(1), "rrr..") << "the line above keeps its colours";
}

TEST_F(Typing, EndWordTypedOnNextLineClosesSpan)
{
    setText("begin x\ny\nz");
    caretTo(2, 1);
    type(" end");
    press(Qt::Key_Up);
    EXPECT_EQ(paint(1), "bbbbbbb");
    EXPECT_EQ(paint(2), "bbbbb") << "the span closes after the end word";
    EXPECT_EQ(paint(3), ".");
}

TEST_F(Typing, CommentToLineEnd)
{
    setText("\n");
    type("a ' note");
    press(Qt::Key_Down);
    EXPECT_EQ(paint(1), "..gggggg");
}

TEST_F(Typing, SynonymIsLearnt)
{
    setText("");
    type("Dim rs As Integer");
    EXPECT_EQ(win->Synonyms.count(), 0) << "nothing is learnt while the line is edited";
    enter();
    const Synonym *s = win->Synonyms.find("rs");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Synonym, "integer");
    EXPECT_TRUE(win->SSaved) << "learning does not mark the synonym set changed";
}

TEST_F(Typing, SelectionSpanningLinesReplacedByPasteIsColouredAtOnce)
{
    setText("a\nb\nc\nd");
    caretTo(2, 0);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_End, Qt::ShiftModifier); // "b" CR LF "c" selected
    EXPECT_EQ(panel("CoOrds"), "Selected: 2 lines");
    QApplication::clipboard()->setText("dim 1\ndim 2");
    QTest::keyClick(ta().widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ta().Text(), "a\r\ndim 1\r\ndim 2\r\nd");
    EXPECT_EQ(paint(2), "rrr..");
    EXPECT_EQ(paint(3), "rrr..");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 0);
}

TEST_F(Typing, TypingOverWordRecoloursLineAtOnce)
{
    setText("x dim y\n");
    caretTo(1, 6);
    press(Qt::Key_Right, Qt::ShiftModifier);
    type("dim");
    // The first character replaced a selection: recoloured at once; the rest strips it.
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(paint(1), "..rrr.rrr");
}

TEST_F(Typing, TypingOverLinesThatShrinkTheDocumentStripsCaretLine)
{
    setText("dim a\ndim b\ndim c\ndim d");
    for (qsizetype l = 1; l <= 4; ++l)
        qv::testAccess(*win).ColourLines(l, l);
    caretTo(1, 0);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    type("x");
    EXPECT_EQ(ta().Text(), "xdim c\r\ndim d");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 1);
    EXPECT_EQ(paint(1), "......");
    EXPECT_EQ(panel("DocSize"), "2 Lines");
}

TEST_F(Typing, ClickingAwayFromEditedLineRecolours)
{
    setText("one\ntwo\n\nfour");
    caretTo(3, 0);
    type("dim");
    ASSERT_EQ(qv::testAccess(*win).PendingLine(), 3);
    ASSERT_TRUE(qv::testAccess(*win).CharTyped());
    const QRect r = ta().positionRect(ta().lineStart(0));
    QTest::mouseClick(ta().viewport(), Qt::LeftButton, Qt::NoModifier, r.center() + QPoint(2, 0));
    QApplication::processEvents();
    EXPECT_FALSE(qv::testAccess(*win).CharTyped()) << "a mouse press clears CharTyped";
    EXPECT_EQ(panel("CoOrds").left(8), "(Line 1,");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 0);
    EXPECT_EQ(paint(3), "rrr");
}

TEST_F(Typing, BackspaceJoiningLinesMakesJoinedLinePending)
{
    setText("dim a\ndim b");
    qv::testAccess(*win).ColourLines(1, 2);
    caretTo(2, 0);
    press(Qt::Key_Backspace);
    EXPECT_EQ(ta().Text(), "dim adim b");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 1);
    EXPECT_EQ(paint(1), "..........");
    EXPECT_EQ(panel("DocSize"), "1 Line");
}

TEST_F(Typing, ColouringModeNoneStripsButNeverRecolours)
{
    settings().UseColours = false;
    settings().ReducedColours = false;
    setText("\n");
    type("dim");
    press(Qt::Key_Down);
    EXPECT_EQ(paint(1), "...");
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 0);
}

TEST_F(Typing, FirstEditMarksUnsavedOnce)
{
    setText("");
    frame.tools().setEnabled("save", false);
    const int tabs = frame.tabUpdates;
    type("ab");
    EXPECT_FALSE(win->Saved);
    EXPECT_TRUE(frame.tools().isEnabled("save"));
    EXPECT_EQ(frame.tabUpdates, tabs + 1);
}

TEST_F(Typing, CopyCutFollowSelection)
{
    setText("abc");
    caretTo(1, 1);
    press(Qt::Key_Left);
    EXPECT_FALSE(frame.tools().isEnabled("miCopy"));
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(frame.tools().isEnabled("miCopy"));
    EXPECT_TRUE(frame.tools().isEnabled("miCut"));
    EXPECT_EQ(panel("CoOrds"), "Selected: 1 line");
    press(Qt::Key_Right);
    EXPECT_FALSE(frame.tools().isEnabled("miCut"));
    EXPECT_EQ(panel("CoOrds"), "(Line 1, Col 1)") << "a given-up selection shows the position again";
}

TEST_F(Typing, OvertypeSelectsCharacterButNeverLineBreak)
{
    setText("ab\ncd");
    qv::testAccess(*win).Overtype() = true;
    caretTo(1, 1);
    caretTo(1, 0);
    EXPECT_EQ(ta().SelLength(), 1);
    EXPECT_FALSE(frame.tools().isEnabled("miCopy")) << "the overtype caret is no selection to copy";
    caretTo(1, 2);
    EXPECT_EQ(ta().SelLength(), 0) << "at the line end the selection stays empty";
}

TEST_F(Typing, ClearLineColourInsideSpanShowsDefaultAndColourLinesRestoresInheritedColour)
{
    setText("begin\nmiddle\nend x");
    qv::testAccess(*win).ColourLines(1, 3);
    ASSERT_EQ(paint(2), "bbbbbb");
    qv::testAccess(*win).ClearLineColour(2);
    EXPECT_EQ(paint(2), "......");
    qv::testAccess(*win).ColourLines(2, 2);
    EXPECT_EQ(paint(2), "bbbbbb") << "the line takes the colour the line before ended in";
}

TEST_F(Typing, TemplatePanelActsForActiveWindowOnly)
{
    StatusBar &bar = frame.frameStatusBar();
    StatusPanel *p = bar.panel(QStringLiteral("Template"));
    ASSERT_NE(p, nullptr);
    p->Tag = QStringLiteral("Off");
    const QPoint in(p->Left() + 1, 1);

    // A second window on the same bar hears its mouse too (each attaches itself when it is
    // activated); then the first is the active one again.
    Mainwin other(frame);
    other.ensureLoaded();
    frame.active = &other;
    other.windowActivated();
    frame.active = win.get();
    win->windowActivated();

    QWidget *w = bar.widget();
    // The bar is not on screen: its mouse moves are sent to it as the window system would.
    const auto moveTo = [w](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    moveTo(in);
    EXPECT_EQ(p->Bevel(), PanelBevel::Raised);
    EXPECT_EQ(p->Tag.toString(), "On");
    moveTo(QPoint(in.x(), bar.Height() + 5));
    EXPECT_EQ(p->Bevel(), PanelBevel::NoBevel);
    EXPECT_EQ(p->Tag.toString(), "Off");

    qv::testAccess(*win).templateModel().TemplateFile = "/some/where/vb.def";
    QTest::mousePress(w, Qt::LeftButton, {}, in);
    EXPECT_EQ(p->Bevel(), PanelBevel::Inset);
    QTest::mouseRelease(w, Qt::LeftButton, {}, in); // chooser cancelled (no answer queued)
    ASSERT_EQ(frame.openCalls.size(), 1) << "only the active window asks";
    EXPECT_EQ(frame.openCalls[0], "Select Template|Template Definition File|def");
    EXPECT_FALSE(win->TemplateChosen) << "cancel keeps a window's template as it was";
    EXPECT_EQ(qv::testAccess(*win).templateModel().TemplateFile, "/some/where/vb.def");
    EXPECT_EQ(p->Bevel(), PanelBevel::NoBevel);
}

TEST_F(Typing, DroppedFilesOpenInOrderAfterTheDrop)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    for (const QString &f : {a, b}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Folders, missing files and entries that are no local file are passed over.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(dir.path()),
                   QUrl::fromLocalFile(dir.filePath("missing.txt")), QUrl(QStringLiteral("https://example.org/c.txt")),
                   QUrl::fromLocalFile(b)});
    const QString before = ta().Text();
    QWidget *view = ta().viewport();
    const QPoint at = view->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << "files are copied, never moved";

    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(ta().Text(), before) << "a file list is not dropped as text";
    EXPECT_TRUE(frame.openedFiles.isEmpty()) << "nothing opens inside the drop";
    QApplication::processEvents();
    EXPECT_EQ(frame.openedFiles, (QStringList{a, b}));

    // Text dragged in is the text control's own business: no file opens.
    frame.openedFiles.clear();
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    QDropEvent textDrop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &textDrop);
    QApplication::processEvents();
    EXPECT_TRUE(frame.openedFiles.isEmpty());
}

TEST_F(Typing, LongRecolourShowsProgressAndEscKeepsSpansSoFar)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += "dim aaaa dim bbbb dim cccc dim dddd\n";
    setText(text);
    caretTo(1, 35);
    type("x");
    ASSERT_EQ(qv::testAccess(*win).PendingLine(), 1);

    StatusBar &bar = frame.frameStatusBar();
    int styleDuring = -1;
    QString textDuring;
    bool runningDuring = false;
    // Watches every yield: notes the progress display, then presses Esc once the pass runs.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (textDuring.isEmpty() && bar.SimpleText().startsWith("Syntax")) {
            styleDuring = bar.Style();
            textDuring = bar.SimpleText();
        } else if (!textDuring.isEmpty() && qv::testAccess(*win).HighlightRunning()) {
            runningDuring = true;
            QTest::keyClick(ta().widget(), Qt::Key_Escape);
            watch.stop();
        }
    });
    watch.start();
    press(Qt::Key_End, Qt::ControlModifier); // leaves line 1 for the last line
    EXPECT_EQ(styleDuring, BarStyle::Normal) << "the progress text is set before the bar switches";
    EXPECT_EQ(textDuring, "Syntax Highlighting... [0% done]  (Esc to cancel)");
    EXPECT_TRUE(runningDuring);
    EXPECT_EQ(bar.Style(), BarStyle::Normal);
    EXPECT_EQ(bar.SimpleText(), "");
    EXPECT_FALSE(qv::testAccess(*win).HighlightRunning());
    EXPECT_TRUE(ta().Enabled());
    EXPECT_EQ(paint(1).left(4), "rrr.") << "spans found before Esc stay";
    EXPECT_EQ(paint(12), QString(35, '.')) << "the rest is left uncoloured";
    EXPECT_EQ(qv::testAccess(*win).PendingLine(), 0);
}

namespace {
// Per-character colours of the whole document, one string per line.
QStringList colourMap(RichTextBox &box)
{
    QStringList out;
    for (qsizetype l = 0; l < box.lineCount(); ++l) {
        const std::vector<quint32> cols = textlines::lineColours(box, l);
        QString line;
        for (std::size_t i = 0; i + 1 < cols.size(); ++i)
            line += cols[i] == kRed ? 'r' : cols[i] == kGreen ? 'g' : cols[i] == kBlue ? 'b' : '.';
        out << line;
    }
    return out;
}
} // namespace

// Typing a script line by line colours it as the whole-document pass does, where the two
// passes' rules agree. They differ (and the sample avoids it) when a start word's first
// occurrence sits inside a longer word, when an end word is written in another letter case,
// right after an end word (the whole pass skips the end word's length once more), and for
// spans that run over several lines (the line pass only inherits the colour the line above
// ended in, so text after the end word on a later line keeps the span's colour).
TEST_F(Typing, TypedLineByLineMatchesWholeDocumentPass)
{
    Mainwin &w = *win;
    TemplateModel &m = qv::testAccess(w).templateModel();
    m.ColWords.clear();
    for (const char *k : {"dim", "if", "then", "end", "print"})
        colourWord(QString::fromLatin1(k), 0, 1, true).addTo(m.ColWords);
    colourWord("'", 1, 2, true).addTo(m.ColWords);
    colourWord("(", 2, 3, false, ")").addTo(m.ColWords);

    const QStringList script = {
        "dim a, b",
        "if a = b then print (a, b) ' show both",
        "    print a ' done",
        "end if",
        "",
        "dim total ' the last one",
        "print (total) then",
    };
    setText("");
    for (const QString &line : script) {
        type(line);
        enter();
    }
    press(Qt::Key_Up);
    const QStringList typed = colourMap(ta());

    ColourScanContext ctx;
    std::optional<ProgramChange> change;
    ctx.beginProgramChange = [&] { change.emplace(qv::testAccess(w).DontChange(), qv::testAccess(w).UndoMode()); };
    ctx.endProgramChange = [&] { change.reset(); };
    const ColourRules rules = ColourRules::from(m.ColWords, m.Delimeters, m.CaseSensitive, m.Colours, true);
    ASSERT_EQ(ColourScan(ta(), rules, ctx), ColourScanResult::Done);
    const QStringList whole = colourMap(ta());

    ASSERT_EQ(typed.size(), whole.size());
    for (qsizetype l = 0; l < typed.size(); ++l)
        EXPECT_EQ(typed[l], whole[l]) << "line " << l + 1 << ": " << qPrintable(ta().lineText(l));
    EXPECT_EQ(typed[1].left(2), "rr");
}

TEST_F(Typing, RightClickMovesCaretOnlyWithoutSelection)
{
    setText("abc\ndefgh");
    const QRect r = ta().positionRect(ta().lineStart(1));
    const QPoint at(r.center().x() + 1, r.center().y());

    ta().setSelection(1, 2);
    QTest::mouseClick(ta().viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(ta().SelStart(), 1) << "a selection and the caret stay";
    EXPECT_EQ(ta().SelLength(), 2);

    ta().setSelStart(1);
    QTest::mouseClick(ta().viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(ta().lineOfPosition(ta().SelStart()), 1) << "the caret moves to the click";
    EXPECT_EQ(ta().SelLength(), 0);

    // Only the right button's release moves the caret here (a left click is the control's own).
    qv::testAccess(*win).TextArea_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(ta().lineOfPosition(ta().SelStart()), 1);
}

// A span typed without its end on the line colours the rest of the document as the whole
// pass does; the text above keeps its colours. Typed inside a span begun above, the pass goes
// back to where that span began.
TEST_F(Typing, SpanWithoutEndOnItsLineColoursTheRestAsTheWholePass)
{
    struct Case {
        const char *name;
        qsizetype line; // 1-based, the end of it
    };
    const Case cases[] = {{"below plain lines", 41}, {"inside a span begun above", 62}, {"on the first line", 1}};
    for (const Case &c : cases) {
        QStringList lines;
        for (int i = 1; i <= 120; ++i) {
            if (i == 60)
                lines << "begin a span";
            else if (i == 64 || i == 100)
                lines << "x end dim y";
            else if (i % 10 == 0)
                lines << QStringLiteral("' note %1").arg(i);
            else
                lines << QStringLiteral("dim v%1 = %1").arg(i);
        }
        setText(lines.join("\r\n"));
        win->ColourScan();
        caretTo(c.line, ta().lineLength(c.line - 1));
        type(" begin");
        enter();
        const QStringList typed = colourMap(ta());

        ColourScanContext ctx;
        const TemplateModel &m = qv::testAccess(*win).templateModel();
        const ColourRules rules = ColourRules::from(m.ColWords, m.Delimeters, m.CaseSensitive, m.Colours, true);
        ASSERT_EQ(ColourScan(ta(), rules, ctx), ColourScanResult::Done);
        const QStringList whole = colourMap(ta());
        ASSERT_EQ(typed.size(), whole.size()) << c.name;
        for (qsizetype l = 0; l < typed.size(); ++l)
            ASSERT_EQ(typed[l], whole[l]) << c.name << ", line " << l + 1 << ": " << qPrintable(ta().lineText(l));
        EXPECT_EQ(whole[int(c.line) + 1], QString(ta().lineLength(c.line + 1), 'b')) << c.name << ": in the span";
    }
}

// Edited on the line that holds its end, a span begun above still ends there: what follows the
// end word, and the lines below, keep their own colours (as the whole pass gives them).
TEST_F(Typing, EditOnTheLineThatEndsASpanBegunAboveKeepsTheTextAfterItsEnd)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype line; // 1-based: typed at its end, then the caret goes down
        const char *painted; // that line and the next after the key and Down
        const char *modes;   // 'o' reduced colours off, 'r' on
    };
    const Case cases[] = {
        {"span begun on the line above", "begin a\nb end x\ny = 1\ndim z", 2, "bbbbb...|.....", "or"},
        {"span begun lines above", "dim q\nbegin a\nb\nc\nd end\ny = 1\ndim z", 5, "bbbbb.|.....", "or"},
        {"end word in the middle of the line", "x begin\nmore end y = 1\nz", 2, "bbbbbbbb.......|.", "or"},
        {"span begun far above", "begin a\n" + QString("b\n").repeated(1500) + "c end x\ny = 1\ndim z", 1502,
         "bbbbb...|.....", "o"},
        {"inside a span that ends below", "begin a\nb\nc\nd end\ny", 2, "bb|b", "or"},
    };
    for (const Case &c : cases) {
        for (const char *mode = c.modes; *mode; ++mode) {
            settings().ReducedColours = *mode == 'r';
            setText(c.text);
            win->ColourScan();
            caretTo(c.line, ta().lineLength(c.line - 1));
            type("x");
            press(Qt::Key_Down);
            EXPECT_EQ((paint(c.line) + '|' + paint(c.line + 1)).toStdString(), c.painted) << c.name << ' ' << *mode;
            const QStringList typed = colourMap(ta());
            ColourScanContext ctx;
            const TemplateModel &m = qv::testAccess(*win).templateModel();
            const ColourRules rules = ColourRules::from(m.ColWords, m.Delimeters, m.CaseSensitive, m.Colours, true);
            ASSERT_EQ(ColourScan(ta(), rules, ctx), ColourScanResult::Done);
            EXPECT_EQ(typed, colourMap(ta())) << c.name << ' ' << *mode << ": the whole pass colours the same";
        }
    }
}

namespace {
// Collects what is painted of a widget.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget *w) { w->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(e)->region();
            ++paints;
        }
        return false;
    }
};
} // namespace

// Colouring a line again paints that line, not the whole text area nor its scroll bars.
TEST_F(Typing, LineColouringRepaintsOnlyTheLinesItChanged)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("dim a%1 = b").arg(i);
    setText(lines.join("\r\n"));
    win->resize(500, 400);
    QApplication::processEvents();
    caretTo(10, 0);
    type("dim ");
    QApplication::processEvents();
    ASSERT_EQ(paint(10).left(3), "...") << "the edited line shows without colour";

    PaintSpy area(ta().viewport());
    PaintSpy bar(qobject_cast<QAbstractScrollArea *>(ta().widget())->verticalScrollBar());
    press(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(paint(10).left(8), "rrr.rrr.");
    const int lineHeight = QFontMetrics(ta().font()).lineSpacing();
    EXPECT_GT(area.paints, 0);
    EXPECT_LE(area.painted.boundingRect().height(), 3 * lineHeight + 4)
        << "painted " << area.painted.boundingRect().height() << " of " << ta().viewport()->height();
    EXPECT_EQ(bar.paints, 0);
}

namespace {
// How many pixels of the text area show the palette's red.
int redPixels(RichTextBox &box)
{
    const QImage img = box.viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}
} // namespace

// A long line shows its colours as the model holds them through stripping and recolouring
// (its layout keeps its glyphs; colours still reach the screen).
TEST_F(Typing, LongLineShowsItsColoursAfterEachChange)
{
    QString longLine;
    while (longLine.size() < 5000)
        longLine += QStringLiteral("dim a = b ");
    setText(longLine + QStringLiteral("\r\nx"));
    win->ColourScan();
    QApplication::processEvents();
    const QStringList whole = colourMap(ta());
    EXPECT_GT(redPixels(ta()), 0);

    caretTo(1, 2);
    type("q");
    QApplication::processEvents();
    EXPECT_EQ(redPixels(ta()), 0) << "the edited line shows without colour";
    press(Qt::Key_End, Qt::ControlModifier); // Down would go to the long line's next piece

    QApplication::processEvents();
    EXPECT_GT(redPixels(ta()), 0);
    const QStringList typed = colourMap(ta());
    EXPECT_EQ(typed[0].left(11), QString(11, '.')) << "diqm is no word";
    EXPECT_EQ(typed[0].mid(11), whole[0].mid(10));
}
