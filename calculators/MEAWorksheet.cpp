/*
 * Figures how much an employee may still contribute to a 403(b) and a 457(b) account in a year,
 * and builds the printable lines that show the steps. Calculate validates the inputs, looks up the
 * year's limits and stores them in members; the two Prepare methods then read those members, so
 * they depend on Calculate having run that far. Each one writes numbered steps to a calculation
 * column and a short summary to an overview column, and leaves its totals in F403b_ or F457_
 * members. Contributions above a limit end up as texts in FWarnings.
 */
#include "calculators/MEAWorksheet.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireFundTypes.h"
#include "paycheck/DeferralLimits.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The first calculation year: the general elective deferral limit of the
// worksheets exists from 2002.
constexpr int kFirstLimitYear = 2002;

// A year past the published table has no limits yet: the worksheets refuse
// it rather than carry an older year's figures into a later year.
void CheckPublished(int aYear)
{
    if (aYear > ContribLimitsLastYear)
        throw ERangeError(u"No contribution limits are published for %1 yet: the calculation year can be %2 to %3."_s
                              .arg(aYear)
                              .arg(kFirstLimitYear)
                              .arg(ContribLimitsLastYear));
}

// The prior-year FICA wages above which the catch-up must be designated Roth
// (IRC 414(v)(7)(A), SECURE 2.0 Act section 603). The rule applies from 2026
// (Notice 2023-62 gave an administrative transition through 2025); the 2026
// figure is IRS Notice 2025-67 (145,000 indexed: 150,000 for wages of 2025).
struct TRothThreshold
{
    int Year;
    double Wages;
};
constexpr TRothThreshold kRothThresholds[] = {{2026, 150000.0}};

// For example, -1250 gives "None (over by $1,250)", while 0 prints as "$0".
QString MacText(double aValue)
{
    // A remaining MAC below 0 is no contribution to make: it says by how much
    // the year's contributions are over.
    if (aValue < 0)
        return u"None (over by %1)"_s.arg(MEAMoneyText(-aValue));
    return MEAMoneyText(aValue);
}

// From 2025 the ages 60 to 63 have a catch-up of their own in place of the
// age-50 one (IRC 414(v)(2)(E), SECURE 2.0 Act section 109).
QString HigherCatchupNote(int aYear)
{
    const double higher = MEACatchup60To63Limit(aYear);
    // An empty text lets the caller append the note unconditionally; the caption then ends with
    // the age-50 amount.
    if (higher <= 0)
        return QString();
    return u"; %1 at the ages 60 to 63"_s.arg(MEAMoneyText(higher));
}

}   // namespace

// ------------------------------------------------------ printable lines

const TFields<TMEAPrintItem>& TMEAPrintItem::Fields()
{
    using F = TFieldRow<TMEAPrintItem>;
    using P = TMEAPrintItem;
    // The Line column is worked out from RowType and Number, so it is not stored: a line row
    // numbered 3 shows "3." and header rows show nothing.
    static const TFields<TMEAPrintItem> fields{
        F{u"Line"_s,
          [](const P& aItem) { return aItem.RowType == mpirtLine ? QString::number(aItem.Number) + u'.' : QString(); },
          nullptr, u"Line"_s}
            .NotStored(),
        F{u"Text"_s, &P::Text, u"Step"_s},
        F{u"Value"_s, &P::Value, u"Value"_s},
    };
    return fields;
}

int TMEAPrintItems::Add(TMEAPrintItem aItem)
{
    // Stamps the group chosen by the last SetGroupID, overwriting whatever GroupID the item came
    // with.
    aItem.GroupID = FGroupID;
    FItems.push_back(std::move(aItem));
    return Count() - 1;
}

TMEAPrintItem& TMEAPrintItems::Add(const QString& aText, const QString& aValue)
{
    TMEAPrintItem item;
    item.RowType = mpirtLine;
    item.Number = FItems.empty() ? 1 : FItems.back().Number + 1;
    item.Text = aText;
    item.Value = aValue;
    // Callers style the row through this reference at once, before the next Add, because growing
    // the list may move its items.
    return FItems[Add(std::move(item))];
}

void TMEAPrintItems::AddHeader(const QString& aText)
{
    TMEAPrintItem item;
    item.RowType = mpirtHeader;
    item.Text = aText;
    Add(std::move(item));
}

