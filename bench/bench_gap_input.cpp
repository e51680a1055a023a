// The Gap Analysis input of a household (client and spouse, the client in
// a 401(k) plan with a Roth account): loading the household and
// transferring it into the projection case (target under 5 ms), the
// transfer alone, and one refresh of a person's visibility rules (target
// under 1 ms).
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/GapSettingsRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "database/DBQuery.h"
#include "database/Masterdm.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/QGPersonData.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"

#include <QFile>
#include <map>

namespace {

// Each benchmark builds its own THome, and Open does all the setup before the timing loop starts,
// so creating the database, the inserts and the first load stay out of the measured time. Open
// works from the bottom up: settings and plan lookup, database rows, the master module, the
// calculator, the pension module and last the editors' data, each built on what came before. The
// client's row names the plan by number, and the lookup answers for that number. Settings and
// lookup are shared by the process, so Open sets them anew every time and main hands RunBenchmarks
// a callback that clears the lookup.
constexpr int PlanID = 7101;

// Owns the one plan and lends out a raw pointer to it, so the pointer is good only while this
// lookup is alive. An ID other than 7101 gets null. The client's insert spells the same number out
// in its SQL text, so the two must change together.
class BenchLookup : public IPensionPlanLookup
{
public:
    TPensionPlan* GetPensionPlan(int aPlanID) override { return aPlanID == PlanID ? Plan.get() : nullptr; }
    std::unique_ptr<TDCPlan> LoadCustomDCPlan(int) override { return nullptr; }
    std::unique_ptr<TPensionPlan> Plan;
};

// The household's database, settings and objects, made once.
struct THome
{
    // Members are destroyed in reverse order: the data objects go first, then the database object,
    // and the directory holding its files goes last. Keep this order when adding members.
    QTemporaryDir Dir;
    TDBAccess DB;
    std::unique_ptr<TdmMaster> Master;
    TDefaultSetup Defaults{nullptr};
    TPensionConfig Config{nullptr};
    // Calcs is given the address of this object, so it is declared first and outlives it.
    TRetirePersonKind Kind;
    std::unique_ptr<TRetireCalcs> Calcs;
    std::unique_ptr<TdmFedPenData> Module;
    std::unique_ptr<TQGClientData> Data;

    bool Open(benchmark::State& state)
    {
        if (!ConnectNewClientDatabase(state, Dir, DB))
            return false;
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        QFile file(QStringLiteral(PELX_PLANS_SOURCE_DIR "/dc-401k-tiered-match.ini"));
        if (!file.open(QIODevice::ReadOnly))
        {
            state.SkipWithError("the example 401(k) plan is missing");
            return false;
        }
        TMemIniFile ini;
        ini.SetText(QString::fromUtf8(file.readAll()));
        auto lookup = std::make_unique<BenchLookup>();
        lookup->Plan = TPensionFactory().CreatePension(PlanID, ini);
        // The Roth account is switched on in code and not in the plan file. A plan that is not a
        // TDCPlan would pass through here unchanged.
        if (auto* dc = dynamic_cast<TDCPlan*>(lookup->Plan.get()))
            dc->SetHasRothAct(true);
        // Ownership moves to the registered lookup and the local pointer is empty afterwards, so
        // the plan has to be put in before this call.
        SetPensionPlanLookup(std::move(lookup));

        Exec(DB.IBConn(),
             QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, Encrypted) "
                            "values (1, 'Ann', 'Lee', 'Bo', 'F')"));
        // The client's row: 26 paychecks of 3100 come to 80,600 a year, and the plan ID 7101 leads
        // to the plan made above.
        Exec(DB.IBConn(),
             QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, RetireMonth, "
                            "PayPerYear, PaycheckValue, PensionPlan_ID, DCBalance, DCEEElective, DCRothBalance, "
                            "DCEERothContribMethod_ID, DCEERothElectiveDollar, DCRate, DCPayoutMethod_ID, DCPayoutRate) "
                            "values (1, 1, 0, '1965-03-14', 65, 6, 26, 3100, 7101, 182000, 7.5, 15000, 1, 125, 6, 2, 5)"));
        Exec(DB.IBConn(),
             QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, RetireMonth, "
                            "PaycheckValue, SSStartMethod) values (2, 1, 1, '1967-08-20', 62, 1, 4100, 1)"));
        Master = std::make_unique<TdmMaster>(DB);
        // Loads the client inserted above under Client_Id 1, so the inserts have to come first.
        Master->LoadFile(1);
        Calcs = std::make_unique<TRetireCalcs>(false, &Kind);
        Module = std::make_unique<TdmFedPenData>(*Master, Calcs.get(), false);
        Module->LoadClient();
        Data = std::make_unique<TQGClientData>(*Master, *Module, *Calcs, Defaults, Config);
        Data->LoadData();
        Data->SetIncludeSpouse(true);
        return true;
    }
};

void BM_QGLoadHouseholdAndAssign(benchmark::State& state)
{
    THome home;
    if (!home.Open(state))
        return;
    for (auto _ : state)
    {
        home.Data->LoadData();
        benchmark::DoNotOptimize(home.Calcs->Client());
    }
}
BENCHMARK(BM_QGLoadHouseholdAndAssign)->Unit(benchmark::kMillisecond);

void BM_QGAssignFromEditors(benchmark::State& state)
{
    THome home;
    if (!home.Open(state))
        return;
    for (auto _ : state)
        home.Data->AssignFromEditors();
}
BENCHMARK(BM_QGAssignFromEditors)->Unit(benchmark::kMicrosecond);

void BM_QGVisibilityRefresh(benchmark::State& state)
{
    THome home;
    if (!home.Open(state))
        return;
    // Gathered once outside the loop, so the rounds time the rules alone. The structure points to
    // the person's input instead of holding it, so home must stay alive while it is used.
    const TQGVisibilityInput in = home.Data->Person(csClient).VisibilityInput(home.Config);
    for (auto _ : state)
    {
        TQGPersonVisibility vis = QGPersonVisibility(in);
        benchmark::DoNotOptimize(vis);
    }
}
BENCHMARK(BM_QGVisibilityRefresh)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { SetPensionPlanLookup(nullptr); });
}
