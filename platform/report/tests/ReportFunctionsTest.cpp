// The registry of template functions: names without regard to case,
// signatures taken apart, calls that convert their arguments to the declared
// types, report objects and pipelines carried in values, and the variants
// pipelines hold.
#include "platform/report/ReportFunctions.h"

#include "core/types/DateTime.h"

#include <QDate>
#include <gtest/gtest.h>

using script::Value;
using script::ValueKind;

namespace {

// Records what it was given: the kinds and values after conversion.
class TEchoFunction : public TraSystemFunction
{
public:
    // Declares one parameter for each kind of conversion: integer, double, String, boolean,
    // variant and object. Their order fixes the positions 0 to 5 that ExecuteFunction reads, so a
    // parameter added in the middle shifts all the later indexes.
    QString GetSignature() const override
    {
        return QStringLiteral("function Echo(aInt: integer; aFloat: double; aText: String; aFlag: boolean; "
                              "aAny: variant; aPipe: TppDataPipeline): string;");
    }
    void ExecuteFunction(TraParamList& aParams) override
    {
        // The test keeps a pointer to the registered object and reads Seen after the call, so the
        // values of an earlier call must not stay in front of the new ones.
        Seen.clear();
        // ArgCount leaves out the result position. Count would give 7 here, because a function's
        // list has one more place at its end for the result.
        for (int i = 0; i < aParams.ArgCount(); ++i)
            Seen.push_back(aParams.GetParamValue(i));
        Pipe = aParams.GetObject<TppDataPipeline>(5);
        // The typed getters read the converted arguments again. The boolean goes through
        // QString::arg as a number, so true comes out as 1, and the text for 7.6, 2.5, 42 and True
        // is "8|2.5|42|1".
        aParams.SetResult(QStringLiteral("%1|%2|%3|%4")
                              .arg(aParams.GetInteger(0))
                              .arg(aParams.GetFloat(1))
                              .arg(aParams.GetString(2))
                              .arg(aParams.GetBoolean(3)));
    }
    std::vector<Value> Seen;
    TppDataPipeline* Pipe = nullptr;
};

class TMaxFloat : public TraSystemFunction
{
public:
    QString GetSignature() const override
    {
        // Two names share one type here. The signature parser makes two parameters of them, which
        // is why a call with one argument is told that 2 are expected.
        return QStringLiteral("function MaxFloat(aValue1, aValue2: double): double;");
    }
    void ExecuteFunction(TraParamList& aParams) override
    {
        const double a = aParams.GetFloat(0), b = aParams.GetFloat(1);
        aParams.SetResult(b >= a ? b : a);
    }
};

// A procedure that counts its calls; its signature names the routine
// differently from its registered name.
class TCounter : public TraSystemFunction
{
public:
    QString GetSignature() const override { return QStringLiteral("procedure ResetCounter;"); }
    // Goes with the word procedure in the signature. The classes above keep the inherited answer,
    // and they set a result.
    bool IsFunction() const override { return false; }
    void ExecuteFunction(TraParamList& aParams) override
    {
        ++Calls;
        // Keeps the length of the whole list. For a procedure without parameters it is 0, where a
        // function without parameters would see 1, the place of its result.
        LastCount = aParams.Count();
    }
    // Static, so a test can read the counters without a pointer to the registered object. They
    // outlive the fixture too: a test that checks them has to set Calls back to 0 first.
    static inline int Calls = 0;
    // Starts at -1 so that a 0 can only come from a call that took place.
    static inline int LastCount = -1;
};

// Answers an integer as text: the registry converts it to the declared type.
class TCountAsText : public TraSystemFunction
{
public:
    QString GetSignature() const override
    {
        return QStringLiteral("function GetDBPipelineRecordCount(aDBPipeline: TppCustomDataPipeline): integer;");
    }
    void ExecuteFunction(TraParamList& aParams) override
    {
        // Null when the argument is nil. The signature asks for a base class, while the body asks
        // for the just-in-time kind to get at its record count.
        auto* jit = aParams.GetObject<TppJITPipeline>(0);
        // Twelve records give the text "12.0". The declared type is integer, so the caller of the
        // registry receives the integer 12 and not this text.
        aParams.SetResult(jit ? QString::number(jit->RecordCount()) + QStringLiteral(".0") : QStringLiteral("0"));
    }
};

// Begins with the word function but names no result type, so ParseFunctionSignature marks the text
// as not valid and the registry refuses the class.
class TBadSignature : public TraSystemFunction
{
public:
    QString GetSignature() const override { return QStringLiteral("function NoResult(aValue: double);"); }
    void ExecuteFunction(TraParamList&) override {}
};

class ReportFunctions : public ::testing::Test
{
protected:
    // Runs before each test on a new registry, so a test may replace or remove entries without
    // touching the others. The order of these four lines is what Names is compared with, and the
    // class names are free texts: TMaxFloat goes in as TetdppMaxFloat.
    void SetUp() override
    {
        reg.Register<TEchoFunction>(QStringLiteral("Echo"), QStringLiteral("TEchoFunction"));
        reg.Register<TMaxFloat>(QStringLiteral("MaxFloat"), QStringLiteral("TetdppMaxFloat"));
        reg.Register<TCounter>(QStringLiteral("ResetCounterX"), QStringLiteral("TCounter"));
        reg.Register<TCountAsText>(QStringLiteral("GetDBPipelineRecordCount"), QStringLiteral("TCountAsText"));
    }
    TraFunctionRegistry reg;
};

}   // namespace

