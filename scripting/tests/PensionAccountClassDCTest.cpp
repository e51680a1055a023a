// The pension account library's defined-contribution side: what plan
// scripts read and set on a defined-contribution account and its Roth part,
// the maximum-contribution managers, and the library-level constants.
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/RetireCalcSettings.h"
#include "plans/CustomPensionCalc.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/tests/PensionScriptFixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

TDateTime DCDay(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

TDateTime DCMonthEnd(int aYear, int aMonth)
{
    return EncodeDate(aYear, aMonth, DaysInAMonth(aYear, aMonth));
}

// A 401(k) plan with elective deferrals and a Roth part.
std::unique_ptr<TDCPlan> HarborPlan()
{
    RegisterPlanFundTypes();
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(7201);
    plan->SetPlanName(u"Harbor Savings Plan"_s);
    plan->SetFundClass(T401kFund::ClassRef());
    plan->EEContrib().SetAllowElective(true);
    plan->SetHasRothAct(true);
    return plan;
}

// Today is 15 June 2026; the client, born 14 March 1965 and hired
// 1 January 2000, earns 6,000 a month and retires at 65.
class PensionAccountClassDC : public PensionScriptFixture
{
protected:
    void SetUp() override
    {
        PensionScriptFixture::SetUp();
        Act = std::make_unique<TDCAccount>(&Mgr, &Client);
        Act->SetPlan(HarborPlan());
        Host(u"Act"_s, Act.get(), u"TDCAccount"_s);
    }
    void TearDown() override
    {
        PensionScriptFixture::TearDown();
        if (Act)
            pension_account_binding::ForgetAccount(*Act);
    }

    std::unique_ptr<TDCAccount> Act;
};

}   // namespace

TEST_F(PensionAccountClassDC, EveryClassHasTheMembersScriptsUse)
{
    struct Case
    {
        QString Class;
        QString Ancestor;
        QStringList Properties;   // "Name rw": scripts may write it
        QStringList Methods;
    };
    const std::vector<Case> cases{
        {u"TDPreTaxCMaxContribMgr"_s, u"TMaxContribMgr"_s, {u"DCAct rw"_s}, {u"GetContrib"_s}},
        {u"TDCRothMaxContribMgr"_s, u"TMaxContribMgr"_s, {u"DCAct rw"_s}, {u"GetContrib"_s}},
        {u"TDCRothAccount"_s,
         u"TCashValueAccount"_s,
         {u"DCAct"_s,
          u"DCPlan"_s,
          u"IncInfo"_s,
          u"ActBalance rw"_s,
          u"ActBalanceAfterTx"_s,
          u"AccumROR rw"_s,
          u"ContribValuePic"_s,
          u"ContribValue rw"_s,
          u"HasContrib"_s,
          u"ContribMethod rw"_s,
          u"ElectivePercent rw"_s,
          u"ElectiveDollar rw"_s,
          u"DollarContribCalc"_s,
          u"RothPercentOfMax"_s,
          u"HasDepositInc"_s,
          u"UsesMaxContribMethod"_s,
          u"ContribMethodForDate"_s,
          u"HasLoan rw"_s,
          u"LoanNumPayments rw"_s,
          u"LoanPayment rw"_s},
         {u"RetireAccountType"_s, u"Calculate"_s, u"Init"_s, u"MakeTaxTransferDeposit"_s, u"Destroy"_s, u"Assign"_s,
          u"Changed"_s}},
        {u"TDCAccount"_s,
         u"TPensionAccount"_s,
         {u"AllowRothAct rw"_s,
          u"ContribMethod rw"_s,
          u"HasContrib"_s,
          u"ContribValuePic"_s,
          u"ElectiveDollar rw"_s,
          u"ContribValue rw"_s,
          u"ProfitSharingClass rw"_s,
          u"HasDepositInc"_s,
          u"IncInfo"_s,
          u"RequiresPreTaxPercentOfMax"_s,
          u"DollarContribCalc"_s,
          u"CanHaveEEContrib"_s,
          u"PreTaxPercentOfMax rw"_s,
          u"CustomContribChanges"_s,
          u"RetireActBalance rw"_s,
          u"PayoutMethod rw"_s,
          u"AmortizeEndingBalance rw"_s,
          u"PayoutROR rw"_s,
          u"PayoutPercent rw"_s,
          u"PayoutDollar rw"_s,
          u"RothAct"_s,
          u"DistStartMethod rw"_s,
          u"DistStartValue rw"_s,
          u"PayoutAssetAlloc rw"_s,
          u"PayoutTimeHorz rw"_s,
          u"AnnuitySurvivorReduceMethod rw"_s,
          u"AnnuitySurvivorReduceValue rw"_s,
          u"ActBalance rw"_s,
          u"ActBalanceAfterTx"_s,
          u"AccumROR rw"_s,
          u"UsesMaxContribMethod"_s,
          u"DCPlan"_s,
          u"AnnualFeeAccumFunc"_s,
          u"ContribMethodForDate"_s,
          u"HasLoan rw"_s,
          u"LoanNumPayments rw"_s,
          u"LoanPayment rw"_s},
         {u"Create"_s, u"Destroy"_s, u"Invalidate"_s, u"Calculate"_s, u"AllowReRequest"_s, u"GetEOYRMDDist"_s}},
    };
    for (const Case& c : cases)
    {
        const script::TatClass* cls = s.FindClass(c.Class);
        ASSERT_NE(cls, nullptr) << c.Class.toStdString();
        ASSERT_NE(cls->Ancestor(), nullptr) << c.Class.toStdString();
        EXPECT_EQ(cls->Ancestor()->Name(), c.Ancestor) << c.Class.toStdString();
        ExpectMembers(*cls, c.Properties, c.Methods);
    }
    EXPECT_EQ(s.FindClass(u"TDCRothAccount"_s)->FindProperty(u"ContribMethodForDate"_s)->IndexCount, 1);
    EXPECT_EQ(s.FindClass(u"TDCAccount"_s)->FindProperty(u"ContribMethodForDate"_s)->IndexCount, 1);
}

