#pragma once
// One participant's contribution analysis, computed completely: the
// one-person projection case built from the prepared paycheck, the
// employer's defined-contribution plan and the layout; the paycheck
// illustration (TBPPaycheckValues); and the projections of the plan account
// once per contribution column and per rate of return into the
// participant's TBPClient: accumulation blocks (balances at chosen years
// and at retirement), cost-of-waiting tables (what starting the column's
// contribution later costs at retirement) and payout tables (the monthly
// income the balance at retirement pays by payout method and payout rate).
//
//   TBPClientCalculator calc(layout, printing);   // one per worker, reused
//   calc.Calculate(client, paycheck);             // illustration, then projections
//   client.AccumGroup().Retirement();             // the block at retirement
//
// Contract:
// - The layout and the printing settings are only read and must outlive
//   the object; the Gap Analysis settings ("PENSION_CONFIG": whether the
//   contribution limits are indexed) are read once, when it is made. An
//   object keeps nothing of a participant between calls: one object serves
//   any number of participants in turn, on one thread at a time.
// - The projection case is made for the participant and freed when its
//   values are done, also when the engine raises; the account's
//   contribution methods and the ending balance to keep are restored on
//   every path of the projections.
// - Exceptions of the projection engine and of the illustration leave
//   Calculate (the run logs them).
// - Model code: the years of the accumulation table count from the
//   client's Today, never from the clock.
#include "batch/BPRecords.h"
#include "batch/BatchPaycheckValues.h"
#include <QString>

#include <memory>
#include <vector>

class TBPPrintingConfig;
class TBPReportLayout;
class TCashContribDepositInc;
class TDCAccount;
class TDCRothAccount;
class TPaycheck;
class TPensionConfig;
class TRetireCalcs;
class TRetirePersonKind;

// "½ Year", "1 Year", "1½ Year", "2 Years", "2.5 Years" ...: the title of a
// cost-of-waiting row.
QString GetYearsToWaitText(double aYears);

class TBPClientCalculator
{
public:
    // aPensionConfig: the Gap Analysis settings; null reads the agent's
    // "PENSION_CONFIG" (the limits are indexed when there is none), which
    // only the run's thread may do: a worker's calculator is made there
    // or given the settings.
    TBPClientCalculator(const TBPReportLayout& aLayout, const TBPPrintingConfig& aPrintConfig,
                        const TPensionConfig* aPensionConfig = nullptr);
    ~TBPClientCalculator();
    TBPClientCalculator(const TBPClientCalculator&) = delete;
    TBPClientCalculator& operator=(const TBPClientCalculator&) = delete;

    const TBPReportLayout& Layout() const { return FLayout; }
    TBPPaycheckValues& PaycheckValues() { return FValues; }
    bool IndexContribLimits() const { return FIndexContribLimits; }

    // The participant's report values: RunClientCalcs.
    void Calculate(TBPClient& aClient, TPaycheck& aPaycheck) { RunClientCalcs(aClient, aPaycheck); }

    // Builds the projection case, decides RothIncludeProj, fills the
    // illustration, then the projections; frees the case.
    void RunClientCalcs(TBPClient& aClient, TPaycheck& aPaycheck);
    // The participant's one-person projection case: the person, the plan
    // account and its Roth part set from the paycheck, the employer's plan
    // and the layout; decides the client's RothIncludeProj (the paycheck's
    // Roth contributions are cleared without it). Raises when the paycheck
    // has no employer or the plan gives no account.
    std::unique_ptr<TRetireCalcs> CreateCase(TBPClient& aClient, TPaycheck& aPaycheck);
    // Whether the Roth account takes part in the illustration and the
    // projections (the client's RothIncludeProj).
    bool RothInIllustration(const TBPClient& aClient, TPaycheck& aPaycheck) const;
    // The participant's accumulation, cost of waiting and payouts into the
    // client's AccumGroup; nothing with the accumulation type "none".
    void RunProjectionsForClient(TRetireCalcs& aCalcs, TPaycheck& aPaycheck, TBPClient& aClient);

    // ---- the tables' rows, usable on their own
    // The years of the accumulation table for a participant aYearsToRetire
    // years from retirement (the layout's years, sorted, those beyond
    // retirement removed from the end); empty without non-retirement years.
    std::vector<int> AccumYears(double aYearsToRetire) const;
    // The block of the retirement flag (always set when abridged) and aKey;
    // created with its header row and one row per year or rate when
    // missing (aCreated then true). aYears: the rows' years when the left
    // column shows years.
    TBPAccumGroup* FindAccumGroup(TBPClient& aClient, bool aIsRetire, bool& aCreated, double aKey,
                                  const std::vector<int>& aYears);
    // One cell of column aColumn: the block's row of aActType and aRowKey.
    TBPAccumGroup* AddAccumValue(TBPClient& aClient, bool aIsRetire, double aValue,
                                 const TPaycheckContribColumn& aColumn, double aRowKey, double aGroupKey,
                                 TBPActType aActType, const std::vector<int>& aYears);
    // One cell of the cost-of-waiting table of rate aRate; aValue below 0
    // shows "N/A".
    void AddCostToWaitValue(TBPClient& aClient, bool aPercent, double aValue, double aYearsToWait, double aRate,
                            TBPRetireAccumGroup& aRetireGroup);

    // The layout's yearly increase on aIncrease, scaled by aFactor (nothing
    // unless aFactor is above 0).
    void SetLayoutAutoInc(TCashContribDepositInc& aIncrease, double aFactor) const;

private:
    // The plan account the case's person was given; raises when none.
    TDCAccount& Account(TRetireCalcs& aCalcs) const;
    bool LeftColumnIsYears() const;

    const TBPReportLayout& FLayout;
    TBPPaycheckValues FValues;
    bool FIndexContribLimits = true;
    std::unique_ptr<TRetirePersonKind> FPersonKind;
};