void TMEAPrintItems::AddSubHeader(const QString& aText)
{
    TMEAPrintItem item;
    item.RowType = mpirtSubHeader;
    item.Text = aText;
    Add(std::move(item));
}

// ------------------------------------------------------- yearly limits

double MEABasicLimit(int aYear)
{
    CheckPublished(aYear);
    return GetElectiveDeferralLimit(aYear).ToDouble();
}

double MEACatchupLimit(int aYear)
{
    CheckPublished(aYear);
    return GetCatchUpLimit(aYear).ToDouble();
}

double MEACatchup60To63Limit(int aYear)
{
    CheckPublished(aYear);
    // A result of 0 means the year has no separate amount for these ages; MEACatchupForAge then
    // falls back to the regular catch-up and HigherCatchupNote stays empty.
    if (aYear < Catchup60To63FirstYear)
        return 0;
    return ContribLimitsForYear(aYear).Catchup60To63.ToDouble();
}

double MEA415cLimit(int aYear)
{
    CheckPublished(aYear);
    // The switch serves just the years before the shared table begins. If ContribLimitsFirstYear
    // is ever raised, the years it gives up need their own case below, or they would drop to the
    // default of 40,000.
    if (aYear >= ContribLimitsFirstYear)
        return ContribLimitsForYear(aYear).TotalContrib.ToDouble();
    switch (aYear)
    {
    case 2004: return 41000;
    case 2005: return 42000;
    case 2006: return 44000;
    case 2007: return 45000;
    default: return 40000;   // 2003 and before
    }
}

double MEA457AnnualLimit(int aYear)
{
    CheckPublished(aYear);
    return Get457DeferralLimit(aYear).ToDouble();
}

// Twice the elective deferral limit, not twice the 457(b) limit; a year past the published table
// is refused through MEABasicLimit.
double MEADoubleUpRuleLimit(int aYear) { return 2.0 * MEABasicLimit(aYear); }

double MEARothCatchupWageThreshold(int aYear)
{
    // The year must match a row exactly. Without a row the result is 0, which Calculate reads as
    // no Roth requirement, so each further year needs a row of its own.
    for (const TRothThreshold& row : kRothThresholds)
        if (row.Year == aYear)
            return row.Wages;
    return 0;
}

int MEALastLimitYear() { return ContribLimitsLastYear; }

// Below 50 the result is 0, and from 60 through 63 the higher amount applies if the year has one.
// An age of 59.75 counts as 59 and gets the regular catch-up, 63.9 counts as 63 and gets the
// higher one, and 64 returns to the regular one. The small tolerance keeps an age such as
// 49.9999999999, left by floating-point division, from counting as 49.
double MEACatchupForAge(int aYear, double aAgeAtYearEnd)
{
    // The age attained by the end of the year decides; the 30/360 age at
    // 31 December is that age plus a fraction.
    const int attained = static_cast<int>(std::floor(aAgeAtYearEnd + 1e-9));
    if (attained < 50)
        return 0;
    const double higher = MEACatchup60To63Limit(aYear);
    if (attained >= 60 && attained <= 63 && higher > 0)
        return higher;
    return MEACatchupLimit(aYear);
}

QString MEAMoneyText(double aValue)
{
    // FormatCurrencyText(aValue, 0) in one allocation: the worksheets print
    // some seventy of these per calculation. Whole dollars round half up,
    // as the number formatting does; a value that rounds to 0 has no sign.
    double whole = 0;
    const double magnitude = std::fabs(aValue);
    // Written as a negated test so that NaN also takes the general formatter. The bound keeps the
    // conversion to long long in range and the digits within the buffer.
    if (!(magnitude < 1e15))
        return FormatCurrencyText(aValue, 0);
    const double fraction = std::modf(magnitude, &whole);
    // Rounding works on the magnitude, so halves move away from zero: 2.5 becomes 3 and -2.5
    // becomes -3.
    auto dollars = static_cast<long long>(whole) + (fraction >= 0.5 ? 1 : 0);
    char digits[24];
    int n = 0;
    // Digits are collected last one first. The loop body runs once even for 0, which gives the
    // single digit "0".
    do
    {
        digits[n++] = static_cast<char>('0' + dollars % 10);
        dollars /= 10;
    } while (dollars > 0);
    // The sign is decided after rounding, so -0.4 prints as "$0" and not "-$0".
    const bool negative = aValue < 0 && !(n == 1 && digits[0] == '0');
    QString text;
    text.reserve(n + n / 3 + 2);
    if (negative)
        text += u'-';
    text += u'$';
    for (int i = n - 1; i >= 0; --i)
    {
        text += QChar(static_cast<char16_t>(digits[i]));
        // Here i is the number of digits still to come, so a comma follows whenever that is a
        // multiple of three: 1234567 has commas after i = 6 and i = 3 and prints as "$1,234,567".
        if (i > 0 && i % 3 == 0)
            text += u',';
    }
    return text;
}

