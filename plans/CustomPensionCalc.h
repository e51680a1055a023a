#pragma once
// A plan's user scripts: one script per hook of the pension calculations
// (TCustomPensionCalc), and the plan's manager of them
// (TCustomPensionCalcMgr) that runs the script of a hook with values passed
// in and read back through the script's globals, shares the "gv_" globals of
// all scripts of the plan and reports script errors in the agent's words.
//
//   TCustomPensionCalcMgr mgr(&plan);                 // plan: its name and ID
//   mgr.AddCalc(cpcAfterRequestFunds, true, &source); // source: a QIODevice
//   TScriptedVariables vars(2);
//   SetScriptedVariable(vars[0], u"Requested"_s, Value(1000.0), false, false);
//   SetScriptedVariable(vars[1], u"Granted"_s, Value(1000.0), true, false);
//   mgr.RunScript(cpcAfterRequestFunds, vars, handler);   // vars[1] read back
//
// Contract:
// - A script is compiled the first time it runs and keeps its compiled code;
//   its "gv_" globals (prefix in any case, constants excluded) are listed
//   once then. Before a run they are loaded from the plan's store, after it
//   stored back, so a value set in "InitializePlan" is seen by every later
//   run of any script of the plan.
// - Only the first script of a hook is ever found or run.
// - A hook with documented variables (HookVariables) has them checked once
//   per manager: names the script does not declare, and the caller did not
//   mark optional, are reported through the handler ("Script missing %d
//   required global variables"), raised when the handler leaves aShowError
//   set, else the run goes on.
// - A compile or run-time error is reported with the plan, the script and
//   the line and column of the script or include it lies in (mapped through
//   ScriptLineAdjs). The handler may clear aShowError: the run then ends
//   quietly and the calculation goes on; otherwise the composed message is
//   raised as script::EScriptError. Either way Calculating, the running set
//   and the current script are restored.
// - The scripters of all scripts share one copy of the script libraries of
//   their kind (AddSharedScriptLibraries).
// - Inside a script session (platform/script/ScriptSession.h: a
//   calculation, a projection) a run stopped by the session's time or
//   memory limit is reported through the handler once, and then ends the
//   calculation: RunScript raises EAbort (silent), at once for every later
//   run of the session.
//
// Window thread only.
#include "plans/custom/CustomCalcIncludes.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/custom/CustomCalcVariables.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TGlobalScriptVars;
class TCustomPensionCalcMgr;
template <class T>
class TFields;
namespace script {
class TatScripter;
struct TatScriptErrorInfo;
}   // namespace script

// What the manager needs of the plan that owns it: the name and number its
// messages show.
class ICustomCalcPlan
{
public:
    virtual ~ICustomCalcPlan() = default;
    virtual QString PlanName() const = 0;
    virtual int PlanID() const = 0;
};

// Told of every script error and asked on missing variables; clearing
// aShowError keeps the message from being raised.
using TPensoinPlanScriptErrorEvent =
    std::function<void(TCustomPensionCalcMgr* aSender, const QString& aErrorMsg, bool& aShowError)>;

// One row of the hook table.
struct TCustomPensionCalcHook
{
    QString Procedure;       // the routine a run calls
    QString Name;            // the script's Name
    QStringList Variables;   // documented variables, empty for most hooks
};
// The row of a hook; hooks outside 0 .. 22 have none (nullptr).
const TCustomPensionCalcHook* CustomPensionCalcHook(int aCalcType);

class TCustomPensionCalc
{
public:
    // aWord is "Compile Time" or "Runtime".
    using TErrorHandler =
        std::function<void(TCustomPensionCalc& aCalc, const QString& aWord, const script::TatScriptErrorInfo& aError)>;

