// A federal employee's whole projection: one FERS employee (regular), born
// 31 May 1966, hired 1 June 1996, retiring at 61 on 31 May 2027 with 31
// years of service, so the annuity starts at once and the FERS supplement
// (from an entered Social Security income at 62) pays until 62. The
// pre-tax and the Roth TSP accounts are both in use on L 2030 with
// balances, biweekly contributions of a percent of pay and the FERS agency
// contributions; FEGLI carries Basic, Option A and Option B (three
// multiples) to age 100.
//
// BM_FederalProjectionToAge100 (target under 2 ms): the account's
// Calculate (which projects the TSP pair paycheck by paycheck and
// calculates the supplement and FEGLI), then every month end from
// retirement to age 100 (469 months) asked of the annuity, the supplement
// and both TSP accounts, as the driver asks them. The months are built once
// beforehand, as the driver builds them for all the accounts of a case.
// Every iteration changes the TSP balance by a cent, so the pair is
// projected again as after an agent's edit.
#include "bench/BenchMain.h"
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "federal/FEGLI.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "federal/TSPAccount.h"
#include "federal/TSPAccumulators.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A high-3 FERS plan that leaves the retirement rules to the account.
class TBenchFederalLookup : public IPensionPlanLookup
{
public:
    TBenchFederalLookup()
    {
        TMemIniFile ini;
        ini.SetText(u"[Main]\r\nPlanType=1\r\nPlanName=FERS Annuity\r\nPlanShortName=FERS\r\n"
                    "[Config]\r\nYOSMethod=%1\r\n"
                    "[Crediting]\r\nVERSION=1\r\n"
                    "[CreditingMethod_0]\r\nYears=3\r\nMethod=3\r\nCount=1\r\n"
                    "[CreditingMethod_0A]\r\nYear=99\r\nCrediting=1\r\n"
                    "[Options]\r\nCount=0\r\n"
                    "[PrimaryOption]\r\nName=Basic Annuity\r\n"_s.arg(int(pymFederal)));
        FPlan = TPensionFactory().CreatePension(FED_PLAN_FERS, ini);
    }
    TPensionPlan* GetPensionPlan(int aPlanID) override { return aPlanID == FED_PLAN_FERS ? FPlan.get() : nullptr; }
    std::unique_ptr<TDCPlan> LoadCustomDCPlan(int) override { return nullptr; }

private:
    std::unique_ptr<TPensionPlan> FPlan;
};

struct TBenchCase
{
    TBenchCase() : Clock(EncodeDate(2026, 6, 15))
    {
        RegisterPlanFundTypes();
        InstallTSPLifeCycleFunds();
        InstallFederalAccounts();
        FPrevious = SetPensionPlanLookup(std::make_unique<TBenchFederalLookup>());

        Client = Persons.AddPerson(&Mgr, &Life, csClient);
        Client->SetFirstName(u"Dana"_s);
        Client->SetDOB(EncodeDate(1966, 5, 31));
        Client->SetDOE(EncodeDate(1996, 6, 1));
        Client->SetRetireDate(EncodeDate(2027, 5, 31));
        Client->SetRetireLifeExpectMethod(lemAge);
        Client->SetRetireLifeExpectAgeData(100);
        Client->SetPayrollIncome(Currency(4200));   // every two weeks
        Client->SetPayPerYear(26);
        Client->SetRaises(2);
        Client->SetPlanID(FED_PLAN_FERS);
        Act = dynamic_cast<TFederalAccount*>(Client->DBAct());
        if (!Act)
            return;
        Act->SetFASMethod(fasmManual);
        Act->SetFASManual(Currency(108000));
        Act->SetEmployeeType(fetRegular);
        Act->Supplement().SetSSAge62Method(fssmEntered);
        Act->Supplement().SetSSAge62Value(Currency(2100));

        TTSPAccount& tsp = Act->TSPAct();
        TTSPRothAccount& roth = Act->TSPRothAct();
        roth.SetUseRothAct(true);
        tsp.SetFundID(2030);
        tsp.FundRates().Add(tspG, 4);
        tsp.FundRates().Add(tspF, 4.5);
        tsp.FundRates().Add(tspC, 9);
        tsp.FundRates().Add(tspS, 9.5);
        tsp.FundRates().Add(tspI, 8);
        tsp.SetBalance(Currency(410000));
        tsp.SetContribPercent(8);
        roth.SetBalance(Currency(65000));
        roth.SetContribPercent(4);
        // Both pay a fixed share of the balance a year from retirement on.
        for (TTSPBaseAccount* payer : {static_cast<TTSPBaseAccount*>(&tsp), static_cast<TTSPBaseAccount*>(&roth)})
        {
            payer->SetPayoutMethod(rpmPercentOfAct);
            payer->SetPayoutPercent(4);
            payer->SetPayoutROR(5);
        }

        // The account fills FEGLI's birth date, pay, raises and retirement
        // from the person; the coverage is FEGLI's own.
        TFEGLIClass& fegli = Act->FEGLI();
        fegli.SetYearsAfterRetire(39);   // to age 100
        fegli.SetBasicCoverage(true);
        fegli.SetBasicAge65Reduction(br75Percent);
        fegli.SetOptionACoverage(true);
        fegli.SetOptionBCoverage(true);
        fegli.SetOptionBMultiplier(3);
        fegli.SetOptionBAge65ReduceMethod(fmrAll);

        // The driver's months: from the retirement month end to age 100.
        TDateTime prev = LastDayOfMonthDate(IncMonth(Client->RetireDate(), -1));
        TDateTime date = Client->RetireDate();
        const TDateTime last = IncDateByYears(Client->DOB(), 100);
        while (date <= last)
        {
            Months.emplace_back();
            Client->InitPersonMonth(Months.back(), date, prev);
            prev = date;
            date = LastDayOfMonthDate(IncMonth(date, 1));
        }
    }
    ~TBenchCase() { SetPensionPlanLookup(std::move(FPrevious)); }
    TBenchCase(const TBenchCase&) = delete;
    TBenchCase& operator=(const TBenchCase&) = delete;

