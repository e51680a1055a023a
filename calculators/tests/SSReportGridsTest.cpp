// The Social Security reports' income grids, built from a small couple whose
// payments can be added up by hand: no cost-of-living growth, no earnings,
// claims well after today (1 January 2026).
//
// Client: born 15 June 1963, life expectancy 70 (her last payment is in
// June 2033). Spouse: born 10 February 1964, life expectancy 75 (his last
// payment is in February 2039 or January 2039, by the payment day).
// "Both early": she claims $1,500 from January 2030, he $600 from March
// 2029. "Client only": she claims $1,800 from January 2031; he claims
// nothing, so the scenario ends with her in 2033 while the list runs on.
#include "calculators/SSReportGrids.h"

#include "PrintPipelineTestSupport.h"
#include "calculators/tests/SSReportTestCouple.h"
#include "core/types/SysUtils.h"
#include "socialsecurity/SSSettings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct SSReportGridsTest : testing::Test, TSSReportCouple
{
    TSSScenarios& Saved = Calcs->SavedScenarios1();
    TSocialSecurityCompareConfig Compare;
    TSSIncomeGridReportRecords Income;
    TSSAccumGridReportRecords Accum;

    SSReportGridsTest()
    {
        SaveBothEarly();
        AddScenario(u"Client only"_s, EncodeDate(2031, 1, 1), 1800, 0, 0);
    }

    void AddScenario(const QString& aName, TDateTime aClientDate, double aClient, TDateTime aSpouseDate, double aSpouse)
    {
        std::vector<TSSAction*> spouse;
        if (aSpouseDate > 0)
            spouse.push_back(new TSSAction(ssaFile, aSpouseDate, aSpouse, 0));
        Save(aName, {new TSSAction(ssaFile, aClientDate, aClient, 0)}, spouse);
    }

    void Build(TSocialSecurityGridMode aMode, bool aAges, double aWidth = 7.5)
    {
        Compare.GridMode = aMode;
        Compare.ClientSpouseAges = aAges;
        BuildSSIncomeGrids(Data, Saved, Compare, aWidth, Income, Accum);
    }

    static QStringList Captions(const TSSGridReportColumns& aCells)
    {
        QStringList captions;
        for (const auto& cell : aCells)
            captions << cell->Caption;
        return captions;
    }

    // The row whose first cell is aDate.
    static const TSSGridReportRecord* RowOf(const TSSAccumGridReportRecords& aGrid, const QString& aDate)
    {
        for (const auto& row : aGrid)
            if (row->Values()[0]->Caption == aDate)
                return row;
        return nullptr;
    }
};

TEST_F(SSReportGridsTest, AnnualGridOfACoupleHasHeadersSubHeadersAndFooters)
{
    Build(gmAnnual, true);
    EXPECT_EQ(Income.Headers, (QStringList{u"Year"_s, u"Ages"_s, u"Both early"_s, u"Client only"_s}));
    EXPECT_EQ(Captions(Income.SubHeaders),
              (QStringList{u"Year"_s, u"Ann"_s, u"Bob"_s, u"Ann"_s, u"Bob"_s, u"Ann"_s, u"Bob"_s}));
    std::vector<TSSGridRightLineStyle> styles;
    for (const auto& cell : Income.SubHeaders)
        styles.push_back(cell->RightLineStyle);
    EXPECT_EQ(styles, (std::vector<TSSGridRightLineStyle>{rlsSolid, rlsDashed, rlsSolid, rlsDashed, rlsSolid, rlsDashed,
                                                          rlsSolid}));
    EXPECT_EQ(Accum.Headers, (QStringList{u"Year"_s, u"Ann"_s, u"Bob"_s, u"Both early"_s, u"Client only"_s}));
    EXPECT_TRUE(Income.ShowHeader);

    // The list runs from his first payment (2029) to his last (2039), one
    // row a year in both grids.
    ASSERT_EQ(Income.Count(), 11);
    ASSERT_EQ(Accum.Count(), 11);
    EXPECT_EQ(Income[0]->Values()[0]->Caption, u"2029"_s);
    EXPECT_EQ(Income[10]->Values()[0]->Caption, u"2039"_s);

    // Footer: the lead columns' width, then each scenario's lifetime income.
    ASSERT_EQ(Income.Footers.Count(), 3);
    EXPECT_EQ(Income.Footers[0]->Caption, u"Accumulated Totals:"_s);
    EXPECT_EQ(Income.Footers[1]->Caption, FormatCurrencyText(Saved.Items(0)->LifetimeIncome(), 0));
    EXPECT_EQ(Income.Footers[2]->Caption, FormatCurrencyText(Saved.Items(1)->LifetimeIncome(), 0));
    // Her 30 months from January 2031 at $1,800 (January 2031 to June 2033).
    EXPECT_EQ(Income.Footers[2]->Caption, u"$54,000"_s);
}

