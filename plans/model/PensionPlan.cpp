#include "plans/model/PensionPlan.h"

#include "core/types/Fields.h"
#include "database/MasterPlanServices.h"
#include "plans/PromptCustomDefine.h"
#include "plans/contrib/EEContrib.h"
#include "plans/contrib/ERContribDescrip.h"
#include "plans/custom/CustomCalcVariables.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/DBRetireRules.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <atomic>
#include <optional>

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TPensionPlanType>& PensionPlanTypeNames()
{
    static const TEnumNames<TPensionPlanType> names{
        {pptNone, u"pptNone"_s, u"(Undefined)"_s},
        {pptDB, u"pptDB"_s, u"DB"_s},
        {pptDC, u"pptDC"_s, u"DC"_s},
    };
    return names;
}

QString PensionPlanTypeLongText(TPensionPlanType aType)
{
    switch (aType)
    {
    case pptDB: return u"Defined Benefit"_s;
    case pptDC: return u"Defined Contribution"_s;
    default: return u"(Undefined)"_s;
    }
}

const TEnumNames<TPensionPlanCategory>& PensionPlanCategoryNames()
{
    static const TEnumNames<TPensionPlanCategory> names{
        {ppcState, u"ppcState"_s, u"State"_s},
        {ppcRegionalPublic, u"ppcRegionalPublic"_s, u"Regional (Public)"_s},
        {pccFederal, u"pccFederal"_s, u"Federal"_s},
        {ppcPrivate, u"ppcPrivate"_s, u"Private"_s},
        {ppcGeneric, u"ppcGeneric"_s, u"Generic"_s},
    };
    return names;
}

// ---------------------------------------------------------------- base

namespace {
// The serial number the next plan object takes.
std::atomic<int> NextCreateID{0};

// The address scripts know a plan by: the whole object, whatever class.
const void* ScriptAddress(const TPensionPlan* aPlan)
{
    return dynamic_cast<const void*>(aPlan);
}
}   // namespace

TPensionPlan::TPensionPlan()
    : FEEContrib(std::make_unique<TEEContrib>()), FPlanName(u"(None)"_s),
      FCustomPensionCalcs(std::make_unique<TCustomPensionCalcMgr>(this)),
      FCustom(std::make_unique<TCustomPromptDefMgr>()), FVariables(std::make_unique<TVariantValues>()),
      FCreateID(NextCreateID++)
{
    FCustom->StorageSection = u"CustomPensionForm"_s;
    FEEContrib->SetOnGetCustomCalcTypeActive(
        [this](void*, TCustomPensionCalcTypes aCalcType) { return FCustomPensionCalcs->Active(aCalcType); });
}

TPensionPlan::~TPensionPlan()
{
    // A script that kept "Plan" gets a clear error instead of a freed plan.
    script::ScriptObjects::Unregister(ScriptAddress(this));
}

bool TPensionPlan::IsCustomPlan(int aPlanID)
{
    return IMasterPlanServices::IsCustomPlan(aPlanID);
}

void TPensionPlan::Clear()
{
    FEEContrib->Clear();
    FCustomPensionCalcs->Clear();
}

bool TPensionPlan::HasCustomCalcs() const
{
    return FCustomPensionCalcs->Count() > 0;
}

std::unique_ptr<TPensionPlan> TPensionPlan::CreateClone() const
{
    std::unique_ptr<TPensionPlan> clone = NewInstance();
    clone->Assign(*this);
    return clone;
}

std::unique_ptr<TPensionPlan> TPensionPlan::NewInstance() const
{
    return std::make_unique<TPensionPlan>();
}

QString TPensionPlan::ScriptClassName() const
{
    return u"TPensionPlan"_s;
}

