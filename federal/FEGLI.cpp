#include "federal/FEGLI.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "core/TypedLists.h"
#include "core/types/Fields.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/model/AccountTypes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Employee premiums by age band: first age, Option A per $10,000, Option B
// per $1,000, Option C per multiple (biweekly).
const double kFEGLIOptionRates[][4] = {
#include "data/federal/FEGLIOptionRates.inc"
};
// Retiree Basic premiums (monthly, per $1,000) and reductions by election.
const double kFEGLIBasicRetiree[][5] = {
#include "data/federal/FEGLIBasicRates.inc"
};
const double kFEGLIBasicEmployee[][1] = {
#include "data/federal/FEGLIBasicEmployee.inc"
};
// The extra benefit's factor by age.
const double kFEGLIExtraBenefit[][2] = {
#include "data/federal/FEGLIExtraBenefit.inc"
};

enum TFEGLIRateColumn
{
    frcOptionA = 1,
    frcOptionB = 2,
    frcOptionC = 3
};

// The row of a table by first age whose band holds aAge.
template <std::size_t N, std::size_t C>
const double* FEGLIBandRow(const double (&aTable)[N][C], double aAge)
{
    std::size_t row = 0;
    while (row + 1 < N && aAge >= aTable[row + 1][0])
        ++row;
    return aTable[row];
}

double FEGLIOptionRate(double aAge, TFEGLIRateColumn aColumn)
{
    return FEGLIBandRow(kFEGLIOptionRates, aAge)[aColumn];
}

const double* FEGLIBasicRetireeRow(TBasicAge65Reduction aReduction)
{
    for (const auto& row : kFEGLIBasicRetiree)
        if (int(row[0]) == int(aReduction))
            return row;
    return kFEGLIBasicRetiree[0];
}

// Rates of a 26-a-year schedule moved to aPayPerYear pay periods.
double FEGLIPayScale(int aPayPerYear)
{
    return aPayPerYear == 26 ? 1.0 : 26.0 / aPayPerYear;
}

Currency FEGLICents(double aValue)
{
    return Currency(RoundMoney(aValue));
}

// An amount rounded up to a whole thousand dollars.
Currency FEGLIUpToThousand(Currency aValue)
{
    constexpr std::int64_t unit = 1000 * Currency::Scale;
    std::int64_t raw = aValue.Raw();
    std::int64_t thousands = raw / unit;
    if (raw % unit > 0)
        ++thousands;
    return Currency::FromRaw(thousands * unit);
}

double FEGLITruncTo(double aValue, double aScale)
{
    return std::trunc(aValue * aScale) / aScale;
}

}   // namespace

// ------------------------------------------------------------- enum names

const TEnumNames<TBasicAge65Reduction>& BasicAge65ReductionNames()
{
    static const TEnumNames<TBasicAge65Reduction> names{
        {brNone, u"brNone"_s, u"No Reduction"_s},
        {br50Percent, u"br50Percent"_s, u"50% Reduction"_s},
        {br75Percent, u"br75Percent"_s, u"75% Reduction"_s},
    };
    return names;
}

const TEnumNames<TFEGLIMultiplierReduction>& FEGLIMultiplierReductionNames()
{
    static const TEnumNames<TFEGLIMultiplierReduction> names{
        {fmrNone, u"fmrNone"_s, u"None"_s},
        {fmrPartial, u"fmrPartial"_s, u"Partial"_s},
        {fmrAll, u"fmrAll"_s, u"Full"_s},
    };
    return names;
}

const TEnumNames<TFEGLIInsuranceValue>& FEGLIInsuranceValueNames()
{
    static const TEnumNames<TFEGLIInsuranceValue> names{
        {fivPremium, u"fivPremium"_s, u"Premium"_s},
        {fivAccumPremium, u"fivAccumPremium"_s, u"Accumulated Premium"_s},
        {fivCoverage, u"fivCoverage"_s, u"Coverage"_s},
    };
    return names;
}

// ------------------------------------------------------------- TFEGLIYear

void TFEGLIYear::Assign(const TFEGLIYear& aSource)
{
    *this = aSource;
}

void TFEGLIYear::Add(const TFEGLIYear& aSource)
{
    FSalary += aSource.FSalary;
    FPremium += aSource.FPremium;
}

namespace {

Currency FEGLIPick(TFEGLIInsuranceValue aValueType, Currency aPremium, Currency aAccum, Currency aCoverage)
{
    switch (aValueType)
    {
    case fivPremium: return aPremium;
    case fivAccumPremium: return aAccum;
    case fivCoverage: return aCoverage;
    }
    return {};
}

}   // namespace

Currency TFEGLIYear::GetBasicValue(TFEGLIInsuranceValue aValueType) const
{
    return FEGLIPick(aValueType, FBasicPremium, FBasicAccumPremium, FBasicCoverage);
}

Currency TFEGLIYear::GetOptionAValue(TFEGLIInsuranceValue aValueType) const
{
    return FEGLIPick(aValueType, FOptionAPremium, FOptionAAccumPremium, FOptionACoverage);
}

