/*
 * Edits a copy of the document window's synonym pairs and writes them back on OK. Form_Load copies
 * the pairs into the RowEditor and the template's words into the pick list; from then on changes
 * stay in the editor's rows. btnClose_Click checks those rows and then rebuilds
 * ParentForm.Synonyms from them, while btnCancel_Click just unloads. ParentForm is held by
 * reference and must outlive the dialog.
 */
#include "templates/frm_synonyms.h"

#include "editor/mainwin.h"
#include "editor/synonym_file.h"
#include "platform/list_view.h"
#include "platform/msg_box.h"
#include "platform/row_editor.h"

#include <QListWidget>
#include <cmath>

namespace qv {

frmSynonyms::frmSynonyms(Mainwin &parentForm, QWidget *parent) : DialogForm(parent), ParentForm(parentForm)
{
    setWindowTitle(QStringLiteral("Edit Synonyms"));
    lstAss = placed(new ListView(this), 0, 0, 3435, 2775);
    lstAss->setColumnHeaders({QStringLiteral("Word"), QStringLiteral("Synonym")});
    btnNew = placed(new CommandButton(QStringLiteral("&New"), this), 3480, 60, 1155, 375);
    btnDelete = placed(new CommandButton(QStringLiteral("&Delete"), this), 3480, 480, 1155, 375);
    SynList = placed(new QListWidget(this), 3480, 900, 1155, 1380);
    btnClose = placed(new CommandButton(QStringLiteral("OK"), this), 3480, 2340, 1155, 375);
    btnCancel = placed(new CommandButton(QStringLiteral("Cancel"), this), 3480, 2760, 1155, 375);
    txtExt = placed(new TextBox(this), 0, 2820, 1695, 315);
    txtTemp = placed(new TextBox(this), 1740, 2820, 1695, 315);
    // No default button: Enter in the word list picks a synonym.
    setCancelButton(btnCancel);
    // Below this size the layout rules would give negative sizes.
    setMinimumClientSizeTwips(1290, 1770);
    setClientSizeTwips(4680, 3150);

    RowEditorOptions options;
    options.newSelectsRow = true;
    options.columnFit = ColumnFit::HalfList;
    editor = new RowEditor(lstAss, txtExt, txtTemp, btnNew, btnDelete, options,
                           [this](const QString &t) { return TextWidth(t); }, this);
    editor->setPickList(SynList);
    connect(btnClose, &CommandButton::Click, this, &frmSynonyms::btnClose_Click);
    connect(btnCancel, &CommandButton::Click, this, &frmSynonyms::btnCancel_Click);
}

void frmSynonyms::Form_Load()
{
    for (const Synonym &s : ParentForm.Synonyms)
        editor->addRow(s.Word, s.Synonym);
    editor->refresh();
    SynList->clear();
    for (const Word &w : ParentForm.Words)
        SynList->addItem(w.Name);
    // No word starts out as picked.
    SynList->setCurrentRow(-1);
    SynList->clearSelection();
}

void frmSynonyms::Form_Resize()
{
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    // These three read a control's present width, top and height back in twips, for the parts of
    // its place that a resize leaves alone.
    auto tw = [this](QWidget *c) { return int(toTwipsX(c->width())); };
    auto tt = [this](QWidget *c) { return int(std::lround(c->y() * twipsPerPixelY(this))); };
    auto th = [this](QWidget *c) { return int(std::lround(c->height() * twipsPerPixelY(this))); };
    placeTwips(lstAss, 0, 0, w - 1245, h - 375);
    placeTwips(btnNew, w - 1200, tt(btnNew), tw(btnNew), th(btnNew));
    placeTwips(btnDelete, w - 1200, tt(btnDelete), tw(btnDelete), th(btnDelete));
    placeTwips(SynList, w - 1200, tt(SynList), tw(SynList), h - 1770);
    placeTwips(btnClose, w - 1200, h - 810, tw(btnClose), th(btnClose));
    placeTwips(btnCancel, w - 1200, h - 435, tw(btnCancel), th(btnCancel));
    // The two boxes share what is left beside the button column and the gaps: a width of 4680
    // gives (4680 - 1290) / 2 = 1695 each, with the second box starting at 1740.
    const int boxWidth = (w - 1290) / 2;
    placeTwips(txtExt, 0, h - 330, boxWidth, th(txtExt));
    placeTwips(txtTemp, boxWidth + 45, h - 330, boxWidth, th(txtTemp));
}

void frmSynonyms::btnClose_Click()
{
    // Every row is checked before the set is touched, so a refusal in the last row still leaves
    // the old set whole.
    const auto rows = editor->rows();
    for (const auto &[word, synonym] : rows)
        if (!synonymTextWritable(word) || !synonymTextWritable(synonym)) {
            MsgBox(unwritableSynonymMessage(word, synonym), MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), this);
            return;
        }
    ParentForm.Synonyms.clear();
    for (const auto &[word, synonym] : rows) {
        Synonym s;
        s.Word = word;
        s.Synonym = synonym;
        // Removing the key first lets a later row replace an earlier one: the rows a-b and a-c
        // leave the single pair a-c.
        ParentForm.Synonyms.removeKey(word);
        ParentForm.Synonyms.add(s, word);
    }
    // Set on every OK, even when the rows equal the old set, as nothing compares them.
    ParentForm.SSaved = false;
    unload();
}

void frmSynonyms::btnCancel_Click()
{
    unload();
}

} // namespace qv
