/*
 * Turns projection figures into what the result pages show: cell texts, titles, column flags,
 * series colours and annotation positions. The functions keep no running state of their own; the
 * position in the colour array belongs to the caller and travels through aArrayIndex. For array
 * colours, PayProjCountArrayColors gives the number needed, PayProjSpreadColors reorders that
 * many, and PayProjSeriesColor hands them out one call at a time.
 */
#include "paycalc/PayProjPagesLogic.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "paycalc/PayProjPrint.h"
#include "paycheck/Employer.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString NotAvailable = u"N/A"_s;

}   // namespace

QString PayProjMoneyText(double aValue)
{
    return std::isfinite(aValue) ? FormatCurrencyText(aValue, 0) : NotAvailable;
}

QString PayProjPercentText(double aValue, int aDecimals)
{
    return std::isfinite(aValue) ? FormatTrimmedPercent(aValue, aDecimals) : NotAvailable;
}

// ---------------------------------------------------------------- cost of waiting

QString CTWWaitText(double aYearsToWait)
{
    if (!std::isfinite(aYearsToWait))
        return NotAvailable;
    // The grid writes the waiting time as the report does.
    return TdmPayProjPrint::CTWYearsText(aYearsToWait);
}

QString CTWChartLabel(double aYearsToWait)
{
    // Written as a negation so that NaN, for which every comparison is false, also gives "Today".
    if (!(aYearsToWait > 0))
        return u"Today"_s;
    return FormatTrimmedValue(aYearsToWait, 2);
}

QString CTWMeasureTitle(TCostToWaitDisplayData aMeasure, bool aReport)
{
    // aReport changes the average payout title alone. A value outside the enumeration leaves the
    // switch and gets an empty title.
    switch (aMeasure)
    {
    case ctwddActValue: return u"Account Value"_s;
    case ctwddActValueChangeDollar: return u"Loss in Account Value"_s;
    case ctwddActValueChangePercent: return u"% Loss in Value"_s;
    case ctwddAvgPayout: return aReport ? u"Avg. Annual\nWithdrawal"_s : u"Average Annual Withdrawal"_s;
    case ctwddAvgPayoutChangeDollar: return u"Avg. Monthly\nIncome Loss"_s;
    case ctwddAvgPayoutChangePercent: return u"% Loss of Income"_s;
    }
    return QString();
}

QStringList CTWMeasureTitles()
{
    QStringList titles;
    // Relies on the measures having consecutive values between these two; one added outside that
    // range would be left out of the list.
    for (int m = ctwddActValue; m <= ctwddAvgPayoutChangePercent; ++m)
        titles << CTWMeasureTitle(static_cast<TCostToWaitDisplayData>(m), false);
    return titles;
}

