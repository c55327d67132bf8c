// What the program remembers between runs: the bytes it stores, a restart on the same folders,
// start-up from a first run, an older store or a damaged file, failed writes, and the resets.

#include "open_fixture.h"

#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/file_size_limit.h"

using namespace qv;
using qvtest::FrameTest;

namespace {

// Path of the program's key below the current user. Subkeys are reached by appending text such as
// "\\Settings", so the constant has no trailing separator.
const char kKey[] = "Software\\Quorvantine";

QString describe(const FontSetting &f)
{
    // The four style words are either their text or empty, so a bold and underlined font comes out
    // as "DejaVu Sans 10.5pt bold underlined cs0" and a plain one has nothing between "pt" and "
    // cs".
    return QStringLiteral("%1 %2pt%3%4%5%6 cs%7")
        .arg(f.Name)
        .arg(f.Size)
        .arg(f.Bold ? " bold" : "", f.Italic ? " italic" : "", f.Strikethrough ? " struck" : "",
             f.Underline ? " underlined" : "")
        .arg(f.Charset);
}

// Every setting in one line, so that a table can compare them whole.
QString describe(const Settings &s)
{
    // Each arg() call fills the lowest placeholder number still left. The template path goes in
    // last, so a percent sign followed by a digit in a path is not taken for a placeholder, and
    // the font texts are joined on only afterwards for the same reason.
    return QStringLiteral("ask=%1 indent=%2 enter=%3 override=%4 reduced=%5 colours=%6 type=%7 "
                          "tab=%8 open=%9 | ")
               .arg(s.AskUnknownTemplates)
               .arg(s.AutoIndent)
               .arg(s.NewLineForEnter)
               .arg(s.OverrideTemplateFonts)
               .arg(s.ReducedColours)
               .arg(s.UseColours)
               .arg(s.DefaultFontType)
               .arg(s.TabWidth)
               .arg(s.DefaultOpenTemplate)
        + describe(s.ProportionalFont) + " | " + describe(s.FixedFont) + " | " + describe(s.DOSFont);
}

// Gives entries such as "txt=beta.def" in the order of the collection, so comparing two lists also
// compares their order. The folder is dropped to keep expected values independent of where the
// templates lie.
QStringList describe(const Collection<Template> &associations)
{
    QStringList list;
    for (const Template &t : associations)
        list << t.Extension + "=" + QFileInfo(t.FileName).fileName();
    return list;
}

// Gives the four bytes of an IEEE single in little-endian order whatever the host's order is. 6000
// is 0x45BB8000 and becomes 00 80 bb 45. The memcpy reads the bits without breaking the aliasing
// rules.
QByteArray single(float f)
{
    QByteArray b(4, '\0');
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    qToLittleEndian(bits, b.data());
    return b;
}

// A stored string includes its terminating zero, so an empty text is one zero byte and not an
// empty array.
QByteArray sz(const QString &text)
{
    return text.toUtf8() + '\0';
}

// The bytes of one stored value, or a marker saying what is missing.
QByteArray stored(const QString &file, const QString &key, const QString &name)
{
    // The file is loaded anew on each call, so the result is what lies on disk and not what a
    // running frame holds in memory. That makes it usable after a close as well as during a run.
    Registry reg(file);
    if (reg.load() != ERROR_SUCCESS)
        return "<unreadable>";
    HKEY k;
    if (reg.RegOpenKeyEx(reg.currentUser(), key, &k) != ERROR_SUCCESS)
        return "<no key>";
    // The first query passes no buffer and only learns the size; the second fills a buffer of
    // exactly that size.
    quint32 size = 0;
    if (reg.RegQueryValueEx(k, name, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return "<missing>";
    QByteArray data(size, '\0');
    reg.RegQueryValueEx(k, name, nullptr, data.data(), &size);
    return data;
}

// Lists value names in the order of the file, which the tests compare too. A key that cannot be
// opened gives a marker, so it is not mistaken for a key without values, which gives an empty
// list.
QStringList storedNames(const QString &file, const QString &key)
{
    Registry reg(file);
    reg.load();
    HKEY k;
    if (reg.RegOpenKeyEx(reg.currentUser(), key, &k) != ERROR_SUCCESS)
        return {"<no key>"};
    QStringList names;
    for (const RegValue &v : k->values)
        names << v.name;
    return names;
}

// Damages or edits the stored file as a cut write or a hand edit would.
void editStore(const QString &file, const std::function<void(Registry &, HKEY &)> &edit)
{
    Registry reg(file);
    // The ASSERT macros return from the function they stand in. Here they leave the helper with
    // the failure recorded, but the calling test goes on.
    ASSERT_EQ(reg.load(), ERROR_SUCCESS);
    HKEY key;
    ASSERT_EQ(reg.RegOpenKeyEx(reg.currentUser(), kKey, &key), ERROR_SUCCESS);
    // The edit works on the loaded copy only; nothing reaches the disk until the save after it. No
    // frame may be running meanwhile, because its exit would write the file again.
    edit(reg, key);
    ASSERT_TRUE(reg.save());
}

// An empty sub stands for the key itself, which is how the WindowPos cases reach a value directly
// under the program's key. The subkey must already exist, since it is opened and not created.
void setValue(Registry &reg, const HKEY &key, const QString &sub, const QString &name, const QByteArray &data,
              quint32 type = REG_BINARY)
{
    HKEY k;
    ASSERT_EQ(reg.RegOpenKeyEx(key, sub, &k), ERROR_SUCCESS) << sub.toStdString();
    reg.RegSetValueEx(k, name, type, data);
}

// There are 1440 twips to an inch, so at 96 dots per inch a pixel is 15 twips and 90 pixels are
// 1350. The vertical counterpart uses its own resolution because the two can differ.
int twipsX(BackWin &f, int px)
{
    return qRound(px * 1440.0 / f.logicalDpiX());
}

int twipsY(BackWin &f, int px)
{
    return qRound(px * 1440.0 / f.logicalDpiY());
}

// The user drags the frame to a normal-sized place.
void placeFrame(BackWin &f, const QRect &px)
{
    // The frame may still be maximised, as it is after a first start, so it is made normal before
    // it gets a rectangle. Processing events lets the move and resize arrive before the test reads
    // or closes the frame.
    f.showNormal();
    f.setGeometry(px);
    QCoreApplication::processEvents();
}

// Looks for one exact prompt among the recorded calls and lets others stand beside it. Tests that
// must rule out further messages compare the whole list from prompts() instead.
bool sawMessage(const ScriptedMsgBox &box, const QString &prompt)
{
    for (const MsgBoxCall &c : box.calls())
        if (c.prompt == prompt)
            return true;
    return false;
}

QStringList prompts(const ScriptedMsgBox &box)
{
    QStringList list;
    for (const MsgBoxCall &c : box.calls())
        list << c.prompt;
    return list;
}

// The name of the failing step follows directly after the line break. Prompts are compared
// character for character, so both texts must stay identical to those the program shows.
const QString kReadingFailure = "An error occured when reading the settings from the registry:\r\n";
const QString kWritingFailure = "An error occured when writing the settings to the registry:\r\n";

} // namespace

// The tests follow one cycle: start a frame, change something, close it, then look at the stored
// bytes or start again on the same folders. The settings live in a process-wide object, so a true
// restart has to clear them as well as replace the frame.
class SettingsStore : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Alpha is the template a reset falls back to, so tests choose Beta when they need to tell
        // a remembered choice from the default one.
        alpha = addTemplate("alpha.def", "Alpha", "aaa");
        beta = addTemplate("beta.def", "Beta", "bbb");
    }

