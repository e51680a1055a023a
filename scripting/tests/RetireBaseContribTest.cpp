// The contribution and schedule classes of the retirement base library as
// plan scripts use them on the household projection: the account's deposit
// increase, its scheduled contribution changes and maximum manager, a
// person's date-and-age schedule, and the captions and calculations the
// classes offer.
#include "core/DateRoutines.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/accounts/tests/FakeCashAccount.h"
#include "scripting/tests/RetireBaseScriptTest.h"

using namespace script;
using namespace Qt::Literals::StringLiterals;

namespace {

using RetireBaseContrib = RetireBaseSectionScript;

TEST_F(RetireBaseContrib, AddSavingsMsgFillsBothParts)
{
    struct TCase
    {
        const char* Args;
        QString Expected;
    };
    const QString text = u"Additional Savings is %1 and Occurs Until %2Retirement."_s;
    const TCase cases[] = {
        {"False, False, 0, 12, asfPrePaycheck", text.arg(u"Monthly"_s, QString())},
        {"False, False, 0, 26, asfPrePaycheck", text.arg(u"per Paycheck"_s, QString())},
        {"True, True, 1, 26, asfPrePaycheck", text.arg(u"per Spouse's Paycheck"_s, u"the First "_s)},
        {"True, False, 0, 24, asfPrePaycheck", text.arg(u"per Client's Paycheck"_s, QString())},
        {"True, True, 0, 26, asfMonthly", text.arg(u"Monthly"_s, u"the First "_s)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Args);
        Run(u"R1 := TRetireAddSavingsMsg.AddSavingsMsg(%1);"_s.arg(QString::fromLatin1(c.Args)));
        EXPECT_EQ(R(1).ToString(), c.Expected);
    }
}

TEST_F(RetireBaseContrib, DistStartPromptByMethod)
{
    struct TCase
    {
        const char* Args;
        QString Expected;
    };
    const TCase cases[] = {
        {"sdsmDate, False", u"Start Date"_s},
        {"sdsmOwnersAge, False", u"Owner's Age"_s},
        {"sdsmYearsAfterRetirement, True", u"Years After Retirement"_s},
        {"sdsmAtRetirement, False", QString()},
        {"sdsm59Half, True", u"Start Date"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Args);
        Run(u"R1 := TDistStartMethodPrompt.Prompt(%1);"_s.arg(QString::fromLatin1(c.Args)));
        EXPECT_EQ(R(1).ToString(), c.Expected);
    }
}

TEST_F(RetireBaseContrib, ScriptWritesTheAccountsDepositIncrease)
{
    TCashContribDepositInc& inc = home.AnnIRA->DepositInc();
    Host(u"Inc"_s, &inc, u"TCashContribDepositInc"_s);
    const TDateTime incDate = EncodeDate(2027, 4, 15);
    Run(uR"(
  Inc.Method := sadimIncContribPercent;
  Inc.IncDate := %1;
  Inc.IncDollar := 25.5;
  Inc.IncPercent := 0.5;
  Inc.IncPercentage := 3;
  Inc.IncLimitMethod := saditMaxIncrease;
  Inc.MaxIncValue := 400;
  Inc.IncYears := 7;
  Inc.HasMaxContrib := True;
  Inc.MaxContrib := 1200;
  R1 := Inc.IncMonth;
  R2 := Inc.IncDay;
  R3 := Inc.IncValue[radmPercentOfPay];
  R4 := Inc.IncValue[radmDollar];
  R5 := Inc.IncValue[radmMaximum] + Inc.IncValue[-1] + Inc.IncValue[1000];
  R6 := Inc.EndDate;
  R7 := Inc.Method = sadimIncContribPercent;)"_s.arg(Num(incDate)));

    EXPECT_EQ(inc.Method(), sadimIncContribPercent);
    EXPECT_DOUBLE_EQ(inc.IncDate(), incDate);
    EXPECT_EQ(inc.IncDollar(), MoneyText("25.50"));
    EXPECT_DOUBLE_EQ(inc.IncPercent(), 0.5);
    EXPECT_DOUBLE_EQ(inc.IncPercentage(), 3);
    EXPECT_EQ(inc.IncLimitMethod(), saditMaxIncrease);
    EXPECT_DOUBLE_EQ(inc.MaxIncValue(), 400);
    EXPECT_EQ(inc.IncYears(), 7);
    EXPECT_TRUE(inc.HasMaxContrib());
    EXPECT_DOUBLE_EQ(inc.MaxContrib(), 1200);
    EXPECT_EQ(R(1).ToInt(), 4);
    EXPECT_EQ(R(2).ToInt(), 15);
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 0.5);
    EXPECT_DOUBLE_EQ(R(4).ToDouble(), 25.5);
    EXPECT_DOUBLE_EQ(R(5).ToDouble(), 0);
    EXPECT_DOUBLE_EQ(R(6).ToDouble(), inc.EndDate());
    EXPECT_TRUE(R(7).ToBool());

