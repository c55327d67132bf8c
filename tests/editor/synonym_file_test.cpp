// Synonym files as the document window writes them.

#include "common/settings.h"
#include "editor/fake_frame.h"
#include "editor/mainwin.h"
#include "editor/synonym_file.h"
#include "platform/msg_box.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Raw bytes, so the encoding and the line ends of a written file are compared as well as its
// words.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The word is stored in the item and is also its key in the collection.
Collection<Synonym> setOf(std::initializer_list<std::pair<QString, QString>> pairs)
{
    Collection<Synonym> set;
    for (const auto &[w, s] : pairs)
        set.add(Synonym{w, s}, w);
    return set;
}

} // namespace

TEST(SynonymFile, EqualsTheReferenceFiles)
{
    QTemporaryDir dir;
    const Collection<Synonym> set = setOf({{"fn", "function"}, {"Ret", "return"}});
    // The third path differs from the first only by a line feed in place of the blank, and must
    // give the same file: a line break in a path may not start a new line in the output.
    const struct {
        QString documentPath;
        const char *golden;
    } cases[] = {{"/home/u/my x.js", "named.syn"}, {"", "untitled.syn"}, {"/home/u/my\nx.js", "named.syn"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString out = dir.filePath(c.golden);
        ASSERT_TRUE(writeSynonymFile(out, set, c.documentPath));
        EXPECT_EQ(readBytes(out), readBytes(qvtest::dataDir() + "/synonyms/" + c.golden));
    }
}

TEST(SynonymFile, PairsTheFileCannotHoldAreLeftOutAndReported)
{
    resetSettings();
    QTemporaryDir dir;
    qvtest::FakeFrame frame;
    Mainwin win(frame);
    win.SetTemplate(kNoTemplate, true);
    win.CurFileName = "/home/u/my x.js";
    // Two of the four pairs hold a quote or a line feed. What remains, fn and Ret, is the set
    // behind named.syn, and the document path is the same too, so that reference file fits here.
    win.Synonyms = setOf({{"fn", "function"}, {"q\"uote", "alert"}, {"Ret", "return"}, {"nl", "a\nb"}});
    win.SSaved = false;
    // The answer is queued before the save, which asks for a file because it is given an empty
    // name.
    frame.saveAnswers.push_back(dir.filePath("named.syn"));
    ScriptedMsgBox box;
    ASSERT_TRUE(win.SaveSynonyms(QString()));
    // The dialog proposes no name of its own.
    EXPECT_EQ(frame.dialogFileName, "");
    EXPECT_EQ(readBytes(dir.filePath("named.syn")), readBytes(qvtest::dataDir() + "/synonyms/named.syn"));
    ASSERT_EQ(box.calls().size(), 1u);
    const QString said = box.calls()[0].prompt;
    EXPECT_TRUE(said.startsWith("2 synonyms were left out of ")) << said.toStdString();
    EXPECT_TRUE(said.contains("q\"uote")) << said.toStdString();
    // Leaving pairs out concerns the file alone: the window keeps its four synonyms, and the set
    // still counts as saved.
    EXPECT_EQ(win.Synonyms.count(), 4);
    EXPECT_TRUE(win.SSaved);
}
