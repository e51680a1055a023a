// A plan's scripts through their manager: the hooks' documented variables
// in and out, the missing-variable check, errors reported at the script's
// or the include's own line, the "gv_" globals shared from InitializePlan
// on, disabled scripts, and a hook started again from inside its own run.
#include "plans/CustomPensionCalc.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "plans/PromptCustomDefine.h"
#include "plans/custom/CustomCalcIncludes.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "tests/support/SourceTree.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using script::Value;

namespace {

class TTestPlan : public ICustomCalcPlan
{
public:
    QString PlanName() const override { return u"County Retirement"_s; }
    int PlanID() const override { return 10000123; }
};

QString PlanScript(const QString& aFile)
{
    QFile file(SourcePath(QStringLiteral("data/tests/plan-scripts/")) + aFile);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing test script " << aFile.toStdString();
    return QString::fromUtf8(file.readAll());
}

double DateOf(int aYear, int aMonth, int aDay)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(aYear, aMonth, aDay)));
}

// One reported error: what the handler saw.
struct TReported
{
    QStringList Messages;
    bool Show = true;   // what the handler leaves in aShowError
};

class CustomPensionCalcTest : public ::testing::Test
{
protected:
    TCustomPensionCalc* Add(int aCalcType, const QString& aText, bool aActive = true)
    {
        QByteArray bytes = aText.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return mgr.AddCalc(aCalcType, aActive, &buffer);
    }
    TPensoinPlanScriptErrorEvent Handler()
    {
        return [this](TCustomPensionCalcMgr* aSender, const QString& aMsg, bool& aShowError) {
            EXPECT_EQ(aSender, &mgr);
            reported.Messages << aMsg;
            aShowError = reported.Show;
        };
    }
    // The hook's documented variables with aValues in their order, each
    // passed in and read back.
    static TScriptedVariables HookVars(TCustomPensionCalcTypes aHook, const std::vector<Value>& aValues)
    {
        const QStringList& names = CustomPensionCalcHook(aHook)->Variables;
        EXPECT_EQ(names.size(), static_cast<qsizetype>(aValues.size())) << aHook;
        TScriptedVariables out(std::min<std::size_t>(aValues.size(), names.size()));
        for (std::size_t i = 0; i < out.size(); ++i)
            SetScriptedVariable(out[i], names[static_cast<qsizetype>(i)], aValues[i], true, false);
        return out;
    }
    static Value Get(const TScriptedVariables& aVars, const QString& aName)
    {
        for (const TScriptedVariable& v : aVars)
            if (v.Name == aName)
                return v.Value;
        ADD_FAILURE() << "no variable " << aName.toStdString();
        return Value();
    }
    void ExpectIdle()
    {
        EXPECT_FALSE(mgr.Calculating());
        for (int hook = 0; hook <= cpcConfigPrompts; ++hook)
            EXPECT_FALSE(mgr.RunningScript(static_cast<TCustomPensionCalcTypes>(hook))) << hook;
    }

    TTestPlan plan;
    TCustomPensionCalcMgr mgr{&plan};
    TReported reported;
};

}   // namespace

