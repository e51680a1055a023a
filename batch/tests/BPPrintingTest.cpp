// The contribution-analysis pipelines over one participant's report data,
// their charts and cache, and report 1470 of the shipped catalogue printed
// through them and read back from the PDF.
#include "batch/BPConfig.h"
#include "batch/BPdmPrinting.h"
#include "batch/SetupBP.h"
#include "batch/tests/BPClientFixture.h"
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/types/IniFiles.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/tests/LanguagesTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The palettes are matched by index: a rate's pre-tax series takes Primary[i] and its separate
// Roth series Secondary[i]. Both lists need the same length and order.
const std::vector<QColor> Primary = {Qt::red, Qt::green, Qt::blue, Qt::cyan};
const std::vector<QColor> Secondary = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkCyan};

// Sets up the printing module with one filled client and no database. PrepareClientData is left to
// the tests, because they set the layout first and the row counts depend on it.
class BPPrinting : public ::testing::Test
{
protected:
    // FDM is given addresses of the other members, so it is declared last: it is constructed after
    // them and destroyed before them. Later changes to the layout, the configuration or the client
    // reach it through these pointers.
    BPPrinting() : FLayout(0, u"Test"_s), FPrinting(nullptr), FDM(&FPrinting, Primary, Secondary)
    {
        FillBPClient(FClient, u"Dana"_s, u"Reyes"_s, 41);
        FDM.SetPaycheckReportLayout(&FLayout);
        FDM.SetActiveClient(&FClient);
        FDM.SetTaxYearText(u"2026"_s);
        // Fixes the day for the printed date, so that the expected text doesn't depend on when the
        // test runs.
        FDM.SetToday(EncodeDate(2026, 12, 20));
    }

    // Dereferences the lookup without a check, so the name has to be one the module knows.
    TppJITPipeline& P(const char* aName) { return *FDM.Pipeline(QString::fromLatin1(aName)); }
    // Counts the rows of the whole report, not just those under the master's current row; Walk
    // below sees the latter.
    int Count(const char* aName) { return P(aName).RecordCount(); }
    // The values of a field over the rows a pipeline walks now.
    QStringList Walk(const char* aName, const char* aField)
    {
        // Walking moves the pipeline's own cursor and leaves it past the last row. A master that
        // has been walked needs First again before its details can be read. Null values come back
        // as empty strings.
        QStringList values;
        TppJITPipeline& p = P(aName);
        for (p.First(); !p.Eof(); p.Next())
            values << p.GetFieldValue(QString::fromLatin1(aField)).toString();
        return values;
    }

    TBPReportLayout FLayout;
    TBPPrintingConfig FPrinting;
    TBPClient FClient;
    TdmBPPrinting FDM;
};

TEST_F(BPPrinting, TheAccumulationDescriptionFollowsTheLayout)
{
    // A client with a single block, to get the singular wording. AccumDescription reads the layout
    // and the client when asked, so nothing has to be prepared first.
    TBPClient one;
    one.AccumGroup().Add(true, 20);
    FDM.SetActiveClient(&one);
    FLayout.Projections().DisplayMethod = bprdmGrid;
    FLayout.Projections().DisplayBothAtRetire = false;
    FLayout.Projections().AccumType = artExpanded;
    EXPECT_EQ(FDM.AccumDescription(),
              u"The grid below illustrates how the pre-tax account balance may grow with differing contribution "
              u"levels (horizontal) and various rates of return (vertical). Note that generally the higher the "
              u"assumed rate of return, the higher the assumed risk."_s);
    // Two blocks, charts as well, combined Roth, different time periods.
    FDM.SetActiveClient(&FClient);
    // Three parts of the sentence change together here: the Roth option gives the combined
    // balances, the display method adds the charts, and the abridged type swaps rates of return
    // for time periods.
    FClient.RothIncludeProj = true;
    FLayout.Projections().DisplayMethod = bprdmBoth;
    FLayout.Projections().AccumType = artAbridged;
    FLayout.Projections().AbridgeAccumType = aatOneRORDiffYears;
    EXPECT_EQ(FDM.AccumDescription(),
              u"The grids and charts below illustrates how the combined pre-tax and Roth account balances may grow "
              u"with differing contribution levels (horizontal) for different time periods (vertical)."_s);
}