void TPensionPlan::Assign(const TPensionPlan& aPlan)
{
    if (&aPlan == this)
        return;
    FPlanID = aPlan.FPlanID;
    FPlanCountry = aPlan.FPlanCountry;
    FPlanCategory = aPlan.FPlanCategory;
    FStateID = aPlan.FStateID;
    FEEContrib->Assign(*aPlan.FEEContrib);
    FPlanName = aPlan.FPlanName;
    FCustomPensionCalcs->Assign(*aPlan.FCustomPensionCalcs);
    FHasRetireActBalance = aPlan.FHasRetireActBalance;
    FAllowCustomNaming = aPlan.FAllowCustomNaming;
    FCustom->Assign(*aPlan.FCustom);
    FRedirectedID = aPlan.FRedirectedID;
    FDOEStarting = aPlan.FDOEStarting;
    FDOEEnding = aPlan.FDOEEnding;
    FPlanShortName = aPlan.PlanShortName();
    FVariables->Assign(*aPlan.FVariables);
    FPlanWarning = aPlan.FPlanWarning;
    FScriptsYOSEndDate = aPlan.FScriptsYOSEndDate;
    FPrimaryGroupID = aPlan.FPrimaryGroupID;
    FSecondaryGroupID = aPlan.FSecondaryGroupID;
    FTertiaryGroupID = aPlan.FTertiaryGroupID;
    FGroupName = aPlan.FGroupName;
    FYOSMethod = aPlan.FYOSMethod;
}

void TPensionPlan::InitializePlan()
{
    TCustomPensionCalc* calc = FCustomPensionCalcs->ByType(cpcInitPensionPlan, true);
    if (!calc)
        return;
    calc->Scripter().AddObject(
        u"Plan"_s, script::ScriptObjects::Register(const_cast<void*>(ScriptAddress(this)), ScriptClassName()));
    // The manager makes the script current for the run and restores the
    // former one however it ends, compiles it and collects its "gv_"
    // globals the first time, and loads and stores those around the run.
    FCustomPensionCalcs->RunScript(calc);
}

void TPensionPlan::ResetCustomPension()
{
    FCustom->Clear();
    FCustomPensionCalcs->Clear();
}

bool TPensionPlan::HasCustomPensionInput() const
{
    return FCustom->HasCustomInput();
}

bool TPensionPlan::IsFederalPlan() const
{
    return dynamic_cast<const TDBPlan*>(this) && (FPlanID == 439 || FPlanID == 440 || FPlanID == 441);
}

const TFields<TPensionPlan>& TPensionPlan::Fields()
{
    using F = TFieldRow<TPensionPlan>;
    using A = TPensionPlan;
    static const TFields<TPensionPlan> fields{
        F{u"PlanID"_s, &A::PlanID, &A::SetPlanID, u"Plan ID"_s},
        F{u"PlanCountry"_s, &A::PlanCountry, &A::SetPlanCountry, PensionPlanCountryNames(), u"Country"_s},
        F{u"PlanCategory"_s, &A::PlanCategory, &A::SetPlanCategory, PensionPlanCategoryNames(), u"Category"_s},
        F{u"StateID"_s, &A::StateID, &A::SetStateID, u"State"_s},
        F{u"PlanName"_s, &A::PlanName, &A::SetPlanName, u"Plan Name"_s},
        F{u"HasRetireActBalance"_s, &A::HasRetireActBalance, &A::SetHasRetireActBalance},
        F{u"AllowCustomNaming"_s, &A::AllowCustomNaming, &A::SetAllowCustomNaming},
        F{u"RedirectedID"_s, &A::RedirectedID, &A::SetRedirectedID},
        F{u"DOEStarting"_s, &A::DOEStarting, &A::SetDOEStarting},
        F{u"DOEEnding"_s, &A::DOEEnding, &A::SetDOEEnding},
        F{u"PlanShortName"_s, &A::PlanShortName, &A::SetPlanShortName, u"Short Name"_s},
        F{u"PlanWarning"_s, &A::PlanWarning, &A::SetPlanWarning, u"Warning"_s},
        F{u"ScriptsYOSEndDate"_s, &A::ScriptsYOSEndDate, &A::SetScriptsYOSEndDate},
        F{u"CreateID"_s, &A::CreateID, nullptr}.NotStored(),
        F{u"PrimaryGroupID"_s, &A::PrimaryGroupID, &A::SetPrimaryGroupID},
        F{u"SecondaryGroupID"_s, &A::SecondaryGroupID, &A::SetSecondaryGroupID},
        F{u"TertiaryGroupID"_s, &A::TertiaryGroupID, &A::SetTertiaryGroupID},
        F{u"GroupName"_s, &A::GroupName, &A::SetGroupName, u"Group"_s},
        F{u"PlanType"_s, &A::PlanType, nullptr, PensionPlanTypeNames(), u"Type"_s}.NotStored(),
        F{u"HasCustomCalcs"_s, &A::HasCustomCalcs, nullptr}.NotStored(),
        F{u"RequiresDOE"_s, &A::RequiresDOE, nullptr}.NotStored(),
        F{u"HasCustomPensionInput"_s, &A::HasCustomPensionInput, nullptr}.NotStored(),
        F{u"HasPlanWarning"_s, &A::HasPlanWarning, nullptr}.NotStored(),
        F{u"IsFederalPlan"_s, &A::IsFederalPlan, nullptr}.NotStored(),
    };
    return fields;
}

