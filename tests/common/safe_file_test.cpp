/*
 * Checks that writeWholeFile either replaces a file completely or leaves it as it was and gives a
 * message. Failures are forced by a missing folder and by a limit on file size. The folder listing
 * at the end of each test shows that no temporary file stays behind.
 */
#include "common/safe_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/file_size_limit.h"

using namespace qv;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(SafeFile, WritesAndReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(writeWholeFile(path, "first"));
    ASSERT_TRUE(writeWholeFile(path, "second\r\n"));
    EXPECT_EQ(readAll(path), QByteArray("second\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST(SafeFile, FailuresLeaveTheOldFileWholeAndSaySo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(writeWholeFile(path, "old contents"));

    QString error;
    EXPECT_FALSE(writeWholeFile(dir.filePath("missing/a.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    // 6000 bytes sit in the write buffer until the final flush; 64 KB fail while writing.
    for (int size : {6000, 64 * 1024}) {
        qvtest::FileSizeLimit limit(4096);
        // Cleared in each round, so that a message from the round before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(writeWholeFile(path, QByteArray(size, 'n'), &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
    }
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}
