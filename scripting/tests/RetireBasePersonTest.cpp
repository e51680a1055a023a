// The person base of "RetireBaseClass" as plan scripts use it on a projected
// household: what a script writes changes the engine's person (with the
// person's own rules), what it reads is what the person answers; the class
// methods, the events' dispatcher and the library-level block.
#include "core/types/DateTime.h"
#include "engine/accounts/ContribConfig.h"
#include "scripting/tests/RetireBaseTestSupport.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using script::Value;

namespace {

using RetireBasePerson = RetireBaseScript;

TEST_F(RetireBasePerson, WritesKeepThePersonsRules)
{
    struct Case
    {
        const char* Script;   // sets R1 from what the person then holds
        int Expected;
    };
    // In order, on the same household: Ann born 14 March 1964 is paid 26
    // times a year, Ben monthly. The month of a retirement age is the month
    // of the date at that age, the month before when it falls before the 10th.
    const Case cases[] = {
        {"Ann.RetireAgeDbl := 62.5; R1 := Ann.RetireAgeInt * 100 + Ann.RetireMonth;", 62 * 100 + 9},
        {"Ann.DOB := EncodeDate(1964, 3, 5); Ann.RetireAgeDbl := 63.5; R1 := Ann.RetireAgeInt * 100 + Ann.RetireMonth;",
         63 * 100 + 8},
        {"Ann.PayPerYear := 0; R1 := Ann.PayPerYear;", 1},
        {"Ann.PayPerYear := 26; Ann.RaiseCheckNo := 30; R1 := Ann.RaiseCheckNo;", 26},
        {"Ann.RaiseCheckNo := -4; R1 := Ann.RaiseCheckNo;", 1},
        {"Ben.RaiseCheckNo := 13; R1 := Ben.RaiseCheckNo;", 12},
        {"Ann.DOB := EncodeDate(1958, 7, 2); R1 := Ann.RMDYear;", 1958 + 72},
        {"R1 := Ann.BirthMonth;", 7},
        {"Ann.DOE := EncodeDate(1999, 4, 1); R1 := Ann.DOEYear;", 1999},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Script);
        ASSERT_TRUE(Run(QString::fromLatin1(c.Script))) << Error.toStdString();
        EXPECT_EQ(R(1).ToInt(), c.Expected);
    }
    // The writes reached the engine's own person.
    EXPECT_EQ(Home.Ann().RetireAgeInt(), 63);
    EXPECT_EQ(Home.Ann().BirthYear(), 1958);
    EXPECT_DOUBLE_EQ(Home.Ann().PayPerYearInverse(), 1.0 / 26);
    // The other person learns the new date of birth through the manager.
    EXPECT_EQ(Home.Ben().SpousesDOB(), EncodeDate(1958, 7, 2));
}

TEST_F(RetireBasePerson, RetireAgeWithinAHundredthChangesNothing)
{
    const double before = Home.Ann().RetireAgeDbl();
    const TDateTime retireDate = Home.Ann().RetireDate();
    ASSERT_TRUE(Run(u"Ann.RetireAgeDbl := Ann.RetireAgeDbl + 0.009; R1 := Ann.RetireAgeDbl;"_s)) << Error.toStdString();
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), before);
    EXPECT_EQ(Home.Ann().RetireDate(), retireDate);
}