TEST_F(PensionAccountClassDC, ContribValueFollowsTheContributionMethod)
{
    Act->SetElectivePercent(3);
    Act->SetElectiveDollar(Currency(250));
    Act->RothAct().SetElectivePercent(2);
    Act->RothAct().SetElectiveDollar(Currency(100));
    struct Case
    {
        TRetireActDepMethod Method;
        double Read;      // ContribValue after writing 5
        double Percent;   // ElectivePercent then
        double Dollar;    // ElectiveDollar then
        double RothPercent;
        double RothDollar;
    };
    const std::vector<Case> cases{
        {radmPercentOfPay, 5, 5, 250, 5, 100},
        {radmDollar, 5, 5, 5, 5, 5},
        // The maximum takes no value: nothing changes, and reading gives 0.
        {radmMaximum, 0, 5, 5, 5, 5},
    };
    for (const Case& c : cases)
    {
        Run(u"  Act.ContribMethod := %1;\n  Act.RothAct.ContribMethod := %1;\n  Act.ContribValue := 5;\n"
            "  Act.RothAct.ContribValue := 5;\n  R1 := Act.ContribValue;\n  R2 := Act.RothAct.ContribValue;"_s.arg(
                int(c.Method)));
        EXPECT_DOUBLE_EQ(R(1).ToDouble(), c.Read) << c.Method;
        EXPECT_DOUBLE_EQ(R(2).ToDouble(), c.Read) << c.Method;
        EXPECT_DOUBLE_EQ(Act->ElectivePercent(), c.Percent) << c.Method;
        EXPECT_EQ(Act->ElectiveDollar(), Currency(c.Dollar)) << c.Method;
        EXPECT_DOUBLE_EQ(Act->RothAct().ElectivePercent(), c.RothPercent) << c.Method;
        EXPECT_EQ(Act->RothAct().ElectiveDollar(), Currency(c.RothDollar)) << c.Method;
    }
    // A written value marks the account out of date, a repeated one does not.
    Act->SetContribMethod(radmDollar);
    Act->Calculate();
    ASSERT_FALSE(Act->Dirty());
    Run(u"  Act.ContribValue := 5.004;"_s);
    EXPECT_FALSE(Act->Dirty());
    Run(u"  Act.ContribValue := 7.5;"_s);
    EXPECT_TRUE(Act->Dirty());
    EXPECT_EQ(Act->ElectiveDollar(), Currency(7.5));
}