    // Ends the run as the user would and starts the program again on the same folders, with
    // nothing of the last run left in memory.
    BackWin &restart()
    {
        // The order matters. Closing writes the current settings, so clearing them first would
        // store the defaults. Clearing them before the start makes sure that whatever the new
        // frame shows came from the files. This is also called after exitFrame, when no frame is
        // left to close.
        closeFrame();
        qv::resetSettings();
        return startFrame();
    }

    // Writes a settings file by hand (an older version's store, a foreign file).
    void writeStore(const QByteArray &text)
    {
        // The folder may not exist before the first exit; mkpath also succeeds when it is already
        // there.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(registryPath()).path()));
        ASSERT_TRUE(qvtest::writeFile(registryPath(), text));
    }

    // The toolbar layout is a file of its own beside the stored settings, so tests can check that
    // one is kept or removed independently of the other.
    QString layoutPath() const { return homePath() + "/CustomToolbar.ab2"; }

    // Ends the run with the caller's scripted message box answering.
    void exitFrame()
    {
        m_frame->close();
        // Objects marked with deleteLater wait for an event that an ordinary processEvents call
        // may leave in the queue. It is sent explicitly here so that they are gone before the
        // frame itself is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame.reset();
    }

    QString alpha, beta;
};

// Checks both directions separately: first the exact bytes of the file, then what a new frame
// makes of them. A round trip alone would not notice a mistake made equally in writing and
// reading.
TEST_F(SettingsStore, WhatTheUserSetIsStoredInItsBytesAndBackAfterARestart)
{
    BackWin &f = startFrame();
    Settings &s = settings();
    s.AskUnknownTemplates = false;
    s.AutoIndent = false;
    s.NewLineForEnter = true;
    s.OverrideTemplateFonts = true;
    s.ReducedColours = true;
    s.UseColours = false;
    s.DefaultFontType = 2;
    s.TabWidth = 8;
    s.DefaultOpenTemplate = alpha;
    // The style values run bold, italic, struck, underlined. Each style is set in one of the three
    // fonts and clear in another, so flags that change places show up in the stored bytes.
    s.ProportionalFont = FontSetting{"DejaVu Sans", 10.5, true, false, false, true, 0};
    s.FixedFont = FontSetting{"DejaVu Sans Mono", 12, false, true, true, false, 0};
    s.DOSFont = FontSetting{"Terminus", 9.25, false, false, false, false, 255};
    f.ExtraTemplates.add(Template{"", "txt", beta});
    f.ExtraTemplates.add(Template{"", "log", alpha});
    const QString one = addScript("one.aaa"), two = addScript("sub/two.bbb");
    // The opening order decides the numbering of the recent files: the first one opened becomes
    // "1" and the later one "2".
    f.OpenFile(one);
    f.OpenFile(two);
    f.tools().clickTool("Template2");   // new documents get Beta from now on
    placeFrame(f, QRect(90, 60, 420, 300));
    // The expected text and place are taken while the frame is still open, because the conversion
    // to twips needs its resolution.
    const QString before = describe(s);
    // WindowPos is 18 bytes: left, top, width and height as four singles, then the window state in
    // two bytes, where 0 is normal.
    const QByteArray place = single(twipsX(f, 90)) + single(twipsY(f, 60)) + single(twipsX(f, 420))
        + single(twipsY(f, 300)) + QByteArray("\x00\x00", 2);

    closeFrame();
    const QString reg = registryPath();
    const QString k = kKey;
    // Truth values take one byte each, ff or 00; font type and tab width follow as one byte each.
    // A font size is a little-endian 64-bit integer in ten-thousandths of a point, so 28 9a 01 is
    // 105000 for 10.5 points and 54 69 01 is 92500 for 9.25.
    struct Row {
        const char *what;
        QString key, name;
        QByteArray bytes;
    } rows[] = {
        {"version", k, "", sz("3.0")},
        {"options: ask, indent, enter, override, reduced, colours, font type 2, tab width 8",
         k + "\\Settings", "Flags", QByteArray("\x00\x00\xff\xff\xff\x00\x02\x08", 8)},
        {"bold and underlined", k + "\\Fonts\\Proportional", "Flags", QByteArray("\xff\x00\x00\xff", 4)},
        {"10.5 points", k + "\\Fonts\\Proportional", "Size", QByteArray("\x28\x9a\x01\x00\x00\x00\x00\x00", 8)},
        {"font name", k + "\\Fonts\\Proportional", "Name", sz("DejaVu Sans")},
        {"italic and struck", k + "\\Fonts\\Fixed", "Flags", QByteArray("\x00\xff\xff\x00", 4)},
        {"9.25 points", k + "\\Fonts\\DOS", "Size", QByteArray("\x54\x69\x01\x00\x00\x00\x00\x00", 8)},
        {"frame place in twips, normal state", k, "WindowPos", place},
        {"oldest recent file", k + "\\History", "1", sz(one)},
        {"newest recent file", k + "\\History", "2", sz(two)},
        {"template of new documents by name", k + "\\Settings", "DefNewTemplate", sz("Beta")},
        {"template of unknown files by file", k + "\\Settings", "DefOpenTemplate", sz(alpha)},
        {"association", k + "\\Associations", "txt", sz(beta)},
    };
    // Hexadecimal text keeps zero bytes visible in a failure message. The markers from stored()
    // are turned into hex too, so a missing value reads as the codes of its letters.
    for (const Row &r : rows)
        EXPECT_EQ(stored(reg, r.key, r.name).toHex(' '), r.bytes.toHex(' ')) << r.what;
    // The complete lists are compared, so an extra entry fails the test even though the table
    // above does not look for one.
    EXPECT_EQ(storedNames(reg, k + "\\Associations"), (QStringList{"txt", "log"}));
    EXPECT_EQ(storedNames(reg, k + "\\History"), (QStringList{"1", "2"}));

    // The message box is scripted before the start so that it catches anything reported while the
    // settings are read.
    ScriptedMsgBox none;
    BackWin &g = restart();
    EXPECT_TRUE(none.calls().empty()) << prompts(none).join(" / ").toStdString();
    EXPECT_EQ(describe(settings()), before);
    EXPECT_EQ(settings().DOSFont.Charset, 255);
    EXPECT_EQ(describe(g.ExtraTemplates), (QStringList{"txt=beta.def", "log=alpha.def"}));
    EXPECT_EQ(g.history(), (QStringList{one, two}));
    // With two recent files the first two menu entries are filled and the third must stay hidden.
    EXPECT_TRUE(g.tools().tool("History1")->Visible());
    EXPECT_EQ(g.tools().tool("History2")->ToolTip(), two);
    EXPECT_FALSE(g.tools().tool("History3")->Visible());
    EXPECT_EQ(g.defNewTemplateFile(), beta);
    EXPECT_EQ(g.tools().band("Toolbar")->item("new")->ToolTip(), "New Beta");
    EXPECT_EQ(g.frameState(), int(FormState::Normal));
    // The restored place is kept in twips while geometry() is in pixels. Checking both shows that
    // the conversion back lands on the same rectangle.
    EXPECT_EQ(g.RestoredLeft, twipsX(g, 90));
    EXPECT_EQ(g.RestoredWidth, twipsX(g, 420));
    EXPECT_EQ(g.geometry(), QRect(90, 60, 420, 300));
    // The recent file opens from the File menu.
    g.tools().clickTool("History1");
    EXPECT_EQ(windowsOf(one).size(), 1);
}

