// FileInfo.ini: whatever a file holds, the records read from it are written so that they read
// back as the same records, and writing them again gives the same bytes. Line-end style does
// not change what is read.
#include "fuzz_support.h"

#include "common/code_page.h"
#include "frame/file_info_file.h"

namespace {

QString describe(const qv::Collection<qv::FileInfo> &c)
{
    QString s;
    for (qsizetype i = 1; i <= c.count(); ++i) {
        const qv::FileInfo &f = c.item(i);
        s += f.FileName + QLatin1Char('|') + f.UsesTemplate + QLatin1Char('|') + f.UsesSynonyms + QLatin1Char('\n');
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in = qvfuzz::bytes(data, size);
    qv::Collection<qv::FileInfo> first, second, lf;
    qv::FileInfoFile::parse(in, first);
    const QByteArray written = qv::FileInfoFile::format(first);
    qv::FileInfoFile::parse(written, second);
    QVFUZZ_CHECK(describe(second) == describe(first), describe(first) + QStringLiteral("\nread back as\n") + describe(second));
    QVFUZZ_CHECK(qv::FileInfoFile::format(second) == written, QString::fromUtf8(written));

    const QString text = qv::decodeText(in);
    qv::FileInfoFile::parse(qv::convertLineEnds(text, qv::LineEnd::LF).toUtf8(), lf);
    qv::Collection<qv::FileInfo> crlf;
    qv::FileInfoFile::parse(qv::convertLineEnds(text, qv::LineEnd::CRLF).toUtf8(), crlf);
    QVFUZZ_CHECK(describe(lf) == describe(crlf), describe(lf) + QStringLiteral("\nwith CR LF\n") + describe(crlf));
    return 0;
}
