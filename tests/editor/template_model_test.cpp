/*
 * Loads template definitions into a TemplateModel and checks what each kind of input leaves in it.
 * The small cases write files to a temporary folder, call SetTemplateModel with options and hooks,
 * and compare result code and fields with the bytes written. Hooks record when the loader calls
 * back; ScriptedMsgBox holds the answers and the messages, so it has to exist before the load. The
 * last two tests run the same load over the shippedTemplates folder.
 */
#include "editor/template_file.h"
#include "editor/template_model.h"
#include "platform/msg_box.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A fatal gtest assertion needs a void function and leaves only this helper, so the calling test
// goes on after a failed open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using qvtest::shippedTemplates;

TemplateLoadOptions optionsIn(const QString &folder)
{
    TemplateLoadOptions o;
    o.currentFolder = folder;
    o.DefaultFontType = 1;
    return o;
}

} // namespace

TEST(TemplateModel, DelimeterInAndIsDelimeter)
{
    TemplateModel m;
    EXPECT_EQ(m.DelimeterIn(QStringLiteral("a b")), 0);   // no D: line, no delimiters at all
    EXPECT_FALSE(m.IsDelimeter(QStringLiteral(" ")));
    for (const char *d : {".", "(", " ", "\r", "\n", "\u2192"})
        m.Delimeters.add(QString::fromUtf8(d));
    EXPECT_EQ(m.DelimeterIn(QStringLiteral("abc")), 0);
    // Positions are 1-based and the earliest in the text wins, whatever the order of adding: "("
    // stands at 3 and "." at 5, although "." was added first.
    EXPECT_EQ(m.DelimeterIn(QStringLiteral("ab(c.d")), 3);
    EXPECT_EQ(m.DelimeterIn(QStringLiteral("x\u2192")), 2);
    EXPECT_EQ(m.DelimeterIn(QString()), 0);
    // Position 40001 lies beyond 32767, so a result held in 16 signed bits would fail here.
    EXPECT_EQ(m.DelimeterIn(QString(40000, QLatin1Char('a')) + QLatin1Char('.')), 40001);
    EXPECT_FALSE(m.IsDelimeter(QString()));
    EXPECT_TRUE(m.IsDelimeter(QStringLiteral(".abc")));
    EXPECT_FALSE(m.IsDelimeter(QStringLiteral("a.")));
    EXPECT_FALSE(m.IsDelimeter(QStringLiteral("\t")));
}

TEST(TemplateModel, NoneLeavesTheModelAlone)
{
    TemplateModel m;
    m.TName = QStringLiteral("kept");
    m.RtfColourTable = QStringLiteral("x");
    int asked = 0;
    TemplateLoadHooks hooks;
    hooks.chooseTemplate = [&] { ++asked; return QString(); };
    // Asking for no template still resets the colour table to a lone closing brace, while the name
    // stays and the chooser is not called.
    EXPECT_EQ(SetTemplateModel(m, kNoTemplate, optionsIn(QString()), hooks), TemplateLoad::NoTemplate);
    EXPECT_EQ(m.RtfColourTable, QStringLiteral("}"));
    EXPECT_EQ(m.TName, QStringLiteral("kept"));
    EXPECT_EQ(asked, 0);
}

TEST(TemplateModel, MissingFileAsksAndCancelGivesNone)
{
    QTemporaryDir tmp;
    TemplateModel m;
    {
        colWord w;
        w.StartWord = QStringLiteral("old");
        w.addTo(m.ColWords);
    }
    m.TName = QStringLiteral("Old");
    std::vector<QString> events;
    TemplateLoadHooks hooks;
    hooks.chooseTemplate = [&] { events.push_back("choose"); return QString(); };
    hooks.showTemplateName = [&] { events.push_back("name:" + m.TName); };
    hooks.declined = [&] { events.push_back(QStringLiteral("declined:%1").arg(m.ColWords.count())); };
    hooks.templateChosen = [&](const QString &) { events.push_back("chosen"); };
    EXPECT_EQ(SetTemplateModel(m, tmp.filePath(QStringLiteral("gone.def")), optionsIn(tmp.path()), hooks),
              TemplateLoad::NoTemplate);
    // A missing file leads to the chooser, and its empty answer means cancel. TName is already
    // empty when the name is shown, but the old colour word is still there inside declined and
    // gone only once the load returns. templateChosen is not called.
    EXPECT_EQ(events, (std::vector<QString>{"choose", "name:", "declined:1"}));
    EXPECT_EQ(m.TemplateFile, kNoTemplate);
    EXPECT_EQ(m.ColWords.count(), 0);
}

