#include "paycheck/TaxTables.h"

#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "paycheck/TaxTableManager.h"
#include "paycheck/TaxedPaycheck.h"
#include "plans/PromptCustomDefine.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "platform/script/StdLibraries.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ TTaxBracket

const TFields<TTaxBracket>& TTaxBracket::Fields()
{
    using F = TFieldRow<TTaxBracket>;
    using B = TTaxBracket;
    static const TFields<TTaxBracket> fields{
        F{u"TaxBracketID"_s, &B::TaxBracketID, nullptr, u"ID"_s},
        F{u"High"_s, &B::High, nullptr, u"High"_s, u"$,0.00"_s},
        F{u"Subtract"_s, &B::Subtract, nullptr, u"Bracket Base"_s, u"$,0.00"_s},
        F{u"Percent"_s, &B::Percent, nullptr, u"Rate"_s},
        F{u"PercentUse"_s, &B::PercentUse, nullptr},
        F{u"Add"_s, &B::Add, nullptr, u"Base Tax"_s, u"$,0.00"_s},
        F{u"BracketTaxable"_s, &B::BracketTaxable, nullptr, u"Bracket Width"_s},
        F{u"BracketTax"_s, &B::BracketTax, nullptr, u"Bracket Tax"_s, u"$,0.00"_s},
    };
    return fields;
}

TTaxBracket::TTaxBracket(int aID, Currency aLow, Currency aHigh, Currency aSubtract, double aPercent, Currency aAdd)
    : FID(aID), FLow(aLow), FHigh(aHigh), FSubtract(aSubtract), FPercent(aPercent), FAdd(aAdd),
      FBracketTaxable(aHigh >= Currency() ? (aHigh - aLow).ToDouble() : -1.0)
{}

TTaxBracket::~TTaxBracket()
{
    script::ScriptObjects::Unregister(this);
}

Currency TTaxBracket::BracketTax() const
{
    return Currency(RoundMoney(FBracketTaxable * PercentUse()));
}

// ----------------------------------------------------------- TTaxBrackets

bool TaxBracketHighBefore(Currency aHigh, Currency aOtherHigh)
{
    const bool open = aHigh < Currency();
    const bool otherOpen = aOtherHigh < Currency();
    if (open != otherOpen)
        return otherOpen;
    return !open && aHigh < aOtherHigh;
}

TTaxBrackets::~TTaxBrackets()
{
    script::ScriptObjects::Unregister(this);
}

int TTaxBrackets::Add(TTaxBracket* aItem)
{
    // Into its place by its top, after every bracket whose top does not come
    // after it, so that equal tops keep the order they came in. Brackets
    // arrive in order, so each one goes to the end: sorting the whole list
    // for every bracket once made a table of 20,000 brackets take seconds.
    int low = 0, high = Count();
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (TaxBracketHighBefore(aItem->High(), Items(middle)->High()))
            high = middle;
        else
            low = middle + 1;
    }
    Insert(low, aItem);
    return Count() - 1;
}

int TTaxBrackets::Add(int aID, Currency aLow, Currency aHigh, Currency aSubtract, double aPercent, Currency aAdd)
{
    return Add(new TTaxBracket(aID, aLow, aHigh, aSubtract, aPercent, aAdd));
}

TTaxBracket* TTaxBrackets::GetTaxBracketByID(int aID) const
{
    for (TTaxBracket* b : *this)
        if (b->TaxBracketID() == aID)
            return b;
    return nullptr;
}

QString TTaxBrackets::HighCommaText() const
{
    QString text;
    for (TTaxBracket* b : *this)
        text += b->High().ToString() + u"\r\n"_s;
    return text;
}

// --------------------------------------------------------- TTaxScriptHost

TTaxScriptHost::TTaxScriptHost() = default;

TTaxScriptHost::~TTaxScriptHost()
{
    if (FLines)
        script::ScriptObjects::Unregister(FLines.get());
}

