#include "socialsecurity/SocialSecurityData.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Fields.h"
#include "socialsecurity/SSPIACalc.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSYearlyValues.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The growth of the earnings test's exempt amounts from one year of the
// test to the next.
constexpr double kExemptGrowth = 1.031795;
// Most years a person's earnings count toward the AIME; the total always
// divides by these many months.
constexpr int kAIMEYears = 35;
constexpr int kAIMEMonths = 420;
// The most years a projection adds (a working life and then some).
constexpr int kMaxProjectedYears = 100;

// Half a PIA truncated to the dime: a spouse's benefit at FRA.
Currency HalfToDime(Currency aPIA)
{
    return SSFloorToDime(SSMoney(aPIA.ToExtended() / 2));
}

// To the nearest $10, halves to the even multiple.
Currency RoundToTens(Currency aValue)
{
    return Currency::FromRaw(RoundHalfEven(aValue.ToExtended() / 10) * 10 * Currency::Scale);
}

// aTo = aFrom, skipped when aTo holds aFrom's very characters already. A
// scenario calculation copies the person into the thread's working copy
// for every scenario of a grid: assigning the same string again would
// count its reference up and down, and every thread of the grid would
// queue on that one shared count.
void AssignText(QString& aTo, const QString& aFrom)
{
    if (aTo.constData() != aFrom.constData() || aTo.size() != aFrom.size() || aTo.isNull() != aFrom.isNull())
        aTo = aFrom;
}

int CurrentYear()
{
    return YearOf(Date());
}

}   // namespace

// ------------------------------------------------------------ base person

void TSSBasePerson::SetDOB(TDateTime aValue)
{
    FDOB = aValue;
    FDOBValid = DateInValidRange(aValue);
    if (FDOBValid)
    {
        DecodeDate(aValue, FBirthYear, FBirthMonth, FBirthDayOfMonth);
        FSSBirthYear = static_cast<Word>(SSBirthYearOf(aValue));
        FCurrAge = Years360Between(Date(), aValue);
    }
    else
    {
        FBirthYear = FBirthMonth = FBirthDayOfMonth = FSSBirthYear = 0;
        FCurrAge = 0;
    }
}

int TSSBasePerson::RetireYear() const
{
    const TDateTime r = RetireDate();
    return r > 0 ? YearOf(r) : 0;
}

void TSSBasePerson::Assign(const TSSBasePerson& aSource)
{
    SetDOB(aSource.FDOB);
}

// ------------------------------------------------------- projected pay

void TSSPreRetireIncome::SetRaises(double aValue)
{
    FRaises = aValue;
    FRaiseFactor = 1 + aValue / 100;
}

int TSSPreRetireIncome::GetPayPeriodsBetweenDate(TDateTime aStart, TDateTime aEnd) const
{
    if (FPayPerYear < 1 || FPayPerYear > 365 || !(aEnd > aStart))
        return 0;
    TDateTimeList dates(false);
    dates.GenerateDateList(FPayPerYear, aStart, aEnd, false);
    return dates.Count() - 1;
}

int TSSPreRetireIncome::GetPayPeriodsThroughDate(TDateTime aDate) const
{
    return GetPayPeriodsBetweenDate(EndOfPriorYearDate(aDate), aDate);
}

void TSSPreRetireIncome::Assign(const TSSPreRetireIncome& aSource)
{
    FIncome = aSource.FIncome;
    FPayPerYear = aSource.FPayPerYear;
    SetRaises(aSource.FRaises);
}

// ------------------------------------------------------ earnings history

const TFields<TSSAnnualIncome>& TSSAnnualIncome::Fields()
{
    using F = TFieldRow<TSSAnnualIncome>;
    using A = TSSAnnualIncome;
    const QString dollars = u"$,0.00;($,0.00)"_s;
    static const TFields<TSSAnnualIncome> fields{
        F{u"Year"_s, &A::Year, u"Year"_s}.NotStored(),
        F{u"SSEarnings"_s, &A::SSEarnings, u"Earnings"_s, dollars}.NotStored(),
        F{u"MaxEarnings"_s, &A::MaxEarnings, u"Maximum Earnings"_s, dollars}.NotStored(),
        F{u"AvgWage"_s, &A::AvgWage, u"Average Wage Index"_s, dollars}.NotStored(),
        F{u"EarningsIndex"_s, &A::EarningsIndex, u"Index Factor"_s, u"0.0000"_s}.NotStored(),
        F{u"IndexedEarnings"_s, &A::IndexedEarnings, u"Indexed Earnings"_s, dollars}.NotStored(),
        F{u"HasSubstantialEarnings"_s, &A::HasSubstantialEarnings, u"Substantial Earnings"_s}.NotStored(),
    };
    return fields;
}

TSSAnnualEarnings::TSSAnnualEarnings(const TSSBasePerson* aPerson) : FPerson(aPerson), FPrevYear(CurrentYear() - 1) {}

void TSSAnnualEarnings::GetSSEarningsMinMaxYear(TDateTime aDOB, int& aMinYear, int& aMaxYear)
{
    const int birthYear = YearOf(aDOB);
    aMinYear = birthYear + 16;
    aMaxYear = birthYear + 70;
}

void TSSAnnualEarnings::SetCOLA(double aValue)
{
    FCOLA = aValue;
    FCOLAFactor = 1 + aValue / 100;
}

void TSSAnnualEarnings::SortByYear()
{
    FItems.Sort([](const TSSAnnualIncome& a, const TSSAnnualIncome& b) { return a.Year < b.Year; });
}

void TSSAnnualEarnings::SelectLastIncome()
{
    FLastIncome = nullptr;
    for (TSSAnnualIncome* item : FItems)
        if (item->SSEarnings >= Currency() && (!FLastIncome || item->Year >= FLastIncome->Year))
            FLastIncome = item;
}

void TSSAnnualEarnings::Changed()
{
    if (FUpdateCount == 0)
        SortByYear();
    SelectLastIncome();
}

void TSSAnnualEarnings::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

TSSAnnualIncome* TSSAnnualEarnings::Add(int aYear, Currency aIncome)
{
    if (TSSAnnualIncome* item = ByYear(aYear))
    {
        item->SSEarnings = aIncome;
        SelectLastIncome();
        return item;
    }
    auto item = std::make_unique<TSSAnnualIncome>();
    item->Year = aYear;
    item->SSEarnings = aIncome;
    TSSAnnualIncome* p = item.get();
    FItems.Add(std::move(item));
    Changed();
    return p;
}

TSSAnnualIncome* TSSAnnualEarnings::Add()
{
    TSSAnnualIncome* p = new TSSAnnualIncome;
    FItems.Add(p);
    Changed();
    return p;
}

