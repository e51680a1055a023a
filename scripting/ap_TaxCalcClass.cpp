#include "scripting/ap_TaxCalcClass.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "plans/PromptCustomValues.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::AddAssignMethod;
using script::AddSelfMethod;
using script::BindFields;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace {

// A read-only property whose value a function of the object gives (an
// object the model owns, or a value with a check of its own).
template <class C, class F>
void AddGetter(TatClass& aClass, const QString& aName, F aGet)
{
    aClass.DefineProp(
        aName,
        [aGet, aName](TatVirtualMachine& vm) {
            auto* self = static_cast<C*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(aName);
            vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), aGet(*self)));
        },
        nullptr);
}

// What scripts reach of an owning list: Count and the default property
// Items[aIndex] (an index outside the list fails with the list's message).
template <class L>
void AddListMembers(TatClass& aClass)
{
    AddGetter<L>(aClass, u"Count"_s, [](L& l) { return l.Count(); });
    aClass.DefineProp(
        u"Items"_s,
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<L*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Items"_s);
            vm.ReturnOutputArg(
                script::binding::ToValue(vm.Scripter(), self->Items(static_cast<int>(vm.GetArrayIndex(0).ToInt()))));
        },
        nullptr, QString(), false, 1);
    aClass.SetDefaultProperty(u"Items"_s);
}

// A status list method (aStrs: TStrings; aIncludeNonVisible: boolean =
// false) filling the lines.
template <class F>
void AddStatusListMethod(TatClass& aClass, const QString& aName, F aFill)
{
    aClass.DefineMethod(
        aName, 2, false, QString(),
        [aFill, aName](TatVirtualMachine& vm) {
            auto* self = static_cast<TTaxStatuses*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(aName);
            auto* strs = script::binding::FromValue<script::TStringList*>(vm.Scripter(), vm.GetInputArg(0));
            const bool all = vm.InputArgCount() > 1 && vm.GetInputArg(1).ToBool();
            if (strs)
                aFill(*self, strs->Items, all);
        },
        false, 1, u"aStrs: TStrings; aIncludeNonVisible: boolean = false"_s);
}

// The lines of a script's TStrings argument; none for nil.
QStringList* Lines(script::TStringList* aStrs)
{
    return aStrs ? &aStrs->Items : nullptr;
}

void BindTiers(script::TatScripter& s)
{
    using Tier = TTaxedPaycheckTier;
    using Tiers = TTaxedPaycheckTiers;
    TatClass& tier = s.DefineClass<Tier>(u"TTaxedPaycheckTier"_s);
    tier.AddConstructor<Tier, const Tiers*>(u"aTiers: TTaxedPaycheckTiers"_s);
    BindFields(tier, Tier::Fields());

    TatClass& tiers = s.DefineClass<Tiers>(u"TTaxedPaycheckTiers"_s);
    AddAssignMethod<Tiers>(tiers, u"aTiers: TTaxedPaycheckTiers"_s);
    tiers.AddMethod(
        u"Add"_s, static_cast<int (Tiers::*)(Currency, double, Currency, Currency, Currency)>(&Tiers::Add),
        u"aHigh: currency; aRate: double; aTotalTierTaxable: currency; aTaxed: currency; aTaxes: currency"_s);
    tiers.AddMethod(u"Clear"_s, &Tiers::Clear);
    AddListMembers<Tiers>(tiers);
    BindFields(tiers, Tiers::Fields());
    AddGetter<Tiers>(tiers, u"TaxBracket"_s, [](Tiers& t) {
        Tier* tier = t.TaxBracket();
        if (!tier)
            throw Exception(u"Argument out of range"_s);
        return tier;
    });
    AddGetter<Tiers>(tiers, u"TopIncomeBracket"_s, [](Tiers& t) { return t.TopIncomeBracket(); });
}

