// The cash-balance accumulator library: its credits made, copied and set
// from scripts, the accumulator's start date, and the method masks.
#include "core/DateRoutines.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBCashActAccumulator.h"
#include "scripting/ScriptingRegistration.h"
#include "scripting/tests/PensionScriptFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The client's defined-benefit account without a plan; its own cash
// account reaches scripts as "Cash", the accumulator as "Accum".
class AccumDBCashActScript : public PensionScriptFixture
{
protected:
    void SetUp() override
    {
        RegisterModelScriptLibraries();
        PensionScriptFixture::SetUp();
        for (const char* name : {"RetireBaseAccum", "RetireEEContribYOSIncomeTier", "RetireAccumDBCashAct"})
            ASSERT_TRUE(s.AddLibrary(QString::fromLatin1(name))) << name;
        Host(u"Cash"_s, Act.CashAct(), u"TDBCashAccount"_s);
        Host(u"Accum"_s, &Act.CashAct()->Accum(), u"TDBCashActAccumulator"_s);
    }
    TDBCashActAccumulator& Accum() { return Act.CashAct()->Accum(); }

    TDBAccount Act{&Mgr, &Client};
};

TEST_F(AccumDBCashActScript, MethodMasksAndConstants)
{
    Run(uR"(
  R1 := CASH_ACT_CONTRIB_METHOD_USES_AGE;
  R2 := CASH_ACT_CONTRIB_METHOD_USES_YOS;
  R3 := cacmMTDSalaryTiers;
  R4 := cacsmSeparation + caicmQuarterly;
  R5 := cattYOS;)"_s);
    EXPECT_EQ(R(1).ToInt(), 8);
    EXPECT_EQ(R(2).ToInt(), 528);
    EXPECT_EQ(R(3).ToInt(), 12);
    EXPECT_EQ(R(4).ToInt(), 4);
    EXPECT_EQ(R(5).ToInt(), 1);
}

TEST_F(AccumDBCashActScript, CreateMakesACreditOfTheClassCalledOn)
{
    Run(uR"(
  A := TDBERCashActContrib.Create(Cash);
  B := TDBCashActContrib.Create(Cash);
  R1 := A is TDBERCashActContrib;
  R2 := B is TDBERCashActContrib;
  A.Free;
  B.Free;)"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_FALSE(R(2).ToBool());
}

// An employer credit copies another's match percents; a plain credit has
// none to give, and the target keeps its own.
TEST_F(AccumDBCashActScript, AssignCopiesMatchPercentsOnlyFromAnEmployerCredit)
{
    Run(uR"(
  A := TDBERCashActContrib.Create(Cash);
  A.ERMatchPercent := 50;
  A.ERMaxMatchPercent := 6;
  A.ContribMethod := cacmERMatch;
  Accum.ERContrib.Assign(A);
  R1 := Accum.ERContrib.ERMatchPercent;
  R2 := Accum.ERContrib.ERMaxMatchPercent;
  B := TDBCashActContrib.Create(Cash);
  B.ContribMethod := cacmPercent;
  B.Percent := 4;
  Accum.ERContrib.Assign(B);
  R3 := Accum.ERContrib.ERMatchPercent;
  R4 := Accum.ERContrib.Percent;
  A.Free;
  B.Free;)"_s);
    EXPECT_EQ(R(1).ToDouble(), 50);
    EXPECT_EQ(R(2).ToDouble(), 6);
    EXPECT_EQ(R(3).ToDouble(), 50);
    EXPECT_EQ(R(4).ToDouble(), 4);
    EXPECT_EQ(Accum().ERContribSetting().ContribMethod(), cacmPercent);
}

TEST_F(AccumDBCashActScript, SettersStoreWhatTheModelKeeps)
{
    Run(uR"(
  R1 := Accum.PayPerYearSet;
  Accum.PayPerYear := 26;
  R2 := Accum.PayPerYearSet;
  Accum.EEContrib.Dollar := 123.455;
  R3 := Accum.FundClassID;
  Accum.InterestAccrueMethod := caicmAnnual;
  Accum.InterestAccrueMonth := 12;)"_s);
    EXPECT_FALSE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_EQ(Accum().PayPerYear(), 26);
    // Cents, halves to even.
    EXPECT_EQ(Accum().EEContribSetting().Dollar(), Currency::FromRaw(1234600));
    EXPECT_EQ(R(3).ToInt(), -1);
    EXPECT_EQ(Accum().InterestAccrueMethod(), caicmAnnual);
    EXPECT_EQ(Accum().InterestAccrueMonth(), 12);
    EXPECT_FALSE(ErrorOf(u"Accum.PayPerYearSet := True;"_s).isEmpty());
}

// The accumulation starts twelve months before the retirement at the end
// of March 2030: the day after it moved back a year, less a day.
TEST_F(AccumDBCashActScript, InitializeStartsMonthsBeforeRetirement)
{
    ASSERT_EQ(Client.RetireDate(), EncodeDate(2030, 3, 31));
    Run(uR"(
  A := TDBCashActAccumulator.Create(Cash, Cash.ContribLimits);
  A.StartMonthsBeforeRetire := 12;
  A.Initialize(EncodeDate(2026, 6, 14));
  R1 := A.InitialDate;
  R2 := A.FundClassID;
  A.Free;)"_s);
    EXPECT_EQ(R(1).ToDouble(), EncodeDate(2029, 3, 31));
    EXPECT_EQ(R(2).ToInt(), -1);
}

}   // namespace
