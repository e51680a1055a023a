#include "calculators/ui/Seventy2tLogic.h"

#include "calculators/Seventy2tSetup.h"
#include "core/DateRoutines.h"
#include "core/types/FormatPictures.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

T72tShownInputs Seventy2tShownInputs(T72tCalcMethod aMethod)
{
    const bool balance = aMethod == s2tcmCalcBalance;
    return {!balance, !balance, balance};
}

std::vector<T72tBar> Seventy2tPayoutBars(TSeventy2Calc& aCalc)
{
    return {
        {u"Divided\nby Life\nExpectancy"_s, aCalc.DistByLifeExpect().ToDouble()},
        {u"Amortized"_s, aCalc.DistAmortized().ToDouble()},
        {u"Annuitized"_s, aCalc.DistAnnuitized().ToDouble()},
    };
}

TDateTime Seventy2tHistoryCutoff(const T72Rates& aHistory, bool aShowAllYears, int aYears)
{
    if (aShowAllYears || aHistory.IsEmpty())
        return 0;
    return IncMonth(std::trunc(aHistory.Last()->Date), -12 * aYears);
}

int Seventy2tMonthIndex(TDateTime aFirst, TDateTime aDate)
{
    return (YearOf(aDate) - YearOf(aFirst)) * 12 + MonthOf(aDate) - MonthOf(aFirst);
}

QString Seventy2tHistoryLabel(TDateTime aDate)
{
    return FormatDateTime(u"mmmm"_s, aDate) + u'\n' + FormatDateTime(u"yyyy"_s, aDate);
}

QString Seventy2tRateNotFoundText(const T72Rates& aHistory)
{
    const TDateTime today = Date();
    const TDateTime thisMonth = EncodeDate(YearOf(today), MonthOf(today), 1);
    const auto month = [](TDateTime aDate) { return FormatDateTime(u"mmmm yyyy"_s, aDate); };
    QString text = u"No rate is on hand for %1: it is the higher of the rates of %2 and %3, and "_s.arg(
        month(thisMonth), month(IncMonth(thisMonth, -2)), month(IncMonth(thisMonth, -1)));
    if (aHistory.IsEmpty())
        text += u"the program holds no rates."_s;
    else
    {
        TDateTime first = aHistory[0]->Date;
        TDateTime last = first;
        for (const T72Rate* rate : aHistory)
        {
            first = std::min(first, rate->Date);
            last = std::max(last, rate->Date);
        }
        text += u"the program holds the rates of %1 to %2."_s.arg(month(first), month(last));
    }
    return text + u"\n\nType the rate in \"Interest Rate\" (120% of the federal mid-term rate, annual compounding, "
                  u"from the IRS's monthly Revenue Ruling of applicable federal rates), or choose a rate file "
                  u"with the missing months next."_s;
}

QString Seventy2tNoRateServiceText()
{
    return u"No rate service is set up for this program, so the rates are not downloaded. Choose a rate file "
           u"instead: one line per month with the year, the month (1 to 12) and 120% of the federal mid-term rate "
           u"in percent (annual compounding), as the IRS publishes it each month in Table 1 of its Revenue Ruling "
           u"of applicable federal rates, for example \"2022 6 3.52\" for June 2022."_s;
}

Currency Seventy2tDistAfterActChange(Currency aOld, Currency aNew, Currency aDist)
{
    return aNew != aOld ? aNew : aDist;
}