TEST_F(SSReportGridsTest, AnnualCellsAddUpByHand)
{
    Build(gmAnnual, true);
    struct
    {
        QString Year;
        QStringList Income;   // ages, then per scenario Ann and Bob
        QStringList Accum;    // ages, then per scenario the running total
    } const rows[] = {
        // Ages on 1 December: she is 66, he 65; he is paid from March.
        {u"2029"_s,
         {u"66"_s, u"65"_s, QString(), u"$6,000"_s, QString(), QString()},
         {u"66"_s, u"65"_s, u"$6,000"_s, QString()}},
        {u"2030"_s,
         {u"67"_s, u"66"_s, u"$18,000"_s, u"$7,200"_s, QString(), QString()},
         {u"67"_s, u"66"_s, u"$31,200"_s, QString()}},
        {u"2031"_s,
         {u"68"_s, u"67"_s, u"$18,000"_s, u"$7,200"_s, u"$21,600"_s, QString()},
         {u"68"_s, u"67"_s, u"$56,400"_s, u"$21,600"_s}},
        // Her last year: January to June.
        {u"2033"_s,
         {u"70"_s, u"69"_s, u"$9,000"_s, u"$7,200"_s, u"$10,800"_s, QString()},
         {u"70"_s, u"69"_s, u"$97,800"_s, u"$54,000"_s}},
        // "Client only" has ended: empty cells, its total unchanged.
        {u"2034"_s,
         {u"71"_s, u"70"_s, QString(), u"$7,200"_s, QString(), QString()},
         {u"71"_s, u"70"_s, u"$105,000"_s, u"$54,000"_s}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year.toStdString());
        const TSSGridReportRecord* income = RowOf(Income, r.Year);
        const TSSGridReportRecord* accum = RowOf(Accum, r.Year);
        ASSERT_TRUE(income && accum);
        QStringList incomeCells = Captions(income->Values());
        QStringList accumCells = Captions(accum->Values());
        incomeCells.removeFirst();
        accumCells.removeFirst();
        EXPECT_EQ(incomeCells, r.Income);
        EXPECT_EQ(accumCells, r.Accum);
    }
    // The last row's running totals are the footer's lifetime totals.
    const TSSGridReportRecord& last = *Accum[Accum.Count() - 1];
    EXPECT_EQ(last.Values()[3]->Caption, Income.Footers[1]->Caption);
    EXPECT_EQ(last.Values()[4]->Caption, Income.Footers[2]->Caption);
}

