// Lump sums: the payment date of each trigger and the range of its value,
// growth to the payment, the period and range messages, payment as income
// or as a transfer into another account (with the fallback to income when
// the transfer cannot be made), and the list.
#include "engine/accounts/LumpSumAct.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/rules/RetireActMsgs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A client retiring at the end of this month, 30 June 2026.
struct TRetiree
{
    // The client turned 65 in March 2026, and the 65 and 6 passed here put retirement in June of
    // that year. The payment dates expected in the tests follow from this birth date and
    // retirement month, so changing either moves them.
    TRetiree() : Home(TestToday) { Client = &Home.AddClient(EncodeDate(1961, 3, 14), 65, 6, 90); }
    TTestHousehold Home;
    TTestPerson* Client;
};

// An account that takes transfer deposits; inherited when RMDMethod is 2.
class TDepositAccount : public TCashValueAccount
{
public:
    // The ID and the name are set here because the rest of the class builds on them: the unique
    // name is made from the ID, and GetActName gives back the name that warnings quote.
    TDepositAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, int aActID, const QString& aName)
        : TCashValueAccount(aActMgr, aPerson, 4, rpmAsNeeded, sdsmAtRetirement, 0)
    {
        SetActID(aActID);
        SetName(aName);
    }
    QString ClassName() const override { return QStringLiteral("TDepositAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int /*aIndex*/) override { return GetName(); }
    bool GetSupportsTransferDeposits() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return true; }
    // This is the key a lump sum uses to find its receiving account, for example
    // TDepositAccount_5. Two of these accounts with the same ID would share one key, so each
    // household here gives them different IDs.
    QString GetUniqueName() override { return ClassName() + QStringLiteral("_") + QString::number(GetActID()); }
    int GetRMDMethod() override { return RMDMethod; }
    void Calculate() override
    {
        TCashValueAccount::Calculate();
        CalculateDone();
    }
    // Read on each GetRMDMethod call, so a test can set it after construction. The default 0
    // leaves the account able to receive deposits; 2 makes it refuse them although
    // GetSupportsTransferDeposits still says true.
    int RMDMethod = 0;
};

// Reduces the messages to their texts, in order, so that one comparison with a QStringList checks
// count, order and wording together. No messages gives an empty list.
QStringList Texts(const TRetireActMsgs& aMsgs)
{
    QStringList texts;
    for (const TRetireActMsg* msg : aMsgs)
        texts << msg->Msg();
    return texts;
}

TEST(LumpSumActTest, TriggersGivePaymentMonthEnds)
{
    TRetiree home;
    // The spouse is needed for the lstSpouseDeath case, whose date is taken from her life
    // expectancy.
    TTestPerson& spouse = home.Home.AddSpouse(EncodeDate(1963, 8, 1), 65, 8, 95);
    struct TCase
    {
        int Trigger;
        double Value;
        TDateTime Payment;
    };
    // By age, the client born on 14 March 1961 is 70 in March 2031, so payment falls on 31 March.
    // A date inside a month likewise moves to that month's last day.
    const std::vector<TCase> cases{
        {lstClientAge, 70, EncodeDate(2031, 3, 31)},
        {lstDate, EncodeDate(2031, 3, 15), EncodeDate(2031, 3, 31)},
        // 0 years: the month after the retirement month; 1 year: the month
        // of the first anniversary.
        {lstYearsAfterRetire, 0, EncodeDate(2026, 7, 31)},
        {lstYearsAfterRetire, 1, EncodeDate(2027, 6, 30)},
        {lstClientDeath, 0, LastDayOfMonthDate(home.Client->RetireLifeExpectDate())},
        {lstSpouseDeath, 0, LastDayOfMonthDate(spouse.RetireLifeExpectDate())},
    };
    TLumpSumActs list(&home.Home.Mgr);
    for (const TCase& c : cases)
    {
        // The trigger's value comes before the trigger itself in this call. Both are numbers, so
        // swapping them could go unnoticed by the compiler.
        TLumpSumAct* act = list.AddAccount(Currency(1000), 0, c.Value, c.Trigger, QStringLiteral("Sale"), 1);
        EXPECT_EQ(act->GetPaymentDate(), c.Payment) << c.Trigger << " " << c.Value;
        EXPECT_EQ(act->GetDistRequestEndDate(), c.Payment);
        // The person is the client for each trigger, the spouse's death included.
        EXPECT_EQ(act->Person(), home.Client);
        EXPECT_EQ(act->Errors().Count(), 0) << Texts(act->Errors()).join(' ').toStdString();
    }
}

