// The account manager: the register of accounts, invalidation and locking,
// the household dates of single and married households, collecting the
// accounts of a run; the account lists and their orderings; the menu items
// and the additional-savings sentence.
#include "engine/accounts/RetireActMgr.h"

#include "core/DateRoutines.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/rules/RetireCalcSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Fixes the base name that GetNewActName numbers, so the name test can expect exact strings such
// as "Savings #1". The inherited constructors take the manager, as the base list's do.
class TNamedAccounts : public TRetireOtherAccounts
{
public:
    using TRetireOtherAccounts::TRetireOtherAccounts;
    QString GetNewActBaseName() const override { return QStringLiteral("Savings"); }
};

TEST(RetireActMgrTest, StartsWithDefaultsAndThisYear)
{
    // The expected year 2026 comes from TestToday, which the household hands to its manager, and
    // not from the clock of the machine running the test.
    TTestHousehold home(TestToday);
    EXPECT_EQ(home.Mgr.AccumTrackingMethod(), 2);
    EXPECT_EQ(home.Mgr.CurrentYear(), 2026);
    EXPECT_TRUE(home.Mgr.PersonsHoldAccounts());
    EXPECT_FALSE(home.Mgr.Calculating());
    // Enter and exit calls nest. After two enters and one exit a calculation still counts as
    // running, so an inner calculation that finishes can't end the outer one. Each EnterCalcs
    // needs its own ExitCalcs.
    home.Mgr.EnterCalcs();
    home.Mgr.EnterCalcs();
    home.Mgr.ExitCalcs();
    EXPECT_TRUE(home.Mgr.Calculating());
    home.Mgr.ExitCalcs();
    EXPECT_FALSE(home.Mgr.Calculating());
    EXPECT_FALSE(home.Mgr.HasSpouse());   // no client yet
}

TEST(RetireActMgrTest, SettingsChangeInvalidatesUnlessLocked)
{
    TTestHousehold home(TestToday);
    int invalidations = 0;
    // The handler gets the manager itself as sender, even though the change is made on its
    // settings object. The captured counter must outlive the changes made below.
    home.Mgr.SetOnInvalidate(TNotifyEvent(
        nullptr,
        [&](void* aSender) {
            EXPECT_EQ(aSender, &home.Mgr);
            ++invalidations;
        },
        "invalidate"));
    home.Mgr.Settings().SetIndexContribLimits(true);
    EXPECT_EQ(invalidations, 1);
    home.Mgr.Settings().SetIndexContribLimits(true);   // no change
    EXPECT_EQ(invalidations, 1);

    // A lock silences both ways of invalidating, a settings change and a direct InvalidateCalcs.
    // The setting itself still changes to false, as the copy below shows.
    home.Mgr.Lock();
    EXPECT_TRUE(home.Mgr.IsLocked());
    home.Mgr.Settings().SetIndexContribLimits(false);
    home.Mgr.InvalidateCalcs();
    EXPECT_EQ(invalidations, 1);
    // Unlock sends nothing for the calls swallowed while locked. The count goes from 1 to 2
    // through the explicit InvalidateCalcs alone; a replayed notice would make it 3. Code that
    // changes things under a lock therefore has to invalidate afterwards.
    home.Mgr.Unlock();
    home.Mgr.InvalidateCalcs();
    EXPECT_EQ(invalidations, 2);

    TRetireActMgr copy;
    copy.Assign(home.Mgr);
    EXPECT_FALSE(copy.Settings().IndexContribLimits());
    // The setting is assigned once as false and once as true. A copy that merely kept its own
    // starting value would fail one of the two checks.
    home.Mgr.Settings().SetIndexContribLimits(true);
    copy.Assign(home.Mgr);
    EXPECT_TRUE(copy.Settings().IndexContribLimits());
}

