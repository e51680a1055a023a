#include "paycheck/Employer.h"

#include "core/Config.h"
#include "core/EmployerSetup.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "plans/model/PensionPlan.h"

#include <vector>

using namespace Qt::StringLiterals;

const TEnumNames<TWithholdingTable>& WithholdingTableNames()
{
    static const TEnumNames<TWithholdingTable> names{
        {wtWeekly, u"wtWeekly"_s, u"Weekly"_s},
        {wtBiWeekly, u"wtBiWeekly"_s, u"Bi-Weekly"_s},
        {wtSemiMonthly, u"wtSemiMonthly"_s, u"Semi-Monthly"_s},
        {wtQuadWeekly, u"wtQuadWeekly"_s, u"Quad-Weekly"_s},
        {wtMonthly, u"wtMonthly"_s, u"Monthly"_s},
        {wtAnnual, u"wtAnnual"_s, u"Annual"_s},
        {wtCustom, u"wtCustom"_s, u"Custom"_s},
    };
    return names;
}

const TEnumNames<TContribMethod>& ContribMethodNames()
{
    static const TEnumNames<TContribMethod> names{
        {cmPercent, u"cmPercent"_s, u"Percent"_s},
        {cmDollar, u"cmDollar"_s, u"Dollar"_s},
        {cmDollarAndPercent, u"cmDollarAndPercent"_s, u"Dollar and Percent"_s},
        {cmPensionPlan, u"cmPensionPlan"_s, u"Pension Plan"_s},
        {cmNone, u"cmNone"_s, u"None"_s},
    };
    return names;
}

const TEnumNames<TSummerPaySubtractMethod>& SummerPaySubtractMethodNames()
{
    static const TEnumNames<TSummerPaySubtractMethod> names{
        {spsmPercent, u"spsmPercent"_s, u"Percent"_s},
        {spsmDollar, u"spsmDollar"_s, u"Dollar"_s},
    };
    return names;
}

const TEnumNames<TEmployerEditorMode>& EmployerEditorModeNames()
{
    static const TEnumNames<TEmployerEditorMode> names{
        {eemSimple, u"eemSimple"_s, u"Simple"_s},
        {eemAdvanced, u"eemAdvanced"_s, u"Advanced"_s},
    };
    return names;
}

namespace {

// The value as a Money value stored to four decimals.
Currency StoredMoney(double aValue)
{
    return Currency(aValue);
}

}   // namespace

// ---------------------------------------------------------------- schedules

bool IsScheduleCheckActive(int aCheckNo, const QString& aSchedule)
{
    if (aCheckNo < 1 || aCheckNo > aSchedule.size())
        return true;
    return aSchedule.at(aCheckNo - 1) != u'F';
}

int CountScheduleActiveChecks(int aCount, const QString& aSchedule)
{
    int active = 0;
    for (int i = 1; i <= aCount; ++i)
        if (IsScheduleCheckActive(i, aSchedule))
            ++active;
    return active;
}

// ---------------------------------------------------------------- summer pay

TSummerPay::TSummerPay(TChangeEvent aOnChanged) : FOnChanged(std::move(aOnChanged)) {}

