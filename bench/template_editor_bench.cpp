// The template editor with a large template: 1,000 action words (a tip and a list of ten words
// each) and 2,000 colour words. Opening it into a new editor until its pages are filled, and
// saving it.

#include "bench_session.h"

#include "frame/backwin.h"
#include "platform/common_dialog.h"
#include "templates/frm_template.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace qvbench;

constexpr int kListWords = 10;
// A smoke run takes a hundredth of it.
int actionWords() { return smokeRun() ? 10 : 1000; }
int colourWords() { return smokeRun() ? 20 : 2000; }

std::string label()
{
    return QStringLiteral("%1 action words x %2 list words, %3 colour words")
        .arg(actionWords())
        .arg(kListWords)
        .arg(colourWords())
        .toStdString();
}

// Written once and used by both cases. The name holds no sizes, which works because the smoke
// setting is fixed before the first case runs.
QString largeTemplate()
{
    const int kActionWords = actionWords(), kColourWords = colourWords();
    static QTemporaryDir *dir = new QTemporaryDir;   // kept to the end of the run
    const QString path = dir->filePath(QStringLiteral("large.def"));
    if (QFile::exists(path))
        return path;
    QString t = QStringLiteral("T: 0\r\n\r\n\r\nN: Large\r\nX: lrg\r\nD: ,./*+-=()[]{}#!%?;:\r\nS: False\r\n"
                               "C: #0000FF\r\n;Red\r\nC: #FF0000\r\n;Blue\r\n");
    for (int i = 0; i < kColourWords; ++i)
        t += QStringLiteral("L: colour%1 0  %2 False\r\n").arg(i).arg(1 + i % 2);
    for (int i = 0; i < kActionWords; ++i) {
        // Each word announces two entries: "(" with a tip, and "." with an empty text and a list.
        // The count after "." must match the member lines that follow, so both come from
        // kListWords. For i = 7 both places of %1 become 7: word7 and word7(first, second).
        t += QStringLiteral("W: \"word%1\" 2\r\n1 \"(\" 0\r\n\"word%1(first, second)\"\r\n2 \".\" %2\r\n\"\"\r\n")
                 .arg(i)
                 .arg(kListWords);
        // The second number runs from 1 to 7 and starts again: member6 gets 7, member7 gets 1.
        for (int j = 0; j < kListWords; ++j)
            t += QStringLiteral("member%1 %2\r\n").arg(j).arg(1 + j % 7);
    }
    // f is flushed and closed on return, so the file is complete when a caller opens it.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(t.toUtf8());
    return path;
}

// The path is queued before the click, so that the file dialog has its answer ready when the tool
// asks. The result is null when the active child is no template editor.
qv::frmTemplate *openTemplate(const QString &path)
{
    qv::ScriptedDialogs dialogs;
    dialogs.queueFile(path);
    frame().ActiveBar_ToolClick(QStringLiteral("OpenTemplate"));
    return dynamic_cast<qv::frmTemplate *>(frame().activeChild());
}

void closeEditor(qv::frmTemplate *ed)
{
    if (!ed)
        return;
    ed->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void OpenLargeTemplate(benchmark::State &state)
{
    const QString path = largeTemplate();
    qsizetype words = 0;
    for (auto _ : state) {
        qv::frmTemplate *ed = openTemplate(path);
        QApplication::processEvents();
        state.PauseTiming();
        // Read before closeEditor, after which ed may be deleted.
        words = ed ? ed->definition().ActionWords.size() : 0;
        closeEditor(ed);
        state.ResumeTiming();
    }
    state.counters["action words"] = double(words);
    state.SetLabel(label());
}

void SaveLargeTemplate(benchmark::State &state)
{
    const QString path = largeTemplate();
    qv::frmTemplate *ed = openTemplate(path);
    if (!ed) {
        state.SkipWithError("the template did not open");
        return;
    }
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("saved.def"));
    ed->SaveFile(target);   // bound to the new path once; the timed saves rewrite it
    bool saved = true;
    // SaveFile stands first in the && so that it runs in each iteration; the other way round, one
    // failure would skip the later saves. A single false lasts to the end.
    for (auto _ : state)
        saved = ed->SaveFile(target) && saved;
    state.counters["bytes"] = double(QFile(target).size());
    state.counters["saved"] = saved;
    closeEditor(ed);
    state.SetLabel(label());
}

} // namespace

// No Arg here: the sizes come from actionWords and colourWords.
BENCHMARK(OpenLargeTemplate)->Name("TemplateEditorOpen")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLargeTemplate)->Name("TemplateEditorSave")->Unit(benchmark::kMillisecond);
