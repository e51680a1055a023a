#include "platform/script/ScriptFields.h"

#include "platform/script/ScriptBinding.h"

#include <limits>

namespace script {

namespace {

Value ScriptValueOf(const TFieldValue& aValue, TFieldKind aKind)
{
    if (aValue.IsNull())
        return Value::Null();
    switch (aKind)
    {
    case TFieldKind::Int:
    case TFieldKind::Enum: return Value(static_cast<std::int64_t>(aValue.ToInt()));
    case TFieldKind::Double: return Value(aValue.ToDouble());
    case TFieldKind::Money: return Value(aValue.ToMoney());
    case TFieldKind::Date: return Value::Date(aValue.ToDate());
    case TFieldKind::Bool: return Value(aValue.ToBool());
    case TFieldKind::String: return Value(aValue.ToString());
    }
    return Value::Null();
}

int OrdinalOf(const Value& aValue)
{
    const std::int64_t ordinal = aValue.ToInt();
    if (ordinal < std::numeric_limits<int>::min() || ordinal > std::numeric_limits<int>::max())
        throw ERangeError(QStringLiteral("Invalid property value"));
    return static_cast<int>(ordinal);
}

}   // namespace

TFieldValue FieldValueOf(const Value& aValue, TFieldKind aKind)
{
    switch (aKind)
    {
    case TFieldKind::Int: return TFieldValue::Int(OrdinalOf(aValue));
    case TFieldKind::Enum: return TFieldValue::Enum(OrdinalOf(aValue));
    case TFieldKind::Double: return TFieldValue::Double(aValue.ToDouble());
    case TFieldKind::Money: return TFieldValue::Money(aValue.ToCurrency());
    case TFieldKind::Date: return TFieldValue::Date(aValue.ToDate());
    case TFieldKind::Bool: return TFieldValue::Bool(aValue.ToBool());
    case TFieldKind::String: return TFieldValue::String(aValue.ToString());
    }
    return {};
}

void BindFields(TatClass& aClass, const TFieldList& aFields)
{
    for (const TFieldDef& field : aFields)
    {
        // Each property keeps its own copy of the row, so the bindings do
        // not depend on the lifetime of the list passed in.
        TMachineProc getter = [field](TatVirtualMachine& vm) {
            const void* object = vm.CurrentObject();
            if (!object)
                binding::NoObject(field.Name());
            vm.ReturnOutputArg(ScriptValueOf(field.Get(object), field.Kind()));
        };
        TMachineProc setter;
        if (!field.ReadOnly())
            setter = [field](TatVirtualMachine& vm) {
                void* object = vm.CurrentObject();
                if (!object)
                    binding::NoObject(field.Name());
                if (!field.Set(object, FieldValueOf(vm.GetInputArg(0), field.Kind())))
                    throw ERangeError(QStringLiteral("Invalid property value"));
            };
        aClass.DefineProp(field.Name(), std::move(getter), std::move(setter));
        if (const TEnumNameList* names = field.EnumNames())
            BindEnum(aClass, *names);
    }
}

void BindEnum(TatClass& aBlock, const TEnumNameList& aNames)
{
    for (const TEnumName& name : aNames)
        aBlock.AddConstant(name.Identifier, Value(static_cast<std::int64_t>(name.Ordinal)));
}

}   // namespace script
