#include "platform/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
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
} // namespace

QString SingleInstance::defaultServerName()
{
    const QString name = QStringLiteral("quorvantine-system-%1").arg(::getuid());
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dir.isEmpty() && QDir(dir).exists())
        return QDir(dir).filePath(name);
    return name; // Qt places it in the temporary folder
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
    QLocalSocket s;
    s.connectToServer(serverName);
    const bool up = s.waitForConnected(timeoutMs);
    s.abort();
    return up;
}

bool SingleInstance::sendExecute(const QStringList &commands, const QString &serverName, int timeoutMs,
                                 QList<bool> *acks)
{
    if (acks)
        acks->clear();
    QLocalSocket s;
    s.connectToServer(serverName);
    if (!s.waitForConnected(timeoutMs))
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
        connect(sock, &QLocalSocket::readyRead, this, [this, sock]() { onReadyRead(sock); });
        connect(sock, &QLocalSocket::disconnected, sock, &QObject::deleteLater);
        if (sock->bytesAvailable() > 0)
            onReadyRead(sock);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *sock)
{
    while (sock->canReadLine()) {
        const QString command = decodeLine(sock->readLine());
        QString verb, arg;
        const bool ok = parseExecute(command, &verb, &arg);
        sock->write(ok ? "ACK\n" : "NAK\n");
        sock->flush();
        if (ok)
            m_pending.emplace_back(verb, arg);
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
