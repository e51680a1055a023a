#pragma once
// The paycheck arithmetic of a federal employee's TSP accounts: the FERS
// agency contribution, the share-out of one combined elective limit between
// the pre-tax and the Roth account, and the text of a contribution choice.
//
//     CalcAgencyContrib(Currency(100), Currency(2000));      // 100.00 (5 %)
//     TTSPContribSplit s = SplitTSPContribs(Currency(600), Currency(400), Currency(500));
//     s.PreTax;                                              // 300.00
//     s.Roth;                                                // 200.00
#include "core/PensionTypes.h"
#include "core/types/Currency.h"

#include <QString>

// The agency contribution of one paycheck: 1 % of pay automatically, plus
// the employee's first 3 % matched dollar for dollar and the next 2 % at 50
// cents on the dollar (5 U.S.C. 8432(c)); 0 for no pay. Rounded to the cent.
Currency CalcAgencyContrib(Currency aEEContrib, Currency aPay);

// One paycheck's elective amounts of the pre-tax and the Roth account.
struct TTSPContribSplit
{
    Currency PreTax;
    Currency Roth;
};

// The desired amounts cut to aAllowed when their sum is more: the Roth
// account keeps its share of the allowed total, rounded to the cent, and the
// pre-tax account takes the rest, so that the two add up to aAllowed.
TTSPContribSplit SplitTSPContribs(Currency aPreTax, Currency aRoth, Currency aAllowed);

// The agency contribution of one step, capped at aERAllowed, and the part of
// it that is fixed: the whole amount when the employee put in nothing (the
// automatic 1 %, which follows the employee's allocation rather than the
// employee's contributions), else nothing.
struct TTSPAgencyContrib
{
    Currency Amount;
    Currency Fixed;
};
TTSPAgencyContrib TSPAgencyContribForStep(Currency aEETotal, Currency aPay, Currency aERAllowed,
                                          bool aHasAccumulators);

// The contribution as a number: the percent (5 % gives 5.0000) for a percent
// of pay, else the dollar amount.
Currency TSPContribValue(TRetireActDepMethod aMethod, double aPercent, Currency aDollar);

class TAnnualContribInfo;

// The catch-up applies from the year the employee turns 50; the higher
// catch-up in the years the employee turns 60 through 63.
bool TSPCatchupApplies(int aYear, int aBirthYear);
bool TSPHigherCatchupApplies(int aYear, int aBirthYear);
// A TSP account's limits for aYear: the catch-ups by the employee's age in
// that year, the required-distribution flag from aRMDYear on.
void UpdateTSPLimitsForYear(TAnnualContribInfo& aLimits, int aYear, int aBirthYear, int aRMDYear, double aCOLA,
                            bool aResetYTDContrib);
// One paycheck's desired pre-tax and Roth amounts held together to what the
// pre-tax account's limits still allow this year; what is allowed counts as
// contributed.
TTSPContribSplit CapTSPContribs(TAnnualContribInfo& aLimits, Currency aPreTax, Currency aRoth);
