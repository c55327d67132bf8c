/*
 * Connects the controls of one editor page to an ActionWordsModel that holds the state. An event
 * reaches the model through run(), which calls one handler and then render() to copy texts, rows,
 * selections, captions and enabled states back into the controls. m_rendering is up during that
 * copy, so the boxes and options being written do not feed their own events back in. What the
 * model needs from outside, such as the prompt or the delimiter box, comes through modelHooks().
 * The editor exchanges the words through fillDefinition() and showDefinition().
 */
#include "templates/frm_template_actions.h"

#include "editor/completion_icons.h"
#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/msg_box.h"
#include "templates/frm_template.h"
#include "templates/frm_template_msg.h"

#include <QMouseEvent>
#include <QPlainTextEdit>

namespace qv {

// ---- ImageControl ----

ImageControl::ImageControl(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

void ImageControl::setBorderStyle(int style)
{
    m_border = style;
    setFrameShape(style ? QFrame::Box : QFrame::NoFrame);
}

// A click counts when the left button is let go inside the picture; dragging off before the
// release cancels it.
void ImageControl::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
}

// ---- the page ----

TemplateActionsPage::TemplateActionsPage(frmTemplate &editor, QWidget *page)
    : m_editor(editor), m_page(page), m(modelHooks()), m_images(makeCompletionImages(page->devicePixelRatioF()))
{
    // The control pointers have no value until build() sets them, and render() writes through
    // them, so the order is fixed.
    build();
    render();
}

// The lambdas hold this and look up the editor's members when called, so the hooks can be made
// while the page is still under construction.
ActionWordsModel::Hooks TemplateActionsPage::modelHooks()
{
    ActionWordsModel::Hooks h;
    h.prompt = [this](const ActionWordsModel::PromptRequest &request) {
        return frmTemplateMsg::ask(&m_editor, request);
    };
    h.refused = [this](const QString &message) {
        MsgBox(message, MsgBoxButtons::OKOnly | MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), &m_editor);
    };
    h.markChanged = [this] { m_editor.MarkChanged(); };
    h.delimiters = [this] { return m_editor.DelimetersBox->toPlainText(); };
    // Setting the box runs its rules, which mark the template changed.
    h.setDelimiters = [this](const QString &text) { m_editor.DelimetersBox->setPlainText(text); };
    return h;
}

TemplateActionsPage::~TemplateActionsPage() = default;

