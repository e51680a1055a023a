// One participant of a batch run prepared on a new client database: the
// stored client, person and paycheck read in one query, the employer file
// (read once, then reused), every paycheck input checked and set, and the
// paycheck calculated with the program's own withholding store (target
// 2 ms: a run of 1,000 participants spends at most 2 s here).
#include "batch/BPClientPrep.h"
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaycheck.h"
#include "core/types/Clock.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmEmployer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_PrepareBatchParticipant(benchmark::State& state)
{
    if (!PreparePaycheckBench(state))
        return;
    const TFixedClock clock(EncodeDate(2026, 3, 16));
    QTemporaryDir dir;
    TDBAccess db;
    if (!ConnectNewClientDatabase(state, dir, db))
        return;
    // Ann Lee of Harbor Schools (California withholding), $3,000 a check,
    // $150 of it into the 403(b).
    const int employer = db.NextID(QStringLiteral("GEN_EMPLOYER_ID"));
    db.Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                           "WithholdingTable_Id, RaisePercent, RaiseCheckNu) values (%1, 'Harbor Schools', 26, 78, 1, "
                           "3, 14)")
                .arg(employer));
    const int client = db.NextID(QStringLiteral("GEN_CLIENT_ID"));
    db.Exec(QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) values (%1, 'Ann', "
                           "'Lee', 'F')")
                .arg(client));
    const int person = db.NextID(QStringLiteral("GEN_PERSON_ID"));
    db.Exec(QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, Encrypted, DOB, DOE, "
                           "RetireAge, RetireMonth, PaycheckValue, DCBalance) values (%1, %2, 0, 'F', '1980-05-10', "
                           "'2015-08-01', 65, 5, 3000, 42000)")
                .arg(person)
                .arg(client));
    const int paycheck = db.NextID(QStringLiteral("GEN_PAYCHECK_ID"));
    db.Exec(QStringLiteral("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, FedStatus, FedAllow, "
                           "StStatus, StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, SP_Method_Id) "
                           "values (%1, %2, %3, 'S', 2, 'S', 1, 2, 150, 0, 0, 0)")
                .arg(paycheck)
                .arg(person)
                .arg(employer));

    TdmEmployer employers(db);
    const std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, -20000);
    const TBPPaycheckLimits limits(Date());
    QStringList log;
    TBPClientPreparation prep(db, employers, *layout, limits, log, Date());
    TBPParticipant item;
    item.ClientID = client;
    item.PersonID = person;
    item.PaycheckID = paycheck;
    item.RetireAge = 65;
    item.RetireMonth = 5;
    item.FirstName = QStringLiteral("Ann");
    item.LastName = QStringLiteral("Lee");
    TPaycheck pay;
    for (auto _ : state)
    {
        TBPClientFacts facts;
        if (!prep.PrepareClient(facts, pay, item))
        {
            state.SkipWithError("the participant was not prepared");
            break;
        }
        benchmark::DoNotOptimize(facts.CurrTSADollar);
    }
    pay.SetEmployer(nullptr);
}
BENCHMARK(BM_PrepareBatchParticipant)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
