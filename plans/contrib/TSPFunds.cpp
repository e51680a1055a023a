#include "plans/contrib/TSPFunds.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/PreRetireValues.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const ITSPLifeCycleFunds* gTSPLifeCycleFunds = nullptr;

// The first paycheck of a projection is the second itemized row (the first
// holds the starting balance).
const TPreRetireBalance* FirstPaycheckRow(const TPreRetireValues& aValues)
{
    const TPreRetireBalances& rows = aValues.ItemizedValues();
    return rows.Count() < 2 ? nullptr : rows.Items(1);
}

}   // namespace

void SetTSPLifeCycleFunds(const ITSPLifeCycleFunds* aFunds)
{
    gTSPLifeCycleFunds = aFunds;
}

const ITSPLifeCycleFunds& TSPLifeCycleFundsIntf()
{
    if (!gTSPLifeCycleFunds)
        throw Exception(u"The TSP lifecycle funds are not installed."_s);
    return *gTSPLifeCycleFunds;
}

bool TSPLifeCycleFundsInstalled()
{
    return gTSPLifeCycleFunds != nullptr;
}

QString GFCSIFundName(TGFCSIFundType aFundType)
{
    static const char* const letters[] = {"G", "F", "C", "S", "I"};
    if (aFundType < tspG || aFundType > tspI)
        return QString();
    return QString::fromLatin1(letters[aFundType]);
}

// ----------------------------------------------------------- TGFCSIFund

void TGFCSIFund::Changed()
{
    if (FOnChanged)
        FOnChanged(this);
}

void TGFCSIFund::SetEEContribAlloc(double aValue)
{
    if (std::fabs(aValue - FEEContribAlloc) > 0.0001)
    {
        FEEContribAlloc = aValue;
        Changed();
    }
}

void TGFCSIFund::SetValues1(double aEEContribAlloc, Currency aBalance)
{
    SetEEContribAlloc(aEEContribAlloc);
    if (CurrencyValuesDiffer(aBalance, FBalance))
    {
        FBalance = aBalance;
        Changed();
    }
}

void TGFCSIFund::Assign(const TGFCSIFund& aFund)
{
    FFundType = aFund.FFundType;
    FEEContribAlloc = aFund.FEEContribAlloc;
    FBalance = aFund.FBalance;
    FRetireBalance = aFund.FRetireBalance;
    FEEWeightedAlloc = aFund.FEEWeightedAlloc;
    FERWeightedAlloc = aFund.FERWeightedAlloc;
    FEEFundsWeightedAlloc = aFund.FEEFundsWeightedAlloc;
    FERFundsWeightedAlloc = aFund.FERFundsWeightedAlloc;
}

// ---------------------------------------------------------- TGFCSIFunds

TGFCSIFund* TGFCSIFunds::Add(TGFCSIFundType aFundType, double aEEContribAlloc, Currency aBalance)
{
    auto* fund = new TGFCSIFund(aFundType);
    fund->SetValues1(aEEContribAlloc, aBalance);
    fund->SetOnChanged([this](TGFCSIFund*) {
        if (FOnChanged)
            FOnChanged();
    });
    Add(fund);
    return fund;
}

TGFCSIFund* TGFCSIFunds::GetByType(TGFCSIFundType aType) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FundType() == aType)
            return Items(i);
    return nullptr;
}

TGFCSIFund* TGFCSIFunds::GetByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ID() == aID)
            return Items(i);
    return nullptr;
}

double TGFCSIFunds::GetElectivePercent(TGFCSIFundType aFundType) const
{
    const TGFCSIFund* fund = GetByType(aFundType);
    return fund ? fund->EEWeightedAlloc() * 100 : 0;
}

double TGFCSIFunds::TotalEEContribAlloc() const
{
    double total = 0;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->EEContribAlloc();
    return total;
}

Currency TGFCSIFunds::TotalBalance() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->Balance();
    return total;
}

void TGFCSIFunds::Assign(const TGFCSIFunds& aFunds)
{
    FAllocation = aFunds.FAllocation;
    TObjectList<TGFCSIFund>::Clear();
    for (int i = 0; i < aFunds.Count(); ++i)
    {
        TGFCSIFund* fund = Add(aFunds[i]->FundType(), 0, Currency());
        fund->Assign(*aFunds[i]);
    }
}

