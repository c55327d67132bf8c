#pragma once
// The template editor's Colour Words page: the palette of named colours (the C: lines) and the
// coloured words that start a span in one of them (the L: lines). The fields are a working copy;
// only the six Add, Change and Remove buttons change the template.

#include "common/records.h"
#include "platform/image_list.h"
#include "templates/template_page.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

namespace qv {

class CheckBox;
class CommandButton;
class Frame;
class Label;
class ListView;
class OptionButton;
class TextBox;

// The palette: value, name and swatch number of each colour, kept row for row with the list
// that shows them. Positions are 1-based, as the colour words name them.
class PaletteRows {
public:
    PaletteRows(ListView *list = nullptr, ImageList *images = nullptr) : m_list(list), m_images(images) {}

    int count() const { return int(m_colours.size()); }
    quint32 colour(int i) const { return m_colours.at(i - 1); }
    QString name(int i) const { return m_names.at(i - 1); }
    int image(int i) const { return m_imageNumbers.at(i - 1); }

    // Swatches are added to the image list and never removed from it.
    void add(quint32 colour, const QString &name, const QImage &swatch);
    void replace(int i, quint32 colour, const QString &name, const QImage &swatch);
    void remove(int i);
    void clear();

private:
    int addSwatch(const QImage &swatch);

    ListView *m_list;
    ImageList *m_images;
    QList<quint32> m_colours;          // Colours
    QStringList m_names;               // ColourNames
    QList<int> m_imageNumbers;         // ColourImages
};

// The coloured words, row for row with the list of their start words.
class ColourWordRows {
public:
    explicit ColourWordRows(ListView *list = nullptr) : m_list(list) {}

    int count() const { return int(m_words.size()); }
    const colWord &at(int i) const { return m_words.at(i - 1); }
    const QList<colWord> &words() const { return m_words; }

    void add(const colWord &word);
    void replace(int i, const colWord &word);
    void remove(int i);
    void clear();
    // Every word's palette colour after colour `removed` went away; rows show only start words.
    void followRemovedColour(int removed);

private:
    ListView *m_list;
    QList<colWord> m_words;            // ColWords
};

// What an L: line cannot carry, as a message naming the word; "" when the word can be written.
QString colourWordProblem(const colWord &word);

class frmTemplateColours : public QObject, public TemplatePage {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> markChanged;
        // The frame's colour dialog: the colour chosen, or the one given when cancelled.
        std::function<quint32(quint32)> getColour;
        // Makes a button of this page the one Enter presses.
        std::function<void(CommandButton *)> setDefaultButton;
    };

    // Builds the controls on `page` (the editor's Colour Words page).
    frmTemplateColours(QWidget *page, Hooks hooks);
    ~frmTemplateColours() override;

    // The palette and the colour words in list order. Showing a definition fills the lists and
    // shows the empty selection; nothing is marked changed.
    void fillDefinition(TemplateDefinition &def) const override;
    void showDefinition(const TemplateDefinition &def) override;
    // A colour word read from a file that an L: line cannot carry stops the save.
    QString saveRefusal(const TemplateDefinition &def) const override;

    void AddColour(quint32 colour, const QString &name);
    void AddColWordItem(const colWord &word);
    void ShowSelectedColour();
    void ShowSelectedColWord();

    const PaletteRows &palette() const { return m_palette; }
    const ColourWordRows &colourWords() const { return m_words; }
    const ImageList &images() const { return ColourListImages; }

    // Controls, named as the page names them (tests drive them as a user would).
    Frame *ColourFrame = nullptr;
    TextBox *ColName = nullptr, *ColHex = nullptr;
    CommandButton *ColBrowse = nullptr, *colAdd = nullptr, *colChange = nullptr, *colRemove = nullptr;
    ListView *ColourList = nullptr;
    Frame *ColWordsFrame = nullptr;
    TextBox *colWordName = nullptr;
    QWidget *ColWordColDisp = nullptr;
    Label *ColWordColName = nullptr;
    CheckBox *ColWordInclude = nullptr;
    Frame *ColWordUntil = nullptr;
    OptionButton *oEndOfWord = nullptr, *oEndOfLine = nullptr, *oUntilWord = nullptr;
    TextBox *colEndWord = nullptr;
    CommandButton *AddColWord = nullptr, *ChangeColWord = nullptr, *RemoveColWord = nullptr;
    ListView *ColWordList = nullptr;

private:
    void build(QWidget *page);
    QImage swatchOf(quint32 colour) const;
    // The 1-based selected row of a list, 0 when it has none (rows but no selection too).
    static int selectedRow(const ListView *list);
    bool recordFromFields(colWord &word) const;
    void setColourShown(const QColor &colour);

    void colAdd_Click();
    void colChange_Click();
    void colRemove_Click();
    void ColBrowse_Click();
    void AddColWord_Click();
    void ChangeColWord_Click();
    void RemoveColWord_Click();
    void oUntilWord_Click();
    void colEndWord_Change();

    Hooks m_hooks;
    QWidget *m_page = nullptr;
    ImageList ColourListImages;
    PaletteRows m_palette;
    ColourWordRows m_words;
};

} // namespace qv
