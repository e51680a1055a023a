// The twelve-account household projected to age 100 (HouseholdFixture.h):
// its first year of retirement worked out by hand, rules that must hold in
// every month, and the whole monthly table kept as a reviewed golden file.
//
// The golden file is engine/driver/tests/data/HouseholdProjection.csv, the
// table's CommaText. After a deliberate change of the projection, rewrite it
// by running this test with PELX_REGENERATE_GOLDEN=1 in the environment,
// review the difference (git diff) and commit it with the change:
//
//     PELX_REGENERATE_GOLDEN=1 build/engine/engine_driver_tests --gtest_filter='HouseholdProjection.*'
//
// Reviewed in the golden file: the need steps (Ben's retirement, each
// January, Ann's death in March 2064), the inherited IRA empty after 2032,
// the home sale's 250,000 in the brokerage balance of June 2035, the life
// insurance paying Ann's last month and filling the side fund, the side
// fund empty at every December, shortfalls from 2059 on.
#include "engine/driver/tests/HouseholdFixture.h"

#include "core/types/DateTime.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

const char* const GoldenRelPath = "engine/driver/tests/data/HouseholdProjection.csv";

QString TwoDecimals(Currency aValue)
{
    return QString::asprintf(";%.2f", aValue.ToDouble());
}

class HouseholdProjection : public ::testing::Test
{
protected:
    TRetireValuesMonthlyMonies& Months() { return Home.Values().MonthlyValues(); }
    TRetireValuesTimePeriod& Row(int aIndex) { return *Months().Items(aIndex); }
    // The gross amount an account paid in a row under every request type
    // but transfers.
    Currency Paid(int aRow, TRetireAccount* aAccount)
    {
        const TRetireAccountIncome* record = Row(aRow).Accounts().ByAct(aAccount);
        return record ? record->GetTotalIncome({}, {rartTransfer}, rittPreTax) : Currency();
    }
    Currency Balance(int aRow, TRetireAccount* aAccount) { return Row(aRow).BalanceByAccount(aAccount); }

    THouseholdFixture Home;
};

// ------------------------------------------------------------ the first year
//
// Retirement starts with Ann at the end of March 2029 (row 0); rows 1..12
// are April 2029 to March 2030. Figures by hand:
// - need: 6,000 x 1.025^3 = 6,461.34 while Ann alone is retired, 7,500 x
//   1.025^3 = 8,076.68 from Ben's retirement (October), 8,076.68 x 1.025 =
//   8,278.60 from January 2030;
// - rental income: 1,200 grown 2 % at each June since today, 1,248.48 until
//   May 2029 and 1,273.45 from June; Ann's consulting 2,000.00; Ben's
//   pension 1,800.00 and his dollar payout 600.00 from October;
// - until October Ann's IRA, asked first for the need, pays what the
//   scheduled incomes leave: 6,461.34 - (503.87 + 2,000 + 1,824.02 +
//   1,248.48) = 884.97 in April;
// - from October the scheduled incomes exceed the need: 503.87 + 2,000 +
//   817.92 + 600 + 1,800 + 1,824.02 + 1,273.45 = 8,819.26, so 742.58 goes
//   to the side fund each month; November holds 742.58 grown 30 days at 5 %
//   (745.56) plus November's 742.58 = 1,488.14; the December year end hands
//   the fund back and leaves it empty.

