#include "platform/single_instance.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <QThread>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qv;

namespace {
QString uniqueName(const char *what)
{
    static int n = 0;
    return QStringLiteral("qv-test-%1-%2-%3").arg(QCoreApplication::applicationPid()).arg(what).arg(++n);
}

// The second copy runs its blocking client while the first copy's event loop keeps serving.
// Both live in this process, so the client runs on a thread of its own.
bool sendFromSecondCopy(const QString &name, const QStringList &commands, QList<bool> *acks)
{
    bool answered = false;
    QThread *t = QThread::create([&]() { answered = SingleInstance::sendExecute(commands, name, 3000, acks); });
    t->start();
    while (!t->isFinished())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    t->wait();
    delete t;
    return answered;
}
template <typename Pred> bool waitUntil(Pred pred, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}
} // namespace

TEST(SingleInstance, ExecuteStringsAreCheckedLikeTheTopic)
{
    struct Case {
        const char *command;
        bool accepted;
        const char *verb, *argument;
    } cases[] = {
        {"FileOpen:/home/u/a.js", true, "FileOpen", "/home/u/a.js"},
        {"FileOpen:C:\\x:y.txt", true, "FileOpen", "C:\\x:y.txt"}, // further colons belong to the path
        {"FileOpen:", false, "FileOpen", ""},
        {"BringToFront:", true, "BringToFront", ""},
        {"fileopen:/a", false, "fileopen", "/a"}, // verbs are exact
        {":FileOpen", false, "", ""},
        {"FileOpen", false, "", ""},
        {"Quit:now", false, "Quit", "now"},
    };
    for (const Case &c : cases) {
        QString verb, arg;
        EXPECT_EQ(SingleInstance::parseExecute(c.command, &verb, &arg), c.accepted) << c.command;
        if (*c.verb) {
            EXPECT_EQ(verb, c.verb) << c.command;
            EXPECT_EQ(arg, c.argument) << c.command;
        }
    }
}

TEST(SingleInstance, DefaultNameIsPerUser)
{
    EXPECT_TRUE(SingleInstance::defaultServerName().endsWith(QStringLiteral("-%1").arg(::getuid())));
}

TEST(SingleInstance, SecondCopyForwardsFileOpenAndBringToFront)
{
    const QString name = uniqueName("fwd");
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    std::vector<QString> got;
    QObject::connect(&first, &SingleInstance::FileOpen, [&](const QString &p) { got.push_back("open " + p); });
    QObject::connect(&first, &SingleInstance::BringToFront, [&]() { got.push_back("front"); });

    QList<bool> acks;
    ASSERT_TRUE(sendFromSecondCopy(name, {"FileOpen:/tmp/my docs/a\nb.js", "Nonsense", "BringToFront:"}, &acks));
    EXPECT_EQ(acks, (QList<bool>{true, false, true}));
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0], "open /tmp/my docs/a\nb.js");
    EXPECT_EQ(got[1], "front");

    // A second server on the same name refuses, as a second copy must.
    SingleInstance second(name);
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(SingleInstance::isRunning(name));
}

TEST(SingleInstance, NoFirstCopyMeansNoAnswer)
{
    EXPECT_FALSE(SingleInstance::sendExecute({"BringToFront:"}, uniqueName("none"), 300));
    EXPECT_FALSE(SingleInstance::isRunning(uniqueName("none"), 300));
}

TEST(SingleInstance, StaleSocketIsClearedAndOnlyTheUserCanReachIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stale.sock");
    const QByteArray native = QFile::encodeName(path);
    {
        // A copy that died leaves its socket behind: bound once, nobody listening.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path) - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(SingleInstance::isRunning(path, 300));

    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    EXPECT_TRUE(SingleInstance::isRunning(path));
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "group and others must not reach the socket";
}

TEST(SingleInstance, CommandsDuringAModalDialogWaitUntilItCloses)
{
    const QString name = uniqueName("modal");
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    QStringList opened;
    QObject::connect(&first, &SingleInstance::FileOpen, [&](const QString &p) { opened << p; });

    QDialog dlg;
    dlg.setModal(true);
    dlg.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dlg);
    ASSERT_TRUE(sendFromSecondCopy(name, {"FileOpen:/tmp/one.js", "FileOpen:/tmp/two.js"}, nullptr));
    QTest::qWait(300);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(first.pendingCount(), 2);
    dlg.close();
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (QStringList{"/tmp/one.js", "/tmp/two.js"}));
}