// ------------------------------------------------------- TTSPMixedAlloc

TTSPMixedAlloc::TTSPMixedAlloc(TRetireActMgr* aActMgr, TBaseTSPLifeCycleFund* aFund, Currency aBalance,
                               Currency aContrib)
    : FBalance(aBalance), FContrib(aContrib), FFund(aFund),
      FPreRetireValues(std::make_unique<TPreRetireValues>(aActMgr))
{}

TTSPMixedAlloc::~TTSPMixedAlloc() = default;

Currency TTSPMixedAlloc::RetireBalance() const
{
    return FPreRetireValues->RetireBalance();
}

Currency TTSPMixedAlloc::InitEEContrib() const
{
    const TPreRetireBalance* row = FirstPaycheckRow(*FPreRetireValues);
    return row ? row->EEContrib() : FContrib;
}

Currency TTSPMixedAlloc::InitERContrib() const
{
    const TPreRetireBalance* row = FirstPaycheckRow(*FPreRetireValues);
    return row ? row->ERContrib() : Currency();
}

void TTSPMixedAlloc::Clear()
{
    FPreRetireValues->Clear();
}

void TTSPMixedAlloc::Assign(const TTSPMixedAlloc& aAlloc)
{
    FBalance = aAlloc.FBalance;
    FContrib = aAlloc.FContrib;
    FFund = aAlloc.FFund;
    FEEWeightedAlloc = aAlloc.FEEWeightedAlloc;
}

// ------------------------------------------------------ TTSPMixedAllocs

void TTSPMixedAllocs::Changed()
{
    if (FOnChanged)
        FOnChanged();
}

int TTSPMixedAllocs::Add(TTSPMixedAlloc* aItem)
{
    const int index = TObjectList<TTSPMixedAlloc>::Add(aItem);
    Changed();
    return index;
}

TTSPMixedAlloc* TTSPMixedAllocs::Add(TBaseTSPLifeCycleFund* aFund, Currency aBalance, Currency aContrib)
{
    auto* alloc = new TTSPMixedAlloc(FActMgr, aFund, aBalance, aContrib);
    Add(alloc);
    return alloc;
}

void TTSPMixedAllocs::Clear()
{
    const bool had = !IsEmpty();
    TObjectList<TTSPMixedAlloc>::Clear();
    if (had)
        Changed();
}

TTSPMixedAlloc* TTSPMixedAllocs::FindByFund(const TBaseTSPLifeCycleFund* aFund) const
{
    if (!aFund)
        return nullptr;
    const ITSPLifeCycleFunds& funds = TSPLifeCycleFundsIntf();
    const int id = funds.ID(*aFund);
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Fund() && funds.ID(*Items(i)->Fund()) == id)
            return Items(i);
    return nullptr;
}

Currency TTSPMixedAllocs::TotalBalance() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->Balance();
    return total;
}

Currency TTSPMixedAllocs::TotalContrib() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->Contrib();
    return total;
}

bool TTSPMixedAllocs::HasExpiredFunds() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Fund() && TSPLifeCycleFundsIntf().HasExpired(*Items(i)->Fund()))
            return true;
    return false;
}

void TTSPMixedAllocs::Assign(const TTSPMixedAllocs& aAllocs)
{
    FAllocation = aAllocs.FAllocation;
    Clear();
    for (int i = 0; i < aAllocs.Count(); ++i)
    {
        auto* alloc = new TTSPMixedAlloc(FActMgr, nullptr, Currency(), Currency());
        alloc->Assign(*aAllocs[i]);
        Add(alloc);
    }
}

// ------------------------------------------------------- TTSPFundAllocs

void TTSPFundAllocs::Add(TGFCSIFundType aFund, Currency aBalance)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Fund() == aFund)
        {
            Items(i)->SetBalance(Items(i)->Balance() + aBalance);
            return;
        }
    Add(new TTSPFundAlloc(aFund, aBalance));
}

