#pragma once
// A sequence with a gap at the last place it was changed: an insertion or removal there costs
// the change plus the distance the gap moves, not the length of the sequence. Typing keeps the
// gap at the caret, so a key costs the same in a document of any size.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qv {

template <class T>
class GapBuffer {
public:
    std::size_t size() const { return m_buf.size() - gapLength(); }
    bool empty() const { return size() == 0; }

    const T &operator[](std::size_t i) const { return m_buf[i < m_gapStart ? i : i + gapLength()]; }
    T &operator[](std::size_t i) { return m_buf[i < m_gapStart ? i : i + gapLength()]; }
    const T &back() const { return (*this)[size() - 1]; }
    T &back() { return (*this)[size() - 1]; }

    void assign(std::size_t n, const T &value)
    {
        m_buf.assign(n, value);
        m_gapStart = m_gapEnd = n;
    }
    GapBuffer &operator=(std::vector<T> &&v)
    {
        m_buf = std::move(v);
        m_gapStart = m_gapEnd = m_buf.size();
        return *this;
    }
    bool operator==(const std::vector<T> &v) const
    {
        return size() == v.size() && std::equal(v.begin(), v.begin() + std::ptrdiff_t(m_gapStart), m_buf.begin())
            && std::equal(v.begin() + std::ptrdiff_t(m_gapStart), v.end(), m_buf.begin() + std::ptrdiff_t(m_gapEnd));
    }

    void erase(std::size_t pos, std::size_t n)
    {
        moveGap(pos);
        m_gapEnd += std::min(n, m_buf.size() - m_gapEnd);
    }
    void insert(std::size_t pos, std::size_t n, const T &value)
    {
        makeRoom(pos, n);
        std::fill_n(m_buf.begin() + std::ptrdiff_t(m_gapStart), n, value);
        m_gapStart += n;
    }
    template <class It>
    void insert(std::size_t pos, It first, It last)
    {
        const std::size_t n = std::size_t(std::distance(first, last));
        makeRoom(pos, n);
        std::copy(first, last, m_buf.begin() + std::ptrdiff_t(m_gapStart));
        m_gapStart += n;
    }
    void resize(std::size_t n, const T &value)
    {
        const std::size_t s = size();
        if (n < s)
            erase(n, s - n);
        else if (n > s)
            insert(s, n - s, value);
    }
    // The elements in one piece (the gap goes to the end).
    const T *data()
    {
        moveGap(size());
        return m_buf.data();
    }
    // Writes `values` from pos on and the rest up to the end as `fill`.
    void overwriteFrom(std::size_t pos, const std::vector<T> &values, const T &fill)
    {
        moveGap(size());
        const std::size_t n = std::min(values.size(), size() - std::min(pos, size()));
        std::copy_n(values.begin(), n, m_buf.begin() + std::ptrdiff_t(pos));
        std::fill(m_buf.begin() + std::ptrdiff_t(pos + n), m_buf.begin() + std::ptrdiff_t(m_gapStart), fill);
    }

private:
    std::size_t gapLength() const { return m_gapEnd - m_gapStart; }

    void moveGap(std::size_t pos)
    {
        pos = std::min(pos, size());
        if (pos < m_gapStart) {
            const std::size_t k = m_gapStart - pos;
            std::move_backward(m_buf.begin() + std::ptrdiff_t(pos), m_buf.begin() + std::ptrdiff_t(m_gapStart),
                               m_buf.begin() + std::ptrdiff_t(m_gapEnd));
            m_gapStart -= k;
            m_gapEnd -= k;
        } else if (pos > m_gapStart) {
            const std::size_t k = pos - m_gapStart;
            std::move(m_buf.begin() + std::ptrdiff_t(m_gapEnd), m_buf.begin() + std::ptrdiff_t(m_gapEnd + k),
                      m_buf.begin() + std::ptrdiff_t(m_gapStart));
            m_gapStart += k;
            m_gapEnd += k;
        }
    }
    void makeRoom(std::size_t pos, std::size_t n)
    {
        moveGap(pos);
        if (gapLength() >= n)
            return;
        // Grow by a share of the size, so that many insertions cost little each.
        const std::size_t grow = std::max(n - gapLength(), std::max<std::size_t>(64, size() / 8));
        m_buf.insert(m_buf.begin() + std::ptrdiff_t(m_gapEnd), grow, T());
        m_gapEnd += grow;
    }

    std::vector<T> m_buf;
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
};

} // namespace qv