TEST(TemplateModel, LoadResetsEveryFieldAndReadsTheHelpFile)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("templates")));
    const QString def = dir.filePath(QStringLiteral("templates/Demo.def"));
    // T: gives the length of the initial text in characters, with a line end counted as two: ab,
    // CR LF and c make 5. The line end after c is therefore no part of the text.
    writeFile(def, "N: Demo\r\nC: #0000FF\r\n;Red\r\nL: if 0  1 True\r\nT: 5\r\nab\r\nc\r\n");
    // Without H: the help file is Demo.hdf in the current folder, not beside the template.
    writeFile(dir.filePath(QStringLiteral("Demo.hdf")),
              "Quorvantine Help Definition File\r\nfree\r\nfree\r\nStart:xdg-open https://x/\r\n"
              "End:  .html\r\n\"if\",\"if,page\",\"The if\"\r\n  IF , plain ,Upper  \r\n"
              "\r\nif,second,Again\r\n\"==END==\",\"==END==\",\"==END==\"\r\nlate,never,read\r\n");

    TemplateModel m;
    m.CaseSensitive = true;
    m.TVer = QStringLiteral("old");
    m.DefaultExt = QStringLiteral("old");
    m.UseFont = 3;
    Word w;
    w.Name = QStringLiteral("stale");
    w.addTo(m.Words);
    m.Synonyms.add(Synonym{QStringLiteral("s"), QStringLiteral("t")}, QStringLiteral("s"));
    m.HelpWords.add(HelpWord{});
    m.Delimeters.add(QStringLiteral("."));

    QString chosen;
    TemplateLoadHooks hooks;
    hooks.templateChosen = [&](const QString &f) { chosen = f; };
    ASSERT_EQ(SetTemplateModel(m, def, optionsIn(tmp.path()), hooks), TemplateLoad::Loaded);
    EXPECT_EQ(chosen, def);
    EXPECT_EQ(m.TemplateFile, def);
    EXPECT_EQ(m.TName, QStringLiteral("Demo"));
    EXPECT_FALSE(m.CaseSensitive);
    EXPECT_EQ(m.TVer, QString());
    EXPECT_EQ(m.DefaultExt, QString());
    EXPECT_EQ(m.UseFont, 2);   // no F: line: the default font kind + 1
    EXPECT_EQ(m.Words.count(), 0);
    EXPECT_EQ(m.Synonyms.count(), 0);
    EXPECT_EQ(m.Delimeters.count(), 0);
    EXPECT_EQ(m.ColWords.count(), 1);
    EXPECT_EQ(m.InitialText, QStringLiteral("ab\r\nc"));
    EXPECT_EQ(m.HelpFile, dir.filePath(QStringLiteral("Demo.hdf")));

    // Three records come out of the file: the blank line is skipped, reading stops at the ==END==
    // record, and the second entry for the word if is kept beside the first. The entry added
    // before the load is gone.
    ASSERT_EQ(m.HelpWords.count(), 3);
    EXPECT_EQ(m.HelpWords.item(1).Word, QStringLiteral("if"));
    EXPECT_EQ(m.HelpWords.item(1).CommandLine, QStringLiteral("xdg-open https://x/if,page.html"));
    EXPECT_EQ(m.HelpWords.item(1).Name, QStringLiteral("The if"));
    // Unquoted fields lose their leading blanks but keep trailing ones, hence the blank before the
    // suffix in the command below.
    EXPECT_EQ(m.HelpWords.item(2).Word, QStringLiteral("IF "));
    EXPECT_EQ(m.HelpWords.item(2).CommandLine, QStringLiteral("xdg-open https://x/plain .html"));
    EXPECT_EQ(m.HelpWords.item(2).Name, QStringLiteral("Upper  "));
    EXPECT_EQ(m.HelpWords.item(3).Name, QStringLiteral("Again"));

    // NoInitialText, and an H: line naming a help file that is not there
    writeFile(def, "N: Demo\r\nH: other.hdf\r\nF: 0\r\nT: 2\r\nab\r\n");
    TemplateLoadOptions o = optionsIn(tmp.path());
    o.NoInitialText = true;
    ASSERT_EQ(SetTemplateModel(m, def, o), TemplateLoad::Loaded);
    EXPECT_EQ(m.InitialText, QString());
    // F: 0 gives 0 + 1; the default would have given 2. The missing help file leaves HelpWords
    // empty without failing the load.
    EXPECT_EQ(m.UseFont, 1);
    EXPECT_EQ(m.HelpWords.count(), 0);
    o.OverrideTemplateFonts = true;
    o.DefaultFontType = 2;
    SetTemplateModel(m, def, o);
    EXPECT_EQ(m.UseFont, 3);
}

