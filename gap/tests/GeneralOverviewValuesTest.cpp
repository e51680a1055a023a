// The General Overview's figures on the engine tests' household and on a
// single client with a defined-benefit plan: the need and income rows, the
// person headings and indentation, the shortfall never below zero, the
// thermometer in both modes (and the funding search's limits), the savings
// that close the gap, and the printed lines made from the same figures.
#include "gap/GeneralOverviewValues.h"

#include "HouseholdOverviewSupport.h"
#include "GapReportTestSupport.h"

#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "gap/GeneralOverviewPrint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Formats an engine amount as the overview shows it, in whole dollars. Expected texts are built
// through this, so the tests compare texts and not amounts.
QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// Whole dollars of a money text ("$1,234" is 1234).
double Dollars(const QString& aText)
{
    return QString(aText).remove(u'$').remove(u',').toDouble();
}

TEST(GeneralOverviewValues, TheHouseholdsNeedAndSourcesAreItsFirstYearAndItsAverage)
{
    THouseholdFixture home;
    // Empty texts leave the names and the waiting time at their defaults; the check of the savings
    // after the wait below shows that the default wait is one year.
    const TGeneralOverview v = BuildGeneralOverview(home.Calcs(), {});
    TRetireSavingValues& values = home.Values();
    // A row's First figure comes from the first period and its All figure from the averages over
    // the whole retirement.
    const TRetireValuesTimePeriod& first = *values.MonthlyAvgs().Items(0);
    const TRetireValuesTimePeriod& all = values.Averages();

    // The dollar model states one household need: no spouse or total row.
    ASSERT_EQ(v.Needs.size(), 1U);
    EXPECT_EQ(v.Needs[0].Caption, u"Income Needed"_s);
    EXPECT_EQ(v.Needs[0].First, Money(first.TotalNeed()));
    EXPECT_EQ(v.Needs[0].All, Money(all.TotalNeed()));
    EXPECT_EQ(v.AvgNeedAllYears, v.Needs[0].All);
    EXPECT_GT(Dollars(v.Needs[0].All), Dollars(v.Needs[0].First)) << "the need grows with inflation and both retiring";

    // The household's own incomes are by kind, not by person.
    QStringList captions;
    // With no accounts of the persons' own there is no row to put under a name, so no heading may
    // appear.
    for (const TGeneralOverviewRow& row : v.Incomes)
    {
        EXPECT_FALSE(row.Heading) << row.Caption.toStdString() << ": the persons have no accounts of their own";
        captions << row.Caption;
    }
    EXPECT_TRUE(captions.contains(u"Retirement Investment(s)"_s)) << captions.join(u", "_s).toStdString();
    EXPECT_TRUE(captions.contains(u"Known Income(s)"_s));
    EXPECT_TRUE(v.Incomes.back().Plus);
    // Only the last source carries the plus sign. The condition is written as i + 1 < size because
    // size() - 1 would wrap to a huge number for an empty list.
    for (std::size_t i = 0; i + 1 < v.Incomes.size(); ++i)
        EXPECT_FALSE(v.Incomes[i].Plus) << i;
    // The sources add up to the total, within a dollar of rounding each.
    double first1 = 0;
    double all1 = 0;
    for (const TGeneralOverviewRow& row : v.Incomes)
    {
        // The rows are summed from their rounded texts. Each is off by at most 50 cents, and so is
        // the total: with three rows that makes 2 dollars at most, within the tolerance of 3.
        first1 += Dollars(row.First);
        all1 += Dollars(row.All);
    }
    EXPECT_NEAR(first1, Dollars(v.TotalIncome.First), double(v.Incomes.size()));
    EXPECT_NEAR(all1, Dollars(v.TotalIncome.All), double(v.Incomes.size()));
    EXPECT_TRUE(v.TotalIncome.Bold);
    EXPECT_TRUE(v.TotalIncome.TotalLine);

    // The savings figures: today, after the wait (capped at the years to
    // retirement), and the lump sums.
    EXPECT_EQ(v.SavingsMonthly, Money(values.GetMonthlySavingsNeeded(csClient, 0)));
    EXPECT_EQ(v.SavingsMonthlyAfterWait, Money(values.GetMonthlySavingsNeeded(csClient, 1)));
    EXPECT_EQ(v.LumpSumAtRetire, Money(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0)));
    // Two fully funded dates are shown because this household has a spouse; the single client
    // further down has one.
    EXPECT_TRUE(v.TwoDates);
}

