/*
 * Edits a template definition in a window of six tabbed pages. The general, initial text and about
 * controls belong to frmTemplate itself, while colour words, action words and synonyms are page
 * objects in m_pages, reached through the TemplatePage calls. OpenFile reads a file into a
 * TemplateDefinition and showDefinition spreads it over the controls; SaveFile collects it again
 * with definition() and writes it. The flag Saved ties these together: edits clear it through
 * MarkChanged, a finished load or save sets it, and Form_Unload asks about saving while it is
 * false.
 */
#include "templates/frm_template.h"
#include "templates/frm_template_colours.h"
#include "templates/frm_template_synonyms.h"
#include "templates/frm_template_actions.h"

#include "common/code_page.h"
#include "common/declarations.h"
#include "common/file_parsing.h"
#include "common/settings.h"
#include "editor/frame_services.h"
#include "platform/app_hooks.h"
#include "platform/form_controls.h"
#include "platform/mdi_frame.h"
#include "platform/msg_box.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "platform/tab_strip.h"
#include "platform/tools.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>
#include <cmath>

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Quorvantine");
const QString kDefaultDelimiters = QStringLiteral(",./*+-=()[]{}#!%?;:");
// Captions of the General page that must fit their places (the box beside a label starts
// at kBoxLeft).
const QString kCommandHint = QStringLiteral("(enter %s where the script file name should go)");
const QString kCommandExplanation = QStringLiteral(
    "If the command to run contains spaces then it should be enclosed in \" marks.  For example, a "
    "program called Viewer in the Accessories folder might have a command such as:");
// buildGeneralPage picks these by index, so their order matters. layoutScale measures the same
// strings, which keeps the check and the page in agreement.
const QStringList kGeneralLabels = {
    QStringLiteral("&Template Name:"), QStringLiteral("Default E&xtension:"), QStringLiteral("&Delimeters:"),
    QStringLiteral("hdf Help De&finition File:"), QStringLiteral("Save and &Execute command:")};
// Places and sizes in twips, used both to lay out the General page and by layoutScale to test
// whether the captions fit.
constexpr int kLabelLeft = 120, kLabelWidth = 1860, kBoxLeft = 2040, kBoxWidth = 3255;
constexpr int kExplanationHeight = 480, kExplanationWidth = 5175;
// The same figures that TabStripBox is placed with in the constructor; change both together.
constexpr int kStripWidth = 5475, kStripHeight = 360;
// Normal-state window and client sizes, in twips.
constexpr int kWindowWidth = 5715, kWindowHeight = 5535;
constexpr int kClientWidth = 5595, kClientHeight = 5130;

// The delimiter box counts a line break as two positions (CR LF), as the file does.
qsizetype boxOffset(const QPlainTextEdit *box)
{
    // position() counts a line break as one and blockNumber() adds the second half. With ab on the
    // first line and the caret after c on the second, 4 + 1 gives 5.
    const QTextCursor c = box->textCursor();
    return c.position() + c.blockNumber();
}

void setBoxOffset(QPlainTextEdit *box, qsizetype offset)
{
    // The box holds no line break after its rules ran, so positions are characters.
    QTextCursor c = box->textCursor();
    // characterCount() includes the closing paragraph mark, so one less is the last valid
    // position. If "a b" with the caret at 3 shrinks to "ab", the caret is held at 2; a position
    // past the end would be rejected by Qt.
    c.setPosition(int(qMin<qsizetype>(offset, box->document()->characterCount() - 1)));
    box->setTextCursor(c);
}

} // namespace

