// The withdrawal loop of the savings-gap driver: every account's month step,
// then the household's need met from the accounts in the distribution
// order, month by month, year by year.
//
// Each projection year is run in two passes. The first pass steps every
// distributing account through the months of the year (its scheduled,
// required income) and parks income above the need in the side fund. The
// second pass asks the accounts, in priority order, for whatever need is
// still open, and in December takes the year-end required distributions and
// (when the settings say so) hands the year's unused side-fund deposits
// back to their accounts.
#include "engine/driver/RetireSavingValues.h"

#include "core/types/Exception.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The account's balance at aDate as GetBalanceForDate(true, aDate) answers
// it. The loop asks for the month the account has just recorded: when its
// last record is of aDate's day, not before aDate, and the one before it of
// an earlier day and not after aDate, the records (in ascending order) hold
// aDate and the last one answers, without a look at the first record, cold
// by then.
Currency BalanceForDate(TRetireAccount& aAccount, TDateTime aDate)
{
    const TActRetireMonths& months = aAccount.MonthlyValues();
    const int count = months.Count();
    if (count >= 2)
    {
        const TActRetireMonth* last = months.Last();
        const TActRetireMonth* before = months.Items(count - 2);
        // As the record's DateInt: the conversion truncates toward zero.
        const int key = static_cast<int>(aDate);
        if (last->DateInt() == key && aDate <= last->Date() && before->DateInt() < key && before->Date() <= aDate)
            return last->Balance();
    }
    return aAccount.GetBalanceForDate(true, aDate);
}

// From this many account-month records on, the records a year wrote have
// left the cache by the time the loop ends, and their totals are gathered
// as each year ends; below it one walk after the loop costs least.
constexpr long long GatherTotalsRecords = 2048;

// The RMD method of a savings account that inherited the money.
constexpr int InheritedRMDMethod = 2;

// The side fund before every other account; a cash-balance pension before a
// defined-benefit one; every other pair keeps its order.
int CompareDistActs(TRetireAccount* A, TRetireAccount* B)
{
    const bool aSide = A->RetireAccountType() == ratSideFund;
    const bool bSide = B->RetireAccountType() == ratSideFund;
    if (aSide != bSide)
        return aSide ? -1 : 1;
    if (A->IsDBCashAccount() && B->IsDBAccount() && !B->IsDBCashAccount())
        return -1;
    if (A->IsDBAccount() && !A->IsDBCashAccount() && B->IsDBCashAccount())
        return 1;
    return 0;
}

}   // namespace

// One run of the loop: its working lists, freed when it ends however it ends.
class TRetireTaxNeutralRun
{
public:
    explicit TRetireTaxNeutralRun(TRetireSavingValues& aValues)
        : FValues(aValues), FCalcs(*aValues.FRetireCalcs), FMgr(&FCalcs.ActMgr()), FSideFund(*aValues.FSideFundAct),
          FMonths(*aValues.FMonthlyValues), FSettings(*aValues.FSettings), FDistActs(FMgr), FTransferActs(FMgr),
          FRequestActs(FMgr), FEvenActs(FMgr)
    {}

    void Run();

private:
    // What the month loop asks every distributing account every month and
    // what cannot change while the loop runs: its dates of taking part and
    // whose month it steps with.
    struct TDistAct
    {
        TRetireAccount* Act = nullptr;
        TDateTime Start = 0;
        TDateTime End = 0;
        int PersonMonth = csClient;
        // The account's RecordKey, by which the month's list indexes its
        // record (fixed for the account's life).
        int RecordKey = 0;
    };