// ------------------------------------------------- parts of a DB plan

void TDBPlanDeferredRetire::Assign(const TDBPlanDeferredRetire& aItem)
{
    CalcsOccur = aItem.CalcsOccur;
    PlanAllows = aItem.PlanAllows;
    ScriptAllows = aItem.ScriptAllows;
    UserSelectsCalcTimeForSeparationBefore = aItem.UserSelectsCalcTimeForSeparationBefore;
}

const TFields<TDBPlanDeferredRetire>& TDBPlanDeferredRetire::Fields()
{
    using F = TFieldRow<TDBPlanDeferredRetire>;
    using A = TDBPlanDeferredRetire;
    static const TFields<TDBPlanDeferredRetire> fields{
        F{u"CalcsOccur"_s, &A::CalcsOccur, &A::CalcsOccur, DBDeferredRetireCalcsOccurNames(), u"Calculations Occur"_s},
        F{u"PlanAllows"_s, &A::PlanAllows},
        F{u"ScriptAllows"_s, &A::ScriptAllows},
        F{u"UserSelectsCalcTimeForSeparationBefore"_s, &A::UserSelectsCalcTimeForSeparationBefore},
        F{u"Allowed"_s, &A::Allowed, nullptr}.NotStored(),
    };
    return fields;
}

void TDBPlanReductionPrompt::Assign(const TDBPlanReductionPrompt& aItem)
{
    FEnabled = aItem.FEnabled;
    Text = aItem.Text;
}

const TFields<TDBPlanReductionPrompt>& TDBPlanReductionPrompt::Fields()
{
    using F = TFieldRow<TDBPlanReductionPrompt>;
    using A = TDBPlanReductionPrompt;
    static const TFields<TDBPlanReductionPrompt> fields{
        F{u"Enabled"_s, &A::Enabled, &A::SetEnabled},
        F{u"Text"_s, &A::Text},
    };
    return fields;
}

void TDBPlanCashAct::Assign(const TDBPlanCashAct& aItem)
{
    Name = aItem.Name;
    HasAccum = aItem.HasAccum;
    ShowRetireBalanceInReport = aItem.ShowRetireBalanceInReport;
    ShowLumpSumPayoutOptions = aItem.ShowLumpSumPayoutOptions;
}

const TFields<TDBPlanCashAct>& TDBPlanCashAct::Fields()
{
    using F = TFieldRow<TDBPlanCashAct>;
    using A = TDBPlanCashAct;
    static const TFields<TDBPlanCashAct> fields{
        F{u"Name"_s, &A::Name},
        F{u"HasAccum"_s, &A::HasAccum},
        F{u"ShowRetireBalanceInReport"_s, &A::ShowRetireBalanceInReport},
        F{u"ShowLumpSumPayoutOptions"_s, &A::ShowLumpSumPayoutOptions},
    };
    return fields;
}

void TDBActScripted::Assign(const TDBActScripted& aItem)
{
    HasRetireActBalance = aItem.HasRetireActBalance;
    AssignsMonthsEarly = aItem.AssignsMonthsEarly;
}

void TDBActScripted::Initialize()
{
    HasRetireActBalance = FPlan->ScriptContains(u"HasRetireActBalance"_s);
    AssignsMonthsEarly = FPlan->ScriptContains(u".MonthsEarly :="_s);
}

const TFields<TDBActScripted>& TDBActScripted::Fields()
{
    using F = TFieldRow<TDBActScripted>;
    using A = TDBActScripted;
    // The months-early flag is the plan's own business: scripts do not see it.
    static const TFields<TDBActScripted> fields{
        F{u"HasRetireActBalance"_s, &A::HasRetireActBalance},
    };
    return fields;
}

// ---------------------------------------------------------------- DB plan

