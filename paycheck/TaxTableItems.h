#pragma once
// The stored items of the withholding tax-table store: a table, its years,
// a year's filing statuses and a status's brackets, and the store's data
// record. They are the store's format, not the model: the tax tables the
// calculations use (TTaxTables) are built from them.
//
// Item streams: each item is a run of (tag byte, value) pairs and ends at
// the first tag byte that is not one of its own (writers end every item
// with tag 0). A count tag is followed by an Int32 count and that many
// nested items, appended to the list already there. Doubles that land in a
// money field become Currency (four decimals, ties to even).
//
// The statuses and brackets of a year travel as INI text inside the year's
// item (tag 19): section "Main", then "Status_<i>" and "Bracket_<i>_<j>",
// indexes from 0. Loading that text replaces the fields it carries and the
// whole status list. SaveToStream/SaveToINIFile write the canonical order in
// which a store is written (the generator under tools/ uses them); the
// status and bracket items have no stream form of their own (their
// SaveToStream writes nothing): they are written inside the year's INI text.
//
//   QBuffer stream(&decoded); stream.open(QIODevice::ReadOnly);
//   TTaxTableItem table;
//   table.LoadFromStream(stream);
//   const TTaxYearItem* year = table.DefaultYear();
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <cstdint>

class QIODevice;
class TCustomIniFile;

// ---------------------------------------------------------------- brackets

class TTaxBracketItem
{
public:
    TTaxBracketItem() = default;
    TTaxBracketItem(const TTaxBracketItem& aSource) { Assign(aSource); }
    TTaxBracketItem& operator=(const TTaxBracketItem&) = delete;
    void Assign(const TTaxBracketItem& aSource);

    int BracketId() const { return FBracketId; }
    void SetBracketId(int aValue) { FBracketId = aValue; }
    // Top of the bracket; negative means no upper limit (the store uses -1).
    Currency HighIncome() const { return FHighIncome; }
    void SetHighIncome(Currency aValue) { FHighIncome = aValue; }
    // Income above which the bracket's rate applies.
    Currency SubtractIncome() const { return FSubtractIncome; }
    void SetSubtractIncome(Currency aValue) { FSubtractIncome = aValue; }
    // Rate in percent.
    double Percent() const { return FPercent; }
    void SetPercent(double aValue) { FPercent = aValue; }
    // Tax of the income up to SubtractIncome.
    Currency BaseTax() const { return FBaseTax; }
    void SetBaseTax(Currency aValue) { FBaseTax = aValue; }
    int StatusId() const { return FStatusId; }
    void SetStatusId(int aValue) { FStatusId = aValue; }

    void LoadFromStream(QIODevice& aStream);
    // Writes nothing: brackets are stored in their year's INI text.
    void SaveToStream(QIODevice& aStream) const;
    // Section "Bracket_<aStatusIdx>_<aBracketIdx>"; BracketId and StatusId become 0.
    void LoadFromINIFile(const TCustomIniFile& aIni, int aStatusIdx, int aBracketIdx);
    void SaveToINIFile(TCustomIniFile& aIni, int aStatusIdx, int aBracketIdx) const;

private:
    int FBracketId = 0;
    Currency FHighIncome;
    Currency FSubtractIncome;
    double FPercent = 0;
    Currency FBaseTax;
    int FStatusId = 0;
};

class TTaxBracketItems : public TObjectList<TTaxBracketItem>
{
public:
    using TObjectList<TTaxBracketItem>::Add;
    // Appends an empty bracket.
    TTaxBracketItem* Add();
    TTaxBracketItem* Add(Currency aHighIncome, Currency aSubtractIncome, double aPercent, Currency aBaseTax);
    // Appends deep copies of aSource's brackets.
    void AppendCopies(const TTaxBracketItems& aSource);
    // HighIncome of every bracket in list order as decimal text, each followed by CR LF.
    QString HighCommaText() const;
};

// ---------------------------------------------------------------- statuses

class TTaxStatusItem
{
public:
    TTaxStatusItem() = default;
    TTaxStatusItem(const TTaxStatusItem& aSource) { Assign(aSource); }
    TTaxStatusItem& operator=(const TTaxStatusItem&) = delete;
    // Copies every field and appends deep copies of aSource's brackets.
    void Assign(const TTaxStatusItem& aSource);

