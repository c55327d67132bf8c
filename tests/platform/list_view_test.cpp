/*
 * Exercises an image list and a list view that numbers its rows and icons from 1, with 0 meaning
 * none. Rows are added first, then the current row, selection, icons and scroll position are read
 * back. The current row and the selection are separate states, and the tests move one without the
 * other. The mouse and key tests need a shown window, because they send events to real row
 * rectangles.
 */
#include "platform/image_list.h"
#include "platform/list_view.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Red goes in first, so its 16 by 16 becomes the size of the list and the larger Blue has to be
// scaled down to it.
ImageList twoImages()
{
    ImageList images;
    QPixmap red(16, 16), blue(32, 32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    images.add(QStringLiteral("Red"), red);
    images.add(QStringLiteral("Blue"), blue);
    return images;
}

} // namespace

TEST(ImageListTest, NumbersKeysAndSize)
{
    ImageList images = twoImages();
    EXPECT_EQ(images.count(), 2);
    // The lookup ignores case, and an unknown key gives 0 instead of an image number.
    EXPECT_EQ(images.indexOf(QStringLiteral("blue")), 2);
    EXPECT_EQ(images.indexOf(QStringLiteral("Green")), 0);
    EXPECT_EQ(images.image(2).size(), QSize(16, 16)); // scaled to the list's size
    // Numbers on either side of the range 1 to 2 give a null pixmap.
    EXPECT_TRUE(images.image(0).isNull());
    EXPECT_TRUE(images.image(3).isNull());
    EXPECT_EQ(images.key(1), QStringLiteral("Red"));
}

TEST(ListViewTest, CurrentRowExistsWithoutSelection)
{
    ListView lv;
    EXPECT_EQ(lv.selectedItem(), 0);
    lv.addRow(QStringLiteral("alpha"));
    lv.addRow(QStringLiteral("beta"));
    lv.addRow(QStringLiteral("gamma"));
    // Row 1 is current right after filling, yet nothing is selected.
    EXPECT_EQ(lv.selectedItem(), 1);
    EXPECT_FALSE(lv.isRowSelected(1));

    lv.setRowSelected(3, true);
    EXPECT_EQ(lv.selectedItem(), 3);
    EXPECT_TRUE(lv.isRowSelected(3));
    EXPECT_FALSE(lv.isRowSelected(1));

    // Deselecting keeps the row current.
    lv.setRowSelected(3, false);
    EXPECT_EQ(lv.selectedItem(), 3);
    EXPECT_FALSE(lv.isRowSelected(3));

    lv.clearRows();
    EXPECT_EQ(lv.count(), 0);
    EXPECT_EQ(lv.selectedItem(), 0);
    lv.setRowSelected(1, true); // no row: harmless
}

TEST(ListViewTest, IconsByNumber)
{
    // Declared before the view, so it is destroyed after the view that was given its address.
    ImageList images = twoImages();
    ListView lv;
    lv.setSmallIcons(&images);
    lv.addRow(QStringLiteral("a"), 2);
    lv.addRow(QStringLiteral("b"), 0);
    EXPECT_EQ(lv.rowIcon(1), 2);
    // Qt counts top level items from 0, so item 0 is row 1.
    EXPECT_FALSE(lv.topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(lv.topLevelItem(1)->icon(0).isNull());
}

TEST(ListViewTest, ClickAndKeyUpComeFromTheUserOnly)
{
    ListView lv;
    for (int i = 1; i <= 5; ++i)
        lv.addRow(QStringLiteral("row %1").arg(i));
    lv.resize(200, 200);
    lv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    QSignalSpy clicks(&lv, &ListView::Click);
    QSignalSpy doubles(&lv, &ListView::DblClick);

    // Selecting and scrolling from code must stay silent, or handlers would run without a user
    // action.
    lv.setRowSelected(2, true);
    lv.ensureRowVisible(4);
    EXPECT_EQ(clicks.count(), 0);

    const QRect r = lv.visualItemRect(lv.topLevelItem(3));
    QTest::mouseClick(lv.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicks.count(), 1);
    // The click has selected the row before Click is raised.
    EXPECT_EQ(lv.selectedItem(), 4);
    EXPECT_TRUE(lv.isRowSelected(4));
    QTest::mouseDClick(lv.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(doubles.count(), 1);

    int lastKey = -1;
    int ups = 0;
    QObject::connect(&lv, &ListView::KeyUp, [&](int &code, int) { lastKey = code; ++ups; });
    // The last argument marks the release as auto-repeat, which a held key produces over and over;
    // just the real release below may raise KeyUp.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&lv, &repeat);
    EXPECT_EQ(ups, 0);
    QTest::keyRelease(&lv, Qt::Key_Down);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(lastKey, 40);
}

TEST(ListViewTest, ScrollRowToTopAsFarAsTheListScrolls)
{
    ListView lv;
    lv.setRowHeight(16);
    for (int i = 1; i <= 20; ++i)
        lv.addRow(QStringLiteral("row %1").arg(i));
    // Five rows of 16 pixels plus the frame above and below, so exactly five rows are visible.
    lv.resize(120, 16 * 5 + 2 * lv.frameWidth());
    lv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    EXPECT_EQ(lv.rowHeightPx(), 16);
    EXPECT_EQ(lv.topIndex(), 1);
    lv.scrollRowToTop(7);
    EXPECT_EQ(lv.topIndex(), 7);
    // Row 19 cannot reach the top: with 20 rows and five in view, the last possible top row is 20
    // - 5 + 1 = 16.
    lv.scrollRowToTop(19);
    EXPECT_EQ(lv.topIndex(), 16); // the last five rows fill the list
}