TDBPlan::TDBPlan()
    : FPrimaryOption(std::make_unique<TPrimaryOption>(this)), FOptions(std::make_unique<TDBPlanOptions>(this)),
      FCrediting(std::make_unique<TDBCreditingList>()), FEarlyRetire(std::make_unique<TEarlyRetire>()),
      FCOLA(std::make_unique<TDBCOLA>()), FPrinting(std::make_unique<TDBPrintingCfg>()),
      FTerms(std::make_unique<TDBTerms>(this))
{
    FCOLA->InflationScripted = [this] { return CustomPensionCalcs().Active(cpcOverrideInflation); };
}

TDBPlan::~TDBPlan() = default;

TGlobalScriptVars* TDBPlan::ScriptGlobals() const
{
    return &CustomPensionCalcs().GlobalStore();
}

QString TDBPlan::PrimaryOptionShortName() const
{
    return FPrimaryOption->ShortName();
}

void TDBPlan::Clear()
{
    BenePackageAsIncome = false;
    FPrimaryOption->Clear();
    FOptions->Clear();
}

bool TDBPlan::HasCustomCalcs() const
{
    return TPensionPlan::HasCustomCalcs() || FOptions->HasCustomCalcs();
}

bool TDBPlan::RequiresDOE() const
{
    return !FCrediting->IsEmpty() && (FCrediting->CreditingDateMethod == dbdcmRangesOnStartDate ||
                                      FCrediting->First()->CreditingMethod == dbcmDOEAccum);
}

std::unique_ptr<TPensionPlan> TDBPlan::NewInstance() const
{
    return std::make_unique<TDBPlan>();
}

QString TDBPlan::ScriptClassName() const
{
    return u"TDBPlan"_s;
}

void TDBPlan::Assign(const TPensionPlan& aPlan)
{
    TPensionPlan::Assign(aPlan);
    const auto* source = dynamic_cast<const TDBPlan*>(&aPlan);
    if (!source || source == this)
        return;
    FPrimaryOption->Assign(*source->FPrimaryOption);
    FOptions->Assign(*source->FOptions);
    DefaultOptions = source->DefaultOptions;
    BenePackageAsIncome = source->BenePackageAsIncome;
    FCrediting->Assign(*source->FCrediting);
    FEarlyRetire->Assign(*source->FEarlyRetire);
    FDeferredRetire.Assign(source->FDeferredRetire);
    FCOLA->Assign(*source->FCOLA);
    AllowAddCreditingYOS = source->AllowAddCreditingYOS;
    AllowAddQualifyingYOS = source->AllowAddQualifyingYOS;
    AllowAddFunds = source->AllowAddFunds;
    FPrinting->Assign(*source->FPrinting);
    FReductionPrompt.Assign(source->FReductionPrompt);
    FTerms->Assign(*source->FTerms);
    FScripted.Assign(source->FScripted);
    FCashAct.Assign(source->FCashAct);
}

void TDBPlan::InitializePlan()
{
    TPensionPlan::InitializePlan();
    FScripted.Initialize();
}

void TDBPlan::GetOptionList(QList<QPair<QString, int>>& aStrs) const
{
    aStrs.clear();
    aStrs.append({FPrimaryOption->Name(), 0});
    for (int i = 0; i < FOptions->Count(); ++i)
        aStrs.append({FOptions->Items(i)->Name(), FOptions->Items(i)->OptionID});
}

bool TDBPlan::AllowsEditingOptions() const
{
    for (int i = 0; i < FOptions->Count(); ++i)
        if (FOptions->Items(i)->Editable())
            return true;
    return false;
}

bool TDBPlan::RequireDisplaySpousePercent() const
{
    for (int i = 0; i < FOptions->Count(); ++i)
        if (FOptions->Items(i)->EditSpousePercent)
            return true;
    return false;
}

bool TDBPlan::ScriptContains(const QString& aSearchStr, TCustomPensionCalcTypesSet& aHooks) const
{
    aHooks = {};
    const TCustomPensionCalcMgr& calcs = CustomPensionCalcs();
    for (int i = 0; i < calcs.ScriptCount(); ++i)
        if (const TCustomPensionCalc* calc = calcs.ByIndex(i); calc->ScriptContains(aSearchStr))
            aHooks.Include(calc->CalcType());
    // Every part is searched, so aHooks lists each hook that holds the text.
    const bool inOptions = FPrimaryOption->ScriptContains(aSearchStr) || FOptions->ScriptContains(aSearchStr);
    return !aHooks.IsEmpty() || inOptions || Custom().ScriptContains(aSearchStr);
}

bool TDBPlan::ScriptContains(const QString& aSearchStr) const
{
    TCustomPensionCalcTypesSet hooks;
    return ScriptContains(aSearchStr, hooks);
}

