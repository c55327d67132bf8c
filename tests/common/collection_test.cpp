#include "common/collection.h"
#include "common/records.h"
#include "common/usefull_bits.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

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
    EXPECT_EQ(errorOf([&] { c.add(3, QStringLiteral("FUNCTION")); }), 457);
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(errorOf([&] { c.item(QStringLiteral("nope")); }), 5);
    EXPECT_EQ(errorOf([&] { c.remove(QStringLiteral("nope")); }), 5);
    EXPECT_EQ(errorOf([&] { c.item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(3); }), 9);
    EXPECT_EQ(errorOf([&] { c.remove(3); }), 9);
    EXPECT_EQ(c.item(QStringLiteral("fUnCtIoN")), 1);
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
    WrdAct b = a;
    b.Action = 1;
    EXPECT_EQ(errorOf([&] { b.addTo(actions); }), 457);
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.item(1).Action, 2);
}

TEST(Records, WrdActWordLists)
{
    WrdAct a;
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
    a.setNumberOfWords(-1);
    EXPECT_EQ(a.numberOfWords(), -1);
    EXPECT_TRUE(a.fillIconList().isEmpty());
}

TEST(UsefullBits, NumbersAndColours)
{
    EXPECT_EQ(LoWord(0x00018000), -32768);
    EXPECT_EQ(LoWord(0x12340005), 5);
    EXPECT_EQ(LoWord(-1), -1);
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
    EXPECT_EQ(MaxLong(INT32_MIN, 5, false), INT32_MIN);
    EXPECT_EQ(GetRed(0x00123456u), 0x56);
    EXPECT_EQ(GetGreen(0x00123456u), 0x34);
    EXPECT_EQ(GetBlue(0x00123456u), 0x12);
    EXPECT_EQ(GetBlue(0xFF123456u), 0x12);
}