frmTemplate::frmTemplate(FrameServices &frame, QWidget *parent)
    : QWidget(parent), m_frame(frame), m_hooks(new AppHooks(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Untitled (Template)"));
    HolderBox = new QWidget(this);
    TabStripBox = new TabStrip(HolderBox);
    TabStripBox->setShape(QTabBar::RoundedSouth);
    TabStripBox->addTab(QStringLiteral("General"), QStringLiteral("Set general template options"));
    TabStripBox->addTab(QStringLiteral("Colour Words"), QStringLiteral("Enter all words which affect colouring"));
    TabStripBox->addTab(QStringLiteral("Action Words"), QStringLiteral("Enter all words which have actions"));
    TabStripBox->addTab(QStringLiteral("Initial Text"),
                        QStringLiteral("Enter the text which will appear in every new script"));
    TabStripBox->addTab(QStringLiteral("Synonyms"),
                        QStringLiteral("Enter words which are to be treated as other words"));
    TabStripBox->addTab(QStringLiteral("About"), QStringLiteral("Enter information about this template"));
    // The tabs must already be in the strip, because layoutScale measures it, and the scale must
    // be set before anything is placed.
    setTwipsPerPixel(this, layoutScale());
    const TwipsPlacer place(this);
    place(HolderBox, 0, 0, kClientWidth, kClientHeight);
    // The tabs lie in the band below the pages.
    place(TabStripBox, 60, 4695, 5475, 360);
    TabStripBox->onClick = [this] { TabStrip_Click(); };

    const QRect pageRect = place.rect(60, 60, 5415, 4635);
    // The pages share one rectangle and start hidden; showPage later makes one of them visible.
    auto page = [&] {
        auto *p = new QWidget(HolderBox);
        p->setGeometry(pageRect);
        p->hide();
        return p;
    };
    GeneralPage = page();
    ColourWordsPage = page();
    ActionWordsPage = page();
    SynonymsPage = page();
    AboutPage = page();
    // The initial text has no page widget around it: the text box itself fills the page rectangle,
    // and showPage switches its widget().
    InitialText = new RichTextBox(HolderBox);
    InitialText->setGeometry(pageRect);
    {
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPointSizeF(9.75);
        InitialText->setFont(f);
    }
    InitialText->hide();
    InitialText->setWordWrap(false);
    InitialText->onChange = [this] { MarkChanged(); };

    buildGeneralPage();
    buildAboutPage();
    // The colour page gets callbacks instead of the editor itself: one reports an edit, one asks
    // the frame for a colour and one names the page's default button.
    addPage(kColourWordsTab, std::make_unique<frmTemplateColours>(
                                 ColourWordsPage, frmTemplateColours::Hooks{
                                     [this] { MarkChanged(); },
                                     [this](quint32 c) { return m_frame.GetColour(c); },
                                     [this](CommandButton *b) { setPageDefaultButton(kColourWordsTab, b); }}));
    addPage(kSynonymsTab, std::make_unique<TemplateSynonymsPage>(*this, SynonymsPage));
    addPage(kActionWordsTab, std::make_unique<TemplateActionsPage>(*this, ActionWordsPage));
    GeneralPage->show();
    // Comes last, since it shows the window and fills DelimetersBox, which buildGeneralPage has to
    // create first.
    Form_Load();
}

frmTemplate::~frmTemplate() = default;

// The layout is designed in twips for the classic dialog font. Where this font's captions need
// more room than the scale from its average width gives them (the tabs in their band, a label
// beside its box, the explanation above the example), the whole editor is laid out larger.
double frmTemplate::layoutScale() const
{
    const QFontMetricsF fm(font());
    auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    // Tests one scale. Fewer twips per pixel give the same layout more pixels: at 15 a label of
    // 1860 twips has 124 pixels, so a caption may be 120 wide beside the margin of 4.
    auto fits = [&](double tpp) {
        constexpr double margin = 4;   // pixels a label or tab keeps free at its edge
        const QSize tabs = TabStripBox->sizeHint();   // every tab side by side
        if (tabs.width() > kStripWidth / tpp || tabs.height() > kStripHeight / tpp)
            return false;
        // The & marks are taken out before measuring, as they are shown as an underline and not as
        // a character.
        for (const QString &caption : kGeneralLabels)
            if (fm.horizontalAdvance(plain(caption)) + margin > kLabelWidth / tpp)
                return false;
        if (fm.horizontalAdvance(kCommandHint) + margin > kBoxWidth / tpp)
            return false;
        // The huge height leaves the wrapped text free to grow, so the result is the height it
        // really needs at this width.
        const QRectF wrapped = fm.boundingRect(QRectF(0, 0, kExplanationWidth / tpp, 1e6),
                                               Qt::TextWordWrap, kCommandExplanation);
        return wrapped.height() + margin <= kExplanationHeight / tpp;
    };
    double tpp = twipsPerPixelX(this);
    // Each step enlarges the layout by about 3 percent, for example from 15 to 14.55 twips per
    // pixel. The loop ends after 40 steps at roughly 0.3 of the starting value, even if a caption
    // still does not fit.
    for (int i = 0; i < 40 && !fits(tpp); ++i)
        tpp *= 0.97;
    return tpp;
}

void frmTemplate::buildGeneralPage()
{
    const TwipsPlacer place(this);
    QWidget *p = GeneralPage;
    // Puts a caption and its box on one row; the label sits 30 twips lower than the box's top
    // edge.
    auto labelled = [&](const QString &caption, QWidget *box, int top, int height = 285) {
        Label *l = place.label(caption, p, box, kLabelLeft, top + 30, kLabelWidth);
        place(box, kBoxLeft, top, kBoxWidth, height);
        return l;
    };
    TemplateName = new TextBox(p);
    labelled(kGeneralLabels[0], TemplateName, 120);
    DefaultExt = new TextBox(p);
    labelled(kGeneralLabels[1], DefaultExt, 480);

    DelimetersBox = new QPlainTextEdit(p);
    DelimetersBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of entering a tab character.
    DelimetersBox->setTabChangesFocus(true);
    labelled(kGeneralLabels[2], DelimetersBox, 840, 555);
    DelimLabel = new Label(QStringLiteral("not including [space] and [end of line]"), p);
    // Without this the label would not paint the Window colour that DelimetersBox_Change uses to
    // highlight it.
    DelimLabel->setAutoFillBackground(true);
    place(DelimLabel, 2040, 1420, 3255, 255);
    connect(DelimetersBox, &QPlainTextEdit::textChanged, this, [this] { DelimetersBox_Change(); });

    CaseSense = new CheckBox(QStringLiteral("Case Sensiti&ve"), p);
    place(CaseSense, 120, 1740, 2400, 285);

    auto *frmFont = new Frame(QStringLiteral("Default Font Type"), p);
    place(frmFont, 2640, 1740, 2655, 1080);
    optProp = new OptionButton(QStringLiteral("Proportional Font"), frmFont);
    optFixed = new OptionButton(QStringLiteral("Fixed Width Font"), frmFont);
    optDOS = new OptionButton(QStringLiteral("MS-DOS Font"), frmFont);
    place(optProp, 120, 240, 2400, 255);
    place(optFixed, 120, 500, 2400, 255);
    place(optDOS, 120, 760, 2400, 255);
    optFixed->setValue(true);

    hdfFile = new TextBox(p);
    labelled(kGeneralLabels[3], hdfFile, 2940);
    hdfFile->setText(QStringLiteral(".hdf"));
    SaveExecute = new TextBox(p);
    labelled(kGeneralLabels[4], SaveExecute, 3300);
    SaveExecute->setText(QStringLiteral("%s"));
    auto *hint1 = new Label(kCommandHint, p);
    place(hint1, kBoxLeft, 3600, kBoxWidth, 255);
    auto *hint2 = new Label(kCommandExplanation, p);
    hint2->setWordWrap(true);
    place(hint2, kLabelLeft, 3880, kExplanationWidth, kExplanationHeight);
    auto *example = new Label(QStringLiteral("\"c:\\program files\\accessories\\viewer.exe\" /view %s"), p);
    place(example, kLabelLeft, 3880 + kExplanationHeight, kExplanationWidth, 255);

    CaseSense->setValue(false);
    TemplateName->setText(QStringLiteral("New Template"));
    // Connected after the starting values are set, so that those do not count as edits.
    for (TextBox *box : {TemplateName, DefaultExt, hdfFile, SaveExecute})
        connect(box, &TextBox::Change, this, [this] { MarkChanged(); });
    for (OptionButton *o : {optProp, optFixed, optDOS})
        connect(o, &OptionButton::Click, this, [this] { MarkChanged(); });
    connect(CaseSense, &CheckBox::Click, this, [this] { MarkChanged(); });
}

void frmTemplate::buildAboutPage()
{
    const double tx = twipsPerPixelX(this), ty = twipsPerPixelY(this);
    QWidget *p = AboutPage;
    int top = 120;
    // Adds one caption and box and moves top down by 420, which puts the four rows at 120, 540,
    // 960 and 1380 twips. The calls below therefore set the order on the page.
    auto row = [&](const QString &caption) {
        auto *box = new TextBox(p);
        auto *l = new Label(caption, p);
        l->setBuddyControl(box);
        l->setGeometry(int(120 / tx), int((top + 30) / ty), int(1700 / tx), int(255 / ty));
        box->setGeometry(int(1860 / tx), int(top / ty), int(3435 / tx), int(285 / ty));
        top += 420;
        connect(box, &TextBox::Change, this, [this] { MarkChanged(); });
        return box;
    };
    VersionText = row(QStringLiteral("Template &Version:"));
    AuthorBox = row(QStringLiteral("&Author:"));
    DateBox = row(QStringLiteral("&Date:"));
    Comments = row(QStringLiteral("&Comments:"));
}

// ---- Window events ----

void frmTemplate::Form_Load()
{
    // The frame places it: maximised as the first child, else in the active child's state.
    m_frame.showChild(this);
    // Follows showChild because the size rule depends on the window's state and on whether a
    // sub-window holds it.
    holdNormalSize();
    m_frame.frameStatusBar().setStyle(BarStyle::Simple);
    // This fires DelimetersBox_Change and so MarkChanged, which is why Saved is set after it and
    // not before.
    DelimetersBox->setPlainText(kDefaultDelimiters);
    Saved = true;
    m_frame.tools().setEnabled(QStringLiteral("save"), false);
    m_frame.UpdateWindowTabs(nullptr);
}

void frmTemplate::holdNormalSize()
{
    // Converted with the editor's own scale, so an enlarged layout gets an enlarged window: 5715
    // by 5535 twips is 381 by 369 pixels at 15 twips per pixel.
    const QSize size(int(std::lround(kWindowWidth / twipsPerPixelX(this))),
                     int(std::lround(kWindowHeight / twipsPerPixelY(this))));
    if (runtimeFlags().UseSubclassing) {
        // Form_Resize calls this again and again, so a hook that is already attached is left as it
        // is.
        if (!m_hooks->fixedSizeAttached())
            m_hooks->AttachFixedSize(this, size);
        return;
    }
    // Without the hook the size snaps back after every resize in the normal state.
    QWidget *holder = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!holder)
        holder = this;
    // The size comparison ends the cycle: resizing leads to another queued Form_Resize, which then
    // finds the right size and does nothing.
    if (MdiFrame::WindowState(this) == FormState::Normal && holder->size() != size)
        holder->resize(size);
}

