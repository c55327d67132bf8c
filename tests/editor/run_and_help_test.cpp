// Help for the word at the caret, the JavaScript preview and save-and-execute, driven through
// a document window whose template names a help file and a run command.

#include "common/settings.h"
#include "editor/fake_frame.h"
#include "editor/help_choose.h"
#include "editor/mainwin.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/shell_open.h"
#include "support/file_size_limit.h"
#include "support/modal_driver.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace qv;

namespace {

// Runs a document window on a template written for each test and records what would have been
// started instead of starting it. The fixture installs a launcher that stores every request and
// returns a result the test can set; open() then writes the template and help file and creates the
// window. Tests place the caret or type, call the window's command, and compare the stored program
// and arguments, the messages and the files on disk. Settings and the launcher are shared by the
// whole process, so they are reset around each test.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and took all the bytes. Besides preparing files it serves as a
// probe for whether a folder can be written to.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The blank in the path means the command works only if the quotes round the program are respected
// and then removed.
const QString kViewer = QStringLiteral("/opt/my help/viewer");

// A command line and the program and arguments it must reach the launcher as.
struct CommandCase {
    const char *name;
    QString command;
    QString program;
    QStringList arguments;
};

// Holds at most one window at a time. open() overwrites the pointer, so a test that opens a second
// window has to delete the first and clear the pointer itself.
class RunAndHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings();
        ASSERT_TRUE(dir.isValid());
        // The preview page is written to the frame's folder, so pointing it here keeps the page
        // inside the temporary folder.
        frame.folder = dir.path();
        // The request is stored before the result is returned, so an attempt that is made to fail
        // is still counted in launches.
        setShellLauncher([this](const ShellLaunch &l) {
            launches.push_back(l);
            return launchSucceeds;
        });
    }
    void TearDown() override
    {
        delete win;
        // The launcher captures this fixture, so it has to be taken out before the fixture is
        // destroyed, or a later launch would call into a dead object.
        setShellLauncher({});
    }

    // A template on the completion test template, with its name, run command and help file.
    void open(const QString &name, const QString &runCommand)
    {
        QString def = QString::fromUtf8(readBytes(qvtest::dataDir() + "/completion.def"));
        // The three replacements look for empty H and R lines and the original N line, each with
        // its CR LF ends. If the test data changed there, nothing would be replaced, and the check
        // below catches that for the help file.
        def.replace("\r\nH: \r\n", "\r\nH: " + dir.filePath("words.hdf") + "\r\n");
        def.replace("\r\nR: \r\n", "\r\nR: " + runCommand + "\r\n");
        def.replace("\r\nN: Completion Test\r\n", "\r\nN: " + name + "\r\n");
        EXPECT_TRUE(def.contains("words.hdf"));
        ASSERT_TRUE(writeBytes(dir.filePath("t.def"), def.toUtf8()));
        // A command is the Start text, the topic and the End text joined, so "write" gives the
        // quoted viewer path followed by --topic=write. "END" tests lookup without regard to case,
        // and the two spellings of alert give one word two topics.
        const QByteArray hdf = "Quorvantine Help Definition File\r\n"
                               "Test help\r\n"
                               "Records: word, topic, name\r\n"
                               "Start:\"" + kViewer.toUtf8() + "\" --topic=\r\n"
                               "End:  \r\n"
                               "\"write\",\"write\",\"Writing\"\r\n"
                               "\"END\",\"end\",\"The end\"\r\n"
                               "\"alert\",\"alert-a\",\"First alert\"\r\n"
                               "\"Alert\",\"alert-b\",\"Second alert\"\r\n";
        ASSERT_TRUE(writeBytes(dir.filePath("words.hdf"), hdf));
        win = new Mainwin(frame);
        ASSERT_TRUE(win->SetTemplate(dir.filePath("t.def"), true));
        win->show();
        // Key events and focus need a window that is really on screen, so the focus is set only
        // after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
        win->TextArea->setFocus();
    }
    void type(const QString &s) { QTest::keyClicks(win->TextArea->widget(), s); }
    // The text as a user leaves it: typed, then the caret placed.
    void setText(const QString &t)
    {
        // Everything is selected and then replaced, so the change passes through the selection as
        // a user's edit does.
        win->TextArea->setSelection(0, win->TextArea->Text().size());
        win->TextArea->setSelText(t);
    }
    // One string per launch, with its arguments joined by a bar, so a topic split in two would
    // show as an extra bar.
    QStringList topics() const
    {
        QStringList out;
        for (const ShellLaunch &l : launches)
            out << l.arguments.join('|');
        return out;
    }

    QTemporaryDir dir;
    qvtest::FakeFrame frame;
    Mainwin *win = nullptr;
    std::vector<ShellLaunch> launches;
    bool launchSucceeds = true;
};

} // namespace

