#include "engine/accounts/ActAccumulators.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RateTables.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RMDCalc.h"
#include "engine/rules/RetireCalcSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// aAmount x aFraction rounded to cents, half to even. In its callers: the
// interest of every pay date takes it three times.
[[gnu::always_inline]] inline Currency Cents(Currency aAmount, double aFraction)
{
    return CentRounding::RoundMoneyToCurrency(aAmount.ToExtended() * aFraction);
}

TSSWageBaseSource& WageBaseSource()
{
    static TSSWageBaseSource source;
    return source;
}

// Both dates in the same whole day. The Roth part's pending deposit is
// dated with the very value of the pay date that reads it back, so the
// equal values answer without the two floors.
bool SameDay(TDateTime aDate, TDateTime aOther)
{
    return aDate == aOther || std::floor(aDate) == std::floor(aOther);
}

int QuarterIndex(TDateTime aDate)
{
    return (MonthOf(aDate) - 1) / 3;
}
}   // namespace

void SetAccumSSWageBaseSource(const TSSWageBaseSource& aSource)
{
    WageBaseSource() = aSource;
}

Currency AccumSSWageBaseForYear(Word aYear)
{
    const TSSWageBaseSource& source = WageBaseSource();
    return source ? source(aYear) : Currency();
}

// ------------------------------------------------------------ true-up tiers

TERMatchTrueUpTier* TERMatchTrueUpTiers::Add(double aPercentOfIncome, double aContribPercent)
{
    auto* tier = new TERMatchTrueUpTier(aPercentOfIncome, aContribPercent);
    TObjectList<TERMatchTrueUpTier>::Add(tier);
    return tier;
}

Currency TERMatchTrueUpTiers::ERTrueUpMatch(Currency aEEContrib, Currency aSalary) const
{
    if (aSalary <= Currency() || aEEContrib <= Currency())
        return {};
    const double ratio = std::nearbyint(aEEContrib / aSalary * 10000.0) / 10000.0;
    double previous = 0;
    Currency total;
    for (const TERMatchTrueUpTier* tier : *this)
    {
        const long double share = aSalary.ToExtended() * (std::min(tier->PercentOfIncome(), ratio) - previous);
        const Currency part = Currency(static_cast<double>(RoundMoneyExt(share * tier->ContribPercent())));
        previous = tier->PercentOfIncome();
        if (ratio > previous)
            total += part;
        else
            return total + part;
    }
    return total;
}

// ------------------------------------------------------ TBaseActAccumulator

TBaseActAccumulator::TBaseActAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits)
    : FParentAct(aParentAct), FContribLimits(aContribLimits)
{
    if (FParentAct)
    {
        FPerson = FParentAct->Person();
        FAccumValues = &FParentAct->PreRetireValues();
    }
    FROR = 0;
    BuildGrowthTables();
    FDirty = true;
}

TBaseActAccumulator::~TBaseActAccumulator() = default;

const TFields<TBaseActAccumulator>& TBaseActAccumulator::Fields()
{
    using F = TFieldRow<TBaseActAccumulator>;
    using A = TBaseActAccumulator;
    static const TFields<TBaseActAccumulator> fields{
        F{QStringLiteral("Name"), &A::Name, nullptr},
        F{QStringLiteral("HasLoan"), &A::HasLoan, nullptr},
        F{QStringLiteral("RequiresAge"), &A::RequiresAge, &A::SetRequiresAge},
        F{QStringLiteral("HasEEContrib"), &A::HasEEContrib, nullptr},
        F{QStringLiteral("HasERContrib"), &A::HasERContrib, nullptr},
        // The answer is the accumulator's own class's (a virtual operation).
        F{QStringLiteral("RequiresResort"), [](const A& a) { return const_cast<A&>(a).RequiresResort(); }, nullptr},
        F{QStringLiteral("ERContribSortOrder"), [](const A& a) { return const_cast<A&>(a).ERContribSortOrder(); },
          nullptr},
        F{QStringLiteral("ROR"), &A::ROR, &A::SetROR},
        F{QStringLiteral("Balance"), &A::Balance, &A::SetBalance},
        F{QStringLiteral("RetireDate"), &A::RetireDate, &A::SetRetireDate},
        F{QStringLiteral("InitialDate"), &A::InitialDate, &A::SetInitialDate},
        F{QStringLiteral("EEBalance"), &A::EEBalance, nullptr},
        F{QStringLiteral("ERBalance"), &A::ERBalance, nullptr},
        F{QStringLiteral("TotalBalance"), &A::TotalBalance, nullptr},
        F{QStringLiteral("AnnualFeePercent"), &A::AnnualFeePercent, &A::SetAnnualFeePercent},
        F{QStringLiteral("InitialAnnualRMD"), &A::InitialAnnualRMD, nullptr},
    };
    return fields;
}

QString TBaseActAccumulator::Name() const
{
    return FParentAct ? FParentAct->Name() : QString();
}

