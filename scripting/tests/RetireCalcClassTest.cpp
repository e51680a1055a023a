// The projection case as plan scripts see it: the household's case and its
// savings-gap results read and written from a script, recalculated by the
// engine when read after a change, and the case's objects handed out as the
// model's own.
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/rules/RetireCalcSettings.h"
#include "scripting/tests/HouseholdScript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A value of the case or its results, read by a script and by the model.
struct TReadCase
{
    const char* Expression;   // after "Calcs."
    std::function<double(TRetireCalcs&)> Model;
};

TEST(RetireCalcClass, ScriptReadsTheCasesValues)
{
    THouseholdScript t;
    TRetireCalcs& calcs = t.Home.Calcs();
    calcs.SetPreRetireInflation(2.75);
    calcs.SetRetireInflation(3.25);
    const TReadCase cases[] = {
        {"Advanced", [](TRetireCalcs& c) { return ScriptNumber(c.Advanced()); }},
        {"HasSpouse", [](TRetireCalcs& c) { return ScriptNumber(c.HasSpouse()); }},
        {"HighCS", [](TRetireCalcs& c) { return static_cast<double>(c.HighCS()); }},
        {"Dirty", [](TRetireCalcs& c) { return ScriptNumber(c.Dirty()); }},
        {"HasPreRetireInflation", [](TRetireCalcs& c) { return ScriptNumber(c.HasPreRetireInflation()); }},
        {"PreRetireInflation", [](TRetireCalcs& c) { return c.PreRetireInflation(); }},
        {"RetireInflation", [](TRetireCalcs& c) { return c.RetireInflation(); }},
        {"RetireLifeExpectAutoCalc", [](TRetireCalcs& c) { return ScriptNumber(c.RetireLifeExpectAutoCalc()); }},
        {"RetireStartDate", [](TRetireCalcs& c) { return c.RetireStartDate(); }},
        {"FirstRetiredDate", [](TRetireCalcs& c) { return c.FirstRetiredDate(); }},
        {"BothRetiredDate", [](TRetireCalcs& c) { return c.BothRetiredDate(); }},
        {"RetireEndDate", [](TRetireCalcs& c) { return c.RetireEndDate(); }},
        {"RetireMonthCount", [](TRetireCalcs& c) { return c.RetireMonthCount(); }},
        {"SpouseHasPlan", [](TRetireCalcs& c) { return ScriptNumber(c.SpouseHasPlan()); }},
        {"RetireValues.YearsUntilRetire", [](TRetireCalcs& c) { return c.RetireValues().YearsUntilRetire(); }},
        {"RetireValues.RetireSavingsNeeded",
         [](TRetireCalcs& c) { return c.RetireValues().RetireSavingsNeeded().ToDouble(); }},
        {"RetireValues.FinalBalanceTotal",
         [](TRetireCalcs& c) { return c.RetireValues().FinalBalanceTotal().ToDouble(); }},
        {"RetireValues.RetireBalance", [](TRetireCalcs& c) { return c.RetireValues().RetireBalance().ToDouble(); }},
        {"RetireValues.CurrBalance", [](TRetireCalcs& c) { return c.RetireValues().CurrBalance().ToDouble(); }},
        {"RetireValues.CurrRetireSavings",
         [](TRetireCalcs& c) { return c.RetireValues().CurrRetireSavings().ToDouble(); }},
        {"RetireValues.HasShortfall", [](TRetireCalcs& c) { return ScriptNumber(c.RetireValues().HasShortfall()); }},
        {"RetireValues.RerequestActListCount",
         [](TRetireCalcs& c) { return c.RetireValues().RerequestActListCount(); }},
    };
    for (const TReadCase& c : cases)
    {
        SCOPED_TRACE(c.Expression);
        t.Run(u"R1 := Calcs.%1;"_s.arg(QString::fromLatin1(c.Expression)));
        EXPECT_DOUBLE_EQ(t.R(1).ToDouble(), c.Model(calcs));
    }
    // The household is a real one: two persons, a gap to close.
    EXPECT_TRUE(calcs.HasSpouse());
    EXPECT_GT(calcs.RetireValues().RetireSavingsNeeded(), Currency());
    EXPECT_LT(calcs.FirstRetiredDate(), calcs.BothRetiredDate());
}

