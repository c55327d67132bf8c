#pragma once
// The state of the Caps Lock and Num Lock keys as the window system tells it.

#include <functional>
#include <optional>

namespace qv {

enum class LockKey { Caps, Num };

// On or off; nothing where the window system does not tell (only X11 does, through its
// keyboard extension).
std::optional<bool> lockKeyState(LockKey key);

// Tests answer instead of the window system; an empty function restores it.
void setLockKeyReader(std::function<std::optional<bool>(LockKey)> reader);

} // namespace qv
