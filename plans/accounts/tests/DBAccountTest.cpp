// The defined-benefit account as a whole: a plan applied to a person of a
// projection, calculated and paid month by month; the active option, the
// years of service, the custom values block and the assignment rules.
#include "plans/accounts/DBAccount.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "plans/accounts/QualifiedHistory.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"
#include "tests/support/ScriptedUi.h"

#include <QBuffer>
#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DBAccountTest : public ::testing::Test
{
protected:
    DBAccountTest() { PreviousUi = SetUi(&Ui); }
    ~DBAccountTest() override { SetUi(PreviousUi); }

    std::unique_ptr<TDBAccount> MakeAccount(const QString& aText = DBAccountPlanText())
    {
        auto act = std::make_unique<TDBAccount>(&Mgr, Client);
        act->SetPlan(DBAccountMakePlan(aText));
        act->Initialize();
        return act;
    }

    TDBAccountHousehold Home;
    TRetireActMgr& Mgr = Home.Mgr;
    TRetirePerson* Client = Home.Client;
    TRetirePerson* Spouse = Home.Spouse;
    TScriptedUi Ui;
    IUi* PreviousUi = nullptr;
};

Currency DBAccountCents(double aValue)
{
    return Currency(std::round(aValue * 100.0) / 100.0);
}

TEST_F(DBAccountTest, HouseholdIsWhatTheWholeAccountAssumes)
{
    EXPECT_EQ(Client->RetireDate(), EncodeDate(2028, 5, 31));
    EXPECT_NEAR(Client->RetireAgeDbl(), 62.0, 1e-9);
    EXPECT_NEAR(Client->GetRetireYOS(), 25.0, 1e-9);
    EXPECT_LT(Client->RetireLifeExpectDate(), Spouse->RetireLifeExpectDate());
}

// FAS 80,000, 25 years at 2 %, retirement at 62 with a normal age of 65,
// joint and 50 % survivor, 2 % compounding COLA: every month of the
// payments against the same figures worked out here.
TEST_F(DBAccountTest, WholeAccountPaysEveryMonthAsWorkedOut)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->SetActiveOptionName(u"Joint and 50% Survivor"_s);
    act->Calculate();

    // The benefit before penalty: 80,000 x 25 x 2 % = 40,000 a year, paid in
    // twelve equal cents (3,333.33 a month).
    const double credit = 25 * 2.0;
    EXPECT_NEAR(act->CreditingValue(), credit, 1e-9);
    const Currency prePenalty = DBAccountCents(80000 * credit / 100 / 12) * 12;
    EXPECT_EQ(act->PrePenaltyValue(), prePenalty);
    // 36 months early at 0.5 % a month.
    EXPECT_EQ(act->EarlyRetire().MonthsEarly(), 36);
    EXPECT_NEAR(act->EarlyRetire().PenaltyPercent(), 18.0, 1e-9);
    const Currency primary = DBAccountCents((prePenalty.ToDouble() * (1 - 0.18)) / 12);
    EXPECT_EQ(act->PrimaryOption()->MonthlyValue(), primary);
    const Currency joint = DBAccountCents(primary.ToDouble() * 0.90);
    ASSERT_EQ(act->ActiveOptionName(), u"Joint and 50% Survivor"_s);
    EXPECT_EQ(act->ActiveOption()->MonthlyValue(), joint);
    EXPECT_EQ(act->DistStartDate(), Client->RetireDate());

    // Month by month: nothing at the start date, the option's value from
    // the next month end, 2 % more every May (the retirement month), half
    // of the current value once the client has died.
    const TDateTime clientDeath = Client->RetireLifeExpectDate();
    const TDateTime last = LastDayOfMonthDate(IncMonth(clientDeath, 60));
    Currency expected = joint;
    bool survivor = false;
    int months = 0;
    TDateTime prev = LastDayOfMonthDate(IncMonth(act->DistStartDate(), -1));
    for (TDateTime date = act->DistStartDate(); date <= last; date = LastDayOfMonthDate(IncMonth(date, 1)))
    {
        TRetirePersonMonth month;
        Client->InitPersonMonth(month, date, prev);
        month.LivingStatus = date > clientDeath ? rlsSpouseAlone : rlsBothAlive;
        double taxable = 0;
        const Currency granted = act->RequestFunds(month, taxable);
        EXPECT_EQ(taxable, 1.0);
        if (date == act->DistStartDate())
        {
            EXPECT_EQ(granted, Currency()) << DateToStr(date).toStdString();
        }
        else
        {
            if (month.LivingStatus == rlsSpouseAlone && !survivor)
            {
                expected = DBAccountCents(expected.ToDouble() * 0.5);
                survivor = true;
            }
            if (MonthOf(date) == 5)
                expected = DBAccountCents(expected.ToDouble() * 1.02);
            ASSERT_EQ(granted, expected) << DateToStr(date).toStdString();
        }
        prev = date;
        ++months;
    }
    EXPECT_TRUE(survivor);
    EXPECT_GT(months, 12 * 20);
    // The rows of the active option are the account's monthly values.
    EXPECT_EQ(act->GetMonthlyValues(), &act->ActiveOption()->MonthlyValues());
}

