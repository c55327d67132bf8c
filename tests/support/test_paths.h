#pragma once
#include <QString>
#include <QtGlobal>

namespace qvtest {
// Folder of tests/data in the source tree.
inline QString dataDir() { return qEnvironmentVariable("QV_TEST_DATA"); }
// Top of the source tree (for data/templates and the like).
inline QString sourceDir() { return qEnvironmentVariable("QV_SOURCE_DIR"); }
}