void frmTemplate::Form_Activate()
{
    EnableButtons();
    m_frame.frameStatusBar().setStyle(BarStyle::Simple);
    m_frame.UpdateWindowTabs(nullptr);
}

void frmTemplate::Form_Resize()
{
    if (!HolderBox)
        return;
    const int state = MdiFrame::WindowState(this);
    // The page block keeps its size and is centred: a block 373 pixels wide in a window of 1000
    // moves to x = 313. States other than maximised and normal change nothing.
    if (state == FormState::Maximized)
        HolderBox->move((width() - HolderBox->width()) / 2, (height() - HolderBox->height()) / 2);
    else if (state == FormState::Normal) {
        HolderBox->move(0, 0);
        holdNormalSize();
    }
}

void frmTemplate::Form_Unload(bool &Cancel)
{
    // A commit chosen there and refused keeps the editor open with the edits.
    if (!offerPendingEdits()) {
        Cancel = true;
        return;
    }
    // Tested after the pending edits are settled, so that an edit committed there also leads to
    // the question.
    if (!Saved) {
        // The third button, Cancel, is the default, so pressing Enter without reading keeps the
        // editor open.
        const int answer = MsgBox(QStringLiteral("Save changes to ") + TemplateName->Text()
                                      + QStringLiteral(" before closing?"),
                                  MsgBoxButtons::YesNoCancel | MsgBoxIcon::Question | MsgBoxDefault::Button3,
                                  kTitle, this);
        // No passes both this test and the next one, and the changes are dropped.
        if (answer == MsgBoxResult::Cancel) {
            Cancel = true;
            return;
        }
        // A Yes whose save did not happen (dialog cancelled, write failed) keeps the editor.
        if (answer == MsgBoxResult::Yes && !SaveFile(CurFileName)) {
            Cancel = true;
            return;
        }
    }
    // Reached once the close can no longer be refused; a cancelled close keeps its fixed size
    // hook.
    m_hooks->DetachFixedSize();
    if (m_frame.loadedWindowCount() < 3)
        DisableButtons();
    m_frame.UpdateWindowTabs(this);
}

