// Whole small scripts of each kind the program runs: a plan hook working on
// shared globals, a tax-table routine adjusting the paycheck being taxed,
// and a custom-prompt screen's main block.
#include "ScriptTestUtil.h"

#include "platform/script/ScriptBinding.h"

using namespace script;
using namespace script::test;

namespace {

struct TPerson
{
    double Age() const { return FAge; }
    Currency Salary() const { return FSalary; }
    void SetBenefit(double v) { FBenefit = v; }
    double Benefit() const { return FBenefit; }
    double FAge = 62;
    Currency FSalary = Currency(80000);
    double FBenefit = 0;
};

struct TTaxedPaycheck
{
    Currency Gross() const { return FGross; }
    Currency Withholding() const { return FWithholding; }
    void SetWithholding(Currency v) { FWithholding = v; }
    int FilingStatus() const { return FStatus; }
    void AddAdjustment(const QString& aName, Currency aAmount) { FAdjustments << aName + "=" + aAmount.ToString(); }
    Currency FGross = Currency(2500);
    Currency FWithholding = Currency(300);
    int FStatus = 1;
    QStringList FAdjustments;
};

struct TPromptScreen
{
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    bool Visible(const QString& aName) const { return !FHidden.contains(aName); }
    void SetVisible(const QString& aName, bool v)
    {
        if (v)
            FHidden.removeAll(aName);
        else if (!FHidden.contains(aName))
            FHidden << aName;
    }
    QString FCaption;
    QStringList FHidden;
};

void DefineModel(TatScripter& s)
{
    TatClass& p = s.DefineClass<TPerson>("TPerson");
    p.AddProperty("Age", &TPerson::Age);
    p.AddProperty("Salary", &TPerson::Salary);
    p.AddProperty("Benefit", &TPerson::Benefit, &TPerson::SetBenefit);
    TatClass& t = s.DefineClass<TTaxedPaycheck>("TTaxedPaycheck");
    t.AddProperty("Gross", &TTaxedPaycheck::Gross);
    t.AddProperty("Withholding", &TTaxedPaycheck::Withholding, &TTaxedPaycheck::SetWithholding);
    t.AddProperty("FilingStatus", &TTaxedPaycheck::FilingStatus);
    t.AddMethod("AddAdjustment", &TTaxedPaycheck::AddAdjustment, "aName: string; aAmount: currency");
    TatClass& c = s.DefineClass<TPromptScreen>("TPromptScreen");
    c.AddProperty("Caption", &TPromptScreen::Caption, &TPromptScreen::SetCaption);
    c.AddProperty("Visible", &TPromptScreen::Visible, &TPromptScreen::SetVisible);
}

}   // namespace

TEST(ScriptScenario, PlanHookReadsAndWritesSharedGlobals)
{
    TatScripter s;
    s.AddLibrary("Math");
    s.AddLibrary("SysUtils");
    DefineModel(s);
    TPerson person;
    s.AddObject("Person", &person, "TPerson");
    s.SetSourceCode("var\n"
                    "  gv_Runs: Integer;\n"
                    "  gv_Total: Double;\n"
                    "\n"
                    "procedure CalcBenefit;\n"
                    "var Factor: Double;\n"
                    "begin\n"
                    "  gv_Runs := gv_Runs + 1;\n"
                    "  if Person.Age >= 65 then Factor := 0.02\n"
                    "  else if Person.Age >= 60 then Factor := 0.02 - (65 - Person.Age) * 0.001\n"
                    "  else Factor := 0;\n"
                    "  Person.Benefit := RoundTo(Person.Salary * Factor, -2);\n"
                    "  gv_Total := gv_Total + Person.Benefit;\n"
                    "end;\n");
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    // The host loads the shared values before the run and stores them after it.
    s.SetVariable("gv_Runs", Value(4));
    s.SetVariable("gv_Total", Value(100.0));
    s.ExecuteSubroutine("CalcBenefit");
    EXPECT_DOUBLE_EQ(person.FBenefit, 1360.0);   // 80000 x 0.017
    EXPECT_EQ(s.GetVariable("gv_Runs").ToInt(), 5);
    EXPECT_DOUBLE_EQ(s.GetVariable("gv_Total").ToDouble(), 1460.0);
    person.FAge = 66;
    s.ExecuteSubroutine("CalcBenefit");
    EXPECT_DOUBLE_EQ(person.FBenefit, 1600.0);
    ScriptObjects::Unregister(&person);
}

TEST(ScriptScenario, TaxTableRoutineAdjustsThePaycheck)
{
    TatScripter s;
    DefineModel(s);
    TTaxedPaycheck pay;
    s.AddObject("Taxes", &pay, "TTaxedPaycheck");
    s.SetSourceCode("const\n"
                    "  fsSingle = 1;\n"
                    "  fsMarried = 2;\n"
                    "\n"
                    "procedure BeforeCalculate;\n"
                    "var Extra: Currency;\n"
                    "begin\n"
                    "  case Taxes.FilingStatus of\n"
                    "    fsSingle: Extra := Taxes.Gross * 0.01;\n"
                    "    fsMarried: Extra := 0;\n"
                    "  else\n"
                    "    raise Exception.Create('Unknown filing status ' + IntToStr(Taxes.FilingStatus));\n"
                    "  end;\n"
                    "  if Extra > 0 then begin\n"
                    "    Taxes.Withholding := Taxes.Withholding + Extra;\n"
                    "    Taxes.AddAdjustment('State surcharge', Extra);\n"
                    "  end;\n"
                    "end;\n");
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    s.ExecuteSubroutine("BeforeCalculate");
    EXPECT_EQ(pay.FWithholding, Currency(325));
    EXPECT_EQ(pay.FAdjustments, QStringList({"State surcharge=25"}));
    pay.FStatus = 7;
    try
    {
        s.ExecuteSubroutine("BeforeCalculate");
        FAIL();
    }
    catch (const EScriptError& e)
    {
        EXPECT_EQ(e.Message(), "Unknown filing status 7");
        EXPECT_EQ(e.Row(), 12);
        EXPECT_EQ(e.Col(), 5);
    }
    ScriptObjects::Unregister(&pay);
}

TEST(ScriptScenario, ScreenScriptMainBlock)
{
    TatScripter s;
    s.AddLibrary("Classes");
    s.AddLibrary("StrUtils");
    DefineModel(s);
    TPromptScreen screen;
    s.AddObject("Screen", &screen, "TPromptScreen");
    s.AddVariable("Answer", Value("Yes, lump sum"));
    RunOk(s, "uses SysUtils;\n"
             "var Parts: TStringList; i: Integer;\n"
             "begin\n"
             "  Parts := TStringList.Create;\n"
             "  try\n"
             "    Parts.CommaText := 'Spouse,Beneficiary,Survivor';\n"
             "    for i := 0 to Parts.Count - 1 do\n"
             "      Screen.Visible[Parts[i]] := not StartsText('Yes', Answer) or (i = 0);\n"
             "    Screen.Caption := Format('%s options (%d)', [UpperCase(LeftStr(Answer, 3)), Parts.Count]);\n"
             "  finally\n"
             "    Parts.Free;\n"
             "  end;\n"
             "end.");
    EXPECT_EQ(screen.FCaption, "YES options (3)");
    EXPECT_EQ(screen.FHidden, QStringList({"Beneficiary", "Survivor"}));
    ScriptObjects::Unregister(&screen);
}
