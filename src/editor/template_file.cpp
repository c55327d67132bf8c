#include "editor/template_file.h"

#include "common/code_page.h"
#include "common/declarations.h"
#include "editor/template_model.h"
#include "common/safe_file.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace qv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines shown in a message are kept short and free of control characters, so a binary file
// does not fill the screen.
QString printable(const QString &line) { return messageExcerpt(line); }

QString messageText(const QString &heading, const QString &line)
{
    return heading + kCrLf + kCrLf + printable(line);
}

// The last line of a reader's message: which file, which line.
QString placeText(const QString &fileName, qsizetype line)
{
    if (fileName.isEmpty())
        return QString();
    return kCrLf + kCrLf + QStringLiteral("File ") + messageExcerpt(fileName) + QStringLiteral(", line ")
        + QString::number(line);
}

// Decimal number as the files hold it: fractions rounded halves to even, then range-checked.
bool parseNumber(const QString &text, qint64 lo, qint64 hi, qint64 *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);   // default rounding mode: to nearest, ties to even
    if (r < double(lo) || r > double(hi))
        return false;
    *out = qint64(r);
    return true;
}

bool parseShort(const QString &text, int *out)
{
    qint64 v;
    if (!parseNumber(text, -32768, 32767, &v))
        return false;
    *out = int(v);
    return true;
}

// A count of lines or words: any plain integer from 0 on, never a 16-bit one.
bool parseCount(const QString &text, int *out)
{
    qint64 v;
    if (!parseNumber(text, 0, std::numeric_limits<int>::max(), &v))
        return false;
    *out = int(v);
    return true;
}

// A line that starts a record of its own ("W: ...", "L: ..."), where reading picks up again
// after a block it could not place.
bool startsRecord(const QString &line)
{
    return line.size() >= 2 && line[1] == u':'
        && QStringView(u"FHRDCSLWNXTVAEMY").contains(line[0]);
}

bool parseBool(const QString &text, bool *out)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    qint64 v;
    if (!parseNumber(t, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &v))
        return false;
    *out = v != 0;
    return true;
}

QString unquote(const QString &field)
{
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        return field.mid(1, field.size() - 2);
    return field;
}

// What the document and editor readers share: the line loop, the messages with their file and
// line, and the parsing of the T: block, S:, L: and Y: lines and W: blocks. Each reader
// decides what a line means for its target.
class ReaderBase {
public:
    ReaderBase(const QString &text, const TemplateMessageHandler &report, const QString &fileName)
        : m_in(text), m_report(report), m_fileName(fileName)
    {
    }
    virtual ~ReaderBase() = default;

    TemplateRead run()
    {
        while (!m_in.atEnd()) {
            const QString line = m_in.GetNextLine();
            if (line.isEmpty())
                continue;
            // The rest of a block that could not be placed: one message was enough.
            if (m_skipBlock && !startsRecord(line))
                continue;
            m_skipBlock = false;
            if (!handle(line))
                return TemplateRead::Cancelled;
        }
        return TemplateRead::Completed;
    }

protected:
    virtual bool handle(const QString &line) = 0;

    static QString value(const QString &line) { return line.mid(3); }

    // The line last read, counted from 1; counted on from the last call, so many messages
    // stay linear.
    qsizetype lineNumber()
    {
        const qsizetype at = m_in.lastLineStart();
        if (at < m_countedTo) {
            m_countedTo = 0;
            m_countedLines = 0;
        }
        const QString &t = m_in.text();
        for (qsizetype i = m_countedTo; i < at; ++i)
            if (t[i] == u'\n' || (t[i] == u'\r' && (i + 1 >= t.size() || t[i + 1] != u'\n')))
                ++m_countedLines;
        m_countedTo = at;
        return m_countedLines + 1;
    }

    // true when the caller chose to go on. The last line of a message names the file and
    // the line, so a user with several templates knows which one to mend.
    bool report(const QString &heading, const QString &line)
    {
        if (!m_report || m_quiet)
            return true;
        return m_report({messageText(heading, line) + placeText(m_fileName, lineNumber()), true});
    }
    bool reportInvalid(const QString &line) { return report(QStringLiteral("Invalid Line:"), line); }
    // A block that cannot be read: one message, then its remaining lines are passed over.
    bool reportBadBlock(const QString &line)
    {
        m_skipBlock = true;
        return reportInvalid(line);
    }

