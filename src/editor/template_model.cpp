/*
 * Loads a template into a TemplateModel and answers questions about its delimiters.
 * SetTemplateModel settles on a path, empties the model, hands the decoded text to
 * readDocumentTemplate, and then fills in the font and help file that the text left unset. The
 * help file comes last, because its name may come from the template; its three-field records end
 * up in HelpWords. Choices, notices and messages go through the caller's hooks, and their order
 * against the clearing steps decides what a hook sees in the model.
 */
#include "editor/template_model.h"

#include "common/code_page.h"
#include "common/declarations.h"
#include "common/file_parsing.h"
#include "common/settings.h"
#include "common/usefull_bits.h"
#include "editor/template_file.h"
#include "platform/msg_box.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

// TemplateFile, the T... description fields, DefaultExt and CaseSensitive stay. UseFont 0 means
// "not set", which SetTemplateModel later replaces with the default font.
void TemplateModel::clearContent()
{
    ClearCollection(Words);
    ClearCollection(ColWords);
    ClearCollection(Colours);
    ClearCollection(Delimeters);
    ClearCollection(Synonyms);
    ClearCollection(HelpWords);
    HelpFile.clear();
    ExecCommand.clear();
    InitialText.clear();
    UseFont = 0;
}

void TemplateModel::clearAll()
{
    clearContent();
    TName.clear();
    TVer.clear();
    TAuthor.clear();
    TDate.clear();
    TComments.clear();
    DefaultExt.clear();
    CaseSensitive = false;
}

// Gives a one-based position, with 0 for no match: delimiters "," and ";" in "ab;c," give 3. Only
// the first character of each delimiter counts.
qsizetype TemplateModel::DelimeterIn(const QString &FindIn) const
{
    if (Delimeters.isEmpty())
        return 0;
    // One pass over the text instead of one search per delimiter.
    bool latin[256] = {};
    QString other;
    for (const QString &d : Delimeters) {
        if (d.isEmpty())
            continue;
        const char16_t u = d[0].unicode();
        if (u < 256)
            latin[u] = true;
        else
            other += d[0];
    }
    for (qsizetype i = 0; i < FindIn.size(); ++i) {
        const char16_t u = FindIn[i].unicode();
        // Characters below 256 take a table lookup; the string search is left for the rest.
        if (u < 256 ? latin[u] : other.contains(FindIn[i]))
            return i + 1;
    }
    return 0;
}

bool TemplateModel::IsDelimeter(const QString &Find) const
{
    if (Find.isEmpty())
        return false;
    for (const QString &d : Delimeters)
        if (!d.isEmpty() && d[0] == Find[0])
            return true;
    return false;
}

namespace {

bool fileExists(const QString &path)
{
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.isFile();
}

// A help file named without a folder is looked up in the current folder. Names written on
// Windows may use "\".
QString resolveHelpFile(const QString &name, const QString &currentFolder)
{
    QString n = name;
    // The name is tried as written first, since a backslash can be a legal file name character
    // outside Windows. Otherwise "help\a.hdf" with the folder "/work" becomes "/work/help/a.hdf".
    if (!QFileInfo::exists(n))
        n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(n))
        n = QDir(currentFolder.isEmpty() ? QDir::currentPath() : currentFolder).filePath(n);
    return n;
}

} // namespace

bool showTemplateMessage(const TemplateMessage &message, QWidget *parent)
{
    const int buttons = (message.canCancel ? MsgBoxButtons::OKCancel : MsgBoxButtons::OKOnly) | MsgBoxIcon::Exclamation;
    return MsgBox(message.prompt, buttons, kTemplateErrorTitle, parent) != MsgBoxResult::Cancel;
}

TemplateLoad SetTemplateModel(TemplateModel &model, const QString &FileName,
                              const TemplateLoadOptions &options, const TemplateLoadHooks &hooks)
{
    // This exit calls no hook and changes nothing in the model but the colour table.
    if (FileName == kNoTemplate) {
        model.RtfColourTable = QStringLiteral("}");
        return TemplateLoad::NoTemplate;
    }
    QString fileName = FileName;
    if (!fileExists(fileName))
        fileName.clear();
    // The chooser is asked only when the given path is no existing file, and its answer must pass
    // the same test.
    if (fileName.isEmpty() && hooks.chooseTemplate) {
        fileName = hooks.chooseTemplate();
        if (!fileExists(fileName))
            fileName.clear();
    }
    model.TemplateFile = fileName;
    if (fileName.isEmpty()) {
        model.TemplateFile = kNoTemplate;
        // The name is cleared before showTemplateName runs, so the hook finds it empty; the
        // content goes only after declined has run.
        model.TName.clear();
        if (hooks.showTemplateName)
            hooks.showTemplateName();
        if (hooks.declined)
            hooks.declined();
        model.clearContent();
        return TemplateLoad::NoTemplate;
    }
    if (hooks.templateChosen)
        hooks.templateChosen(fileName);

    // The reader adds to what the model holds, so without this the old template's entries would
    // mix with the new ones. TemplateFile survives the clearing.
    model.clearAll();

    QString text;
    if (readTextFile(fileName, &text)) {
        DocumentReadOptions ro;
        ro.NoInitialText = options.NoInitialText;
        ro.OverrideTemplateFonts = options.OverrideTemplateFonts;
        ro.nameRead = hooks.showTemplateName;
        ro.fileName = fileName;
        ro.report = hooks.message ? hooks.message
                                  : [](const TemplateMessage &m) { return showTemplateMessage(m); };
        // After a cancel the model keeps the lines read so far, without the font and help file
        // steps below.
        if (readDocumentTemplate(text, model, ro) == TemplateRead::Cancelled)
            return TemplateLoad::Cancelled;
    }
    // The setting counts from 0 and UseFont from 1, so a default of 1 is stored as 2.
    if (model.UseFont == 0)
        model.UseFont = options.DefaultFontType + 1;
    if (model.HelpFile.isEmpty())
        model.HelpFile = GetFileTitle(fileName) + QStringLiteral(".hdf");
    model.HelpFile = resolveHelpFile(model.HelpFile, options.currentFolder);
    // The count is ignored: a missing help file leaves HelpWords empty and the load still
    // succeeds.
    loadHelpDefinitionFile(model.HelpFile, model.HelpWords);
    return TemplateLoad::Loaded;
}