void TBaseActAccumulator::BuildGrowthTables()
{
    // The tables depend on the rate alone, and most accounts of a household
    // share a few rates: a table the thread built for the same rate is
    // copied in.
    struct TTables
    {
        std::array<double, 2> Daily;
        std::array<double, 730> Monthly;
    };
    const TTables& tables = TRateTables<TTables>::Get(FROR, [this](TTables& aTables) {
        for (int k = 0; k < 2; ++k)
        {
            const double daily = std::pow(1.0 + FROR * 0.01, 1.0 / (k == 0 ? 365.0 : 366.0));
            aTables.Daily[static_cast<size_t>(k)] = daily;
            for (int d = 2; d <= 366; ++d)
                aTables.Monthly[static_cast<size_t>(k * 365 + d - 2)] = std::pow(daily, d);
        }
    });
    _FDailyRORs = tables.Daily;
    _FMonthlyRORs = tables.Monthly;
}

double TBaseActAccumulator::GrowthFactor(int aDays, bool aLeapYear) const
{
    const int k = aLeapYear ? 1 : 0;
    if (aDays >= 2 && aDays <= 366)
        return _FMonthlyRORs[static_cast<size_t>(k * 365 + aDays - 2)];
    return std::pow(_FDailyRORs[static_cast<size_t>(k)], aDays);
}

void TBaseActAccumulator::SetROR(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FROR))
        return;
    FROR = aValue;
    BuildGrowthTables();
}

void TBaseActAccumulator::SetRateForPeriodFunc(const TRateForPeriodFunc& aFunc)
{
    FRateForPeriodFunc = aFunc;
    FUseRateOfReturnFunc = static_cast<bool>(aFunc);
}

void TBaseActAccumulator::SetLoan(bool aHasLoan, int aNumPayments, Currency aPayment)
{
    FHasLoan = aHasLoan;
    FNumLoanPayments = aNumPayments;
    FOngoingLoanPayment = aPayment;
}

void TBaseActAccumulator::SetEEContribFunc(TEEContribFunc aFunc, void* aOwner)
{
    if (!aFunc)
    {
        SetOnGetEEContrib({});
        return;
    }
    FOnGetEEContrib = [aFunc, aOwner](void*, PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps) {
        return aFunc(aOwner, aAccumDate, aActBalance, aOtherDeps);
    };
    FEEContribFunc = aFunc;
    FEEContribOwner = aOwner;
}

void TBaseActAccumulator::SetERContribFunc(TERContribFunc aFunc, void* aOwner)
{
    if (!aFunc)
    {
        SetOnGetERContrib({});
        return;
    }
    FOnGetERContrib = [aFunc, aOwner](void*, PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                                      Currency aAnnualSalaryLimit, Currency aActBalance) {
        return aFunc(aOwner, aAccumDate, aEEContrib, aERBaseContrib, aAnnualSalaryLimit, aActBalance);
    };
    FERContribFunc = aFunc;
    FERContribOwner = aOwner;
}

Currency TBaseActAccumulator::CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)
{
    return CallEEContrib(aAccumDate, aActBalance, aOtherDeps);
}

Currency TBaseActAccumulator::CalcERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                                            Currency aAnnualSalaryLimit, Currency aActBalance)
{
    return CallERContrib(aAccumDate, aEEContrib, aERBaseContrib, aAnnualSalaryLimit, aActBalance);
}

void TBaseActAccumulator::AssignTo(TBaseActAccumulator& aItem) const
{
    aItem.FHasEEContrib = FHasEEContrib;
    aItem.FHasERContrib = FHasERContrib;
    aItem._FDailyRORs = _FDailyRORs;
    aItem._FMonthlyRORs = _FMonthlyRORs;
    aItem.FROR = FROR;
    aItem.FEEInterest = FEEInterest;
    aItem.FEEHoldInterest = FEEHoldInterest;
    aItem.FEEContrib = FEEContrib;
    aItem.FERInterest = FERInterest;
    aItem.FERHoldInterest = FERHoldInterest;
    aItem.FERContrib = FERContrib;
    aItem.FHoldInterest = FHoldInterest;
    aItem.FRetireDate = FRetireDate;
    aItem.FInitialDate = FInitialDate;
    aItem.FInitialAnnualRMD = FInitialAnnualRMD;
    aItem.FUseRateOfReturnFunc = FUseRateOfReturnFunc;
    aItem.FInterestCredit = FInterestCredit;
    aItem.FHasEOYTransfer = FHasEOYTransfer;
    aItem.FHasRetireTransfer = FHasRetireTransfer;
    aItem.FERMatchHasTrueUp = FERMatchHasTrueUp;
    aItem.FSSWBRequired = FSSWBRequired;
    aItem.FBalance = FBalance;
    aItem.FHasLoan = FHasLoan;
    aItem.FNumLoanPayments = FNumLoanPayments;
    aItem.FOngoingLoanPayment = FOngoingLoanPayment;
    aItem.FActualLoanPayment = FActualLoanPayment;
    aItem.FHasBaseERActContrib = FHasBaseERActContrib;
    aItem.FHasProfitSharing = FHasProfitSharing;
    aItem.FAnnualFeePercent = FAnnualFeePercent;
    aItem.FProcessEEContribs = FProcessEEContribs;
    aItem.FHasInhertiedRMDs = FHasInhertiedRMDs;
    aItem.FEEBalance = FEEBalance;
    aItem.FERBalance = FERBalance;
    aItem.FUsedROR = FUsedROR;
    aItem.FMaxYOSRequired = FMaxYOSRequired;
    aItem.FRequiresAge = FRequiresAge;
    aItem.FDirty = true;
}

