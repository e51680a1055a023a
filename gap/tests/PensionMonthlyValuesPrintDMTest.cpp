// The monthly values reports' data module on the engine tests' household:
// how the account columns fall into page groups at a given printable width,
// the records, cells and header cells its pipelines answer (the detail
// pipelines following their master's record, as the report engine walks
// them), the legend of shortened header names, and the summary's lists.
#include "gap/PensionMonthlyValuesPrintDM.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "gap/GAdmCalcs.h"
#include "gap/PensionMonthlyValuesReportColumns.h"
#include "reports/PrintRAPassThrough.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests add row description and account columns to FDM, call PreparePrint with a row count,
// the detail and summary switches and a page width, and compare the resulting page groups, header
// lines and pipeline fields with figures worked out beforehand. The columns have to be in place
// first, because PreparePrint is what sorts them into page groups. plPMVRecords is the master: its
// position decides which cells, row descriptions and header cells the detail pipelines answer, so
// a test places it before reading them. gtest builds a new fixture for each test, so columns carry
// over only within a test, until Reset drops them.
class MonthlyValuesReportData : public ::testing::Test
{
protected:
    // Declared before FDM, so it is destroyed after it: the columns added to FDM are built on
    // pointers to this household's periods and accounts.
    THouseholdFixture FHome;
    TdmPensionMonthlyValuesPrint FDM;

    // A reference to the household's own yearly table, not a copy. Its row count depends on the
    // household, so the tests express their expectations as multiples of Count().
    TRetireValuesTimePeriods& Years() { return FHome.Values().AnnualValues(); }

    // The household's twelve accounts, one after the other, so that no two
    // neighbours share an account.
    std::vector<TRetireAccount*> Accounts() const
    {
        // AddSingleColumns indexes this list modulo 12, so its length and that number have to
        // change together. The order matters too: AnnIRA stands at index 0, which lets a test
        // start at 1 and keep the IRA free for columns of its own.
        return {FHome.AnnIRA,        FHome.Ben403b,       FHome.InheritedIRA, FHome.BenAnnuity,
                FHome.AnnAmortizing, FHome.BenCOLAPayout, FHome.Brokerage,    FHome.RentalIncome,
                FHome.AnnConsulting, FHome.BenPension,    FHome.HomeSale,     FHome.LifeInsurance};
    }

    // Row descriptions 3.95 wide: year, date, Ann's age, both ages, two needs.
    void AddRowDescriptions(TRetireValuesTimePeriods& aPeriods)
    {
        // The widths in this order are 0.4, 0.6, 0.6, 0.75, 0.8 and 0.8, which add up to 3.95. The
        // page group counts in the tests rest on that sum, so another column or another order
        // changes both the expected positions and the expected groups.
        FDM.AddRecordInfoClm(new TRetireReportRecordYear(&aPeriods));
        FDM.AddRecordInfoClm(new TRetireReportRecordDate(&aPeriods));
        FDM.AddRecordInfoClm(new TRetireReportRecordClientAge(&aPeriods, true, u"Ann"_s));
        FDM.AddRecordInfoClm(new TRetireReportRecordClientSpouseAge(&aPeriods, u"Ben"_s, u"Ann"_s));
        FDM.AddRecordInfoClm(new TRetireReportRecordNeedPerson(&aPeriods, u"Ann"_s, rtvtClient));
        FDM.AddRecordInfoClm(new TRetireReportRecordNeedPerson(&aPeriods, u"Ben"_s, rtvtSpouse));
    }

    // aCount single income columns of accounts taken in turn.
    void AddSingleColumns(TRetireValuesTimePeriods& aPeriods, int aCount, int aFirstAccount = 0)
    {
        // Taking accounts in turn keeps adjacent columns on different accounts, so no two of them
        // form a run that has to stay together on a page. With 29 columns the index wraps twice
        // (12 + 12 + 5), and the neighbours still differ at each wrap, where account 11 is
        // followed by account 0.
        const std::vector<TRetireAccount*> acts = Accounts();
        for (int i = 0; i < aCount; ++i)
            FDM.AddReportActColumn(new TRetireReportRecordActIncome(
                rgratKnownIncome, true, &aPeriods, true, acts[static_cast<std::size_t>((aFirstAccount + i) % 12)]));
    }

    // Reduces the page groups to their account column counts, so that one comparison shows the
    // whole split, for example {7, 11, 11}. The row description columns are not part of these
    // counts, and a group that holds nothing else counts as 0.
    std::vector<int> GroupColumnCounts() const
    {
        std::vector<int> counts;
        for (int g = 0; g < FDM.ActGroupInfo().Count(); ++g)
            counts.push_back(FDM.ActGroupInfo()[g]->ColumnCount);
        return counts;
    }

