// The federal annuity account: the person's factory, the minimum retirement
// age, the early and earliest unreduced ages, the service that deposits,
// redeposits and unpurchased military time add or take away, and the
// warnings of the calculation.
#include "federal/FederalAccount.h"

#include "core/types/Fields.h"
#include "engine/rules/EmploymentHistory.h"
#include "federal/FedEarlyRetire.h"
#include "federal/FedSupplemental.h"
#include "federal/TSPAccount.h"
#include "federal/tests/FederalAccountFixture.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/plandata/PensionPlanData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TFedDurRec FedAcctDur(int aYears, int aMonths, int aDays)
{
    return TFedDurRec::Create(aYears, aMonths, aDays);
}

QString FedAcctNotationText(const TFederalAccount& aAct, int aID)
{
    for (const auto& note : aAct.Notations())
        if (note.ID == aID)
            return note.Text;
    return {};
}

}   // namespace

TEST(FederalAccountFactory, FederalPlansGetTheFederalAccount)
{
    TFedHousehold home;
    struct TCase
    {
        int PlanID;
        bool Federal;
    };
    for (const TCase& c : {TCase{FED_PLAN_CSRS, true}, TCase{FED_PLAN_FERS, true}, TCase{FED_PLAN_CSRS_OFFSET, true},
                           TCase{7001, false}})
    {
        home.Client->SetPlanID(c.PlanID);
        ASSERT_NE(home.Client->DBAct(), nullptr) << c.PlanID;
        EXPECT_EQ(dynamic_cast<TFederalAccount*>(home.Client->DBAct()) != nullptr, c.Federal) << c.PlanID;
        EXPECT_EQ(home.Client->DBAct()->PlanID(), c.PlanID);
    }
    // Without the factory a federal plan gets a plain defined-benefit account.
    SetFederalPensionAccountFactory(nullptr);
    home.Client->SetPlanID(FED_PLAN_FERS);
    EXPECT_EQ(dynamic_cast<TFederalAccount*>(home.Client->DBAct()), nullptr);
    ASSERT_NE(home.Client->DBAct(), nullptr);
    InstallFederalAccounts();
}

TEST(FederalAccount, PlanKindsAndCOLAWording)
{
    TFedHousehold home;
    struct TCase
    {
        int PlanID;
        bool FERS;
        bool CSRS;
        bool Offset;
    };
    for (const TCase& c : {TCase{FED_PLAN_CSRS, false, true, false}, TCase{FED_PLAN_FERS, true, false, false},
                           TCase{FED_PLAN_CSRS_OFFSET, false, true, true}})
    {
        home.Client->SetPlanID(c.PlanID);
        auto* act = dynamic_cast<TFederalAccount*>(home.Client->DBAct());
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->IsFERS(), c.FERS);
        EXPECT_EQ(IsCSRSAccount(act), c.CSRS);
        EXPECT_EQ(act->IsCSRSOffset(), c.Offset);
        EXPECT_EQ(GetIsCSRSOffset(c.PlanID), c.Offset);
        EXPECT_EQ(act->RetireCOLADescrip(),
                  c.FERS ? u"If Consumer Price Index for Workers (CPI-W) is less than 2%, the COLA matches CPI-W, "
                           "otherwise the COLA is 1% less than CPI-W but not less than 2%."_s
                         : u"The COLA matches the Consumer Price for Workers (CPI-W) index."_s);
    }
    home.Client->SetPlanID(7001);
    EXPECT_FALSE(IsCSRSAccount(home.Client->PensionAct()));
}

TEST(FederalAccount, MinimumRetirementAgeByPlanAndBirthYear)
{
    struct TCase
    {
        int PlanID;
        int BirthYear;
        double MRA;
    };
    const TCase cases[] = {
        {FED_PLAN_CSRS, 1975, 55},
        {FED_PLAN_CSRS_OFFSET, 1940, 55},
        {FED_PLAN_CSRS_OFFSET, 1966, 55},
        {FED_PLAN_FERS, 1940, 55},
        {FED_PLAN_FERS, 1975, 57},
        {FED_PLAN_FERS, 1966, 56 + 4 / 12.0},
        {FED_PLAN_FERS, 1950, 55 + 6 / 12.0},
        {FED_PLAN_FERS, 1960, 56},
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        home.Client->SetDOB(EncodeDate(c.BirthYear, 5, 31));
        auto& act = home.Account(c.PlanID, EncodeDate(c.BirthYear + 25, 6, 1), EncodeDate(c.BirthYear + 60, 5, 31));
        EXPECT_NEAR(act.GetFedMRA(), c.MRA, 1e-9) << c.PlanID << " " << c.BirthYear;
    }
}

