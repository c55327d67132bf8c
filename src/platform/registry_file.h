#pragma once
// The settings tree and its file. The file is UTF-8 text:
//
//   Quorvantine registry 1
//   [Software\Quorvantine]
//   ""=sz:"3.0"
//   "WindowPos"=hex:00,00,a0,44,...
//
// one "[key path]" line per key (depth first, in insertion order), then its values one a line.
// Inside quotes `\\`, `\"`, `\r`, `\n`, `\t`, `\0` and `\xHH` stand for their byte.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace qv {

enum RegValueType : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_BINARY = 3,
};

struct RegValue {
    QString name;
    quint32 type = REG_NONE;
    // A REG_SZ value always ends with its NUL.
    QByteArray data;
    bool operator==(const RegValue &) const = default;
};

// One key: values and subkeys in insertion order, names compared without letter case.
struct RegKey {
    QString name;
    QList<RegValue> values;
    std::vector<std::shared_ptr<RegKey>> subkeys;

    RegValue *value(const QString &valueName);
    const RegValue *value(const QString &valueName) const;
    std::shared_ptr<RegKey> subkey(const QString &keyName) const;
    // The subkey of that name, made (and appended) when missing.
    std::shared_ptr<RegKey> addSubkey(const QString &keyName);
    bool removeSubkey(const QString &keyName);
    // Sets a value in place, or appends it when the name is new.
    void setValue(const QString &valueName, quint32 type, const QByteArray &data);
};

// Same names (exact spelling), values and subkeys in the same order.
bool sameTree(const RegKey &a, const RegKey &b);

struct RegistryFileContents {
    std::shared_ptr<RegKey> root = std::make_shared<RegKey>();
    // False when the first line is not this format's; nothing is read then.
    bool knownFormat = true;
    // Lines that were neither a key, a value nor blank (a cut or edited file); they are left out.
    int skippedLines = 0;
};

// The first line of the file.
QByteArray registryFileHeader();

// Reads the file's bytes. Total: any input gives a tree. An empty input is an empty tree.
RegistryFileContents readRegistryFile(const QByteArray &bytes);
// The file for a tree; reading it back gives the same tree.
QByteArray writeRegistryFile(const RegKey &root);

} // namespace qv
