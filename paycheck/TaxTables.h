#pragma once
// The withholding tax tables every tax calculation runs on: the process-wide
// list of loaded tables (TaxTables()), a table with its years, each year's
// filing statuses and each status's brackets. A year and each of its
// statuses may carry a Pascal script (script kind 1) that runs around the
// bracket computation of a taxed paycheck (TaxedPaycheck.h).
//
//   TTaxTable* fed = TaxTables().GetTaxTableByID(88);   // loaded on first use
//   TTaxYear* year = fed->ActiveYear();                 // none for an empty table
//   TTaxStatus* married = year->Statuses().GetStatusByAbbr(u"M"_s);
//
// Contract:
// - GetTaxTableByID never returns none: an ID the store lacks gives an
//   empty table (no years) that stays in the list.
// - A year's or status's script engine is made the first time TMSScript is
//   read and compiled on the first HasScripting; compile and run-time errors
//   are stored as the year's or status's error message and raised as
//   script::EScriptError. Compile errors are also shown through IUi.
// - Every object here that scripts can reach drops its script handle when
//   it is freed, so a script that kept one gets a clear error, never freed
//   memory.
// - Window thread only, or a worker thread with a list of its own
//   (SetTaxTables on that thread); a list is not guarded.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "platform/script/ScriptValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

template <class T>
class TFields;
class TCustomPromptDefMgr;
class TTaxedPaycheck;
class TTaxedPaycheckTiers;
class TTaxTable;
class TTaxYear;
class TTaxStatus;

namespace script {
class TatScripter;
class TStringList;
struct TatScriptErrorInfo;
}   // namespace script

// One bracket of a filing status; its values are fixed at creation.
class TTaxBracket
{
public:
    static const TFields<TTaxBracket>& Fields();

    TTaxBracket(int aID, Currency aLow, Currency aHigh, Currency aSubtract, double aPercent, Currency aAdd);
    ~TTaxBracket();
    TTaxBracket(const TTaxBracket&) = delete;
    TTaxBracket& operator=(const TTaxBracket&) = delete;

    int TaxBracketID() const { return FID; }
    // The top of the bracket below (as given at creation).
    Currency Low() const { return FLow; }
    // Top of the bracket; negative: no upper limit.
    Currency High() const { return FHigh; }
    // The income above which the rate applies.
    Currency Subtract() const { return FSubtract; }
    double Percent() const { return FPercent; }
    double PercentUse() const { return FPercent * 0.01; }
    // The base tax of the income up to Subtract.
    Currency Add() const { return FAdd; }
    // High - Low in dollars; -1 without an upper limit.
    double BracketTaxable() const { return FBracketTaxable; }
    // BracketTaxable x PercentUse rounded to cents (ties to even).
    Currency BracketTax() const;

private:
    int FID;
    Currency FLow;
    Currency FHigh;
    Currency FSubtract;
    double FPercent;
    Currency FAdd;
    double FBracketTaxable;
};

// The order of brackets by their tops: ascending, the unlimited ones
// (negative top) after all others.
bool TaxBracketHighBefore(Currency aHigh, Currency aOtherHigh);

// The brackets of a status, ordered by High, the unlimited ones last.
class TTaxBrackets : public TObjectList<TTaxBracket>
{
public:
    TTaxBrackets() = default;
    ~TTaxBrackets() override;
    // Appends (taking ownership), sorts, and returns the position at which
    // the bracket was appended.
    int Add(TTaxBracket* aItem);
    int Add(int aID, Currency aLow, Currency aHigh, Currency aSubtract, double aPercent, Currency aAdd);
    // The first bracket with that ID, or none.
    TTaxBracket* GetTaxBracketByID(int aID) const;
    // Every High as decimal text, each followed by CR LF.
    QString HighCommaText() const;
};

// The script of a year or of a status: its engine (made on first use), the
// source lines, the routine flags and the last error.
class TTaxScriptHost
{
public:
    TTaxScriptHost();
    virtual ~TTaxScriptHost();
    TTaxScriptHost(const TTaxScriptHost&) = delete;
    TTaxScriptHost& operator=(const TTaxScriptHost&) = delete;

    // The source lines; reading makes the engine with the libraries of
    // script kind 1 when there is none yet.
    script::TStringList& TMSScript();
    QString ScriptText() const;
    // Replaces the source (makes the engine); the script is compiled again
    // on the next HasScripting.
    void SetScriptText(const QString& aText);
    // Compiles when there is an engine that is not compiled yet (a year only
    // a script of more than one line); true when the script defines
    // "BeforeCalculate" or "AfterCalculate". A compile error raises.
    bool HasScripting();
    bool RunningScript() const { return FRunning > 0; }
    // Registers aObject under aName with the engine, when there is one.
    void AddObjectToScript(const QString& aName, script::ObjectHandle aObject);

