/*
 * Splits paths at their last separator, shortens them for display and finds their spelling on
 * disk. The splitting functions build on lastSeparator and work on the string alone; GetTruePath
 * is the one that asks the file system.
 */
#include "common/file_parsing.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString GetFileName(const QString &Path) { return Path.mid(lastSeparator(Path) + 1); }

// Keeps the trailing separator, so GetPath plus GetFileName gives the input back; without a
// separator the result is empty.
QString GetPath(const QString &Path) { return Path.left(lastSeparator(Path) + 1); }

QString GetExtension(const QString &Path)
{
    const QString name = GetFileName(Path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot (-1) and a leading dot (0).
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QString GetFileTitle(const QString &Path)
{
    const QString name = GetFileName(Path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

QString ShortenPath(const QString &Path, int MaxLen)
{
    if (Path.size() <= MaxLen)
        return Path;
    const QString sep = Path.contains(QLatin1Char('/')) ? QStringLiteral("/")
                                                        : QStringLiteral("\\");
    // Four characters are set aside for "..." and one separator.
    const qsizetype budget = qsizetype(MaxLen) - 4;
    QString rest = Path;
    QString result;
    QString last;
    bool first = true;
    for (;;) {
        last = GetFileName(rest);
        rest = GetPath(rest);
        // Without dropping the trailing separator the next GetFileName would return an empty name
        // instead of the parent folder.
        if (!rest.isEmpty())
            rest.chop(1);
        if (last.size() + result.size() >= budget)
            break;
        result = result.isEmpty() ? last : last + sep + result;
        first = false;
        if (rest.isEmpty()) // everything fitted (only with doubled separators)
            return QStringLiteral("...") + sep + result;
    }
    if (first)
        return QStringLiteral("...") + sep + last;
    // Three more go to ".." and a separator. "/documents/x.txt" with MaxLen 15 has budget 11 and
    // result "x.txt", so k is 3 and ".../doc../x.txt" fills the 15 exactly.
    const qsizetype k = budget - result.size() - 3;
    if (k >= 1)
        return QStringLiteral("...") + sep + last.left(k) + QStringLiteral("..") + sep + result;
    return QStringLiteral("...") + sep + result;
}

QString GetTruePath(const QString &Path)
{
    if (Path.isEmpty())
        return QString();
    QString path = Path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path = QDir::currentPath() + QLatin1Char('/') + path;

    // Doubled and trailing separators vanish here; "/" leaves no parts and is restored by the
    // final return.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString result;
    for (const QString &part : parts) {
        const QString dir = result.isEmpty() ? QStringLiteral("/") : result;
        const QString exact = result + QLatin1Char('/') + part;
        const QFileInfo info(exact);
        // exists() follows links, so the second test is what accepts a link whose target is gone.
        if (info.exists() || info.isSymLink()) {
            result = exact;
            continue;
        }
        const QStringList entries = QDir(dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        int matches = 0;
        for (const QString &e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                ++matches;
            }
        }
        // Several entries may differ only in case, and picking one could open the wrong file.
        if (matches != 1)
            return QString();
        result += QLatin1Char('/') + match;
    }
    return result.isEmpty() ? QStringLiteral("/") : result;
}

} // namespace qv