TEST(RetireCalcClass, CaseHandsOutItsOwnObjects)
{
    THouseholdScript t;
    TRetireCalcs& calcs = t.Home.Calcs();
    t.Run(uR"(
  R1 := Calcs.Persons[0] = Calcs.Client;
  R2 := Calcs.Persons[1] = Calcs.Spouse;
  R3 := Calcs.Client <> Calcs.Spouse;
  A := Calcs.Settings;
  B := Calcs.RetireValues;
  R4 := B.Averages.ClassName;
  B.Averages.Free;
  R5 := B.Averages.ClassName;
  R6 := (Calcs.SavingsActs <> nil) and (Calcs.KnownIncomeActs <> nil) and (Calcs.LumpSumActs <> nil);
  R7 := (B.MonthlyValues <> nil) and (B.AnnualValues <> nil) and (B.MonthlyAvgs <> nil) and (B.Accounts <> nil);
  R8 := (B.SideFundAct <> nil) and (B.IncomeNeedBrackets <> nil);)"_s);
    EXPECT_TRUE(t.R(1).ToBool());
    EXPECT_TRUE(t.R(2).ToBool());
    EXPECT_TRUE(t.R(3).ToBool());
    EXPECT_EQ(t.ObjectOf<TRetireCalcSettings>(u"A"_s), &calcs.Settings());
    EXPECT_EQ(t.ObjectOf<TRetireSavingValues>(u"B"_s), &calcs.RetireValues());
    // Free leaves what the results own alone.
    EXPECT_EQ(t.R(4).ToString(), u"TRetireAverageValuesTimePeriod"_s);
    EXPECT_EQ(t.R(5).ToString(), u"TRetireAverageValuesTimePeriod"_s);
    EXPECT_TRUE(t.R(6).ToBool());
    EXPECT_TRUE(t.R(7).ToBool());
    EXPECT_TRUE(t.R(8).ToBool());
}

TEST(RetireCalcClass, PersonsOutsideClientAndSpouseFail)
{
    THouseholdScript t;
    for (const char* index : {"2", "-1", "256"})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(t.Error(u"R1 := Calcs.Persons[%1];"_s.arg(QString::fromLatin1(index))), u"Argument out of range"_s);
    }
}

TEST(RetireCalcClass, ResultsRecalculateOnlyWhenMarked)
{
    THouseholdScript t;
    TRetireSavingValues& values = t.Home.Values();
    t.Run(uR"(
  R1 := Calcs.RetireValues.RetireSavingsNeeded;
  R2 := Calcs.RetireValues.Dirty;
  R3 := Calcs.RetireValues.RetireSavingsNeeded = R1;
  Calcs.RetireValues.Invalidate;
  R4 := Calcs.RetireValues.Dirty;
  R5 := Calcs.RetireValues.RetireSavingsNeeded = R1;
  R6 := Calcs.RetireValues.Dirty;
  R7 := Calcs.RetireValues.SavingsNeededPreTax;
  R8 := Calcs.RetireValues.SavingsNeededAfterTax;)"_s);
    EXPECT_EQ(t.R(1).ToCurrency(), values.RetireSavingsNeeded());
    EXPECT_FALSE(t.R(2).ToBool());
    EXPECT_TRUE(t.R(3).ToBool());
    EXPECT_TRUE(t.R(4).ToBool());
    EXPECT_TRUE(t.R(5).ToBool());
    EXPECT_FALSE(t.R(6).ToBool());
    // No amount is figured for the taxed measures.
    EXPECT_EQ(t.R(7).ToCurrency(), Currency(-1));
    EXPECT_EQ(t.R(8).ToCurrency(), Currency(-1));
}

