// What the program remembers between runs, apart from FileInfo.ini and the toolbar layout:
// options, fonts, associations, the frame's place, the recent files and the template of new
// documents, under Software\Quorvantine of the registry file. Also the one-time import of the
// older store and the reset to the defaults.

#include "frame/backwin.h"

#include "common/settings.h"
#include "frame/program_folder.h"
#include "platform/msg_box.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace qv {

namespace {

// Key below the current user's root where LoadSettings looks first and SaveSettings writes. While
// it does not exist, LoadSettings turns to the older store instead.
const QString kKeyPath = QStringLiteral("Software\\Quorvantine");
const QString kApplication = QStringLiteral("Quorvantine");
// Written by SaveSettings as the unnamed value of the key. LoadToolbarLayout compares
// SettingsVersion with its own literal "3.0" and resets the toolbars on a difference, so the two
// texts must change together.
const QString kVersion = QStringLiteral("3.0");

QString readingMessage(const QString &status)
{
    return QStringLiteral("An error occured when reading the settings from the registry:\r\n") + status;
}

QString writingMessage(const QString &status)
{
    return QStringLiteral("An error occured when writing the settings to the registry:\r\n") + status;
}

// Closes what is open, then names the failing step.
void reportFailure(Registry &reg, HKEY &key, HKEY &sub, const QString &message, QWidget *parent)
{
    // A step can fail before either key is open, so each handle is tested. The subkey goes first,
    // then its parent, and the message comes last so that no key stays open while the box waits.
    if (sub)
        reg.RegCloseKey(sub);
    if (key)
        reg.RegCloseKey(key);
    MsgBox(message, MsgBoxIcon::Critical, QStringLiteral("Quorvantine"), parent);
}

// True is stored with every bit set; the readers test only for non-zero.
char flagByte(bool on)
{
    return on ? char(0xFF) : char(0x00);
}

// Font sizes the program can show; anything else read from a store keeps the default.
bool usableFontSize(double points)
{
    // The finite test turns away NaN and infinity. A stored size that could not be read arrives
    // here as 0 and fails the lower limit, which is how the default survives.
    return std::isfinite(points) && points >= 1 && points <= 999;
}

// Twips of a frame rectangle that can be placed: finite and far from overflowing a pixel.
bool usableTwips(double v)
{
    // At 96 dpi the limit of 1e7 twips is about 666,667 pixels, which still fits an int after the
    // conversion in setFramePlace.
    return std::isfinite(v) && std::fabs(v) < 1e7;
}

// Rebuilds a 32-bit float from little-endian bytes on a machine of either byte order. The bits go
// through memcpy because the address may be unaligned and a pointer cast would break the aliasing
// rules. The bytes 00 00 80 3F give 1.0.
float singleAt(const char *p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The inverse of singleAt; both must keep the same byte order or a stored frame place reads back
// as nonsense.
void putSingle(char *p, float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    qToLittleEndian(bits, p);
}

// Values of the older store are texts; these give nothing for one that is no Boolean or number.
std::optional<double> oldNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Takes the words in either case, then falls back to a number: "true" and "-1" give true, "0"
// gives false, and "yes" gives nothing, so that the caller keeps its default.
std::optional<bool> oldBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = oldNumber(t))
        return *n != 0;
    return std::nullopt;
}

} // namespace

// A folder set on the frame wins over the program's usual one.
QString BackWin::settingsFolder() const
{
    return m_settingsFolder.isEmpty() ? settingsFolderPath() : m_settingsFolder;
}

// The order matters. LoadSettings sets the SettingsVersion that LoadToolbarLayout tests, and the
// recent files come last because AddToHistory writes them into the History tools, which loading or
// resetting the layout may change. The list has three slots from the start since the loaders
// assign by index; AddToHistory drops those left empty.
void BackWin::LoadAllSettings()
{
    m_registry = std::make_unique<Registry>(settingsFolder() + QStringLiteral("/registry"));
    // The result is kept rather than acted on here: LoadSettings starts from it, so a store that
    // could not be read is reported there like a key that could not be opened.
    m_registryLoadResult = m_registry->load();
    QStringList list(3);
    LoadSettings(list);
    LoadFileInfo();
    LoadToolbarLayout();
    for (const QString &entry : list)
        AddToHistory(entry);
}

