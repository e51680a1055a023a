/*
 * Projects a defined contribution account, with its pre-tax and Roth parts, up to retirement and
 * answers questions about its settings and results. Setters store an input and report a change;
 * RetireActBalance() then runs Calculate() when the account is dirty. Calculate() hands the
 * accumulators of the two parts to one balance calculator, which comes back to
 * EEContribForPaycheck() and ERContribForPaycheck() for the deposits. Both parts work against the
 * same contribution limits object, so the Roth part is recalculated through this account and not
 * on its own. The plan is reached through FDCPlan, which stays null when there is no plan of the
 * matching type, and the getters fall back to defaults then.
 */
#include "plans/accounts/DCAccount.h"

#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RetireCalcSettings.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccountSupport.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/PensionPlan.h"

#include <QCoreApplication>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace dc_account;

// ------------------------------------------------- maximum-contribution shares

Currency TDPreTaxCMaxContribMgr::GetContrib(Currency aAnnualLimit, double aPercentOfMax) const
{
    const Currency value = TMaxContribMgr::GetContrib(aAnnualLimit, aPercentOfMax);
    // While the Roth part is active the limit may be split between two deposits, so this share is
    // cut to whole cents. Without an active Roth part, or without an account, the base result
    // passes through unrounded.
    return FDCAct && FDCAct->RothAct().GetActive() ? RoundCurrencyToCents(value) : value;
}

Currency TDCRothMaxContribMgr::GetContrib(Currency aAnnualLimit, double aPercentOfMax) const
{
    // Rounds in every case, unlike the pre-tax share, which rounds only beside an active Roth
    // part.
    return RoundCurrencyToCents(TMaxContribMgr::GetContrib(aAnnualLimit, aPercentOfMax));
}

// ------------------------------------------------------ payout growth table

void TDCPayoutGrowth::Build(double aRatePercent)
{
    // Rebuilding means 732 table entries, so the same rate returns at once. FBuilt is needed
    // beside the rate: without it a first call whose rate happened to equal the initial FBuiltRate
    // would leave the table unfilled.
    if (FBuilt && aRatePercent == FBuiltRate)
        return;
    FBuilt = true;
    FBuiltRate = aRatePercent;
    const double r = aRatePercent / 100;
    // The daily factor is the 365th or 366th root of the yearly growth, so a full year compounds
    // back to the yearly rate. At 5 percent the common-year factor is about 1.00013367, and 365
    // days of it give 1.05 again.
    FDayFactor[0] = std::pow(1 + r, 1.0 / 365);
    FDayFactor[1] = std::pow(1 + r, 1.0 / 366);
    for (int leap = 0; leap < 2; ++leap)
    {
        // Each row is the row before times one more daily factor, which replaces a pow() per day
        // with a multiplication. Row 0 is not filled here, so it must not be read as a growth
        // factor.
        double factor = FDayFactor[leap];
        FTable[1][leap] = factor;
        for (int days = 2; days <= 366; ++days)
        {
            factor *= FDayFactor[leap];
            FTable[days][leap] = factor;
        }
    }
}

double TDCPayoutGrowth::Factor(int aDays, bool aLeapYear) const
{
    const int leap = aLeapYear ? 1 : 0;
    // Day counts outside the table are computed directly: 0 days gives 1, 1 day gives the daily
    // factor, and a negative count discounts. At 5 percent, 73 days of a common year come from the
    // table as about 1.0098, while 400 days go through pow() and give about 1.0549.
    if (aDays >= 2 && aDays <= 366)
        return FTable[aDays][leap];
    return std::pow(FDayFactor[leap], aDays);
}

// ------------------------------------------------------------- creation

TDCAccount::TDCAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson) : TPensionAccount(aActMgr, aPerson)
{
    // Created before the pre-tax accumulator, which is given the address of the Roth accumulator a
    // few lines down. It receives the address of this account's limits, not limits of its own.
    FRothAct = std::make_unique<TDCRothAccount>(this, &ContribInfo());
    // A recalculation asked of the Roth part runs the whole account, because its balance comes out
    // of the same pass as the pre-tax one.
    FRothAct->SetRecalc([this] { Calculate(); });
    FIncInfo = std::make_unique<TCashContribDepositInc>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TDCAccount::IncInfoChanged"));
    FTransfers = std::make_unique<TRetireActTxs>();
    FPreTaxAccum = std::make_unique<TDCPreTaxAccumulator>(this, &ContribInfo(), this);
    FPreTaxAccum->SetRothActMgr(&FRothAct->Accumulator());
    FCustomContribChanges = std::make_unique<TCustomContribConfig>(
        aPerson, TNotifyEvent(
                     this, [this](void*) { Changed(); }, "TDCAccount::ContribChangesChanged"));
    FBalanceCalc = std::make_unique<TCashCalcRetireBalance>(this, &ContribInfo());
    FBalanceCalc->SetPerson(aPerson);
    FMaxContribMgr = std::make_unique<TDPreTaxCMaxContribMgr>(this);
    // A rate of 0 fills the table with factors of 1, so growth lookups are defined before the
    // first Calculate() puts in the real payout rate.
    FPayoutGrowth.Build(0);
    PreRetireValues().SetHasEEContrib(true);
    PreRetireValues().SetHasERContrib(true);
}

// The Roth part goes last: members are freed in reverse order, and the
// limits it points to belong to the base, which outlives every member.
TDCAccount::~TDCAccount() = default;

// ------------------------------------------------------------- settings

