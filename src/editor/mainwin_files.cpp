// The document window's files, fonts and word wrap.

#include "editor/mainwin.h"
#include "common/declarations.h"

#include "common/file_parsing.h"
#include "common/safe_file.h"
#include "common/settings.h"
#include "editor/frame_services.h"
#include "editor/program_change.h"
#include "editor/tool_names.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/tools.h"

#include <optional>

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Quorvantine");

// Builds a QFont from a stored setting. A size of zero or below becomes 10 points, since Qt needs
// a positive point size; a stored 0 gives 10, a stored 9.5 stays 9.5.
QFont fontOf(const FontSetting &f, bool fixed)
{
    QFont font(f.Name);
    font.setPointSizeF(f.Size > 0 ? f.Size : 10);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setStrikeOut(f.Strikethrough);
    font.setUnderline(f.Underline);
    // Windows font names are often missing here; let the substitute keep the kind.
    font.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
    if (fixed)
        font.setFixedPitch(true);
    return font;
}

} // namespace

// ---- Fonts and word wrap ----

void Mainwin::UpdateFont()
{
    // Freeze can yield to the event loop, and the window may be gone when it returns, so self is
    // tested before any member is touched.
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    Freeze(2);
    if (!self)
        return;
    // Held in an optional so that the program change can be ended by reset() before the thaw, not
    // at the end of the function.
    std::optional<ProgramChange> change(std::in_place, DontChange, UndoMode);
    const Settings &s = settings();
    switch (UseFont) {
    case 1: TextArea->setFont(fontOf(s.ProportionalFont, false)); break;
    case 2: TextArea->setFont(fontOf(s.FixedFont, true)); break;
    case 3: TextArea->setFont(fontOf(s.DOSFont, true)); break;
    default: break;
    }
    // Colours live beside the text, so the widget's font is every character's font.
    change.reset();
    Freeze(1);
    SetFocus();
}

void Mainwin::WordWrap(bool state)
{
    TextArea->setWordWrap(state);
    WordWrapOn = state;
}

// ---- Files ----

void Mainwin::OpenFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    ensureLoaded();
    // The message box, the size display and the colouring pass may each outlast this window, so
    // self is tested after each of them.
    QPointer<Mainwin> self(this);

    QString text;
    TextEncoding found;
    const bool ok = readTextFile(FileName, &text, &found);
    {
        // The block ends the program change before the message box opens. On a failed read the
        // text is emptied and m_encoding keeps its earlier value.
        ProgramChange change(DontChange, UndoMode);
        if (ok) {
            m_encoding = found;
            TextArea->setText(text); // every kind of line end breaks a line there
        } else {
            TextArea->setText(QString());
        }
    }
    if (!ok)
        MsgBox(QStringLiteral("Could not read ") + messageExcerpt(FileName), MsgBoxIcon::Critical, kTitle, this);
    if (!self)
        return;

    LineCount = TextArea->lineCount();
    ShowDocSize(LineCount);
    if (!self)
        return;
    ColourScan();
    if (!self)
        return;
    // An unreadable file leaves the window untitled, so a later save cannot overwrite it.
    if (ok) {
        setCaption(GetFileName(FileName));
        CurFileName = FileName;
    }
    m_frame.UpdateWindowTabs(nullptr);
}

QString Mainwin::fileText() const
{
    // The line end comes from m_encoding, which OpenFile sets from the file it read, so a save
    // keeps that file's kind of line break.
    return convertLineEnds(TextArea->Text(), m_encoding.lineEnd);
}

// Returns false when no name is chosen or the write fails; the caption, CurFileName and Saved are
// then unchanged.
bool Mainwin::SaveFile(const QString &FileName)
{
    QString name = FileName;
    const bool asked = name.isEmpty();
    if (asked) {
        name = m_frame.GetSaveFile(QStringLiteral("Save Script"), TName + QStringLiteral(" File"), DefaultExt);
        if (name.isEmpty())
            return false;
    }

    TextEncoding used;
    const QByteArray bytes = encodeText(fileText(), m_encoding, &used);
    QString error;
    if (!writeWholeFile(name, bytes, &error)) {
        MsgBox(QStringLiteral("Could not save ") + messageExcerpt(name) + QStringLiteral(": ") + error, MsgBoxIcon::Critical,
               kTitle, this);
        return false;
    }
    // The encoding really used is kept only once the write has succeeded. The line end is not
    // taken over, as fileText has already applied it.
    m_encoding.kind = used.kind;
    m_encoding.bom = used.bom;

    // Only a name asked for here becomes the window's own; one passed in leaves the caption and
    // CurFileName alone.
    if (asked) {
        setCaption(GetFileName(name));
        CurFileName = name;
        m_frame.UpdateWindowTabs(nullptr);
    }
    Saved = true;
    m_frame.tools().setEnabled(ToolName::Save, false);
    m_frame.UpdateWindowTabs(nullptr);
    // Synonyms are written along with the document only if they have a file and changes are
    // pending; AddSynonym clears SSaved.
    if (!CurSFileName.isEmpty() && !SSaved)
        SaveSynonyms(CurSFileName);
    return true;
}

} // namespace qv
