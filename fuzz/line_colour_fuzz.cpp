// The line pass on any template and script: its spans lie inside the text, in order and
// apart, with colours of the palette (or the default).
#include "colouring.h"

#include "editor/line_colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qvfuzz::Colouring in = qvfuzz::colouringInput(data, size);
    if (!in.text.endsWith(QLatin1Char('\n')))
        in.text += QLatin1Char('\n');
    qv::DelimiterSet delims;
    for (const QString &d : in.model.Delimeters)
        if (!d.isEmpty())
            delims.add(d.at(0));
    qv::LineColourInput li;
    li.colWords = &in.model.ColWords;
    li.words = &in.model.Words;
    li.delimiters = &delims;
    li.caseSensitive = in.model.CaseSensitive;
    li.reducedColours = size > 0 && (data[size - 1] & 1);
    const qv::LineColourResult res = qv::LineColourer(li).colour(in.text, in.model.Synonyms);

    qsizetype last = 0;
    for (const qv::ColourSpan &s : res.spans) {
        QVFUZZ_CHECK(s.start >= last && s.start < s.end && s.end <= in.text.size(),
                     QStringLiteral("span %1-%2 after %3 in %4").arg(s.start).arg(s.end).arg(last).arg(in.text.size()));
        QVFUZZ_CHECK(s.colour >= 0 && s.colour <= 32767, QString::number(s.colour));
        last = s.end;
    }
    return 0;
}