const TFields<TSummerPay>& TSummerPay::Fields()
{
    using F = TFieldRow<TSummerPay>;
    using S = TSummerPay;
    static const TFields<TSummerPay> fields{
        F{u"Active"_s, &S::Active, &S::SetActive, u"Summer Pay"_s},
        F{u"AfterCheckNo"_s, &S::AfterCheckNo, &S::SetAfterCheckNo, u"After Check Number"_s},
        F{u"NumberOfChecks"_s, &S::NumberOfChecks, &S::SetNumberOfChecks, u"Number of Summer Checks"_s},
        F{u"Method"_s, &S::Method, &S::SetMethod, SummerPaySubtractMethodNames(), u"Set-Aside Method"_s},
        F{u"SubtractValue"_s, &S::SubtractValue, &S::SetSubtractValue, u"Set-Aside Value"_s, u"0.####"_s},
        F{u"AddIncomeSubToSummerPay"_s, &S::AddIncomeSubToSummerPay, &S::SetAddIncomeSubToSummerPay,
          u"Additional Pay Subject to Set-Aside"_s},
        F{u"Withhold125"_s, &S::Withhold125, &S::SetWithhold125, u"Withhold Section 125"_s},
        F{u"WithholdTSA"_s, &S::WithholdTSA, &S::SetWithholdTSA, u"Withhold Primary Plan"_s},
        F{u"WithholdPension"_s, &S::WithholdPension, &S::SetWithholdPension, u"Withhold Pension"_s},
        F{u"Withhold457"_s, &S::Withhold457, &S::SetWithhold457, u"Withhold Secondary Plan"_s},
        F{u"CalcAfter125"_s, &S::CalcAfter125, &S::SetCalcAfter125, u"After Section 125"_s},
        F{u"CalcAfterFICAMedicare"_s, &S::CalcAfterFICAMedicare, &S::SetCalcAfterFICAMedicare,
          u"After FICA and Medicare"_s},
        F{u"CalcAfterTSA"_s, &S::CalcAfterTSA, &S::SetCalcAfterTSA, u"After Primary Plan"_s},
        F{u"CalcAfter457"_s, &S::CalcAfter457, &S::SetCalcAfter457, u"After Secondary Plan"_s},
        F{u"CalcAfterPension"_s, &S::CalcAfterPension, &S::SetCalcAfterPension, u"After Pension"_s},
        F{u"CalcAfterFedStateTaxes"_s, &S::CalcAfterFedStateTaxes, &S::SetCalcAfterFedStateTaxes,
          u"After Federal and State Taxes"_s},
        F{u"CalcAfterLocalTaxes"_s, &S::CalcAfterLocalTaxes, &S::SetCalcAfterLocalTaxes, u"After Local Taxes"_s},
        F{u"CalcAfterAfterTax"_s, &S::CalcAfterAfterTax, &S::SetCalcAfterAfterTax, u"After After-Tax Deductions"_s},
    };
    return fields;
}

void TSummerPay::Assign(const TSummerPay& aSummerPay)
{
    if (&aSummerPay == this)
        return;
    TChangeEvent keep = std::move(FOnChanged);
    *this = aSummerPay;
    FOnChanged = std::move(keep);
}

// ---------------------------------------------------------------- hidden fields

const QList<TERHiddenField>& ERHiddenFieldTable()
{
    static const QList<TERHiddenField> table{
        {1, u"&Additional Pay", 0, false, false},
        {2, u"&Summer Pay", 0, false, false},
        {3, u"Section &125", 0, false, true},
        {9, u"&FICA", 0, false, true},
        {4, u"<secondary> &Qualified Plan", 0, false, false},
        {5, u"&Pension Plan", 0, false, false},
        {6, u"State &Taxes", 0, false, true},
        {7, u"&Local Taxes", 0, false, true},
        {8, u"After Tax &Deductions", 0, false, true},
        {10, u"Primary <primary> &Roth", 0, false, true},
        {11, u"<secondary> Q&ualified Roth", 4, false, false},
        {12, u"Non-Taxable Income", 0, true, false},
    };
    return table;
}

namespace {

const TERHiddenField* FindHiddenField(int aFieldID)
{
    // By id: every paycheck calculation asks for several fields many times.
    static const std::vector<const TERHiddenField*> byID = []
    {
        std::vector<const TERHiddenField*> index;
        for (const TERHiddenField& field : ERHiddenFieldTable())
        {
            if (field.ID >= int(index.size()))
                index.resize(std::size_t(field.ID) + 1, nullptr);
            index[std::size_t(field.ID)] = &field;
        }
        return index;
    }();
    return aFieldID >= 0 && aFieldID < int(byID.size()) ? byID[std::size_t(aFieldID)] : nullptr;
}

const TERHiddenField& HiddenFieldRow(int aFieldID)
{
    const TERHiddenField* field = FindHiddenField(aFieldID);
    if (!field)
        throw Exception(u"Unable to locate employer file info form ID: "_s + QString::number(aFieldID));
    return *field;
}

}   // namespace

int GetHiddenFieldDependentID(int aFieldID)
{
    const TERHiddenField* field = FindHiddenField(aFieldID);
    return field ? field->DependentID : -1;
}

TERHiddenFields::TERHiddenFields(const TEmployer* aEmployer) : FEmployer(aEmployer) {}

