#pragma once
// The arithmetic of a defined-benefit account's final average salary (FAS)
// and crediting percent, apart from the account: what a plan's crediting
// rules (TDBCrediting) make of a person's pay, age and service. The account
// (TDBAccount) runs its scripts around these steps and keeps the results;
// scripts and tests may call them on their own.
//
//   TDBCreditingPoint at;
//   at.Age = 62.5;                  // 30/360 age at the crediting date
//   at.YOS = 25;                    // crediting years of service
//   TDBCreditingFigures f = TierCrediting(*rules, at);
//   double percent = RoundCreditingPercent(CapCreditingPercent(*rules, f.CreditingValue, capped));
//   Currency exact = FASExactFor(person, *rules, -1, 0, addFunds);   // -1: the retirement date
//
// Contract:
// - Percents are doubles in percent (2.0 is 2 %); money is Currency, rounded
//   to cents half to even where a step says so.
// - TierCrediting raises ERetirePlanException "Crediting Method Undefined
//   [%d:]" for a method number above 10, and Exception "undefined prorate
//   method: %d" for an age crediting with a prorate method above 4. Any other
//   input gives figures (0 where no tier matches), never an error.
// - The Social Security integrated method (dbcmISS) needs the account's FAS
//   and its integration object: TierCrediting leaves its figures at 0.
// - The FAS routines read the person's pay, raises and retirement date; a
//   date below 0 stands for the person's retirement date.
//
// QtCore only; window thread (the person caches its dates).
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>

class TDBCrediting;
class TDBCreditingAgeTable;
class TEmploymentHistory;
class TRetirePersonBase;

// Where the crediting is evaluated.
struct TDBCreditingPoint
{
    double Age = 0;                                // 30/360 age at the crediting date
    double YOS = 0;                                // crediting years of service
    TDateTime CreditingDate = 0;                   // the benefit start, moved back by adjustment months
    TDateTime DOE = 0;                             // date of employment
    double AddCreditingYOS = 0;                    // years a script added
    const TEmploymentHistory* History = nullptr;   // null or empty: employed 100 % from DOE
};

// What a crediting method yields before the plan maximum and the rounding.
struct TDBCreditingFigures
{
    double CreditingValue = 0;       // percent of FAS
    double FinalYearCrediting = 0;   // the rate of the tier reached
    double AnnualCrediting = 0;
    bool UseAnnualCrediting = false;
};

// The figures of every tier method (all but dbcmISS and dbcmNone).
TDBCreditingFigures TierCrediting(const TDBCrediting& aRules, const TDBCreditingPoint& aAt);

// The age grid's percent at a fractional age and service, interpolated
// between the four surrounding whole cells; 0 below the grid's minimum age
// or service, or when one of the four cells is missing, null or not above 0.
// aFinalYear gets the step of one more year of service at the whole age.
double AgeGridCrediting(const TDBCreditingAgeTable& aGrid, double aAge, double aYOS, double& aFinalYear);

// aValue limited to the plan's MaxPercent when that is above 0 and below
// aValue; aCapped tells whether the limit acted.
double CapCreditingPercent(const TDBCrediting& aRules, double aValue, bool& aCapped);

// Four decimals, halves to even (72.34567 -> 72.3457).
double RoundCreditingPercent(double aValue);

// An annual benefit made of twelve equal monthly amounts in whole cents:
// 12 x round(aAnnual / 12) (10,000.05 -> 10,000.08).
Currency AnnualOfTwelveMonths(long double aAnnual);

// FAS from paycheck to paycheck over the FAS years ending at aRetireDate
// (the retirement date when below 0; with aAdjMonths above 0 the last day of
// the month that many months earlier): the paycheck at the start, raised at
// each raise paycheck the person's raise method allows, summed from
// aAddFunds and divided by the FAS years (1 when there are none), to cents.
Currency FASExactFor(TRetirePersonBase& aPerson, const TDBCrediting& aRules, TDateTime aRetireDate, int aAdjMonths,
                     Currency aAddFunds);

// What FASSimpleFor looked at, for the trace.
struct TFASSimpleTrace
{
    TDateTime Date = 0;   // the date the years end at
    Currency Paycheck;    // the paycheck at that date
    QStringList Years;    // "year<TAB>annual pay", oldest first
};

// FAS from the annual pay at each anniversary of aRetireDate (moved back
// aAdjMonths months when not 0) over the FAS years, to cents; the year of
// the date always counts. aTrace, when given, gets what was used.
Currency FASSimpleFor(TRetirePersonBase& aPerson, const TDBCrediting& aRules, TDateTime aRetireDate, int aAdjMonths,
                      TFASSimpleTrace* aTrace = nullptr);
