// The account base: registration, the change protocol of its setters,
// copying, names, the refused operations, balances at a date, the start of
// distributions and the level payment that runs a balance down to the
// owner's life expectancy.
#include "engine/accounts/RetireAccount.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Stands in for a real plan type so that a test can give an account a contribution limit class. It
// overrides the ID, name and type; the limits themselves come from the base class.
class TPlanTestFund : public TBaseRetireFundType
{
public:
    // Read back through ContribLimitClassID and the name through ContribLimitClassName, so the
    // expectations in the tests below must change together with these two values.
    int ID() const override { return 9001; }
    QString FundName() const override { return QStringLiteral("Test Plan"); }
    TDCFundType FundType() const override { return dcft401a; }
};

// A client retiring at 65 at the end of June 2026 (this month), with a
// spouse in the household or not.
struct THome
{
    // The client is born on 14 March 1961 and reaches 65 in 2026, with June as the retirement
    // month. The tests build their dates on that, for example month records starting at the end of
    // May or June 2026.
    explicit THome(bool aMarried = false, double aLifeExpectAge = 90)
        : Home(TestToday), Client(Home.AddClient(EncodeDate(1961, 3, 14), 65, 6, aLifeExpectAge))
    {
        // Added after the client and reached through Home.Spouse, since this struct keeps a
        // reference to the client alone. Without the flag, Home.Spouse must not be used as an
        // owner.
        if (aMarried)
            Home.AddSpouse(EncodeDate(1963, 9, 2), 65, 9, 92);
    }
    // Must stay declared before Client: members are initialized in order of declaration, and
    // Client is bound to the person that Home.AddClient returns.
    TTestHousehold Home;
    TTestPerson& Client;
};

// Constructing an account is enough to enter it in two lists, the manager's and the owner's. The
// test then checks that the helper objects inside the account point back to the right account and
// manager.
TEST(RetireAccountTest, ConstructionRegistersWithManagerAndOwner)
{
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    // An account has no ID of its own until SetActID gives it one; -1 marks that state.
    EXPECT_EQ(act.GetActID(), -1);
    EXPECT_EQ(act.ActMgr(), &h.Home.Mgr);
    EXPECT_EQ(act.Person(), &h.Client);
    EXPECT_TRUE(h.Home.Mgr.IsValidAct(&act));
    EXPECT_TRUE(h.Client.Accounts().ContainsAct(&act));
    EXPECT_EQ(act.MonthlyValues().Account(), &act);
    EXPECT_EQ(act.PreRetireValues().ActMgr(), &h.Home.Mgr);
    // No fund class has been set yet, and the name must still be readable in that state.
    EXPECT_EQ(act.ContribLimitClassName(), QStringLiteral("None"));
    EXPECT_TRUE(act.GetUsesPerson(csClient));
    EXPECT_FALSE(act.GetUsesPerson(csSpouse));

    // Neither a manager nor an owner is required. Such an account belongs to no person, so both
    // person checks are false and the suffix is empty instead of failing on the null owner.
    TTestAccount household(nullptr, nullptr);
    EXPECT_FALSE(household.GetUsesPerson(csClient));
    EXPECT_EQ(household.GetPersonSuffix(), QString());
}

// One row for each setter under test. The three steps run in order on the same account, so SetSame
// and SetOther are both measured against the value that Prepare stored.
struct TSetterCase
{
    const char* Name;
    std::function<void(TTestAccount&)> Prepare;   // sets the stored value without counting
    std::function<void(TTestAccount&)> SetSame;   // equal within the tolerance
    std::function<void(TTestAccount&)> SetOther;
};

// The change protocol: a setter given an equal value does nothing at all, while a different value
// marks the account dirty, drops its month records and sends one notice each to the account and
// its owner.
TEST(RetireAccountTest, SettersNotifyOnlyOnChange)
{
    // The rows lie on both sides of the tolerance: 2.00009 against 2.0 is no change, 2.0002 is
    // one. Currency counts ten-thousandths of a dollar, so 50000050 is $5,000.005, half a cent
    // above the stored $5,000 and still equal, while 500002 cents is two cents above and a change.
    // Target names are compared without regard to case.
    const std::vector<TSetterCase> cases = {
        {"start age", [](TTestAccount& a) { a.SetTaxTransferStartAge(70); },
         [](TTestAccount& a) { a.SetTaxTransferStartAge(70); }, [](TTestAccount& a) { a.SetTaxTransferStartAge(71); }},
        {"pre-transfer increase", [](TTestAccount& a) { a.SetTaxTransferPreTransIncrease(2.0); },
         [](TTestAccount& a) { a.SetTaxTransferPreTransIncrease(2.00009); },
         [](TTestAccount& a) { a.SetTaxTransferPreTransIncrease(2.0002); }},
        {"years", [](TTestAccount& a) { a.SetTaxTransferYears(5); }, [](TTestAccount& a) { a.SetTaxTransferYears(5); },
         [](TTestAccount& a) { a.SetTaxTransferYears(6); }},
        {"transfer increase", [](TTestAccount& a) { a.SetTaxTransferTransIncrease(3.0); },
         [](TTestAccount& a) { a.SetTaxTransferTransIncrease(3.00005); },
         [](TTestAccount& a) { a.SetTaxTransferTransIncrease(3.001); }},
        {"bracket", [](TTestAccount& a) { a.SetTaxTransferBracket(22); },
         [](TTestAccount& a) { a.SetTaxTransferBracket(22.00005); },
         [](TTestAccount& a) { a.SetTaxTransferBracket(24); }},
        {"dollar", [](TTestAccount& a) { a.SetTaxTransferDollar(Currency(5000)); },
         [](TTestAccount& a) { a.SetTaxTransferDollar(Currency::FromRaw(50000050)); },
         [](TTestAccount& a) { a.SetTaxTransferDollar(Cents(500002)); }},
        {"method", [](TTestAccount& a) { a.SetTaxTransferMethod(rttmTaxBracketLimit); },
         [](TTestAccount& a) { a.SetTaxTransferMethod(rttmTaxBracketLimit); },
         [](TTestAccount& a) { a.SetTaxTransferMethod(rttmMinAnnualDist); }},
        {"has transfer", [](TTestAccount& a) { a.SetHasTaxTransfer(true); },
         [](TTestAccount& a) { a.SetHasTaxTransfer(true); }, [](TTestAccount& a) { a.SetHasTaxTransfer(false); }},
        {"target", [](TTestAccount& a) { a.SetTaxTransferTargetInternalName(QStringLiteral("TRoth_1")); },
         [](TTestAccount& a) { a.SetTaxTransferTargetInternalName(QStringLiteral("troth_1")); },
         [](TTestAccount& a) { a.SetTaxTransferTargetInternalName(QStringLiteral("TRoth_2")); }},
    };
    for (const TSetterCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        THome h;
        int ownerNotices = 0;
        // The owner passes an account's change on under its own name: the sender is the person,
        // not the account that changed.
        h.Client.SetOnAccountChanged(TNotifyEvent(
            nullptr,
            [&](void* aSender) {
                EXPECT_EQ(aSender, &h.Client);
                ++ownerNotices;
            },
            "owner"));
        TTestAccount act(&h.Home.Mgr, &h.Client);
        c.Prepare(act);
        // Prepare may itself have marked the account dirty and counted notices, so the flag is
        // cleared here and the counters are read afterwards, as starting points.
        act.MarkClean();
        // Stands for a calculated result. Whether this record survives shows if the setter threw
        // the month records away.
        act.MonthlyValues().AddMonth(1, Currency(), Currency(10), 65, EncodeDate(2026, 6, 30));
        const int before = act.ChangeNotices;
        const int ownerBefore = ownerNotices;

        // Nothing may move here: a notice for an equal value would discard results and force a
        // needless new calculation.
        c.SetSame(act);
        EXPECT_EQ(act.ChangeNotices, before);
        EXPECT_EQ(ownerNotices, ownerBefore);
        EXPECT_FALSE(act.Dirty());
        EXPECT_EQ(act.MonthlyValues().Count(), 1);

        // Exactly one more of each notice, since a setter that reported twice would pass a check
        // for mere growth.
        c.SetOther(act);
        EXPECT_EQ(act.ChangeNotices, before + 1);
        EXPECT_EQ(ownerNotices, ownerBefore + 1);
        EXPECT_TRUE(act.Dirty());
        EXPECT_EQ(act.MonthlyValues().Count(), 0);
        // The handler holds a reference to ownerNotices, which is destroyed before h. Taking the
        // handler off keeps the household's destruction from calling it with a dead counter.
        h.Client.SetOnAccountChanged({});
    }
}

