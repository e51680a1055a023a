// How a defined-benefit plan credits its benefit: the Social Security
// integration crediting, the tiers, the age grid, a crediting method and the
// plan's list of them.
#include "core/types/Fields.h"
#include "plans/model/DBCrediting.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;

namespace pension_plan_binding {

void DefineCreditingClasses(script::TatScripter& aScripter)
{
    TatClass& ssil = aScripter.DefineClass<TDBPlanISSCrediting>(u"TDBPlanISSCrediting"_s);
    AddAssign<TDBPlanISSCrediting>(ssil, u"aSSIL: TDBPlanISSCrediting"_s);
    BindFields(ssil, TDBPlanISSCrediting::Fields());
    AddObjectProperty(ssil, u"FinalAvgSSIL"_s,
                      [](const TDBPlanISSCrediting* aSelf, int aYear) { return aSelf->FinalAvgSSIL(aYear); });

    using TTiers = TBenefitCreditingItems;
    TatClass& tiers = aScripter.DefineClass<TTiers>(u"TBenefitCreditingItems"_s);
    tiers.AddMethod(u"GetHighTier"_s, &TTiers::GetHighTier, u"aHighValue: double"_s);
    AddAssign<TTiers>(tiers, u"aItems: TBenefitCreditingItems"_s);
    AddClear<TTiers>(tiers);
    AddObjectProperty(tiers, u"Items"_s, [](const TTiers* aSelf, int aIndex) { return aSelf->Items(aIndex); });

    TatClass& cell = aScripter.DefineClass<TDBCreditingYOSTier>(u"TDBCreditingYOSTier"_s);
    cell.AddConstructor<TDBCreditingYOSTier>();
    AddObjectMethod(
        cell, u"Assign"_s,
        [](TDBCreditingYOSTier* aSelf, TDBCreditingYOSTier* aItem) { *aSelf = Required(aItem, u"aItem"_s); },
        u"aItem: TDBCreditingYOSTier"_s);
    BindFields(cell, TDBCreditingYOSTier::Fields());
    ReadOnly(cell, {u"YOS", u"Crediting", u"IsNull"});

    using TCells = TDBCreditingYOSTiers;
    TatClass& cells = aScripter.DefineClass<TCells>(u"TDBCreditingYOSTiers"_s);
    cells.AddMethod(u"Add"_s, &TCells::Add, u"aYOS: integer; aCrediting: double"_s);
    cells.AddMethod(u"AddNull"_s, &TCells::AddNull, u"aYOS: integer"_s);
    AddObjectMethod(cells, u"Sort"_s, [](TCells* aSelf) { aSelf->Sort(); });
    AddAssign<TCells>(cells, u"aYears: TDBCreditingYOSTiers"_s);
    AddObjectProperty(cells, u"ByYOS"_s, [](const TCells* aSelf, int aYOS) { return aSelf->ByYOS(aYOS); });

    TatClass& age = aScripter.DefineClass<TDBCreditingAge>(u"TDBCreditingAge"_s);
    SetDeleter<TDBCreditingAge>(age);
    AddFieldsCreate<TDBCreditingAge>(age, u"aAge: integer"_s);
    AddAssign<TDBCreditingAge>(age, u"aItem: TDBCreditingAge"_s);
    BindFields(age, TDBCreditingAge::Fields());
    ReadOnly(age, {u"Age"});
    AddObjectProperty(age, u"Years"_s, [](const TDBCreditingAge* aSelf) { return &aSelf->Years; });

    using TAges = TDBCreditingAges;
    TatClass& ages = aScripter.DefineClass<TAges>(u"TDBCreditingAges"_s);
    ages.AddMethod(u"Add"_s, static_cast<TDBCreditingAge* (TAges::*)(int)>(&TAges::Add), u"aAge: integer"_s);
    AddObjectMethod(ages, u"Sort"_s, [](TAges* aSelf) { aSelf->Sort(); });
    AddAssign<TAges>(ages, u"aAges: TDBCreditingAges"_s);
    AddObjectProperty(ages, u"ByAge"_s, [](const TAges* aSelf, int aAge) { return aSelf->ByAge(aAge); });

    using TGrid = TDBCreditingAgeTable;
    TatClass& grid = aScripter.DefineClass<TGrid>(u"TDBCreditingAgeTable"_s);
    SetDeleter<TGrid>(grid);
    grid.AddConstructor<TGrid>();
    AddAssign<TGrid>(grid, u"aAgeGrid: TDBCreditingAgeTable"_s);
    AddClear<TGrid>(grid);
    BindFields(grid, TGrid::Fields());
    AddObjectProperty(grid, u"Ages"_s, [](const TGrid* aSelf) { return &aSelf->Ages; });

    TatClass& crediting = aScripter.DefineClass<TDBCrediting>(u"TDBCrediting"_s);
    SetDeleter<TDBCrediting>(crediting);
    crediting.AddConstructor<TDBCrediting>();
    AddObjectMethod(crediting, u"Clear"_s, [](TDBCrediting* aSelf) {
        ForgetItems(aSelf->Tiers);
        aSelf->Clear();
    });
    AddAssign<TDBCrediting>(crediting, u"aCrediting: TDBCrediting"_s);
    crediting.AddMethod(u"AddAgeCrediting"_s, &TDBCrediting::AddAgeCrediting, u"aEnding: Double; aCrediting: Double"_s);
    crediting.AddMethod(u"AddYOSCrediting"_s, &TDBCrediting::AddYOSCrediting, u"aEnding: Double; aCrediting: Double"_s);
    AddObjectMethod(
        crediting, u"AddDOECrediting"_s,
        [](TDBCrediting* aSelf, double aEnding, double aCrediting) { aSelf->AddDOECrediting(aEnding, aCrediting); },
        u"aEnding: TDateTime; aCrediting: Double"_s);
    crediting.AddMethod(u"AddAgePlusYOS"_s, &TDBCrediting::AddAgePlusYOS, u"aEnding: double; aCrediting: double"_s);
    crediting.AddMethod(u"AddYOSTierWithBase"_s, &TDBCrediting::AddYOSTierWithBase,
                        u"aEnding: double; aCrediting: double; aBaseCrediting: double"_s);
    BindFields(crediting, TDBCrediting::Fields());
    AddObjectProperty(crediting, u"Tiers"_s, [](const TDBCrediting* aSelf) { return &aSelf->Tiers; });
    AddObjectProperty(crediting, u"SSIL"_s, [](const TDBCrediting* aSelf) { return &aSelf->SSIL; });
    AddObjectProperty(crediting, u"AgeGrid"_s, [](const TDBCrediting* aSelf) { return &aSelf->AgeGrid; });

    using TList = TDBCreditingList;
    TatClass& list = aScripter.DefineClass<TList>(u"TDBCreditingList"_s);
    SetDeleter<TList>(list);
    list.AddConstructor<TList>();
    AddTakingAdd<TList, TDBCrediting>(list, u"AItem: TDBCrediting"_s);
    list.AddMethod(u"GetCreditingMethodForDOEDate"_s, &TList::GetCreditingMethodForDOEDate, u"aDOE: TDate"_s);
    AddClear<TList>(list);
    AddAssign<TList>(list, u"aItems: TDBCreditingList"_s);
    AddObjectProperty(list, u"Items"_s, [](const TList* aSelf, int aIndex) { return aSelf->Items(aIndex); });
    AddObjectProperty(list, u"Methods"_s, [](const TList* aSelf, int aIndex) { return aSelf->Methods(aIndex); });
    BindFields(list, TList::Fields());
}

}   // namespace pension_plan_binding
