/*
 * Gives a plain text editor coloured text, RTF in and out, and positions in which a line break
 * counts as CR LF. Long lines are cut into several document blocks by soft breaks, which m_soft
 * tracks and which the text, selection and line calls leave out. Document changes arrive in
 * onContentsChange, which keeps soft breaks, colours and reported edits in step. EditScope
 * brackets changes, so that pieces are tidied and handlers called once the outermost scope ends.
 * Colours go onto the layout at once near an edit, and otherwise when a block is about to be
 * painted.
 */
#include "platform/rich_text_box.h"

#include "platform/gap_buffer.h"
#include "platform/key_adapter.h"
#include "platform/rtf_dialect.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

namespace qv {

// Colour index per Qt document position (the final block's separator included) and the
// colour table the indexes point into.
class RichTextModel {
public:
    GapBuffer<quint16> colours; // the gap stays where the text was last edited
    // Index 0 stands for the default colour: applyColoursToBlocks gives it no format, so such text
    // shows in the widget's own colour.
    QList<quint32> table{0};
    std::vector<QTextCharFormat> formats; // per table index, built on demand
    // Colours that an insertion takes, when the program gives them (else the one before).
    const std::vector<quint16> *pendingColours = nullptr;

    // The index has to be below the table's size. The formats are rebuilt when their number
    // differs from the table's; code that puts in another table, perhaps of equal size, has to
    // clear them itself.
    const QTextCharFormat &format(int index)
    {
        if (formats.size() != std::size_t(table.size())) {
            formats.assign(std::size_t(table.size()), QTextCharFormat());
            for (qsizetype k = 0; k < table.size(); ++k)
                formats[std::size_t(k)].setForeground(RichTextBox::toQColor(table[k]));
        }
        return formats[std::size_t(index)];
    }
};

namespace {

// One bit for each of the three buttons; other buttons give 0.
int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// CR LF and lone CR become LF, in one pass.
QString toDocText(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    const qsizetype n = text.size();
    // The result is never longer than the input, so this is room enough: "a", CR, LF, "b" has four
    // characters and comes out as three.
    QString t(n, Qt::Uninitialized);
    const QChar *s = text.constData();
    QChar *d = t.data();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != QLatin1Char('\r'))
            d[k++] = s[i];
        else if (i + 1 < n && s[i + 1] == QLatin1Char('\n'))
            continue; // the LF that follows stands for the pair
        else
            d[k++] = QLatin1Char('\n');
    }
    t.truncate(k);
    return t;
}

// Raw document characters with LF for each block separator.
QString lfForm(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

// What Qt's insertText turns into a block separator (it takes the frame marks for one too).
bool isSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Pieces: a line longer than kPieceMax is cut near kPiece, after a character that cannot be
// part of a word where there is one, and never inside a surrogate pair; a piece shorter than
// kPieceMin joins a neighbour of the same line when the two fit.
constexpr int kPiece = 240;
// A piece cut at 240 has to double before it is cut again, so typing in it does not bring a new
// cut every few keys.
constexpr int kPieceMax = 480;
constexpr int kPieceMin = 60;

// Where to cut a run of more than kPiece characters.
int cutPoint(const QChar *s)
{
    // Looks back from 240 to 121 for the last place behind a character that is not part of a word.
    // s[i] is read as well, so the run needs at least 241 characters; a combining mark there
    // belongs to the character before it.
    for (int i = kPiece; i > kPiece / 2; --i) {
        const QChar c = s[i - 1];
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('$') && !c.isHighSurrogate()
            && !c.isLowSurrogate() && !s[i].isMark())
            return i;
    }
    // No such place: the cut falls at 240, or at 239 when the 240th character is the first half of
    // a surrogate pair.
    return s[kPiece - 1].isHighSurrogate() ? kPiece - 1 : kPiece;
}

// The Text form of document characters, with CR LF for each block separator.
// One pass: QString::replace with a longer replacement moves the rest of the string every
// thousand matches, which grows faster than the text.
QString textForm(QString raw)
{
    qsizetype breaks = 0;
    // Counted first, so that the result is allocated once: 10 characters with 2 breaks need 12.
    for (QChar c : std::as_const(raw))
        breaks += c == QChar::ParagraphSeparator || c == u'\n';
    if (breaks == 0)
        return raw;
    QString out(raw.size() + breaks, Qt::Uninitialized);
    QChar *d = out.data();
    for (QChar c : std::as_const(raw)) {
        if (c == QChar::ParagraphSeparator || c == u'\n') {
            *d++ = QLatin1Char('\r');
            *d++ = QLatin1Char('\n');
        } else {
            *d++ = c;
        }
    }
    return out;
}

} // namespace

// Brackets one change made through the control: events are raised when the outermost ends.
class RichTextBox::EditScope {
public:
    // Scopes nest: when a key handler calls setSelText, that call's scope ends inside the one of
    // keyPressEvent and raises nothing yet.
    explicit EditScope(RichTextBox *b) : m_box(b), m_alive(b) { ++b->m_editDepth; }
    ~EditScope()
    {
        // A handler may have destroyed the control while the scope was open; m_box must not be
        // used then.
        if (!m_alive)
            return;
        if (--m_box->m_editDepth == 0) {
            // The pieces are tidied first, so that the handlers called by afterEdit find the text
            // in its final blocks.
            m_box->normalizePieces();
            if (m_alive)
                m_box->afterEdit();
        }
    }
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

private:
    RichTextBox *m_box;
    QPointer<QPlainTextEdit> m_alive;
};

namespace {
// Once the text is wider than the view, the view can scroll half its width past the widest
// line, and the width grows in steps of a quarter view. Typing on that line then scrolls once
// every half view (the caret is put in the middle) and changes the scroll bar once a step, not
// at every key with a repaint of the whole area and the bar.
class SlackLayout : public QPlainTextDocumentLayout {
public:
    SlackLayout(QTextDocument *doc, const QWidget *view) : QPlainTextDocumentLayout(doc), m_view(view) {}
    QSizeF documentSize() const override
    {
        QSizeF s = QPlainTextDocumentLayout::documentSize();
        const int view = m_view ? m_view->width() : 0;
        // Text that fits the view keeps its size, so no scroll bar comes up for it.
        if (view > 0 && s.width() > view) {
            const qreal step = view / 4.0;
            // With a view of 400 and text 950 wide, 950 + 200 is 1150, which steps of 100 round up
            // to 1200.
            s.setWidth(std::ceil((s.width() + view / 2) / step) * step);
        }
        return s;
    }

private:
    // Should the view go before the layout, its width counts as 0 and the plain size is returned.
    QPointer<const QWidget> m_view;
};
} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent), m_model(std::make_unique<RichTextModel>())
{
    auto *doc = new QTextDocument(this);
    // QPlainTextEdit takes only a document with a QPlainTextDocumentLayout, so the layout has to
    // be in place before the document is set.
    doc->setDocumentLayout(new SlackLayout(doc, viewport()));
    QPlainTextEdit::setDocument(doc);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFont(QStringLiteral("Courier New"), 10));
    // One colour for each document position; an empty document has one, for its closing separator.
    // This is done before the change signal is connected, so the list fits when the first change
    // comes.
    m_model->colours.assign(std::size_t(document()->characterCount()), 0);
    QPlainTextEdit *edit = this;
    connect(document(), &QTextDocument::contentsChange, edit,
            [this](int from, int removed, int added) { onContentsChange(from, removed, added); });
    // One move may raise both signals; raiseSelChangeIfMoved compares with the last reported
    // selection, so onSelChange still comes once.
    connect(edit, &QPlainTextEdit::cursorPositionChanged, edit, [this] { onCursorMoved(); });
    connect(edit, &QPlainTextEdit::selectionChanged, edit, [this] { onCursorMoved(); });
}

// Defined here because unique_ptr needs the complete RichTextModel to delete it.
RichTextBox::~RichTextBox() = default;

