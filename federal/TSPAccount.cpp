// The two TSP accounts: creation, settings, names, balances, the
// contribution queries and the field tables. The projection of the pair is
// in TSPAccountCalc.cpp.
#include "federal/TSPAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Fields.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RetireCalcSettings.h"
#include "federal/TSPAccumulators.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/FundTypes.h"
#include "plans/contrib/ContribTypes.h"
#include "plans/contrib/TSPContrib.h"
#include "plans/model/AccountTypes.h"

#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ TTSPBaseAccount

TTSPBaseAccount::TTSPBaseAccount(TRetirePersonBase* aPerson)
    : TDBBaseCashAccount(aPerson ? aPerson->ActMgr() : nullptr, aPerson, 0, rpmAnnuitize, sdsmAtRetirement, 0)
{
    // The funds, the mixed allocations and the deposit increases each get a callback to Changed(),
    // so an edit made directly on one of them also marks the account as changed. The callbacks
    // hold this account's address and must not outlive it.
    FFunds = std::make_unique<TGFCSIFunds>([this] { Changed(); });
    FMixedAllocs = std::make_unique<TTSPMixedAllocs>(ActMgr(), [this] { Changed(); });
    FFundPreRetireValues = std::make_unique<TPreRetireValues>(ActMgr());
    // Both allocation objects are bound to this account by reference. That is why Assign() leaves
    // them alone: each account keeps its own pair.
    FCurrentAlloc = std::make_unique<TTSPCurrentAlloc>(*this);
    FContribAlloc = std::make_unique<TTSPContribAlloc>(*this);
    FContribDepositInc = std::make_unique<TCashContribDepositInc>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TTSPBaseAccount::ContribDepositIncChanged"));
    FMaxContribMgr = std::make_unique<TMaxContribMgr>();
    ContribInfo().SetFundClass(TTSPFundLimits::ClassRef());
    // An account may be built without a person. The base class then gets a null manager and the
    // ActID stays as the base left it, so later code tests both Person() and ActMgr() before using
    // them.
    if (aPerson)
        SetActID(static_cast<int>(aPerson->ClientSpouse()));
    // Both contribution kinds are on by default; the Roth constructor runs afterwards and turns
    // the employer part off.
    PreRetireValues().SetHasEEContrib(true);
    PreRetireValues().SetHasERContrib(true);
}

TTSPBaseAccount::~TTSPBaseAccount() = default;

// Copies the settings by value. A source that is not a TSP account contributes only what the base
// class copies, and self-assignment stops at the same test. The plain fields are written directly
// rather than through their setters, so no Changed() is raised for each one. The per-fund
// projection rows are not copied, as they are results and not settings.
void TTSPBaseAccount::Assign(const TRetireAccount& aSource)
{
    TDBBaseCashAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TTSPBaseAccount*>(&aSource);
    if (!source || source == this)
        return;
    FFunds->Assign(*source->FFunds);
    FBalance = source->FBalance;
    FContribPercent = source->FContribPercent;
    FMixedAllocs->Assign(*source->FMixedAllocs);
    FContribDollar = source->FContribDollar;
    FAccumROR = source->FAccumROR;
    FRORMethod = source->FRORMethod;
    FContribDepositInc->Assign(*source->FContribDepositInc);
    FMaxContribMgr->Assign(*source->FMaxContribMgr);
    FContribMethod = source->FContribMethod;
}

QString TTSPBaseAccount::GetActName(int aIndex)
{
    return aIndex ? OwnerLabel(Person()) + u" "_s + GetName() : GetName();
}

// Built from the class name and the owner's number, so the accounts of client and spouse get
// different keys. Without a person the number is 0.
QString TTSPBaseAccount::GetUniqueName()
{
    return ClassName() + u"_"_s + QString::number(Person() ? static_cast<int>(Person()->ClientSpouse()) : 0);
}

// The manager's default replaces the account's own method when the TSP is set to use default
// settings. GetAnnuityReduceValue() tests the same switch, so method and value come from the same
// source.
int TTSPBaseAccount::GetAnnuityReduceMethod()
{
    if (ActMgr() && ActMgr()->Settings().TSPUsesDefaultSettings())
        return ActMgr()->Settings().DefaultAnnuityReduceMethod();
    return OwnAnnuityReduceMethod();
}

