// Whole-document colouring on generated scripts of 1 MB and 10 MB with a template of about
// 100 coloured words: the engine alone (RTF in, coloured RTF out) and the pass on a control,
// end to end (read the RTF, colour it, set it and paint the view).

#include "editor/colour_engine.h"
#include "editor/colour_scan.h"
#include "platform/rich_text_box.h"
#include "../tests/editor/template_words.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace qv;
using qvtest::colourWord;

namespace {

QStringList keywords()
{
    QStringList k;
    const char *base[] = {"if", "else", "for", "while", "return", "function", "var", "let", "const", "new",
                          "class", "switch", "case", "break", "continue", "try", "catch", "throw", "typeof", "null"};
    for (const char *b : base)
        k << QString::fromLatin1(b);
    for (int i = k.size(); i < 96; ++i)
        k << QStringLiteral("kw%1").arg(i);
    return k;
}

ColourRules rulesFor()
{
    ColourRules r;
    r.delimiters = QStringLiteral(" \r\n\t.,;:()[]{}=+-*/<>!&|\"'");
    r.palette = {0x0000FF, 0x008000, 0x800000, 0x808080, 0x800080};
    int i = 0;
    for (const QString &k : keywords())
        r.words << colourWord(k, 0, 1 + (i++ % 3), true);
    r.words << colourWord(QStringLiteral("//"), 1, 4, true);
    r.words << colourWord(QStringLiteral("/*"), 2, 4, true, QStringLiteral("*/"));
    r.words << colourWord(QStringLiteral("\""), 2, 5, false, QStringLiteral("\""));
    return r;
}

QString script(qsizetype bytes)
{
    QRandomGenerator rng(42);
    const QStringList kw = keywords();
    const QStringList idents = {"alpha", "beta", "count", "index", "value", "result", "item", "list", "x", "y"};
    QString t;
    t.reserve(bytes + 200);
    while (t.size() < bytes) {
        const int kind = rng.bounded(10);
        t += QString(rng.bounded(4) * 4, QLatin1Char(' '));
        if (kind == 0) {
            t += QStringLiteral("// a comment about ") + idents[rng.bounded(int(idents.size()))];
        } else if (kind == 1) {
            t += QStringLiteral("/* block */ ");
        } else {
            for (int w = 0; w < 6; ++w) {
                t += rng.bounded(3) ? idents[rng.bounded(int(idents.size()))] : kw[rng.bounded(int(kw.size()))];
                t += QLatin1String(w == 2 ? " = \"text\" + " : " (");
            }
            t += QStringLiteral(");");
        }
        t += QStringLiteral("\r\n");
    }
    return t;
}

void ColourEngineBench(benchmark::State &state)
{
    const qsizetype bytes = state.range(0);
    RichTextBox box;
    box.setText(script(bytes));
    const QString rtf = box.TextRTF();
    const ColourEngine engine(rulesFor());
    for (auto _ : state) {
        ColourEngine::Result r = engine.run(rtf);
        benchmark::DoNotOptimize(r.rtf.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}

void ColourControlBench(benchmark::State &state)
{
    const qsizetype bytes = state.range(0);
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    box.setText(script(bytes));
    const QString plain = box.TextRTF();
    const ColourRules rules = rulesFor();
    ColourScanContext ctx;
    ctx.yieldIntervalMs = 20;
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        box.setTextRTF(plain);
        box.viewport()->repaint();
        state.ResumeTiming();
        ColourScan(box, rules, ctx);
        box.viewport()->repaint();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * plain.size());
}

} // namespace

BENCHMARK(ColourEngineBench)->Name("ColourEngine")->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(ColourControlBench)->Name("ColourControl")->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
