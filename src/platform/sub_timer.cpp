/*
 * Relays a repeating QTimer's timeout as ThatTime; an interval below 0 is stored as 0.
 */
#include "platform/sub_timer.h"

namespace qv {

SubTimer::SubTimer(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &SubTimer::ThatTime);
}

void SubTimer::setInterval(int ms)
{
    m_interval = ms > 0 ? ms : 0;
    if (m_interval == 0)
        m_timer.stop();
    else
        m_timer.start(m_interval);
}

} // namespace qv
