#pragma once
// Helpers the units of the library "PensionPlanClass" share.
//
// The handles scripts hold to the parts of a plan definition go stale
// before the model frees those parts (a list's Clear or Assign, an object a
// script frees), so that a later use fails clearly instead of reaching freed
// memory or a record reused in place. Each Forget drops what the object
// owns; aSelf: the object's own handle too.
#include "core/types/Fields.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireBaseClass.h"

class TDBCreditingAge;
class TDBCreditingAges;
class TDBCreditingAgeTable;
class TDBCrediting;
class TDBCreditingList;
class TEarlyRetireYOSItem;
class TEarlyRetireYOSItems;
class TEarlyRetire;
class TDBCOLA;
class TDCERBaseMatchingContrib;
class TCustomPensionCalcMgr;
class TPensionPlan;
class TDBPlanOptions;
class TDBPlanBaseOption;
class TDBPrintingCfg;
class QIODevice;
namespace script {
class Value;
}

namespace pension_plan_binding {

using retire_base_binding::ForgetItems;

void Forget(const TDBCreditingAge& aAge, bool aSelf);
void Forget(const TDBCreditingAges& aAges, bool aSelf);
void Forget(const TDBCreditingAgeTable& aGrid, bool aSelf);
void Forget(const TDBCrediting& aCrediting, bool aSelf);
void Forget(const TDBCreditingList& aList, bool aSelf);
void Forget(const TEarlyRetireYOSItem& aItem, bool aSelf);
void Forget(const TEarlyRetireYOSItems& aItems, bool aSelf);
void Forget(const TEarlyRetire& aRules, bool aSelf);
void Forget(const TDBCOLA& aCOLA, bool aSelf);
void Forget(const TDCERBaseMatchingContrib& aContrib, bool aSelf);
void Forget(const TCustomPensionCalcMgr& aMgr, bool aSelf);
void HandOver(const void* aItem);
void Forget(const TDBPrintingCfg& aPrinting, bool aSelf);
void Forget(const TDBPlanBaseOption& aOption, bool aSelf);
void Forget(const TDBPlanOptions& aOptions, bool aSelf);
// Every part of a plan of any kind.
void ForgetPlan(const TPensionPlan& aPlan, bool aSelf);
inline void Forget(const TPensionPlan& aPlan, bool aSelf)
{
    ForgetPlan(aPlan, aSelf);
}

// The stream a script passed: nil for none. The script engine has no
// stream classes of its own, so a host hands a QIODevice to scripts under a
// stream class name ("TStream", "TMemoryStream" ...); any other object is
// refused with a run-time error naming aArgument.
QIODevice* StreamOf(const script::Value& aStream, const QString& aArgument);

}   // namespace pension_plan_binding

namespace pension_plan_binding {

// Drops the handles of what aObject owns (and with aSelf its own): its
// Forget where it has one, its items where it is a plain list.
template <class T>
void ForgetOwned(const T& aObject, bool aSelf)
{
    if constexpr (requires { Forget(aObject, aSelf); })
        Forget(aObject, aSelf);
    else if constexpr (requires { aObject.Items(0); })
        ForgetItems(aObject);
}

// Assign (aParamText names the one argument): the handles of the parts
// the copy replaces go stale first.
template <class T>
void AddAssign(script::TatClass& aClass, const QString& aParamText)
{
    const QString argument = aParamText.section(u':', 0, 0).trimmed();
    retire_base_binding::AddObjectMethod(
        aClass, QStringLiteral("Assign"),
        [argument](T* aSelf, T* aSource) {
            const T& source = retire_base_binding::Required(aSource, argument);
            ForgetOwned(*aSelf, false);
            aSelf->Assign(source);
        },
        aParamText);
}

// Clear, after the handles of the items it frees go stale.
template <class T>
void AddClear(script::TatClass& aClass)
{
    retire_base_binding::AddObjectMethod(aClass, QStringLiteral("Clear"), [](T* aSelf) {
        ForgetOwned(*aSelf, false);
        aSelf->Clear();
    });
}

// Free and Destroy of an object a script made: the handles of its parts go
// first.
template <class T>
void SetDeleter(script::TatClass& aClass)
{
    aClass.Deleter = [](void* aObject) {
        auto* object = static_cast<T*>(aObject);
        ForgetOwned(*object, true);
        delete object;
    };
}

// Add of a list that takes the script's object: the answer is where it
// was appended (before any sort), and the script may no longer free it.
template <class TList, class TItem>
void AddTakingAdd(script::TatClass& aClass, const QString& aParamText)
{
    const QString argument = aParamText.section(u':', 0, 0).trimmed();
    retire_base_binding::AddObjectMethod(
        aClass, QStringLiteral("Add"),
        [argument](TList* aSelf, TItem* aItem) {
            TItem& item = retire_base_binding::Required(aItem, argument);
            const int appended = aSelf->Count();
            aSelf->Add(&item);
            HandOver(&item);
            return appended;
        },
        aParamText);
}

// Create whose arguments set, in order, the rows of the class's field table
// named as the parameters without their "a" (aStateID sets StateID) on a
// new object, which belongs to the script.
template <class T>
void AddFieldsCreate(script::TatClass& aClass, const QString& aParamText)
{
    const std::vector<script::TatParam> params = script::ParseParamText(aParamText);
    QStringList rows;
    for (const script::TatParam& param : params)
        rows << param.Name.mid(1);
    const script::TatClass* cls = &aClass;
    aClass.DefineMethod(
        QStringLiteral("Create"), static_cast<int>(rows.size()), true, aClass.Name(),
        [rows, cls](script::TatVirtualMachine& vm) {
            auto object = std::make_unique<T>();
            for (int i = 0; i < rows.size(); ++i)
            {
                const TFieldDef& row = T::Fields().Field(rows[i]);
                T::Fields().Set(*object, rows[i], script::FieldValueOf(vm.GetInputArg(i), row.Kind()));
            }
            vm.ReturnOutputArg(
                script::Value::Object(script::ScriptObjects::Register(object.release(), cls->Name(), cls->Deleter)));
        },
        true, 0, aParamText);
}

// Count as a method.
template <class TList>
void AddCount(script::TatClass& aClass)
{
    retire_base_binding::AddObjectMethod(aClass, QStringLiteral("Count"), [](TList* aSelf) { return aSelf->Count(); });
}

}   // namespace pension_plan_binding
