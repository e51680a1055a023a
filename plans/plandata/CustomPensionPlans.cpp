// TdmCustomPensionPlans: the agent's custom plans in CustomPlanInfo and the
// conversion of their plan text.
#include "plans/plandata/CustomPensionPlans.h"

#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/SetupPensionClass.h"
#include "core/types/DateTime.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBRecord.h"
#include "plans/FundTypes.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/custom/CustomCalcTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString TableName = u"CustomPlanInfo"_s;
const QString KeyColumn = u"CustomPlan_Id"_s;
const QString CustomPlanMainSection = u"Main"_s;
const QString DCSection = u"DC"_s;
const QString RothSection = u"ERRothContrib"_s;

// The oldest and newest year own contribution limits can be of.
constexpr int FirstLimitYear = 2008;
constexpr int LastLimitYear = 2024;
// The most percentage points profit sharing may add above the wage base.
constexpr double MaxSSICustomPercent = 5.7;

const QString OldYOSNoticeTail =
    u" (This message can be removed by opening the Custom Retirement Plan Editor and saving the changes to the "
    "retirement plan)."_s;

// An integer key whose value must lie in aLow..aHigh; any other reads as 0.
int ReadRange(const TCustomIniFile& aIF, const QString& aSection, const QString& aKey, int aLow, int aHigh)
{
    const int value = aIF.ReadInteger(aSection, aKey, 0);
    return value >= aLow && value <= aHigh ? value : 0;
}

double ReadDecimal(const TCustomIniFile& aIF, const QString& aSection, const QString& aKey, double aDefault = 0)
{
    return aIF.ReadFloat(aSection, aKey, aDefault);
}

Currency ReadMoney(const TCustomIniFile& aIF, const QString& aSection, const QString& aKey)
{
    return Currency(ReadDecimal(aIF, aSection, aKey));
}

// The comma lists "Item0".."Item<Count-1>" of a list section.
QList<QStringList> ReadItems(const TCustomIniFile& aIF, const QString& aSection)
{
    QList<QStringList> items;
    // An item missing reads empty, but never more items than the section
    // has keys.
    const int count = ReadBoundedCount(aIF, aSection, u"Count"_s, ciKeys);
    for (int i = 0; i < count; ++i)
        items.append(SplitCommaText(aIF.ReadString(aSection, u"Item%1"_s.arg(i), QString())));
    return items;
}

// The value at aPosition as a number (0 when missing or not a number),
// replaced by aCap when aCap is positive and the value exceeds it.
double ItemValue(const QStringList& aItem, int aPosition, double aCap)
{
    const double value = aPosition < aItem.size() ? StrToFloatDef(aItem[aPosition].trimmed(), 0) : 0;
    return aCap > 0 && value > aCap ? aCap : value;
}

// The fund type a stored ID names: a registered type, or one of the types
// kept out of the agent's list that a custom plan may still name; the
// default type for an ID that names none.
TBaseRetireFundTypeClass FundClassOfID(int aID)
{
    const TRetireFundTypeClasses& classes = RetireFundTypeClasses();
    if (TBaseRetireFundTypeClass registered = classes.GetByID(aID))
        return registered;
    for (TBaseRetireFundTypeClass named : {TSimpleIRA::ClassRef(), T403b7Fund::ClassRef()})
        if (named->ID() == aID)
            return named;
    return classes.DefaultFundClass();
}

void ReadEmployeeModel(const TCustomIniFile& aIF, TDCPlan& aPlan)
{
    aPlan.SetHasRothAct(aIF.ReadBool(DCSection, u"HasRothAccount"_s, false));
    aPlan.QualifyingYears = aIF.ReadInteger(DCSection, u"EEQualifyingYears"_s, 0);
    TEEContrib& ee = aPlan.EEContrib();
    ee.SetPreTaxMethod(ptmPercent);
    ee.SetMandatory(aIF.ReadBool(DCSection, u"EEMandatoryContribs"_s, false));
    ee.SetAllowElective(aIF.ReadBool(DCSection, u"EEAllowElective"_s, true));
    ee.SetRateChanges(false);
    ee.SetPreTaxPercent(0);
    ee.SetAfterTaxPercent(0);

    // HasRothAct needs the employee model's elective flag, so it is asked
    // only now.
    aPlan.ERContrib().SetAggregateLimit(aPlan.HasRothAct() ? ReadDecimal(aIF, DCSection, u"ERAggregatedLimit"_s) : 0);
    if (!ee.AllowElective())
    {
        const double percent = ReadDecimal(aIF, DCSection, u"EEContribPercent"_s);
        if (aIF.ReadBool(DCSection, u"EEContribPreTax"_s, true))
            ee.SetPreTaxPercent(percent);
        else
            ee.SetAfterTaxPercent(percent);
    }
    aPlan.PreTaxAllowsLoans = aIF.ReadBool(DCSection, u"AllowsPreTaxLoans"_s, true);
    aPlan.RothAllowsLoans = aIF.ReadBool(DCSection, u"AllowsRothLoans"_s, true);
}

