#include "engine/accounts/SavingsAct.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/DefaultSetup.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RMDCalc.h"
#include "engine/rules/RetireCalcSettings.h"

#include <algorithm>
#include <cmath>

namespace {

Currency SavingsRound2(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// Raises the account's calculating depth for a scope, also when an
// exception passes.
struct TDepthGuard
{
    explicit TDepthGuard(int& aDepth) : Depth(aDepth) { ++Depth; }
    ~TDepthGuard() { --Depth; }
    int& Depth;
};

// Holds a change handler off for a scope: the calculation's own
// bookkeeping is no change of the account.
template <typename T>
struct TQuietChange
{
    explicit TQuietChange(T& aItem) : Item(aItem), Saved(aItem.OnChange()) { Item.SetOnChange({}); }
    ~TQuietChange() { Item.SetOnChange(Saved); }
    T& Item;
    TNotifyEvent Saved;
};

const char* const SecureActDistMethodNames[] = {"rsadDivide", "rsadEven", "rsadCustom"};

// The trial search gives up after this many doublings of the upper bound.
constexpr int EvenDistMaxDoublings = 11;
constexpr int EvenDistMaxBisections = 41;

}   // namespace

QString SecureActDistMethodName(TRetireActRMDSecureActDistMethod aMethod)
{
    const int i = static_cast<int>(aMethod);
    if (i >= 0 && i <= rsadCustom)
        return QString::fromLatin1(SecureActDistMethodNames[i]);
    return QString::number(i);
}

// ------------------------------------------------------------ TInheritedIRADate

TInheritedIRADate::TInheritedIRADate(bool aIsRetirement, TDateTime aDate, TDateTime aPrevDate)
    : FDate(aDate), FIsRetirement(aIsRetirement), FYear(static_cast<Word>(YearOf(aDate))),
      FLeapYear(IsLeapYear(YearOf(aDate))),
      FDays(aPrevDate > 0 ? static_cast<int>(std::trunc(aDate) - std::trunc(aPrevDate)) : 0)
{}

TInheritedIRADate* TInheritedIRADates::Add(bool aIsRetirement, TDateTime aDate)
{
    const TDateTime prev = Count() > 0 ? Last()->Date() : TDateTime(0);
    auto* item = new TInheritedIRADate(aIsRetirement, aDate, prev);
    TObjectList<TInheritedIRADate>::Add(item);
    return item;
}

bool TInheritedIRADates::HasDists() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasDist())
            return true;
    return false;
}

// ------------------------------------------------------------ TSavingsAct

namespace {
TRetirePersonBase* OwnerPerson(TRetireActMgr* aMgr, TRetireActOwner aOwner)
{
    if (!aMgr)
        return nullptr;
    return aMgr->GetPerson(aOwner == raoSpouse ? csSpouse : csClient);
}
}   // namespace

TSavingsAct::TSavingsAct(TRetireActMgr* aActMgr, const TSavingsActValues& aValues)
    : TCashValueAccount(aActMgr, OwnerPerson(aActMgr, aValues.ClientSpouse), aValues.PayoutROR, aValues.PayoutMethod,
                        aValues.DistStartMethod, aValues.DistStartValue),
      FRMDMethod(aValues.RMDMethod), FClientSpouse(aValues.ClientSpouse), FDepType(aValues.DepType),
      FDepPerYear(aValues.DepPerYear), FBalance(aValues.Balance), FPreRetireInt(aValues.PreRetireInt)
{
    SetActID(aValues.ActID);
    SetName(aValues.Name);
    FDepositInc = std::make_unique<TCashContribDepositInc>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TSavingsAct::DepositIncChanged"));
    FSecureActDistYears = std::make_unique<TIntegerList>(false);
    FSecureActDistYears->SetAllowDuplicates(true);
    FMaxContribMgr = std::make_unique<TMaxContribMgr>();
    if (FDepPerYear > 0)
        FMaxContribMgr->SetContribPerYear(FDepPerYear);
    FAccumulator = std::make_unique<TSavingsActAccumulator>(this, &ContribInfo(), this);
    FBalanceCalc = std::make_unique<TCashCalcRetireBalance>(this, &ContribInfo());
    // A savings account has deposits of its own and no employer money.
    PreRetireValues().SetHasEEContrib(true);
    PreRetireValues().SetHasERContrib(false);
    FYearInherited = static_cast<Word>(YearOf(Date()));
    if (FDepType == radmPercentOfPay)
    {
        FDepPercent = aValues.DepValue;
        FDepFraction = FDepPercent * 0.01;
    }
    else if (FDepType == radmDollar)
        FDepDollar = Currency(aValues.DepValue);
    FActActive = true;
}