void TBaseActAccumulator::Assign(const TBaseActAccumulator& aItem)
{
    FDirty = true;
    aItem.AssignTo(*this);
}

void TBaseActAccumulator::Initialize(TDateTime aBalanceDate)
{
    FHasEEContrib = FEEBalance > Currency() || static_cast<bool>(FOnGetEEContrib);
    FHasERContrib = FERBalance > Currency() || static_cast<bool>(FOnGetERContrib);
    if (FPerson)
        FRetireDate = FPerson->RetireDate();
    FHasBaseERActContrib = false;
    FEEBalance = Currency();
    FERBalance = Currency();
    FProcessEEContribs = false;
    FHasProfitSharing = false;
    FHasInhertiedRMDs = false;
    FEEHoldInterest = Currency();
    FERHoldInterest = Currency();
    FHoldInterest = Currency();
    if (FAccumValues)
    {
        FAccumValues->Clear();
        FAccumValues->ItemizedValues().Add(aBalanceDate, FBalance);
    }
}

void TBaseActAccumulator::Finalize(int aDepPerYear)
{
    if (FAccumValues)
        FAccumValues->UpdateAnnualizedList(aDepPerYear);
}

void TBaseActAccumulator::InitForDate(PAccumDate aAccumDate)
{
    if (FUseRateOfReturnFunc)
        FUsedROR = FRateForPeriodFunc(aAccumDate->Date - aAccumDate->Days, aAccumDate->Date, FRetireDate) - 1;
    else if (aAccumDate->Days <= 0)
        // A retirement date at or before the balance date: no time passes,
        // so nothing grows (a negative day count would shrink the balance).
        FUsedROR = 0;
    else
        FUsedROR = GrowthFactor(aAccumDate->Days, aAccumDate->IsLeapYear) - 1;
    FEEContrib = Currency();
    FERContrib = Currency();
}

Currency TBaseActAccumulator::GetEEInterest(PAccumDate aAccumDate)
{
    const Currency earned = Cents(FEEBalance, FUsedROR);
    bool credit = false;
    if (aAccumDate->HasDeposit)
        credit = FInterestCredit == icEachDeposit ||
                 (FInterestCredit == icQuarterly && aAccumDate->Quarter != aAccumDate->NextQuarter) ||
                 (FInterestCredit == icAnnually && aAccumDate->Year != aAccumDate->NextYear);
    if (credit)
    {
        const Currency result = earned + FEEHoldInterest;
        FEEHoldInterest = Currency();
        return result;
    }
    FEEHoldInterest += earned;
    return {};
}

Currency TBaseActAccumulator::GetERInterest(PAccumDate aAccumDate)
{
    const Currency earned = Cents(FERBalance, FUsedROR);
    bool credit = false;
    if (aAccumDate->HasDeposit)
        credit = FInterestCredit == icEachDeposit ||
                 (FInterestCredit == icQuarterly && aAccumDate->Quarter != aAccumDate->NextQuarter) ||
                 (FInterestCredit == icAnnually && aAccumDate->LastInYear);
    if (credit)
    {
        const Currency result = earned + FERHoldInterest;
        FERHoldInterest = Currency();
        return result;
    }
    FERHoldInterest += earned;
    return {};
}

Currency TBaseActAccumulator::GetInterest(PAccumDate /*aAccumDate*/, bool aDepositInterest)
{
    const Currency earned = Cents(FBalance, FUsedROR);
    if (!aDepositInterest)
    {
        FHoldInterest += earned;
        return {};
    }
    const Currency result = earned + FHoldInterest + FActualLoanPayment;
    FHoldInterest = Currency();
    // Interest held back on the contributions reaches their balances here
    // (a last date without a deposit credits nothing itself).
    if (FEEHoldInterest > Currency())
    {
        FEEBalance += FEEHoldInterest;
        FEEHoldInterest = Currency();
    }
    if (FERHoldInterest > Currency())
    {
        FERBalance += FERHoldInterest;
        FERHoldInterest = Currency();
    }
    return result;
}

void TBaseActAccumulator::ProcessDateForEE(PAccumDate aAccumDate, int /*aActIdx*/, int /*aNumActs*/,
                                           Currency /*aAnnualSalaryLimit*/, Currency& aEEDepositsForDate)
{
    FEEInterest = GetEEInterest(aAccumDate);
    FEEBalance += FEEInterest;
    if (!aAccumDate->HasDeposit || FHasInhertiedRMDs || !FHasEEContrib)
        return;
    FEEContrib = CalcEEContrib(aAccumDate, TotalBalance(), aEEDepositsForDate);
    if (FProcessEEContribs)
        ProcessEEContrib(FEEContrib);
    aEEDepositsForDate += FEEContrib;
    FEEBalance += FEEContrib;
}

