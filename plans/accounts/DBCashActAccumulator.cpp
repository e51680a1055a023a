#include "plans/accounts/DBCashActAccumulator.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/contrib/EEContrib.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// aAmount x aFraction in cents, half to even.
Currency CashActCents(Currency aAmount, double aFraction)
{
    return Currency(static_cast<double>(RoundMoneyExt(aAmount.ToExtended() * aFraction)));
}

// Paychecks count from 1 on the first date after the balance date (the
// schedule's record 1 is the balance date itself).
int RunningPaycheckNo(const TAccumDate& aDate)
{
    return aDate.FNumber - 1;
}

// The last day of the month aMonths months before aDate's month.
TDateTime MonthEndBefore(TDateTime aDate, int aMonths)
{
    const TDateTime moved = IncMonth(aDate, -aMonths);
    const int year = YearOf(moved);
    const int month = MonthOf(moved);
    return EncodeDate(year, month, DaysInAMonth(year, month));
}

Currency EEPart(const TPreRetireBalance& aRow)
{
    return aRow.EEBalance();
}

Currency ERPart(const TPreRetireBalance& aRow)
{
    return aRow.ERBalance();
}

Currency UndividedPart(const TPreRetireBalance& aRow)
{
    return aRow.Balance();
}

}   // namespace

const TEnumNames<TCashActContribMethod>& CashActContribMethodNames()
{
    static const TEnumNames<TCashActContribMethod> names{
        {cacmNone, u"cacmNone"_s, u"None"_s},
        {cacmPercent, u"cacmPercent"_s, u"Percent of Pay"_s},
        {cacmDollar, u"cacmDollar"_s, u"Dollar Amount"_s},
        {cacmTieredAgePercent, u"cacmTieredAgePercent"_s, u"Percent by Age"_s},
        {cacmTieredYOSPercent, u"cacmTieredYOSPercent"_s, u"Percent by Years of Service"_s},
        {cacmDollarPercent, u"cacmDollarPercent"_s, u"Dollar Amount plus Percent of Pay"_s},
        {cacmPercentAboveSSWB, u"cacmPercentAboveSSWB"_s, u"Percent of Pay above the Wage Base"_s},
        {cacmERMatch, u"cacmERMatch"_s, u"Employer Match"_s},
        {cacmTieredIncome, u"cacmTieredIncome"_s, u"Tiered by Income"_s},
        {cacmTieredYOSIncome, u"cacmTieredYOSIncome"_s, u"Tiered by Years of Service and Income"_s},
        {cacmEmploymentDate, u"cacmEmploymentDate"_s, u"Percent by Date of Employment"_s},
        {cacmEmploymentAge, u"cacmEmploymentAge"_s, u"Percent by Age at Employment"_s},
        {cacmMTDSalaryTiers, u"cacmMTDSalaryTiers"_s, u"Tiered by Monthly Pay"_s},
    };
    return names;
}

bool CashActContribMethodUsesAge(TCashActContribMethod aMethod)
{
    return aMethod == cacmTieredAgePercent;
}

bool CashActContribMethodUsesYOS(TCashActContribMethod aMethod)
{
    return aMethod == cacmTieredYOSPercent || aMethod == cacmTieredYOSIncome;
}

const TEnumNames<TDBCashActContribStopMethod>& DBCashActContribStopMethodNames()
{
    static const TEnumNames<TDBCashActContribStopMethod> names{
        {cacsmRetirement, u"cacsmRetirement"_s, u"At Retirement"_s},
        {cacsmCustomDate, u"cacsmCustomDate"_s, u"On a Date"_s},
        {cacsmSeparation, u"cacsmSeparation"_s, u"At Separation"_s},
    };
    return names;
}

const TEnumNames<TDBCashActInterestAccrueMethod>& DBCashActInterestAccrueMethodNames()
{
    static const TEnumNames<TDBCashActInterestAccrueMethod> names{
        {caicmNormal, u"caicmNormal"_s, u"With Each Paycheck"_s},
        {caicmAnnual, u"caicmAnnual"_s, u"Annually"_s},
        {caicmQuarterly, u"caicmQuarterly"_s, u"Quarterly"_s},
    };
    return names;
}

