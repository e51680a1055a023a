#pragma once
// Pictures kept in settings text: a JPEG picture as a binary value (the
// settings text writes binary values as hexadecimal text).
#include <QString>

class QImage;
class TCustomIniFile;

// Writes the picture's JPEG bytes as a binary value (a null picture as no
// bytes). Raises EWriteError, leaving the value as it was, when the picture
// cannot be encoded.
void WriteJPEGToINI(TCustomIniFile& aINIFile, const QImage& aImage, const QString& aSection, const QString& aKey);
// Loads the picture from the binary value when it holds at least one byte.
// Anything unreadable leaves the picture as it was.
void ReadJPEGFromINI(TCustomIniFile& aINIFile, QImage& aImage, const QString& aSection, const QString& aKey);
