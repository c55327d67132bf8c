// The caret's line and column, the document size and the "Template" panel of the frame's
// status bar; leaving an edited line colours it again.

#include "editor/mainwin.h"

#include "common/declarations.h"
#include "common/settings.h"
#include "editor/frame_services.h"
#include "editor/text_area_lines.h"
#include "editor/yield.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"

#include <QPointer>

namespace qv {

namespace {
// Yields for the panels' repaint without taking keys typed meanwhile out of order.
void yieldForPanels()
{
    yieldEvents(YieldMode::KeepInput);
}
} // namespace

qsizetype Mainwin::GetRTFPosition(qsizetype TextPos)
{
    // The text model knows each line's start, so no scan of the RTF is needed; the hint
    // fields keep their meaning for the callers that test them.
    const qsizetype line = textlines::lineOf(*TextArea, TextPos);
    LineStartText = textlines::lineStart(*TextArea, line);
    LineStartRTF = line + 1;
    return line;
}

qsizetype Mainwin::CurrentLine()
{
    if (!TextArea)
        return 1;
    return GetRTFPosition(TextArea->SelStart()) + 1;
}

qsizetype Mainwin::CurrentColumn()
{
    GetRTFPosition(TextArea->SelStart());
    return TextArea->SelStart() - LineStartText;
}

void Mainwin::UpdateCoOrds()
{
    if (!TextArea)
        return;
    attachStatusBarEvents();
    if (TextArea->SelStart() < LineStartText)
        LineStartRTF = 0;
    QPointer<Mainwin> self(this);
    yieldForPanels();
    if (!self || !TextArea)
        return;
    const qsizetype L = CurrentLine();
    if (L != CaretLine) {
        LineStartRTF = 0;
        CaretLine = L;
    }
    if (LastSelLength > 0) {
        if (StatusBar)
            StatusBar->setPanelText(QStringLiteral("CoOrds"),
                                    QStringLiteral("Selected: %1 line%2").arg(LastSelLines).arg(Plural(LastSelLines)));
    } else {
        if (StatusBar)
            StatusBar->setPanelText(QStringLiteral("CoOrds"),
                                    QStringLiteral("(Line %1, Col %2)").arg(L).arg(CurrentColumn()));
        yieldForPanels();
        if (!self)
            return;
    }
    // The caret has left the edited line (by a key that types nothing, or the mouse).
    if (!DontChange && !CharTyped && PendingLine != 0 && PendingLine != L) {
        const qsizetype pending = PendingLine;
        PendingLine = 0;
        if (settings().UseColours || settings().ReducedColours)
            ColourLines(qMin(pending, L), qMax(pending, L));
    }
}

void Mainwin::ShowDocSize(qsizetype Lines)
{
    attachStatusBarEvents();
    if (StatusBar)
        StatusBar->setPanelText(QStringLiteral("DocSize"),
                                QStringLiteral("%1 Line%2").arg(Lines).arg(Plural(Lines)));
    yieldForPanels();
}

void Mainwin::attachStatusBarEvents()
{
    if (m_hookedStatusBar == StatusBar)
        return;
    if (m_hookedStatusBar)
        QObject::disconnect(m_hookedStatusBar, nullptr, this, nullptr);
    m_hookedStatusBar = StatusBar;
    if (!StatusBar)
        return;
    connect(StatusBar, &StatusBar::MouseDown, this,
            [this](int b, int s, double x, double y, const QString &) { StatusBar_MouseDown(b, s, x, y); });
    connect(StatusBar, &StatusBar::MouseMove, this,
            [this](int b, int s, double x, double y, const QString &) { StatusBar_MouseMove(b, s, x, y); });
    connect(StatusBar, &StatusBar::MouseUp, this,
            [this](int b, int s, double x, double y, const QString &) { StatusBar_MouseUp(b, s, x, y); });
}

StatusPanel *Mainwin::templatePanelIfActive()
{
    if (!StatusBar || m_frame.activeChild() != static_cast<DocumentWindow *>(this))
        return nullptr;
    return StatusBar->panel(QStringLiteral("Template"));
}

void Mainwin::StatusBar_MouseMove(int, int, double x, double y)
{
    StatusPanel *p = templatePanelIfActive();
    if (!p)
        return;
    const bool outside = x < p->Left() || x > p->Left() + p->Width() || y < 0 || y > StatusBar->Height();
    if (outside) {
        StatusBar->releaseCapture();
        if (p->Tag.toString() == QLatin1String("On")) {
            p->setBevel(PanelBevel::NoBevel);
            p->Tag = QStringLiteral("Off");
        }
    } else if (p->Tag.toString() != QLatin1String("On")) {
        StatusBar->setCapture();
        p->setBevel(PanelBevel::Raised);
        p->Tag = QStringLiteral("On");
    }
}

void Mainwin::StatusBar_MouseDown(int, int, double x, double)
{
    StatusPanel *p = templatePanelIfActive();
    if (!p || x < p->Left() || x > p->Left() + p->Width())
        return;
    p->setBevel(PanelBevel::Inset);
    StatusBar->releaseCapture();
}

void Mainwin::StatusBar_MouseUp(int, int, double x, double)
{
    StatusPanel *p = templatePanelIfActive();
    if (!p || x < p->Left() || x > p->Left() + p->Width())
        return;
    QPointer<Mainwin> self(this);
    chooseTemplateFromPanel();
    if (!self)
        return;
    if (StatusBar) {
        StatusBar->releaseCapture();
        if (StatusPanel *q = StatusBar->panel(QStringLiteral("Template"))) {
            q->setBevel(PanelBevel::NoBevel);
            q->Tag = QStringLiteral("Off");
        }
    }
}

void Mainwin::chooseTemplateFromPanel()
{
    // The chooser is asked first, so that a cancel leaves a window that has a template as it
    // is (no "*none*" record for the file).
    const bool hasTemplate = !TemplateFile.isEmpty() && TemplateFile != kNoTemplate;
    m_frame.setDialogInitDir(m_frame.programFolder());
    const QString chosen = m_frame.GetOpenFile(QStringLiteral("Select Template"),
                                               QStringLiteral("Template Definition File"),
                                               QStringLiteral("def"));
    if (chosen.isEmpty()) {
        if (!hasTemplate)
            TemplateChosen = true;
        return;
    }
    QPointer<Mainwin> self(this);
    if (!SetTemplate(chosen) || !self)
        return;
    TemplateChosen = true;
}

} // namespace qv
