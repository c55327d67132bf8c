/*
 * Checks how FileInfo records are turned into text and back. A record is a bracketed path, a
 * Synonyms line, a Template line and a blank line. FileInfoFile::format and parse are tried on
 * bytes in memory, then save and load on a temporary folder, including a write that fails part
 * way. The last test feeds the reader enough repeated records to expose time that grows with the
 * square of their number.
 */
#include "frame/file_info_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace qv;

namespace {

// Takes the template before the synonyms, while the written text and the expectations of the
// malformed-input test name the synonyms first.
FileInfo rec(const QString &file, const QString &tmpl, const QString &syn = QString())
{
    return FileInfo{file, tmpl, syn};
}

Collection<FileInfo> parsed(const QByteArray &bytes)
{
    Collection<FileInfo> c;
    FileInfoFile::parse(bytes, c);
    return c;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected text starts with these bytes exactly, so a change to the wording in the writer has
// to be made here too.
const char kHead[] =
    ";Quorvantine File Information file.  Delete only entire sections, please.  File may become "
    "corrupt otherwise.\r\n"
    ";Do not put any spaces around = signs, and make sure each section has a synonyms and a "
    "template value.  ; comments\r\n";

} // namespace

TEST(FileInfoFile, WritesTheExactLayoutAndReadsItBack)
{
    Collection<FileInfo> infos;
    infos.add(rec("/home/u/a.js", "/prog/JavaScript.def"), "/home/u/a.js");
    // The path has a closing bracket of its own. It survives because the reader takes all between
    // the first and the last character of the header line, not the text up to the first closing
    // bracket.
    infos.add(rec("/home/u/b [old].txt", "*none*", "/home/u/b.syn"), "/home/u/b [old].txt");

    const QByteArray expected = QByteArray(kHead)
        + "[/home/u/a.js]\r\nSynonyms=\r\nTemplate=/prog/JavaScript.def\r\n\r\n"
          "[/home/u/b [old].txt]\r\nSynonyms=/home/u/b.syn\r\nTemplate=*none*\r\n\r\n";
    EXPECT_EQ(FileInfoFile::format(infos), expected);

    const auto back = parsed(expected);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.item(1).FileName, "/home/u/a.js");
    EXPECT_EQ(back.item(1).UsesSynonyms, "");
    EXPECT_EQ(back.item(1).UsesTemplate, "/prog/JavaScript.def");
    EXPECT_EQ(back.item(2).FileName, "/home/u/b [old].txt");
    EXPECT_EQ(back.item(2).UsesSynonyms, "/home/u/b.syn");
    EXPECT_EQ(back.item(2).UsesTemplate, "*none*");
    // The key ignores letter case, like every collection key.
    EXPECT_NE(back.find("/HOME/U/A.JS"), nullptr);
}

TEST(FileInfoFile, NonAsciiPathsRoundTripAsUtf8)
{
    Collection<FileInfo> infos;
    const QString path = QStringLiteral("/home/u/r\u00e9sum\u00e9 \u65e5\u672c.txt");
    infos.add(rec(path, "/prog/T.def"), path);
    const QByteArray bytes = FileInfoFile::format(infos);
    EXPECT_TRUE(bytes.contains(path.toUtf8()));
    EXPECT_EQ(parsed(bytes).item(1).FileName, path);
}