// Fills the settings from the key, or from the older store when there is no key. The defaults are
// set first and values are laid over them, so a failure half way leaves what was read so far and
// defaults for the rest. The recent files go to the list, which must hold at least three entries.
void BackWin::LoadSettings(QStringList &list)
{
    // What cannot be read keeps a usable value, never the zero of an unread setting.
    const QString version = SettingsVersion;
    // ResetSettings also sets SettingsVersion to the current version. The former value is put back
    // so that a failed read or an import from the older store does not pass for up-to-date
    // settings when the toolbar layout is loaded.
    ResetSettings(false);
    SettingsVersion = version;

    Registry &reg = *m_registry;
    HKEY key, sub;
    QString status;
    // Captures the status text by reference, so each step must set it before it can fail;
    // otherwise the message names the step before.
    auto fail = [&] { reportFailure(reg, key, sub, readingMessage(status), this); };

    long result = m_registryLoadResult;
    if (result == ERROR_SUCCESS)
        result = reg.RegOpenKeyEx(reg.currentUser(), kKeyPath, &key);
    status = QStringLiteral("Opening Quorvantine Key.  Result: ") + QString::number(result);
    // No key means a first run or only an older store. "Test" is the fallback text, so getting
    // anything else back proves that the older store has a frame width. With no older store, the
    // second reset makes SettingsVersion current, and no toolbar upgrade is announced.
    if (result == ERROR_FILE_NOT_FOUND) {
        if (GetSetting(reg, kApplication, QStringLiteral("WindowPos"), QStringLiteral("Width"),
                       QStringLiteral("Test"))
            != QLatin1String("Test"))
            LoadOldSettings(list);
        else
            ResetSettings(false);
        return;
    }
    if (result != ERROR_SUCCESS)
        return fail();

    SettingsVersion = RegGetString(key, QString());

    // The value has 18 bytes: left, top, width and height in twips as 32-bit floats at offsets 0,
    // 4, 8 and 12, then the window state as a 16-bit integer at 16. SaveSettings writes the same
    // layout. A value of another length is passed over and the default place stays.
    std::array<char, 18> pos{};
    quint32 size = pos.size();
    status = QStringLiteral("Opening WindowPos Key");
    if (reg.RegQueryValueEx(key, QStringLiteral("WindowPos"), nullptr, pos.data(), &size) != ERROR_SUCCESS)
        return fail();
    if (size == pos.size()) {
        const int state = qFromLittleEndian<qint16>(pos.data() + 16);
        setFramePlace(singleAt(pos.data()), singleAt(pos.data() + 4), singleAt(pos.data() + 8),
                      singleAt(pos.data() + 12), state);
    }

    status = QStringLiteral("Reading Associations");
    if (reg.RegOpenKeyEx(key, QStringLiteral("Associations"), &sub) != ERROR_SUCCESS)
        return fail();
    const KeyInfo info = RegGetKeyInfo(sub);
    status = QStringLiteral("Reading Associations Values.  Result: ") + QString::number(info.result)
        + QStringLiteral(", Number of Values: ") + QString::number(info.values);
    // The result of the query counts only when values are reported; a key with no values goes on
    // without associations.
    if (info.values > 0) {
        if (info.result != ERROR_SUCCESS)
            return fail();
        for (quint32 i = 0; i < info.values; ++i) {
            QString name;
            // Both lengths go in as buffer sizes and come back as the lengths of this one value,
            // so they are set afresh for each entry from the largest in the key.
            quint32 nameLength = info.nameLength, dataLength = info.dataLength;
            QByteArray data(qsizetype(dataLength), '\0');
            if (reg.RegEnumValue(sub, i, &name, &nameLength, nullptr, data.data(), &dataLength)
                != ERROR_SUCCESS)
                return fail();
            data.truncate(dataLength);
            // RegSetString stores a closing null byte with the text. It is cut off here, since
            // fromUtf8 on the whole array would keep it as a character of the file name.
            if (const qsizetype nul = data.indexOf('\0'); nul >= 0)
                data.truncate(nul);
            Template association;
            association.Extension = name;
            association.FileName = QString::fromUtf8(data);
            ExtraTemplates.add(association);
        }
    }
    reg.RegCloseKey(sub);

    status = QStringLiteral("Reading Fonts");
    Settings &s = settings();
    const struct {
        const char *key;
        FontSetting *font;
    } fonts[] = {{"Fonts\\DOS", &s.DOSFont}, {"Fonts\\Fixed", &s.FixedFont},
                 {"Fonts\\Proportional", &s.ProportionalFont}};
    for (const auto &f : fonts) {
        if (reg.RegOpenKeyEx(key, QString::fromLatin1(f.key), &sub) != ERROR_SUCCESS)
            return fail();
        RegLoadFont(sub, *f.font);
        // RegSaveFont does not store the character set, so it is set again after each load.
        if (f.font == &s.DOSFont)
            f.font->Charset = 255;
        reg.RegCloseKey(sub);
    }

    status = QStringLiteral("Reading History");
    if (reg.RegOpenKeyEx(key, QStringLiteral("History"), &sub) != ERROR_SUCCESS)
        return fail();
    // Slot "1" is the oldest file and the highest used slot the newest, the order in which
    // AddToHistory appends them. A slot that is not there gives an empty text.
    for (int k = 0; k < 3; ++k)
        list[k] = RegGetString(sub, QString::number(k + 1));
    reg.RegCloseKey(sub);

    status = QStringLiteral("Reading Settings");
    if (reg.RegOpenKeyEx(key, QStringLiteral("Settings"), &sub) != ERROR_SUCCESS)
        return fail();
    // Bytes 0 to 5 are switches, byte 6 the default font type and byte 7 the tab width, in the
    // order SaveSettings writes them.
    std::array<char, 8> flags{};
    size = flags.size();
    if (reg.RegQueryValueEx(sub, QStringLiteral("Flags"), nullptr, flags.data(), &size) != ERROR_SUCCESS)
        return fail();
    // A cut value would read as False and a tab width of 0: the defaults stay instead.
    if (size == flags.size()) {
        s.AskUnknownTemplates = flags[0] != 0;
        s.AutoIndent = flags[1] != 0;
        s.NewLineForEnter = flags[2] != 0;
        s.OverrideTemplateFonts = flags[3] != 0;
        s.ReducedColours = flags[4] != 0;
        s.UseColours = flags[5] != 0;
        // The cast to quint8 matters where char is signed: a tab width of 200 would otherwise read
        // as -56. A font type above 2 or a width of 0 leaves the default in place.
        if (const auto type = quint8(flags[6]); type <= 2)
            s.DefaultFontType = type;
        if (const auto width = quint8(flags[7]); width > 0)
            s.TabWidth = width;
    }
    if (const QString open = RegGetString(sub, QStringLiteral("DefOpenTemplate")); !open.isEmpty())
        s.DefaultOpenTemplate = open;
    // Unlike the template for opening, an empty name is accepted here.
    DefNewTemplate.Name = RegGetString(sub, QStringLiteral("DefNewTemplate"));
    reg.RegCloseKey(sub);
    reg.RegCloseKey(key);
}

