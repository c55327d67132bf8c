/*
 * Checks the keyed, 1-based Collection, the record types stored in it and a few number and colour
 * helpers. Failures are read as error numbers: errorOf runs a call and turns a CollectionError
 * into its number, so a test can tell a duplicate key (457) from a missing key (5) and a bad
 * position (9). Larger tests drive a Collection through long series of additions and removals, one
 * against a plain vector as the model, one against a time limit.
 */
#include "common/collection.h"
#include "common/records.h"
#include "common/usefull_bits.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Gives 0 when f returns normally. An exception of another type is not caught here and fails the
// test.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const CollectionError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(Collection, ErrorCodesAndUnchangedOnFailure)
{
    Collection<int> c;
    c.add(1, QStringLiteral("Function"));
    c.add(2);
    // Keys compare without regard to case, so FUNCTION collides with Function. The refused value
    // must not be left behind: the count stays 2.
    EXPECT_EQ(errorOf([&] { c.add(3, QStringLiteral("FUNCTION")); }), 457);
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(errorOf([&] { c.item(QStringLiteral("nope")); }), 5);
    EXPECT_EQ(errorOf([&] { c.remove(QStringLiteral("nope")); }), 5);
    // Positions run from 1 to count, so with two items both 0 and 3 are out of range.
    EXPECT_EQ(errorOf([&] { c.item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(3); }), 9);
    EXPECT_EQ(errorOf([&] { c.remove(3); }), 9);
    EXPECT_EQ(c.item(QStringLiteral("fUnCtIoN")), 1);
    // Unlike item and remove, find and removeKey report a missing key by their result and do not
    // throw.
    EXPECT_EQ(c.find(QStringLiteral("x")), nullptr);
    EXPECT_FALSE(c.removeKey(QStringLiteral("x")));
}

TEST(Collection, UnkeyedKeepsDuplicatesAndKeysSurviveRemoval)
{
    Collection<QString> c;
    c.add(QStringLiteral("a"));
    c.add(QStringLiteral("a"));
    c.add(QStringLiteral("b"), QStringLiteral("Kb"));
    c.add(QStringLiteral("c"), QStringLiteral("Kc"));
    // Later items move down one place and take their keys along: Kb goes from position 3 to 2, and
    // kc still leads to c.
    c.remove(1);
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(1), QStringLiteral("a"));
    EXPECT_EQ(c.item(QStringLiteral("kc")), QStringLiteral("c"));
    EXPECT_EQ(c.keyAt(2), QStringLiteral("Kb"));
    ClearCollection(c);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_FALSE(c.contains(QStringLiteral("Kb")));
}

TEST(Records, WordAndColWordAddToFirstDefinitionWins)
{
    Collection<Word> words;
    Word a;
    a.Name = QStringLiteral("Print");
    WrdAct act;
    act.Delimeter = QStringLiteral("(");
    act.Action = WrdAct::ShowTip;
    // The trigger goes into a before a goes into words. The count of 1 at the end then shows that
    // the kept record is a, since b has no actions.
    act.addTo(a.Actions);
    a.addTo(words);
    Word b;
    b.Name = QStringLiteral("PRINT");
    EXPECT_NO_THROW(b.addTo(words));
    ASSERT_EQ(words.count(), 1);
    EXPECT_EQ(words.item(1).Name, QStringLiteral("Print"));
    EXPECT_EQ(words.item(QStringLiteral("print")).Actions.count(), 1);

    Collection<colWord> cols;
    colWord x;
    x.StartWord = QStringLiteral("If");
    x.Colour = 1;
    colWord y = x;
    y.StartWord = QStringLiteral("IF");
    y.Colour = 2;
    x.addTo(cols);
    y.addTo(cols);
    ASSERT_EQ(cols.count(), 1);
    EXPECT_EQ(cols.item(1).Colour, 1);
}

