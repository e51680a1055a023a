#include "paycheck/tests/TaxTablesTestSupport.h"

#include "core/IUi.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using script::EScriptError;
using script::TatScripter;

namespace {

void RegisterTaxLibraries()
{
    RegisterScriptedFunctionsLibrary();
    RegisterPromptCustomValuesLibrary();
    RegisterTaxCalcClassLibrary();
}

// A kind-1 scripter that runs aSource and gives the value of variable "r".
script::Value RunTaxScript(const QString& aSource)
{
    TatScripter s;
    script::AddScriptLibraries(s, script::skTaxTable);
    s.SetSourceCode(aSource);
    if (!s.Compile())
        throw EScriptError(s.LastError().Message, s.LastError().Row, s.LastError().Col);
    s.Execute();
    return s.GetVariable(u"r"_s);
}

class TaxCalcLibrary : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTaxLibraries(); }
};

TEST_F(TaxCalcLibrary, BracketsSortAndReportTheirAppendedPosition)
{
    const script::Value r =
        RunTaxScript(u"var r, l, b, i;\n"
                     u"begin\n"
                     u"  l := TTaxBrackets.Create;\n"
                     u"  r := '';\n"
                     u"  b := TTaxBracket.Create(1, 0, 1000, 0, 10, 0); r := r + IntToStr(l.Add(b)); b.Free;\n"
                     u"  b := TTaxBracket.Create(2, 1000, -1, 1000, 20, 100); r := r + IntToStr(l.Add(b)); b.Free;\n"
                     u"  b := TTaxBracket.Create(3, 0, 500, 0, 5, 0); r := r + IntToStr(l.Add(b)); b.Free;\n"
                     u"  r := r + '|' + l.HighCommaText + '|' + FloatToStr(l.TaxBracketByID[2].Subtract);\n"
                     u"  if l.TaxBracketByID[9] = nil then r := r + '|none';\n"
                     u"  l.Free;\n"
                     u"end."_s);
    EXPECT_EQ(r.ToString(), u"012|500\r\n1000\r\n-1\r\n|1000|none"_s);
}

TEST_F(TaxCalcLibrary, BracketValuesFromCreate)
{
    const script::Value r = RunTaxScript(
        u"var r, b, o;\n"
        u"begin\n"
        u"  b := TTaxBracket.Create(1, 0, 10000, 0, 10, 0);\n"
        u"  o := TTaxBracket.Create(2, 10000, -1, 10000, 37, 500);\n"
        u"  r := FloatToStr(b.BracketTaxable) + ' ' + FloatToStr(b.PercentUse) + ' ' + FloatToStr(b.BracketTax) + ' ' +\n"
        u"       FloatToStr(o.BracketTaxable) + ' ' + FloatToStr(o.Add);\n"
        u"  b.Free; o.Free;\n"
        u"end."_s);
    EXPECT_EQ(r.ToString(), u"10000 0.1 1000 -1 500"_s);
}

TEST_F(TaxCalcLibrary, StatusesByAbbreviationAndLists)
{
    const script::Value r = RunTaxScript(
        u"var r, y, s, l;\n"
        u"begin\n"
        u"  y := TTaxYear.Create(1, '2024');\n"
        u"  s := y.Statuses.Add(1); s.StatusName := 'Single'; s.StatusAbbr := 'X';\n"
        u"  s := y.Statuses.Add(2); s.StatusName := 'Married1'; s.StatusAbbr := 'M1'; s.Visible := False;\n"
        u"  l := TStringList.Create;\n"
        u"  y.Statuses.GetStatusList(l); r := l.CommaText;\n"
        u"  y.Statuses.GetStatusAbbrList(l, True); r := r + '|' + l.CommaText;\n"
        u"  r := r + '|' + y.Statuses.StatusByAbbr['m1'].StatusName + '|' + y.Statuses.StatusByAbbr['single'].StatusAbbr;\n"
        u"  if y.Statuses.StatusByAbbr['S'] = nil then r := r + '|nil';\n"
        u"  r := r + '|' + y.Statuses.DefaultStatus.StatusName;\n"
        u"  l.Free; y.Free;\n"
        u"end."_s);
    EXPECT_EQ(r.ToString(), u"Single|X,M1|Married1|X|nil|Single"_s);
}

