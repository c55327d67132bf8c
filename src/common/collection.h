#pragma once
// The one container of the model: an ordered list whose items may carry a text key.
// Keys compare without regard to letter case. Positions are 1-based.

#include <QHash>
#include <QString>
#include <algorithm>
#include <iterator>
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
    struct Slot {
        T item;
        QString key;
        bool keyed;
        bool alive;
    };

public:
    qsizetype count() const { return m_alive; }
    bool isEmpty() const { return m_alive == 0; }

    // Appends without a key; duplicates are kept.
    void add(const T &item) { append(item, QString(), false); }

    // Appends under a key; a key that is present fails with 457 and changes nothing.
    void add(const T &item, const QString &key)
    {
        const QString folded = fold(key);
        if (m_index.contains(folded))
            throw CollectionError(CollectionErrorCode::DuplicateKey);
        append(item, key, true);
        m_index.insert(folded, m_slots.size() - 1);
    }

    T &item(qsizetype pos) { return m_slots[checkPos(pos)].item; }
    const T &item(qsizetype pos) const { return m_slots[checkPos(pos)].item; }
    T &item(const QString &key) { return m_slots[checkKey(key)].item; }
    const T &item(const QString &key) const { return m_slots[checkKey(key)].item; }

    // Non-throwing lookup for the many callers that treat a miss as absent.
    T *find(const QString &key)
    {
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? nullptr : &m_slots[*it].item;
    }
    const T *find(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? nullptr : &m_slots[*it].item;
    }
    bool contains(const QString &key) const { return m_index.contains(fold(key)); }

    // The key an item was added under ("" when it has none).
    QString keyAt(qsizetype pos) const { return m_slots[checkPos(pos)].key; }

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
        m_slots.clear();
        m_tree.assign(1, 0);
        m_index.clear();
        m_alive = 0;
    }

    // Iterates the items in order, skipping the places of removed ones.
    template <class S, class V>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = V *;
        using reference = V &;
        Iter() = default;
        Iter(S *places, std::size_t i) : m_s(places), m_i(i) { skip(); }
        V &operator*() const { return (*m_s)[m_i].item; }
        V *operator->() const { return &(*m_s)[m_i].item; }
        Iter &operator++()
        {
            ++m_i;
            skip();
            return *this;
        }
        Iter operator++(int)
        {
            Iter old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iter &o) const { return m_i == o.m_i; }
        bool operator!=(const Iter &o) const { return m_i != o.m_i; }

    private:
        void skip()
        {
            while (m_s && m_i < m_s->size() && !(*m_s)[m_i].alive)
                ++m_i;
        }
        S *m_s = nullptr;
        std::size_t m_i = 0;
    };
    using iterator = Iter<std::vector<Slot>, T>;
    using const_iterator = Iter<const std::vector<Slot>, const T>;

    iterator begin() { return iterator(&m_slots, 0); }
    iterator end() { return iterator(&m_slots, m_slots.size()); }
    const_iterator begin() const { return const_iterator(&m_slots, 0); }
    const_iterator end() const { return const_iterator(&m_slots, m_slots.size()); }

    static QString fold(const QString &key) { return key.toCaseFolded(); }

private:
    // Removed items leave their place empty until the empty places outnumber the items; a
    // Fenwick tree over the places (1 for an item) turns a position into a place in O(log n),
    // so removing by key or position never rebuilds the key index.
    void append(const T &item, const QString &key, bool keyed)
    {
        m_slots.push_back(Slot{item, key, keyed, true});
        const std::size_t i = m_slots.size(); // 1-based place
        m_tree.push_back(1 + prefix(i - 1) - prefix(i - (i & (~i + 1))));
        ++m_alive;
    }
    qsizetype prefix(std::size_t i) const
    {
        qsizetype sum = 0;
        for (; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }
    std::size_t checkPos(qsizetype pos) const
    {
        if (pos < 1 || pos > count())
            throw CollectionError(CollectionErrorCode::OutOfRange);
        if (m_alive == qsizetype(m_slots.size()))
            return std::size_t(pos - 1);
        // the place holding the pos-th item
        std::size_t at = 0;
        std::size_t step = 1;
        while (step * 2 <= m_slots.size())
            step *= 2;
        qsizetype left = pos;
        for (; step > 0; step /= 2) {
            if (at + step <= m_slots.size() && m_tree[at + step] < left) {
                at += step;
                left -= m_tree[at];
            }
        }
        return at; // 0-based place of the item
    }
    std::size_t checkKey(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        if (it == m_index.constEnd())
            throw CollectionError(CollectionErrorCode::MissingKey);
        return *it;
    }
    void eraseAt(std::size_t i)
    {
        Slot &s = m_slots[i];
        if (s.keyed)
            m_index.remove(fold(s.key));
        s.alive = false;
        s.item = T();
        s.key = QString();
        for (std::size_t p = i + 1; p < m_tree.size(); p += p & (~p + 1))
            --m_tree[p];
        --m_alive;
        if (qsizetype(m_slots.size()) - m_alive > std::max<qsizetype>(m_alive, 32))
            compact();
    }
    void compact()
    {
        std::vector<Slot> kept;
        kept.reserve(std::size_t(m_alive));
        for (Slot &s : m_slots)
            if (s.alive)
                kept.push_back(std::move(s));
        m_slots.clear();
        m_tree.assign(1, 0);
        m_index.clear();
        m_alive = 0;
        for (Slot &s : kept) {
            if (s.keyed)
                m_index.insert(fold(s.key), m_slots.size());
            append(s.item, s.key, s.keyed);
        }
    }

    std::vector<Slot> m_slots;
    std::vector<qsizetype> m_tree = std::vector<qsizetype>(1, 0); // 1-based, [0] unused
    QHash<QString, std::size_t> m_index;
    qsizetype m_alive = 0;
};

} // namespace qv
