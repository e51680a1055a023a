// The defined-benefit account in a projection: Calculate, then 40 years of
// monthly requests (480), as the driver asks for them.
//
// BM_DBAccountYear40 (target under 200 µs): a plan without scripts.
// BM_DBAccountYear40Scripted: the same plan with a script on the crediting
// hook (run once per calculation) and on the payment hook (run for every
// paying month). The counter "per_hook_call_us" is the time above the plan
// without scripts divided by the hook calls of one run (target under
// 5 µs); it reads the plain plan's time from the first benchmark, so run
// both together.
#include "bench/BenchMain.h"
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/CustomPensionCalc.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString PlanText =
    QStringList{
        u"[Main]"_s,
        u"PlanType=1"_s,
        u"PlanName=Bench County Retirement"_s,
        u"[Crediting]"_s,
        u"VERSION=1"_s,
        u"[CreditingMethod_0]"_s,
        u"Years=3"_s,
        u"Method=3"_s,
        u"Count=1"_s,
        u"[CreditingMethod_0A]"_s,
        u"Year=99"_s,
        u"Crediting=2"_s,
        u"[COLA]"_s,
        u"[COLAReqs]"_s,
        u"Method=2"_s,
        u"Month=0"_s,
        u"Rate=2"_s,
        u"Count=0"_s,
        u"[NormalRequire]"_s,
        u"Count=1"_s,
        u"[NormalRequire0]"_s,
        u"Age=65"_s,
        u"[EarlyRequire]"_s,
        u"Allow=1"_s,
        u"Count=1"_s,
        u"[EarlyRequire0]"_s,
        u"Age=55"_s,
        u"[EarlyPenalty]"_s,
        u"Method=1"_s,
        u"Count=1"_s,
        u"[EarlyPenalty0]"_s,
        u"Months=120"_s,
        u"Penalty=0.5"_s,
        u"[Options]"_s,
        u"Count=1"_s,
        u"[PrimaryOption]"_s,
        u"Name=Single Life"_s,
        u"[Option1]"_s,
        u"Name=Joint and 50% Survivor"_s,
        u"SpousePercent=50"_s,
        u"VERSION=1"_s,
        u"OptionRequiresSpouseDOB=1"_s,
        u"ClientAges=60,62,64"_s,
        u"SpouseAges=58,60,62"_s,
        u"OptionValues60=90,90,90"_s,
        u"OptionValues62=90,90,90"_s,
        u"OptionValues64=90,90,90"_s,
    }
        .join(u"\r\n"_s);

void AddScript(TPensionPlan& aPlan, TCustomPensionCalcTypes aHook, const QString& aText)
{
    QByteArray bytes = aText.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    aPlan.CustomPensionCalcs().AddCalc(aHook, true, &buffer);
}

// A client retiring at 62 with 25 years of service, a spouse, and the
// account joined to them.
struct TBenchCase
{
    explicit TBenchCase(bool aScripted) : Clock(EncodeDate(2026, 6, 15))
    {
        Client = Persons.AddPerson(&Mgr, &Life, csClient);
        Client->SetDOB(EncodeDate(1966, 5, 31));
        Client->SetDOE(EncodeDate(2003, 6, 1));
        Client->SetRetireAgeInt(62);
        Client->SetRetireMonth(5);
        Spouse = Persons.AddPerson(&Mgr, &Life, csSpouse);
        Spouse->SetDOB(EncodeDate(1968, 5, 31));
        Client->SetHasSpouse(true);
        Spouse->SetHasSpouse(true);
        TMemIniFile ini;
        ini.SetText(PlanText);
        std::unique_ptr<TPensionPlan> plan = TPensionFactory().CreatePension(7001, ini);
        if (aScripted)
        {
            AddScript(*plan, cpcAfterCrediting, u"procedure Calculate; begin end;\nbegin end."_s);
            AddScript(*plan, cpcAfterRequestFunds,
                      u"var Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge, aSpouseCurrAge;\n"
                      "procedure Calculate; begin if Granted < 0 then Granted := 0; end;\nbegin end."_s);
        }
        Act = std::make_unique<TDBAccount>(&Mgr, Client);
        Act->SetPlan(std::move(plan));
        Act->Initialize();
        Act->SetFAS(Currency(80000));
        Act->SetActiveOptionIdx(1);
    }

    // One projection: Calculate, then 480 month ends from the start date.
    Currency Run()
    {
        Act->Changed();
        Act->Calculate();
        Currency total;
        TDateTime prev = LastDayOfMonthDate(IncMonth(Act->DistStartDate(), -1));
        TDateTime date = Act->DistStartDate();
        for (int i = 0; i < 480; ++i)
        {
            TRetirePersonMonth month;
            Client->InitPersonMonth(month, date, prev);
            double taxable = 0;
            total += Act->RequestFunds(month, taxable);
            prev = date;
            date = LastDayOfMonthDate(IncMonth(date, 1));
        }
        return total;
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    TRetirePersons Persons;
    TRetirePerson* Client = nullptr;
    TRetirePerson* Spouse = nullptr;
    std::unique_ptr<TDBAccount> Act;
};

double PlainSeconds = 0;

double TimeRuns(benchmark::State& aState, TBenchCase& aCase)
{
    double seconds = 0;
    for (auto _ : aState)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(aCase.Run());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return aState.iterations() ? seconds / static_cast<double>(aState.iterations()) : 0;
}

void BM_DBAccountYear40(benchmark::State& aState)
{
    TBenchCase bench(false);
    PlainSeconds = TimeRuns(aState, bench);
    aState.counters["run_us"] = PlainSeconds * 1e6;
}

void BM_DBAccountYear40Scripted(benchmark::State& aState)
{
    TBenchCase bench(true);
    const double seconds = TimeRuns(aState, bench);
    // One crediting hook per calculation, one payment hook per paying month
    // (every month but the start date's).
    const double hookCalls = 1 + 479;
    aState.counters["run_us"] = seconds * 1e6;
    aState.counters["per_hook_call_us"] = (seconds - PlainSeconds) / hookCalls * 1e6;
}

}   // namespace

BENCHMARK(BM_DBAccountYear40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBAccountYear40Scripted)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
