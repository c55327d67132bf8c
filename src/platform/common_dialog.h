#pragma once
// The common dialog: open and save dialogs with the classic filter strings
// ("Name|*.ext|Name2|*.a;*.b"), a colour dialog and a font dialog, on Qt's own dialogs.
// One object serves every use, so the folder and the chosen filter persist between uses.
// Tests install a responder that answers instead of a real dialog.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace qv {

enum class DialogKind { Open, Save, Colour, Font };

struct DialogCall {
    DialogKind kind = DialogKind::Open;
    QString title;
    QString filter;       // as given ("Name|*.ext|...")
    int filterIndex = 1;  // 1-based, as the dialog would preselect it
    QString initDir;      // the folder the dialog starts in
    QString label;        // open/save: the line the dialog shows about its purpose ("" none)
    QWidget *parent = nullptr; // the window the dialog stands over
    quint32 colour = 0;   // colour dialogs: the initial colour (red in the low byte)
    QFont font;           // font dialogs: the initial font
};

struct DialogAnswer {
    bool cancelled = true;
    QString fileName;     // open/save: the full path chosen
    int filterIndex = 0;  // 1-based filter chosen; 0 keeps the one asked for
    quint32 colour = 0;
    QFont font;

    static DialogAnswer cancel() { return {}; }
    static DialogAnswer file(const QString &path, int filter = 0)
    {
        DialogAnswer a;
        a.cancelled = false;
        a.fileName = path;
        a.filterIndex = filter;
        return a;
    }
    static DialogAnswer pickColour(quint32 c)
    {
        DialogAnswer a;
        a.cancelled = false;
        a.colour = c;
        return a;
    }
    static DialogAnswer pickFont(const QFont &f)
    {
        DialogAnswer a;
        a.cancelled = false;
        a.font = f;
        return a;
    }
};

using DialogResponder = std::function<DialogAnswer(const DialogCall &)>;

// Font dialog flags.
namespace FontFlags {
inline constexpr int ScreenFonts = 0x1;
// Offer strikethrough, underline and colour; without it the dialog passes the preset
// strikethrough and underline through unchanged.
inline constexpr int Effects = 0x100;
inline constexpr int ForceFontExist = 0x10000;
} // namespace FontFlags

// Answers every following dialog of every CommonDialog; an empty function restores dialogs.
void setDialogResponder(DialogResponder responder);

class CommonDialog {
public:
    // Filter "Name|pattern|Name|pattern"; patterns separated by ";". Each pair becomes one
    // Qt name filter "Name (p1 p2)"; "*.*" becomes "*". A trailing odd name is dropped.
    static QStringList qtFilters(const QString &filter);

    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1; // 1-based; kept between uses, used only when valid for the filter
    QString InitDir;     // kept between uses: set to the chosen file's folder after OK
    QString FileName;    // preset name on entry, chosen path on return
    QString Label;       // a line naming what the next open/save dialog is for; used once
    quint32 Color = 0;   // red in the low byte
    QFont Font;
    int Flags = FontFlags::Effects; // font dialogs

    // Show the dialog; false when cancelled (FileName/Color/Font then unchanged).
    bool ShowOpen(QWidget *parent = nullptr);
    bool ShowSave(QWidget *parent = nullptr);
    bool ShowColor(QWidget *parent = nullptr);
    bool ShowFont(QWidget *parent = nullptr);

    // The frame's uses: the file name field emptied before showing; "" when cancelled.
    QString getOpenFile(const QString &title, const QString &filter, QWidget *parent = nullptr);
    QString getSaveFile(const QString &title, const QString &filter, QWidget *parent = nullptr);
    // Returns initColour when cancelled.
    quint32 getColour(quint32 initColour, QWidget *parent = nullptr);
    // The chosen font, or nothing when cancelled.
    std::optional<QFont> getFont(const QFont &initFont, QWidget *parent = nullptr);

private:
    bool showFile(DialogKind kind, QWidget *parent);
};

// RAII form for tests: records every call and answers from a queue (default: cancel); the
// responder it replaced comes back when it ends.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void queue(const DialogAnswer &answer) { m_queue.push_back(answer); }
    void queueFile(const QString &path) { queue(DialogAnswer::file(path)); }
    void queueCancel() { queue(DialogAnswer::cancel()); }
    const std::vector<DialogCall> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    std::vector<DialogAnswer> m_queue;
    std::vector<DialogCall> m_calls;
    DialogResponder m_previous;
};

} // namespace qv