// Red is in the low byte, then green, then blue: 0x0000FF is pure red, 0xFF0000 pure blue.
QColor RichTextBox::toQColor(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The reverse of toQColor; transparency is dropped.
quint32 RichTextBox::fromQColor(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// ---- model upkeep ----

void RichTextBox::onContentsChange(int from, int removed, int added)
{
    const QTextDocument *doc = document();
    // The document has already changed when this runs. Its old length, block count and soft break
    // count are known only from the members, so they are saved before these are updated.
    const int oldLength = m_docLength;
    const int oldBlocks = m_blockCount;
    const int oldSoft = m_soft.size();
    m_docLength = doc->characterCount() - 1;
    m_blockCount = doc->blockCount();

    // Some reports count the document's closing separator on both sides.
    int r = removed, a = added;
    // If 5 characters were there and the report says 6 removed and 9 added from 0, the excess is
    // 1, which leaves 5 removed and 8 added.
    const int excess = from + r - oldLength;
    if (excess > 0) {
        r -= excess;
        a -= excess;
    }
    // The report is used only when it explains the new length exactly; positions worked out from
    // any other would be off.
    const bool fits = from >= 0 && r >= 0 && a >= 0 && from + a <= m_docLength && oldLength - r + a == m_docLength;
    int softGone = 0;
    if (fits) {
        // Moves the soft breaks along with the text; the result is the number of soft breaks
        // removed, which the reported length further down must leave out.
        softGone = m_soft.change(from, r, a, m_blockCount - oldBlocks);
        const int firstBlock = doc->findBlock(from).blockNumber();
        // insertSoftBreak has set the flag, and its one added character is the break.
        // removeSoftBreak sets it too, but adds nothing and so does not come in here.
        if (m_softEdit && r == 0 && a == 1)
            m_soft.add(from, firstBlock);
        else if (m_pendingSoft && !m_pendingSoft->empty()) {
            std::vector<SoftBreaks::Break> run;
            // The offsets count from the start of the insertion: offset 240 of text put in at 100
            // is position 340. The separator numbers count on from the first block in the same
            // way.
            run.reserve(m_pendingSoft->size());
            for (const SoftInsert &p : *m_pendingSoft)
                run.push_back({from + p.offset, firstBlock + p.separator});
            m_soft.addRun(run);
        }
    } else {
        // A report that does not fit: keep the breaks that still sit on a separator.
        m_soft.keepIf([doc](int pos) { return doc->characterAt(pos) == QChar::ParagraphSeparator; });
    }

    auto &cols = m_model->colours;
    // Clamped, so that even a report that does not fit stays inside the list; the resize at the
    // end brings back one colour for each position.
    const std::size_t f = std::size_t(std::clamp<qsizetype>(from, 0, qsizetype(cols.size())));
    const std::size_t rc = std::min(std::size_t(qMax(0, removed)), cols.size() - f);
    // New text takes the colour before it, or at the very start that of the first character. It is
    // read before the erase, which could take that character away.
    const quint16 inherit = f > 0 ? cols[f - 1] : (cols.empty() ? 0 : cols[0]);
    cols.erase(f, rc);
    const std::vector<quint16> *given = m_model->pendingColours;
    // Given colours are used only when there is exactly one for each added position.
    if (given && given->size() == std::size_t(qMax(0, added)))
        cols.insert(f, given->begin(), given->end());
    else
        cols.insert(f, std::size_t(qMax(0, added)), inherit);
    const std::size_t want = std::size_t(doc->characterCount());
    if (cols.size() != want)
        cols.resize(want, 0);

    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(from + qMax(0, added));
    const int b0 = first.isValid() ? first.blockNumber() : 0;
    const int b1 = last.isValid() ? last.blockNumber() : doc->blockCount() - 1;
    // Up to 65 blocks get their colours at once. Of a longer change only the two end blocks do,
    // and those between wait until they are painted.
    if (b1 - b0 <= 64) {
        applyColoursToBlocks(b0, b1);
    } else {
        applyColoursToBlocks(b0, b0);
        applyColoursToBlocks(b1, b1);
        markBlocksStale(b0 + 1, b1 - 1);
    }
    // Leaving here keeps the revision numbers as they are, so the cached text and RTF stay in use
    // and no change event follows.
    if (m_softEdit)
        return; // the text is the same

    // The pieces around the change are looked at when the edit is over (an insertion the
    // control cut into pieces itself is in pieces already, but for its two ends).
    for (auto &d : m_dirty) {
        // Ranges noted by earlier edits move with this one: with 3 removed and 5 added at 10, a
        // mark at 20 becomes 22 and one at 12 falls back to 10.
        if (d.first >= from + r)
            d.first += a - r;
        else if (d.first > from)
            d.first = from;
        if (d.second >= from + r)
            d.second += a - r;
        else if (d.second > from)
            d.second = from;
    }
    if (m_pendingSoft) {
        m_dirty.push_back({from, from});
        m_dirty.push_back({from + qMax(0, a), from + qMax(0, a)});
    } else {
        m_dirty.push_back({from, from + qMax(0, a)});
    }

    if (onTextEdit) {
        // A separator is one character in the document and two in the text, a soft one none: 10
        // characters in 3 blocks with one soft break give 10 + 2 - 2 = 10.
        const qsizetype oldTextLength = qsizetype(oldLength) + oldBlocks - 1 - 2 * qsizetype(oldSoft);
        if (!fits) {
            // Without a usable range the whole old text is reported as replaced by the whole new
            // one.
            onTextEdit(0, oldTextLength, Text());
        } else {
            QTextCursor c(document());
            c.setPosition(from);
            c.setPosition(from + a, QTextCursor::KeepAnchor);
            QString raw = c.selectedText();
            const int separatorsAdded = int(raw.count(QChar::ParagraphSeparator));
            // The document no longer has the removed text, so its separators are worked out from
            // the counts: 5 blocks before, 4 after and 2 separators added mean 3 removed.
            const int separatorsRemoved = oldBlocks - m_blockCount + separatorsAdded;
            if (m_pendingSoft && !m_pendingSoft->empty()) {
                // Takes the soft breaks out in place. `k` never runs ahead of `i`, so nothing is
                // overwritten before it is read.
                qsizetype k = 0, next = 0;
                for (qsizetype i = 0; i < raw.size(); ++i) {
                    if (next < qsizetype(m_pendingSoft->size()) && (*m_pendingSoft)[std::size_t(next)].offset == i) {
                        ++next;
                        continue;
                    }
                    raw[k++] = raw[i];
                }
                raw.truncate(k);
            }
            // Adding the separators makes each count two, like CR LF; taking two off for each soft
            // one makes those count nothing.
            const qsizetype textRemoved = qsizetype(r) + separatorsRemoved - 2 * qsizetype(softGone);
            onTextEdit(toTextPos(from), textRemoved, textForm(raw));
        }
    }

    // Text() goes by the first number and TextRTF() by the second, which colour and font changes
    // raise as well.
    ++m_revision;
    ++m_colourRevision;
    m_textChangedPending = true;

    if (m_editDepth == 0) {
        // A change from outside the control's own entry points: report it once Qt is done.
        QPlainTextEdit *edit = this;
        QTimer::singleShot(0, edit, [this]() { // not run once the control is gone
            // An edit scope may have reported the change in the meantime, or one may be open now
            // that will; both are tested again.
            if (m_editDepth == 0 && m_textChangedPending) {
                normalizePieces();
                afterEdit();
            }
        });
    }
}

void RichTextBox::onCursorMoved()
{
    // A caret move within an edit is left to afterEdit, which calls onChange before onSelChange.
    if (m_editDepth == 0 && !m_textChangedPending)
        raiseSelChangeIfMoved();
}

void RichTextBox::afterEdit()
{
    // onChange may destroy the control, so no member may be used after it without this test.
    QPointer<QPlainTextEdit> self(this);
    if (m_textChangedPending) {
        // Cleared before the handler runs: an edit made in the handler sets it again and is
        // reported by its own scope.
        m_textChangedPending = false;
        if (onChange)
            onChange();
        if (!self)
            return;
    }
    raiseSelChangeIfMoved();
}

void RichTextBox::raiseSelChangeIfMoved()
{
    const qsizetype s = SelStart();
    const qsizetype l = SelLength();
    if (s == m_lastSelStart && l == m_lastSelLength)
        return;
    // Stored before the call, so that a handler that sets the same selection again does not call
    // itself without end.
    m_lastSelStart = s;
    m_lastSelLength = l;
    if (onSelChange)
        onSelChange();
}

// Returns the number of document positions the new text takes, soft breaks included, so callers
// find its end at `from` plus the result. Colours and soft breaks reach onContentsChange through
// two pointers, as Qt calls it from within the edit below.
int RichTextBox::replaceDocRange(int from, int to, const QString &plain, const std::vector<int> *colours)
{
    std::vector<SoftInsert> soft;
    const QString text = pieced(plain, soft);
    std::vector<quint16> given;
    if (colours) {
        given.reserve(text.size());
        std::size_t next = 0;
        // `colours` has an entry for each plain character and none for soft breaks. One is put in
        // for each break, so the size of `given` is also the next position in the pieced text.
        for (int c : *colours) {
            if (next < soft.size() && soft[next].offset == qsizetype(given.size())) {
                given.push_back(given.empty() ? quint16(c) : given.back());
                ++next;
            }
            given.push_back(quint16(c));
        }
        m_model->pendingColours = &given;
    }
    m_pendingSoft = &soft;
    // The vertical scroll bar that many new lines bring would narrow the view and make Qt lay
    // out every line again: it is there before they come.
    const int lineHeight = qMax(1, fontMetrics().lineSpacing());
    // With a view of 400 pixels and lines of 16, more than 26 new line breaks bring the bar.
    const bool barComes = !verticalScrollBar()->isVisible() && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
        && text.count(QLatin1Char('\n')) > viewport()->height() / lineHeight + 1;
    if (barComes)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTextCursor c(document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(text);
    // Both pointers lead to locals of this call; left set, the next edit would read them after
    // they are gone.
    m_model->pendingColours = nullptr;
    m_pendingSoft = nullptr;
    if (barComes)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return int(text.size());
}

// ---- pieces of long lines ----

QString RichTextBox::pieced(const QString &plain, std::vector<SoftInsert> &soft) const
{
    soft.clear();
    const qsizetype n = plain.size();
    const QChar *s = plain.constData();
    // Most texts have no line that needs cutting: they are not copied.
    bool longRun = false;
    // Stops at the first run above kPieceMax; a separator starts the count again.
    for (qsizetype i = 0, run = 0; i < n && !longRun; ++i) {
        run = isSeparator(s[i]) ? 0 : run + 1;
        longRun = run > kPieceMax;
    }
    if (!longRun)
        return plain;
    QString out;
    out.reserve(n + n / kPiece + 1);
    int separators = 0;
    qsizetype lineFrom = 0;
    // Goes one step past the end, so that the last line, which has no separator behind it, is
    // handled as well.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !isSeparator(s[i]))
            continue;
        qsizetype a = lineFrom;
        // The last piece no longer than the others by much: the rows end near one column.
        while (i - a > (a == lineFrom ? kPieceMax : kPiece + kPiece / 2)) {
            // A line of 1000 letters is cut at 240, 480 and 720. The 280 that remain are within
            // the 360 allowed after the first cut and stay in one piece.
            const int cut = cutPoint(s + a);
            out.append(s + a, cut);
            // The offset is a place in the result, where earlier soft breaks count too. The number
            // counts hard and soft separators together, as onContentsChange needs it to find the
            // block.
            soft.push_back({int(out.size()), separators++});
            out.append(QLatin1Char('\n'));
            a += cut;
        }
        out.append(s + a, i - a);
        if (i < n) {
            out.append(s[i]);
            ++separators;
        }
        lineFrom = i + 1;
    }
    return out;
}

void RichTextBox::insertSoftBreak(int pos)
{
    // Tells onContentsChange that the text stays the same: it notes the break and reports no edit.
    m_softEdit = true;
    QTextCursor c(document());
    c.setPosition(pos);
    c.insertBlock();
    m_softEdit = false;
}

void RichTextBox::removeSoftBreak(int pos)
{
    m_softEdit = true;
    QTextCursor c(document());
    c.setPosition(pos);
    // The break is one character long; onContentsChange drops it from m_soft as part of the
    // removed range.
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_softEdit = false;
}

void RichTextBox::normalizePieces()
{
    if (m_dirty.empty())
        return;
    std::vector<std::pair<int, int>> dirty;
    // The list is emptied by the swap, and the soft edits below leave onContentsChange before they
    // could add to it.
    dirty.swap(m_dirty);
    // From the end backwards: a change of the pieces moves nothing before it.
    std::sort(dirty.begin(), dirty.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    // Keeps the caret signals of these edits from raising onSelChange half way through.
    ++m_editDepth;
    QTextDocument *doc = document();
    bool changed = false;
    for (const auto &[from, to] : dirty) {
        const int end = doc->characterCount() - 1;
        // One block more on each side is looked at, as a piece just outside the change may now
        // have a short neighbour to join.
        int b = qMax(0, doc->findBlock(qBound(0, from, end)).blockNumber() - 1);
        int last = doc->findBlock(qBound(0, to, end)).blockNumber() + 1;
        while (b <= last && b < doc->blockCount()) {
            const QTextBlock blk = doc->findBlockByNumber(b);
            const int len = blk.length() - 1;
            if (len > kPieceMax) {
                QTextCursor c(blk);
                // Takes 241 characters, as many as cutPoint may read, and not the whole of a
                // perhaps very long block.
                c.setPosition(blk.position() + kPiece + 1, QTextCursor::KeepAnchor);
                const QString head = c.selectedText();
                insertSoftBreak(blk.position() + cutPoint(head.constData()));
                changed = true;
                // The cut made one block more. What is left of the line is now the next block and
                // is looked at in turn.
                ++last;
                ++b;
                continue;
            }
            if (len < kPieceMin) {
                // Pieces join only over a soft break, never over a real line end: 50 characters
                // behind a piece of 240 make one of 290.
                if (b > 0 && m_soft.endsBlock(b - 1) && blk.previous().length() - 1 + len <= kPieceMax) {
                    removeSoftBreak(blk.position() - 1);
                    changed = true;
                    --last;
                    // Back to the joined block, which may still be short enough to join another.
                    --b;
                    continue;
                }
                if (m_soft.endsBlock(b) && len + blk.next().length() - 1 <= kPieceMax) {
                    // The break is the separator at the end of this block. `b` stays, so the
                    // joined piece is looked at again.
                    removeSoftBreak(blk.position() + len);
                    changed = true;
                    --last;
                    continue;
                }
            }
            ++b;
        }
    }
    --m_editDepth;
    // A cut or a join can move the caret to another row, perhaps one outside the view.
    if (changed)
        ensureCursorVisible();
}

int RichTextBox::firstBlockOfLine(qsizetype line) const
{
    return m_soft.firstBlockOfLine(int(qMax<qsizetype>(0, line)));
}

int RichTextBox::lastBlockOfLine(qsizetype line) const
{
    // A line ends just before the first block of the next; for a line in one piece this is its
    // first block as well.
    return firstBlockOfLine(line + 1) - 1;
}

QString RichTextBox::rawText() const
{
    // Hard breaks stay paragraph separators here; callers turn them into LF or CR LF.
    QString raw = document()->toRawText();
    if (m_soft.empty())
        return raw;
    QChar *d = raw.data();
    // The text before the first soft break stays where it is, and each stretch behind a break
    // moves down over the gap. Breaks at 3 and 6 in 10 characters leave 8.
    qsizetype k = m_soft[0].pos;
    for (int i = 0; i < m_soft.size(); ++i) {
        const qsizetype a = m_soft[i].pos + 1;
        const qsizetype e = i + 1 < m_soft.size() ? m_soft[i + 1].pos : raw.size();
        // The target lies before the source, so a forward copy is right even where the two
        // overlap.
        std::copy(d + a, d + e, d + k);
        k += e - a;
    }
    raw.truncate(k);
    return raw;
}

QString RichTextBox::plainSlice(int from, int to) const
{
    if (to <= from)
        return QString();
    QTextCursor c(document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    QString s = c.selectedText();
    // The number of soft breaks before `from` is also the index of the first one at or after it.
    int i = m_soft.beforePos(from);
    if (i < m_soft.size() && m_soft[i].pos < to) {
        qsizetype k = 0;
        for (qsizetype j = 0; j < s.size(); ++j) {
            if (i < m_soft.size() && m_soft[i].pos == from + j) {
                ++i;
                continue;
            }
            s[k++] = s[j];
        }
        s.truncate(k);
    }
    return lfForm(std::move(s));
}

// Leaves out the same positions as plainSlice, so the nth colour belongs to the nth character.
std::vector<quint16> RichTextBox::plainColours(int from, int to) const
{
    const auto &cols = m_model->colours;
    to = qMin(to, int(cols.size()));
    std::vector<quint16> out;
    if (to <= from)
        return out;
    out.reserve(std::size_t(to - from));
    int i = m_soft.beforePos(from);
    for (int p = from; p < to; ++p) {
        if (i < m_soft.size() && m_soft[i].pos == p) {
            ++i;
            continue;
        }
        out.push_back(cols[std::size_t(p)]);
    }
    return out;
}

// The reverse of plainColours: puts in an entry for each soft break from `from` on, so that the
// list matches document positions again.
std::vector<quint16> RichTextBox::docColours(const std::vector<quint16> &plain, int from) const
{
    int i = m_soft.beforePos(from);
    // With no soft break from here on, plain and document positions run alike.
    if (i >= m_soft.size())
        return plain;
    std::vector<quint16> out;
    out.reserve(plain.size() + std::size_t(m_soft.size() - i));
    std::size_t k = 0;
    for (int p = from; k < plain.size(); ++p) {
        if (i < m_soft.size() && m_soft[i].pos == p) {
            out.push_back(out.empty() ? plain[k] : out.back()); // a break takes the colour before it
            ++i;
            continue;
        }
        out.push_back(plain[k++]);
    }
    return out;
}

// ---- painting colours onto the layout ----

void RichTextBox::applyColoursToBlocks(int firstBlock, int lastBlock)
{
    QTextDocument *doc = document();
    const auto &cols = m_model->colours;
    const int tableSize = int(m_model->table.size());
    for (QTextBlock b = doc->findBlockByNumber(firstBlock); b.isValid() && b.blockNumber() <= lastBlock;
         b = b.next()) {
        QList<QTextLayout::FormatRange> ranges;
        const int pos = b.position();
        const int len = b.length() - 1;
        int k = 0;
        // Puts neighbours of one colour into one range: the indexes 1 1 0 2 give a range of length
        // 2 at 0 and one of length 1 at 3.
        while (k < len) {
            const std::size_t at = std::size_t(pos + k);
            const int c = at < cols.size() ? cols[at] : 0;
            int e = k + 1;
            while (e < len && std::size_t(pos + e) < cols.size() && cols[std::size_t(pos + e)] == c)
                ++e;
            // Index 0 and indexes outside the table get no format and show in the widget's text
            // colour.
            if (c > 0 && c < tableSize)
                ranges.append({k, e - k, m_model->format(c)});
            k = e;
        }
        if (QTextLayout *l = b.layout()) {
            // A long line and each piece of one keep their shaped glyphs between layout and
            // paint: without them every paint shapes them again. Formats are set only when they
            // change, since setting them throws the shaping away.
            const int n = b.blockNumber();
            if (len > kPiece || m_soft.endsBlock(n) || (n > 0 && m_soft.endsBlock(n - 1)))
                l->setCacheEnabled(true);
            if (ranges != l->formats())
                l->setFormats(ranges);
        }
        // The state records the stamp at which the block got its colours. Cut to 30 bits it is
        // never negative, so it cannot equal the -1 that marks a stale block.
        b.setUserState(int(m_paintStamp & 0x3FFFFFFF));
    }
}

void RichTextBox::markAllColoursStale()
{
    // A new stamp puts all blocks out of date without a walk through them; each gets its colours
    // when it is next painted.
    ++m_paintStamp;
    if (!m_redraw) {
        m_heldAll = true;
        return;
    }
    viewport()->update();
}

void RichTextBox::markBlocksStale(int firstBlock, int lastBlock)
{
    for (QTextBlock b = document()->findBlockByNumber(firstBlock); b.isValid() && b.blockNumber() <= lastBlock;
         b = b.next())
        b.setUserState(-1);
    // With redraw off the range is only remembered, and setRedraw(true) paints it.
    if (!m_redraw) {
        // Held ranges grow into one that covers them: 3 to 5 and 9 to 10 become 3 to 10.
        m_heldFirst = m_heldFirst < 0 ? firstBlock : qMin(m_heldFirst, firstBlock);
        m_heldLast = qMax(m_heldLast, lastBlock);
        return;
    }
    updateBlocks(firstBlock, lastBlock);
}

void RichTextBox::updateBlocks(int firstBlock, int lastBlock)
{
    // Only the visible ones need painting; the others take their colours when they show.
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    QRegion region;
    for (QTextBlock b = firstVisibleBlock(); b.isValid() && b.blockNumber() <= lastBlock; b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > height)
            break;
        // The walk starts at the top of the view, so blocks there that lie before firstBlock are
        // passed over.
        if (b.blockNumber() >= firstBlock)
            region += QRect(0, int(r.top()), viewport()->width(), int(std::ceil(r.height())) + 1);
    }
    if (!region.isEmpty())
        viewport()->update(region);
}

void RichTextBox::paintStaleVisibleBlocks()
{
    const int stamp = int(m_paintStamp & 0x3FFFFFFF);
    QTextBlock b = firstVisibleBlock();
    const int lineHeight = qMax(1, fontMetrics().lineSpacing());
    // As many blocks as there are rows in the view, plus two for those partly in sight. A wrapped
    // block takes several rows, so the count may then be higher than needed but not too low.
    int budget = viewport()->height() / lineHeight + 2;
    int first = -1, last = -1;
    for (; b.isValid() && budget > 0; b = b.next(), --budget) {
        // These colours are still current, so scrolling back over a block costs nothing more.
        if (b.userState() == stamp)
            continue;
        applyColoursToBlocks(b.blockNumber(), b.blockNumber());
        if (first < 0)
            first = b.blockNumber();
        last = b.blockNumber();
    }
    if (first >= 0) {
        // Flushes the range that setFormats noted, so it is not merged into the next edit. The
        // blocks are laid out again at once and this paint shows them: the layout's request
        // to repaint them would only paint the whole area a second time.
        const QTextBlock fb = document()->findBlockByNumber(first);
        const QTextBlock lb = document()->findBlockByNumber(last);
        const QSignalBlocker quiet(document()->documentLayout());
        document()->markContentsDirty(fb.position(), lb.position() + lb.length() - fb.position());
    }
}

void RichTextBox::paintEvent(QPaintEvent *e)
{
    // The colours have to be on the layout before the base class draws from it.
    paintStaleVisibleBlocks();
    QPlainTextEdit::paintEvent(e);
}

// ---- text ----

QString RichTextBox::Text() const
{
    // The cached text serves until m_revision goes up, which colour changes and soft breaks alone
    // do not cause.
    if (m_textCacheRev != m_revision) {
        m_textCache = textForm(rawText());
        m_textCacheRev = m_revision;
    }
    return m_textCache;
}

// The length with CR LF: "ab" and "cd" on two lines are 5 document characters in 2 blocks, so 5 +
// 1 = 6.
qsizetype RichTextBox::textLength() const
{
    return qsizetype(document()->characterCount() - 1) + qsizetype(document()->blockCount() - 1)
        - 2 * qsizetype(m_soft.size());
}

QChar RichTextBox::charAt(qsizetype pos) const
{
    if (pos < 0 || pos >= textLength())
        return QChar();
    const qsizetype line = lineOfPosition(pos);
    const qsizetype off = pos - lineStart(line);
    const qsizetype len = lineLength(line);
    // Behind the characters of a line come its CR and then its LF: on a line of 3 characters,
    // offset 3 is the CR and 4 the LF.
    if (off >= len)
        return off == len ? QLatin1Char('\r') : QLatin1Char('\n');
    // Without soft breaks the document counts each line break as one.
    return document()->characterAt(m_soft.empty() ? int(pos - line) : toDocPos(pos));
}

QString RichTextBox::textRange(qsizetype from, qsizetype to) const
{
    from = qMax<qsizetype>(0, from);
    to = qMin(to, textLength());
    if (from >= to)
        return QString();
    // A range may start on the LF of a line break and end on its CR.
    QString out;
    qsizetype f = from;
    if (charAt(f) == QLatin1Char('\n')) {
        out += QLatin1Char('\n');
        ++f;
    }
    if (f < to)
        out += textForm(plainSlice(toDocPos(f), toDocPos(to)));
    if (out.size() < to - from)
        out += QLatin1Char('\r');
    return out;
}

namespace {
// How much two texts share at the front and, after that, at the back: only the middle between
// them is replaced, so the scroll position and the colours outside it stay.
struct CommonEnds {
    qsizetype front = 0;
    qsizetype back = 0;
};
CommonEnds commonEnds(const QString &a, const QString &b)
{
    CommonEnds r;
    const qsizetype n = qMin(a.size(), b.size());
    while (r.front < n && a[r.front] == b[r.front])
        ++r.front;
    // The limit keeps the two ends from overlapping: "aa" and "aaa" share 2 in front, which leaves
    // 0 for the back.
    while (r.back < n - r.front && a[a.size() - 1 - r.back] == b[b.size() - 1 - r.back])
        ++r.back;
    return r;
}
} // namespace

void RichTextBox::setText(const QString &text)
{
    EditScope scope(this);
    const QString plain = toDocText(text);
    const QString old = lfForm(rawText());
    // With the same text, the caret, the colours and the scroll position all stay.
    if (plain == old)
        return;
    // Putting the caret at the start scrolls there, so the scroll values are saved now and put
    // back last.
    const int v = vScroll(), h = hScroll();
    // From "one two" to "one new two", 4 characters are shared in front and 3 at the back, so only
    // "new " is put in at 4.
    const auto [p, s] = commonEnds(plain, old);
    replaceDocRange(m_soft.toDoc(int(p), false), m_soft.toDoc(int(old.size() - s), false),
                    plain.mid(p, plain.size() - p - s), nullptr);
    QTextCursor c(document());
    c.setPosition(0);
    QPlainTextEdit::setTextCursor(c);
    setVScroll(v);
    setHScroll(h);
}

// ---- RTF ----

namespace {
rtf::Font fontOf(const QFont &f, int charset)
{
    rtf::Font r;
    r.name = f.family();
    // A font sized in pixels reports a point size of -1 and is written as 10 points.
    r.size = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
    r.bold = f.bold();
    r.italic = f.italic();
    r.underline = f.underline();
    r.strike = f.strikeOut();
    r.charset = charset;
    return r;
}
} // namespace

QString RichTextBox::TextRTF() const
{
    // Text, colour, font and charset changes all raise this number, so it alone tells whether the
    // cached RTF is current.
    if (m_rtfCacheRev != m_colourRevision) {
        const QString plain = lfForm(rawText());
        // Without soft breaks the colour list matches the text and is handed over directly;
        // otherwise a list without the breaks is built.
        if (m_soft.empty()) {
            m_rtfCache = rtf::write(fontOf(font(), m_charset), m_model->table, plain, m_model->colours.data(),
                                    qsizetype(m_model->colours.size()), true);
        } else {
            const std::vector<quint16> cols = plainColours(0, int(m_model->colours.size()));
            m_rtfCache = rtf::write(fontOf(font(), m_charset), m_model->table, plain, cols.data(),
                                    qsizetype(cols.size()), true);
        }
        m_rtfCacheRev = m_colourRevision;
    }
    return m_rtfCache;
}

void RichTextBox::setTextRTF(const QString &rtfText)
{
    EditScope scope(this);
    rtf::Parsed p = rtf::read(rtfText, true);
    const QString old = lfForm(rawText());
    std::vector<quint16> cols = std::move(p.colours);
    cols.push_back(0); // the final separator
    // With the same text only the colours are exchanged, and only if they differ. No text change
    // is reported.
    if (p.text == old) {
        if (!m_soft.empty())
            cols = docColours(cols, 0);
        if (!(m_model->colours == cols) || p.table != m_model->table) {
            m_model->colours = std::move(cols);
            m_model->table = p.table;
            // The new table may have as many entries as the old one, which the size test in
            // format() would not notice.
            m_model->formats.clear();
            ++m_colourRevision;
            markAllColoursStale();
        }
        return;
    }
    const int v = vScroll(), h = hScroll();
    const auto [a, s] = commonEnds(p.text, old);
    // The table goes in before the text, because the edit makes onContentsChange put colours on
    // blocks, and that looks them up here.
    m_model->table = p.table;
    m_model->formats.clear();
    replaceDocRange(m_soft.toDoc(int(a), false), m_soft.toDoc(int(old.size() - s), false),
                    p.text.mid(a, p.text.size() - a - s), nullptr);
    // Where the extra entries belong depends on the soft breaks as they are after the replacement,
    // so it is done only now.
    if (!m_soft.empty())
        cols = docColours(cols, 0);
    cols.resize(std::size_t(document()->characterCount()), 0);
    // Takes the place of the colours that onContentsChange passed on to the inserted text.
    m_model->colours = std::move(cols);
    ++m_colourRevision;
    markAllColoursStale();
    QTextCursor c(document());
    c.setPosition(0);
    QPlainTextEdit::setTextCursor(c);
    setVScroll(v);
    setHScroll(h);
}

QString RichTextBox::SelRTF() const
{
    const QTextCursor c = textCursor();
    const int a = c.selectionStart(), b = c.selectionEnd();
    const QString sel = plainSlice(a, b);
    const std::vector<quint16> cols = plainColours(a, b);
    return rtf::write(fontOf(font(), m_charset), m_model->table, sel, cols.data(), qsizetype(cols.size()), false);
}

void RichTextBox::setSelRTF(const QString &rtfText)
{
    EditScope scope(this);
    const rtf::Parsed p = rtf::read(rtfText, false);
    std::vector<int> cols;
    cols.reserve(p.colours.size());
    // Translates the incoming colour indexes into this control's table: incoming index 2 may be 5
    // here. Index 0 stays 0, the default.
    std::vector<int> map(std::size_t(p.table.size()), 0);
    for (qsizetype k = 1; k < p.table.size(); ++k)
        map[std::size_t(k)] = ensureColourIndex(p.table[k]);
    for (quint16 c : p.colours)
        cols.push_back(map[c]);
    QTextCursor c = textCursor();
    // Read before the edit, because the cursor moves with the text.
    const int from = c.selectionStart();
    const int length = replaceDocRange(from, c.selectionEnd(), p.text, &cols);
    c.setPosition(from + length);
    QPlainTextEdit::setTextCursor(c);
    ++m_colourRevision;
}

// ---- selection ----

qsizetype RichTextBox::toTextPos(int docPos) const
{
    // With "ab" and "cd" on two lines, the c is at document position 3 in block 1, which gives
    // text position 4.
    docPos = qMax(0, docPos);
    const QTextBlock b = document()->findBlock(docPos);
    const qsizetype block = b.isValid() ? b.blockNumber() : document()->blockCount() - 1;
    // Each hard break counts two, a soft one none.
    return qsizetype(docPos) + block - 2 * qsizetype(m_soft.beforePos(docPos));
}

int RichTextBox::toDocPos(qsizetype textPos) const
{
    const QTextDocument *doc = document();
    if (textPos <= 0)
        return 0;
    // The last block starting at or before the position: at a soft break, the piece after it.
    const auto startOf = [&](const QTextBlock &b) {
        // Block starts in text positions never go down from one block to the next, which the
        // search below relies on.
        return qsizetype(b.position()) + b.blockNumber() - 2 * qsizetype(m_soft.beforeBlock(b.blockNumber()));
    };
    int lo = 0, hi = doc->blockCount() - 1;
    while (lo < hi) {
        // Rounded up so that the search ends: with 3 and 4 left it tries 4, while rounding down
        // would try 3 again and again.
        const int mid = (lo + hi + 1) / 2;
        if (startOf(doc->findBlockByNumber(mid)) <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const qsizetype off = textPos - startOf(b);
    // A position between CR and LF, or past the end of the text, is held at the end of its block.
    return b.position() + int(qMin<qsizetype>(off, b.length() - 1));
}

qsizetype RichTextBox::SelStart() const
{
    return toTextPos(textCursor().selectionStart());
}

qsizetype RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    // Each end is converted by itself, so a selected line break counts two and a soft one nothing.
    return toTextPos(c.selectionEnd()) - toTextPos(c.selectionStart());
}

void RichTextBox::setSelStart(qsizetype pos)
{
    EditScope scope(this);
    QTextCursor c = textCursor();
    // Setting a position without an anchor also ends the selection.
    c.setPosition(toDocPos(pos));
    QPlainTextEdit::setTextCursor(c);
}

void RichTextBox::setSelLength(qsizetype length)
{
    EditScope scope(this);
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The length is added in text positions, where a break counts two, and the sum is then turned
    // into a document position. A negative length counts as 0.
    c.setPosition(toDocPos(toTextPos(start) + qMax<qsizetype>(0, length)), QTextCursor::KeepAnchor);
    QPlainTextEdit::setTextCursor(c);
}

// Sets both ends in one step, so onSelChange comes at most once; setSelStart followed by
// setSelLength could raise it twice.
void RichTextBox::setSelection(qsizetype start, qsizetype length)
{
    EditScope scope(this);
    QTextCursor c = textCursor();
    const int a = toDocPos(start);
    c.setPosition(a);
    // `start` may have been held at a block's end, so the length counts from where it landed.
    c.setPosition(toDocPos(toTextPos(a) + qMax<qsizetype>(0, length)), QTextCursor::KeepAnchor);
    QPlainTextEdit::setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    const QTextCursor c = textCursor();
    return textForm(plainSlice(c.selectionStart(), c.selectionEnd()));
}

void RichTextBox::setSelText(const QString &text)
{
    EditScope scope(this);
    QTextCursor c = textCursor();
    const QString plain = toDocText(text);
    // Empty text deletes the selection; without one there is nothing to do.
    if (plain.isEmpty()) {
        if (!c.hasSelection())
            return;
        c.removeSelectedText();
        QPlainTextEdit::setTextCursor(c);
    } else {
        const int from = c.selectionStart();
        const int length = replaceDocRange(from, c.selectionEnd(), plain, nullptr);
        // Counts the soft breaks in the new text too, so the caret lands behind its last
        // character.
        c.setPosition(from + length);
        QPlainTextEdit::setTextCursor(c);
    }
}

quint32 RichTextBox::SelColor() const
{
    // The colour at the selection's start answers for the whole, whatever follows it.
    return m_model->table.value(colourIndexAt(SelStart()), defaultColour());
}

void RichTextBox::setSelColor(quint32 colour)
{
    const QTextCursor c = textCursor();
    // The colour joins the table even when nothing is selected and no character takes it.
    const int idx = ensureColourIndex(colour);
    auto &cols = m_model->colours;
    bool changed = false;
    for (int p = c.selectionStart(); p < c.selectionEnd() && std::size_t(p) < cols.size(); ++p)
        if (cols[std::size_t(p)] != idx) {
            cols[std::size_t(p)] = quint16(idx);
            changed = true;
        }
    // If all selected characters had the colour already, the cached RTF stays good and nothing is
    // painted.
    if (!changed)
        return;
    ++m_colourRevision;
    markBlocksStale(document()->findBlock(c.selectionStart()).blockNumber(),
                    document()->findBlock(c.selectionEnd()).blockNumber());
}

// ---- font ----

void RichTextBox::setWholeFont(const QFont &f)
{
    QPlainTextEdit::setFont(f);
    ++m_colourRevision; // the RTF carries the font
}

// The Sel font calls read and set the one font of the whole control, whatever is selected.
QString RichTextBox::SelFontName() const { return font().family(); }
void RichTextBox::setSelFontName(const QString &name)
{
    QFont f = font();
    f.setFamily(name);
    setWholeFont(f);
}
double RichTextBox::SelFontSize() const { return font().pointSizeF(); }
void RichTextBox::setSelFontSize(double points)
{
    // Qt takes no font size of zero or less, so the present size stays.
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setWholeFont(f);
}
bool RichTextBox::SelBold() const { return font().bold(); }
void RichTextBox::setSelBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    setWholeFont(f);
}
bool RichTextBox::SelItalic() const { return font().italic(); }
void RichTextBox::setSelItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setWholeFont(f);
}
bool RichTextBox::SelUnderline() const { return font().underline(); }
void RichTextBox::setSelUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setWholeFont(f);
}
bool RichTextBox::SelStrikeThru() const { return font().strikeOut(); }
void RichTextBox::setSelStrikeThru(bool on)
{
    QFont f = font();
    f.setStrikeOut(on);
    setWholeFont(f);
}
int RichTextBox::FontCharset() const { return m_charset; }
void RichTextBox::setFontCharset(int charset)
{
    m_charset = charset;
    // The charset shows only in the RTF, so the cached RTF is all that has to be renewed.
    ++m_colourRevision;
}

// ---- input gate ----

void RichTextBox::setInputEnabled(bool on)
{
    // The event handlers and the clipboard calls test this flag. Calls from the program such as
    // setText and setSelText do not, so it can go on changing the text while the user cannot.
    m_enabled = on;
}

void RichTextBox::setWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

QRect RichTextBox::positionRect(qsizetype textPos) const
{
    QTextCursor c(document());
    c.setPosition(toDocPos(textPos));
    // In viewport coordinates, the same that positionAt takes.
    return cursorRect(c);
}

qsizetype RichTextBox::positionAt(const QPoint &point) const
{
    return toTextPos(cursorForPosition(point).position());
}

// ---- redraw and scroll ----

void RichTextBox::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    // Switching off needs no more than the flag: later colour changes find it and hold their
    // repaint requests.
    if (!on)
        return;
    // What the colours changed meanwhile is painted now, and nothing else: the text itself
    // was never hidden (colouring changes no text, and between two yields it is whole).
    if (m_heldAll)
        viewport()->update();
    else if (m_heldFirst >= 0)
        updateBlocks(m_heldFirst, m_heldLast);
    // Set back after use, so that the next pause starts with nothing held.
    m_heldAll = false;
    m_heldFirst = m_heldLast = -1;
}

