#pragma once
// The comparison behind undo and redo, and the recorder's own copy of the text.
//
// A record is the one stretch in which the text before a change and the text after it differ.
// FindChangedRange finds it on two whole texts. UndoRecorder finds the same stretch without
// reading the whole text per keystroke: it keeps its own copy of the text from the control's
// edit reports and remembers, as stretches of that copy, where the texts that the comparison
// starts from still differ from it.

#include "common/records.h"

#include <QString>

namespace qv {

// The stretch in which OldText and NewText differ: ChangeStart is where it starts, ChangeEnd
// where it ends in OldText (exclusive); it ends at ChangeEnd - Len(OldText) + Len(NewText) in
// NewText. False (both left alone) when the texts are equal. Texts are compared as Unicode; the
// stretch is widened so that it never splits a CR LF pair or a surrogate pair in either text.
bool FindChangedRange(qsizetype &ChangeStart, qsizetype &ChangeEnd, const QString &OldText,
                      const QString &NewText);

// Text kept with a gap at the last edit, so that typing in one place costs no move of the rest.
class GapText {
public:
    void assign(const QString &text);
    qsizetype size() const { return m_buf.size() - m_gap; }
    QChar at(qsizetype i) const { return i < m_gapStart ? m_buf[i] : m_buf[i + m_gap]; }
    QString mid(qsizetype pos, qsizetype len) const;
    QString toString() const { return mid(0, size()); }
    void replace(qsizetype pos, qsizetype removed, const QString &added);

private:
    void moveGap(qsizetype pos);

    QString m_buf;
    qsizetype m_gapStart = 0;
    qsizetype m_gap = 0;
};

class UndoRecorder {
public:
    // The text that the control holds now; the comparison starts from it, nothing is pending.
    void reset(const QString &text);
    // The control replaced `removed` characters at `pos` by `added` (positions in Text).
    // False when the report does not fit the copy (it is then left as it was).
    bool edit(qsizetype pos, qsizetype removed, const QString &added);
    // The copy was found to differ from the control: take the control's text, and keep every
    // base as it was, so the next comparison still covers what changed.
    void resync(const QString &text);

    // LastText: the text after the latest change.
    qsizetype size() const { return m_text.size(); }
    QString text() const { return m_text.toString(); }
    // UndoBaseText: the text the next comparison starts from.
    QString baseText() const { return materialise(m_base); }
    // PendingBaseText: the text as the last comparison saw it.
    QString pendingBaseText() const { return materialise(m_pending); }

    // FindChangedRange(ChangeStart, ChangeEnd, UndoBaseText, LastText), with its record; the
    // pending base becomes LastText.
    bool compare(qsizetype &ChangeStart, qsizetype &ChangeEnd, cUndoElement &record);
    // UndoBaseText := PendingBaseText.
    void takePendingBase() { m_base = m_pending; }
    // UndoBaseText := LastText (and the pending base too: a program change moved the text).
    void baseIsText();

private:
    // Where a remembered text differs from the copy: its characters [start, start + oldText's
    // length) became the copy's [start, start + length). None: the two are equal.
    struct Stretch {
        bool none = true;
        qsizetype start = 0;
        qsizetype length = 0;
        QString oldText;
    };
    void cover(Stretch &s, qsizetype pos, qsizetype removed, qsizetype added) const;
    QString materialise(const Stretch &s) const;

    GapText m_text;
    Stretch m_base;
    Stretch m_pending;
};

} // namespace qv
