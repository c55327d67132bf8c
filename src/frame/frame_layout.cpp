#include "frame/frame_layout.h"

#include <QHash>

namespace qv {

namespace {

struct ToolRow {
    const char *name;
    const char *caption;
    const char *tip;
    const char *description;
    const char *category;
    bool checkable;
    bool visible;
};

// Captions, tips, descriptions and categories as the design has them (the trailing blanks of
// the menu caption of "miRefresh" included).
const ToolRow kTools[] = {
    {"new", "&New", "New", "Creates a new, blank file", "File", false, true},
    {"open", "&Open", "Open", "Opens or finds a file", "File", false, true},
    {"OpenTemplate", "Open Te&mplate", "Open Template", "", "File", false, true},
    {"save", "&Save", "Save", "Saves current active file", "File", false, true},
    {"saveas", "Save &As...", "Save As", "Saves current file with a new name", "File", false, true},
    {"SaveExec", "Save and &Execute", "", "Save current file, and execute it.", "File", false, true},
    {"GenPrev", "JavaScript Preview", "Generate a Preview (JavaScript only)",
     "Generate JavaScript Preview", "File", false, true},
    {"Associations", "Asso&ciations", "", "", "File", false, true},
    {"History1", "", "Open This File", "", "", false, false},
    {"History2", "", "Open This File", "", "", false, false},
    {"History3", "", "Open This File", "", "", false, false},
    {"exit", "E&xit", "Exit", "Close all documents and exit", "File", false, true},
    {"newTemplate", "&Template", "Create New Template", "", "File", false, true},
    {"miSelectAll", "Select &All", "Select All", "Select whole document", "Edit", false, true},
    {"SynoymsPopup", "&Synonyms", "", "", "Edit", false, true},
    {"miUndo", "&Undo", "Undo", "Undo last action", "Edit", false, true},
    {"miRedo", "&Redo", "Redo", "Repeat last action", "Edit", false, true},
    {"miCut", "Cu&t", "Cut", "Cut current selection to clipboard", "Edit", false, true},
    {"miCopy", "&Copy", "Copy", "Copy current selection to clipboard", "Edit", false, true},
    {"miPaste", "&Paste", "Paste", "Paste clipboard contents into document", "Edit", false, true},
    {"miFind", "&Find", "Find", "Find a text string", "Edit", false, true},
    {"miFindNext", "Find &Next", "Find Next", "Find next occurance of a search string", "Edit",
     false, true},
    {"miReplace", "&Replace", "Replace", "Replace a text string with another", "Edit", false, true},
    {"miRefresh", "Refresh C&olouring  ", "Perform a full syntax highlight of the document", "",
     "Edit", false, true},
    {"miWordWrap", "&Word Wrap", "Toggle Word Wrapping", "", "Edit", true, true},
    {"Options", "&Options", "Set Program Options", "", "Edit", false, true},
    {"miAddSynonym", "Add &Synonym", "", "", "Edit", false, true},
    {"miEditSynonyms", "Edit &Synonyms", "", "", "Edit", false, true},
    {"miLoadSynonyms", "&Load Synonyms", "", "", "Edit", false, true},
    {"miSaveSynonyms", "&Save Synonyms", "", "", "Edit", false, true},
    {"fntSet", "Set &Fonts", "", "", "Fonts", false, true},
    {"fntProportional", "Proportional", "", "", "Fonts", true, true},
    {"fntFixedWidth", "Fixed Width", "", "", "Fonts", true, true},
    {"fntDOS", "DOS", "", "", "Fonts", true, true},
    {"miWTileH", "Tile &Horizontally", "", "", "Window", false, true},
    {"miWTileV", "Tile &Vertically", "", "", "Window", false, true},
    {"miWCascade", "&Cascade", "Cascade Windows", "", "Window", false, true},
    {"miWTileA", "&Arrange Icons", "", "", "Window", false, true},
    {"miWList", "", "", "", "Window", false, true},
    {"tbWList", "", "Show this Window", "", "Window", false, true},
    {"WordHelp", "Context Help", "", "", "Help", false, true},
    {"miHContents", "&Contents", "", "", "Help", false, true},
    {"miHSearch", "&Search", "", "", "Help", false, true},
    {"miHAbout", "&About", "About this application", "", "Help", false, true},
    {"miHAboutTemplate", "About &Template", "Show information about current template", "", "Help",
     false, true},
    {"Reset", "&Reset Settings", "", "", "", false, true},
    {"ResetToolbars", "&Reset Toolbars", "", "", "", false, true},
    {"mnuFile", "&File", "", "", "Menu", false, true},
    {"mnuEdit", "&Edit", "", "", "Menu", false, true},
    {"mnuWindow", "&Window", "Window", "", "Menu", false, true},
    {"mnuHelp", "&Help", "", "", "Menu", false, true},
    {"miSeparator", "", "", "", "", false, true},
};

BandItemDesign item(const char *tool) { return {QString::fromLatin1(tool), {}, {}, {}}; }
BandItemDesign sep() { return item("miSeparator"); }
BandItemDesign withCaption(const char *tool, const char *caption)
{
    return {QString::fromLatin1(tool), QString::fromLatin1(caption), {}, {}};
}
BandItemDesign opening(const char *tool, const char *band)
{
    return {QString::fromLatin1(tool), {}, {}, QString::fromLatin1(band)};
}

ToolsDesign buildDesign()
{
    ToolsDesign d;
    int id = 1;
    for (const ToolRow &r : kTools) {
        ToolDesign t;
        t.name = QString::fromLatin1(r.name);
        t.caption = QString::fromLatin1(r.caption);
        t.toolTip = QString::fromLatin1(r.tip);
        t.description = QString::fromLatin1(r.description);
        t.category = QString::fromLatin1(r.category);
        t.checkable = r.checkable;
        t.visible = r.visible;
        t.shortcuts = designedShortcuts(t.name);
        t.shortcutFirst = designedShortcutFirst(t.name);
        t.id = t.name == QLatin1String("ResetToolbars") ? kResetToolbarsId : id++;
        d.tools.append(t);
    }

    d.bands = {
        {QStringLiteral("MenuBar"), QStringLiteral("MenuBar"), BandKind::MenuBar,
         {opening("mnuFile", "mnuFile"), opening("mnuEdit", "mnuEdit"),
          opening("mnuWindow", "mnuWindow"), opening("mnuHelp", "mnuHelp")}},
        {QStringLiteral("Toolbar"), QStringLiteral("Toolbar"), BandKind::Toolbar,
         {opening("new", "Templates"), item("open"), item("OpenTemplate"), item("save"),
          item("SaveExec"), sep(), withCaption("miCut", "C&ut"), withCaption("miCopy", "C&opy"),
          item("miPaste"), sep(), item("miUndo"), item("miRedo"), sep(), item("miFind"),
          withCaption("miFindNext", "Find Next"), item("miReplace"), sep(), item("miWordWrap"),
          withCaption("miRefresh", "Refresh C&olouring"), item("GenPrev")}},
        {QStringLiteral("tbrFonts"), QStringLiteral("Fonts"), BandKind::Toolbar,
         {item("fntProportional"), item("fntFixedWidth"), item("fntDOS"), sep(),
          item("fntSet")}},
        // Its placeholder "tbWList" is left out: an empty tab would show until the first
        // window opens.
        {QStringLiteral("WindowTabs"), QStringLiteral("Windows"), BandKind::Tabs, {}, true,
         /*newRow=*/true},
        {QStringLiteral("mnuFile"), QStringLiteral("File Menu"), BandKind::Menu,
         {opening("new", "Templates"), item("open"), item("OpenTemplate"), item("save"),
          item("saveas"), item("SaveExec"), item("GenPrev"), item("Associations"), sep(),
          item("History1"), item("History2"), item("History3"), sep(), item("exit")}},
        {QStringLiteral("mnuEdit"), QStringLiteral("Edit Menu"), BandKind::Menu,
         {item("miSelectAll"), opening("SynoymsPopup", "mnuSynonyms"), sep(), item("miUndo"),
          item("miRedo"), sep(), item("miCut"), item("miCopy"), item("miPaste"), sep(),
          // Access keys of their own, so that no letter of this menu serves two items.
          item("miFind"), item("miFindNext"), withCaption("miReplace", "Rep&lace"), sep(),
          withCaption("miRefresh", "Refres&h Colouring  "), item("miWordWrap"),
          withCaption("fntSet", "S&et Fonts"), item("Options")}},
        {QStringLiteral("mnuWindow"), QStringLiteral("mnuWindow"), BandKind::Menu,
         {item("miWTileH"), item("miWTileV"), item("miWCascade"), item("miWTileA"), sep(),
          item("miWList")}},
        {QStringLiteral("mnuHelp"), QStringLiteral("Help Menu"), BandKind::Menu,
         {item("WordHelp"), item("miHContents"), item("miHSearch"), sep(), item("miHAbout"),
          item("miHAboutTemplate"), sep(), item("Reset")}},
        {QStringLiteral("Templates"), QString(), BandKind::Menu,
         {sep(), item("newTemplate")}},
        {QStringLiteral("mnuSynonyms"), QStringLiteral("SynonymsPopup"), BandKind::Menu,
         {withCaption("miAddSynonym", "&Add Synonym"), withCaption("miEditSynonyms", "&Edit Synonyms"),
          sep(), item("miLoadSynonyms"), item("miSaveSynonyms")}},
        {QStringLiteral("TextPopup"), QStringLiteral("TextPopup"), BandKind::Menu,
         {item("miAddSynonym"), sep(), item("miUndo"), item("miRedo"), sep(),
          // "Cu&t": U is Undo's here.
          item("miCut"), withCaption("miCopy", "C&opy"), item("miPaste"), sep(),
          item("miSelectAll")}},
        {QStringLiteral("SysCustomize"), QString(), BandKind::Menu, {}},
    };
    return d;
}

} // namespace

const ToolsDesign &designedLayout()
{
    static const ToolsDesign design = buildDesign();
    return design;
}

QList<QKeySequence> designedShortcuts(const QString &toolName)
{
    // The clipboard keys and Select All stay the text area's own (it claims them first); the
    // menus show them. Undo and redo are the program's, not the text control's: see
    // designedShortcutFirst.
    using K = QKeySequence;
    static const QHash<QString, QList<QKeySequence>> keys = {
        {QStringLiteral("new"), {K(Qt::CTRL | Qt::Key_N)}},
        {QStringLiteral("open"), {K(Qt::CTRL | Qt::Key_O)}},
        {QStringLiteral("save"), {K(Qt::CTRL | Qt::Key_S)}},
        {QStringLiteral("miUndo"), {K(Qt::CTRL | Qt::Key_Z)}},
        {QStringLiteral("miRedo"), {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {QStringLiteral("miCut"), {K(Qt::CTRL | Qt::Key_X)}},
        {QStringLiteral("miCopy"), {K(Qt::CTRL | Qt::Key_C)}},
        {QStringLiteral("miPaste"), {K(Qt::CTRL | Qt::Key_V)}},
        {QStringLiteral("miSelectAll"), {K(Qt::CTRL | Qt::Key_A)}},
        {QStringLiteral("miFind"), {K(Qt::CTRL | Qt::Key_F)}},
        {QStringLiteral("miFindNext"), {K(Qt::Key_F3)}},
        {QStringLiteral("miReplace"), {K(Qt::CTRL | Qt::Key_H)}},
        {QStringLiteral("miRefresh"), {K(Qt::Key_F5)}},
        {QStringLiteral("WordHelp"), {K(Qt::Key_F1)}},
    };
    return keys.value(toolName);
}

bool designedShortcutFirst(const QString &toolName)
{
    return toolName == QLatin1String("miUndo") || toolName == QLatin1String("miRedo");
}

} // namespace qv
