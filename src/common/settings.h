#pragma once
// Program settings and run-time flags shared by every window. The frame fills the settings at
// start-up and writes them back at exit; document windows only read them.

#include "common/collection.h"
#include "common/records.h"

#include <QString>

namespace qv {

struct FontSetting {
    QString Name;
    double Size = 10;   // points; a fraction such as 10.5 is kept
    bool Bold = false;
    bool Italic = false;
    bool Strikethrough = false;
    bool Underline = false;
    int Charset = 0;
};

struct Settings {
    int TabWidth = 4;                 // stored in one byte: 0..255
    bool UseColours = true;
    bool ReducedColours = false;
    bool AutoIndent = true;
    int DefaultFontType = 1;          // 0 proportional, 1 fixed width, 2 DOS
    bool NewLineForEnter = true;
    bool OverrideTemplateFonts = false;
    FontSetting ProportionalFont{QStringLiteral("Arial"), 10};
    FontSetting FixedFont{QStringLiteral("Courier New"), 10};
    FontSetting DOSFont{QStringLiteral("Andale Mono"), 10, false, false, false, false, 255};
    bool AskUnknownTemplates = true;
    QString DefaultOpenTemplate = QStringLiteral("*none*");
};

struct RuntimeFlags {
    bool ContextListShown = false;
    bool ToolTipShown = false;
    bool UseSubclassing = true;
    bool DialogCancelled = false;
};

// The one instance of each; tests may reset them with `resetSettings()`.
Settings &settings();
RuntimeFlags &runtimeFlags();
void resetSettings();

// Per-file memory shared by the frame (reads and writes FileInfo.ini) and the document
// windows (leave a record when they close). Keyed by FileName.
Collection<FileInfo> &fileInfos();

} // namespace qv
