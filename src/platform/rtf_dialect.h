#pragma once
// The RTF dialect of the document's rich-text control, written and read here once.
//
//   {\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Courier New;}}CRLF
//   {\colortbl\red0\green0\blue0;\red255\green0\blue0;}CRLF
//   \deflang1033\pard\plain\f0\fs20[\b][\i][\ul][\strike][\cfN] text of line 1CRLF
//   \par text of line 2 with a \plain\f0\fs20\cf1 coloured\plain\f0\fs20  wordCRLF
//   \par }
//
// Entry 0 of the colour table is explicit; every line ends with CR LF and "\par " (the whole
// document also its last); a colour change is a "\plain" group ending at a blank. Text escapes:
// "\\", "\{", "\}", tabs "\tab ", other control characters "\'hh", above 127 "\uN?".
//
// Texts here use '\n' for a line break (one character, as the Qt document counts it); colour
// indexes are one per character, line breaks included.

#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

namespace qv::rtf {

struct Font {
    QString name = QStringLiteral("Courier New");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int charset = 0;
};

// Writes text and colours. colours may be shorter than text (missing ones are 0); an index
// without a table entry is written as 0. With wholeDocument every line, the last too, ends with
// "\par "; without (the selection) only line breaks inside the text give "\par ".
QString write(const Font &font, const QList<quint32> &table, QStringView text,
              const quint16 *colours, qsizetype colourCount, bool wholeDocument);

struct Parsed {
    QString text;                  // '\n' for line breaks
    std::vector<quint16> colours;  // one per character of text
    QList<quint32> table;          // entry 0 first; never empty
    bool ok = false;               // the input was RTF ("{\rtf")
};

// Reads the dialect (and the program's bare "\cfN " codes anywhere). Unknown control words are
// ignored, raw CR/LF too; a colour index without a table entry is 0. With wholeDocument the
// "\par " that closes the last line gives no line break.
Parsed read(QStringView rtf, bool wholeDocument);

// "\red" R "\green" G "\blue" B ";" of a colour value (red in the low byte).
QString colourEntry(quint32 colour);

// The character a "\'hh" escape stands for (Windows-1252).
QChar fromCp1252(uchar byte);

} // namespace qv::rtf
