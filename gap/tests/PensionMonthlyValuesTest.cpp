// The monthly values grid without widgets: the column value objects on a
// hand-made period list, the data sources, and the layout on the engine
// tests' household and on small one-person cases (no retirement years,
// thirty accounts, no need).
#include "gap/PensionMonthlyValuesClass.h"
#include "gap/PensionMonthlyValuesDS.h"
#include "gap/PensionMonthlyValuesLayout.h"

#include "core/SetupPensionClass.h"
#include "core/types/FormatPictures.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/driver/tests/DriverTestSupport.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/rules/RetireCalcSettings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests read the grid at three levels: single value objects asked for a row's cell, the data
// sources that hand their settings and a period list to those objects, and the layout that builds
// columns and bands from the accounts. A test of the layout sets an option, gives the master data
// source the matching periods and then updates the grid, which rebuilds the columns or merely
// adjusts them. Expected amounts come from the engine's own tables, so the grid is compared with
// its source and not with copied figures. Cells travel as QVariant, and this helper turns them
// back into money.
Currency CellMoney(const QVariant& aValue)
{
    // Checks the exact type, so a blank cell or a text counts as zero. That suits adding up a
    // column, but it hides the difference between blank and zero, which is why tests of blank
    // cells ask isNull instead.
    return aValue.metaType() == QMetaType::fromType<Currency>() ? aValue.value<Currency>() : Currency();
}

// A period list of aCount annual rows whose ages the tests set.
class PeriodList
{
public:
    // FPeriods is built from FCase's calculator and side fund, so FCase has to stay declared
    // before it. Row i ends on 31 December of 2030 + i.
    explicit PeriodList(int aCount)
        : FPeriods(rmtAnnualTotal, &FCase.Calcs->ActMgr(), &FCase.Values().SideFundAct())
    {
        for (int i = 0; i < aCount; ++i)
            FPeriods.Add(EncodeDate(2030 + i, 12, 31), {}, itpFirstRetired);
    }
    TRetireValuesTimePeriods& Periods() { return FPeriods; }
    TRetireValuesTimePeriod& Row(int aIndex) { return *FPeriods.Items(aIndex); }

private:
    TDriverCase FCase;
    TRetireValuesTimePeriods FPeriods;
};

}   // namespace

// ---------------------------------------------------------------- columns

TEST(MonthlyValuesColumns, AgesAreTruncatedToTheirDecimalsAndDashedOutsideLife)
{
    struct Case
    {
        int Decimals;
        double Age;
        double Limit;
        const char* Text;
    };
    // The digits are cut and not rounded: 64.97 gives "64.9" with one decimal and "64" with none.
    // A limit of 0 means no limit. An age equal to the limit is still shown, the dash starts above
    // it, and an age of 0 is dashed as well.
    const Case cases[] = {
        {1, 64.97, 0, "64.9"}, {0, 64.97, 0, "64"},  {2, 70.5, 90, "70.50"},
        {1, 90.0, 90, "90.0"}, {1, 90.1, 90, "--"}, {1, 0.0, 0, "--"},
    };
    for (const Case& c : cases)
    {
        TRetireGridColumn column;
        TRetireGridHeaderClientAge age(nullptr, &column, c.Decimals, nullptr, nullptr);
        EXPECT_EQ(age.AgeText(c.Age, c.Limit), QString::fromLatin1(c.Text)) << c.Decimals << " " << c.Age;
    }
}

TEST(MonthlyValuesColumns, ACombinedAgeDashesTheClientPastLifeExpectancy)
{
    // The client's limit is 90 and the spouse's 95. In row 1 the client is past the limit at 90.5
    // while the spouse at 88.0 is not, so only the first half is dashed.
    PeriodList list(2);
    list.Row(0).SetAge(csClient, 89.5);
    list.Row(0).SetAge(csSpouse, 87.5);
    list.Row(1).SetAge(csClient, 90.5);
    list.Row(1).SetAge(csSpouse, 88.0);
    // The value objects keep pointers to the column and the period list, so both are declared
    // before the collection that holds the objects.
    TRetireGridColumn column;
    TRetireGridBaseColumns columns;
    columns.Add(std::make_unique<TRetireGridHeaderClientSpouseAge>(
        &list.Periods(), &column, 1, [] { return 90.0; }, [] { return 95.0; }));
    // Run once all columns are in the collection and before the first cell is read.
    columns.Init1();
    QVariant cell;
    columns.Items(0)->GetValue(0, cell);
    EXPECT_EQ(cell.toString(), u"89.5/87.5"_s);
    columns.Items(0)->GetValue(1, cell);
    EXPECT_EQ(cell.toString(), u"--/88.0"_s);
}

