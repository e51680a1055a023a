#pragma once
// Pension plans for the savings solutions' tests: gives a plan person of a
// case a defined-benefit plan (normal retirement at 65 after 5 years, the
// primary option and aDBOptions alternatives whose tables hold 95 %, 90 %
// ... of the primary value) or a defined-contribution plan (bare, or a
// 401(k) with a Roth part).
#include "engine/driver/RetireCalcs.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/tests/DCAccountFixture.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"

inline void GiveSolutionPlan(TRetireCalcs& aCalcs, TRetirePerson* aPerson, TPensionPlanType aType, int aDBOptions = 0,
                             bool aRoth = false)
{
    aPerson->SetOnGetPensionPlanType([aType](TRetirePerson*, int, bool& aAssigned, TPensionPlanType& aPlanType) {
        aAssigned = true;
        aPlanType = aType;
    });
    aPerson->SetOnGetPensionAct([&aCalcs, aType, aDBOptions, aRoth](TRetirePerson* aSender, int, TPensionPlanType,
                                                                   TPensionAccount*& aAccount) {
        if (aType == pptDC)
        {
            auto* act = new TDCAccount(&aCalcs.ActMgr(), aSender);
            act->SetPlan(aRoth ? DCAccountTestPlan(true, false) : std::make_unique<TDCPlan>());
            aAccount = act;
            return;
        }
        auto* act = new TDBAccount(&aCalcs.ActMgr(), aSender);
        auto plan = std::make_unique<TDBPlan>();
        // The alternative options need retirement to be allowed.
        plan->EarlyRetire().AddNormalRetireRequirements(false, 5, 65, 0);
        for (int i = 0; i < aDBOptions; ++i)
        {
            TDBPlanOption* option =
                plan->Options().Add(plan.get(), &plan->Options(), i + 1, i + 1,
                                    QStringLiteral("Option %1").arg(i + 1), nullptr, 100, 50, dbspmReducedOption, 0,
                                    false);
            TDBPlanOptionTable& table = option->Table();
            table.SetClientAges({60, 65, 70});
            table.SetSpouseAges({55, 60, 65});
            for (int r = 0; r < table.RowCount(); ++r)
                for (int c = 0; c < table.ColCount(); ++c)
                    table.SetValue(r, c, 0.95F - 0.05F * i);
        }
        act->SetPlan(std::move(plan));
        aAccount = act;
    });
    aPerson->SetPlanID(aType == pptDC ? 900 : 901);
}
