#pragma once
// The per-user registry: a tree of keys holding text and binary values, kept in one file
// (registry_file.h). The calls and result codes follow the classic registry functions, so the
// settings code reads as it would there. Nothing reaches the disk before save().

#include "platform/registry_file.h"

#include <QString>
#include <memory>

namespace qv {

// Result codes.
enum RegResult : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,    // no such key or value
    ERROR_ACCESS_DENIED = 5,     // the file exists but cannot be read
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_DATA = 13,     // the file was of an unknown format
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,       // the buffer is too small; the size needed is returned
    ERROR_NO_MORE_ITEMS = 259,
};

// What RegCreateKeyEx did.
enum RegDisposition : quint32 {
    REG_CREATED_NEW_KEY = 1,
    REG_OPENED_EXISTING_KEY = 2,
};

// An open key. Closing drops the handle; a key deleted while open stays usable but is no
// longer part of the tree.
using HKEY = std::shared_ptr<RegKey>;

class Registry {
public:
    // The store kept in `filePath` (its folder is made when saving).
    explicit Registry(QString filePath);

    QString filePath() const { return m_path; }

    // Reads the file. ERROR_SUCCESS also when there is none yet. A file of another format is
    // moved aside to "<file>.old" and the tree starts empty: ERROR_INVALID_DATA. A file that
    // cannot be read: ERROR_ACCESS_DENIED, and save() will not write over it.
    long load();
    // Writes the whole tree through the one file writer; false with the reason otherwise, and
    // the old file stays as it was.
    bool save(QString *error = nullptr) const;

    // The top of the tree (HKEY_CURRENT_USER).
    HKEY currentUser() const { return m_root; }

    // Opens or makes the key at the path below `parent` ("a\b" makes both).
    long RegCreateKeyEx(const HKEY &parent, const QString &subKey, HKEY *result,
                        quint32 *disposition = nullptr);
    long RegOpenKeyEx(const HKEY &parent, const QString &subKey, HKEY *result) const;
    long RegCloseKey(HKEY &key);
    // Deletes the key with all its subkeys.
    long RegDeleteTree(const HKEY &parent, const QString &subKey);

    // With `data` null only the size (bytes) and type are returned. Otherwise `*size` is the
    // buffer's size in, the data's size out; a smaller buffer gives ERROR_MORE_DATA and is left
    // untouched.
    long RegQueryValueEx(const HKEY &key, const QString &name, quint32 *type, void *data,
                         quint32 *size) const;
    // REG_SZ or REG_BINARY; a text is stored with its terminating NUL (added when missing).
    long RegSetValueEx(const HKEY &key, const QString &name, quint32 type, const QByteArray &data);
    long RegDeleteValue(const HKEY &key, const QString &name);
    // Value `index` in insertion order. `*nameLength` is the name buffer in characters (room for
    // a NUL included) in, the name's length out; `*dataSize` likewise in bytes (may be null
    // together with `data`).
    long RegEnumValue(const HKEY &key, quint32 index, QString *name, quint32 *nameLength,
                      quint32 *type, void *data, quint32 *dataSize) const;
    // Number of values, the longest value name (characters, no NUL) and the longest data (bytes).
    long RegQueryInfoKey(const HKEY &key, quint32 *subKeys, quint32 *values,
                         quint32 *maxValueNameLength, quint32 *maxValueLength) const;

private:
    QString m_path;
    HKEY m_root;
    bool m_unreadable = false;
};

// The older per-user settings store: text values by application, section and key, kept in the
// same tree under "OldSettings\<application>\<section>".
QString GetSetting(const Registry &registry, const QString &application, const QString &section,
                   const QString &key, const QString &defaultValue);
// Deletes everything the application keeps there.
void DeleteSetting(Registry &registry, const QString &application);

} // namespace qv
