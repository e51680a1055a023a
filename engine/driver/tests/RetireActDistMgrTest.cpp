// The distribution order: the default comparison of accounts by the case's
// tax-neutral priorities, the per-year custom orders and their INI text,
// and the manager's options and change notices.
//
// The household: a client retiring in 2027 with two savings accounts, a
// defined-contribution Roth account, a cash-balance pension account, the
// side fund and a pension that gives no distribution options.
//
//   account     class / id             category   ROR   balance   payout method
//   Brokerage   TSavingsAct_1          savings    5.0    80,000   as needed
//   IRA         TSavingsAct_2          savings    4.0   150,000   only RMD
//   Roth        TDCRothAccount_3       DC         6.0    60,000   interest only
//   CashBal     TDBBaseCashAccount_4   DB cash    4.0    40,000   only RMD
//   Side fund   TRetireSideFundAct_-1  side fund  3.0         0   as needed
//   Pension     TTestAccount_9         other      -           -   -
#include "engine/driver/RetireActDistMgr.h"

#include "core/types/IniFiles.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Picks which one of the category tests below answers true. tcNone leaves all four false, so a
// savings account is known only by its ratSavings type.
enum TTestCategory
{
    tcNone,
    tcDC,
    tcDCRoth,
    tcTSP,
    tcDBCash
};

// A cash account of any class name and category, with a fixed balance at
// retirement.
class TDistTestAct : public TCashValueAccount
{
public:
    // The class name and id are free arguments because together they form the internal name, such
    // as TSavingsAct_1. The custom orders store that name and the default comparison falls back on
    // it, so two accounts given the same class, id and owner are alike to both.
    TDistTestAct(TRetireActMgr* aMgr, TRetirePersonBase* aPerson, const QString& aName, const QString& aClassName,
                 int aActID, TRetireAccountType aType, TTestCategory aCategory, double aROR, Currency aBalance,
                 TRetirePayoutMethod aMethod)
        : TCashValueAccount(aMgr, aPerson, aROR, aMethod, sdsmAtRetirement, 0), FClassName(aClassName), FType(aType),
          FCategory(aCategory), FBalance(aBalance)
    {
        SetName(aName);
        SetActID(aActID);
    }

    QString ClassName() const override { return FClassName; }
    TRetireAccountType RetireAccountType() const override { return FType; }
    // The four category tests exclude each other because they read one field, so a test account
    // can never fall into two retirement categories at once.
    bool IsDCAccount() const override { return FCategory == tcDC; }
    bool IsDCRothAccount() const override { return FCategory == tcDCRoth; }
    bool IsTSPBaseAccount() const override { return FCategory == tcTSP; }
    bool IsDBCashAccount() const override { return FCategory == tcDBCash; }
    QString GetActName(int) override { return Name(); }
    bool GetSupportsTransferWithdrawals() override { return true; }
    QString GetUniqueName() override { return InternalName(); }
    int GetRMDMethod() override { return 0; }
    // Stores the value in both places: the retirement balance changes at once, and a later
    // Calculate, which writes FBalance again, keeps the new amount instead of going back to the
    // one given at construction.
    void SetBalance(Currency aValue)
    {
        FBalance = aValue;
        SetRetireBalance(aValue);
    }
    // The base calculation runs first and its retirement balance is then overwritten. In the other
    // order the fixed balance would be lost to whatever the base class works out from rate and
    // payout method, and the expected orders below rest on exact balances.
    void Calculate() override
    {
        TCashValueAccount::Calculate();
        SetRetireBalance(FBalance);
        CalculateDone();
    }

private:
    QString FClassName;
    TRetireAccountType FType;
    TTestCategory FCategory;
    Currency FBalance;
};

class DistOrderFixture : public ::testing::Test
{
protected:
    DistOrderFixture()
    {
        // The client must exist before MakeAccounts, which hands Home.Client to the accounts it
        // builds.
        Home.AddClient(EncodeDate(1962, 5, 20), 65, 6, 95);
        MakeAccounts();
        // The default items are the side fund, the lower rate and the lower balance, in that
        // order. Tests that sort through Mgr start from these unless they clear the list first.
        Mgr.TaxNeutral().DefaultDist().Priorities().AddDefaultItems();
    }

    // The household's accounts as the table above gives them, made anew.
    void MakeAccounts()
    {
        // Assigning to the members destroys the accounts held before, so a raw pointer taken from
        // All() or get() before a second call dangles afterwards.
        Brokerage = Cash(u"Brokerage"_s, u"TSavingsAct"_s, 1, ratSavings, tcNone, 5, Currency(80000), rpmAsNeeded);
        IRA = Cash(u"IRA"_s, u"TSavingsAct"_s, 2, ratSavings, tcNone, 4, Currency(150000), rpmOnlyRMD);
        Roth = Cash(u"Roth"_s, u"TDCRothAccount"_s, 3, ratRolloverTSP, tcDCRoth, 6, Currency(60000), rpmInterest);
        CashBal =
            Cash(u"CashBal"_s, u"TDBBaseCashAccount"_s, 4, ratRolloverTSP, tcDBCash, 4, Currency(40000), rpmOnlyRMD);
        SideFund = std::make_unique<TRetireSideFundAct>(&Home.Mgr);
        SideFund->SetRetireROR(3);
        // The pension has neither a rate nor a payout method to compare. It stands for the
        // accounts that go last whenever one of those two decides.
        Pension = std::make_unique<TTestAccount>(&Home.Mgr, Home.Client.get(), ratPension);
        Pension->SetName(u"Pension"_s);
        Pension->SetActID(9);
    }

    std::unique_ptr<TDistTestAct> Cash(const QString& aName, const QString& aClassName, int aActID,
                                       TRetireAccountType aType, TTestCategory aCategory, double aROR,
                                       Currency aBalance, TRetirePayoutMethod aMethod)
    {
        return std::make_unique<TDistTestAct>(&Home.Mgr, Home.Client.get(), aName, aClassName, aActID, aType, aCategory,
                                              aROR, aBalance, aMethod);
    }

    // Every account of the household, in the order they were made.
    std::vector<TRetireAccount*> All() const
    {
        // The order matters to tests that compare full ties: the brokerage stands ahead of the
        // IRA, and a stable sort must leave them so when nothing tells them apart.
        return {Brokerage.get(), IRA.get(), Roth.get(), CashBal.get(), SideFund.get(), Pension.get()};
    }