TEST_F(SettingsStore, FirstRunStartsFromTheDefaultsAndTheFirstExitMakesEveryKey)
{
    ScriptedMsgBox none;
    BackWin &f = startFrame();
    EXPECT_TRUE(none.calls().empty());
    // A default-constructed Settings object is the reference for the defaults, so the test needs
    // no change when a default does, apart from the byte strings written out further down.
    EXPECT_EQ(describe(settings()), describe(Settings()));
    EXPECT_EQ(f.frameState(), int(FormState::Maximized));
    // A frame that starts maximised still knows a normal rectangle: 3/4 of the screen, centred.
    EXPECT_GT(f.RestoredWidth, 0);
    EXPECT_GT(f.RestoredHeight, 0);
    // With width w = 3/4 of the screen and equal margins, twice the left edge plus w is the screen
    // width, which is also 4/3 of w. For a screen of 12000 twips: w is 9000, left is 1500, and
    // 3000 + 9000 = 12000. The tolerance of 2 takes up rounding.
    EXPECT_NEAR(f.RestoredLeft * 2 + f.RestoredWidth, f.RestoredWidth * 4 / 3, 2);
    EXPECT_EQ(f.SettingsVersion, "3.0");
    // Starting must not write the settings; the file appears with the first exit.
    EXPECT_FALSE(QFile::exists(registryPath()));

    closeFrame();
    Registry reg(registryPath());
    ASSERT_EQ(reg.load(), ERROR_SUCCESS);
    // Keys without content have to be made as well, because the next start reports a missing
    // Associations or History key as a failed step. The empty text stands for the program's own
    // key.
    for (const char *sub : {"", "\\Associations", "\\Fonts", "\\Fonts\\DOS", "\\Fonts\\Fixed",
                            "\\Fonts\\Proportional", "\\History", "\\Settings"}) {
        HKEY k;
        EXPECT_EQ(reg.RegOpenKeyEx(reg.currentUser(), QString(kKey) + sub, &k), ERROR_SUCCESS) << sub;
    }
    // Skipping 16 bytes passes over the four singles and leaves the two state bytes, low byte
    // first: 02 00 is 2.
    EXPECT_EQ(stored(registryPath(), kKey, "WindowPos").mid(16).toHex(), "0200");   // maximised
    EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Settings", "Flags").toHex(' '),
              "ff ff ff 00 00 ff 01 04");
}