// Every hook that documents variables gets them in and returns them, with
// its test script.
TEST_F(CustomPensionCalcTest, DocumentedVariablesGoInAndComeBack)
{
    // The values in the order of the hook's documented variables.
    struct TCase
    {
        TCustomPensionCalcTypes Hook;
        std::vector<Value> In;
        QString Out;
        double Expected;
    };
    const Value may2031 = Value::Date(DateOf(2031, 5, 1)), dec2031 = Value::Date(DateOf(2031, 12, 1));
    const TCase cases[] = {
        {cpcOverrideCrediting, {Value(1)}, u"aMonthsAdj"_s, 4},
        // Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge:
        // cut to 4% of 200,000 in the third year before 65, not from 65.
        {cpcAfterRequestFunds, {may2031, 12000.0, 12000.0, 200000.0, 0, 3, 61.5}, u"Granted"_s, 8000},
        {cpcAfterRequestFunds, {may2031, 12000.0, 12000.0, 200000.0, 0, 3, 65}, u"Granted"_s, 12000},
        // Date, Requested, Granted, Balance: up to half the balance, none in
        // December.
        {cpcAfterReRequestFunds, {may2031, 9000.0, 0.0, 10000.0}, u"Granted"_s, 5000},
        {cpcAfterReRequestFunds, {dec2031, 900.0, 900.0, 10000.0}, u"Granted"_s, 0},
        // aDate, aYOS, aAge, aEEContrib, aEROutsideContrib, aPaycheckSalary,
        // aYTDSalary, aERDeposit: half of 300 (150) is capped at 3% of 4,000
        // (120), plus 1% (40) from ten years of service, less 25 paid outside.
        {cpcDCOverrideERContrib, {may2031, 12.0, 48.0, 300.0, 25.0, 4000.0, 40000.0, 0.0}, u"aERDeposit"_s, 135},
        // aAnnualComp, aDOE, aDOB, aCurrYOS, aContrib: 9% from twenty years,
        // 7% for those hired before 2000.
        {cpcOverrideContrib,
         {60000.0, Value::Date(DateOf(2004, 7, 1)), Value::Date(DateOf(1980, 1, 15)), 21.0, 0.0},
         u"aContrib"_s,
         5400},
        {cpcOverrideContrib,
         {60000.0, Value::Date(DateOf(1998, 7, 1)), Value::Date(DateOf(1970, 1, 15)), 27.0, 0.0},
         u"aContrib"_s,
         4200},
    };
    for (const TCase& c : cases)
    {
        TCustomPensionCalcMgr one(&plan);
        QByteArray text = PlanScript(CustomPensionCalcTypesNames().Find(c.Hook)->Identifier + u".pas"_s).toUtf8();
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_NE(one.AddCalc(c.Hook, true, &buffer), nullptr);
        TScriptedVariables vars = HookVars(c.Hook, c.In);
        QStringList messages;
        one.RunScript(c.Hook, vars, [&](TCustomPensionCalcMgr*, const QString& aMsg, bool&) { messages << aMsg; });
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_NEAR(Get(vars, c.Out).ToDouble(), c.Expected, 1e-9) << c.Hook << " " << c.Out.toStdString();
    }
}

TEST_F(CustomPensionCalcTest, AfterRequestFundsSetsTheStatusOnlyWhenItCuts)
{
    Add(cpcAfterRequestFunds, PlanScript(u"cpcAfterRequestFunds.pas"_s));
    // Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge.
    TScriptedVariables vars = HookVars(cpcAfterRequestFunds, {0.0, 100.0, 100.0, 1000.0, 7, 1, 60});
    // Only what the caller asks back is written back.
    vars[3].Return = false;
    mgr.RunScript(cpcAfterRequestFunds, vars, Handler());
    EXPECT_EQ(Get(vars, u"Granted"_s).ToDouble(), 40.0);
    EXPECT_EQ(Get(vars, u"Status"_s).ToInt(), 1);
    EXPECT_EQ(Get(vars, u"Balance"_s).ToDouble(), 1000.0);
    // An object added after the first run makes the script compile again,
    // with its globals in other places: the values still reach them.
    int extra = 0;
    mgr.AddObjectToScript(u"Extra"_s, &extra, u"TObject"_s);
    SetScriptedVariable(vars[2], u"Granted"_s, Value(30.0), true, false);
    mgr.RunScript(cpcAfterRequestFunds, vars, Handler());
    script::ScriptObjects::Unregister(&extra);
    EXPECT_EQ(Get(vars, u"Granted"_s).ToDouble(), 30.0);
    EXPECT_EQ(Get(vars, u"Status"_s).ToInt(), 0);
    EXPECT_TRUE(reported.Messages.isEmpty());
    ExpectIdle();
}

