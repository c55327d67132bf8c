#pragma once
// The application's list of loaded windows: every form that is loaded (frame, children,
// dialogs, completion list, find window) in load order, each with a kind name ("BackWin",
// "Mainwin", "frmTemplate", ...) and a stable id that is never reused within a run.
// Positions shift when a window leaves the list; ids do not, so tools that must find a window
// again later carry its id.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace qv {

class Forms {
public:
    // Adds the window (once; a second call keeps its place and returns the same id). It leaves
    // the list by remove() or when it is destroyed.
    static quint64 add(QWidget *form, const QString &kind);
    static void remove(QWidget *form);

    static int count();
    // 0-based position in load order; nullptr / -1 when out of range or not listed.
    static QWidget *at(int index);
    static int indexOf(const QWidget *form);
    static QString kindOf(const QWidget *form);
    static QString kindAt(int index);
    static quint64 idOf(const QWidget *form); // 0 when not listed
    static QWidget *byId(quint64 id);         // nullptr when gone
    static std::vector<QWidget *> all();
    // Every listed window of one kind, in load order.
    static std::vector<QWidget *> ofKind(const QString &kind);
};

} // namespace qv
