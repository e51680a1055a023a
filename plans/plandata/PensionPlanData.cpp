// TPensionPlanData: plans by ID, from the library or the custom plans, and
// the cache of library plans.
#include "plans/plandata/PensionPlanData.h"

#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/StateTable.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "database/DBInit.h"
#include "database/MasterPlanServices.h"
#include "plans/contrib/EEContrib.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/DataTemplates.h"
#include "plans/library/PensionFactory.h"
#include "plans/library/PensionManager.h"
#include "plans/plandata/CustomPensionPlans.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int CSRSOffsetPlanID = 441;

}   // namespace

TPensionPlanData::TPensionPlanData(TPensionPlanSources aSources) : FSources(std::move(aSources)) {}

TPensionPlanData::~TPensionPlanData() = default;

std::unique_ptr<TPensionPlan> TPensionPlanData::LoadPensionPlanData(int aPlanID)
{
    if (IsCustomPlanID(aPlanID))
        return FSources.CustomPlans ? FSources.CustomPlans->LoadPlan(aPlanID) : nullptr;
    if (!FSources.GetPlanData)
        throw ERetirePlanException(u"Unable to load pension, pension loader not defined"_s);
    TMemIniFile ini;
    FSources.GetPlanData(aPlanID, ini);
    return CreatePlanWithData(aPlanID, ini);
}

std::unique_ptr<TPensionPlan> TPensionPlanData::CreatePlanWithData(int aPlanID, const TCustomIniFile& aIni)
{
    TPensionFactory factory;
    if (FSources.GetTemplates)
        FSources.GetTemplates(factory.Templates());
    if (FSources.GetPlanData)
        factory.SetPensionLoader(FSources.GetPlanData);
    return factory.CreatePension(aPlanID, aIni);
}

TPensionPlan* TPensionPlanData::GetPensionPlan(int aPlanID)
{
    return CachedPlan(aPlanID);
}

std::unique_ptr<TDCPlan> TPensionPlanData::LoadCustomDCPlan(int aPlanID)
{
    return FSources.CustomPlans ? FSources.CustomPlans->LoadDCPlan(aPlanID) : nullptr;
}

TPensionPlanType TPensionPlanData::PensionPlanType(int aPlanID)
{
    if (IsCustomPlanID(aPlanID))
        return FSources.CustomPlans ? FSources.CustomPlans->GetPlanType(aPlanID) : pptNone;
    return GetPensionPlanType(aPlanID);
}

int TPensionPlanData::IndexOfPlan(int aPlanID)
{
    for (int i = 0; i < FPensionPlans.Count(); ++i)
        if (FPensionPlans.Items(i)->PlanID() == aPlanID)
            return i;
    return LoadPlan(aPlanID);
}

int TPensionPlanData::LoadPlan(int aPlanID)
{
    if (!FSources.PlanIdExists)
        return -1;
    // A plan that does not build, or whose library record does not even
    // read, is answered as no plan: the questions of a paycheck or a picker
    // go on without it.
    std::unique_ptr<TPensionPlan> plan;
    try
    {
        if (!FSources.PlanIdExists(aPlanID))
            return -1;
        plan = LoadPensionPlanData(aPlanID);
    }
    catch (const std::exception&)
    {
        return -1;
    }
    if (!plan)
        return -1;
    FPensionPlans.Add(std::move(plan));
    return FPensionPlans.Count() - 1;
}

TPensionPlan* TPensionPlanData::CachedPlan(int aPlanID)
{
    const int index = IndexOfPlan(aPlanID);
    return index >= 0 ? FPensionPlans.Items(index) : nullptr;
}

TPensionPlanType TPensionPlanData::GetPensionPlanType(int aPlanID)
{
    const TPensionPlan* plan = CachedPlan(aPlanID);
    return plan ? plan->PlanType() : pptNone;
}

double TPensionPlanData::GetEmployeeContrib(int aPlanID, double aYOS, double aContribAge, TDateTime aContribDate,
                                            double aDOEAge, TDateTime aDOE, Currency aSalary, Currency aYTDSalary)
{
    const TPensionPlan* plan = CachedPlan(aPlanID);
    if (!plan)
        return 0;
    return plan->EEContrib()
        .PreTaxDollarContrib(aYTDSalary, aSalary, aDOE, aDOEAge, aContribDate, aContribAge, aYOS)
        .ToDouble();
}

