// The accumulation calculation as plan scripts see it: a list of the
// household's accumulators, the inputs of a last run and the calculation
// that runs them up to retirement, handed to a script by its host.
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/rules/EmploymentHistory.h"
#include "scripting/tests/HouseholdScript.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The household projected; its IRA's calculation as "Calc" and a list of
// accumulators as "Accs".
class RetireCashValueCalc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.Home.Values().MonthlyValues();
        t.Add(u"Calc"_s, &Calc(), u"TCashCalcRetireBalance"_s);
        t.Add(u"Accs"_s, &Accs, u"TActAccumulators"_s);
    }
    TCashCalcRetireBalance& Calc() const { return t.Home.AnnIRA->BalanceCalc(); }

    THouseholdScript t;
    TActAccumulators Accs{&t.Home.Calcs().ActMgr()};
};

TEST_F(RetireCashValueCalc, ListAnswersForItsAccumulators)
{
    TOrderedAccumulator first(*t.Home.AnnIRA, 3, 0, 0);
    TOrderedAccumulator second(*t.Home.Ben403b, 1, 0, 0);
    const TDateTime yesterday = t.Home.DefaultToday() - 1;
    const struct
    {
        const char* Case;
        std::function<void()> Arrange;
        TDateTime InitialDate;
    } cases[] = {
        {"empty", [] {}, yesterday},
        {"first without a date",
         [&] {
             Accs.Add(&first);
             Accs.Add(&second);
             second.SetInitialDate(46000);
         },
         yesterday},
        {"first with a date", [&] { first.SetInitialDate(46100); }, 46100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Case);
        c.Arrange();
        t.Run(uR"(
  R1 := TActAccumulators.GetDefaultBalanceDate;
  R2 := Accs.InitialDate;
  R3 := Accs.HasLoan;
  R4 := Accs.RequiresAge;
  R5 := Accs.SSWBRequired;
  R6 := Accs.MaxYOSRequired;
  R7 := Accs.Dirty;)"_s);
        EXPECT_EQ(t.R(1).ToDouble(), yesterday);
        EXPECT_EQ(t.R(2).ToDouble(), c.InitialDate);
        EXPECT_EQ(t.R(3).ToBool(), Accs.HasLoan());
        EXPECT_EQ(t.R(4).ToBool(), Accs.RequiresAge());
        EXPECT_EQ(t.R(5).ToBool(), Accs.SSWBRequired());
        EXPECT_EQ(t.R(6).ToDouble(), Accs.MaxYOSRequired());
        EXPECT_EQ(t.R(7).ToBool(), Accs.Dirty());
    }
    // Any accumulator's flag is the list's; the largest years of service.
    first.SetLoan(true, 5, Currency(100));
    second.SetRequiresAge(true);
    second.SetSSWBRequired(true);
    second.SetMaxYOSRequired(30);
    first.SetMaxYOSRequired(12);
    first.SetDirty(false);
    second.SetDirty(false);
    t.Run(u"R1 := Accs.HasLoan and Accs.RequiresAge and Accs.SSWBRequired;\nR2 := Accs.MaxYOSRequired;\nR3 := "
          u"Accs.Dirty;"_s);
    EXPECT_TRUE(t.R(1).ToBool());
    EXPECT_EQ(t.R(2).ToDouble(), 30);
    EXPECT_FALSE(t.R(3).ToBool());
}

TEST_F(RetireCashValueCalc, SortsFollowTheAccumulatorsOrders)
{
    TOrderedAccumulator a(*t.Home.AnnIRA, 3, -3, 1);
    TOrderedAccumulator b(*t.Home.AnnIRA, 1, -1, 1);
    TOrderedAccumulator c(*t.Home.AnnIRA, 2, -2, 0);
    Accs.Add(&a);
    Accs.Add(&b);
    Accs.Add(&c);
    const auto order = [this] {
        std::vector<TBaseActAccumulator*> items(Accs.begin(), Accs.end());
        return items;
    };
    using V = std::vector<TBaseActAccumulator*>;
    t.Run(u"Accs.SortForEEContribs(46000);"_s);
    EXPECT_EQ(order(), (V{&b, &c, &a}));
    t.Run(u"Accs.SortForERContribs;"_s);
    EXPECT_EQ(order(), (V{&a, &c, &b}));
    t.Run(u"Accs.SortForEndDateProcessing;"_s);
    EXPECT_EQ(order()[0], &c);   // the even order first
}