// Lookups ignore case but the spelling of the registration is kept. Unknown names are answered
// without an error by Find (null) and ClassNameOf (empty), while Call throws.
TEST_F(ReportFunctions, NamesCompareWithoutCaseAndKeepRegistrationOrder)
{
    EXPECT_EQ(reg.Names(), QStringList({"Echo", "MaxFloat", "ResetCounterX", "GetDBPipelineRecordCount"}));
    EXPECT_TRUE(reg.Exists("maxfloat"));
    EXPECT_EQ(reg.ClassNameOf("MAXFLOAT"), "TetdppMaxFloat");
    EXPECT_EQ(reg.Find("resetcounterx")->Category(), "Custom");
    EXPECT_FALSE(reg.Find("ResetCounterX")->IsFunction());
    EXPECT_EQ(reg.Find("NoSuch"), nullptr);
    EXPECT_EQ(reg.ClassNameOf("NoSuch"), "");

    // A second registration of a name (in another case) replaces the first
    // in its place.
    const int generation = reg.Generation();
    // The name differs from the entry only in case, so the count stays at 4. The entry keeps index
    // 1 but takes over the new spelling and the new class name.
    reg.Register<TCounter>(QStringLiteral("MAXFLOAT"), QStringLiteral("TOther"));
    EXPECT_EQ(reg.Count(), 4);
    EXPECT_EQ(reg.Names().at(1), "MAXFLOAT");
    EXPECT_EQ(reg.ClassNameOf("MaxFloat"), "TOther");
    // Count is the same after a replacement, so the generation number is what tells that the
    // registry has changed.
    EXPECT_NE(reg.Generation(), generation);

    // The first removal reports that something was removed, the second that nothing was there. The
    // remaining names close up and keep their order.
    EXPECT_TRUE(reg.Unregister("echo"));
    EXPECT_FALSE(reg.Unregister("echo"));
    EXPECT_EQ(reg.Names(), QStringList({"MAXFLOAT", "ResetCounterX", "GetDBPipelineRecordCount"}));
    EXPECT_THROW(reg.Call("Echo", {}), Exception);
}