Currency TFEGLIYear::GetOptionBValue(TFEGLIInsuranceValue aValueType) const
{
    return FEGLIPick(aValueType, FOptionBPremium, FOptionBAccumPremium, FOptionBCoverage);
}

Currency TFEGLIYear::GetOptionCValue(TFEGLIInsuranceValue aValueType) const
{
    return FEGLIPick(aValueType, FOptionCPremium, FOptionCAccumPremium, FOptionCCoverage);
}

const TFields<TFEGLIYear>& TFEGLIYear::Fields()
{
    using F = TFieldRow<TFEGLIYear>;
    using A = TFEGLIYear;
    const QString money = u"$,0.00"_s;
    static const TFields<TFEGLIYear> fields{
        F{u"Date"_s, TFieldKind::Date, &A::Date, nullptr, u"Date"_s},
        F{u"Year"_s, &A::Year, nullptr, u"Year"_s},
        F{u"Age"_s, &A::Age, nullptr, u"Age"_s, u"0"_s},
        F{u"Retired"_s, &A::Retired, nullptr, u"Retired"_s},
        F{u"Salary"_s, &A::Salary, nullptr, u"Salary"_s, money},
        F{u"BasicCoverage"_s, &A::BasicCoverage, nullptr, u"Basic Coverage"_s, money},
        F{u"BasicPremium"_s, &A::BasicPremium, nullptr, u"Basic Premium"_s, money},
        F{u"BasicAccumPremium"_s, &A::BasicAccumPremium, nullptr, u"Basic Accum. Premium"_s, money},
        F{u"OptionACoverage"_s, &A::OptionACoverage, nullptr, u"Option A Coverage"_s, money},
        F{u"OptionAPremium"_s, &A::OptionAPremium, nullptr, u"Option A Premium"_s, money},
        F{u"OptionAAccumPremium"_s, &A::OptionAAccumPremium, nullptr, u"Option A Accum. Premium"_s, money},
        F{u"OptionBCoverage"_s, &A::OptionBCoverage, nullptr, u"Option B Coverage"_s, money},
        F{u"OptionBPremium"_s, &A::OptionBPremium, nullptr, u"Option B Premium"_s, money},
        F{u"OptionBAccumPremium"_s, &A::OptionBAccumPremium, nullptr, u"Option B Accum. Premium"_s, money},
        F{u"OptionCCoverage"_s, &A::OptionCCoverage, nullptr, u"Option C Coverage"_s, money},
        F{u"OptionCPremium"_s, &A::OptionCPremium, nullptr, u"Option C Premium"_s, money},
        F{u"OptionCAccumPremium"_s, &A::OptionCAccumPremium, nullptr, u"Option C Accum. Premium"_s, money},
        F{u"TotalCoverage"_s, &A::TotalCoverage, nullptr, u"Total Coverage"_s, money},
        F{u"Premium"_s, &A::Premium, nullptr, u"Total Premium"_s, money},
        F{u"BiWeeklyPremium"_s, &A::BiWeeklyPremium, nullptr, u"Biweekly Premium"_s, money},
        F{u"AccumPremium"_s, &A::AccumPremium, nullptr, u"Accum. Premium"_s, money},
    };
    return fields;
}

// ------------------------------------------------------------ TFEGLIYears

TFEGLIYear* TFEGLIYears::Add(const TFEGLIRowValues& aValues)
{
    const TFEGLIYear* last = Last();
    auto row = std::make_unique<TFEGLIYear>();
    row->FDate = aValues.Date;
    row->FYear = YearOf(aValues.Date);
    row->FRetired = aValues.Retired;
    row->FAge = aValues.Age;
    row->FSalary = aValues.Salary;
    row->FBiWeeklyPremium = aValues.BiWeeklyPremium;
    row->FPremium = aValues.Premium;
    row->FAccumPremium = aValues.AccumPremium;
    row->FBasicCoverage = aValues.BasicCoverage;
    row->FBasicPremium = aValues.BasicPremium;
    row->FOptionACoverage = aValues.OptionACoverage;
    row->FOptionAPremium = aValues.OptionAPremium;
    row->FOptionBCoverage = aValues.OptionBCoverage;
    row->FOptionBPremium = aValues.OptionBPremium;
    row->FOptionCCoverage = aValues.OptionCCoverage;
    row->FOptionCPremium = aValues.OptionCPremium;
    row->FBasicAccumPremium = (last ? last->FBasicAccumPremium : Currency()) + aValues.BasicPremium;
    row->FOptionAAccumPremium = (last ? last->FOptionAAccumPremium : Currency()) + aValues.OptionAPremium;
    row->FOptionBAccumPremium = (last ? last->FOptionBAccumPremium : Currency()) + aValues.OptionBPremium;
    row->FOptionCAccumPremium = (last ? last->FOptionCAccumPremium : Currency()) + aValues.OptionCPremium;
    FItems.push_back(std::move(row));
    return FItems.back().get();
}

TFEGLIYear* TFEGLIYears::Add()
{
    FItems.push_back(std::make_unique<TFEGLIYear>());
    return FItems.back().get();
}