void BindBrackets(script::TatScripter& s)
{
    using Bracket = TTaxBracket;
    using Brackets = TTaxBrackets;
    TatClass& bracket = s.DefineClass<Bracket>(u"TTaxBracket"_s);
    bracket.AddConstructor<Bracket, int, Currency, Currency, Currency, double, Currency>(
        u"aID: integer; aLow: currency; aHigh: currency; aSubtract: currency; aPercent: double; aAdd: currency"_s);
    BindFields(bracket, Bracket::Fields());

    TatClass& brackets = s.DefineClass<Brackets>(u"TTaxBrackets"_s);
    AddSelfMethod(
        brackets, u"Add"_s,
        +[](Brackets& self, Bracket* aItem) {
            if (!aItem)
                return -1;
            return self.Add(aItem->TaxBracketID(), aItem->Low(), aItem->High(), aItem->Subtract(), aItem->Percent(),
                            aItem->Add());
        },
        u"AItem: TTaxBracket"_s);
    AddListMembers<Brackets>(brackets);
    brackets.AddProperty(u"TaxBracketByID"_s, &Brackets::GetTaxBracketByID);
    brackets.AddProperty(u"HighCommaText"_s, &Brackets::HighCommaText);
}

void BindStatuses(script::TatScripter& s)
{
    using Status = TTaxStatus;
    using Statuses = TTaxStatuses;
    TatClass& status = s.DefineClass<Status>(u"TTaxStatus"_s);
    status.AddConstructor<Status, int>(u"aStatusID: integer"_s);
    AddSelfMethod(
        status, u"GetTaxDue"_s,
        +[](Status& self, TTaxedPaycheckTiers* aBrackets, bool aIs1040, Currency aIncome, int aAllow, int aAddAllow,
            script::TStringList* aNotations) {
            TTaxedPaycheckTiers scratch;
            QStringList lines;
            const Currency due = self.GetTaxDue(aBrackets ? *aBrackets : scratch, aIs1040, aIncome, aAllow, aAddAllow,
                                                Lines(aNotations) ? *Lines(aNotations) : lines);
            return due;
        },
        u"aBrackets: TTaxedPaycheckTiers; aIs1040: boolean; aIncome: currency; aAllow: integer; aAddAllow: integer; "
        u"aNotations: TStrings"_s);
    AddSelfMethod(
        status, u"AddObject"_s,
        +[](Status& self, QString aName, Value aObject) { self.AddObject(aName, aObject.ToInt()); },
        u"aName: string; aObject: TObject"_s);
    BindFields(status, Status::Fields());
    AddGetter<Status>(status, u"TMSScript"_s, [](Status& st) { return &st.TMSScript(); });
    status.AddProperty(u"HasScripting"_s, &Status::HasScripting);
    AddGetter<Status>(status, u"TaxBrackets"_s, [](Status& st) { return &st.TaxBrackets(); });

    TatClass& statuses = s.DefineClass<Statuses>(u"TTaxStatuses"_s);
    statuses.AddConstructor<Statuses, TTaxYear*>(u"aTaxYear: TTaxYear"_s);
    statuses.AddMethod(u"Add"_s, static_cast<Status* (Statuses::*)(int)>(&Statuses::Add), u"aID: integer"_s);
    statuses.AddMethod(u"FindStatusByName"_s, &Statuses::FindStatusByName, u"aName: string"_s);
    AddStatusListMethod(statuses, u"GetStatusList"_s,
                        [](const Statuses& st, QStringList& aLines, bool aAll) { st.GetStatusList(aLines, aAll); });
    AddStatusListMethod(statuses, u"GetStatusAbbrList"_s,
                        [](const Statuses& st, QStringList& aLines, bool aAll) { st.GetStatusAbbrList(aLines, aAll); });
    AddListMembers<Statuses>(statuses);
    statuses.AddProperty(u"StatusByName"_s, &Statuses::GetStatusByName);
    statuses.AddProperty(u"StatusByAbbr"_s, &Statuses::GetStatusByAbbr);
    statuses.AddProperty(u"DefaultStatus"_s, &Statuses::DefaultStatus);
}

