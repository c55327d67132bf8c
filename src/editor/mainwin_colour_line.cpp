// Line colouring: the edited line loses its colour, and the lines the caret has left are
// coloured again. Only the lines concerned are read and painted (plus, after them, the run of
// text that took its colour from the painted lines' end), so the cost follows the lines, not
// the document.

#include "editor/mainwin.h"

#include "common/settings.h"
#include "editor/line_colour.h"
#include "editor/program_change.h"
#include "editor/yield.h"
#include "editor/text_area_lines.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QPointer>
#include <cmath>

namespace qv {

namespace {

DelimiterSet lineDelimiters(const Collection<QString> &delimeters)
{
    DelimiterSet set;
    for (const QString &d : delimeters)
        if (!d.isEmpty())
            set.add(d.at(0));
    return set;
}

} // namespace

LineColourResult Mainwin::ColourLine(const QString &fragment, bool showProgress, bool reducedColours)
{
    if (fragment.isEmpty())
        return {};
    const DelimiterSet delims = lineDelimiters(Delimeters);
    LineColourInput in;
    in.colWords = &ColWords;
    in.words = &Words;
    in.delimiters = &delims;
    in.caseSensitive = CaseSensitive;
    in.reducedColours = reducedColours;
    LineColourer colourer(in);

    if (!showProgress)
        return colourer.colour(fragment, Synonyms);

    // Long fragments show progress and can be cancelled with Esc.
    QPointer<Mainwin> self(this);
    if (StatusBar)
        StatusBar->setSimpleText(QStringLiteral("Syntax Highlighting... [0% done]  (Esc to cancel)"));
    yieldEvents(YieldMode::All);
    if (!self)
        return {};
    HighlightRunning = true;
    if (StatusBar)
        StatusBar->setStyle(BarStyle::Simple);

    QElapsedTimer shown;
    shown.start();
    const LineColourResult res = colourer.colour(
        fragment, Synonyms, [&](qsizetype pos, qsizetype length) {
            yieldEvents(YieldMode::All);
            if (!self || !HighlightRunning)
                return false;
            if (shown.elapsed() >= 50 && StatusBar) {
                StatusBar->setSimpleText(progressText(pos, length));
                shown.restart();
            }
            return true;
        });
    if (!self)
        return {};
    if (!res.complete)
        return res; // the whole-document pass that follows takes the display over
    if (StatusBar) {
        StatusBar->setStyle(BarStyle::Normal);
        StatusBar->setSimpleText(QString());
    }
    HighlightRunning = false;
    return res;
}

void Mainwin::paintLinesFrom(qsizetype firstLine, std::vector<std::vector<quint32>> &lines)
{
    // What follows the painted lines and had the old colour of their last line break took its
    // colour from there; it follows the new colour, up to its first change of colour.
    const qsizetype count = textlines::lineCount(*TextArea);
    const qsizetype lastLine = firstLine + qsizetype(lines.size()) - 1;
    const quint32 oldEnd = textlines::lineColours(*TextArea, lastLine).back();
    const quint32 newEnd = lines.back().back();

    ProgramChange change(DontChange, UndoMode);
    for (std::size_t i = 0; i < lines.size(); ++i)
        textlines::setLineColours(*TextArea, firstLine + qsizetype(i), lines[i]);
    if (newEnd == oldEnd)
        return;
    for (qsizetype line = lastLine + 1; line < count; ++line) {
        std::vector<quint32> cols = textlines::lineColours(*TextArea, line);
        bool stopped = false;
        for (quint32 &c : cols) {
            if (c != oldEnd) {
                stopped = true;
                break;
            }
            c = newEnd;
        }
        textlines::setLineColours(*TextArea, line, cols);
        if (stopped)
            break;
    }
}

void Mainwin::ColourLines(qsizetype FromLine, qsizetype ToLine)
{
    if (ColWords.isEmpty() || !TextArea)
        return;
    FromLine = qMax<qsizetype>(FromLine, 1);
    ToLine = qMax<qsizetype>(ToLine, 1);
    if (ToLine < FromLine)
        std::swap(FromLine, ToLine);

    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    Freeze(2);
    if (!self)
        return;
    const qsizetype count = textlines::lineCount(*TextArea);
    if (FromLine > count) {
        Freeze(1);
        return;
    }
    ToLine = qMin(ToLine, count);
    qsizetype first = FromLine - 1;
    const qsizetype last = ToLine - 1;
    // A span begun above runs into the lines (the line break before them is coloured): alone,
    // the lines would keep its colour past its end. They are coloured together with the lines
    // back to where that span begins, so its end is found; a span begun far above is left to
    // the whole pass below.
    constexpr qsizetype kSpanLinesAbove = 1000;
    qsizetype spanStart = first;
    bool farAbove = false;
    while (spanStart > 0 && TextArea->lineEndColourIndex(spanStart - 1) != 0 && !farAbove) {
        --spanStart;
        farAbove = first - spanStart > kSpanLinesAbove;
    }
    // Inside a span begun above, reduced colours do not close spans at line ends either: the
    // span's lines would show as code, and what the lines inherit runs on past its end.
    const bool reduced = spanStart == first && settings().ReducedColours;
    first = spanStart;
    const int revision = TextArea->textDocument().revision();
    LineColourResult res;
    res.complete = !farAbove;
    if (!farAbove) {
        QString fragment;
        for (qsizetype l = first; l <= last; ++l) {
            fragment += textlines::lineText(*TextArea, l);
            fragment += QLatin1Char('\n');
        }
        const bool progress = textlines::rtfLengthOfLines(*TextArea, first, last) > 300;
        res = ColourLine(fragment, progress, reduced);
    }
    if (!self)
        return;
    if (!res.complete) {
        // A span without an end, or one begun far above: the whole-document pass, which also
        // thaws. The text above cannot change, so it starts at the first line that pass would
        // start afresh: back over lines whose line break is coloured (a span runs over it), and
        // from the top when an end word is long enough for the search to go on past a line's
        // start.
        qsizetype from = first;
        while (from > 0 && TextArea->lineEndColourIndex(from - 1) != 0)
            --from;
        for (const colWord &cw : ColWords)
            if (cw.EndWord.size() > 6)
                from = 0;
        ColourScanFromLine(from);
        return;
    }
    if (TextArea->textDocument().revision() != revision || textlines::lineCount(*TextArea) != count) {
        // The text changed while the pass yielded: its spans no longer fit the text.
        Freeze(1);
        return;
    }

    // Each character takes the colour in force where it stands: before the first span the
    // colour the preceding text ended in, inside a span its colour, after a span the default.
    const quint32 deflt = textlines::defaultColour(*TextArea);
    quint32 state = first > 0 ? textlines::lineColours(*TextArea, first - 1).back() : deflt;
    auto valueOf = [&](int paletteIndex) {
        return paletteIndex >= 1 && paletteIndex <= Colours.count() ? Colours.item(paletteIndex)
                                                                     : deflt;
    };
    std::vector<std::vector<quint32>> lines;
    lines.reserve(std::size_t(last - first + 1));
    std::size_t span = 0;
    qsizetype pos = 0;
    for (qsizetype l = first; l <= last; ++l) {
        const qsizetype width = textlines::lineText(*TextArea, l).size() + 1;
        std::vector<quint32> cols(static_cast<std::size_t>(width));
        for (qsizetype i = 0; i < width; ++i, ++pos) {
            while (span < res.spans.size() && res.spans[span].end <= pos) {
                state = deflt;
                ++span;
            }
            if (span < res.spans.size() && res.spans[span].start <= pos)
                cols[std::size_t(i)] = valueOf(res.spans[span].colour);
            else
                cols[std::size_t(i)] = state;
        }
        lines.push_back(std::move(cols));
    }
    paintLinesFrom(first, lines);

    Freeze(1);
    TextArea->setFocus();
}

void Mainwin::ClearLineColour(qsizetype LineNumber)
{
    if (!TextArea)
        return;
    LineNumber = qMax<qsizetype>(LineNumber, 1);
    QPointer<Mainwin> self(this);
    BusyScope busy(*this);
    Freeze(2);
    if (!self)
        return;
    const qsizetype line = LineNumber - 1;
    if (line >= textlines::lineCount(*TextArea)) {
        Freeze(1);
        return;
    }
    // The line shows in the default colour, also inside a span begun on an earlier line.
    const qsizetype width = textlines::lineText(*TextArea, line).size() + 1;
    std::vector<std::vector<quint32>> lines{
        std::vector<quint32>(std::size_t(width), textlines::defaultColour(*TextArea))};
    paintLinesFrom(line, lines);
    Freeze(1);
}

} // namespace qv
