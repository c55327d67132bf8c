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

// While one lives, windows that start a modal loop are the test's to drive (whileModal) and
// are not failed as unscripted.
class ScriptedModal {
public:
    ScriptedModal();
    ~ScriptedModal();
    ScriptedModal(const ScriptedModal &) = delete;
    ScriptedModal &operator=(const ScriptedModal &) = delete;
    static bool active();
};

} // namespace qvtest
