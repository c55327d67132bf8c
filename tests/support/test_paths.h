#pragma once
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace qvtest {
// Folder of tests/data in the source tree.
inline QString dataDir() { return qEnvironmentVariable("QV_TEST_DATA"); }
// Top of the source tree (for data/templates and the like).
inline QString sourceDir() { return qEnvironmentVariable("QV_SOURCE_DIR"); }
// The shipped templates, also when a test runs by hand outside ctest.
inline QString shippedTemplates()
{
    QString src = sourceDir();
    if (src.isEmpty())
        src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return QDir(src).filePath(QStringLiteral("data/templates"));
}
}