    // The names of aActs as SortRetireActs(aYear) leaves them.
    QStringList Sorted(const std::vector<TRetireAccount*>& aActs, int aYear) const
    {
        // The list needs a manager that is not const while this helper is const, hence the cast.
        // The accounts stay owned by the fixture or the test, which go on using them after the
        // list is gone, so a test can sort the same accounts many times.
        TRetireAccounts list(const_cast<TRetireActMgr*>(&Home.Mgr));
        for (TRetireAccount* act : aActs)
            list.AddAct(act);
        Mgr.TaxNeutral().SortRetireActs(aYear, list);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list[i]->GetName();
        // Returns display names, not internal names. A failed comparison then reads as "IRA" and
        // "Roth", and accounts that share an internal name can still be told apart.
        return names;
    }

    // Turns accounts into the form in which SetOrder takes them. The names are read now, so an id
    // changed afterwards no longer matches the stored order.
    static QStringList InternalNames(const std::vector<TRetireAccount*>& aActs)
    {
        QStringList names;
        for (TRetireAccount* act : aActs)
            names << act->InternalName();
        return names;
    }

    // Declared ahead of the accounts on purpose: members are destroyed in reverse order, so the
    // accounts go while the household manager and client they were built with still exist.
    TTestHousehold Home{EncodeDate(2026, 1, 15)};
    TRetireActDistMgr Mgr;
    std::unique_ptr<TDistTestAct> Brokerage, IRA, Roth, CashBal;
    std::unique_ptr<TRetireSideFundAct> SideFund;
    std::unique_ptr<TTestAccount> Pension;
};

// ------------------------------------------------------- default comparison

struct TCompareCase
{
    const char* Name;
    // Appended to an empty setup in this order. An empty list leaves only the closing tie
    // breakers: the side fund, then the internal name, then the sort order.
    std::vector<TRetireTaxNeutralDistPriority> Priorities;
    TRetireAccount* A;
    TRetireAccount* B;
    // The sign of CompareActSortOrder(A, B): -1 A is asked first.
    int Expected;
};

// A comparison result means something only by its sign. Reducing it to -1, 0 or 1 lets the tables
// name an exact value and lets the consistency test check that swapped arguments give the negated
// result.
int Sign(int aValue)
{
    return aValue < 0 ? -1 : (aValue > 0 ? 1 : 0);
}

TEST_F(DistOrderFixture, CompareActSortOrderFollowsThePriorities)
{
    // Two more accounts: balances within a dollar of each other and of the
    // next dollar, and a method the payout order does not list.
    auto nearA = Cash(u"NearA"_s, u"TSavingsAct"_s, 5, ratSavings, tcNone, 5, Currency(100000.40), rpmAsNeeded);
    // Balances count in whole dollars with the cents cut off: 100000.40 and 100000.90 both give
    // 100000 and tie, while 100001.10 gives 100001. Rounding would instead part the first two and
    // tie the last two.
    auto nearB = Cash(u"NearB"_s, u"TSavingsAct"_s, 6, ratSavings, tcNone, 5, Currency(100000.90), rpmAsNeeded);
    auto nearC = Cash(u"NearC"_s, u"TSavingsAct"_s, 7, ratSavings, tcNone, 5, Currency(100001.10), rpmAsNeeded);
    auto market = Cash(u"Market"_s, u"TSavingsAct"_s, 8, ratSavings, tcNone, 5, Currency(1000), rpmMarketResponsive);
    // Raised from 3 to the brokerage's rate so that the two tie on rate and the rule that favours
    // the side fund gets to decide.
    SideFund->SetRetireROR(5);

    using V = std::vector<TRetireTaxNeutralDistPriority>;
    // A later priority can undo an earlier one. CashBal and the IRA both earn 4.0, and the list
    // savings, DB cash puts the IRA first. A lower rate priority after it ties, drops that result
    // and leaves the name to decide: TDBBaseCashAccount_4 comes before TSavingsAct_2, so -1. A
    // payout priority that ties, both being only RMD, keeps the category's result, so 1.
    const TCompareCase cases[] = {
        {"an account ties with itself", V{rtndpLowerRetireROR}, IRA.get(), IRA.get(), 0},
        {"lower rate first", V{rtndpLowerRetireROR}, IRA.get(), Brokerage.get(), -1},
        {"higher rate first", V{rtndpHigherRetireROR}, IRA.get(), Brokerage.get(), 1},
        {"equal rates, the balance decides", V{rtndpHigherRetireROR, rtndpHigherRetireBalance}, CashBal.get(),
         IRA.get(), 1},
        {"equal rates and nothing else: the name decides", V{rtndpHigherRetireROR}, CashBal.get(), IRA.get(), -1},
        {"no rate goes last", V{rtndpLowerRetireROR}, Pension.get(), IRA.get(), 1},
        {"no rate goes last, other way round", V{rtndpLowerRetireROR}, IRA.get(), Pension.get(), -1},
        {"smaller balance first", V{rtndpLowerRetireBalance}, Roth.get(), IRA.get(), -1},
        {"larger balance first", V{rtndpHigherRetireBalance}, Roth.get(), IRA.get(), 1},
        {"cents within one dollar tie: the name decides", V{rtndpHigherRetireBalance}, nearA.get(), nearB.get(), -1},
        {"a new dollar decides", V{rtndpHigherRetireBalance}, nearB.get(), nearC.get(), 1},
        {"payout order: interest before as needed", V{rtndpPayoutMethod}, Brokerage.get(), Roth.get(), 1},
        {"payout order: as needed before only RMD", V{rtndpPayoutMethod}, Brokerage.get(), IRA.get(), -1},
        {"an unlisted method goes first", V{rtndpPayoutMethod}, market.get(), Roth.get(), -1},
        {"an unlisted method goes first, other way round", V{rtndpPayoutMethod}, Roth.get(), market.get(), 1},
        {"no payout method goes last", V{rtndpPayoutMethod}, Pension.get(), Roth.get(), 1},
        {"the category's place in the list decides", V{rtndpSavingsActs, rtndpDBCashAct}, CashBal.get(), IRA.get(), 1},
        {"retirement accounts before savings", V{rtndpRetireActs, rtndpSavingsActs}, IRA.get(), Roth.get(), 1},
        {"an unlisted category ranks before the listed", V{rtndpSideFund}, IRA.get(), SideFund.get(), -1},
        {"an account of no category ranks last", V{rtndpSideFund}, Pension.get(), SideFund.get(), 1},
        {"a rate tie after the category overrules it", V{rtndpSavingsActs, rtndpDBCashAct, rtndpLowerRetireROR},
         CashBal.get(), IRA.get(), -1},
        {"a payout tie after the category keeps it", V{rtndpSavingsActs, rtndpDBCashAct, rtndpPayoutMethod},
         CashBal.get(), IRA.get(), 1},
        {"a value that orders nothing overrules the category", V{rtndpSavingsActs, rtndpDBCashAct, rtndpIncomeAnnuity},
         CashBal.get(), IRA.get(), -1},
        {"the side fund first when all else ties", V{rtndpLowerRetireROR}, Brokerage.get(), SideFund.get(), 1},
        {"the side fund first when all else ties, other way round", V{rtndpLowerRetireROR}, SideFund.get(),
         Brokerage.get(), -1},
        {"no priorities: the name decides", V{}, Roth.get(), Brokerage.get(), -1},
    };
    for (const TCompareCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A new setup for each case, so no priority carries over. Its payout order is the built-in
        // one, in which interest comes before as needed and as needed before only RMD.
        TTaxNeutralDistSetup config;
        for (TRetireTaxNeutralDistPriority p : c.Priorities)
            config.Priorities().Append(p);
        EXPECT_EQ(Sign(TTaxNeutralCompareActs::CompareActSortOrder(config, c.A, c.B)), c.Expected);
    }
}

