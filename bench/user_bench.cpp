// What a user does with a script, through the frame as the program runs it: open a file (the
// template chosen by its extension, the shipped JavaScript one), type on the same line, type
// on another line, leave an edited line, type in a very long line, open a comment. Each key is
// a key click into the text area followed by the paint it causes. Sizes are the file's bytes.

#include "bench_session.h"

#include "editor/mainwin.h"
#include "frame/backwin.h"
#include "platform/rich_text_box.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using qv::Mainwin;
using qv::RichTextBox;
using namespace qvbench;

// A key click and the paint that follows it.
void key(RichTextBox &ta, Qt::Key k, char ascii = 0)
{
    if (ascii)
        QTest::keyClick(ta.widget(), ascii);
    else
        QTest::keyClick(ta.widget(), k);
    QApplication::processEvents();
}

void caretTo(Mainwin &w, qsizetype line, qsizetype column)
{
    RichTextBox &ta = *w.TextArea;
    ta.setSelStart(ta.lineStart(line) + qMin(column, ta.lineLength(line)));
    QApplication::processEvents();
}

// A line of code near the middle, with the one after it: long enough for the columns typed
// at, no string or comment on them.
qsizetype middleLine(const RichTextBox &ta)
{
    qsizetype line = ta.lineCount() / 2;
    auto plain = [&](qsizetype l) {
        const QString t = ta.lineText(l);
        return t.size() >= 8 && !t.contains(QRegularExpression(QStringLiteral("[\"'`/*]")));
    };
    while (line + 2 < ta.lineCount() && !(plain(line) && plain(line + 1)))
        ++line;
    return line;
}

void setLabel(benchmark::State &state, const Mainwin &w) { state.SetLabel(sizeLabel(w).toStdString()); }

void Open(benchmark::State &state, bool minified)
{
    const qsizetype bytes = caseSize(state);
    const QString path = minified ? minifiedFile(bytes, 350000) : scriptFile(bytes);
    frame();
    closeDocument(); // nothing else open
    double peak = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        const bool measured = first && resetPeak();
        const qint64 base = residentKb();
        state.ResumeTiming();
        Mainwin *w = openFile(path);
        state.PauseTiming();
        if (measured)
            peak = double(peakKb() - base) * 1024.0 / double(bytes);
        if (first && w)
            setLabel(state, *w);
        first = false;
        closeWindow(w);
        state.ResumeTiming();
    }
    state.counters["peak_x_file"] = peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void OpenPlain(benchmark::State &state) { Open(state, false); }
void OpenMinified(benchmark::State &state) { Open(state, true); }

// Keys at the caret, typed and taken back in turn, so the document stays as it was.
void typeAndTakeBack(benchmark::State &state, RichTextBox &ta)
{
    bool typed = false;
    for (auto _ : state) {
        key(ta, typed ? Qt::Key_Backspace : Qt::Key_X, typed ? 0 : 'x');
        typed = !typed;
    }
    if (typed)
        key(ta, Qt::Key_Backspace);
}

void TypeSameLine(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    RichTextBox &ta = *w.TextArea;
    const qsizetype line = middleLine(ta);
    caretTo(w, line, 4);
    setLabel(state, w);
    typeAndTakeBack(state, ta);
}

// The caret is put on the neighbouring line (by the program, not timed) and a key typed there:
// the key colours the line left and takes the colour off the new one.
void TypeNewLine(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    RichTextBox &ta = *w.TextArea;
    const qsizetype line = middleLine(ta);
    setLabel(state, w);
    // Rounds of four: x on each line, then Backspace on each.
    auto step = [&](qsizetype round, bool timed) {
        const bool typing = round % 4 < 2;
        if (timed)
            state.PauseTiming();
        caretTo(w, line + round % 2, typing ? 4 : 5);
        if (timed)
            state.ResumeTiming();
        key(ta, typing ? Qt::Key_X : Qt::Key_Backspace, typing ? 'x' : 0);
    };
    qsizetype round = 0;
    for (auto _ : state)
        step(round++, true);
    while (round % 4 != 0)
        step(round++, false);
}

// A key typed on a line (not timed), then the arrow that leaves it (timed): the line is
// coloured again.
void CaretLeavesEditedLine(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    RichTextBox &ta = *w.TextArea;
    const qsizetype line = middleLine(ta);
    setLabel(state, w);
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        caretTo(w, line, typed ? 5 : 4);
        key(ta, typed ? Qt::Key_Backspace : Qt::Key_X, typed ? 0 : 'x');
        typed = !typed;
        state.ResumeTiming();
        key(ta, Qt::Key_Down);
    }
    if (typed) {
        caretTo(w, line, 5);
        key(ta, Qt::Key_Backspace);
        key(ta, Qt::Key_Down);
    }
}

// One line of range(0) characters of minified code; keys at its end or in its middle.
void TypeLongLine(benchmark::State &state, bool atEnd)
{
    const qsizetype length = caseSize(state);
    Mainwin &w = documentOf(minifiedFile(length, length));
    RichTextBox &ta = *w.TextArea;
    caretTo(w, 0, atEnd ? length : length / 2);
    setLabel(state, w);
    typeAndTakeBack(state, ta);
    state.counters["line"] = double(ta.lineLength(0));
}

void TypeLongLineEnd(benchmark::State &state) { TypeLongLine(state, true); }
void TypeLongLineMiddle(benchmark::State &state) { TypeLongLine(state, false); }

// "/*" typed at the end of the middle line (not timed), then Enter: the comment has no end on
// its line. Besides the time of the whole key, the longest stretch without a turn of the event
// loop is reported (how long the window does not answer).
void OpenComment(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    RichTextBox &ta = *w.TextArea;
    const qsizetype line = middleLine(ta);
    setLabel(state, w);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last;
    double longest = 0;
    bool watching = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, ta.widget(), [&]() {
        if (!watching)
            return;
        const Clock::time_point now = Clock::now();
        longest = qMax(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    std::vector<double> gaps;
    for (auto _ : state) {
        state.PauseTiming();
        caretTo(w, line, 1 << 20);
        key(ta, Qt::Key_Slash, '/');
        key(ta, Qt::Key_Asterisk, '*');
        longest = 0;
        last = Clock::now();
        watching = true;
        state.ResumeTiming();
        key(ta, Qt::Key_Return);
        state.PauseTiming();
        watching = false;
        longest = qMax(longest, std::chrono::duration<double, std::milli>(Clock::now() - last).count());
        gaps.push_back(longest);
        for (int i = 0; i < 3; ++i)
            key(ta, Qt::Key_Backspace);
        w.ColourScan();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    QObject::disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, ta.widget(), nullptr);
    std::sort(gaps.begin(), gaps.end());
    state.counters["unresponsive_ms"] = gaps.empty() ? 0 : gaps[gaps.size() / 2];
}

} // namespace

BENCHMARK(OpenPlain)->Name("Open")->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenMinified)->Name("OpenMinified")->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeSameLine)->Name("TypeSameLine")->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeNewLine)->Name("TypeNewLine")->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(CaretLeavesEditedLine)->Name("CaretLeavesEditedLine")->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeLongLineEnd)->Name("TypeLongLineEnd")->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeLongLineMiddle)->Name("TypeLongLineMiddle")->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenComment)->Name("OpenComment")->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