void TemplateActionsPage::build()
{
    QWidget *const page = m_page;
    const TwipsPlacer place(page);
    auto list = [&](QWidget *in, int l, int t, int wd, int h) {
        auto *v = new ListView(in);
        // A long list word shows that it goes on.
        v->setTextElideMode(Qt::ElideRight);
        place(v, l, t, wd, h);
        FitListColumn(v);
        return v;
    };
    // Each level's Add, Change and Remove, side by side.
    auto buttons = [&](QWidget *in, int l, int t, std::array<int, 3> widths, CommandButton *&add,
                       CommandButton *&change, CommandButton *&remove) {
        const char *captions[] = {"&Add", "C&hange", "&Remove"};
        CommandButton **made[] = {&add, &change, &remove};
        // Lays the three out from left to right with a gap of 30. At the word level, widths 630,
        // 660 and 615 starting at 120 give 120, 780 and 1470, ending at 2085, level with the right
        // edge of the list above (120 + 1965).
        for (int i = 0; i < 3; ++i) {
            *made[i] = new CommandButton(QString::fromUtf8(captions[i]), in);
            place(*made[i], l, t, widths[size_t(i)], 315);
            l += widths[size_t(i)] + 30;
        }
    };
    auto labelled = [&](const char *caption, TextBox *box, QWidget *in, int l, int t, int labelWidth, int boxWidth) {
        Label *label = place.label(QString::fromUtf8(caption), in, box, l, t + 30, labelWidth);
        place(box, l + labelWidth, t, boxWidth, 285);
        return label;
    };

    // The word level.
    ActionWordsFrame = new Frame(QStringLiteral("Action Words"), page);
    place(ActionWordsFrame, 0, 0, 2655, 2040);
    ActWordList = list(ActionWordsFrame, 120, 240, 1965, 960);
    ActWordName = new TextBox(ActionWordsFrame);
    labelled("&Word:", ActWordName, ActionWordsFrame, 120, 1260, 600, 1365);
    buttons(ActionWordsFrame, 120, 1620, {630, 660, 615}, ActAdd, ActChange, ActRemove);
    // "Clear" stacked one letter a line on the tall narrow button.
    ClearButton = new CommandButton(QStringLiteral("&C\nl\ne\na\nr"), ActionWordsFrame);
    place(ClearButton, 2175, 240, 360, 1695);

    // The trigger level.
    DelimetersFrame = new Frame(QStringLiteral("Word Delimeters for [word]"), page);
    place(DelimetersFrame, 2760, 0, 2655, 2040);
    DelimetersList = list(DelimetersFrame, 120, 240, 2415, 960);
    DelimBox = new TextBox(DelimetersFrame);
    DelimBox->setMaxLength(1);
    labelled("&Delimeter:", DelimBox, DelimetersFrame, 120, 1260, 960, 375);
    buttons(DelimetersFrame, 120, 1620, {795, 795, 765}, DelimAdd, DelimChange, DelimRemove);

    ActionFrame = new Frame(QStringLiteral("Action for [delim]"), page);
    place(ActionFrame, 0, 2100, 1575, 1230);
    ShowTip = new OptionButton(QStringLiteral("Show &Tool Tip"), ActionFrame);
    ShowList = new OptionButton(QStringLiteral("Show Word &List"), ActionFrame);
    AddSynonym = new OptionButton(QStringLiteral("Add &Synonym"), ActionFrame);
    place(ShowTip, 120, 270, 1395, 255);
    place(ShowList, 120, 570, 1395, 255);
    place(AddSynonym, 120, 870, 1395, 255);
    // Turned on before the options are connected further down, so this first choice does not reach
    // the model as a click.
    ShowTip->setValue(true);

    // The tool tip's label and box lie in the same area as WordListFrame; render() shows or hides
    // them by toolTipVisible() and the frame by wordListFrameVisible().
    ToolTipBox = new TextBox(page);
    ToolTipLabel = new Label(QStringLiteral("Tool T&ip for [delim] of [word]"), page);
    ToolTipLabel->setBuddyControl(ToolTipBox);
    place(ToolTipLabel, 1665, 2190, 3750, 255);
    place(ToolTipBox, 1665, 2460, 3750, 285);

    // The word-list level.
    WordListFrame = new Frame(QStringLiteral("Word List for [delim]"), page);
    place(WordListFrame, 1665, 2100, 3750, 1230);
    WordList = list(WordListFrame, 120, 240, 1200, 930);
    wlstName = new TextBox(WordListFrame);
    labelled("&Word:", wlstName, WordListFrame, 1440, 240, 480, 1740);
    buttons(WordListFrame, 1440, 570, {690, 750, 720}, wlstAdd, wlstChange, wlstRemove);
    place(new Label(QStringLiteral("Icon:"), WordListFrame), 1440, 945, 420, 255);
    const QStringList tips = {QStringLiteral("Collection"), QStringLiteral("Enum"),   QStringLiteral("Enums"),
                              QStringLiteral("Event"),      QStringLiteral("Method"), QStringLiteral("Property"),
                              QStringLiteral("User Defined")};
    // Icons count from 1 in the image list, the model and imgIcons(), but from 0 in tips and
    // m_icons, hence the i + 1.
    for (int i = 0; i < 7; ++i) {
        auto *img = new ImageControl(WordListFrame);
        img->setPixmap(m_images.image(i + 1));
        img->setToolTip(tips.at(i));
        place(img, 1875 + i * 255, 900, 255, 255);
        m_icons[size_t(i)] = img;
        connect(img, &ImageControl::Click, this, [this, i] { run([this, i] { m.imgIcons_Click(i + 1); }); });
    }
    WordListFrame->hide();

    // A fixed sketch of the three levels.
    InfoFrame = new Frame(QStringLiteral("Information"), page);
    place(InfoFrame, 0, 3390, 5415, 1245);
    place(new Label(QStringLiteral("Note: Changing anything in the following heirachy will have no effect on "
                                   "anything above it until the item above is added."),
                    InfoFrame),
          120, 240, 5175, 420);
    const struct {
        const char *text;
        int left, top, width;
    } sketch[] = {
        {"Word:", 240, 660, 600},         {"[word]", 840, 660, 900},
        {"Delimeter", 600, 840, 900},     {"[delimeter]", 1500, 840, 1050}, {"[tool tip]", 2550, 840, 1050},
        {"Word List", 960, 1020, 900},    {"[word]", 1860, 1020, 750},      {"[icon]", 2610, 1020, 750},
    };
    for (const auto &s : sketch)
        place(new Label(QString::fromUtf8(s.text), InfoFrame), s.left, s.top, s.width, 195);

    // Input into the model.
    auto box = [this](TextBox *b, void (ActionWordsModel::*set)(const QString &)) {
        // Text written by render() can raise Change too; without the test that would run the
        // setter and start another render() inside the first.
        connect(b, &TextBox::Change, this, [this, b, set] {
            if (!m_rendering)
                run([this, b, set] { (m.*set)(b->Text()); });
        });
    };
    box(ActWordName, &ActionWordsModel::setActWordName);
    box(DelimBox, &ActionWordsModel::setDelimBox);
    box(ToolTipBox, &ActionWordsModel::setToolTipBox);
    box(wlstName, &ActionWordsModel::setWlstName);

    auto click = [this](CommandButton *b, auto handler) {
        connect(b, &CommandButton::Click, this, [this, handler] { run([this, handler] { (m.*handler)(); }); });
    };
    click(ActAdd, &ActionWordsModel::ActAdd_Click);
    click(ActChange, &ActionWordsModel::ActChange_Click);
    click(ActRemove, &ActionWordsModel::ActRemove_Click);
    click(ClearButton, &ActionWordsModel::ClearButton_Click);
    click(DelimAdd, &ActionWordsModel::DelimAdd_Click);
    click(DelimChange, &ActionWordsModel::DelimChange_Click);
    click(DelimRemove, &ActionWordsModel::DelimRemove_Click);
    click(wlstAdd, &ActionWordsModel::wlstAdd_Click);
    click(wlstChange, &ActionWordsModel::wlstChange_Click);
    click(wlstRemove, &ActionWordsModel::wlstRemove_Click);

    auto option = [this](OptionButton *o, void (ActionWordsModel::*handler)()) {
        connect(o, &OptionButton::Click, this, [this, handler] {
            if (!m_rendering)
                run([this, handler] { (m.*handler)(); });
        });
    };
    option(ShowTip, &ActionWordsModel::ShowTip_Click);
    option(ShowList, &ActionWordsModel::ShowList_Click);
    option(AddSynonym, &ActionWordsModel::AddSynonym_Click);

    // Click and the release of any key in a list: the row the user left current, then its handler.
    auto events = [this](ListView *l, void (ActionWordsModel::*select)(int), void (ActionWordsModel::*handler)()) {
        auto go = [this, l, select, handler] {
            // The row has to be in the model before the handler acts on it. Both share one run(),
            // so the controls are brought in line once, from the finished state.
            run([this, l, select, handler] {
                takeSelection(l, select);
                (m.*handler)();
            });
        };
        connect(l, &ListView::Click, this, go);
        connect(l, &ListView::KeyUp, this, [go](int &, int) { go(); });
    };
    events(ActWordList, &ActionWordsModel::selectActWordRow, &ActionWordsModel::ActWordList_Click);
    events(DelimetersList, &ActionWordsModel::selectDelimeterRow, &ActionWordsModel::DelimetersList_Click);
    events(WordList, &ActionWordsModel::selectWordListRow, &ActionWordsModel::WordList_Click);
}