const TFields<TDBPlan>& TDBPlan::Fields()
{
    using F = TFieldRow<TDBPlan>;
    using A = TDBPlan;
    static const TFields<TDBPlan> fields{
        F{u"DefaultOptions"_s, [](const A& a) { return a.DefaultOptions.join(u"\r\n"_s); },
          [](A& a, const QString& aText) { a.DefaultOptions = aText.split(u"\r\n"_s, Qt::SkipEmptyParts); },
          u"Default Options"_s},
        F{u"BenePackageAsIncome"_s, &A::BenePackageAsIncome},
        F{u"AllowAddCreditingYOS"_s, &A::AllowAddCreditingYOS},
        F{u"AllowAddQualifyingYOS"_s, &A::AllowAddQualifyingYOS},
        F{u"AllowAddFunds"_s, &A::AllowAddFunds},
        F{u"AllowsEditingOptions"_s, &A::AllowsEditingOptions, nullptr}.NotStored(),
        F{u"RequireDisplaySpousePercent"_s, &A::RequireDisplaySpousePercent, nullptr}.NotStored(),
        F{u"AllowsAdditions"_s, &A::AllowsAdditions, nullptr}.NotStored(),
    };
    return fields;
}

// ---------------------------------------------------------------- DC plan

TDCPlan::TDCPlan()
    : FERContrib(std::make_unique<TDCERContrib>(this)), FContribLimits(std::make_unique<TAnnualContribInfo>()),
      FERRothContrib(std::make_unique<TDCERRothMatchingContrib>(this))
{}

TDCPlan::~TDCPlan() = default;

std::unique_ptr<TPensionPlan> TDCPlan::NewInstance() const
{
    return std::make_unique<TDCPlan>();
}

QString TDCPlan::ScriptClassName() const
{
    return u"TDCPlan"_s;
}

bool TDCPlan::RequiresDOE() const
{
    return MaxYOSRequired() > 0 || DOEStarting() >= 1 || DOEEnding() >= 1;
}

void TDCPlan::Assign(const TPensionPlan& aPlan)
{
    TPensionPlan::Assign(aPlan);
    const auto* source = dynamic_cast<const TDCPlan*>(&aPlan);
    if (!source || source == this)
        return;
    FContribPlanType = source->FContribPlanType;
    FERContrib->Assign(*source->FERContrib);
    FContribLimits->Assign(*source->FContribLimits);
    DCPlanType = source->DCPlanType;
    FERRothContrib->Assign(*source->FERRothContrib);
    FHasRothAct = source->FHasRothAct;
    FFundClass = source->FFundClass;
    AnnualPercentFee = source->AnnualPercentFee;
    QualifyingYears = source->QualifyingYears;
    PreTaxAllowsLoans = source->PreTaxAllowsLoans;
    RothAllowsLoans = source->RothAllowsLoans;
    ScriptedYOSRequired = source->ScriptedYOSRequired;
    ScriptedAgeRequired = source->ScriptedAgeRequired;
}

void TDCPlan::InitializePlan()
{
    TPensionPlan::InitializePlan();
    FERContrib->SetCustomCalcActive(CustomPensionCalcs().Active(cpcDCOverrideERContrib));
}

void TDCPlan::SetFundClass(TBaseRetireFundTypeClass aValue)
{
    FFundClass = aValue;
    FContribLimits->SetFundClass(aValue);
    FContribPlanType = aValue ? aValue->FundType() : dcftNone;
}

bool TDCPlan::HasRothAct() const
{
    return FHasRothAct && FFundClass && FFundClass->AllowEEContrib() && EEContrib().AllowElective() &&
           FFundClass->SupportsRoth();
}

bool TDCPlan::SupportsRoth() const
{
    return FFundClass && FFundClass->SupportsRoth();
}

double TDCPlan::MaxYOSRequired() const
{
    double result = std::max(QualifyingYears, FERContrib->MaxYOSRequired());
    if (ScriptedYOSRequired > 0 && CustomPensionCalcs().Active(cpcDCOverrideERContrib))
        result = std::max(result, ScriptedYOSRequired);
    return result;
}

bool TDCPlan::RequiresDOEDOB() const
{
    return FERContrib->RequiresAge() || RequiresDOE();
}

