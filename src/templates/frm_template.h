#pragma once
// The template editor: a child window of the frame that edits one template definition file on
// six pages chosen with a tab strip. The frame treats it through DocumentWindow, like a
// document window.
//
// The Colour Words page is not built yet: the palette and the colour words read from a file are
// kept as they were and written back unchanged. The synonyms are kept the same way until their
// page edits them.

#include "editor/document_window.h"
#include "editor/template_info.h"
#include "editor/template_file.h"

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace qv {

class AppHooks;
class CheckBox;
class FrameServices;
class Label;
class OptionButton;
class RichTextBox;
class TabStrip;
class TemplateActionsPage;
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
    TemplateActionsPage *ActionsPage = nullptr;   // the controls of ActionWordsPage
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

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildGeneralPage();
    void buildAboutPage();
    QWidget *buildActionWordsPage();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(bool &Cancel);
    void TabStrip_Click();
    void showPage(int page);
    void DelimetersBox_Change();
    void MarkChanged();
    void DisableButtons();
    void closeWithoutPrompt();
    void holdNormalSize();

    FrameServices &m_frame;
    QWidget *HolderBox = nullptr;
    AppHooks *m_hooks = nullptr;
    int m_shownPage = 1;
    bool m_inDelimiterRule = false;
    // What the pages not built yet hold, written back as it was read.
    TemplateDefinition m_kept;
};

} // namespace qv
