/*
 * Drives a frame window with child forms through closing, listing, activation, captions, window
 * states and arranging. Children are added to the frame with a kind name, which also enters them
 * in the Forms list that other windows share. A closed child is deleted later, so the tests
 * deliver the deferred deletions by hand before they look at pointers or the list. The geometry
 * tests wait until the frame is exposed and compare child rectangles with the viewport of the MDI
 * area.
 */
#include "platform/mdi_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// A form that refuses to close while it says so, like a document whose save was cancelled.
class Form : public QWidget {
public:
    // The flag belongs to the caller and is read at each close, so a test can change the answer
    // between two attempts. Without a flag the form always agrees to close.
    explicit Form(bool *refuse = nullptr) : m_refuse(refuse) {}
    int closeAsked = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++closeAsked;
        if (m_refuse && *m_refuse)
            e->ignore();
        else
            e->accept();
    }

private:
    bool *m_refuse;
};

class Frame : public MdiFrame {
public:
    int unloads = 0;

protected:
    void MDIForm_Unload() override { ++unloads; }
};
} // namespace

TEST(MdiFrame, CloseStopsAtTheFirstChildThatRefusesAndClosedOnesStayClosed)
{
    Frame frame;
    frame.resize(800, 600);
    frame.show();
    bool refuseB = true;
    // A QPointer turns null when its object is deleted, which lets the test tell a deleted child
    // from a hidden one.
    QPointer<Form> a = new Form, b = new Form(&refuseB), c = new Form;
    frame.addChild(a, "Mainwin");
    frame.addChild(b, "Mainwin");
    frame.addChild(c, "frmTemplate");
    EXPECT_FALSE(frame.close());
    // No event loop runs here, so the deferred deletion of a closed child happens only when it is
    // sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());           // closed before the refusal: gone (deleted later)
    ASSERT_FALSE(b.isNull());
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c->closeAsked, 0);       // never asked
    EXPECT_EQ(frame.unloads, 0);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.children().size(), 2u);

    refuseB = false;
    EXPECT_TRUE(frame.close());
    // The unload hook ran for the close that succeeded and not for the refused one.
    EXPECT_EQ(frame.unloads, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(c.isNull());
}

TEST(MdiFrame, ChildrenInFormsListWithKindAndStableIds)
{
    MdiFrame frame;
    frame.show();
    Forms::add(&frame, "BackWin");
    auto *a = new Form, *b = new Form;
    QWidget finder; // a window of the program that is not a child
    frame.addChild(a, "Mainwin");
    Forms::add(&finder, "FindReplace");
    frame.addChild(b, "frmTemplate");

    // Positions are taken relative to the frame's own, since the list may already hold other
    // entries. The order of adding gives a at base + 1, the finder at base + 2 and b at base + 3.
    const int base = Forms::indexOf(&frame);
    ASSERT_GE(base, 0);
    EXPECT_EQ(Forms::indexOf(a), base + 1);
    EXPECT_EQ(Forms::indexOf(b), base + 3);
    EXPECT_EQ(Forms::kindOf(b), "frmTemplate");
    EXPECT_EQ(Forms::kindAt(base + 2), "FindReplace");
    const quint64 idB = Forms::idOf(b);
    EXPECT_EQ(Forms::add(b, "frmTemplate"), idB); // once only

    // The find window unloads: positions after it shift, the id still finds b.
    Forms::remove(&finder);
    EXPECT_EQ(Forms::indexOf(b), base + 2);
    EXPECT_EQ(Forms::byId(idB), b);

    // A child closing itself leaves the list once it is deleted; its id finds nothing.
    EXPECT_TRUE(frame.closeChild(b));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::byId(idB), nullptr);
    EXPECT_EQ(Forms::indexOf(a), base + 1);
    EXPECT_EQ(Forms::ofKind("frmTemplate").size(), 0u);
    // The test entered the frame by hand, so it takes it out again before the local frame is
    // destroyed.
    Forms::remove(&frame);
}

TEST(MdiFrame, ActiveChildCaptionsAndWindowStates)
{
    MdiFrame frame;
    frame.resize(800, 600);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.ActiveForm(), nullptr);
    EXPECT_EQ(frame.activeKind(), "");
    auto *a = new Form, *b = new Form;
    frame.addChild(a, "Mainwin");
    frame.addChild(b, "frmTemplate");
    frame.setActiveForm(a);
    EXPECT_EQ(frame.ActiveForm(), a);
    EXPECT_EQ(frame.activeKind(), "Mainwin");

    MdiFrame::setCaption(a, "Untitled1");
    EXPECT_EQ(MdiFrame::Caption(a), "Untitled1");
    // The caption must also reach the enclosing subwindow, whose title bar is the one the user
    // sees.
    EXPECT_EQ(frame.subWindowOf(a)->windowTitle(), "Untitled1");

    MdiFrame::setWindowState(b, FormState::Minimized);
    EXPECT_EQ(MdiFrame::WindowState(b), FormState::Minimized);
    MdiFrame::setWindowState(a, FormState::Maximized);
    EXPECT_EQ(MdiFrame::WindowState(a), FormState::Maximized);
    MdiFrame::setWindowState(a, FormState::Normal);
    EXPECT_EQ(MdiFrame::WindowState(a), FormState::Normal);
}

