// The Duruz Edi window (offscreen, 1366 x 768) on a married household of a
// new client database: opening it for the client (frames loaded, the page
// tabs made, the first page made by its timer and its first calculation
// done; target under 300 ms), and the recalculation after one edit of the
// retirement age (the editors into the case, the checks, the visible page
// updated; target under 10 ms).
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/GapSettingsRegistration.h"
#include "database/DBQuery.h"
#include "database/Masterdm.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/ui/DBCalcBase.h"
#include "gap/ui/input/OtherAccountsFrame.h"
#include "gap/ui/input/QGClientData.h"
#include "gap/ui/input/QGPersonDataFields.h"
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"
#include "gap/ui/window/QuickGap.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

namespace {

// Prepares a married household through the same modules the program uses, then drives the real
// window over it. Open fills the database in two passes: plain inserts for the people, then a
// short-lived case and module that add the account and save the client, after which the master
// module loads the file again. OpenWindow builds a window on that master module and runs the event
// loop until a page appears. One benchmark times OpenWindow itself; the other opens the window
// once and times edits in it. A window refers to Master, so it must be destroyed before its
// household.
struct THousehold
{
    QTemporaryDir Dir;
    TDBAccess DB;
    std::unique_ptr<TdmMaster> Master;

    bool Open(benchmark::State& state)
    {
        if (!ConnectNewClientDatabase(state, Dir, DB))
            return false;
        // The form list is shared by the process. Clearing it first leaves the savings analysis as
        // the one page registered here, however often Open runs.
        ClearDBCalcForms();
        RegisterDBCalcSavingsAnalysis();
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        RegisterOtherActEditors();
        Exec(DB.IBConn(), QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, "
                                         "Encrypted) values (1, 'Ann', 'Lee', 'Bo', 'F')"));
        Exec(DB.IBConn(), QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, "
                                         "RetireMonth, PayPerYear, PaycheckValue, Raises) "
                                         "values (1, 1, 0, '1965-03-14', 65, 6, 12, 6500, 3)"));
        Exec(DB.IBConn(), QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, "
                                         "RetireMonth, PayPerYear, PaycheckValue) "
                                         "values (2, 1, 1, '1967-08-20', 62, 1, 26, 2100)"));
        Master = std::make_unique<TdmMaster>(DB);
        Master->LoadFile(1);
        // The household's row with the spouse taking part and an IRA.
        TRetirePersonKind kind;
        // This case serves only to write the account and is gone when Open returns; the benchmarks
        // work on the window.
        TRetireCalcs calcs(false, &kind);
        TdmFedPenData module(*Master, &calcs, false);
        module.LoadClient();
        int id = 0;
        module.OtherActs().AddSavingsAct(1, calcs.SavingsActs(), QStringLiteral("Rollover IRA"), id);
        // The database is new, so the account just added is the first and only one, at index 0.
        // The balance is set on the object and reaches the table through the update call below.
        calcs.SavingsActs().Items(0)->SetBalance(Currency(85000));
        module.OtherActs().UpdateFullSavingsAct(*calcs.SavingsActs().Items(0));
        module.SaveClient();
        // An update changes only rows that exist, and no insert here makes a PensionInfo row, so
        // this has to follow SaveClient.
        Exec(DB.IBConn(), QStringLiteral("update PensionInfo set SpouseMethod_ID = 1, FirstRetireNeed = 75, "
                                         "BothRetireNeed = 75, LastSurvivorNeed = 65 where Client_Id = 1"));
        // The statement above went straight to the table, so the file is loaded again for Master
        // to see the new values.
        Master->LoadFile(1);
        return true;
    }

    std::unique_ptr<TfrmQuickGap> OpenWindow()
    {
        auto window = std::make_unique<TfrmQuickGap>(*Master);
        window->resize(1366, 768);
        bool go = true;
        window->LoadClient(go);
        window->show();
        // The first page comes with the 5 ms timer.
        QElapsedTimer wait;
        wait.start();
        // Polls in slices of at most 1 ms so the wait ends soon after the page appears, and gives
        // up after two seconds. The window is returned even then, so callers check CurrentPage
        // themselves.
        while (!window->CurrentPage() && wait.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return window;
    }
};

void BM_GapWindowOpen(benchmark::State& state)
{
    THousehold home;
    if (!home.Open(state))
        return;
    for (auto _ : state)
    {
        std::unique_ptr<TfrmQuickGap> window = home.OpenWindow();
        if (!window->CurrentPage())
        {
            state.SkipWithError("no result page was made");
            return;
        }
        // Tearing the window down is not part of opening it. It is destroyed here with the clock
        // stopped, since leaving it to the end of the scope would add it to the timing.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GapWindowOpen)->Unit(benchmark::kMillisecond);

void BM_GapWindowRecalcAfterEdit(benchmark::State& state)
{
    THousehold home;
    if (!home.Open(state))
        return;
    std::unique_ptr<TfrmQuickGap> window = home.OpenWindow();
    // Find gives null if the person's fields have no such spin box, so a renamed editor ends in a
    // skip and not a crash.
    auto* age = window->InputFrame()->Person(csClient).Find<TSpinEdit>(QStringLiteral("spnRetireAge"));
    if (!age)
    {
        state.SkipWithError("no retirement age editor");
        return;
    }
    bool odd = false;
    for (auto _ : state)
    {
        // The row starts at 65, so the first round sets 64, the second 65 and so on. Each round is
        // a real change; setting the same age twice would leave nothing to recalculate.
        age->SetValue((odd = !odd) ? 64 : 65);
        window->DataChanged(false);
        // No event loop runs between rounds, so the pending update is carried out here, inside the
        // round that caused it.
        window->FlushPendingUpdate();
    }
}
BENCHMARK(BM_GapWindowRecalcAfterEdit)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
