#pragma once
// The Roth conversion model: one pre-tax IRA left alone (the non-convert
// scenario) against the same IRA converted to a Roth account at once or
// over several years (the convert scenario). Both are projected month by
// month from today to 31 December of the last year of growth, with the
// growth, the conversions, the taxes on them and who pays them, a
// conversion bonus and the required minimum distributions of the law's
// start ages (engine/rules/RMDCalc.h).
//
//   TRothAnlaysisCalc calc;                        // the newest federal table
//   calc.SetDOB(EncodeDate(1966, 5, 1));
//   calc.SetIRABalance(Currency(100000));
//   calc.SetConvertTimePeriod(rctpNumYears);
//   calc.SetConvertYears(3);
//   calc.Calculate();
//   if (!calc.Errors().isEmpty()) ... the first message says what to mend
//   calc.FutureConvertRoth(); calc.Years() ...
//
// Contract:
// - Input errors never raise: Calculate collects them in Errors (in the
//   order of the checks) and leaves no rows and every result 0.
// - Every amount stored into a row or a result is rounded to cents, a half
//   to the even cent; the arithmetic between is extended precision.
// - Today is the program's clock (Date()); QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TBaseFederalTaxTableModel;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// "$1,234" (no cents): the amounts of the overview and of the reports.
QString RothWholeDollars(Currency aValue);
// What an amount that does not apply to a scenario reads.
QString RothNotApplicable();

enum TRothConversionRowType
{
    rcrtBeforeConvert = 0,
    rcrtAfterConvert = 1,
    rcrtFuture = 2
};

enum TRothConversionTimePeriod
{
    rctpSingle = 0,
    rctpNumYears = 1,
    rctpAnnualAmt = 2
};

enum TRothConversionTaxMethod
{
    ratmAGI = 0,
    ratmAvgTaxRate = 1
};

enum TRothConversionTaxesPaidBy
{
    rctpbNonQualified = 0,
    rctpbIRADist = 1
};

// "Today, Before Convert", "Today, After Convert"; empty for rcrtFuture.
QString RothConversionRowCaption(TRothConversionRowType aType);
// "Single Year", "Number of Years", "Annual Amount".
const TEnumNames<TRothConversionTimePeriod>& RothConversionTimePeriodNames();
// "Non-Qualified Account", "IRA Account Distribution".
const TEnumNames<TRothConversionTaxesPaidBy>& RothConversionTaxesPaidByNames();
const TEnumNames<TRothConversionTaxMethod>& RothConversionTaxMethodNames();
// The overview rows' captions: "IRA", "Non-Qualified", "Taxation", "Roth".
QString RothOverviewRowCaption(int aRow);

struct TRothConversionQnA
{
    QString Question;
    QString Answer;
};
// The nine questions and answers of the Q&A page and report.
const std::vector<TRothConversionQnA>& RothConversionQnA();

// The non-convert scenario in one row.
struct TRothAnalysisTimeNonConvert
{
    Currency IRABalance;
    // Growth of the IRA since the previous row.
    Currency IRAInterest;
    // The required minimum distribution taken at this row.
    Currency IRARMD;
    // The after-tax (non-qualified) account.
    Currency NonQualBalance;

    Currency TotalBalance() const { return IRABalance + NonQualBalance; }
    // The flows (interest, RMD) of another row added; balances are not.
    void AddValues(const TRothAnalysisTimeNonConvert& aOther);
};

// The convert scenario: the four values above for the converting IRA, and
// the conversion and the Roth account.
struct TRothAnalysisTimeConvert : TRothAnalysisTimeNonConvert
{
    // Converted at this row, before taxes and bonus.
    Currency IRAConverted;
    Currency IRAConvertTaxation;
    Currency RothInterest;
    Currency RothBalance;

    Currency TotalBalance() const { return TRothAnalysisTimeNonConvert::TotalBalance() + RothBalance; }
    void AddValues(const TRothAnalysisTimeConvert& aOther);
};

// One row of the projection: a date and both scenarios there.
class TRothAnalysisTime
{
public:
    // A date of 0 or less gives date, year, month and leap flag 0.
    explicit TRothAnalysisTime(TDateTime aDate = 0);

    TDateTime Date() const { return FDate; }
    Word Year() const { return FYear; }
    Word Month() const { return FMonth; }
    bool LeapYear() const { return FLeapYear; }
    // Whole days since the previous row (0 for the first two).
    int Days = 0;
    // The owner's age at the end of the row's calendar year.
    double EOYAge = 0;
    TRothConversionRowType RowType = rcrtFuture;
    TRothAnalysisTimeNonConvert NonConvert;
    TRothAnalysisTimeConvert Convert;

    // The row type's caption, or the date as "mmm-yyyy" for a future row.
    QString Caption() const;
    // Everything but the caption, which follows the copied values.
    void Assign(const TRothAnalysisTime& aSource);
    void AddValues(const TRothAnalysisTime& aOther);

