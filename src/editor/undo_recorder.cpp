/*
 * Tracks how an edited text differs from earlier states without storing whole copies of them. The
 * current text lives in a gap buffer, and m_base and m_pending each describe an older text as one
 * stretch: where it differs now, and what stood there before. Each accepted edit widens both
 * stretches and then changes the buffer. compare trims the base stretch to the real difference,
 * hands it out as an undo record and restarts m_pending; materialise turns a stretch back into the
 * full older text.
 */
#include "editor/undo_recorder.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Boundary k of a text of length len falls between the two halves of a CR LF or a surrogate pair.
template <class At>
bool splitsPair(const At &at, qsizetype len, qsizetype k)
{
    // The ends of the text split nothing, and the test keeps both reads below in range.
    if (k <= 0 || k >= len)
        return false;
    const QChar a = at(k - 1);
    const QChar b = at(k);
    return (a == u'\r' && b == u'\n') || (a.isHighSurrogate() && b.isLowSurrogate());
}

// The common start is scanned forward, then the common end backward without overlapping it in
// either text; both may begin from lengths already known to be common. Characters are compared
// as they are (a NUL in a text is a character like any other).
template <class OldAt, class NewAt>
bool changedStretch(qsizetype m, qsizetype n, const OldAt &oldAt, const NewAt &newAt, qsizetype knownStart,
                    qsizetype knownEnd, qsizetype &start, qsizetype &oldEnd)
{
    const qsizetype shorter = std::min(m, n);
    qsizetype i = std::clamp<qsizetype>(knownStart, 0, shorter);
    // Texts of one length that agree up to their known common end agree everywhere.
    const qsizetype equalFrom = m == n ? n - std::clamp<qsizetype>(knownEnd, 0, n) : shorter;
    while (i < shorter && i < equalFrom && oldAt(i) == newAt(i))
        ++i;
    // Equal lengths and no difference found: the texts are the same, and start and oldEnd stay
    // unwritten.
    if (m == n && i >= equalFrom)
        return false;
    // The common end gets only what the common start left. For "aa" against "aaa" the start takes
    // 2 and the end 0, so the insertion is reported at 2.
    qsizetype s = std::clamp<qsizetype>(knownEnd, 0, shorter - i);
    while (s < shorter - i && oldAt(m - 1 - s) == newAt(n - 1 - s))
        ++s;
    // Moves a boundary outwards until no pair is cut in either text. For "a\r\nb" against "a\rb"
    // the start falls back from 2 to 1, so the whole CR LF counts as replaced. Shrinking either
    // side cannot make the two overlap.
    while (splitsPair(oldAt, m, i) || splitsPair(newAt, n, i))
        --i;
    while (s > 0 && (splitsPair(oldAt, m, m - s) || splitsPair(newAt, n, n - s)))
        --s;
    start = i;
    oldEnd = m - s;
    return true;
}

} // namespace

// ChangeEnd is a position in OldText, just past the change. "abcd" against "abXYd" gives 2 and 3;
// both are equal for a pure insertion. They are set only when the result is true.
bool FindChangedRange(qsizetype &ChangeStart, qsizetype &ChangeEnd, const QString &OldText,
                      const QString &NewText)
{
    const auto oldAt = [&OldText](qsizetype i) { return OldText[i]; };
    const auto newAt = [&NewText](qsizetype i) { return NewText[i]; };
    return changedStretch(OldText.size(), NewText.size(), oldAt, newAt, 0, 0, ChangeStart, ChangeEnd);
}

// ---- GapText ----

void GapText::assign(const QString &text)
{
    m_buf = text;
    m_buf.detach();
    // An empty gap at the end means the buffer is exactly the text.
    m_gapStart = m_buf.size();
    m_gap = 0;
}

// Shifts only the characters between the old and the new gap position, so edits close together are
// cheap. `pos` does not count the gap.
void GapText::moveGap(qsizetype pos)
{
    QChar *d = m_buf.data();
    if (pos < m_gapStart)
        std::memmove(d + pos + m_gap, d + pos, std::size_t(m_gapStart - pos) * sizeof(QChar));
    else if (pos > m_gapStart)
        std::memmove(d + m_gapStart, d + m_gapStart + m_gap, std::size_t(pos - m_gapStart) * sizeof(QChar));
    m_gapStart = pos;
}

QString GapText::mid(qsizetype pos, qsizetype len) const
{
    // Clamping lets callers pass a length that runs past the end, as materialise does for the
    // tail.
    pos = std::clamp<qsizetype>(pos, 0, size());
    len = std::clamp<qsizetype>(len, 0, size() - pos);
    const QChar *d = m_buf.constData();
    if (pos + len <= m_gapStart)
        return QString(d + pos, len);
    if (pos >= m_gapStart)
        return QString(d + pos + m_gap, len);
    QString out;
    out.reserve(len);
    out.append(d + pos, m_gapStart - pos);
    out.append(d + m_gapStart + m_gap, pos + len - m_gapStart);
    return out;
}

// Needs a range inside the text, which edit checks. With the gap moved to pos, the removed
// characters lie right behind it, so widening the gap deletes them.
void GapText::replace(qsizetype pos, qsizetype removed, const QString &added)
{
    moveGap(pos);
    m_gap += removed;
    const qsizetype need = added.size();
    if (need > m_gap) {
        // Grows with room to spare so that later insertions rarely reallocate: 10 characters into
        // a gap of 4 in a buffer of 160000 add 6 + 10000.
        const qsizetype extra = need - m_gap + std::max<qsizetype>(4096, m_buf.size() / 16);
        const qsizetype oldSize = m_buf.size();
        const qsizetype tail = oldSize - (m_gapStart + m_gap);
        m_buf.resize(oldSize + extra);
        QChar *d = m_buf.data();
        std::memmove(d + m_gapStart + m_gap + extra, d + m_gapStart + m_gap, std::size_t(tail) * sizeof(QChar));
        m_gap += extra;
    }
    std::memcpy(m_buf.data() + m_gapStart, added.constData(), std::size_t(need) * sizeof(QChar));
    m_gapStart += need;
    m_gap -= need;
}

