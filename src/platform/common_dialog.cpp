/*
 * Runs open, save, colour and font dialogs either on Qt's dialogs or through one responder shared
 * by the whole program. Each Show method reads its presets from the object's fields, asks the
 * responder if one is set, and writes the fields back only after an accepted answer. The get
 * methods fill the presets first and then call the matching Show method. ScriptedDialogs installs
 * itself as the responder for its lifetime, recording the calls and answering from its queue.
 */
#include "platform/common_dialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <utility>

namespace qv {

namespace {
DialogResponder &responder()
{
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static DialogResponder r;
    return r;
}

QColor toQColor(quint32 c)
{
    // Red sits in the low byte: 0x4080FF gives red 255, green 128, blue 64. The top byte is
    // ignored.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

quint32 fromQColor(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}
} // namespace

void setDialogResponder(DialogResponder r)
{
    responder() = std::move(r);
}

// Walks the parts in pairs: "Pictures|*.bmp;*.gif|All|*.*|Rest" gives "Pictures (*.bmp *.gif)" and
// "All (*)", and "Rest" is dropped for want of a pattern.
QStringList CommonDialog::qtFilters(const QString &filter)
{
    QStringList result;
    if (filter.isEmpty())
        return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            if (!p.isEmpty())
                patterns << p;
        }
        // A pair without patterns still yields an entry that matches everything. One entry per
        // pair keeps FilterIndex in step with the list.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt reads the patterns from the last parentheses, so a name that already lists them
        // (with commas) is kept as it stands in front.
        const QString listed = QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        if (name.isEmpty())
            name = patterns.join(QLatin1Char(' '));
        // A name that already ends with exactly these patterns is not given them twice.
        result << (name.endsWith(listed) ? name : name + listed);
    }
    return result;
}

bool CommonDialog::showFile(DialogKind kind, QWidget *parent)
{
    const QStringList filters = qtFilters(Filter);
    // An index left from a longer filter falls back to the first entry, and this stays so even if
    // the dialog is then cancelled.
    if (FilterIndex < 1 || FilterIndex > filters.size())
        FilterIndex = 1;
    QString chosen;
    int chosenFilter = FilterIndex;
    // Taken and emptied before the dialog can be cancelled, so a cancelled dialog uses up the
    // label too.
    const QString label = std::exchange(Label, QString());
    if (responder()) {
        DialogCall call;
        call.kind = kind;
        call.title = DialogTitle;
        call.filter = Filter;
        call.filterIndex = FilterIndex;
        call.initDir = InitDir;
        call.label = label;
        call.parent = parent;
        const DialogAnswer a = responder()(call);
        // An answer without a file name counts as cancelled, so the fields below are never set
        // from an empty path.
        if (a.cancelled || a.fileName.isEmpty())
            return false;
        chosen = a.fileName;
        if (a.filterIndex > 0)
            chosenFilter = a.filterIndex;
    } else {
        QFileDialog dlg(parent, DialogTitle);
        dlg.setAcceptMode(kind == DialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(kind == DialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            dlg.selectNameFilter(filters[FilterIndex - 1]);
        }
        if (!InitDir.isEmpty())
            dlg.setDirectory(InitDir);
        if (!FileName.isEmpty())
            dlg.selectFile(FileName);
        if (!label.isEmpty()) {
            // The desktop's own dialog takes no extra line; Qt's does, below its fields.
            dlg.setOption(QFileDialog::DontUseNativeDialog);
            if (auto *grid = qobject_cast<QGridLayout *>(dlg.layout())) {
                auto *line = new QLabel(label, &dlg);
                line->setTextFormat(Qt::PlainText);
                line->setObjectName(QStringLiteral("purposeLabel"));
                // The row count is the index of the first free row, so the label goes below the
                // existing rows and spans all columns.
                grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        chosen = dlg.selectedFiles().constFirst();
        // The list counts from 0 and FilterIndex from 1, so entry 0 becomes 1. A filter that is
        // not found keeps the preselected index.
        const int f = filters.indexOf(dlg.selectedNameFilter());
        if (f >= 0)
            chosenFilter = f + 1;
    }
    // Stored absolute and without "..", so "a/../b.txt" chosen relative to /home becomes
    // /home/b.txt. InitDir is derived from this and becomes /home, where the next dialog starts.
    FileName = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    FilterIndex = chosenFilter;
    InitDir = QFileInfo(FileName).absolutePath();
    return true;
}

bool CommonDialog::ShowOpen(QWidget *parent)
{
    return showFile(DialogKind::Open, parent);
}

bool CommonDialog::ShowSave(QWidget *parent)
{
    return showFile(DialogKind::Save, parent);
}

bool CommonDialog::ShowColor(QWidget *parent)
{
    if (responder()) {
        DialogCall call;
        call.kind = DialogKind::Colour;
        call.title = DialogTitle;
        call.colour = Color;
        const DialogAnswer a = responder()(call);
        if (a.cancelled)
            return false;
        // Only the three colour bytes are kept, so 0xFF0000FF is stored as 0x0000FF.
        Color = a.colour & 0xFFFFFF;
        return true;
    }
    const QColor c = QColorDialog::getColor(toQColor(Color), parent, DialogTitle);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid())
        return false;
    Color = fromQColor(c);
    return true;
}

bool CommonDialog::ShowFont(QWidget *parent)
{
    const QFont preset = Font;
    QFont chosen;
    if (responder()) {
        DialogCall call;
        call.kind = DialogKind::Font;
        call.title = DialogTitle;
        call.font = Font;
        const DialogAnswer a = responder()(call);
        if (a.cancelled)
            return false;
        chosen = a.font;
    } else {
        bool ok = false;
        chosen = QFontDialog::getFont(&ok, Font, parent, DialogTitle);
        if (!ok)
            return false;
    }
    // Qt's dialog always shows the effects; when they were not asked for, they are not taken.
    if (!(Flags & FontFlags::Effects)) {
        chosen.setStrikeOut(preset.strikeOut());
        chosen.setUnderline(preset.underline());
    }
    Font = chosen;
    return true;
}

QString CommonDialog::getOpenFile(const QString &title, const QString &filter, QWidget *parent)
{
    DialogTitle = title;
    Filter = filter;
    // The dialog opens without a preset name, and FileName stays empty after a cancel.
    FileName.clear();
    return ShowOpen(parent) ? FileName : QString();
}

QString CommonDialog::getSaveFile(const QString &title, const QString &filter, QWidget *parent)
{
    DialogTitle = title;
    Filter = filter;
    FileName.clear();
    return ShowSave(parent) ? FileName : QString();
}

quint32 CommonDialog::getColour(quint32 initColour, QWidget *parent)
{
    Color = initColour;
    return ShowColor(parent) ? Color : initColour;
}

std::optional<QFont> CommonDialog::getFont(const QFont &initFont, QWidget *parent)
{
    Font = initFont;
    if (!ShowFont(parent))
        return std::nullopt;
    return Font;
}

// Copies the present responder before replacing it, so nested objects must end in reverse order
// for each to bring back the right one. The installed function holds this object's address, which
// must therefore stay the same while it is installed.
ScriptedDialogs::ScriptedDialogs() : m_previous(responder())
{
    setDialogResponder([this](const DialogCall &call) {
        m_calls.push_back(call);
        if (m_queue.empty())
            return DialogAnswer::cancel();
        // Copied out first, because the erase destroys the element that front() refers to.
        DialogAnswer a = m_queue.front();
        m_queue.erase(m_queue.begin());
        return a;
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogResponder(m_previous);
}

} // namespace qv
