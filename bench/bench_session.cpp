/*
 * Supplies what the cases work on: generated scripts, one started frame, document windows in it
 * and the process's memory figures. Script text is strung together from random code fragments,
 * written to a temporary folder under a name that holds its size, and opened through the frame by
 * that path. documentOf keeps one window open between cases and replaces it when another path is
 * asked for. The frame is built on first use, so the QApplication must exist by then.
 */
#include "bench_session.h"

#include "common/settings.h"
#include "editor/mainwin.h"
#include "frame/backwin.h"
#include "platform/common_dialog.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <malloc.h>
#include <map>
#include <memory>

namespace qvbench {

namespace {

bool smoke = false;

QTemporaryDir &docsDir()
{
    static auto *d = new QTemporaryDir; // kept to the end of the run
    return *d;
}

// One statement or block of library-like code; `minified` leaves comments and indentation out.
void appendChunk(QString &t, QRandomGenerator &rng, bool minified)
{
    static const char *names[] = {"elem", "value", "options", "data", "index", "length", "handler", "result",
                                  "selector", "context", "callback", "node", "list", "key", "args"};
    static const char *methods[] = {"extend", "each", "map", "filter", "attr", "css", "append", "trigger",
                                    "on", "off", "ready", "ajax", "find", "closest", "parent"};
    // The limit is exclusive: 15 picks 0 to 14, which covers either table, so it has to change
    // with the tables' length.
    auto name = [&]() { return QLatin1String(names[rng.bounded(15)]); };
    auto method = [&]() { return QLatin1String(methods[rng.bounded(15)]); };
    // All three are empty when minified, so the same branches write both styles. Spaces the
    // language needs, as after var, return and typeof, sit in the literals instead; otherwise
    // words would run together.
    const QString nl = minified ? QString() : QStringLiteral("\n");
    const QString ind = minified ? QString() : QStringLiteral("    ");
    const QString sp = minified ? QString() : QStringLiteral(" ");
    // Twelve draws for eleven branches: 10 and 11 both reach default, so the jQuery line comes up
    // twice as often as each of the others.
    switch (rng.bounded(12)) {
    case 0:
        // Minified, the two comment branches add nothing, which is why callers loop on the text's
        // length and not on a number of chunks.
        if (!minified)
            t += QStringLiteral("/*\n * ") + method() + QStringLiteral(": walks the set and returns a new one.\n"
                                                                      " * @param ")
                 + name() + QStringLiteral(" the thing to look at\n */\n");
        break;
    case 1:
        if (!minified)
            t += ind + QStringLiteral("// keep the ") + name() + QStringLiteral(" for later, see ") + method()
                 + QStringLiteral("()\n");
        break;
    case 2:
        t += QStringLiteral("function ") + method() + QString::number(rng.bounded(100)) + QStringLiteral("(") + name()
             + QStringLiteral(",") + sp + name() + QStringLiteral(")") + sp + QStringLiteral("{") + nl;
        t += ind + QStringLiteral("var ") + name() + sp + QStringLiteral("=") + sp + name() + QStringLiteral(".")
             + method() + QStringLiteral("(\"") + name() + QStringLiteral("\");") + nl;
        t += ind + QStringLiteral("if") + sp + QStringLiteral("(") + name() + sp + QStringLiteral("===") + sp
             + QStringLiteral("null") + sp + QStringLiteral("||") + sp + QStringLiteral("typeof ") + name() + sp
             + QStringLiteral("!==") + sp + QStringLiteral("'object')") + sp + QStringLiteral("{") + nl;
        t += ind + ind + QStringLiteral("return false;") + nl + ind + QStringLiteral("}") + nl;
        t += ind + QStringLiteral("return ") + name() + QStringLiteral(";") + nl + QStringLiteral("}") + nl;
        break;
    case 3:
        t += ind + QStringLiteral("for") + sp + QStringLiteral("(var i") + sp + QStringLiteral("=") + sp
             + QStringLiteral("0;") + sp + QStringLiteral("i") + sp + QStringLiteral("<") + sp + name()
             + QStringLiteral(".length;") + sp + QStringLiteral("i++)") + sp + QStringLiteral("{") + nl;
        t += ind + ind + name() + QStringLiteral("[i]") + sp + QStringLiteral("=") + sp + QStringLiteral("Math.floor(")
             + name() + QStringLiteral("[i]") + sp + QStringLiteral("*") + sp + QString::number(rng.bounded(1000))
             + QStringLiteral(");") + nl + ind + QStringLiteral("}") + nl;
        break;
    case 4:
        t += ind + QStringLiteral("document.getElementById(\"") + name() + QStringLiteral("-")
             + QString::number(rng.bounded(50)) + QStringLiteral("\").") + method() + QStringLiteral("(") + name()
             + QStringLiteral(");") + nl;
        break;
    case 5:
        t += ind + QStringLiteral("var ") + name() + sp + QStringLiteral("=") + sp + QStringLiteral("{") + sp
             + name() + QStringLiteral(":") + sp + QStringLiteral("true,") + sp + name() + QStringLiteral(":") + sp
             + QStringLiteral("'") + method() + QStringLiteral("',") + sp + name() + QStringLiteral(":") + sp
             + QStringLiteral("undefined") + sp + QStringLiteral("};") + nl;
        break;
    case 6:
        t += ind + QStringLiteral("while") + sp + QStringLiteral("(") + name() + sp + QStringLiteral("&&") + sp
             + QStringLiteral("!") + name() + QStringLiteral(".") + method() + QStringLiteral("())") + sp
             + name() + sp + QStringLiteral("=") + sp + name() + QStringLiteral(".parentNode;") + nl;
        break;
    case 7:
        t += ind + QStringLiteral("window.setTimeout(function") + sp + QStringLiteral("()") + sp
             + QStringLiteral("{") + sp + QStringLiteral("console.log(\"done: \"") + sp + QStringLiteral("+") + sp
             + name() + QStringLiteral(");") + sp + QStringLiteral("},") + sp + QString::number(rng.bounded(500))
             + QStringLiteral(");") + nl;
        break;
    case 8:
        t += ind + QStringLiteral("switch") + sp + QStringLiteral("(") + name() + QStringLiteral(")") + sp
             + QStringLiteral("{") + nl + ind + QStringLiteral("case 1:") + sp + QStringLiteral("return new ")
             + QStringLiteral("Array(") + name() + QStringLiteral(");") + nl + ind
             + QStringLiteral("default:") + sp + QStringLiteral("break;") + nl + ind + QStringLiteral("}") + nl;
        break;
    case 9:
        t += ind + QStringLiteral("try") + sp + QStringLiteral("{") + sp + name() + QStringLiteral(".")
             + method() + QStringLiteral("(JSON.parse(") + name() + QStringLiteral("));") + sp
             + QStringLiteral("}") + sp + QStringLiteral("catch") + sp + QStringLiteral("(e)") + sp
             + QStringLiteral("{") + sp + QStringLiteral("throw new Error(`bad ") + name()
             + QStringLiteral("`);") + sp + QStringLiteral("}") + nl;
        break;
    default:
        t += ind + QStringLiteral("jQuery.fn.") + method() + sp + QStringLiteral("=") + sp
             + QStringLiteral("function") + sp + QStringLiteral("(") + name() + QStringLiteral(")") + sp
             + QStringLiteral("{") + sp + QStringLiteral("return this.") + method() + QStringLiteral("(") + name()
             + QStringLiteral(",") + sp + QStringLiteral("'") + name() + QStringLiteral("');") + sp
             + QStringLiteral("};") + nl;
        break;
    }
}

// An existing file counts as success and is left as it is, so the name must hold everything the
// contents depend on.
bool writeOnce(const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path))
        return true;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns one field of the process's status file as a number, or -1 if the file does not open or
// has no such field. A line "VmRSS:   5120 kB" loses its key, is trimmed to "5120 kB" and cut at
// the space, which leaves 5120.
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

void setSmokeRun(bool on) { smoke = on; }
bool smokeRun() { return smoke; }

// The case must be registered with an Arg, since range(0) is read. In a smoke run 10 << 20 becomes
// 40960, while 20000 / 256 is 78 and is raised to 2048.
qsizetype caseSize(const benchmark::State &state)
{
    const qsizetype n = qsizetype(state.range(0));
    return smoke ? qMax<qsizetype>(n / 256, 2048) : n;
}

// Appends whole chunks until the size is reached, then cuts back to a line end. The text is ASCII,
// so characters count as bytes; at most bytes + 1 of them remain.
QByteArray scriptBytes(qsizetype bytes)
{
    // The fixed seed repeats the same draws in each run, which keeps timings comparable.
    QRandomGenerator rng(20261219);
    QString t;
    t.reserve(bytes + 400);
    while (t.size() < bytes)
        appendChunk(t, rng, false);
    // Searches backwards from index bytes and keeps the newline it finds. With bytes 1000 and
    // newlines at 970 and 1010, 971 characters stay.
    t.truncate(t.lastIndexOf(QLatin1Char('\n'), bytes) + 1);
    return t.toUtf8();
}

QByteArray minifiedBytes(qsizetype bytes, qsizetype lineLength)
{
    QRandomGenerator rng(20261219);
    QString t;
    t.reserve(bytes + 400);
    qsizetype lineStart = 0;
    while (t.size() < bytes) {
        appendChunk(t, rng, true);
        // With lineLength 300, a line of 280 that gets a chunk of 50 is cut from 330 to 300; the
        // 30 left over are dropped, and the next line starts after the newline. The cut can fall
        // inside a word or string.
        if (t.size() - lineStart >= lineLength) {
            t.truncate(lineStart + lineLength);
            t += QLatin1Char('\n');
            lineStart = t.size();
        }
    }
    // Ends an unfinished last line. If the loop has just closed one, lineStart equals the size and
    // no empty line is added.
    if (lineStart < t.size())
        t += QLatin1Char('\n');
    return t.toUtf8();
}

QString scriptFile(qsizetype bytes)
{
    const QString path = QDir(docsDir().path()).filePath(QStringLiteral("script-%1.js").arg(bytes));
    writeOnce(path, scriptBytes(bytes));
    return path;
}

QString minifiedFile(qsizetype bytes, qsizetype lineLength)
{
    // Both numbers are in the name because either one changes the contents, and writeOnce would
    // otherwise keep the first file.
    const QString path =
        QDir(docsDir().path()).filePath(QStringLiteral("minified-%1-%2.min.js").arg(bytes).arg(lineLength));
    writeOnce(path, minifiedBytes(bytes, lineLength));
    return path;
}

qv::BackWin &frame()
{
    static qv::BackWin *f = nullptr; // kept to the end of the run
    if (f)
        return *f;
    static QTemporaryDir home;
    // Set before the settings are reset and the frame is built, so that either finds the private
    // folder if it reads the variable.
    qputenv("QUORVANTINE_HOME", home.path().toUtf8());
    qv::resetSettings();
    f = new qv::BackWin;
    f->setInstanceName(QStringLiteral("qv-bench-") + QUuid::createUuid().toString(QUuid::Id128));
    {
        // The block ends the scripted answers once the form has loaded; openTemplate sets up its
        // own later.
        qv::ScriptedDialogs dialogs; // the first window's template question: cancelled
        f->MDIForm_Load({}, docsDir().path());
    }
    f->resize(kFrameWidth, kFrameHeight);
    f->show();
    QApplication::processEvents();
    return *f;
}

// The opened document is taken to be the active child; the result is null when that is no Mainwin.
qv::Mainwin *openFile(const QString &path)
{
    qv::BackWin &fr = frame();
    fr.OpenFile(path);
    auto *win = dynamic_cast<qv::Mainwin *>(fr.activeChild());
    QApplication::processEvents(); // the first paint
    return win;
}

void closeWindow(qv::Mainwin *win)
{
    if (!win)
        return;
    qv::ScriptedMsgBox no([](const qv::MsgBoxCall &) { return qv::MsgBoxResult::No; });
    QPointer<qv::Mainwin> guard(win);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(win->parentWidget()))
        sub->close();
    else
        win->close();
    QApplication::processEvents();
    // processEvents does not carry out pending deleteLater calls here, so they are sent by hand;
    // otherwise a closed window could live on into the next case and its memory figures.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0); // what the window held goes back, so the next peak starts from here
}