double TTSPBaseAccount::GetAnnuityReduceValue()
{
    if (ActMgr() && ActMgr()->Settings().TSPUsesDefaultSettings())
        return ActMgr()->Settings().DefaultAnnuityReduceValue();
    return OwnAnnuityReduceValue();
}

void TTSPBaseAccount::Calculate()
{
    TDBBaseCashAccount::Calculate();
    // The per-fund rows belong to the previous projection and are dropped whenever the account is
    // recalculated.
    FFundPreRetireValues->Clear();
    if (Person())
        FMaxContribMgr->SetContribPerYear(Person()->PayPerYear());
}

bool TTSPBaseAccount::TSPChanged() const
{
    // GetDirty() is not const, hence the cast. Both derived accounts extend it with their
    // partner's state, so a change in either one shows up here.
    return const_cast<TTSPBaseAccount*>(this)->GetDirty();
}

int TTSPBaseAccount::TSPPayPerYear() const
{
    return Person() ? Person()->PayPerYear() : 0;
}

Currency TTSPBaseAccount::TSPRetireBalance() const
{
    return const_cast<TTSPBaseAccount*>(this)->GetRetireBalance();
}

Currency TTSPBaseAccount::GetContribValue() const
{
    return TSPContribValue(FContribMethod, FContribPercent, FContribDollar);
}

QString TTSPBaseAccount::GetContribText() const
{
    return ElectiveContribText(FContribMethod, FContribPercent, FContribDollar);
}

Currency TTSPBaseAccount::GetMaxContrib(bool aIncludeCatchup, bool aIncludeAge60Incease, double aCOLA)
{
    return CurrentEEMaxOf(ContribInfo(), Person(), aIncludeCatchup, aIncludeAge60Incease, aCOLA);
}

// Reads row 1 of the projection, not row 0. With fewer than two rows there is no such row and the
// result is zero. The employer query below and the per-fund queries follow the same rule.
Currency TTSPBaseAccount::GetInitEEContrib() const
{
    const TPreRetireBalances& rows = PreRetireValues().ItemizedValues();
    return rows.Count() < 2 ? Currency() : rows.Items(1)->EEContrib();
}

Currency TTSPBaseAccount::GetInitERContrib() const
{
    const TPreRetireBalances& rows = PreRetireValues().ItemizedValues();
    return rows.Count() < 2 ? Currency() : rows.Items(1)->ERContrib();
}

// Splits the employee contribution of row 1 by the fund's weight, which is a fraction and not a
// percent: 5,000 at a weight of 0.25 gives 1,250. The result is zero unless the account has a
// custom mix and holds a fund of this type.
Currency TTSPBaseAccount::GetFundEEContrib(TGFCSIFundType aFundType) const
{
    const TGFCSIFund* fund = FFunds->GetByType(aFundType);
    if (!IsCustom() || !fund)
        return Currency();
    const TPreRetireBalances& rows = FFundPreRetireValues->ItemizedValues();
    const Currency ee = rows.Count() < 2 ? Currency() : rows.Items(1)->EEContrib();
    return Currency(RoundMoney(ee.ToDouble() * fund->EEFundsWeightedAlloc()));
}

Currency TTSPBaseAccount::CalcAgencyContrib(Currency aEEContrib, Currency aPay)
{
    // The leading :: picks the free function. Without it the call would find this method again and
    // recurse without end.
    return ::CalcAgencyContrib(aEEContrib, aPay);
}

// Works out the contribution for one date. It starts from the account's own settings, lets a
// custom change event replace them as a set, and then passes the result to the elective
// contribution calculation together with the annual limit.
Currency TTSPBaseAccount::DesiredContrib(Currency aPay, TDateTime aDate)
{
    TRetireActDepMethod method = FContribMethod;
    double percent = FContribPercent;
    Currency dollar = FContribDollar;
    // Borrowed pointer: it refers either to the account's own increase settings or to those of the
    // event chosen below, and is used only during this call.
    const TCashContribDepositInc* incInfo = FContribDepositInc.get();
    TDateTime baseIncDate = Date() + 1;
    // If no event applies to the date, the account's own method, amounts and increase settings
    // stay in force even in customize mode.
    if (FContribDepositInc->Method() == sadimCustomize)
        if (const TContribChangeEvent* e = CustomContribChanges().Events().GetEventForDate(aDate))
        {
            method = e->ContribMethod();
            percent = e->PercentContrib();
            dollar = e->DollarContrib();
            incInfo = &e->IncInfo();
            // Increases count from the day after the event, so an event dated June 1 gives a base
            // date of June 2. The default above likewise starts one day after Date().
            baseIncDate = e->Date() + 1;
        }
    // Only the maximum method shares the limit between the two accounts. With a pre-tax share of
    // 60, the pre-tax account passes 60 and an active Roth account linked to it passes 40; the
    // other methods pass 100.
    const double percentOfMax = method == radmMaximum ? PercentOfMax() : 100;
    return TCalcContributionValue::CalcElectiveContribValue(aDate, baseIncDate, ContribInfo().EEAnnualLimit(), aPay,
                                                            Currency(), method, percent, dollar, incInfo, percentOfMax,
                                                            *FMaxContribMgr);
}

