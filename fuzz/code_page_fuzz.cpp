// Any bytes decode and encode back to themselves in the encoding they were read in, and the
// text read from the written bytes is the text that was written.
#include "fuzz_support.h"

#include "common/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in = qvfuzz::bytes(data, size);
    qv::TextEncoding found, used;
    const QString text = qv::decodeText(in, &found);
    const QByteArray out = qv::encodeText(text, found, &used);
    QVFUZZ_CHECK(used.kind == found.kind, QStringLiteral("kind %1 written as %2").arg(found.kind).arg(used.kind));
    QVFUZZ_CHECK(out == in, QString::fromLatin1(in.toHex(' ')) + QStringLiteral("\nwritten\n") +
                                QString::fromLatin1(out.toHex(' ')));
    QVFUZZ_CHECK(qv::decodeText(out) == text, text);
    // Windows-1252 holds every byte: its table goes both ways on its own too.
    bool ok = false;
    QVFUZZ_CHECK(qv::encodeWindows1252(qv::decodeWindows1252(in), &ok) == in && ok, QString());
    return 0;
}