// The counterpart of the test above: these properties do not enter the change protocol, so setting
// them must leave a clean account clean.
TEST(RetireAccountTest, PlainPropertiesAreStoredWithoutNotice)
{
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    act.MarkClean();
    act.SetName(QStringLiteral("IRA"));
    act.SetTag(4);
    act.SetSortOrder(2);
    act.SetActID(9);
    act.SetFootnote(QStringLiteral("note"));
    act.SetPaycheckActType(3);
    // The start date, the start years and the disabled flag belong to the tax transfer as well,
    // yet unlike the transfer's start age they are stored silently.
    act.SetTaxTransferStartDate(EncodeDate(2030, 1, 31));
    act.SetTaxTransferStartYears(4);
    act.SetTaxTransferDisabled(true);
    EXPECT_EQ(act.ChangeNotices, 0);
    EXPECT_FALSE(act.Dirty());
    EXPECT_EQ(act.GetName(), QStringLiteral("IRA"));
    EXPECT_EQ(act.GetActID(), 9);
}

// Three ways to mark an account dirty that differ in what they clear and whom they tell:
// ResetRequests, Invalidate and a change that comes in through the contribution limits.
TEST(RetireAccountTest, ChangeInvalidateAndResetClearWhatTheyShould)
{
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    // Gives both stores one entry and a clean flag, so that each call below starts from the same
    // state and whatever is left afterwards shows what the call cleared.
    auto fill = [&] {
        act.MarkClean();
        act.MonthlyValues().AddMonth(1, Currency(), Currency(10), 65, EncodeDate(2026, 6, 30));
        act.PreRetireValues().ItemizedValues().Add(EncodeDate(2026, 5, 31), Currency(10));
    };
    fill();
    // Drops the month records but keeps the pre-retirement entries, and sends no notice.
    act.ResetRequests();
    EXPECT_TRUE(act.Dirty());
    EXPECT_EQ(act.MonthlyValues().Count(), 0);
    EXPECT_EQ(act.PreRetireValues().ItemizedValues().Count(), 1);
    EXPECT_EQ(act.ChangeNotices, 0);

    fill();
    // Goes further than ResetRequests: the pre-retirement entries are cleared as well.
    act.Invalidate();
    EXPECT_TRUE(act.Dirty());
    EXPECT_EQ(act.MonthlyValues().Count(), 0);
    EXPECT_EQ(act.PreRetireValues().ItemizedValues().Count(), 0);

    // A change of the contribution limits is a change of the account.
    TPlanTestFund fund;
    act.MarkClean();
    // The fund class is set on the contribution info, not on the account, and the change must
    // still reach the account. A count of 1 also shows that the Invalidate above sent no notice.
    act.ContribInfo().SetFundClass(&fund);
    EXPECT_EQ(act.ChangeNotices, 1);
    EXPECT_TRUE(act.Dirty());
    EXPECT_EQ(act.ContribLimitClassName(), QStringLiteral("Test Plan"));
    EXPECT_EQ(act.ContribLimitClassID(), 9001);
}

// Leftovers of an earlier run are planted first: a note, an error, the disabled flag and a
// pre-retirement entry. A calculation must remove them, or one run's messages would show up in the
// next.
TEST(RetireAccountTest, CalculateResetsRunStateAndFollowsSettings)
{
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    act.Notes() << QStringLiteral("old");
    act.Errors().Add(rmtWarning, act.GetName(), QStringLiteral("old"));
    act.SetTaxTransferDisabled(true);
    act.PreRetireValues().ItemizedValues().Add(EncodeDate(2026, 5, 31), Currency(10));
    // Set on the manager, not on the account. The account takes it over when it calculates, and
    // the one setting reaches both the employee and the ER flag below.
    h.Home.Mgr.Settings().SetIndexContribLimits(true);

    // A newly made account is dirty, so the first question asked of it is what starts the
    // calculation.
    EXPECT_TRUE(act.Dirty());
    act.GetDistStartDate();   // a dirty account calculates first
    EXPECT_EQ(act.Calculations, 1);
    EXPECT_TRUE(act.Notes().isEmpty());
    EXPECT_EQ(act.Errors().Count(), 0);
    EXPECT_FALSE(act.TaxTransferDisabled());
    EXPECT_EQ(act.PreRetireValues().ItemizedValues().Count(), 0);
    EXPECT_TRUE(act.ContribInfo().IndexContribLimits());
    EXPECT_TRUE(act.ContribInfo().IndexERContribLimits());
    // The account is clean now, so two further questions are answered from the calculation already
    // made and the count stays at 1.
    act.GetDistStartDate();
    act.GetDistRequestStartDate();
    EXPECT_EQ(act.Calculations, 1);
}

