#pragma once
// The values and decisions of the four drop-down option dialogs of the gap
// analysis person input: the retirement income need, the Social Security
// value method, the timing of the annual raise and the employer
// contribution. The dialogs only move these into and out of their
// controls; what is shown, enabled, clamped and worded is decided here.
//
//     TIncomeNeedValues need;
//     need.SetMethodFromField(row.TaxNeutralIncomeNeedsMethod_ID);   // 5 reads as percent
//     label->setText(need.DisplayText(hasSpouse));                    // "80%/70%/60%"
//
//     TRaiseCheckValues raise;
//     raise.SetRaiseCheckNo(26);
//     raise.SetPayPerYear(24);     // lowers the check number, DataChanged()
#include "engine/needs/RetireIncomeTypes.h"
#include "core/PensionTypes.h"

#include <QString>

// ------------------------------------------------------------ income need

class TIncomeNeedValues
{
public:
    enum TVisibleGroup
    {
        vgNone,
        vgPercent,
        vgDollar
    };

    TRetireIncomeTaxNeutralMethod NeedMethod() const { return FNeedMethod; }
    void SetNeedMethod(TRetireIncomeTaxNeutralMethod aValue) { FNeedMethod = aValue; }
    // The stored method: 1 is the dollar method, anything else percent.
    void SetMethodFromField(int aValue) { FNeedMethod = aValue == ritnmDollar ? ritnmDollar : ritnmPercent; }

    double PercentFirst = 0;
    double PercentBoth = 0;
    double PercentSurvivor = 0;
    double DollarFirst = 0;
    double DollarBoth = 0;
    double DollarSurvivor = 0;

    // Only one value group shows, and only with the editors asked for.
    TVisibleGroup VisibleGroup(bool aShowIncomeNeedsEditors) const;
    // "N/A" without a spouse; "80%/70%/60%" for the percent method;
    // "$4,000/$3,500/$2,500" for the dollar method (first, both, survivor).
    QString DisplayText(bool aIncludeSpouse) const;

private:
    TRetireIncomeTaxNeutralMethod FNeedMethod = ritnmPercent;
};

// ------------------------------------------------- Social Security method

// The texts of the value methods: "Calculate", "Enter Value at Retirement",
// "Enter in Today's Value".
QString SSValueMethodText(TSocialSecurityValueMethod aMethod);

// What the Social Security dialog enables and shows.
struct TSSCalcMethodEnabling
{
    bool IncludeSurvivorVisible = false;
    bool IncomeYearsEnabled = false;
    bool WEPEnabled = false;
    bool CalculatedPercentEnabled = false;
    bool SubstantialYearsEnabled = false;
    bool MaxRetireCOLAEnabled = false;
    bool UseMinimumRaiseVisible = false;
    bool MinimumAnnualRaiseVisible = false;
};

class TSSCalcMethodValues
{
public:
    TSocialSecurityValueMethod ValueMethod() const { return FValueMethod; }
    int ValueMethodID() const { return FValueMethod; }
    // Above 2 (or below 0) becomes the calculate method.
    void SetValueMethodID(int aValue);
    QString ValueMethodText() const { return SSValueMethodText(FValueMethod); }

    // 10 to 35 ("35 or more"); outside becomes 35.
    int IncomeYearsID() const { return FIncomeYears; }
    void SetIncomeYearsID(int aValue);
    // 20 ("20 or less") to 30 ("30 or more"); outside becomes 30.
    int SubstantialEarningYearsID() const { return FSubstantialYears; }
    void SetSubstantialEarningYearsID(int aValue);
    // Whole percent 0 to 200.
    int CalculatedPercent() const { return FCalculatedPercent; }
    void SetCalculatedPercent(double aValue);

    bool HasSpouse = false;
    bool SubjectToWEP = false;
    bool IncludeSurvivorBene = false;
    bool HasMaxRetireCOLA = false;
    double MaxRetireCOLA = 0;
    bool UseMinimumRaise = false;
    double MinimumAnnualRaise = 0;

    TSSCalcMethodEnabling Enabling() const;

private:
    TSocialSecurityValueMethod FValueMethod = ssvmCalculate;
    int FIncomeYears = 35;
    int FSubstantialYears = 30;
    int FCalculatedPercent = 100;
};

// ------------------------------------------------------------ raise timing

class TRaiseCheckValues
{
public:
    // With 12 paychecks a year the raise month is chosen, otherwise the
    // number of the paycheck.
    bool ShowsMonth() const { return FPayPerYear == 12; }
    int PayPerYear() const { return FPayPerYear; }
    // Lays out for the new frequency when it changed; a check number above
    // the new count is lowered to it and marks the data changed.
    void SetPayPerYear(int aValue);
    // The month (1 to 12) or the check number; 1 when none is chosen.
    int RaiseCheckNo() const;
    // The month takes the value when it is 1 to 12, August otherwise.
    void SetRaiseCheckNo(int aValue);
    // An edit of the agent's in either editor.
    void SetMonth(int aMonth);
    void SetCheckNo(int aCheckNo);
    int Month() const { return FMonth; }
    int CheckNo() const { return FCheckNo; }
    // The spin's maximum.
    int MaxCheckNo() const { return FPayPerYear < 1 ? 1 : FPayPerYear; }

    bool DataChanged() const { return FDataChanged; }
    // Showing the dialog and Escape start afresh.
    void ClearDataChanged() { FDataChanged = false; }

private:
    int FPayPerYear = 0;
    int FLaidOutFor = -1;
    int FMonth = 8;
    int FCheckNo = 1;
    bool FDataChanged = false;
};

// ----------------------------------------------------- employer contribution

class TERContribValues
{
public:
    bool ShowPercent = true;
    bool ShowMatch = true;
    // The edits' values whether shown or not (what is saved).
    double PercentEdit = 0;
    double MatchEdit = 0;
    double MaxMatchEdit = 0;

    // 0 while their row is hidden (what the transfer reads).
    double PercentContrib() const { return ShowPercent ? PercentEdit : 0; }
    double MatchPercent() const { return ShowMatch ? MatchEdit : 0; }
    double MaxMatchPercent() const { return ShowMatch ? MaxMatchEdit : 0; }

    // The plan-description wording of the three percents; without any
    // "The employer does not contribute to the retirement plan." with a
    // prefix, "None" without. With a prefix a wording is preceded by
    // "Employer Contribution: ".
    QString DisplayText(bool aPrefix) const;
};
