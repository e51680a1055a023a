#include "plans/accounts/DCRothAccount.h"

#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RetireCalcSettings.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCAccountSupport.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::StringLiterals;
using namespace dc_account;

TDCRothAccount::TDCRothAccount(TDCAccount* aDCAct, TAnnualContribInfo* aLimits)
    : TCashValueAccount(aDCAct->ActMgr(), aDCAct->Person(), 0, rpmAnnuitize, sdsmAtRetirement, 0), FDCAct(aDCAct),
      FLimits(aLimits)
{
    FIncInfo = std::make_unique<TCashContribDepositInc>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TDCRothAccount::IncInfoChanged"));
    FMaxContribMgr = std::make_unique<TDCRothMaxContribMgr>(aDCAct);
    FAccum = std::make_unique<TDCRothAccumulator>(this, aLimits, this);
    FAccum->SetEEContribFunc(
        [](void* aOwner, PAccumDate aDate, Currency aBalance, Currency aOtherDeps) {
            return static_cast<TDCRothAccount*>(aOwner)->EEContribForPaycheck(aDate, aBalance, aOtherDeps);
        },
        this);
    PreRetireValues().SetHasEEContrib(true);
    FAllowed = true;
}

TDCRothAccount::~TDCRothAccount() = default;

TDCPlan* TDCRothAccount::DCPlan() const
{
    return FDCAct->DCPlan();
}

// ------------------------------------------------------------ overrides

bool TDCRothAccount::GetActive()
{
    const TDCPlan* plan = DCPlan();
    return TCashValueAccount::GetActive() && plan && FDCAct->AllowRothAct() && plan->HasRothAct();
}

QString TDCRothAccount::GetActName(int aIndex)
{
    const QString name = FDCAct->GetActName(0) + u", Roth"_s;
    return aIndex ? OwnerLabel(Person()) + u": "_s + name : name;
}

QString TDCRothAccount::GetName()
{
    return FDCAct->GetActName(0) + u" Roth"_s + GetPersonSuffix();
}

QString TDCRothAccount::GetUniqueName()
{
    return ClassName() + u"_"_s + QString::number(Person() ? static_cast<int>(Person()->ClientSpouse()) : 0);
}

bool TDCRothAccount::GetIndexContribLimits()
{
    return FDCAct->GetIndexContribLimits();
}

bool TDCRothAccount::GetIndexERContribLimits()
{
    return FDCAct->GetIndexERContribLimits();
}

int TDCRothAccount::GetRMDMethod()
{
    return ActMgr() && ActMgr()->Settings().RMDsFrom401kRoth() ? 1 : 0;
}

void TDCRothAccount::Changed()
{
    TCashValueAccount::Changed();
    FDCAct->Changed();
}

void TDCRothAccount::MakeTaxTransferDeposit(TDateTime /*aDate*/, Currency aAfterTaxValue)
{
    if (TActRetireMonth* last = MonthlyValues().IsEmpty() ? nullptr : MonthlyValues().Last())
        last->DepositFunds(radtTaxTransfer, aAfterTaxValue);
}

void TDCRothAccount::Init()
{
    const bool active = GetActive();
    FAccum->SetActive(active);
    if (active)
        FAccum->SetROR(FAccumROR);
}

void TDCRothAccount::Calculate()
{
    if (!FCalculatedByDC)
    {
        // The DC account calculates both parts in one pass. A projection
        // asks every account in turn, the DC account before its part: when
        // that pass has just left both parts up to date, working them out
        // again would give the same figures at the cost of a second
        // accumulation.
        const bool upToDate = ActMgr() && ActMgr()->Calculating() && !GetDirty() && !FDCAct->GetDirty();
        if (FRecalc && !upToDate)
            FRecalc();
        return;
    }
    ++FCalcDepth;
    struct TDepth
    {
        int& Depth;
        ~TDepth() { --Depth; }
    } guard{FCalcDepth};
    TCashValueAccount::Calculate();
    PrepareIncreases(*FIncInfo, CustomContribChanges(), Person());
    const TDCPlan* plan = DCPlan();
    const TDCERRothMatchingContrib* rothER = plan ? plan->ERRothContrib() : nullptr;
    if (FLimits->AllowERContrib() && rothER && rothER->HasERContrib())
    {
        FAccum->SetERContribFunc(
            [](void* aOwner, PAccumDate aDate, Currency aEE, Currency, Currency aSalaryLimit, Currency) {
                return static_cast<TDCRothAccount*>(aOwner)->ERContribForPaycheck(aDate, aEE, aSalaryLimit);
            },
            this);
        FAccum->SetUseEEContribWithPreTax(rothER->ERMatchesWithPreTaxContrib());
    }
    else
        FAccum->SetOnGetERContrib({});
}

