#pragma once
// Tables built in memory for the tax model's tests: the federal withholding
// table's 2024 "Married" schedule for a W-4 with the multiple-jobs box
// checked (IRS Publication 15-T, 2024, Worksheet 1A), which the calculation's
// worked example uses.
#include "paycheck/TaxTables.h"

#include <vector>

struct TTestBracket
{
    double High;   // -1: no upper limit
    double Subtract;
    double Percent;
    double BaseTax;
};

// Adds the brackets as the manager does: each one's low end is the top of
// the one before it.
inline void AddTestBrackets(TTaxStatus& aStatus, const std::vector<TTestBracket>& aBrackets)
{
    Currency low;
    int id = 1;
    for (const TTestBracket& b : aBrackets)
    {
        aStatus.TaxBrackets().Add(id++, low, Currency(b.High), Currency(b.Subtract), b.Percent, Currency(b.BaseTax));
        low = Currency(b.High);
    }
}

inline const std::vector<TTestBracket>& MarriedCheckbox2024()
{
    static const std::vector<TTestBracket> brackets{
        {14600, 0, 0, 0},
        {26200, 14600, 10, 0},
        {61750, 26200, 12, 1160},
        {115125, 61750, 22, 5426},
        {206550, 115125, 24, 17168.5},
        {258325, 206550, 32, 39110.5},
        {380200, 258325, 35, 55678.5},
        {-1, 380200, 37, 98334.75},
    };
    return brackets;
}

// Table aID ("Federal Withholding") with one year (aYearID, aDescription)
// holding status "Married" ("M") on the 2024 schedule, appended to aTables.
inline TTaxTable* AddTestFederalTable(TTaxTables& aTables, int aID = 88, int aYearID = 1,
                                      const QString& aDescription = QStringLiteral("2024"))
{
    auto* table = new TTaxTable(aID);
    table->TableName = QStringLiteral("Federal Withholding");
    table->TableAbbr = QStringLiteral("FE");
    aTables.Add(table);
    TTaxYear* year = table->Years().Add(aYearID, aDescription);
    TTaxStatus* married = year->Statuses().Add(0);
    married->StatusName = QStringLiteral("Married");
    married->StatusAbbr = QStringLiteral("M");
    AddTestBrackets(*married, MarriedCheckbox2024());
    return table;
}