// Assign copies what describes the account, such as its ID, name, transfer settings, notes and
// errors. The owner and the month records stay the target's own.
TEST(RetireAccountTest, AssignCopiesValuesButNotOwnership)
{
    THome h(true);
    TTestAccount source(&h.Home.Mgr, &h.Client);
    // Owned by the spouse while the source is the client's, so that a copied owner would be
    // noticed below.
    TTestAccount target(&h.Home.Mgr, h.Home.Spouse.get());
    source.SetActID(5);
    source.SetName(QStringLiteral("Brokerage"));
    source.SetTaxTransferDollar(Currency(2500));
    source.SetTaxTransferTargetInternalName(QStringLiteral("TRoth_2"));
    source.SetTaxTransferMethod(rttmMinAnnualDist);
    source.Notes() << QStringLiteral("a note");
    source.Errors().Add(rmtInfo, QStringLiteral("Brokerage"), QStringLiteral("info"));
    source.MonthlyValues().AddMonth(1, Currency(), Currency(10), 65, EncodeDate(2026, 6, 30));

    target.Assign(source);
    EXPECT_EQ(target.GetActID(), 5);
    EXPECT_EQ(target.GetName(), QStringLiteral("Brokerage"));
    EXPECT_EQ(target.TaxTransferDollar(), Currency(2500));
    EXPECT_EQ(target.TaxTransferTargetInternalName(), QStringLiteral("TRoth_2"));
    EXPECT_EQ(target.TaxTransferMethod(), rttmMinAnnualDist);
    EXPECT_EQ(target.Notes(), source.Notes());
    ASSERT_EQ(target.Errors().Count(), 1);
    // The error entry is a copy: different pointers show that the two lists do not share one
    // object, so clearing one list cannot take the entry from the other.
    EXPECT_NE(target.Errors().First(), source.Errors().First());
    EXPECT_EQ(target.Person(), h.Home.Spouse.get());
    // The source had one month record. It is not carried over, since results belong to the account
    // that was calculated.
    EXPECT_EQ(target.MonthlyValues().Count(), 0);

    target.Assign(target);   // itself: nothing happens
    EXPECT_EQ(target.GetActID(), 5);
}

// The internal name is built from the class name, the ID and an S for the spouse's accounts. The
// person suffix is the text shown to users and depends on whether the household has two people.
TEST(RetireAccountTest, InternalNameAndPersonSuffix)
{
    THome h(true);
    TTestAccount clients(&h.Home.Mgr, &h.Client);
    TTestAccount spouses(&h.Home.Mgr, h.Home.Spouse.get());
    TTestAccount household(&h.Home.Mgr, nullptr);
    // The same ID on purpose: the S alone keeps the spouse's account apart, while the client's and
    // the household's names come out identical.
    for (TTestAccount* a : {&clients, &spouses, &household})
        a->SetActID(12);
    EXPECT_EQ(clients.InternalName(), QStringLiteral("TTestAccount_12"));
    EXPECT_EQ(spouses.InternalName(), QStringLiteral("TTestAccount_12S"));
    EXPECT_EQ(household.InternalName(), QStringLiteral("TTestAccount_12"));
    // The name is given in lower case, so the search must ignore case to find the account.
    EXPECT_EQ(h.Home.Mgr.Accounts().FindActByUniqueName(QStringLiteral("ttestaccount_12s")), &spouses);

    EXPECT_EQ(clients.GetPersonSuffix(), QStringLiteral(" (Ann)"));
    EXPECT_EQ(spouses.GetPersonSuffix(), QStringLiteral(" (Ben)"));
    // With one person there is nobody to tell apart, so the suffix disappears although the account
    // and its owner are unchanged.
    h.Client.SetHasSpouse(false);
    EXPECT_EQ(clients.GetPersonSuffix(), QString());
}

// Operations that this account type does not offer must raise, so that money sent to it is not
// silently lost. The messages are compared whole, including the class name worked into two of
// them.
TEST(RetireAccountTest, UnsupportedOperationsRaiseTheirMessages)
{
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    TRetireActTxs txs;
    // Exists to give DepositTransfer its arguments; the account is both source and target because
    // the call is refused whatever the request says.
    TRetireActTx* tx = txs.AddDeposit(&act, &act, Currency(), Currency(10), TestToday);
    struct TCase
    {
        std::function<void()> Call;
        QString Message;
    };
    const TCase cases[] = {
        {[&] { act.MakeTaxTransferDeposit(TestToday, Currency(10)); },
         QStringLiteral("MakeTaxTransferDeposit not accessible.")},
        {[&] { act.DepositExcessFunds(TestToday, Currency(10)); },
         QStringLiteral("TTestAccount does not support depositing excess funds. Unable to process request.")},
        {[&] { act.DepositTransfer(*tx, txs, TestToday); },
         QStringLiteral("Account typeTTestAccount does not handle deposit transfers")},
    };
    for (const TCase& c : cases)
    {
        try
        {
            c.Call();
            // Reached if the call returned normally. It records a failure without ending the loop,
            // so the remaining rows are still tried.
            ADD_FAILURE() << "no exception for " << c.Message.toStdString();
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), c.Message);
            // Checks for the plain exception class itself, as the catch above would accept a
            // derived one too.
            EXPECT_STREQ(e.ClassName(), "Exception");
        }
    }
    // Unlike the three calls above, this one does not raise: the answer is a zero amount.
    EXPECT_EQ(act.GetEOYRMDDist(TestToday), Currency());
}