// The second argument is the engine's "at retirement" flag, never a number
// of years: 0 discounts the amount to today, anything else leaves it whole.
TEST(RetireCalcClass, LumpSumSavingsNeededKeepsTheFlagArgument)
{
    THouseholdScript t;
    TRetireSavingValues& values = t.Home.Values();
    const Currency needed = values.RetireSavingsNeeded();
    const Currency today = values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0);
    ASSERT_LT(today, needed);   // the household's gap is worth less today
    const struct
    {
        const char* Args;
        Currency Expected;
    } cases[] = {
        {"rtsmNoTaxes, 0", today},
        {"rtsmNoTaxes, 5", needed},
        {"rtsmNoTaxes, 1", needed},
        {"rtsmNoTaxes, 256", today},
        {"rtsmNoTaxes, True", needed},
        {"rtsmNoTaxes, '3'", needed},
        {"rtsmPreTaxMoney, 0", Currency(-1)},
        {"rtsmAfterTaxMoney, 5", Currency(-1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Args);
        t.Run(u"R1 := Calcs.RetireValues.GetLumpSumSavingsNeeded(%1);"_s.arg(QString::fromLatin1(c.Args)));
        EXPECT_EQ(t.R(1).ToCurrency(), c.Expected);
    }
    EXPECT_FALSE(t.Error(u"R1 := Calcs.RetireValues.GetLumpSumSavingsNeeded(rtsmNoTaxes, 'five');"_s).isEmpty());
}

TEST(RetireCalcClass, UnsettledMembersDoNothing)
{
    THouseholdScript t;
    TRetireSavingValues& values = t.Home.Values();
    const Currency needed = values.RetireSavingsNeeded();
    t.Run(uR"(
  R1 := Calcs.RetireValues.GetAddMonthlySavingsAtBracket(rtsmNoTaxes, 22);
  R2 := Calcs.RetireValues.GetAddMonthlySavingsBelowBracket('any', Null);
  R3 := Calcs.RetireValues.GetAddMonthlySavingsAboveBracket(rtsmAfterTaxMoney, 'x');
  R4 := Calcs.RetireValues.OnChanged;
  Calcs.RetireValues.OnChanged := 5;
  Calcs.RetireValues.GetAccounts(nil, nil);
  R5 := Calcs.RetireValues.Dirty;)"_s);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(t.R(i).IsEmpty()) << i;
    EXPECT_FALSE(t.R(5).ToBool());
    // The results still tell the case of a change.
    values.SetRetireROR(values.RetireROR() + 1);
    EXPECT_TRUE(values.GetDirty());
    EXPECT_NE(values.RetireSavingsNeeded(), needed);
}

struct TWriteCase
{
    const char* Script;
    bool Marks;   // marks the results for recalculation
    std::function<bool(TRetireCalcs&)> Holds;
};

TEST(RetireCalcClass, WritingAnInputMarksWhatDependsOnIt)
{
    const TWriteCase cases[] = {
        {"Calcs.RetireValues.InitialNeed := Calcs.RetireValues.InitialNeed + 0.01;", false,
         [](TRetireCalcs& c) { return c.RetireValues().InitialNeed() == Currency(); }},
        {"Calcs.RetireValues.InitialNeed := Calcs.RetireValues.InitialNeed + 0.02;", true,
         [](TRetireCalcs& c) { return c.RetireValues().InitialNeed() == Currency(0.02); }},
        {"Calcs.RetireValues.PreRetireROR := 6.5;", true,
         [](TRetireCalcs& c) { return c.RetireValues().PreRetireROR() == 6.5; }},
        {"Calcs.RetireValues.RetireROR := Calcs.RetireValues.RetireROR + 0.00005;", false,
         [](TRetireCalcs&) { return true; }},
        {"Calcs.RetireValues.RetireROR := 4.75;", true,
         [](TRetireCalcs& c) { return c.RetireValues().RetireROR() == 4.75; }},
        {"Calcs.RetireValues.IncreaseMonthlySavings := True;", true,
         [](TRetireCalcs& c) { return c.RetireValues().IncreaseMonthlySavings(); }},
        {"Calcs.RetireValues.EvenDistributions := True;", false,
         [](TRetireCalcs& c) { return c.RetireValues().EvenDistributions(); }},
        {"Calcs.RetireInflation := 3.5;", true, [](TRetireCalcs& c) { return c.RetireInflation() == 3.5; }},
        {"Calcs.PreRetireInflation := 1.5;", true, [](TRetireCalcs& c) { return c.PreRetireInflation() == 1.5; }},
    };
    for (const TWriteCase& c : cases)
    {
        SCOPED_TRACE(c.Script);
        THouseholdScript t;
        TRetireCalcs& calcs = t.Home.Calcs();
        calcs.RetireValues().RetireSavingsNeeded();
        ASSERT_FALSE(calcs.RetireValues().GetDirty());
        t.Run(QString::fromLatin1(c.Script));
        EXPECT_TRUE(c.Holds(calcs));
        EXPECT_EQ(calcs.RetireValues().GetDirty(), c.Marks);
    }
}