void ReadProfitSharing(const TCustomIniFile& aIF, TDCProfitSharing& aPS)
{
    const auto method = TEmployerProfitSharingMethod(ReadRange(aIF, DCSection, u"ERProfitSharingMethod"_s, 0, 2));
    aPS.SetMethod(method);
    aPS.EmployeeClasses()->Clear();
    aPS.SetFlatPercent(0);
    aPS.SetSSIMethod(depsssimNone);
    aPS.SetSSICustomPercent(0);
    if (method == epsmNone)
        return;
    if (method == epsmFlatRate)
        aPS.SetFlatPercent(ReadDecimal(aIF, DCSection, u"ERProfitSharing"_s));
    else
        for (const QStringList& item : ReadItems(aIF, u"DC_ProfitSharing"_s))
            if (item.size() == 2)
                aPS.EmployeeClasses()->Add(item[0], ItemValue(item, 1, 0));
    aPS.SetMaxDollar(ReadDecimal(aIF, DCSection, u"ERProfitSharingMaxDollar"_s));
    aPS.SetSSIMethod(TDCERProfitSharingSSIMethod(ReadRange(aIF, DCSection, u"ERProfitSharingSSIMethod"_s, 0, 2)));
    aPS.SetSSICustomPercent(
        std::min(ReadDecimal(aIF, DCSection, u"ERPRofitSharingSSICustomValue"_s), MaxSSICustomPercent));
}

void ReadEmployerTiers(const TCustomIniFile& aIF, TDCERContrib& aER)
{
    const TEmployerTierMethod method = aER.TierMethod();
    if (method == etmNone)
        return;
    for (const QStringList& item : ReadItems(aIF, u"DCERTiers"_s))
    {
        switch (method)
        {
        case etmSalary: aER.AddSalaryTier(Currency(ItemValue(item, 0, 99999999)), ItemValue(item, 1, 0)); break;
        case etmAge: aER.AddAgeTier(ItemValue(item, 0, 99), ItemValue(item, 1, 0)); break;
        case etmYOS: aER.AddYOSTier(ItemValue(item, 0, 100), ItemValue(item, 1, 0)); break;
        case etmPercentMatching:
            aER.AddPercentMatchingTier(ItemValue(item, 0, 100) / 100, ItemValue(item, 1, 200) / 100);
            break;
        case etmYOSPercentMatching:
            aER.AddYOSPercentMachingTier(ItemValue(item, 0, 100), ItemValue(item, 1, 400) / 100,
                                         ItemValue(item, 2, 100) / 100);
            break;
        case etmNone: break;
        }
    }
    aER.SortTiers();
}

