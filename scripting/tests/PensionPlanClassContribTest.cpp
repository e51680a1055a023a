// The COLA, employer-contribution and custom-calculation classes of the plan
// definitions library, its event adapters and its library-level block, as
// plan scripts use them.
#include "plans/CustomPensionCalc.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/model/DBCOLA.h"
#include "scripting/ap_PensionPlanClassSupport.h"
#include "scripting/tests/PensionPlanClassTestSupport.h"

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;
using pension_plan_binding::Forget;

namespace {

class PensionPlanContrib : public PensionPlanClassScript
{
protected:
    void SetUp() override
    {
        PensionPlanClassScript::SetUp();
        Host(u"COLA"_s, &cola, u"TDBCOLA"_s, [this] { Forget(cola, true); });
        Host(u"ER"_s, &er, u"TDCERContrib"_s, [this] { Forget(er, true); });
        Host(u"Mgr"_s, &mgr, u"TCustomPensionCalcMgr"_s, [this] { Forget(mgr, true); });
        Host(u"Base"_s, &base, u"TDCERBaseMatchingContrib"_s, [this] { Forget(base, true); });
    }

    TDBCOLA cola;
    TDCERContrib er{nullptr};
    TCustomPensionCalcMgr mgr;
    TDCERBaseMatchingContrib base{nullptr};
};

// ------------------------------------------------------------------ COLA

TEST_F(PensionPlanContrib, COLARequirementsQualifyOnEveryValue)
{
    Run(u"R1 := COLA.Requirements.QualifiesForCOLA(0, 0, 0, 0);"_s);
    EXPECT_TRUE(R(1).ToBool());
    Run(u"R1 := COLA.Requirements.Add(TCOLARequirement.Create(62, 0, 20, 0)); R2 := COLA.Requirements.Count;"_s);
    EXPECT_EQ(R(1).ToInt(), 0);
    EXPECT_EQ(R(2).ToInt(), 1);
    struct Case
    {
        const char16_t* Args;
        bool Qualifies;
    };
    for (const Case c : {Case{u"62, 70, 20, 8", true}, Case{u"61.9, 70, 30, 8", false}, Case{u"62, 70, 19.5, 8", false},
                         Case{u"65, 0, 20, 0", true}})
    {
        Run(u"R1 := COLA.Requirements.QualifiesForCOLA(%1);"_s.arg(QString::fromUtf16(c.Args)));
        EXPECT_EQ(R(1).ToBool(), c.Qualifies) << QString::fromUtf16(c.Args).toStdString();
    }
}

TEST_F(PensionPlanContrib, COLAValuesKeepTheirDerivedFormsAndDescription)
{
    Run(uR"(
  COLA.Rate := 3; R1 := COLA.EffectiveRate;
  COLA.MaxAnnualIncrease := 1000; R2 := COLA.MaxMonthlyIncrease;
  COLA.Method := comInflation; COLA.MaxPercent := 3; COLA.MaxTotalRetireCOLA := 50; R3 := COLA.Descrip;
  COLA.MaxPercent := 0; R4 := COLA.Descrip;)"_s);
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 1.03);
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 83.33);
    EXPECT_EQ(R(3).ToString(),
              u"COLA matches inflation, but will not to exceed 3% per year and will not increase more than 50% in "
              u"retirement."_s);
    EXPECT_EQ(R(4).ToString(), u"COLA matches inflation, but will not increase more than 50% in retirement."_s);
    EXPECT_EQ(cola.Method, comInflation);
    EXPECT_FALSE(ErrorOf(u"COLA.EffectiveRate := 2;"_s).isEmpty());
    EXPECT_FALSE(ErrorOf(u"R1 := COLA.Requirements.Items[5];"_s).isEmpty());
}

// --------------------------------------------------- employer contributions

TEST_F(PensionPlanContrib, MatchingContributionOfOnePaycheck)
{
    struct Case
    {
        double YTDIncome;
        double Expected;
    };
    Run(u"Base.MatchPercent := 50; Base.MatchMaxPercent := 6; Base.CalcTiered := false;"_s);
    for (const Case c : {Case{0, 60}, Case{99000, 30}, Case{100000, 0}, Case{150000, 0}})
    {
        Run(u"R1 := Base.Contribution(5, 2000, %1, 200, 100000);"_s.arg(c.YTDIncome, 0, 'f', 2));
        EXPECT_EQ(R(1).ToCurrency(), Currency(c.Expected)) << c.YTDIncome;
    }
}