// Two stores can hold a balance for a date. The flag says which is asked first, and the other is
// the fallback when the first has nothing for that date.
TEST(RetireAccountTest, BalanceForDateAsksRetirementOrPreRetirementValuesFirst)
{
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    // With both stores empty the answer is zero, not an error.
    EXPECT_EQ(act.GetBalanceForDate(true, TestToday), Currency());

    // Pre-retirement entries to the end of June, month records from the end
    // of May (overlapping for one month).
    TPreRetireBalances& pre = act.PreRetireValues().ItemizedValues();
    pre.Add(EncodeDate(2026, 4, 30), Currency(900));
    pre.Add(EncodeDate(2026, 5, 31), Currency(950));
    pre.Add(EncodeDate(2026, 6, 30), Currency(1000));
    TActRetireMonths& months = act.MonthlyValues();
    months.AddMonth(1, Currency(), Currency(2000), 65, EncodeDate(2026, 5, 31));
    months.AddMonth(1, Currency(), Currency(2100), 65, EncodeDate(2026, 6, 30));
    months.AddMonth(1, Currency(), Currency(2200), 65, EncodeDate(2026, 7, 31));

    struct TCase
    {
        bool RetireFirst;
        TDateTime Date;
        Currency Expected;
    };
    // The two stores give different amounts for the shared month, so the amount tells which one
    // answered: 30 June is 2100 from the month records and 1000 from the pre-retirement entries.
    // For 30 April the month records are asked first, have nothing that early, and the
    // pre-retirement 900 is used.
    const TCase cases[] = {
        {true, EncodeDate(2026, 6, 30), Currency(2100)},   // both can answer
        {false, EncodeDate(2026, 6, 30), Currency(1000)},
        {true, EncodeDate(2026, 4, 30), Currency(900)},     // before the first month record
        {false, EncodeDate(2026, 7, 31), Currency(2200)},   // after the last pre-retirement entry
        {true, EncodeDate(2026, 9, 30), Currency()},        // past the month records
        {false, EncodeDate(2026, 3, 31), Currency()},       // before both
    };
    for (const TCase& c : cases)
        EXPECT_EQ(act.GetBalanceForDate(c.RetireFirst, c.Date), c.Expected)
            << c.RetireFirst << " " << DateToStr(c.Date).toStdString();

    EXPECT_FALSE(act.HasIncome());
    // Items counts from 0, so this is the June record. A guaranteed adjustment alone does not make
    // the account one with income; the required distribution set on the July record does.
    months.Items(1)->SetDistNoBalanceAdj(rartGuaranteedAdj, Currency(5));
    EXPECT_FALSE(act.HasIncome());
    months.Items(2)->SetDistNoBalanceAdj(rartRequired, Currency(5));
    EXPECT_TRUE(act.HasIncome());
}

// Each method first works out its own date, moves it to the end of the month, and then gives way
// to the retirement date if that is later.
TEST(RetireAccountTest, DistStartDateForNeverBeforeRetirement)
{
    const TDateTime retire = EncodeDate(2027, 6, 30);
    const TDateTime dob = EncodeDate(1962, 3, 14);
    struct TCase
    {
        const char* Name;
        TSavingsDistStartMethods Method;
        double Value;
        TDateTime DOB;
        TDateTime Expected;
    };
    // Age 70.5 from 14 March 1962 is 14 September 2032, so the start is 30 September. The 59 and a
    // half method starts in January of the year that age is reached: born 30 June 1975 means 30
    // December 2034, hence January 2034, while birth one day later means 1 January 2035, hence
    // January 2035. Birth in 9950 would lead to the year 10009, and the retirement date is used
    // instead.
    const TCase cases[] = {
        {"at retirement", sdsmAtRetirement, 99, dob, retire},
        {"date, to month end", sdsmDate, EncodeDate(2029, 2, 3) + 0.5, dob, EncodeDate(2029, 2, 28)},
        {"date before retirement", sdsmDate, EncodeDate(2020, 2, 3), dob, retire},
        {"owner's age after retirement", sdsmOwnersAge, 70.5, dob, EncodeDate(2032, 9, 30)},
        {"owner's age before retirement", sdsmOwnersAge, 60, dob, retire},
        {"years after retirement", sdsmYearsAfterRetirement, 2, dob, EncodeDate(2029, 6, 30)},
        {"59 and a half, born before July", sdsm59Half, 0, EncodeDate(1975, 6, 30), EncodeDate(2034, 1, 31)},
        {"59 and a half, born after June", sdsm59Half, 0, EncodeDate(1975, 7, 1), EncodeDate(2035, 1, 31)},
        {"59 and a half reached already", sdsm59Half, 0, dob, retire},
        {"no such date", sdsm59Half, 0, EncodeDate(9950, 1, 1), retire},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TRetireAccount::DistStartDateFor(c.Method, c.Value, retire, c.DOB), c.Expected) << c.Name;

    // The member function supplies the owner's retirement and birth dates itself. Age 60 was
    // reached in 2021, before retirement, so the answer is the retirement date.
    THome h;
    TTestAccount act(&h.Home.Mgr, &h.Client);
    EXPECT_EQ(act.DistStartDateForMethod(sdsmOwnersAge, 60), h.Client.RetireDate());
    EXPECT_EQ(act.DistStartDateForMethod(sdsmYearsAfterRetirement, 1),
              LastDayOfMonthDate(IncMonth(h.Client.RetireDate(), 12)));
}

