// Script engine speed: one call of a compiled hook routine that reads two
// host properties, does arithmetic and writes a global, with the properties
// bound one by one and through a field table; and compiling a script of 500
// lines.
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"

#include <benchmark/benchmark.h>

namespace {

struct TBenchAccount
{
    double Balance() const { return FBalance; }
    double Rate() const { return FRate; }
    double FBalance = 1000;
    double FRate = 0.05;
};

class TatBenchLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return QStringLiteral("Bench"); }
    void Init() override
    {
        script::TatClass& c = FScripter->DefineClass<TBenchAccount>(QStringLiteral("TBenchAccount"));
        c.AddProperty("Balance", &TBenchAccount::Balance);
        c.AddProperty("Rate", &TBenchAccount::Rate);
    }
};

// The same account with a money balance, bound through its field table.
struct TBenchFieldAccount
{
    Currency FBalance = Currency(1000);
    double FRate = 0.05;

    static const TFields<TBenchFieldAccount>& Fields()
    {
        using F = TFieldRow<TBenchFieldAccount>;
        static const TFields<TBenchFieldAccount> fields{
            F{QStringLiteral("Balance"), &TBenchFieldAccount::FBalance},
            F{QStringLiteral("Rate"), &TBenchFieldAccount::FRate},
        };
        return fields;
    }
};

class TatBenchFieldsLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return QStringLiteral("BenchFields"); }
    void Init() override
    {
        script::BindFields(FScripter->DefineClass<TBenchFieldAccount>(QStringLiteral("TBenchAccount")),
                           TBenchFieldAccount::Fields());
    }
};

template <class Library, class Account>
void HookCall(benchmark::State& state)
{
    script::TatScripter s;
    s.AddLibrary(std::make_unique<Library>(&s));
    Account acct;
    s.AddObject(QStringLiteral("Account"), &acct, QStringLiteral("TBenchAccount"));
    s.SetSourceCode(QStringLiteral("var gv_Interest: Double;\n"
                                   "procedure AfterMonth;\n"
                                   "begin\n"
                                   "  gv_Interest := Account.Balance * Account.Rate / 12;\n"
                                   "end;\n"));
    if (!s.Compile())
    {
        state.SkipWithError(s.LastError().Message.toStdString().c_str());
        return;
    }
    const int hook = s.FindRoutine(QStringLiteral("AfterMonth"));
    for (auto _ : state)
    {
        s.ExecuteSubroutine(hook);
        acct.FBalance += 1;
    }
    benchmark::DoNotOptimize(s.GetVariable(QStringLiteral("gv_Interest")).ToDouble());
    script::ScriptObjects::Unregister(&acct);
}

void BM_HookCall(benchmark::State& state)
{
    HookCall<TatBenchLibrary, TBenchAccount>(state);
}
BENCHMARK(BM_HookCall);

void BM_HookCallThroughFieldTable(benchmark::State& state)
{
    HookCall<TatBenchFieldsLibrary, TBenchFieldAccount>(state);
}
BENCHMARK(BM_HookCallThroughFieldTable);

QString FiveHundredLines()
{
    QString text = QStringLiteral("var gv_Total: Double;\nvar Names: array of string;\n");
    int lines = 2;
    int n = 0;
    while (lines < 490)
    {
        text +=
            QStringLiteral("function Calc%1(aAge: Integer; aSalary: Double; aYears: Double = 0): Double;\n"
                           "var i: Integer; f: Double;\n"
                           "begin\n"
                           "  f := 0;\n"
                           "  for i := 1 to aAge div 10 do\n"
                           "    if (i mod 2 = 0) and (aSalary > 1000) then f := f + aSalary * 0.015 else f := f - 1;\n"
                           "  case aAge of 55..59: f := f * 0.9; 60, 61: f := f * 0.95; else f := f * 1.0; end;\n"
                           "  Result := Round(f * 100) / 100 + aYears;\n"
                           "end;\n\n")
                .arg(n++);
        lines += 10;
    }
    text += QStringLiteral("begin\n  gv_Total := Calc0(62, 50000);\nend.\n");
    return text;
}

void BM_Compile500Lines(benchmark::State& state)
{
    const QString text = FiveHundredLines();
    script::TatScripter s;
    s.AddLibrary(QStringLiteral("SysUtils"));
    for (auto _ : state)
    {
        s.SetSourceCode(text);
        if (!s.Compile())
        {
            state.SkipWithError(s.LastError().Message.toStdString().c_str());
            return;
        }
    }
    state.counters["lines"] = static_cast<double>(text.count(QLatin1Char('\n')));
}
BENCHMARK(BM_Compile500Lines)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
