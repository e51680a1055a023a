// A field table bound to the script engine: scripts read and write every
// kind of field of a bound object, see the enumeration's constants, and get
// the engine's errors for values of the wrong kind.
#include "ScriptTestUtil.h"

#include "platform/script/ScriptFields.h"

using namespace script;
using namespace script::test;
using namespace Qt::StringLiterals;

namespace {

enum TPayFrequency
{
    pfMonthly = 0,
    pfAnnual = 1,
    pfQuarterly = 4
};

const TEnumNames<TPayFrequency>& PayFrequencyNames()
{
    static const TEnumNames<TPayFrequency> names{
        {pfMonthly, u"pfMonthly"_s, u"Monthly"_s},
        {pfAnnual, u"pfAnnual"_s, u"Annual"_s},
        {pfQuarterly, u"pfQuarterly"_s, u"Quarterly"_s},
    };
    return names;
}

struct TPension
{
    int Years = 0;
    double Rate = 0;
    Currency Benefit;
    TDateTime StartDate = 0;
    bool Survivor = false;
    QString Plan;
    TPayFrequency Frequency = pfMonthly;

    Currency Annual() const { return Benefit * 12; }

    static const TFields<TPension>& Fields()
    {
        using F = TFieldRow<TPension>;
        static const TFields<TPension> fields{
            F{u"Years"_s, &TPension::Years},
            F{u"Rate"_s, &TPension::Rate},
            F{u"Benefit"_s, &TPension::Benefit},
            F{u"StartDate"_s, TFieldKind::Date, &TPension::StartDate, &TPension::StartDate},
            F{u"Survivor"_s, &TPension::Survivor},
            F{u"Plan"_s, &TPension::Plan},
            F{u"Frequency"_s, &TPension::Frequency, &TPension::Frequency, PayFrequencyNames()},
            F{u"Annual"_s, &TPension::Annual, nullptr},
        };
        return fields;
    }
};

class TatPensionLibrary : public TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return u"Pensions"_s; }
    void Init() override
    {
        BindFields(FScripter->DefineClass<TPension>(u"TPension"_s), TPension::Fields());
        BindEnum(Block(), PayFrequencyNames());
    }
};

class ScriptFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.AddLibrary(std::make_unique<TatPensionLibrary>(&s));
        s.AddObject(u"P"_s, &p, u"TPension"_s);
        s.AddVariable(u"R"_s, Value());
        p.Years = 25;
        p.Rate = 0.0175;
        p.Benefit = Currency(2500.25);
        p.StartDate = 47300;
        p.Survivor = true;
        p.Plan = u"FERS"_s;
        p.Frequency = pfAnnual;
    }
    void TearDown() override { ScriptObjects::Unregister(&p); }

    // The message of a script that must fail, at compile or run time.
    QString ErrorOf(const QString& aText)
    {
        s.SetSourceCode(aText);
        if (!s.Compile())
            return s.LastError().Message;
        try
        {
            s.Execute();
        }
        catch (const EScriptError& e)
        {
            return e.Message();
        }
        return QString();
    }

    TatScripter s;
    TPension p;
};

}   // namespace

TEST_F(ScriptFields, ScriptsReadEveryKindAsItsScriptValue)
{
    struct Case
    {
        const char* Field;
        ValueKind Kind;
        Value Expected;
    };
    const Case cases[] = {
        {"Years", ValueKind::Int, Value(25)},
        {"Rate", ValueKind::Double, Value(0.0175)},
        {"Benefit", ValueKind::Currency, Value(Currency(2500.25))},
        {"StartDate", ValueKind::Date, Value::Date(47300)},
        {"Survivor", ValueKind::Bool, Value(true)},
        {"Plan", ValueKind::String, Value(u"FERS"_s)},
        {"Frequency", ValueKind::Int, Value(1)},
        {"Annual", ValueKind::Currency, Value(Currency(30003))},
    };
    for (const Case& c : cases)
    {
        RunOk(s, u"begin R := P.%1; end."_s.arg(QLatin1String(c.Field)));
        const Value r = s.GetVariable(u"R"_s);
        EXPECT_EQ(r.Kind(), c.Kind) << c.Field;
        EXPECT_TRUE(ValuesEqual(r, c.Expected)) << c.Field << " " << r.ToString().toStdString();
    }
}

