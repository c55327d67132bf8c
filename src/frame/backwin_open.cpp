// Every road that opens a script ends here: the tool "open", the recent files, the command
// line, the other copy's "FileOpen:" and dropped files. Also the recent-file list.

#include "frame/backwin.h"

#include "common/declarations.h"
#include "common/file_parsing.h"
#include "common/safe_file.h"
#include "common/settings.h"
#include "editor/mainwin.h"
#include "platform/common_dialog.h"
#include "platform/msg_box.h"
#include "platform/tools.h"

#include <QFileInfo>
#include <QPointer>

namespace qv {

namespace {
constexpr int kHistorySize = 3;
}

void BackWin::OpenFile(const QString &ScriptName)
{
    // An exact test: the name is never taken as a pattern.
    // A folder, FIFO or device is never read: reading one could wait forever.
    if (ScriptName.isEmpty() || !QFileInfo(ScriptName).isFile()) {
        MsgBox(messageExcerpt(ScriptName)
                   + (existsButIsNotAFile(ScriptName) ? QStringLiteral(" is not a file that can be opened.")
                                                      : QStringLiteral(" does not exist.")),
               MsgBoxIcon::Critical, QStringLiteral("Error opening file..."), this);
        return;
    }

    // Before anything is read, so that a file that fails to load stays in the list.
    AddToHistory(ScriptName);

    const FileInfo *record = fileInfos().find(ScriptName);
    QString templateFile;
    QString synonymFile;
    if (record) {
        templateFile = record->UsesTemplate;
        synonymFile = record->UsesSynonyms;
    } else {
        templateFile = GetTemplateOf(GetExtension(ScriptName));
    }

    bool chosenByHand = false;
    if (templateFile.isEmpty()) {
        if (settings().AskUnknownTemplates) {
            setDialogInitDir(programFolder());
            comDlg().Label = QStringLiteral("Choose the template for \"%1\"").arg(GetFileName(ScriptName));
            templateFile = GetOpenFile(QStringLiteral("Select Template"),
                                       QStringLiteral("Template Definition File"),
                                       QStringLiteral("def"));
            if (templateFile.isEmpty()) {
                templateFile = kNoTemplate;
            } else {
                const QString ext = GetExtension(ScriptName);
                const int answer =
                    MsgBox(QStringLiteral("Would you like to use this template for all .") + ext
                               + QStringLiteral(" files?"),
                           MsgBoxButtons::YesNo | MsgBoxIcon::Question, QStringLiteral("Quorvantine"), this);
                if (answer == MsgBoxResult::Yes) {
                    Template association;
                    association.Extension = ext;
                    association.FileName = templateFile;
                    ExtraTemplates.add(association);
                }
            }
            chosenByHand = true;
        } else {
            templateFile = settings().DefaultOpenTemplate;
        }
    }

    // The window is made once the template is known, so that no empty window stands behind
    // the template dialog.
    QPointer<Mainwin> win = newDocumentWindow();
    if (!win)
        return;
    if (chosenByHand)
        win->TemplateChosen = true;
    // The reader's Cancel closes the window; the open ends there.
    if (!win->SetTemplate(templateFile, true) || !win)
        return;
    win->OpenFile(ScriptName);
    if (!win)
        return;
    if (!synonymFile.isEmpty())
        win->LoadSynonyms(synonymFile);
}

void BackWin::AddToHistory(const QString &FileName)
{
    if (FileName.isEmpty() || History.contains(FileName))
        return;
    const qsizetype before = History.size();
    if (History.size() >= kHistorySize)
        History.removeFirst();
    History.append(FileName);

    ToolControl &control = tools();
    const QString newestFolder = GetPath(History.last());
    for (qsizetype k = 1; k <= History.size(); ++k) {
        const QString &path = History.at(k - 1);
        Tool *tool = control.tool(QStringLiteral("History") + QString::number(k));
        if (!tool)
            continue;
        const QString shown = (k == History.size() || GetPath(path) == newestFolder)
            ? GetFileName(path)
            : ShortenPath(path, 30);
        // The digit is the accelerator; the path's own "&" must show as it stands.
        tool->setLiteralCaption(false);
        tool->setCaption(QLatin1Char('&') + QString::number(k) + QLatin1Char(' ')
                         + escapeAmpersands(shown));
        tool->setToolTip(path);
    }
    if (History.size() > before)
        if (Tool *tool = control.tool(QStringLiteral("History") + QString::number(History.size())))
            tool->setVisible(true);
}

} // namespace qv
