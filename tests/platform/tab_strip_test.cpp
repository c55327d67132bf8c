// The tab strip: numbered tabs with tool tips, Click from the user only.

#include "platform/tab_strip.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

TEST(TabStrip, ClickComesFromTheUserOnly)
{
    TabStrip strip;
    int clicks = 0;
    // Set before the first tab is added, so that a click raised by adding tabs or by the first one
    // becoming current would be counted.
    strip.onClick = [&] { ++clicks; };
    EXPECT_EQ(strip.addTab("General", "Set general template options"), 1);
    EXPECT_EQ(strip.addTab("About", "Template information"), 2);
    EXPECT_EQ(strip.addTab("Synonyms", "Synonyms of the action words"), 3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(strip.selectedTab(), 1);
    EXPECT_EQ(strip.tabToolTipText(2), "Template information");

    strip.selectTab(3);
    EXPECT_TRUE(strip.isTabSelected(3));
    EXPECT_FALSE(strip.isTabSelected(1));
    EXPECT_EQ(clicks, 0);

    strip.resize(400, 40);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // tabRect counts from 0 while the strip's own tab numbers start at 1, so rectangle 1 is tab 2.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(1).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(strip.selectedTab(), 2);
    // Keyboard moves count as the user's too, unlike selectTab.
    QTest::keyClick(&strip, Qt::Key_Right);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(strip.selectedTab(), 3);
}