Currency TTSPFundAllocs::GetBalanceByFundType(TGFCSIFundType aFundType) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Fund() == aFundType)
            return Items(i)->Balance();
    return Currency();
}

double TTSPFundAllocs::GetFundTypeAlloc(TGFCSIFundType aFundType) const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->Balance();
    if (total <= Currency())
        return 0;
    return GetBalanceByFundType(aFundType).ToDouble() / total.ToDouble() * 100;
}

// ----------------------------------------------------- TTSPCurrentAlloc

void TTSPCurrentAlloc::AddLifeCycleSplit(const TBaseTSPLifeCycleFund& aFund, Currency aAmount,
                                         TTSPFundAllocs& aAllocation)
{
    TGFCSIPercents percents{};
    if (!TSPLifeCycleFundsIntf().GetAllocPercents(aFund, Date(), percents))
        return;
    for (int type = tspG; type <= tspI; ++type)
        aAllocation.Add(static_cast<TGFCSIFundType>(type),
                        Currency(RoundMoney(aAmount.ToDouble() * percents[type] / 100)));
}

void TTSPCurrentAlloc::GetClientAlloc(const TBaseTSPLifeCycleFund* aFund, TTSPFundAllocs& aAllocation) const
{
    if (!aFund)
        return;
    const ITSPLifeCycleFunds& funds = TSPLifeCycleFundsIntf();
    if (!funds.IsCustom(*aFund))
    {
        if (FAct.TSPBalance() > Currency())
            AddLifeCycleSplit(*aFund, FAct.TSPBalance(), aAllocation);
        return;
    }
    const TGFCSIFunds& held = FAct.TSPFunds();
    for (int i = 0; i < held.Count(); ++i)
        if (held[i]->Balance() > Currency())
            aAllocation.Add(held[i]->FundType(), held[i]->Balance());
    if (!funds.IsMixed(*aFund))
        return;
    const TTSPMixedAllocs& mixed = FAct.TSPMixedAllocs();
    for (int i = 0; i < mixed.Count(); ++i)
        if (mixed[i]->Balance() > Currency() && mixed[i]->Fund())
            AddLifeCycleSplit(*mixed[i]->Fund(), mixed[i]->Balance(), aAllocation);
}

void TTSPCurrentAlloc::GetLifeCycleAlloc(int aID, TTSPFundAllocs& aAllocation) const
{
    if (const TBaseTSPLifeCycleFund* fund = TSPLifeCycleFundsIntf().ByID(aID))
        AddLifeCycleSplit(*fund, Currency(100000), aAllocation);
}

// --------------------------------------------------- TTSPActFundContrib

TTSPActFundContrib::TTSPActFundContrib(TGFCSIFundType aFundType, TTSPActTaxType aTaxType, Currency aEEPayContrib,
                                       Currency aEEYearContrib, Currency aERPayContrib, Currency aERYearContrib,
                                       Currency aCurrBalance, Currency aRetireBalance)
    : FEEPayContrib(aEEPayContrib), FEEYearContrib(aEEYearContrib), FERPayContrib(aERPayContrib),
      FERYearContrib(aERYearContrib), FRetireBalance(aRetireBalance), FCurrentBalance(aCurrBalance),
      FFundType(aFundType), FActType(tatGFCSIFund), FTaxType(aTaxType)
{}

TTSPActFundContrib::TTSPActFundContrib(int aLifeCycleID, TTSPActTaxType aTaxType, Currency aEEPayContrib,
                                       Currency aEEYearContrib, Currency aERPayContrib, Currency aERYearContrib,
                                       Currency aCurrBalance, Currency aRetireBalance)
    : FEEPayContrib(aEEPayContrib), FEEYearContrib(aEEYearContrib), FERPayContrib(aERPayContrib),
      FERYearContrib(aERYearContrib), FRetireBalance(aRetireBalance), FCurrentBalance(aCurrBalance),
      FLifeCycleID(aLifeCycleID), FActType(tatLifeCycleFund), FTaxType(aTaxType)
{}