    void FillPersonMonths(TRetireValuesTimePeriod& aPeriod);
    TDistAct MakeDistAct(TRetireAccount* aAct) const;
    int PersonMonthIndex(TRetireAccount* aAct) const;
    // FRequestEntries in the order of FRequestActs, after every sort.
    void MatchRequestEntries();
    void FirstPass(TRetireValuesTimePeriod& aPeriod);
    // False when the month was met before the pass and the pass added no
    // income (no request, no year-end distribution): it is not short.
    bool SecondPass(TRetireValuesTimePeriod& aPeriod, int aPeriodIdx, int aYearNo, bool aFirstOfYear);
    void RequestPasses(TRetireValuesTimePeriod& aPeriod, int aPeriodIdx, Currency& aNeed);
    void YearEndRMDs(TRetireValuesTimePeriod& aPeriod, Currency& aNeed);
    void AddAccountIncome(TRetireAccountRequestType aRequestType, TRetireAccount* aAccount,
                          TRetireValuesTimePeriod& aPeriod, Currency aPreTaxIncome, Currency& aNeed, Currency& aIncome);
    // aNewRecord: the month's list is known to hold no record of aAccount,
    // whose RecordKey is aRecordKey. Answers the account's record (null
    // when only funded counts).
    template <bool AFundedOnly>
    TRetireAccountIncome* AddIncome(TRetireAccountRequestType aRequestType, TRetireAccount* aAccount,
                                    TRetireValuesTimePeriod& aPeriod, Currency aPreTaxIncome, Currency& aNeed,
                                    Currency& aIncome, bool aNewRecord = false, int aRecordKey = 0);
    // When only whether the case is funded counts: the month's income but
    // that of aExcluded, from FIncomes, as the table's
    // GetTotalIncome({}, aExcluded, rittAfterTax, {}) gives it, and the
    // month's shortfall as the table's Shortfall gives it.
    Currency TrialIncome(int aPeriodIdx, const TRetireAccountRequestTypeSet& aExcluded) const;
    Currency TrialShortfall(const TRetireValuesTimePeriod& aPeriod, int aPeriodIdx) const
    {
        return TrialShortfallOfNeed(aPeriod.TotalNeed(), aPeriodIdx);
    }
    // TrialShortfall for aTotalNeed, the month's TotalNeed() worked out already.
    Currency TrialShortfallOfNeed(Currency aTotalNeed, int aPeriodIdx) const;
    void ProcessTransfers(TRetireValuesTimePeriod& aPeriod, TRetireActTxs& aTxs);
    void ParkExcess(TRetireValuesTimePeriod& aPeriod, Currency aNeed);
    void PostPeriodBalances();
    bool TakesPart(const TDistAct& aAct, TDateTime aDate);

    TRetireSavingValues& FValues;
    TRetireCalcs& FCalcs;
    TRetireActMgr* FMgr;
    TRetireSideFundAct& FSideFund;
    TRetireValuesMonthlyMonies& FMonths;
    TRetireCalcSettings& FSettings;

    TRetireAccounts FDistActs;
    TRetireAccounts FTransferActs;
    TRetireAccounts FRequestActs;
    TRetireAccounts FEvenActs;
    // FDistActs and FRequestActs with what each is asked every month; the
    // dates are read once only when every account was calculated before
    // the loop (an account calculated during it would move them).
    std::vector<TDistAct> FDistEntries;
    std::vector<TDistAct> FRequestEntries;
    bool FFixedDates = false;
    // Only whether the case is funded counts (a trial of the date search):
    // the answer reads each month's need and its income totals by request
    // type alone, so the run keeps those totals itself (FIncomes, the
    // after-tax income that the month's records would total) and leaves
    // the table without income records or balances; the values are
    // projected in full when the search ends.
    bool FFundedOnly = false;
    using TMonthIncome = std::array<Currency, RetireAccountRequestTypeCount>;
    std::vector<TMonthIncome> FIncomes;
    // The month being projected: FMonths' index of the period the passes
    // work on.
    int FAt = 0;
    // Each month's TotalNeed as its first pass found it, by FMonths' index.
    // Its second pass takes it from here: between the two passes of a year
    // only the months' income records, balances, transfers and ignored
    // incomes are written (the need, budget lines and custom expenses are
    // laid out before the loop, and a month's custom expenses are put in
    // by its own first pass before its need is taken).
    std::vector<Currency> FNeeds;
    TRetireUpdatedBalances FUpdatedBalances;
    TRetireActTxs FTxs;
    TSideFundActAdjBalances FAdjBalances;
    // Kept across the accounts of a month.
    Currency FBalance;
    Currency FEvenTotal;

    TRetireAccountRequestType FHighType = rartRestrictedNeed;
    bool FYearlyOrder = false;
    bool FHasExpenses = false;
    // Whether a savings account inherited the money: its RMDs come first
    // every month.
    bool FInheritedRMD = false;
    TClientSpouse FHighCS = csClient;
    TRetireCustomExpenses* FExpenses = nullptr;
    std::array<TRetirePersonMonth, 2> FPersonMonths{};
};