void TFEGLIYears::Assign(const TFEGLIYears& aYears)
{
    if (&aYears == this)
        return;
    Clear();
    for (const auto& src : aYears.FItems)
    {
        TFEGLIRowValues v;
        v.Date = src->FDate;
        v.Retired = src->FRetired;
        v.Age = src->FAge;
        v.Salary = src->FSalary;
        v.BiWeeklyPremium = src->FBiWeeklyPremium;
        v.Premium = src->FPremium;
        v.AccumPremium = src->FAccumPremium;
        v.BasicCoverage = src->FBasicCoverage;
        v.BasicPremium = src->FBasicPremium;
        v.OptionACoverage = src->FOptionACoverage;
        v.OptionAPremium = src->FOptionAPremium;
        v.OptionBCoverage = src->FOptionBCoverage;
        v.OptionBPremium = src->FOptionBPremium;
        v.OptionCCoverage = src->FOptionCCoverage;
        v.OptionCPremium = src->FOptionCPremium;
        Add(v);
    }
}

void TFEGLIYears::QuickAssign(const TFEGLIYears& aFEGLIPaychecks, int /*aPayPerYear*/)
{
    Clear();
    TFEGLIYear* year = nullptr;
    for (const auto& check : aFEGLIPaychecks.FItems)
    {
        if (year && std::trunc(year->FAge) == std::trunc(check->FAge))
        {
            year->FSalary += check->FSalary;
            year->FPremium += check->FPremium;
            year->FBasicPremium += check->FBasicPremium;
            year->FOptionAPremium += check->FOptionAPremium;
            year->FOptionBPremium += check->FOptionBPremium;
            year->FOptionCPremium += check->FOptionCPremium;
            year->FAccumPremium = check->FAccumPremium;
            year->FBasicAccumPremium = check->FBasicAccumPremium;
            year->FOptionAAccumPremium = check->FOptionAAccumPremium;
            year->FOptionBAccumPremium = check->FOptionBAccumPremium;
            year->FOptionCAccumPremium = check->FOptionCAccumPremium;
        }
        else
        {
            year = Add();
            year->Assign(*check);
        }
    }
}

template <class G>
bool TFEGLIYears::HasPositiveValue(G aGet) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& row) { return aGet(*row) > Currency(); });
}

bool TFEGLIYears::HasBasicPremium() const
{
    return HasPositiveValue([](const TFEGLIYear& r) { return r.BasicPremium(); });
}

bool TFEGLIYears::HasOptionBPremium() const
{
    return HasPositiveValue([](const TFEGLIYear& r) { return r.OptionBPremium(); });
}

bool TFEGLIYears::HasOptionCPremium() const
{
    return HasPositiveValue([](const TFEGLIYear& r) { return r.OptionCPremium(); });
}

bool TFEGLIYears::HasOptionA(TFEGLIInsuranceValue aValueType) const
{
    if (aValueType == fivCoverage)
        return HasPositiveValue([](const TFEGLIYear& r) { return r.OptionACoverage(); });
    return HasPositiveValue([](const TFEGLIYear& r) { return r.OptionAPremium(); });
}

// ------------------------------------------------------ Option C family

TFEGLIOptionCDepenent* TFEGLIOptionCDepenents::Add(const QString& aName, bool aContinueAfter22, TDateTime aDOB)
{
    FItems.push_back(std::make_unique<TFEGLIOptionCDepenent>(aName, aContinueAfter22, aDOB));
    return FItems.back().get();
}

void TFEGLIOptionCDepenents::Assign(const TFEGLIOptionCDepenents& aList)
{
    if (&aList == this)
        return;
    Clear();
    for (const auto& d : aList.FItems)
        Add(d->Name(), d->ContinueAfter22(), d->DOB());
}

const TFields<TFEGLIOptionCDepenent>& TFEGLIOptionCDepenent::Fields()
{
    using F = TFieldRow<TFEGLIOptionCDepenent>;
    using A = TFEGLIOptionCDepenent;
    static const TFields<TFEGLIOptionCDepenent> fields{
        F{u"Name"_s, &A::Name, nullptr, u"Name"_s},
        F{u"DOB"_s, TFieldKind::Date, &A::DOB, nullptr, u"Date of Birth"_s},
        F{u"ContinueAfter22"_s, &A::ContinueAfter22, nullptr, u"Covered after 22"_s},
    };
    return fields;
}

const TFields<TFEGLIAverages>& TFEGLIAverages::Fields()
{
    using F = TFieldRow<TFEGLIAverages>;
    using A = TFEGLIAverages;
    static const TFields<TFEGLIAverages> fields{
        F{u"Basic"_s, &A::Basic, nullptr, u"Basic"_s, u"$,0.00"_s},
        F{u"OptionA"_s, &A::OptionA, nullptr, u"Option A"_s, u"$,0.00"_s},
        F{u"OptionB"_s, &A::OptionB, nullptr, u"Option B"_s, u"$,0.00"_s},
        F{u"OptionC"_s, &A::OptionC, nullptr, u"Option C"_s, u"$,0.00"_s},
        F{u"Total"_s, &A::Total, nullptr, u"Total"_s, u"$,0.00"_s},
    };
    return fields;
}

// ------------------------------------------------------------ TFEGLIClass