TEST_F(SettingsStore, OlderStoreIsImportedOnceAndDeletedAfterASuccessfulExit)
{
    // An earlier run leaves a customised toolbar layout behind.
    BackWin &f = startFrame();
    // Removing a button gives the layout file a change that can be recognised later: whether
    // "save" is back tells if the designed toolbar replaced the stored one.
    f.tools().band("Toolbar")->remove("save");
    closeFrame();
    ASSERT_TRUE(QFile::exists(layoutPath()));
    // The registry of that run is gone; only the older store is there, with one value.
    writeStore("Quorvantine registry 1\n[OldSettings\\Quorvantine\\WindowPos]\n\"Width\"=sz:\"6000\"\n");

    ScriptedMsgBox box;
    // The earlier frame was closed before the older store was written. Had it still been open, the
    // close inside restart would have replaced the hand-written file.
    BackWin &g = restart();
    EXPECT_EQ(describe(settings()), describe(Settings()));
    EXPECT_TRUE(g.ExtraTemplates.isEmpty());
    EXPECT_TRUE(g.history().isEmpty());
    // Width is the one value in the store, so it alone is taken over; the missing window state
    // leaves the frame maximised.
    EXPECT_EQ(g.RestoredWidth, 6000);
    EXPECT_EQ(g.frameState(), int(FormState::Maximized));
    // An import has no settings version: the old layout gives way to the design.
    EXPECT_TRUE(g.SettingsVersion.isEmpty());
    EXPECT_EQ(prompts(box), QStringList{"Toolbars must be reset for this upgrade of Quorvantine.  Press OK "
                                        "to reset toolbars."});
    EXPECT_TRUE(g.tools().band("Toolbar")->item("save"));
    EXPECT_FALSE(QFile::exists(layoutPath()));

    // An exit whose write fails keeps the older store, the old file and no layout.
    const QByteArray before = qvtest::readFile(registryPath());
    box.clear();
    {
        const QString folder = QFileInfo(registryPath()).path();
        // The limit is held by pointer because only one of the two branches needs it. It goes out
        // of scope at the end of the block, so it covers this exit and not the later ones.
        std::unique_ptr<qvtest::FileSizeLimit> limit;
        // The superuser may write into a folder whatever its permission bits say, so there the
        // write is made to fail with a file size limit. For other users a folder without write
        // permission does it.
        if (geteuid() == 0)
            limit = std::make_unique<qvtest::FileSizeLimit>(64);
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        exitFrame();
        // Write permission has to come back, or the successful exit further down and the removal
        // of the test folders would fail.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_TRUE(sawMessage(box, kWritingFailure + "Writing Registry File")) << prompts(box).join(" / ").toStdString();
    // The old content must survive byte for byte, which rules out a save that empties or partly
    // overwrites the file before it fails.
    EXPECT_EQ(qvtest::readFile(registryPath()), before);
    EXPECT_FALSE(QFile::exists(layoutPath()));

    // Imported again, and this time the exit succeeds: the older store is gone.
    restart();
    EXPECT_EQ(frame().RestoredWidth, 6000);
    closeFrame();
    Registry reg(registryPath());
    ASSERT_EQ(reg.load(), ERROR_SUCCESS);
    // GetSetting returns its last argument when the value is not there, so getting "Test" back
    // proves that the older store's width is gone.
    EXPECT_EQ(GetSetting(reg, "Quorvantine", "WindowPos", "Width", "Test"), "Test");
    // The version sits in the unnamed value of the program's key, hence the empty name.
    EXPECT_EQ(stored(registryPath(), kKey, "").toHex(), sz("3.0").toHex());
    EXPECT_TRUE(QFile::exists(layoutPath()));
}

TEST_F(SettingsStore, OlderStoreValuesAreImportedInTheirTypes)
{
    // The older store holds everything as text. History skips number 2, and Count claims four
    // associations although three are present, one of them without a separator; such gaps are to
    // be passed over without a message.
    writeStore("Quorvantine registry 1\n"
               "[OldSettings\\Quorvantine\\WindowPos]\n\"Width\"=sz:\"6000\"\n\"Height\"=sz:\"4500\"\n"
               "\"Left\"=sz:\"150\"\n\"Top\"=sz:\"300\"\n\"WindowState\"=sz:\"0\"\n"
               "[OldSettings\\Quorvantine\\Settings]\n\"DefaultTemplate\"=sz:\"Beta\"\n"
               "\"AskUnknownTemplates\"=sz:\"False\"\n\"TabWidth\"=sz:\"8\"\n\"UseColours\"=sz:\"Yes\"\n"
               "\"DefaultFontType\"=sz:\"2\"\n\"ReducedColours\"=sz:\"True\"\n"
               "[OldSettings\\Quorvantine\\FixedFont]\n\"Name\"=sz:\"Mono\"\n\"Size\"=sz:\"11.5\"\n"
               "\"Bold\"=sz:\"True\"\n"
               "[OldSettings\\Quorvantine\\DOSFont]\n\"Size\"=sz:\"0\"\n\"Name\"=sz:\"\"\n"
               "[OldSettings\\Quorvantine\\History]\n\"1\"=sz:\"/a/one.txt\"\n\"3\"=sz:\"/a/three.txt\"\n"
               "[OldSettings\\Quorvantine\\Associations]\n\"Count\"=sz:\"4\"\n"
               "\"1\"=sz:\"txt;/t/text.def\"\n\"2\"=sz:\"no separator\"\n\"3\"=sz:\"log;/t/a;b.def\"\n");
    ScriptedMsgBox none;
    BackWin &f = startFrame();
    EXPECT_TRUE(none.calls().empty()) << prompts(none).join(" / ").toStdString();
    Settings expected;
    expected.AskUnknownTemplates = false;
    expected.TabWidth = 8;
    expected.DefaultFontType = 2;
    expected.ReducedColours = true;
    expected.FixedFont = FontSetting{"Mono", 11.5, true, false, false, false, 0};
    // "Yes" is no Boolean and the DOS font's empty name and size 0 cannot be shown: defaults.
    EXPECT_EQ(describe(settings()), describe(expected));
    EXPECT_EQ(f.history(), (QStringList{"/a/one.txt", "/a/three.txt"}));
    // Extension and template are divided at the first semicolon only: "log;/t/a;b.def" keeps
    // "a;b.def" as the file name. The entry without a semicolon is dropped.
    EXPECT_EQ(describe(f.ExtraTemplates), (QStringList{"txt=text.def", "log=a;b.def"}));
    // The older store names the template by its title "Beta", which start-up has to turn into the
    // file of that template.
    EXPECT_EQ(f.defNewTemplateFile(), beta);
    EXPECT_EQ(f.frameState(), int(FormState::Normal));
    // Positions in the older store are already twips and are taken over without conversion.
    EXPECT_EQ(f.RestoredLeft, 150);
    EXPECT_EQ(f.RestoredTop, 300);
    EXPECT_EQ(f.RestoredHeight, 4500);
}

TEST_F(SettingsStore, AKeyWithoutSettingsKeepsWhatWasReadBeforeAndDefaultsForTheRest)
{
    BackWin &f = startFrame();
    settings().TabWidth = 8;
    settings().AutoIndent = false;
    settings().FixedFont.Bold = true;
    f.ExtraTemplates.add(Template{"", "txt", beta});
    const QString one = addScript("one.aaa");
    f.OpenFile(one);
    closeFrame();
    // Deletes the whole Settings subkey while the others stay, so the start fails at this one step
    // after the earlier ones have succeeded.
    editStore(registryPath(), [](Registry &reg, HKEY &key) { reg.RegDeleteTree(key, "Settings"); });

    ScriptedMsgBox box;
    BackWin &g = restart();
    // This is an ASSERT because the following lines index the first recorded call.
    ASSERT_EQ(prompts(box), QStringList{kReadingFailure + "Reading Settings"});
    EXPECT_EQ(box.calls()[0].buttons, MsgBoxIcon::Critical);
    EXPECT_EQ(box.calls()[0].title, "Quorvantine");
    // Read before the failing step: fonts, associations, recent files.
    EXPECT_TRUE(settings().FixedFont.Bold);
    EXPECT_EQ(describe(g.ExtraTemplates), QStringList{"txt=beta.def"});
    EXPECT_EQ(g.history(), QStringList{one});
    // Not read: the defaults, never zeros.
    EXPECT_EQ(settings().TabWidth, 4);
    EXPECT_TRUE(settings().AutoIndent);
    EXPECT_EQ(settings().DefaultOpenTemplate, "*none*");

    // The exit writes the whole key again, so the next start reads without a message.
    box.clear();
    restart();
    EXPECT_TRUE(box.calls().empty()) << prompts(box).join(" / ").toStdString();
}

// Covers one kind of damage per round: start on the damaged file, expect exactly one message
// naming the step, exit, then start again without any message.
TEST_F(SettingsStore, EachDamagedStepIsNamedOnceAndTheNextExitMendsIt)
{
    startFrame();
    closeFrame();
    const QByteArray whole = qvtest::readFile(registryPath());
    // A WindowPos of 19 bytes, one more than its 18, is reported like a missing one. A value that
    // is too short is replaced by the default in silence, as the test after this one shows. A
    // missing Flags value gives the same message as a missing Settings key.
    struct Case {
        const char *status;
        std::function<void(Registry &, HKEY &)> damage;
    } cases[] = {
        {"Opening WindowPos Key", [](Registry &r, HKEY &k) { r.RegDeleteValue(k, "WindowPos"); }},
        {"Opening WindowPos Key",
         [](Registry &r, HKEY &k) { r.RegSetValueEx(k, "WindowPos", REG_BINARY, QByteArray(19, 'x')); }},
        {"Reading Associations", [](Registry &r, HKEY &k) { r.RegDeleteTree(k, "Associations"); }},
        {"Reading Fonts", [](Registry &r, HKEY &k) { r.RegDeleteTree(k, "Fonts\\Fixed"); }},
        {"Reading History", [](Registry &r, HKEY &k) { r.RegDeleteTree(k, "History"); }},
        {"Reading Settings", [](Registry &r, HKEY &k) {
             HKEY sub;
             r.RegOpenKeyEx(k, "Settings", &sub);
             r.RegDeleteValue(sub, "Flags");
         }},
    };
    for (const Case &c : cases) {
        // Each round begins with the undamaged file, so damage from one case cannot carry over
        // into the next.
        ASSERT_TRUE(qvtest::writeFile(registryPath(), whole));
        editStore(registryPath(), c.damage);
        ScriptedMsgBox box;
        restart();
        EXPECT_EQ(prompts(box), QStringList{kReadingFailure + c.status}) << c.status;
        exitFrame();
        box.clear();
        BackWin &again = restart();
        EXPECT_TRUE(box.calls().empty()) << c.status << ": " << prompts(box).join(" / ").toStdString();
        EXPECT_EQ(again.SettingsVersion, "3.0") << c.status;
        // The frame must be gone before the next round edits the file. Otherwise the close inside
        // restart would write good values over the damage and the case would test nothing.
        exitFrame();
    }
}

TEST_F(SettingsStore, StoredValuesThatCannotHoldKeepTheirDefaults)
{
    startFrame();
    closeFrame();
    const QByteArray first = qvtest::readFile(registryPath());
    const QString defaults = describe(Settings());
    // The two cut option bytes are zero, so accepting them partly would switch off the first two
    // options; the expected defaults show that the value is refused whole. In the full-length
    // Flags cases only the last byte or the one before it differs from the stored default.
    struct Case {
        const char *what;
        const char *sub;
        const char *name;
        QByteArray bytes;
        quint32 type;
    } cases[] = {
        {"tab width 0", "Settings", "Flags", QByteArray("\xff\xff\xff\x00\x00\xff\x01\x00", 8), REG_BINARY},
        {"font type 7", "Settings", "Flags", QByteArray("\xff\xff\xff\x00\x00\xff\x07\x04", 8), REG_BINARY},
        {"cut option bytes", "Settings", "Flags", QByteArray("\x00\x00", 2), REG_BINARY},
        {"empty font name", "Fonts\\Fixed", "Name", QByteArray("", 1), REG_SZ},
        {"size 0", "Fonts\\Proportional", "Size", QByteArray(8, '\0'), REG_BINARY},
        {"size of a million points", "Fonts\\DOS", "Size", QByteArray("\x00\x10\xa5\xd4\xe8\x00\x00\x00", 8), REG_BINARY},
        {"3-byte WindowPos", "", "WindowPos", QByteArray("\x01\x02\x03", 3), REG_BINARY},
        {"WindowPos far off every screen", "", "WindowPos",
         single(9e6f) + single(9e6f) + single(6000) + single(4000) + QByteArray("\x00\x00", 2), REG_BINARY},
        {"WindowPos minimised", "", "WindowPos",
         single(150) + single(150) + single(6000) + single(4000) + QByteArray("\x01\x00", 2), REG_BINARY},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(qvtest::writeFile(registryPath(), first));
        // The lambda may capture by reference because editStore runs it before returning.
        editStore(registryPath(), [&](Registry &reg, HKEY &key) {
            setValue(reg, key, c.sub, c.name, c.bytes, c.type);
        });
        ScriptedMsgBox none;
        BackWin &f = restart();
        EXPECT_TRUE(none.calls().empty()) << c.what << ": " << prompts(none).join(" / ").toStdString();
        EXPECT_EQ(describe(settings()), defaults) << c.what;
        if (QByteArray(c.name) == "WindowPos") {
            // The off-screen case stores state 0, normal, and still has to come up maximised: a
            // place that cannot be used is dropped together with its state.
            EXPECT_EQ(f.frameState(), int(FormState::Maximized)) << c.what;
            EXPECT_GT(f.RestoredWidth, 0) << c.what;
        }
        // Closing here also keeps the next restart from writing over the file that the next round
        // prepares.
        closeFrame();
        // What is written back is the default, not the damage.
        EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Settings", "Flags").toHex(' '),
                  "ff ff ff 00 00 ff 01 04") << c.what;
        EXPECT_EQ(stored(registryPath(), kKey, "WindowPos").size(), 18) << c.what;
    }
}

