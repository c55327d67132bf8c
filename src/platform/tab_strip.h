#pragma once
// Stand-in for the tab-strip control: tabs with a caption and a tool tip, numbered from 1, each
// reporting whether it is selected. Click comes from the user only: selecting a tab from code
// raises nothing. The pages are the owner's widgets; the strip only tells which tab is chosen.

#include <QTabBar>
#include <functional>

namespace qv {

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    // Appends a tab; returns its number.
    int addTab(const QString &caption, const QString &toolTip);
    int tabCount() const { return count(); }
    QString tabCaption(int tab) const { return tabText(tab - 1); }
    QString tabToolTipText(int tab) const { return tabToolTip(tab - 1); }

    bool isTabSelected(int tab) const { return currentIndex() == tab - 1; }
    // The selected tab, 0 when there is none.
    int selectedTab() const { return currentIndex() + 1; }
    // From code: no Click.
    void selectTab(int tab);

    std::function<void()> onClick;

private:
    bool m_fromCode = false;
};

} // namespace qv
