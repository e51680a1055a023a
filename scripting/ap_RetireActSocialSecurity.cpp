#include "scripting/ap_RetireActSocialSecurity.h"

#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/rules/RetireActMsgs.h"
#include "plans/accounts/SSAccount.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_RetireBaseClass.h"

using namespace Qt::Literals::StringLiterals;
using script::TatClass;

void TatRetireActSocialSecurityLibrary::Init()
{
    using A = TSocialSecurityAct;
    TatClass& act = FScripter->DefineClass<A>(u"TSocialSecurityAct"_s, u"TRetireAccount"_s);
    // An account the script made is the script's: the handles to what it
    // owns go stale before it is freed.
    act.Deleter = [](void* aObject) {
        using script::ScriptObjects::Unregister;
        auto* object = static_cast<A*>(aObject);
        Unregister(object->GetMonthlyValues());
        Unregister(&object->PreRetireValues());
        Unregister(&object->Errors());
        Unregister(&object->NotesList());
        delete object;
    };
    // RetireAccountType and Create come with TRetireAccount and answer for
    // the class the script names.
    retire_base_binding::RegisterCreatableAccountClass<A>(u"TSocialSecurityAct"_s, ratSS, act.Deleter);
    act.AddMethod(u"GetSupportsTransferWithdrawals"_s, &A::GetSupportsTransferWithdrawals);
    act.AddMethod(u"Calculate"_s, &A::Calculate);
    act.AddMethod(u"AllowReRequest"_s, &A::AllowReRequest);
    act.AddMethod(u"SSIncomeAtAge"_s, &A::SSIncomeAtAge, u"aAge: double"_s);

    script::BindFields(act, A::Fields());
    act.AddProperty(u"FRA"_s, &A::FRA);
    act.AddProperty(u"StartAgeDescrip"_s, &A::StartAgeDescrip);
    // Results of the last calculation: the account calculates first when
    // it is out of date (the field table reads them as they stand).
    act.AddProperty(u"SSStartAge"_s, &A::SSStartAge);
    act.AddProperty(u"StartDate"_s, &A::StartDate);
    act.AddProperty(u"PenaltyPercent"_s, &A::PenaltyPercent);
    act.AddProperty(u"PenaltyDollar"_s, &A::PenaltyDollar);
    act.AddProperty(u"InitialValue"_s, &A::InitialValue);
    act.AddProperty(u"Age62Value"_s, &A::Age62Value);
    // The library-level block has no members.
}

void RegisterRetireActSocialSecurityLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireActSocialSecurityLibrary>();
}