void TTaxScriptHost::MakeEngine()
{
    FScripter = std::make_unique<script::TatScripter>();
    script::AddScriptLibraries(*FScripter, script::skTaxTable);
    // The paycheck registers itself as "Taxes" before every calculation; a
    // nil placeholder lets the script compile before the first one.
    FScripter->AddObject(u"Taxes"_s, script::ObjectHandle{0});
    FLines = std::make_unique<script::TStringList>();
}

script::TStringList& TTaxScriptHost::TMSScript()
{
    if (!FScripter)
        MakeEngine();
    return *FLines;
}

QString TTaxScriptHost::ScriptText() const
{
    return FLines ? FLines->Text() : QString();
}

void TTaxScriptHost::SetScriptText(const QString& aText)
{
    TMSScript().SetText(aText);
    FCompiled = false;
}

void TTaxScriptHost::SyncSource()
{
    // A script may change the lines through TMSScript; compile what is there.
    const QString source = FLines->Text();
    if (FCompiled && source == FCompiledSource)
        return;
    FCompiled = false;
    FBefore = FAfter = FFinishedSlot = -1;
    FScripter->SetSourceCode(source);
    if (!FScripter->Compile())
    {
        const script::TatScriptErrorInfo info = FScripter->LastError();
        FErrorMessage = ErrorMessage(true, info);
        FError = true;
        Ui().ShowError(CompileErrorCaption(), FErrorMessage);
        throw script::EScriptError(RaisesOwnMessage() ? FErrorMessage : info.Message, info.Row, info.Col);
    }
    FCompiled = true;
    FCompiledSource = source;
    FBefore = FScripter->FindRoutine(u"BeforeCalculate"_s);
    FAfter = FScripter->FindRoutine(u"AfterCalculate"_s);
    FFinishedSlot = FScripter->FindVariable(u"aFinished"_s);
}

bool TTaxScriptHost::HasScripting()
{
    if (!FScripter)
        return false;
    if (!FCompiled)
    {
        if (!CompilesOneLine() && FLines->Count() <= 1)
            return false;
        SyncSource();
    }
    return FBefore >= 0 || FAfter >= 0;
}

void TTaxScriptHost::AddObjectToScript(const QString& aName, script::ObjectHandle aObject)
{
    if (FScripter)
        FScripter->AddObject(aName, aObject);
}

void TTaxScriptHost::Run(const QString& aName, int aRoutine, bool& aFinished)
{
    FError = false;
    FLastMethod = aName;
    if (FFinishedSlot >= 0)
        FScripter->SetVariable(FFinishedSlot, script::Value(false));
    {
        // The script counts as running until it returns or fails, however it
        // fails.
        ++FRunning;
        const auto running = qScopeGuard([this] { --FRunning; });
        try
        {
            FScripter->ExecuteSubroutine(aRoutine);
        }
        catch (const script::EScriptError& e)
        {
            // Not an undo: the error is kept for the status and may be
            // raised with the table's own message.
            FErrorMessage = ErrorMessage(false, script::TatScriptErrorInfo{e.Message(), e.Row(), e.Col()});
            FError = true;
            if (RaisesOwnMessage())
                throw script::EScriptError(FErrorMessage, e.Row(), e.Col(), e.ExceptionClass());
            throw;
        }
    }
    aFinished = FFinishedSlot >= 0 && FScripter->GetVariable(FFinishedSlot).ToBool();
}

void TTaxScriptHost::RunBeforeCalculate(TTaxedPaycheck*, bool& aFinished)
{
    if (FScripter && FCompiled && FBefore >= 0)
        Run(u"BeforeCalculate"_s, FBefore, aFinished);
}

void TTaxScriptHost::RunAfterCalculate(TTaxedPaycheck*, bool& aFinished)
{
    if (FScripter && FCompiled && FAfter >= 0)
        Run(u"AfterCalculate"_s, FAfter, aFinished);
}

// ------------------------------------------------------------- TTaxStatus