TEST_F(ReportFunctions, CallsConvertArgumentsToTheDeclaredTypes)
{
    // The cast holds because SetUp registered this class under that name. The registry owns the
    // object, and Call has to run this same object, or Seen and Pipe would stay empty.
    auto* echo = static_cast<TEchoFunction*>(reg.Find("Echo"));
    TppJITPipeline pipe(QStringLiteral("plTest"), 3);
    // The arguments come with the wrong kinds on purpose. The text "7,6" arrives as 8: the comma
    // counts as a decimal mark and the fraction is rounded, not cut off. "2.5" shows that a point
    // is accepted as well.
    const Value args[] = {Value("7,6"),  Value("2.5"),  Value(42),
                          Value("True"), Value::Null(), ReportObjectValue(&pipe)};
    const Value r = reg.Call("ECHO", args);
    EXPECT_EQ(r.ToString(), "8|2.5|42|1");
    // Stops the test if the number is wrong, because the lines below index into the vector.
    ASSERT_EQ(echo->Seen.size(), 6u);
    EXPECT_EQ(echo->Seen[0].Kind(), ValueKind::Int);
    EXPECT_EQ(echo->Seen[1].Kind(), ValueKind::Double);
    EXPECT_EQ(echo->Seen[2].Kind(), ValueKind::String);
    EXPECT_EQ(echo->Seen[3].Kind(), ValueKind::Bool);
    EXPECT_EQ(echo->Seen[4].Kind(), ValueKind::Null);   // a variant stays as it is
    EXPECT_EQ(echo->Pipe, &pipe);
    // The object table is shared by the whole program and outlives this test. The entry has to go
    // while the pipeline still lives, or a later object at the same stack address would meet it.
    ForgetReportObject(&pipe);
}

TEST_F(ReportFunctions, CallFailuresNameTheFunctionOrParameter)
{
    struct Case
    {
        const char* name;
        std::vector<Value> args;
        const char* message;
    };
    // The cases follow the order in which a call can fail: name, number of arguments, then the
    // conversion of one argument. An unknown name is repeated as the caller wrote it, a known one
    // as it was registered, so "maxfloat" is reported as 'MaxFloat'. In the last case the text
    // "plClient" is refused, since a pipeline's name does not stand for the pipeline.
    const Case cases[] = {
        {"NoSuch", {}, "Unknown function: 'NoSuch'"},
        {"maxfloat", {Value(1)}, "Function 'MaxFloat' expects 2 parameters, but 1 were given"},
        {"MaxFloat", {Value(1), Value("lots")}, "Parameter aValue2: 'lots' is not a valid floating point value"},
        {"Echo",
         {Value(1), Value(1), Value(""), Value(true), Value(), Value("plClient")},
         "Parameter aPipe: an object of class TppDataPipeline expected"},
    };
    for (const Case& c : cases)
    {
        try
        {
            reg.Call(QString::fromUtf8(c.name), c.args);
            // Reached only when the call did not throw. The failure is recorded and the loop goes
            // on, so one run shows every case that is wrong.
            ADD_FAILURE() << "no error for " << c.name;
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message().toStdString(), c.message);
        }
    }
}

// Follows a result from the function back to the caller. MaxFloat sets a double, the record count
// comes as text and has to become an integer, and a procedure leaves an empty value.
TEST_F(ReportFunctions, ResultsTakeTheDeclaredTypeAndProceduresHaveNone)
{
    // MaxFloat of two equal values is the second (same value, so tell them
    // apart by kind: an integer argument is a double after conversion).
    Value r = reg.Call("MaxFloat", std::vector<Value>{Value(3), Value(3)});
    EXPECT_EQ(r.Kind(), ValueKind::Double);
    EXPECT_EQ(r.ToDouble(), 3.0);
    r = reg.Call("MaxFloat", std::vector<Value>{Value(5.5), Value(-1)});
    EXPECT_EQ(r.ToDouble(), 5.5);

    TppJITPipeline pipe(QStringLiteral("plTest"), 12);
    r = reg.Call("GetDBPipelineRecordCount", std::vector<Value>{ReportObjectValue(&pipe)});
    // The function answered "12.0", so an integer kind here shows that the result was converted to
    // the declared type.
    EXPECT_EQ(r.Kind(), ValueKind::Int);
    EXPECT_EQ(r.ToInt(), 12);
    // nil is a valid object argument: the function answers its 0.
    r = reg.Call("GetDBPipelineRecordCount", std::vector<Value>{Value::Nil()});
    EXPECT_EQ(r.ToInt(), 0);
    ForgetReportObject(&pipe);

    // The counter is static and may hold calls from other tests of this program, so the count
    // starts again from 0 just before the call.
    TCounter::Calls = 0;
    r = reg.Call("resetcounterx", {});
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(TCounter::Calls, 1);
    EXPECT_EQ(TCounter::LastCount, 0);   // no result position
}