TSavingsAct::~TSavingsAct() = default;

// ------------------------------------------------------------ overrides

void TSavingsAct::Assign(const TRetireAccount& aSource)
{
    if (const auto* src = dynamic_cast<const TSavingsAct*>(&aSource); src && src != this)
    {
        if (src->FClientSpouse != FClientSpouse)
            SetClientSpouse(src->FClientSpouse);
        FBalance = src->FBalance;
        FDepType = src->FDepType;
        FDepPerYear = src->FDepPerYear;
        FDepPercent = src->FDepPercent;
        FDepFraction = src->FDepFraction;
        FDepDollar = src->FDepDollar;
        FMaxActBalanceCOLA = src->FMaxActBalanceCOLA;
        FPreRetireInt = src->FPreRetireInt;
        FChangeContrib = src->FChangeContrib;
        FRMDMethod = src->FRMDMethod;
        FYearInherited = src->FYearInherited;
        FOrigOwnerBirthYear = src->FOrigOwnerBirthYear;
        FSecureActDistStartMethod = src->FSecureActDistStartMethod;
        FSecureActDistMethod = src->FSecureActDistMethod;
        FDepositInc->Assign(*src->FDepositInc);
        FActActive = src->FActActive;
        FSecureActDistYears->Assign(*src->FSecureActDistYears);
        FMaxContribMgr->Assign(*src->FMaxContribMgr);
    }
    TCashValueAccount::Assign(aSource);
}

bool TSavingsAct::GetActive()
{
    return FActActive && TCashValueAccount::GetActive();
}

bool TSavingsAct::GetDirty()
{
    if (ActMgr())
    {
        const TRetireCalcSettings& settings = ActMgr()->Settings();
        if (settings.UseDefaultAccumROR() != FUsedDefaultAccumROR)
            return true;
        if (settings.UseDefaultAccumROR() && DoubleValuesDiffer(settings.DefaultAccumROR(), FUsedDefaultAccumRORValue))
            return true;
    }
    return TCashValueAccount::GetDirty();
}

TClientSpouse TSavingsAct::GetActOwner()
{
    return FClientSpouse == raoSpouse ? csSpouse : csClient;
}

Currency TSavingsAct::GetRetireBalanceAfterTx()
{
    if (GetDirty() && !Calculating())
        Calculate();
    return TCashValueAccount::GetRetireBalanceAfterTx();
}

void TSavingsAct::MakeTaxTransferDeposit(TDateTime /*aDate*/, Currency aAfterTaxValue)
{
    if (MonthlyValues().Count() > 0)
        MonthlyValues().Last()->DepositFunds(radtTaxTransfer, aAfterTaxValue);
}

TGetInheritedRMD TSavingsAct::GetInheritedRMDFunc()
{
    return [this](void*, Currency aEOYBalance, Currency aBalance, Word aYear) {
        return GetInheritedRMD(aEOYBalance, aBalance, aYear);
    };
}

void TSavingsAct::UpdatePerson()
{
    TRetirePersonBase* person = OwnerPerson(ActMgr(), FClientSpouse);
    if (person == Person())
        return;
    if (Person())
        Person()->Accounts().Extract(this);
    if (person)
        person->Accounts().AddAct(this);
    SetPerson(person);
    CustomContribChanges().SetPerson(person);
}

// ------------------------------------------------------------ calculation

