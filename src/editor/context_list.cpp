#include "editor/context_list.h"

#include "common/settings.h"
#include "editor/completion_icons.h"
#include "editor/mainwin.h"
#include "editor/popup_placement.h"
#include "editor/popup_windows.h"
#include "platform/list_view.h"
#include "platform/rich_text_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace qv {

namespace {
QPointer<ContextList> g_list;
}

ContextList::Layout ContextList::computeLayout(int number, int widest, const Metrics &m)
{
    Layout l;
    l.rowHeight = std::max(m.tmHeight + 4, 16);
    l.columnWidth = 30 + widest;
    int height = number * l.rowHeight + m.frame;
    int width = m.frame + 33 + widest;
    if (height > m.maxHeight) {
        height = m.maxHeight;
        width = m.scrollBar + 33 + m.frame + widest;
        l.scrolls = true;
    }
    l.window = QSize(width, height);
    return l;
}

ContextList &ContextList::instance()
{
    if (!g_list)
        g_list = new ContextList;
    return *g_list;
}

bool ContextList::exists()
{
    return g_list && g_list->m_loaded;
}

ContextList::ContextList()
    : QFrame(nullptr, kPopupWindowFlags)
{
    setObjectName(QStringLiteral("ContextList"));
    makeNonActivating(*this);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    const qreal dpr = qApp->devicePixelRatio();
    m_images = makeCompletionImages(dpr);

    m_list = new ListView(this);
    m_list->setObjectName(QStringLiteral("CList"));
    m_list->setSmallIcons(&m_images);
    m_list->setFrameShape(QFrame::NoFrame);
    // The keyboard stays in the document; the list only shows and takes mouse clicks.
    m_list->setFocusPolicy(Qt::NoFocus);
    QPalette pal = m_list->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    m_list->setPalette(pal);
    m_list->move(frameWidth(), frameWidth());

    // The frame hides the list while the program is inactive and unloads it with its owner.
    popupWindows().setContextListVisible = [](bool visible) {
        if (g_list && g_list->m_loaded)
            g_list->setVisible(visible);
    };
    popupWindows().unloadContextList = [] {
        if (g_list)
            g_list->Unload();
    };

    connect(m_list, &ListView::Click, this, [this] { CList_Click(); });
    connect(m_list, &ListView::DblClick, this, [this] { CList_DblClick(); });
}

ContextList::Metrics ContextList::metrics() const
{
    Metrics m;
    m.tmHeight = QFontMetrics(font()).height();
    m.frame = 2 * frameWidth();
    m.scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    const double twipsY = OwnerWin ? OwnerWin->TwipsY : 15.0;
    m.maxHeight = int(std::nearbyint(2250.0 / (twipsY > 0 ? twipsY : 15.0)));
    return m;
}

int ContextList::textOffset() const
{
    // Frame, the icon column and the item's own margins before its text.
    const int margin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    return frameWidth() + margin + m_list->iconSize().width() + 2 * margin;
}

void ContextList::Form_Load(const QFont &textFont)
{
    if (m_loaded)
        return;
    placeOverOwner(*this, OwnerWin);
    m_list->setFont(textFont);
    setFont(m_list->font());
    m_loaded = true;
}

void ContextList::Unload()
{
    hide();
    m_list->clearRows();
    m_loaded = false;
}

void ContextList::Populate(QStringList &Population, const QList<int> &Images, int Number)
{
    const QFontMetrics fm(font());
    m_list->clearRows();
    int widest = 0;
    for (int i = 0; i < Number && i < Population.size(); ++i) {
        m_list->addRow(Population[i], i < Images.size() ? Images[i] : 0);
        widest = std::max(widest, fm.horizontalAdvance(Population[i]));
    }
    for (int i = 0; i < Number && i < Population.size(); ++i)
        Population[i] = m_list->rowText(i + 1);

    const Layout l = computeLayout(m_list->count(), widest, metrics());
    m_list->setRowHeight(l.rowHeight);
    // The style's item margins may ask for more than the classic 30 pixels.
    const int needed = m_list->columnSizeHint();
    const int column = std::max(l.columnWidth, needed);
    m_list->setColumnWidth0(column);
    QSize size = l.window;
    size.setWidth(size.width() + std::max(0, column - l.columnWidth));
    m_list->setVerticalScrollBarPolicy(l.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    resize(size);

    if (m_list->count() > 0)
        m_list->setRowSelected(m_list->selectedItem(), false);
    m_list->clearSelection();
}

void ContextList::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    m_list->setGeometry(contentsRect());
}

void ContextList::WriteIt()
{
    Mainwin *owner = OwnerWin.data();
    const int cur = m_list->selectedItem();
    if (owner && cur > 0 && m_list->isRowSelected(cur) && owner->StillInContextWord()) {
        RichTextBox *ta = owner->TextArea;
        const QString text = ta->Text();
        const qsizetype s = ta->SelStart();
        const qsizetype k = owner->DelimeterIn(text.mid(s));
        const qsizetype end = k != 0 ? s + k - 1 : text.size();
        const bool keep = owner->DontChange;
        owner->DontChange = true;
        ta->setSelection(owner->ContextListTextStart, end - owner->ContextListTextStart);
        ta->setSelText(m_list->rowText(cur));
        owner->DontChange = keep;
        owner->markEditedByKeys();
    }
    Unload();
}

void ContextList::CList_Click()
{
    // The click selected the row; the keyboard stays with the document.
    if (OwnerWin && OwnerWin->TextArea)
        OwnerWin->TextArea->setFocus();
}

void ContextList::CList_DblClick()
{
    runtimeFlags().ContextListShown = false;
    WriteIt();
}

void ContextList::keyPressEvent(QKeyEvent *e)
{
    if (!forwardKey(*e, OwnerWin && OwnerWin->TextArea ? OwnerWin->TextArea->widget() : nullptr))
        QFrame::keyPressEvent(e);
}

void ContextList::keyReleaseEvent(QKeyEvent *e)
{
    // The release goes the same way, so the document's key-up handling follows the press.
    if (!forwardKey(*e, OwnerWin && OwnerWin->TextArea ? OwnerWin->TextArea->widget() : nullptr))
        QFrame::keyReleaseEvent(e);
}

} // namespace qv