TEST_F(DistOrderFixture, AccountsAlikeInEverythingButSortOrderFollowIt)
{
    // Same class, id and owner: the same internal name.
    auto first = Cash(u"First"_s, u"TSavingsAct"_s, 7, ratSavings, tcNone, 5, Currency(500), rpmAsNeeded);
    auto second = Cash(u"Second"_s, u"TSavingsAct"_s, 7, ratSavings, tcNone, 5, Currency(500), rpmAsNeeded);
    // The sort orders run against the order of creation and of the display names. If either of
    // those decided, First would win; it must come second because 2 is greater than 1.
    first->SetSortOrder(2);
    second->SetSortOrder(1);
    // The fixture's default priorities all tie here, since rate, balance and category are equal.
    // Only then do the internal name and, last of all, the sort order get a say.
    const TTaxNeutralDistSetup& config = Mgr.TaxNeutral().DefaultDist();
    ASSERT_EQ(first->InternalName(), second->InternalName());
    EXPECT_GT(TTaxNeutralCompareActs::CompareActSortOrder(config, first.get(), second.get()), 0);
    EXPECT_LT(TTaxNeutralCompareActs::CompareActSortOrder(config, second.get(), first.get()), 0);
    EXPECT_EQ(Sorted({first.get(), second.get()}, 2030), QStringList({u"Second"_s, u"First"_s}));
}