const TFields<TTaxStatus>& TTaxStatus::Fields()
{
    using F = TFieldRow<TTaxStatus>;
    using S = TTaxStatus;
    static const TFields<TTaxStatus> fields{
        F{u"StatusID"_s, &S::StatusID, nullptr, u"ID"_s},
        F{u"StatusName"_s, &S::StatusName, u"Status"_s},
        F{u"StatusAbbr"_s, &S::StatusAbbr, u"Abbreviation"_s},
        F{u"Visible"_s, &S::Visible, u"Visible"_s},
        F{u"Deduction"_s, &S::Deduction, u"Standard Deduction"_s, u"$,0.00"_s},
        F{u"Allowance"_s, &S::Allowance, u"Allowance"_s, u"$,0.00"_s},
        F{u"AddAllow"_s, &S::AddAllow, u"Additional Allowance"_s, u"$,0.00"_s},
        F{u"TaxableIncome"_s, &S::TaxableIncome, nullptr, u"Taxable Income"_s, u"$,0.00"_s},
        F{u"RunningScript"_s, &S::RunningScript, nullptr},
    };
    return fields;
}

TTaxStatus::TTaxStatus(int aStatusID) : FStatusID(aStatusID) {}

TTaxStatus::~TTaxStatus()
{
    script::ScriptObjects::Unregister(this);
}

QString TTaxStatus::CompileErrorCaption() const
{
    return u"Compiler Exception in TMS Status script"_s;
}

QString TTaxStatus::ErrorMessage(bool aCompile, const script::TatScriptErrorInfo& aInfo) const
{
    const TTaxTable* table = FTaxYear ? FTaxYear->TaxTable() : nullptr;
    const QString tableName = table ? table->TableName : QString();
    const QString year = FTaxYear ? FTaxYear->Description() : QString();
    const QString text =
        aCompile ? u"A compiler exception occurred in the Tax Table \"%1\", Year \"%2\", Status \"%3\" script in the "
                   u"\"%4\" method (Tax Table ID: %5; Status: %6). Line %7, Character %8: %9"_s
                 : u"A runtime exception occurred in the Tax Table \"%1\", Year \"%2\", Status \"%3\" script in the "
                   u"\"%4\" method (Tax Status ID: %5; Status: %6). Line %7, Character %8: %9"_s;
    return text.arg(tableName, year, StatusName, LastScriptMethod(), QString::number(FStatusID), StatusAbbr,
                    QString::number(aInfo.Row), QString::number(aInfo.Col), aInfo.Message);
}

Currency TTaxStatus::GetTaxDue(TTaxedPaycheckTiers& aBrackets, bool aIs1040, Currency aIncome, int aAllow,
                               int aAddAllow, QStringList* aNotations, Currency* aUnrounded)
{
    const bool yearAddAllow = FTaxYear && FTaxYear->AddAllow;
    Currency taxable = aIncome;
    if (!aIs1040 && (Deduction > Currency() || Allowance > 0 || (yearAddAllow && AddAllow > 0)))
    {
        taxable = aIncome - (Currency(aAllow * Allowance) + Deduction);
        if (taxable < Currency())
            taxable = Currency();
        if (yearAddAllow)
            taxable = taxable - Currency(aAddAllow * AddAllow);
        if (aNotations)
            *aNotations << u"Taxable Income (%1) = Income (%2) - (Deduction (%3)+ (Allowances (%4) * Value (%5)))"_s.arg(
            FormatCurrencyText(taxable.ToDouble()), FormatCurrencyText(aIncome.ToDouble()),
            FormatCurrencyText(Deduction.ToDouble()), QString::number(aAllow), FormatCurrencyText(Allowance));
    }
    FTaxableIncome = taxable;

    Currency result;
    Currency unrounded;
    bool found = false;
    for (TTaxBracket* b : FTaxBrackets)
    {
        if (found)
        {
            aBrackets.Add(b->High(), b->Percent(), Currency(b->BracketTaxable()), Currency(), Currency());
            break;
        }
        if (b->High() > taxable || b->High() < Currency())
        {
            found = true;
            Currency excess = taxable - b->Subtract();
            if (excess < Currency())
                excess = Currency();
            // Kept to four decimals, then to cents.
            unrounded = Currency(excess * b->PercentUse()) + b->Add();
            result = RoundCurrencyToCents(unrounded);
            if (aNotations)
                *aNotations << u"Taxes %1 = (Income (%2) - Bracket Base (%3)) * Bracket (%4%) + Base Tax (%5)"_s.arg(
                FormatCurrencyText(result.ToDouble()), FormatCurrencyText(taxable.ToDouble()),
                FormatCurrencyText(b->Subtract().ToDouble()), QString::number(b->Percent(), 'f', 4),
                FormatCurrencyText(b->Add().ToDouble()));
            aBrackets.BracketIndex = aBrackets.Add(b->High(), b->Percent(), Currency(b->BracketTaxable()), excess,
                                                   Currency(RoundMoney(excess * b->PercentUse())));
        }
        else
            aBrackets.Add(b->High(), b->Percent(), Currency(b->BracketTaxable()), Currency(b->BracketTaxable()),
                          b->BracketTax());
    }
    if (aUnrounded)
        *aUnrounded = unrounded;
    return result;
}

