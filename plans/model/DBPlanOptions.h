#pragma once
// The benefit options of a defined-benefit plan: the primary (unreduced)
// option, the survivor options an agent chooses from at retirement, each
// with an optional table of percents by the client's and the spouse's age,
// and the option scripts that figure an option's values.
//
//   TDBPlanOptions options(&plan);                 // plan: an IDBOptionPlan
//   TDBPlanOption* js = options.Add(&plan, &options, 2, 20, u"Joint 50%"_s, nullptr,
//                                   0, 50, dbspmReducedOption, 0, false);
//   js->Table().LoadFromINIFile(planText, u"Option_2"_s);
//   TDBOptionTableWarningMsgType msg;
//   int clientAge, spouseAge;
//   double fraction = js->GetOptionTablePercent(63, 60, msg, clientAge, spouseAge);
//
// Contract:
// - The table holds fractions (a percent over 100) as singles; a negative
//   cell is a missing value. GetPercent answers -1 when it cannot give a
//   value: no client ages, a spouse age not above 0 where the table needs
//   one, or a missing corner (then message 9 and the corner's ages). Ages
//   outside the table extrapolate from the two nearest ages and report
//   below/above in the message code; an age within 0.01 of a table age is
//   that age exactly.
// - A table of a single age on an axis answers that age's values for any
//   age on the axis (still reporting below/above); it has no second age to
//   interpolate with.
// - LoadFromINIFile raises ERetirePlanException naming the plan, its ID and
//   the option for a table whose VERSION is not 1, and leaves the table
//   empty.
// - An option script is compiled once; a compile or run-time error marks
//   the option (ScriptErrorOccurred) and is reported through the caller's
//   error event, which may keep it from being raised by clearing
//   aShowError. A run restores ActiveProc, the running count and the error
//   event however it ends.
//
// Window thread only.
#include "core/types/ObjectList.h"
#include "plans/custom/CustomCalcIncludes.h"
#include "plans/custom/CustomCalcVariables.h"
#include "plans/model/PlanTypes.h"
#include "platform/script/StdLibraries.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCustomIniFile;
class TGlobalScriptVars;
class TDBPlanBaseOption;
class TDBPlanOption;
class TDBPlanOptions;
class TPrimaryOption;
template <class T>
class TFields;
namespace script {
class TatScripter;
struct TatScriptErrorInfo;
}   // namespace script

// What the options, their tables and the plan's terms need of the
// defined-benefit plan that holds them; the plan implements it.
class IDBOptionPlan
{
public:
    virtual ~IDBOptionPlan() = default;
    virtual QString PlanName() const = 0;
    virtual int PlanID() const = 0;
    // The store of the "gv_" globals that all scripts of the plan share;
    // nullptr when the plan keeps none.
    virtual TGlobalScriptVars* ScriptGlobals() const = 0;
    // The short name of the plan's primary option (the fallback wording of
    // its term).
    virtual QString PrimaryOptionShortName() const = 0;
};

// Told of an option script's error with the option as sender; clearing
// aShowError keeps the message from being raised.
using TDBOptionScriptErrorEvent =
    std::function<void(TDBPlanBaseOption* aSender, const QString& aErrorMsg, bool& aShowError)>;

// How the table's values were translated when the plan was written; kept,
// copied and shown to scripts, never used by the lookup.
using TTranslateMethod = std::uint8_t;

// The ages a survivor option table is read at, as the plan's
// InterpolateAgeMethod reduces them: truncated to whole years (also any
// unknown method), to twelfths, to quarters or to halves of a year, left as
// they are, or rounded to whole years (half to even).
double ReduceOptionTableAge(double aAge, TDBOptionTableInterpolateMethod aMethod);

class TDBPlanBaseOption
{
public:
    explicit TDBPlanBaseOption(IDBOptionPlan* aDBPlan);
    virtual ~TDBPlanBaseOption();
    TDBPlanBaseOption(const TDBPlanBaseOption&) = delete;
    TDBPlanBaseOption& operator=(const TDBPlanBaseOption&) = delete;