void TSavingsAct::Calculate()
{
    if (!GetDirty())
        return;
    if (ActMgr())
    {
        FUsedDefaultAccumROR = ActMgr()->Settings().UseDefaultAccumROR();
        FUsedDefaultAccumRORValue = ActMgr()->Settings().DefaultAccumROR();
    }
    UpdatePerson();
    TRetirePersonBase* owner = Person();
    if (owner)
    {
        // Increases and contribution events count their years from the day
        // after the owner's raise.
        const TDateTime anchor = owner->RaiseDate() + 1;
        TQuietChange<TCashContribDepositInc> quietInc(*FDepositInc);
        FDepositInc->SetIncDate(anchor);
        TQuietChange<TCustomContribConfig> quietEvents(CustomContribChanges());
        CustomContribChanges().Events().SetIncDate(anchor);
    }

    FAnnualEvenDist = Currency();
    FMonthlyEvenDist = Currency();
    FInheritedDistStartDate = 0;
    FInitialAnnualRMD = Currency();
    if (FYearInherited > 2019 && owner)
    {
        if (FSecureActDistMethod == rsadEven)
            CalcAnnualEvenDist();
        if (FSecureActDistStartMethod == rsasYearAfterRetire)
            FInheritedDistStartDate = EncodeDate(owner->RetireYear() + 1, 1, 31);
    }

    TDepthGuard calculating(FCalcDepth);
    TCashValueAccount::Calculate();

    if (owner)
    {
        TActAccumulators acts(ActMgr());
        acts.Add(FAccumulator.get());
        FBalanceCalc->SetPerson(owner);
        const bool percentOfPay =
            FDepType == radmPercentOfPay || CustomContribChanges().Events().UsesContribMethod(radmPercentOfPay);
        // A deposit count that was never set follows the owner's paychecks.
        const int payPerYear = percentOfPay || FDepPerYear <= 0 ? owner->PayPerYear() : FDepPerYear;
        FBalanceCalc->SetPayPerYear(payPerYear);
        FAccumulator->SetRateForPeriodFunc(RateForPeriodFunc());
        const bool employer = GetLimitFundType() == dcftCashBalanceER;
        FAccumulator->SetOnGetEEContrib(
            [this, employer](void*, PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps) {
                return GetContribForDate(aAccumDate, aActBalance, aOtherDeps, employer);
            });
        ContribInfo().SetMaxActValueCOLA(1 + FMaxActBalanceCOLA * 0.01);
        FBalanceCalc->Calculate(acts);
        SetRetireBalance(FAccumulator->TotalBalance());
        FInitialAnnualRMD = FAccumulator->InitialAnnualRMD();
    }
    else
        SetRetireBalance(FBalance);
    CalcPayout();
    CalculateDone();
}

Currency TSavingsAct::GetContribForDate(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps,
                                        bool aEmployer)
{
    TRetireActDepMethod method = FDepType;
    double percent = FDepPercent;
    Currency dollar = FDepDollar;
    const TCashContribDepositInc* inc = FDepositInc.get();
    TDateTime baseIncDate = Date() + 1;
    if (FDepositInc->Method() == sadimCustomize)
        if (const TContribChangeEvent* e = CustomContribChanges().Events().GetEventForDate(aAccumDate->Date))
        {
            method = e->ContribMethod();
            percent = e->PercentContrib();
            dollar = e->DollarContrib();
            inc = &e->IncInfo();
            baseIncDate = e->Date() + 1;
        }
    TAnnualContribInfo& limits = ContribInfo();
    const Currency limit = aEmployer ? limits.ERAnnualLimit() : limits.EEAnnualLimit();
    Currency value = TCalcContributionValue::CalcElectiveContribValue(aAccumDate->Date, baseIncDate, limit,
                                                                      aAccumDate->Salary, aOtherDeps, method, percent,
                                                                      dollar, inc, 100, *FMaxContribMgr);
    value = aEmployer ? limits.GetERActualContrib(value, aAccumDate->YTDSalary, aActBalance)
                      : limits.GetEEActualContrib(value, aActBalance);
    return RoundCurrencyToCents(value);
}

double TSavingsAct::CustomShare(int aIndex, int aEndIndex, double aWhole) const
{
    const TIntegerList& weights = *FSecureActDistYears;
    // Before the first year of the window nothing is due.
    if (aIndex < 0)
        return 0;
    if (aIndex >= weights.Count() - 1)
        return aWhole;
    const long long sum = weights.AddItemValues(aIndex, aEndIndex);
    if (sum <= 0)
        return aWhole;
    return static_cast<double>(weights[aIndex]) / static_cast<double>(sum);
}