QString TDCPlan::GetERContribDescrip(const TERContribBook& aBook, const QString& aProfitSharingClass,
                                     bool aAllowBlankDescip) const
{
    return ::GetERContribDescrip(aBook, *FERContrib, aProfitSharingClass, aAllowBlankDescip,
                                 FContribLimits->CustomERLimit().ToDouble());
}

const TFields<TDCPlan>& TDCPlan::Fields()
{
    using F = TFieldRow<TDCPlan>;
    using A = TDCPlan;
    static const TFields<TDCPlan> fields{
        F{u"ContribPlanType"_s, &A::ContribPlanType, &A::SetContribPlanType, DCFundTypeNames(), u"Fund Type"_s},
        F{u"DCPlanType"_s, &A::DCPlanType, u"Plan Type"_s},
        F{u"HasRothAct"_s, &A::HasRothAct, &A::SetHasRothAct, u"Roth Account"_s},
        F{u"AnnualPercentFee"_s, &A::AnnualPercentFee, u"Annual Fee"_s, u"0.####"_s},
        F{u"QualifyingYears"_s, &A::QualifyingYears, u"Qualifying Years"_s, u"0.####"_s},
        F{u"PreTaxAllowsLoans"_s, &A::PreTaxAllowsLoans},
        F{u"RothAllowsLoans"_s, &A::RothAllowsLoans},
        F{u"ScriptedYOSRequired"_s, &A::ScriptedYOSRequired},
        F{u"ScriptedAgeRequired"_s, &A::ScriptedAgeRequired},
        F{u"MaxYOSRequired"_s, &A::MaxYOSRequired, nullptr}.NotStored(),
        F{u"RequiresDOEDOB"_s, &A::RequiresDOEDOB, nullptr}.NotStored(),
    };
    return fields;
}

// ---------------------------------------------------------------- lists

TPensionPlan* TPensionPlans::ByID(int aPlanID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PlanID() == aPlanID)
            return Items(i);
    return nullptr;
}

void TPensionPlans::GetPensionPlans(int aStateID, QList<TPensionPlan*>& aPlans) const
{
    std::optional<TTraceMethod> trace;
    if (TracingOn)
        trace.emplace(u"GetPensionPlans"_s);
    for (int i = 0; i < Count(); ++i)
        if (aStateID == 0 || Items(i)->StateID() == aStateID)
            aPlans.append(Items(i));
}

const TFields<TPensionPlanDataItem>& TPensionPlanDataItem::Fields()
{
    using F = TFieldRow<TPensionPlanDataItem>;
    using A = TPensionPlanDataItem;
    static const TFields<TPensionPlanDataItem> fields{
        F{u"ID"_s, &A::ID},
        F{u"Data"_s, &A::Data},
    };
    return fields;
}

TPensionPlanDataItem* TPensionPlanDataList::Add(int aID, const QString& aData)
{
    auto item = std::make_unique<TPensionPlanDataItem>();
    item->ID = aID;
    item->Data = aData;
    TPensionPlanDataItem* result = item.get();
    TObjectList<TPensionPlanDataItem>::Add(std::move(item));
    return result;
}

const TFields<TStateDefaultPensonPlan>& TStateDefaultPensonPlan::Fields()
{
    using F = TFieldRow<TStateDefaultPensonPlan>;
    using A = TStateDefaultPensonPlan;
    static const TFields<TStateDefaultPensonPlan> fields{
        F{u"StateID"_s, &A::StateID},
        F{u"PlanID"_s, &A::PlanID},
    };
    return fields;
}

TStateDefaultPensonPlan* TDefaultPensionPlansByState::Add(int aStateID, int aPlanID)
{
    if (TStateDefaultPensonPlan* entry = GetByStateID(aStateID))
    {
        entry->PlanID = aPlanID;
        return entry;
    }
    auto entry = std::make_unique<TStateDefaultPensonPlan>();
    entry->StateID = aStateID;
    entry->PlanID = aPlanID;
    TStateDefaultPensonPlan* result = entry.get();
    TObjectList<TStateDefaultPensonPlan>::Add(std::move(entry));
    return result;
}

TStateDefaultPensonPlan* TDefaultPensionPlansByState::GetByStateID(int aStateID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StateID == aStateID)
            return Items(i);
    return nullptr;
}

QString TDefaultPensionPlansByState::CommaText() const
{
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += u"\r\n"_s + QString::number(Items(i)->StateID) + u':' + QString::number(Items(i)->PlanID);
    return text;
}