    // Clear and Assign on a script's own copy leave the account's as it is.
    Run(uR"(
  A := TCashContribDepositInc.Create;
  A.Assign(Inc);
  R1 := A.MaxIncValue;
  R2 := A.IncMonth;
  A.Clear;
  R3 := (A.Method = sadimNone) and (A.IncLimitMethod = saditYears) and (A.IncDollar = 0) and
        (A.IncPercentage = 0) and (A.MaxIncValue = 0) and (A.IncYears = 0) and not A.HasMaxContrib and
        (A.MaxContrib = 0) and (A.EndDate = 0);
  A.Free;)"_s);
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 400);
    EXPECT_EQ(R(2).ToInt(), 4);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(inc.Method(), sadimIncContribPercent);
}

TEST_F(RetireBaseContrib, UnchangedDepositSettingsDoNotNotify)
{
    int notices = 0;
    TCashContribDepositInc inc(TNotifyEvent(
        &notices, [&notices](void*) { ++notices; }, "count"));
    inc.SetIncDollar(Currency(10));
    inc.SetIncPercent(2);
    inc.SetIncPercentage(3);
    inc.SetMaxIncValue(100);
    inc.SetMaxContrib(5);
    inc.SetIncYears(3);
    inc.SetIncDate(EncodeDate(2026, 1, 1));
    inc.SetMethod(sadimIncContribValue);
    Host(u"Inc"_s, &inc, u"TCashContribDepositInc"_s);

    struct TCase
    {
        const char* Write;
        bool Notifies;
    };
    // IncDollar allows a cent, IncPercent and MaxContrib 0.0001, the
    // others nothing.
    const TCase cases[] = {
        {"Inc.IncDollar := 10.005", false},
        {"Inc.IncDollar := 10.02", true},
        {"Inc.IncPercent := 2.00005", false},
        {"Inc.IncPercent := 2.001", true},
        {"Inc.MaxContrib := 5.00005", false},
        {"Inc.MaxContrib := 5.01", true},
        {"Inc.IncPercentage := 3.00005", true},
        {"Inc.MaxIncValue := 100.00005", true},
        {"Inc.IncYears := 3", false},
        {"Inc.IncYears := 4", true},
        {"Inc.Method := sadimIncContribValue", false},
        {"Inc.Method := sadimCustomize", true},
        {"Inc.HasMaxContrib := False", false},
        {"Inc.HasMaxContrib := True", true},
        {"Inc.IncLimitMethod := saditYears", false},
        {"Inc.IncLimitMethod := saditMaxIncrease", true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Write);
        notices = 0;
        Run(QString::fromLatin1(c.Write) + u";"_s);
        EXPECT_EQ(notices, c.Notifies ? 1 : 0);
    }
    EXPECT_EQ(inc.IncDollar(), MoneyText("10.02"));

    // A new date is decoded again on the next read.
    notices = 0;
    Run(u"Inc.IncDate := %1; R1 := Inc.IncMonth; R2 := Inc.IncDay; Inc.IncDate := %1;"_s.arg(
        Num(EncodeDate(2026, 9, 30))));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(R(1).ToInt(), 9);
    EXPECT_EQ(R(2).ToInt(), 30);
}

TEST_F(RetireBaseContrib, HasDepositIncreaseByMethod)
{
    TCashContribDepositInc inc;
    Host(u"Inc"_s, &inc, u"TCashContribDepositInc"_s);
    TContribChangeEvents none(nullptr);
    TContribChangeEvents one(nullptr);
    one.Add();
    Host(u"NoEvents"_s, &none, u"TContribChangeEvents"_s);
    Host(u"OneEvent"_s, &one, u"TContribChangeEvents"_s);
    Forget(one.First());

    struct TCase
    {
        TSavingsActDepIncMethod Method;
        TSavingsActIncLimiitMethod Limit;
        int Years;
        double MaxInc;
        double Step;   // IncPercent and IncDollar
        double Growth;
        const char* Args;
        bool Expected;
    };
    const TCase cases[] = {
        {sadimNone, saditYears, 5, 0, 1, 1, "3, radmPercentOfPay, 5, nil", false},
        {sadimIncContribValue, saditYears, 0, 0, 1, 0, "3, radmPercentOfPay, 5, nil", true},    // raises
        {sadimIncContribValue, saditYears, 0, 0, 1, 0, "0, radmPercentOfPay, 5, nil", false},   // no limit
        {sadimIncContribValue, saditYears, 2, 0, 1, 0, "0, radmDollar, 5, nil", true},
        {sadimIncContribValue, saditMaxIncrease, 2, 0, 1, 0, "0, radmDollar, 5, nil", false},
        {sadimIncContribValue, saditMaxIncrease, 0, 50, 0, 0, "0, radmDollar, 5, nil", false},   // no step
        {sadimIncContribPercent, saditMaxIncrease, 0, 50, 0, 2, "0, radmDollar, 100, nil", true},
        {sadimIncContribPercent, saditMaxIncrease, 0, 50, 0, 2, "0, radmDollar, 0, nil", false},
        {sadimCustomize, saditYears, 0, 0, 0, 0, "0, radmDollar, 0, OneEvent", true},
        {sadimCustomize, saditYears, 0, 0, 0, 0, "0, radmDollar, 0, NoEvents", false},
        {sadimCustomize, saditYears, 0, 0, 0, 0, "0, radmDollar, 0, nil", false},
        {sadimIncContribValue, saditYears, 2, 0, 1, 0, "3, radmMaximum, 5, OneEvent", false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.Method << " " << c.Args);
        inc.Clear();
        inc.SetMethod(c.Method);
        inc.SetIncLimitMethod(c.Limit);
        inc.SetIncYears(c.Years);
        inc.SetMaxIncValue(c.MaxInc);
        inc.SetIncPercent(c.Step);
        inc.SetIncDollar(Currency(c.Step));
        inc.SetIncPercentage(c.Growth);
        Run(u"R1 := Inc.HasDepositIncrease(%1);"_s.arg(QString::fromLatin1(c.Args)));
        EXPECT_EQ(R(1).ToBool(), c.Expected);
    }
}

