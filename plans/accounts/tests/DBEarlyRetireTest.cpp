// The early-retirement evaluator, the primary option, the deferred
// retirement and the reduction line of a defined-benefit account.
#include "plans/accounts/DBEarlyRetire.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "plans/accounts/tests/DBOptTestHost.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

class DBEarlyRetireTest : public ::testing::Test
{
protected:
    TEarlyRetire& Rules() { return Act.Plan->EarlyRetire(); }
    TDBOptTestHost Act;
};

struct TDBMonthsEarlyCase
{
    const char* Name;
    std::vector<std::array<double, 3>> Normal;   // age, YOS, age plus YOS
    double Age;
    double YOS;
    int Expected;
};

TEST_F(DBEarlyRetireTest, MonthsEarlyTakeTheNearestNormalRequirement)
{
    const TDBMonthsEarlyCase cases[] = {
        {"age 65 with 5 YOS", {{65, 5, 0}}, 62.5, 20, 30},
        {"age plus YOS 80", {{0, 0, 80}}, 55, 22, 18},
        {"a met requirement ends the walk", {{65, 5, 0}, {0, 0, 80}}, 60, 21, 0},
        {"short of service", {{60, 30, 0}}, 62, 28.5, 18},
        {"none", {}, 50, 10, 0},
    };
    for (const TDBMonthsEarlyCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Rules().Clear();
        for (const auto& r : c.Normal)
            Rules().AddNormalRetireRequirements(false, r[1], r[0], r[2]);
        Rules().Allowed = true;
        Act.Early.Calculate(c.Age, c.YOS);
        EXPECT_EQ(Act.Early.MonthsEarly(), c.Expected);
        EXPECT_EQ(Act.Early.IsCalculated(), true);
        EXPECT_EQ(Act.Early.PenaltyValue(), Currency());
        EXPECT_TRUE(Act.Early.RetireAllowed());
        EXPECT_TRUE(Act.Note(RETIREMENT_EARLIER_THAN_ALLOWED).isEmpty());
    }
}

TEST_F(DBEarlyRetireTest, AgeBasisReplacesTheGridMonthsOnlyWhenThePenaltyAgeIsLater)
{
    // A requirement ten months after 60.25 gives the grid result 10.
    Rules().AddNormalRetireRequirements(false, 0, 60.25 + 10.0 / 12, 0);
    Rules().CalcBasis = epcbAge;
    for (const auto& [penaltyAge, expected] : {std::pair{62.0, 21}, std::pair{60.0, 10}})
    {
        Rules().PenaltyAge = penaltyAge;
        Act.Early.Calculate(60.25, 20);
        EXPECT_EQ(Act.Early.MonthsEarly(), expected) << penaltyAge;
    }
}

TEST_F(DBEarlyRetireTest, SocialSecurityAgeRequirementUsesTheFullRetirementAgeOfTheBirthYear)
{
    // Born 1968: full retirement age 67.
    Rules().NormalRequirements.Add(-1, 0)->SSAge = true;
    Act.Early.Calculate(66, 20);
    EXPECT_EQ(Act.Early.MonthsEarly(), 12);
}

struct TDBPenaltyCase
{
    const char* Name;
    bool ByAge;   // the steps by age, else by months early
    TEarlyRetirePenaltyMethod Method;
    TEarlyRetirePenaltyTerm Term;
    double Age;
    int Months;
    double Expected;
};