// Where a method has a caption, it replaces the text passed in. The last row has none and asks for
// no default, so it gets its own text back.
TEST(RetireAccountTest, DistStartMethodPromptCaptions)
{
    struct TCase
    {
        TSavingsDistStartMethods Method;
        bool AssignDefault;
        const char* Expected;
    };
    const TCase cases[] = {
        {sdsmDate, false, "Start Date"},
        {sdsmOwnersAge, false, "Owner's Age"},
        {sdsmYearsAfterRetirement, true, "Years After Retirement"},
        {sdsmAtRetirement, true, "Start Date"},
        {sdsm59Half, false, "unchanged"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TDistStartMethodPrompt::Prompt(c.Method, c.AssignDefault, QStringLiteral("unchanged")),
                  QString(c.Expected));
}

// The limit depends on the age reached by the end of the year, not on the age today.
TEST(RetireAccountTest, CurrAnnualEEMaxContribFollowsOwnersAge)
{
    // Ages at the end of 2026: 40, 52 (catch-up), 61 (the higher catch-up of
    // 60 to 63) and 64 (the regular catch-up again).
    TPlanTestFund fund;
    Currency limits[4];
    const int birthYears[4] = {1986, 1974, 1965, 1962};
    for (int i = 0; i < 4; ++i)
    {
        // Each age needs a household of its own, because the birth date is fixed when the client
        // is added.
        TTestHousehold home(TestToday);
        TTestPerson& client = home.AddClient(EncodeDate(birthYears[i], 1, 10), 67, 6, 90);
        TTestAccount act(&home.Mgr, &client);
        act.ContribInfo().SetFundClass(&fund);
        limits[i] = act.CurrAnnualEEMaxContrib();
        // For example 2026 - 1965 = 61, the one age in the table that falls into the band with the
        // higher catch-up.
        EXPECT_EQ(act.ContribInfo().EOYAge(), 2026 - birthYears[i]);
    }
    EXPECT_EQ(limits[0], fund.AnnualEEContribLimit());
    EXPECT_EQ(limits[1], fund.AnnualEEContribLimit() + fund.AnnualEECatchup());
    // The test asks just for more than the regular catch-up here; the exact amount of the higher
    // one is not pinned down.
    EXPECT_GT(limits[2], limits[1]);
    EXPECT_EQ(limits[3], limits[1]);
}

// The exact level payment for the steps CalcAmortizedPayment takes, without
// rounding: the balance after the steps is A - P x S, so P = (A - end) / S.
struct TExactPayment
{
    long double Payment;
    long double Slope;   // S: how much the final balance falls per dollar of payment
};

// Follows two numbers through the same steps: a is the opening balance with no payments taken, s
// is what payments of one dollar would have grown to. Since each step is linear without rounding,
// one pass gives the answer and no search is needed.
TExactPayment ExactPayment(TTestPerson& aOwner, TDateTime aStartDate, double aROR, double aCOLA, double aFeePercent,
                           Currency aBalance, Currency aEnd)
{
    const TDateTime retire = aOwner.RetireDate();
    const TDateTime start = std::max(aStartDate, retire);
    struct TStep
    {
        TDateTime Date;
        int Days;
        bool Raise;
        bool Pays;
    };
    // The opening step covers no days, so nothing grows. It carries a payment only when the start
    // lies after retirement.
    std::vector<TStep> steps{{aStartDate, 0, false, retire < start}};
    // The date is moved on inside the body, so the loop's last step is the first month end on or
    // after the life expectancy date. prev begins at aStartDate, not at start, so days before
    // retirement still earn growth.
    for (TDateTime d = start, prev = aStartDate; d < aOwner.RetireLifeExpectDate(); prev = d)
    {
        // Going to the first of the month before adding one avoids the short months: 30 June
        // becomes 1 June, then 1 July, then 31 July.
        d = LastDayOfMonthDate(IncMonth(FirstDayOfMonthDate(d), 1));
        steps.push_back({d, static_cast<int>(d - prev), MonthOf(d) == MonthOf(retire), true});
    }
    long double a = aBalance.ToExtended();
    long double s = 0;
    long double cola = 1;
    for (const TStep& st : steps)
    {
        const long double year = IsLeapYear(YearOf(st.Date)) ? 366 : 365;
        // The yearly return is spread over the days of the step's own year, 365 or 366. Zero days
        // give a factor of 1.
        const long double g = std::pow(std::pow(1.0L + aROR / 100.0L, 1.0L / year), st.Days);
        // The fee is charged once a year, in the December step.
        const long double fee = (aFeePercent > 0 && MonthOf(st.Date) == 12) ? 1.0L - aFeePercent / 100.0L : 1.0L;
        if (st.Raise)
            cola *= 1.0L + aCOLA / 100.0L;
        a = a * g * fee;
        // The payment leaves before the fee is charged, so in December the payment is scaled by
        // the fee as well. The raise above comes first, so a raise month already pays the higher
        // amount.
        s = s * g * fee + (st.Pays ? cola * fee : 0);
    }
    // Solves a - P x S = end for P. With $1,200, no growth, raises or fees, and 12 paying steps, S
    // is 12 and P is $100.
    return {(a - aEnd.ToExtended()) / s, s};
}

// Compares the search with the closed formula. The two share no code, so an error in the order of
// growth, raise, payment and fee would show up as a payment outside the narrow band below.
TEST(RetireAccountTest, CalcAmortizedPaymentMatchesExactAnnuityPayment)
{
    struct TCase
    {
        const char* Name;
        double LifeExpectAge;
        int StartMonthsAfterRetirement;
        double ROR;
        bool UseCOLA;
        double COLA;
        int FeeCents;
        int Balance;
        int End;
    };
    const TCase cases[] = {
        {"level, 5%", 90, 0, 5, false, 0, 0, 250000, 0},
        {"no growth", 80, 0, 0, false, 0, 0, 120000, 0},
        {"raises and fees, later start", 92, 19, 6, true, 3, 100, 400000, 50000},
        {"negative return", 75, 0, -2, false, 0, 0, 90000, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        THome h(false, c.LifeExpectAge);
        h.Client.SetRetireCOLA(c.COLA);
        TTestAccount act(&h.Home.Mgr, &h.Client);
        const TDateTime start = LastDayOfMonthAfter(c.StartMonthsAfterRetirement, h.Client.RetireDate());
        const Currency payment =
            act.CalcAmortizedPayment(c.UseCOLA, start, Cents(c.FeeCents), Currency(c.End), c.ROR, Currency(c.Balance));
        // The formula has no switch for the raises, so a COLA of 0 stands for not using it. The
        // fee goes from cents of a percent to percent: 100 is 1 %.
        const TExactPayment exact = ExactPayment(h.Client, start, c.ROR, c.UseCOLA ? c.COLA : 0, c.FeeCents / 100.0,
                                                 Currency(c.Balance), Currency(c.End));
        // The search stops once the final balance is within $100 above the
        // target, so the payment may fall short of the exact one by up to
        // 100 / S, never exceed it (a few cents of rounding aside).
        const double p = payment.ToDouble();
        // With S at 300, for instance, the allowed shortfall is 100 / 300, about 33 cents. The 5
        // cents on either side cover the rounding to cents in each step.
        EXPECT_LE(p, static_cast<double>(exact.Payment) + 0.05) << static_cast<double>(exact.Payment);
        EXPECT_GE(p, static_cast<double>(exact.Payment - 100 / exact.Slope) - 0.05)
            << static_cast<double>(exact.Payment);
        EXPECT_GT(p, 0);
    }
}

// The payment search as plain bisection: every step's date and growth
// worked out on its own, every trial payment simulated to the end. The
// account's search must land on the very same cents.
Currency PlainAmortizedPayment(TRetireAccount& aAct, bool aUseCOLA, TDateTime aStartDate, Currency aFeePercent,
                               Currency aEndBalance, double aROR, Currency aBalance)
{
    // The owner is used without a check, so this helper must not be called for a household
    // account.
    TRetirePersonBase& owner = *aAct.Person();
    const TDateTime retire = owner.RetireDate();
    const TDateTime lifeExpect = owner.RetireLifeExpectDate();
    const TDateTime start = std::max(aStartDate, retire);
    struct TStep
    {
        int Month;
        bool Raise;
        long double Growth;
    };
    std::vector<TStep> steps;
    const long double daily365 = std::pow(1.0L + aROR / 100.0L, 1.0L / 365) - 1;
    const long double daily366 = std::pow(1.0L + aROR / 100.0L, 1.0L / 366) - 1;
    // The rate passes through the account's own GetRateForDate, so an account with special rates
    // gets them here too. The cast to double matters: the hook works in double, and keeping more
    // digits here could move the last cent.
    auto add = [&](TDateTime aDate, int aDays, bool aRaise) {
        const double rate =
            aAct.GetRateForDate(0, static_cast<double>(IsLeapYearOfDate(aDate) ? daily366 : daily365), aDate);
        steps.push_back({MonthOf(aDate), aRaise, std::pow(1.0L + rate, aDays)});
    };
    // The opening step at the start date itself: zero days, growth factor 1, no raise.
    add(aStartDate, 0, false);
    TDateTime date = start;
    TDateTime previous = aStartDate;
    // The test comes at the end, so there is at least one monthly step even when the start is
    // already at the life expectancy date.
    do
    {
        date = LastDayOfMonthAfter(1, date);
        // The first month's days count from aStartDate. Asked 45 days before a retirement on 30
        // June, the first step is dated 31 July and covers 45 + 31 = 76 days.
        add(date, static_cast<int>(std::trunc(date) - std::trunc(previous)), MonthOf(date) == owner.RetireRaiseMonth());
        previous = date;
    } while (date < lifeExpect);

    // Rounds to whole cents with halves going to the even cent: 0.125 becomes 0.12 and 0.375
    // becomes 0.38. The final factor of 100 turns cents into Currency's ten-thousandths.
    auto round2 = [](long double aValue) { return Currency::FromRaw(RoundHalfEven(aValue * 100.0L) * 100); };
    const long double cola = aUseCOLA ? 1.0L + owner.RetireCOLA() / 100.0L : 1.0L;
    const long double fee = 1.0L - aFeePercent.ToExtended() / 100.0L;
    // Plays one trial payment through the whole schedule and returns what is left. Rounding in
    // each step keeps the result from being exactly linear in the payment, which is why the cents
    // must be searched for instead of computed.
    auto simulate = [&](Currency aPayment) {
        Currency balance = aBalance;
        Currency payment = aPayment;
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            const Currency grown = round2(steps[i].Growth * balance.ToExtended());
            // The raise takes effect before this step's payment and is itself rounded, so later
            // raises build on the rounded amount.
            if (aUseCOLA && steps[i].Raise)
                payment = round2(payment.ToExtended() * cola);
            // The opening step pays only if payments begin after retirement; otherwise the first
            // payment falls at the next month end.
            balance = (i == 0 && !(retire < start)) ? grown : grown - payment;
            if (aFeePercent > Currency() && steps[i].Month == 12)
                balance = round2(balance.ToExtended() * fee);
        }
        return balance;
    };

    const int count = static_cast<int>(steps.size());
    // A low first guess: a third of the even share, cut to whole dollars. $10,000 over 12 steps
    // gives 10000 / 36, so $277.
    Currency low = Currency(static_cast<int>(std::trunc((aBalance - aEndBalance).ToExtended() / (3.0L * count))));
    // A high first guess: three months' worth of the balance after a year's growth. $10,000 at 5 %
    // gives 10000 x 1.05 / 12 x 3 = $2,625.
    Currency high =
        Currency(static_cast<double>(std::fabs(aBalance.ToExtended()) * (1.0L + aROR / 100.0L) * (1.0L / 12) * 3));
    // The high guess leaves too much money, so it becomes the lower bound and ten times as much is
    // tried, once.
    if (simulate(high) > aEndBalance)
    {
        low = high;
        high = high * 10;
        if (simulate(high) > aEndBalance)
            return Currency::FromRaw(-1);   // the account raises here
    }
    for (int iteration = 1; iteration <= 500; ++iteration)
    {
        const Currency mid = round2((high + low).ToExtended() / 2);
        const Currency result = simulate(mid);
        // A larger payment leaves a smaller balance. Below the target the payment was too high, so
        // high comes down; at $100 or more above it, low goes up. Anything from the target up to
        // just under $100 above it is accepted at once.
        if (aEndBalance > result)
            high = mid;
        else if (result >= aEndBalance + Currency(100))
            low = mid;
        else
            return mid;
        // 300 is three cents. With the bounds this close the search ends, and the lower one is
        // returned so that the payment errs on the small side.
        if (high - low < Currency::FromRaw(300))
            break;
    }
    return low;
}

TEST(RetireAccountTest, CalcAmortizedPaymentLandsOnThePlainSearchsCents)
{
    // Returns negative, nil and high, with and without raises and fees,
    // balances with odd cents, a target left at the end, starts after
    // retirement, short and long retirements, and a rate from the
    // account's own hook.
    struct TCase
    {
        double LifeExpectAge;
        int StartMonthsAfterRetirement;
        double ROR;
        bool UseCOLA;
        double COLA;
        int FeeCents;   // percent in cents: 75 is 0.75 %
        std::int64_t BalanceCents;
        int End;
        double DailyRate;   // 0: the account's own rate
    };
    const TCase cases[] = {
        {100, 0, 5.5, true, 2.5, 0, 75000000, 0, 0},     {100, 0, 5.5, true, 2.5, 50, 75000000, 0, 0},
        {90, 0, 5, false, 0, 0, 25000000, 0, 0},         {90, 0, 5, false, 0, 0, 25000037, 0, 0},
        {92, 19, 6, true, 3, 100, 40000011, 50000, 0},   {85, 7, 0, false, 0, 0, 12000000, 0, 0},
        {85, 7, 0, true, 4, 0, 12000099, 20000, 0},      {75, 0, -2, false, 0, 0, 9000000, 0, 0},
        {80, 3, -6.5, true, 1.5, 200, 31415926, 0, 0},   {95, 0, 9.75, true, 7, 25, 300000001, 0, 0},
        {95, 0, 12, false, 0, 0, 500000, 0, 0},          {66, 0, 5, false, 0, 0, 4000000, 0, 0},
        {88, 11, 4, true, 2, 75, 123456789, 250000, 0},  {90, 0, 5, true, 3, 0, 50000000, 0, 0.0002},
        {90, 0, 5, false, 0, 40, 50000000, 0, -0.00005},
    };
    int index = 0;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(index++);
        THome h(false, c.LifeExpectAge);
        h.Client.SetRetireCOLA(c.COLA);
        TFixedRateAccount fixedRate(&h.Home.Mgr, &h.Client);
        fixedRate.DailyRate = c.DailyRate;
        TTestAccount plain(&h.Home.Mgr, &h.Client);
        // A rate of 0 in the table picks the plain account; any other value picks the one whose
        // hook returns that daily rate.
        TRetireAccount& act = c.DailyRate != 0 ? static_cast<TRetireAccount&>(fixedRate) : plain;
        const TDateTime start = LastDayOfMonthAfter(c.StartMonthsAfterRetirement, h.Client.RetireDate());
        // Cents to ten-thousandths: 25000037 becomes 2500003700, which no longer fits 32 bits.
        // BalanceCents is 64 bits wide for that reason.
        const Currency balance = Currency::FromRaw(c.BalanceCents * 100);
        const Currency expected =
            PlainAmortizedPayment(act, c.UseCOLA, start, Cents(c.FeeCents), Currency(c.End), c.ROR, balance);
        // Stops on the helper's -1, which means no payment was found, and on a zero, which would
        // make the comparison below say little.
        ASSERT_GT(expected, Currency());
        EXPECT_EQ(act.CalcAmortizedPayment(c.UseCOLA, start, Cents(c.FeeCents), Currency(c.End), c.ROR, balance),
                  expected);
    }
}

