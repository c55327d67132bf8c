// The control's RTF dialect: text and colours written and read back are the same, and any
// RTF read, written and read again gives what the first reading gave.
#include "fuzz_support.h"

#include "common/code_page.h"
#include "platform/rtf_dialect.h"

#include <vector>

namespace {

QString describe(const qv::rtf::Parsed &p)
{
    QString s = p.text;
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    QString c;
    for (quint16 v : p.colours)
        c += QString::number(v) + QLatin1Char(' ');
    return s + QStringLiteral("\ncolours ") + c + QStringLiteral("\ntable ") + QString::number(p.table.size());
}

// The colours of the characters that show: a line break has no colour of its own, it carries
// the one in force.
std::vector<quint16> shown(const qv::rtf::Parsed &p)
{
    std::vector<quint16> c = p.colours;
    for (qsizetype i = 0; i < p.text.size() && std::size_t(i) < c.size(); ++i)
        if (p.text[i] == QLatin1Char('\n'))
            c[std::size_t(i)] = 0;
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const bool whole = data[0] & 1;
    const int tableSize = 1 + (data[0] >> 1) % 8;
    const QByteArray rest = qvfuzz::bytes(data + 1, size - 1);
    qv::rtf::Font font;
    font.bold = data[0] & 0x10;
    QList<quint32> table;
    for (int i = 0; i < tableSize; ++i)
        table << quint32(0x102030u * quint32(i));

    // Text and colours -> RTF -> the same text and colours (an index beyond the table reads 0).
    {
        const QString text = qv::decodeText(rest);
        std::vector<quint16> colours(std::size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i)
            colours[std::size_t(i)] = quint16(rest.at(i % rest.size()) & 0x0f);
        const QString rtf = qv::rtf::write(font, table, text, colours.data(), qsizetype(colours.size()), whole);
        const qv::rtf::Parsed back = qv::rtf::read(rtf, whole);
        QVFUZZ_CHECK(back.ok, rtf);
        QVFUZZ_CHECK(back.text == text, rtf + QStringLiteral("\nread as\n") + describe(back));
        QVFUZZ_CHECK(back.colours.size() == std::size_t(text.size()), describe(back));
        QVFUZZ_CHECK(back.table == table, describe(back));
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (text[qsizetype(i)] == QLatin1Char('\n'))
                continue; // see shown()
            const quint16 expected = colours[i] < table.size() ? colours[i] : 0;
            QVFUZZ_CHECK(back.colours[i] == expected,
                         rtf + QStringLiteral("\nat %1: %2 for %3").arg(i).arg(back.colours[i]).arg(expected));
        }
    }

    // Any RTF: what was read is what is written is what is read again.
    {
        const qv::rtf::Parsed first = qv::rtf::read(QString::fromUtf8(rest), whole);
        QVFUZZ_CHECK(first.colours.size() == std::size_t(first.text.size()), describe(first));
        QVFUZZ_CHECK(!first.table.isEmpty(), describe(first));
        if (first.ok) {
            const QString again = qv::rtf::write(font, first.table, first.text, first.colours.data(),
                                                 qsizetype(first.colours.size()), whole);
            const qv::rtf::Parsed second = qv::rtf::read(again, whole);
            QVFUZZ_CHECK(second.text == first.text && shown(second) == shown(first) &&
                             second.table == first.table,
                         describe(first) + QStringLiteral("\nthen\n") + describe(second));
        }
    }
    return 0;
}