// A bad row index gives a readable cell text instead of a read outside the list. With twelve
// periods the valid rows are 0 to 11, so 12 is the first one past the end and -1 the first one
// before the start.
TEST(MonthlyValuesColumns, ARowOutsideTheListNamesTheColumnAndTheIndex)
{
    PeriodList list(12);
    TRetireGridColumn column;
    struct Case
    {
        std::unique_ptr<TRetireGridValueBase> Item;
        const char* Text;
    };
    Case cases[] = {
        {std::make_unique<TRetireGridShortfall>(&list.Periods(), &column), "Shortfall [index: 12]"},
        {std::make_unique<TRetireGridHeaderYear>(&list.Periods(), &column), "Yeaar [index: 12]"},
        {std::make_unique<TRetireGridHeaderDate>(&list.Periods(), &column), "Date [index: -1]"},
    };
    const int rows[] = {12, 12, -1};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        QVariant cell;
        cases[i].Item->GetValue(rows[i], cell);
        EXPECT_EQ(cell.toString(), QString::fromLatin1(cases[i].Text));
    }
    // Inside the list the year is the period's.
    QVariant year;
    // Row 11 is the last valid one: 2030 + 11 = 2041. It shows that the bound is not one too
    // tight.
    cases[1].Item->GetValue(11, year);
    EXPECT_EQ(year.toInt(), 2041);
}

TEST(MonthlyValuesColumns, ANeedOfZeroIsABlankCellNotAnAmount)
{
    PeriodList list(1);
    // Only the client gets a need. The spouse's stays at zero, and its cell has to be Null so that
    // the grid shows nothing where an amount of 0 would be printed.
    list.Row(0).SetNeed(csClient, MoneyText("1500.25"));
    TRetireGridColumn column;
    TRetireGridHeaderClientNeed client(&list.Periods(), &column);
    TRetireGridHeaderSpouseNeed spouse(&list.Periods(), &column);
    QVariant cell;
    client.GetValue(0, cell);
    EXPECT_EQ(CellMoney(cell), MoneyText("1500.25"));
    spouse.GetValue(0, cell);
    EXPECT_TRUE(cell.isNull());
}

// The income type is not a value apart but a reading of the include and exclude filters, so
// setting it and asking for it back tests the mapping in both directions. No cell is read, so the
// columns need no account and no periods.
TEST(MonthlyValuesColumns, TheIncomeTypeMapsToTheRequestTypeFilters)
{
    TRetireGridColumn column;
    TRetireGridActIncome income(nullptr, nullptr, &column);
    EXPECT_EQ(income.IncomeType(), gaitIncome);
    // gaitIncome is the starting value and comes last, so each step of the loop is a real change.
    for (TGridActIncomeType type : {gaitIncomeAndTx, gaitTxOnly, gaitIncome})
    {
        income.SetIncomeType(type);
        EXPECT_EQ(income.IncomeType(), type);
    }
    // gaitCustom changes nothing.
    income.SetIncomeType(gaitTxOnly);
    income.SetIncomeType(gaitCustom);
    EXPECT_EQ(income.IncomeType(), gaitTxOnly);
    EXPECT_TRUE(income.IncludeTypes().Contains(rartTransfer));
    // Filters of no type read as custom.
    TRetireGridActRequestIncome request(nullptr, nullptr, &column);
    // The request column filters on rartRequired, which matches none of the three named types, so
    // its filters read as custom. The column for the other incomes excludes that same type.
    EXPECT_EQ(GridActIncomeTypeOf(request), gaitCustom);
    EXPECT_TRUE(request.IncludeTypes().Contains(rartRequired));
    TRetireGridActNonRequestIncome other(nullptr, nullptr, &column);
    EXPECT_TRUE(other.ExcludeTypes().Contains(rartRequired));
}

