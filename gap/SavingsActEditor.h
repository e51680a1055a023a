#pragma once
// The savings account editor's decisions, without widgets: which prompts
// show for an account and the projection settings (the owner when there is
// a spouse, the year inherited for an inherited account, the SECURE Act
// ten-year group and its notes, the payout prompts by payout method and the
// settings' defaults, the start of the distributions), the limits of the
// payout rate, the rows of the custom SECURE Act distribution and the start
// proposed when the agent picks a start method.
//
//     TSavingsEditorInput in;
//     in.RMDMethod = SavingsRMDInherited;
//     in.YearInherited = 2020;
//     in.CurrentYear = 2024;
//     SavingsEditorLayout(in).SecureAct;            // true: 5 years left
//     SecureActCustomRows(5, rsasImmediate, 2024, {40});   // 2025 ... 2029
//
// Model code: QtCore only.
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/accounts/SavingsAct.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class TPensionConfig;

// The RMD methods of a savings account.
inline constexpr int SavingsRMDNone = 0;
inline constexpr int SavingsRMDOnly = 1;
inline constexpr int SavingsRMDInherited = 2;
// The first year an inherited account may be inherited in.
inline constexpr int SavingsFirstYearInherited = 1980;
// The highest payout rate of any method but annuitizing, and the highest
// annuity rate.
inline constexpr double SavingsMaxPayoutROR = 12;
inline constexpr double SavingsMaxAnnuityRate = 50;

// The years of the SECURE Act window still to run: the year inherited plus
// 9 less the current year, not below 0.
int SecureActYearsLeft(int aYearInherited, int aCurrentYear);
// Whether the ten-year rule applies: an inherited account inherited after
// 2019 with years left.
bool SecureActRuleApplies(int aRMDMethod, int aYearInherited, int aCurrentYear);

struct TSavingsEditorInput
{
    bool HasAccount = true;
    bool HasSpouse = false;
    // The advanced editor with its "Active" box, and that box's state.
    bool Advanced = false;
    bool Active = true;
    TGapInputMode InputMode = gimStandard;
    int RMDMethod = SavingsRMDNone;
    int YearInherited = 0;
    int CurrentYear = 2026;
    TRetirePayoutMethod PayoutMethod = rpmAsNeeded;
    int AnnuityReduceMethod = 0;   // 0 none, 1 first death, 2 owner's death
    TSavingsDistStartMethods DistStartMethod = sdsmAtRetirement;
    // The settings' defaults in use.
    bool UseDefaultAccumROR = false;
    double DefaultAccumROR = 0;
    bool UseDefaultPayoutMethod = false;
    TRetirePayoutMethod DefaultPayoutMethod = rpmAsNeeded;
    bool UseDefaultPayoutROR = false;
    double DefaultPayoutROR = 0;
    // The account type that sets the contribution limits.
    TDCFundType LimitFundType = dcftNone;
};

struct TSavingsEditorLayout
{
    bool ActiveBox = false;
    bool GroupsEnabled = true;
    bool NameRow = false;
    bool NoAccount = true;
    bool OwnerRow = false;
    bool YearInherited = false;
    bool Contributions = false;
    // The pre-retirement rate editor, or, with the settings' default, a
    // caption and the default rate.
    bool RateEditor = false;
    bool RateDefaultLabel = false;
    QString RateCaption;
    QString RateDefaultText;
    bool SecureAct = false;
    bool SecureActCustomGrid = false;
    bool InheritedBalanceNote = false;
    bool SecureActNotes = false;
    bool PayoutMethodCombo = false;
    bool PayoutMethodLabel = false;
    bool PayoutRate = false;
    bool PayoutRateLabel = false;
    // The payout rate is an annuity rate (dollars per thousand, "$,0.00").
    bool PayoutRateIsAnnuity = false;
    QString PayoutRateCaption;
    double PayoutRateMax = SavingsMaxPayoutROR;
    bool ReductionMethod = false;
    bool ReductionValue = false;
    QString ReductionCaption;
    bool PayoutPercent = false;
    QString PayoutPercentCaption;
    bool PayoutDollar = false;
    bool DistStartGroup = false;
    bool DistStartDate = false;
    bool DistStartValue = false;
    double DistStartMin = 0;
    double DistStartMax = 99;
    QString DistStartCaption;
};

TSavingsEditorLayout SavingsEditorLayout(const TSavingsEditorInput& aInput);

// A payout rate held to what the method allows (12, or 50 for an annuity).
double LimitPayoutROR(TRetirePayoutMethod aMethod, double aRate);

// One row of the custom SECURE Act distribution; no percent: empty.
struct TSecureActRow
{
    int Year = 0;
    std::optional<double> Percent;
};
// aYearsLeft rows numbered from 1 (start at or after retirement) or from
// the year after aCurrentYear (start at once), keeping the percents given
// in order; empty rows share what the filled ones leave of 100 (to one
// decimal; the last empty row takes the remainder, not below 0).
std::vector<TSecureActRow> SecureActCustomRows(int aYearsLeft, TRetireActRMDSecureActDistStartMethod aStart,
                                               int aCurrentYear, const std::vector<std::optional<double>>& aPercents);

// The start proposed when the agent picks a start method: for a start date
// the last day of the month 60 months after the owner's retirement date
// less two days; for an age the retirement age plus 5; for years after
// retirement 5. Null for the other methods.
std::optional<double> ProposedDistStart(TSavingsDistStartMethods aMethod, TDateTime aRetireDate, double aRetireAge);

// The payout methods the editor offers (text, method): those the gap
// settings make available, never the TSP annuity.
std::vector<std::pair<QString, int>> SavingsPayoutMethodItems(const TPensionConfig& aConfig);

// "Estimated Value at Retirement": the balance as "$1,234", or "N/A" when
// the owner's retirement age is not above 0.
QString RetireValueText(double aRetireAge, double aRetireBalance);