TEST(FederalAccount, EarlyRetireAgeNeedsTenYearsByRetirement)
{
    // Born 31 May 1970 (MRA 57), retiring at 58 at the end of May 2028.
    struct TCase
    {
        const char* Name;
        TDateTime DOE;
        bool AllowAfterRetire;
        double Early;
        double Unreduced;
    };
    const TCase cases[] = {
        // Ten years at 56, before the MRA: the MRA; unreduced at 62 (five
        // years long reached).
        {"12 years", EncodeDate(2016, 6, 1), false, 57, 62},
        // Nine years: ten only after retirement, so never; the unreduced
        // age 62 is smaller.
        {"9 years", EncodeDate(2019, 6, 1), false, 62, 62},
        // Four years: not even five by retirement: never.
        {"4 years", EncodeDate(2024, 6, 1), false, 99, 99},
        // Allowing ages after retirement lets five years count at 59.
        {"4 years, later ages", EncodeDate(2024, 6, 1), true, 62, 62},
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        home.Client->SetDOB(EncodeDate(1970, 5, 31));
        auto& act = home.Account(FED_PLAN_FERS, c.DOE, EncodeDate(2028, 5, 31));
        act.SetAllowAgesAfterRetire(c.AllowAfterRetire);
        EXPECT_NEAR(act.GetEarlyRetireAge(), c.Early, 1e-4) << c.Name;
        EXPECT_NEAR(act.GetEarliestUnreducedAge(), c.Unreduced, 1e-4) << c.Name;
        EXPECT_TRUE(act.HasEarlyRetireOption()) << c.Name;
    }
}

TEST(FederalAccount, FirefighterUnreducedAtFiftyMovedToTheMonthEnd)
{
    // Born 10 May 1975, hired 11 May 2003: 20 years on 10 May 2023 at 48,
    // 25 at 53.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1975, 5, 10));
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(2003, 5, 11), EncodeDate(2030, 5, 31), fetFirefighter);
    EXPECT_NEAR(act.GetAgeAtYOS(false, 20), 48, 1e-9);
    EXPECT_NEAR(act.GetAgeAtYOS(false, 25), 53, 1e-9);
    // Age 50 falls on 10 May 2025; the month ends 20 days (30/360) later.
    EXPECT_DOUBLE_EQ(act.GetEarliestUnreducedAge(), 50.0556);
    EXPECT_EQ(act.GetEarliestUnreducedDate(), EncodeDate(2025, 5, 31));
    // A regular employee with the same service waits for 60 (with 20
    // years; 30 years come only after retirement), at its month end.
    act.SetEmployeeType(fetRegular);
    EXPECT_DOUBLE_EQ(act.GetEarliestUnreducedAge(), 60.0556);
}

TEST(FederalAccount, SpecialCategoryKeepsTheGeneralAges)
{
    // A FERS law enforcement officer with 15 years at 62 reaches neither 20
    // nor 25 years, but 62 with five years applies to everyone.
    TFedHousehold home;
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(2013, 6, 1), EncodeDate(2028, 5, 31), fetLawEnforcement);
    EXPECT_NEAR(act.GetEarliestUnreducedAge(), 62, 1e-9);
    act.Calculate();
    EXPECT_NEAR(act.AnnuityStartAge(), 62, 1e-9);
    EXPECT_EQ(act.AnnuityStartDate(), EncodeDate(2028, 5, 31));
}