TEST_F(RunAndHelpTest, WordAtTheCaretIsLookedUpAndTheCaretStays)
{
    open("Test", "");
    // The word "write" covers positions 9 to 13, the two blanks are 17 and 18, and the text ends
    // at 22. Position 18 therefore has a blank on both sides and finds no word, while the
    // selection of 8 characters from 9 is "write(x)".
    setText("document.write(x)  end");
    const struct {
        const char *name;
        qsizetype selStart, selLength;
        QString topic;   // "" = nothing runs
        QString message; // "" = no message
    } cases[] = {
        {"inside a word", 11, 0, "--topic=write", ""},
        {"right after a delimiter", 9, 0, "--topic=write", ""},
        {"between two delimiters", 18, 0, "", ""},
        {"at the text's end, letter case ignored", 22, 0, "--topic=end", ""},
        {"a selection of several words, as it stands", 9, 8, "",
         "No help is available for \"write(x)\".  Sorry."},
        {"a word without entries", 3, 0, "", "No help is available for \"document\".  Sorry."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launches.clear();
        ScriptedMsgBox box;
        win->TextArea->setSelection(c.selStart, c.selLength);
        win->ShowWordHelp();
        // The lookup has to find the word's limits without leaving the caret or the selection
        // anywhere else.
        EXPECT_EQ(win->TextArea->SelStart(), c.selStart);
        EXPECT_EQ(win->TextArea->SelLength(), c.selLength);
        EXPECT_EQ(topics(), c.topic.isEmpty() ? QStringList() : QStringList{c.topic});
        if (!c.topic.isEmpty())
            EXPECT_EQ(launches.at(0).target, kViewer);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(box.calls().empty());
        } else {
            ASSERT_EQ(box.calls().size(), 1u);
            EXPECT_EQ(box.calls()[0].prompt, c.message);
            EXPECT_EQ(box.calls()[0].buttons, MsgBoxButtons::OKOnly);
            EXPECT_EQ(box.calls()[0].title, "Quorvantine");
        }
    }
}

