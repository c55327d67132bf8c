#pragma once
// The one way tests and benchmarks reach the document window's private part: states that no
// user action sets up directly (a pending line, a running pass, the undo mode, a template in
// memory) and the handlers that tests call with arguments a real event could not carry.

#include "editor/mainwin.h"

namespace qv {

class MainwinTestAccess {
public:
    explicit MainwinTestAccess(Mainwin &w) : m_w(w) {}

    // Fields
    qsizetype &PendingLine() { return m_w.PendingLine; }
    qsizetype &LineCount() { return m_w.LineCount; }
    qsizetype &LastSelLength() { return m_w.LastSelLength; }
    qsizetype &CaretLine() { return m_w.CaretLine; }
    bool &DontChange() { return m_w.DontChange; }
    int &UndoMode() { return m_w.UndoMode; }
    bool &HighlightRunning() { return m_w.HighlightRunning; }
    bool &CharTyped() { return m_w.CharTyped; }
    bool &Overtype() { return m_w.Overtype; }
    bool &OvertypeSel() { return m_w.OvertypeSel; }
    QFont &KeysMeasureFont() { return m_w.KeysMeasureFont; }
    ColourScanContext &colourContext() { return m_w.colourContext; }
    // The template model, for a template set up in memory instead of read from a file.
    TemplateModel &templateModel() { return m_w; }
    Collection<cUndoElement> &UndoList() { return m_w.UndoList; }
    Collection<cUndoElement> &RedoList() { return m_w.RedoList; }
    SubTimer *tmrWait() { return m_w.tmrWait; }

    // Holds the window busy, as a pass that yields does, until the returned scope ends.
    Mainwin::BusyScope busyScope() { return Mainwin::BusyScope(m_w); }

    // Line colouring and the freeze
    void ColourLines(qsizetype FromLine, qsizetype ToLine) { m_w.ColourLines(FromLine, ToLine); }
    void ClearLineColour(qsizetype LineNumber) { m_w.ClearLineColour(LineNumber); }
    void Freeze(int mode) { m_w.Freeze(mode); }

    // The change handling apart from the undo recorder, and the recorder's fresh start.
    void TextChanged() { m_w.TextChanged(); }
    void startUndoText() { m_w.startUndoText(); }

    // Event handlers
    void TextArea_MouseUp(int Button, int Shift, double x, double y) { m_w.TextArea_MouseUp(Button, Shift, x, y); }
    void closeContextList() { m_w.closeContextList(); }
    void closeToolTip() { m_w.closeToolTip(); }

private:
    Mainwin &m_w;
};

inline MainwinTestAccess testAccess(Mainwin &w)
{
    return MainwinTestAccess(w);
}

} // namespace qv