// ---------------------------------------------------------- the worksheets

QStringList TMEAWorksheet::InputProblems(TMEAInputClass& aInput)
{
    QStringList problems;
    if (aInput.AnnualGrossComp().ToDouble() <= 0)
        problems << u"Enter the client's annual compensation: no contribution limit can be figured on "
                    "compensation of $0."_s;
    // Years of service matter to the 403(b) worksheet alone, so a pure 457(b) calculation is not
    // refused for lacking them.
    if (aInput.CalcType() != mct457)
    {
        const double yos = aInput.EndOfYearYOS();
        if (yos <= 0 || yos > 60)
            problems << u"Years of service with the current employer at the end of %1 must be more than 0 and "
                        "at most 60 (now %2)."_s.arg(aInput.MEAYear())
                            .arg(FormatTrimmedValue(yos, 4));
    }
    return problems;
}

void TMEAWorksheet::AddOverLimitWarning(const QString& aPlan, double aContributed, double aMAC)
{
    // Half a cent of slack keeps floating-point residue from raising a warning when the
    // contributions equal the MAC.
    if (aContributed <= aMAC + 0.005)
        return;
    // A MAC below 0 counts as 0 here, so contributions of $500 against a MAC of -200 are reported
    // as over by $500, not $700.
    const double mac = std::max(aMAC, 0.0);
    FWarnings << u"The %1 contributions of %2 this year are more than the MAC of %3: they are over the limit by %4."_s
                     .arg(aPlan, MEAMoneyText(aContributed), MEAMoneyText(mac), MEAMoneyText(aContributed - mac));
}

QString TMEAWorksheet::CatchupOverviewCaption() const
{
    // The amount shown is the one of the client's age: say which it is.
    if (FCatchupAmount > 0 && FCatchupAmount > FRegularCatchup + 0.005)
        return u"Age 60 to 63 Catch Up Amount"_s;
    return u"Over Age 50 Catch Up Amount"_s;
}

QString TMEAWorksheet::CatchupCaptionNote() const
{
    if (!FCatchupMustBeRoth)
        return QString();
    return u" (to be designated Roth: prior-year FICA wages over %1)"_s.arg(MEAMoneyText(FRothThreshold));
}