// Gives the model 0 when no row is current or the current one is not selected: with row 3 current
// but unselected it gets 0, not 3. The test for row > 0 comes first, so isRowSelected() is not
// asked about row 0.
void TemplateActionsPage::takeSelection(ListView *list, void (ActionWordsModel::*select)(int))
{
    const int row = list->selectedItem();
    (m.*select)(row > 0 && list->isRowSelected(row) ? row : 0);
}

// Calls that change the model's state belong in here; made outside run(), the change would stay
// off the screen until the next event.
void TemplateActionsPage::run(const std::function<void()> &handler)
{
    handler();
    render();
}

// Replaces the action words in def and leaves its other parts as they are. Text still being edited
// is not included, so offerPendingEdits() has to come first when it should be.
void TemplateActionsPage::fillDefinition(TemplateDefinition &def) const
{
    def.ActionWords = m.state().ActWords;
}

void TemplateActionsPage::showDefinition(const TemplateDefinition &def)
{
    // The words read replace whatever the page held.
    run([&] {
        // A new model instead of an emptied one: half-typed text and selections of the previous
        // template go with the old one. The single render() after both steps shows just the end
        // result.
        m = ActionWordsModel(modelHooks());
        m.openWords(def.ActionWords);
    });
}

bool TemplateActionsPage::offerPendingEdits()
{
    bool ok = true;
    run([&] { ok = m.offerPending(); });
    return ok;
}