void TBaseActAccumulator::ProcessDateForER(PAccumDate aAccumDate, Currency aAnnualSalaryLimit)
{
    FERInterest = GetERInterest(aAccumDate);
    FERBalance += FERInterest;
    if (!aAccumDate->HasDeposit || FHasInhertiedRMDs || !FHasERContrib)
        return;
    const Currency base = FHasBaseERActContrib ? GetERBaseContrib(aAccumDate->Date) : Currency();
    const Currency matchBase = GetMatchEEContrib(FEEContrib, aAccumDate->Date);
    FERContrib = CalcERContrib(aAccumDate, matchBase, base, aAnnualSalaryLimit, TotalBalance());
    ApplyERDepositTiming(aAccumDate->IsLastDate, FERContrib, FEEContrib, aAccumDate->NextDate, aAccumDate->Date);
    FERBalance += FERContrib;
}

void TBaseActAccumulator::ProcessDateForLoanPayment(TDateTime /*aDate*/, int aPaymentNumber)
{
    FActualLoanPayment = (FHasLoan && aPaymentNumber <= FNumLoanPayments) ? FOngoingLoanPayment : Currency();
}

struct TBaseActAccumulator::TEntryValues
{
    const TBaseActAccumulator& Act;
    Currency DateInterest;
    Currency DateFee;
    Currency DateRMD;

    double ROR() const { return Act.FUsedROR; }
    Currency EEContrib() const { return Act.FEEContrib; }
    Currency EEInterest() const { return Act.FEEInterest; }
    Currency EEBalance() const { return Act.FEEBalance; }
    Currency ERContrib() const { return Act.FERContrib; }
    Currency ERInterest() const { return Act.FERInterest; }
    Currency ERBalance() const { return Act.FERBalance; }
    Currency LoanPayment() const { return Act.FActualLoanPayment; }
    Currency Interest() const { return DateInterest; }
    Currency Balance() const { return Act.FBalance; }
    Currency Fee() const { return DateFee; }
    Currency RMD() const { return DateRMD; }
};

// Flattened: the date's entry takes the members straight into its room only
// with the list's Emplace inlined here, and GCC keeps that instance out of
// line for this caller on its own (the call then costs more than the
// copies it saves).
[[gnu::flatten]] void TBaseActAccumulator::EndDateProcessing(PAccumDate aAccumDate, bool aDepositInterest,
                                                             Currency aAnnualSalaryLimit, TRetireActTxs& aActTxs)
{
    const Currency interest = GetInterest(aAccumDate, aDepositInterest);
    FBalance += interest;
    Currency fee;
    Currency rmd;
    // Transfers of the date, made only when a transfer is processed: most
    // dates of most accounts have none.
    std::optional<TRetireActTxs> newTxs;
    if (aAccumDate->LastInYear)
    {
        if (FERMatchHasTrueUp && FContribLimits)
        {
            const Currency t = CalcERTrueUp(aAccumDate->Year, aAccumDate->YTDSalary, FContribLimits->YTDERContrib(),
                                            FContribLimits->YTDEEContrib());
            FERContrib += t;
            FERBalance += t;
        }
        if (FHasProfitSharing)
        {
            const Currency p = CalcProfitSharing(aAccumDate, std::min(aAccumDate->YTDSalary, aAnnualSalaryLimit));
            if (p > Currency())
            {
                FERContrib += p;
                FERBalance += p;
            }
        }
        if (FHasInhertiedRMDs && FAccumValues)
        {
            const Currency eoy = FAccumValues->ItemizedValues().EOYBalance(aAccumDate->Year - 1);
            if (eoy > Currency())
            {
                Currency r = std::min(GetInheritedRMD(aAccumDate->Year, eoy, FBalance), FBalance);
                r = std::max(r, Currency());
                FBalance = std::max(Currency(), FBalance - r);
                rmd = r;
            }
        }
        const double f = GetAnnualFeePercentForDate(aAccumDate->Date) * 0.01;
        if (f > 0)
        {
            const Currency eeFee = Cents(FEEBalance, f);
            const Currency erFee = Cents(FERBalance, f);
            const Currency fee3 = Cents(FBalance, f);
            FEEBalance -= eeFee;
            FERBalance -= erFee;
            FBalance -= fee3;
            fee = eeFee + erFee + fee3;
        }
        if (FHasEOYTransfer)
            ProcessTransfers(aAccumDate, aActTxs, newTxs.emplace());
    }
    else if (FHasRetireTransfer && aAccumDate->IsLastDate)
        ProcessTransfers(aAccumDate, aActTxs, newTxs.emplace());
    const bool hasNewTxs = newTxs && newTxs->Count() > 0;

    if (FAccumValues)
    {
        TPreRetireBalances& entries = FAccumValues->ItemizedValues();
        TPreRetireBalance* entry =
            aAccumDate->Date == aAccumDate->DecodedDate
                ? entries.AddEntryFrom(TPreRetireBalance::TYearMonth{aAccumDate->DecodedYear, aAccumDate->DecodedMonth},
                                       aAccumDate->Date, TEntryValues{*this, interest, fee, rmd})
                : entries.AddEntry(aAccumDate->Date, FUsedROR, FEEContrib, FEEInterest, FEEBalance, FERContrib,
                                   FERInterest, FERBalance, FActualLoanPayment, interest, FBalance, fee, rmd);
        if (hasNewTxs)
            entry->Txs().AddCopies(*newTxs);
    }
    if (hasNewTxs)
        aActTxs.AddCopies(*newTxs);
}