TEST_F(HouseholdProjection, FirstYearByHand)
{
    TRetireValuesMonthlyMonies& months = Months();
    ASSERT_GT(months.Count(), 13);
    EXPECT_EQ(DateTimeToQDate(Row(0).Date()), QDate(2029, 3, 31));
    EXPECT_EQ(DateTimeToQDate(Row(12).Date()), QDate(2030, 3, 31));

    for (int i = 1; i <= 12; ++i)
    {
        SCOPED_TRACE(DateTimeToQDate(Row(i).Date()).toString(Qt::ISODate).toStdString());
        const bool benRetired = i >= 7;
        const Currency need = i <= 6 ? MoneyText("6461.34") : i <= 9 ? MoneyText("8076.68") : MoneyText("8278.60");
        EXPECT_EQ(Row(i).TotalNeed(), need);
        EXPECT_EQ(Row(i).Shortfall(), Currency());
        EXPECT_EQ(Paid(i, Home.RentalIncome), i <= 2 ? MoneyText("1248.48") : MoneyText("1273.45"));
        EXPECT_EQ(Paid(i, Home.AnnConsulting), Currency(2000));
        EXPECT_EQ(Paid(i, Home.BenPension), benRetired ? Currency(1800) : Currency());
        EXPECT_EQ(Paid(i, Home.BenCOLAPayout), benRetired ? Currency(600) : Currency());
        EXPECT_EQ(Paid(i, Home.LifeInsurance), Currency());
    }

    // Ann's IRA fills the gap until Ben retires, then rests.
    EXPECT_EQ(Paid(1, Home.AnnIRA), MoneyText("884.97"));
    EXPECT_EQ(Paid(3, Home.AnnIRA), MoneyText("6461.34") - MoneyText("503.87") - Currency(2000) - MoneyText("1824.02") -
                                        MoneyText("1273.45"));
    for (int i = 7; i <= 12; ++i)
        EXPECT_EQ(Paid(i, Home.AnnIRA), Currency()) << i;

    // Balances grow at 5 % over the month's days, then pay: from the
    // retirement balances of the accumulation (380,635.18 and 81,672.74),
    // 380,635.18 x 1.05^(30/365) = 382,164.65 less 884.97 is 381,279.68 in
    // April, and 381,279.68 x 1.05^(31/365) - 884.97 = 381,977.94 in May; the
    // brokerage account, paying nothing, 82,000.92 in April.
    ASSERT_EQ(Balance(0, Home.AnnIRA), MoneyText("380635.18"));
    ASSERT_EQ(Balance(0, Home.Brokerage), MoneyText("81672.74"));
    EXPECT_EQ(Balance(1, Home.AnnIRA), MoneyText("381279.68"));
    EXPECT_EQ(Balance(2, Home.AnnIRA), MoneyText("381977.94"));
    EXPECT_EQ(Balance(1, Home.Brokerage), MoneyText("82000.92"));

    // The side fund: October's and November's excess, December's hand-back.
    const TRetireSideFundAct& fund = Home.Values().SideFundAct();
    EXPECT_EQ(fund.Deposits().DepositByDate(Row(7).Date()), MoneyText("742.58"));
    EXPECT_EQ(Row(7).SideFundBalance(), MoneyText("742.58"));
    EXPECT_EQ(Row(8).SideFundBalance(), MoneyText("1488.14"));
    EXPECT_EQ(Row(9).SideFundBalance(), Currency());
}

// ------------------------------------------------------ rules of every month

TEST_F(HouseholdProjection, NoAccountEverShowsANegativeBalance)
{
    TRetireValuesMonthlyMonies& months = Months();
    for (int i = 0; i < months.Count(); ++i)
        for (const TRetireAccountIncome* record : Row(i).Accounts())
            EXPECT_GE(record->Balance(), Currency())
                << DateTimeToQDate(Row(i).Date()).toString(Qt::ISODate).toStdString() << " "
                << record->Account()->GetName().toStdString();
}

// What the accounts paid (the side fund's payments included), plus what was
// missing, less what went to the side fund, is the month's need (a
// shortfall within 0.10 counts as none).
TEST_F(HouseholdProjection, NeedIsIncomePlusShortfallLessExcessInEveryMonth)
{
    TRetireValuesMonthlyMonies& months = Months();
    const TRetireSideFundAct& fund = Home.Values().SideFundAct();
    int shortMonths = 0;
    int excessMonths = 0;
    for (int i = 1; i < months.Count(); ++i)
    {
        const TRetireValuesTimePeriod& row = Row(i);
        const Currency income = row.GetTotalIncome({}, {rartTransfer}, rittPreTax, {});
        const Currency shortfall = std::max(row.Shortfall(), Currency());
        // Under "for year" a month's excess goes to the side fund; what a
        // December records as ignored income is the year's deposits handed
        // back, not income of that month.
        const Currency excess = fund.Deposits().DepositByDate(row.Date());
        const Currency gap = row.TotalNeed() - (income + shortfall - excess);
        EXPECT_LE(gap, MoneyText("0.10")) << DateTimeToQDate(row.Date()).toString(Qt::ISODate).toStdString();
        EXPECT_GE(gap, MoneyText("-0.10")) << DateTimeToQDate(row.Date()).toString(Qt::ISODate).toStdString();
        shortMonths += shortfall > Currency();
        excessMonths += excess > Currency();
    }
    // The household meets both cases.
    EXPECT_GT(shortMonths, 12);
    EXPECT_GT(excessMonths, 12);
}