TEST(TemplateModel, HelpDefinitionEdgeCases)
{
    Collection<HelpWord> h;
    EXPECT_EQ(readHelpDefinition(QStringLiteral("quorvantine help definition file\r\n\r\n\r\n      x\r\n      \r\na,b,c\r\n"), h), 0);
    EXPECT_EQ(readHelpDefinition(QStringLiteral("Quorvantine Help Definition File\r\n"), h), 0);
    // Two lines after the header are free, and the next two hold prefix and suffix behind a
    // six-character label. The PRE: line gives "man " with its blank and the suffix is empty, so
    // ls becomes "man ls".
    const QString head = QStringLiteral("Quorvantine Help Definition File\r\n2\r\n3\r\nPRE:  man \r\nSUF:  \r\n");
    EXPECT_EQ(readHelpDefinition(head + QStringLiteral("ls,ls,List\r\nwc,wc"), h), 1);   // incomplete last record
    EXPECT_EQ(h.item(1).CommandLine, QStringLiteral("man ls"));
    // Records are appended, while the result counts those of this call only: it returns 1 and the
    // new record is item 2. Text between a closing quote and the comma is dropped, and a quote
    // left open runs to the end of the input.
    EXPECT_EQ(readHelpDefinition(head + QStringLiteral("\"a\" junk ,\"b\",\"unclosed"), h), 1);
    EXPECT_EQ(h.item(2).Word, QStringLiteral("a"));
    EXPECT_EQ(h.item(2).Name, QStringLiteral("unclosed"));
    EXPECT_EQ(readHelpDefinition(head + QStringLiteral("x,y,"), h), 1);
    EXPECT_EQ(h.item(3).Name, QString());
    EXPECT_EQ(loadHelpDefinitionFile(QStringLiteral("/nonexistent/x.hdf"), h), 0);
}

TEST(TemplateModel, CancelOnAReaderMessageIsReported)
{
    QTemporaryDir tmp;
    const QString def = tmp.filePath(QStringLiteral("bad.def"));
    writeFile(def, "N: Bad\r\nF: 9\r\nN: Later\r\n");
    ScriptedMsgBox box;
    box.queue(MsgBoxResult::Cancel);
    TemplateModel m;
    EXPECT_EQ(SetTemplateModel(m, def, optionsIn(tmp.path())), TemplateLoad::Cancelled);
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, QStringLiteral("Invalid Line:\r\n\r\nF: 9\r\n\r\nFile ") + def
                                         + QStringLiteral(", line 2"));
    EXPECT_EQ(box.calls()[0].title, QStringLiteral("Error Loading Template"));
    EXPECT_EQ(box.calls()[0].buttons, MsgBoxButtons::OKCancel | MsgBoxIcon::Exclamation);
    EXPECT_EQ(m.TName, QStringLiteral("Bad"));

    // a binary file given as a template: one message, the load completes with nothing in it
    const QString bin = tmp.filePath(QStringLiteral("bin.def"));
    QByteArray bytes;
    // 131 is odd, so its multiples modulo 256 run through all 256 byte values before repeating;
    // the file thus holds zero bytes, quotes and line ends among others, in a fixed pattern.
    for (int i = 0; i < 10000; ++i)
        bytes.append(char((i * 131) & 0xFF));
    writeFile(bin, bytes);
    box.clear();
    EXPECT_EQ(SetTemplateModel(m, bin, optionsIn(tmp.path())), TemplateLoad::Loaded);
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].buttons, MsgBoxButtons::OKOnly | MsgBoxIcon::Exclamation);
    EXPECT_EQ(m.TName, QString());
}

