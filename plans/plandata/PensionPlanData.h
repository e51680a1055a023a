#pragma once
// TPensionPlanData: the plan-data holder behind a person's plan choice.
// Given a plan ID it builds the plan object, from the plan library through
// the factory or from the custom plans of the client database, and it
// keeps one loaded copy of each library plan for repeated questions (the
// employee contribution of a paycheck, the plan type). Beside it, a few
// plan facts: federal plans, the FERS transfer periods, the texts of the
// life-expectancy methods and of the date-of-employment warnings.
//
//   TPensionPlanSources sources;
//   sources.PlanIdExists = [&](int aID) { return manager.PlanIdExists(aID, false); };
//   sources.GetPlanData = [&](int aID, TMemIniFile& aIni) { manager.GetPlanData(aID, aIni); };
//   sources.GetTemplates = [&](TDataTemplates& aT) { aT.Assign(manager.Templates()); };
//   sources.CustomPlans = std::make_shared<TdmCustomPensionPlans>(dbAccess, currentAgent);
//   TPensionPlanData holder(std::move(sources));
//   TPensionPlan* cached = holder.GetPensionPlan(440);           // the holder's
//   std::unique_ptr<TPensionPlan> own = holder.LoadPensionPlanData(440);  // the caller's
//
// Contract:
// - Plan IDs above 9,999,999 are custom plans (IsCustomPlanID): they come
//   from the custom plans and are never cached. Every other ID is asked of
//   the library.
// - The cache loads a plan once and never reloads it: a changed library is
//   seen after the program restarts. A plan that fails to load is not
//   cached and answers none; the questions about it answer pptNone or 0.
// - LoadPensionPlanData and CreatePlanWithData raise the library's and the
//   factory's errors (a plan the library lacks, a text that does not
//   read) to the caller; the plan they answer belongs to the caller.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "plans/PensionPlanLookup.h"
#include "plans/model/PensionPlan.h"
#include "plans/model/PlanTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class TCustomIniFile;
class TCustomCalcLookupTable;
class TDBAccess;
class TPensionManager;
class TPensionPlanAbstracts;
class TCustomCalcLookupTables;
class TDataTemplates;
class TMemIniFile;
class TdmCustomPensionPlans;

// The two kinds of a retirement income description.
enum TRetireIncomeType
{
    ritNeed = 0,
    ritSource = 1
};

// Where the holder's plans come from. Each member may be empty: without
// PlanIdExists the library holds no plan, without GetPlanData a library
// plan cannot be loaded (ERetirePlanException), without CustomPlans there
// are no custom plans.
struct TPensionPlanSources
{
    // The library holds the plan (no catalogue filter).
    std::function<bool(int aPlanID)> PlanIdExists;
    // Fills aIni with the plan's definition text, templates expanded.
    std::function<void(int aPlanID, TMemIniFile& aIni)> GetPlanData;
    // Fills aTemplates with a copy of the library's templates.
    std::function<void(TDataTemplates& aTemplates)> GetTemplates;
    // The custom plans of the client database.
    std::shared_ptr<TdmCustomPensionPlans> CustomPlans;
};

class TPensionPlanData : public IPensionPlanLookup
{
public:
    explicit TPensionPlanData(TPensionPlanSources aSources = {});
    ~TPensionPlanData() override;
    TPensionPlanData(const TPensionPlanData&) = delete;
    TPensionPlanData& operator=(const TPensionPlanData&) = delete;

    const TPensionPlanSources& Sources() const { return FSources; }

    // A new plan the caller owns: a custom plan from the custom plans
    // (none when hidden or missing), else the library's text built by
    // CreatePlanWithData.
    std::unique_ptr<TPensionPlan> LoadPensionPlanData(int aPlanID);
    // A new plan built from aIni by a factory that has the library's
    // templates and loads redirected parts from the library.
    std::unique_ptr<TPensionPlan> CreatePlanWithData(int aPlanID, const TCustomIniFile& aIni);

    // IPensionPlanLookup: the cached plan (loaded on first request; the
    // holder's), none for a custom or unknown ID or a plan that fails to
    // load. A plan the caller owns comes from LoadPensionPlanData.
    TPensionPlan* GetPensionPlan(int aPlanID) override;
    // IPensionPlanLookup: a copy of a visible custom defined-contribution
    // plan; none otherwise.
    std::unique_ptr<TDCPlan> LoadCustomDCPlan(int aPlanID) override;
    // IPensionPlanLookup: a custom plan's kind from the custom plans (none
    // when hidden), a library plan's from the cache.
    TPensionPlanType PensionPlanType(int aPlanID) override;
    // IPensionPlanLookup: LoadPensionPlanData, so that an account's plan
    // has its scripts.
    std::unique_ptr<TPensionPlan> LoadPensionPlan(int aPlanID) override { return LoadPensionPlanData(aPlanID); }