Currency TSavingsAct::GetInheritedRMD(Currency aEOYBalance, Currency aBalance, int aYear)
{
    if (FYearInherited < 2020)
    {
        const int birthYear = Person() ? Person()->BirthYear() : 0;
        return TRMDCalcClass::QuickCalcInheritedRMD(birthYear, FYearInherited, aYear, aEOYBalance);
    }
    if (aYear >= TenYearRuleLastYear(FYearInherited))
        return aBalance;
    return std::max(ChosenInheritedRMD(aEOYBalance, aYear), TenYearRuleMinimum(aYear, aEOYBalance));
}

Currency TSavingsAct::ChosenInheritedRMD(Currency aEOYBalance, int aYear) const
{
    if (FSecureActDistStartMethod != rsasImmediate)
        return Currency();
    const int k = aYear - FYearInherited;
    // Nothing is due before the year the account was inherited.
    if (k < 0)
        return Currency();
    switch (FSecureActDistMethod)
    {
    case rsadDivide: return SavingsRound2(aEOYBalance.ToExtended() / (TenYearRuleLastYear(FYearInherited) - aYear + 1));
    case rsadEven: return std::min(FAnnualEvenDist, aEOYBalance);
    case rsadCustom:
        return SavingsRound2(CustomShare(k, FSecureActDistYears->Count() - 1, 1) * aEOYBalance.ToExtended());
    default:
        throw Exception(QStringLiteral("Unhandled method for Secure Act Inherited RMD distribution method: ") +
                        SecureActDistMethodName(FSecureActDistMethod));
    }
}

bool TSavingsAct::OwnerDiedOnOrAfterRBD() const
{
    return FOrigOwnerBirthYear > 0 && FYearInherited >= YearOf(RequiredBeginningDate(FOrigOwnerBirthYear));
}

bool TSavingsAct::HasTenYearRuleMinimums() const
{
    return FRMDMethod == 2 && FYearInherited >= 2020 && FOrigOwnerBirthYear > 0 &&
           FOrigOwnerBirthYear < FYearInherited && Person() && OwnerDiedOnOrAfterRBD();
}

Currency TSavingsAct::TenYearRuleMinimum(int aYear, Currency aPriorEOYBalance) const
{
    if (!HasTenYearRuleMinimums() || aYear >= TenYearRuleLastYear(FYearInherited) || aPriorEOYBalance <= Currency())
        return Currency();
    double factor = 0;
    return TenYearRuleRMD(FOrigOwnerBirthYear, true, Person()->BirthYear(), FYearInherited, aYear, aPriorEOYBalance,
                          factor);
}

Currency TSavingsAct::MonthlyTenYearRuleMinimum(int aYear, int aMonth, Currency aLastBalance)
{
    if (!HasTenYearRuleMinimums() || aLastBalance <= Currency() || aMonth < 1 || aMonth > 12)
        return Currency();
    Currency prior = aLastBalance;
    if (aMonth > 1)
        if (const Currency eoy = EOYBalanceForYear(aYear - 1); eoy > Currency())
            prior = eoy;
    const Currency annual = TenYearRuleMinimum(aYear, prior);
    if (annual <= Currency())
        return Currency();
    // Whole cents, rounded up: a year's distributions that fall short of the
    // minimum by a cent draw the excise tax.
    const long long cents = (annual.Raw() + 99) / 100;
    const long long months = 13 - aMonth;
    return Currency::FromRaw((cents + months - 1) / months * 100);
}

Currency TSavingsAct::CalcTenYearRuleDist(int aYear, int aMonth, Currency aLastBalance, TDateTime aDate)
{
    const Currency chosen = ChosenTenYearRuleDist(aYear, aMonth, aLastBalance, aDate);
    return std::min(std::max(chosen, MonthlyTenYearRuleMinimum(aYear, aMonth, aLastBalance)), aLastBalance);
}