TEST_F(ReportFunctions, RegistrationRefusesASignatureThatDisagrees)
{
    EXPECT_THROW(reg.Register<TBadSignature>(QStringLiteral("NoResult"), QStringLiteral("TBadSignature")),
                 EInvalidOperation);
    // A refused registration leaves nothing behind: the name is unknown afterwards, and the count
    // below is still the 4 of SetUp.
    EXPECT_FALSE(reg.Exists("NoResult"));
    // A factory that makes nothing is refused as well.
    EXPECT_THROW(reg.Register(QStringLiteral("Nothing"), QStringLiteral("TNothing"),
                              [] { return std::unique_ptr<TraSystemFunction>(); }),
                 EInvalidOperation);
    EXPECT_EQ(reg.Count(), 4);
}

TEST(ReportFunctionSignature, TakesSignatureTextsApart)
{
    struct Case
    {
        const char* text;
        bool valid;
        bool isFunction;
        const char* name;
        const char* params;   // "name:type,..."
        const char* result;
    };
    // A type after several names counts for each of them, so "aReport,
    // aReportDescrip:TppSubReport" gives two parameters. Leading spaces, a keyword in capitals and
    // a missing last semicolon are accepted. The last five are refused: a function without a
    // result type, a procedure with one, a parameter without a type, a text without a keyword, and
    // an empty text.
    const Case cases[] = {
        {"function IsFirstRecord(aDBPipeline: TppDataPipeline): boolean;", true, true, "IsFirstRecord",
         "aDBPipeline:TppDataPipeline", "boolean"},
        {"procedure ConfigContribAnalysisBandClmHeader(aReport, aReportDescrip:TppSubReport; aWidth:double; "
         "aBand2ClmCount, aBand3ClmCount, aBand4ClmCount: integer);",
         true, false, "ConfigContribAnalysisBandClmHeader",
         "aReport:TppSubReport,aReportDescrip:TppSubReport,aWidth:double,aBand2ClmCount:integer,"
         "aBand3ClmCount:integer,aBand4ClmCount:integer",
         ""},
        {"procedure ResetTruncatedLabels;", true, false, "ResetTruncatedLabels", "", ""},
        {"  FUNCTION GetContribAnalysisColumnWidth(aColumns: integer): double", true, true,
         "GetContribAnalysisColumnWidth", "aColumns:integer", "double"},
        {"function NoResult(aValue: double);", false, false, "", "", ""},
        {"procedure HasResult: integer;", false, false, "", "", ""},
        {"function Untyped(aValue): double;", false, false, "", "", ""},
        {"MaxFloat(a, b: double): double;", false, false, "", "", ""},
        {"", false, false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        const TraSignature s = ParseFunctionSignature(QString::fromUtf8(c.text));
        EXPECT_EQ(s.Valid, c.valid) << c.text;
        // For a refused text nothing but the flag is checked, so the other fields of such a row
        // are left empty.
        if (!c.valid)
            continue;
        EXPECT_EQ(s.IsFunction, c.isFunction) << c.text;
        EXPECT_EQ(s.RoutineName, c.name);
        // Puts the parameters back into one text, "name:type" joined by commas, so that one
        // comparison covers their number, order, names and types.
        QStringList params;
        for (const script::TatParam& p : s.Params)
            params << p.Name + ":" + p.TypeName;
        EXPECT_EQ(params.join(','), c.params) << c.text;
        EXPECT_EQ(s.ResultType, c.result) << c.text;
    }
}

TEST(ReportFunctionParams, PositionsAreCheckedAndTheResultFollowsTheArguments)
{
    // The second argument says that there is a result. Two arguments then make three positions, 0
    // and 1 for the arguments and 2 for the result, which can be read and set by position as well
    // as through SetResult and Result.
    TraParamList f({Value(1), Value("x")}, true);
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(f.ArgCount(), 2);
    f.SetResult(Value(2.5));
    EXPECT_EQ(f.GetParamValue(2).ToDouble(), 2.5);
    f.SetParamValue(2, Value("r"));
    EXPECT_EQ(f.Result().ToString(), "r");
    EXPECT_THROW(f.GetParamValue(3), ERangeError);
    EXPECT_THROW(f.GetParamValue(-1), ERangeError);
    EXPECT_THROW(f.SetParamValue(3, Value()), ERangeError);
    // Position 1 exists, so this is no range error: its text "x" cannot be read as a number.
    EXPECT_THROW(f.GetFloat(1), EConvertError);

    TraParamList p({Value(1)}, false);
    EXPECT_EQ(p.Count(), 1);
    // Without a result position there is nowhere to store one, so setting it is an error, while
    // reading it gives an empty value.
    EXPECT_THROW(p.SetResult(Value(1)), EInvalidOperation);
    EXPECT_TRUE(p.Result().IsEmpty());
}

TEST(ReportObjectValues, PipelinesAreFoundByClassAndNeverByMistake)
{
    TppJITPipeline jit(QStringLiteral("plJit"), 2);
    TppDBPipeline db(QStringLiteral("plDB"));
    const Value vj = ReportObjectValue(&jit);
    const Value vd = ReportObjectValue(&db);
    EXPECT_EQ(vj.Kind(), ValueKind::Object);
    // The value carries a number under which the object table knows the pipeline. Lookup turns it
    // back into the entry with the class name.
    EXPECT_EQ(script::ScriptObjects::Lookup(vj.AsObject())->ClassName, "TppJITPipeline");
    EXPECT_EQ(script::ScriptObjects::Lookup(vd.AsObject())->ClassName, "TppDBPipeline");
    // The same object gives the same value.
    EXPECT_EQ(ReportObjectValue(&jit).AsObject(), vj.AsObject());

    // A pipeline is found by its own class and by its base class. The other pipeline class gets
    // null, though both come from the same base.
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(vj), &jit);
    EXPECT_EQ(ReportObjectOf<TppJITPipeline>(vj), &jit);
    EXPECT_EQ(ReportObjectOf<TppDBPipeline>(vj), nullptr);   // another kind of pipeline
    EXPECT_EQ(ReportObjectOf<TppDBPipeline>(vd), &db);
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(Value::Nil()), nullptr);
    // Holds the very number of the registered object, but as an integer value. The kind is checked
    // as well as the number, so a script cannot reach an object by calculating.
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(Value(vj.AsObject())), nullptr);   // a number is no object
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(Value("plJit")), nullptr);
    // The cast gives the null pointer a class to choose the function by. A null object becomes the
    // number 0, and no entry is made for it.
    EXPECT_EQ(ReportObjectValue(static_cast<TppDataPipeline*>(nullptr)).AsObject(), 0);

    // An object registered by someone else under the same address is not
    // taken for a pipeline.
    int other = 0;
    const Value vo = Value::Object(script::ScriptObjects::Register(&other, QStringLiteral("TStringList")));
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(vo), nullptr);
    script::ScriptObjects::Unregister(&other);

    // A forgotten object is gone for good from values that still hold it.
    ForgetReportObject(&jit);
    // The value vj is unchanged and still holds its old number, but the table has no entry for it
    // any more, so the answer is null and not a pointer to a finished object.
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(vj), nullptr);
    ForgetReportObject(&db);
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(vd), nullptr);
}

