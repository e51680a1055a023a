#include "plans/accounts/DBCreditingRules.h"

#include "core/DateRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/model/DBCrediting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

double Frac(double aValue)
{
    return aValue - std::trunc(aValue);
}

// Whole periods (months or quarters) of the fractional part of aValue. Ages
// and service on 30/360 are day counts over 360, so five months can come out
// a hair below 5/12; a billionth of a period is no period of its own.
int WholePeriods(double aValue, int aPerYear)
{
    return static_cast<int>(std::trunc(static_cast<long double>(Frac(aValue)) * aPerYear + 1e-9L));
}

// Periods a year of an interpolating prorate method; 0 for the others.
int ProratePeriods(TDBCreditingProrateMethod aMethod)
{
    switch (aMethod)
    {
    case dbprmMonthlyProrate: return 12;
    case dbprmQuarterlyProrate: return 4;
    default: return 0;
    }
}

// The whole number a truncating, rounding or ceiling prorate method makes
// of aValue.
double WholeByProrate(TDBCreditingProrateMethod aMethod, double aValue)
{
    switch (aMethod)
    {
    case dbprmRound: return static_cast<double>(RoundHalfEven(aValue));
    case dbprmCeiling: return std::ceil(aValue);
    default: return std::trunc(aValue);
    }
}

double TierRate(const TBenefitCreditingItem* aTier)
{
    return aTier ? aTier->Crediting : 0;
}

// The rate between the tiers of the whole value below and above aValue, one
// step of 1 / aPerYear at a time.
double ProratedRate(const TBenefitCreditingItems& aTiers, double aValue, int aPerYear)
{
    const TBenefitCreditingItem* low = aTiers.GetHighTier(std::trunc(aValue));
    const TBenefitCreditingItem* high = aTiers.GetHighTier(std::ceil(aValue));
    if (!low || !high)
        return TierRate(low ? low : high);
    return low->Crediting + WholePeriods(aValue, aPerYear) * (high->Crediting - low->Crediting) / aPerYear;
}

TDBCreditingFigures ByAge(const TDBCrediting& aRules, const TDBCreditingPoint& aAt)
{
    TDBCreditingFigures f;
    const int periods = ProratePeriods(aRules.ProrateMethod);
    if (periods > 0)
        f.FinalYearCrediting = ProratedRate(aRules.Tiers, aAt.Age, periods);
    else if (aRules.ProrateMethod <= dbprmCeiling && aRules.ProrateMethod >= dbprmTruncate)
        f.FinalYearCrediting = TierRate(aRules.Tiers.GetHighTier(WholeByProrate(aRules.ProrateMethod, aAt.Age)));
    else
        throw Exception(u"undefined prorate method: "_s + QString::number(static_cast<int>(aRules.ProrateMethod)));
    f.CreditingValue = aAt.YOS * f.FinalYearCrediting;
    f.UseAnnualCrediting = true;
    f.AnnualCrediting = f.FinalYearCrediting;
    return f;
}

TDBCreditingFigures ByYOSFlat(const TDBCrediting& aRules, const TDBCreditingPoint& aAt)
{
    TDBCreditingFigures f;
    const int periods = ProratePeriods(aRules.ProrateMethod);
    if (periods > 0)
    {
        f.CreditingValue = aAt.YOS * ProratedRate(aRules.Tiers, aAt.YOS, periods);
        f.FinalYearCrediting = TierRate(aRules.Tiers.GetHighTier(std::ceil(aAt.YOS)));
    }
    else if (aRules.ProrateMethod <= dbprmCeiling && aRules.ProrateMethod >= dbprmTruncate)
    {
        f.FinalYearCrediting = TierRate(aRules.Tiers.GetHighTier(WholeByProrate(aRules.ProrateMethod, aAt.YOS)));
        f.CreditingValue = aAt.YOS * f.FinalYearCrediting;
    }
    f.UseAnnualCrediting = true;
    f.AnnualCrediting = f.FinalYearCrediting;
    return f;
}

TDBCreditingFigures ByYOSAccum(const TDBCrediting& aRules, double aYOS)
{
    TDBCreditingFigures f;
    double previous = 0;
    for (const TBenefitCreditingItem* tier : aRules.Tiers)
    {
        if (aYOS >= tier->Ending)
        {
            f.CreditingValue += (tier->Ending - previous) * tier->Crediting;
            previous = tier->Ending;
            continue;
        }
        f.CreditingValue += (aYOS - previous) * tier->Crediting;
        f.FinalYearCrediting = tier->Crediting;
        break;
    }
    return f;
}