TEST_F(TaxCalcLibrary, StatusTaxDueFromAScript)
{
    const script::Value r = RunTaxScript(
        u"var r, s, t, n, b;\n"
        u"begin\n"
        u"  s := TTaxStatus.Create(7);\n"
        u"  s.Deduction := 1500; s.Allowance := 300;\n"
        u"  b := TTaxBracket.Create(1, 0, 10000, 0, 10, 0); s.TaxBrackets.Add(b); b.Free;\n"
        u"  b := TTaxBracket.Create(2, 10000, -1, 10000, 20, 1000); s.TaxBrackets.Add(b); b.Free;\n"
        u"  t := TTaxedPaycheckTiers.Create; n := TStringList.Create;\n"
        u"  r := FloatToStr(s.GetTaxDue(t, False, 14100, 2, 0, n)) + ' ' + FloatToStr(s.TaxableIncome) + ' ' +\n"
        u"       IntToStr(t.Count) + ' ' + IntToStr(t.BracketIndex) + ' ' + IntToStr(n.Count) + ' ' + FloatToStr(s.TaxBrackets[1].Add);\n"
        u"  r := r + ' ' + FloatToStr(s.GetTaxDue(t, True, 14100, 2, 0, nil));\n"
        u"  t.Free; n.Free; s.Free;\n"
        u"end."_s);
    // 14,100 - (2 x 300 + 1,500) = 12,000: 1,000 + 20% x 2,000; on the Form
    // 1040 table nothing is taken off: 1,000 + 20% x 4,100.
    EXPECT_EQ(r.ToString(), u"1400 12000 2 1 2 1000 1820"_s);
}

TEST_F(TaxCalcLibrary, AYearAddedToATableBelongsToIt)
{
    const script::Value r =
        RunTaxScript(u"var r, t, y;\n"
                     u"begin\n"
                     u"  t := TTaxTable.Create(500);\n"
                     u"  y := TTaxYear.Create(5, '2030');\n"
                     u"  r := IntToStr(t.Years.Add(y)) + ' ' + t.Years.YearByID[5].Description + ' ' +\n"
                     u"       t.DefaultYear.Description + ' ' + IntToStr(t.Years.ActiveYearID);\n"
                     u"  t.Free;\n"
                     u"end."_s);
    EXPECT_EQ(r.ToString(), u"0 2030 2030 5"_s);
}

TEST_F(TaxCalcLibrary, TiersAndTheirBracketOutOfRange)
{
    const script::Value r =
        RunTaxScript(u"var r, t;\n"
                     u"begin\n"
                     u"  t := TTaxedPaycheckTiers.Create;\n"
                     u"  t.Add(100, 10, 100, 100, 10); t.Add(-1, 20, -1, 300, 60);\n"
                     u"  t.BracketIndex := 1;\n"
                     u"  r := FloatToStr(t.TaxBracket.PercentOfIncome) + ' ' + FloatToStr(t.TotalTaxation) + ' ' +\n"
                     u"       FloatToStr(t.TopIncomeBracket.Taxes);\n"
                     u"  t.Clear;\n"
                     u"  try\n"
                     u"    r := r + FloatToStr(t.TaxBracket.Rate);\n"
                     u"  except\n"
                     u"    r := r + ' failed';\n"
                     u"  end;\n"
                     u"  t.Free;\n"
                     u"end."_s);
    EXPECT_EQ(r.ToString(), u"75 70 60 failed"_s);
}

TEST_F(TaxCalcLibrary, TheProgramsTablesAndConstants)
{
    TTaxTables tables;
    SetTaxTables(&tables);
    auto* hidden = new TTaxTable(142);
    hidden->Visible = false;
    hidden->RetirectID = 116;
    hidden->TableName = u"Ohio: Percentage Method"_s;
    tables.Add(hidden);
    const script::Value r = RunTaxScript(
        u"var r;\n"
        u"begin\n"
        u"  r := IntToStr(TaxTables.ValidTaxTableID(142)) + ' ' + TaxTables.TaxTableByID[142].TableName +\n"
        u"       ' ' + IntToStr(clState) + IntToStr(clStatus) + ' ' + IntToStr(TaxTables.RemoveByID(142));\n"
        u"end."_s);
    EXPECT_EQ(r.ToString(), u"116 Ohio: Percentage Method 01 0"_s);
    EXPECT_TRUE(tables.IsEmpty());
    SetTaxTables(nullptr);
}