    // Makes this option a copy of aOption (aOption's AssignTo); the running
    // count becomes 0 and the scripter is freed, to be built again by
    // InitScripter.
    void Assign(const TDBPlanBaseOption& aOption);

    IDBOptionPlan* Plan() const { return FPlan; }
    void SetPlan(IDBOptionPlan* aPlan) { FPlan = aPlan; }

    int RunningCount() const { return FRunningCount; }
    bool RunningScript() const { return FRunningCount > 0; }
    // The option's scripter, nullptr before InitScripter.
    script::TatScripter* TMSScripter2() const { return FScripter.get(); }
    TScriptLineAdjs& ScriptLineAdjs() { return FScriptLineAdjs; }
    const TScriptLineAdjs& ScriptLineAdjs() const { return FScriptLineAdjs; }

    // The description as stored: single-byte text in the code page.
    const QByteArray& Description() const { return FDescription; }
    void SetDescription(const QString& aDescript);
    QString DescriptionTxt() const;

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    const QString& ShortName() const { return FShortName; }
    void SetShortName(const QString& aValue) { FShortName = aValue; }
    const QString& FullName() const { return FFullName; }
    void SetFullName(const QString& aValue) { FFullName = aValue; }
    // Percent; -1: asked for at the pop-up.
    double SpousePercent() const { return FSpousePercent; }
    void SetSpousePercent(double aValue) { FSpousePercent = aValue; }
    int GuaranteeCount() const { return FGuaranteeCount; }
    void SetGuaranteeCount(int aValue) { FGuaranteeCount = aValue; }
    bool Guarantee() const { return FGuaranteeCount > 0; }

    const QString& ScriptErrorMsg() const { return FScriptErrorMsg; }
    void SetScriptErrorMsg(const QString& aValue) { FScriptErrorMsg = aValue; }
    bool ScriptErrorOccurred() const { return FScriptErrorOccurred; }
    void SetScriptErrorOccurred(bool aValue) { FScriptErrorOccurred = aValue; }
    bool Scripted() const { return FScripted; }
    void SetScripted(bool aValue) { FScripted = aValue; }
    bool ScripterInitialized() const { return FScripterInitialized; }
    const QString& TMSScript() const { return FTMSScript; }
    void SetTMSScript(const QString& aValue) { FTMSScript = aValue; }
    TDBOptionScriptedCalc ActiveProc() const { return FActiveProc; }
    // Whether the script defines the procedure of aProc; an ordinal outside
    // the procedures reads false and is not written.
    bool ScriptedCalc(int aProc) const;
    void SetScriptedCalc(int aProc, bool aValue);
    // The script's "gv_" globals, listed when it is compiled.
    const QStringList& RequiredGlobals() const { return FRequiredGlobals; }

    // Builds the scripter when there is none (libraries of plan scripts,
    // explicit declarations, the option's error handlers, TMSScript as the
    // source); does not compile.
    void InitScripter();
    // Compiles when not compiled yet, with aOnError in force, and notes the
    // procedures the script defines and its "gv_" globals. False on a
    // compile error the event kept from being raised.
    bool Compile(const TDBOptionScriptErrorEvent& aOnError);
    // Runs the procedure of aProc with aVariables (may be null) written
    // into and read back from the script's globals of the same names, the
    // plan's shared "gv_" globals loaded before and stored after.
    void ExecScriptMethod3(TDBOptionScriptedCalc aProc, TScriptedVariables* aVariables,
                           const TDBOptionScriptErrorEvent& aOnError);
    // False when not Scripted; else whether TMSScript contains the text,
    // compared without regard to case.
    bool ScriptContains(const QString& aSearchStr) const;
    // The scripter's source text, empty without a scripter.
    QString TMSScripterText() const;