TemplateLoad SetTemplateModel(TemplateModel &model, const QString &FileName, bool NoInitialText,
                              const TemplateLoadHooks &hooks)
{
    TemplateLoadOptions o;
    o.NoInitialText = NoInitialText;
    o.OverrideTemplateFonts = settings().OverrideTemplateFonts;
    o.DefaultFontType = settings().DefaultFontType;
    return SetTemplateModel(model, FileName, o, hooks);
}

namespace {

// Comma- or line-end-separated fields; a quoted field is taken without its quotes.
class HelpFieldReader {
public:
    HelpFieldReader(const QString &text, qsizetype pos) : m_t(text), m_p(pos) {}
    bool atEnd() const { return m_p >= m_t.size(); }
    // Another field follows: text is left, or the last field ended with a comma.
    bool hasField() const { return !atEnd() || m_comma; }

    void skipEmptyLines()
    {
        for (;;) {
            qsizetype q = m_p;
            while (q < m_t.size() && (m_t[q] == QLatin1Char(' ') || m_t[q] == QLatin1Char('\t')))
                ++q;
            if (q < m_t.size() && isBreak(m_t[q])) {
                m_p = q;
                skipBreak();
            } else {
                // Blanks at the very end are consumed so that atEnd becomes true; before a field
                // the position stays put.
                if (q >= m_t.size())
                    m_p = q;
                return;
            }
        }
    }

    // The text "a, b" x,c with its quotes gives the field a, b and then c. Unquoted fields keep
    // their trailing blanks.
    QString next()
    {
        while (m_p < m_t.size() && (m_t[m_p] == QLatin1Char(' ') || m_t[m_p] == QLatin1Char('\t')))
            ++m_p;
        QString field;
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('"')) {
            const qsizetype close = m_t.indexOf(QLatin1Char('"'), m_p + 1);
            // An unclosed quote takes the rest of the text, line breaks included.
            const qsizetype end = close < 0 ? m_t.size() : close;
            field = m_t.mid(m_p + 1, end - m_p - 1);
            m_p = close < 0 ? m_t.size() : close + 1;
            // Anything between the closing quote and the separator is dropped.
            while (m_p < m_t.size() && m_t[m_p] != QLatin1Char(',') && !isBreak(m_t[m_p]))
                ++m_p;
        } else {
            const qsizetype start = m_p;
            while (m_p < m_t.size() && m_t[m_p] != QLatin1Char(',') && !isBreak(m_t[m_p]))
                ++m_p;
            field = m_t.mid(start, m_p - start);
        }
        m_comma = false;
        if (m_p < m_t.size()) {
            if (m_t[m_p] == QLatin1Char(',')) {
                ++m_p;
                m_comma = true;
            } else {
                // A line end separates fields just as a comma does, so one record may be spread
                // over several lines.
                skipBreak();
            }
        }
        return field;
    }

private:
    static bool isBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
    void skipBreak()
    {
        // CR LF must count as one break, or an extra empty field would appear between lines.
        if (m_t[m_p] == QLatin1Char('\r') && m_p + 1 < m_t.size() && m_t[m_p + 1] == QLatin1Char('\n'))
            m_p += 2;
        else
            m_p += 1;
    }
    // Held by reference, so the text must outlive the reader.
    const QString &m_t;
    qsizetype m_p;
    // Lets a text ending in "a,b," still yield an empty third field.
    bool m_comma = false;
};

} // namespace

int readHelpDefinition(const QString &text, Collection<HelpWord> &HelpWords)
{
    LineReader in(text);
    if (in.readLine() != QLatin1String("Quorvantine Help Definition File"))
        return 0;
    in.readLine();
    in.readLine();
    if (in.atEnd())
        return 0;
    // The first six characters of this line and the next are dropped. If "ab" and "yz" remain, the
    // middle field "m" is stored as "abmyz".
    const QString prefix = in.readLine().mid(6);
    if (in.atEnd())
        return 0;
    const QString suffix = in.readLine().mid(6);

    HelpFieldReader fields(text, in.position());
    const QString end = QStringLiteral("==END==");
    int added = 0;
    for (;;) {
        fields.skipEmptyLines();
        if (fields.atEnd())
            break;
        const QString word = fields.next();
        if (!fields.hasField())
            break;   // an incomplete record at the end is dropped
        const QString middle = fields.next();
        if (!fields.hasField())
            break;
        const QString name = fields.next();
        // All three fields must match to end the list; a record with the marker in just one field
        // is an ordinary entry.
        if (word == end && middle == end && name == end)
            break;
        HelpWords.add(HelpWord{word, prefix + middle + suffix, name});
        ++added;
    }
    return added;
}

// Entries are added to those already present, and 0 covers a missing file, an unreadable one and
// one without records.
int loadHelpDefinitionFile(const QString &path, Collection<HelpWord> &HelpWords)
{
    QString text;
    if (!QFileInfo(path).isFile() || !readTextFile(path, &text))
        return 0;
    return readHelpDefinition(text, HelpWords);
}

} // namespace qv
