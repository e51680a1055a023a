#include "scripting/ap_CustomCalcTableClass.h"

#include "plans/custom/CustomCalcTables.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::TatVirtualMachine;
using script::Value;

namespace {

using T = TCustomCalcLookupTable;

T& TableOf(TatVirtualMachine& vm)
{
    auto* table = static_cast<T*>(vm.CurrentObject());
    if (!table)
        script::binding::NoObject(u"property"_s);
    return *table;
}

// The grid cell a script names; indexes outside the grid last made by
// InitTable fail instead of reaching past the cells.
std::pair<int, int> CellOf(TatVirtualMachine& vm, const T& aTable)
{
    const int x = static_cast<int>(vm.GetArrayIndex(0).ToInt());
    const int y = static_cast<int>(vm.GetArrayIndex(1).ToInt());
    if (!aTable.IndexInGrid(x, y))
        throw EListError(u"Lookup table index out of bounds (%1, %2)"_s.arg(x).arg(y));
    return {x, y};
}

Value ArrayOf(const TDoubleDynArray& aValues)
{
    Value result = Value::NewArray(aValues.size());
    for (std::size_t k = 0; k < aValues.size(); ++k)
        (*result.AsArray())[k] = Value(aValues[k]);
    return result;
}

// A cell property of two index arguments (X index, Y index), read-write.
template <class V>
void DefineCellProperty(script::TatClass& c, const QString& aName, V (T::*aGet)(int, int) const,
                        void (T::*aSet)(int, int, V))
{
    c.DefineProp(
        aName,
        [aGet](TatVirtualMachine& vm) {
            const T& t = TableOf(vm);
            const auto [x, y] = CellOf(vm, t);
            vm.ReturnOutputArg(Value((t.*aGet)(x, y)));
        },
        [aSet](TatVirtualMachine& vm) {
            T& t = TableOf(vm);
            const V value = script::binding::FromValue<V>(vm.Scripter(), vm.GetInputArg(0));
            const auto [x, y] = CellOf(vm, t);
            (t.*aSet)(x, y, value);
        },
        QString(), false, 2);
}

void DefineGridProperties(script::TatClass& c)
{
    DefineCellProperty<double>(c, u"ValueByIndex"_s, &T::ValueByIndex, &T::SetValueByIndex);
    DefineCellProperty<bool>(c, u"ValidByIndex"_s, &T::ValidByIndex, &T::SetValidByIndex);
    c.DefineProp(
        u"Row"_s,
        [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(ArrayOf(TableOf(vm).Row(static_cast<int>(vm.GetArrayIndex(0).ToInt()))));
        },
        nullptr, QString(), false, 1);
    c.DefineProp(
        u"RowByValue"_s,
        [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(ArrayOf(TableOf(vm).RowByValue(static_cast<int>(vm.GetArrayIndex(0).ToInt()))));
        },
        nullptr, QString(), false, 1);
}

}   // namespace

void TatCustomCalcTableClassLibrary::Init()
{
    using A = TLookupTableAxis;
    script::TatClass& axis = FScripter->DefineClass<A>(u"TLookupTableAxis"_s);
    axis.AddConstructor<A>();
    script::AddAssignMethod<A>(axis, u"aTableAxis: TLookupTableAxis"_s);
    script::BindFields(axis, A::Fields());
    axis.AddProperty(u"Values"_s, &A::Values);
    axis.AddProperty(u"MinValue"_s, &A::MinValue);
    axis.AddProperty(u"MaxValue"_s, &A::MaxValue);

    script::TatClass& table = FScripter->DefineClass<T>(u"TCustomCalcLookupTable"_s);
    table.AddConstructor<T>();
    script::AddAssignMethod<T>(table, u"aLookupTable: TCustomCalcLookupTable"_s);
    table.AddMethod(u"InitTable"_s, &T::InitTable);
    script::BindFields(table, T::Fields());
    table.AddProperty(u"XAxis"_s, &T::XAxis);
    table.AddProperty(u"YAxis"_s, &T::YAxis);
    DefineGridProperties(table);
    table.AddProperty(u"TableByValue"_s, &T::TableByValue);

    using L = TCustomCalcLookupTables;
    script::TatClass& tables = FScripter->DefineClass<L>(u"TCustomCalcLookupTables"_s);
    script::AddAssignMethod<L>(tables, u"aLookupTables: TCustomCalcLookupTables"_s);
    tables.AddMethod(u"TableExists"_s, &L::TableExists, u"aName: string"_s);
    tables.AddMethod(u"IndexByName"_s, &L::IndexByName, u"aName: string"_s);
    tables.AddMethod(u"IndexByShortName"_s, &L::IndexByShortName, u"aName: string"_s);
    tables.AddMethod(u"ByName"_s, &L::ByName, u"aName: string"_s);
    tables.AddMethod(u"ByShortName"_s, &L::ByShortName, u"aShortName: string"_s);
    tables.AddMethod(u"Add"_s, static_cast<T* (L::*)(const QString&)>(&L::Add), u"aName: string"_s);
}

void RegisterCustomCalcTableClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatCustomCalcTableClassLibrary>();
}
