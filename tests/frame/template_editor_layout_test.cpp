// The template editor's geometry: every caption of its pages fits its place, and in the normal
// state the window keeps its designed size.

#include "template_editor_fixture.h"

#include "platform/form_controls.h"

#include <QMdiSubWindow>
#include <cmath>

using namespace qv;
using namespace qvtest;

// A caption wider than its label runs into the box beside it or is cut; tabs that do not fit
// their band hide some behind scroll arrows.
TEST_F(TemplateEditor, EveryCaptionFitsItsPlace)
{
    startFrame();
    frmTemplate *ed = newEditor();
    ASSERT_NE(ed, nullptr);
    for (QWidget *page : {ed->GeneralPage, ed->AboutPage, ed->SynonymsPage})
        for (Label *l : page->findChildren<Label *>()) {
            SCOPED_TRACE(l->text().toStdString());
            if (l->wordWrap())
                EXPECT_LE(l->heightForWidth(l->width()), l->height());
            else
                EXPECT_LE(l->sizeHint().width(), l->width());
        }
    for (QAbstractButton *b : ed->GeneralPage->findChildren<QAbstractButton *>()) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_LE(b->sizeHint().width(), b->width());
    }
    EXPECT_LE(ed->TabStripBox->sizeHint().width(), ed->TabStripBox->width()) << "all six tabs in the band";
    for (int tab = 1; tab <= 6; ++tab)
        EXPECT_TRUE(ed->TabStripBox->rect().contains(ed->TabStripBox->tabRect(tab - 1))) << tab;
    // The explanation ends above the example command.
    QList<Label *> labels = ed->GeneralPage->findChildren<Label *>();
    auto byText = [&](const QString &start) {
        for (Label *l : labels)
            if (l->text().startsWith(start))
                return l;
        return static_cast<Label *>(nullptr);
    };
    Label *explanation = byText(QStringLiteral("If the command")), *example = byText(QStringLiteral("\"c:"));
    ASSERT_TRUE(explanation && example);
    EXPECT_LE(explanation->geometry().bottom(), example->geometry().top());
}

// An editor made while the active child is in the normal state is normal too, its window
// 5715 x 5535 twips, and stays so when the user drags its border.
TEST_F(TemplateEditor, NormalStateKeepsTheDesignedSize)
{
    addTemplate("a.def", "A", "aaa");
    startFrame();
    frame().OpenFile(addScript("first.aaa"));
    ASSERT_NE(frame().activeChild(), nullptr);
    for (bool hooks : {true, false}) {
        SCOPED_TRACE(hooks ? "size hook" : "snap back");
        frame().ActiveBar_ToolClick(QStringLiteral("miWCascade"));   // every child back to normal
        ASSERT_EQ(MdiFrame::WindowState(frame().activeChild()->widget()), FormState::Normal);
        runtimeFlags().UseSubclassing = hooks;
        frmTemplate *ed = newEditor();
        ASSERT_NE(ed, nullptr);
        ASSERT_EQ(MdiFrame::WindowState(ed), FormState::Normal);
        QWidget *window = ed->parentWidget();
        const double tx = twipsPerPixelX(ed), ty = twipsPerPixelY(ed);
        const QSize designed(int(std::lround(5715 / tx)), int(std::lround(5535 / ty)));
        EXPECT_EQ(window->size(), designed);
        auto settle = [] { QCoreApplication::processEvents(); };
        window->resize(designed + QSize(80, 60));   // as a drag of the border would
        settle();
        EXPECT_EQ(window->size(), designed);
        MdiFrame::setWindowState(ed, FormState::Maximized);
        settle();
        EXPECT_GT(window->width(), designed.width()) << "maximising is not held back";
        MdiFrame::setWindowState(ed, FormState::Normal);
        settle();
        EXPECT_EQ(window->size(), designed);
        window->close();
    }
    runtimeFlags().UseSubclassing = true;
}
