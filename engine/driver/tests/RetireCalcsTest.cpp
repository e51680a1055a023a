// The projection case: household dates and counts, the change protocol of
// its setters, the spouse switch, account names and indexes, and the
// handlers that keep the driver out of date after a change.
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/tests/DriverTestSupport.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs a TRetireCalcs through the case object C and checks what a change does to dates, accounts
// and dirty marks. The change tests share a pattern: set up persons or accounts, clear the mark or
// read the table so that nothing is out of date, make one change, then look at the mark before the
// next read, because reading the table calculates again. The helpers add a spouse, savings or
// known income to the running test's case; GoogleTest builds a new fixture for each test, so
// nothing in C carries over.
class RetireCalcs : public ::testing::Test
{
protected:
    TDriverCase C{75};
    TRetireCalcs& Calcs() { return *C.Calcs; }

    // A spouse born 20 May 1966 who retires at aRetireAge at the end of
    // aRetireMonth and lives to aLifeExpectAge.
    void AddSpouse(int aRetireAge, int aRetireMonth, double aLifeExpectAge)
    {
        // The person is filled in before the switch is turned on, so the spouse's dates are in
        // place when the household starts to take them into account.
        TDriverCase::SetupPerson(*Calcs().Spouse(), EncodeDate(1966, 5, 20), aRetireAge, aRetireMonth, aLifeExpectAge);
        Calcs().SetHasSpouse(true);
    }

    TSavingsAct* AddSavings(const QString& aName, TRetireActOwner aOwner)
    {
        TSavingsActValues values;
        values.Name = aName;
        values.ClientSpouse = aOwner;
        // Numbers follow the list's count from 1, while known incomes start at 100 and the lump
        // sums of these tests use 300, so the three kinds stay apart.
        values.ActID = Calcs().SavingsActs().Count() + 1;
        return Calcs().SavingsActs().AddAccount(values);
    }
    TKnownIncomeAct* AddKnownIncome(const QString& aName, TRetireActOwner aOwner)
    {
        TKnownIncomeValues values;
        values.PayValue = Money(500);
        return Calcs().KnownIncomeActs().AddAccount(values, aOwner, 100 + Calcs().KnownIncomeActs().Count(), aName);
    }
};

// ------------------------------------------------------- household dates

TEST_F(RetireCalcs, WithOnePersonEveryHouseholdDateIsTheClients)
{
    TRetirePersonBase& client = *Calcs().Client();
    EXPECT_DATE(Calcs().RetireStartDate(), EncodeDate(2030, 1, 31));
    EXPECT_DATE(Calcs().BothRetiredDate(), client.RetireDate());
    EXPECT_DATE(Calcs().RetireEndDate(), client.RetireLifeExpectDate());
    // The person's own figure leaves out the retirement month, which the case counts as a row,
    // hence one more.
    EXPECT_EQ(Calcs().RetireMonthCount(), client.RetireMonths() + 1);
    EXPECT_EQ(Calcs().HighCS(), csClient);
    EXPECT_EQ(Calcs().GetFirstRetireYear(), 2030);
}

TEST_F(RetireCalcs, ASpouseWhoRetiresFirstStartsTheRetirement)
{
    // Born in 1966, the spouse is 63 in 2029 and retires seven months before the client. The start
    // follows the earlier retirement, the both-retired date the later one, and the end the longer
    // life.
    AddSpouse(63, 6, 90);   // 30 June 2029
    EXPECT_DATE(Calcs().RetireStartDate(), EncodeDate(2029, 6, 30));
    EXPECT_DATE(Calcs().FirstRetiredDate(), EncodeDate(2029, 6, 30));
    EXPECT_DATE(Calcs().BothRetiredDate(), EncodeDate(2030, 1, 31));
    EXPECT_DATE(Calcs().RetireEndDate(), Calcs().Spouse()->RetireLifeExpectDate());
    EXPECT_EQ(Calcs().GetFirstRetireYear(), 2029);
    EXPECT_EQ(Calcs().HighCS(), csSpouse);
    EXPECT_DOUBLE_EQ(Calcs().GetYearsUntilFirstRetire(), Calcs().Spouse()->YearsUntilRetire());
}

