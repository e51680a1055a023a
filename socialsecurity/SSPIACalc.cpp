#include "socialsecurity/SSPIACalc.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "socialsecurity/SSRules.h"

#include <algorithm>

namespace {

long double Dollars(Currency aValue)
{
    return aValue.ToExtended();
}

}   // namespace

TDateRec TDateRec::FromDate(TDateTime aDate)
{
    TDateRec r;
    DecodeDate(aDate, r.Year, r.Month, r.Day);
    return r;
}

TDateTime TDateRec::ToDate() const
{
    if (IsEmpty())
        return 0;
    return EncodeDate(Year, Month, Day);
}

void TSSPIAParts::LoadBendPoints(int aYear)
{
    const TSSBendPoints bp = SSBendPointsForYear(aYear);
    BendPoint1 = bp.BendPoint1;
    BendPoint2 = bp.BendPoint2;
}

void TSSPIAParts::SplitAIME(Currency aAIME)
{
    const long double aime = Dollars(aAIME);
    const long double bp1 = BendPoint1;
    const long double bp2 = BendPoint2;
    Part1 = SSMoney(0.90L * std::min(aime, bp1));
    Part2 = SSMoney(0.32L * std::clamp(aime - bp1, 0.0L, std::max(0.0L, bp2 - bp1)));
    Part3 = SSMoney(0.15L * std::max(0.0L, aime - bp2));
}

void TSSPIAParts::SplitPIA(Currency aPIA)
{
    const long double pia = Dollars(aPIA);
    const long double bp1 = BendPoint1;
    const long double bp2 = BendPoint2;
    long double aime = pia / 0.9L;
    if (aime > bp1)
        aime = bp1 + (pia - 0.9L * bp1) / 0.32L;
    if (aime > bp2)
        aime = bp2 + (pia - 0.9L * bp1 - 0.32L * (bp2 - bp1)) / 0.15L;
    SplitAIME(SSMoney(aime));
}

TSSPIACalc::TSSPIACalc(TDateTime aDOB)
{
    FDOB = TDateRec::FromDate(aDOB);
    FSSDOB = (FDOB.Month == 1 && FDOB.Day == 1) ? TDateRec::FromDate(aDOB - 1) : FDOB;
    // The year SSA counts the person born in: a person born on January 1
    // attains every age in the year before, and has the full retirement
    // age of that year (SSA: "if you were born on January 1st, refer to the
    // previous year").
    FFRA = SSFullRetireAgeMonths(FSSDOB.Year);
    FSurvivorFRA = SSSurvivorFullRetireAgeMonths(FSSDOB.Year);
    // The months of 62, FRA and 70 are those in which the age is attained:
    // for a birthday on the 1st, the month before the birthday's.
    FFRADate = TDateRec::FromDate(SSAgeAttainedDate(aDOB, FFRA));
    FAge62Date = TDateRec::FromDate(SSAgeAttainedDate(aDOB, 62 * 12));
    FAge70Date = TDateRec::FromDate(SSAgeAttainedDate(aDOB, 70 * 12));
    // A person must be 62 throughout the first month of a benefit: the
    // month of the 62nd birthday for a birthday on the 1st or 2nd (62 is
    // attained on the last day of the month before or on the 1st), else the
    // month after.
    const TDateTime firstOf62 = FirstDayOfMonthDate(IncYear(aDOB, 62));
    TDateTime earliest = FDOB.Day <= 2 ? firstOf62 : FirstDayOfNextMonth(firstOf62);
    if (earliest < Now())
        earliest = FirstDayOfNextMonth(Date());
    FEarliestStartDate = TDateRec::FromDate(earliest);
}

void TSSPIACalc::SetAIME(Currency aValue)
{
    FAIME = aValue;
    TSSPIAParts parts;
    parts.LoadBendPoints(BendPointYear());
    parts.SplitAIME(aValue);
    FSSIncomeFRA = SSFloorToDime(parts.Total());
}

Currency TSSPIACalc::CalcWEP(int aWEPYears, Currency aPensionIncome) const
{
    TSSPIAParts parts;
    parts.LoadBendPoints(BendPointYear());
    parts.SplitPIA(FSSIncomeFRA);
    const int factor = SSWEPFirstFactorPercent(aWEPYears);
    Currency wep = SSMoney(Dollars(parts.Part1) * factor / 90.0L) + parts.Part2 + parts.Part3;
    if (aPensionIncome > Currency() && FSSIncomeFRA - wep > SSMoney(Dollars(aPensionIncome) / 2))
        wep = FSSIncomeFRA - SSMoney(Dollars(aPensionIncome) / 2);
    return SSFloorToDime(wep);
}

Currency TSSPIACalc::PIAForMonth(TDateTime aDate) const
{
    if (FSubjectToWEP && SSOffsetsApplyInMonth(aDate))
        return CalcWEP(FWEPYears, FPensionIncome);
    return FSSIncomeFRA;
}

Currency TSSPIACalc::PIACalc() const
{
    return PIAForMonth(Date());
}

Currency SSAdjustForClaimMonths(Currency aAmount, int aMonths, double aCreditPerMonth)
{
    const long double a = Dollars(aAmount);
    if (aMonths == 0)
        return aAmount;
    if (aMonths < 0)
        return SSFloorToDime(SSMoney(a - SSEarlyReduction(-aMonths) * a));
    return SSFloorToDime(SSMoney(a + aCreditPerMonth * a * aMonths));
}

int TSSPIACalc::MonthsFromFRA(TDateTime aDate) const
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return std::min(12 * (y - FFRADate.Year) + (m - FFRADate.Month), 840 - FFRA);
}

int TSSPIACalc::CreditMonthsPaidAt(TDateTime aDate) const
{
    const int months = MonthsFromFRA(aDate);
    if (months <= 0 || months >= 840 - FFRA)
        return months;
    // The credits of the months of the year of entitlement are paid from
    // the January after (20 CFR 404.313(c)); those earned before it at once.
    const int y = YearOf(aDate);
    return std::clamp(12 * (y - FFRADate.Year) + (1 - FFRADate.Month), 0, months);
}

Currency TSSPIACalc::AdjustedAmountAtDate(Currency aAmount, TDateTime aDate, int& aMonthsAdj, bool aFullCredits) const
{
    const int months = MonthsFromFRA(aDate);
    aMonthsAdj = months;
    if (months < 744 - FFRA)
        return Currency();
    const int counted = aFullCredits ? months : CreditMonthsPaidAt(aDate);
    return SSAdjustForClaimMonths(aAmount, counted, SSDelayedCreditPerMonth(FSSDOB.Year));
}

Currency TSSPIACalc::MonthlyBenefitAtDate(TDateTime aDate, int& aMonthsAdj, bool aFullCredits) const
{
    return AdjustedAmountAtDate(PIAForMonth(aDate), aDate, aMonthsAdj, aFullCredits);
}

Currency TSSPIACalc::SSIncomeAge62() const
{
    int months = 0;
    return AdjustedAmountAtDate(FSSIncomeFRA, FAge62Date.ToDate(), months);
}

Currency TSSPIACalc::SSIncomeAge70() const
{
    int months = 0;
    return AdjustedAmountAtDate(FSSIncomeFRA, FAge70Date.ToDate(), months);
}