// Every hook runs its own procedure.
TEST_F(CustomPensionCalcTest, EachHookRunsItsProcedure)
{
    for (int hook = 0; hook <= cpcConfigPrompts; ++hook)
    {
        const TCustomPensionCalcHook* row = CustomPensionCalcHook(hook);
        ASSERT_NE(row, nullptr);
        const QString ident = CustomPensionCalcTypesNames().Find(hook)->Identifier;
        // The other procedures are there too, so that the wrong choice shows.
        Add(hook, u"var gv_Ran;\nprocedure Calculate; begin gv_Ran := gv_Ran + '/Calculate'; end;\n"
                  u"procedure InitializePlan; begin gv_Ran := gv_Ran + '/InitializePlan'; end;\n"
                  u"procedure InitializeAccount; begin gv_Ran := gv_Ran + '/InitializeAccount'; end;\n"
                  u"procedure ConfigAct; begin gv_Ran := gv_Ran + '/ConfigAct'; end;\nbegin end."_s);
        mgr.GlobalStore().AddUpdate(u"gv_Ran"_s, Value(ident));
        TScriptedVariables none;
        // Hooks with documented variables check them: pass them all.
        for (const QString& name : row->Variables)
            none.push_back(TScriptedVariable{name, Value(), false, true});
        mgr.RunScript(static_cast<TCustomPensionCalcTypes>(hook), none, Handler());
        EXPECT_EQ(mgr.GlobalStore().GetByName(u"GV_RAN"_s)->Value.ToString(), ident + u"/"_s + row->Procedure);
    }
    EXPECT_EQ(CustomPensionCalcHook(cpcConfigPrompts + 1), nullptr);
    EXPECT_EQ(CustomPensionCalcHook(-1), nullptr);
    EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join(u'\n').toStdString();
}