Currency TSavingsAct::ChosenTenYearRuleDist(int aYear, int aMonth, Currency aLastBalance, TDateTime aDate)
{
    if (aLastBalance == Currency() || aDate < FInheritedDistStartDate)
        return Currency();
    // The window is over: whatever is left goes.
    const int lastYear = TenYearRuleLastYear(FYearInherited);
    if ((aYear == lastYear && aMonth == 12) || aYear > lastYear)
        return aLastBalance;
    if (FSecureActDistMethod == rsadEven)
        return FMonthlyEvenDist;
    TRetirePersonBase* owner = Person();
    const int retireYear = owner ? owner->RetireYear() : aYear;
    const int retireMonth = owner ? owner->RetireMonth() : 12;
    double f = 0;
    switch (FSecureActDistMethod)
    {
    case rsadDivide: f = 1.0 / (lastYear - aYear + 1); break;
    case rsadCustom: {
        int k = 0;
        int end = 0;
        switch (FSecureActDistStartMethod)
        {
        case rsasRetire:
            k = aYear - retireYear;
            end = lastYear - retireYear;
            break;
        case rsasYearAfterRetire:
            k = aYear - retireYear - 1;
            end = lastYear - retireYear - 1;
            break;
        default:
            k = aYear - FYearInherited - 1;
            end = lastYear - FYearInherited - 1;
            break;
        }
        f = CustomShare(k, end, 0);
        break;
    }
    default:
        throw Exception(QStringLiteral("Unhandled method for Secure Act Inherited RMD distribution method: ") +
                        SecureActDistMethodName(FSecureActDistMethod));
    }
    if (aYear == retireYear && retireMonth < 12)
        f = f * (12 - retireMonth) / 12;
    Currency amount = SavingsRound2(aLastBalance.ToExtended() * f);
    amount = SavingsRound2(amount.ToExtended() * (1.0L / (13 - aMonth)));
    return std::min(amount, aLastBalance);
}

// ------------------------------------------------------------ even distribution

namespace {
// Builds the steps of the even-distribution simulation.
void BuildEvenDistSteps(TSavingsAct& aAct, TInheritedIRADates& aSteps)
{
    TRetirePersonBase& owner = *aAct.Person();
    const int yearInherited = aAct.YearInherited();
    const TDateTime windowEnd = EncodeDate(TenYearRuleLastYear(yearInherited), 12, 31);
    const TDateTime retireDate = owner.RetireDate();
    const int currentYear = aAct.ActMgr() ? aAct.ActMgr()->CurrentYear() : YearOf(Date());
    const bool immediate = aAct.SecureActDistStartMethod() == rsasImmediate;

    aSteps.Add(false, Date() - 1)->SetHasDist(false);
    const TDateTime preEnd = std::min(windowEnd, retireDate);
    const double preRate = aAct.GetPreRetireInt();
    for (int year = currentYear; aSteps.Last()->Date() < preEnd; ++year)
    {
        TDateTime date = EncodeDate(year, 12, 31);
        const bool last = date > retireDate;
        if (last)
            date = retireDate;
        TInheritedIRADate* step = aSteps.Add(false, date);
        step->SetHasDist(immediate && step->Year() > currentYear);
        step->SetROR(std::pow(1 + preRate / 100, step->Days() / (step->LeapYear() ? 366.0 : 365.0)));
        if (last)
            break;
    }
    if (retireDate < windowEnd)
    {
        const int retireYear = YearOf(retireDate);
        const bool yearAfter = aAct.SecureActDistStartMethod() == rsasYearAfterRetire;
        for (TDateTime date = LastDayOfMonthAfter(1, retireDate); date < windowEnd; date = LastDayOfMonthAfter(1, date))
        {
            TInheritedIRADate* step = aSteps.Add(true, date);
            step->SetHasDist(!(yearAfter && step->Year() <= retireYear));
            step->SetROR(aAct.MonthGrowthFactor(step->Days(), step->LeapYear()));
        }
    }
}
}   // namespace