void TRetireTaxNeutralRun::Run()
{
    FHighType = FValues.FDistMgr->HighRequestType();

    // Accounts that must be ready before any distribution.
    TRetireAccounts& all = *FValues.FAccounts;
    for (int i = 0; i < all.Count(); ++i)
        if (all.Items(i)->GetCalcBeforeDist())
            all.Items(i)->Calculate();

    TRetireAccounts active(FMgr);
    FValues.GetAccounts(active);
    std::vector<TRetireAccount*> dist;
    for (int i = 0; i < active.Count(); ++i)
    {
        TRetireAccount* act = active.Items(i);
        if (act->GetActHasDist())
            dist.push_back(act);
        if (act->GetHasTransfers())
            FTransferActs.AddAct(act);
    }
    std::stable_sort(dist.begin(), dist.end(),
                     [](TRetireAccount* a, TRetireAccount* b) { return CompareDistActs(a, b) < 0; });
    for (TRetireAccount* act : dist)
    {
        FDistActs.AddAct(act);
        if (act->GetDirty())
            act->Calculate();
    }
    for (int i = 0; i < active.Count(); ++i)
    {
        TRetireAccount* act = active.Items(i);
        if (act->AllowReRequest() && FDistActs.ContainsAct(act))
            FRequestActs.AddAct(act);
    }
    const TTaxNeutralConfig& order = FValues.FDistMgr->TaxNeutral();
    order.SortRetireActs(FRequestActs);
    FHighCS = FCalcs.HighCS();
    FFixedDates = true;
    for (int i = 0; i < FDistActs.Count() && FFixedDates; ++i)
        FFixedDates = !FDistActs.Items(i)->GetDirty();
    FDistEntries.reserve(static_cast<std::size_t>(FDistActs.Count()));
    for (int i = 0; i < FDistActs.Count(); ++i)
        FDistEntries.push_back(MakeDistAct(FDistActs.Items(i)));
    MatchRequestEntries();

    FYearlyOrder = FCalcs.Advanced() && order.HasPostRetirementSortOrder(FCalcs.GetFirstRetireYear());
    if (TRetireNeedBase* model = FValues.FIncomeModels->ActiveModel())
    {
        FExpenses = &model->CustomExpenses();
        FHasExpenses = FExpenses->HasActiveExpenses();
    }
    TSavingsActs& savings = FCalcs.SavingsActs();
    for (int i = 0; i < savings.Count() && !FInheritedRMD; ++i)
        FInheritedRMD = savings.Items(i)->RMDMethodValue() == InheritedRMDMethod;

    if (FMonths.AnnualIndexes().Count() == 0 && FMonths.Count() > 0)
        FMonths.UpdateAnnualIndexes();
    FNeeds.assign(static_cast<std::size_t>(FMonths.Count()), Currency());
    const TRetireYearIndexes& years = FMonths.AnnualIndexes();
    // A month's shortfall is settled once its second pass is done (later
    // months change only its balances): when only funded or not counts, the
    // first month whose shortfall needs savings answers not funded, and the
    // months after it are left unprojected.
    const bool fundedOnly = FValues.FFundedOnly;
    FFundedOnly = fundedOnly;
    if (fundedOnly)
    {
        FMonths.SetRetireRate(FValues.FRetireROR);
        FIncomes.assign(static_cast<std::size_t>(FMonths.Count()), TMonthIncome{});
    }
    // A full projection's calendar-year rows are summed as each year ends.
    FValues.FYearRows.Building = false;
    if (!fundedOnly && FValues.FSearchDepth == 0 && FValues.FWholeRetirementDepth == 0)
        FValues.StartYearRows();
    TRetireSavingValues::TShortfallDiscount discount;
    int discounted = 0;
    FValues.FTrialNeed = Currency();
    // Weighs the months from the last one weighed to aMonth, in order from
    // month 1, as the sum of the savings needed does; aMonth itself only
    // when its second pass left it short.
    auto needsSavings = [&](int aMonth, bool aMayBeShort) {
        while (discounted < aMonth && FValues.FTrialNeed == Currency())
        {
            ++discounted;
            discount.Grow(*FMonths.Items(discounted));
            if (discounted == aMonth && !aMayBeShort)
                break;
            const Currency shortfall = TrialShortfall(*FMonths.Items(discounted), discounted);
            if (shortfall > Currency())
                FValues.FTrialNeed = discount.Needed(shortfall);
        }
        return FValues.FTrialNeed > Currency();
    };
    // A funded-only trial mostly stops early and writes few records.
    const bool gatherTotals =
        !fundedOnly &&
        static_cast<long long>(FDistActs.Count()) * static_cast<long long>(FMonths.Count()) >= GatherTotalsRecords;
    bool unfunded = false;
    for (int yearNo = 0; yearNo < years.Count() && !unfunded; ++yearNo)
    {
        const TRetireYearIndex* year = years.Items(yearNo);
        FSideFund.ClearCurrYearDeposits();
        for (int m = year->StartIdx(); m <= year->EndIdx(); ++m)
        {
            FAt = m;
            FirstPass(*FMonths.Items(m));
        }
        FEvenActs.Clear();
        for (int m = year->StartIdx(); m <= year->EndIdx() && !unfunded; ++m)
        {
            FAt = m;
            const bool mayBeShort = SecondPass(*FMonths.Items(m), m, yearNo, m == year->StartIdx());
            unfunded = fundedOnly && needsSavings(m, mayBeShort);
        }
        // The year's account records are in cache now; the totals taken of
        // them after the loop start from here (a later change to one of
        // them has the totals taken afresh).
        if (gatherTotals)
        {
            const TDateTime yearEnd = FMonths.Items(year->EndIdx())->Date();
            for (int i = 0; i < FDistActs.Count(); ++i)
                FDistActs.Items(i)->MonthlyValues().GatherTotalsThrough(yearEnd);
        }
        FValues.SummarizeYearsThrough(year->EndIdx());
    }

    if (!fundedOnly)
        PostPeriodBalances();
    // Rows the years leave out, if any, are weighed too.
    if (fundedOnly && !unfunded)
        needsSavings(FMonths.Count() - 1, true);
    for (int i = 0; i < FDistActs.Count(); ++i)
        FDistActs.Items(i)->MonthlyValues().UpdateTotals();
}

