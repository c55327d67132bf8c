/*
 * Turns a settings tree into UTF-8 text and back, and holds the lookups on a key. Writing goes
 * down the tree with writeKey, which puts a key's values after its bracketed path line; reading
 * goes line by line, remembers the key of the last path line and adds value lines to it. quoted
 * and unquote are a pair, so a new escape has to be added on both sides. A line that does not
 * parse is counted and passed over, while a wrong first line ends the reading at once.
 */
#include "platform/registry_file.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace qv {

namespace {

// The lookups in RegKey go by this, so "Path" and "PATH" are one name.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives -1 for a character that is no hex digit; callers have to test for it before they combine
// two digits.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Takes blanks and tabs off both ends only; those inside the line, quoted or not, stay.
QByteArray trimmed(QByteArray line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && isBlank(line.at(b)))
        ++b;
    while (e > b && isBlank(line.at(e - 1)))
        --e;
    return line.mid(b, e - b);
}

bool validUtf8(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end counts as an error and is not held back for
    // more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);   // decoding happens on conversion
    return !decoder.hasError();
}

const char kHex[] = "0123456789abcdef";

// Bytes between quotes: the reader's escapes, every other byte as it stands.
QByteArray quoted(const QByteArray &bytes)
{
    // Valid UTF-8 goes out readable. If one sequence is broken, each byte from 0x80 up is written
    // as \xHH, so the output stays valid UTF-8 and the exact bytes come back.
    const bool rawHigh = validUtf8(bytes);
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out += '"';
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // The continue in these cases goes on with the next byte of the loop, past the general
        // case behind the switch.
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '"': out += "\\\""; continue;
        case '\r': out += "\\r"; continue;
        case '\n': out += "\\n"; continue;
        case '\t': out += "\\t"; continue;
        case 0: out += "\\0"; continue;
        default: break;
        }
        // Byte 0x1b becomes \x1b: the high half picks the 1, the low half the b.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && !rawHigh)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

// Reads a quoted text starting at `pos` (on its opening quote); moves `pos` past the closing
// quote. Nothing when the quotes or an escape are broken.
std::optional<QByteArray> unquote(const QByteArray &line, qsizetype &pos)
{
    if (pos >= line.size() || line.at(pos) != '"')
        return std::nullopt;
    QByteArray out;
    // A quote met at the top of this loop closes the text, since an escaped one is taken along
    // with its backslash further down. `pos` moves only on success.
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a line that ends in a backslash is broken.
        if (++i >= line.size())
            return std::nullopt;
        switch (line.at(i)) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case 'x': {
            if (i + 2 >= line.size())
                return std::nullopt;
            // For \x41 the digits are 4 and 1, giving 65. `i` then moves to the second digit and
            // the loop steps past it.
            const int hi = hexDigit(line.at(i + 1)), lo = hexDigit(line.at(i + 2));
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // The line ended before a closing quote came.
    return std::nullopt;
}

// "hex:" already taken: "ff,00,..." or nothing at all.
std::optional<QByteArray> unhex(const QByteArray &text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    // The split keeps empty parts, so a doubled or trailing comma gives a part of size 0 and the
    // whole value is refused.
    const QList<QByteArray> parts = text.split(',');
    out.reserve(parts.size());
    for (const QByteArray &p : parts) {
        if (p.size() != 2)
            return std::nullopt;
        const int hi = hexDigit(p.at(0)), lo = hexDigit(p.at(1));
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
    }
    return out;
}

// The lines of the file: CR LF, LF and a lone CR all end a line.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        // The LF of a CR LF pair belongs to the line end just taken; without this step an empty
        // line would follow each such line.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, while a line end at the very end adds no empty
    // line.
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

// A key name the file can carry: not empty, no separator, no control character.
bool writableKeyName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // A line feed in a name would split its path line in two, and a separator would make two keys
    // of one.
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == QLatin1Char('\\') || c.unicode() < 0x20; });
}

// Takes "name"=sz:"text" or "name"=hex:..., and changes the key only when the whole line is good.
// A name that comes twice keeps the later value.
bool readValueLine(const QByteArray &line, RegKey &key)
{
    qsizetype pos = 0;
    const std::optional<QByteArray> name = unquote(line, pos);
    if (!name || pos >= line.size() || line.at(pos) != '=')
        return false;
    const QByteArray rest = line.mid(pos + 1);
    if (rest.startsWith("sz:")) {
        // The opening quote has to stand right behind "sz:", and nothing may follow the closing
        // one.
        qsizetype p = 3;
        std::optional<QByteArray> text = unquote(rest, p);
        if (!text || p != rest.size())
            return false;
        // The writer leaves the terminating NUL out, so it is put back here.
        text->append('\0');
        key.setValue(QString::fromUtf8(*name), REG_SZ, *text);
        return true;
    }
    if (rest.startsWith("hex:")) {
        const std::optional<QByteArray> data = unhex(rest.mid(4));
        if (!data)
            return false;
        key.setValue(QString::fromUtf8(*name), REG_BINARY, *data);
        return true;
    }
    return false;
}