TEST_F(DBAccountTest, ChangeMarksDirtyAndTheNextRequestRecalculates)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    ASSERT_FALSE(act->Dirty());
    const Currency before = act->PrimaryOption()->MonthlyValue();
    act->SetAddCreditingYOS(5);
    EXPECT_TRUE(act->Dirty());
    TRetirePersonMonth month;
    Client->InitPersonMonth(month, EncodeDate(2028, 6, 30), EncodeDate(2028, 5, 31));
    double taxable = 0;
    act->RequestFunds(month, taxable);
    EXPECT_FALSE(act->Dirty());
    // 30 years now: 60 % instead of 50 %.
    EXPECT_NEAR(act->CreditingValue(), 60.0, 1e-9);
    EXPECT_GT(act->PrimaryOption()->MonthlyValue(), before);
    EXPECT_FALSE(act->AllowReRequest());
    Currency balance(5);
    EXPECT_EQ(act->ReRequestFunds(rartRequired, EncodeDate(2030, 1, 31), Currency(100), 1, balance, nullptr),
              Currency());
    EXPECT_EQ(balance, Currency());
}

TEST_F(DBAccountTest, ActiveOptionFallsBackToTheDefaultAndVisiblePositionsSkipHidden)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->SetActiveOptionIdx(1);
    act->Calculate();
    ASSERT_EQ(act->Options().Count(), 3);
    ASSERT_EQ(act->ActiveOptionIdx(), 1);

    // An index outside the list: the default (the first visible option);
    // the same index again is no change.
    act->SetActiveOptionIdx(99);
    EXPECT_EQ(act->ActiveOptionIdx(), 0);
    act->Calculate();
    act->SetActiveOptionIdx(0);
    EXPECT_FALSE(act->Dirty());

    // With the second option hidden: visible position 1 is the third
    // option, and the hidden one is never taken.
    act->Options()[1]->SetVisible(false);
    struct TCase
    {
        int Visible;
        int Index;
    };
    for (const TCase& c : {TCase{1, 2}, TCase{0, 0}, TCase{2, 0}, TCase{-1, 0}})
    {
        act->SetActiveOptionVisibleIdx(c.Visible);
        EXPECT_EQ(act->ActiveOptionIdx(), c.Index) << c.Visible;
    }
    act->SetActiveOptionIdx(1);
    EXPECT_EQ(act->ActiveOptionIdx(), 0);
    act->SetActiveOptionID(act->Options()[2]->OptionID());
    EXPECT_EQ(act->ActiveOptionIdx(), 2);
    EXPECT_EQ(act->ActiveOptionVisibleIdx(), 2);
    act->SetActiveOptionID(12345);
    EXPECT_EQ(act->ActiveOptionIdx(), 0);
    act->SetActiveOptionName(u"JOINT AND 50% SURVIVOR"_s);   // hidden: not found
    EXPECT_EQ(act->ActiveOptionIdx(), 0);
    act->SetActiveOptionName(u"joint and 100% survivor"_s);
    EXPECT_EQ(act->ActiveOptionIdx(), 2);

    QList<QPair<QString, int>> all, visible;
    act->GetOptionList(all, false);
    act->GetOptionList(visible, true);
    EXPECT_EQ(all.size(), 3);
    ASSERT_EQ(visible.size(), 2);
    EXPECT_EQ(visible[1].second, act->Options()[2]->OptionID());
}

TEST_F(DBAccountTest, DefaultOptionIsTheFirstListedNameThatIsVisible)
{
    auto listed = MakeAccount(DBAccountPlanText(u"joint and 50% survivor"_s));
    listed->SetFAS(Currency(80000));
    listed->Calculate();
    EXPECT_EQ(listed->DefaultOptionIdx(), 1);
    // None of the listed names visible: 0, though another option is.
    listed->Options()[0]->SetVisible(false);
    listed->Options()[1]->SetVisible(false);
    EXPECT_EQ(listed->DefaultOptionIdx(), 0);
    // No names listed: the first visible option.
    auto plain = MakeAccount();
    plain->SetFAS(Currency(80000));
    plain->Calculate();
    EXPECT_EQ(plain->DefaultOptionIdx(), 0);
    plain->Options()[0]->SetVisible(false);
    EXPECT_EQ(plain->DefaultOptionIdx(), 1);
}

