/*
 * Keeps a tree of keys in memory and answers registry-style calls on it, giving result codes for
 * what goes wrong. load() replaces the tree with what readRegistryFile makes of the file, the
 * calls read or change that tree through shared key handles, and save() turns the whole tree back
 * into bytes. Handles taken before a load() still point into the earlier tree, so they have to be
 * opened again after it. GetSetting and DeleteSetting are built on the same calls, below a fixed
 * subtree of the current user's key.
 */
#include "platform/registry.h"

#include "common/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// The key names of a path; nothing when a part cannot be a key name.
bool splitPath(const QString &path, QStringList *parts)
{
    *parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Control characters are refused because a key path takes one line in the file, and writeKey
    // leaves out key names that hold them.
    for (const QString &p : *parts)
        for (QChar c : p)
            if (c.unicode() < 0x20)
                return false;
    // An empty path passes with no parts, which the create and open calls take as the parent
    // itself. Doubled separators count as one.
    return true;
}

// All sections of one application lie under this path, so DeleteSetting can remove them in one
// call.
QString oldStorePath(const QString &application)
{
    return QStringLiteral("OldSettings\\") + application;
}

} // namespace

// The tree starts empty and usable; the file is not read until load().
Registry::Registry(QString filePath) : m_path(std::move(filePath)), m_root(std::make_shared<RegKey>())
{
}