void frmTemplate::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmTemplate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    queueResize();
}

void frmTemplate::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        queueResize();
}

// A maximise or restore resizes the window before its state says so, and the state changes in
// steps: Form_Resize looks once it all settled, or it would snap a maximised window back.
void frmTemplate::queueResize()
{
    if (m_resizeQueued)
        return;
    m_resizeQueued = true;
    // A zero timer runs after the events already waiting, so a burst of resizes leads to one
    // Form_Resize. The flag is cleared first, which lets a resize made inside Form_Resize queue
    // another pass. With this as context, the call is dropped if the editor is destroyed
    // meanwhile.
    QTimer::singleShot(0, this, [this] {
        m_resizeQueued = false;
        Form_Resize();
    });
}

void frmTemplate::SetFocus()
{
    if (isVisible())
        setFocus();
}

// ---- Tools ----

void frmTemplate::EnableButtons()
{
    // Just save and saveas are turned on here; the editing, view and font tools named in the loop
    // are turned off while the template editor is active.
    ToolControl &t = m_frame.tools();
    t.setEnabled(QStringLiteral("save"), true);
    t.setEnabled(QStringLiteral("saveas"), true);
    for (const char *name : {"miUndo", "miRedo", "miFind", "miReplace", "miFindNext", "miSelectAll",
                             "miPaste", "miCopy", "miCut", "miWordWrap", "miEditSynonyms",
                             "miRefresh", "GenPrev", "SaveExec", "fntProportional", "fntFixedWidth",
                             "fntDOS"})
        t.setEnabled(QString::fromLatin1(name), false);
}

