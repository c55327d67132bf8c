#pragma once
// The names of the frame's tools (menu entries, buttons, pop-up entries). The document window
// enables and checks them, the dispatcher runs them and the frame's layout creates them, all
// under these constants, so that a misspelt name does not compile instead of doing nothing.

#include <QLatin1String>

namespace qv::ToolName {

// File
inline constexpr QLatin1String New("new");
inline constexpr QLatin1String Open("open");
inline constexpr QLatin1String OpenTemplate("OpenTemplate");
inline constexpr QLatin1String Save("save");
inline constexpr QLatin1String SaveAs("saveas");
inline constexpr QLatin1String SaveExec("SaveExec");
inline constexpr QLatin1String GenPrev("GenPrev");
inline constexpr QLatin1String Associations("Associations");
inline constexpr QLatin1String History1("History1");
inline constexpr QLatin1String History2("History2");
inline constexpr QLatin1String History3("History3");
inline constexpr QLatin1String Exit("exit");
inline constexpr QLatin1String NewTemplate("newTemplate");
// Edit
inline constexpr QLatin1String SelectAll("miSelectAll");
inline constexpr QLatin1String Undo("miUndo");
inline constexpr QLatin1String Redo("miRedo");
inline constexpr QLatin1String Cut("miCut");
inline constexpr QLatin1String Copy("miCopy");
inline constexpr QLatin1String Paste("miPaste");
inline constexpr QLatin1String Find("miFind");
inline constexpr QLatin1String FindNext("miFindNext");
inline constexpr QLatin1String Replace("miReplace");
inline constexpr QLatin1String Refresh("miRefresh");
inline constexpr QLatin1String WordWrap("miWordWrap");
inline constexpr QLatin1String Options("Options");
inline constexpr QLatin1String AddSynonym("miAddSynonym");
inline constexpr QLatin1String EditSynonyms("miEditSynonyms");
inline constexpr QLatin1String LoadSynonyms("miLoadSynonyms");
inline constexpr QLatin1String SaveSynonyms("miSaveSynonyms");
// Fonts
inline constexpr QLatin1String FontSet("fntSet");
inline constexpr QLatin1String FontProportional("fntProportional");
inline constexpr QLatin1String FontFixedWidth("fntFixedWidth");
inline constexpr QLatin1String FontDos("fntDOS");
// Window
inline constexpr QLatin1String TileHorizontally("miWTileH");
inline constexpr QLatin1String TileVertically("miWTileV");
inline constexpr QLatin1String Cascade("miWCascade");
inline constexpr QLatin1String ArrangeIcons("miWTileA");
// Window-list entries and tabs: the prefix and a number.
inline constexpr QLatin1String WindowListEntry("miWList");
inline constexpr QLatin1String WindowTab("tbWList");
// Help
inline constexpr QLatin1String WordHelp("WordHelp");
inline constexpr QLatin1String HelpContents("miHContents");
inline constexpr QLatin1String HelpSearch("miHSearch");
inline constexpr QLatin1String About("miHAbout");
inline constexpr QLatin1String AboutTemplate("miHAboutTemplate");
// Settings
inline constexpr QLatin1String Reset("Reset");
inline constexpr QLatin1String ResetToolbars("ResetToolbars");
// The catalogue's entries: the prefix and the template's number.
inline constexpr QLatin1String TemplateEntry("Template");

} // namespace qv::ToolName