TEST_F(SettingsStore, ListsAreStoredWholeSoRemovedEntriesStayRemoved)
{
    BackWin &f = startFrame();
    f.ExtraTemplates.add(Template{"", "txt", alpha});
    f.ExtraTemplates.add(Template{"", "log", beta});
    f.ExtraTemplates.add(Template{"", "TXT", beta});   // the first for "txt" is the one in use
    const QString one = addScript("one.aaa");
    f.OpenFile(one);
    closeFrame();
    // Names that differ only in case are one entry, so "TXT" adds no third value, and the line
    // after it checks that the earlier template was kept for it.
    EXPECT_EQ(storedNames(registryPath(), QString(kKey) + "\\Associations"), (QStringList{"txt", "log"}));
    EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Associations", "txt"), sz(alpha));
    // A recent file that is gone from the list since the last run ("2" empty, "3" a duplicate).
    editStore(registryPath(), [&](Registry &reg, HKEY &key) {
        setValue(reg, key, "History", "2", "", REG_SZ);
        setValue(reg, key, "History", "3", sz(one), REG_SZ);
    });

    BackWin &g = restart();
    EXPECT_EQ(describe(g.ExtraTemplates), (QStringList{"txt=alpha.def", "log=beta.def"}));
    // Removed in the associations editor before exit.
    g.ExtraTemplates.remove(1);
    closeFrame();
    // The collection counts from 1: remove(1) took out the txt entry and left log. The exit must
    // also delete the stored txt value instead of only writing what remains.
    EXPECT_EQ(storedNames(registryPath(), QString(kKey) + "\\Associations"), QStringList{"log"});
    // The empty entry and the duplicate were skipped on reading, so one file is left and it is
    // stored as number 1.
    EXPECT_EQ(storedNames(registryPath(), QString(kKey) + "\\History"), QStringList{"1"});

    BackWin &h = restart();
    EXPECT_EQ(describe(h.ExtraTemplates), QStringList{"log=beta.def"});
    EXPECT_EQ(h.history().size(), 1);
}

