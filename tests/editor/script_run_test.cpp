// The preview page of a document and the command a run line becomes.

#include "editor/script_run.h"
#include "support/test_paths.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Opened without text mode, so the line ends of the reference page count in the comparison. A file
// that cannot be opened fails the test through EXPECT, since ASSERT needs a void function, and
// gives an empty text.
QString golden(const char *name)
{
    QFile f(qvtest::dataDir() + QStringLiteral("/preview/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(PreviewPage, EqualsTheReferencePages)
{
    const struct {
        QString text;
        const char *file;
    } cases[] = {
        {"", "empty.html"},
        {"alert(1)", "script.html"},
        {"<HTML><body>x</body></HTML>", "html.html"},
        {"<p>frag</p>", "fragment.html"},
        {"var a = 1;\r\nalert(a);", "two_lines.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(javaScriptPreviewPage(c.text), golden(c.file));
    }
}

TEST(RunCommand, PathStaysOneArgumentWhereverItStands)
{
    setShellLauncher({});
    // The blank, the semicolon and the quotes would each split or end an argument if the path were
    // parsed as part of the command.
    const QString path = QStringLiteral("/home/u/my scripts/a;b \"q\".sh");
    // The marker gives way to the whole path without adding argument breaks: "diff %s %s.orig" has
    // two arguments, the path and the path with .orig joined on, although the path itself holds a
    // blank. Quotes group words of the command and are then gone.
    const struct {
        const char *name;
        QString command;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"once", "bash %s", "bash", {path}},
        {"twice", "diff %s %s.orig", "diff", {path, path + ".orig"}},
        {"upper case S is no marker", "bash %S", "bash", {"%S"}},
        {"no marker", "make -C /tmp", "make", {"-C", "/tmp"}},
        {"quoted program with blanks", "\"/opt/my tools/run\" -x %s", "/opt/my tools/run", {"-x", path}},
        {"inside an argument", "tool \"--file=%s\"", "tool", {"--file=" + path}},
        {"the program itself", "%s --now", path, {"--now"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ShellLaunch l = runCommandFor(c.command, path);
        EXPECT_EQ(l.kind, ShellLaunch::Program);
        EXPECT_EQ(l.target, c.program);
        EXPECT_EQ(l.arguments, c.arguments);
    }
}
