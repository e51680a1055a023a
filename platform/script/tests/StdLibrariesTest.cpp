// The standard libraries' routines as scripts call them.
#include "ScriptTestUtil.h"

#include "platform/script/StdLibraries.h"

using namespace script;
using namespace script::test;

namespace {

// The value of one expression of the standard libraries, as text.
QString EvalLibraryCall(const QString& aExpr)
{
    TatScripter s;
    for (const char* lib : {"SysUtils", "Math", "StrUtils", "DateUtils"})
        s.AddLibrary(QString::fromLatin1(lib));
    RunOk(s, QStringLiteral("var R;\nbegin\n  R := %1;\nend.").arg(aExpr));
    return s.GetVariable("R").ToString();
}

}   // namespace

TEST(ScriptStdLib, RoutinesTable)
{
    struct Case
    {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"Copy('abcdef', 2, 3)", "bcd"},
        {"Copy('abc', 2)", "bc"},
        {"Copy('abc', 5, 1)", ""},
        {"Pos('cd', 'abcdef')", "3"},
        {"UpperCase('aBc') + LowerCase('XyZ')", "ABCxyz"},
        {"Trim('  x  ') + '|' + TrimLeft('  y') + TrimRight('z  ') + '|'", "x|yz|"},
        {"QuotedStr('it''s')", "'it''s'"},
        {"StrToIntDef('x', 7) + StrToInt('$10')", "23"},
        {"FloatToStr(1.5) + FloatToStr(StrToFloat('2.25'))", "1.52.25"},
        {"Format('%d|%5.2f|%-4s|%s|%x|%%', [42, 3.14159, 'ab', True, 255])", "42| 3.14|ab  |True|FF|%"},
        {"Format('%.3d', [7])", "007"},
        {"Format('%n', [1234567.891])", "1,234,567.89"},
        {"FormatFloat('#,##0.00', 1234.5)", "1,234.50"},
        {"FormatFloat('0.###', 2.5)", "2.5"},
        {"FormatFloat('0', 2.5)", "3"},   // halves away from zero, as the runtime formats
        {"IntToHex(255, 4)", "00FF"},
        {"Round(2.5) + Round(3.5) + Trunc(-1.7)", "5"},
        {"Int(2.7) + Frac(2.25)", "2.25"},
        {"Abs(-3) + Sqr(4)", "19"},
        {"Power(2, 10)", "1024"},
        {"Floor(-1.5) + Ceil(1.2)", "0"},
        {"Max(3, 7) + Min(3, 7)", "10"},
        {"RoundTo(1.2345, -2)", "1.23"},
        {"SimpleRoundTo(1.235)", "1.24"},
        {"InRange(5, 1, 10) and not InRange(11, 1, 10)", "True"},
        {"EnsureRange(15, 1, 10)", "10"},
        {"LeftStr('abcdef', 2) + RightStr('abcdef', 2) + MidStr('abcdef', 3, 2)", "abefcd"},
        {"ContainsText('Hello', 'ELL') and StartsText('he', 'Hello') and EndsStr('lo', 'Hello')", "True"},
        {"ReplaceStr('a-b-c', '-', '+') + ReplaceText('aXbx', 'x', '.')", "a+b+ca.b."},
        {"StringReplace('aaa', 'a', 'b', rfReplaceAll) + StringReplace('aaa', 'A', 'b', rfIgnoreCase)", "bbbbaa"},
        {"DupeString('ab', 3) + ReverseString('xyz')", "abababzyx"},
        {"PosEx('a', 'banana', 3)", "4"},
        {"IfThen(1 > 2, 'yes', 'no')", "no"},
        {"DateToStr(EncodeDate(2025, 3, 15))", "3/15/2025"},
        {"YearOf(EncodeDate(2025, 3, 15)) + MonthOf(EncodeDate(2025, 3, 15)) + DayOf(EncodeDate(2025, 3, 15))", "2043"},
        {"DateToStr(IncMonth(EncodeDate(2025, 1, 31), 1))", "2/28/2025"},
        {"DateToStr(IncYear(EncodeDate(2024, 2, 29)))", "2/28/2025"},
        {"DaysBetween(EncodeDate(2025, 3, 1), EncodeDate(2025, 2, 1))", "28"},
        {"DaysInAMonth(2024, 2) + DaysInYear(EncodeDate(2024, 1, 1))", "395"},
        {"DateToStr(StartOfTheMonth(EncodeDate(2025, 3, 15))) + ' ' + DateToStr(EndOfTheMonth(EncodeDate(2025, 2, 3)))",
         "3/1/2025 2/28/2025"},
        {"FormatDateTime('yyyy-mm-dd', EncodeDate(2025, 3, 5))", "2025-03-05"},
        {"FormatDateTime('mmmm d, yyyy', EncodeDate(2025, 3, 5))", "March 5, 2025"},
        {"FormatDateTime('hh:nn', EncodeTime(14, 7, 0, 0))", "14:07"},
        {"DayOfWeek(EncodeDate(2025, 3, 16))", "1"},
        {"IsLeapYear(2024) and not IsLeapYear(1900)", "True"},
        {"ExtractFileExt('a/b.txt') + ChangeFileExt('x.ini', '.bak')", ".txtx.bak"},
        {"VarIsNull(Null) and VarIsEmpty(Unassigned)", "True"},
        {"Length([1, 2, 3]) + High([1, 2, 3])", "5"},
        {"Chr(65) + IntToStr(Ord('A'))", "A65"},
        {"StringOfChar('-', 3)", "---"},
        {"BoolToStr(True, True) + BoolToStr(False)", "True0"},
        {"CurrToStr(StrToCurr('12.345'))", "12.345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvalLibraryCall(QString::fromUtf8(c.expr)).toStdString(), c.expected) << c.expr;
}

TEST(ScriptStdLib, VarParameterRoutines)
{
    TatScripter s;
    s.AddLibrary("SysUtils");
    RunOk(s, "var s: string; i, y, m, d: Integer; ok;\n"
             "begin\n"
             "  s := 'abcdef'; Delete(s, 2, 2); Insert('XY', s, 1);\n"
             "  i := 5; Inc(i); Inc(i, 10); Dec(i, 2);\n"
             "  DecodeDate(EncodeDate(2025, 3, 15), y, m, d);\n"
             "  ok := TryStrToInt('x', i) or TryStrToInt('14', i);\n"
             "end.");
    EXPECT_EQ(s.GetVariable("s").ToString(), "XYadef");
    EXPECT_EQ(s.GetVariable("i").ToInt(), 14);
    EXPECT_EQ(s.GetVariable("y").ToInt() * 10000 + s.GetVariable("m").ToInt() * 100 + s.GetVariable("d").ToInt(),
              20250315);
    EXPECT_TRUE(s.GetVariable("ok").ToBool());
}

TEST(ScriptStdLib, StringList)
{
    TatScripter s;
    s.AddLibrary("Classes");
    RunOk(s, "var l; a, b, c, d;\n"
             "begin\n"
             "  l := TStringList.Create;\n"
             "  l.Add('b'); l.Add('a'); l.Values['Rate'] := '5';\n"
             "  a := IntToStr(l.Count) + l[0] + l.Strings[1] + l.Values['rate'] + l.Names[2];\n"
             "  l.Sorted := True;\n"
             "  b := l.CommaText;\n"
             "  l.Delete(0); l[0] := 'z';\n"
             "  c := l.Text;\n"
             "  l.CommaText := 'x, \"y z\",w';\n"
             "  d := IntToStr(l.Count) + l[1] + IntToStr(l.IndexOf('W'));\n"
             "  l.Free;\n"
             "end.");
    EXPECT_EQ(s.GetVariable("a").ToString(), "3ba5Rate");
    EXPECT_EQ(s.GetVariable("b").ToString(), "a,b,Rate=5");
    EXPECT_EQ(s.GetVariable("c").ToString(), "z\r\nRate=5\r\n");
    EXPECT_EQ(s.GetVariable("d").ToString(), "3x0");   // still sorted: w, x, y z
    const TatScriptErrorInfo e = RunError(s, "var l;\nbegin\n  l := TStringList.Create;\n  l[3] := 'x';\nend.");
    EXPECT_EQ(e.Message, "List index out of bounds (3)");
    EXPECT_EQ(e.Row, 4);
}

TEST(ScriptStdLib, MemIniFileWithoutFiles)
{
    TatScripter s;
    s.AddLibrary("Classes");
    s.AddLibrary("IniFiles");
    RunOk(s, "var ini, l; a;\n"
             "begin\n"
             "  ini := TMemIniFile.Create('');\n"
             "  ini.WriteString('Table', 'Rate', '4.5');\n"
             "  ini.WriteInteger('Table', 'Years', 30);\n"
             "  l := TStringList.Create;\n"
             "  ini.ReadSection('table', l);\n"
             "  a := ini.ReadString('TABLE', 'rate', '') + '|' + IntToStr(ini.ReadInteger('Table', 'Years', 0) + 1)\n"
             "    + '|' + l.CommaText + '|' + ini.ReadString('None', 'x', 'dflt');\n"
             "  l.Free; ini.Free;\n"
             "end.");
    EXPECT_EQ(s.GetVariable("a").ToString(), "4.5|31|Rate,Years|dflt");
    const TatScriptErrorInfo e = RunError(s, "var ini;\nbegin ini := TMemIniFile.Create('/etc/passwd'); end.");
    EXPECT_TRUE(e.Message.startsWith("Scripts cannot open files"));
}
