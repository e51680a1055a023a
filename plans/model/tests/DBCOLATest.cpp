// Cost-of-living adjustment rules: effective values kept by the setters,
// requirements, the description sentence, copying and the plan text's
// sections.
#include "plans/model/DBCOLA.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/model/tests/DBRuleTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DBCOLA, StartsAtZeroWithUnitFactors)
{
    TDBCOLA cola;
    EXPECT_EQ(cola.Method, comUndefined);
    EXPECT_EQ(cola.EffectiveRate(), 1);
    EXPECT_EQ(cola.EffectiveMaxTotalRetireCOLA(), 1);
    for (const TFieldDef& field : TDBCOLA::Fields())
    {
        if (field.Name() == u"EffectiveRate"_s || field.Name() == u"EffectiveMaxTotalRetireCOLA"_s)
            continue;
        EXPECT_EQ(field.Get(&cola).ToDouble(), 0) << field.Name().toStdString();
    }
    EXPECT_EQ(cola.Descrip(), QString());
}

TEST(DBCOLA, SettersKeepTheEffectiveValues)
{
    const struct
    {
        const char16_t* Field;
        double Value;
        const char16_t* Effective;
        double Expected;
    } cases[] = {
        {u"MaxAnnualBenefitForCOLA", 25000, u"MaxMonthlyBenefitForCOLA", 2083.33},
        {u"MaxAnnualBenefitForCOLA", 100, u"MaxMonthlyBenefitForCOLA", 8.33},
        {u"MaxAnnualIncrease", 1000, u"MaxMonthlyIncrease", 83.33},
        {u"MaxAnnualIncrease", 150, u"MaxMonthlyIncrease", 12.5},
        {u"MinPercent", 1.5, u"EffectiveMinPercent", 0.015},
        {u"CILPercent", 75, u"EffectiveCILPercent", 0.75},
        {u"Rate", 3, u"EffectiveRate", 1.03},
        {u"MaxPercent", 2.5, u"EffectiveMaxPercent", 0.025},
        {u"MaxTotalRetireCOLA", 0, u"EffectiveMaxTotalRetireCOLA", 1},
        {u"MaxTotalRetireCOLA", 40, u"EffectiveMaxTotalRetireCOLA", 1.4},
    };
    const auto& fields = TDBCOLA::Fields();
    for (const auto& c : cases)
    {
        const QString name = QString::fromUtf16(c.Field);
        TDBCOLA cola;
        // Through the field table, as a script or an editor sets it.
        ASSERT_TRUE(fields.Set(cola, name, TFieldValue::Double(c.Value))) << name.toStdString();
        EXPECT_EQ(fields.Get(cola, name).ToDouble(), c.Value);
        EXPECT_DOUBLE_EQ(fields.Get(cola, QString::fromUtf16(c.Effective)).ToDouble(), c.Expected)
            << name.toStdString() << " " << c.Value;
        // The effective values are read-only.
        EXPECT_FALSE(fields.Set(cola, QString::fromUtf16(c.Effective), TFieldValue::Double(9)));
    }
}

