#include "scripting/ap_ScriptedFunctions.h"

#include "core/CmdLine.h"
#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "platform/script/ScriptBinding.h"
#include "scripting/ScriptedFunctions.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSYearlyValues.h"

using script::Value;

void TatScriptedFunctionsLibrary::Init()
{
    script::TatClass& b = Block();
    auto date = [](TDateTime d) { return Value::Date(d); };
    b.AddMethod("MoneyRound", [](double v) { return MoneyRound(v); }, "aValue: double");
    b.AddMethod("CalculateYears", [](double s, double e) { return CalculateYears(s, e); }, "aStartDate: TDateTime; aEndDate: TDateTime");
    b.AddMethod("CalculateAge", [](double s, double e) { return CalculateAge(s, e); }, "aStartDate: TDateTime; aEndDate: TDateTime");
    b.AddMethod("CalculateYOSYears", [](double s, double e) { return CalculateYears(s, e); }, "aStartDate: TDateTime; aEndDate: TDateTime");
    b.AddMethod("CalculateAgeYears", [](double s, double e) { return CalculateAge(s, e); }, "aStartDate: TDateTime; aEndDate: TDateTime");
    b.AddMethod("CalculateDate", [date](double s, double y) { return date(CalculateDate(s, y)); }, "aStartDate: TDateTime; aYears: double");
    b.AddMethod("CalculateDateOfRetire", [date](double dob, int age, int month) { return date(CalculateDateOfRetire(dob, age, month)); },
                "aDOB: TDateTime; aAge: integer; aMonth: integer");
    b.AddMethod("Ceil", [](double v) { return CeilValue(v); }, "aValue: double");
    b.AddMethod("TaxDebugMessage", [](const QString& m, const QString& t) { TaxDebugMessage(m, t); }, "aMsg: String; aText: String");
    b.AddMethod("DebugMessage", [](const QString& m) { DebugMessage(m); }, "aMsg: String");
    b.AddMethod("DebugMsgObj", [](const QString& m, const Value& obj) {
        const script::ScriptObjectEntry* e = script::ScriptObjects::Lookup(obj.ToInt());
        DebugMessage(m + QStringLiteral(": Class Name: ") + (e ? e->ClassName : QStringLiteral("<object not assigned>")));
    }, "aMsg: String; aObj: TObject");
    b.AddMethod("InsDebugMessage", [](const QString& m) { InsDebugMessage(m); }, "aMsg: string");
    b.AddMethod("LogData", [] { return DebugSwitchOn(); });
    b.AddMethod("StrToFloatDef", [](const QString& s, double d) { return StrToFloatDef(s, d); }, "aStr: String; aDefault: double");
    b.AddMethod("TrimmedPercent", [](double v, int d) { return TrimmedPercent(v, d); }, "aValue: double; aDecimals: integer = 4");
    b.AddMethod("TrimmedValue", [](double v, int d) { return TrimmedValue(v, d); }, "aValue: double; aDecimals: integer = 4");
    b.AddMethod("TrimmedDollar", [](double v) { return TrimmedDollar(v); }, "aValue: double");
    b.AddMethod("GetYearsDescription", [](double y, bool s, bool f, bool z) { return GetYearsDescription(y, s, f, z); },
                "aYears: double; aShortYMFormat: boolean = True; aShowFracMonths: boolean = false; aShowZeroYears: boolean = True");
    b.AddMethod("MinFloat", [](double a, double c) { return MinDouble(a, c); }, "aValue1: double; aValue2: double");
    b.AddMethod("MaxFloat", [](double a, double c) { return MaxDouble(a, c); }, "aValue1: double; aValue2: double");
    b.AddMethod("MinInteger", [](int a, int c) { return MinInt(a, c); }, "aValue1: integer; aValue2: integer");
    b.AddMethod("MaxInteger", [](int a, int c) { return MaxInt(a, c); }, "aValue1: integer; aValue2: integer");
    b.AddMethod("Power", [](double a, double c) { return std::pow(a, c); }, "aExponent: double; aBase: double");
    b.AddMethod("IncYear", [date](double d, int y) { return date(IncYear(d, y)); }, "aDate: TDateTime; aYears: integer");
    b.AddMethod("MonthOf", [](double d) { return MonthOf(d); }, "aDate: TDateTime");
    b.AddMethod("LastDayOfMonth", [date](double d) { return date(LastDayOfMonth(d)); }, "aDate: TDateTime");
    b.AddMethod("PrevMonthLastDay", [date](double d) { return date(PrevMonthLastDay(d)); }, "aDate: TDateTime");
    b.AddMethod("NextMonthLastDay", [date](double d) { return date(NextMonthLastDay(d)); }, "aDate: TDateTime");
    b.AddMethod("CountDOYBetween", [](double s, double e, int m, int d) { return CountDOYBetween(s, e, m, d); },
                "aStartDate: TDateTime; aEndDate: TDateTime; aMonth: word; aDay: word");
    b.AddMethod("CountMonthsBetween", [](double s, double e) { return CountMonthsBetween(s, e); }, "aStartDate: TDateTime; aEndDate: TDateTime");
    b.AddMethod("GetRetireAgeFromDates", [](double dob, double r, int& age, int& month) { GetRetireAgeFromDates(dob, r, age, month); },
                "aDOB: TDate; aRetireDate: TDate; aRetireAge: integer; aRetireMonth: integer");
    b.AddMethod("DeAnnualizeReturn", [](double r, int n) { return DeAnnualizeReturn(r, n); }, "aAnnualRate: double; aPayPerYear: integer");
    b.AddMethod("GetSSILForYear", [](int y) { return GetSSILForYear(y); }, "aYear: word");
    b.AddMethod("GetAvgSSIL", [](int n, int y) { return GetAvgSSIL(n, y); }, "aNumYears: word; aEndYear: word");
    b.AddMethod("GetSSILInlfation", [] { return SSWageBaseGrowthPercent; });
    b.AddMethod("GetSSILHighYear", [] { return SSLastTableYear; });
    b.AddMethod("NormalSSAgeByDOB", [](double d) { return NormalSSAgeByDOB(d); }, "aDOB: TDateTime");
    b.AddMethod("NormalSSAgeByYOB", [](int y) { return NormalSSAgeByYOB(y); }, "aYOB: integer");
    b.AddMethod("AnnualCompensationLimit", [](int y) { return AnnualCompensationLimit(y); }, "aYear: word");
    b.AddMethod("AnnualCompensationCOLA", [] { return AnnualCompensationCOLA(); });
    b.AddMethod("AnnualCompensationLastYear", [] { return AnnualCompensationLastYear; });
    b.AddMethod("AnnualCompensationAvgCOLANumYears", [] { return AnnualCompensationAvgCOLANumYears; });
    b.AddMethod("GetNumberName", [](int n) { return GetNumberName(n); }, "aNumber: integer");
}

void RegisterScriptedFunctionsLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatScriptedFunctionsLibrary>();
}