// Imports the older store, whose values are texts under section and key names. A text that cannot
// be understood leaves the default standing, so one bad entry does not stop the rest. Nothing is
// removed here; SaveSettings deletes the older store after the new settings have been written.
void BackWin::LoadOldSettings(QStringList &list)
{
    const Registry &reg = *m_registry;
    auto get = [&](const char *section, const QString &key, const QString &def) {
        return GetSetting(reg, kApplication, QString::fromLatin1(section), key, def);
    };
    // The default is passed as text and parsed back like a stored value, so nothing is returned
    // only when a stored text is no finite number.
    auto number = [&](const char *section, const char *key, double def) {
        return oldNumber(get(section, QString::fromLatin1(key), QString::number(def)));
    };
    // The target is assigned only when the text is understood; otherwise it keeps what
    // ResetSettings gave it.
    auto boolean = [&](const char *section, const char *key, bool def, bool &target) {
        if (const auto b = oldBoolean(get(section, QString::fromLatin1(key),
                                          def ? QStringLiteral("True") : QStringLiteral("False"))))
            target = *b;
    };

    // The frame: each default is worked out from what was read before it.
    const QSize screen = screenTwips();
    double width = screen.width() * 3.0 / 4, height = screen.height() * 3.0 / 4;
    if (const auto v = number("WindowPos", "Width", width))
        width = *v;
    if (const auto v = number("WindowPos", "Height", height))
        height = *v;
    // On a screen of 28800 by 16200 twips the default width is 21600 and the left edge (28800 -
    // 21600) / 2 = 3600. With a stored width of 14400 the left edge becomes 7200, so the frame
    // stays centred when only its size was stored.
    double left = (screen.width() - width) / 2, top = (screen.height() - height) / 2;
    if (const auto v = number("WindowPos", "Left", left))
        left = *v;
    if (const auto v = number("WindowPos", "Top", top))
        top = *v;
    int state = FormState::Maximized;
    if (const auto v = number("WindowPos", "WindowState", state))
        state = int(*v);
    setFramePlace(left, top, width, height, state);

    Settings &s = settings();
    DefNewTemplate.Name = get("Settings", QStringLiteral("DefaultTemplate"), QString());
    if (const QString open = get("Settings", QStringLiteral("DefaultOpenTemplate"), kNoTemplate);
        !open.isEmpty())
        s.DefaultOpenTemplate = open;
    boolean("Settings", "AskUnknownTemplates", true, s.AskUnknownTemplates);
    for (int k = 0; k < 3; ++k)
        list[k] = get("History", QString::number(k + 1), QString());
    boolean("Settings", "NewLineForEnter", true, s.NewLineForEnter);
    boolean("Settings", "AutoIndent", true, s.AutoIndent);
    // The range is tested after rounding: "0.4" becomes 0 and is refused, while "255.4" becomes
    // 255 and is taken. The upper limit is what the single byte in SaveSettings can hold.
    if (const auto v = number("Settings", "TabWidth", 4); v && std::lround(*v) >= 1 && std::lround(*v) <= 255)
        s.TabWidth = int(std::lround(*v));
    boolean("Settings", "UseColours", true, s.UseColours);
    boolean("Settings", "ReducedColours", false, s.ReducedColours);

    const struct {
        const char *section;
        const char *name;
        FontSetting *font;
    } fonts[] = {{"ProportionalFont", "Arial", &s.ProportionalFont},
                 {"FixedFont", "Courier New", &s.FixedFont},
                 {"DOSFont", "Andale Mono", &s.DOSFont}};
    for (const auto &f : fonts) {
        boolean(f.section, "Bold", false, f.font->Bold);
        boolean(f.section, "Italic", false, f.font->Italic);
        if (const QString name = get(f.section, QStringLiteral("Name"), QString::fromLatin1(f.name));
            !name.isEmpty())
            f.font->Name = name;
        if (const auto v = number(f.section, "Size", 10); v && usableFontSize(*v))
            f.font->Size = *v;
        boolean(f.section, "StrikeThrough", false, f.font->Strikethrough);
        boolean(f.section, "Underline", false, f.font->Underline);
    }
    s.DOSFont.Charset = 255;

    if (const auto v = number("Settings", "DefaultFontType", 1); v && *v >= 0 && *v <= 2)
        s.DefaultFontType = int(*v);
    boolean("Settings", "OverrideTemplateFonts", false, s.OverrideTemplateFonts);

    // Entries that are not there read as " ; ", which names no file: left out like one
    // without ";". The count cannot exceed the entries the section holds.
    HKEY section;
    // Stays 0 when the section cannot be opened, and then no association is imported, whatever the
    // count says.
    quint32 stored = 0;
    if (reg.RegOpenKeyEx(reg.currentUser(), QStringLiteral("OldSettings\\Quorvantine\\Associations"),
                         &section)
        == ERROR_SUCCESS)
        reg.RegQueryInfoKey(section, nullptr, &stored, nullptr, nullptr);
    const auto count = number("Associations", "Count", 0);
    // A negative count becomes 0, and one far too large is cut to the number of values present,
    // which keeps the loop short.
    const qint64 n = count ? qBound<qint64>(0, qint64(*count), stored) : 0;
    for (qint64 k = 1; k <= n; ++k) {
        const QString entry = get("Associations", QString::number(k), QStringLiteral(" ; "));
        const qsizetype semi = entry.indexOf(QLatin1Char(';'));
        if (semi < 0)
            continue;
        Template association;
        // Splits at the first semicolon, so any later one belongs to the file name: "txt;a;b.def"
        // gives "txt" and "a;b.def".
        association.Extension = entry.left(semi);
        association.FileName = entry.mid(semi + 1);
        if (association.Extension.trimmed().isEmpty() || association.FileName.trimmed().isEmpty())
            continue;
        ExtraTemplates.add(association);
    }
}

