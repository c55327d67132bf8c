// Typing in a large document: one typed character mid-document with its change handling, line
// colouring and the caret and size panels; one arrow key that leaves an edited line. The cost
// must not grow with the document.

#include "common/settings.h"
#include "editor/mainwin.h"
#include "platform/rich_text_box.h"
#include "../tests/editor/typing_fixture.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace qv;
using qvtest::colourWord;

// A script of about `bytes` characters in lines of a few coloured words each.
QString sampleScript(qsizetype bytes)
{
    static const char *lines[] = {
        "Dim counter As Integer ' loop counter",
        "For i = 1 To 10: counter = counter + i: Next",
        "If counter > 5 Then Print \"big\" Else Print \"small\" End If",
        "begin block call Work(counter, \"text\") end",
        "Function Work(a, b) ' does the work",
        "    Work = a * 2 + Len(b)",
        "End Function",
    };
    QString out;
    out.reserve(bytes + 100);
    for (int i = 0; out.size() < bytes; ++i) {
        out += QString::fromLatin1(lines[i % 7]);
        out += QLatin1Char('\n');
    }
    return out;
}

struct Doc {
    qvtest::FakeFrame frame;
    std::unique_ptr<Mainwin> win;
    qsizetype midLine = 0;
};

Doc &documentOf(qsizetype bytes)
{
    // Kept to the end of the run (never destroyed after the application object).
    static auto &docs = *new std::map<qsizetype, std::unique_ptr<Doc>>;
    auto &slot = docs[bytes];
    if (slot)
        return *slot;
    slot = std::make_unique<Doc>();
    Doc &d = *slot;
    d.win = qvtest::openDocumentWindow(d.frame);
    Mainwin &w = *d.win;
    if (qEnvironmentVariableIsSet("QV_BENCH_HIDDEN"))
        w.hide(); // without repaints: the editor's own work only
    for (const char *k : {"dim", "for", "next", "if", "then", "else", "end", "function", "print"})
        colourWord(QString::fromLatin1(k), 0, 1, true).addTo(w.ColWords);
    colourWord("'", 1, 2, true).addTo(w.ColWords);
    colourWord("\"", 2, 3, true, "\"").addTo(w.ColWords);
    colourWord("begin", 2, 1, true, "end").addTo(w.ColWords);
    w.Colours.add(0x0000C0);
    w.Colours.add(0x008000);
    w.Colours.add(0x800000);
    for (const char *s : {" ", "\r", "\n", "'", "(", ")", ",", "=", ":", "+", "*", "\""})
        w.Delimeters.add(QString::fromLatin1(s));
    qvtest::loadAsFromFile(w, sampleScript(bytes));
    d.midLine = w.LineCount / 2;
    QApplication::processEvents();
    return d;
}

void Keystroke(benchmark::State &state)
{
    Doc &d = documentOf(state.range(0));
    Mainwin &w = *d.win;
    RichTextBox &ta = *w.TextArea;
    qsizetype i = 0;
    for (auto _ : state) {
        // Type on one of 16 neighbouring lines in turn: each keystroke strips the line it
        // lands on or colours the lines the caret came from.
        ta.setSelStart(ta.lineStart(d.midLine + (i++ % 16)));
        w.CharTyped = true;
        QTest::keyClick(ta.widget(), 'x');
        w.UpdateCoOrds();
    }
    state.counters["lines"] = double(w.LineCount);
}

void CaretMove(benchmark::State &state)
{
    Doc &d = documentOf(state.range(0));
    Mainwin &w = *d.win;
    RichTextBox &ta = *w.TextArea;
    ta.setSelStart(ta.lineStart(d.midLine));
    bool down = true;
    for (auto _ : state) {
        // The caret leaves a line that was edited: the arrow colours it again.
        w.PendingLine = ta.lineOfPosition(ta.SelStart()) + 1;
        w.CharTyped = false;
        QTest::keyClick(ta.widget(), down ? Qt::Key_Down : Qt::Key_Up);
        w.UpdateCoOrds();
        down = !down;
    }
}

} // namespace

BENCHMARK(Keystroke)->Name("Keystroke")->Arg(10 * 1024)->Arg(1 << 20)->Arg(10 << 20)
    ->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(CaretMove)->Name("CaretMove")->Arg(10 * 1024)->Arg(1 << 20)->Arg(10 << 20)
    ->Unit(benchmark::kMicrosecond)->Repetitions(3);
