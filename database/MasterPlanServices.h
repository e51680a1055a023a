#pragma once
// What the main data module needs of the plan library and of the custom
// plans. Both belong to the plans subsystem, which installs its services
// here when the program starts (SetMasterPlanServices); until then there
// are no plans: no plan names, no mappings and empty picker lists.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

// One plan of the library's catalogue as the picker lists need it.
struct TPlanPickerEntry
{
    int PlanID = 0;
    QString PlanName;
    bool Federal = false;          // catalogue category federal
    bool DefinedBenefit = false;   // plan type defined benefit
};

class IMasterPlanServices
{
public:
    virtual ~IMasterPlanServices() = default;
    // The id a retired library plan id maps to; negative for no mapping.
    virtual int GetLibraryPlanMappingID(int aPlanID) = 0;
    virtual QString GetLibraryPlanName(int aPlanID) = 0;
    // The name of a custom plan (CustomPlanInfo).
    virtual QString GetCustomPlanName(int aPlanID) = 0;
    // The library's US plans under the plan settings' filters (show all,
    // plan ids, state ids), without their data.
    virtual std::vector<TPlanPickerEntry> GetPensionPlans() = 0;
    // The custom plans (name, id); only the visible ones when asked.
    virtual QList<QPair<QString, int>> GetCustomPlanList(bool aOnlyVisible) = 0;
    // The plan setting that appends " [id]" to library plan names.
    virtual bool AppendPlanNameWithID() = 0;
    // The key of the retirement plans settings page.
    virtual QString RetirementPlansSetupName() { return QStringLiteral("Gap Analysis:Retirement Plans"); }

    // Custom plans have ids above 9,999,999.
    static bool IsCustomPlanID(int aPlanID) { return aPlanID > 9999999; }
    // The range of ids the custom plan editor hands out.
    static bool IsCustomPlan(int aPlanID) { return aPlanID >= 10000000 && aPlanID <= 99999999; }
};

// The installed services (null until the plans subsystem installs them).
IMasterPlanServices* MasterPlanServices();
// Takes ownership; null removes them. Returns the ones installed before.
std::unique_ptr<IMasterPlanServices> SetMasterPlanServices(std::unique_ptr<IMasterPlanServices> aServices);
