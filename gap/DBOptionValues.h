#pragma once
// What a defined-benefit plan pays when retirement moves: for a few
// retirement dates around the planned one (years before and after, and the
// plan's earliest dates), the primary option's value and how it was
// calculated, its change against the planned date, the early-retirement
// penalty, the survivor options' values and the plan's comparison values.
// One TRetirementAgeValues is one date (one grid column); the list holds
// the columns in date order with the option names.
//
//     TRetirementAgeValuesList list;
//     TDBOptionValuesOutcome out;
//     CalcDBOptionValues(person, {}, list, out);   // person back as planned
//     list[0]->GetDisplayValueByIdx(dbovMonthlyAnnuity);
//
// TDBOptionRows turns the list and the page's switches into the grid's
// rows (value identifiers grouped in categories). Window thread only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "plans/accounts/PensionAccount.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDBAccount;
class TRetirePersonBase;

// Value identifiers of the grid's and the report's rows.
enum TDBOptionValueID
{
    dbovDate = 0,
    dbovAge = 1,
    dbovYOS = 2,
    dbovFAS = 3,
    dbovPercentCrediting = 4,
    dbovPrePenalty = 5,
    dbovPenaltyDollar = 6,
    dbovPenaltyPercent = 7,
    dbovDelayedAge = 8,
    dbovAnnualAnnuity = 9,
    dbovAnnualChange = 10,
    dbovMonthlyAnnuity = 11,
    dbovMonthlyChange = 12,
    dbovPercentChange = 13,
    // 100 + 4k + f: survivor option k, f 0 annual value, 1 annual cost,
    // 2 monthly value, 3 monthly cost.
    dbovSurvivorBase = 100,
    // 50000 + the comparison's identifier.
    dbovComparisonBase = 50000
};

class TSurvivorAnnuity
{
public:
    Currency MonthlyCost;
    Currency MonthlyAnnuity;
    Currency AnnualCost() const { return MonthlyCost * 12; }
    Currency AnnualAnnuity() const { return MonthlyAnnuity * 12; }
};

class TSurvivorAnnuities : public TObjectList<TSurvivorAnnuity>
{
public:
    // Amounts in dollars, stored as currency.
    TSurvivorAnnuity* Add(double aMonthlyCost, double aMonthlyAnnuity);
};

class TRetirementAgeValues
{
public:
    explicit TRetirementAgeValues(bool aIsCurrent = false) : IsCurrent(aIsCurrent) {}

    bool IsCurrent = false;
    QString Caption;
    TDateTime Date = 0;
    double Age = 0;
    double DelayedAge = 0;   // 0: not shown
    double YOS = 0;
    double FAS = 0;
    double PercentCrediting = 0;
    Currency AnnualAnnuityPrePenalty;
    Currency PenaltyDollar;
    double PenaltyPercent = 0;
    double MonthlyAnnuity = 0;
    Currency MonthlyAnnuityChange;
    double PercentageChange = 0;
    double AnnualAnnuity() const { return MonthlyAnnuity * 12; }
    double AnnualAnnuityChange() const { return MonthlyAnnuityChange.ToDouble() * 12; }
    TSurvivorAnnuities& SurvivorAnnuities() { return FSurvivorAnnuities; }
    const TSurvivorAnnuities& SurvivorAnnuities() const { return FSurvivorAnnuities; }
    TPensionComparisons& Comparisons() { return FComparisons; }
    const TPensionComparisons& Comparisons() const { return FComparisons; }

    // The text of a value identifier: money in whole dollars, "N/A" for the
    // changes of the planned column, "Not Available" for a survivor option
    // the column lacks, "N/A" for a comparison it lacks, empty otherwise.
    QString GetDisplayValueByIdx(int aIdx) const;

private:
    TSurvivorAnnuities FSurvivorAnnuities;
    TPensionComparisons FComparisons;
};

class TRetirementAgeValuesList : public TObjectList<TRetirementAgeValues>
{
public:
    QString PrimaryOptionName;
    QStringList OptionNames;   // the survivor options, in order
    TPensionComparisons& Comparisons() { return FComparisons; }
    const TPensionComparisons& Comparisons() const { return FComparisons; }