TEST(RetireCalcClass, CaseSwitchesMarkTheCase)
{
    THouseholdScript t;
    TRetireCalcs& calcs = t.Home.Calcs();
    calcs.Calculate();
    t.Run(u"Calcs.HasSpouse := True;"_s);   // unchanged
    EXPECT_FALSE(calcs.Dirty());
    t.Run(u"Calcs.RetireLifeExpectAutoCalc := False;"_s);
    EXPECT_TRUE(calcs.Dirty());
    EXPECT_FALSE(calcs.RetireLifeExpectAutoCalc());
    t.Run(u"Calcs.Calculate;"_s);
    EXPECT_FALSE(calcs.Dirty());
    t.Run(u"Calcs.Invalidate;"_s);
    EXPECT_TRUE(calcs.Dirty());
    EXPECT_TRUE(calcs.RetireValues().GetDirty());
}

TEST(RetireCalcClass, DroppingTheSpouseGivesTheClientTheSpousesSavings)
{
    THouseholdScript t;
    TRetireCalcs& calcs = t.Home.Calcs();
    ASSERT_EQ(t.Home.Ben403b->Person(), &t.Home.Ben());
    t.Run(u"Calcs.HasSpouse := False;\nR1 := Calcs.HighCS;\nR2 := Calcs.RetireMonthCount;"_s);
    EXPECT_FALSE(calcs.HasSpouse());
    EXPECT_EQ(t.Home.Ben403b->Person(), &t.Home.Ann());
    EXPECT_EQ(t.Home.BenAnnuity->Person(), &t.Home.Ann());
    EXPECT_EQ(t.R(1).ToInt(), static_cast<int>(csClient));
    EXPECT_EQ(t.R(2).ToInt(), calcs.RetireMonthCount());
}

TEST(RetireCalcClass, AccountIndexesFollowTheLists)
{
    THouseholdScript t;
    TRetireCalcs& calcs = t.Home.Calcs();
    t.Home.Brokerage->SetSortOrder(-5);
    t.Home.HomeSale->SetSortOrder(-5);
    t.Run(u"Calcs.SetAccountIndexes;\nCalcs.ResetRequests;"_s);
    const int savings = calcs.SavingsActs().Count();
    const int known = calcs.KnownIncomeActs().Count();
    for (int i = 0; i < savings; ++i)
        EXPECT_EQ(calcs.SavingsActs().Items(i)->SortOrder(), i);
    for (int i = 0; i < known; ++i)
        EXPECT_EQ(calcs.KnownIncomeActs().Items(i)->SortOrder(), savings + i);
    for (int i = 0; i < calcs.LumpSumActs().Count(); ++i)
        EXPECT_EQ(calcs.LumpSumActs().Items(i)->SortOrder(), savings + known + i);
}