    // Converts to std::string because gtest prints that readably when a comparison fails.
    static std::string Text(const QVariant& aValue) { return aValue.toString().toStdString(); }

    // Every record of a pipeline, as it stands, for one field.
    static QStringList Column(TppDataPipeline& aPipeline, const char* aField)
    {
        // Walking the pipeline moves its cursor and leaves it at Eof, so a caller that wants a
        // single record afterwards has to call First again. For a detail pipeline the list holds
        // just the records of the row its master stands on.
        QStringList values;
        for (aPipeline.First(); !aPipeline.Eof(); aPipeline.Next())
            values << aPipeline.GetFieldValue(QString::fromLatin1(aField)).toString();
        return values;
    }
};

// Uses single columns alone, so that the split depends on nothing but widths. The first page has
// 9.5625 - 3.95 = 5.6125 left, which takes seven columns of 0.8 (5.6). The later pages have no row
// descriptions and take eleven (8.8), as a twelfth would need 9.6.
TEST_F(MonthlyValuesReportData, SingleColumnAccountsFillTheFirstPageGroupBesideTheRowDescriptionsThenElevenAGroup)
{
    TRetireValuesTimePeriods& years = Years();
    const int rows = years.Count();
    AddRowDescriptions(years);
    AddSingleColumns(years, 29);
    FDM.PreparePrint(rows, true, false, 9.5625);

    EXPECT_DOUBLE_EQ(FDM.RowDescripTotalWidth(), 3.95);
    EXPECT_EQ(GroupColumnCounts(), (std::vector<int>{7, 11, 11}));
    const TRetireActGroupRecordInfoList& groups = FDM.ActGroupInfo();
    // Index of each group's first account column, and below it the running column total at the
    // group's end. Group 1 therefore covers columns 7 to 17, and group 2 starts at 18.
    const int firsts[] = {0, 7, 18};
    const int accum[] = {7, 18, 29};
    for (int g = 0; g < 3; ++g)
    {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g]->PrevColumnCount, firsts[g]);
        // The accumulated count is in cells, not columns: after group 1 it is 18 columns times the
        // number of rows. PrevRecordCount is in master records, of which each group has one per
        // row.
        EXPECT_EQ(groups[g]->AccumValueCount(), accum[g] * rows);
        EXPECT_EQ(groups[g]->PrevRecordCount, g * rows);
        EXPECT_DOUBLE_EQ(groups[g]->LastColumnWidth, 0.8);
        // Each column also carries its group's index, which has to agree with the ranges held by
        // the groups themselves.
        for (int c = firsts[g]; c < accum[g]; ++c)
            EXPECT_EQ(FDM.AccountValueItems()[c]->GroupIdx(), g) << c;
    }
    // The first group's total includes the row descriptions, 3.95 + 7 x 0.8 = 9.55, while the
    // second is 11 x 0.8 = 8.8. Both are sums of floating point widths, hence the tolerance.
    EXPECT_NEAR(groups[0]->ClmsTotalWidth, 9.55, 1e-9);
    EXPECT_NEAR(groups[1]->ClmsTotalWidth, 8.8, 1e-9);
    // The first group's columns continue the row descriptions; the others
    // start at the margin.
    EXPECT_TRUE(groups[0]->ClmWidthsCommaText.startsWith(u"3.9500,4.7500,5.5500,"_s))
        << groups[0]->ClmWidthsCommaText.toStdString();
    EXPECT_TRUE(groups[1]->ClmWidthsCommaText.startsWith(u"0.0000,0.8000,1.6000,"_s))
        << groups[1]->ClmWidthsCommaText.toStdString();
    // Ten commas separate eleven left edges, one for each column of the last group. The right edge
    // is not in this text.
    EXPECT_EQ(groups[2]->ClmWidthsCommaText.count(u','), 10);
    EXPECT_EQ(Text(FDM.plRYGConfig().GetFieldValue(u"RowDescripClmWidthCommaText"_s)),
              "0.0000,0.4000,1.0000,1.6000,2.3500,3.1500");
    EXPECT_EQ(FDM.plRYGConfig().GetFieldValue(u"RowDescripClmCount"_s).toInt(), 6);
    EXPECT_DOUBLE_EQ(FDM.plRYGConfig().GetFieldValue(u"RowDescripColumnWidth"_s).toDouble(), 0.8);
    // The rows are repeated once for each page group, so three groups give three times the rows.
    // Account cells are counted once per column and row, and the row descriptions exist for the
    // first group alone, hence 6 and not 18 times the rows.
    EXPECT_EQ(FDM.plPMVRecords().RecordCount(), 3 * rows);
    EXPECT_EQ(FDM.plPMVActValues().TotalRecordCount(), 29 * rows);
    EXPECT_EQ(FDM.plPMVRowDescrip().TotalRecordCount(), 6 * rows);
}