void TDCAccount::SetPayoutMethod(TRetirePayoutMethod aValue)
{
    // A change is reported only when the stored value really differs, so writing the same value
    // again does not cause a new calculation. The plain setters below follow the same pattern.
    if (StoreIfChanged(FPayoutMethod, aValue))
        Changed();
}

void TDCAccount::SetPayoutROR(double aValue)
{
    if (StoreIfChanged(FPayoutROR, aValue))
        Changed();
}

void TDCAccount::SetAnnuitySurvivorReduceMethod(TAnnuitySurvivorReduceMethod aValue)
{
    if (StoreIfChanged(FAnnuitySurvivorReduceMethod, aValue))
        Changed();
}

void TDCAccount::SetAnnuitySurvivorReduceValue(double aValue)
{
    // Clamped before the comparison, so 120 is stored as 100 and a second 120 counts as no change.
    // The range keeps the survivor factor that Calculate() derives from this value between 0 and
    // 1.
    if (StoreIfChanged(FAnnuitySurvivorReduceValue, std::clamp(aValue, 0.0, 100.0)))
        Changed();
}

void TDCAccount::SetPayoutPercent(double aValue)
{
    if (!StoreIfChanged(FPayoutPercent, aValue))
        return;
    // The fraction is a second copy of the percentage, 4 becoming 0.04, and has to be updated
    // before Changed() so that nobody notified sees the two disagree.
    FPayoutFraction = aValue / 100;
    Changed();
}

void TDCAccount::SetPayoutDollar(Currency aValue)
{
    if (StoreIfChanged(FPayoutDollar, aValue))
        Changed();
}

void TDCAccount::SetAmortizeEndingBalance(Currency aValue)
{
    if (StoreIfChanged(FAmortizeEndingBalance, aValue))
        Changed();
}

void TDCAccount::SetDistStartMethod(TSavingsDistStartMethods aValue)
{
    if (StoreIfChanged(FDistStartMethod, aValue))
        Changed();
}

void TDCAccount::SetDistStartValue(double aValue)
{
    if (StoreIfChanged(FDistStartValue, aValue))
        Changed();
}

void TDCAccount::SetPayoutTimeHorz(TRetirePayoutTimeHorizons aValue)
{
    if (StoreIfChanged(FPayoutTimeHorz, aValue))
        Changed();
}

void TDCAccount::SetPayoutAssetAlloc(TRetirePayoutAssetAlloc aValue)
{
    if (StoreIfChanged(FPayoutAssetAlloc, aValue))
        Changed();
}

void TDCAccount::SetActBalance(Currency aValue)
{
    if (StoreIfChanged(FActBalance, aValue))
        Changed();
}

void TDCAccount::SetAccumROR(double aValue)
{
    if (StoreIfChanged(FAccumROR, aValue))
        Changed();
}

void TDCAccount::SetElectiveDollar(Currency aValue)
{
    if (StoreIfChanged(FElectiveDollar, aValue))
        Changed();
}

void TDCAccount::SetContribMethod(TRetireActDepMethod aValue)
{
    if (StoreIfChanged(FContribMethod, aValue))
        Changed();
}

void TDCAccount::SetContribValue(double aValue)
{
    // The current contribution method decides which field receives the value, so set the method
    // first. With a method other than percent of pay or dollar, such as the maximum, the value is
    // dropped. Dollar amounts are rounded to four decimals: 100.12346 is kept as 100.1235.
    if (FContribMethod == radmPercentOfPay)
        SetElectivePercent(aValue);
    else if (FContribMethod == radmDollar)
        SetElectiveDollar(Currency(std::round(aValue * 10000) / 10000));
}

void TDCAccount::SetAllowRothAct(bool aValue)
{
    // Passed on even when this account's flag is unchanged, because DoCalculate() sets the Roth
    // part's own flag to the combination of this one and what the plan offers, so the two can
    // differ.
    FRothAct->SetAllowed(aValue);
    // The Roth part's results depend on it too (its change marks this
    // account changed).
    if (StoreIfChanged(FAllowRothAct, aValue))
        FRothAct->Changed();
}

void TDCAccount::SetProfitSharingClass(const QString& aValue)
{
    // A class name that differs only in case counts as the same class, so the earlier spelling
    // stays and nothing is recalculated.
    if (FProfitSharingClass.compare(aValue, Qt::CaseInsensitive) == 0)
        return;
    FProfitSharingClass = aValue;
    Changed();
}

void TDCAccount::SetPreTaxPercentOfMax(double aValue)
{
    if (!StoreIfChanged(FPreTaxPercentOfMax, aValue))
        return;
    Changed();
    // The percentage matters when both parts contribute the maximum, so a new value concerns the
    // Roth part as much as this one.
    FRothAct->Changed();
}

void TDCAccount::SetHasLoan(bool aValue)
{
    if (StoreIfChanged(FHasLoan, aValue))
        Changed();
}

void TDCAccount::SetLoanNumPayments(int aValue)
{
    if (StoreIfChanged(FLoanNumPayments, aValue))
        Changed();
}

void TDCAccount::SetLoanPayment(Currency aValue)
{
    if (StoreIfChanged(FLoanPayment, aValue))
        Changed();
}

void TDCAccount::SetRetireActBalance(Currency aValue)
{
    if (CurrencyValuesDiffer(FRetireActBalance, aValue))
    {
        // Kept in whole cents, whatever precision the caller passes. DoCalculate() writes the
        // field directly and does not come through here.
        FRetireActBalance = RoundCurrencyToCents(aValue);
        Changed();
    }
}