int TSSAnnualEarnings::IndexByYear(int aYear) const
{
    // The list is sorted by year outside an update; during one, search it
    // all.
    if (FUpdateCount == 0)
    {
        int lo = 0, hi = FItems.Count() - 1;
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            const int y = FItems.Items(mid)->Year;
            if (y == aYear)
                return mid;
            if (y < aYear)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return -1;
    }
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.Items(i)->Year == aYear)
            return i;
    return -1;
}

TSSAnnualIncome* TSSAnnualEarnings::ByYear(int aYear) const
{
    const int i = IndexByYear(aYear);
    return i >= 0 ? FItems.Items(i) : nullptr;
}

void TSSAnnualEarnings::DeleteByYear(int aYear)
{
    const int i = IndexByYear(aYear);
    if (i >= 0)
    {
        FItems.Delete(i);
        Changed();
    }
}

void TSSAnnualEarnings::Clear()
{
    FItems.Clear();
    FLastIncome = nullptr;
}

Currency TSSAnnualEarnings::IncomeByYear(int aYear) const
{
    const TSSAnnualIncome* item = ByYear(aYear);
    return item ? item->SSEarnings : Currency(-1);
}

Currency TSSAnnualEarnings::GetAnnualIncomeByYear(int aYear)
{
    AddTemporaryYears();
    const Currency result = IncomeByYear(aYear);
    RemoveTemporaryYears();
    return result;
}

Currency TSSAnnualEarnings::CalcIncomeByYear(int aYear) const
{
    if (!FLastIncome || aYear <= FLastIncome->Year || FLastIncome->Year < FPrevYear)
        return Currency();
    // Grown a year at a time from the last item, to a whole dollar; the
    // projection stops at Currency's range for absurd inputs.
    return SSProjectedAmount(FLastIncome->SSEarnings, FCOLAFactor, aYear - FLastIncome->Year, 1);
}

void TSSAnnualEarnings::AddTemporaryYears()
{
    const int first = FItems.Count() > 0 ? FItems.Last()->Year + 1 : FStartYear;
    // Earnings are counted up to age 70 at the latest; a damaged end year
    // (a stored 1e9) must not make the projection run away.
    int last = FEndYear;
    if (FPerson && FPerson->DOBValid())
        last = std::min(last, static_cast<int>(FPerson->BirthYear()) + 70);
    last = std::min(last, first + kMaxProjectedYears - 1);
    for (int y = first; y <= last; ++y)
        Add(y, CalcIncomeByYear(y))->Temporary = true;
}

void TSSAnnualEarnings::RemoveTemporaryYears()
{
    bool removed = false;
    for (int i = FItems.Count() - 1; i >= 0; --i)
        if (FItems.Items(i)->Temporary)
        {
            FItems.Delete(i);
            removed = true;
        }
    if (removed)
        Changed();
}

bool TSSAnnualEarnings::HasEarnings() const
{
    for (const TSSAnnualIncome* item : FItems)
        if (item->SSEarnings > Currency())
            return true;
    return false;
}

Currency TSSAnnualEarnings::CountedEarnings(const TSSAnnualIncome& aItem) const
{
    // Negative earnings (a typing slip) count as none: they must not lower
    // the AIME below what the other years give.
    Currency e = std::max(aItem.SSEarnings, Currency());
    const TDateTime retireDate = FPerson ? FPerson->RetireDate() : 0;
    if (retireDate > 0)
    {
        const int retireYear = YearOf(retireDate);
        if (FAdjustRetireYearIncome && aItem.Year == retireYear)
            e = SSMoney(e.ToExtended() / 12 * MonthOf(retireDate));
        else if (aItem.Year > retireYear)
            e = Currency();
    }
    return e;
}

void TSSAnnualEarnings::IndexEarnings()
{
    // Indexed to the year 60 is attained (the year before for a birthday on
    // January 1).
    const int indexYear = (FPerson ? FPerson->SSBirthYear() : 0) + 60;
    const Currency indexWage = SSAvgWageForYear(indexYear);
    for (TSSAnnualIncome* item : FItems)
    {
        const Word year = static_cast<Word>(std::clamp(item->Year, 0, 0xFFFF));
        item->MaxEarnings = SSWageBaseForYear(year);
        item->HasSubstantialEarnings = item->SSEarnings >= SSSubstantialEarningsForYear(year);
        const Currency counted = std::min(CountedEarnings(*item), item->MaxEarnings);
        if (item->Year < indexYear)
        {
            item->AvgWage = SSAvgWageForYear(item->Year);
            // Years without a published index (before 1951) are not
            // indexed: they count nothing rather than a negative factor.
            item->EarningsIndex = item->AvgWage > Currency() ? indexWage / item->AvgWage : 0;
            item->IndexedEarnings = RoundCurrencyToCents(SSMoney(item->EarningsIndex * counted.ToExtended()));
        }
        else
        {
            item->AvgWage = indexWage;
            item->EarningsIndex = 1;
            item->IndexedEarnings = counted;
        }
    }
}

Currency TSSAnnualEarnings::CalcAvgIndexedMonthlyEarnings(TDateTime aLastIncomeDate)
{
    AddTemporaryYears();
    IndexEarnings();
    BeginUpdate();
    FItems.Sort(
        [](const TSSAnnualIncome& a, const TSSAnnualIncome& b) { return a.IndexedEarnings < b.IndexedEarnings; });
    const int lastYear = YearOf(aLastIncomeDate);
    const TDateTime retireDate = FPerson ? FPerson->RetireDate() : 0;
    const int retireYear = retireDate > 0 ? YearOf(retireDate) : lastYear;
    Currency sum;
    int counted = 0;
    for (int i = FItems.Count() - 1; i >= 0 && counted < kAIMEYears; --i)
    {
        const TSSAnnualIncome* item = FItems.Items(i);
        if (item->Year > lastYear || item->Year > retireYear || item->Year < FStartYear || item->Year > FEndYear)
            continue;
        sum += item->IndexedEarnings;
        ++counted;
    }
    EndUpdate();
    RemoveTemporaryYears();
    // Down to the whole dollar.
    const std::int64_t divisor = static_cast<std::int64_t>(kAIMEMonths) * Currency::Scale;
    return Currency::FromRaw(sum.Raw() / divisor * Currency::Scale);
}

int TSSAnnualEarnings::SubstantialEarningYears()
{
    AddTemporaryYears();
    IndexEarnings();
    int count = 0;
    for (const TSSAnnualIncome* item : FItems)
        if (item->HasSubstantialEarnings)
            ++count;
    RemoveTemporaryYears();
    return count;
}