TEST_F(HouseholdProjection, SideFundIsEmptyAfterEveryDecember)
{
    TRetireValuesMonthlyMonies& months = Months();
    int decembers = 0;
    bool used = false;
    for (int i = 1; i < months.Count(); ++i)
    {
        used = used || Row(i).SideFundBalance() > Currency();
        if (Row(i).Month() == 12)
        {
            ++decembers;
            EXPECT_EQ(Row(i).SideFundBalance(), Currency()) << Row(i).Year();
        }
    }
    EXPECT_EQ(decembers, 37);   // 2029 .. 2065
    EXPECT_TRUE(used);
}

TEST_F(HouseholdProjection, EveryKindOfAccountTakesPart)
{
    TRetireValuesMonthlyMonies& months = Months();
    auto totalPaid = [&](TRetireAccount* aAccount, TRetireAccountRequestType aType) {
        Currency total;
        for (int i = 1; i < months.Count(); ++i)
            if (const TRetireAccountIncome* record = Row(i).Accounts().ByAct(aAccount))
                total += record->GetTotalIncome({aType}, {}, rittPreTax);
        return total;
    };
    // Year-end minimum distributions from both owners' accounts, the
    // inherited account emptied by the end of 2032, the home sale deposited
    // into the brokerage account in June 2035, the life insurance paid at
    // Ann's death.
    EXPECT_GT(totalPaid(Home.AnnIRA, rartRMDRequirements), Currency());
    EXPECT_GT(totalPaid(Home.Ben403b, rartRMDRequirements), Currency());
    int start2032 = -1;
    int end2032 = -1;
    months.GetIndexesForYear(2032, start2032, end2032);
    ASSERT_GT(end2032, 0);
    EXPECT_EQ(Balance(end2032 + 1, Home.InheritedIRA), Currency());
    int june2035 = -1;
    for (int i = 1; i < months.Count(); ++i)
        if (DateTimeToQDate(Row(i).Date()) == QDate(2035, 6, 30))
            june2035 = i;
    ASSERT_GT(june2035, 0);
    EXPECT_GT(Balance(june2035, Home.Brokerage) - Balance(june2035 - 1, Home.Brokerage), Currency(250000));
    EXPECT_EQ(totalPaid(Home.LifeInsurance, rartRequired), Currency(100000));
}

// A change of the need (the percent-funded search makes some fifteen in a
// row) projects again without working out the accounts again: the table is
// the one a recalculation of every account gives, and it does move with
// the need.
TEST_F(HouseholdProjection, ANeedChangeKeepsTheAccountsAndGivesTheTableOfAFullRecalculation)
{
    const QString before = Months().CommaText();
    TRetireAccounts accounts(&Home.Calcs().ActMgr());
    Home.Values().GetAccounts(accounts, true, {});
    ASSERT_GE(accounts.Count(), 12);   // the twelve of the case, and any of the persons
    for (const double offset : {-20.0, 35.0, 0.0})
    {
        Home.Need().SetPercentOffset(offset);
        for (int i = 0; i < accounts.Count(); ++i)
            EXPECT_FALSE(accounts.Items(i)->Dirty()) << accounts.Items(i)->GetName().toStdString() << " " << offset;
        const QString kept = Months().CommaText();

        accounts.InvalidateAll();
        Home.Values().Invalidate();
        const QString recalculated = Months().CommaText();
        EXPECT_EQ(kept.toStdString(), recalculated.toStdString()) << offset;
        EXPECT_EQ(kept == before, offset == 0.0) << offset;
    }
}