TEST(Records, WrdActAddToRejectsDuplicateTrigger)
{
    Collection<WrdAct> actions;
    WrdAct a;
    a.Delimeter = QStringLiteral(".");
    a.Action = 2;
    a.addTo(actions);
    // The copy has the same Delimeter and a different Action, so the delimiter alone makes the
    // duplicate. Here addTo throws, where Word and colWord quietly keep the first.
    WrdAct b = a;
    b.Action = 1;
    EXPECT_EQ(errorOf([&] { b.addTo(actions); }), 457);
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.item(1).Action, 2);
}

TEST(Records, WrdActWordLists)
{
    WrdAct a;
    // Reading one entry throws when there is none, while the fill methods give an empty list.
    EXPECT_EQ(errorOf([&] { a.wordList(1); }), 9);   // before any count
    EXPECT_TRUE(a.fillWordList().isEmpty());
    a.setNumberOfWords(5);
    for (int i = 1; i <= 5; ++i) {
        a.setWordList(i, QStringLiteral("w%1").arg(i));
        a.setIconList(i, i);
    }
    EXPECT_EQ(errorOf([&] { a.setWordList(6, QString()); }), 9);
    EXPECT_EQ(errorOf([&] { a.iconList(0); }), 9);

    a.setNumberOfWords(3);   // re-created empty
    EXPECT_EQ(a.numberOfWords(), 3);
    EXPECT_EQ(a.fillWordList(), QStringList(3, QString()));
    EXPECT_EQ(a.fillIconList(), QList<int>(3, 0));

    a.setWordList(2, QStringLiteral("kept"));
    a.setNumberOfWords(0);   // count 0, entries stay
    EXPECT_EQ(a.numberOfWords(), 0);
    EXPECT_TRUE(a.fillWordList().isEmpty());
    EXPECT_EQ(errorOf([&] { a.wordList(2); }), 9);
    // A negative count is kept as given, and the lists then count as empty.
    a.setNumberOfWords(-1);
    EXPECT_EQ(a.numberOfWords(), -1);
    EXPECT_TRUE(a.fillIconList().isEmpty());
}

TEST(UsefullBits, NumbersAndColours)
{
    // The low 16 bits are taken as a signed number: 0x8000 becomes -32768, and the upper half
    // 0x1234 in the next line is dropped.
    EXPECT_EQ(LoWord(0x00018000), -32768);
    EXPECT_EQ(LoWord(0x12340005), 5);
    EXPECT_EQ(LoWord(-1), -1);
    // The flag works in opposite ways: true makes MaxLong compare signed values and MinLong
    // magnitudes, false the reverse. max and min are the results expected for the same a, b and
    // flag.
    struct Case { qint32 a, b; bool flag; qint32 max, min; };
    const Case cases[] = {
        {-5, 3, false, -5, -5},  // MaxLong by magnitude / MinLong signed
        {-5, 3, true, 3, 3},     // MaxLong signed / MinLong by magnitude
        {4, 4, true, 4, 4},
        {-4, 4, false, 4, -4},   // magnitude tie gives B; signed min is -4
        {-4, 4, true, 4, 4},     // signed max 4; magnitude tie gives B
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MaxLong(c.a, c.b, c.flag), c.max) << c.a << " " << c.b << " " << c.flag;
        EXPECT_EQ(MinLong(c.a, c.b, c.flag), c.min) << c.a << " " << c.b << " " << c.flag;
    }
    // A tie returns the second argument itself.
    EXPECT_EQ(MinLong(-7, 7, true), 7);
    EXPECT_EQ(MaxLong(7, -7, false), -7);
    // The magnitude of INT32_MIN is 2147483648, which does not fit a qint32. It must still count
    // as larger than 5.
    EXPECT_EQ(MaxLong(INT32_MIN, 5, false), INT32_MIN);
    // Red is the lowest byte, then green, then blue. The top byte is ignored, as the 0xFF case
    // below shows.
    EXPECT_EQ(GetRed(0x00123456u), 0x56);
    EXPECT_EQ(GetGreen(0x00123456u), 0x34);
    EXPECT_EQ(GetBlue(0x00123456u), 0x12);
    EXPECT_EQ(GetBlue(0xFF123456u), 0x12);
}

