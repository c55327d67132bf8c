// Synonym files: whatever a file holds, the pairs read from it are written so that they read
// back as the same pairs in the same order. (The format has no way to write a quote inside a
// quoted word, so pairs holding one are left out of the comparison.)
#include "fuzz_support.h"

#include "editor/synonym_file.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString describe(const qv::Collection<qv::Synonym> &c)
{
    QString s;
    for (const qv::Synonym &y : c)
        s += y.Word + QStringLiteral(" => ") + y.Synonym + QLatin1Char('\n');
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qvfuzz::setUp();
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.syn")), out = dir.filePath(QStringLiteral("out.syn"));
    {
        QFile f(in);
        QVFUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), in);
        f.write(qvfuzz::bytes(data, size));
    }
    qv::Collection<qv::Synonym> first, second;
    if (qv::readSynonymFile(in, first) != qv::SynonymFileResult::Loaded)
        return 0;
    for (const qv::Synonym &s : first)
        if (s.Word.contains(QLatin1Char('"')) || s.Synonym.contains(QLatin1Char('"')))
            return 0;
    QString error;
    QVFUZZ_CHECK(qv::writeSynonymFile(out, first, QStringLiteral("/tmp/doc.js"), &error), error);
    QVFUZZ_CHECK(qv::readSynonymFile(out, second) == qv::SynonymFileResult::Loaded, out);
    QVFUZZ_CHECK(describe(second) == describe(first), describe(first) + QStringLiteral("\n---- read back as\n") + describe(second));
    return 0;
}
