/*
 * Turns a template definition into the text of its file and writes that text as UTF-8. The text is
 * built in a fixed order: a generated comment, the counted initial text, the single-value lines,
 * the palette, the coloured words, the action words and the synonyms. Values pass through small
 * helpers that strip line breaks, and blanks where a blank separates fields, so that one value
 * cannot spill into the next line or field.
 */
#include "templates/template_writer.h"

#include "common/code_page.h"

#include <QLocale>
#include "common/safe_file.h"

namespace qv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A single-line value cannot hold a line break: it would end the line early.
QString oneLine(const QString &v)
{
    QString s = v;
    // The pair goes first, so a CRLF becomes one blank; replacing the single characters first
    // would give two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Words inside L: lines are separated by single blanks.
QString noBlank(const QString &v)
{
    // Line breaks become blanks here and then go with the other blanks, so "a\r\nb" ends as "ab".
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
    // The count covers the converted text, both characters of each break included: "a\nb" counts
    // 4. The line end that follows the text is not counted.
    line(QStringLiteral("T: ") + QString::number(editorCount(initial)));
    line(initial);
    line(QString());

    QString ext = def.DefaultExt;
    // One leading dot is dropped, so ".txt" and "txt" both give "X: txt".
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
    // Any font type other than 0 or 2 is written as 1.
    line(QStringLiteral("F: ") + (def.FontType == 0 ? QStringLiteral("0")
                                  : def.FontType == 2 ? QStringLiteral("2")
                                                      : QStringLiteral("1")));
    line(QString());

    for (const PaletteEntry &p : def.Palette) {
        line(QStringLiteral("C: ") + colourToHex(p.Colour));
        line(QStringLiteral(";") + oneLine(p.Name));
    }
    line(QString());

    // An empty end word still leaves its separating blanks, so two blanks then stand side by side
    // before the colour number.
    for (const colWord &w : def.ColWords)
        line(QStringLiteral("L: %1 %2 %3 %4 %5")
                 .arg(noBlank(w.StartWord), QString::number(w.EndPoint), noBlank(w.EndWord),
                      QString::number(w.Colour),
                      w.IncludeWord ? QStringLiteral("True") : QStringLiteral("False")));

    for (const ActionWordRow &w : def.ActionWords) {
        // The number of actions comes before the actions themselves, as each action line gives the
        // number of its words. An action with 2 words takes 4 lines: its own, the tip, and one for
        // each word.
        line(QStringLiteral("W: \"%1\" %2").arg(oneLine(w.Name)).arg(w.Actions.size()));
        for (const WrdAct &a : w.Actions) {
            const QStringList words = a.fillWordList();
            const QList<int> icons = a.fillIconList();
            line(QStringLiteral("%1 \"%2\" %3")
                     .arg(a.Action)
                     .arg(oneLine(a.Delimeter))
                     .arg(words.size()));
            line(QStringLiteral("\"") + oneLine(a.tipText) + QStringLiteral("\""));
            // The word list sets the length; value(i) gives 0 for a word that has no icon entry.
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
    // The whole text is built in memory before writeWholeFile is called; its result and error
    // message go straight to the caller.
    return writeWholeFile(path, templateDefinitionText(def).toUtf8(), error);
}

} // namespace qv