void frmTemplate::DisableButtons()
{
    ToolControl &t = m_frame.tools();
    // These are the names EnableButtons turns off plus its two file tools, so a tool added to one
    // list belongs in the other too.
    for (const char *name : {"save", "saveas", "miUndo", "miRedo", "miFind", "miReplace",
                             "miFindNext", "miSelectAll", "miPaste", "miCopy", "miCut",
                             "miWordWrap", "miEditSynonyms", "miRefresh", "GenPrev", "SaveExec",
                             "fntProportional", "fntFixedWidth", "fntDOS"})
        t.setEnabled(QString::fromLatin1(name), false);
    t.setChecked(QStringLiteral("miWordWrap"), false);
}

void frmTemplate::MarkChanged()
{
    // The first edit after a load or save does the work below; later ones return here, so typing
    // does not update the tools and window tabs on each key.
    if (!Saved)
        return;
    Saved = false;
    m_frame.tools().setEnabled(QStringLiteral("save"), true);
    m_frame.UpdateWindowTabs(nullptr);
}

// ---- Pages ----

void frmTemplate::TabStrip_Click()
{
    // Tabs are counted from 1 to 6, as are m_pages and m_defaults.
    for (int tab = 1; tab <= 6; ++tab)
        if (TabStripBox->isTabSelected(tab)) {
            // Tabs without a page object have an empty slot. The others are refreshed before they
            // are shown, so they do not appear with stale contents.
            if (m_pages[tab])
                m_pages[tab]->refresh();
            showPage(tab);
            return;
        }
}

