#pragma once
// How one employer pays its people: checks a year and the withholding
// table, FICA and Medicare rates, the state table and what comes off before
// state tax, the pension deduction, the two qualified plans (TSA() the
// primary, Four57() the secondary), section 125 and additional pay, summer
// pay, local taxes, the paycheck fields the employer hides, and a contact.
// Each paycheck keeps its own copy (Assign) and reads it while calculating.
//
//   TEmployer er;
//   er.SetPayPerYear(26);
//   er.SetSchedule125(u"TTFT"_s);        // check 3 has no section 125
//   er.GetSec125CheckActive(3);          // false; 4..26 active
//   er.CountActiveSec125();              // 25
//
// Schedule texts have one character per check, check N at position N; only
// an upper-case "F" marks a check inactive, and checks past the end of the
// text are active. Setters fire OnChanged only on a real change (numbers
// with the 0.0001 tolerance, the pension dollars to the cent); the summer
// pay and both plans report through the employer, the local taxes do not.
// A hidden-field ID outside the table raises Exception "Unable to locate
// employer file info form ID: " + ID. QtCore only.
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/EmployerLocalTaxes.h"

#include "core/TypedLists.h"
#include "core/types/ObjectList.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TEmployer;
class TEmployerSetup;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// Stored ordinals.
enum TWithholdingTable
{
    wtWeekly = 0,
    wtBiWeekly = 1,
    wtSemiMonthly = 2,
    wtQuadWeekly = 3,
    wtMonthly = 4,
    wtAnnual = 5,
    wtCustom = 6
};
const TEnumNames<TWithholdingTable>& WithholdingTableNames();

// How the pension deduction is taken.
enum TContribMethod
{
    cmPercent = 0,
    cmDollar = 1,
    cmDollarAndPercent = 2,
    cmPensionPlan = 3,
    cmNone = 4
};
const TEnumNames<TContribMethod>& ContribMethodNames();

enum TSummerPaySubtractMethod
{
    spsmPercent = 0,
    spsmDollar = 1
};
const TEnumNames<TSummerPaySubtractMethod>& SummerPaySubtractMethodNames();

enum TEmployerEditorMode
{
    eemSimple = 0,
    eemAdvanced = 1
};
const TEnumNames<TEmployerEditorMode>& EmployerEditorModeNames();

enum TERRetirePlanType
{
    eptTSA = 0,
    ept457 = 1
};

// ---------------------------------------------------------------- schedules

// Check aCheckNo (from 1) is active: its character is not "F".
bool IsScheduleCheckActive(int aCheckNo, const QString& aSchedule);
// Active checks among 1..aCount.
int CountScheduleActiveChecks(int aCount, const QString& aSchedule);

// ---------------------------------------------------------------- summer pay

// Part of each regular check set aside and paid over the summer checks.
class TSummerPay
{
public:
    using TChangeEvent = std::function<void()>;

    explicit TSummerPay(TChangeEvent aOnChanged = {});

    static const TFields<TSummerPay>& Fields();

    // Every value but the event; fires nothing.
    void Assign(const TSummerPay& aSummerPay);

    // Stored without notice.
    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    int AfterCheckNo() const { return FAfterCheckNo; }
    void SetAfterCheckNo(int aValue);
    int NumberOfChecks() const { return FNumberOfChecks; }
    void SetNumberOfChecks(int aValue);
    TSummerPaySubtractMethod Method() const { return FMethod; }
    void SetMethod(TSummerPaySubtractMethod aValue);
    double SubtractValue() const { return FSubtractValue; }
    void SetSubtractValue(double aValue);
    bool AddIncomeSubToSummerPay() const { return FAddIncomeSubToSummerPay; }
    void SetAddIncomeSubToSummerPay(bool aValue);
    bool Withhold125() const { return FWithhold125; }
    void SetWithhold125(bool aValue);
    bool WithholdTSA() const { return FWithholdTSA; }
    void SetWithholdTSA(bool aValue);
    bool WithholdPension() const { return FWithholdPension; }
    void SetWithholdPension(bool aValue);
    bool Withhold457() const { return FWithhold457; }
    void SetWithhold457(bool aValue);
    bool CalcAfter125() const { return FCalcAfter125; }
    void SetCalcAfter125(bool aValue);
    bool CalcAfterFICAMedicare() const { return FCalcAfterFICAMedicare; }
    void SetCalcAfterFICAMedicare(bool aValue);
    bool CalcAfterTSA() const { return FCalcAfterTSA; }
    void SetCalcAfterTSA(bool aValue);
    bool CalcAfter457() const { return FCalcAfter457; }
    void SetCalcAfter457(bool aValue);
    bool CalcAfterPension() const { return FCalcAfterPension; }
    void SetCalcAfterPension(bool aValue);
    bool CalcAfterFedStateTaxes() const { return FCalcAfterFedStateTaxes; }
    void SetCalcAfterFedStateTaxes(bool aValue);
    bool CalcAfterLocalTaxes() const { return FCalcAfterLocalTaxes; }
    void SetCalcAfterLocalTaxes(bool aValue);
    bool CalcAfterAfterTax() const { return FCalcAfterAfterTax; }
    void SetCalcAfterAfterTax(bool aValue);

private:
    void SetFlag(bool& aField, bool aValue);
    void Changed() const;

