#pragma once
// Line queries and line painting on the text area, answered from its text model so that the
// cost depends on the lines asked for, not on the size of the document. Line numbers are
// 0-based here; text positions count a line break as two characters (CR LF).

#include <QString>
#include <QtGlobal>
#include <vector>

namespace qv {

class RichTextBox;

namespace textlines {

qsizetype lineCount(const RichTextBox &ta);
// The line holding a text position (positions past the end give the last line).
qsizetype lineOf(const RichTextBox &ta, qsizetype textPos);
// Text position where a line starts.
qsizetype lineStart(const RichTextBox &ta, qsizetype line);
// The text of a line without its line break.
QString lineText(const RichTextBox &ta, qsizetype line);
// The character of Text at a text position (CR and LF for the two halves of a line break);
// a null character outside the text.
QChar charAt(const RichTextBox &ta, qsizetype textPos);
// Text.mid(from, to - from), read from the lines concerned only.
QString textRange(const RichTextBox &ta, qsizetype from, qsizetype to);
// Colour values (red in the low byte) of a line's characters, one per character plus one for
// the line break at the end.
std::vector<quint32> lineColours(const RichTextBox &ta, qsizetype line);
// Paints a line: colours as lineColours gives them. The text stays as it is.
void setLineColours(RichTextBox &ta, qsizetype line, const std::vector<quint32> &colours);
// The default text colour (entry 0 of the document colour table).
quint32 defaultColour(const RichTextBox &ta);
// The length the RTF of these lines has in the control's dialect, for the progress rule.
qsizetype rtfLengthOfLines(const RichTextBox &ta, qsizetype from, qsizetype to);

} // namespace textlines
} // namespace qv