    // The index of the cached plan with that ID, loading it when needed;
    // -1 when it cannot be loaded.
    int IndexOfPlan(int aPlanID);
    // Loads a library plan into the cache and answers its index; -1 when
    // the library lacks the ID or loading fails (the error is swallowed).
    int LoadPlan(int aPlanID);
    const TPensionPlans& Plans() const { return FPensionPlans; }

    // The cached plan's type; pptNone when it cannot be loaded.
    TPensionPlanType GetPensionPlanType(int aPlanID);
    // The cached plan's employee pre-tax contribution of one paycheck, in
    // dollars, and its pre-tax percent; 0 when the plan cannot be loaded.
    double GetEmployeeContrib(int aPlanID, double aYOS, double aContribAge, TDateTime aContribDate, double aDOEAge,
                              TDateTime aDOE, Currency aSalary, Currency aYTDSalary);
    double GetEmployeePercent(int aPlanID, double aYOS, double aContribAge, TDateTime aContribDate, double aDOEAge,
                              TDateTime aDOE, Currency aSalary, Currency aYTDSalary);

    // The name of a state of the state table; "Unknown State ID: " and the
    // ID for one it lacks.
    static QString GetStateName(int aStateID);

    // Lookup tables in INI text, as plan definitions keep them.
    static void SaveLookupTable(TCustomIniFile& aIF, const QString& aSection, const TCustomCalcLookupTable& aTable);
    static void SaveLookupTables(TCustomIniFile& aIF, const QString& aSection, const TCustomCalcLookupTables& aTables);
    static void LoadLookupTable(const TCustomIniFile& aIF, const QString& aSection, TCustomCalcLookupTable& aTable);
    static void LoadLookupTables(const TCustomIniFile& aIF, const QString& aSection, TCustomCalcLookupTables& aTables);

private:
    TPensionPlan* CachedPlan(int aPlanID);

    TPensionPlanSources FSources;
    TPensionPlans FPensionPlans;
};

// ------------------------------------------------------------ plan facts

// Custom plans have IDs above 9,999,999.
bool IsCustomPlanID(int aPlanID);
// 439, 440 and 441 are the federal plans; 441 is the CSRS offset plan.
bool GetIsFederalPlan(int aPlanID);
bool GetIsCSRSOffset(int aPlanID);
// The date lies in one of the FERS transfer periods: 1 July 1987 to 30
// June 1988 or 1 July 1998 to 31 December 1998, ends included.
bool GetFERTransferDateValid(TDateTime aDate);
// "IRS Tables", "IRS Tables plus 2y 6m", "Entered Age", "Percentile";
// EPELXException for any other method.
QString GetLifeExpectMethodDescrip(TLifeExpectMethod aMethod, double aOffset);
// The warning for a date of employment outside the plan's bounds
// (DOEStarting, DOEEnding; short dates); empty without a plan, without
// bounds or when the date lies within them.
QString GetPensionPlanDOEWarningMsg(const TPensionPlan* aPlan, TDateTime aDOE);
// The payout methods of aMethods (every method when empty) as (caption,
// ordinal), in ordinal order, for an image combo.
QList<QPair<QString, int>> PayoutMethodItems(const TRetirePayoutMethodSet& aMethods);
// "Annual Need", "Average Monthly Income from Various Sources"...
QString GetRetireIncomeCaption(TRetireGridDisplayValues aDisplay, TRetireIncomeType aType);

// ------------------------------------------------------- the plan library

// The program's library manager and what it answers, without ID lists.
TPensionManager& GetPensionManager();
void GetPensionPlans(TPensionPlanAbstracts& aList, const TPensionPlanCountrySet& aCountries, bool aShowAll,
                     const QList<int>& aPlanIDs, const QList<int>& aStateIDs, bool aLoadData);
bool LibraryPlanIdExists(int aPlanID, bool aFilter);
TPensionPlanType GetLibraryPlanType(int aPlanID);
QString GetLibraryPlanName(int aPlanID);
int GetLibraryPlanMappingID(int aPlanID);
bool LibraryPlanNameExists(const QString& aName);
TDateTime PensionLibraryLastUpdated();
void DisconnectPensionLibrary();
// 1 reads the library from its file, any other value from the program.
void SetPensionLibrarySource(quint8 aUseFile);
bool UsingPensionLibraryFile();
void SetPensionLibraryFileName(const QString& aFileName);

// ----------------------------------------------------- the program's holder

// The library manager's plans alone, without custom plans: for a holder
// made before (or without) a client database.
TPensionPlanSources LibraryPensionPlanSources();
// The sources of the program: the library manager and the custom plans of
// aClientDatabase, saved under the logged-in agent ("Agents" settings).
TPensionPlanSources ProgramPensionPlanSources(TDBAccess& aClientDatabase);
// Installs a holder on the program's sources as the plan lookup
// (SetPensionPlanLookup), the library's plan check for new persons and
// the main data module's plan services with the custom plans.
void RegisterPensionPlanData(TDBAccess& aClientDatabase);
// Removes all three (the client database is about to go).
void UnregisterPensionPlanData();
// The holder the program installed (RegisterPensionPlanData); null before.
TPensionPlanData* PensionPlanData();