void TSSAnnualEarnings::Assign(const TSSAnnualEarnings& aSource)
{
    if (&aSource == this)
        return;
    BeginUpdate();
    FItems.Clear();
    FStartYear = aSource.FStartYear;
    FEndYear = aSource.FEndYear;
    FAdjustRetireYearIncome = aSource.FAdjustRetireYearIncome;
    SetCOLA(aSource.FCOLA);
    for (const TSSAnnualIncome* item : aSource.FItems)
        FItems.Add(std::make_unique<TSSAnnualIncome>(*item));
    EndUpdate();
    Changed();
}

// ------------------------------------------------------- person inputs

TSSPersonData::TSSPersonData(TClientSpouse aCS) : FCS(aCS), FEarnings(this) {}

QString TSSPersonData::FirstName() const
{
    return FFirstName.isEmpty() ? SSPersonWord(FCS) : FFirstName;
}

void TSSPersonData::CheckData(TSSErrors& aErrors) const
{
    const QString who = SSPersonWord(FCS).toLower();
    if (!DOBValid())
    {
        const QString range = u" It must be between %1 and %2."_s.arg(DateToStr(MinValidDate), DateToStr(MaxValidDate));
        if (DOB() < 0)
            aErrors.Add(FCS, u"The %1's DOB is not entered."_s.arg(who) + range);
        else
            aErrors.Add(FCS, u"The %1' DOB is out of range."_s.arg(who) + range);
    }
    if (!(FLifeExpectAge >= 62))
        aErrors.Add(FCS, u"The %1's life expectancy age must be at least %2."_s.arg(who).arg(62));
    const double ageNow = DOBValid() ? Years360Between(DOB(), Now()) : 0;
    if (ageNow >= 70 && (FBenefitMethod == ssbmProjectedValue || FBenefitMethod == ssbmHistoricalIncome))
    {
        aErrors.Add(FCS, u"The %1 is already age 70. Set the Benefit Method to Currently Receiving Benefits and "
                         u"enter the amount they are receiving."_s.arg(who));
        return;
    }
    switch (FBenefitMethod)
    {
    case ssbmProjectedValue:
        if (!(FSSIncomeFRA > Currency()))
            aErrors.Add(FCS, u"Enter the projected value for the %1's FRA income."_s.arg(who));
        break;
    case ssbmHistoricalIncome:
        if (!FEarnings.HasEarnings())
            aErrors.Add(FCS, u"Historical earnings not entered for %1"_s.arg(who));
        break;
    case ssbmMonthlyIncome:
        if (!(FCurrentBenefit > Currency()))
            aErrors.Add(FCS, u"Enter the value for the %1's current benefit."_s.arg(who));
        if (CurrAge() < 62)
            aErrors.Add(FCS, u"The %1's age must be at least 62 years old to illustrate a current benefit."_s.arg(who));
        break;
    case ssbmNone: break;
    }
}

void TSSPersonData::Assign(const TSSPersonData& aSource)
{
    if (&aSource == this)
        return;
    TSSBasePerson::Assign(aSource);
    FLifeExpectAge = aSource.FLifeExpectAge;
    FBenefitMethod = aSource.FBenefitMethod;
    FSSIncomeFRA = aSource.FSSIncomeFRA;
    // As FirstName() gives it (the word for the person when empty).
    if (aSource.FFirstName.isEmpty())
        FFirstName = SSPersonWord(aSource.FCS);
    else
        AssignText(FFirstName, aSource.FFirstName);
    FSubjectToWEP = aSource.FSubjectToWEP;
    FWEPYears = aSource.FWEPYears;
    FIncome.Assign(aSource.FIncome);
    FCurrentBenefit = aSource.FCurrentBenefit;
    FEarnings.Assign(aSource.FEarnings);
}

// ------------------------------------------------------ GPO pension

void TSSPensionIncomes::Calculate()
{
    FItems.clear();
    FHasIncome = Income() > Currency();
    if (!FHasIncome || !FPerson || !FPerson->DOBValid() || FStartMonth < 1 || FStartMonth > 12)
        return;
    const TDateTime lifeExpect = FPerson->LifeExpectDate();
    TDateTime date = FirstDayOfMonthDate(RetireDateFromAge(FStartAge, FStartMonth, FPerson->DOB()));
    Currency income = Income();
    if (FAnnualIncrease <= 0)
    {
        FItems.push_back({date, income, {}});
        FItems.push_back({lifeExpect, income, {}});
    }
    else
    {
        const Currency step = RoundCurrencyToCents(SSMoney(FAnnualIncrease * income.ToExtended()));
        const double factor = 1 + FAnnualIncrease;
        // At most one item a year for 150 years: a life expectancy far out
        // (a typing slip) must not run away.
        for (int n = 0; date <= lifeExpect && n < 150; ++n)
        {
            FItems.push_back({date, income, {}});
            date = IncMonth(date, 12);
            income = FIsCompounded ? SSMoney(income.ToExtended() * factor) : income + step;
        }
        if (!FItems.empty() && lifeExpect > FItems.back().Date)
            FItems.push_back({lifeExpect, income, {}});
    }
    for (TSSPensionIncome& item : FItems)
        item.GPOReduction = SSOffsetsApplyInMonth(item.Date)
                                ? RoundCurrencyToCents(SSMoney(item.Income.ToExtended() * 2 / 3))
                                : Currency();
}

Currency TSSPensionIncomes::GetGPOReductionByDate(TDateTime aDate) const
{
    if (!FPerson || !FPerson->DOBValid() || !SSOffsetsApplyInMonth(aDate))
        return Currency();
    Currency result;
    for (const TSSPensionIncome& item : FItems)
        if (item.Date <= aDate)
            result = item.GPOReduction;
    return result;
}

void TSSPensionIncomes::Assign(const TSSPensionIncomes& aSource)
{
    FIncome = aSource.FIncome;
    FSubjectToGPO = aSource.FSubjectToGPO;
    FStartAge = aSource.FStartAge;
    FStartMonth = aSource.FStartMonth;
    FAnnualIncrease = aSource.FAnnualIncrease;
    FIsCompounded = aSource.FIsCompounded;
    FHasIncome = aSource.FHasIncome;
    FItems = aSource.FItems;
}

// ------------------------------------------------- earnings-test years

