#pragma once
// The custom defined-contribution plan editor without widgets: the values of
// one custom plan as the editor shows them, their reading from and writing
// to the plan text kept in CustomPlanInfo.Data, the employer contribution
// methods in use, the safe-harbor presets, the profit sharing class clean-up
// and the plan name check of the "New" and "Rename" commands.
//
//   TCustomPlanSettings plan;
//   QString error;
//   if (!ReadCustomPlanText(row.Data, defaults, plan, error)) ... // damaged text: show error, keep the row
//   ApplySafeHarborPreset(plan, shpAutoTiered);
//   dm.UpdatePlan(id, plan.Visible, WriteCustomPlanText(plan));
//
// Contract:
// - A text that is not INI text (a line outside any section, or a line that
//   is neither a section header, a comment nor "key=value") is damaged:
//   reading fails with a message naming the line and leaves the settings at
//   their defaults; TCustomPlanEditorSession then refuses to save over it.
// - Numbers out of their range fall back as the stored form says; the
//   limit keys are written and read only with own (not standard) limits.
// - Nothing here reads the clock: the current year comes in the defaults.
#include "engine/accounts/RetireFundTypes.h"
#include "plans/contrib/ContribTypes.h"
#include "plans/plandata/CustomPensionPlans.h"

#include <QList>
#include <QString>
#include <optional>

class TCustomIniFile;

struct TCustomPlanProfitSharingClass
{
    QString EmployeeClass;
    double Percent = 0;
};

struct TCustomPlanTier
{
    double TierEnd = 0;
    double Percent = 0;
    // Only with "Years of Service Percent Matching": the maximum percent of salary.
    std::optional<double> MaxPercentOfSalary;
};

// The fund type ID of the SIMPLE IRA plan type.
inline constexpr int SimpleIRAFundTypeID = 8;
// A plan's own limits are those of a year the contribution limits table
// holds (IRS figures through 2026, Notice 2025-67).
inline constexpr int CustomPlanFirstLimitYear = ContribLimitsFirstYear;
inline constexpr int CustomPlanLastLimitYear = ContribLimitsLastYear;

struct TCustomPlanSettings
{
    bool Visible = true;
    int DCPlanType = -1;

    bool UseStandardLimits = true;
    bool IndexContribLimits = true;
    bool IndexERContribLimits = true;
    int ContribLimitBaseYear = 2024;
    bool EEContribAllowed = true;
    double EEAnnualLimit = 0;
    double EECatchup = 0;
    double EEHigherCatchUpMinDollar = 10000;
    double EEHigherCatchUpMinPercentOfBase = 150;
    bool EEContribsStop70Half = false;
    bool ERContribAllowed = true;
    bool ERHasDollarLimit = true;
    double ERDollarLimit = 0;
    double TotalContribAllowed = 0;

    int ERDepositTiming = 0;
    bool ERContribEditable = false;
    int EREditableMethods = 0;
    double ERMatchPercent = 0;
    double ERMaxPercent = 0;
    double ERMaxDollar = 0;
    double ERPercent = 0;
    int ERProfitSharingMethod = epsmNone;
    double ERProfitSharing = 0;
    double ERProfitSharingMaxDollar = 0;
    int ERProfitSharingSSIMethod = 0;
    double ERProfitSharingSSICustomValue = 0;
    int ERDollarContribFreq = 0;
    double ERDollarContribValue = 0;
    double ERCondEEMin = 0;
    double ERCondERContrib = 0;
    int ERSimpleContributionMethod = 0;
    int DCTierMethod = etmNone;
    double ERAggregatedLimit = 0;
    bool ERMatchHasTrueUpContrib = false;
    bool HasRothAccount = false;
    double EEQualifyingYears = 0;
    bool EEContribPreTax = true;
    bool EEMandatoryContribs = false;
    double EEContribPercent = 0;
    bool AllowsPreTaxLoans = true;
    bool AllowsRothLoans = true;

    bool RothMatchingIntegrated = false;
    double RothMatchPercent = 0;
    double RothMaxPercent = 0;
    double RothMaxDollar = 0;

