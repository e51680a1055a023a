#pragma once
// The in-memory form of one pension plan of the plan library: the common
// part (TPensionPlan) and the rules of a defined-benefit (TDBPlan) or a
// defined-contribution plan (TDCPlan). The plan factory builds one from a
// plan definition text and calls InitializePlan once; the accounts of a
// projection then read its settings and run its scripts.
//
//   std::unique_ptr<TPensionPlan> plan = std::make_unique<TDBPlan>();
//   plan->SetPlanID(1201);
//   plan->SetPlanName(u"County Employees' Retirement System"_s);
//   auto* db = static_cast<TDBPlan*>(plan.get());
//   db->Crediting().Add()->CreditingMethod = dbcmYOSFlat;
//   plan->InitializePlan();                          // runs "InitializePlan" when scripted
//   std::unique_ptr<TPensionPlan> copy = plan->CreateClone();
//
// Contract:
// - A plan owns every part (lists, sub-objects, scripts) and frees them
//   with itself. Rates and percents are in percent unless a member says
//   "fraction"; dates are TDateTime numbers.
// - CreateID is a process-wide serial number taken by every constructor and
//   never copied.
// - Assign copies what the plan text and the agent set; the plan scripts'
//   sources are not copied (the script manager copies its lookup tables
//   only), so a clone runs no script until its scripts are loaded again.
// - InitializePlan runs the active cpcInitPensionPlan script with this plan
//   added to it as "Plan"; a script error goes through the script manager
//   (raised as script::EScriptError unless its handler clears it), and the
//   manager's current script is restored either way.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/CustomPensionCalc.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/PlanTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

template <class T>
class TFields;
template <class E>
class TEnumNames;
class TEEContrib;
class TCustomPromptDefMgr;
class TVariantValues;
class TDBCreditingList;
class TEarlyRetire;
class TDBCOLA;
class TDBPrintingCfg;
class TDBTerms;
class TERContribBook;
class TDBPlan;

// The kind of plan a plan definition describes (its type is fixed so that
// interfaces can name it without this header).
enum TPensionPlanType : int
{
    pptNone = 0,
    pptDB = 1,
    pptDC = 2
};
const TEnumNames<TPensionPlanType>& PensionPlanTypeNames();
// "(Undefined)", "Defined Benefit", "Defined Contribution".
QString PensionPlanTypeLongText(TPensionPlanType aType);

// The catalogue category of a plan.
enum TPensionPlanCategory
{
    ppcState = 0,
    ppcRegionalPublic = 1,
    pccFederal = 2,
    ppcPrivate = 3,
    ppcGeneric = 4
};
const TEnumNames<TPensionPlanCategory>& PensionPlanCategoryNames();

// ---------------------------------------------------------------- base

class TPensionPlan : public ICustomCalcPlan
{
public:
    TPensionPlan();
    ~TPensionPlan() override;
    TPensionPlan(const TPensionPlan&) = delete;
    TPensionPlan& operator=(const TPensionPlan&) = delete;

    static const TFields<TPensionPlan>& Fields();

    // Custom plans made by the agent have IDs 10,000,000 to 99,999,999.
    static bool IsCustomPlan(int aPlanID);

    // Base: empties the employee model and the plan scripts (with their
    // shared globals).
    virtual void Clear();
    virtual TPensionPlanType PlanType() const { return pptNone; }
    // Some plan script is active.
    virtual bool HasCustomCalcs() const;
    // Callers must supply a date of employment.
    virtual bool RequiresDOE() const { return false; }
    // A new plan of this class with this plan assigned to it.
    virtual std::unique_ptr<TPensionPlan> CreateClone() const;
    virtual void Assign(const TPensionPlan& aPlan);
    // Runs the active cpcInitPensionPlan script's "InitializePlan".
    virtual void InitializePlan();

    // Empties the custom prompt definitions and the plan scripts.
    void ResetCustomPension();