// ------------------------------------------------------- TDBCashActContrib

TDBCashActContrib::TDBCashActContrib(TRetireAccount* aParentAct)
    : FParentAct(aParentAct), FTierConfig(std::make_unique<TEEContribTierConfig>()),
      FTiers(std::make_unique<TEEContribTierItems>(FTierConfig.get())),
      FYOSIncomeTiers(std::make_unique<TEEContribYOSIncomeTiers>(FTierConfig.get()))
{}

TDBCashActContrib::~TDBCashActContrib() = default;

const TFields<TDBCashActContrib>& TDBCashActContrib::Fields()
{
    using F = TFieldRow<TDBCashActContrib>;
    using A = TDBCashActContrib;
    static const TFields<TDBCashActContrib> fields{
        F{u"Percent"_s, &A::Percent, &A::SetPercent, u"Percent"_s, u"0.####"_s},
        F{u"Dollar"_s, &A::Dollar, &A::SetDollar, u"Dollar Amount"_s},
        F{u"AnnualDollarContribInc"_s, &A::AnnualDollarContribInc, &A::SetAnnualDollarContribInc, u"Annual Increase"_s,
          u"0.####"_s},
        F{u"AnnualDollarContribIncCheckNo"_s, &A::AnnualDollarContribIncCheckNo, &A::SetAnnualDollarContribIncCheckNo,
          u"Increase on Paycheck"_s},
        F{u"ContribMethod"_s, &A::ContribMethod, &A::SetContribMethod, CashActContribMethodNames(),
          u"Contribution Method"_s},
        F{u"Balance"_s, &A::Balance, &A::SetBalance, u"Balance"_s},
        F{u"PercentDollarOffset"_s, &A::PercentDollarOffset, &A::SetPercentDollarOffset, u"Dollar Offset"_s},
    };
    return fields;
}

void TDBCashActContrib::SetDollar(Currency aValue)
{
    FDollar = RoundCurrencyToCents(aValue);
}

void TDBCashActContrib::Clear()
{
    FPercent = 0;
    FDollar = Currency();
    FAnnualDollarContribInc = 0;
    FAnnualDollarContribIncCheckNo = 0;
    FContribMethod = cacmNone;
    FTiers->Clear();
    FYOSIncomeTiers->Clear();
    FBalance = Currency();
    FPercentDollarOffset = Currency();
}

void TDBCashActContrib::Assign(const TDBCashActContrib& aItem)
{
    if (&aItem == this)
        return;
    FPercent = aItem.FPercent;
    FDollar = aItem.FDollar;
    FAnnualDollarContribInc = aItem.FAnnualDollarContribInc;
    FAnnualDollarContribIncCheckNo = aItem.FAnnualDollarContribIncCheckNo;
    FContribMethod = aItem.FContribMethod;
    FTierConfig->Assign(*aItem.FTierConfig);
    FTiers->Assign(*aItem.FTiers);
    FYOSIncomeTiers->Assign(*aItem.FYOSIncomeTiers);
    FBalance = aItem.FBalance;
    FPercentDollarOffset = aItem.FPercentDollarOffset;
}

