#pragma once
// The designed content of the menu-and-toolbar control as plain data: the shared tools with
// their captions and tips, and the bands that show them. The frame writes its design in these
// terms; the layout code builds the control from it and rebuilds bands from it on a reset.

#include "platform/tools.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace qv {

struct ToolDesign {
    QString name;
    QString caption;
    QString toolTip;
    QString description;
    QString category;
    int id = 0;
    bool checkable = false;
    bool visible = true;
    QList<QKeySequence> shortcuts;
    // Its keys win over the focus widget's claim on them (see Tool::setShortcutFirst).
    bool shortcutFirst = false;
};

// One entry of a band: a shared tool, optionally with a caption or tip of its own in this band
// and a band it opens (a sub-menu in a menu, a drop-down beside a toolbar button).
struct BandItemDesign {
    QString tool;
    QString caption;    // null: the tool's caption
    QString toolTip;    // null: the tool's tip
    QString subBand;    // empty: none
};



struct BandDesign {
    QString name;
    QString caption;
    BandKind kind = BandKind::Menu;   // the control's kinds
    QList<BandItemDesign> items;
    bool visible = true;
    // A toolbar that starts a row of its own in the toolbar area.
    bool newRow = false;
};

struct ToolsDesign {
    QList<ToolDesign> tools;
    QList<BandDesign> bands;

    const ToolDesign *tool(const QString &name) const
    {
        for (const ToolDesign &t : tools)
            if (t.name == name)
                return &t;
        return nullptr;
    }
    const BandDesign *band(const QString &name) const
    {
        for (const BandDesign &b : bands)
            if (b.name == name)
                return &b;
        return nullptr;
    }
};

// The separator tool that every band may show.
inline const QString kSeparatorTool = QStringLiteral("miSeparator");

} // namespace qv