TEST(COLARequirements, AddAndQualify)
{
    TDBCOLA cola;
    TCOLARequirements& list = cola.Requirements;
    EXPECT_EQ(list.COLA(), &cola);
    EXPECT_EQ(list.Add(0, 0, 0, 0), nullptr);
    EXPECT_EQ(list.Add(-1, 0, -5, 0), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.QualifiesForCOLA(0, 0, 0, 0));

    // 10 YOS at retirement and 60 years old now.
    const TCOLARequirement* requirement = list.Add(0, 60, 10, 0);
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(requirement->AgeInRetirement, 60);
    EXPECT_EQ(requirement->RetireYOS, 10);
    const struct
    {
        double AgeAtRetirement, AgeInRetirement, RetireYOS, RetireYears;
        bool Qualifies;
    } cases[] = {
        {0, 60, 10, 0, true},    {58, 60, 10, 2, true},    {50, 75, 30, 25, true},
        {0, 59.9, 10, 0, false}, {65, 80, 9.5, 15, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.QualifiesForCOLA(c.AgeAtRetirement, c.AgeInRetirement, c.RetireYOS, c.RetireYears), c.Qualifies)
            << c.AgeInRetirement << " " << c.RetireYOS;

    // A second way: three years in retirement whatever the service.
    list.Add(0, 0, 0, 3);
    EXPECT_TRUE(list.QualifiesForCOLA(65, 68, 9.5, 3));
    EXPECT_FALSE(list.QualifiesForCOLA(65, 67, 9.5, 2));
}

TDBCOLA& WithCaps(TDBCOLA& aCOLA, TDBCOLAMethod aMethod, double aRate, double aMaxPercent, double aCap)
{
    aCOLA.Method = aMethod;
    aCOLA.SetRate(aRate);
    aCOLA.SetMaxPercent(aMaxPercent);
    aCOLA.SetMaxTotalRetireCOLA(aCap);
    return aCOLA;
}

TEST(DBCOLA, DescripBuildsTheSentenceOfEachMethod)
{
    const struct
    {
        TDBCOLAMethod Method;
        double Rate, MaxPercent, Cap;
        const char16_t* Sentence;
    } cases[] = {
        {comInflation, 0, 3, 50,
         u"COLA matches inflation, but will not to exceed 3% per year and will not increase more than 50% in "
         u"retirement."},
        {comInflation, 0, 0, 40, u"COLA matches inflation, but will not increase more than 40% in retirement."},
        {comInflation, 0, 2.75, 0, u"COLA matches inflation, but will not to exceed 2.75% per year."},
        {comInflation, 2, 0, 0, u"COLA matches inflation."},
        {comCompound, 2.5, 0, 0, u"COLA is 2.5%, compounded annually."},
        {comCompound, 2, 5, 30, u"COLA is 2%, compounded annually, but will not increase more than 30% in retirement."},
        {comFlatRate, 1.125, 0, 0, u"COLA is 1.125% non-compounding."},
        {comFlatRate, 3, 0, 25.5, u"COLA is 3% non-compounding, but will not increase more than 25.5% in retirement."},
        {comInflationCustom, 3, 3, 50, u"N/A"},
        {comNonCompoundInflation, 0, 3, 0, u"COLA is tied to inflation but does not compound."},
        {comNonCompoundInflation, 0, 0, 20,
         u"COLA is tied to inflation but does not compound, and will not increase more than 20% in retirement."},
        {comUndefined, 3, 3, 50, u""},
    };
    for (const auto& c : cases)
    {
        TDBCOLA cola;
        EXPECT_EQ(WithCaps(cola, c.Method, c.Rate, c.MaxPercent, c.Cap).Descrip(), QString::fromUtf16(c.Sentence))
            << c.Method;
    }
}

TEST(DBCOLA, AnActiveInflationScriptDescribesItself)
{
    for (TDBCOLAMethod method : {comUndefined, comInflation, comCompound, comNonCompoundInflation})
    {
        TDBCOLA cola;
        WithCaps(cola, method, 2, 3, 40);
        bool active = true;
        cola.InflationScripted = [&active]() { return active; };
        EXPECT_EQ(cola.Descrip(), u"COLA customized by scripting"_s) << method;
        active = false;
        EXPECT_NE(cola.Descrip(), u"COLA customized by scripting"_s) << method;
    }
}

void FillCOLA(TDBCOLA& aCOLA)
{
    WithCaps(aCOLA, comInflationCustom, 2.25, 3.5, 45);
    aCOLA.SetMaxAnnualBenefitForCOLA(36000);
    aCOLA.SetMinPercent(1);
    aCOLA.SetCILPercent(80);
    aCOLA.SetMaxAnnualIncrease(1200);
    aCOLA.Month = dbcmJul;
    aCOLA.Prorate = true;
    aCOLA.AllowOverride = true;
    aCOLA.HasMaxCOLAReduction = true;
    aCOLA.MaxCOLAReduction = 12.5;
    aCOLA.ScriptHasCOLA = true;
    aCOLA.Requirements.Add(55, 0, 10, 0);
    aCOLA.Requirements.Add(0, 62, 0, 1.5);
}

void ExpectSameRequirements(const TDBCOLA& a, const TDBCOLA& b)
{
    ASSERT_EQ(a.Requirements.Count(), b.Requirements.Count());
    for (int i = 0; i < a.Requirements.Count(); ++i)
        EXPECT_EQ(FirstDifference(*a.Requirements[i], *b.Requirements[i]), QString()) << i;
}

TEST(DBCOLA, AssignCopiesEveryMemberAndEachRequirement)
{
    TDBCOLA source;
    FillCOLA(source);
    TDBCOLA copy;
    copy.Requirements.Add(1, 1, 1, 1);   // replaced
    copy.Assign(source);
    EXPECT_EQ(FirstDifference(copy, source), QString());
    ExpectSameRequirements(copy, source);
    EXPECT_NE(copy.Requirements[0], source.Requirements[0]);
    EXPECT_EQ(copy.Requirements.COLA(), &copy);
}

TEST(COLAIni, ReadsTheSectionsWithTheirDefaults)
{
    TMemIniFile empty;
    TDBCOLA defaults;
    ReadCOLAIni(empty, defaults);
    EXPECT_TRUE(defaults.AllowOverride);
    EXPECT_TRUE(defaults.ScriptHasCOLA);
    EXPECT_TRUE(defaults.Prorate);
    EXPECT_EQ(defaults.Method, comUndefined);
    EXPECT_EQ(defaults.Requirements.Count(), 0);

    TIniText ini(u"[COLA]\r\nAllowUserOverride=0\r\n"
                 "[COLAReqs]\r\nMethod=1\r\nMonth=2\r\nRate=2\r\nMaxPercent=3\r\nMaxCOLAForRetire=50\r\n"
                 "Percent=80\r\nMinPercent=1\r\nMaxDollar=30000\r\nMaxAnnualCOLADollarIncrease=600\r\n"
                 "Count=3\r\n"
                 "[COLAReqs0]\r\nAge=55\r\nYOS=10\r\n"
                 "[COLAReqs1]\r\n"
                 "[COLAReqs2]\r\nAgeInRetirement=65\r\nRetireYears=2\r\n"_s);
    TDBCOLA cola;
    ReadCOLAIni(ini, cola);
    EXPECT_FALSE(cola.AllowOverride);
    EXPECT_EQ(cola.Method, comInflation);
    EXPECT_EQ(cola.Month, dbcmFed);
    EXPECT_DOUBLE_EQ(cola.EffectiveRate(), 1.02);
    EXPECT_EQ(cola.EffectiveMaxTotalRetireCOLA(), 1.5);
    // The inflation limits belong to methods 3 to 5 only.
    EXPECT_EQ(cola.CILPercent(), 0);
    EXPECT_EQ(cola.MaxAnnualBenefitForCOLA(), 0);
    EXPECT_EQ(cola.Descrip(),
              u"COLA matches inflation, but will not to exceed 3% per year and will not increase more than 50% in "
              u"retirement."_s);
    // The empty item adds nothing.
    ASSERT_EQ(cola.Requirements.Count(), 2);
    EXPECT_EQ(cola.Requirements[0]->AgeAtRetirement, 55);
    EXPECT_EQ(cola.Requirements[0]->RetireYOS, 10);
    EXPECT_EQ(cola.Requirements[1]->AgeInRetirement, 65);
    EXPECT_EQ(cola.Requirements[1]->RetireYears, 2);

    ini.WriteString(u"COLAReqs"_s, u"Method"_s, u"4"_s);
    ini.WriteString(u"COLAReqs"_s, u"Month"_s, u"13"_s);
    ReadCOLAIni(ini, cola);
    EXPECT_EQ(cola.EffectiveCILPercent(), 0.8);
    EXPECT_EQ(cola.MaxMonthlyBenefitForCOLA(), 2500);
    EXPECT_EQ(cola.MaxMonthlyIncrease(), 50);
    EXPECT_EQ(cola.EffectiveMinPercent(), 0.01);
    EXPECT_EQ(cola.Month, dbcmAnniversary);    // 13 is no month
    EXPECT_EQ(cola.Requirements.Count(), 2);   // read again, not added to
}

TEST(COLAIni, ACountBeyondAnyPlanIsRefused)
{
    TIniText ini(u"[COLAReqs]\r\nMethod=2\r\nCount=2147483647\r\n"_s);
    TDBCOLA cola;
    FillCOLA(cola);
    try
    {
        ReadCOLAIni(ini, cola);
        ADD_FAILURE() << "no refusal";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"COLAReqs Count out of range [2147483647]"_s);
    }
    EXPECT_EQ(cola.Method, comInflationCustom);
    EXPECT_EQ(cola.Requirements.Count(), 2);

    // Writing over such a text replaces it without walking its count.
    WriteCOLAIni(ini, cola);
    TDBCOLA copy;
    ReadCOLAIni(ini, copy);
    EXPECT_EQ(copy.Requirements.Count(), 2);
}