TEST_F(TaxCalcLibrary, ResultsOutsideACalculationRaiseTheModelsMessages)
{
    TTaxTables tables;
    AddTestFederalTable(tables);
    SetTaxTables(&tables);
    struct Case
    {
        QString Statement;
        QString Message;
    };
    const Case cases[] = {
        {u"p.TaxDue := 5"_s, u"Not allowed to assign tax bracket. For internal use only"_s},
        {u"p.TaxableIncome := 5"_s, u"Unable to set taxable income for paycheck. This can only be done via script."_s},
    };
    for (const Case& c : cases)
    {
        try
        {
            RunTaxScript(u"var r, p;\nbegin\n  p := TTaxedPaycheck.Create(TaxTables);\n  try\n    "_s + c.Statement +
                         u";\n  finally\n    p.Free;\n  end;\nend."_s);
            ADD_FAILURE() << c.Statement.toStdString() << " did not fail";
        }
        catch (const EScriptError& e)
        {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.Message().toStdString();
        }
    }
    // A paycheck made by a script calculates like any other.
    const script::Value r = RunTaxScript(
        u"var r, p;\n"
        u"begin\n"
        u"  p := TTaxedPaycheck.Create(TaxTables);\n"
        u"  p.SetValues(88, 30000, 'M', False, True, 0, 0, 0, 0, 0, 26, nil);\n"
        u"  r := FloatToStr(p.TaxDue) + ' ' + FloatToStr(p.TaxBracket) + ' ' + IntToStr(p.Brackets.Count) + ' ' + p.TableName;\n"
        u"  p.Free;\n"
        u"end."_s);
    EXPECT_EQ(r.ToString(), u"1616 12 4 Federal Withholding"_s);
    SetTaxTables(nullptr);
}

// ------------------------------------------------- scripts around a calculation

class TaxScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTaxLibraries();
        FFormer = SetUi(&FUi);
        FTable = AddTestFederalTable(FTables);
        FYear = FTable->Years().First();
        FMarried = FYear->Statuses().First();
    }
    void TearDown() override { SetUi(FFormer); }

    Currency TaxDueAt(double aIncome)
    {
        FPaycheck = std::make_unique<TTaxedPaycheck>(FTables);
        FPaycheck->SetValues(88, Currency(aIncome), u"M"_s, false, true, {}, {}, {}, 0, 0, 26, nullptr);
        return FPaycheck->TaxDue();
    }

    TScriptedUi FUi;
    IUi* FFormer = nullptr;
    TTaxTables FTables;
    TTaxTable* FTable = nullptr;
    TTaxYear* FYear = nullptr;
    TTaxStatus* FMarried = nullptr;
    std::unique_ptr<TTaxedPaycheck> FPaycheck;
};

TEST_F(TaxScripts, FinishedInBeforeCalculateKeepsWhatTheScriptSet)
{
    struct Case
    {
        QString Body;
        double TaxDue;
    };
    const Case cases[] = {
        {u"Taxes.TaxDue := 123.456; aFinished := True;"_s, 123.46},
        {u"aFinished := True;"_s, 0},
        {u"Taxes.TaxDue := -5; aFinished := True;"_s, 0},
    };
    for (const Case& c : cases)
    {
        FYear->SetScriptText(u"var aFinished: Boolean;\nprocedure BeforeCalculate;\nbegin\n  "_s + c.Body +
                             u"\nend;\nbegin\nend."_s);
        EXPECT_EQ(TaxDueAt(30000), Currency(c.TaxDue)) << c.Body.toStdString();
        const QStringList& notes = FPaycheck->Notations();
        ASSERT_GE(notes.size(), 2);
        EXPECT_EQ(notes[notes.size() - 2], u"Tax calculation completed in Tax Year script \"BeforeCalculate\""_s);
        EXPECT_TRUE(notes.last().startsWith(u"Tax Due: $"_s));
        EXPECT_TRUE(notes.contains(u"<TAX YEAR SCRIPTING>"_s));
        EXPECT_EQ(FPaycheck->Brackets().Count(), 0);
    }
}