void writeKey(const RegKey &key, const QString &path, QByteArray &out)
{
    // Empty keys get their line too, or they would be lost on reading. The root gets "[]" only
    // when it has values, as values need a key line before them.
    if (!path.isEmpty() || !key.values.isEmpty()) {
        out += '[';
        out += path.toUtf8();
        out += "]\n";
    }
    for (const RegValue &v : key.values) {
        out += quoted(v.name.toUtf8());
        out += '=';
        if (v.type == REG_SZ) {
            QByteArray text = v.data;
            // Only one NUL comes off; others in the text are data and go out as \0.
            if (text.endsWith('\0'))
                text.chop(1);
            out += "sz:";
            out += quoted(text);
        } else {
            out += "hex:";
            for (qsizetype i = 0; i < v.data.size(); ++i) {
                const auto c = static_cast<unsigned char>(v.data.at(i));
                if (i)
                    out += ',';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        out += '\n';
    }
    for (const auto &sub : key.subkeys) {
        // A key whose name the reader would refuse is left out with everything below it.
        if (!writableKeyName(sub->name))
            continue;
        writeKey(*sub, path.isEmpty() ? sub->name : path + QLatin1Char('\\') + sub->name, out);
    }
}

} // namespace

RegValue *RegKey::value(const QString &valueName)
{
    for (RegValue &v : values)
        if (sameName(v.name, valueName))
            return &v;
    return nullptr;
}

const RegValue *RegKey::value(const QString &valueName) const
{
    // The other overload changes nothing in the key, so the cast only saves a second loop; the
    // result is const again.
    return const_cast<RegKey *>(this)->value(valueName);
}

std::shared_ptr<RegKey> RegKey::subkey(const QString &keyName) const
{
    for (const auto &k : subkeys)
        if (sameName(k->name, keyName))
            return k;
    return nullptr;
}

std::shared_ptr<RegKey> RegKey::addSubkey(const QString &keyName)
{
    // A key that differs only in letter case is returned with its stored spelling.
    if (auto k = subkey(keyName))
        return k;
    auto k = std::make_shared<RegKey>();
    k->name = keyName;
    subkeys.push_back(k);
    return k;
}

bool RegKey::removeSubkey(const QString &keyName)
{
    const auto it = std::find_if(subkeys.begin(), subkeys.end(),
                                 [&](const auto &k) { return sameName(k->name, keyName); });
    if (it == subkeys.end())
        return false;
    // Only the tree's reference goes; a handle held elsewhere keeps the key and what is below it.
    subkeys.erase(it);
    return true;
}

void RegKey::setValue(const QString &valueName, quint32 type, const QByteArray &data)
{
    // An existing value keeps its place and its first spelling.
    if (RegValue *v = value(valueName)) {
        v->type = type;
        v->data = data;
        return;
    }
    values.append(RegValue{valueName, type, data});
}

bool sameTree(const RegKey &a, const RegKey &b)
{
    // The subkey counts have to match before the loop below indexes both lists.
    if (a.name != b.name || a.values != b.values || a.subkeys.size() != b.subkeys.size())
        return false;
    for (size_t i = 0; i < a.subkeys.size(); ++i)
        if (!sameTree(*a.subkeys[i], *b.subkeys[i]))
            return false;
    return true;
}

// Written and compared through this one function; with another text here, files written before
// would count as an unknown format.
QByteArray registryFileHeader()
{
    return QByteArrayLiteral("Quorvantine registry 1");
}

RegistryFileContents readRegistryFile(const QByteArray &bytes)
{
    RegistryFileContents result;
    if (bytes.isEmpty())
        return result;
    const QList<QByteArray> lines = splitLines(bytes);
    if (lines.isEmpty() || trimmed(lines.first()) != registryFileHeader()) {
        result.knownFormat = false;
        return result;
    }
    // Values before the first key line have no key: they are skipped like any bad line.
    std::shared_ptr<RegKey> current;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QByteArray line = trimmed(lines.at(n));
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = QString::fromUtf8(line.mid(1, line.size() - 2));
            const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
            if (!std::all_of(parts.begin(), parts.end(), writableKeyName)) {
                // With no current key the values under a bad path are skipped too, and do not land
                // in the key before it.
                current = nullptr;
                ++result.skippedLines;
                continue;
            }
            // Each path starts from the root again, so key lines may come in any order. "[]" has
            // no parts and means the root, and parts made by an earlier line are found, not
            // doubled.
            current = result.root;
            for (const QString &part : parts)
                current = current->addSubkey(part);
            continue;
        }
        if (!current || !readValueLine(line, *current))
            ++result.skippedLines;
    }
    return result;
}

QByteArray writeRegistryFile(const RegKey &root)
{
    QByteArray out = registryFileHeader();
    out += '\n';
    writeKey(root, QString(), out);
    return out;
}

} // namespace qv