TEST(RetireActMgrTest, AccountsRegisterAndLeaveWithTheirLists)
{
    TTestHousehold home(TestToday);
    TTestPerson& client = home.AddClient(EncodeDate(1962, 3, 14), 65, 6, 90);
    TTestPerson& spouse = home.AddSpouse(EncodeDate(1965, 8, 1), 62, 9, 95);
    // Held by pointer so that this one account can be destroyed halfway through, while the other
    // two stay registered.
    auto clients = std::make_unique<TTestAccount>(&home.Mgr, &client);
    TTestAccount spouses(&home.Mgr, &spouse);
    // An account without a person belongs to the household. It is registered with the manager,
    // which therefore counts 3, but appears in neither person's list, which hold 1 each.
    TTestAccount household(&home.Mgr, nullptr);

    EXPECT_EQ(home.Mgr.Accounts().Count(), 3);
    EXPECT_TRUE(home.Mgr.IsValidAct(clients.get()));
    EXPECT_EQ(client.Accounts().Count(), 1);
    EXPECT_EQ(spouse.Accounts().Count(), 1);
    EXPECT_TRUE(spouse.Accounts().ContainsAct(&spouses));

    // Only the address is kept after the account is gone. It serves for the lookup in the register
    // and must not be dereferenced.
    const TRetireAccount* gone = clients.get();
    clients.reset();
    EXPECT_FALSE(home.Mgr.IsValidAct(gone));
    EXPECT_EQ(home.Mgr.Accounts().Count(), 2);
    EXPECT_EQ(client.Accounts().Count(), 0);
    // Removal closes the gap and keeps the order of registration: the household account moves from
    // index 2 to index 1.
    EXPECT_EQ(home.Mgr.Accounts().IndexOf(&household), 1);
}

struct THouseholdDates
{
    // The four dates are filled by position further down, so their order here has to match that
    // initializer. All have the same type, and a swapped pair would still compile.
    TDateTime ClientRetire;
    TDateTime ClientEnd;
    TDateTime SpouseRetire;
    TDateTime SpouseEnd;
};

TEST(RetireActMgrTest, HouseholdDatesOfSingleAndMarriedHouseholds)
{
    for (bool married : {false, true})
    {
        // The spouse lives longer but retires later; a second couple has the
        // spouse retire first and die first.
        for (int variant = 0; variant < 2; ++variant)
        {
            // By birth year plus age, variant 0 has the client retire in 2027 and the spouse in
            // 2031, with ends in 2047 and 2060. In variant 1 the spouse retires in 2025 and ends
            // in 2045, against 2027 and 2057 for the client. Each person thus supplies the earlier
            // and the later date once.
            TTestHousehold home(TestToday);
            TTestPerson& client = home.AddClient(EncodeDate(1962, 3, 14), 65, 6, variant == 0 ? 85 : 95);
            TTestPerson& spouse =
                home.AddSpouse(EncodeDate(1965, 8, 1), variant == 0 ? 66 : 60, 9, variant == 0 ? 95 : 80, married);
            const THouseholdDates d{client.RetireDate(), client.RetireLifeExpectDate(), spouse.RetireDate(),
                                    spouse.RetireLifeExpectDate()};
            // With equal dates the minimum and the maximum would be the same, and the checks below
            // could not tell which person's date was taken.
            ASSERT_NE(d.ClientRetire, d.SpouseRetire);
            ASSERT_NE(d.ClientEnd, d.SpouseEnd);
            const TRetireActMgr& mgr = home.Mgr;
            SCOPED_TRACE(testing::Message() << "married " << married << " variant " << variant);

            EXPECT_EQ(mgr.HasSpouse(), married);
            if (married)
            {
                EXPECT_EQ(mgr.EarliestRetireDate(), std::min(d.ClientRetire, d.SpouseRetire));
                EXPECT_EQ(mgr.LatestRetireDate(), std::max(d.ClientRetire, d.SpouseRetire));
                EXPECT_EQ(mgr.EarliestLifeExpectDate(), std::min(d.ClientEnd, d.SpouseEnd));
                EXPECT_EQ(mgr.RetireEndDate(), std::max(d.ClientEnd, d.SpouseEnd));
            }
            else
            {
                // The spouse exists here too, but is added as not married, so the spouse's dates
                // must have no influence. In variant 1 the spouse retires before the client and
                // still isn't the earliest.
                EXPECT_EQ(mgr.EarliestRetireDate(), d.ClientRetire);
                // A single household's second retirement is its end.
                EXPECT_EQ(mgr.LatestRetireDate(), d.ClientEnd);
                EXPECT_EQ(mgr.EarliestLifeExpectDate(), d.ClientEnd);
                EXPECT_EQ(mgr.RetireEndDate(), d.ClientEnd);
            }
            EXPECT_FALSE(mgr.SameRetireDate());
            // The person can be fetched even when HasSpouse is false. Code that needs to know
            // whether the spouse counts has to ask HasSpouse and not test this pointer.
            EXPECT_EQ(mgr.GetPerson(csSpouse), &spouse);
            EXPECT_EQ(mgr.GetPerson(csClient), &client);
        }
    }
}