TSSPersonIncomeYear::TSSPersonIncomeYear(int aYear, bool aIsFRAYear, Currency aIncome, Currency aLoEarningsTest,
                                         Currency aHiEarningsTest)
    : Year(aYear), IsFRAYear(aIsFRAYear), Income(aIncome), LoEarningsTest(aLoEarningsTest),
      HiEarningsTest(aHiEarningsTest)
{
    AboveLoEarningsTest = std::max(Currency(), aIncome - aLoEarningsTest);
    AboveHiEarningsTest = std::max(Currency(), aIncome - aHiEarningsTest);
    ExceedsLoEarningsTest = AboveLoEarningsTest > Currency();
    ExceedsHiEarningsTest = AboveHiEarningsTest > Currency();
    if (ExceedsLoEarningsTest)
    {
        // $1 withheld for every $2 above the lower amount, $1 for every $3
        // above the higher one in the year of FRA.
        LoEarningsReduction = RoundCurrencyToCents(SSMoney(AboveLoEarningsTest.ToExtended() / 2));
        HiEarningsReduction =
            ExceedsHiEarningsTest ? RoundCurrencyToCents(SSMoney(AboveHiEarningsTest.ToExtended() / 3)) : Currency();
    }
    EarningsReduction = IsFRAYear ? HiEarningsReduction : LoEarningsReduction;
    HasEarningsReduction = EarningsReduction > Currency();
}

const TFields<TSSPersonIncomeYear>& TSSPersonIncomeYear::Fields()
{
    using F = TFieldRow<TSSPersonIncomeYear>;
    using A = TSSPersonIncomeYear;
    const QString dollars = u"$,0;($,0)"_s;
    static const TFields<TSSPersonIncomeYear> fields{
        F{u"Year"_s, &A::Year, u"Year"_s}.NotStored(),
        F{u"IsFRAYear"_s, &A::IsFRAYear, u"FRA Year"_s}.NotStored(),
        F{u"Income"_s, &A::Income, u"Earnings"_s, dollars}.NotStored(),
        F{u"LoEarningsTest"_s, &A::LoEarningsTest, u"Exempt Amount"_s, dollars}.NotStored(),
        F{u"HiEarningsTest"_s, &A::HiEarningsTest, u"Exempt Amount in FRA Year"_s, dollars}.NotStored(),
        F{u"EarningsReduction"_s, &A::EarningsReduction, u"Benefits Withheld"_s, dollars}.NotStored(),
        F{u"HasEarningsReduction"_s, &A::HasEarningsReduction, u"Reduced"_s}.NotStored(),
    };
    return fields;
}

TSSPersonIncomeYear* TSSPersonIncomeYears::GetByYear(int aYear) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Year == aYear)
            return Items(i);
    return nullptr;
}

Currency TSSPersonIncomeYears::ReductionByYear(int aYear) const
{
    const TSSPersonIncomeYear* y = GetByYear(aYear);
    return y ? y->EarningsReduction : Currency();
}

void TSSPersonIncomeYears::Assign(const TSSPersonIncomeYears& aSource)
{
    if (&aSource == this)
        return;
    Clear();
    for (const TSSPersonIncomeYear* y : aSource)
        Add(std::make_unique<TSSPersonIncomeYear>(*y));
}

// ------------------------------------------------------------ person

TSSPerson::TSSPerson(TClientSpouse aCS) : TSSPersonData(aCS), FPension(this) {}

const TFields<TSSPerson>& TSSPerson::Fields()
{
    using F = TFieldRow<TSSPerson>;
    using A = TSSPerson;
    const QString dollars = u"$,0.00;($,0.00)"_s;
    const QString years = u"0.00"_s;
    static const TFields<TSSPerson> fields{
        F{u"FirstName"_s, &A::FirstName, &A::SetFirstName, u"First Name"_s}.NotStored(),
        F{u"DOB"_s, TFieldKind::Date, &A::DOB, &A::SetDOB, u"Date of Birth"_s}.NotStored(),
        F{u"LifeExpectAge"_s, &A::LifeExpectAge, &A::SetLifeExpectAge, u"Life Expectancy Age"_s, years}.Column(
            u"LifeExpectAge"_s),
        F{u"BenefitMethod"_s, &A::BenefitMethod, &A::SetBenefitMethod, SSBenefitMethodNames(), u"Benefit Method"_s}
            .Column(u"BenefitStatus_ID"_s),
        F{u"SSIncomeFRA"_s, &A::SSIncomeFRA, &A::SetSSIncomeFRA, u"Benefit at FRA"_s, dollars}.Column(u"SSFRA"_s),
        F{u"CurrentBenefit"_s, &A::CurrentBenefit, &A::SetCurrentBenefit, u"Current Monthly Benefit"_s, dollars}.Column(
            u"MonthlyBenefit"_s),
        F{u"SubjectToWEP"_s, &A::SubjectToWEP, &A::SetSubjectToWEP, u"Subject to WEP"_s}.Column(u"HasWEP"_s),
        F{u"WEPYears"_s, &A::WEPYears, &A::SetWEPYears, u"Years of Substantial Earnings"_s}.Column(u"WEPYears"_s),
        F{u"SubjectToGPO"_s, [](const A& a) { return a.Pension().SubjectToGPO(); },
          [](A& a, bool v) { a.Pension().SetSubjectToGPO(v); }, u"Subject to GPO"_s}
            .Column(u"HasGPO"_s),
        F{u"Pension"_s, [](const A& a) { return a.Pension().EnteredIncome(); },
          [](A& a, Currency v) { a.Pension().SetIncome(v); }, u"Monthly Pension"_s, dollars}
            .Column(u"Pension"_s),
        F{u"PensionStartAge"_s, [](const A& a) { return a.Pension().StartAge(); },
          [](A& a, int v) { a.Pension().SetStartAge(v); }, u"Pension Start Age"_s}
            .Column(u"PensionStartAge"_s),
        F{u"PensionStartMonth"_s, [](const A& a) { return a.Pension().StartMonth(); },
          [](A& a, int v) { a.Pension().SetStartMonth(v); }, u"Pension Start Month"_s}
            .Column(u"PensionStartMonth"_s),
        F{u"PensionAnnualInc"_s, [](const A& a) { return a.Pension().AnnualIncrease(); },
          [](A& a, double v) { a.Pension().SetAnnualIncrease(v); }, u"Annual Pension Increase"_s}
            .Column(u"PensionAnnualInc"_s),
        F{u"PensionIncCompound"_s, [](const A& a) { return a.Pension().IsCompounded(); },
          [](A& a, bool v) { a.Pension().SetIsCompounded(v); }, u"Compounded"_s}
            .Column(u"PensionIncCompound"_s),
        F{u"EarningsStartYear"_s, [](const A& a) { return static_cast<double>(a.Earnings().StartYear()); },
          [](A& a, double v) { a.Earnings().SetStartYear(static_cast<int>(std::lround(v))); }, u"Earnings From"_s}
            .Column(u"EarningsStartYear"_s),
        F{u"EarningsEndYear"_s, [](const A& a) { return static_cast<double>(a.Earnings().EndYear()); },
          [](A& a, double v) { a.Earnings().SetEndYear(static_cast<int>(std::lround(v))); }, u"Earnings Through"_s}
            .Column(u"EarningsEndYear"_s),
        F{u"EarningsInc"_s, [](const A& a) { return a.Earnings().COLA(); },
          [](A& a, double v) { a.Earnings().SetCOLA(v); }, u"Earnings Increase"_s}
            .Column(u"EarningsInc"_s),
        F{u"RetireAge"_s, &A::RetireAge, &A::SetRetireAge, u"Retirement Age"_s}.NotStored(),
        F{u"RetireMonth"_s, &A::RetireMonth, &A::SetRetireMonth, u"Retirement Month"_s}.NotStored(),
        // Results, for pages and reports.
        F{u"FRADescrip"_s, &A::FRADescrip, nullptr, u"Full Retirement Age"_s}.NotStored(),
        F{u"FRADate"_s, TFieldKind::Date, &A::FRADate, nullptr, u"FRA Date"_s}.NotStored(),
        F{u"PIA"_s, &A::PIA, nullptr, u"PIA"_s, dollars}.NotStored(),
        F{u"SSIncomeAge62"_s, &A::SSIncomeAge62, nullptr, u"Benefit at 62"_s, dollars}.NotStored(),
        F{u"SSIncomeAge70"_s, &A::SSIncomeAge70, nullptr, u"Benefit at 70"_s, dollars}.NotStored(),
    };
    return fields;
}

