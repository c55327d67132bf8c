// Find, Find Next, Replace and Replace All on a started frame: the dialog is opened with the
// tools, typed into and clicked; message boxes are answered from a script.

#include "open_fixture.h"

#include "editor/find_replace.h"
#include "platform/forms.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "platform/sub_timer.h"
#include "support/mainwin_test_access.h"

#include <QMdiSubWindow>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::FrameTest;

namespace {

// Drives the search dialog of a started frame through its real widgets and checks what reaches the
// script's text area. Each test opens a script, brings the dialog up with a tool click, types and
// clicks, then compares the selection, the text and the recorded prompts. The window opened last
// is shared through doc, which the caret, text and selection helpers read, so a script has to be
// opened before they are called. The dialog is looked up anew each time and must be loaded. A
// ScriptedMsgBox has to exist before the click whose message it answers.
class FindReplaceTest : public FrameTest {
public:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "txt");
        startFrame();
    }
    void TearDown() override
    {
        // A test may end with the dialog still loaded, so it is cancelled while the frame exists.
        // The deferred deletes are then delivered by hand, because no event loop runs here to do
        // it before the base class takes the frame down.
        if (FindReplace *d = FindReplace::loaded())
            d->CancelButton_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameTest::TearDown();
    }

    // A script opened as the user opens one; its window is the one under test.
    Mainwin *open(const QByteArray &bytes, const QString &name = "s.txt")
    {
        const QString path = addScript(name, bytes);
        frame().OpenFile(path);
        // With no window for the path, value(0) gives a null pointer, so callers assert on the
        // result first. A second call replaces doc, and the helpers below then read the newer
        // window.
        doc = windowsOf(path).value(0);
        return doc;
    }
    bool click(const char *name) { return frame().tools().clickTool(QString::fromLatin1(name)); }
    FindReplace &dialog()
    {
        // Looked up on each call rather than kept, because Esc or Cancel unloads the dialog and
        // the next tool click may bring up another one.
        FindReplace *d = FindReplace::loaded();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Replaces the search box's text by typing, as the user does.
    void typeFind(const QString &s)
    {
        TextBox *box = dialog().FindWord;
        box->selectAll();
        // keyClicks with an empty string sends no key and would leave the selected old text in the
        // box, so emptying it takes Delete.
        if (s.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, s);
    }
    void typeReplace(const QString &s)
    {
        // The selection makes the first typed character replace the old text. An empty string
        // types nothing and leaves the old replacement in place.
        dialog().ReplaceWord->selectAll();
        QTest::keyClicks(dialog().ReplaceWord, s);
    }
    void choose(const char *direction) { dialog().Direction->setCurrentText(QString::fromLatin1(direction)); }
    // A selection of length zero is a plain caret. It also drops a hit that is still selected, so
    // the next search starts from pos.
    void caretAt(qsizetype pos) { doc->TextArea->setSelection(pos, 0); }
    QString text() const { return doc->TextArea->Text(); }
    qsizetype selStart() const { return doc->TextArea->SelStart(); }
    qsizetype selLength() const { return doc->TextArea->SelLength(); }

    // Not owned, and not cleared when its window closes: after such a close it must not be used
    // until open() has set it again.
    Mainwin *doc = nullptr;
};

// Returns the prompts in the order they were shown. Comparing the result with a list of one string
// therefore checks the wording and also that exactly one box came up.
QStringList prompts(const ScriptedMsgBox &box)
{
    QStringList out;
    for (const MsgBoxCall &c : box.calls())
        out << c.prompt;
    return out;
}

} // namespace

