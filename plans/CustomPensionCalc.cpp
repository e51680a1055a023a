/*
 * Runs a pension plan's user scripts at fixed points of the calculation. A table indexed by hook
 * number gives the routine to call and the variables a script is expected to declare; the manager
 * owns the scripts and finds them by hook. A run by hook compiles the script if needed, writes the
 * caller's values into script variables, loads the shared "gv_" values, executes the routine,
 * stores the shared values and reads back the variables marked for return. Variable slots come
 * from the compiled code, so compilation has to precede the loading and storing of values. Script
 * errors come back through handlers that point at the manager, whose run state is restored by
 * scope guards.
 */
#include "plans/CustomPensionCalc.h"

#include "core/Tracing.h"
#include "core/types/Fields.h"
#include "plans/PromptCustomDefine.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/ScriptSession.h"
#include "platform/script/Scripter.h"
#include "platform/trace/Trace.h"

#include <QIODevice>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using script::TatScripter;
using script::TatScriptErrorInfo;

// ------------------------------------------------------------ hook table

const TCustomPensionCalcHook* CustomPensionCalcHook(int aCalcType)
{
    // Built once, on the first call, and never changed after that, so the pointers handed out stay
    // valid for the life of the program.
    static const std::array<TCustomPensionCalcHook, cpcConfigPrompts + 1> hooks = [] {
        struct TRow
        {
            const char* Procedure;
            const char* Name;
            const char* Variables;
        };
        // The position of a row is its hook number: row 0 is the crediting override, row 5 "After
        // Request Funds", row 22 "Config Prompts". A new hook needs its row at the same position
        // as its enum value, because the copy loop below reads one row per array element and
        // checks no names.
        static const TRow rows[] = {
            {"Calculate", "Override Crediting Calculation (Override)", "aMonthsAdj"},
            {"Calculate", "After Crediting", ""},
            {"Calculate", "Calculate Penalty (Override)", ""},
            {"Calculate", "After Calculate Penalty", ""},
            {"Calculate", "After Calculate Value", ""},
            {"Calculate", "After Request Funds", "Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge"},
            {"Calculate", "After Re-Request Funds", "Date, Requested, Granted, Balance"},
            {"Calculate", "On Values Changed", ""},
            {"Calculate", "Override Calculate SSIL", ""},
            {"Calculate", "Override Inflation", ""},
            {"Calculate", "After FAS", ""},
            {"Calculate", "After Calc Years Early", ""},
            {"Calculate", "After SSIL", ""},
            {"InitializePlan", "Initialize Pension Plan", ""},
            {"Calculate", "Before Calculate Value", ""},
            {"Calculate", "Begin Calculate", ""},
            {"Calculate", "Override FAS", ""},
            {"Calculate", "Override Employer Contribution",
             "aDate, aYOS, aAge, aEEContrib, aEROutsideContrib, aPaycheckSalary, aYTDSalary, aERDeposit"},
            {"Calculate", "After Calc Alt. Options", ""},
            {"Calculate", "Override Contrib", "aAnnualComp, aDOE, aDOB, aCurrYOS, aContrib"},
            {"InitializeAccount", "Initialize Account", ""},
            {"Calculate", "Cash Act Adj Contrib", ""},
            {"ConfigAct", "Config Prompts", ""},
        };
        std::array<TCustomPensionCalcHook, cpcConfigPrompts + 1> out;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            out[i].Procedure = QString::fromLatin1(rows[i].Procedure);
            out[i].Name = QString::fromLatin1(rows[i].Name);
            // "Date, Requested, Granted, Balance" becomes four names, with the blank after each
            // comma trimmed. An empty text gives an empty list because empty parts are skipped;
            // otherwise the hook would seem to document one nameless variable.
            for (const QString& name : QString::fromLatin1(rows[i].Variables).split(u',', Qt::SkipEmptyParts))
                out[i].Variables << name.trimmed();
        }
        return out;
    }();
    // Callers pass plain ints, so both ends are checked before the cast to an unsigned index,
    // where -1 would turn into a huge number.
    if (aCalcType < 0 || aCalcType > cpcConfigPrompts)
        return nullptr;
    return &hooks[static_cast<std::size_t>(aCalcType)];
}