qsizetype RichTextBox::firstVisibleLine() const
{
    // Gives the line that the top block belongs to, even when the view starts in the middle of its
    // pieces.
    return m_soft.lineOfBlock(firstVisibleBlock().blockNumber());
}

void RichTextBox::setFirstVisibleLine(qsizetype line)
{
    // Without wrapping the vertical scroll bar of a QPlainTextEdit counts blocks, so the block
    // number is the value to set.
    verticalScrollBar()->setValue(firstBlockOfLine(line));
}

int RichTextBox::vScroll() const { return verticalScrollBar()->value(); }
void RichTextBox::setVScroll(int value) { verticalScrollBar()->setValue(value); }
int RichTextBox::hScroll() const { return horizontalScrollBar()->value(); }
void RichTextBox::setHScroll(int value) { horizontalScrollBar()->setValue(value); }

// ---- lines ----

qsizetype RichTextBox::lineCount() const { return qMax(1, document()->blockCount() - m_soft.size()); }

qsizetype RichTextBox::lineOfPosition(qsizetype pos) const
{
    return m_soft.lineOfBlock(document()->findBlock(toDocPos(pos)).blockNumber());
}

qsizetype RichTextBox::lineStart(qsizetype line) const
{
    const QTextBlock b = document()->findBlockByNumber(firstBlockOfLine(line));
    // A line that does not exist gives the end of the text.
    return b.isValid() && line >= 0 ? toTextPos(b.position()) : textLength();
}