namespace {
// The final balance of the simulation over aSteps when aAnnual is taken at a
// year end with a distribution before retirement and aAnnual / 12 at a month
// with one after it; stops once the balance is clearly negative or above
// three times the start.
Currency EvenDistTrialOn(const TInheritedIRADates& aSteps, Currency aStart, Currency aAnnual)
{
    const Currency monthly = SavingsRound2(aAnnual.ToExtended() / 12);
    const Currency stopLow = Currency::FromRaw(-100);
    const Currency stopHigh = Currency::FromRaw(aStart.Raw() * 3);
    Currency balance = aStart;
    for (int i = 0; i < aSteps.Count(); ++i)
    {
        const TInheritedIRADate& step = *aSteps[i];
        if (step.Days() > 0)
            balance = SavingsRound2(balance.ToExtended() * step.ROR());
        if (step.HasDist())
            balance -= step.IsRetirement() ? monthly : aAnnual;
        if (balance < stopLow || balance > stopHigh)
            break;
    }
    return balance;
}
}   // namespace

Currency TSavingsAct::EvenDistTrial(Currency aAnnual)
{
    if (!Person())
        return FBalance;
    TInheritedIRADates steps;
    BuildEvenDistSteps(*this, steps);
    return EvenDistTrialOn(steps, FBalance, aAnnual);
}

void TSavingsAct::CalcAnnualEvenDist()
{
    FAnnualEvenDist = Currency();
    FMonthlyEvenDist = Currency();
    if (FBalance <= Currency() || !Person())
        return;
    TInheritedIRADates steps;
    BuildEvenDistSteps(*this, steps);
    if (!steps.HasDists())
        return;
    const auto trial = [&steps, this](Currency aAnnual) { return EvenDistTrialOn(steps, FBalance, aAnnual); };

    const Currency cent = Currency::FromRaw(100);
    const Currency zero;
    Currency low = std::max(SavingsRound2(FBalance.ToExtended() / 120), zero) - cent;
    Currency found;
    if (trial(low) < zero)
        found = low;
    else
    {
        Currency high = SavingsRound2(FBalance.ToExtended() * std::pow(1.12L, 10));
        int doublings = 0;
        while (!(trial(high) < zero))
        {
            low = high;
            high = high + high;
            if (++doublings == EvenDistMaxDoublings)
                throw Exception(QStringLiteral("Unable to find maximum distribution value for inherited IRA"));
        }
        found = low;
        for (int i = 0; i < EvenDistMaxBisections; ++i)
        {
            if (high - low < Currency::FromRaw(200))
            {
                found = low;
                break;
            }
            const Currency mid = SavingsRound2((low + high).ToExtended() / 2);
            const Currency end = trial(mid);
            if (end < -cent)
                high = mid;
            else if (end > cent)
                low = mid;
            else
            {
                found = mid;
                break;
            }
            found = low;
        }
    }
    FAnnualEvenDist = FSecureActDistStartMethod == rsasImmediate ? found : Currency();
    FMonthlyEvenDist = SavingsRound2(found.ToExtended() / 12);
}

// ------------------------------------------------------------ other operations

double TSavingsAct::GetPreRetireInt() const
{
    if (ActMgr() && ActMgr()->Settings().UseDefaultAccumROR())
        return ActMgr()->Settings().DefaultAccumROR();
    return FPreRetireInt;
}

QString TSavingsAct::GetDepValueText() const
{
    switch (FDepType)
    {
    case radmPercentOfPay: return FormatTrimmedPercent(FDepPercent, 4);
    case radmDollar: return FormatTrimmedDollar(FDepDollar.ToDouble());
    case radmMaximum: return QStringLiteral("Maximum");
    default: return QStringLiteral("N/A");
    }
}

double TSavingsAct::GetDepValue() const
{
    switch (FDepType)
    {
    case radmPercentOfPay: return FDepPercent;
    case radmDollar: return FDepDollar.ToDouble();
    default: return 0;
    }
}

bool TSavingsAct::HasDeposit() const
{
    switch (FDepType)
    {
    case radmPercentOfPay: return FDepPercent > 0;
    case radmDollar: return FDepDollar > Currency();
    case radmMaximum: return true;
    default: return false;
    }
}

int TSavingsAct::GetLimitFundType() const
{
    const TBaseRetireFundTypeClass fund = ContribInfo().FundClass();
    return fund ? static_cast<int>(fund->FundType()) : 0;
}

bool TSavingsAct::HasContribLimits() const
{
    const TAnnualContribInfo& limits = ContribInfo();
    return limits.EEAnnualLimit() > Currency() || limits.ERAnnualLimit() > Currency() ||
           limits.TotalAnnualLimit() > Currency();
}