TRetireTaxNeutralRun::TDistAct TRetireTaxNeutralRun::MakeDistAct(TRetireAccount* aAct) const
{
    TDistAct entry;
    entry.Act = aAct;
    if (FFixedDates)
    {
        entry.Start = aAct->GetDistRequestStartDate();
        entry.End = aAct->GetDistRequestEndDate();
    }
    entry.PersonMonth = PersonMonthIndex(aAct);
    entry.RecordKey = aAct->RecordKey();
    return entry;
}

int TRetireTaxNeutralRun::PersonMonthIndex(TRetireAccount* aAct) const
{
    // An account without a person, or of a person outside the household,
    // steps with the client's month.
    if (aAct->GetHasPerson() && aAct->Person() && aAct->Person()->ClientSpouse() <= FHighCS)
        return aAct->Person()->ClientSpouse();
    return csClient;
}

void TRetireTaxNeutralRun::MatchRequestEntries()
{
    FRequestEntries.clear();
    for (int i = 0; i < FRequestActs.Count(); ++i)
    {
        TRetireAccount* act = FRequestActs.Items(i);
        const auto found = std::find_if(FDistEntries.begin(), FDistEntries.end(),
                                        [act](const TDistAct& aEntry) { return aEntry.Act == act; });
        FRequestEntries.push_back(found != FDistEntries.end() ? *found : MakeDistAct(act));
    }
}

inline bool TRetireTaxNeutralRun::TakesPart(const TDistAct& aAct, TDateTime aDate)
{
    if (FFixedDates)
        return aAct.Start <= aDate && aDate <= aAct.End;
    return aAct.Act->GetDistRequestStartDate() <= aDate && aDate <= aAct.Act->GetDistRequestEndDate();
}

void TRetireTaxNeutralRun::FillPersonMonths(TRetireValuesTimePeriod& aPeriod)
{
    for (int cs = csClient; cs <= FHighCS; ++cs)
    {
        const auto who = static_cast<TClientSpouse>(cs);
        FValues.FillPersonMonth(who, aPeriod, FCalcs.Persons(cs), FPersonMonths[cs]);
    }
}