TFEGLIClass::TFEGLIClass()
    : FDependents(std::make_unique<TFEGLIOptionCDepenents>()), FYears(std::make_unique<TFEGLIYears>()),
      FKeyYears(std::make_unique<TFEGLIYears>()), FPaychecks(std::make_unique<TFEGLIYears>()),
      FSetupPension(GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s))
{}

TFEGLIClass::~TFEGLIClass() = default;

void TFEGLIClass::Assign(const TFEGLIClass& aFEGLI)
{
    FAge65Date = aFEGLI.FAge65Date;
    FOptionCSpouse = aFEGLI.FOptionCSpouse;
    FOptionBCoverage = aFEGLI.FOptionBCoverage;
    FPostalEmployee = aFEGLI.FPostalEmployee;
    FBasicAge65Reduction = aFEGLI.FBasicAge65Reduction;
    FOptionBAge65ReduceMethod = aFEGLI.FOptionBAge65ReduceMethod;
    FOptionCAge65ReduceMethod = aFEGLI.FOptionCAge65ReduceMethod;
    FOptionACoverage = aFEGLI.FOptionACoverage;
    FOptionCCoverage = aFEGLI.FOptionCCoverage;
    FBasicCoverage = aFEGLI.FBasicCoverage;
    FRaiseValue = aFEGLI.FRaiseValue;
    FSalary = aFEGLI.FSalary;
    FYearsAfterRetire = aFEGLI.FYearsAfterRetire;
    FOptionCMultiplier = aFEGLI.FOptionCMultiplier;
    FOptionBMultiplier = aFEGLI.FOptionBMultiplier;
    FPayPerYear = aFEGLI.FPayPerYear;
    FRaisesCheckNo = aFEGLI.FRaisesCheckNo;
    FDOB = aFEGLI.FDOB;
    FRetireAgeInt = aFEGLI.FRetireAgeInt;
    FRetireMonth = aFEGLI.FRetireMonth;
    FDependents->Assign(*aFEGLI.FDependents);
    FClientSpouse = aFEGLI.FClientSpouse;
    FRaiseMethod = aFEGLI.FRaiseMethod;
    FRaiseStartDate = aFEGLI.FRaiseStartDate;
    FOptionBAge65MultiReduce = aFEGLI.FOptionBAge65MultiReduce;
    FOptionCAge65MultiReduce = aFEGLI.FOptionCAge65MultiReduce;
    FDataAssigned = true;
}

bool TFEGLIClass::IsRaiseYear(TDateTime aDate) const
{
    switch (FRaiseMethod)
    {
    case prrmEveryOtherYear: return (FRaiseOffsetYear - YearOf(aDate)) % 2 == 0;
    case prrmEveryThirdYear: return (FRaiseOffsetYear - YearOf(aDate)) % 3 == 0;
    case prrmWaitUntilDate: return std::trunc(aDate) >= std::trunc(FRaiseStartDate);
    case prrmEveryYear: return true;
    }
    return true;
}

double TFEGLIClass::ReductionFraction(double aMax, double aRate, TDateTime aDate) const
{
    if (aDate < FReductionStartDate)
        return 0.0;
    const double months = std::nearbyint((aDate - FReductionStartDate) / 30.4375) + 1;
    return std::min(aMax, aRate * std::max(0.0, months));
}

TFEGLIClass::TPart TFEGLIClass::CalcBasic(TDateTime aDate, double aAge, Currency aAnnualPay) const
{
    TPart part;
    Currency bia = FEGLIUpToThousand(aAnnualPay) + Currency(2000);
    double premium = 0.0;
    const bool working = aAge <= FRetireAgeDbl;
    if (!(working && FPostalEmployee))
    {
        const double* retiree = FEGLIBasicRetireeRow(FBasicAge65Reduction);
        if (working)
            premium = bia * kFEGLIBasicEmployee[0][0] / 1000;
        else if (aDate <= FAge65Date)
            premium = bia * retiree[1] / 1000 * 12 / 26;
        else
        {
            if (retiree[3] > 0)
                bia = Currency(bia * (1 - ReductionFraction(retiree[3], retiree[4], aDate)));
            premium = bia * retiree[2] / 1000 * 12 / 26;
        }
        part.Premium = FEGLICents(premium * FEGLIPayScale(FPayPerYear));
    }
    // Employees under 45 are insured for more than the BIA at no extra cost.
    if (aAge < 45)
        bia = Currency(bia * FEGLIBandRow(kFEGLIExtraBenefit, aAge)[1]);
    part.Coverage = bia;
    return part;
}

TFEGLIClass::TPart TFEGLIClass::CalcOptionA(TDateTime aDate, double aAge) const
{
    TPart part;
    part.Coverage = Currency(10000);
    if (aDate > std::max(FAge65Date, FRetireDate))
        part.Coverage = Currency(part.Coverage * (1 - ReductionFraction(0.75, 0.02, aDate)));
    // A retiree pays for Option A until 65 (OPM's annuitant rate of 13.00 a
    // month at 60-64 is the employee's 6.00 per biweekly pay); from then on
    // it is free and reduces.
    double rate = FEGLIOptionRate(aAge, frcOptionA);
    if (aAge >= 65 && aAge >= FRetireAgeDbl)
        rate = 0.0;
    part.Premium = Currency(rate * FEGLIPayScale(FPayPerYear));
    return part;
}