// ------------------------------------------------- TCashValueActAccumulator

void TCashValueActAccumulator::Initialize(TDateTime aBalanceDate)
{
    TBaseActAccumulator::Initialize(aBalanceDate);
    FProcessEEContribs = false;
}

void TCashValueActAccumulator::AssignTo(TBaseActAccumulator& aItem) const
{
    TBaseActAccumulator::AssignTo(aItem);
    if (auto* cash = dynamic_cast<TCashValueActAccumulator*>(&aItem))
        cash->FInitialCostBasis = FInitialCostBasis;
}

// -------------------------------------------------------- participation

TDateTime ParticipationStartDate(TDateTime aDOE, double aWaitYears)
{
    if (!(aWaitYears > 0))
        return aDOE;
    const double months = aWaitYears * 12.0;
    const int whole = static_cast<int>(std::floor(months));
    const TDateTime start = IncMonth(aDOE, whole);
    const double fraction = months - whole;
    // The part of a month as days of the month the whole months reach.
    const int days = static_cast<int>(std::floor(fraction * DaysInAMonth(YearOf(start), MonthOf(start)) + 1e-9));
    return start + days;
}

// ----------------------------------------------------- TDCPreTaxAccumulator

TDCPreTaxAccumulator::TDCPreTaxAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits,
                                           IDCAccumSource* aSource)
    : TBaseActAccumulator(aParentAct, aContribLimits), FSource(aSource),
      FERMatchTrueUpTiers(std::make_unique<TERMatchTrueUpTiers>())
{}

TDCPreTaxAccumulator::~TDCPreTaxAccumulator() = default;

void TDCPreTaxAccumulator::Initialize(TDateTime aBalanceDate)
{
    if (FSource)
        FBalance = FSource->GetAccumBalance();
    TBaseActAccumulator::Initialize(aBalanceDate);
    if (!FSource)
        return;
    FERDepositTiming = FSource->GetERDepositTiming();
    SetROR(FSource->GetAccumROR());
    const bool allowER = FContribLimits && FContribLimits->AllowERContrib();
    FHasBaseERActContrib = allowER && FRothActMgr != nullptr;
    FProfitSharingRate = 0;
    FProfitSharingUsesSSI = false;
    FProfitSharingSSIPercent = 0;
    if (allowER)
    {
        FProfitSharingRate = FSource->GetProfitSharingRatePercent() * 0.01;
        switch (FSource->GetProfitSharingSSIMethod())
        {
        case psiDouble:
            FProfitSharingUsesSSI = true;
            FProfitSharingSSIPercent = std::min(FProfitSharingRate, ProfitSharingDoubleSSIMax);
            break;
        case psiCustom:
            FProfitSharingUsesSSI = true;
            FProfitSharingSSIPercent = std::min(FProfitSharingRate, FSource->GetProfitSharingSSICustomPercent() * 0.01);
            break;
        default: break;
        }
    }
    FHasProfitSharing = FProfitSharingRate > 0;
    FProfitSharingMaxDollar = FSource->GetProfitSharingMaxDollar();
    const double wait = FSource->GetParticipationWaitYears();
    FParticipationStartDate = ::ParticipationStartDate(GetDOE(), wait);
    FQualifiedForParticipation = !(wait > 0) || Date() >= FParticipationStartDate;
    FAnnualFeePercent = 0;
    FAnnualFeeAccumFunc = FSource->GetAnnualFeeFunc();
    SetLoan(FSource->GetHasLoan(), FSource->GetNumLoanPayments(), FSource->GetLoanPayment());
    const double maxYOS = FSource->GetPlanMaxYOSRequired();
    FMaxYOSRequired = maxYOS > 0 ? maxYOS + 0.01 : 0;
    FRequiresAge = FSource->GetPlanRequiresAge();
    FERDelayedDeposit = Currency();
}

bool TDCPreTaxAccumulator::Qualified(TDateTime aDate)
{
    if (!FQualifiedForParticipation && aDate >= FParticipationStartDate)
        FQualifiedForParticipation = true;
    return FQualifiedForParticipation;
}

