#include "scripting/ap_RetirePerson.h"

#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/rules/RetireActMsgs.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/accounts/SSAccount.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

using namespace Qt::Literals::StringLiterals;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace {

TRetirePerson* PersonOf(TatVirtualMachine& vm, const QString& aMember)
{
    auto* person = static_cast<TRetirePerson*>(vm.CurrentObject());
    if (!person)
        script::binding::NoObject(aMember);
    return person;
}

// The handles scripts hold to an account and to what it owns go stale
// before the account is freed.
void ForgetAccount(TRetireAccount& aAccount)
{
    using script::ScriptObjects::Unregister;
    Unregister(aAccount.GetMonthlyValues());
    Unregister(&aAccount.PreRetireValues());
    Unregister(&aAccount.Errors());
    Unregister(&aAccount.NotesList());
    if (auto* pension = dynamic_cast<TPensionAccount*>(&aAccount))
        pension_account_binding::ForgetAccount(*pension);
    Unregister(&aAccount);
}

void ForgetPerson(TRetirePerson& aPerson)
{
    ForgetAccount(aPerson.SocialSecurity());
    if (TPensionAccount* main = aPerson.PensionAct())
        ForgetAccount(*main);
    for (TPensionAccount* act : aPerson.PensionAccounts())
        ForgetAccount(*act);
}

// Writing another plan frees the person's pension account.
void SetPlanID(TatVirtualMachine& vm)
{
    TRetirePerson* person = PersonOf(vm, u"PlanID"_s);
    const int id = script::binding::FromValue<int>(vm.Scripter(), vm.GetInputArg(0));
    if (id == person->PlanID())
        return;
    if (TPensionAccount* old = person->PensionAct())
        ForgetAccount(*old);
    person->SetPlanID(id);
}

// A plan type from a script's ordinal; one the enumeration does not list is
// no plan type.
TPensionPlanType PlanTypeOf(std::int64_t aOrdinal)
{
    return aOrdinal >= pptNone && aOrdinal <= pptDC ? static_cast<TPensionPlanType>(aOrdinal) : pptNone;
}

// The account a TGetPensionAct routine hands back, which the person will
// own: nil, the account the hook was given, or an account the script made
// (which the script may then no longer free).
TPensionAccount* AccountToTake(script::TatScripter& aScripter, const Value& aValue, TPensionAccount* aGiven)
{
    const script::ObjectHandle handle = aValue.ToInt();
    if (handle == 0)
        return nullptr;
    if (aGiven && handle == script::ScriptObjects::Find(aGiven))
        return aGiven;
    const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(handle);
    if (!entry)
        script::binding::StaleObject();
    const TatClass* pension = aScripter.FindClass(u"TPensionAccount"_s);
    const TatClass* actual = aScripter.ClassOf(handle);
    if (!pension || !actual || !actual->InheritsFrom(pension))
        script::binding::WrongClass(u"TPensionAccount"_s, entry->ClassName);
    if (!entry->Deleter)
        throw script::EScriptError(
            u"The person can only take a pension account the script created: this one belongs to another owner"_s, 0,
            0);
    auto* account = static_cast<TPensionAccount*>(entry->Object);
    script::ScriptObjects::Release(account);
    return account;
}

}   // namespace

// ---------------------------------------------------------------- dispatcher

TGetPensionPlanType TatRetirePersonDispatcher::GetPensionPlanTypeHandler()
{
    return [this](TRetirePerson* aSender, int aPlanID, bool& aAssigned, TPensionPlanType& aPlanType) {
        Value args[] = {script::binding::ToValue(Scripter(), aSender), Value(static_cast<std::int64_t>(aPlanID)),
                        Value(aAssigned), Value(static_cast<std::int64_t>(aPlanType))};
        DispatchByRef(args);
        aAssigned = args[2].ToBool();
        aPlanType = PlanTypeOf(args[3].ToInt());
    };
}

TGetPensionAct TatRetirePersonDispatcher::GetPensionActHandler()
{
    return [this](TRetirePerson* aSender, int aPlanID, TPensionPlanType aPlanType, TPensionAccount*& aAccount) {
        Value args[] = {script::binding::ToValue(Scripter(), aSender), Value(static_cast<std::int64_t>(aPlanID)),
                        Value(static_cast<std::int64_t>(aPlanType)), script::binding::ToValue(Scripter(), aAccount)};
        DispatchByRef(args);
        aAccount = AccountToTake(Scripter(), args[3], aAccount);
    };
}

// ---------------------------------------------------------------- library

void TatRetirePersonLibrary::Init()
{
    using P = TRetirePerson;
    TatClass& person = FScripter->DefineClass<P>(u"TRetirePerson"_s, u"TRetirePersonBase"_s);
    // A person the script made is the script's; its accounts go with it.
    person.Deleter = [](void* aObject) {
        auto* object = static_cast<P*>(aObject);
        ForgetPerson(*object);
        delete object;
    };
    retire_base_binding::RegisterPersonClass(
        u"TRetirePerson"_s,
        [deleter = person.Deleter](TRetireActMgr* aActMgr, TClientSpouse aClientSpouse,
                                   TLifeExpectancyValues* aLifeValues) -> TRetirePersonBase* {
            auto* created = new P(aActMgr, aLifeValues, aClientSpouse);
            script::ScriptObjects::Register(created, u"TRetirePerson"_s, deleter);
            return created;
        });
    person.AddMethod(u"PrepareScripts"_s, &P::PrepareScripts, u"aPensionAct: TPensionAccount"_s);
    person.AddProperty(u"DCAct"_s, &P::DCAct);
    person.AddProperty(u"DBAct"_s, &P::DBAct);
    retire_base_binding::AddObjectProperty<&P::SocialSecurity>(person, u"SocialSecurity"_s);
    person.DefineProp(
        u"PlanID"_s,
        [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(Value(static_cast<std::int64_t>(PersonOf(vm, u"PlanID"_s)->PlanID())));
        },
        &SetPlanID);
    person.AddProperty(u"PensionActType"_s, &P::PensionActType);
    person.AddProperty(u"Pension"_s, &P::Pension);
    person.AddProperty(u"CurrentYOS"_s, &P::CurrentYOS);

    // The persons of a case; scripts name the list in declarations only.
    FScripter->DefineClass<TRetirePersons>(u"TRetirePersons"_s);

    // The event adapters: no part of the program answers the person's plan
    // hooks with a script, and no registered class offers them as
    // properties; a host that does makes its handlers with
    // TatRetirePersonDispatcher.

    Block().AddMethod(
        u"GetRaiseDescrip"_s,
        [](std::int64_t aMethod, double aPercent, double aStartDate, bool aHadRaiseThisYear) {
            // An ordinal the raise methods do not list describes a raise
            // every year, as the raise description does for any other method.
            const TPreRetireRaiseMethod method = aMethod >= prrmEveryYear && aMethod <= prrmWaitUntilDate
                                                     ? static_cast<TPreRetireRaiseMethod>(aMethod)
                                                     : prrmEveryYear;
            return GetRaiseDescrip(method, aPercent, aStartDate, aHadRaiseThisYear);
        },
        u"aMethod: TPreRetireRaiseMethod; aPercent: double; aStartDate: TDate; aHadRaiseThisYear: boolean"_s);
}

void RegisterRetirePersonLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetirePersonLibrary>();
}