TEST_F(TaxScripts, StatusScriptsChangeInputsAndResults)
{
    FMarried->SetScriptText(
        u"var aFinished: Boolean;\n"
        u"procedure BeforeCalculate;\nbegin\n  Taxes.Income := Taxes.Income - 3800;\nend;\n"
        u"procedure AfterCalculate;\nbegin\n  Taxes.TaxableIncome := 1;\n  Taxes.TaxDue := Taxes.TaxDue + 0.5;\nend;\n"
        u"begin\nend."_s);
    EXPECT_EQ(TaxDueAt(30000), Currency(1160.5));
    EXPECT_EQ(FPaycheck->TaxableIncome(), Currency(1));
    EXPECT_EQ(FPaycheck->Income(), Currency(26200));
    EXPECT_FALSE(FMarried->RunningScript());
}

TEST_F(TaxScripts, OnlyMultiLineYearScriptsRunWhileStatusScriptsAlwaysCompile)
{
    // Without "aFinished" a script never ends the calculation early.
    FYear->SetScriptText(u"procedure BeforeCalculate; begin Taxes.Income := 0; end; begin end."_s);
    EXPECT_EQ(TaxDueAt(30000), Currency(1616));
    EXPECT_FALSE(FYear->HasScripting());

    FYear->SetScriptText(u"procedure BeforeCalculate;\nbegin\n  Taxes.Income := 0;\nend;\nbegin\nend."_s);
    EXPECT_EQ(TaxDueAt(30000), Currency(0));
    EXPECT_TRUE(FYear->HasScripting());

    FYear->SetScriptText(QString());
    FMarried->SetScriptText(u"procedure BeforeCalculate; begin Taxes.Income := 14600; end; begin end."_s);
    EXPECT_EQ(TaxDueAt(30000), Currency(0));
}

TEST_F(TaxScripts, CompileErrorsAreShownAndRaised)
{
    FYear->SetScriptText(
        u"var aFinished: Boolean;\nprocedure BeforeCalculate;\nbegin\n  Taxes.Income := NoSuchThing;\nend;\nbegin\nend."_s);
    try
    {
        TaxDueAt(30000);
        FAIL() << "a script that does not compile ran";
    }
    catch (const EScriptError& e)
    {
        EXPECT_EQ(e.Row(), 4);
        EXPECT_TRUE(FYear->ScriptErrorFlag());
        EXPECT_EQ(FYear->ScriptErrorMessage(),
                  u"A compiler exception occurred in the Tax Year script in the  method (ID: 1; Description: 2024). "
                  u"Line 4, Character %1: %2"_s.arg(QString::number(e.Col()), e.Message()));
        ASSERT_EQ(FUi.Errors.size(), 1);
        EXPECT_EQ(FUi.Errors.first(), u"Compiler Exception in TMS Tax Year|"_s + FYear->ScriptErrorMessage());
    }
    // The paycheck is clean with what it reached.
    EXPECT_FALSE(FPaycheck->Dirty());
    EXPECT_EQ(FPaycheck->Notations().last(), u"Tax Due: $0.00"_s);

    FYear->SetScriptText(QString());
    FMarried->StatusName = u"Married"_s;
    FMarried->SetScriptText(u"procedure BeforeCalculate; begin Taxes.Income := ; end; begin end."_s);
    try
    {
        TaxDueAt(30000);
        FAIL() << "a status script that does not compile ran";
    }
    catch (const EScriptError& e)
    {
        EXPECT_TRUE(e.Message().startsWith(
            u"A compiler exception occurred in the Tax Table \"Federal Withholding\", Year \"2024\", Status \"Married\" "
            u"script in the \"\" method (Tax Table ID: 0; Status: M). Line 1, Character "_s))
            << e.Message().toStdString();
        EXPECT_EQ(FUi.Errors.last(), u"Compiler Exception in TMS Status script|"_s + e.Message());
    }
}

