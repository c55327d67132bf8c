/*
 * Checks how a shell command line is cut into program and parameters, how the parameters become an
 * argument list, and where ShellOpen sends the result. The first two tests feed tables of input
 * straight to the two splitting functions. The last two run ShellOpen as a whole: once with a
 * recording launcher in place of the real start, once with a real start that fails. ScriptedMsgBox
 * keeps the message boxes raised meanwhile, so a test can tell a silent success from a reported
 * failure.
 */
#include "platform/msg_box.h"
#include "platform/shell_open.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

TEST(ShellOpen, SplitsProgramFromParametersOnce)
{
    struct Case {
        const char *command, *program, *parameters;
    } cases[] = {
        {"\"/opt/my app/run\" -x file", "/opt/my app/run", "-x file"}, // separating blank dropped
        {"\"/opt/my app/run\"", "/opt/my app/run", ""},
        {"node /tmp/a b.js", "node", "/tmp/a b.js"},
        {"firefox", "firefox", ""},
        {"\"unterminated prog", "unterminated prog", ""}, // the rest is the program
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const ShellCommand s = splitShellCommand(c.command);
        EXPECT_EQ(s.program, c.program) << c.command;
        EXPECT_EQ(s.parameters, c.parameters) << c.command;
    }
}

TEST(ShellOpen, ParametersSplitLikeACommandLineWithoutAShell)
{
    struct Case {
        const char *parameters;
        QStringList args;
    } cases[] = {
        {"-x file", {"-x", "file"}},
        {"\"/tmp/my docs/a.js\" --flag", {"/tmp/my docs/a.js", "--flag"}},
        {"a;rm -rf ~ $(id) `x` | y", {"a;rm", "-rf", "~", "$(id)", "`x`", "|", "y"}}, // nothing expands
        {"say \"he said \"\"hi\"\"\" \\\"q", {"say", "he said \"hi\"", "\"q"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"\"\"", {""}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitArguments(c.parameters), c.args) << c.parameters;
}

TEST(ShellOpen, DocumentsAndUrlsGoToTheDesktopProgramsStartDirectly)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("~Preview.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    std::vector<ShellLaunch> seen;
    // Returning true reports a successful start, which is why no message box may turn up at the
    // end.
    setShellLauncher([&](const ShellLaunch &l) {
        seen.push_back(l);
        return true;
    });
    ScriptedMsgBox box;
    ShellOpen("\"" + page + "\"");
    // Nothing is quoted here, so the first blank ends the target: it stops at "q=a" and the "b" is
    // left over.
    ShellOpen("https://example.org/help?q=a b");
    ShellOpen("mailto:someone@example.org");
    ShellOpen("/usr/bin/env python3 \"" + dir.filePath("my script.py") + "\"");
    // The launcher is shared by the whole process and this one holds seen by reference, so it has
    // to be taken out before the test returns.
    setShellLauncher(nullptr);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, ShellLaunch::Document);
    EXPECT_EQ(seen[0].target, page);
    EXPECT_EQ(seen[1].kind, ShellLaunch::Url);
    EXPECT_EQ(seen[1].target, "https://example.org/help?q=a");
    EXPECT_EQ(seen[2].kind, ShellLaunch::Url);
    EXPECT_EQ(seen[3].kind, ShellLaunch::Program);
    EXPECT_EQ(seen[3].target, "/usr/bin/env");
    EXPECT_EQ(seen[3].arguments, (QStringList{"python3", dir.filePath("my script.py")}));
    EXPECT_TRUE(box.calls().empty());
}

TEST(ShellOpen, FailureShowsTheErrorMessage)
{
    ScriptedMsgBox box;
    const QString cmd = "/no/such/program-qv --x";
    ShellOpen(cmd); // the real start fails
    ASSERT_EQ(box.calls().size(), 1u);
    // The message quotes the command as it was given, parameters included, not just the program
    // that failed.
    EXPECT_EQ(box.calls()[0].prompt, "An error occured when trying to execute the command:\r\n\r\n" + cmd);
    EXPECT_EQ(box.calls()[0].title, "Error");
    EXPECT_EQ(box.calls()[0].buttons, MsgBoxIcon::Critical);
}
