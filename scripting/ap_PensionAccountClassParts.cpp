// The third section of the library: the parts of a defined-benefit account
// that plan scripts set during a calculation: the cost-of-living override,
// the deferred-retirement election with its dates and the reduction line.
#include "core/types/Fields.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_RetireBaseClass.h"

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;

namespace pension_account_binding {

void DefinePartClasses(script::TatScripter& aScripter)
{
    using C = TDBCOLAConfig;
    TatClass& cola = aScripter.DefineClass<C>(u"TDBCOLAConfig"_s);
    AddPlainAssign<C>(cola, u"aItem: TDBCOLAConfig"_s);
    BindFields(cola, C::Fields());

    using D = TDBActDeferredRetireData;
    TatClass& data = aScripter.DefineClass<D>(u"TDBActDeferredRetireData"_s);
    pension_plan_binding::AddCreate<D, TDBActDeferredRetire*>(
        data, u"aDeferredRetire: TDBActDeferredRetire"_s,
        [](TDBActDeferredRetire* aDeferredRetire) { return new D(&Required(aDeferredRetire, u"aDeferredRetire"_s)); });
    AddPlainAssign<D>(data, u"aItem: TDBActDeferredRetireData"_s);
    BindFields(data, D::Fields());

    using R = TDBActDeferredRetire;
    TatClass& deferred = aScripter.DefineClass<R>(u"TDBActDeferredRetire"_s);
    AddPlainAssign<R>(deferred, u"aItem: TDBActDeferredRetire"_s);
    BindFields(deferred, R::Fields());
    AddObjectProperty(deferred, u"Data"_s, [](const R* aSelf) { return &aSelf->Data(); });

    using P = TDBReduceAccount;
    TatClass& reduce = aScripter.DefineClass<P>(u"TDBReduceAccount"_s);
    pension_plan_binding::AddCreate<P, TDBAccount*>(reduce, u"aAct: TDBAccount"_s, [](TDBAccount* aAct) {
        return new P(dynamic_cast<IDBActHost*>(&Required(aAct, u"aAct"_s)));
    });
    AddPlainAssign<P>(reduce, u"aItem: TDBReduceAccount"_s);
    reduce.AddMethod(u"Reset"_s, &P::Reset);
    BindFields(reduce, P::Fields());
}

}   // namespace pension_account_binding