    bool HasCustomPensionInput() const;
    bool HasPlanWarning() const { return !FPlanWarning.isEmpty(); }
    // A defined-benefit plan with ID 439, 440 or 441.
    bool IsFederalPlan() const;

    int PlanID() const override { return FPlanID; }
    void SetPlanID(int aValue) { FPlanID = aValue; }
    TPensionPlanCountry PlanCountry() const { return FPlanCountry; }
    void SetPlanCountry(TPensionPlanCountry aValue) { FPlanCountry = aValue; }
    TPensionPlanCategory PlanCategory() const { return FPlanCategory; }
    void SetPlanCategory(TPensionPlanCategory aValue) { FPlanCategory = aValue; }
    int StateID() const { return FStateID; }
    void SetStateID(int aValue) { FStateID = aValue; }
    TEEContrib& EEContrib() const { return *FEEContrib; }
    QString PlanName() const override { return FPlanName; }
    void SetPlanName(const QString& aValue) { FPlanName = aValue; }
    TCustomPensionCalcMgr& CustomPensionCalcs() const { return *FCustomPensionCalcs; }
    bool HasRetireActBalance() const { return FHasRetireActBalance; }
    void SetHasRetireActBalance(bool aValue) { FHasRetireActBalance = aValue; }
    bool AllowCustomNaming() const { return FAllowCustomNaming; }
    void SetAllowCustomNaming(bool aValue) { FAllowCustomNaming = aValue; }
    TCustomPromptDefMgr& Custom() const { return *FCustom; }
    int RedirectedID() const { return FRedirectedID; }
    void SetRedirectedID(int aValue) { FRedirectedID = aValue; }
    // Whole-day date numbers; below 1 = no bound.
    int DOEStarting() const { return FDOEStarting; }
    void SetDOEStarting(int aValue) { FDOEStarting = aValue; }
    int DOEEnding() const { return FDOEEnding; }
    void SetDOEEnding(int aValue) { FDOEEnding = aValue; }
    // PlanName when no short name is set.
    QString PlanShortName() const { return FPlanShortName.isEmpty() ? FPlanName : FPlanShortName; }
    void SetPlanShortName(const QString& aValue) { FPlanShortName = aValue; }
    TVariantValues& Variables() const { return *FVariables; }
    QString PlanWarning() const { return FPlanWarning; }
    void SetPlanWarning(const QString& aValue) { FPlanWarning = aValue; }
    bool ScriptsYOSEndDate() const { return FScriptsYOSEndDate; }
    void SetScriptsYOSEndDate(bool aValue) { FScriptsYOSEndDate = aValue; }
    int CreateID() const { return FCreateID; }
    int PrimaryGroupID() const { return FPrimaryGroupID; }
    void SetPrimaryGroupID(int aValue) { FPrimaryGroupID = aValue; }
    int SecondaryGroupID() const { return FSecondaryGroupID; }
    void SetSecondaryGroupID(int aValue) { FSecondaryGroupID = aValue; }
    int TertiaryGroupID() const { return FTertiaryGroupID; }
    void SetTertiaryGroupID(int aValue) { FTertiaryGroupID = aValue; }
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString& aValue) { FGroupName = aValue; }
    TPensionYOSMethod YOSMethod() const { return FYOSMethod; }
    void SetYOSMethod(TPensionYOSMethod aValue) { FYOSMethod = aValue; }

protected:
    // The class scripts know this object by ("TPensionPlan", "TDBPlan",
    // "TDCPlan").
    virtual QString ScriptClassName() const;
    // A new empty plan of this object's class.
    virtual std::unique_ptr<TPensionPlan> NewInstance() const;