TEST(LumpSumActTest, TriggerValuesAreHeldToTheirRange)
{
    TRetiree home;
    struct TCase
    {
        int Trigger;
        double Value;
        double Stored;
    };
    // Ages are held to 40 to 99, years after retirement to 0 to 99, and dates to a range of day
    // numbers. A fraction inside the range, such as 66.5, is kept. The two death triggers take no
    // value, so the 12 given to them is stored as 0.
    const std::vector<TCase> cases{
        {lstClientAge, 30, 40},         {lstClientAge, 120, 99}, {lstClientAge, 66.5, 66.5},
        {lstDate, 1000, 40179},         {lstDate, 90000, 73050}, {lstYearsAfterRetire, -3, 0},
        {lstYearsAfterRetire, 150, 99}, {lstClientDeath, 12, 0}, {lstSpouseDeath, 12, 0},
    };
    for (const TCase& c : cases)
    {
        TLumpSumAct act(&home.Home.Mgr, Currency(), 0, 50, c.Trigger, QStringLiteral("Gift"), 1, nullptr);
        // The value is set through the setter after construction with 50, so for ages the stored
        // 40, 99 or 66.5 can only come from this call.
        act.SetTriggerValue(c.Value);
        EXPECT_DOUBLE_EQ(act.TriggerValue(), c.Stored) << c.Trigger << " " << c.Value;
    }
    // Created with a value out of range: the same rule.
    TLumpSumAct created(&home.Home.Mgr, Currency(), 0, 30, lstClientAge, QStringLiteral("Gift"), 1, nullptr);
    EXPECT_DOUBLE_EQ(created.TriggerValue(), 40);
}

TEST(LumpSumActTest, UnassignedTriggerRaisesItsMessage)
{
    TRetiree home;
    // The constructor accepts the unknown trigger 7 without complaint; the exception comes from
    // Calculate, where a payment date has to be worked out.
    TLumpSumAct act(&home.Home.Mgr, Currency(100), 0, 0, 7, QStringLiteral("Odd"), 1, nullptr);
    try
    {
        act.Calculate();
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Starting trigger for cash infusion (7) is unassigned"));
    }
    // The calculating flag must be cleared on the way out through an exception too, otherwise the
    // account would go on looking busy after the failure.
    EXPECT_FALSE(act.Calculating());
}

TEST(LumpSumActTest, GrowthCountsTheFirstsOfJanuaryUntilPaid)
{
    TRetiree home;
    struct TCase
    {
        double Growth;
        TDateTime Date;
        Currency Amount;
    };
    // Growth is applied once for each 1 January passed, not by elapsed time: 10 January 2027
    // already earns a full 3 percent after about half a year, while December 2026 earns nothing.
    // Negative growth compounds in the same way: 10,000 x 0.98 x 0.98 = 9,604.
    const std::vector<TCase> cases{
        // Five 1 January dates, 2027 to 2031: 10,000.00 x 1.03^5.
        {3, EncodeDate(2031, 3, 15), Currency::FromString(QStringLiteral("11592.74"))},
        {3, EncodeDate(2026, 12, 20), Currency(10000)},   // none yet
        {3, EncodeDate(2027, 1, 10), Currency(10300)},
        {0, EncodeDate(2031, 3, 15), Currency(10000)},
        {-2, EncodeDate(2028, 2, 1), Currency::FromString(QStringLiteral("9604.00"))},
    };
    for (const TCase& c : cases)
    {
        TLumpSumAct act(&home.Home.Mgr, Currency(10000), c.Growth, c.Date, lstDate, QStringLiteral("Sale"), 1, nullptr);
        EXPECT_EQ(act.GetLumpSumValue(), c.Amount) << c.Growth << " " << DateToStr(c.Date).toStdString();
    }
}

