#include "socialsecurity/SSEstimator.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetirePersonBase.h"
#include "socialsecurity/SSPIACalc.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The standard yearly growth of the bend points beyond the published ones.
constexpr double kBendPointGrowthRate = 0.0331184;
constexpr int kFirstBendPointYear = 1979;

Currency Cents(long double aDollars)
{
    return RoundCurrencyToCents(SSMoney(aDollars));
}

double Round4(double aValue)
{
    return static_cast<double>(RoundHalfEven(static_cast<long double>(aValue) * 10000)) / 10000;
}

void SetChanged(double& aField, double aValue, bool& aChanged)
{
    if (DoubleValuesDiffer(aField, aValue))
    {
        aField = aValue;
        aChanged = true;
    }
}

void SetChanged(Currency& aField, Currency aValue, bool& aChanged)
{
    if (CurrencyValuesDiffer(aField, aValue))
    {
        aField = aValue;
        aChanged = true;
    }
}

template <class V>
void SetChanged(V& aField, V aValue, bool& aChanged)
{
    if (aField != aValue)
    {
        aField = aValue;
        aChanged = true;
    }
}

}   // namespace

// ------------------------------------------------------------ AIME

TAIMECalculator::TAIMECalculator(const TSSEstimator* aEstimator)
    : FEstimator(aEstimator), FPerson(std::make_unique<TSSPerson>(csClient))
{
    FPerson->Earnings().SetAdjustRetireYearIncome(false);
}

TAIMECalculator::~TAIMECalculator() = default;

const TSSAnnualEarnings& TAIMECalculator::Earnings() const
{
    return FPerson->Earnings();
}

bool TAIMECalculator::IsRaiseYear(int aYear) const
{
    switch (FEstimator->RaiseMethod())
    {
    case prrmEveryYear: return true;
    case prrmEveryOtherYear:
    case prrmEveryThirdYear: {
        const int step = FEstimator->RaiseMethod() == prrmEveryOtherYear ? 2 : 3;
        return ((aYear - FRaiseOffsetYear) % step + step) % step == 0;
    }
    case prrmWaitUntilDate: {
        // Raises resume after the waiting date: in its own year only when
        // the date comes by that year's raise day.
        const TDateTime start = FEstimator->RaiseStartDate();
        const int startYear = YearOf(start);
        if (aYear != startYear)
            return aYear > startYear;
        return DayOfTheYear(start) <= FEstimator->RaiseDayOfTheYear();
    }
    }
    return false;
}

double TAIMECalculator::YearFactor(int aYear) const
{
    const double raise = 1 + FEstimator->Raises() / 100;
    const double minimum = FEstimator->UseMinimumRaise() ? 1 + FEstimator->MinimumAnnualRaise() / 100 : 1;
    return IsRaiseYear(aYear) ? std::max(minimum, raise) : minimum;
}

Currency TAIMECalculator::CalculateAIME(TDateTime aStartDate)
{
    FFileDate = aStartDate;
    FPerson->SetDOB(FEstimator->DOB());
    FPerson->SetRetireAge(FEstimator->RetireAgeInt());
    FPerson->SetRetireMonth(FEstimator->RetireMonth());
    TSSAnnualEarnings& earnings = FPerson->Earnings();
    earnings.Clear();
    FRaiseOffsetYear =
        GetRaiseOffsetYear(FEstimator->RaiseMethod(), DayOfTheYear(Date()) >= FEstimator->RaiseDayOfTheYear());
    const TDateTime retireDate = FEstimator->RetireDate();
    const int retireYear = YearOf(retireDate);
    const int currentYear = YearOf(Date());
    const int lastYear = std::min(YearOf(aStartDate), retireYear);
    const int firstYear = std::max(lastYear - FEstimator->NumIncomeYears() + 1, YearOf(FEstimator->DOB()) + 14);

    long double income = FEstimator->AnnualIncome().ToExtended();
    for (int y = currentYear + 1; y <= lastYear; ++y)
        income = Cents(income * YearFactor(y)).ToExtended();
    earnings.BeginUpdate();
    for (int y = lastYear; y >= firstYear; --y)
    {
        const Currency amount = y == retireYear ? Cents(income * FEstimator->RetireMonth() / 12) : SSMoney(income);
        earnings.Add(y, amount);
        income = Cents(income / YearFactor(y)).ToExtended();
    }
    earnings.EndUpdate();
    earnings.SetStartYear(firstYear);
    earnings.SetEndYear(lastYear);
    return earnings.CalcAvgIndexedMonthlyEarnings(aStartDate);
}