private:
    int FPlanID = 0;
    TPensionPlanCountry FPlanCountry = ppcUS;
    TPensionPlanCategory FPlanCategory = ppcState;
    int FStateID = 0;
    std::unique_ptr<TEEContrib> FEEContrib;
    QString FPlanName;
    std::unique_ptr<TCustomPensionCalcMgr> FCustomPensionCalcs;
    bool FHasRetireActBalance = false;
    bool FAllowCustomNaming = false;
    std::unique_ptr<TCustomPromptDefMgr> FCustom;
    int FRedirectedID = 0;
    int FDOEStarting = -1;
    int FDOEEnding = -1;
    QString FPlanShortName;
    std::unique_ptr<TVariantValues> FVariables;
    QString FPlanWarning;
    bool FScriptsYOSEndDate = false;
    int FCreateID;
    int FPrimaryGroupID = 0;
    int FSecondaryGroupID = 0;
    int FTertiaryGroupID = 0;
    QString FGroupName;
    TPensionYOSMethod FYOSMethod = pymStandard;
};

// ------------------------------------------------- parts of a DB plan

// Deferred retirement: when the calculations take place and whether the
// plan and its scripts allow it.
class TDBPlanDeferredRetire
{
public:
    static const TFields<TDBPlanDeferredRetire>& Fields();
    void Assign(const TDBPlanDeferredRetire& aItem);
    bool Allowed() const { return PlanAllows && ScriptAllows; }

    TDBDeferredRetireCalcsOccur CalcsOccur = dbdrcoStartOfBenefit;
    bool PlanAllows = false;
    bool ScriptAllows = true;
    bool UserSelectsCalcTimeForSeparationBefore = false;
};

// The annuity reduction prompt: shown only with a text.
class TDBPlanReductionPrompt
{
public:
    static const TFields<TDBPlanReductionPrompt>& Fields();
    void Assign(const TDBPlanReductionPrompt& aItem);
    bool Enabled() const { return FEnabled && !Text.isEmpty(); }
    void SetEnabled(bool aValue) { FEnabled = aValue; }
    // The flag as set, whatever the text.
    bool EnabledFlag() const { return FEnabled; }

    QString Text;

private:
    bool FEnabled = false;
};

// The plan's cash-balance account.
class TDBPlanCashAct
{
public:
    static const TFields<TDBPlanCashAct>& Fields();
    void Assign(const TDBPlanCashAct& aItem);

    QString Name;
    bool HasAccum = false;
    bool ShowRetireBalanceInReport = false;
    bool ShowLumpSumPayoutOptions = false;
};

// What the plan's scripts touch, found by Initialize in their texts.
class TDBActScripted
{
public:
    explicit TDBActScripted(const TDBPlan* aPlan) : FPlan(aPlan) {}
    TDBActScripted(const TDBActScripted&) = delete;
    TDBActScripted& operator=(const TDBActScripted&) = delete;

    static const TFields<TDBActScripted>& Fields();
    void Assign(const TDBActScripted& aItem);
    // HasRetireActBalance: some script of the plan mentions
    // "HasRetireActBalance"; AssignsMonthsEarly: some script contains
    // ".MonthsEarly :=" (any case).
    void Initialize();

    bool HasRetireActBalance = false;
    bool AssignsMonthsEarly = false;

private:
    const TDBPlan* FPlan;
};

// ---------------------------------------------------------------- DB plan

class TDBPlan : public TPensionPlan, public IDBOptionPlan
{
public:
    TDBPlan();
    ~TDBPlan() override;

    // What the options and terms ask of their plan.
    QString PlanName() const override { return TPensionPlan::PlanName(); }
    int PlanID() const override { return TPensionPlan::PlanID(); }
    TGlobalScriptVars* ScriptGlobals() const override;
    QString PrimaryOptionShortName() const override;

    static const TFields<TDBPlan>& Fields();

    // Sets BenePackageAsIncome false, empties the primary option's
    // description and removes the survivor options; the employee model and
    // the plan scripts stay.
    void Clear() override;
    TPensionPlanType PlanType() const override { return pptDB; }
    // The plan scripts, or some survivor option is scripted.
    bool HasCustomCalcs() const override;
    // Crediting by ranges of start dates, or a first crediting that
    // accumulates by date of employment.
    bool RequiresDOE() const override;
    void Assign(const TPensionPlan& aPlan) override;
    // The base, then finds what the scripts touch (Scripted).
    void InitializePlan() override;