TEST(GeneralOverviewValues, TheWaitIsCappedAtTheYearsToRetirement)
{
    THouseholdFixture home;
    SetHouseholdNeed(home, 9000, 12000, 8000);
    TGeneralOverviewTexts texts;
    // The wait is given in months: 480 months are 40 years, more than the household has until
    // retirement, so the cap must apply.
    texts.MonthsToWait = 12 * 40;   // beyond both retirements
    const TGeneralOverview v = BuildGeneralOverview(home.Calcs(), texts);
    // The cap is expected to be exactly the years until retirement, so the savings after the wait
    // must equal what the engine gives for that number of years.
    const double years = home.Values().YearsUntilRetire();
    EXPECT_EQ(v.SavingsMonthlyAfterWait, Money(home.Values().GetMonthlySavingsNeeded(csClient, years)));
    // Makes sure the household is short at all; with nothing to save, the figures would be $0 with
    // or without the cap.
    EXPECT_GT(Dollars(v.SavingsMonthly), 0);
}

// The shortfall never reads below $0, and the thermometer says how much of
// the goal the income funds.
TEST(GeneralOverviewValues, TheShortfallAndThePercentFundedThermometer)
{
    struct TCase
    {
        int Need;
        bool Short;
    };
    // A need of 1,000 lies below the household's income and one of 20,000 above it. The checks
    // inside each branch confirm this, so a change to the fixture's incomes shows up there.
    for (const TCase c : {TCase{1000, false}, TCase{20000, true}})
    {
        SCOPED_TRACE(c.Need);
        THouseholdFixture home;
        SetHouseholdNeed(home, c.Need, c.Need, c.Need);
        const TGeneralOverview v = BuildGeneralOverview(home.Calcs(), {});
        const TGeneralOverviewChart chart = BuildGeneralOverviewChart(home.Calcs(), gscmPercentFunded);
        const TRetireValuesTimePeriod& all = home.Values().Averages();
        EXPECT_FALSE(chart.Error);
        EXPECT_EQ(chart.Header, u"Average Monthly Income Goal During Retirement: "_s + Money(all.TotalNeed()));
        if (!c.Short)
        {
            // Income above the need goes to the side fund: no shortfall.
            ASSERT_LE(all.Shortfall(), Currency());
            // The engine's shortfall is zero or negative here, and the overview shows $0 instead
            // of a negative amount.
            EXPECT_EQ(v.Shortfall.All, u"$0"_s);
            EXPECT_EQ(v.Shortfall.First, u"$0"_s);
            EXPECT_EQ(chart.Percent, 100);
            EXPECT_EQ(chart.TargetCaption, u"Estimated calculation meets (or exceeds) estimated retirement income needs."_s);
            EXPECT_EQ(chart.Footer, QString());
        }
        else
        {
            // The bounds are fatal because the truncated percent and the footer below have a
            // meaning only for a partly funded need.
            const double d = all.PercentFunded();
            ASSERT_GT(d, 0);
            ASSERT_LT(d, 100);
            EXPECT_EQ(v.Shortfall.All, Money(all.Shortfall()));
            EXPECT_EQ(chart.Percent, static_cast<int>(d)) << d;
            // The caption quotes the average total income exactly as the overview's total row
            // shows it, so the chart and the table can't disagree.
            EXPECT_EQ(chart.TargetCaption,
                      u"The projected average monthly income in retirement is "_s + v.TotalIncome.All + u"."_s);
            EXPECT_EQ(chart.Footer, u"The estimated income is "_s + FormatTrimmedPercent(100 - d, 1) +
                                        u" less the Retirement Income Needed."_s);
        }
    }
}

