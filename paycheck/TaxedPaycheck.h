#pragma once
// One withholding calculation against one tax table: the caller sets the
// table, the taxable pay of one period, the filing status and the
// allowances; reading a result runs the calculation (the year's and the
// status's scripts around the status's brackets, then the year's after-tax
// deduction and credit), which also writes the notations (a readable log)
// and the tiers (the income bracket by bracket).
//
//   TTaxedPaycheck tax(TaxTables());
//   tax.SetValues(88, Currency(3000), u"M"_s, false, false, {}, {}, {}, 0, 0, 26, nullptr);
//   Currency due = tax.TaxDue();          // calculates once, until an input changes
//
// Contract:
// - Scripts see the paycheck as "Taxes" and may change every writable
//   member; the steps after a script use the changed values.
// - A table without years (an ID the store lacks) ends the calculation with
//   ErrorMsg set and TaxDue 0; a year without statuses likewise.
// - Script errors raise script::EScriptError through the reading of the
//   result; the paycheck is then clean with the values reached so far.
// - TaxDue may be written only during a calculation, TaxableIncome only while
//   a script of the held year or of the active status runs; otherwise
//   Exception, and nothing is stored.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <QStringList>
#include <memory>

template <class T>
class TFields;
class TCustomPromptDatas;
class TTaxTables;
class TTaxTable;
class TTaxYear;
class TTaxStatus;
class TTaxedPaycheckTiers;

namespace script {
class TStringList;
}

// One bracket of the breakdown.
class TTaxedPaycheckTier
{
public:
    static const TFields<TTaxedPaycheckTier>& Fields();

    explicit TTaxedPaycheckTier(const TTaxedPaycheckTiers* aTiers = nullptr) : FTiers(aTiers) {}
    TTaxedPaycheckTier(const TTaxedPaycheckTiers* aTiers, Currency aHigh, double aRate, Currency aTotalTierTaxable,
                       Currency aTaxed, Currency aTaxes);
    ~TTaxedPaycheckTier();
    TTaxedPaycheckTier(const TTaxedPaycheckTier&) = delete;
    TTaxedPaycheckTier& operator=(const TTaxedPaycheckTier&) = delete;

    // Top of the bracket; negative: no limit.
    Currency High() const { return FHigh; }
    // Rate in percent.
    double Rate() const { return FRate; }
    // Width of the bracket; -1 for the bracket without limit.
    Currency TotalTierTaxable() const { return FTotalTierTaxable; }
    Currency Taxed() const { return FTaxed; }
    Currency Taxes() const { return FTaxes; }
    // Shares of the owning list's totals, 0 when a total is not above 0.
    double PercentOfIncome() const;
    double PercentOfTaxation() const;

private:
    const TTaxedPaycheckTiers* FTiers;
    Currency FHigh;
    double FRate = 0;
    Currency FTotalTierTaxable;
    Currency FTaxed;
    Currency FTaxes;
};

class TTaxedPaycheckTiers : public TObjectList<TTaxedPaycheckTier>
{
public:
    static const TFields<TTaxedPaycheckTiers>& Fields();

    TTaxedPaycheckTiers() = default;
    ~TTaxedPaycheckTiers() override;

    int BracketIndex = -1;
    // The tier at BracketIndex; none when the index is outside the list.
    TTaxedPaycheckTier* TaxBracket() const;
    // The last tier whose Taxed is above 0, or none.
    TTaxedPaycheckTier* TopIncomeBracket() const;
    Currency TotalIncome() const;
    Currency TotalTaxation() const;

    int Add(Currency aHigh, double aRate, Currency aTotalTierTaxable, Currency aTaxed, Currency aTaxes);
    int Add();
    // Copies of aTiers' tiers; BracketIndex -1.
    void Assign(const TTaxedPaycheckTiers& aTiers);
    void Clear();
};

class TTaxedPaycheck
{
public:
    static const TFields<TTaxedPaycheck>& Fields();