// Service spans by dates of employment: each tier covers the days after the
// previous tier's ending through its own.
TDBCreditingFigures ByDOEAccum(const TDBCrediting& aRules, const TDBCreditingPoint& aAt)
{
    TDBCreditingFigures f;
    const auto addSpan = [&](double aStart, double aEnd, double aPercent) {
        double tierStart = 0;
        for (const TBenefitCreditingItem* tier : aRules.Tiers)
        {
            const double from = std::max(aStart, tierStart);
            const double to = std::min(aEnd, std::trunc(tier->Ending));
            if (from <= to)
            {
                f.CreditingValue += YOSYears360Between(from, to) * aPercent / 100 * tier->Crediting;
                f.FinalYearCrediting = tier->Crediting;
            }
            tierStart = std::trunc(tier->Ending) + 1;
        }
    };
    const double doe = std::trunc(aAt.DOE);
    const double creditingDate = std::trunc(aAt.CreditingDate);
    if (!aAt.History || aAt.History->Count() == 0)
        addSpan(doe, creditingDate, 100);
    else
        for (const TEmploymentHistoryItem* item : aAt.History->Items())
        {
            const double start = item->StartDate() < 0 ? doe : std::trunc(item->StartDate());
            const double end = item->EndDate() <= 0 ? creditingDate : std::trunc(item->EndDate());
            if (end > start)
                addSpan(start, end, item->Percent());
        }
    if (aAt.AddCreditingYOS > 0 && aRules.Tiers.Count() > 0)
        f.CreditingValue += aAt.AddCreditingYOS * aRules.Tiers.Last()->Crediting;
    return f;
}

TDBCreditingFigures ByAgePlusYOS(const TDBCrediting& aRules, const TDBCreditingPoint& aAt, bool aAccumulate)
{
    TDBCreditingFigures f;
    const double points = aAt.Age + aAt.YOS;
    if (!aAccumulate)
    {
        f.CreditingValue = aAt.YOS * TierRate(aRules.Tiers.GetHighTier(points));
        return f;
    }
    double previous = 0;
    for (const TBenefitCreditingItem* tier : aRules.Tiers)
    {
        if (points > tier->Ending)
        {
            f.CreditingValue += (tier->Ending - previous) * tier->Crediting;
            previous = tier->Ending;
            continue;
        }
        f.CreditingValue += (aAt.YOS - previous) * tier->Crediting;
        break;
    }
    return f;
}

TDBCreditingFigures ByTierWithBase(const TDBCrediting& aRules, double aYOS)
{
    TDBCreditingFigures f;
    double previous = 0;
    for (const TBenefitCreditingItem* tier : aRules.Tiers)
    {
        if (tier->Ending >= aYOS)
        {
            f.CreditingValue = (aYOS - previous) * tier->Crediting + tier->BaseCrediting;
            f.FinalYearCrediting = tier->Crediting;
            break;
        }
        previous = tier->Ending;
    }
    return f;
}

TDBCreditingFigures ByDOEMult(const TDBCrediting& aRules, const TDBCreditingPoint& aAt)
{
    TDBCreditingFigures f;
    f.UseAnnualCrediting = true;
    if (aAt.DOE < 0)
        return f;
    const double doe = std::trunc(aAt.DOE);
    for (const TBenefitCreditingItem* tier : aRules.Tiers)
        if (tier->Ending >= doe)
        {
            f.CreditingValue = aAt.YOS * tier->Crediting;
            f.FinalYearCrediting = tier->Crediting;
            f.AnnualCrediting = tier->Crediting;
            break;
        }
    return f;
}

// One cell of the age grid: the row of aAge (the last row past MaxAge) at
// aYOS years, extended past MaxYOS by AddCreditingYOS a year; -1 for a
// missing row or a missing or null cell.
double GridCell(const TDBCreditingAgeTable& aGrid, int aAge, int aYOS)
{
    const TDBCreditingAge* row = aAge > aGrid.MaxAge ? aGrid.Ages.Last() : aGrid.Ages.ByAge(aAge);
    if (!row)
        return -1;
    if (aYOS > aGrid.MaxYOS)
    {
        const TDBCreditingYOSTier* last = row->Years.Last();
        if (!last)
            return -1;
        return last->Crediting + (aYOS - last->YOS) * aGrid.AddCreditingYOS;
    }
    const TDBCreditingYOSTier* cell = row->Years.ByYOS(aYOS);
    if (!cell || cell->IsNull)
        return -1;
    return cell->Crediting;
}

}   // namespace

TDBCreditingFigures TierCrediting(const TDBCrediting& aRules, const TDBCreditingPoint& aAt)
{
    const int method = static_cast<int>(aRules.CreditingMethod);
    if (method > static_cast<int>(dbcmDOEMult))
        throw ERetirePlanException(u"Crediting Method Undefined [%1:]"_s.arg(method));
    switch (aRules.CreditingMethod)
    {
    case dbcmAge: return ByAge(aRules, aAt);
    case dbcmYOSFlat: return ByYOSFlat(aRules, aAt);
    case dbcmYOSAccum: return ByYOSAccum(aRules, aAt.YOS);
    case dbcmDOEAccum: return ByDOEAccum(aRules, aAt);
    case dbcmAgePlusYOSAccum: return ByAgePlusYOS(aRules, aAt, true);
    case dbcmAgePlusYOSMultiply: return ByAgePlusYOS(aRules, aAt, false);
    case dbcmTierYOSWithBase: return ByTierWithBase(aRules, aAt.YOS);
    case dbcmDOEMult: return ByDOEMult(aRules, aAt);
    case dbcmAgeGrid: {
        TDBCreditingFigures f;
        f.CreditingValue = AgeGridCrediting(aRules.AgeGrid, aAt.Age, aAt.YOS, f.FinalYearCrediting);
        return f;
    }
    default: return {};
    }
}