TEST(LumpSumActTest, PeriodMessagesAndTheMoveToRetirement)
{
    TRetiree home;
    const QString prior = QStringLiteral(
        "Lump sum distribution occurs prior to the start of retirement and is not taken into consideration");
    const QString after =
        QStringLiteral("Lump sum distribution occurs after retirement and is not taken into consideration");
    struct TCase
    {
        TDateTime Date;
        bool MoveToStart;
        TDateTime Payment;
        QStringList Messages;
    };
    // 20 June pays on 30 June, one day before income starts, so it is an error unless the move is
    // allowed, which puts it at 31 July. The move only helps dates that are too early: the payment
    // in 2099 stays where it is and still gets its message.
    const std::vector<TCase> cases{
        // Income starts the month after the retirement month.
        {EncodeDate(2026, 6, 20), false, EncodeDate(2026, 6, 30), {prior}},
        {EncodeDate(2026, 6, 20), true, EncodeDate(2026, 7, 31), {}},
        {EncodeDate(2026, 7, 1), false, EncodeDate(2026, 7, 31), {}},
        {EncodeDate(2099, 1, 1), true, EncodeDate(2099, 1, 31), {after}},
    };
    for (const TCase& c : cases)
    {
        TLumpSumAct act(&home.Home.Mgr, Currency(500), 0, c.Date, lstDate, QStringLiteral("Bonus"), 1, nullptr);
        // Set before the first question about the date, since both the payment date and the
        // messages depend on it.
        act.SetMovePreRetireEventToStart(c.MoveToStart);
        EXPECT_EQ(act.GetPaymentDate(), c.Payment) << DateToStr(c.Date).toStdString();
        EXPECT_EQ(Texts(act.Errors()), c.Messages);
        for (const TRetireActMsg* msg : act.Errors())
        {
            EXPECT_EQ(msg->MsgType(), rmtError);
            EXPECT_EQ(msg->ActName(), QStringLiteral("Bonus"));
        }
    }
}

TEST(LumpSumActTest, AmountBeyondMoneyBecomesZeroWithOneWarning)
{
    TRetiree home;
    // Growth of 1e6 percent multiplies the amount by 10,001 at each 1 January. There are 19 of
    // them from 2027 to 2045, which takes a million far beyond what Currency can hold.
    TLumpSumAct act(&home.Home.Mgr, Currency(1000000), 1e6, EncodeDate(2045, 6, 1), lstDate, QStringLiteral("Huge"), 1,
                    nullptr);
    const QString warning = QStringLiteral("Calculation value for lump sum account 'Huge' is beyond the range. "
                                           "Distribution value will be zero. Please check account settings.");
    // Asking for the value runs the calculation, which returns zero and leaves a warning instead
    // of throwing.
    EXPECT_EQ(act.GetLumpSumValue(), Currency());
    ASSERT_EQ(act.Errors().Count(), 1);
    EXPECT_EQ(act.Errors()[0]->MsgType(), rmtWarning);
    EXPECT_EQ(act.Errors()[0]->Msg(), warning);

    // Forces a new calculation with the same settings. It fails again and still gives zero, but
    // the messages start empty and the warning is not repeated.
    act.Invalidate();
    EXPECT_EQ(act.GetLumpSumValue(), Currency());
    EXPECT_EQ(act.Errors().Count(), 0);   // said once

    // At 1 percent the 19 steps give about 1,208,000, which fits. This success is what resets the
    // memory of the warning, so the next failure is reported afresh.
    act.SetGrowth(1);   // a calculation that succeeds ...
    EXPECT_GT(act.GetLumpSumValue(), Currency(1000000));
    act.SetGrowth(1e6);   // ... lets the warning be given again
    EXPECT_EQ(act.GetLumpSumValue(), Currency());
    EXPECT_EQ(Texts(act.Errors()), QStringList{warning});
}

TEST(LumpSumActTest, NormalDistributionPaysInThePaymentMonth)
{
    TRetiree home;
    TLumpSumAct act(&home.Home.Mgr, Currency(8000), 0, EncodeDate(2027, 2, 10), lstDate, QStringLiteral("Policy"), 1,
                    nullptr);
    EXPECT_FALSE(act.GetHasTransfers());
    std::vector<Currency> paid;
    for (TDateTime date : {EncodeDate(2027, 1, 31), EncodeDate(2027, 2, 28), EncodeDate(2027, 3, 31)})
    {
        TRetirePersonMonth month = MonthAt(date);
        // Starts at -1 so that the check for 0 proves RequestFunds wrote the taxable amount, in
        // the months without a payment as well.
        double taxable = -1;
        paid.push_back(act.RequestFunds(month, taxable));
        EXPECT_EQ(taxable, 0);
        TRetireActTxs txs;
        act.AddMonthTransfers(month, txs);
        EXPECT_EQ(txs.Count(), 0);
    }
    EXPECT_EQ(paid, (std::vector<Currency>{Currency(), Currency(8000), Currency()}));
    // Each requested month leaves a record, even when nothing is paid, so index 1 is February. The
    // payment is booked as a required distribution.
    ASSERT_EQ(act.MonthlyValues().Count(), 3);
    EXPECT_EQ(act.MonthlyValues()[1]->Dist(rartRequired), Currency(8000));
    EXPECT_EQ(act.MonthlyValues()[1]->Balance(), Currency());
}