void TTSPBaseAccount::SetBalance(Currency aValue)
{
    // Changed() is raised only when the stored value really differs, so writing the same value
    // again does not trigger a recalculation. The other setters follow the same pattern.
    if (StoreIfDiffers(FBalance, aValue))
        Changed();
}

void TTSPBaseAccount::SetContribPercent(double aValue)
{
    if (StoreIfDiffers(FContribPercent, aValue))
        Changed();
}

void TTSPBaseAccount::SetContribDollar(Currency aValue)
{
    if (StoreIfDiffers(FContribDollar, aValue))
        Changed();
}

void TTSPBaseAccount::SetAccumROR(double aValue)
{
    if (StoreIfDiffers(FAccumROR, aValue))
        Changed();
}

void TTSPBaseAccount::SetRORMethod(int aValue)
{
    if (StoreIfDiffers(FRORMethod, aValue))
        Changed();
}

void TTSPBaseAccount::SetContribMethod(TRetireActDepMethod aValue)
{
    if (StoreIfDiffers(FContribMethod, aValue))
        Changed();
}

double TTSPBaseAccount::PreRetireROR() const
{
    // The default rate needs both the manager's switch and a rate method of 1. In all other cases
    // the account's own rate applies, also when there is no manager.
    if (ActMgr() && ActMgr()->Settings().UseDefaultAccumROR() && FRORMethod == 1)
        return ActMgr()->Settings().DefaultAccumROR();
    return FAccumROR;
}

QString TTSPBaseAccount::BaseName(bool aShort) const
{
    return aShort ? TRetireCalcSettings::TSPActNameShort() : TRetireCalcSettings::TSPActName();
}

bool TTSPBaseAccount::DetailMode() const
{
    return ActMgr() && ActMgr()->Settings().TSPUseDetailMode();
}

// Sums the mixed lifecycle allocations and the individual funds. The derived accounts decide in
// GetCurrentBalance() when this sum replaces the single entered balance.
Currency TTSPBaseAccount::DetailBalance() const
{
    return FMixedAllocs->TotalBalance() + FFunds->TotalBalance();
}

const TFields<TTSPBaseAccount>& TTSPBaseAccount::Fields()
{
    using F = TFieldRow<TTSPBaseAccount>;
    using A = TTSPBaseAccount;
    // Built once, on the first call, and shared by all accounts of this type. The rows marked
    // NotStored() have no setter because their values are derived from other data.
    static const TFields<TTSPBaseAccount> fields{
        F{u"Balance"_s, &A::Balance, &A::SetBalance, u"Current Balance"_s, u"$,0.00"_s},
        F{u"ContribPercent"_s, &A::ContribPercent, &A::SetContribPercent, u"Contribution Percent"_s},
        F{u"ContribDollar"_s, &A::ContribDollar, &A::SetContribDollar, u"Contribution Dollar"_s, u"$,0.00"_s},
        F{u"AccumROR"_s, &A::AccumROR, &A::SetAccumROR, u"Rate of Return"_s},
        F{u"RORMethod"_s, &A::RORMethod, &A::SetRORMethod, u"Rate of Return Method"_s},
        F{u"ContribMethod"_s, &A::ContribMethod, &A::SetContribMethod, RetireActDepMethodNames(),
          u"Contribution Method"_s},
        F{u"ContribText"_s, &A::GetContribText, nullptr, u"Contribution"_s}.NotStored(),
        F{u"RetireBalance"_s, [](const A& a) { return a.TSPRetireBalance(); }, nullptr, u"Balance at Retirement"_s,
          u"$,0.00"_s}
            .NotStored(),
    };
    return fields;
}

// ---------------------------------------------------------------- TTSPAccount