    // aTaxTables becomes the process-wide tax-table list.
    explicit TTaxedPaycheck(TTaxTables& aTaxTables);
    ~TTaxedPaycheck();
    TTaxedPaycheck(const TTaxedPaycheck&) = delete;
    TTaxedPaycheck& operator=(const TTaxedPaycheck&) = delete;

    // The inputs through their setters in order; then the prompt values:
    // one per definition of aPrompts' entries, their values copied over by
    // name (dirty when that changed any).
    void SetValues(int aTaxTableID, Currency aIncome, const QString& aStatusAbbr, bool aFedUsePre2020W4,
                   bool aFedMultipleJobs, Currency aFedTax, Currency aFedBracket, Currency aFICAMedicare, int aAllow,
                   int aAddAllow, int aNumPay, const TCustomPromptDatas* aPrompts);
    void Invalidate() { BeginChange(); }
    bool Dirty() const { return FDirty; }
    // Runs the calculation now (scripts cannot call it).
    void Calculate();

    int TaxTableID() const { return FTaxTableID; }
    void SetTaxTableID(int aID);
    int TaxYearID() const { return FTaxYearID; }
    // An explicit year; forgets the calendar year.
    void SetTaxYearID(int aID);
    // Calculates with the held table's year for calendar year aYear (its
    // own, else the latest year before it, else for a year before every
    // year the default one; TTaxYears::YearForCalendarYear), now and after
    // every change of table. When the year used is not aYear's own, the
    // notations say which year was used. 0: no calendar year (TaxYearID).
    void SetCalendarYear(int aYear);
    int CalendarYear() const { return FCalendarYear; }
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue);
    const QString& StatusAbbr() const { return FStatusAbbr; }
    void SetStatusAbbr(const QString& aValue);
    bool FedUsePre2020W4() const { return FFedUsePre2020W4; }
    void SetFedUsePre2020W4(bool aValue);
    bool FedMultipleJobs() const { return FFedMultipleJobs; }
    void SetFedMultipleJobs(bool aValue);
    Currency FedTaxes() const { return FFedTaxes; }
    void SetFedTaxes(Currency aValue);
    double FedBracket() const { return FFedBracket; }
    void SetFedBracket(double aValue);
    Currency FICA() const { return FFICA; }
    void SetFICA(Currency aValue);
    int Allow() const { return FAllow; }
    void SetAllow(int aValue);
    int AddAllow() const { return FAddAllow; }
    void SetAddAllow(int aValue);
    int NumPay() const { return FNumPay; }
    void SetNumPay(int aValue);

    // Results; reading one first calculates when the paycheck is dirty and
    // no calculation runs.
    Currency TaxDue();
    // Stores 0 for a negative value, else the value rounded to the cent.
    void SetTaxDue(Currency aValue);
    // TaxDue before its rounding to the cent: the status's brackets to
    // 1/10000 dollar, or what a script or the year's credits last set. A
    // caller that divides the tax (an annual amount into checks) divides
    // this and rounds once.
    Currency TaxDueUnrounded();
    double TaxBracket();
    void SetTaxBracket(double aValue) { FTaxBracket = aValue; }
    Currency TaxBracketTaxes();
    void SetTaxBracketTaxes(Currency aValue) { FTaxBracketTaxes = aValue; }
    Currency TaxableIncome();
    void SetTaxableIncome(Currency aValue);
    QString TableName();

    Currency TaxSubtract() const { return FTaxSubtract; }
    void SetTaxSubtract(Currency aValue) { FTaxSubtract = aValue; }
    Currency TaxAdd() const { return FTaxAdd; }
    void SetTaxAdd(Currency aValue) { FTaxAdd = aValue; }
    Currency TaxedIncome() const { return FTaxedIncome; }
    void SetTaxedIncome(Currency aValue) { FTaxedIncome = aValue; }

    TTaxedPaycheckTiers& Brackets() { return *FBrackets; }
    // The calculation log (the lines; the list object is what scripts see).
    // A calculation writes the lines only while tracing; the first read
    // after one that left them out calculates again, from the inputs that
    // calculation started with (scripts change some), to write them: the
    // same figures on the same tables (a table changed behind the paycheck
    // since shows in both the lines and the figures). After a calculation
    // that failed the lines are only its closing one.
    const QStringList& Notations() const;
    script::TStringList& NotationList() { return *FNotations; }
    TCustomPromptDatas& Prompts() { return *FPrompts; }

    // The table held, after taking it again for the current IDs.
    TTaxTable* TaxTable();
    TTaxYear* TaxYear() const { return FTaxYear; }
    // Takes the table and year for the current IDs.
    void UpdateTaxYear();

    const QString& ErrorMsg() const { return FErrorMsg; }
    bool ScriptError() const { return FScriptError; }
    bool Error() const { return !FErrorMsg.isEmpty(); }
    bool HasCalcs() const;
    bool ShowStatus() const;
    bool ShowAllow() const;
    bool HasAddAllow() const;