    // The primary option's name (no ID), then each survivor option's name
    // with its OptionID. aStrs is emptied first.
    void GetOptionList(QList<QPair<QString, int>>& aStrs) const;
    // Some survivor option lets the agent edit its primary, client or
    // spouse percent.
    bool AllowsEditingOptions() const;
    // Some survivor option lets the agent edit its spouse percent.
    bool RequireDisplaySpousePercent() const;
    bool AllowsAdditions() const { return AllowAddCreditingYOS || AllowAddQualifyingYOS || AllowAddFunds; }
    // Whether the plan scripts, the primary option's script, a survivor
    // option's script or the custom prompt scripts contain aSearchStr (any
    // case); aHooks: the plan script hooks whose script contains it.
    bool ScriptContains(const QString& aSearchStr, TCustomPensionCalcTypesSet& aHooks) const;
    bool ScriptContains(const QString& aSearchStr) const;

    TPrimaryOption& PrimaryOption() const { return *FPrimaryOption; }
    TDBPlanOptions& Options() const { return *FOptions; }
    QStringList DefaultOptions;
    bool BenePackageAsIncome = false;
    TDBCreditingList& Crediting() const { return *FCrediting; }
    TEarlyRetire& EarlyRetire() const { return *FEarlyRetire; }
    TDBPlanDeferredRetire& DeferredRetire() { return FDeferredRetire; }
    const TDBPlanDeferredRetire& DeferredRetire() const { return FDeferredRetire; }
    TDBCOLA& COLA() const { return *FCOLA; }
    bool AllowAddCreditingYOS = false;
    bool AllowAddQualifyingYOS = false;
    bool AllowAddFunds = false;
    TDBPrintingCfg& Printing() const { return *FPrinting; }
    TDBPlanReductionPrompt& ReductionPrompt() { return FReductionPrompt; }
    const TDBPlanReductionPrompt& ReductionPrompt() const { return FReductionPrompt; }
    TDBTerms& Terms() const { return *FTerms; }
    TDBActScripted& Scripted() { return FScripted; }
    const TDBActScripted& Scripted() const { return FScripted; }
    TDBPlanCashAct& CashAct() { return FCashAct; }
    const TDBPlanCashAct& CashAct() const { return FCashAct; }

protected:
    QString ScriptClassName() const override;
    std::unique_ptr<TPensionPlan> NewInstance() const override;

private:
    std::unique_ptr<TPrimaryOption> FPrimaryOption;
    std::unique_ptr<TDBPlanOptions> FOptions;
    std::unique_ptr<TDBCreditingList> FCrediting;
    std::unique_ptr<TEarlyRetire> FEarlyRetire;
    TDBPlanDeferredRetire FDeferredRetire;
    std::unique_ptr<TDBCOLA> FCOLA;
    std::unique_ptr<TDBPrintingCfg> FPrinting;
    TDBPlanReductionPrompt FReductionPrompt;
    std::unique_ptr<TDBTerms> FTerms;
    TDBActScripted FScripted{this};
    TDBPlanCashAct FCashAct;
};

// ---------------------------------------------------------------- DC plan

class TDCPlan : public TPensionPlan, public IDCERContribPlan
{
public:
    TDCPlan();
    ~TDCPlan() override;

    static const TFields<TDCPlan>& Fields();

    TPensionPlanType PlanType() const override { return pptDC; }
    // MaxYOSRequired above 0, or either bound of the dates of employment set.
    bool RequiresDOE() const override;
    void Assign(const TPensionPlan& aPlan) override;
    // The base, then tells the employer model whether an active
    // cpcDCOverrideERContrib script computes its contribution.
    void InitializePlan() override;