// GridMoneyText has to give the same text as FormatFloat with the grid's pictures, so the pictures
// serve as the reference and no expected text is typed in here.
TEST(MonthlyValuesColumns, GridAmountsReadAsThePictureFormatterShowsThem)
{
    // The amounts sit where two formatters could part: on halves, on negatives that round to zero
    // (-0.4, -0.004), and where rounding adds a digit and with it a comma, as 999.5 does in whole
    // dollars.
    const char* amounts[] = {"0",        "0.4",       "0.5",         "-0.4",       "-0.5",        "999.49",
                             "999.5",    "1000",      "-1234.5678",  "1234567.89", "-999999.995", "12.345",
                             "100000.005", "-0.004", "98765432.1049", "-5.5"};
    for (const char* text : amounts)
    {
        const Currency value = MoneyText(text);
        EXPECT_EQ(GridMoneyText(value, false), FormatFloat(u"$,0;($,0)"_s, value.ToDouble())) << text;
        EXPECT_EQ(GridMoneyText(value, true), FormatFloat(u"$,0.00;($,0.00)"_s, value.ToDouble())) << text;
    }
}

// ------------------------------------------------------------ data sources

TEST(MonthlyValuesDataSources, WithoutColumnsThereAreNoRecordsAndNoItems)
{
    // The data source works on this collection and the transfer source on the data source, so they
    // are declared in that order and destroyed in the reverse one.
    TRetireGridBaseColumns columns;
    TMonthlyValueDataSource ds(columns);
    TActTransferDS txs(ds);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.ItemHandle(0), nullptr);
    EXPECT_TRUE(ds.Value(0, 0).isNull());
    EXPECT_EQ(txs.RecordCount(0), 0);
    EXPECT_EQ(txs.RecordHandle(0, 0), nullptr);
}

TEST(MonthlyValuesDataSources, OnlyAChangedSettingRefreshesButThePeriodListAlwaysDoes)
{
    PeriodList list(3);
    TRetireGridColumn column;
    TRetireGridBaseColumns columns;
    // The collection takes over the object, and the returned pointer is for looking at it later.
    // It is valid as long as the collection keeps the column.
    auto* total = columns.AddColumn(std::make_unique<TRetireGridTotalIncome>(&list.Periods(), &column));
    auto* sideFund = columns.AddColumn(std::make_unique<TRetireGridSideFundIncome>(nullptr, &list.Periods(), &column));
    sideFund->SetTaxType(rittPreTax);
    TMonthlyValueDataSource ds(columns);
    int refreshes = 0;
    // Counts the refreshes. Each expectation below gives the running total, so one refresh too
    // many shows up at the step that caused it.
    ds.SetOnDataChanged([&] { ++refreshes; });
    EXPECT_EQ(total->TaxType(), rittPreTax);   // until the source pushes its settings

    ds.SetIncludeExcessIncome(true);   // already true
    ds.SetTaxType(rittAfterTax);       // already after tax
    EXPECT_EQ(refreshes, 0);
    // Passing the same list again still refreshes, because its periods may have been recalculated
    // in place and the pointer can't show that.
    ds.SetColumnData(&list.Periods());
    EXPECT_EQ(refreshes, 1);
    ds.SetColumnData(&list.Periods());
    EXPECT_EQ(refreshes, 2);
    // The push: totals take the source's settings, the side fund keeps its own.
    EXPECT_EQ(total->TaxType(), rittAfterTax);
    EXPECT_TRUE(total->IncludeExcessIncome());
    EXPECT_EQ(sideFund->TaxType(), rittPreTax);
    ds.SetIncludeExcessIncome(false);
    EXPECT_EQ(refreshes, 3);
    // The changed setting reaches the column at once, without another SetColumnData.
    EXPECT_FALSE(total->IncludeExcessIncome());
    EXPECT_FALSE(ds.LastIncludeExcessIncome());
    ds.SetActive(true);
    ds.SetActive(true);
    // The first SetActive is a change and refreshes, the second is not: 3 + 1 = 4.
    EXPECT_EQ(refreshes, 4);
    EXPECT_EQ(ds.RecordCount(), 3);
    // Items are addressed by column index, records by period. Two columns make 2 the first index
    // past the end, although there are three records.
    EXPECT_EQ(ds.ItemHandle(1), sideFund);
    EXPECT_EQ(ds.ItemHandle(2), nullptr);
}

// ------------------------------------------------------------------ layout