TEST_F(DBAccountTest, QualifyingYOSBeforeRetirementAddsTheAdjustments)
{
    auto act = MakeAccount();
    act->SetAddQualifyingYOS(1.5);
    const TDateTime date = EncodeDate(2020, 5, 31);
    EXPECT_NEAR(act->QualifyingYOSThrough(date), Client->YOSBetween(-1, date) + 1.5, 1e-9);
    EXPECT_NEAR(act->QualifyingYOSThrough(Client->RetireDate()), 25.0 + 1.5, 1e-9);
    EXPECT_NEAR(act->QualifyingYOS(), 26.5, 1e-9);
    act->SetAddCreditingYOS(2);
    EXPECT_NEAR(act->CreditingYOS(), 27.0, 1e-9);
    EXPECT_TRUE(act->GetHasYOSAdjustment());
}

TEST_F(DBAccountTest, PartTimeServiceCountsByPeriodAgainstTheThreshold)
{
    // Hired 1 July 2003: full time to 2012, half time from 2013; counted
    // through 2016 with 60 % as a full year.
    Client->SetDOE(EncodeDate(2003, 7, 1));
    Client->PlanHistory().SetStartDate(EncodeDate(2003, 7, 1));
    Client->PlanHistory().AddTier(EncodeDate(2003, 7, 1), EncodeDate(2012, 12, 31), 100);
    Client->PlanHistory().AddTier(EncodeDate(2013, 1, 1), -1, 50);
    const TDateTime through = EncodeDate(2016, 12, 31);
    struct TCase
    {
        int PeriodMethod;     // 0 calendar years, 1 months
        int BelowThreshold;   // 0 share of the threshold, 1 share of the period
        double Expected;
    };
    // By years, 2003 counts in full (employed all of its part after the
    // hire); by months, its six months.
    for (const TCase& c : {TCase{0, 0, 10 + 4 * 50.0 / 60.0}, TCase{0, 1, 10 + 4 * 0.5},
                           TCase{1, 0, 9.5 + 4 * 50.0 / 60.0}, TCase{1, 1, 9.5 + 4 * 0.5}})
    {
        auto act = MakeAccount();
        TEarlyRetire& rules = act->DBPlan().EarlyRetire();
        rules.LessThanFullTimeQualifiesForFullCrediting = true;
        rules.PercentYOSQualifesForFullYear = 60;
        rules.QualifingYOSTimePeriodMethod = c.PeriodMethod;
        rules.QualifingMethodLessThanThreshold = c.BelowThreshold;
        EXPECT_NEAR(act->QualifyingYOSThrough(through), c.Expected, 1e-4) << c.PeriodMethod << c.BelowThreshold;
        ASSERT_EQ(act->QualifiedHistory().Count(), 1);
        // Again: from the cache, whatever the rules say now.
        rules.PercentYOSQualifesForFullYear = 100;
        EXPECT_NEAR(act->QualifyingYOSThrough(through), c.Expected, 1e-4);
    }
    // Another history is counted again and replaces the cached count.
    auto act = MakeAccount();
    TEarlyRetire& rules = act->DBPlan().EarlyRetire();
    rules.LessThanFullTimeQualifiesForFullCrediting = true;
    rules.PercentYOSQualifesForFullYear = 60;
    act->QualifyingYOSThrough(through);
    rules.PercentYOSQualifesForFullYear = 40;
    Client->PlanHistory().AddTier(EncodeDate(2030, 1, 1), -1, 100);
    EXPECT_NEAR(act->QualifyingYOSThrough(through), 14.0, 1e-4);
    EXPECT_EQ(act->QualifiedHistory().Count(), 1);
}