void TDCAccount::SetAccumRateFunc(const TRateForPeriodFunc& aFunc)
{
    // No change is reported here. The function reaches the pre-tax accumulator in the next
    // DoCalculate(), so results already calculated stay as they are until then.
    FAccumRateFunc = aFunc;
}

void TDCAccount::SetPayoutRateFunc(const TRateForPeriodFunc& aFunc)
{
    FPayoutRateFunc = aFunc;
    // An empty function means that distributions grow at the fixed payout rate, and the monthly
    // values have to be told which of the two applies.
    MonthlyValues().SetUsesFixedDistROR(!aFunc);
}

void TDCAccount::SetAnnualFeeAccumFunc(const TFeeFunc& aFunc)
{
    FAnnualFeeAccumFunc = aFunc;
}

// ----------------------------------------------------- effective settings

TRetirePayoutMethod TDCAccount::PayoutMethod() const
{
    // The manager's default wins over the account's own choice while it is switched on. The own
    // value is left untouched, so it takes effect again when the default is switched off.
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutMethod())
        return ActMgr()->Settings().DefaultPayoutMethod();
    return FPayoutMethod;
}

double TDCAccount::PayoutROR() const
{
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutROR())
    {
        const TRetireCalcSettings& settings = ActMgr()->Settings();
        // Two default rates exist, and the manager's default payout method picks between them:
        // annuitizing takes the annuity rate, other methods take the rate of return.
        return settings.DefaultPayoutMethod() == rpmAnnuitize ? settings.DefaultAnnuityRate()
                                                              : settings.DefaultPayoutROR();
    }
    return FPayoutROR;
}

TAnnuitySurvivorReduceMethod TDCAccount::AnnuitySurvivorReduceMethod() const
{
    // The survivor reduction goes with the payout rate: it follows the switch for the default
    // rate, not the one for the default payout method. The method and its value use the same
    // switch, so they come from the same source.
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutROR())
        return ActMgr()->Settings().DefaultAnnuityReduceMethod();
    return FAnnuitySurvivorReduceMethod;
}

double TDCAccount::AnnuitySurvivorReduceValue() const
{
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutROR())
        return ActMgr()->Settings().DefaultAnnuityReduceValue();
    return FAnnuitySurvivorReduceValue;
}

// ------------------------------------------------------- derived values

Currency TDCAccount::RetireActBalance()
{
    // Results are worked out when first read after a change. The Calculating() test matters for
    // code that reads the balance in the middle of a run, such as a plan script: it gets the value
    // held at that moment and does not start a nested run.
    if (GetDirty() && !Calculating())
        Calculate();
    return FRetireActBalance;
}

Currency TDCAccount::DistributableBalance()
{
    return RetireActBalance() + FTransfersAfterRetire;
}

bool TDCAccount::HasContrib() const
{
    return ContribHasValue(FContribMethod, ElectivePercent(), FElectiveDollar);
}

double TDCAccount::ContribValue() const
{
    return ContribValueOf(FContribMethod, ElectivePercent(), FElectiveDollar);
}

QString TDCAccount::ContribValuePic() const
{
    return ElectiveContribText(FContribMethod, ElectivePercent(), FElectiveDollar);
}

Currency TDCAccount::DollarContribCalc() const
{
    return DollarContribOf(FContribMethod, ElectivePercent(), FElectiveDollar, Person());
}

bool TDCAccount::CanHaveEEContrib()
{
    if (!FDCPlan)
        return GetAllowEEContrib();
    const TEEContrib& ee = FDCPlan->EEContrib();
    if (GetAllowEEContrib() && ee.AllowElective())
        return true;
    // Contributions the plan makes mandatory count even where elective ones are not allowed, but
    // only if a percentage or a dollar amount above zero is set.
    return ee.Mandatory() && (ee.PreTaxPercent() > 0 || ee.DollarContrib() > Currency());
}

bool TDCAccount::HasDepositInc() const
{
    return FIncInfo->HasDepositIncrease(Person() ? Person()->Raises() : 0, FContribMethod, ContribValue(),
                                        &FCustomContribChanges->Events());
}

bool TDCAccount::UsesMaxContribMethod() const
{
    // Custom events count only while the increase method is set to customize. Events left over
    // from an earlier choice do not make this true.
    return FContribMethod == radmMaximum ||
           (FIncInfo->Method() == sadimCustomize && FCustomContribChanges->Events().UsesContribMethod(radmMaximum));
}

TRetireActDepMethod TDCAccount::ContribMethodForDate(TDateTime aDate) const
{
    return MethodForDate(FContribMethod, *FCustomContribChanges, aDate);
}

bool TDCAccount::RequiresPreTaxPercentOfMax() const
{
    if (!FDCPlan || !FDCPlan->HasRothAct())
        return false;
    const TDCRothAccount& roth = *FRothAct;
    // Both parts set to the maximum settles the question without looking at dates: the split of
    // the limit is needed.
    if (FContribMethod == radmMaximum && roth.ContribMethod() == radmMaximum)
        return true;
    const bool ownEvents = FIncInfo->Method() == sadimCustomize && FCustomContribChanges->Events().Count() > 0;
    const bool rothEvents =
        roth.IncInfo().Method() == sadimCustomize && roth.CustomContribChanges().Events().Count() > 0;
    // Without custom events the methods do not change over time, and the test above has already
    // ruled out that both are at the maximum.
    if (!ownEvents && !rothEvents)
        return false;
    const TDateTime today = Date();
    auto bothMaximum = [&](TDateTime aDate) {
        return ContribMethodForDate(aDate) == radmMaximum && roth.ContribMethodForDate(aDate) == radmMaximum;
    };
    // Checks today and the date of each event in either list, since those are the points where a
    // method can change. If the Roth part is at the maximum throughout and the pre-tax part
    // switches to it in an event in 2030, the check on that event's date finds the overlap.
    for (const TContribChangeEvents* events : {&FCustomContribChanges->Events(), &roth.CustomContribChanges().Events()})
    {
        if (bothMaximum(today))
            return true;
        for (int i = 0; i < events->Count(); ++i)
            if (bothMaximum(events->Items(i)->Date()))
                return true;
    }
    return false;
}