TEST_F(SSReportGridsTest, MonthlyGridOfASingleClient)
{
    Data.SetIncludeSpouse(false);
    Saved.Clear();
    AddScenario(u"At 66"_s, EncodeDate(2030, 1, 1), 1500, 0, 0);
    Build(gmMonthly, false);
    EXPECT_EQ(Income.Headers, (QStringList{u"Month"_s, u"At 66"_s}));
    // Only the date column has a sub-header, while a row has two cells.
    EXPECT_EQ(Captions(Income.SubHeaders), QStringList{u"Date"_s});
    EXPECT_EQ(Income.ColumnCount(), 1);
    EXPECT_FALSE(Income.ShowHeader);
    // January 2030 to June 2033.
    ASSERT_EQ(Income.Count(), 42);
    EXPECT_EQ(Captions(Income[0]->Values()), (QStringList{u"Jan 2030"_s, u"$1,500"_s}));
    EXPECT_EQ(Captions(Accum[2]->Values()), (QStringList{u"Mar 2030"_s, u"$4,500"_s}));
    EXPECT_EQ(Captions(Income[41]->Values()), (QStringList{u"Jun 2033"_s, u"$1,500"_s}));
    EXPECT_EQ(Accum.ColumnCount(), 2);
    for (const auto& cell : Income[5]->Values())
        EXPECT_EQ(cell->RightLineStyle, rlsSolid);
}

TEST_F(SSReportGridsTest, MonthlyAgesAreYearsAndMonths)
{
    Build(gmMonthly, true);
    const TSSGridReportRecord* row = RowOf(Income, u"Jan 2030"_s);
    ASSERT_TRUE(row);
    // 1 January 2030: she is 66 years 6 months, he 65 years 10 months.
    EXPECT_EQ(row->Values()[1]->Caption, u"66y 6m"_s);
    EXPECT_EQ(row->Values()[1]->RightLineStyle, rlsDashed);
    EXPECT_EQ(row->Values()[2]->Caption, u"65y 10m"_s);
    EXPECT_EQ(row->Values()[3]->Caption, u"$1,500"_s);
}

TEST_F(SSReportGridsTest, WidthsScaleOnlyWhenTheyAddUpToMoreThanOne)
{
    struct
    {
        std::vector<double> Widths;
        double Printable;
        QString CommaText;
        std::vector<double> Scaled;
    } const cases[] = {
        {{0.4, 0.5}, 7.5, u"0,0.4,0.9"_s, {0.4, 0.5}},
        {{0.6, 0.4}, 7.5, u"0,0.6,1"_s, {0.6, 0.4}},
        {{0.5, 1.1, 1.1}, 5.4, u"0,1,3.2,5.4"_s, {1, 2.2, 2.2}},
        {{0.4, 1.2, 1.2}, 7, u"0,1,4,7"_s, {1, 3, 3}},
        {{}, 7.5, u"0"_s, {}},
    };
    for (const auto& c : cases)
    {
        TDoubleList widths;
        widths.Add(c.Widths);
        EXPECT_EQ(SSScaleGridWidths(widths, c.Printable), c.CommaText);
        ASSERT_EQ(widths.Count(), static_cast<int>(c.Scaled.size()));
        for (int i = 0; i < widths.Count(); ++i)
            EXPECT_NEAR(widths.Values(i), c.Scaled[static_cast<std::size_t>(i)], 1e-9);
    }
}

TEST_F(SSReportGridsTest, GridWidthsFillThePrintableWidth)
{
    Build(gmAnnual, true, 7.6);
    // Headers 0.4, 1.0, 1.2, 1.2 (3.8): doubled.
    EXPECT_EQ(Income.HeaderColumnWidthsCommaText, u"0,0.8,2.8,5.2,7.6"_s);
    // Columns 0.4, 0.5, 0.5 and 0.6 per person (3.8): doubled.
    EXPECT_EQ(Income.ColumnWidthsCommaText, u"0,0.8,1.8,2.8,4,5.2,6.4,7.6"_s);
    // Footer: the lead 1.4, then 1.2 a scenario (3.8).
    EXPECT_EQ(Income.FooterColumnWidthsCommaText, u"0,2.8,5.2,7.6"_s);
    EXPECT_EQ(Accum.ColumnWidthsCommaText.split(u',').last(), u"7.6"_s);
}

