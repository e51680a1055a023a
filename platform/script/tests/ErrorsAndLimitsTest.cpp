// Malformed scripts, run-time errors with their place, and runaway scripts.
#include "ScriptTestUtil.h"

using namespace script;
using namespace script::test;

TEST(ScriptErrors, CompileErrorsCarryRowAndColumn)
{
    struct Case
    {
        const char* text;
        const char* message;
        int row;
        int col;
    };
    const Case cases[] = {
        {"begin\n  x := 1;\nend.", "Undeclared identifier: 'x'", 2, 3},
        {"var a;\nbegin\n  a := Foo(1);\nend.", "Unknown method: 'Foo'", 3, 8},
        {"var a;\nbegin\n  a := 1\n  a := 2;\nend.", "';' expected but 'a' found", 4, 3},
        {"var s;\nbegin s := 'open\nend.", "Unterminated string", 2, 12},
        {"{ never closed\nbegin end.", "Unterminated comment", 1, 1},
        {"begin\n  break;\nend.", "BREAK or CONTINUE outside of loop", 2, 3},
        {"const C = 1;\nbegin\n  C := 2;\nend.", "Cannot assign to a constant", 3, 3},
        {"procedure P(var a: Integer); begin end;\nbegin\n  P(1 + 2);\nend.", "Variable required for var parameter 'a'",
         3, 5},
        {"var a;\nbegin\n  a := 1 +;\nend.", "Expression expected but ';' found", 3, 11},
        {"var a;\nvar a;\nbegin end.", "Identifier redeclared: 'a'", 2, 5},
        {"begin\n  with x do ;\nend.", "'with' statements are not supported", 2, 3},
        {"uses NoSuchLibrary;\nbegin end.", "Library not found: 'NoSuchLibrary'", 1, 6},
        {"var a;\nbegin a := 1 ? 2; end.", "Illegal character in input: '?'", 2, 14},
    };
    for (const Case& c : cases)
    {
        TatScripter s;
        TatScriptErrorInfo seen;
        s.OnCompileError = [&](const TatScriptErrorInfo& e) { seen = e; };
        s.SetSourceCode(QString::fromUtf8(c.text));
        EXPECT_FALSE(s.Compile()) << c.text;
        EXPECT_EQ(s.LastError().Message.toStdString(), c.message) << c.text;
        EXPECT_EQ(s.LastError().Row, c.row) << c.text;
        EXPECT_EQ(s.LastError().Col, c.col) << c.text;
        EXPECT_EQ(seen.Message, s.LastError().Message);
    }
}

TEST(ScriptErrors, RunTimeErrorsCarryRowAndColumn)
{
    struct Case
    {
        const char* text;
        const char* message;
        int row;
    };
    const Case cases[] = {
        {"var a, b;\nbegin\n  b := 0;\n  a := 1 div b;\nend.", "Division by zero", 4},
        {"var a: array of Integer;\nbegin\n  SetLength(a, 2);\n  a[2] := 1;\nend.",
         "Array index out of bounds: 2 (length 2)", 4},
        {"var s;\nbegin\n  s := 'ab';\n  s := s[3];\nend.", "String index out of range: 3 (length 2)", 4},
        {"begin\n  raise Exception.Create('Plan has no options');\nend.", "Plan has no options", 2},
        {"var n;\nbegin\n  n := StrToInt('12x');\nend.", "'12x' is not a valid integer value", 3},
        {"var d: Double;\nbegin\n  d := 'abc';\nend.", "'abc' is not a valid floating point value", 3},
        {"procedure P;\nbegin\n  raise EConvertError.Create('deep');\nend;\nbegin\n  P;\nend.", "deep", 3},
    };
    for (const Case& c : cases)
    {
        TatScripter s;
        const TatScriptErrorInfo e = RunError(s, QString::fromUtf8(c.text));
        EXPECT_EQ(e.Message.toStdString(), c.message) << c.text;
        EXPECT_EQ(e.Row, c.row) << c.text;
    }
}

