#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

#include "plans/contrib/EEContrib.h"
#include "platform/script/ScriptFields.h"

using namespace Qt::Literals::StringLiterals;
using script::AddAssignMethod;
using script::BindFields;

void TatRetireEEContribYOSIncomeTierLibrary::Init()
{
    script::TatClass& config = FScripter->DefineClass<TEEContribTierConfig>(u"TEEContribTierConfig"_s);
    AddAssignMethod<TEEContribTierConfig>(config, u"aConfig: TEEContribTierConfig"_s);
    BindFields(config, TEEContribTierConfig::Fields());

    script::TatClass& item = FScripter->DefineClass<TEEContribTierItem>(u"TEEContribTierItem"_s);
    item.AddConstructor<TEEContribTierItem, double, double>(u"aHigh: double; aPercent: double"_s);
    AddAssignMethod<TEEContribTierItem>(item, u"aItem: TEEContribTierItem"_s);
    BindFields(item, TEEContribTierItem::Fields());

    using TItems = TEEContribTierItems;
    script::TatClass& items = FScripter->DefineClass<TItems>(u"TEEContribTierItems"_s);
    items.AddConstructor<TItems, TEEContribTierConfig*>(u"aConfig: TEEContribTierConfig"_s);
    items.AddMethod(u"Clear"_s, &TItems::Clear);
    AddAssignMethod<TItems>(items, u"aItems: TEEContribTierItems"_s);
    items.AddMethod(u"Add"_s, &TItems::Add, u"aHigh: double; aPercent: double"_s);
    items.AddMethod(u"GetTieredIncomeContrib"_s, &TItems::GetTieredIncomeContrib,
                    u"aYTDSalary: currency; aSalary: currency"_s);
    items.AddMethod(u"GetYOSPercentContrib"_s, &TItems::GetYOSPercentContrib, u"aYOS: double"_s);
    items.AddMethod(u"GetTieredIncomePercentContrib"_s, &TItems::GetTieredIncomePercentContrib,
                    u"aYTDSalary: currency; aSalary: currency"_s);
    items.AddMethod(u"GetEmploymentDatePercentContrib"_s, &TItems::GetEmploymentDatePercentContrib, u"aDOE: TDate"_s);
    items.AddMethod(u"GetDatePercentContrib"_s, &TItems::GetDatePercentContrib, u"aDate: TDate"_s);
    items.AddMethod(u"GetContribAgePercentContrib"_s, &TItems::GetContribAgePercentContrib, u"aAge: double"_s);
    items.AddMethod(u"GetEmploymentAgePercentContrib"_s, &TItems::GetEmploymentAgePercentContrib,
                    u"aEmploymentAge: double"_s);

    using TTier = TEEContribYOSIncomeTier;
    script::TatClass& tier = FScripter->DefineClass<TTier>(u"TEEContribYOSIncomeTier"_s);
    tier.AddConstructor<TTier, TEEContribTierConfig*, int>(u"aConfig: TEEContribTierConfig; aMaxYOS: integer"_s);
    AddAssignMethod<TTier>(tier, u"aItem: TEEContribYOSIncomeTier"_s);
    BindFields(tier, TTier::Fields());
    tier.AddProperty(u"Tiers"_s, &TTier::Tiers);

    using TTiers = TEEContribYOSIncomeTiers;
    script::TatClass& tiers = FScripter->DefineClass<TTiers>(u"TEEContribYOSIncomeTiers"_s);
    tiers.AddConstructor<TTiers, TEEContribTierConfig*>(u"aConfig: TEEContribTierConfig"_s);
    tiers.AddMethod(u"IndexByYOS"_s, &TTiers::IndexByYOS, u"aYOS: double"_s);
    tiers.AddMethod(u"ByYOS"_s, &TTiers::ByYOS, u"aYOS: integer"_s);
    tiers.AddMethod(u"ByExactYOS"_s, &TTiers::ByExactYOS, u"aMaxYOS: integer"_s);
    tiers.AddMethod(u"Add"_s, &TTiers::Add, u"aMaxYOS: integer"_s);
    tiers.AddMethod(u"GetTieredYOSIncomeContrib"_s, &TTiers::GetTieredYOSIncomeContrib,
                    u"aYOS: integer; aYTDSalary: currency; aSalary: currency"_s);
    tiers.AddMethod(u"GetTieredYOSIncomePercentContrib"_s, &TTiers::GetTieredYOSIncomePercentContrib,
                    u"aYOS: integer; aYTDSalary: currency; aSalary: currency"_s);
    AddAssignMethod<TTiers>(tiers, u"aItems: TEEContribYOSIncomeTiers"_s);
}

void RegisterRetireEEContribYOSIncomeTierLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireEEContribYOSIncomeTierLibrary>();
}