    QList<TCustomPlanProfitSharingClass> ProfitSharingClasses{TCustomPlanProfitSharingClass{}};
    QList<TCustomPlanTier> Tiers;
};

// The settings of a new plan: every default of the stored form.
TCustomPlanSettings DefaultCustomPlanSettings(const TCustomPlanDefaults& aDefaults);

// Empty string when aText is INI text; else a message naming the first bad line.
QString CustomPlanTextDamage(const QString& aText);

// Fills aPlan from aText (visible flag left as it is). False with aError
// set, and aPlan at its defaults, when the text is damaged.
bool ReadCustomPlanText(const QString& aText, const TCustomPlanDefaults& aDefaults, TCustomPlanSettings& aPlan,
    QString& aError);
// The plan text; with the "Employee Class" method the bad classes are
// dropped first (RemoveBadProfitSharingClasses).
QString WriteCustomPlanText(TCustomPlanSettings aPlan);

// With "Use Standard Plan Limits": the limits the plan's fund type gives
// (its registered class; without one the current year, both kinds of
// contribution allowed and every amount 0); the employer annual limit is
// off. Switching to own limits later starts from these values.
void ApplyStandardLimits(TCustomPlanSettings& aPlan, const TCustomPlanDefaults& aDefaults);

// Bit n set = TERContribType n in use.
int ERContribTypesInUse(const TCustomPlanSettings& aPlan);
bool IsSimpleIRA(const TCustomPlanSettings& aPlan);
// "A&ggregate Contribution Limits" is offered.
bool ShowsAggregateLimit(const TCustomPlanSettings& aPlan, bool aFundSupportsRoth);

// With the "Employee Class" method: a class empty or repeated (ignoring case).
bool HasBadProfitSharingClasses(const TCustomPlanSettings& aPlan);
// Scans from the last row to the first and drops a row whose class is
// empty or repeats a class of a later row.
void RemoveBadProfitSharingClasses(TCustomPlanSettings& aPlan);

enum TSafeHarborPreset
{
    shpPercentOfSalary,        // without automatic enrollment: 3 % of salary
    shpTiered,                 // 100 % of first 3 % plus 50 % between 3 % and 5 %
    shpAutoPercentOfSalary,    // with automatic enrollment: 3 % of salary
    shpAutoTiered              // 100 % of first 1 % plus 50 % between 1 % and 6 %
};
void ApplySafeHarborPreset(TCustomPlanSettings& aPlan, TSafeHarborPreset aPreset);

// The name check of "New" and "Rename": empty when the name may be used,
// else the message (aTitle its title).
QString CheckCustomPlanName(TdmCustomPensionPlans& aDM, const QString& aName,
    const std::function<bool(const QString&)>& aLibraryPlanNameExists, QString& aTitle);

// One opening of the editor on the plans of CustomPlanInfo.
class TCustomPlanEditorSession
{
public:
    TCustomPlanEditorSession(TdmCustomPensionPlans& aDM, TCustomPlanDefaults aDefaults,
        std::function<bool(const QString&)> aLibraryPlanNameExists);

    // Every plan, visible or not, sorted by name.
    QList<QPair<QString, int>> Plans();
    // Loads a plan into Plan(); false with LoadError() set when its text is
    // damaged (the row is left as it is and Save refuses).
    bool Load(int aPlanID);
    int PlanID() const { return FPlanID; }
    TCustomPlanSettings& Plan() { return FPlan; }
    const QString& LoadError() const { return FLoadError; }

    // The new plan's ID, stored at once with empty data; 0 with aError set
    // when the name is refused (nothing stored).
    int New(const QString& aName, QString& aError);
    bool Rename(const QString& aName, QString& aError);
    void Delete();
    // False with aError set when the loaded text was damaged or no plan is loaded.
    bool Save(QString& aError);

    bool ModifiedPlan() const { return FModifiedPlan; }

private:
    bool CheckName(const QString& aName, QString& aError);

    TdmCustomPensionPlans& FDM;
    TCustomPlanDefaults FDefaults;
    std::function<bool(const QString&)> FLibraryPlanNameExists;
    int FPlanID = -1;
    TCustomPlanSettings FPlan;
    QString FLoadError;
    bool FModifiedPlan = false;
};