TEST(ScriptErrors, UnhandledRaiseReportsTheExceptionClass)
{
    TatScripter s;
    s.SetSourceCode("begin raise EListError.Create('gone'); end.");
    ASSERT_TRUE(s.Compile());
    try
    {
        s.Execute();
        FAIL();
    }
    catch (const EScriptError& e)
    {
        EXPECT_EQ(e.ExceptionClass(), "EListError");
        EXPECT_EQ(e.Message(), "gone");
    }
}

TEST(ScriptErrors, DeeplyNestedInputIsACompileErrorNotAStackOverflow)
{
    TatScripter s;
    s.SetSourceCode("var a;\nbegin a := " + QString(5000, '(') + "1" + QString(5000, ')') + "; end.");
    EXPECT_FALSE(s.Compile());
    EXPECT_EQ(s.LastError().Message, "Expression or statement nested too deeply");
}

TEST(ScriptErrors, LongOperatorChainsAreBoundedButOrdinaryOnesRun)
{
    QStringList terms;
    for (int i = 0; i < 5000; ++i)
        terms << "1";
    TatScripter s;
    s.SetSourceCode("var a;\nbegin a := " + terms.join(" + ") + "; end.");
    EXPECT_FALSE(s.Compile());
    EXPECT_EQ(s.LastError().Message, "Expression or statement nested too deeply");
    RunOk(s, "var a;\nbegin a := " + terms.mid(0, 900).join(" + ") + "; end.");
    EXPECT_EQ(s.GetVariable("a").ToInt(), 900);
    QString ladder = "var a, x;\nbegin x := 299;\n";
    for (int i = 0; i < 300; ++i)
        ladder += QStringLiteral("if x = %1 then a := %1 else\n").arg(i);
    ladder += "a := -1;\nend.";
    RunOk(s, ladder);
    EXPECT_EQ(s.GetVariable("a").ToInt(), 299);
}

TEST(ScriptErrors, GarbageNeverCrashes)
{
    const char* inputs[] = {"",
                            ".",
                            "begin",
                            "end.",
                            "'",
                            "#",
                            "#$",
                            "(*",
                            "var",
                            "function",
                            "procedure P(",
                            "begin a[ end.",
                            "begin if then else end.",
                            "x := := 1",
                            "case of end",
                            "try finally",
                            "begin raise; end.",
                            "$",
                            "1e",
                            "begin for i := 1 to do ; end."};
    for (const char* in : inputs)
    {
        TatScripter s;
        s.SetSourceCode(QString::fromUtf8(in));
        if (s.Compile())
        {
            try
            {
                s.Execute();
            }
            catch (const EScriptError&)
            {}
        }
        else
        {
            EXPECT_FALSE(s.LastError().Message.isEmpty()) << in;
        }
    }
}

TEST(ScriptLimits, EndlessLoopsStopAtTheStepBudget)
{
    const char* loops[] = {
        "begin while true do ; end.", "begin repeat until false; end.",
        "var i;\nbegin i := 0;\n  while i >= 0 do i := i + 1;\nend.",
        "begin\n  while true do\n    try\n      raise Exception.Create('x');\n    except\n    end;\nend."};
    for (const char* text : loops)
    {
        TatScripter s;
        s.SetStepBudget(20000);
        const TatScriptErrorInfo e = RunError(s, QString::fromUtf8(text));
        EXPECT_EQ(e.Message, "Script stopped: the limit of 20000 steps was reached (endless loop?)") << text;
    }
}