// The thermometer's texts by the funded percent, the shortfall and the
// need: truncated percent, the meets caption whenever nothing is short
// (even without a need), "Unable to calculate." only for a shortfall
// against no need.
TEST(GeneralOverviewValues, TheThermometersTextsByFundingShortfallAndNeed)
{
    // The first four fields, with the fixed income of 4,373 used below, are what the chart is made
    // from; the last three are what it must then show.
    struct TCase
    {
        double Funded;
        int Shortfall;
        int Need;
        TGapShortfallCalcMethod Method;
        int Percent;
        const char16_t* Caption;
        const char16_t* Footer;
    };
    // 87.46 is cut to 87 for the thermometer, while the texts round to one decimal: 100 - 87.46 =
    // 12.54 gives "12.5%", and 87.46 gives "87.5%". At 99.99 the thermometer stays at 99 though
    // the footer reads "0%". A shortfall of zero or less gives 100 whatever the funded figure, as
    // the row with 40 and -300 shows.
    const TCase cases[] = {
        {87.46, 627, 5000, gscmPercentFunded, 87, u"The projected average monthly income in retirement is $4,373.",
         u"The estimated income is 12.5% less the Retirement Income Needed."},
        {87.46, 627, 5000, gscmFundingAvailable, 87,
         u"The current funding is projected to provide 87.5% of the Retirement Income Needed.", u""},
        {99.99, 1, 5000, gscmPercentFunded, 99, u"The projected average monthly income in retirement is $4,373.",
         u"The estimated income is 0% less the Retirement Income Needed."},
        {0, 0, 0, gscmPercentFunded, 100,
         u"Estimated calculation meets (or exceeds) estimated retirement income needs.", u""},
        {40, -300, 5000, gscmPercentFunded, 100,
         u"Estimated calculation meets (or exceeds) estimated retirement income needs.", u""},
        {0, 250, 0, gscmPercentFunded, 0, u"Unable to calculate.", u""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Funded << " " << c.Shortfall << " " << c.Need << " " << int(c.Method));
        // The chart is made from plain figures, without a household, so combinations such as a
        // shortfall against no need can be tried directly.
        const TGeneralOverviewChart chart =
            GeneralOverviewChartFor(c.Funded, Currency(c.Shortfall), Currency(c.Need), Currency(4373), c.Method);
        EXPECT_FALSE(chart.Error);
        EXPECT_EQ(chart.Percent, c.Percent);
        EXPECT_EQ(chart.TargetCaption, QString::fromUtf16(c.Caption));
        EXPECT_EQ(chart.Footer, QString::fromUtf16(c.Footer));
        EXPECT_EQ(chart.Header, u"Average Monthly Income Goal During Retirement: "_s + Money(Currency(c.Need)));
    }
}

// The funding search moves the need between -90 % and +200 %; beyond
// either end the chart gives way to the reason.
TEST(GeneralOverviewValues, FundingBeyondTheSearchLimitsShowsTheReasonAndNoChart)
{
    struct TCase
    {
        int Need;
        const char16_t* Text;
    };
    // Cut by 90 %, a need of 1,000,000 is still 100,000, more than the household can fund. Raised
    // by 200 %, a need of 1 is only 3, which its income still exceeds. The texts are compared
    // letter by letter, so a change of wording must be made here as well.
    for (const TCase c : {TCase{1000000, u"does not provide for the minumum adjustment percent (-90%) of income needed."},
                          TCase{1, u"excees the maximum adjustment percent (200%) of income needed."}})
    {
        SCOPED_TRACE(c.Need);
        THouseholdFixture home;
        SetHouseholdNeed(home, c.Need, c.Need, c.Need);
        const TGeneralOverviewChart chart = BuildGeneralOverviewChart(home.Calcs(), gscmFundingAvailable);
        EXPECT_TRUE(chart.Error);
        EXPECT_TRUE(chart.ErrorText.startsWith(u"Unable to calculate funding level: current scenario "_s));
        EXPECT_TRUE(chart.ErrorText.endsWith(QString::fromUtf16(c.Text))) << chart.ErrorText.toStdString();
        // With an error the header stays empty too, so nothing of the chart is left beside the
        // reason.
        EXPECT_EQ(chart.Header, QString());
    }
}

TEST(GeneralOverviewValues, FundingAvailableWithinTheLimitsIsTheSearchedPercent)
{
    THouseholdFixture home;
    // The goal is chosen so that the search ends between 0 and 100, which the two checks below
    // make certain before the texts are compared.
    SetHouseholdNeed(home, 11000, 14000, 9000);
    const double d = home.Values().GetPercentOfIncomeFunded(1);
    ASSERT_GT(d, 0);
    ASSERT_LT(d, 100);
    const TGeneralOverviewChart chart = BuildGeneralOverviewChart(home.Calcs(), gscmFundingAvailable);
    EXPECT_FALSE(chart.Error);
    // The thermometer shows the percent cut to a whole number, while the caption gives the same
    // figure to one decimal, so the two can differ slightly.
    EXPECT_EQ(chart.Percent, static_cast<int>(d));
    EXPECT_EQ(chart.TargetCaption, u"The current funding is projected to provide "_s + FormatTrimmedPercent(d, 1) +
                                       u" of the Retirement Income Needed."_s);
    EXPECT_EQ(chart.Footer, QString()) << "the funding mode has no footer";
}

