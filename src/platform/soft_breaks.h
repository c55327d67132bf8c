#pragma once
// The soft breaks of the text control's document: block separators put into a long line so
// that Qt lays out and shapes it in pieces of bounded length. They are no part of the text:
// positions, Text and RTF pass over them. Kept in document order.

#include <algorithm>
#include <vector>

namespace qv {

class SoftBreaks {
public:
    struct Break {
        int pos;   // document position of the separator
        int block; // number of the block it ends
    };

    bool empty() const { return m_breaks.empty(); }
    int size() const { return int(m_breaks.size()); }
    const Break &operator[](int i) const { return m_breaks[std::size_t(i)]; }

    // The document changed: `removed` characters at `from` became `added`, and the number of
    // blocks changed by `blockDelta`. Breaks in the removed range are gone; returns how many.
    int change(int from, int removed, int added, int blockDelta)
    {
        const auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), from, byPos);
        const auto last = std::lower_bound(first, m_breaks.end(), from + removed, byPos);
        const int gone = int(last - first);
        for (auto it = last; it != m_breaks.end(); ++it) {
            it->pos += added - removed;
            it->block += blockDelta;
        }
        m_breaks.erase(first, last);
        return gone;
    }
    // The separator at `pos`, already in the document and counted by change(), is soft.
    void add(int pos, int block)
    {
        m_breaks.insert(std::lower_bound(m_breaks.begin(), m_breaks.end(), pos, byPos), Break{pos, block});
    }

    // Breaks in document order, all after those there and before any that follow them.
    void addRun(const std::vector<Break> &run)
    {
        if (run.empty())
            return;
        const auto at = std::lower_bound(m_breaks.begin(), m_breaks.end(), run.front().pos, byPos);
        m_breaks.insert(at, run.begin(), run.end());
    }
    template <class Keep>
    void keepIf(Keep keep)
    {
        m_breaks.erase(std::remove_if(m_breaks.begin(), m_breaks.end(), [&](const Break &b) { return !keep(b.pos); }),
                       m_breaks.end());
    }

    // Breaks at document positions before `pos`.
    int beforePos(int pos) const
    {
        return int(std::lower_bound(m_breaks.begin(), m_breaks.end(), pos, byPos) - m_breaks.begin());
    }
    // Breaks ending the blocks before `block`.
    int beforeBlock(int block) const
    {
        return int(std::lower_bound(m_breaks.begin(), m_breaks.end(), block,
                                    [](const Break &b, int n) { return b.block < n; })
                   - m_breaks.begin());
    }
    bool endsBlock(int block) const
    {
        const int i = beforeBlock(block);
        return i < size() && m_breaks[std::size_t(i)].block == block;
    }
    int lineOfBlock(int block) const { return block - beforeBlock(block); }
    // Break i ends a block of line (block - i); those lines do not decrease along the list.
    int firstBlockOfLine(int line) const
    {
        const Break *base = m_breaks.data();
        const auto it = std::partition_point(m_breaks.begin(), m_breaks.end(), [base, line](const Break &b) {
            return b.block - int(&b - base) < line;
        });
        return line + int(it - m_breaks.begin());
    }
    // Position without the soft breaks <-> document position. A position at a break has two
    // document positions: before it (end of a piece) or after it (start of the next).
    int toPlain(int docPos) const { return docPos - beforePos(docPos); }
    int toDoc(int plainPos, bool afterBreak) const
    {
        // Break i is at plain position pos - i, which does not decrease along the list.
        int lo = 0, hi = size();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int at = m_breaks[std::size_t(mid)].pos - mid;
            if (at < plainPos || (afterBreak && at == plainPos))
                lo = mid + 1;
            else
                hi = mid;
        }
        return plainPos + lo;
    }

private:
    static bool byPos(const Break &b, int pos) { return b.pos < pos; }
    std::vector<Break> m_breaks;
};

} // namespace qv