double AgeGridCrediting(const TDBCreditingAgeTable& aGrid, double aAge, double aYOS, double& aFinalYear)
{
    aFinalYear = 0;
    if (aAge < aGrid.MinAge || aYOS < aGrid.MinYOS)
        return 0;
    const int age = static_cast<int>(std::trunc(aAge));
    const int yos = static_cast<int>(std::trunc(aYOS));
    const double g = GridCell(aGrid, age, yos);
    const double h = GridCell(aGrid, age + 1, yos);
    const double l = GridCell(aGrid, age, yos + 1);
    const double m = GridCell(aGrid, age + 1, yos + 1);
    if (g <= 0 || h <= 0 || l <= 0 || m <= 0)
        return 0;
    const double fa = Frac(aAge);
    const double fy = Frac(aYOS);
    const double t = fa == 0 ? g : g + fa * (h - g);
    const double o = fa == 0 ? l : l + fa * (m - l);
    aFinalYear = l - g;
    return fy == 0 ? t : t + fy * (o - t);
}

double CapCreditingPercent(const TDBCrediting& aRules, double aValue, bool& aCapped)
{
    aCapped = aRules.MaxPercent > 0 && aValue > aRules.MaxPercent;
    return aCapped ? aRules.MaxPercent : aValue;
}

double RoundCreditingPercent(double aValue)
{
    return static_cast<double>(static_cast<long double>(RoundHalfEven(aValue * 10000.0L)) / 10000.0L);
}

Currency AnnualOfTwelveMonths(long double aAnnual)
{
    return CentRounding::RoundToCents(aAnnual / 12) * 12;
}

Currency FASExactFor(TRetirePersonBase& aPerson, const TDBCrediting& aRules, TDateTime aRetireDate, int aAdjMonths,
                     Currency aAddFunds)
{
    TDateTime endDate = aRetireDate < 0 ? aPerson.RetireDate() : aRetireDate;
    if (aAdjMonths > 0)
        endDate = LastDayOfMonthAfter(-aAdjMonths, endDate);
    const int years = aRules.FASYears();
    TDateTime payDate = IncMonth(endDate, -12 * years);
    Currency paycheck = aPerson.PaycheckIncomeForDate(payDate);

    const int paysPerYear = std::max(1, aPerson.PayPerYear());
    TDateTimeList schedule;
    schedule.CreateGenericYearSchedule(paysPerYear);
    const int raiseMonth = aPerson.RaiseMonth();
    const int raiseDay = aPerson.RaiseDay();
    const long double raiseFactor = aPerson.RaiseFactor();

    Currency total = aAddFunds;
    for (int i = years * paysPerYear; i > 0; --i)
    {
        payDate = schedule.GetNextDate(payDate);
        if (MonthOf(payDate) == raiseMonth && std::abs(DayOf(payDate) - raiseDay) <= 1 &&
            aPerson.AllowRaiseForDate(payDate))
            paycheck = CentRounding::RoundToCents(paycheck.ToExtended() * raiseFactor);
        total += paycheck;
    }
    return CentRounding::RoundToCents(total.ToExtended() * aRules.FASYearsInverse());
}

Currency FASSimpleFor(TRetirePersonBase& aPerson, const TDBCrediting& aRules, TDateTime aRetireDate, int aAdjMonths,
                      TFASSimpleTrace* aTrace)
{
    TDateTime date = aRetireDate < 0 ? aPerson.RetireDate() : aRetireDate;
    if (aAdjMonths != 0)
        date = IncMonth(date, -aAdjMonths);
    const int paysPerYear = aPerson.PayPerYear();
    int year, month, day;
    DecodeDate(date, year, month, day);
    const bool lastOfFebruary = month == 2 && IsLastDayOfMonth(date);

    const Currency paycheck = aPerson.PaycheckIncomeForDate(date);
    Currency sum = paycheck * paysPerYear;
    if (aTrace)
    {
        aTrace->Date = date;
        aTrace->Paycheck = paycheck;
        aTrace->Years = {u"%1\t%2"_s.arg(year).arg(sum.ToString())};
    }
    for (int back = 1; back < aRules.FASYears(); ++back)
    {
        const int y = year - back;
        const TDateTime anniversary = EncodeDate(y, month, lastOfFebruary ? DaysInAMonth(y, 2) : day);
        const Currency annual = aPerson.PaycheckIncomeForDate(anniversary) * paysPerYear;
        sum += annual;
        if (aTrace)
            aTrace->Years.prepend(u"%1\t%2"_s.arg(y).arg(annual.ToString()));
    }
    return CentRounding::RoundToCents(sum.ToExtended() * aRules.FASYearsInverse());
}
