// The paycheck projection's report data: the summary view, the prompt rows,
// the narratives and the pipelines the report templates read.
#include "paycalc/PayProjPrint.h"
#include "paycalc/tests/PayProjFixture.h"

#include "calculators/tests/PrintPipelineTestSupport.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PayProjReportData, SummaryViewShowsEveryFifthRowAndTheLast)
{
    struct TCase
    {
        int Rows;
        std::vector<int> Shown;
    };
    // Five rows show 0 and 4, because the last row counts even before the first fifth one is
    // reached. No rows at all give an empty view.
    const TCase cases[] = {
        {0, {}}, {1, {0}}, {5, {0, 4}}, {6, {0, 5}}, {7, {0, 5, 6}}, {12, {0, 5, 10, 11}}, {11, {0, 5, 10}},
    };
    for (const TCase& c : cases)
    {
        const int n = TdmPayProjPrint::GetRecordCount(ppsSummary, c.Rows);
        std::vector<int> shown;
        for (int r = 0; r < n; ++r)
            shown.push_back(TdmPayProjPrint::GetSummaryModeIdx(r, c.Rows));
        EXPECT_EQ(shown, c.Shown) << c.Rows;
        // The details view shows each record, so its count passes through unchanged.
        EXPECT_EQ(TdmPayProjPrint::GetRecordCount(ppsDetails, c.Rows), c.Rows);
    }
}

TEST(PayProjReportData, WaitingTimesAsTheReportWritesThem)
{
    // Only quarters have a fraction sign, so 1.3 stays a decimal number.
    const std::pair<double, const char16_t*> cases[] = {
        {0, u"Today"}, {0.5, u"½"},   {1, u"1"},     {1.5, u"1½"},  {2.5, u"2½"},
        {3, u"3"},     {2.25, u"2¼"}, {4.75, u"4¾"}, {1.3, u"1.3"},
    };
    for (const auto& [years, text] : cases)
        EXPECT_EQ(TdmPayProjPrint::CTWYearsText(years), QString::fromUtf16(text)) << years;
}

// A value of up to 20 characters fits the value column. The second text has 21, so it moves into
// the prompt behind its caption and the row becomes a memo.
TEST(PayProjReportData, ALongContributionSentenceBecomesAMemoRow)
{
    TProjPromptItems prompts;
    TdmPayProjPrint::AddActPrompt(prompts, u"403(b) Pre-Tax"_s, u"12345678901234567890"_s);
    TdmPayProjPrint::AddActPrompt(prompts, u"403(b) Roth"_s, u"123456789012345678901"_s);
    ASSERT_EQ(prompts.Count(), 2);
    EXPECT_EQ(prompts.Items(0)->PromptType(), pjptNormal);
    EXPECT_EQ(prompts.Items(0)->Value(), u"12345678901234567890"_s);
    EXPECT_EQ(prompts.Items(1)->PromptType(), pjptMemo);
    EXPECT_EQ(prompts.Items(1)->Prompt(), u"403(b) Roth: 123456789012345678901"_s);
}

TEST(PayProjReportData, DepositPhraseOfTheAccumulationNarrative)
{
    struct TCase
    {
        int PayPerYear;
        const char16_t* Phrase;
    };
    // Twelve paychecks a year have a word of their own, other counts are written out, and a single
    // one must use the singular.
    const TCase cases[] = {
        {12, u", monthly deposits of $500, and earning"},
        {4, u", 4 deposits per year of $500, and earning"},
        {1, u", 1 deposit per year of $500, and earning"},
    };
    for (const TCase& c : cases)
    {
        // Each case gets a new fixture, because the pay frequency has to be set before Assign
        // carries the paycheck into the case.
        TPayProjFixture f;
        f.Employer.SetPayPerYear(c.PayPerYear);
        // With the 457 plan hidden the sentence speaks of the 403(b) account alone.
        f.Employer.HiddenFields().SetHide457(true);
        f.Assign(pitCurrent);
        const QString text = f.Print().AccumDescrip();
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.Phrase))) << c.PayPerYear << ": " << text.toStdString();
        // From 15 January 2026 to the end of April 2046 there are 20 years and 3 full months.
        EXPECT_TRUE(text.startsWith(u"In 20 Years, 3 Months the 403(b) account, with a balance of $20,000"))
            << text.toStdString();
    }
}