// Every list of up to three priorities must give a consistent order over
// accounts that tie in many ways, or sorting would depend on where the
// accounts started.
TEST_F(DistOrderFixture, EveryPriorityListGivesAConsistentOrder)
{
    // The IRA's twin (same internal name, earlier sort order) is 60 cents
    // richer, Third another 60 cents: cents must not chain into a circle.
    auto twin = Cash(u"Twin"_s, u"TSavingsAct"_s, 2, ratSavings, tcNone, 4, Currency(150000.60), rpmOnlyRMD);
    auto third = Cash(u"Third"_s, u"TSavingsAct"_s, 1, ratSavings, tcNone, 4, Currency(150001.20), rpmOnlyRMD);
    // Ties with CashBal on rate and, at 40,000 whole dollars, on balance, but has another category
    // and a payout method that the payout order does not list.
    auto market =
        Cash(u"Market"_s, u"TDCAccount"_s, 8, ratRolloverTSP, tcDC, 4, Currency(40000.50), rpmMarketResponsive);
    // Matches the Roth in rate, balance and payout method, so only the category or the name can
    // part the two.
    auto tsp = Cash(u"TSP"_s, u"TTSPAccount"_s, 9, ratRolloverTSP, tcTSP, 6, Currency(60000), rpmInterest);
    // With the same class, id and owner as the pension it gets the same internal name, which puts
    // two accounts without rate or payout method side by side in the check.
    auto other = std::make_unique<TTestAccount>(&Home.Mgr, Home.Client.get(), ratKnownIncome);
    other->SetActID(9);
    twin->SetSortOrder(-1);
    // Gives the side fund the rate of the IRA, CashBal, Twin, Third and Market, so that rate
    // priorities meet a large group of ties.
    SideFund->SetRetireROR(4);
    std::vector<TRetireAccount*> acts = All();
    acts.insert(acts.end(), {twin.get(), third.get(), market.get(), tsp.get(), other.get()});
    const int n = static_cast<int>(acts.size());

    // Starts with one empty list, so the tie breakers are also checked with no priority ahead of
    // them.
    std::vector<std::vector<TRetireTaxNeutralDistPriority>> lists{{}};
    for (int a = 0; a <= RetireTaxNeutralDistPriorityHigh; ++a)
    {
        // Adds the value by itself and then each ordered choice of two further, different values.
        // Both a, b, c and a, c, b are built, because a later priority can overrule an earlier one
        // and so the order of the list matters.
        lists.push_back({TRetireTaxNeutralDistPriority(a)});
        for (int b = 0; b <= RetireTaxNeutralDistPriorityHigh; ++b)
            for (int c = 0; c <= RetireTaxNeutralDistPriorityHigh; ++c)
                if (a != b && a != c && b != c)
                    lists.push_back({TRetireTaxNeutralDistPriority(a), TRetireTaxNeutralDistPriority(b),
                                     TRetireTaxNeutralDistPriority(c)});
    }
    int failures = 0;
    for (const auto& list : lists)
    {
        TTaxNeutralDistSetup config;
        for (TRetireTaxNeutralDistPriority p : list)
            config.Priorities().Append(p);
        // Each pair is compared once per list and the result kept. The check over triples below
        // then only reads the table: for 11 accounts that is 121 comparisons instead of several
        // for each of up to 1331 triples.
        std::vector<std::vector<int>> cmp(n, std::vector<int>(n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                cmp[i][j] = Sign(TTaxNeutralCompareActs::CompareActSortOrder(config, acts[i], acts[j]));
        // The limit keeps a broken comparison from flooding the log. It is tested at the start of
        // each row, so the row that reaches it is still finished.
        for (int i = 0; i < n && failures < 5; ++i)
            for (int j = 0; j < n; ++j)
            {
                // Swapping the arguments must flip the sign, and an account must tie with itself.
                // The loop over k then adds transitivity, for ties as well as for strict results,
                // and stops at the first triple that fails.
                bool ok = cmp[i][j] == -cmp[j][i] && (i != j || cmp[i][j] == 0);
                // i <= j and j <= k give i <= k, strictly when either step
                // is strict.
                for (int k = 0; k < n && ok; ++k)
                    if (cmp[i][j] <= 0 && cmp[j][k] <= 0)
                        ok = (cmp[i][j] < 0 || cmp[j][k] < 0) ? cmp[i][k] < 0 : cmp[i][k] == 0;
                if (!ok)
                {
                    ADD_FAILURE() << "inconsistent for " << acts[i]->GetName().toStdString() << " and "
                                  << acts[j]->GetName().toStdString() << " with a list of " << list.size();
                    ++failures;
                }
            }
    }
}

// ------------------------------------------------------------ custom orders

TEST_F(DistOrderFixture, TheOrderInForceEachYear)
{
    // Each order names only some accounts, or leaves out the side fund and the pension, to show
    // where the unlisted ones end up.
    const QStringList orders2030 = InternalNames({IRA.get(), Brokerage.get()});
    const QStringList orders2035 = InternalNames({Roth.get(), Brokerage.get(), CashBal.get(), IRA.get()});
    // Given out of year order on purpose.
    Mgr.TaxNeutral().SetOrder(2035, &orders2035);
    Mgr.TaxNeutral().SetOrder(2030, &orders2030);

    // By rate: 3.0 for the side fund, 4.0 twice, 5.0 and 6.0, with the pension last for having
    // none. CashBal goes before the IRA because 40,000 is less than 150,000.
    const QStringList byDefault{u"Side Fund"_s, u"CashBal"_s, u"IRA"_s, u"Brokerage"_s, u"Roth"_s, u"Pension"_s};
    // Accounts an order does not name come first, in default order among themselves, and the named
    // ones follow in the order given. Here the first four are unlisted, then come the IRA and the
    // brokerage.
    const QStringList by2030{u"Side Fund"_s, u"CashBal"_s, u"Roth"_s, u"Pension"_s, u"IRA"_s, u"Brokerage"_s};
    const QStringList by2035{u"Side Fund"_s, u"Pension"_s, u"Roth"_s, u"Brokerage"_s, u"CashBal"_s, u"IRA"_s};
    struct TYearCase
    {
        int Year;
        const QStringList& Expected;
    };
    // An order holds from its own year until the year of the next one. So 2029 still has the
    // default, 2034 is the last year of the 2030 order, and 2060 still uses 2035, the last there
    // is.
    const TYearCase cases[] = {
        {0, byDefault}, {2027, byDefault}, {2029, byDefault}, {2030, by2030},
        {2033, by2030}, {2034, by2030},    {2035, by2035},    {2060, by2035},
    };
    std::vector<TRetireAccount*> start = All();
    // The accounts go in forwards and backwards. No two of them tie completely, so the result must
    // not depend on where they started.
    std::vector<TRetireAccount*> reversed(start.rbegin(), start.rend());
    for (const TYearCase& c : cases)
    {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(Sorted(start, c.Year), c.Expected);
        EXPECT_EQ(Sorted(reversed, c.Year), c.Expected);
    }
    // The yearless sort is the default order.
    TRetireAccounts list(&Home.Mgr);
    for (TRetireAccount* act : reversed)
        list.AddAct(act);
    Mgr.TaxNeutral().SortRetireActs(list);
    // The pension at the end tells the default order from the custom ones, which put it at index 3
    // from 2030 and at index 1 from 2035.
    EXPECT_EQ(list[0], SideFund.get());
    EXPECT_EQ(list[5], Pension.get());

    // This asks for an order in a year later than the one given. 2030 says yes only because of
    // 2035, and 2035 says no although it has an order of its own.
    EXPECT_TRUE(Mgr.TaxNeutral().HasPostRetirementSortOrder(2027));
    EXPECT_TRUE(Mgr.TaxNeutral().GetHasPostRetirementSortOrder(2030));
    EXPECT_FALSE(Mgr.TaxNeutral().GetHasPostRetirementSortOrder(2035));
    // Matches the exact year: 2033 has no entry, even though the 2030 order is the one in force
    // then.
    EXPECT_TRUE(Mgr.HasCustomizationForYear(2030));
    EXPECT_FALSE(Mgr.HasCustomizationForYear(2033));
}

// A household of many accounts, some alike in everything (their start
// order must be kept), sorted from several start orders with and without a
// custom order: the same order as a stable sort by the order's place, then
// the default comparison.
TEST_F(DistOrderFixture, ManyAccountsSortAsAStableSortByPlaceThenDefault)
{
    struct TKind
    {
        const char16_t* ClassName;
        TRetireAccountType Type;
        TTestCategory Category;
        TRetirePayoutMethod Method;
    };
    // The kind is picked by i % 4, and a copied account stands four places after its original, so
    // both always get the same kind.
    const TKind kinds[] = {
        {u"TSavingsAct", ratSavings, tcNone, rpmAsNeeded},
        {u"TDCRothAccount", ratRolloverTSP, tcDCRoth, rpmInterest},
        {u"TDBBaseCashAccount", ratRolloverTSP, tcDBCash, rpmOnlyRMD},
        {u"TDCAccount", ratRolloverTSP, tcDC, rpmMarketResponsive},
    };
    std::vector<std::unique_ptr<TDistTestAct>> made;
    for (int i = 0; i < 45; ++i)
    {
        const TKind& kind = kinds[i % 4];
        // Every fifth account repeats its predecessor's id, balance and
        // rate, and some of those its sort order too: exact ties.
        const int id = i % 5 == 4 ? 100 + i - 4 : 100 + i;
        const double ror = 3 + (i % 5 == 4 ? (i - 4) % 3 : i % 3);
        const Currency balance(1000.0 * (i % 5 == 4 ? (i - 4) % 7 : i % 7) + 50000);
        made.push_back(Cash(QStringLiteral("Act%1").arg(i), QString::fromUtf16(kind.ClassName), id, kind.Type,
                            kind.Category, ror, balance, kind.Method));
        // Act15 and Act19 both get 0 here, which completes their tie, so only their start order
        // can place them. Act4 gets 1 against 0 for Act0, so that pair is still settled by the
        // sort order.
        made.back()->SetSortOrder(i % 10 == 9 ? 0 : i % 3);
    }
    std::vector<TRetireAccount*> acts;
    for (const auto& act : made)
        acts.push_back(act.get());
    acts.push_back(SideFund.get());
    acts.push_back(Pension.get());

    // A place belongs to an internal name, not to one account. Act40 shares its name with Act44,
    // so both take place 3, and the default comparison puts Act40 first on sort order 1 against 2.
    // Act30 and Act34 share place 0 in the same way. The side fund, listed last, must end up
    // behind all the others.
    const QStringList order2040 = InternalNames({acts[30], acts[3], acts[17], acts[44], SideFund.get()});
    Mgr.TaxNeutral().SetOrder(2040, &order2040);

    // An independent model of the sort, built on std::stable_sort. It takes the start order by
    // value, because full ties keep that order and the caller still needs its own list unchanged.
    auto expected = [&](std::vector<TRetireAccount*> aStart, int aYear) {
        // Before 2040 no entry applies and the pointer is null. Each place is then -1, so the
        // default comparison alone decides.
        const TRetireDateActPriorty* entry = Mgr.TaxNeutral().Years().EntryForYear(aYear);
        auto place = [&](TRetireAccount* aAct) { return entry ? entry->IndexOfAct(aAct->InternalName()) : -1; };
        std::stable_sort(aStart.begin(), aStart.end(), [&](TRetireAccount* a, TRetireAccount* b) {
            if (a == b)
                return false;
            // An account not in the order has place -1, less than any listed place, which is what
            // puts the unlisted ones in front.
            if (place(a) != place(b))
                return place(a) < place(b);
            return TTaxNeutralCompareActs::CompareActSortOrder(Mgr.TaxNeutral().DefaultDist(), a, b) < 0;
        });
        QStringList names;
        for (TRetireAccount* act : aStart)
            names << act->GetName();
        return names;
    };
    std::vector<TRetireAccount*> reversed(acts.rbegin(), acts.rend());
    // The even positions first, then the odd ones: a start that is neither sorted nor simply
    // turned round.
    std::vector<TRetireAccount*> interleaved;
    for (std::size_t i = 0; i < acts.size(); i += 2)
        interleaved.push_back(acts[i]);
    for (std::size_t i = 1; i < acts.size(); i += 2)
        interleaved.push_back(acts[i]);
    const std::vector<TRetireAccount*> starts[] = {acts, reversed, interleaved,
                                                   std::vector<TRetireAccount*>(acts.begin(), acts.begin() + 9),
                                                   std::vector<TRetireAccount*>(acts.begin(), acts.begin() + 17)};
    for (int year : {2030, 2040})
        for (const auto& start : starts)
        {
            SCOPED_TRACE(testing::Message() << year << ", " << start.size() << " accounts from "
                                            << start.front()->GetName().toStdString());
            const QStringList sorted = Sorted(start, year);
            // The expected order is worked out anew for each start, because the exact tie follows
            // it: Act15 comes before Act19 from the plain start, but after it from the reversed
            // one.
            EXPECT_EQ(sorted, expected(start, year));
            // Sorting what is sorted changes nothing.
            std::vector<TRetireAccount*> again;
            // Finds the accounts again by display name. That works because these names are unique,
            // while internal names are shared by the copies.
            for (const QString& name : sorted)
                for (TRetireAccount* act : start)
                    if (act->GetName() == name)
                        again.push_back(act);
            EXPECT_EQ(Sorted(again, year), sorted);
        }
}

// A sort reads each account's rate, balance, payout method, category and
// name once: what it read must not outlive it. Each change between two
// sorts of the same accounts moves an account, and the second sort must
// see it.
TEST_F(DistOrderFixture, ASortSeesWhatChangedSinceTheLastSort)
{
    struct TChangeCase
    {
        const char* Name;
        std::vector<TRetireTaxNeutralDistPriority> Priorities;
        // Before the first sort (may be empty), then between the two.
        std::function<void()> Setup;
        // Runs between two sorts of the same pointers, so the accounts stay and only the value
        // read from them differs.
        std::function<void()> Change;
        QStringList Before;
        QStringList After;
    };
    using V = std::vector<TRetireTaxNeutralDistPriority>;
    // The lambdas look up the fixture's members when they run, not when the table is built. They
    // therefore change the accounts that MakeAccounts has just built for the case, not the ones
    // that existed when the table was filled.
    const TChangeCase cases[] = {
        // The side fund and the pension both count as no dollars.
        {"a balance", V{rtndpHigherRetireBalance}, nullptr, [&] { Brokerage->SetBalance(Currency(200000)); },
         {u"IRA"_s, u"Brokerage"_s, u"Roth"_s, u"CashBal"_s, u"Side Fund"_s, u"Pension"_s},
         {u"Brokerage"_s, u"IRA"_s, u"Roth"_s, u"CashBal"_s, u"Side Fund"_s, u"Pension"_s}},
        {"a rate", V{rtndpLowerRetireROR}, nullptr, [&] { SideFund->SetRetireROR(7); },
         {u"Side Fund"_s, u"CashBal"_s, u"IRA"_s, u"Brokerage"_s, u"Roth"_s, u"Pension"_s},
         {u"CashBal"_s, u"IRA"_s, u"Brokerage"_s, u"Roth"_s, u"Side Fund"_s, u"Pension"_s}},
        {"an internal name", V{}, nullptr, [&] { Brokerage->SetActID(7); },
         {u"Side Fund"_s, u"CashBal"_s, u"Roth"_s, u"Brokerage"_s, u"IRA"_s, u"Pension"_s},
         {u"Side Fund"_s, u"CashBal"_s, u"Roth"_s, u"IRA"_s, u"Brokerage"_s, u"Pension"_s}},
        {"the sort order of two accounts of one name", V{}, [&] { IRA->SetActID(1); },
         [&] { IRA->SetSortOrder(-1); },
         {u"Side Fund"_s, u"CashBal"_s, u"Roth"_s, u"Brokerage"_s, u"IRA"_s, u"Pension"_s},
         {u"Side Fund"_s, u"CashBal"_s, u"Roth"_s, u"IRA"_s, u"Brokerage"_s, u"Pension"_s}},
    };
    for (const TChangeCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Undoes the last case's change, such as the brokerage's 200,000, by building the accounts
        // again. It has to come before All(), which hands out raw pointers to them.
        MakeAccounts();
        if (c.Setup)
            c.Setup();
        // Removes the fixture's default items, or the last case's priorities, which would
        // otherwise decide ahead of the ones under test.
        Mgr.TaxNeutral().DefaultDist().Priorities().Clear();
        for (TRetireTaxNeutralDistPriority p : c.Priorities)
            Mgr.TaxNeutral().DefaultDist().Priorities().Append(p);
        const std::vector<TRetireAccount*> start = All();
        EXPECT_EQ(Sorted(start, 0), c.Before);
        c.Change();
        // For the balance, 200,000 lifts the brokerage over the IRA's 150,000. For the rate, 7
        // moves the side fund behind the Roth's 6. For the name, TSavingsAct_7 falls behind
        // TSavingsAct_2.
        EXPECT_EQ(Sorted(start, 0), c.After);
    }
}

TEST_F(DistOrderFixture, NamesInAnOrderMatchWithoutRegardToCase)
{
    const QStringList order{IRA->InternalName().toLower(), Roth->InternalName().toUpper()};
    Mgr.TaxNeutral().SetOrder(2031, &order);
    // The brokerage leads because it is the only one not listed. Had neither name matched, the
    // default order would give IRA, Brokerage, Roth.
    EXPECT_EQ(Sorted({Roth.get(), IRA.get(), Brokerage.get()}, 2031),
              QStringList({u"Brokerage"_s, u"IRA"_s, u"Roth"_s}));
}

TEST_F(DistOrderFixture, AnOrderOfYearZeroOrBeforeAppliesToTheYearlessSort)
{
    const QStringList order = InternalNames({Pension.get(), Roth.get()});
    // Year 0 is a year like any other for the lookup, so this entry is in force from 0 on. A sort
    // for -1 comes before it and falls back to the default, where the pension without a rate goes
    // last.
    Mgr.TaxNeutral().SetOrder(0, &order);
    EXPECT_EQ(Sorted({Roth.get(), Pension.get(), IRA.get()}, 0), QStringList({u"IRA"_s, u"Pension"_s, u"Roth"_s}));
    EXPECT_EQ(Sorted({Roth.get(), Pension.get(), IRA.get()}, -1), QStringList({u"IRA"_s, u"Roth"_s, u"Pension"_s}));
}

TEST(RetireDateActPriorties, KeptInYearOrderAndOneEntryPerYearWhenAddedByYear)
{
    TRetireDateActPriorties years;
    const QStringList first{u"A_1"_s, u"B_2"_s};
    const QStringList second{u"B_2"_s};
    years.Add(2035, &first);
    // Without a list this makes an entry with no accounts, which still counts as that year's
    // order. Given again below, it leaves the entry as it was.
    years.Add(2030, nullptr);
    years.Add();
    years.Add(2035, &second);   // replaces the 2035 list
    years.Add(2030, nullptr);   // keeps the 2030 entry as it is
    ASSERT_EQ(years.Count(), 3);
    EXPECT_EQ(years[0]->Year(), 0);
    EXPECT_EQ(years[1]->Year(), 2030);
    EXPECT_TRUE(years[1]->Acts().isEmpty());
    EXPECT_EQ(years[2]->Acts(), second);
    EXPECT_EQ(years.YearIndex(2035), 2);
    EXPECT_EQ(years.GetYearIndex(2031), -1);
    // EntryForYear looks back to the latest entry not after the year, so 2034 finds 2030, and -1
    // finds nothing because the first entry is for year 0. YearIndex and GetYearIndex want the
    // exact year and give -1 otherwise.
    EXPECT_EQ(years.EntryForYear(2034), years[1]);
    EXPECT_EQ(years.EntryForYear(-1), nullptr);

    // Appended entries of a year already held stay apart until Assign.
    years.Add(new TRetireDateActPriorty(2030));
    // Index 2 is the 2030 entry just added: it stands behind the older one of the same year and
    // ahead of 2035. Only this one gets a list.
    years[2]->Acts() = first;
    EXPECT_EQ(years.Count(), 4);
    TRetireDateActPriorties copy;
    // Copying folds the two entries of 2030 into one, and the list of the later entry is the one
    // that survives.
    copy.Assign(years);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy[1]->Year(), 2030);
    EXPECT_EQ(copy[1]->Acts(), first);

    // Removes one entry per call. The older 2030 entry goes, the second one keeps the year in the
    // list, and the result says whether anything was removed.
    EXPECT_TRUE(years.ClearCustomizationForYear(2030));
    EXPECT_EQ(years.Count(), 3);
    EXPECT_TRUE(years.HasYearInList(2030));
    EXPECT_FALSE(years.ClearCustomizationForYear(2031));
}

// ----------------------------------------------------------------- INI text

TEST(RetireActDistMgrINI, SavingWritesTheOrdersAndErasesStaleSections)
{
    TRetireActDistMgr mgr;
    const QStringList orders2035{u"TDCRothAccount_3"_s, u"TSavingsAct_1S"_s};
    const QStringList orders2030{u"TSavingsAct_2"_s};
    // Set in falling order, yet saved and loaded by rising year, so 2030 becomes section 1.
    mgr.TaxNeutral().SetOrder(2035, &orders2035);
    mgr.TaxNeutral().SetOrder(2030, &orders2030);

    TMemIniFile ini;
    // Leftovers from a longer save: section 3 lies past the new count of 2, and section 9 is
    // spelled in lower case. Either one would stay behind if only the sections being written were
    // replaced.
    ini.SetText(u"[Main]\r\nA=1\r\n[ActPriority-ByDate]\r\nCount=3\r\n[ActPriority-ByDate_3]\r\nYear=2040\r\n"
                u"[actpriority-bydate_9]\r\nYear=2041\r\n"_s);
    mgr.SaveToINIFile(ini);
    // Names are joined with a line break after each one, the last included, and then escaped: "_"
    // becomes %5F and the break %0D%0A. That keeps a whole list on one INI line. Sections that
    // belong to others, like Main, are left alone.
    EXPECT_EQ(ini.Text(), u"[Main]\r\nA=1\r\n\r\n"
                          u"[ActPriority-ByDate]\r\nCount=2\r\n\r\n"
                          u"[ActPriority-ByDate_1]\r\nYear=2030\r\nAccounts=TSavingsAct%5F2%0D%0A\r\n\r\n"
                          u"[ActPriority-ByDate_2]\r\nYear=2035\r\n"
                          u"Accounts=TDCRothAccount%5F3%0D%0ATSavingsAct%5F1S%0D%0A\r\n\r\n"_s);

    TRetireActDistMgr loaded;
    loaded.LoadFromINIFile(ini);
    ASSERT_EQ(loaded.TaxNeutral().Years().Count(), 2);
    EXPECT_EQ(loaded.TaxNeutral().Years()[0]->Year(), 2030);
    // The closing line break adds no empty name at the end, so the list comes back just as it was
    // saved.
    EXPECT_EQ(loaded.TaxNeutral().Years()[0]->Acts(), orders2030);
    EXPECT_EQ(loaded.TaxNeutral().Years()[1]->Acts(), orders2035);

    // With no orders left only the count remains.
    loaded.ClearCustomOrdering();
    // Saves over the same text, so the two sections written before must now be erased as stale.
    loaded.SaveToINIFile(ini);
    EXPECT_EQ(ini.Text(), u"[Main]\r\nA=1\r\n\r\n[ActPriority-ByDate]\r\nCount=0\r\n\r\n"_s);
}

struct TLoadCase
{
    const char* Name;
    // Years held before the load.
    std::vector<int> Held;
    const char16_t* Text;
    // All years in the manager after the load, the held ones included, in rising order. When this
    // is empty, the year and list below are not looked at.
    std::vector<int> ExpectedYears;
    // The list of the first loaded entry of year FirstYear.
    int FirstYear;
    QStringList FirstActs;
};

TEST(RetireActDistMgrINI, LoadingAppendsWhatTheTextHoldsAndSkipsWhatIsDamaged)
{
    // With no usable count, the number of entries already held takes its place. Holding 2031 alone
    // means one section is read, so 2030 comes in and 2033 does not. With nothing held, nothing is
    // read. A count of 2,000,000,000 still loads just the two sections present, numbers 1 and 7.
    const TLoadCase cases[] = {
        {"appended to the entries held, then sorted",
         {2032},
         u"[ActPriority-ByDate]\r\nCount=2\r\n[ActPriority-ByDate_1]\r\nYear=2040\r\nAccounts=X%5F1%0D%0AY%5F2\r\n"
         u"[ActPriority-ByDate_2]\r\nYear=2030\r\nAccounts=Z%5F3\r\n",
         {2030, 2032, 2040},
         2040,
         {u"X_1"_s, u"Y_2"_s}},
        {"no sections: nothing", {}, u"[Main]\r\nA=1\r\n", {}, 0, {}},
        {"no count: as many as are held",
         {2031},
         u"[ActPriority-ByDate_1]\r\nYear=2030\r\n[ActPriority-ByDate_2]\r\nYear=2033\r\n",
         {2030, 2031},
         2030,
         {}},
        {"a count that is not a number counts as missing",
         {},
         u"[ActPriority-ByDate]\r\nCount=two\r\n[ActPriority-ByDate_1]\r\nYear=2030\r\n",
         {},
         0,
         {}},
        {"a negative count loads nothing",
         {},
         u"[ActPriority-ByDate]\r\nCount=-4\r\n[ActPriority-ByDate_1]\r\nYear=2030\r\n",
         {},
         0,
         {}},
        {"a huge count loads only the sections there are",
         {},
         u"[ActPriority-ByDate]\r\nCount=2000000000\r\n[ActPriority-ByDate_1]\r\nYear=2030\r\n"
         u"[ActPriority-ByDate_7]\r\nYear=2036\r\n",
         {2030, 2036},
         2036,
         {}},
        {"a missing section is skipped, sections past the count are not read",
         {},
         u"[ActPriority-ByDate]\r\nCount=3\r\n[ActPriority-ByDate_1]\r\nYear=2030\r\n"
         u"[ActPriority-ByDate_3]\r\nYear=2034\r\n[ActPriority-ByDate_4]\r\nYear=2050\r\n",
         {2030, 2034},
         2034,
         {}},
        {"no year or a year that is not a number: -1; no accounts: an empty list",
         {},
         u"[ActPriority-ByDate]\r\nCount=2\r\n[ActPriority-ByDate_1]\r\nAccounts=A%5F1\r\n"
         u"[ActPriority-ByDate_2]\r\nYear=20x0\r\n",
         {-1, -1},
         -1,
         {u"A_1"_s}},
        {"a broken escape is kept as it is",
         {},
         u"[ActPriority-ByDate]\r\nCount=1\r\n[ActPriority-ByDate_1]\r\nYear=2030\r\nAccounts=A%ZZ%0D%0A+B%4\r\n",
         {2030},
         2030,
         {u"A%ZZ"_s, u" B%4"_s}},
    };
    for (const TLoadCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireActDistMgr mgr;
        // Holds the year with an empty list, which is enough to count as an entry for the load.
        for (int year : c.Held)
            mgr.TaxNeutral().SetOrder(year, nullptr);
        TMemIniFile ini;
        ini.SetText(QString::fromUtf16(c.Text));
        mgr.LoadFromINIFile(ini);
        std::vector<int> years;
        for (const TRetireDateActPriorty* entry : mgr.TaxNeutral().Years())
            years.push_back(entry->Year());
        // Two entries of year -1 are expected in one case: loading keeps entries of the same year
        // apart, unlike SetOrder, which has one per year.
        EXPECT_EQ(years, c.ExpectedYears);
        if (!c.ExpectedYears.empty())
        {
            // With equal years this finds the first. For the two entries of -1 that is the one
            // from section 1, with the list A_1, so loading must also keep equal years in section
            // order.
            const int index = mgr.TaxNeutral().Years().GetYearIndex(c.FirstYear);
            // Stops the test before a -1 could be used as an index.
            ASSERT_GE(index, 0);
            EXPECT_EQ(mgr.TaxNeutral().Years()[index]->Acts(), c.FirstActs);
        }
    }
}

// ------------------------------------------------------- manager options

TEST(RetireActDistMgr, StartsWithNoCustomOrderAndRestrictedRequests)
{
    TRetireActDistMgr mgr;
    EXPECT_FALSE(mgr.AllowAccessToRestricedDistFunds());
    EXPECT_FALSE(mgr.AllowAccessToRestricedTaxFunds());
    EXPECT_TRUE(mgr.BracketSensative());
    // The manager starts with access to restricted funds off, and the deepest request it makes is
    // the restricted one to match.
    EXPECT_EQ(mgr.HighRequestType(), rartRestrictedNeed);
    EXPECT_FALSE(mgr.HasCustomOrdering());
    // A new manager has no default priorities. Until some are added or assigned, the tie breakers
    // alone order the accounts.
    EXPECT_EQ(mgr.TaxNeutral().DefaultDist().Priorities().Count(), 0);
    EXPECT_EQ(mgr.TaxNeutral().DefaultDist().PayoutMethodPriority(), TRetirePayoutMethods());
    EXPECT_EQ(mgr.TaxNeutral().DistMgr(), &mgr);
}

struct TNoticeCase
{
    const char* Name;
    std::function<void(TRetireActDistMgr&)> Action;
    // Counted over the whole action, including any setup it does before the call under test.
    int Notices;
};

TEST(RetireActDistMgr, EveryChangeOfAnOrderOrOptionNotifiesOnce)
{
    const QStringList order{u"TSavingsAct_1"_s};
    // Options notify only when the value really changes, and clearing only when something was
    // there to clear. An order set through TaxNeutral() has to reach the manager's handler too.
    const TNoticeCase cases[] = {
        {"restricted funds allowed", [](TRetireActDistMgr& m) { m.SetAllowAccessToRestricedDistFunds(true); }, 1},
        {"restricted funds set as they are", [](TRetireActDistMgr& m) { m.SetAllowAccessToRestricedDistFunds(false); },
         0},
        {"restricted tax funds", [](TRetireActDistMgr& m) { m.SetAllowAccessToRestricedTaxFunds(true); }, 1},
        {"bracket sensitivity off", [](TRetireActDistMgr& m) { m.SetBracketSensative(false); }, 1},
        {"bracket sensitivity set as it is", [](TRetireActDistMgr& m) { m.SetBracketSensative(true); }, 0},
        {"an order set", [&](TRetireActDistMgr& m) { m.TaxNeutral().SetOrder(2030, &order); }, 1},
        {"clearing without custom orders", [](TRetireActDistMgr& m) { m.ClearCustomOrdering(); }, 0},
        {"clearing custom orders",
         [&](TRetireActDistMgr& m) {
             // Adds to the list of years directly, which sends no notice. Going through SetOrder
             // would count one of its own and hide whether the clearing sent any.
             m.TaxNeutral().Years().Add(2030, &order);
             m.ClearCustomOrdering();
         },
         1},
        {"clearing a year that has no order",
         [&](TRetireActDistMgr& m) {
             m.TaxNeutral().Years().Add(2030, &order);
             m.ClearCustomOrderingForYear(2031);
         },
         0},
        {"clearing a year's order",
         [&](TRetireActDistMgr& m) {
             m.TaxNeutral().Years().Add(2030, &order);
             m.ClearCustomOrderingForYear(2030);
         },
         1},
    };
    for (const TNoticeCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireActDistMgr mgr;
        int notices = 0;
        void* sender = nullptr;
        mgr.SetOnChanged(TNotifyEvent(
            &notices,
            [&](void* aSender) {
                ++notices;
                sender = aSender;
            },
            "count"));
        c.Action(mgr);
        EXPECT_EQ(notices, c.Notices);
        // The sender must be the manager itself, even when the change was made through its
        // tax-neutral part. Without a notice the pointer stays null.
        EXPECT_EQ(sender, c.Notices > 0 ? &mgr : nullptr);
    }
}

TEST(RetireActDistMgr, AccessToRestrictedFundsDeepensTheRequests)
{
    TRetireActDistMgr mgr;
    mgr.SetAllowAccessToRestricedDistFunds(true);
    EXPECT_EQ(mgr.GetHighRequestType(), rartUnrestrictedNeed);
    // Turning the option off again must bring back the restricted request, so the depth follows
    // the option both ways.
    mgr.SetAllowAccessToRestricedDistFunds(false);
    EXPECT_EQ(mgr.GetHighRequestType(), rartRestrictedNeed);
}

TEST(RetireActDistMgr, AssignCopiesTheConfigurationButNotTheManagersOptions)
{
    TRetireActDistMgr source;
    source.TaxNeutral().DefaultDist().Priorities().Add({rtndpHigherRetireBalance, rtndpSavingsActs});
    source.TaxNeutral().DefaultDist().PayoutMethodPriority().Move(0, 3);
    const QStringList order{u"TSavingsAct_1"_s, u"TSavingsAct_2"_s};
    source.TaxNeutral().SetOrder(2031, &order);
    // The tax-neutral part and the manager each have an access option under the same name. Both
    // are set here, and only the one in the tax-neutral part may show up in the copy.
    source.TaxNeutral().SetAllowAccessToRestricedDistFunds(true);
    source.TaxNeutral().SetAllowAccessToRestricedTaxFunds(true);
    source.SetAllowAccessToRestricedDistFunds(true);
    source.SetBracketSensative(false);

    TRetireActDistMgr target;
    // An order the source does not have. Assign must replace the list of years, not add to it, so
    // only 2031 is left afterwards.
    target.TaxNeutral().SetOrder(2040, nullptr);
    target.Assign(source);
    const TTaxNeutralConfig& copy = target.TaxNeutral();
    EXPECT_EQ(copy.DefaultDist().Priorities(), source.TaxNeutral().DefaultDist().Priorities());
    EXPECT_EQ(copy.DefaultDist().PayoutMethodPriority(), source.TaxNeutral().DefaultDist().PayoutMethodPriority());
    ASSERT_EQ(copy.Years().Count(), 1);
    EXPECT_EQ(copy.Years()[0]->Year(), 2031);
    EXPECT_EQ(copy.Years()[0]->Acts(), order);
    EXPECT_TRUE(copy.AllowAccessToRestricedDistFunds());
    EXPECT_TRUE(copy.AllowAccessToRestricedTaxFunds());
    // The link back to the owner must not be copied, or the target's configuration would point at
    // the source manager.
    EXPECT_EQ(copy.DistMgr(), &target);
    EXPECT_FALSE(target.AllowAccessToRestricedDistFunds());
    EXPECT_TRUE(target.BracketSensative());

    // A copy, not a share.
    source.TaxNeutral().Years()[0]->Acts().clear();
    // Emptying the source's list leaves the copy as it was, so each manager owns its own entries.
    EXPECT_EQ(copy.Years()[0]->Acts(), order);
}

TEST(RetireActDistMgr, TheDefaultsComeFromTheSetupsTaxNeutralPart)
{
    TRetireActDistPriority defaults;
    defaults.TaxNeutral().Priorities().AddDefaultItems();
    // Brings the eighth payout method to the front, a place it does not have by default, so
    // finding it there proves that the payout order was copied along with the priorities.
    defaults.TaxNeutral().PayoutMethodPriority().Move(7, 0);
    TRetireActDistMgr mgr;
    mgr.AssignDefaultsDist(defaults);
    EXPECT_EQ(
        mgr.TaxNeutral().DefaultDist().Priorities().Items(),
        std::vector<TRetireTaxNeutralDistPriority>({rtndpSideFund, rtndpLowerRetireROR, rtndpLowerRetireBalance}));
    EXPECT_EQ(mgr.TaxNeutral().DefaultDist().PayoutMethodPriority()[0], rpmDollarCOLA);
    defaults.TaxNeutral().Priorities().Clear();
    // The manager keeps its three items after the setup is emptied, so later changes to the
    // defaults do not reach a manager already set up.
    EXPECT_EQ(mgr.TaxNeutral().DefaultDist().Priorities().Count(), 3);
}

// ---------------------------------------------------------- tax-wise texts

TEST(TaxWiseDistPriorities, CommaTextNamesTheValuesWithNoTrailingComma)
{
    struct TCase
    {
        TTaxWiseDistPrioirtyMethod Method;
        bool Empty;
        QString Expected;
    };
    // The method picks the starting order: ignoring brackets and staying at or below the value
    // both begin with fully taxable, while going above the value runs the same four in reverse.
    const TCase cases[] = {
        {twdpmIgnoreBrackets, false, u"rtwdpFullyTaxable,rtwdpPartiallyTaxable,rtwdpCapGains,rtwdpNonTaxable"_s},
        {twdpmAtOrBelowValue, false, u"rtwdpFullyTaxable,rtwdpPartiallyTaxable,rtwdpCapGains,rtwdpNonTaxable"_s},
        {twdpmAboveValue, false, u"rtwdpNonTaxable,rtwdpCapGains,rtwdpPartiallyTaxable,rtwdpFullyTaxable"_s},
        {twdpmAboveValue, true, QString()},
    };
    for (const TCase& c : cases)
    {
        TTaxWiseDistPriorities list(c.Method);
        // Only by clearing can the list be empty, since the constructor fills it for each method
        // used here. No values must give an empty text.
        if (c.Empty)
            list.Clear();
        EXPECT_EQ(TaxWiseDistPrioritiesCommaText(list), c.Expected);
    }
    // A number that belongs to no named value gives an empty text.
    EXPECT_EQ(RetireTaxWiseDistPriorityName(static_cast<TRetireTaxWiseDistPriority>(7)), QString());
}

}   // namespace
