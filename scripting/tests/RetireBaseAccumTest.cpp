// The base accumulator as plan scripts see it: the accumulator of the
// household's IRA after a projection, read, written and run from a script,
// and a class of accumulators that answers the virtual questions itself.
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "scripting/tests/HouseholdScript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The household projected, with its IRA's accumulator as "Accum".
class RetireBaseAccum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.Home.Values().MonthlyValues();
        t.Add(u"Accum"_s, &Accum(), u"TBaseActAccumulator"_s);
        t.Forget({&Accum().AccumValues()->ItemizedValues()});
    }
    TSavingsActAccumulator& Accum() const { return t.Home.AnnIRA->Accumulator(); }

    THouseholdScript t;
};

TEST_F(RetireBaseAccum, ScriptReadsTheProjectedAccumulator)
{
    const TBaseActAccumulator& a = Accum();
    // The IRA grew and took the owner's deposits up to her retirement.
    ASSERT_GT(a.EEBalance(), Currency());
    ASSERT_GT(a.Balance(), Currency());
    ASSERT_EQ(a.RetireDate(), t.Home.Ann().RetireDate());
    const struct
    {
        const char* Property;
        double Model;
    } cases[] = {
        {"HasLoan", ScriptNumber(a.HasLoan())},
        {"RequiresAge", ScriptNumber(a.RequiresAge())},
        {"HasEEContrib", ScriptNumber(a.HasEEContrib())},
        {"HasERContrib", ScriptNumber(a.HasERContrib())},
        {"RequiresResort", ScriptNumber(false)},
        {"ERContribSortOrder", 0},
        {"EEContribSortOrder[47000]", 0},
        {"ROR", a.ROR()},
        {"Balance", a.Balance().ToDouble()},
        {"RetireDate", a.RetireDate()},
        {"InitialDate", a.InitialDate()},
        {"EEBalance", a.EEBalance().ToDouble()},
        {"ERBalance", a.ERBalance().ToDouble()},
        {"TotalBalance", a.TotalBalance().ToDouble()},
        {"AnnualFeePercent", a.AnnualFeePercent()},
        {"InitialAnnualRMD", a.InitialAnnualRMD().ToDouble()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Property);
        t.Run(u"R1 := Accum.%1;"_s.arg(QString::fromLatin1(c.Property)));
        EXPECT_DOUBLE_EQ(t.R(1).ToDouble(), c.Model);
    }
    t.Run(u"R1 := Accum.Name;\nR2 := Accum.TotalBalance = Accum.Balance + Accum.EEBalance + Accum.ERBalance;"_s);
    EXPECT_EQ(t.R(1).ToString(), u"Ann IRA"_s);
    EXPECT_TRUE(t.R(2).ToBool());
}

// AccumValues is a number, not an object, yet names the account's itemized
// list wherever an object reference is taken.
TEST_F(RetireBaseAccum, AccumValuesIsTheItemizedListAsANumber)
{
    t.Run(u"R1 := Accum.AccumValues;\nR2 := Accum.AccumValues + 0;"_s);
    EXPECT_EQ(t.R(1).Kind(), script::ValueKind::Int);
    const script::ScriptObjectEntry* e = script::ScriptObjects::Lookup(t.R(1).ToInt());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Object, &t.Home.AnnIRA->PreRetireValues().ItemizedValues());
    EXPECT_EQ(t.R(2).ToInt(), t.R(1).ToInt());
}

TEST_F(RetireBaseAccum, ScriptWritesTheSettings)
{
    TSavingsActAccumulator& a = Accum();
    t.Run(uR"(
  Accum.RequiresAge := True;
  Accum.Balance := 12345.67;
  Accum.RetireDate := 47000;
  Accum.InitialDate := 46000;
  Accum.AnnualFeePercent := 0.75;
  Accum.ROR := 5;
  Accum.ROR := 5.00005;
  R1 := Accum.ROR;
  Accum.ROR := 5.001;
  R2 := Accum.ROR;)"_s);
    EXPECT_TRUE(a.RequiresAge());
    EXPECT_EQ(a.Balance(), MoneyText("12345.67"));
    EXPECT_EQ(a.RetireDate(), 47000);
    EXPECT_EQ(a.InitialDate(), 46000);
    EXPECT_EQ(a.AnnualFeePercent(), 0.75);
    // A change within 0.0001 leaves the rate (and its growth table) as it was.
    EXPECT_EQ(t.R(1).ToDouble(), 5);
    EXPECT_EQ(t.R(2).ToDouble(), 5.001);
    EXPECT_EQ(a.ROR(), 5.001);
}

TEST_F(RetireBaseAccum, LoanPaymentOnlyWithinTheNumberOfPayments)
{
    TSavingsActAccumulator& a = Accum();
    const struct
    {
        bool HasLoan;
        int Payment;
        Currency Expected;
    } cases[] = {
        {true, 1, Currency(150)},
        {true, 10, Currency(150)},
        {true, 11, Currency()},
        {false, 1, Currency()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Payment);
        a.SetLoan(c.HasLoan, 10, Currency(150));
        t.Run(u"Accum.ProcessDateForLoanPayment(0, %1);\nR1 := Accum.HasLoan;"_s.arg(c.Payment));
        EXPECT_EQ(a.ActualLoanPayment(), c.Expected);
        EXPECT_EQ(t.R(1).ToBool(), c.HasLoan);
    }
}