Currency TDCPreTaxAccumulator::CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)
{
    if (!Qualified(aAccumDate->Date))
        return {};
    return CallEEContrib(aAccumDate, aActBalance, aOtherDeps);
}

Currency TDCPreTaxAccumulator::CalcERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                                             Currency aAnnualSalaryLimit, Currency aActBalance)
{
    if (!Qualified(aAccumDate->Date))
        return {};
    return CallERContrib(aAccumDate, aEEContrib, aERBaseContrib, aAnnualSalaryLimit, aActBalance);
}

Currency TDCPreTaxAccumulator::GetMatchEEContrib(Currency aEEContrib, TDateTime aDate)
{
    // Nothing pending: the match base is the deferral as it is (the Roth
    // part's deposit adds 0 and clearing changes nothing).
    if (FRothActMgr && FRothActMgr->UseEEContribWithPreTax() && FRothActMgr->HasPending() &&
        SameDay(FRothActMgr->PendingERDepositDate(), aDate))
    {
        const Currency result = aEEContrib + FRothActMgr->EERothDep();
        FRothActMgr->ClearPending();
        return result;
    }
    return aEEContrib;
}

Currency TDCPreTaxAccumulator::GetERBaseContrib(TDateTime aDate)
{
    // Nothing pending: the base is 0 either way, and the days of the pay
    // date need not be compared.
    if (FRothActMgr && !FRothActMgr->UseEEContribWithPreTax() && FRothActMgr->HasPending() &&
        SameDay(FRothActMgr->PendingERDepositDate(), aDate))
    {
        const Currency result = FRothActMgr->PendingERPreTaxDep();
        FRothActMgr->ClearPending();
        return result;
    }
    return {};
}

Currency TDCPreTaxAccumulator::CalcProfitSharing(PAccumDate aAccumDate, Currency aCompensation)
{
    if (!FQualifiedForParticipation)
        return {};
    Currency p = Cents(aCompensation, FProfitSharingRate);
    if (FProfitSharingUsesSSI && aCompensation > aAccumDate->SSWB)
        p += Cents(aCompensation - aAccumDate->SSWB, FProfitSharingSSIPercent);
    if (p > Currency() && FProfitSharingMaxDollar > Currency())
        p = std::min(p, FProfitSharingMaxDollar);
    if (!FContribLimits)
        return p;
    return FContribLimits->GetERActualContrib(p, aAccumDate->YTDSalary, TotalBalance());
}

void TDCPreTaxAccumulator::ApplyERDepositTiming(bool aIsLastDate, Currency& aERContrib, Currency /*aEEContrib*/,
                                                TDateTime aNextDate, TDateTime aDate)
{
    // The dates are decoded only when the timing holds deposits back: an
    // employer depositing with every paycheck (the usual case) needs
    // neither year nor quarter of either date.
    const bool holdsBack =
        FERDepositTiming == dedtLastContribOfQuarter || FERDepositTiming == dedtLastContribOfYear;
    const bool hold = !aIsLastDate && holdsBack && YearOf(aDate) == YearOf(aNextDate) &&
                      (FERDepositTiming == dedtLastContribOfYear || QuarterIndex(aDate) == QuarterIndex(aNextDate));
    if (hold)
    {
        FERDelayedDeposit += aERContrib;
        aERContrib = Currency();
    }
    else
    {
        aERContrib += FERDelayedDeposit;
        FERDelayedDeposit = Currency();
    }
}

Currency TDCPreTaxAccumulator::CalcERTrueUp(int /*aYear*/, Currency aYTDSalary, Currency aYTDERContrib,
                                            Currency aYTDEEContrib)
{
    if (aYTDSalary <= Currency() || aYTDEEContrib <= Currency())
        return {};
    const Currency tierMatch =
        FERMatchTrueUpTiers->Count() > 0 ? FERMatchTrueUpTiers->ERTrueUpMatch(aYTDEEContrib, aYTDSalary) : Currency();
    Currency percentMatch;
    if (FERMatchTrueUpPercentMatch > 0 && FERMatchTrueUpMaxPercentOfIncome > 0)
        percentMatch = Cents(aYTDSalary, FERMatchTrueUpPercentMatch *
                                             std::min(FERMatchTrueUpMaxPercentOfIncome, aYTDEEContrib / aYTDSalary));
    const Currency result = std::max(percentMatch, tierMatch) - aYTDERContrib;
    return result < Currency(1) ? Currency() : result;
}

void TDCPreTaxAccumulator::ProcessTransfers(PAccumDate aAccumDate, TRetireActTxs& aTxs, TRetireActTxs& aNewTxs)
{
    for (const TRetireActTx* tx : aTxs)
        if (tx->ToAccount() == FParentAct && tx->Amount() > Currency())
        {
            FERBalance += tx->Amount();
            aNewTxs.AddDeposit(tx->FromAccount(), FParentAct, Currency(1), tx->Amount(), aAccumDate->Date);
        }
}

double TDCPreTaxAccumulator::GetAnnualFeePercentForDate(TDateTime aDate)
{
    return FAnnualFeeAccumFunc ? FAnnualFeeAccumFunc(aDate) : FAnnualFeePercent;
}

