#pragma once
// The one place the editor hands control to the event loop in the middle of its work (long
// colouring, freezes, status panels). Code that yields re-checks its window afterwards: the
// window may have been closed meanwhile.

#include <functional>

namespace qv {

enum class YieldMode {
    All,          // every pending event, keys too (Esc stops a pass)
    KeepInput,    // user input waits in the queue, so keys typed meanwhile keep their order
};

// Runs the pending events as the mode says, or the test's replacement.
void yieldEvents(YieldMode mode);

// Replaces what yieldEvents does while it lives (tests: close the window or type inside a
// yield); the previous behaviour comes back at the end of the scope.
class ScopedYield {
public:
    explicit ScopedYield(std::function<void(YieldMode)> replacement);
    ~ScopedYield();
    ScopedYield(const ScopedYield &) = delete;
    ScopedYield &operator=(const ScopedYield &) = delete;

private:
    std::function<void(YieldMode)> m_previous;
};

} // namespace qv