TEST_F(RetireBaseContrib, ElectiveContributionOfOnePaycheck)
{
    TCashContribDepositInc inc;
    inc.SetIncDate(EncodeDate(2020, 1, 1));
    Host(u"Inc"_s, &inc, u"TCashContribDepositInc"_s);
    TMaxContribMgr mgr;   // 12 a year
    Host(u"Mgr"_s, &mgr, u"TMaxContribMgr"_s);
    const QString call = u"R1 := TCalcContributionValue.CalcElectiveContribValue4(%1, %2, 6000, 2000, %3, %4, %5, "
                         u"%6, %7, %8, %9);"_s;

    struct TCase
    {
        const char* Name;
        TSavingsActDepIncMethod Method;
        TSavingsActIncLimiitMethod Limit;
        int Years;
        double MaxInc;
        double Growth;
        double MaxContrib;   // 0: none
        const char* ContribMethod;
        double Percent;
        double Dollar;
        double OtherDeposits;
        double PercentOfMax;
        const char* IncInfo;
        Currency Expected;
    };
    const TCase cases[] = {
        {"capped at 90 percent", sadimNone, saditYears, 0, 0, 0, 0, "radmPercentOfPay", 95, 0, 0, 100, "Inc",
         Currency(1800)},
        {"three steps of 10", sadimIncContribValue, saditYears, 3, 0, 0, 0, "radmDollar", 0, 100, 0, 100, "Inc",
         Currency(130)},
        {"steps without the settings", sadimIncContribValue, saditYears, 3, 0, 0, 0, "radmDollar", 0, 100, 0, 100,
         "nil", Currency(100)},
        {"growth up to the total increase", sadimIncContribPercent, saditMaxIncrease, 0, 15, 10, 0, "radmDollar", 0,
         100, 0, 100, "Inc", Currency(115)},
        {"growth under the ceiling", sadimIncContribPercent, saditYears, 2, 0, 10, 120, "radmDollar", 0, 100, 0, 100,
         "Inc", Currency(120)},
        {"the whole maximum less other deposits", sadimNone, saditYears, 0, 0, 0, 0, "radmMaximum", 0, 0, 600, 100,
         "nil", Currency(0)},
        {"the whole maximum", sadimNone, saditYears, 0, 0, 0, 0, "radmMaximum", 0, 0, 200, 100, "nil", Currency(300)},
        {"half the maximum ignores other deposits", sadimNone, saditYears, 0, 0, 0, 0, "radmMaximum", 0, 0, 600, 50,
         "nil", Currency(250)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        inc.Clear();
        inc.SetIncDate(EncodeDate(2020, 1, 1));
        inc.SetMethod(c.Method);
        inc.SetIncLimitMethod(c.Limit);
        inc.SetIncYears(c.Years);
        inc.SetMaxIncValue(c.MaxInc);
        inc.SetIncDollar(Currency(10));
        inc.SetIncPercentage(c.Growth);
        inc.SetHasMaxContrib(c.MaxContrib > 0);
        inc.SetMaxContrib(c.MaxContrib);
        Run(call.arg(Num(EncodeDate(2030, 7, 1)), Num(EncodeDate(2020, 1, 1)), Num(c.OtherDeposits),
                     QString::fromLatin1(c.ContribMethod), Num(c.Percent), Num(c.Dollar),
                     QString::fromLatin1(c.IncInfo), Num(c.PercentOfMax), u"Mgr"_s));
        EXPECT_EQ(R(1).ToCurrency(), c.Expected);
    }

    // A method past the maximum fails with the model's message; only the
    // maximum needs a manager.
    const QString date = Num(EncodeDate(2030, 7, 1));
    EXPECT_EQ(ErrorOf(call.arg(date, date, u"0"_s, u"3"_s, u"5"_s, u"0"_s, u"nil"_s, u"100"_s, u"Mgr"_s)),
              u"unknown value for aContribMethod: 3"_s);
    EXPECT_EQ(ErrorOf(call.arg(date, date, u"0"_s, u"radmMaximum"_s, u"5"_s, u"0"_s, u"nil"_s, u"100"_s, u"nil"_s)),
              u"aMaxContribMgr must not be nil"_s);
    EXPECT_EQ(ErrorOf(call.arg(date, date, u"0"_s, u"radmDollar"_s, u"0"_s, u"75"_s, u"nil"_s, u"100"_s, u"nil"_s)),
              QString());
    EXPECT_EQ(s.GetVariable(u"R1"_s).ToCurrency(), Currency(75));
}

TEST_F(RetireBaseContrib, MaxContribManagerShareOfTheLimit)
{
    Host(u"Acct"_s, &home.AnnIRA->MaxContribMgr(), u"TMaxContribMgr"_s);
    Run(uR"(
  A := TMaxContribMgr.Create;
  R1 := A.ContribPerYear;
  R2 := A.ContribPerYearInverse;
  R3 := A.GetContrib(6000, 1);
  A.ContribPerYear := 0;
  R4 := A.ContribPerYearInverse;
  R5 := A.GetContrib(1234.565, 0.5);
  A.Assign(Acct);
  R6 := A.ContribPerYear;
  A.ContribPerYear := 26;
  R7 := A.GetContrib(6500, 0.5);
  A.Free;)"_s);
    EXPECT_EQ(R(1).ToInt(), 12);
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 1.0 / 12);
    EXPECT_EQ(R(3).ToCurrency(), Currency(500));
    EXPECT_DOUBLE_EQ(R(4).ToDouble(), 1);
    EXPECT_EQ(R(5).ToCurrency(), MoneyText("1234.56"));   // the limit itself, to the even cent
    EXPECT_EQ(R(6).ToInt(), home.AnnIRA->MaxContribMgr().ContribPerYear());
    EXPECT_EQ(R(7).ToCurrency(), Currency(125));
}

