#pragma once
// Number display formats of the editors: the FormatFloat patterns the
// windows give ("$,0.00;-$,0.00", "0.00%", "#,##0"), shown through the
// runtime's one FormatFloat, and read back.
#include "core/types/FormatPictures.h"

#include <QString>

// The number in a text shown with such a format: blanks, the currency
// sign '$', thousands separators and a trailing '%' are dropped, a
// number in parentheses is negative. False when no number remains.
bool ParseFormattedNumber(const QString& aText, double& aValue);