// Two columns on the same account form a run that may not be torn apart by a page break, and the
// total income and shortfall behind them follow on the same page. The IRA's income would fit by
// itself, so a split by width alone would give {7, 3} instead of {6, 4}.
TEST_F(MonthlyValuesReportData, AnAccountsIncomeAndBalanceMoveTogetherToTheNextPageGroup)
{
    TRetireValuesTimePeriods& years = Years();
    AddRowDescriptions(years);
    // 3.95 + 6 x 0.8 = 8.75; the IRA's income fits (9.55), its balance
    // does not.
    AddSingleColumns(years, 6, 1);
    // These two stand next to each other and share an account, which is what ties them together.
    // The six columns before them start at account 1, so the IRA does not occur among those.
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratSavings, true, &years, false, FHome.AnnIRA));
    FDM.AddReportActColumn(new TRetireReportRecordActBalance(rgratSavings, &years, FHome.AnnIRA));
    FDM.AddReportActColumn(new TRetireReportRecordTotalIncome(&years, true));
    FDM.AddReportActColumn(new TRetireReportRecordShortfall(&years));
    FDM.PreparePrint(years.Count(), true, false, 9.5625);

    EXPECT_EQ(GroupColumnCounts(), (std::vector<int>{6, 4}));
    const TRetireActGroupRecordInfoList& groups = FDM.ActGroupInfo();
    EXPECT_EQ(groups[0]->AccumValueCount(), 6 * years.Count());
    // The width is that of the group after the income column has left it, 8.75 and not the 9.55 it
    // reached while the columns were being placed.
    EXPECT_NEAR(groups[0]->ClmsTotalWidth, 8.75, 1e-9);
    EXPECT_EQ(groups[1]->PrevColumnCount, 6);
    EXPECT_EQ(groups[1]->ClmWidthsCommaText.toStdString(), "0.0000,0.8000,1.6000,2.4000");
    for (int c : {6, 7, 8, 9})
        EXPECT_EQ(FDM.AccountValueItems()[c]->GroupIdx(), 1) << c;

    // Header line 3: the row descriptions, then a cell per account column in
    // its page group.
    const TReirtActGroupHeaderInfoList& line3 = FDM.GroupHeaderLine(3);
    // The six row description cells come first in the line, so account column c stands at index 6
    // + c. The IRA's income is account column 6 and its balance is column 7.
    ASSERT_EQ(line3.Count(), 6 + 10);
    EXPECT_EQ(line3[6 + 6]->GroupIdx(), 1);
    EXPECT_EQ(line3[6 + 6]->Caption().toStdString(), "Income");
    EXPECT_EQ(line3[6 + 7]->Caption().toStdString(), "Balance");
    // Unlike ClmWidthsCommaText, which lists four left edges for this group, this text has five
    // edges, as it closes with the right edge 3.2. It also drops trailing zeros.
    EXPECT_EQ(line3.GroupColumnWidths()[1].toStdString(), "0,0.8,1.6,2.4,3.2");
    // Header line 2: one cell per account (the IRA's two columns under one
    // underlined name), the totals under "Totals".
    const TReirtActGroupHeaderInfoList& line2 = FDM.GroupHeaderLine(2);
    // Five cells cover the six row descriptions, six are for the single columns, and the last two
    // are the IRA and the totals. The IRA's cell is therefore at 5 + 6, and index 5 is the first
    // single column, which gets no underline.
    ASSERT_EQ(line2.Count(), 5 + 6 + 2);
    const TReirtActGroupHeaderInfo& ira = *line2[5 + 6];
    EXPECT_EQ(ira.Caption(), FHome.AnnIRA->GetShortName());
    // Two columns of 0.8 merged into one cell. The underline marks a name that spans several
    // columns.
    EXPECT_NEAR(ira.Width(), 1.6, 1e-6);
    EXPECT_TRUE(ira.BottomLine());
    EXPECT_EQ(ira.GroupIdx(), 1);
    EXPECT_FALSE(line2[5]->BottomLine());
    EXPECT_EQ(line2.Last()->Caption().toStdString(), "Totals");
    EXPECT_TRUE(line2.Last()->BottomLine());
    EXPECT_TRUE(FDM.ActNames().contains(FHome.AnnIRA->GetShortName()));
}