TEST_F(RetireBaseContrib, RaiseScheduleKeepsTheMonthOfCreation)
{
    TDateDaysRaiseItems raises;
    Host(u"Raises"_s, &raises, u"TDateDaysRaiseItems"_s);
    Run(uR"(
  A := TDateDaysRaiseItem.Create(%1, 29, True);
  A.Date := %2;
  A.Days := 31;
  A.DoRaise := False;
  R1 := A.Month;
  R2 := A.LeapYear;
  R3 := A.Date;
  R4 := A.Days;
  R5 := A.DoRaise;
  A.Free;
  B := Raises.Add(%2, 30, True);
  R6 := B.Month;
  R7 := B.LeapYear;)"_s.arg(Num(EncodeDate(2024, 2, 29)), Num(EncodeDate(2023, 7, 31))));
    EXPECT_EQ(R(1).ToInt(), 2);
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), EncodeDate(2023, 7, 31));
    EXPECT_EQ(R(4).ToInt(), 31);
    EXPECT_FALSE(R(5).ToBool());
    ASSERT_EQ(raises.Count(), 1);
    Forget(raises.First());
    EXPECT_EQ(ObjectOf<TDateDaysRaiseItem>(u"B"_s), raises.First());
    EXPECT_EQ(R(6).ToInt(), 7);
    EXPECT_FALSE(R(7).ToBool());
    EXPECT_EQ(raises.First()->Days(), 30);
}

TEST_F(RetireBaseContrib, DatesAndAgesSchedule)
{
    // The person's own schedule, item by item as the engine holds it.
    TDatesAndAgesItems& values = home.Ann().RetireValues();
    ASSERT_GT(values.Count(), 2);
    const TDatesAndAgesItem* item = values.Items(2);
    Host(u"Item"_s, const_cast<TDatesAndAgesItem*>(item), u"TDatesAndAgesItem"_s);
    Host(u"Values"_s, &values, u"TDatesAndAgesItems"_s);
    Run(uR"(
  R1 := Item.Date; R2 := Item.Days; R3 := Item.LeapYear; R4 := Item.Age;
  R5 := Values.Count; R6 := Values.StartAge; R7 := Values.StartDate;
  A := TDatesAndAgesItems.Create;
  A.Assign(Values);
  R8 := A.Count;)"_s);
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), item->Date());
    EXPECT_EQ(R(2).ToInt(), item->Days());
    EXPECT_EQ(R(3).ToBool(), item->LeapYear());
    EXPECT_DOUBLE_EQ(R(4).ToDouble(), item->Age());
    EXPECT_EQ(R(5).ToInt(), values.Count());
    EXPECT_DOUBLE_EQ(R(6).ToDouble(), values.StartAge());
    EXPECT_DOUBLE_EQ(R(7).ToDouble(), values.StartDate());
    EXPECT_EQ(R(8).ToInt(), values.Count());
    TDatesAndAgesItems* copy = ObjectOf<TDatesAndAgesItems>(u"A"_s);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->Items(2)->Date(), item->Date());
    EXPECT_TRUE(ScriptObjects::Free(s.GetVariable(u"A"_s).AsObject()));

    // A schedule of the script's own: the start day without its time, then
    // month ends, each with the whole days since the one before and the age
    // grown by them in years of that item's length.
    Run(uR"(
  A := TDatesAndAgesItems.Create;
  A.StartDate := %1;
  A.StartAge := 65;
  A.Count := 4;
  A.Update;)"_s.arg(Num(EncodeDate(2028, 11, 30) + 0.75)));
    TDatesAndAgesItems* own = ObjectOf<TDatesAndAgesItems>(u"A"_s);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->Dirty());
    EXPECT_DOUBLE_EQ(own->StartDate(), EncodeDate(2028, 11, 30));
    EXPECT_DOUBLE_EQ(own->Items(0)->Date(), EncodeDate(2028, 11, 30));
    EXPECT_EQ(own->Items(0)->Days(), 0);
    EXPECT_DOUBLE_EQ(own->Items(0)->Age(), 65);
    for (int i = 1; i < 4; ++i)
    {
        const TDatesAndAgesItem& at = *own->Items(i);
        const TDatesAndAgesItem& before = *own->Items(i - 1);
        EXPECT_DOUBLE_EQ(at.Date(), LastDayOfMonthDate(at.Date())) << i;
        EXPECT_EQ(at.Days(), static_cast<int>(at.Date() - before.Date())) << i;
        EXPECT_LE(at.Days(), 31) << i;
        EXPECT_NEAR(at.Age(), before.Age() + at.Days() / (at.LeapYear() ? 366.0 : 365.0), 1e-12) << i;
    }

    // Writing the same start or count leaves the schedule as it is; a new
    // count marks it for rebuilding.
    const Value schedule = s.GetVariable(u"A"_s);
    Input(u"A"_s, schedule);
    Run(u"A.Count := 4; A.StartDate := %1; A.StartAge := 65.00005; R1 := A.StartAge;"_s.arg(
        Num(EncodeDate(2028, 11, 30) + 0.2)));
    EXPECT_FALSE(own->Dirty());
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 65.00005);   // kept, though too small a change to rebuild
    Input(u"A"_s, schedule);
    Run(u"A.Count := 5; R1 := A.Count; A.Free;"_s);
    EXPECT_EQ(R(1).ToInt(), 5);
    EXPECT_EQ(ScriptObjects::Lookup(s.GetVariable(u"A"_s).AsObject()), nullptr);
}

