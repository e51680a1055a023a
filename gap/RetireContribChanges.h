#pragma once
// The decisions of an account's contribution editors, without widgets:
//
// - ContribEditorsLayout: which prompts of the contribution editors show,
//   which choices the method and limit-type lists offer and what the future
//   method becomes, from the values the editors hold;
// - InitNewContribChange: the first values of a change the agent adds to
//   the grid of detailed changes (a year after today or after the latest
//   change, keyed by the list's kind of trigger);
// - TRetireContribChangeDataSource: the grid of detailed changes read and
//   written by record and column, with the checks that keep bad input out
//   (a past age, year or date, two changes on one day, a negative or too
//   large contribution): a refused value leaves the change as it was.
//
//     TContribEditorsState state;             // the values of the editors
//     state.ContribMethod = radmDollar;
//     state.AnnualIncMethod = sadimIncContribValue;
//     const TContribEditorsLayout shown = ContribEditorsLayout(state);
//     shown.IncDollar;                        // "Annual Dollar Increase in Each Deposit"
//
//     TRetireContribChangeDataSource grid(&events, config);
//     QString error = grid.SetValue(0, ccciAge, 45.0);   // "... already 46.2 ..."
//
// Model code: QtCore only.
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ContribConfig.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <QVariant>
#include <functional>

class TRetirePersonBase;

// The limit-type value of "(None)": no account type sets limits.
inline constexpr int NoContribLimitType = -100;
// The limit type chosen when "(None)" is withdrawn: the 401(k).
inline constexpr int DefaultContribLimitType = 2;
// The last day a change may fall on: 31 December 2099.
inline constexpr TDateTime LastContribChangeDate = 73050;

// Whether "Maximum" may be chosen as a contribution method: only in the
// standard input and with an account type that sets the limits.
bool AllowMaxContribMethod(TGapInputMode aMode, int aContribLimitType);
// The method a stored or chosen value stands for: none reads as percent of
// pay, and so does Maximum while it is not allowed.
TRetireActDepMethod ContribMethodFromValue(const QVariant& aValue, bool aAllowMax);

// What the contribution editors hold, as far as the layout depends on it.
struct TContribEditorsState
{
    bool ShowContribsPerYear = true;
    bool ShowContribLimitType = true;
    bool ShowCustomChanges = true;
    TGapInputMode InputMode = gimStandard;
    // The limit-type list has its fund types.
    bool LimitTypesListed = true;
    int ContribLimitType = DefaultContribLimitType;
    TRetireActDepMethod ContribMethod = radmPercentOfPay;
    TRetireActDepMethod FutureContribMethod = radmPercentOfPay;
    // "Change Future Contributions" is checked (shown or not).
    bool ChangeFutureContrib = false;
    TSavingsActDepIncMethod AnnualIncMethod = sadimNone;
    TSavingsActIncLimiitMethod IncLimitMethod = saditYears;
    // "Has Maximum Contribution" is checked.
    bool HasMaxContrib = false;
    // A detailed change uses the Maximum method.
    bool ChangesUseMaximum = false;
    // The "Max. Increase" and "Max. Contribution" of the method in effect.
    double DepIncMaxValue = 0;
    double MaxContribValue = 0;
};

// What the editors show and offer for a state.
struct TContribEditorsLayout
{
    bool LimitType = false;
    // "(None)" is offered as limit type.
    bool OfferNoLimitType = false;
    // The limit type held "(None)", which is withdrawn: the 401(k) is chosen.
    bool LimitTypeReset = false;
    bool OfferMaximum = false;
    bool ContribsPerYear = false;
    bool ContribPercent = false;
    bool ContribDollar = false;
    bool ChangeFuture = false;
    // A future change is in effect (shown and checked).
    bool FutureChange = false;
    bool YearsBeforeChange = false;
    bool FutureMethod = false;
    bool FuturePercent = false;
    bool FutureDollar = false;
    // The future method follows the current one unless a future change is
    // in effect.
    TRetireActDepMethod FutureContribMethod = radmPercentOfPay;
    // The method the increase and its limits apply to.
    TRetireActDepMethod IncreaseMethod = radmPercentOfPay;
    bool OfferCustomize = true;
    bool IncMethod = false;
    // "Annual Increase in Percent" (percentage points of pay).
    bool IncPercent = false;
    bool IncDollar = false;
    // "Annual Percentage Increase" (compound).
    bool IncPercentage = false;
    bool IncLimitMethod = false;
    bool DepIncYears = false;
    bool DepIncMaxDollar = false;
    bool DepIncMaxPercent = false;
    // The shown "Max. Increase" is 0.
    bool DepIncMaxError = false;
    bool HasMaxContrib = false;
    bool MaxContribDollar = false;
    bool MaxContribPercent = false;
    bool MaxContribError = false;
    bool Detail = false;
};

TContribEditorsLayout ContribEditorsLayout(const TContribEditorsState& aState);

// The first values of a change added to aEvents (aEvent is already in the
// list or about to be): a year after today or after the latest other
// change, at most 31 December 2099, keyed by aType (an age of aPerson, 40
// without one), no contribution.
void InitNewContribChange(TContribChangeEvent& aEvent, const TContribChangeEvents& aEvents,
                          TContribChangesEventTypes aType, TRetirePersonBase* aPerson, TDateTime aToday);

// The columns of the grid of detailed changes, in the order of its items.
enum TContribChangeColumn
{
    ccciAge = 0,
    ccciCalendarYear = 1,
    ccciDate = 2,
    ccciYears = 3,
    ccciContribMethod = 4,
    ccciValue = 5
};
inline constexpr int ContribChangeColumnCount = 6;

// The highest contributions the editors take.
inline constexpr double MaxContribPercentValue = 90;
inline constexpr double MaxContribDollarValue = 999999;

// The detailed changes as grid records (list positions) and items (the
// columns above). The configuration gives the kind of trigger and the
// person, brings new and edited changes up to date and hears of changes.
class TRetireContribChangeDataSource
{
public:
    TRetireContribChangeDataSource(TContribChangeEvents* aEvents, TBaseContribConfig* aConfig,
                                   std::function<TRetirePersonBase*()> aPerson);

    TContribChangeEvents* Events() const { return FEvents; }
    void SetEvents(TContribChangeEvents* aEvents) { FEvents = aEvents; }

    int GetRecordCount() const;
    // Null outside the list; the value of a Maximum change is null.
    QVariant GetValue(int aRecord, int aItem) const;
    // Stores a value (null: the column's default). Outside the list nothing
    // happens. A value the checks refuse leaves the change as it was and
    // gives the reason; empty when stored.
    QString SetValue(int aRecord, int aItem, const QVariant& aValue);
    // A new change at the end of the list (initialised and sorted in by the
    // list); its position.
    int AppendRecord();
    int InsertRecord(int aRecord);
    void DeleteRecord(int aRecord);

    // The reason a change of the list cannot stand (a past trigger, a
    // second change on its day, a negative or too large contribution);
    // empty when it can.
    QString CheckChange(const TContribChangeEvent& aEvent, int aSkipRecord) const;
    // The trigger alone (past, after 2099, a day taken by another change
    // than the one at aSkipRecord), and the contribution alone.
    QString CheckTrigger(const TContribChangeEvent& aEvent, int aSkipRecord) const;
    static QString CheckContrib(const TContribChangeEvent& aEvent);

private:
    TContribChangeEvents* FEvents;
    TBaseContribConfig* FConfig;
    std::function<TRetirePersonBase*()> FPerson;
};