    static const TFields<TDBPlanBaseOption>& Fields();

protected:
    // Copies this option into aDest (Assign's work); derived options copy
    // their own members where aDest is of their kind.
    virtual void AssignTo(TDBPlanBaseOption& aDest) const;
    // ExecScriptMethod3's work, giving the procedure's result (Empty when
    // an error was reported and kept from being raised).
    script::Value RunProc(TDBOptionScriptedCalc aProc, TScriptedVariables* aVariables,
                          const TDBOptionScriptErrorEvent& aOnError);

private:
    IDBOptionPlan* FPlan;
    int FRunningCount = 0;
    std::unique_ptr<script::TatScripter> FScripter;
    TScriptLineAdjs FScriptLineAdjs;
    QByteArray FDescription;
    QString FName = QStringLiteral("Unassigned");
    double FSpousePercent = 0;
    QString FScriptErrorMsg;
    bool FScriptErrorOccurred = false;
    bool FScripted = false;
    bool FScripterInitialized = false;
    QString FTMSScript;
    QString FShortName;
    QString FFullName;
    int FGuaranteeCount = 0;
    TDBOptionScriptedCalc FActiveProc = dboscNone;
    std::array<bool, dboscLastRequest + 1> FScriptedCalc{};
    TDBOptionScriptErrorEvent FOnError;
    QStringList FRequiredGlobals;
    // Set by an error handler whose event cleared aShowError.
    bool FErrorHandled = false;

    void ScriptError(const QString& aWord, const script::TatScriptErrorInfo& aError);
    // Notes the procedures and the "gv_" globals of the compiled script.
    void NoteCompiled();
    void LoadGlobals() const;
    void StoreGlobals() const;
};

class TPrimaryOption : public TDBPlanBaseOption
{
public:
    explicit TPrimaryOption(IDBOptionPlan* aDBPlan) : TDBPlanBaseOption(aDBPlan) {}

    TDBSpouseBenefitLostMethod SpouseBenefitLoss = dbsblUnassigned;
    // Kept as the list object scripts know as TStringList, so a script
    // edits the option's own lines.
    script::TStringList SpouseBenefitLossNotes;
    bool SpouseHasPercent() const { return SpousePercent() > 0; }

    // Empties the description.
    void Clear();

    static const TFields<TPrimaryOption>& Fields();
};

class TDBPlanOptionTable
{
public:
    // An empty table of aOption (may be null).
    TDBPlanOptionTable(TDBPlanBaseOption* aOption, TTranslateMethod aTranslateMethod);

    TDBPlanBaseOption* Option() const { return FOption; }
    TTranslateMethod TranslateMethod() const { return FTranslateMethod; }
    void SetTranslateMethod(TTranslateMethod aValue) { FTranslateMethod = aValue; }
    bool RequiresSpouseDOB() const { return FRequiresSpouseDOB; }
    void SetRequiresSpouseDOB(bool aValue) { FRequiresSpouseDOB = aValue; }
    const std::vector<int>& ClientAges() const { return FClientAges; }
    const std::vector<int>& SpouseAges() const { return FSpouseAges; }
    int RowCount() const { return static_cast<int>(FClientAges.size()); }
    int ColCount() const { return static_cast<int>(FSpouseAges.size()); }
    // The fraction at a row and column; 0 outside the table.
    float Value(int aRow, int aCol) const;
    void SetValue(int aRow, int aCol, float aValue);
    // Replaces the ages (the values fitted, new cells 0).
    void SetClientAges(const std::vector<int>& aAges);
    void SetSpouseAges(const std::vector<int>& aAges);
    void Clear();

    // Every member but the option, and every cell.
    void Assign(const TDBPlanOptionTable& aTable);
    void LoadFromINIFile(const TCustomIniFile& aIF, const QString& aSection);
    void SaveToINIFile(TCustomIniFile& aIF, const QString& aSection) const;
    // The fraction at the two ages (rounded to 4 decimals), -1 when there
    // is none; aMsgType the message code, the problem ages those of a
    // missing corner (else 0).
    double GetPercent(float aClientAge, float aSpouseAge, TDBOptionTableWarningMsgType& aMsgType,
                      int& aClientProblemAge, int& aSpouseProblemAge) const;

    static const TFields<TDBPlanOptionTable>& Fields();

private:
    TDBPlanBaseOption* FOption;
    TTranslateMethod FTranslateMethod;
    bool FRequiresSpouseDOB = true;
    std::vector<int> FClientAges;
    std::vector<int> FSpouseAges;
    std::vector<std::vector<float>> FOptionValues;   // [row][column]

    void FitValues();
};

