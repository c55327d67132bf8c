#pragma once
// A page of the template editor built in its own file, as the editor sees it, and the small
// helpers the list pages share.

#include "editor/template_file.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

namespace qv {

class CommandButton;
class Label;
class ListView;

// The tabs of the template editor, numbered as the strip numbers them.
enum TemplateTab {
    kGeneralTab = 1,
    kColourWordsTab,
    kActionWordsTab,
    kInitialTextTab,
    kSynonymsTab,
    kAboutTab,
};

class TemplatePage {
public:
    virtual ~TemplatePage() = default;
    // Writes the page's part of the template into a definition about to be saved.
    virtual void fillDefinition(TemplateDefinition &def) const = 0;
    // Shows the page's part of a definition just read, replacing what the page held.
    virtual void showDefinition(const TemplateDefinition &def) = 0;
    // The page's tab was clicked; runs before the page is shown.
    virtual void refresh() {}
    // Before a save and before the closing prompt: edits not yet committed are offered. False
    // when a commit chosen there was refused: nothing is saved or closed.
    virtual bool offerPendingEdits() { return true; }
    // Before a save, with the definition about to be written: a message naming what the file
    // cannot carry, or "" to let the save go on.
    virtual QString saveRefusal(const TemplateDefinition &def) const
    {
        Q_UNUSED(def);
        return {};
    }
};

// Widens the first column of a list to the list's width less a vertical scroll bar and the
// list's frame, so the column fills the list without a horizontal scroll bar.
void FitListColumn(ListView *list);

// Places the controls of a page in twips, rounded to the nearest pixel at the twips per pixel of
// the widget it was made for.
class TwipsPlacer {
public:
    explicit TwipsPlacer(const QWidget *scale);
    QRect rect(int left, int top, int width, int height) const;
    // A one-line label, made and placed; an access key in its caption moves to `buddy` (none
    // when null).
    Label *label(const QString &caption, QWidget *parent, QWidget *buddy, int left, int top, int width) const;
    template <class W>
    W *operator()(W *w, int left, int top, int width, int height) const
    {
        w->setGeometry(rect(left, top, width, height));
        return w;
    }

private:
    double m_x, m_y;
};

// Puts `entry` in the place of the entry at 1-based `position`; false, and nothing changed,
// when there is no entry there.
template <class T>
bool ReplaceInCollection(QList<T> &collection, int position, T entry)
{
    if (position < 1 || position > collection.size())
        return false;
    collection[position - 1] = std::move(entry);
    return true;
}

} // namespace qv