double TDCAccount::MandatoryPercent() const
{
    // A percentage entered in the plan has no effect while mandatory contributions are switched
    // off.
    if (!FDCPlan || !FDCPlan->EEContrib().Mandatory())
        return 0;
    return FDCPlan->EEContrib().PreTaxPercent();
}

Currency TDCAccount::CurrentEEMaxContrib(bool aIncludeCatchup, bool aIncludeAge60Increase, double aCOLA)
{
    return CurrentEEMaxOf(ContribInfo(), Person(), aIncludeCatchup, aIncludeAge60Increase, aCOLA);
}

// ---------------------------------------------------- account overrides

bool TDCAccount::GetHasBalance()
{
    if (MonthlyValues().IsEmpty())
        return DistributableBalance() > Currency();
    // Asks about the end of the payout, not its start. An account paid out completely gives false
    // here, while GetHasRetireBalance() still gives true if there was money at retirement.
    return MonthlyValues().Last()->Balance() > Currency();
}

bool TDCAccount::GetHasRetireBalance()
{
    if (DistributableBalance() > Currency())
        return true;
    return MonthlyValues().HasBalance();
}

bool TDCAccount::GetIndexContribLimits()
{
    if (FDCPlan && FDCPlan->ContribLimits().CustomLimits())
        return FDCPlan->ContribLimits().IndexContribLimits();
    return TPensionAccount::GetIndexContribLimits();
}

bool TDCAccount::GetIndexERContribLimits()
{
    // Employer limits are indexed only if the plan indexes its limits at all, so both flags must
    // be set. Without custom limits the base class decides, as for the general limits.
    if (FDCPlan && FDCPlan->ContribLimits().CustomLimits())
        return FDCPlan->ContribLimits().IndexContribLimits() && FDCPlan->ContribLimits().IndexERContribLimits();
    return TPensionAccount::GetIndexERContribLimits();
}

void TDCAccount::Invalidate()
{
    TPensionAccount::Invalidate();
    // The Roth results come out of the same calculation, so they become stale together with this
    // account's.
    FRothAct->Invalidate();
}

void TDCAccount::SetPlan(std::unique_ptr<TPensionPlan> aPlan)
{
    if (aPlan && aPlan.get() != Plan())
    {
        // FDCPlan is a typed view of the plan and does not own it. It has to be taken before
        // std::move() empties aPlan in the call to the base. A plan of another type leaves it
        // null, and a calculation then keeps the balance as entered.
        FDCPlan = dynamic_cast<TDCPlan*>(aPlan.get());
        if (FDCPlan)
        {
            ContribInfo().Assign(FDCPlan->ContribLimits());
            ContribInfo().SetFundClass(FDCPlan->FundClass());
        }
    }
    else if (!aPlan)
        FDCPlan = nullptr;
    TPensionAccount::SetPlan(std::move(aPlan));
}

QString TDCAccount::GetAltActName()
{
    QString name = FRothAct->GetActName(0);
    // With a spouse in the picture the account name alone may not tell whose account it is, so the
    // owner's label is added in parentheses.
    if (ActMgr() && ActMgr()->HasSpouse() && Person())
        name = u"%1 (%2)"_s.arg(name, OwnerLabel(Person()));
    return name;
}

bool TDCAccount::GetRequiresDOEDOB()
{
    return FDCPlan && FDCPlan->RequiresDOEDOB();
}

// ------------------------------------------------------ IDCAccumSource

TDCERDepositTiming TDCAccount::GetERDepositTiming()
{
    return FDCPlan ? FDCPlan->ERContrib().DepositTiming() : dedtWithDeposit;
}

double TDCAccount::GetProfitSharingRatePercent()
{
    const TDCProfitSharing* ps = FDCPlan ? FDCPlan->ERContrib().ProfitSharing() : nullptr;
    if (!ps)
        return 0;
    // The rate is one figure for the plan or depends on the class entered for this account. Any
    // other method has no single rate to give and reports 0.
    switch (ps->Method())
    {
    case epsmFlatRate: return ps->FlatPercent();
    case epsmEmployeeClass: return ps->EmployeeClasses()->RateByClass(FProfitSharingClass);
    default: return 0;
    }
}

int TDCAccount::GetProfitSharingSSIMethod()
{
    const TDCProfitSharing* ps = FDCPlan ? FDCPlan->ERContrib().ProfitSharing() : nullptr;
    return ps ? static_cast<int>(ps->SSIMethod()) : 0;
}

double TDCAccount::GetProfitSharingSSICustomPercent()
{
    const TDCProfitSharing* ps = FDCPlan ? FDCPlan->ERContrib().ProfitSharing() : nullptr;
    return ps ? ps->SSICustomPercent() : 0;
}

Currency TDCAccount::GetProfitSharingMaxDollar()
{
    const TDCProfitSharing* ps = FDCPlan ? FDCPlan->ERContrib().ProfitSharing() : nullptr;
    return ps ? Currency(ps->MaxDollar()) : Currency();
}

