#pragma once
// The template editor's Action Words page: the controls of the three levels (the word, one
// trigger action of it, one entry of that action's word list) over ActionWordsModel. User input
// goes into the model; after every event the controls are brought in line with what the model
// says, without their change events reaching the model again. The change prompt is
// frmTemplateMsg.

#include "platform/image_list.h"
#include "templates/action_words_model.h"
#include "templates/template_page.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

namespace qv {

class CommandButton;
class Frame;
class Label;
class ListView;
class OptionButton;
class TextBox;
class frmTemplate;

// An image control: a picture, a tool tip, an optional one-line border and a Click.
class ImageControl : public QLabel {
    Q_OBJECT
public:
    explicit ImageControl(QWidget *parent = nullptr);
    int BorderStyle() const { return m_border; }
    void setBorderStyle(int style);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_border = 0;
};

class TemplateActionsPage : public QObject, public TemplatePage {
    Q_OBJECT
public:
    // Builds the page's controls into `page`. The editor gives MarkChanged, the General page's
    // delimiter box (a trigger the set lacks is appended there, under that box's own rules) and
    // the default button of the page.
    TemplateActionsPage(frmTemplate &editor, QWidget *page);
    ~TemplateActionsPage() override;

    const ActionWordsModel &model() const { return m; }

    // The committed words, in order.
    void fillDefinition(TemplateDefinition &def) const override;
    // Opening a template: its words, then both levels committed and the empty selections shown.
    void showDefinition(const TemplateDefinition &def) override;
    // Uncommitted edits are offered through the prompt, with or without a selected row.
    bool offerPendingEdits() override;
    // A name with a quotation mark or a list word beginning with ";" (a hand-edited file).
    QString saveRefusal(const TemplateDefinition &def) const override;

    // The page's controls, named as the editor names them.
    Frame *ActionWordsFrame, *DelimetersFrame, *ActionFrame, *WordListFrame, *InfoFrame;
    ListView *ActWordList, *DelimetersList, *WordList;
    TextBox *ActWordName, *DelimBox, *ToolTipBox, *wlstName;
    Label *ToolTipLabel;
    CommandButton *ActAdd, *ActChange, *ActRemove, *ClearButton;
    CommandButton *DelimAdd, *DelimChange, *DelimRemove;
    CommandButton *wlstAdd, *wlstChange, *wlstRemove;
    OptionButton *ShowTip, *ShowList, *AddSynonym;
    // imgIcons(1) to imgIcons(7).
    ImageControl *imgIcons(int index) const { return m_icons.at(index - 1); }

private:
    void build();
    // Runs a handler of the model, then shows its result.
    void run(const std::function<void()> &handler);
    // The list's current row as the user left it, into the model.
    void takeSelection(ListView *list, void (ActionWordsModel::*select)(int));
    void render();
    static void showRows(ListView *list, const QStringList &rows);
    static void showSelection(ListView *list, const ListSelection &sel);

    ActionWordsModel::Hooks modelHooks();
    CommandButton *defaultButton() const;

    frmTemplate &m_editor;
    QWidget *m_page;
    ActionWordsModel m;
    ImageList m_images;
    std::array<ImageControl *, 7> m_icons{};
    bool m_rendering = false;
};

} // namespace qv
