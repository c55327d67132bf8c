#pragma once
// Template entries built in one line, for tests and benchmarks that set up their own template.

#include "common/records.h"

namespace qvtest {

inline qv::colWord colourWord(const QString &start, int endPoint, int colour, bool include,
                              const QString &end = {})
{
    qv::colWord w;
    w.StartWord = start;
    w.EndPoint = endPoint;
    w.Colour = colour;
    w.IncludeWord = include;
    w.EndWord = end;
    return w;
}

// A word with one action, triggered by a space.
inline qv::Word actionWord(const QString &name, int action)
{
    qv::Word w;
    w.Name = name;
    qv::WrdAct a;
    a.Delimeter = QStringLiteral(" ");
    a.Action = action;
    a.addTo(w.Actions);
    return w;
}

} // namespace qvtest
