// The plan factory's build of one defined-benefit plan from its definition
// text (target under 300 us): a text of about 40 sections (the common
// sections, employee contributions, two crediting methods with their items,
// COLA, deferred retirement, normal and early retirement rules and
// penalties, the primary option, three survivor options of which one holds
// an option table by client and spouse age, the eight terminology sections,
// the printing configuration) and three plan scripts, which the build loads
// without compiling (InitializePlan finds no initialization script).
// The text is parsed once; each iteration builds a plan from it and frees it.
// Argument: the number of plan scripts (3, and 0 to show the reading alone);
// BM_EmptyDBPlan is the plan object without any text.
#include "bench/BenchMain.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString Script(int aHook)
{
    return EncodeINIValue(u"procedure Hook%1;\r\nvar i: Integer;\r\nbegin\r\n"
                          "  for i := 1 to 10 do\r\n    gv_Total := gv_Total + i * 1.5;\r\n"
                          "  if gv_Total > 100 then\r\n    gv_Total := 100;\r\nend;\r\n"_s.arg(aHook));
}

QString PlanText(int aScripts)
{
    QStringList t;
    t << u"[Main]"_s << u"PlanType=1"_s << u"PlanName=Harbor County Employees Retirement Plan (Tier 2)"_s
      << u"PlanCategory=1"_s << u"StateID=23"_s;
    t << u"[PlanGroup]"_s << u"PrimaryID=4"_s << u"SecondaryID=7"_s << u"Name=County Plans"_s;
    t << u"[Config]"_s << u"HasDOEStart=1"_s << u"DOEStart=36526"_s << u"AllowAddYOS=1"_s << u"AllowAddFunds=1"_s;
    t << u"[EEContrib]"_s << u"ContribPreTax=1"_s << u"Contribution Method=1"_s << u"Percent=6"_s
      << u"BenePkgAsIncome=1"_s;
    t << u"[CustomCalcs]"_s << u"Count=%1"_s.arg(aScripts) << u"RetireLumpSum=0"_s;
    const int hooks[] = {0, 3, 7};
    for (int n = 0; n < aScripts; ++n)
        t << u"[CustomCalcs%1]"_s.arg(n) << u"Override=1"_s << u"CalcType=%1"_s.arg(hooks[n])
          << u"TMSScript="_s + Script(hooks[n]);
    t << u"[Crediting]"_s << u"VERSION=1"_s << u"Count=2"_s;
    for (int m = 0; m < 2; ++m)
    {
        t << u"[CreditingMethod_%1]"_s.arg(m) << u"Years=5"_s << u"MaxPercent=75"_s << u"Method=2"_s << u"Count=3"_s;
        for (int i = 0; i < 3; ++i)
            t << u"[CreditingMethod_%1%2]"_s.arg(m).arg(QChar(u'A' + i)) << u"Year=%1"_s.arg(10 + 10 * i)
              << u"Crediting=%1"_s.arg(1.5 + 0.25 * i);
    }
    t << u"[COLA]"_s << u"AllowUserOverride=1"_s;
    t << u"[COLAReqs]"_s << u"Method=2"_s << u"Month=7"_s << u"Rate=2"_s << u"Count=0"_s;
    t << u"[DeferredRetirement]"_s << u"PlanAllows=1"_s << u"CalcsOccur=1"_s;
    t << u"[NormalRequire]"_s << u"Count=2"_s;
    t << u"[NormalRequire0]"_s << u"Age=65"_s << u"YOS=5"_s;
    t << u"[NormalRequire1]"_s << u"Age=60"_s << u"YOS=30"_s;
    t << u"[EarlyRequire]"_s << u"Count=1"_s;
    t << u"[EarlyRequire0]"_s << u"Age=55"_s << u"YOS=10"_s;
    t << u"[EarlyPenalty]"_s << u"Method=2"_s << u"EarlyCalcAge=62"_s << u"Count=2"_s;
    t << u"[EarlyPenalty0]"_s << u"Months=36"_s << u"Penalty=0.3333"_s;
    t << u"[EarlyPenalty1]"_s << u"Months=84"_s << u"Penalty=0.5"_s;
    t << u"[Options]"_s << u"Count=3"_s << u"OptionInterpolateMethod=1"_s << u"SurvivorPercentDecPlances=2"_s;
    t << u"[PrimaryOption]"_s << u"Name=Service Retirement Allowance {A}"_s << u"ShortName=Maximum"_s
      << u"Description="_s + EncodeINIValue(u"The unreduced allowance, payable for life."_s);
    t << u"[Option1]"_s << u"Name=Option 1 - 100% Joint and Survivor (Table)"_s << u"SpousePercent=100"_s
      << u"VERSION=1"_s << u"OptionRequiresSpouseDOB=1"_s << u"ClientAges=55,60,65,70"_s
      << u"SpouseAges=50,55,60,65,70"_s;
    for (int age : {55, 60, 65, 70})
        t << u"OptionValues%1=86.1,87.2,88.3,89.4,90.5"_s.arg(age);
    t << u"[Option2]"_s << u"Name=Option 2 - 50% Joint and Survivor"_s << u"SpousePercent=50"_s
      << u"PrimaryPercent=93"_s;
    t << u"[Option3]"_s << u"Name=Option 3 - Ten Years Certain"_s << u"PrimaryPercent=97"_s;
    t << u"[DefaultOptions]"_s << u"Count=1"_s << u"Name_0=Option 2 - 50% Joint and Survivor"_s;
    for (int k = 0; k < 8; ++k)
        t << u"[DBTerminology_%1]"_s.arg(k) << u"Term=Term %1"_s.arg(k) << u"Plural=Terms %1"_s.arg(k);
    t << u"[PensionReportCfg]"_s << u"ShowCrediting=1"_s << u"ShowOptions=1"_s;
    return t.join(u"\r\n"_s) + u"\r\n"_s;
}

void BM_FactoryBuildsADBPlan(benchmark::State& state)
{
    TMemIniFile text;
    text.SetText(PlanText(static_cast<int>(state.range(0))));
    QStringList sections;
    text.ReadSections(sections);
    state.counters["sections"] = static_cast<double>(sections.size());
    TPensionFactory factory;
    factory.SetPensionLoader([](int, TMemIniFile&) {});
    for (auto _ : state)
    {
        std::unique_ptr<TPensionPlan> plan = factory.CreatePension(1201, text);
        benchmark::DoNotOptimize(plan.get());
    }
}
BENCHMARK(BM_FactoryBuildsADBPlan)->Arg(3)->Arg(0)->Unit(benchmark::kMicrosecond);

// What a defined-benefit plan object costs before any text is read.
void BM_EmptyDBPlan(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto plan = std::make_unique<TDBPlan>();
        benchmark::DoNotOptimize(plan.get());
    }
}
BENCHMARK(BM_EmptyDBPlan)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