TTSPAccount::TTSPAccount(TRetirePersonBase* aPerson, TTSPRothAccount* aRothAct)
    : TTSPBaseAccount(aPerson), FRothAct(aRothAct)
{
    // The Roth account is optional and only borrowed: the destructor detaches from it but does not
    // delete it. Its back pointer, TSPAct, is not set here.
    if (FRothAct)
    {
        FRothAct->SetContribMethod(ContribMethod());
        // Sends a Calculate() on the Roth account to this one, so that the pair is projected
        // together whichever account is asked.
        FRothAct->SetOnCalculate([this] { Calculate(); });
    }
    FFundRates = std::make_unique<TTSPFundRates>([this] { Changed(); });
    FAccumulators = std::make_unique<TBaseTSPAccumulators>();
}

TTSPAccount::~TTSPAccount()
{
    // The accumulators point at both accounts: they go first.
    FAccumulators.reset();
    if (FRothAct)
    {
        // The callback captured this account's address. If it stayed in place, a later Calculate()
        // on the Roth account would call into a destroyed object.
        FRothAct->SetOnCalculate({});
        // The back pointer is cleared only if it still points here; a link to another pre-tax
        // account must survive.
        if (FRothAct->TSPAct() == this)
            FRothAct->SetTSPAct(nullptr);
    }
}

void TTSPAccount::Assign(const TRetireAccount& aSource)
{
    TTSPBaseAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TTSPAccount*>(&aSource);
    if (!source || source == this)
        return;
    // Only the pointer is copied, so both accounts refer to the same lifecycle fund object.
    FFund = source->FFund;
    FHasERContrib = source->FHasERContrib;
    // Copies the Roth settings into this account's own partner and leaves the partner pointer
    // alone. Taking over the pointer would tie two pre-tax accounts to one Roth account.
    if (FRothAct && source->FRothAct)
        FRothAct->Assign(*source->FRothAct);
    FFundRates->Assign(*source->FFundRates);
    FHasLoan = source->FHasLoan;
    FLoanRothPercent = source->FLoanRothPercent;
    FLoanNumPayments = source->FLoanNumPayments;
    FLoanPaymentValue = source->FLoanPaymentValue;
    FPreTaxMaxPercent = source->FPreTaxMaxPercent;
    // Accumulators point at the accounts they were built for, so copying them would leave this
    // account working on the source's pair. They are rebuilt here instead, after the settings they
    // depend on are in place.
    if (source->FAccumulators->Count() > 0)
        RebuildAccumulators();
    // One notice covers all the fields written directly above.
    Changed();
}

QString TTSPAccount::GetName()
{
    // The pre-tax label appears only while the Roth account is in use, when the two names have to
    // be told apart.
    return BaseName(false) + (RothInUse() ? u" Pre-Tax"_s : QString()) + GetPersonSuffix();
}

QString TTSPAccount::GetShortName()
{
    return BaseName(true) + (RothInUse() ? u" Pre-Tax"_s : QString()) + GetPersonSuffix();
}

// The pair shares one projection, so dropping this account's results drops the Roth results as
// well.
void TTSPAccount::Invalidate()
{
    TTSPBaseAccount::Invalidate();
    if (FRothAct)
        FRothAct->Invalidate();
}

bool TTSPAccount::GetDirty()
{
    return TTSPBaseAccount::GetDirty() || (FRothAct && FRothAct->Dirty());
}

Currency TTSPAccount::GetCurrentBalance()
{
    return DetailMode() && IsCustom() ? DetailBalance() : Balance();
}

bool TTSPAccount::IsMixed() const
{
    return FFund && FFund->IsMixed();
}

bool TTSPAccount::IsCustom() const
{
    return FFund && FFund->IsCustom();
}

// The pre-tax share of the contribution limit in percent. The Roth account takes the rest, so 70
// here leaves 30 there; without an active Roth account the whole limit belongs to this one.
double TTSPAccount::PercentOfMax()
{
    return RothInUse() ? FPreTaxMaxPercent : 100;
}

// Works like GetFundEEContrib() but uses the employer amount and the fund's employer weight, which
// may differ from its employee weight.
Currency TTSPAccount::GetFundERContrib(TGFCSIFundType aFundType) const
{
    const TGFCSIFund* fund = Funds().GetByType(aFundType);
    if (!IsCustom() || !fund)
        return Currency();
    const TPreRetireBalances& rows = FundPreRetireValues().ItemizedValues();
    const Currency er = rows.Count() < 2 ? Currency() : rows.Items(1)->ERContrib();
    return Currency(RoundMoney(er.ToDouble() * fund->ERFundsWeightedAlloc()));
}

