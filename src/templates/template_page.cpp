#include "templates/template_page.h"

#include "platform/list_view.h"

#include <QStyle>

namespace qv {

void FitListColumn(ListView *list)
{
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setColumnWidth0(list->width() - (scrollBar + 2 * list->frameWidth()));
}

} // namespace qv