namespace {

// Text for messages and traces; a value without an enum name is shown as its number.
QString HookIdentifier(TCustomPensionCalcTypes aCalcType)
{
    const TEnumName* name = CustomPensionCalcTypesNames().Find(aCalcType);
    return name ? name->Identifier : QString::number(aCalcType);
}

}   // namespace

// ----------------------------------------------------------- one script

TCustomPensionCalc::TCustomPensionCalc(TCustomPensionCalcTypes aCalcType, TErrorHandler aOnRuntimeError,
                                       TErrorHandler aOnCompileError, QIODevice* aTMSStream, bool aActive)
    // The plan-script libraries, registered once for all scripts of the kind.
    : FScripter(script::MakeSharedScripter(script::skPlan)), FActive(aActive), FCalcType(aCalcType)
{
    // Reads from the stream's current position to its end and takes the bytes as UTF-8. The stream
    // is not kept, so the caller may free it afterwards.
    if (aTMSStream)
        FScripter->SetSourceCode(QString::fromUtf8(aTMSStream->readAll()));
    // The callbacks capture this object's address, which holds because the class can't be copied
    // or moved and owns the scripter. An empty handler leaves the scripter's own callback unset.
    if (aOnRuntimeError)
        FScripter->OnRuntimeError = [this, handler = std::move(aOnRuntimeError)](const TatScriptErrorInfo& aError) {
            handler(*this, u"Runtime"_s, aError);
        };
    if (aOnCompileError)
        FScripter->OnCompileError = [this, handler = std::move(aOnCompileError)](const TatScriptErrorInfo& aError) {
            handler(*this, u"Compile Time"_s, aError);
        };
    // Splitting the source into lines is work worth doing only while tracing is on.
    if (TracingOn)
        TTrace::Instance().SendLines(u"Script for "_s + HookIdentifier(aCalcType),
                                     FScripter->SourceCode().split(u'\n'));
}

TCustomPensionCalc::~TCustomPensionCalc()
{
    // EnsureCompiled hands this object to its script as "CustomCalc"; the handle has to go before
    // the memory does.
    script::ScriptObjects::Unregister(this);
}

QString TCustomPensionCalc::Name() const
{
    const TCustomPensionCalcHook* hook = CustomPensionCalcHook(FCalcType);
    return hook ? hook->Name : QString();
}

bool TCustomPensionCalc::ScriptContains(const QString& aSearchStr) const
{
    // Searches the raw text, so a match inside a script comment or string counts too.
    return FScripter->SourceCode().contains(aSearchStr, Qt::CaseInsensitive);
}

void TCustomPensionCalc::Assign(const TCustomPensionCalc& aCalc)
{
    FActive = aCalc.FActive;
    FCalcType = aCalc.FCalcType;
}

QString TCustomPensionCalc::ScriptClassName() const
{
    return u"TCustomPensionCalc"_s;
}

void TCustomPensionCalc::DefineScriptClass()
{
    // A plan library may bind the class already; it is then left as it is.
    if (!FScripter->FindClass(u"TCustomPensionCalc"_s))
        script::BindFields(FScripter->DefineClass(u"TCustomPensionCalc"_s), Fields());
}