// Writes the per-file memory, the settings and the toolbar layout, in that order. A failing step
// reports itself and ends the method, so after a failure neither the toolbar layout is saved nor
// the older store deleted.
void BackWin::SaveSettings()
{
    hide();
    SaveFileInfo();
    // A frame that never read the settings would write its defaults over the user's.
    if (!m_registry)
        return;

    Registry &reg = *m_registry;
    HKEY key, sub;
    QString status;
    auto fail = [&] { reportFailure(reg, key, sub, writingMessage(status), this); };
    // Removes every value, so that what is written is the whole list (a removed association
    // or recent file does not come back).
    auto clearValues = [&](const HKEY &k) {
        // Takes index 0 each time, because deleting a value moves the others down and a rising
        // index would skip some. The count is asked again on each pass, and any failure ends the
        // loop, so a value that cannot be deleted does not hold it for ever.
        for (;;) {
            const KeyInfo info = RegGetKeyInfo(k);
            QString name;
            quint32 length = info.nameLength;
            if (info.values == 0
                || reg.RegEnumValue(k, 0, &name, &length, nullptr, nullptr, nullptr) != ERROR_SUCCESS
                || reg.RegDeleteValue(k, name) != ERROR_SUCCESS)
                return;
        }
    };

    quint32 disposition = 0;
    const long result = reg.RegCreateKeyEx(reg.currentUser(), kKeyPath, &key, &disposition);
    status = QStringLiteral("Opening/Creating Quorvantine Registry Key.  Result: ") + QString::number(result);
    if (result != ERROR_SUCCESS)
        return fail();
    // Also when the key was there: a subkey lost from a cut file would fail every exit.
    for (const char *name : {"Associations", "Fonts", "Fonts\\DOS", "Fonts\\Fixed",
                             "Fonts\\Proportional", "History", "Settings"}) {
        // A failure here is not reported at once; the later step that opens the subkey fails and
        // names it.
        HKEY made;
        if (reg.RegCreateKeyEx(key, QString::fromLatin1(name), &made) == ERROR_SUCCESS)
            reg.RegCloseKey(made);
    }

    RegSetString(key, QString(), kVersion);

    // Same 18-byte layout as LoadSettings reads. The Restored values are the normal rectangle in
    // twips, so a frame closed while maximised still remembers the size it returns to.
    QByteArray pos(18, '\0');
    putSingle(pos.data(), float(RestoredLeft));
    putSingle(pos.data() + 4, float(RestoredTop));
    putSingle(pos.data() + 8, float(RestoredWidth));
    putSingle(pos.data() + 12, float(RestoredHeight));
    qToLittleEndian(qint16(frameState()), pos.data() + 16);
    reg.RegSetValueEx(key, QStringLiteral("WindowPos"), REG_BINARY, pos);

    status = QStringLiteral("Opening Associations Registry Key");
    if (reg.RegOpenKeyEx(key, QStringLiteral("Associations"), &sub) != ERROR_SUCCESS)
        return fail();
    clearValues(sub);
    // Of several for one extension only the first is stored: the one the program uses.
    QStringList stored;
    for (const Template &t : ExtraTemplates) {
        // With "txt" and later "TXT" in the collection, only "txt" is written.
        if (stored.contains(t.Extension, Qt::CaseInsensitive))
            continue;
        stored << t.Extension;
        RegSetString(sub, t.Extension, t.FileName);
    }
    reg.RegCloseKey(sub);

    const Settings &s = settings();
    const struct {
        const char *status;
        const char *key;
        const FontSetting *font;
    } fonts[] = {{"Opening DOS Font Key", "Fonts\\DOS", &s.DOSFont},
                 {"Opening Fixed Font Key", "Fonts\\Fixed", &s.FixedFont},
                 {"Opening Proportional Font Key", "Fonts\\Proportional", &s.ProportionalFont}};
    for (const auto &f : fonts) {
        status = QString::fromLatin1(f.status);
        if (reg.RegOpenKeyEx(key, QString::fromLatin1(f.key), &sub) != ERROR_SUCCESS)
            return fail();
        RegSaveFont(sub, *f.font);
        reg.RegCloseKey(sub);
    }

    status = QStringLiteral("Opening Opened File History Key");
    if (reg.RegOpenKeyEx(key, QStringLiteral("History"), &sub) != ERROR_SUCCESS)
        return fail();
    clearValues(sub);
    // Numbering starts at 1 to match LoadSettings. The values were cleared first, so a list that
    // has become shorter leaves no old entry behind.
    for (qsizetype k = 1; k <= History.size(); ++k)
        RegSetString(sub, QString::number(k), History.at(k - 1));
    reg.RegCloseKey(sub);

    status = QStringLiteral("Opening Settings Key");
    if (reg.RegOpenKeyEx(key, QStringLiteral("Settings"), &sub) != ERROR_SUCCESS)
        return fail();
    QByteArray flags(8, '\0');
    flags[0] = flagByte(s.AskUnknownTemplates);
    flags[1] = flagByte(s.AutoIndent);
    flags[2] = flagByte(s.NewLineForEnter);
    flags[3] = flagByte(s.OverrideTemplateFonts);
    flags[4] = flagByte(s.ReducedColours);
    flags[5] = flagByte(s.UseColours);
    // Clamped to the range that LoadSettings accepts.
    flags[6] = char(qBound(0, s.DefaultFontType, 2));
    // One byte holds the width; 0 would not read back.
    flags[7] = char(quint8(qBound(1, s.TabWidth, 255)));
    reg.RegSetValueEx(sub, QStringLiteral("Flags"), REG_BINARY, flags);
    RegSetString(sub, QStringLiteral("DefOpenTemplate"), s.DefaultOpenTemplate);
    RegSetString(sub, QStringLiteral("DefNewTemplate"), DefNewTemplate.Name);
    reg.RegCloseKey(sub);
    reg.RegCloseKey(key);

    status = QStringLiteral("Writing Registry File");
    if (!reg.save())
        return fail();

    SaveToolbarLayout();

    // The older store goes only after the new settings were saved, so a failed save leaves it for
    // another import. The removal changes the registry again and therefore needs a second save.
    if (GetSetting(reg, kApplication, QStringLiteral("WindowPos"), QStringLiteral("Width"),
                   QStringLiteral("Test"))
        != QLatin1String("Test")) {
        DeleteSetting(reg, kApplication);
        if (!reg.save())
            return fail();
    }
}