TEST_F(RetireBaseContrib, CashAccountListTotals)
{
    TFakeCashAccount percent(radmPercentOfPay, 6, Currency(0), Currency(1000));
    TFakeCashAccount dollar(radmDollar, 0, Currency(100), MoneyText("250.25"));
    TFakeCashAccount maximum(radmMaximum, 9, Currency(900), Currency(10));
    TICashAccountList list;
    list.assign({&percent, &dollar, &maximum});
    Host(u"L"_s, &list, u"TICashAccountList"_s);
    Run(u"R1 := L.RetireBalance; R2 := L.GetTotalPercent(3000); R3 := L.GetTotalPercent(0);"_s);
    EXPECT_EQ(R(1).ToCurrency(), MoneyText("1260.25"));
    EXPECT_NEAR(R(2).ToDouble(), 6 + 3.3333, 1e-9);   // 100 / 3000, to four decimals
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 6);
}

// An account's custom contribution changes, loaded from and saved to the
// stored text, read and reconfigured by a script.
class RetireBaseChangeEvents : public RetireBaseSectionScript
{
protected:
    void SetUp() override
    {
        RetireBaseSectionScript::SetUp();
        Host(u"Config"_s, &config(), u"TCustomContribConfig"_s);
        Host(u"Events"_s, &config().Events(), u"TContribChangeEvents"_s);
        s.AddObject(u"Ann"_s, &home.Ann(), u"TRetirePersonBase"_s);
        s.AddObject(u"Ben"_s, &home.Ben(), u"TRetirePersonBase"_s);
        Forget(&home.Ann());
        Forget(&home.Ben());
    }
    void TearDown() override
    {
        for (const TContribChangeEvent* event : config().Events())
        {
            ScriptObjects::Unregister(event);
            ScriptObjects::Unregister(&event->IncInfo());
        }
        RetireBaseSectionScript::TearDown();
    }
    TCustomContribConfig& config() const { return home.AnnIRA->CustomContribChanges(); }
};

// Sections by age: one at 60 by dollars, one at 55 by percent, and four the
// loader skips (no age, an age of -1, a method out of range, a percent
// contribution without its percent). The older key "Method" = 1 means the
// maximum.
const char* const AgeEventsText = "[Main]\r\nCount=7\r\n"
                                  "[Item_0]\r\nAge=60\r\nContribMethod=1\r\nPercent=0\r\nDollar=250\r\n"
                                  "[Item_1]\r\nAge=55\r\nContribMethod=0\r\nPercent=8\r\nDollar=0\r\n"
                                  "[Item_2]\r\nContribMethod=0\r\nPercent=8\r\nDollar=0\r\n"
                                  "[Item_3]\r\nAge=-1\r\nContribMethod=0\r\nPercent=8\r\nDollar=0\r\n"
                                  "[Item_4]\r\nAge=58\r\nContribMethod=5\r\nPercent=8\r\nDollar=0\r\n"
                                  "[Item_5]\r\nAge=57\r\nContribMethod=0\r\nDollar=10\r\n"
                                  "[Item_6]\r\nAge=62\r\nMethod=1\r\nPercent=0\r\nDollar=0\r\n";