    // Run the routine when the compiled script has it; otherwise aFinished
    // is left as it is. aPaycheck is the paycheck being taxed.
    void RunBeforeCalculate(TTaxedPaycheck* aPaycheck, bool& aFinished);
    void RunAfterCalculate(TTaxedPaycheck* aPaycheck, bool& aFinished);

    const QString& LastScriptMethod() const { return FLastMethod; }
    bool ScriptErrorFlag() const { return FError; }
    const QString& ScriptErrorMessage() const { return FErrorMessage; }

protected:
    // Years compile only scripts of more than one line.
    virtual bool CompilesOneLine() const = 0;
    // The message of a compile or run-time error.
    virtual QString ErrorMessage(bool aCompile, const script::TatScriptErrorInfo& aInfo) const = 0;
    // Whether the built message replaces the engine's in the exception.
    virtual bool RaisesOwnMessage() const = 0;
    virtual QString CompileErrorCaption() const = 0;

private:
    void MakeEngine();
    void Run(const QString& aName, int aRoutine, bool& aFinished);
    void SyncSource();

    std::unique_ptr<script::TatScripter> FScripter;
    std::unique_ptr<script::TStringList> FLines;
    QString FCompiledSource;
    int FBefore = -1;
    int FAfter = -1;
    int FFinishedSlot = -1;
    bool FCompiled = false;
    int FRunning = 0;
    QString FLastMethod;
    bool FError = false;
    QString FErrorMessage;
};

class TTaxStatus : public TTaxScriptHost
{
public:
    static const TFields<TTaxStatus>& Fields();

    explicit TTaxStatus(int aStatusID);
    ~TTaxStatus() override;

    int StatusID() const { return FStatusID; }
    TTaxYear* TaxYear() const { return FTaxYear; }
    void SetTaxYear(TTaxYear* aYear) { FTaxYear = aYear; }

    QString StatusName;
    QString StatusAbbr;
    bool Visible = true;
    // Standard deduction.
    Currency Deduction;
    // Money value of one allowance and of one additional allowance.
    double Allowance = 0;
    double AddAllow = 0;

    TTaxBrackets& TaxBrackets() { return FTaxBrackets; }
    const TTaxBrackets& TaxBrackets() const { return FTaxBrackets; }
    // The taxable income of the last GetTaxDue.
    Currency TaxableIncome() const { return FTaxableIncome; }

    // The tax due on aIncome, rounded to the cent; appends the tiers of the
    // calculation to aBrackets and explanatory lines to aNotations (none
    // without a list). aUnrounded, when given, receives the tax before that
    // rounding (to 1/10000 dollar).
    Currency GetTaxDue(TTaxedPaycheckTiers& aBrackets, bool aIs1040, Currency aIncome, int aAllow, int aAddAllow,
                       QStringList* aNotations, Currency* aUnrounded = nullptr);
    Currency GetTaxDue(TTaxedPaycheckTiers& aBrackets, bool aIs1040, Currency aIncome, int aAllow, int aAddAllow,
                       QStringList& aNotations, Currency* aUnrounded = nullptr)
    {
        return GetTaxDue(aBrackets, aIs1040, aIncome, aAllow, aAddAllow, &aNotations, aUnrounded);
    }
    void AddObject(const QString& aName, script::ObjectHandle aObject) { AddObjectToScript(aName, aObject); }

protected:
    bool CompilesOneLine() const override { return true; }
    QString ErrorMessage(bool aCompile, const script::TatScriptErrorInfo& aInfo) const override;
    bool RaisesOwnMessage() const override { return true; }
    QString CompileErrorCaption() const override;

private:
    int FStatusID;
    TTaxYear* FTaxYear = nullptr;
    TTaxBrackets FTaxBrackets;
    Currency FTaxableIncome;
};

class TTaxStatuses : public TObjectList<TTaxStatus>
{
public:
    explicit TTaxStatuses(TTaxYear* aTaxYear = nullptr) : FTaxYear(aTaxYear) {}
    ~TTaxStatuses() override;
    TTaxYear* TaxYear() const { return FTaxYear; }

