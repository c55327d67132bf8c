#pragma once
// Drives a real modal dialog while it runs: `open` shows the dialog (and returns when it has
// closed); as soon as a modal dialog of type D is up, `drive` is called with it inside the
// dialog's own event loop, where it clicks and types as a user would. The test fails, and the
// dialog is closed so that nothing blocks, when no such dialog appears or `drive` leaves it open.

#include "support/test_env.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

template <class D>
bool whileModal(const std::function<void()> &open, const std::function<void(D &)> &drive,
                int timeoutMs = 20000)
{
    const ScriptedModal scripted;
    bool driven = false;
    bool leftOpen = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!driven) {
            if (D *d = dynamic_cast<D *>(modal)) {
                driven = true;
                QPointer<QWidget> guard(modal);
                drive(*d);
                if (guard && guard->isVisible()) {
                    leftOpen = true;
                    if (auto *dlg = qobject_cast<QDialog *>(guard.data()))
                        dlg->done(QDialog::Rejected);
                }
                poll.stop();
                return;
            }
        }
        if (clock.elapsed() > timeoutMs) {
            poll.stop();
            if (auto *dlg = qobject_cast<QDialog *>(modal))
                dlg->done(QDialog::Rejected);
        }
    });
    poll.start();
    open();
    poll.stop();
    EXPECT_TRUE(driven) << "no modal dialog of the expected kind appeared";
    EXPECT_FALSE(leftOpen) << "the dialog was still open after it was driven";
    return driven && !leftOpen;
}

// A key pressed where the dialog's keyboard focus is (the dialog itself when nothing has it).
inline void pressKey(QWidget &dialog, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key, mods);
}

// Gives a box the focus as a click would, selects its text like the user's Ctrl+A and types.
inline void typeInto(QWidget *box, const QString &text, bool replace = true)
{
    box->setFocus(Qt::MouseFocusReason);
    if (replace)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty() && replace)
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

inline void clickOn(QWidget *w, QPoint at = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

} // namespace qvtest