double TPensionPlanData::GetEmployeePercent(int aPlanID, double aYOS, double aContribAge, TDateTime aContribDate,
                                            double aDOEAge, TDateTime aDOE, Currency aSalary, Currency aYTDSalary)
{
    const TPensionPlan* plan = CachedPlan(aPlanID);
    if (!plan)
        return 0;
    return plan->EEContrib().PreTaxPercentContrib(aYTDSalary, aSalary, aDOE, aDOEAge, aContribDate, aContribAge, aYOS);
}

QString TPensionPlanData::GetStateName(int aStateID)
{
    for (const TPELXStates& state : StateTable)
        if (state.StateID == aStateID)
            return state.Name;
    return u"Unknown State ID: %1"_s.arg(aStateID);
}

void TPensionPlanData::SaveLookupTable(TCustomIniFile& aIF, const QString& aSection,
                                       const TCustomCalcLookupTable& aTable)
{
    ::SaveLookupTable(aIF, aSection, aTable);
}

void TPensionPlanData::SaveLookupTables(TCustomIniFile& aIF, const QString& aSection,
                                        const TCustomCalcLookupTables& aTables)
{
    ::SaveLookupTables(aIF, aSection, aTables);
}

void TPensionPlanData::LoadLookupTable(const TCustomIniFile& aIF, const QString& aSection,
                                       TCustomCalcLookupTable& aTable)
{
    ::LoadLookupTable(aIF, aSection, aTable);
}

void TPensionPlanData::LoadLookupTables(const TCustomIniFile& aIF, const QString& aSection,
                                        TCustomCalcLookupTables& aTables)
{
    ::LoadLookupTables(aIF, aSection, aTables);
}

// ------------------------------------------------------------ plan facts

bool IsCustomPlanID(int aPlanID)
{
    return IMasterPlanServices::IsCustomPlanID(aPlanID);
}

bool GetIsFederalPlan(int aPlanID)
{
    return aPlanID >= 439 && aPlanID <= CSRSOffsetPlanID;
}

bool GetIsCSRSOffset(int aPlanID)
{
    return aPlanID == CSRSOffsetPlanID;
}

bool GetFERTransferDateValid(TDateTime aDate)
{
    const TDateTime day = DateOf(aDate);
    return (day >= EncodeDate(1987, 7, 1) && day <= EncodeDate(1988, 6, 30)) ||
           (day >= EncodeDate(1998, 7, 1) && day <= EncodeDate(1998, 12, 31));
}

QString GetLifeExpectMethodDescrip(TLifeExpectMethod aMethod, double aOffset)
{
    switch (aMethod)
    {
    case lemIRSTables: return u"IRS Tables"_s;
    case lemIRSTablesPlusYears: return u"IRS Tables plus "_s + YearsMonthsDescription(true, false, true, aOffset);
    case lemAge: return u"Entered Age"_s;
    case lemPercentile: return u"Percentile"_s;
    }
    throw Exception(u"GetLifeExpectMethodDescrip: Unknown life expectancy method: %1"_s.arg(int(aMethod)));
}

QString GetPensionPlanDOEWarningMsg(const TPensionPlan* aPlan, TDateTime aDOE)
{
    if (!aPlan)
        return {};
    const int start = aPlan->DOEStarting();
    const int end = aPlan->DOEEnding();
    const bool hasStart = start > 0;
    const bool hasEnd = end > 0;
    const TDateTime doe = DateOf(aDOE);
    if (hasStart && hasEnd)
    {
        if (doe < start || doe > end)
            return u"Warning: Retirement plan expects a date of employment between %1 and %2."_s.arg(DateToStr(start),
                                                                                                     DateToStr(end));
        return {};
    }
    if (hasStart && doe < start)
        return u"Warning: Retirement plan expects a date of employment after %1."_s.arg(DateToStr(start - 1));
    if (hasEnd && doe > end)
        return u"Warning: Retirement plan expects a date of employment before %1."_s.arg(DateToStr(end + 1));
    return {};
}

QList<QPair<QString, int>> PayoutMethodItems(const TRetirePayoutMethodSet& aMethods)
{
    static const char16_t* const Captions[] = {
        u"Annuitize",
        u"Retain Principal",
        u"Use Funds as Needed",
        u"Amortize, No Inflation",
        u"Amortize with Inflation",
        u"Percent of Account",
        u"RMD Only",
        u"TSP Annuity",
        u"Dollar Value, No Inflation",
        u"Dollar Value with Inflation",
        u"Market Responsive",
    };
    QList<QPair<QString, int>> items;
    for (int m = rpmAnnuitize; m <= rpmMarketResponsive; ++m)
        if (aMethods.IsEmpty() || aMethods.Contains(TRetirePayoutMethod(m)))
            items.append({QString::fromUtf16(Captions[m]), m});
    return items;
}