private:
    void Recalc()
    {
        if (FDirty && FCalcDepth == 0)
            Calculate();
    }
    // FTaxYearID and FYearNote for FCalendarYear in the held table.
    void TakeCalendarYear();
    // The calculation, writing its log lines when aNotes.
    void Calculate(bool aNotes);
    // Steps 2 to 13 of the calculation; the caller runs the closing steps.
    void CalculateSteps();

    TTaxTables& FTaxTables;
    int FTaxTableID = 0;
    int FTaxYearID = 0;
    int FCalendarYear = 0;
    // Which year stood in for the calendar year; empty when it has its own.
    QString FYearNote;
    Currency FIncome;
    QString FStatusAbbr;
    bool FFedUsePre2020W4 = false;
    bool FFedMultipleJobs = false;
    Currency FFedTaxes;
    double FFedBracket = 0;
    Currency FFICA;
    int FAllow = 0;
    int FAddAllow = 0;
    int FNumPay = 0;

    Currency FTaxDue;
    Currency FTaxDueUnrounded;
    double FTaxBracket = 0;
    Currency FTaxBracketTaxes;
    Currency FTaxableIncome;
    Currency FTaxSubtract;
    Currency FTaxAdd;
    Currency FTaxedIncome;

    std::unique_ptr<TTaxedPaycheckTiers> FBrackets;
    std::unique_ptr<script::TStringList> FNotations;
    std::unique_ptr<TCustomPromptDatas> FPrompts;
    QString FTableName;
    TTaxTable* FTaxTable = nullptr;
    TTaxYear* FTaxYear = nullptr;
    TTaxStatus* FActiveStatus = nullptr;
    QString FErrorMsg;
    bool FScriptError = false;
    bool FDirty = false;
    int FCalcDepth = 0;
    // The inputs a script may change, as the last calculation started.
    struct TInputs
    {
        int TaxTableID = 0;
        int TaxYearID = 0;
        Currency Income;
        QString StatusAbbr;
        bool FedUsePre2020W4 = false;
        bool FedMultipleJobs = false;
        Currency FedTaxes;
        double FedBracket = 0;
        Currency FICA;
        int Allow = 0;
        int AddAllow = 0;
        int NumPay = 0;
        Currency TaxSubtract;
        Currency TaxAdd;
        Currency TaxedIncome;
        bool operator==(const TInputs&) const = default;
    };
    TInputs Inputs() const;
    void RestoreInputs(const TInputs& aInputs);
    TInputs FStartInputs;
    // The inputs as the last calculation left them, and whether it ended
    // without an exception or a script error.
    TInputs FEndInputs;
    bool FLastCalcCompleted = false;
    // The inputs hold what the last calculation left, which began from
    // FStartInputs.
    bool FInputsAtEnd = false;
    // Before an input changes: back to what was set, and dirty.
    void BeginChange();
    // The running calculation writes the log lines.
    bool FWritingNotes = false;
    // A calculation ran, and whether it wrote the log lines.
    bool FCalculated = false;
    bool FNotesWritten = false;
};
