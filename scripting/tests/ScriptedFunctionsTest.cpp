// The helper routines as scripts call them, with the worked examples of
// their definitions.
#include "platform/script/Scripter.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ScriptedFunctions.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

// Evaluates one expression in a plan script (kind 0) and returns its value.
Value Eval(const QString& aExpr)
{
    RegisterScriptedFunctionsLibrary();
    TatScripter s;
    AddScriptLibraries(s, skPlan);
    s.SetSourceCode(QStringLiteral("var R;\nbegin\n  R := %1;\nend.").arg(aExpr));
    EXPECT_TRUE(s.Compile()) << aExpr.toStdString() << ": " << s.LastError().Message.toStdString();
    s.Execute();
    return s.GetVariable(QStringLiteral("R"));
}

} // namespace

TEST(ScriptedFunctions, NumericExamples)
{
    struct Case { const char* expr; double expected; };
    const Case cases[] = {
        {"MoneyRound(2.675)", 2.67},
        {"MoneyRound(0.125)", 0.12},
        {"MoneyRound(0.135)", 0.14},
        {"ScriptedFunctions.MoneyRound(1.005)", 1.00},
        {"CalculateAge(EncodeDate(1960, 3, 15), EncodeDate(2025, 3, 15))", 65},
        {"CalculateAge(EncodeDate(2000, 1, 31), EncodeDate(2000, 3, 1)) * 360", 31},
        {"CalculateYears(EncodeDate(2000, 1, 31), EncodeDate(2000, 3, 1)) * 360", 32},
        {"CalculateAge(EncodeDate(2001, 2, 28), EncodeDate(2002, 2, 28))", 1},
        {"CalculateAge(EncodeDate(2001, 2, 28), EncodeDate(2002, 2, 27)) * 360", 357},
        {"CalculateDate(EncodeDate(2023, 7, 1), 0.5) - EncodeDate(2023, 12, 30)", 0},
        {"CalculateDateOfRetire(EncodeDate(1960, 11, 5), 65, 6) - EncodeDate(2026, 6, 30)", 0},
        {"CountDOYBetween(EncodeDate(2020, 6, 10), EncodeDate(2023, 6, 9), 6, 10)", 3},
        {"CountDOYBetween(EncodeDate(2020, 6, 10), EncodeDate(2023, 6, 9), 6, 9)", 3},
        {"CountDOYBetween(EncodeDate(2020, 6, 10), EncodeDate(2023, 6, 9), 6, 11)", 3},
        {"CountDOYBetween(EncodeDate(2020, 6, 10), EncodeDate(2020, 6, 10), 6, 10)", 1},
        {"CountMonthsBetween(EncodeDate(2024, 5, 31), EncodeDate(2023, 7, 1))", -10},
        {"GetSSILForYear(2025)", 176100},
        {"GetSSILForYear(2027)", 190600},   // projected beyond the SSA's table
        {"GetSSILForYear(1936)", 0},
        {"GetSSILForYear(1990)", 51300},
        {"GetAvgSSIL(2, 2024)", 164400},
        {"AnnualCompensationLimit(2025)", 350000},
        {"AnnualCompensationLimit(2026)", 360000},
        {"AnnualCompensationLimit(2027)", 369000},   // extrapolated beyond the limits table
        {"AnnualCompensationLimit(2007)", 224500},
        {"AnnualCompensationLimit(2010)", 245000},
        {"NormalSSAgeByYOB(1957)", 66.5},
        {"NormalSSAgeByYOB(1960)", 67},
        {"NormalSSAgeByYOB(1942) * 12", 65 * 12 + 10},
        {"Round(DeAnnualizeReturn(12, 12) * 1e10)", 94887929},
        {"DeAnnualizeReturn(5, 0)", 0.05},
        {"Power(2, 3)", 8},
        {"Power(3, 2)", 9},
        {"MinInteger(3, -2) + MaxInteger(3, -2)", 1},
        {"GetSSILHighYear + AnnualCompensationAvgCOLANumYears", 2026 + 18},
        {"AnnualCompensationLastYear", 2026},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Eval(QString::fromUtf8(c.expr)).ToDouble(), c.expected, 1e-9) << c.expr;
}