// Runs one whole calculation. aHistoric457Text is the stored contribution history and
// aStart457Year its first year; a start year of 0 or less reduces the history to the calculation
// year itself.
void TMEAWorksheet::Calculate(TMEAInputClass& aInput, const QString& aHistoric457Text, int aStart457Year)
{
    const int year = aInput.MEAYear();
    // Everything that can refuse the inputs runs before a result changes.
    const QStringList problems = InputProblems(aInput);
    if (!problems.isEmpty())
        throw EMEAInputError(problems.join(u'\n'));
    const double basic = MEABasicLimit(year);
    const double age = aInput.CurrAge();
    // Raising the age to at least 50 gives a younger client the age-50 amount for the overview. It
    // also makes the lookup reach its year check, which it skips below 50. The worksheets test the
    // real age before adding the amount to a MAC.
    const double catchup = MEACatchupForAge(year, std::max(age, 50.0));
    // These two results are dropped on purpose: the calls are made so that a year without limits
    // throws here, before the members and columns below are touched.
    MEA415cLimit(year);
    MEA457AnnualLimit(year);

    FEndDate = EncodeDate(year, 12, 31);
    FBasicLimit = basic;
    FCatchupAmount = catchup;
    FRegularCatchup = MEACatchupLimit(year);
    FRothThreshold = MEARothCatchupWageThreshold(year);
    // The comparison is strict: with the 2026 threshold of 150,000, wages of exactly 150,000 do
    // not require Roth and 150,001 do. A threshold of 0 turns the rule off for the year.
    FCatchupMustBeRoth = FRothThreshold > 0 && age >= 50 && aInput.PriorYearFICAWages().ToDouble() > FRothThreshold;
    FWarnings.clear();
    FOverviewLeftColumn.Clear();
    FOverviewRightColumn.Clear();
    FCalcsLeftColumn.Clear();
    FCalcsRightColumn.Clear();

    const TMEACalcType type = aInput.CalcType();
    // The 403(b) sheet takes the left columns. The 457(b) sheet moves to the right ones only when
    // both are wanted; alone, it uses the left.
    if (type == mct403b || type == mctBoth)
        Prepare403bPrint(aInput, FOverviewLeftColumn, FCalcsLeftColumn);
    if (type == mct457 || type == mctBoth)
    {
        if (type == mctBoth)
            Prepare457Print(aInput, FOverviewRightColumn, FCalcsRightColumn);
        else
            Prepare457Print(aInput, FOverviewLeftColumn, FCalcsLeftColumn);
        F457_HistoricContrib.LoadFromText(aStart457Year > 0 ? aStart457Year : year, year, aHistoric457Text);
        // This total is a result for the caller. The worksheet above has already been built, and
        // its catch-up line uses the unused amount entered in aInput.
        F457_UnusedContrib = F457_HistoricContrib.TotalUnusedContrib();
    }
}