double TTSPAccount::GetRateForDate(int aKind, double aRate, TDateTime aDate)
{
    // From retirement on the payout rate the caller brings.
    if (!Person() || aDate >= Person()->RetireDate())
        return TTSPBaseAccount::GetRateForDate(aKind, aRate, aDate);
    // Before retirement the caller's rate is ignored: growth comes from the fund's allocation for
    // that date.
    return GetRORForDate(IsLeapYearOfDate(aDate), aDate);
}

double TTSPAccount::GetRORForDate(bool aIsLeapYear, TDateTime aDate)
{
    if (Person() && aDate >= Person()->RetireDate())
        return MonthGrowthFactor(1, aIsLeapYear) - 1;
    // Zero here means that no lifecycle rate applies, because there is no fund or the mix is
    // custom. A date without an allocation quarter also gives zero.
    if (!FFund || IsCustom())
        return 0;
    const TTSPAllocQuarter* quarter = FFund->Allocs().ByDate(aDate);
    return quarter ? FFundRates->GetAllocROR(*quarter, aIsLeapYear) - 1 : 0;
}

void TTSPAccount::SetFund(TBaseTSPLifeCycleFund* aValue)
{
    if (aValue == FFund)
        return;
    FFund = aValue;
    Changed();
}

int TTSPAccount::FundID() const
{
    // An ID of 0 stands for no fund.
    return FFund ? FFund->ID() : 0;
}

void TTSPAccount::SetFundID(int aValue)
{
    // Goes through SetFund(), so an ID that resolves to the current fund raises no change.
    SetFund(TSPLifeCycleFunds().ByID(aValue));
}

void TTSPAccount::SetHasERContrib(bool aValue)
{
    if (StoreIfDiffers(FHasERContrib, aValue))
        Changed();
}

void TTSPAccount::SetHasLoan(bool aValue)
{
    if (StoreIfDiffers(FHasLoan, aValue))
        Changed();
}

void TTSPAccount::SetLoanRothPercent(double aValue)
{
    if (StoreIfDiffers(FLoanRothPercent, aValue))
        Changed();
}

void TTSPAccount::SetLoanNumPayments(int aValue)
{
    if (StoreIfDiffers(FLoanNumPayments, aValue))
        Changed();
}

void TTSPAccount::SetLoanPaymentValue(Currency aValue)
{
    if (StoreIfDiffers(FLoanPaymentValue, aValue))
        Changed();
}

void TTSPAccount::SetPreTaxMaxPercent(double aValue)
{
    if (StoreIfDiffers(FPreTaxMaxPercent, aValue))
        Changed();
}

bool TTSPAccount::RothInUse() const
{
    // Needs a partner that is itself active, which means both the base class test and the
    // partner's own use flag. Names and limit shares depend on this.
    return FRothAct && FRothAct->GetActive();
}

bool TTSPAccount::LoanActive() const
{
    // The loan flag alone is not enough: with 0 payments or a zero payment amount the loan counts
    // as inactive.
    return FHasLoan && FLoanNumPayments > 0 && FLoanPaymentValue > Currency();
}

const TFields<TTSPAccount>& TTSPAccount::Fields()
{
    using F = TFieldRow<TTSPAccount>;
    using A = TTSPAccount;
    static const TFields<TTSPAccount> fields{
        F{u"FundID"_s, &A::FundID, &A::SetFundID, u"Fund"_s},
        F{u"HasERContrib"_s, &A::HasERContrib, &A::SetHasERContrib, u"Agency Contributions"_s},
        F{u"HasLoan"_s, &A::HasLoan, &A::SetHasLoan, u"Loan"_s},
        F{u"LoanRothPercent"_s, &A::LoanRothPercent, &A::SetLoanRothPercent, u"Loan Roth Percent"_s},
        F{u"LoanNumPayments"_s, &A::LoanNumPayments, &A::SetLoanNumPayments, u"Loan Payments"_s},
        F{u"LoanPaymentValue"_s, &A::LoanPaymentValue, &A::SetLoanPaymentValue, u"Loan Payment"_s, u"$,0.00"_s},
        F{u"PreTaxMaxPercent"_s, &A::PreTaxMaxPercent, &A::SetPreTaxMaxPercent, u"Pre-Tax % of Maximum"_s},
    };
    return fields;
}