// RowNo restarts with every page group, whereas RecIdx runs on through all of them. A bottom line
// belongs to the last row of each group, not just to the last record of the report.
TEST_F(MonthlyValuesReportData, ThirtyYearsInThreePageGroupsNumberTheirRowsPerGroupAndEndEachWithABottomLine)
{
    // A table of its own with exactly thirty rows makes the expected record numbers fixed values
    // instead of depending on how many years the household has. The test reads fields of the
    // master records and leaves the account cells alone.
    auto table = std::make_unique<TRetireValuesTimePeriods>(rmtAnnualTotal, &FHome.Calcs().ActMgr(), nullptr);
    table->SetCount(30);
    AddRowDescriptions(*table);
    AddSingleColumns(*table, 29);
    FDM.PreparePrint(30, true, false, 9.5625);
    TppJITPipeline& records = FDM.plPMVRecords();
    ASSERT_EQ(records.RecordCount(), 90);
    QStringList rowNos;
    QStringList groups;
    std::vector<int> bottom;
    for (records.First(); !records.Eof(); records.Next())
    {
        rowNos << records.GetFieldValue(u"RowNo"_s).toString();
        groups << records.GetFieldValue(u"GroupIdx"_s).toString();
        // RecIdx counts from 0, so thirty rows in a group put the bottom lines at 29, 59 and 89.
        if (records.GetFieldValue(u"BottomLine"_s).toBool())
            bottom.push_back(records.GetFieldValue(u"RecIdx"_s).toInt());
    }
    QStringList expectedRows;
    for (int g = 0; g < 3; ++g)
        for (int r = 1; r <= 30; ++r)
            expectedRows << QString::number(r);
    EXPECT_EQ(rowNos, expectedRows);
    EXPECT_EQ(bottom, (std::vector<int>{29, 59, 89}));
    // The walk above has left the pipeline at Eof, which is the state the next expectation needs.
    EXPECT_EQ(groups.count(u"1"_s), 30);
    // Past the last record every field is Null.
    EXPECT_TRUE(records.GetFieldValue(u"RowNo"_s).isNull());
}