namespace {

struct HouseholdGrid
{
    // Layout is built from Home and Config, so it has to stay the last member. The source is made
    // active first, so that the update has records to work with.
    HouseholdGrid() : Layout(Home.Calcs(), Config)
    {
        Layout.MasterDS().SetActive(true);
        Layout.UpdateMonthlyIncomeGrid();
    }
    // The column whose caption and band caption are these; -1 when none.
    int Column(const QString& aCaption, const QString& aBand = QString()) const
    {
        // Several bands have an "Income" column, so a caption by itself finds the first match from
        // the left. Pass the band where the caption is not unique. The band is ignored only if the
        // text is null, and an empty text is compared like any other.
        for (int i = 0; i < Layout.ColumnCount(); ++i)
        {
            const TRetireGridColumn& c = *Layout.Columns()[size_t(i)];
            if (c.Caption == aCaption && (aBand.isNull() || Layout.Bands()[size_t(c.Band)].Caption == aBand))
                return i;
        }
        return -1;
    }
    void Show(TRetireGridDisplayValues aValues)
    {
        // The option comes first, because CurrentPeriods picks the yearly, average or monthly
        // table by it. Read earlier, it would hand over the table of the previous mode.
        Layout.Options().DisplayValues = aValues;
        Layout.MasterDS().SetColumnData(Layout.CurrentPeriods());
        Layout.UpdateMonthlyIncomeGrid();
    }

    THouseholdFixture Home;
    TPensionConfig Config{nullptr};
    TMonthlyValuesGridLayout Layout;
};

}   // namespace

// Compares need, total income, shortfall and one single account with the engine row by row.
// Currency is exact, so the amounts are compared for equality without a tolerance.
TEST(MonthlyValuesLayout, TheYearlyRowsEqualTheEngineYearlyTableToTheCent)
{
    HouseholdGrid g;
    g.Show(rgdvAnnual);
    TRetireValuesTimePeriods& years = g.Home.Values().AnnualValues();
    TMonthlyValueDataSource& ds = g.Layout.MasterDS();
    // Makes sure there is a real span of years, so that the loop below can't pass by having little
    // or nothing to compare.
    ASSERT_GT(years.Count(), 20);
    ASSERT_EQ(ds.RecordCount(), years.Count());
    ASSERT_EQ(g.Layout.Model()->rowCount(), years.Count());
    const int need = g.Column(u"Income Needed"_s);
    const int income = g.Layout.TotalIncomeColumn();
    const int shortfall = g.Column(u"Shortfall"_s, u"Totals"_s);
    const int rental = g.Column(u"Rental Income"_s);
    // Column answers -1 for a caption it can't find. Stopping here names the missing column, where
    // going on would read cells at index -1.
    ASSERT_GE(need, 0);
    ASSERT_GE(income, 0);
    ASSERT_GE(shortfall, 0);
    ASSERT_GE(rental, 0);
    Currency gridNeed, gridIncome;
    for (int r = 0; r < years.Count(); ++r)
    {
        const TRetireValuesTimePeriod& year = *years.Items(r);
        EXPECT_EQ(CellMoney(ds.Value(r, need)), year.TotalNeed()) << r;
        EXPECT_EQ(CellMoney(ds.Value(r, income)),
                  year.IncomeByAccountType(TRetireAccountTypeSet(), {}, {}, rittAfterTax, true))
            << r;
        EXPECT_EQ(CellMoney(ds.Value(r, shortfall)), year.Shortfall()) << r;
        EXPECT_EQ(CellMoney(ds.Value(r, rental)),
                  year.IncomeByAccount(g.Home.RentalIncome, {}, {}, rittAfterTax, true))
            << r;
        gridNeed += CellMoney(ds.Value(r, need));
        gridIncome += CellMoney(ds.Value(r, income));
    }
    // The years add up to the retirement totals, and the footer shows them.
    TRetireValuesTimePeriod& totals = g.Home.Values().GetRetireTotals();
    // A second route to the same figure: the rows agree with the yearly table, and their sum has
    // to agree with the totals the engine keeps separately.
    EXPECT_EQ(gridNeed, totals.TotalNeed());
    EXPECT_EQ(g.Layout.FooterText(need), FormatFloat(u"$,0;($,0)"_s, totals.TotalNeed().ToDouble()));
    EXPECT_EQ(gridIncome, totals.IncomeByAccountType(TRetireAccountTypeSet(), {}, {}, rittAfterTax, true));
    // The rows read as dollars in the view.
    const QModelIndex first = g.Layout.Model()->index(0, need);
    EXPECT_EQ(g.Layout.Model()->data(first).toString(),
              FormatFloat(u"$,0;($,0)"_s, years.Items(0)->TotalNeed().ToDouble()));
}

