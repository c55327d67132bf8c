#pragma once
// What the benchmarks share: a started frame over private folders, seeded with the shipped
// templates, showing its documents at a fixed size; generated scripts written as files; and
// the process's memory figures.

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace qv {
class BackWin;
class Mainwin;
} // namespace qv

namespace qvbench {

// A smoke run (--smoke): every case on inputs 256 times smaller (at least 2048), to show that
// the cases still build and run; its figures mean nothing.
void setSmokeRun(bool on);
bool smokeRun();
// The size a case works on: its argument, scaled down in a smoke run.
qsizetype caseSize(const benchmark::State &state);

// The frame's size in pixels; every case that shows a window states it in its label.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 800;

// The frame, started on first use (its first window's template question is cancelled).
qv::BackWin &frame();

// A script file of about `bytes` bytes in the style of a library written by hand (functions,
// objects, strings, both kinds of comment, calls on document, window and Math), lines of a
// few dozen characters. The same bytes for the same size. Returns its path.
QString scriptFile(qsizetype bytes);
// The same kind of code with comments and line breaks taken out: lines of `lineLength`
// characters, as long as `bytes` in all (at least one line).
QString minifiedFile(qsizetype bytes, qsizetype lineLength);
QByteArray scriptBytes(qsizetype bytes);
QByteArray minifiedBytes(qsizetype bytes, qsizetype lineLength);

// Opens a file through the frame's open path (template by extension) and waits for the
// first paint; returns its window.
qv::Mainwin *openFile(const QString &path);
// Closes a document window as the user would, answering No to a save question.
void closeWindow(qv::Mainwin *win);
// The document window kept open for the typing cases: opened when another path is asked for
// (the one before is closed).
qv::Mainwin &documentOf(const QString &path);
void closeDocument();

// "frame 1280x800, text area WxH" for a window's label.
QString sizeLabel(const qv::Mainwin &win);

// Resident set and its peak (kB); resetPeak makes the peak the current figure.
qint64 residentKb();
qint64 peakKb();
bool resetPeak();

} // namespace qvbench
