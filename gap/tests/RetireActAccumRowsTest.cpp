// The accumulation grids' data: the rows of a forty-year savings account
// read from the engine's records year by year and deposit by deposit, the
// transfers below their row, inactive sources without rows, and the
// columns and band captions an account's values choose.
#include "gap/RetireActAccumRows.h"

#include "gap/tests/AccumTestSupport.h"

#include "core/types/FormatPictures.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AccumRows : public ::testing::Test
{
protected:
    // Hands the same values to the rows and to their transfers, then activates the sources and
    // refreshes the model last, so that it picks up the finished state.
    void Attach(TPreRetireValues& aValues)
    {
        Sources.Accum().SetPreRetireValues(&aValues);
        Sources.Txs().SetPreRetireValues(&aValues);
        Sources.SetGridActive(true);
        Model.Refresh();
    }

    // The model is built on Sources, so Sources must stay declared before it: members are
    // constructed in this order and destroyed in reverse.
    TAccumHousehold Home;
    TAccumDataSources Sources;
    TAccumTreeModel Model{Sources};
};

}   // namespace

// Every row of the grid is the engine's record of that deposit or year:
// the balances, the deposits and the growth, to the ten-thousandth.
TEST_F(AccumRows, TheGridsBalancesAreTheEnginesRecords)
{
    // The engine projects this account itself; nothing is written by hand. The test then compares
    // the grid with the engine's lists, not with fixed figures.
    TSavingsAct& act = Home.AddSavings(u"Brokerage IRA"_s, Currency(25000), 6, 500);
    const TPreRetireValues& values = act.PreRetireValues();
    const TPreRetireBalances& items = values.ItemizedValues();
    const TPreRetireBalances& years = values.AnnualValues();
    // Forty years of monthly deposits.
    ASSERT_GE(items.Count(), 12 * 39);
    // These minimums keep the row loops from passing on lists that are empty or too short. The
    // itemized one, 12 * 39 = 468, leaves a year of slack.
    ASSERT_GE(years.Count(), 40);

    Attach(act.PreRetireValues());
    for (TAccumPreRetireValueType type : {aprvtItemized, aprvtAnnualized})
    {
        // The type decides which list the source reads. The model is refreshed after it so that
        // its row count follows.
        Sources.SetDisplayValueType(type);
        Model.Refresh();
        const TPreRetireBalances& list = type == aprvtItemized ? items : years;
        // Ends the test on a mismatch, since the loop below uses one index for both the grid and
        // the list.
        ASSERT_EQ(Model.TopCount(), list.Count()) << type;
        Currency deposits;
        Currency growth;
        for (int r = 0; r < list.Count(); ++r)
        {
            const TPreRetireBalance& row = *list.Items(r);
            EXPECT_EQ(Sources.Accum().GetValue(r, accDate).Date, row.Date()) << r;
            EXPECT_EQ(Sources.Accum().GetValue(r, accTotalBalance).Money, row.TotalBalance()) << r;
            EXPECT_EQ(Sources.Accum().GetValue(r, accBalance).Money, row.Balance()) << r;
            EXPECT_EQ(Sources.Accum().GetValue(r, accEEContrib).Money, row.EEContrib()) << r;
            EXPECT_EQ(Sources.Accum().GetValue(r, accInterest).Money, row.Interest()) << r;
            // The engine keeps the rate as a fraction and the grid shows percent, so 0.06 reads as
            // 6.
            EXPECT_DOUBLE_EQ(Sources.Accum().GetValue(r, accROR).Rate, row.ROR() * 100) << r;
            // What the agent reads and what the export writes.
            const QModelIndex balance = Model.index(r, accTotalBalance);
            // The displayed text is rounded to whole dollars, with negatives in parentheses. The
            // edit role below keeps the unrounded number.
            EXPECT_EQ(balance.data().toString(), FormatFloat(u"$,0;($,0)"_s, row.TotalBalance().ToDouble())) << r;
            EXPECT_DOUBLE_EQ(balance.data(Qt::EditRole).toDouble(), row.TotalBalance().ToDouble()) << r;
            deposits += row.EEContrib();
            growth += row.Interest();
        }
        // The footer must equal the sum of the rows exactly; both sides are Currency, so no
        // tolerance is needed.
        EXPECT_EQ(Model.ColumnTotal(accEEContrib), deposits);
        EXPECT_EQ(Model.ColumnTotal(accInterest), growth);
        // The grid ends at the balance the account retires with.
        EXPECT_EQ(Sources.Accum().GetValue(list.Count() - 1, accTotalBalance).Money, values.RetireBalance());
    }
    // Year by year and deposit by deposit the deposits add up alike.
    Sources.SetDisplayValueType(aprvtItemized);
    // The type is switched back and forth and only the footer is read, to show that grouping
    // deposits into years loses none and counts none twice.
    const Currency itemized = Model.ColumnTotal(accEEContrib);
    Sources.SetDisplayValueType(aprvtAnnualized);
    EXPECT_EQ(Model.ColumnTotal(accEEContrib), itemized);
    // Keeps the comparison above from passing on two zeros: 39 years of 500 a month are 234,000.
    EXPECT_GT(itemized, Currency(500 * 12 * 39));
}