TEST_F(PensionAccountClassDC, TheRothShareOfTheMaximumIsWhatThePreTaxPartLeaves)
{
    struct Case
    {
        TRetireActDepMethod Method;   // of the pre-tax part
        double RothPercent;
    };
    for (const Case& c : {Case{radmMaximum, 40}, Case{radmPercentOfPay, 100}, Case{radmDollar, 100}})
    {
        Run(u"  Act.PreTaxPercentOfMax := 60;\n  Act.ContribMethod := %1;\n  R1 := Act.RothAct.RothPercentOfMax;\n"
            "  R2 := Act.PreTaxPercentOfMax;"_s.arg(int(c.Method)));
        EXPECT_DOUBLE_EQ(R(1).ToDouble(), c.RothPercent) << c.Method;
        EXPECT_DOUBLE_EQ(R(2).ToDouble(), 60) << c.Method;
    }
}

TEST_F(PensionAccountClassDC, ClassMethodsAnswerForTheClassTheScriptNames)
{
    Host(u"Mgr"_s, &Mgr, u"TRetireActMgr"_s);
    Host(u"Person"_s, static_cast<TRetirePersonBase*>(&Spouse), u"TRetirePersonBase"_s);
    Run(u"  R1 := TDCRothAccount.RetireAccountType;\n  R2 := Act.RothAct.RetireAccountType;\n"
        "  R3 := TDCAccount.RetireAccountType;\n  A := TDCAccount.Create(Mgr, Person);\n  R4 := A.PlanType;\n"
        "  R5 := A.RothAct.DCAct = A;\n  R6 := Mgr.IsValidAct(A);"_s);
    EXPECT_EQ(R(1).ToInt(), 2);
    EXPECT_EQ(R(2).ToInt(), ratRolloverTSP);
    EXPECT_EQ(R(3).ToInt(), ratPension);
    EXPECT_EQ(R(4).ToInt(), pptDC);
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_TRUE(R(6).ToBool());
    // The Roth part is made by its account only.
    EXPECT_TRUE(ErrorOf(u"  A := TDCRothAccount.Create(nil, nil, 0, 0, 0, 0);"_s).startsWith(u"Abstract Error"_s));
}

TEST_F(PensionAccountClassDC, FreeingAnAccountTheScriptMadeInvalidatesItsParts)
{
    Host(u"Mgr"_s, &Mgr, u"TRetireActMgr"_s);
    Host(u"Person"_s, static_cast<TRetirePersonBase*>(&Spouse), u"TRetirePersonBase"_s);
    for (const QString& part : {u"A.RothAct"_s, u"A.IncInfo"_s, u"A.CustomContribChanges"_s, u"A.RothAct.IncInfo"_s,
                                u"A.RothAct.CustomContribChanges"_s})
    {
        const QString error = ErrorOf(u"  A := TDCAccount.Create(Mgr, Person);\n  B := "_s + part +
                                      u";\n  A.Free;\n  R1 := B.ClassName;"_s);
        EXPECT_TRUE(error.contains(u"Invalid object reference"_s)) << part.toStdString() << ": " << error.toStdString();
    }
    // The account's own Roth part cannot be freed apart from it.
    EXPECT_TRUE(ErrorOf(u"  Act.RothAct.Destroy;"_s).contains(u"freed with it"_s));
    Run(u"  Act.RothAct.ActBalance := 10;\n  R1 := Act.RothAct.ActBalance;"_s);
    EXPECT_EQ(R(1).ToCurrency(), Currency(10));
}

