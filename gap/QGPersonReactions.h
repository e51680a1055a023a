#pragma once
// What an edit of one person's Gap Analysis input does to the other
// values: the data checks and reactions of the person fields as functions
// of plain values. The widgets call them when an editor is left or a
// choice changes, then show the result.
//
//     const TQGDOECheck check = QGCheckDateOfEntry(input, facts, today, csClient);
//     if (check.Changed)
//         input.EnteredPlanDate = check.Date;     // and show check.Message
//
// Dates are TDateTime; "today" is given by the caller (the program's clock).
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "gap/QGPersonInput.h"
#include "gap/QGPersonVisibility.h"

#include <QString>

// The date of birth forced into QGMinDOB..QGMaxDOB (a date below is the
// lower bound, above the upper).
TDateTime QGClampDOB(TDateTime aDOB);

// The retirement date the date-of-entry check uses: the last day of the
// retirement month in the year the person reaches the retirement age.
TDateTime QGRetireDate(TDateTime aDOB, int aRetireAge, int aRetireMonth);

// The allowed range of a date of entry: from the date of birth plus 180
// months to the smallest of the retirement date, the date of birth plus
// 1080 months and today.
struct TQGDateRange
{
    TDateTime Min = 0;
    TDateTime Max = 0;
};
TQGDateRange QGDOERange(TDateTime aDOB, int aRetireAge, int aRetireMonth, TDateTime aToday);

// The date-of-entry check after the date of birth, the retirement age or
// month changed and after loading: only with a date of entry, a date of
// birth and a DB plan or a DC plan that requires a date of entry. A date
// after the latest is set to it, one before the earliest to the earliest,
// each with its message (for the error box titled QGDOEErrorTitle).
struct TQGDOECheck
{
    bool Applies = false;
    TQGDateRange Range;
    bool Changed = false;
    TDateTime Date = 0;
    QString Message;
};
inline constexpr const char* QGDOEErrorTitle = "Employement Date Range Error";
TQGDOECheck QGCheckDateOfEntry(const TQGPersonInput& aInput, const TQGPlanFacts& aPlan, TDateTime aToday,
                               TClientSpouse aCS);

// A plan change: the new id; a plan without the YOS-date method takes the
// date-of-entry method. Answers whether anything changed.
bool QGPlanChanged(TQGPersonInput& aInput, int aPlanID, const TQGPlanFacts& aNewPlan);

// A payout method change: the rate is held to the new method's range
// (annuity rate up to 50, a rate of return up to 12), the payout percent to
// its maximum (100 for percent of account, 0 for market responsive).
// Answers whether the method changed.
bool QGPayoutMethodChanged(TQGPersonInput& aInput, TRetirePayoutMethod aMethod);

// A date-of-birth change: the new date (clamped), then the date-of-entry
// check (QGCheckDateOfEntry) by the caller.
void QGDOBChanged(TQGPersonInput& aInput, TDateTime aDOB);

// The raise paycheck is held to 1..PayPerYear (also when the paychecks a
// year change).
int QGRaiseCheckNo(int aRaiseCheckNo, int aPayPerYear);

// The contribution menu: which contribution it edits.
enum TDCContribTime
{
    dcctToday = 0,
    dcctFuture = 1
};
enum TDCActType
{
    dcatPreTax = 0,
    dcatRoth = 1
};

// The state of the contribution menu for a part and a time.
struct TQGContribMenuState
{
    QString MethodCaption;   // "Current Contribution Method" / "Future Contribution Method"
    TRetireActDepMethod Method = radmPercentOfPay;
    bool ShowChangeFuture = false;   // "&Change Future Contributions" listed
    bool ChangeFutureDown = false;
    bool ShowIncrease = false;       // the increase and limit items listed
    bool IncreaseEnabled = false;
    bool LimitEnabled = false;       // the limit items and "&Has Maximum Contribution"
    TSavingsActDepIncMethod IncMethod = sadimNone;
    TSavingsActIncLimiitMethod LimitMethod = saditYears;
    bool HasMaxContrib = false;
};
TQGContribMenuState QGContribMenuState(const TQGContribPart& aPart, TDCContribTime aTime);

// The menu's clicks; each answers whether a value changed (a change signal).
bool QGSetContribMethod(TQGContribPart& aPart, TDCContribTime aTime, TRetireActDepMethod aMethod);
bool QGSetIncMethod(TQGContribPart& aPart, TSavingsActDepIncMethod aMethod);
bool QGSetChangeFuture(TQGContribPart& aPart, bool aValue);
bool QGSetIncLimitMethod(TQGContribPart& aPart, TSavingsActIncLimiitMethod aMethod);
bool QGSetHasMaxContrib(TQGContribPart& aPart, bool aValue);