// ----------------------------------------------------------- TTaxStatuses

TTaxStatuses::~TTaxStatuses()
{
    script::ScriptObjects::Unregister(this);
}

int TTaxStatuses::Add(TTaxStatus* aStatus)
{
    aStatus->SetTaxYear(FTaxYear);
    return TObjectList<TTaxStatus>::Add(aStatus);
}

TTaxStatus* TTaxStatuses::Add(int aID)
{
    auto* status = new TTaxStatus(aID);
    Add(status);
    return status;
}

TTaxStatus* TTaxStatuses::GetStatusByName(const QString& aName) const
{
    for (TTaxStatus* s : *this)
        if (s->StatusName.compare(aName, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

TTaxStatus* TTaxStatuses::GetStatusByAbbr(const QString& aAbbr) const
{
    for (TTaxStatus* s : *this)
        if (s->StatusAbbr.compare(aAbbr, Qt::CaseInsensitive) == 0)
            return s;
    return aAbbr.size() >= 2 ? GetStatusByName(aAbbr) : nullptr;
}

namespace {

// Each status's text (name or abbreviation) with its StatusID, in list order.
void FillStatusList(const TTaxStatuses& aStatuses, QString TTaxStatus::*aText, QStringList& aStrs,
                    bool aIncludeNonVisible, QList<int>* aIDs)
{
    aStrs.clear();
    if (aIDs)
        aIDs->clear();
    for (TTaxStatus* s : aStatuses)
        if (s->Visible || aIncludeNonVisible)
        {
            aStrs << s->*aText;
            if (aIDs)
                *aIDs << s->StatusID();
        }
}

}   // namespace

void TTaxStatuses::GetStatusList(QStringList& aStrs, bool aIncludeNonVisible, QList<int>* aIDs) const
{
    FillStatusList(*this, &TTaxStatus::StatusName, aStrs, aIncludeNonVisible, aIDs);
}

void TTaxStatuses::GetStatusAbbrList(QStringList& aStrs, bool aIncludeNonVisible, QList<int>* aIDs) const
{
    FillStatusList(*this, &TTaxStatus::StatusAbbr, aStrs, aIncludeNonVisible, aIDs);
}

// --------------------------------------------------------------- TTaxYear

const TFields<TTaxYear>& TTaxYear::Fields()
{
    using F = TFieldRow<TTaxYear>;
    using Y = TTaxYear;
    static const TFields<TTaxYear> fields{
        F{u"TaxYearID"_s, &Y::TaxYearID, nullptr, u"ID"_s},
        F{u"Description"_s, &Y::Description, nullptr, u"Year"_s},
        F{u"AfterDeduction"_s, &Y::AfterDeduction, u"After-Tax Deduction"_s, u"$,0.00"_s},
        F{u"AfterCredit"_s, &Y::AfterCredit, u"After-Tax Credit"_s, u"$,0.00"_s},
        F{u"AddAllow"_s, &Y::AddAllow, u"Additional Allowances"_s},
        F{u"StatusPrompt"_s, &Y::StatusPrompt, &Y::SetStatusPrompt, u"Status Prompt"_s},
        F{u"StatusHeader"_s, &Y::StatusHeader, &Y::SetStatusHeader, u"Status Header"_s},
        F{u"StatusAllowPrompt"_s, &Y::StatusAllowPrompt, &Y::SetStatusAllowPrompt, u"Status Allowance Prompt"_s},
        F{u"LastModified"_s, TFieldKind::Date, &Y::LastModified, &Y::LastModified, u"Last Modified"_s},
        F{u"AllowPrompt"_s, &Y::AllowPrompt, &Y::SetAllowPrompt, u"Allowance Prompt"_s},
        F{u"AddAllowPrompt"_s, &Y::AddAllowPrompt, &Y::SetAddAllowPrompt, u"Additional Allowance Prompt"_s},
        F{u"HasCalcs"_s, &Y::HasCalcs, u"Has Calculations"_s},
        F{u"ShowStatusPrompt"_s, &Y::ShowStatusPrompt, u"Show Status"_s},
        F{u"ShowAllowPrompt"_s, &Y::ShowAllowPrompt, u"Show Allowances"_s},
        F{u"CustomPromptsActive"_s, &Y::CustomPromptsActive, u"Custom Prompts Active"_s},
        F{u"RunningScript"_s, &Y::RunningScript, nullptr},
    };
    return fields;
}

TTaxYear::TTaxYear(int aTaxYearID, const QString& aDescription) : FTaxYearID(aTaxYearID), FDescription(aDescription) {}

TTaxYear::~TTaxYear()
{
    script::ScriptObjects::Unregister(this);
    if (FCustomPrompts)
        script::ScriptObjects::Unregister(FCustomPrompts.get());
}

QString TTaxYear::CompileErrorCaption() const
{
    return u"Compiler Exception in TMS Tax Year"_s;
}

QString TTaxYear::ErrorMessage(bool aCompile, const script::TatScriptErrorInfo& aInfo) const
{
    const QString text = aCompile ? u"A compiler exception occurred in the Tax Year script in the %1 method (ID: %2; "
                                    u"Description: %3). Line %4, Character %5: %6"_s
                                  : u"A runtime exception occurred in the Tax Year script in the %1 method (ID: %2; "
                                    u"Description: %3). Line %4, Character %5: %6"_s;
    return text.arg(LastScriptMethod(), QString::number(FTaxYearID), FDescription, QString::number(aInfo.Row),
                    QString::number(aInfo.Col), aInfo.Message);
}

TCustomPromptDefMgr& TTaxYear::CustomPrompts()
{
    if (!FCustomPrompts)
        FCustomPrompts = std::make_unique<TCustomPromptDefMgr>();
    return *FCustomPrompts;
}

bool TTaxYear::HasCustomPrompts() const
{
    return CustomPromptsActive && FCustomPrompts && FCustomPrompts->HasCustomInput();
}

void TTaxYear::AddObject(const QString& aName, script::ObjectHandle aObject)
{
    AddObjectToScript(aName, aObject);
    for (TTaxStatus* s : FStatuses)
        s->AddObject(aName, aObject);
}

// -------------------------------------------------------------- TTaxYears

TTaxYears::~TTaxYears()
{
    script::ScriptObjects::Unregister(this);
}

int TTaxYears::Add(TTaxYear* aItem)
{
    aItem->SetTaxTable(FTaxTable);
    return TObjectList<TTaxYear>::Add(aItem);
}

TTaxYear* TTaxYears::Add(int aID, const QString& aDescription)
{
    auto* year = new TTaxYear(aID, aDescription);
    Add(year);
    return year;
}

void TTaxYears::SetDefaultYear(TTaxYear* aYear)
{
    FDefaultYear = aYear && YearExists(aYear) ? aYear : nullptr;
}

int TTaxYears::DefaultYearIdx()
{
    int index = FDefaultYear ? IndexOf(FDefaultYear) : -1;
    if (index >= 0)
        return index;
    FDefaultYear = nullptr;
    for (int i = 0; i < Count(); ++i)
        if (index < 0 || Items(i)->TaxYearID() > Items(index)->TaxYearID())
            index = i;
    if (index >= 0)
        FDefaultYear = Items(index);
    return index;
}

void TTaxYears::SetDefaultYearIdx(int aIndex)
{
    FDefaultYear = aIndex >= 0 && aIndex < Count() ? Items(aIndex) : nullptr;
}

int TTaxYears::DefaultYearID()
{
    const int index = DefaultYearIdx();
    return index < 0 ? -1 : Items(index)->TaxYearID();
}

void TTaxYears::SetDefaultYearID(int aID)
{
    FDefaultYear = GetYearByID(aID);
}

int TTaxYears::ActiveYearIdx()
{
    if (FActiveIdx >= 0 && FActiveIdx < Count())
        return FActiveIdx;
    return FDefaultYear ? IndexOf(FDefaultYear) : -1;
}

TTaxYear* TTaxYears::ActiveYear()
{
    if (FActiveIdx < 0 || FActiveIdx >= Count())
        FActiveIdx = DefaultYearIdx();
    return FActiveIdx < 0 ? nullptr : Items(FActiveIdx);
}

int TTaxYears::ActiveYearID()
{
    const TTaxYear* year = ActiveYear();
    return year ? year->TaxYearID() : -1;
}

void TTaxYears::SetActiveYearID(int aID)
{
    FActiveIdx = -1;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TaxYearID() == aID)
        {
            FActiveIdx = i;
            return;
        }
}

TTaxYear* TTaxYears::GetYearByID(int aID) const
{
    for (TTaxYear* y : *this)
        if (y->TaxYearID() == aID)
            return y;
    return nullptr;
}

TTaxYear* TTaxYears::YearForCalendarYear(int aYear, TCalendarMatch* aMatch)
{
    TTaxYear* best = nullptr;
    int bestYear = 0;
    bool numberedYears = false;
    for (TTaxYear* y : *this)
    {
        bool numbered = false;
        const int number = y->Description().trimmed().toInt(&numbered);
        if (!numbered)
            continue;
        numberedYears = true;
        if (number <= aYear && (!best || number > bestYear))
        {
            best = y;
            bestYear = number;
        }
    }
    TCalendarMatch match = cmUnnumbered;
    TTaxYear* year = nullptr;
    if (best)
    {
        match = bestYear == aYear ? cmOwnYear : cmEarlierYear;
        year = best;
    }
    else if (numberedYears)
    {
        // A date before every year the table knows: the year the table
        // shows first is the best guess there is.
        match = cmDefaultYear;
        year = DefaultYear();
    }
    else
        year = ActiveYear();
    if (aMatch)
        *aMatch = match;
    return year;
}

void TTaxYears::SortByYear()
{
    const TTaxYear* def = DefaultYear();
    Sort([def](const TTaxYear& a, const TTaxYear& b) {
        if ((&a == def) != (&b == def))
            return &a == def;
        return a.TaxYearID() > b.TaxYearID();
    });
}

void TTaxYears::ClearYears()
{
    Clear();
    FDefaultYear = nullptr;
    FActiveIdx = -1;
}

// -------------------------------------------------------------- TTaxTable

const TFields<TTaxTable>& TTaxTable::Fields()
{
    using F = TFieldRow<TTaxTable>;
    using T = TTaxTable;
    static const TFields<TTaxTable> fields{
        F{u"TaxTableID"_s, &T::TaxTableID, nullptr, u"ID"_s},
        F{u"TableName"_s, &T::TableName, u"Table"_s},
        F{u"TableAbbr"_s, &T::TableAbbr, u"Abbreviation"_s},
        F{u"IsState"_s, &T::IsState, u"State"_s},
        F{u"StateID"_s, &T::StateID, u"State Number"_s},
        F{u"Visible"_s, &T::Visible, u"Visible"_s},
        F{u"RetirectID"_s, &T::RetirectID, u"Redirect"_s},
        F{u"DefaultYearID"_s, &T::DefaultYearID, u"Default Year"_s},
    };
    return fields;
}

TTaxTable::TTaxTable(int aTaxTableID) : FTaxTableID(aTaxTableID) {}

TTaxTable::~TTaxTable()
{
    script::ScriptObjects::Unregister(this);
}

// ------------------------------------------------------------- TTaxTables

namespace {

// Per thread: a worker thread that calculates paychecks sets a list of its
// own, so that no table, year or year script is shared between threads.
thread_local TTaxTables* CurrentTables = nullptr;

TTaxTables& OwnTables()
{
    // The engine's object table and library list are made first, so that
    // they outlive the list (the scripts of its years unregister from them).
    (void)script::ScriptObjects::Count();
    (void)script::TatLibraryList::Global();
    static TTaxTables tables;
    return tables;
}

}   // namespace

TTaxTables& TaxTables()
{
    return CurrentTables ? *CurrentTables : OwnTables();
}

void SetTaxTables(TTaxTables* aTables)
{
    CurrentTables = aTables;
}

TTaxTables::~TTaxTables()
{
    if (CurrentTables == this)
        CurrentTables = nullptr;
    script::ScriptObjects::Unregister(this);
}

TTaxTable* TTaxTables::FindLoaded(int aTaxTableID) const
{
    for (TTaxTable* t : *this)
        if (t->TaxTableID() == aTaxTableID)
            return t;
    return nullptr;
}

TTaxTable* TTaxTables::GetTaxTableByID(int aTaxTableID)
{
    if (TTaxTable* t = FindLoaded(aTaxTableID))
        return t;
    auto table = std::make_unique<TTaxTable>(aTaxTableID);
    TaxTableManager().GetTaxTable(*table);
    TTaxTable* result = table.get();
    Add(std::move(table));
    return result;
}

int TTaxTables::RemoveByID(int aID)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TaxTableID() == aID)
        {
            Delete(i);
            return i;
        }
    return -1;
}