TEST_F(SettingsStore, AForeignFileIsKeptAsideAndReportedOnce)
{
    const QByteArray foreign = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorvantine]\r\n";
    writeStore(foreign);
    ScriptedMsgBox box;
    startFrame();
    EXPECT_EQ(prompts(box), QStringList{kReadingFailure + "Opening Quorvantine Key.  Result: 13"});
    EXPECT_EQ(describe(settings()), describe(Settings()));
    // The unreadable file is kept under another name, so the exit can write a new store without
    // destroying content that belongs to something else.
    EXPECT_EQ(qvtest::readFile(registryPath() + ".old"), foreign);
    box.clear();
    // The close inside restart writes a valid store, so the second start has nothing to report.
    // The later check of the .old file shows that a further run leaves the kept copy untouched.
    restart();
    exitFrame();
    EXPECT_TRUE(box.calls().empty()) << prompts(box).join(" / ").toStdString();
    EXPECT_EQ(qvtest::readFile(registryPath() + ".old"), foreign);
    EXPECT_TRUE(qvtest::readFile(registryPath()).startsWith("Quorvantine registry 1\n"));
}

TEST_F(SettingsStore, ACutFileLosesOnlyItsCutLines)
{
    BackWin &f = startFrame();
    settings().FixedFont.Italic = true;
    settings().TabWidth = 6;
    f.OpenFile(addScript("one.aaa"));
    closeFrame();
    QByteArray bytes = qvtest::readFile(registryPath());
    // Cut in the middle of the option bytes: the last key's values are lost, nothing else.
    const qsizetype cut = bytes.indexOf("\"Flags\"=hex:ff", bytes.indexOf("[Software\\Quorvantine\\Settings]"));
    // Without a match the position would be -1 and the cut would leave only the first 15 bytes,
    // which would test a different kind of damage.
    ASSERT_GT(cut, 0);
    // The search text is 14 characters long, so keeping 16 ends the file within the list of bytes.
    ASSERT_TRUE(qvtest::writeFile(registryPath(), bytes.left(cut + 16)));

    ScriptedMsgBox box;
    BackWin &g = restart();
    EXPECT_EQ(prompts(box), QStringList{kReadingFailure + "Reading Settings"});
    EXPECT_TRUE(settings().FixedFont.Italic);
    EXPECT_EQ(g.history().size(), 1);
    // The tab width of 6 was in the lost line, so it falls back to 4, while the italic font from
    // an earlier key is still read.
    EXPECT_EQ(settings().TabWidth, 4);
}

