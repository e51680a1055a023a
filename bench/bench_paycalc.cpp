// The Paycheck calculator window (targets: opening on a client under
// 200 ms; a full recalculation of the three compared paychecks of a client
// and a spouse under 1 ms; the net-taxable solver under 5 ms): the window
// built and loaded on a married client whose two paychecks are stored with
// an employer paying every two weeks; one edit of each person's pay in the
// input column, after which the window makes the person's proposals copies
// again and recalculates and shows the current paycheck and two proposals;
// and the income range that withholds a wanted federal amount, on a copy of
// the client's paycheck.
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaycheck.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "core/ui/LayoutLAF.h"
#include "database/Masterdm.h"
#include "paycalc/NetTaxableSolver.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "reports/ReportsRegistration.h"

#include <QApplication>
#include <QCheckBox>

namespace {

constexpr int BenchEmployerID = 500;

// A married client of a new database with an employer paying every two
// weeks (no state table) and both persons' paychecks stored: the client
// 3,000.00, the spouse 2,200.00, each on the current Form W-4. False
// (skipped) when the database or the embedded tables are missing.
bool PrepareCouple(benchmark::State& state, const QTemporaryDir& aDir, TDBAccess& aDB,
                   std::unique_ptr<TdmMaster>& aMaster)
{
    if (!PreparePaycheckBench(state) || !ConnectNewClientDatabase(state, aDir, aDB))
        return false;
    FreeConfig();
    RegisterSettingsClasses(ReportsSettingsRegistrations());
    RegisterSettingsClasses(PaycheckSettingsRegistrations());
    aDB.ExecuteSQL(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                                  "WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)")
                       .arg(BenchEmployerID),
                   true);
    aMaster = std::make_unique<TdmMaster>(aDB);
    aMaster->LoginAgent(false, false, QString(), QString());
    // Three columns: the current paycheck and two proposals.
    GetConfigAs<TPaySetup>(QStringLiteral("Paycheck"))->SetInitialCalc(pp1Proposed1);
    GetConfigAs<TPaySetup>(QStringLiteral("Paycheck"))->SetInitialCheckCount(3);
    aMaster->LoadFile(aMaster->AddClient());
    TfrmPayCalc window(*aMaster);
    bool go = true;
    window.LoadClient(go);
    const auto enter = [&window](double aIncome) {
        window.PayData()->icbEmployer->SetEditValue(BenchEmployerID);
        window.PayData()->chkFedUsePre2020W4->setChecked(false);
        window.PayData()->curIncome->SetValue(aIncome);
    };
    enter(3000);
    window.AddSpousePaycheck();
    enter(2200);
    window.BeforeSave();
    return go;
}

// The couple's database, the main data module and the program's looks, as
// the benchmarks of the window need them; Window opens the calculator on
// the client.
struct TCoupleBench
{
    TLayoutLAFOwner Looks;
    TFixedClock Clock{EncodeDate(2026, 3, 2)};
    QTemporaryDir Dir;
    TDBAccess DB;
    std::unique_ptr<TdmMaster> Master;

    bool Prepare(benchmark::State& state) { return PrepareCouple(state, Dir, DB, Master); }
    std::unique_ptr<TfrmPayCalc> Window() const
    {
        auto window = std::make_unique<TfrmPayCalc>(*Master);
        bool go = true;
        window->LoadClient(go);
        return window;
    }
    ~TCoupleBench()
    {
        Master.reset();
        FreeConfig();
    }
};

void BM_PayCalcOpenOnClient(benchmark::State& state)
{
    TCoupleBench bench;
    if (!bench.Prepare(state))
        return;
    Currency net;
    for (auto _ : state)
    {
        net = bench.Window()->dmPayCalc().Paycheck(csClient, pitCurrent).NetPay();
        benchmark::DoNotOptimize(net);
    }
    if (net <= Currency())
        state.SkipWithError("the stored paycheck was not read");
}
BENCHMARK(BM_PayCalcOpenOnClient)->Unit(benchmark::kMillisecond);

// Per iteration both persons' pay is edited once: the window resets the
// person's proposals to the edited paycheck, recalculates the three
// compared paychecks and shows them (two persons, three paychecks each).
void BM_PayCalcRecalculatesThreeChecksOfTwoPersons(benchmark::State& state)
{
    TCoupleBench bench;
    if (!bench.Prepare(state))
        return;
    const std::unique_ptr<TfrmPayCalc> window = bench.Window();
    if (window->PayCalcs()->VisiblePaycheckCount() != 3 || !window->dmPayCalc().HasSpousePaycheck())
    {
        state.SkipWithError("the window does not compare three paychecks of two persons");
        return;
    }
    double delta = 0;
    for (auto _ : state)
    {
        delta = delta > 0 ? 0 : 0.5;
        window->SetActivePerson(csClient);
        window->PayData()->curIncome->SetValue(3000 + delta);
        window->SetActivePerson(csSpouse);
        window->PayData()->curIncome->SetValue(2200 + delta);
    }
    benchmark::DoNotOptimize(window->dmPayCalc().Paycheck(csSpouse, pitProposed2).NetPay());
}
BENCHMARK(BM_PayCalcRecalculatesThreeChecksOfTwoPersons)->Unit(benchmark::kMillisecond);

// The switches of person alone, to be taken off the figure above.
void BM_PayCalcSwitchesPersons(benchmark::State& state)
{
    TCoupleBench bench;
    if (!bench.Prepare(state))
        return;
    const std::unique_ptr<TfrmPayCalc> window = bench.Window();
    for (auto _ : state)
    {
        window->SetActivePerson(csClient);
        window->SetActivePerson(csSpouse);
    }
}
BENCHMARK(BM_PayCalcSwitchesPersons)->Unit(benchmark::kMillisecond);

// The income range per check that withholds 180.00 of federal tax for a
// married filer on the current Form W-4, paid every two weeks in 2026.
void BM_NetTaxableSolverFederal(benchmark::State& state)
{
    if (!PreparePaycheckBench(state))
        return;
    TFixedClock clock(EncodeDate(2026, 3, 2));
    auto er = BenchBiweeklyEmployer(0);
    TPaycheck pay;
    pay.SetEmployer(er.get());
    pay.SetIncome(Currency(3000));
    pay.SetFedUsePre2020W4(false);
    pay.SetFedStatus(QStringLiteral("M"));
    TNetTaxableSolver solver;
    solver.Init(pay);
    solver.SetUseState(false);
    TNetTaxableRange range;
    for (auto _ : state)
    {
        solver.Apply(solver.LoadedStatus(), 26, solver.DefaultYearID());
        range = solver.Solve(Currency(180));
        benchmark::DoNotOptimize(range.Lo);
    }
    if (!range.Solved())
        state.SkipWithError(range.Error.toStdString().c_str());
}
BENCHMARK(BM_NetTaxableSolverFederal)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
