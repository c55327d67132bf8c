#include "frame/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace qv {

QStringList Catalogue::templateFiles(const QString &folder)
{
    QDir dir(folder);
    QStringList names;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        if (name.size() > 4 && name.endsWith(QLatin1String(".def"), Qt::CaseInsensitive)
            && fi.isFile())
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

Template Catalogue::ReadTemplateInfo(const QString &FileName, bool *ok)
{
    Template t;
    t.FileName = FileName;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return t;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    qsizetype start = 0;
    const qsizetype n = text.size();
    auto take = [&](qsizetype end) {
        const QStringView line = QStringView(text).mid(start, end - start);
        if (line.startsWith(u"N:"))
            t.Name = line.mid(3).toString();
        else if (line.startsWith(u"X:"))
            t.Extension = line.mid(3).toString();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            take(i);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(n);
    if (ok)
        *ok = true;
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