qsizetype RichTextBox::lineLength(qsizetype line) const
{
    const int first = firstBlockOfLine(line), last = lastBlockOfLine(line);
    const QTextBlock a = document()->findBlockByNumber(first);
    const QTextBlock b = document()->findBlockByNumber(last);
    if (!a.isValid() || !b.isValid())
        return 0;
    // The length without the line break. Pieces of 240, 240 and 100 span 582 positions, of which
    // the 2 soft breaks come off: 580.
    return b.position() + b.length() - 1 - a.position() - (last - first);
}

QString RichTextBox::lineText(qsizetype line) const
{
    const QTextBlock a = document()->findBlockByNumber(firstBlockOfLine(line));
    const QTextBlock b = document()->findBlockByNumber(lastBlockOfLine(line));
    if (!a.isValid() || !b.isValid())
        return QString();
    if (a == b)
        return a.text();
    // The range stops before the last piece's separator, so the line end is not part of the
    // result.
    return plainSlice(a.position(), b.position() + b.length() - 1);
}

// ---- colours ----

QList<quint32> RichTextBox::colourTable() const { return m_model->table; }
quint32 RichTextBox::defaultColour() const { return m_model->table.value(0, 0); }

int RichTextBox::ensureColourIndex(quint32 colour)
{
    auto &t = m_model->table;
    // Searched from the front, so a colour equal to the default gives 0. New colours go to the
    // end, and the indexes already in use stay valid.
    for (qsizetype k = 0; k < t.size(); ++k)
        if (t[k] == colour)
            return int(k);
    t.push_back(colour);
    m_model->formats.clear();
    return int(t.size() - 1);
}

