// A minified script in a started frame: its long line is shown in pieces, and the user's
// line and column, Find, typing, Undo and Save all see the one line the file has.

#include "open_fixture.h"

#include "editor/find_replace.h"
#include "platform/forms.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "platform/sub_timer.h"

#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::FrameTest;

namespace {

class LongLineWindow : public FrameTest {
public:
    void SetUp() override
    {
        FrameTest::SetUp();
        addTemplate("alpha.def", "Alpha", "js");
        startFrame();
    }
    void TearDown() override
    {
        if (FindReplace *d = FindReplace::loaded())
            d->CancelButton_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameTest::TearDown();
    }
    bool click(const char *name) { return frame().tools().clickTool(QString::fromLatin1(name)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(doc->TextArea->widget(), k, m); }
    QString coords() { return frame().frameStatusBar().panelText(QStringLiteral("CoOrds")); }

    Mainwin *doc = nullptr;
};

} // namespace

TEST_F(LongLineWindow, LineColumnFindTypingUndoAndSaveSeeOneLine)
{
    QByteArray line; // every short stretch unique
    for (int k = 0; line.size() < 6000; ++k)
        line += "v" + QByteArray::number(k) + "=" + QByteArray::number(k % 7) + ";";
    const QByteArray bytes = line + "\r\nvar end=1;\r\n";
    const QString path = addScript("app.min.js", bytes);
    frame().OpenFile(path);
    doc = windowsOf(path).value(0);
    ASSERT_NE(doc, nullptr);
    RichTextBox &ta = *doc->TextArea;
    ta.setFocus();
    const QString text = QString::fromLatin1(bytes);
    ASSERT_EQ(ta.Text(), text);
    ASSERT_GT(ta.textDocument().blockCount(), ta.lineCount() + 1) << "the long line is not in pieces";
    const qsizetype B = ta.textDocument().firstBlock().length() - 1; // the first soft break

    // Line and column after a key that crosses the break.
    ta.setSelStart(B - 1);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(coords(), QStringLiteral("(Line 1, Col %1)").arg(B + 1));
    key(Qt::Key_End);
    EXPECT_EQ(coords(), QStringLiteral("(Line 1, Col %1)").arg(line.size()));
    key(Qt::Key_Down);
    key(Qt::Key_Home);
    EXPECT_EQ(coords(), QStringLiteral("(Line 2, Col 0)"));

    // Find a word that runs over the break.
    const QString word = text.mid(B - 3, 7);
    ASSERT_EQ(text.count(word), 1);
    ta.setSelStart(0);
    ASSERT_TRUE(click("miFind"));
    FindReplace *find = FindReplace::loaded();
    ASSERT_NE(find, nullptr);
    QTest::keyClicks(find->FindWord, word);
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
    ta.setSelStart(B);
    QTest::keyClicks(ta.widget(), QStringLiteral("xy"));
    EXPECT_EQ(ta.Text(), QString(text).insert(B, "xy"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(ta.Text(), QString(text).remove(B - 1, 1));
    EXPECT_EQ(ta.SelStart(), B - 1);
    if (doc->tmrWait->isRunning())
        emit doc->tmrWait->ThatTime();
    ASSERT_TRUE(click("miUndo"));
    EXPECT_EQ(ta.Text(), text);

    // Saved, the file is the bytes it was.
    ASSERT_TRUE(doc->SaveFile(path));
    EXPECT_EQ(qvtest::readFile(path).toHex().toStdString(), bytes.toHex().toStdString());
}
