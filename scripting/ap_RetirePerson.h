#pragma once
// Binding library "RetirePerson": the persons of a projection case with
// their plan choice, Social Security account and pension accounts, for plan
// scripts and custom-prompt screens. Registers TRetirePerson (a
// TRetirePersonBase of "RetireBaseClass"), the list TRetirePersons and the
// library-level routine GetRaiseDescrip.
//
// A plan script of a pension account reaches the account's own person as
// the object "Person" once the person prepared the account's scripts
// (TRetirePerson::PrepareScripts, also run when PlanID chooses a plan).
//
// The person's two plan hooks can be answered by a script routine through a
// TatRetirePersonDispatcher; nothing in the program attaches one itself:
//
//   TatRetirePersonDispatcher planType(scripter, "PlanTypeOf");
//   person.SetOnGetPensionPlanType(planType.GetPensionPlanTypeHandler());
//   // procedure PlanTypeOf(Sender: TObject; aPlanID: Integer;
//   //                      var aAssigned: Boolean; var aPlanType: Integer);
//
// Contract:
// - Writing PlanID with another value frees the person's pension account:
//   the handles scripts hold to it and to the parts it owns go stale first.
// - A TRetirePerson a script creates (TRetirePerson.Create) belongs to the
//   script; when it is freed, the handles to its accounts go stale first.
// - An account a TGetPensionAct routine hands back becomes the person's:
//   only nil or an account the script created itself is taken, anything
//   else fails with a run-time error.
#include "plans/RetirePerson.h"
#include "platform/script/EventDispatcher.h"
#include "platform/script/Scripter.h"


class TatRetirePersonLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetirePerson"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetirePersonLibrary();

// Runs a script routine in the place of the person's plan hooks. The
// routine receives Sender (the person), aPlanID and the by-reference values
// as variables:
// - TGetPensionPlanType: aAssigned (Boolean) and aPlanType (the ordinal)
//   come back into the hook's parameters, also when no routine ran; an
//   ordinal the plan types do not list comes back as pptNone.
// - TGetPensionAct: aPlanType is passed as a variable whose changes are
//   dropped; aPensionPlan (an account or nil) comes back as the account.
// The handlers refer to the dispatcher: it must outlive them.
class TatRetirePersonDispatcher : public script::TatEventDispatcher
{
public:
    TatRetirePersonDispatcher(script::TatScripter& aScripter, const QString& aRoutineName)
        : TatEventDispatcher(aScripter, aRoutineName)
    {}

    TGetPensionPlanType GetPensionPlanTypeHandler();
    TGetPensionAct GetPensionActHandler();
};