    // Date, both scenarios' balances and flows, for the grids and the
    // printed grids (amounts null unless positive, except the non-convert
    // IRA balance).
    static const TFields<TRothAnalysisTime>& Fields();

private:
    TDateTime FDate = 0;
    Word FYear = 0;
    Word FMonth = 0;
    bool FLeapYear = false;
};

class TRothAnalysisTimes
{
public:
    TRothAnalysisTime& Add(TDateTime aDate);
    void Clear() { FItems.clear(); }
    void Reserve(int aCount) { FItems.reserve(static_cast<std::size_t>(std::max(aCount, 0))); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TRothAnalysisTime& operator[](int aIndex) { return FItems[static_cast<std::size_t>(aIndex)]; }
    const TRothAnalysisTime& operator[](int aIndex) const { return FItems[static_cast<std::size_t>(aIndex)]; }
    const std::vector<TRothAnalysisTime>& Items() const { return FItems; }
    // The yearly rows of aMonths: its two first rows, then one row per
    // calendar year holding the year's last balances and the sums of its
    // flows.
    void AnnualizeValues(const TRothAnalysisTimes& aMonths);
    // The sum of aValue over every row, the running total rounded to cents
    // at each step.
    Currency TotalValue(const std::function<Currency(const TRothAnalysisTime&)>& aValue) const;

private:
    std::vector<TRothAnalysisTime> FItems;
};

class TRothAnlaysisCalc
{
public:
    // The default federal tax table of the registry (none when it is empty).
    TRothAnlaysisCalc();
    ~TRothAnlaysisCalc();
    TRothAnlaysisCalc(const TRothAnlaysisCalc&) = delete;
    TRothAnlaysisCalc& operator=(const TRothAnlaysisCalc&) = delete;

    // ---- inputs; a setter stores only a value that differs ----
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue);
    Word BirthYear() const { return FBirthYear; }
    Currency IRABalance() const { return FIRABalance; }
    void SetIRABalance(Currency aValue);
    Currency CurrentIRA() const { return FIRABalance; }
    Currency NonDeductibleBalance() const { return FNonDeductibleBalance; }
    void SetNonDeductibleBalance(Currency aValue);
    double IRAROR() const { return FIRAROR; }
    void SetIRAROR(double aValue);
    double RothROR() const { return FRothROR; }
    void SetRothROR(double aValue);
    double AfterTaxROR() const { return FAfterTaxROR; }
    void SetAfterTaxROR(double aValue);
    int GrowthYears() const { return FGrowthYears; }
    void SetGrowthYears(int aValue);
    TRothConversionTimePeriod ConvertTimePeriod() const { return FConvertTimePeriod; }
    void SetConvertTimePeriod(TRothConversionTimePeriod aValue);
    int ConvertYears() const { return FConvertYears; }
    void SetConvertYears(int aValue);
    Currency ConvertValue() const { return FConvertValue; }
    void SetConvertValue(Currency aValue);
    bool ShowConvertBonus() const { return FShowConvertBonus; }
    void SetShowConvertBonus(bool aValue);
    double RothBonus() const { return FRothBonus; }
    void SetRothBonus(double aValue);
    TRothConversionTaxesPaidBy TaxesPaidBy() const { return FTaxesPaidBy; }
    void SetTaxesPaidBy(TRothConversionTaxesPaidBy aValue);
    bool NoTaxDistPenalty() const { return FNoTaxDistPenalty; }
    void SetNoTaxDistPenalty(bool aValue);
    TRothConversionTaxMethod TaxMethod() const { return FTaxMethod; }
    void SetTaxMethod(TRothConversionTaxMethod aValue);
    int FedTaxTblID() const { return FFedTaxTblID; }
    void SetFedTaxTblID(int aValue);
    double FedTaxTierCOLA() const { return FFedTaxTierCOLA; }
    void SetFedTaxTierCOLA(double aValue);
    Currency AGI() const { return FAGI; }
    void SetAGI(Currency aValue);
    double AGICOLA() const { return FAGICOLA; }
    void SetAGICOLA(double aValue);
    double StateTxBracket() const { return FStateTxBracket; }
    void SetStateTxBracket(double aValue);
    double ConversionTaxBracket() const { return FConversionTaxBracket; }
    void SetConversionTaxBracket(double aValue);
    double PayoutTaxRate() const { return FPayoutTaxRate; }
    void SetPayoutTaxRate(double aValue);
    // An input changed since the last Calculate.
    bool Changed() const { return FChanged; }

    // The federal tax table in use (null without one).
    const TBaseFederalTaxTableModel* TaxTableModel() const { return FTaxTable.get(); }
    // The tax on a conversion of aTaxable in the year aYearOffset years
    // after this one: the average rate, or the federal table's tax on the
    // taxable income (grown AGI less the standard deduction) with and
    // without the conversion plus the state rate.
    Currency ConversionTaxes(int aYearOffset, Currency aTaxable) const;
    // The standard deduction taken off the AGI in that year: the table's
    // basic deduction for its year and filing status, grown with the
    // brackets; 0 with the average-rate method or without a table.
    Currency ConversionStandardDeduction(int aYearOffset) const;

