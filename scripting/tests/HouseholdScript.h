#pragma once
// A plan-style script run against the engine tests' household: the
// scripter holds the libraries of plan scripts that are registered, the
// case as "Calcs", and globals R1 .. R8 for the script's answers.
//
//     THouseholdScript t;
//     t.Run(u"R1 := Calcs.Settings.PreRetireROR;"_s);
//     t.R(1).ToDouble();
//     t.Error(u"Calcs.Settings.TSPActName := 'x';"_s);   // the message
#include "core/types/Fields.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_RetireBaseAccum.h"
#include "scripting/ap_RetireCalcClass.h"
#include "scripting/ap_RetireCashValueCalc.h"
#include "scripting/ap_RetireSettingsClass.h"

#include <gtest/gtest.h>

#include <initializer_list>

// An accumulator of one of the household's accounts whose class answers
// the sort and re-sort questions itself: aEEOrder for a date before 2030,
// its negative after.
class TOrderedAccumulator : public TBaseActAccumulator
{
public:
    TOrderedAccumulator(TSavingsAct& aAct, int aEEOrder, int aEROrder, int aEndOrder)
        : TBaseActAccumulator(&aAct, &aAct.ContribInfo()), FEE(aEEOrder), FER(aEROrder), FEnd(aEndOrder)
    {}
    bool GetRequiresResort() override { return true; }
    int GetEEContribSortOrder(TDateTime aDate) override { return aDate > EncodeDate(2030, 1, 1) ? -FEE : FEE; }
    int GetERContribSortOrder() override { return FER; }
    int GetEndDateSortOrder() override { return FEnd; }

private:
    int FEE;
    int FER;
    int FEnd;
};

// A script and the message it fails with.
struct TScriptRefusal
{
    const char* Script;
    const char* Message;
};

// Every row of aFields is a property of aClass, read-only where the row is;
// answers the number of rows.
inline int ExpectFieldProperties(const script::TatClass& aClass, const TFieldList& aFields)
{
    for (const TFieldDef& field : aFields)
    {
        const script::TatProperty* p = aClass.FindProperty(field.Name());
        EXPECT_NE(p, nullptr) << field.Name().toStdString();
        if (p)
        {
            EXPECT_EQ(!p->Setter, field.ReadOnly()) << field.Name().toStdString();
        }
    }
    return aFields.Count();
}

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
    // Each script fails with its message.
    void ExpectRefused(std::initializer_list<TScriptRefusal> aCases)
    {
        for (const TScriptRefusal& c : aCases)
        {
            SCOPED_TRACE(c.Script);
            EXPECT_EQ(Error(QString::fromLatin1(c.Script)).toStdString(), c.Message);
        }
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
