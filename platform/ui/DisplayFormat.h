#pragma once
// Number display formats of the editors: the FormatFloat patterns the
// windows give ("$,0.00;-$,0.00", "0.00%", "#,##0").
#include <QString>

// aValue formatted with aFormat: up to three sections separated by ';'
// (positive; negative; zero). In a section, '0' is a digit always shown,
// '#' a digit shown when significant, the first '.' the decimal point, a
// ',' before the point turns on thousands separators; text before the
// first and after the last placeholder is copied (quoted text in ' or "
// without its quotes). A negative value without its own section gets a
// leading '-'. Halves are rounded away from zero. An empty format gives
// the shortest plain text of the value.
QString FormatFloat(const QString& aFormat, double aValue);

// The number in a text shown with such a format: blanks, the currency
// sign '$', thousands separators and a trailing '%' are dropped, a
// number in parentheses is negative. False when no number remains.
bool ParseFormattedNumber(const QString& aText, double& aValue);