    void Calculate();
    const QStringList& Errors() const { return FErrors; }
    const TRothAnalysisTimes& Months() const { return FMonths; }
    const TRothAnalysisTimes& Years() const { return FYears; }

    // ---- results (0 after a failed calculation) ----
    Currency TotalCurrent() const { return FTotalCurrent; }
    Currency CurrentNonQualBalance() const { return FCurrentNonQualBalance; }
    Currency ConvertedNonQualified() const { return FConvertedNonQualified; }
    Currency ConvertedTaxesToday() const { return FConvertedTaxesToday; }
    Currency TotalConverted() const { return FTotalConverted; }
    Currency ConvertedIRA() const { return FConvertedIRA; }
    Currency ConvertedRoth() const { return FConvertedRoth; }
    Currency TotalFutureNonConvert() const { return FTotalFutureNonConvert; }
    Currency FutureNonConvertIRA() const { return FFutureNonConvertIRA; }
    Currency FutureNonConvertTaxes() const { return FFutureNonConvertTaxes; }
    Currency FutureNonConvertIRAAfterTax() const { return FFutureNonConvertIRAAfterTax; }
    Currency FutureNonConvertNonQual() const { return FFutureNonConvertNonQual; }
    Currency TotalFutureConverted() const { return FTotalFutureConverted; }
    Currency FutureConvertRoth() const { return FFutureConvertRoth; }
    Currency FutureConvertNonQualified() const { return FFutureConvertNonQualified; }
    Currency FutureConvertIRA() const { return FFutureConvertIRA; }
    Currency TotalIRARMD() const { return FTotalIRARMD; }
    Currency TotalCOnvertedRMD() const { return FTotalCOnvertedRMD; }
    int YearsToConvert() const { return FYearsToConvert; }
    Currency RothAfterConversion() const { return FRothAfterConversion; }
    // The first year an RMD is taken (the law's start age, never this year).
    int FirstRMDYear() const { return FFirstRMDYear; }
    // The IRA of the convert scenario is empty at the end of the horizon
    // (there are rows, and the last row's convert IRA is 0).
    bool FullyConverted() const;

    // The overview grid's cell (rows 0 to 3, columns 0 to 4): amounts
    // without cents, "N/A" where a scenario has no such value, "--" for a
    // cell outside the grid.
    QString OverviewCell(int aRow, int aColumn) const;

private:
    void Clear();
    bool Validate();
    void Project();
    void FundNonQualified(int aLastConversion);
    void Results(int aLastConversion);
    void Change() { FChanged = true; }

    TDateTime FDOB = 0;
    Word FBirthYear = 0;
    Currency FIRABalance;
    Currency FNonDeductibleBalance;
    double FIRAROR = 0;
    double FRothROR = 0;
    double FAfterTaxROR = 0;
    int FGrowthYears = 0;
    TRothConversionTimePeriod FConvertTimePeriod = rctpSingle;
    int FConvertYears = 0;
    Currency FConvertValue;
    bool FShowConvertBonus = false;
    double FRothBonus = 0;
    TRothConversionTaxesPaidBy FTaxesPaidBy = rctpbNonQualified;
    bool FNoTaxDistPenalty = false;
    TRothConversionTaxMethod FTaxMethod = ratmAGI;
    int FFedTaxTblID = 0;
    double FFedTaxTierCOLA = 0;
    Currency FAGI;
    double FAGICOLA = 0;
    double FStateTxBracket = 0;
    double FConversionTaxBracket = 0;
    double FPayoutTaxRate = 0;
    bool FChanged = true;

    std::unique_ptr<TBaseFederalTaxTableModel> FTaxTable;
    QStringList FErrors;
    TRothAnalysisTimes FMonths;
    TRothAnalysisTimes FYears;
    int FFirstRMDYear = 0;

    Currency FTotalCurrent;
    Currency FCurrentNonQualBalance;
    Currency FConvertedNonQualified;
    Currency FConvertedTaxesToday;
    Currency FTotalConverted;
    Currency FConvertedIRA;
    Currency FConvertedRoth;
    Currency FTotalFutureNonConvert;
    Currency FFutureNonConvertIRA;
    Currency FFutureNonConvertTaxes;
    Currency FFutureNonConvertIRAAfterTax;
    Currency FFutureNonConvertNonQual;
    Currency FTotalFutureConverted;
    Currency FFutureConvertRoth;
    Currency FFutureConvertNonQualified;
    Currency FFutureConvertIRA;
    Currency FTotalIRARMD;
    Currency FTotalCOnvertedRMD;
    int FYearsToConvert = 0;
    Currency FRothAfterConversion;
};

// The dates of birth the calculator accepts (its date editor's range).
TDateTime RothConversionMinDOB();
TDateTime RothConversionMaxDOB();