TDateTime TSSPerson::RetireDate() const
{
    if (!DOBValid() || FRetireMonth < 1 || FRetireMonth > 12 || FRetireAge < 0 || FRetireAge > 200)
        return 0;
    return RetireDateFromAge(FRetireAge, FRetireMonth, DOB());
}

bool TSSPerson::HasCalculatedBenefit() const
{
    return BenefitMethod() == ssbmProjectedValue || BenefitMethod() == ssbmHistoricalIncome;
}

void TSSPerson::Clear()
{
    FCurrAge = 0;
    FAge62Date = FEarliestStartDate = FFRADate = FFRAYearMonth = FFRAFirstDayOfMonth = 0;
    FEarliestStartYear = 0;
    FFRAYear = FFRAMonth = 0;
    FFRA = FSurvivorFRA = 0;
    FFRADescrip.clear();
    FAge70Date = FLifeExpectDate = 0;
    FLifeExpectYear = 0;
    FYears.Clear();
    FEarningsTestActive = false;
    FEarningsTestFirstYear = FEarningsTestLastYear = 0;
    FEligibilityYear = FPIAFirstYear = 0;
    FPIAThrough.clear();
}

void TSSPerson::Calculate()
{
    FYears.Clear();
    FEligibilityYear = FPIAFirstYear = 0;
    FPIAThrough.clear();
    FEarningsTestActive = false;
    FEarningsTestFirstYear = FEarningsTestLastYear = 0;
    if (!DOBValid())
    {
        FCurrAge = -1;
        FAge62Date = FFRADate = FFRAFirstDayOfMonth = FAge70Date = FLifeExpectDate = -1;
        FFRA = -1;
        FPIA = FSSIncomeAge62 = FSSIncomeAge70 = Currency(-1);
        FSSDayOfMonth = ssdom2ndWed;
        FFRADescrip.clear();
        FFRAYear = FFRAMonth = 0;
        FLifeExpectYear = 0;
        FEarliestStartDate = 0;
        FEarliestStartYear = 0;
        FPension.Clear();
        return;
    }
    FCurrAge = Years360Between(DOB(), Date());
    FSSDayOfMonth = GetSSPaymentDayOfMonth(BirthDayOfMonth());
    TSSPIACalc calc(DOB());
    FAge62Date = calc.Age62Date().ToDate();
    FEligibilityYear = calc.BendPointYear();
    FEarliestStartDate = calc.EarliestStartDate().ToDate();
    FEarliestStartYear = calc.EarliestStartDate().Year;
    FFRAYear = calc.FRADate().Year;
    FFRAMonth = calc.FRADate().Month;
    FFRADate = calc.FRADate().ToDate();
    FFRAYearMonth = FFRAFirstDayOfMonth = FirstDayOfMonthDate(FFRADate);
    FFRA = calc.FRA() / 12.0;
    FSurvivorFRA = calc.SurvivorFRA() / 12.0;
    // A life expectancy beyond any calendar the dates can hold stays at the
    // DOB plus 200 years.
    const double lifeAge = std::isfinite(LifeExpectAge()) ? std::clamp(LifeExpectAge(), 0.0, 200.0) : 0.0;
    FLifeExpectDate = std::trunc(IncDateByYears(DOB(), lifeAge));
    FLifeExpectYear = YearOf(FLifeExpectDate);
    FAge70Date = calc.Age70Date().ToDate();

    const int fraYears = calc.FRA() / 12;
    const int fraMonths = calc.FRA() % 12;
    FFRADescrip = QString::number(fraYears) + u" years"_s;
    if (fraMonths > 0)
        FFRADescrip += u", %1 month%2"_s.arg(fraMonths).arg(fraMonths == 1 ? u""_s : u"s"_s);

    calc.SetSubjectToWEP(SubjectToWEP());
    calc.SetPensionIncome(FPension.Income());
    switch (BenefitMethod())
    {
    case ssbmProjectedValue:
        calc.SetSSIncomeFRA(SSIncomeFRA());
        calc.SetWEPYears(WEPYears());
        FPIA = calc.PIACalc();
        break;
    case ssbmHistoricalIncome: {
        // The PIA of every year of earnings, and the PIAs of the initial
        // computation and of each recomputation: with the earnings through
        // the year before 62 (a claim at 62), then one year more each.
        const int lastYear = BirthYear() + 70;
        FPIAFirstYear = FEligibilityYear - 1;
        for (int y = FPIAFirstYear; y <= lastYear; ++y)
        {
            TSSPIACalc through(DOB());
            through.SetAIME(Earnings().CalcAvgIndexedMonthlyEarnings(EncodeDate(y, 12, 31)));
            FPIAThrough.push_back(through.SSIncomeFRA());
        }
        calc.SetAIME(Earnings().CalcAvgIndexedMonthlyEarnings(EncodeDate(lastYear, 12, 31)));
        const int years = Earnings().SubstantialEarningYears();
        SetWEPYears(years);
        SetSSIncomeFRA(calc.SSIncomeFRA());
        calc.SetWEPYears(years);
        FPIA = calc.PIACalc();
        break;
    }
    case ssbmMonthlyIncome:
    case ssbmNone: FPIA = Currency(); break;
    }
    if (HasCalculatedBenefit())
    {
        calc.SetSSIncomeFRA(FPIA);
        FSSIncomeAge62 = calc.SSIncomeAge62();
        FSSIncomeAge70 = calc.SSIncomeAge70();
    }
    CalcIncomeUntilRetire(FEarliestStartDate);
    FPension.Calculate();
}