void TERHiddenFields::Assign(const TERHiddenFields& aHiddenFields)
{
    if (&aHiddenFields != this)
        FFieldsCfg.Assign(aHiddenFields.FFieldsCfg);
}

bool TERHiddenFields::GetHidden(int aFieldID) const
{
    const TERHiddenField& field = HiddenFieldRow(aFieldID);
    const bool simple = !FEmployer || FEmployer->EditorMode() == eemSimple;
    if (!simple || field.SimpleMode)
        return FFieldsCfg.ValueExists(aFieldID) != field.Inverse;
    return true;
}

void TERHiddenFields::SetHidden(int aFieldID, bool aValue)
{
    const TERHiddenField& field = HiddenFieldRow(aFieldID);
    if (GetHidden(aFieldID) == aValue)
        return;
    if (aValue != field.Inverse)
        FFieldsCfg.Add(aFieldID);
    else if (const int i = FFieldsCfg.IndexOf(aFieldID); i >= 0)
        FFieldsCfg.Delete(i);
}

bool TERHiddenFields::HideFICA() const
{
    return FEmployer && FEmployer->EditorMode() == eemAdvanced && GetHidden(9);
}

bool TERHiddenFields::HideTSARoth() const
{
    return GetHidden(10) || !FEmployer || !FEmployer->TSA().SupportsRoth();
}

bool TERHiddenFields::Hide457Roth() const
{
    return GetHidden(4) || GetHidden(11) || !FEmployer || !FEmployer->Four57().SupportsRoth();
}

bool TERHiddenFields::GetAllowField(int aFieldID) const
{
    if (FEmployer && FEmployer->EditorMode() == eemAdvanced)
        return true;
    return HiddenFieldRow(aFieldID).SimpleMode;
}

QString TERHiddenFields::GetMenuText(const QString& aMenuText) const
{
    QString text = aMenuText;
    if (!FEmployer)
        return text;
    static const QString primary = u"<primary>"_s;
    static const QString secondary = u"<secondary>"_s;
    if (const qsizetype i = text.indexOf(primary); i >= 0)
        text.replace(i, primary.size(), FEmployer->TSA().FundName());
    if (const qsizetype i = text.indexOf(secondary); i >= 0)
        text.replace(i, secondary.size(), FEmployer->Four57().FundName());
    return text;
}

// ---------------------------------------------------------------- contact

const TFields<TERContactInfo>& TERContactInfo::Fields()
{
    using F = TFieldRow<TERContactInfo>;
    using C = TERContactInfo;
    static const TFields<TERContactInfo> fields{
        F{u"Name"_s, &C::Name, &C::Name, u"Contact Name"_s},
        F{u"Address"_s, &C::Address, &C::Address, u"Address"_s},
        F{u"City"_s, &C::City, &C::City, u"City"_s},
        F{u"State"_s, &C::State, &C::State, u"State"_s},
        F{u"ZipCode"_s, &C::ZipCode, &C::ZipCode, u"Zip Code"_s},
        F{u"Phone"_s, &C::Phone, &C::Phone, u"Phone"_s},
        F{u"PhoneExt"_s, &C::PhoneExt, &C::PhoneExt, u"Extension"_s},
        F{u"Notes"_s, &C::Notes, &C::Notes, u"Notes"_s},
    };
    return fields;
}

// ---------------------------------------------------------------- employer

TEmployer::TEmployer()
    : FHiddenFields(std::make_unique<TERHiddenFields>(this)),
      FSummerPay(std::make_unique<TSummerPay>([this] { NotifyChange(FOnChanged); })),
      FTSA(std::make_unique<TERRetSysContrib>(this, [this] { NotifyChange(FOnChanged); })),
      FFour57(std::make_unique<TERRetSysContrib>(this, [this] { NotifyChange(FOnChanged); })),
      FSettings(GetConfigAs<TEmployerSetup>(u"Employer"_s)),
      // Local-tax edits are no change of the employer.
      FLocalTaxes(std::make_unique<TEmployerLocalTaxes>()), FContact(std::make_unique<TERContactInfo>())
{}

TEmployer::~TEmployer() = default;