int RichTextBox::colourIndexAt(qsizetype pos) const
{
    const std::size_t p = std::size_t(toDocPos(pos));
    return p < m_model->colours.size() ? m_model->colours[p] : 0;
}

// The colour of the separator behind the line's last piece; for the last line that is the
// document's closing one.
int RichTextBox::lineEndColourIndex(qsizetype line) const
{
    const QTextBlock b = document()->findBlockByNumber(lastBlockOfLine(line));
    if (!b.isValid())
        return 0;
    const std::size_t p = std::size_t(b.position() + b.length() - 1);
    return p < m_model->colours.size() ? m_model->colours[p] : 0;
}

QString RichTextBox::textFromLine(qsizetype line) const
{
    const QTextDocument *doc = document();
    const QTextBlock b = doc->findBlockByNumber(firstBlockOfLine(line));
    if (!b.isValid())
        return QString();
    // The raw text is one copy out of the document's buffer (block by block costs far more):
    // the lines with a paragraph separator between them, which becomes CR LF.
    const QString raw = rawText();
    // The block position counts soft breaks and the raw text has none, so it is converted before
    // it is used as an index.
    const qsizetype from = qMin(qsizetype(m_soft.toPlain(b.position())), raw.size());
    const qsizetype lines = lineCount() - line;
    // Room for the text, one character more for each break and the CR LF added at the end; the
    // truncate takes off what is left over.
    QString out(raw.size() - from + lines + 2, Qt::Uninitialized);
    const QChar *s = raw.constData();
    QChar *d = out.data();
    qsizetype k = 0;
    for (qsizetype i = from; i < raw.size(); ++i) {
        if (s[i] == QChar::ParagraphSeparator) {
            d[k++] = QLatin1Char('\r');
            d[k++] = QLatin1Char('\n');
        } else {
            d[k++] = s[i];
        }
    }
    d[k++] = QLatin1Char('\r'); // the last line's (the raw text leaves it out)
    d[k++] = QLatin1Char('\n');
    out.truncate(k);
    return out;
}

