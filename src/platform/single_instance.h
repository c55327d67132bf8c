#pragma once
// Single running copy: the first copy serves the topic "Quorvantine|System" on a local socket
// that only its own user can reach; a second copy sends its execute strings ("FileOpen:" &
// path, "BringToFront:") and ends. One line per string (UTF-8); the server answers each with
// "ACK" or "NAK", as a DDE server acknowledges or refuses. Both ends talk only to a peer of
// their own user; a line longer than a path can make is refused and its sender cut off.
//
// Accepted commands are carried out from the event queue, and only when no modal dialog is
// open: a command that arrives during a modal dialog waits until it has closed.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace qv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Topic = "Quorvantine|System";

    // One socket per user and desktop session, in the user's own runtime folder: the name
    // carries the user id and the display. "" when there is no such folder.
    static QString defaultServerName();
    // The display part of the name ("none" without a display).
    static QString sessionName();

    // Checks an execute string: verb before the first ":" (at position 2 or later), argument
    // after it. "FileOpen" with a non-empty argument and "BringToFront" are accepted.
    static bool parseExecute(const QString &command, QString *verb, QString *argument);

    explicit SingleInstance(const QString &serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    QString serverName() const { return m_name; }

    // Starts serving. False when another copy answers on the name (or the socket cannot be
    // made); a socket left behind by a copy that died is removed first.
    bool listen();
    bool isListening() const;

    // Second copy: sends the strings in order to the running copy. True when a first copy
    // answered (acknowledged or refused); acks, when given, receive one flag per string sent.
    static bool sendExecute(const QStringList &commands, const QString &serverName = defaultServerName(),
                            int timeoutMs = 3000, QList<bool> *acks = nullptr);
    // Whether a running copy answers on the name.
    static bool isRunning(const QString &serverName = defaultServerName(), int timeoutMs = 1000);

    // Commands accepted but not yet carried out (waiting for the event queue or a modal dialog).
    int pendingCount() const { return int(m_pending.size()); }

signals:
    // Every accepted string, as verb and argument, when it is carried out.
    void LinkExecute(const QString &verb, const QString &argument);
    void FileOpen(const QString &path);
    void BringToFront();

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void schedule();
    void flush();

    QString m_name;
    QLocalServer *m_server = nullptr;
    QTimer *m_retry = nullptr;
    std::deque<std::pair<QString, QString>> m_pending;
    bool m_scheduled = false;
};

} // namespace qv
