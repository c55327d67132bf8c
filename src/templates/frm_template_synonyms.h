#pragma once
// The template editor's Synonyms page: the template's own synonyms as the rows of a two-column
// list (the only store of them), edited in the two boxes under it, with the action words'
// names to pick a synonym from.

#include "templates/template_page.h"

#include <QObject>

class QListWidget;
class QWidget;

namespace qv {

class CommandButton;
class ListView;
class RowEditor;
class TextBox;
class frmTemplate;

class TemplateSynonymsPage : public QObject, public TemplatePage {
    Q_OBJECT
public:
    // Builds the page's controls into `page`.
    TemplateSynonymsPage(frmTemplate &editor, QWidget *page);

    void fillDefinition(TemplateDefinition &def) const override;
    void showDefinition(const TemplateDefinition &def) override;
    // Editing state, column widths and the action words' names, as the tab is clicked.
    void refresh() override;
    // A word or synonym holding a double quote or a line break cannot be written.
    QString saveRefusal(const TemplateDefinition &def) const override;

    ListView *lstAss = nullptr;
    TextBox *txtWord = nullptr, *txtSynonym = nullptr;
    CommandButton *btnNew = nullptr, *btnDelete = nullptr;
    QListWidget *SynList = nullptr;
    RowEditor *rows = nullptr;

private:
    frmTemplate &m_editor;
};

} // namespace qv
