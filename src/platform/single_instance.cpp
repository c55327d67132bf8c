#include "platform/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <climits>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {
// Each string travels percent-encoded on its own line, so a path may hold any character.
QByteArray encodeLine(const QString &s)
{
    return QUrl::toPercentEncoding(s) + '\n';
}

QString decodeLine(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line));
}

// The longest line a copy can need: a verb and a path of the system's longest, every byte
// percent-encoded, and its line end.
constexpr qint64 kMaxLine = 3 * PATH_MAX + 64;

// The user at the other end of a connected socket, or -1 when it cannot be told.
qint64 peerUid(const QLocalSocket &s)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(s.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return qint64(cred.uid);
}

bool peerIsThisUser(const QLocalSocket &s) { return peerUid(s) == qint64(::getuid()); }

// Connects only to a socket of this user: the file is checked before, the peer after.
bool connectToOwn(QLocalSocket &s, const QString &serverName, int timeoutMs)
{
    const QFileInfo fi(serverName);
    if (QDir::isAbsolutePath(serverName) && fi.exists() && fi.ownerId() != ::getuid())
        return false;
    s.connectToServer(serverName);
    if (!s.waitForConnected(timeoutMs))
        return false;
    if (!peerIsThisUser(s)) {
        s.abort();
        return false;
    }
    return true;
}
} // namespace

QString SingleInstance::sessionName()
{
    // The desktop session: the Wayland display, else the X display; other sessions of the
    // same user (another display, a remote desktop) get servers of their own.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    QString out;
    for (QChar c : display)
        out += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'.' || c == u'-' ? c : QChar(u'_');
    return out.isEmpty() ? QStringLiteral("none") : out.left(64);
}

QString SingleInstance::defaultServerName()
{
    // Qt's runtime folder is the user's own: it is made with mode 0700 and refused when
    // another user owns it. Without one there is no name another user could not take first.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return QString();
    return QDir(dir).filePath(
        QStringLiteral("quorvantine-system-%1-%2").arg(::getuid()).arg(sessionName()));
}

bool SingleInstance::parseExecute(const QString &command, QString *verb, QString *argument)
{
    const qsizetype colon = command.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return false;
    const QString v = command.left(colon);
    const QString a = command.mid(colon + 1);
    if (verb)
        *verb = v;
    if (argument)
        *argument = a;
    if (v == QLatin1String("FileOpen"))
        return !a.isEmpty();
    return v == QLatin1String("BringToFront");
}

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName), m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(100);
    connect(m_retry, &QTimer::timeout, this, &SingleInstance::flush);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    if (m_name.isEmpty())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    // Ask first: with the user-only option Qt binds in a private folder and renames the socket
    // into place, which would silently take the name from a running copy.
    if (isRunning(m_name))
        return false;
    // Whatever is left at the name belongs to a copy that ended without cleaning up.
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

bool SingleInstance::isRunning(const QString &serverName, int timeoutMs)
{
    if (serverName.isEmpty())
        return false;
    QLocalSocket s;
    const bool up = connectToOwn(s, serverName, timeoutMs);
    s.abort();
    return up;
}

bool SingleInstance::sendExecute(const QStringList &commands, const QString &serverName, int timeoutMs,
                                 QList<bool> *acks)
{
    if (acks)
        acks->clear();
    if (serverName.isEmpty())
        return false;
    QLocalSocket s;
    if (!connectToOwn(s, serverName, timeoutMs))
        return false;
    bool answered = true;
    for (const QString &c : commands) {
        s.write(encodeLine(c));
        if (!s.waitForBytesWritten(timeoutMs) && s.bytesToWrite() > 0) {
            answered = false;
            break;
        }
        while (!s.canReadLine() && s.waitForReadyRead(timeoutMs)) {
        }
        if (!s.canReadLine()) {
            answered = false;
            break;
        }
        const QByteArray reply = s.readLine().trimmed();
        if (acks)
            acks->append(reply == "ACK");
    }
    s.disconnectFromServer();
    return answered;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *sock = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*sock)) {
            sock->abort();
            sock->deleteLater();
            continue;
        }
        sock->setReadBufferSize(kMaxLine + 1); // no more is ever read ahead of a line end
        connect(sock, &QLocalSocket::readyRead, this, [this, sock]() { onReadyRead(sock); });
        connect(sock, &QLocalSocket::disconnected, sock, &QObject::deleteLater);
        if (sock->bytesAvailable() > 0)
            onReadyRead(sock);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *sock)
{
    bool cutOff = false;
    while (sock->canReadLine()) {
        const QByteArray line = sock->readLine(kMaxLine + 1);
        if (!line.endsWith('\n')) {
            cutOff = true; // longer than any name a copy can send
            break;
        }
        const QString command = decodeLine(line);
        QString verb, arg;
        bool ok = parseExecute(command, &verb, &arg);
        if (ok && verb == QLatin1String("FileOpen") && arg.toUtf8().size() >= PATH_MAX)
            ok = false;
        sock->write(ok ? "ACK\n" : "NAK\n");
        sock->flush();
        if (ok)
            m_pending.emplace_back(verb, arg);
    }
    // A peer that sends more than a line without its end is not a copy of this program.
    if (cutOff || (!sock->canReadLine() && sock->bytesAvailable() > kMaxLine)) {
        sock->write("NAK\n");
        disconnect(sock, &QLocalSocket::readyRead, this, nullptr);
        sock->disconnectFromServer();
        QTimer::singleShot(1000, sock, [sock] { sock->abort(); }); // one that keeps sending
    }
    if (!m_pending.empty())
        schedule();
}

void SingleInstance::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // From the event queue, so the acknowledgement reaches the client first.
    QTimer::singleShot(0, this, &SingleInstance::flush);
}

void SingleInstance::flush()
{
    m_scheduled = false;
    QPointer<SingleInstance> self(this);
    while (self && !m_pending.empty()) {
        if (QApplication::activeModalWidget()) {
            m_retry->start(); // wait until the dialog has closed
            return;
        }
        const auto [verb, arg] = m_pending.front();
        m_pending.pop_front();
        emit LinkExecute(verb, arg);
        if (!self)
            return;
        if (verb == QLatin1String("FileOpen"))
            emit FileOpen(arg);
        else
            emit BringToFront();
    }
}

} // namespace qv
