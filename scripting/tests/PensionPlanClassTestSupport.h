#pragma once
// A script run with the plan definitions library and the constants of
// "PensionTypes": globals R1 .. R9 and the objects A .. E hold its answers.
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/tests/ScriptErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

class PensionPlanClassScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPensionTypesLibrary();
        RegisterPensionPlanClassLibrary();
        ASSERT_TRUE(s.AddLibrary(QStringLiteral("PensionTypes")));
        ASSERT_TRUE(s.AddLibrary(QStringLiteral("PensionPlanClass")));
    }
    void TearDown() override
    {
        // The model objects of a test go with it: the engine's table must not
        // take a later object at the same address for one of them.
        for (const auto& forget : FForget)
            forget();
    }

    // A model object the script reaches by aName; aForget drops the handles
    // of what it owns when the test ends.
    template <class T>
    void Host(const QString& aName, T* aObject, const QString& aClassName, std::function<void()> aForget = {})
    {
        s.AddObject(aName, aObject, aClassName);
        FForget.push_back([aObject, aForget] {
            if (aForget)
                aForget();
            script::ScriptObjects::Unregister(aObject);
        });
    }

    // The model object a script variable holds.
    template <class T>
    T* ObjectOf(const QString& aVariable) const
    {
        const script::Value value = s.GetVariable(aVariable);
        if (value.Kind() != script::ValueKind::Object)
            return nullptr;
        const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(value.AsObject());
        return entry ? static_cast<T*>(entry->Object) : nullptr;
    }

    void Run(const QString& aBody)
    {
        s.SetSourceCode(QStringLiteral("var R1, R2, R3, R4, R5, R6, R7, R8, R9, A, B, C, D, E;\nbegin\n") + aBody +
                        QStringLiteral("\nend."));
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
    }
    // The message of the compile or run-time error aBody stops with; empty
    // when it runs through.
    QString ErrorOf(const QString& aBody)
    {
        return ScriptErrorOf(s, QStringLiteral("var R1, R2, A, B;\nbegin\n") + aBody + QStringLiteral("\nend."));
    }
    script::Value R(int aIndex) const { return s.GetVariable(QStringLiteral("R%1").arg(aIndex)); }

    script::TatScripter s;

private:
    std::vector<std::function<void()>> FForget;
};