// ------------------------------------------------------ IDCAccumSource

TDCERDepositTiming TDCRothAccount::GetERDepositTiming()
{
    return FDCAct->GetERDepositTiming();
}

double TDCRothAccount::GetParticipationWaitYears()
{
    return FDCAct->GetParticipationWaitYears();
}

TRateForAnnualFee TDCRothAccount::GetAnnualFeeFunc()
{
    return FDCAct->AnnualFeeAccumFunc();
}

double TDCRothAccount::GetPlanMaxYOSRequired()
{
    return FDCAct->GetPlanMaxYOSRequired();
}

bool TDCRothAccount::GetPlanRequiresAge()
{
    return FDCAct->GetPlanRequiresAge();
}

bool TDCRothAccount::GetRequiresResort()
{
    const TDCPlan* plan = DCPlan();
    return UsesMaxContribMethod() && plan && plan->HasRothAct() && CustomContribChanges().Events().Count() > 0;
}

// ------------------------------------------------------------- settings

void TDCRothAccount::SetActBalance(Currency aValue)
{
    if (StoreIfChanged(FActBalance, aValue))
        Changed();
}

void TDCRothAccount::SetAccumROR(double aValue)
{
    if (StoreIfChanged(FAccumROR, aValue))
        Changed();
}

void TDCRothAccount::SetElectivePercent(double aValue)
{
    if (!StoreIfChanged(FElectivePercent, aValue))
        return;
    FElectiveFraction = aValue / 100;
    Changed();
}

void TDCRothAccount::SetElectiveDollar(Currency aValue)
{
    if (StoreIfChanged(FElectiveDollar, aValue))
        Changed();
}

void TDCRothAccount::SetContribMethod(TRetireActDepMethod aValue)
{
    if (StoreIfChanged(FContribMethod, aValue))
        Changed();
}

double TDCRothAccount::ContribValue() const
{
    return ContribValueOf(FContribMethod, FElectivePercent, FElectiveDollar);
}

void TDCRothAccount::SetContribValue(double aValue)
{
    if (FContribMethod == radmPercentOfPay)
        SetElectivePercent(aValue);
    else if (FContribMethod == radmDollar)
        SetElectiveDollar(Currency(std::round(aValue * 10000) / 10000));
}

void TDCRothAccount::SetHasLoan(bool aValue)
{
    if (StoreIfChanged(FHasLoan, aValue))
        Changed();
}

void TDCRothAccount::SetLoanNumPayments(int aValue)
{
    if (StoreIfChanged(FLoanNumPayments, aValue))
        Changed();
}

void TDCRothAccount::SetLoanPayment(Currency aValue)
{
    if (StoreIfChanged(FLoanPayment, aValue))
        Changed();
}

void TDCRothAccount::AssignRoth(const TDCRothAccount& aAct)
{
    if (&aAct == this)
        return;
    TCashValueAccount::Assign(aAct);
    FAllowed = aAct.FAllowed;
    FActBalance = aAct.FActBalance;
    FAccumROR = aAct.FAccumROR;
    FElectivePercent = aAct.FElectivePercent;
    FElectiveFraction = aAct.FElectiveFraction;
    FElectiveDollar = aAct.FElectiveDollar;
    FContribMethod = aAct.FContribMethod;
    FMaxContribMgr->Assign(*aAct.FMaxContribMgr);
    FIncInfo->Assign(*aAct.FIncInfo);
    FHasLoan = aAct.FHasLoan;
    FLoanNumPayments = aAct.FLoanNumPayments;
    FLoanPayment = aAct.FLoanPayment;
}

// ------------------------------------------------------- derived values

bool TDCRothAccount::HasContrib() const
{
    return ContribHasValue(FContribMethod, FElectivePercent, FElectiveDollar);
}

QString TDCRothAccount::ContribValuePic() const
{
    return ElectiveContribText(FContribMethod, FElectivePercent, FElectiveDollar);
}

Currency TDCRothAccount::DollarContribCalc() const
{
    return DollarContribOf(FContribMethod, FElectivePercent, FElectiveDollar, Person());
}

bool TDCRothAccount::HasDepositInc() const
{
    return FIncInfo->HasDepositIncrease(Person() ? Person()->Raises() : 0, FContribMethod, ContribValue(),
                                        &CustomContribChanges().Events());
}