// Guards against a kept answer or schedule being used for inputs it was not made for. The
// reference search keeps nothing between calls, so it cannot repeat such an error.
TEST(RetireAccountTest, CalcAmortizedPaymentAnswersEachChangeAfterTheLast)
{
    // One account asked again and again, each time with one input changed
    // from the call before (the account keeps its last answer): every
    // answer is the plain search's for the inputs of that call.
    THome h(false, 95);
    h.Client.SetRetireCOLA(2.5);
    TFixedRateAccount act(&h.Home.Mgr, &h.Client);
    act.DailyRate = 0.00015;   // about 5.6 % a year
    struct TInputs
    {
        bool UseCOLA = true;
        TDateTime Start = 0;
        Currency Fee = Cents(50);
        Currency End;
        double ROR = 5.5;
        Currency Balance = Currency(750000);
    };
    TInputs in;
    in.Start = h.Client.RetireDate();
    // The changes add up: each one acts on the inputs, owner or account as the rows before left
    // them. Moving or removing a row therefore changes what the later rows test.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"first call", [] {}},
        {"same inputs again", [] {}},
        {"balance a cent more", [&] { in.Balance += Cents(1); }},
        {"target at the end", [&] { in.End = Currency(40000); }},
        {"rate of return", [&] { in.ROR = 4.25; }},
        {"fee", [&] { in.Fee = Cents(125); }},
        {"another balance with that fee", [&] { in.Balance = Currency(612345) + Cents(67); }},
        {"no fee", [&] { in.Fee = Currency(); }},
        {"the first fee again with a lower balance",
         [&] {
             in.Fee = Cents(50);
             in.Balance = Currency(480000);
         }},
        {"owner's COLA", [&] { h.Client.SetRetireCOLA(3.5); }},
        {"a balance and a target with the new COLA",
         [&] {
             in.Balance = Currency(910000) + Cents(3);
             in.End = Currency(125000);
         }},
        {"without the COLA", [&] { in.UseCOLA = false; }},
        {"a balance with cents without the COLA", [&] { in.Balance = Currency(333333) + Cents(33); }},
        {"later start", [&] { in.Start = LastDayOfMonthAfter(13, h.Client.RetireDate()); }},
        {"shorter life expectancy", [&] { h.Client.SetRetireLifeExpectAgeData(88); }},
        {"the account's own daily rate", [&] { act.DailyRate = 0.00012; }},
        {"the COLA again", [&] { in.UseCOLA = true; }},
        // The same start and life expectancy: only the raises move.
        {"retirement two months later, still before the later start", [&] { h.Client.SetRetireMonth(8); }},
        {"a higher rate from the tenth year on",
         [&] {
             act.LaterFrom = IncDateByYears(in.Start, 10);
             act.LaterRate = 0.00019;
         }},
        {"the higher rate from a year sooner", [&] { act.LaterFrom = IncDateByYears(in.Start, 9); }},
        {"one rate throughout again", [&] { act.LaterFrom = 0; }},
        {"from retirement", [&] { in.Start = h.Client.RetireDate(); }},
        // The same first payment date: only the first step's days move.
        {"asked from before retirement", [&] { in.Start = h.Client.RetireDate() - 45; }},
    };
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE(name);
        // Applied before both searches, which then see the same inputs, the same owner and the
        // same rates.
        change();
        const Currency expected = PlainAmortizedPayment(act, in.UseCOLA, in.Start, in.Fee, in.End, in.ROR, in.Balance);
        EXPECT_EQ(act.CalcAmortizedPayment(in.UseCOLA, in.Start, in.Fee, in.End, in.ROR, in.Balance), expected);
    }
}