TEST(ScriptLimits, EndlessRecursionStopsAtTheDepthLimit)
{
    TatScripter s;
    s.SetMaxCallDepth(100);
    const TatScriptErrorInfo e = RunError(s, "function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\n"
                                             "begin\n  F(0);\nend.");
    EXPECT_EQ(e.Message, "Script stopped: the call depth limit of 100 was reached (endless recursion?)");
    EXPECT_EQ(e.Row, 3);
    // A handler cannot swallow the stop.
    const TatScriptErrorInfo e2 = RunError(
        s, "function F(n: Integer): Integer;\nbegin\n  try Result := F(n + 1); except Result := 0; end;\nend;\n"
           "begin\n  F(0);\nend.");
    EXPECT_TRUE(e2.Message.startsWith("Script stopped"));
}

TEST(ScriptLimits, DefaultLimitsStopRecursionCleanly)
{
    TatScripter s;
    const TatScriptErrorInfo e = RunError(s, "procedure P; begin P; end;\nbegin P; end.");
    EXPECT_TRUE(e.Message.startsWith("Script stopped")) << e.Message.toStdString();
}

TEST(ScriptLimits, HugeAllocationsAreRefused)
{
    TatScripter s;
    const TatScriptErrorInfo e = RunError(s, "var a: array of Integer;\nbegin SetLength(a, 2000000000); end.");
    EXPECT_EQ(e.Message, "Length too large: 2000000000");
}