// Prepares the script for running and returns at once when it is compiled already. The class and
// the "CustomCalc" object must be known before Compile, since the source may refer to them; the
// routine and the variable slots can be looked up only after it.
bool TCustomPensionCalc::EnsureCompiled()
{
    if (FScripter->Compiled())
        return true;
    // The script sees itself as "CustomCalc", as an object of its own class
    // (the class is known only once this object is fully made).
    DefineScriptClass();
    FScripter->AddObject(u"CustomCalc"_s, this, ScriptClassName());
    if (!FScripter->Compile())
        return false;
    // FProcedure stays -1 when the source lacks the hook's routine. That is no failure here:
    // RunScript then calls the routine by name, which makes the engine report it.
    const TCustomPensionCalcHook* hook = CustomPensionCalcHook(FCalcType);
    FProcedure = hook ? FScripter->FindRoutine(hook->Procedure) : -1;
    if (!FGlobalsCollected)
    {
        TCustomPensionCalcMgr::CollectGlobals(*FScripter, FRequiredGlobals);
        FGlobalsCollected = true;
    }
    // The names are collected once, but the slots are looked up anew after a compile because they
    // belong to the compiled code. Slot i always goes with name i, which LoadGlobals and
    // StoreGlobals rely on.
    FRequiredSlots.clear();
    for (const QString& name : std::as_const(FRequiredGlobals))
        FRequiredSlots.push_back(FScripter->FindVariable(name));
    // Slots remembered by VariableSlot for earlier compiled code would no longer fit.
    FSlots.clear();
    return true;
}

// Looks through a short list before asking the scripter. The comparison is exact, so "Date" and
// "date" take two entries, and a result of -1 is remembered as well. Once 64 names are held,
// further ones still get the right answer but are looked up each time.
int TCustomPensionCalc::VariableSlot(const QString& aName)
{
    for (const auto& [name, slot] : FSlots)
        if (name == aName)
            return slot;
    const int slot = FScripter->FindVariable(aName);
    // Bounded, in case a caller makes up names without end.
    if (FSlots.size() < 64)
        FSlots.emplace_back(aName, slot);
    return slot;
}

const TFields<TCustomPensionCalc>& TCustomPensionCalc::Fields()
{
    using F = TFieldRow<TCustomPensionCalc>;
    using A = TCustomPensionCalc;
    // Active is the one row with a setter; CalcType and Name have nullptr in its place, so scripts
    // can read them but not change them.
    static const TFields<TCustomPensionCalc> fields{
        F{u"Active"_s, &A::Active, &A::SetActive, u"Active"_s}.NotStored(),
        F{u"CalcType"_s, &A::CalcType, nullptr, CustomPensionCalcTypesNames(), u"Hook"_s}.NotStored(),
        F{u"Name"_s, &A::Name, nullptr, u"Name"_s}.NotStored(),
    };
    return fields;
}

// -------------------------------------------------------- inflation hook

void TCustomPensionInflationCalc::Assign(const TCustomPensionCalc& aCalc)
{
    // The base part is copied whatever the source is. The inflation values follow only from
    // another inflation script; with a plain one as source, this object keeps its own.
    TCustomPensionCalc::Assign(aCalc);
    if (const auto* source = dynamic_cast<const TCustomPensionInflationCalc*>(&aCalc))
    {
        Years = source->Years;
        InitialValue = source->InitialValue;
        COLARate = source->COLARate;
        Value = source->Value;
        PreviousValue = source->PreviousValue;
        CalendarYear = source->CalendarYear;
        COLAEventCount = source->COLAEventCount;
        Date = source->Date;
        Age = source->Age;
    }
}

QString TCustomPensionInflationCalc::ScriptClassName() const
{
    return u"TCustomPensionInflationCalc"_s;
}

void TCustomPensionInflationCalc::DefineScriptClass()
{
    // The base class has to be defined first, because the definition below names it as its parent.
    TCustomPensionCalc::DefineScriptClass();
    if (!Scripter().FindClass(u"TCustomPensionInflationCalc"_s))
        script::BindFields(Scripter().DefineClass(u"TCustomPensionInflationCalc"_s, u"TCustomPensionCalc"_s), Fields());
}

