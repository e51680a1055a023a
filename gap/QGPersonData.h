#pragma once
// The Gap Analysis input of a household as a model without widgets: the
// household values and the two persons' values (QGPersonInput.h), loaded
// from and saved to the client's rows, transferred into the projection
// case before a calculation and back after a savings solution, and
// checked. The client frame and the person fields of the Gap Analysis
// window own one TQGClientData and show its values; everything they decide
// is here or in QGPersonVisibility.h / QGPersonReactions.h.
//
//     TRetireCalcs calcs(false);
//     TdmFedPenData dm(master, &calcs, false);
//     dm.LoadClient();
//     TQGClientData data(master, dm, calcs, defaults, pensionConfig);
//     data.LoadData();                 // household row, both person rows
//     data.Person(csClient).Input().RetireAge = 62;
//     QStringList errors;
//     if (!data.GetDataErrors(&errors))
//         data.AssignFromEditors();    // into calcs, then calculate
//     data.SaveData();                 // rows left in edit; TdmFedPenData::SaveClient posts
//
// Contract:
// - Loading reads the rows through the field tables; a NULL or a code out
//   of range keeps the new-input default. A "PensionCustomData" text that
//   cannot be read is left out with a message naming the person
//   (LoadMessages), the rest of the input loads.
// - Saving writes only what differs (the data sets go into edit; nothing is
//   posted here) and does nothing before the first load.
// - AssignFromEditors moves the values into the case's persons, their
//   plan accounts and Social Security accounts; a plan the library no longer
//   has leaves the person without an account and is named by GetDataErrors.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "gap/QGPersonInput.h"
#include "gap/QGPersonVisibility.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TDBEditDataSet;
class TDefaultSetup;
class TdmFedPenData;
class TdmMaster;
class TMemIniFile;
class TPensionConfig;
class TRetireCalcs;
class TRetirePerson;
class TSSScenario;

// The person's custom data ("PensionCustomData"): sections
// "CustomPromptData_<plan id>" (the custom prompts' values) and
// "PensionQuestions_<plan id>" (question id = answer id, only answers that
// differ from the question's default). Sections of other plans are kept.
QString QGCustomPromptSection(int aPlanID);
QString QGPlanQuestionSection(int aPlanID);
// Reads a stored text; false (aCustom left empty) when it is damaged: text
// that is not INI lines (binary, lines outside any section, a section
// header without its closing bracket).
bool QGReadCustomData(const QString& aStored, TMemIniFile& aCustom);
// The text to store: the stored sections the current data does not hold,
// a blank line when there were any, then the current data's sections.
QString QGMergeCustomData(const QString& aStored, const TMemIniFile& aCustom);

class TPromptConfigQuestionDef;
class TPromptConfigQuestionDefs;
class TCustomQuestionAnswerValues;

// The stored answer of a plan question in the custom data of plan aPlanID:
// an integer of at least 0 that is an answer id of the question, else -1
// (no answer).
int QGStoredAnswer(const TMemIniFile& aCustom, int aPlanID, const TPromptConfigQuestionDef& aQuestion);
// One answer entry per question of aQuestions, each at its stored answer
// (or the question's default when none is stored).
void QGReadPlanAnswers(const TMemIniFile& aCustom, int aPlanID, const TPromptConfigQuestionDefs& aQuestions,
                       TCustomQuestionAnswerValues& aAnswers);
// Section "PensionQuestions_<plan id>" rewritten with every answer that
// differs from its question's default.
void QGWritePlanAnswers(TMemIniFile& aCustom, int aPlanID, const TCustomQuestionAnswerValues& aAnswers);

class TQGPersonData
{
public:
    TQGPersonData(TClientSpouse aCS, TRetirePerson& aPerson);
    ~TQGPersonData();
    TQGPersonData(const TQGPersonData&) = delete;
    TQGPersonData& operator=(const TQGPersonData&) = delete;

    TClientSpouse CS() const { return FCS; }
    TRetirePerson& Person() const { return FPerson; }
    TQGPersonInput& Input() { return FInput; }
    const TQGPersonInput& Input() const { return FInput; }
    TMemIniFile& CustomData() const { return *FCustomData; }
    bool DataLoaded() const { return FDataLoaded; }
    int PersonID() const { return FInput.Person_ID; }