TEST(COLAIni, WrittenRulesReadBackTheSame)
{
    TDBCOLA source;
    FillCOLA(source);
    TIniText ini(u"[COLAReqs]\r\nCount=5\r\n[COLAReqs4]\r\nAge=99\r\n"_s);
    WriteCOLAIni(ini, source);
    EXPECT_FALSE(ini.SectionExists(u"COLAReqs4"_s));
    TIniText reread(ini.Text());
    TDBCOLA copy;
    ReadCOLAIni(reread, copy);
    EXPECT_EQ(FirstDifference(copy, source), QString());
    ExpectSameRequirements(copy, source);
}

// A plan text in the order the keys have always been written reads and
// writes back unchanged, byte for byte.
TEST(COLAIni, AStoredTextIsWrittenBackUnchanged)
{
    const QString stored = u"[COLA]\r\nAllowUserOverride=0\r\nScriptHasCOLA=1\r\n\r\n"
                           "[COLAReqs]\r\nMethod=4\r\nMonth=2\r\nProrate=0\r\nRate=2.5\r\nMaxPercent=3\r\n"
                           "MaxCOLAForRetire=50\r\nHasMaxCOLAImpact=1\r\nMaxCOLAImpact=10\r\nPercent=80\r\n"
                           "MinPercent=1\r\nMaxDollar=30000\r\nMaxAnnualCOLADollarIncrease=600\r\nCount=2\r\n\r\n"
                           "[COLAReqs0]\r\nAge=55\r\nAgeInRetirement=0\r\nYOS=10.5\r\nRetireYears=0\r\n\r\n"
                           "[COLAReqs1]\r\nAge=0\r\nAgeInRetirement=65\r\nYOS=0\r\nRetireYears=2\r\n\r\n"_s;
    const TIniText ini(stored);
    TDBCOLA cola;
    ReadCOLAIni(ini, cola);
    EXPECT_EQ(cola.Method, comInflationCustom);
    EXPECT_TRUE(cola.HasMaxCOLAReduction);
    TMemIniFile written;
    WriteCOLAIni(written, cola);
    EXPECT_EQ(written.Text().toStdString(), stored.toStdString());
}

}   // namespace
