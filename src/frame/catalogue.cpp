/*
 * Scans a folder for template definition files, reads one into a record, resolves an extension to
 * its template file and builds filter strings for file dialogs. The methods share no state and do
 * not call one another; the caller passes in both collections. A filter is a row of caption and
 * pattern pairs split by '|', so what is appended before the final pair has to end in '|'.
 */
#include "frame/catalogue.h"

#include "editor/template_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace qv {

QStringList Catalogue::templateFiles(const QString &folder)
{
    QDir dir(folder);
    QStringList names;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files, QDir::NoSort); // ordinary files: hidden ones are not listed
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        // More than 4 characters means something must stand before the extension: a file named
        // just ".def" is passed over.
        if (name.size() > 4 && name.endsWith(QLatin1String(".def"), Qt::CaseInsensitive)
            && fi.isFile())
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to the exact comparison, so "A.def" comes
        // before "a.def" instead of in an unspecified order.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

Template Catalogue::ReadTemplateInfo(const QString &FileName, bool *ok)
{
    Template t;
    const bool read = readTemplateInfoFile(FileName, &t);
    // Set after the read, and also when it failed, so the record carries the path that was asked
    // for.
    t.FileName = FileName;
    if (ok)
        *ok = read;
    return t;
}

QString Catalogue::templateOf(const Collection<Template> &templates,
                              const Collection<Template> &associations,
                              const QString &Extension)
{
    const QString want = Extension.toLower();
    for (const Template &t : templates)
        if (t.Extension.toLower() == want)
            return t.FileName;
    for (const Template &t : associations)
        if (t.Extension.toLower() == want)
            return t.FileName;
    return QString();
}

QString Catalogue::templatesFilter(const Collection<Template> &templates,
                                   const Collection<Template> &associations)
{
    QString filter;
    for (const Template &t : templates)
        filter += t.Name + QStringLiteral(" File (*.") + t.Extension + QStringLiteral(")|*.")
            + t.Extension + QLatin1Char('|');
    QStringList others;
    for (const Template &t : associations)
        if (!t.Extension.isEmpty())
            others << QStringLiteral("*.") + t.Extension;
    // Extensions js and css give "Others (*.js, *.css)|*.js;*.css|": commas in the caption,
    // semicolons in the pattern.
    if (!others.isEmpty())
        filter += QStringLiteral("Others (") + others.join(QStringLiteral(", "))
            + QStringLiteral(")|") + others.join(QLatin1Char(';')) + QLatin1Char('|');
    filter += QStringLiteral("All Files (*.*)|*.*");
    return filter;
}

QString Catalogue::fileFilter(const QString &ExtName, const QString &Ext)
{
    return ExtName + QStringLiteral(" (*.") + Ext + QStringLiteral(")|*.") + Ext
        + QStringLiteral("|All Files (*.*)|*.*");
}

} // namespace qv