Currency TSavingsAct::GetEEAnnualLimitForCurrentYear(bool aIncludeCatchup, bool aIncludeAge60Increase, double aCOLA)
{
    const int year = ActMgr() && ActMgr()->CurrentYear() > 0 ? ActMgr()->CurrentYear() : YearOf(Date());
    const int birthYear = Person() ? Person()->BirthYear() : year;
    ContribInfo().UpdateLimitsForYear(year, birthYear, false, aIncludeCatchup, aIncludeAge60Increase, false, aCOLA);
    return ContribInfo().EEAnnualLimit();
}

// ------------------------------------------------------------ setters

void TSavingsAct::SetClientSpouse(TRetireActOwner aValue)
{
    if (aValue == FClientSpouse)
        return;
    FClientSpouse = aValue;
    UpdatePerson();
    Changed();
}

void TSavingsAct::SetActActive(bool aValue)
{
    if (aValue == FActActive)
        return;
    FActActive = aValue;
    Changed();
}

void TSavingsAct::SetDepType(TRetireActDepMethod aValue)
{
    if (aValue == FDepType)
        return;
    FDepType = aValue;
    Changed();
}

void TSavingsAct::SetDepPerYear(int aValue)
{
    if (aValue == FDepPerYear)
        return;
    FDepPerYear = aValue;
    if (aValue > 0)
        FMaxContribMgr->SetContribPerYear(aValue);
    Changed();
}

void TSavingsAct::SetBalance(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FBalance))
        return;
    FBalance = aValue;
    Changed();
}

void TSavingsAct::SetDepPercent(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FDepPercent))
        return;
    FDepPercent = aValue;
    FDepFraction = aValue * 0.01;
    Changed();
}

void TSavingsAct::SetDepDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FDepDollar))
        return;
    FDepDollar = aValue;
    Changed();
}

void TSavingsAct::SetMaxActBalanceCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FMaxActBalanceCOLA))
        return;
    FMaxActBalanceCOLA = aValue;
    Changed();
}

void TSavingsAct::SetPreRetireInt(double aValue)
{
    if (RoundHalfEven(static_cast<long double>(aValue) * 10000) ==
        RoundHalfEven(static_cast<long double>(FPreRetireInt) * 10000))
        return;
    FPreRetireInt = aValue;
    Changed();
}

void TSavingsAct::SetRMDMethod(int aValue)
{
    if (aValue == FRMDMethod)
        return;
    FRMDMethod = aValue;
    Changed();
}

void TSavingsAct::SetYearInherited(Word aValue)
{
    const Word value = aValue == 0 ? static_cast<Word>(YearOf(Date())) : aValue;
    if (value == FYearInherited)
        return;
    FYearInherited = value;
    Changed();
}

void TSavingsAct::SetOrigOwnerBirthYear(Word aValue)
{
    if (aValue == FOrigOwnerBirthYear)
        return;
    FOrigOwnerBirthYear = aValue;
    Changed();
}

void TSavingsAct::SetSecureActDistStartMethod(TRetireActRMDSecureActDistStartMethod aValue)
{
    if (aValue == FSecureActDistStartMethod)
        return;
    FSecureActDistStartMethod = aValue;
    Changed();
}

void TSavingsAct::SetSecureActDistMethod(TRetireActRMDSecureActDistMethod aValue)
{
    if (aValue == FSecureActDistMethod)
        return;
    FSecureActDistMethod = aValue;
    Changed();
}

void TSavingsAct::SetSecureActDistYearsText(const QString& aText)
{
    TIntegerList weights(false);
    weights.SetAllowDuplicates(true);
    const QStringList lines = SplitTextLines(aText);
    for (const QString& line : lines)
    {
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        if (ok && value >= 0)
            weights.Add(value);
    }
    if (weights.ToAnArray() == FSecureActDistYears->ToAnArray())
        return;
    FSecureActDistYears->Assign(weights);
    Changed();
}

QString TSavingsAct::SecureActDistYearsText() const
{
    QStringList lines;
    for (int i = 0; i < FSecureActDistYears->Count(); ++i)
        lines << QString::number((*FSecureActDistYears)[i]);
    return lines.join(QStringLiteral("\r\n"));
}