namespace {
// Turns null by itself if the window is destroyed elsewhere, so documentOf opens the file again
// instead of using a dead pointer.
QPointer<qv::Mainwin> open;
QString openPath;
} // namespace

void closeDocument()
{
    closeWindow(open);
    open = nullptr;
    openPath.clear();
}

// The same path gives the window back as the last case left it, text and caret included. The file
// must open as a Mainwin, because the result is dereferenced.
qv::Mainwin &documentOf(const QString &path)
{
    if (open && openPath == path)
        return *open;
    closeWindow(open);
    open = openFile(path);
    openPath = path;
    return *open;
}

// The frame's figures are the constants; the text's are measured from the viewport, or 0x0 without
// a text area.
QString sizeLabel(const qv::Mainwin &win)
{
    const QWidget *vp = win.TextArea ? win.TextArea->viewport() : nullptr;
    return QStringLiteral("frame %1x%2, text %3x%4")
        .arg(kFrameWidth)
        .arg(kFrameHeight)
        .arg(vp ? vp->width() : 0)
        .arg(vp ? vp->height() : 0);
}

qint64 residentKb() { return statusKb("VmRSS"); }
// VmHWM is the kernel's high-water mark: it stays up after memory is given back, until resetPeak
// lowers it.
qint64 peakKb() { return statusKb("VmHWM"); }

// Linux sets the peak back to the present resident size when 5 is written to this file. False when
// it cannot be opened for writing.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace qvbench