template <bool AFundedOnly>
[[gnu::always_inline]] inline TRetireAccountIncome*
TRetireTaxNeutralRun::AddIncome(TRetireAccountRequestType aRequestType, TRetireAccount* aAccount,
                                TRetireValuesTimePeriod& aPeriod, Currency aPreTaxIncome, Currency& aNeed,
                                Currency& aIncome, bool aNewRecord, int aRecordKey)
{
    TRetireAccountIncome* record = nullptr;
    const Currency before = aNeed;
    const Currency used = std::min(std::max(aNeed, Currency()), aPreTaxIncome);
    aNeed -= aPreTaxIncome;
    const bool ignore = FSettings.HandleExcessIncome() == rheiIgnore;
    if (aNeed < Currency() && ignore)
    {
        aPeriod.AddIgnoredIncome(aAccount, -aNeed);
        aNeed = Currency();
    }
    if constexpr (AFundedOnly)
        // The record's after-tax income is what it counts as after tax.
        FIncomes[static_cast<std::size_t>(FAt)][aRequestType] += used;
    else
    {
        const Currency balance = BalanceForDate(*aAccount, aPeriod.Date());
        if (aNewRecord)
            record = aPeriod.Accounts().AddOfNewAccount(aAccount, aRecordKey, aRequestType, aPreTaxIncome, used,
                                                        balance);
        else
            record = aPeriod.AddAccount(aAccount, aRequestType, aPreTaxIncome, Currency(), used, Currency(), balance,
                                        nullptr);
    }
    aIncome = used;
    const Currency excess = std::max(-aNeed, Currency()) - std::max(-before, Currency());
    if (excess > Currency() && !ignore)
        FSideFund.RecordDeposit(aAccount, aRequestType, excess, aPeriod.Date());
    return record;
}

void TRetireTaxNeutralRun::FirstPass(TRetireValuesTimePeriod& aPeriod)
{
    FillPersonMonths(aPeriod);
    if (FHasExpenses)
        FExpenses->ExpensesForDates(aPeriod, aPeriod.CustomExpenses());
    Currency need = aPeriod.TotalNeed();
    FNeeds[static_cast<std::size_t>(FAt)] = need;

    if (FTransferActs.Count() > 0)
    {
        FTxs.Clear();
        for (int i = 0; i < FTransferActs.Count(); ++i)
        {
            TRetireAccount* act = FTransferActs.Items(i);
            act->AddMonthTransfers(FPersonMonths[PersonMonthIndex(act)], FTxs);
        }
        if (FTxs.Count() > 0 && FTxs.TotalFor(false, false) > Currency())
            ProcessTransfers(aPeriod, FTxs);
    }

    // The month's records are made here, one per account (FDistActs holds
    // each account once): while the list holds only those, the next
    // account has none, and the side fund's is the one its excess goes to.
    const TRetireAccountIncomes& records = aPeriod.Accounts();
    int made = records.Count() == 0 ? 0 : -1;
    TRetireAccountIncome* sideFundRecord = nullptr;
    for (const TDistAct& entry : FDistEntries)
    {
        TRetireAccount* act = entry.Act;
        if (act != &FSideFund && !TakesPart(entry, aPeriod.Date()))
            continue;
        double percentTaxable = 0;
        const Currency amount = act->RequestFunds(FPersonMonths[entry.PersonMonth], percentTaxable);
        Currency income;
        // AddAccountIncome, its body in the loop: every account's month
        // comes through here.
        if (FFundedOnly)
            AddIncome<true>(rartRequired, act, aPeriod, amount, need, income);
        else
        {
            const bool fresh = made == records.Count();
            TRetireAccountIncome* record =
                AddIncome<false>(rartRequired, act, aPeriod, amount, need, income, fresh, entry.RecordKey);
            made = fresh ? made + 1 : -1;
            if (act == &FSideFund)
                sideFundRecord = fresh ? record : nullptr;
        }
    }
    if (sideFundRecord && made == aPeriod.Accounts().Count())
    {
        // ParkExcess on the record made above, the side fund's only one.
        if (need < Currency() && FSettings.HandleExcessIncome() != rheiIgnore)
            sideFundRecord->AddBalance(-need);
        return;
    }
    ParkExcess(aPeriod, need);
}

