// The whole-document colouring pass on any template and script: the coloured RTF holds the
// script's text unchanged, every colour it uses is in its table, and the pass on the text
// alone puts its colours where the RTF pass does.
#include "colouring.h"

#include "platform/rtf_dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const qvfuzz::Colouring in = qvfuzz::colouringInput(data, size);
    const qv::ColourRules rules = qvfuzz::rulesOf(in.model);
    const qv::ColourEngine engine(rules);
    const QString rtf = qv::rtf::write(qv::rtf::Font(), {0u}, in.text, nullptr, 0, true);
    const qv::ColourEngine::Result res = engine.run(rtf);
    const qv::rtf::Parsed out = qv::rtf::read(res.rtf, true);
    QVFUZZ_CHECK(out.ok, res.rtf.left(2000));
    QVFUZZ_CHECK(out.text == in.text, QStringLiteral("text\n%1\nbecame\n%2").arg(in.text.left(500), out.text.left(500)));
    if (!res.changed)
        return 0;
    QVFUZZ_CHECK(out.table.size() == rules.palette.size() + 1, res.rtf.left(2000));

    const std::vector<int> byText = qvfuzz::textPassColours(engine, in.text, int(rules.palette.size()));
    for (qsizetype i = 0; i < in.text.size(); ++i) {
        if (in.text[i] == QLatin1Char('\n'))
            continue;
        QVFUZZ_CHECK(int(out.colours[std::size_t(i)]) == byText[std::size_t(i)],
                     qvfuzz::showLine(in.text, std::vector<int>(out.colours.begin(), out.colours.end()), byText, i));
    }
    return 0;
}
