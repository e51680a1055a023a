#pragma once
// A plan-style script run against the engine tests' household: the
// scripter holds the libraries of plan scripts that are registered, the
// case as "Calcs", and globals R1 .. R8 for the script's answers.
//
//     THouseholdScript t;
//     t.Run(u"R1 := Calcs.Settings.PreRetireROR;"_s);
//     t.R(1).ToDouble();
//     t.Error(u"Calcs.Settings.TSPActName := 'x';"_s);   // the message
#include "engine/driver/tests/HouseholdFixture.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_RetireBaseAccum.h"
#include "scripting/ap_RetireCalcClass.h"
#include "scripting/ap_RetireCashValueCalc.h"
#include "scripting/ap_RetireSettingsClass.h"

#include <gtest/gtest.h>

#include <initializer_list>

// A Boolean as a script's number (True is -1).
inline double ScriptNumber(bool aValue)
{
    return aValue ? -1 : 0;
}

class THouseholdScript
{
public:
    THouseholdScript()
    {
        FLiveObjects = script::ScriptObjects::Count();
        RegisterPensionTypesLibrary();
        RegisterRetireSettingsClassLibrary();
        RegisterRetireCalcClassLibrary();
        RegisterRetireBaseAccumLibrary();
        RegisterRetireCashValueCalcLibrary();
        script::AddScriptLibraries(S, script::skPlan);
        S.AddObject(QStringLiteral("Calcs"), &Home.Calcs(), QStringLiteral("TRetireCalcs"));
    }
    ~THouseholdScript()
    {
        // The script engine knows objects by address: what the scripts saw
        // is dropped before the household goes.
        ForgetRetireCalcsObjects(Home.Calcs());
        for (const void* object : FForget)
            script::ScriptObjects::Unregister(object);
        // Nothing a script was handed outlives the household.
        EXPECT_EQ(script::ScriptObjects::Count(), FLiveObjects);
    }
    THouseholdScript(const THouseholdScript&) = delete;
    THouseholdScript& operator=(const THouseholdScript&) = delete;

    // Adds a host object under aName (before Run), dropped at the end.
    template <class T>
    void Add(const QString& aName, T* aObject, const QString& aClassName)
    {
        S.AddObject(aName, aObject, aClassName);
        FForget.push_back(aObject);
    }
    // Objects to drop at the end, besides the case's and the added ones.
    void Forget(std::initializer_list<const void*> aObjects) { FForget.insert(FForget.end(), aObjects); }

    // Runs aBody as the main block; a failure to compile or run fails the test.
    void Run(const QString& aBody)
    {
        SetBody(aBody);
        ASSERT_TRUE(S.Compile()) << S.LastError().Message.toStdString();
        try
        {
            S.Execute();
        }
        catch (const script::EScriptError& e)
        {
            FAIL() << e.Message().toStdString();
        }
    }
    // The message aBody fails with, at compiling or running; empty when it
    // runs through.
    QString Error(const QString& aBody)
    {
        SetBody(aBody);
        if (!S.Compile())
            return S.LastError().Message;
        try
        {
            S.Execute();
        }
        catch (const script::EScriptError& e)
        {
            return e.Message();
        }
        return {};
    }
    script::Value R(int aIndex) const { return S.GetVariable(QStringLiteral("R%1").arg(aIndex)); }
    // The object a global of the script holds; nullptr for nil or a stale one.
    template <class T>
    T* ObjectOf(const QString& aVariable) const
    {
        const script::ScriptObjectEntry* e = script::ScriptObjects::Lookup(S.GetVariable(aVariable).ToInt());
        return e ? static_cast<T*>(e->Object) : nullptr;
    }

    THouseholdFixture Home;
    script::TatScripter S;

private:
    void SetBody(const QString& aBody)
    {
        S.SetSourceCode(QStringLiteral("var R1, R2, R3, R4, R5, R6, R7, R8, A, B;\nbegin\n") + aBody +
                        QStringLiteral("\nend."));
    }
    int FLiveObjects = 0;
    std::vector<const void*> FForget;
};
