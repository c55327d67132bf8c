/*
 * Opens the About Template box with the frame's menu command and compares what it shows with the
 * template behind the active child. That is either a template editor's boxes as typed or the
 * definition a document was opened with. The fixture copies the caption and labels while the box
 * is up and then closes it by key, so the tests compare plain strings afterwards.
 */
#include "open_fixture.h"

#include "editor/mainwin.h"
#include "platform/form_controls.h"
#include "platform/tools.h"
#include "templates/frm_about_template.h"
#include "templates/frm_template.h"

#include <QTest>

#include "support/modal_driver.h"

using namespace qv;
using namespace qvtest;

namespace {

struct Shown {
    QString caption, version, date, author, comments;
};

class AboutTemplateBox : public FrameTest {
protected:
    // Chooses "About Template" and closes the box with `key`; what it showed.
    Shown showAndClose(Qt::Key key)
    {
        Shown s;
        // The first function opens the box and the second runs while it is up. A failure here does
        // not stop the test.
        EXPECT_TRUE(whileModal<AboutTemplate>(
            [this] { frame().ActiveBar_ToolClick(QStringLiteral("miHAboutTemplate")); },
            [&](AboutTemplate &box) {
                s = {box.windowTitle(), box.lblVersion->text(), box.lblDate->text(),
                     box.lblAuthor->text(), box.lblComments->text()};
                QTest::keyClick(&box, key);
            }));
        return s;
    }
};

} // namespace

TEST_F(AboutTemplateBox, ShowsTheEditorsUnsavedBoxes)
{
    startFrame();
    frame().ActiveBar_ToolClick(QStringLiteral("newTemplate"));
    auto *ed = dynamic_cast<frmTemplate *>(frame().activeChild());
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed->TemplateName, "X");
    QTest::keyClicks(ed->VersionText, "2.1");
    QTest::keyClicks(ed->DateBox, "today");
    QTest::keyClicks(ed->AuthorBox, "Me");
    QTest::keyClicks(ed->Comments, " spaced ");
    const Shown s = showAndClose(Qt::Key_Return);
    // The name box already held "New Template", so the typed "X" lands at its end.
    EXPECT_EQ(s.caption, QStringLiteral("Quorvantine - About New TemplateX"));
    EXPECT_EQ(s.version, QStringLiteral("2.1"));
    EXPECT_EQ(s.date, QStringLiteral("today"));
    EXPECT_EQ(s.author, QStringLiteral("Me"));
    EXPECT_EQ(s.comments, QStringLiteral(" spaced "));
    ed->Saved = true;
}

TEST_F(AboutTemplateBox, ShowsTheDocumentsTemplateAndNothingWithoutAChild)
{
    const QString def = QDir(homePath()).filePath("about.def");
    // The X line holds the extension that ties this definition to "one.abt"; the E line supplies
    // the date and the M line the comments.
    ASSERT_TRUE(writeFile(def, "N: Docs\r\nX: abt\r\nV: 3\r\nA: Someone\r\nE: 2024\r\nM: words here\r\n"));
    m_ours << "about.def";
    startFrame();
    frame().OpenFile(addScript("one.abt"));
    ASSERT_NE(dynamic_cast<Mainwin *>(frame().activeChild()), nullptr);
    const Shown s = showAndClose(Qt::Key_Escape);
    EXPECT_EQ(s.caption, QStringLiteral("Quorvantine - About Docs"));
    EXPECT_EQ(s.version, QStringLiteral("3"));
    EXPECT_EQ(s.date, QStringLiteral("2024"));
    EXPECT_EQ(s.author, QStringLiteral("Someone"));
    EXPECT_EQ(s.comments, QStringLiteral("words here"));

    for (DocumentWindow *w : frame().childWindows())
        w->widget()->parentWidget()->close();
    // Deferred deletions wait for an event loop, and none runs here, so they are carried out by
    // hand before the frame is asked for its active child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame().activeChild(), nullptr);
    frame().ActiveBar_ToolClick(QStringLiteral("miHAboutTemplate"));   // shows nothing, returns
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
