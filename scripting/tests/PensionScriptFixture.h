#pragma once
// What the script tests of the pension accounts and the persons share: one
// scripter with the libraries of the pension accounts, today 15 June 2026,
// a client born 14 March 1965, hired 1 January 2000, earning 6,000 a month
// and retiring at 65, a spouse born 1 August 1967, and a runner of script
// bodies whose globals R1 .. R6, M, A and B hold the answers.
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/tests/ScriptErrorOf.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

class PensionScriptFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPensionTypesLibrary();
        RegisterRetireBaseClassLibrary();
        RegisterPensionPlanClassLibrary();
        RegisterPromptCustomValuesLibrary();
        RegisterPensionAccountClassLibrary();
        for (const char* name :
             {"Classes", "PensionTypes", "RetireBaseClass", "PensionPlanClass", "PromptCustomValues", "PensionAccountClass"})
            ASSERT_TRUE(s.AddLibrary(QString::fromLatin1(name))) << name;
        Client.SetDOB(EncodeDate(1965, 3, 14));
        Client.SetDOE(EncodeDate(2000, 1, 1));
        Client.SetRetireAgeInt(65);
        Client.SetRetireMonth(3);
        Client.SetPayrollIncome(Currency(6000));
        Spouse.SetDOB(EncodeDate(1967, 8, 1));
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
    void Run(const QString& aBody)
    {
        s.SetSourceCode(QStringLiteral("var R1, R2, R3, R4, R5, R6, M, A, B;\nbegin\n") + aBody +
                        QStringLiteral("\nend."));
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
    }
    QString ErrorOf(const QString& aBody)
    {
        return ScriptErrorOf(s, QStringLiteral("var R1, M, A, B;\nbegin\n") + aBody + QStringLiteral("\nend."));
    }
    script::Value R(int aIndex) const { return s.GetVariable(QStringLiteral("R%1").arg(aIndex)); }

    // aClass has each property of aProperties ("Name" read-only, "Name rw"
    // writable) and each method of aMethods.
    static void ExpectMembers(const script::TatClass& aClass, const QStringList& aProperties,
                              const QStringList& aMethods)
    {
        const std::string className = aClass.Name().toStdString();
        for (const QString& entry : aProperties)
        {
            const QString name = entry.section(u' ', 0, 0);
            const script::TatProperty* property = aClass.FindProperty(name);
            ASSERT_NE(property, nullptr) << className << "." << name.toStdString();
            EXPECT_TRUE(property->Getter) << className << "." << name.toStdString();
            EXPECT_EQ(static_cast<bool>(property->Setter), entry.endsWith(QStringLiteral(" rw")))
                << className << "." << name.toStdString();
        }
        for (const QString& name : aMethods)
            EXPECT_NE(aClass.FindMethod(name), nullptr) << className << "." << name.toStdString();
    }

    TFixedClock Clock{EncodeDate(2026, 6, 15)};
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TRetirePerson Client{&Mgr, &Life, csClient};
    TRetirePerson Spouse{&Mgr, &Life, csSpouse};
    script::TatScripter s;

private:
    std::vector<const void*> FHosted;
};