const TFields<TCustomPensionInflationCalc>& TCustomPensionInflationCalc::Fields()
{
    using F = TFieldRow<TCustomPensionInflationCalc>;
    using A = TCustomPensionInflationCalc;
    // Date is held as a double, so its row states the kind explicitly; the other rows take theirs
    // from the member's type.
    static const TFields<TCustomPensionInflationCalc> fields{
        F{u"Years"_s, &A::Years}.NotStored(),
        F{u"InitialValue"_s, &A::InitialValue}.NotStored(),
        F{u"COLARate"_s, &A::COLARate}.NotStored(),
        F{u"Value"_s, &A::Value}.NotStored(),
        F{u"PreviousValue"_s, &A::PreviousValue}.NotStored(),
        F{u"CalendarYear"_s, &A::CalendarYear}.NotStored(),
        F{u"COLAEventCount"_s, &A::COLAEventCount}.NotStored(),
        F{u"Date"_s, TFieldKind::Date, &A::Date, &A::Date}.NotStored(),
        F{u"Age"_s, &A::Age}.NotStored(),
    };
    return fields;
}

// ------------------------------------------------------------ the list

void TCustomPensionCalcs::Assign(const TCustomPensionCalcs& aCalcs)
{
    // aCalcs must be a different list: clearing comes first, so assigning a list to itself would
    // leave it empty.
    clear();
    for (const auto& source : aCalcs)
    {
        std::unique_ptr<TCustomPensionCalc> calc;
        // The class is chosen by the source's real type, not by its hook number. The three nullptr
        // arguments mean that a copy has neither error handlers nor source text.
        if (dynamic_cast<const TCustomPensionInflationCalc*>(source.get()))
            calc = std::make_unique<TCustomPensionInflationCalc>(source->CalcType(), nullptr, nullptr, nullptr,
                                                                 source->Active());
        else
            calc =
                std::make_unique<TCustomPensionCalc>(source->CalcType(), nullptr, nullptr, nullptr, source->Active());
        // A virtual call, so an inflation script also carries over its values, such as Years and
        // COLARate.
        calc->Assign(*source);
        push_back(std::move(calc));
    }
}

// -------------------------------------------------------------- manager

TCustomPensionCalcMgr::TCustomPensionCalcMgr(const ICustomCalcPlan* aPlan)
    : FPlan(aPlan), FGlobals(std::make_unique<TGlobalScriptVars>())
{}

// This body runs before the members are destroyed, so the tables can still be walked and the
// scripts still exist while the handles are withdrawn.
TCustomPensionCalcMgr::~TCustomPensionCalcMgr()
{
    // Scripts may hold the tables, their axes and the list; their handles
    // must not outlive them.
    for (const TCustomCalcLookupTable* table : FLookupTables)
    {
        for (const TLookupTableAxis* axis : {table->XAxis(), table->YAxis()})
        {
            script::ScriptObjects::Unregister(axis->Values());
            script::ScriptObjects::Unregister(axis);
        }
        script::ScriptObjects::Unregister(table);
    }
    script::ScriptObjects::Unregister(&FLookupTables);
}

void TCustomPensionCalcMgr::Assign(const TCustomPensionCalcMgr& aCalcMgr)
{
    FLookupTables.Assign(aCalcMgr.FLookupTables);
    FCalculating = aCalcMgr.FCalculating;
    FErrorFlag = aCalcMgr.FErrorFlag;
}

// Not to be called while a script runs: RunScript goes on using the script after its routine
// returns and puts back a saved pointer into FCalcs. The lookup tables and the record of variable
// checks already made are left alone.
void TCustomPensionCalcMgr::Clear()
{
    FCurrent = nullptr;
    FCalcs.clear();
    FGlobals->Clear();
}