TEST_F(SSReportGridsTest, PipelinesServeCellsUnderTheirRow)
{
    Build(gmAnnual, true, 7.6);
    TSSGridPipelines grids(Income, Accum);
    const auto pipelines = grids.Pipelines();
    ASSERT_EQ(pipelines.size(), 8u);

    TppDataPipeline& rows = PipelineNamed(pipelines, u"plSSIncomeGridRows"_s);
    TppDataPipeline& cells = PipelineNamed(pipelines, u"plSSIncomeGridColumns"_s);
    EXPECT_EQ(rows.RecordCount(), 11);
    rows.First();
    rows.Next();   // 2030
    EXPECT_EQ(rows.GetFieldValue(u"rowidx"_s).toInt(), 1);
    EXPECT_EQ(rows.GetFieldValue(u"ColumnCount"_s).toInt(), 7);
    EXPECT_EQ(rows.GetFieldValue(u"FooterColumnCount"_s).toInt(), 3);
    EXPECT_TRUE(rows.GetFieldValue(u"ShowHeader"_s).toBool());
    EXPECT_EQ(rows.GetFieldValue(u"GroupIdx"_s).toInt(), 0);
    EXPECT_FALSE(rows.GetFieldValue(u"NoSuchField"_s).isValid());
    EXPECT_GE(rows.IndexOfField(u"HeaderColumnCount"_s), 0);
    EXPECT_FALSE(rows.GetFieldValue(u"HeaderColumnCount"_s).isValid());
    EXPECT_EQ(PipelineColumn(cells, u"Caption"_s),
              (QStringList{u"2030"_s, u"67"_s, u"66"_s, u"$18,000"_s, u"$7,200"_s, QString(), QString()}));
    EXPECT_EQ(PipelineColumn(cells, u"RowIdx"_s), QStringList(7, u"1"_s));
    EXPECT_EQ(PipelineColumn(cells, u"ShowLeftLine"_s),
              (QStringList{u"true"_s, u"false"_s, u"false"_s, u"false"_s, u"false"_s, u"false"_s, u"false"_s}));
    const QStringList widths = PipelineColumn(cells, u"Width"_s);
    ASSERT_EQ(widths.size(), 7);
    EXPECT_DOUBLE_EQ(widths[0].toDouble(), 0.8);
    EXPECT_DOUBLE_EQ(widths[3].toDouble(), 1.2);

    // The accumulated cells know the last row.
    TppDataPipeline& accumRows = PipelineNamed(pipelines, u"plSSAccumGridRows"_s);
    TppDataPipeline& accumCells = PipelineNamed(pipelines, u"plSSAccumGridColumns"_s);
    accumRows.First();
    EXPECT_EQ(accumRows.GetFieldValue(u"ColumnCount"_s).toInt(), 5);
    EXPECT_EQ(PipelineColumn(accumCells, u"ShowBottomLine"_s), QStringList(5, u"false"_s));
    for (int i = 1; i < 11; ++i)
        accumRows.Next();
    EXPECT_EQ(PipelineColumn(accumCells, u"ShowBottomLine"_s), QStringList(5, u"true"_s));

    EXPECT_EQ(PipelineColumn(PipelineNamed(pipelines, u"plSSIncomeGridHeaders"_s), u"Caption"_s), Income.Headers);
    EXPECT_EQ(PipelineColumn(PipelineNamed(pipelines, u"plSSIncomeGridFooters"_s), u"ShowRightLine"_s),
              (QStringList{u"false"_s, u"true"_s, u"true"_s}));
    EXPECT_EQ(PipelineColumn(PipelineNamed(pipelines, u"plSSIncomeGridSubHeaders"_s), u"RightLineStyle"_s),
              (QStringList{u"0"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(PipelineColumn(PipelineNamed(pipelines, u"plSSAccumGridHeaders"_s), u"Caption"_s), Accum.Headers);
}

}   // namespace
