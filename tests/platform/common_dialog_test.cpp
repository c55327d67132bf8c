/*
 * Checks how filter strings become Qt name filters, and how the file, colour and font calls behave
 * when a script answers them. ScriptedDialogs has to exist before a call is made, and each answer
 * is queued ahead of the call that takes it. The requests it recorded are then read back in call
 * order to see what the dialog passed on.
 */
#include "platform/common_dialog.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(CommonDialog, FilterStringsBecomeQtNameFilters)
{
    // A filter is read as name|pattern pairs. Semicolons turn into blanks and *.* into *, while a
    // last name without a pattern is dropped, so "A|*.a|Dangling" yields one entry.
    struct Case {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"Scripts|*.js", {"Scripts (*.js)"}},
        {"Web (*.htm;*.html)|*.htm;*.html|All Files|*.*",
         {"Web (*.htm;*.html) (*.htm *.html)", "All Files (*)"}},
        {"Others (*.ccc, *.ddd)|*.ccc;*.ddd", {"Others (*.ccc, *.ddd) (*.ccc *.ddd)"}},
        {"", {}},
        {"Lonely name", {}},
        {"A|*.a|Dangling", {"A (*.a)"}},
        // the name already shows its pattern: once only
        {"Template Definition File (*.def)|*.def|All Files (*.*)|*.*",
         {"Template Definition File (*.def)", "All Files (*.*) (*)"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommonDialog::qtFilters(c.filter), c.expected) << c.filter;
}

TEST(CommonDialog, ScriptedAnswersAndTheFolderPersists)
{
    ScriptedDialogs script;
    CommonDialog dlg;
    dlg.InitDir = "/start";
    // A name already in FileName must not come back as a result: a pick returns the queued path
    // and a cancel returns an empty string.
    dlg.FileName = "left over";
    script.queueFile("/tmp/x/a.js");
    EXPECT_EQ(dlg.getOpenFile("Open Script", "Scripts|*.js|All|*.*"), "/tmp/x/a.js");
    script.queueCancel();
    EXPECT_EQ(dlg.getSaveFile("Save Script As", "Scripts|*.js"), "");
    // The filter index counts from 1, so 2 means the Templates entry; it stays in FilterIndex for
    // the next call.
    script.queue(DialogAnswer::file("/tmp/y/b.def", 2));
    EXPECT_EQ(dlg.getOpenFile("Open Template", "Scripts|*.js|Templates|*.def"), "/tmp/y/b.def");
    EXPECT_EQ(dlg.FilterIndex, 2);
    EXPECT_EQ(dlg.getOpenFile("Again", "Only|*.x"), ""); // nothing queued: cancel

    const auto &calls = script.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, DialogKind::Open);
    EXPECT_EQ(calls[0].title, "Open Script");
    EXPECT_EQ(calls[0].filter, "Scripts|*.js|All|*.*");
    EXPECT_EQ(calls[0].initDir, "/start");
    EXPECT_EQ(calls[1].kind, DialogKind::Save);
    EXPECT_EQ(calls[1].initDir, "/tmp/x");  // from the last pick
    EXPECT_EQ(calls[2].initDir, "/tmp/x");  // a cancel leaves it
    EXPECT_EQ(calls[3].initDir, "/tmp/y");
    EXPECT_EQ(calls[3].filterIndex, 1);     // index 2 is not valid for a one-entry filter
}

TEST(CommonDialog, ColourReturnsItsArgumentOnCancelAndFontReportsCancel)
{
    ScriptedDialogs script;
    CommonDialog dlg;
    script.queueCancel();
    // A cancelled colour looks the same as picking the initial colour again, whereas getFont
    // returns an empty optional that callers can tell apart.
    EXPECT_EQ(dlg.getColour(0x0000FFu), 0x0000FFu);
    script.queue(DialogAnswer::pickColour(0x123456u));
    EXPECT_EQ(dlg.getColour(0x0000FFu), 0x123456u);
    ASSERT_EQ(script.calls().size(), 2u);
    EXPECT_EQ(script.calls()[1].kind, DialogKind::Colour);
    EXPECT_EQ(script.calls()[1].colour, 0x0000FFu);

    const QFont init("Courier New", 10);
    script.queueCancel();
    EXPECT_FALSE(dlg.getFont(init).has_value());
    QFont chosen("Arial", 12);
    chosen.setBold(true);
    script.queue(DialogAnswer::pickFont(chosen));
    auto got = dlg.getFont(init);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->family(), "Arial");
    EXPECT_TRUE(got->bold());
    // The request holds the font the dialog opened with, not the Arial that was picked.
    EXPECT_EQ(script.calls().back().font.family(), init.family());
}
