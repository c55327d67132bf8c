/*
 * Turns file bytes into text and back, keeping enough about the source to write it again in the
 * same form. decodeText tries UTF-16 by its mark, then strict UTF-8, then Windows-1252, which
 * accepts every byte value, so decoding cannot fail. The TextEncoding it reports can be handed to
 * encodeText, which reports in turn what it really wrote. Line ends are detected while decoding
 * but changed only by convertLineEnds, so a caller that wants another style must convert before
 * encoding.
 */
#include "common/code_page.h"

#include "common/safe_file.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace qv {

namespace {

// 0x80-0x9F of Windows-1252; the undefined bytes keep their C1 control code point.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t byteToUnicode(unsigned char b)
{
    // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point, so only that range needs the
    // table: 0x80 reads kHigh[0] and gives U+20AC, while 0xE9 stays U+00E9.
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
}

// Built from kHigh on first use, so the two directions cannot drift apart when that table is
// edited.
const QHash<char16_t, unsigned char> &reverseTable()
{
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int b = 0x80; b <= 0x9F; ++b)
            t.insert(kHigh[b - 0x80], (unsigned char)b);
        return t;
    }();
    return table;
}

bool unicodeToByte(char16_t u, unsigned char *b)
{
    // U+0080 to U+009F must go through the table as well: U+0081 is found there and gives 0x81,
    // while U+0080 has no entry and is refused.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *b = (unsigned char)u;
        return true;
    }
    auto it = reverseTable().constFind(u);
    if (it == reverseTable().constEnd())
        return false;
    *b = *it;
    return true;
}

} // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(byteToUnicode((unsigned char)bytes[i]));
    return out;
}

QByteArray encodeWindows1252(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char b;
        // Works on UTF-16 units, so the output has one byte per unit and a character stored as a
        // surrogate pair becomes two question marks.
        if (!unicodeToByte(text[i].unicode(), &b)) {
            b = '?';
            all = false;
        }
        out[i] = char(b);
    }
    if (ok)
        *ok = all;
    return out;
}

bool fitsWindows1252(const QString &text)
{
    unsigned char b;
    for (QChar c : text)
        if (!unicodeToByte(c.unicode(), &b))
            return false;
    return true;
}

namespace {

// UTF-16 after its byte-order mark; false when the bytes are not valid UTF-16 (odd length,
// a lone surrogate), so such a file falls back to Windows-1252 like any other.
bool decodeUtf16(const QByteArray &bytes, bool bigEndian, QString *text)
{
    if (bytes.size() % 2 != 0)
        return false;
    // The caller has already matched the two-byte mark, so n cannot be negative; a file holding
    // just the mark gives empty text.
    const qsizetype n = (bytes.size() - 2) / 2;
    QString out(n, Qt::Uninitialized);
    QChar *d = out.data();
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned hi = b[2 * i + (bigEndian ? 0 : 1)], lo = b[2 * i + (bigEndian ? 1 : 0)];
        d[i] = QChar(char16_t((hi << 8) | lo));
    }
    // A valid pair is stepped over as a whole; a high surrogate without its partner or a low one
    // by itself rejects the file before *text is touched.
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate())
            ++i;
        else if (d[i].isSurrogate())
            return false;
    }
    *text = out;
    return true;
}

QByteArray encodeUtf16(const QString &text, bool bigEndian)
{
    QByteArray out(2 + text.size() * 2, Qt::Uninitialized);
    auto put = [&](qsizetype at, char16_t u) {
        out[at + (bigEndian ? 0 : 1)] = char(u >> 8);
        out[at + (bigEndian ? 1 : 0)] = char(u & 0xFF);
    };
    // The mark goes through the same byte order as the text: FE FF for big-endian, FF FE for
    // little-endian.
    put(0, 0xFEFF);
    for (qsizetype i = 0; i < text.size(); ++i)
        put(2 + 2 * i, text[i].unicode());
    return out;
}

} // namespace

QString decodeText(const QByteArray &bytes, TextEncoding *found)
{
    TextEncoding enc;
    QString text;
    const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
    // When this fails, the UTF-8 attempt fails too, since the bytes FF and FE cannot occur in
    // UTF-8, and the file ends up as Windows-1252.
    if ((le || be) && decodeUtf16(bytes, be, &text)) {
        enc.kind = be ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        enc.bom = true;
    } else {
        // The mark is removed by hand, so a second one after it stays part of the text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                      | QStringDecoder::Flag::ConvertInitialBom);
        QString decoded = utf8.decode(bytes);
        // A sequence cut off at the end counts as an error as well, because a stateless decoder
        // does not wait for more bytes.
        if (!utf8.hasError()) {
            enc.kind = TextEncoding::Utf8;
            enc.bom = bytes.startsWith("\xEF\xBB\xBF");
            if (enc.bom)
                decoded.remove(0, 1);
            text = decoded;
        } else {
            enc.kind = TextEncoding::Windows1252;
            text = decodeWindows1252(bytes);
        }
    }
    enc.lineEnd = detectLineEnd(text);
    if (found)
        *found = enc;
    return text;
}

QByteArray encodeText(const QString &text, const TextEncoding &enc, TextEncoding *used)
{
    TextEncoding out = enc;
    QByteArray bytes;
    if (enc.kind == TextEncoding::Utf16LE || enc.kind == TextEncoding::Utf16BE) {
        bytes = encodeUtf16(text, enc.kind == TextEncoding::Utf16BE);
        out.bom = true;
    } else if (enc.kind == TextEncoding::Windows1252 && fitsWindows1252(text)) {
        bytes = encodeWindows1252(text);
        out.bom = false;
    } else {
        // Reached by a UTF-8 request and by Windows-1252 text that does not fit. The latter drops
        // any mark flag, so the reported encoding matches the bytes written.
        out.kind = TextEncoding::Utf8;
        if (enc.kind != TextEncoding::Utf8)
            out.bom = false;
        if (out.bom)
            bytes = "\xEF\xBB\xBF";
        bytes += text.toUtf8();
    }
    if (used)
        *used = out;
    return bytes;
}

LineEnd detectLineEnd(const QString &text, LineEnd fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            return LineEnd::LF;
        if (text[i] == QLatin1Char('\r'))
            return (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? LineEnd::CRLF
                                                                              : LineEnd::CR;
    }
    return fallback;
}

QString lineEndText(LineEnd end)
{
    switch (end) {
    case LineEnd::CRLF: return QStringLiteral("\r\n");
    case LineEnd::CR: return QStringLiteral("\r");
    case LineEnd::LF: break;
    }
    return QStringLiteral("\n");
}

QString convertLineEnds(const QString &text, LineEnd end)
{
    const QString nl = lineEndText(end);
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // Taking both characters at once keeps a CR LF from turning into two breaks; CR LF CR
            // gives two breaks, not three.
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += nl;
        } else if (c == QLatin1Char('\n')) {
            out += nl;
        } else {
            out += c;
        }
    }
    return out;
}

bool readTextFile(const QString &path, QString *text, TextEncoding *found, QString *error)
{
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, error))
        return false;
    // The encoding is filled in only when text is asked for too; a failed read leaves both as they
    // were.
    if (text)
        *text = decodeText(bytes, found);
    return true;
}

} // namespace qv