    TChangeEvent FOnChanged;
    bool FActive = false;
    int FAfterCheckNo = 0;
    int FNumberOfChecks = 0;
    TSummerPaySubtractMethod FMethod = spsmPercent;
    double FSubtractValue = 0;
    bool FAddIncomeSubToSummerPay = false;
    bool FWithhold125 = false;
    bool FWithholdTSA = false;
    bool FWithholdPension = false;
    bool FWithhold457 = false;
    bool FCalcAfter125 = false;
    bool FCalcAfterFICAMedicare = false;
    bool FCalcAfterTSA = false;
    bool FCalcAfter457 = false;
    bool FCalcAfterPension = false;
    bool FCalcAfterFedStateTaxes = false;
    bool FCalcAfterLocalTaxes = false;
    bool FCalcAfterAfterTax = false;
};

// ---------------------------------------------------------------- hidden fields

// One paycheck input field an employer can hide.
struct TERHiddenField
{
    int ID;
    const char16_t* MenuName;
    int DependentID;   // the field this one depends on; 0 for none
    bool Inverse;      // hidden by default: listing the ID shows it
    bool SimpleMode;   // exists in the simple editor mode
};
// The 12 fields, in menu order.
const QList<TERHiddenField>& ERHiddenFieldTable();
// The DependentID of the field aFieldID; -1 when the table has no such ID.
int GetHiddenFieldDependentID(int aFieldID);

class TERHiddenFields
{
public:
    explicit TERHiddenFields(const TEmployer* aEmployer);

    // Copies the ID list.
    void Assign(const TERHiddenFields& aHiddenFields);
    // The field exists in the employer's editor mode.
    bool GetAllowField(int aFieldID) const;
    // aMenuText with "<primary>" and "<secondary>" (first of each) replaced
    // by the fund names of the two plans.
    QString GetMenuText(const QString& aMenuText) const;

    // The IDs whose state differs from the field's default.
    TIntegerList& FieldsCfg() { return FFieldsCfg; }
    const TIntegerList& FieldsCfg() const { return FFieldsCfg; }

    // Hidden by the list and the editor mode (raises for an unknown ID).
    bool GetHidden(int aFieldID) const;
    void SetHidden(int aFieldID, bool aValue);

    bool HideAddIncome() const { return GetHidden(1); }
    void SetHideAddIncome(bool aValue) { SetHidden(1, aValue); }
    bool HideSummerPay() const { return GetHidden(2); }
    void SetHideSummerPay(bool aValue) { SetHidden(2, aValue); }
    bool HideSec125() const { return GetHidden(3); }
    void SetHideSec125(bool aValue) { SetHidden(3, aValue); }
    // Only in the advanced mode.
    bool HideFICA() const;
    void SetHideFICA(bool aValue) { SetHidden(9, aValue); }
    bool Hide457() const { return GetHidden(4); }
    void SetHide457(bool aValue) { SetHidden(4, aValue); }
    bool HidePension() const { return GetHidden(5); }
    void SetHidePension(bool aValue) { SetHidden(5, aValue); }
    bool HideStateTaxes() const { return GetHidden(6); }
    void SetHideStateTaxes(bool aValue) { SetHidden(6, aValue); }
    bool HideLocalTaxes() const { return GetHidden(7); }
    void SetHideLocalTaxes(bool aValue) { SetHidden(7, aValue); }
    bool HideAfterTax() const { return GetHidden(8); }
    void SetHideAfterTax(bool aValue) { SetHidden(8, aValue); }
    // Also when the primary plan's fund type takes no Roth deferrals.
    bool HideTSARoth() const;
    void SetHideTSARoth(bool aValue) { SetHidden(10, aValue); }
    // Also when the secondary plan is hidden or takes no Roth deferrals.
    bool Hide457Roth() const;
    void SetHide457Roth(bool aValue) { SetHidden(11, aValue); }
    bool HideNonTaxableIncome() const { return GetHidden(12); }
    void SetHideNonTaxableIncome(bool aValue) { SetHidden(12, aValue); }

private:
    const TEmployer* FEmployer;
    TIntegerList FFieldsCfg;
};

// ---------------------------------------------------------------- contact

