// The settings file (the registry stand-in's store): any bytes give a tree; that tree is
// written so that it reads back as the same tree, in a file of the known format with no line
// skipped, and writing it again gives the same bytes.
#include "fuzz_support.h"

#include "platform/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const qv::RegistryFileContents first = qv::readRegistryFile(qvfuzz::bytes(data, size));
    QVFUZZ_CHECK(first.root, QString());
    const QByteArray written = qv::writeRegistryFile(*first.root);
    const qv::RegistryFileContents second = qv::readRegistryFile(written);
    QVFUZZ_CHECK(second.knownFormat && second.skippedLines == 0, QString::fromUtf8(written));
    QVFUZZ_CHECK(qv::sameTree(*second.root, *first.root), QString::fromUtf8(written));
    QVFUZZ_CHECK(qv::writeRegistryFile(*second.root) == written, QString::fromUtf8(written));
    return 0;
}
