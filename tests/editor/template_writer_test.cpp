/*
 * Checks the text that templateDefinitionText builds and the file that writeTemplateDefinition
 * saves, using one definition full of awkward values. The exact layout is compared first; then the
 * file is loaded through SetTemplateModel and its fields are set against their source, so writer
 * and reader are held to one format. The last test makes writes fail and expects the old contents
 * to survive.
 */
#include "editor/template_file.h"
#include "editor/template_model.h"
#include "platform/msg_box.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "support/records_fixture.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"

using namespace qv;

namespace {

using qvtest::action;

// Holds values that are awkward for a line format: initial text that looks like N: and C: lines,
// quotes as delimiter and inside a tip, names with blanks, an extension with a dot. A change here
// also changes the expected text and count below.
TemplateDefinition richDefinition()
{
    TemplateDefinition d;
    d.InitialText = QStringLiteral("N: not a name\r\nC: #123456\r\n\r\n  caf\u00e9 \u2192\r\n");
    d.HelpFile = QStringLiteral("rich.hdf");
    d.ExecCommand = QStringLiteral("\"/opt/my tool/run\" --file %s");
    d.TName = QStringLiteral("Rich Template");
    d.DefaultExt = QStringLiteral(".rt");
    d.Delimeters = QStringLiteral(".(\"");
    d.CaseSensitive = true;
    d.TVer = QStringLiteral("2.0");
    d.TAuthor = QStringLiteral("A. Writer");
    d.TDate = QStringLiteral("1 May");
    d.TComments = QStringLiteral("first line\r\nsecond line");
    d.FontType = 2;
    // The low byte is red, so red is 0x0000FF and is written as #0000FF, in the number's own digit
    // order and not the web's.
    d.Palette = {{0x0000FFu, QStringLiteral("Red")}, {0x00FF00u, QStringLiteral("Green")},
                 {0xFF0000u, QStringLiteral("Blue")}};
    colWord a; a.StartWord = QStringLiteral("rem"); a.EndPoint = 1; a.Colour = 2; a.IncludeWord = true;
    colWord b; b.StartWord = QStringLiteral("\""); b.EndPoint = 2; b.EndWord = QStringLiteral("\""); b.Colour = 3;
    colWord c; c.StartWord = QStringLiteral("If"); c.EndPoint = 0; c.Colour = 1; c.IncludeWord = true;
    d.ColWords = {a, b, c};
    // An action holds its kind, delimiter, tip text and list entries with icon numbers. In the
    // file the number after the delimiter counts the entries: 2 for the dot, 0 for the quote.
    d.ActionWords = {
        {QStringLiteral("document obj"),
         {action(2, QStringLiteral("."), QStringLiteral("members"),
                 {{QStringLiteral("write"), 5}, {QStringLiteral("two words"), 6}}),
          action(1, QStringLiteral("\""), QStringLiteral("a \"quoted\" tip("), {}),
          action(3, QStringLiteral(" "), QString(), {})}},
        {QStringLiteral("alert"), {action(1, QStringLiteral("("), QStringLiteral("alert(message)"), {})}},
    };
    d.Synonyms = {{QStringLiteral("my doc"), QStringLiteral("document obj")}};
    return d;
}

} // namespace

TEST(TemplateWriter, LayoutIsCrLfAndInOrder)
{
    TemplateDefinition d = richDefinition();
    const QString text = templateDefinitionText(d, QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    EXPECT_TRUE(text.startsWith(QStringLiteral(";Generated using Quorvantine 3.1 on ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Y: \"my doc\" \"document obj\"\r\n")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // Counts characters, not bytes: 15 + 12 + 2 + 10 for the four lines with their CR LF make 39,
    // while UTF-8 would need 42 bytes.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\nT: 39\r\n")));
    // An empty end word leaves two blanks in an L: line, as in rem. Quotes inside quoted values
    // are written without any escape.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "\r\n\r\nH: rich.hdf\r\nR: \"/opt/my tool/run\" --file %s\r\nN: Rich Template\r\nX: rt\r\n"
        "D: .(\"\r\nS: True\r\nV: 2.0\r\nA: A. Writer\r\nE: 1 May\r\nM: first line second line\r\n"
        "F: 2\r\n\r\nC: #0000FF\r\n;Red\r\nC: #00FF00\r\n;Green\r\nC: #FF0000\r\n;Blue\r\n\r\n"
        "L: rem 1  2 True\r\nL: \" 2 \" 3 False\r\nL: If 0  1 True\r\n"
        "W: \"document obj\" 3\r\n2 \".\" 2\r\n\"members\"\r\nwrite 5\r\ntwo words 6\r\n"
        "1 \"\"\" 0\r\n\"a \"quoted\" tip(\"\r\n3 \" \" 0\r\n\"\"\r\n")));
    // A font type of 7 is written as 1, so the file does not carry it on to the reader.
    d.FontType = 7;
    EXPECT_TRUE(templateDefinitionText(d).contains(QStringLiteral("\r\nF: 1\r\n")));
    d.InitialText.clear();
    EXPECT_TRUE(templateDefinitionText(d).contains(QStringLiteral("\r\n\r\nT: 0\r\n\r\n\r\nH: ")));
}