const TFields<TEmployer>& TEmployer::Fields()
{
    using F = TFieldRow<TEmployer>;
    using E = TEmployer;
    static const TFields<TEmployer> fields{
        F{u"EmployerID"_s, &E::EmployerID, &E::SetEmployerID, u"Employer ID"_s},
        F{u"EmployerName"_s, &E::EmployerName, &E::SetEmployerName, u"Employer"_s},
        F{u"EditorMode"_s, &E::EditorMode, &E::SetEditorMode, EmployerEditorModeNames(), u"Editor Mode"_s},
        F{u"FICARate"_s, &E::FICARate, &E::SetFICARate, u"FICA Rate"_s, u"0.####"_s},
        F{u"MedicareRate"_s, &E::MedicareRate, &E::SetMedicareRate, u"Medicare Rate"_s, u"0.####"_s},
        F{u"PayPerYear"_s, &E::PayPerYear, &E::SetPayPerYear, u"Pays per Year"_s},
        F{u"StateTaxTableID"_s, &E::StateTaxTableID, &E::SetStateTaxTableID, u"State Table"_s},
        F{u"WithholdingTable"_s, &E::WithholdingTable, &E::SetWithholdingTable, WithholdingTableNames(),
          u"Withholding Table"_s},
        F{u"StateCalcAfter125"_s, &E::StateCalcAfter125, &E::SetStateCalcAfter125, u"State after Section 125"_s},
        F{u"StateCalcAfterPension"_s, &E::StateCalcAfterPension, &E::SetStateCalcAfterPension,
          u"State after Pension"_s},
        F{u"StateCalcAfterTSA"_s, &E::StateCalcAfterTSA, &E::SetStateCalcAfterTSA, u"State after Primary Plan"_s},
        F{u"StateCalcAfter457"_s, &E::StateCalcAfter457, &E::SetStateCalcAfter457, u"State after Secondary Plan"_s},
        F{u"PensionPlan_ID"_s, &E::PensionPlan_ID, &E::SetPensionPlan_ID, u"Pension Plan"_s},
        F{u"PensionContribMethod"_s, &E::PensionContribMethod, &E::SetPensionContribMethod, ContribMethodNames(),
          u"Pension Method"_s},
        F{u"PensionPlanDollar"_s, &E::PensionPlanDollar, &E::SetPensionPlanDollar, u"Pension Dollars"_s, u"$,0.00"_s},
        F{u"PensionPlanPercent"_s, &E::PensionPlanPercent, &E::SetPensionPlanPercent, u"Pension Percent"_s,
          u"0.####"_s},
        F{u"PensionPlanPrompt"_s, &E::PensionPlanPrompt, &E::SetPensionPlanPrompt, u"Pension Caption"_s},
        F{u"AddIncomeSubjectToFICA"_s, &E::AddIncomeSubjectToFICA, &E::SetAddIncomeSubjectToFICA,
          u"Additional Pay Subject to FICA"_s},
        F{u"AddIncomeSubjectToRetCont"_s, &E::AddIncomeSubjectToRetCont, &E::SetAddIncomeSubjectToRetCont,
          u"Additional Pay Subject to Retirement Contributions"_s},
        F{u"AddIncomeSubjectToTaxes"_s, &E::AddIncomeSubjectToTaxes, &E::SetAddIncomeSubjectToTaxes,
          u"Additional Pay Subject to Taxes"_s},
        F{u"AddIncomeLocalTaxRate"_s, &E::AddIncomeLocalTaxRate, &E::SetAddIncomeLocalTaxRate,
          u"Additional Pay Local Tax Rate"_s, u"0.####"_s},
        F{u"AddIncomeStateTaxRate"_s, &E::AddIncomeStateTaxRate, &E::SetAddIncomeStateTaxRate,
          u"Additional Pay State Tax Rate"_s, u"0.####"_s},
        F{u"AddIncomeFederalTaxRate"_s, &E::AddIncomeFederalTaxRate, &E::SetAddIncomeFederalTaxRate,
          u"Additional Pay Federal Tax Rate"_s, u"0.####"_s},
        F{u"RaisePercent"_s, &E::RaisePercent, &E::SetRaisePercent, u"Raise"_s, u"0.####"_s},
        F{u"RaiseCheckNo"_s, &E::RaiseCheckNo, &E::SetRaiseCheckNo, u"Raise from Check"_s},
        F{u"Schedule125"_s, &E::Schedule125, &E::SetSchedule125, u"Section 125 Schedule"_s},
        F{u"ScheduleAddIncome"_s, &E::ScheduleAddIncome, &E::SetScheduleAddIncome, u"Additional Pay Schedule"_s},
        F{u"SchedulePension"_s, &E::SchedulePension, &E::SetSchedulePension, u"Pension Schedule"_s},
        F{u"RoundStateTaxes"_s, &E::RoundStateTaxes, &E::SetRoundStateTaxes, u"Round State Taxes"_s},
        F{u"UseDefaultFICAMedicareRates"_s, &E::UseDefaultFICAMedicareRates, &E::SetUseDefaultFICAMedicareRates,
          u"Use Default FICA and Medicare Rates"_s},
        F{u"PensionValueOverride"_s, &E::PensionValueOverride, &E::SetPensionValueOverride,
          u"Pension Value Overrides the Plan"_s},
        F{u"UsedFICARate"_s, &E::UsedFICARate, nullptr, u"FICA Rate Used"_s, u"0.####"_s}.NotStored(),
        F{u"UsedMedicareRate"_s, &E::UsedMedicareRate, nullptr, u"Medicare Rate Used"_s, u"0.####"_s}.NotStored(),
        F{u"UsedPensionPrompt"_s, &E::UsedPensionPrompt, nullptr, u"Pension"_s}.NotStored(),
        F{u"TaxableCheckCount"_s, &E::TaxableCheckCount, nullptr, u"Taxable Checks"_s}.NotStored(),
    };
    return fields;
}

