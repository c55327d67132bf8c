#pragma once
// A timer with an interval in milliseconds (0 stops it), one stored item and the ThatTime
// event, which repeats every interval until the interval is set to 0.

#include <QObject>
#include <QTimer>
#include <QVariant>

namespace qv {

class SubTimer : public QObject {
    Q_OBJECT
public:
    explicit SubTimer(QObject *parent = nullptr);

    int Interval() const { return m_interval; }
    // Setting an interval restarts the count from now; 0 (or less) stops the timer.
    void setInterval(int ms);
    bool isRunning() const { return m_timer.isActive(); }

    QVariant Item() const { return m_item; }
    void setItem(const QVariant &item) { m_item = item; }

signals:
    void ThatTime();

private:
    QTimer m_timer;
    int m_interval = 0;
    QVariant m_item;
};

} // namespace qv