QString GetRetireIncomeCaption(TRetireGridDisplayValues aDisplay, TRetireIncomeType aType)
{
    QString caption;
    switch (aDisplay)
    {
    case rgdvAnnual: caption = u"Annual "_s; break;
    case rgdvMonthly: caption = u"Monthly "_s; break;
    case rgdvMonthlyAvgs: caption = u"Average Monthly "_s; break;
    }
    return caption + (aType == ritNeed ? u"Need"_s : u"Income from Various Sources"_s);
}

// ------------------------------------------------------- the plan library

TPensionManager& GetPensionManager()
{
    return PensionManager();
}

void GetPensionPlans(TPensionPlanAbstracts& aList, const TPensionPlanCountrySet& aCountries, bool aShowAll,
                     const QList<int>& aPlanIDs, const QList<int>& aStateIDs, bool aLoadData)
{
    PensionManager().GetPensionPlans(aList, aCountries, aShowAll, aPlanIDs, aStateIDs, aLoadData);
}

bool LibraryPlanIdExists(int aPlanID, bool aFilter)
{
    return PensionManager().PlanIdExists(aPlanID, aFilter);
}

TPensionPlanType GetLibraryPlanType(int aPlanID)
{
    return PensionManager().PlanType(aPlanID);
}

QString GetLibraryPlanName(int aPlanID)
{
    return PensionManager().PlanName(aPlanID);
}

int GetLibraryPlanMappingID(int aPlanID)
{
    return PensionManager().PlanMappingPlanId(aPlanID);
}

bool LibraryPlanNameExists(const QString& aName)
{
    return PensionManager().PlanNameExists(aName);
}

TDateTime PensionLibraryLastUpdated()
{
    return PensionManager().LastUpdated();
}

void DisconnectPensionLibrary()
{
    PensionManager().Disconnect();
}

void SetPensionLibrarySource(quint8 aUseFile)
{
    PensionManager().SetPensionSource(aUseFile == 1 ? psFile : psRes);
}

bool UsingPensionLibraryFile()
{
    return PensionManager().PensionSource() == psFile;
}

void SetPensionLibraryFileName(const QString& aFileName)
{
    PensionManager().SetPensionFileName(aFileName);
}

// ----------------------------------------------------- the program's holder

TPensionPlanSources LibraryPensionPlanSources()
{
    TPensionPlanSources sources;
    sources.PlanIdExists = [](int aPlanID) { return LibraryPlanIdExists(aPlanID, false); };
    sources.GetPlanData = [](int aPlanID, TMemIniFile& aIni) { PensionManager().GetPlanData(aPlanID, {}, {}, aIni); };
    sources.GetTemplates = [](TDataTemplates& aTemplates) { PensionManager().GetPensionTemplates(aTemplates); };
    return sources;
}

TPensionPlanSources ProgramPensionPlanSources(TDBAccess& aClientDatabase)
{
    TPensionPlanSources sources = LibraryPensionPlanSources();
    sources.CustomPlans = std::make_shared<TdmCustomPensionPlans>(aClientDatabase, [] {
        const TAgentSetup* agent = GetConfigAs<TAgentSetup>(u"Agents"_s);
        return agent ? agent->AgentID() : 0;
    });
    return sources;
}

void RegisterPensionPlanData(TDBAccess& aClientDatabase)
{
    TPensionPlanSources sources = ProgramPensionPlanSources(aClientDatabase);
    std::shared_ptr<TdmCustomPensionPlans> custom = sources.CustomPlans;
    SetPensionPlanLookup(std::make_unique<TPensionPlanData>(std::move(sources)));
    SetLibraryPlanIdExists(&LibraryPlanIdExists);
    RegisterPensionManagerServices([custom](int aPlanID) { return custom->GetPlanName(aPlanID); },
                                   [custom](bool aOnlyVisible) { return custom->GetPlanList(aOnlyVisible); });
    RegisterCustomPlansStoredTable();
}

void UnregisterPensionPlanData()
{
    SetPensionPlanLookup(nullptr);
    SetLibraryPlanIdExists({});
    SetMasterPlanServices(nullptr);
}

TPensionPlanData* PensionPlanData()
{
    return dynamic_cast<TPensionPlanData*>(PensionPlanLookup());
}