TEST_F(PensionAccountClassDC, TheManagersShareAnAnnualLimitPerPayCheck)
{
    Host(u"PreTax"_s, &Act->MaxContribMgr(), u"TDPreTaxCMaxContribMgr"_s);
    Host(u"Roth"_s, &Act->RothAct().MaxContribMgr(), u"TDCRothMaxContribMgr"_s);
    struct Case
    {
        QString Limit;
        QString PercentOfMax;   // a fraction
        Currency Expected;
    };
    const std::vector<Case> cases{
        {u"24000"_s, u"1"_s, Currency(2000)},
        {u"24000"_s, u"0.6"_s, Currency(1200)},
        {u"1000"_s, u"1"_s, Currency(83.33)},
        {u"1000"_s, u"0.4"_s, Currency(33.33)},
        // A limit that is not positive is the answer itself.
        {u"0"_s, u"0.5"_s, Currency()},
        {u"-250"_s, u"0.5"_s, Currency(-250)},
    };
    for (const Case& c : cases)
    {
        Run(u"  R1 := PreTax.GetContrib(%1, %2);\n  R2 := Roth.GetContrib(%1, %2);"_s.arg(c.Limit, c.PercentOfMax));
        EXPECT_EQ(R(1).ToCurrency(), c.Expected) << c.Limit.toStdString() << " " << c.PercentOfMax.toStdString();
        EXPECT_EQ(R(2).ToCurrency(), c.Expected) << c.Limit.toStdString() << " " << c.PercentOfMax.toStdString();
    }
    // Twenty-six pay checks; the share follows the manager's own count.
    Act->MaxContribMgr().SetContribPerYear(26);
    Run(u"  R1 := PreTax.GetContrib(23000, 1);\n  R2 := PreTax.DCAct = Act;\n  R3 := Roth.DCAct = Act;"_s);
    EXPECT_EQ(R(1).ToCurrency(), Currency(884.62));
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_TRUE(R(3).ToBool());
    // A script may point a manager elsewhere, even at no account.
    Run(u"  PreTax.DCAct := nil;\n  R1 := PreTax.DCAct = nil;\n  R2 := PreTax.GetContrib(23000, 1);"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(R(2).ToCurrency(), Currency(884.62));
    EXPECT_EQ(Act->MaxContribMgr().DCAct(), nullptr);
    Run(u"  PreTax.DCAct := Act;"_s);
    EXPECT_EQ(Act->MaxContribMgr().DCAct(), Act.get());
}

TEST_F(PensionAccountClassDC, SettingsWritesAreKeptAndPayoutValuesFollowTheProjectionDefaults)
{
    Run(u"  Act.PayoutMethod := %1;\n  Act.PayoutROR := 4.5;\n  Act.AllowRothAct := False;\n"
        "  Act.ProfitSharingClass := 'Salaried';\n  Act.RothAct.ActBalance := 1500;\n  R1 := Act.PayoutMethod;\n"
        "  R2 := Act.PayoutROR;\n  R3 := Act.RothAct.ActBalanceAfterTx;\n  R4 := Act.AllowReRequest;"_s.arg(
            int(rpmAmortizeNoInflation)));
    EXPECT_EQ(R(1).ToInt(), rpmAmortizeNoInflation);
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 4.5);
    EXPECT_EQ(R(3).ToCurrency(), Currency(1500));
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_FALSE(Act->AllowRothAct());
    EXPECT_FALSE(Act->RothAct().Allowed());
    EXPECT_EQ(Act->ProfitSharingClass(), u"Salaried"_s);

    // The projection's defaults win on reading; writing keeps the account's own.
    Mgr.Settings().SetUseDefaultPayoutMethod(true);
    Mgr.Settings().SetUseDefaultPayoutROR(true);
    Mgr.Settings().SetDefaultPayoutMethod(rpmAnnuitize);
    Run(u"  Act.PayoutMethod := %1;\n  R1 := Act.PayoutMethod;\n  R2 := Act.AllowReRequest;"_s.arg(int(rpmInterest)));
    EXPECT_EQ(R(1).ToInt(), rpmAnnuitize);
    EXPECT_FALSE(R(2).ToBool());
    EXPECT_EQ(Act->OwnPayoutMethod(), rpmInterest);
    EXPECT_DOUBLE_EQ(Act->OwnPayoutROR(), 4.5);
}