TEST(RetireActMgrTest, RetireStatusAtAndSameRetireDate)
{
    TTestHousehold home(TestToday);
    TTestPerson& client = home.AddClient(EncodeDate(1962, 3, 14), 65, 6, 90);
    // The client retires in 2027 (1962 + 65), after TestToday, and is reported all the same. A
    // single household's status doesn't depend on the date.
    EXPECT_EQ(home.Mgr.RetireStatusAt(TestToday), TRetirementStatusSet{csClient});   // single: always the client

    // 1963 + 64 and 1962 + 65 both give 2027, and the retirement month is the same, so the two
    // dates coincide despite different birthdays. Raising the spouse's age to 66 moves that date
    // to 2029.
    TTestPerson& spouse = home.AddSpouse(EncodeDate(1963, 6, 20), 64, 6, 90);
    const TDateTime c = client.RetireDate();
    EXPECT_TRUE(home.Mgr.SameRetireDate());
    EXPECT_TRUE(home.Mgr.SpouseHasSameRetireDate());
    spouse.SetRetireAgeInt(66);
    const TDateTime s = spouse.RetireDate();
    ASSERT_LT(c, s);
    EXPECT_FALSE(home.Mgr.SameRetireDate());

    struct TCase
    {
        TDateTime Date;
        TRetirementStatusSet Expected;
    };
    // The dates sit on both sides of each change. The retirement date itself already counts as
    // retired, the day before doesn't. For a married household the set is empty before the first
    // retirement.
    const TCase cases[] = {{c - 1, {}}, {c, {csClient}}, {s - 1, {csClient}}, {s, {csClient, csSpouse}}};
    for (const TCase& k : cases)
        EXPECT_EQ(home.Mgr.RetireStatusAt(k.Date), k.Expected) << DateToStr(k.Date).toStdString();
}

TEST(RetireActMgrTest, CollectAccountsLeavesOutSpousesAccountOfSingleHousehold)
{
    for (bool married : {false, true})
    {
        TTestHousehold home(TestToday);
        TTestPerson& client = home.AddClient(EncodeDate(1962, 3, 14), 65, 6, 90);
        TTestPerson& spouse = home.AddSpouse(EncodeDate(1965, 8, 1), 62, 9, 95, married);
        TTestAccount a(&home.Mgr, &client);
        TTestAccount b(&home.Mgr, &spouse);
        // The last argument makes this account inactive. It is the one that the flag of
        // CollectAccounts lets in or keeps out.
        TTestAccount c(&home.Mgr, nullptr, ratKnownIncome, false);
        TTestAccount d(&home.Mgr, nullptr, ratPension);

        TRetireAccounts list(&home.Mgr);
        list.AddAct(&d);   // cleared first
        home.Mgr.CollectAccounts(list, false);
        // The expected order is that of registration: client, spouse if married, then the
        // household's pension. Had the list not been emptied, the pension added beforehand would
        // come first.
        std::vector<TRetireAccount*> expected{&a};
        if (married)
            expected.push_back(&b);
        expected.push_back(&d);
        ASSERT_EQ(list.Count(), static_cast<int>(expected.size())) << married;
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list[i], expected[static_cast<std::size_t>(i)]) << married << " " << i;

        // With inactive accounts included, the household account c joins: four when married, three
        // when single, since the spouse's account b stays out however the flag is set.
        home.Mgr.CollectAccounts(list, true);
        EXPECT_EQ(list.Count(), married ? 4 : 3);
        EXPECT_TRUE(list.ContainsAct(&c));

        // The filter keeps the accounts for which it returns true. Both persons' accounts are
        // savings and drop out, which leaves c and d in either household.
        home.Mgr.CollectAccounts(list, true, [](TRetireAccount* x) { return x->RetireAccountType() != ratSavings; });
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list[0], &c);
    }
}