Currency TSSPerson::IncomeForYear(int aYear)
{
    switch (BenefitMethod())
    {
    case ssbmProjectedValue:
        return SSMoney(Income().AnnualIncome().ToExtended() *
                     std::pow(static_cast<long double>(Income().RaiseFactor()), std::max(0, aYear - CurrentYear())));
    case ssbmHistoricalIncome: return std::max(Currency(), Earnings().GetAnnualIncomeByYear(aYear));
    default: return Currency();
    }
}

Currency TSSPerson::IncomeBetween(TDateTime aStart, TDateTime aEnd)
{
    switch (BenefitMethod())
    {
    case ssbmHistoricalIncome:
        return SSMoney(IncomeForYear(YearOf(aStart)).ToExtended() / 12 * (CalendarMonthsBetween(aStart, aEnd) + 1));
    case ssbmProjectedValue:
        return SSMoney(
            static_cast<long double>(Income().GetPayPeriodsBetweenDate(aStart, aEnd)) * Income().Income().ToExtended() *
            std::pow(static_cast<long double>(Income().RaiseFactor()), std::max(0, YearOf(aStart) - CurrentYear())));
    default: return Currency();
    }
}

void TSSPerson::CalcIncomeUntilRetire(TDateTime aBenefitStartDate)
{
    FEarningsTestActive = false;
    FEarningsTestFirstYear = FEarningsTestLastYear = 0;
    const TDateTime retire = RetireDate();
    if (retire <= 0)
        return;
    const int retireYear = YearOf(retire);
    const int startYear = YearOf(aBenefitStartDate);
    const TDateTime beforeFRAMonth = LastDayOfPriorMonth(FFRADate);
    const int beforeFRAYear = YearOf(beforeFRAMonth);
    const int first = std::max(CurrentYear(), startYear);
    const int last = std::min(static_cast<int>(FFRAYear), retireYear);
    if (!(IncomeForYear(first) > Currency()))
        return;
    long double lo = TSSEarningsTest::LoEarningsTest(static_cast<Word>(std::clamp(first, 0, 0xFFFF))).ToExtended();
    long double hi = TSSEarningsTest::HiEarningsTest(static_cast<Word>(std::clamp(first, 0, 0xFFFF))).ToExtended();
    for (int y = first; y <= last; ++y)
    {
        Currency income;
        if (y < last)
            income = IncomeForYear(y);
        else if (y == startYear)
            income = retire < aBenefitStartDate ? Currency() : IncomeBetween(aBenefitStartDate, retire);
        else if (y == beforeFRAYear)
            income = retireYear == beforeFRAYear
                         ? IncomeBetween(EncodeDate(retireYear, 1, 1), std::min(retire, beforeFRAMonth))
                         : IncomeBetween(EncodeDate(beforeFRAYear, 1, 1), beforeFRAMonth);
        else
            income = IncomeBetween(EncodeDate(retireYear, 1, 1), retire);
        auto* year = new TSSPersonIncomeYear(y, y == FFRAYear, income, RoundToTens(SSMoney(lo)), RoundToTens(SSMoney(hi)));
        FYears.Add(year);
        if (year->HasEarningsReduction)
        {
            FEarningsTestActive = true;
            if (FEarningsTestFirstYear == 0)
                FEarningsTestFirstYear = static_cast<Word>(y);
            FEarningsTestLastYear = static_cast<Word>(y);
        }
        // Kept to four decimals, grown from the first year's amounts.
        lo = SSMoney(lo * kExemptGrowth).ToExtended();
        hi = SSMoney(hi * kExemptGrowth).ToExtended();
    }
}

void TSSPerson::StartBenefitsAt(TDateTime aBenefitStartDate)
{
    FYears.Clear();
    CalcIncomeUntilRetire(aBenefitStartDate);
}

Currency TSSPerson::CalcMonthlyBenefitAtDate(Currency aPIA, TDateTime aDate, int& aMonthsAdj) const
{
    TSSPIACalc calc(DOB());
    calc.SetSSIncomeFRA(aPIA);
    return calc.MonthlyBenefitAtDate(aDate, aMonthsAdj);
}

Currency TSSPerson::CalcAdjustedBenefit(Currency aPIA, int aMonthsAdj) const
{
    if (BenefitMethod() == ssbmMonthlyIncome)
        return CurrentBenefit();
    return SSAdjustForClaimMonths(aPIA, aMonthsAdj, SSDelayedCreditPerMonth(SSBirthYear()));
}

Currency TSSPerson::CalcFromHistoricalIncome(TDateTime /*aRetireDate*/, TDateTime aIncomeStartDate, int& aMonthsAdj)
{
    // The earnings through the year before the benefit's first month count.
    TSSPIACalc calc(DOB());
    return calc.AdjustedAmountAtDate(PIAWithEarningsThrough(YearOf(aIncomeStartDate) - 1), aIncomeStartDate, aMonthsAdj);
}

int TSSPerson::COLABaseYear() const
{
    if (BenefitMethod() == ssbmHistoricalIncome && FEligibilityYear > 0)
        return FEligibilityYear;
    return CurrentYear();
}

Currency TSSPerson::PIAWithEarningsThrough(int aLastYear)
{
    if (BenefitMethod() != ssbmHistoricalIncome || !DOBValid())
        return FPIA;
    if (FPIAThrough.empty())
    {
        TSSPIACalc calc(DOB());
        calc.SetAIME(Earnings().CalcAvgIndexedMonthlyEarnings(EncodeDate(std::clamp(aLastYear, 1, 9999), 12, 31)));
        return calc.SSIncomeFRA();
    }
    const int last = FPIAFirstYear + static_cast<int>(FPIAThrough.size()) - 1;
    return FPIAThrough[static_cast<std::size_t>(std::clamp(aLastYear, FPIAFirstYear, last) - FPIAFirstYear)];
}

