/*
 * Edits a palette and a list of colour words that refer to palette rows by number, counted from 1.
 * PaletteRows and ColourWordRows keep each list control and its data in step, while the page class
 * builds the fields and answers the buttons. A handler that edits a list marks the template
 * changed, alters the rows and then calls ShowSelectedColour() or ShowSelectedColWord(), which set
 * the buttons for the selection and fill the fields from it. Removing a colour also renumbers the
 * words, whose numbers would otherwise point at other rows.
 */
#include "templates/frm_template_colours.h"

#include "editor/template_file.h"
#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/msg_box.h"
#include "templates/palette.h"

#include <QPalette>
#include <QPixmap>

namespace qv {

namespace {

// A check box with a greyed state that only the program sets: a click checks or clears it.
class IncludeCheckBox : public CheckBox {
public:
    using CheckBox::CheckBox;

protected:
    // The base class would lead a three-state box through grey on its way to checked; here a click
    // on a grey or clear box checks it.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

QString bracketed(const QString &text) { return QStringLiteral("[") + text + QStringLiteral("]"); }

} // namespace

// An L: line is fields split at blanks: a word with a blank, or none, cannot be read back.
QString colourWordProblem(const colWord &word)
{
    if (word.StartWord.isEmpty())
        return QStringLiteral("The colour word cannot be kept: its start word is empty.");
    if (word.StartWord.contains(QLatin1Char(' ')))
        return QStringLiteral("The start word ") + bracketed(word.StartWord)
               + QStringLiteral(" cannot be kept: a start word may not hold a blank.");
    if (word.EndWord.contains(QLatin1Char(' ')))
        return QStringLiteral("The end word ") + bracketed(word.EndWord)
               + QStringLiteral(" cannot be kept: an end word may not hold a blank.");
    return {};
}

// ---- the palette rows ----

int PaletteRows::addSwatch(const QImage &swatch)
{
    // Returns the number of the new picture. Pictures are not taken out when a row is replaced or
    // removed, so the numbers held by other rows stay right.
    return m_images->add(QString(), QPixmap::fromImage(swatch));
}

// Image number, colour and name are appended together with the list row, so row i matches index i
// - 1 in all three collections.
void PaletteRows::add(quint32 colour, const QString &name, const QImage &swatch)
{
    const int image = addSwatch(swatch);
    m_imageNumbers.append(image);
    m_list->addRow(name, image);
    m_colours.append(colour);
    m_names.append(name);
}

void PaletteRows::replace(int i, quint32 colour, const QString &name, const QImage &swatch)
{
    const int image = addSwatch(swatch);
    ReplaceInCollection(m_imageNumbers, i, image);
    m_list->setRowText(i, name);
    m_list->setRowIcon(i, image);
    ReplaceInCollection(m_colours, i, colour);
    ReplaceInCollection(m_names, i, name);
}

// Later rows move up by one in the list and the collections alike: without row 2, the old row 3 is
// row 2. The caller has to adjust the colour words afterwards with followRemovedColour().
void PaletteRows::remove(int i)
{
    m_list->removeRow(i);
    m_imageNumbers.removeAt(i - 1);
    m_colours.removeAt(i - 1);
    m_names.removeAt(i - 1);
}

void PaletteRows::clear()
{
    m_list->clearRows();
    m_imageNumbers.clear();
    m_colours.clear();
    m_names.clear();
}

// ---- the colour-word rows ----

void ColourWordRows::add(const colWord &word)
{
    m_words.append(word);
    m_list->addRow(word.StartWord);
}

void ColourWordRows::replace(int i, const colWord &word)
{
    m_list->setRowText(i, word.StartWord);
    ReplaceInCollection(m_words, i, word);
}

void ColourWordRows::remove(int i)
{
    m_list->removeRow(i);
    m_words.removeAt(i - 1);
}

void ColourWordRows::clear()
{
    m_list->clearRows();
    m_words.clear();
}

void ColourWordRows::followRemovedColour(int removed)
{
    renumberAfterPaletteRemove(m_words, removed);
}

// ---- the page ----

frmTemplateColours::frmTemplateColours(QWidget *page, Hooks hooks)
    : m_hooks(std::move(hooks)), m_page(page)
{
    build(page);
    // The row objects take pointers to lists that build() makes, so they cannot be set earlier.
    // The two calls after them put the buttons into the state for a page with nothing selected.
    m_palette = PaletteRows(ColourList, &ColourListImages);
    m_words = ColourWordRows(ColWordList);
    ShowSelectedColour();
    ShowSelectedColWord();
}

frmTemplateColours::~frmTemplateColours() = default;

void frmTemplateColours::build(QWidget *page)
{
    const TwipsPlacer place(page);

    // The palette: fields and buttons on the left, the list on the right.
    ColourFrame = new Frame(QStringLiteral("Colour Palette"), page);
    place(ColourFrame, 60, 0, 5295, 1800);
    ColName = new TextBox(ColourFrame);
    place.label(QStringLiteral("&Name:"), ColourFrame, ColName, 120, 330, 720);
    place(ColName, 840, 300, 1800, 285);
    ColHex = new TextBox(ColourFrame);
    place.label(QStringLiteral("Colour:"), ColourFrame, ColHex, 120, 690, 720);
    place(ColHex, 840, 660, 1440, 285);
    ColHex->setText(QStringLiteral("#000000"));
    ColBrowse = new CommandButton(QStringLiteral("..."), ColourFrame);
    place(ColBrowse, 2310, 660, 330, 285);
    colAdd = new CommandButton(QStringLiteral("&Add"), ColourFrame);
    colChange = new CommandButton(QStringLiteral("C&hange"), ColourFrame);
    colRemove = new CommandButton(QStringLiteral("&Remove"), ColourFrame);
    place(colAdd, 120, 1080, 810, 360);
    place(colChange, 975, 1080, 810, 360);
    place(colRemove, 1830, 1080, 810, 360);
    ColourList = new ListView(ColourFrame);
    place.label(QStringLiteral("&Colours:"), ColourFrame, ColourList, 2760, 270, 2400);
    place(ColourList, 2760, 510, 2415, 1170);
    ColourList->setSmallIcons(&ColourListImages);
    FitListColumn(ColourList);

    // The colour words: fields, end options and buttons on the left, the list on the right.
    ColWordsFrame = new Frame(QStringLiteral("Colour Words"), page);
    place(ColWordsFrame, 60, 1860, 5295, 2760);
    colWordName = new TextBox(ColWordsFrame);
    place.label(QStringLiteral("&Word"), ColWordsFrame, colWordName, 120, 330, 720);
    place(colWordName, 840, 300, 1800, 285);
    place.label(QStringLiteral("Colour:"), ColWordsFrame, nullptr, 120, 690, 720);
    ColWordColDisp = new QWidget(ColWordsFrame);
    ColWordColDisp->setAutoFillBackground(true);
    place(ColWordColDisp, 840, 675, 255, 255);
    ColWordColName = new Label(QStringLiteral("[ColourName]"), ColWordsFrame);
    place(ColWordColName, 1170, 690, 1470, 255);
    ColWordInclude = new IncludeCheckBox(QStringLiteral("&Includes itself"), ColWordsFrame);
    place(ColWordInclude, 120, 960, 2520, 285);
    ColWordUntil = new Frame(QStringLiteral("Colour Until"), ColWordsFrame);
    place(ColWordUntil, 120, 1260, 2520, 1080);
    oEndOfWord = new OptionButton(QStringLiteral("&End of Word"), ColWordUntil);
    oEndOfLine = new OptionButton(QStringLiteral("End of &Line"), ColWordUntil);
    oUntilWord = new OptionButton(QString(), ColWordUntil);
    place(oEndOfWord, 120, 240, 2280, 255);
    place(oEndOfLine, 120, 480, 2280, 255);
    place(oUntilWord, 120, 735, 300, 255);
    colEndWord = new TextBox(ColWordUntil);
    place(colEndWord, 420, 705, 1980, 285);
    oEndOfWord->setValue(true);
    AddColWord = new CommandButton(QStringLiteral("&Add"), ColWordsFrame);
    ChangeColWord = new CommandButton(QStringLiteral("C&hange"), ColWordsFrame);
    RemoveColWord = new CommandButton(QStringLiteral("&Remove"), ColWordsFrame);
    place(AddColWord, 120, 2385, 810, 315);
    place(ChangeColWord, 975, 2385, 810, 315);
    place(RemoveColWord, 1830, 2385, 810, 315);
    ColWordList = new ListView(ColWordsFrame);
    place.label(QStringLiteral("C&olour Words:"), ColWordsFrame, ColWordList, 2760, 270, 2400);
    place(ColWordList, 2760, 510, 2415, 2190);
    FitListColumn(ColWordList);

    connect(colAdd, &CommandButton::Click, this, [this] { colAdd_Click(); });
    connect(colChange, &CommandButton::Click, this, [this] { colChange_Click(); });
    connect(colRemove, &CommandButton::Click, this, [this] { colRemove_Click(); });
    connect(ColBrowse, &CommandButton::Click, this, [this] { ColBrowse_Click(); });
    // setDefaultButton may be left unset and is tested before use; markChanged is called without a
    // test by the button handlers, so whoever makes the page must supply it.
    auto colAddIsDefault = [this] {
        if (m_hooks.setDefaultButton)
            m_hooks.setDefaultButton(colAdd);
    };
    connect(ColHex, &TextBox::Change, this, colAddIsDefault);
    connect(ColName, &TextBox::Change, this, colAddIsDefault);
    connect(ColourList, &ListView::Click, this, [this] { ShowSelectedColour(); });
    connect(ColourList, &ListView::KeyUp, this, [this](int &, int) { ShowSelectedColour(); });

    connect(AddColWord, &CommandButton::Click, this, [this] { AddColWord_Click(); });
    connect(ChangeColWord, &CommandButton::Click, this, [this] { ChangeColWord_Click(); });
    connect(RemoveColWord, &CommandButton::Click, this, [this] { RemoveColWord_Click(); });
    connect(colWordName, &TextBox::Change, this, [this] {
        if (m_hooks.setDefaultButton)
            m_hooks.setDefaultButton(AddColWord);
    });
    connect(ColWordList, &ListView::Click, this, [this] { ShowSelectedColWord(); });
    connect(ColWordList, &ListView::KeyUp, this, [this](int &, int) { ShowSelectedColWord(); });
    connect(oUntilWord, &OptionButton::Click, this, [this] { oUntilWord_Click(); });
    connect(colEndWord, &TextBox::Change, this, [this] { colEndWord_Change(); });
}

QImage frmTemplateColours::swatchOf(quint32 colour) const
{
    // Drawn on the system window colour, as the list's own background.
    return colourSwatch(colour, m_page->palette().color(QPalette::Base));
}

// Returns 0 unless the current row is selected too. After a removal a row can be current without
// being selected, and then Change and Remove must find nothing to act on.
int frmTemplateColours::selectedRow(const ListView *list)
{
    if (list->count() == 0)
        return 0;
    const int row = list->selectedItem();
    return list->isRowSelected(row) ? row : 0;
}

void frmTemplateColours::setColourShown(const QColor &colour)
{
    QPalette pal = ColWordColDisp->palette();
    pal.setColor(QPalette::Window, colour);
    ColWordColDisp->setPalette(pal);
}

// ---- operations ----

void frmTemplateColours::AddColour(quint32 colour, const QString &name)
{
    m_palette.add(colour, name, swatchOf(colour));
}

void frmTemplateColours::AddColWordItem(const colWord &word)
{
    m_words.add(word);
}

// The selected palette row feeds both halves of the page: the fields that edit the colour, and the
// swatch and name a colour word would get. Adding a word is therefore disabled while no colour is
// selected.
void frmTemplateColours::ShowSelectedColour()
{
    const int i = selectedRow(ColourList);
    if (i > 0) {
        AddColWord->setEnabled(true);
        if (selectedRow(ColWordList) > 0)
            ChangeColWord->setEnabled(true);
        colChange->setEnabled(true);
        colRemove->setEnabled(true);
        setColourShown(colourOfValue(m_palette.colour(i)));
        ColHex->setText(colourToHex(m_palette.colour(i)));
        ColWordColName->setText(m_palette.name(i));
        ColName->setText(m_palette.name(i));
        return;
    }
    // ColHex and ColName keep their text when nothing is selected, so a colour just removed can be
    // added again from the fields.
    setColourShown(m_page->palette().color(QPalette::Button));
    ColWordColName->setText(QStringLiteral("[none]"));
    AddColWord->setEnabled(false);
    ChangeColWord->setEnabled(false);
    colChange->setEnabled(false);
    colRemove->setEnabled(false);
}

void frmTemplateColours::ShowSelectedColWord()
{
    const int i = selectedRow(ColWordList);
    if (i == 0) {
        ChangeColWord->setEnabled(false);
        RemoveColWord->setEnabled(false);
        return;
    }
    const colWord word = m_words.at(i);
    // Provisional: ShowSelectedColour() below switches ChangeColWord off again when the word's
    // colour is not in the palette. A word with colour 5 in a palette of 3 clears the colour
    // selection, and Change stays off until a colour is picked.
    ChangeColWord->setEnabled(true);
    RemoveColWord->setEnabled(true);
    if (word.Colour >= 1 && word.Colour <= m_palette.count())
        ColourList->setRowSelected(word.Colour, true);
    else
        ColourList->clearSelection();
    ShowSelectedColour();
    // The end word goes in before the option is set. A Change event from it runs
    // colEndWord_Change(), which chooses oUntilWord; the switch then sets the end the word really
    // has. The other way round, an end-of-line word could show as until-word.
    colEndWord->setText(word.EndWord);
    switch (word.EndPoint) {
    case colWord::EndOfWord:
        oEndOfWord->setValue(true);
        break;
    case colWord::EndOfLine:
        oEndOfLine->setValue(true);
        break;
    case colWord::AtEndWord:
        oUntilWord->setValue(true);
        break;
    default:
        break;
    }
    ColWordInclude->setCheckState(word.IncludeWord ? Qt::Checked : Qt::Unchecked);
    colWordName->setText(word.StartWord);
}

// ---- palette buttons ----

void frmTemplateColours::colAdd_Click()
{
    m_hooks.markChanged();
    AddColour(fieldTextToColour(ColHex->Text()), ColName->Text());
    // The new row is the last one. ShowSelectedColour() is called by hand because it is connected
    // to the list's clicks and key releases, not to a selection made by the program.
    ColourList->setRowSelected(ColourList->count(), true);
    ShowSelectedColour();
}

void frmTemplateColours::colChange_Click()
{
    const int i = selectedRow(ColourList);
    if (i == 0)
        return;
    m_hooks.markChanged();
    const quint32 c = fieldTextToColour(ColHex->Text());
    // The row keeps its number, so colour words that use it get the new colour without being
    // touched.
    m_palette.replace(i, c, ColName->Text(), swatchOf(c));
    ShowSelectedColour();
}

void frmTemplateColours::colRemove_Click()
{
    const int i = selectedRow(ColourList);
    if (i == 0)
        return;
    m_hooks.markChanged();
    m_palette.remove(i);
    // Needs the number the row had: if row 2 went, the former colour 3 is now colour 2, and a word
    // still holding 3 would name another colour.
    m_words.followRemovedColour(i);
    // The row that takes its place becomes current but not selected: nothing is removed or
    // changed next by accident.
    ColourList->clearSelection();
    ShowSelectedColour();
}

void frmTemplateColours::ColBrowse_Click()
{
    // Works on the field alone, so the template is not marked changed until Add or Change is
    // pressed. With no getColour hook the field's own colour is written back as hex.
    const quint32 start = fieldTextToColour(ColHex->Text());
    ColHex->setText(colourToHex(m_hooks.getColour ? m_hooks.getColour(start) : start));
}

// ---- colour-word buttons ----

// The record the fields describe; false, after saying why, when the file could not carry it.
bool frmTemplateColours::recordFromFields(colWord &word) const
{
    word.Colour = selectedRow(ColourList);
    // 0, 1 and 2 mean end of word, end of line and until the end word; with no option on, 0 is
    // used. The end word is stored whichever end is chosen, and a grey include box counts as
    // checked.
    word.EndPoint = oEndOfWord->Value() ? 0 : oEndOfLine->Value() ? 1 : oUntilWord->Value() ? 2 : 0;
    word.EndWord = colEndWord->Text();
    word.IncludeWord = ColWordInclude->checkState() != Qt::Unchecked;
    word.StartWord = colWordName->Text();

    const QString problem = colourWordProblem(word);
    if (problem.isEmpty())
        return true;
    MsgBox(problem, MsgBoxButtons::OKOnly | MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), m_page);
    return false;
}

void frmTemplateColours::AddColWord_Click()
{
    colWord word;
    if (!recordFromFields(word))
        return;
    // Marked after the check, so a refused word leaves the template unmarked.
    m_hooks.markChanged();
    AddColWordItem(word);
    ColWordList->setRowSelected(ColWordList->count(), true);
    ShowSelectedColWord();
    colWordName->selectAllText();
    colWordName->setFocus();
}

void frmTemplateColours::ChangeColWord_Click()
{
    const int i = selectedRow(ColWordList);
    colWord word;
    // The row is tested first, so with nothing selected no message about the fields comes up.
    if (i == 0 || !recordFromFields(word))
        return;
    m_hooks.markChanged();
    m_words.replace(i, word);
    ShowSelectedColWord();
}

void frmTemplateColours::RemoveColWord_Click()
{
    const int i = selectedRow(ColWordList);
    if (i == 0)
        return;
    m_hooks.markChanged();
    m_words.remove(i);
    // With no row selected, a second press removes nothing. The fields keep the removed word,
    // ready to be added again.
    ColWordList->clearSelection();
    ShowSelectedColWord();
}

void frmTemplateColours::colEndWord_Change()
{
    // Typing an end word chooses the until-word end.
    oUntilWord->setValue(true);
}

void frmTemplateColours::oUntilWord_Click()
{
    // The option can also be turned on while the page is hidden, and then the focus must stay
    // where it is.
    if (oUntilWord->Value() && colEndWord->isVisible() && colEndWord->isEnabled())
        colEndWord->setFocus();
}

// ---- the template ----

void frmTemplateColours::fillDefinition(TemplateDefinition &def) const
{
    // Written in row order, so a word's Colour n still means entry n - 1 of Palette. Entries def
    // already holds are dropped first.
    def.Palette.clear();
    for (int i = 1; i <= m_palette.count(); ++i)
        def.Palette.append({m_palette.colour(i), m_palette.name(i)});
    def.ColWords = m_words.words();
}

void frmTemplateColours::showDefinition(const TemplateDefinition &def)
{
    // Adds rows without going through the button handlers, so filling the page does not call
    // markChanged.
    m_palette.clear();
    m_words.clear();
    for (const PaletteEntry &e : def.Palette)
        AddColour(e.Colour, e.Name);
    for (const colWord &w : def.ColWords)
        AddColWordItem(w);
    ShowSelectedColour();
    ShowSelectedColWord();
}

QString frmTemplateColours::saveRefusal(const TemplateDefinition &def) const
{
    // Words read from a file came in through AddColWordItem(), without the check in
    // recordFromFields(), so they are checked here. The first problem found is returned.
    for (const colWord &w : def.ColWords)
        if (QString problem = colourWordProblem(w); !problem.isEmpty())
            return problem;
    return {};
}

} // namespace qv