    // S: line; a value that is no boolean leaves *caseSensitive as it was.
    bool caseLine(const QString &line, bool *caseSensitive)
    {
        bool b;
        if (!parseBool(value(line), &b))
            return reportInvalid(line);
        *caseSensitive = b;
        return true;
    }

    // L: line; `keep` takes the word when the line could be read.
    template <class Keep>
    bool colourWordLine(const QString &line, Keep keep)
    {
        colWord w;
        if (!parseColourWord(line, &w))
            return reportInvalid(line);
        keep(w);
        return true;
    }

    // T: block. *text is set when a count could be read, also when it ran past the end.
    bool initialText(const QString &line, std::optional<QString> *text)
    {
        qint64 n;
        bool ok = parseNumber(value(line), std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max(), &n);
        if (ok && n < 0)
            ok = false;
        if (!ok) {
            // Nothing can be read as initial text; the lines after it are read as lines.
            return reportInvalid(line);
        }
        *text = m_in.readChars(n);
        if (m_in.atEnd() && countOf(**text) < n)
            return reportInvalid(line);   // the count runs past the end: what is there stays
        return true;
    }

    static qint64 countOf(const QString &text)
    {
        // as readChars counts: a line break is two characters
        qint64 c = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            c += (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) ? 2 : 1;
        }
        return c;
    }

    // L: line; false when a field cannot be read.
    static bool parseColourWord(const QString &line, colWord *w)
    {
        const QStringList f = SplitFields(4, 5, line, false);
        w->StartWord = f[0];
        w->EndWord = f[2];
        int colour;
        if (w->StartWord.isEmpty() || !parseShort(f[1], &w->EndPoint) || w->EndPoint < 0
            || w->EndPoint > 2 || !parseShort(f[3], &colour) || !parseBool(f[4], &w->IncludeWord))
            return false;
        w->Colour = colour;
        return true;
    }

    static Synonym parseSynonym(const QString &line)
    {
        const QStringList f = SplitFields(4, 2, line, true);
        return {unquote(f[0]), unquote(f[1])};
    }

    // Action line: code before the first blank, count after the last, trigger in between.
    static bool parseAction(const QString &line, WrdAct *act, int *count)
    {
        const qsizetype first = line.indexOf(QLatin1Char(' '));
        const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
        if (first < 0 || last <= first)
            return false;
        int code;
        if (!parseShort(line.left(first), &code) || !parseCount(line.mid(last + 1), count))
            return false;
        act->Action = code;
        act->Delimeter = unquote(line.mid(first + 1, last - first - 1));
        return true;
    }

    // A W: line and its action blocks, every action in file order with its tip as written.
    // *keep: whether what was read is a word to keep.
    bool wordBlock(const QString &line, ActionWordRow *row, bool *keep)
    {
        *keep = false;
        // The name is quoted and may hold blanks or quotes; the count follows the last blank.
        const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
        int k;
        if (last < 3 || !parseCount(line.mid(last + 1), &k))
            return reportBadBlock(line);
        row->Name = unquote(line.mid(3, last - 3));
        for (int a = 0; a < k; ++a) {
            const QString actLine = m_in.GetNextLine();
            if (actLine.isEmpty())
                return reportInvalid(line);   // the block ends with the file
            WrdAct act;
            int m = 0;
            if (!parseAction(actLine, &act, &m)) {
                // Without a count the rest of the block cannot be placed: it is passed over
                // up to the next record, with this one message.
                m_in.unreadLine();
                *keep = true;
                return reportBadBlock(actLine);
            }
            const QString tip = m_in.GetNextLine();
            if (tip.isEmpty() && m_in.atEnd())
                return reportInvalid(line);
            act.tipText = tip.size() >= 2 ? tip.mid(1, tip.size() - 2) : QString();
            act.setNumberOfWords(m);
            for (int i = 1; i <= m; ++i) {
                const QString wl = m_in.GetNextLine();
                if (wl.isEmpty())
                    return reportInvalid(line);
                const qsizetype b = wl.lastIndexOf(QLatin1Char(' '));
                int icon = 0;
                if (b < 0 || !parseShort(wl.mid(b + 1), &icon)) {
                    if (!reportInvalid(wl))
                        return false;
                    act.setWordList(i, b < 0 ? wl : wl.left(b));
                    continue;
                }
                act.setWordList(i, wl.left(b));
                act.setIconList(i, icon);
            }
            row->Actions.append(act);
        }
        *keep = true;
        return true;
    }

    LineReader m_in;
    const TemplateMessageHandler &m_report;
    const QString &m_fileName;
    bool m_quiet = false;      // the user cancelled the unknown-tag messages of this file

