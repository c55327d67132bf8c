/*
 * Drives a StatusBar built on a QMainWindow's own status bar and checks panel look-up, the simple
 * one-text style and the mouse signals. The fixture adds four panels and waits until the window is
 * exposed, because clicks are aimed with panel positions that exist only after layout. Panels are
 * found by key, ignoring case, or by a number that starts at 1.
 */
#include "platform/status_bar.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {
struct StatusFixture : ::testing::Test {
    QMainWindow win;
    StatusBar *bar = nullptr;
    void SetUp() override
    {
        bar = new StatusBar(win.statusBar(), &win);
        bar->addPanel("CoOrds", "(Line 99, Col 99)", 140);
        bar->addPanel("DocSize", "0 Lines", 80);
        bar->addPanel("Template", "Using '<none>' Template", 0, PanelAutoSize::Spring)->Tag = "Off";
        // With an empty key this panel cannot be asked for by name, so the tests reach it as
        // number 4.
        bar->addPanel("", "INS", 40)->setEnabled(false);
        win.resize(800, 400);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // Gives a point in the bar's own coordinates: a panel with Left 0 and Width 140 yields x = 70.
    // The key must exist, as the panel is used without a null check.
    QPoint centreOf(const QString &key)
    {
        StatusPanel *p = bar->panel(key);
        return QPoint(p->Left() + p->Width() / 2, bar->Height() / 2);
    }
};
} // namespace

TEST_F(StatusFixture, PanelsByKeyAndNumber)
{
    EXPECT_EQ(bar->panelCount(), 4);
    EXPECT_EQ(bar->panel("docsize")->text(), "0 Lines");
    bar->setPanelText("DocSize", "3 Lines");
    EXPECT_EQ(bar->panelText("DOCSIZE"), "3 Lines");
    EXPECT_EQ(bar->panel(4)->text(), "INS");
    EXPECT_FALSE(bar->panel(4)->isEnabled());
    EXPECT_EQ(bar->panel(0), nullptr);
    EXPECT_EQ(bar->panel(5), nullptr);
    EXPECT_EQ(bar->panel("nosuch"), nullptr);
    bar->setPanelText("nosuch", "x"); // ignored
    // The key differs only in case from "CoOrds", so the first panel comes back and no fifth one
    // is made.
    EXPECT_EQ(bar->addPanel("coords"), bar->panel(1)); // a key is unique
    // Panels lie left to right in the order they were added.
    EXPECT_LT(bar->panel(1)->Left(), bar->panel(2)->Left());
    EXPECT_EQ(bar->panel(1)->Width(), 140);
}

TEST_F(StatusFixture, SimpleStyleShowsOneTextAndPanelsReturn)
{
    bar->setSimpleText("Colouring... 40%");
    bar->setStyle(BarStyle::Simple);
    EXPECT_EQ(bar->Style(), BarStyle::Simple);
    EXPECT_FALSE(bar->panel("CoOrds")->isVisible());
    EXPECT_EQ(bar->SimpleText(), "Colouring... 40%");
    // Panel texts set meanwhile are kept for when the panels come back.
    bar->setPanelText("CoOrds", "(Line 1, Col 1)");
    // In simple style no panel is hit, even at a point computed from a panel's own position.
    EXPECT_EQ(bar->panelAt(centreOf("Template").x()), nullptr);
    bar->setStyle(BarStyle::Normal);
    EXPECT_TRUE(bar->panel("CoOrds")->isVisible());
    EXPECT_EQ(bar->panelText("CoOrds"), "(Line 1, Col 1)");
}

TEST_F(StatusFixture, MouseEventsCarryThePanelUnderTheMouse)
{
    QSignalSpy down(bar, &StatusBar::MouseDown), up(bar, &StatusBar::MouseUp), click(bar, &StatusBar::PanelClick),
        dbl(bar, &StatusBar::PanelDblClick);
    QWidget *w = bar->widget();
    QTest::mouseClick(w, Qt::LeftButton, {}, centreOf("Template"));
    ASSERT_EQ(down.count(), 1);
    // In the mouse signals argument 4 is the key of the panel and argument 2 is x.
    EXPECT_EQ(down[0][4].toString(), "Template");
    EXPECT_EQ(up[0][4].toString(), "Template");
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0][0].toString(), "Template");

    QTest::mouseDClick(w, Qt::LeftButton, {}, centreOf("DocSize"));
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl[0][0].toString(), "DocSize");

    // x lies within the reported panel's Left..Left+Width, as the hot-tracking code compares.
    const double x = down[0][2].toDouble();
    // down[0] is still the click on Template, whatever the double click on DocSize has added
    // behind it, so its x is held against Template's bounds.
    StatusPanel *p = bar->panel("Template");
    EXPECT_GE(x, p->Left());
    EXPECT_LE(x, p->Left() + p->Width());

    bar->setCapture();
    EXPECT_TRUE(bar->hasCapture());
    bar->releaseCapture();
    bar->releaseCapture(); // twice is harmless
    EXPECT_FALSE(bar->hasCapture());
}
