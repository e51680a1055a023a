// The FERS annuity supplement: when it is payable (with the reason noted on
// the annuity account when not), its amount, the months it pays, its COLA,
// its names and texts.
#include "federal/FedSupplemental.h"

#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "federal/tests/FedAnnuityTestOwner.h"
#include "plans/accounts/SSAccount.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

class FedSupplementalTest : public ::testing::Test
{
protected:
    FedSupplementalTest()
        : Supp(H.Home.Client, &H.Owner,
               TNotifyEvent(
                   this, [this](void*) { ++Callbacks; }, "FedSupplementalTest"))
    {
        Supp.SetSSAge62Method(fssmEntered);
        Supp.SetSSAge62Value(Currency(1800));
    }

    QString Note() const
    {
        for (const TPensionAccount::TNotation& n : H.Act->Notations())
            if (n.ID == FED_NOTE_SUPPLEMENT_NOTE_ID)
                return n.Text;
        return {};
    }

    // The projection's request for the client's month ending aDate.
    TRetirePersonMonth Month(TDateTime aDate, TRetireLivingStatus aStatus = rlsBothAlive) const
    {
        TRetirePersonMonth m;
        m.Person = H.Home.Client;
        m.Date = aDate;
        m.Year = static_cast<Word>(YearOf(aDate));
        m.Month = static_cast<Word>(MonthOf(aDate));
        m.LivingStatus = aStatus;
        m.Age = Years360Between(H.Home.Client->DOB(), aDate);
        return m;
    }

    Currency Request(TDateTime aDate, TRetireLivingStatus aStatus = rlsBothAlive)
    {
        TRetirePersonMonth m = Month(aDate, aStatus);
        double taxable = 0;
        const Currency v = Supp.RequestFunds(m, taxable);
        EXPECT_EQ(taxable, 1.0);
        return v;
    }

    TFedAnnuityHousehold H;
    TFedTestOwner& Owner = H.Owner;
    int Callbacks = 0;
    TFedSupplemental Supp;
};

struct TEligibilityCase
{
    const char* Name;
    int PlanID;
    TFedEmployeeType Employee;
    TFedRetirementType Retirement;
    int BirthYear;
    int RetireAge;
    int RetireMonth;   // born in May
    int YOSMonths;
    bool Active;
    double StartAge;
    const char16_t* Note;   // null: none
};

