// The general rules of the plan definition text and the sections read by
// plans/library: name tags, list namings, range rules, encoded texts, the
// plan scripts, template references, lookup tables and the employee and
// employer contribution sections.
#include "plans/library/PlanText.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/PlanTextDB.h"
#include "plans/model/tests/DBRuleTestSupport.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TextCase
{
    QString Input;
    QString Expected;
};

TEST(PlanText, NameTagRemoval)
{
    const TextCase cases[] = {
        {u"Joint and Survivor {B}"_s, u"Joint and Survivor"_s},
        {u"{P} Single Life"_s, u"Single Life"_s},
        {u"Life {A} Annuity {B}"_s, u"Life  Annuity {B}"_s},    // only the first tag goes
        {u"Open { brace"_s, u"Open { brace"_s},                 // no closing brace: kept
        {u"Closing } before {x"_s, u"Closing } before {x"_s},   // "}" before the "{" does not count
        {u"  Plain  "_s, u"Plain"_s},
        {QString(), QString()},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(RemovePlanNameTag(c.Input), c.Expected) << c.Input.toStdString();
}

TEST(PlanText, ShortNamesFromNames)
{
    const TextCase plans[] = {
        {u"County Plan (Tier 2)"_s, u"County Plan"_s},
        {u"Teachers Plan"_s, u"Teachers Plan"_s},
        {u"(Tier 2) only"_s, QString()},
    };
    for (const TextCase& c : plans)
        EXPECT_EQ(PlanShortNameFrom(c.Input), c.Expected) << c.Input.toStdString();

    const TextCase options[] = {
        {u"Maximum - Single Life"_s, u"Maximum"_s},
        {u"Joint and Survivor {JS}"_s, u"Joint and Survivor"_s},
        {u"Option A {x} - reduced"_s, u"Option A"_s},
        {u"Ten-Year Certain"_s, u"Ten"_s},
    };
    for (const TextCase& c : options)
        EXPECT_EQ(OptionShortNameFrom(c.Input), c.Expected) << c.Input.toStdString();
}

TEST(PlanText, ListNamings)
{
    EXPECT_EQ(PlanTextListItem(u"PensionLookupTables"_s, 0, ptlnUnderscore), u"PensionLookupTables_0"_s);
    EXPECT_EQ(PlanTextListItem(u"DBTerminology"_s, 7, ptlnUnderscore), u"DBTerminology_7"_s);
    EXPECT_EQ(PlanTextListItem(u"CustomCalcs"_s, 12, ptlnAppended), u"CustomCalcs12"_s);
    EXPECT_EQ(PlanTextListItem(u"Option"_s, 0, ptlnFromOne), u"Option1"_s);
    EXPECT_EQ(PlanTextListItem(u"CreditingMethod_0"_s, 0, ptlnLetter), u"CreditingMethod_0A"_s);
    EXPECT_EQ(PlanTextListItem(u"CreditingMethod_0"_s, 25, ptlnLetter), u"CreditingMethod_0Z"_s);
    // Past "Z" the character codes go on: 91 "[" and 92 "\".
    EXPECT_EQ(PlanTextListItem(u"CreditingMethod_0"_s, 26, ptlnLetter), u"CreditingMethod_0["_s);
    EXPECT_EQ(PlanTextListItem(u"CreditingMethod_0"_s, 27, ptlnLetter), u"CreditingMethod_0\\"_s);
}

TEST(PlanText, RangeRuleReplacesOutOfRangeByZero)
{
    const TIniText ini(u"[Config]\r\nA=2\r\nB=1\r\nC=-1\r\nD=x\r\n"_s);
    struct Case
    {
        QString Key;
        int Default;
        int Expected;
    } cases[] = {
        {u"A"_s, 0, 0},                                               // YOSMethod=2 gives the standard method
        {u"B"_s, 0, 1},       {u"C"_s, 0, 0},       {u"D"_s, 1, 1},   // not an integer: the default
        {u"Missing"_s, 1, 1}, {u"Missing"_s, 7, 0},                   // a default outside the range is checked too
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPlanTextRange(ini, u"Config"_s, c.Key, c.Default, 0, 1), c.Expected) << c.Key.toStdString();
}

TEST(PlanText, EncodedTextsDecode)
{
    const TextCase cases[] = {
        {u"%0D%0A"_s, u"\r\n"_s},         {u"a+b%2Bc"_s, u"a b+c"_s},
        {u"100%+sure"_s, u"100% sure"_s},   // "%" without two hex digits is kept
        {u"50%zz"_s, u"50%zz"_s},         {u"end%"_s, u"end%"_s},
    };
    for (const TextCase& c : cases)
    {
        const TIniText ini(u"[S]\r\nK="_s + c.Input + u"\r\n"_s);
        EXPECT_EQ(ReadPlanTextEncoded(ini, u"S"_s, u"K"_s), c.Expected) << c.Input.toStdString();
    }
    const QString script = u"begin\r\n  x := 'a b';\r\nend;"_s;
    const TIniText ini(u"[S]\r\nK="_s + EncodeINIValue(script) + u"\r\n"_s);
    EXPECT_EQ(ReadPlanTextEncoded(ini, u"S"_s, u"K"_s), script);
}

TEST(PlanText, ScriptsSkipOverriddenItemsAndClampTheHook)
{
    const TIniText ini(u"[CustomCalcs]\r\nCount=4\r\n"
                       "[CustomCalcs0]\r\nOverride=0\r\nCalcType=4\r\nTMSScript=skipped\r\n"
                       "[CustomCalcs1]\r\nCalcType=9\r\nTMSScript=begin+end%3B\r\n"
                       "[CustomCalcs2]\r\nOverride=1\r\nCalcType=99\r\nTMSScript=late\r\n"
                       "[CustomCalcs3]\r\nCalcType=22\r\n"_s);
    const std::vector<TPlanTextScript> scripts = ReadPlanTextScripts(ini);
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].CalcType, cpcOverrideInflation);
    EXPECT_EQ(scripts[0].Script, u"begin end;"_s);
    EXPECT_EQ(scripts[1].CalcType, cpcOverrideCrediting);
    EXPECT_EQ(scripts[1].Script, u"late"_s);
    EXPECT_EQ(scripts[2].CalcType, cpcConfigPrompts);
    EXPECT_TRUE(scripts[2].Script.isEmpty());
}

