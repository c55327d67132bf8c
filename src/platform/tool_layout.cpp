/*
 * Turns a fixed design into live tools and bands, and moves the arrangement of those bands to and
 * from text. Building, resetting and loading all end in the same step, which empties a band and
 * refills it from a list of items, so a loaded layout is first converted into the design's own
 * structures. Docking places travel separately as the host window's saved state; one such state is
 * taken at the end of building and serves later resets. Building has to come first, since the
 * other operations look up bands it created. The customisation menu is refilled whenever it opens,
 * and its clicks come back through the control's general click signal.
 */
#include "platform/tool_layout.h"

#include "platform/tools.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include "common/safe_file.h"
#include <QToolBar>
#include <QUrl>

namespace qv {

namespace {

// Both are compared as a whole first line on reading, so changing either one makes existing layout
// files unreadable.
const QByteArray kMagic = QByteArrayLiteral("QVLAYOUT");
const QByteArray kVersion = QByteArrayLiteral("1");
// Tools of the customisation menu that show or hide one toolbar: this prefix and the band.
const QString kShowBandPrefix = QStringLiteral("SysShowBand:");

// Percent-encoding leaves letters, digits and a few marks as they are and escapes the rest, so a
// caption "A<tab>B" is stored as "A%09B" and cannot split a record.
QByteArray encode(const QString &text) { return QUrl::toPercentEncoding(text); }
QString decode(const QByteArray &bytes) { return QUrl::fromPercentEncoding(bytes); }

// The leading "=" keeps a text apart from the marker: no own text gives "-", an own text "-" gives
// "=-", and an own empty text gives "=".
QByteArray encodeOwn(bool own, const QString &text)
{
    return own ? QByteArrayLiteral("=") + encode(text) : QByteArrayLiteral("-");
}

// "-" the tool's own text (null), "=" text: the band's text. False when neither.
bool decodeOwn(const QByteArray &field, QString &text)
{
    if (field == "-") {
        text = QString();
        return true;
    }
    if (!field.startsWith('='))
        return false;
    text = decode(field.mid(1));
    // A null caption means "use the tool's", so an own text that is empty must come out empty but
    // not null, or fillBand would skip it.
    if (text.isNull())
        text = QStringLiteral("");
    return true;
}

} // namespace

// Holds one BAND record and the ITEM records after it until the whole text has been accepted.
struct ToolLayout::ParsedBand {
    QString name;
    bool shown = true;
    QList<BandItemDesign> items;
};

// Control and design are kept by reference, so both must outlive this object. Without a parent it
// becomes a child of the control.
ToolLayout::ToolLayout(ToolControl &control, const ToolsDesign &design, QObject *parent)
    : QObject(parent ? parent : &control), m_control(control), m_design(design)
{
}

// The order matters: items refer to tools and to sub-bands by name, so all tools and then all
// bands must exist before the first band is filled. A sub-band created later would be looked up as
// null.
void ToolLayout::build(const QString &customizeBand)
{
    m_customizeBand = customizeBand;
    for (const ToolDesign &t : m_design.tools) {
        if (t.name == kSeparatorTool)
            m_control.addSeparator(t.name);
        else
            m_control.addTool(t.name, QString(), t.id);
        resetTool(t);
    }
    for (const BandDesign &b : m_design.bands)
        m_control.addBand(b.name, b.kind, b.caption);
    for (const BandDesign &b : m_design.bands)
        fillBand(b);
    for (const BandDesign &b : m_design.bands)
        if (Band *band = m_control.band(b.name); band && band->toolBar()) {
            // Visibility and row breaks come before saveState() below, so that the state kept for
            // resets includes them.
            band->setVisible(b.visible);
            if (b.newRow)
                m_control.host()->insertToolBarBreak(band->toolBar());
        }

    // The rows are part of the design: a restore of the design puts them back.
    m_designState = m_control.host()->saveState();

    // The customisation menu opens on a right click over a toolbar or the menu bar.
    m_control.host()->installEventFilter(this);
    // Filling on opening keeps the check marks in step with toolbars shown or hidden by other
    // means since the last time.
    connect(&m_control, &ToolControl::BandOpen, this, [this](Band *band) {
        if (band && band->Name() == m_customizeBand)
            fillCustomizeMenu();
    });
    connect(&m_control, &ToolControl::ToolClick, this, &ToolLayout::toolClicked);
}

// Enabled and checked state are left alone, as they belong to the running program and not to the
// design. An id of 0 means none was designed, and the tool keeps the one it has.
void ToolLayout::resetTool(const ToolDesign &t)
{
    Tool *tool = m_control.tool(t.name);
    if (!tool || tool->isSeparator())
        return;
    tool->setCaption(t.caption);
    tool->setToolTip(t.toolTip);
    tool->setVisible(t.visible);
    tool->setShortcuts(t.shortcuts);
    tool->setShortcutFirst(t.shortcutFirst);
    tool->setLiteralCaption(false);
    if (t.id != 0)
        tool->setId(t.id);
}

// Everything in the band goes first, including items added at run time, whose owners must add them
// again. An item whose tool is unknown is left out and the rest still follow.
void ToolLayout::fillBand(const BandDesign &design)
{
    Band *band = m_control.band(design.name);
    if (!band)
        return;
    band->removeAll();
    for (const BandItemDesign &i : design.items) {
        BandItem *item = band->add(i.tool);
        if (!item)
            continue;
        if (!i.caption.isNull())
            item->setCaption(i.caption);
        if (!i.toolTip.isNull())
            item->setToolTip(i.toolTip);
        if (!i.subBand.isEmpty())
            item->setSubBand(m_control.band(i.subBand));
    }
}

// With a name, just that band's items and, for a toolbar, its visibility return; its docking place
// and the shared tools stay as they are, since other bands show them too.
bool ToolLayout::restoreDesign(const QString &bandName)
{
    if (!bandName.isEmpty()) {
        const BandDesign *b = m_design.band(bandName);
        if (!b)
            return false;
        fillBand(*b);
        if (Band *band = m_control.band(bandName); band && band->toolBar())
            band->setVisible(b->visible);
        return true;
    }
    for (const ToolDesign &t : m_design.tools)
        resetTool(t);
    for (const BandDesign &b : m_design.bands)
        fillBand(b);
    // The main window's state covers toolbars but not the menu bar, so visibility is also set band
    // by band afterwards.
    m_control.host()->restoreState(m_designState);
    for (const BandDesign &b : m_design.bands)
        if (Band *band = m_control.band(b.name); band && (band->toolBar() || band->menuBar()))
            band->setVisible(b.visible);
    return true;
}

// Walks the design and not the control, so bands created elsewhere are left out. A hidden toolbar
// "Main" gives "BAND<tab>Main<tab>0". Menus get a flag as well, which restore() ignores.
QByteArray ToolLayout::snapshot() const
{
    QByteArray out = kMagic + '\t' + kVersion + '\n';
    out += "STATE\t" + m_control.host()->saveState().toBase64() + '\n';
    for (const BandDesign &d : m_design.bands) {
        Band *band = m_control.band(d.name);
        if (!band)
            continue;
        out += "BAND\t" + encode(d.name) + '\t' + (band->Visible() ? "1" : "0") + '\n';
        for (BandItem *i : band->items()) {
            // Tools added at run time are rebuilt by their owners, never stored.
            if (!i->tool() || !m_design.tool(i->Name()))
                continue;
            out += "ITEM\t" + encode(i->Name()) + '\t' + encodeOwn(i->hasOwnCaption(), i->Caption())
                   + '\t' + encodeOwn(i->hasOwnToolTip(), i->ToolTip()) + '\t'
                   + encode(i->subBand() ? i->subBand()->Name() : QString()) + '\n';
        }
    }
    out += "END\n";
    return out;
}

// Works in two passes: parsing into local lists, where any malformed line returns false, then
// applying. Nothing in the control may be touched before the END check has passed.
bool ToolLayout::restore(const QByteArray &snapshot, const QString &bandName)
{
    // Read the whole text first, so that a broken one changes nothing.
    QByteArray text = snapshot;
    text.replace("\r\n", "\n");
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kMagic + '\t' + kVersion)
        return false;
    QByteArray state;
    QList<ParsedBand> bands;
    bool ended = false;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QByteArray &line = lines[n];
        // The newline after END leaves one empty piece when the text is split, so empty lines are
        // accepted here and anything else is refused.
        if (ended) {
            if (!line.isEmpty())
                return false;
            continue;
        }
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "END" && f.size() == 1) {
            ended = true;
        } else if (f[0] == "STATE" && f.size() == 2) {
            auto decoded = QByteArray::fromBase64Encoding(f[1], QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return false;
            state = *decoded;
        } else if (f[0] == "BAND" && f.size() == 3 && (f[2] == "0" || f[2] == "1")) {
            // Later ITEM records attach to the band added last, which is why an ITEM before the
            // first BAND is an error.
            bands.append({decode(f[1]), f[2] == "1", {}});
        } else if (f[0] == "ITEM" && f.size() == 5 && !bands.isEmpty()) {
            BandItemDesign item;
            item.tool = decode(f[1]);
            if (!decodeOwn(f[2], item.caption) || !decodeOwn(f[3], item.toolTip))
                return false;
            item.subBand = decode(f[4]);
            bands.last().items.append(item);
        } else {
            return false;
        }
    }
    if (!ended)
        return false;

    for (const ParsedBand &p : bands) {
        if (!bandName.isEmpty() && p.name != bandName)
            continue;
        if (!m_design.band(p.name))
            continue;
        // Just name and items are filled in, because fillBand reads nothing else. Visibility is
        // applied from the parsed band further down.
        BandDesign d;
        d.name = p.name;
        for (const BandItemDesign &i : p.items)
            if (m_design.tool(i.tool) && (i.subBand.isEmpty() || m_design.band(i.subBand)))
                d.items.append(i);
        fillBand(d);
    }
    // The state describes all toolbars at once, so it is skipped when a single band is restored;
    // otherwise the others would move too.
    if (bandName.isEmpty() && !state.isEmpty())
        m_control.host()->restoreState(state);
    // Runs after restoreState(), which also shows and hides toolbars, so the BAND flag has the
    // last word.
    for (const ParsedBand &p : bands) {
        if (!bandName.isEmpty() && p.name != bandName)
            continue;
        if (Band *band = m_control.band(p.name); band && m_design.band(p.name)
                                                  && (band->toolBar() || band->menuBar()))
            band->setVisible(p.shown);
    }
    return true;
}