    // The script of hook aCalcType with its source text read from
    // aTMSStream (none: no text yet), seen by itself as "CustomCalc".
    TCustomPensionCalc(TCustomPensionCalcTypes aCalcType, TErrorHandler aOnRuntimeError, TErrorHandler aOnCompileError,
                       QIODevice* aTMSStream, bool aActive);
    virtual ~TCustomPensionCalc();
    TCustomPensionCalc(const TCustomPensionCalc&) = delete;
    TCustomPensionCalc& operator=(const TCustomPensionCalc&) = delete;

    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    TCustomPensionCalcTypes CalcType() const { return FCalcType; }
    QString Name() const;
    TScriptLineAdjs& ScriptLineAdjs() { return FScriptLineAdjs; }
    const TScriptLineAdjs& ScriptLineAdjs() const { return FScriptLineAdjs; }
    script::TatScripter& Scripter() const { return *FScripter; }

    void PrepareScript() {}
    bool ScriptContains(const QString& aSearchStr) const;
    // Copies Active and CalcType, not the source text.
    virtual void Assign(const TCustomPensionCalc& aCalc);

    // Compiles when not compiled yet, then lists the "gv_" globals once.
    // False on a compile error (reported through the handler first).
    bool EnsureCompiled();
    bool HasGlobals() const { return !FRequiredGlobals.empty(); }
    // The slot of a script global (-1 when the script has none), kept per
    // name as the caller spells it: a hook's variables are looked up once.
    int VariableSlot(const QString& aName);
    const QStringList& RequiredGlobals() const { return FRequiredGlobals; }
    bool GlobalsCollected() const { return FGlobalsCollected; }

    static const TFields<TCustomPensionCalc>& Fields();

protected:
    virtual QString ScriptClassName() const;
    // Makes the script class of this object known to its scripter.
    virtual void DefineScriptClass();

private:
    friend class TCustomPensionCalcMgr;
    std::unique_ptr<script::TatScripter> FScripter;
    bool FActive;
    TCustomPensionCalcTypes FCalcType;
    TScriptLineAdjs FScriptLineAdjs;
    QStringList FRequiredGlobals;
    std::vector<int> FRequiredSlots;
    bool FGlobalsCollected = false;
    int FProcedure = -1;                           // the hook's routine, found once compiled
    std::vector<std::pair<QString, int>> FSlots;   // VariableSlot's names
    void Init(QIODevice* aTMSStream);
};

// The script of cpcOverrideInflation: values the caller sets before the
// run and reads after it.
class TCustomPensionInflationCalc : public TCustomPensionCalc
{
public:
    using TCustomPensionCalc::TCustomPensionCalc;

    double Years = 0;
    double InitialValue = 0;
    double COLARate = 0;
    double Value = 0;
    double PreviousValue = 0;
    int CalendarYear = 0;
    int COLAEventCount = 0;
    double Date = 0;   // TDateTime
    double Age = 0;

    void Assign(const TCustomPensionCalc& aCalc) override;
    static const TFields<TCustomPensionInflationCalc>& Fields();

protected:
    QString ScriptClassName() const override;
    void DefineScriptClass() override;
};

class TCustomPensionCalcs : public std::vector<std::unique_ptr<TCustomPensionCalc>>
{
public:
    // Empties the list, then appends a script of the same class, hook and
    // Active for each of aCalcs, without source text.
    void Assign(const TCustomPensionCalcs& aCalcs);
};

class TCustomPensionCalcMgr
{
public:
    explicit TCustomPensionCalcMgr(const ICustomCalcPlan* aPlan = nullptr);
    ~TCustomPensionCalcMgr();
    TCustomPensionCalcMgr(const TCustomPensionCalcMgr&) = delete;
    TCustomPensionCalcMgr& operator=(const TCustomPensionCalcMgr&) = delete;

    // The lookup tables and the two flags, not the scripts.
    void Assign(const TCustomPensionCalcMgr& aCalcMgr);
    // Removes the scripts and empties the global store.
    void Clear();