void ReadEmployerModel(const TCustomIniFile& aIF, TDCERContrib& aER, bool aSimpleIRA)
{
    aER.SetAllowCustomValues(false);
    aER.ClearTiers();
    aER.SetAllowCustomValues(aIF.ReadBool(DCSection, u"ERContribEditable"_s, true));
    aER.SetEditableMethods(TDCEREditableMethods(ReadRange(aIF, DCSection, u"EREditableMethods"_s, 0, 2)));
    aER.SetDepositTiming(TDCERDepositTiming(ReadRange(aIF, DCSection, u"ERDepositTiming"_s, 0, 2)));
    if (aSimpleIRA)
    {
        // A SIMPLE IRA employer either matches up to 3 % of pay or pays 2 %
        // of pay to everyone.
        if (ReadRange(aIF, DCSection, u"ERSimpleContributionMethod"_s, 0, 1) == 0)
        {
            aER.SetMatchPercent(100);
            aER.SetMatchMaxPercent(3);
        }
        else
            aER.SetPercent(2);
        return;
    }
    aER.SetPercent(ReadDecimal(aIF, DCSection, u"ERPercent"_s));
    aER.SetDollarContribFreq(TEmployerDollarContribFreq(ReadRange(aIF, DCSection, u"ERDollarContribFreq"_s, 0, 4)));
    aER.SetDollarContribValue(ReadMoney(aIF, DCSection, u"ERDollarContribValue"_s));
    ReadProfitSharing(aIF, *aER.ProfitSharing());
    aER.SetMatchPercent(ReadDecimal(aIF, DCSection, u"ERMatchPercent"_s));
    aER.SetMatchMaxPercent(ReadDecimal(aIF, DCSection, u"ERMaxPercent"_s));
    aER.SetMatchMaxDollar(ReadDecimal(aIF, DCSection, u"ERMaxDollar"_s));
    aER.SetMatchHasTrueUp(aIF.ReadBool(DCSection, u"ERMatchHasTrueUpContrib"_s, false));
    aER.SetTierMethod(TEmployerTierMethod(ReadRange(aIF, DCSection, u"DCTierMethod"_s, 0, 5)));
    aER.SetConditionalEEMin(ReadDecimal(aIF, DCSection, u"ERCondEEMin"_s));
    aER.SetConditionalERContrib(ReadDecimal(aIF, DCSection, u"ERCondERContrib"_s));
    ReadEmployerTiers(aIF, aER);
}

void ReadRothMatch(const TCustomIniFile& aIF, TDCERRothMatchingContrib& aRoth)
{
    aRoth.ClearTiers();
    if (!aIF.ReadBool(DCSection, u"HasRothAccount"_s, false))
    {
        aRoth.SetMatchPercent(0);
        aRoth.SetMatchMaxPercent(0);
        aRoth.SetMatchMaxDollar(0);
        return;
    }
    aRoth.SetERMatchesWithPreTaxContrib(aIF.ReadBool(RothSection, u"UseERMatchingContrib"_s, false));
    aRoth.SetMatchPercent(ReadDecimal(aIF, RothSection, u"ERMatchPercent"_s));
    aRoth.SetMatchMaxPercent(ReadDecimal(aIF, RothSection, u"ERMaxPercent"_s));
    aRoth.SetMatchMaxDollar(ReadDecimal(aIF, RothSection, u"ERMaxDollar"_s));
    if (ReadRange(aIF, RothSection, u"DCTierMethod"_s, 0, 5) != etmPercentMatching)
        return;
    for (const QStringList& item : ReadItems(aIF, u"ERRothTier"_s))
        aRoth.AddPercentMatchingTier(ItemValue(item, 0, 99) / 100, ItemValue(item, 1, 200) / 100);
    aRoth.SortTiers();
}

void ReadContribLimits(const TCustomIniFile& aIF, TAnnualContribInfo& aLimits, const TCustomPlanDefaults& aDefaults)
{
    const bool standard = aIF.ReadBool(DCSection, u"UseStandardLimits"_s, true);
    aLimits.SetCustomLimits(!standard);
    // With the standard limits the fund type handed over with the plan's
    // fund class is the one in force.
    if (standard)
        return;
    aLimits.SetCustomizeEEContribLimit(true);
    aLimits.SetIndexContribLimits(aIF.ReadBool(DCSection, u"IndexContribLimits"_s, aDefaults.IndexAnnualLimits));
    aLimits.SetIndexERContribLimits(aIF.ReadBool(DCSection, u"IndexERContribLimits"_s, aDefaults.IndexAnnualLimits));
    const int year = aIF.ReadInteger(DCSection, u"ContribLimitBaseYear"_s, aDefaults.CurrentYear);
    aLimits.SetCustomContribLimitYear(Word(std::clamp(year, FirstLimitYear, LastLimitYear)));
    aLimits.SetCustomAllowEEContrib(aIF.ReadBool(DCSection, u"EEContribAllowed"_s, true));
    aLimits.SetCustomEELimit(ReadMoney(aIF, DCSection, u"EEAnnualLimit"_s));
    aLimits.SetCustomEECatchupLimit(ReadMoney(aIF, DCSection, u"EECatchup"_s));
    aLimits.SetCustomEECatchUpAge60Dollar(ReadMoney(aIF, DCSection, u"EEHigherCatchUpMinDollar"_s));
    aLimits.SetCustomEECatchupAge60IncPercent(ReadDecimal(aIF, DCSection, u"EEHigherCatchUpMinPercentOfBase"_s, 150));
    aLimits.SetCustomContribsStopAfterRMDAge(aIF.ReadBool(DCSection, u"EEContribsStop70Half"_s, false));
    aLimits.SetCustomAllowERContrib(aIF.ReadBool(DCSection, u"ERContribAllowed"_s, true));
    aLimits.SetCustomERLimit(aIF.ReadBool(DCSection, u"ERHasDollarLimit"_s, true)
                                 ? ReadMoney(aIF, DCSection, u"ERDollarLimit"_s)
                                 : Currency(-1));
    aLimits.SetCustomTotalLimit(ReadMoney(aIF, DCSection, u"TotalContribAllowed"_s));
}

