#pragma once
// What the Social Security Details page explains, read from one person's
// Social Security account and its estimator, in three steps: the earnings
// record and its AIME, the PIA with its three tiers, and the benefit at the
// file date with the early reduction or the delayed credits and the COLA
// years. Every figure is the estimator's own, so the page shows exactly
// what the projection pays.
//
//     TSSDetailsValues v = SSDetailsValues(person.SocialSecurity());
//     v.AIMEText;          // "$4,512"
//     v.Early.Visible;     // claimed before the full retirement age
#include "core/types/Currency.h"

#include <QString>
#include <vector>

class TSocialSecurityAct;

struct TSSDetailsEarningsRow
{
    int Year = 0;
    int Age = 0;
    Currency AnnualIncome;
    Currency MaxEarnings;
    double IndexingFactor = 0;
    Currency IndexedEarnings;
};

// The early-claiming group for m months before the full retirement age.
struct TSSEarlyPenaltyLines
{
    bool Visible = false;       // m > 0
    bool Above36Visible = false;   // the 5/12 line and the total: m > 36
    QString Below36;            // min(m, 36) x 5/9, "%.2f%%"
    QString Above36;            // (m - 36) x 5/12
};
TSSEarlyPenaltyLines SSEarlyPenaltyLines(int aMonthsEarly);
// "66" for whole years, else "66 and 2 months".
QString SSFullRetireAgeText(int aYears, int aMonths);
// The COLA years up to the start of benefits: the years from 62 to the
// retirement year, plus the years from retirement to the start when later.
int SSColaYears(int aRetireYear, int aStartYear, int aBirthYear);
// "Increase of 2/3 of 1% per month" from 1943; before, the credit of the
// birth year as a part of 1% per month.
QString SSDelayedBonusCaption(int aBirthYear, double aCreditPerMonth);

struct TSSDetailsValues
{
    // Started and calculated: the steps are shown; else the message alone.
    bool Available = false;
    // Step 1.
    std::vector<TSSDetailsEarningsRow> Earnings;
    int NumYearsUsed = 0;
    QString TotalIndexedText;
    Currency AIME;
    QString AIMEText;
    // Step 2.
    QString Tier1Caption, Tier2Caption, Tier3Caption;
    QString Tier1Text, Tier2Text, Tier3Text;
    Currency PIA;
    QString PIAText;          // "%.2m"
    QString SummaryPIAText;   // "%.0m"
    // Step 3.
    QString FRAText;
    QString FRADateText;
    QString FileDateText;
    int MonthsEarly = 0;
    TSSEarlyPenaltyLines Early;
    QString TotalPenaltyText;
    int MonthsDelayed = 0;
    bool DelayedVisible = false;
    QString DelayedCaption;
    QString TotalIncreaseText;
    QString BenefitAtFileDateText;
    bool COLAVisible = false;
    QString COLAText;
    Currency MonthlyValue;
    QString InitialBenefitText;
};

TSSDetailsValues SSDetailsValues(TSocialSecurityAct& aAct);
