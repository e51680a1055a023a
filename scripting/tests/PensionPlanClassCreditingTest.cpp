// The crediting and retirement-rule classes of the plan definitions library
// as plan scripts use them: the script works on the model objects of a plan
// and the model holds what it wrote.
#include "core/types/DateTime.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBRetireRules.h"
#include "scripting/ap_PensionPlanClassSupport.h"
#include "scripting/tests/PensionPlanClassTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using pension_plan_binding::Forget;

namespace {

class PensionPlanCrediting : public PensionPlanClassScript
{
protected:
    void SetUp() override
    {
        PensionPlanClassScript::SetUp();
        Host(u"Credit"_s, &crediting, u"TDBCrediting"_s, [this] { Forget(crediting, true); });
        Host(u"List"_s, &list, u"TDBCreditingList"_s, [this] { Forget(list, true); });
        Host(u"Rules"_s, &rules, u"TEarlyRetire"_s, [this] { Forget(rules, true); });
    }

    TDBCrediting crediting;
    TDBCreditingList list;
    TEarlyRetire rules;
};

TEST_F(PensionPlanCrediting, EachTierAdderTakesOnlyItsCreditingMethods)
{
    struct Case
    {
        TDBPlanCreditingMethod Method;
        const char16_t* Call;
        const char16_t* Refusal;   // empty: the tier is added
    };
    const Case cases[] = {
        {dbcmAge, u"AddAgeCrediting(65, 2)", u""},
        {dbcmYOSAccum, u"AddAgeCrediting(65, 2)", u"Incorrect crediting method for adding age tier"},
        {dbcmAge, u"AddYOSCrediting(30, 2)", u"Incorrect crediting method for adding YOS tier"},
        {dbcmYOSFlat, u"AddYOSCrediting(30, 2)", u""},
        {dbcmDOEMult, u"AddDOECrediting(36525, 2)", u""},
        {dbcmYOSFlat, u"AddDOECrediting(36525, 2)", u"Incorrect crediting method for adding DOE tiers"},
        {dbcmAgePlusYOSMultiply, u"AddAgePlusYOS(80.7, 2)", u""},
        {dbcmISS, u"AddAgePlusYOS(80, 2)", u"Incorrect crediting method for adding Age + YOS tiers"},
        {dbcmTierYOSWithBase, u"AddYOSTierWithBase(10, 2, 1)", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(QString::fromUtf16(c.Call).toStdString());
        crediting.Clear();
        crediting.CreditingMethod = c.Method;
        const QString error = ErrorOf(u"Credit."_s + QString::fromUtf16(c.Call) + u";"_s);
        const QString refusal = QString::fromUtf16(c.Refusal);
        if (refusal.isEmpty())
        {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(crediting.Tiers.Count(), 1);
        }
        else
        {
            EXPECT_TRUE(error.contains(refusal)) << error.toStdString();
            EXPECT_EQ(crediting.Tiers.Count(), 0);
        }
    }
    // The age-plus-YOS tier ends on a whole number.
    crediting.Clear();
    crediting.CreditingMethod = dbcmAgePlusYOSAccum;
    Run(u"Credit.AddAgePlusYOS(80.7, 2);"_s);
    EXPECT_EQ(crediting.Tiers.Items(0)->Ending, 80);
}

TEST_F(PensionPlanCrediting, TiersStaySortedAndTheHighTierIsFound)
{
    crediting.CreditingMethod = dbcmAge;
    Run(uR"(
  Credit.AddAgeCrediting(65, 2.0);
  Credit.AddAgeCrediting(60, 1.5);
  R1 := Credit.Tiers.Items[0].Ending;
  R2 := Credit.Tiers.GetHighTier(62).Ending;
  R3 := Credit.Tiers.GetHighTier(70).Ending;
  R4 := Credit.Tiers.GetHighTier(60).Ending;
  R5 := Credit.Tiers.GetHighTier(60).Crediting;)"_s);
    EXPECT_EQ(R(1).ToDouble(), 60);
    EXPECT_EQ(R(2).ToDouble(), 65);
    EXPECT_EQ(R(3).ToDouble(), 65);
    EXPECT_EQ(R(4).ToDouble(), 60);
    EXPECT_EQ(R(5).ToDouble(), 1.5);
    // A tier's values are the list's to keep in order: scripts read them.
    EXPECT_FALSE(ErrorOf(u"Credit.Tiers.Items[0].Ending := 90;"_s).isEmpty());
    EXPECT_EQ(crediting.Tiers.Items(0)->Ending, 60);
}

TEST_F(PensionPlanCrediting, ADateTierEndsOnItsDayAndFASYearsSetTheInverse)
{
    crediting.CreditingMethod = dbcmDOEAccum;
    const TDateTime day = EncodeDate(2001, 6, 15);
    Run(u"Credit.AddDOECrediting(%1 + 0.5, 1.75); Credit.FASYears := 0; R1 := Credit.FASYearsInverse; "
        u"Credit.FASYears := 5; R2 := Credit.FASYearsInverse;"_s.arg(day));
    ASSERT_EQ(crediting.Tiers.Count(), 1);
    EXPECT_EQ(crediting.Tiers.Items(0)->Ending, day);
    EXPECT_EQ(R(1).ToDouble(), 1);
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 0.2);
    EXPECT_EQ(crediting.FASYears(), 5);
    EXPECT_FALSE(ErrorOf(u"Credit.FASYearsInverse := 3;"_s).isEmpty());
}

TEST_F(PensionPlanCrediting, TheDateOfEmploymentChoosesTheCreditingMethodInEitherOrder)
{
    // A method with only an end date, then one with only a start date.
    const QString endFirst = uR"(
  List.Clear;
  List.CreditingDateMethod := dbdcmRangesOnStartDate;
  A := TDBCrediting.Create; A.HasEndDate := true; A.EndDate := %1; A.FASYears := 3;
  B := TDBCrediting.Create; B.HasStartDate := true; B.StartDate := %2; B.FASYears := 5;
  R1 := List.Add(%3); R2 := List.Add(%4);
  R3 := List.GetCreditingMethodForDOEDate(%5).FASYears;
  R4 := List.GetCreditingMethodForDOEDate(%6).FASYears;)"_s;
    const TDateTime end1999 = EncodeDate(1999, 12, 31);
    const TDateTime start2000 = EncodeDate(2000, 1, 1);
    const TDateTime doe1995 = EncodeDate(1995, 4, 1);
    const TDateTime doe2005 = EncodeDate(2005, 4, 1);
    for (const auto& [first, second] : {std::pair{u"A"_s, u"B"_s}, std::pair{u"B"_s, u"A"_s}})
    {
        SCOPED_TRACE(first.toStdString());
        Run(endFirst.arg(end1999).arg(start2000).arg(first, second).arg(doe1995).arg(doe2005));
        EXPECT_EQ(R(1).ToInt(), 0);
        EXPECT_EQ(R(2).ToInt(), 1);
        EXPECT_EQ(R(3).ToInt(), 3);
        EXPECT_EQ(R(4).ToInt(), 5);
        ASSERT_EQ(list.Count(), 2);
    }
    // The list took both methods: they go with it, not with the script.
    Run(u"A := List.Items[0]; A.Free;"_s);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(PensionPlanCrediting, AgeGridRowsCopyWithTheirCells)
{
    Run(uR"(
  A := Credit.AgeGrid.Ages;
  B := A.Add(60); B.Years.Add(10, 1.5); B.Years.AddNull(20);
  B := A.Add(55); B.Years.Add(5, 1.0);
  A.Sort;
  C := TDBCreditingAgeTable.Create;
  C.Ages.Assign(A);
  R1 := C.Ages.ByAge(55).Years.ByYOS(5).Crediting;
  R2 := C.Ages.ByAge(60).Years.ByYOS(20).IsNull;
  R3 := C.Ages.ByAge(60).Years.ByYOS(10).IsNull;
  R4 := C.Ages.ByAge(61) = nil;
  R5 := C.Ages.ByAge(60).Years.ByYOS(10).Crediting;
  C.Free;)"_s);
    EXPECT_EQ(R(1).ToDouble(), 1.0);
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_FALSE(R(3).ToBool());
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_EQ(R(5).ToDouble(), 1.5);
    ASSERT_EQ(crediting.AgeGrid.Ages.Count(), 2);
    EXPECT_EQ(crediting.AgeGrid.Ages.Items(0)->Age, 55);
}

TEST_F(PensionPlanCrediting, ACopiedListDropsTheHandlesOfTheItemsItReplaced)
{
    crediting.CreditingMethod = dbcmAge;
    crediting.AddAgeCrediting(60, 1);
    const QString error = ErrorOf(uR"(
  A := Credit.Tiers.Items[0];
  Credit.Clear;
  R1 := A.Ending;)"_s);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(crediting.Tiers.Count(), 0);
}

TEST_F(PensionPlanCrediting, IntegrationLevelWithoutYearsIsZero)
{
    Run(u"Credit.SSIL.Years := 0; Credit.SSIL.Factor := 100; R1 := Credit.SSIL.FinalAvgSSIL[2020];"
        u"Credit.SSIL.Years := 5; R2 := Credit.SSIL.FinalAvgSSIL[2020];"_s);
    EXPECT_EQ(R(1).ToDouble(), 0);
    EXPECT_EQ(R(2).ToDouble(), crediting.SSIL.FinalAvgSSIL(2020));
    EXPECT_GT(R(2).ToDouble(), 0);
}

// ------------------------------------------------------ retirement rules

TEST_F(PensionPlanCrediting, RequirementsDescribeThemselves)
{
    Run(uR"(
  A := Rules.NormalRequirements;
  B := A.Add(-1, 30);
  R1 := B.SSAge; R2 := B.Age; R3 := B.YOS; R4 := B.Descrip;
  A.Add(62, 5); A.AddAgePlusYOSRequire(80);
  R5 := A.Descrip;
  C := Rules.EarlyRequirements.Add(55, 10, 5);
  R6 := C.Descrip;
  R7 := A.Count;)"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(R(2).ToDouble(), 0);
    EXPECT_EQ(R(3).ToDouble(), 30);
    EXPECT_EQ(R(4).ToString(), u"any age with 30 YOS"_s);
    EXPECT_EQ(R(5).ToString(), u"any age with 30 YOS; 62 years old and 5 YOS; or age plus YOS at least 80"_s);
    EXPECT_EQ(R(6).ToString(), u"55 years old and 10 YOS, and within 5 years of normal retirement age"_s);
    EXPECT_EQ(R(7).ToInt(), 3);
    // YOS may be written, the age not.
    EXPECT_TRUE(ErrorOf(u"Rules.NormalRequirements.Items[0].YOS := 25;"_s).isEmpty());
    EXPECT_EQ(rules.NormalRequirements.Items(0)->YOS, 25);
    EXPECT_FALSE(ErrorOf(u"Rules.NormalRequirements.Items[0].Age := 60;"_s).isEmpty());
    EXPECT_FALSE(ErrorOf(u"R1 := Rules.NormalRequirements.Items[3];"_s).isEmpty());
}

TEST_F(PensionPlanCrediting, PenaltyTableLookUpsByMonth)
{
    Run(uR"(
  A := Rules.EarlyPenalty;
  R1 := A.Add(TEarlyRetirePenaltyItem.Create(63, 0.3));
  R2 := A.Add(TEarlyRetirePenaltyItem.Create(60, 0.5));
  R3 := A.Add(TEarlyRetirePenaltyItem.Create(61, 0.4));)"_s);
    // Where each step was appended, before the sort.
    EXPECT_EQ(R(1).ToInt(), 0);
    EXPECT_EQ(R(2).ToInt(), 1);
    EXPECT_EQ(R(3).ToInt(), 2);
    ASSERT_EQ(rules.EarlyPenalty.Count(), 3);
    EXPECT_EQ(rules.EarlyPenalty.Items(0)->EndMonth, 60);

    struct Case
    {
        int Month;
        double Penalty;
    };
    for (const Case c : {Case{55, 0.5}, Case{60, 0.5}, Case{61, 0.4}, Case{63, 0.3}, Case{64, 0}})
    {
        Run(u"R1 := Rules.EarlyPenalty.GetPenaltyForAge(%1);"_s.arg(c.Month));
        EXPECT_DOUBLE_EQ(R(1).ToDouble(), c.Penalty) << c.Month;
    }
    EXPECT_TRUE(ErrorOf(u"R1 := Rules.EarlyPenalty.GetPenaltyForAge(62);"_s)
                    .contains(u"Penalty age  62 not found in pension plan"_s));
}

TEST_F(PensionPlanCrediting, PenaltyTablesByYearsOfService)
{
    Run(uR"(
  A := Rules.YOSPenalties;
  B := TEarlyRetireYOSItem.Create(20); B.EarlyPenalties.Add(TEarlyRetirePenaltyItem.Create(60, 0.25));
  R1 := A.Add(B);
  R2 := A.Add(TEarlyRetireYOSItem.Create(10));
  R3 := A.ByYOS(14.5).YOS;
  R4 := A.ByYOS(5) = nil;
  R5 := A.FindAdd(20).EarlyPenalties.Count;
  R6 := A.FindAdd(30).YOS;
  R7 := A.Count;
  Rules.Allowed := true;
  Rules.AddEarlyRetireRequirements(true, 10, 55, 0, 5);
  C := Rules.EarlyRequirements.Items[0];
  R8 := C.YOS + C.Age * 100 + C.YearsWithinNormalAge * 10000 + C.AgePlusYOS;
  Rules.Clear;
  R9 := Rules.YOSPenalties.Count + Rules.EarlyRequirements.Count * 100;)"_s);
    EXPECT_EQ(R(1).ToInt(), 0);
    EXPECT_EQ(R(2).ToInt(), 1);
    EXPECT_EQ(R(3).ToInt(), 10);
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_EQ(R(5).ToInt(), 1);
    EXPECT_EQ(R(6).ToInt(), 30);
    EXPECT_EQ(R(7).ToInt(), 3);
    EXPECT_EQ(R(8).ToDouble(), 10 + 5500 + 50000);
    // Clear keeps the YOS tables and the settings.
    EXPECT_EQ(R(9).ToInt(), 3);
    EXPECT_TRUE(rules.Allowed);
}

TEST_F(PensionPlanCrediting, CreateSetsTheValuesItIsGiven)
{
    Run(uR"(
  A := TNormalRetireRequirement.Create(true, 30, 0, 0); R1 := A.Descrip; R2 := A.SSAge; A.Free;
  B := TBenefitCreditingItem.Create(65, 2, 1.5); R3 := B.Ending * 100 + B.Crediting * 10 + B.BaseCrediting; B.Free;
  C := TEarlyRetireRequirement.Create(10, 55, 0, 5); R4 := C.Descrip; C.Free;
  D := TStateDefaultPensonPlan.Create(5, 120); R5 := D.StateID * 1000 + D.PlanID; D.Free;
  E := TDBCreditingAge.Create(62); R6 := E.Age; E.Free;)"_s);
    EXPECT_EQ(R(1).ToString(), u"any age with 30 YOS"_s);
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 6521.5);
    EXPECT_EQ(R(4).ToString(), u"55 years old and 10 YOS, and within 5 years of normal retirement age"_s);
    EXPECT_EQ(R(5).ToInt(), 5120);
    EXPECT_EQ(R(6).ToInt(), 62);
}

}   // namespace
