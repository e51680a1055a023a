#pragma once
// TdmPayProjPrint: the paycheck projection's results for the result pages
// and the reports. On top of one projection case (TRetireCalcs) whose
// person already carries the active scenario's paycheck
// (TPayProjRules::AssignPaycheckToClient, not as events) and the projection
// inputs, it derives
// - the accumulation table: the employer accounts from today to retirement
//   (UpdateAccumValues);
// - the distribution table: what they pay out each retirement year
//   (UpdateDistValues);
// - the zero-percent illustration: the TSA again at a 0 % gross return
//   less 2 % expenses (UpdateZeroPercent);
// - the cost of waiting: the total retirement balance and average payout
//   when the scenario's contributions start 0 to 5 years later, in half
//   years, instead of the current paycheck's (UpdateCTW).
//
//   TdmPayProjPrint dm([&](TClientSpouse cs, TPaycheckIllustrationType t) -> TPaycheck& { ... }, calcs);
//   dm.SetActivePerson(csClient);
//   dm.PreparePrint(pitProposed1);
//   dm.AccumYears().Last()->TotalBalance();    // at retirement
//   dm.CTWYears().Items(2)->BalanceDollarChange();   // the cost of a year's wait
//
// Contract:
// - Each update clears its own table first. Inputs the projection cannot
//   take (see CheckInputs) leave the tables empty, with the reasons in
//   Messages(); no table ever holds NaN or infinity.
// - The zero-percent and cost-to-wait updates change the shared case for a
//   while (plan fee, rates, contribution events and methods) and restore it
//   also when they fail, so the projection on screen is unchanged; the case
//   ends recalculated (or out of date after a failure). UpdateProjectionValues
//   does all three; when it fails, none of its tables is left from before.
// - Money in the tables is doubles in dollars.
//
// Window thread only. With a wait pool (SetWaitPool) the cost of waiting's
// waits, and UpdateZeroPercent's illustration, are projected on the pool's
// workers, each on a copy of the case, while the case itself is projected
// here; the rows, the tables, the case left behind and what a failure
// raises are those of the projections made one after another here. Only a
// case made of the classes the window's case holds goes to the workers
// (checked every update); any other is projected one after another here.
#include "core/PensionTypes.h"
#include "paycalc/PayProjRecords.h"
#include "paycheck/PaySetup.h"
#include "paycheck/PaycheckPrompts.h"

#include "core/types/ObjectList.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDCAccount;
class TDCRothAccount;
class TdmPayCalc;
class TEmployer;
class TPaycheck;
class TPayProjWaitPool;
class TRetireCalcs;
class TRetirePerson;
class TppDataPipeline;
class TppJITPipeline;

// Which contributions the owner assigns around the cost-to-wait baseline.
enum TPayProjScenario
{
    ppsSelected = 0,
    ppsCurrent = 1
};

// The kinds of prompt rows of the projection reports (stored templates read
// the ordinals; the names differ from the spelling elsewhere so as not to
// meet the paycheck prompts' own kinds).
enum TProjPromptType
{
    pjptNormal = 0,
    pjptMemo = 1,
    pjptRTF = 2,
    pjptHeader = 3
};

// One prompt row: a caption and its value, or a memo, rich text or header
// whose text is the prompt.
class TProjPromptItem
{
public:
    TProjPromptItem(const QString& aPrompt, const QString& aValue, TProjPromptType aType)
        : FValue(aValue), FPrompt(aPrompt), FPromptType(aType)
    {}
    const QString& Prompt() const { return FPrompt; }
    const QString& Value() const { return FValue; }
    TProjPromptType PromptType() const { return FPromptType; }

private:
    QString FValue;
    QString FPrompt;
    TProjPromptType FPromptType;
};

class TProjPromptItems : public TObjectList<TProjPromptItem>
{
public:
    TProjPromptItem* Add(const QString& aPrompt, const QString& aValue);
    TProjPromptItem* AddMemo(const QString& aMemo);
    TProjPromptItem* AddHeader(const QString& aCaption);
    TProjPromptItem* AddRTF(const QString& aStr);
};