double TDCAccount::GetParticipationWaitYears()
{
    return FDCPlan ? FDCPlan->QualifyingYears : 0;
}

double TDCAccount::GetPlanMaxYOSRequired()
{
    return FDCPlan ? FDCPlan->MaxYOSRequired() : 0;
}

bool TDCAccount::GetPlanRequiresAge()
{
    return FDCPlan && (FDCPlan->ERContrib().RequiresAge() || FDCPlan->ScriptedAgeRequired);
}

bool TDCAccount::GetRequiresResort()
{
    return UsesMaxContribMethod() && FDCPlan && FDCPlan->HasRothAct() && FCustomContribChanges->Events().Count() > 0;
}

// ---------------------------------------------------------------- Assign

void TDCAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    // The base goes first because it copies the plan, and FDCPlan is derived at the end from that
    // copy. Copying the source's FDCPlan would leave a pointer into a plan that belongs to another
    // account.
    TPensionAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TDCAccount*>(&aSource);
    // An account of another type can supply only the base part. The fields of this class then keep
    // their values.
    if (!source)
        return;
    FPayoutFraction = source->FPayoutFraction;
    FRetireActBalance = source->FRetireActBalance;
    FPayment = source->FPayment;
    // The table is copied with the rate it was built for, so the next Build() at that rate has
    // nothing to do.
    FPayoutGrowth = source->FPayoutGrowth;
    FPayoutROR = source->FPayoutROR;
    FPayoutMethod = source->FPayoutMethod;
    FActBalance = source->FActBalance;
    FAccumROR = source->FAccumROR;
    FPayoutPercent = source->FPayoutPercent;
    FDistStartValue = source->FDistStartValue;
    FDistStartMethod = source->FDistStartMethod;
    FRMDRemaining = source->FRMDRemaining;
    FElectiveDollar = source->FElectiveDollar;
    FContribMethod = source->FContribMethod;
    FAllowRothAct = source->FAllowRothAct;
    FAmortizeEndingBalance = source->FAmortizeEndingBalance;
    FProfitSharingClass = source->FProfitSharingClass;
    FAccumRateFunc = source->FAccumRateFunc;
    FPayoutRateFunc = source->FPayoutRateFunc;
    FAnnualFeeAccumFunc = source->FAnnualFeeAccumFunc;
    FPayoutFeeFunc = source->FPayoutFeeFunc;
    FLimitWarning = source->FLimitWarning;
    FERDependsOnEE = source->FERDependsOnEE;
    FPayoutDollar = source->FPayoutDollar;
    FPayoutTimeHorz = source->FPayoutTimeHorz;
    FPayoutAssetAlloc = source->FPayoutAssetAlloc;
    FMarketPercent = source->FMarketPercent;
    FMarketStartYear = source->FMarketStartYear;
    FPreTaxPercentOfMax = source->FPreTaxPercentOfMax;
    FHasLoan = source->FHasLoan;
    FLoanNumPayments = source->FLoanNumPayments;
    FLoanPayment = source->FLoanPayment;
    FAnnuitySurvivorReduceMethod = source->FAnnuitySurvivorReduceMethod;
    FAnnuitySurvivorReduceValue = source->FAnnuitySurvivorReduceValue;
    FSurvivorFactor = source->FSurvivorFactor;
    FTransfersAfterRetire = source->FTransfersAfterRetire;
    // From here on the contents are copied into the helper objects this account already has.
    // Replacing the objects would invalidate the addresses that the constructor passed between
    // them, such as that of the Roth accumulator.
    FTransfers->Assign(*source->FTransfers);
    FRothAct->AssignRoth(*source->FRothAct);
    FBalanceCalc->Assign(*source->FBalanceCalc);
    FCustomContribChanges->Assign(*source->FCustomContribChanges);
    // This call runs the other way round from its neighbours: the source writes itself into the
    // target given as the argument.
    source->FPreTaxAccum->AssignTo(*FPreTaxAccum);
    FMaxContribMgr->Assign(*source->FMaxContribMgr);
    FIncInfo->Assign(*source->FIncInfo);
    // The plan reference follows the plan the base copied.
    FDCPlan = dynamic_cast<TDCPlan*>(Plan());
    Changed();
}

// -------------------------------------------------------------- Calculate

void TDCAccount::Calculate()
{
    // Ends a nested call at once. The Roth part's recalculation callback leads here too, so a
    // request it makes during a run would otherwise start a second one.
    if (Calculating())
        return;
    // Transfers are collected anew by each run. Entries left from the last one would be counted
    // again.
    FTransfers->Clear();
    FTransfersAfterRetire = Currency();
    TActAccumulators acts(ActMgr());
    {
        TCalcGuard calculating(*this);
        TDCRothAccount& roth = *FRothAct;
        roth.SetCalculatedByDC(true);
        // Clears the Roth flag on every way out of the block, exceptions included. Being declared
        // after the guard, it is destroyed first, so the flag is cleared while the account still
        // counts as calculating.
        struct TRothFlag
        {
            TDCRothAccount& Roth;
            ~TRothFlag() { Roth.SetCalculatedByDC(false); }
        } clearFlag{roth};
        DoCalculate(acts);
    }
    // Placed after the block so that the guard has ended by then. If DoCalculate() throws, this
    // line is not reached and the run is not reported as done.
    CalculateDone();
    if (!FRothAct->GetActive())
    {
        // An inactive part holds nothing: no balance left from a time it was
        // active, and no recalculation of this account each time it is read.
        FRothAct->SetRetireActBalance(Currency());
        FRothAct->CalculateDone();
    }
    else
    {
        // The first annual RMD is the accumulator's, not the cash account's
        // own estimate.
        FRothAct->CalculateDone();
        FRothAct->SetFirstAnnualRMD(FRothAct->Accumulator().InitialAnnualRMD());
    }
    // Uses the effective settings, so manager defaults are included. A reduction of 25 percent
    // leaves a factor of 0.75; without annuitizing or without a reduction method the factor is 0.
    if (PayoutMethod() == rpmAnnuitize && AnnuitySurvivorReduceMethod() != asrmNone)
        FSurvivorFactor = 1 - AnnuitySurvivorReduceValue() / 100;
    else
        FSurvivorFactor = 0;
    FPayoutGrowth.Build(PayoutROR());
}