TEST_F(RetireBasePerson, ScriptReadsWhatThePersonAnswers)
{
    TRetirePersonBase& ann = Home.Ann();
    ASSERT_TRUE(Run(uR"(
  R1 := Ann.RetireDate;
  R2 := Ann.RetireLifeExpectDate;
  R3 := Ann.AnnualIncome;
  R4 := Ann.EOYAge[2030];
  R5 := Ann.AnnualIncomeForYear[2027];
  R6 := Ann.Spouse.FirstName;
  R7 := (Ann.ActMgr = Mgr) and (Ben.Spouse = Ann) and (Ann.ClientSpouse = 0) and (Ben.ClientSpouse = 1);
  R8 := Ann.PaycheckIncomeForDate(EncodeDate(2028, 1, 15));
  R9 := Ann.RetireValues <> nil;)"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToDate(), ann.RetireDate());
    EXPECT_EQ(R(2).ToDate(), ann.RetireLifeExpectDate());
    EXPECT_EQ(R(3).ToCurrency(), ann.AnnualIncome());
    EXPECT_DOUBLE_EQ(R(4).ToDouble(), ann.EOYAge(2030));
    EXPECT_EQ(R(5).ToCurrency(), ann.AnnualIncomeForYear(2027));
    EXPECT_EQ(R(6).ToString(), u"Ben"_s);
    EXPECT_TRUE(R(7).ToBool());
    EXPECT_EQ(R(8).ToCurrency(), ann.PaycheckIncomeForDate(EncodeDate(2028, 1, 15)));
    EXPECT_TRUE(R(9).ToBool());
    // 26 paychecks of 3,200 and a raise before 2028 raises the pay.
    EXPECT_EQ(R(3).ToCurrency(), Currency(3200) * 26);
    EXPECT_GT(R(8).ToCurrency(), Currency(3200));
}

TEST_F(RetireBasePerson, FirstNameDefaultsByRole)
{
    ASSERT_TRUE(Run(u"Ann.FirstName := ''; Ben.FirstName := ''; R1 := Ann.FirstName; R2 := Ben.FirstName;"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToString(), u"Client"_s);
    EXPECT_EQ(R(2).ToString(), u"Spouse"_s);
}

TEST_F(RetireBasePerson, SpousesDateOfBirthValidity)
{
    ASSERT_TRUE(Run(uR"(
  Ann.InvalidateSpouseDOB;
  R1 := Ann.SpousesDOBValid;
  Ann.SpousesDOB := EncodeDate(1920, 1, 1);
  R2 := Ann.SpousesDOBValid and Ann.ShowSpouse;
  Ann.SpousesDOB := EncodeDate(2007, 1, 1);
  R3 := Ann.SpousesDOBValid;
  Ann.SpousesDOB := EncodeDate(2007, 1, 2);
  R4 := Ann.SpousesDOBValid;)"_s))
        << Error.toStdString();
    EXPECT_FALSE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_FALSE(R(4).ToBool());
}

TEST_F(RetireBasePerson, SpouseLinksAreWrittenWithoutRecalculation)
{
    Home.Values().MonthlyValues();
    TRetirePersonBase& ann = Home.Ann();
    ann.RetireDate();
    ann.RetireAnnualIncome();
    ASSERT_FALSE(ann.NeedsUpdate() || ann.DatesDirty());
    ASSERT_TRUE(Run(u"Ann.HasSpouse := True; Ann.Spouse := Ben; R1 := Ann.Accounts;"_s)) << Error.toStdString();
    EXPECT_FALSE(ann.NeedsUpdate());
    EXPECT_FALSE(ann.DatesDirty());
    EXPECT_FALSE(Home.AnnIRA->Dirty());
    // The account list's reference, a number scripts hand back to the host.
    EXPECT_EQ(R(1).ToInt(), static_cast<std::int64_t>(script::ScriptObjects::Find(&ann.Accounts())));
    EXPECT_NE(R(1).ToInt(), 0);
}

TEST_F(RetireBasePerson, ClassMethodsAnswerAsThePersonClassDoes)
{
    struct Case
    {
        TDateTime DOB;
        int Age;
        int Month;
    };
    const Case cases[] = {
        {EncodeDate(1964, 3, 14), 65, 3},
        {EncodeDate(1970, 12, 31), 60, 1},   // a month before the birth month: a year later
        {EncodeDate(1950, 5, 20), 62, 2},    // long past: not before the end of this month
    };
    const TDateTime endOfThisMonth = EncodeDate(2026, 6, 30);
    for (const Case& c : cases)
    {
        S.AddVariable(u"D"_s, Value(c.DOB));
        S.AddVariable(u"A"_s, Value(static_cast<std::int64_t>(c.Age)));
        S.AddVariable(u"M"_s, Value(static_cast<std::int64_t>(c.Month)));
        ASSERT_TRUE(Run(uR"(
  R1 := TRetirePersonBase.CalcCurrAge(D);
  R2 := TRetirePersonBase.CalcRetireDate(D, A, M);
  R3 := TRetirePersonBase.CalcRetireAge(D, R2);)"_s))
            << Error.toStdString();
        const TDateTime retire = TRetirePersonBase::CalcRetireDate(c.DOB, c.Age, c.Month);
        EXPECT_DOUBLE_EQ(R(1).ToDouble(), TRetirePersonBase::CalcCurrAge(c.DOB));
        EXPECT_EQ(R(2).ToDate(), retire);
        EXPECT_DOUBLE_EQ(R(3).ToDouble(), TRetirePersonBase::CalcRetireAge(c.DOB, retire));
        EXPECT_GE(R(2).ToDate(), endOfThisMonth);
        // Rounded to four decimals.
        EXPECT_NEAR(R(1).ToDouble() * 10000, std::round(R(1).ToDouble() * 10000), 1e-6);
    }
}

TEST_F(RetireBasePerson, RaiseDateWithoutAYearIsThe1900Schedule)
{
    ASSERT_TRUE(Run(u"R1 := Ann.GetRaiseDate; R2 := Ann.GetRaiseDate(1850); R3 := Ann.GetRaiseDate(2027);"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToDate(), Home.Ann().GetRaiseDate(0));
    EXPECT_EQ(R(2).ToDate(), R(1).ToDate());
    EXPECT_EQ(R(3).ToDate(), Home.Ann().GetRaiseDate(2027));
    EXPECT_NE(R(3).ToDate(), R(1).ToDate());
}

TEST_F(RetireBasePerson, LifeExpectancyDateCannotMoveUnderIRSTables)
{
    Home.Ann().SetRetireLifeExpectMethod(lemIRSTables);
    EXPECT_FALSE(Run(u"Ann.IncLifeExpectDate;"_s));
    EXPECT_TRUE(Error.contains(u"Unable to set life expectancy date when using \"IRS Tables\" life expectancy "
                               u"method [ID: 0]"_s))
        << Error.toStdString();

    Home.Ann().SetRetireLifeExpectMethod(lemAge);
    const TDateTime before = Home.Ann().RetireLifeExpectDate();
    ASSERT_TRUE(Run(u"Ann.IncLifeExpectDate; R1 := Ann.RetireLifeExpectDate;"_s)) << Error.toStdString();
    EXPECT_GT(R(1).ToDate(), before);
    EXPECT_EQ(R(1).ToDate(), Home.Ann().RetireLifeExpectDate());
}

TEST_F(RetireBasePerson, EnumerationsOutsideTheirRangeAreRefused)
{
    const TPreRetireRaiseMethod before = Home.Ann().RaiseMethod();
    EXPECT_FALSE(Run(u"Ann.RaiseMethod := 9;"_s));
    EXPECT_TRUE(Error.contains(u"Invalid property value"_s)) << Error.toStdString();
    EXPECT_EQ(Home.Ann().RaiseMethod(), before);
    ASSERT_TRUE(Run(u"Ann.RaiseMethod := prrmWaitUntilDate; Ann.YOSMethod := rymDateYOS;"_s)) << Error.toStdString();
    EXPECT_EQ(Home.Ann().RaiseMethod(), prrmWaitUntilDate);
    EXPECT_EQ(Home.Ann().YOSMethod(), rymDateYOS);
}

TEST_F(RetireBasePerson, SpouseTakesOnlyTheOtherPersonOfTheHousehold)
{
    EXPECT_FALSE(Run(u"Ann.Spouse := Ann;"_s));
    EXPECT_TRUE(Error.contains(u"Invalid property value"_s)) << Error.toStdString();
    EXPECT_EQ(Home.Ann().Spouse(), &Home.Ben());
    ASSERT_TRUE(Run(u"Ann.Spouse := Ben; R1 := Ann.Spouse = Ben;"_s)) << Error.toStdString();
    EXPECT_TRUE(R(1).ToBool());
}

TEST_F(RetireBasePerson, NamesThePersonDoesNotOfferAreRefused)
{
    EXPECT_FALSE(Run(u"R1 := Ann.RetireMonthlyIncome;"_s));
    EXPECT_TRUE(Error.contains(u"Unknown property or method"_s)) << Error.toStdString();
    EXPECT_FALSE(Run(u"Ann.RetireDate := 0;"_s));
    EXPECT_TRUE(Error.contains(u"read-only property: 'RetireDate'"_s)) << Error.toStdString();
}

// Every member the person class offers scripts, and every value of its
// field table, resolves on the script class.
TEST_F(RetireBasePerson, EveryMemberIsRegistered)
{
    const script::TatClass* person = S.FindClass(u"TRetirePersonBase"_s);
    ASSERT_NE(person, nullptr);
    for (const TFieldDef& field : TRetirePersonBase::Fields())
        EXPECT_NE(person->FindProperty(field.Name()), nullptr) << field.Name().toStdString();
    const QStringList members = u"CalcCurrAge CalcRetireDate CalcRetireAge Create Destroy Assign "
                                u"PaycheckIncomeForDate Invalidate Update CalcBaseYOS YOSBetween YOSThrough YOSAtAge "
                                u"AgeAtYOS AgeAtQualifingYOS DateAtYOS DateAtQualifingYOS MonthlyIncomeForDate "
                                u"CalendarIncomeAfterDate AllowRaiseForDate AllowRaiseForYear InvalidateSpouseDOB "
                                u"GetRaiseDate GetRetireMonthlyIncomeForDate IncLifeExpectDate DecLifeExpectDate "
                                u"ResetRequests"_s.split(u' ');
    for (const QString& name : members)
        EXPECT_NE(person->FindMethod(name), nullptr) << name.toStdString();
    for (const QString& name :
         u"ActMgr Spouse Accounts PlanHistory AnnualIncomeForYear EOYAge RetireValues"_s.split(u' '))
        EXPECT_NE(person->FindProperty(name), nullptr) << name.toStdString();
}

TEST_F(RetireBasePerson, ServiceYearsComeFromThePersonsOwnClass)
{
    Home.Ann().SetDOE(EncodeDate(2000, 6, 15));
    ASSERT_TRUE(Run(uR"(
  R1 := Ann.CalcBaseYOS(yctCurrent);
  R2 := Ann.CalcBaseYOS(yctRetirement);
  R3 := Ann.RetireYOS;
  R4 := Ann.YOSBetween(EncodeDate(2010, 6, 15), EncodeDate(2020, 6, 15));
  R5 := Ann.AgeAtQualifingYOS(10, 30, 0);
  R6 := Ann.AgeAtQualifingYOS(10, 0, 0);)"_s))
        << Error.toStdString();
    TRetirePersonBase& ann = Home.Ann();
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), ann.CalcBaseYOS(yctCurrent));
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), ann.CalcBaseYOS(yctRetirement));
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), ann.GetRetireYOS());
    EXPECT_NEAR(R(4).ToDouble(), 10, 0.01);
    EXPECT_DOUBLE_EQ(R(5).ToDouble(), ann.AgeAtQualifingYOS(10, 30, false));
    EXPECT_DOUBLE_EQ(R(6).ToDouble(), ann.AgeAtQualifingYOS(10, 0, false));
}