// One account's contribution sentence.
class TPayContribDescrip
{
public:
    TPayContribDescrip(const QString& aActName, const QString& aContribDescrip)
        : FActName(aActName), FContribDescrip(aContribDescrip)
    {}
    const QString& ActName() const { return FActName; }
    const QString& ContribDescrip() const { return FContribDescrip; }

private:
    QString FActName;
    QString FContribDescrip;
};

class TPayContribDescrips : public TObjectList<TPayContribDescrip>
{
public:
    TPayContribDescrip* Add(const QString& aActName, const QString& aContribDescrip);
};

class TdmPayProjPrint;
using TPayProjAssignScenarioEvent = std::function<void(TdmPayProjPrint* aSender, TPayProjScenario aScenario)>;

class TdmPayProjPrint
{
public:
    // The paycheck of a person and scenario.
    using TPaycheckOf = std::function<TPaycheck&(TClientSpouse aCS, TPaycheckIllustrationType aType)>;

    // aCalcs' paychecks; aRetireCalcs is the projection case (not owned).
    TdmPayProjPrint(TdmPayCalc& aCalcs, TRetireCalcs& aRetireCalcs);
    TdmPayProjPrint(TPaycheckOf aPaycheckOf, TRetireCalcs& aRetireCalcs);
    ~TdmPayProjPrint();
    TdmPayProjPrint(const TdmPayProjPrint&) = delete;
    TdmPayProjPrint& operator=(const TdmPayProjPrint&) = delete;

    // All tables and report rows for aScenario, in the order the reports
    // need them.
    void PreparePrint(TPaycheckIllustrationType aScenario);
    // The report rows (PreparePrint runs them too).
    void UpdateContribDescrips();
    void UpdatePaycheckPrompts();
    void UpdateProjPrompts();
    // UpdateAccumValues, then UpdateDistValues.
    void UpdateAccumDistValues();
    void UpdateAccumValues();
    void UpdateDistValues();
    // With aScenario being PropScenario() and no OnAssignScenario callback
    // the waits run first and the projection that leaves the case current
    // gives the baseline row: a case out of date is projected once, not
    // before and after the waits.
    void UpdateCTW(TPaycheckIllustrationType aScenario);
    void UpdateZeroPercent(TPaycheckIllustrationType aScenario);
    // What UpdateAccumDistValues, UpdateCTW(aScenario) and
    // UpdateZeroPercent(aScenario) make, figure for figure, with the
    // proposal projected once: after the waits and the illustration, for
    // the tables, the case and the cost of waiting's first row. That takes
    // aScenario being PropScenario() and no OnAssignScenario callback;
    // otherwise the case is projected for the tables first and once more
    // after the illustration. PreparePrint uses it.
    void UpdateProjectionValues(TPaycheckIllustrationType aScenario);

    // Why the inputs cannot be projected (empty when they can): no date of
    // birth, retirement before today or after the life expectancy, rates of
    // return outside (-100 %, 50 %).
    QStringList CheckInputs();
    // The reasons of the last update that left its table empty.
    const QStringList& Messages() const { return FMessages; }

    TClientSpouse ActivePerson() const { return FCS; }
    void SetActivePerson(TClientSpouse aValue) { FCS = aValue; }
    TPaycheckIllustrationType PropScenario() const { return FPropScenario; }
    void SetPropScenario(TPaycheckIllustrationType aValue) { FPropScenario = aValue; }
    // The threads that project the waits and the illustration (not owned;
    // it must outlive its use here); null or a pool without threads: all
    // one after another on the case.
    TPayProjWaitPool* WaitPool() const { return FWaitPool; }
    void SetWaitPool(TPayProjWaitPool* aPool) { FWaitPool = aPool; }
    // How many waits of the last cost of waiting the pool's workers took
    // (0: the case projected them one after another).
    int WaitsOnWorkers() const { return FWaitsOnWorkers; }
    const TPayProjAssignScenarioEvent& OnAssignScenario() const { return FOnAssignScenario; }
    void SetOnAssignScenario(const TPayProjAssignScenarioEvent& aValue) { FOnAssignScenario = aValue; }

