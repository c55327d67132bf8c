#pragma once
// Shared by the fuzz targets: a failed check prints what broke and aborts, so libFuzzer keeps
// the input and the replay test fails on it.

#include "platform/msg_box.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace qvfuzz {

[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "check failed: %s\n%s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

#define QVFUZZ_CHECK(cond, detail)                                                           \
    do {                                                                                     \
        if (!(cond))                                                                         \
            ::qvfuzz::fail(#cond, detail);                                                   \
    } while (0)

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// One application (offscreen) for the whole run, and every message box answered.
inline void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    qv::setMsgBoxResponder([](const qv::MsgBoxCall &) { return qv::MsgBoxResult::OK; });
}

// Splits an input in two at its first NUL byte (a template and a script, say).
inline std::pair<QByteArray, QByteArray> split(const QByteArray &in)
{
    const qsizetype nul = in.indexOf('\0');
    if (nul < 0)
        return {in, QByteArray()};
    return {in.left(nul), in.mid(nul + 1)};
}

} // namespace qvfuzz
