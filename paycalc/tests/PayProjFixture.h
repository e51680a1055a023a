#pragma once
// A paycheck projection on a real projection case: Dana, born 10 April 1981,
// today 15 January 2026, retiring at 65 at the end of April 2046, living to
// 90. Her employer pays monthly and offers a 403(b) ("TSA") with a Roth part
// and a 457 plan; her current paycheck puts $500 a check into the 403(b),
// the first proposal $800 (and $100 Roth). The 403(b) holds $20,000 and
// earns 6 % before and 4 % after retirement; no employer money, no fee, no
// raises, so its growth can be checked by hand. The accounts pay out in
// level monthly amounts that use up the balance by the life expectancy.
//
//     TPayProjFixture f;
//     f.Assign(pitProposed1);       // the proposal into the case
//     f.Print().PreparePrint(pitProposed1);
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "paycalc/PayProjCalc.h"
#include "paycalc/PayProjPrint.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"

#include <array>
#include <memory>

inline constexpr int PayProjTSAPlanID = 7301;
inline constexpr int PayProj457PlanID = 7302;

inline std::unique_ptr<TDCPlan> PayProjTestPlan(int aPlanID, TBaseRetireFundTypeClass aFund, const char* aName)
{
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(aPlanID);
    plan->SetPlanName(QString::fromLatin1(aName));
    plan->SetFundClass(aFund);
    plan->EEContrib().SetAllowElective(true);
    plan->SetHasRothAct(true);
    return plan;
}

class TPayProjFixture
{
public:
    explicit TPayProjFixture(TDateTime aToday = EncodeDate(2026, 1, 15)) : FClock(aToday)
    {
        // The paychecks withhold by the program's own tax tables, whose
        // scripts use these libraries.
        RegisterScriptedFunctionsLibrary();
        RegisterPromptCustomValuesLibrary();
        RegisterTaxCalcClassLibrary();
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[PayProjTSAPlanID] = PayProjTestPlan(PayProjTSAPlanID, T403bFund::ClassRef(), "Harbor 403(b)");
        lookup->Plans[PayProj457PlanID] = PayProjTestPlan(PayProj457PlanID, T457Fund::ClassRef(), "Harbor 457");
        FPreviousLookup = SetPensionPlanLookup(std::move(lookup));

        Employer.SetPayPerYear(12);
        Employer.SetEditorMode(eemAdvanced);
        Employer.HiddenFields().SetHideTSARoth(false);
        Employer.HiddenFields().SetHide457(false);
        Employer.HiddenFields().SetHide457Roth(false);
        Employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
        Employer.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
        for (int i = 0; i < PaycheckIllustrationTypeCount; ++i)
        {
            Paychecks[i] = std::make_unique<TPaycheck>();
            TPaycheck& p = *Paychecks[i];
            p.SetEmployer(&Employer);
            p.SetIncome(Currency(6000));
            p.SetTSAContribConfig(pccDollar);
            p.SetRothTSAContribConfig(pccDollar);
            p.SetFour57ContribConfig(pccDollar);
            p.SetRoth457ContribConfig(pccDollar);
            p.SetTSADollar(Currency(500));
        }
        for (TPaycheckIllustrationType t : {pitProposed1, pitProposed2, pitWholeYear, pitPartialYear})
        {
            Paychecks[t]->SetTSADollar(Currency(800));
            Paychecks[t]->SetRothTSADollar(Currency(100));
        }

        Calcs = std::make_unique<TRetireCalcs>(false, &FKind);
        Calcs->ActMgr().SetAccumTrackingMethod(2);
        Person = dynamic_cast<TRetirePerson*>(Calcs->Client());
        Person->SetDOB(EncodeDate(1981, 4, 10));
        Person->SetRetireAgeInt(65);
        Person->SetRetireMonth(4);
        Person->SetRetireLifeExpectMethod(lemAge);
        Person->SetRetireLifeExpectAgeData(90);
        Person->SetPlanID(PayProjTSAPlanID);
        TDCAccount* tsa = Person->DCAct();
        tsa->SetActBalance(Currency(20000));
        ProjectionRates(*tsa);
        if (TPensionAccount* f457 = Person->AddPensionAccount(PayProj457PlanID))
        {
            f457->Initialize();
            ProjectionRates(*dynamic_cast<TDCAccount*>(f457));
        }
        FPrint = std::make_unique<TdmPayProjPrint>(
            [this](TClientSpouse, TPaycheckIllustrationType aType) -> TPaycheck& { return *Paychecks[aType]; }, *Calcs);
    }
    ~TPayProjFixture()
    {
        FPrint.reset();
        Calcs.reset();
        SetPensionPlanLookup(std::move(FPreviousLookup));
    }
    TPayProjFixture(const TPayProjFixture&) = delete;
    TPayProjFixture& operator=(const TPayProjFixture&) = delete;

    // The rates and payout the projection's input frame gives an employer
    // account and its Roth part (a Roth part left on its own default would
    // annuitize: no balance after the first month of retirement).
    static void ProjectionRates(TDCAccount& aAct)
    {
        aAct.SetPayoutMethod(rpmAmortizeWithInflation);
        aAct.SetAccumROR(6);
        aAct.SetPayoutROR(4);
        aAct.RothAct().SetPayoutMethod(rpmAmortizeWithInflation);
        aAct.RothAct().SetAccumROR(6);
        aAct.RothAct().SetPayoutROR(4);
    }

    TPaycheck& Pay(TPaycheckIllustrationType aType) { return *Paychecks[aType]; }
    TdmPayProjPrint& Print() { return *FPrint; }
    TDCAccount& TSA() { return *Person->DCAct(); }
    // The scenario's paycheck into the case, as the window does before an
    // update.
    void Assign(TPaycheckIllustrationType aType)
    {
        Print().SetPropScenario(aType);
        TPayProjRules::AssignPaycheckToClient(aType, false, *Person, *Paychecks[aType]);
    }

    TEmployer Employer;
    std::array<std::unique_ptr<TPaycheck>, PaycheckIllustrationTypeCount> Paychecks;
    std::unique_ptr<TRetireCalcs> Calcs;
    TRetirePerson* Person = nullptr;

private:
    TFixedClock FClock;
    TRetirePersonKind FKind;
    std::unique_ptr<IPensionPlanLookup> FPreviousLookup;
    std::unique_ptr<TdmPayProjPrint> FPrint;
};