void TAIMECalculator::Assign(const TAIMECalculator& aSource)
{
    if (&aSource == this)
        return;
    FPerson->Assign(*aSource.FPerson);
    FRaiseOffsetYear = aSource.FRaiseOffsetYear;
    FFileDate = aSource.FFileDate;
}

// ------------------------------------------------- class operations

void TSSEstimator::CalcSSFullRetireAgeYOB(int aYOB, int& aAge, int& aMonths)
{
    const int months = SSFullRetireAgeMonths(aYOB);
    aAge = months / 12;
    aMonths = months % 12;
}

double TSSEstimator::CalcSSFullRetireAgeYOB(int aYOB)
{
    return NormalSSAgeByYOB(aYOB);
}

double TSSEstimator::CalcSSFullRetireAge(TDateTime aDOB)
{
    return NormalSSAgeByDOB(aDOB);
}

double TSSEstimator::GetAnnuaPostFRAAdjForBirthYear(int aBirthYear)
{
    if (aBirthYear < 1933 || aBirthYear > 2999)
        return 0;
    return SSDelayedCreditPerMonth(aBirthYear);
}

double TSSEstimator::Avg10YearCOLA()
{
    return SSAvg10YearCOLA;
}

double TSSEstimator::Avg20YearCOLA()
{
    return SSAvg20YearCOLA;
}

double TSSEstimator::Avg30YearCOLA()
{
    return SSAvg30YearCOLA;
}

Currency TSSEstimator::CalcSSIncome(int aAge62Year, int aSubstantialIncomeYears, double aEffectivePercentOfGrowth,
                                    Currency aFactoredAvgIncome, TSSPIACalcDetails& aPIACalcDetails)
{
    aPIACalcDetails = {};
    if (aAge62Year < SSFirstTableYear)
        return Currency();
    const long double growth =
        aEffectivePercentOfGrowth == 1 ? 1 + kBendPointGrowthRate : 1 + kBendPointGrowthRate * aEffectivePercentOfGrowth;
    // The published bend points; before them the first ones shrunk and after
    // them the last ones grown by the growth factor, each to the cent.
    long double bp1, bp2;
    if (aAge62Year < kFirstBendPointYear)
    {
        const TSSBendPoints first = SSBendPointsForYear(kFirstBendPointYear);
        const long double f = std::pow(growth, aAge62Year - kFirstBendPointYear);
        bp1 = first.BendPoint1 * f;
        bp2 = first.BendPoint2 * f;
    }
    else if (aAge62Year > SSLastTableYear)
    {
        const TSSBendPoints last = SSBendPointsForYear(SSLastTableYear);
        const long double f = std::pow(growth, aAge62Year - SSLastTableYear);
        bp1 = last.BendPoint1 * f;
        bp2 = last.BendPoint2 * f;
    }
    else
    {
        const TSSBendPoints bp = SSBendPointsForYear(aAge62Year);
        bp1 = bp.BendPoint1;
        bp2 = bp.BendPoint2;
    }
    aPIACalcDetails.BendPoint1 = Cents(bp1);
    aPIACalcDetails.BendPoint2 = Cents(bp2);
    aPIACalcDetails.Tier1Factor = SSWEPFirstFactorPercent(aSubstantialIncomeYears) / 100.0;
    const long double aime = aFactoredAvgIncome.ToExtended();
    const long double b1 = aPIACalcDetails.BendPoint1.ToExtended();
    const long double b2 = aPIACalcDetails.BendPoint2.ToExtended();
    aPIACalcDetails.Tier1Amount = Cents(std::min(b1, aime) * aPIACalcDetails.Tier1Factor);
    aPIACalcDetails.Tier2Amount = Cents(std::max(0.0L, (std::min(b2, aime) - b1) * 0.32L));
    aPIACalcDetails.Tier3Amount = Cents(std::max(0.0L, (aime - b2) * 0.15L));
    // SSA truncates the PIA to the dime (42 U.S.C. 415(a)(2)(A)).
    return SSFloorToDime(aPIACalcDetails.Tier1Amount + aPIACalcDetails.Tier2Amount + aPIACalcDetails.Tier3Amount);
}