void BindYears(script::TatScripter& s)
{
    using Year = TTaxYear;
    using Years = TTaxYears;
    TatClass& year = s.DefineClass<Year>(u"TTaxYear"_s);
    year.AddConstructor<Year, int, QString>(u"aTaxYearID: integer; aDescription: String"_s);
    AddSelfMethod(
        year, u"AddObject"_s, +[](Year& self, QString aName, Value aObject) { self.AddObject(aName, aObject.ToInt()); },
        u"aName: string; aObject: TObject"_s);
    BindFields(year, Year::Fields());
    AddGetter<Year>(year, u"TMSScript"_s, [](Year& y) { return &y.TMSScript(); });
    year.AddProperty(u"HasScripting"_s, &Year::HasScripting);
    AddGetter<Year>(year, u"CustomPrompts"_s, [](Year& y) { return &y.CustomPrompts(); });
    AddGetter<Year>(year, u"Statuses"_s, [](Year& y) { return &y.Statuses(); });

    TatClass& years = s.DefineClass<Years>(u"TTaxYears"_s);
    years.AddConstructor<Years, TTaxTable*>(u"aTaxTable: TTaxTable"_s);
    AddSelfMethod(
        years, u"Add"_s,
        +[](Years& self, Year* aItem) {
            if (!aItem)
                return -1;
            if (self.YearExists(aItem))
                return self.IndexOf(aItem);
            // The list owns the year from now on: the script's handle (and
            // with it the script's right to free it) goes.
            script::ScriptObjects::Unregister(aItem);
            return self.Add(aItem);
        },
        u"AItem: TTaxYear"_s);
    AddListMembers<Years>(years);
    years.AddMethod(u"SortByYear"_s, &Years::SortByYear);
    years.AddProperty(u"YearByID"_s, &Years::GetYearByID);
    years.AddProperty(u"DefaultYearIdx"_s, &Years::DefaultYearIdx, &Years::SetDefaultYearIdx);
    years.AddProperty(u"DefaultYear"_s, &Years::DefaultYear, &Years::SetDefaultYear);
    years.AddProperty(u"DefaultYearID"_s, &Years::DefaultYearID, &Years::SetDefaultYearID);
    years.AddProperty(u"ActiveYearIdx"_s, &Years::ActiveYearIdx, &Years::SetActiveYearIdx);
    years.AddProperty(u"ActiveYear"_s, &Years::ActiveYear);
    years.AddProperty(u"ActiveYearID"_s, &Years::ActiveYearID, &Years::SetActiveYearID);
}

void BindTables(script::TatScripter& s)
{
    using Table = TTaxTable;
    using Tables = TTaxTables;
    TatClass& table = s.DefineClass<Table>(u"TTaxTable"_s);
    table.AddConstructor<Table, int>(u"aTaxTableID: integer"_s);
    table.AddMethod(u"Clear"_s, &Table::Clear);
    BindFields(table, Table::Fields());
    AddGetter<Table>(table, u"Years"_s, [](Table& t) { return &t.Years(); });
    table.AddProperty(u"DefaultYear"_s, &Table::DefaultYear);
    table.AddProperty(u"ActiveYear"_s, &Table::ActiveYear);
    table.AddProperty(u"UsingDefaultYear"_s, &Table::UsingDefaultYear);

    TatClass& tables = s.DefineClass<Tables>(u"TTaxTables"_s);
    AddListMembers<Tables>(tables);
    tables.AddMethod(u"RemoveByID"_s, &Tables::RemoveByID, u"aID: integer"_s);
    tables.AddMethod(u"ValidTaxTableID"_s, &Tables::ValidTaxTableID, u"aTaxTableID: integer"_s);
    AddSelfMethod(
        tables, u"GetTaxTableNames"_s,
        +[](Tables& self, bool aOnlyStates, bool aOnlyVisible, script::TStringList* aStrs) {
            if (aStrs)
                self.GetTaxTableNames(aOnlyStates, aOnlyVisible, aStrs->Items);
        },
        u"aOnlyStates: boolean; aOnlyVisible: boolean; aStrs: TStrings"_s);
    tables.AddMethod(u"GetStatusName"_s, &Tables::GetStatusName, u"aTaxTableID: integer; aStatus: string"_s);
    tables.AddProperty(u"TaxTableByID"_s, &Tables::GetTaxTableByID);
    tables.AddProperty(u"FederalTable"_s, &Tables::FederalTable);
    tables.AddProperty(u"StateIDValid"_s, &Tables::GetStateIDValid);
}