TEST_F(DBAccountTest, AssignmentRules)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();

    // Values only a calculation or a script may set.
    struct TRefused
    {
        std::function<void()> Assign;
        QString Message;
    };
    const std::vector<TRefused> refused{
        {[&] { act->SetAnnualCrediting(3); }, u"Unable to set AnnualCrediting.  Value not assignable."_s},
        {[&] { act->SetUseAnnualCrediting(true); }, u"Unable to set UseAnnualCrediting.  Value not assignable."_s},
        {[&] { act->SetFASExact(Currency(1)); },
         u"Access to SetFASExact denied. Value can only be set in scripting."_s},
        {[&] { act->SetFASSimple(Currency(1)); },
         u"Access to SetFASSimple denied. Value can only be set in scripting."_s},
        {[&] { act->SetFinalYearCrediting(1); },
         u"Access to SetFinalYearCrediting denied. Value can only be set in scripting."_s},
    };
    const double annual = act->AnnualCrediting();
    for (const TRefused& r : refused)
    {
        try
        {
            r.Assign();
            ADD_FAILURE() << "accepted: " << r.Message.toStdString();
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), r.Message);
        }
    }
    EXPECT_EQ(act->AnnualCrediting(), annual);
    EXPECT_FALSE(act->Dirty());

    // FAS by the agent: manual, not a change of the account.
    act->SetFAS(Currency(90000));
    EXPECT_EQ(act->FASMethod(), fasmManual);
    EXPECT_EQ(act->FASManual(), Currency(90000));
    EXPECT_FALSE(act->CalcFAS());
    EXPECT_FALSE(act->Dirty());

    // Rounded, clamped and marked entered by hand.
    act->SetCreditingValue(72.34567);
    EXPECT_TRUE(act->Dirty());
    EXPECT_DOUBLE_EQ(act->CreditingValue(), 72.3457);
    EXPECT_FALSE(act->CreditingComputed());
    act->SetPrePenaltyValue(Currency(-5));
    EXPECT_EQ(act->PrePenaltyValue(), Currency());
    EXPECT_FALSE(act->PrePenaltyComputed());
    EXPECT_TRUE(act->CustomizedPrimaryOption());

    act->SetDivorceReducePercent(150);
    EXPECT_DOUBLE_EQ(act->DivorceFraction(), 1.0);
    act->SetDivorceReducePercent(-10);
    EXPECT_DOUBLE_EQ(act->DivorceFraction(), 0.0);
    act->SetSSOffsetValue(Currency(800.456));
    EXPECT_EQ(act->SSOffsetValue(), Currency(800.46));

    // Clearing the customisation puts the computed values back.
    act->ClearCustomization();
    EXPECT_TRUE(act->CreditingComputed());
    EXPECT_TRUE(act->PrePenaltyComputed());
    EXPECT_EQ(act->FASMethod(), fasmExact);
    EXPECT_FALSE(act->CustomizedPrimaryOption());
}

// Scripts, grids and reports reach the values through the field table: the
// same rules apply there.
TEST_F(DBAccountTest, FieldTableGoesThroughTheAssignmentRules)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    const TFields<TDBAccount>& fields = TDBAccount::Fields();
    EXPECT_TRUE(fields.Set(*act, u"DivorceReducePercent"_s, TFieldValue::Double(150)));
    EXPECT_DOUBLE_EQ(act->DivorceFraction(), 1.0);
    EXPECT_TRUE(act->Dirty());
    EXPECT_TRUE(fields.Set(*act, u"SSOffsetValue"_s, TFieldValue::Money(Currency(10.005))));
    EXPECT_EQ(act->SSOffsetValue(), Currency(10.0));
    EXPECT_TRUE(fields.Set(*act, u"ActiveOptionIdx"_s, TFieldValue::Int(99)));
    EXPECT_EQ(fields.Get(*act, u"ActiveOptionIdx"_s).ToInt(), act->DefaultOptionIdx());
    EXPECT_EQ(fields.Get(*act, u"FASManual"_s).ToMoney(), Currency(80000));
    EXPECT_EQ(fields.Get(*act, u"FASMethod"_s).ToInt(), static_cast<int>(fasmManual));
    EXPECT_THROW(fields.Set(*act, u"AnnualCrediting"_s, TFieldValue::Double(1)), ERetirePlanException);
    EXPECT_FALSE(fields.Set(*act, u"AverageCrediting"_s, TFieldValue::Double(1)));
}

