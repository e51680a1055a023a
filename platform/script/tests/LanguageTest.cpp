#include "ScriptTestUtil.h"

using namespace script;
using namespace script::test;

namespace {

// Runs a script whose main block assigns the global R and returns R.
Value Eval(const QString& aBody, const QString& aDecls = QString())
{
    TatScripter s;
    s.AddLibrary(QStringLiteral("SysUtils"));
    s.AddLibrary(QStringLiteral("StrUtils"));
    s.AddLibrary(QStringLiteral("Math"));
    RunOk(s, QStringLiteral("var R;\n") + aDecls + QStringLiteral("\nbegin\n") + aBody + QStringLiteral("\nend."));
    return s.GetVariable(QStringLiteral("R"));
}

QString EvalText(const QString& aBody, const QString& aDecls = QString())
{
    return Eval(aBody, aDecls).ToString();
}

}   // namespace

TEST(ScriptLanguage, ExpressionsTable)
{
    struct Case
    {
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"R := 1 + 2 * 3", "7"},
        {"R := (1 + 2) * 3", "9"},
        {"R := 7 div 2", "3"},
        {"R := -7 div 2", "-3"},
        {"R := 7 mod 3", "1"},
        {"R := 7 / 2", "3.5"},
        {"R := $FF + $10", "271"},
        {"R := 1.5e2", "150"},
        {"R := 'it''s' + ' ' + 'ok'", "it's ok"},
        {"R := 'a' + #65 + #$42", "aAB"},
        {"R := Length('ab'#13#10)", "4"},
        {"R := 'abc'[2]", "b"},
        {"R := 5 and 3", "1"},
        {"R := 5 or 2", "7"},
        {"R := 5 xor 1", "4"},
        {"R := 1 shl 4", "16"},
        {"R := 256 shr 4", "16"},
        {"R := not 0", "-1"},
        {"R := (3 > 2) and not (2 > 3)", "True"},
        {"R := 3 in [1, 3, 5]", "True"},
        {"R := 4 in [1, 2..3, 5]", "False"},
        {"R := 2 in 5", "True"},   // bit 2 of the mask 5
        {"R := 1 in 5", "False"},
        {"R := 'b' in ['a', 'b']", "True"},
        {"R := 'abc' < 'abd'", "True"},
        {"R := 2 = 2.0", "True"},
        {"R := 'x' + IntToStr(3)", "x3"},
        {"R := 'n=' + 3", "n=3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvalText(QString::fromUtf8(c.body)).toStdString(), c.expected) << c.body;
}

TEST(ScriptLanguage, CommentsAndCaseInsensitiveNames)
{
    EXPECT_EQ(EvalText("// line comment\n{ brace\ncomment } (* paren\ncomment *)\nr := MYVAR + myvar;",
                       "var MyVar: Integer = 21;")
                  .toStdString(),
              "42");
}

TEST(ScriptLanguage, ShortCircuitSkipsTheRightSide)
{
    // The division by zero on the right is never evaluated.
    EXPECT_EQ(EvalText("R := (1 = 2) and (1 div 0 = 1);"), "False");
    EXPECT_EQ(EvalText("R := (1 = 1) or (1 div 0 = 1);"), "True");
}

TEST(ScriptLanguage, ControlFlow)
{
    const char* decls = "function Classify(x: Integer): string;\n"
                        "begin\n"
                        "  case x of\n"
                        "    0: Result := 'zero';\n"
                        "    1, 2: Result := 'small';\n"
                        "    3..9: Result := 'digit';\n"
                        "  else\n"
                        "    Result := 'big';\n"
                        "  end;\n"
                        "end;";
    EXPECT_EQ(EvalText("R := Classify(0) + Classify(2) + Classify(7) + Classify(12);", decls), "zerosmalldigitbig");

    EXPECT_EQ(EvalText("R := 0;\n"
                       "for i := 1 to 10 do begin\n"
                       "  if i mod 2 = 0 then continue;\n"
                       "  if i > 7 then break;\n"
                       "  R := R + i;\n"
                       "end;",
                       "var i: Integer;")
                  .toStdString(),
              "16");
}

TEST(ScriptLanguage, LoopsOfEveryKind)
{
    EXPECT_EQ(EvalText("R := '';\nfor i := 3 downto 1 do R := R + IntToStr(i);", "var i: Integer;"), "321");
    EXPECT_EQ(EvalText("i := 0; R := 0;\nwhile i < 5 do begin i := i + 1; R := R + i; end;", "var i: Integer;"), "15");
    EXPECT_EQ(EvalText("i := 0;\nrepeat i := i + 2 until i >= 7;\nR := i;", "var i: Integer;"), "8");
}

TEST(ScriptLanguage, RoutinesWithVarAndDefaultParameters)
{
    const char* decls = "procedure Swap(var a, b: Integer);\n"
                        "var t: Integer;\n"
                        "begin t := a; a := b; b := t; end;\n"
                        "function Scale(x: Double; f: Double = 10): Double;\n"
                        "begin Result := x * f; end;\n"
                        "function Fact(n: Integer): Integer;\n"
                        "begin if n <= 1 then Fact := 1 else Fact := n * Fact(n - 1); end;\n"
                        "function FirstNeg(a: array of Integer): Integer;\n"
                        "var i: Integer;\n"
                        "begin\n"
                        "  Result := -1;\n"
                        "  for i := 0 to Length(a) - 1 do\n"
                        "    if a[i] < 0 then Exit(i);\n"
                        "end;\n"
                        "var x, y: Integer;";
    EXPECT_EQ(EvalText("x := 1; y := 2; Swap(x, y); R := IntToStr(x) + IntToStr(y);", decls), "21");
    EXPECT_EQ(EvalText("R := Scale(2) + Scale(2, 3);", decls), "26");
    EXPECT_EQ(EvalText("R := Fact(10);", decls), "3628800");
    EXPECT_EQ(EvalText("R := FirstNeg([4, 5, -1, -2]);", decls), "2");
}

TEST(ScriptLanguage, DynamicArraysAndStrings)
{
    EXPECT_EQ(EvalText("SetLength(a, 3);\n"
                       "a[0] := 'x'; a[1] := 'y'; a[2] := 'z';\n"
                       "SetLength(a, 4); a[3] := 'w';\n"
                       "R := IntToStr(Length(a)) + a[0] + a[3] + IntToStr(High(a));",
                       "var a: array of string;"),
              "4xw3");
    EXPECT_EQ(EvalText("s := 'abc'; s[2] := 'X'; R := s + Copy(s, 2, 5) + IntToStr(Pos('c', s));", "var s: string;"),
              "aXcXc3");
}

TEST(ScriptLanguage, TypedVariablesConvertOnAssignment)
{
    EXPECT_EQ(EvalText("i := 2.5; d := 3; s := 12; R := IntToStr(i) + '|' + FloatToStr(d / 2) + '|' + s;",
                       "var i: Integer; d: Double; s: string;"),
              "2|1.5|12");
}

TEST(ScriptLanguage, ConstantsAndGlobals)
{
    EXPECT_EQ(EvalText("R := Rate * 2 + Base;", "const Rate = 1.5; Base: Integer = 7;"), "10");
}

TEST(ScriptLanguage, ExceptionsRaiseExceptFinally)
{
    EXPECT_EQ(EvalText("R := '';\n"
                       "try\n"
                       "  try\n"
                       "    raise EConvertError.Create('bad');\n"
                       "  finally\n"
                       "    R := R + 'f';\n"
                       "  end;\n"
                       "except\n"
                       "  on E: EListError do R := R + 'list';\n"
                       "  on E: Exception do R := R + E.ClassName + ':' + E.Message;\n"
                       "end;"),
              "fEConvertError:bad");
    // A host failure (the runtime's conversion error) is caught by class.
    EXPECT_EQ(EvalText("try R := StrToInt('x1'); except on E: EConvertError do R := 'caught'; end;"), "caught");
    // Engine errors are catchable as Exception.
    EXPECT_EQ(EvalText("try R := 1 div Zero; except R := 'div'; end;", "var Zero: Integer;"), "div");
    // A bare raise in a handler passes the same exception on.
    EXPECT_EQ(EvalText("try\n try raise Exception.Create('inner'); except R := 'x'; raise; end;\n"
                       "except on E: Exception do R := R + E.Message; end;"),
              "xinner");
}

TEST(ScriptLanguage, IsAndClassReferences)
{
    EXPECT_EQ(EvalText("e := EStringListError.Create('m');\n"
                       "R := (e is EListError) and (e is Exception) and not (e is EConvertError);\n"
                       "e.Free;",
                       "var e;"),
              "True");
}

TEST(ScriptLanguage, ProgramHeaderAndPlainStatementList)
{
    TatScripter s;
    RunOk(s, "program Test; var x; begin x := 5; end.");
    EXPECT_EQ(s.GetVariable("x").ToInt(), 5);
    TatScripter t;
    RunOk(t, "var y;\ny := 6;");
    EXPECT_EQ(t.GetVariable("y").ToInt(), 6);
}