TEST(ShippedTemplates, EveryTemplateLoadsWithoutAMessage)
{
    const QDir dir(shippedTemplates());
    const QStringList defs = dir.entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name);
    // Without this floor an empty or wrong folder would make the loop run zero times and the test
    // pass.
    ASSERT_GE(defs.size(), 3) << dir.path().toStdString();
    for (const QString &name : defs) {
        SCOPED_TRACE(name.toStdString());
        ScriptedMsgBox box;
        TemplateModel m;
        const QString path = dir.filePath(name);
        ASSERT_EQ(SetTemplateModel(m, path, optionsIn(dir.path())), TemplateLoad::Loaded);
        for (const MsgBoxCall &c : box.calls())
            ADD_FAILURE() << c.prompt.toStdString();
        EXPECT_FALSE(m.TName.isEmpty());
        EXPECT_FALSE(m.DefaultExt.isEmpty());
        EXPECT_FALSE(m.InitialText.isEmpty());
        EXPECT_GE(m.ColWords.count(), 40);
        EXPECT_GE(m.Words.count(), 3);
        EXPECT_GE(m.Colours.count(), 3);
        EXPECT_GE(m.HelpWords.count(), 5) << "help file " << m.HelpFile.toStdString();
        EXPECT_TRUE(m.ExecCommand.contains(QStringLiteral("%s")));
        for (const colWord &w : m.ColWords) {
            // Colour is a 1-based index into Colours, so with three colours 1 to 3 are valid and 0
            // or 4 points at no entry.
            EXPECT_GE(w.Colour, 1) << w.StartWord.toStdString();
            EXPECT_LE(w.Colour, m.Colours.count()) << w.StartWord.toStdString();
        }
        for (const Word &w : m.Words)
            for (const WrdAct &a : w.Actions) {
                EXPECT_TRUE(m.IsDelimeter(a.Delimeter)) << w.Name.toStdString();
                for (int icon : a.fillIconList()) {
                    EXPECT_GE(icon, 1);
                    EXPECT_LE(icon, 7);
                }
            }
        // The short reader takes name and extension from the text alone, and has to agree with the
        // full load.
        const Template info = readTemplateInfo([&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll());
        }());
        EXPECT_EQ(info.Name, m.TName);
        EXPECT_EQ(info.Extension, m.DefaultExt);
    }
}

TEST(ShippedTemplates, JavaScriptOffersTheDocumentAndMathLists)
{
    ScriptedMsgBox box;
    TemplateModel m;
    const QDir dir(shippedTemplates());
    ASSERT_EQ(SetTemplateModel(m, dir.filePath(QStringLiteral("javascript.def")), optionsIn(dir.path())),
              TemplateLoad::Loaded);
    EXPECT_EQ(m.DefaultExt, QStringLiteral("js"));
    const Word *doc = m.Words.find(QStringLiteral("document"));
    ASSERT_NE(doc, nullptr);
    // Actions are keyed by delimiter here, so the dot picks the member list of document and the
    // bracket below picks the tip of alert.
    EXPECT_TRUE(doc->Actions.item(QStringLiteral(".")).fillWordList().contains(QStringLiteral("getElementById")));
    ASSERT_NE(m.Words.find(QStringLiteral("Math")), nullptr);
    const Word *alert = m.Words.find(QStringLiteral("alert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Actions.item(QStringLiteral("(")).Action, WrdAct::ShowTip);
    EXPECT_EQ(alert->Actions.item(QStringLiteral("(")).tipText, QStringLiteral("alert(message)"));
}