Currency TSSEstimator::CalcSSIncome(int aAge62Year, int aSubstantialIncomeYears, double aEffectivePercentOfGrowth,
                                    Currency aFactoredAvgIncome)
{
    TSSPIACalcDetails details;
    return CalcSSIncome(aAge62Year, aSubstantialIncomeYears, aEffectivePercentOfGrowth, aFactoredAvgIncome, details);
}

double TSSEstimator::EarlyPenaltyPercent(int aMonthsEarly)
{
    return Round4(SSEarlyReduction(aMonthsEarly) * 100);
}

void TSSEstimator::CalcAdjAgeValue(TDateTime aDOB, double aCurrAge, Currency aCurrIncome, double aNewAge,
                                   TDateTime& aNewStartDate, Currency& aNewIncome)
{
    aNewStartDate = 0;
    aNewIncome = Currency();
    if (aCurrAge < 62 || aCurrAge > 70 || aNewAge < 62 || aNewAge > 70)
        return;
    const TDateTime current = IncDateByYears(aDOB, aCurrAge) + 1;
    aNewStartDate = IncDateByYears(aDOB, aNewAge) + 1;
    if (current == aNewStartDate)
    {
        aNewIncome = aCurrIncome;
        return;
    }
    const TDateTime fra = IncDateByYears(aDOB, CalcSSFullRetireAge(aDOB)) + 1;
    const double credit = GetAnnuaPostFRAAdjForBirthYear(YearOf(aDOB));
    long double atFRA = aCurrIncome.ToExtended();
    if (current < fra)
        atFRA /= 1 - EarlyPenaltyPercent(CalendarMonthsBetween(current, fra)) / 100;
    else
        atFRA /= 1 + credit * CalendarMonthsBetween(fra, current);
    atFRA = Cents(atFRA).ToExtended();
    long double result = atFRA;
    if (aNewStartDate < fra)
        result *= 1 - EarlyPenaltyPercent(CalendarMonthsBetween(aNewStartDate, fra)) / 100;
    else
        result *= 1 + credit * CalendarMonthsBetween(fra, aNewStartDate);
    aNewIncome = Cents(result);
}

// ------------------------------------------------------------ inputs

TSSEstimator::TSSEstimator() : FAIMECalc(std::make_unique<TAIMECalculator>(this)) {}

TSSEstimator::~TSSEstimator() = default;

void TSSEstimator::SetDOB(TDateTime aValue)
{
    if (aValue != FDOB)
    {
        FDOB = aValue;
        int m;
        DecodeDate(aValue, FBirthYear, m, FBirthDay);
        MarkChanged();
    }
}

void TSSEstimator::SetAnnualIncome(Currency aValue)
{
    SetChanged(FAnnualIncome, aValue, FChanged);
}

void TSSEstimator::SetRaises(double aValue)
{
    SetChanged(FRaises, aValue, FChanged);
}

void TSSEstimator::SetRaiseMethod(TPreRetireRaiseMethod aValue)
{
    SetChanged(FRaiseMethod, aValue, FChanged);
}

void TSSEstimator::SetRaiseDayOfTheYear(int aValue)
{
    SetChanged(FRaiseDayOfTheYear, aValue, FChanged);
}

void TSSEstimator::SetRaiseStartDate(TDateTime aValue)
{
    SetChanged(FRaiseStartDate, aValue, FChanged);
}

void TSSEstimator::SetUseMinimumRaise(bool aValue)
{
    SetChanged(FUseMinimumRaise, aValue, FChanged);
}

void TSSEstimator::SetMinimumAnnualRaise(double aValue)
{
    SetChanged(FMinimumAnnualRaise, aValue, FChanged);
}

void TSSEstimator::SetRetireAgeInt(int aValue)
{
    SetChanged(FRetireAgeInt, aValue, FChanged);
}

