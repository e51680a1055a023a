#pragma once
// The agent's own defined-contribution plans, kept per client database in
// CustomPlanInfo (one row a plan: ID from GEN_CUSTOMPLAN_ID, so above
// 9,999,999, the agent who last saved it, its name, whether it is offered
// and its plan text), and the conversion of a custom plan text straight
// into a TDCPlan, without the plan factory.
//
//   TdmCustomPensionPlans dm(dbAccess, [&] { return master.AgentID(); });
//   const int id = dm.CreatePlan(u"Acme 401(k)"_s, true, text);
//   std::unique_ptr<TDCPlan> plan = dm.LoadDCPlan(id);   // none when hidden
//   if (plan && plan->HasPlanWarning()) ...               // an old-layout plan
//
// The custom plan text is INI text (booleans as integers, "." decimals):
// section "Main" (PlanType, DCPlanType), "DC" (the employee and employer
// models, the own contribution limits), "DC_ProfitSharing", "DCERTiers",
// "ERRothContrib" and "ERRothTier". A list section holds "Count" and
// "Item0", "Item1"... each a comma list; a value that does not read as a
// number reads as 0.
//
// Contract:
// - Every operation runs in a transaction of its own, committed at its
//   end (read-only for the queries). A database error is raised to the
//   caller and nothing of the operation is stored.
// - The row goes through the field table of TCustomPlanRecord: values
//   only as parameters.
// - A hidden or missing plan loads as none; callers treat that as having
//   no plan. A plan text that is not a custom plan text converts to what
//   its keys say (missing keys take their defaults), never to an error.
//
// Window thread only.
#include "plans/model/PensionPlan.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

template <class T>
class TFields;
class TCustomIniFile;
class TDBAccess;

// One row of CustomPlanInfo; the key, CustomPlan_Id, is the record's ID
// and not one of its fields.
struct TCustomPlanRecord
{
    int ID = 0;
    int AgentID = 0;
    QString CustomPlanName;
    bool Visible = true;
    QString Data;   // the custom plan text

    static const TFields<TCustomPlanRecord>& Fields();
};

// What a conversion needs beyond the text: the defaults of the own
// contribution limits.
struct TCustomPlanDefaults
{
    // The gap analysis setting IndexAnnualLimits.
    bool IndexAnnualLimits = true;
    // The year own limits are of when the text names none.
    int CurrentYear = 2024;
};

// The defaults from the program's settings ("PENSION_CONFIG"; the class's
// default without them) and today's year.
TCustomPlanDefaults CurrentCustomPlanDefaults();

// The plan a custom plan text describes: none for an empty text or
// PlanType 1, an empty TPensionPlan for PlanType 0 (and any type outside
// 0..2), else a TDCPlan. PlanID and PlanName are left to the caller.
std::unique_ptr<TPensionPlan> CustomPlanFromText(const QString& aText, const TCustomPlanDefaults& aDefaults);

// The notice for a plan saved when each employer contribution had its own
// years-of-service requirement: aContribTypes is the employer model's
// ContribTypes (bit n = TERContribType n). True with aNotice filled when a
// contribution required more years than "DC" EEQualifyingYears; else
// false with aNotice empty.
bool FlagPlanForOldYOSRequirements(const TCustomIniFile& aIF, int aContribTypes, QString& aNotice);

class TdmCustomPensionPlans
{
public:
    // aCurrentAgent answers the logged-in agent, stored with each plan
    // created or updated.
    TdmCustomPensionPlans(TDBAccess& aDBAccess, std::function<int()> aCurrentAgent);
    TdmCustomPensionPlans(const TdmCustomPensionPlans&) = delete;
    TdmCustomPensionPlans& operator=(const TdmCustomPensionPlans&) = delete;

    // A new row with the next ID of GEN_CUSTOMPLAN_ID; answers the ID.
    int CreatePlan(const QString& aName, bool aVisible, const QString& aData);
    void DeletePlan(int aPlanID);
    void RenamePlan(int aPlanID, const QString& aName);
    // Visible, Data and the current agent; the name stays.
    void UpdatePlan(int aPlanID, bool aVisible, const QString& aData);

    // (name, ID) in the order the database returns; only the visible plans
    // when asked.
    QList<QPair<QString, int>> GetPlanList(bool aOnlyVisible);
    // The name of a visible plan; "(No Plan)" for a hidden or missing one.
    QString GetPlanName(int aPlanID);
    // The row's name, text and visibility; false (and aVisible false) when
    // there is no such row.
    bool LoadPlan(int aPlanID, QString& aName, QString& aData, bool& aVisible);
    // A visible plan converted, with its ID and name; none when hidden or
    // missing.
    std::unique_ptr<TPensionPlan> LoadPlan(int aPlanID);
    // The same for callers that need the defined-contribution plan; none
    // also when the text describes no such plan.
    std::unique_ptr<TDCPlan> LoadDCPlan(int aPlanID);
    // A plan text converted with the program's defaults.
    std::unique_ptr<TPensionPlan> LoadPlanFromText(const QString& aData) const;
    // "Main" PlanType of a visible plan (0..2, else none); none when
    // hidden or missing.
    TPensionPlanType GetPlanType(int aPlanID);
    // Some plan, hidden ones and every agent's included, has this name
    // without regard to case.
    bool PlanNameExists(const QString& aName);

private:
    void ChangeRow(int aPlanID, const std::function<void(TCustomPlanRecord&)>& aChange);

    TDBAccess& FDBAccess;
    std::function<int()> FCurrentAgent;
};

// Registers CustomPlanInfo for the column check.
void RegisterCustomPlansStoredTable();
