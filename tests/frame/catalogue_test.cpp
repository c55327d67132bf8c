/*
 * Checks how templates are listed, looked up by extension and offered in file dialogs. The static
 * Catalogue functions are tried on hand-made collections and temporary folders, and the frame
 * tests then follow the same rules through a started BackWin. Those tests put .def files in place
 * before startFrame where they need them, then change the folder or a public field and call
 * PopulateTemplates to see what a rescan makes of it. Message boxes and dialogs are answered by
 * scripted objects that also record the calls.
 */
#include "frame/catalogue.h"
#include "open_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::FrameTest;

namespace {

Template tmpl(const QString &name, const QString &ext, const QString &file = QString())
{
    return Template{name, ext, file};
}

// Entries are added without a key, so several with the same name or extension can stand side by
// side. They keep the order in which they are written, which the first-match tests depend on.
Collection<Template> list(std::initializer_list<Template> items)
{
    Collection<Template> c;
    for (const Template &t : items)
        c.add(t);
    return c;
}

QStringList bandTools(BackWin &frame, const QString &bandName)
{
    QStringList names;
    Band *band = frame.tools().band(bandName);
    // A missing band gives one marker entry instead of a null access, so a comparison fails with
    // the band's name in its message and differs from a band that is merely empty.
    if (!band)
        return {"<no band " + bandName + ">"};
    for (BandItem *item : band->items())
        names << item->Name();
    return names;
}

} // namespace

// A filter is a chain of label|pattern pairs. Each template has a pair of its own, while the
// extensions of the associations are gathered into one Others pair: ccc and ddd give "*.ccc,
// *.ddd" in the label and "*.ccc;*.ddd" as the pattern. The All Files pair comes last, even when
// both collections are empty.
TEST(CatalogueFilter, PairsForTemplatesOthersAndAllFiles)
{
    struct Case {
        const char *name;
        Collection<Template> templates;
        Collection<Template> associations;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"templates and associations",
         list({tmpl("Alpha", "aaa"), tmpl("Beta", "bbb")}),
         list({tmpl("", "ccc"), tmpl("", "ddd")}),
         "Alpha File (*.aaa)|*.aaa|Beta File (*.bbb)|*.bbb|Others (*.ccc, *.ddd)|*.ccc;*.ddd|"
         "All Files (*.*)|*.*"},
        {"association without extension is left out",
         list({}), list({tmpl("", "ccc"), tmpl("", ""), tmpl("", "ddd")}),
         "Others (*.ccc, *.ddd)|*.ccc;*.ddd|All Files (*.*)|*.*"},
        {"no association with an extension: no Others pair",
         list({tmpl("Alpha", "aaa")}), list({tmpl("", "")}),
         "Alpha File (*.aaa)|*.aaa|All Files (*.*)|*.*"},
        {"template without name or extension is listed", list({tmpl("", "")}), list({}),
         " File (*.)|*.|All Files (*.*)|*.*"},
        {"empty catalogue", list({}), list({}), "All Files (*.*)|*.*"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Catalogue::templatesFilter(c.templates, c.associations), c.expected);
    }
    EXPECT_EQ(Catalogue::fileFilter("Template Definition File", "def"),
              "Template Definition File (*.def)|*.def|All Files (*.*)|*.*");
}

TEST(CatalogueLookup, CatalogueFirstThenAssociationsFirstMatchCaseIgnored)
{
    const auto templates = list({tmpl("Web", "js", "/p/Web.def"), tmpl("Web2", "JS", "/p/Web2.def"),
                                 tmpl("Dotted", ".txt", "/p/Dotted.def"), tmpl("Bare", "", "/p/Bare.def")});
    const auto associations = list({tmpl("", "js", "/p/Assoc.def"), tmpl("", "vbs", "/p/Vb1.def"),
                                    tmpl("", "VBS", "/p/Vb2.def")});
    struct Case {
        const char *ext;
        const char *expected;
    } cases[] = {
        {"js", "/p/Web.def"}, {"JS", "/p/Web.def"}, {"vbs", "/p/Vb1.def"}, {"Vbs", "/p/Vb1.def"},
        {"txt", ""},          // the leading dot of an X: line never matches
        {".txt", "/p/Dotted.def"},
        {"", "/p/Bare.def"},  // an empty extension matches an entry without one
        {"zzz", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ext);
        EXPECT_EQ(Catalogue::templateOf(templates, associations, c.ext), QString(c.expected));
    }
}

TEST(CatalogueFiles, DefFilesInAnyCaseSortedByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"b.def", "A.DEF", "c.Def", "notes.txt", "x.define", ".def", "d.def~", ".hidden.def"})
        ASSERT_TRUE(qvtest::writeFile(dir.filePath(name), "N: x\r\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.def"));
    EXPECT_EQ(Catalogue::templateFiles(dir.path()), (QStringList{"A.DEF", "b.def", "c.Def"}));
}