TEST_F(RetireBaseChangeEvents, LoadSaveAndQueryTheAccountsChanges)
{
    Input(u"S"_s, Value(QString::fromLatin1(AgeEventsText)));
    Run(uR"(
  Config.ChangeEventType := ccetAge;
  Events.LoadFromString(radmDollar, ccetAge, S);
  R1 := Events.Sorted;
  R2 := Events.UsesContribMethod(radmMaximum);
  R3 := Events.UsesContribMethod(radmPercentOfPay);
  A := Events.GetEventForDate(%1);
  B := Events.GetEventForDate(%2);
  R4 := Events.Loading;
  Events.SaveToString(ccetAge, S);
  Events.IncDate := %3;)"_s.arg(Num(EncodeDate(1990, 1, 1)), Num(EncodeDate(2060, 1, 1)), Num(EncodeDate(2026, 5, 1))));

    const TContribChangeEvents& events = config().Events();
    ASSERT_EQ(events.Count(), 3);
    EXPECT_DOUBLE_EQ(events[0]->Age(), 55);
    EXPECT_EQ(events[0]->ContribMethod(), radmPercentOfPay);
    EXPECT_DOUBLE_EQ(events[1]->Age(), 60);
    EXPECT_EQ(events[1]->ContribMethod(), radmDollar);
    EXPECT_EQ(events[1]->DollarContrib(), Currency(250));
    EXPECT_DOUBLE_EQ(events[2]->Age(), 62);
    EXPECT_EQ(events[2]->ContribMethod(), radmMaximum);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(s.GetVariable(u"A"_s).AsObject(), 0u);   // before the first change
    EXPECT_EQ(ObjectOf<TContribChangeEvent>(u"B"_s), events[2]);
    EXPECT_FALSE(R(4).ToBool());
    for (const TContribChangeEvent* event : events)
        EXPECT_DOUBLE_EQ(event->IncInfo().IncDate(), EncodeDate(2026, 5, 1));

    // The saved text is the model's, and loads back to the same events.
    QString saved;
    events.SaveToString(ccetAge, saved);
    EXPECT_EQ(s.GetVariable(u"S"_s).ToString(), saved);
    TCustomContribConfig reloaded(&home.Ann(), {});
    reloaded.Events().LoadFromString(radmDollar, ccetAge, saved);
    QString resaved;
    reloaded.Events().SaveToString(ccetAge, resaved);
    EXPECT_EQ(resaved, saved);
    EXPECT_EQ(reloaded.Events().Count(), 3);
}

TEST_F(RetireBaseChangeEvents, EmptyListSavesOnlyItsCount)
{
    Run(uR"(
  Config.Clear;
  Events.SaveToString(ccetDate, S);
  Events.LoadFromString(radmDollar, ccetDate, S);)"_s);
    const QString text = s.GetVariable(u"S"_s).ToString();
    EXPECT_TRUE(text.contains(u"[Main]"_s));
    EXPECT_TRUE(text.contains(u"Count=0"_s));
    EXPECT_FALSE(text.contains(u"Item_"_s));
    EXPECT_EQ(config().Events().Count(), 0);
}

TEST_F(RetireBaseChangeEvents, ChangeTypeAndPersonBringEventsUpToDate)
{
    config().SetChangeEventType(ccetAge);
    config().Events().LoadFromString(radmDollar, ccetAge, QString::fromLatin1(AgeEventsText));
    TContribChangeEvent& first = *config().Events()[0];
    const TDateTime annAt55 = first.Date();

    // The type as an integer stores 0 to 3 and touches no event.
    Run(u"Config.ChangeMethodID := 7; R1 := Config.ChangeMethodID; R2 := Config.ChangeEventType;"_s);
    EXPECT_EQ(R(1).ToInt(), 0);
    EXPECT_EQ(R(2).ToInt(), ccetAge);
    Run(u"Config.ChangeMethodID := ccetYears; R1 := Config.ChangeEventType;"_s);
    EXPECT_EQ(R(1).ToInt(), ccetYears);
    EXPECT_DOUBLE_EQ(first.Date(), annAt55);

    // Through the virtual setter the events follow the old type first.
    config().SetChangeMethodID(ccetAge);
    Run(u"Config.ChangeEventType := ccetCalendarYear; R1 := Config.ChangeMethodID;"_s);
    EXPECT_EQ(R(1).ToInt(), ccetCalendarYear);
    Word year, month, day;
    DecodeDate(annAt55, year, month, day);
    EXPECT_EQ(first.CalendarYear(), year);

    // Another person moves the events to that person's ages.
    Run(u"Config.ChangeEventType := ccetAge; R1 := Config.Person = Ann; Config.Person := Ben;"
        u"R2 := Config.Person = Ben;"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_EQ(config().Person(), &home.Ben());
    EXPECT_NE(first.Date(), annAt55);
    config().SetPerson(&home.Ann());
}

TEST_F(RetireBaseChangeEvents, ScriptListsCopyCompareAndFree)
{
    config().SetChangeEventType(ccetAge);
    config().Events().LoadFromString(radmDollar, ccetAge, QString::fromLatin1(AgeEventsText));
    const int before = ScriptObjects::Count();
    Run(uR"(
  A := TContribChangeEvents.Create(Config);
  R1 := A.CustomContribConfig = Config;
  R2 := A.ListsDiffer(Events);
  A.Assign(Events);
  R3 := A.ListsDiffer(Events);
  R4 := Events.DoChangeItemsMatch(A.GetEventForDate(%1));
  B := A.Add;
  R5 := A.ListsDiffer(Events);
  A.Sort;
  R6 := A.Sorted;
  A.Loading := True;
  R7 := A.Loading;
  C := TContribChangeEvents.Create(nil);
  D := C.Add;
  C.Free;
  A.Free;)"_s.arg(Num(EncodeDate(2060, 1, 1))));
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_FALSE(R(3).ToBool());
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_TRUE(R(6).ToBool());
    EXPECT_TRUE(R(7).ToBool());
    // The freed lists took their events' handles with them.
    EXPECT_EQ(ScriptObjects::Lookup(s.GetVariable(u"B"_s).AsObject()), nullptr);
    EXPECT_EQ(ScriptObjects::Lookup(s.GetVariable(u"D"_s).AsObject()), nullptr);
    EXPECT_EQ(ScriptObjects::Count(), before);

    // Events the account frees go stale for the script too.
    Run(u"A := Events.GetEventForDate(%1); Config.Clear; R1 := Config.ChangeEventType;"_s.arg(
        Num(EncodeDate(2060, 1, 1))));
    EXPECT_EQ(ScriptObjects::Lookup(s.GetVariable(u"A"_s).AsObject()), nullptr);
    EXPECT_EQ(R(1).ToInt(), ccetAge);
    EXPECT_EQ(config().Events().Count(), 0);

    EXPECT_EQ(ErrorOf(u"R1 := Events.ListsDiffer(nil);"_s), u"aItems must not be nil"_s);
    EXPECT_EQ(ErrorOf(u"R1 := Events.DoChangeItemsMatch(nil);"_s), u"aItem must not be nil"_s);
}

TEST_F(RetireBaseContrib, UpdatedBalancesOfARepeatedRequest)
{
    TRetireUpdatedBalances balances;
    Host(u"L"_s, &balances, u"TRetireUpdatedBalances"_s);
    Run(uR"(
  A := TRetireUpdatedBalance.Create(%1, 1234.56);
  R1 := A.Date; R2 := A.Balance;
  A.Free;
  B := L.Add(%2, 99.99);
  R3 := B.Balance;)"_s.arg(Num(EncodeDate(2031, 3, 31)), Num(EncodeDate(2031, 4, 30))));
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), EncodeDate(2031, 3, 31));
    EXPECT_EQ(R(2).ToCurrency(), MoneyText("1234.56"));
    ASSERT_EQ(balances.Count(), 1);
    Forget(balances.First());
    EXPECT_EQ(ObjectOf<TRetireUpdatedBalance>(u"B"_s), balances.First());
    EXPECT_EQ(balances.First()->Date(), EncodeDate(2031, 4, 30));
    EXPECT_EQ(R(3).ToCurrency(), MoneyText("99.99"));
}