Currency TDBCashActContrib::Contrib(const TAccumDate& aDate, TDateTime aEndDate) const
{
    if (aDate.Date > aEndDate)
        return {};
    const Currency salary = aDate.Salary;
    const auto percentOfPay = [&salary](double aPercent) { return CashActCents(salary, aPercent / 100); };
    TRetirePersonBase* person = FParentAct ? FParentAct->Person() : nullptr;
    switch (FContribMethod)
    {
    case cacmNone:
    case cacmERMatch: return {};
    case cacmPercent: return percentOfPay(FPercent);
    case cacmDollar: return FDollar;
    case cacmTieredAgePercent: return percentOfPay(FTiers->GetContribAgePercentContrib(aDate.Age));
    case cacmTieredYOSPercent: return percentOfPay(FTiers->GetYOSPercentContrib(aDate.YOS));
    case cacmDollarPercent: return percentOfPay(FPercent) + FDollar;
    case cacmPercentAboveSSWB:
        if (aDate.YTDSalary <= aDate.SSWB)
            return {};
        return CashActCents(std::min(aDate.YTDSalary - aDate.SSWB, salary), FPercent / 100);
    case cacmTieredIncome: return FTiers->GetTieredIncomeContrib(aDate.YTDSalary, salary);
    case cacmTieredYOSIncome:
        return FYOSIncomeTiers->GetTieredYOSIncomeContrib(static_cast<int>(std::floor(aDate.YOS)), aDate.YTDSalary,
                                                          salary);
    case cacmEmploymentDate:
        return percentOfPay(FTiers->GetEmploymentDatePercentContrib(person ? person->DOE() : TDateTime(0)));
    case cacmEmploymentAge:
        return percentOfPay(
            FTiers->GetEmploymentAgePercentContrib(person ? Years360Between(person->DOB(), person->DOE()) : 0));
    case cacmMTDSalaryTiers: return FTiers->GetMTDSalaryContrib(aDate.MTDSalary, salary);
    }
    throw Exception(u"Unknown COntribution Method in %1: %2"_s.arg(u"TDBCashActAccumulator.GetContrib"_s,
                                                                   QString::number(static_cast<int>(FContribMethod))));
}

void TDBCashActContrib::ApplyAnnualDollarIncrease(const TAccumDate& aDate)
{
    if (FContribMethod != cacmDollar || aDate.PaycheckNo != FAnnualDollarContribIncCheckNo ||
        RunningPaycheckNo(aDate) <= 1 || FAnnualDollarContribInc <= 0)
        return;
    SetDollar(CashActCents(FDollar, 1 + FAnnualDollarContribInc / 100));
}

// ----------------------------------------------------- TDBEECashActContrib

const TFields<TDBEECashActContrib>& TDBEECashActContrib::Fields()
{
    using F = TFieldRow<TDBEECashActContrib>;
    using A = TDBEECashActContrib;
    static const TFields<TDBEECashActContrib> fields{
        F{u"RateChanges"_s, &A::RateChanges, &A::SetRateChanges, u"Rate Changes"_s},
    };
    return fields;
}

void TDBEECashActContrib::Assign(const TDBCashActContrib& aItem)
{
    TDBCashActContrib::Assign(aItem);
    if (const auto* ee = dynamic_cast<const TDBEECashActContrib*>(&aItem))
        FRateChanges = ee->FRateChanges;
}

void TDBEECashActContrib::AssignPlanContrib(const TEEContrib& aContrib)
{
    Clear();
    TierConfig().Assign(*aContrib.Config());
    bool tiers = true;
    switch (aContrib.PreTaxMethod())
    {
    case ptmNone:
        SetContribMethod(cacmNone);
        tiers = false;
        break;
    case ptmPercent:
        SetContribMethod(cacmPercent);
        FRateChanges = aContrib.RateChanges();
        SetPercentDollarOffset(Currency(std::round(aContrib.DollarOffset() * 10000) / 10000));
        SetPercent(aContrib.PreTaxPercent());
        tiers = FRateChanges;
        break;
    case ptmTierredIncome: SetContribMethod(cacmTieredIncome); break;
    case ptmEmploymentAge: SetContribMethod(cacmEmploymentAge); break;
    case ptmEmploymentYOS: SetContribMethod(cacmTieredYOSPercent); break;
    case ptmEmploymentDate: SetContribMethod(cacmEmploymentDate); break;
    case ptmTieredYOSIncome:
        SetContribMethod(cacmTieredYOSIncome);
        YOSIncomeTiers().Assign(*aContrib.YOSIncomeTiers());
        tiers = false;
        break;
    case ptmContribAge: SetContribMethod(cacmTieredAgePercent); break;
    case ptmDollar:
        SetContribMethod(cacmDollar);
        SetDollar(aContrib.DollarContrib());
        tiers = false;
        break;
    }
    if (tiers)
        Tiers().Assign(*aContrib.TieredContribs());
}

// ----------------------------------------------------- TDBERCashActContrib