TEST(CatalogueFiles, ReadsNameAndExtensionOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("t.def");
    // The initial text holds an N: line of its own; the real one after the block wins.
    ASSERT_TRUE(qvtest::writeFile(path, "T: 10\r\nN: Inner\r\n\r\nN: Outer\r\nX: .txt\r\nD: ;\r\n"));
    bool ok = false;
    const Template t = Catalogue::ReadTemplateInfo(path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t.Name, "Outer");
    // The leading dot is kept as read, which is why the lookup test finds such an entry under .txt
    // and not under txt.
    EXPECT_EQ(t.Extension, ".txt");
    EXPECT_EQ(t.FileName, path);

    // ok is still true from the read above, so the false checked next must have been written by
    // this call.
    Catalogue::ReadTemplateInfo(dir.filePath("missing.def"), &ok);
    EXPECT_FALSE(ok);
}

class CatalogueFrame : public FrameTest {};

TEST_F(CatalogueFrame, NewSubMenuListsTheTemplatesInNameOrder)
{
    // Beta is created first, so the order expected below comes from the file names and not from
    // the order of creation.
    const QString beta = addTemplate("beta.def", "Beta", "bbb");
    const QString alpha = addTemplate("Alpha.DEF", "Alpha & Co", "aaa");
    BackWin &f = startFrame();

    ASSERT_EQ(f.Templates.count(), 2);
    // Positions in a Collection start at 1, and the tool names and ids follow them: item 1 is
    // Template1 with id 1001, item 2 is Template2 with id 1002.
    EXPECT_EQ(f.Templates.item(1).FileName, alpha);
    EXPECT_EQ(f.Templates.item(2).FileName, beta);
    EXPECT_EQ(bandTools(f, "Templates"),
              (QStringList{"Template1", "Template2", "miSeparator", "newTemplate"}));
    Tool *t1 = f.tools().tool("Template1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->Id(), 1001);
    EXPECT_EQ(t1->Caption(), "Alpha & Co");
    EXPECT_TRUE(t1->LiteralCaption());
    EXPECT_EQ(f.tools().tool("Template2")->Id(), 1002);

    // No stored name: the first file listed is the default, and the tip of "new" says so.
    EXPECT_EQ(f.DefNewTemplate.FileName, alpha);
    EXPECT_EQ(f.defNewTemplateFile(), alpha);
    BandItem *newItem = f.tools().band("Toolbar") ? f.tools().band("Toolbar")->item("new") : nullptr;
    ASSERT_NE(newItem, nullptr);
    EXPECT_EQ(newItem->ToolTip(), "New Alpha & Co");

    // A rescan follows the folder: a removed file goes, a new one comes.
    QFile::remove(beta);
    const QString gamma = addTemplate("gamma.def", "Gamma", "ggg");
    f.PopulateTemplates();
    ASSERT_EQ(f.Templates.count(), 2);
    EXPECT_EQ(f.Templates.item(2).FileName, gamma);
    EXPECT_EQ(bandTools(f, "Templates"),
              (QStringList{"Template1", "Template2", "miSeparator", "newTemplate"}));
    EXPECT_EQ(f.tools().tool("Template2")->Caption(), "Gamma");

    // A tool whose entry is gone goes too, so that no click reaches a missing entry.
    QFile::remove(gamma);
    f.PopulateTemplates();
    EXPECT_EQ(f.Templates.count(), 1);
    EXPECT_EQ(f.tools().tool("Template2"), nullptr);
}

TEST_F(CatalogueFrame, DefaultTemplateFromTheStoredName)
{
    const QString a = addTemplate("a.def", "Web", "js");
    const QString b = addTemplate("b.def", "Other", "oth");
    const QString c = addTemplate("c.def", "Web", "js2");
    BackWin &f = startFrame();

    struct Case {
        const char *storedName;
        QString expectedFile;
    } cases[] = {
        {"", c},          // the first file, then any later one of the same name
        {"Web", c},       // the last file of that name
        {"Other", b},
        {"web", c},       // letter case counts: no match, so the last file listed
        {"Nothing", c},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.storedName);
        // Each case starts from an empty record with just a name. A file name left by the case
        // before could otherwise outlive a name that matches nothing, as the end of this test
        // shows: "web" after "Other" might keep b.def instead of moving to c.def.
        f.DefNewTemplate = Template();
        f.DefNewTemplate.Name = k.storedName;
        f.PopulateTemplates();
        EXPECT_EQ(f.DefNewTemplate.FileName, k.expectedFile);
    }
    (void)a;

    // A default resolved by an earlier rescan keeps its file when its name disappears.
    f.DefNewTemplate = f.Templates.item(2); // Other, b.def
    QFile::remove(b);
    f.PopulateTemplates();
    EXPECT_EQ(f.DefNewTemplate.FileName, b);
}