    const TPayProjAccumYears& AccumYears() const { return FAccumYears; }
    const TPayProjDistYears& DistYears() const { return FDistYears; }
    const TPayPrjoCTWYears& CTWYears() const { return FCTWYears; }
    const std::vector<int>& CTWRecordIndexes() const { return FCTWRecordIndexes; }
    const QString& CTWDescrip() const { return FCTWDescrip; }
    const TPayProjZeroRORPrompts& ZeroPercentPrompts() const { return FZeroPercentPrompts; }
    const TPayProjZeroPercentAccumYears& ZeroPercentAccumYears() const { return FZeroPercentAccumYears; }
    const TPayProZeroPercentDistYears& ZeroPercentDistYears() const { return FZeroPercentDistYears; }

    const TProjPromptItems& ProjPrompts() const { return FProjPrompts; }
    const TPayContribDescrips& ContribDescrips() const { return FContribDescrips; }
    // The narratives of the accumulation and of the distribution of the
    // TSA account ("N/A" for a distribution without months).
    QString AccumDescrip();
    QString DistDescrip();

    // The pipelines the projection report templates read, by the names
    // they use; owned by the module.
    std::vector<TppDataPipeline*> Pipelines() const;

    // Records of a summary view: every fifth row and the last.
    static int GetRecordCount(TPayProjectionShowing aViewType, int aRecordCount);
    // The table row of summary record aRecordIdx.
    static int GetSummaryModeIdx(int aRecordIdx, int aRecordCount);
    // A contribution row: normal while the sentence is shorter than 21
    // characters, else a memo of the prompt, ": " and the sentence.
    static void AddActPrompt(TProjPromptItems& aPrompts, const QString& aPrompt, const QString& aDescription);
    // The waiting time as the cost-to-wait report writes it: "Today", "½",
    // "2½", "3".
    static QString CTWYearsText(double aYearsToWait);

    // The projection person (client or spouse of the case).
    TRetirePerson& Person() const;
    TRetireCalcs& RetireCalcs() const { return FRetireCalcs; }
    TPaycheck& Paycheck(TPaycheckIllustrationType aType) const;

    // The cost-to-wait rows a report shows: waits of 0, 1/2, 1, 2, 3 and 5
    // years, cut to the rows there are, the last one always the last row.
    static std::vector<int> CTWReportIndexes(int aRowCount);

private:
    // The cost-to-wait narrative from the current and the chosen paycheck.
    QString BuildCTWDescrip(TPaycheck& aCurrent, TPaycheck& aSelected);
    // The totals of a cost-to-wait row: the defined-contribution accounts'
    // balances at retirement and every account's average monthly payout.
    void CTWTotals(double& aBalance, double& aAvgPayout);
    // UpdateCTW and UpdateZeroPercent; without aProjectCase the case is left
    // put back but out of date, for a projection that follows.
    void CostOfWaiting(TPaycheckIllustrationType aScenario, bool aProjectCase);
    void ZeroPercentValues(TPaycheckIllustrationType aScenario, bool aProjectCase);
    // The rows of the waits of half a year to five years into aRows, the
    // case put back afterwards but out of date. With aLeaveRunning the
    // waits may be left running on the pool's workers (true): the case is
    // put back once each worker has its copy, and BesideWaits gives their
    // rows.
    // With aCase (a copy of the case) the waits are projected one after
    // another on it and the case itself is left as it is.
    bool ProjectWaits(TPaycheckIllustrationType aScenario, TPayPrjoCTWYears& aRows, bool aLeaveRunning = false,
                      TRetireCalcs* aCase = nullptr);
    // The page's waits, with no workers, on the kept copy of the case when
    // the case comes projected: the case, never changed, is then its own
    // baseline and not projected again. False, with nothing done, when the
    // case is out of date (projected once either way) or the copy cannot be
    // made the same as the case. A failed wait leaves the case out of date,
    // as the waits on the case leave it.
    bool WaitsOnCopy(TPaycheckIllustrationType aScenario, TPayPrjoCTWYears& aRows);
    // The kept copy made the same as the case, when the case is projected,
    // no workers take the copies and the case's classes are proven
    // copyable; null otherwise.
    TRetireCalcs* CaseCopyForThisThread();
    // The waits 1 to aWaitCount started on the pool's workers, the case
    // ready for them (the contributions as events); returns once every
    // worker has its copy of the case. False, with nothing running, when a
    // copy cannot be made the same as the case.
    bool StartWaitsSideBySide(int aWaitCount, const TEmployer* aEmployer, std::size_t aEventCount);
    // Blocks until the started waits are done: their rows into aRows, or
    // the failure of the first wait that failed raised.
    void FinishWaits(TPayPrjoCTWYears& aRows);
    // aWork on this thread while the started waits run (aRunning), then
    // their rows into aRows. One after another the waits come first: when
    // one failed, aUndo puts back what aWork changed and the wait's failure
    // is raised; else aWork's failure, if any.
    void BesideWaits(bool aRunning, TPayPrjoCTWYears& aRows, const std::function<void()>& aWork,
                     const std::function<void()>& aUndo);
    // The case's accounts and projection out of date, as a failed wait
    // leaves them.
    void InvalidateCase();
    // ZeroPercentValues' illustration on a worker's copy of the case while
    // the case, left as it is, is projected here; false, with nothing done,
    // when the copy cannot be made the same as the case. The illustration
    // comes first, as one after another: its failure is raised before the
    // case's, with the case out of date as the illustration leaves it.
    bool ZeroPercentOnWorker();
    // ZeroPercentValues' illustration, with no workers, on the kept copy of
    // the case when the case comes projected: the case, never changed, is
    // then not projected again. False, with nothing done, when the case is
    // out of date (projected once either way) or the copy cannot be made
    // the same as the case. A failure leaves the case as the illustration
    // on the case leaves it.
    bool ZeroPercentOnCopy();
    // Clears the table and records the reasons when the inputs fail.
    bool InputsOk();
    void CreatePipelines();
    // The record counts of the pipelines from the tables.
    void UpdateRecordCounts();
    QVariant AccumField(const QString& aField, int aRow, bool aFirstRecord) const;
    QVariant PayoutField(const QString& aField, int aRow, bool aFirstRecord) const;