TEST(ReportObjectValues, ReportObjectsAreFoundByTheirClassChain)
{
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    auto* label = detail->Add<TppLabel>(QStringLiteral("lblName"));
    auto* line = detail->Add<TppLine>(QStringLiteral("lnRule"));
    auto* sub = detail->Add<TppSubReport>(QStringLiteral("srChild"));
    const Value vl = ReportObjectValue(label);
    const Value vb = ReportObjectValue(detail);
    // Passed as a pointer to the base class on purpose: the name expected below, TppReport, must
    // come from the object itself and not from the pointer's type.
    const Value vr = ReportObjectValue(static_cast<TppCustomReport*>(&report));
    const Value vc = ReportObjectValue(&sub->ChildReport());
    const Value vf = ReportObjectValue(&label->Font());
    const Value vline = ReportObjectValue(static_cast<const TppComponent*>(line));

    // The object table names each by its own class, whatever the pointer's type.
    EXPECT_EQ(script::ScriptObjects::Lookup(vl.AsObject())->ClassName, "TppLabel");
    EXPECT_EQ(script::ScriptObjects::Lookup(vb.AsObject())->ClassName, "TppDetailBand");
    EXPECT_EQ(script::ScriptObjects::Lookup(vr.AsObject())->ClassName, "TppReport");
    EXPECT_EQ(script::ScriptObjects::Lookup(vline.AsObject())->ClassName, "TppLine");
    EXPECT_EQ(script::ScriptObjects::Lookup(vf.AsObject())->ClassName, "TFont");

    EXPECT_EQ(ReportObjectOf<TppCustomText>(vl), label);
    EXPECT_EQ(ReportObjectOf<TppComponent>(vl), label);
    EXPECT_EQ(ReportObjectOf<TppCommunicator>(vb), detail);
    EXPECT_EQ(ReportObjectOf<const TppLine>(vline), line);
    EXPECT_EQ(ReportObjectOf<TppCustomReport>(vr), &report);
    EXPECT_EQ(ReportObjectOf<TppChildReport>(vc), &sub->ChildReport());
    EXPECT_EQ(ReportObjectOf<TppFont>(vf), &label->Font());
    // Another class, another root, or no object: nothing.
    EXPECT_EQ(ReportObjectOf<TppLabel>(vline), nullptr);
    // The label does have a class chain, but these classes are not in it. The font is refused as a
    // TppCommunicator further down because fonts have a root of their own.
    EXPECT_EQ(ReportObjectOf<TppSystemVariable>(vl), nullptr);
    EXPECT_EQ(ReportObjectOf<TppBand>(vl), nullptr);
    EXPECT_EQ(ReportObjectOf<TppChildReport>(vr), nullptr);
    EXPECT_EQ(ReportObjectOf<TppFont>(vl), nullptr);
    EXPECT_EQ(ReportObjectOf<TppCommunicator>(vf), nullptr);
    EXPECT_EQ(ReportObjectOf<TppDataPipeline>(vl), nullptr);

    // Through a parameter list as a function reads them.
    TraParamList params({vl, vf, Value::Nil()}, true);
    // Three arguments and a result, so positions 0 to 2 are the arguments. A nil argument gives
    // null without an error.
    EXPECT_EQ(params.GetObject<TppLabel>(0), label);
    EXPECT_EQ(params.GetObject<TppFont>(1), &label->Font());
    EXPECT_EQ(params.GetObject<TppLabel>(2), nullptr);

    // The casts give the list one common pointer type. Everything registered above is taken out
    // while the report that owns it still lives; the font follows on a line of its own because it
    // is no TppCommunicator.
    for (TppCommunicator* c : {static_cast<TppCommunicator*>(label), static_cast<TppCommunicator*>(line),
                               static_cast<TppCommunicator*>(detail), static_cast<TppCommunicator*>(&report),
                               static_cast<TppCommunicator*>(&sub->ChildReport())})
        ForgetReportObject(c);
    ForgetReportObject(&label->Font());
    EXPECT_EQ(ReportObjectOf<TppLabel>(vl), nullptr);
    EXPECT_EQ(ReportObjectOf<TppFont>(vf), nullptr);
}