const TFields<TDBERCashActContrib>& TDBERCashActContrib::Fields()
{
    using F = TFieldRow<TDBERCashActContrib>;
    using A = TDBERCashActContrib;
    static const TFields<TDBERCashActContrib> fields{
        F{u"ERMatchPercent"_s, &A::ERMatchPercent, &A::SetERMatchPercent, u"Match Percent"_s, u"0.####"_s},
        F{u"ERMaxMatchPercent"_s, &A::ERMaxMatchPercent, &A::SetERMaxMatchPercent, u"Maximum Match Percent"_s,
          u"0.####"_s},
    };
    return fields;
}

void TDBERCashActContrib::Assign(const TDBCashActContrib& aItem)
{
    TDBCashActContrib::Assign(aItem);
    if (const auto* er = dynamic_cast<const TDBERCashActContrib*>(&aItem))
    {
        FERMatchPercent = er->FERMatchPercent;
        FERMaxMatchPercent = er->FERMaxMatchPercent;
    }
}

// --------------------------------------------------- TDBCashActAccumulator

TDBCashActAccumulator::TDBCashActAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits)
    : TBaseActAccumulator(aParentAct, aContribLimits),
      FEEContribSetting(std::make_unique<TDBEECashActContrib>(aParentAct)),
      FERContribSetting(std::make_unique<TDBERCashActContrib>(aParentAct))
{}

TDBCashActAccumulator::~TDBCashActAccumulator() = default;

const TFields<TDBCashActAccumulator>& TDBCashActAccumulator::Fields()
{
    using F = TFieldRow<TDBCashActAccumulator>;
    using A = TDBCashActAccumulator;
    static const TFields<TDBCashActAccumulator> fields{
        F{u"UsePaycheckValues"_s, &A::UsePaycheckValues, &A::SetUsePaycheckValues, u"Use Paycheck Values"_s},
        F{u"PayPerYear"_s, &A::PayPerYear, &A::SetPayPerYear, u"Paychecks per Year"_s},
        F{u"PayPerYearSet"_s, &A::PayPerYearSet, &A::SetPayPerYearSet}.NotStored(),
        F{u"StartMonthsBeforeRetire"_s, &A::StartMonthsBeforeRetire, &A::SetStartMonthsBeforeRetire,
          u"Start Months Before Retirement"_s},
        F{u"StartYearsBeforeRetire"_s, &A::StartYearsBeforeRetire, &A::SetStartYearsBeforeRetire,
          u"Start Years Before Retirement"_s},
        F{u"StartMonthsFromNow"_s, &A::StartMonthsFromNow, &A::SetStartMonthsFromNow, u"Start Months from Now"_s},
        F{u"StartDate"_s, TFieldKind::Date, &A::StartDate, &A::SetStartDate, u"Start Date"_s},
        F{u"ContribsStopMethod"_s, &A::ContribsStopMethod, &A::SetContribsStopMethod, DBCashActContribStopMethodNames(),
          u"Contributions Stop"_s},
        F{u"CustomContribStopDate"_s, TFieldKind::Date, &A::CustomContribStopDate, &A::SetCustomContribStopDate,
          u"Contributions Stop Date"_s},
        F{u"InterestAccrueMethod"_s, &A::InterestAccrueMethod, &A::SetInterestAccrueMethod,
          DBCashActInterestAccrueMethodNames(), u"Interest Credited"_s},
        F{u"InterestAccrueMonth"_s, [](const A& a) { return static_cast<int>(a.InterestAccrueMonth()); },
          [](A& a, int aValue) { a.SetInterestAccrueMonth(static_cast<Word>(aValue)); }, u"Interest Month"_s},
        F{u"FundClassID"_s, &A::FundClassID, &A::SetFundClassID},
        F{u"ContribEndDate"_s, TFieldKind::Date, &A::ContribEndDate, nullptr, u"Contributions End"_s}.NotStored(),
    };
    return fields;
}

void TDBCashActAccumulator::SetPayPerYear(int aValue)
{
    FPayPerYear = aValue;
    FPayPerYearSet = true;
}