TEST_F(CustomPensionCalcTest, MissingVariablesAreReportedOncePerHook)
{
    const QString all = PlanScript(u"cpcDCOverrideERContrib.pas"_s);
    const QString noDeposit = PlanScript(u"cpcDCOverrideERContrib-NoDeposit.pas"_s);
    const QString message = u"Error in County Retirement [10000123] script: cpcDCOverrideERContrib [Override Employer "
                            u"Contribution]:  Script missing 1 required global variables. "_s;
    struct TCase
    {
        const QString* Script;
        bool DepositOptional;
        bool Show;
        bool Reported;
        bool Raised;
    };
    const TCase cases[] = {
        {&all, false, true, false, false},
        {&noDeposit, false, true, true, true},
        {&noDeposit, false, false, true, false},   // the handler lets the run go on
        {&noDeposit, true, true, false, false},    // the caller marked it optional
    };
    for (const TCase& c : cases)
    {
        TCustomPensionCalcMgr one(&plan);
        QByteArray text = c.Script->toUtf8();
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        one.AddCalc(cpcDCOverrideERContrib, true, &buffer);
        TScriptedVariables vars = HookVars(cpcDCOverrideERContrib, {0.0, 1.0, 30.0, 100.4, 0.0, 2000.0, 2000.0, -1.0});
        vars.back().Optional = c.DepositOptional;
        QStringList messages;
        const auto handler = [&](TCustomPensionCalcMgr*, const QString& aMsg, bool& aShowError) {
            messages << aMsg;
            aShowError = c.Show;
        };
        bool raised = false;
        try
        {
            one.RunScript(cpcDCOverrideERContrib, vars, handler);
        }
        catch (const Exception& e)
        {
            raised = true;
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(raised, c.Raised);
        EXPECT_EQ(messages, c.Reported ? QStringList{message} : QStringList{});
        if (!raised)
        {
            EXPECT_EQ(Get(vars, u"aEEContrib"_s).ToDouble(), c.Script == &all ? 100.4 : 100.0) << "the script ran";
        }
        // Checked once: the next run neither asks nor raises.
        messages.clear();
        EXPECT_NO_THROW(one.RunScript(cpcDCOverrideERContrib, vars, handler));
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(Get(vars, u"aEEContrib"_s).ToDouble(), c.Script == &all ? 100.4 : 100.0);
        EXPECT_FALSE(one.Calculating());
    }
}

TEST_F(CustomPensionCalcTest, ErrorsNameTheScriptOrIncludeAndTheirOwnLine)
{
    // Line 12 of the include divides by zero.
    QString include;
    for (int line = 1; line < 12; ++line)
        include += u"// include line %1\n"_s.arg(line);
    include += u"function Share(aValue, aParts); begin Result := aValue div aParts; end;"_s;
    TCustomCalctIncludces includes(u"CustomCalcIncludes"_s);
    includes.Add(u"Shares"_s, include);
    QString text = u"var gv_Done;\n{#Shares}\nprocedure Calculate;\nbegin\n  gv_Done := 'during';\n"
                   u"  gv_Done := Share(10, 0);\nend;\nbegin end."_s;
    TCustomPensionCalc* calc = Add(cpcAfterCrediting, QString());
    ASSERT_TRUE(includes.ParseScript(text, &calc->ScriptLineAdjs()));
    calc->Scripter().SetSourceCode(text);

    // Where the engine places the error in the include on its own.
    script::TatScripter alone;
    alone.SetSourceCode(include + u"\nvar x;\nbegin x := Share(1, 0); end."_s);
    ASSERT_TRUE(alone.Compile());
    int row = 0, col = 0;
    try
    {
        alone.Execute();
    }
    catch (const script::EScriptError& e)
    {
        row = e.Row();
        col = e.Col();
    }
    ASSERT_EQ(row, 12);

    mgr.GlobalStore().AddUpdate(u"gv_Done"_s, Value(u"before"_s));
    const QString where = u"A Runtime Exception in pension script [B]County Retirement[/B] [[B]10000123[/B]] in "
                          u"[B]Shares[/B]\" include file (used in [B]After Crediting[/B]). "_s;
    try
    {
        mgr.RunScript(cpcAfterCrediting, Handler());
        FAIL() << "the error was not raised";
    }
    catch (const script::EScriptError& e)
    {
        EXPECT_TRUE(e.Message().startsWith(where + u" Exception: "_s)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(u" Calculation cancelled.\r[B]Line 12, column %1.[/B]"_s.arg(col)))
            << e.Message().toStdString();
        EXPECT_EQ(e.Row(), 12);
        EXPECT_EQ(e.Col(), col);
    }
    ASSERT_EQ(reported.Messages.size(), 1);
    EXPECT_FALSE(reported.Messages[0].contains(u"[B]"_s));
    EXPECT_TRUE(reported.Messages[0].startsWith(u"A Runtime Exception in pension script \"County Retirement\" "
                                                u"[\"10000123\"] in \"Shares\"\" include file"_s));
    EXPECT_TRUE(mgr.ErrorFlag());
    EXPECT_EQ(mgr.CurrentScript(), calc) << "the current script is the one saved before the run";
    ExpectIdle();
    // The failed run stored nothing.
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_Done"_s)->Value.ToString(), u"before"_s);

    // A compile error in the script's own text, after the include: its own line.
    TCustomPensionCalcMgr other(&plan);
    QString broken = u"{#Shares}\nprocedure Calculate;\nbegin\n  Undeclared := 1;\nend;\nbegin end."_s;
    QByteArray empty;
    QBuffer none(&empty);
    none.open(QIODevice::ReadOnly);
    TCustomPensionCalc* second = other.AddCalc(cpcBeginCalculate, true, &none);
    ASSERT_TRUE(includes.ParseScript(broken, &second->ScriptLineAdjs()));
    second->Scripter().SetSourceCode(broken);
    QStringList shown;
    other.RunScript(cpcBeginCalculate, [&](TCustomPensionCalcMgr*, const QString& aMsg, bool& aShowError) {
        shown << aMsg;
        aShowError = false;   // shown to the agent; the calculation goes on
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(u"A Compile Time Exception in pension script \"County Retirement\" "
                                    u"[\"10000123\"] in \"Begin Calculate\" script.  Exception: "_s))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"Undeclared"_s));
    EXPECT_TRUE(shown[0].endsWith(u"Calculation cancelled.\r\"Line 4, column 3.\""_s)) << shown[0].toStdString();
    EXPECT_TRUE(other.ErrorFlag());
    EXPECT_FALSE(other.Calculating());
}

TEST_F(CustomPensionCalcTest, AHandledRuntimeErrorLetsTheCalculationGoOn)
{
    Add(cpcBeginCalculate, u"var gv_Step: Integer;\nprocedure Calculate;\nbegin\n  gv_Step := 1;\n"
                           u"  gv_Step := gv_Step div (gv_Step - 1);\nend;\nbegin end."_s);
    Add(cpcAfterCrediting, u"var gv_Step: Integer;\nprocedure Calculate; begin gv_Step := gv_Step + 10; end;\n"
                           u"begin end."_s);
    reported.Show = false;
    mgr.RunScript(cpcBeginCalculate, Handler());
    ASSERT_EQ(reported.Messages.size(), 1);
    EXPECT_TRUE(reported.Messages[0].contains(u"in \"Begin Calculate\" script"_s));
    EXPECT_TRUE(reported.Messages[0].contains(u"Calculation cancelled.\r\"Line 5, column "_s))
        << reported.Messages[0].toStdString();
    EXPECT_TRUE(mgr.ErrorFlag());
    ExpectIdle();
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_Step"_s), nullptr) << "a failed run stores nothing";
    mgr.RunScript(cpcAfterCrediting, Handler());
    EXPECT_FALSE(mgr.ErrorFlag());
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_Step"_s)->Value.ToInt(), 10);
    EXPECT_EQ(reported.Messages.size(), 1);
}