    // The new script, made current; nullptr for a hook above 22.
    TCustomPensionCalc* AddCalc(int aCalcType, bool aActive, QIODevice* aTMSStream);
    TCustomPensionCalc* ByType(int aCalcType, bool aMustBeActive) const;
    TCustomPensionCalc* Items(int aCalcType) const { return ByType(aCalcType, false); }
    TCustomPensionCalc* ByIndex(int aIndex) const;
    int ScriptCount() const { return static_cast<int>(FCalcs.size()); }
    // Active scripts only.
    int Count() const;
    bool HasCustomCalcs() const { return Count() > 0; }
    // Whether aCalcType's script is there and active. Inline: the month and
    // pay-date steps ask it for every account, and most plans have none.
    bool Active(int aCalcType) const
    {
        for (const auto& calc : FCalcs)
            if (calc->CalcType() == aCalcType)
                return calc->Active();
        return false;
    }
    bool HasRetirementScripting() const;
    bool RunningScript(TCustomPensionCalcTypes aCalcType) const { return FRunning.Contains(aCalcType); }
    bool Calculating() const { return FCalculating; }
    bool ErrorFlag() const { return FErrorFlag; }
    TCustomPensionCalc* CurrentScript() const { return FCurrent; }
    void EnableAll();
    // Adds aObj as aName to every script so far, as an object of the
    // script class aClassName; whoever frees aObj unregisters it
    // (script::ScriptObjects::Unregister).
    void AddObjectToScript(const QString& aName, void* aObj, const QString& aClassName);

    void RunScript(TCustomPensionCalc* aCPC);
    void RunScript(TCustomPensionCalcTypes aCalcType, TScriptedVariables& aVariables,
                   TPensoinPlanScriptErrorEvent aOnError);
    void RunScript(TCustomPensionCalcTypes aCalcType, TPensoinPlanScriptErrorEvent aOnError);

    // The amount a run of aHook left in its variable aName (a read-back
    // variable, the inflation hook's Value). A value that is no amount of
    // money (text that reads as no number, infinity, NaN, beyond the money
    // range) is reported through the last run's handler with the plan, the
    // hook and the variable, and aKept is answered; raised as Exception
    // when the handler leaves aShowError set.
    long double ReturnedAmount(TCustomPensionCalcTypes aHook, const QString& aName, const script::Value& aValue,
                               long double aKept);
    long double ReturnedAmount(TCustomPensionCalcTypes aHook, const TScriptedVariable& aVariable, long double aKept)
    {
        return ReturnedAmount(aHook, aVariable.Name, aVariable.Value, aKept);
    }

    TCustomCalcLookupTables& LookupTables() { return FLookupTables; }
    const TCustomCalcLookupTables& LookupTables() const { return FLookupTables; }
    TGlobalScriptVars& GlobalStore() const { return *FGlobals; }

    // The three steps of the shared globals.
    static void CollectGlobals(const script::TatScripter& aScripter, QStringList& aNames);
    void LoadGlobals(const TCustomPensionCalc& aCalc) const;
    void StoreGlobals(const TCustomPensionCalc& aCalc);

private:
    const ICustomCalcPlan* FPlan;
    bool FCalculating = false;
    bool FErrorFlag = false;
    TCustomPensionCalc* FCurrent = nullptr;
    TCustomPensionCalcs FCalcs;
    TCustomCalcLookupTables FLookupTables;
    TCustomPensionCalcTypesSet FRunning;
    TPensoinPlanScriptErrorEvent FOnError;
    bool FChecked[cpcConfigPrompts + 1] = {};
    std::unique_ptr<TGlobalScriptVars> FGlobals;
    // Set by an error handler whose caller cleared aShowError: the run
    // ends without raising.
    bool FErrorHandled = false;

    void ScriptError(TCustomPensionCalc& aCalc, const QString& aWord, const script::TatScriptErrorInfo& aError);
    // Raises EAbort when the script session in force was stopped by a limit.
    static void EndWhenSessionStopped();
    void CheckVariables(TCustomPensionCalc& aCalc, const TScriptedVariables& aVariables);
    QString PlanName() const;
    int PlanID() const;
};