TEST_F(RetireCalcs, ACouplesTableHasTheCasesMonthCountSoAReadDoesNotRecalculate)
{
    AddSpouse(63, 6, 88);
    TScriptedAct& a = C.AddAct(u"A"_s, Money(100000));
    C.SetNeed(Money(1000));
    EXPECT_EQ(C.Months().Count(), Calcs().RetireMonthCount());
    EXPECT_DATE(C.Months().Items(0)->Date(), EncodeDate(2029, 6, 30));
    EXPECT_FALSE(C.Values().GetDirty());
    // Taken after the first read, which ran the projection; the second read must leave the count
    // alone.
    const int runs = a.Calculations;
    C.Months();
    EXPECT_EQ(a.Calculations, runs);
}

TEST_F(RetireCalcs, TheMonthCountCountsBothEndMonths)
{
    // Retirement starts with the client in January 2030; the spouse, who
    // retires in June, lives to December 2030, longer than the client.
    AddSpouse(64, 6, 90);
    Calcs().Client()->SetLifeExpectDate(EncodeDate(2030, 9, 30));
    Calcs().Spouse()->SetLifeExpectDate(EncodeDate(2030, 12, 31));
    EXPECT_DATE(Calcs().RetireStartDate(), EncodeDate(2030, 1, 31));
    EXPECT_DATE(Calcs().RetireEndDate(), EncodeDate(2030, 12, 31));
    // January to December 2030 is eleven steps but twelve month ends.
    EXPECT_EQ(Calcs().RetireMonthCount(), 12);
}

TEST_F(RetireCalcs, PersonsOutsideTheListAreRefused)
{
    EXPECT_EQ(Calcs().Persons(0), Calcs().Client());
    EXPECT_EQ(Calcs().Persons(1), Calcs().Spouse());
    // The nearest indexes on either side of the valid 0 and 1.
    for (int index : {-1, 2})
    {
        try
        {
            Calcs().Persons(index);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the other index is still tried.
            ADD_FAILURE() << index;
        }
        catch (const EListError& e)
        {
            EXPECT_EQ(e.Message(), u"Argument out of range"_s);
        }
    }
}

TEST_F(RetireCalcs, ACaseNeedsAPersonKind)
{
    // The default kind is held outside the fixture, so one left registered would let the
    // constructor below succeed and hide the error under test.
    ASSERT_EQ(DefaultRetireCasePersonKind(), nullptr);
    try
    {
        TRetireCalcs calcs(false);
        ADD_FAILURE() << "made without persons";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"No person class is registered for projection cases."_s);
    }
    // The inner block ends the new case before the default is taken away again. The default has to
    // be cleared because it points into C, which goes away with this test.
    SetDefaultRetireCasePersonKind(&C.Kind);
    {
        TRetireCalcs calcs(true);
        EXPECT_TRUE(calcs.Advanced());
        EXPECT_FALSE(calcs.Dirty());
        EXPECT_TRUE(calcs.RetireLifeExpectAutoCalc());
    }
    SetDefaultRetireCasePersonKind(nullptr);
}

// ---------------------------------------------------------------- setters

TEST_F(RetireCalcs, InflationWithinATenThousandthChangesNothing)
{
    Calcs().SetPreRetireInflation(3);
    Calcs().SetRetireInflation(2.5);
    EXPECT_DOUBLE_EQ(Calcs().Client()->PreRetireCOLA(), 3);
    // The case hands its rates on to both persons; the spouse gets them although no spouse is
    // switched on.
    EXPECT_DOUBLE_EQ(Calcs().Spouse()->RetireCOLA(), 2.5);
    Calcs().SetDirty(false);

    // Both values are off by 0.00005, half the tolerance of 0.0001. The stored rate has to stay at
    // 3 as well, or small steps could add up without ever setting the mark.
    Calcs().SetPreRetireInflation(3.00005);
    Calcs().SetRetireInflation(2.49995);
    EXPECT_FALSE(Calcs().Dirty());
    EXPECT_DOUBLE_EQ(Calcs().PreRetireInflation(), 3);

    Calcs().SetPreRetireInflation(3.1);
    EXPECT_TRUE(Calcs().Dirty());
    EXPECT_DOUBLE_EQ(Calcs().Client()->PreRetireCOLA(), 3.1);
}