// Removals by key and by position, mixed with additions, against a plain list: positions,
// keys and order stay as a list with erase would have them, across the internal compactions.
TEST(Collection, RemovalsKeepOrderPositionsAndKeysLikeAPlainList)
{
    Collection<int> c;
    std::vector<std::pair<int, QString>> ref; // value, key ("" = none)
    // Compares the list with ref in three ways: by iteration, by position and by key. Keys are
    // looked up in upper case, so the index has to fold case after compactions too.
    auto check = [&](int step) {
        ASSERT_EQ(c.count(), qsizetype(ref.size())) << step;
        std::size_t i = 0;
        for (int v : c)
            ASSERT_EQ(v, ref[i++].first) << step;
        ASSERT_EQ(i, ref.size()) << step;
        for (std::size_t p = 0; p < ref.size(); ++p) {
            ASSERT_EQ(c.item(qsizetype(p) + 1), ref[p].first) << step;
            ASSERT_EQ(c.keyAt(qsizetype(p) + 1), ref[p].second) << step;
            if (!ref[p].second.isEmpty())
                ASSERT_EQ(c.item(ref[p].second.toUpper()), ref[p].first) << step;
        }
    };
    unsigned seed = 7;
    // A fixed seed makes each run repeat the same steps. The low eight bits of the generator are
    // dropped because they repeat after short periods; the result lies in 0 to 999.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
    for (int step = 0; step < 3000; ++step) {
        const unsigned r = next();
        // Of the 1000 values, 450 add, 300 remove by position and 250 remove by key. An empty list
        // has to add, since the position is taken modulo its size.
        if (r < 450 || ref.empty()) {
            // A third of the additions have no key. The others draw from 200 keys, so repeats are
            // common and contains must be asked first to avoid error 457.
            const QString key = (r % 3) ? QStringLiteral("k%1").arg(next() % 200) : QString();
            if (key.isEmpty()) {
                c.add(step);
                ref.emplace_back(step, key);
            } else if (!c.contains(key)) {
                c.add(step, key);
                ref.emplace_back(step, key);
            }
        } else if (r < 750) {
            const std::size_t p = next() % ref.size();
            c.remove(qsizetype(p) + 1);
            ref.erase(ref.begin() + qsizetype(p));
        } else {
            const QString key = QStringLiteral("K%1").arg(next() % 200);
            auto it = std::find_if(ref.begin(), ref.end(),
                                   [&](const auto &e) { return e.second.compare(key, Qt::CaseInsensitive) == 0; });
            // The stored keys begin with a small k and the searched one with a capital. The return
            // value must say whether the model had the key.
            EXPECT_EQ(c.removeKey(key), it != ref.end());
            if (it != ref.end())
                ref.erase(it);
        }
        if (step % 97 == 0)
            check(step);
    }
    check(-1);
    while (!c.isEmpty())
        c.remove(1);
    EXPECT_EQ(c.begin(), c.end());
}

// A key replaced over and over (a record written many times) and a list emptied from the
// front stay linear; the bound only catches a quadratic blow-up.
TEST(Collection, RepeatedReplaceAndFrontRemovalStayLinear)
{
    QElapsedTimer t;
    t.start();
    Collection<int> c;
    const int n = 40000;
    // The first round finds nothing to remove; the second replaces each key. Each new item goes to
    // the end, so after the second round the order is 0 to n - 1 again and item 1 is 0.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < n; ++i) {
            const QString key = QStringLiteral("/home/user/scripts/file%1.js").arg(i);
            c.removeKey(key);
            c.add(i, key);
        }
    EXPECT_EQ(c.count(), n);
    EXPECT_EQ(c.item(1), 0);
    while (!c.isEmpty())
        c.remove(1);
    EXPECT_LT(t.elapsed(), 20000);
}