TEST_F(CustomPensionCalcTest, GlobalsSurviveFromInitializePlanToLaterHooks)
{
    Add(cpcInitPensionPlan, PlanScript(u"cpcInitPensionPlan.pas"_s));
    auto* inflation = dynamic_cast<TCustomPensionInflationCalc*>(
        Add(cpcOverrideInflation, PlanScript(u"cpcOverrideInflation.pas"_s)));
    ASSERT_NE(inflation, nullptr);
    mgr.RunScript(cpcInitPensionPlan, Handler());
    // Shared whatever the case of the prefix; the constant stays the script's.
    EXPECT_EQ(mgr.ByType(cpcInitPensionPlan, true)->RequiredGlobals(), (QStringList{u"gv_COLARate"_s, u"GV_Steps"_s}));
    ASSERT_NE(mgr.GlobalStore().GetByName(u"gv_colarate"_s), nullptr);
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_Version"_s), nullptr);

    double value = 1000;
    for (int step = 1; step <= 3; ++step)
    {
        inflation->PreviousValue = value;
        mgr.RunScript(cpcOverrideInflation, Handler());
        value *= 1.025;
        EXPECT_DOUBLE_EQ(inflation->Value, value);
        EXPECT_EQ(inflation->COLAEventCount, step);
        EXPECT_EQ(inflation->COLARate, 0.025);
    }
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"GV_STEPS"_s)->Value.ToInt(), 3);
    EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join(u'\n').toStdString();

    // Clear empties the store and the scripts.
    mgr.Clear();
    EXPECT_EQ(mgr.GlobalStore().Count(), 0);
    EXPECT_EQ(mgr.ScriptCount(), 0);
}