TEST_F(AccumRows, AnInactiveSourceHasNoRowsUntilActivated)
{
    TSavingsAct& act = Home.AddSavings(u"IRA"_s, Currency(1000), 5, 100);
    // Counts the calls of OnRefresh, which tells a change that refreshes from one that does not.
    int refreshes = 0;
    Sources.Accum().OnRefresh = [&refreshes] { ++refreshes; };
    Sources.Accum().SetPreRetireValues(&act.PreRetireValues());
    EXPECT_EQ(refreshes, 1) << "setting the values always refreshes";
    Model.Refresh();
    // The values are already set here, so it is the inactive state alone that hides the rows and
    // blanks the cells.
    EXPECT_EQ(Sources.Accum().GetRecordCount(), 0);
    EXPECT_EQ(Model.TopCount(), 0);
    EXPECT_TRUE(Sources.Accum().GetValue(0, accTotalBalance).IsNull());

    // Activating notifies through OnRefresh, but the model is not connected to that here, so the
    // test refreshes it by hand before counting rows.
    Sources.SetGridActive(true);
    EXPECT_EQ(refreshes, 2);
    Sources.SetGridActive(true);
    EXPECT_EQ(refreshes, 2) << "no change, no refresh";
    Model.Refresh();
    // No display type was chosen, so the annual list is the default.
    EXPECT_EQ(Model.TopCount(), act.PreRetireValues().AnnualValues().Count());

    // Rows outside the list and unknown columns read as null cells.
    EXPECT_TRUE(Sources.Accum().GetValue(-1, accTotalBalance).IsNull());
    // The row count itself is the first index past the end. In the same way accColumnCount below
    // is one past the last column.
    EXPECT_TRUE(Sources.Accum().GetValue(Model.TopCount(), accTotalBalance).IsNull());
    EXPECT_TRUE(Sources.Accum().GetValue(0, accColumnCount).IsNull());
    EXPECT_FALSE(Model.index(0, accColumnCount).isValid());
}

// A row's transfers are its children, by date, read across the line; the
// transfers level shows nothing for values it was not given.
TEST_F(AccumRows, TransfersAreTheRowsChildrenByDate)
{
    // These two accounts serve as the ends of the transfers; their own values are not shown in the
    // grid.
    TSavingsAct& from = Home.AddSavings(u"Savings"_s, Currency(1000), 0, 0);
    TSavingsAct& to = Home.AddSavings(u"Roth IRA"_s, Currency(1000), 0, 0);
    TPreRetireValues values(&Home.Calcs->ActMgr());
    // The pointer is used again after the second year is added, so the list has to keep an entry
    // in place when it grows.
    TPreRetireBalance* first = values.AnnualValues().Add(EncodeDate(2027, 12, 31), Currency(5000));
    values.AnnualValues().Add(EncodeDate(2028, 12, 31), Currency(6000));
    // The November transfer is added before the March one, so that the expected order can only
    // come from sorting by date.
    first->Txs().AddDeposit(&from, &to, Currency(), Currency(250), EncodeDate(2027, 11, 30));
    first->Txs().AddWithdrawal(&to, &from, Currency(), Currency(100), EncodeDate(2027, 3, 31));
    Attach(values);

    ASSERT_EQ(Model.TopCount(), 2);
    // Children are asked for through their parent's index: the first year has both transfers, the
    // second none.
    const QModelIndex row = Model.index(0, 0);
    ASSERT_EQ(Model.rowCount(row), 2);
    EXPECT_EQ(Model.rowCount(Model.index(1, 0)), 0);
    EXPECT_EQ(Sources.Txs().GetValue(0, 0, atcDate).Date, EncodeDate(2027, 3, 31)) << "the earlier transfer first";
    EXPECT_EQ(Sources.Txs().GetValue(0, 1, atcValue).Money, Currency(250));
    // The text is put together from the kind of transfer and the name of the receiving account.
    EXPECT_EQ(Sources.Txs().GetValue(0, 1, atcDescription).Text, u"Deposit to Roth IRA"_s);
    // Third transfer of a row that has two, then a row that does not exist: both read as null
    // cells.
    EXPECT_TRUE(Sources.Txs().GetValue(0, 2, atcValue).IsNull());
    EXPECT_TRUE(Sources.Txs().GetValue(5, 0, atcValue).IsNull());
    const QModelIndex child = Model.index(1, 0, row);
    EXPECT_EQ(Model.parent(child), row);
    // A child puts its whole line, date, description and amount, into column 0. Its other columns
    // give an empty text, as the next check shows.
    EXPECT_EQ(child.data().toString(), DateToStr(EncodeDate(2027, 11, 30)) + u"    Deposit to Roth IRA    $250"_s);
    EXPECT_EQ(Model.index(1, accTotalBalance, row).data().toString(), QString());

    // Deposit by deposit the list is empty: no rows, no transfers.
    Sources.SetDisplayValueType(aprvtItemized);
    Model.Refresh();
    EXPECT_EQ(Model.TopCount(), 0);
    Sources.SetDisplayValueType(aprvtAnnualized);
    // Only the transfers lose their values. The yearly rows remain, and the first one now has no
    // children.
    Sources.Txs().SetPreRetireValues(nullptr);
    Model.Refresh();
    EXPECT_EQ(Model.rowCount(Model.index(0, 0)), 0);
}

