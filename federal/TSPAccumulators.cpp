#include "federal/TSPAccumulators.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireAccount.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/model/TSPAccountIntf.h"

#include <algorithm>
#include <cmath>

namespace {
// aAmount x aFraction rounded to cents, half to even.
Currency TSPCents(Currency aAmount, double aFraction)
{
    return Currency(static_cast<double>(RoundMoneyExt(aAmount.ToExtended() * aFraction)));
}

Currency TSPCents(long double aValue)
{
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

const char* const kTSPFundLetters[] = {"G", "F", "C", "S", "I"};
}   // namespace

// ---------------------------------------------------------------------------
// Fund rates

TTSPFundRate::TTSPFundRate(TGFCSIFundType aFundType, double aROR, std::function<void()> aOnChanged)
    : FFundType(aFundType), FRate(aROR - 1), FOnChanged(std::move(aOnChanged))
{
    SetRate(aROR);
}

QString TTSPFundRate::Name() const
{
    if (FFundType < tspG || FFundType > tspI)
        return QString();
    return QString::fromLatin1(kTSPFundLetters[FFundType]);
}

void TTSPFundRate::SetRate(double aValue)
{
    if (std::abs(aValue - FRate) <= 0.0001)
        return;
    FRate = aValue;
    FRate365 = std::pow(1 + aValue / 100, 1.0 / 365);
    FRate366 = std::pow(1 + aValue / 100, 1.0 / 366);
    if (FOnChanged)
        FOnChanged();
}

TTSPFundRate* TTSPFundRates::Add(TTSPFundRate* aItem)
{
    const int type = aItem->FundType();
    if (type >= tspG && type <= tspI)
        FByType[static_cast<std::size_t>(type)] = aItem;
    aItem->SetOnChanged([this] { Changed(); });
    TObjectList<TTSPFundRate>::Add(aItem);
    return aItem;
}

TTSPFundRate* TTSPFundRates::Add(TGFCSIFundType aFundType, double aRate)
{
    if (TTSPFundRate* existing = GetByType(aFundType))
    {
        existing->SetRate(aRate);
        return existing;
    }
    return Add(new TTSPFundRate(aFundType, aRate));
}

TTSPFundRate* TTSPFundRates::GetByType(TGFCSIFundType aFundType) const
{
    for (TTSPFundRate* rate : *this)
        if (rate->FundType() == aFundType)
            return rate;
    return nullptr;
}

void TTSPFundRates::Clear()
{
    FByType.fill(nullptr);
    TObjectList<TTSPFundRate>::Clear();
}

void TTSPFundRates::Assign(const TTSPFundRates& aRates)
{
    Clear();
    for (const TTSPFundRate* rate : aRates)
        Add(new TTSPFundRate(rate->FundType(), rate->Rate()));
}

bool TTSPFundRates::AllAssigned() const
{
    return std::all_of(FByType.begin(), FByType.end(), [](const TTSPFundRate* r) { return r != nullptr; });
}

void TTSPFundRates::Changed()
{
    if (FOnChanged)
        FOnChanged();
}

double TTSPFundRates::GetAllocROR(const TTSPAllocQuarter& aAlloc, bool aLeapYear) const
{
    double factor = 0;
    for (int type = tspG; type <= tspI; ++type)
    {
        const double share = aAlloc.GetAllocByFundType(type);
        const TTSPFundRate* rate = FByType[static_cast<std::size_t>(type)];
        factor += share * (rate ? (aLeapYear ? rate->Rate366() : rate->Rate365()) : 1.0);
    }
    return factor;
}

double TTSPFundRates::GetLifeCycleROR(const TBaseTSPLifeCycleFund& aFund, bool aLeapYear, TDateTime aDate,
                                      int aDays) const
{
    const TTSPAllocQuarter* quarter = aFund.Allocs().ByDate(aDate);
    if (!quarter)
        return 1;
    return std::pow(GetAllocROR(*quarter, aLeapYear), aDays);
}

// ---------------------------------------------------------------------------
// Contribution info

void TBaseTSPContribInfo::UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                                          Currency aERFixedContrib)
{
    if (!aAllowContrib)
    {
        FERContrib = Currency();
        return;
    }
    if (aERFixedContrib > Currency())
        FERContrib = aERFixedContrib;
    else if (aTotalEEContrib == Currency())
        // Every fund the employee's money would go to takes the agency's
        // money in the same shares; the whole total in each of them would
        // count it once per fund.
        FERContrib = TSPCents(aTotalERContrib, ShareOfEEContrib());
    else if (FEEContrib > Currency())
        FERContrib = TSPCents(FEEContrib.ToExtended() / aTotalEEContrib.ToExtended() * aTotalERContrib.ToExtended());
}