    // The columns, the option names and the comparisons.
    void Clear();
    TRetirementAgeValues* Add(bool aIsCurrent);
    // aMonthlyValue is stored in MonthlyAnnuity as dollars.
    TRetirementAgeValues* Add(bool aIsCurrent, TDateTime aDate, double aAge, double aDelayedAge, double aYOS,
                              double aFAS, Currency aPrePenaltyValue, Currency aPenaltyDollar, double aPenaltyPercent,
                              double aPercentageChange, Currency aMonthlyValue, Currency aMonthlyChange,
                              double aPercentCrediting);
    // The first planned column; -1 when none.
    int CurrentColumnIdx() const;
    // Some column has a penalty above 0.
    bool PenaltyOccurs() const;

private:
    TPensionComparisons FComparisons;
};

// The page's choices that decide which dates and rows are computed.
struct TDBOptionDatesChoice
{
    int YearsBefore = 3;
    int YearsAfter = 3;
    bool ShowKeyYears = true;
    bool PenaltyOnlyIfValue = true;
    bool ShowComparisons = true;
};

// What a computation found besides the columns.
struct TDBOptionValuesOutcome
{
    bool HasDBPlan = false;
    bool ShowPenalties = false;
    bool ShowDelayedAge = false;
    QStringList Footnotes;
    TDBAccount* Account = nullptr;
};

inline const QString NoDBPlanText = QStringLiteral("Analysis can only be provided for a defined benefit plan.");
// More years than this are never stepped through: nine dates at most are
// kept anyway.
inline constexpr int MaxDBOptionYears = 40;

// The person's defined-benefit account; null when the person has none (or
// is not a plan person).
TDBAccount* PersonDBAccount(TRetirePersonBase* aPerson);

// The dates of the columns, before sorting: the earliest dates (aEarly with
// penalty, 0 for none, aNormal without), the planned date, the years
// before (after aEarly) and after, at most nine; then sorted and unique.
// aEarlyInFuture and aNormalInFuture say the earliest dates are still to
// come (else they were moved to aToday's month end).
struct TDBOptionDates
{
    std::vector<TDateTime> Dates;
    TDateTime Early = 0;
    TDateTime Normal = 0;
    bool EarlyToCome = false;
    bool NormalToCome = false;
};
TDBOptionDates DBOptionDates(TDateTime aEarly, TDateTime aNormal, TDateTime aPlanned, TDateTime aToday,
                             const TDBOptionDatesChoice& aChoice);
// "Planned Retirement", "Normal", "Earliest" or "1 Year 6 Months Before".
QString DBOptionColumnCaption(TDateTime aDate, const TDBOptionDates& aDates, TDateTime aPlanned);

// The delayed start age a federal plan shows in each column, the columns'
// retirement ages in date order: aDelayedAge while the age is below it,
// 0 from the first column that reaches it on (and in every column when
// aDelayedAge is 0).
std::vector<double> DBOptionDelayedAges(const std::vector<double>& aAges, double aDelayedAge);

// Fills aList for aPerson: clears it, and for a person with a
// defined-benefit plan adds one column per date with the values
// recalculated at that date. The person and the account are always back in
// their planned state afterwards (date, elected option, deferred election).
void CalcDBOptionValues(TRetirePersonBase* aPerson, const TDBOptionDatesChoice& aChoice,
                        TRetirementAgeValuesList& aList, TDBOptionValuesOutcome& aOutcome);

// Which money rows show.
enum TDBPlanGridData { dbpgdAnnualAndMonthly, dbpgdAnnual, dbpgdMonthly };

// One row of the grid: its value identifier and its category.
struct TCategoryItem
{
    int ItemID = 0;
    int CategoryIdx = 0;
};

// The grid's rows for the page's switches.
class TDBOptionRows
{
public:
    TDBPlanGridData DisplayValues = dbpgdMonthly;
    bool ShowDate = true;
    bool ShowCalcValues = true;
    bool ShowPenalties = false;
    bool ShowPenaltyDollar = true;
    bool ShowPenaltyPercent = true;
    bool ShowDelayedAge = false;
    bool ShowAltOptions = true;
    bool ShowPensionComparisons = true;

    // Rebuilds the rows and the fourteen headers (the plan's terms replace
    // the FAS and crediting captions when aAct is given).
    void Build(const TRetirementAgeValuesList& aData, TDBAccount* aAct);
    const std::vector<TCategoryItem>& Rows() const { return FRows; }
    // The caption of a row identifier; "Unknown row header: n" for none.
    QString RowHeader(int aItemID, const TRetirementAgeValuesList& aData) const;
    // The caption of a category: "Calculations", a comparison category, the
    // primary option, a survivor option; "Unknown Values: n" otherwise.
    QString CategoryText(int aCategory, const TRetirementAgeValuesList& aData) const;

private:
    std::vector<TCategoryItem> FRows;
    QStringList FHeaders;
    int FComparisonCategories = 0;
};