// Born at the end of May; 1975 and later have the MRA 57, 1966 56 and 4
// months, 1948 55 and 2 months. Every case calculates the same account,
// so a reason from the case before must not survive an active one.
TEST_F(FedSupplementalTest, PayableByEmployeeTypeAgeAndServiceWithTheReasonWhenNot)
{
    const TEligibilityCase cases[] = {
        {"30 years at the MRA", FED_PLAN_FERS, fetRegular, frtRegular, 1975, 57, 5, 360, true, 0, nullptr},
        {"30 years a month before the MRA", FED_PLAN_FERS, fetRegular, frtRegular, 1975, 56, 4, 360, false, 0,
         u"The Federal Supplement account is not active. While the Client has the required 30 years of service (YOS) "
         u"at retirement, as a Regular employee need to be at least the minimum retirement age of 57 Years (or 60 "
         u"years old with 20 YOS)."},
        {"VSIP with 30 years a month after the MRA", FED_PLAN_FERS, fetRegular, frtVSIP, 1975, 57, 6, 360, true, 0,
         nullptr},
        {"30 years before an MRA of 56 and 4 months", FED_PLAN_FERS, fetRegular, frtRegular, 1966, 56, 8, 372, false, 0,
         u"The Federal Supplement account is not active. While the Client has the required 30 years of service (YOS) "
         u"at retirement, as a Regular employee need to be at least the minimum retirement age of 56 Years, 4 Months "
         u"(or 60 years old with 20 YOS)."},
        {"25 years at 58", FED_PLAN_FERS, fetRegular, frtRegular, 1975, 58, 5, 300, false, 0,
         u"The Federal Supplement account is not active. While the Client has the required 20 years of service (YOS) "
         u"at retirement, as a Regular employee need to be at least 60 years old (or 30 YOS at the minimum "
         u"retirement age of 57 Years)."},
        {"20 years at 60", FED_PLAN_FERS, fetRegular, frtRegular, 1975, 60, 5, 240, true, 0, nullptr},
        {"19 years and 11 months at 61", FED_PLAN_FERS, fetRegular, frtRegular, 1948, 61, 5, 239, false, 0,
         u"The Federal Supplement account is not active. At retirement the Client must be last least 60 years old "
         u"with 20 years of service (YOS) or be the minimum retirement age (55 Years, 2 Months) with 30 YOS."},
        {"VERA at 52 with 22 years", FED_PLAN_FERS, fetRegular, frtVERA, 1975, 52, 5, 264, true, 57, nullptr},
        {"mandatory retirement", FED_PLAN_FERS, fetRegular, frtMandatory, 1975, 55, 5, 300, false, 0, nullptr},
        {"firefighter at 50 with 20 years", FED_PLAN_FERS, fetFirefighter, frtRegular, 1980, 50, 5, 240, true, 0,
         nullptr},
        {"firefighter at 49 with 24 years", FED_PLAN_FERS, fetFirefighter, frtRegular, 1980, 49, 5, 288, false, 0,
         u"The Federal Supplement account is not active. At retirement the Client must have either 25 years of "
         u"service (YOS) or be age 50 with 20 YOS."},
        {"law enforcement at 47 with 25 years", FED_PLAN_FERS, fetLawEnforcement, frtRegular, 1980, 47, 5, 300, true, 0,
         nullptr},
        {"air traffic at 50 with 19 years", FED_PLAN_FERS, fetAirTrafficControl, frtRegular, 1980, 50, 5, 228, false, 0,
         u"The Federal Supplement account is not active. At retirement the Client must have either 25 years of "
         u"service (YOS) or be age 50 with 20 YOS."},
        {"FERS retiring at 62", FED_PLAN_FERS, fetRegular, frtRegular, 1975, 62, 5, 360, false, 0, nullptr},
        {"CSRS", FED_PLAN_CSRS, fetRegular, frtRegular, 1975, 57, 5, 360, false, 0, nullptr},
    };
    for (const TEligibilityCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        H.Employ(c.BirthYear, 5, c.RetireAge, c.RetireMonth, c.YOSMonths);
        Owner.PlanID = c.PlanID;
        Owner.Employee = c.Employee;
        Owner.Retirement = c.Retirement;
        Supp.Calculate();
        EXPECT_EQ(Supp.Active(), c.Active);
        EXPECT_EQ(Supp.GetActHasDist(), c.Active);
        EXPECT_NEAR(Supp.SupplementStartAge(), c.StartAge, 1e-9);
        EXPECT_EQ(Note(), c.Note ? QString::fromUtf16(c.Note) : QString());
        EXPECT_EQ(Supp.MonthlyValue() > Currency(), c.Active);
        if (c.Active)
            EXPECT_EQ(Supp.DistStartDate(), H.Home.Client->RetireDate());
    }
}

TEST_F(FedSupplementalTest, TheSpouseIsNamedInTheReason)
{
    TFedSupplemental spouseSupp(H.Home.Spouse, &Owner, {});
    TRetirePerson& spouse = *H.Home.Spouse;
    spouse.SetDOB(EncodeDate(1975, 5, 31));
    spouse.SetRetireAgeInt(49);
    spouse.SetRetireMonth(5);
    spouse.SetDOE(IncMonth(spouse.RetireDate() + 1, -288));
    Owner.Employee = fetFirefighter;
    // The test owner reads the client's service: 10 years.
    H.Employ(1975, 5, 60, 5, 120);
    spouseSupp.Calculate();
    EXPECT_FALSE(spouseSupp.Active());
    EXPECT_EQ(Note(), u"The Federal Supplement account is not active. At retirement the Spouse must have either 25 "
                      u"years of service (YOS) or be age 50 with 20 YOS."_s);
}

struct TAmountCase
{
    const char* Name;
    int YOSMonths;
    double Purchased;
    double Unpurchased;
    double SSAt62;
    double Expected;   // a month
};