void TBaseTSPContribInfo::ApplyROR(double aRate)
{
    FEEInterest = TSPCents(FEEBalance, aRate);
    FEEBalance = FLoanPayment + FEEBalance + FEEInterest + FEEContrib;
    FERInterest = TSPCents(FERBalance, aRate);
    FERBalance = FERBalance + FERInterest + FERContrib;
    FInterest = TSPCents(FBalance, aRate);
    FBalance = FBalance + FInterest;
}

// ---------------------------------------------------------------------------
// Accumulators

TBaseFedActAccum::TBaseFedActAccum(TRetireAccount* aAct, const QString& aClassName) : FAct(aAct)
{
    const auto* tspAct = dynamic_cast<const ITSPAccount*>(aAct);
    if (!aAct || !aAct->IsTSPBaseAccount() || !tspAct)
        throw Exception(QStringLiteral("Unusable account class \"%1\" for accumulator [%2]")
                            .arg(aAct ? aAct->ClassName() : QStringLiteral("nil"), aClassName));
    FTaxType = tspAct->TSPTaxType();
    FPreRetireValues = &aAct->PreRetireValues();
}

TBaseFedActAccum::~TBaseFedActAccum() = default;

void TBaseFedActAccum::RecordDate(TDateTime aDate, double aRate, const TBaseTSPContribInfo& aValues)
{
    FPreRetireValues->ItemizedValues().AddEntry(aDate, aRate, aValues.FEEContrib, aValues.FEEInterest,
                                                aValues.FEEBalance, aValues.FERContrib, aValues.FERInterest,
                                                aValues.FERBalance, aValues.FLoanPayment, aValues.FInterest,
                                                aValues.FBalance, Currency(), Currency());
}

TFedActAccum::TFedActAccum(TRetireAccount* aAct, const QString& aClassName) : TBaseFedActAccum(aAct, aClassName)
{
    SetPreRetireROR(0);
}

void TFedActAccum::SetPreRetireROR(double aValue)
{
    FPreRetireROR = aValue;
    FDailyROR[0] = std::pow(1 + aValue / 100, 1.0 / 365);
    FDailyROR[1] = std::pow(1 + aValue / 100, 1.0 / 366);
    for (std::size_t kind = 0; kind < 2; ++kind)
        for (int days = 28; days <= 31; ++days)
            FMonthlyROR[kind][static_cast<std::size_t>(days - 28)] = std::pow(FDailyROR[kind], days);
}

double TFedActAccum::PeriodRate(bool aIsLeapYear, int aDays) const
{
    const std::size_t kind = aIsLeapYear ? 1 : 0;
    if (aDays >= 28 && aDays <= 31)
        return FMonthlyROR[kind][static_cast<std::size_t>(aDays - 28)] - 1;
    return std::pow(FDailyROR[kind], aDays) - 1;
}

void TFedActAccum::InitDesiredContribs(const TTSPContribPair& aContribs)
{
    FValues.FEEDesiredContrib = aContribs[TaxType()];
}

void TFedActAccum::InitContribs(const TTSPContribPair& aContribs)
{
    FValues.FEEContrib = aContribs[TaxType()];
}