// The searches project the case again and again for the savings needed
// alone; afterwards the yearly, average and total rows are those of the
// case as it stands, not left empty by the search.
TEST_F(HouseholdProjection, TheSummariesAfterASearchAreThoseOfTheCase)
{
    TRetireSavingValues& values = Home.Values();
    auto summaries = [&values] {
        return values.AnnualValues().CommaText() + values.MonthlyAvgs().CommaText() +
               TwoDecimals(values.GetRetireTotals().GetTotalIncome({}, {}, rittAfterTax, {})) +
               TwoDecimals(values.Averages().TotalNeed()) + TwoDecimals(values.Averages().Shortfall());
    };
    const QString before = summaries();
    ASSERT_GT(values.AnnualValues().Count(), 30);
    ASSERT_GT(values.GetRetireTotals().GetTotalIncome({}, {}, rittAfterTax, {}), Currency(1000000));

    const std::vector<std::pair<const char*, std::function<void()>>> searches = {
        {"percent funded", [&] { EXPECT_GT(values.GetPercentOfIncomeFunded(2), 0); }},
        {"fully funded dates",
         [&] {
             TDateTime client = 0;
             TDateTime spouse = 0;
             values.FullyFundedRetireDate(client, spouse);
             EXPECT_GT(client, 0);
         }},
    };
    for (const auto& [name, search] : searches)
    {
        search();
        EXPECT_EQ(summaries().toStdString(), before.toStdString()) << name;
    }
}

// The whole-retirement row and its monthly average are worked out from the
// yearly rows; they must be what adding the months one by one, from the
// last back to the first, gives: every account's income by request type and
// tax character, its balance and tax tiers, the accounts' order, the
// transfers, the tax rates, the need and the ignored income.
QString PeriodText(const TRetireValuesTimePeriod& aRow)
{
    QString text = QStringLiteral("%1 months %2 need %3 ignored %4\n")
                       .arg(aRow.Date())
                       .arg(aRow.NumberOfMonths())
                       .arg(aRow.TotalNeed().ToString(), aRow.IgnoredIncome().ToString());
    for (const TRetireAccountIncome* record : aRow.Accounts())
    {
        text += record->Account()->GetName() + QStringLiteral(" balance ") + record->Balance().ToString();
        for (const TRetireActTaxInfo& info : record->CashFlowTypes())
            text += QStringLiteral(" [%1 %2 %3 %4 %5]")
                        .arg(info.RequestType())
                        .arg(info.PreTaxIncome().ToString(), info.TaxableIncome().ToString(),
                             info.TaxableAfterTaxIncome().ToString(), info.NonTaxableIncome().ToString());
        text += QLatin1Char('\n');
    }
    text += aRow.Accounts().Data();
    for (const TRetireActTx* tx : aRow.Accounts().Transfers())
        text += QStringLiteral("tx %1 %2\n").arg(tx->Description(), tx->Amount().ToString());
    for (int i = 0; i < aRow.Accounts().TaxRates().Count(); ++i)
        text += QStringLiteral("rate %1\n").arg(aRow.Accounts().TaxRates().Values(i));
    for (const TActIgnoredIncome* ignored : aRow.IgnoredIncomes())
        text += QStringLiteral("ignored %1 %2\n").arg(ignored->Act()->GetName(), ignored->IgnoredIncome().ToString());
    for (const TRetireCustomExpenseItem* expense : aRow.CustomExpenses())
        text += QStringLiteral("expense %1 %2\n").arg(expense->ID()).arg(expense->Value().ToString());
    for (const TRetireBudgetIncomeNeed* item : aRow.BudgetItems())
        text += QStringLiteral("budget %1 %2\n").arg(item->ID()).arg(item->TotalValue().ToString());
    return text;
}

// The totals and averages rows against the months added one by one, from
// the last back to the first.
void ExpectTotalsOfTheMonthsAddedOneByOne(THouseholdFixture& aHome)
{
    TRetireSavingValues& values = aHome.Values();
    TRetireValuesMonthlyMonies& months = values.MonthlyValues();
    const int count = months.Count();
    TRetireActMgr& mgr = aHome.Calcs().ActMgr();
    TRetireAverageValuesTimePeriod totals(&mgr, &values.SideFundAct());
    totals.Assign(*months.Items(count - 1));
    for (int m = count - 2; m >= 1; --m)
        totals.AddValues(*months.Items(m));
    totals.Accounts().Transfers().AddCopies(months.Items(0)->Accounts().Transfers());
    TRetireAverageValuesTimePeriod averages(&mgr, &values.SideFundAct());
    averages.Assign(totals);
    averages.AverageValues(count - 1);

    EXPECT_EQ(PeriodText(values.GetRetireTotals()).toStdString(), PeriodText(totals).toStdString());
    EXPECT_EQ(PeriodText(values.Averages()).toStdString(), PeriodText(averages).toStdString());
    EXPECT_EQ(values.Averages().Shortfall(), averages.Shortfall());
}