    TPaycheckOf FPaycheckOf;
    TRetireCalcs& FRetireCalcs;
    TClientSpouse FCS = csClient;
    TPaycheckIllustrationType FPropScenario = pitCurrent;
    TPayProjAccumYears FAccumYears;
    TPayProjDistYears FDistYears;
    TPayPrjoCTWYears FCTWYears;
    std::vector<int> FCTWRecordIndexes;
    QString FCTWDescrip;
    TPayProjZeroRORPrompts FZeroPercentPrompts;
    TPayProjZeroPercentAccumYears FZeroPercentAccumYears;
    TPayProZeroPercentDistYears FZeroPercentDistYears;
    TPayProjAssignScenarioEvent FOnAssignScenario;
    TPayProjWaitPool* FWaitPool = nullptr;
    int FWaitsOnWorkers = 0;
    // The waits started on the pool's workers and not yet finished.
    struct TWaitsOnWorkers;
    std::unique_ptr<TWaitsOnWorkers> FWaitsRunning;
    // The copy of the case ZeroPercentOnCopy and WaitsOnCopy project on,
    // kept from one update to the next: a copy made afresh costs far more
    // than one assigned over the last.
    std::unique_ptr<TRetireCalcs> FCaseCopy;
    QStringList FMessages;
    TProjPromptItems FProjPrompts;
    TPayContribDescrips FContribDescrips;
    std::vector<std::unique_ptr<TppJITPipeline>> FPipelines;
    TppJITPipeline* FplPayProjPrompts = nullptr;
    TppJITPipeline* FplActGrowth = nullptr;
    TppJITPipeline* FplActGrowthSummary = nullptr;
    TppJITPipeline* FplActPayout = nullptr;
    TppJITPipeline* FplActPayoutSummary = nullptr;
    TppJITPipeline* FplCostToWait = nullptr;
    TppJITPipeline* FplPayContribInfo = nullptr;
    TppJITPipeline* FplPayProjZeroPercentAccum = nullptr;
    TppJITPipeline* FplPayProjZeroPercentDist = nullptr;
};