TEST(DBEarlyRetirePenalty, MethodsOnTheirSteps)
{
    TEarlyRetirePenaltyItems months;
    months.Add(12, 0.5);
    months.Add(60, 0.25);
    TEarlyRetirePenaltyItems ages;
    ages.Add(60, 12);
    ages.Add(61, 9);
    const TDBPenaltyCase cases[] = {
        {"cumulative", false, epmCumulative, eptMonthly, 0, 30, 10.5},
        {"multiplier", false, epmMultiplier, eptMonthly, 0, 30, 7.5},
        {"cumulative, annual term", false, epmCumulative, eptAnnual, 0, 30, 1.5},
        {"cumulative beyond the steps", false, epmCumulative, eptMonthly, 0, 80, 18},
        {"multiplier beyond the steps", false, epmMultiplier, eptMonthly, 0, 80, 0},
        {"prorate", true, epmRetireAgeProrate, eptMonthly, 60.5, 0, 10.5},
        {"prorate by quarters", true, epmRetireAgeProrateQuarterly, eptMonthly, 60.6, 0, 10.5},
        {"truncate", true, epmRetireAgeTruncate, eptMonthly, 60.9, 0, 12},
        {"round", true, epmRetireAgeRoundAge, eptMonthly, 60.6, 0, 9},
        {"round half to even", true, epmRetireAgeRoundAge, eptMonthly, 60.5, 0, 12},
        {"undefined", true, epmUndefined, eptMonthly, 60.5, 0, 0},
    };
    for (const TDBPenaltyCase& c : cases)
        EXPECT_NEAR(DBPenaltyPercent(c.Method, c.Term, c.ByAge ? ages : months, c.Age, c.Months), c.Expected, 1e-9)
            << c.Name;
}

TEST_F(DBEarlyRetireTest, PenaltyIsCappedAtAllAndValuedOnThePrePenaltyBenefit)
{
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    Rules().Allowed = true;
    Rules().PenaltyMethod = epmCumulative;
    Rules().EarlyPenalty.Add(12, 0.5);
    Rules().EarlyPenalty.Add(60, 0.25);
    Act.PrePenalty = Currency(30000);
    Act.Early.Calculate(62.5, 20);
    EXPECT_TRUE(Act.Early.IsEarly());
    EXPECT_DOUBLE_EQ(Act.Early.PenaltyPercent(), 10.5);
    EXPECT_EQ(Act.Early.PenaltyValue(), Currency(3150));

    // 100 months at 1.123 % a month would take 112.3 %.
    Rules().PenaltyMethod = epmMultiplier;
    Rules().EarlyPenalty.Clear();
    Rules().EarlyPenalty.Add(120, 1.123);
    Act.Early.Calculate(65 - 100.0 / 12, 20);
    EXPECT_EQ(Act.Early.MonthsEarly(), 100);
    EXPECT_DOUBLE_EQ(Act.Early.PenaltyPercent(), 100);
    EXPECT_EQ(Act.Early.PenaltyValue(), Currency(30000));
}

TEST_F(DBEarlyRetireTest, RetirementAllowedByTheEarlyRequirements)
{
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    struct TCase
    {
        const char* Name;
        bool Allowed;
        std::vector<std::array<double, 4>> Early;   // age, YOS, age plus YOS, years within normal
        double Age;
        double YOS;
        bool Expected;
    };
    const TCase cases[] = {
        {"plan allows none", false, {}, 60, 20, false},
        {"no early requirement", true, {}, 50, 2, true},
        {"age 55 with 10 YOS met", true, {{55, 10, 0, 0}}, 58, 12, true},
        {"short of service", true, {{55, 10, 0, 0}}, 58, 8, false},
        {"second requirement met", true, {{55, 10, 0, 0}, {50, 25, 0, 0}}, 52, 26, true},
        {"age plus YOS not reached", true, {{0, 0, 80, 0}}, 55, 20, false},
        {"within five years of normal", true, {{0, 5, 0, 5}}, 60, 20, true},
        {"more than five years before normal", true, {{0, 5, 0, 5}}, 59.5, 20, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Rules().Allowed = c.Allowed;
        Rules().EarlyRequirements.Clear();
        for (const auto& e : c.Early)
            Rules().AddEarlyRetireRequirements(false, e[1], e[0], e[2], e[3]);
        Act.Early.Calculate(c.Age, c.YOS);
        EXPECT_TRUE(Act.Early.IsEarly());
        EXPECT_EQ(Act.Early.RetireAllowed(), c.Expected);
        EXPECT_EQ(Act.Note(RETIREMENT_EARLIER_THAN_ALLOWED).isEmpty(), c.Expected);
    }
}

TEST_F(DBEarlyRetireTest, NotEarlyIsAllowedEvenWhenThePlanAllowsNoEarlyRetirement)
{
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    Rules().Allowed = false;
    Act.Early.Calculate(65, 20);
    EXPECT_FALSE(Act.Early.IsEarly());
    EXPECT_TRUE(Act.Early.RetireAllowed());
}

TEST_F(DBEarlyRetireTest, WarningsNameTheRefusalAndAMissingPenalty)
{
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    Rules().Allowed = false;
    Act.PrePenalty = Currency(24000);
    Act.Early.Calculate(60, 20);
    EXPECT_EQ(Act.Note(RETIREMENT_EARLIER_THAN_ALLOWED),
              u"Warning: Retirement is earlier than retirement plan permits. Unable to calculate values."_s);

    Rules().Allowed = true;
    Rules().ShowPenaltyWarning = true;   // and no penalty method
    Act.Early.Calculate(60, 20);
    EXPECT_EQ(Act.Note(RETIREMENT_EARLIER_THAN_ALLOWED),
              u"Warning: Retirement is early (based on client's retirement age and YOS) but PELX could not "
              "calculate a penalty."_s);

    // A later evaluation at normal age removes the note.
    Act.Early.Calculate(65, 20);
    EXPECT_TRUE(Act.Note(RETIREMENT_EARLIER_THAN_ALLOWED).isEmpty());
}

TEST_F(DBEarlyRetireTest, PenaltyByServiceWithoutAnItemRefusesRetirement)
{
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    Rules().Allowed = true;
    Rules().PenaltyMethod = epmCumulative;
    Rules().PenaltyBaseOnYOS = true;
    Rules().YOSPenalties.FindAdd(25)->EarlyPenalties.Add(60, 0.5);
    Act.YOS = 20;
    Act.PrePenalty = Currency(24000);
    Act.BuildOptions();
    Act.Calculate();
    EXPECT_FALSE(Act.Early.RetireAllowed());
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency());
    EXPECT_FALSE(Act.Note(RETIREMENT_EARLIER_THAN_ALLOWED).isEmpty());

    Act.YOS = 26;
    Act.Dirty = true;
    EXPECT_GT(Act.Primary().MonthlyValue(), Currency());
    EXPECT_TRUE(Act.Early.RetireAllowed());
}