class TDBPlanOption : public TDBPlanBaseOption
{
public:
    TDBPlanOption(IDBOptionPlan* aDBPlan, TDBPlanOptions* aOptions, int aOptionID, int aOrder,
                  const QString& aOptionName, const QByteArray* aDescrip, double aClientPercent, double aSpousePercent,
                  TDBSpousePercentMethod aSpousePercentMethod, int aGuaranteeCount, bool aScripted);
    // A blank option of the list (as the list's Assign appends them).
    TDBPlanOption(IDBOptionPlan* aDBPlan, TDBPlanOptions* aOptions);

    TDBPlanOptions* Options() const { return FOptions; }
    void SetOptions(TDBPlanOptions* aOptions) { FOptions = aOptions; }
    TDBPlanOptionTable& Table() { return FTable; }
    const TDBPlanOptionTable& Table() const { return FTable; }

    TDBSpousePercentMethod SpousePercentMethod = dbspmReducedOption;
    int OptionID = 0;
    // Percent of the primary value; -1: asked for at the pop-up; below 1:
    // from the table.
    double ClientPercent = 0;
    int Order = 0;
    double MaxCustomSpousePercent = 0;
    double MinCustomSpousePercent = 0;
    bool EditSpousePercent = false;
    bool EditPrimaryPercent = false;
    bool EditClientPercent = false;
    bool EditSpouseDollar = false;

    bool Popup() const { return ClientPercent == -1 || SpousePercent() == -1; }
    bool Editable() const { return EditSpousePercent || EditPrimaryPercent || EditClientPercent; }
    QString Info() const;

    double GetOptionTablePercent(double aClientAge, double aSpouseAge, TDBOptionTableWarningMsgType& aWarningType,
                                 int& aClientProblemAge, int& aSpouseProblemAge) const;
    // True when the script failed before or has no "GetOptionVisible";
    // else that procedure's result as a Boolean (the caller has made its
    // objects known to the scripter before compiling).
    bool GetOptionVisible(const TDBOptionScriptErrorEvent& aOnError);

    static const TFields<TDBPlanOption>& Fields();

protected:
    void AssignTo(TDBPlanBaseOption& aDest) const override;

private:
    TDBPlanOptions* FOptions;
    TDBPlanOptionTable FTable;
};

class TDBPlanOptions : public TObjectList<TDBPlanOption>
{
public:
    explicit TDBPlanOptions(IDBOptionPlan* aDBPlan);

    IDBOptionPlan* Plan() const { return FPlan; }
    void SetPlan(IDBOptionPlan* aPlan) { FPlan = aPlan; }

    TDBPopupOptionText PopupTextMethod = dbpotPopup;
    QString CustomPopupText;
    TDBOptionTableInterpolateMethod InterpolateAgeMethod = dbotimTruncateAges;
    int NumDecSurvivorPercent = 0;
    int NumDecOptionGrid = 0;
    bool CalcsUsePercentOfPrimary = true;

    // Appends aItem, re-sorts by Order and returns the position it was
    // appended at.
    int Add(TDBPlanOption* aItem);
    // Makes an option of the values (TDBPlanOption's constructor) and adds it.
    TDBPlanOption* Add(IDBOptionPlan* aDBPlan, TDBPlanOptions* aOptions, int aOptionID, int aOrder,
                       const QString& aOptionName, const QByteArray* aDescrip, double aClientPercent,
                       double aSpousePercent, TDBSpousePercentMethod aSpousePercentMethod, int aGuaranteeCount,
                       bool aScripted);

    // The first option whose Name, else whose ShortName, equals aName
    // without regard to case; nullptr when none does.
    TDBPlanOption* ByName(const QString& aName) const;
    int IndexByFullName(const QString& aFullName) const;
    TDBPlanOption* ByID(int aID) const;

    bool HasCustomCalcs() const;
    bool VisibilityScripted() const;
    bool ScriptContains(const QString& aSearchStr) const;
    QString PopupText() const;

    void Assign(const TDBPlanOptions& aOptions);

    static const TFields<TDBPlanOptions>& Fields();

private:
    IDBOptionPlan* FPlan;
};
