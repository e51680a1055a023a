#pragma once
// The account lines of the gap report's client data: what an account
// contributes, how it pays out, the employment history of a person's plan
// and the person's retirement-plan block. The gap report data module
// writes them into the client data lines (TGAClientReportRecords) while it
// prepares a print; the client data lines of the investments call the same
// builders for the savings accounts.
//
//   TGAClientReportRecords lines;
//   AddSavingsContributionLines(lines, *calcs.SavingsActs().Items(0), 3.0);
//   AddPayoutLines(lines, gdgGeneral, PayoutSourceOf(*calcs.SavingsActs().Items(0)));
//
// Money prints in whole dollars ("$1,234"), percents and numbers trimmed
// of trailing zeros. Every builder reads the accounts as they stand; none
// calculates a case.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"
#include "gap/GapAnalysisPrintClass.h"

#include <QString>

class TCashContribDepositInc;
class TCustomPromptDatas;
class TDCAccount;
class TCashValueAccount;
class TCustomContribConfig;
class TRetireAccount;
class TRetireCalcs;
class TRetirePersonBase;
class TSavingsAct;

// The name of a pay or deposit frequency by its count per year ("Monthly",
// "Quad-Weekly", "Semi-Monthly", "Bi-Weekly", "Weekly"); empty for any
// other count, which callers then print as the number itself.
QString PayFrequencyName(int aPerYear);
// Whole dollars, as the client data prints money.
QString GapMoneyText(Currency aValue);
QString GapMoneyText(double aValue);

// What the contribution lines describe of one account.
struct TContribLineSource
{
    TRetireAccount* Account = nullptr;
    // The scheduled contribution changes; none counts as an empty list.
    const TCustomContribConfig* Changes = nullptr;
    const TCashContribDepositInc* DepositInc = nullptr;
    double Raises = 0;
    TRetireActDepMethod Method = radmPercentOfPay;
    double Value = 0;
    QString ValueText;
    bool HasContrib = true;
    int DepositsPerYear = 12;
    // The percent of the maximum that goes to the pre-tax account; -1 none.
    double PercentOfMaxToPreTax = -1;
    // Savings accounts name their contribution-limit class.
    bool IsSavings = false;
    QString FundTypeName;   // empty: "None"
    bool CashBalanceFund = false;
    double CashBalanceCOLA = 0;
    QString FundTypeDescription;
    // A loan repaid from the pay.
    bool HasLoan = false;
    int LoanPayments = 0;
    Currency LoanPayment;
    bool ShowLoanPreTaxPercent = false;
    double LoanPreTaxPercent = 0;
};

// Loans, the "Contributions" block, the ongoing contribution, the future
// changes and the yearly increase (all gdgGeneral but the sentence).
void AddContributionLines(TGAClientReportRecords& aLines, const TContribLineSource& aSource);
// The contribution lines of a savings account, with the owner's raises.
void AddSavingsContributionLines(TGAClientReportRecords& aLines, TSavingsAct& aAccount, double aRaises);
// What the payout lines describe of one account.
struct TPayoutLineSource
{
    TRetirePayoutMethod Method = rpmAsNeeded;
    // The annuity rate (dollars per thousand per month) when annuitized,
    // else the rate of return during retirement.
    double Rate = 0;
    // 1: reduced at the first death, 2: at the owner's death.
    int ReduceKind = 0;
    double ReducePercent = 0;
    double PayoutPercent = 0;
    Currency MonthlyDollar;
    TSavingsDistStartMethods StartMethod = sdsmAtRetirement;
    TDateTime StartDate = 0;
    double StartValue = 0;
};
TPayoutLineSource PayoutSourceOf(TCashValueAccount& aAccount);
// The rate, the payout value of the method and the distribution start.
void AddPayoutLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, const TPayoutLineSource& aSource);
// The periods of a person's employment history under a bold note and a
// four-column header; nothing without periods.
void AddEmploymentHistoryLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetirePersonBase& aPerson);
// "Retirement Plan Data" of a person: the plan's name (or "(None)") and the
// lines of a defined-contribution or defined-benefit plan.
void AddRetirePlanInfo(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson);

// The entered custom prompts of a plan under aCaption: a tertiary line for
// each visible group as its prompts begin, a notation for a notation
// prompt (the text before a "|" bold, without bottom line, the rest a
// second notation), else the prompt's caption and its shown value. Prompts
// hidden, left out of reports or of a hidden group print nothing.
void AddCustomPromptLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, const QString& aCaption,
                          const TCustomPromptDatas& aPrompts);