void TSSPerson::OwnBenefitSchedule(TDateTime aDate, double& aFirst, std::vector<TSSIncomeStep>& aSteps, int& aMonthsAdj)
{
    aSteps.clear();
    aFirst = 0;
    aMonthsAdj = 0;
    if (!DOBValid() || !HasCalculatedBenefit())
        return;
    TSSPIACalc calc(DOB());
    const int claimYear = YearOf(aDate);
    aFirst = calc.AdjustedAmountAtDate(PIAWithEarningsThrough(claimYear - 1), aDate, aMonthsAdj).ToDouble();
    if (aFirst <= 0)
        return;
    // From each January after the claim: the credits of the claim's year
    // and, from an earnings history, the PIA with one more year of
    // earnings, while either raises the benefit.
    // Earnings count up to age 70 (the earnings' own range).
    const int lastYear = BenefitMethod() == ssbmHistoricalIncome ? BirthYear() + 71 : claimYear + 1;
    double previous = aFirst;
    for (int y = claimYear + 1; y <= lastYear; ++y)
    {
        int months = 0;
        const double amount =
            calc.AdjustedAmountAtDate(PIAWithEarningsThrough(y - 1), aDate, months, true).ToDouble();
        if (amount > previous)
        {
            aSteps.push_back({y, amount});
            previous = amount;
        }
    }
}

Currency TSSPerson::GetSpousalBenefit(const TSSPerson& aSpouse, bool /*aSpouseHasFiled*/) const
{
    if (BenefitMethod() == ssbmNone || aSpouse.BenefitMethod() == ssbmMonthlyIncome)
        return Currency();
    return HalfToDime(FPIA);
}

double TSSPerson::GetSpousalBenefitPenalty(TDateTime aDate, int& aMonthsEarly) const
{
    if (aDate < FFRADate)
    {
        aMonthsEarly = CalendarMonthsBetween(aDate, FFRADate);
        return SSSpousalEarlyReduction(aMonthsEarly);
    }
    aMonthsEarly = 0;
    return 0;
}

Currency TSSPerson::EarningsTestReductionForYear(int aYear) const
{
    if (aYear < FEarningsTestFirstYear || aYear > FEarningsTestLastYear)
        return Currency();
    return FYears.ReductionByYear(aYear);
}

void TSSPerson::Assign(const TSSPerson& aSource)
{
    if (&aSource == this)
        return;
    TSSPersonData::Assign(aSource);
    FRetireAge = aSource.FRetireAge;
    FRetireMonth = aSource.FRetireMonth;
    FSpouseLifeExpectDate = aSource.FSpouseLifeExpectDate;
    FSSDayOfMonth = aSource.FSSDayOfMonth;
    FPension.Assign(aSource.FPension);
    FCurrAge = aSource.FCurrAge;
    FAge62Date = aSource.FAge62Date;
    FEarliestStartDate = aSource.FEarliestStartDate;
    FEarliestStartYear = aSource.FEarliestStartYear;
    FFRADate = aSource.FFRADate;
    FFRAYearMonth = aSource.FFRAYearMonth;
    FFRAYear = aSource.FFRAYear;
    FFRAMonth = aSource.FFRAMonth;
    FFRAFirstDayOfMonth = aSource.FFRAFirstDayOfMonth;
    FFRA = aSource.FFRA;
    AssignText(FFRADescrip, aSource.FFRADescrip);
    FSurvivorFRA = aSource.FSurvivorFRA;
    FEligibilityYear = aSource.FEligibilityYear;
    FPIAFirstYear = aSource.FPIAFirstYear;
    FPIAThrough = aSource.FPIAThrough;
    FAge70Date = aSource.FAge70Date;
    FLifeExpectDate = aSource.FLifeExpectDate;
    FLifeExpectYear = aSource.FLifeExpectYear;
    FSSIncomeAge62 = aSource.FSSIncomeAge62;
    FSSIncomeAge70 = aSource.FSSIncomeAge70;
    FPIA = aSource.FPIA;
    FYears.Assign(aSource.FYears);
    FEarningsTestActive = aSource.FEarningsTestActive;
    FEarningsTestFirstYear = aSource.FEarningsTestFirstYear;
    FEarningsTestLastYear = aSource.FEarningsTestLastYear;
}

// ------------------------------------------------------------ client

const TFields<TSSClient>& TSSClient::ClientOnlyFields()
{
    using F = TFieldRow<TSSClient>;
    using A = TSSClient;
    const QString dollars = u"$,0.00;($,0.00)"_s;
    static const TFields<TSSClient> fields{
        F{u"HasExSpouseBenes"_s, &A::HasExSpouseBenes, &A::SetHasExSpouseBenes, u"Ex-Spouse Benefits"_s}.Column(
            u"HasExSpouseBenes"_s),
        F{u"ExSpousePIA"_s, &A::ExSpousePIA, &A::SetExSpousePIA, u"Ex-Spouse's PIA"_s, dollars}.Column(
            u"ExSpousePIA"_s),
        F{u"HasWidowBenes"_s, &A::HasWidowBenes, &A::SetHasWidowBenes, u"Widow Benefits"_s}.Column(u"HasWidowBenes"_s),
        F{u"PredeceasedPIA"_s, &A::PredeceasedPIA, &A::SetPredeceasedPIA, u"Deceased Spouse's PIA"_s, dollars}.Column(
            u"WidowPIA"_s),
    };
    return fields;
}

Currency TSSClient::GetExSpousalBenefit() const
{
    return HalfToDime(FExSpousePIA);
}

void TSSClient::Assign(const TSSClient& aSource)
{
    if (&aSource == this)
        return;
    TSSPerson::Assign(aSource);
    FHasExSpouseBenes = aSource.FHasExSpouseBenes;
    FExSpousePIA = aSource.FExSpousePIA;
    FHasWidowBenes = aSource.FHasWidowBenes;
    FPredeceasedPIA = aSource.FPredeceasedPIA;
}

// ------------------------------------------------------------ errors

void TSSErrors::GetPersonErrors(TClientSpouse aPerson, TSSErrors& aErrors) const
{
    for (const TSSError& e : FItems)
        if (e.Owner == aPerson)
            aErrors.Add(e.Owner, e.ErrorMsg);
}

QStringList TSSErrors::Messages() const
{
    QStringList result;
    for (const TSSError& e : FItems)
        result << e.ErrorMsg;
    return result;
}

// --------------------------------------------------------- household

TSocialSecurityData::TSocialSecurityData() = default;