// A plan script for aHook that only reports that it ran, by an error that
// reaches the account's error handler.
void AddReportingScript(TDBPlan& aPlan, TCustomPensionCalcTypes aHook, const QString& aWord)
{
    const QString text = u"procedure %1;\r\nbegin\r\n  raise Exception.Create('%2');\r\nend;\r\n"_s.arg(
        CustomPensionCalcHook(aHook)->Procedure, aWord);
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    aPlan.CustomPensionCalcs().AddCalc(aHook, true, &buffer);
}

TEST_F(DBEarlyRetireTest, PlanHooksRunAtTheirPoints)
{
    AddReportingScript(*Act.Plan, cpcAfterCalcYearsEarly, u"years early"_s);
    AddReportingScript(*Act.Plan, cpcAfterCalculatePenalty, u"after penalty"_s);
    // No normal requirement: the months-early script still runs.
    Act.Early.Calculate(60, 20);
    ASSERT_EQ(Act.ScriptErrors.size(), 2);
    EXPECT_TRUE(Act.ScriptErrors[0].contains(u"years early"_s));
    EXPECT_TRUE(Act.ScriptErrors[1].contains(u"after penalty"_s));

    // A penalty script replaces the plan's penalty; it runs only when early
    // and allowed.
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    Rules().Allowed = true;
    Rules().PenaltyMethod = epmCumulative;
    Rules().EarlyPenalty.Add(60, 0.5);
    Act.PrePenalty = Currency(30000);
    AddReportingScript(*Act.Plan, cpcCalculatePenalty, u"penalty"_s);
    Act.ScriptErrors.clear();
    Act.Early.Calculate(60, 20);
    EXPECT_EQ(Act.ScriptErrors.filter(u"penalty"_s).size(), 2);
    EXPECT_EQ(Act.Early.PenaltyValue(), Currency());
    Act.ScriptErrors.clear();
    Act.Early.Calculate(66, 20);
    EXPECT_EQ(Act.ScriptErrors.filter(u"penalty"_s).size(), 1);   // the after-penalty script only
}