std::unique_ptr<TDCPlan> DCPlanFromText(const TCustomIniFile& aIF, const TCustomPlanDefaults& aDefaults)
{
    auto plan = std::make_unique<TDCPlan>();
    const TBaseRetireFundTypeClass fund =
        FundClassOfID(aIF.ReadInteger(CustomPlanMainSection, u"DCPlanType"_s, T401kFund::ClassRef()->ID()));
    plan->SetFundClass(fund);
    plan->DCPlanType = fund ? fund->FundName() : QString();
    const bool simpleIRA = fund == TSimpleIRA::ClassRef();

    ReadEmployeeModel(aIF, *plan);
    ReadEmployerModel(aIF, plan->ERContrib(), simpleIRA);

    QString notice;
    if (FlagPlanForOldYOSRequirements(aIF, plan->ERContrib().ContribTypes(), notice))
        plan->SetPlanWarning(notice + OldYOSNoticeTail);

    if (!simpleIRA)
        ReadRothMatch(aIF, *plan->ERRothContrib());
    ReadContribLimits(aIF, plan->ContribLimits(), aDefaults);
    return plan;
}

const TDBDefaults& CustomPlanInfoDefaults()
{
    // Every column a new row needs is a field of the record.
    static const TDBDefaults defaults;
    return defaults;
}

// The row of aPlanID read in aTx; false when there is none.
bool ReadRow(TDBAccess& aDBAccess, int aPlanID, TCustomPlanRecord& aRecord, TFBTransaction* aTx)
{
    bool found = false;
    aDBAccess.ForEachRow(
        u"select "_s + RecordColumns(TCustomPlanRecord::Fields()) + u" from CustomPlanInfo where CustomPlan_Id=:id"_s,
        {{u"id"_s, aPlanID}},
        [&](const TDBRow& aRow) {
            ReadRecord(aRow, aRecord, TCustomPlanRecord::Fields(), TNullValues::AsZero);
            found = true;
        },
        aTx);
    aRecord.ID = aPlanID;
    return found;
}

}   // namespace

const TFields<TCustomPlanRecord>& TCustomPlanRecord::Fields()
{
    using F = TFieldRow<TCustomPlanRecord>;
    using A = TCustomPlanRecord;
    static const TFields<TCustomPlanRecord> fields{
        F{u"AgentID"_s, &A::AgentID}.Column(u"Agent_Id"_s),
        F{u"CustomPlanName"_s, &A::CustomPlanName, u"Plan Name"_s},
        F{u"Visible"_s, &A::Visible},
        F{u"Data"_s, &A::Data},
    };
    return fields;
}

TCustomPlanDefaults CurrentCustomPlanDefaults()
{
    TCustomPlanDefaults defaults;
    if (const TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s))
        defaults.IndexAnnualLimits = config->IndexAnnualLimits();
    defaults.CurrentYear = YearOf(Date());
    return defaults;
}