// Stores UTF-8 with a closing null byte; RegGetString cuts it off again. An empty name addresses
// the unnamed value of the key, used for the version. LoadAllSettings must have made the registry
// before.
void BackWin::RegSetString(const HKEY &key, const QString &name, const QString &text)
{
    m_registry->RegSetValueEx(key, name, REG_SZ, text.toUtf8() + '\0');
}

// Asks for the size with no buffer first, then reads into one that fits. A missing value, a failed
// read and a stored empty text all give an empty string, so callers that have a default must test
// for that.
QString BackWin::RegGetString(const HKEY &key, const QString &name)
{
    quint32 size = 0;
    if (m_registry->RegQueryValueEx(key, name, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return QString();
    QByteArray data(qsizetype(size), '\0');
    if (m_registry->RegQueryValueEx(key, name, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return QString();
    data.truncate(size);
    if (const qsizetype nul = data.indexOf('\0'); nul >= 0)
        data.truncate(nul);
    return QString::fromUtf8(data);
}

void BackWin::RegSaveFont(const HKEY &key, const FontSetting &font)
{
    QByteArray flags(4, '\0');
    flags[0] = flagByte(font.Bold);
    flags[1] = flagByte(font.Italic);
    flags[2] = flagByte(font.Strikethrough);
    flags[3] = flagByte(font.Underline);
    m_registry->RegSetValueEx(key, QStringLiteral("Flags"), REG_BINARY, flags);
    RegSetString(key, QStringLiteral("Name"), font.Name);
    QByteArray size(8, '\0');
    // The size is kept as a 64-bit integer in ten-thousandths of a point: 10.5 points are stored
    // as 105000. RegLoadFont divides by the same factor.
    qToLittleEndian(qint64(std::llround(font.Size * 10000)), size.data());
    m_registry->RegSetValueEx(key, QStringLiteral("Size"), REG_BINARY, size);
}

// The results of the reads are not tested; the zeroed buffers stand in for them. Missing flags
// turn the four styles off, and a missing size reads as 0, which usableFontSize refuses, so the
// size set before remains.
void BackWin::RegLoadFont(const HKEY &key, FontSetting &font)
{
    std::array<char, 4> flags{};
    quint32 length = flags.size();
    m_registry->RegQueryValueEx(key, QStringLiteral("Flags"), nullptr, flags.data(), &length);
    font.Bold = flags[0] != 0;
    font.Italic = flags[1] != 0;
    font.Strikethrough = flags[2] != 0;
    font.Underline = flags[3] != 0;
    // A font without a name or size cannot be shown; the default stays.
    if (const QString name = RegGetString(key, QStringLiteral("Name")); !name.isEmpty())
        font.Name = name;
    std::array<char, 8> size{};
    length = size.size();
    m_registry->RegQueryValueEx(key, QStringLiteral("Size"), nullptr, size.data(), &length);
    if (const double points = double(qFromLittleEndian<qint64>(size.data())) / 10000;
        usableFontSize(points))
        font.Size = points;
}

BackWin::KeyInfo BackWin::RegGetKeyInfo(const HKEY &key)
{
    KeyInfo info;
    info.result = m_registry->RegQueryInfoKey(key, nullptr, &info.values, &info.nameLength,
                                              &info.dataLength);
    // As in the Win32 call, the longest name is counted without its terminator, while RegEnumValue
    // wants a buffer with room for it.
    info.nameLength += 1;
    return info;
}

// Puts back options, fonts and the frame's place. The associations and the recent files are left
// alone. LoadSettings passes false, since the toolbar layout is loaded separately after it.
void BackWin::ResetSettings(bool ResetToolbars)
{
    const QSize screen = screenTwips();
    const double width = screen.width() * 3.0 / 4, height = screen.height() * 3.0 / 4;
    setFramePlace((screen.width() - width) / 2, (screen.height() - height) / 2, width, height,
                  FormState::Maximized);
    DefNewTemplate.Name.clear();
    Settings &s = settings();
    s.DefaultOpenTemplate = kNoTemplate;
    s.AskUnknownTemplates = true;
    s.DefaultFontType = 1;
    s.OverrideTemplateFonts = false;
    s.AutoIndent = true;
    s.UseColours = true;
    s.ReducedColours = false;
    s.TabWidth = 4;
    ResetFonts();
    s.NewLineForEnter = true;
    SettingsVersion = kVersion;
    if (ResetToolbars)
        RestoreDefaultLayout();
}

// The font names and the size of 10 match the fallbacks in LoadOldSettings, so both ways to the
// defaults end in the same fonts.
void BackWin::ResetFonts()
{
    Settings &s = settings();
    const struct {
        FontSetting *font;
        const char *name;
    } fonts[] = {{&s.ProportionalFont, "Arial"}, {&s.FixedFont, "Courier New"}, {&s.DOSFont, "Andale Mono"}};
    for (const auto &f : fonts) {
        f.font->Bold = false;
        f.font->Italic = false;
        f.font->Name = QString::fromLatin1(f.name);
        f.font->Size = 10;
        f.font->Strikethrough = false;
        f.font->Underline = false;
    }
    s.DOSFont.Charset = 255;
}

// A twip is 1/1440 inch, so 1920 pixels at 96 dpi are 28800 twips. Without any screen a size of
// 1024 by 768 pixels is assumed, so the callers still get a usable rectangle.
QSize BackWin::screenTwips() const
{
    const QScreen *sc = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize px = sc ? sc->geometry().size() : QSize(1024, 768);
    return QSize(qRound(px.width() * 1440.0 / logicalDpiX()), qRound(px.height() * 1440.0 / logicalDpiY()));
}

// Takes twips and sets the geometry in pixels. A refused rectangle changes nothing, not even the
// state; an accepted one with a state other than normal or maximised moves the frame but leaves
// its state as it is.
void BackWin::setFramePlace(double left, double top, double width, double height, int state)
{
    // A stored place that fits on no screen keeps what is set now; so does a minimised start.
    if (!usableTwips(left) || !usableTwips(top) || !usableTwips(width) || !usableTwips(height)
        || width < 1 || height < 1)
        return;
    const double px = logicalDpiX() / 1440.0, py = logicalDpiY() / 1440.0;
    // At 96 dpi 3600 twips become 240 pixels. A tiny size would round to 0, so at least one pixel
    // is kept and the rectangle is not empty for the screen test below.
    const QRect rect(qRound(left * px), qRound(top * py), qMax(1, qRound(width * px)),
                     qMax(1, qRound(height * py)));
    bool onScreen = false;
    // Touching any one screen is enough, so a frame that hangs partly over an edge is still
    // accepted.
    for (const QScreen *sc : QGuiApplication::screens())
        onScreen = onScreen || sc->geometry().intersects(rect);
    if (!onScreen)
        return;
    // The rectangle describes the normal state, so a visible maximised or minimised frame is
    // brought back to normal before it is applied.
    if (isVisible() && windowState() != Qt::WindowNoState)
        setFrameState(FormState::Normal);
    setGeometry(rect);
    // The normal rectangle is known now, also when the frame starts maximised.
    RestoredLeft = int(std::lround(left));
    RestoredTop = int(std::lround(top));
    RestoredWidth = int(std::lround(width));
    RestoredHeight = int(std::lround(height));
    if (state != FormState::Normal && state != FormState::Maximized)
        return;
    // Before start-up shows the frame the state waits for the show: a state set on the hidden
    // window would reach it later, after the next one set.
    if (isVisible())
        setFrameState(state);
    else
        m_startState = state;
}

} // namespace qv
