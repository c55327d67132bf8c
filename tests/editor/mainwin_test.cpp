// The document window driven as a user would: open, type, save, close with each answer.

#include "editor/mainwin.h"
#include "editor/synonym_file.h"
#include "platform/rich_text_box.h"
#include "common/settings.h"
#include "editor/fake_frame.h"
#include "platform/msg_box.h"
#include "platform/tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "support/file_size_limit.h"
#include "support/mainwin_test_access.h"
#include <unistd.h>

using namespace qv;

namespace {

// Drives real document windows against a fake frame, with scripted answers standing in for the
// user, and checks the bytes that reach the disk, the window's flags and the prompts shown. A test
// makes a window through the fixture, opens or types text, then saves or closes. Message box
// answers are queued before the call that prompts, because that call returns only once it has its
// answer; save dialog answers go into the frame in the same way, and an empty queue there means
// the dialog is cancelled. Files are read back here as raw bytes, and one that cannot be opened
// reads as empty.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's whole content; the bytes are on disk once the QFile goes out of scope. The
// assertion returns from this helper only, so after a failed open the calling test is marked
// failed but carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Owns the temporary folder, the fake frame and the windows of one test. Windows are held as
// QPointer because closing may destroy them: a destroyed window leaves a null entry, and deleting
// null does nothing.
class MainwinTest : public ::testing::Test {
protected:
    // Settings and file records are reached through free functions and outlive a fixture, so they
    // are emptied here to keep one test's leftovers out of the next.
    void SetUp() override
    {
        resetSettings();
        fileInfos().clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so each window goes while the frame it was
        // constructed with still exists.
        for (auto &w : windows)
            delete w.data();
    }
    // Gives a window without a template. It is listed before the template is set, so TearDown
    // deletes it whatever happens afterwards.
    Mainwin *newWindow()
    {
        auto *w = new Mainwin(frame);
        windows << w;
        w->SetTemplate(kNoTemplate, true);
        return w;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // The user types; the edit marks the document unsaved.
    void type(Mainwin *w, const QString &text)
    {
        w->TextArea->setFocus();
        QTest::keyClicks(w->TextArea->widget(), text);
        // Saved is cleared directly, so tests that call this check what happens to an unsaved
        // document, not how a key press marks it.
        w->Saved = false;
    }

    QTemporaryDir dir;
    qvtest::FakeFrame frame;
    QList<QPointer<Mainwin>> windows;
};

} // namespace

TEST_F(MainwinTest, NewWindowIsUntitledSavedAndClosesWithoutPrompt)
{
    Mainwin *w = newWindow();
    EXPECT_EQ(w->caption(), "Untitled");
    EXPECT_TRUE(w->Saved);
    EXPECT_TRUE(w->SSaved);
    EXPECT_EQ(qv::testAccess(*w).LineCount(), 1);
    // Nothing is queued: the box is there to record, and its empty call list proves that closing
    // asked no question.
    ScriptedMsgBox box;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(box.calls().empty());
    EXPECT_EQ(fileInfos().count(), 0);
}

TEST_F(MainwinTest, OpenFileEmptyNameDoesNothing)
{
    Mainwin *w = newWindow();
    // Making the window may already have updated the tabs, so the count is compared with its value
    // just before the call, not with zero.
    const int tabs = frame.tabUpdates;
    w->OpenFile(QString());
    EXPECT_EQ(w->caption(), "Untitled");
    EXPECT_EQ(frame.tabUpdates, tabs);
}

// Unchanged scripts go back to disk byte for byte, whatever their encoding and line ends.
TEST_F(MainwinTest, UnchangedScriptsSaveBackByteIdentical)
{
    // Each byte value from 1 to 255 except CR and LF, 253 in all. Zero is left out because the
    // loop below asserts that the text holds no null character. Single CR or LF bytes would make
    // the line ends mixed, and the save would then differ from the input.
    QByteArray every1252;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            every1252 += char(b);
    // One CR LF sets the line end style, and the last line has no break, so a save that added one
    // would show up.
    every1252 += "\r\n\xe9";
    // Writes the byte order mark, then each 16-bit unit in the chosen order: U+00E9 becomes e9 00
    // in little endian and 00 e9 in big endian. A character above U+FFFF is two units in a QString
    // and so comes out as four bytes.
    auto utf16 = [](const QString &text, bool be) {
        QByteArray out = be ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
            out += be ? hi : lo;
            out += be ? lo : hi;
        }
        return out;
    };
    QByteArray minified; // one line of 400,000 bytes, then a last line without a break
    // Whole snippets are added until the limit is passed, so no two-byte character is cut in half
    // at the end of the long line.
    while (minified.size() < 400000)
        minified += "function(a,b){return a.map(function(c){return\"caf\xc3\xa9\"+c+'\\t'});};";
    minified += "\nvar end=1;";
    // Mixes a Latin letter, the euro sign, a character that needs a surrogate pair and a Chinese
    // one, so damage to either byte of a unit or to a pair would show.
    const QString wide = QStringLiteral("caf\u00e9 \u20ac \U0001F600 \u4e2d\r\nline two\r\n");
    const QString wideLf = QStringLiteral("#!/bin/sh\necho \u00e9\n\nexit 0\n");
    struct Case {
        const char *name;
        QByteArray bytes;
        // A null array means the save must equal the input. Null differs from empty here:
        // empty.txt leaves this null and so expects its own zero bytes back.
        QByteArray saved = QByteArray(); // when the save differs (mixed line ends)
    } cases[] = {
        {"utf8.txt", QByteArray("caf\xc3\xa9 na\xc3\xafve\r\n\xe2\x82\xac line two\r\n")},
        // characters the control could take for a blank or a break stay what they are
        {"nbsp.txt", QByteArray("a\xc2\xa0" "b\n")},
        {"nbsp1252.txt", QByteArray("a\xa0" "b\n")},
        {"separators.txt", QByteArray("a\xe2\x80\xa8" "b\n")},
        {"bom.txt", QByteArray("\xef\xbb\xbfwith bom\r\nsecond")},
        {"twobom.txt", QByteArray("\xef\xbb\xbf\xef\xbb\xbftwo marks\n")},
        {"cp1252.txt", QByteArray("caf\xe9 \x80 \x81\x8d\x8f\x90\x9d \xff\r\nend")},
        {"every1252.txt", every1252},
        {"utf16le.txt", utf16(wide, false)},
        {"utf16be.txt", utf16(wide, true)},
        {"utf16le.sh", utf16(wideLf, false)},
        {"utf16be.sh", utf16(wideLf, true)},
        // a mark alone, and a mark before bytes that are not UTF-16 (odd length)
        {"utf16empty.txt", QByteArray("\xff\xfe")},
        {"notutf16.txt", QByteArray("\xff\xfe" "abc")},
        {"lf.sh", QByteArray("#!/bin/sh\necho hi\n\nexit 0\n")},
        {"cr.txt", QByteArray("old mac\rline\r")},
        {"minified.min.js", minified},
        {"empty.txt", QByteArray()},
        // mixed line ends are saved in the style of the first break
        {"mixed.txt", QByteArray("a\nb\r\nc\rd\n"), QByteArray("a\nb\nc\nd\n")},
        {"mixed16.txt", utf16(QStringLiteral("a\r\nb\nc"), false),
         utf16(QStringLiteral("a\r\nb\r\nc"), false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(c.name);
        writeBytes(p, c.bytes);
        Mainwin *w = newWindow();
        w->OpenFile(p);
        EXPECT_EQ(w->CurFileName, p);
        EXPECT_EQ(w->caption(), QString::fromLatin1(c.name));
        // U+FFFD is what a decoder puts in place of bytes it cannot read. The lone a0 in
        // nbsp1252.txt, for example, is invalid UTF-8 and would turn into it if the file were
        // decoded as UTF-8.
        EXPECT_FALSE(w->TextArea->Text().contains(QChar(0xFFFD)));
        EXPECT_FALSE(w->TextArea->Text().contains(QChar(0))); // UTF-16 read as bytes
        ASSERT_TRUE(w->SaveFile(w->CurFileName));
        const QByteArray saved = c.saved.isNull() ? c.bytes : c.saved;
        // Compared as hex text so that a failure prints readable byte values, even for UTF-16 and
        // control characters.
        EXPECT_EQ(readBytes(p).toHex(' ').toStdString(), saved.toHex(' ').toStdString());
        // A second cycle changes nothing either.
        Mainwin *again = newWindow();
        // For the mixed files this pass reads what the first one wrote, so the expected bytes are
        // the evened-out ones again: a second save must not alter them further.
        again->OpenFile(p);
        ASSERT_TRUE(again->SaveFile(p));
        EXPECT_EQ(readBytes(p).toHex(' ').toStdString(), saved.toHex(' ').toStdString());
    }
}

TEST_F(MainwinTest, ControlTextUsesCrLfAndEmptyFileHasOneLine)
{
    writeBytes(path("lf.txt"), "a\nb\nc");
    Mainwin *w = newWindow();
    w->OpenFile(path("lf.txt"));
    // The control holds CR LF even though the file has bare LF, so the six-character content a, b,
    // c with two breaks becomes seven characters long in the control.
    EXPECT_EQ(w->TextArea->Text(), "a\r\nb\r\nc");
    EXPECT_EQ(qv::testAccess(*w).LineCount(), 3);

    writeBytes(path("empty.txt"), "");
    Mainwin *e = newWindow();
    e->OpenFile(path("empty.txt"));
    EXPECT_EQ(e->TextArea->Text(), "");
    // An empty text still counts as one line, as in a new window.
    EXPECT_EQ(qv::testAccess(*e).LineCount(), 1);
}

TEST_F(MainwinTest, TypedTextIsSavedWithTheScriptsOwnLineEnds)
{
    writeBytes(path("lf.sh"), "one\ntwo\n");
    Mainwin *w = newWindow();
    w->OpenFile(path("lf.sh"));
    // The caret goes behind the last break, so the typed word starts a third line instead of
    // splitting an existing one.
    w->TextArea->setSelStart(w->TextArea->textLength());
    type(w, "three");
    // Return must reach the disk as a single LF, the style of the opened file, although the
    // control works with CR LF.
    QTest::keyClick(w->TextArea->widget(), Qt::Key_Return);
    ASSERT_TRUE(w->SaveFile(w->CurFileName));
    EXPECT_EQ(readBytes(path("lf.sh")), QByteArray("one\ntwo\nthree\n"));
    EXPECT_TRUE(w->Saved);
}

TEST_F(MainwinTest, UnreadableFileIsReportedAndLeavesTheWindowUntitled)
{
    Mainwin *w = newWindow();
    ScriptedMsgBox box;
    w->OpenFile(path("missing.txt"));
    // Asserted, not just expected, because the lines below index the first call and would read
    // past the end of an empty list.
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, "Could not read " + path("missing.txt"));
    // Only the bits under 0x70 are compared with the icon, so this line does not fix which buttons
    // the message has.
    EXPECT_EQ(box.calls()[0].buttons & 0x70, MsgBoxIcon::Critical);
    EXPECT_EQ(box.calls()[0].title, "Quorvantine");
    EXPECT_EQ(w->TextArea->Text(), "");
    // The failed name must not stick: with an empty name the next save asks for one, while a kept
    // name would be written to directly.
    EXPECT_EQ(w->CurFileName, "");
    EXPECT_EQ(w->caption(), "Untitled");
}

// Each answer to the closing prompt, with whether the window goes and what reaches the disk.
TEST_F(MainwinTest, ClosePromptAnswers)
{
    // One row per answer. The file is named.txt with the content "old" when named is true;
    // otherwise the window is untitled and new.txt is the file to look for.
    struct Case {
        const char *label;
        bool named;
        int answer;
        QString saveAs;     // answer of the save dialog for an untitled window ("" cancels)
        bool closes;
        bool written;
    } cases[] = {
        {"No discards", true, MsgBoxResult::No, "", true, false},
        {"Cancel keeps", true, MsgBoxResult::Cancel, "", false, false},
        {"Yes saves", true, MsgBoxResult::Yes, "", true, true},
        {"Yes untitled, dialog cancelled, keeps", false, MsgBoxResult::Yes, "", false, false},
        {"Yes untitled, name given, saves", false, MsgBoxResult::Yes, "new.txt", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = path(c.named ? "named.txt" : "new.txt");
        // The cases share two file names, so an earlier case's result is removed first. Otherwise
        // an existing new.txt could make the check for no file fail.
        QFile::remove(file);
        if (c.named)
            writeBytes(file, "old");
        Mainwin *w = newWindow();
        if (c.named)
            w->OpenFile(file);
        // Typing at the end makes the expected result of a named save "old" + "typed" =
        // "oldtyped".
        w->TextArea->setSelStart(w->TextArea->textLength());
        type(w, "typed");
        if (!c.saveAs.isEmpty())
            frame.saveAnswers.push_back(path(c.saveAs));
        ScriptedMsgBox box;
        box.queue(c.answer);
        const bool closed = w->close();
        // Exactly one call also shows that a successful save, or a cancelled save dialog, adds no
        // message of its own.
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].prompt,
                  "Save changes to " + QString(c.named ? "named.txt" : "Untitled") + " before closing?");
        // The third of the buttons Yes, No and Cancel is Cancel, so pressing Enter by reflex keeps
        // the window and the text.
        EXPECT_EQ(box.calls()[0].buttons, MsgBoxButtons::YesNoCancel | MsgBoxIcon::Question | MsgBoxDefault::Button3);
        EXPECT_EQ(closed, c.closes);
        if (c.written)
            EXPECT_EQ(readBytes(file), c.named ? QByteArray("oldtyped") : QByteArray("typed"));
        else if (c.named)
            EXPECT_EQ(readBytes(file), QByteArray("old"));
        else
            EXPECT_FALSE(QFile::exists(file));
        // A window that stays must still count as unsaved and hold the typed text; otherwise the
        // next close would lose it without asking.
        if (!closed) {
            EXPECT_FALSE(w->Saved);
            EXPECT_TRUE(w->TextArea->Text().endsWith("typed"));
        }
        // An answer left unused by one case would otherwise be taken by the save dialog of the
        // next.
        frame.saveAnswers.clear();
    }
}

