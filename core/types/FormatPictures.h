#pragma once
// The runtime library's picture formats, one implementation for every
// place that shows them: the editors' display formats, the script engine's
// FormatFloat/FormatDateTime/Format and the template parser's pictures.
#include "core/types/DateTime.h"

#include <QChar>
#include <QString>

// aValue formatted with a FormatFloat picture: up to three sections
// separated by ';' outside quotes (positive; negative; zero). In a section
// '0' is a digit always shown, '#' a digit shown when significant, the first
// '.' the decimal point, a ',' before the point turns on thousands
// separators; text before the first and after the last placeholder is
// copied (quoted text in ' or " without its quotes). A negative value
// without its own section gets a leading '-' unless it rounds to zero.
// Halves are rounded away from zero. An empty section gives the shortest
// plain text of the value.
QString FormatFloat(const QString& aPicture, double aValue);

// aValue formatted with a FormatDateTime picture: y/yy two-digit year, yyyy
// the year, m mm month, mmm mmmm its name, d dd day, ddd dddd the weekday's
// name, h hh hour (1-12 with am/pm), n nn minutes, "m"/"mm" right after an
// hour also minutes, s ss seconds, am/pm, quoted text copied.
QString FormatDateTime(const QString& aPicture, TDateTime aValue);

// One "%[index:][-][width][.precision]type" specifier of a Format text.
struct TFormatSpecifier
{
    // The argument index before ':'; -1 when none is given.
    int Index = -1;
    bool LeftAlign = false;
    // -1 when not given.
    int Width = -1;
    int Precision = -1;
    QChar Type;
};

// Reads the specifier that starts at aPos, the character after its '%'
// (which must not be a second '%'). On success aPos is at the type
// character. False when a number exceeds 1000 or the text ends first.
bool ReadFormatSpecifier(const QString& aFormat, qsizetype& aPos, TFormatSpecifier& aSpecifier);

// Pads aPiece with blanks to the specifier's width.
QString AlignFormatPiece(const QString& aPiece, const TFormatSpecifier& aSpecifier);
