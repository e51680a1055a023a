#pragma once
// A script run against the household projection of the engine tests, with
// the retirement base library and the constants of "PensionTypes".
#include "engine/driver/tests/HouseholdFixture.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/tests/ScriptErrorOf.h"

#include <gtest/gtest.h>

// A number (a date as days) as script source text.
inline QString Num(double aValue)
{
    return QString::number(aValue, 'f', 6);
}

class RetireBaseSectionScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPensionTypesLibrary();
        RegisterRetireBaseClassLibrary();
        ASSERT_TRUE(s.AddLibrary(QStringLiteral("PensionTypes")));
        ASSERT_TRUE(s.AddLibrary(QStringLiteral("RetireBaseClass")));
    }
    void TearDown() override
    {
        for (const void* object : FHosted)
            script::ScriptObjects::Unregister(object);
    }

    // A model object the script reaches by aName; dropped from the script
    // engine's table when the test ends.
    template <class T>
    void Host(const QString& aName, T* aObject, const QString& aClassName)
    {
        s.AddObject(aName, aObject, aClassName);
        FHosted.push_back(aObject);
    }
    // Objects the model hands out while a test runs (list items, records)
    // that the table must forget when the test ends.
    void Forget(const void* aObject) { FHosted.push_back(aObject); }

    // The object a script variable holds.
    template <class T>
    T* ObjectOf(const QString& aVariable) const
    {
        const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(s.GetVariable(aVariable).AsObject());
        return entry ? static_cast<T*>(entry->Object) : nullptr;
    }

    // Runs a script whose globals R1 .. R9, S and the objects A .. E hold
    // its answers.
    void Run(const QString& aBody)
    {
        s.SetSourceCode(QStringLiteral("var R1, R2, R3, R4, R5, R6, R7, R8, R9, S, A, B, C, D, E;\nbegin\n") + aBody +
                        QStringLiteral("\nend."));
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        for (const auto& [name, value] : FInputs)
            s.SetVariable(name, value);
        FInputs.clear();
        s.Execute();
    }
    // A value the next Run starts with in one of its globals.
    void Input(const QString& aName, const script::Value& aValue) { FInputs.emplace_back(aName, aValue); }
    // The message of the compile or run-time error aBody stops with; empty
    // when it runs through.
    QString ErrorOf(const QString& aBody)
    {
        return ScriptErrorOf(s, QStringLiteral("var R1, S, A, B;\nbegin\n") + aBody + QStringLiteral("\nend."));
    }
    script::Value R(int aIndex) const { return s.GetVariable(QStringLiteral("R%1").arg(aIndex)); }

    THouseholdFixture home;
    script::TatScripter s;

private:
    std::vector<const void*> FHosted;
    std::vector<std::pair<QString, script::Value>> FInputs;
};