double TFEGLIClass::OptionBRate(double aAge, bool aReducing) const
{
    if (aAge >= 65 && aReducing && aAge >= FRetireAgeDbl)
        return 0.0;
    return FEGLIOptionRate(aAge, frcOptionB) / 1000 * FEGLIPayScale(FPayPerYear);
}

double TFEGLIClass::OptionCRate(double aAge, bool aReducing) const
{
    if (aAge >= 65 && aReducing && aAge >= FRetireAgeDbl)
        return 0.0;
    return FEGLIOptionRate(aAge, frcOptionC) * FEGLIPayScale(FPayPerYear);
}

namespace {

// The multiples kept whole (first) and the multiples that reduce (second)
// at aDate.
std::pair<int, int> FEGLIMultiples(int aMultiplier, TFEGLIMultiplierReduction aMethod, int aPartial, bool aReducing)
{
    if (!aReducing)
        return {aMultiplier, 0};
    int reduce = 0;
    switch (aMethod)
    {
    case fmrPartial: reduce = aPartial; break;
    case fmrAll: reduce = aMultiplier; break;
    case fmrNone: reduce = 0; break;
    }
    return {aMultiplier - reduce, reduce};
}

}   // namespace

TFEGLIClass::TPart TFEGLIClass::CalcOptionB(TDateTime aDate, double aAge, Currency aAnnualPay) const
{
    const auto [whole, reducing] = FEGLIMultiples(FOptionBMultiplier, FOptionBAge65ReduceMethod,
                                                  FOptionBAge65MultiReduce, aDate >= FReductionStartDate);
    const Currency pay = FEGLIUpToThousand(aAnnualPay);
    TPart part;
    part.Coverage = pay * whole;
    part.Premium = FEGLICents(part.Coverage * OptionBRate(aAge, false));
    if (reducing >= 1)
    {
        const double left = 1 - ReductionFraction(1.0, 0.02, aDate);
        if (left > 0)
        {
            const Currency reduced = FEGLICents(pay * reducing * left);
            part.Coverage += reduced;
            part.Premium += FEGLICents(reduced * OptionBRate(aAge, true));
        }
    }
    return part;
}

TFEGLIClass::TPart TFEGLIClass::CalcOptionC(TDateTime aDate, double aAge) const
{
    Currency family = FOptionCSpouse ? Currency(5000) : Currency();
    for (int i = 0; i < FDependents->Count(); ++i)
    {
        const TFEGLIOptionCDepenent* child = FDependents->Items(i);
        if (child->ContinueAfter22() || WholeYearsBetween(child->DOB(), aDate) < 22)
            family += Currency(2500);
    }
    const auto [whole, reducing] = FEGLIMultiples(FOptionCMultiplier, FOptionCAge65ReduceMethod,
                                                  FOptionCAge65MultiReduce, aDate >= FReductionStartDate);
    TPart part;
    part.Coverage = family * whole;
    part.Premium = FEGLICents(whole * OptionCRate(aAge, false));
    if (reducing >= 1)
    {
        const double left = 1 - ReductionFraction(1.0, 0.02, aDate);
        if (left > 0)
        {
            part.Coverage += FEGLICents(family * reducing * left);
            part.Premium += FEGLICents(reducing * OptionCRate(aAge, true));
        }
    }
    return part;
}