class TERContactInfo
{
public:
    static const TFields<TERContactInfo>& Fields();
    void Assign(const TERContactInfo& aContact) { *this = aContact; }

    QString Name;
    QString Notes;
    QString State;
    QString PhoneExt;
    QString Phone;
    QString ZipCode;
    QString City;
    QString Address;
};

// ---------------------------------------------------------------- employer

class TEmployer
{
public:
    using TChangeEvent = std::function<void()>;

    // Takes the "Employer" settings object of the settings container (none
    // when there is no container: the built-in rates are used).
    TEmployer();
    ~TEmployer();
    TEmployer(const TEmployer&) = delete;
    TEmployer& operator=(const TEmployer&) = delete;

    static const TFields<TEmployer>& Fields();

    // Every value of aEmployer; no event handler is copied, none fires.
    void Assign(const TEmployer& aEmployer);

    const TChangeEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TChangeEvent aValue) { FOnChanged = std::move(aValue); }

    bool GetAddIncomeCheckActive(int aIndex) const { return IsScheduleCheckActive(aIndex, FScheduleAddIncome); }
    bool GetSec125CheckActive(int aIndex) const { return IsScheduleCheckActive(aIndex, FSchedule125); }
    bool GetPensionCheckActive(int aIndex) const { return IsScheduleCheckActive(aIndex, FSchedulePension); }
    // Replaces aChecks by the checks 1..PayPerYear with additional pay.
    void GetAddIncomeChecks(TIntegerList& aChecks) const;
    TERRetSysContrib& GetAct(TERRetirePlanType aActType) const { return aActType == ept457 ? *FFour57 : *FTSA; }
    // The custom plans of TSA and (unless hidden) of Four57.
    void LoadCustomPlans();

    int EmployerID() const { return FEmployerID; }
    void SetEmployerID(int aValue) { FEmployerID = aValue; }
    QString EmployerName() const { return FEmployerName; }
    void SetEmployerName(const QString& aValue) { FEmployerName = aValue; }
    TEmployerEditorMode EditorMode() const { return FEditorMode; }
    void SetEditorMode(TEmployerEditorMode aValue) { FEditorMode = aValue; }
    TERHiddenFields& HiddenFields() const { return *FHiddenFields; }
    double FICARate() const { return FFICARate; }
    void SetFICARate(double aValue);
    double MedicareRate() const { return FMedicareRate; }
    void SetMedicareRate(double aValue);
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue);
    int StateTaxTableID() const { return FStateTaxTableID; }
    void SetStateTaxTableID(int aValue);
    TWithholdingTable WithholdingTable() const { return FWithholdingTable; }
    void SetWithholdingTable(TWithholdingTable aValue);
    bool StateCalcAfter125() const { return FStateCalcAfter125; }
    void SetStateCalcAfter125(bool aValue);
    bool StateCalcAfterPension() const { return FStateCalcAfterPension; }
    void SetStateCalcAfterPension(bool aValue);
    bool StateCalcAfterTSA() const { return FStateCalcAfterTSA; }
    void SetStateCalcAfterTSA(bool aValue);
    bool StateCalcAfter457() const { return FStateCalcAfter457; }
    void SetStateCalcAfter457(bool aValue);
    int PensionPlan_ID() const { return FPensionPlan_ID; }
    void SetPensionPlan_ID(int aValue);
    TContribMethod PensionContribMethod() const { return FPensionContribMethod; }
    void SetPensionContribMethod(TContribMethod aValue);
    double PensionPlanDollar() const { return FPensionPlanDollar; }
    void SetPensionPlanDollar(double aValue);
    double PensionPlanPercent() const { return FPensionPlanPercent; }
    void SetPensionPlanPercent(double aValue);
    QString PensionPlanPrompt() const { return FPensionPlanPrompt; }
    void SetPensionPlanPrompt(const QString& aValue);
    bool AddIncomeSubjectToFICA() const { return FAddIncomeSubjectToFICA; }
    void SetAddIncomeSubjectToFICA(bool aValue);
    bool AddIncomeSubjectToRetCont() const { return FAddIncomeSubjectToRetCont; }
    void SetAddIncomeSubjectToRetCont(bool aValue);
    bool AddIncomeSubjectToTaxes() const { return FAddIncomeSubjectToTaxes; }
    void SetAddIncomeSubjectToTaxes(bool aValue);
    double AddIncomeLocalTaxRate() const { return FAddIncomeLocalTaxRate; }
    void SetAddIncomeLocalTaxRate(double aValue);
    double AddIncomeStateTaxRate() const { return FAddIncomeStateTaxRate; }
    void SetAddIncomeStateTaxRate(double aValue);
    double AddIncomeFederalTaxRate() const { return FAddIncomeFederalTaxRate; }
    void SetAddIncomeFederalTaxRate(double aValue);
    double RaisePercent() const { return FRaisePercent; }
    void SetRaisePercent(double aValue);
    int RaiseCheckNo() const { return FRaiseCheckNo; }
    void SetRaiseCheckNo(int aValue);
    QString Schedule125() const { return FSchedule125; }
    void SetSchedule125(const QString& aValue);
    QString ScheduleAddIncome() const { return FScheduleAddIncome; }
    void SetScheduleAddIncome(const QString& aValue);
    QString SchedulePension() const { return FSchedulePension; }
    void SetSchedulePension(const QString& aValue);
    TSummerPay& SummerPay() const { return *FSummerPay; }
    TERRetSysContrib& TSA() const { return *FTSA; }
    TERRetSysContrib& Four57() const { return *FFour57; }
    bool RoundStateTaxes() const { return FRoundStateTaxes; }
    void SetRoundStateTaxes(bool aValue);
    // The "Employer" settings (not owned; may be null).
    TEmployerSetup* Settings() const { return FSettings; }
    void SetSettings(TEmployerSetup* aValue) { FSettings = aValue; }
    bool UseDefaultFICAMedicareRates() const { return FUseDefaultFICAMedicareRates; }
    void SetUseDefaultFICAMedicareRates(bool aValue);
    TEmployerLocalTaxes& LocalTaxes() const { return *FLocalTaxes; }
    TERContactInfo& Contact() const { return *FContact; }
    bool PensionValueOverride() const { return FPensionValueOverride; }
    void SetPensionValueOverride(bool aValue);

    // Derived values.
    double UsedFICARate() const;
    double UsedMedicareRate() const;
    QString UsedPensionPrompt() const;
    int TaxableCheckCount() const;
    int CountActiveSec125() const { return CountScheduleActiveChecks(FPayPerYear, FSchedule125); }
    int CountActiveAddIncome() const { return CountScheduleActiveChecks(FPayPerYear, FScheduleAddIncome); }
    int CountActivePension() const { return CountScheduleActiveChecks(FPayPerYear, FSchedulePension); }
    bool Show457() const;
    bool ShowTSARoth() const;
    bool Show457Roth() const;
    bool Has403b() const;
    bool Has457() const;
    bool UsesCustomPlan() const;
    bool RetirePlansArePreTax() const;
    bool AllowESOP() const { return false; }

