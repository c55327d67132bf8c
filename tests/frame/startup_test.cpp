// The frame started and closed as a user would: start-up order, command line, second copy,
// exit with each answer.

#include "common/settings.h"
#include "editor/mainwin.h"
#include "frame/backwin.h"
#include "frame/command_line.h"
#include "frame/program_folder.h"
#include "platform/rich_text_box.h"
#include "platform/common_dialog.h"
#include "platform/msg_box.h"
#include "platform/single_instance.h"
#include "platform/tools.h"
#include "support/test_env.h"
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace qv;

namespace {

// Reports success only if the file opened and the write accepted every byte, so callers can wrap
// it in an ASSERT.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Keeps the order of the child windows and leaves out those that are not script documents. Tests
// use first() for the document made at start and last() for the one opened most recently.
QList<Mainwin *> documents(BackWin &frame)
{
    QList<Mainwin *> list;
    for (DocumentWindow *d : frame.childWindows())
        if (auto *m = dynamic_cast<Mainwin *>(d))
            list << m;
    return list;
}

// Gives each test private program, configuration, document and runtime folders through environment
// variables, then starts frames on them. The variables must be set before a frame is loaded, and
// the global state is cleared because it outlives a frame within one test process.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && docs.isValid() && runtime.isValid());
        // Starting a frame makes the program folder the current one. TearDown goes back, so later
        // tests do not run inside a temporary folder that has been deleted.
        oldCwd = QDir::currentPath();
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        // The folder named here does not exist yet, so the first start has to create it.
        qputenv("QUORVANTINE_HOME", (home.path() + "/prog").toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        resetSettings();
        fileInfos().clear();
    }
    void TearDown() override
    {
        if (frame) {
            // Documents left unsaved by a test would ask before closing. Answering No lets the
            // frame go without a save dialog.
            ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
            frame->close();
            frame.reset();
        }
        QCoreApplication::processEvents();
        QDir::setCurrent(oldCwd);
        qunsetenv("QUORVANTINE_HOME");
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing. Only the first is removed again; the other gets its empty value
        // back.
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
    // Starts a frame as the first copy, with args as the words of the command line and the
    // document folder as the place the user called from. A frame still held is replaced, so tests
    // that start several times close the old one first.
    BackWin &start(const QStringList &args = {})
    {
        frame = std::make_unique<BackWin>();
        // Set before loading, because MDIForm_Load looks for a running copy under this name.
        frame->setInstanceName(instance);
        EXPECT_TRUE(frame->MDIForm_Load(args, docs.path()));
        QCoreApplication::processEvents();
        return *frame;
    }
    QString prog() const { return home.path() + "/prog"; }
    QString config() const { return home.path() + "/config"; }

    QTemporaryDir home, docs, runtime;
    QString oldCwd;
    QByteArray oldConfig;
    QByteArray oldRuntime;
    // Google Test builds a new fixture object for each test, so every test gets its own name and
    // no frame of another test answers to it.
    QString instance = QStringLiteral("qv-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // Declared last so that it is destroyed first, while the temporary folders still exist.
    std::unique_ptr<BackWin> frame;
};

} // namespace

TEST_F(StartupTest, FirstStartCreatesTheProgramFolderAndOneNewDocument)
{
    BackWin &f = start();
    EXPECT_EQ(QDir::currentPath(), prog());
    EXPECT_TRUE(QFileInfo(prog()).isDir());
    // The folder was missing before, so the templates found in it must have been put there by the
    // start.
    EXPECT_FALSE(QDir(prog()).entryList({"*.def"}, QDir::Files).isEmpty());
    ASSERT_EQ(documents(f).size(), 1);
    Mainwin *doc = documents(f).first();
    EXPECT_EQ(doc->caption(), "Untitled");
    // An untouched new document counts as saved, so closing the program right away does not ask
    // about it.
    EXPECT_TRUE(doc->Saved);
    EXPECT_TRUE(runtimeFlags().UseSubclassing);
    EXPECT_TRUE(f.windowTitle().startsWith("Quorvantine"));
}

TEST(ProgramFolderTest, NewOrEmptyFoldersAreSeededAndAUsersTemplatesAreLeftAlone)
{
    QTemporaryDir tmp;
    const QString empty = tmp.path() + "/empty", own = tmp.path() + "/own";
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(own));
    // The capital extension checks that a user's template is recognised in any case. If it were
    // missed, the folder would count as empty and be filled with the shipped ones.
    ASSERT_TRUE(writeFile(own + "/Mine.DEF", "N: Mine\r\n"));
    ASSERT_TRUE(prepareProgramFolder(empty));
    ASSERT_TRUE(prepareProgramFolder(own));
    // Neither folder of this path exists, so the missing parent has to be made too.
    ASSERT_TRUE(prepareProgramFolder(tmp.path() + "/new/deeper"));
    EXPECT_FALSE(QDir(empty).entryList({"*.def"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(tmp.path() + "/new/deeper").entryList({"*.def"}, QDir::Files).isEmpty());
    EXPECT_EQ(QDir(own).entryList(QDir::Files), QStringList{"Mine.DEF"});
}

TEST(ProgramFolderTest, SeedsTheCopyCompiledIntoTheProgramWhereverItWasBuilt)
{
    // The program carries data/ of the source tree; nothing is looked up beside the executable.
    const QDir source(qvtest::sourceDir() + "/data/templates");
    const QStringList shipped = source.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(shipped.isEmpty());
    // Comparing the whole sorted list finds a template that was added to the source tree but not
    // compiled in, as well as one that was removed there.
    EXPECT_EQ(QDir(shippedTemplatesDir()).entryList(QDir::Files, QDir::Name), shipped);

    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/Quorvantine";
    ASSERT_TRUE(prepareProgramFolder(folder));
    for (const QString &name : shipped) {
        SCOPED_TRACE(name.toStdString());
        QFile from(source.filePath(name)), seeded(folder + "/" + name);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && seeded.open(QIODevice::ReadOnly));
        EXPECT_EQ(seeded.readAll(), from.readAll());
        // Files in Qt resources are read-only and a plain copy takes over those permissions, so
        // seeding has to add the write permission.
        EXPECT_TRUE(seeded.permissions() & QFile::WriteOwner) << "the user may edit a shipped template";
    }
}

TEST(TestFoldersTest, EveryTestExecutableRunsOnFoldersOfItsOwn)
{
    // Whatever the caller had set, the program, settings and runtime folders (and with them
    // the single-instance socket) lie in this executable's private folder.
    const QString root = qvtest::privateRoot();
    ASSERT_FALSE(root.isEmpty());
    const QString caller = qvtest::callerEnvironment().value("XDG_RUNTIME_DIR");
    for (const QString &path : {programFolderPath(), settingsFolderPath(),
                                SingleInstance::defaultServerName(), QDir::homePath()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(path.startsWith(root + "/"));
        // The second check makes sense only if the private root does not itself lie below the
        // caller's runtime folder; otherwise a correct path would fail it.
        if (!caller.isEmpty() && !root.startsWith(caller + "/"))
            EXPECT_FALSE(path.startsWith(caller + "/"));
    }
}

TEST(CommandLineTest, SwitchesAnywhereAndTheRestIsOneFile)
{
    // Switches match in any case and in any position. The remaining words are joined with one
    // space, so "/tmp/My Docs/a" and "b.txt" become the single file "/tmp/My Docs/a b.txt". Paths
    // start with the same slash as switches, so the table holds both kinds.
    struct Case {
        QStringList args;
        QList<CommandLine::Switch> switches;
        QString file;
        QStringList unknown = {};
    } cases[] = {
        {{"/NoSubclassing", "/tmp/My Docs/a", "b.txt"}, {CommandLine::NoSubclassing}, "/tmp/My Docs/a b.txt"},
        {{"a.txt", "/ResetSettings"}, {CommandLine::ResetSettings}, "a.txt"},
        {{"/nosubclassing", "/RESETTOOLBARS"}, {CommandLine::NoSubclassing, CommandLine::ResetToolbars}, ""},
        // a mistyped switch is one token of its own; the rest is still the file
        {{"/Foo"}, {}, "", {"/Foo"}},
        {{"/Foo", "file.txt"}, {}, "file.txt", {"/Foo"}},
        {{"my", "/Bar", "file.txt"}, {}, "my file.txt", {"/Bar"}},
        {{"/tmp/x"}, {}, "/tmp/x"},
        {{"/tmp"}, {}, "/tmp"}, // names something that exists: not a switch
        {{}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine cl = CommandLine::parse(c.args);
        EXPECT_EQ(cl.switches, c.switches);
        EXPECT_EQ(cl.fileArgument, c.file);
        EXPECT_EQ(cl.unknownSwitches, c.unknown);
    }
    // A relative name is resolved against the folder passed in, not against the current folder of
    // the process.
    EXPECT_EQ(CommandLine::parse({"x.txt"}).resolvedFile("/home/u"), "/home/u/x.txt");
}

TEST_F(StartupTest, CommandLineOpensARelativeFileFromTheCallersFolder)
{
    ASSERT_TRUE(writeFile(docs.filePath("my script.sh"), "echo hi\n"));
    // The unquoted name arrives as two words and has to be put together again before the file is
    // looked up.
    BackWin &f = start({"/NoSubclassing", "my", "script.sh"});
    EXPECT_FALSE(runtimeFlags().UseSubclassing);
    ASSERT_EQ(documents(f).size(), 1);
    // By this time the program folder is the current one, so the file is found only if the
    // caller's folder was used.
    EXPECT_EQ(documents(f).first()->CurFileName, docs.filePath("my script.sh"));
}

TEST_F(StartupTest, CommandLineFileOpensInTheShownFrameWhichNamesIt)
{
    ASSERT_TRUE(writeFile(docs.filePath("known.sh"), "echo hi\n"));
    ASSERT_TRUE(writeFile(docs.filePath("notes.zzz"), "some notes\n"));
    struct Case {
        const char *file;
        bool asks;   // no template for the extension: the chooser comes up
    } cases[] = {{"known.sh", false}, {"notes.zzz", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
        ScriptedDialogs dialogs;
        bool shownFirst = false;
        // The frame is made here and not by start(), because the dialog responder below needs its
        // pointer before loading begins.
        frame = std::make_unique<BackWin>();
        frame->setInstanceName(instance);
        // The chooser stands over the frame, which the user already sees.
        setDialogResponder([&](const DialogCall &call) {
            EXPECT_EQ(call.title, "Select Template");
            EXPECT_EQ(call.parent, frame.get());
            // Recorded at the moment the chooser is called. The variable stays false if no chooser
            // comes up, so one comparison after the load covers both rows.
            shownFirst = frame->isVisible();
            EXPECT_EQ(call.label, "Choose the template for \"notes.zzz\"");
            // Canonical paths are compared because a temporary folder may be reached through a
            // symbolic link and then be spelled in two ways.
            EXPECT_EQ(QDir(call.initDir).canonicalPath(), QDir(prog()).canonicalPath());
            return DialogAnswer::file(prog() + "/shell.def");
        });
        ASSERT_TRUE(frame->MDIForm_Load({QString::fromLatin1(c.file)}, docs.path()));
        QCoreApplication::processEvents();
        EXPECT_EQ(shownFirst, c.asks);
        ASSERT_EQ(documents(*frame).size(), 1);
        EXPECT_EQ(documents(*frame).first()->caption(), c.file);
        EXPECT_TRUE(frame->windowTitle().contains(QString::fromLatin1(c.file)))
            << frame->windowTitle().toStdString();
        // The next round uses the same instance name, so this frame has to be gone or the next one
        // would hand its file over to it.
        frame->close();
        frame.reset();
    }
}

// The sequence of dialogs matters: a cancelled template chooser, a cancelled open, an open with a
// choice, then a save. Each start folder shows what the dialogs before it left behind.
TEST_F(StartupTest, FirstScriptDialogStartsWhereTheProgramWasStarted)
{
    ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
    ScriptedDialogs dialogs;
    BackWin &f = start();
    ASSERT_TRUE(QDir(docs.path()).mkpath("sub"));
    ASSERT_TRUE(writeFile(docs.filePath("sub/picked.sh"), "echo picked\n"));
    ASSERT_TRUE(writeFile(docs.filePath("odd.zzz"), "no template\n"));

    f.OpenFile(docs.filePath("odd.zzz"));       // template chooser, cancelled
    f.tools().clickTool("open");                 // cancelled
    // The queued answer serves the next dialog only; the save dialog after it finds the queue
    // empty and is cancelled.
    dialogs.queueFile(docs.filePath("sub/picked.sh"));
    f.tools().clickTool("open");
    f.tools().clickTool("saveas");               // cancelled

    const auto &calls = dialogs.calls();
    // An exact count is needed before the calls are indexed, since one dialog too many would shift
    // all those after it.
    ASSERT_EQ(calls.size(), 4u);
    auto dir = [](const DialogCall &c) { return QDir(c.initDir).canonicalPath(); };
    EXPECT_EQ(calls[0].title, "Select Template");
    EXPECT_EQ(dir(calls[0]), QDir(prog()).canonicalPath());
    // The template chooser before it does not move the first script dialog.
    EXPECT_EQ(dir(calls[1]), QDir(docs.path()).canonicalPath());
    EXPECT_EQ(dir(calls[2]), QDir(docs.path()).canonicalPath());
    // From then on the folder of the last choice.
    EXPECT_EQ(dir(calls[3]), QDir(docs.filePath("sub")).canonicalPath());
}

TEST_F(StartupTest, MissingFileAndUnknownSwitchAreReportedAndANewDocumentOpens)
{
    struct Case {
        QStringList args;
        QString prompt;
    } cases[] = {
        {{"nothere.txt"}, "\"nothere.txt\" does not exist."},
        {{"/Bogus"}, "'/Bogus' is not a valid command line parameter.  Valid parameters are "
                     "'/ResetSettings', '/ResetToolbars' and '/NoSubclassing'."},
        {{"pipe"}, "\"pipe\" is not a file that can be opened."},
        {{"."}, "\".\" is not a file that can be opened."},
    };
    // Opening a pipe for reading can block until somebody writes to it, so the program has to
    // refuse it by its type before it tries.
    ASSERT_EQ(::mkfifo(QFile::encodeName(docs.filePath("pipe")).constData(), 0600), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        ScriptedMsgBox box;
        BackWin &f = start(c.args);
        ASSERT_GE(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt, c.prompt);
        EXPECT_EQ(documents(f).size(), 1);
        EXPECT_EQ(documents(f).first()->caption(), "Untitled");
        // Closed and released in every round because all rows share one instance name, and a
        // leftover frame would be taken for the running copy.
        f.close();
        frame.reset();
    }
}

TEST_F(StartupTest, ExecuteStrings)
{
    // The colon in the name checks that a command is split at its first colon only.
    ASSERT_TRUE(writeFile(docs.filePath("a:b.txt"), "x"));
    ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
    ScriptedDialogs dialogs;
    BackWin &f = start();
    // FileOpen needs an argument, while BringToFront is accepted with or without one. Unlike the
    // command line switches, the verbs depend on case, so "fileopen:" is refused.
    struct Case {
        QString command;
        bool accepted;
    } cases[] = {
        {"FileOpen:", false}, {":x", false}, {"fileopen:" + docs.filePath("a:b.txt"), false},
        {"Nothing", false}, {"BringToFront:", true}, {"BringToFront:zz", true},
        {"FileOpen:" + docs.filePath("a:b.txt"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.MDIForm_LinkExecute(c.command), c.accepted) << c.command.toStdString();
    // One document is the untitled one from the start and the other comes from the single accepted
    // FileOpen. The refused commands must not open anything.
    ASSERT_EQ(documents(f).size(), 2);
    EXPECT_EQ(documents(f).last()->CurFileName, docs.filePath("a:b.txt"));
}

TEST_F(StartupTest, SecondCopyHandsItsFileToTheFirstAndEnds)
{
    ScriptedMsgBox box([](const MsgBoxCall &) { return MsgBoxResult::No; });
    ScriptedDialogs dialogs;
    BackWin &f = start();
    const QString exe = QCoreApplication::applicationDirPath() + "/../src/app/quorvantine";
    if (!QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "program not built";
    // The running frame serves the default per-user name of this test's runtime folder.
    BackWin *first = &f;
    // The separate program looks for the default server name, while the fixture's frame uses a
    // random one. This further frame takes the default name and plays the first copy.
    auto served = std::make_unique<BackWin>();
    served->setInstanceName(SingleInstance::defaultServerName());
    ASSERT_TRUE(served->MDIForm_Load({}, docs.path()));
    ASSERT_TRUE(writeFile(docs.filePath("handed.txt"), "from the second copy\n"));

    QProcess second;
    // The environment is read after SetUp changed it, so the child gets this test's runtime folder
    // and works out the same server name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(docs.path());
    // The second copy needs an answer from the frame in this very process, so events must go on
    // being handled while it runs. A blocking wait would stop both sides. The timer ends the loop
    // after 15 seconds if the program hangs.
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    second.start(exe, {"handed.txt"});
    loop.exec();
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    // The child may end before its message has been handled here, so events are processed for a
    // limited number of rounds until the document appears.
    for (int i = 0; i < 50 && documents(*served).size() < 2; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(documents(*served).size(), 2);
    EXPECT_EQ(documents(*served).last()->CurFileName, docs.filePath("handed.txt"));
    // The frame under the other name must not have received the file.
    EXPECT_EQ(documents(*first).size(), 1);
    served->close();
}

TEST_F(StartupTest, ExitStopsAtTheFirstRefusalAndWritesNothing)
{
    BackWin &f = start();
    Mainwin *a = documents(f).first();
    Mainwin *b = f.newDocument();
    Mainwin *c = f.newDocument();
    for (Mainwin *m : {a, b, c}) {
        m->TextArea->setText("typed");
        m->Saved = false;
    }
    // Removed so that its absence after the refused exit and its presence after the completed one
    // both mean something.
    QFile::remove(prog() + "/FileInfo.ini");
    ScriptedMsgBox box;
    // No closes the first document without saving and Cancel stops at the second, so two of the
    // three documents remain and the last one is never asked about.
    box.queue(MsgBoxResult::No);
    box.queue(MsgBoxResult::Cancel);
    EXPECT_FALSE(f.close());
    QCoreApplication::processEvents();
    EXPECT_EQ(box.calls().size(), 2u);          // the third was not asked
    EXPECT_EQ(documents(f).size(), 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(prog() + "/FileInfo.ini"));

    // A normal exit afterwards writes the per-file information and removes the preview page.
    ASSERT_TRUE(writeFile(prog() + "/~Preview.html", "<html/>"));
    // One answer for each of the two documents still open and unsaved.
    box.queue(MsgBoxResult::No);
    box.queue(MsgBoxResult::No);
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(QFile::exists(prog() + "/~Preview.html"));
    EXPECT_TRUE(QFile::exists(prog() + "/FileInfo.ini"));
    frame.reset();
}

TEST_F(StartupTest, YesWithCancelledSaveDialogStopsTheExit)
{
    BackWin &f = start();
    Mainwin *doc = documents(f).first();
    doc->TextArea->setText("precious");
    doc->Saved = false;
    ScriptedMsgBox box;
    // Yes leads to a save dialog because the document has no file yet. Cancelling that dialog must
    // count as refusing the exit, or the text would be lost.
    ScriptedDialogs dialogs;   // the save dialog is cancelled
    box.queue(MsgBoxResult::Yes);
    EXPECT_FALSE(f.close());
    QCoreApplication::processEvents();
    ASSERT_EQ(documents(f).size(), 1);
    EXPECT_EQ(documents(f).first()->TextArea->Text(), "precious");
}

TEST_F(StartupTest, AMistypedSwitchIsNamedAndTheFileStillOpens)
{
    ASSERT_TRUE(writeFile(docs.filePath("file.sh"), "text\n"));
    ScriptedMsgBox box;
    ScriptedDialogs dialogs;
    BackWin &f = start({"/Foo", "file.sh"});
    ASSERT_EQ(box.calls().size(), 1u);
    // The expected text comes from the program's own function here; its wording is written out in
    // the test for unknown switches.
    EXPECT_EQ(box.calls()[0].prompt, invalidParameterMessage("/Foo"));
    ASSERT_EQ(documents(f).size(), 1);
    EXPECT_EQ(documents(f).first()->CurFileName, docs.filePath("file.sh"));
}

// A socket that cannot be made (its path too long for one) leaves a first copy that opens
// its file and says once that other copies cannot hand theirs over.
TEST_F(StartupTest, AServerThatCannotListenStillStartsAFirstCopy)
{
    ASSERT_TRUE(writeFile(docs.filePath("file.sh"), "text\n"));
    // A local socket address has room for a path of roughly a hundred bytes, so 200 more
    // characters make listening impossible.
    instance = runtime.path() + "/" + QString(200, 'x');
    ScriptedMsgBox box;
    ScriptedDialogs dialogs;
    BackWin &f = start({"file.sh"});
    ASSERT_EQ(documents(f).size(), 1);
    EXPECT_EQ(documents(f).first()->CurFileName, docs.filePath("file.sh"));
    EXPECT_TRUE(f.isVisible());
    // The notice is shown in the status bar, so it does not hold up the start as a message box
    // would.
    EXPECT_TRUE(f.statusBar()->currentMessage().contains("cannot arrive")) << f.statusBar()->currentMessage().toStdString();
}

// A copy that hands its file over writes nothing: not even the program folder.
TEST_F(StartupTest, ASecondCopyCreatesNoProgramFolder)
{
    // The first copy runs in a thread of its own, because MDIForm_Load of the second one occupies
    // this thread while it waits to be answered.
    QThread server;
    auto *first = new SingleInstance(instance);
    first->moveToThread(&server);
    server.start();
    bool listening = false;
    // The blocking call runs listen() in the server thread, where the object now lives, and
    // returns only when the result has been stored.
    QMetaObject::invokeMethod(first, [&] { listening = first->listen(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(listening);
    QStringList received;
    // The direct connection makes the lambda run in the server thread. The list it fills is
    // therefore read only after that thread has ended.
    QObject::connect(first, &SingleInstance::LinkExecute, first,
                     [&](const QString &verb, const QString &arg) { received << verb + ":" + arg; },
                     Qt::DirectConnection);

    ASSERT_TRUE(writeFile(docs.filePath("handed.txt"), "x\n"));
    const QString fresh = home.path() + "/never";
    qputenv("QUORVANTINE_HOME", fresh.toUtf8());
    BackWin second;
    second.setInstanceName(instance);
    // False means that the file went to the running copy and this one is to end without showing a
    // frame.
    EXPECT_FALSE(second.MDIForm_Load({"handed.txt"}, docs.path()));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_FALSE(second.isVisible());

    // Lets the server thread handle messages that are still waiting before the object goes away.
    QMetaObject::invokeMethod(first, [&] { QCoreApplication::processEvents(); }, Qt::BlockingQueuedConnection);
    // The object has to be deleted in the thread it belongs to, and this must happen before that
    // thread's event loop is stopped.
    QMetaObject::invokeMethod(first, [&] { delete first; }, Qt::BlockingQueuedConnection);
    server.quit();
    server.wait();
    EXPECT_EQ(received, (QStringList{"FileOpen:" + docs.filePath("handed.txt"), "BringToFront:"}));
}

// Under a file-size limit the program's writes fail (seeding the program folder already needs
// more), and the program goes on: the signal the system sends for it does not end it.
TEST_F(StartupTest, AFileSizeLimitDoesNotEndTheProgram)
{
    const QString exe = QCoreApplication::applicationDirPath() + "/../src/app/quorvantine";
    if (!QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "program not built";
    QProcess prog;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANTINE_HOME", home.path() + "/limited");
    prog.setProcessEnvironment(env);
    // This runs in the child between fork and exec, so the limit of 64 bytes applies to the
    // program and not to the test. Only calls allowed after a fork may be made here, and setrlimit
    // is a plain system call.
    prog.setChildProcessModifier([] {
        rlimit lim{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &lim);
    });
    prog.start(exe, {});
    ASSERT_TRUE(prog.waitForStarted(5000));
    const QString name = SingleInstance::defaultServerName();
    bool serving = false;
    // Waits at least 15 seconds in 150 rounds if the server does not appear, but stops at once
    // when it answers or the program ends. The short waitForFinished is the pause between attempts
    // and also notices an early end.
    for (int i = 0; i < 150 && !serving && prog.state() == QProcess::Running; ++i) {
        prog.waitForFinished(100);
        serving = SingleInstance::isRunning(name, 100);
    }
    // A program ended by the signal would no longer be running, so this is checked before it is
    // killed on purpose.
    EXPECT_EQ(prog.state(), QProcess::Running) << "exit status " << prog.exitStatus() << " code " << prog.exitCode();
    EXPECT_TRUE(serving);
    prog.kill();
    prog.waitForFinished(5000);
}
