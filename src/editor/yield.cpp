/*
 * Sends each yield to the event loop or to the function held in one shared slot; scopes must end
 * in reverse order of creation, because each puts back what it found.
 */
#include "editor/yield.h"

#include <QCoreApplication>

namespace qv {

namespace {
std::function<void(YieldMode)> &replacement()
{
    static std::function<void(YieldMode)> r;
    return r;
}
} // namespace

void yieldEvents(YieldMode mode)
{
    if (const auto &r = replacement()) {
        const auto keep = r; // a replacement may end its own scope
        keep(mode);
        return;
    }
    QCoreApplication::processEvents(mode == YieldMode::KeepInput ? QEventLoop::ExcludeUserInputEvents
                                                                 : QEventLoop::AllEvents);
}

// The old function is copied out before the body overwrites the slot.
ScopedYield::ScopedYield(std::function<void(YieldMode)> replacement_) : m_previous(replacement())
{
    replacement() = std::move(replacement_);
}

ScopedYield::~ScopedYield()
{
    replacement() = std::move(m_previous);
}

} // namespace qv
