/*
 * Edits the list of extension and template file pairs in a two-column list with a text box for
 * each column. Loading copies the associations into the row editor, and all editing happens there.
 * OK rewrites the collection from the editor's rows, while Cancel unloads without touching it.
 * Resizing keeps the buttons at the right edge and the text boxes at the bottom.
 */
#include "frame/frm_associations.h"

#include "platform/list_view.h"
#include "platform/row_editor.h"

#include <cmath>

namespace qv {

frmAssociations::frmAssociations(Collection<Template> &associations, QWidget *parent)
    : DialogForm(parent), m_associations(associations)
{
    setWindowTitle(QStringLiteral("Setup Template Associations"));
    // The controls are created before any size is set, because Form_Resize uses them without
    // testing for null.
    lstAss = new ListView(this);
    lstAss->setColumnHeaders({QStringLiteral("Extension"), QStringLiteral("Template")});
    txtExt = new TextBox(this);
    txtTemp = new TextBox(this);
    btnNew = new CommandButton(QStringLiteral("&New"), this);
    btnDelete = new CommandButton(QStringLiteral("&Delete"), this);
    btnClose = new CommandButton(QStringLiteral("OK"), this);
    btnCancel = new CommandButton(QStringLiteral("Cancel"), this);
    placeTwips(lstAss, 0, 0, 3435, 2775);
    placeTwips(btnNew, 3480, 60, 1155, 375);
    placeTwips(btnDelete, 3480, 480, 1155, 375);
    placeTwips(btnClose, 3480, 2340, 1155, 375);
    placeTwips(btnCancel, 3480, 2760, 1155, 375);
    placeTwips(txtExt, 0, 2820, 855, 315);
    placeTwips(txtTemp, 900, 2820, 2535, 315);
    setDefaultButton(btnClose);
    setCancelButton(btnCancel);
    // Below this size the layout rules would give negative sizes.
    setMinimumClientSizeTwips(2145, 810);
    setClientSizeTwips(4680, 3150);

    RowEditorOptions options;
    options.columnFit = ColumnFit::FirstMinimum;
    // The editor receives the controls already built and measures text through the form's
    // TextWidth; the callback holds this form's pointer, so it must not be called after the form
    // is gone.
    editor = new RowEditor(lstAss, txtExt, txtTemp, btnNew, btnDelete, options,
                           [this](const QString &t) { return TextWidth(t); }, this);
    connect(btnClose, &CommandButton::Click, this, &frmAssociations::btnClose_Click);
    connect(btnCancel, &CommandButton::Click, this, &frmAssociations::btnCancel_Click);
}

void frmAssociations::Form_Load()
{
    for (const Template &t : m_associations)
        editor->addRow(t.Extension, t.FileName);
    // An empty list has editing off too, so nothing typed into the boxes is lost unseen.
    editor->refresh();
}

void frmAssociations::Form_Resize()
{
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    auto move = [this](QWidget *c, int left, int top, int width, int height) {
        placeTwips(c, left, top, width, height);
    };
    // These helpers read a control's present place and size back in twips, so the moves below
    // change only what depends on the form's size.
    auto tw = [this](QWidget *c) { return int(toTwipsX(c->width())); };
    auto tl = [this](QWidget *c) { return int(toTwipsX(c->x())); };
    auto tt = [this](QWidget *c) { return int(std::lround(c->y() * twipsPerPixelY(this))); };
    auto th = [this](QWidget *c) { return int(std::lround(c->height() * twipsPerPixelY(this))); };
    // The offsets repeat the designed layout: at 4680 by 3150 the list gets 4680 - 1245 = 3435 by
    // 3150 - 375 = 2775, as in the constructor.
    move(lstAss, 0, 0, w - 1245, h - 375);
    move(btnNew, w - 1200, tt(btnNew), tw(btnNew), th(btnNew));
    move(btnDelete, w - 1200, tt(btnDelete), tw(btnDelete), th(btnDelete));
    move(btnClose, w - 1200, h - 810, tw(btnClose), th(btnClose));
    move(btnCancel, w - 1200, h - 435, tw(btnCancel), th(btnCancel));
    move(txtExt, tl(txtExt), h - 330, tw(txtExt), th(txtExt));
    move(txtTemp, tl(txtTemp), h - 330, w - 2145, th(txtTemp));
}

void frmAssociations::btnClose_Click()
{
    // Clearing first is harmless to the new content, since the rows come from the editor and not
    // from the collection. With no rows left, the collection ends up empty.
    m_associations.clear();
    for (const auto &[ext, file] : editor->rows()) {
        Template t;
        t.Extension = ext;
        t.FileName = file;
        // Added in row order and without a key, so two rows may share an extension;
        // Catalogue::templateOf then takes the upper one.
        m_associations.add(t);
    }
    unload();
}

void frmAssociations::btnCancel_Click()
{
    unload();
}

} // namespace qv