TEST_F(PensionPlanContrib, NewModelsAndTheirTierRules)
{
    Run(uR"(
  A := TDCERBaseMatchingContrib.Create(nil); R1 := A.CalcTiered; A.Free;
  B := TDCERContrib.Create(nil); R2 := B.CalcTiered; B.Free;
  ER.DollarContribFreq := edcfLastOfMonth; R3 := ER.HasDollarContrib;
  ER.DollarContribFreq := edcfNone; R4 := ER.HasDollarContrib;)"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_FALSE(R(2).ToBool());
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_FALSE(R(4).ToBool());
    EXPECT_FALSE(ErrorOf(u"ER.HasDollarContrib := true;"_s).isEmpty());

    struct Case
    {
        TEmployerTierMethod Method;
        const char16_t* Call;
        const char16_t* Refusal;
    };
    const Case cases[] = {
        {etmSalary, u"AddAgeTier(55, 3)", u"Can not assign to DC age tier"},
        {etmAge, u"AddSalaryTier(50000, 3)", u"Can not assign to DC salary tier"},
        {etmAge, u"AddYOSTier(5, 3)", u""},
        {etmYOS, u"AddYOSTier(5, 3)", nullptr},
        {etmAge, u"AddAgeTier(55, 3)", nullptr},
        {etmSalary, u"AddSalaryTier(50000, 3)", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(QString::fromUtf16(c.Call).toStdString());
        er.ClearTiers();
        er.SetTierMethod(c.Method);
        const QString error = ErrorOf(u"ER."_s + QString::fromUtf16(c.Call) + u";"_s);
        if (c.Refusal)
        {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(error.contains(QString::fromUtf16(c.Refusal))) << error.toStdString();
            EXPECT_EQ(er.TierCount(), 0);
        }
        else
        {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(er.TierCount(), 1);
            // The percent is stored as a fraction.
            EXPECT_DOUBLE_EQ(er.Tiers()->Items(0)->Percent(), 0.03);
        }
    }
}

TEST_F(PensionPlanContrib, MatchingMaxPercentComesBackThroughTheVariables)
{
    er.SetMatchPercent(50);
    er.SetMatchMaxPercent(6);
    Run(u"R1 := -1; R2 := -1; R3 := -1; ER.GetMatchingMaxPercent(2000, 5, R1, R2, R3);"_s);
    double combined = -1, preTax = -1, roth = -1;
    er.GetMatchingMaxPercent(Currency(2000), 5, combined, preTax, roth);
    EXPECT_EQ(R(1).ToDouble(), combined);
    EXPECT_EQ(R(2).ToDouble(), preTax);
    EXPECT_EQ(R(3).ToDouble(), roth);
    EXPECT_EQ(R(2).ToDouble(), 6);
}

TEST_F(PensionPlanContrib, EmployerSentenceIsBlankOnlyWhenAllowed)
{
    Run(u"R1 := GetERContribDescription(0, 0, 0, 0, 0, true); R2 := GetERContribDescription(0, 0, 0, 0, 0, false);"
        u"R3 := GetERContribDescription(0, 3, 0, 0, 0, false);"_s);
    EXPECT_TRUE(R(1).ToString().isEmpty());
    EXPECT_FALSE(R(2).ToString().isEmpty());
    EXPECT_FALSE(R(3).ToString().isEmpty());
    EXPECT_NE(R(2).ToString(), R(3).ToString());
}

TEST_F(PensionPlanContrib, LibraryConstants)
{
    Run(uR"(
  R1 := dbotwmtNone + dbotwmtClientBelow * 10 + dbotwmtDataError * 100;
  R2 := dbotwmtBothAbove; R3 := dbotwmtClientAboveSpouseBelow;
  R4 := dboteNone + dboteBelow * 10 + dboteAbove * 100;
  R5 := STR_DB_PLAN_COLA_NOTE;)"_s);
    EXPECT_EQ(R(1).ToInt(), 910);
    EXPECT_EQ(R(2).ToInt(), 8);
    EXPECT_EQ(R(3).ToInt(), 6);
    EXPECT_EQ(R(4).ToInt(), 210);
    EXPECT_TRUE(R(5).ToString().startsWith(u"Each defined benefit plan has been pre-configured"_s));
    EXPECT_TRUE(R(5).ToString().endsWith(u"dramatically alter the savings required."_s));
}

// --------------------------------------------------- custom calculations

TEST_F(PensionPlanContrib, OnlyTheFirstCalculationOfAHookCounts)
{
    Run(uR"(
  A := Mgr.AddCalc(cpcAfterFAS, false, nil);
  B := Mgr.AddCalc(cpcAfterFAS, true, nil);
  R1 := Mgr.ByType(cpcAfterFAS, true) = nil;
  R2 := Mgr.Active[cpcAfterFAS];
  R3 := Mgr.Items[cpcAfterFAS] = A;
  R4 := Mgr.Count;
  R5 := Mgr[cpcAfterFAS].Active;
  R6 := Mgr.ByIndex[1] = B;
  R7 := Mgr.HasCustomCalcs;)"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_FALSE(R(2).ToBool());
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(R(4).ToInt(), 1);
    EXPECT_FALSE(R(5).ToBool());
    EXPECT_TRUE(R(6).ToBool());
    EXPECT_TRUE(R(7).ToBool());
    EXPECT_FALSE(ErrorOf(u"A := Mgr.ByIndex[2];"_s).isEmpty());
}

TEST_F(PensionPlanContrib, AddCalcMakesTheHooksClassAndRefusesUnknownHooks)
{
    Run(uR"(
  R1 := Mgr.Count;
  A := Mgr.AddCalc(cpcOverrideInflation, false, nil);
  R2 := A is TCustomPensionInflationCalc;
  R3 := A.Active; R4 := A.ScriptContains('');
  R5 := Mgr.Count;
  R6 := Mgr.AddCalc(23, true, nil) = nil;
  R7 := Mgr.RunningScript[40];
  R8 := A.Name;
  A.Value := 1200; R9 := A.Value;)"_s);
    EXPECT_EQ(R(1).ToInt(), 0);
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_FALSE(R(3).ToBool());
    EXPECT_EQ(R(5).ToInt(), 0);
    EXPECT_TRUE(R(6).ToBool());
    EXPECT_FALSE(R(7).ToBool());
    EXPECT_EQ(R(8).ToString(), u"Override Inflation"_s);
    EXPECT_EQ(R(9).ToDouble(), 1200);
    EXPECT_EQ(mgr.ScriptCount(), 1);
    EXPECT_FALSE(ErrorOf(u"Mgr.AddCalc(cpcAfterFAS, true, COLA);"_s).isEmpty());
}

TEST_F(PensionPlanContrib, ACalculationRunsItsScriptOnObjectsItWasGiven)
{
    QBuffer source;
    source.setData(uR"(
procedure Calculate;
begin
  Target.Rate := Target.Rate + 1;
  Target.ScriptHasCOLA := CustomCalc.Active;
end;
begin
end.)"_s.toUtf8());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    Host(u"Source"_s, static_cast<QIODevice*>(&source), u"TStream"_s);
    Run(uR"(
  A := Mgr.AddCalc(cpcAfterFAS, true, Source);
  Mgr.AddObjectToScript('Target', COLA);
  R1 := A.ScriptContains('TARGET.RATE');
  Mgr.RunScript(A); Mgr.RunScript(A);
  R2 := Mgr.Calculating;
  R3 := Mgr.HasRetirementScripting;)"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(cola.Rate(), 2);
    EXPECT_TRUE(cola.ScriptHasCOLA);
    EXPECT_FALSE(R(2).ToBool());
    EXPECT_FALSE(R(3).ToBool());
    // Clear drops the calculations; a handle to one goes stale.
    EXPECT_FALSE(ErrorOf(u"A := Mgr.ByIndex[0]; Mgr.Clear; R1 := A.Active;"_s).isEmpty());
    EXPECT_EQ(mgr.ScriptCount(), 0);
}

// ---------------------------------------------------------- event adapters

TEST_F(PensionPlanContrib, ErrorEventsReachTheScriptAndComeBack)
{
    s.SetSourceCode(uR"(
var Seen: string;
procedure OnPlanError(Sender: TObject; aErrorMsg: string; var aShowError: boolean);
begin
  Seen := aErrorMsg;
  aShowError := false;
end;
procedure OnScriptError(Sender: TObject; var aErrorMsg: string; aRowNumber, aColNumber: integer;
  var aRaiseException: boolean);
begin
  aErrorMsg := aErrorMsg + ' at ' + IntToStr(aRowNumber) + ':' + IntToStr(aColNumber);
  aRaiseException := false;
end;
begin
end.)"_s);
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    TatPensionPlanClassDispatcher planError(s, u"OnPlanError"_s);
    TatPensionPlanClassDispatcher scriptError(s, u"OnScriptError"_s);
    bool show = true;
    planError.PensoinPlanScriptErrorHandler()(&mgr, u"Script failed"_s, show);
    EXPECT_FALSE(show);
    EXPECT_EQ(s.GetVariable(u"Seen"_s).ToString(), u"Script failed"_s);
    QString message = u"Unknown name"_s;
    bool raise = true;
    scriptError.TMSScriptErrorHandler()(&mgr, message, 4, 7, raise);
    EXPECT_EQ(message, u"Unknown name at 4:7"_s);
    EXPECT_FALSE(raise);
}

}   // namespace