TEST_F(DBEarlyRetireTest, SettersWorkOnlyDuringTheCalculation)
{
    Act.PrePenalty = Currency(30000);
    const QString refusal = u"Only able to set value via scripting."_s;
    auto expectRefused = [&](auto aSet) {
        try
        {
            aSet();
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), refusal);
        }
    };
    expectRefused([&] { Act.Early.SetPenaltyValue(Currency(1500)); });
    expectRefused([&] { Act.Early.SetPenaltyPercent(5); });
    expectRefused([&] { Act.Early.SetMonthsEarly(3); });
    expectRefused([&] { Act.Early.SetIsEarly(true); });
    expectRefused([&] { Act.Early.SetRetireAllowed(false); });
    EXPECT_EQ(Act.Early.PenaltyValue(), Currency());
    EXPECT_EQ(Act.Early.MonthsEarly(), 0);
    EXPECT_FALSE(Act.Early.IsEarly());

    DuringCalculation(Act, [&] {
        Act.Early.SetPenaltyValue(Currency(1500.004));
        EXPECT_EQ(Act.Early.PenaltyValue(), Currency(1500));
        EXPECT_DOUBLE_EQ(Act.Early.PenaltyPercent(), 5);
        Act.Early.SetPenaltyPercent(10.123456);
        EXPECT_DOUBLE_EQ(Act.Early.PenaltyPercent(), 10.1235);
        EXPECT_EQ(Act.Early.PenaltyValue(), Currency(3037.05));
    });
    Act.PrePenalty = Currency();
    DuringCalculation(Act, [&] {
        Act.Early.SetPenaltyValue(Currency(100));
        EXPECT_DOUBLE_EQ(Act.Early.PenaltyPercent(), 0);
    });
}

TEST_F(DBEarlyRetireTest, IsEarlyEvaluatesOncePerCalculationWhenReadEarly)
{
    Rules().AddNormalRetireRequirements(false, 5, 65, 0);
    Act.Person.SetRetireAgeInt(63);
    Act.YOS = 20;
    Act.Early.BeforeCalc();
    EXPECT_FALSE(Act.Early.IsEarly());   // outside a calculation: the field
    DuringCalculation(Act, [&] {
        EXPECT_TRUE(Act.Early.IsEarly());
        EXPECT_TRUE(Act.Early.IsCalculated());
        EXPECT_EQ(Act.Early.MonthsEarly(), static_cast<int>(std::ceil((65 - Act.Person.RetireAgeDbl()) * 12 - 1e-9)));
    });
}

TEST_F(DBEarlyRetireTest, AgePlusServiceNormalAgeIsTheFirstMonthEndThatMeetsIt)
{
    // Hired at 29.7; service counted through the retirement date. The
    // answer lies ahead: a retirement date never goes before today.
    Act.Person.SetDOB(EncodeDate(1980, 4, 10));
    Act.Person.SetDOE(EncodeDate(2010, 1, 1));
    Rules().AddNormalRetireRequirements(false, 0, 0, 80);
    Act.QualifyingYOSAt = [this] { return Act.Person.YOSThrough(Act.Person.RetireDate()); };
    const TDateTime retireBefore = Act.Person.RetireDate();

    const double normal = Act.Early.NormalRetireAge();

    // Walk the month ends from the hire date independently.
    TDateTime date = LastDayOfMonthDate(Act.Person.DOE());
    double expected = 0;
    for (int i = 0; i < 600; ++i, date = IncMonth(date + 1, 1) - 1)
    {
        Act.Person.SetRetireDate(date);
        const double age = Act.Person.RetireAgeDbl();
        if (age + Act.Person.YOSThrough(date) >= 80)
        {
            expected = age;
            break;
        }
    }
    Act.Person.SetRetireDate(retireBefore);
    EXPECT_GT(expected, 0);
    EXPECT_DOUBLE_EQ(normal, expected);
    EXPECT_EQ(Act.Person.RetireDate(), retireBefore);
}

TEST_F(DBEarlyRetireTest, AgePlusServiceOutOfReachRaisesAndRestoresTheRetirementDate)
{
    // Service stopped at 20 years: the search, which expects age and
    // service to grow together, falls short by far.
    Rules().AddNormalRetireRequirements(false, 0, 0, 300);
    Act.YOS = 20;
    const TDateTime retireBefore = Act.Person.RetireDate();
    try
    {
        Act.Early.NormalRetireAge();
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to calculate age plus YOS retirement age"_s);
    }
    EXPECT_EQ(Act.Person.RetireDate(), retireBefore);
}