void TFEGLIClass::Calculate()
{
    FErrorMsgs.clear();
    FYears->Clear();
    FKeyYears->Clear();
    FPaychecks->Clear();
    if (FPayPerYear < 1)
        FErrorMsgs.append(u"# of paychecks per year must be greater than zero"_s);
    if (FYearsAfterRetire < 0 || FYearsAfterRetire > 50)
        FErrorMsgs.append(u"Years after retirement must be between %1 and %2."_s.arg(0).arg(50));
    if (!FErrorMsgs.isEmpty())
        return;

    const TDateTime today = Date();
    const double raiseFactor = 1 + FRaiseValue / 100;
    const bool raisePassed =
        FPayPerYear == 1 || double(FRaisesCheckNo) / FPayPerYear < DayOfTheYear(today) * (1.0 / 365);
    FRaiseOffsetYear = GetRaiseOffsetYear(FRaiseMethod, raisePassed);

    FRetireDate = RetireDateFromAge(FRetireAgeInt, FRetireMonth, FDOB);
    FRetireAgeDbl = FEGLITruncTo(Years360Between(FRetireDate, FDOB), 10000);
    FYearsUntilRetire = YOSYears360Between(FRetireDate, today);
    const TDateTime endDate = IncDateByYears(FRetireDate, FYearsAfterRetire);
    FAge65Date = IncDateByYears(FDOB, 65);
    FReductionStartDate = IncMonth(FirstDayOfMonthDate(std::max(FRetireDate, FAge65Date)), 2);

    TDateTimeList schedule;
    schedule.CreateGenericYearSchedule(FPayPerYear);
    int checkNo = 0;
    for (TDateTime d = schedule.GetNextDate(EncodeDate(YearOf(today), 1, 1)); d < today; d = schedule.GetNextDate(d))
        ++checkNo;
    if (checkNo == 0)
        checkNo = FPayPerYear;
    TDateTime t = schedule.GetPriorDate(today);
    int trackedYear = YearOf(t);
    Currency pay = FSalary;
    Currency accum;
    TFEGLIAverages preRetire;
    const TFEGLIYear* lastWorking = nullptr;

    while (t <= endDate)
    {
        if (YearOf(t) == trackedYear)
            ++checkNo;
        else
        {
            checkNo = 1;
            trackedYear = YearOf(t);
        }
        const double age = FEGLITruncTo(Years360Between(t, FDOB), 100);
        if (checkNo == FRaisesCheckNo && age < FRetireAgeDbl && IsRaiseYear(t))
            pay = FEGLICents(pay * raiseFactor);
        const Currency annualPay = pay * FPayPerYear;

        TPart basic, optionA, optionB, optionC;
        if (FBasicCoverage)
        {
            basic = CalcBasic(t, age, annualPay);
            if (FOptionACoverage)
                optionA = CalcOptionA(t, age);
            if (FOptionBCoverage)
                optionB = CalcOptionB(t, age, annualPay);
            if (FOptionCCoverage)
                optionC = CalcOptionC(t, age);
        }
        const Currency total = basic.Premium + optionA.Premium + optionB.Premium + optionC.Premium;
        if (!lastWorking)
        {
            preRetire.FBasic += basic.Premium;
            preRetire.FOptionA += optionA.Premium;
            preRetire.FOptionB += optionB.Premium;
            preRetire.FOptionC += optionC.Premium;
        }
        if (FPaychecks->Count() == 0)
        {
            const double toBiWeekly = FPayPerYear == 26 ? 1.0 : FPayPerYear / 26.0;
            const double toMonthly = FPayPerYear == 12 ? 1.0 : FPayPerYear / 12.0;
            FCurrentBiWeekly.FBasic = FEGLICents(basic.Premium * toBiWeekly);
            FCurrentBiWeekly.FOptionA = FEGLICents(optionA.Premium * toBiWeekly);
            FCurrentBiWeekly.FOptionB = FEGLICents(optionB.Premium * toBiWeekly);
            FCurrentBiWeekly.FOptionC = FEGLICents(optionC.Premium * toBiWeekly);
            FCurrentMonthly.FBasic = FEGLICents(basic.Premium * toMonthly);
            FCurrentMonthly.FOptionA = FEGLICents(optionA.Premium * toMonthly);
            FCurrentMonthly.FOptionB = FEGLICents(optionB.Premium * toMonthly);
            FCurrentMonthly.FOptionC = FEGLICents(optionC.Premium * toMonthly);
        }
        accum += total;

        TFEGLIRowValues row;
        row.Date = t;
        row.Retired = age >= FRetireAgeDbl;
        row.Age = age;
        row.Salary = age < FRetireAgeDbl ? pay : Currency();
        row.BiWeeklyPremium = Currency(total * double(FPayPerYear) / 26);
        row.Premium = total;
        row.AccumPremium = accum;
        row.BasicCoverage = basic.Coverage;
        row.BasicPremium = basic.Premium;
        row.OptionACoverage = optionA.Coverage;
        row.OptionAPremium = optionA.Premium;
        row.OptionBCoverage = optionB.Coverage;
        row.OptionBPremium = optionB.Premium;
        row.OptionCCoverage = optionC.Coverage;
        row.OptionCPremium = optionC.Premium;
        const TFEGLIYear* added = FPaychecks->Add(row);

        const TDateTime next = schedule.GetNextDate(t);
        if (t <= FRetireDate && FRetireDate < next)
            lastWorking = added;
        t = next;
    }

    FYears->QuickAssign(*FPaychecks, FPayPerYear);

    FCurrentAnnual.Clear();
    if (const TFEGLIYear* first = FPaychecks->First())
    {
        FCurrentAnnual.FBasic = first->BasicPremium() * FPayPerYear;
        FCurrentAnnual.FOptionA = first->OptionAPremium() * FPayPerYear;
        FCurrentAnnual.FOptionB = first->OptionBPremium() * FPayPerYear;
        FCurrentAnnual.FOptionC = first->OptionCPremium() * FPayPerYear;
    }

    const double days = std::trunc(FRetireDate) - std::trunc(today);
    if (lastWorking && days > 0)
    {
        auto average = [&](TFEGLIAverages& aTarget, double aFactor) {
            aTarget.FBasic = FEGLICents(preRetire.FBasic * aFactor);
            aTarget.FOptionA = FEGLICents(preRetire.FOptionA * aFactor);
            aTarget.FOptionB = FEGLICents(preRetire.FOptionB * aFactor);
            aTarget.FOptionC = FEGLICents(preRetire.FOptionC * aFactor);
        };
        average(FAvgBiWeekly, 14 / days);
        average(FAvgMonthly, 30.4375 / days);
        average(FAvgAnnual, 1 / FYearsUntilRetire);
    }
    else
    {
        FAvgBiWeekly.Clear();
        FAvgMonthly.Clear();
        FAvgAnnual.Clear();
    }

    UpdateSummary();
}

