#pragma once
// What the pre-tax and Roth parts of a defined-contribution account share:
// the change rule of their setters, the contribution values by
// method, the contribution terms in force at a paycheck, the increases'
// anniversary and the owner's label. Internal to the DC account units.
#include "core/NumberRoutines.h"
#include "core/PensionTypes.h"
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RMDCalc.h"
#include "plans/contrib/ContribTypes.h"

#include <QString>
#include <type_traits>

namespace dc_account {

// The setters' change rule (core's StoreIfDiffers).
template <class T>
bool StoreIfChanged(T& aField, const T& aValue)
{
    return StoreIfDiffers(aField, aValue);
}

inline bool ContribHasValue(TRetireActDepMethod aMethod, double aPercent, Currency aDollar)
{
    switch (aMethod)
    {
    case radmPercentOfPay: return aPercent > 0;
    case radmDollar: return aDollar > Currency();
    case radmMaximum: return true;
    }
    return false;
}

inline double ContribValueOf(TRetireActDepMethod aMethod, double aPercent, Currency aDollar)
{
    switch (aMethod)
    {
    case radmPercentOfPay: return aPercent;
    case radmDollar: return aDollar.ToDouble();
    default: return 0;
    }
}

// The person's pay of one paycheck.
inline Currency PaycheckAmountOf(const TRetirePersonBase* aPerson)
{
    if (!aPerson)
        return Currency();
    return aPerson->PayrollIncome();
}

// The contribution of one paycheck in dollars.
inline Currency DollarContribOf(TRetireActDepMethod aMethod, double aPercent, Currency aDollar,
                                const TRetirePersonBase* aPerson)
{
    if (aMethod == radmDollar)
        return aDollar;
    return RoundCurrencyToCents(Currency(PaycheckAmountOf(aPerson).ToDouble() * aPercent / 100));
}

// The method in force at aDate: the event's, else aMethod.
inline TRetireActDepMethod MethodForDate(TRetireActDepMethod aMethod, const TCustomContribConfig& aChanges,
                                         TDateTime aDate)
{
    if (aChanges.Events().Count() == 0)
        return aMethod;
    if (const TContribChangeEvent* e = aChanges.Events().GetEventForDate(aDate))
        return e->ContribMethod();
    return aMethod;
}

// The contribution terms of a paycheck: those of the change event in force
// when the increases are customised and one is, else the account's own.
struct TElectiveTerms
{
    TRetireActDepMethod Method = radmPercentOfPay;
    double Percent = 0;
    Currency Dollar;
    const TCashContribDepositInc* IncInfo = nullptr;
    TDateTime BaseIncDate = 0;
};

inline TElectiveTerms ElectiveTermsFor(TDateTime aDate, TRetireActDepMethod aMethod, double aPercent, Currency aDollar,
                                       const TCashContribDepositInc& aIncInfo, const TCustomContribConfig& aChanges)
{
    if (aIncInfo.Method() == sadimCustomize)
        if (const TContribChangeEvent* e = aChanges.Events().GetEventForDate(aDate))
            return {e->ContribMethod(), e->PercentContrib(), e->DollarContrib(), &e->IncInfo(), e->Date() + 1};
    // Only increases in value or by a percentage count their years from
    // the day after today; the clock is not read for every paycheck of
    // the others, which never look at the date.
    const TSavingsActDepIncMethod method = aIncInfo.Method();
    const bool countsFromToday = method == sadimIncContribValue || method == sadimIncContribPercent;
    return {aMethod, aPercent, aDollar, &aIncInfo, countsFromToday ? Date() + 1 : 0};
}

// Increases count their years from the day after the owner's raise; the
// calculation's own bookkeeping is no change of the account.
inline void PrepareIncreases(TCashContribDepositInc& aIncInfo, TCustomContribConfig& aChanges,
                             TRetirePersonBase* aPerson)
{
    if (!aPerson)
        return;
    const TDateTime anchor = aPerson->RaiseDate() + 1;
    const TNotifyEvent incHandler = aIncInfo.OnChange();
    aIncInfo.SetOnChange({});
    aIncInfo.SetIncDate(anchor);
    aIncInfo.SetOnChange(incHandler);
    const TNotifyEvent eventsHandler = aChanges.OnChange();
    aChanges.SetOnChange({});
    aChanges.Events().SetIncDate(anchor);
    aChanges.SetOnChange(eventsHandler);
}

}   // namespace dc_account
