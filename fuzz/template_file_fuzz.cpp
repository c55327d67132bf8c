// Template definition files: whatever a file holds, the template the document reader makes of
// it is written by the template writer so that it reads back as the same template, without a
// single reader message. The editor's reader keeps every row: what it reads, written and read
// again, is written the same way a second time.
#include "fuzz_support.h"

#include "common/code_page.h"
#include "editor/template_file.h"
#include "editor/template_model.h"

#include <QSet>

namespace {

// A written file always has its D: line, which brings blank, CR and LF with it.
QString delimiterSet(const qv::TemplateModel &m)
{
    QSet<QChar> set{QLatin1Char(' '), QLatin1Char('\r'), QLatin1Char('\n')};
    for (const QString &d : m.Delimeters)
        if (!d.isEmpty())
            set.insert(d[0]);
    QList<QChar> list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return QString(list.constData(), list.size());
}

QString describe(const qv::TemplateModel &m)
{
    QStringList out;
    out << m.TName << m.DefaultExt.mid(m.DefaultExt.startsWith(QLatin1Char('.')) ? 1 : 0) << m.TVer
        << m.TAuthor << m.TDate << m.TComments << m.HelpFile << m.ExecCommand
        << QString::number(m.CaseSensitive) << QString::number(m.UseFont) << delimiterSet(m)
        << qv::convertLineEnds(m.InitialText, qv::LineEnd::CRLF);
    QString colours;
    for (quint32 c : m.Colours)
        colours += qv::colourToHex(c);
    out << colours;
    for (const qv::colWord &w : m.ColWords)
        out << QStringLiteral("L %1|%2|%3|%4|%5").arg(w.StartWord).arg(w.EndPoint).arg(w.EndWord).arg(w.Colour).arg(w.IncludeWord);
    for (const qv::Word &w : m.Words) {
        out << QStringLiteral("W ") + w.Name;
        for (const qv::WrdAct &a : w.Actions)
            out << QStringLiteral("  %1|%2|%3|%4").arg(a.Action).arg(a.Delimeter, a.tipText,
                                                                    a.fillWordList().join(QLatin1Char(',')));
    }
    for (const qv::Synonym &s : m.Synonyms)
        out << QStringLiteral("Y %1|%2").arg(s.Word, s.Synonym);
    return out.join(QLatin1Char('\n'));
}

// Quoted values (action words, triggers, tips, synonyms) have no way to hold a quote of
// their own in the file format.
bool hasQuotedQuote(const qv::TemplateModel &m)
{
    const QChar q = QLatin1Char('"');
    for (const qv::Word &w : m.Words) {
        if (w.Name.contains(q))
            return true;
        for (const qv::WrdAct &a : w.Actions)
            if (a.Delimeter.contains(q) || a.tipText.contains(q))
                return true;
    }
    for (const qv::Synonym &s : m.Synonyms)
        if (s.Word.contains(q) || s.Synonym.contains(q))
            return true;
    return false;
}

qv::TemplateDefinition definitionOf(const qv::TemplateModel &m)
{
    qv::TemplateDefinition d;
    d.InitialText = m.InitialText;
    d.HelpFile = m.HelpFile;
    d.ExecCommand = m.ExecCommand;
    d.TName = m.TName;
    d.DefaultExt = m.DefaultExt;
    d.Delimeters = delimiterSet(m);
    d.CaseSensitive = m.CaseSensitive;
    d.TVer = m.TVer;
    d.TAuthor = m.TAuthor;
    d.TDate = m.TDate;
    d.TComments = m.TComments;
    d.FontType = m.UseFont > 0 ? m.UseFont - 1 : 1;
    for (quint32 c : m.Colours)
        d.Palette << qv::PaletteEntry{c, QString()};
    for (const qv::colWord &w : m.ColWords)
        d.ColWords << w;
    for (const qv::Word &w : m.Words) {
        qv::ActionWordRow row;
        row.Name = w.Name;
        for (const qv::WrdAct &a : w.Actions)
            row.Actions << a;
        d.ActionWords << row;
    }
    for (const qv::Synonym &s : m.Synonyms)
        d.Synonyms << s;
    return d;
}

// What the file cannot carry, which the editor refuses before it writes.
bool editorRefuses(const qv::TemplateDefinition &d)
{
    const QChar q = QLatin1Char('"');
    for (const qv::ActionWordRow &w : d.ActionWords) {
        if (w.Name.contains(q))
            return true;
        for (const qv::WrdAct &a : w.Actions) {
            if (a.Delimeter.contains(q) || a.tipText.contains(q))
                return true;
            for (const QString &word : a.fillWordList())
                if (word.startsWith(QLatin1Char(';')))
                    return true;
        }
    }
    for (const qv::colWord &w : d.ColWords)
        if (w.StartWord.trimmed().isEmpty() || w.StartWord.contains(QLatin1Char(' '))
            || w.EndWord.contains(QLatin1Char(' ')))
            return true;
    for (const qv::Synonym &s : d.Synonyms)
        if (s.Word.contains(q) || s.Synonym.contains(q))
            return true;
    return false;
}

void checkEditorReader(const QString &text)
{
    const QDateTime clock(QDate(2026, 1, 2), QTime(3, 4));
    int messages = 0;
    qv::EditorReadOptions options;
    options.report = [&messages](const qv::TemplateMessage &) {
        ++messages;
        return true;
    };
    qv::TemplateDefinition first;
    if (qv::readEditorTemplate(text, first, options) != qv::TemplateRead::Completed || editorRefuses(first))
        return;
    const QString written = qv::templateDefinitionText(first, clock);
    qv::TemplateDefinition second;
    messages = 0;
    QVFUZZ_CHECK(qv::readEditorTemplate(written, second, options) == qv::TemplateRead::Completed, written);
    QVFUZZ_CHECK(messages == 0, written);
    const QString again = qv::templateDefinitionText(second, clock);
    QVFUZZ_CHECK(again == written, written + QStringLiteral("\n---- written again as\n") + again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = qv::decodeText(qvfuzz::bytes(data, size));
    checkEditorReader(text);
    qv::TemplateModel first;
    int messages = 0;
    qv::DocumentReadOptions options;
    options.report = [&messages](const qv::TemplateMessage &) {
        ++messages;
        return true;
    };
    if (qv::readDocumentTemplate(text, first, options) != qv::TemplateRead::Completed || hasQuotedQuote(first))
        return 0;
    if (first.UseFont == 0)
        first.UseFont = 2; // the writer always names a font: fixed width unless one was read

    const QString written = qv::templateDefinitionText(definitionOf(first), QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    qv::TemplateModel second;
    messages = 0;
    QVFUZZ_CHECK(qv::readDocumentTemplate(written, second, options) == qv::TemplateRead::Completed, written);
    QVFUZZ_CHECK(messages == 0, written);
    QVFUZZ_CHECK(describe(second) == describe(first),
                 describe(first) + QStringLiteral("\n---- written as\n") + written +
                     QStringLiteral("\n---- read back as\n") + describe(second));
    return 0;
}