TEST_F(TaxScripts, RuntimeErrorsRaiseWithoutAMessageBox)
{
    FMarried->SetScriptText(
        u"procedure AfterCalculate;\nbegin\n  raise Exception.Create('boom');\nend;\nbegin\nend."_s);
    try
    {
        TaxDueAt(30000);
        FAIL() << "the script's error was lost";
    }
    catch (const EScriptError& e)
    {
        EXPECT_TRUE(e.Message().startsWith(u"A runtime exception occurred in the Tax Table \"Federal Withholding\", "
                                           u"Year \"2024\", Status \"Married\" script in the \"AfterCalculate\" method "
                                           u"(Tax Status ID: 0; Status: M). Line 3, Character "_s))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(u"boom"_s)) << e.Message().toStdString();
    }
    EXPECT_TRUE(FUi.Errors.isEmpty());
    EXPECT_FALSE(FMarried->RunningScript());
    // The tax reached before the failing routine is kept.
    EXPECT_EQ(FPaycheck->TaxDue(), Currency(1616));

    FMarried->SetScriptText(QString());
    FYear->SetScriptText(
        u"procedure AfterCalculate;\nbegin\n  raise Exception.Create('year boom');\nend;\nbegin\nend."_s);
    try
    {
        TaxDueAt(30000);
        FAIL() << "the year script's error was lost";
    }
    catch (const EScriptError& e)
    {
        EXPECT_TRUE(e.Message().contains(u"year boom"_s));
        EXPECT_TRUE(FYear->ScriptErrorMessage().startsWith(
            u"A runtime exception occurred in the Tax Year script in the AfterCalculate method (ID: 1; Description: 2024). Line 3"_s))
            << FYear->ScriptErrorMessage().toStdString();
    }
}

// ---------------------------------------------------- table 88's year scripts

QString YearScript(const QString& aYear)
{
    QFile file(SourceRoot() + u"/data/tax/withholding/088_FE/"_s + aYear + u".pas"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The rows of Publication 15-T's Worksheet 1A schedules that the cases below
// reach (annual amounts; each row: top, amount over, percent, tentative
// amount). Checkbox: the Step 2 checkbox schedules; standard: the STANDARD
// schedules (stored as the hidden statuses "M1" and "S1").
struct TYearRows
{
    QString Year;
    std::vector<TTestBracket> MarriedCheckbox, SingleCheckbox, MarriedStandard, SingleStandard;
};

const std::vector<TYearRows>& PublishedRows()
{
    static const std::vector<TYearRows> rows{
        {u"2024"_s,
         MarriedCheckbox2024(),
         {{7300, 0, 0, 0},
          {13100, 7300, 10, 0},
          {30875, 13100, 12, 580},
          {57563, 30875, 22, 2713},
          {103275, 57563, 24, 8584.25},
          {129163, 103275, 32, 19555.25},
          {311975, 129163, 35, 27839.25},
          {-1, 311975, 37, 91823.63}},
         {{16300, 0, 0, 0}, {39500, 16300, 10, 0}, {110600, 39500, 12, 2320}},
         {{6000, 0, 0, 0}, {17600, 6000, 10, 0}, {53150, 17600, 12, 1160}}},
        {u"2025"_s,
         {{15000, 0, 0, 0}, {26925, 15000, 10, 0}, {63475, 26925, 12, 1192.5}},
         {},
         {{17100, 0, 0, 0}, {40950, 17100, 10, 0}, {114050, 40950, 12, 2385}},
         {{6400, 0, 0, 0}, {18325, 6400, 10, 0}, {54875, 18325, 12, 1192.5}}},
        {u"2026"_s,
         {{16100, 0, 0, 0}, {28500, 16100, 10, 0}, {66500, 28500, 12, 1240}},
         {},
         {{19300, 0, 0, 0}, {44100, 19300, 10, 0}, {120100, 44100, 12, 2480}},
         {{7500, 0, 0, 0}, {19900, 7500, 10, 0}, {57900, 19900, 12, 1240}}},
    };
    return rows;
}

class Table88YearScripts : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTaxLibraries(); }

    // Table 88 with one year of aRows and the year's script from data/.
    void Build(const TYearRows& aRows)
    {
        auto* table = new TTaxTable(88);
        table->TableName = u"Federal Withholding"_s;
        FTables.Add(table);
        TTaxYear* year = table->Years().Add(1, aRows.Year);
        const QString script = YearScript(aRows.Year);
        ASSERT_FALSE(script.isEmpty()) << "no year script for " << aRows.Year.toStdString();
        year->SetScriptText(script);
        for (const auto& [abbr, name, brackets, visible] :
             {std::tuple{u"M"_s, u"Married"_s, &aRows.MarriedCheckbox, true},
              std::tuple{u"S"_s, u"Single"_s, &aRows.SingleCheckbox, true},
              std::tuple{u"M1"_s, u"Married1"_s, &aRows.MarriedStandard, false},
              std::tuple{u"S1"_s, u"Single1"_s, &aRows.SingleStandard, false}})
        {
            TTaxStatus* s = year->Statuses().Add(0);
            s->StatusAbbr = abbr;
            s->StatusName = name;
            s->Visible = visible;
            AddTestBrackets(*s, *brackets);
        }
    }

    TTaxTables FTables;
};

