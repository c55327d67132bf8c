/*
 * Checks how an edit is reduced to one undo record: a position, the length of the new stretch and
 * the old text to put back there. The first test feeds fixed pairs of texts to FindChangedRange
 * and undoes the records found. The second drives an UndoRecorder with random edits beside a plain
 * model that keeps whole texts, with findRecord as the reference. The last covers refused edits
 * and a resync.
 */
#include "editor/undo_recorder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The record keeps its defaults when differ is false, so check differ before reading it.
struct Found {
    bool differ = false;
    cUndoElement record;
};

Found findRecord(const QString &oldText, const QString &newText)
{
    Found f;
    qsizetype start = -1, end = -1;
    f.differ = FindChangedRange(start, end, oldText, newText);
    if (f.differ) {
        f.record.iStart = start;
        // end counts in the old text, so the unchanged tail is oldText.size() - end long. For
        // "abcd" to "axyd", start is 1, end is 3 and the tail is 1, which gives 4 - 1 - 1 = 2.
        f.record.lLength = newText.size() - (oldText.size() - end) - start;
        f.record.sText = oldText.mid(start, end - start);
    }
    return f;
}

// What undoing the record does to the text.
QString undone(QString text, const cUndoElement &r)
{
    return text.replace(r.iStart, r.lLength, r.sText);
}

} // namespace

TEST(FindChangedRange, FindsTheOneStretchThatDiffers)
{
    struct Case {
        const char *what;
        QString oldText, newText;
        bool differ;
        qsizetype start, newLength;
        QString oldStretch;
    };
    const QString grin = QStringLiteral("\U0001F600");
    const QString beam = QStringLiteral("\U0001F601");
    // Positions count UTF-16 units, so an emoji takes 2. Where the texts share just half of a CR
    // LF or of a surrogate pair, the expected stretch widens to the whole: "x\r" to "x\r\n" starts
    // at 1, not 2. Among equal letters the front is matched first, so "hello" to "helo" loses the
    // l at 3.
    const Case cases[] = {
        {"insert at start", "bc", "abc", true, 0, 1, ""},
        {"insert in middle", "ac", "abc", true, 1, 1, ""},
        {"insert at end", "ab", "abc", true, 2, 1, ""},
        {"delete at start", "abc", "bc", true, 0, 0, "a"},
        {"delete in middle", "abc", "ac", true, 1, 0, "b"},
        {"delete at end", "abc", "ab", true, 2, 0, "c"},
        {"replace at start", "abc", "xbc", true, 0, 1, "a"},
        {"replace in middle", "abcd", "axyd", true, 1, 2, "bc"},
        {"replace at end", "abc", "abxy", true, 2, 2, "c"},
        {"one of two equal letters", "hello", "helo", true, 3, 0, "l"},
        {"empty to text", "", "text", true, 0, 4, ""},
        {"text to empty", "text", "", true, 0, 0, "text"},
        {"equal texts", "same\r\ntext", "same\r\ntext", false, 0, 0, ""},
        {"both empty", "", "", false, 0, 0, ""},
        {"enter before a line break", "ab\r\ncd", "ab\r\n\r\ncd", true, 4, 2, ""},
        {"line break removed", "ab\r\n\r\ncd", "ab\r\ncd", true, 4, 0, "\r\n"},
        {"line break completed", "x\r", "x\r\n", true, 1, 2, "\r"},
        {"line break split at its end", "a\r\n", "b\n", true, 0, 2, "a\r\n"},
        {"emoji replaced", "a" + grin + "b", "a" + beam + "b", true, 1, 2, grin},
        {"emoji's first half changed", grin, QString(QChar(0xD83E)) + QChar(0xDE00), true, 0, 2, grin},
        {"emoji typed after its twin", grin, grin + grin, true, 2, 2, ""},
        {"letters beyond an 8-bit code page", QStringLiteral("Жук 漢字"), QStringLiteral("Жак 漢子"), true, 1, 5,
         QStringLiteral("ук 漢字")},
        {"a NUL appended", QString(QLatin1Char('a')), QString(QLatin1Char('a')) + QChar(0), true, 1, 1, ""},
    };
    for (const Case &c : cases) {
        const Found f = findRecord(c.oldText, c.newText);
        ASSERT_EQ(f.differ, c.differ) << c.what;
        if (!c.differ)
            continue;
        EXPECT_EQ(f.record.iStart, c.start) << c.what;
        EXPECT_EQ(f.record.lLength, c.newLength) << c.what;
        EXPECT_EQ(f.record.sText, c.oldStretch) << c.what;
        EXPECT_EQ(undone(c.newText, f.record), c.oldText) << c.what;
    }
}

