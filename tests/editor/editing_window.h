/*
 * Gives editor tests a real, shown document window inside a fake frame. Before each test the
 * settings and popup flags are reset, the completion template is loaded and the text area gets the
 * focus; afterwards the popups are closed before the window is deleted. Tests put text and caret
 * in place through the text area, send keys to its inner widget, and read the result back from the
 * text area or from the shared completion list and tool tip.
 */
#pragma once
// A document window on the completion test template, driven by key clicks into its text area.

#include "common/settings.h"
#include "editor/context_list.h"
#include "editor/fake_frame.h"
#include "editor/mainwin.h"
#include "platform/rich_text_box.h"
#include "editor/tool_tip.h"
#include "platform/list_view.h"
#include "support/mainwin_test_access.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace qvtest {

class EditingWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Settings and popup flags are shared by the whole process, so values left by an earlier
        // test would carry over into this one.
        qv::resetSettings();
        qv::runtimeFlags().ContextListShown = false;
        qv::runtimeFlags().ToolTipShown = false;
        win = new qv::Mainwin(frame);
        ASSERT_TRUE(win->SetTemplate(dataDir() + QStringLiteral("/completion.def"), true));
        win->show();
        // The window has to be on screen before it is activated and focused, as the popup checks
        // below depend on real visibility.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
        win->activateWindow();
        win->TextArea->setFocus();
    }
    void TearDown() override
    {
        // The list and the tip are single shared instances that can outlast the window, so they
        // are closed while it still exists.
        qv::testAccess(*win).closeContextList();
        qv::testAccess(*win).closeToolTip();
        delete win;
    }

    void type(const QString &s) { QTest::keyClicks(win->TextArea->widget(), s); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(win->TextArea->widget(), k, m); }
    // Text put in place by the program, caret at its end.
    void setText(const QString &t)
    {
        // Selecting everything first makes the insertion replace the whole text instead of adding
        // to it.
        win->TextArea->setSelection(0, win->TextArea->Text().size());
        win->TextArea->setSelText(t);
    }
    void setCaret(qsizetype pos, qsizetype len = 0) { win->TextArea->setSelection(pos, len); }
    QString text() const { return win->TextArea->Text(); }
    qsizetype caret() const { return win->TextArea->SelStart(); }
    qsizetype selLength() const { return win->TextArea->SelLength(); }

    static QRect caretOnScreen(const qv::RichTextBox &ta)
    {
        const QRect r = ta.caretRect();
        return QRect(ta.viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    static bool listUp()
    {
        return qv::runtimeFlags().ContextListShown && qv::ContextList::exists()
            && qv::ContextList::instance().isVisible();
    }
    static bool tipUp()
    {
        return qv::runtimeFlags().ToolTipShown && qv::frmToolTip::exists()
            && qv::frmToolTip::instance().isVisible();
    }
    static qv::ListView *rows() { return qv::ContextList::instance().CList(); }
    static QStringList rowTexts()
    {
        QStringList out;
        // Rows count from 1, so the last one is count() itself.
        for (int i = 1; i <= rows()->count(); ++i)
            out << rows()->rowText(i);
        return out;
    }
    // The selected row's text, "" when no row is selected.
    static QString selectedRow()
    {
        const int i = rows()->selectedItem();
        // An item number alone isn't enough: the row must also be marked as selected, and 0 or
        // less means there is no item.
        return i > 0 && rows()->isRowSelected(i) ? rows()->rowText(i) : QString();
    }

    FakeFrame frame;
    qv::Mainwin *win = nullptr;
};

} // namespace qvtest