// The manager owns the new script, and the returned pointer holds until Clear or the manager's
// end; later additions don't move it, since the list stores pointers. A second script for the same
// hook is appended too, but ByType keeps finding the first.
TCustomPensionCalc* TCustomPensionCalcMgr::AddCalc(int aCalcType, bool aActive, QIODevice* aTMSStream)
{
    if (aCalcType < 0 || aCalcType > cpcConfigPrompts)
        return nullptr;
    const auto type = static_cast<TCustomPensionCalcTypes>(aCalcType);
    auto onError = [this](TCustomPensionCalc& aCalc, const QString& aWord, const TatScriptErrorInfo& aError) {
        ScriptError(aCalc, aWord, aError);
    };
    std::unique_ptr<TCustomPensionCalc> calc;
    // The inflation hook passes its values through fields of the script object instead of through
    // documented variables, hence its own class.
    if (type == cpcOverrideInflation)
        calc = std::make_unique<TCustomPensionInflationCalc>(type, onError, onError, aTMSStream, aActive);
    else
        calc = std::make_unique<TCustomPensionCalc>(type, onError, onError, aTMSStream, aActive);
    FCurrent = calc.get();
    FCalcs.push_back(std::move(calc));
    return FCurrent;
}

// The first script of the hook decides. If it is inactive and a second one is active, a search
// with aMustBeActive still gives nullptr.
TCustomPensionCalc* TCustomPensionCalcMgr::ByType(int aCalcType, bool aMustBeActive) const
{
    for (const auto& calc : FCalcs)
        if (calc->CalcType() == aCalcType)
            return !aMustBeActive || calc->Active() ? calc.get() : nullptr;
    return nullptr;
}

TCustomPensionCalc* TCustomPensionCalcMgr::ByIndex(int aIndex) const
{
    return aIndex >= 0 && aIndex < ScriptCount() ? FCalcs[static_cast<std::size_t>(aIndex)].get() : nullptr;
}

// Not the upper limit for ByIndex, which also reaches inactive scripts: with three scripts of
// which one is active, Count is 1 while the indexes run from 0 to 2.
int TCustomPensionCalcMgr::Count() const
{
    int n = 0;
    for (const auto& calc : FCalcs)
        n += calc->Active() ? 1 : 0;
    return n;
}

bool TCustomPensionCalcMgr::HasRetirementScripting() const
{
    if (!HasCustomCalcs())
        return false;
    // Only these five hooks matter here; a plan whose sole active script belongs to another hook
    // answers false.
    for (TCustomPensionCalcTypes type : {cpcAfterRequestFunds, cpcAfterReRequestFunds, cpcOverrideInflation,
                                         cpcDCOverrideERContrib, cpcDBCashActAdjContrib})
        if (Active(type))
            return true;
    return false;
}

void TCustomPensionCalcMgr::EnableAll()
{
    for (const auto& calc : FCalcs)
        calc->SetActive(true);
}

void TCustomPensionCalcMgr::AddObjectToScript(const QString& aName, void* aObj, const QString& aClassName)
{
    // Registered once and shared as one handle, so a single Unregister by the owner withdraws the
    // object from all the scripts that received it.
    const script::ObjectHandle handle = script::ScriptObjects::Register(aObj, aClassName);
    for (const auto& calc : FCalcs)
        calc->Scripter().AddObject(aName, handle);
}

// ---------------------------------------------------------------- globals

void TCustomPensionCalcMgr::CollectGlobals(const TatScripter& aScripter, QStringList& aNames)
{
    // Replaces what the list held. Names keep the script's spelling: "GV_Total" is taken,
    // "gvTotal" is not, as it lacks the underscore.
    aNames.clear();
    for (const QString& name : aScripter.ScriptVariableNames())
        if (name.startsWith(u"gv_"_s, Qt::CaseInsensitive))
            aNames << name;
}

// Needs a compiled script, as EnsureCompiled fills the slot list. A name the store doesn't know
// yet is set to an empty value, so the script can't see what its own previous run left there.
void TCustomPensionCalcMgr::LoadGlobals(const TCustomPensionCalc& aCalc) const
{
    for (std::size_t i = 0; i < aCalc.FRequiredSlots.size(); ++i)
    {
        const TGlobalScriptVar* stored = FGlobals->GetByName(aCalc.FRequiredGlobals[static_cast<qsizetype>(i)]);
        aCalc.FScripter->SetVariable(aCalc.FRequiredSlots[i], stored ? stored->Value : script::Value());
    }
}