TEST(FederalAccount, CSRSVeraUnderFiftyFiveHasTheEarlyOption)
{
    // CSRS with 25 years at 54 under an early-out: the special age is the
    // age at 20 years (49), raised to 50.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1973, 5, 31));
    auto& act = home.Account(FED_PLAN_CSRS, EncodeDate(2002, 6, 1), EncodeDate(2027, 5, 31));
    EXPECT_NEAR(act.GetAgeAtYOS(false, 20), 49, 1e-9);
    EXPECT_NEAR(act.GetEarliestUnreducedAge(), 60, 1e-9);
    EXPECT_FALSE(act.HasEarlyRetireOption());
    EXPECT_DOUBLE_EQ(act.GetSpecialRetireAge(false), 99);
    act.SetRetirementType(frtVERA);
    EXPECT_NEAR(act.GetSpecialRetireAge(false), 50, 1e-9);
    EXPECT_TRUE(act.HasEarlyRetireOption());
    EXPECT_NEAR(act.GetEarliestUnreducedAge(), 50, 1e-9);
}

TEST(FederalAccount, UnpurchasedMilitaryTimeLeavesTheServiceUnlessRecomputed)
{
    // Thirty years of service (1 June 1998 to 31 May 2028) or, hired before
    // October 1982, 47 years 11 months.
    struct TCase
    {
        const char* Name;
        int PlanID;
        TDateTime DOE;
        bool Has40Quarters;
        TFedDurRec Creditable;
        bool Recomputed;
    };
    const TCase cases[] = {
        {"FERS", FED_PLAN_FERS, EncodeDate(1998, 6, 1), true, FedAcctDur(27, 6, 0), false},
        {"CSRS hired 1998", FED_PLAN_CSRS, EncodeDate(1998, 6, 1), true, FedAcctDur(27, 6, 0), false},
        {"CSRS hired 1980 without 40 quarters", FED_PLAN_CSRS, EncodeDate(1980, 7, 1), false, FedAcctDur(45, 5, 0),
         false},
        {"CSRS hired 1980 with 40 quarters", FED_PLAN_CSRS, EncodeDate(1980, 7, 1), true, FedAcctDur(47, 11, 0), true},
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        auto& act = home.Account(c.PlanID, c.DOE, EncodeDate(2028, 5, 31));
        act.SetHas40QuartersAt62(c.Has40Quarters);
        act.SetUnpurchasedMilitaryYOS(2.5);
        EXPECT_EQ(act.MilitaryRecomputeApplies(), c.Recomputed) << c.Name;
        TFedDurRec creditable;
        TFedDurRec qualifying;
        act.GetCreditableYOSAtRetire(creditable);
        act.GetQualifyingYOSAtRetire(qualifying);
        EXPECT_EQ(creditable, c.Creditable) << c.Name << " " << creditable.ToString().toStdString();
        EXPECT_EQ(qualifying, c.Creditable) << c.Name << " " << qualifying.ToString().toStdString();
        const double years = c.Creditable.year + c.Creditable.month / 12.0;
        EXPECT_NEAR(act.GetCreditableYOS(), years, 1e-6) << c.Name;
        EXPECT_NEAR(act.GetQualifyingYOS(), years, 1e-6) << c.Name;
    }
}