void TEmployer::Assign(const TEmployer& aEmployer)
{
    if (&aEmployer == this)
        return;
    const TEmployer& o = aEmployer;
    FEmployerID = o.FEmployerID;
    FEmployerName = o.FEmployerName;
    FEditorMode = o.FEditorMode;
    FHiddenFields->Assign(*o.FHiddenFields);
    FFICARate = o.FFICARate;
    FMedicareRate = o.FMedicareRate;
    FPayPerYear = o.FPayPerYear;
    FStateTaxTableID = o.FStateTaxTableID;
    FWithholdingTable = o.FWithholdingTable;
    FStateCalcAfter125 = o.FStateCalcAfter125;
    FStateCalcAfterPension = o.FStateCalcAfterPension;
    FStateCalcAfterTSA = o.FStateCalcAfterTSA;
    FStateCalcAfter457 = o.FStateCalcAfter457;
    FPensionPlan_ID = o.FPensionPlan_ID;
    FPensionContribMethod = o.FPensionContribMethod;
    FPensionPlanDollar = o.FPensionPlanDollar;
    FPensionPlanPercent = o.FPensionPlanPercent;
    FPensionPlanPrompt = o.FPensionPlanPrompt;
    FAddIncomeSubjectToFICA = o.FAddIncomeSubjectToFICA;
    FAddIncomeSubjectToRetCont = o.FAddIncomeSubjectToRetCont;
    FAddIncomeSubjectToTaxes = o.FAddIncomeSubjectToTaxes;
    FAddIncomeLocalTaxRate = o.FAddIncomeLocalTaxRate;
    FAddIncomeStateTaxRate = o.FAddIncomeStateTaxRate;
    FAddIncomeFederalTaxRate = o.FAddIncomeFederalTaxRate;
    FRaisePercent = o.FRaisePercent;
    FRaiseCheckNo = o.FRaiseCheckNo;
    FSchedule125 = o.FSchedule125;
    FScheduleAddIncome = o.FScheduleAddIncome;
    FSchedulePension = o.FSchedulePension;
    FSummerPay->Assign(*o.FSummerPay);
    FTSA->Assign1(*o.FTSA);
    FFour57->Assign1(*o.FFour57);
    FRoundStateTaxes = o.FRoundStateTaxes;
    FSettings = o.FSettings;
    FUseDefaultFICAMedicareRates = o.FUseDefaultFICAMedicareRates;
    FLocalTaxes->Assign(*o.FLocalTaxes);
    FContact->Assign(*o.FContact);
    FPensionValueOverride = o.FPensionValueOverride;
}

void TEmployer::GetAddIncomeChecks(TIntegerList& aChecks) const
{
    aChecks.Clear();
    for (int i = 1; i <= FPayPerYear; ++i)
        if (GetAddIncomeCheckActive(i))
            aChecks.Add(i);
}

