/*
 * Holds the built-in tools and bands as data and assembles them into one design object. A table
 * gives the texts and flags of the tools; buildDesign copies each row, adds its shortcuts and
 * identifier, and then lists the bands, whose items refer to tools and to other bands by name.
 * designedLayout runs this once and hands out the same object from then on. Because the links are
 * plain strings that are not checked here, a renamed tool or band has to be changed in the table,
 * the bands and the shortcut functions together.
 */
#include "frame/frame_layout.h"

#include "editor/tool_names.h"

#include <QHash>

namespace qv {

namespace {

// One table row before conversion. Rows are filled by position, so the order of the fields
// matters: the two flags at the end could be swapped without a compile error. The pointers are
// borrowed, and the text they point to must stay alive until buildDesign has copied it.
struct ToolRow {
    // The key by which band items and the shortcut functions find the tool. It must match to the
    // letter, including the spelling "SynoymsPopup".
    const char *name;
    // Default caption, used where a band item brings none of its own. An '&' marks the next letter
    // as the access key.
    const char *caption;
    const char *tip;
    const char *description;
    // Empty for the history entries, the two resets and the separator; the four menu titles have a
    // category of their own, "Menu".
    const char *category;
    // True in four rows: word wrap and the three font choices.
    bool checkable;
    // False only in the three history rows, whose captions are empty as well.
    bool visible;
};

// Captions, tips, descriptions and categories as the design has them (the trailing blanks of
// the menu caption of "miRefresh" included).
const ToolRow kTools[] = {
    {ToolName::New.latin1(), "&New", "New", "Creates a new, blank file", "File", false, true},
    {ToolName::Open.latin1(), "&Open", "Open", "Opens or finds a file", "File", false, true},
    {ToolName::OpenTemplate.latin1(), "Open Te&mplate", "Open Template", "", "File", false, true},
    {ToolName::Save.latin1(), "&Save", "Save", "Saves current active file", "File", false, true},
    {ToolName::SaveAs.latin1(), "Save &As...", "Save As", "Saves current file with a new name", "File", false, true},
    {ToolName::SaveExec.latin1(), "Save and &Execute", "", "Save current file, and execute it.", "File", false, true},
    {ToolName::GenPrev.latin1(), "JavaScript Preview", "Generate a Preview (JavaScript only)",
     "Generate JavaScript Preview", "File", false, true},
    {ToolName::Associations.latin1(), "Asso&ciations", "", "", "File", false, true},
    {ToolName::History1.latin1(), "", "Open This File", "", "", false, false},
    {ToolName::History2.latin1(), "", "Open This File", "", "", false, false},
    {ToolName::History3.latin1(), "", "Open This File", "", "", false, false},
    {ToolName::Exit.latin1(), "E&xit", "Exit", "Close all documents and exit", "File", false, true},
    {ToolName::NewTemplate.latin1(), "&Template", "Create New Template", "", "File", false, true},
    {ToolName::SelectAll.latin1(), "Select &All", "Select All", "Select whole document", "Edit", false, true},
    {"SynoymsPopup", "&Synonyms", "", "", "Edit", false, true},
    {ToolName::Undo.latin1(), "&Undo", "Undo", "Undo last action", "Edit", false, true},
    {ToolName::Redo.latin1(), "&Redo", "Redo", "Repeat last action", "Edit", false, true},
    {ToolName::Cut.latin1(), "Cu&t", "Cut", "Cut current selection to clipboard", "Edit", false, true},
    {ToolName::Copy.latin1(), "&Copy", "Copy", "Copy current selection to clipboard", "Edit", false, true},
    {ToolName::Paste.latin1(), "&Paste", "Paste", "Paste clipboard contents into document", "Edit", false, true},
    {ToolName::Find.latin1(), "&Find", "Find", "Find a text string", "Edit", false, true},
    {ToolName::FindNext.latin1(), "Find &Next", "Find Next", "Find next occurance of a search string", "Edit",
     false, true},
    {ToolName::Replace.latin1(), "&Replace", "Replace", "Replace a text string with another", "Edit", false, true},
    {ToolName::Refresh.latin1(), "Refresh C&olouring  ", "Perform a full syntax highlight of the document", "",
     "Edit", false, true},
    {ToolName::WordWrap.latin1(), "&Word Wrap", "Toggle Word Wrapping", "", "Edit", true, true},
    {ToolName::Options.latin1(), "&Options", "Set Program Options", "", "Edit", false, true},
    {ToolName::AddSynonym.latin1(), "Add &Synonym", "", "", "Edit", false, true},
    {ToolName::EditSynonyms.latin1(), "Edit &Synonyms", "", "", "Edit", false, true},
    {ToolName::LoadSynonyms.latin1(), "&Load Synonyms", "", "", "Edit", false, true},
    {ToolName::SaveSynonyms.latin1(), "&Save Synonyms", "", "", "Edit", false, true},
    {ToolName::FontSet.latin1(), "Set &Fonts", "", "", "Fonts", false, true},
    {ToolName::FontProportional.latin1(), "Proportional", "", "", "Fonts", true, true},
    {ToolName::FontFixedWidth.latin1(), "Fixed Width", "", "", "Fonts", true, true},
    {ToolName::FontDos.latin1(), "DOS", "", "", "Fonts", true, true},
    {ToolName::TileHorizontally.latin1(), "Tile &Horizontally", "", "", "Window", false, true},
    {ToolName::TileVertically.latin1(), "Tile &Vertically", "", "", "Window", false, true},
    {ToolName::Cascade.latin1(), "&Cascade", "Cascade Windows", "", "Window", false, true},
    {ToolName::ArrangeIcons.latin1(), "&Arrange Icons", "", "", "Window", false, true},
    {ToolName::WindowListEntry.latin1(), "", "", "", "Window", false, true},
    {ToolName::WindowTab.latin1(), "", "Show this Window", "", "Window", false, true},
    {ToolName::WordHelp.latin1(), "Context Help", "", "", "Help", false, true},
    {ToolName::HelpContents.latin1(), "&Contents", "", "", "Help", false, true},
    {ToolName::HelpSearch.latin1(), "&Search", "", "", "Help", false, true},
    {ToolName::About.latin1(), "&About", "About this application", "", "Help", false, true},
    {ToolName::AboutTemplate.latin1(), "About &Template", "Show information about current template", "", "Help",
     false, true},
    {ToolName::Reset.latin1(), "&Reset Settings", "", "", "", false, true},
    {ToolName::ResetToolbars.latin1(), "&Reset Toolbars", "", "", "", false, true},
    {"mnuFile", "&File", "", "", "Menu", false, true},
    {"mnuEdit", "&Edit", "", "", "Menu", false, true},
    {"mnuWindow", "&Window", "Window", "", "Menu", false, true},
    {"mnuHelp", "&Help", "", "", "Menu", false, true},
    {"miSeparator", "", "", "", "", false, true},
};

// Shows a tool as the table describes it: the empty caption leaves the table's own in force, and
// the empty last field means that it opens no band.
BandItemDesign item(const char *tool) { return {QString::fromLatin1(tool), {}, {}, {}}; }
// The separators all refer to the one "miSeparator" row, so a band can hold several without
// further tools.
BandItemDesign sep() { return item("miSeparator"); }
// Gives a tool another caption in this one place and leaves the table as it is. This keeps access
// keys apart: in "mnuSynonyms" the table captions "Add &Synonym", "Edit &Synonyms" and "&Save
// Synonyms" would all claim S, so the first two are overridden to use A and E.
BandItemDesign withCaption(const char *tool, const char *caption)
{
    return {QString::fromLatin1(tool), QString::fromLatin1(caption), {}, {}};
}
// Makes the item open another band. The second argument has to equal the name of an entry in
// d.bands, its first field and not its caption: "SynoymsPopup" opens "mnuSynonyms", whose caption
// is "SynonymsPopup".
BandItemDesign opening(const char *tool, const char *band)
{
    return {QString::fromLatin1(tool), {}, {}, QString::fromLatin1(band)};
}

// Builds the whole design from scratch. Tools come first and bands second, though the bands hold
// only names, so a name without a table row would pass through here unnoticed.
ToolsDesign buildDesign()
{
    ToolsDesign d;
    // Identifiers start at 1 and follow the order of the table, so a row put in the middle shifts
    // the identifiers of the rows after it. Some fifty rows keep them well below
    // kTemplateToolIdBase (1000), where the run-time tools begin.
    int id = 1;
    for (const ToolRow &r : kTools) {
        ToolDesign t;
        // The table text is read as Latin-1, one character per byte. A character stored as two
        // bytes in UTF-8 would come out as two wrong ones, so the table should stay with plain
        // ASCII.
        t.name = QString::fromLatin1(r.name);
        t.caption = QString::fromLatin1(r.caption);
        t.toolTip = QString::fromLatin1(r.tip);
        t.description = QString::fromLatin1(r.description);
        t.category = QString::fromLatin1(r.category);
        t.checkable = r.checkable;
        t.visible = r.visible;
        // Runs while designedLayout is still initialising its static object. Neither shortcut
        // function may therefore call designedLayout, since entering that initialisation again is
        // undefined behaviour.
        t.shortcuts = designedShortcuts(t.name);
        t.shortcutFirst = designedShortcutFirst(t.name);
        // The toolbar reset has a fixed identifier and does not use up a number: the counter
        // advances only in the other branch, so the row after it continues the sequence without a
        // gap. The first two rows get 1 and 2.
        t.id = t.name == QLatin1String("ResetToolbars") ? kResetToolbarsId : id++;
        d.tools.append(t);
    }

    // Each entry gives name, caption, kind and items; fields left off the end keep their defaults.
    // The same tool may stand in several bands under different captions. In "mnuEdit" the table
    // captions would clash: Replace with Redo on R, Refresh with Options on O, and Set Fonts with
    // Find on F. The overrides move them to L, H and E. Check the other letters of a band before
    // adding an item to it.
    d.bands = {
        {QStringLiteral("MenuBar"), QStringLiteral("MenuBar"), BandKind::MenuBar,
         {opening("mnuFile", "mnuFile"), opening("mnuEdit", "mnuEdit"),
          opening("mnuWindow", "mnuWindow"), opening("mnuHelp", "mnuHelp")}},
        {QStringLiteral("Toolbar"), QStringLiteral("Toolbar"), BandKind::Toolbar,
         {opening("new", "Templates"), item(ToolName::Open.latin1()), item(ToolName::OpenTemplate.latin1()), item(ToolName::Save.latin1()),
          item(ToolName::SaveExec.latin1()), sep(), withCaption("miCut", "C&ut"), withCaption("miCopy", "C&opy"),
          item(ToolName::Paste.latin1()), sep(), item(ToolName::Undo.latin1()), item(ToolName::Redo.latin1()), sep(), item(ToolName::Find.latin1()),
          withCaption("miFindNext", "Find Next"), item(ToolName::Replace.latin1()), sep(), item(ToolName::WordWrap.latin1()),
          withCaption("miRefresh", "Refresh C&olouring"), item(ToolName::GenPrev.latin1())}},
        {QStringLiteral("tbrFonts"), QStringLiteral("Fonts"), BandKind::Toolbar,
         {item(ToolName::FontProportional.latin1()), item(ToolName::FontFixedWidth.latin1()), item(ToolName::FontDos.latin1()), sep(),
          item(ToolName::FontSet.latin1())}},
        // Its placeholder "tbWList" is left out: an empty tab would show until the first
        // window opens.
        {QStringLiteral("WindowTabs"), QStringLiteral("Windows"), BandKind::Tabs, {}, true,
         /*newRow=*/true},
        {QStringLiteral("mnuFile"), QStringLiteral("File Menu"), BandKind::Menu,
         {opening("new", "Templates"), item(ToolName::Open.latin1()), item(ToolName::OpenTemplate.latin1()), item(ToolName::Save.latin1()),
          item(ToolName::SaveAs.latin1()), item(ToolName::SaveExec.latin1()), item(ToolName::GenPrev.latin1()), item(ToolName::Associations.latin1()), sep(),
          item(ToolName::History1.latin1()), item(ToolName::History2.latin1()), item(ToolName::History3.latin1()), sep(), item(ToolName::Exit.latin1())}},
        {QStringLiteral("mnuEdit"), QStringLiteral("Edit Menu"), BandKind::Menu,
         {item(ToolName::SelectAll.latin1()), opening("SynoymsPopup", "mnuSynonyms"), sep(), item(ToolName::Undo.latin1()),
          item(ToolName::Redo.latin1()), sep(), item(ToolName::Cut.latin1()), item(ToolName::Copy.latin1()), item(ToolName::Paste.latin1()), sep(),
          // Access keys of their own, so that no letter of this menu serves two items.
          item(ToolName::Find.latin1()), item(ToolName::FindNext.latin1()), withCaption("miReplace", "Rep&lace"), sep(),
          withCaption("miRefresh", "Refres&h Colouring  "), item(ToolName::WordWrap.latin1()),
          withCaption("fntSet", "S&et Fonts"), item(ToolName::Options.latin1())}},
        {QStringLiteral("mnuWindow"), QStringLiteral("mnuWindow"), BandKind::Menu,
         {item(ToolName::TileHorizontally.latin1()), item(ToolName::TileVertically.latin1()), item(ToolName::Cascade.latin1()), item(ToolName::ArrangeIcons.latin1()), sep(),
          item(ToolName::WindowListEntry.latin1())}},
        {QStringLiteral("mnuHelp"), QStringLiteral("Help Menu"), BandKind::Menu,
         {item(ToolName::WordHelp.latin1()), item(ToolName::HelpContents.latin1()), item(ToolName::HelpSearch.latin1()), sep(), item(ToolName::About.latin1()),
          item(ToolName::AboutTemplate.latin1()), sep(), item(ToolName::Reset.latin1())}},
        {QStringLiteral("Templates"), QString(), BandKind::Menu,
         {sep(), item(ToolName::NewTemplate.latin1())}},
        {QStringLiteral("mnuSynonyms"), QStringLiteral("SynonymsPopup"), BandKind::Menu,
         {withCaption("miAddSynonym", "&Add Synonym"), withCaption("miEditSynonyms", "&Edit Synonyms"),
          sep(), item(ToolName::LoadSynonyms.latin1()), item(ToolName::SaveSynonyms.latin1())}},
        {QStringLiteral("TextPopup"), QStringLiteral("TextPopup"), BandKind::Menu,
         {item(ToolName::AddSynonym.latin1()), sep(), item(ToolName::Undo.latin1()), item(ToolName::Redo.latin1()), sep(),
          // "Cu&t": U is Undo's here.
          item(ToolName::Cut.latin1()), withCaption("miCopy", "C&opy"), item(ToolName::Paste.latin1()), sep(),
          item(ToolName::SelectAll.latin1())}},
        {QStringLiteral("SysCustomize"), QString(), BandKind::Menu, {}},
    };
    return d;
}

} // namespace

const ToolsDesign &designedLayout()
{
    // Built on the first call, with initialisation that is thread-safe in C++11 and later. The
    // reference stays valid until the program's statics are destroyed, and callers that want to
    // alter the design must work on a copy.
    static const ToolsDesign design = buildDesign();
    return design;
}

QList<QKeySequence> designedShortcuts(const QString &toolName)
{
    // The clipboard keys and Select All stay the text area's own (it claims them first); the
    // menus show them. Undo and redo are the program's, not the text control's: see
    // designedShortcutFirst.
    using K = QKeySequence;
    // Built once, on the first call. The keys are tool names, compared with case, so "Open" would
    // not find the entry for "open". A tool may have several sequences: "miRedo" answers to Ctrl+Y
    // and to Ctrl+Shift+Z.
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
    // An unknown name yields an empty list and, unlike operator[], adds no entry to the table.
    return keys.value(toolName);
}

bool designedShortcutFirst(const QString &toolName)
{
    // Any other name gives false, also for tools that do have shortcuts, such as "miCopy" with
    // Ctrl+C. A further tool that must take its keys before the focus widget has to be named here
    // as well as in the shortcut table.
    return toolName == QLatin1String("miUndo") || toolName == QLatin1String("miRedo");
}

} // namespace qv