TEST_F(MainwinTest, FailedSaveKeepsOldFileAndWindowUnsaved)
{
    const QString sub = path("ro");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString file = sub + "/script.txt";
    writeBytes(file, "original\r\n");
    Mainwin *w = newWindow();
    w->OpenFile(file);
    // The script file itself stays writable; the folder now refuses to create, rename or remove
    // entries. A save that builds a new file beside the old one fails at that point, before the
    // old content is touched.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    // Optional, because the limit is set only where folder rights have no effect. It lives until
    // the end of the test, so the save attempted by the close below fails as well.
    std::optional<qvtest::FileSizeLimit> fullDisk;
    {
        QFile probe(sub + "/probe");
        // If a file can still be created in the folder, the rights just removed are being ignored
        // and another way to fail the save is needed.
        if (probe.open(QIODevice::WriteOnly)) {
            // Rights that ignore folder permissions (root): fail the write as a full disk does.
            probe.remove();
            QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // The document after typing is 4 + 10 = 14 bytes, well over this limit of 4, so the
            // write cannot complete.
            fullDisk.emplace(4);
        }
    }
    type(w, "new ");
    ScriptedMsgBox box;
    // A failed save shows a message of its own, which takes this answer; the Yes queued further
    // down is then left for the closing prompt.
    box.queue(MsgBoxResult::Yes);
    EXPECT_FALSE(w->SaveFile(w->CurFileName));
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(readBytes(file), QByteArray("original\r\n"));
    // Closing with Yes while the save still fails keeps the window.
    box.queue(MsgBoxResult::Yes);
    EXPECT_FALSE(w->close());
    // Write access has to come back, or the temporary folder could not delete its content when the
    // fixture goes.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(MainwinTest, SaveIntoMissingFolderFailsAndChangesNothing)
{
    Mainwin *w = newWindow();
    type(w, "text");
    frame.saveAnswers.push_back(path("no/such/folder/a.txt"));
    ScriptedMsgBox box;
    EXPECT_FALSE(w->SaveFile(QString()));
    // The save dialog goes through the frame and is not counted here, so the single call is the
    // report of the failed write.
    EXPECT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(w->caption(), "Untitled");
    EXPECT_EQ(w->CurFileName, "");
    EXPECT_FALSE(w->Saved);
    // value(0) yields an empty string when no dialog was opened, so the check fails cleanly
    // instead of reading outside the list.
    EXPECT_TRUE(frame.saveCalls.value(0).startsWith("Save Script|"));
}

// Closing writes a record only for a named document that has a template picked by hand or a
// synonym file. In the other cases the record already stored for the file stays as it was.
TEST_F(MainwinTest, FileInfoRecordAtClose)
{
    struct Case {
        const char *label;
        bool named;
        QString synonyms;
        bool chosen;
        QString templateFile;
        bool record;
        QString usesTemplate;
    } cases[] = {
        {"untitled, picked by hand", false, "", true, "", false, ""},
        {"named, picked, no template", true, "", true, "", true, "*none*"},
        {"named, synonym file", true, "s.syn", false, "/t/JS.def", true, "/t/JS.def"},
        {"named, neither", true, "", false, "/t/JS.def", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        fileInfos().clear();
        const QString file = path("doc.txt");
        writeBytes(file, "x");
        // A record with a recognisable template is stored first. Finding "/old.def" after the
        // close proves that nothing was written, and anything else proves that the record was
        // replaced.
        FileInfo old{file, "/old.def", ""};
        fileInfos().add(old, file);
        Mainwin *w = newWindow();
        if (c.named)
            w->OpenFile(file);
        // Set after opening, so that whatever opening the file put into these fields is
        // overwritten by the case's values.
        w->CurSFileName = c.synonyms;
        w->TemplateChosen = c.chosen;
        qv::testAccess(*w).templateModel().TemplateFile = c.templateFile;
        ScriptedMsgBox box;
        ASSERT_TRUE(w->close());
        // Still one: a new record takes the place of the old one under the same path instead of
        // being added beside it.
        ASSERT_EQ(fileInfos().count(), 1);
        const FileInfo *info = fileInfos().find(file);
        ASSERT_NE(info, nullptr);
        if (c.record) {
            EXPECT_EQ(info->UsesTemplate, c.usesTemplate);
            EXPECT_EQ(info->UsesSynonyms, c.synonyms);
        } else {
            EXPECT_EQ(info->UsesTemplate, "/old.def");
        }
    }
}

TEST_F(MainwinTest, SynonymPromptCancelKeepsWindowAndYesWithCancelledDialogToo)
{
    Mainwin *w = newWindow();
    w->Synonyms.add(Synonym{"fn", "function"}, "fn");
    // Only the synonyms are marked unsaved. The document itself stays saved, so its own closing
    // prompt does not come in between.
    w->SSaved = false;
    ScriptedMsgBox box;
    box.queue(MsgBoxResult::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(box.calls().back().prompt, "Save changes to Synonyms for Untitled?");
    box.queue(MsgBoxResult::Yes);   // the save dialog is cancelled (no answer queued)
    EXPECT_FALSE(w->close());
    EXPECT_EQ(frame.saveCalls.back(), "Save Synonyms|Synonym File|syn");
    // The earlier Cancel and the cancelled dialog left the synonyms unsaved, so the prompt comes a
    // third time, and No lets the window go.
    box.queue(MsgBoxResult::No);
    EXPECT_TRUE(w->close());
}

TEST_F(MainwinTest, SynonymFilesRoundTripAndRefuseOtherFiles)
{
    Mainwin *w = newWindow();
    w->Synonyms.add(Synonym{"fn", "function"}, "fn");
    w->Synonyms.add(Synonym{"Ret", "return"}, "Ret");
    w->SSaved = false;
    ASSERT_TRUE(w->SaveSynonyms(path("set.syn")));
    EXPECT_TRUE(w->SSaved);
    EXPECT_EQ(w->CurSFileName, path("set.syn"));
    const QByteArray bytes = readBytes(path("set.syn"));
    EXPECT_TRUE(bytes.startsWith("Quorvantine Synonym File\r\nBE CAREFUL IF EDITING THIS FILE"));
    EXPECT_TRUE(bytes.endsWith("\"fn\",\"function\"\r\n\"Ret\",\"return\"\r\n"));

    // A hand-edited second line and a repeated word: the later definition wins.
    writeBytes(path("edit.syn"), "Quorvantine Synonym File\nanything\n\"a\",\"b\"\n\"A\",\"c\"\nbroken\n");
    Mainwin *r = newWindow();
    ASSERT_TRUE(r->LoadSynonyms(path("edit.syn")));
    // Words are matched without regard to letter case, so "a" and "A" are one entry, and the line
    // without quotes is skipped without failing the load. Items count from 1.
    ASSERT_EQ(r->Synonyms.count(), 1);
    EXPECT_EQ(r->Synonyms.item(1).Synonym, "c");

    // The first line differs from the real header only in letter case, and that is enough for the
    // file to be refused.
    writeBytes(path("bad.syn"), "quorvantine synonym file\r\nx\r\n\"a\",\"b\"\r\n");
    ScriptedMsgBox box;
    EXPECT_FALSE(r->LoadSynonyms(path("bad.syn")));
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, path("bad.syn") + " does is not a valid synonym file.");
    // A refused file must leave both the name and the entries of the previously loaded one in
    // place.
    EXPECT_EQ(r->CurSFileName, path("edit.syn"));
    EXPECT_EQ(r->Synonyms.count(), 1);
}

// A synonym file whose pairs repeat (each word defined twice) reads in linear time and the
// later pair wins; the bound only catches a quadratic blow-up.
TEST_F(MainwinTest, SynonymFileWithRepeatedPairsReadsInLinearTime)
{
    // The header and a free second line come first, then 40,000 pairs: words 0 to 19,999 with
    // "syn0", and the same words again with "syn1".
    QByteArray bytes = kSynonymFileHeader.toUtf8() + "\r\nwarning\r\n";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20000; ++i)
            bytes += "\"word" + QByteArray::number(i) + "\",\"syn" + QByteArray::number(round) + "\"\r\n";
    const QString file = path("many.syn");
    writeBytes(file, bytes);
    Collection<Synonym> synonyms;
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(readSynonymFile(file, synonyms), SynonymFileResult::Loaded);
    // The bound is in milliseconds, so 20 seconds: generous enough for a slow machine.
    EXPECT_LT(t.elapsed(), 20000);
    ASSERT_EQ(synonyms.count(), 20000);
    // Looked up in upper case although the file has "word19999", which also checks that the lookup
    // ignores case. "syn1" comes from the second round.
    EXPECT_EQ(synonyms.item(QStringLiteral("WORD19999")).Synonym, QStringLiteral("syn1"));
}

TEST_F(MainwinTest, SavedFromLineOnlyForNamedDocuments)
{
    Collection<Synonym> empty;
    ASSERT_TRUE(writeSynonymFile(path("a.syn"), empty, QString()));
    ASSERT_TRUE(writeSynonymFile(path("b.syn"), empty, "/home/u/x.js"));
    const QList<QByteArray> a = readBytes(path("a.syn")).split('\n');
    const QList<QByteArray> b = readBytes(path("b.syn")).split('\n');
    EXPECT_EQ(a.size(), 3);   // two header lines and the empty rest
    // Splitting at LF leaves the CR on each piece, so the beginning of the line is compared and
    // not the whole of it.
    EXPECT_TRUE(a[1].startsWith("BE CAREFUL"));
    EXPECT_TRUE(b[1].startsWith("Saved From /home/u/x.js.  BE CAREFUL"));
}

TEST_F(MainwinTest, EnableButtonsFollowsTheDocument)
{
    Mainwin *w = newWindow();
    ToolControl &t = frame.tools();
    // The template's name is matched exactly: "JavaScript" turns the preview button on,
    // "javascript" does not. The exec button depends only on whether there is a command, and the
    // font number picks one of three check marks.
    struct Case {
        QString name;
        QString exec;
        int font;
        bool genPrev;
    } cases[] = {
        {"JavaScript", "", 1, true},
        {"javascript", "node %s", 2, false},
        {"Perl", "perl %s", 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        w->TName = c.name;
        qv::testAccess(*w).templateModel().ExecCommand = c.exec;
        w->UseFont = c.font;
        w->EnableButtons();
        EXPECT_EQ(t.isEnabled("GenPrev"), c.genPrev);
        EXPECT_EQ(t.isEnabled("SaveExec"), !c.exec.isEmpty());
        EXPECT_EQ(t.isChecked("fntProportional"), c.font == 1);
        EXPECT_EQ(t.isChecked("fntFixedWidth"), c.font == 2);
        EXPECT_EQ(t.isChecked("fntDOS"), c.font == 3);
        EXPECT_FALSE(t.isEnabled("save"));
    }
    // Font kind 0 leaves the check marks as they were.
    w->UseFont = 0;
    w->EnableButtons();
    // The last case above used font kind 3, so this is the mark that must have survived.
    EXPECT_TRUE(t.isChecked("fntDOS"));
    w->Saved = false;
    w->EnableButtons();
    EXPECT_TRUE(t.isEnabled("save"));
}

TEST_F(MainwinTest, ClosingTheLastWindowDisablesToolsUnlessAnotherWindowIsLoaded)
{
    ToolControl &t = frame.tools();
    Mainwin *w = newWindow();
    // Turns the tools on first; without this, finding them disabled after the close would prove
    // nothing.
    w->EnableButtons();
    frame.windowCount = 3;   // the find dialog is still loaded
    ASSERT_TRUE(w->close());
    EXPECT_TRUE(t.isEnabled("miFind"));
    // Only the address is compared. The window may be gone after the close, so nothing is read
    // through the pointer.
    EXPECT_EQ(frame.lastDontAdd, w);

    Mainwin *last = newWindow();
    last->EnableButtons();
    frame.windowCount = 2;
    ASSERT_TRUE(last->close());
    EXPECT_FALSE(t.isEnabled("miFind"));
    EXPECT_FALSE(t.isEnabled("saveas"));
}

TEST_F(MainwinTest, WordWrapAndEscape)
{
    Mainwin *w = newWindow();
    w->WordWrap(true);
    EXPECT_TRUE(w->isWordWrapped());
    EXPECT_TRUE(w->TextArea->wordWrap());
    w->WordWrap(false);
    EXPECT_FALSE(w->TextArea->wordWrap());

    // The flag is set by hand in place of a running pass, which makes it certain that the key
    // press is what clears it.
    qv::testAccess(*w).HighlightRunning() = true;
    QTest::keyClick(w->TextArea->widget(), Qt::Key_Escape);
    EXPECT_FALSE(qv::testAccess(*w).HighlightRunning());
}

TEST_F(MainwinTest, UpdateFontAppliesTheKindsFontAndKeepsTextAndSavedState)
{
    // Three different sizes, so the size alone tells which font was applied. 10.5 is read back
    // through pointSizeF because pointSize gives whole numbers only.
    settings().FixedFont.Size = 13;
    settings().ProportionalFont.Size = 9;
    settings().DOSFont.Size = 10.5;
    Mainwin *w = newWindow();
    w->TextArea->setText("abc\r\ndef");   // an edit: the window is unsaved now
    w->Saved = true;                          // from here on only the font changes
    w->UseFont = 2;
    w->UpdateFont();
    EXPECT_EQ(w->TextArea->font().pointSize(), 13);
    w->UseFont = 1;
    w->UpdateFont();
    EXPECT_EQ(w->TextArea->font().pointSize(), 9);
    w->UseFont = 3;
    w->UpdateFont();
    EXPECT_DOUBLE_EQ(w->TextArea->font().pointSizeF(), 10.5);
    w->UseFont = 0;
    w->UpdateFont();
    EXPECT_DOUBLE_EQ(w->TextArea->font().pointSizeF(), 10.5);
    EXPECT_EQ(w->TextArea->Text(), "abc\r\ndef");
    EXPECT_TRUE(w->Saved);
}

TEST_F(MainwinTest, OpenedScriptIsColouredByItsTemplate)
{
    writeBytes(path("t.def"), "T: 0\r\n\r\n\r\nN: Test\r\nX: tst\r\nD:  ;.()\r\nS: False\r\n"
                              "C: #0000FF\r\n;Red\r\n\r\nL: key 0  1 True\r\n");
    writeBytes(path("s.tst"), "other key;\nKEY x\n");
    // Built without the fixture's helper, which would first set the window to no template; it is
    // still listed so that TearDown deletes it.
    auto *w = new Mainwin(frame);
    windows << w;
    ASSERT_TRUE(w->SetTemplate(path("t.def"), true));
    EXPECT_EQ(w->ColWords.count(), 1);
    EXPECT_EQ(qv::testAccess(*w).templateModel().Colours.count(), 1);
    w->OpenFile(path("s.tst"));
    const QString text = w->TextArea->Text();
    // Reads a colour by selecting one character, so each call moves the selection. Positions refer
    // to the control's text with CR LF: "other key;" takes 10 characters and the break 2, which
    // puts "KEY" at 12.
    auto colourAt = [&](qsizetype pos) {
        w->TextArea->setSelection(pos, 1);
        return w->TextArea->SelColor();
    };
    EXPECT_EQ(colourAt(text.indexOf("key")), 0x0000FFu);
    EXPECT_EQ(colourAt(text.indexOf("KEY")), 0x0000FFu);   // not case-sensitive
    EXPECT_NE(colourAt(text.indexOf("other")), 0x0000FFu);
    EXPECT_EQ(text, "other key;\r\nKEY x\r\n");             // colouring never changes the text
    // Colouring works on the same control the user types into, so it must not be taken for an
    // edit.
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(w->TName, "Test");
}
