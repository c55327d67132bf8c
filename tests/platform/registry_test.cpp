// The registry stand-in: keys and values as the classic calls give them, and the one file that
// keeps them between runs.

#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/file_size_limit.h"

using namespace qv;

namespace {

// A file that cannot be opened reads as the marker "<missing>", so a comparison tells an absent
// file from an empty one, which gives an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QFile makes no parent directories, so callers create "cfg" first. The file is closed when f goes
// out of scope, which puts the bytes on disk before a Registry reads them.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// QByteArray does not count its hidden terminator in size(), so the NUL is appended as a real
// byte: text("3.0") is the four bytes 33 2e 30 00.
QByteArray text(const char *s)
{
    return QByteArray(s) + '\0';
}

// Asks twice, in the classic way: first with a null buffer to learn the size, then with a buffer
// of exactly that size. The result is cut at the first NUL.
QString valueText(const Registry &reg, const HKEY &key, const QString &name)
{
    quint32 size = 0, type = 0;
    if (reg.RegQueryValueEx(key, name, &type, nullptr, &size) != ERROR_SUCCESS)
        return "<missing>";
    // Filled with 'x' rather than zeros, so bytes the call failed to write would show up in the
    // returned text.
    QByteArray data(size, 'x');
    EXPECT_EQ(reg.RegQueryValueEx(key, name, nullptr, data.data(), &size), ERROR_SUCCESS);
    return QString::fromUtf8(data.left(data.indexOf('\0')));
}

// Every test gets its own temporary directory, which is removed with the fixture. The "cfg"
// directory inside it does not exist at first: tests that write the file by hand make it, and the
// others need save() to do so.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file() const { return dir.filePath("cfg/registry"); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RegistryTest, KeysAreMadeOnceAndFoundWithoutLetterCase)
{
    Registry reg(file());
    HKEY k, again, fonts;
    quint32 disp = 0;
    // Both levels of the path are missing here, so one call has to make "Software" and the key
    // below it.
    ASSERT_EQ(reg.RegCreateKeyEx(reg.currentUser(), "Software\\Quorvantine", &k, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
    ASSERT_EQ(reg.RegCreateKeyEx(reg.currentUser(), "software\\QUORVANTINE", &again, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(k, again);
    EXPECT_EQ(k->name, "Quorvantine");   // the first spelling stays

    // A path below an existing key makes only what is missing.
    ASSERT_EQ(reg.RegCreateKeyEx(k, "Fonts\\DOS", &fonts, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
    HKEY opened;
    EXPECT_EQ(reg.RegOpenKeyEx(k, "fonts\\dos", &opened), ERROR_SUCCESS);
    // Handles to the same key compare equal, however the path was spelled or the key was reached.
    EXPECT_EQ(opened, fonts);
    EXPECT_EQ(reg.RegOpenKeyEx(k, "Fonts\\Fixed", &opened), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.RegOpenKeyEx(reg.currentUser(), "Nowhere", &opened), ERROR_FILE_NOT_FOUND);
    // A key's path takes a single line in the file, so a name with a line break in it is refused.
    EXPECT_EQ(reg.RegCreateKeyEx(k, "bad\nname", &opened), ERROR_INVALID_PARAMETER);

    // Closing takes the handle by reference and clears it, which is why a second close and a query
    // through it both report an invalid handle. The key itself stays in the tree.
    EXPECT_EQ(reg.RegCloseKey(fonts), ERROR_SUCCESS);
    EXPECT_FALSE(fonts);
    EXPECT_EQ(reg.RegCloseKey(fonts), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg.RegQueryInfoKey(fonts, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);

    // Deleting takes the subkeys along.
    EXPECT_EQ(reg.RegDeleteTree(reg.currentUser(), "SOFTWARE\\quorvantine\\fonts"), ERROR_SUCCESS);
    EXPECT_EQ(reg.RegOpenKeyEx(k, "Fonts\\DOS", &opened), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.RegOpenKeyEx(k, "Fonts", &opened), ERROR_FILE_NOT_FOUND);
    // The first call removed the "Fonts" key itself and not just what was below it, so a second
    // one finds nothing.
    EXPECT_EQ(reg.RegDeleteTree(reg.currentUser(), "Software\\Quorvantine\\Fonts"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ValuesKeepTheirOrderSizeAndBytes)
{
    Registry reg(file());
    HKEY k;
    ASSERT_EQ(reg.RegCreateKeyEx(reg.currentUser(), "A", &k), ERROR_SUCCESS);
    // Passed without a NUL, while the default value below brings its own. The store ends both with
    // exactly one: "3.0" is listed further down as 332e3000.
    EXPECT_EQ(reg.RegSetValueEx(k, "txt", REG_SZ, "/t/JavaScript.def"), ERROR_SUCCESS);
    EXPECT_EQ(reg.RegSetValueEx(k, "Flags", REG_BINARY, QByteArray("\xff\x00\x00\xff", 4)), ERROR_SUCCESS);
    EXPECT_EQ(reg.RegSetValueEx(k, "", REG_SZ, text("3.0")), ERROR_SUCCESS);
    // Setting a name again in other letters changes the value in place.
    EXPECT_EQ(reg.RegSetValueEx(k, "TXT", REG_SZ, "/t/Other.def"), ERROR_SUCCESS);
    // Type 4 is neither REG_SZ nor REG_BINARY. The refused call must leave no value behind, so the
    // count below stays at 3.
    EXPECT_EQ(reg.RegSetValueEx(k, "n", 4, "1234"), ERROR_INVALID_PARAMETER);

    // subKeys starts at 9 so that the 0 checked below can only come from the call.
    quint32 values = 0, longestName = 0, longestData = 0, subKeys = 9;
    ASSERT_EQ(reg.RegQueryInfoKey(k, &subKeys, &values, &longestName, &longestData), ERROR_SUCCESS);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(longestName, 5u);                          // "Flags", no NUL
    // 12 characters and the NUL make 13. The text first stored under this name would give 18, so a
    // longest size that was never lowered would fail here.
    EXPECT_EQ(longestData, quint32(strlen("/t/Other.def") + 1));   // a text has its NUL

    // Size without a buffer; a buffer too small is refused and untouched.
    quint32 type = 0, size = 0;
    ASSERT_EQ(reg.RegQueryValueEx(k, "flags", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, quint32(REG_BINARY));
    EXPECT_EQ(size, 4u);
    std::array<char, 3> small{'a', 'b', 'c'};
    // On the way in, size is the room in the buffer; on the way out, it is the size of the data.
    // Here it goes in as 3 and comes back as 4, even though the call fails.
    size = 3;
    EXPECT_EQ(reg.RegQueryValueEx(k, "Flags", nullptr, small.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(QByteArray(small.data(), 3), "abc");
    // A larger buffer takes the bytes there are; the rest stays as it was.
    std::array<char, 8> big{};
    size = 8;
    ASSERT_EQ(reg.RegQueryValueEx(k, "Flags", nullptr, big.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(QByteArray(big.data(), 8), QByteArray("\xff\x00\x00\xff\x00\x00\x00\x00", 8));
    EXPECT_EQ(reg.RegQueryValueEx(k, "missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(valueText(reg, k, ""), "3.0");

    // Enumeration in insertion order, with the original spelling of each name.
    QStringList names;
    // The loop has no bound of its own and ends when the index passes the last value.
    for (quint32 i = 0;; ++i) {
        QString name;
        // The call overwrites both lengths, so they are set anew each round. The name's room must
        // include a NUL, 5 + 1 = 6 for "Flags", while the longest data size already counts its
        // own.
        quint32 nameLen = longestName + 1, dataLen = longestData;
        QByteArray data(dataLen, '\0');
        const long r = reg.RegEnumValue(k, i, &name, &nameLen, &type, data.data(), &dataLen);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS) << i;
        EXPECT_EQ(nameLen, quint32(name.size()));
        names << name + "=" + QString::fromLatin1(data.left(dataLen).toHex());
    }
    EXPECT_EQ(names, (QStringList{"txt=" + QString::fromLatin1(text("/t/Other.def").toHex()),
                                  "Flags=ff0000ff", "=332e3000"}));
    // A name buffer without room for the NUL is too small.
    QString name;
    // "txt" needs room for four characters. Unlike the data size in RegQueryValueEx, the name
    // length is not raised to what is needed but stays at 3.
    quint32 nameLen = 3, dataLen = 0;
    EXPECT_EQ(reg.RegEnumValue(k, 0, &name, &nameLen, nullptr, nullptr, &dataLen), ERROR_MORE_DATA);
    EXPECT_EQ(nameLen, 3u);
}

TEST_F(RegistryTest, TheFileKeepsEveryKeyAndValueAsItWas)
{
    Registry reg(file());
    HKEY k, empty;
    ASSERT_EQ(reg.RegCreateKeyEx(reg.currentUser(), "Software\\Quorvantine", &k), ERROR_SUCCESS);
    // A key without values or subkeys must survive a save as well.
    ASSERT_EQ(reg.RegCreateKeyEx(k, "History", &empty), ERROR_SUCCESS);
    // One NUL sits inside the text and one ends it. The file writes the inner one as \0 and leaves
    // out the last, which reading puts back.
    const QByteArray odd = QByteArray("a \"quoted\" \\ path\r\nline\ttab ") + '\0' + "after" + '\0';
    const QByteArray latin = QByteArray("caf\xe9") + '\0';   // not UTF-8: kept as bytes
    reg.RegSetValueEx(k, "", REG_SZ, text("3.0"));
    reg.RegSetValueEx(k, "Ünïcode \"name\"", REG_SZ, text("Schrift ÄÖÜ → ✓"));
    reg.RegSetValueEx(k, "odd", REG_SZ, odd);
    reg.RegSetValueEx(k, "latin", REG_SZ, latin);
    reg.RegSetValueEx(k, "bin", REG_BINARY, QByteArray("\x00\x01\x7f\x80\xff", 5));
    reg.RegSetValueEx(k, "nothing", REG_BINARY, QByteArray());
    ASSERT_TRUE(reg.save());

    // A second object shares nothing with the first but the file, so whatever matches has been
    // through save() and load().
    Registry back(file());
    ASSERT_EQ(back.load(), ERROR_SUCCESS);
    EXPECT_TRUE(sameTree(*reg.currentUser(), *back.currentUser())) << readAll(file()).toStdString();
    HKEY h;
    EXPECT_EQ(back.RegOpenKeyEx(back.currentUser(), "Software\\Quorvantine\\History", &h), ERROR_SUCCESS);

    // The file is text a person can read.
    const QByteArray bytes = readAll(file());
    // "Software" gets a line although it holds no values, and values appear in the order they were
    // set.
    EXPECT_TRUE(bytes.startsWith("Quorvantine registry 1\n[Software]\n[Software\\Quorvantine]\n"
                                 "\"\"=sz:\"3.0\"\n\"Ünïcode \\\"name\\\"\"=sz:\"Schrift ÄÖÜ → ✓\"\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"odd\"=sz:\"a \\\"quoted\\\" \\\\ path\\r\\nline\\ttab \\0after\"\n"));
    // Just the byte that is not valid UTF-8 is escaped; the umlauts above are written as they are.
    EXPECT_TRUE(bytes.contains("\"latin\"=sz:\"caf\\xe9\"\n")) << bytes.toStdString();
    // A key's values come before its subkeys. Otherwise "bin" would be read back as a value of
    // "History".
    EXPECT_TRUE(bytes.contains("\"bin\"=hex:00,01,7f,80,ff\n\"nothing\"=hex:\n[Software\\Quorvantine\\History]\n"));
}

TEST_F(RegistryTest, BadLinesAreLeftOutAndTheRestIsRead)
{
    const QByteArray good = "Quorvantine registry 1\r\n[K]\r\n\"a\"=sz:\"1\"\r\n";
    struct Case {
        const char *line;
        const char *what;
    } cases[] = {
        {"\"b\"=sz:\"cut", "text without its closing quote"},
        {"\"b\"=hex:ff,0", "a cut byte"},
        {"\"b\"=hex:ff,", "a trailing comma"},
        {"\"b\"=hex:zz", "no hex digits"},
        {"\"b\"=dword:1", "an unknown type"},
        {"\"b\"=sz:\"x\\q\"", "an unknown escape"},
        {"\"b\"=sz:\"x\"junk", "text after the value"},
        {"\"b", "a cut name"},
        {"b=sz:\"x\"", "a name without quotes"},
        {"[K\\ope", "a cut key line"},
        {"\x01\x02\xff\xfe", "binary garbage"},
    };
    for (const Case &c : cases) {
        // The bad line sits between two good ones; a lone CR ends a line too.
        const QByteArray bytes = good + c.line + "\n\"c\"=hex:01\r\"d\"=sz:\"4\"";
        // The last line has no line end and must still be read. After the cut key line, "c" and
        // "d" go on into K, so a bad key line does not change the current key.
        const RegistryFileContents r = readRegistryFile(bytes);
        ASSERT_TRUE(r.knownFormat) << c.what;
        EXPECT_EQ(r.skippedLines, 1) << c.what;
        const auto k = r.root->subkey("k");
        ASSERT_TRUE(k) << c.what;
        QStringList names;
        for (const RegValue &v : k->values)
            names << v.name;
        EXPECT_EQ(names, (QStringList{"a", "c", "d"})) << c.what;
    }
    // Values before any key have nowhere to go.
    EXPECT_EQ(readRegistryFile("Quorvantine registry 1\n\"a\"=sz:\"1\"\n").skippedLines, 1);
    // An empty file counts as a known format with nothing in it, while another number in the
    // header does not.
    EXPECT_TRUE(readRegistryFile("").knownFormat);
    EXPECT_FALSE(readRegistryFile("Quorvantine registry 2\n[K]\n").knownFormat);
    // The literal is split because a hex escape takes every hex digit that follows, and the E
    // would become part of it.
    EXPECT_FALSE(readRegistryFile(QByteArray("\x7f" "ELF\x02\x01", 6)).knownFormat);
}

TEST_F(RegistryTest, AFileOfAnotherFormatIsMovedAsideOnce)
{
    QDir().mkpath(dir.filePath("cfg"));
    const QByteArray foreign = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n";
    ASSERT_TRUE(writeAll(file(), foreign));
    Registry reg(file());
    EXPECT_EQ(reg.load(), ERROR_INVALID_DATA);
    // The foreign file adds nothing to the tree; its bytes survive unchanged under the ".old"
    // name.
    EXPECT_TRUE(reg.currentUser()->subkeys.empty());
    EXPECT_EQ(readAll(file() + ".old"), foreign);
    EXPECT_FALSE(QFile::exists(file()));
    // Reported once: the next start finds no file at all.
    EXPECT_EQ(Registry(file()).load(), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AFailedSaveLeavesTheOldFile)
{
    Registry reg(file());
    HKEY k;
    reg.RegCreateKeyEx(reg.currentUser(), "K", &k);
    reg.RegSetValueEx(k, "v", REG_SZ, "first");
    ASSERT_TRUE(reg.save());
    const QByteArray before = readAll(file());

    // Written as hex with commas, 100000 bytes take 299999 characters, far over the limit of 4096.
    reg.RegSetValueEx(k, "v", REG_BINARY, QByteArray(100000, 'x'));
    QString error;
    {
        // The limit object lives in this inner block, so it is gone before the old file is read
        // again.
        qvtest::FileSizeLimit limit(4096);
        EXPECT_FALSE(reg.save(&error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(file()), before);
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNotWrittenOver)
{
    // Permission bits do not stop root from reading, so load() would succeed and the test would
    // fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QDir().mkpath(dir.filePath("cfg"));
    const QByteArray bytes = "Quorvantine registry 1\n[K]\n\"v\"=sz:\"keep\"\n";
    ASSERT_TRUE(writeAll(file(), bytes));
    // The owner may still write, so the file's permissions alone would not prevent a save; the
    // refusal has to come from the Registry.
    QFile::setPermissions(file(), QFile::WriteOwner);
    Registry reg(file());
    EXPECT_EQ(reg.load(), ERROR_ACCESS_DENIED);
    QString error;
    // After the failed load the tree lacks the file's "keep" value, and a save would replace the
    // file without it.
    EXPECT_FALSE(reg.save(&error));
    EXPECT_FALSE(error.isEmpty());
    // Reading must be allowed again, or readAll() would return its marker instead of the bytes.
    QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(file()), bytes);
}

TEST_F(RegistryTest, OlderStoreReadsWithDefaultsAndIsDeletedWhole)
{
    QDir().mkpath(dir.filePath("cfg"));
    // The path is OldSettings, then the application, then the section. The second application
    // shows that a deletion stays within the first.
    ASSERT_TRUE(writeAll(file(), "Quorvantine registry 1\n"
                                 "[OldSettings\\Quorvantine\\WindowPos]\n\"Width\"=sz:\"9000\"\n"
                                 "[OldSettings\\Other\\WindowPos]\n\"Width\"=sz:\"1\"\n"));
    Registry reg(file());
    ASSERT_EQ(reg.load(), ERROR_SUCCESS);
    // The default "Test" differs from the stored text, so the result shows which of the two was
    // returned.
    EXPECT_EQ(GetSetting(reg, "Quorvantine", "WindowPos", "Width", "Test"), "9000");
    EXPECT_EQ(GetSetting(reg, "Quorvantine", "windowpos", "width", "Test"), "9000");
    // First a missing value in a section that exists, then a section that does not exist; both
    // give the default.
    EXPECT_EQ(GetSetting(reg, "Quorvantine", "WindowPos", "Height", "7"), "7");
    EXPECT_EQ(GetSetting(reg, "Quorvantine", "Settings", "TabWidth", "4"), "4");
    DeleteSetting(reg, "Quorvantine");
    EXPECT_EQ(GetSetting(reg, "Quorvantine", "WindowPos", "Width", "Test"), "Test");
    EXPECT_EQ(GetSetting(reg, "Other", "WindowPos", "Width", "Test"), "1");
}
