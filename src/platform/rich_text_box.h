#pragma once
// The document's rich-text control: a plain-text view over a model of text plus one colour
// index per character. Colours are painted onto the layout of each block, never stored as
// document formats, so colouring leaves the text, Qt's undo history and the modified flag alone.
//
// Positions (SelStart, SelLength, line starts) are 0-based and count a line break as two
// characters, as Text (CR LF) does; a position inside a CR LF pair snaps before the CR.
// A line longer than a few thousand characters is shown in pieces (Qt blocks) of bounded
// length, so that a key on it costs what a key on a short line costs; the breaks between the
// pieces are soft: no position, text, RTF or line number counts them.
// TextRTF/SelRTF speak the RTF dialect the colouring passes rely on (see rtf_dialect.h).
//
// The control owns its Qt editor: the editor's own API is not reachable from outside, so every
// change of the text goes through the functions below and raises its events. widget() is the
// control as a widget (layout, focus, events sent to it).
//
// Events are raised synchronously, in the order of the original control: KeyDown, KeyPress,
// (the edit), Change, SelChange, KeyUp. Setters raise Change only when the text really changes
// and SelChange when the selection moves. Key handlers consume a key by setting its code to 0.

#include "platform/soft_breaks.h"

#include <QColor>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class RichTextModel;