TEST_F(FindReplaceTest, FindToolShowsOneDialogListedAmongTheLoadedWindows)
{
    ASSERT_NE(open("word\r\n"), nullptr);
    // Counted after the script is open, so that its window is already included and the dialog
    // alone accounts for the one more.
    const int before = Forms::count();
    ASSERT_TRUE(click("miFind"));
    FindReplace *d = FindReplace::loaded();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_TRUE(d->windowFlags() & Qt::Tool);
    EXPECT_EQ(d->parentWidget(), frame().frameWidget());
    EXPECT_EQ(d->windowTitle(), "Find");
    EXPECT_EQ(d->ownerWin(), doc);
    EXPECT_EQ(Forms::count(), before + 1);
    EXPECT_FALSE(d->ReplaceWord->isVisible());
    EXPECT_FALSE(d->ReplaceAll->isVisible());
    // In the Find form the button carries dots and the replace widgets are hidden. The Replace
    // form below drops the dots.
    EXPECT_EQ(d->ReplaceB->text(), "&Replace...");

    ASSERT_TRUE(click("miReplace"));
    // The second tool changes the dialog that is already loaded instead of making another, so the
    // pointer and the count of forms stay the same.
    EXPECT_EQ(FindReplace::loaded(), d);
    EXPECT_EQ(Forms::count(), before + 1);
    EXPECT_EQ(d->windowTitle(), "Replace");
    EXPECT_TRUE(d->ReplaceWord->isVisible());
    EXPECT_TRUE(d->ReplaceAll->isVisible());
    EXPECT_EQ(d->ReplaceB->text(), "&Replace");
    // Nothing has been found yet, so there is no hit to replace.
    EXPECT_FALSE(d->ReplaceB->isEnabled());
    EXPECT_GT(d->height(), 0);

    // Esc presses Cancel: the dialog is unloaded.
    QTest::keyClick(d->FindWord, Qt::Key_Escape);
    EXPECT_EQ(FindReplace::loaded(), nullptr);
    EXPECT_EQ(Forms::count(), before);
}

TEST_F(FindReplaceTest, FindNextOffersToContinueThenSaysNoMoreInstances)
{
    ASSERT_NE(open("word and more"), nullptr);
    ASSERT_TRUE(click("miFind"));
    typeFind("word");
    {
        ScriptedMsgBox box; // nothing asked: found at 0
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
        EXPECT_TRUE(box.calls().empty());
    }
    EXPECT_EQ(selStart(), 0);
    EXPECT_EQ(selLength(), 4);
    // The second "All" search goes down from index 1: not found, the offer is made; Yes finds
    // the hit at index 0 again.
    {
        ScriptedMsgBox box;
        box.queue(MsgBoxResult::Yes);
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
        EXPECT_EQ(prompts(box), QStringList{"\"word\" not found, continue search from beginning of document?"});
        EXPECT_EQ(box.calls().at(0).title, "Find");
        EXPECT_EQ(box.calls().at(0).buttons, MsgBoxButtons::YesNo | MsgBoxIcon::Question);
    }
    EXPECT_EQ(selStart(), 0);
    EXPECT_EQ(selLength(), 4);
    {
        // The offer was accepted once already, so this miss ends the search with a plain message
        // instead of asking again.
        ScriptedMsgBox box;
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
        EXPECT_EQ(prompts(box), QStringList{"No more instances of \"word\" found in document"});
        EXPECT_EQ(box.calls().at(0).buttons, MsgBoxButtons::OKOnly);
    }
    // The end of the search takes the flag down again, so a later miss can make the offer anew.
    EXPECT_FALSE(dialog().StartedAgain);

    // The tool repeats the window's last search, down from the caret, with its own offer.
    caretAt(0);
    {
        // The only hit starts at 0, where the caret is, and the tool still misses it: its downward
        // search begins past the caret. The Yes then restarts from the beginning and finds the hit
        // at 0.
        ScriptedMsgBox box;
        box.queue(MsgBoxResult::Yes);
        ASSERT_TRUE(click("miFindNext"));
        EXPECT_EQ(prompts(box), QStringList{"\"word\" not found, continue search from beginning of document?"});
    }
    EXPECT_EQ(selStart(), 0);
    EXPECT_EQ(selLength(), 4);
    {
        ScriptedMsgBox box;
        ASSERT_TRUE(click("miFindNext"));
        EXPECT_EQ(prompts(box), QStringList{"No more instances of \"word\" found in document"});
    }
    // Answered No: nothing moves.
    caretAt(5);
    {
        ScriptedMsgBox box;
        box.queue(MsgBoxResult::No);
        ASSERT_TRUE(click("miFindNext"));
        // Refusing the offer is the end of it: no second box says that nothing more was found.
        EXPECT_EQ(box.calls().size(), 1u);
    }
    EXPECT_EQ(selStart(), 5);
}