void TFedActAccum::ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate)
{
    if (HasERContrib())
        ProcessERDeposit();
    const double rate = PeriodRate(aIsLeapYear, aDays);
    FValues.ApplyROR(rate);
    RecordDate(aDate, rate, FValues);
}

void TFedActAccum::Initialize(TDateTime aDate)
{
    PreRetireValues()->Clear();
    PreRetireValues()->ItemizedValues().Add(aDate, FValues.FBalance);
}

TFedRothActAccum::TFedRothActAccum(TRetireAccount* aAct) : TFedActAccum(aAct, QStringLiteral("TFedRothActAccum")) {}

TFedPreTaxActAccum::TFedPreTaxActAccum(TRetireAccount* aAct) : TFedActAccum(aAct, QStringLiteral("TFedPreTaxActAccum"))
{}

void TFedPreTaxActAccum::UpdateERContrib(bool aAllowContrib, Currency, Currency aTotalERContrib, Currency)
{
    FValues.FERContrib = aAllowContrib ? aTotalERContrib : Currency();
}

TBaseTSPAccumulator::TBaseTSPAccumulator(TRetireAccount* aAct, TTSPFundRates* aRates,
                                         TPreRetireValues* aPreRetireValues, const QString& aClassName)
    : TBaseFedActAccum(aAct, aClassName), FTSPRates(aRates)
{
    if (aPreRetireValues)
        SetPreRetireValues(aPreRetireValues);
}

TBaseTSPLifeCycleAccum::TBaseTSPLifeCycleAccum(TRetireAccount* aAct, TTSPFundRates* aRates,
                                               TPreRetireValues* aPreRetireValues, TBaseTSPLifeCycleFund* aFund,
                                               double aEEAllocatePercent, const QString& aClassName)
    : TBaseTSPAccumulator(aAct, aRates, aPreRetireValues, aClassName), FFund(aFund)
{
    FContribInfo.FEEAllocatePercent = aEEAllocatePercent;
}

void TBaseTSPLifeCycleAccum::InitDesiredContribs(const TTSPContribPair& aContribs)
{
    FContribInfo.FEEDesiredContrib = TSPCents(aContribs[TaxType()], FContribInfo.FEEAllocatePercent);
}

void TBaseTSPLifeCycleAccum::InitContribs(const TTSPContribPair& aContribs)
{
    FContribInfo.FEEContrib = TSPCents(aContribs[TaxType()], FContribInfo.FEEAllocatePercent);
}

void TBaseTSPLifeCycleAccum::UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                                             Currency aERFixedContrib)
{
    // Without employee money the agency's money is shared by the pre-tax
    // allocation alone: the Roth companion would hand its share to the
    // pre-tax accumulator of the same fund and so count it twice.
    const bool allowed = aAllowContrib && FContribInfo.FEEAllocatePercent > 0 &&
                         (IsPreTax() || aTotalEEContrib != Currency() || aERFixedContrib > Currency());
    FContribInfo.UpdateERContrib(allowed, aTotalEEContrib, aTotalERContrib, aERFixedContrib);
}

void TBaseTSPLifeCycleAccum::ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate)
{
    if (HasERContrib())
        ProcessERDeposit(aDate);
    const double growth = FFund && TSPRates() ? TSPRates()->GetLifeCycleROR(*FFund, aIsLeapYear, aDate, aDays) : 1.0;
    const double rate = growth - 1;
    FContribInfo.ApplyROR(rate);
    RecordDate(aDate, rate, FContribInfo);
}

void TBaseTSPLifeCycleAccum::Initialize(TDateTime aDate)
{
    PreRetireValues()->Clear();
    PreRetireValues()->ItemizedValues().Add(aDate, FContribInfo.FBalance);
}