// Builds the sheet in four groups: the 402(g) limit, includable compensation, the 415(c) limit,
// and the MAC made from them. The captions cite printed line numbers, so adding, removing or
// moving an Add call means correcting the captions that refer to later lines of that group.
void TMEAWorksheet::Prepare403bPrint(TMEAInputClass& aInput, TMEAPrintItems& aOverview, TMEAPrintItems& aCalcs)
{
    F403b_402gLimit = 0;
    F403b_IncludableComp = 0;
    F403b_415cLimit = 0;
    F403b_MAC = 0;
    const int year = aInput.MEAYear();
    aCalcs.AddHeader(u"403(b) Account"_s);

    // 402(g)(7): the 15-years-of-service catch-up.
    aCalcs.SetGroupID(1);
    aCalcs.AddSubHeader(u"402(g)(7) Limitation on Voluntary Contributions"_s);
    const double yos = aInput.EndOfYearYOS();
    const bool applies = yos >= 15.0 - 1e-9 && aInput.EmployerNonProfit();
    const auto shown = [applies](double aValue) { return applies ? MEAMoneyText(aValue) : u"N/A"_s; };
    const double l2 = aInput.Excess402gContrib().ToDouble();
    const double l3 = yos * 5000.0;
    const double l4 = (aInput.TtlEEPriorOp403b() + aInput.TtlEEPrior401k()).ToDouble();
    const double l5 = std::max(l3 - l4, 0.0);
    const double l6 = std::max(15000.0 - l2, 0.0);
    const double l7 = std::min({l5, l6, 3000.0});
    const double l8 = FBasicLimit;
    const double l9 = applies ? l7 : 0.0;
    aCalcs.Add(u"Years of Service with the current employer through 12/31 of this year. (If less than 15 or the "
               "employer is not a non-profit employer, skip to line 8)"_s,
               FormatTrimmedValue(yos, 4));
    aCalcs.Add(u"Historic elective contributions in excess of the general limit"_s, shown(l2));
    aCalcs.Add(u"Multiply Line 1 by $5,000"_s, shown(l3));
    aCalcs.Add(u"Employee prior elective contributions"_s, shown(l4));
    aCalcs.Add(u"Line 3 minus Line 4"_s, shown(l5));
    aCalcs.Add(u"$15,000 minus Line 2"_s, shown(l6));
    aCalcs.Add(u"The lesser of Line 5, Line 6 and $3,000"_s, shown(l7));
    aCalcs.Add(u"Basic Dollar Limitation"_s, MEAMoneyText(l8));
    aCalcs.Add(u"If the client has over 15 YOS (Line 1) at the end of this year enter Line 7, otherwise enter $0"_s,
               MEAMoneyText(l9));
    aCalcs.Add(u"Add Line 8 and Line 9"_s, MEAMoneyText(l8 + l9));
    F403b_402gLimit = l8 + l9;
    aCalcs.Add(u"402(g)(7) Limitation: Line 10"_s, MEAMoneyText(F403b_402gLimit)).BoldValue = true;

    // Includable compensation.
    aCalcs.SetGroupID(2);
    aCalcs.AddSubHeader(u"Includable Compensation"_s);
    const double comp = aInput.AnnualGrossComp().ToDouble();
    const double mandatory = aInput.MandatoryRetireContrib().ToDouble();
    aCalcs.Add(u"Annual compensation"_s, MEAMoneyText(comp));
    aCalcs.Add(u"Mandatory Retirement System Contributions"_s, MEAMoneyText(mandatory));
    aCalcs.Add(u"Line 1 minus Line 2"_s, MEAMoneyText(comp - mandatory));
    F403b_IncludableComp = comp - mandatory;
    aCalcs.Add(u"Includable Compensation:  Line 3"_s, MEAMoneyText(F403b_IncludableComp)).BoldValue = true;

    // 415(c): the limit on annual additions.
    aCalcs.SetGroupID(3);
    aCalcs.AddSubHeader(u"Section 415(c) Limitation"_s);
    const double c = MEA415cLimit(year);
    // Pay is capped before the employer's money is taken off. With a limit of 40,000, includable
    // pay of 60,000 and 5,000 from the employer, 35,000 remains, not 40,000.
    const double a1 = std::min(F403b_IncludableComp, c);
    const double a2 = aInput.ERPlanContrib403b().ToDouble() + aInput.ERThisYear403b().ToDouble();
    // An excess fringe amount counts only while its switch is on; an amount left in the input with
    // the switch off is ignored.
    const double a3 = aInput.EmployerContribsExcessFring() ? aInput.ExcessFringeToTSA().ToDouble() : 0.0;
    const double a4 = aInput.OwnerDCContrib().ToDouble();
    aCalcs.Add(u"Includable Compensation (up to %1 for 403(b))"_s.arg(MEAMoneyText(c)), MEAMoneyText(a1));
    aCalcs.Add(u"Employer Contributions to 403(b) Retirement Plans"_s, MEAMoneyText(a2));
    aCalcs.Add(u"Employer Fringe TSA"_s, MEAMoneyText(a3));
    aCalcs.Add(u"Enter Contribution Made by 5% Control Owner to a Defined Contribution Plan"_s, MEAMoneyText(a4));
    F403b_415cLimit = a1 - a2 - a3 - a4;
    aCalcs.Add(u"Line 1 Minus the Sum of Line 2, 3 and 4"_s, MEAMoneyText(F403b_415cLimit));
    aCalcs.Add(u"Remaining 415(c) Limitation: Line 5"_s, MEAMoneyText(F403b_415cLimit)).BoldValue = true;

    // The MAC.
    aCalcs.SetGroupID(4);
    aCalcs.AddSubHeader(u"403(b) Maximum Allowable Contribution (MAC)"_s);
    const TMatureSaverAppliedTo msat = aInput.MatureSaverAppliedTo();
    // FCatchupAmount holds the age-50 figure even for younger clients, so age and plan choice have
    // to be tested here before it may count.
    const bool catchupApplies = aInput.CurrAge() >= 50.0 && (msat == msat403b || msat == msatBoth);
    const double k = catchupApplies ? FCatchupAmount : 0.0;
    const double m3 = std::min(F403b_402gLimit, F403b_415cLimit);
    const double m5 = m3 + k;
    const double m6 = aInput.EEThisYear401k().ToDouble();
    const double m7 = aInput.EEThisYearOther().ToDouble();
    aCalcs.Add(u"402(g)(7) Limitation"_s, MEAMoneyText(F403b_402gLimit));
    aCalcs.Add(u"415(c) Limitation"_s, MEAMoneyText(F403b_415cLimit));
    aCalcs.Add(u"The lesser of Line 1 and Line 2"_s, MEAMoneyText(m3));
    aCalcs.Add(u"Catch up opportunity of mature savers: Enter %1 if the client is 50 years by the end of this year"_s
                       .arg(MEAMoneyText(MEACatchupLimit(year))) +
                   HigherCatchupNote(year) +
                   (k > 0 ? CatchupCaptionNote() : QString()),
               MEAMoneyText(k));
    aCalcs.Add(u"403(b) MAC: Line 3 plus Line 4"_s, MEAMoneyText(m5));
    aCalcs.Add(u"Voluntary employee contributions to 401(k) plans"_s, MEAMoneyText(m6));
    aCalcs.Add(u"Voluntary employee contributions to the 401 qualified plans"_s, MEAMoneyText(m7));
    aCalcs.Add(u"Line 6 plus Line 7"_s, MEAMoneyText(m6 + m7));
    // Kept signed, so that MacText and the warning can tell an exhausted limit from an exceeded
    // one.
    F403b_MAC = m5 - (m6 + m7);
    aCalcs.Add(u"Line 5 minus Line 8"_s, MacText(F403b_MAC));
    aCalcs.Add(u"Remaining 403(b) Maximum Allowable Contribution: Line 9"_s, MacText(F403b_MAC)).BoldValue = true;

    F403b_EEThisYearContrib = aInput.EEThisYear403b().ToDouble();
    // The net increase stops at 0, because contributions already above the MAC leave nothing to
    // add; the warning below reports the excess.
    F403b_EENetAllowable = std::max(F403b_MAC - F403b_EEThisYearContrib, 0.0);
    AddOverLimitWarning(u"403(b)"_s, F403b_EEThisYearContrib, F403b_MAC);

    aOverview.AddSubHeader(u"403(b) Calculation Overview"_s);
    aOverview.Add(u"Basic Dollar Limitation"_s, MEAMoneyText(FBasicLimit));
    // The overview shows the catch-up amount for information even when it is not part of the MAC,
    // but marks it as Roth only when it is actually applied.
    aOverview.Add(CatchupOverviewCaption() + (catchupApplies && FCatchupMustBeRoth ? u" (Roth only)"_s : QString()),
                  MEAMoneyText(FCatchupAmount));
    aOverview.Add(u"15-Year Catch-Up (402(g)(7) Limitation)"_s, MEAMoneyText(F403b_402gLimit));
    TMEAPrintItem& mac = aOverview.Add(u"Maximum Allowable Contribution"_s, MacText(F403b_MAC));
    mac.Underline = true;
    mac.BoldValue = true;
    aOverview.Add(u"Minus Employee Account Contributions"_s, MEAMoneyText(F403b_EEThisYearContrib));
    aOverview.Add(u"Net Allowable Increase in Contributions"_s, MEAMoneyText(F403b_EENetAllowable)).CustomBottomOffset = 0.2f;
    aOverview.Add(u"New Elective Annual 403(b) Contribution"_s, QString()).Shading = true;
}

