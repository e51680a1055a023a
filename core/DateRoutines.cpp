#include "core/DateRoutines.h"

TDateTime FirstDayOfMonthDate(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime FirstDayOfNextMonth(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return m == 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 1, 1);
}

TDateTime LastDayOfMonthDate(TDateTime aDate) { return FirstDayOfNextMonth(aDate) - 1; }
