#include "editor/colour_scan.h"

#include "platform/companion.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_dialect.h"

#include <QElapsedTimer>
#include <QPointer>
#include <cmath>

namespace qv {

QString progressText(qsizetype pos, qsizetype length)
{
    const long p = length > 0 ? std::lround(double(pos) / double(length) * 100.0) : 0;
    return QStringLiteral("Syntax Highlighting... [") + (p == 0 ? QString() : QString::number(p))
        + QStringLiteral("% done]  (Esc to cancel)");
}

QString BuildColourTable(const Collection<quint32> &colours)
{
    QList<quint32> list;
    for (quint32 c : colours)
        list.append(c);
    return buildColourTable(list);
}

QString ClearLine(const QString &line)
{
    QString copy = line;
    const qsizetype n = ClearLn(copy);
    return copy.left(n);
}

void GetRtfColours(const QString &rtf, QList<quint32> &colourArray, int &BaseColourCount)
{
    colourArray.clear();
    const qsizetype ct = rtf.indexOf(QLatin1String("\\colortbl\\"));
    if (ct >= 0) {
        const qsizetype end = rtf.indexOf(QLatin1Char('}'), ct);
        const QString table = rtf.mid(ct + 9, end < 0 ? -1 : end - ct - 9 + 1);
        const rtf::Parsed p = rtf::read(QStringLiteral("{\\rtf1{\\colortbl") + table + QLatin1Char('}'), false);
        colourArray = p.table;
    }
    BaseColourCount = int(colourArray.size());
}

int ColourIndex(const QString &rtf, int PaletteIndex, const QList<quint32> &palette, int &BaseColourCount)
{
    if (PaletteIndex < 1 || PaletteIndex > palette.size())
        throw CollectionError(CollectionErrorCode::OutOfRange);
    QList<quint32> table;
    GetRtfColours(rtf, table, BaseColourCount);
    const qsizetype limit = qMin(table.size(), palette.size() + 1);
    for (qsizetype i = 0; i < limit; ++i)
        if (table[i] == palette[PaletteIndex - 1])
            return int(i);
    return -1;
}

QString AddRtfColours(const QString &rtf, Collection<quint32> &NewColours)
{
    if (rtf.isEmpty())
        return QString();
    const qsizetype ct = rtf.indexOf(QLatin1String("\\colortbl\\"));
    const qsizetype end = ct < 0 ? -1 : rtf.indexOf(QLatin1Char('}'), ct);
    if (end < 0)
        return rtf;
    QString entries;
    while (!NewColours.isEmpty()) {
        entries += rtf::colourEntry(NewColours.item(1));
        NewColours.remove(1);
    }
    return rtf.left(end) + entries + rtf.mid(end);
}

void Freeze(RichTextBox &box, int &Mode, FreezeState &state, YieldMode yieldMode)
{
    if (Mode == 2) {
        state.SavedSelStart = box.SelStart();
        state.SavedSelLength = box.SelLength();
        state.SavedVScroll = box.vScroll();
        state.SavedHScroll = box.hScroll();
        box.setInputEnabled(false);
        // Colour changes are held back from the yield on and shown together when the text
        // area thaws: only the lines they touched are painted then.
        box.setRedraw(false);
        yieldEvents(yieldMode);
        return;
    }
    box.setInputEnabled(true);
    box.setSelStart(state.SavedSelStart);
    box.setSelLength(state.SavedSelLength);
    box.setVScroll(state.SavedVScroll);
    box.setHScroll(state.SavedHScroll);
    box.setRedraw(true);
}

namespace {

// One colour index per document position of `text` (a CR LF pair is one position, its line
// break; a switch between CR and LF takes effect after the break, as the RTF reader sees it).
std::vector<quint16> indexesOf(QStringView text, const std::vector<ColourEngine::Switch> &switches,
                               const std::vector<quint16> &indexOfPalette)
{
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.data());
    // Every LF of the text is the second half of a line break.
    auto lineFeeds = [u](qsizetype from, qsizetype to) {
        qsizetype k = 0;
        for (qsizetype i = from; i < to; ++i)
            k += u[i] == u'\n';
        return k;
    };
    std::vector<quint16> out(std::size_t(n - lineFeeds(0, n)), 0);
    quint16 current = 0;
    qsizetype t = 0; // text position reached
    qsizetype d = 0; // its document position
    auto fillTo = [&](qsizetype to) {
        const qsizetype d0 = d;
        d += to - t - lineFeeds(t, to);
        t = to;
        if (current)
            std::fill(out.begin() + std::ptrdiff_t(d0), out.begin() + std::ptrdiff_t(d), current);
    };
    for (const ColourEngine::Switch &sw : switches) {
        fillTo(qMin(sw.pos, n));
        current = std::size_t(sw.colour) < indexOfPalette.size() ? indexOfPalette[std::size_t(sw.colour)] : 0;
    }
    fillTo(n);
    return out;
}

} // namespace