TEST_F(DBEarlyRetireTest, NormalAgeIsTheEarliestCandidate)
{
    Rules().AddNormalRetireRequirements(false, 0, 65, 0);
    Rules().AddNormalRetireRequirements(false, 0, 62, 0);
    EXPECT_DOUBLE_EQ(Act.Early.NormalRetireAge(), 62);
    Rules().Clear();
    EXPECT_DOUBLE_EQ(Act.Early.NormalRetireAge(), 99999);
}

TEST_F(DBEarlyRetireTest, ScriptedNormalAgeNeedsExactlyOneScriptThatAssignsMonthsEarly)
{
    Act.Plan->Scripted().AssignsMonthsEarly = true;
    try
    {
        Act.Early.NormalRetireAge();
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to locate script that assigns months early"_s);
    }
}

// ------------------------------------------------------------ primary option

class DBEarlyRetirePrimaryTest : public DBEarlyRetireTest
{
protected:
    DBEarlyRetirePrimaryTest()
    {
        Rules().AddNormalRetireRequirements(false, 5, 65, 0);
        Rules().Allowed = true;
        Act.BuildOptions();
    }
};

TEST_F(DBEarlyRetirePrimaryTest, MonthlyValueIsTheBenefitLessPenaltyOverTwelve)
{
    Act.PrePenalty = Currency(24000);
    Act.Dirty = false;   // the values below stand as this calculation leaves them
    DuringCalculation(Act, [&] {
        Act.Early.Calculate(62, 20);
        Act.Early.SetPenaltyValue(Currency(2400));
        Act.Primary().CalcValues();
    });
    EXPECT_EQ(Act.Primary().CalculatedPreDivorceValue(), Currency(1800));
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(1800));
    EXPECT_EQ(Act.Primary().ClientValue(), Currency(1800));
    EXPECT_DOUBLE_EQ(Act.Primary().PercentOfPrimary(), 100);
}

TEST_F(DBEarlyRetirePrimaryTest, DivorceReductionByMethod)
{
    Act.Person.SetRetireAgeInt(65);
    Act.PrePenalty = Currency(24000);   // 2,000 a month
    Act.YOS = 20;
    struct TCase
    {
        TDBDivorceReduceMethod Method;
        double Share;
        Currency Dollar;
        double MaritalYears;
        Currency Reduction;
    };
    const TCase cases[] = {
        {dbdrmNone, 0.5, Currency(300), 10, Currency()},
        {dbdrmPercentOfTotal, 0.3333, Currency(), 0, Currency(666.60)},
        {dbdrmMonthlyDollar, 0, Currency(300), 0, Currency(300)},
        {dbdrmMonthlyDollar, 0, Currency(2500), 0, Currency(2000)},
        {dbdrmPercentForYOS, 0.5, Currency(), 10, Currency(500)},
        {dbdrmPercentForYOS, 0.5, Currency(), 30, Currency(1000)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Method));
        Act.DivorceMethod = c.Method;
        Act.DivorceShare = c.Share;
        Act.DivorceDollar = c.Dollar;
        Act.MaritalYears = c.MaritalYears;
        Act.Dirty = true;
        EXPECT_EQ(Act.Primary().MonthlyDivorceReduct(), c.Reduction);
        EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(2000) - c.Reduction);
        EXPECT_EQ(Act.Primary().PreDivorceReductMonthlyValue(), Currency(2000));
    }
}

TEST_F(DBEarlyRetirePrimaryTest, AnnualMaximumLimitsTheMonthlyValue)
{
    Act.Person.SetRetireAgeInt(65);
    Act.PrePenalty = Currency(24000);
    Act.Crediting = std::make_unique<TDBCrediting>();
    Act.Crediting->MaxAnnualBenefitDollar = Currency(21000);
    Act.Calculate();
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(1750));
    EXPECT_EQ(Act.Primary().PreDivorceReductMonthlyValue(), Currency(2000));
    EXPECT_EQ(Act.Note(DB_NOTE_MAX_DOLLAR_VALUE),
              u"The calculated annual value ($24,000) exceeds the annual maximum dollar limit ($21,000).  The income "
              "has been set to the maximum monthly value."_s);

    Act.Crediting->MaxAnnualBenefitDollar = Currency(30000);
    Act.Notes.clear();
    Act.Calculate();
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(2000));
    EXPECT_TRUE(Act.Note(DB_NOTE_MAX_DOLLAR_VALUE).isEmpty());
}