TEST_F(HouseholdProjection, TheTotalRowIsTheSumOfTheMonthsAddedOneByOne)
{
    TRetireSavingValues& values = Home.Values();
    TRetireValuesMonthlyMonies& months = Months();
    const int count = months.Count();
    ASSERT_GT(count, 400);
    // Some account stops paying before the last month, so the order of the
    // accounts is not simply the last month's.
    ASSERT_LT(months.Items(count - 1)->Accounts().Count(), values.GetRetireTotals().Accounts().Count());
    ExpectTotalsOfTheMonthsAddedOneByOne(Home);
}

// The totals put accounts and request types in the order the months added
// from the last back to the first meet them; years holding nothing that
// order still lacks are passed over. Request types an account has in one
// early year alone (two, in months that the year's row holds the other way
// round) and in the first month of a middle year alone must still come in
// that order.
TEST_F(HouseholdProjection, TheTotalRowOrdersTypesThatOnlyAnEarlyOrAMiddleYearHolds)
{
    TRetireSavingValues& values = Home.Values();
    TRetireValuesMonthlyMonies& months = Months();
    const int count = months.Count();
    ASSERT_GT(count, 400);
    const TRetireAccountIncomes& last = months.Items(count - 1)->Accounts();
    ASSERT_GE(last.Count(), 2);
    TRetireAccount* early = last.Items(0)->Account();
    TRetireAccount* middle = last.Items(1)->Account();
    const auto hasType = [&](TRetireAccount* aAct, TRetireAccountRequestType aType) {
        for (const TRetireValuesTimePeriod* row : months)
            if (const TRetireAccountIncome* record = row->Accounts().ByAct(aAct))
                for (const TRetireActTaxInfo& info : record->CashFlowTypes())
                    if (info.RequestType() == aType)
                        return true;
        return false;
    };
    for (TRetireAccount* act : {early, middle})
        for (const TRetireAccountRequestType type : {rartEOYRMD, rartFinalDist})
            ASSERT_FALSE(hasType(act, type)) << act->GetName().toStdString() << ' ' << type;
    const auto addIncome = [&](int aRow, TRetireAccount* aAct, TRetireAccountRequestType aType, int aDollars) {
        TRetireValuesTimePeriod& row = *months.Items(aRow);
        const Currency balance = row.BalanceByAccount(aAct);
        row.AddAccount(aAct, aType, Currency(aDollars), Currency(aDollars), Currency(aDollars), Currency(), balance,
                       nullptr);
    };
    int start = 0;
    int end = 0;
    const int firstYear = months.Items(1)->Year();
    months.GetIndexesForYear(firstYear + 1, start, end);
    ASSERT_GE(end - start, 8);
    addIncome(start + 2, early, rartFinalDist, 11);
    addIncome(start + 7, early, rartEOYRMD, 13);
    addIncome(start + 3, middle, rartFinalDist, 17);
    // In the first month of a later year: met going back before the type
    // of the early year.
    months.GetIndexesForYear(firstYear + 15, start, end);
    ASSERT_GE(end - start, 8);
    addIncome(start, middle, rartEOYRMD, 19);

    values.SummarizePeriods(2, &values.AnnualValues(), &values.GetRetireTotals(), &values.Averages(),
                            &values.MonthlyAvgs());
    ExpectTotalsOfTheMonthsAddedOneByOne(Home);
}

// The household grown to forty accounts: the month records, the year
// ends and the totals are found by account in long lists, and the totals
// are still the months added one by one.
TEST(HouseholdProjectionOfManyAccounts, TheTotalRowIsTheSumOfTheMonthsAddedOneByOne)
{
    THouseholdFixture home;
    home.SetAccountCount(40);
    TRetireSavingValues& values = home.Values();
    TRetireValuesMonthlyMonies& months = values.MonthlyValues();
    const int count = months.Count();
    ASSERT_GT(count, 400);
    ASSERT_GT(values.GetRetireTotals().Accounts().Count(), 30);
    ASSERT_LT(months.Items(count - 1)->Accounts().Count(), values.GetRetireTotals().Accounts().Count());
    ExpectTotalsOfTheMonthsAddedOneByOne(home);
}