std::unique_ptr<TPensionPlan> CustomPlanFromText(const QString& aText, const TCustomPlanDefaults& aDefaults)
{
    if (aText.isEmpty())
        return nullptr;
    TMemIniFile ini;
    ini.SetText(aText);
    switch (ReadRange(ini, CustomPlanMainSection, u"PlanType"_s, 0, 2))
    {
    case 1: return nullptr;
    case 2: return DCPlanFromText(ini, aDefaults);
    default: return std::make_unique<TPensionPlan>();
    }
}

bool FlagPlanForOldYOSRequirements(const TCustomIniFile& aIF, int aContribTypes, QString& aNotice)
{
    struct TOldRequirement
    {
        TERContribType Type;
        const char16_t* Key;
        const char16_t* Phrase;
    };
    static constexpr TOldRequirement Requirements[] = {
        {ectERMatching, u"ERMatchYOSRequired", u"matching (%1 YOS)"},
        {ectPercentOfSalary, u"ERPercentYOSRequired", u"percent of salary (%1 YOS)"},
        {ectDollar, u"ERDollarContribYOSRequired", u"dollar (%1 YOS)"},
        {ectProfitSharing, u"ERProfitSharingYOSRequired", u"profit sharing (%1 YOS)"},
    };

    const double qualifying = ReadDecimal(aIF, DCSection, u"EEQualifyingYears"_s);
    QStringList phrases;
    for (const TOldRequirement& r : Requirements)
    {
        if ((aContribTypes & (1 << r.Type)) == 0)
            continue;
        const double required = ReadDecimal(aIF, DCSection, QString::fromUtf16(r.Key));
        if (required > qualifying)
            phrases << QString::fromUtf16(r.Phrase).arg(FormatTrimmedValue(required, 2));
    }
    aNotice.clear();
    if (phrases.isEmpty())
        return false;

    const QString separator = phrases.size() == 2 ? u" "_s : u", "_s;
    QString joined = phrases.first();
    for (qsizetype i = 1; i < phrases.size(); ++i)
        joined += separator + (i == phrases.size() - 1 ? u"and the "_s : QString()) + phrases[i];
    const bool one = phrases.size() == 1;
    const QString plural = one ? QString() : u"s"_s;
    const QString years = qualifying > 0 ? FormatTrimmedValue(qualifying, 2) : u"no"_s;
    aNotice = u"The retirement plan structure has been changed. It was configured with %1year-of-service (YOS) "
              "requirement%2 for %3 contribution method%4 that has been changed to YOS participation requirement "
              "(which requires %5 YOS)."_s.arg(one ? u"a "_s : QString(), plural, joined, plural, years);
    return true;
}

// ---------------------------------------------------------------- module

TdmCustomPensionPlans::TdmCustomPensionPlans(TDBAccess& aDBAccess, std::function<int()> aCurrentAgent)
    : FDBAccess(aDBAccess), FCurrentAgent(std::move(aCurrentAgent))
{}

int TdmCustomPensionPlans::CreatePlan(const QString& aName, bool aVisible, const QString& aData)
{
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    TCustomPlanRecord record;
    record.ID = FDBAccess.NextID(u"GEN_CUSTOMPLAN_ID"_s, scope.Tx());
    record.AgentID = FCurrentAgent ? FCurrentAgent() : 0;
    record.CustomPlanName = aName;
    record.Visible = aVisible;
    record.Data = aData;
    InsertRecord(FDBAccess.IBConn(), TableName, record, TCustomPlanRecord::Fields(), CustomPlanInfoDefaults(),
                 {{KeyColumn, record.ID}}, scope.Tx());
    scope.Done();
    return record.ID;
}

void TdmCustomPensionPlans::DeletePlan(int aPlanID)
{
    FDBAccess.Exec(u"delete from CustomPlanInfo where CustomPlan_Id=:id"_s, {{u"id"_s, aPlanID}});
}

void TdmCustomPensionPlans::RenamePlan(int aPlanID, const QString& aName)
{
    ChangeRow(aPlanID, [&](TCustomPlanRecord& aRecord) { aRecord.CustomPlanName = aName; });
}

void TdmCustomPensionPlans::UpdatePlan(int aPlanID, bool aVisible, const QString& aData)
{
    ChangeRow(aPlanID, [&](TCustomPlanRecord& aRecord) {
        aRecord.Visible = aVisible;
        aRecord.Data = aData;
        aRecord.AgentID = FCurrentAgent ? FCurrentAgent() : 0;
    });
}