class RichTextBox : private QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // ---- the control as a widget ----
    QWidget *widget() { return this; }
    const QWidget *widget() const { return this; }
    QWidget *viewport() const { return QPlainTextEdit::viewport(); }
    using QWidget::font;
    using QWidget::hasFocus;
    using QWidget::height;
    using QWidget::hide;
    using QWidget::isVisible;
    using QWidget::resize;
    using QWidget::setFocus;
    using QWidget::setFont;
    using QWidget::setGeometry;
    using QWidget::show;
    using QWidget::size;
    using QWidget::width;
    // Without a frame (the document window's text area covers the window).
    void setFrameless() { setFrameShape(QFrame::NoFrame); }

    // ---- events (one handler each; the document window hooks them) ----
    std::function<void()> onChange;
    std::function<void()> onSelChange;
    std::function<void(int &keyCode, int shift)> onKeyDown;
    std::function<void(int &keyAscii)> onKeyPress;
    std::function<void(int &keyCode, int shift)> onKeyUp;
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;
    std::function<void()> onClick;
    // Every change of the text as it happens, before Change: `removed` characters at `pos`
    // became `added` (Text positions and characters). A report that does not fit the text
    // before it names the whole text.
    std::function<void(qsizetype pos, qsizetype removed, const QString &added)> onTextEdit;

    // ---- text ----
    QString Text() const;                     // line breaks as CR LF; cached per revision
    QString textRange(qsizetype from, qsizetype to) const; // Mid of Text without building it
    QChar charAt(qsizetype pos) const;        // of Text; null outside it
    void setText(const QString &text);        // CR LF, lone CR and lone LF all break a line
    qsizetype textLength() const;             // Len(Text) without building it

    // ---- RTF ----
    QString TextRTF() const;                  // cached per revision
    // Text equal to the current text: only the colours change (no reset, no scroll jump).
    // Otherwise only the changed middle of the text is replaced.
    void setTextRTF(const QString &rtf);
    QString SelRTF() const;
    void setSelRTF(const QString &rtf);

    // ---- selection ----
    qsizetype SelStart() const;
    void setSelStart(qsizetype pos);          // collapses the selection
    qsizetype SelLength() const;
    void setSelLength(qsizetype length);      // extends to the right of SelStart
    void setSelection(qsizetype start, qsizetype length);
    QString SelText() const;
    void setSelText(const QString &text);     // replaces the selection; caret after the text
    // Colour value of the selection's first character (red in the low byte); setting it
    // colours the selection.
    quint32 SelColor() const;
    void setSelColor(quint32 colour);

    // ---- font (one font for the whole control) ----
    QString SelFontName() const;
    void setSelFontName(const QString &name);
    double SelFontSize() const;
    void setSelFontSize(double points);
    bool SelBold() const;
    void setSelBold(bool on);
    bool SelItalic() const;
    void setSelItalic(bool on);
    bool SelUnderline() const;
    void setSelUnderline(bool on);
    bool SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    int FontCharset() const;
    void setFontCharset(int charset);

    // ---- input gate ----
    // Enabled is the control's own: disabled, the control keeps its focus and looks the same
    // but takes no input; Esc still reaches the key handlers (so a running pass can be
    // cancelled). The widget itself stays enabled.
    bool Enabled() const { return m_enabled; }
    void setInputEnabled(bool on);

    // ---- wrapping ----
    bool wordWrap() const { return lineWrapMode() == QPlainTextEdit::WidgetWidth; }
    void setWordWrap(bool on);

    // ---- redraw and scroll ----
    // Off: colour changes are held back from the screen; on again, the lines they touched
    // are painted (and only those).
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }
    qsizetype firstVisibleLine() const;
    void setFirstVisibleLine(qsizetype line);
    int vScroll() const;
    void setVScroll(int value);
    int hScroll() const;
    void setHScroll(int value);

    // ---- lines (0-based, soft breaks not counted), answered from the model ----
    qsizetype lineCount() const;
    qsizetype lineOfPosition(qsizetype pos) const;
    qsizetype lineStart(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const; // without its line break
    QString lineText(qsizetype line) const;

    // ---- position mapping between Text positions and Qt document positions ----
    qsizetype toTextPos(int docPos) const;
    int toDocPos(qsizetype textPos) const;
    // The document, to read (its blocks are the lines' pieces); changes go through the control.
    const QTextDocument &textDocument() const { return *document(); }

    // ---- geometry (viewport pixels) ----
    // Where the character at a Text position (or the caret) is drawn.
    QRect positionRect(qsizetype textPos) const;
    QRect caretRect() const { return cursorRect(); }
    // The Text position nearest to a point of the viewport.
    qsizetype positionAt(const QPoint &point) const;

    // ---- colours ----
    // The colour table as the last RTF set it (entry 0 the default text colour).
    QList<quint32> colourTable() const;
    quint32 defaultColour() const;
    // Colour values of one line's characters plus one for its line break.
    std::vector<quint32> lineColours(qsizetype line) const;
    // Paints one line (values beyond the line are ignored; missing ones are the default).
    void setLineColours(qsizetype line, const std::vector<quint32> &colours);
    // Colour index (into colourTable) of the character at a Text position.
    int colourIndexAt(qsizetype pos) const;
    // Colour index of a line's line break (the colour the next line inherits).
    int lineEndColourIndex(qsizetype line) const;
    // The table index of a colour value, appended to the table when it is not there.
    int colourIndexOf(quint32 colour) { return ensureColourIndex(colour); }
    // The lines from `line` on as a colouring pass reads them: each ends in CR LF, the last
    // one too.
    QString textFromLine(qsizetype line) const;
    // Colours a pass computed from a line on: one index per character from that line's start to
    // the end of the document (a line break one). With a table, it replaces the colour table
    // first. Only colours change; the RTF kept for the old colours is let go.
    void setColoursFromLine(qsizetype line, const std::vector<quint16> &indexes, const QList<quint32> *table);

    // Bumped by every change of the text (not of colours alone).
    quint64 revision() const { return m_revision; }
    // Bumped by every change of text or colours.
    quint64 colourRevision() const { return m_colourRevision; }

    // Colour value (red in the low byte) <-> QColor.
    static QColor toQColor(quint32 value);
    static quint32 fromQColor(const QColor &c);

public slots:
    // Clipboard commands through the control's own entry points, so Change/SelChange follow.
    void cut();
    void paste();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    friend class RichTextBoxTestAccess;
    class EditScope;

    void onContentsChange(int from, int removed, int added);
    void onCursorMoved();
    void afterEdit();                          // raises Change/SelChange for finished edits
    void raiseSelChangeIfMoved();
    // Returns the length the new text takes in the document (with the breaks it was cut at).
    int replaceDocRange(int from, int to, const QString &plain, const std::vector<int> *colours);
    void applyColoursToBlocks(int firstBlock, int lastBlock);
    void markAllColoursStale();
    void markBlocksStale(int firstBlock, int lastBlock);
    void updateBlocks(int firstBlock, int lastBlock); // the visible ones among them
    void paintStaleVisibleBlocks();
    void setWholeFont(const QFont &f);
    int ensureColourIndex(quint32 colour);

    // Pieces of long lines.
    struct SoftInsert {
        int offset;    // in the inserted text
        int separator; // how many separators of the inserted text come before it
    };
    QString pieced(const QString &plain, std::vector<SoftInsert> &soft) const;
    void normalizePieces();
    void insertSoftBreak(int pos);
    void removeSoftBreak(int pos);
    void passKey(QKeyEvent *e);
    bool moveToLineEnd(QKeyEvent *e);
    int firstBlockOfLine(qsizetype line) const;
    int lastBlockOfLine(qsizetype line) const;
    QString rawText() const;                   // the document's characters, soft breaks left out
    QString plainSlice(int from, int to) const; // document range, soft breaks left out, LF
    std::vector<quint16> plainColours(int from, int to) const;
    std::vector<quint16> docColours(const std::vector<quint16> &plain, int from) const;

    std::unique_ptr<RichTextModel> m_model;
    bool m_enabled = true;
    bool m_redraw = true;
    bool m_heldAll = false;                    // colour changes held back while redraw is off
    int m_heldFirst = -1;
    int m_heldLast = -1;
    int m_charset = 0;
    int m_editDepth = 0;
    bool m_textChangedPending = false;
    qsizetype m_lastSelStart = 0;
    qsizetype m_lastSelLength = 0;
    quint64 m_revision = 1;
    quint64 m_colourRevision = 1;
    quint64 m_paintStamp = 1;
    mutable quint64 m_textCacheRev = 0;
    mutable QString m_textCache;
    mutable quint64 m_rtfCacheRev = 0;
    mutable QString m_rtfCache;
    bool m_mousePressed = false;
    // The document as the last edit report left it (characters without the closing separator).
    int m_docLength = 0;
    int m_blockCount = 1;
    SoftBreaks m_soft;
    bool m_softEdit = false;                   // a soft break is being put in or taken out
    const std::vector<SoftInsert> *m_pendingSoft = nullptr;
    std::vector<std::pair<int, int>> m_dirty;  // document ranges edited since the pieces were looked at
};

} // namespace qv