TEST(LumpSumActTest, DepositGoesIntoTheReceivingAccount)
{
    TRetiree home;
    // Declared before the list, so it is destroyed after it: the lump sum that points to this
    // account goes first.
    TDepositAccount savings(&home.Home.Mgr, home.Client, 5, QStringLiteral("Brokerage"));
    TLumpSumActs list(&home.Home.Mgr);
    TLumpSumAct* act = list.AddAccount(Currency(20000), 0, EncodeDate(2028, 5, 5), lstDate, QStringLiteral("House"), 1);
    act->SetDistMethod(lsdmDeposit);
    act->SetDistActUniqueName(QStringLiteral("tdepositaccount_5"));   // without regard to case

    EXPECT_TRUE(act->GetHasTransfers());
    EXPECT_EQ(act->Errors().Count(), 0);
    EXPECT_EQ(act->DistAct(), &savings);
    // The name returned is the receiving account's own spelling, not the lower-case text that was
    // set.
    EXPECT_EQ(act->GetDistActName(), QStringLiteral("TDepositAccount_5"));

    TRetirePersonMonth month = MonthAt(EncodeDate(2028, 5, 31));
    double taxable = 0;
    // Money that is transferred must not be counted as income too, so the request yields zero and
    // the whole amount appears in the transaction that AddMonthTransfers adds.
    EXPECT_EQ(act->RequestFunds(month, taxable), Currency());
    TRetireActTxs txs;
    act->AddMonthTransfers(month, txs);
    ASSERT_EQ(txs.Count(), 1);
    // The single transaction is written from the paying side: it is not a deposit, and it names
    // the lump sum as source and the savings account as target.
    EXPECT_FALSE(txs[0]->IsDeposit());
    EXPECT_EQ(txs[0]->FromAccount(), act);
    EXPECT_EQ(txs[0]->ToAccount(), &savings);
    EXPECT_EQ(txs[0]->Amount(), Currency(20000));
    EXPECT_EQ(txs[0]->Date(), EncodeDate(2028, 5, 31));
    ASSERT_EQ(act->MonthlyValues().Count(), 1);
    // The month's record shows the amount as a transfer and leaves the required distribution at
    // zero, the reverse of a normal payment.
    EXPECT_EQ(act->MonthlyValues()[0]->Dist(rartTransfer), Currency(20000));
    EXPECT_EQ(act->MonthlyValues()[0]->Dist(rartRequired), Currency());

    // Another month: nothing moves.
    TRetireActTxs none;
    TRetirePersonMonth june = MonthAt(EncodeDate(2028, 6, 30));
    act->AddMonthTransfers(june, none);
    EXPECT_EQ(none.Count(), 0);
}

TEST(LumpSumActTest, ReceivingAccountGoneAfterTheCalculationIsNotPaidInto)
{
    TRetiree home;
    // Held by a unique_ptr so that the account can be destroyed in the middle of the test.
    auto savings = std::make_unique<TDepositAccount>(&home.Home.Mgr, home.Client, 5, QStringLiteral("Brokerage"));
    TLumpSumActs list(&home.Home.Mgr);
    TLumpSumAct* act = list.AddAccount(Currency(700), 0, EncodeDate(2028, 5, 5), lstDate, QStringLiteral("House"), 1);
    act->SetDistMethod(lsdmDeposit);
    act->SetDistActUniqueName(savings->GetUniqueName());
    // Makes the lump sum find its receiver while it still exists; only then does the reset below
    // test a receiver that disappears later.
    EXPECT_TRUE(act->GetHasTransfers());
    savings.reset();

    TRetirePersonMonth month = MonthAt(EncodeDate(2028, 5, 31));
    double taxable = 0;
    // The request falls back to income and pays the full 700. The month's transfers must then stay
    // empty, or the same money would be paid twice.
    EXPECT_EQ(act->RequestFunds(month, taxable), Currency(700));
    TRetireActTxs txs;
    act->AddMonthTransfers(month, txs);
    EXPECT_EQ(txs.Count(), 0);
    EXPECT_EQ(Texts(act->Errors()),
              QStringList{QStringLiteral(
                  "Unable to transfer funds: account not found. The normal distribution method will be used.")});
}