TEST(RetireAccountsTest, GetNewActNameSkipsTakenNumbers)
{
    TTestHousehold home(TestToday);
    TNamedAccounts list(&home.Mgr);
    // The list takes ownership of these accounts. It is declared after the household and so is
    // destroyed first, while the manager they are registered with still exists.
    list.AddAct(new TTestAccount(&home.Mgr, nullptr));
    list.AddAct(new TTestAccount(&home.Mgr, nullptr));
    list[0]->SetName(QStringLiteral("Savings #1"));
    list[1]->SetName(QStringLiteral("savings #3"));   // names compare without case
    // The search starts at the count plus one. With two accounts that is 3, which is taken, so the
    // answer is 4. Once that name is free the answer is 3; the unused number 2 is not filled in.
    // An empty list starts at 1.
    EXPECT_EQ(list.GetNewActName(), QStringLiteral("Savings #4"));
    list[1]->SetName(QStringLiteral("College"));
    EXPECT_EQ(list.GetNewActName(), QStringLiteral("Savings #3"));

    TNamedAccounts empty(&home.Mgr);
    EXPECT_EQ(empty.GetNewActName(), QStringLiteral("Savings #1"));
}

TEST(RetireAccountsTest, OwningListFreesItsAccounts)
{
    TTestHousehold home(TestToday);
    TTestPerson& client = home.AddClient(EncodeDate(1962, 3, 14), 65, 6, 90);
    {
        TRetireOtherAccounts list(&home.Mgr);
        auto* a = new TTestAccount(&home.Mgr, &client);
        auto* b = new TTestAccount(&home.Mgr, &client);
        a->SetActID(7);
        b->SetActID(8);
        list.AddAct(a);
        list.AddAct(b);
        // Adding an account again answers its existing index, 0, and leaves the count at 2. An
        // owning list with the same pointer twice would free it twice.
        EXPECT_EQ(list.AddAct(a), 0);   // no duplicates
        EXPECT_EQ(list.Count(), 2);

        int notices = 0;
        client.SetOnAccountChanged(TNotifyEvent(
            nullptr, [&](void*) { ++notices; }, "changed"));
        // The answer is the index the account had, or -1 for an unknown ID. Deleting through the
        // list also frees the account, which is why the manager's and the client's counts drop to
        // 1 as well.
        EXPECT_EQ(list.DeleteActID(7), 0);
        EXPECT_EQ(notices, 1);   // the account's change notice went out before it went
        EXPECT_EQ(list.DeleteActID(7), -1);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(home.Mgr.Accounts().Count(), 1);
        EXPECT_EQ(client.Accounts().Count(), 1);
        // The handler refers to the local counter, which is destroyed before the list at the end
        // of this block. The list then frees account b, and a notice sent at that point would
        // write to a variable that no longer exists.
        client.SetOnAccountChanged({});
    }
    EXPECT_EQ(home.Mgr.Accounts().Count(), 0);
    EXPECT_EQ(client.Accounts().Count(), 0);
}

