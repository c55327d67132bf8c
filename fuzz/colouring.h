#pragma once
// What the two colouring targets share: a template and a script from one input, and the
// colour of each character as the whole-document pass gives it.
#include "fuzz_support.h"

#include "common/code_page.h"
#include "editor/colour_engine.h"
#include "editor/template_file.h"
#include "editor/template_model.h"

#include <vector>

namespace qvfuzz {

struct Colouring {
    qv::TemplateModel model;
    QString text; // lines end in '\n'
};

// The input is a template definition, a NUL byte and a script.
inline Colouring colouringInput(const uint8_t *data, size_t size)
{
    setUp();
    const auto [def, script] = split(bytes(data, size));
    Colouring c;
    qv::readDocumentTemplate(qv::decodeText(def), c.model);
    c.text = qv::convertLineEnds(qv::decodeText(script), qv::LineEnd::LF);
    return c;
}

inline qv::ColourRules rulesOf(const qv::TemplateModel &m)
{
    return qv::ColourRules::from(m.ColWords, m.Delimeters, m.CaseSensitive, m.Colours, true);
}

// Per character of `text` ('\n' line breaks) the colour the text pass switches to, where an
// index the palette does not have stands for the default colour as in the RTF.
inline std::vector<int> textPassColours(const qv::ColourEngine &engine, const QString &text, int paletteSize)
{
    QString crlf;
    std::vector<qsizetype> at; // position in crlf of each character of text
    for (QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            crlf += QLatin1Char('\r');
        at.push_back(crlf.size());
        crlf += ch;
    }
    if (!text.endsWith(QLatin1Char('\n')))
        crlf += QStringLiteral("\r\n");
    const qv::ColourEngine::TextResult r = engine.runText(crlf);
    std::vector<int> byPos(std::size_t(crlf.size()) + 1, 0);
    std::size_t s = 0;
    int current = 0;
    for (qsizetype p = 0; p < crlf.size(); ++p) {
        while (s < r.switches.size() && r.switches[s].pos <= p) {
            current = r.switches[s].colour;
            ++s;
        }
        byPos[std::size_t(p)] = current >= 0 && current <= paletteSize ? current : 0;
    }
    std::vector<int> out;
    for (qsizetype p : at)
        out.push_back(byPos[std::size_t(p)]);
    return out;
}

inline QString showLine(const QString &text, const std::vector<int> &a, const std::vector<int> &b, qsizetype i)
{
    return QStringLiteral("at %1 (%2): %3 against %4\n%5")
        .arg(i)
        .arg(text.mid(i, 1))
        .arg(a[std::size_t(i)])
        .arg(b[std::size_t(i)])
        .arg(text.left(200));
}

} // namespace qvfuzz