TEST_F(DBEarlyRetirePrimaryTest, SpouseValueFromThePrimaryPercentOrTheEnteredDollar)
{
    Act.Person.SetRetireAgeInt(65);
    Act.PrePenalty = Currency(21600);   // 1,800 a month
    Act.Plan->PrimaryOption().SetSpousePercent(40);
    Act.Calculate();
    EXPECT_EQ(Act.Primary().SpouseValue(), Currency(720));

    QString msg;
    Act.Primary().SetSpouseDollar(Currency(900), msg);
    EXPECT_TRUE(msg.isEmpty());
    Act.Calculate();
    EXPECT_EQ(Act.Primary().SpouseValue(), Currency(900));
    EXPECT_DOUBLE_EQ(Act.Primary().SpousePercentEntry(), 50);

    Act.Plan->PrimaryOption().SetSpousePercent(0);
    Act.Primary().ClearCustomization();
    Act.Calculate();
    EXPECT_EQ(Act.Primary().SpouseValue(), Currency());
}

TEST_F(DBEarlyRetirePrimaryTest, PercentOfPrimaryCannotBeSet)
{
    try
    {
        Act.Primary().SetPercentOfPrimary(90);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"unable to set primary options percent of primary"_s);
    }
    EXPECT_EQ(Act.Primary().GetOptionID(), 0);
}

TEST_F(DBEarlyRetirePrimaryTest, OutsideACalculationTheOptionRecalculatesTheAccount)
{
    Act.Person.SetRetireAgeInt(65);
    Act.PrePenalty = Currency(12000);
    Act.Primary().CalcValues();
    EXPECT_EQ(Act.Calculations, 1);
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(1000));
}

// ------------------------------------------------------- deferred retirement

TEST_F(DBEarlyRetireTest, SeparationByDateMovesOnlyTheSeparationValues)
{
    Act.Person.SetSpousesDOB(EncodeDate(1970, 9, 1));
    Act.Plan->DeferredRetire().PlanAllows = true;
    TDBActDeferredRetire deferred(&Act, Act.ChangeEvent());
    deferred.Data().SetElection(dbdreSeparateBefore);
    deferred.Data().SetMethod(dbdrmDate);
    deferred.Data().SetSeparationStartDate(EncodeDate(2030, 3, 15));
    EXPECT_TRUE(deferred.Dirty());

    const TDateTime separation = EncodeDate(2030, 3, 31);
    EXPECT_EQ(deferred.SeparationDate(), separation);
    EXPECT_FALSE(deferred.Dirty());
    EXPECT_DOUBLE_EQ(deferred.SeparationAge(), TRetirePersonBase::CalcRetireAge(Act.Person.DOB(), separation));
    EXPECT_DOUBLE_EQ(deferred.SeparationSpousesAge(),
                     TRetirePersonBase::CalcRetireAge(EncodeDate(1970, 9, 1), separation));
    EXPECT_EQ(deferred.DelayDate(), Act.Person.RetireDate());
    EXPECT_DOUBLE_EQ(deferred.DelayAge(), Act.Person.RetireAgeDbl());
    EXPECT_DOUBLE_EQ(deferred.DelaySpousesAge(), Act.Person.RetireSpouseAge());

    Act.Plan->DeferredRetire().PlanAllows = false;
    deferred.CalcDates();
    EXPECT_EQ(deferred.SeparationDate(), Act.Person.RetireDate());
    EXPECT_DOUBLE_EQ(deferred.SeparationAge(), Act.Person.RetireAgeDbl());
    EXPECT_DOUBLE_EQ(deferred.SeparationSpousesAge(), Act.Person.RetireSpouseAge());
}