TEST_F(RunAndHelpTest, TwoTopicsOpenTheChooserAndOnlyAChoiceRunsOne)
{
    open("Test", "");
    setText("alert(1)");
    // The caret is inside "alert", which matches both the "alert" and the "Alert" entry, so a
    // choice is needed.
    win->TextArea->setSelection(2, 0);

    // Enter takes the first, which is selected on opening.
    qvtest::whileModal<frmHelpChoose>([&] { win->ShowWordHelp(); }, [](frmHelpChoose &d) {
        EXPECT_EQ(d.windowTitle(), "Context Help");
        ASSERT_EQ(d.HelpList->count(), 2);
        EXPECT_EQ(d.HelpList->item(0)->text(), "First alert");
        EXPECT_EQ(d.HelpList->item(1)->text(), "Second alert");
        EXPECT_EQ(d.HelpList->currentRow(), 0);
        qvtest::pressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(topics(), QStringList{"--topic=alert-a"});

    // A double click on the second runs the second.
    launches.clear();
    qvtest::whileModal<frmHelpChoose>([&] { win->ShowWordHelp(); }, [](frmHelpChoose &d) {
        QListWidget *list = d.HelpList;
        // The rectangle is in the coordinates of the list's viewport, which is why the clicks go
        // to the viewport and not to the list.
        const QRect r = list->visualItemRect(list->item(1));
        // A double click starts with a click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    });
    EXPECT_EQ(topics(), QStringList{"--topic=alert-b"});

    // Esc and the close box run nothing.
    launches.clear();
    qvtest::whileModal<frmHelpChoose>([&] { win->ShowWordHelp(); },
                                      [](frmHelpChoose &d) { qvtest::pressKey(d, Qt::Key_Escape); });
    qvtest::whileModal<frmHelpChoose>([&] { win->ShowWordHelp(); }, [](frmHelpChoose &d) { d.close(); });
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(win->TextArea->SelStart(), 2);
}

TEST_F(RunAndHelpTest, HelpCommandsReachTheLauncherSplitOnce)
{
    // A leading quote makes everything up to the next quote the program; otherwise it ends at the
    // first blank. The rest is split at blanks, and "a;b" stays a single argument because no shell
    // interprets it.
    const CommandCase cases[] = {
        {"quoted program with blanks and a topic", "\"/opt/my help/viewer\" topic a;b", "/opt/my help/viewer",
         {"topic", "a;b"}},
        {"plain program and topic", "man 3 printf", "man", {"3", "printf"}},
        {"no blank", "helpviewer", "helpviewer", {}},
        {"an unclosed quote: the rest is the program", "\"/opt/my help/viewer topic", "/opt/my help/viewer topic", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launches.clear();
        ScriptedMsgBox box;
        EXPECT_TRUE(showHelpWord(HelpWord{"w", c.command, "n"}, nullptr));
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].kind, ShellLaunch::Program);
        EXPECT_EQ(launches[0].target, c.program);
        EXPECT_EQ(launches[0].arguments, c.arguments);
        EXPECT_TRUE(box.calls().empty());
    }

    // From here on the launcher reports failure, and the message must show the command line as a
    // whole, not only the program.
    launchSucceeds = false;
    ScriptedMsgBox box;
    EXPECT_FALSE(showHelpWord(HelpWord{"w", "no-such-viewer 1", "n"}, nullptr));
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, "\"no-such-viewer 1\" could not be executed.");
    EXPECT_EQ(box.calls()[0].buttons, MsgBoxIcon::Exclamation);
    EXPECT_EQ(box.calls()[0].title, "Quorvantine");
}

TEST_F(RunAndHelpTest, PreviewIsWrittenWithAByteOrderMarkAndOpened)
{
    open("JavaScript", "");
    // Plain script and text that is already markup lead to different pages, each compared with its
    // own stored file.
    for (const auto &[text, golden] : {std::pair{"alert(1)", "script.html"}, {"<p>frag</p>", "fragment.html"}}) {
        SCOPED_TRACE(golden);
        launches.clear();
        setText(text);
        win->GenerateJavaScriptPreview();
        const QString page = dir.filePath("~Preview.html");
        // The stored pages have no byte order mark, so it is put in front here before comparing.
        EXPECT_EQ(readBytes(page),
                  "\xEF\xBB\xBF" + readBytes(qvtest::dataDir() + "/preview/" + golden));
        ASSERT_EQ(launches.size(), 1u);
        // The page is handed over as a document for the system to open, not as a program with
        // arguments.
        EXPECT_EQ(launches[0].kind, ShellLaunch::Document);
        EXPECT_EQ(launches[0].target, page);
    }
}

TEST_F(RunAndHelpTest, PreviewThatCannotBeWrittenIsReportedAndNotOpened)
{
    open("JavaScript", "");
    setText("alert('a longer script than the limit allows');");
    const QString page = dir.filePath("~Preview.html");
    // An older page is already there. It must survive the failed write, and it must not be opened
    // as if it were the new preview.
    ASSERT_TRUE(writeBytes(page, "old"));
    std::optional<qvtest::FileSizeLimit> fullDisk;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // When the probe succeeds, the folder rights have no effect, and a size limit of 16, shorter
    // than the script alone, makes the write fail instead.
    if (writeBytes(dir.filePath("probe"), "x")) // rights that ignore permissions (root)
        fullDisk.emplace(16);
    ScriptedMsgBox box;
    win->GenerateJavaScriptPreview();
    // The limit and the rights are undone before the checks, so that a failing assertion cannot
    // leave them in force for later tests or for the removal of the folder.
    fullDisk.reset();
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_TRUE(box.calls()[0].prompt.contains("~Preview.html")) << box.calls()[0].prompt.toStdString();
    EXPECT_EQ(readBytes(page), "old");
}

TEST_F(RunAndHelpTest, SaveAndExecuteRunsTheCommandOnTheSavedFile)
{
    // The blank and the semicolon would break the path apart if the file name were put into the
    // command before splitting, or if a shell ran it.
    const QString folder = dir.filePath("my scripts;x");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/a b.js";
    // The command is split first and %s filled in afterwards: "%s.bak" becomes the full path with
    // .bak behind it, still one argument. Every %s is replaced, but %S is passed on as it is.
    const CommandCase cases[] = {
        {"once", "node %s", "node", {file}},
        {"twice", "diff %s %s.bak", "diff", {file, file + ".bak"}},
        {"upper case S is left alone", "node %S", "node", {"%S"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        delete win;
        win = nullptr;
        launches.clear();
        // The previous case saved "xold" into this file, so the starting content is written again.
        ASSERT_TRUE(writeBytes(file, "old\n"));
        open("Test", c.command);
        win->OpenFile(file);
        ASSERT_EQ(win->CurFileName, file);
        // With the caret at the start the typed x comes first, and "xold" on disk proves that the
        // save took place.
        win->TextArea->setSelection(0, 0);
        type("x");
        ASSERT_FALSE(win->Saved);
        win->SaveExec();
        EXPECT_TRUE(win->Saved);
        EXPECT_EQ(readBytes(file), "xold\n");
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].target, c.program);
        EXPECT_EQ(launches[0].arguments, c.arguments);
    }
}

TEST_F(RunAndHelpTest, SaveAndExecuteRunsNothingWithoutCommandOrSave)
{
    // No command: its message.
    open("Test", "");
    {
        ScriptedMsgBox box;
        win->SaveExec();
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, "No execution command has been defined for this template.");
        EXPECT_EQ(box.calls()[0].buttons, MsgBoxButtons::OKOnly);
    }
    delete win;
    win = nullptr;

    // An untitled document whose save dialog is cancelled.
    open("Test", "run %s");
    type("x");
    win->SaveExec();
    // Running an untitled document first asks for a file name; cancelling that dialog ends the
    // command before anything is launched.
    EXPECT_EQ(frame.saveCalls.size(), 1);
    EXPECT_FALSE(win->Saved);

    // A titled document whose save fails (the file size limit plays a full disk).
    const QString file = dir.filePath("s.txt");
    ASSERT_TRUE(writeBytes(file, "old\n"));
    win->OpenFile(file);
    type("a line longer than the limit");
    {
        ScriptedMsgBox box;
        // The typed line alone is 28 characters, over the limit of 8. The limit ends with this
        // block, so the save further down can succeed.
        qvtest::FileSizeLimit fullDisk(8);
        win->SaveExec();
        EXPECT_EQ(box.calls().size(), 1u); // the save's own message
    }
    EXPECT_FALSE(win->Saved);
    EXPECT_EQ(readBytes(file), "old\n");
    // Covers all three attempts so far: no command, a cancelled dialog and a failed save.
    EXPECT_TRUE(launches.empty());

    // A program that cannot start gets the shell's message.
    launchSucceeds = false;
    setText("y");
    ScriptedMsgBox box;
    win->SaveExec();
    // This time the save works and the launch is attempted, so the one message below is about the
    // program and not about the file.
    EXPECT_EQ(launches.size(), 1u);
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_TRUE(box.calls()[0].prompt.startsWith("An error occured when trying to execute the command:"));
    EXPECT_TRUE(box.calls()[0].prompt.contains("run " + file));
}