private:
    bool m_skipBlock = false;
    qsizetype m_countedTo = 0, m_countedLines = 0;
};

class DocumentReader : public ReaderBase {
public:
    DocumentReader(const QString &text, TemplateModel &model, const DocumentReadOptions &opt)
        : ReaderBase(text, opt.report, opt.fileName), m_model(model), m_opt(opt)
    {
    }

private:
    // An unknown tag: Cancel only ends the messages for this file, the reading goes on.
    bool reportUnrecognised(const QString &line)
    {
        if (!report(QStringLiteral("Unrezognized Line:"), line))
            m_quiet = true;
        return true;
    }

    bool handle(const QString &line) override
    {
        switch (line[0].unicode()) {
        case 'F': return fontLine(line);
        case 'H': m_model.HelpFile = value(line); return true;
        case 'R': m_model.ExecCommand = value(line); return true;
        case 'D': delimiterLine(line); return true;
        case 'C': return colourLine(line);
        case 'S': return caseLine(line, &m_model.CaseSensitive);
        case 'L': return colourWordLine(line, [this](const colWord &w) { w.addTo(m_model.ColWords); });
        case 'W': return wordLine(line);
        case 'N':
            m_model.TName = value(line);
            if (m_opt.nameRead)
                m_opt.nameRead();
            return true;
        case 'X': m_model.DefaultExt = value(line); return true;
        case 'T': return initialTextLine(line);
        case 'V': m_model.TVer = value(line); return true;
        case 'A': m_model.TAuthor = value(line); return true;
        case 'E': m_model.TDate = value(line); return true;
        case 'M': m_model.TComments = value(line); return true;
        case 'Y': synonymLine(line); return true;
        default: return reportUnrecognised(line);
        }
    }

    bool fontLine(const QString &line)
    {
        if (m_opt.OverrideTemplateFonts)
            return true;
        int v;
        if (!parseShort(value(line), &v) || v + 1 < 0 || v + 1 > 3)
            return reportInvalid(line);
        m_model.UseFont = v + 1;
        return true;
    }

    void delimiterLine(const QString &line)
    {
        for (QChar c : value(line))
            m_model.Delimeters.add(QString(c));
        m_model.Delimeters.add(QStringLiteral(" "));
        m_model.Delimeters.add(QStringLiteral("\r"));
        m_model.Delimeters.add(QStringLiteral("\n"));
    }

    bool colourLine(const QString &line)
    {
        quint32 colour;
        if (!hexToColour(line.mid(4), &colour))
            return reportInvalid(line);
        m_model.Colours.add(colour);
        return true;
    }


    void synonymLine(const QString &line)
    {
        const Synonym s = parseSynonym(line);
        m_model.Synonyms.removeKey(s.Word);
        m_model.Synonyms.add(s, s.Word);
    }

    bool initialTextLine(const QString &line)
    {
        std::optional<QString> text;
        const bool goOn = initialText(line, &text);
        if (text)
            m_model.InitialText = m_opt.NoInitialText ? QString() : *text;
        return goOn;
    }

    bool isDelimiterSoFar(QChar c) const
    {
        for (const QString &d : m_model.Delimeters)
            if (!d.isEmpty() && d[0] == c)
                return true;
        return false;
    }

    bool wordLine(const QString &line)
    {
        ActionWordRow row;
        bool keep = false;
        const bool goOn = wordBlock(line, &row, &keep);
        if (!goOn || !keep)
            return goOn;
        Word word;
        word.Name = row.Name;
        for (WrdAct &act : row.Actions) {
            if (act.tipText.isEmpty() || !isDelimiterSoFar(act.tipText.back()))
                act.tipText += QLatin1Char(' ');
            // A second action for one trigger: the first stays.
            if (!word.Actions.contains(act.Delimeter))
                act.addTo(word.Actions);
        }
        word.addTo(m_model.Words);
        return true;
    }

    TemplateModel &m_model;
    const DocumentReadOptions &m_opt;
};

