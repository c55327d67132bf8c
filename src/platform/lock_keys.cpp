#include "platform/lock_keys.h"

#include <QGuiApplication>

// X11's headers define names (None, Bool, KeyPress...) that clash with Qt's: they come last
// and this file uses nothing of Qt after them.
#if defined(QV_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#define QV_READ_X11 1
#endif

namespace qv {

namespace {

std::function<std::optional<bool>(LockKey)> &reader()
{
    static std::function<std::optional<bool>(LockKey)> r;
    return r;
}

#ifdef QV_READ_X11
std::optional<bool> x11State(LockKey key)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // The keyboard's named indicators first; the locked modifiers where it has none.
    const Atom name = XInternAtom(display, key == LockKey::Caps ? "Caps Lock" : "Num Lock", True);
    int index = 0;
    Bool on = False;
    if (name != None && XkbGetNamedIndicator(display, name, &index, &on, nullptr, nullptr))
        return on != False;
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return (state.locked_mods & (key == LockKey::Caps ? LockMask : Mod2Mask)) != 0;
}
#endif

} // namespace

std::optional<bool> lockKeyState(LockKey key)
{
    if (reader())
        return reader()(key);
#ifdef QV_READ_X11
    return x11State(key);
#else
    (void)key;
    return std::nullopt;
#endif
}

void setLockKeyReader(std::function<std::optional<bool>(LockKey)> r)
{
    reader() = std::move(r);
}

} // namespace qv