TEST(TemplateWriter, WrittenFileReadsBackToTheSameModel)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("rich.def"));
    const TemplateDefinition d = richDefinition();
    QString error;
    ASSERT_TRUE(writeTemplateDefinition(path, d, &error)) << error.toStdString();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("caf\u00e9 \u2192").toUtf8()));

    ScriptedMsgBox box;
    TemplateModel m;
    TemplateLoadOptions o;
    o.currentFolder = tmp.path();
    ASSERT_EQ(SetTemplateModel(m, path, o), TemplateLoad::Loaded);
    for (const MsgBoxCall &c : box.calls())
        ADD_FAILURE() << c.prompt.toStdString();

    EXPECT_EQ(m.InitialText, d.InitialText);
    EXPECT_EQ(m.HelpFile, tmp.filePath(QStringLiteral("rich.hdf")));
    EXPECT_EQ(m.ExecCommand, d.ExecCommand);
    EXPECT_EQ(m.TName, d.TName);
    EXPECT_EQ(m.DefaultExt, QStringLiteral("rt"));
    EXPECT_TRUE(m.CaseSensitive);
    EXPECT_EQ(m.TVer, d.TVer);
    EXPECT_EQ(m.TAuthor, d.TAuthor);
    EXPECT_EQ(m.TDate, d.TDate);
    EXPECT_EQ(m.TComments, QStringLiteral("first line second line"));
    EXPECT_EQ(m.UseFont, 3);
    ASSERT_EQ(m.Colours.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.Colours.item(i + 1), d.Palette[i].Colour);
    QStringList delims;
    for (const QString &s : m.Delimeters)
        delims << s;
    // D: carries the first three; blank, CR and LF are added behind them on loading.
    EXPECT_EQ(delims, (QStringList{".", "(", "\"", " ", "\r", "\n"}));

    ASSERT_EQ(m.ColWords.count(), d.ColWords.size());
    for (int i = 0; i < d.ColWords.size(); ++i) {
        const colWord &r = m.ColWords.item(i + 1);
        const colWord &w = d.ColWords[i];
        EXPECT_EQ(r.StartWord, w.StartWord);
        EXPECT_EQ(r.EndPoint, w.EndPoint);
        EXPECT_EQ(r.EndWord, w.EndWord);
        EXPECT_EQ(r.Colour, w.Colour);
        EXPECT_EQ(r.IncludeWord, w.IncludeWord);
    }
    ASSERT_EQ(m.Words.count(), d.ActionWords.size());
    for (int i = 0; i < d.ActionWords.size(); ++i) {
        const Word &r = m.Words.item(i + 1);
        const ActionWordRow &w = d.ActionWords[i];
        EXPECT_EQ(r.Name, w.Name);
        ASSERT_EQ(r.Actions.count(), w.Actions.size());
        for (int j = 0; j < w.Actions.size(); ++j) {
            const WrdAct &ra = r.Actions.item(j + 1);
            const WrdAct &wa = w.Actions[j];
            SCOPED_TRACE(wa.Delimeter.toStdString());
            EXPECT_EQ(ra.Delimeter, wa.Delimeter);
            EXPECT_EQ(ra.Action, wa.Action);
            // the document reader adds a blank unless the tip ends with a delimiter
            const bool endsWithDelimiter = !wa.tipText.isEmpty() && d.Delimeters.contains(wa.tipText.back());
            // So members gains a blank and the empty tip becomes one blank, while the tip ending
            // in "(" stays as it is. The closing bracket of alert(message) is not among these
            // delimiters, so that tip gains a blank too.
            EXPECT_EQ(ra.tipText, endsWithDelimiter ? wa.tipText : wa.tipText + QLatin1Char(' '));
            EXPECT_EQ(ra.fillWordList(), wa.fillWordList());
            EXPECT_EQ(ra.fillIconList(), wa.fillIconList());
        }
    }
    ASSERT_EQ(m.Synonyms.count(), 1);
    // The key is found in another letter case, although the template is case sensitive.
    EXPECT_EQ(m.Synonyms.item(QStringLiteral("MY DOC")).Synonym, QStringLiteral("document obj"));

    Template info;
    ASSERT_TRUE(readTemplateInfoFile(path, &info));
    EXPECT_EQ(info.Name, d.TName);   // the N: inside the initial text loses to the real one
    EXPECT_EQ(info.Extension, QStringLiteral("rt"));
}

TEST(TemplateWriter, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir tmp;
    QString error;
    EXPECT_FALSE(writeTemplateDefinition(tmp.filePath(QStringLiteral("no/such/folder/x.def")),
                                         richDefinition(), &error));
    EXPECT_FALSE(error.isEmpty());

    const QString path = tmp.filePath(QStringLiteral("x.def"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Takes the write right from the folder but not from the file, so no new file can be made
    // beside the old one. The result is kept and asserted later, because the rights have to come
    // back first for the temporary folder to be removed.
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
    bool wrote = writeTemplateDefinition(path, richDefinition(), &error);
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (wrote) {
        // Rights that ignore folder permissions (root): fail the write as a full disk does.
        {
            // The write that went through has replaced the contents, so "old" is put back; the
            // inner block closes the file before the limit is set.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // Two bytes are fewer than the definition needs, so this write cannot complete, and fewer
        // than the three of "old", which is why those are written before.
        qvtest::FileSizeLimit fullDisk(2);
        wrote = writeTemplateDefinition(path, richDefinition(), &error);
    }
    EXPECT_FALSE(wrote);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}
