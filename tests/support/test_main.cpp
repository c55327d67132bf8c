// One QApplication for the whole executable: widget tests need it, the others don't mind.
// Before any test runs, the executable moves onto folders of its own and makes sure that no
// dialog can wait for a user who is not there.
#include "support/test_env.h"

#include "platform/common_dialog.h"
#include "platform/msg_box.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace qvtest {

namespace {

QProcessEnvironment &caller()
{
    static QProcessEnvironment env;
    return env;
}

int scriptedModals = 0;

QString &root()
{
    static QString path;
    return path;
}

// Runtime folder (the single-instance socket), settings, program folder and home: a test run
// while the user's own editor is open must neither talk to it nor touch its files.
bool usePrivateFolders(const QString &base)
{
    const struct {
        const char *variable;
        const char *folder;
    } folders[] = {
        {"XDG_RUNTIME_DIR", "runtime"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},    {"HOME", "home"},
    };
    for (const auto &f : folders) {
        const QString path = base + QLatin1Char('/') + QLatin1String(f.folder);
        if (!QDir().mkpath(path))
            return false;
        qputenv(f.variable, QFile::encodeName(path));
    }
    // The runtime folder must be the user's alone, or Qt refuses it.
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qunsetenv("QUORVANTINE_HOME");
    return true;
}

QString dialogName(const QWidget *w)
{
    const QString title = QStringLiteral(" \"%1\"").arg(w->windowTitle());
    if (auto *box = qobject_cast<const QMessageBox *>(w))
        return QStringLiteral("message box") + title + QStringLiteral(": ") + box->text();
    if (qobject_cast<const QFileDialog *>(w))
        return QStringLiteral("file dialog") + title;
    if (qobject_cast<const QColorDialog *>(w))
        return QStringLiteral("colour dialog") + title;
    if (qobject_cast<const QFontDialog *>(w))
        return QStringLiteral("font dialog") + title;
    return QStringLiteral("dialog") + title + QStringLiteral(" (") +
           QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(')');
}

void failUnscripted(const QString &what)
{
    ADD_FAILURE() << "unscripted " << what.toStdString()
                  << " in a test: script its answer (ScriptedMsgBox / ScriptedDialogs)";
}

// The button Esc would press in a message box.
QAbstractButton *escapeOf(QMessageBox *box)
{
    if (!box)
        return nullptr;
    for (auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort})
        if (box->button(b))
            return box->button(b);
    return box->buttons().size() == 1 ? box->buttons().first() : nullptr;
}

// Program code asks through MsgBox and CommonDialog; with no script those fail the test and
// answer Cancel without opening anything.
void installFailingResponders()
{
    qv::setMsgBoxResponder([](const qv::MsgBoxCall &call) {
        failUnscripted(QStringLiteral("message box \"%1\": %2").arg(call.title, call.prompt));
        return qv::MsgBoxResult::Cancel;
    });
    qv::setDialogResponder([](const qv::DialogCall &call) {
        static const char *const kinds[] = {"file dialog", "file dialog", "colour dialog", "font dialog"};
        failUnscripted(QStringLiteral("%1 \"%2\"").arg(QLatin1String(kinds[int(call.kind)]), call.title));
        return qv::DialogAnswer::cancel();
    });
}

// Any other window that starts a modal loop of its own (QDialog::exec, Qt's static dialogs)
// fails the test and is closed from inside that loop. A modal window a test shows itself,
// without a loop, is left alone.
class ModalLoopGuard : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->isModal() && !ScriptedModal::active()) {
                const int level = QThread::currentThread()->loopLevel();
                QPointer<QWidget> guarded(w);
                QTimer::singleShot(0, w, [guarded, level] {
                    if (!guarded || !guarded->isVisible() ||
                        QThread::currentThread()->loopLevel() <= level)
                        return;
                    failUnscripted(dialogName(guarded));
                    if (QAbstractButton *esc = escapeOf(qobject_cast<QMessageBox *>(guarded.data())))
                        esc->click();
                    else if (auto *d = qobject_cast<QDialog *>(guarded.data()))
                        d->reject();
                    else
                        guarded->close();
                });
            }
        }
        return false;
    }
};

// A test that hangs all the same is named before the executable is stopped, so ctest's
// timeout does not have to find it.
class HangWatch : public ::testing::EmptyTestEventListener {
public:
    explicit HangWatch(int seconds) : m_limit(seconds)
    {
        m_thread = std::thread([this] { watch(); });
    }
    ~HangWatch() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = std::string(info.test_suite_name()) + "." + info.name();
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::seconds(1));
            if (m_running && std::chrono::steady_clock::now() - m_started > std::chrono::seconds(m_limit)) {
                std::fprintf(stderr, "\n%s has not ended after %d s: stopped\n", m_name.c_str(), m_limit);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    const int m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::string m_name;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_done = false;
};

} // namespace

ScriptedModal::ScriptedModal() { ++scriptedModals; }
ScriptedModal::~ScriptedModal() { --scriptedModals; }
bool ScriptedModal::active() { return scriptedModals > 0; }

QProcessEnvironment callerEnvironment() { return caller(); }
QString privateRoot() { return root(); }

} // namespace qvtest

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qvtest::caller() = QProcessEnvironment::systemEnvironment();
    QTemporaryDir folders;
    if (!folders.isValid() || !qvtest::usePrivateFolders(folders.path())) {
        std::fprintf(stderr, "cannot make the test's own folders under %s\n",
                     qPrintable(QDir::tempPath()));
        return 2;
    }
    qvtest::root() = folders.path();

    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        qvtest::installFailingResponders();
        qvtest::ModalLoopGuard guard;
        app.installEventFilter(&guard);
        const int limit = qEnvironmentVariableIntValue("QV_TEST_HANG_SECONDS");
        auto &listeners = ::testing::UnitTest::GetInstance()->listeners();
        auto *watch = new qvtest::HangWatch(limit > 0 ? limit : 300);
        listeners.Append(watch);
        status = RUN_ALL_TESTS();
        delete listeners.Release(watch);
    }
    return status;
}
