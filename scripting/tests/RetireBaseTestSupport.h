#pragma once
// A plan script's view of a projected household: the "RetireBaseClass"
// library (with "PensionTypes", whose constants plan scripts use) and the
// household of the engine tests, its manager, persons and accounts added
// as the script's objects Mgr, Ann, Ben, IRA (Ann's), Ben403b and Annuity.
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_RetireBaseClass.h"

#include <gtest/gtest.h>

class RetireBaseScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPensionTypesLibrary();
        RegisterRetireBaseClassLibrary();
        ASSERT_TRUE(S.AddLibrary(QStringLiteral("PensionTypes")));
        ASSERT_TRUE(S.AddLibrary(QStringLiteral("RetireBaseClass")));
        S.AddObject(QStringLiteral("Mgr"), &Mgr(), QStringLiteral("TRetireActMgr"));
        S.AddObject(QStringLiteral("Ann"), &Home.Ann(), QStringLiteral("TRetirePersonBase"));
        S.AddObject(QStringLiteral("Ben"), &Home.Ben(), QStringLiteral("TRetirePersonBase"));
        AddAccount(QStringLiteral("IRA"), Home.AnnIRA);
        AddAccount(QStringLiteral("Ben403b"), Home.Ben403b);
        AddAccount(QStringLiteral("Annuity"), Home.BenAnnuity);
    }

    // The engine's objects leave the script engine's table with the
    // household, so that a later object at the same address is not taken
    // for one of them.
    void TearDown() override
    {
        using script::ScriptObjects::Unregister;
        TRetireActMgr& mgr = Mgr();
        for (int i = 0; i < mgr.Accounts().Count(); ++i)
        {
            TRetireAccount* act = mgr.Accounts()[i];
            Unregister(act->GetMonthlyValues());
            Unregister(&act->PreRetireValues());
            Unregister(&act->Errors());
            Unregister(&act->NotesList());
            if (auto* cash = dynamic_cast<TCashValueAccount*>(act))
                Unregister(&cash->CustomContribChanges());
            Unregister(act);
        }
        for (TRetirePersonBase* person : {&Home.Ann(), &Home.Ben()})
        {
            Unregister(&person->Accounts());
            Unregister(&person->PlanHistory());
            Unregister(&person->RetireValues());
            Unregister(person);
        }
        Unregister(&mgr.Settings());
        Unregister(&mgr);
    }

    TRetireActMgr& Mgr() const { return Home.Calcs().ActMgr(); }

    // A cash account as scripts reach it: by its account base's address.
    void AddAccount(const QString& aName, TCashValueAccount* aAccount)
    {
        S.AddObject(aName, static_cast<TRetireAccount*>(aAccount), QStringLiteral("TCashValueAccount"));
    }

    // Runs a script whose globals R1 .. R9 hold its answers; false with the
    // message in Error when it does not compile or fails while running.
    bool Run(const QString& aBody)
    {
        S.SetSourceCode(QStringLiteral("var R1, R2, R3, R4, R5, R6, R7, R8, R9, V;\nbegin\n") + aBody +
                        QStringLiteral("\nend."));
        Error.clear();
        if (!S.Compile())
        {
            Error = S.LastError().Message;
            return false;
        }
        try
        {
            S.Execute();
        }
        catch (const script::EScriptError& e)
        {
            Error = e.Message();
            return false;
        }
        return true;
    }
    script::Value R(int aIndex) const { return S.GetVariable(QStringLiteral("R%1").arg(aIndex)); }

    THouseholdFixture Home;
    script::TatScripter S;
    QString Error;
};