TEST(ScriptLimits, OverflowsWrapOrFailButNeverCrash)
{
    TatScripter s;
    RunOk(s, "var i, j, k;\nbegin i := $7FFFFFFFFFFFFFFF; j := i + 1; k := i * i; Inc(i); end.");
    EXPECT_EQ(s.GetVariable("j").ToInt(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.GetVariable("i").ToInt(), std::numeric_limits<std::int64_t>::min());
    const TatScriptErrorInfo e =
        RunError(s, "var c: Currency; i: Integer;\nbegin c := 900000000000000; for i := 1 to 20 do c := c + c; end.");
    EXPECT_TRUE(e.Message == "Currency overflow" || e.Message == "Floating point overflow") << e.Message.toStdString();
    const TatScriptErrorInfo f = RunError(
        s, "var i;\nbegin i := -9223372036854775807 - 1; i := i div -1; i := 1 shl 70; i := Round(1e300); end.");
    EXPECT_EQ(f.Message, "Invalid floating point operation");
}

// Damaged copies of a working script (characters dropped, doubled or
// replaced, from a fixed seed) compile or fail with a message, and run or
// stop with a message; none crashes.
TEST(ScriptErrors, DamagedScriptsNeverCrash)
{
    const QString good =
        "uses SysUtils, Classes;\n"
        "var gv_A: Double; L: array of Integer; S: string;\n"
        "function F(x: Integer; var y: Double; z: Integer = 2): Integer;\n"
        "begin if x > 3 then Result := x div z else begin y := y * 1.5; Result := F(x + 1, y); end; end;\n"
        "procedure P;\n"
        "var i: Integer; t;\n"
        "begin\n"
        "  SetLength(L, 4); t := TStringList.Create;\n"
        "  try\n"
        "    for i := 0 to High(L) do begin L[i] := i * i; t.Add(IntToStr(L[i])); end;\n"
        "    case L[2] of 0..3: S := 'a'; 4, 5: S := t.CommaText; else S := #13#10; end;\n"
        "    while i > 0 do begin i := i - 1; if i = 1 then break; end;\n"
        "    repeat gv_A := gv_A + F(i, gv_A); until gv_A > 10;\n"
        "  finally t.Free; end;\n"
        "  try raise EConvertError.Create('x'); except on E: Exception do S := S + E.Message; end;\n"
        "end;\n"
        "begin P; S := S + Copy(S, 2, 3) + Format('%d', [Length(S)]); end.\n";
    {
        TatScripter s;
        RunOk(s, good);
        EXPECT_EQ(s.GetVariable("S").ToString(), "0,1,4,9x,1,8");
    }
    quint32 seed = 12345;
    int compiled = 0;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<quint32>(n));
    };
    const QString alphabet = QStringLiteral(";:=()[]'#$.,beginend 0123456789+-*/<>");
    for (int round = 0; round < 400; ++round)
    {
        QString text = good;
        const int edits = 1 + next(3);
        for (int e = 0; e < edits; ++e)
        {
            const int at = next(static_cast<int>(text.size()));
            switch (next(3))
            {
            case 0: text.remove(at, 1 + next(4)); break;
            case 1: text.insert(at, text.mid(at, 1 + next(6))); break;
            default: text[at] = alphabet[next(static_cast<int>(alphabet.size()))]; break;
            }
        }
        TatScripter s;
        s.SetStepBudget(20000);
        s.SetMaxCallDepth(50);
        s.SetSourceCode(text);
        if (!s.Compile())
        {
            EXPECT_FALSE(s.LastError().Message.isEmpty());
            continue;
        }
        ++compiled;
        try
        {
            s.Execute();
        }
        catch (const EScriptError& e)
        {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
    EXPECT_GT(compiled, 20);   // enough damaged copies reach the interpreter
}

// Text that a script keeps growing stops at the length limit with the same
// "Length too large" error as StringOfChar, before the text is made,
// whichever operator or routine makes it. Each script grows its text until
// it is past the limit, so without the check it ends without an error (and
// with the default limit of 50 000 000 characters grows for ever).
TEST(ScriptLimits, GrowingTextStopsAtTheLengthLimit)
{
    struct Case
    {
        const char* libraries;
        const char* text;
    };
    const Case cases[] = {
        {"", "var s;\nbegin s := 'ab';\n  while Length(s) <= 1000 do s := s + s;\nend."},
        {"", "var s: string;\nbegin s := 'ab';\n  while Length(s) <= 1000 do s := '-' + s + s + '-';\nend."},
        {"", "var s;\nbegin s := 'ab';\n  while Length(s) <= 1000 do Insert(s, s, 2);\nend."},
        {"", "var s;\nbegin s := 'ab';\n  while Length(s) <= 1000 do s := Format('%s%s', [s, s]);\nend."},
        {"", "var s;\nbegin s := Format('%0:s%0:s%0:s', [StringOfChar('a', 400)]);\nend."},
        {"", "var s;\nbegin s := '''';\n  while Length(s) <= 1000 do s := QuotedStr(s);\nend."},
        {"", "var s;\nbegin s := StringOfChar('a', 1001);\nend."},
        {"", "var a: array of Integer;\nbegin SetLength(a, 1001);\nend."},
        {"StrUtils", "var s;\nbegin s := 'ab';\n  while Length(s) <= 1000 do s := ReplaceStr(s, 'a', 'aa');\nend."},
        {"StrUtils", "var s;\nbegin s := 'ab';\n  while Length(s) <= 1000 do s := ReplaceText(s, 'A', 'aa');\nend."},
        {"StrUtils", "var s;\nbegin s := 'ab';\n"
                     "  while Length(s) <= 1000 do s := StringReplace(s, 'a', 'aa', rfReplaceAll);\nend."},
        {"StrUtils", "var s;\nbegin s := StringReplace('aaaa', 'a', StringOfChar('b', 400), rfReplaceAll);\nend."},
        {"StrUtils", "var s;\nbegin s := DupeString('abcdefgh', 2305843009213693952 + 100);\nend."},
        {"SysUtils", "var s;\nbegin s := 'ab';\n  while Length(s) <= 1000 do s := ChangeFileExt(s, s);\nend."},
        {"Classes", "var t;\nbegin t := TStringList.Create; t.Add('ab');\n"
                    "  while Length(t.Text) <= 1000 do t.Add(t.Text);\nend."},
        {"Classes", "var t;\nbegin t := TStringList.Create; t.Add('ab');\n"
                    "  while Length(t.CommaText) <= 1000 do t.Add(t.CommaText);\nend."},
        {"IniFiles", "var f, n;\nbegin f := TMemIniFile.Create; n := 0; f.WriteString('a', 'k', 'ab');\n"
                     "  while Length(f.Text) <= 1000 do begin\n"
                     "    n := n + 1; f.WriteString('a', 'k' + IntToStr(n), f.Text);\n  end;\nend."},
    };
    for (const Case& c : cases)
    {
        TatScripter s;
        s.SetMaxLength(1000);
        if (*c.libraries)
        {
            ASSERT_TRUE(s.AddLibrary(QString::fromLatin1(c.libraries)));
        }
        const TatScriptErrorInfo e = RunError(s, QString::fromUtf8(c.text));
        EXPECT_TRUE(e.Message.startsWith("Length too large: ")) << c.text << "\n -> " << e.Message.toStdString();
        EXPECT_GT(e.Row, 0) << c.text;
    }
}

TEST(ScriptLimits, TextUpToTheLengthLimitIsMadeAndOneMoreCharacterIsRefused)
{
    TatScripter s;
    EXPECT_EQ(s.MaxLength(), 50000000);
    // The default limit holds for concatenation too (refused before the
    // 60 000 000 characters are made).
    const TatScriptErrorInfo big = RunError(s, "var s;\nbegin s := StringOfChar('a', 30000000);\n  s := s + s;\nend.");
    EXPECT_EQ(big.Message, "Length too large: 60000000");
    EXPECT_EQ(big.Row, 3);

    s.SetMaxLength(1000);
    RunOk(s, "var s, n;\nbegin s := StringOfChar('a', 500);\n  s := s + s;\n  n := Length(s);\nend.");
    EXPECT_EQ(s.GetVariable("n").ToInt(), 1000);
    const TatScriptErrorInfo e = RunError(s, "var s;\nbegin s := StringOfChar('a', 500);\n  s := s + 'b' + s;\nend.");
    EXPECT_EQ(e.Message, "Length too large: 1001");
    EXPECT_EQ(e.Row, 3);
    // A handler sees it as an ordinary error, and the script goes on.
    RunOk(s, "var s, m;\nbegin s := StringOfChar('a', 800);\n"
             "  try s := s + s; except on E: Exception do m := E.Message; end;\nend.");
    EXPECT_EQ(s.GetVariable("m").ToString(), "Length too large: 1600");
    EXPECT_EQ(s.GetVariable("s").ToString().size(), 800);
}

TEST(ScriptLimits, OrdinaryTextWorkRunsUnderTheLimits)
{
    TatScripter s;
    s.AddLibrary("StrUtils");
    s.AddLibrary("SysUtils");
    s.AddLibrary("Classes");
    RunOk(s, "var s, r, q, f, d, c, t, i;\n"
             "begin\n"
             "  s := '';\n"
             "  for i := 1 to 1000 do s := s + 'ab';\n"
             "  r := StringReplace('a-b-c', '-', '--', rfReplaceAll);\n"
             "  q := ReplaceText(QuotedStr('It''s'), 'S', 'ss');\n"
             "  f := Format('%s=%3d|%-4s|', ['n', 7, 'x']);\n"
             "  d := DupeString('ab', 3) + ChangeFileExt('plan.txt', '.csv');\n"
             "  Insert('XY', d, 3);\n"
             "  t := TStringList.Create;\n"
             "  try t.Add('a'); t.Add('b c'); t.Add('say \"hi\"'); c := t.CommaText + '/' + t.Text;\n"
             "  finally t.Free; end;\n"
             "  r := r + '|' + StringReplace('aaaaa', 'aa', 'b', rfReplaceAll) + StringReplace('a.b.c', '.', '', 0)\n"
             "    + ReplaceText('AbaB', 'ab', 'x') + ReplaceStr('a.b.c', '.', '');\n"
             "  f := f + FormatFloat('#,##0', 1234567890) + '|' + FormatFloat('000,000,000', 12);\n"
             "  i := Length(FormatFloat('#,' + StringOfChar('0', 100000), 5));\n"
             "end.");
    EXPECT_EQ(s.GetVariable("s").ToString().size(), 2000);
    EXPECT_EQ(s.GetVariable("r").ToString(), "a--b--c|bbaab.cxxabc");
    EXPECT_EQ(s.GetVariable("q").ToString(), "'It''ss'");
    EXPECT_EQ(s.GetVariable("f").ToString(), "n=  7|x   |1,234,567,890|000,000,012");
    EXPECT_EQ(s.GetVariable("i").ToInt(), 133333);   // 100 000 digits with a comma before every third
    EXPECT_EQ(s.GetVariable("d").ToString(), "abXYababplan.csv");
    EXPECT_EQ(s.GetVariable("c").ToString(), "a,\"b c\",\"say \"\"hi\"\"\"/a\r\nb c\r\nsay \"hi\"\r\n");
}

// A run also stops at a wall-clock limit, so that a loop that stays inside
// the step budget (raising and catching exceptions is slow) cannot run for
// minutes. No handler can catch the stop.
TEST(ScriptLimits, ARunStopsAtTheTimeLimit)
{
    const char* loops[] = {
        "begin\n  while true do\n    try\n      raise Exception.Create('x');\n    except\n    end;\nend.",
        "var n;\nbegin\n  while true do\n    try n := StrToInt('x'); except on E: EConvertError do n := 0; end;\nend.",
        "var i;\nbegin i := 0;\n  while true do i := i + 1;\nend.",
        "procedure P;\nbegin\n  try raise EListError.Create('x'); finally end;\nend;\n"
        "begin\n  try\n    while true do\n      try P; except end;\n  except\n  end;\nend.",
    };
    for (const char* text : loops)
    {
        TatScripter s;
        s.SetStepBudget(std::numeric_limits<std::int64_t>::max());
        s.SetTimeLimit(200);
        const TatScriptErrorInfo e = RunError(s, QString::fromUtf8(text));
        EXPECT_EQ(e.Message, "The script ran longer than 200 milliseconds and was stopped.") << text;
        EXPECT_GT(e.Row, 0) << text;
    }
}

TEST(ScriptLimits, TheTimeLimitCountsPerRun)
{
    TatScripter s;
    EXPECT_EQ(s.TimeLimit(), 5000);
    s.SetTimeLimit(200);
    EXPECT_EQ(s.TimeLimit(), 200);
    s.SetSourceCode("var gv_N;\n"
                    "procedure Spin;\nbegin\n  while true do try raise Exception.Create('x'); except end;\nend;\n"
                    "procedure Count;\nbegin\n  gv_N := gv_N + 1;\nend;\n");
    ASSERT_TRUE(s.Compile());
    try
    {
        s.ExecuteSubroutine("Spin");
        FAIL() << "Spin was not stopped";
    }
    catch (const EScriptError& e)
    {
        EXPECT_EQ(e.Message(), "The script ran longer than 200 milliseconds and was stopped.");
        EXPECT_EQ(e.Row(), 4);
    }
    s.SetVariable("gv_N", Value(0));
    const int count = s.FindRoutine("Count");
    for (int i = 0; i < 1000; ++i)
        s.ExecuteSubroutine(count);
    EXPECT_EQ(s.GetVariable("gv_N").ToInt(), 1000);
}

// Text a run keeps stops the run at its memory limit, however it is kept
// (in an array, a list of copies, a string list of many short items), and
// neither a handler nor a finally block of the script runs after the stop.
// Each script stays under the length limit with every single text, so
// without a memory budget each runs to its end, 100 MB or more later.
TEST(ScriptLimits, TextARunKeepsStopsItAtTheMemoryLimit)
{
    struct Case
    {
        const char* libraries;
        const char* text;
    };
    const Case cases[] = {
        {"", "var a: array of string; s, i;\nbegin s := StringOfChar('x', 1000000); SetLength(a, 100);\n"
             "  for i := 0 to 99 do a[i] := s + 'y';\nend."},
        {"", "var a: array of string; s, i;\nbegin s := StringOfChar('x', 1000000); SetLength(a, 100);\n"
             "  for i := 0 to 99 do a[i] := Copy(s, 1, 999999 - i);\nend."},
        {"Classes", "var t, i;\nbegin t := TStringList.Create;\n"
                    "  for i := 1 to 1000000 do t.Add('item number ' + StringOfChar('x', i mod 50));\nend."},
        {"", "var a: array of string; s, i, m;\nbegin s := StringOfChar('x', 1000000); SetLength(a, 100);\n"
             "  try\n    try\n      for i := 0 to 99 do a[i] := s + 'y';\n    finally\n      m := 'finally ran';\n"
             "    end;\n  except\n    m := 'caught';\n  end;\nend."},
    };
    for (const Case& c : cases)
    {
        TatScripter s;
        s.SetMemoryLimit(16 * 1024 * 1024);
        s.SetStepBudget(std::numeric_limits<std::int64_t>::max());
        s.SetTimeLimit(600000);
        if (*c.libraries)
        {
            ASSERT_TRUE(s.AddLibrary(QString::fromLatin1(c.libraries)));
        }
        const TatScriptErrorInfo e = RunError(s, QString::fromUtf8(c.text));
        EXPECT_EQ(e.Message, "The script used more memory than its limit of 16 MB and was stopped.") << c.text;
        EXPECT_GT(e.Row, 0) << c.text;
        if (s.FindVariable("m") >= 0)
            EXPECT_TRUE(s.GetVariable("m").ToString().isEmpty()) << s.GetVariable("m").ToString().toStdString();
    }
}

// Only what a run keeps counts: a loop that makes and drops long texts,
// far more of them in all than the limit, runs to its end, also on the
// scripter whose last run was stopped at the limit.
TEST(ScriptLimits, TextARunDropsDoesNotCountAgainstTheMemoryLimit)
{
    TatScripter s;
    // Only memory is under test: the run's 200 long texts take seconds on a
    // loaded machine under the sanitizers, so the time limit stays out of it.
    s.SetTimeLimit(120000);
    EXPECT_EQ(s.MemoryLimit(), 256 * 1024 * 1024);
    s.SetMemoryLimit(16 * 1024 * 1024);
    EXPECT_EQ(s.MemoryLimit(), 16 * 1024 * 1024);
    const TatScriptErrorInfo stopped = RunError(s, "var a: array of string; i;\nbegin SetLength(a, 40);\n"
                                                   "  for i := 0 to 39 do a[i] := StringOfChar('x', 1000000);\nend.");
    EXPECT_EQ(stopped.Message, "The script used more memory than its limit of 16 MB and was stopped.");
    RunOk(s, "var s, n, i;\nbegin n := 0;\n"
             "  for i := 1 to 200 do\n  begin\n    s := StringOfChar('x', 1000000) + 'y';\n"
             "    n := n + Length(s);\n  end;\nend.");
    EXPECT_EQ(s.GetVariable("n").ToInt(), 200 * 1000001);
}

// The clock is read at every large allocation too: a loop of a few steps,
// each of which makes a long text, passes its time limit long before it
// makes the steps between two regular readings of the clock.
TEST(ScriptLimits, ALoopOfLargeAllocationsStopsAtTheTimeLimit)
{
    TatScripter s;
    s.SetTimeLimit(20);
    const TatScriptErrorInfo e =
        RunError(s, "var s, i;\nbegin\n  for i := 1 to 40 do\n    s := StringOfChar('x', 25000000);\nend.");
    EXPECT_EQ(e.Message, "The script ran longer than 20 milliseconds and was stopped.");
    EXPECT_EQ(e.Row, 4);
}