TEST_F(DBAccountTest, SeparationAndBenefitStartFollowTheElection)
{
    auto act = MakeAccount();
    act->DBPlan().DeferredRetire().PlanAllows = true;
    TDBActDeferredRetireData& data = act->DeferredRetire().Data();
    data.SetMethod(dbdrmDate);
    data.SetSeparationStartDate(EncodeDate(2025, 5, 31));
    data.SetElection(dbdreSeparateBefore);
    act->DeferredRetire().CalcDates();
    const double separationAge = act->DeferredRetire().SeparationAge();
    ASSERT_LT(separationAge, Client->RetireAgeDbl());
    EXPECT_NEAR(act->SeparationAge(), separationAge, 1e-9);
    EXPECT_EQ(act->SeparationDate(), act->DeferredRetire().SeparationDate());
    EXPECT_EQ(act->FASDate(), act->DeferredRetire().SeparationDate());
    data.SetElection(dbdreNone);
    act->DeferredRetire().CalcDates();
    EXPECT_NEAR(act->SeparationAge(), Client->RetireAgeDbl(), 1e-9);
    EXPECT_EQ(act->FASDate(), -1);
    // Without a delayed start the spouse's age is the one at the client's
    // retirement.
    EXPECT_NEAR(act->BenefitStartSpouseAge(), Client->RetireSpouseAge(), 1e-9);
    EXPECT_EQ(act->BenefitStartDate(), Client->RetireDate());
}

TEST_F(DBAccountTest, DelayedStartPaysFromTheDelayDateAndSaysSo)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->DBPlan().DeferredRetire().PlanAllows = true;
    act->DBPlan().PrimaryOption().SpouseBenefitLoss = dbsblUnassigned;
    TDBActDeferredRetireData& data = act->DeferredRetire().Data();
    data.SetMethod(dbdrmDate);
    data.SetDelayStartDate(EncodeDate(2030, 6, 15));
    data.SetElection(dbdreDelayBenefits);
    act->Calculate();

    EXPECT_EQ(act->DelayedStartDate(), EncodeDate(2030, 6, 30));
    EXPECT_EQ(act->BenefitStartDate(), EncodeDate(2030, 6, 30));
    // The start is the month end before the delayed start: the first
    // payment is the delayed start's month.
    EXPECT_EQ(act->DistStartDate(), EncodeDate(2030, 5, 31));
    EXPECT_TRUE(act->HasNotation(DB_NOTE_DEFERRED_START));
    EXPECT_TRUE(act->NotationTexts().contains(u"The monthly income from Lakeside begins in June, 2030."_s))
        << act->NotationTexts().join(u'|').toStdString();
    // The single life option leaves no survivor benefit: the warning.
    EXPECT_TRUE(act->NotationTexts().contains(
        u"Warning: When electing a retirement option with no survivor benefit, the survivor may lose benefits if "
        "the participant dies first. Consult the plan document for more information."_s));
    // A joint option has a survivor: no warning from its calculation on.
    act->SetActiveOptionIdx(1);
    act->Calculate();
    EXPECT_FALSE(act->HasNotation(SPOUSE_BENEFIT_LOSS_NOTES));

    double taxable = 0;
    TRetirePersonMonth month;
    Client->InitPersonMonth(month, EncodeDate(2030, 5, 31), EncodeDate(2030, 4, 30));
    EXPECT_EQ(act->RequestFunds(month, taxable), Currency());
    Client->InitPersonMonth(month, EncodeDate(2030, 6, 30), EncodeDate(2030, 5, 31));
    EXPECT_GT(act->RequestFunds(month, taxable), Currency());
}

// A plan without alternative options, or without crediting, is calculated
// without a crash: the single life option, nothing to pay without a benefit.
TEST_F(DBAccountTest, SparsePlansCalculate)
{
    QString onlyPrimary = DBAccountPlanText();
    onlyPrimary.replace(u"[Options]\r\nCount=2"_s, u"[Options]\r\nCount=0"_s);
    auto act = MakeAccount(onlyPrimary);
    act->SetFAS(Currency(80000));
    ASSERT_NO_THROW(act->Calculate());
    EXPECT_EQ(act->Options().Count(), 1);
    EXPECT_EQ(act->ActiveOption(), act->Options()[0]);
    EXPECT_GT(act->ActiveOption()->MonthlyValue(), Currency());

    auto bare = std::make_unique<TDBAccount>(&Mgr, Spouse);
    bare->SetPlan(DBAccountMakePlan(u"[Main]\r\nPlanType=1\r\nPlanName=Bare\r\n"_s));
    bare->Initialize();
    ASSERT_NO_THROW(bare->Calculate());
    EXPECT_EQ(bare->CreditingValue(), 0.0);
    EXPECT_EQ(bare->PrePenaltyValue(), Currency());
    EXPECT_EQ(bare->GetUniqueName(), u"TDBAccount_1"_s);
    TRetirePersonMonth month;
    Spouse->InitPersonMonth(month, EncodeDate(2034, 6, 30), EncodeDate(2034, 5, 31));
    double taxable = 0;
    EXPECT_EQ(bare->RequestFunds(month, taxable), Currency());

    // An account whose plan is not chosen yet calculates and pays nothing.
    auto none = std::make_unique<TDBAccount>(&Mgr, Spouse);
    ASSERT_NO_THROW(none->Calculate());
    EXPECT_EQ(none->RequestFunds(month, taxable), Currency());
}