TEST_F(FindReplaceTest, UpwardSearchesPassTheSelectedHitAndWrapToTheEnd)
{
    // The hits are at 0 and 4 and the text is five characters long, so a caret at 5 stands at its
    // end.
    ASSERT_NE(open("a b a"), nullptr);
    ASSERT_TRUE(click("miFind"));
    typeFind("a");
    choose("Up");
    caretAt(5);
    ScriptedMsgBox box;
    // One answer for three clicks: the first two find 4 and then 0 without asking, and the third
    // uses up the Yes.
    box.queue(MsgBoxResult::Yes);
    QTest::mouseClick(dialog().Find, Qt::LeftButton);
    EXPECT_EQ(selStart(), 4);
    QTest::mouseClick(dialog().Find, Qt::LeftButton);
    EXPECT_EQ(selStart(), 0);
    // Not found upward from 0: continue from the end finds the hit at the very end.
    QTest::mouseClick(dialog().Find, Qt::LeftButton);
    EXPECT_EQ(prompts(box), QStringList{"\"a\" not found, continue search from end of document?"});
    EXPECT_EQ(selStart(), 4);
    EXPECT_EQ(selLength(), 1);
    // The window itself remembers the direction of its last search; 2 is the value an Up search
    // leaves.
    EXPECT_EQ(doc->PreviousDirection, 2);
}

TEST_F(FindReplaceTest, MessagesForTextsThatAreNotThereAndAnEmptySearch)
{
    ASSERT_NE(open("some text"), nullptr);
    ASSERT_TRUE(click("miFind"));
    {
        ScriptedMsgBox box;
        QTest::mouseClick(dialog().Find, Qt::LeftButton); // empty: only the focus
        EXPECT_TRUE(box.calls().empty());
        typeFind("zzz");
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
        // A text the document does not hold gets this plain message, with no offer to continue and
        // so no answer to queue.
        EXPECT_EQ(prompts(box), QStringList{"\"zzz\" not found in document"});
    }
    // Find Next before any search of a window does nothing.
    Mainwin *other = open("zzz", "t.txt");
    ASSERT_NE(other, nullptr);
    ScriptedMsgBox box;
    // The last search belongs to a window, not to the frame. This one contains "zzz", which was
    // just searched for in the first window, yet the tool has nothing to repeat here.
    ASSERT_TRUE(click("miFindNext"));
    EXPECT_TRUE(box.calls().empty());
    // An empty search text gives the not found result, -1, and not a hit of length zero at the
    // start.
    EXPECT_EQ(other->Find(QString(), 0, false, false), -1);
}