// The calculation a script runs is the engine's: run again on the IRA's own
// accumulator it gives the balance the projection gave.
TEST_F(RetireCashValueCalc, ScriptRunsTheCalculationUpToRetirement)
{
    TSavingsActAccumulator& accum = t.Home.AnnIRA->Accumulator();
    const Currency projected = accum.TotalBalance();
    ASSERT_GT(projected, Currency());
    Accs.Add(&accum);
    accum.SetBalance(Currency());
    t.Run(uR"(
  Calc.Calculate(Accs);
  R1 := Calc.AnnualRMD;
  R2 := Calc.PayPerYear;
  R3 := Calc.PayPerYearInverse;)"_s);
    EXPECT_EQ(accum.TotalBalance(), projected);
    EXPECT_EQ(t.R(1).ToCurrency(), Calc().AnnualRMD());
    EXPECT_EQ(t.R(2).ToInt(), t.Home.Ann().PayPerYear());
    EXPECT_DOUBLE_EQ(t.R(3).ToDouble(), 1.0 / t.Home.Ann().PayPerYear());
    EXPECT_EQ(t.Error(u"Calc.Calculate(nil);"_s),
              u"TCashCalcRetireBalance.Calculate needs a list of accumulators, not nil"_s);
}

TEST_F(RetireCashValueCalc, PayFrequencyAndFeeKeepTheirDerivedValues)
{
    const struct
    {
        const char* Script;
        int PayPerYear;
        double Inverse;
        double Fee;
        double FeeUsed;
    } cases[] = {
        {"Calc.PayPerYear := 24; Calc.AnnualPercentFee := 1.5;", 24, 1.0 / 24, 1.5, 0.015},
        {"Calc.PayPerYear := 0;", 0, 1, 1.5, 0.015},
        {"Calc.PayPerYear := -3; Calc.AnnualPercentFee := 1.50005;", -3, 1, 1.5, 0.015},
        {"Calc.PayPerYear := 12; Calc.AnnualPercentFee := 0.25;", 12, 1.0 / 12, 0.25, 0.0025},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Script);
        t.Run(QString::fromLatin1(c.Script) + u"\nR1 := Calc.PayPerYearInverse;"_s);
        EXPECT_EQ(Calc().PayPerYear(), c.PayPerYear);
        EXPECT_DOUBLE_EQ(Calc().PayPerYearInverse(), c.Inverse);
        EXPECT_DOUBLE_EQ(t.R(1).ToDouble(), c.Inverse);
        EXPECT_DOUBLE_EQ(Calc().AnnualPercentFee(), c.Fee);
        EXPECT_DOUBLE_EQ(Calc().AnnualPercentFeeUsed(), c.FeeUsed);
    }

    TCashCalcRetireBalance& other = t.Home.Ben403b->BalanceCalc();
    t.Add(u"Other"_s, &other, u"TCashCalcRetireBalance"_s);
    t.Run(u"Other.Assign(Calc);"_s);
    EXPECT_EQ(other.PayPerYear(), 12);
    EXPECT_DOUBLE_EQ(other.AnnualPercentFee(), 0.25);
}