TEST_F(CatalogueFrame, EmptyFolderLeavesSeparatorAndNewTemplate)
{
    BackWin &f = startFrame();
    EXPECT_EQ(f.Templates.count(), 0);
    EXPECT_EQ(bandTools(f, "Templates"), (QStringList{"miSeparator", "newTemplate"}));
    EXPECT_TRUE(f.DefNewTemplate.FileName.isEmpty());

    // A stored name with no file at all: a fresh empty record, so an empty name is stored.
    f.DefNewTemplate.Name = "Gone";
    // Here the name matches nothing and the record holds no file either, so unlike a default that
    // was already resolved it is cleared.
    f.PopulateTemplates();
    EXPECT_TRUE(f.DefNewTemplate.Name.isEmpty());
    EXPECT_TRUE(f.DefNewTemplate.FileName.isEmpty());
}

TEST_F(CatalogueFrame, TooManyTemplatesStopsTheScanWithOneMessage)
{
    for (int i = 1; i <= 4; ++i)
        addTemplate(QString("t%1.def").arg(i), QString("T%1").arg(i), QString("e%1").arg(i));
    BackWin &f = startFrame();
    // The limit is lowered once the frame is up, so it is the rescan below, with four files in the
    // folder, that runs into it.
    f.MaxTemplates = 2;
    ScriptedMsgBox box;
    f.PopulateTemplates();
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].prompt, "A maximum of 2 templates can be displayed");
    EXPECT_EQ(box.calls()[0].title, "Too Many Templates");
    // The mask picks the icon out of the combined value, so the buttons shown do not affect the
    // check.
    EXPECT_EQ(box.calls()[0].buttons & 0x70, MsgBoxIcon::Critical);
    EXPECT_EQ(f.Templates.count(), 2);
    // The scan stops before the tail is added, so the separator and newTemplate are absent here.
    EXPECT_EQ(bandTools(f, "Templates"), (QStringList{"Template1", "Template2"}));

    // The next rescan with room for all puts the tail back.
    f.MaxTemplates = 1999;
    f.PopulateTemplates();
    EXPECT_EQ(bandTools(f, "Templates").mid(4), (QStringList{"miSeparator", "newTemplate"}));
}

TEST_F(CatalogueFrame, TemplateOfUsesCatalogueThenAssociations)
{
    const QString web = addTemplate("web.def", "Web", "js");
    const QString other = addTemplate("other.def", "Other", "oth");
    BackWin &f = startFrame();
    // JS is also the extension of web.def, but this entry points to other.def. Getting web.def
    // back below proves that the catalogue is asked before the associations.
    f.ExtraTemplates.add(tmpl("", "JS", other));
    f.ExtraTemplates.add(tmpl("", "ccc", other));
    EXPECT_EQ(f.GetTemplateOf("JS"), web);
    EXPECT_EQ(f.GetTemplateOf("ccc"), other);
    EXPECT_EQ(f.GetTemplateOf("zzz"), "");
    EXPECT_EQ(&f.extraTemplates(), &f.ExtraTemplates);
}

TEST_F(CatalogueFrame, FileDialogsGetTheirFiltersAndCancelGivesNothing)
{
    addTemplate("a.def", "Alpha", "aaa");
    BackWin &f = startFrame();
    f.ExtraTemplates.add(tmpl("", "ccc", "/x/c.def"));

    ScriptedDialogs dialogs;
    dialogs.queueFile(docsPath() + "/one.aaa");
    // The filter text *Templates* asks for the catalogue's own filter; the third argument does not
    // show up in the filter recorded below.
    EXPECT_EQ(f.GetOpenFile("Open Script", "*Templates*", "ignored"), docsPath() + "/one.aaa");
    dialogs.queueCancel();
    EXPECT_EQ(f.GetSaveFile("Save Script", "JavaScript", "js"), "");
    dialogs.queue(DialogAnswer::pickColour(0x123456));
    EXPECT_EQ(f.GetColour(0xFF), 0x123456u);
    // A cancelled colour dialog gives back the colour passed in, here 0xFF, whereas a cancelled
    // file dialog gives an empty string.
    dialogs.queueCancel();
    EXPECT_EQ(f.GetColour(0xFF), 0xFFu);

    ASSERT_EQ(dialogs.calls().size(), 4u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::Open);
    EXPECT_EQ(dialogs.calls()[0].title, "Open Script");
    EXPECT_EQ(dialogs.calls()[0].filter,
              "Alpha File (*.aaa)|*.aaa|Others (*.ccc)|*.ccc|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.calls()[1].kind, DialogKind::Save);
    EXPECT_EQ(dialogs.calls()[1].filter, "JavaScript (*.js)|*.js|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.calls()[2].kind, DialogKind::Colour);
    EXPECT_EQ(dialogs.calls()[2].colour, 0xFFu);
}
