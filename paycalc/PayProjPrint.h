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
//   ends recalculated (or out of date after a failure).
// - Money in the tables is doubles in dollars.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "paycalc/PayProjRecords.h"
#include "paycheck/PaycheckPrompts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDCAccount;
class TDCRothAccount;
class TdmPayCalc;
class TEmployer;
class TPaycheck;
class TRetireCalcs;
class TRetirePerson;

// Which contributions the owner assigns around the cost-to-wait baseline.
enum TPayProjScenario
{
    ppsSelected = 0,
    ppsCurrent = 1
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

    // All tables for aScenario, in the order the reports need them.
    void PreparePrint(TPaycheckIllustrationType aScenario);
    // UpdateAccumValues, then UpdateDistValues.
    void UpdateAccumDistValues();
    void UpdateAccumValues();
    void UpdateDistValues();
    void UpdateCTW(TPaycheckIllustrationType aScenario);
    void UpdateZeroPercent(TPaycheckIllustrationType aScenario);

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
    // Clears the table and records the reasons when the inputs fail.
    bool InputsOk();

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
    QStringList FMessages;
};