void frmTemplate::showPage(int page)
{
    // Must follow the order in which the constructor adds the tabs, since tab n shows entry n - 1.
    QWidget *pages[] = {GeneralPage, ColourWordsPage, ActionWordsPage, InitialText->widget(), SynonymsPage, AboutPage};
    for (int i = 0; i < 6; ++i)
        pages[i]->setVisible(i + 1 == page);
    // Stored before showDefaultButton runs, which compares each tab with it.
    m_shownPage = page;
    showDefaultButton();
}

void frmTemplate::addPage(int tab, std::unique_ptr<TemplatePage> page)
{
    Q_ASSERT(tab >= 1 && tab <= 6);
    m_pages[tab] = std::move(page);
}

void frmTemplate::setPageDefaultButton(int tab, CommandButton *button)
{
    // A tab outside 1 to 6 is ignored. A null button is allowed and leaves the page with no
    // default button.
    if (tab < 1 || tab > 6)
        return;
    // The button it replaces stops looking like the default one.
    if (m_defaults[tab] && m_defaults[tab] != button)
        m_defaults[tab]->setDefault(false);
    m_defaults[tab] = button;
    showDefaultButton();
}

CommandButton *frmTemplate::defaultButton() const
{
    // Null when the shown page has no default button.
    return m_defaults[m_shownPage];
}

// A page's default button looks like one only while its page is shown.
void frmTemplate::showDefaultButton()
{
    for (int tab = 1; tab <= 6; ++tab)
        if (m_defaults[tab])
            m_defaults[tab]->setDefault(tab == m_shownPage);
}

// Enter that no control took presses the shown page's default button. The multi-line boxes
// (delimiters, initial text) take their Enter themselves, so it never gets here from them.
void frmTemplate::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEnter(event))
        if (CommandButton *b = buttonForEnter(focusWidget(), defaultButton())) {
            b->click();
            event->accept();
            return;
        }
    QWidget::keyPressEvent(event);
}

QStringList frmTemplate::actionWordNames() const
{
    // Reads the page's present rows, so words not yet saved are included. The constructor adds the
    // Synonyms page before the Action Words page; a call made in between finds no page and gets
    // the words in m_kept.
    TemplateDefinition d;
    d.ActionWords = m_kept.ActionWords;
    if (m_pages[kActionWordsTab])
        m_pages[kActionWordsTab]->fillDefinition(d);
    QStringList names;
    for (const ActionWordRow &w : d.ActionWords)
        names << w.Name;
    return names;
}

// Blanks and line breaks end words anyway and the file cannot carry them in the D: line: they
// are removed in one pass, with a beep and the hint label highlighted.
void frmTemplate::DelimetersBox_Change()
{
    // The setPlainText below fires this handler again; the flag stops that second run from
    // marking, beeping or moving the caret.
    if (m_inDelimiterRule)
        return;
    MarkChanged();
    // Taken before the text is replaced, because setPlainText puts the caret back at the start.
    const qsizetype caret = boxOffset(DelimetersBox);
    const QString text = DelimetersBox->toPlainText();
    QString kept = text;
    // Works on a copy, so that text with nothing to remove leaves the box, its caret and its undo
    // history untouched: a comma, a blank and a semicolon become a comma and a semicolon.
    kept.remove(QRegularExpression(QStringLiteral("[ \\r\\n\\x{2029}\\x{2028}]")));
    if (kept == text)
        return;
    Beep();
    QPalette pal = DelimLabel->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    DelimLabel->setPalette(pal);
    m_inDelimiterRule = true;
    DelimetersBox->setPlainText(kept);
    m_inDelimiterRule = false;
    setBoxOffset(DelimetersBox, caret);
}