TEST(LumpSumActTest, DepositInTheFirstRetirementMonthIsAccepted)
{
    // A deposit lands in the retirement month itself, from the first
    // calculation on; paid as income, the same date is before retirement.
    TRetiree home;
    TDepositAccount savings(&home.Home.Mgr, home.Client, 5, QStringLiteral("Brokerage"));
    TLumpSumActs list(&home.Home.Mgr);
    TLumpSumAct* act = list.AddAccount(Currency(100), 0, EncodeDate(2026, 6, 20), lstDate, QStringLiteral("Gift"), 1);
    act->SetDistMethod(lsdmDeposit);
    act->SetDistActUniqueName(savings.GetUniqueName());
    act->Calculate();
    EXPECT_EQ(act->Errors().Count(), 0);
    EXPECT_EQ(act->GetPaymentDate(), EncodeDate(2026, 6, 30));
    // A second calculation must agree with the first, so the outcome may not depend on what an
    // earlier run left behind.
    act->Calculate();
    EXPECT_EQ(act->Errors().Count(), 0);

    // The same date paid as income falls on 30 June, before income starts in July, so one error
    // appears.
    act->SetDistMethod(lsdmNormal);
    act->Calculate();
    EXPECT_EQ(act->Errors().Count(), 1);
}

TEST(LumpSumActTest, FailedTransferWarnsAndPaysNormally)
{
    TRetiree home;
    TDepositAccount inherited(&home.Home.Mgr, home.Client, 5, QStringLiteral("Inherited IRA"));
    inherited.RMDMethod = 2;
    TTestAccount checking(&home.Home.Mgr, home.Client);   // takes no transfers
    checking.SetActID(6);
    checking.SetName(QStringLiteral("Checking"));
    TLumpSumActs list(&home.Home.Mgr);

    const QString tail = QStringLiteral(" The normal distribution method will be used.");
    struct TCase
    {
        QString Target;
        QString Warning;
    };
    // The first two accounts are found but refuse, one for its RMDMethod of 2 and one because it
    // takes no transfers, and the warning quotes their display names. An unknown key and an empty
    // one both count as not found.
    const std::vector<TCase> cases{
        {QStringLiteral("TDepositAccount_5"),
         QStringLiteral("Unable to transfer to \"Inherited IRA\", the account does not accept transfers.") + tail},
        {checking.GetUniqueName(),
         QStringLiteral("Unable to transfer to \"Checking\", the account does not accept transfers.") + tail},
        {QStringLiteral("TSavingsAct_99"), QStringLiteral("Unable to transfer funds: account not found.") + tail},
        {QString(), QStringLiteral("Unable to transfer funds: account not found.") + tail},
    };
    for (const TCase& c : cases)
    {
        TLumpSumAct* act =
            list.AddAccount(Currency(3000), 0, EncodeDate(2027, 9, 9), lstDate, QStringLiteral("Estate"), 1);
        act->SetDistMethod(lsdmDeposit);
        act->SetDistActUniqueName(c.Target);
        EXPECT_FALSE(act->GetHasTransfers()) << c.Target.toStdString();
        // lsdmDeposit was set, yet the method in effect is the normal one. The 3,000 is therefore
        // paid as income below and no transfer is made.
        EXPECT_EQ(act->EffectiveDistMethod(), lsdmNormal);
        ASSERT_EQ(act->Errors().Count(), 1);
        EXPECT_EQ(act->Errors()[0]->MsgType(), rmtWarning);
        EXPECT_EQ(act->Errors()[0]->Msg(), c.Warning);
        EXPECT_EQ(act->GetDistActName(), QString());

        TRetirePersonMonth month = MonthAt(EncodeDate(2027, 9, 30));
        double taxable = 0;
        EXPECT_EQ(act->RequestFunds(month, taxable), Currency(3000));
        TRetireActTxs txs;
        act->AddMonthTransfers(month, txs);
        EXPECT_EQ(txs.Count(), 0);
        // Each pass removes its lump sum, so the next case starts with an empty list and can use
        // ID 1 again.
        list.Remove(act);
    }
}