// The recorder's copy, fed only with edit reports, gives the records that comparing the whole
// texts gives, while its bases move as the window moves them.
TEST(UndoRecorder, RecordsEqualTheWholeTextComparison)
{
    // The fixed seed repeats the same sequence on each run, so the round and step named in a
    // failure can be reached again.
    QRandomGenerator rng(17);
    // Lone "\r" and "\n" can meet and form one line break, the two emoji share their first half,
    // and "" gives edits that just delete or change nothing.
    const QStringList pieces = {"a", "b", "ab", "\r\n", "\r", "\n", QStringLiteral("\U0001F600"),
                                QStringLiteral("\U0001F601"), QStringLiteral("Ж"), "", "aaaa", "\r\n\r\n"};
    for (int round = 0; round < 40; ++round) {
        QString text;
        for (int k = int(rng.bounded(30)); k > 0; --k)
            text += pieces[int(rng.bounded(pieces.size()))];
        UndoRecorder rec;
        rec.reset(text);
        // base models the text that the next record is measured from; pending is the text at the
        // last comparison that found a difference.
        QString base = text, pending = text;
        for (int step = 0; step < 60; ++step) {
            const int what = int(rng.bounded(10));
            if (what < 6) {
                // bounded() excludes its limit, so the + 1 lets an edit fall at the very end of
                // the text, or in an empty one.
                const qsizetype pos = rng.bounded(int(text.size()) + 1);
                const qsizetype removed = rng.bounded(int(qMin<qsizetype>(text.size() - pos, 6)) + 1);
                const QString added = pieces[int(rng.bounded(pieces.size()))];
                ASSERT_TRUE(rec.edit(pos, removed, added));
                text.replace(pos, removed, added);
            } else if (what < 8) {
                qsizetype start = -1, end = -1;
                cUndoElement r;
                const Found expected = findRecord(base, text);
                ASSERT_EQ(rec.compare(start, end, r), expected.differ) << round << "/" << step;
                if (expected.differ) {
                    EXPECT_EQ(r.iStart, expected.record.iStart);
                    EXPECT_EQ(r.lLength, expected.record.lLength);
                    EXPECT_EQ(r.sText, expected.record.sText);
                    EXPECT_EQ(start, expected.record.iStart);
                    EXPECT_EQ(end, expected.record.iStart + expected.record.sText.size());
                    pending = text;
                }
            } else if (what < 9) {
                rec.takePendingBase();
                // Edits made after that comparison stay out of the base, so the next record still
                // covers them.
                base = pending;
            } else {
                rec.baseIsText();
                base = pending = text;
            }
            ASSERT_EQ(rec.text(), text) << round << "/" << step;
            ASSERT_EQ(rec.baseText(), base) << round << "/" << step;
            ASSERT_EQ(rec.pendingBaseText(), pending) << round << "/" << step;
        }
    }
}

TEST(UndoRecorder, RefusesReportsOutsideItsTextAndResyncsKeepingTheBase)
{
    UndoRecorder rec;
    rec.reset(QStringLiteral("one two"));
    // The text is 7 long, and 5 + 3 = 8 would run past its end. A refused report must leave the
    // copy as it was.
    EXPECT_FALSE(rec.edit(5, 3, QStringLiteral("x")));
    EXPECT_FALSE(rec.edit(-1, 0, QStringLiteral("x")));
    EXPECT_EQ(rec.text(), QStringLiteral("one two"));

    // The control holds other text than the copy: the next record still starts from the base.
    rec.resync(QStringLiteral("one 2"));
    qsizetype start = 0, end = 0;
    cUndoElement r;
    ASSERT_TRUE(rec.compare(start, end, r));
    EXPECT_EQ(r.iStart, 4);
    EXPECT_EQ(r.lLength, 1);
    EXPECT_EQ(r.sText, QStringLiteral("two"));
}