// A regular employee born in May 1975 retiring at 61 (the MRA is 57).
TEST_F(FedSupplementalTest, AmountIsTheSocialSecurityAt62ScaledByCivilianService)
{
    const TAmountCase cases[] = {
        {"24 years: 0.6 of it", 288, 0, 0, 1800, 1080},
        {"45 years: all of it", 540, 0, 0, 1800, 1800},
        {"40 years: all of it", 480, 0, 0, 1800, 1800},
        {"bought-back military time does not count", 288, 2, 0, 1800, 990},
        {"unpurchased military time does not count", 360, 0, 1.5, 1800, 1282.5},
        // 20 years 7 months: 0.5145833 x 1,800 = 926.2499...
        {"months count as parts of a year", 247, 0, 0, 1800, 926.25},
        // 0.6 x 1,234.56 = 740.736
        {"rounded to cents", 288, 0, 0, 1234.56, 740.74},
        {"military time longer than the service gives nothing", 252, 22, 0, 1800, 0},
    };
    for (const TAmountCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        H.Employ(1975, 5, 61, 5, c.YOSMonths);
        Owner.Purchased = c.Purchased;
        Owner.Unpurchased = c.Unpurchased;
        Supp.SetSSAge62Value(Currency(c.SSAt62));
        Supp.Calculate();
        ASSERT_TRUE(Supp.Active());
        EXPECT_EQ(Supp.MonthlyValue(), Currency(c.Expected));
        EXPECT_EQ(Supp.SSAge62(), Currency(c.SSAt62));
        EXPECT_GE(Supp.GetSuppYOS(), 0);
    }
}

TEST_F(FedSupplementalTest, CalculatedSocialSecurityAt62ComesFromThePersonsAccount)
{
    H.Employ(1975, 5, 60, 5, 288);
    TRetirePerson& client = *H.Home.Client;
    client.SetPayrollIncome(Currency(6000));
    client.SocialSecurity().SetStartMethod(sssmRetireAge);
    Supp.SetSSAge62Method(fssmCalculated);
    const Currency at62 = client.SocialSecurity().SSIncomeAtAge(62);
    ASSERT_GT(at62, Currency());
    EXPECT_EQ(Supp.SSAge62(), at62);
    EXPECT_EQ(Supp.MonthlyValue(), Currency(std::round(at62.ToDouble() * 0.6 * 100) / 100));
    EXPECT_TRUE(
        Supp.GetIncomePeriodDescrip().startsWith(u"The estimated Social Security income at age 62 was calculated. "_s));
}

struct TMonthCase
{
    TDateTime Date;
    TRetireLivingStatus Status;
    double Expected;
};

TEST_F(FedSupplementalTest, PaysFromRetirementUntilTheMonthBefore62WhileTheEmployeeLives)
{
    const TMonthCase months[] = {
        {EncodeDate(2035, 5, 31), rlsBothAlive, 0},   // the first row carries nothing
        {EncodeDate(2035, 6, 30), rlsBothAlive, 1080}, {EncodeDate(2036, 1, 31), rlsClientAlone, 1080},
        {EncodeDate(2036, 2, 29), rlsSpouseAlone, 0},   // the employee has died
        {EncodeDate(2037, 4, 30), rlsBothAlive, 1080}, {EncodeDate(2037, 5, 31), rlsBothAlive, 0},   // 62 in May
        {EncodeDate(2037, 6, 30), rlsBothAlive, 0},
    };
    // Born in May 1975 mid-month and at the month end (exactly 62 at the
    // end of May 2037), retiring at the end of May 2035 with 24 years.
    for (const int birthDay : {15, 31})
    {
        SCOPED_TRACE(birthDay);
        TRetirePerson& client = *H.Home.Client;
        client.SetDOB(EncodeDate(1975, 5, birthDay));
        client.SetRetireAgeInt(60);
        client.SetRetireMonth(5);
        client.SetDOE(IncMonth(client.RetireDate() + 1, -288));
        Supp.Calculate();
        Supp.ResetRequests();
        ASSERT_TRUE(Supp.Active());
        EXPECT_EQ(Supp.DistStartDate(), EncodeDate(2035, 5, 31));
        EXPECT_EQ(Supp.EndDate(), EncodeDate(2037, 4, 30));
        EXPECT_EQ(Supp.GetDistRequestEndDate(), EncodeDate(2037, 4, 30));
        for (const TMonthCase& m : months)
        {
            SCOPED_TRACE(DateToStr(m.Date).toStdString());
            EXPECT_EQ(Request(m.Date, m.Status), Currency(m.Expected));
            const TActRetireMonth* row = Supp.MonthlyValues().Last();
            EXPECT_EQ(row->Date(), m.Date);
            EXPECT_EQ(row->TotalDist(), Currency(m.Expected));
        }
        EXPECT_EQ(Supp.MonthlyValues().Count(), 7);
    }

    Currency balance(5);
    EXPECT_EQ(Supp.ReRequestFunds(rartRequired, EncodeDate(2036, 1, 31), Currency(100), 1, balance, nullptr),
              Currency());
    EXPECT_EQ(balance, Currency());
    EXPECT_FALSE(Supp.AllowReRequest());
}

