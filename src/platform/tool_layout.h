#pragma once
// Builds the menu-and-toolbar control from a design, puts bands back to their design, and
// keeps the user's layout: snapshots in memory and the layout file.
//
// Layout file (and snapshot) format, UTF-8 text, one record per line (LF; CR LF is read too),
// fields separated by one TAB, texts percent-encoded so that they hold no TAB or line break:
//
//   QVLAYOUT<TAB>1                         first line, format version
//   STATE<TAB><base64>                     QMainWindow::saveState() of the host: docking
//                                          places, order and shown state of the toolbars
//   BAND<TAB><name><TAB><shown 0|1>        a band of the design, then its items in order:
//   ITEM<TAB><tool><TAB><caption><TAB><tip><TAB><sub-band>
//                                          caption and tip: "-" for the tool's own, else "="
//                                          followed by the band's own text; sub-band may be empty
//   END                                    last line
//
// Only tools and bands of the design are stored; a band or tool that the running design no
// longer has is skipped when read. Tools the program adds at run time (window list, window
// tabs, template entries) are not stored: their bands are rebuilt anyway. A file that does not
// follow the format fails to load and changes nothing.

#include "platform/tool_design.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QMenu;

namespace qv {

class ToolControl;

class ToolLayout : public QObject {
    Q_OBJECT
public:
    ToolLayout(ToolControl &control, const ToolsDesign &design, QObject *parent = nullptr);

    // Creates the designed tools and bands in the control. The band named by
    // `customizeBand` becomes the customisation menu of the toolbar area (right click on
    // a toolbar or the menu bar); it lists the toolbars to show or hide.
    void build(const QString &customizeBand = QStringLiteral("SysCustomize"));

    // Puts one band (by name) or, with an empty name, every band and the docking of the
    // toolbars back to the design. Tool captions, tips and visibility return to the design
    // too when every band is restored. False when the design has no such band.
    bool restoreDesign(const QString &bandName = QString());

    // The current layout in the file format above.
    QByteArray snapshot() const;
    // Applies a snapshot to every band (empty name) or to one band. False, with nothing
    // changed, when it cannot be read.
    bool restore(const QByteArray &snapshot, const QString &bandName = QString());

    // Writes through a temporary file renamed over the old one; false when it failed.
    bool saveToFile(const QString &path) const;
    // False when the file is missing, unreadable or not in the format; nothing is changed then.
    bool loadFromFile(const QString &path);

    ToolControl &control() const { return m_control; }
    const ToolsDesign &design() const { return m_design; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ParsedBand;
    void fillBand(const BandDesign &band);
    void resetTool(const ToolDesign &tool);
    void fillCustomizeMenu();
    void toolClicked(class Tool *tool);

    ToolControl &m_control;
    const ToolsDesign &m_design;
    QByteArray m_designState;
    QString m_customizeBand;
};

} // namespace qv