// Initialize runs the accumulator's own class's operation: the base starts
// the itemized list from its balance, the savings accumulator from its
// account's.
TEST_F(RetireBaseAccum, InitializeStartsAPeriodAndFinalizeSummarises)
{
    TPreRetireValues& values = t.Home.AnnIRA->PreRetireValues();
    TOrderedAccumulator base(*t.Home.AnnIRA, 0, 0, 0);
    t.Add(u"Base"_s, &base, u"TBaseActAccumulator"_s);
    base.SetBalance(Currency(20000));
    Accum().SetBalance(Currency(20000));
    values.Clear();
    t.Run(uR"(
  Base.Initialize(46200);
  R1 := Base.EEBalance + Base.ERBalance;
  R2 := Base.RetireDate;)"_s);
    ASSERT_EQ(values.ItemizedValues().Count(), 1);
    EXPECT_EQ(values.ItemizedValues()[0]->Date(), 46200);
    EXPECT_EQ(values.ItemizedValues()[0]->Balance(), Currency(20000));
    EXPECT_EQ(t.R(1).ToCurrency(), Currency());
    EXPECT_EQ(t.R(2).ToDouble(), t.Home.Ann().RetireDate());

    t.Run(u"Accum.Initialize(46300);\nAccum.Finalize(26);"_s);
    ASSERT_EQ(values.ItemizedValues().Count(), 1);   // a new start
    EXPECT_EQ(values.ItemizedValues()[0]->Date(), 46300);
    EXPECT_EQ(values.ItemizedValues()[0]->Balance(), t.Home.AnnIRA->GetAccumBalance());
    EXPECT_NE(t.Home.AnnIRA->GetAccumBalance(), Currency(20000));
    EXPECT_FALSE(values.AnnualValues().IsEmpty());
}

TEST_F(RetireBaseAccum, AssignCopiesIntoTheTarget)
{
    TSavingsActAccumulator& target = t.Home.Ben403b->Accumulator();
    t.Add(u"Target"_s, &target, u"TBaseActAccumulator"_s);
    target.SetDirty(false);
    Accum().SetROR(6.5);
    t.Run(u"Target.Assign(Accum);\nR1 := Target.ROR;\nR2 := Target.Balance = Accum.Balance;"_s);
    EXPECT_TRUE(target.Dirty());
    EXPECT_EQ(target.ROR(), 6.5);
    EXPECT_EQ(target.Balance(), Accum().Balance());
    EXPECT_EQ(t.R(1).ToDouble(), 6.5);
    EXPECT_TRUE(t.R(2).ToBool());
    // The target keeps its own account.
    EXPECT_EQ(target.ParentAct(), t.Home.Ben403b);
}

TEST_F(RetireBaseAccum, VirtualQuestionsAreAnsweredByTheAccumulatorsClass)
{
    TOrderedAccumulator ordered(*t.Home.AnnIRA, 4, 7, 9);
    t.Add(u"Ordered"_s, &ordered, u"TBaseActAccumulator"_s);
    t.Run(uR"(
  R1 := Ordered.RequiresResort;
  R2 := Ordered.EEContribSortOrder[EncodeDate(2029, 6, 1)];
  R3 := Ordered.EEContribSortOrder[EncodeDate(2031, 6, 1)];
  R4 := Ordered.ERContribSortOrder;)"_s);
    EXPECT_TRUE(t.R(1).ToBool());
    EXPECT_EQ(t.R(2).ToInt(), 4);
    EXPECT_EQ(t.R(3).ToInt(), -4);
    EXPECT_EQ(t.R(4).ToInt(), 7);
}

TEST_F(RetireBaseAccum, ReadOnlyAndUnregisteredMembersAreRefusedByName)
{
    t.ExpectRefused({
        {"Accum.TotalBalance := 5;", "Cannot assign to a read-only property: 'TotalBalance'"},
        {"Accum.EEBalance := 5;", "Cannot assign to a read-only property: 'EEBalance'"},
        {"Accum.HasLoan := True;", "Cannot assign to a read-only property: 'HasLoan'"},
        {"Accum.AccumValues := 0;", "Cannot assign to a read-only property: 'AccumValues'"},
        {"Accum.Name := 'x';", "Cannot assign to a read-only property: 'Name'"},
        {"R1 := Accum.UsedROR;", "Unknown property or method: 'UsedROR'"},
        {"Accum.SetLoan(True, 1, 1);", "Unknown property or method: 'SetLoan'"},
    });
    EXPECT_FALSE(Accum().HasLoan());
}

// The class offers the table's values with the table's access, and the
// reference of the itemized list and the indexed sort order besides.
TEST_F(RetireBaseAccum, RegisteredMembersCoverTheFieldTable)
{
    const script::TatClass* c = t.S.FindClass(u"TBaseActAccumulator"_s);
    ASSERT_NE(c, nullptr);
    const int rows = ExpectFieldProperties(*c, TBaseActAccumulator::Fields());
    const script::TatProperty* sortOrder = c->FindProperty(u"EEContribSortOrder"_s);
    ASSERT_NE(sortOrder, nullptr);
    EXPECT_EQ(sortOrder->IndexCount, 1);
    EXPECT_NE(c->FindProperty(u"AccumValues"_s), nullptr);
    EXPECT_EQ(rows + 2, 18);   // every property the class offers
    for (const char* method : {"Assign", "ProcessDateForLoanPayment", "Initialize", "Finalize"})
        EXPECT_NE(c->FindMethod(QString::fromLatin1(method)), nullptr) << method;
}

}   // namespace
