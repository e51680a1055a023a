// The employee-contribution libraries as plan scripts use them: a script
// reads, writes and calls the members of a plan's TEEContrib and of its tier
// tables, and the model object is what the script made of it.
#include "core/TypedLists.h"
#include "plans/contrib/EEContrib.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionPlanEEContrib.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

#include <gtest/gtest.h>

using namespace script;
using namespace Qt::Literals::StringLiterals;

namespace {

// The script engine knows objects by their address: the objects a run
// handed to the script are dropped from its table before they go, so that
// a later object at the same address is not taken for one of them.
void Forget(const TEEContribTierItems& aItems)
{
    for (const TEEContribTierItem* item : aItems)
        ScriptObjects::Unregister(item);
    ScriptObjects::Unregister(&aItems);
}

void Forget(const TEEContribYOSIncomeTiers& aTiers)
{
    for (const TEEContribYOSIncomeTier* tier : aTiers)
    {
        Forget(*tier->Tiers());
        ScriptObjects::Unregister(tier);
    }
    ScriptObjects::Unregister(&aTiers);
}

class EEContribLibraries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRetireEEContribYOSIncomeTierLibrary();
        RegisterPensionPlanEEContribLibrary();
        ASSERT_TRUE(s.AddLibrary(u"RetireEEContribYOSIncomeTier"_s));
        ASSERT_TRUE(s.AddLibrary(u"PensionPlanEEContrib"_s));
        s.AddObject(u"EE"_s, &ee, u"TEEContrib"_s);
    }
    void TearDown() override
    {
        Forget(*ee.TieredContribs());
        Forget(*ee.YOSIncomeTiers());
        ScriptObjects::Unregister(ee.Config());
        ScriptObjects::Unregister(ee.SkipPaycheckDepSchedule());
        ScriptObjects::Unregister(&ee);
    }
    // The object a script variable holds.
    template <class T>
    T* ObjectOf(const QString& aVariable) const
    {
        const ScriptObjectEntry* entry = ScriptObjects::Lookup(s.GetVariable(aVariable).ToInt());
        return entry ? static_cast<T*>(entry->Object) : nullptr;
    }

    // Runs a script whose globals R1 .. R8 hold its answers.
    void Run(const QString& aBody)
    {
        s.SetSourceCode(u"var R1, R2, R3, R4, R5, R6, R7, R8, T, L, C;\nbegin\n"_s + aBody + u"\nend."_s);
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
    }
    Value R(int aIndex) const { return s.GetVariable(u"R%1"_s.arg(aIndex)); }

    TEEContrib ee;
    TatScripter s;
};

TEST_F(EEContribLibraries, ScriptWritesTheDefinitionTheModelHolds)
{
    Run(uR"(
  EE.PreTaxMethod := TEEContrib.ptmTieredYOSIncome;
  EE.PreTaxPercent := 4.5;
  EE.DollarOffset := 250;
  EE.AddPercentContribAboveSSIL := 1.5;
  EE.AfterTaxPercent := 2;
  EE.DollarContrib := 125.5;
  EE.RateChanges := True;
  EE.PromptForContrib := True;
  EE.Mandatory := True;
  EE.AllowElective := True;
  EE.CapLastYear := True;
  T := EE.YOSIncomeTiers.Add(10);
  T.Tiers.Add(-1, 5);
  T.Tiers.Add(20000, 3);
  EE.TieredContribs.Add(40, 4);
  EE.TieredContribs.Add(30, 2);
  R1 := EE.YOSIncomeTiers.Add(10) = T;
  R2 := EE.YOSIncomeTiers.GetTieredYOSIncomeContrib(5, 25000, 10000);
  R3 := EE.YOSIncomeTiers.GetTieredYOSIncomePercentContrib(5, 15000, 10000);
  R4 := EE.TieredContribs.GetYOSPercentContrib(30);
  R5 := EE.Config.CapLastYear;
  R6 := EE.TieredContribs.GetContribAgePercentContrib(45);
  R7 := T.MaxYOS;
  R8 := EE.YOSIncomeTiers.IndexByYOS(12);)"_s);

    EXPECT_EQ(ee.PreTaxMethod(), ptmTieredYOSIncome);
    EXPECT_DOUBLE_EQ(ee.PreTaxPercent(), 4.5);
    EXPECT_DOUBLE_EQ(ee.DollarOffset(), 250);
    EXPECT_DOUBLE_EQ(ee.AddPercentContribAboveSSIL(), 1.5);
    EXPECT_DOUBLE_EQ(ee.AfterTaxPercent(), 2);
    EXPECT_EQ(ee.DollarContrib(), Currency(125.5));
    EXPECT_TRUE(ee.RateChanges() && ee.PromptForContrib() && ee.Mandatory() && ee.AllowElective());
    EXPECT_TRUE(ee.CapLastYear());
    ASSERT_EQ(ee.YOSIncomeTiers()->Count(), 1);
    const TEEContribTierItems& bands = *ee.YOSIncomeTiers()->First()->Tiers();
    ASSERT_EQ(bands.Count(), 2);
    EXPECT_EQ(bands[0]->High(), 20000);   // kept in order of the bounds
    EXPECT_EQ(ee.TieredContribs()->First()->High(), 30);

    // The script's answers are the model's.
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(R(2).ToCurrency(), Currency(400));
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 5);   // a percent, not dollars
    EXPECT_DOUBLE_EQ(R(4).ToDouble(), 2);
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_DOUBLE_EQ(R(6).ToDouble(), 0);   // beyond the last tier, capped
    EXPECT_EQ(R(7).ToInt(), 10);
    EXPECT_EQ(R(8).ToInt(), -1);
}