TEST(RetireAccountsTest, SearchesAndCounts)
{
    TTestHousehold home(TestToday);
    TTestAccount a(&home.Mgr, nullptr, ratSavings);
    TTestAccount b(&home.Mgr, nullptr, ratPension, false);
    TTestAccount c(&home.Mgr, nullptr, ratSavings);
    a.SetActID(1);
    b.SetActID(2);
    c.SetActID(3);
    a.SetName(QStringLiteral("Brokerage"));
    c.SetName(QStringLiteral("Roth"));
    const TRetireAccounts& list = home.Mgr.Accounts();

    EXPECT_EQ(list.IndexOfActID(3), 2);
    EXPECT_EQ(list.IndexOfActID(9), -1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("ROTH")), 2);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("Roth IRA")), -1);
    // The second argument counts within the type, from zero. The second savings account is c
    // although its place in the whole list is 2; a number past the last one gives null.
    EXPECT_EQ(list.ItemOfType(ratSavings, 0), &a);
    EXPECT_EQ(list.ItemOfType(ratSavings, 1), &c);
    EXPECT_EQ(list.ItemOfType(ratSavings, 2), nullptr);
    EXPECT_EQ(list.ItemOfType(ratPension, 0), &b);
    EXPECT_EQ(list.ActiveCount(), 2);
    EXPECT_FALSE(list.HasRMDMoney());
    // The unique name is built from the class name and the ID, here 2 for account b, and is
    // compared without regard to case.
    EXPECT_EQ(list.FindActByUniqueName(QStringLiteral("ttestaccount_2")), &b);
    EXPECT_TRUE(list.ContainsUniqueName(QStringLiteral("TTestAccount_3")));
    EXPECT_FALSE(list.ContainsUniqueName(QStringLiteral("TTestAccount_4")));

    // The account starts clean with one month on record, so both effects of InvalidateAll can be
    // seen: it is marked dirty and its months are dropped.
    a.MarkClean();
    a.MonthlyValues().AddMonth(1, Currency(), Currency(5), 65, EncodeDate(2030, 1, 31));
    home.Mgr.Accounts().InvalidateAll();
    EXPECT_TRUE(a.Dirty());
    EXPECT_EQ(a.MonthlyValues().Count(), 0);
    home.Mgr.Accounts().CalculateAll();
    EXPECT_EQ(a.Calculations, 1);
    // Account b is inactive and is still calculated. CalculateAll doesn't look at the active flag.
    EXPECT_EQ(b.Calculations, 1);
    EXPECT_FALSE(a.Dirty());
}

TEST(RetireAccountsTest, SortsForNamesAndCharts)
{
    TTestHousehold home(TestToday);
    TTestAccount a(&home.Mgr, nullptr);
    TTestAccount b(&home.Mgr, nullptr);
    TTestAccount c(&home.Mgr, nullptr);
    a.SetName(QStringLiteral("zeta"));
    b.SetName(QStringLiteral("Alpha"));
    c.SetName(QStringLiteral("beta"));
    // Balances: b from March, a and c from January; a lasts longer than c.
    auto months = [](TTestAccount& aAct, int aFirstMonth, int aCount, int aBalance, int aDist) {
        // Months before aFirstMonth are added with a zero balance and no distribution, so the
        // accounts share one calendar and differ only in when their money starts and ends. The
        // totals are updated once all months are in.
        for (int i = 0; i < aCount; ++i)
        {
            TActRetireMonth* m =
                aAct.MonthlyValues().AddMonth(1, Currency(), i < aFirstMonth ? Currency() : Currency(aBalance), 65,
                                              LastDayOfMonthAfter(i, EncodeDate(2030, 1, 31)));
            if (i >= aFirstMonth)
                m->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(aDist));
        }
        aAct.MonthlyValues().UpdateTotals();
    };
    months(a, 0, 12, 500, 10);
    months(b, 2, 12, 900, 10);
    months(c, 0, 6, 700, 10);

    // This list doesn't own its accounts. They are local variables and must not be freed by it.
    TRetireAccounts list(&home.Mgr);
    for (TTestAccount* x : {&a, &b, &c})
        list.AddAct(x);
    list.SortByName();
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &c);
    EXPECT_EQ(list[2], &a);

    // The first month with a balance decides, then the later end: a and c start in January, and a
    // runs twelve months against six. The size of the balance plays no part, as b has the largest
    // and comes last.
    list.SortForRetireYearsBalanceChart();
    EXPECT_EQ(list[0], &a);   // January, ends later
    EXPECT_EQ(list[1], &c);
    EXPECT_EQ(list[2], &b);

    list.SortForRetireYearsIncomeChart();
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &c);
    EXPECT_EQ(list[2], &b);
}