// What the classes register, member by member: a property the engine lost
// or a binding that dropped one fails here, and so does a read-only value
// that became writable.
TEST_F(RetireBaseContrib, RegisteredMembersAndTheirAccess)
{
    struct TMember
    {
        const char* Class;
        const char* Name;
        char Access;   // 'r' read-only, 'w' read-write, 'o' write-only, 'm' method
    };
    const TMember members[] = {
        {"TRetireAddSavingsMsg", "AddSavingsMsg", 'm'},
        {"TCashContribDepositInc", "Assign", 'm'},
        {"TCashContribDepositInc", "Clear", 'm'},
        {"TCashContribDepositInc", "HasDepositIncrease", 'm'},
        {"TCashContribDepositInc", "IncValue", 'r'},
        {"TCashContribDepositInc", "Method", 'w'},
        {"TCashContribDepositInc", "EndDate", 'r'},
        {"TCashContribDepositInc", "IncDollar", 'w'},
        {"TCashContribDepositInc", "IncPercent", 'w'},
        {"TCashContribDepositInc", "IncPercentage", 'w'},
        {"TCashContribDepositInc", "IncLimitMethod", 'w'},
        {"TCashContribDepositInc", "MaxIncValue", 'w'},
        {"TCashContribDepositInc", "IncYears", 'w'},
        {"TCashContribDepositInc", "HasMaxContrib", 'w'},
        {"TCashContribDepositInc", "MaxContrib", 'w'},
        {"TCashContribDepositInc", "IncDate", 'w'},
        {"TCashContribDepositInc", "IncMonth", 'r'},
        {"TCashContribDepositInc", "IncDay", 'r'},
        {"TDistStartMethodPrompt", "Prompt", 'm'},
        {"TDateDaysRaiseItem", "Create", 'm'},
        {"TDateDaysRaiseItem", "Date", 'w'},
        {"TDateDaysRaiseItem", "Days", 'w'},
        {"TDateDaysRaiseItem", "Month", 'r'},
        {"TDateDaysRaiseItem", "LeapYear", 'r'},
        {"TDateDaysRaiseItem", "DoRaise", 'w'},
        {"TDateDaysRaiseItems", "Add", 'm'},
        {"TDatesAndAgesItem", "Date", 'r'},
        {"TDatesAndAgesItem", "Days", 'r'},
        {"TDatesAndAgesItem", "LeapYear", 'r'},
        {"TDatesAndAgesItem", "Age", 'r'},
        {"TDatesAndAgesItems", "Create", 'm'},
        {"TDatesAndAgesItems", "Destroy", 'm'},
        {"TDatesAndAgesItems", "Assign", 'm'},
        {"TDatesAndAgesItems", "Update", 'm'},
        {"TDatesAndAgesItems", "StartDate", 'w'},
        {"TDatesAndAgesItems", "StartAge", 'w'},
        {"TDatesAndAgesItems", "Count", 'w'},
        {"TICashAccountList", "GetTotalPercent", 'm'},
        {"TICashAccountList", "RetireBalance", 'r'},
        {"TBaseContribConfig", "ChangeEventType", 'w'},
        {"TContribChangeEvents", "Create", 'm'},
        {"TContribChangeEvents", "Assign", 'm'},
        {"TContribChangeEvents", "Add", 'm'},
        {"TContribChangeEvents", "Sort", 'm'},
        {"TContribChangeEvents", "ListsDiffer", 'm'},
        {"TContribChangeEvents", "DoChangeItemsMatch", 'm'},
        {"TContribChangeEvents", "GetEventForDate", 'm'},
        {"TContribChangeEvents", "Sorted", 'm'},
        {"TContribChangeEvents", "LoadFromString", 'm'},
        {"TContribChangeEvents", "SaveToString", 'm'},
        {"TContribChangeEvents", "UsesContribMethod", 'm'},
        {"TContribChangeEvents", "CustomContribConfig", 'r'},
        {"TContribChangeEvents", "Loading", 'w'},
        {"TContribChangeEvents", "IncDate", 'o'},
        {"TCustomContribConfig", "Destroy", 'm'},
        {"TCustomContribConfig", "Clear", 'm'},
        {"TCustomContribConfig", "Assign", 'm'},
        {"TCustomContribConfig", "UpdateValues", 'm'},
        {"TCustomContribConfig", "Events", 'r'},
        {"TCustomContribConfig", "ChangeMethodID", 'w'},
        {"TCustomContribConfig", "Person", 'w'},
        {"TCustomContribConfig", "ChangeEventType", 'w'},
        {"TMaxContribMgr", "Create", 'm'},
        {"TMaxContribMgr", "GetContrib", 'm'},
        {"TMaxContribMgr", "Assign", 'm'},
        {"TMaxContribMgr", "ContribPerYear", 'w'},
        {"TMaxContribMgr", "ContribPerYearInverse", 'r'},
        {"TCalcContributionValue", "CalcElectiveContribValue4", 'm'},
        {"TRetireUpdatedBalance", "Create", 'm'},
        {"TRetireUpdatedBalance", "Date", 'r'},
        {"TRetireUpdatedBalance", "Balance", 'r'},
        {"TRetireUpdatedBalances", "Add", 'm'},
    };
    for (const TMember& m : members)
    {
        SCOPED_TRACE(::testing::Message() << m.Class << "." << m.Name);
        const TatClass* cls = s.FindClass(QString::fromLatin1(m.Class));
        ASSERT_NE(cls, nullptr);
        const QString name = QString::fromLatin1(m.Name);
        if (m.Access == 'm')
        {
            EXPECT_NE(cls->FindMethod(name), nullptr);
            continue;
        }
        const TatProperty* prop = cls->FindProperty(name);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(static_cast<bool>(prop->Getter), m.Access != 'o');
        EXPECT_EQ(static_cast<bool>(prop->Setter), m.Access == 'w' || m.Access == 'o');
    }
}