void TRetireTaxNeutralRun::ParkExcess(TRetireValuesTimePeriod& aPeriod, Currency aNeed)
{
    if (aNeed < Currency() && FSettings.HandleExcessIncome() != rheiIgnore && !FFundedOnly)
        aPeriod.AddBalanceToAct(&FSideFund, -aNeed);
}

bool TRetireTaxNeutralRun::SecondPass(TRetireValuesTimePeriod& aPeriod, int aPeriodIdx, int aYearNo, bool aFirstOfYear)
{
    if (FYearlyOrder && (aPeriod.Month() == 1 || (aYearNo == 0 && aFirstOfYear)))
    {
        FValues.FDistMgr->TaxNeutral().SortRetireActs(aPeriod.Year(), FRequestActs);
        MatchRequestEntries();
    }

    TRetireAccountRequestTypeSet transfers;
    transfers.Include(rartTransfer);
    // The month's need as its first pass took it (FNeeds).
    const Currency totalNeed = FNeeds[static_cast<std::size_t>(aPeriodIdx)];
    Currency need;
    bool wasShort = false;
    if (FFundedOnly)
    {
        need = totalNeed - TrialIncome(aPeriodIdx, transfers);
        wasShort = TrialShortfallOfNeed(totalNeed, aPeriodIdx) > Currency();
    }
    else
    {
        need = totalNeed - aPeriod.GetTotalIncome({}, transfers, rittAfterTax, {});
        wasShort = aPeriod.ShortfallOfNeed(totalNeed) > Currency();
    }
    if (wasShort)
        RequestPasses(aPeriod, aPeriodIdx, need);
    const bool yearEnd = aPeriod.Month() == 12;
    if (yearEnd)
        YearEndRMDs(aPeriod, need);
    // Parking the excess moves a balance, not income.
    ParkExcess(aPeriod, need);
    return wasShort || yearEnd;
}

void TRetireTaxNeutralRun::YearEndRMDs(TRetireValuesTimePeriod& aPeriod, Currency& aNeed)
{
    for (int i = 0; i < FDistActs.Count(); ++i)
    {
        TRetireAccount* act = FDistActs.Items(i);
        if (!(act->GetDistRequestStartDate() < aPeriod.Date()) || !act->GetHasRMDMoney())
            continue;
        const Currency amount = act->GetEOYRMDDist(aPeriod.Date());
        if (amount > Currency())
        {
            Currency income;
            AddAccountIncome(rartRMDRequirements, act, aPeriod, amount, aNeed, income);
        }
    }
    if (FSettings.HandleExcessIncome() != rheiSideFundForYear)
        return;
    FSideFund.ComputeYearEndAdjBalances(FAdjBalances);
    if (FAdjBalances.Count() > 0)
    {
        aPeriod.Accounts().UpdateBalance(&FSideFund, Currency());
        for (int i = 0; i < FAdjBalances.Count(); ++i)
        {
            const TSideFundActAdjBalance* adj = FAdjBalances.Items(i);
            aPeriod.AddIgnoredIncome(adj->Act(), adj->Balance());
        }
    }
    FAdjBalances.Clear();
}

void TRetireTaxNeutralRun::RequestPasses(TRetireValuesTimePeriod& aPeriod, int aPeriodIdx, Currency& aNeed)
{
    const bool rmdFirst = FInheritedRMD || aPeriod.RMDRequired(csClient) ||
                          (aPeriod.RMDRequired(csSpouse) && FCalcs.HasSpouse() && FRequestActs.HasRMDMoney());
    const TRetireAccountRequestType start = rmdFirst ? rartRMDRequirements : rartRestrictedNeed;
    if (FHighType < start)
        return;

    const TDateTime date = aPeriod.Date();
    bool even = false;
    for (int type = start; type <= FHighType && aNeed > Currency(); ++type)
    {
        auto current = static_cast<TRetireAccountRequestType>(type);
        do
        {
            if (FValues.FEvenDistributions && !even && type == start)
            {
                FEvenTotal = Currency();
                FEvenActs.Clear();
                for (int i = 0; i < FRequestActs.Count(); ++i)
                {
                    TRetireAccount* act = FRequestActs.Items(i);
                    TActRetireMonths& months = act->MonthlyValues();
                    if (act->GetHasBalance() && months.Count() > 0 && months.Last()->Balance() > Currency())
                    {
                        FEvenActs.AddAct(act);
                        FEvenTotal += months.Last()->Balance();
                    }
                }
                even = FEvenTotal > Currency();
                current = rartRestrictedNeed;
            }
            else if (even)
                even = false;

            if (current == rartRestrictedNeed && FSideFund.HasDepositsForDate(date))
            {
                std::vector<int> used;
                const Currency drawn = FSideFund.WithdrawForNeed(FBalance, used, aNeed, date);
                if (drawn > Currency())
                {
                    if (FFundedOnly)
                        // Non-taxable income: the record counts it as after tax.
                        FIncomes[static_cast<std::size_t>(aPeriodIdx)][current] += drawn;
                    else
                        aPeriod.Accounts().AddActValues(&FSideFund, current, drawn, Currency(), Currency(), drawn,
                                                        FBalance, nullptr);
                    aNeed -= drawn;
                    if (aNeed <= Currency())
                        return;
                }
            }

            for (const TDistAct& entry : FRequestEntries)
            {
                TRetireAccount* act = entry.Act;
                if (!(even || current != rartRMDRequirements || act->GetHasRMDMoney()))
                    continue;
                if (!TakesPart(entry, date) || !act->MonthlyValues().DateInRange(date))
                    continue;
                Currency request = aNeed;
                if (even && FEvenTotal > Currency())
                {
                    if (FEvenActs.ContainsAct(act))
                    {
                        const TActRetireMonths& months = act->MonthlyValues();
                        FBalance = act->GetHasBalance() && months.Count() > 0 ? months.Last()->Balance() : Currency();
                        // The account's share of the need in whole dollars,
                        // never more than the need.
                        const long double share =
                            std::ceil(FBalance.ToExtended() / FEvenTotal.ToExtended() * aNeed.ToExtended());
                        request = std::min(Currency(static_cast<double>(share)), aNeed);
                        FEvenTotal -= FBalance;
                    }
                    else
                        request = Currency();
                }
                const Currency granted = act->ReRequestFunds(current, date, request, 0, FBalance, &FUpdatedBalances);
                if (granted > Currency())
                {
                    Currency income;
                    AddAccountIncome(current, act, aPeriod, granted, aNeed, income);
                }
                for (int u = 0; u < FUpdatedBalances.Count() && !FFundedOnly; ++u)
                {
                    const int idx = aPeriodIdx + 1 + u;
                    if (idx < FMonths.Count())
                        FMonths.Items(idx)->Accounts().UpdateBalance(act, FUpdatedBalances.Items(u)->Balance());
                }
                FUpdatedBalances.Clear();
                if (aNeed <= Currency())
                    break;
            }
        } while (even);
    }
}

void TRetireTaxNeutralRun::AddAccountIncome(TRetireAccountRequestType aRequestType, TRetireAccount* aAccount,
                                            TRetireValuesTimePeriod& aPeriod, Currency aPreTaxIncome, Currency& aNeed,
                                            Currency& aIncome)
{
    // One body for both, each compiled for its own case: the full
    // projection's runs as it would alone.
    if (FFundedOnly)
        AddIncome<true>(aRequestType, aAccount, aPeriod, aPreTaxIncome, aNeed, aIncome);
    else
        AddIncome<false>(aRequestType, aAccount, aPeriod, aPreTaxIncome, aNeed, aIncome);
}

Currency TRetireTaxNeutralRun::TrialIncome(int aPeriodIdx, const TRetireAccountRequestTypeSet& aExcluded) const
{
    const TMonthIncome& income = FIncomes[static_cast<std::size_t>(aPeriodIdx)];
    Currency total;
    for (int type = 0; type < RetireAccountRequestTypeCount; ++type)
        if (!aExcluded.Contains(static_cast<TRetireAccountRequestType>(type)))
            total += income[static_cast<std::size_t>(type)];
    return total;
}