    // The partner takes part in the illustration (always true for the
    // spouse's fields).
    bool HasSpouse() const { return FHasSpouse; }
    void SetHasSpouse(bool aValue) { FHasSpouse = aValue; }
    bool UseRiskProfile() const { return FUseRiskProfile; }
    void SetUseRiskProfile(bool aValue) { FUseRiskProfile = aValue; }
    bool ShowDetailFields() const { return FShowDetailFields; }
    void SetShowDetailFields(bool aValue) { FShowDetailFields = aValue; }
    bool AllowSocialSecurity() const { return FAllowSocialSecurity; }
    void SetAllowSocialSecurity(bool aValue) { FAllowSocialSecurity = aValue; }
    // The other person's date of birth when HasSpouse (given by the
    // household through SetPartnerDOB), else the stored one when it is a
    // valid date, else QGNoSpouseDOB.
    TDateTime SpousesDOB() const;
    void SetPartnerDOB(TDateTime aValue) { FPartnerDOB = aValue; }

    // Reads the person row (the current row of aPersonDS); aName names the
    // person in messages. The plan is chosen on the person (SetPlanID) so
    // that the plan's rules apply to what is read. A row with NULLs or
    // codes out of range loads the defaults of a new input; the date of
    // entry is checked against today (the program's clock).
    void LoadData(TDBEditDataSet& aPersonDS, const QString& aName);
    // Writes the input into the row (edit state, not posted); nothing
    // before the first load. Only values that differ are written.
    void SaveData(TDBEditDataSet& aPersonDS) const;
    // The custom prompts' values and the plan questions' answers of the
    // person's plan account from the custom data (after a load or a plan
    // change); nothing without an account whose plan has custom input.
    void LoadCustomData();
    // The account's prompt values into "CustomPromptData_<plan id>" and its
    // non-default answers into "PensionQuestions_<plan id>" (after an edit
    // of a prompt or an answer).
    void StoreCustomData();
    // A plan question's answer of the person's account: the stored one, or
    // the question's default when none or an invalid one is stored; -1
    // without the question.
    int PlanAnswer(int aQuestionID) const;
    // The agent's answer to a plan question (a menu's answer button or
    // check button): stored on the account, the plan's prompt
    // configuration run again and the custom data written. False when
    // nothing changed (the same answer, an unknown question or answer).
    bool SetPlanAnswer(int aQuestionID, int aAnswerID);
    bool SetPlanAnswerChecked(int aQuestionID, bool aChecked);
    // Messages of the last load (a damaged custom data text, a date of
    // entry moved into its range), for the window's error box.
    const QStringList& LoadMessages() const { return FLoadMessages; }

    // The plan change of the fields: the input's plan becomes aPlanID (0 or
    // below: none), the person's account follows, a YOS method the new plan
    // lacks goes back to the date of entry, and the plan's custom data is
    // read. True when the plan changed.
    bool ChangePlan(int aPlanID);
    // The person's account follows Input().PensionPlan_ID (nothing when it
    // already does).
    void ApplyPlanChoice();
    // After the custom plans changed: when the person's account holds a
    // custom plan (or the plan chosen is one), the account is made again
    // from the plan as it is now (none when it was deleted) and the plan
    // change runs again. True when the person is on a custom plan.
    bool ResetCustomPlan();

    // The plan's facts for the current choice (kept while the plan and the
    // person's account stay the same).
    const TQGPlanFacts& PlanFacts() const;
    // The visibility rules' input and result for the current values.
    TQGVisibilityInput VisibilityInput(const TPensionConfig& aConfig) const;
    TQGPersonVisibility Visibility(const TPensionConfig& aConfig) const;

    // Into the person, its plan account and its Social Security account.
    // aName: the person's first name (the default "Client"/"Spouse" when
    // empty); aScenario: the stored scenario chosen for sssmScenario (null
    // for none); aVisibility: the rows shown (the DB additions and the
    // payout start count only when shown).
    void AssignFromEditors(const QString& aName, const TSSScenario* aScenario, const TQGPersonVisibility& aVisibility);
    // From the case after a savings solution: all values or the kinds in
    // aDataTypes, limited to the account named aActUniqueName when given.
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes, const QString& aActUniqueName);
    // True when there is an input error; each is added to aMsgs when given.
    bool GetDataErrors(QStringList* aMsgs, const TQGPersonVisibility& aVisibility) const;

private:
    TClientSpouse FCS;
    TRetirePerson& FPerson;
    TQGPersonInput FInput;
    std::unique_ptr<TMemIniFile> FCustomData;
    bool FCustomDamaged = false;
    QString FName;
    QStringList FLoadMessages;
    bool FDataLoaded = false;
    bool FHasSpouse = false;
    bool FUseRiskProfile = false;
    bool FShowDetailFields = true;
    bool FAllowSocialSecurity = true;
    TDateTime FPartnerDOB = 0;
    mutable int FFactsPlanID = -2;
    mutable int FFactsActPlanID = -2;
    mutable TQGPlanFacts FFacts;
};

