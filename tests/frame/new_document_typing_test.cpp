// Typing into a document made from the New menu: each line typed gets its colours once the
// caret leaves it, on every line of the document, not only the first.

#include "open_fixture.h"

#include "editor/text_area_lines.h"
#include "platform/rich_text_box.h"
#include "support/mainwin_test_access.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <map>

using namespace qv;
using qvtest::FrameTest;

namespace {

// One step of the user: a named key or text typed character by character.
struct Step {
    Qt::Key key;
    const char *text;
};

struct Case {
    const char *name;
    const char *templateFile; // shipped template, or empty for the small one below
    std::vector<Step> steps;
    std::vector<std::pair<const char *, const char *>> lines; // text and paint, line by line
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// No initial text: the new document is empty.
const QByteArray kEmptyStart = "T: 0\r\n\r\n\r\nN: Plain\r\nX: pln\r\nD:  ;.()\r\nS: False\r\n"
                               "C: #0000FF\r\n;Red\r\n\r\nL: hello 0  1 True\r\n";

} // namespace

class NewDocumentTyping : public FrameTest, public ::testing::WithParamInterface<Case> {};

TEST_P(NewDocumentTyping, EveryTypedLineIsColouredOnceTheCaretLeavesIt)
{
    const Case &c = GetParam();
    if (*c.templateFile) {
        const QString name = QString::fromLatin1(c.templateFile);
        ASSERT_TRUE(QFile::copy(QDir(qvtest::shippedTemplates()).filePath(name),
                                QDir(homePath()).filePath(name)));
        m_ours << name;
    } else {
        ASSERT_TRUE(qvtest::writeFile(QDir(homePath()).filePath("plain.def"), kEmptyStart));
        m_ours << "plain.def";
    }
    BackWin &f = startFrame();
    ASSERT_TRUE(f.tools().clickTool("Template1"));
    auto *win = dynamic_cast<Mainwin *>(f.activeChild());
    ASSERT_NE(win, nullptr);
    RichTextBox &ta = *win->TextArea;
    // The initial text is put in as the control takes a text: the caret stays at its start.
    EXPECT_EQ(ta.SelStart(), 0);

    for (const Step &s : c.steps) {
        if (s.text)
            for (const char *p = s.text; *p; ++p)
                QTest::keyClick(ta.widget(), *p);
        else
            QTest::keyClick(ta.widget(), s.key);
    }

    // One character per colour: '.' the default, else the palette position (1-based).
    const QList<quint32> palette = [&] {
        QList<quint32> out;
        for (quint32 v : qv::testAccess(*win).templateModel().Colours)
            out << v;
        return out;
    }();
    ASSERT_EQ(ta.lineCount(), qsizetype(c.lines.size()));
    for (qsizetype l = 0; l < ta.lineCount(); ++l) {
        const std::vector<quint32> cols = textlines::lineColours(ta, l);
        QString paint;
        for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
            const qsizetype k = palette.indexOf(cols[i]);
            paint += k < 0 || cols[i] == ta.defaultColour() ? QChar('.') : QChar(char16_t(u'1' + k));
        }
        EXPECT_EQ(ta.lineText(l), QString::fromLatin1(c.lines[std::size_t(l)].first)) << "line " << l + 1;
        EXPECT_EQ(paint, QString::fromLatin1(c.lines[std::size_t(l)].second)) << "line " << l + 1;
    }
}

// Shell Script palette: 1 keywords, 2 comments, 4 built-ins.
INSTANTIATE_TEST_SUITE_P(
    Templates, NewDocumentTyping,
    ::testing::Values(
        Case{"ShellBelowInitialText",
             "shell.def",
             {{Qt::Key_Down, nullptr}, {Qt::Key_unknown, "echo hello"}, {Qt::Key_Return, nullptr},
              {Qt::Key_unknown, "if true"}, {Qt::Key_Return, nullptr}, {Qt::Key_unknown, "fi"},
              {Qt::Key_Up, nullptr}},
             {{"#!/bin/sh", "222222222"},
              {"echo hello", "4444......"},
              {"if true", "11.4444"},
              {"fi", "11"},
              {"", ""}}},
        // Typed where the caret starts, above the initial text.
        Case{"ShellAtCaretStart",
             "shell.def",
             {{Qt::Key_unknown, "echo one"}, {Qt::Key_Return, nullptr}, {Qt::Key_unknown, "echo two"},
              {Qt::Key_Return, nullptr}},
             {{"echo one", "4444...."},
              {"echo two", "4444...."},
              {"#!/bin/sh", "222222222"},
              {"", ""},
              {"", ""}}},
        Case{"EmptyDocument",
             "",
             {{Qt::Key_unknown, "say hello"}, {Qt::Key_Return, nullptr}, {Qt::Key_unknown, "hello two"},
              {Qt::Key_Return, nullptr}, {Qt::Key_unknown, "and hello"}, {Qt::Key_Up, nullptr}},
             {{"say hello", "....11111"}, {"hello two", "11111...."}, {"and hello", "....11111"}}}),
    [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });
