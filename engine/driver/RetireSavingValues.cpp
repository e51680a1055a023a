#include "engine/driver/RetireSavingValues.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "engine/rules/TaxBracketTiers.h"
#include "platform/script/ScriptSession.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// aValue rounded to 10^aDigit, halves to the even neighbour.
double SavingRoundTo(double aValue, int aDigit)
{
    const long double factor = std::pow(10.0L, -aDigit);
    return static_cast<double>(static_cast<long double>(RoundHalfEven(static_cast<long double>(aValue) * factor)) /
                               factor);
}

}   // namespace

// --------------------------------------------------- retirement averages

TRetireAverageValuesTimePeriod::TRetireAverageValuesTimePeriod(TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund)
    : TRetireValuesTimePeriod(aActMgr),
      FAvgConfig(std::make_unique<TRetireIncomeNeedConfig>(rmtRetireAverage, aActMgr, aSideFund))
{
    SetConfig(FAvgConfig.get());
}

TRetireAverageValuesTimePeriod::~TRetireAverageValuesTimePeriod()
{
    SetConfig(nullptr);
}

// ------------------------------------------------------------ construction

const TFields<TRetireSavingValues>& TRetireSavingValues::Fields()
{
    using F = TFieldRow<TRetireSavingValues>;
    using A = TRetireSavingValues;
    // Reading a result may recalculate first, as its getter does.
    using field_access::Fresh;
    static const TFields<TRetireSavingValues> fields{
        F{QStringLiteral("Dirty"), Fresh<&A::GetDirty>, nullptr},
        F{QStringLiteral("HasShortfall"), Fresh<&A::HasShortfall>, nullptr},
        F{QStringLiteral("EvenDistributions"), &A::EvenDistributions, &A::SetEvenDistributions},
        F{QStringLiteral("InitialNeed"), &A::InitialNeed, &A::SetInitialNeed},
        F{QStringLiteral("PreRetireROR"), &A::PreRetireROR, &A::SetPreRetireROR},
        F{QStringLiteral("RetireROR"), &A::RetireROR, &A::SetRetireROR},
        F{QStringLiteral("IncreaseMonthlySavings"), &A::IncreaseMonthlySavings, &A::SetIncreaseMonthlySavings},
        F{QStringLiteral("YearsUntilRetire"), Fresh<&A::YearsUntilRetire>, nullptr},
        F{QStringLiteral("RetireSavingsNeeded"), Fresh<&A::RetireSavingsNeeded>, nullptr},
        F{QStringLiteral("SavingsNeededPreTax"), Fresh<&A::SavingsNeededPreTax>, nullptr},
        F{QStringLiteral("SavingsNeededAfterTax"), Fresh<&A::SavingsNeededAfterTax>, nullptr},
        F{QStringLiteral("FinalBalanceTotal"), Fresh<&A::FinalBalanceTotal>, nullptr},
        F{QStringLiteral("CurrBalance"), Fresh<&A::CurrBalance>, nullptr},
        F{QStringLiteral("CurrRetireSavings"), Fresh<&A::CurrRetireSavings>, nullptr},
        F{QStringLiteral("RetireBalance"), Fresh<&A::RetireBalance>, nullptr},
        F{QStringLiteral("RerequestActListCount"), Fresh<&A::RerequestActListCount>, nullptr},
    };
    return fields;
}

TRetireSavingValues::TRetireSavingValues(TRetireCalcs* aRetireCalcs) : FRetireCalcs(aRetireCalcs)
{
    TRetireActMgr* mgr = &FRetireCalcs->ActMgr();
    FIncomeModels =
        std::make_unique<TRetireIncomeModels>(mgr, MakeNotifyEvent(this, &TRetireSavingValues::ModelsChanged));
    FSettings = &mgr->Settings();
    FEvenDistributions = false;
    FAccounts = std::make_unique<TRetireAccounts>(mgr);
    FSideFundAct = std::make_unique<TRetireSideFundAct>(mgr);
    FAverages = std::make_unique<TRetireAverageValuesTimePeriod>(mgr, FSideFundAct.get());
    FRetireTotals = std::make_unique<TRetireAverageValuesTimePeriod>(mgr, FSideFundAct.get());
    FMonthlyValues = std::make_unique<TRetireValuesMonthlyMonies>(mgr, FSideFundAct.get());
    FAnnualValues = std::make_unique<TRetireValuesTimePeriods>(rmtAnnualTotal, mgr, FSideFundAct.get());
    FMonthlyAvgs = std::make_unique<TRetireValuesTimePeriods>(rmtMonthlyAverage, mgr, FSideFundAct.get());
    FTaxCalc = std::make_unique<TRetireTaxCalcClass>();
    FIncomeNeedBrackets = std::make_unique<TRetireIncomeTaxTiers>();
    FDistMgr = std::make_unique<TRetireActDistMgr>();
    FDistMgr->SetOnChanged(MakeNotifyEvent(FRetireCalcs, &TRetireCalcs::ValuesChanged));
    FPreRetireROR = 0;
    UpdateDailyRates();
}

TRetireSavingValues::~TRetireSavingValues()
{
    FPreRetireRORs.reset();
    // The tables and the averages keep a pointer to the side fund: they go
    // first.
    FMonthlyAvgs.reset();
    FAnnualValues.reset();
    FMonthlyValues.reset();
    FRetireTotals.reset();
    FAverages.reset();
    FSideFundAct.reset();
    FDistMgr.reset();
    FIncomeNeedBrackets.reset();
    FTaxCalc.reset();
    FAccounts.reset();
    FIncomeModels.reset();
}

void TRetireSavingValues::Assign(const TRetireSavingValues& aItem)
{
    if (&aItem == this)
        return;
    FSavingsNeededPreTax = aItem.FSavingsNeededPreTax;
    FSavingsNeededAfterTax = aItem.FSavingsNeededAfterTax;
    FSideFundAct->Assign(*aItem.FSideFundAct);
    FRetireSavingsNeeded = aItem.FRetireSavingsNeeded;
    FDirty = true;
    FInitialNeed = aItem.FInitialNeed;
    FPreRetireROR = aItem.FPreRetireROR;
    UpdateDailyRates();
    FRetireROR = aItem.FRetireROR;
    FYearsUntilRetire = aItem.FYearsUntilRetire;
    FIncreaseMonthlySavings = aItem.FIncreaseMonthlySavings;
    FEvenDistributions = aItem.FEvenDistributions;
    FIncomeModels->Assign(*aItem.FIncomeModels);
    FDistMgr->Assign(*aItem.FDistMgr);
}

// ----------------------------------------------------------- change control

void TRetireSavingValues::Invalidate()
{
    FDirty = true;
    if (FIncomeModels)
        FIncomeModels->Invalidate();
}

void TRetireSavingValues::Changed()
{
    Invalidate();
    if (FOnChanged.Assigned())
        FOnChanged(this);
}

void TRetireSavingValues::ModelsChanged(void* /*aSender*/)
{
    // No account reads the need in its own calculation (accumulation to
    // retirement, payout schedule): a change of the need puts only the
    // withdrawal projection out of date, and the accounts keep what they
    // worked out. The percent-funded search changes the need some fifteen
    // times in a row.
    Invalidate();
}

bool TRetireSavingValues::GetDirty()
{
    if (FDirty || FMonthlyValues->Count() != FRetireCalcs->RetireMonthCount())
        return true;
    if (TRetireNeedBase* model = FIncomeModels->ActiveModel(); model && model->Dirty())
        return true;
    // The mark first: asking a known income whether it is active works it
    // out and clears the mark, which would hide a change from the driver.
    auto anyDirty = [](auto& aList) {
        for (int i = 0; i < aList.Count(); ++i)
            if (aList.Items(i)->GetDirty() && aList.Items(i)->GetActive())
                return true;
        return false;
    };
    return anyDirty(FRetireCalcs->SavingsActs()) || anyDirty(FRetireCalcs->KnownIncomeActs()) ||
           anyDirty(FRetireCalcs->LumpSumActs());
}

void TRetireSavingValues::CheckDirtyFlag()
{
    if (FDirty)
        Calculate();
}

void TRetireSavingValues::CheckDirty()
{
    if (GetDirty())
        Calculate();
}

// ------------------------------------------------------------------ inputs

void TRetireSavingValues::SetInitialNeed(Currency aValue)
{
    if (!CurrencyValuesDiffer(FInitialNeed, aValue))
        return;
    FInitialNeed = aValue;
    Changed();
}

void TRetireSavingValues::SetPreRetireROR(double aValue)
{
    if (!DoubleValuesDiffer(FPreRetireROR, aValue))
        return;
    FPreRetireROR = aValue;
    UpdateDailyRates();
    Changed();
}

void TRetireSavingValues::SetRetireROR(double aValue)
{
    if (!DoubleValuesDiffer(FRetireROR, aValue))
        return;
    FRetireROR = aValue;
    Changed();
}

void TRetireSavingValues::SetIncreaseMonthlySavings(bool aValue)
{
    if (FIncreaseMonthlySavings == aValue)
        return;
    FIncreaseMonthlySavings = aValue;
    Changed();
}

void TRetireSavingValues::UpdateDailyRates()
{
    for (int i = 0; i < 2; ++i)
    {
        FDailyFactor[i] = DeannualizeRate(i == 0 ? 365 : 366, FPreRetireROR) + 1;
        for (int d = 2; d <= 366; ++d)
            FDailyGrowth[i][d - 2] = std::pow(FDailyFactor[i], d);
    }
}

double TRetireSavingValues::DailyGrowth(int aYearType, int aDays) const
{
    const int i = aYearType == 0 ? 0 : 1;
    if (aDays >= 2 && aDays <= 366)
        return FDailyGrowth[i][aDays - 2];
    return std::pow(FDailyFactor[i], aDays);
}

// ----------------------------------------------------------------- results

TRetireValuesMonthlyMonies& TRetireSavingValues::MonthlyValues()
{
    if (!FRetireCalcs->ActMgr().Calculating() && GetDirty())
        Calculate();
    return *FMonthlyValues;
}

TRetireValuesTimePeriods& TRetireSavingValues::AnnualValues()
{
    CheckDirtyFlag();
    return *FAnnualValues;
}

TRetireValuesTimePeriods& TRetireSavingValues::MonthlyAvgs()
{
    CheckDirtyFlag();
    return *FMonthlyAvgs;
}

TRetireAverageValuesTimePeriod& TRetireSavingValues::Averages()
{
    CheckDirtyFlag();
    return *FAverages;
}

TRetireAverageValuesTimePeriod& TRetireSavingValues::GetRetireTotals()
{
    CheckDirtyFlag();
    return *FRetireTotals;
}

double TRetireSavingValues::YearsUntilRetire()
{
    CheckDirtyFlag();
    return FYearsUntilRetire;
}

Currency TRetireSavingValues::RetireSavingsNeeded()
{
    CheckDirty();
    return FRetireSavingsNeeded;
}

Currency TRetireSavingValues::SavingsNeededPreTax()
{
    CheckDirty();
    return FSavingsNeededPreTax;
}

Currency TRetireSavingValues::SavingsNeededAfterTax()
{
    CheckDirty();
    return FSavingsNeededAfterTax;
}

bool TRetireSavingValues::HasShortfall()
{
    CheckDirty();
    return FAverages->Shortfall() > Currency();
}

bool TRetireSavingValues::GetHasExcessIncome()
{
    return FSideFundAct->HasDeposits() || FAverages->IgnoredIncome() > Currency();
}

Currency TRetireSavingValues::FinalBalanceTotal()
{
    CheckDirty();
    Currency total;
    for (int i = 0; i < FAccounts->Count(); ++i)
    {
        TRetireAccount* act = FAccounts->Items(i);
        if (act->GetActive() && act->MonthlyValues().Count() > 0)
            total += act->MonthlyValues().Last()->Balance();
    }
    return total;
}

namespace {

// The accounts whose balances make the household's savings: Roth and TSP
// plan money, savings accounts, other defined-contribution money.
IRetireActDistOptions* SavingsBalanceSource(TRetireAccount* aAct)
{
    if (aAct->IsDCRothAccount() || dynamic_cast<TSavingsAct*>(aAct) || aAct->IsTSPBaseAccount() || aAct->IsDCAccount())
        return dynamic_cast<IRetireActDistOptions*>(aAct);
    return nullptr;
}

}   // namespace

Currency TRetireSavingValues::RetireBalance()
{
    CheckDirty();
    TRetireAccounts acts(&FRetireCalcs->ActMgr());
    GetAccounts(acts);
    Currency total;
    for (int i = 0; i < acts.Count(); ++i)
        if (IRetireActDistOptions* source = SavingsBalanceSource(acts.Items(i)))
            total += source->GetRetireBalance();
    return total;
}

Currency TRetireSavingValues::CurrBalance()
{
    TRetireAccounts acts(&FRetireCalcs->ActMgr());
    GetAccounts(acts);
    Currency total;
    for (int i = 0; i < acts.Count(); ++i)
        if (SavingsBalanceSource(acts.Items(i)))
            if (auto* cash = dynamic_cast<TCashValueAccount*>(acts.Items(i)))
                total += cash->GetCurrentBalance();
    return total;
}

int TRetireSavingValues::RerequestActListCount()
{
    CheckDirty();
    TRetireAccounts acts(&FRetireCalcs->ActMgr());
    GetAccounts(acts);
    int count = 0;
    for (int i = 0; i < acts.Count(); ++i)
        if (acts.Items(i)->AllowReRequest())
            ++count;
    return count;
}

Currency TRetireSavingValues::GetTotalIncomeForYear(Word aYear)
{
    if (aYear < FRetireCalcs->GetFirstRetireYear())
        return Currency();
    if (FRetireCalcs->ActMgr().Calculating())
    {
        Currency total;
        for (int i = 0; i < FMonthlyValues->Count(); ++i)
        {
            TRetireValuesTimePeriod* period = FMonthlyValues->Items(i);
            if (period->Year() == aYear)
                total += period->GetTotalIncome({}, {}, rittAfterTax, {});
        }
        return total;
    }
    TRetireValuesTimePeriod* annual = AnnualValues().ByYear(aYear);
    return annual ? annual->GetTotalIncome({}, {}, rittAfterTax, {}) : Currency();
}

// ----------------------------------------------------------- account lists

void TRetireSavingValues::GetAccounts(TRetireAccounts& aActs, const TCheckActFunc& aCheckAct)
{
    GetAccounts(aActs, false, aCheckAct);
}

void TRetireSavingValues::GetAccounts(TRetireAccounts& aActs, bool aIncludeInactive, const TCheckActFunc& aCheckAct)
{
    aActs.Clear();
    if (!aCheckAct || aCheckAct(FSideFundAct.get()))
        aActs.AddAct(FSideFundAct.get());
    auto consider = [&](TRetireAccount* aAct) {
        if (aActs.ContainsAct(aAct))
            return;
        if (!aIncludeInactive && !aAct->GetActive())
            return;
        if (aCheckAct && !aCheckAct(aAct))
            return;
        aActs.AddAct(aAct);
    };
    for (int cs = csClient; cs <= FRetireCalcs->HighCS(); ++cs)
    {
        TRetireAccounts& own = FRetireCalcs->Persons(cs)->Accounts();
        for (int i = 0; i < own.Count(); ++i)
            consider(own.Items(i));
    }
    TSavingsActs& savings = FRetireCalcs->SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        consider(savings.Items(i));
    TKnownIncomeActs& known = FRetireCalcs->KnownIncomeActs();
    for (int i = 0; i < known.Count(); ++i)
        consider(known.Items(i));
    TLumpSumActs& lumps = FRetireCalcs->LumpSumActs();
    for (int i = 0; i < lumps.Count(); ++i)
        consider(lumps.Items(i));
}

// ------------------------------------------------------------- calculation

void TRetireSavingValues::MoveSpouseActsToClient()
{
    if (FRetireCalcs->HasSpouse())
        return;
    FRetireCalcs->SavingsActs().MoveSpouseAccountsToClient();
    FRetireCalcs->KnownIncomeActs().MoveAccountsToClient();
}

void TRetireSavingValues::Calculate()
{
    TTraceMethod trace(QStringLiteral("Calculate"));
    // The plan hooks of the whole projection share one script time and
    // memory limit: a hook called every month that hangs or grows ends the
    // projection within seconds, not after the limit of every call.
    script::TScriptSession scripts;
    GetAccounts(*FAccounts, true, {});
    const TDateTime today = Date();
    const TDateTime retireStart = FRetireCalcs->RetireStartDate();
    FYearsUntilRetire = today < retireStart ? SavingRoundTo(YOSYears360Between(today, retireStart), -2) : 0;
    MoveSpouseActsToClient();

    TRetireActMgr& mgr = FRetireCalcs->ActMgr();
    mgr.EnterCalcs();
    {
        // A calculation that fails leaves the values to be calculated again.
        auto failed = qScopeGuard([this] { FDirty = true; });
        const auto exitCalcs = qScopeGuard([&mgr] { mgr.ExitCalcs(); });
        PrepareCalc();
        FAnnualValues->Clear();
        FMonthlyAvgs->Clear();
        FRetireTotals->Clear();
        FAverages->Clear();
        CalcTaxNeutralIncome();
        if (TRetireNeedBase* model = FIncomeModels->ActiveModel())
            model->AfterCalculate();
        FMonthlyValues->AfterCalculate();
        if (FSearchDepth > 0)
            FSummariesSkipped = true;
        else if (FWholeRetirementDepth > 0)
        {
            SummarizeWholeRetirement(*FRetireTotals, *FAverages);
            FYearRowsSkipped = true;
        }
        else if (FYearRows.Building)
            FinishYearRows();
        else
            SummarizePeriods(2, FAnnualValues.get(), FRetireTotals.get(), FAverages.get(), FMonthlyAvgs.get());
        FYearRows.Building = false;
        failed.dismiss();
    }

    // A funded-only projection has its answer from the loop: each month's
    // share of the savings needed was weighed as the month ended.
    FRetireSavingsNeeded = FFundedOnly ? FTrialNeed : RoundCurrencyToCents(GetAddSavingsNeeded(true));
    FSavingsNeededPreTax = Currency::FromRaw(-10000);
    FSavingsNeededAfterTax = Currency::FromRaw(-10000);
    FDirty = false;
}

TRetireSavingValues::TSearchScope::~TSearchScope()
{
    if (--FValues.FSearchDepth == 0 && FValues.FSummariesSkipped)
    {
        FValues.FSummariesSkipped = false;
        FValues.FDirty = true;
    }
}

TRetireSavingValues::TWholeRetirementScope::~TWholeRetirementScope()
{
    if (--FValues.FWholeRetirementDepth == 0 && FValues.FYearRowsSkipped)
    {
        FValues.FYearRowsSkipped = false;
        FValues.FDirty = true;
    }
}

void TRetireSavingValues::PrepareCalc()
{
    FRetireCalcs->SetAccountIndexes();
    TSavingsActs& savings = FRetireCalcs->SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        savings.Items(i)->ResetRequests();
    TKnownIncomeActs& known = FRetireCalcs->KnownIncomeActs();
    for (int i = 0; i < known.Count(); ++i)
        known.Items(i)->ResetRequests();
    if (DoubleValuesDiffer(FPreRetireROR, FSettings->PreRetireROR()))
    {
        FSettings->SetPreRetireROR(FPreRetireROR);
        for (int i = 0; i < known.Count(); ++i)
            known.Items(i)->Invalidate();
    }
    TLumpSumActs& lumps = FRetireCalcs->LumpSumActs();
    for (int i = 0; i < lumps.Count(); ++i)
        lumps.Items(i)->ResetRequests();
    FRetireCalcs->ResetRequests();

    PrepareIncomeNeed();

    FSideFundAct->ResetRequests();
    FSideFundAct->SetRetireROR(FRetireROR);
    FSideFundAct->Calculate();
}

void TRetireSavingValues::PrepareIncomeNeed()
{
    // The model lays the months out over the last run's rows: put back
    // unchanged, it resets them where they stand rather than clearing the
    // table first. A model that fails leaves no rows of the last run.
    auto failed = qScopeGuard([this] { FMonthlyValues->Clear(); });
    TRetireNeedBase* model = FIncomeModels->ActiveModel();
    if (!model)
        throw Exception(QStringLiteral("No income need model serves the selected income method."));
    model->SetHasSpouse(FRetireCalcs->HasSpouse());
    model->SetPreRetireCOLA(FRetireCalcs->PreRetireInflation());
    model->SetRetireCOLA(FRetireCalcs->RetireInflation());
    model->UpdateDataAndIncomes(FMonthlyValues->AsIncomeNeeds());
    failed.dismiss();
}

// --------------------------------------------------------------- summaries

void TRetireSavingValues::SummarizePeriods(int aMode, TRetireValuesTimePeriods* aPeriods,
                                           TRetireValuesTimePeriod* aTotals, TRetireValuesTimePeriod* aAverages,
                                           TRetireValuesTimePeriods* aAvgPeriods)
{
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int count = months.Count();
    std::unique_ptr<TRetireValuesTimePeriods> ownPeriods;
    if (!aPeriods)
    {
        ownPeriods =
            std::make_unique<TRetireValuesTimePeriods>(rmtAnnualTotal, &FRetireCalcs->ActMgr(), FSideFundAct.get());
        aPeriods = ownPeriods.get();
    }

    int periodCount = 0;
    if (count >= 2)
    {
        if (aMode == 1)
            periodCount = (count + 10) / 12;
        else
            periodCount = months.Items(count - 1)->Year() - months.Items(1)->Year() + 1;
    }
    aPeriods->Clear();
    aPeriods->SetCount(periodCount);
    if (aAvgPeriods)
    {
        aAvgPeriods->Clear();
        aAvgPeriods->SetCount(periodCount);
    }

    int prevEnd = 0;
    int summarized = 0;
    std::vector<int> firstMonths;
    firstMonths.reserve(static_cast<std::size_t>(periodCount));
    for (int i = 0; i < periodCount; ++i)
    {
        const int start = prevEnd + 1;
        if (start > count - 1)
            break;
        firstMonths.push_back(start);
        const int end =
            aMode == 1 ? std::min(start + 11, count - 1) : months.GetYearEndIndex(start, months.Items(start)->Year());
        TRetireValuesTimePeriod* summary = aPeriods->Items(i);
        SummarizePeriod(*summary, i, start, end);
        if (aAvgPeriods)
        {
            aAvgPeriods->Items(i)->AssignAveraged(*summary, end - prevEnd);
        }
        prevEnd = end;
        summarized = i + 1;
    }
    SummarizeTotals(*aPeriods, periodCount, summarized, prevEnd, firstMonths, aTotals, aAverages);
}

void TRetireSavingValues::SummarizePeriod(TRetireValuesTimePeriod& aSummary, int aIndex, int aStart, int aEnd)
{
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    aSummary.Assign(*months.Items(aEnd));
    // Added together rather than month by month: see AddPeriods.
    std::vector<const TRetireValuesTimePeriod*>& rows = FSummedMonths;
    rows.clear();
    for (int m = aStart; m < aEnd; ++m)
        rows.push_back(months.Items(m));
    aSummary.AddPeriods(rows.data(), static_cast<int>(rows.size()));
    if (aIndex == 0)
        aSummary.Accounts().AddTransfersFrom(months.Items(0)->Accounts());
}

void TRetireSavingValues::SummarizeTotals(const TRetireValuesTimePeriods& aPeriods, int aPeriodCount, int aSummarized,
                                          int aPrevEnd, const std::vector<int>& aFirstMonths,
                                          TRetireValuesTimePeriod* aTotals, TRetireValuesTimePeriod* aAverages)
{
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int count = months.Count();
    if (aTotals && aAverages)
    {
        aTotals->Clear();
        aAverages->Clear();
        if (aPeriodCount > 0)
        {
            if (aPrevEnd == count - 1 && aSummarized > 0)
                TotalFromSummaries(aPeriods, aSummarized, aFirstMonths, *aTotals);
            else
            {
                aTotals->Assign(*months.Items(count - 1));
                for (int m = count - 2; m >= 1; --m)
                    aTotals->AddPeriod(*months.Items(m));
                aTotals->Accounts().AddTransfersFrom(months.Items(0)->Accounts());
            }
            aAverages->AssignAveraged(*aTotals, count - 1);
        }
    }
}

void TRetireSavingValues::StartYearRows()
{
    // As SummarizePeriods lays out calendar-year rows.
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int count = months.Count();
    FYearRows = TYearRowsInLoop();
    FYearRows.Building = true;
    FYearRows.MonthCount = count;
    FYearRows.PeriodCount = count >= 2 ? months.Items(count - 1)->Year() - months.Items(1)->Year() + 1 : 0;
    FAnnualValues->Clear();
    FAnnualValues->SetCount(FYearRows.PeriodCount);
    FMonthlyAvgs->Clear();
    FMonthlyAvgs->SetCount(FYearRows.PeriodCount);
    FYearRows.FirstMonths.reserve(static_cast<std::size_t>(std::max(FYearRows.PeriodCount, 0)));
}

void TRetireSavingValues::SummarizeYearsThrough(int aLastMonth)
{
    if (!FYearRows.Building)
        return;
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int count = months.Count();
    if (count != FYearRows.MonthCount)
    {
        FYearRows.Building = false;
        return;
    }
    while (FYearRows.Summarized < FYearRows.PeriodCount)
    {
        const int start = FYearRows.PrevEnd + 1;
        if (start > count - 1 || start > aLastMonth)
            break;
        const int end = months.GetYearEndIndex(start, months.Items(start)->Year());
        if (end > aLastMonth)
            break;
        FYearRows.FirstMonths.push_back(start);
        TRetireValuesTimePeriod* summary = FAnnualValues->Items(FYearRows.Summarized);
        SummarizePeriod(*summary, FYearRows.Summarized, start, end);
        FMonthlyAvgs->Items(FYearRows.Summarized)->AssignAveraged(*summary, end - FYearRows.PrevEnd);
        FYearRows.PrevEnd = end;
        ++FYearRows.Summarized;
    }
}

void TRetireSavingValues::PostYearRowBalances(const TRetireAccount* aAct)
{
    // A summed row's record of an account is a copy of the record of the
    // row's last month when that month has one, at the same position (the
    // row starts as a copy of that month's records and summing only adds
    // records after them); otherwise it was made from the first month of
    // the row that has one. Summing adds incomes, never balances, so the
    // row's balance is that month record's; the row's average is a copy of
    // the row averaged, its records in the row's order, and averaging keeps
    // balances.
    if (!FYearRows.Building)
        return;
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int rows = FYearRows.Summarized;
    for (int p = 0; p < rows; ++p)
    {
        TRetireAccountIncomes& row = FAnnualValues->Items(p)->Accounts();
        const int first = FYearRows.FirstMonths[static_cast<std::size_t>(p)];
        const int last = p + 1 < rows ? FYearRows.FirstMonths[static_cast<std::size_t>(p + 1)] - 1 : FYearRows.PrevEnd;
        const TRetireAccountIncomes& lastMonth = months.Items(last)->Accounts();
        const int at = lastMonth.IndexOfAct(aAct);
        const int index = at >= 0 && at < row.Count() && row.Items(at)->Account() == aAct ? at : row.IndexOfAct(aAct);
        if (index < 0)
            continue;
        const TRetireAccountIncome* from = at >= 0 ? lastMonth.Items(at) : nullptr;
        for (int m = first; !from && m < last; ++m)
            from = months.Items(m)->Accounts().ByAct(aAct);
        if (!from)
            continue;
        row.Items(index)->SetBalance(from->Balance());
        TRetireAccountIncomes& average = FMonthlyAvgs->Items(p)->Accounts();
        TRetireAccountIncome* averaged = index < average.Count() && average.Items(index)->Account() == aAct
                                             ? average.Items(index)
                                             : average.ByAct(aAct);
        if (averaged)
            averaged->SetBalance(from->Balance());
    }
}

void TRetireSavingValues::FinishYearRows()
{
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    SummarizeYearsThrough(months.Count() - 1);
    if (!FYearRows.Building)
    {
        SummarizePeriods(2, FAnnualValues.get(), FRetireTotals.get(), FAverages.get(), FMonthlyAvgs.get());
        return;
    }
    SummarizeTotals(*FAnnualValues, FYearRows.PeriodCount, FYearRows.Summarized, FYearRows.PrevEnd,
                    FYearRows.FirstMonths, FRetireTotals.get(), FAverages.get());
}

void TRetireSavingValues::SummarizeWholeRetirement(TRetireValuesTimePeriod& aTotals, TRetireValuesTimePeriod& aAverages)
{
    // The months summed from the last back to the first, as the yearly
    // summaries' total has them (see TotalFromSummaries), so that the
    // totals and averages are those of a full summary.
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int count = months.Count();
    aTotals.Clear();
    aAverages.Clear();
    if (count < 2)
        return;
    aTotals.Assign(*months.Items(count - 1));
    for (int m = count - 2; m >= 1; --m)
        aTotals.AddPeriod(*months.Items(m));
    aTotals.Accounts().AddTransfersFrom(months.Items(0)->Accounts());
    aAverages.AssignAveraged(aTotals, count - 1);
}

void TRetireSavingValues::TotalFromSummaries(const TRetireValuesTimePeriods& aPeriods, int aCount,
                                             const std::vector<int>& aFirstMonths, TRetireValuesTimePeriod& aTotals)
{
    // The year rows hold every month once, so the total is their sum: a
    // month is added once, not once for its year and again for the total.
    // Money sums are exact, so the figures are those of the months added
    // one by one; what depends on the order the months come in is put the
    // way a sum of the months from the last back to the first has it.
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;
    const int count = months.Count();
    aTotals.Assign(*aPeriods.Items(aCount - 1));
    for (int i = aCount - 2; i >= 0; --i)
        aTotals.AddPeriod(*aPeriods.Items(i));

    // The accounts, and each account's incomes by request type, in the
    // order they first come when going back from the last month. Going
    // back stops when every one has been met (most are in the last year).
    TRetireAccountIncomes& accounts = aTotals.Accounts();
    // The placing of each account is found through the totals' own index
    // of records by account: the records are not reordered until the walk
    // is done, so a record's position there names its placing.
    struct TPlacing
    {
        TRetireAccountIncome* Record;
        int Types;
        int TypesPlaced;
        bool Placed;
    };
    std::vector<TPlacing> placing;
    placing.reserve(static_cast<std::size_t>(accounts.Count()));
    int open = 0;
    for (TRetireAccountIncome* record : accounts)
    {
        const int types = record->CashFlowTypes().Count();
        placing.push_back({record, types, 0, false});
        open += 1 + types;
    }
    // Whether the walk can place anything in the months of a year row: the
    // row has a record of every account its months have, with every request
    // type they have, so when each of its accounts and types is placed
    // already, the walk through its months would change nothing and they
    // are not read. (A walk of many accounts would otherwise reread most
    // of the table for one type met only in an early year.)
    const auto placesAnything = [&](const TRetireValuesTimePeriod& aRow) {
        for (const TRetireAccountIncome* record : aRow.Accounts())
        {
            const int index = accounts.IndexOfAct(record->Account());
            if (index < 0)
                continue;
            const TPlacing& at = placing[static_cast<std::size_t>(index)];
            if (at.Record->Account() != record->Account())
                continue;
            if (!at.Placed)
                return true;
            if (at.TypesPlaced == at.Types)
                continue;
            const TRetireAccountIncomeEntries placed = at.Record->CashFlowTypes();
            for (const TRetireActTaxInfo& info : record->CashFlowTypes())
            {
                int i = 0;
                while (i < at.TypesPlaced && placed.Items(i)->RequestType() != info.RequestType())
                    ++i;
                if (i == at.TypesPlaced)
                    return true;
            }
        }
        return false;
    };
    // The records in the order the walk first meets them.
    std::vector<int> order;
    order.reserve(placing.size());
    for (int p = aCount - 1; p >= 0 && open > 0; --p)
    {
        if (!placesAnything(*aPeriods.Items(p)))
            continue;
        const int first = aFirstMonths[static_cast<std::size_t>(p)];
        const int last = p + 1 < aCount ? aFirstMonths[static_cast<std::size_t>(p + 1)] - 1 : count - 1;
        for (int m = last; m >= first && open > 0; --m)
            for (const TRetireAccountIncome* record : months.Items(m)->Accounts())
            {
                const int index = accounts.IndexOfAct(record->Account());
                if (index < 0)
                    continue;
                TPlacing& at = placing[static_cast<std::size_t>(index)];
                if (at.Record->Account() != record->Account())
                    continue;
                if (!at.Placed)
                {
                    at.Placed = true;
                    order.push_back(index);
                    --open;
                }
                if (at.TypesPlaced == at.Types)
                    continue;
                for (const TRetireActTaxInfo& info : record->CashFlowTypes())
                    if (at.Record->MoveTypeTo(info.RequestType(), at.TypesPlaced))
                    {
                        ++at.TypesPlaced;
                        --open;
                    }
            }
    }
    // Met records first, in the order met; the others keep their order.
    for (int placed = 0; placed < static_cast<int>(order.size()); ++placed)
    {
        const int position = accounts.IndexOf(placing[static_cast<std::size_t>(order[placed])].Record);
        if (position != placed)
            accounts.Move(position, placed);
    }
    // Transfers and tax rates month by month, as that sum met them: the
    // rates of a row are not copied by Assign, so the last month's do not
    // count.
    accounts.ClearTransfers();
    for (int m = count - 1; m >= 0; --m)
        accounts.AddTransfersFrom(months.Items(m)->Accounts());
    accounts.ClearTaxRates();
    for (int m = count - 2; m >= 1; --m)
        accounts.AddTaxRates(months.Items(m)->Accounts());
}