bool ToolLayout::saveToFile(const QString &path) const
{
    return writeWholeFile(path, snapshot());
}

bool ToolLayout::loadFromFile(const QString &path)
{
    // A layout file is small; anything large is not one of ours.
    if (QFileInfo(path).size() > 4 * 1024 * 1024)
        return false;
    QByteArray bytes;
    return readWholeFile(path, &bytes) && restore(bytes);
}

// addTool returns the existing tool on later openings, so the tools are reused and just their
// caption and check mark are refreshed. The caption is literal because a toolbar's name may hold
// an ampersand that is no mnemonic.
void ToolLayout::fillCustomizeMenu()
{
    Band *menu = m_control.band(m_customizeBand);
    if (!menu)
        return;
    menu->removeAll();
    for (const BandDesign &d : m_design.bands) {
        Band *band = m_control.band(d.name);
        if (!band || !band->toolBar())
            continue;
        Tool *t = m_control.addTool(kShowBandPrefix + d.name);
        t->setCaption(d.caption.isEmpty() ? d.name : d.caption);
        t->setLiteralCaption(true);
        t->setChecked(band->Visible());
        menu->add(t);
    }
    if (menu->count() > 0)
        menu->add(kSeparatorTool);
}

// Receives the clicks of all tools and picks its own by prefix: "SysShowBand:Main" toggles the
// band "Main". The check mark is set from the band's resulting state, as a click alone does not
// change it.
void ToolLayout::toolClicked(Tool *tool)
{
    if (!tool || !tool->Name().startsWith(kShowBandPrefix))
        return;
    if (Band *band = m_control.band(tool->Name().mid(kShowBandPrefix.size()))) {
        band->setVisible(!band->Visible());
        tool->setChecked(band->Visible());
    }
}

bool ToolLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control.host() && event->type() == QEvent::ContextMenu) {
        auto *e = static_cast<QContextMenuEvent *>(event);
        QWidget *child = m_control.host()->childAt(e->pos());
        bool onBar = false;
        // The click may land on a button inside a bar, so the parents are walked up to the host.
        for (QWidget *w = child; w && w != m_control.host(); w = w->parentWidget())
            if (qobject_cast<QToolBar *>(w) || qobject_cast<QMenuBar *>(w))
                onBar = true;
        Band *menu = m_control.band(m_customizeBand);
        if (onBar && menu && menu->menu()) {
            // Returning true also keeps the main window from opening its own toolbar menu.
            menu->popup(e->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
