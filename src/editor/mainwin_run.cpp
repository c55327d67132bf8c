// Running the document: the JavaScript preview page and save-and-execute.

#include "editor/mainwin.h"

#include "common/declarations.h"
#include "common/safe_file.h"
#include "editor/frame_services.h"
#include "editor/script_run.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/shell_open.h"

namespace qv {

void Mainwin::GenerateJavaScriptPreview()
{
    const QString path = m_frame.programFolder() + QStringLiteral("/~Preview.html");
    // The page names no code page: the byte-order mark tells the browser.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + javaScriptPreviewPage(TextArea->Text()).toUtf8();
    QString error;
    if (!writeWholeFile(path, bytes, &error)) {
        MsgBox(QStringLiteral("The preview could not be written to ") + messageExcerpt(path) + QStringLiteral(": ") + error,
               MsgBoxIcon::Critical, QStringLiteral("Quorvantine"), this);
        return;
    }
    ShellOpen(QLatin1Char('"') + path + QLatin1Char('"'), m_frame.frameWidget());
}

void Mainwin::SaveExec()
{
    if (ExecCommand.isEmpty()) {
        MsgBox(QStringLiteral("No execution command has been defined for this template."), MsgBoxButtons::OKOnly,
               QStringLiteral("Quorvantine"), this);
        return;
    }
    // A save that did not happen would run the old file on disk.
    if (!Saved && !SaveFile(CurFileName))
        return;
    if (CurFileName.isEmpty())
        return;
    QString shown = ExecCommand;
    shown.replace(QStringLiteral("%s"), CurFileName);
    ShellOpen(runCommandFor(ExecCommand, CurFileName), shown, m_frame.frameWidget());
}

} // namespace qv
