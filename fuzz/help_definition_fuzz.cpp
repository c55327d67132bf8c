// Help definition files: every record read has its word, and the same file with other line
// ends (CR LF, LF, lone CR) gives the same records.
#include "fuzz_support.h"

#include "common/code_page.h"
#include "editor/template_model.h"

namespace {

QString read(const QString &text, int *added)
{
    qv::Collection<qv::HelpWord> help;
    *added = qv::readHelpDefinition(text, help);
    QVFUZZ_CHECK(*added == help.count(), QString::number(*added));
    QString out;
    for (const qv::HelpWord &h : help)
        out += qv::convertLineEnds(h.Word + QLatin1Char('|') + h.CommandLine + QLatin1Char('|') + h.Name,
                                   qv::LineEnd::LF) + QLatin1Char('\n');
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qvfuzz::setUp();
    const QString text = qv::decodeText(qvfuzz::bytes(data, size));
    int added = 0, lf = 0, cr = 0, crlf = 0;
    const QString asIs = read(text, &added);
    const QString inLf = read(qv::convertLineEnds(text, qv::LineEnd::LF), &lf);
    const QString inCr = read(qv::convertLineEnds(text, qv::LineEnd::CR), &cr);
    const QString inCrLf = read(qv::convertLineEnds(text, qv::LineEnd::CRLF), &crlf);
    QVFUZZ_CHECK(inLf == inCrLf && inCr == inCrLf, inLf + QStringLiteral("\n---- CR\n") + inCr +
                                                       QStringLiteral("\n---- CR LF\n") + inCrLf);
    QVFUZZ_CHECK(asIs == inCrLf, asIs + QStringLiteral("\n---- CR LF\n") + inCrLf);
    return 0;
}
