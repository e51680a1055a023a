#include "plans/accounts/PensionMonthlyValues.h"

#include "core/types/Fields.h"

using namespace Qt::StringLiterals;

const TFields<TPensionMonthlyValues>& TPensionMonthlyValues::Fields()
{
    using F = TFieldRow<TPensionMonthlyValues>;
    using A = TPensionMonthlyValues;
    static const TFields<TPensionMonthlyValues> fields{
        F{u"Date"_s, TFieldKind::Date, &A::Date, nullptr, u"Date"_s, u"mm/dd/yyyy"_s}.NotStored(),
        F{u"ClientsAge"_s, &A::ClientsAge, nullptr, u"Client's Age"_s, u"0.00"_s}.NotStored(),
        F{u"SpousesAge"_s, &A::SpousesAge, nullptr, u"Spouse's Age"_s, u"0.00"_s}.NotStored(),
        F{u"Income"_s, &A::Income, nullptr, u"Income"_s, u"$,0.00"_s}.NotStored(),
    };
    return fields;
}

TPensionMonthlyValues* TPensionMonthlyValuesList::Add(int aDayCount, bool aIsLeapYear, TDateTime aDate,
                                                      double aClientsAge, double aSpousesAge, Currency aIncome)
{
    auto* row = new TPensionMonthlyValues(aDate);
    row->FDayCount = aDayCount;
    row->FIsLeapYear = aIsLeapYear;
    row->FClientsAge = aClientsAge;
    row->FSpousesAge = aSpousesAge;
    row->FIncome = aIncome;
    Add(row);
    return row;
}

Currency TPensionMonthlyValuesList::TotalIncome() const
{
    Currency total;
    for (const TPensionMonthlyValues* row : *this)
        total += row->Income();
    return total;
}

Currency TPensionMonthlyValuesList::IncomeThroughDate(TDateTime aDate) const
{
    Currency total;
    for (const TPensionMonthlyValues* row : *this)
    {
        if (row->Date() > aDate)
            break;
        total += row->Income();
    }
    return total;
}

TPensionMonthlyValues* TPensionMonthlyValuesList::ItemByDate(TDateTime aDate) const
{
    if (IsEmpty() || aDate < First()->Date())
        return nullptr;
    if (aDate == First()->Date())
        return First();
    int hi = Count() - 1;
    if (aDate > Items(hi)->Date())
        return nullptr;
    if (aDate == Items(hi)->Date())
        return Items(hi);
    int lo = 0;
    while (hi - lo > 1)
    {
        const int mid = lo + (hi - lo) / 2;
        TPensionMonthlyValues* row = Items(mid);
        if (aDate < row->Date())
            hi = mid;
        else if (aDate > row->Date())
            lo = mid;
        else
            return row;
    }
    return nullptr;
}