// The display mode decides which period list is shown, not which columns exist. Build count and
// model pointer therefore stay the same, and a view attached to the model keeps its columns.
TEST(MonthlyValuesLayout, SwitchingToMonthsKeepsTheColumnsAndChangesOnlyTheRows)
{
    HouseholdGrid g;
    const int built = g.Layout.BuildCount();
    const int columns = g.Layout.ColumnCount();
    TMonthlyValuesModel* model = g.Layout.Model();
    g.Show(rgdvAnnual);
    const int years = g.Layout.MasterDS().RecordCount();
    g.Show(rgdvMonthly);
    EXPECT_EQ(g.Layout.MasterDS().RecordCount(), g.Home.Values().MonthlyValues().Count());
    // A lower bound and not twelve times the years, which leaves room for a year that isn't
    // covered in full.
    EXPECT_GT(g.Layout.MasterDS().RecordCount(), 11 * years);
    EXPECT_EQ(g.Layout.BuildCount(), built);
    EXPECT_EQ(g.Layout.ColumnCount(), columns);
    EXPECT_EQ(g.Layout.Model(), model);
    EXPECT_EQ(model->rowCount(), g.Layout.MasterDS().RecordCount());
    // A refresh with nothing changed does not rebuild either.
    EXPECT_FALSE(g.Layout.UpdateMonthlyIncomeGrid());
}

TEST(MonthlyValuesLayout, KnownIncomesAndLumpSumsWithoutBalanceAreCaptionedWithTheirNames)
{
    // An account with just one column needs no band of its own: its name becomes the column
    // caption under the shared band. One with income and balance gets a band by its name and
    // generic captions below.
    HouseholdGrid g;
    for (const QString& name : {u"Rental Income"_s, u"Ann Consulting"_s, u"Ben Pension"_s})
        EXPECT_GE(g.Column(name, u"Known Incomes"_s), 0) << name.toStdString();
    for (const QString& name : {u"Home Sale"_s, u"Life Insurance"_s})
        EXPECT_GE(g.Column(name, u"Lump Sums"_s), 0) << name.toStdString();
    // Savings accounts get a band of their own with "Income" (and "Balance").
    const int band = g.Layout.FindBandByPath({u"incomes"_s, u"savings accounts"_s, u"Brokerage"_s});
    ASSERT_GE(band, 0);
    EXPECT_GE(g.Column(u"Income"_s, u"Brokerage"_s), 0);
    EXPECT_GE(g.Column(u"Balance"_s, u"Brokerage"_s), 0);
    EXPECT_EQ(g.Layout.FindBandByPath({u"Incomes"_s, u"No Such Band"_s}), -1);
    // No spouse accounts in the household: neither person band shows.
    EXPECT_FALSE(g.Layout.Bands()[mvbClient].Visible);
    EXPECT_FALSE(g.Layout.Bands()[mvbSpouse].Visible);
}

// Changing the mode only shows or hides columns that already exist. UpdateVisibleColumns is enough
// for that, and a band disappears once none of its columns is visible.
TEST(MonthlyValuesLayout, TheBalancesModeHidesEveryIncomeAndTheTotalsBand)
{
    HouseholdGrid g;
    g.Layout.Options().ColumnMode = mvcmBalances;
    g.Layout.UpdateVisibleColumns();
    for (int i = 0; i < g.Layout.GridColumns().Count(); ++i)
    {
        const TRetireGridValueBase* item = g.Layout.GridColumns().Items(i);
        // Applies one rule to every column: in this mode a column is visible exactly if it is a
        // row header or a balance. The class name in the message tells which kind broke it.
        EXPECT_EQ(item->Column()->Visible, item->IsHeader() || item->IsBalance()) << item->ClassName().toStdString();
    }
    EXPECT_FALSE(g.Layout.Bands()[mvbTotals].Visible);
    EXPECT_FALSE(g.Layout.Bands()[mvbKnownIncomes].Visible);
    // The need columns count as headers, so their band stays although it shows amounts.
    EXPECT_TRUE(g.Layout.Bands()[mvbIncomeNeeded].Visible);
    EXPECT_TRUE(g.Layout.Bands()[mvbRowHeaders].Visible);
    EXPECT_TRUE(g.Layout.Bands()[mvbSavings].Visible);
    // The mode is no reason to rebuild.
    EXPECT_FALSE(g.Layout.GetRecreateColumns());
    // Back to income: the total income column follows its box.
    g.Layout.Options().ColumnMode = mvcmIncome;
    g.Layout.Options().ShowTotalIncomeColumn = false;
    g.Layout.UpdateVisibleColumns();
    EXPECT_FALSE(g.Layout.Columns()[size_t(g.Layout.TotalIncomeColumn())]->Visible);
    EXPECT_TRUE(g.Layout.Bands()[mvbTotals].Visible);   // the shortfall still shows
}