bool ResolveCTWGraphic(const QString& aName, TCTWBalanceChart aBalanceChart, TCTWIncomeChart aIncomeChart,
                       QString& aResolvedName, TCostToWaitDisplayData& aMeasure)
{
    // The name is resolved in two steps: a name that follows the settings is first replaced by a
    // specific one, then the table is searched. "payprojctw_income" with ctwicIncome becomes
    // "PayProjCTW_AvgPayout" and yields ctwddAvgPayout.
    QString name = aName;
    if (name.compare(u"PayProjCTW_Balance"_s, Qt::CaseInsensitive) == 0)
        name = aBalanceChart == ctwbcBalance ? u"PayProjCTW_ActValue"_s : u"PayProjCTW_ActValueDollarChange"_s;
    else if (name.compare(u"PayProjCTW_Income"_s, Qt::CaseInsensitive) == 0)
        name = aIncomeChart == ctwicIncome ? u"PayProjCTW_AvgPayout"_s : u"PayProjCTW_AvgPayoutDollarChange"_s;
    static const std::pair<QString, TCostToWaitDisplayData> own[] = {
        {u"PayProjCTW_ActValue"_s, ctwddActValue},
        {u"PayProjCTW_ActValueDollarChange"_s, ctwddActValueChangeDollar},
        {u"PayProjCTW_AvgPayout"_s, ctwddAvgPayout},
        {u"PayProjCTW_AvgPayoutDollarChange"_s, ctwddAvgPayoutChangeDollar},
    };
    for (const auto& [ownName, measure] : own)
        if (name.compare(ownName, Qt::CaseInsensitive) == 0)
        {
            // The caller gets the table's spelling, whatever case it passed in. Both outputs stay
            // untouched when the result is false.
            aResolvedName = ownName;
            aMeasure = measure;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- grids

TPayProjGridColumns PayProjGridColumns(const TEmployer* aEmployer, bool aTSASeparateChecked,
                                       bool a457SeparateChecked)
{
    TPayProjGridColumns c;
    // Without an employer every flag keeps its false default, and fixed captions stand in for the
    // fund names.
    if (!aEmployer)
    {
        c.TSAName = u"TSA"_s;
        c.Four57Name = u"457"_s;
        return c;
    }
    c.TSAName = aEmployer->TSA().FundName();
    c.Four57Name = aEmployer->Four57().FundName();
    c.TSAHasER = aEmployer->TSA().HasERContrib();
    // The check has an effect only when there are employer contributions to separate.
    c.TSASeparate = c.TSAHasER && aTSASeparateChecked;
    c.TSARoth = aEmployer->ShowTSARoth();
    c.Has457 = aEmployer->Show457();
    // Each further 457 flag depends on Has457, so a plan that is not shown cannot bring in columns
    // of its own.
    c.Four57HasER = c.Has457 && aEmployer->Four57().HasERContrib();
    c.Four57Separate = c.Four57HasER && a457SeparateChecked;
    c.Four57Roth = c.Has457 && aEmployer->Show457Roth();
    return c;
}

QString PayProjYearLabel(int aRecord, bool aDistribution)
{
    if (aRecord == 0)
        return aDistribution ? u"Retirement"_s : u"Now"_s;
    return QString::number(aRecord);
}

QString PayProjGridMoney(double aValue, bool aBlankZero)
{
    // NaN is not equal to 0, so it passes on and shows as "N/A" even in a cell that blanks zeros.
    if (aBlankZero && aValue == 0)
        return QString();
    return PayProjMoneyText(aValue);
}

// ---------------------------------------------------------------- charts

int PayProjCountArrayColors(const std::vector<TPayProjChartAccountKind>& aAccounts, bool aGroupSavings,
                            TPayProjHighlightOption aHighlight, bool aGroupDist)
{
    int count = 0;
    bool savingsCounted = false;
    for (TPayProjChartAccountKind kind : aAccounts)
        switch (kind)
        {
        case ppcakSavings:
            // Two savings accounts and one DC account count 3, or 2 when savings are grouped,
            // since only the first savings account then adds a colour.
            if (!aGroupSavings || !savingsCounted)
                ++count;
            savingsCounted = true;
            break;
        case ppcakCashValue:
        case ppcakDC: ++count; break;
        case ppcakOther: break;
        }
    // The highlighted account uses no array colour. With nothing charted the count can reach -1,
    // which PayProjSpreadColors clamps to 0.
    if (aHighlight == pphoPrimaryAct)
        --count;
    if (aGroupDist)
        ++count;
    return count;
}

void PayProjSpreadColors(std::vector<TPayColor>& aColors, int aCount)
{
    const int n = std::clamp(aCount, 0, static_cast<int>(aColors.size()));
    // An odd count gives its middle colour to the lower half: 5 colours give half = 3 and the
    // order 0, 3, 1, 4, 2.
    const int half = (n + 1) / 2;
    // Built apart from aColors, because writing in place would overwrite colours not yet read.
    std::vector<TPayColor> spread;
    spread.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < half; ++i)
    {
        spread.push_back(aColors[static_cast<std::size_t>(i)]);
        // With an odd count the last colour of the lower half has no partner.
        if (half + i < n)
            spread.push_back(aColors[static_cast<std::size_t>(half + i)]);
    }
    std::copy(spread.begin(), spread.end(), aColors.begin());
}

TPayColor PayProjSeriesColor(const TPayProjSetup& aSetup, int aRole, int aSavingsIndex,
                             const std::vector<TPayColor>& aArray, int& aArrayIndex)
{
    if (aSetup.ColorMethod() == ppcmCustomize)
    {
        switch (aRole)
        {
        case 0: return aSetup.PrimaryClr();
        case 1: return aSetup.PrimaryRothClr();
        case 2: return aSetup.SecondaryClr();
        case 3: return aSetup.SecondaryRothClr();
        case 4: return aSetup.GroupedDistClr();
        case PayProjSavingsRole: {
            const int count = aSetup.OtherActCount();
            // The index is raised to 0 first because the remainder of a negative number would be
            // negative, and a count of 0 must not reach the division. Index 5 with 3 colours takes
            // colour 2.
            return count > 0 ? aSetup.GetOtherActClrs(std::max(aSavingsIndex, 0) % count) : 0;
        }
        default: return 0;
        }
    }
    // Returns before the index advances, so the highlighted account takes no array colour, in step
    // with the one PayProjCountArrayColors subtracts.
    if (aRole == 0 && aSetup.HighlightOption() == pphoPrimaryAct)
        return aSetup.HighlightColor();
    // Advances before reading, so aArrayIndex must start at -1 for the first series to get colour
    // 0. Only the upper end is limited below.
    ++aArrayIndex;
    if (aArray.empty())
        return aSetup.ColorArrayHi();
    return aArray[static_cast<std::size_t>(std::min<int>(aArrayIndex, static_cast<int>(aArray.size()) - 1))];
}

TPayColor PayProjGroupedDistColor(const TPayProjSetup& aSetup, const std::vector<TPayColor>& aArray)
{
    if (aSetup.ColorMethod() == ppcmCustomize)
        return aSetup.GroupedDistClr();
    // The last array colour goes to the grouped series, matching the extra one
    // PayProjCountArrayColors adds for aGroupDist.
    return aArray.empty() ? aSetup.ColorArrayHi() : aArray.back();
}

int PayProjAxisStart(TPayProjChartHortzAxisTitleType aType, int aAgeAtYearEnd, int aCurrentYear)
{
    switch (aType)
    {
    case ppchattAge: return aAgeAtYearEnd;
    case ppchattCalendarYear: return aCurrentYear;
    // Leaves for the shared return, which also serves a value outside the enumeration.
    case ppchattYear: break;
    }
    return 1;
}

QString PayProjAxisTitle(TPayProjChartHortzAxisTitleType aType)
{
    switch (aType)
    {
    case ppchattAge: return u"Age at End of Calendar Year"_s;
    case ppchattCalendarYear: return u"Calendar Year"_s;
    case ppchattYear: break;
    }
    return u"Year"_s;
}

QString PayProjPointLabel(int aNumber, bool aEmptyUnlessDecember, int aMonth)
{
    if (aEmptyUnlessDecember && aMonth != 12)
        return QString();
    return QString::number(aNumber);
}

QString PayProjPayoutNote(double aAfterTaxIncome, double aProratedMonthlyIncome)
{
    // The negated test rejects NaN along with zero and negative income. Infinity needs its own
    // test, as dividing by it would give a plausible 0%.
    if (!(aProratedMonthlyIncome > 0) || !std::isfinite(aProratedMonthlyIncome))
        return QString();
    const double percent = aAfterTaxIncome / aProratedMonthlyIncome * 100;
    // A usable divisor is not enough: the after-tax income may itself be NaN or infinite, or the
    // quotient may overflow.
    if (!std::isfinite(percent))
        return QString();
    // 3000 of 4000 gives "75". The literal percent sign is joined on afterwards, so it is not read
    // as part of the format.
    return u"Account(s) pay approximately\n"_s + QString::asprintf("%.0f", percent) +
           u"% of income level at retirement."_s;
}

QPoint PayProjAnnotationPos(bool aCentred, double aFraction, int aX, int aWidth, int aHeight, int aChartWidth,
                            int aTop, int aBottom)
{
    // For aX 390, width 100 and chart width 400, centring gives 340 but the limit gives 295,
    // leaving 5 pixels at the right.
    const int left = aCentred ? std::min(aX - aWidth / 2, aChartWidth - aWidth - 5) : aX + 5;
    // The fraction places the annotation's middle, hence the half height taken off: top 20, bottom
    // 220, fraction 0.25 and height 30 give 20 + 50 - 15 = 55.
    const int top = aTop + static_cast<int>(std::lround(aFraction * (aBottom - aTop))) - aHeight / 2;
    return {left, top};
}