Currency TRetireTaxNeutralRun::TrialShortfallOfNeed(Currency aTotalNeed, int aPeriodIdx) const
{
    const Currency shortfall = aTotalNeed - TrialIncome(aPeriodIdx, {rartTransfer, rartGuaranteedAdj});
    if (shortfall >= -MIN_SHORTFALL && shortfall <= MIN_SHORTFALL)
        return Currency();
    return shortfall;
}

void TRetireTaxNeutralRun::ProcessTransfers(TRetireValuesTimePeriod& aPeriod, TRetireActTxs& aTxs)
{
    TRetireActTxs newTxs;
    for (int i = 0; i < aTxs.Count(); ++i)
    {
        TRetireActTx* tx = aTxs.Items(i);
        if (TRetireAccount* target = tx->ToAccount())
            target->DepositTransfer(*tx, newTxs, aPeriod.Date());
    }
    aPeriod.Accounts().Transfers().AddCopies(aTxs);
    aPeriod.Accounts().Transfers().AddCopies(newTxs);
}

void TRetireTaxNeutralRun::PostPeriodBalances()
{
    for (int a = 0; a < FDistActs.Count(); ++a)
    {
        TRetireAccount* act = FDistActs.Items(a);
        const TActRetireMonths& values = act->MonthlyValues();
        if (!act->GetPostsPeriodBalances() || values.Count() == 0)
            continue;
        const int base = FMonths.IndexOfDate(values.First()->Date());
        for (int j = 0; j < values.Count(); ++j)
        {
            const TActRetireMonth* value = values.Items(j);
            TRetireValuesTimePeriod* period = nullptr;
            const int idx = base + j;
            if (base >= 0 && idx < FMonths.Count() && FMonths.Items(idx)->Date() == value->Date())
                period = FMonths.Items(idx);
            else
                period = FMonths.ByDate(value->Date());
            // A record made here changes what the summed rows hold.
            if (period && period->Accounts().UpdateBalance(act, value->Balance()))
                FValues.DropYearRows();
        }
        FValues.PostYearRowBalances(act);
    }
}

// ------------------------------------------------------------- the driver

void TRetireSavingValues::CalcTaxNeutralIncome()
{
    TTraceMethod trace(QStringLiteral("CalcTaxNeutralIncome"));
    TRetireTaxNeutralRun run(*this);
    run.Run();
}

void TRetireSavingValues::FillPersonMonth(TClientSpouse aCS, TRetireValuesTimePeriod& aPeriod,
                                          TRetirePersonBase* aPerson, TRetirePersonMonth& aRec)
{
    // Every field is written below (the loop fills the month of each person
    // every month): a field added to the month must be filled here too.
    static_assert(sizeof(TRetirePersonMonth) == 104, "fill the new field of the person's month");
    const TClientSpouse other = aCS == csClient ? csSpouse : csClient;
    aRec.Person = aPerson;
    aRec.Date = aPeriod.Date();
    aRec.Year = static_cast<Word>(aPeriod.Year());
    aRec.Month = static_cast<Word>(aPeriod.Month());
    aRec.LeapYear = aPeriod.LeapYear();
    aRec.Days = aPeriod.Days();
    aRec.RetireStatus = aPeriod.RetireStatus();
    aRec.LivingStatus = aPeriod.GetLivingStatus(aCS);
    aRec.Age = aPeriod.GetAge(aCS);
    aRec.SpouseAge = aPeriod.GetAge(other);
    aRec.EOYAge = aPeriod.GetEOYAge(aCS);
    aRec.SpouseEOYAge = aPeriod.GetEOYAge(other);
    aRec.YearsRetired = aPeriod.GetYearsRetired(aCS);
    TRetirePersonBase* partner = FRetireCalcs->HasSpouse() ? FRetireCalcs->Persons(other) : nullptr;
    if (aPerson && partner && aPerson->RetireLifeExpectDate() <= aPeriod.EOYDate())
    {
        // The owner has died by the year's end: the survivor's RMD rules.
        aRec.RMDRequired = aPeriod.GetRMDRequired(other);
        aRec.RMDAge = aRec.SpouseEOYAge;
        aRec.RMDBirthYear = partner->BirthYear();
    }
    else
    {
        aRec.RMDRequired = aPeriod.GetRMDRequired(aCS);
        aRec.RMDAge = aRec.EOYAge;
        aRec.RMDBirthYear = aPerson ? aPerson->BirthYear() : 0;
    }
}
