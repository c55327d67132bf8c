/*
 * Turns a set of synonyms into text and back. Writing puts every pair in quotes and saves UTF-8;
 * reading decodes the bytes, checks the header and takes each pair line apart with two calls of
 * nextField. The format has no escape for a quote, so the writer tests both texts of a pair first.
 */
#include "editor/synonym_file.h"

#include <QFile>
#include "common/declarations.h"
#include "common/safe_file.h"
#include <QStringDecoder>

namespace qv {

namespace {

const char kWarning[] =
    "BE CAREFUL IF EDITING THIS FILE, the only check made is that the above line is correct.  "
    "Everything else (except this line) is read, and must be in the correct format.  It is "
    "recommended to use the synonym editor on the edit menu instead.";

QString decode(const QByteArray &bytes)
{
    // Bytes that are not valid UTF-8 are read as Windows-1252: a lone E9 before a comma is an
    // error in UTF-8 but an accented e there. Latin-1, which has a character for every byte, is
    // the last resort when that decoder is not available.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

// One field of a pair: quoted (quotes dropped) or up to the next comma, leading blanks
// dropped. pos moves past the field and its comma.
bool nextField(const QString &line, qsizetype &pos, QString &out)
{
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
    if (pos >= line.size())
        return false;
    if (line[pos] == u'"') {
        const qsizetype close = line.indexOf(u'"', pos + 1);
        // Without a closing quote the rest of the line is the field, commas included.
        if (close < 0) {
            out = line.mid(pos + 1);
            pos = line.size();
            return true;
        }
        out = line.mid(pos + 1, close - pos - 1);
        pos = close + 1;
        // Anything between the closing quote and the comma is dropped.
        const qsizetype comma = line.indexOf(u',', pos);
        pos = comma < 0 ? line.size() : comma + 1;
        return true;
    }
    const qsizetype comma = line.indexOf(u',', pos);
    out = (comma < 0 ? line.mid(pos) : line.mid(pos, comma - pos)).trimmed();
    pos = comma < 0 ? line.size() : comma + 1;
    return true;
}

} // namespace

bool synonymTextWritable(const QString &text)
{
    for (const QChar c : text)
        if (c == u'"' || c == u'\r' || c == u'\n')
            return false;
    return true;
}

QString unwritableSynonymMessage(const QString &word, const QString &synonym)
{
    return QStringLiteral("The synonym ") + messageExcerpt(synonym) + QStringLiteral(" for ") + messageExcerpt(word) +
           QStringLiteral(" cannot be kept: words and synonyms may not hold double quotes or line breaks.");
}

bool writeSynonymFile(const QString &fileName, const Collection<Synonym> &synonyms,
                      const QString &documentPath, QString *errorText, QList<Synonym> *leftOut)
{
    QString text = kSynonymFileHeader + QStringLiteral("\r\n");
    if (!documentPath.isEmpty()) {
        // A line break in the path would end the warning line early and turn its rest into a pair.
        QString path = documentPath;
        path.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += QStringLiteral("Saved From ") + path + QStringLiteral(".  ");
    }
    text += QLatin1String(kWarning) + QStringLiteral("\r\n");
    for (const Synonym &s : synonyms) {
        // A pair left out does not make the result false; a caller learns of it only through
        // leftOut.
        if (!synonymTextWritable(s.Word) || !synonymTextWritable(s.Synonym)) {
            if (leftOut)
                leftOut->append(s);
            continue;
        }
        text += QLatin1Char('"') + s.Word + QStringLiteral("\",\"") + s.Synonym +
                QStringLiteral("\"\r\n");
    }

    return writeWholeFile(fileName, text.toUtf8(), errorText);
}

SynonymFileResult readSynonymFile(const QString &fileName, Collection<Synonym> &synonyms)
{
    QByteArray bytes;
    if (!readWholeFile(fileName, &bytes))
        return SynonymFileResult::CannotOpen;
    const QString text = decode(bytes);

    QString normal = text;
    // CR LF must go first: replacing single CRs before it would make two breaks of one, and the
    // pairs would no longer start at index 2.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normal.split(u'\n');
    if (lines.isEmpty() || lines.first() != kSynonymFileHeader)
        return SynonymFileResult::NotASynonymFile;

    synonyms.clear();
    // The warning line at index 1 is passed over unchecked.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines[i];
        qsizetype pos = 0;
        Synonym s;
        // For "big","large" the first call returns big and moves pos from 0 to 6, the second
        // returns large and ends at 13. A line reading big, has no second field and is skipped,
        // while "big","" is kept with an empty synonym.
        if (!nextField(line, pos, s.Word) || !nextField(line, pos, s.Synonym) || s.Word.isEmpty())
            continue;
        synonyms.removeKey(s.Word);
        synonyms.add(s, s.Word);
    }
    return SynonymFileResult::Loaded;
}

} // namespace qv