// The editor's rules: every L:, W: and Y: line a row, actions kept without keys, a later D:
// replacing, tips as written, and Cancel in any message stopping the reading.
class EditorReader : public ReaderBase {
public:
    EditorReader(const QString &text, TemplateDefinition &def, const EditorReadOptions &opt)
        : ReaderBase(text, opt.report, opt.fileName), m_def(def)
    {
    }

private:
    bool handle(const QString &line) override
    {
        switch (line[0].unicode()) {
        case 'F': return fontLine(line);
        case 'H': m_def.HelpFile = value(line); return true;
        case 'R': m_def.ExecCommand = value(line); return true;
        case 'D': m_def.Delimeters = value(line); return true;
        case 'C': return colourLine(line);
        case 'S': return caseLine(line, &m_def.CaseSensitive);
        case 'L': return colourWordLine(line, [this](const colWord &w) { m_def.ColWords.append(w); });
        case 'W': return wordLine(line);
        case 'N': m_def.TName = value(line); return true;
        case 'X': m_def.DefaultExt = value(line); return true;
        case 'T': return initialTextLine(line);
        case 'V': m_def.TVer = value(line); return true;
        case 'A': m_def.TAuthor = value(line); return true;
        case 'E': m_def.TDate = value(line); return true;
        case 'M': m_def.TComments = value(line); return true;
        case 'Y': m_def.Synonyms.append(parseSynonym(line)); return true;
        default: return report(QStringLiteral("Unrezognized Line:"), line);
        }
    }

    bool fontLine(const QString &line)
    {
        const QString v = value(line);
        if (v == u"0" || v == u"1" || v == u"2") {
            m_def.FontType = v[0].unicode() - '0';
            return true;
        }
        return reportInvalid(line);   // the current choice stays
    }

    // The name is the raw line after the colour when it is a comment; otherwise the colour is
    // named by its own text and that line is read as the next line of the file.
    bool colourLine(const QString &line)
    {
        PaletteEntry entry;
        // A bad colour stays in the palette as black, so the colour words' indexes still hold.
        const bool good = hexToColour(line.mid(4), &entry.Colour);
        if (!good)
            entry.Colour = 0;
        const bool hasNext = !m_in.atEnd();
        const QString next = hasNext ? m_in.readLine() : QString();
        if (next.startsWith(QLatin1Char(';'))) {
            entry.Name = next.mid(1);
        } else {
            entry.Name = colourToHex(entry.Colour);
            if (hasNext)
                m_in.unreadLine();
        }
        m_def.Palette.append(entry);
        return good || reportInvalid(line);
    }


    bool initialTextLine(const QString &line)
    {
        std::optional<QString> text;
        const bool goOn = initialText(line, &text);
        if (text)
            m_def.InitialText = *text;
        return goOn;
    }

    bool wordLine(const QString &line)
    {
        ActionWordRow row;
        bool keep = false;
        const bool goOn = wordBlock(line, &row, &keep);
        if (keep)
            m_def.ActionWords.append(row);
        return goOn;
    }

    TemplateDefinition &m_def;
};

// Not a text file: one message instead of one per line of garbage; true to go on.
bool reportBinary(const QString &text, const TemplateMessageHandler &report,
                  const QString &fileName, bool canCancel)
{
    LineReader in(text);
    QString first;
    qsizetype number = 0;
    while (!in.atEnd() && first.isEmpty()) {
        first = in.readLine();
        ++number;
    }
    if (!report)
        return true;
    return report({messageText(QStringLiteral("Unrezognized Line:"), first)
                       + placeText(fileName, number),
                   canCancel});
}

} // namespace

TemplateRead readDocumentTemplate(const QString &text, TemplateModel &model,
                                  const DocumentReadOptions &options)
{
    if (text.contains(QChar(0))) {
        reportBinary(text, options.report, options.fileName, false);
        return TemplateRead::Completed;
    }
    return DocumentReader(text, model, options).run();
}

TemplateRead readEditorTemplate(const QString &text, TemplateDefinition &def,
                                const EditorReadOptions &options)
{
    if (text.contains(QChar(0)))
        return reportBinary(text, options.report, options.fileName, true) ? TemplateRead::Completed
                                                                          : TemplateRead::Cancelled;
    return EditorReader(text, def, options).run();
}

QString colourToHex(quint32 colour)
{
    return QStringLiteral("#") + QStringLiteral("%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

bool hexToColour(const QString &text, quint32 *colour)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#')))
        t.remove(0, 1);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,6}$"));
    if (!hex.match(t).hasMatch())
        return false;
    *colour = t.toUInt(nullptr, 16);
    return true;
}