    int StatusId() const { return FStatusId; }
    void SetStatusId(int aValue) { FStatusId = aValue; }
    const QString& Abbr() const { return FAbbr; }
    void SetAbbr(const QString& aValue) { FAbbr = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    // Standard deduction.
    Currency Deduction() const { return FDeduction; }
    void SetDeduction(Currency aValue) { FDeduction = aValue; }
    // Money value of one additional allowance.
    double AddAllow() const { return FAddAllow; }
    void SetAddAllow(double aValue) { FAddAllow = aValue; }
    // Money value of one allowance.
    double Allowance() const { return FAllowance; }
    void SetAllowance(double aValue) { FAllowance = aValue; }
    const QString& TMSScript() const { return FTMSScript; }
    void SetTMSScript(const QString& aValue) { FTMSScript = aValue; }
    TTaxBracketItems& TaxBrackets() { return FTaxBrackets; }
    const TTaxBracketItems& TaxBrackets() const { return FTaxBrackets; }
    int TaxYearId() const { return FTaxYearId; }
    void SetTaxYearId(int aValue) { FTaxYearId = aValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool aValue) { FVisible = aValue; }
    // The status uses the brackets of the status named OtherBracket.
    bool UseOtherBracket() const { return FUseOtherBracket; }
    void SetUseOtherBracket(bool aValue) { FUseOtherBracket = aValue; }
    const QString& OtherBracket() const { return FOtherBracket; }
    void SetOtherBracket(const QString& aValue) { FOtherBracket = aValue; }

    void LoadFromStream(QIODevice& aStream);
    // Writes nothing: statuses are stored in their year's INI text.
    void SaveToStream(QIODevice& aStream) const;
    // Section "Status_<aStatusIdx>" and its "Bracket_<aStatusIdx>_<j>"
    // sections; the brackets replace the list. StatusId becomes 0.
    void LoadFromINIFile(const TCustomIniFile& aIni, int aStatusIdx);
    void SaveToINIFile(TCustomIniFile& aIni, int aStatusIdx) const;

private:
    int FStatusId = 0;
    QString FAbbr;
    QString FName;
    Currency FDeduction;
    double FAddAllow = 0;
    double FAllowance = 0;
    QString FTMSScript;
    TTaxBracketItems FTaxBrackets;
    int FTaxYearId = 0;
    bool FVisible = true;
    bool FUseOtherBracket = false;
    QString FOtherBracket;
};

class TStatusItems : public TObjectList<TTaxStatusItem>
{
public:
    using TObjectList<TTaxStatusItem>::Add;
    // Appends a new status.
    TTaxStatusItem* Add();
    void AppendCopies(const TStatusItems& aSource);
    // First status whose Abbr (Name) equals the argument without regard to
    // case; -1 / none when there is none.
    int IndexByAbbr(const QString& aAbbr) const;
    int IndexByName(const QString& aName) const;
    TTaxStatusItem* ByAbbr(const QString& aAbbr) const;
    TTaxStatusItem* ByName(const QString& aName) const;
    bool AbbrExists(const QString& aAbbr) const { return IndexByAbbr(aAbbr) >= 0; }
};

// ---------------------------------------------------------------- years

class TTaxYearItem
{
public:
    // LastModified is the current local date and time.
    TTaxYearItem();
    TTaxYearItem(const TTaxYearItem& aSource);
    TTaxYearItem& operator=(const TTaxYearItem&) = delete;
    // Copies every field and appends deep copies of aSource's statuses.
    void Assign(const TTaxYearItem& aSource);

    int YearId() const { return FYearId; }
    void SetYearId(int aValue) { FYearId = aValue; }
    // A year such as "2024", or "Current".
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& aValue) { FDescription = aValue; }
    bool IsDefault() const { return FIsDefault; }
    void SetIsDefault(bool aValue) { FIsDefault = aValue; }
    const QString& StatusPrompt() const { return FStatusPrompt; }
    void SetStatusPrompt(const QString& aValue) { FStatusPrompt = aValue; }
    const QString& AllowPrompt() const { return FAllowPrompt; }
    void SetAllowPrompt(const QString& aValue) { FAllowPrompt = aValue; }
    Currency AfterTaxDeduction() const { return FAfterTaxDeduction; }
    void SetAfterTaxDeduction(Currency aValue) { FAfterTaxDeduction = aValue; }
    Currency AfterTaxCredit() const { return FAfterTaxCredit; }
    void SetAfterTaxCredit(Currency aValue) { FAfterTaxCredit = aValue; }
    TDateTime LastModified() const { return FLastModified; }
    void SetLastModified(TDateTime aValue) { FLastModified = aValue; }
    bool HasAddAllow() const { return FHasAddAllow; }
    void SetHasAddAllow(bool aValue) { FHasAddAllow = aValue; }
    const QString& StatusAllowPrompt() const { return FStatusAllowPrompt; }
    void SetStatusAllowPrompt(const QString& aValue) { FStatusAllowPrompt = aValue; }
    const QString& StatusHeader() const { return FStatusHeader; }
    void SetStatusHeader(const QString& aValue) { FStatusHeader = aValue; }
    bool ShowStatusPrompt() const { return FShowStatusPrompt; }
    void SetShowStatusPrompt(bool aValue) { FShowStatusPrompt = aValue; }
    bool ShowAllowPrompt() const { return FShowAllowPrompt; }
    void SetShowAllowPrompt(bool aValue) { FShowAllowPrompt = aValue; }
    bool HasCalcs() const { return FHasCalcs; }
    void SetHasCalcs(bool aValue) { FHasCalcs = aValue; }
    // The year's script.
    const QString& TMSScript() const { return FTMSScript; }
    void SetTMSScript(const QString& aValue) { FTMSScript = aValue; }
    const QString& AddAllowPrompt() const { return FAddAllowPrompt; }
    void SetAddAllowPrompt(const QString& aValue) { FAddAllowPrompt = aValue; }
    TStatusItems& Statuses() { return FStatuses; }
    const TStatusItems& Statuses() const { return FStatuses; }
    int TaxTableId() const { return FTaxTableId; }
    void SetTaxTableId(int aValue) { FTaxTableId = aValue; }
    // Custom prompts of the year (INI text only): the flag and the INI text
    // of the prompt definitions.
    bool CustomPromptsActive() const { return FCustomPromptsActive; }
    void SetCustomPromptsActive(bool aValue) { FCustomPromptsActive = aValue; }
    const QString& CustomPromptsData() const { return FCustomPromptsData; }
    void SetCustomPromptsData(const QString& aValue) { FCustomPromptsData = aValue; }

