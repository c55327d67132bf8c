#pragma once
// What every test executable does before its first test (tests/support/test_main.cpp).

#include <QProcessEnvironment>
#include <QString>

namespace qvtest {

// The environment the executable was started with, before its folders were replaced.
QProcessEnvironment callerEnvironment();
// The temporary folder that holds this executable's own runtime, settings, data and home
// folders (removed when it ends).
QString privateRoot();

} // namespace qvtest