Template readTemplateInfo(const QString &text)
{
    Template info;
    LineReader in(text);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("N:")))
            info.Name = line.mid(3);
        else if (line.startsWith(QLatin1String("X:")))
            info.Extension = line.mid(3);
    }
    return info;
}

bool readTemplateInfoFile(const QString &path, Template *info)
{
    QString text;
    if (!readTextFile(path, &text))
        return false;
    *info = readTemplateInfo(text);
    info->FileName = path;
    return true;
}

// ---- writer ----
namespace {

// A single-line value cannot hold a line break: it would end the line early.
QString oneLine(const QString &v)
{
    QString s = v;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Words inside L: lines are separated by single blanks.
QString noBlank(const QString &v)
{
    QString s = oneLine(v);
    s.remove(QLatin1Char(' '));
    return s;
}

// The count the text editor gives: a line break is two characters however it is stored.
qsizetype editorCount(const QString &text) { return convertLineEnds(text, LineEnd::CRLF).size(); }

} // namespace

QString templateDefinitionText(const TemplateDefinition &def, const QDateTime &when)
{
    QString out;
    auto line = [&out](const QString &s) {
        out += s;
        out += kCrLf;
    };
    line(QStringLiteral(";Generated using Quorvantine %1.%2 on %3")
             .arg(QString::number(kWriterVersionMajor), QString::number(kWriterVersionMinor),
                  QLocale::system().toString(when, QLocale::ShortFormat)));
    line(QString());
    const QString initial = convertLineEnds(def.InitialText, LineEnd::CRLF);
    line(QStringLiteral("T: ") + QString::number(editorCount(initial)));
    line(initial);
    line(QString());

    QString ext = def.DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    line(QStringLiteral("H: ") + oneLine(def.HelpFile));
    line(QStringLiteral("R: ") + oneLine(def.ExecCommand));
    line(QStringLiteral("N: ") + oneLine(def.TName));
    line(QStringLiteral("X: ") + oneLine(ext));
    line(QStringLiteral("D: ") + oneLine(def.Delimeters));
    line(QStringLiteral("S: ") + (def.CaseSensitive ? QStringLiteral("True") : QStringLiteral("False")));
    line(QStringLiteral("V: ") + oneLine(def.TVer));
    line(QStringLiteral("A: ") + oneLine(def.TAuthor));
    line(QStringLiteral("E: ") + oneLine(def.TDate));
    line(QStringLiteral("M: ") + oneLine(def.TComments));
    line(QStringLiteral("F: ") + (def.FontType == 0 ? QStringLiteral("0")
                                  : def.FontType == 2 ? QStringLiteral("2")
                                                      : QStringLiteral("1")));
    line(QString());

    for (const PaletteEntry &p : def.Palette) {
        line(QStringLiteral("C: ") + colourToHex(p.Colour));
        line(QStringLiteral(";") + oneLine(p.Name));
    }
    line(QString());

    for (const colWord &w : def.ColWords)
        line(QStringLiteral("L: %1 %2 %3 %4 %5")
                 .arg(noBlank(w.StartWord), QString::number(w.EndPoint), noBlank(w.EndWord),
                      QString::number(w.Colour),
                      w.IncludeWord ? QStringLiteral("True") : QStringLiteral("False")));

    for (const ActionWordRow &w : def.ActionWords) {
        line(QStringLiteral("W: \"%1\" %2").arg(oneLine(w.Name)).arg(w.Actions.size()));
        for (const WrdAct &a : w.Actions) {
            const QStringList words = a.fillWordList();
            const QList<int> icons = a.fillIconList();
            line(QStringLiteral("%1 \"%2\" %3")
                     .arg(a.Action)
                     .arg(oneLine(a.Delimeter))
                     .arg(words.size()));
            line(QStringLiteral("\"") + oneLine(a.tipText) + QStringLiteral("\""));
            for (qsizetype i = 0; i < words.size(); ++i)
                line(oneLine(words[i]) + QLatin1Char(' ') + QString::number(icons.value(i)));
        }
    }

    for (const Synonym &s : def.Synonyms)
        line(QStringLiteral("Y: \"%1\" \"%2\"").arg(oneLine(s.Word), oneLine(s.Synonym)));
    return out;
}

bool writeTemplateDefinition(const QString &path, const TemplateDefinition &def, QString *error)
{
    return writeWholeFile(path, templateDefinitionText(def).toUtf8(), error);
}

} // namespace qv