    // Appends (taking ownership) and links the status to the year.
    int Add(TTaxStatus* aStatus);
    TTaxStatus* Add(int aID);
    // Without regard to case; none when no status has it.
    TTaxStatus* GetStatusByName(const QString& aName) const;
    // By abbreviation; when none matches and aAbbr has two characters or
    // more, by name.
    TTaxStatus* GetStatusByAbbr(const QString& aAbbr) const;
    bool FindStatusByName(const QString& aName) const { return GetStatusByName(aName) != nullptr; }
    // Names (abbreviations) in list order, visible ones only unless
    // aIncludeNonVisible; aIDs, when given, receives each line's StatusID.
    void GetStatusList(QStringList& aStrs, bool aIncludeNonVisible = false, QList<int>* aIDs = nullptr) const;
    void GetStatusAbbrList(QStringList& aStrs, bool aIncludeNonVisible = false, QList<int>* aIDs = nullptr) const;
    // The first status, none for an empty list.
    TTaxStatus* DefaultStatus() const { return IsEmpty() ? nullptr : First(); }

private:
    TTaxYear* FTaxYear;
};

class TTaxYear : public TTaxScriptHost
{
public:
    static const TFields<TTaxYear>& Fields();

    TTaxYear(int aTaxYearID, const QString& aDescription);
    ~TTaxYear() override;

    int TaxYearID() const { return FTaxYearID; }
    const QString& Description() const { return FDescription; }
    TTaxTable* TaxTable() const { return FTaxTable; }
    void SetTaxTable(TTaxTable* aTable) { FTaxTable = aTable; }

    Currency AfterDeduction;
    Currency AfterCredit;
    bool AddAllow = false;
    bool HasCalcs = false;
    bool ShowStatusPrompt = false;
    bool ShowAllowPrompt = false;
    TDateTime LastModified = 0;
    bool CustomPromptsActive = false;

    // Captions, stored without blanks at either end.
    const QString& StatusPrompt() const { return FStatusPrompt; }
    void SetStatusPrompt(const QString& aText) { FStatusPrompt = aText.trimmed(); }
    const QString& StatusHeader() const { return FStatusHeader; }
    void SetStatusHeader(const QString& aText) { FStatusHeader = aText.trimmed(); }
    const QString& StatusAllowPrompt() const { return FStatusAllowPrompt; }
    void SetStatusAllowPrompt(const QString& aText) { FStatusAllowPrompt = aText.trimmed(); }
    const QString& AllowPrompt() const { return FAllowPrompt; }
    void SetAllowPrompt(const QString& aText) { FAllowPrompt = aText.trimmed(); }
    const QString& AddAllowPrompt() const { return FAddAllowPrompt; }
    void SetAddAllowPrompt(const QString& aText) { FAddAllowPrompt = aText.trimmed(); }

    // The custom prompt definitions, made empty on first use.
    TCustomPromptDefMgr& CustomPrompts();
    bool HasCustomPrompts() const;

    TTaxStatuses& Statuses() { return FStatuses; }
    const TTaxStatuses& Statuses() const { return FStatuses; }

    // Registers aObject with the year's engine and every status's engine.
    void AddObject(const QString& aName, script::ObjectHandle aObject);

protected:
    bool CompilesOneLine() const override { return false; }
    QString ErrorMessage(bool aCompile, const script::TatScriptErrorInfo& aInfo) const override;
    bool RaisesOwnMessage() const override { return false; }
    QString CompileErrorCaption() const override;

private:
    int FTaxYearID;
    QString FDescription;
    TTaxTable* FTaxTable = nullptr;
    QString FStatusPrompt;
    QString FStatusHeader;
    QString FStatusAllowPrompt;
    QString FAllowPrompt;
    QString FAddAllowPrompt;
    std::unique_ptr<TCustomPromptDefMgr> FCustomPrompts;
    TTaxStatuses FStatuses{this};
};

class TTaxYears : public TObjectList<TTaxYear>
{
public:
    explicit TTaxYears(TTaxTable* aTaxTable = nullptr) : FTaxTable(aTaxTable) {}
    ~TTaxYears() override;
    TTaxTable* TaxTable() const { return FTaxTable; }

    // Appends (taking ownership) and links the year to the table.
    int Add(TTaxYear* aItem);
    TTaxYear* Add(int aID, const QString& aDescription);

    // The default year: the one set, else (chosen once and kept) the only
    // year, or the one with the highest TaxYearID.
    TTaxYear* DefaultYear()
    {
        DefaultYearIdx();
        return FDefaultYear;
    }
    void SetDefaultYear(TTaxYear* aYear);
    int DefaultYearIdx();
    void SetDefaultYearIdx(int aIndex);
    int DefaultYearID();
    void SetDefaultYearID(int aID);