TEST(RetireCalcClass, YearsUntilRetireIsZeroOnceRetirementHasStarted)
{
    THouseholdScript t;
    const double before = t.Home.Values().YearsUntilRetire();
    EXPECT_GT(before, 2.5);   // end of March 2029 from mid June 2026
    EXPECT_LT(before, 3);

    // A retirement date is never before the end of the current month: on
    // its last day the household's retirement has begun.
    THouseholdFixture late(EncodeDate(2030, 6, 30));
    ASSERT_LE(late.Calcs().RetireStartDate(), EncodeDate(2030, 6, 30));
    t.Add(u"Late"_s, &late.Calcs(), u"TRetireCalcs"_s);
    t.Run(u"R1 := Late.RetireValues.YearsUntilRetire;"_s);
    EXPECT_EQ(t.R(1).ToDouble(), 0);
    ForgetRetireCalcsObjects(late.Calcs());
}

// A script's own case and results object: created on the class, separate
// from the household's, freed by the script with what it was handed.
TEST(RetireCalcClass, ScriptMakesAndFreesItsOwnCase)
{
    THouseholdScript t;
    SetDefaultRetireCasePersonKind(nullptr);
    EXPECT_FALSE(t.Error(u"A := TRetireCalcs.Create(False);"_s).isEmpty());   // no kind of person registered

    THouseholdPersonKind kind;
    SetDefaultRetireCasePersonKind(&kind);
    t.Run(u"A := Calcs.Settings;"_s);
    const int live = script::ScriptObjects::Count();
    t.Run(uR"(
  A := TRetireCalcs.Create(True);
  R1 := A.Advanced and A.RetireLifeExpectAutoCalc and not A.Dirty;
  A.Assign(Calcs);
  R2 := A.HasSpouse and (A.RetireStartDate = Calcs.RetireStartDate);
  R3 := A.Settings <> Calcs.Settings;
  B := TRetireSavingValues.Create(A);
  R4 := (B <> A.RetireValues) and (B.PreRetireROR = 0);
  R5 := B.Averages <> A.RetireValues.Averages;
  B.Free;
  A.Free;)"_s);
    SetDefaultRetireCasePersonKind(nullptr);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(t.R(i).ToBool()) << i;
    // Everything the script was handed went with the objects.
    EXPECT_EQ(script::ScriptObjects::Count(), live);
    EXPECT_EQ(t.ObjectOf<TRetireCalcs>(u"A"_s), nullptr);
    EXPECT_EQ(t.Error(u"R1 := TRetireSavingValues.Create(nil);"_s),
              u"TRetireSavingValues.Create needs a projection case, not nil"_s);
}

// Results a script made for a case go with the case: a script that still
// holds them gets an error, not a case that no longer exists.
TEST(RetireCalcClass, ResultsMadeForACaseGoWithTheCase)
{
    THouseholdScript t;
    THouseholdPersonKind kind;
    SetDefaultRetireCasePersonKind(&kind);
    const QString error =
        t.Error(u"A := TRetireCalcs.Create(False);\nB := TRetireSavingValues.Create(A);\nA.Free;\nR1 := B.Dirty;"_s);
    SetDefaultRetireCasePersonKind(nullptr);
    EXPECT_TRUE(error.startsWith(u"Invalid object reference"_s)) << error.toStdString();
    EXPECT_EQ(t.ObjectOf<TRetireSavingValues>(u"B"_s), nullptr);

    // The household's case takes the results made for it when its host
    // lets it go.
    t.Run(
        u"B := TRetireSavingValues.Create(Calcs);\nR1 := B.RetireSavingsNeeded = Calcs.RetireValues.RetireSavingsNeeded;"_s);
    auto* results = t.ObjectOf<TRetireSavingValues>(u"B"_s);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->RetireCalcs(), &t.Home.Calcs());
    ForgetRetireCalcsObjects(t.Home.Calcs());
    EXPECT_EQ(t.ObjectOf<TRetireSavingValues>(u"B"_s), nullptr);
}