// `indexes` holds an entry for each character and each hard line break from the start of the line
// on, and none for soft breaks. Positions it does not reach get 0.
void RichTextBox::setColoursFromLine(qsizetype line, const std::vector<quint16> &indexes,
                                     const QList<quint32> *table)
{
    const QTextBlock b = document()->findBlockByNumber(firstBlockOfLine(line));
    if (!b.isValid())
        return;
    if (table) {
        // Index 0 has to exist, so an empty table becomes one with a single entry.
        m_model->table = table->isEmpty() ? QList<quint32>{0} : *table;
        m_model->formats.clear();
    }
    auto &cols = m_model->colours;
    int soft = m_soft.beforePos(b.position());
    // With no soft break from here on, the entries match the document positions and can go in as
    // they stand.
    if (soft == m_soft.size()) {
        cols.overwriteFrom(std::size_t(b.position()), indexes, 0);
    } else {
        // In place, with the colour before it at each soft break (no copy of a long list).
        std::size_t k = 0;
        for (std::size_t p = std::size_t(b.position()); p < cols.size(); ++p) {
            if (soft < m_soft.size() && std::size_t(m_soft[soft].pos) == p) {
                cols[p] = p > std::size_t(b.position()) ? cols[p - 1] : (k < indexes.size() ? indexes[k] : 0);
                ++soft;
                continue;
            }
            cols[p] = k < indexes.size() ? indexes[k++] : 0;
        }
    }
    if (!cols.empty())
        cols.back() = 0; // the final separator
    ++m_colourRevision;
    // Lets go of the outdated RTF now and not only at the next TextRTF call.
    m_rtfCache = QString();
    m_rtfCacheRev = 0;
    markAllColoursStale();
}