    int ActiveYearIdx();
    void SetActiveYearIdx(int aIndex) { FActiveIdx = aIndex; }
    TTaxYear* ActiveYear();
    int ActiveYearID();
    void SetActiveYearID(int aID);

    TTaxYear* GetYearByID(int aID) const;
    // How YearForCalendarYear found its year.
    enum TCalendarMatch
    {
        cmOwnYear,       // the year described by aYear itself
        cmEarlierYear,   // aYear is not there: the latest year before it
        cmDefaultYear,   // aYear lies before every year: the default year
        cmUnnumbered     // no year is described by a number: the active year
    };
    // The year that applies to a paycheck of calendar year aYear: the year
    // described by the highest number not after aYear; before every year the
    // default one; without numbered years the active year.
    TTaxYear* YearForCalendarYear(int aYear, TCalendarMatch* aMatch = nullptr);
    bool YearExists(const TTaxYear* aTaxYear) const { return IndexOf(aTaxYear) >= 0; }
    // The default year first, the others by TaxYearID, highest first.
    void SortByYear();
    // Empties the list and forgets the default and active year.
    void ClearYears();

private:
    TTaxTable* FTaxTable;
    TTaxYear* FDefaultYear = nullptr;
    int FActiveIdx = -1;
};

class TTaxTable
{
public:
    static const TFields<TTaxTable>& Fields();

    explicit TTaxTable(int aTaxTableID);
    ~TTaxTable();
    TTaxTable(const TTaxTable&) = delete;
    TTaxTable& operator=(const TTaxTable&) = delete;

    int TaxTableID() const { return FTaxTableID; }
    QString TableName;
    QString TableAbbr;
    bool IsState = false;
    int StateID = 0;
    bool Visible = true;
    // The table used in this one's place when it is not visible (-1: none).
    int RetirectID = -1;
    // As stored.
    int DefaultYearID = 0;

    TTaxYears& Years() { return FYears; }
    const TTaxYears& Years() const { return FYears; }
    TTaxYear* DefaultYear() { return FYears.DefaultYear(); }
    TTaxYear* ActiveYear() { return FYears.ActiveYear(); }
    bool UsingDefaultYear() { return FYears.ActiveYearID() == FYears.DefaultYearID(); }
    void Clear() { FYears.ClearYears(); }

private:
    int FTaxTableID;
    TTaxYears FYears{this};
};

class TTaxTables : public TObjectList<TTaxTable>
{
public:
    TTaxTables() = default;
    ~TTaxTables() override;

    // The loaded table; else a new one filled from the tax-table manager and
    // appended (empty when the store lacks it). Never none.
    TTaxTable* GetTaxTableByID(int aTaxTableID);
    TTaxTable* FederalTable() { return GetTaxTableByID(88); }
    bool TaxTableExists(const TTaxTable* aTaxTable) const { return IndexOf(aTaxTable) >= 0; }
    // Removes and frees the loaded table; its former index, -1 when none.
    int RemoveByID(int aID);
    // The table's own ID when it is visible, else its RetirectID.
    int ValidTaxTableID(int aTaxTableID);
    // The manager's answers, from the store.
    void GetTaxTableNames(bool aOnlyStates, bool aOnlyVisible, QStringList& aStrs, QList<int>* aIDs = nullptr);
    bool GetStateIDValid(int aStateID);
    // The display name of a status as the table's default year knows it.
    QString GetStatusName(int aTaxTableID, const QString& aStatus);

    // The loaded table with that ID, without loading.
    TTaxTable* FindLoaded(int aTaxTableID) const;
};

// The process-wide list, made on first call. SetTaxTables makes aTables
// the calling thread's list (not owned; none brings back the process-wide
// list): a worker thread calculating paychecks keeps tables of its own.
TTaxTables& TaxTables();
void SetTaxTables(TTaxTables* aTables);

// A worker thread's own tables while it lives: the calling thread's list
// from construction, the process-wide list again once it goes (before the
// tables themselves go).
class TThreadTaxTables
{
public:
    TThreadTaxTables() { SetTaxTables(&FTables); }
    ~TThreadTaxTables() { SetTaxTables(nullptr); }
    TThreadTaxTables(const TThreadTaxTables&) = delete;
    TThreadTaxTables& operator=(const TThreadTaxTables&) = delete;

private:
    TTaxTables FTables;
};
