#pragma once
// The 8-bit text of stored settings, INI files and database columns of
// character set NONE: the Western Windows code page (windows-1252).
#include <QByteArray>
#include <QString>

QString AnsiToString(const QByteArray& aBytes);
// Characters the code page cannot hold become '?'.
QByteArray StringToAnsi(const QString& aText);