// The order is the point of the test: a good call, a call that throws midway, then a good call
// with the rates the failed one had already started to read.
TEST(RetireAccountTest, CalcAmortizedPaymentAfterARateThatFailedPartWay)
{
    // A rate that cannot be had part of the way through a call leaves no
    // half-changed schedule behind: the next call, with the rates the
    // failed one had begun to take, answers for those rates.
    THome h(false, 95);
    h.Client.SetRetireCOLA(2.5);
    TFixedRateAccount act(&h.Home.Mgr, &h.Client);
    act.DailyRate = 0.00015;
    const TDateTime start = h.Client.RetireDate();
    auto ask = [&] { return act.CalcAmortizedPayment(true, start, Cents(50), Currency(), 5.5, Currency(750000)); };
    const Currency before = ask();
    // The higher rate covers the sixth to the eighth year and the failure begins with the tenth
    // year after the start, so the changed rates have been read by the time the call throws.
    act.LaterFrom = IncDateByYears(start, 5);
    act.LaterUntil = IncDateByYears(start, 8);
    act.LaterRate = 0.00019;
    act.FailFrom = IncDateByYears(start, 10);
    EXPECT_THROW(ask(), std::runtime_error);
    // 0 switches the failure off and leaves the higher rate in place.
    act.FailFrom = 0;
    const Currency expected = PlainAmortizedPayment(act, true, start, Cents(50), Currency(), 5.5, Currency(750000));
    // If both rates led to the same payment, the last check could not tell a fresh answer from the
    // one kept from the first call.
    EXPECT_NE(expected, before);
    EXPECT_EQ(ask(), expected);
}