std::vector<quint32> RichTextBox::lineColours(qsizetype line) const
{
    const QTextBlock a = document()->findBlockByNumber(firstBlockOfLine(line));
    const QTextBlock b = document()->findBlockByNumber(lastBlockOfLine(line));
    std::vector<quint32> out;
    if (!a.isValid() || !b.isValid())
        return out;
    // The range goes one past the last character, to take in the colour of the line break.
    const std::vector<quint16> indexes = plainColours(a.position(), b.position() + b.length());
    out.reserve(indexes.size());
    for (quint16 c : indexes)
        out.push_back(m_model->table.value(c, defaultColour()));
    // The result always has one entry for each character and one for the line break.
    out.resize(std::size_t(lineLength(line) + 1), defaultColour());
    return out;
}

void RichTextBox::setLineColours(qsizetype line, const std::vector<quint32> &colours)
{
    const int first = firstBlockOfLine(line), last = lastBlockOfLine(line);
    const QTextBlock a = document()->findBlockByNumber(first);
    const QTextBlock b = document()->findBlockByNumber(last);
    if (!a.isValid() || !b.isValid())
        return;
    bool changed = false;
    std::size_t k = 0;
    int soft = m_soft.beforePos(a.position());
    const int end = b.position() + b.length();
    for (int p = a.position(); p < end && std::size_t(p) < m_model->colours.size(); ++p) {
        const quint32 v = k < colours.size() ? colours[k] : defaultColour();
        // The default colour is index 0 without a search, and entries missing at the end of
        // `colours` count as the default.
        const quint16 idx = quint16(v == defaultColour() ? 0 : ensureColourIndex(v));
        if (soft < m_soft.size() && m_soft[soft].pos == p)
            ++soft; // a soft break takes the colour before it
        else
            ++k;
        if (m_model->colours[std::size_t(p)] != idx) {
            m_model->colours[std::size_t(p)] = idx;
            changed = true;
        }
    }
    // A line that has these colours already causes no repaint and keeps the cached RTF.
    if (changed) {
        ++m_colourRevision;
        markBlocksStale(first, last);
    }
}

// ---- input ----

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    // A handler may destroy the control, so this is tested after each call before a member is
    // used.
    QPointer<QPlainTextEdit> self(this);
    int code = keyCodeOf(*e);
    const int shift = shiftStateOf(*e);
    if (!m_enabled) {
        // Only Esc gets through, to the handlers: it cancels a running pass.
        if (e->key() == Qt::Key_Escape) {
            if (onKeyDown)
                onKeyDown(code, shift);
            int ascii = 27;
            if (self && onKeyPress)
                onKeyPress(ascii);
        }
        e->accept();
        return;
    }
    // One scope covers the handlers and the key itself, so what both change is reported together
    // at the end.
    EditScope scope(this);
    if (onKeyDown) {
        // Keys without a code of their own (accented letters, symbols off a US layout) start at 0:
        // only a handler that clears a real code consumes the key.
        const int code0 = code;
        onKeyDown(code, shift);
        if (!self)
            return;
        if (code0 != 0 && code == 0) {
            e->accept();
            return;
        }
    }
    const int ascii0 = keyAsciiOf(*e);
    int ascii = ascii0;
    // Reached only when onKeyDown let the key through, and only for keys that give a character.
    if (ascii0 != 0 && onKeyPress) {
        onKeyPress(ascii);
        if (!self)
            return;
        if (ascii == 0) {
            e->accept();
            return;
        }
    }
    // The handler put in another character, such as 65 for 97. A new event carries it, without
    // Ctrl, which could make a command of it.
    if (ascii != ascii0 && ascii >= 32) {
        QKeyEvent changed(e->type(), 0, e->modifiers() & ~Qt::ControlModifier, QString(QChar(ascii)));
        passKey(&changed);
        return;
    }
    if (ascii != ascii0) {
        // Of the codes below 32 only 13, 9 and 8 have an effect; with another one the key is
        // dropped.
        const int key = ascii == 13 ? Qt::Key_Return : ascii == 9 ? Qt::Key_Tab : ascii == 8 ? Qt::Key_Backspace : 0;
        if (key) {
            QKeyEvent changed(e->type(), key, Qt::NoModifier, QString(QChar(ascii)));
            passKey(&changed);
        }
        return;
    }
    // Esc ends here once the handlers have had it; accepted, it does not go on to the parent
    // widget.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    // One kind of line break: Shift+Enter would put in a U+2028 that a script file keeps.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
        passKey(&plain);
        return;
    }
    passKey(e);
}