TEST_F(BPPrinting, RecordCountsFollowTheDisplayOptions)
{
    // Display options on the left, the expected totals on the right. The charts and the rows are
    // counted separately because either can be switched off alone.
    struct Case
    {
        const char* Name;
        TBPReportDisplayMethod Accum;
        bool BothAtRetire;
        TBPReportDisplayMethod Payout;
        int AccumRecords, AccumCharts, PayoutRecords, PayoutCharts;
    };
    // Each block has a caption row and three rates; each of the two payout
    // tables a caption row and two rates.
    for (const Case& c : {Case{"grid only", bprdmGrid, false, bprdmGrid, 8, 0, 6, 0},
                          Case{"grid, chart at retirement", bprdmGrid, true, bprdmBoth, 8, 1, 6, 2},
                          Case{"charts only", bprdmChart, false, bprdmChart, 0, 2, 0, 2},
                          Case{"charts, grid at retirement", bprdmChart, true, bprdmGrid, 4, 2, 6, 0},
                          Case{"both", bprdmBoth, false, bprdmBoth, 8, 2, 6, 2}})
    {
        SCOPED_TRACE(c.Name);
        FLayout.Projections().DisplayMethod = c.Accum;
        FLayout.Projections().DisplayBothAtRetire = c.BothAtRetire;
        FLayout.Payout().DisplayMethod = c.Payout;
        // Has to follow the option changes in each round, as it rebuilds the rows from them.
        FDM.PrepareClientData();
        EXPECT_EQ(Count("plBPAccumGroups"), 2);
        // Two blocks of a caption row and three rates make 8. With charts only and the grid kept
        // for retirement, just that block's 4 rows remain, while both blocks still have a chart.
        EXPECT_EQ(Count("plBPAccumRecords"), c.AccumRecords);
        // Three contribution columns per row, the caption row included, since it holds the column
        // headings: 8 rows give 24 cells.
        EXPECT_EQ(Count("plBPAccumValues"), c.AccumRecords * 3);
        EXPECT_EQ(Count("plBPAccumCharts"), c.AccumCharts);
        EXPECT_EQ(Count("plBPPayoutMethodGroups"), 2);
        EXPECT_EQ(Count("plBPPayoutRateGroup"), 2);
        // One rate group under each of the two payout methods. The count stays at 2 even where the
        // grid is off and the groups have no rows.
        EXPECT_EQ(Count("plBPPayoutRateRecords"), c.PayoutRecords);
        EXPECT_EQ(Count("plBPPayoutRateValues"), c.PayoutRecords * 3);
        EXPECT_EQ(Count("plBPPayoutCharts"), c.PayoutCharts);
        // These don't depend on the options varied here: three paycheck rows and three waiting
        // rows, with three cells apiece.
        EXPECT_EQ(Count("plBPPaycheckValues"), 9);
        EXPECT_EQ(Count("plBPCTWRecords"), 3);
        EXPECT_EQ(Count("plBPCTWValues"), 9);
        EXPECT_EQ(Count("plBPClientList"), 1);
    }
}

TEST_F(BPPrinting, WithoutRetirementShownTheWaitingAndPayoutPipelinesAreEmpty)
{
    // Two separate reasons for having no retirement figures: the layout hides them, or the client
    // has no such block. Either one alone must empty the dependent pipelines.
    struct Case
    {
        const char* Name;
        bool ShowRetireYear;
        bool HasRetirementBlock;
    };
    for (const Case& c : {Case{"retirement not shown", false, true}, Case{"no retirement block", true, false}})
    {
        SCOPED_TRACE(c.Name);
        // A client of its own, because the second case deletes a block and FClient must stay
        // complete.
        TBPClient client;
        FillBPClient(client, u"Lee"_s, u"Park"_s, 7);
        if (!c.HasRetirementBlock)
            client.AccumGroup().Delete(client.AccumGroup().IndexOfRetirement());
        FDM.SetActiveClient(&client);
        FLayout.Projections().ShowRetireYear = c.ShowRetireYear;
        // Waiting costs and payouts are switched on, so that their absence can only come from the
        // missing retirement.
        FLayout.CostToWait().ShowCostToWait = true;
        FLayout.Payout().DisplayMethod = bprdmBoth;
        FDM.PrepareClientData();
        for (const char* name :
             {"plBPCTWGroup", "plBPCTWRecords", "plBPCTWValues", "plBPPayoutMethodGroups", "plBPPayoutRateGroup",
              "plBPPayoutRateRecords", "plBPPayoutRateValues", "plBPPayoutCharts"})
            EXPECT_EQ(Count(name), 0) << name;
        // The local client ends with this round while the module keeps a pointer to it, so FClient
        // is put back and the rows are rebuilt from it first.
        FDM.SetActiveClient(&FClient);
        FDM.PrepareClientData();
    }
}

