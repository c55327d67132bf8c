/*
 * Checks the path helpers. The first two tests work on strings, with both slash and backslash as
 * separators: one splits paths into pieces, the other shortens them to a length. The last one
 * builds folders and files with mixed case in a temporary folder and lets GetTruePath find their
 * stored spelling there, so it needs a file system that tells Twin from twin.
 */
#include "common/file_parsing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

TEST(FileParsing, PathPieces)
{
    // folder keeps its last separator, so folder and name joined give the path again. The
    // extension starts after the last dot of the name: a dot in a folder does not count, nor does
    // the leading dot of .bashrc.
    struct Case { const char *path, *ext, *title, *name, *folder; };
    const Case cases[] = {
        {"a.tar.gz", "gz", "a.tar", "a.tar.gz", ""},
        {"noext", "", "noext", "noext", ""},
        {"C:\\x\\file.name.txt", "txt", "file.name", "file.name.txt", "C:\\x\\"},
        {"/home/u/script.sh", "sh", "script", "script.sh", "/home/u/"},
        {"/home/u/.bashrc", "", ".bashrc", ".bashrc", "/home/u/"},
        {"/home/u/.config.bak", "bak", ".config", ".config.bak", "/home/u/"},
        {"/home/my.dir/Makefile", "", "Makefile", "Makefile", "/home/my.dir/"},
        {"C:\\my.dir\\Makefile", "", "Makefile", "Makefile", "C:\\my.dir\\"},
        {"mixed\\win/unix\\f.js", "js", "f", "f.js", "mixed\\win/unix\\"},
        {"/folder/", "", "", "", "/folder/"},
        {"C:\\folder\\", "", "", "", "C:\\folder\\"},
        {"trailingdot.", "", "trailingdot", "trailingdot.", ""},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GetExtension(p), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(GetFileTitle(p), QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(GetFileName(p), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(GetPath(p), QString::fromUtf8(c.folder)) << c.path;
    }
}

TEST(FileParsing, ShortenPath)
{
    const QString p = QStringLiteral("C:\\Users\\Projects\\Scripts\\test.js");   // 33 chars
    // A path that fits is left alone. Otherwise "...\" takes four characters, which leaves the
    // budgets named below, such as 28 - 4 = 24. In the k formula, 15 is the length of
    // Scripts\test.js and 3 that of "..\".
    EXPECT_EQ(ShortenPath(p, 33), p);
    EXPECT_EQ(ShortenPath(p, 100), p);
    // budget 24: "Projects\Scripts\test.js" fits exactly, no room for letters of "Users"
    EXPECT_EQ(ShortenPath(p, 28), QStringLiteral("...\\Projects\\Scripts\\test.js"));
    // budget 23: "Projects" no longer fits; k = 23 - 15 - 3 = 5
    EXPECT_EQ(ShortenPath(p, 27), QStringLiteral("...\\Proje..\\Scripts\\test.js"));
    // budget 20: k = 2, the example of the format
    EXPECT_EQ(ShortenPath(p, 24), QStringLiteral("...\\Pr..\\Scripts\\test.js"));
    // budget 18: k = 0, no folder letters
    EXPECT_EQ(ShortenPath(p, 22), QStringLiteral("...\\Scripts\\test.js"));
    // even the file name does not fit: kept whole
    EXPECT_EQ(ShortenPath(p, 10), QStringLiteral("...\\test.js"));
    EXPECT_EQ(ShortenPath(p, 2), QStringLiteral("...\\test.js"));
    EXPECT_EQ(ShortenPath(p, -3), QStringLiteral("...\\test.js"));
    // The dots are followed by the separator the path itself uses. Again 24 - 4 - 15 - 3 leaves
    // two letters, Pr.
    EXPECT_EQ(ShortenPath(QStringLiteral("/home/user/Projects/Scripts/test.js"), 24),
              QStringLiteral(".../Pr../Scripts/test.js"));
    const QString longName = QString(50, QLatin1Char('n'));
    // The result has 54 characters for a limit of 30: a caller cannot rely on the limit when the
    // file name is long.
    EXPECT_EQ(ShortenPath(QStringLiteral("/a/") + longName, 30), QStringLiteral(".../") + longName);
}

TEST(FileParsing, GetTruePathOnDisk)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir root(tmp.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Program Files/MixedCase")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Twin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("twin")));
    QFile f(root.filePath(QStringLiteral("Program Files/MixedCase/Script.JS")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile hidden(root.filePath(QStringLiteral(".Hidden")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    // The expected paths start with this prefix, so links in the temporary path have to be
    // resolved first.
    const QString base = QDir(tmp.path()).canonicalPath();   // the temp folder as stored

    EXPECT_EQ(GetTruePath(base + QStringLiteral("/program files/mixedcase/script.js")),
              base + QStringLiteral("/Program Files/MixedCase/Script.JS"));
    // Backslashes are accepted as separators and come back as slashes. A trailing separator, in
    // the next check, is dropped.
    EXPECT_EQ(GetTruePath(base + QStringLiteral("\\PROGRAM FILES\\MixedCase\\SCRIPT.js")),
              base + QStringLiteral("/Program Files/MixedCase/Script.JS"));
    EXPECT_EQ(GetTruePath(base + QStringLiteral("/program files/")),
              base + QStringLiteral("/Program Files"));
    EXPECT_EQ(GetTruePath(base + QStringLiteral("/.hidden")), base + QStringLiteral("/.Hidden"));
    // exact names win over their case-insensitive twins; ambiguous ones are not guessed
    EXPECT_EQ(GetTruePath(base + QStringLiteral("/twin")), base + QStringLiteral("/twin"));
    // TWIN fits both Twin and twin and equals neither, so the result is empty, as it is for a
    // missing folder.
    EXPECT_EQ(GetTruePath(base + QStringLiteral("/TWIN")), QString());
    EXPECT_EQ(GetTruePath(base + QStringLiteral("/program files/missing/script.js")), QString());
    // The star is an ordinary character of a name here; it must not match Script.JS.
    EXPECT_EQ(GetTruePath(base + QStringLiteral("/Program Files/MixedCase/Script.*")), QString());
    EXPECT_EQ(GetTruePath(QString()), QString());
    EXPECT_EQ(GetTruePath(QStringLiteral("/")), QStringLiteral("/"));

    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. The check in between is an EXPECT, which does not leave the function when it fails.
    const QString old = QDir::currentPath();
    QDir::setCurrent(base);
    EXPECT_EQ(GetTruePath(QStringLiteral("program files")), base + QStringLiteral("/Program Files"));
    QDir::setCurrent(old);
}