TEST_F(FindReplaceTest, TypingOrTickingAnOptionStartsTheSearchAfresh)
{
    ASSERT_NE(open("word word"), nullptr);
    ASSERT_TRUE(click("miReplace"));
    typeFind("word");
    // Each act changes one thing about the search after a hit. It takes the fixture as a
    // parameter, so the table needs no capture.
    struct Case {
        const char *what;
        std::function<void(FindReplaceTest &)> act;
    } cases[] = {
        {"typing", [](FindReplaceTest &t) { QTest::keyClick(t.dialog().FindWord, Qt::Key_S); }},
        {"match case", [](FindReplaceTest &t) { QTest::mouseClick(t.dialog().MatchCase, Qt::LeftButton); }},
        {"whole word", [](FindReplaceTest &t) { QTest::mouseClick(t.dialog().WholeWord, Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Typed again on every turn, because the typing case leaves an extra letter in the box and
        // "word" would no longer be what is searched for.
        typeFind("word");
        ScriptedMsgBox box;
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
        // The state to be lost has to exist first: after a hit the flag is up, Replace is enabled
        // and Enter belongs to it.
        ASSERT_TRUE(dialog().LastFoundAll);
        EXPECT_TRUE(dialog().ReplaceB->isEnabled());
        EXPECT_EQ(dialog().defaultButton(), dialog().ReplaceB);
        c.act(*this);
        EXPECT_FALSE(dialog().LastFoundAll);
        EXPECT_FALSE(dialog().StartedAgain);
        // Typing must also disable Replace and give Enter back to Find. For the two options the
        // flags alone are checked.
        if (std::string(c.what) == "typing") {
            EXPECT_FALSE(dialog().ReplaceB->isEnabled());
            EXPECT_EQ(dialog().defaultButton(), dialog().Find);
        }
        // A click toggles the box, so the value is read first and only a ticked one is clicked.
        // Both options are then off for the next case.
        if (dialog().MatchCase->Value())
            QTest::mouseClick(dialog().MatchCase, Qt::LeftButton);
        if (dialog().WholeWord->Value())
            QTest::mouseClick(dialog().WholeWord, Qt::LeftButton);
    }
}

TEST_F(FindReplaceTest, ReplaceOnlyReplacesASelectionThatIsStillAHit)
{
    // The hits are at 0 and 8, with "dog" at 4 between them.
    ASSERT_NE(open("cat dog cat"), nullptr);
    ASSERT_TRUE(click("miReplace"));
    typeFind("cat");
    typeReplace("cow");
    ScriptedMsgBox box;
    QTest::mouseClick(dialog().Find, Qt::LeftButton);
    ASSERT_EQ(selStart(), 0);
    // The user selects "dog": Replace only finds the next hit.
    doc->TextArea->setSelection(4, 3);
    QTest::mouseClick(dialog().ReplaceB, Qt::LeftButton);
    EXPECT_EQ(text(), "cat dog cat");
    // The search went on from the user's selection at 4, so it reached the second "cat" and not
    // the first one again.
    EXPECT_EQ(selStart(), 8);
    EXPECT_EQ(selLength(), 3);
    // Now the selection is a hit: replaced, and the next hit is searched for past it.
    QTest::mouseClick(dialog().ReplaceB, Qt::LeftButton);
    // The first "cat" stays, because the replacement was made at 8 and nothing follows it.
    // Reaching the one at 0 takes the offer to continue.
    EXPECT_EQ(text(), "cat dog cow");
    EXPECT_FALSE(doc->Saved);
    EXPECT_TRUE(box.calls().size() == 1); // the offer to continue from the beginning
}

TEST_F(FindReplaceTest, ReplaceNeverFindsItsOwnReplacement)
{
    struct Case {
        const char *direction;
        QByteArray script;
        qsizetype caret;
        const char *replacement;
        QString after;
        // Where the selection lands after the replacement, or -1 when no further hit exists. For
        // "a a" searched up from 3, the hit at 2 becomes "ba"; the new "a" at 3 is passed over and
        // 0 comes next. For "xaa" searched down, the hit at 1 becomes "b" and the old "a" at 2
        // comes next.
        qsizetype nextHit;
    } cases[] = {
        // Upward, a replacement ending in the search text is not found again.
        {"Up", "x a", 3, "aa", "x aa", -1},
        {"Up", "a a", 3, "ba", "a ba", 0},
        // Downward, the hit right after the replacement is still found.
        {"Down", "xaa", 0, "b", "xba", 2},
        {"Down", "xa", 0, "aa", "xaa", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.script.toStdString());
        // A dialog left from the previous case is unloaded, so each case starts with one opened
        // for its own window.
        if (FindReplace *d = FindReplace::loaded())
            d->CancelButton_Click();
        // The script's bytes in hex make the file name, so "x a" is stored as 782061.txt. The
        // names hold no spaces and differ as the scripts do.
        ASSERT_NE(open(c.script, QString::fromLatin1(c.script.toHex()) + ".txt"), nullptr);
        ASSERT_TRUE(click("miReplace"));
        typeFind("a");
        typeReplace(c.replacement);
        choose(c.direction);
        caretAt(c.caret);
        // Every box is answered No, so a search that runs out stays where it is and does not wrap
        // round to a hit that would hide the result.
        ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
        // Drops whatever the Find click recorded; the counts below are about the Replace click
        // alone.
        box.clear();
        QTest::mouseClick(dialog().ReplaceB, Qt::LeftButton);
        EXPECT_EQ(text(), c.after);
        if (c.nextHit < 0) {
            // Exactly one box means that the search after the replacement ran out, so the "a"
            // inside the new text was not taken for a hit.
            EXPECT_EQ(box.calls().size(), 1u);
        } else {
            EXPECT_TRUE(box.calls().empty());
            EXPECT_EQ(selStart(), c.nextHit);
            EXPECT_EQ(selLength(), 1);
        }
    }
}

TEST_F(FindReplaceTest, ReplaceAllReportsTheCountAndOneUndoPutsTheTextBack)
{
    // As a whole word "ab" occurs three times; the one inside "xab" does not count. The
    // replacement contains the search text twice, so searching the new text again would give more
    // than three.
    const QByteArray script = "ab ab\r\nab; xab";
    ASSERT_NE(open(script), nullptr);
    // Taken from the text area before any change, so the undo is compared with what the control
    // itself showed.
    const QString original = text();
    ASSERT_TRUE(click("miReplace"));
    typeFind("ab");
    typeReplace("abab");
    QTest::mouseClick(dialog().WholeWord, Qt::LeftButton);
    {
        ScriptedMsgBox box;
        QTest::mouseClick(dialog().ReplaceAll, Qt::LeftButton);
        EXPECT_EQ(prompts(box), QStringList{"Replace Complete.  3 replacements were made."});
        EXPECT_EQ(box.calls().at(0).title, "Replace");
        EXPECT_EQ(box.calls().at(0).buttons, MsgBoxButtons::OKOnly | MsgBoxIcon::Information);
    }
    EXPECT_EQ(text(), "abab abab\r\nabab; xab");
    EXPECT_FALSE(doc->Saved);
    // A single click has to take back all three replacements together.
    ASSERT_TRUE(click("miUndo"));
    EXPECT_EQ(text(), original);

    // Whole word is still ticked, and after the undo "xab" stands there once as a word of its own.
    // The noun is singular for 1 and plural for 0, and a count of 0 still gets this message rather
    // than a not found one.
    struct Case {
        const char *what;
        const char *message;
    } cases[] = {
        {"xab", "Replace Complete.  1 replacement were made."},
        {"none", "Replace Complete.  0 replacements were made."},
    };
    for (const Case &c : cases) {
        typeFind(c.what);
        ScriptedMsgBox box;
        QTest::mouseClick(dialog().ReplaceAll, Qt::LeftButton);
        EXPECT_EQ(prompts(box), QStringList{c.message});
    }
}

TEST_F(FindReplaceTest, ShownAgainTheDialogShowsTheLastSearchAndKeepsTypedTextOnRepaint)
{
    ASSERT_NE(open("Word word"), nullptr);
    ASSERT_TRUE(click("miFind"));
    typeFind("word");
    QTest::mouseClick(dialog().MatchCase, Qt::LeftButton);
    choose("Up");
    caretAt(9);
    {
        ScriptedMsgBox box;
        QTest::mouseClick(dialog().Find, Qt::LeftButton);
    }
    // Only the "word" at 5 matches in case. The caret was put at 9, the end of the text, for the
    // upward search to start from.
    EXPECT_EQ(selStart(), 5);
    // Esc unloads the dialog, so the values checked next come from the remembered search and not
    // from widgets that stayed alive.
    QTest::keyClick(dialog().FindWord, Qt::Key_Escape);
    ASSERT_TRUE(click("miFind"));
    EXPECT_EQ(dialog().FindWord->Text(), "word");
    EXPECT_TRUE(dialog().MatchCase->Value());
    EXPECT_FALSE(dialog().WholeWord->Value());
    EXPECT_EQ(dialog().Direction->currentText(), "Up");

    // A repaint does not put the last search back over what the user typed.
    typeFind("other");
    dialog().repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog().FindWord->Text(), "other");
}

TEST_F(FindReplaceTest, FindNextAfterAnAllSearchGoesDown)
{
    ASSERT_NE(open("word word"), nullptr);
    ASSERT_TRUE(click("miFind"));
    typeFind("word");
    ScriptedMsgBox box;
    QTest::mouseClick(dialog().Find, Qt::LeftButton);
    ASSERT_EQ(selStart(), 0);
    ASSERT_TRUE(click("miFindNext"));
    // Repeating the search from the top would select 0 again; going down from the hit reaches 5
    // without a message.
    EXPECT_EQ(selStart(), 5);
    EXPECT_TRUE(box.calls().empty());
}

TEST_F(FindReplaceTest, ClosedOwnerLeavesTheDialogDoingNothing)
{
    ASSERT_NE(open("word"), nullptr);
    ASSERT_TRUE(click("miReplace"));
    typeFind("word");
    frame().subWindowOf(doc)->close();
    // Closing only schedules the deletion of the window. It is carried out here, so the dialog is
    // tested with an owner that is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialog().ownerWin(), nullptr);
    // Created after the close, so it records only what the three buttons do without an owner.
    ScriptedMsgBox box;
    QTest::mouseClick(dialog().Find, Qt::LeftButton);
    QTest::mouseClick(dialog().ReplaceB, Qt::LeftButton);
    QTest::mouseClick(dialog().ReplaceAll, Qt::LeftButton);
    EXPECT_TRUE(box.calls().empty());
}

TEST_F(FindReplaceTest, DialogMovesOffTheCaretLine)
{
    ASSERT_NE(open("first line\r\nword\r\nlast"), nullptr);
    ASSERT_TRUE(click("miFind"));
    FindReplace &d = dialog();
    RichTextBox *ta = doc->TextArea;
    // "first line" and its line ending take up 0 to 11, so "word" starts at 12.
    caretAt(12);
    const QRect caret = ta->caretRect();
    const QPoint onScreen = ta->viewport()->mapToGlobal(caret.topLeft());
    // Put the dialog over the caret's line, then search: it moves off it.
    d.move(onScreen.x() - 10, onScreen.y() - 10);
    // Lets the move take effect before the search looks at where the dialog is.
    QCoreApplication::processEvents();
    typeFind("word");
    QTest::mouseClick(d.Find, Qt::LeftButton);
    ASSERT_EQ(selStart(), 12);
    // The caret's place is read again, because the search may have moved the caret or scrolled the
    // text since the first reading.
    const QPoint hit = ta->viewport()->mapToGlobal(ta->caretRect().topLeft());
    const QRect r = d.frameGeometry();
    // The dialog covers the hit when the caret's x lies inside its frame and the caret's height
    // overlaps it vertically. The frame's geometry is used so that the title bar counts too.
    const bool covers = r.left() < hit.x() && hit.x() < r.right() && r.top() < hit.y() + caret.height()
        && hit.y() < r.bottom();
    EXPECT_FALSE(covers) << r.top() << " " << hit.y();
}

TEST_F(FindReplaceTest, EnterPressesTheButtonThatIsDefaultNow)
{
    ASSERT_NE(open("cat cat"), nullptr);
    ASSERT_TRUE(click("miReplace"));
    typeFind("cat");
    typeReplace("dog");
    ScriptedMsgBox box;
    // Find Next first; after a hit Enter replaces it and finds the next one.
    QTest::keyClick(dialog().FindWord, Qt::Key_Return);
    EXPECT_EQ(selStart(), 0);
    QTest::keyClick(dialog().FindWord, Qt::Key_Return);
    EXPECT_EQ(text(), "dog cat");
    // "dog" is as long as "cat", so the second hit is still at 4.
    EXPECT_EQ(selStart(), 4);
    EXPECT_TRUE(box.calls().empty());
}

// A minified script: its long line is shown in pieces, and the line and column, Find, typing,
// Undo and Save all see the one line the file has.
TEST_F(FindReplaceTest, AMinifiedLineInPiecesIsOneLineToTheUser)
{
    // The growing number in each name, as in v7=0;v8=1;, keeps stretches from repeating, so a word
    // cut from the line can be found in one place only.
    QByteArray line; // every short stretch unique
    for (int k = 0; line.size() < 6000; ++k)
        line += "v" + QByteArray::number(k) + "=" + QByteArray::number(k % 7) + ";";
    const QByteArray bytes = line + "\r\nvar end=1;\r\n";
    ASSERT_NE(open(bytes, "app.min.txt"), nullptr);
    const QString path = doc->CurFileName;
    RichTextBox &ta = *doc->TextArea;
    ta.setFocus();
    const QString text = QString::fromLatin1(bytes);
    ASSERT_EQ(ta.Text(), text);
    // Each piece is a text block of its own, so a split line gives more blocks than the file has
    // lines. Without the split the rest of the test would prove nothing.
    ASSERT_GT(ta.textDocument().blockCount(), ta.lineCount() + 1) << "the long line is not in pieces";
    // A block's length counts its separator, so one less is the number of characters in the first
    // piece. Text() has no character for a soft break, which makes B also the index of the first
    // character after it.
    const qsizetype B = ta.textDocument().firstBlock().length() - 1; // the first soft break

    // Line and column after a key that crosses the break.
    ta.setSelStart(B - 1);
    QTest::keyClick(ta.widget(), Qt::Key_Right);
    QTest::keyClick(ta.widget(), Qt::Key_Right);
    // Two presses from B - 1 give B + 1: the soft break costs no key press and no column.
    EXPECT_EQ(frame().frameStatusBar().panelText("CoOrds"), QStringLiteral("(Line 1, Col %1)").arg(B + 1));
    QTest::keyClick(ta.widget(), Qt::Key_End);
    // End goes to the end of the whole file line, not of the piece the caret is in.
    EXPECT_EQ(frame().frameStatusBar().panelText("CoOrds"), QStringLiteral("(Line 1, Col %1)").arg(line.size()));
    QTest::keyClick(ta.widget(), Qt::Key_Down);
    QTest::keyClick(ta.widget(), Qt::Key_Home);
    EXPECT_EQ(frame().frameStatusBar().panelText("CoOrds"), QStringLiteral("(Line 2, Col 0)"));

    // Find a word that runs over the break.
    const QString word = text.mid(B - 3, 7);
    ASSERT_EQ(text.count(word), 1);
    ta.setSelStart(0);
    ASSERT_TRUE(click("miFind"));
    FindReplace *find = &dialog();
    typeFind(word);
    {
        ScriptedMsgBox box;
        QTest::mouseClick(find->Find, Qt::LeftButton);
        EXPECT_TRUE(box.calls().empty());
    }
    EXPECT_EQ(ta.SelStart(), B - 3);
    EXPECT_EQ(ta.SelLength(), 7);
    EXPECT_EQ(ta.SelText(), word);
    find->CancelButton_Click();

    // Typed at the break and taken back with Backspace, then typed again and undone.
    ta.setFocus();
    // At B the two letters go in right at the break. The first two Backspaces remove them, and the
    // third crosses the break and takes the character at B - 1.
    ta.setSelStart(B);
    QTest::keyClicks(ta.widget(), QStringLiteral("xy"));
    EXPECT_EQ(ta.Text(), QString(text).insert(B, "xy"));
    QTest::keyClick(ta.widget(), Qt::Key_Backspace);
    QTest::keyClick(ta.widget(), Qt::Key_Backspace);
    QTest::keyClick(ta.widget(), Qt::Key_Backspace);
    EXPECT_EQ(ta.Text(), QString(text).remove(B - 1, 1));
    EXPECT_EQ(ta.SelStart(), B - 1);
    // A running wait timer is fired by hand, so its work is done before the undo without the test
    // having to wait.
    if (qv::testAccess(*doc).tmrWait()->isRunning())
        emit qv::testAccess(*doc).tmrWait()->ThatTime();
    ASSERT_TRUE(click("miUndo"));
    // One Undo brings back the typed letters' and the three Backspaces' starting point, including
    // the character removed before the break.
    EXPECT_EQ(ta.Text(), text);

    // Saved, the file is the bytes it was.
    ASSERT_TRUE(doc->SaveFile(path));
    // Compared as hex, so a difference in line endings or an added soft break is readable in the
    // failure.
    EXPECT_EQ(qvtest::readFile(path).toHex().toStdString(), bytes.toHex().toStdString());
}