// RunScript gets here only when the routine ended without an exception, so the changes of a failed
// run never reach the store.
void TCustomPensionCalcMgr::StoreGlobals(const TCustomPensionCalc& aCalc)
{
    for (std::size_t i = 0; i < aCalc.FRequiredSlots.size(); ++i)
        if (aCalc.FRequiredSlots[i] >= 0)
            FGlobals->AddUpdate(aCalc.FRequiredGlobals[static_cast<qsizetype>(i)],
                                aCalc.FScripter->GetVariable(aCalc.FRequiredSlots[i]));
}

// ------------------------------------------------------------------- runs

namespace {

// Puts the manager's run state back however the run ends.
template <class F>
class TOnExit
{
public:
    explicit TOnExit(F aF) : FF(std::move(aF)) {}
    // Runs during stack unwinding too, so the action must not throw: an exception leaving a
    // destructor ends the program.
    ~TOnExit() { FF(); }
    // A copy would run the action a second time.
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F FF;
};

}   // namespace

void TCustomPensionCalcMgr::RunScript(TCustomPensionCalc* aCPC)
{
    // A hook's script never runs inside its own run (a script that starts
    // the calculation that called it): the outer run goes on.
    if (!aCPC || FRunning.Contains(aCPC->CalcType()))
        return;
    // Checked before any state is changed, so an abort at this point leaves nothing to restore.
    EndWhenSessionStopped();
    // Lives until the method returns, so the trace entry spans the whole run, including
    // compilation.
    std::optional<TTraceMethod> trace;
    if (TracingOn)
        trace.emplace(u"RunScript: "_s + aCPC->Name());
    FCalculating = true;
    FRunning.Include(aCPC->CalcType());
    TCustomPensionCalc* const saved = FCurrent;
    FCurrent = aCPC;
    // Unlike the other run state this is not put back at the end, so the caller can ask ErrorFlag
    // after the run.
    FErrorFlag = false;
    // A script may set off the run of another hook. Saving the flag keeps an error handled in that
    // inner run from making the outer run swallow one of its own.
    const bool savedHandled = FErrorHandled;
    FErrorHandled = false;
    const TOnExit restore([this, saved, savedHandled, type = aCPC->CalcType()] {
        FCurrent = saved;
        FCalculating = false;
        FRunning.Exclude(type);
        FErrorHandled = savedHandled;
    });
    // Only script errors are caught. Other exceptions pass straight through, and the guard above
    // still restores the state.
    try
    {
        // False means that the handler was told of the compile error and kept it quiet; otherwise
        // the error arrives as an exception.
        if (!aCPC->EnsureCompiled())
            return;
        if (aCPC->HasGlobals())
            LoadGlobals(*aCPC);
        // The index found at compile time saves a lookup by name on each run.
        if (aCPC->FProcedure >= 0)
            aCPC->FScripter->ExecuteSubroutine(aCPC->FProcedure);
        else if (const TCustomPensionCalcHook* hook = CustomPensionCalcHook(aCPC->CalcType()))
            aCPC->FScripter->ExecuteSubroutine(hook->Procedure);   // reports the missing routine
        if (aCPC->HasGlobals())
            StoreGlobals(*aCPC);
    }
    catch (const script::EScriptError&)
    {
        // The handler was told and kept the error from being raised: the
        // run ends here and the calculation goes on, unless the run hit the
        // limits of the whole calculation.
        if (!FErrorHandled)
            throw;
        EndWhenSessionStopped();
    }
}

void TCustomPensionCalcMgr::EndWhenSessionStopped()
{
    // Outside a session Current gives null and the run goes on.
    if (const script::TScriptSession* session = script::TScriptSession::Current(); session && session->Stopped())
        throw EAbort(session->StopMessage());
}