TEST_F(ScriptFields, ScriptsWriteEveryKindThroughTheTable)
{
    RunOk(s, "begin\n"
             "  P.Years := P.Years + 5;\n"
             "  P.Rate := 0.02;\n"
             "  P.Benefit := P.Benefit * 2 + 0.123456;\n"
             "  P.StartDate := P.StartDate + 31;\n"
             "  P.Survivor := not P.Survivor;\n"
             "  P.Plan := P.Plan + ' supplement';\n"
             "  P.Frequency := pfQuarterly;\n"
             "end.");
    EXPECT_EQ(p.Years, 30);
    EXPECT_EQ(p.Rate, 0.02);
    // Money keeps four decimals, rounded half to even.
    EXPECT_EQ(p.Benefit, Currency::FromRaw(50006235));
    EXPECT_EQ(p.StartDate, 47331);
    EXPECT_FALSE(p.Survivor);
    EXPECT_EQ(p.Plan, "FERS supplement");
    EXPECT_EQ(p.Frequency, pfQuarterly);
}

TEST_F(ScriptFields, EnumerationIdentifiersAreConstants)
{
    RunOk(s, "begin\n"
             "  if P.Frequency = pfAnnual then R := pfMonthly + pfQuarterly * 10 + Pensions.pfAnnual * 100;\n"
             "end.");
    EXPECT_EQ(s.GetVariable(u"R"_s).ToInt(), 0 + 40 + 100);
    // The class carries the constants of its enumeration fields.
    RunOk(s, "begin R := TPension.pfQuarterly + P.pfAnnual; end.");
    EXPECT_EQ(s.GetVariable(u"R"_s).ToInt(), 4 + 1);
    // Constants cannot be assigned.
    EXPECT_FALSE(ErrorOf("begin pfAnnual := 3; end.").isEmpty());
}

TEST_F(ScriptFields, WrongValuesFailWithTheEnginesErrorAndStoreNothing)
{
    struct Case
    {
        const char* Script;
        const char* Message;
    };
    const Case cases[] = {
        {"P.Benefit := 'lots';", "'lots' is not a valid floating point value"},
        {"P.Rate := 'high';", "'high' is not a valid floating point value"},
        {"P.StartDate := 'soon';", "'soon' is not a valid floating point value"},
        {"P.Survivor := 'perhaps';", "'perhaps' is not a valid boolean value"},
        {"P.Benefit := Null;", "Could not convert variant of type (Null) into type (Currency)"},
        {"P.Frequency := 3;", "Invalid property value"},
        {"P.Annual := 5;", "Cannot assign to a read-only property: 'Annual'"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ErrorOf(u"begin %1 end."_s.arg(QLatin1String(c.Script))), QLatin1String(c.Message)) << c.Script;
        EXPECT_EQ(p.Benefit, Currency(2500.25)) << c.Script;
        EXPECT_EQ(p.Rate, 0.0175) << c.Script;
        EXPECT_EQ(p.StartDate, 47300) << c.Script;
        EXPECT_TRUE(p.Survivor) << c.Script;
        EXPECT_EQ(p.Frequency, pfAnnual) << c.Script;
    }
}

TEST_F(ScriptFields, AssigningAReadOnlyPropertyOfAHostObjectIsACompileError)
{
    // The host added P before the text was compiled, so its class is known:
    // the assignment is refused by the compiler, at its own line, and
    // nothing of the script runs.
    s.SetSourceCode(u"begin\n  P.Years := 31;\n  P.Annual := 5;\nend."_s);
    ASSERT_FALSE(s.Compile());
    EXPECT_EQ(s.LastError().Message, u"Cannot assign to a read-only property: 'Annual'"_s);
    EXPECT_EQ(s.LastError().Row, 3);
    EXPECT_EQ(p.Years, 25);
    // Reading it and writing the writable ones still compile.
    s.SetSourceCode(u"var R: Double;\nbegin\n  R := P.Annual;\n  P.Years := 31;\nend."_s);
    EXPECT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
}