TEST_F(DBEarlyRetireTest, DelayByAgeUsesTheAgeAndMonth)
{
    Act.Plan->DeferredRetire().PlanAllows = true;
    TDBActDeferredRetire deferred(&Act, Act.ChangeEvent());
    deferred.Data().SetElection(dbdreDelayBenefits);
    deferred.Data().SetDelayStartAge(64);
    deferred.Data().SetDelayStartMonth(9);
    const TDateTime expected = TRetirePersonBase::CalcRetireDate(Act.Person.DOB(), 64, 9);
    EXPECT_EQ(deferred.DelayDate(), expected);
    EXPECT_DOUBLE_EQ(deferred.DelayAge(), TRetirePersonBase::CalcRetireAge(Act.Person.DOB(), expected));
    EXPECT_DOUBLE_EQ(deferred.DelaySpousesAge(), 0);   // no spouse
    EXPECT_EQ(deferred.SeparationDate(), Act.Person.RetireDate());
    EXPECT_TRUE(deferred.IsBenefitDeferred());
}

TEST_F(DBEarlyRetireTest, DataSetterRunsTheChangeStepOnlyOnAChange)
{
    TDBActDeferredRetire deferred(&Act, Act.ChangeEvent());
    deferred.CalcDates();
    deferred.Data().SetSeparationStartAge(0);
    deferred.Data().SetMethod(dbdrmAge);
    EXPECT_EQ(Act.ChangeNotices, 0);
    EXPECT_FALSE(deferred.Dirty());
    deferred.Data().SetSeparationStartAge(58);
    EXPECT_EQ(Act.ChangeNotices, 1);
    EXPECT_TRUE(deferred.Dirty());

    TDBActDeferredRetire copy(&Act, Act.ChangeEvent());
    copy.CalcDates();
    copy.Assign(deferred);
    EXPECT_EQ(copy.Data().SeparationStartAge(), 58);
    EXPECT_TRUE(copy.Dirty());
    EXPECT_EQ(Act.ChangeNotices, 1);
}

TEST_F(DBEarlyRetireTest, BenefitIsDeferredBySeparationOnlyUnderThePlansRule)
{
    TDBActDeferredRetire deferred(&Act, Act.ChangeEvent());
    TDBPlanDeferredRetire& rule = Act.Plan->DeferredRetire();
    deferred.Data().SetElection(dbdreSeparateBefore);
    struct TCase
    {
        TDBDeferredRetireCalcsOccur Occur;
        bool UserSelects;
        bool AtSeparation;
        bool Expected;
    };
    const TCase cases[] = {
        {dbdrcoStartOfBenefit, false, false, false},
        {dbdrcoSeparationOfService, false, false, true},
        {dbdrcoStartOfBenefit, true, false, true},
        {dbdrcoStartOfBenefit, true, true, false},
    };
    for (const TCase& c : cases)
    {
        rule.CalcsOccur = c.Occur;
        rule.UserSelectsCalcTimeForSeparationBefore = c.UserSelects;
        deferred.Data().SetCalcAtSeparation(c.AtSeparation);
        EXPECT_EQ(deferred.IsBenefitDeferred(), c.Expected) << c.Occur << ' ' << c.UserSelects << ' ' << c.AtSeparation;
    }
    deferred.Data().SetElection(dbdreNone);
    EXPECT_FALSE(deferred.IsBenefitDeferred());
}

// ------------------------------------------------------------ reduction line

TEST_F(DBEarlyRetireTest, ReductionResetTakesThePromptTextOnlyWhenEnabled)
{
    TDBReduceAccount reduce(&Act);
    reduce.SetText(u"Earlier text"_s);
    reduce.SetActive(true);
    reduce.SetValue(Currency(125));
    Act.Plan->ReductionPrompt().Text = u"Survivor annuity cost"_s;
    reduce.Reset();
    EXPECT_FALSE(reduce.Active());
    EXPECT_EQ(reduce.Value(), Currency());
    EXPECT_EQ(reduce.Text(), u"Earlier text"_s);

    Act.Plan->ReductionPrompt().SetEnabled(true);
    reduce.Reset();
    EXPECT_EQ(reduce.Text(), u"Survivor annuity cost"_s);
    EXPECT_FALSE(reduce.Visible());
    reduce.SetActive(true);
    EXPECT_TRUE(reduce.Visible());
}

}   // namespace