// Every figure of a projection that a reader of the tables can ask: each
// monthly row's facts and records, the yearly and average rows, the totals
// and the savings needed.
QString ProjectionText(THouseholdFixture& aHome)
{
    TRetireSavingValues& values = aHome.Values();
    TRetireValuesMonthlyMonies& months = values.MonthlyValues();
    QString text = months.CommaText();
    for (const TRetireValuesTimePeriod* row : months)
    {
        text += PeriodText(*row);
        for (const TClientSpouse cs : {csClient, csSpouse})
            text += QStringLiteral("%1 eoy %2 rmd %3 living %4 retired %5\n")
                        .arg(cs)
                        .arg(row->EOYAge(cs))
                        .arg(row->RMDRequired(cs))
                        .arg(row->LivingStatus(cs))
                        .arg(row->YearsRetired(cs));
        text += QStringLiteral("status %1 eoy %2 new savings %3 %4\n")
                    .arg(row->IncomeStatus())
                    .arg(row->EOYDate())
                    .arg(row->NewSavingsBalance().ToString(), row->NewSavingsIncome().ToString());
    }
    text += values.AnnualValues().CommaText() + values.MonthlyAvgs().CommaText();
    for (const TRetireValuesTimePeriod* row : values.AnnualValues())
        text += PeriodText(*row);
    for (const TRetireValuesTimePeriod* row : values.MonthlyAvgs())
        text += PeriodText(*row);
    text += PeriodText(values.GetRetireTotals()) + PeriodText(values.Averages());
    return text + TwoDecimals(values.RetireSavingsNeeded());
}

// The first line where two texts differ says more than the two texts.
void ExpectSameLines(const QString& aGot, const QString& aWant)
{
    const QStringList got = aGot.split(QLatin1Char('\n'));
    const QStringList want = aWant.split(QLatin1Char('\n'));
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
        {
            ADD_FAILURE() << "line " << i + 1 << "\n  got:  " << got[i].toStdString()
                          << "\n  want: " << want[i].toStdString();
            return;
        }
    EXPECT_EQ(got.size(), want.size());
}

// A full projection sums each calendar year's row as the loop finishes the
// year; the balance step after the loop still moves the side fund's
// balances (the one-person household's year ends show it). The rows, their
// averages and the totals must be what summing the final months gives,
// whatever the household's settings.
TEST(HouseholdProjectionYearRows, TheRowsSummedAsTheYearsEndAreThoseOfTheFinalMonths)
{
    struct TCase
    {
        const char* Name;
        int Accounts;
        std::function<void(THouseholdFixture&)> Setup;
    };
    const TCase cases[] = {
        {"as built", 12, [](THouseholdFixture&) {}},
        {"side fund kept", 12,
         [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiDepositSideFund); }},
        {"side fund kept, many accounts", 25,
         [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiDepositSideFund); }},
        {"excess ignored", 12, [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiIgnore); }},
        {"side fund for the year", 25,
         [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiSideFundForYear); }},
        {"even distributions", 12, [](THouseholdFixture& h) { h.Values().SetEvenDistributions(true); }},
        {"one person", 10, [](THouseholdFixture& h) { h.Calcs().SetHasSpouse(false); }},
    };
    // Not the rows' savings rate and new savings, which the savings needed
    // sets in the months after the rows are summed.
    const auto summaries = [](TRetireSavingValues& aValues) {
        QString text;
        for (const TRetireValuesTimePeriod* row : aValues.AnnualValues())
            text += PeriodText(*row);
        for (const TRetireValuesTimePeriod* row : aValues.MonthlyAvgs())
            text += PeriodText(*row);
        return text + PeriodText(aValues.GetRetireTotals()) + PeriodText(aValues.Averages());
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        THouseholdFixture home;
        if (c.Accounts != 12)
            home.SetAccountCount(c.Accounts);
        c.Setup(home);
        TRetireSavingValues& values = home.Values();
        values.MonthlyValues();
        const QString inLoop = summaries(values);
        ASSERT_GT(values.AnnualValues().Count(), 30);
        values.SummarizePeriods(2, &values.AnnualValues(), &values.GetRetireTotals(), &values.Averages(),
                                &values.MonthlyAvgs());
        ExpectSameLines(inLoop, summaries(values));
    }
}

