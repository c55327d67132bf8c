// Find and Replace All on a large script: one search whose only hit is at the very end, and
// Replace All of 10,000 hits with the edit's change handling, recolouring and undo record.

#include "bench_session.h"

#include "editor/mainwin.h"
#include "platform/rich_text_box.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using qv::Mainwin;
using namespace qvbench;

// The script with `hits` lines starting with "qvhit " (every other line while they last).
QString withHits(const QString &text, int hits)
{
    QString out;
    out.reserve(text.size() + hits * 6);
    int left = hits;
    bool odd = false;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        end = end < 0 ? text.size() : end + 1;
        if (left > 0 && (odd = !odd)) {
            out += QStringLiteral("qvhit ");
            --left;
        }
        out += QStringView(text).mid(from, end - from);
        from = end;
    }
    return out;
}

void ReplaceAll(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    qv::RichTextBox &ta = *w.TextArea;
    const QString base = withHits(ta.Text(), 10000);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ta.setText(base);
        QApplication::processEvents();
        state.ResumeTiming();
        count = w.ReplaceAll(QStringLiteral("qvhit"), QStringLiteral("qvHit2"), true, true);
        QApplication::processEvents();
    }
    state.counters["hits"] = count;
    state.SetLabel(sizeLabel(w).toStdString());
}

void Find(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    qv::RichTextBox &ta = *w.TextArea;
    ta.setText(ta.Text() + QStringLiteral(" qvlast"));
    QApplication::processEvents();
    int found = -1;
    for (auto _ : state) {
        state.PauseTiming();
        ta.setSelStart(0);
        state.ResumeTiming();
        found = w.Find(QStringLiteral("qvlast"), 1, false, false);
    }
    state.counters["found"] = found == 0;
    state.SetLabel(sizeLabel(w).toStdString());
}

} // namespace

BENCHMARK(ReplaceAll)->Name("ReplaceAll")->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Find)->Name("Find")->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
