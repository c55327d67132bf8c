// Golden colour files: real scripts coloured by the shipped templates, compared with the colour
// runs kept beside them in tests/data/colour/. Each script is coloured as a whole (as opening
// it does) and again line by line in order (as typing does), and the two must agree.
//
// When a change of the colours is meant, rewrite the references and review their diff:
//   QV_REWRITE_GOLDEN=1 build/tests/editor_tests --gtest_filter='GoldenColour*'

#include "common/settings.h"
#include "editor/mainwin.h"
#include "editor/program_change.h"
#include "editor/text_area_lines.h"
#include "fake_frame.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "support/test_paths.h"
#include "support/mainwin_test_access.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::dataDir;
using qvtest::sourceDir;

namespace {

struct Golden {
    const char *script;      // in tests/data/colour/
    const char *templateDef; // shipped, in data/templates/
};

const Golden kGolden[] = {
    {"sample.js", "javascript.def"},
    {"sample.py", "python.def"},
    {"sample.sh", "shell.def"},
};

// Lines where colouring one line at a time does not give what the whole document gives because
// the line pass has its own rules, kept here so that any other difference fails. Remove an
// entry once the line agrees (the test then says so).
struct KnownDifference {
    const char *script;
    qsizetype line; // 1-based
    const char *why;
};
const KnownDifference kKnownDifferences[] = {
    // The line pass tests only a start word's first occurrence after the search position as a
    // whole word; here that is the "in" inside "line".
    {"sample.py", 25, "'in' of 'for line in f:' stays uncoloured when the line is coloured alone"},
};

bool knownDifference(const char *script, qsizetype line)
{
    for (const KnownDifference &k : kKnownDifferences)
        if (qstrcmp(k.script, script) == 0 && k.line == line)
            return true;
    return false;
}

QString colourDir() { return dataDir() + QStringLiteral("/colour"); }

// One line of the reference: the line's runs of one colour, "column+length #RRGGBB" for each
// run not in the default colour; the line break's colour ends the line after "|".
QString runsOf(const RichTextBox &ta, qsizetype line)
{
    const std::vector<quint32> cols = textlines::lineColours(ta, line);
    const quint32 deflt = textlines::defaultColour(ta);
    auto hex = [](quint32 c) {
        const QColor q = RichTextBox::toQColor(c);
        return QStringLiteral("#%1%2%3")
            .arg(q.red(), 2, 16, QLatin1Char('0'))
            .arg(q.green(), 2, 16, QLatin1Char('0'))
            .arg(q.blue(), 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    QStringList runs;
    const std::size_t text = cols.empty() ? 0 : cols.size() - 1;
    for (std::size_t i = 0; i < text;) {
        std::size_t e = i;
        while (e < text && cols[e] == cols[i])
            ++e;
        if (cols[i] != deflt)
            runs << QStringLiteral("%1+%2 %3").arg(i).arg(e - i).arg(hex(cols[i]));
        i = e;
    }
    QString out = runs.join(QLatin1Char(' '));
    if (!cols.empty() && cols.back() != deflt)
        out += QStringLiteral(" | ") + hex(cols.back());
    return out;
}

QStringList runsOfAll(const RichTextBox &ta)
{
    QStringList out;
    for (qsizetype l = 0; l < ta.lineCount(); ++l)
        out << runsOf(ta, l);
    return out;
}

class GoldenColour : public ::testing::TestWithParam<Golden> {
protected:
    void SetUp() override
    {
        resetSettings();
        settings().UseColours = true;
        settings().ReducedColours = false;
    }

    // A window on the script with the template, coloured as opening the script colours it.
    std::unique_ptr<Mainwin> openColoured(const QString &script, const QString &def)
    {
        auto win = std::make_unique<Mainwin>(frame);
        frame.active = win.get();
        win->ensureLoaded();
        EXPECT_TRUE(win->SetTemplate(def, true));
        win->OpenFile(script);
        return win;
    }

    qvtest::FakeFrame frame;
    ScriptedMsgBox noMessages;
};

} // namespace

TEST_P(GoldenColour, WholeDocumentAndLineByLineMatchTheReference)
{
    const Golden &g = GetParam();
    const QString script = colourDir() + QLatin1Char('/') + QLatin1String(g.script);
    const QString def = sourceDir() + QStringLiteral("/data/templates/") + QLatin1String(g.templateDef);
    const QString reference = script + QStringLiteral(".colours");

    auto whole = openColoured(script, def);
    ASSERT_GT(whole->ColWords.count(), 0) << "template not read: " << def.toStdString();
    const QStringList wholeRuns = runsOfAll(*whole->TextArea);
    EXPECT_TRUE(noMessages.calls().empty());

    if (qEnvironmentVariableIsSet("QV_REWRITE_GOLDEN")) {
        QFile out(reference);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(wholeRuns.join(QLatin1Char('\n')).toUtf8() + '\n');
        GTEST_SKIP() << "rewrote " << reference.toStdString();
    }

    QFile in(reference);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no reference: " << reference.toStdString()
                                              << " (QV_REWRITE_GOLDEN=1 writes it)";
    QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    if (!expected.isEmpty() && expected.back().isEmpty())
        expected.removeLast();
    ASSERT_EQ(wholeRuns.size(), expected.size());
    for (qsizetype l = 0; l < expected.size(); ++l)
        EXPECT_EQ(wholeRuns[l].toStdString(), expected[l].toStdString()) << g.script << " line " << l + 1 << ": "
                                             << whole->TextArea->lineText(l).toStdString();

    // The same text put in without colour, then coloured one line at a time from the top.
    auto lines = openColoured(script, def);
    {
        ProgramChange change(qv::testAccess(*lines).DontChange(), qv::testAccess(*lines).UndoMode());
        const QString text = lines->TextArea->Text();
        lines->TextArea->setText(QString());
        lines->TextArea->setText(text);
    }
    for (qsizetype l = 1; l <= lines->TextArea->lineCount(); ++l)
        qv::testAccess(*lines).ColourLines(l, l);
    const QStringList lineRuns = runsOfAll(*lines->TextArea);
    ASSERT_EQ(lineRuns.size(), expected.size());
    for (qsizetype l = 0; l < expected.size(); ++l) {
        if (knownDifference(g.script, l + 1)) {
            EXPECT_NE(lineRuns[l].toStdString(), expected[l].toStdString())
                << g.script << " line " << l + 1 << " now agrees: remove it from kKnownDifferences";
            continue;
        }
        EXPECT_EQ(lineRuns[l].toStdString(), expected[l].toStdString())
            << g.script << " line " << l + 1 << " coloured line by line: " << lines->TextArea->lineText(l).toStdString();
    }
    EXPECT_EQ(lines->TextArea->Text(), whole->TextArea->Text()) << "colouring never changes the text";
}

INSTANTIATE_TEST_SUITE_P(ShippedTemplates, GoldenColour, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) {
                             std::string n = info.param.script;
                             for (char &c : n)
                                 if (c == '.')
                                     c = '_';
                             return n;
                         });
