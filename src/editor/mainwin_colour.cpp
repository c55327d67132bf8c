// The document window's whole-document colouring pass and the text area's freeze.

#include "editor/mainwin.h"

#include "common/settings.h"
#include "editor/colour_scan.h"
#include "editor/frame_services.h"
#include "editor/yield.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"

namespace qv {

void Mainwin::ColourScan()
{
    ColourScan(false);
}

void Mainwin::ColourScan(bool forceColours)
{
    colourPass(forceColours, 0);
}

void Mainwin::ColourScanFromLine(qsizetype line)
{
    colourPass(false, line);
}

void Mainwin::colourPass(bool forceColours, qsizetype fromLine)
{
    ColourScanContext &ctx = colourContext;
    ctx.runningFlag = &HighlightRunning;
    ctx.owner = this;
    if (!ctx.setStatusSimple) {
        ctx.setStatusSimple = [this](bool simple) {
            m_frame.frameStatusBar().setStyle(simple ? BarStyle::Simple : BarStyle::Normal);
        };
        ctx.setStatusText = [this](const QString &t) { m_frame.frameStatusBar().setSimpleText(t); };
        ctx.beginProgramChange = [this]() { m_scanChange.emplace(DontChange, UndoMode); };
        ctx.endProgramChange = [this]() { m_scanChange.reset(); };
    }
    const ColourRules rules = ColourRules::from(ColWords, Delimeters, CaseSensitive, Colours,
                                                forceColours || settings().UseColours);
    ctx.BaseColourCount = BaseColourCount;
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    qv::ColourScanFrom(*TextArea, rules, ctx, fromLine);
    if (!self)
        return;
    BaseColourCount = ctx.BaseColourCount;
}

void Mainwin::Freeze(int mode)
{
    if (!TextArea)
        return;
    // Typed keys wait in the queue through the yield instead of hitting the disabled text
    // area, so nothing typed during a line's colouring is lost.
    qv::Freeze(*TextArea, mode, colourContext.freeze, YieldMode::KeepInput);
}

} // namespace qv