TEST_F(CustomPensionCalcTest, OnlyActiveFirstScriptsAreFoundAndRun)
{
    EXPECT_EQ(mgr.AddCalc(cpcConfigPrompts + 1, true, nullptr), nullptr);
    EXPECT_EQ(mgr.ScriptCount(), 0);
    TCustomPensionCalc* off =
        Add(cpcAfterCrediting, u"var gv_A; procedure Calculate; begin gv_A := 1; end; begin end."_s, false);
    Add(cpcAfterCrediting, u"var gv_A; procedure Calculate; begin gv_A := 2; end; begin end."_s);
    TCustomPensionCalc* fas = Add(cpcAfterFAS, u"var gv_B; procedure Calculate; begin gv_B := 3; end; begin end."_s);
    EXPECT_EQ(mgr.CurrentScript(), fas) << "the script last added";
    EXPECT_EQ(mgr.Count(), 2);
    EXPECT_EQ(mgr.Items(cpcAfterCrediting), off);
    EXPECT_EQ(mgr.ByType(cpcAfterCrediting, true), nullptr) << "the first script of a hook is the only one";
    EXPECT_FALSE(mgr.Active(cpcAfterCrediting));
    EXPECT_FALSE(mgr.HasRetirementScripting());
    mgr.RunScript(cpcAfterCrediting, Handler());
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_A"_s), nullptr) << "a disabled script does not run";
    EXPECT_TRUE(mgr.Active(cpcAfterFAS));
    EXPECT_FALSE(mgr.Active(cpcAfterRequestFunds)) << "a hook without a script";
    mgr.EnableAll();
    EXPECT_TRUE(mgr.Active(cpcAfterCrediting));
    mgr.RunScript(cpcAfterCrediting, Handler());
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_A"_s)->Value.ToInt(), 1);
    EXPECT_EQ(mgr.Count(), 3);
    Add(cpcOverrideInflation, QString(), false);
    EXPECT_FALSE(mgr.Active(cpcOverrideInflation));
    EXPECT_FALSE(mgr.HasRetirementScripting());
    mgr.Items(cpcOverrideInflation)->SetActive(true);
    EXPECT_TRUE(mgr.Active(cpcOverrideInflation)) << "a script switched on later";
    EXPECT_TRUE(mgr.HasRetirementScripting());
    // The scripts share one copy of their libraries.
    EXPECT_NE(mgr.ByIndex(0)->Scripter().FindLibrary(u"Math"_s), nullptr);
    EXPECT_EQ(mgr.ByIndex(0)->Scripter().FindLibrary(u"Math"_s), mgr.ByIndex(3)->Scripter().FindLibrary(u"Math"_s));
    EXPECT_EQ(mgr.ByIndex(4), nullptr);

    // A copy of the list keeps classes, hooks, Active and the inflation
    // values, not the text.
    TCustomPensionCalcs source;
    source.push_back(std::make_unique<TCustomPensionCalc>(cpcAfterFAS, nullptr, nullptr, nullptr, true));
    auto inflation =
        std::make_unique<TCustomPensionInflationCalc>(cpcOverrideInflation, nullptr, nullptr, nullptr, false);
    inflation->Age = 70.5;
    inflation->Date = 46000;
    source.push_back(std::move(inflation));
    source[0]->Scripter().SetSourceCode(u"begin end."_s);
    TCustomPensionCalcs copy;
    copy.Assign(source);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0]->CalcType(), cpcAfterFAS);
    EXPECT_TRUE(copy[0]->Active());
    EXPECT_TRUE(copy[0]->Scripter().SourceCode().isEmpty());
    const auto* copied = dynamic_cast<const TCustomPensionInflationCalc*>(copy[1].get());
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->Active());
    EXPECT_EQ(copied->Age, 70.5);
    EXPECT_EQ(copied->Date, 46000);
    EXPECT_TRUE(fas->ScriptContains(u"GV_b := 3"_s));
}

namespace {

// A host object whose method starts hooks of the plan from inside a script.
class THookStarter
{
public:
    TCustomPensionCalcMgr* Mgr = nullptr;
    bool SawRunning = false;
    void Start(int aCalcType)
    {
        SawRunning = Mgr->RunningScript(cpcBeginCalculate);
        Mgr->RunScript(static_cast<TCustomPensionCalcTypes>(aCalcType), nullptr);
    }
};

}   // namespace

TEST_F(CustomPensionCalcTest, AHookStartedFromItsOwnRunDoesNotRunAgain)
{
    // Begin Calculate counts its runs and starts itself and After Crediting.
    TCustomPensionCalc* begin = Add(cpcBeginCalculate, u"var gv_Runs, gv_Other;\nprocedure Calculate;\nbegin\n"
                                                       u"  gv_Runs := gv_Runs + 1;\n  Starter.Start(15);\n"
                                                       u"  Starter.Start(1);\nend;\nbegin end."_s);
    Add(cpcAfterCrediting, u"var gv_Other;\nprocedure Calculate; begin gv_Other := 'nested'; end;\nbegin end."_s);
    THookStarter starter;
    starter.Mgr = &mgr;
    script::TatClass& c = begin->Scripter().DefineClass<THookStarter>(u"THookStarter"_s);
    c.AddMethod(u"Start"_s, &THookStarter::Start, u"aCalcType: Integer"_s);
    mgr.AddObjectToScript(u"Starter"_s, &starter, u"THookStarter"_s);
    mgr.GlobalStore().AddUpdate(u"gv_Runs"_s, Value(0));
    mgr.RunScript(cpcBeginCalculate, Handler());
    script::ScriptObjects::Unregister(&starter);
    EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(starter.SawRunning);
    EXPECT_EQ(mgr.GlobalStore().GetByName(u"gv_Runs"_s)->Value.ToInt(), 1);
    // The nested script of the other hook ran; the outer run then stored
    // its own copy of the shared global, as it had it.
    EXPECT_EQ(mgr.ByType(cpcAfterCrediting, true)->Scripter().GetVariable(u"gv_Other"_s).ToString(), u"nested"_s);
    ExpectIdle();
}