TemplateInfo frmTemplate::templateInfo() const
{
    // Filled by position in the order name, version, date, author, comments. As all five are
    // strings, a swapped pair would still compile.
    return {TemplateName->Text(), VersionText->Text(), DateBox->Text(), AuthorBox->Text(), Comments->Text()};
}

TemplateDefinition frmTemplate::definition() const
{
    // Starting from m_kept carries fields that have no control here from the loaded file through
    // to the saved one.
    TemplateDefinition d = m_kept;
    d.InitialText = InitialText->Text();
    d.HelpFile = hdfFile->Text();
    d.ExecCommand = SaveExecute->Text();
    d.TName = TemplateName->Text();
    d.DefaultExt = DefaultExt->Text();
    d.Delimeters = DelimetersBox->toPlainText();
    d.CaseSensitive = CaseSense->Value();
    d.TVer = VersionText->Text();
    d.TAuthor = AuthorBox->Text();
    d.TDate = DateBox->Text();
    d.TComments = Comments->Text();
    // 0 is proportional, 1 fixed width and 2 MS-DOS. showDefinition selects fixed width for any
    // other number, so a loaded 7 would be saved as 1.
    d.FontType = optProp->Value() ? 0 : optDOS->Value() ? 2 : 1;
    // The page objects write their parts last, over whatever m_kept held for them.
    for (const auto &p : m_pages)
        if (p)
            p->fillDefinition(d);
    return d;
}

void frmTemplate::showDefinition(const TemplateDefinition &d)
{
    // Setting the controls below can run their change handlers and clear Saved, so a caller that
    // loads a file has to set it again afterwards.
    m_kept = d;
    m_kept.Synonyms.clear();   // the Synonyms page holds them
    m_kept.ActionWords.clear();   // and the Action Words page its words
    InitialText->setText(d.InitialText);
    hdfFile->setText(d.HelpFile);
    SaveExecute->setText(d.ExecCommand);
    TemplateName->setText(d.TName);
    DefaultExt->setText(d.DefaultExt);
    // This passes through DelimetersBox_Change, so blanks and line breaks in the loaded delimiters
    // are removed here as well.
    DelimetersBox->setPlainText(d.Delimeters);
    CaseSense->setValue(d.CaseSensitive);
    VersionText->setText(d.TVer);
    AuthorBox->setText(d.TAuthor);
    DateBox->setText(d.TDate);
    Comments->setText(d.TComments);
    (d.FontType == 0 ? optProp : d.FontType == 2 ? optDOS : optFixed)->setValue(true);
    // The pages get d and not m_kept, whose synonyms and action words have just been emptied.
    for (const auto &p : m_pages)
        if (p)
            p->showDefinition(d);
}

// ---- Files ----