TEST_F(PensionAccountClassDC, AWrittenRetirementBalanceIsKeptInCentsAndMarksTheAccountChanged)
{
    Act->SetActBalance(Currency(20000));
    Act->SetAccumROR(5);
    Act->Calculate();
    const Currency calculated = Act->RetireActBalance();
    ASSERT_GT(calculated, Currency(20000));
    auto stored = [this] { return TDCAccount::Fields().Get(*Act, u"RetireActBalance"_s).ToMoney(); };
    struct Case
    {
        QString Written;
        Currency Stored;
        bool Changed;
    };
    const QString kept = QString::number(calculated.ToDouble(), 'f', 4);
    const std::vector<Case> cases{
        // Within a cent of the stored value: no change.
        {kept + u" + 0.004"_s, calculated, false},
        {u"1234.5678"_s, Currency(1234.57), true},
    };
    for (const Case& c : cases)
    {
        Act->Calculate();
        ASSERT_FALSE(Act->Dirty());
        Run(u"  Act.RetireActBalance := "_s + c.Written + u";"_s);
        EXPECT_EQ(stored(), c.Stored) << c.Written.toStdString();
        EXPECT_EQ(Act->Dirty(), c.Changed) << c.Written.toStdString();
    }
    // Reading an out-of-date account calculates it first.
    Run(u"  R1 := Act.RetireActBalance;"_s);
    EXPECT_EQ(R(1).ToCurrency(), calculated);
    EXPECT_FALSE(Act->Dirty());
}

TEST_F(PensionAccountClassDC, TheFeeFunctionIsAHandleScriptsCanOnlyTestAndPassOn)
{
    Run(u"  R1 := Act.AnnualFeeAccumFunc = nil;"_s);
    EXPECT_TRUE(R(1).ToBool());
    Act->SetAnnualFeeAccumFunc([](TDateTime) { return 0.25; });
    Act->SetContribMethod(radmDollar);
    Run(u"  A := Act.AnnualFeeAccumFunc;\n  R1 := A = nil;\n  R2 := A = Act.AnnualFeeAccumFunc;\n"
        "  R3 := Act.ContribMethodForDate[%1];"_s.arg(DCDay(2030, 1, 1), 0, 'f', 1));
    EXPECT_FALSE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_EQ(R(3).ToInt(), radmDollar);
}

// An older owner with no contributions: the year's RMD is set in January
// from December's balance; the script takes the rest at the year end.
TEST_F(PensionAccountClassDC, TheYearEndRMDIsTakenOnce)
{
    Client.SetDOB(DCMonthEnd(1950, 5));
    Client.SetRetireAgeInt(78);
    Client.SetRetireMonth(5);
    Client.SetRetireLifeExpectAgeData(95);
    Act->SetActBalance(Currency(100000));
    Act->SetAccumROR(0);
    Act->SetPayoutMethod(rpmAsNeeded);
    Act->SetPayoutROR(5);
    for (TDateTime d = DCMonthEnd(2028, 5); d <= DCMonthEnd(2029, 12); d = IncMonth(d + 1, 1) - 1)
    {
        TRetirePersonMonth month;
        Client.InitPersonMonth(month, d, IncMonth(d + 1, -1) - 1);
        month.LivingStatus = rlsBothAlive;
        double taxable = 0;
        Act->RequestFunds(month, taxable);
    }
    const Currency due = Act->RMDRemaining();
    ASSERT_GT(due, Currency(100));
    ASSERT_FALSE(Act->Dirty());
    Run(u"  R1 := Act.GetEOYRMDDist(%1);\n  R2 := Act.GetEOYRMDDist(%1);"_s.arg(DCMonthEnd(2029, 12), 0, 'f', 1));
    EXPECT_EQ(R(1).ToCurrency(), due);
    EXPECT_EQ(R(2).ToCurrency(), Currency());
    EXPECT_EQ(Act->MonthlyValues().Last()->Dist(rartEOYRMD), due);
}