TEST_F(FedSupplementalTest, AfterVERAPaysOnlyAboveTheMinimumRetirementAge)
{
    // Born 31 May 1975 (MRA 57), retiring at 52 with 22 years: 0.55 x 1,800.
    H.Employ(1975, 5, 52, 5, 264);
    Owner.Retirement = frtVERA;
    Supp.Calculate();
    ASSERT_TRUE(Supp.Active());
    const TMonthCase months[] = {
        {EncodeDate(2027, 5, 31), rlsBothAlive, 0},   {EncodeDate(2027, 6, 30), rlsBothAlive, 0},
        {EncodeDate(2032, 4, 30), rlsBothAlive, 0},   {EncodeDate(2032, 5, 31), rlsBothAlive, 0},   // exactly 57
        {EncodeDate(2032, 6, 30), rlsBothAlive, 990}, {EncodeDate(2037, 4, 30), rlsBothAlive, 990},
    };
    for (const TMonthCase& m : months)
        EXPECT_EQ(Request(m.Date, m.Status), Currency(m.Expected)) << DateToStr(m.Date).toStdString();
}

struct TCOLACase
{
    double RetireCOLA;   // CPI percent
    bool HasCOLA;
    double Expected[3];   // Dec 2035, Jan 2036, Jan 2037
};

TEST_F(FedSupplementalTest, COLAIsTheFERSRateWithTheFirstYearProrated)
{
    // Retiring at the end of August 2035: the first January brings 4/12 of
    // a year's COLA (1.02 ^ 0.3333 on 1,080 is 1,087.15), the next one a
    // whole year more (1.02 ^ 1.3333: 1,108.89).
    const TCOLACase cases[] = {
        {2.5, true, {1080, 1087.15, 1108.89}},   // 2 % up to a CPI of 3 %
        {3.5, true, {1080, 1088.93, 1116.15}},   // a point less from 3 % on
        {1.2, true, {1080, 1084.30, 1097.31}},   // the CPI below 2 %
        {2.5, false, {1080, 1080, 1080}},
    };
    for (const TCOLACase& c : cases)
    {
        SCOPED_TRACE(c.RetireCOLA);
        H.Employ(1975, 8, 60, 8, 288);
        H.Home.Client->SetRetireCOLA(c.RetireCOLA);
        Supp.SetHasCOLA(c.HasCOLA);
        Supp.Calculate();
        Supp.ResetRequests();
        EXPECT_EQ(Supp.FirstYearFraction(), Currency(0.3333));
        Request(EncodeDate(2035, 8, 31));
        EXPECT_EQ(Request(EncodeDate(2035, 12, 31)), Currency(c.Expected[0]));
        EXPECT_EQ(Request(EncodeDate(2036, 1, 31)), Currency(c.Expected[1]));
        EXPECT_EQ(Request(EncodeDate(2036, 7, 31)), Currency(c.Expected[1]));
        EXPECT_EQ(Request(EncodeDate(2037, 1, 31)), Currency(c.Expected[2]));
    }
}