// The tables keep their rows from one projection to the next: a projection
// after a different one (more months, fewer months from a later start, a
// balance wanted in the last month, a higher need) gives every figure a
// fresh projection of the same case gives, and so does the case changed
// back.
TEST_F(HouseholdProjection, AProjectionAfterADifferentOneGivesTheFiguresOfAFreshOne)
{
    struct Change
    {
        const char* Name;
        std::function<void(THouseholdFixture&)> Apply;
        std::function<void(THouseholdFixture&)> Undo;
    };
    const std::vector<Change> changes = {
        {"Ann lives to 104", [](THouseholdFixture& aHome) { aHome.Ann().SetRetireLifeExpectAgeData(104); },
         [](THouseholdFixture& aHome) { aHome.Ann().SetRetireLifeExpectAgeData(100); }},
        {"Ann retires at 67", [](THouseholdFixture& aHome) { aHome.Ann().SetRetireAgeInt(67); },
         [](THouseholdFixture& aHome) { aHome.Ann().SetRetireAgeInt(65); }},
        {"80,000 wanted at the end", [](THouseholdFixture& aHome) { aHome.Need().SetDesireLifeExpectBalance(80000); },
         [](THouseholdFixture& aHome) { aHome.Need().SetDesireLifeExpectBalance(0); }},
        {"a need 30 % higher", [](THouseholdFixture& aHome) { aHome.Need().SetPercentOffset(30); },
         [](THouseholdFixture& aHome) { aHome.Need().SetPercentOffset(0); }},
    };
    // What changes in the case is worked out again in full, accounts too:
    // only the tables are carried from the projection before.
    auto project = [](THouseholdFixture& aHome) {
        TRetireAccounts accounts(&aHome.Calcs().ActMgr());
        aHome.Values().GetAccounts(accounts, true, {});
        accounts.InvalidateAll();
        aHome.Values().Invalidate();
        return ProjectionText(aHome);
    };
    const QString original = ProjectionText(Home);
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.Name);
        THouseholdFixture fresh;
        change.Apply(fresh);
        const QString changed = ProjectionText(fresh);
        ASSERT_NE(changed, original);

        change.Apply(Home);
        ExpectSameLines(project(Home), changed);
        change.Undo(Home);
        ExpectSameLines(project(Home), original);
    }
}

// ----------------------------------------------------------------- golden

// A golden file at the path (relative to the source tree) for aText, or a
// rewrite of it with PELX_REGENERATE_GOLDEN set; the first differing line
// is reported.
void ExpectGoldenText(const char* aRelPath, const QString& aText)
{
    const QString path = SourcePath(QString::fromLatin1(aRelPath));
    if (qEnvironmentVariableIsSet("PELX_REGENERATE_GOLDEN"))
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(aText.toUtf8());
        GTEST_SKIP() << "rewrote " << path.toStdString();
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    // Line ends as checked out; the tables' own are CR LF.
    QString golden = QString::fromUtf8(in.readAll());
    golden.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString actual = aText;
    actual.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList want = golden.split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}

// The forty-account household's year rows, totals and savings needed, as
// reviewed: the lists of many accounts must give the figures the short
// lists' scans gave.
TEST(HouseholdProjectionOfManyAccounts, YearRowsAndTotalsMatchTheReviewedGoldenFile)
{
    THouseholdFixture home;
    home.SetAccountCount(40);
    TRetireSavingValues& values = home.Values();
    values.MonthlyValues();
    QString text = values.AnnualValues().CommaText();
    for (const TRetireValuesTimePeriod* row : values.AnnualValues())
        text += PeriodText(*row);
    text += PeriodText(values.GetRetireTotals()) + PeriodText(values.Averages());
    text += TwoDecimals(values.RetireSavingsNeeded());
    ExpectGoldenText("engine/driver/tests/data/HouseholdProjection40.txt", text);
}

TEST_F(HouseholdProjection, MonthlyTableMatchesTheReviewedGoldenFile)
{
    ExpectGoldenText(GoldenRelPath, Months().CommaText());
}

}   // namespace
