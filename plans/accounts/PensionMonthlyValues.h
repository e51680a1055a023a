#pragma once
// The rows of a what-if income run of a defined-benefit account: one row per
// month end with both ages and the month's income, kept in the order added
// (ascending dates when the account fills the list), with totals and a
// lookup by date.
//
//   TPensionMonthlyValuesList rows;
//   rows.Add(0, false, EncodeDate(2030, 1, 31), 62.1, 60.4, Currency(1000));
//   rows.Add(28, false, EncodeDate(2030, 2, 28), 62.2, 60.5, Currency(1000));
//   rows.TotalIncome();                              // 2,000
//   rows.IncomeThroughDate(EncodeDate(2030, 2, 15)); // 1,000
//   rows.ItemByDate(EncodeDate(2030, 2, 28));        // the second row
//
// Contract:
// - IncomeThroughDate sums the rows from the first up to, not including,
//   the first row dated after the date.
// - ItemByDate searches by halves and so expects ascending dates; it
//   returns null when no row has exactly that date.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

template <class T>
class TFields;

class TPensionMonthlyValues
{
public:
    static const TFields<TPensionMonthlyValues>& Fields();

    explicit TPensionMonthlyValues(TDateTime aDate) : FDate(aDate) {}

    TDateTime Date() const { return FDate; }
    double SpousesAge() const { return FSpousesAge; }
    double ClientsAge() const { return FClientsAge; }
    Currency Income() const { return FIncome; }
    // Days since the previous row; 0 for the first row.
    int DayCount() const { return FDayCount; }
    bool IsLeapYear() const { return FIsLeapYear; }

private:
    friend class TPensionMonthlyValuesList;

    TDateTime FDate;
    double FSpousesAge = 0;
    double FClientsAge = 0;
    Currency FIncome;
    int FDayCount = 0;
    bool FIsLeapYear = false;
};

class TPensionMonthlyValuesList : public TObjectList<TPensionMonthlyValues>
{
public:
    using TObjectList<TPensionMonthlyValues>::Add;

    // Creates the row with these values, appends it and returns it.
    TPensionMonthlyValues* Add(int aDayCount, bool aIsLeapYear, TDateTime aDate, double aClientsAge, double aSpousesAge,
                               Currency aIncome);

    Currency TotalIncome() const;
    Currency IncomeThroughDate(TDateTime aDate) const;
    TPensionMonthlyValues* ItemByDate(TDateTime aDate) const;
};
