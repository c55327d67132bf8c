// What the undo history costs: a key typed mid-document with the recorder, and the same key
// with recording switched off, in one run; and one typed burst undone mid-document with the
// recolouring it causes. Sizes are the file's bytes.

#include "bench_session.h"

#include "editor/mainwin.h"
#include "frame/backwin.h"
#include "platform/rich_text_box.h"
#include "support/mainwin_test_access.h"
#include "platform/tools.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

using qv::Mainwin;
using qv::RichTextBox;
using namespace qvbench;

// The change handling without the recorder: the text area's reports go nowhere and its Change
// only does what the window does besides recording. Put back at the end.
class RecorderOff {
public:
    explicit RecorderOff(Mainwin &w) : m_w(w), m_edit(w.TextArea->onTextEdit), m_change(w.TextArea->onChange)
    {
        w.TextArea->onTextEdit = nullptr;
        w.TextArea->onChange = [&w] {
            if (!w.DontChange)
                qv::testAccess(w).TextChanged();
        };
    }
    ~RecorderOff()
    {
        m_w.TextArea->onTextEdit = m_edit;
        m_w.TextArea->onChange = m_change;
        qv::testAccess(m_w).startUndoText();
    }

private:
    Mainwin &m_w;
    decltype(RichTextBox::onTextEdit) m_edit;
    decltype(RichTextBox::onChange) m_change;
};

// Mid-document, a few columns into a line.
void caretToMiddle(Mainwin &w)
{
    RichTextBox &ta = *w.TextArea;
    const qsizetype line = ta.lineCount() / 2;
    ta.setSelStart(ta.lineStart(line) + qMin<qsizetype>(4, ta.lineLength(line)));
    QApplication::processEvents();
}

void press(RichTextBox &ta, Qt::Key k, char ascii)
{
    if (ascii)
        QTest::keyClick(ta.widget(), ascii);
    else
        QTest::keyClick(ta.widget(), k);
    QApplication::processEvents();
}

void keystroke(benchmark::State &state, bool recording)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    RichTextBox &ta = *w.TextArea;
    caretToMiddle(w);
    std::optional<RecorderOff> off;
    if (!recording)
        off.emplace(w);
    // x, then Backspace: the document stays as it was.
    bool typed = false;
    for (auto _ : state) {
        press(ta, typed ? Qt::Key_Backspace : Qt::Key_X, typed ? 0 : 'x');
        typed = !typed;
    }
    if (typed)
        press(ta, Qt::Key_Backspace, 0);
}

void Keystroke(benchmark::State &state) { keystroke(state, true); }
void KeystrokeUnrecorded(benchmark::State &state) { keystroke(state, false); }

// A burst typed (not timed), then "Undo" clicked (timed, with its recolouring and paint).
void Undo(benchmark::State &state)
{
    Mainwin &w = documentOf(scriptFile(caseSize(state)));
    RichTextBox &ta = *w.TextArea;
    qv::ToolControl &tools = frame().tools();
    for (auto _ : state) {
        state.PauseTiming();
        caretToMiddle(w);
        for (char c : {'h', 'e', 'l', 'l', 'o'})
            press(ta, Qt::Key_unknown, c);
        state.ResumeTiming();
        tools.clickTool(QStringLiteral("miUndo"));
        QApplication::processEvents();
    }
}

} // namespace

// Each size with and without the recorder in turn, on the same open document.
BENCHMARK(Keystroke)->Name("Keystroke")->Arg(10 << 10)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(KeystrokeUnrecorded)->Name("KeystrokeUnrecorded")->Arg(10 << 10)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Keystroke)->Name("Keystroke")->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(KeystrokeUnrecorded)->Name("KeystrokeUnrecorded")->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Undo)->Name("Undo")->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Keystroke)->Name("Keystroke")->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(KeystrokeUnrecorded)->Name("KeystrokeUnrecorded")->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5);