TEST(ReportObjectValues, AnAddressReusedByAnotherClassGetsAFreshEntry)
{
    // A pipeline left registered at an address now holding another kind.
    alignas(TppDBPipeline) alignas(
        TppJITPipeline) unsigned char buffer[std::max(sizeof(TppDBPipeline), sizeof(TppJITPipeline))];
    // Built inside the buffer, which is large enough and aligned for both classes. This is how the
    // test makes sure that the second pipeline gets the address of the first.
    auto* db = new (buffer) TppDBPipeline(QStringLiteral("plOld"));
    const Value old = ReportObjectValue(db);
    // Ended by hand and not forgotten, so the table still has an entry that calls this address a
    // TppDBPipeline.
    db->~TppDBPipeline();
    auto* jit = new (buffer) TppJITPipeline(QStringLiteral("plNew"), 1);
    const Value fresh = ReportObjectValue(jit);
    // The address is the same but the class is not, so the new pipeline gets a new number. The old
    // value then finds nothing, where reusing the entry would have handed out the wrong class.
    EXPECT_NE(fresh.AsObject(), old.AsObject());
    EXPECT_EQ(script::ScriptObjects::Lookup(fresh.AsObject())->ClassName, "TppJITPipeline");
    EXPECT_EQ(ReportObjectOf<TppDBPipeline>(old), nullptr);
    EXPECT_EQ(ReportObjectOf<TppJITPipeline>(fresh), jit);
    ForgetReportObject(jit);
    // Objects built with placement new are not ended by leaving the block, so the destructor is
    // called here, after the entry in the table is gone.
    jit->~TppJITPipeline();
}