long Registry::load()
{
    // The tree is dropped before the file is touched, so each failure below leaves an empty tree
    // and not the earlier one.
    m_root = std::make_shared<RegKey>();
    m_unreadable = false;
    QFile f(m_path);
    if (!f.exists())
        return ERROR_SUCCESS;
    if (!f.open(QIODevice::ReadOnly)) {
        // Blocks save(): the tree is empty now, and writing it would replace a file whose contents
        // were never seen.
        m_unreadable = true;
        return ERROR_ACCESS_DENIED;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    RegistryFileContents contents = readRegistryFile(bytes);
    if (!contents.knownFormat) {
        // Kept for the user; the next save starts a fresh file.
        const QString aside = m_path + QStringLiteral(".old");
        // QFile::rename does not replace an existing file, so an earlier ".old" file has to go
        // first.
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        return ERROR_INVALID_DATA;
    }
    m_root = contents.root;
    return ERROR_SUCCESS;
}

bool Registry::save(QString *error) const
{
    if (m_unreadable) {
        if (error)
            *error = QStringLiteral("%1 could not be read, so it is not written over.").arg(m_path);
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(folder);
        return false;
    }
    return writeWholeFile(m_path, writeRegistryFile(*m_root), error);
}

long Registry::RegCreateKeyEx(const HKEY &parent, const QString &subKey, HKEY *result,
                              quint32 *disposition)
{
    if (!parent || !result)
        return ERROR_INVALID_HANDLE;
    QStringList parts;
    if (!splitPath(subKey, &parts))
        return ERROR_INVALID_PARAMETER;
    // Walks down one part at a time and makes what is missing. With only "a" present, "a\b\c"
    // opens a, makes b and c, and reports a new key; one made part is enough for that.
    HKEY key = parent;
    bool created = false;
    for (const QString &p : parts) {
        HKEY next = key->subkey(p);
        if (!next) {
            next = key->addSubkey(p);
            created = true;
        }
        key = next;
    }
    *result = key;
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Finds the key without making anything; the caller's handle changes only when the whole path
// exists.
long Registry::RegOpenKeyEx(const HKEY &parent, const QString &subKey, HKEY *result) const
{
    if (!parent || !result)
        return ERROR_INVALID_HANDLE;
    QStringList parts;
    // A name that cannot be a key name is answered as a missing key, where creating it answers
    // ERROR_INVALID_PARAMETER.
    if (!splitPath(subKey, &parts))
        return ERROR_FILE_NOT_FOUND;
    HKEY key = parent;
    for (const QString &p : parts) {
        key = key->subkey(p);
        if (!key)
            return ERROR_FILE_NOT_FOUND;
    }
    *result = key;
    return ERROR_SUCCESS;
}

long Registry::RegCloseKey(HKEY &key)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Drops this handle only; the tree and other handles keep the key alive.
    key.reset();
    return ERROR_SUCCESS;
}

long Registry::RegDeleteTree(const HKEY &parent, const QString &subKey)
{
    if (!parent)
        return ERROR_INVALID_HANDLE;
    QStringList parts;
    // An empty path would name the parent itself, and its owner is not known here.
    if (!splitPath(subKey, &parts) || parts.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    // The owning key does the removal: for "a\b\c" the key "a\b" is opened and c is taken out of
    // it. With a single part the path left is empty, and the parent is the owner.
    const QString last = parts.takeLast();
    HKEY owner;
    if (const long r = RegOpenKeyEx(parent, parts.join(QLatin1Char('\\')), &owner); r != ERROR_SUCCESS)
        return r;
    return owner->removeSubkey(last) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

long Registry::RegQueryValueEx(const HKEY &key, const QString &name, quint32 *type, void *data,
                               quint32 *size) const
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    const RegValue *v = key->value(name);
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = v->type;
    const auto needed = quint32(v->data.size());
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    // The room is read before the size is overwritten: a caller with room for 4 bytes of a 10-byte
    // value gets ERROR_MORE_DATA and the size 10.
    const quint32 room = *size;
    *size = needed;
    if (room < needed)
        return ERROR_MORE_DATA;
    if (needed)
        std::memcpy(data, v->data.constData(), needed);
    return ERROR_SUCCESS;
}

long Registry::RegSetValueEx(const HKEY &key, const QString &name, quint32 type, const QByteArray &data)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Other types are refused: the writer puts down whatever is not REG_SZ as hex, and reading it
    // back would make it REG_BINARY.
    if (type != REG_SZ && type != REG_BINARY)
        return ERROR_INVALID_PARAMETER;
    QByteArray stored = data;
    // "ab" with and without its NUL is stored as the same three bytes.
    if (type == REG_SZ && !stored.endsWith('\0'))
        stored.append('\0');
    key->setValue(name, type, stored);
    return ERROR_SUCCESS;
}

long Registry::RegDeleteValue(const HKEY &key, const QString &name)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    const auto it = std::find_if(key->values.begin(), key->values.end(), [&](const RegValue &v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    // The values behind it move up one index, so a loop over RegEnumValue that deletes must not
    // raise its index as well.
    key->values.erase(it);
    return ERROR_SUCCESS;
}

long Registry::RegEnumValue(const HKEY &key, quint32 index, QString *name, quint32 *nameLength,
                            quint32 *type, void *data, quint32 *dataSize) const
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (index >= quint32(key->values.size()))
        return ERROR_NO_MORE_ITEMS;
    const RegValue &v = key->values.at(index);
    if (!nameLength)
        return ERROR_INVALID_PARAMETER;
    // Both sizes are read before the real ones replace them; the caller gets the real ones with
    // ERROR_MORE_DATA too.
    const auto nameRoom = *nameLength;
    const auto dataRoom = dataSize ? *dataSize : 0;
    const auto needed = quint32(v.data.size());
    *nameLength = quint32(v.name.size());
    if (dataSize)
        *dataSize = needed;
    // A name of 5 characters needs a length of at least 6, for the NUL. The data room counts only
    // when a data buffer is given.
    if (nameRoom < quint32(v.name.size()) + 1 || (data && dataRoom < needed))
        return ERROR_MORE_DATA;
    if (name)
        *name = v.name;
    if (type)
        *type = v.type;
    if (data && needed)
        std::memcpy(data, v.data.constData(), needed);
    return ERROR_SUCCESS;
}

long Registry::RegQueryInfoKey(const HKEY &key, quint32 *subKeys, quint32 *values,
                               quint32 *maxValueNameLength, quint32 *maxValueLength) const
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Both stay 0 for a key without values. A name buffer for RegEnumValue needs one character
    // more than the longest name.
    quint32 longestName = 0, longestData = 0;
    for (const RegValue &v : key->values) {
        longestName = std::max(longestName, quint32(v.name.size()));
        longestData = std::max(longestData, quint32(v.data.size()));
    }
    if (subKeys)
        *subKeys = quint32(key->subkeys.size());
    if (values)
        *values = quint32(key->values.size());
    if (maxValueNameLength)
        *maxValueNameLength = longestName;
    if (maxValueLength)
        *maxValueLength = longestData;
    return ERROR_SUCCESS;
}

QString GetSetting(const Registry &registry, const QString &application, const QString &section,
                   const QString &key, const QString &defaultValue)
{
    HKEY k;
    const Registry &r = registry;
    if (r.RegOpenKeyEx(r.currentUser(), oldStorePath(application) + QLatin1Char('\\') + section, &k)
        != ERROR_SUCCESS)
        return defaultValue;
    // The first query asks for type and size only, so the buffer can be made to fit; a value that
    // is not text gives the default.
    quint32 type = REG_NONE, size = 0;
    if (r.RegQueryValueEx(k, key, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return defaultValue;
    QByteArray data(qsizetype(size), '\0');
    if (r.RegQueryValueEx(k, key, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return defaultValue;
    // The text ends at the first NUL, which leaves out the stored terminator.
    const qsizetype nul = data.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? data.left(nul) : data);
}

void DeleteSetting(Registry &registry, const QString &application)
{
    // The result is not passed on: deleting settings that do not exist changes nothing and is not
    // reported.
    registry.RegDeleteTree(registry.currentUser(), oldStorePath(application));
}

} // namespace qv