TEST_F(PensionAccountClassDC, TheLibraryConstantsAreSeenWithAndWithoutTheLibraryName)
{
    const auto& constants = pension_account_binding::LibraryConstants();
    EXPECT_EQ(constants.size(), 27u);
    Run(u"  R1 := DB_NOTE_DEFERRED_START;\n  R2 := DB_NOTE_SEPARATE_EARLY;\n  R3 := DB_OPTION_MSG_MAX_ID;\n"
        "  R4 := STR_DB_INCOME_DELAYED_DATE;\n  R5 := PensionAccountClass.casfOnDate * 100 + fictYearInRetire * 10 + "
        "dccmDollar;\n  R6 := DC_EXCEED_CONTRIB_LIMITS;"_s);
    EXPECT_EQ(R(1).ToInt(), 1007);
    EXPECT_EQ(R(2).ToInt(), 1007);
    EXPECT_EQ(R(3).ToInt(), 3999);
    EXPECT_EQ(R(4).ToString(), u"The monthly income from %s begins in %s."_s);
    EXPECT_EQ(R(5).ToInt(), 621);
    EXPECT_EQ(R(6).ToInt(), 1100);
    // Every constant reads back as registered.
    for (const auto& [name, value] : constants)
    {
        Run(u"  R1 := "_s + name + u";"_s);
        EXPECT_EQ(R(1).ToString(), value.ToString()) << name.toStdString();
    }
}

TEST_F(PensionAccountClassDC, APlanScriptReadsItsAccountsValues)
{
    const QString script =
        u"procedure Calculate;\r\nbegin\r\n"
        "  Account.AddCustomNotation(4100, Account.ContribValuePic + '|' + Account.RothAct.ContribValuePic + '|' +\r\n"
        "    IntToStr(Round(Account.RetireActBalance)) + '|' + IntToStr(Round(Account.RothAct.RothPercentOfMax)) +\r\n"
        "    '|' + Account.DCPlan.PlanName + '|' + IntToStr(Account.RothAct.ContribMethod));\r\n"
        "end;\r\n\r\nbegin\r\nend."_s;
    QByteArray bytes = script.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto plan = HarborPlan();
    plan->CustomPensionCalcs().AddCalc(cpcAfterCalculateValue, true, &buffer);
    Act->SetPlan(std::move(plan));
    Act->SetElectivePercent(6);
    Act->SetActBalance(Currency(50000));
    Act->SetAccumROR(5);
    Act->RothAct().SetContribMethod(radmDollar);
    Act->RothAct().SetElectiveDollar(Currency(125));
    Act->Calculate();
    EXPECT_TRUE(Act->ScriptErrors().isEmpty()) << Act->ScriptErrors().join(u'\n').toStdString();
    ASSERT_GT(Act->RetireActBalance(), Currency(50000));
    const QString expected =
        u"%1|%2|%3|100|Harbor Savings Plan|%4"_s.arg(Act->ContribValuePic(), Act->RothAct().ContribValuePic())
            .arg(std::llround(Act->RetireActBalance().ToDouble()))
            .arg(int(radmDollar));
    EXPECT_TRUE(Act->NotationTexts().contains(expected)) << Act->NotationTexts().join(u'\n').toStdString();
}