void TFEGLIClass::UpdateSummary()
{
    FKeyYears->Assign(*FYears);
    SummarizeYears(*FKeyYears);
}

void TFEGLIClass::SummarizeYears(TFEGLIYears& aYears) const
{
    int retireIdx = -1;
    double nearest = 999;
    for (int i = 1; i < aYears.Count(); ++i)
    {
        const double distance = std::abs(FRetireAgeDbl - aYears[i]->Age());
        if (distance > nearest)
            break;
        if (distance < nearest)
        {
            nearest = distance;
            retireIdx = i;
        }
    }

    const TPensionConfig* cfg = FSetupPension;
    auto keep = [&](int i) {
        const int age = int(std::trunc(aYears[i]->Age()));
        if (!cfg || !cfg->FEGLICustomDefineKeyYears())
            return i == 1 || age % 5 == 0 || std::abs(i - retireIdx) <= 1;
        if (i == 1 && cfg->FEGLIShowCurrentYear())
            return true;
        if (cfg->FEGLIShowAgesDivisibleBy() &&
            (cfg->FEGLIAgesDivisibleBy() < 2 || age % cfg->FEGLIAgesDivisibleBy() == 0))
            return true;
        if (cfg->FEGLIShowYearsDivisibleBy() &&
            (cfg->FEGLIYearsDivisibleBy() < 2 || (i - 1) % cfg->FEGLIYearsDivisibleBy() == 0))
            return true;
        if (cfg->FEGLIShowAllYearsBetween() && age >= cfg->FEGLIAllYearsStartAge() && age <= cfg->FEGLIAllYearsEndAge())
            return true;
        return cfg->FEGLIShowAgesNearRetire() && i >= retireIdx - cfg->FEGLIShowAgesBeforeRetire() &&
               i <= retireIdx + cfg->FEGLIShowAgesAfterRetire();
    };
    for (int i = aYears.Count() - 1; i >= 1; --i)
        if (!keep(i))
            aYears.Delete(i);
    if (aYears.Count() > 0)
        aYears.Delete(0);
}

Currency TFEGLIClass::CurrentInsurance() const
{
    const TFEGLIYear* first = FPaychecks->First();
    return first ? first->TotalCoverage() : Currency();
}

Currency TFEGLIClass::RetireInsurance() const
{
    for (int i = 0; i < FPaychecks->Count(); ++i)
        if ((*FPaychecks)[i]->Age() >= FRetireAgeDbl)
            return (*FPaychecks)[i]->TotalCoverage();
    return {};
}

Currency TFEGLIClass::CostToday() const
{
    const TFEGLIYear* first = FYears->First();
    return first ? first->Premium() : Currency();
}

Currency TFEGLIClass::CostAtRetire() const
{
    for (int i = 0; i < FYears->Count(); ++i)
        if ((*FYears)[i]->Age() >= FRetireAgeDbl)
            return (*FYears)[i]->Premium();
    return {};
}

Currency TFEGLIClass::AccumAtRetire() const
{
    Currency sum;
    for (int i = 0; i < FPaychecks->Count() && (*FPaychecks)[i]->Age() <= FRetireAgeDbl; ++i)
        sum += (*FPaychecks)[i]->Premium();
    return sum;
}

Currency TFEGLIClass::AccumAt70() const
{
    Currency sum;
    for (int i = 0; i < FPaychecks->Count() && (*FPaychecks)[i]->Age() <= 70; ++i)
        sum += (*FPaychecks)[i]->Premium();
    return sum;
}

template <class L>
Currency TFEGLIClass::LookupAt70(const TFEGLIYears& aRows, L aLookup)
{
    const int saved = FYearsAfterRetire;
    bool raised = false;
    if (const TFEGLIYear* last = aRows.Last(); last && last->Age() < 70)
    {
        FYearsAfterRetire += 71 - int(std::trunc(last->Age()));
        raised = true;
        Calculate();
    }
    Currency result;
    for (int i = 0; i < aRows.Count(); ++i)
        if (aRows[i]->Age() >= 70)
        {
            result = aLookup(*aRows[i]);
            break;
        }
    FYearsAfterRetire = saved;
    if (raised)
        Calculate();
    return result;
}

Currency TFEGLIClass::Age70Insurance()
{
    return LookupAt70(*FPaychecks, [](const TFEGLIYear& r) { return r.TotalCoverage(); });
}

Currency TFEGLIClass::CostAt70()
{
    return LookupAt70(*FYears, [](const TFEGLIYear& r) { return r.Premium(); });
}