TEST_F(BPPrinting, DetailPipelinesWalkTheirMastersRowsWithRowNumbersAndLinks)
{
    FDM.PrepareClientData();
    // The first header row has no second column; its null value reads as an empty string.
    EXPECT_EQ(Walk("plBPHeaderLeft", "Clm2"), (QStringList{QString(), u"Dana Reyes"_s}));
    EXPECT_EQ(Walk("plBPHeaderLeft", "ClmCount"), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(Walk("plBPHeaderRight", "IsSubHeader"), (QStringList{u"true"_s, u"false"_s}));
    TppJITPipeline& rows = P("plBPPaycheckRecords");
    // Puts the master on its second row. The three walks of the paycheck cells below depend on
    // this position and don't change it.
    rows.First();
    rows.Next();
    EXPECT_EQ(rows.GetFieldValue(u"StdField"_s).toString(), u"Pre-Tax Contribution"_s);
    // The second row's cells are numbered 3 to 5 and name row 1.
    EXPECT_EQ(Walk("plBPPaycheckValues", "PaycheckValue_ID"), (QStringList{u"3"_s, u"4"_s, u"5"_s}));
    // Row ids count from 0 and cell ids run on through the report: row 1 with three cells a row
    // has 3, 4 and 5.
    EXPECT_EQ(Walk("plBPPaycheckValues", "PAYCHECKRECORD_ID"), (QStringList{u"1"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(Walk("plBPPaycheckValues", "Value"), (QStringList{FClient.PaycheckFields()[1]->Values()[0]->Text,
                                                                FClient.PaycheckFields()[1]->Values()[1]->Text,
                                                                FClient.PaycheckFields()[1]->Values()[2]->Text}));
    // The cell carries the bare number and the footnote list adds the bracket, so the two are
    // compared in different forms.
    EXPECT_EQ(Walk("plBPPaycheckValues", "Footnote"), (QStringList{QString(), QString(), u"2"_s}));
    EXPECT_EQ(Walk("plBPFootnotes", "Number"), (QStringList{u"1)"_s, u"2)"_s}));

    // The retirement block (row 1): its rows, the first answering the
    // column captions, every third highlighted.
    TppJITPipeline& groups = P("plBPAccumGroups");
    // Moves to the second block, the retirement one. Its rows are numbered 4 to 7 because the
    // block before it used 0 to 3 for a caption and three rates.
    groups.First();
    groups.Next();
    EXPECT_TRUE(groups.GetFieldValue(u"IsRetirement"_s).toBool());
    EXPECT_TRUE(groups.GetFieldValue(u"HasPayout"_s).toBool());
    EXPECT_EQ(Walk("plBPAccumRecords", "ACCUMRECORD_ID"), (QStringList{u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
    EXPECT_EQ(Walk("plBPAccumRecords", "ACCUMGROUP_ID"), (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(Walk("plBPAccumRecords", "HighlightRow"), (QStringList{u"false"_s, u"false"_s, u"true"_s, u"false"_s}));
    // The caption row has no subtitle, as it holds headings and not balances.
    EXPECT_EQ(Walk("plBPAccumRecords", "SubTitle"), (QStringList{QString(), u"Pre-Tax"_s, u"Pre-Tax"_s, u"Pre-Tax"_s}));
    TppJITPipeline& records = P("plBPAccumRecords");
    // The walks above left the pipeline past its end. Back on the caption row, the cells answer
    // the column headings and their footnotes.
    records.First();
    EXPECT_EQ(Walk("plBPAccumValues", "Value"), (QStringList{u"Current"_s, u"6%"_s, u"Quick Max"_s}));
    EXPECT_EQ(Walk("plBPAccumValues", "Footnote"), (QStringList{u"1"_s, QString(), u"2"_s}));
    records.Next();
    // Index 1 is the first rate, since index 0 is the caption row.
    const TBPAccumRecord& rate4 = *FClient.AccumGroup().Retirement()->Records()[1];
    EXPECT_EQ(Walk("plBPAccumValues", "Value").first(), rate4.Values()[0]->DisplayValue);
    EXPECT_TRUE(rate4.Values()[0]->DisplayValue.startsWith(u'$'));

    // The payout table's first row answers its own cells.
    EXPECT_EQ(Walk("plBPPayoutMethodGroups", "Title").size(), 2);
    // The walk in the line before left the master at its end. Each level is put on its first row
    // from the top down, because a detail's rows depend on where its master stands.
    P("plBPPayoutMethodGroups").First();
    // One group here against a count of two for the whole report: the walk stays within the
    // current payout method.
    EXPECT_EQ(Walk("plBPPayoutRateGroup", "Title"), (QStringList{u"Payout for 6% Accumulation"_s}));
    P("plBPPayoutRateGroup").First();
    P("plBPPayoutRateRecords").First();
    EXPECT_EQ(Walk("plBPPayoutRateValues", "Value"), (QStringList{u"At 3%"_s, u"At 6%"_s, u"At 10%"_s}));
    // Places the waiting group on its row so that its three records can be walked; the last of
    // them is the highlighted one.
    P("plBPCTWGroup").First();
    EXPECT_EQ(Walk("plBPCTWRecords", "Highlight"), (QStringList{u"false"_s, u"false"_s, u"true"_s}));
}

TEST_F(BPPrinting, TheOptionsAndClientListRaiseForFieldsTheyDoNotAnswer)
{
    FDM.PrepareClientData();
    // A pipeline and field that must raise, with the message compared in full, so changing the
    // wording means changing it here.
    struct Case
    {
        const char* Pipeline;
        const char* Field;
        QString Message;
    };
    for (const Case& c : {Case{"plBPConfig", "DateOnNewLine", u"unable to accesss plBPConfig field: DateOnNewLine"_s},
                          Case{"plBPConfig", "NoSuchField", u"unable to accesss plBPConfig field: NoSuchField"_s},
                          Case{"plBPClientList", "SSN", u"unable to access plBPClientList field: SSN"_s}})
    {
        try
        {
            P(c.Pipeline).GetFieldValue(QString::fromLatin1(c.Field));
            // Reached only if the field was answered instead of raising. An exception of another
            // type isn't caught below and fails the test too.
            ADD_FAILURE() << c.Field << " answered";
        }
        catch (const EBPPrintingError& e)
        {
            EXPECT_EQ(QString::fromStdString(e.what()), c.Message);
        }
    }
    // Other pipelines answer empty.
    EXPECT_TRUE(P("plBPAccumGroups").GetFieldValue(u"NoSuchField"_s).isNull());
    EXPECT_EQ(P("plBPClientList").GetFieldValue(u"ID"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(P("plBPClientList").GetFieldValue(u"CurrTSAPercent"_s).toDouble(), 3);
    EXPECT_EQ(P("plBPConfig").GetFieldValue(u"BSumQualifiedField"_s).toString(), u"N/A"_s);
    EXPECT_EQ(P("plBPConfig").GetFieldValue(u"Date"_s).toString(), u"December 20, 2026"_s);
}

TEST_F(BPPrinting, TheEndnoteIsTheCustomOrBuiltInDisclaimerWithTheTaxYear)
{
    // Text is the custom disclaimer and Shown whether a note is printed. An empty custom text does
    // not fall back to the built-in one: the note is hidden, although the custom heading is still
    // answered.
    struct Case
    {
        bool Custom;
        QStringList Text;
        QString Header;
        bool Shown;
    };
    for (const Case& c :
         {Case{false, {}, u"Disclaimer"_s, true}, Case{true, {u"Rates for %taxyear% apply."_s}, u"Notes"_s, true},
          Case{true, {}, u"Notes"_s, false}})
    {
        // The configuration is changed between reads with no preparation step, so these fields
        // have to be worked out when they are asked for.
        FPrinting.PayUseCustomDisclaimer = c.Custom;
        FPrinting.PayCustomDisclaimer = c.Text;
        FPrinting.PayCustomDisclaimerHeader = u"Notes"_s;
        const QString note = P("plBPConfig").GetFieldValue(u"ReportEndnote"_s).toString();
        EXPECT_EQ(P("plBPConfig").GetFieldValue(u"EndNoteHeader"_s).toString(), c.Header);
        EXPECT_EQ(P("plBPConfig").GetFieldValue(u"ShowReportEndNote"_s).toBool(), c.Shown);
        // Holds in each case, the hidden one included. The custom text writes the placeholder in
        // small letters, so the replacement must ignore case as well.
        EXPECT_FALSE(note.contains(u"%TAXYEAR%"_s, Qt::CaseInsensitive));
        if (c.Custom && !c.Text.isEmpty())
            EXPECT_EQ(note, u"Rates for 2026 apply."_s);
        if (!c.Custom)
            EXPECT_TRUE(note.contains(u"Taxes calculated using the 2026 withholding tables."_s));
    }
}

TEST_F(BPPrinting, TheDeferralElectionWordsTheParticipantsChoices)
{
    TBPClient young;
    young.SetDOB(EncodeDate(1977, 6, 1));
    // Born in June 1977 she is still 49 when the year ends, so no catch-up wording appears
    // although it is asked for separately: the option beside it limits that to eligible clients.
    young.SetToday(EncodeDate(2026, 12, 20));   // 49 at the end of the year
    FDM.SetActiveClient(&young);
    TBPPaycheckOptions& pay = FLayout.Paycheck();
    pay.ShowElectionDeferal = true;
    pay.DeferralCaptionType = bpdctAuto;
    pay.ShowDeferralCatchupSeparate = true;
    pay.ShowCatchupOnlyForEligibleClients = true;
    pay.DeferralShowSeparateRothElection = false;
    EXPECT_EQ(FDM.DeferralElectionYesText(),
              u"<bold>Yes</bold>, I wish to participate. I authorize a payroll deduction of ________% / $___________ "
              u"pre-tax contribution (fill in a value in either blank: the percent or dollar value, not both)."_s);
    EXPECT_EQ(FDM.DeferralElectionNoText(), u"<bold>No</bold>, I elect not to participate."_s);
    // Fifty with a contribution and a Roth account, Roth shown apart.
    young.SetDOB(EncodeDate(1976, 6, 1));
    // A current contribution turns the opening from joining the plan into changing the
    // contribution.
    young.CurrTSADollar = Currency(50);
    young.RothActAvailable = true;
    pay.DeferralShowSeparateRothElection = true;
    const QString yes = FDM.DeferralElectionYesText();
    EXPECT_TRUE(yes.startsWith(u"<bold>I am electing to change my my current contribution.</bold>"_s));
    // One catch-up phrase for each kind of contribution, now that the Roth election is shown
    // apart.
    EXPECT_EQ(yes.count(u"catchup contribution"_s), 2);
    EXPECT_TRUE(yes.contains(u", and a ________% / $___________ Roth standard contribution"_s));
    // A manual caption replaces the composed sentence as a whole, whatever the client's age or
    // Roth options say.
    pay.DeferralCaptionType = bpdctManual;
    pay.DeferralCaptionManualYes = u"Sign here"_s;
    EXPECT_EQ(FDM.DeferralElectionYesText(), u"Sign here"_s);
    // The main switch comes before the manual caption, which is still set here. The pipeline field
    // must then be empty too, so the report prints no election.
    pay.ShowElectionDeferal = false;
    EXPECT_EQ(FDM.DeferralElectionYesText(), QString());
    FDM.PrepareClientData();
    EXPECT_EQ(P("plBPClients").GetFieldValue(u"DeferralElectionYes"_s).toString(), QString());
}

TEST_F(BPPrinting, ChartsComeFromTheCacheUntilTheRectangleOrClientChanges)
{
    FLayout.Projections().DisplayMethod = bprdmBoth;
    // The print run is opened before the client's rows are built; the chart counts below start
    // from here.
    FDM.PreparePrint();
    FDM.PrepareClientData();
    // The chart drawn is the one of the block on which this pipeline stands, so a position is
    // needed before asking.
    P("plBPAccumGroups").First();
    // Asks for the chart as the report would, through a named graphic with a rectangle. The list
    // is new for each call, so a picture found in it was supplied by that call, whether drawn or
    // taken from the cache.
    auto ask = [&](const QRect& aRect) {
        TPELXReportGraphics graphics;
        graphics.Add(u"imgLiveProjections"_s, aRect);
        FDM.GetGraphics(graphics);
        return !graphics[0]->Metafile().isNull() || !graphics[0]->Bitmap().isNull();
    };
    EXPECT_TRUE(ask(QRect(0, 0, 400, 200)));
    EXPECT_EQ(FDM.ChartsDrawn(), 1);
    EXPECT_TRUE(ask(QRect(0, 0, 400, 200)));
    // The count of drawings stands still on the second request, while the picture is supplied all
    // the same.
    EXPECT_EQ(FDM.ChartsDrawn(), 1);
    // The size belongs to the cache key: a chart made for 400 by 200 isn't stretched to 500 by 200
    // but drawn anew.
    EXPECT_TRUE(ask(QRect(0, 0, 500, 200)));
    EXPECT_EQ(FDM.ChartsDrawn(), 2);
    // Another block is another chart.
    P("plBPAccumGroups").Next();
    // The same size as the first request, so the block is the only difference. Only the count
    // matters here, hence the result is ignored.
    ask(QRect(0, 0, 400, 200));
    EXPECT_EQ(FDM.ChartsDrawn(), 3);
    // Another client draws its own.
    TBPClient other;
    FillBPClient(other, u"Kim"_s, u"Ode"_s, 42);
    FDM.SetActiveClient(&other);
    // Rebuilds the rows for the new client before its chart is asked for. The rectangle was used
    // before, so a chart reused from the first client would leave the count at 3.
    FDM.PrepareClientData();
    ask(QRect(0, 0, 400, 200));
    EXPECT_EQ(FDM.ChartsDrawn(), 4);
}

TEST_F(BPPrinting, ChartSeriesFollowTheRatesAndTheRothOption)
{
    // Combined: one series per rate in the primary colours.
    const TBPAccumGroup& retirement = *FClient.AccumGroup().Retirement();
    // Called directly, without the module, so that the series can be examined before they become a
    // picture.
    TBPChartData combined = BuildAccumChartData(retirement, FClient, FLayout, Primary, Secondary);
    ASSERT_EQ(combined.Series.size(), 3u);
    EXPECT_EQ(combined.Series[2].Title, u"8%"_s);
    EXPECT_EQ(combined.Series[2].Color, Primary[2]);
    // The labels come from the block's caption row, which is not a series itself. That shifts the
    // numbers by one: series 1 is record 2.
    EXPECT_EQ(combined.Series[0].Labels, (QStringList{u"Current"_s, u"6%"_s, u"Quick Max"_s}));
    EXPECT_EQ(combined.Series[1].Values[2], retirement.Records()[2]->Values()[2]->Value);
    EXPECT_EQ(combined.LeftAxisTitle, u"Project Balance at Retirement"_s);
    EXPECT_EQ(BuildAccumChartData(*FClient.AccumGroup()[0], FClient, FLayout, Primary, Secondary).LeftAxisTitle,
              u"Projected Balance in In 5 Years"_s);

    // Roth apart: rows in pairs, stacked, the Roth series out of the legend.
    TBPClient roth;
    // Built by hand, because the paired layout needs each rate followed directly by its Roth row.
    // The caption row is added first, as the chart data expects it at index 0.
    roth.RothIncludeProj = true;
    TBPAccumGroup* g = roth.AccumGroup().Add(true, 10);
    g->Records().Add()->SetValues(u"Rate"_s, true, -1);
    for (const char* title : {"4%", "4% Roth", "6%", "6% Roth"})
        g->Records().Add()->SetValues(QString::fromLatin1(title), false, 0);
    FLayout.Projections().RothAccumValueOption = bprabShowBelowPreTax;
    const TBPChartData apart = BuildAccumChartData(*g, roth, FLayout, Primary, Secondary);
    // Two rates in two parts each. Series 0 and 1 are the pre-tax and Roth parts of 4%, series 2
    // starts the 6% pair and so takes the second primary colour.
    ASSERT_EQ(apart.Series.size(), 4u);
    EXPECT_EQ(apart.Series[1].Title, u"4% Roth"_s);
    EXPECT_EQ(apart.Series[1].Color, Secondary[0]);
    EXPECT_EQ(apart.Series[2].Color, Primary[1]);
    // A shared stack group puts the Roth part onto its own rate's bar; a different one keeps the
    // rates side by side.
    EXPECT_EQ(apart.Series[0].StackGroup, apart.Series[1].StackGroup);
    EXPECT_NE(apart.Series[0].StackGroup, apart.Series[2].StackGroup);
    EXPECT_FALSE(apart.Series[1].ShowInLegend);
    EXPECT_EQ(apart.RothColors.size(), 2u);

    struct Label
    {
        QString In;
        double Max;
        QString Out;
    };
    // The axis maximum decides, not the label: from 10,000 on the last three zeros become K, and
    // at 9,999 the label stays. Millions are written in thousands too, $1,250K, and $0 has nothing
    // to shorten.
    for (const Label& l : {Label{u"$1,250,000"_s, 2e6, u"$1,250K"_s}, Label{u"$45,000"_s, 1e4, u"$45K"_s},
                           Label{u"$5,000"_s, 9999, u"$5,000"_s}, Label{u"$0"_s, 1e6, u"$0"_s}})
        EXPECT_EQ(ShortenAxisLabel(l.In, l.Max), l.Out);
}

// ---------------------------------------------------------------------------
// the report of the shipped catalogue

class BPContribReport : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        // The copyright line comes from the shipped language books.
        FreeMultilingual();
        BuildLanguagesDatabase(LanguagesTest::ShippedLanguagesFolder(), FSupport.filePath(u"KTWLanguages.FDB"_s));
        FLayout = std::make_unique<TBPReportLayout>(0, u"Test"_s);
        FLayout->Projections().DisplayMethod = bprdmBoth;
        FPrinting = std::make_unique<TBPPrintingConfig>(nullptr);
        FDM = std::make_unique<TdmBPPrinting>(FPrinting.get(), Primary, Secondary);
        FDM->SetPaycheckReportLayout(FLayout.get());
        FDM->SetTaxYearText(u"2026"_s);
        FDM->SetToday(EncodeDate(2026, 12, 20));
        FillBPClient(FClient, u"Dana"_s, u"Reyes"_s, 41);
        FDM->SetActiveClient(&FClient);
        // Comes last, since the rows are built from the layout, day and client set above. Both
        // display forms are on, so grids and charts are available to the report.
        FDM->PrepareClientData();
    }
    void TearDown() override
    {
        // The module goes first because it holds plain pointers to the others. FClient is declared
        // after it and would otherwise be destroyed before it.
        FDM.reset();
        FreeMultilingual();
        CatalogueReportTest::TearDown();
    }

    std::unique_ptr<TBPReportLayout> FLayout;
    std::unique_ptr<TBPPrintingConfig> FPrinting;
    std::unique_ptr<TdmBPPrinting> FDM;
    TBPClient FClient;
};

// Every pipeline and field a template names, with where.
void CollectFields(const QJsonValue& aValue, QStringList& aPipelines, QList<QPair<QString, QString>>& aFields)
{
    // An array is followed into its elements and then ends at the object check below, as plain
    // values do. Names are collected with repeats, which costs a few extra checks and nothing
    // more.
    if (aValue.isArray())
        for (const QJsonValue& v : aValue.toArray())
            CollectFields(v, aPipelines, aFields);
    if (!aValue.isObject())
        return;
    const QJsonObject o = aValue.toObject();
    for (const char* key : {"pipeline", "masterPipeline"})
        if (o.contains(QLatin1String(key)))
            aPipelines << o.value(QLatin1String(key)).toString();
    // A field is paired with the pipeline named in the same object, not with one further out. If
    // there is none, the pair gets an empty pipeline name.
    if (o.contains(u"field"_s))
        aFields.append({o.value(u"pipeline"_s).toString(), o.value(u"field"_s).toString()});
    // Goes on into the nested objects even when this one named a field, since a template's
    // elements can contain others.
    for (const QJsonValue& v : o)
        CollectFields(v, aPipelines, aFields);
}

TEST_F(BPContribReport, EveryFieldTheTemplateNamesIsDeclaredByItsPipeline)
{
    TDateTime revised = 0;
    const QByteArray json = FCatalogue->LoadDBReport(1470, revised);
    // An empty template would name no fields, and the loops below would pass without checking
    // anything.
    ASSERT_FALSE(json.isEmpty());
    QStringList pipelines;
    QList<QPair<QString, QString>> fields;
    CollectFields(QJsonDocument::fromJson(json).object(), pipelines, fields);
    // Guards the collector itself: if the template's structure changed and the fields were no
    // longer found, the test would fail here instead of passing on an empty list.
    EXPECT_GT(fields.size(), 30);
    for (const QString& name : pipelines)
        EXPECT_NE(FDM->Pipeline(name), nullptr) << name.toStdString();
    for (const auto& [pipeline, field] : fields)
    {
        TppJITPipeline* p = FDM->Pipeline(pipeline);
        ASSERT_NE(p, nullptr) << pipeline.toStdString();
        // Checks that the field is declared, not that it has a value; a negative index means the
        // pipeline doesn't know it.
        EXPECT_GE(p->IndexOfField(field), 0) << pipeline.toStdString() << "." << field.toStdString();
    }
}

TEST_F(BPContribReport, TheReportPrintsTheParticipantsIllustrationProjectionsAndNotes)
{
    QStringList graphics, faults;
    // The text is read back from the PDF, where fonts may join fi, fl and ff into one character;
    // these are split again. Collapsing the white space lets a sentence match even though the page
    // wrapped it over several lines.
    const QString text =
        Render(1470, FDM->Pipelines(), u"contribution-analysis"_s, &graphics, nullptr, nullptr, &faults)
            .replace(u"\uFB01"_s, u"fi"_s)
            .replace(u"\uFB02"_s, u"fl"_s)
            .replace(u"\uFB00"_s, u"ff"_s)
            .simplified();
    EXPECT_EQ(faults, QStringList());
    const TBPAccumGroup& retirement = *FClient.AccumGroup().Retirement();
    // Amounts and the description are taken from the client and the module where possible, so the
    // test compares the print with its source. The other entries make sure that each section of
    // the report appears.
    QStringList expected = {u"Contribution Analysis"_s,
                            u"Dana Reyes"_s,
                            u"December 20, 2026"_s,
                            u"Annual Salary:"_s,
                            u"$52,000"_s,
                            u"Paycheck Illustration"_s,
                            u"Take-Home Pay"_s,
                            FClient.PaycheckFields()[1]->Values()[2]->Text,
                            u"Quick Max"_s,
                            u"In 5 Years"_s,
                            u"At Retirement"_s,
                            retirement.Records()[3]->Values()[2]->DisplayValue,
                            u"Cost of Waiting at 6%"_s,
                            u"Wait 3 Years"_s,
                            u"Payout for 6% Accumulation"_s,
                            QString::fromLatin1(BPPayoutMethodTitles[bppmDepleteInflation]),
                            u"1) Your contribution today."_s,
                            u"2) The most the plan allows this year."_s,
                            u"Taxes calculated using the 2026 withholding tables."_s,
                            u"Copyright © 2024"_s,
                            FDM->AccumDescription()};
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    // One accumulation chart per block.
    EXPECT_EQ(graphics.count(u"imgLiveProjections"_s), 2) << graphics.join(u","_s).toStdString();
}

}   // namespace
