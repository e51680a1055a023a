#pragma once
// The RMD calculator's results as model code, so that the window only shows
// them: the account fed from the inputs, the year rows (the grid, the chart
// and the reports plRMDDetails and plRMDYears) and the summary (the labels
// and the report plRMDCalcs).
//
//   TRMDAccount account;
//   AssignCalcValues(account, info, clientDOB);
//   std::vector<TRMDYearRow> years = RMDYearRows(account, setup);
//   TRMDSummary summary = RMDSummary(account, info);
//
// Money texts are "%.0m" (dollars without cents, "$4,065").
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <QVariant>
#include <vector>

template <class T>
class TFields;
class TRMDAccount;
class TRMDSetup;
class TRMDYear;
struct TRMDInfo;

// One year of the schedule as the grid and the reports show it.
struct TRMDYearRow
{
    // "Client" or "Beneficiary": whose distribution it is.
    QString ClientBene;
    // The calendar year, or the position from 1 (rytSequential).
    int Year = 0;
    Currency AnnualDeposit;
    // 0 (shown empty) when no divisor applies.
    Currency RequiredDistribution;
    Currency StartOfYearBalance;
    Currency EndOfYearBalance;
    Currency InterestEarned;
    // The divisor ("27.4"); empty when none applies.
    QString RMDFactor;
    // Age texts (RMDAgeText); empty for an age of 0 or below.
    QString ClientAge;
    QString BeneAge;
    // The comparison, which no calculation fills: 0 (shown empty).
    double CompareDist = 0;
    double CompareEOYBalance = 0;

    // The model's values behind the texts (not shown): the divisor, and the
    // ages (-1 past that person's life expectancy).
    double Divisor = 0;
    double ClientAgeValue = 0;
    double BeneAgeValue = 0;

    static const TFields<TRMDYearRow>& Fields();
};

// The summary of a calculation (one row).
struct TRMDSummary
{
    // The caption of this year's RMD ("Total Required Minimum Distribution
    // (RMD) this Year" or "RMD the Year Turning 75"); the start age alone
    // when the schedule has no years.
    QString RMDFirstYearLabel;
    // This year's RMD once the start age is reached, else 0.
    Currency RMDFirstYear;
    // The amount under RMDFirstYearLabel ("$4,065"): this year's RMD, or
    // that of the year of reaching the start age.
    QString CurrentRMD;
    QString BenesDOBPic;
    QString ActBalanceLabel;
    QString ActDepIncValuePic;
    Currency TotalYTDDistributions_Calc;
    QString RemainingDistributionLabel;
    QString RemainingDistribution;
    QString Dec311986Balance_Pic;
    QString BenesLifeExpectPic;
    // Years-and-months texts ("73 Years, 6 Months"); the beneficiary's are
    // empty without one.
    QString ClientsAge;
    QString BenesAge;
    QString ClientsLifeExpectAge;
    QString BenesLifeExpectAge;

    static const TFields<TRMDSummary>& Fields();
};

// The account fed from a client's inputs and date of birth: every input of
// the schedule, life expectancies only where entered (not calculated),
// money in whole dollars, the 1986 balance only for a 403(b) account.
void AssignCalcValues(TRMDAccount& aAccount, const TRMDInfo& aInfo, TDateTime aClientDOB);

// Writes the account's calculated life expectancies into the inputs where
// they are calculated and differ by 0.0001 or more (the beneficiary's only
// with one); true when a value changed.
bool UpdateCalculatedLifeExpectancies(TRMDInfo& aInfo, TRMDAccount& aAccount);

// An age as the grid shows it: truncated to hundredths with ",0.00" when
// aFractional, else the whole years.
QString RMDAgeText(double aAge, bool aFractional);

// The year rows of a calculated account.
std::vector<TRMDYearRow> RMDYearRows(TRMDAccount& aAccount, const TRMDSetup& aSetup);

// The summary of a calculated account and its inputs.
TRMDSummary RMDSummary(TRMDAccount& aAccount, const TRMDInfo& aInfo);

// A field of the report pipeline plRMDYears for a year row: "Year", "Age"
// (the client's, "-" for 0 or below, and with a beneficiary "/" and the
// beneficiary's), "RMDFactor" ("%.1f" trimmed: "27"; null without a
// divisor), "BOYBalance", "InterestEarned", "EOYBalance", "RMD" (null for
// none), "CompareDist" (null for none), "CompareBalance", "Deposits"; any
// case. Null for any other name.
QVariant RMDYearValue(const TRMDYearRow& aRow, const QString& aFieldName, bool aFractional, bool aHasBene);