TEST_F(RetireBasePerson, LibraryBlockValuesAndConstants)
{
    ASSERT_TRUE(Run(uR"(
  R1 := RECIPROCAL_365 * 365;
  R2 := RECIPROCAL_366 * 366;
  R3 := ROR_MONTHLY_RECIPOCAL * 1200;
  R4 := Format(STR_FORMAT_NEW_ACT_NAME, ['Savings', 3]);
  R5 := MIN_SHORTFALL;
  R6 := IntToStr(rmtRetireAverage) + IntToStr(sdsm59Half) + IntToStr(sdsvtYears) + IntToStr(rttmMinAnnualDist) +
        IntToStr(yctRetirement) + IntToStr(PAYOUTMETHOD_HI);
  R7 := STR_TAX_TRANS_TAX_BRACKET_LIMIT + '|' + STR_PRE_TAX_PERCENT_OF_MAX + '|' + STR_ITEM;
  R8 := MAX_RETIRE_TRANSFER_DOLLAR + MAX_DOLLAR_PAYOUT;
  R9 := MAX_MONTHLY_ROR - MIN_MONTHLY_ROR;)"_s))
        << Error.toStdString();
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 1);
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 1);
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 1);
    EXPECT_EQ(R(4).ToString(), u"Savings #3"_s);
    EXPECT_EQ(R(5).ToCurrency(), Currency::FromString(u"0.1"_s));
    EXPECT_EQ(R(6).ToString(), u"3432110"_s);
    EXPECT_EQ(R(7).ToString(), u"Maximum Tax Bracket|PreTaxPercentOfMax|Item_"_s);
    EXPECT_EQ(R(8).ToInt(), 99999999 + 99999);
    EXPECT_EQ(R(9).ToCurrency(), Currency(1));
}

TEST_F(RetireBasePerson, InitialiserRoutineReceivesTheNewEvent)
{
    S.SetSourceCode(uR"(
procedure InitEvent(aEvent);
begin
  aEvent.Age := 58.5;
  aEvent.ContribMethod := radmDollar;
  aEvent.DollarContrib := 125;
end;
begin
end.)"_s);
    ASSERT_TRUE(S.Compile()) << S.LastError().Message.toStdString();
    TatRetireBaseClassDispatcher init(S, u"InitEvent"_s);
    TContribChangeEvent event({}, {}, init.InitEventValuesHandler());
    EXPECT_DOUBLE_EQ(event.Age(), 58.5);
    EXPECT_EQ(event.ContribMethod(), radmDollar);
    EXPECT_EQ(event.DollarContrib(), Currency(125));
    script::ScriptObjects::Unregister(&event);
}

}   // namespace