TTSPLifeCycleRothAccum::TTSPLifeCycleRothAccum(TRetireAccount* aAct, TTSPFundRates* aRates,
                                               TPreRetireValues* aPreRetireValues, TBaseTSPLifeCycleFund* aFund,
                                               double aEEAllocatePercent)
    : TBaseTSPLifeCycleAccum(aAct, aRates, aPreRetireValues, aFund, aEEAllocatePercent,
                             QStringLiteral("TTSPLifeCycleRothAccum"))
{}

void TTSPLifeCycleRothAccum::ProcessERDeposit(TDateTime aDate)
{
    if (FContribInfo.FERContrib > Currency())
    {
        FPendingERDep = FContribInfo.FERContrib;
        FPendingERDepDate = aDate;
        FContribInfo.FERContrib = Currency();
    }
}

void TTSPLifeCycleRothAccum::ClearPendingERDep()
{
    FPendingERDep = Currency();
    FPendingERDepDate = 0;
}

TTSPLifeCyclePreTaxAccum::TTSPLifeCyclePreTaxAccum(TRetireAccount* aAct, TTSPFundRates* aRates,
                                                   TPreRetireValues* aPreRetireValues, TBaseTSPLifeCycleFund* aFund,
                                                   double aEEAllocatePercent)
    : TBaseTSPLifeCycleAccum(aAct, aRates, aPreRetireValues, aFund, aEEAllocatePercent,
                             QStringLiteral("TTSPLifeCyclePreTaxAccum"))
{}

void TTSPLifeCyclePreTaxAccum::ProcessERDeposit(TDateTime aDate)
{
    if (FRothAccum && FRothAccum->PendingERDepDate() == aDate && FRothAccum->PendingERDep() != Currency())
    {
        FContribInfo.FERContrib = FContribInfo.FERContrib + FRothAccum->PendingERDep();
        FRothAccum->ClearPendingERDep();
    }
}

// ---------------------------------------------------------------------------
// The list

TBaseTSPAccumulators::~TBaseTSPAccumulators()
{
    Clear();
}

int TBaseTSPAccumulators::Add(TBaseFedActAccum* aItem)
{
    FItems.push_back(aItem);
    return Count() - 1;
}

void TBaseTSPAccumulators::Clear()
{
    FHasLoan = false;
    if (FOwnsObjects)
        for (TBaseFedActAccum* item : FItems)
            delete item;
    FItems.clear();
}

void TBaseTSPAccumulators::ClearEEContrib()
{
    for (TBaseFedActAccum* item : FItems)
        item->ClearEEContrib();
}

void TBaseTSPAccumulators::ClearLoanPayments()
{
    FHasLoan = false;
    for (TBaseFedActAccum* item : FItems)
        item->ClearLoanPayment();
}

void TBaseTSPAccumulators::InitDesiredContribs(const TTSPContribPair& aContribs)
{
    for (TBaseFedActAccum* item : FItems)
        item->InitDesiredContribs(aContribs);
}

void TBaseTSPAccumulators::InitContribs(const TTSPContribPair& aContribs)
{
    for (TBaseFedActAccum* item : FItems)
        item->InitContribs(aContribs);
}

void TBaseTSPAccumulators::Initialize(TDateTime aDate)
{
    for (TBaseFedActAccum* item : FItems)
        item->Initialize(aDate);
}

void TBaseTSPAccumulators::ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate)
{
    for (TBaseFedActAccum* item : FItems)
        item->ProcessNextDate(aIsLeapYear, aDays, aDate);
}

void TBaseTSPAccumulators::UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                                           Currency aERFixedContrib)
{
    for (TBaseFedActAccum* item : FItems)
        item->UpdateERContrib(aAllowContrib, aTotalEEContrib, aTotalERContrib, aERFixedContrib);
}

Currency TBaseTSPAccumulators::EEContrib() const
{
    Currency total;
    for (const TBaseFedActAccum* item : FItems)
        total += item->EEContrib();
    return total;
}

Currency TBaseTSPAccumulators::TotalTotalBalance() const
{
    Currency total;
    for (const TBaseFedActAccum* item : FItems)
        total += item->TotalTotalBalance();
    return total;
}

