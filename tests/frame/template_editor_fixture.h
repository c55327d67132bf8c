#pragma once
// The frame with template editors made and opened through its tools, and the small moves a
// user makes in them.

#include "open_fixture.h"

#include "platform/list_view.h"
#include "platform/tab_strip.h"
#include "platform/tools.h"
#include "templates/frm_template.h"

#include <QAbstractButton>
#include <QTest>

namespace qvtest {

using namespace qv;

inline QStringList tabCaptions(BackWin &f)
{
    QStringList captions;
    for (BandItem *i : f.tools().band("WindowTabs")->items())
        captions << i->Caption();
    return captions;
}

// Replaces the text of a box as a user would: select all, type.
inline void retype(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// Clicks a check box or option button on its caption, as a user would (the button's own box
// may reach further right than its caption, and a click there changes nothing).
inline void clickCaption(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(b->sizeHint().width(), b->width()) / 2, b->height() / 2));
}

inline void clickTab(frmTemplate *ed, int tab)
{
    TabStrip *strip = ed->TabStripBox;
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab - 1).center());
}

// Clicks a row of a list (1-based) in its middle, scrolled into view first.
inline void clickRow(ListView *list, int row)
{
    QTreeWidgetItem *item = list->rowItem(row);
    ASSERT_NE(item, nullptr) << "row " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The texts of a list's rows, top to bottom.
inline QStringList rowsOf(const ListView *list)
{
    QStringList texts;
    for (int r = 1; r <= list->count(); ++r)
        texts << list->rowText(r);
    return texts;
}

class TemplateEditor : public FrameTest {
protected:
    frmTemplate *newEditor()
    {
        frame().ActiveBar_ToolClick(QStringLiteral("newTemplate"));
        auto *ed = dynamic_cast<frmTemplate *>(frame().activeChild());
        EXPECT_NE(ed, nullptr);
        return ed;
    }
    frmTemplate *openEditor(const QString &path)
    {
        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("OpenTemplate"));
        auto *ed = dynamic_cast<frmTemplate *>(frame().activeChild());
        return ed && ed->curFileName() == path ? ed : nullptr;
    }
    // "Save As" from the tools, the dialog answered with `path`.
    void saveAs(const QString &path)
    {
        ScriptedDialogs dialogs;
        dialogs.queueFile(path);
        frame().ActiveBar_ToolClick(QStringLiteral("saveas"));
    }
    // Whether the New menu's catalogue has a template of that name (and extension, when given).
    bool catalogueLists(const QString &name, const QString &extension = QString())
    {
        for (const Template &t : frame().Templates)
            if (t.Name == name && (extension.isNull() || t.Extension == extension))
                return true;
        return false;
    }
    // Closes an editor without its save prompt, dropping what it holds.
    static void closeUnsaved(frmTemplate *ed)
    {
        ed->Saved = true;
        ed->parentWidget()->close();
    }
    int editorCount()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (DocumentWindow *w : frame().childWindows())
            n += w->kindName() == QLatin1String("frmTemplate");
        return n;
    }
};


} // namespace qvtest