// Moves the master to chosen rows in different page groups and checks that the cells, row
// descriptions and header lines all answer for that row and group, without being told of the move
// by the test.
TEST_F(MonthlyValuesReportData, TheCellPipelinesFollowTheRowTheirMasterStandsOn)
{
    TRetireValuesTimePeriods& years = Years();
    const int rows = years.Count();
    AddRowDescriptions(years);
    AddSingleColumns(years, 29);
    FDM.PreparePrint(rows, true, false, 9.5625);
    TppJITPipeline& records = FDM.plPMVRecords();
    TPMVDetailPipeline& cells = FDM.plPMVActValues();
    TPMVDetailPipeline& descrip = FDM.plPMVRowDescrip();
    // Pairs of page group and row: the first and last row of group 0, a row inside group 1, and
    // the very last record of the report. The boundaries are where a wrong offset between groups
    // would show.
    const std::vector<std::pair<int, int>> picks{{0, 0}, {0, rows - 1}, {1, 3}, {2, rows - 1}};
    for (const auto& [group, row] : picks)
    {
        SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(row));
        records.First();
        // Master records are ordered by group and then by row, so group 1, row 3 is record 1 x
        // rows + 3. It is reached by stepping there from First.
        for (int i = 0; i < group * rows + row; ++i)
            records.Next();
        const TRetireActGroupRecordInfo& info = *FDM.ActGroupInfo()[group];
        ASSERT_EQ(cells.RecordCount(), info.ColumnCount);
        QStringList values;
        QStringList expected;
        for (cells.First(); !cells.Eof(); cells.Next())
        {
            // A cell's RecIdx is that of its master record and includes the rows of earlier
            // groups. The text, by contrast, comes from the plain row, since every group shows the
            // same periods.
            EXPECT_EQ(cells.GetFieldValue(u"RecIdx"_s).toInt(), group * rows + row);
            values << cells.GetFieldValue(u"Value"_s).toString();
        }
        // The group owns a contiguous range of columns. For group 1 this is 7 to 17, so the
        // pipeline's first cell has to be column 7 and not column 0.
        for (int c = info.PrevColumnCount; c < info.PrevColumnCount + info.ColumnCount; ++c)
            expected << FDM.AccountValueItems()[c]->GetValue(row);
        EXPECT_EQ(values, expected);
        // Only the first page group's rows have descriptions.
        ASSERT_EQ(descrip.RecordCount(), group == 0 ? 6 : 0);
        // Three steps from the year lead to the fourth description, both ages, which is the one
        // column 0.75 wide and so can't be mistaken for a neighbour.
        if (group == 0)
        {
            descrip.First();
            EXPECT_EQ(descrip.GetFieldValue(u"Value"_s).toString(), QString::number(years.Items(row)->Year()));
            descrip.Next();
            descrip.Next();
            descrip.Next();
            EXPECT_DOUBLE_EQ(descrip.GetFieldValue(u"Width"_s).toDouble(), 0.75);
            EXPECT_TRUE(descrip.GetFieldValue(u"AlignRight"_s).toBool());
        }
        // The header cells of the row's page group, with the group's edges.
        for (int line = 1; line <= 3; ++line)
        {
            // The header pipelines hang on the same master, so each shows the cells of the current
            // page group and repeats that group's edges on every cell.
            TPMVDetailPipeline& header = FDM.plPMVHeaderLine(line);
            ASSERT_GT(header.RecordCount(), 0) << line;
            for (header.First(); !header.Eof(); header.Next())
            {
                EXPECT_EQ(header.GetFieldValue(u"GroupIdx"_s).toInt(), group) << line;
                EXPECT_EQ(header.GetFieldValue(u"HeaderClmWidthCommaText"_s).toString(),
                          FDM.GroupHeaderLine(line).GroupWidths(group));
            }
        }
        // The row descriptions have header cells in the first group only: 6 + 7 = 13 there, and 11
        // in each of the others.
        EXPECT_EQ(FDM.plPMVHeaderLine(3).RecordCount(), info.ColumnCount + (group == 0 ? 6 : 0));
    }
    // With the master past its end, all cells show.
    while (!records.Eof())
        records.Next();
    // Without a current master record there is nothing to filter by, so the count becomes that of
    // the whole list. A reader of the cells therefore has to place the master first.
    EXPECT_EQ(cells.RecordCount(), 29 * rows);
    cells.First();
    EXPECT_FALSE(cells.GetFieldValue(u"PriorClmRightLine"_s).toBool());
    EXPECT_TRUE(cells.GetFieldValue(u"RightLine"_s).toBool());
    EXPECT_TRUE(cells.GetFieldValue(u"NoSuchField"_s).isNull());
    // LastRowInGroup is answered with Null, in the same way as a field name that does not exist.
    EXPECT_TRUE(cells.GetFieldValue(u"LastRowInGroup"_s).isNull());
}

TEST_F(MonthlyValuesReportData, TheGroupTypeLineNamesThePersonsAndTheKindsOfAccountInTheReportsColours)
{
    FDM.SetClientFirstName(u"Ann"_s);
    FDM.SetSpouseFirstName(u"Ben"_s);
    TRetireValuesTimePeriods& years = Years();
    FDM.AddRecordInfoClm(new TRetireReportRecordDate(&years));
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratClient, true, &years, true, FHome.AnnIRA));
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratSpouse, true, &years, true, FHome.Ben403b));
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratSavings, true, &years, true, FHome.Brokerage));
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratKnownIncome, true, &years, false, FHome.RentalIncome));
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratKnownIncome, true, &years, true, FHome.BenPension));
    FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratLumpSum, true, &years, true, FHome.HomeSale));
    FDM.AddReportActColumn(new TRetireReportRecordTotalIncome(&years, true));
    FDM.AddReportActColumn(new TRetireReportRecordShortfall(&years));
    FDM.PreparePrint(years.Count(), true, false, 9.5625);
    const TReirtActGroupHeaderInfoList& line1 = FDM.GroupHeaderLine(1);
    QStringList captions;
    for (int i = 0; i < line1.Count(); ++i)
        captions << line1[i]->Caption();
    EXPECT_EQ(captions,
              (QStringList{QString(), u"Ann"_s, u"Ben"_s, u"Savings"_s, u"Known Income"_s, u"Lump Sum"_s, QString()}));
    // Index 4 is "Known Income", which spans the rental income and the pension: 2 x 0.8. The blank
    // first cell covers the date, and the blank last one covers the totals.
    EXPECT_NEAR(line1[4]->Width(), 1.6, 1e-6);
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_EQ(line1[i]->FontColor(), FDM.GridGroupHeaderFontColor()) << i;
        EXPECT_TRUE(line1[i]->BottomLine()) << i;
    }
    EXPECT_EQ(line1.Last()->FontColor(), FDM.GridHeaderFontColor());
    EXPECT_FALSE(line1.Last()->BottomLine());
    EXPECT_NE(FDM.GridGroupHeaderFontColor(), FDM.GridHeaderFontColor()) << "the report colours tell the lines apart";
    // Every line covers the same width.
    for (int line = 2; line <= 3; ++line)
        EXPECT_NEAR(FDM.GroupHeaderLine(line).TotalWidth(), line1.TotalWidth(), 1e-6) << line;
    // Line 1's colours come as texts, the others' as numbers.
    FDM.plPMVRecords().First();
    FDM.plPMVHeaderLine(1).First();
    FDM.plPMVHeaderLine(1).Next();
    EXPECT_EQ(FDM.plPMVHeaderLine(1).GetFieldValue(u"FontColor"_s).typeId(), QMetaType::QString);
    // toInt works on the text as well, so the text has to be a plain number and not a colour name.
    EXPECT_EQ(FDM.plPMVHeaderLine(1).GetFieldValue(u"FontColor"_s).toInt(), FDM.GridGroupHeaderFontColor());
    EXPECT_EQ(FDM.plPMVHeaderLine(2).GetFieldValue(u"BackColor"_s).toInt(), 536870911);
    EXPECT_EQ(FDM.plPMVHeaderLine(2).GetFieldValue(u"IsLastInRow"_s).typeId(), QMetaType::Int);
}

