#pragma once
// TPensionAccount: the base of every plan-driven account of a projection:
// one pension plan applied to one person (client or spouse). It owns the
// plan, runs the plan scripts of account initialisation and calculation
// start, keeps the agent's answers to the plan's custom prompts, the
// account's notations (numbered notes shown with the account), the errors
// scripts reported and the comparison rows scripts publish.
//
//     TRetireActMgr mgr;
//     TRetirePerson person(&mgr, &life, csClient);
//     TDBAccount act(&mgr, &person);               // a derived account
//     act.SetPlan(std::move(plan));                // the account owns it
//     act.Initialize();                            // cpcInitPensionAct, prompts
//     act.Calculate();                             // BeginCalculate, then the account's steps
//
// Contract:
// - SetPlan of the plan already held does nothing; otherwise the plan is
//   kept, the person is added to its scripts as "Person" and the account
//   is marked changed.
// - Notations: one line per note, each with its integer identifier.
//   AddCustomNotation replaces the first note with the same identifier
//   and appends the new text at the end. Identifiers 1000-1100 are the
//   accounts' own notes, from 4000 the custom prompt and option-table
//   notes.
// - BeginCalculate empties notations, script errors and comparisons, then
//   runs cpcBeginCalculate with the calculation counter raised.
// - A plan script error goes to ScriptErrorHandler: it is shown to the
//   agent as "Exception in Pension Script" (Ui().ShowError) once per
//   calculation or projection (the script session in force), kept in
//   ScriptErrors once per text (at most MaxScriptErrors texts) and not
//   raised, so the calculation goes on. Calculate runs in a script session
//   (platform/script/ScriptSession.h): the plan's hooks share one time and
//   memory limit there; a hook stopped by them ends the calculation.
//
// Window thread only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireAccount.h"
#include "plans/CustomPensionCalc.h"
#include "plans/model/PensionPlan.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TCustomPensionCalcMgr;
class TCustomPromptDataMgr;
class TRetireActMgr;
class TRetirePersonBase;
template <class T>
class TFields;

// One comparison row a plan script publishes next to the account.
class TPensionComparison
{
public:
    explicit TPensionComparison(int aID = 0) : FID(aID) {}

    static const TFields<TPensionComparison>& Fields();

    void UpdateValues(const QString& aCategory, const QString& aTitle, const QString& aValue);
    void Assign(const TPensionComparison& aItem);

    int ID() const { return FID; }
    const QString& Category() const { return FCategory; }
    const QString& Title() const { return FTitle; }
    const QString& Value() const { return FValue; }

private:
    int FID = 0;
    QString FCategory;
    QString FTitle;
    QString FValue;
};

// The comparison rows in the order they were added.
class TPensionComparisons : public TObjectList<TPensionComparison>
{
public:
    using TObjectList::Add;
    // Updates the row with that ID, or appends a new one; the row.
    TPensionComparison* Add(int aID, const QString& aCategory, const QString& aTitle, const QString& aValue);
    // The first row with that ID, or nullptr.
    TPensionComparison* ByID(int aID) const;
    // Empties the list, then adds every row of aItems by Add.
    void Assign(const TPensionComparisons& aItems);

    // Runs of neighbouring rows of equal category (any case): their count,
    // the category of run aIndex (empty when there is none) and the run
    // that holds aItem (the last run for a row not in the list; -1 for an
    // empty list). The run count of CategoryIndexOf starts from "----".
    int CategoryCount() const;
    QString GetCategoryName(int aIndex) const;
    int CategoryIndexOf(const TPensionComparison* aItem) const;
};

