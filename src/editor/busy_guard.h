#pragma once
// Counts the operations of a window that yield to the event loop. While the count is above 0
// the window defers its close and refuses commands that would change its text.

namespace qv {

class BusyGuard {
public:
    explicit BusyGuard(int &counter) : m_counter(counter) { ++m_counter; }
    ~BusyGuard() { --m_counter; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    static bool isBusy(int counter) { return counter > 0; }

private:
    int &m_counter;
};

} // namespace qv