// Call it after the run whose result is being read, since it reports through the handler that run
// left in FOnError. A value that converts is returned and aKept is ignored.
long double TCustomPensionCalcMgr::ReturnedAmount(TCustomPensionCalcTypes aHook, const QString& aName,
                                                  const script::Value& aValue, long double aKept)
{
    long double amount = 0;
    if (ScriptedAmount(aValue, amount))
        return amount;
    const TCustomPensionCalcHook* hook = CustomPensionCalcHook(aHook);
    // QString::arg fills the lowest-numbered places first: the plan's name and ID take %1 and %2,
    // and the four texts of the last call go to %3 to %6 in order.
    const QString message =
        u"Error in %1 [%2] script: %3 [%4]: the script set %5 to %6, which is not an amount of money. "
        "The value it had before the script is kept."_s.arg(PlanName())
            .arg(PlanID())
            .arg(HookIdentifier(aHook), hook ? hook->Name : QString(), aName, ScriptValueText(aValue));
    // Starts as true, so without a handler the message is raised; a handler has to clear it for
    // aKept to be returned.
    bool showError = true;
    if (FOnError)
        FOnError(this, message, showError);
    if (showError)
        throw Exception(message);
    return aKept;
}

void TCustomPensionCalcMgr::RunScript(TCustomPensionCalcTypes aCalcType, TPensoinPlanScriptErrorEvent aOnError)
{
    // With an empty list nothing is set or read back. A hook with documented variables still has
    // them checked, and none of them counts as optional.
    TScriptedVariables none;
    RunScript(aCalcType, none, std::move(aOnError));
}

// Wraps the run of a single script with the passing of variables. When the hook has no active
// script, or is running already, aVariables stays as the caller filled it.
void TCustomPensionCalcMgr::RunScript(TCustomPensionCalcTypes aCalcType, TScriptedVariables& aVariables,
                                      TPensoinPlanScriptErrorEvent aOnError)
{
    // Kept after the run, because ReturnedAmount reports through it later.
    FOnError = std::move(aOnError);
    TCustomPensionCalc* const saved = FCurrent;
    FErrorFlag = false;
    const TOnExit restore([this, saved] { FCurrent = saved; });
    TCustomPensionCalc* calc = ByType(aCalcType, true);
    // A running hook is not entered again (see the other RunScript): its
    // globals are left as its run has them.
    if (!calc || FRunning.Contains(aCalcType))
        return;
    FCurrent = calc;
    const TCustomPensionCalcHook* hook = CustomPensionCalcHook(aCalcType);
    // For a hook without documented variables aVariables is ignored: its values are neither set
    // nor read back.
    const bool documented = hook && !hook->Variables.isEmpty();
    if (documented)
    {
        // A compile error is reported here; a handled one ends the run.
        const bool savedHandled = FErrorHandled;
        const TOnExit restoreHandled([this, savedHandled] { FErrorHandled = savedHandled; });
        // Compiling has to come before the check and the setting of values, which need the
        // declared names and the slots. The EnsureCompiled inside the run below then returns at
        // once, so the slots stay valid.
        if (!calc->EnsureCompiled())
            return;
        CheckVariables(*calc, aVariables);
        // Names the script doesn't declare are passed over. A name starting with "gv_" doesn't
        // suit a passed value, because LoadGlobals overwrites it when the run starts.
        for (const TScriptedVariable& v : aVariables)
            if (const int slot = calc->VariableSlot(v.Name); slot >= 0)
                calc->Scripter().SetVariable(slot, v.Value);
    }
    RunScript(calc);
    if (documented)
    {
        // Also reached when a run-time error was handled quietly; the caller then gets whatever
        // the variables held when the script stopped. A variable without a slot keeps the caller's
        // value.
        for (TScriptedVariable& v : aVariables)
            if (v.Return)
                if (const int slot = calc->VariableSlot(v.Name); slot >= 0)
                    v.Value = calc->Scripter().GetVariable(slot);
    }
}

