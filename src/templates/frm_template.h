#pragma once
// The template editor: a child window of the frame that edits one template definition file on
// six pages chosen with a tab strip. The frame treats it through DocumentWindow, like a
// document window.
//
// Pages built in their own files are TemplatePage objects added by tab: they fill and show their
// part of the definition. What no added page edits (the palette, colour words, action words or
// synonyms while their page is missing) is kept as it was read and written back unchanged.

#include "editor/document_window.h"
#include "editor/template_info.h"
#include "editor/template_file.h"
#include "templates/template_page.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QPlainTextEdit;

namespace qv {

class AppHooks;
class CheckBox;
class CommandButton;
class FrameServices;
class Label;
class OptionButton;
class RichTextBox;
class TabStrip;
class TextBox;

class frmTemplate : public QWidget, public DocumentWindow, public TemplateInfoSource {
    Q_OBJECT
public:
    explicit frmTemplate(FrameServices &frame, QWidget *parent = nullptr);
    ~frmTemplate() override;

    // DocumentWindow
    QString kindName() const override { return QStringLiteral("frmTemplate"); }
    QString caption() const override { return windowTitle(); }
    bool isSaved() const override { return Saved; }
    QString curFileName() const override { return CurFileName; }
    bool SaveFile(const QString &FileName) override;
    void EnableButtons() override;
    void SetFocus() override;
    QWidget *widget() override { return this; }
    void windowActivated() override { Form_Activate(); }
    // TemplateInfoSource: the boxes as they stand, saved or not.
    TemplateInfo templateInfo() const override;

    // Fills this (new) editor from a file, asking for one when FileName is "". False when
    // nothing was opened; when the user cancelled a reader's message the editor is closed.
    bool OpenFile(const QString &FileName);

    // The pages as one definition, and back.
    TemplateDefinition definition() const;
    void showDefinition(const TemplateDefinition &def);

    QString CurFileName;
    bool Saved = false;
    int MsgResponse = 0;

    // Controls, named as the pages name them (tests drive them as a user would).
    TabStrip *TabStripBox = nullptr;
    QWidget *GeneralPage = nullptr, *ColourWordsPage = nullptr, *ActionWordsPage = nullptr,
            *SynonymsPage = nullptr, *AboutPage = nullptr;
    TextBox *TemplateName = nullptr, *DefaultExt = nullptr, *hdfFile = nullptr,
            *SaveExecute = nullptr;
    QPlainTextEdit *DelimetersBox = nullptr;
    Label *DelimLabel = nullptr;
    CheckBox *CaseSense = nullptr;
    OptionButton *optProp = nullptr, *optFixed = nullptr, *optDOS = nullptr;
    RichTextBox *InitialText = nullptr;
    TextBox *VersionText = nullptr, *AuthorBox = nullptr, *DateBox = nullptr, *Comments = nullptr;

    // The page shown (1-6).
    int shownPage() const { return m_shownPage; }

    // ---- for the pages ----
    // Records the first change since creation, a save or an open.
    void MarkChanged();
    // Takes a page built in its own file; the editor owns it. Its part of the template is then
    // read and written through it, and it is refreshed whenever its tab is clicked.
    void addPage(int tab, std::unique_ptr<TemplatePage> page);
    TemplatePage *page(int tab) const { return tab >= 1 && tab <= 6 ? m_pages[tab].get() : nullptr; }
    // The button Enter presses while that page is shown (none: nullptr). A page may name
    // another one whenever its state changes.
    void setPageDefaultButton(int tab, CommandButton *button);
    CommandButton *defaultButton() const;
    // The names of the template's action words, in their order, as the Action Words page holds
    // them (or as they were read, while that page is not built).
    QStringList actionWordNames() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double layoutScale() const;
    void buildGeneralPage();
    void buildAboutPage();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(bool &Cancel);
    void TabStrip_Click();
    void showPage(int page);
    void DelimetersBox_Change();
    void DisableButtons();
    void showDefaultButton();
    bool offerPendingEdits();   // false: a commit chosen there was refused
    void closeWithoutPrompt();
    void holdNormalSize();
    void queueResize();

    FrameServices &m_frame;
    QWidget *HolderBox = nullptr;
    AppHooks *m_hooks = nullptr;
    int m_shownPage = 1;
    bool m_inDelimiterRule = false;
    bool m_resizeQueued = false;
    // What the pages not built yet hold, written back as it was read.
    TemplateDefinition m_kept;
    std::array<std::unique_ptr<TemplatePage>, 7> m_pages;   // by tab; 0 unused
    std::array<QPointer<CommandButton>, 7> m_defaults;

};

} // namespace qv