Currency TBaseTSPAccumulators::GetBalanceByTaxType(TTSPActTaxType aTaxType) const
{
    const bool preTax = aTaxType == tspattPreTax;
    Currency total;
    for (const TBaseFedActAccum* item : FItems)
        if (item->IsPreTax() == preTax)
            total += item->TotalTotalBalance();
    return total;
}

TTSPLifeCyclePreTaxAccum* TBaseTSPAccumulators::FindLifeCyclePreTaxByFund(const TBaseTSPLifeCycleFund* aFund) const
{
    for (TBaseFedActAccum* item : FItems)
        if (auto* accum = dynamic_cast<TTSPLifeCyclePreTaxAccum*>(item); accum && accum->Fund() == aFund)
            return accum;
    return nullptr;
}

int TBaseTSPAccumulators::GetERAllocations() const
{
    return static_cast<int>(
        std::count_if(FItems.begin(), FItems.end(), [](const TBaseFedActAccum* a) { return a->HasERContrib(); }));
}

void TBaseTSPAccumulators::SetHasERContrib(bool aValue)
{
    for (TBaseFedActAccum* item : FItems)
        item->SetHasERContrib(aValue);
}

void TBaseTSPAccumulators::InitLoanPayments(Currency aPayment, double aPercentRoth)
{
    Currency rothPart;
    Currency preTaxPart = aPayment;
    const bool withRoth = aPercentRoth > 0;
    if (withRoth)
    {
        rothPart = std::min(TSPCents(aPayment, aPercentRoth / 100), aPayment);
        preTaxPart = std::max(aPayment - rothPart, Currency());
    }
    ClearLoanPayments();
    FHasLoan = true;

    for (const TTSPActTaxType taxType : {tspattRoth, tspattPreTax})
    {
        if (taxType == tspattRoth && !withRoth)
            continue;
        const Currency part = taxType == tspattRoth ? rothPart : preTaxPart;
        const bool preTax = taxType == tspattPreTax;
        std::vector<TBaseFedActAccum*> targets;
        for (TBaseFedActAccum* item : FItems)
            if (item->IsPreTax() == preTax && item->EEContrib() > Currency())
                targets.push_back(item);
        if (targets.empty())
            for (TBaseFedActAccum* item : FItems)
                if (item->IsPreTax() == preTax)
                    targets.push_back(item);
        if (targets.empty())
            throw Exception(QStringLiteral("Unable to locate accumulators for TSP ") +
                            TSPActTaxTypeNames().Text(taxType) + QStringLiteral(" for loan payments."));
        if (targets.size() == 1)
        {
            targets.front()->SetLoanPayment(part);
            continue;
        }
        Currency contribs;
        for (const TBaseFedActAccum* item : targets)
            contribs += item->EEContrib();
        const int n = static_cast<int>(targets.size());
        Currency given;
        for (int i = 0; i < n; ++i)
        {
            Currency share;
            if (i == n - 1)
                share = part - given;
            else if (contribs != Currency())
                share = TSPCents(targets[static_cast<std::size_t>(i)]->EEContrib().ToExtended() /
                                 contribs.ToExtended() * part.ToExtended());
            else
                share = TSPCents(part.ToExtended() / n);
            given += share;
            if (share > Currency())
                targets[static_cast<std::size_t>(i)]->SetLoanPayment(share);
        }
    }
}

QString TBaseTSPAccumulators::MatchingPreRetireObjects() const
{
    QString text = QStringLiteral("Count: %1: ").arg(Count());
    for (int i = 0; i < Count(); ++i)
        for (int j = i + 1; j < Count(); ++j)
            if (Items(i)->PreRetireValues() == Items(j)->PreRetireValues())
                text += QStringLiteral("%1 %2 = %3; ").arg(Items(i)->ClassName()).arg(i).arg(j);
    return text;
}