// The legend is worked out when the field is read. The names are registered after PreparePrint,
// and HasTruncatedNames changes from false to true without a second PreparePrint.
TEST_F(MonthlyValuesReportData, TheLegendListsOnlyTheShortenedNamesOfTheseHeaders)
{
    TRetireValuesTimePeriods& years = Years();
    AddRowDescriptions(years);
    AddSingleColumns(years, 3);
    FDM.PreparePrint(years.Count(), true, false, 9.5625);
    // This list is shared by the whole program and not part of FDM. It is emptied before use, so
    // that entries of other tests don't count, and by the guard on leaving the test, also when it
    // ends early.
    TNamedTruncatedNamesList& named = GetNamedTruncatedNamesList();
    auto cleanup = qScopeGuard([&] { named.Clear(); });
    named.Clear();
    EXPECT_FALSE(FDM.plRYGConfig().GetFieldValue(u"HasTruncatedNames"_s).toBool());
    EXPECT_TRUE(FDM.TruncatedNames().isEmpty());

    // Column 1 is the second account in turn, Ben403b. Its name is read from the column, so the
    // registered entry matches the header exactly.
    const QString name = FDM.AccountValueItems()[1]->ActName();
    TTruncatedNames& names = named.Add(u"RetireGrid"_s)->TruncatedNames();
    names.Add(u"Income Needed"_s, u"Income Ne..."_s);
    names.Add(name, name.left(3) + u"..."_s);
    // An entry no header of this report uses. It is in the same list as the other two, so it can
    // be kept out of the legend only by comparing the names with the report's own headers.
    names.Add(u"Some Other Report's Column"_s, u"Some..."_s);
    EXPECT_TRUE(FDM.plRYGConfig().GetFieldValue(u"HasTruncatedNames"_s).toBool());
    const QString legend = FDM.plRYGConfig().GetFieldValue(u"TruncatedNames"_s).toString();
    EXPECT_TRUE(legend.startsWith(u"{\\rtf"_s)) << legend.toStdString();
    EXPECT_TRUE(legend.contains(u"Description of Column Header Abbreviation(s):"_s)) << legend.toStdString();
    EXPECT_TRUE(legend.contains(u"\"Income Ne...\" is \"Income Needed\""_s)) << legend.toStdString();
    EXPECT_TRUE(legend.contains(name)) << legend.toStdString();
    EXPECT_FALSE(legend.contains(u"Some Other"_s)) << legend.toStdString();
}