TEST(PlanText, DamagedCountIsRefusedNotAllocated)
{
    const TIniText ini(u"[CustomCalcs]\r\nCount=2000000000\r\n"_s);
    EXPECT_THROW(ReadPlanTextScripts(ini), Exception);
}

TEST(PlanText, TemplateReferences)
{
    const TIniText ini(u"[Templates]\r\nCount=2\r\n[Template0]\r\nTemplateID=12\r\nSectionName=NormalRequire\r\n"
                       "[Template1]\r\nTemplateID=x\r\n"_s);
    const std::vector<TPlanTextTemplateRef> refs = ReadPlanTextTemplateRefs(ini);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].TemplateID, 12);
    EXPECT_EQ(refs[0].SectionName, u"NormalRequire"_s);
    EXPECT_EQ(refs[1].TemplateID, 0);
    EXPECT_TRUE(refs[1].SectionName.isEmpty());
}

TEST(PlanText, ScriptMentions)
{
    const QStringList scripts{u"Act.DOE := 1;"_s, u"x := Act.ScriptedYOSEndDate;"_s};
    EXPECT_TRUE(PlanScriptsMention(scripts, u".DOE"_s));
    EXPECT_TRUE(PlanScriptsMention(scripts, u".ScriptedYOSEndDate"_s));
    EXPECT_FALSE(PlanScriptsMention(scripts, u".doe"_s));
    EXPECT_FALSE(PlanScriptsMention({}, u".DOE"_s));
}

// ------------------------------------------------------------ lookup tables

TCustomCalcLookupTable ReadOneTable(const QString& aKeys)
{
    const TIniText ini(u"[PensionLookupTables]\r\nCount=1\r\n[PensionLookupTables_0]\r\nName=T\r\n"_s + aKeys);
    TCustomCalcLookupTables tables;
    LoadLookupTables(ini, u"PensionLookupTables"_s, tables);
    EXPECT_EQ(tables.Count(), 1);
    TCustomCalcLookupTable table;
    if (tables.Count() == 1)
        table.Assign(*tables[0]);
    return table;
}

QList<int> AxisValues(const TLookupTableAxis& aAxis)
{
    QList<int> values;
    for (int i = 0; i < aAxis.Values()->Count(); ++i)
        values << aAxis.Values()->Items(i);
    return values;
}

