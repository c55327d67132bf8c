/*
 * Tests SubTimer and AppHooks on a running Qt event loop, counting their signals with QSignalSpy.
 * The timer repeats until its interval is set to zero and carries an item that does not depend on
 * it running. AppHooks reports activation and focus loss, and holds a window to a fixed size, only
 * between the matching Attach and Detach calls.
 */
#include "platform/app_hooks.h"
#include "platform/sub_timer.h"

#include <QApplication>
#include <QtGui/qevent.h>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;

TEST(SubTimer, FiresEveryIntervalUntilZeroAndKeepsItsItem)
{
    SubTimer t;
    QSignalSpy spy(&t, &SubTimer::ThatTime);
    t.setItem(QVariant::fromValue(QString("parked change")));
    t.setInterval(20);
    EXPECT_TRUE(t.isRunning());
    EXPECT_TRUE(spy.wait(1000));
    EXPECT_TRUE(spy.wait(1000)); // repeats
    t.setInterval(0);
    EXPECT_FALSE(t.isRunning());
    // The count is taken after the stop; the 60 ms wait that follows would have room for about
    // three more ticks of 20 ms.
    const int seen = int(spy.count());
    QTest::qWait(60);
    EXPECT_EQ(spy.count(), seen);
    EXPECT_EQ(t.Item().toString(), "parked change");
}

TEST(SubTimer, SettingTheIntervalRestartsTheCount)
{
    SubTimer t;
    QSignalSpy spy(&t, &SubTimer::ThatTime);
    t.setInterval(80);
    QTest::qWait(50);
    // By the end of the second wait 100 ms have passed since the first start but only 50 since
    // this one. Without a restart the timer would have fired at 80.
    t.setInterval(80); // a new keystroke parks again
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(spy.wait(1000));
}

TEST(AppHooks, ActivationReportedOnlyWhileAttached)
{
    AppHooks hooks;
    QSignalSpy spy(&hooks, &AppHooks::ActivateApp);
    hooks.DetachActivateApp(); // detaching what is not attached does nothing
    auto setState = [](Qt::ApplicationState s) {
        // What the application receives from the window system when the state changes.
        QApplicationStateChangeEvent e(s);
        // The event is sent straight to the application object, so the test does not depend on
        // real window switching.
        QCoreApplication::sendEvent(qApp, &e);
    };
    hooks.AttachActivateApp();
    hooks.AttachActivateApp(); // once only
    setState(Qt::ApplicationActive);
    // Whether the first Active counts as a change depends on the state before the test, so its
    // report is thrown away. From here the state is known: Active gives nothing, Inactive gives
    // false, Active gives true, two reports in all.
    spy.clear();
    setState(Qt::ApplicationActive); // no change, nothing to report
    setState(Qt::ApplicationInactive);
    setState(Qt::ApplicationActive);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy[0][0].toBool());
    EXPECT_TRUE(spy[1][0].toBool());
    hooks.DetachActivateApp();
    setState(Qt::ApplicationInactive);
    setState(Qt::ApplicationActive);
    EXPECT_EQ(spy.count(), 2);
}

TEST(AppHooks, FocusLossIsReportedAndSwallowed)
{
    QWidget top;
    auto *list = new QLineEdit(&top);
    auto *other = new QLineEdit(&top);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    list->setFocus();
    QApplication::processEvents();
    AppHooks hooks;
    QSignalSpy spy(&hooks, &AppHooks::KillFocus);
    hooks.AttachKillFocus(list);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<QWidget *>(), list);
    hooks.DetachKillFocus();
    hooks.DetachKillFocus();
    // The list gains and loses the focus once more, which would raise the count to 2 if the hook
    // were still there.
    list->setFocus();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST(AppHooks, FixedSizeHoldsExceptWhenMaximised)
{
    QMdiArea area;
    area.resize(800, 600);
    auto *form = new QWidget;
    QMdiSubWindow *sub = area.addSubWindow(form);
    area.show();
    sub->show();
    AppHooks hooks;
    hooks.AttachFixedSize(form, QSize(300, 200));
    // The hook is given the form, but the size is applied to the MDI sub-window around it, and
    // already on attaching.
    EXPECT_EQ(sub->size(), QSize(300, 200));
    sub->resize(500, 500);
    EXPECT_EQ(sub->size(), QSize(300, 200));
    sub->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), area.viewport()->size());
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), QSize(300, 200));
    hooks.DetachFixedSize();
    sub->resize(500, 400);
    EXPECT_EQ(sub->size(), QSize(500, 400));
}