bool frmTemplate::SaveFile(const QString &FileName)
{
    QString path = FileName;
    // Drops one leading dot, so .txt becomes txt. It is done before definition() reads the box, so
    // the file gets the shortened form.
    if (DefaultExt->Text().startsWith(QLatin1Char('.')))
        DefaultExt->setText(DefaultExt->Text().mid(1));
    // Edits still open on a page must be settled before definition() collects the pages, or the
    // file would lack them.
    if (!offerPendingEdits())
        return false;
    // What the file cannot carry is refused before anything is asked or written.
    const TemplateDefinition def = definition();
    // The same def is checked here and written below, so what passed the check is exactly what
    // goes into the file.
    for (const auto &p : m_pages) {
        const QString refusal = p ? p->saveRefusal(def) : QString();
        if (!refusal.isEmpty()) {
            MsgBox(refusal, MsgBoxButtons::OKOnly | MsgBoxIcon::Exclamation, kTitle, this);
            return false;
        }
    }
    // An empty name asks for one; cancelling that dialog returns false with nothing written and
    // Saved unchanged.
    if (path.isEmpty()) {
        path = m_frame.GetSaveFile(QStringLiteral("Save Template"),
                                   QStringLiteral("Template Definition File"), QStringLiteral("def"));
        if (path.isEmpty())
            return false;
    }
    QString error;
    if (!writeTemplateDefinition(path, def, &error)) {
        // The old file stays whole and the editor keeps its changes.
        MsgBox(QStringLiteral("The template could not be saved to ") + messageExcerpt(path)
                   + QStringLiteral(":\r\n\r\n") + error,
               MsgBoxButtons::OKOnly | MsgBoxIcon::Exclamation, kTitle, this);
        return false;
    }
    MdiFrame::setCaption(this, GetFileName(path) + QStringLiteral(" (Template)"));
    // Set after the write succeeded. Form_Unload relies on the returned true to let the window
    // close.
    Saved = true;
    m_frame.tools().setEnabled(QStringLiteral("save"), false);
    // Saving again under the same name leaves the list of templates alone; a new name has the
    // frame rebuild it.
    if (path != CurFileName) {
        CurFileName = path;
        m_frame.PopulateTemplates();
    }
    m_frame.UpdateWindowTabs(nullptr);
    return true;
}

bool frmTemplate::OpenFile(const QString &FileName)
{
    QString path = FileName;
    if (path.isEmpty()) {
        path = m_frame.GetOpenFile(QStringLiteral("Open Template"),
                                   QStringLiteral("Template Definition File"), QStringLiteral("def"));
        // Cancelling the file dialog leaves the editor open, unlike a failed or cancelled read
        // further down, which closes it.
        if (path.isEmpty())
            return false;
    }
    QString text;
    if (!readTextFile(path, &text)) {
        MsgBox(QStringLiteral("The template ") + messageExcerpt(path) + QStringLiteral(" could not be read."),
               MsgBoxButtons::OKOnly | MsgBoxIcon::Exclamation, kTitle, this);
        closeWithoutPrompt();
        return false;
    }
    TemplateDefinition d;   // the cleared pages: empty texts, fixed width
    EditorReadOptions options;
    options.fileName = path;
    // Shows the reader's messages. The result is false when Cancel is chosen, a button offered
    // just for messages with canCancel set.
    options.report = [this](const TemplateMessage &m) {
        const int buttons = (m.canCancel ? MsgBoxButtons::OKCancel : MsgBoxButtons::OKOnly)
            | MsgBoxIcon::Exclamation;
        return MsgBox(m.prompt, buttons, kTemplateErrorTitle, this) != MsgBoxResult::Cancel;
    };
    // Reading goes into d first, so a cancelled read has not changed any control.
    if (readEditorTemplate(text, d, options) == TemplateRead::Cancelled) {
        closeWithoutPrompt();
        return false;
    }
    // A template that names no help file gets one made from its own file title. This happens
    // before Saved is set, so it does not count as an edit.
    if (d.HelpFile.isEmpty())
        d.HelpFile = GetFileTitle(path) + QStringLiteral(".hdf");
    showDefinition(d);
    // Must follow showDefinition, whose changes to the controls can mark the template as edited.
    Saved = true;
    m_frame.tools().setEnabled(QStringLiteral("save"), false);
    CurFileName = path;
    MdiFrame::setCaption(this, GetFileName(path) + QStringLiteral(" (Template)"));
    m_frame.UpdateWindowTabs(nullptr);
    return true;
}

bool frmTemplate::offerPendingEdits()
{
    // Stops at the first page that refuses; the pages after it are not asked.
    for (const auto &p : m_pages)
        if (p && !p->offerPendingEdits())
            return false;
    return true;
}

// The reader's Cancel closes the editor without asking to save: nothing was edited.
void frmTemplate::closeWithoutPrompt()
{
    Saved = true;
    // Inside the frame the sub-window is closed, which closes the editor with it and leaves no
    // empty window behind. Either way closeEvent and Form_Unload still run, with Saved set so that
    // no save question appears.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace qv