// The balances at retirement the distributions group lists after a
// calculation: for DB the active cash accounts with a balance that pay
// retirement income, for DC the account and its Roth account (when the
// plan has one). Each row: the account's short name and its balance at
// retirement, shown in whole dollars. An account that is not a cash-value
// account raises "Unable to access retirement account balance from
// account: <name> [<class>]".
struct TQGRetireBalance
{
    QString Name;
    Currency Balance;
    QString Text;
};
struct TQGRetireBalanceList
{
    std::vector<TQGRetireBalance> Rows;
    // DB only: "Projected Balance at Retirement" (one) or "... Balances ..."
    // (more); empty for DC.
    QString Caption;
    // The distributions group shows (DC always, DB with a row).
    bool PayoutVisible = false;
};
TQGRetireBalanceList QGRetireBalances(TRetirePerson& aPerson);

// The input checks of one person: a plan no longer in the library, a
// missing date of entry (when shown), dates before 1900 or after 2150,
// ages over 120, a negative pay, rates over 100 %. Each message is added to
// aMsgs when given; true when there is any.
bool QGPersonDataErrors(const TQGPersonInput& aInput, const TQGPlanFacts& aPlan, const TQGPersonVisibility& aVis,
                        TClientSpouse aCS, QStringList* aMsgs);

class TQGClientData
{
public:
    // The frame's data: aData's dsqPension holds the household row, the
    // master's person data sets the person rows; the case's client and
    // spouse are the persons (TRetirePerson). None is owned.
    TQGClientData(TdmMaster& aMaster, TdmFedPenData& aData, TRetireCalcs& aCalcs, const TDefaultSetup& aDefaults,
                  const TPensionConfig& aConfig);
    ~TQGClientData();
    TQGClientData(const TQGClientData&) = delete;
    TQGClientData& operator=(const TQGClientData&) = delete;

    TQGHouseholdInput& Household() { return FHousehold; }
    const TQGHouseholdInput& Household() const { return FHousehold; }
    TQGPersonData& Person(TClientSpouse aCS) { return *FPersons[aCS]; }
    const TQGPersonData& Person(TClientSpouse aCS) const { return *FPersons[aCS]; }
    // The spouse takes part (the include-spouse box).
    bool HasSpouse() const { return FHousehold.IncludeSpouse; }
    void SetIncludeSpouse(bool aValue);
    bool SingleInflation() const { return FSingleInflation; }
    void SetSingleInflation(bool aValue) { FSingleInflation = aValue; }

    // The household row and both persons (the spouse when the client has
    // one), then AssignFromEditors.
    void LoadData();
    // The household row and the persons loaded (rows left in edit).
    void SaveData();
    // Into the case: inflation, the need, the spouse state, both persons.
    void AssignFromEditors();
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes, const QString& aActUniqueName);
    // Clears aMsgs when given; the client's errors and, with the spouse
    // included, the spouse's; the household's. True when there is any.
    bool GetDataErrors(QStringList* aMsgs) const;
    // The messages of the last load.
    QStringList LoadMessages() const;

    // The chosen stored scenario of the client's sssmScenario (null for none).
    void SetScenario(const TSSScenario* aScenario) { FScenario = aScenario; }

    // The payout methods the payout box offers (the settings' available
    // methods without the TSP annuity).
    TRetirePayoutMethodSet OfferedPayoutMethods() const;
    // Each loaded person's payout method held to the offered ones (the
    // default of the "Default" settings, else as QGChosenPayoutMethod
    // says); true when a person's method had to be replaced. Run by every
    // load and when the settings change.
    bool UpdatePayoutMethods();
    // The visibility rules of aCS with the frame's settings.
    TQGPersonVisibility Visibility(TClientSpouse aCS) const { return Person(aCS).Visibility(FConfig); }
    // Pushes the household's state to the persons: the client's HasSpouse
    // follows the include-spouse state, the spouse's Social Security is
    // off while the client's is on a scenario, each knows the other's date
    // of birth.
    void UpdatePersons();

private:
    TdmMaster& FMaster;
    TdmFedPenData& FData;
    TRetireCalcs& FCalcs;
    const TDefaultSetup& FDefaults;
    const TPensionConfig& FConfig;
    TQGHouseholdInput FHousehold;
    std::array<std::unique_ptr<TQGPersonData>, 2> FPersons;
    bool FSingleInflation = false;
    bool FLoaded = false;
    const TSSScenario* FScenario = nullptr;
};