// A single client with a defined-benefit pension: no headings and no
// indentation; a savings account of the household brings the person's
// heading above the indented pension row.
class GeneralOverviewDBClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The person kind is registered before the calculation is made, because the client is cast
        // to TRetirePerson further down.
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        // The household's client alone, with the same plan.
        FCalcs->SetHasSpouse(false);
        TRetirePersonBase* client = FCalcs->Client();
        client->SetDOB(EncodeDate(1966, 5, 31));
        client->SetDOE(EncodeDate(2003, 6, 1));
        client->SetRetireAgeInt(62);
        client->SetRetireMonth(5);
        client->SetRetireLifeExpectMethod(lemAge);
        client->SetRetireLifeExpectAgeData(80);
        GapGivePlan(*FCalcs, client, pptDB, QString(), DBAccountPlanText());
        // The cast holds only while the client really is a TRetirePerson. The plan is given first,
        // so that the defined-benefit account asked for here belongs to it.
        FDB = static_cast<TRetirePerson*>(client)->DBAct();
        // The account is initialised before the manual salary figure is set, so the 80,000 is what
        // remains in force.
        FDB->Initialize();
        FDB->SetFASMethod(fasmManual);
        FDB->SetFASManual(Currency(80000));
        TRetireSavingValues& values = FCalcs->RetireValues();
        values.IncomeModels().SetIncomeMethod(ritnmDollar);
        TRetireIncomeDollarModel* need = DollarModelOf(values.IncomeModels());
        // Only the client's income is stated, since there is no spouse to give a need for.
        need->SetClientIncome(Currency(5000));
        // No calculation is asked for here. The account test changes the household further and
        // invalidates again before the overview is built.
        FCalcs->Invalidate();
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    // Points to the account of the client in FCalcs; the fixture doesn't own it, and it is good
    // only while FCalcs lives.
    TDBAccount* FDB = nullptr;
};

TEST_F(GeneralOverviewDBClient, OnlyAPensionMeansNoHeadingsAndNoIndent)
{
    TGeneralOverviewTexts texts;
    // A first name is supplied although this test expects no heading, so its absence comes from
    // the kind of income and not from a missing name.
    texts.FirstName = [](TClientSpouse) { return u"Carla"_s; };
    const TGeneralOverview v = BuildGeneralOverview(*FCalcs, texts);
    ASSERT_EQ(v.Needs.size(), 1U);
    ASSERT_EQ(v.Incomes.size(), 1U);
    EXPECT_FALSE(v.Incomes[0].Heading);
    EXPECT_FALSE(v.Incomes[0].Indent);
    // Without a heading the pension row is named by the plan's short name, and it isn't indented
    // because there is nothing above it to belong to.
    EXPECT_EQ(v.Incomes[0].Caption, FDB->GetShortName());
    EXPECT_GT(Dollars(v.Incomes[0].All), 0);
    EXPECT_FALSE(v.Incomes[0].Plus) << "a single source is no sum";
    EXPECT_FALSE(v.TwoDates);
}

TEST_F(GeneralOverviewDBClient, ASavingsAccountBringsThePersonsHeadingAndIndentsThePension)
{
    TSavingsActValues s;
    s.ActID = 50;
    s.Name = u"Carla IRA"_s;
    s.Balance = Currency(200000);
    s.PayoutROR = 5;
    s.PreRetireInt = 6;
    s.DepType = radmDollar;
    s.DepPerYear = 12;
    FCalcs->SavingsActs().AddAccount(s);
    // The account was added after SetUp had invalidated the calculation, so it is invalidated
    // again for the overview to include it.
    FCalcs->Invalidate();
    TGeneralOverviewTexts texts;
    texts.FirstName = [](TClientSpouse) { return u"Carla"_s; };
    const TGeneralOverview v = BuildGeneralOverview(*FCalcs, texts);
    // The heading counts as a row: the client's name, the pension under it, then the investments.
    // Fatal, because the rows are read by index.
    ASSERT_EQ(v.Incomes.size(), 3U);
    EXPECT_TRUE(v.Incomes[0].Heading);
    EXPECT_EQ(v.Incomes[0].Caption, u"Carla"_s);
    EXPECT_EQ(v.Incomes[1].Caption, FDB->GetShortName());
    EXPECT_TRUE(v.Incomes[1].Indent);
    EXPECT_EQ(v.Incomes[2].Caption, u"Retirement Investment(s)"_s);
    // The savings account is shown as the household's, so its row returns to the margin even
    // though it follows the client's heading.
    EXPECT_FALSE(v.Incomes[2].Indent);
    EXPECT_TRUE(v.Incomes[2].Plus);

    // The same rows, printed.
    TdmRetireGeneralOverview dm;
    // The overview's rows become printed lines in the same order: a heading turns into a notation,
    // and an indented row puts its caption in FIndent and leaves FCaption empty.
    FillGeneralOverviewLines(v, dm);
    const TGeneralReportLines& incomes = dm.GetLines(gvtIncomeSource);
    // The three income rows plus the total, which is a separate member of the overview but a line
    // of the same list in print.
    ASSERT_EQ(incomes.Count(), 4);
    EXPECT_EQ(incomes.Items(0)->FNotation, u"Carla"_s);
    EXPECT_EQ(incomes.Items(1)->FIndent, FDB->GetShortName());
    EXPECT_EQ(incomes.Items(1)->FCaption, QString());
    EXPECT_EQ(incomes.Items(1)->FValue2, v.Incomes[1].All);
    // The plus sign stays on the last source, just above the total, and the total line itself is
    // bold and carries the rule.
    EXPECT_TRUE(incomes.Items(2)->FShowPlusSign);
    EXPECT_EQ(incomes.Items(3)->FCaption, u"Total Income"_s);
    EXPECT_TRUE(incomes.Items(3)->FBoldLine);
    EXPECT_TRUE(incomes.Items(3)->FShowTotalLine);
    // One fully funded date for a single client, after the four savings lines.
    const TGeneralReportLines& solutions = dm.GetLines(gvtSavingsSolution);
    // With one date the caption and the date share a line, which makes four savings lines and one
    // more.
    ASSERT_EQ(solutions.Count(), 5);
    EXPECT_EQ(solutions.Items(2)->FCaption, u"Additional Lump Sum Today"_s);
    EXPECT_EQ(solutions.Items(4)->FCaption, v.FullyFundedCaption);
    EXPECT_EQ(solutions.Items(4)->FValue1, v.FullyFundedClient);
}