// Formats cells built by hand, without any source attached, since the text depends only on the
// cell and the decimals setting.
TEST_F(AccumRows, DecimalsShowCentsInCellsAndFooters)
{
    TAccumCell first;
    first.Kind = TAccumCell::ckMoney;
    first.Money = Currency(1000.55);
    // Decimals are off at the start, so 1000.55 rounds up to 1,001.
    EXPECT_EQ(Model.FormatCell(first), u"$1,001"_s);
    Model.SetShowDecimals(true);
    EXPECT_EQ(Model.FormatCell(first), u"$1,000.55"_s);
    TAccumCell negative = first;
    negative.Money = Currency(-1234.5);
    EXPECT_EQ(Model.FormatCell(negative), u"($1,234.50)"_s);
    EXPECT_EQ(Model.FormatTotal(Currency(1234.5)), u"$1,234.50"_s);
    Model.SetShowDecimals(false);
    // Rounding a half goes away from zero: -1234.5 becomes 1,235 in parentheses, not 1,234.
    EXPECT_EQ(Model.FormatCell(negative), u"($1,235)"_s);
}

namespace {

// The flags and headers given to the layout, followed by what it should choose. An empty
// BandCaption means that the band shows no text.
struct TLayoutCase
{
    const char* Name;
    bool HasERContrib;
    bool DetailBalances;
    QString BalanceHeader;
    QString BalanceGroupHeader;
    // What the grid then reads.
    int BalanceColumns;
    QString TotalCaption;
    QString BandCaption;
};

}   // namespace

TEST(AccumColumnLayout, TheBalanceCaptionsFollowTheShownBalanceColumns)
{
    // The first case also gives a group header, which must not appear: a single column needs no
    // band caption. Without a header the total column reads "Balance" when alone and "Balances"
    // beside others.
    const TLayoutCase cases[] = {
        // One balance column: it takes the trimmed header, the band none.
        {"one column, padded header", false, false, u"  Account Value  "_s, u"Group"_s, 1, u"Account Value"_s, {}},
        {"one column, no header", false, false, {}, {}, 1, u"Balance"_s, {}},
        // Details on: contribution, accumulation and total; with employer
        // money employee, employer, accumulation and total.
        {"details, group header", false, true, {}, u" Balances of the Plan "_s, 3, u"Balances"_s,
         u"Balances of the Plan"_s},
        {"details, no group header", false, true, u"Value"_s, {}, 3, u"Value"_s, u"Total Balances"_s},
        {"details with employer", true, true, {}, {}, 4, u"Balances"_s, u"Total Balances"_s},
    };
    for (const TLayoutCase& c : cases)
    {
        // The layout depends on flags and headers only, so the values need neither an account
        // manager nor any entries.
        TPreRetireValues values(nullptr);
        values.SetHasERContrib(c.HasERContrib);
        values.SetBalanceHeader(c.BalanceHeader);
        values.SetBalanceGroupHeader(c.BalanceGroupHeader);
        TAccumDisplayOptions options;
        options.ShowDetailBalances = c.DetailBalances;
        const TAccumColumnLayout layout = AccumColumnLayout(values, options);
        int shown = 0;
        // Counts the visible columns from accEEBalance to accTotalBalance, both included, and so
        // relies on the balance columns standing next to each other in the enumeration.
        for (int col = accEEBalance; col <= accTotalBalance; ++col)
            shown += layout.Visible[static_cast<size_t>(col)] ? 1 : 0;
        EXPECT_EQ(shown, c.BalanceColumns) << c.Name;
        EXPECT_EQ(layout.Captions[accTotalBalance], c.TotalCaption) << c.Name;
        EXPECT_EQ(layout.BandCaptions[abBalances], c.BandCaption) << c.Name;
    }
}