void TDCAccount::DoCalculate(TActAccumulators& aActs)
{
    TPensionAccount::Calculate();
    // Reset for each run, which allows one limit warning per calculation. It has to happen before
    // the paycheck callbacks, which set it.
    FLimitWarning = false;
    FERDependsOnEE = FDCPlan && FDCPlan->ERContrib().HasMatch();
    TRetirePersonBase* person = Person();
    if (!FDCPlan || !person)
    {
        // Nothing to project without a plan: the balance stays as entered.
        FRetireActBalance = FActBalance;
        FRMDRemaining = Currency();
        return;
    }
    TDCPlan& plan = *FDCPlan;
    const TEEContrib& ee = plan.EEContrib();

    // Paychecks that carry contributions.
    const int skipped = ee.SkipPaycheckDepSchedule() ? ee.SkipPaycheckDepSchedule()->Count() : 0;
    // Counts the paychecks that can carry a deposit: 26 a year with 2 skipped leaves 24. The lower
    // bound of 1 keeps the count positive even if the schedule skips all of them.
    const int contribChecks = std::max(1, person->PayPerYear() - skipped);
    FMaxContribMgr->SetContribPerYear(contribChecks);

    SetRetireDateAtCalc(person->RetireDate());
    SetDistStartDate(DistStartDateForMethod(FDistStartMethod, FDistStartValue));
    PrepareIncreases(*FIncInfo, *FCustomContribChanges, person);

    TDCRothAccount& roth = *FRothAct;
    // Active Roth deposits need both the account's consent and a plan that offers them. The flag
    // is worked out again here because the plan may have changed since SetAllowRothAct().
    roth.SetAllowed(FAllowRothAct && plan.HasRothAct());
    roth.Init();
    if (roth.GetActive())
    {
        // The Roth accumulator joins the same list as the pre-tax one added later, so a single
        // pass of the balance calculator moves both through the same dates.
        aActs.Add(&roth.Accumulator());
        roth.MaxContribMgr().SetContribPerYear(contribChecks);
        roth.Calculate();
    }

    FBalanceCalc->SetPerson(person);
    FBalanceCalc->SetPayPerYear(person->PayPerYear());
    FBalanceCalc->SetAnnualPercentFee(plan.AnnualPercentFee);
    FPreTaxAccum->SetRateForPeriodFunc(FAccumRateFunc);
    ContribInfo().SetFundClass(plan.FundClass());

    // Called straight on this account for every pay date.
    if (ContribInfo().AllowEEContrib())
        FPreTaxAccum->SetEEContribFunc(
            [](void* aOwner, PAccumDate aDate, Currency aBalance, Currency aOtherDeps) {
                // The callback is a plain function without captures, so the account travels as a
                // void pointer. The cast is valid because the pointer handed over as owner is
                // exactly a TDCAccount pointer; passing a base class pointer there would break it.
                return static_cast<TDCAccount*>(aOwner)->EEContribForPaycheck(aDate, aBalance, aOtherDeps);
            },
            this);
    else
        FPreTaxAccum->SetOnGetEEContrib({});
    // The accumulator is reused from run to run, which is why each of these settings has a branch
    // for the case where contributions are not allowed.
    if (ContribInfo().AllowERContrib())
        FPreTaxAccum->SetERContribFunc(
            [](void* aOwner, PAccumDate aDate, Currency aEE, Currency aERBase, Currency aSalaryLimit,
               Currency aBalance) {
                return static_cast<TDCAccount*>(aOwner)->ERContribForPaycheck(aDate, aEE, aERBase, aSalaryLimit,
                                                                             aBalance);
            },
            this);
    else
        FPreTaxAccum->SetOnGetERContrib({});

    const TDCERContrib& er = plan.ERContrib();
    FPreTaxAccum->SetERMatchHasTrueUp(er.MatchHasTrueUp());
    if (er.MatchHasTrueUp())
    {
        TERMatchTrueUpTiers& tiers = FPreTaxAccum->ERMatchTrueUpTiers();
        // The list lives in the reused accumulator, so without clearing it each run would append
        // the same tiers once more. For tier methods other than percent matching it stays empty.
        tiers.Clear();
        if (er.TierMethod() == etmPercentMatching)
            for (int i = 0; i < er.TierCount(); ++i)
            {
                const TContribTier* tier = er.Tiers()->Items(i);
                tiers.Add(tier->High(), tier->Percent());
            }
        // The plan holds percentages while the accumulator takes fractions here: a match of 50
        // percent on up to 6 percent of pay is passed as 0.5 and 0.06.
        FPreTaxAccum->SetERMatchTrueUpMaxPercentOfIncome(er.MatchMaxPercent() / 100);
        FPreTaxAccum->SetERMatchTrueUpPercentMatch(er.MatchPercent() / 100);
    }
    FPreTaxAccum->SetSSWBRequired(er.SSWB().Active);
    aActs.Add(FPreTaxAccum.get());

    // Runs after the accumulators are set up and before the pass starts, so a plan script finds
    // the complete setup and can still influence the result.
    RunPlanScript(cpcBeforeCalculateValue);
    // The projection itself happens in this call. It reaches the two paycheck methods below
    // through the functions installed above, so all they depend on must be set by now.
    FBalanceCalc->Calculate(aActs);

    if (roth.GetActive())
    {
        roth.SetRetireActBalance(roth.Accumulator().TotalBalance());
        roth.SetFirstAnnualRMD(roth.Accumulator().InitialAnnualRMD());
        roth.PreparePayout();
    }
    // Assigned directly, because SetRetireActBalance() would report a change in the middle of the
    // calculation.
    FRetireActBalance = FPreTaxAccum->TotalBalance();
    FRMDRemaining = FPreTaxAccum->InitialAnnualRMD();
    // Comes last so that the script sees the finished balances of both parts.
    RunPlanScript(cpcAfterCalculateValue);
}