void TEmployer::LoadCustomPlans()
{
    if (FTSA->IsCustomPlan())
        FTSA->LoadCustomPlan();
    if (FFour57->IsCustomPlan() && !FHiddenFields->Hide457())
        FFour57->LoadCustomPlan();
}

void TEmployer::SetPensionPlanDollar(double aValue)
{
    if (!CurrencyValuesDiffer(StoredMoney(aValue), StoredMoney(FPensionPlanDollar)))
        return;
    FPensionPlanDollar = aValue;
    NotifyChange(FOnChanged);
}

// ---------------------------------------------------------------- derived

double TEmployer::UsedFICARate() const
{
    if (FUseDefaultFICAMedicareRates || FEditorMode == eemSimple)
        return FSettings ? FSettings->UsedFICARate() : TEmployerSetup::BuiltInFICARate;
    return FFICARate;
}

double TEmployer::UsedMedicareRate() const
{
    if (FUseDefaultFICAMedicareRates || FEditorMode == eemSimple)
        return FSettings ? FSettings->UsedMedicareRate() : TEmployerSetup::BuiltInMedicareRate;
    return FMedicareRate;
}

QString TEmployer::UsedPensionPrompt() const
{
    return FPensionPlanPrompt.isEmpty() ? u"Pension"_s : FPensionPlanPrompt;
}

int TEmployer::TaxableCheckCount() const
{
    switch (FWithholdingTable)
    {
    case wtWeekly: return 52;
    case wtBiWeekly: return 26;
    case wtSemiMonthly: return 24;
    case wtQuadWeekly: return 13;
    case wtMonthly: return 12;
    case wtAnnual: return 1;
    case wtCustom: break;
    }
    return FPayPerYear;
}

bool TEmployer::Show457() const
{
    return !FHiddenFields->Hide457();
}

namespace {

// The Roth part shows for a custom plan only when the plan keeps a Roth
// account.
bool ShowRoth(const TERRetSysContrib& aContrib, bool aHidden)
{
    if (aContrib.IsCustomPlan())
        return aContrib.DCPlan() && aContrib.DCPlan()->HasRothAct() && !aHidden;
    return !aHidden;
}

// The fund type that decides: a loaded custom plan's own type.
TDCFundType EffectiveFundType(const TERRetSysContrib& aContrib)
{
    TBaseRetireFundTypeClass fundClass = aContrib.FundClass();
    if (fundClass && fundClass->Custom() && aContrib.DCPlan())
        fundClass = aContrib.DCPlan()->FundClass();
    return fundClass ? fundClass->FundType() : dcftNone;
}

bool Is403b(const TERRetSysContrib& aContrib)
{
    const TDCFundType type = EffectiveFundType(aContrib);
    return type == dcft403b || type == dcftTSA || type == dcft403b7;
}

}   // namespace

bool TEmployer::ShowTSARoth() const
{
    return ShowRoth(*FTSA, FHiddenFields->HideTSARoth());
}

bool TEmployer::Show457Roth() const
{
    return ShowRoth(*FFour57, FHiddenFields->Hide457Roth());
}

bool TEmployer::Has403b() const
{
    return Is403b(*FTSA) || (Show457() && Is403b(*FFour57));
}

bool TEmployer::Has457() const
{
    return EffectiveFundType(*FTSA) == dcft457 || (Show457() && EffectiveFundType(*FFour57) == dcft457);
}

bool TEmployer::UsesCustomPlan() const
{
    return FTSA->IsCustomPlan() || (!FHiddenFields->Hide457() && FFour57->IsCustomPlan());
}

bool TEmployer::RetirePlansArePreTax() const
{
    return FStateCalcAfterTSA && (FHiddenFields->HidePension() || FStateCalcAfterPension) &&
           (FHiddenFields->Hide457() || FStateCalcAfter457);
}

// ---------------------------------------------------------------- list

TEmployer* TEmployers::Add()
{
    auto* employer = new TEmployer;
    TObjectList<TEmployer>::Add(employer);
    return employer;
}

TEmployer* TEmployers::GetByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->EmployerID() == aID)
            return Items(i);
    return nullptr;
}
