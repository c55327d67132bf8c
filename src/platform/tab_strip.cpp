#include "platform/tab_strip.h"

namespace qv {

TabStrip::TabStrip(QWidget *parent) : QTabBar(parent)
{
    setShape(QTabBar::RoundedSouth);
    setDrawBase(true);
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        if (!m_fromCode && onClick)
            onClick();
    });
}

int TabStrip::addTab(const QString &caption, const QString &toolTip)
{
    // The first tab becomes current as it is added: that is not the user's choice.
    const bool old = m_fromCode;
    m_fromCode = true;
    const int index = QTabBar::addTab(caption);
    m_fromCode = old;
    setTabToolTip(index, toolTip);
    return index + 1;
}

void TabStrip::selectTab(int tab)
{
    if (tab < 1 || tab > count())
        return;
    const bool old = m_fromCode;
    m_fromCode = true;
    setCurrentIndex(tab - 1);
    m_fromCode = old;
}

} // namespace qv
