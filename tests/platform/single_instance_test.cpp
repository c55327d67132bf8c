#include "platform/single_instance.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <QThread>
#include <climits>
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
template <typename F> void runBesideTheLoop(F f)
{
    QThread *t = QThread::create(f);
    t->start();
    while (!t->isFinished())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    t->wait();
    delete t;
}
bool sendFromSecondCopy(const QString &name, const QStringList &commands, QList<bool> *acks)
{
    bool answered = false;
    runBesideTheLoop([&]() { answered = SingleInstance::sendExecute(commands, name, 3000, acks); });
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

// One server per user and desktop session, always inside a folder that only the user can
// enter: never the shared temporary folder, where another user could bind the name first.
TEST(SingleInstance, DefaultNameIsPerUserAndSessionInAPrivateFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTmp = qgetenv("TMPDIR"),
                     oldDisplay = qgetenv("DISPLAY"), oldWayland = qgetenv("WAYLAND_DISPLAY");
    auto restore = [&] {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTmp);
        oldDisplay.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", oldDisplay);
        oldWayland.isNull() ? qunsetenv("WAYLAND_DISPLAY") : qputenv("WAYLAND_DISPLAY", oldWayland);
    };
    const QString uid = QString::number(::getuid());
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":0");
    const QString first = SingleInstance::defaultServerName();
    qputenv("DISPLAY", ":1");
    const QString second = SingleInstance::defaultServerName();
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    const QString wayland = SingleInstance::defaultServerName();
    EXPECT_TRUE(first.contains("-" + uid + "-")) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_NE(wayland, second);

    // Without XDG_RUNTIME_DIR: a folder of the user's own, mode 0700, never the shared one.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    const QString fallback = SingleInstance::defaultServerName();
    if (!fallback.isEmpty()) {
        const QFileInfo dir(QFileInfo(fallback).absolutePath());
        EXPECT_NE(dir.absoluteFilePath(), QFileInfo(tmp.path()).absoluteFilePath());
        EXPECT_NE(dir.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_EQ(dir.ownerId(), ::getuid());
        EXPECT_EQ(dir.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                       | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
    }
    EXPECT_TRUE(QFileInfo(fallback).isAbsolute() || fallback.isEmpty()) << fallback.toStdString();

    // A folder made there first by another user is refused: no name at all then.
    if (::getuid() == 0) {
        const QString taken = tmp.path() + "/taken";
        ASSERT_TRUE(QDir().mkpath(taken));
        ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
        ::chmod(QFile::encodeName(taken).constData(), 0777);
        qputenv("XDG_RUNTIME_DIR", taken.toUtf8());
        const QString name = SingleInstance::defaultServerName();
        EXPECT_FALSE(name.startsWith(taken)) << name.toStdString();
    }
    restore();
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

// A peer that sends one enormous line gets a refusal at once and is cut off; the server
// reads no more of it and answers the next copy as before.
TEST(SingleInstance, AnOverlongLineIsRefusedQuicklyAndTheNextCopyIsServed)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("s");
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy opened(&first, &SingleInstance::FileOpen);

    QElapsedTimer t;
    t.start();
    bool refused = false, cut = false;
    runBesideTheLoop([&]() {
        QLocalSocket s;
        s.connectToServer(name);
        if (!s.waitForConnected(3000))
            return;
        s.write("FileOpen:/" + QByteArray(10 * 1024 * 1024, 'a') + "\n");
        while (s.state() == QLocalSocket::ConnectedState && s.waitForBytesWritten(3000)) {
        }
        while (s.isOpen() && !s.canReadLine() && s.waitForReadyRead(3000)) {
        }
        // the refusal may be lost with the connection while the peer is still writing
        refused = !s.isOpen() || !s.canReadLine() || s.readLine().trimmed() == "NAK";
        cut = s.state() != QLocalSocket::ConnectedState || s.waitForDisconnected(3000);
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(cut);
    EXPECT_LT(t.elapsed(), 20000);

    // a line without its end, longer than any path, is cut off too
    bool cutNoEnd = false;
    runBesideTheLoop([&]() {
        QLocalSocket s;
        s.connectToServer(name);
        if (!s.waitForConnected(3000))
            return;
        s.write(QByteArray(200 * 1024, 'x'));
        s.waitForBytesWritten(3000);
        cutNoEnd = s.waitForDisconnected(5000) || s.state() == QLocalSocket::UnconnectedState;
    });
    EXPECT_TRUE(cutNoEnd);

    // a path beyond the system's limit: NAK, though the line itself fits
    QList<bool> acks;
    EXPECT_TRUE(sendFromSecondCopy(name, {"FileOpen:/" + QString(PATH_MAX, 'p'), "FileOpen:/tmp/ok.txt"}, &acks));
    EXPECT_EQ(acks, (QList<bool>{false, true}));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), "/tmp/ok.txt");
}

// A socket at the name that another user owns is never talked to.
TEST(SingleInstance, ASocketOfAnotherUserIsNeverUsed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give the socket to another user";
    QTemporaryDir dir;
    const QString name = dir.filePath("s");
    QLocalServer other;
    ASSERT_TRUE(other.listen(name));
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    int connections = 0;
    QObject::connect(&other, &QLocalServer::newConnection, [&] {
        while (other.nextPendingConnection())
            ++connections;
    });
    EXPECT_FALSE(SingleInstance::isRunning(name, 500));
    QList<bool> acks;
    EXPECT_FALSE(sendFromSecondCopy(name, {"FileOpen:/home/u/secret.txt"}, &acks));
    QApplication::processEvents();
    EXPECT_EQ(connections, 0);
}