TEST_F(RetireCashValueCalc, LastDataIsWrittenReadAndCopied)
{
    TAccumLastData& last = Calc().LastData();
    t.Add(u"Last"_s, &last, u"TAccumLastData"_s);
    t.Forget({&last.PlanHistory()});
    const int live = script::ScriptObjects::Count();
    t.Run(uR"(
  A := TAccumLastData.Create;
  A.PayPerYear := 26;
  A.PayrollIncome := 2500.55;
  A.Raises := 3.5;
  A.RaiseCheckNo := 4;
  A.InitDate := 46000;
  A.EndDate := 47000;
  A.DOB := 23000;
  A.RaiseMethod := prrmWaitUntilDate;
  A.RaiseStartDate := 46500;
  A.YOSMethod := rymDateYOS;
  A.DOE := 38000;
  A.YOSDate := 44000;
  A.YOSThroughDate := 12.5;
  A.MaxYOSRequired := 30;
  A.RequiresAge := True;
  R1 := A.PlanHistory <> nil;
  R2 := A.PlanHistory <> Last.PlanHistory;
  Last.Assign(A);
  R3 := Last.PayrollIncome;
  R4 := Last.RaiseMethod;
  A.Free;)"_s);
    EXPECT_TRUE(t.R(1).ToBool());
    EXPECT_TRUE(t.R(2).ToBool());
    EXPECT_EQ(last.PayPerYear, 26);
    EXPECT_EQ(last.PayrollIncome, MoneyText("2500.55"));
    EXPECT_EQ(last.Raises, 3.5);
    EXPECT_EQ(last.RaiseCheckNo, 4);
    EXPECT_EQ(last.InitDate, 46000);
    EXPECT_EQ(last.EndDate, 47000);
    EXPECT_EQ(last.DOB, 23000);
    EXPECT_EQ(last.RaiseMethod, prrmWaitUntilDate);
    EXPECT_EQ(last.RaiseStartDate, 46500);
    EXPECT_EQ(last.YOSMethod, rymDateYOS);
    EXPECT_EQ(last.DOE, 38000);
    EXPECT_EQ(last.YOSDate, 44000);
    EXPECT_EQ(last.YOSThroughDate, 12.5);
    EXPECT_EQ(last.MaxYOSRequired, 30);
    EXPECT_TRUE(last.RequiresAge);
    EXPECT_EQ(t.R(3).ToCurrency(), MoneyText("2500.55"));
    EXPECT_EQ(t.R(4).ToInt(), static_cast<int>(prrmWaitUntilDate));
    // The script's object went with its history.
    EXPECT_EQ(script::ScriptObjects::Count(), live + 1);   // Last's history, which the script read
    EXPECT_EQ(t.ObjectOf<TAccumLastData>(u"A"_s), nullptr);

    EXPECT_EQ(t.Error(u"Last.RaiseMethod := 4;"_s), u"Invalid property value"_s);
    EXPECT_EQ(t.Error(u"Last.YOSMethod := 2;"_s), u"Invalid property value"_s);
    EXPECT_EQ(last.RaiseMethod, prrmWaitUntilDate);
    EXPECT_EQ(last.YOSMethod, rymDateYOS);
}

TEST_F(RetireCashValueCalc, ReadOnlyAndUnregisteredMembersAreRefusedByName)
{
    t.ExpectRefused({
        {"Calc.AnnualRMD := 5;", "Cannot assign to a read-only property: 'AnnualRMD'"},
        {"Calc.PayPerYearInverse := 1;", "Cannot assign to a read-only property: 'PayPerYearInverse'"},
        {"Accs.HasLoan := True;", "Cannot assign to a read-only property: 'HasLoan'"},
        {"Accs.InitialDate := 1;", "Cannot assign to a read-only property: 'InitialDate'"},
        {"R1 := Accs.Count;", "Unknown property or method: 'Count'"},
        {"R1 := Calc.DateCount;", "Unknown property or method: 'DateCount'"},
        {"R1 := Calc.LastData;", "Unknown property or method: 'LastData'"},
        {"A := TAccumLastData.Create;\ntry\n  R1 := A.AddIncome;\nfinally\n  A.Free;\nend;",
         "Unknown property or method: 'AddIncome'"},
    });
    // A list or a calculation comes only from the host.
    EXPECT_FALSE(t.Error(u"A := TActAccumulators.Create;"_s).isEmpty());
    EXPECT_FALSE(t.Error(u"A := TCashCalcRetireBalance.Create;"_s).isEmpty());
}

// Each class offers its table's values with the table's access, and the
// methods the library registers.
TEST_F(RetireCashValueCalc, RegisteredMembersCoverTheFieldTables)
{
    const struct
    {
        const char* Class;
        const TFieldList& Fields;
        int Properties;   // every property the class offers scripts
        QStringList Methods;
    } classes[] = {
        {"TActAccumulators",
         TActAccumulators::Fields(),
         6,
         {u"GetDefaultBalanceDate"_s, u"SortForEEContribs"_s, u"SortForERContribs"_s, u"SortForEndDateProcessing"_s}},
        {"TAccumLastData", TAccumLastData::Fields(), 16, {u"Create"_s, u"Destroy"_s, u"Assign"_s}},
        {"TCashCalcRetireBalance", TCashCalcRetireBalance::Fields(), 4, {u"Destroy"_s, u"Assign"_s, u"Calculate"_s}},
    };
    for (const auto& k : classes)
    {
        SCOPED_TRACE(k.Class);
        const script::TatClass* c = t.S.FindClass(QString::fromLatin1(k.Class));
        ASSERT_NE(c, nullptr);
        int properties = ExpectFieldProperties(*c, k.Fields);
        if (c->FindProperty(u"PlanHistory"_s))
            ++properties;
        EXPECT_EQ(properties, k.Properties);
        for (const QString& name : k.Methods)
            EXPECT_NE(c->FindMethod(name), nullptr) << name.toStdString();
    }
}

}   // namespace