// Fills the detail and the summary in one print and checks that each keeps its own columns and
// positions. A second print after Reset then asks for the summary alone.
TEST_F(MonthlyValuesReportData, TheSummaryPutsTheNeedTotalsAndShortfallUnderOneHeaderAndLeavesTheDetailAlone)
{
    TRetireValuesTimePeriods& years = Years();
    const int rows = years.Count();
    TMonthlyValuesReportOptions options;
    AddMonthlyValuesDetailColumns(FDM, FHome.Calcs(), years, options);
    AddMonthlyValuesSummaryColumns(FDM, FHome.Calcs(), years, options);
    FDM.PreparePrint(rows, true, true, 9.5625);
    // Taken before the summary's lists are read and compared again afterwards, so that a summary
    // that overwrote the detail's positions would be noticed.
    const QString detailPositions = FDM.RowDescripClmWidthsCommaText();
    // date, both ages, the need; the total income and the shortfall
    ASSERT_EQ(FDM.SummaryClms().Count(), 5);
    // Six edges for five columns, the last being the right edge: the date is 0.6 wide, the ages
    // 0.75, and the three amounts 0.8 each.
    EXPECT_EQ(FDM.SummaryClms().ColumnWidths().toStdString(), "0,0.6,1.35,2.15,2.95,3.75");
    const TReirtActSummaryHeaderInfoList& line2 = FDM.SummaryHeaderLine(2);
    ASSERT_EQ(line2.Count(), 3);
    EXPECT_EQ(line2[2]->Caption().toStdString(), "Annual Income Values");
    // The third cell spans the need, the total income and the shortfall, 3 x 0.8.
    EXPECT_NEAR(line2[2]->Width(), 2.4, 1e-6);
    EXPECT_EQ(FDM.SummaryHeaderLine(3).Count(), 5);
    EXPECT_EQ(FDM.SummaryHeaderLine(3)[1]->Caption().toStdString(), "Ages");
    EXPECT_EQ(FDM.plPMSummaryRecords().RecordCount(), rows);
    EXPECT_EQ(FDM.plPMSummaryValues().TotalRecordCount(), 5 * rows);
    EXPECT_EQ(FDM.RowDescripClmWidthsCommaText(), detailPositions);

    TppJITPipeline& records = FDM.plPMSummaryRecords();
    TPMVDetailPipeline& values = FDM.plPMSummaryValues();
    records.First();
    // Steps to the second row, so that the values have to come from the master's position. A
    // pipeline stuck on row 0 would give another date.
    records.Next();
    const TRetireValuesTimePeriod& p = *years.Items(1);
    EXPECT_EQ(
        Column(values, "Value"),
        (QStringList{u"%1/%2"_s.arg(MonthOf(p.Date())).arg(p.Year()), FDM.SummaryClms()[1]->GetValue(1),
                     RetireReportMoneyText(p.GetTotalNeed()),
                     // income above the need included, as the grid's default
                     RetireReportMoneyText(p.IncomeByAccountType(TRetireAccountTypeSet(), {}, {}, rittAfterTax, true)),
                     RetireReportMoneyText(p.Shortfall())}));
    // Makes sure that the comparison above was between real amounts and not between two blank
    // texts.
    EXPECT_FALSE(RetireReportMoneyText(p.GetTotalNeed()).isEmpty());
    EXPECT_EQ(records.GetFieldValue(u"ColumnsCommaText"_s).toString(), FDM.SummaryClms().ColumnWidths());
    EXPECT_FALSE(records.GetFieldValue(u"BotomLine"_s).toBool());
    FDM.plPMSummaryHeader(1).First();
    EXPECT_EQ(FDM.plPMSummaryHeader(1).GetFieldValue(u"ColumnCount"_s).toInt(), 3);
    EXPECT_TRUE(FDM.plPMSummaryHeader(1).GetFieldValue(u"FontColor"_s).isNull());

    // A print of the summary alone keeps the detail lists empty.
    FDM.Reset();
    AddMonthlyValuesSummaryColumns(FDM, FHome.Calcs(), years, options);
    // The second argument switches the detail on or off and the third the summary. The width of 0
    // has no effect here, as there are no account columns to split.
    FDM.PreparePrint(rows, false, true, 0);
    EXPECT_EQ(FDM.plPMVRecords().RecordCount(), 0);
    EXPECT_EQ(FDM.plPMVActValues().TotalRecordCount(), 0);
    EXPECT_EQ(FDM.plPMSummaryRecords().RecordCount(), rows);
}