TEST(RetireAccountTest, CalcAmortizedPaymentCloseToTextbookAnnuity)
{
    // About thirty years of monthly payments at 6 %: the textbook payment of a
    // monthly rate (1.06)^(1/12) - 1 differs only by the calendar's day
    // counts and the search's $100 tolerance.
    THome h(false, 95);
    TTestAccount act(&h.Home.Mgr, &h.Client);
    const int months = CalendarMonthsBetween(h.Client.RetireDate(), h.Client.RetireLifeExpectDate());
    ASSERT_GT(months, 340);
    // The monthly rate that compounds to 6 % in a year, about 0.487 %, not 6 / 12.
    const double i = std::pow(1.06, 1.0 / 12) - 1;
    // The level payment of an annuity, balance x i / (1 - (1 + i)^-n). For 360 months it would be
    // about $1,768.
    const double textbook = 300000 * i / (1 - std::pow(1 + i, -months));
    const Currency payment =
        act.CalcAmortizedPayment(false, h.Client.RetireDate(), Currency(), Currency(), 6, Currency(300000));
    // The $100 tolerance weighs little over such a span: a dollar paid each month grows to roughly
    // $970, so it moves the payment by about 10 cents. The rest of the margin is for the day
    // counts.
    EXPECT_NEAR(payment.ToDouble(), textbook, 0.5);
}

// When there is nothing to spread or no time to spread it over, the answer is a zero payment, not
// an exception.
TEST(RetireAccountTest, CalcAmortizedPaymentNothingToAmortize)
{
    THome h(false, 85);
    TTestAccount act(&h.Home.Mgr, &h.Client);
    const TDateTime retire = h.Client.RetireDate();
    const TDateTime end = h.Client.RetireLifeExpectDate();
    struct TCase
    {
        const char* Name;
        TDateTime Start;
        Currency Balance;
        Currency End;
        double ROR;
    };
    // The limit on the balance is a dollar, with exactly $1 still giving zero. In the last row
    // $1,000.00 less $999.50 leaves 50 cents to pay out and a 0 % return adds nothing.
    const TCase cases[] = {
        {"balance of a dollar", retire, Currency(1), Currency(), 5},
        {"balance below a dollar", retire, Cents(50), Currency(), 5},
        {"start at life expectancy", end, Currency(100000), Currency(), 5},
        {"start after life expectancy", end + 40, Currency(100000), Currency(), 5},
        {"no spread and no growth", retire, Currency(1000), Cents(99950), 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(act.CalcAmortizedPayment(false, c.Start, Currency(), c.End, c.ROR, c.Balance), Currency()) << c.Name;

    // Without an owner there is no retirement date or life expectancy to work with, and the call
    // must answer zero before it needs them.
    TTestAccount household(&h.Home.Mgr, nullptr);
    EXPECT_EQ(household.CalcAmortizedPayment(false, retire, Currency(), Currency(), 5, Currency(1000)), Currency());
}

TEST(RetireAccountTest, CalcAmortizedPaymentFailsWhenNoPaymentReachesTarget)
{
    // Less than a year of retirement and a daily rate of 5 %: even ten times
    // the first high estimate leaves a growing balance.
    THome h(false, 66);
    TFixedRateAccount act(&h.Home.Mgr, &h.Client);
    // A 31-day month multiplies the balance by about 4.5. Even the raised guess of $26,250 leaves
    // some $19,100 of the first month's $45,400, more than the opening $10,000, so the balance
    // keeps growing.
    act.DailyRate = 0.05;
    // One more than the calendar months, because the opening step of zero days is counted too.
    const int steps = CalendarMonthsBetween(h.Client.RetireDate(), h.Client.RetireLifeExpectDate()) + 1;
    ASSERT_GT(steps, 3);
    // Integer division cuts to whole dollars just as the first low guess does: ten steps would
    // give 10000 / 30, so 333.
    const int low = 10000 / (3 * steps);
    try
    {
        act.CalcAmortizedPayment(false, h.Client.RetireDate(), Currency(), Currency(), 5, Currency(10000));
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        const QString m = e.Message();
        // The checks stop at each "(result: $", leaving the simulated balances out, as those
        // depend on the calendar and the daily rate.
        EXPECT_TRUE(m.startsWith(QStringLiteral("Unable to calculate amortized balance of $10,000.00 over %1 months.\r"
                                                "Calculations included low estimates of $%2.00 (result: $")
                                     .arg(steps)
                                     .arg(low)))
            << m.toStdString();
        // The first high guess, 10000 x 1.05 x 3 / 12, listed among the low estimates because it
        // became the lower bound when it proved too small.
        EXPECT_TRUE(m.contains(QStringLiteral("), $2,625.00 (result: $"))) << m.toStdString();
        // Ten times the guess before. The \r is a carriage return, followed by the word
        // "estimate".
        EXPECT_TRUE(m.contains(QStringLiteral("), and a high \restimate of $26,250.00 (result: $"))) << m.toStdString();
        // The rate reported is the 5 passed to the call, not the 5 % a day that the account's hook
        // applied.
        EXPECT_TRUE(m.endsWith(QStringLiteral("). Rate of return: 5.0000"))) << m.toStdString();
    }
}

}   // namespace