TEST(AccumColumnLayout, ContributionsInterestAndDistributions)
{
    TPreRetireValues values(nullptr);
    // Only the employer flag is set here. The employee and own contribution flags keep their
    // defaults until the end of the test, where they are cleared.
    values.SetHasERContrib(false);
    values.SetContribHeader(u"Deposits"_s);
    values.SetERContribHeader(u"Match"_s);
    TAccumDisplayOptions options;
    TAccumColumnLayout layout = AccumColumnLayout(values, options);
    EXPECT_FALSE(layout.Visible[accEEContrib]) << "the contribution column shows the deposits alone";
    EXPECT_TRUE(layout.Visible[accContrib]);
    EXPECT_FALSE(layout.Visible[accERContrib]);
    EXPECT_FALSE(layout.Visible[accTotalContrib]) << "a total needs both";
    EXPECT_EQ(layout.Captions[accContrib], u"Deposits"_s);
    EXPECT_EQ(layout.Captions[accERContrib], u"Employer"_s) << "a hidden column keeps its caption";
    // With no header of its own, the band's caption follows the value type: this one for the
    // default annual rows, "Contributions" for itemized ones further down.
    EXPECT_EQ(layout.BandCaptions[abContribs], u"Annual Contrib."_s);
    EXPECT_FALSE(layout.BandVisible[abInterest]);
    EXPECT_FALSE(layout.Visible[accROR]);
    EXPECT_FALSE(layout.BandVisible[abDistributions]) << "no RMD";
    EXPECT_FALSE(layout.Visible[accRMD]);

    values.SetHasERContrib(true);
    values.SetContribGroupItemizedHeader(u"Paycheck Deposits"_s);
    options.ValueType = aprvtItemized;
    options.ShowInterestClms = true;
    // A layout is a result of the moment, so it is computed again after the values and options
    // change.
    layout = AccumColumnLayout(values, options);
    EXPECT_EQ(layout.Captions[accERContrib], u"Match"_s);
    EXPECT_TRUE(layout.Visible[accEEContrib]);
    EXPECT_FALSE(layout.Visible[accContrib]) << "employee and employer instead";
    EXPECT_TRUE(layout.Visible[accTotalContrib]);
    EXPECT_EQ(layout.BandCaptions[abContribs], u"Paycheck Deposits"_s);
    for (int col : {accROR, accEEInterest, accERInterest, accInterest})
        EXPECT_TRUE(layout.Visible[static_cast<size_t>(col)]) << col;
    // The interest columns mirror the contributions: with employee and employer shown separately,
    // the combined contribution column and its interest are both hidden.
    EXPECT_FALSE(layout.Visible[accContribInterest]);
    // Emptying the header brings the built-in caption back.
    values.SetContribGroupItemizedHeader({});
    EXPECT_EQ(AccumColumnLayout(values, options).BandCaptions[abContribs], u"Contributions"_s);

    // Nothing contributed: the contributions band goes.
    values.SetHasEEContrib(false);
    values.SetHasERContrib(false);
    values.SetHasContrib(false);
    EXPECT_FALSE(AccumColumnLayout(values, options).BandVisible[abContribs]);
}

TEST(AccumColumnLayout, AStoredAfterExportActionOutOfRangeReadsAsNone)
{
    // Takes in the three valid numbers and one value on either side of the range, so a stored
    // setting never turns into an action that does not exist.
    const std::pair<int, TAfterExportFileAction> cases[] = {
        {0, aeaNone}, {1, aeaOpenFile}, {2, aeaOpenFolder}, {7, aeaNone}, {-1, aeaNone}};
    for (const auto& [stored, action] : cases)
        EXPECT_EQ(AfterExportFileActionOf(stored), action) << stored;
}