// Adding up monthly averages gives no meaningful sum: a full year of 12,000 averages 1,000, so the
// rows would add up to about a twelfth of what was paid. In this mode the footer therefore comes
// from the retirement totals.
TEST(MonthlyValuesLayout, TheAveragesFooterShowsTheRetirementTotalNotTheSumOfAverages)
{
    HouseholdGrid g;
    g.Show(rgdvMonthlyAvgs);
    const int rental = g.Column(u"Rental Income"_s);
    ASSERT_GE(rental, 0);
    const Currency total =
        g.Home.Values().GetRetireTotals().IncomeByAccount(g.Home.RentalIncome, {}, {rartTransfer}, rittAfterTax, true);
    EXPECT_EQ(g.Layout.FooterText(rental), FormatFloat(u"$,0;($,0)"_s, total.ToDouble()));
    Currency averages;
    for (int r = 0; r < g.Layout.MasterDS().RecordCount(); ++r)
        averages += CellMoney(g.Layout.MasterDS().Value(r, rental));
    // The opposite check: if both sums happened to read the same, the first expectation would
    // prove nothing.
    EXPECT_NE(g.Layout.FooterText(rental), FormatFloat(u"$,0;($,0)"_s, averages.ToDouble()));
    // In the annual view the footer is the column's own sum.
    g.Show(rgdvAnnual);
    Currency years;
    for (int r = 0; r < g.Layout.MasterDS().RecordCount(); ++r)
        years += CellMoney(g.Layout.MasterDS().Value(r, rental));
    EXPECT_EQ(g.Layout.FooterText(rental), FormatFloat(u"$,0;($,0)"_s, years.ToDouble()));
    EXPECT_EQ(g.Layout.FooterText(0), QString());   // the date column has no footer
}

TEST(MonthlyValuesLayout, TheIgnoredIncomeColumnFollowsTheHandlingAndItsBox)
{
    HouseholdGrid g;
    // Sets the handling explicitly, so that the test doesn't depend on the household's default.
    g.Home.Calcs().Settings().SetHandleExcessIncome(rheiDepositSideFund);
    g.Layout.UpdateMonthlyIncomeGrid();
    EXPECT_EQ(g.Layout.IgnoredIncomeColumn(), -1);   // the side fund takes the excess
    g.Home.Calcs().Settings().SetHandleExcessIncome(rheiIgnore);
    g.Layout.UpdateMonthlyIncomeGrid();
    const bool ignored = g.Home.Values().Averages().IgnoredIncome() > Currency();
    // The column depends on there being ignored income. If the household had none, the
    // expectations below would fail for a reason that has nothing to do with the layout.
    ASSERT_TRUE(ignored) << "the household ignores some income when it is not deposited";
    EXPECT_GE(g.Layout.IgnoredIncomeColumn(), 0);
    const int built = g.Layout.BuildCount();
    // Unlike the column mode, this box decides whether the column exists at all. Changing it asks
    // for a rebuild, which raises the build count by one.
    g.Layout.Options().IgnoredIncomeColumn = false;
    EXPECT_TRUE(g.Layout.GetRecreateColumns());
    EXPECT_TRUE(g.Layout.UpdateMonthlyIncomeGrid());
    EXPECT_EQ(g.Layout.BuildCount(), built + 1);
    EXPECT_EQ(g.Layout.IgnoredIncomeColumn(), -1);
    EXPECT_EQ(g.Column(u"Ignored Income"_s), -1);
}