TDateTime TDCPreTaxAccumulator::GetDOE()
{
    return FPerson ? FPerson->DOE() : 0;
}

bool TDCPreTaxAccumulator::GetRequiresResort()
{
    return FSource && FSource->GetRequiresResort();
}

int TDCPreTaxAccumulator::GetEEContribSortOrder(TDateTime aDate)
{
    if (!FSource)
        return 2;
    switch (FSource->GetDepMethodForDate(aDate))
    {
    case radmDollar: return 3;
    case radmMaximum: return 5;
    default: return 2;
    }
}

// ------------------------------------------------------- TDCRothAccumulator

TDCRothAccumulator::TDCRothAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits,
                                       IDCAccumSource* aSource)
    : TCashValueActAccumulator(aParentAct, aContribLimits), FSource(aSource)
{}

void TDCRothAccumulator::Initialize(TDateTime aBalanceDate)
{
    if (FSource)
    {
        FBalance = FSource->GetAccumBalance();
        const double wait = FSource->GetParticipationWaitYears();
        FParticipationStartDate = ::ParticipationStartDate(GetDOE(), wait);
        FQualifiedForParticipation = !(wait > 0) || Date() >= FParticipationStartDate;
    }
    TCashValueActAccumulator::Initialize(aBalanceDate);
    ClearPending();
    if (!FSource)
        return;
    SetLoan(FSource->GetHasLoan(), FSource->GetNumLoanPayments(), FSource->GetLoanPayment());
    FMaxYOSRequired = 0;
    FRequiresAge = false;
    SetROR(FSource->GetAccumROR());
}

Currency TDCRothAccumulator::CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)
{
    if (!FQualifiedForParticipation && aAccumDate->Date >= FParticipationStartDate)
        FQualifiedForParticipation = true;
    if (!FQualifiedForParticipation)
        return {};
    return CallEEContrib(aAccumDate, aActBalance, aOtherDeps);
}

void TDCRothAccumulator::ApplyERDepositTiming(bool /*aIsLastDate*/, Currency& aERContrib, Currency aEEContrib,
                                              TDateTime /*aNextDate*/, TDateTime aDate)
{
    // The employer never deposits into the Roth part: the pre-tax part
    // takes the Roth deposit into its match base, or the employer money as
    // its base contribution.
    if (FUseEEContribWithPreTax)
    {
        if (aEEContrib > Currency())
        {
            FPendingERDepositDate = aDate;
            FEERothDep = aEEContrib;
            FPendingERPreTaxDeposit = Currency();
        }
    }
    else if (aERContrib > Currency())
    {
        FPendingERDepositDate = aDate;
        FPendingERPreTaxDeposit = aERContrib;
    }
    aERContrib = Currency();
}

void TDCRothAccumulator::ClearPending()
{
    FEERothDep = Currency();
    FPendingERDepositDate = 0;
    FPendingERPreTaxDeposit = Currency();
}

TDateTime TDCRothAccumulator::GetDOE()
{
    return FPerson ? FPerson->DOE() : 0;
}

bool TDCRothAccumulator::GetRequiresResort()
{
    return FSource && FSource->GetRequiresResort();
}

int TDCRothAccumulator::GetEEContribSortOrder(TDateTime aDate)
{
    if (!FSource)
        return 0;
    switch (FSource->GetDepMethodForDate(aDate))
    {
    case radmDollar: return 1;
    case radmMaximum: return 4;
    default: return 0;
    }
}

// --------------------------------------------------- TSavingsActAccumulator

TSavingsActAccumulator::TSavingsActAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits,
                                               ISavingsAccumSource* aSource)
    : TCashValueActAccumulator(aParentAct, aContribLimits), FSource(aSource)
{}

void TSavingsActAccumulator::Initialize(TDateTime aBalanceDate)
{
    if (FSource)
        FBalance = FSource->GetAccumBalance();
    TCashValueActAccumulator::Initialize(aBalanceDate);
    if (!FSource)
        return;
    const int yearInherited = FSource->GetAccumYearInherited();
    const int retireYear = FPerson ? YearOf(FPerson->RetireDate()) : 0;
    // Under the SECURE Act rules the distributions wait for retirement unless
    // they start at once, as long as retirement comes before the last year.
    const bool waitsForRetirement = yearInherited > 2019 && !FSource->GetSecureActStartsImmediately() &&
                                    retireYear < TenYearRuleLastYear(yearInherited);
    FHasInhertiedRMDs = FSource->GetAccumRMDMethod() == 2 && !waitsForRetirement;
    FOnGetInheritedRMD = FHasInhertiedRMDs ? FSource->GetInheritedRMDFunc() : TGetInheritedRMD();
    FAnnualFeePercent = 0;
    FAnnualFeeAccumFunc = FSource->GetAnnualFeeFunc();
    TRetireActMgr* mgr = FParentAct ? FParentAct->ActMgr() : nullptr;
    if (mgr && mgr->Settings().UseDefaultAccumROR())
        SetROR(mgr->Settings().DefaultAccumROR());
    else
        SetROR(FSource->GetAccumPreRetireROR());
}