// ---- UndoRecorder ----

void UndoRecorder::reset(const QString &text)
{
    m_text.assign(text);
    m_base = Stretch();
    m_pending = Stretch();
}

// Keeps the rule that putting oldText in place of the `length` characters at start gives the older
// text. From "abcdef", replacing "c" by "XY" gives start 2, length 2, "c"; deleting "Yd" then
// gives length 1 and "cd".
void UndoRecorder::cover(Stretch &s, qsizetype pos, qsizetype removed, qsizetype added) const
{
    if (s.none) {
        s.none = false;
        s.start = pos;
        s.length = 0;
        s.oldText.clear();
    }
    // The stretch grows to take in the characters the edit replaces, which it held unchanged.
    if (pos < s.start) {
        s.oldText.prepend(m_text.mid(pos, s.start - pos));
        s.length += s.start - pos;
        s.start = pos;
    }
    // `end` is a position in the current text. An edit beyond it also takes in the untouched
    // characters between, because a stretch is a single run.
    const qsizetype end = s.start + s.length;
    if (pos + removed > end) {
        s.oldText.append(m_text.mid(end, pos + removed - end));
        s.length += pos + removed - end;
    }
    s.length += added - removed;
}

bool UndoRecorder::edit(qsizetype pos, qsizetype removed, const QString &added)
{
    if (pos < 0 || removed < 0 || pos + removed > m_text.size())
        return false;
    // An edit without effect succeeds and opens no stretch.
    if (removed == 0 && added.isEmpty())
        return true;
    // Both stretches must be widened before the replace, since cover copies the characters about
    // to vanish from m_text.
    cover(m_base, pos, removed, added.size());
    cover(m_pending, pos, removed, added.size());
    m_text.replace(pos, removed, added);
    return true;
}

QString UndoRecorder::materialise(const Stretch &s) const
{
    if (s.none)
        return m_text.toString();
    QString out;
    out.reserve(m_text.size() - s.length + s.oldText.size());
    out += m_text.mid(0, s.start);
    out += s.oldText;
    out += m_text.mid(s.start + s.length, m_text.size());
    return out;
}

void UndoRecorder::resync(const QString &text)
{
    // Both older texts are rebuilt first, because the stretches only make sense against the text
    // that assign replaces.
    const QString base = baseText();
    const QString pending = pendingBaseText();
    m_text.assign(text);
    const auto stretchFrom = [&text](const QString &old) {
        Stretch s;
        qsizetype start = 0, oldEnd = 0;
        if (FindChangedRange(start, oldEnd, old, text)) {
            s.none = false;
            s.start = start;
            s.oldText = old.mid(start, oldEnd - start);
            // What follows the change has the same length in both texts, so the new length is the
            // rest after start and that common tail.
            s.length = text.size() - (old.size() - oldEnd) - start;
        }
        return s;
    };
    m_base = stretchFrom(base);
    m_pending = stretchFrom(pending);
}

bool UndoRecorder::compare(qsizetype &ChangeStart, qsizetype &ChangeEnd, cUndoElement &record)
{
    const qsizetype n = m_text.size();
    if (m_base.none)
        return false;
    const Stretch &b = m_base;
    const qsizetype oldLen = b.oldText.size();
    // Length of the base text: the current length with the stretch's present characters swapped
    // for its old ones.
    const qsizetype m = n - b.length + oldLen;
    const auto newAt = [this](qsizetype i) { return m_text.at(i); };
    // Reads the base text by position without building it: before the stretch, inside oldText, or
    // after it with the shift in length taken out.
    const auto oldAt = [this, &b, oldLen](qsizetype i) {
        if (i < b.start)
            return m_text.at(i);
        if (i < b.start + oldLen)
            return b.oldText[i - b.start];
        return m_text.at(i - oldLen + b.length);
    };
    qsizetype start = 0, oldEnd = 0;
    // Everything outside the stretch is known to be equal, so only the stretch is scanned. Typing
    // a character and deleting it again ends here, and the base stretch is dropped.
    if (!changedStretch(m, n, oldAt, newAt, b.start, n - (b.start + b.length), start, oldEnd)) {
        m_base = Stretch();
        return false;
    }
    const qsizetype newEnd = oldEnd - m + n;
    // Mostly a piece of the remembered stretch; the pair widening may take in one character
    // of the copy on either side.
    QString old;
    old.reserve(oldEnd - start);
    for (qsizetype i = start; i < oldEnd; ++i)
        old.append(oldAt(i));
    // Assigned only after `old` is complete, since oldAt reads m_base through b. The base text
    // itself stays the same, so later edits still add to this change until baseIsText or reset.
    Stretch tight;
    tight.none = false;
    tight.start = start;
    tight.length = newEnd - start;
    tight.oldText = old;
    m_base = tight;
    m_pending = Stretch();

    ChangeStart = start;
    ChangeEnd = oldEnd;
    // Replacing lLength characters at iStart by sText turns the current text back into the base
    // text.
    record.iStart = start;
    record.lLength = newEnd - start;
    record.sText = old;
    return true;
}

// Makes the current text the starting point for both stretches without copying any of it.
void UndoRecorder::baseIsText()
{
    m_base = Stretch();
    m_pending = Stretch();
}

} // namespace qv
