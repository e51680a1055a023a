#pragma once
// How the whole system counts dates: 30/360 years, whole years and months
// by calendar fields, first- and last-of-month arithmetic, fractional-year
// steps and year/month texts.
#include "core/types/DateTime.h"

TDateTime FirstDayOfMonthDate(TDateTime aDate);
TDateTime FirstDayOfNextMonth(TDateTime aDate);
TDateTime LastDayOfMonthDate(TDateTime aDate);
