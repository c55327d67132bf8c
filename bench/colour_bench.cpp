// Whole-document colouring with the shipped JavaScript template on generated library-like
// scripts of 1 MB and 10 MB: the engine alone (the text in, colour switches out) and the pass
// on an open document window (as "Refresh" runs it, with the paint after it). MB/s are
// counted on the file's bytes.

#include "bench_session.h"

#include "common/settings.h"
#include "editor/colour_engine.h"
#include "editor/mainwin.h"
#include "platform/rich_text_box.h"
#include "support/mainwin_test_access.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

using namespace qv;
using namespace qvbench;

void ColourEngineBench(benchmark::State &state)
{
    // The text pass the window runs: the document's text in, the colour switches out.
    const QString path = scriptFile(caseSize(state));
    Mainwin &w = documentOf(path);
    const QString text = w.TextArea->textFromLine(0);
    const TemplateModel &m = testAccess(w).templateModel();
    const ColourEngine engine(ColourRules::from(m.ColWords, m.Delimeters, m.CaseSensitive, m.Colours, true));
    for (auto _ : state) {
        ColourEngine::TextResult r = engine.runText(text);
        benchmark::DoNotOptimize(r.switches.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

void ColourWindowBench(benchmark::State &state)
{
    const QString path = scriptFile(caseSize(state));
    Mainwin &w = documentOf(path);
    state.SetLabel(sizeLabel(w).toStdString());
    for (auto _ : state) {
        w.ColourScan();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

} // namespace

BENCHMARK(ColourEngineBench)->Name("ColourEngine")->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(ColourWindowBench)->Name("ColourWindow")->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