TDateTime TDBCashActAccumulator::StartDateFor(TDateTime aBalanceDate, TDateTime aRetireDate) const
{
    if (FStartMonthsBeforeRetire >= 1)
        return IncMonth(aRetireDate + 1, -FStartMonthsBeforeRetire) - 1;
    if (FStartYearsBeforeRetire >= 1)
        return IncMonth(aRetireDate + 1, -12 * FStartYearsBeforeRetire) - 1;
    if (FStartMonthsFromNow < 1)
        return FStartDate > 0 ? FStartDate : aBalanceDate;
    // Late in a month the move would land on a shorter month's end: move
    // from a few days earlier and add them back.
    const TDateTime today = Date();
    const int shift = DayOf(today) >= 28 ? 5 : 0;
    return IncMonth(today - shift, FStartMonthsFromNow) + shift;
}

void TDBCashActAccumulator::Initialize(TDateTime aBalanceDate)
{
    FEEContribSetting->Initialize();
    FERContribSetting->Initialize();
    if (FContribLimits)
        FContribLimits->SetFundClassID(FFundClassID);

    auto* cashAct = dynamic_cast<TDBCashAccount*>(FParentAct);
    const TDateTime retireDate = FPerson ? FPerson->RetireDate() : TDateTime(0);
    switch (FContribsStopMethod)
    {
    case cacsmCustomDate: FContribEndDate = FCustomContribStopDate; break;
    case cacsmSeparation:
        FContribEndDate = cashAct && cashAct->DBAct() ? cashAct->DBAct()->SeparationDate() : retireDate;
        break;
    default: FContribEndDate = retireDate; break;
    }

    FInitialDate = StartDateFor(aBalanceDate, retireDate);
    TBaseActAccumulator::Initialize(FInitialDate);

    FHasEEContrib = FEEContribSetting->ContribMethod() != cacmNone;
    FHasERContrib = FERContribSetting->ContribMethod() != cacmNone;
    if (cashAct)
        FInterestCredit = cashAct->InterestCredit();
    FEEBalance = FEEContribSetting->Balance();
    FERBalance = FERContribSetting->Balance();

    FRequiresAge = cashAct && cashAct->RequiresAge();
    FMaxYOSRequired = cashAct && cashAct->RequiresYOS() ? 99 : 0;
    FHasBeforeDateEvent = static_cast<bool>(FOnBeforeDate);
    FSSWBRequired = FEEContribSetting->ContribMethod() == cacmPercentAboveSSWB ||
                    FERContribSetting->ContribMethod() == cacmPercentAboveSSWB;

    if (FAccumValues && FAccumValues->ItemizedValues().Count() > 0)
        FAccumValues->ItemizedValues().First()->SetBalances(FERBalance, FEEBalance);
}

void TDBCashActAccumulator::InitForDate(PAccumDate aAccumDate)
{
    TBaseActAccumulator::InitForDate(aAccumDate);
    FEEContribSetting->ApplyAnnualDollarIncrease(*aAccumDate);
    FERContribSetting->ApplyAnnualDollarIncrease(*aAccumDate);
    if (!FHasBeforeDateEvent || !FOnBeforeDate)
        return;
    const double ror = FROR;
    FOnBeforeDate(this, aAccumDate);
    if (DoubleValuesSame(ror, FROR))
        return;
    BuildGrowthTables();
    TBaseActAccumulator::InitForDate(aAccumDate);
}

Currency TDBCashActAccumulator::CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency /*aOtherDeps*/)
{
    Currency contrib = FEEContribSetting->Contrib(*aAccumDate, FContribEndDate);
    if (FContribLimits)
        contrib = FContribLimits->GetEEActualContrib(contrib, aActBalance);
    return contrib;
}

Currency TDBCashActAccumulator::CalcERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency /*aERBaseContrib*/,
                                              Currency /*aAnnualSalaryLimit*/, Currency aActBalance)
{
    if (aAccumDate->Date > FContribEndDate)
        return {};
    Currency contrib;
    if (FERContribSetting->ContribMethod() == cacmERMatch)
    {
        const double match = std::min(FERContribSetting->ERMatchPercent() / 100, 1.0);
        contrib = Currency(static_cast<double>(std::round(aEEContrib.ToExtended() * match * 10000) / 10000));
        if (contrib > Currency() && FERContribSetting->ERMaxMatchPercent() > 0)
        {
            const double cap = match * std::min(FERContribSetting->ERMaxMatchPercent() / 100, 1.0);
            contrib = std::min(contrib, Currency(static_cast<double>(aAccumDate->Salary.ToExtended() * cap)));
        }
    }
    else
        contrib = FERContribSetting->Contrib(*aAccumDate, FContribEndDate);
    if (FContribLimits)
        contrib = FContribLimits->GetERActualContrib(contrib, aAccumDate->YTDSalary, aActBalance);
    return contrib;
}