    struct TTotals
    {
        Currency Annuity;
        Currency Supplement;
        Currency TSP;
        Currency Roth;
        int FEGLIRows = 0;
    };

    // One projection: the requests of the last run cleared (as the driver
    // does for every account of the person before it starts), the account
    // (with the TSP pair, the supplement and FEGLI), then every month end
    // for the four paying accounts.
    TTotals Run()
    {
        TTotals totals;
        Client->ResetRequests();
        Act->Changed();
        Act->Calculate();
        totals.FEGLIRows = Act->FEGLI().Paychecks().Count();
        TTSPAccount& tsp = Act->TSPAct();
        TTSPRothAccount& roth = Act->TSPRothAct();
        TFedSupplemental& supplement = Act->Supplement();
        for (TRetirePersonMonth& month : Months)
        {
            double taxable = 0;
            totals.Annuity += Act->RequestFunds(month, taxable);
            totals.Supplement += supplement.RequestFunds(month, taxable);
            totals.TSP += tsp.RequestFunds(month, taxable);
            totals.Roth += roth.RequestFunds(month, taxable);
        }
        return totals;
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    TRetirePersons Persons;
    TRetirePerson* Client = nullptr;
    TFederalAccount* Act = nullptr;
    std::vector<TRetirePersonMonth> Months;

private:
    std::unique_ptr<IPensionPlanLookup> FPrevious;
};

void BM_FederalProjectionToAge100(benchmark::State& aState)
{
    TBenchCase bench;
    if (!bench.Act)
    {
        aState.SkipWithError("the FERS plan made no federal account");
        return;
    }
    // Checked once: a run where a part pays nothing measures an empty run.
    const TBenchCase::TTotals check = bench.Run();
    if (check.Annuity <= Currency() || check.Supplement <= Currency() || check.TSP <= Currency() ||
        check.Roth <= Currency() || check.FEGLIRows == 0 || !bench.Act->FEGLI().ErrorMsgs().isEmpty())
    {
        aState.SkipWithError("a part of the projection paid nothing");
        return;
    }
    // A second run must give the same figures: nothing of the last run may
    // be carried into the next.
    const TBenchCase::TTotals again = bench.Run();
    if (again.Annuity != check.Annuity || again.Supplement != check.Supplement || again.TSP != check.TSP ||
        again.Roth != check.Roth || again.FEGLIRows != check.FEGLIRows)
    {
        aState.SkipWithError("a second run gave other figures than the first");
        return;
    }
    TTSPAccount& tsp = bench.Act->TSPAct();
    const Currency balance = tsp.Balance();
    int i = 0;
    for (auto _ : aState)
    {
        tsp.SetBalance(balance + Currency((++i % 2) / 100.0));
        benchmark::DoNotOptimize(bench.Run());
    }
    aState.counters["months"] = static_cast<double>(bench.Months.size());
    aState.counters["paychecks"] = static_cast<double>(tsp.PreRetireValues().ItemizedValues().Count());
    aState.counters["annuity"] = check.Annuity.ToDouble();
    aState.counters["supplement"] = check.Supplement.ToDouble();
    aState.counters["tsp"] = check.TSP.ToDouble();
    aState.counters["roth"] = check.Roth.ToDouble();
}

}   // namespace

BENCHMARK(BM_FederalProjectionToAge100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