TEST(GeneralOverviewValues, AMarriedHouseholdPrintsBothFullyFundedDatesUnderTheirCaption)
{
    THouseholdFixture home;
    SetHouseholdNeed(home, 9000, 12000, 8000);
    const TGeneralOverview v = BuildGeneralOverview(home.Calcs(), {});
    TdmRetireGeneralOverview dm;
    FillGeneralOverviewLines(v, dm);
    const TGeneralReportLines& s = dm.GetLines(gvtSavingsSolution);
    // Four savings lines, then the caption as a notation of its own, then one indented line for
    // each person: 4 + 1 + 2 = 7.
    ASSERT_EQ(s.Count(), 7);
    EXPECT_EQ(s.Items(4)->FNotation, v.FullyFundedCaption);
    // No first names were given, so the lines fall back to "Client" and "Spouse".
    EXPECT_EQ(s.Items(5)->FIndent, u"Client"_s);
    EXPECT_EQ(s.Items(5)->FValue1, v.FullyFundedClient);
    EXPECT_EQ(s.Items(6)->FIndent, u"Spouse"_s);
    EXPECT_EQ(s.Items(6)->FValue1, v.FullyFundedSpouse);
    // Filling the lines also sets the module's single texts, which are served by its data pipeline
    // and not by the lists.
    EXPECT_EQ(dm.FAvgShortfallAllYears, v.Shortfall.All);
    EXPECT_EQ(dm.FIncomeNeedAllYears, v.AvgNeedAllYears);
    TDateTime client = 0;
    TDateTime spouse = 0;
    home.Values().FullyFundedRetireDate(client, spouse);
    // A date of zero or less means the engine found none, and it is shown as "N/A" rather than as
    // a date.
    EXPECT_EQ(v.FullyFundedClient, client > 0 ? DateToStr(client) : u"N/A"_s);

    // Left pending, the dates are filled afterwards to the same values.
    TGeneralOverviewTexts later;
    // Leaves the dates out of the first pass, so a caller can show the other figures before the
    // dates have been worked out.
    later.FullyFundedDates = false;
    TGeneralOverview pending = BuildGeneralOverview(home.Calcs(), later);
    EXPECT_EQ(pending.FullyFundedClient, QString::fromUtf8(GeneralOverviewPendingDate));
    EXPECT_EQ(pending.FullyFundedSpouse, QString::fromUtf8(GeneralOverviewPendingDate));
    // The savings must not depend on whether the dates were asked for.
    EXPECT_EQ(pending.SavingsMonthly, v.SavingsMonthly);
    // Fills the dates into the same overview in place. The result must equal the one built in a
    // single pass, so both ways may be used for the same household.
    FillFullyFundedDates(home.Calcs(), pending);
    EXPECT_EQ(pending.FullyFundedClient, v.FullyFundedClient);
    EXPECT_EQ(pending.FullyFundedSpouse, v.FullyFundedSpouse);
}

}   // namespace