// The row read, changed and written back in one transaction; nothing for a
// plan that is not there.
void TdmCustomPensionPlans::ChangeRow(int aPlanID, const std::function<void(TCustomPlanRecord&)>& aChange)
{
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    TCustomPlanRecord record;
    if (!ReadRow(FDBAccess, aPlanID, record, scope.Tx()))
        return;
    aChange(record);
    UpdateRecord(FDBAccess.IBConn(), TableName, record, TCustomPlanRecord::Fields(), CustomPlanInfoDefaults(),
                 {{KeyColumn, aPlanID}}, scope.Tx());
    scope.Done();
}

QList<QPair<QString, int>> TdmCustomPensionPlans::GetPlanList(bool aOnlyVisible)
{
    QString sql = u"select CustomPlan_Id,CustomPlanName from CustomPlanInfo"_s;
    TDBParams params;
    if (aOnlyVisible)
    {
        sql += u" where Visible=:visible"_s;
        params.push_back({u"visible"_s, u"T"_s});
    }
    QList<QPair<QString, int>> plans;
    FDBAccess.ForEachRow(sql, params, [&](const TDBRow& aRow) { plans.append({aRow.String(1), aRow.Int(0)}); });
    return plans;
}

QString TdmCustomPensionPlans::GetPlanName(int aPlanID)
{
    const QVariant name = FDBAccess.SelectValue(
        u"select CustomPlanName from CustomPlanInfo where Visible=:visible and CustomPlan_id=:id"_s,
        {{u"visible"_s, u"T"_s}, {u"id"_s, aPlanID}});
    return name.isNull() ? u"(No Plan)"_s : name.toString();
}

bool TdmCustomPensionPlans::LoadPlan(int aPlanID, QString& aName, QString& aData, bool& aVisible)
{
    TCustomPlanRecord record;
    if (!ReadRow(FDBAccess, aPlanID, record, nullptr))
    {
        aVisible = false;
        return false;
    }
    aName = record.CustomPlanName;
    aData = record.Data;
    aVisible = record.Visible;
    return true;
}

std::unique_ptr<TPensionPlan> TdmCustomPensionPlans::LoadPlan(int aPlanID)
{
    TCustomPlanRecord record;
    if (!ReadRow(FDBAccess, aPlanID, record, nullptr) || !record.Visible)
        return nullptr;
    std::unique_ptr<TPensionPlan> plan = LoadPlanFromText(record.Data);
    if (plan)
    {
        plan->SetPlanID(aPlanID);
        plan->SetPlanName(record.CustomPlanName);
    }
    return plan;
}

std::unique_ptr<TDCPlan> TdmCustomPensionPlans::LoadDCPlan(int aPlanID)
{
    std::unique_ptr<TPensionPlan> plan = LoadPlan(aPlanID);
    if (!plan || plan->PlanType() != pptDC)
        return nullptr;
    return std::unique_ptr<TDCPlan>(static_cast<TDCPlan*>(plan.release()));
}

std::unique_ptr<TPensionPlan> TdmCustomPensionPlans::LoadPlanFromText(const QString& aData) const
{
    return CustomPlanFromText(aData, CurrentCustomPlanDefaults());
}

TPensionPlanType TdmCustomPensionPlans::GetPlanType(int aPlanID)
{
    TCustomPlanRecord record;
    if (!ReadRow(FDBAccess, aPlanID, record, nullptr) || !record.Visible)
        return pptNone;
    TMemIniFile ini;
    ini.SetText(record.Data);
    return TPensionPlanType(ReadRange(ini, CustomPlanMainSection, u"PlanType"_s, 0, 2));
}

bool TdmCustomPensionPlans::PlanNameExists(const QString& aName)
{
    return !FDBAccess
                .SelectValue(u"select CustomPlan_id from CustomPlanInfo where Upper(CustomPlanName)=:name"_s,
                             {{u"name"_s, aName.toUpper()}})
                .isNull();
}

void RegisterCustomPlansStoredTable()
{
    RegisterStoredTable(
        {TableName, []() -> const TFieldList& { return TCustomPlanRecord::Fields(); }, &CustomPlanInfoDefaults});
}