// Checks the definition passed in, not the model, and returns the first problem found: a word's
// name before its list words, an earlier word before a later one. An empty result means no
// objection to saving.
QString TemplateActionsPage::saveRefusal(const TemplateDefinition &def) const
{
    for (const ActionWordRow &w : def.ActionWords) {
        QString problem = ActionWordsModel::nameProblem(w.Name);
        for (qsizetype a = 0; problem.isEmpty() && a < w.Actions.size(); ++a)
            for (const QString &word : w.Actions[a].fillWordList())
                if (problem.isEmpty())
                    problem = ActionWordsModel::listWordProblem(word);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

CommandButton *TemplateActionsPage::defaultButton() const
{
    switch (m.defaultButton()) {
    case ActionWordsModel::DefaultButton::ActAdd: return ActAdd;
    case ActionWordsModel::DefaultButton::DelimAdd: return DelimAdd;
    case ActionWordsModel::DefaultButton::WlstAdd: return wlstAdd;
    case ActionWordsModel::DefaultButton::None: break;
    }
    return nullptr;
}

// Edits the list in place instead of refilling it, so matching rows are left alone and the scroll
// position need not start over. With rows a, b, c and a, c wanted, row 2 is rewritten to c and row
// 3 is removed.
void TemplateActionsPage::showRows(ListView *list, const QStringList &rows)
{
    const int wanted = int(rows.size());
    const bool fill = list->count() == 0 && wanted > 1;
    if (fill)
        list->setUpdatesEnabled(false);
    // List rows count from 1, the QStringList from 0. This pass covers the rows both have; of the
    // two loops below at most one has work, depending on which side is longer.
    for (int r = 1; r <= std::min(list->count(), wanted); ++r)
        if (list->rowText(r) != rows.at(r - 1))
            list->setRowText(r, rows.at(r - 1));
    while (list->count() > wanted)
        list->removeRow(list->count());
    for (int r = list->count() + 1; r <= wanted; ++r)
        list->addRow(rows.at(r - 1));
    if (fill)
        list->setUpdatesEnabled(true);
}

// Expects showRows() to have run already, since the row is checked against the list's present
// count. A row out of range is shown as no selection.
void TemplateActionsPage::showSelection(ListView *list, const ListSelection &sel)
{
    if (sel.selected && sel.current >= 1 && sel.current <= list->count()) {
        // Scrolled to only when the selection moves: the user's own scrolling stays.
        if (list->selectedItem() != sel.current || !list->isRowSelected(sel.current)) {
            list->setRowSelected(sel.current, true);
            list->ensureRowVisible(sel.current);
        }
        return;
    }
    // No row selected; the current row stays where the list has it.
    list->clearSelection();
}

// Texts, rows, selections and options are touched just where they differ, so a box being typed in
// is not rewritten with its own text. The order matters: rows before their selections, visibility
// and enabling before focus.
void TemplateActionsPage::render()
{
    m_rendering = true;
    auto text = [](TextBox *b, const QString &t) {
        if (b->Text() != t)
            b->setText(t);
    };
    text(ActWordName, m.actWordNameText());
    text(DelimBox, m.delimBoxText());
    text(ToolTipBox, m.toolTipBoxText());
    text(wlstName, m.wlstNameText());

    showRows(ActWordList, m.actWordRows());
    showRows(DelimetersList, m.delimeterRows());
    showRows(WordList, m.wordListRows());
    showSelection(ActWordList, m.actWordSelection());
    showSelection(DelimetersList, m.delimeterSelection());
    showSelection(WordList, m.wordListSelection());

    OptionButton *options[] = {ShowTip, ShowList, AddSynonym};
    // Options count from 1, so 2 means ShowList at index 1. A number outside 1 to 3 leaves the
    // options as they stand.
    const int option = m.selectedOption();
    if (option >= 1 && option <= 3 && !options[option - 1]->Value())
        options[option - 1]->setValue(true);
    for (int i = 1; i <= 7; ++i)
        imgIcons(i)->setBorderStyle(m.borderedIcon() == i ? 1 : 0);

    DelimetersFrame->setCaption(m.delimetersFrameCaption());
    ActionFrame->setCaption(m.actionFrameCaption());
    WordListFrame->setCaption(m.wordListFrameCaption());
    ToolTipLabel->setText(m.toolTipLabelCaption());
    ToolTipLabel->setVisible(m.toolTipVisible());
    ToolTipBox->setVisible(m.toolTipVisible());
    WordListFrame->setVisible(m.wordListFrameVisible());

    ActChange->setEnabled(m.actChangeEnabled());
    ActRemove->setEnabled(m.actChangeEnabled());
    DelimChange->setEnabled(m.delimChangeEnabled());
    DelimRemove->setEnabled(m.delimChangeEnabled());
    wlstChange->setEnabled(m.wlstChangeEnabled());
    wlstRemove->setEnabled(m.wlstChangeEnabled());

    m_editor.setPageDefaultButton(kActionWordsTab, defaultButton());
    // Focus comes last because a hidden or disabled widget does not take it: wlstName can receive
    // it when its frame has just been shown above.
    switch (m.takeFocus()) {
    case ActionWordsModel::Focus::ActWordName: ActWordName->setFocus(); break;
    case ActionWordsModel::Focus::ClearButton: ClearButton->setFocus(); break;
    case ActionWordsModel::Focus::DelimBox: DelimBox->setFocus(); break;
    case ActionWordsModel::Focus::WlstNameSelectAll:
        wlstName->setFocus();
        wlstName->selectAll();
        break;
    case ActionWordsModel::Focus::None: break;
    }
    m_rendering = false;
}

} // namespace qv