// Page widths at the extremes, where the rule that keeps columns together competes with the space
// there is. Whatever the split, the eight columns have to appear once each.
TEST_F(MonthlyValuesReportData, APrintWithoutAWidthOrWithAPageNarrowerThanAnAccountLosesNoColumn)
{
    struct Case
    {
        double Width;
        std::vector<int> Groups;
    };
    // Row descriptions 3.95; the IRA's income and balance (1.6), four
    // single columns, the totals (1.6).
    // The first account column never moves back, so on a page narrower
    // than one account its income and balance part; a run that would leave
    // a group empty stays where it is.
    const Case cases[] = {{0, {8}}, {1.0, {0, 1, 1, 1, 1, 1, 1, 1, 1}}, {5.0, {1, 5, 2}}, {100, {8}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Width);
        // Drops the columns of the previous case. Without it each round would add eight more to
        // the same lists.
        FDM.Reset();
        TRetireValuesTimePeriods& years = Years();
        AddRowDescriptions(years);
        FDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratSavings, true, &years, false, FHome.AnnIRA));
        FDM.AddReportActColumn(new TRetireReportRecordActBalance(rgratSavings, &years, FHome.AnnIRA));
        AddSingleColumns(years, 4, 7);
        FDM.AddReportActColumn(new TRetireReportRecordTotalIncome(&years, true));
        FDM.AddReportActColumn(new TRetireReportRecordShortfall(&years));
        FDM.PreparePrint(years.Count(), true, false, c.Width);
        EXPECT_EQ(GroupColumnCounts(), c.Groups);
        EXPECT_EQ(FDM.ActGroupInfo().ColumnCount(), 8);
        // Every cell of every group answers its column's text.
        TppJITPipeline& records = FDM.plPMVRecords();
        // Adds up the cells seen from each master record. A column missing from the groups or
        // present in two of them would change the sum, even if the column count above were right.
        int cells = 0;
        for (records.First(); !records.Eof(); records.Next())
            cells += FDM.plPMVActValues().RecordCount();
        EXPECT_EQ(cells, 8 * years.Count());
        // A group without account columns still has its rows, so at width 1.0 there are nine
        // records per year for eight cells.
        EXPECT_EQ(FDM.plPMVRecords().RecordCount(), static_cast<int>(c.Groups.size()) * years.Count());
    }
}

// Guards against details remembered from an earlier print. The master stays on record 0
// throughout, so its position alone can't tell the detail pipelines that the groups have changed.
TEST_F(MonthlyValuesReportData, APrintPreparedAgainAnswersItsOwnCellsWhereverTheMasterStands)
{
    TRetireValuesTimePeriods& years = Years();
    AddRowDescriptions(years);
    AddSingleColumns(years, 29);
    FDM.PreparePrint(years.Count(), true, false, 9.5625);
    TppJITPipeline& records = FDM.plPMVRecords();
    records.First();
    ASSERT_EQ(FDM.plPMVActValues().RecordCount(), 7);
    ASSERT_EQ(FDM.plPMVHeaderLine(3).RecordCount(), 6 + 7);
    // A wider page: the first group takes more columns; the master has not
    // moved.
    FDM.PreparePrint(years.Count(), true, false, 12.0);
    EXPECT_EQ(FDM.ActGroupInfo()[0]->ColumnCount, 10);
    EXPECT_EQ(FDM.plPMVActValues().RecordCount(), 10);
    EXPECT_EQ(FDM.plPMVHeaderLine(3).RecordCount(), 6 + 10);
    FDM.plPMVActValues().First();
    // Nine steps lead to the tenth cell, column 9. In the first print that column belonged to the
    // second group, so it shows that the new range is in use.
    for (int i = 0; i < 9; ++i)
        FDM.plPMVActValues().Next();
    EXPECT_EQ(FDM.plPMVActValues().GetFieldValue(u"Value"_s).toString(), FDM.AccountValueItems()[9]->GetValue(0));
}

// The data module adds its pipelines to the gap module it is given and takes them out again when
// destroyed. The gap module therefore has to outlive it, which the inner block ensures.
TEST_F(MonthlyValuesReportData, ItsPipelinesPrintWithTheGapModulesAsLongAsItLives)
{
    TdmDBCalcs gap(FHome.Calcs());
    const std::size_t before = gap.Pipelines().size();
    {
        TdmPensionMonthlyValuesPrint dm(&gap);
        // Twelve pipelines: the configuration, the detail's records, row descriptions, cells and
        // three header lines, and the summary's records, values and three header lines.
        EXPECT_EQ(gap.Pipelines().size(), before + 12);
        for (const char* name : {"plRYGConfig", "plPMVRecords", "plPMVRowDescrip", "plPMVActValues", "plPMVHeaderLine1",
                                 "plPMVHeaderLine3", "plPMSummaryRecords", "plPMSummaryValues", "plPMSummaryHeader3"})
            EXPECT_NE(gap.Pipeline(QString::fromLatin1(name)), nullptr) << name;
    }
    // Back to the earlier count, so no pointer to a destroyed pipeline is left in the gap module's
    // list.
    EXPECT_EQ(gap.Pipelines().size(), before);
}

}   // namespace