TEST(LumpSumActTest, ReceivingAccountsExcludeSideFundInheritedAndRefusing)
{
    TRetiree home;
    TDepositAccount savings(&home.Home.Mgr, home.Client, 5, QStringLiteral("Brokerage"));
    TDepositAccount inherited(&home.Home.Mgr, home.Client, 6, QStringLiteral("Inherited IRA"));
    inherited.RMDMethod = 2;
    TTestAccount checking(&home.Home.Mgr, home.Client);

    class TSideFund : public TTestAccount
    {
    public:
        using TTestAccount::TTestAccount;
        // The side fund says it accepts deposits, so only its type, ratSideFund, can be what keeps
        // it out of the candidates.
        bool GetSupportsTransferDeposits() override { return true; }
    } sideFund(&home.Home.Mgr, nullptr, ratSideFund);

    TLumpSumActs list(&home.Home.Mgr);
    list.AddDefault(1);
    TRetireAccounts candidates(&home.Home.Mgr);
    list.GetDistDepositActs(candidates);
    ASSERT_EQ(candidates.Count(), 1);
    EXPECT_EQ(candidates[0], &savings);
}

TEST(LumpSumActTest, TextsAndKind)
{
    TRetiree home;
    struct TCase
    {
        int Trigger;
        double Value;
        QString Text;
    };
    // 70.125 has an exact binary form, so it is a true tie and shows that halves round up, to
    // 70.13. Years are shown without decimals, and a death trigger has no value to show.
    const std::vector<TCase> cases{
        {lstClientAge, 70.125, QStringLiteral("70.13")},
        {lstYearsAfterRetire, 3, QStringLiteral("3")},
        {lstDate, EncodeDate(2031, 3, 15), DateToStr(EncodeDate(2031, 3, 15))},
        {lstClientDeath, 0, QStringLiteral("N/A")},
    };
    for (const TCase& c : cases)
    {
        TLumpSumAct act(&home.Home.Mgr, Currency(), 0, c.Value, c.Trigger, QStringLiteral("A"), 4, nullptr);
        EXPECT_EQ(act.GetTriggerValueText(), c.Text);
        // This leans on the numbers of the enumerators: age and date must be the triggers below 2,
        // so renumbering them breaks the check.
        EXPECT_EQ(act.TriggerIsAgeOrDate(), c.Trigger < 2);
        EXPECT_EQ(act.GetUniqueName(), QStringLiteral("TLumpSumAct_4"));
        EXPECT_EQ(act.RetireAccountType(), ratCashInfusion);
        EXPECT_FALSE(act.GetHasRetireBalance());
        EXPECT_FALSE(act.AllowReRequest());
    }
}

TEST(LumpSumActsTest, DefaultsAssignAndMonthsOutOfDate)
{
    TRetiree home;
    TLumpSumActs list(&home.Home.Mgr);
    TLumpSumAct* first = list.AddDefault(21);
    EXPECT_EQ(first->Name(), QStringLiteral("New Lump Sum Account #1"));
    // The number in a default name counts the accounts in the list; it does not come from the ID,
    // which is 22 here.
    EXPECT_EQ(list.AddDefault(22)->Name(), QStringLiteral("New Lump Sum Account #2"));
    EXPECT_EQ(first->Trigger(), lstClientAge);
    EXPECT_DOUBLE_EQ(first->TriggerValue(), 72);
    EXPECT_EQ(first->DistValue(), Currency());
    EXPECT_DOUBLE_EQ(first->Growth(), 0);
    EXPECT_EQ(first->GetActID(), 21);

    first->SetDistValue(Currency(2500));
    // The trigger has to change before the value. While it is still lstClientAge, a date's day
    // number would be cut to 99.
    first->SetTrigger(lstDate);
    first->SetTriggerValue(EncodeDate(2030, 4, 4));
    TLumpSumActs copy(&home.Home.Mgr);
    copy.AddDefault(99);
    // Assign replaces what the list held: the account with ID 99 is gone, and the two copies keep
    // their IDs and settings but name the new list as their own.
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0]->GetActID(), 21);
    EXPECT_EQ(copy[0]->DistValue(), Currency(2500));
    EXPECT_EQ(copy[0]->GetPaymentDate(), EncodeDate(2030, 4, 30));
    EXPECT_EQ(copy[0]->List(), &copy);

    // One payment month: one record is up to date, two are not.
    EXPECT_FALSE(list.GetMonthsOutOfDate());   // no records yet
    TRetirePersonMonth month = MonthAt(EncodeDate(2030, 4, 30));
    double taxable = 0;
    first->RequestFunds(month, taxable);
    EXPECT_FALSE(list.GetMonthsOutOfDate());
    TRetirePersonMonth next = MonthAt(EncodeDate(2030, 5, 31));
    // May pays nothing, but the request still adds a second record, and that is enough to put the
    // list out of date.
    first->RequestFunds(next, taxable);
    EXPECT_TRUE(list.GetMonthsOutOfDate());
}

}   // namespace