class TPensionAccount : public TRetireAccount
{
public:
    TPensionAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson);
    ~TPensionAccount() override;

    static const TFields<TPensionAccount>& Fields();

    // TRetireAccount.
    QString GetActName(int aIndex) override;
    QString GetActShortName(int aIndex) override;
    QString GetName() override;
    QString GetShortName() override;
    int GetActID() const override;
    QString GetUniqueName() override;
    TRetireAccountType RetireAccountType() const override { return ratPension; }
    void Calculate() override;
    void Assign(const TRetireAccount& aSource) override;

    // The plan; the account owns it from SetPlan on.
    TPensionPlan* Plan() const { return FPlan.get(); }
    virtual void SetPlan(std::unique_ptr<TPensionPlan> aPlan);
    virtual TPensionPlanType GetPlanType() const;
    virtual QString GetAltActName() = 0;
    virtual double GetCurrYOSAdjust() { return 0; }
    virtual double GetRetireYOSAdjust() { return 0; }
    virtual bool GetRunningScript() const;
    virtual bool GetAllowDateYOSMethod() = 0;
    virtual void BeginCalculate();
    virtual bool GetRequiresDOEDOB() = 0;
    virtual bool GetHasYOSAdjustment() { return false; }
    virtual void UpdateNotations();
    virtual void ClearCustomization() {}
    virtual void Initialize();
    virtual void SaveCustomValuesToStream(QIODevice& aStream);
    virtual void LoadCustomValuesFromStream(QIODevice& aStream);

    // Runs the calculation (script method "Update").
    void Update() { Calculate(); }

    int PlanID() const;
    bool IsCustomPlan() const;
    bool HasCustomPrompts() const;
    TPensionYOSMethod GetYOSMethod() const;
    // The plan's name for display: the agent's custom name when the plan
    // allows one, else the short or the long plan name.
    QString PlanDisplayName(bool aShort) const;

    bool InitPensionActDone() const { return FInitPensionActDone; }
    double ElectivePercent() const { return FElectivePercent; }
    double ElectiveFraction() const { return FElectiveFraction; }
    void SetElectivePercent(double aValue);
    const QString& CustomPlanName() const { return FCustomPlanName; }
    void SetCustomPlanName(const QString& aValue) { FCustomPlanName = aValue; }
    TCustomPromptDataMgr& Custom() const { return *FCustom; }
    TDateTime ScriptedYOSEndDate() const { return FScriptedYOSEndDate; }
    void SetScriptedYOSEndDate(TDateTime aValue);
    const QStringList& ScriptErrors() const { return FScriptErrors; }
    static constexpr int MaxScriptErrors = 20;
    TPensionComparisons& Comparisons() const { return *FComparisons; }

    // Notations: the texts with their identifiers, in order.
    struct TNotation
    {
        int ID = 0;
        QString Text;
    };
    const std::vector<TNotation>& Notations() const { return FNotations; }
    // The texts only, one line per note.
    QStringList NotationTexts() const;
    void AddCustomNotation(int aID, const QString& aNotation);
    void DeleteNotation(int aID);
    void DeleteAllNotations(int aID);
    bool HasNotation(int aID) const;

    // Runs cpcConfigPrompts when it is active (custom prompt pages).
    void DoConfigPrompts();

    // The handler passed with every plan script run of this account.
    void ScriptErrorHandler(TCustomPensionCalcMgr* aSender, const QString& aErrorMsg, bool& aShowError);
    // The same handler as an event for the plan's script manager.
    TPensoinPlanScriptErrorEvent ErrorHandler();
    // Runs the plan's active script of aHook with this account's handler;
    // false when the plan has none active.
    bool RunPlanScript(TCustomPensionCalcTypes aHook);
    // The plan's scripts, or nullptr without a plan; inline, as the month
    // and pay-date steps ask for them for every account.
    TCustomPensionCalcMgr* PlanScripts() const { return FPlan ? &FPlan->CustomPensionCalcs() : nullptr; }

    // The trace category of the calculation timers, and a timer's line.
    static const QString& CalcTimerCategory();
    static void TraceCalcTimer(const QString& aTitle, qint64 aMilliseconds);

protected:
    // Raises the account's calculation counter for a scope.
    struct TCalcGuard
    {
        explicit TCalcGuard(TPensionAccount& aAct) : Act(aAct) { ++Act.FCalcDepth; }
        ~TCalcGuard() { --Act.FCalcDepth; }
        TPensionAccount& Act;
    };
    // Adds the person to the plan's scripts as "Person" and this account
    // under its script class name.
    virtual void AddScriptObjects();

private:
    bool FInitPensionActDone = false;
    std::unique_ptr<TPensionPlan> FPlan;
    double FElectivePercent = 0;
    double FElectiveFraction = 0;
    std::vector<TNotation> FNotations;
    QString FCustomPlanName;
    std::unique_ptr<TCustomPromptDataMgr> FCustom;
    QStringList FScriptErrors;
    TDateTime FScriptedYOSEndDate = 0;
    std::unique_ptr<TPensionComparisons> FComparisons;
};

// The pension accounts of a case, owned.
class TPensionAccounts : public TObjectList<TPensionAccount>
{};