void TSSEstimator::SetRetireMonth(int aValue)
{
    SetChanged(FRetireMonth, aValue, FChanged);
}

void TSSEstimator::SetStartMethod(TSocialSecurityStartMethod aValue)
{
    SetChanged(FStartMethod, aValue, FChanged);
}

void TSSEstimator::SetManualStartAge(double aValue)
{
    SetChanged(FManualStartAge, aValue, FChanged);
}

void TSSEstimator::SetAdjustedStartAge(double aValue)
{
    SetChanged(FAdjustedStartAge, aValue, FChanged);
}

void TSSEstimator::SetValueMethod(TSocialSecurityValueMethod aValue)
{
    SetChanged(FValueMethod, aValue, FChanged);
}

void TSSEstimator::SetManualValue(Currency aValue)
{
    SetChanged(FManualValue, aValue, FChanged);
}

void TSSEstimator::SetPercentOfCalcValue(double aValue)
{
    SetChanged(FPercentOfCalcValue, aValue, FChanged);
}

void TSSEstimator::SetRetireCOLA(double aValue)
{
    SetChanged(FRetireCOLA, aValue, FChanged);
}

void TSSEstimator::SetPreRetirePercentCOLA(double aValue)
{
    SetChanged(FPreRetirePercentCOLA, aValue, FChanged);
    FEffectivePreRetireCOLA = FPreRetirePercentCOLA * 0.01;
}

void TSSEstimator::SetSubjectToWEP(bool aValue)
{
    SetChanged(FSubjectToWEP, aValue, FChanged);
}

void TSSEstimator::SetSubstantialEarningYears(int aValue)
{
    SetChanged(FSubstantialEarningYears, aValue, FChanged);
}

void TSSEstimator::SetNumIncomeYears(int aValue)
{
    SetChanged(FNumIncomeYears, aValue, FChanged);
}

TDateTime TSSEstimator::RetireDate() const
{
    return RetireDateFromAge(FRetireAgeInt, FRetireMonth, FDOB);
}

// ------------------------------------------------------------ results

Currency TSSEstimator::AIME()
{
    CalcIfChanged();
    return FAIME;
}

Currency TSSEstimator::PIA()
{
    CalcIfChanged();
    return FPIA;
}

Currency TSSEstimator::MonthlyValue()
{
    CalcIfChanged();
    return FMonthlyValue;
}

double TSSEstimator::StartAge()
{
    CalcIfChanged();
    return FStartAge;
}

TDateTime TSSEstimator::StartDate()
{
    CalcIfChanged();
    return FStartDate;
}

double TSSEstimator::SSFullRetireAge()
{
    CalcIfChanged();
    return FSSFullRetireAge;
}

TDateTime TSSEstimator::SSFullRetireDate()
{
    CalcIfChanged();
    return FSSFullRetireDate;
}

Currency TSSEstimator::PenaltyDollar()
{
    CalcIfChanged();
    return FPenaltyDollar;
}

double TSSEstimator::PenaltyPercent()
{
    CalcIfChanged();
    return FPenaltyPercent;
}

int TSSEstimator::MonthsEarly()
{
    CalcIfChanged();
    return FMonthsEarly;
}

int TSSEstimator::MonthsDelayed()
{
    CalcIfChanged();
    return FMonthsDelayed;
}

Currency TSSEstimator::MonthlyValueNextYear()
{
    CalcIfChanged();
    return FMonthlyValueNextYear;
}

Currency TSSEstimator::BenefitAtFileDate()
{
    CalcIfChanged();
    return FBenefitAtFileDate;
}

int TSSEstimator::SubstantialIncomeYears()
{
    CalcIfChanged();
    return UsedSubstantialYears();
}

TSSPIACalcDetails TSSEstimator::PIADetails()
{
    CalcIfChanged();
    return FDetails;
}

int TSSEstimator::UsedSubstantialYears() const
{
    // The WEP lowers only benefits payable for months up to December 2023
    // (Social Security Fairness Act): the estimate is the benefit of the
    // months it pays in a projection, from today on, also for a benefit
    // that started before 2024, so it never applies.
    return 30;
}

