/*
 * Turns twip measurements into pixels for page controls, and fits a list's first column.
 */
#include "templates/template_page.h"

#include "platform/form_controls.h"
#include "platform/list_view.h"

#include <QStyle>
#include <cmath>

namespace qv {

void FitListColumn(ListView *list)
{
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // A 200-pixel list with a 17-pixel scroll bar and a 1-pixel frame gets 200 - 19 = 181.
    list->setColumnWidth0(list->width() - (scrollBar + 2 * list->frameWidth()));
}

TwipsPlacer::TwipsPlacer(const QWidget *scale) : m_x(twipsPerPixelX(scale)), m_y(twipsPerPixelY(scale)) {}

QRect TwipsPlacer::rect(int left, int top, int width, int height) const
{
    // Each value is rounded by itself: at 15 twips per pixel, 1695 gives 113.
    return QRect(int(std::lround(left / m_x)), int(std::lround(top / m_y)), int(std::lround(width / m_x)),
                 int(std::lround(height / m_y)));
}

Label *TwipsPlacer::label(const QString &caption, QWidget *parent, QWidget *buddy, int left, int top, int width) const
{
    auto *l = new Label(caption, parent);
    if (buddy)
        l->setBuddyControl(buddy);
    return (*this)(l, left, top, width, 255);
}

} // namespace qv