TEST_F(Table88YearScripts, TheThreeFormW4PathsAgainstWorkedValues)
{
    enum TPath
    {
        Pre2020,      // allowances x 4,300 off, standard schedule
        NoCheckbox,   // 12,900 (married) or 8,600 off, standard schedule
        Checkbox      // nothing off, checkbox schedule
    };
    struct Case
    {
        QString Year;
        TPath Path;
        QString Status;
        int Allowances;
        double Wages;
        double TaxDue;
        double Taxable;
    };
    const Case cases[] = {
        // 80,000 - 2 x 4,300 = 71,400: 2,320 + 12% x (71,400 - 39,500)
        {u"2024"_s, Pre2020, u"M"_s, 2, 80000, 6148, 71400},
        // 20,000 on the single standard schedule: 1,160 + 12% x 2,400
        {u"2024"_s, Pre2020, u"S"_s, 0, 20000, 1448, 20000},
        // 100,000 - 12,900 = 87,100: 2,320 + 12% x 47,600
        {u"2024"_s, NoCheckbox, u"M"_s, 0, 100000, 8032, 87100},
        // 60,000 - 8,600 = 51,400: 1,160 + 12% x 33,800
        {u"2024"_s, NoCheckbox, u"S"_s, 0, 60000, 5216, 51400},
        // Below the adjustment: nothing to withhold.
        {u"2024"_s, NoCheckbox, u"S"_s, 0, 5000, 0, 0},
        // 27,839.25 + 35% x (140,000 - 129,163)
        {u"2024"_s, Checkbox, u"S"_s, 0, 140000, 31632.20, 140000},
        {u"2024"_s, Checkbox, u"M"_s, 0, 30000, 1616, 30000},
        // 2025: 2,385 + 12% x (71,400 - 40,950); 2,385 + 12% x (87,100 - 40,950);
        // 1,192.50 + 12% x (51,400 - 18,325); 1,192.50 + 12% x (30,000 - 26,925)
        {u"2025"_s, Pre2020, u"M"_s, 2, 80000, 6039, 71400},
        {u"2025"_s, NoCheckbox, u"M"_s, 0, 100000, 7923, 87100},
        {u"2025"_s, NoCheckbox, u"S"_s, 0, 60000, 5161.5, 51400},
        {u"2025"_s, Checkbox, u"M"_s, 0, 30000, 1561.5, 30000},
        // 2026: 2,480 + 12% x (71,400 - 44,100); 2,480 + 12% x (87,100 - 44,100);
        // 1,240 + 12% x (51,400 - 19,900); 1,240 + 12% x (30,000 - 28,500)
        {u"2026"_s, Pre2020, u"M"_s, 2, 80000, 5756, 71400},
        {u"2026"_s, NoCheckbox, u"M"_s, 0, 100000, 7640, 87100},
        {u"2026"_s, NoCheckbox, u"S"_s, 0, 60000, 5020, 51400},
        {u"2026"_s, Checkbox, u"M"_s, 0, 30000, 1420, 30000},
    };
    for (const TYearRows& rows : PublishedRows())
    {
        FTables.Clear();
        Build(rows);
        for (const Case& c : cases)
        {
            if (c.Year != rows.Year)
                continue;
            TTaxedPaycheck p(FTables);
            p.SetValues(88, Currency(c.Wages), c.Status, c.Path == Pre2020, c.Path == Checkbox, {}, {}, {},
                        c.Allowances, 0, 26, nullptr);
            const QString label = c.Year + u" "_s + c.Status + u" "_s + QString::number(c.Wages);
            EXPECT_EQ(p.TaxDue(), Currency(c.TaxDue)) << label.toStdString();
            EXPECT_EQ(p.TaxableIncome(), Currency(c.Taxable)) << label.toStdString();
            EXPECT_EQ(p.StatusAbbr(), c.Path == Checkbox ? c.Status : c.Status + u"1"_s) << label.toStdString();
            EXPECT_FALSE(p.Notations().join(u"\n"_s).contains(u"Tax Status not found"_s)) << label.toStdString();
        }
    }
}

}   // namespace