// A new plan replaces the options made on the old one, so none of them
// points into the plan that went (the sanitizer build catches a stale one).
TEST_F(DBAccountTest, ANewPlanRebuildsTheOptionsOnIt)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->SetActiveOptionIdx(1);
    act->Calculate();
    const Currency before = act->ActiveOption()->MonthlyValue();
    ASSERT_NE(act->ActiveOption(), act->Options()[0]);
    QString onlyPrimary = DBAccountPlanText();
    onlyPrimary.replace(u"[Options]\r\nCount=2"_s, u"[Options]\r\nCount=0"_s);
    act->SetPlan(DBAccountMakePlan(onlyPrimary));
    EXPECT_EQ(act->Options().Count(), 1);
    ASSERT_NO_THROW(act->Calculate());
    EXPECT_EQ(act->ActiveOption(), act->Options()[0]);
    EXPECT_GT(act->ActiveOption()->MonthlyValue(), before);   // the primary pays more than the J&S option
}

// The copy an account makes for a what-if case: every setting, so that the
// copy computes and pays the same.
TEST_F(DBAccountTest, AssignCopiesSettingsSoTheCopyPaysTheSame)
{
    auto source = MakeAccount();
    source->SetFAS(Currency(75000));
    source->SetAddCreditingYOS(1.5);
    source->SetDivorceReduceMethod(dbdrmPercentOfTotal);
    source->SetDivorceReducePercent(20);
    source->COLA().SetOverrideCOLA(true);
    source->COLA().SetMethod(dbccmFixedRateCompound);
    source->COLA().SetFixedRate(3);
    source->SetActiveOptionIdx(2);
    source->Calculate();

    auto copy = MakeAccount();
    copy->Assign(*source);
    EXPECT_EQ(copy->FASMethod(), fasmManual);
    EXPECT_EQ(copy->FASManual(), Currency(75000));
    EXPECT_DOUBLE_EQ(copy->DivorceFraction(), 0.2);
    EXPECT_TRUE(copy->COLA().OverrideCOLA());
    EXPECT_EQ(copy->ActiveOptionIdx(), 2);
    copy->Changed();
    copy->Calculate();
    source->Changed();
    source->Calculate();
    EXPECT_EQ(copy->PrePenaltyValue(), source->PrePenaltyValue());
    EXPECT_EQ(copy->ActiveOption()->MonthlyValue(), source->ActiveOption()->MonthlyValue());
    TDateTime prev = source->DistStartDate();
    for (TDateTime date = LastDayOfMonthDate(IncMonth(prev, 1)); date < EncodeDate(2031, 1, 1);
         date = LastDayOfMonthDate(IncMonth(date, 1)))
    {
        TRetirePersonMonth month;
        Client->InitPersonMonth(month, date, prev);
        double taxable = 0;
        TRetirePersonMonth same = month;
        ASSERT_EQ(copy->RequestFunds(month, taxable), source->RequestFunds(same, taxable))
            << DateToStr(date).toStdString();
        prev = date;
    }
}

TEST_F(DBAccountTest, DateYOSMethodByCreditingMethodAndPlanFlag)
{
    struct TCase
    {
        int Method;
        bool PlanAllows;
        bool Expected;
    };
    for (const TCase& c : {TCase{3, true, true}, TCase{3, false, false}, TCase{1, true, true}, TCase{8, true, false},
                           TCase{6, true, false}, TCase{10, true, true}})
    {
        QString text = DBAccountPlanText();
        text.replace(u"Method=3\r\nCount=1"_s, u"Method=%1\r\nCount=1"_s.arg(c.Method));
        auto act = MakeAccount(text);
        act->DBPlan().Crediting().ScriptAllowsDateYOSMethod = c.PlanAllows;
        EXPECT_EQ(act->GetAllowDateYOSMethod(), c.Expected) << c.Method << " " << c.PlanAllows;
    }
}