TEST(RetireCalcClass, ConstantsAreTheEnginesValues)
{
    THouseholdScript t;
    t.Run(uR"(
  R1 := rtsmNoTaxes;
  R2 := rtsmPreTaxMoney;
  R3 := rtsmAfterTaxMoney;
  R4 := brtRestricted;
  R5 := brtUnrestricted;
  R6 := RetireCalcClass.rtsmAfterTaxMoney;)"_s);
    EXPECT_EQ(t.R(1).ToInt(), rtsmNoTaxes);
    EXPECT_EQ(t.R(2).ToInt(), rtsmPreTaxMoney);
    EXPECT_EQ(t.R(3).ToInt(), rtsmAfterTaxMoney);
    EXPECT_EQ(t.R(4).ToInt(), brtRestricted);
    EXPECT_EQ(t.R(5).ToInt(), brtUnrestricted);
    EXPECT_EQ(t.R(6).ToInt(), rtsmAfterTaxMoney);
}

TEST(RetireCalcClass, ReadOnlyAndUnregisteredMembersAreRefusedByName)
{
    THouseholdScript t;
    t.ExpectRefused({
        {"Calcs.RetireMonthCount := 5;", "Cannot assign to a read-only property: 'RetireMonthCount'"},
        {"Calcs.Settings := nil;", "Cannot assign to a read-only property: 'Settings'"},
        {"Calcs.RetireValues.RetireSavingsNeeded := 1;",
         "Cannot assign to a read-only property: 'RetireSavingsNeeded'"},
        {"Calcs.RetireValues.YearsUntilRetire := 1;", "Cannot assign to a read-only property: 'YearsUntilRetire'"},
        {"R1 := Calcs.RetireValues.GetRetireTotals;", "Unknown property or method: 'GetRetireTotals'"},
        {"R1 := Calcs.LifeExpectancy;", "Unknown property or method: 'LifeExpectancy'"},
        {"R1 := Calcs.RetireValues.GetPercentOfIncomeFunded(2);",
         "Unknown property or method: 'GetPercentOfIncomeFunded'"},
    });
}

// Every value of the two tables is a property of its class, with the
// table's access; the objects and methods the classes register besides.
TEST(RetireCalcClass, RegisteredMembersCoverTheFieldTables)
{
    THouseholdScript t;
    const struct
    {
        const char* Class;
        const TFieldList& Fields;
        QStringList Objects;
        QStringList Methods;
        int Properties;   // as many as the class offers scripts
    } classes[] = {
        {"TRetireCalcs",
         TRetireCalcs::Fields(),
         {u"Settings"_s, u"Client"_s, u"Spouse"_s, u"Persons"_s, u"RetireValues"_s, u"SavingsActs"_s,
          u"KnownIncomeActs"_s, u"LumpSumActs"_s},
         {u"Create"_s, u"Destroy"_s, u"Assign"_s, u"Calculate"_s, u"Invalidate"_s, u"ResetRequests"_s,
          u"SetAccountIndexes"_s},
         22},
        {"TRetireSavingValues",
         TRetireSavingValues::Fields(),
         {u"Accounts"_s, u"SideFundAct"_s, u"IncomeNeedBrackets"_s, u"MonthlyValues"_s, u"AnnualValues"_s,
          u"MonthlyAvgs"_s, u"Averages"_s, u"OnChanged"_s},
         {u"Create"_s, u"Destroy"_s, u"Assign"_s, u"Calculate"_s, u"Invalidate"_s, u"GetLumpSumSavingsNeeded"_s,
          u"GetAddMonthlySavingsBelowBracket"_s, u"GetAddMonthlySavingsAboveBracket"_s,
          u"GetAddMonthlySavingsAtBracket"_s, u"GetAccounts"_s},
         24},
    };
    for (const auto& k : classes)
    {
        SCOPED_TRACE(k.Class);
        const script::TatClass* c = t.S.FindClass(QString::fromLatin1(k.Class));
        ASSERT_NE(c, nullptr);
        const int rows = ExpectFieldProperties(*c, k.Fields);
        for (const QString& name : k.Objects)
            EXPECT_NE(c->FindProperty(name), nullptr) << name.toStdString();
        for (const QString& name : k.Methods)
            EXPECT_NE(c->FindMethod(name), nullptr) << name.toStdString();
        EXPECT_EQ(rows + k.Objects.size(), k.Properties);
    }
}

}   // namespace