TEST(MdiFrame, TileHorizontallyStacksAndVerticallyPlacesSideBySide)
{
    MdiFrame frame;
    frame.resize(900, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto *a = new Form, *b = new Form, *c = new Form;
    frame.addChild(a, "Mainwin");
    frame.addChild(b, "Mainwin");
    frame.addChild(c, "Mainwin");
    // A minimized child must not get a share of the area, so the two others are expected to fill
    // it alone.
    MdiFrame::setWindowState(c, FormState::Minimized);
    const QRect area = frame.mdiArea()->viewport()->rect();

    frame.Arrange(Arrangement::TileHorizontal);
    QRect ra = frame.subWindowOf(a)->geometry(), rb = frame.subWindowOf(b)->geometry();
    EXPECT_EQ(ra.width(), area.width());
    EXPECT_EQ(rb.width(), area.width());
    // QRect::bottom() is top + height - 1, so tiles that touch without overlapping pass.
    EXPECT_LE(ra.bottom(), rb.top());
    EXPECT_EQ(MdiFrame::WindowState(c), FormState::Minimized); // icons are left alone

    frame.Arrange(Arrangement::TileVertical);
    ra = frame.subWindowOf(a)->geometry();
    rb = frame.subWindowOf(b)->geometry();
    EXPECT_EQ(ra.top(), 0);
    EXPECT_EQ(rb.top(), 0);
    EXPECT_LE(ra.right(), rb.left());
    // The widths must add up exactly, so an odd pixel has to go to one of the tiles: 901 could be
    // split into 450 and 451.
    EXPECT_EQ(ra.width() + rb.width(), area.width());

    frame.Arrange(Arrangement::Icons);
    const QRect rc = frame.subWindowOf(c)->geometry();
    // One is added because bottom() names the last row inside the rectangle; the icon has to sit
    // on the lower edge of the area.
    EXPECT_EQ(rc.bottom() + 1, area.height());
    EXPECT_EQ(rc.left(), 0);

}

// A frame destroyed while shown, with an active child: the area it owns announces the
// activation change as it goes, but by then the frame is half destroyed and must stay silent.
TEST(MdiFrame, DestroyingAShownFrameReportsNoActivation)
{
    // A derived destructor runs before that of its base, so the flag is set just before MdiFrame
    // starts to go. It lives outside the object because it is read while the frame is being
    // destroyed.
    struct DyingFrame : MdiFrame {
        bool *dying;
        explicit DyingFrame(bool *d) : dying(d) {}
        ~DyingFrame() override { *dying = true; }
    };
    bool dying = false;
    auto *frame = new DyingFrame(&dying);
    frame->resize(600, 400);
    frame->show();
    QWidget *a = new Form, *b = new Form;
    frame->addChild(a, "Mainwin");
    frame->addChild(b, "Mainwin");
    frame->setActiveForm(b);
    // Pending activation events are handled now, so none of them is left to blur the count during
    // the deletion.
    QApplication::processEvents();
    ASSERT_EQ(frame->ActiveForm(), b);

    QObject watcher;
    int during = 0;
    // Qt drops a sender's connections in the QObject destructor, after that of MdiFrame, so a
    // signal raised in between would still arrive here and be counted.
    QObject::connect(frame, &MdiFrame::childActivated, &watcher, [&](QWidget *) {
        if (dying)
            ++during;
    });
    delete frame;
    EXPECT_EQ(during, 0);
}

TEST(MdiFrame, CascadeGivesEveryChildAReadableSizeAndLeavesTheActiveOneInFront)
{
    MdiFrame frame;
    frame.resize(900, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // As the program shows them: maximised from the start, never with a normal size.
    std::vector<QWidget *> forms;
    for (int k = 0; k < 4; ++k) {
        forms.push_back(new Form);
        frame.addChild(forms.back(), "Mainwin");
        MdiFrame::setWindowState(forms.back(), FormState::Maximized);
    }
    MdiFrame::setWindowState(forms[3], FormState::Minimized);
    // The first child is made active so that the expected order differs from the order of adding.
    frame.setActiveForm(forms[0]);
    const QRect area = frame.mdiArea()->viewport()->rect();

    frame.Arrange(Arrangement::Cascade);
    // The others in order, the active one last, each a step further down and right.
    const QWidget *order[] = {forms[1], forms[2], forms[0]};
    QRect previous;
    for (const QWidget *f : order) {
        const QRect r = frame.subWindowOf(f)->geometry();
        EXPECT_EQ(MdiFrame::WindowState(f), FormState::Normal);
        // At least half the area each way, so a child that never had a normal size does not come
        // out tiny.
        EXPECT_GE(r.width(), area.width() / 2);
        EXPECT_GE(r.height(), area.height() / 2);
        EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // The first child has no predecessor, and a default QRect is null.
        if (!previous.isNull()) {
            EXPECT_GT(r.top(), previous.top());
            EXPECT_GT(r.left(), previous.left());
            EXPECT_EQ(r.size(), previous.size());
        }
        previous = r;
    }
    EXPECT_EQ(frame.ActiveForm(), forms[0]);
    EXPECT_EQ(MdiFrame::WindowState(forms[3]), FormState::Minimized); // icons are left alone
}