// Separated before retirement: the benefit is worked out at separation, its
// first month found by a run from separation to retirement that writes no
// rows, and the note names it.
TEST_F(DBAccountTest, SeparationBeforeRetirementFindsTheSeparationMonthlyValue)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    // The benefit is calculated and starts at separation.
    act->DBPlan().DeferredRetire().PlanAllows = true;
    act->DBPlan().DeferredRetire().UserSelectsCalcTimeForSeparationBefore = false;
    TDBActDeferredRetireData& data = act->DeferredRetire().Data();
    data.SetMethod(dbdrmDate);
    data.SetSeparationStartDate(EncodeDate(2025, 5, 31));
    data.SetElection(dbdreSeparateBefore);
    act->Calculate();

    EXPECT_EQ(act->BenefitStartDate(), EncodeDate(2025, 5, 31));
    EXPECT_FALSE(act->SeparationRun());
    const Currency monthly = act->ActiveOption()->MonthlyValue();
    ASSERT_GT(monthly, Currency());
    // Separated at 59: 72 months before 65.
    EXPECT_EQ(act->EarlyRetire().MonthsEarly(), 72);
    EXPECT_EQ(act->SeparationMonthlyValue(), monthly);
    EXPECT_EQ(act->ActiveOption()->MonthlyValues().Count(), 0);
    const QString note = act->NotationTexts().filter(u"separates from service"_s).value(0);
    EXPECT_TRUE(
        note.startsWith(u"The participant separates from service from Lakeside in May, 2025, and the monthly of "_s))
        << note.toStdString();
}

TEST_F(DBAccountTest, HasCOLAByPlanMethodOrAgentOverride)
{
    auto act = MakeAccount();
    EXPECT_TRUE(act->HasCOLA());
    act->DBPlan().COLA().Method = comUndefined;
    EXPECT_FALSE(act->HasCOLA());
    act->COLA().SetOverrideCOLA(true);
    act->COLA().SetMethod(dbccmInflation);
    Client->SetRetireCOLA(0);
    EXPECT_FALSE(act->HasCOLA());
    Client->SetRetireCOLA(2.5);
    EXPECT_TRUE(act->HasCOLA());
    act->DBPlan().COLA().AllowOverride = false;
    EXPECT_FALSE(act->HasCOLA());
}

TEST_F(DBAccountTest, ClientIncomeThroughADateRunsTheOptionAndPutsEverythingBack)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    TDBActBaseOption* joint = act->Options()[1];
    const Currency monthly = joint->MonthlyValue();
    const TDateTime lifeDate = Client->RetireLifeExpectDate();
    const double lifeAge = Client->RetireLifeExpectAgeData();
    const TDateTime through = EncodeDate(2030, 5, 31);

    const Currency income = act->GetClientIncomeThroughDate(joint, through);
    // June 2028 to May 2030: 24 payments, 2 % more from each May.
    Currency expected;
    Currency value = monthly;
    for (TDateTime date = EncodeDate(2028, 6, 30); date <= through; date = LastDayOfMonthDate(IncMonth(date, 1)))
    {
        if (MonthOf(date) == 5)
            value = DBAccountCents(value.ToDouble() * 1.02);
        expected += value;
    }
    EXPECT_EQ(income, expected);
    EXPECT_EQ(act->ActiveOptionIdx(), 0);
    EXPECT_EQ(Client->RetireLifeExpectDate(), lifeDate);
    EXPECT_DOUBLE_EQ(Client->RetireLifeExpectAgeData(), lifeAge);

    // The rows of a run: one per month end from the start date, the first
    // without a day count, ages at each date.
    TPensionMonthlyValuesList rows;
    act->GetMonthlyIncome(joint, through, EncodeDate(2031, 5, 31), rows);
    ASSERT_EQ(rows.Count(), 37);
    EXPECT_EQ(rows[0]->Date(), act->DistStartDate());
    EXPECT_EQ(rows[0]->Income(), Currency());
    EXPECT_NEAR(rows[0]->ClientsAge(), 62.0, 1e-9);
    EXPECT_NEAR(rows[0]->SpousesAge(), 60.0, 1e-9);
    // After the client's date the spouse alone is paid half.
    EXPECT_EQ(rows[25]->Income(), DBAccountCents(rows[24]->Income().ToDouble() * 0.5));
}