TEST(FileInfoFile, ReaderSkipsMalformedInputAndKeepsTheSoundRecords)
{
    struct Case {
        const char *name;
        QByteArray body;
        std::vector<std::array<const char *, 3>> expect; // file, synonyms, template
    };
    // A record counts only when both its Synonyms and its Template line are found before the next
    // header or the end. In the case cut short, /a has its Synonyms line but meets [/b] first, so
    // just /b is kept. /a and /A are one key, and the later record replaces the earlier, spelling
    // included.
    const std::vector<Case> cases = {
        {"lf and lone cr line ends",
         "[/a]\nSynonyms=s\nTemplate=t\n\n[/b]\rSynonyms=\rTemplate=u\r",
         {{"/a", "s", "t"}, {"/b", "", "u"}}},
        {"header of one character",
         "[\r\n[/a]\r\nSynonyms=\r\nTemplate=t\r\n", {{"/a", "", "t"}}},
        {"empty header", "[]\r\nSynonyms=\r\nTemplate=x\r\n", {}},
        {"synonyms line missing before the end", "[/a]\r\nTemplate=t\r\n", {}},
        {"template line missing before the end", "[/a]\r\nSynonyms=s\r\n", {}},
        {"a block cut short by the next header",
         "[/a]\r\nSynonyms=s\r\n[/b]\r\nSynonyms=\r\nTemplate=tb\r\n", {{"/b", "", "tb"}}},
        {"two blocks for one path: the later wins",
         "[/a]\r\nSynonyms=\r\nTemplate=one\r\n[/A]\r\nSynonyms=\r\nTemplate=two\r\n",
         {{"/A", "", "two"}}},
        {"blank before = is not a synonyms line",
         "[/a]\r\nSynonyms =x\r\nSynonyms=y\r\nTemplate=t\r\n", {{"/a", "y", "t"}}},
        {"values are not trimmed", "[/a ]\r\nSynonyms= s\r\nTemplate=t \r\n",
         {{"/a ", " s", "t "}}},
        {"last character of the header is dropped whatever it is",
         "[/a)\r\nSynonyms=\r\nTemplate=t\r\n", {{"/a", "", "t"}}},
        {"binary junk", QByteArray("\xff\xfe\x00[\x01", 5), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = parsed(c.body);
        ASSERT_EQ(size_t(got.count()), c.expect.size());
        for (size_t i = 0; i < c.expect.size(); ++i) {
            const FileInfo &fi = got.item(qsizetype(i) + 1);
            EXPECT_EQ(fi.FileName, QString::fromUtf8(c.expect[i][0]));
            EXPECT_EQ(fi.UsesSynonyms, QString::fromUtf8(c.expect[i][1]));
            EXPECT_EQ(fi.UsesTemplate, QString::fromUtf8(c.expect[i][2]));
        }
    }
}

TEST(FileInfoFile, RecordsWithLineBreaksAreNotWritten)
{
    Collection<FileInfo> infos;
    // Written as it is, this path would come back as a second header, and the line break in the
    // next record would add a second Template line. The writer leaves out the whole record instead
    // of cutting the value.
    infos.add(rec("/a\n[/evil]", "t"), "/a\n[/evil]");
    infos.add(rec("/b", "t\r\nTemplate=x"), "/b");
    infos.add(rec("/c", "t"), "/c");
    const auto back = parsed(FileInfoFile::format(infos));
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.item(1).FileName, "/c");
}

TEST(FileInfoFile, SaveAndLoadThroughTheDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("FileInfo.ini");

    Collection<FileInfo> none;
    FileInfoFile::load(path, none); // a missing file is no error
    EXPECT_EQ(none.count(), 0);

    Collection<FileInfo> infos;
    infos.add(rec("/x.js", "/p/JS.def", "/x.syn"), "/x.js");
    QString error;
    ASSERT_TRUE(FileInfoFile::save(path, infos, &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), FileInfoFile::format(infos));

    Collection<FileInfo> back;
    FileInfoFile::load(path, back);
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.item(1).UsesSynonyms, "/x.syn");
}

TEST(FileInfoFile, FailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("FileInfo.ini");
    Collection<FileInfo> old;
    old.add(rec("/old.txt", "*none*"), "/old.txt");
    ASSERT_TRUE(FileInfoFile::save(path, old));
    const QByteArray before = readAll(path);

    // A disk that fills up half way: writes beyond 1 KiB fail (as root, folder permissions
    // would not stop the write, the size limit does).
    Collection<FileInfo> fresh;
    // A record here takes at least 72 bytes, so 200 of them come to more than 14,000 and are sure
    // to cross the limit of 1024.
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("/a/rather/long/folder/name/file%1.txt").arg(i);
        fresh.add(rec(name, "/p/T.def"), name);
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the file size limit. Ignored, it
    // lets the write fail with an error that save can report.
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = FileInfoFile::save(path, fresh, &error);
    // The limit holds for the whole process, so it and the signal handler are put back before the
    // checks, which may write output of their own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"FileInfo.ini"});
}

// 20,000 records, each written twice (3 MB): read in linear time, the later record wins.
// The bound only catches a quadratic blow-up.
TEST(FileInfoFile, RecordsWrittenTwiceReadInLinearTime)
{
    QByteArray bytes = kHead;
    // The first round writes T0 and the second T1 for the same 20,000 paths, so 40,000 blocks must
    // shrink to 20,000 records that name T1.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20000; ++i)
            bytes += "[/home/user/scripts/s" + QByteArray::number(i) + ".js]\r\nSynonyms=\r\nTemplate=/p/T"
                + QByteArray::number(round) + ".def\r\n\r\n";
    QElapsedTimer t;
    t.start();
    const auto infos = parsed(bytes);
    EXPECT_LT(t.elapsed(), 20000);
    ASSERT_EQ(infos.count(), 20000);
    EXPECT_EQ(infos.item(1).UsesTemplate, "/p/T1.def");
    EXPECT_EQ(infos.item("/home/user/scripts/s19999.js").UsesTemplate, "/p/T1.def");
}