TEST_F(RetireBaseContrib, ScriptsMeetTheRegisteredMembersOnly)
{
    TCashContribDepositInc inc;
    TMaxContribMgr mgr;
    Host(u"Inc"_s, &inc, u"TCashContribDepositInc"_s);
    Host(u"Mgr"_s, &mgr, u"TMaxContribMgr"_s);
    struct TCase
    {
        const char* Body;
        const char* Named;   // what the message names
    };
    const TCase cases[] = {
        {"Inc.EndDate := 5;", "EndDate"},
        {"Inc.IncMonth := 5;", "IncMonth"},
        {"Mgr.ContribPerYearInverse := 0.5;", "ContribPerYearInverse"},
        {"R1 := Inc.Equals(Inc);", "Unknown property or method: 'Equals'"},
        {"R1 := Inc.DatesDirty;", "Unknown property or method: 'DatesDirty'"},
        {"R1 := TIRetireActDistOptionsList.Count;", "Unknown property or method: 'Count'"},
        {"R1 := TCalcContributionValue.CalcElectiveContribValue(0, 0, 0, 0, 0, 0, 0, 0, nil, 0, nil);",
         "Unknown property or method: 'CalcElectiveContribValue'"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Body);
        EXPECT_TRUE(ErrorOf(QString::fromLatin1(c.Body)).contains(QString::fromLatin1(c.Named)))
            << ErrorOf(QString::fromLatin1(c.Body)).toStdString();
    }
    // A read-only value is refused by name (object members are resolved
    // when the script runs, so the refusal comes then).
    for (const char* name : {"EndDate", "IncMonth", "IncDay", "IncValue[0]"})
        EXPECT_EQ(ErrorOf(u"Inc.%1 := 5;"_s.arg(QString::fromLatin1(name))),
                  u"Cannot assign to a read-only property: '%1'"_s.arg(QString::fromLatin1(name).section(u'[', 0, 0)));
    // The enumerations take only their own values.
    for (const char* write : {"Inc.Method := 4;", "Inc.IncLimitMethod := 2;"})
        EXPECT_EQ(ErrorOf(QString::fromLatin1(write)), u"Invalid property value"_s) << write;
    EXPECT_DOUBLE_EQ(inc.EndDate(), 0);
    EXPECT_EQ(inc.Method(), sadimNone);
    EXPECT_EQ(inc.IncLimitMethod(), saditYears);
    EXPECT_EQ(mgr.ContribPerYear(), 12);
}

}   // namespace