    // Accepts every year tag (1-19); writes 1, 2, 8, 18, 19, 0.
    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;
    // Section "Main" and the status and bracket sections; the statuses of
    // the text replace the list.
    void LoadFromINIFile(const TCustomIniFile& aIni);
    void SaveToINIFile(TCustomIniFile& aIni) const;
    // The same through INI text (the value of tag 19).
    void LoadFromINIText(const QString& aText);
    QString INIText() const;

private:
    int FYearId = 0;
    QString FDescription;
    bool FIsDefault = false;
    QString FStatusPrompt;
    QString FAllowPrompt;
    Currency FAfterTaxDeduction;
    Currency FAfterTaxCredit;
    TDateTime FLastModified = 0;
    bool FHasAddAllow = false;
    QString FStatusAllowPrompt;
    QString FStatusHeader;
    bool FShowStatusPrompt = false;
    bool FShowAllowPrompt = false;
    bool FHasCalcs = false;
    QString FTMSScript;
    QString FAddAllowPrompt;
    TStatusItems FStatuses;
    int FTaxTableId = 0;
    bool FCustomPromptsActive = false;
    QString FCustomPromptsData;
};

class TTaxYearItems : public TObjectList<TTaxYearItem>
{
public:
    using TObjectList<TTaxYearItem>::Add;
    // Appends a new year with YearId aID.
    TTaxYearItem* Add(int aID);
    void AppendCopies(const TTaxYearItems& aSource);
    TTaxYearItem* ByID(int aID) const;
    int IndexOfID(int aID) const;
};

// ---------------------------------------------------------------- tables

class TTaxTableItem
{
public:
    TTaxTableItem() = default;
    TTaxTableItem(const TTaxTableItem& aSource) { Assign(aSource); }
    TTaxTableItem& operator=(const TTaxTableItem&) = delete;
    // Copies every field and appends deep copies of aSource's years.
    void Assign(const TTaxTableItem& aSource);
    // Every field zero, empty or false; no years.
    void Clear();

    int TableId() const { return FTableId; }
    void SetTableId(int aValue) { FTableId = aValue; }
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& aValue) { FTableName = aValue; }
    const QString& TableAbbr() const { return FTableAbbr; }
    void SetTableAbbr(const QString& aValue) { FTableAbbr = aValue; }
    bool IsState() const { return FIsState; }
    void SetIsState(bool aValue) { FIsState = aValue; }
    // The state number of the state list; 0 for federal and local tables.
    int StateId() const { return FStateId; }
    void SetStateId(int aValue) { FStateId = aValue; }
    TTaxYearItems& Years() { return FYears; }
    const TTaxYearItems& Years() const { return FYears; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool aValue) { FVisible = aValue; }
    // The table to use instead when this one is not visible.
    int RedirectId() const { return FRedirectId; }
    void SetRedirectId(int aValue) { FRedirectId = aValue; }
    int DefaultYearID() const { return FDefaultYearID; }
    void SetDefaultYearID(int aValue) { FDefaultYearID = aValue; }
    // The year whose YearId is DefaultYearID; else the first year described
    // "Current" (any case); else the last year; none without years.
    TTaxYearItem* DefaultYear() const;

    // Tags 1-9; afterwards each year with IsDefault set makes its YearId the
    // DefaultYearID (the last one wins). Writes 1, 2, 3, 4, 5, 7, 8, 9, 6, 0.
    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;

private:
    int FTableId = 0;
    QString FTableName;
    QString FTableAbbr;
    bool FIsState = false;
    int FStateId = 0;
    TTaxYearItems FYears;
    bool FVisible = true;
    int FRedirectId = -1;
    int FDefaultYearID = 0;
};

using TTaxTableItemList = TObjectList<TTaxTableItem>;

// ---------------------------------------------------------------- data record

// The store's data record, untagged after "TDta": Int32 TaxYear, Double LastUpdated.
class TTaxDataItem
{
public:
    int TaxYear() const { return FTaxYear; }
    void SetTaxYear(int aValue) { FTaxYear = aValue; }
    TDateTime LastUpdated() const { return FLastUpdated; }
    void SetLastUpdated(TDateTime aValue) { FLastUpdated = aValue; }

    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;

private:
    int FTaxYear = 0;
    TDateTime FLastUpdated = 0;
};
