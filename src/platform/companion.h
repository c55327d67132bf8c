#pragma once
// Fast scans of the rich-text control's RTF: our own functions in place of the companion
// library. They read the RTF token by token, so escaped text ("\\cf1", "\\par") is never taken
// for a code. Text positions count a line break as two characters, as the control's Text does.

#include <QString>

namespace qv {

// Removes the colour codes ("\cf" with its number and delimiter blank) from an RTF fragment,
// keeping the text and every other code in order. The cleaned text is written back into text;
// the result is its length.
qsizetype ClearLn(QString &text);

// 0-based offset in rtf of the character at the 0-based text position textPos (at a line end:
// where its line mark begins; past the end: where the last line mark begins). lineStartRTF is
// 0 (scan from the start) or the value an earlier call on the same line left; on return
// lineStartRTF and lineStartText give the start of the line holding textPos.
qsizetype RTFPosition(const QString &rtf, qsizetype textPos, qsizetype &lineStartRTF,
                      qsizetype &lineStartText);

// Paragraph marks ("\par", not "\pard") plus one.
qsizetype NumberOfLinesIn(const QString &rtf);

// Number of blanks that begin line `line` (1-based) of the whole RTF; 0 for a missing line.
qsizetype WhiteSpace(const QString &rtf, qsizetype line);

// 1-based position in body (the RTF after the first blank after "\deflang") where line
// lineIndex (0-based) begins; past the last line: the body's length + 1.
qsizetype GoToLine(const QString &body, qsizetype lineIndex);

// Offset in the whole RTF where the body's text begins (just after the first blank after
// "\deflang"), or -1 when there is no "\deflang".
qsizetype rtfBodyStart(const QString &rtf);

} // namespace qv
