#pragma once
// The whole-document colouring of a document window's text area and the colour-table helpers
// that the line pass shares. The window owns a ColourScanContext (its HighlightRunning flag,
// NewColours queue, BaseColourCount, the state Freeze keeps, and hooks for its status bar and
// its DontChange/UndoMode guards) and calls these as its operations.

#include "common/collection.h"
#include "editor/colour_engine.h"
#include "editor/yield.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace qv {

class RichTextBox;

struct FreezeState {
    qsizetype SavedSelStart = 0;
    qsizetype SavedSelLength = 0;
    int SavedVScroll = 0;
    int SavedHScroll = 0;
};

struct ColourScanContext {
    bool HighlightRunning = false;     // Esc clears it
    // The window's own flag, when it has one: then that flag is the one the pass watches.
    bool *runningFlag = nullptr;
    bool &running() { return runningFlag ? *runningFlag : HighlightRunning; }
    int BaseColourCount = 0;
    Collection<quint32> NewColours;
    FreezeState freeze;
    int busy = 0;                      // the window's busy count (Mainwin::BusyScope)
    bool passRunning = false;

    // Status bar: one-text style on (true) / panels (false), and the one text.
    std::function<void(bool simple)> setStatusSimple;
    std::function<void(const QString &)> setStatusText;
    // Around the program's own write of the RTF (DontChange := True, UndoMode := 2 and back).
    std::function<void()> beginProgramChange;
    std::function<void()> endProgramChange;
    // The object this context is part of (the window): when it goes during a yield the pass
    // stops without touching the context again.
    QObject *owner = nullptr;
    int yieldIntervalMs = 20;
};

enum class ColourScanResult {
    NothingToDo,  // no colour words: nothing changed
    Done,
    Cancelled,    // Esc: the spans found so far were written
    Stale,        // the text changed during the pass: nothing was written
    Refused,      // a pass is already running for this window
    Gone,         // the text area went away during a yield
};

// The text of the progress display.
QString progressText(qsizetype pos, qsizetype length);

// Recolours the whole document of box.
ColourScanResult ColourScan(RichTextBox &box, const ColourRules &rules, ColourScanContext &ctx);
// The whole-document pass from a line (0-based) on, for a line where that pass starts afresh
// (no span open over its start): the lines above keep their colours, and the rest takes the
// colours the whole pass gives it.
ColourScanResult ColourScanFrom(RichTextBox &box, const ColourRules &rules, ColourScanContext &ctx,
                                qsizetype fromLine);

// Lower case unless case-sensitive, one character for one.
inline QString CaseFold(const QString &text, bool caseSensitive) { return caseFold(text, caseSensitive); }

// The palette part of the RTF colour table ("}" for an empty palette).
QString BuildColourTable(const Collection<quint32> &colours);
inline QString BuildColourTable(const QList<quint32> &colours) { return buildColourTable(colours); }

// Line with its colour codes removed.
QString ClearLine(const QString &line);

// The entries of the document colour table read from rtf, entry 0 first; BaseColourCount is
// set to their number.
void GetRtfColours(const QString &rtf, QList<quint32> &colourArray, int &BaseColourCount);

// RTF index of palette colour PaletteIndex (1-based) in the table of rtf, or -1. An index
// outside the palette fails with code 9.
int ColourIndex(const QString &rtf, int PaletteIndex, const QList<quint32> &palette, int &BaseColourCount);

// rtf with the queued colours appended to its colour table (the queue is emptied); "" for "".
QString AddRtfColours(const QString &rtf, Collection<quint32> &NewColours);

// Mode 2 freezes the text area (keeps selection and scroll, blocks input, yields once, stops
// redrawing); any other mode thaws it and puts selection and scroll back. After a freeze the
// caller re-checks box and state: they may be gone.
void Freeze(RichTextBox &box, int &Mode, FreezeState &state, YieldMode yieldMode = YieldMode::All);

} // namespace qv
