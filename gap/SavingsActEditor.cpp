/*
 * Decides, from a plain input struct, which prompts of an account editor show and with which
 * captions, limits and default texts. SavingsEditorLayout does the main work: it starts from a
 * layout with nearly everything off and switches fields on, asking SecureActRuleApplies whether
 * the ten-year window still runs. The other functions stand alone and serve single fields: holding
 * a rate to its limit, filling the custom distribution rows, proposing a start and formatting a
 * balance. Nothing is kept between calls, so the layout has to be worked out again after an input
 * changes.
 */
#include "gap/SavingsActEditor.h"

#include "core/SetupPensionClass.h"
#include "core/types/Currency.h"
#include "core/types/FormatPictures.h"
#include "engine/accounts/RetireAccount.h"
#include "plans/plandata/PensionPlanData.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A rate with up to four decimals and a percent sign ("6.25%").
QString RateText(double aRate)
{
    // Four fixed decimals guarantee a decimal point, so stripping the trailing zeros cannot eat
    // into the whole number: "10.0000" becomes "10", "6.2500" becomes "6.25".
    return QString::number(static_cast<double>(RoundHalfEven(aRate * 10000.0L)) / 10000.0, 'f', 4)
               .remove(QRegularExpression(u"\\.?0+$"_s)) +
           u"%"_s;
}

double RoundOneDecimal(double aValue)
{
    return static_cast<double>(RoundHalfEven(aValue * 10.0L)) / 10.0;
}

}   // namespace

int SecureActYearsLeft(int aYearInherited, int aCurrentYear)
{
    // For 2020 this gives 5 in 2024, 1 in 2028 and 0 from 2029 on, where SecureActRuleApplies
    // turns false.
    return std::max(0, aYearInherited + 9 - aCurrentYear);
}

bool SecureActRuleApplies(int aRMDMethod, int aYearInherited, int aCurrentYear)
{
    return aRMDMethod == SavingsRMDInherited && aYearInherited > 2019 &&
           SecureActYearsLeft(aYearInherited, aCurrentYear) > 0;
}

TSavingsEditorLayout SavingsEditorLayout(const TSavingsEditorInput& aIn)
{
    TSavingsEditorLayout r;
    const bool standard = aIn.InputMode == gimStandard;
    r.ActiveBox = aIn.Advanced;
    // The state of the "Active" box counts only in the advanced editor, the one that has the box.
    r.GroupsEnabled = !aIn.Advanced || aIn.Active;
    r.NameRow = aIn.HasAccount;
    r.NoAccount = !aIn.HasAccount;
    // Without an account everything below keeps the struct's defaults, which show no further
    // prompts.
    if (!aIn.HasAccount)
        return r;
    const bool inherited = aIn.RMDMethod == SavingsRMDInherited;
    r.OwnerRow = aIn.HasSpouse;
    r.YearInherited = inherited;
    r.Contributions = !inherited;

    r.RateCaption = aIn.LimitFundType == dcftCashBalanceER ? u"Interest Crediting Rate"_s
                                                           : u"Pre-Retirement Rate of Return"_s;
    // Editor and default label exclude each other; outside the standard input mode neither shows.
    r.RateEditor = standard && !aIn.UseDefaultAccumROR;
    r.RateDefaultLabel = standard && aIn.UseDefaultAccumROR;
    if (r.RateDefaultLabel)
        r.RateDefaultText = RateText(aIn.DefaultAccumROR);

    // The payout method in effect: the settings' default when they say so.
    const TRetirePayoutMethod method = aIn.UseDefaultPayoutMethod ? aIn.DefaultPayoutMethod : aIn.PayoutMethod;
    const bool annuity = method == rpmAnnuitize;
    const bool rule = SecureActRuleApplies(aIn.RMDMethod, aIn.YearInherited, aIn.CurrentYear);
    r.SecureAct = rule;
    // An inherited account gets one of two notes, depending on whether the ten-year rule applies;
    // annuitizing suppresses both.
    r.InheritedBalanceNote = inherited && !rule && !annuity;
    r.SecureActNotes = rule && !annuity;

    r.PayoutRateIsAnnuity = annuity;
    // Set before the test of the input mode, so the limit follows the payout method in effect in
    // every mode.
    r.PayoutRateMax = annuity ? SavingsMaxAnnuityRate : SavingsMaxPayoutROR;
    r.PayoutRateCaption = annuity ? u"Annuity Rate"_s : u"Rate of Return"_s;
    if (standard)
    {
        r.PayoutMethodCombo = !aIn.UseDefaultPayoutMethod;
        r.PayoutMethodLabel = aIn.UseDefaultPayoutMethod;
        r.PayoutRate = !aIn.UseDefaultPayoutROR;
        r.PayoutRateLabel = aIn.UseDefaultPayoutROR;
        // Built on PayoutRate, so using the default rate hides the reduction method and, through
        // it, the reduction value.
        r.ReductionMethod = r.PayoutRate && annuity && aIn.HasSpouse;
        r.ReductionValue = r.ReductionMethod && (aIn.AnnuityReduceMethod == 1 || aIn.AnnuityReduceMethod == 2);
        r.ReductionCaption = aIn.AnnuityReduceMethod == 2 ? u"Reduction on Owner's Death"_s
                                                          : u"Reduction on First Death"_s;
        r.PayoutPercent = !aIn.UseDefaultPayoutROR && (method == rpmPercentOfAct || method == rpmMarketResponsive);
        r.PayoutPercentCaption = method == rpmMarketResponsive ? u"Initial Payout Percent"_s : u"Payout Percent"_s;
        r.PayoutDollar = !aIn.UseDefaultPayoutROR && (method == rpmDollarFlat || method == rpmDollarCOLA);
    }
    // Under the ten-year rule the whole group goes, and the date and value prompts with it, as
    // both are tied to it.
    r.DistStartGroup = !rule;
    r.DistStartDate = r.DistStartGroup && aIn.DistStartMethod == sdsmDate;
    r.DistStartValue = r.DistStartGroup &&
                       (aIn.DistStartMethod == sdsmOwnersAge || aIn.DistStartMethod == sdsmYearsAfterRetirement);
    r.DistStartMin = aIn.DistStartMethod == sdsmOwnersAge ? 40 : 0;
    r.DistStartMax = aIn.DistStartMethod == sdsmOwnersAge ? 120 : 99;
    r.DistStartCaption = TDistStartMethodPrompt::Prompt(aIn.DistStartMethod, true);
    return r;
}