// ---------------------------------------------- contributions per paycheck

Currency TDCAccount::EEContribForPaycheck(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)
{
    if (!FDCPlan)
        return Currency();
    const TEEContrib& ee = FDCPlan->EEContrib();
    // Paychecks on which the plan takes no contribution end here, before the mandatory part as
    // well as the elective one.
    if (!ee.PaycheckHasContribution(aAccumDate->PaycheckNo))
        return Currency();
    TAnnualContribInfo& limits = ContribInfo();
    Currency requested;
    if (ee.AllowElective())
    {
        TElectiveTerms terms = ElectiveTermsFor(aAccumDate->Date, FContribMethod, ElectivePercent(), FElectiveDollar,
                                                *FIncInfo, *FCustomContribChanges);
        // The pre-tax part may use the full limit unless the Roth part also contributes the
        // maximum on this date. With FPreTaxPercentOfMax at 60, the value passed on is 60 on such
        // dates and 100 on others.
        double percentOfMax = 100;
        if (terms.Method == radmMaximum && FRothAct->ContribMethodForDate(aAccumDate->Date) == radmMaximum)
            percentOfMax = FPreTaxPercentOfMax;
        requested = TCalcContributionValue::CalcElectiveContribValue(
            aAccumDate->Date, terms.BaseIncDate, limits.EEAnnualLimit(), aAccumDate->Salary, aOtherDeps, terms.Method,
            terms.Percent, terms.Dollar, terms.IncInfo, percentOfMax, *FMaxContribMgr);
    }
    TRetirePersonBase* person = Person();
    // The plan's own employee contribution is added to the elective one before the limit is
    // applied, so together they are held to one limit. It needs the person's date of employment
    // and is left out without a person.
    if (person && ee.HasEEPlanContrib1(person->DOE(), aAccumDate->Date))
        requested +=
            ee.TotalContribution(aAccumDate->YTDSalary, aAccumDate->Salary, person->DOE(),
                                 FBalanceCalc->EmploymentAge(), aAccumDate->Date, aAccumDate->Age, aAccumDate->YOS);
    const Currency actual = limits.GetEEActualContrib(requested, aActBalance);
    // Warns once per run, and only where the employer matches, since the message is about a
    // smaller match. The margin of 1 ignores small differences: for a request of 500.00, an actual
    // 499.00 stays silent and 498.99 gives the warning.
    if (!FLimitWarning && FERDependsOnEE && actual < requested - Currency(1))
    {
        FLimitWarning = true;
        AddCustomNotation(DC_EXCEED_CONTRIB_LIMITS,
                          QCoreApplication::translate("TDCAccount",
                                                      "Employee contribution limits exceeded annual limits (first "
                                                      "occur on %1). This may result in reduced employer matching "
                                                      "contributions.")
                              .arg(DateToStr(aAccumDate->Date)));
    }
    // Rounding follows the comparison above, so it cannot set off the warning.
    return CentRounding::KeepOrRoundToCents(actual);
}

Currency TDCAccount::ERContribForPaycheck(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                                          Currency aAnnualSalaryLimit, Currency aActBalance)
{
    TAnnualContribInfo& limits = ContribInfo();
    if (!limits.AllowERContrib() || !FDCPlan)
        return Currency();
    Currency contrib;
    TCustomPensionCalcMgr* scripts = PlanScripts();
    // An active plan script replaces the plan's employer formula entirely; the two amounts are not
    // added. The limit at the end applies to either one.
    if (scripts && scripts->Active(cpcDCOverrideERContrib))
    {
        // The size must match the slots filled below, 0 to 7. Scripts know the values by the names
        // given here, so renaming one breaks the scripts that use it.
        TScriptedVariables vars(8);
        SetScriptedVariable(vars[0], u"aDate"_s, script::Value::Date(aAccumDate->Date), false, false);
        SetScriptedVariable(vars[1], u"aYOS"_s, script::Value(aAccumDate->YOS), false, false);
        SetScriptedVariable(vars[2], u"aAge"_s, script::Value(aAccumDate->Age), false, false);
        SetScriptedVariable(vars[3], u"aEEContrib"_s, script::Value(aEEContrib.ToDouble()), false, false);
        SetScriptedVariable(vars[4], u"aEROutsideContrib"_s, script::Value(aERBaseContrib.ToDouble()), false, false);
        SetScriptedVariable(vars[5], u"aPaycheckSalary"_s, script::Value(aAccumDate->Salary.ToDouble()), false, false);
        SetScriptedVariable(vars[6], u"aYTDSalary"_s, script::Value(aAccumDate->YTDSalary.ToDouble()), false, false);
        // This slot carries the result back. It starts at 0.0, so a script that never assigns it
        // yields no employer contribution.
        SetScriptedVariable(vars[7], u"aERDeposit"_s, script::Value(0.0), true, false);
        scripts->RunScript(cpcDCOverrideERContrib, vars, ErrorHandler());
        contrib = Currency(static_cast<double>(scripts->ReturnedAmount(cpcDCOverrideERContrib, vars[7], 0)));
    }
    else
        contrib = FDCPlan->ERContrib().CalcPaycheckContrib(*aAccumDate, aAnnualSalaryLimit, aERBaseContrib, aEEContrib);
    // Here rounding comes before the limit, the reverse of the employee side, so the limit is
    // compared with the amount as it would be deposited.
    return limits.GetERActualContrib(CentRounding::KeepOrRoundToCents(contrib), aAccumDate->YTDSalary, aActBalance);
}