// Builds the 457(b) sheet in two groups, includable compensation and the MAC. It relies on the
// limits stored by Calculate, and its second group has one line more when the plan offers the
// age-50 catch-up.
void TMEAWorksheet::Prepare457Print(TMEAInputClass& aInput, TMEAPrintItems& aOverview, TMEAPrintItems& aCalcs)
{
    aCalcs.AddHeader(u"457(b) Account"_s);
    F457_IncludableComp = 0;
    F457_MAC = 0;
    const int year = aInput.MEAYear();

    aCalcs.SetGroupID(1);
    aCalcs.AddSubHeader(u"Includable Compensation"_s);
    const double comp = aInput.AnnualGrossComp().ToDouble();
    const double deductions = aInput.MandatoryRetireContrib().ToDouble() + aInput.PreTaxDollarsToBuyYOS().ToDouble();
    aCalcs.Add(u"Annual Compensation"_s, MEAMoneyText(comp));
    aCalcs.Add(u"Deductions to Annual Compensation: Mandatory Retirement System Contributions"_s, MEAMoneyText(deductions));
    // Held at 0 or more, so deductions larger than pay cannot make the limits taken from it
    // negative.
    F457_IncludableComp = std::max(comp - deductions, 0.0);
    aCalcs.Add(u"Line 1 minus Line 2"_s, MEAMoneyText(F457_IncludableComp));
    aCalcs.Add(u"Includable Compensation: Line 3"_s, MEAMoneyText(F457_IncludableComp)).BoldValue = true;

    aCalcs.SetGroupID(2);
    aCalcs.AddSubHeader(u"457(b) Maximum Allowable Contribution (MAC)"_s);
    const double a = MEA457AnnualLimit(year);
    F457_DoubleUpLimit = a;
    const double l1 = std::min(F457_IncludableComp, a);
    aCalcs.Add(u"Includable compensation up to %1"_s.arg(MEAMoneyText(a)), MEAMoneyText(l1));
    const bool doubleUp = aInput.Within3YearsOfNormalRetire() && aInput.EEDoubleUpParticipation();
    const double l2 = doubleUp ? std::min(aInput.Unused457Contribs().ToDouble(), a) : 0.0;
    aCalcs.Add(u"3 Year Catch Up: If within 3 years of normal retirement age, enter %1 (the annual limit, not to "
               "exceed the annual limit plus historic unused 457 contribution)"_s.arg(MEAMoneyText(F457_DoubleUpLimit)),
               doubleUp ? MEAMoneyText(l2) : u"N/A"_s);
    double l3 = 0;
    const bool hasCatchup = aInput.Four57HasCatchUp();
    if (hasCatchup)
    {
        const TMatureSaverAppliedTo msat = aInput.MatureSaverAppliedTo();
        // The catch-up line is printed whenever the plan has one, but its amount stays 0 unless
        // age and plan choice qualify.
        if (aInput.CurrAge() >= 50.0 && (msat == msat457 || msat == msatBoth))
            l3 = FCatchupAmount;
        aCalcs.Add(u"If not participating in the double-up option: catch up opportunity for age 50 and over: Enter %1 "
                   "if the client is age 50 by the end of the calculation year"_s.arg(MEAMoneyText(MEACatchupLimit(year))) +
                       HigherCatchupNote(year) +
                       (l3 > 0 ? CatchupCaptionNote() : QString()),
                   MEAMoneyText(l3));
    }
    const int n = hasCatchup ? 4 : 3;
    const double total = std::min(F457_IncludableComp, l1 + std::max(l2, l3));
    aCalcs.Add(hasCatchup ? u"457(b) MAC: Line 1 plus the greater of line 2 and 3 (not to exceed includable comp)"_s
                          : u"457(b) MAC: Line 1 plus line 2 (not to exceed includable comp)"_s,
               MEAMoneyText(total));
    const double er = aInput.ERThisYear457().ToDouble();
    aCalcs.Add(u"Employer contributions to the 457 plan"_s, MEAMoneyText(er));
    // Employer money comes straight off the 457(b) MAC, whereas on the 403(b) sheet it lowers only
    // the 415(c) side.
    F457_MAC = total - er;
    aCalcs.Add(u"Line %1 minus Line %2"_s.arg(n).arg(n + 1), MacText(F457_MAC));
    aCalcs.Add(u"Remaining 457(b) Maximum Allowable Contribution"_s, MacText(F457_MAC)).BoldValue = true;

    F457_EEThisYearContrib = aInput.EEThisYear457().ToDouble();
    // As on the 403(b) sheet, the increase stops at 0 while F457_MAC itself keeps its sign for the
    // texts and the warning.
    F457_EENetAllowable = std::max(F457_MAC - F457_EEThisYearContrib, 0.0);
    AddOverLimitWarning(u"457(b)"_s, F457_EEThisYearContrib, F457_MAC);

    aOverview.AddSubHeader(u"457 Calculation Overview"_s);
    aOverview.Add(u"Basic Dollar Limitation"_s, MEAMoneyText(FBasicLimit));
    aOverview.Add(CatchupOverviewCaption() + (l3 > 0 && FCatchupMustBeRoth ? u" (Roth only)"_s : QString()),
                  MEAMoneyText(FCatchupAmount));
    aOverview.Add(u"Double Up Option Limit"_s, MEAMoneyText(F457_DoubleUpLimit));
    // The styling is set before the next Add, while the reference still points to this row.
    TMEAPrintItem& mac = aOverview.Add(u"Maximum Allowable Contribution"_s, MacText(F457_MAC));
    mac.Underline = true;
    mac.BoldValue = true;
    aOverview.Add(u"Minus Employee Account Contributions"_s, MEAMoneyText(F457_EEThisYearContrib));
    aOverview.Add(u"Net Allowable Increase in Contributions"_s, MEAMoneyText(F457_EENetAllowable)).CustomBottomOffset = 0.2f;
    aOverview.Add(u"New Elective Annual 457 Contribution"_s, QString()).Shading = true;
}