double LimitPayoutROR(TRetirePayoutMethod aMethod, double aRate)
{
    // Only the upper end is held: 15 becomes 12, but stays 15 for an annuity, where 60 becomes 50.
    return std::min(aRate, aMethod == rpmAnnuitize ? SavingsMaxAnnuityRate : SavingsMaxPayoutROR);
}

std::vector<TSecureActRow> SecureActCustomRows(int aYearsLeft, TRetireActRMDSecureActDistStartMethod aStart,
                                               int aCurrentYear, const std::vector<std::optional<double>>& aPercents)
{
    // The count is raised to 0 before the cast, as a negative number would turn into a huge size.
    std::vector<TSecureActRow> rows(static_cast<std::size_t>(std::max(0, aYearsLeft)));
    const int first = aStart == rsasImmediate ? aCurrentYear + 1 : 1;
    double sum = 0;
    int empty = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].Year = first + static_cast<int>(i);
        // Percents beyond the last row are ignored and stay out of the sum; rows beyond the last
        // percent count as empty.
        if (i < aPercents.size() && aPercents[i])
        {
            rows[i].Percent = *aPercents[i];
            sum += *aPercents[i];
        }
        else
            ++empty;
    }
    // Also keeps the division below from dividing by zero. Percents that fill every row are
    // returned as given, whatever they add up to.
    if (empty == 0)
        return rows;
    const double share = sum >= 100 ? 0 : RoundOneDecimal((100 - sum) / empty);
    int seen = 0;
    for (TSecureActRow& row : rows)
    {
        if (row.Percent)
            continue;
        ++seen;
        // The last empty row absorbs the rounding: three empty rows get 33.3, 33.3 and 33.4. The
        // floor is needed when the share was rounded up: with 99.6 given and six rows empty it is
        // 0.1, and 0.4 - 5 x 0.1 would be negative.
        row.Percent = seen < empty ? share : std::max(0.0, 100 - sum - (empty - 1) * share);
    }
    return rows;
}

// The number returned is a date, an age or a count of years, so the caller has to read it by the
// method it passed in.
std::optional<double> ProposedDistStart(TSavingsDistStartMethods aMethod, TDateTime aRetireDate, double aRetireAge)
{
    switch (aMethod)
    {
    case sdsmDate:
    {
        // A retirement on July 1, 2030 goes back to June 29, then on to June 29, 2035, and ends as
        // June 30, 2035. Without the two days it would end in July.
        const TDateTime date = IncMonth(aRetireDate - 2, 60);
        return EncodeDate(YearOf(date), MonthOf(date), DaysInAMonth(YearOf(date), MonthOf(date)));
    }
    case sdsmOwnersAge: return aRetireAge + 5;
    case sdsmYearsAfterRetirement: return 5.0;
    default: return std::nullopt;
    }
}

std::vector<std::pair<QString, int>> SavingsPayoutMethodItems(const TPensionConfig& aConfig)
{
    TRetirePayoutMethodSet leaveOut;
    leaveOut.Include(rpmTSPAnnuity);
    std::vector<std::pair<QString, int>> items;
    for (const auto& [text, value] : PayoutMethodItems(aConfig.GetAvailablePayoutMethods(leaveOut)))
        items.emplace_back(text, value);
    return items;
}

QString RetireValueText(double aRetireAge, double aRetireBalance)
{
    if (aRetireAge <= 0)
        return u"N/A"_s;
    // The second part of the picture puts a negative balance in parentheses: -1234 gives
    // "($1,234)".
    return FormatFloat(u"$,0;($,0)"_s, aRetireBalance);
}
