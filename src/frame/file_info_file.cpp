/*
 * Converts between a collection of per-document records and a sectioned text file. Loading decodes
 * the bytes, splits them into lines and runs a small state machine that expects a header, then the
 * synonyms line, then the template line, and stores a record only when the third has been seen.
 * Saving writes the same three lines in the same order, so a change to format needs its match in
 * parse.
 */
#include "frame/file_info_file.h"

#include "common/code_page.h"

#include <QFile>
#include "common/safe_file.h"

namespace qv {

namespace {

// Both header lines begin with ';', which parse passes over because it is neither '[' nor an
// expected key.
const QString kHeader1 = QStringLiteral(
    ";Quorvantine File Information file.  Delete only entire sections, please.  "
    "File may become corrupt otherwise.");
const QString kHeader2 = QStringLiteral(
    ";Do not put any spaces around = signs, and make sure each section has a synonyms and a "
    "template value.  ; comments");
// Compared as exact, case-sensitive prefixes that include the '=', so "Synonyms =" is not
// recognised.
const QString kSynonyms = QStringLiteral("Synonyms=");
const QString kTemplate = QStringLiteral("Template=");

// Lines ended by CR LF, LF or a lone CR.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            // Steps over the LF of a CR LF pair, which would otherwise yield an extra empty line.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no line end; text that does end in one gets no empty line added.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

} // namespace

void FileInfoFile::load(const QString &path, Collection<FileInfo> &into)
{
    QByteArray bytes;
    if (readWholeFile(path, &bytes))
        parse(bytes, into);
}

void FileInfoFile::parse(const QByteArray &bytes, Collection<FileInfo> &into)
{
    // Our own files are UTF-8; one edited by hand in a legacy editor may not be.
    const QString text = decodeText(bytes);
    const QStringList lines = splitLines(text);

    enum class Want { Header, Synonyms, Template };
    // The key expected next. Lines that do not fit, such as comments and blanks, leave it
    // unchanged, so they may stand inside a block; a Template line before the Synonyms line is
    // ignored.
    Want want = Want::Header;
    FileInfo rec;
    for (const QString &line : lines) {
        // A header always starts a block, also one that cuts the previous block short.
        if (line.startsWith(u'[')) {
            want = Want::Header;
            if (line.size() < 3)
                continue; // no room for a name between the brackets
            rec = FileInfo();
            // Drops the first and last characters only, so brackets within a name survive:
            // "[a[1].txt]" has 10 characters and gives the 8 of "a[1].txt".
            rec.FileName = line.mid(1, line.size() - 2);
            want = Want::Synonyms;
            continue;
        }
        if (want == Want::Synonyms && line.startsWith(kSynonyms)) {
            rec.UsesSynonyms = line.mid(kSynonyms.size());
            want = Want::Template;
        } else if (want == Want::Template && line.startsWith(kTemplate)) {
            rec.UsesTemplate = line.mid(kTemplate.size());
            // Removed before adding, so the later record replaces the earlier one, including one
            // that was in the collection before the load, and goes in as a new entry.
            into.removeKey(rec.FileName);
            into.add(rec, rec.FileName);
            want = Want::Header;
        }
    }
}

QByteArray FileInfoFile::format(const Collection<FileInfo> &infos)
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = kHeader1 + crlf + kHeader2 + crlf;
    for (const FileInfo &fi : infos) {
        // An empty path would be written as "[]", which parse rejects as a header too short to
        // hold a name.
        if (fi.FileName.isEmpty() || hasLineBreak(fi.FileName) || hasLineBreak(fi.UsesSynonyms)
            || hasLineBreak(fi.UsesTemplate))
            continue;
        out += QLatin1Char('[') + fi.FileName + QLatin1Char(']') + crlf;
        out += kSynonyms + fi.UsesSynonyms + crlf;
        out += kTemplate + fi.UsesTemplate + crlf;
        out += crlf;
    }
    return out.toUtf8();
}

bool FileInfoFile::save(const QString &path, const Collection<FileInfo> &infos, QString *error)
{
    return writeWholeFile(path, format(infos), error);
}

} // namespace qv
