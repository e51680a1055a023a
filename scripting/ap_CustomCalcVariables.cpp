#include "scripting/ap_CustomCalcVariables.h"

#include "plans/custom/CustomCalcVariables.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;

void TatCustomCalcVariablesLibrary::Init()
{
    using V = TVariantValue;
    script::TatClass& value = FScripter->DefineClass<V>(u"TVariantValue"_s);
    value.AddConstructor<V, QString, script::Value>(u"aName: String; aValue: Variant"_s);
    script::BindFields(value, V::Fields());
    value.AddProperty(u"Value"_s, &V::Value, &V::SetValue);

    using L = TVariantValues;
    script::TatClass& values = FScripter->DefineClass<L>(u"TVariantValues"_s);
    script::AddAssignMethod<L>(values, u"aItem: TVariantValues"_s);
    values.AddMethod(u"AddVariable"_s, &L::AddVariable, u"aName: String; aValue: variant"_s);
    values.AddMethod(u"Add"_s, &L::Add, u"aName: String; aValue: variant"_s);
    values.AddProperty(u"Variable"_s, &L::GetVariable, &L::SetVariable);
    values.AddProperty(u"ByName"_s, &L::GetByName);
    values.AddProperty(u"Exists"_s, &L::GetExists);
}

void RegisterCustomCalcVariablesLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatCustomCalcVariablesLibrary>();
}
