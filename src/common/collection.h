#pragma once
// The one container of the model: an ordered list whose items may carry a text key.
// Keys compare without regard to letter case. Positions are 1-based.

#include <QHash>
#include <QString>
#include <stdexcept>
#include <vector>

namespace qv {

enum class CollectionErrorCode : int {
    MissingKey = 5,
    OutOfRange = 9,
    DuplicateKey = 457,
};

class CollectionError : public std::runtime_error {
public:
    explicit CollectionError(CollectionErrorCode code)
        : std::runtime_error(message(code)), m_code(code) {}
    CollectionErrorCode code() const { return m_code; }
    int number() const { return static_cast<int>(m_code); }

private:
    static const char *message(CollectionErrorCode code)
    {
        switch (code) {
        case CollectionErrorCode::MissingKey: return "Invalid procedure call or argument";
        case CollectionErrorCode::OutOfRange: return "Subscript out of range";
        case CollectionErrorCode::DuplicateKey:
            return "This key is already associated with an element of this collection";
        }
        return "Collection error";
    }
    CollectionErrorCode m_code;
};

template <class T>
class Collection {
public:
    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Appends without a key; duplicates are kept.
    void add(const T &item)
    {
        m_items.push_back(item);
        m_keys.push_back(QString());
        m_keyed.push_back(false);
    }

    // Appends under a key; a key that is present fails with 457 and changes nothing.
    void add(const T &item, const QString &key)
    {
        const QString folded = fold(key);
        if (m_index.contains(folded))
            throw CollectionError(CollectionErrorCode::DuplicateKey);
        m_items.push_back(item);
        m_keys.push_back(key);
        m_keyed.push_back(true);
        m_index.insert(folded, qsizetype(m_items.size()) - 1);
    }

    T &item(qsizetype pos) { return m_items[checkPos(pos)]; }
    const T &item(qsizetype pos) const { return m_items[checkPos(pos)]; }
    T &item(const QString &key) { return m_items[checkKey(key)]; }
    const T &item(const QString &key) const { return m_items[checkKey(key)]; }

    // Non-throwing lookup for the many callers that treat a miss as absent.
    T *find(const QString &key)
    {
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? nullptr : &m_items[*it];
    }
    const T *find(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? nullptr : &m_items[*it];
    }
    bool contains(const QString &key) const { return m_index.contains(fold(key)); }

    // The key an item was added under ("" when it has none).
    QString keyAt(qsizetype pos) const { return m_keys[checkPos(pos)]; }

    void remove(qsizetype pos) { eraseAt(checkPos(pos)); }
    void remove(const QString &key) { eraseAt(checkKey(key)); }
    // Removes the key if present; a miss is ignored.
    bool removeKey(const QString &key) noexcept
    {
        auto it = m_index.constFind(fold(key));
        if (it == m_index.constEnd())
            return false;
        eraseAt(*it);
        return true;
    }

    void clear()
    {
        m_items.clear();
        m_keys.clear();
        m_keyed.clear();
        m_index.clear();
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    static QString fold(const QString &key) { return key.toCaseFolded(); }

private:
    std::size_t checkPos(qsizetype pos) const
    {
        if (pos < 1 || pos > count())
            throw CollectionError(CollectionErrorCode::OutOfRange);
        return std::size_t(pos - 1);
    }
    std::size_t checkKey(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        if (it == m_index.constEnd())
            throw CollectionError(CollectionErrorCode::MissingKey);
        return std::size_t(*it);
    }
    void eraseAt(std::size_t i)
    {
        m_items.erase(m_items.begin() + qsizetype(i));
        m_keys.erase(m_keys.begin() + qsizetype(i));
        m_keyed.erase(m_keyed.begin() + qsizetype(i));
        m_index.clear();
        for (std::size_t j = 0; j < m_items.size(); ++j)
            if (m_keyed[j])
                m_index.insert(fold(m_keys[j]), qsizetype(j));
    }

    std::vector<T> m_items;
    std::vector<QString> m_keys;
    std::vector<bool> m_keyed;
    QHash<QString, qsizetype> m_index;
};

} // namespace qv