const TFields<TSocialSecurityData>& TSocialSecurityData::Fields()
{
    using F = TFieldRow<TSocialSecurityData>;
    using A = TSocialSecurityData;
    static const TFields<TSocialSecurityData> fields{
        F{u"IncludeSpouse"_s, &A::IncludeSpouse, &A::SetIncludeSpouse, u"Include Spouse"_s}.Column(u"IncludeSPouse"_s),
        F{u"COLAMethod"_s, &A::COLAMethod, &A::SetCOLAMethod, SSCOLAMethodNames(), u"COLA"_s}.Column(
            u"SSInflationMethod_ID"_s),
        F{u"COLACustomValue"_s, &A::COLACustomValue, &A::SetCOLACustomValue, u"Custom COLA"_s}.Column(
            u"SSCustomInflation"_s),
        // The analysis options come from the settings, not the client row.
        F{u"CalcAnalysis"_s, &A::CalcAnalysis, &A::SetCalcAnalysis, SSCompareIncomeMethodNames(),
          u"Compare Scenarios By"_s}
            .NotStored(),
        F{u"ScenarioFreq"_s, &A::ScenarioFreq, &A::SetScenarioFreq, ScenarioFrequencyNames(), u"Frequency"_s}
            .NotStored(),
        F{u"RetireCOLA"_s, &A::RetireCOLA, &A::SetRetireCOLA, u"Retirement COLA"_s}.NotStored(),
        F{u"RetireROR"_s, &A::RetireROR, &A::SetRetireROR, u"Rate of Return"_s}.NotStored(),
        F{u"TimeValueAge"_s, &A::TimeValueAge, &A::SetTimeValueAge, u"Present Value Age"_s}.NotStored(),
        F{u"LumpSumAge"_s, &A::LumpSumAge, &A::SetLumpSumAge, u"Lump-Sum Age"_s}.NotStored(),
    };
    return fields;
}

TSSPerson& TSocialSecurityData::GetPerson(TClientSpouse aCS)
{
    return aCS == csSpouse ? FSpouse : static_cast<TSSPerson&>(FClient);
}

const TSSPerson& TSocialSecurityData::GetPerson(TClientSpouse aCS) const
{
    return aCS == csSpouse ? FSpouse : static_cast<const TSSPerson&>(FClient);
}

double TSocialSecurityData::COLA() const
{
    switch (FCOLAMethod)
    {
    case ssim10YearAvg: return SSAvg10YearCOLA;
    case ssim20YearAvg: return SSAvg20YearCOLA;
    case ssim30YearAvg: return SSAvg30YearCOLA;
    case ssimZero: return 0;
    case ssimCustom: return FCOLACustomValue;
    }
    return 0;
}

void TSocialSecurityData::CalcPersons()
{
    FClient.Calculate();
    FSpouse.Calculate();
    if (FIncludeSpouse)
    {
        FEarningsTestActive = FClient.EarningsTestActive() || FSpouse.EarningsTestActive();
        if (FClient.EarningsTestActive() && FSpouse.EarningsTestActive())
            FEarningsTestFirstYear = std::min(FClient.EarningsTestFirstYear(), FSpouse.EarningsTestFirstYear());
        else
            FEarningsTestFirstYear = std::max(FClient.EarningsTestFirstYear(), FSpouse.EarningsTestFirstYear());
        FEarningsTestLastYear = std::max(FClient.EarningsTestLastYear(), FSpouse.EarningsTestLastYear());
    }
    else
    {
        FEarningsTestActive = FClient.EarningsTestActive();
        FEarningsTestFirstYear = FClient.EarningsTestFirstYear();
        FEarningsTestLastYear = FClient.EarningsTestLastYear();
    }
    if (!FEarningsTestActive)
        FEarningsTestFirstYear = FEarningsTestLastYear = 0;
    FEffectiveCOLA = COLA() * 0.01 + 1;
}

bool TSocialSecurityData::GetHasErrors(TClientSpouseSet aCSSet)
{
    FErrors.Clear();
    FClient.CheckData(FErrors);
    const bool all = aCSSet.IsEmpty();
    if (FIncludeSpouse)
    {
        if (all || aCSSet.Contains(csSpouse))
        {
            FSpouse.CheckData(FErrors);
            const TSSBenefitMethod c = FClient.BenefitMethod();
            const TSSBenefitMethod s = FSpouse.BenefitMethod();
            if (c == ssbmNone && s == ssbmNone)
                FErrors.Add(csSpouse, u"Either the client or spouse must have earnings."_s);
            if (c == ssbmNone && s == ssbmMonthlyIncome)
                FErrors.Add(csClient, u"Client must have a Benefit Method other than None when the Spouse is set to "
                                      u"Currently Receiving Benefits."_s);
            if (c == ssbmMonthlyIncome && s == ssbmNone)
                FErrors.Add(csSpouse, u"Spouse must have a Benefit Method other than None when the Client is set to "
                                      u"Currently Receiving Benefits."_s);
        }
    }
    else if ((all || aCSSet.Contains(csClient)) && FClient.BenefitMethod() == ssbmNone &&
             !(FClient.HasWidowBenes() && FClient.PredeceasedPIA() > Currency()))
        FErrors.Add(csClient, u"The client must have earnings."_s);
    return FErrors.Count() > 0;
}

void TSocialSecurityData::Assign(const TSocialSecurityData& aSource)
{
    if (&aSource == this)
        return;
    FClient.Assign(aSource.FClient);
    FSpouse.Assign(aSource.FSpouse);
    FErrors.Assign(aSource.FErrors);
    FIncludeSpouse = aSource.FIncludeSpouse;
    FCOLAMethod = aSource.FCOLAMethod;
    FCOLACustomValue = aSource.FCOLACustomValue;
    FCalcAnalysis = aSource.FCalcAnalysis;
    FScenarioFreq = aSource.FScenarioFreq;
    FRetireCOLA = aSource.FRetireCOLA;
    FRetireROR = aSource.FRetireROR;
    FTimeValueAge = aSource.FTimeValueAge;
    FLumpSumAge = aSource.FLumpSumAge;
    FEffectiveCOLA = aSource.FEffectiveCOLA;
    FEarningsTestActive = aSource.FEarningsTestActive;
    FEarningsTestFirstYear = aSource.FEarningsTestFirstYear;
    FEarningsTestLastYear = aSource.FEarningsTestLastYear;
}

// ----------------------------------------------------- payment days

TSSPaymentDayOfMonth GetSSPaymentDayOfMonth(int aBirthDay)
{
    if (aBirthDay <= 10)
        return ssdom2ndWed;
    if (aBirthDay <= 20)
        return ssdom3rdWed;
    return ssdom4thWed;
}

TDateTime CalcSSPaymentDate(TSSPaymentDayOfMonth aDayOfMonth, TDateTime aFirstOfMonth)
{
    const TDateTime first = std::floor(aFirstOfMonth);
    return CalcSSPaymentDate(aDayOfMonth, static_cast<int>(first), SSDayOfWeek(first));
}

int SSDayOfWeek(TDateTime aDate)
{
    const long long days = static_cast<long long>(std::floor(aDate));
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}