void BindPaycheck(script::TatScripter& s)
{
    using Paycheck = TTaxedPaycheck;
    TatClass& paycheck = s.DefineClass<Paycheck>(u"TTaxedPaycheck"_s);
    // Create (aTaxTables): the list becomes the program's tax tables; nil
    // keeps the program's own.
    paycheck.DefineMethod(
        u"Create"_s, 1, true, u"TTaxedPaycheck"_s,
        [](TatVirtualMachine& vm) {
            auto* tables = script::binding::FromValue<TTaxTables*>(vm.Scripter(), vm.GetInputArg(0));
            auto* made = new Paycheck(tables ? *tables : TaxTables());
            vm.ReturnOutputArg(Value::Object(script::ScriptObjects::Register(
                made, u"TTaxedPaycheck"_s, [](void* p) { delete static_cast<Paycheck*>(p); })));
        },
        true, 0, u"aTaxTables: TTaxTables"_s);
    AddSelfMethod(
        paycheck, u"SetValues"_s,
        +[](Paycheck& self, int aTaxTableID, Currency aIncome, QString aStatusAbbr, bool aFedUsePre2020W4,
            bool aFedMultipleJobs, Currency aFedTax, Currency aFedBracket, Currency aFICAMedicare, int aAllow,
            int aAddAllow, int aNumPay, TCustomPromptDatas* aPrompts) {
            self.SetValues(aTaxTableID, aIncome, aStatusAbbr, aFedUsePre2020W4, aFedMultipleJobs, aFedTax, aFedBracket,
                           aFICAMedicare, aAllow, aAddAllow, aNumPay, aPrompts);
        },
        u"aTaxTableID: integer; aIncome: currency; aStatusAbbr: String; aFedUsePre2020W4: boolean; "
        u"aFedMultipleJobs: boolean; aFedTax: currency; aFedBracket: currency; aFICAMedicare: currency; "
        u"aAllow: integer; aAddAllow: integer; aNumPay: integer; aPrompts: TCustomPromptDatas"_s);
    paycheck.AddMethod(u"Invalidate"_s, &Paycheck::Invalidate);
    BindFields(paycheck, Paycheck::Fields());
    AddGetter<Paycheck>(paycheck, u"Brackets"_s, [](Paycheck& p) { return &p.Brackets(); });
    AddGetter<Paycheck>(paycheck, u"TaxYear"_s, [](Paycheck& p) { return p.TaxYear(); });
    AddGetter<Paycheck>(paycheck, u"Notations"_s, [](Paycheck& p) { return &p.NotationList(); });
    AddGetter<Paycheck>(paycheck, u"TaxTable"_s, [](Paycheck& p) { return p.TaxTable(); });
    AddGetter<Paycheck>(paycheck, u"Prompts"_s, [](Paycheck& p) { return &p.Prompts(); });
}

}   // namespace

void TatTaxCalcClassLibrary::Init()
{
    script::TatScripter& s = *FScripter;
    s.AddLibrary(u"Classes"_s);
    BindTiers(s);
    BindBrackets(s);
    BindStatuses(s);
    BindYears(s);
    BindTables(s);
    BindPaycheck(s);

    TatClass& b = Block();
    b.AddMethod(u"TaxTables"_s, [] { return &TaxTables(); });
    b.AddConstant(u"clState"_s, Value(std::int64_t{0}));
    b.AddConstant(u"clStatus"_s, Value(std::int64_t{1}));
}

void RegisterTaxCalcClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatTaxCalcClassLibrary>();
}