ColourScanResult ColourScan(RichTextBox &box, const ColourRules &rules, ColourScanContext &ctx)
{
    return ColourScanFrom(box, rules, ctx, 0);
}

ColourScanResult ColourScanFrom(RichTextBox &box, const ColourRules &rules, ColourScanContext &ctx,
                                qsizetype fromLine)
{
    if (rules.words.isEmpty())
        return ColourScanResult::NothingToDo;
    if (ctx.passRunning)
        return ColourScanResult::Refused;
    // The context belongs to the owner: once the owner or the box is gone, neither is touched.
    QPointer<QWidget> self(box.widget());
    const bool owned = ctx.owner != nullptr;
    const QPointer<QObject> owner(ctx.owner);
    auto alive = [&] { return self && (!owned || owner); };
    // Ends the pass: the box thaws and the status bar and flags are put back, as far as they
    // are still there.
    auto finish = [&](ColourScanResult result) {
        if (owned && !owner)
            return ColourScanResult::Gone;
        if (self) {
            int thaw = 1;
            Freeze(box, thaw, ctx.freeze);
        }
        if (ctx.setStatusSimple)
            ctx.setStatusSimple(false);
        if (ctx.setStatusText)
            ctx.setStatusText(QString());
        ctx.running() = false;
        ctx.passRunning = false;
        --ctx.busy;
        if (self)
            box.setFocus();
        return self ? result : ColourScanResult::Gone;
    };
    ++ctx.busy;
    ctx.passRunning = true;

    int mode = 2;
    Freeze(box, mode, ctx.freeze);
    if (!alive())
        return finish(ColourScanResult::Gone);
    if (ctx.setStatusSimple)
        ctx.setStatusSimple(true);
    if (ctx.setStatusText)
        ctx.setStatusText(QStringLiteral("Syntax Highlighting... [0% done]  (Esc to cancel)"));
    ctx.running() = true;

    ColourScanResult result = ColourScanResult::Done;
    // The text above fromLine keeps its colours: the pass reads and colours the rest only.
    fromLine = qBound<qsizetype>(0, fromLine, box.lineCount() - 1);
    const QString text = box.textFromLine(fromLine);
    const quint64 revision = box.revision();
    QElapsedTimer clock;
    clock.start();
    const ColourEngine engine(rules);
    const ColourEngine::TextResult out = engine.runText(text, [&](qsizetype pos, qsizetype length) {
        if (clock.elapsed() < ctx.yieldIntervalMs)
            return true;
        clock.restart();
        yieldEvents(YieldMode::All);
        if (!alive() || !ctx.running())
            return false;
        if (ctx.setStatusText)
            ctx.setStatusText(progressText(pos, length));
        return true;
    });
    if (!alive())
        return finish(ColourScanResult::Gone);
    if (box.revision() != revision) {
        result = ColourScanResult::Stale; // an edit came in meanwhile: keep it
    } else {
        if (out.cancelled)
            result = ColourScanResult::Cancelled;
        // The whole document gets the palette as its table (a palette index is the table
        // index); from a line on, the palette colours are found in the table by value.
        std::vector<quint16> indexOfPalette(std::size_t(rules.palette.size() + 1), 0);
        QList<quint32> table;
        if (fromLine == 0) {
            table << box.defaultColour() << rules.palette;
            for (qsizetype i = 1; i <= rules.palette.size(); ++i)
                indexOfPalette[std::size_t(i)] = quint16(i);
        } else {
            for (qsizetype i = 1; i <= rules.palette.size(); ++i)
                indexOfPalette[std::size_t(i)] = quint16(box.colourIndexOf(rules.palette[i - 1]));
        }
        const std::vector<quint16> indexes =
            indexesOf(text, rules.useColours ? out.switches : std::vector<ColourEngine::Switch>{}, indexOfPalette);
            if (ctx.beginProgramChange)
            ctx.beginProgramChange();
        box.setColoursFromLine(fromLine, indexes, fromLine == 0 ? &table : nullptr);
        if (ctx.endProgramChange)
            ctx.endProgramChange();
    }

    return finish(result);
}

} // namespace qv