void TSavingsAct::SetChangeContrib(bool aValue)
{
    if (aValue == FChangeContrib)
        return;
    FChangeContrib = aValue;
    Changed();
}

// ------------------------------------------------------------ TSavingsActs

TSavingsActs::TSavingsActs(TRetireActMgr* aMgr) : TBaseRetireOtherAccounts<TSavingsAct>(aMgr)
{
    FDefaults = GetConfigAs<TDefaultSetup>(QStringLiteral("Default"));
    if (!FDefaults)
    {
        // Without the program's settings the built-in defaults serve.
        FOwnDefaults = std::make_unique<TDefaultSetup>(nullptr);
        FDefaults = FOwnDefaults.get();
    }
}

TSavingsActs::~TSavingsActs()
{
    // The accounts go before the default settings they were made from.
    Clear();
}

TSavingsAct* TSavingsActs::AddAccount(const TSavingsActValues& aValues)
{
    auto* account = new TSavingsAct(Manager(), aValues);
    AddAct(account);
    std::stable_sort(FItems.begin(), FItems.end(), [](TSavingsAct* a, TSavingsAct* b) {
        return static_cast<int>(a->OwnPayoutMethod()) < static_cast<int>(b->OwnPayoutMethod());
    });
    return account;
}

TSavingsAct* TSavingsActs::AddDefault(int aActID)
{
    TSavingsActValues values;
    values.ActID = aActID;
    values.Name = GetNewActName();
    values.PayoutMethod = FDefaults->GetGapPayoutMethod({rpmTSPAnnuity});
    values.PayoutROR = FDefaults->RetireRate();
    values.PreRetireInt = FDefaults->PreRetireRate();
    values.DepPerYear = 12;
    TSavingsAct* account = AddAccount(values);
    account->SetYearInherited(static_cast<Word>(YearOf(Date())));
    return account;
}

void TSavingsActs::Assign(const TSavingsActs& aList)
{
    if (&aList == this)
        return;
    Clear();
    FFooterType = aList.FFooterType;
    for (int i = 0; i < aList.Count(); ++i)
        AddDefault(aList.Items(i)->GetActID())->Assign(*aList.Items(i));
}

QString TSavingsActs::GetFooterText() const
{
    Currency balance;
    Currency retire;
    for (TSavingsAct* account : FItems)
    {
        balance += account->Balance();
        retire += account->RetireBalance();
    }
    return QStringLiteral("Current Total Balance:\t%1\rTotal Est. Retire Balance:\t%2")
        .arg(FormatCurrencyText(balance.ToDouble(), 0), FormatCurrencyText(retire.ToDouble(), 0));
}

void TSavingsActs::CalculateAll()
{
    TBaseRetireOtherAccounts<TSavingsAct>::CalculateAll();
    for (TSavingsAct* account : FItems)
        if (!account->InCalculateDone())
            account->CalculateDone();
}

void TSavingsActs::SetFooterType(int /*aType*/, int aValue)
{
    if (aValue >= 1 && aValue <= 3)
        FFooterType = aValue - 1;
}

void TSavingsActs::SaveListSettings(QString& aSettings) const
{
    TMemIniFile ini;
    ini.SetText(aSettings);
    ini.WriteInteger(QStringLiteral("TSavingsActs"), QStringLiteral("FooterType"), FFooterType);
    aSettings = ini.Text();
}

void TSavingsActs::LoadListSettings(const QString& aSettings)
{
    TMemIniFile ini;
    ini.SetText(aSettings);
    const int value = ini.ReadInteger(QStringLiteral("TSavingsActs"), QStringLiteral("FooterType"), 0);
    FFooterType = value >= 0 && value <= 2 ? value : 0;
}

bool TSavingsActs::HasInheritedIRAs() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](TSavingsAct* a) { return a->RMDMethodValue() == 2; });
}

void TSavingsActs::MoveSpouseAccountsToClient()
{
    // A copy: the move changes the owners' lists, not this one.
    const std::vector<TSavingsAct*> accounts = FItems;
    for (TSavingsAct* account : accounts)
        if (account->ClientSpouse() == raoSpouse)
            account->SetClientSpouse(raoClient);
}