// The ID -1 stands for the end balance. Plain ascending order would put it first, so it is taken
// to the end: {7, -1, 3} becomes {3, 7, -1}. Duplicates are merged, so {5, 2, 5} gives {2, 5}, and
// an empty list stays empty.
TEST(MonthlyValuesLayout, CustomExpenseColumnsComeAscendingWithTheEndBalanceLast)
{
    const struct
    {
        std::vector<int> IDs;
        std::vector<int> Order;
    } cases[] = {
        {{7, -1, 3}, {3, 7, -1}},
        {{-1}, {-1}},
        {{5, 2, 5}, {2, 5}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMonthlyValuesGridLayout::OrderCustomExpenseIDs(c.IDs), c.Order);
}

namespace {

// A one-person case with scripted accounts under the client.
struct SmallGrid
{
    // Layout refers to Case and Config and is therefore declared after them. The need is set once
    // the layout exists, and the columns are made later, in Build.
    explicit SmallGrid(double aLifeExpectAge = 90) : Case(aLifeExpectAge), Layout(*Case.Calcs, Config)
    {
        Case.SetNeed(Money(3000));
    }
    // Call it after the accounts have been added, as the columns are made from the accounts found
    // at that moment. The periods are fetched after the display option is set, for the same reason
    // as in HouseholdGrid::Show.
    void Build(TRetireGridDisplayValues aValues = rgdvAnnual)
    {
        Layout.Options().DisplayValues = aValues;
        Layout.MasterDS().SetColumnData(Layout.CurrentPeriods());
        Layout.MasterDS().SetActive(true);
        Layout.UpdateMonthlyIncomeGrid();
    }
    void ExpectNoEmptyCaption()
    {
        // Column captions are checked even where the column is hidden, since it may be shown
        // later. Bands are checked only while visible, and the loop leaves out band 0.
        for (const auto& c : Layout.Columns())
            EXPECT_FALSE(c->Caption.trimmed().isEmpty());
        for (size_t b = 1; b < Layout.Bands().size(); ++b)
        {
            if (Layout.Bands()[b].Visible)
            {
                EXPECT_FALSE(Layout.Bands()[b].Caption.trimmed().isEmpty()) << b;
            }
        }
    }

    TDriverCase Case;
    TPensionConfig Config{nullptr};
    TMonthlyValuesGridLayout Layout;
};

}   // namespace

// An account that pays nothing still gets its band and columns, but they stay hidden in all three
// modes. The paying account beside it shows that the modes themselves don't hide a band.
TEST(MonthlyValuesLayout, AnAccountWithoutDistributionsKeepsItsIncomeHiddenInEveryMode)
{
    SmallGrid g;
    g.Case.AddAct(u"Paying"_s, Money(200000), Money(1000));
    TScriptedAct& idle = g.Case.AddAct(u"Idle"_s, Money(0));
    g.Build();
    const int idleBand = g.Layout.FindBandByPath({u"Incomes"_s, u"Client"_s, u"Idle"_s});
    const int payingBand = g.Layout.FindBandByPath({u"Incomes"_s, u"Client"_s, u"Paying"_s});
    ASSERT_GE(idleBand, 0);
    ASSERT_GE(payingBand, 0);
    // States the premise. If the scripted account had distributions, hiding its columns would be
    // wrong.
    ASSERT_FALSE(idle.MonthlyValues().HasDists());
    for (TMonthlyValuesColumnMode mode : {mvcmIncomeAndBalances, mvcmIncome, mvcmBalances})
    {
        g.Layout.Options().ColumnMode = mode;
        g.Layout.UpdateVisibleColumns();
        for (const auto& c : g.Layout.Columns())
        {
            if (c->Band == idleBand)
            {
                EXPECT_FALSE(c->Visible) << mode;
            }
        }
        EXPECT_FALSE(g.Layout.Bands()[size_t(idleBand)].Visible) << mode;
        EXPECT_TRUE(g.Layout.Bands()[size_t(payingBand)].Visible) << mode;
    }
    // Hidden columns are still built columns, so an idle account must not make the layout ask for
    // a rebuild at each update.
    EXPECT_FALSE(g.Layout.GetRecreateColumns());
    g.ExpectNoEmptyCaption();
}

TEST(MonthlyValuesLayout, ANewAccountRebuildsTheColumns)
{
    SmallGrid g;
    g.Case.AddAct(u"First"_s, Money(100000), Money(500));
    g.Build();
    EXPECT_FALSE(g.Layout.GetRecreateColumns());
    g.Case.AddAct(u"Second"_s, Money(100000), Money(500));
    // Tells the calculator that its accounts have changed. The update after it finds an account
    // without columns and reports the rebuild by returning true.
    g.Case.Calcs->Changed();
    EXPECT_TRUE(g.Layout.UpdateMonthlyIncomeGrid());
    EXPECT_GE(g.Layout.FindBandByPath({u"Incomes"_s, u"Client"_s, u"Second"_s}), 0);
}

// Three unusual cases, each in a block of its own so that no state passes from one to the next.
// SCOPED_TRACE names the case in a failure message.
TEST(MonthlyValuesLayout, BadInputBuildsAGridWithoutCrashOrEmptyHeaders)
{
    {
        SCOPED_TRACE("retirement after life expectancy");
        // Life ends at 60 here, before retirement, so there may be few or no periods. The test
        // asks for agreeing row counts and not for a particular number.
        SmallGrid g(60);
        g.Case.AddAct(u"Savings"_s, Money(100000), Money(500));
        for (TRetireGridDisplayValues values : {rgdvAnnual, rgdvMonthlyAvgs, rgdvMonthly})
        {
            g.Build(values);
            EXPECT_EQ(g.Layout.Model()->rowCount(), g.Layout.MasterDS().RecordCount());
            for (int c = 0; c < g.Layout.ColumnCount(); ++c)
                (void)g.Layout.FooterText(c);
        }
        EXPECT_GE(g.Layout.TotalIncomeColumn(), 0);
        g.ExpectNoEmptyCaption();
    }
    {
        SCOPED_TRACE("thirty accounts, one without a name");
        SmallGrid g;
        // Account 7, counted from 0, has no name. It still gets a band, so the count stays at
        // thirty, and the caption check at the end requires some text in its place.
        for (int i = 0; i < 30; ++i)
            g.Case.AddAct(i == 7 ? QString() : u"Account %1"_s.arg(i + 1), Money(50000), Money(100));
        g.Build(rgdvMonthly);
        int accountBands = 0;
        for (const TRetireGridBand& band : g.Layout.Bands())
            accountBands += band.RunTime && band.ParentIndex == mvbClient ? 1 : 0;
        EXPECT_EQ(accountBands, 30);
        // Thirty incomes and thirty balances beside the headers and totals.
        EXPECT_GE(g.Layout.ColumnCount(), 60 + 3);
        // Value objects, layout columns and model columns are addressed by the same index, so the
        // three counts have to agree.
        EXPECT_EQ(g.Layout.GridColumns().Count(), g.Layout.ColumnCount());
        EXPECT_EQ(g.Layout.Model()->columnCount(), g.Layout.ColumnCount());
        g.ExpectNoEmptyCaption();
    }
    {
        SCOPED_TRACE("no need");
        SmallGrid g;
        g.Case.SetNeed(Currency());
        g.Case.AddAct(u"Savings"_s, Money(100000), Money(500));
        g.Build(rgdvAnnual);
        ASSERT_GT(g.Layout.MasterDS().RecordCount(), 0);
        const int need = 1;   // after the date and age headers
        // Confirms that column 2 really is the total need before its cells are checked. Blank
        // cells in some other column would prove nothing.
        ASSERT_TRUE(dynamic_cast<TRetireGridHeaderTotalNeedWithoutExcess*>(g.Layout.GridColumns().Items(need + 1)));
        for (int r = 0; r < g.Layout.MasterDS().RecordCount(); ++r)
            EXPECT_TRUE(g.Layout.MasterDS().Value(r, need + 1).isNull()) << r;
        // The cells are blank when there is no need, but the footer still prints its sum as an
        // amount.
        EXPECT_EQ(g.Layout.FooterText(need + 1), u"$0"_s);
        g.ExpectNoEmptyCaption();
    }
}

// In the model a period is a top-level row, and its transfers are rows below its first column. The
// number and texts of those rows have to match the transfer data source.
TEST(MonthlyValuesLayout, TheTransfersOfAPeriodAreItsChildRows)
{
    HouseholdGrid g;
    g.Show(rgdvMonthly);
    // The home sale is deposited into the brokerage account.
    ASSERT_TRUE(g.Layout.TransfersVisible());
    TMonthlyValuesModel* model = g.Layout.Model();
    // Searches for the first period with child rows instead of naming a month, so the test doesn't
    // depend on the date of the home sale. It stays at -1 if there is none, and the assertion
    // below stops the test.
    int withTransfers = -1;
    for (int r = 0; r < model->rowCount() && withTransfers < 0; ++r)
        if (model->rowCount(model->index(r, 0)) > 0)
            withTransfers = r;
    ASSERT_GE(withTransfers, 0);
    EXPECT_EQ(model->rowCount(model->index(withTransfers, 0)), g.Layout.TransferDS().RecordCount(withTransfers));
    // The parent index selects the period, and row 0 below it is the first transfer. Its line
    // holds more than the description, hence contains and not equality.
    const QString line = model->data(model->index(0, 0, model->index(withTransfers, 0))).toString();
    EXPECT_TRUE(line.contains(g.Layout.TransferDS().Value(withTransfers, 0, atiDescription).toString())) << line.toStdString();
    // Beyond the list (after a switch to years) a detail has no records.
    g.Show(rgdvAnnual);
    // A view may still hold a row number from the longer monthly list after the switch. Such a row
    // has to answer 0 transfers instead of reading past the end.
    EXPECT_EQ(g.Layout.TransferDS().RecordCount(withTransfers + 10000), 0);
}