TEST(ScriptedFunctions, TextExamples)
{
    struct Case { const char* expr; const char* expected; };
    const Case cases[] = {
        {"GetYearsDescription(2.5)", "2y 6m"},
        {"GetYearsDescription(1.25, False)", "1 Year, 3 Months"},
        {"GetYearsDescription(0.5)", "0y 6m"},
        {"GetYearsDescription(0.5, True, False, False)", " 6m"},
        {"TrimmedValue(12.5)", "12.5"},
        {"TrimmedValue(12)", "12"},
        {"TrimmedPercent(12.5)", "12.5%"},
        {"GetNumberName(90)", "ninety"},
        {"GetNumberName(21)", "twenty one"},
        {"GetNumberName(100)", "one hundred"},
        {"GetNumberName(101)", "101"},
        {"GetNumberName(0)", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(c.expr)).ToString().toStdString(), c.expected) << c.expr;
    EXPECT_FALSE(Eval("TrimmedDollar(1234)").ToString().contains(".00"));
    EXPECT_TRUE(Eval("TrimmedDollar(1234.5)").ToString().contains(".50"));
}

TEST(ScriptedFunctions, RetireAgeIsWrittenBackIntoVariables)
{
    RegisterScriptedFunctionsLibrary();
    TatScripter s;
    AddScriptLibraries(s, skTaxTable);
    s.SetSourceCode("var Age, Month: Integer;\n"
                    "begin GetRetireAgeFromDates(EncodeDate(1960, 3, 15), EncodeDate(2025, 7, 31), Age, Month); end.");
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    s.Execute();
    EXPECT_EQ(s.GetVariable("Age").ToInt(), 65);
    EXPECT_EQ(s.GetVariable("Month").ToInt(), 7);
}

TEST(ScriptedFunctions, FailuresBecomeScriptErrors)
{
    RegisterScriptedFunctionsLibrary();
    TatScripter s;
    AddScriptLibraries(s, skCustomPrompt);
    s.SetSourceCode("var R;\nbegin\n  R := CalculateDateOfRetire(EncodeDate(1960, 1, 1), 65, 13);\nend.");
    ASSERT_TRUE(s.Compile());
    try {
        s.Execute();
        FAIL();
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Row(), 3);
    }
    s.SetSourceCode("var R;\nbegin\n  R := TrimmedValue(1.5, -1);\nend.");
    ASSERT_TRUE(s.Compile());
    EXPECT_THROW(s.Execute(), EScriptError);
    // Missing and surplus arguments are refused with the engine's messages.
    s.SetSourceCode("var R;\nbegin R := GetYearsDescription(1, True, True, True, True); end.");
    EXPECT_FALSE(s.Compile());
    EXPECT_EQ(s.LastError().Message, "Too many parameters for method 'GetYearsDescription'. Expected 4 parameters");
}

TEST(ScriptedFunctions, DebugMessagesReachTheLogReceivers)
{
    QStringList pension, tax;
    SetScriptLogReceivers([&](const QString& m) { pension << m; }, [&](const QString& m) { tax << m; });
    RegisterScriptedFunctionsLibrary();
    TatScripter s;
    AddScriptLibraries(s, skPlan);
    s.SetSourceCode("begin DebugMessage('a'); TaxDebugMessage('b', 'c'); DebugMsgObj('x', nil); end.");
    ASSERT_TRUE(s.Compile());
    s.Execute();
    EXPECT_EQ(pension, QStringList({"a", "x: Class Name: <object not assigned>"}));
    EXPECT_EQ(tax, QStringList({"b"}));
    // A failing receiver is dropped; the script goes on.
    SetScriptLogReceivers([](const QString&) { throw std::runtime_error("window gone"); }, nullptr);
    s.Execute();
    SetScriptLogReceivers(nullptr, nullptr);
}