TEST(PayProjReportData, NarrativesOfAPercentContributionWithRaises)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    // The fixture sets up dollar contributions, so both the current and the proposed paycheck are
    // switched to a percentage.
    for (TPaycheckIllustrationType t : {pitCurrent, pitProposed1})
    {
        f.Pay(t).SetTSAContribConfig(pccPercent);
        f.Pay(t).SetTSAPercent(8);
    }
    f.Person->SetRaises(2.5);
    f.Assign(pitCurrent);
    const QString accum = f.Print().AccumDescrip();
    // The sentence keeps the percentage the user entered and does not turn it into the $480 that 8
    // % of $6,000 comes to. The raises are mentioned because they make that amount grow.
    EXPECT_TRUE(accum.contains(u", monthly deposits of 8% of pay (with 2.5% raises per year), and earning a 6% rate of "
                               u"return will grow to an estimated value at retirement of $"))
        << accum.toStdString();
    // The distribution text needs the projected values. No PreparePrint runs in this test, so they
    // are updated directly before the text is read.
    f.Print().UpdateAccumDistValues();
    const QString dist = f.Print().DistDescrip();
    EXPECT_TRUE(dist.startsWith(u"A retirement account balance of $")) << dist.toStdString();
    EXPECT_TRUE(dist.contains(u" earning 4% interest annually will provide an $")) << dist.toStdString();
    // Retiring at 65 and living to 90 gives 25 years of payments. The fixture sets no yearly
    // increase, hence the 0 %.
    EXPECT_TRUE(dist.contains(u"Payments will be made for 25 Years, increasing by 0% per year")) << dist.toStdString();
}

