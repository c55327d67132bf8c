/*
 * Keeps one process-wide list of windows in the order they were added, and answers lookups by
 * position, address, kind or id. Lookups first drop entries whose window is gone, so a destroyed
 * window is not handed out. The list has no lock, so use it from one thread.
 */
#include "platform/forms.h"

#include <QObject>

namespace qv {

namespace {
struct Entry {
    QPointer<QWidget> form;
    // The plain address is used for comparing only. It still identifies the entry once the
    // QPointer has turned null during destruction.
    const QWidget *key;
    QString kind;
    quint64 id;
};

std::vector<Entry> &list()
{
    static std::vector<Entry> l;
    return l;
}

// Counts up before use, so the first id is 1 and 0 can mean "not listed".
quint64 &nextId()
{
    static quint64 n = 0;
    return n;
}

// Drops entries whose window was destroyed without remove().
void prune()
{
    auto &l = list();
    std::erase_if(l, [](const Entry &e) { return e.form.isNull(); });
}

// The result points into the vector: read it at once, before anything adds or removes entries.
// Pruning first keeps a new window at a reused address from matching a dead entry.
const Entry *find(const QWidget *form)
{
    prune();
    for (const auto &e : list())
        if (e.key == form)
            return &e;
    return nullptr;
}
} // namespace

quint64 Forms::add(QWidget *form, const QString &kind)
{
    if (!form)
        return 0;
    if (const Entry *e = find(form))
        return e->id;
    const quint64 id = ++nextId();
    list().push_back(Entry{form, form, kind, id});
    // The connection outlives remove(); it then finds nothing to erase. A window added again after
    // removal gets a new id.
    QObject::connect(form, &QObject::destroyed, [form]() {
        std::erase_if(list(), [form](const Entry &e) { return e.key == form; });
    });
    return id;
}

void Forms::remove(QWidget *form)
{
    std::erase_if(list(), [form](const Entry &e) { return e.key == form; });
}

int Forms::count()
{
    prune();
    return int(list().size());
}

QWidget *Forms::at(int index)
{
    prune();
    if (index < 0 || index >= int(list().size()))
        return nullptr;
    return list()[std::size_t(index)].form;
}

int Forms::indexOf(const QWidget *form)
{
    prune();
    const auto &l = list();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].key == form)
            return int(i);
    return -1;
}

QString Forms::kindOf(const QWidget *form)
{
    const Entry *e = find(form);
    return e ? e->kind : QString();
}

QString Forms::kindAt(int index)
{
    // A bad index gives nullptr, which add() never lists, so the kind comes back empty.
    return kindOf(at(index));
}

quint64 Forms::idOf(const QWidget *form)
{
    const Entry *e = find(form);
    return e ? e->id : 0;
}

QWidget *Forms::byId(quint64 id)
{
    prune();
    for (const auto &e : list())
        if (e.id == id)
            return e.form;
    return nullptr;
}

// Returns a copy, so the caller may add or remove windows while going through it.
std::vector<QWidget *> Forms::all()
{
    prune();
    std::vector<QWidget *> r;
    for (const auto &e : list())
        r.push_back(e.form);
    return r;
}

std::vector<QWidget *> Forms::ofKind(const QString &kind)
{
    prune();
    std::vector<QWidget *> r;
    for (const auto &e : list())
        if (e.kind == kind)
            r.push_back(e.form);
    return r;
}

} // namespace qv