TEST_F(SettingsStore, ResetAsksAndGivesTheDefaultsAndTheDesignedToolbars)
{
    BackWin &f = startFrame();
    const QString one = addScript("one.aaa");
    f.OpenFile(one);
    f.ExtraTemplates.add(Template{"", "txt", beta});
    f.tools().clickTool("Template2");
    placeFrame(f, QRect(50, 40, 400, 300));
    settings().TabWidth = 9;
    settings().DOSFont.Bold = true;
    f.tools().band("Toolbar")->remove("save");
    const QString changed = describe(settings());
    {
        // Each scripted answer lives in a block of its own, so the refusal is over before the next
        // block answers the same question.
        ScriptedMsgBox no([](const MsgBoxCall &) { return MsgBoxResult::No; });
        f.tools().clickTool("Reset");
        ASSERT_EQ(no.calls().size(), 1u);
        EXPECT_EQ(no.calls()[0].prompt, "Reset All Settings, are you sure?");
        // The second button is the default, so pressing Enter without reading does not reset
        // anything.
        EXPECT_EQ(no.calls()[0].buttons,
                  int(MsgBoxButtons::YesNo | MsgBoxIcon::Question | MsgBoxDefault::Button2));
        EXPECT_EQ(no.calls()[0].title, "Quorvantine");
    }
    EXPECT_EQ(describe(settings()), changed);
    EXPECT_FALSE(f.tools().band("Toolbar")->item("save"));
    EXPECT_EQ(f.frameState(), int(FormState::Normal));
    {
        ScriptedMsgBox yes;
        f.tools().clickTool("Reset");
    }
    EXPECT_EQ(describe(settings()), describe(Settings()));
    EXPECT_TRUE(f.tools().band("Toolbar")->item("save"));
    EXPECT_EQ(f.frameState(), int(FormState::Maximized));
    // Kept: recent files and associations. The template of new documents is the first again.
    EXPECT_EQ(f.history(), QStringList{one});
    EXPECT_TRUE(f.tools().tool("History1")->Visible());
    EXPECT_EQ(describe(f.ExtraTemplates), QStringList{"txt=beta.def"});
    EXPECT_EQ(f.defNewTemplateFile(), alpha);

    closeFrame();
    // The reset changes the running program; the exit is what carries the defaults into the file.
    EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Settings", "Flags").toHex(' '),
              "ff ff ff 00 00 ff 01 04");
    EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Settings", "DefNewTemplate"), sz("Alpha"));
    EXPECT_EQ(storedNames(registryPath(), QString(kKey) + "\\History"), QStringList{"1"});
}