void RichTextBox::passKey(QKeyEvent *e)
{
    // Without soft breaks blocks and lines are the same, and Qt's own handling is right for each
    // key.
    if (m_soft.empty()) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        // Beside a soft break, Backspace and Delete mean the character beyond it.
        const int block = c.blockNumber();
        if (key == Qt::Key_Backspace && c.atBlockStart() && block > 0 && m_soft.endsBlock(block - 1)) {
            // Moves the caret to the other side of the break first, so that Qt's Backspace takes
            // the character in front of it and not the break.
            c.movePosition(QTextCursor::PreviousCharacter);
            QPlainTextEdit::setTextCursor(c);
        } else if (key == Qt::Key_Delete && c.atBlockEnd() && m_soft.endsBlock(block)) {
            c.movePosition(QTextCursor::NextCharacter);
            QPlainTextEdit::setTextCursor(c);
        }
    }
    // Ctrl+Home and Ctrl+End mean the ends of the whole text and are left to Qt.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && !(e->modifiers() & Qt::ControlModifier) && moveToLineEnd(e))
        return;
    const int before = textCursor().position();
    // Both sides of a soft break have the same text position, which shows whether an arrow key
    // passed a character or only a break.
    const qsizetype beforeText = toTextPos(before);
    QPlainTextEdit::keyPressEvent(e);
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return;
    // A step over a soft break moved over no character: one more.
    for (int k = 0; k < 2; ++k) {
        const int now = textCursor().position();
        // An unchanged document position means the caret cannot go further, as at the end of the
        // text; a changed text position means the step is complete.
        if (now == before || toTextPos(now) != beforeText)
            break;
        QPlainTextEdit::keyPressEvent(e);
    }
}

// Home and End on a line in pieces go to the start and end of the line, not of the piece.
bool RichTextBox::moveToLineEnd(QKeyEvent *e)
{
    QTextCursor c = textCursor();
    const qsizetype line = m_soft.lineOfBlock(c.blockNumber());
    const int first = firstBlockOfLine(line), last = lastBlockOfLine(line);
    // A line in one piece is left to Qt.
    if (first == last)
        return false;
    const QTextBlock b = document()->findBlockByNumber(e->key() == Qt::Key_Home ? first : last);
    // End stops in front of the line's separator, not behind it.
    const int target = e->key() == Qt::Key_Home ? b.position() : b.position() + b.length() - 1;
    // With Shift the anchor stays, so the selection reaches to the new place.
    c.setPosition(target, (e->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    QPlainTextEdit::setTextCursor(c);
    e->accept();
    return true;
}

void RichTextBox::keyReleaseEvent(QKeyEvent *e)
{
    // A key held down sends release events as it repeats. They are swallowed, so onKeyUp comes
    // once, when the key is let go. With input off only Esc passes.
    if (e->isAutoRepeat() || (!m_enabled && e->key() != Qt::Key_Escape)) {
        e->accept();
        return;
    }
    int code = keyCodeOf(*e);
    if (onKeyUp) {
        QPointer<QPlainTextEdit> self(this);
        onKeyUp(code, shiftStateOf(*e));
        if (!self)
            return;
    }
    // Keys whose code is 0, from the start or because the handler cleared it, do not reach the
    // base class.
    if (code != 0)
        QPlainTextEdit::keyReleaseEvent(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    // Composed text comes in by this event and not by keyPressEvent, so it needs a scope of its
    // own.
    EditScope scope(this);
    QPlainTextEdit::inputMethodEvent(e);
}

void RichTextBox::mousePressEvent(QMouseEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    QPointer<QPlainTextEdit> self(this);
    if (onMouseDown) {
        const QPoint p = e->position().toPoint();
        // Called before the base class moves the caret, so the handler still finds the old
        // selection.
        onMouseDown(buttonOf(e->button()), shiftStateOf(e->modifiers()), p.x(), p.y());
        if (!self)
            return;
    }
    // Lets mouseReleaseEvent tell a click from a release whose press was not taken here.
    m_mousePressed = true;
    EditScope scope(this);
    QPlainTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    QPointer<QPlainTextEdit> self(this);
    {
        // The inner block ends the scope before onMouseUp, so a changed selection is reported
        // first.
        EditScope scope(this);
        QPlainTextEdit::mouseReleaseEvent(e);
    }
    if (!self)
        return;
    // Read and cleared before the handlers run, so one press gives at most one click.
    const bool wasPressed = m_mousePressed;
    m_mousePressed = false;
    if (onMouseUp) {
        const QPoint p = e->position().toPoint();
        onMouseUp(buttonOf(e->button()), shiftStateOf(e->modifiers()), p.x(), p.y());
        if (!self)
            return;
    }
    // The second press of a double click comes as its own event and does not set the flag, so its
    // release gives no second onClick.
    if (wasPressed && e->button() == Qt::LeftButton && onClick)
        onClick();
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    EditScope scope(this);
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void RichTextBox::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    // Dragging changes the selection as it goes; with the scope each move reports it at most once.
    EditScope scope(this);
    QPlainTextEdit::mouseMoveEvent(e);
}

void RichTextBox::wheelEvent(QWheelEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(e);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Qt asks this before it takes a paste or a drop, so input that is switched off refuses both
    // here.
    return m_enabled && source && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!m_enabled || !source || !source->hasText())
        return;
    // Plain text only: foreign formatting would break the dialect the colouring relies on.
    EditScope scope(this);
    QTextCursor c = textCursor();
    const int from = c.selectionStart();
    const int length = replaceDocRange(from, c.selectionEnd(), toDocText(source->text()), nullptr);
    // The caret goes behind the new text, with its soft breaks counted.
    c.setPosition(from + length);
    QPlainTextEdit::setTextCursor(c);
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    const QTextCursor c = textCursor();
    // Soft breaks are left out, so a long line stays one line wherever it is pasted. Line breaks
    // go out as LF. The caller gets ownership of the object.
    data->setText(plainSlice(c.selectionStart(), c.selectionEnd()));
    return data;
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *e)
{
    if (!m_enabled) {
        e->accept();
        return;
    }
    e->ignore(); // the document window offers its own menu
}

void RichTextBox::dragEnterEvent(QDragEnterEvent *e)
{
    if (!m_enabled) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(e);
}

void RichTextBox::dropEvent(QDropEvent *e)
{
    if (!m_enabled) {
        e->ignore();
        return;
    }
    // Moving text within the control deletes in one place and inserts in another; the scope makes
    // a single report of the two.
    EditScope scope(this);
    QPlainTextEdit::dropEvent(e);
}

} // namespace qv

namespace qv {

void RichTextBox::cut()
{
    if (!m_enabled)
        return;
    // The removal is reported when this scope ends, or later if a caller has one open.
    EditScope scope(this);
    QPlainTextEdit::cut();
}

void RichTextBox::paste()
{
    if (!m_enabled)
        return;
    // Qt hands the clipboard to insertFromMimeData, which cuts long lines into pieces; its own
    // scope nests in this one.
    EditScope scope(this);
    QPlainTextEdit::paste();
}

} // namespace qv