TEST_F(EEContribLibraries, ScriptReadsAndCallsTheModel)
{
    ee.SetPreTaxMethod(ptmEmploymentYOS);
    ee.SetAfterTaxPercent(2.5);
    ee.SkipPaycheckDepSchedule()->Add(26);
    ee.TieredContribs()->Add(5, 3);
    ee.SetDollarContrib(Currency(80));
    Run(uR"(
  R1 := EE.RequiresDOE;
  R2 := EE.PreTaxContribRequiresYOS;
  R3 := EE.PreTaxContribRequiresEmploymentAge;
  R4 := EE.PaycheckHasContribution(26);
  R5 := EE.AfterTaxDollarContrib(1234.5);
  R6 := EE.AfterTaxPercentContrib(99);
  R7 := EE.HasEEPlanContrib1(0, 0);
  R8 := EE.PreTaxMethod;
  C := TEEContrib.Create;
  C.Assign(EE);
  EE.Clear;
  L := C.PaycheckHasContribution(26);
  C.Free;)"_s);

    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_FALSE(R(3).ToBool());
    EXPECT_FALSE(R(4).ToBool());
    EXPECT_EQ(R(5).ToCurrency(), Currency(30.86));
    EXPECT_DOUBLE_EQ(R(6).ToDouble(), 2.5);
    EXPECT_TRUE(R(7).ToBool());
    EXPECT_EQ(R(8).ToInt(), static_cast<int>(ptmEmploymentYOS));
    // The copy kept the skip schedule the script then cleared from the model.
    EXPECT_FALSE(s.GetVariable(u"L"_s).ToBool());
    EXPECT_TRUE(ee.TieredContribs()->IsEmpty());
    EXPECT_TRUE(ee.PaycheckHasContribution(26));
    EXPECT_EQ(ee.DollarContrib(), Currency());
    EXPECT_EQ(ee.PreTaxMethod(), ptmEmploymentYOS);
}

TEST_F(EEContribLibraries, ScriptMakesItsOwnTierTables)
{
    Run(uR"(
  C := TEEContribTierConfig.Create;
  C.CapLastYear := False;
  L := TEEContribTierItems.Create(C);
  L.Add(10000, 5);
  L.Add(-1, 7);
  R1 := L.GetTieredIncomeContrib(12000, 4000);
  R2 := L.GetTieredIncomePercentContrib(8000, 4000);
  R3 := L.GetEmploymentAgePercentContrib(20000);
  R4 := L.GetDatePercentContrib(5000);
  R5 := L.GetEmploymentDatePercentContrib(10000);
  T := TEEContribTierItem.Create(65, 4);
  R6 := T.High + T.Percent;
  T.Free;
  T := TEEContribYOSIncomeTiers.Create(C);
  T.Add(5).Tiers.Assign(L);
  T.Add(10);
  R7 := T.ByYOS(7).MaxYOS;
  R8 := T.ByExactYOS(6) = nil;
  EE.YOSIncomeTiers.Assign(T);
  EE.Config.Assign(C);)"_s);
    // What the script made is dropped here, with what it handed out.
    auto* config = ObjectOf<TEEContribTierConfig>(u"C"_s);
    auto* items = ObjectOf<TEEContribTierItems>(u"L"_s);
    auto* tiers = ObjectOf<TEEContribYOSIncomeTiers>(u"T"_s);
    ASSERT_TRUE(config && items && tiers);
    EXPECT_EQ(items->Config(), config);
    EXPECT_EQ(tiers->Count(), 2);
    Forget(*items);
    Forget(*tiers);
    delete items;
    delete tiers;
    ScriptObjects::Unregister(config);
    delete config;

    EXPECT_EQ(R(1).ToCurrency(), Currency(240));   // (500 + 140) - 400
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 7);
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 7);   // beyond every bound: the last tier
    EXPECT_DOUBLE_EQ(R(4).ToDouble(), 7);
    EXPECT_DOUBLE_EQ(R(5).ToDouble(), 5);
    EXPECT_DOUBLE_EQ(R(6).ToDouble(), 69);
    EXPECT_EQ(R(7).ToInt(), 10);
    EXPECT_TRUE(R(8).ToBool());
    ASSERT_EQ(ee.YOSIncomeTiers()->Count(), 2);
    EXPECT_EQ(ee.YOSIncomeTiers()->First()->Tiers()->Count(), 2);
    EXPECT_EQ(ee.YOSIncomeTiers()->First()->Tiers()->Config(), ee.Config());
}