Currency TSavingsActAccumulator::GetInheritedRMD(int aCurrentYear, Currency aEOYBalance, Currency aBalance)
{
    if (!FHasInhertiedRMDs || !FOnGetInheritedRMD)
        return {};
    return FOnGetInheritedRMD(this, aEOYBalance, aBalance, static_cast<Word>(aCurrentYear));
}

double TSavingsActAccumulator::GetAnnualFeePercentForDate(TDateTime aDate)
{
    return FAnnualFeeAccumFunc ? FAnnualFeeAccumFunc(aDate) : FAnnualFeePercent;
}

// --------------------------------------------------------- TActAccumulators

const TFields<TActAccumulators>& TActAccumulators::Fields()
{
    using F = TFieldRow<TActAccumulators>;
    using A = TActAccumulators;
    static const TFields<TActAccumulators> fields{
        F{QStringLiteral("HasLoan"), &A::HasLoan, nullptr},
        F{QStringLiteral("InitialDate"), &A::InitialDate, nullptr},
        F{QStringLiteral("MaxYOSRequired"), &A::MaxYOSRequired, nullptr},
        F{QStringLiteral("RequiresAge"), &A::RequiresAge, nullptr},
        F{QStringLiteral("SSWBRequired"), &A::SSWBRequired, nullptr},
        F{QStringLiteral("Dirty"), &A::Dirty, nullptr},
    };
    return fields;
}

TDateTime TActAccumulators::GetDefaultBalanceDate()
{
    return Date() - 1;
}

void TActAccumulators::SortForEEContribs(TDateTime aDate)
{
    std::stable_sort(FItems.begin(), FItems.end(), [aDate](TBaseActAccumulator* a, TBaseActAccumulator* b) {
        return a->EEContribSortOrder(aDate) < b->EEContribSortOrder(aDate);
    });
}

void TActAccumulators::SortForERContribs()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](TBaseActAccumulator* a, TBaseActAccumulator* b) {
        return a->ERContribSortOrder() < b->ERContribSortOrder();
    });
}

void TActAccumulators::SortForEndDateProcessing()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](TBaseActAccumulator* a, TBaseActAccumulator* b) {
        return a->EndDateSortOrder() < b->EndDateSortOrder();
    });
}

bool TActAccumulators::Dirty() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const TBaseActAccumulator* a) { return a->Dirty(); });
}

bool TActAccumulators::HasLoan() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const TBaseActAccumulator* a) { return a->HasLoan(); });
}

bool TActAccumulators::RequiresAge() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const TBaseActAccumulator* a) { return a->RequiresAge(); });
}

bool TActAccumulators::SSWBRequired() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const TBaseActAccumulator* a) { return a->SSWBRequired(); });
}

double TActAccumulators::MaxYOSRequired() const
{
    double result = 0;
    for (const TBaseActAccumulator* a : FItems)
        result = std::max(result, a->MaxYOSRequired());
    return result;
}

TDateTime TActAccumulators::InitialDate() const
{
    if (!FItems.empty() && FItems.front()->InitialDate() > 0)
        return FItems.front()->InitialDate();
    return GetDefaultBalanceDate();
}

// ---------------------------------------------------------------- TAccumDate

void TAccumDate::AssignDates(TDateTime aDate, TDateTime aNextDate)
{
    Word day = 0;
    Date = aDate;
    DecodeDate(aDate, Year, Month, day);
    IsLeapYear = ::IsLeapYear(Year);
    Quarter = (Month + 2) / 3;
    NextDate = aNextDate;
    DecodeDate(aNextDate, NextYear, NextMonth, day);
    NextQuarter = static_cast<Word>((NextMonth + 2) / 3);
    LastInYear = Year < NextYear;
}

QString TAccumDate::LogHeader()
{
    return QStringLiteral("Number\tDate\tPaycheckNo\tSalary\tYTDSalary\tMTDSalary\tYear\tIsLeapYear\tDays\t"
                          "LastDepositInYear\tFirstDepositInYear\tHasDeposit\tIsLastDate\tNextDate\tNextYear");
}

QString TAccumDate::CommaText() const
{
    const auto money = [](Currency aValue) { return QString::number(aValue.ToDouble(), 'f', 2); };
    const auto flag = [](bool aValue) { return aValue ? QStringLiteral("1") : QStringLiteral("0"); };
    const QStringList columns{
        QString::number(FNumber), DateToStr(Date),     QString::number(PaycheckNo), money(Salary),
        money(YTDSalary),         money(MTDSalary),    QString::number(Year),       flag(IsLeapYear),
        QString::number(Days),    flag(LastInYear),    flag(FirstInYear),           flag(HasDeposit),
        flag(IsLastDate),         DateToStr(NextDate), QString::number(NextYear)};
    return columns.join(u'\t');
}
