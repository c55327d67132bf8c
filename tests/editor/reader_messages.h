#pragma once
// Helpers of the template reader tests: a scripted answerer of the reader's messages and
// definition texts written with LF for CR LF.

#include "editor/template_file.h"

#include <QString>
#include <deque>
#include <vector>

namespace qvtest {

// Records the reader's messages and answers them from a script; once it runs out the answer is
// to go on.
struct ReaderMessages {
    std::vector<qv::TemplateMessage> seen;
    std::deque<bool> answers;
    qv::TemplateMessageHandler handler()
    {
        return [this](const qv::TemplateMessage &m) {
            seen.push_back(m);
            if (answers.empty())
                return true;
            const bool a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

inline QString crlf(QString s)
{
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}
inline QString crlf(const char *text) { return crlf(QString::fromUtf8(text)); }

} // namespace qvtest
