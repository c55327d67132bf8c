// Palette rules of the template editor: colour texts, swatches, and colour words that follow a
// removed colour.

#include "templates/palette.h"

#include <gtest/gtest.h>

using namespace qv;

// Rejected text gives 0, which is also the value of black, so the result alone doesn't show that
// parsing failed. Short text isn't padded: "#ff" is 0xFF, hence red.
TEST(Palette, ColourFieldTexts)
{
    const struct {
        QString text;
        quint32 value;
    } cases[] = {
        {"#00FF00", 0x00FF00},  // green, a positive value
        {"#0000FF", 0x0000FF},  // red: the low byte
        {"#ff", 0xFF},
        {"#zz", 0},
        {"ff", 0},              // no "#": black, although the file reader takes it
        {"#1234567", 0},        // seven digits
        {"#", 0},
        {" #00FF00", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(fieldTextToColour(c.text), c.value);
    }
    // Red sits in the low byte and blue in the third, the reverse of Qt's 0xRRGGBB order.
    EXPECT_EQ(colourOfValue(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(colourOfValue(0xFF0000), QColor(Qt::blue));
}

TEST(Palette, SwatchHasTheColourInsideAndTheBackgroundAround)
{
    const QColor window(Qt::white);
    const QImage s = colourSwatch(0x0000FF, window);
    // Must stop on a wrong size, as the loop reads pixels up to 15,15.
    ASSERT_EQ(s.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Both bounds are inclusive: 11 coloured pixels per axis, with a margin of 2 at the
            // left and top but 3 at the right and bottom.
            const bool inside = x >= 2 && x <= 12 && y >= 2 && y <= 12;
            EXPECT_EQ(QColor(s.pixel(x, y)), inside ? QColor(Qt::red) : window) << x << "," << y;
        }
}

TEST(Palette, ColourWordsFollowARemovedColour)
{
    // Colours at or above the removed one drop by one, but not below 1: removing 3 turns 3 into 2
    // and 5 into 4, while removing 1 leaves 1 alone.
    const struct {
        const char *name;
        QList<int> before;
        int removed;
        QList<int> after;
    } cases[] = {
        {"a middle colour", {1, 2, 3, 4, 5}, 3, {1, 2, 2, 3, 4}},
        {"the first of two", {1, 2}, 1, {1, 1}},
        {"the only colour", {1, 1}, 1, {1, 1}},
        {"the last colour", {1, 2, 3}, 3, {1, 2, 2}},
        {"words outside the palette move down too", {7, 0}, 2, {6, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<colWord> words;
        for (int colour : c.before) {
            colWord w;
            w.StartWord = QStringLiteral("w");
            w.Colour = colour;
            words << w;
        }
        renumberAfterPaletteRemove(words, c.removed);
        QList<int> got;
        for (const colWord &w : words)
            got << w.Colour;
        EXPECT_EQ(got, c.after);
    }
}