QString TSSEstimator::DOBError() const
{
    if (DateInValidRange(FDOB))
        return {};
    return u"The date of birth (%1) is out of range for a Social Security estimate. It must be between %2 and %3."_s.arg(
        FDOB > 0 ? DateToStr(FDOB) : u"not entered"_s, DateToStr(MinValidDate), DateToStr(MaxValidDate));
}

void TSSEstimator::Recalculate()
{
    if (FStartMethod == sssmNone || (FValueMethod == ssvmCalculate && !DateInValidRange(FDOB)))
    {
        FPenaltyDollar = Currency();
        FPenaltyPercent = 0;
        FMonthlyValue = FMonthlyValueNextYear = Currency();
        FMonthsEarly = FMonthsDelayed = 0;
        FChanged = false;
        return;
    }
    // SSA's full retirement age and its month: a person attains an age on
    // the day before the birthday, so one born on the 1st reaches it in the
    // month before, and one born on January 1 has the FRA of the year before.
    const TSSPIACalc ages(FDOB);
    FSSFullRetireAge = ages.FRA() / 12.0;
    FSSFullRetireDate = ages.FRADate().ToDate();

    const double retireAge = Years360Between(FDOB, RetireDate());
    double startAge = 0;
    switch (FStartMethod)
    {
    case sssmRetireAge: startAge = std::max(retireAge, 62.0); break;
    case sssmNoPenalty: startAge = std::min(std::max(FSSFullRetireAge, retireAge), 70.0); break;
    case sssmManualAge:
    case sssmScenario: startAge = std::clamp(FManualStartAge, 62.0, 70.0); break;
    default: throw Exception(u"undefined start method for Social Security: "_s + QString::number(FStartMethod));
    }

    const TDateTime d = IncDateByYears(FDOB, startAge);
    // A start at 62 and a month or later begins the day after; an earlier
    // one in the first month the person is 62 all month.
    if (FStartMethod == sssmNoPenalty && startAge <= FSSFullRetireAge)
        // The month no reduction applies: the month FRA is attained.
        FStartDate = FSSFullRetireDate;
    else if (startAge >= 62 + 1.0 / 12 - 1e-9)
        FStartDate = d + 1;
    else
        FStartDate = FBirthDay <= 2 ? LastDayOfMonthDate(d) : LastDayOfMonthAfter(1, d);
    FStartAge = Years360Between(FDOB, FStartDate);

    CalcMonthlyValue();

    if (FMonthlyValue > Currency() && FAdjustedStartAge > 0)
    {
        TDateTime newStart = 0;
        Currency newValue;
        CalcAdjAgeValue(FDOB, FStartAge, FMonthlyValue, FAdjustedStartAge, newStart, newValue);
        FStartDate = newStart;
        FMonthlyValue = newValue;
    }
    FChanged = false;
}

