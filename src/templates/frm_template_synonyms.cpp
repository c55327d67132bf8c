/*
 * Lays out a list with two edit boxes, two buttons and a pick list, and hands them to a RowEditor
 * that does the row editing. Definitions come in as list rows and go out read back from those
 * rows, so no second copy has to be kept in step. A change reported by the row editor marks the
 * whole template changed.
 */
#include "templates/frm_template_synonyms.h"

#include "editor/synonym_file.h"
#include "platform/form_controls.h"
#include "platform/list_view.h"
#include "platform/row_editor.h"
#include "templates/frm_template.h"

#include <QListWidget>

namespace qv {

TemplateSynonymsPage::TemplateSynonymsPage(frmTemplate &editor, QWidget *page) : m_editor(editor)
{
    // Twips are scaled by the editor window, not by the page the controls sit in.
    const TwipsPlacer place(&editor);
    lstAss = new ListView(page);
    lstAss->setColumnHeaders({QStringLiteral("Word"), QStringLiteral("Synonym")});
    constexpr int kListWidth = 3435;   // the column rule counts on it
    place(lstAss, 120, 120, kListWidth, 3960);
    txtWord = new TextBox(page);
    place(txtWord, 120, 4200, 1695, 315);
    txtSynonym = new TextBox(page);
    place(txtSynonym, 1860, 4200, 1695, 315);
    btnNew = new CommandButton(QStringLiteral("&New"), page);
    place(btnNew, 3720, 120, 1575, 375);
    btnDelete = new CommandButton(QStringLiteral("&Delete"), page);
    place(btnDelete, 3720, 555, 1575, 375);
    SynList = new QListWidget(page);
    place(SynList, 3720, 1035, 1575, 3480);

    RowEditorOptions options;
    options.newSelectsRow = true;
    options.compareBeforeWrite = true;
    options.columnFit = ColumnFit::HalfList;
    options.listWidthTwips = kListWidth;
    // The measuring function keeps a reference to the editor and uses its font, so the editor must
    // outlive this row editor.
    rows = new RowEditor(lstAss, txtWord, txtSynonym, btnNew, btnDelete, options,
                         [&editor](const QString &t) { return textWidthTwips(editor.font(), t, &editor); }, this);
    rows->setPickList(SynList);
    connect(rows, &RowEditor::rowsChanged, this, [this] { m_editor.MarkChanged(); });
    rows->EnableEditing(false);
}

void TemplateSynonymsPage::fillDefinition(TemplateDefinition &def) const
{
    def.Synonyms.clear();
    for (const auto &[word, synonym] : rows->rows())
        def.Synonyms.append({word, synonym});
}

void TemplateSynonymsPage::showDefinition(const TemplateDefinition &def)
{
    // Editing is switched off before the rows it could refer to are cleared.
    rows->EnableEditing(false);
    lstAss->clearRows();
    for (const Synonym &s : def.Synonyms)
        rows->addRow(s.Word, s.Synonym);
}

void TemplateSynonymsPage::refresh()
{
    rows->refresh();
    SynList->clear();
    // Fetched again on each refresh, since the action words may have been edited meanwhile.
    SynList->addItems(m_editor.actionWordNames());
    if (SynList->count() > 0)
        SynList->setCurrentRow(0);
}

QString TemplateSynonymsPage::saveRefusal(const TemplateDefinition &def) const
{
    for (const Synonym &s : def.Synonyms)
        if (!synonymTextWritable(s.Word) || !synonymTextWritable(s.Synonym))
            return unwritableSynonymMessage(s.Word, s.Synonym);
    return {};
}

} // namespace qv
