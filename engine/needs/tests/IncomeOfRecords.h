#pragma once
// The income of a period's account list as its records hold it, summed
// record by record: what the list's kept totals must equal.
#include "engine/needs/MonthlyMoneyTable.h"

// What the records of aList hold of the request types aInclude and aExclude
// pass (an empty aInclude passes every type), pre-tax or after tax.
inline Currency IncomeOfRecords(const TRetireAccountIncomes& aList, const TRetireAccountRequestTypeSet& aInclude,
                                const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aTaxType)
{
    Currency total;
    for (const TRetireAccountIncome* record : aList)
        for (const TRetireActTaxInfo& info : record->CashFlowTypes())
        {
            const TRetireAccountRequestType type = info.RequestType();
            if ((!aInclude.IsEmpty() && !aInclude.Contains(type)) || (!aExclude.IsEmpty() && aExclude.Contains(type)))
                continue;
            total += aTaxType == rittPreTax ? info.PreTaxIncome() : info.TaxableAfterTaxIncome() + info.NonTaxableIncome();
        }
    return total;
}