TEST_F(EEContribLibraries, ScriptCopiesAndClearsTiers)
{
    Run(uR"(
  T := TEEContribYOSIncomeTier.Create(EE.Config, 15);
  T.Tiers.Add(1000, 2);
  EE.YOSIncomeTiers.Add(15).Assign(T);
  EE.YOSIncomeTiers.Add(20).Tiers.Add(5, 5);
  EE.YOSIncomeTiers.Add(20).Tiers.Clear;
  R1 := TEEContribTierItem.Create(25, 3);
  EE.TieredContribs.Add(20, 2).Assign(R1);
  R1.Free;
  R2 := EE.SkipPaycheckDepSchedule <> nil;
  R3 := EE.TieredContribs.GetYOSPercentContrib(24);
  EE.ClearPreTaxTiers;)"_s);

    auto* tier = ObjectOf<TEEContribYOSIncomeTier>(u"T"_s);
    ASSERT_NE(tier, nullptr);
    Forget(*tier->Tiers());
    ScriptObjects::Unregister(tier);
    delete tier;

    ASSERT_EQ(ee.YOSIncomeTiers()->Count(), 2);
    const TEEContribYOSIncomeTier& fifteen = *ee.YOSIncomeTiers()->First();
    EXPECT_EQ(fifteen.MaxYOS(), 15);
    ASSERT_EQ(fifteen.Tiers()->Count(), 1);
    EXPECT_EQ(fifteen.Tiers()->First()->High(), 1000);
    EXPECT_TRUE(ee.YOSIncomeTiers()->Last()->Tiers()->IsEmpty());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 3);   // the tier took the copy's bound and percent
    EXPECT_TRUE(ee.TieredContribs()->IsEmpty());
}

TEST_F(EEContribLibraries, ScriptRoutineAnswersTheOverrideQuestion)
{
    ee.SetPreTaxMethod(ptmPercent);
    ee.SetPreTaxPercent(5);
    s.SetSourceCode(uR"(var R1, R2, R3, R4;

function OverrideActive(Sender: TObject; aCalcType: Integer): Boolean;
begin
  R1 := R1 + 1;
  R2 := Sender = EE;
  R3 := aCalcType;
  Result := R4;
end;

begin
  R1 := 0;
end.)"_s);
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    s.Execute();
    ee.SetOnGetCustomCalcTypeActive(ScriptGetCustomCalcTypeActive(s, u"OverrideActive"_s));
    s.SetVariable(u"R4"_s, Value(false));
    EXPECT_DOUBLE_EQ(ee.PreTaxPercentContrib(Currency(1000), Currency(1000), 0, 0, 0, 0, 0), 5);
    s.SetVariable(u"R4"_s, Value(true));
    try
    {
        ee.PreTaxDollarContrib(Currency(1000), Currency(1000), 0, 0, 0, 0, 0);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"cpcOverrideContrib custom calculation not implemented."_s);
    }
    EXPECT_EQ(R(1).ToInt(), 2);
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_EQ(R(3).ToInt(), static_cast<int>(cpcOverrideContrib));

    // A script without the routine never overrides.
    ee.SetOnGetCustomCalcTypeActive(ScriptGetCustomCalcTypeActive(s, u"NoSuchRoutine"_s));
    EXPECT_DOUBLE_EQ(ee.PreTaxPercentContrib(Currency(1000), Currency(1000), 0, 0, 0, 0, 0), 5);
    ee.SetOnGetCustomCalcTypeActive({});
}

TEST_F(EEContribLibraries, ReadOnlyMembersRefuseWrites)
{
    const QString writes[] = {u"EE.RequiresDOE := True;"_s, u"EE.TieredContribs.Add(1, 1).Percent := 5;"_s,
                              u"EE.PreTaxMethod := 99;"_s};
    for (const QString& write : writes)
    {
        SCOPED_TRACE(write.toStdString());
        s.SetSourceCode(u"begin\n"_s + write + u"\nend."_s);
        bool refused = !s.Compile();
        if (!refused)
        {
            try
            {
                s.Execute();
            }
            catch (const EScriptError&)
            {
                refused = true;
            }
        }
        EXPECT_TRUE(refused);
    }
    EXPECT_EQ(ee.PreTaxMethod(), ptmNone);
    EXPECT_FALSE(ee.RequiresDOE());
}

}   // namespace
