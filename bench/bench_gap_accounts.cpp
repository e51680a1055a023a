// The other-accounts tab of the Gap Analysis (offscreen, 1366 x 768): the
// agent switching between a known income and a lump sum, each shown in its
// kind's editor with its calculated values (target under 5 ms a switch).
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/GapSettingsRegistration.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "database/DBQuery.h"
#include "database/Masterdm.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/ui/input/BaseCFE.h"
#include "gap/ui/input/OtherAccountsFrame.h"
#include "gap/ui/input/RetireKnownCashFlows.h"
#include "gap/ui/input/RetireLumpSum.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"

#include <QApplication>
#include <memory>

namespace {

struct THome
{
    QTemporaryDir Dir;
    TDBAccess DB;
    std::unique_ptr<TdmMaster> Master;
    TRetirePersonKind Kind;
    std::unique_ptr<TRetireCalcs> Calcs;
    std::unique_ptr<TdmFedPenData> Module;
    TMemIniFile Settings;
    QWidget Window;
    std::unique_ptr<TframeOtherActs> Frame;
    int IncomeID = 0;
    int LumpID = 0;

    bool Open(benchmark::State& state)
    {
        if (!ConnectNewClientDatabase(state, Dir, DB))
            return false;
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        GetCashFlowEditorClasses().Clear();
        RegisterOtherActEditors();
        Exec(DB.IBConn(), QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, "
                                         "Encrypted) values (1, 'Ann', 'Lee', 'Bo', 'F')"));
        Exec(DB.IBConn(), QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, "
                                         "RetireMonth) values (1, 1, 0, '1965-03-14', 65, 6)"));
        Exec(DB.IBConn(), QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, "
                                         "RetireMonth) values (2, 1, 1, '1967-08-20', 62, 1)"));
        Master = std::make_unique<TdmMaster>(DB);
        Master->LoadFile(1);
        Calcs = std::make_unique<TRetireCalcs>(false, &Kind);
        Calcs->Client()->SetDOB(EncodeDate(1965, 3, 14));
        Calcs->Client()->SetRetireAgeInt(65);
        Calcs->SetHasSpouse(true);
        Calcs->Spouse()->SetDOB(EncodeDate(1967, 8, 20));
        Calcs->Spouse()->SetRetireAgeInt(62);
        Module = std::make_unique<TdmFedPenData>(*Master, Calcs.get(), false);
        Module->LoadClient();
        TdmOtherActs& acts = Module->OtherActs();
        acts.AddKnownIncomeAct(0, Calcs->KnownIncomeActs(), QStringLiteral("Rental Income"), IncomeID);
        TKnownIncomeAct* income = Calcs->KnownIncomeActs().Items(0);
        income->SetPayValue(Currency(1850));
        income->SetEndingMethod(kieYears);
        income->SetEndingValue(20);
        acts.UpdateKnownIncomeAct(*income);
        acts.AddLumpSumAct(0, Calcs->LumpSumActs(), QStringLiteral("Sale of Lake House"), LumpID);
        TLumpSumAct* lump = Calcs->LumpSumActs().Items(0);
        lump->SetTrigger(lstDate);
        lump->SetTriggerValue(EncodeDate(2034, 6, 15));
        lump->SetDistValue(Currency(240000));
        acts.UpdateLumpSumAct(*lump);

        Window.resize(1366, 768);
        Frame = std::make_unique<TframeOtherActs>(&Window, *Calcs, *Module, true, &Settings, TOtherActsParts());
        Frame->setGeometry(0, 0, 1366, 768);
        Window.show();
        Frame->SetAllowUpdating(true);
        Frame->ActivatePage();
        QCoreApplication::processEvents();
        return true;
    }
    TframeBaseCFE* Editor(TframeBaseCFEClass aClass)
    {
        TActTypeControls* ctrls = Frame->ActCtrls().ByEditorClass(aClass);
        return ctrls ? Frame->GetListEditor(*ctrls) : nullptr;
    }
};

void BM_GapAccountsSwitchEditors(benchmark::State& state)
{
    THome home;
    if (!home.Open(state))
        return;
    TframeBaseCFE* income = home.Editor(&TframeRetireKnownCashFlows::Class());
    TframeBaseCFE* lump = home.Editor(&TframeRetireLumpSum::Class());
    bool odd = false;
    for (auto _ : state)
    {
        TframeBaseCFE* editor = (odd = !odd) ? income : lump;
        home.Frame->CheckActiveEditor(editor);
        editor->LoadAccount(editor == income ? home.IncomeID : home.LumpID);
        // The calculated values follow on the timer; here at once.
        if (editor == income)
            static_cast<TframeRetireKnownCashFlows*>(editor)->UpdateCalcValues();
        else
            static_cast<TframeRetireLumpSum*>(editor)->UpdateCalcValues();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GapAccountsSwitchEditors)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