    // Stores the class, hands it to ContribLimits and takes its FundType as
    // ContribPlanType.
    void SetFundClass(TBaseRetireFundTypeClass aValue);
    TBaseRetireFundTypeClass FundClass() const { return FFundClass; }
    // The Roth flag, and a fund class that takes employee money and Roth
    // deferrals, and an employee model that allows elective deferrals.
    bool HasRothAct() const override;
    void SetHasRothAct(bool aValue) { FHasRothAct = aValue; }
    bool HasRothFlag() const { return FHasRothAct; }
    bool SupportsRoth() const override;
    // The larger of QualifyingYears and the employer model's requirement;
    // with an active cpcDCOverrideERContrib script also ScriptedYOSRequired
    // when that is above 0.
    double MaxYOSRequired() const;
    bool RequiresDOEDOB() const;
    // The employer model worded by aBook; the profit-sharing classes are
    // named when aProfitSharingClass is "None" (any case).
    QString GetERContribDescrip(const TERContribBook& aBook, const QString& aProfitSharingClass,
                                bool aAllowBlankDescip) const;

    TDCFundType ContribPlanType() const { return FContribPlanType; }
    void SetContribPlanType(TDCFundType aValue) { FContribPlanType = aValue; }
    TDCERContrib& ERContrib() const { return *FERContrib; }
    TAnnualContribInfo& ContribLimits() const { return *FContribLimits; }
    QString DCPlanType;
    const TDCERRothMatchingContrib* ERRothContrib() const override { return FERRothContrib.get(); }
    TDCERRothMatchingContrib* ERRothContrib() { return FERRothContrib.get(); }
    double AnnualPercentFee = 0;
    double QualifyingYears = 0;
    bool PreTaxAllowsLoans = true;
    bool RothAllowsLoans = true;
    double ScriptedYOSRequired = 0;
    bool ScriptedAgeRequired = false;

protected:
    QString ScriptClassName() const override;
    std::unique_ptr<TPensionPlan> NewInstance() const override;

private:
    TDCFundType FContribPlanType = dcftNone;
    std::unique_ptr<TDCERContrib> FERContrib;
    std::unique_ptr<TAnnualContribInfo> FContribLimits;
    std::unique_ptr<TDCERRothMatchingContrib> FERRothContrib;
    bool FHasRothAct = false;
    TBaseRetireFundTypeClass FFundClass = nullptr;
};

// ---------------------------------------------------------------- lists

class TPensionPlans : public TObjectList<TPensionPlan>
{
public:
    // The first plan with that ID, or null.
    TPensionPlan* ByID(int aPlanID) const;
    // Appends every plan of aStateID (every plan for 0) to aPlans.
    void GetPensionPlans(int aStateID, QList<TPensionPlan*>& aPlans) const;
};

// A plan ID and its plan definition text.
class TPensionPlanDataItem
{
public:
    static const TFields<TPensionPlanDataItem>& Fields();
    int ID = 0;
    QString Data;
};

class TPensionPlanDataList : public TObjectList<TPensionPlanDataItem>
{
public:
    using TObjectList<TPensionPlanDataItem>::Add;
    TPensionPlanDataItem* Add(int aID, const QString& aData);
};

// The plan a state uses by default.
class TStateDefaultPensonPlan
{
public:
    static const TFields<TStateDefaultPensonPlan>& Fields();
    int StateID = 0;
    int PlanID = 0;
};

class TDefaultPensionPlansByState : public TObjectList<TStateDefaultPensonPlan>
{
public:
    using TObjectList<TStateDefaultPensonPlan>::Add;
    // Replaces the plan of the state's entry, or appends one.
    TStateDefaultPensonPlan* Add(int aStateID, int aPlanID);
    TStateDefaultPensonPlan* GetByStateID(int aStateID) const;
    // "\r\n<state>:<plan>" for each entry in order, so the text begins with
    // a line break.
    QString CommaText() const;
};