void TCustomPensionCalcMgr::CheckVariables(TCustomPensionCalc& aCalc, const TScriptedVariables& aVariables)
{
    const TCustomPensionCalcTypes type = aCalc.CalcType();
    if (FChecked[type])
        return;
    // Marked before anything is reported, so even a check that ends in an exception is not
    // repeated on the next run.
    FChecked[type] = true;
    const QStringList declared = aCalc.Scripter().ScriptVariableNames();
    if (declared.size() == static_cast<qsizetype>(aVariables.size()))
        return;
    // Works on a copy, since the hook table is shared by all plans. For "After Re-Request Funds",
    // a script declaring Date and Requested, with Balance marked optional by the caller, leaves
    // just Granted, and the message says 1.
    QStringList missing = CustomPensionCalcHook(type)->Variables;
    missing.removeIf([&](const QString& aName) {
        if (declared.contains(aName, Qt::CaseInsensitive))
            return true;
        for (const TScriptedVariable& v : aVariables)
            if (v.Optional && v.Name.compare(aName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    });
    // Without a handler missing variables pass silently, whereas ScriptError and ReturnedAmount
    // raise when there is none.
    if (missing.isEmpty() || !FOnError)
        return;
    const QString message =
        u"Error in %1 [%2] script: %3 [%4]:  Script missing %5 required global variables. "_s.arg(PlanName())
            .arg(PlanID())
            .arg(HookIdentifier(type), aCalc.Name())
            .arg(missing.size());
    bool showError = true;
    FOnError(this, message, showError);
    if (showError)
        throw Exception(message);
}

// Called by the scripter for compile and run-time errors alike. It either throws, and RunScript
// passes the exception on, or sets FErrorHandled, and RunScript ends without raising.
void TCustomPensionCalcMgr::ScriptError(TCustomPensionCalc& aCalc, const QString& aWord,
                                        const TatScriptErrorInfo& aError)
{
    QString include;
    // The engine's position refers to the text it compiled, so it is mapped to the script or the
    // include it came from. In the QPoint, x is the column and y the row; an empty include name
    // means the script itself.
    const QPoint pos = aCalc.ScriptLineAdjs().GetPosAdj(QPoint(aError.Col, aError.Row), include);
    const QString place = include.isEmpty()
                              ? u"[B]%1[/B] script"_s.arg(aCalc.Name())
                              : u"[B]%1[/B]\" include file (used in [B]%2[/B])"_s.arg(include, aCalc.Name());
    const QString head = u"A %1 Exception in pension script [B]%2[/B] [[B]%3[/B]] in %4. "_s.arg(
        aWord, PlanName(), QString::number(PlanID()), place);
    QString engine = aError.Message;
    // The engine's own position is cut off, because the mapped one is added below. "Type mismatch.
    // Source position: 9" becomes "Type mismatch. ", while a text without a position is trimmed
    // and gets a full stop.
    qsizetype cut = engine.indexOf(u"Source position"_s);
    if (cut < 0)
        cut = engine.indexOf(u"Position"_s);
    engine = cut >= 0 ? engine.left(cut) : engine.trimmed() + u"."_s;
    const QString message = u"%1 Exception: %2 Calculation cancelled.\r[B]Line %3, column %4.[/B]"_s.arg(
        head, engine, QString::number(pos.y()), QString::number(pos.x()));
    FErrorFlag = true;
    bool showError = true;
    if (FOnError)
    {
        // The handler gets the text with quotes in place of the [B] marks; the raised exception
        // keeps the marks.
        QString shown = message;
        shown.replace(u"[B]"_s, u"\""_s).replace(u"[/B]"_s, u"\""_s);
        FOnError(this, shown, showError);
    }
    if (showError)
        throw script::EScriptError(message, pos.y(), pos.x());
    // Tells the catch block in RunScript that the error has been dealt with.
    FErrorHandled = true;
}

QString TCustomPensionCalcMgr::PlanName() const
{
    // A manager may be made without a plan; messages then show an empty name and the ID 0.
    return FPlan ? FPlan->PlanName() : QString();
}

int TCustomPensionCalcMgr::PlanID() const
{
    return FPlan ? FPlan->PlanID() : 0;
}