TEST(PlanTextLookupTables, AxisValuesDropWhatIsNotAnInteger)
{
    struct Case
    {
        QString Text;
        QList<int> Expected;
    } cases[] = {
        {u"1,x,3"_s, {1, 3}},
        {u"1 ,2"_s, {2}},
        {u"10, 20, 30"_s, {10, 20, 30}},
        {u"5,,-999999999,6"_s, {5, 6}},
    };
    for (const Case& c : cases)
    {
        const TCustomCalcLookupTable table = ReadOneTable(u"XAxisValues="_s + c.Text + u"\r\n"_s);
        EXPECT_EQ(AxisValues(*table.XAxis()), c.Expected) << c.Text.toStdString();
    }
    const TCustomCalcLookupTable defaults = ReadOneTable(QString());
    EXPECT_EQ(AxisValues(*defaults.YAxis()), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(defaults.Decimals(), 2);
    EXPECT_TRUE(defaults.Interpolate());
    EXPECT_FALSE(defaults.Extrapolate());
    EXPECT_EQ(defaults.XAxis()->Name(), u"X-Axis"_s);
}

TEST(PlanTextLookupTables, CellsWithoutValue)
{
    const TCustomCalcLookupTable table =
        ReadOneTable(u"XAxisValues=1,2\r\nYAxisValues=10, 20, 30\r\nTableRow0=1.5,-,x,4\r\n"_s);
    ASSERT_EQ(table.GridXCount(), 2);
    ASSERT_EQ(table.GridYCount(), 3);
    EXPECT_TRUE(table.ValidByIndex(0, 0));
    EXPECT_DOUBLE_EQ(table.ValueByIndex(0, 0), 1.5);
    EXPECT_FALSE(table.ValidByIndex(0, 1));
    EXPECT_FALSE(table.ValidByIndex(0, 2));
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(table.ValidByIndex(1, c)) << c;   // TableRow1 missing

    const TCustomCalcLookupTable blanks = ReadOneTable(u"XAxisValues=1\r\nYAxisValues=1,2,3\r\nTableRow0=1.5 2\r\n"_s);
    EXPECT_DOUBLE_EQ(blanks.ValueByIndex(0, 0), 1.5);
    EXPECT_DOUBLE_EQ(blanks.ValueByIndex(0, 1), 2);
    EXPECT_FALSE(blanks.ValidByIndex(0, 2));
}

// ------------------------------------- defined-contribution contributions

TEST(PlanTextDCContrib, EmployeeMethodOutOfRangeIsNone)
{
    struct Case
    {
        QString Keys;
        TDBPreTaxContribMethod Method;
        double PreTax;
        double AfterTax;
    } cases[] = {
        {u"Contribution Method=12\r\nPercent=5\r\n"_s, ptmNone, 0, 0},
        {u"Contribution Method=-1\r\n"_s, ptmNone, 0, 0},
        {u"Percent=5\r\n"_s, ptmPercent, 5, 0},   // method 1 by default
        {u"Contribution Method=8\r\nPercent=5\r\n"_s, ptmDollar, 0, 0},
        {u"ContribPreTax=0\r\nContribution Method=3\r\nPercent=4\r\n"_s, ptmPercent, 0, 4},
    };
    for (const Case& c : cases)
    {
        const TIniText ini(u"[EEContrib]\r\n"_s + c.Keys);
        TEEContrib contrib;
        contrib.SetAfterTaxPercent(9);
        ReadDCPlanEEContrib(ini, contrib);
        EXPECT_EQ(contrib.PreTaxMethod(), c.Method) << c.Keys.toStdString();
        EXPECT_DOUBLE_EQ(contrib.PreTaxPercent(), c.PreTax) << c.Keys.toStdString();
        EXPECT_DOUBLE_EQ(contrib.AfterTaxPercent(), c.AfterTax) << c.Keys.toStdString();
        EXPECT_TRUE(contrib.Mandatory());
        EXPECT_TRUE(contrib.AllowElective());
    }
}

TEST(PlanTextDCContrib, EmployeeIncomeTiersReplaceEarlierOnes)
{
    const TIniText ini(
        u"[EEContrib]\r\nContribution Method=2\r\nMandatory=0\r\n[EEContribTier]\r\nCount=2\r\n"
        "[EEContribTier0]\r\nHigh=40000\r\nPercent=5\r\n[EEContribTier1]\r\nHigh=999999\r\nPercent=7\r\n"_s);
    TEEContrib contrib;
    contrib.TieredContribs()->Add(1, 1);
    ReadDCPlanEEContrib(ini, contrib);
    ASSERT_EQ(contrib.TieredContribs()->Count(), 2);
    EXPECT_DOUBLE_EQ(contrib.TieredContribs()->Items(0)->High(), 40000);
    EXPECT_DOUBLE_EQ(contrib.TieredContribs()->Items(1)->Percent(), 7);
    EXPECT_FALSE(contrib.Mandatory());
}

struct TierValues
{
    double High;
    double Percent;
    double MaxPercent;
};

std::vector<TierValues> TiersOf(const TDCERContrib& aContrib)
{
    std::vector<TierValues> tiers;
    for (const TContribTier* tier : *aContrib.Tiers())
        tiers.push_back({tier->High(), tier->Percent(), tier->MaxPercent()});
    return tiers;
}

TEST(PlanTextDCContrib, EmployerCustomValuesReadsNoTiers)
{
    const TIniText ini(u"[ERContrib]\r\nCustomValues=1\r\nPercent=4\r\nMatchPercent=50\r\nTierMethod=1\r\nCount=1\r\n"
                       "[ERContrib0]\r\nHigh=50000\r\nPercent=3\r\n"_s);
    TDCERContrib contrib(nullptr);
    contrib.SetPercent(2);
    contrib.SetMatchMaxDollar(500);
    ReadDCPlanERContrib(ini, contrib);
    EXPECT_TRUE(contrib.AllowCustomValues());
    EXPECT_EQ(contrib.TierMethod(), etmNone);
    EXPECT_TRUE(contrib.Tiers()->IsEmpty());
    EXPECT_DOUBLE_EQ(contrib.Percent(), 0);
    EXPECT_DOUBLE_EQ(contrib.MatchPercent(), 0);
    EXPECT_DOUBLE_EQ(contrib.MatchMaxDollar(), 0);
}

TEST(PlanTextDCContrib, EmployerTiersByMethod)
{
    struct Case
    {
        int Method;
        std::vector<TierValues> Expected;   // sorted by High
    } cases[] = {
        {1, {{20000, 0.05, 0}, {60000, 0.03, 0}}},   // salary tiers keep fractions
        {2, {{20000, 0.05, 0}, {60000, 0.03, 0}}},
        {3, {{20000, 0.05, 0}, {60000, 0.03, 0}}},
        {4, {{20000, 5, 0}, {60000, 3, 0}}},
        {5, {{20000, 5, 0.5}, {60000, 3, 0.25}}},
        {9, {}},   // out of range: no tiers
    };
    for (const Case& c : cases)
    {
        const TIniText ini(u"[ERContrib]\r\nCustomValues=0\r\nTierMethod=%1\r\nCount=2\r\n"
                           "[ERContrib0]\r\nHigh=60000\r\nPercent=3\r\nPercent2=0.25\r\n"
                           "[ERContrib1]\r\nHigh=20000\r\nPercent=5\r\nPercent2=0.5\r\n"_s.arg(c.Method));
        TDCERContrib contrib(nullptr);
        ReadDCPlanERContrib(ini, contrib);
        const std::vector<TierValues> tiers = TiersOf(contrib);
        ASSERT_EQ(tiers.size(), c.Expected.size()) << c.Method;
        for (std::size_t i = 0; i < tiers.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(tiers[i].High, c.Expected[i].High) << c.Method << " tier " << i;
            EXPECT_DOUBLE_EQ(tiers[i].Percent, c.Expected[i].Percent) << c.Method << " tier " << i;
            EXPECT_DOUBLE_EQ(tiers[i].MaxPercent, c.Expected[i].MaxPercent) << c.Method << " tier " << i;
        }
        EXPECT_EQ(contrib.TierMethod(), c.Method <= 5 ? c.Method : etmNone);
    }
}

// ------------------------------------------ defined-benefit contributions

TEST(PlanTextDBContrib, MethodOutOfRangeIsRefused)
{
    struct Case
    {
        QString Value;
        QString Message;
    } cases[] = {
        {u"-1"_s, u"Employer Pre Tax Contribution Method is out of range [0--8; -1]"_s},
        {u"9"_s, u"Employer Pre Tax Contribution Method is out of range [0--8; 9]"_s},
    };
    for (const Case& c : cases)
    {
        const TIniText ini(u"[EEContrib]\r\nMethod="_s + c.Value + u"\r\nPreTaxPercent=5\r\nRequired=0\r\n"_s);
        TEEContrib contrib;
        contrib.SetMandatory(true);
        EXPECT_EQ(MessageOf<Exception>([&] { ReadDBPlanEEContrib(ini, contrib); }), c.Message);
        EXPECT_TRUE(contrib.Mandatory()) << "the model is left as it was";
    }
}

TEST(PlanTextDBContrib, PercentWithRateChanges)
{
    const TIniText ini(u"[EEContrib]\r\nMethod=1\r\nEEContribChanges=1\r\nPreTaxPercent=5\r\nPreTaxOffset=100\r\n"
                       "[EEContribChanges]\r\nCount=2\r\n[EEContribChanges0]\r\nDate=40179\r\nPercent=6\r\n"
                       "[EEContribChanges1]\r\nDate=42005\r\nPercent=7.5\r\n"_s);
    TEEContrib contrib;
    ReadDBPlanEEContrib(ini, contrib);
    EXPECT_EQ(contrib.PreTaxMethod(), ptmPercent);
    EXPECT_TRUE(contrib.RateChanges());
    EXPECT_DOUBLE_EQ(contrib.PreTaxPercent(), 5);
    EXPECT_DOUBLE_EQ(contrib.DollarOffset(), 100);
    ASSERT_EQ(contrib.TieredContribs()->Count(), 2);
    // The dated percent in force: none before the first change, then each in turn.
    EXPECT_DOUBLE_EQ(contrib.TieredContribs()->GetDatePercentContrib(40000), 0);
    EXPECT_DOUBLE_EQ(contrib.TieredContribs()->GetDatePercentContrib(41000), 6);
    EXPECT_DOUBLE_EQ(contrib.TieredContribs()->GetDatePercentContrib(42005), 7.5);
}

TEST(PlanTextDBContrib, TiersByMethod)
{
    const QString items = u"Count=2\r\n[EEContrib0]\r\nYOS=10\r\nHigh=30000\r\nPercent=3\r\n"
                          "[EEContrib1]\r\nYOS=20\r\nHigh=999999\r\nPercent=5\r\n"_s;
    for (int method : {2, 3, 4, 5, 7})
    {
        const TIniText ini(u"[EEContrib]\r\nMethod=%1\r\nPreTaxPercent=4\r\n"_s.arg(method) + items);
        TEEContrib contrib;
        ReadDBPlanEEContrib(ini, contrib);
        ASSERT_EQ(contrib.TieredContribs()->Count(), 2) << method;
        EXPECT_DOUBLE_EQ(contrib.TieredContribs()->Items(0)->High(), 30000) << method;
        EXPECT_DOUBLE_EQ(contrib.TieredContribs()->Items(1)->Percent(), 5) << method;
        EXPECT_DOUBLE_EQ(contrib.PreTaxPercent(), 0) << method;
        EXPECT_TRUE(contrib.YOSIncomeTiers()->IsEmpty()) << method;
    }
    const TIniText byYOS(u"[EEContrib]\r\nMethod=6\r\n"_s + items);
    TEEContrib contrib;
    ReadDBPlanEEContrib(byYOS, contrib);
    EXPECT_TRUE(contrib.TieredContribs()->IsEmpty());
    ASSERT_EQ(contrib.YOSIncomeTiers()->Count(), 2);
    EXPECT_EQ(contrib.YOSIncomeTiers()->Items(1)->MaxYOS(), 20);
    ASSERT_EQ(contrib.YOSIncomeTiers()->Items(1)->Tiers()->Count(), 1);
    EXPECT_DOUBLE_EQ(contrib.YOSIncomeTiers()->Items(1)->Tiers()->Items(0)->Percent(), 5);

    for (int method : {0, 8})
    {
        const TIniText ini(u"[EEContrib]\r\nMethod=%1\r\nPreTaxPercent=4\r\nContribAboveSSIL=2\r\n"_s.arg(method) +
                           items);
        TEEContrib contrib;
        contrib.TieredContribs()->Add(1, 1);
        ReadDBPlanEEContrib(ini, contrib);
        EXPECT_TRUE(contrib.TieredContribs()->IsEmpty()) << method;
        EXPECT_DOUBLE_EQ(contrib.PreTaxPercent(), 0) << method;
        EXPECT_DOUBLE_EQ(contrib.AddPercentContribAboveSSIL(), 0) << method;
    }
}

}   // namespace