TEST(FederalAccount, DepositAndRedepositServiceBeforeTheirCutoffs)
{
    // Thirty years of own service; the deposit periods add what counts.
    struct TCase
    {
        const char* Name;
        int PlanID;
        bool Redeposit;
        TDateTime Start;
        TDateTime End;
        TFedDurRec Added;
    };
    const TCase cases[] = {
        // FERS credits deposit service only before 1989: 1 March 1985 to 1
        // January 1989, both days.
        {"FERS deposit", FED_PLAN_FERS, false, EncodeDate(1985, 3, 1), EncodeDate(1992, 6, 30), FedAcctDur(3, 10, 1)},
        {"FERS deposit after 1988", FED_PLAN_FERS, false, EncodeDate(1989, 1, 1), EncodeDate(1992, 6, 30),
         FedAcctDur(0, 0, 0)},
        {"CSRS deposit", FED_PLAN_CSRS, false, EncodeDate(1985, 3, 1), EncodeDate(1992, 6, 30), FedAcctDur(7, 4, 0)},
        // CSRS credits a refunded period only before March 1991.
        {"CSRS redeposit", FED_PLAN_CSRS, true, EncodeDate(1988, 1, 1), EncodeDate(1995, 12, 31), FedAcctDur(3, 2, 1)},
        {"CSRS Offset redeposit", FED_PLAN_CSRS_OFFSET, true, EncodeDate(1988, 1, 1), EncodeDate(1995, 12, 31),
         FedAcctDur(3, 2, 1)},
        {"FERS redeposit", FED_PLAN_FERS, true, EncodeDate(1988, 1, 1), EncodeDate(1995, 12, 31), FedAcctDur(8, 0, 0)},
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        auto& act = home.Account(c.PlanID, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
        FedClass::TFedBaseDeposit& deposit =
            c.Redeposit ? static_cast<FedClass::TFedBaseDeposit&>(act.Redeposit()) : act.Deposit();
        deposit.SetStartDate(c.Start);
        deposit.SetEndDate(c.End);
        deposit.SetDepositMade(true);
        TFedDurRec creditable;
        act.GetCreditableYOSAtRetire(creditable);
        EXPECT_EQ(creditable, FedAcctDur(30, 0, 0)) << c.Name << ": not active yet";
        deposit.SetActive(true);
        act.GetCreditableYOSAtRetire(creditable);
        EXPECT_EQ(creditable, FedAcctDur(30, 0, 0) + c.Added) << c.Name << " " << creditable.ToString().toStdString();
        TFedDurRec qualifying;
        act.GetQualifyingYOSAtRetire(qualifying);
        EXPECT_EQ(qualifying, FedAcctDur(30, 0, 0) + c.Added) << c.Name;
        // Not made (and computed the normal way): no credit.
        deposit.SetDepositMade(false);
        act.GetCreditableYOSAtRetire(creditable);
        EXPECT_EQ(creditable, FedAcctDur(30, 0, 0)) << c.Name << ": not made";
        deposit.SetCalcMode(fdcmAlwaysCalc);
        act.GetCreditableYOSAtRetire(creditable);
        EXPECT_EQ(creditable, FedAcctDur(30, 0, 0) + c.Added) << c.Name << ": always counted";
    }
}

TEST(FederalAccount, ServiceAtAnEarlierDateAndWithSickLeave)
{
    TFedHousehold home;
    auto& act = home.Account(FED_PLAN_CSRS, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
    TFedDurRec service;
    act.GetCreditableYOSAtDate(EncodeDate(2018, 5, 31), service);
    EXPECT_EQ(service, FedAcctDur(20, 0, 0));
    act.GetCreditableYOSAtDate(EncodeDate(2030, 1, 1), service);
    EXPECT_EQ(service, FedAcctDur(30, 0, 0));
    // A year of unused sick leave (2,087 hours) counts in the annuity,
    // not for eligibility.
    act.SickLeave().SetCurrentHoursSaved(2087);
    act.GetCreditableYOSAtRetire(service);
    EXPECT_EQ(service, FedAcctDur(31, 0, 0));
    act.GetQualifyingYOSAtRetire(service);
    EXPECT_EQ(service, FedAcctDur(30, 0, 0));
    EXPECT_NEAR(act.GetRetireYOSAdjust(), 1.0, 1e-9);
    EXPECT_NEAR(act.GetCreditableYOS(), 31.0, 1e-6);
    EXPECT_NEAR(act.GetQualifyingYOS(), 30.0, 1e-6);
    EXPECT_TRUE(act.GetHasYOSAdjustment());
    // Eligibility ignores the sick leave: 30 years at 62.
    EXPECT_NEAR(act.GetAgeAtYOS(false, 30), 62, 1e-9);
    EXPECT_TRUE(act.IncludeSickLeave());
    act.SetIncludeSickLeave(false);
    act.GetCreditableYOSAtRetire(service);
    EXPECT_EQ(service, FedAcctDur(30, 0, 0));
    EXPECT_FALSE(act.GetHasYOSAdjustment());
}

TEST(FederalAccount, DeferredStartNotationRebuiltByTheNextCalculation)
{
    TFedHousehold home;
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
    act.Calculate();
    EXPECT_FALSE(act.HasNotation(DB_NOTE_DEFERRED_START));
    // No survivor income: the federal warning, not the plan's.
    EXPECT_EQ(FedAcctNotationText(act, SPOUSE_BENEFIT_LOSS_NOTES),
              u"Warning: When electing a retirement option with no income for the spouse, the spouse will also "
              "lose life and health insurance at the death of the civil service employee."_s);

    act.SetAnnuityStart(62 + 2 / 12.0, EncodeDate(2028, 7, 31));
    act.UpdateNotations();
    EXPECT_EQ(FedAcctNotationText(act, DB_NOTE_DEFERRED_START),
              u"The monthly income from FERS begins in July, 2028."_s);
    // Moving the start back removes nothing by itself ...
    act.SetAnnuityStart(62, EncodeDate(2028, 5, 31));
    act.UpdateNotations();
    EXPECT_TRUE(act.HasNotation(DB_NOTE_DEFERRED_START));
    // ... the next calculation starts the notes afresh.
    act.Changed();
    act.Calculate();
    EXPECT_FALSE(act.HasNotation(DB_NOTE_DEFERRED_START));
    EXPECT_TRUE(act.HasNotation(SPOUSE_BENEFIT_LOSS_NOTES));
}

TEST(FederalAccount, MandatoryRetirementWarning)
{
    // Born 31 May 1970: 57 in May 2027, 60 in May 2030.
    struct TCase
    {
        const char* Name;
        TFedEmployeeType Type;
        TDateTime DOE;
        TDateTime Retire;
        bool Warned;
    };
    const TCase cases[] = {
        {"LEO, exactly 20 years", fetLawEnforcement, EncodeDate(2008, 6, 1), EncodeDate(2028, 5, 31), false},
        {"LEO, 20 years and a day", fetLawEnforcement, EncodeDate(2008, 5, 31), EncodeDate(2028, 5, 31), true},
        {"Firefighter before 57", fetFirefighter, EncodeDate(2000, 6, 1), EncodeDate(2027, 5, 31), false},
        {"Firefighter after 57", fetFirefighter, EncodeDate(2000, 6, 1), EncodeDate(2027, 6, 30), true},
        // 20 years on 31 May 2020, 57 in May 2027.
        {"ATC at the month of 57", fetAirTrafficControl, EncodeDate(2000, 6, 1), EncodeDate(2027, 5, 31), false},
        {"ATC after", fetAirTrafficControl, EncodeDate(2000, 6, 1), EncodeDate(2027, 6, 30), true},
        // Hired 2009: 20 years on 31 December 2028, before 60.
        {"CBP at 20 years", fetCustomsBorderPatrol, EncodeDate(2009, 1, 1), EncodeDate(2028, 12, 31), false},
        {"CBP after 20 years", fetCustomsBorderPatrol, EncodeDate(2009, 1, 1), EncodeDate(2029, 1, 31), true},
        // Hired 2018: 60 comes first.
        {"CBP after 60", fetCustomsBorderPatrol, EncodeDate(2018, 1, 1), EncodeDate(2030, 6, 30), true},
        // Hired before the law enforcement coverage: no warning.
        {"CBP hired 2005", fetCustomsBorderPatrol, EncodeDate(2005, 1, 1), EncodeDate(2030, 6, 30), false},
        {"Regular", fetRegular, EncodeDate(2000, 6, 1), EncodeDate(2030, 6, 30), false},
    };
    const QString warnings[] = {
        u"Warning: The mandatory retirement age for Firefighters Law Enforcement Officers is age 57, or anytime "
        "after age 57, upon reaching 20 years covered service."_s,
        u"Warning: The mandatory retirement age for Air Traffic Controllers is age 57, or anytime after age 57, "
        "upon reaching 20 years covered service."_s,
        u"Warning: The mandatory retirement age for Customs and Border Patrol is age 57, or anytime after age 57, "
        "upon reaching 20 years covered service (but not to exceed age 60)."_s,
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        home.Client->SetDOB(EncodeDate(1970, 5, 31));
        auto& act = home.Account(FED_PLAN_FERS, c.DOE, c.Retire, c.Type);
        act.Calculate();
        EXPECT_EQ(act.HasNotation(FED_NOTE_MANDATORY_RETIRE), c.Warned) << c.Name;
        if (!c.Warned)
            continue;
        const QString& expected = c.Type == fetAirTrafficControl     ? warnings[1]
                                  : c.Type == fetCustomsBorderPatrol ? warnings[2]
                                                                     : warnings[0];
        EXPECT_EQ(FedAcctNotationText(act, FED_NOTE_MANDATORY_RETIRE), expected) << c.Name;
    }
}

TEST(FederalAccount, AssignCopiesTheInputsAndTheParts)
{
    TFedHousehold home;
    auto& source = home.Account(FED_PLAN_CSRS, EncodeDate(1980, 7, 1), EncodeDate(2028, 5, 31), fetLawEnforcement);
    source.SetRetirementType(frtVERA);
    source.SetHas40QuartersAt62(true);
    source.SetUnpurchasedMilitaryYOS(2.5);
    source.SetPurchasedMilitaryYOS(1.5);
    source.SetTransferDate(EncodeDate(1990, 1, 1));
    source.SetIsCSRSTransferee(1);
    source.SetCBPOOptOut(true);
    source.SetDistStartMethod(fdsmSpecificAge);
    source.SetDistStartAge(60);
    source.SetSurvivorBase(Currency(12000));
    source.SetAddCreditableYOS(0.5);
    source.SetAllowAgesAfterRetire(true);
    source.SetIncludeSickLeave(false);
    source.SickLeave().SetCurrentHoursSaved(1000);
    source.Deposit().SetActive(true);
    source.Deposit().SetStartDate(EncodeDate(1978, 1, 1));
    source.CSRSOffset().SetSSAge62(Currency(1500));

    TFederalAccount copy(&home.Mgr, home.Client);
    copy.Assign(source);
    // Every stored field of the table reads the same.
    int stored = 0;
    for (const TFieldDef& row : TFederalAccount::Fields())
    {
        if (!row.Stored())
            continue;
        ++stored;
        EXPECT_EQ(row.Get(&copy), row.Get(&source)) << row.Name().toStdString();
    }
    EXPECT_EQ(stored, 14);
    EXPECT_EQ(copy.EmployeeType(), fetLawEnforcement);
    EXPECT_EQ(copy.SickLeave().CurrentHoursSaved(), 1000);
    EXPECT_TRUE(copy.Deposit().Active());
    EXPECT_EQ(copy.Deposit().StartDate(), EncodeDate(1978, 1, 1));
    EXPECT_EQ(copy.CSRSOffset().SSAge62(), Currency(1500));
}

TEST(FederalAccount, FieldTableNamesTheInputs)
{
    TFedHousehold home;
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
    const auto& fields = TFederalAccount::Fields();
    ASSERT_TRUE(fields.Set(act, u"EmployeeType"_s, TFieldValue::Enum(fetAirTrafficControl)));
    EXPECT_EQ(act.EmployeeType(), fetAirTrafficControl);
    EXPECT_FALSE(fields.Set(act, u"EmployeeType"_s, TFieldValue::Enum(9)));
    ASSERT_TRUE(fields.Set(act, u"TransferDate"_s, TFieldValue::Date(EncodeDate(1987, 1, 1))));
    EXPECT_EQ(act.TransferDate(), EncodeDate(1987, 1, 1));
    // Results are read only and not stored.
    EXPECT_FALSE(fields.Set(act, u"CSRSPercent"_s, TFieldValue::Double(5)));
    EXPECT_FALSE(fields.Field(u"CSRSPercent"_s).Stored());
    act.Calculate();
    EXPECT_EQ(fields.Get(act, u"AnnuityEligible"_s).ToBool(), act.AnnuityEligible());
}

TEST(FederalAccount, EvaluatorDefersTheAnnuityToTheUnreducedAge)
{
    // FERS, 12 years at 58 (MRA 57): the annuity waits for 62 by default,
    // or starts at retirement with the reduction when the earliest start is
    // chosen.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1970, 5, 31));
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(2016, 6, 1), EncodeDate(2028, 5, 31));
    act.Calculate();
    EXPECT_TRUE(act.AnnuityEligible());
    EXPECT_NEAR(act.GetAnnuityStartAge(), 62, 1e-9);
    EXPECT_EQ(act.AnnuityStartDate(), EncodeDate(2032, 5, 31));
    EXPECT_EQ(FedAcctNotationText(act, DB_NOTE_DEFERRED_START), u"The monthly income from FERS begins in May, 2032."_s);
    act.SetDistStartMethod(fdsmEarliestPossible);
    EXPECT_NEAR(act.GetAnnuityStartAge(), 58, 1e-9);
    EXPECT_FALSE(act.HasNotation(DB_NOTE_DEFERRED_START));
    EXPECT_GT(act.EarlyRetire().PenaltyPercent(), 0);
}

TEST(FederalAccount, SupplementJoinsTheProjection)
{
    // FERS, 30 years at 57: the supplement is paid until 62.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1971, 5, 31));
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
    act.Supplement().SetSSAge62Method(fssmEntered);
    act.Supplement().SetSSAge62Value(Currency(1800));
    act.Calculate();
    EXPECT_TRUE(act.Supplement().Active());
    // 30 years of the 40: three quarters of the income at 62.
    EXPECT_EQ(act.Supplement().MonthlyValue(), Currency(1350));
    bool listed = false;
    for (int i = 0; i < home.Client->Accounts().Count(); ++i)
        listed = listed || home.Client->Accounts().Items(i) == &act.Supplement();
    EXPECT_TRUE(listed);
    // A change of the supplement reaches the account.
    act.Calculate();
    ASSERT_FALSE(act.GetDirty());
    act.Supplement().SetSSAge62Value(Currency(2000));
    EXPECT_TRUE(act.GetDirty());
}

TEST(FederalAccount, OwnsTheTSPPairWithAgencyContributionsUnderFERS)
{
    for (int planID : {FED_PLAN_CSRS, FED_PLAN_FERS, FED_PLAN_CSRS_OFFSET})
    {
        TFedHousehold home;
        auto& act = home.Account(planID, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
        EXPECT_EQ(act.TSPAct().HasERContrib(), planID == FED_PLAN_FERS) << planID;
        EXPECT_EQ(act.TSPAct().RothAct(), &act.TSPRothAct());
        EXPECT_EQ(act.TSPRothAct().TSPAct(), &act.TSPAct());
        // Both are accounts of the person's projection.
        EXPECT_GE(home.Client->Accounts().IndexOf(&act.TSPAct()), 0);
        EXPECT_GE(home.Client->Accounts().IndexOf(&act.TSPRothAct()), 0);
        // The account's calculation brings the TSP up to date.
        act.TSPAct().SetBalance(Currency(50000));
        act.Calculate();
        EXPECT_FALSE(act.TSPAct().GetDirty()) << planID;
    }
}

TEST(FederalAccount, ServiceByEmploymentHistoryAndByYearsAtADate)
{
    {
        // Full time for ten years, then half time for ten: 15 years.
        TFedHousehold home;
        home.Client->SetDOE(EncodeDate(2000, 1, 1));
        home.Client->PlanHistory().AddTier(EncodeDate(2000, 1, 1), EncodeDate(2009, 12, 31), 100);
        home.Client->PlanHistory().AddTier(EncodeDate(2010, 1, 1), -1, 50);
        ASSERT_TRUE(home.Client->PlanHistory().HasHistory());
        auto& act = home.Account(FED_PLAN_FERS, EncodeDate(2000, 1, 1), EncodeDate(2029, 12, 31));
        TFedDurRec service;
        act.GetCreditableYOSAtRetire(service);
        EXPECT_EQ(service, FedAcctDur(20, 0, 0));
        act.GetQualifyingYOSAtRetire(service);
        EXPECT_EQ(service, FedAcctDur(20, 0, 0));
        // Through the end of 2019: ten full years and ten half years.
        act.GetCreditableYOSAtDate(EncodeDate(2019, 12, 31), service);
        EXPECT_EQ(service, FedAcctDur(15, 0, 0));
    }
    {
        // 20.5 years given at the end of 2020, that day included: the later
        // service counts from 1 January 2021 (7 years 5 months to the end of
        // May 2028), the earlier goes back from it (2020 is one whole year).
        TFedHousehold home;
        home.Client->SetYOSMethod(rymDateYOS);
        home.Client->SetYOSDate(EncodeDate(2020, 12, 31));
        home.Client->SetYOSThroughDate(20.5);
        auto& act = home.Account(FED_PLAN_FERS, EncodeDate(2000, 7, 1), EncodeDate(2028, 5, 31));
        TFedDurRec service;
        act.GetCreditableYOSAtRetire(service);
        EXPECT_EQ(service, FedAcctDur(27, 11, 0));
        // Before the given date the years count back from it.
        act.GetCreditableYOSAtDate(EncodeDate(2019, 12, 31), service);
        EXPECT_EQ(service, FedAcctDur(19, 6, 0));
    }
}