TEST(PayProjReportData, PipelinesAnswerTheTablesByTheTemplatesNames)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitProposed1);
    TdmPayProjPrint& print = f.Print();
    // The tables behind the pipelines are filled at this point, so it must follow Assign and come
    // before any field is read.
    print.PreparePrint(pitProposed1);
    const std::vector<TppDataPipeline*> pipelines = print.Pipelines();

    TppDataPipeline& growth = PipelineNamed(pipelines, u"plActGrowth"_s);
    EXPECT_EQ(growth.RecordCount(), print.AccumYears().Count());
    growth.First();
    // Today's row has no deposits: blanks, not zeros.
    EXPECT_TRUE(growth.GetFieldValue(u"EEAnnualTSADep"_s).isNull());
    EXPECT_TRUE(growth.GetFieldValue(u"ttlannualtsadep"_s).isNull());
    EXPECT_DOUBLE_EQ(growth.GetFieldValue(u"TSABalance"_s).toDouble(), 20000);
    // A field the pipeline does not know answers null and does not stop the report.
    EXPECT_TRUE(growth.GetFieldValue(u"NoSuchField"_s).isNull());
    growth.Next();
    // The second row is the first year of saving, with twelve checks of $800, or $9,600.
    EXPECT_DOUBLE_EQ(growth.GetFieldValue(u"EEAnnualTSADep"_s).toDouble(), 12 * 800);
    // With the 457 plan hidden, the only other deposit is the $100 Roth part, $1,200 a year.
    EXPECT_DOUBLE_EQ(growth.GetFieldValue(u"NonTSADeposit"_s).toDouble(), 12 * 100);

    TppDataPipeline& summary = PipelineNamed(pipelines, u"plActGrowthSummary"_s);
    EXPECT_EQ(summary.RecordCount(), TdmPayProjPrint::GetRecordCount(ppsSummary, print.AccumYears().Count()));
    const QStringList balances = PipelineColumn(summary, u"BalanceTotal"_s);
    // The summary has to end with the balance at retirement, whatever the number of years, so its
    // last row is compared with the last year of the full table.
    EXPECT_DOUBLE_EQ(balances.last().toDouble(), print.AccumYears().Last()->TotalBalance());

    TppDataPipeline& payoutSummary = PipelineNamed(pipelines, u"plActPayoutSummary"_s);
    payoutSummary.First();
    // The first payout row shows the monthly amount of record 1, the one after the retirement row,
    // while its total of payouts so far stays blank.
    EXPECT_DOUBLE_EQ(payoutSummary.GetFieldValue(u"MonthlyDist"_s).toDouble(), print.DistYears().Items(1)->TotalDist());
    EXPECT_TRUE(payoutSummary.GetFieldValue(u"AccumDist"_s).isNull());

    TppDataPipeline& ctw = PipelineNamed(pipelines, u"plCostToWait"_s);
    EXPECT_EQ(PipelineColumn(ctw, u"Years"_s), (QStringList{u"Today"_s, u"½"_s, u"1"_s, u"2"_s, u"3"_s, u"5"_s}));
    ctw.First();
    EXPECT_TRUE(ctw.GetFieldValue(u"RecId"_s).isNull());

    TppDataPipeline& contrib = PipelineNamed(pipelines, u"plPayContribInfo"_s);
    // The Roth part has a row of its own, and the hidden 457 plan has none.
    EXPECT_EQ(PipelineColumn(contrib, u"ActName"_s), (QStringList{u"403(b)"_s, u"403(b) Roth"_s}));
    EXPECT_EQ(PipelineColumn(contrib, u"ContribDescrip"_s),
              (QStringList{u"Contributes $800 per paycheck."_s, u"Contributes $100 per paycheck."_s}));

    TppDataPipeline& config = PipelineNamed(pipelines, u"plPayProjectConfig"_s);
    config.First();
    EXPECT_EQ(config.GetFieldValue(u"GROWTH_INTEREST_PIC"_s).toString(), u"6%"_s);
    // The narrative in the report must be the same text that the print module returns directly.
    EXPECT_EQ(config.GetFieldValue(u"CTWDescrip"_s).toString(), print.CTWDescrip());
    EXPECT_TRUE(config.GetFieldValue(u"Disclaimer"_s).toString().startsWith(u"Illustrated rates of return"));

    TppDataPipeline& prompts = PipelineNamed(pipelines, u"plPayProjPrompts"_s);
    const QStringList captions = PipelineColumn(prompts, u"Prompt"_s);
    EXPECT_EQ(captions.first(), u"Paycheck Summary"_s);
    // This sentence has 30 characters, more than the 20 that fit a value, so it is found in the
    // prompt column behind its caption.
    EXPECT_TRUE(captions.contains(u"403(b) Pre-Tax: Contributes $800 per paycheck."_s))
        << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(u"Projected Balance(s) at Retirement"_s));
    const QStringList values = PipelineColumn(prompts, u"Value"_s);
    // Values are found by the position of their caption, which works because both columns are read
    // from the same rows in the same order.
    EXPECT_EQ(values[captions.indexOf(u"Current Account Balance(s)"_s)], u"$20,000"_s);
    EXPECT_EQ(values[captions.indexOf(u"Contributions per Year"_s)], u"12"_s);

    TppDataPipeline& zero = PipelineNamed(pipelines, u"plPayProjZeroPercentPrompts"_s);
    zero.First();
    // The fixture sets no fee on the accounts, so the 2 % belongs to the zero-percent comparison
    // itself.
    EXPECT_EQ(zero.GetFieldValue(u"AnnualFeePercent"_s).toString(), u"2%"_s);
    EXPECT_EQ(zero.GetFieldValue(u"AccumYears"_s).toString(), u"20 Years, 3 Months"_s);
    EXPECT_EQ(PipelineNamed(pipelines, u"plPayProjZeroPercentAccum"_s).RecordCount(),
              print.ZeroPercentAccumYears().Count());
}

TEST(PayProjReportData, NoRecordsBeyondTheTables)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    // Age 40 was reached in April 2021, almost five years before the fixture's date. It must be
    // set before Assign and PreparePrint, which work from the retirement date.
    f.Person->SetRetireAgeInt(40);   // before today: nothing is projected
    f.Assign(pitCurrent);
    f.Print().PreparePrint(pitCurrent);
    for (const char16_t* name : {u"plActGrowth", u"plActPayout", u"plCostToWait", u"plPayProjZeroPercentAccum"})
    {
        TppDataPipeline& p = PipelineNamed(f.Print().Pipelines(), QString::fromUtf16(name));
        EXPECT_EQ(p.RecordCount(), 0) << QString::fromUtf16(name).toStdString();
        // Going to the first record of an empty table must leave the pipeline at its end, so that
        // a loop over the records stops before it reads one.
        p.First();
        EXPECT_TRUE(p.Eof());
    }
}

}   // namespace