void TSSEstimator::CalcMonthlyValue()
{
    const int startYear = YearOf(FStartDate);
    const int currentYear = YearOf(Date());
    const long double cola = 1 + FRetireCOLA / 100;
    FMonthlyValueNextYear = Currency();
    if (FValueMethod != ssvmCalculate)
    {
        FMonthlyValue = FManualValue;
        if (FValueMethod == ssvmManualToday && currentYear < startYear)
            FMonthlyValue = Cents(FManualValue.ToExtended() * std::pow(cola, startYear - currentYear));
        return;
    }
    const TSSPIACalc ages(FDOB);
    // The PIA of the year of first eligibility (62 attained).
    const int eligibilityYear = ages.BendPointYear();
    FAIME = FAIMECalc->CalculateAIME(FStartDate);
    FPIA = CalcSSIncome(eligibilityYear, UsedSubstantialYears(), FEffectivePreRetireCOLA, FAIME, FDetails);

    // Months before or after FRA, to the month of 70 at most.
    const int fromFRA = ages.MonthsFromFRA(FStartDate);
    const double credit = GetAnnuaPostFRAAdjForBirthYear(ages.SSDOB().Year);
    FMonthsDelayed = credit > 0 ? std::max(0, fromFRA) : 0;
    FMonthsEarly = std::max(0, -fromFRA);
    FPenaltyPercent = FMonthsEarly > 0 ? EarlyPenaltyPercent(FMonthsEarly) : 0;
    FPenaltyDollar = FMonthsEarly > 0 ? Cents(FPIA.ToExtended() * FPenaltyPercent / 100) : Currency();
    // The benefit of a PIA: less the reduction or with the credits paid (in
    // the year of the claim those earned before it, from the January after
    // all of them, at 70 all at once), truncated to the dime.
    auto benefit = [&](Currency aPIA, int aCreditMonths) {
        if (FMonthsEarly > 0)
            return SSFloorToDime(aPIA - Cents(aPIA.ToExtended() * FPenaltyPercent / 100));
        return SSFloorToDime(SSMoney(aPIA.ToExtended() * (1 + credit * aCreditMonths)));
    };
    const int paidCredits = credit > 0 ? std::max(0, ages.CreditMonthsPaidAt(FStartDate)) : 0;
    FBenefitAtFileDate = benefit(FPIA, paidCredits);

    // SSA raises the PIA by every COLA from the year of first eligibility,
    // truncating it to the dime each time (the published ones, then the
    // assumed RetireCOLA), and pays the month's benefit to the dollar.
    auto paid = [&](Currency aBenefit) {
        return Currency(SSFloorToDollar(aBenefit.ToDouble() * FPercentOfCalcValue / 100));
    };
    auto piaIn = [&](int aYear) {
        return Currency(SSAmountWithCOLAs(FPIA.ToDouble(), eligibilityYear, aYear, FRetireCOLA));
    };
    FMonthlyValue = paid(benefit(piaIn(startYear), paidCredits));
    if (paidCredits < FMonthsDelayed)
        FMonthlyValueNextYear = paid(benefit(piaIn(startYear + 1), FMonthsDelayed));
}

void TSSEstimator::Assign(const TSSEstimator& aItem)
{
    if (&aItem == this)
        return;
    FDOB = aItem.FDOB;
    FBirthYear = aItem.FBirthYear;
    FBirthDay = aItem.FBirthDay;
    FAnnualIncome = aItem.FAnnualIncome;
    FRaises = aItem.FRaises;
    FRaiseMethod = aItem.FRaiseMethod;
    FRaiseDayOfTheYear = aItem.FRaiseDayOfTheYear;
    FRaiseStartDate = aItem.FRaiseStartDate;
    FUseMinimumRaise = aItem.FUseMinimumRaise;
    FMinimumAnnualRaise = aItem.FMinimumAnnualRaise;
    FRetireAgeInt = aItem.FRetireAgeInt;
    FRetireMonth = aItem.FRetireMonth;
    FStartMethod = aItem.FStartMethod;
    FManualStartAge = aItem.FManualStartAge;
    FAdjustedStartAge = aItem.FAdjustedStartAge;
    FValueMethod = aItem.FValueMethod;
    FManualValue = aItem.FManualValue;
    FPercentOfCalcValue = aItem.FPercentOfCalcValue;
    FRetireCOLA = aItem.FRetireCOLA;
    FPreRetirePercentCOLA = aItem.FPreRetirePercentCOLA;
    FEffectivePreRetireCOLA = aItem.FEffectivePreRetireCOLA;
    FSubjectToWEP = aItem.FSubjectToWEP;
    FSubstantialEarningYears = aItem.FSubstantialEarningYears;
    FNumIncomeYears = aItem.FNumIncomeYears;
    FAIME = aItem.FAIME;
    FPIA = aItem.FPIA;
    FAIMECalc->Assign(*aItem.FAIMECalc);
    FChanged = aItem.FChanged;
    FMonthlyValue = aItem.FMonthlyValue;
    FStartAge = aItem.FStartAge;
    FStartDate = aItem.FStartDate;
    FSSFullRetireAge = aItem.FSSFullRetireAge;
    FSSFullRetireDate = aItem.FSSFullRetireDate;
    FPenaltyDollar = aItem.FPenaltyDollar;
    FPenaltyPercent = aItem.FPenaltyPercent;
    FMonthsEarly = aItem.FMonthsEarly;
    FMonthsDelayed = aItem.FMonthsDelayed;
    FBenefitAtFileDate = aItem.FBenefitAtFileDate;
    FMonthlyValueNextYear = aItem.FMonthlyValueNextYear;
    FDetails = aItem.FDetails;
}