TEST_F(DBAccountTest, EarliestRetirementByMethod)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    struct TCase
    {
        TDBRetireAgeCalcMethod Method;
        TDateTime Date;
        int Age;
    };
    // Without penalty: the end of the month of the 65th birthday. With a
    // penalty: already allowed today, so this month at today's age.
    for (const TCase& c : {TCase{dbracmNormalRetire, EncodeDate(2031, 5, 31), 65},
                           TCase{dbracmWithPenalty, EncodeDate(2026, 6, 30), 60}})
    {
        TDateTime date = -1;
        int age = -1;
        act->CalcEarliestRetire(c.Method, date, age);
        EXPECT_EQ(date, c.Date) << c.Method << " " << DateToStr(date).toStdString();
        EXPECT_EQ(age, c.Age) << c.Method;
        EXPECT_EQ(Client->RetireAgeInt(), 62);
        EXPECT_EQ(Client->RetireMonth(), 5);
        EXPECT_FALSE(act->Dirty());
    }
    // Early retirement not allowed by the plan: no search with a penalty.
    act->DBPlan().EarlyRetire().Allowed = false;
    TDateTime date = -1;
    int age = -1;
    act->CalcEarliestRetire(dbracmWithPenalty, date, age);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(age, 0);
}

// ------------------------------------------------------ custom values

QByteArray DBAccountSaved(TDBAccount& aAct)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    aAct.SaveCustomValuesToStream(buffer);
    return bytes;
}

void DBAccountLoad(TDBAccount& aAct, const QByteArray& aBytes)
{
    QByteArray bytes = aBytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    aAct.LoadCustomValuesFromStream(buffer);
}

TEST_F(DBAccountTest, SavedBlockHoldsTheActiveOptionAndTheCustomisedOptionOnly)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    act->SetActiveOptionIdx(1);
    act->Options()[1]->SetMonthlyValue(Currency(2000));
    act->Calculate();
    ASSERT_TRUE(act->OptionsCustomized());
    const QStringList lines = QString::fromUtf8(DBAccountSaved(*act)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], u"VERSION=1"_s);
    EXPECT_EQ(lines[1], u"ActiveOptionID=%1"_s.arg(act->Options()[1]->OptionID()));
    EXPECT_TRUE(lines[2].startsWith(u"OPTION_%1=2,"_s.arg(act->Options()[1]->OptionID()))) << lines[2].toStdString();
}

TEST_F(DBAccountTest, BlockReadsBackUnderAnotherDecimalSeparator)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    act->SetActiveOptionIdx(1);
    act->Options()[1]->SetMonthlyValue(Currency(2000.25));
    const QByteArray block = DBAccountSaved(*act);

    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto other = MakeAccount();
    DBAccountLoad(*other, block);
    QLocale::setDefault(previous);
    EXPECT_EQ(other->ActiveOptionIdx(), 1);
    EXPECT_FALSE(other->Options()[1]->MonthlyValueCalculated());
    EXPECT_EQ(other->Options()[1]->MonthlyValue(), Currency(2000.25));
    EXPECT_FALSE(other->Loading());
}

TEST_F(DBAccountTest, LoadingEdgeCases)
{
    auto act = MakeAccount();
    act->SetFAS(Currency(80000));
    act->Calculate();
    const int jointID = act->Options()[1]->OptionID();

    // An empty block clears the customisation and sets nothing else.
    act->SetCreditingValue(40);
    DBAccountLoad(*act, QByteArray());
    EXPECT_TRUE(act->CreditingComputed());
    EXPECT_FALSE(act->Loading());
    EXPECT_EQ(act->ActiveOptionIdx(), 0);

    // Version 2: the active option is set, the option lines are not read.
    const QByteArray v2 = u"VERSION=2\r\nActiveOptionID=%1\r\nOPTION_%1=2,0,1500,0,0,0,0\r\n"_s.arg(jointID).toUtf8();
    DBAccountLoad(*act, v2);
    EXPECT_EQ(act->ActiveOptionIdx(), 1);
    EXPECT_TRUE(act->Options()[1]->MonthlyValueCalculated());

    // An active option ID of -1 leaves the active option as it is; keys in
    // any case are read.
    DBAccountLoad(*act, u"version=1\r\nACTIVEOPTIONID=-1\r\noption_%1=2,0,1500,0,0,0,0\r\n"_s.arg(jointID).toUtf8());
    EXPECT_EQ(act->ActiveOptionIdx(), 1);
    EXPECT_FALSE(act->Options()[1]->MonthlyValueCalculated());

    // Broken numbers and a short option line change nothing.
    auto fresh = MakeAccount();
    DBAccountLoad(*fresh, u"VERSION=x\r\nActiveOptionID=abc\r\nOPTION_%1=2,1500\r\n"_s.arg(jointID).toUtf8());
    EXPECT_EQ(fresh->ActiveOptionIdx(), 0);
    EXPECT_FALSE(fresh->OptionsCustomized());
}

}   // namespace
