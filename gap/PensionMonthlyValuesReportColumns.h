#pragma once
// Which columns the monthly values reports print for a projection: the
// row descriptions (year, date, ages, needs, special expenses), then per
// person the plan accounts, then the savings, known-income and lump-sum
// accounts, the side fund and the totals, in the order the grid shows them;
// and the summary's ages, need, total income and shortfall. The window
// gathers its options and hands the columns to the report data module.
//
//     TMonthlyValuesReportOptions options;
//     options.AgeOption = ryghacClientSpouseOneClm;
//     dm.Reset();
//     AddMonthlyValuesDetailColumns(dm, calcs, calcs.RetireValues().AnnualValues(), options);
//     AddMonthlyValuesSummaryColumns(dm, calcs, calcs.RetireValues().AnnualValues(), options);
//     dm.PreparePrint(periods.Count(), true, true, 9.5625);
#include "core/SetupPensionClass.h"

#include <QList>
#include <QPair>
#include <QString>

class TRetireCalcs;
class TRetireValuesTimePeriods;
class TdmPensionMonthlyValuesPrint;

struct TMonthlyValuesReportOptions
{
    bool ShowYear = false;   // the year column (a debugging aid)
    bool ShowDate = true;
    TRetireYearsGridRowHeaderAgeConfig AgeOption = ryghacClientSpouseOneClm;
    // The dollar need model, or the one-column option: one need column.
    bool NeedInOneColumn = false;
    TShowSpecialExpenses ShowSpecialExpenses = sseInIneed;
    // The custom expenses the need model has (ID, name), in grid order;
    // none: no special-expense columns.
    QList<QPair<int, QString>> SpecialExpenses;
    bool IncludeExcessIncome = true;
    bool ShowSideFund = false;
    bool ShowTotalIncome = true;
    bool ShowIgnoredIncome = false;
};

void AddMonthlyValuesDetailColumns(TdmPensionMonthlyValuesPrint& aDM, TRetireCalcs& aCalcs,
                                   TRetireValuesTimePeriods& aPeriods, const TMonthlyValuesReportOptions& aOptions);
void AddMonthlyValuesSummaryColumns(TdmPensionMonthlyValuesPrint& aDM, TRetireCalcs& aCalcs,
                                    TRetireValuesTimePeriods& aPeriods, const TMonthlyValuesReportOptions& aOptions);

// "Estimated Annual Retirement Needs and Incomes" (aSummary: "... Need and
// Income") for the display word "Annual", "Average Monthly" or "Monthly".
QString MonthlyValuesReportTitle(const QString& aDisplayWord, bool aSummary);