QString TTSPActFundContrib::Name() const
{
    if (FActType == tatGFCSIFund)
        return GFCSIFundName(FFundType);
    const ITSPLifeCycleFunds& funds = TSPLifeCycleFundsIntf();
    if (const TBaseTSPLifeCycleFund* fund = funds.ByID(FLifeCycleID))
        return funds.Name(*fund);
    return u"(unassigned)"_s;
}

Currency TTSPActFundContrib::GetValueByType(TTSPDataValueType aValueType) const
{
    switch (aValueType)
    {
    case ttdvtContrib:
        return TtlPayContrib();
    case ttdvtCurrBalance:
        return CurrentBalance();
    case ttdvtRetireBalance:
        return RetireBalance();
    }
    return Currency();
}

TTSPActFundContrib* TTSPActFundContribs::Add(TGFCSIFundType aFundType, TTSPActTaxType aTaxType,
                                             Currency aEEPayContrib, Currency aEEYearContrib, Currency aERPayContrib,
                                             Currency aERYearContrib, Currency aCurrBalance, Currency aRetireBalance)
{
    auto* row = new TTSPActFundContrib(aFundType, aTaxType, aEEPayContrib, aEEYearContrib, aERPayContrib,
                                       aERYearContrib, aCurrBalance, aRetireBalance);
    Add(row);
    return row;
}

TTSPActFundContrib* TTSPActFundContribs::Add(int aLifeCycleID, TTSPActTaxType aTaxType, Currency aEEPayContrib,
                                             Currency aEEYearContrib, Currency aERPayContrib,
                                             Currency aERYearContrib, Currency aCurrBalance,
                                             Currency aRetireBalance)
{
    auto* row = new TTSPActFundContrib(aLifeCycleID, aTaxType, aEEPayContrib, aEEYearContrib, aERPayContrib,
                                       aERYearContrib, aCurrBalance, aRetireBalance);
    Add(row);
    return row;
}

// ----------------------------------------------------- TTSPContribAlloc

void TTSPContribAlloc::GetContribInfo(const TBaseTSPLifeCycleFund* aFund, TTSPActFundContribs& aContribs) const
{
    if (!aFund)
        return;
    if (FTSPAct.TSPChanged())
        FTSPAct.TSPCalculate();
    const int n = FTSPAct.TSPPayPerYear();
    const TTSPActTaxType taxType = FTSPAct.TSPTaxType();
    const ITSPLifeCycleFunds& funds = TSPLifeCycleFundsIntf();
    if (funds.IsCustom(*aFund))
    {
        const TGFCSIFunds& held = FTSPAct.TSPFunds();
        for (int i = 0; i < held.Count(); ++i)
        {
            const TGFCSIFund& fund = *held[i];
            const Currency ee = FTSPAct.TSPFundEEContrib(fund.FundType());
            const Currency er = FTSPAct.TSPFundERContrib(fund.FundType());
            if (fund.Balance() > Currency() || fund.RetireBalance() > Currency() || ee > Currency() ||
                er > Currency())
                aContribs.Add(fund.FundType(), taxType, ee, ee * n, er, er * n, fund.Balance(),
                              fund.RetireBalance());
        }
        if (!funds.IsMixed(*aFund))
            return;
        const TTSPMixedAllocs& mixed = FTSPAct.TSPMixedAllocs();
        for (int i = 0; i < mixed.Count(); ++i)
        {
            const TTSPMixedAlloc& alloc = *mixed[i];
            const int id = alloc.Fund() ? funds.ID(*alloc.Fund()) : 0;
            const Currency ee = alloc.InitEEContrib();
            const Currency er = alloc.InitERContrib();
            aContribs.Add(id, taxType, ee, ee * n, er, er * n, alloc.Balance(), alloc.RetireBalance());
        }
        return;
    }
    const Currency ee = FTSPAct.TSPInitEEContrib();
    const Currency er = FTSPAct.TSPInitERContrib();
    const Currency balance = FTSPAct.TSPBalance();
    const Currency retire = FTSPAct.TSPRetireBalance();
    if (ee <= Currency() && er <= Currency() && balance <= Currency() && retire <= Currency())
        return;
    aContribs.Add(funds.ID(*aFund), taxType, ee, ee * n, er, er * n, balance, retire);
}