Currency TDBCashActAccumulator::PeriodicInterest(PAccumDate aAccumDate,
                                                 Currency (*aPart)(const TPreRetireBalance&)) const
{
    int lookbackMonths = 0;
    if (FInterestAccrueMethod == caicmAnnual)
    {
        if (aAccumDate->Month == FInterestAccrueMonth && aAccumDate->NextMonth != aAccumDate->Month)
            lookbackMonths = 12;
    }
    else if (aAccumDate->NextQuarter != aAccumDate->Quarter)
        // Every quarter end credits the quarter's share of the rate on the
        // balance at the previous quarter end.
        lookbackMonths = 3;
    if (lookbackMonths == 0 || !FAccumValues)
        return {};
    const TPreRetireBalances& rows = FAccumValues->ItemizedValues();
    if (rows.Count() == 0)
        return {};
    // The balance at the end of the month a period earlier, so that the
    // previous credit (made on that month's last paycheck) earns too; pay
    // dates drift against the calendar, so the same day a period earlier
    // would often fall just before that credit. A month before the first
    // row takes the starting balance.
    const int index = rows.IndexBeforeDate(MonthEndBefore(aAccumDate->Date, lookbackMonths) + 1);
    const Currency balance = aPart(*rows.Items(std::max(index, 0)));
    const double fraction = FInterestAccrueMethod == caicmAnnual ? FROR / 100 : FROR * 0.0025;
    return CashActCents(balance, fraction);
}

Currency TDBCashActAccumulator::GetEEInterest(PAccumDate aAccumDate)
{
    if (FInterestAccrueMethod == caicmNormal)
        return TBaseActAccumulator::GetEEInterest(aAccumDate);
    return PeriodicInterest(aAccumDate, &EEPart);
}

Currency TDBCashActAccumulator::GetERInterest(PAccumDate aAccumDate)
{
    if (FInterestAccrueMethod == caicmNormal)
        return TBaseActAccumulator::GetERInterest(aAccumDate);
    return PeriodicInterest(aAccumDate, &ERPart);
}

Currency TDBCashActAccumulator::GetInterest(PAccumDate aAccumDate, bool aDepositInterest)
{
    if (FInterestAccrueMethod == caicmNormal)
        return TBaseActAccumulator::GetInterest(aAccumDate, aDepositInterest);
    // The undivided balance: the employee and employer parts earn their
    // own credits above.
    return PeriodicInterest(aAccumDate, &UndividedPart);
}

void TDBCashActAccumulator::AssignTo(TBaseActAccumulator& aItem) const
{
    TBaseActAccumulator::AssignTo(aItem);
    auto* cash = dynamic_cast<TDBCashActAccumulator*>(&aItem);
    if (!cash)
        return;
    cash->FUsePaycheckValues = FUsePaycheckValues;
    cash->FPayPerYear = FPayPerYear;
    cash->FPayPerYearSet = FPayPerYearSet;
    cash->FEEContribSetting->Assign(*FEEContribSetting);
    cash->FERContribSetting->Assign(*FERContribSetting);
    cash->FStartMonthsBeforeRetire = FStartMonthsBeforeRetire;
    cash->FStartMonthsFromNow = FStartMonthsFromNow;
    cash->FStartDate = FStartDate;
    cash->FContribsStopMethod = FContribsStopMethod;
    cash->FCustomContribStopDate = FCustomContribStopDate;
    cash->FInterestAccrueMethod = FInterestAccrueMethod;
    cash->FInterestAccrueMonth = FInterestAccrueMonth;
    cash->FStartYearsBeforeRetire = FStartYearsBeforeRetire;
    cash->FFundClassID = FFundClassID;
}