TEST_F(SettingsStore, ResetSettingsSwitchStartsFromTheDefaults)
{
    BackWin &f = startFrame();
    settings().TabWidth = 9;
    settings().UseColours = false;
    f.ExtraTemplates.add(Template{"", "txt", beta});
    f.tools().band("Toolbar")->remove("save");
    closeFrame();

    // Does by hand what restart does, because the frame has to be loaded with a command line
    // switch. The settings are cleared first, as in a new process.
    qv::resetSettings();
    m_frame = std::make_unique<BackWin>();
    // A name of its own keeps this frame from finding another running copy and handing its work
    // over to it.
    m_frame->setInstanceName(QStringLiteral("qv-test-") + QUuid::createUuid().toString(QUuid::Id128));
    {
        ScriptedMsgBox none;
        ScriptedDialogs dialogs;
        ASSERT_TRUE(m_frame->MDIForm_Load({"/resetsettings"}, docsPath()));
        EXPECT_TRUE(none.calls().empty()) << prompts(none).join(" / ").toStdString();
    }
    EXPECT_EQ(describe(settings()), describe(Settings()));
    EXPECT_TRUE(m_frame->tools().band("Toolbar")->item("save"));
    EXPECT_EQ(describe(m_frame->ExtraTemplates), QStringList{"txt=beta.def"});
    // Nothing was written at start: the old values are still stored until the exit.
    EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Settings", "Flags").toHex(' ').right(5), "01 09");
    closeFrame();
    EXPECT_EQ(stored(registryPath(), QString(kKey) + "\\Settings", "Flags").toHex(' '),
              "ff ff ff 00 00 ff 01 04");
}