private:
    void Changed() const;
    void SetInt(int& aField, int aValue);
    void SetBool(bool& aField, bool aValue);
    void SetRate(double& aField, double aValue);
    void SetText(QString& aField, const QString& aValue);

    TChangeEvent FOnChanged;
    int FEmployerID = 0;
    QString FEmployerName;
    TEmployerEditorMode FEditorMode = eemSimple;
    std::unique_ptr<TERHiddenFields> FHiddenFields;
    double FFICARate = 0;
    double FMedicareRate = 0;
    int FPayPerYear = 0;
    int FStateTaxTableID = 0;
    TWithholdingTable FWithholdingTable = wtWeekly;
    bool FStateCalcAfter125 = false;
    bool FStateCalcAfterPension = false;
    bool FStateCalcAfterTSA = false;
    bool FStateCalcAfter457 = false;
    int FPensionPlan_ID = 0;
    TContribMethod FPensionContribMethod = cmPercent;
    double FPensionPlanDollar = 0;
    double FPensionPlanPercent = 0;
    QString FPensionPlanPrompt;
    bool FAddIncomeSubjectToFICA = false;
    bool FAddIncomeSubjectToRetCont = false;
    bool FAddIncomeSubjectToTaxes = false;
    double FAddIncomeLocalTaxRate = 0;
    double FAddIncomeStateTaxRate = 0;
    double FAddIncomeFederalTaxRate = 0;
    double FRaisePercent = 0;
    int FRaiseCheckNo = 0;
    QString FSchedule125;
    QString FScheduleAddIncome;
    QString FSchedulePension;
    std::unique_ptr<TSummerPay> FSummerPay;
    std::unique_ptr<TERRetSysContrib> FTSA;
    std::unique_ptr<TERRetSysContrib> FFour57;
    bool FRoundStateTaxes = false;
    TEmployerSetup* FSettings = nullptr;
    bool FUseDefaultFICAMedicareRates = false;
    std::unique_ptr<TEmployerLocalTaxes> FLocalTaxes;
    std::unique_ptr<TERContactInfo> FContact;
    bool FPensionValueOverride = false;
};

// The employers of a batch (owning).
class TEmployers : public TObjectList<TEmployer>
{
public:
    // A new empty employer at the end.
    TEmployer* Add();
    // The first employer with that EmployerID; null when none.
    TEmployer* GetByID(int aID) const;
    bool EmployerInList(int aID) const { return GetByID(aID) != nullptr; }
};