// ------------------------------------------------------------ TTSPRothAccount

TTSPRothAccount::TTSPRothAccount(TRetirePersonBase* aPerson) : TTSPBaseAccount(aPerson)
{
    // Must follow the base constructor, which switches employer contributions on.
    PreRetireValues().SetHasERContrib(false);
}

TTSPRothAccount::~TTSPRothAccount() = default;

// Copies settings only. The link to the pre-tax account and the calculate callback stay as they
// are, since they belong to this pair and not to the source's.
void TTSPRothAccount::Assign(const TRetireAccount& aSource)
{
    TTSPBaseAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TTSPRothAccount*>(&aSource);
    if (!source || source == this)
        return;
    FUseRothAct = source->FUseRothAct;
    FIsMixed = source->FIsMixed;
    FIsCustom = source->FIsCustom;
}

bool TTSPRothAccount::GetActive()
{
    return TTSPBaseAccount::GetActive() && FUseRothAct;
}

QString TTSPRothAccount::GetName()
{
    return BaseName(false) + u" Roth"_s + GetPersonSuffix();
}

QString TTSPRothAccount::GetShortName()
{
    return BaseName(true) + u" Roth"_s + GetPersonSuffix();
}

int TTSPRothAccount::GetRMDMethod()
{
    return ActMgr() && ActMgr()->Settings().RMDsFromTSPRoth() ? 1 : 0;
}

// The notice travels from Roth to pre-tax. Sending it back from there would make the two accounts
// call each other endlessly.
void TTSPRothAccount::Changed()
{
    TTSPBaseAccount::Changed();
    // The pre-tax account projects both: a Roth setting changes its result
    // too (the two share one limit).
    if (FTSPAct)
        FTSPAct->Changed();
}

bool TTSPRothAccount::GetDirty()
{
    return TTSPBaseAccount::GetDirty() || (FTSPAct && FTSPAct->Dirty());
}

Currency TTSPRothAccount::GetCurrentBalance()
{
    // The Roth account has its own mixed and custom flags instead of a fund pointer, and either
    // one selects the detailed sum in detail mode.
    return DetailMode() && (FIsMixed || FIsCustom) ? DetailBalance() : Balance();
}

double TTSPRothAccount::PercentOfMax()
{
    // The complement of the pre-tax share. An inactive or unlinked Roth account claims nothing.
    return GetActive() && FTSPAct ? 100 - FTSPAct->PercentOfMax() : 0;
}

// Serves two callers. A request from outside goes to the callback, which runs the pre-tax
// account's calculation for both. A call made while FCalculating is set performs this account's
// own base step. The flag must therefore be on when the joint projection calls in, or the request
// would be sent back to the pre-tax account.
void TTSPRothAccount::Calculate()
{
    if (FCalculating)
    {
        TTSPBaseAccount::Calculate();
        return;
    }
    // Without a callback, as after the pre-tax account is destroyed, a request from outside does
    // nothing.
    if (FOnCalculate)
        FOnCalculate();
}

void TTSPRothAccount::SetUseRothAct(bool aValue)
{
    // This flag feeds GetActive(), so switching it also changes the pre-tax account's name and its
    // share of the limit.
    if (StoreIfDiffers(FUseRothAct, aValue))
        Changed();
}

void TTSPRothAccount::SetIsMixed(bool aValue)
{
    if (StoreIfDiffers(FIsMixed, aValue))
        Changed();
}

void TTSPRothAccount::SetIsCustom(bool aValue)
{
    if (StoreIfDiffers(FIsCustom, aValue))
        Changed();
}

const TFields<TTSPRothAccount>& TTSPRothAccount::Fields()
{
    using F = TFieldRow<TTSPRothAccount>;
    using A = TTSPRothAccount;
    static const TFields<TTSPRothAccount> fields{
        F{u"UseRothAct"_s, &A::UseRothAct, &A::SetUseRothAct, u"Roth Account"_s},
        F{u"IsMixed"_s, &A::IsMixed, &A::SetIsMixed, u"Mixed Lifecycle Funds"_s},
        F{u"IsCustom"_s, &A::IsCustom, &A::SetIsCustom, u"Custom Fund Mix"_s},
    };
    return fields;
}