TEST(ReportValues, VariantsAndValuesConvertBothWays)
{
    struct Case
    {
        QVariant variant;
        ValueKind kind;
        QString text;
    };
    // A variant that has a type but no value counts as Null, like one without a type. The shifted
    // number is 2 to the power of 40, more than 32 bits can hold, and must come through whole.
    const Case cases[] = {
        {QVariant(), ValueKind::Null, ""},
        {QVariant(QMetaType::fromType<int>()), ValueKind::Null, ""},
        {QVariant(true), ValueKind::Bool, "True"},
        {QVariant(42), ValueKind::Int, "42"},
        {QVariant(qlonglong(1) << 40), ValueKind::Int, "1099511627776"},
        {QVariant(2.5), ValueKind::Double, "2.5"},
        {QVariant(QStringLiteral("Smith")), ValueKind::String, "Smith"},
        {QVariant(QByteArray("abc")), ValueKind::String, "abc"},
    };
    for (const Case& c : cases)
    {
        const Value v = VariantToValue(c.variant);
        EXPECT_EQ(v.Kind(), c.kind) << c.variant.typeName();
        EXPECT_EQ(v.ToString(), c.text) << c.variant.typeName();
    }
    const Value d = VariantToValue(QVariant(QDate(2026, 3, 15)));
    EXPECT_EQ(d.Kind(), ValueKind::Date);
    EXPECT_EQ(d.ToDouble(), QDateToDateTime(QDate(2026, 3, 15)));

    // Back: a whole-day date is a QDate, Currency a double, Null a null
    // variant, Empty an invalid one.
    EXPECT_EQ(ValueToVariant(d).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(ValueToVariant(d).typeId(), QMetaType::QDate);
    // Half a day added makes it noon, and a QDate could not hold the time. So the kind of date
    // variant depends on whether the number has a fraction.
    EXPECT_EQ(ValueToVariant(Value::Date(QDateToDateTime(QDate(2026, 3, 15)) + 0.5)).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(ValueToVariant(Value(Currency(12.34))).toDouble(), 12.34);
    EXPECT_TRUE(ValueToVariant(Value::Null()).isNull());
    // A null variant is valid and null at once, unlike the invalid one that an empty value gives.
    // The way there and back is therefore not even: an invalid variant becomes Null, and Null
    // becomes a valid null variant.
    EXPECT_TRUE(ValueToVariant(Value::Null()).isValid());
    EXPECT_FALSE(ValueToVariant(Value()).isValid());
    EXPECT_EQ(ValueToVariant(Value(7)).toLongLong(), 7);
    EXPECT_EQ(ValueToVariant(Value("x")).toString(), "x");
    // Nil stands for an object reference and has no counterpart in a variant, so it ends as an
    // invalid one, like the empty value.
    EXPECT_FALSE(ValueToVariant(Value::Nil()).isValid());
}
