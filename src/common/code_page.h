#pragma once
// Bytes <-> text for scripts and the program's own files. A file is UTF-16 (either byte order)
// when it starts with that byte-order mark and is valid UTF-16, UTF-8 when it is valid UTF-8
// (a BOM is dropped and remembered), else Windows-1252 through a full 256-entry table,
// so every byte survives a round trip (the five undefined bytes map to U+0081, U+008D,
// U+008F, U+0090, U+009D and back).

#include <QByteArray>
#include <QString>

namespace qv {

enum class LineEnd { CRLF, LF, CR };

struct TextEncoding {
    enum Kind { Utf8, Windows1252, Utf16LE, Utf16BE };
    Kind kind = Utf8;
    bool bom = false;                // UTF-16 is always written with its mark
    LineEnd lineEnd = LineEnd::LF;   // style of the first line break found
};

QString decodeWindows1252(const QByteArray &bytes);
// Characters Windows-1252 cannot hold make *ok false (they are written as '?').
QByteArray encodeWindows1252(const QString &text, bool *ok = nullptr);
bool fitsWindows1252(const QString &text);

// Decodes and reports what was found (kind, BOM, first line end; LF when there is none).
QString decodeText(const QByteArray &bytes, TextEncoding *found = nullptr);
// Encodes in `enc`; text that Windows-1252 cannot hold is written as UTF-8 instead (no BOM
// unless enc had one). `used` receives the encoding actually written. Line ends are untouched.
QByteArray encodeText(const QString &text, const TextEncoding &enc,
                      TextEncoding *used = nullptr);

// The first line break's style, or `fallback` when the text has none.
LineEnd detectLineEnd(const QString &text, LineEnd fallback = LineEnd::LF);
QString lineEndText(LineEnd end);
// Every CR LF, LF and lone CR becomes `end`.
QString convertLineEnds(const QString &text, LineEnd end);

// Reads and decodes a whole file; false (and *error) when it cannot be read.
bool readTextFile(const QString &path, QString *text, TextEncoding *found = nullptr,
                  QString *error = nullptr);

} // namespace qv
