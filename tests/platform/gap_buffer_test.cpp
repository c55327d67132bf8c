// The gap buffer against a plain vector under the same random edits, near one place (as
// typing does) and far apart.

#include "platform/gap_buffer.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

using qv::GapBuffer;

// Both containers get the same calls at the same index, and the vector's result is taken as the
// right one after each step.
TEST(GapBuffer, AgreesWithAVectorUnderRandomEdits)
{
    // The fixed seed repeats the same edits on each run, so the round and step printed by a
    // failure can be reached again.
    QRandomGenerator rng(1912);
    for (int round = 0; round < 50; ++round) {
        GapBuffer<int> g;
        std::vector<int> v;
        g.assign(std::size_t(rng.bounded(40)), 7);
        v.assign(g.size(), 7);
        std::size_t at = 0;
        for (int step = 0; step < 400; ++step) {
            // A resize can leave the index behind the new end, so it is drawn again before it is
            // used as an iterator offset.
            if (rng.bounded(4) == 0 || at > v.size())
                at = std::size_t(rng.bounded(int(v.size()) + 1)); // a jump, else near the last edit
            switch (rng.bounded(6)) {
            case 0: {
                const std::size_t n = std::size_t(rng.bounded(5));
                g.insert(at, n, step);
                v.insert(v.begin() + std::ptrdiff_t(at), n, step);
                at += n;
                break;
            }
            case 1: {
                // The index stays put here, so the next edit can land in front of these three
                // values; case 0 moves past what it inserted.
                const std::vector<int> some = {step, -step, step * 2};
                g.insert(at, some.begin(), some.end());
                v.insert(v.begin() + std::ptrdiff_t(at), some.begin(), some.end());
                break;
            }
            case 2: {
                // The count is cut to what follows the index: with size 10 and index 8, at most 2
                // go.
                const std::size_t n = std::min<std::size_t>(std::size_t(rng.bounded(4)), v.size() - at);
                g.erase(at, n);
                v.erase(v.begin() + std::ptrdiff_t(at), v.begin() + std::ptrdiff_t(at + n));
                break;
            }
            case 3:
                // The index may equal the size, which is a place to insert but not an element.
                if (at < v.size()) {
                    g[at] = -1;
                    v[at] = -1;
                }
                break;
            case 4: {
                const std::size_t n = std::size_t(rng.bounded(int(v.size()) + 5));
                g.resize(n, 3);
                v.resize(n, 3);
                break;
            }
            default: {
                const std::size_t from = std::size_t(rng.bounded(int(v.size()) + 1));
                const std::vector<int> some = {1, 2};
                // Writing starts at the given index, the rest is filled with 0 and the size stays:
                // five elements from index 1 end in 1, 2, 0, 0, and from index 4 just the 1 fits.
                g.overwriteFrom(from, some, 0);
                for (std::size_t k = from; k < v.size(); ++k)
                    v[k] = k - from < some.size() ? some[k - from] : 0;
                break;
            }
            }
            ASSERT_EQ(g.size(), v.size()) << round << "/" << step;
            ASSERT_TRUE(g == v) << round << "/" << step;
        }
        ASSERT_TRUE(std::equal(v.begin(), v.end(), g.data())) << round;
    }
}
