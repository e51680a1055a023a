#pragma once
// Font names. The windows name fonts of the desktop they were designed on
// ("Tahoma", "Segoe UI", "Segoe UI Light", "MS Sans Serif"); this is the one
// place that turns such a name into a font installed here.
#include <QFont>
#include <QString>

// The family installed for a design font name. The sans-serif design fonts
// (Tahoma, Segoe UI and its light and semilight cuts, MS Sans Serif,
// Microsoft Sans Serif, Arial, Verdana, Calibri) become "DejaVu Sans"; an
// empty name and any other name are returned as they are.
QString MapFontFamily(const QString& aDesignName);

// A font for a design name and point size: the mapped family, with the
// weight the name implies ("Light" cuts light, "Semilight" normal).
// aPointSize <= 0 keeps the application font's size.
QFont ProgramFont(const QString& aDesignName, int aPointSize);

// The application's default font size in points (B of the caption sizes);
// a font set in pixels is converted at 96 pixels per inch.
int ApplicationDefaultFontSize();