TEST_F(RetireCalcs, TurningTheSpouseOffMovesSpouseAccountsToTheClientButNotLumpSums)
{
    AddSpouse(65, 6, 90);
    TSavingsAct* spouseSavings = AddSavings(u"Spouse IRA"_s, raoSpouse);
    TSavingsAct* clientSavings = AddSavings(u"Client IRA"_s, raoClient);
    TKnownIncomeAct* spouseIncome = AddKnownIncome(u"Rent"_s, raoSpouse);
    TKnownIncomeAct* jointIncome = AddKnownIncome(u"Annuity"_s, raoBoth);
    TLumpSumAct* lump = Calcs().LumpSumActs().AddAccount(Money(1000), 0, 70, lstClientAge, u"Gift"_s, 300);
    TRetirePersonBase* lumpPerson = lump->Person();
    // The setup above may have set the mark, so it is cleared to leave only the switch to set it.
    Calcs().SetDirty(false);

    Calcs().SetHasSpouse(false);
    EXPECT_TRUE(Calcs().Dirty());
    EXPECT_FALSE(Calcs().Client()->HasSpouse());
    EXPECT_EQ(spouseSavings->ClientSpouse(), raoClient);
    EXPECT_EQ(clientSavings->ClientSpouse(), raoClient);
    EXPECT_EQ(spouseIncome->Owner(), raoClient);
    // Joint income also ends up with the client, since there is no spouse left to share it.
    EXPECT_EQ(jointIncome->Owner(), raoClient);
    EXPECT_EQ(lump->Person(), lumpPerson);
    EXPECT_EQ(Calcs().HighCS(), csClient);
}

// ---------------------------------------------------- names and indexes

TEST_F(RetireCalcs, ANameIsUniqueWhenNoOtherAccountAndNotTheShortfallUsesIt)
{
    AddSavings(u"Brokerage"_s, raoClient);
    AddKnownIncome(u"Rent"_s, raoClient);
    Calcs().LumpSumActs().AddAccount(Money(1000), 0, 70, lstClientAge, u"Gift"_s, 300);

    struct Case
    {
        const char16_t* Name;
        bool Unique;
    } cases[] = {{u"Shortfall", false}, {u"SHORTFALL", false}, {u"brokerage", false}, {u"RENT", false},
                 {u"gift", false},      {u"Gift 2", true},     {u"Savings", true}};
    // Each of the three account lists holds one of the names, and the clashing tries differ from
    // the stored ones in case only, so a comparison that minds case would let them through. "Gift
    // 2" shows that the whole name counts, not its start.
    for (const Case& c : cases)
        EXPECT_EQ(Calcs().IsUniqueActName(QString::fromUtf16(c.Name)), c.Unique)
            << QString::fromUtf16(c.Name).toStdString();
}

TEST_F(RetireCalcs, TheOtherAccountsAreNumberedInOneSequence)
{
    TSavingsAct* s0 = AddSavings(u"S0"_s, raoClient);
    TSavingsAct* s1 = AddSavings(u"S1"_s, raoClient);
    AddKnownIncome(u"K0"_s, raoClient);
    TLumpSumAct* l0 = Calcs().LumpSumActs().AddAccount(Money(1000), 0, 70, lstClientAge, u"L0"_s, 300);
    // The numbering runs on from list to list: two savings take 0 and 1, so the known income gets
    // 2 and the lump sum 3.
    Calcs().SetAccountIndexes();
    EXPECT_EQ(Calcs().SavingsActs().Items(0)->SortOrder(), 0);
    EXPECT_EQ(Calcs().SavingsActs().Items(1)->SortOrder(), 1);
    EXPECT_EQ(Calcs().KnownIncomeActs().Items(0)->SortOrder(), 2);
    EXPECT_EQ(l0->SortOrder(), 3);
    EXPECT_NE(s0, s1);
    EXPECT_TRUE(TRetireCalcs::IsOtherAct(s0));
    EXPECT_TRUE(TRetireCalcs::IsOtherAct(l0));
    EXPECT_FALSE(TRetireCalcs::IsOtherAct(&Calcs().RetireValues().SideFundAct()));
}

// -------------------------------------------------------------- handlers