// ----------------------------------------------------------- field table

const TFields<TDCAccount>& TDCAccount::Fields()
{
    using F = TFieldRow<TDCAccount>;
    using A = TDCAccount;
    // Built on the first call and shared by all accounts. The payout rows with a manager default
    // read the Own getters, because the effective ones would write the manager's defaults into the
    // account as its own values. The balance at retirement is read straight from the field, so
    // listing the fields does not start a calculation, and it has no setter because it is a
    // result.
    static const TFields<TDCAccount> fields{
        F{u"ActBalance"_s, &A::ActBalance, &A::SetActBalance, u"Current Balance"_s, u"$,0.00"_s},
        F{u"AccumROR"_s, &A::AccumROR, &A::SetAccumROR, u"Rate of Return"_s},
        F{u"ContribMethod"_s, &A::ContribMethod, &A::SetContribMethod, RetireActDepMethodNames(),
          u"Contribution Method"_s},
        F{u"ElectivePercent"_s, &A::ElectivePercent, &A::SetElectivePercent, u"Elective Percent"_s},
        F{u"ElectiveDollar"_s, &A::ElectiveDollar, &A::SetElectiveDollar, u"Elective Dollar"_s, u"$,0.00"_s},
        F{u"ContribValuePic"_s, &A::ContribValuePic, nullptr, u"Contribution"_s}.NotStored(),
        F{u"AllowRothAct"_s, &A::AllowRothAct, &A::SetAllowRothAct, u"Allow Roth"_s},
        F{u"PreTaxPercentOfMax"_s, &A::PreTaxPercentOfMax, &A::SetPreTaxPercentOfMax, u"Pre-Tax % of Maximum"_s},
        F{u"ProfitSharingClass"_s, &A::ProfitSharingClass, &A::SetProfitSharingClass, u"Profit Sharing Class"_s},
        F{u"HasLoan"_s, &A::HasLoan, &A::SetHasLoan, u"Loan"_s},
        F{u"LoanNumPayments"_s, &A::LoanNumPayments, &A::SetLoanNumPayments, u"Loan Payments"_s},
        F{u"LoanPayment"_s, &A::LoanPayment, &A::SetLoanPayment, u"Loan Payment"_s, u"$,0.00"_s},
        F{u"PayoutMethod"_s, &A::OwnPayoutMethod, &A::SetPayoutMethod, RetirePayoutMethodNames(), u"Payout Method"_s},
        F{u"PayoutROR"_s, &A::OwnPayoutROR, &A::SetPayoutROR, u"Payout Rate of Return"_s},
        F{u"PayoutPercent"_s, &A::PayoutPercent, &A::SetPayoutPercent, u"Payout Percent"_s},
        F{u"PayoutDollar"_s, &A::PayoutDollar, &A::SetPayoutDollar, u"Payout Dollar"_s, u"$,0.00"_s},
        F{u"AmortizeEndingBalance"_s, &A::AmortizeEndingBalance, &A::SetAmortizeEndingBalance, u"Ending Balance"_s,
          u"$,0.00"_s},
        F{u"DistStartMethod"_s, &A::DistStartMethod, &A::SetDistStartMethod, SavingsDistStartMethodsNames(),
          u"Distribution Start"_s},
        F{u"DistStartValue"_s, &A::DistStartValue, &A::SetDistStartValue, u"Distribution Start Value"_s},
        F{u"PayoutTimeHorz"_s, &A::PayoutTimeHorz, &A::SetPayoutTimeHorz, RetirePayoutTimeHorizonsNames(),
          u"Time Horizon"_s},
        F{u"PayoutAssetAlloc"_s, &A::PayoutAssetAlloc, &A::SetPayoutAssetAlloc, RetirePayoutAssetAllocNames(),
          u"Asset Allocation"_s},
        F{u"AnnuitySurvivorReduceMethod"_s, &A::OwnAnnuitySurvivorReduceMethod, &A::SetAnnuitySurvivorReduceMethod,
          AnnuitySurvivorReduceMethodNames(), u"Survivor Reduction"_s},
        F{u"AnnuitySurvivorReduceValue"_s, &A::OwnAnnuitySurvivorReduceValue, &A::SetAnnuitySurvivorReduceValue,
          u"Survivor Reduction Percent"_s},
        F{u"RetireActBalance"_s, [](const A& a) { return a.FRetireActBalance; }, nullptr, u"Balance at Retirement"_s,
          u"$,0.00"_s}
            .NotStored(),
    };
    return fields;
}