bool TDCRothAccount::UsesMaxContribMethod() const
{
    return FContribMethod == radmMaximum ||
           (FIncInfo->Method() == sadimCustomize && CustomContribChanges().Events().UsesContribMethod(radmMaximum));
}

TRetireActDepMethod TDCRothAccount::ContribMethodForDate(TDateTime aDate) const
{
    return MethodForDate(FContribMethod, CustomContribChanges(), aDate);
}

double TDCRothAccount::RothPercentOfMax() const
{
    return FDCAct->ContribMethod() == radmMaximum ? 100 - FDCAct->PreTaxPercentOfMax() : 100;
}

double TDCRothAccount::RothPercentOfMaxForDate(TDateTime aDate) const
{
    return FDCAct->ContribMethodForDate(aDate) == radmMaximum ? 100 - FDCAct->PreTaxPercentOfMax() : 100;
}

Currency TDCRothAccount::CurrentEEMaxContrib(bool aIncludeCatchup, bool aIncludeAge60Increase, double aCOLA)
{
    return CurrentEEMaxOf(*FLimits, Person(), aIncludeCatchup, aIncludeAge60Increase, aCOLA);
}

// ---------------------------------------------- contributions per paycheck

Currency TDCRothAccount::EEContribForPaycheck(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)
{
    const TDCPlan* plan = DCPlan();
    if (!plan || !plan->EEContrib().PaycheckHasContribution(aAccumDate->PaycheckNo))
        return Currency();
    const TElectiveTerms terms = ElectiveTermsFor(aAccumDate->Date, FContribMethod, FElectivePercent, FElectiveDollar,
                                                  *FIncInfo, CustomContribChanges());
    const double percentOfMax = terms.Method == radmMaximum ? RothPercentOfMaxForDate(aAccumDate->Date) : 100;
    const Currency requested = CentRounding::KeepOrRoundToCents(TCalcContributionValue::CalcElectiveContribValue(
        aAccumDate->Date, terms.BaseIncDate, FLimits->EEAnnualLimit(), aAccumDate->Salary, aOtherDeps, terms.Method,
        terms.Percent, terms.Dollar, terms.IncInfo, percentOfMax, *FMaxContribMgr));
    return CentRounding::KeepOrRoundToCents(FLimits->GetEEActualContrib(requested, aActBalance));
}

Currency TDCRothAccount::ERContribForPaycheck(PAccumDate aAccumDate, Currency aEEContrib, Currency aAnnualSalaryLimit)
{
    const TDCPlan* plan = DCPlan();
    if (FAccum->UseEEContribWithPreTax() || !plan || !plan->ERRothContrib())
        return Currency();
    return RoundCurrencyToCents(plan->ERRothContrib()->Contribution(
        aAccumDate->YOS, aAccumDate->Salary, aAccumDate->YTDSalary, aEEContrib, aAnnualSalaryLimit));
}

// ----------------------------------------------------------- field table

const TFields<TDCRothAccount>& TDCRothAccount::Fields()
{
    using F = TFieldRow<TDCRothAccount>;
    using A = TDCRothAccount;
    static const TFields<TDCRothAccount> fields{
        F{u"ActBalance"_s, &A::ActBalance, &A::SetActBalance, u"Roth Balance"_s, u"$,0.00"_s},
        F{u"AccumROR"_s, &A::AccumROR, &A::SetAccumROR, u"Roth Rate of Return"_s},
        F{u"ContribMethod"_s, &A::ContribMethod, &A::SetContribMethod, RetireActDepMethodNames(),
          u"Roth Contribution Method"_s},
        F{u"ElectivePercent"_s, &A::ElectivePercent, &A::SetElectivePercent, u"Roth Elective Percent"_s},
        F{u"ElectiveDollar"_s, &A::ElectiveDollar, &A::SetElectiveDollar, u"Roth Elective Dollar"_s, u"$,0.00"_s},
        F{u"ContribValuePic"_s, &A::ContribValuePic, nullptr, u"Roth Contribution"_s}.NotStored(),
        F{u"RothPercentOfMax"_s, &A::RothPercentOfMax, nullptr, u"Roth % of Maximum"_s}.NotStored(),
        F{u"HasLoan"_s, &A::HasLoan, &A::SetHasLoan, u"Roth Loan"_s},
        F{u"LoanNumPayments"_s, &A::LoanNumPayments, &A::SetLoanNumPayments, u"Roth Loan Payments"_s},
        F{u"LoanPayment"_s, &A::LoanPayment, &A::SetLoanPayment, u"Roth Loan Payment"_s, u"$,0.00"_s},
    };
    return fields;
}