TEST_F(RetireCalcs, APersonsChangeLeavesTheProjectionOutOfDate)
{
    C.AddAct(u"A"_s, Money(5000));
    C.SetNeed(Money(1000));
    const int months = C.Months().Count();
    ASSERT_FALSE(C.Values().GetDirty());

    Calcs().Client()->SetRetireAgeInt(66);
    // Checked before the next read of the table, which would calculate and clear it. The start
    // moves from January 2030 to January 2031 while the end stays, so twelve rows drop off the
    // front.
    EXPECT_TRUE(C.Values().GetDirty());
    EXPECT_EQ(C.Months().Count(), months - 12);
    EXPECT_DATE(C.Months().Items(0)->Date(), EncodeDate(2031, 1, 31));
}

TEST_F(RetireCalcs, WhileTheManagerIsLockedValuesChangedDoesNothing)
{
    C.AddAct(u"A"_s, Money(5000));
    C.SetNeed(Money(1000));
    C.Months();
    Calcs().ActMgr().Lock();
    // The notice sent under the lock leaves the table clean, and a second one is sent after Unlock
    // to mark it.
    Calcs().ValuesChanged(nullptr);
    EXPECT_FALSE(C.Values().GetDirty());
    Calcs().ActMgr().Unlock();
    Calcs().ValuesChanged(nullptr);
    EXPECT_TRUE(C.Values().GetDirty());
}

TEST_F(RetireCalcs, CalculateInvalidatesThePersonsOtherAccountsAndClearsDirty)
{
    TKnownIncomeAct* rent = AddKnownIncome(u"Rent"_s, raoClient);
    // Calculated first so that its dirty mark is off. Finding it on afterwards shows that the
    // account was invalidated, while the case's own mark is cleared.
    rent->Calculate();
    ASSERT_FALSE(rent->GetDirty());
    Calcs().Changed();
    Calcs().Calculate();
    EXPECT_TRUE(rent->GetDirty());
    EXPECT_FALSE(Calcs().Dirty());
}

TEST_F(RetireCalcs, TheHouseholdIncomeOfAYearIsPayUntilRetirementAndThenTheProjection)
{
    Calcs().Client()->SetPayrollIncome(Money(60000));
    C.AddAct(u"A"_s, Money(500000));
    C.SetNeed(Money(1000));
    C.Months();
    // Before retirement: pay only; the projection has no income that year.
    EXPECT_EQ(Calcs().HouseholdIncomeForYear(2028), Calcs().Client()->AnnualIncomeForYear(2028));
    // Rules out that the equality above holds merely because both sides are zero. The year 2030,
    // in which pay and projection meet, is not covered here.
    EXPECT_GT(Calcs().HouseholdIncomeForYear(2028), Money(0));
    // After the retirement year: the projection's after-tax income only.
    EXPECT_EQ(Calcs().HouseholdIncomeForYear(2031), C.Values().GetTotalIncomeForYear(2031));
    EXPECT_GT(Calcs().HouseholdIncomeForYear(2031), Money(0));
    // The accounts ask through the manager.
    EXPECT_EQ(Calcs().ActMgr().HouseholdIncomeForYear(2031), Calcs().HouseholdIncomeForYear(2031));
}

}   // namespace

namespace {

TEST(RetireCalcsEmpty, AnEmptyCaseReadsWithoutFailing)
{
    // Set before the case is made, so that the case sees 15 June 2026 as today from the start.
    // Clock and person kind are declared ahead of the case and so outlive it, as locals are
    // destroyed in reverse order.
    TFixedClock clock(EncodeDate(2026, 6, 15));
    RegisterNeedModelClasses();
    THouseholdPersonKind kind;
    TRetireCalcs calcs(false, &kind);
    TRetireSavingValues& values = calcs.RetireValues();
    // The read itself is the point: with no accounts and no need, the run has to finish without
    // throwing.
    const int count = values.MonthlyValues().Count();
    EXPECT_GE(count, 0);
    EXPECT_EQ(values.RetireSavingsNeeded(), Money(0));
    EXPECT_FALSE(values.HasShortfall());
    EXPECT_EQ(values.FinalBalanceTotal(), Money(0));
}

}   // namespace