TEST_F(FedSupplementalTest, IncomePeriodTextNamesTheMonthsAndTheSource)
{
    const struct
    {
        int BirthMonth;
        int RetireAge;
        int RetireMonth;
        TFedSSAge62Method Method;
        const char16_t* Expected;
    } cases[] = {
        {5, 60, 5, fssmEntered,
         u"The estimated Social Security income at age 62 was manually entered. The YOS does not include sick leave "
         u"or any military time. The income occurs between May, 2035 and April, 2037."},
        // Born in November 1975, retiring in January 2037 at 61 and 2 months.
        {11, 61, 1, fssmEntered,
         u"The estimated Social Security income at age 62 was manually entered. The YOS does not include sick leave "
         u"or any military time. The income occurs between January and October of 2037."},
    };
    for (const auto& c : cases)
    {
        H.Employ(1975, c.BirthMonth, c.RetireAge, c.RetireMonth, 360);
        Supp.SetSSAge62Method(c.Method);
        EXPECT_EQ(Supp.GetIncomePeriodDescrip(), QString::fromUtf16(c.Expected));
    }
}

TEST_F(FedSupplementalTest, NamesAndKind)
{
    EXPECT_EQ(Supp.RetireAccountType(), ratFedSupp);
    EXPECT_EQ(Supp.GetName(), u"Special Retirement Supplement (Ann)"_s);
    EXPECT_EQ(Supp.GetShortName(), u"FERS Supplement"_s);
    EXPECT_EQ(Supp.GetActName(0), u"FERS Supplement"_s);
    EXPECT_EQ(Supp.GetActName(1), u"Ann FERS Supplement"_s);
    EXPECT_EQ(Supp.GetUniqueName(), u"TFedSupplemental_0"_s);
    TFedSupplemental spouseSupp(H.Home.Spouse, &Owner, {});
    EXPECT_EQ(spouseSupp.GetUniqueName(), u"TFedSupplemental_1"_s);
    EXPECT_EQ(spouseSupp.GetActID(), 1);
    EXPECT_FALSE(Supp.GetActHasAccum());
    EXPECT_FALSE(Supp.GetHasBalance());
    EXPECT_FALSE(Supp.GetHasRetireBalance());
    EXPECT_FALSE(Supp.GetSupportsTransferWithdrawals());
}

TEST_F(FedSupplementalTest, ChangesMarkTheAccountAndTellTheOwner)
{
    H.Employ(1975, 5, 60, 5, 288);
    Supp.Calculate();
    ASSERT_EQ(Supp.MonthlyValue(), Currency(1080));
    const int before = Callbacks;
    Supp.SetSSAge62Value(Currency(1800.005));   // within a cent: no change
    Supp.SetHasCOLA(false);
    EXPECT_EQ(Callbacks, before);
    EXPECT_FALSE(Supp.GetDirty());

    ASSERT_TRUE(TFedSupplemental::Fields().Set(Supp, u"SSAge62Value"_s, TFieldValue::Money(Currency(2000))));
    EXPECT_EQ(Callbacks, before + 1);
    EXPECT_TRUE(Supp.GetDirty());
    EXPECT_EQ(TFedSupplemental::Fields().Get(Supp, u"MonthlyValue"_s).ToMoney(), Currency(1200));
    EXPECT_FALSE(Supp.GetDirty());
}

TEST_F(FedSupplementalTest, AssignCopiesInputsAndResultsButKeepsItsOwner)
{
    H.Employ(1975, 5, 52, 5, 264);
    Owner.Retirement = frtVERA;
    Supp.SetHasCOLA(true);
    Supp.Calculate();

    TFedAnnuityHousehold other;
    TFedSupplemental copy(other.Home.Client, &other.Owner, {});
    copy.Assign(Supp);
    EXPECT_EQ(copy.Owner(), &other.Owner);
    EXPECT_EQ(copy.SSAge62Method(), fssmEntered);
    EXPECT_EQ(copy.SSAge62Value(), Currency(1800));
    EXPECT_TRUE(copy.HasCOLA());
    EXPECT_EQ(copy.FirstYearFraction(), Supp.FirstYearFraction());
    EXPECT_EQ(copy.RetireYear(), 2027);
    EXPECT_FALSE(copy.GetDirty());
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.MonthlyValue(), Currency(990));
    EXPECT_NEAR(copy.SupplementStartAge(), 57, 1e-9);
    EXPECT_EQ(copy.EndDate(), Supp.EndDate());
}

}   // namespace