int TTaxTables::ValidTaxTableID(int aTaxTableID)
{
    const TTaxTable* t = GetTaxTableByID(aTaxTableID);
    return t->Visible ? t->TaxTableID() : t->RetirectID;
}

void TTaxTables::GetTaxTableNames(bool aOnlyStates, bool aOnlyVisible, QStringList& aStrs, QList<int>* aIDs)
{
    TaxTableManager().GetTaxTableNames(aOnlyStates, aOnlyVisible, aStrs, aIDs);
}

bool TTaxTables::GetStateIDValid(int aStateID)
{
    return TaxTableManager().GetStateIDValid(aStateID);
}

QString TTaxTables::GetStatusName(int aTaxTableID, const QString& aStatus)
{
    TTaxTable* table = GetTaxTableByID(aTaxTableID);
    if (table->Years().IsEmpty())
        return aStatus;
    TTaxYear* year = table->DefaultYear();
    if (!year)
        return aStatus;
    const TTaxStatuses& statuses = year->Statuses();
    const std::function<bool(const TTaxStatus&)> rules[] = {
        [&](const TTaxStatus& s) { return s.StatusName.compare(aStatus, Qt::CaseInsensitive) == 0; },
        [&](const TTaxStatus& s) {
            return !s.StatusAbbr.isEmpty() &&
                   aStatus.left(s.StatusAbbr.size()).compare(s.StatusAbbr, Qt::CaseInsensitive) == 0;
        },
        [&](const TTaxStatus& s) { return s.StatusName.contains(aStatus, Qt::CaseInsensitive); },
        [&](const TTaxStatus& s) {
            return !s.StatusName.isEmpty() && !aStatus.isEmpty() &&
                   s.StatusName.left(1).compare(aStatus.left(1), Qt::CaseInsensitive) == 0;
        },
    };
    for (const auto& rule : rules)
        for (const TTaxStatus* s : statuses)
            if (rule(*s))
                return s->StatusName;
    return aStatus;
}