const TFields<TFEGLIClass>& TFEGLIClass::Fields()
{
    using F = TFieldRow<TFEGLIClass>;
    using A = TFEGLIClass;
    static const TFields<TFEGLIClass> fields{
        F{u"ClientSpouse"_s, [](const A& a) { return int(a.ClientSpouse()); },
          [](A& a, int v) { a.SetClientSpouse(v == csSpouse ? csSpouse : csClient); }, u"Person"_s},
        F{u"DOB"_s, TFieldKind::Date, &A::DOB, &A::SetDOB, u"Date of Birth"_s},
        F{u"RetireAgeInt"_s, &A::RetireAgeInt, &A::SetRetireAgeInt, u"Retirement Age"_s},
        F{u"RetireMonth"_s, &A::RetireMonth, &A::SetRetireMonth, u"Retirement Month"_s},
        F{u"Salary"_s, &A::Salary, &A::SetSalary, u"Pay per Pay Period"_s, u"$,0.00"_s},
        F{u"PayPerYear"_s, &A::PayPerYear, &A::SetPayPerYear, u"Pay Periods per Year"_s},
        F{u"RaiseValue"_s, &A::RaiseValue, &A::SetRaiseValue, u"Raise"_s, u"0.##%"_s},
        F{u"RaiseMethod"_s, &A::RaiseMethod, &A::SetRaiseMethod, PreRetireRaiseMethodNames(), u"Raises"_s},
        F{u"RaiseStartDate"_s, TFieldKind::Date, &A::RaiseStartDate, &A::SetRaiseStartDate, u"Raises Start"_s},
        F{u"RaisesCheckNo"_s, &A::RaisesCheckNo, &A::SetRaisesCheckNo, u"Raise Pay Period"_s},
        F{u"YearsAfterRetire"_s, &A::YearsAfterRetire, &A::SetYearsAfterRetire, u"Years after Retirement"_s},
        F{u"BasicCoverage"_s, &A::BasicCoverage, &A::SetBasicCoverage, u"Basic"_s},
        F{u"PostalEmployee"_s, &A::PostalEmployee, &A::SetPostalEmployee, u"Postal Employee"_s},
        F{u"BasicAge65Reduction"_s, &A::BasicAge65Reduction, &A::SetBasicAge65Reduction, BasicAge65ReductionNames(),
          u"Basic Reduction at 65"_s},
        F{u"OptionACoverage"_s, &A::OptionACoverage, &A::SetOptionACoverage, u"Option A"_s},
        F{u"OptionBCoverage"_s, &A::OptionBCoverage, &A::SetOptionBCoverage, u"Option B"_s},
        F{u"OptionBMultiplier"_s, &A::OptionBMultiplier, &A::SetOptionBMultiplier, u"Option B Multiples"_s},
        F{u"OptionBAge65ReduceMethod"_s, &A::OptionBAge65ReduceMethod, &A::SetOptionBAge65ReduceMethod,
          FEGLIMultiplierReductionNames(), u"Option B Reduction at 65"_s},
        F{u"OptionBAge65MultiReduce"_s, &A::OptionBAge65MultiReduce, &A::SetOptionBAge65MultiReduce,
          u"Option B Multiples Reduced"_s},
        F{u"OptionCCoverage"_s, &A::OptionCCoverage, &A::SetOptionCCoverage, u"Option C"_s},
        F{u"OptionCSpouse"_s, &A::OptionCSpouse, &A::SetOptionCSpouse, u"Option C Spouse"_s},
        F{u"OptionCMultiplier"_s, &A::OptionCMultiplier, &A::SetOptionCMultiplier, u"Option C Multiples"_s},
        F{u"OptionCAge65ReduceMethod"_s, &A::OptionCAge65ReduceMethod, &A::SetOptionCAge65ReduceMethod,
          FEGLIMultiplierReductionNames(), u"Option C Reduction at 65"_s},
        F{u"OptionCAge65MultiReduce"_s, &A::OptionCAge65MultiReduce, &A::SetOptionCAge65MultiReduce,
          u"Option C Multiples Reduced"_s},
        F{u"RetireDate"_s, TFieldKind::Date, &A::RetireDate, nullptr, u"Retirement Date"_s}.NotStored(),
        F{u"RetireAgeDbl"_s, &A::RetireAgeDbl, nullptr, u"Retirement Age"_s, u"0.00"_s}.NotStored(),
        F{u"YearsUntilRetire"_s, &A::YearsUntilRetire, nullptr, u"Years until Retirement"_s, u"0.00"_s}.NotStored(),
        F{u"CurrentInsurance"_s, &A::CurrentInsurance, nullptr, u"Current Insurance"_s, u"$,0"_s}.NotStored(),
        F{u"RetireInsurance"_s, &A::RetireInsurance, nullptr, u"Insurance at Retirement"_s, u"$,0"_s}.NotStored(),
        F{u"CostToday"_s, &A::CostToday, nullptr, u"Cost Today"_s, u"$,0.00"_s}.NotStored(),
        F{u"CostAtRetire"_s, &A::CostAtRetire, nullptr, u"Cost at Retirement"_s, u"$,0.00"_s}.NotStored(),
        F{u"AccumAtRetire"_s, &A::AccumAtRetire, nullptr, u"Premiums until Retirement"_s, u"$,0.00"_s}.NotStored(),
        F{u"AccumAt70"_s, &A::AccumAt70, nullptr, u"Premiums until 70"_s, u"$,0.00"_s}.NotStored(),
    };
    return fields;
}
