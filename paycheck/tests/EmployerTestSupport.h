#pragma once
// Shared ground of the employer tests: the fund types registered, the
// "QualifedPlans" and "Employer" settings in a fresh settings container,
// and a plan lookup that hands out custom plans the test built.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/DateTime.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/QualifiedPlansSetup.h"
#include "plans/model/PensionPlan.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Copies of the plans it was given, by ID; none for any other ID.
class TTestCustomPlans : public IPensionPlanLookup
{
public:
    TPensionPlan* GetPensionPlan(int aPlanID) override
    {
        auto it = FPlans.find(aPlanID);
        return it == FPlans.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<TDCPlan> LoadCustomDCPlan(int aPlanID) override
    {
        ++Loads;
        auto it = FPlans.find(aPlanID);
        if (it == FPlans.end())
            return nullptr;
        auto copy = std::make_unique<TDCPlan>();
        copy->Assign(*it->second);
        return copy;
    }
    TDCPlan& Add(int aPlanID)
    {
        auto& plan = FPlans[aPlanID];
        plan = std::make_unique<TDCPlan>();
        return *plan;
    }
    int Loads = 0;

private:
    std::map<int, std::unique_ptr<TDCPlan>> FPlans;
};

class EmployerTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPlanFundTypes();
        FreeConfig();
        RegisterSettingsClasses({QualifiedPlansSettingsRegistration()});
        auto lookup = std::make_unique<TTestCustomPlans>();
        Plans = lookup.get();
        FPreviousLookup = SetPensionPlanLookup(std::move(lookup));
    }

    void TearDown() override
    {
        SetPensionPlanLookup(std::move(FPreviousLookup));
        FreeConfig();
    }

    static TQualifiedPlansSetup& QualifiedPlans()
    {
        auto* setup = GetConfigAs<TQualifiedPlansSetup>(QStringLiteral("QualifedPlans"));
        EXPECT_NE(setup, nullptr);
        return *setup;
    }

    static int CustomFundID() { return TCustomFund::ClassRef()->ID(); }

    // A custom plan under aPlanID that keeps its own fund type aFundClass.
    TDCPlan& AddCustomPlan(int aPlanID, TBaseRetireFundTypeClass aFundClass, const QString& aName)
    {
        TDCPlan& plan = Plans->Add(aPlanID);
        plan.SetFundClass(aFundClass);
        plan.DCPlanType = aName;
        return plan;
    }

    TTestCustomPlans* Plans = nullptr;

private:
    std::unique_ptr<IPensionPlanLookup> FPreviousLookup;
};