TEST(RetireAccountsTest, MonthsOutOfDateComparesRecordCountsWithRetirementMonths)
{
    for (bool married : {false, true})
    {
        TTestHousehold home(TestToday);
        TTestPerson& client = home.AddClient(EncodeDate(1962, 3, 14), 65, 6, 88);
        TTestPerson& spouse = home.AddSpouse(EncodeDate(1965, 8, 1), 62, 9, 95, married);
        TRetireOtherAccounts list(&home.Mgr);
        auto* act = new TTestAccount(&home.Mgr, married ? static_cast<TRetirePersonBase*>(&spouse) : &client);
        list.AddAct(act);

        // The married case counts from the spouse's retirement to the household's end in years of
        // 360 days, times 12 and rounded up to whole months. The single case takes the client's
        // own number of months.
        const int expected =
            married ? static_cast<int>(std::ceil(Years360Between(home.Mgr.RetireEndDate(), spouse.RetireDate()) * 12))
                    : client.RetireMonths();
        // One month too many or too few is tolerated, since the expected number comes from
        // rounding. Two months off in either direction count as out of date.
        for (int extra : {-2, -1, 0, 1, 2})
        {
            act->MonthlyValues().Clear();
            for (int i = 0; i < expected + extra; ++i)
                act->MonthlyValues().AddMonth(1, Currency(), Currency(), 65,
                                              LastDayOfMonthAfter(i, EncodeDate(2030, 1, 31)));
            EXPECT_EQ(list.GetMonthsOutOfDate(), std::abs(extra) > 1) << married << " " << extra;
        }
        // The last round left two months too many, which was out of date a moment ago. Only the
        // account's being inactive changes the answer.
        act->SetActive(false);
        EXPECT_FALSE(list.GetMonthsOutOfDate());
    }
}

TEST(ActsPopupMenuItemTest, ToStringAddsValueOnlyForKindThree)
{
    struct TCase
    {
        int Kind;
        const char* Expected;
    };
    // The constructor takes the kind before the ID, while the text puts the ID first. The value
    // 250 is passed for each kind but written for kind 3 only.
    for (const TCase& c : {TCase{3, "12,3,Roth IRA,250"}, TCase{0, "12,0,Roth IRA"}, TCase{2, "12,2,Roth IRA"}})
        EXPECT_EQ(TActsPopupMenuItem(c.Kind, 12, QStringLiteral("Roth IRA"), 250).ToString(), QString(c.Expected));

    TActsPopupMenuItems items;
    EXPECT_EQ(items.ToString(), QString());
    items.Add(1, 4, QStringLiteral("All Accounts"));
    items.Add(3, 5, QStringLiteral("Pension"), 2);
    // Items are joined by a carriage return and line feed, with none after the last one. An empty
    // list gives an empty text.
    EXPECT_EQ(items.ToString(), QStringLiteral("4,1,All Accounts\r\n5,3,Pension,2"));
}

TEST(RetireAddSavingsMsgTest, Sentences)
{
    struct TCase
    {
        bool HasSpouse;
        bool DiffDates;
        TClientSpouse CS;
        int PayPerYear;
        TAddSavingsFreq Freq;
        const char* Expected;
    };
    // Twelve paychecks a year read as "Monthly" even when savings follow the paycheck. The
    // paycheck's owner is named only in a household with a spouse, and "the First Retirement"
    // appears only when the two dates differ.
    const TCase cases[] = {
        {false, false, csClient, 26, asfMonthly, "Additional Savings is Monthly and Occurs Until Retirement."},
        {true, true, csSpouse, 12, asfPrePaycheck,
         "Additional Savings is Monthly and Occurs Until the First Retirement."},
        {false, false, csClient, 26, asfPrePaycheck, "Additional Savings is per Paycheck and Occurs Until Retirement."},
        {true, false, csSpouse, 24, asfPrePaycheck,
         "Additional Savings is per Spouse's Paycheck and Occurs Until Retirement."},
        {true, true, csClient, 52, asfPrePaycheck,
         "Additional Savings is per Client's Paycheck and Occurs Until the First Retirement."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TRetireAddSavingsMsg::AddSavingsMsg(c.HasSpouse, c.DiffDates, c.CS, c.PayPerYear, c.Freq),
                  QString(c.Expected));
}

TEST(RetireTaxCalcClassTest, HoldsWhatScriptsGiveIt)
{
    int table = 0;
    TRetireTaxCalcClass holder(3);
    // The holder keeps the address it is given, so the table must live as long as it is used
    // through the holder.
    holder.SetTaxTable(&table);
    EXPECT_EQ(holder.TaxTable(), &table);
    EXPECT_EQ(holder.Accounts(), 3);
}

}   // namespace
