// Normal and early retirement rules: requirements and their sentences,
// penalty steps, penalties by YOS, copying and the plan text's sections.
#include "plans/model/DBRetireRules.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/model/tests/DBRuleTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// ------------------------------------------------------------ requirements

TEST(NormalRetireRequirements, AddMakesSSAgeRequirementsOfNegativeAges)
{
    TNormalRetireRequirements list;
    const TNormalRetireRequirement* ss = list.Add(-1, 30);
    EXPECT_TRUE(ss->SSAge);
    EXPECT_EQ(ss->Age, 0);
    EXPECT_EQ(ss->YOS, 30);
    EXPECT_EQ(ss->AgePlusYOS, 0);
    EXPECT_EQ(ss->Descrip(), u"any age with 30 YOS"_s);
    EXPECT_EQ(ss->RequiredAge(66.5), 66.5);

    const TNormalRetireRequirement* sixty = list.Add(60, 5);
    EXPECT_FALSE(sixty->SSAge);
    EXPECT_EQ(sixty->RequiredAge(66.5), 60);
    const TNormalRetireRequirement* rule = list.AddAgePlusYOSRequire(85);
    EXPECT_EQ(rule->Age, 0);
    EXPECT_EQ(rule->AgePlusYOS, 85);

    EXPECT_EQ(list.ByAge(60), sixty);
    EXPECT_EQ(list.ByAge(0), ss);   // the first of age 0
    EXPECT_EQ(list.ByAge(65), nullptr);
}

TEST(RetireRequirements, SentencesOfRequirementsAndLists)
{
    const struct
    {
        double AgePlusYOS, Age, YOS, Within;
        const char16_t* Sentence;
    } requirements[] = {
        {80, 55, 10, 0, u"age plus YOS at least 80"}, {82.5, 0, 0, 0, u"age plus YOS at least 82.5"},
        {0, 65, 5, 0, u"65 years old and 5 YOS"},     {0, 62.25, 0, 0, u"62.25 years old and 0 YOS"},
        {0, 0, 30, 0, u"any age with 30 YOS"},        {0, 0, 12.12346, 0, u"any age with 12.1235 YOS"},
    };
    for (const auto& r : requirements)
    {
        TNormalRetireRequirement normal;
        normal.AgePlusYOS = r.AgePlusYOS;
        normal.Age = r.Age;
        normal.YOS = r.YOS;
        EXPECT_EQ(normal.Descrip(), QString::fromUtf16(r.Sentence));
        TEarlyRetireRequirement early;
        early.AgePlusYOS = r.AgePlusYOS;
        early.Age = r.Age;
        early.YOS = r.YOS;
        EXPECT_EQ(early.Descrip(), QString::fromUtf16(r.Sentence));
        early.YearsWithinNormalAge = 5;
        EXPECT_EQ(early.Descrip(), QString::fromUtf16(r.Sentence) + u", and within 5 years of normal retirement age"_s);
    }

    TNormalRetireRequirements normal;
    EXPECT_EQ(normal.Descrip(), QString());
    normal.Add(65, 5);
    EXPECT_EQ(normal.Descrip(), u"65 years old and 5 YOS"_s);
    normal.AddAgePlusYOSRequire(80);
    EXPECT_EQ(normal.Descrip(), u"65 years old and 5 YOS; or age plus YOS at least 80"_s);
    normal.Add(-1, 30);
    EXPECT_EQ(normal.Descrip(), u"65 years old and 5 YOS; age plus YOS at least 80; or any age with 30 YOS"_s);

    TEarlyRetireRequirements early;
    early.Add(55, 10, 0);
    early.Add(50, 20, 7.5);
    EXPECT_EQ(early.Descrip(),
              u"55 years old and 10 YOS; or 50 years old and 20 YOS, and within 7.5 years of normal retirement age"_s);
}

// ---------------------------------------------------------------- penalties

TEST(EarlyRetirePenaltyItems, GetPenaltyForAgeByStep)
{
    TEarlyRetirePenaltyItems steps;
    EXPECT_EQ(steps.GetPenaltyForAge(24), 0);
    steps.Add(60, 0.4);   // added out of order: kept sorted
    steps.Add(12, 0.25);
    steps.Add(24, 0.5);
    ASSERT_EQ(steps.Count(), 3);
    EXPECT_EQ(steps[0]->EndMonth, 12);
    EXPECT_EQ(steps[2]->EndMonth, 60);

    const struct
    {
        int Months;
        double Penalty;
    } cases[] = {{24, 0.5}, {12, 0.25}, {60, 0.4}, {6, 0.25}, {-3, 0.25}, {61, 0}, {600, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(steps.GetPenaltyForAge(c.Months), c.Penalty) << c.Months;

    for (int between : {13, 30, 59})
    {
        try
        {
            steps.GetPenaltyForAge(between);
            ADD_FAILURE() << between << ": no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), u"Penalty age  %1 not found in pension plan"_s.arg(between));
        }
    }
}

TEST(EarlyRetireYOSItems, ByYOSTakesTheLargestNotAbove)
{
    TEarlyRetireYOSItems items;
    EXPECT_EQ(items.ByYOS(10), nullptr);
    TEarlyRetireYOSItem* twenty = items.FindAdd(20);
    TEarlyRetireYOSItem* ten = items.FindAdd(10);
    TEarlyRetireYOSItem* fifteen = items.FindAdd(15);
    EXPECT_EQ(items.FindAdd(15), fifteen);   // found, not added again
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items[0], ten);
    EXPECT_EQ(items[2], twenty);

    const struct
    {
        double YOS;
        TEarlyRetireYOSItem* Item;
    } cases[] = {{17.5, fifteen}, {9.9, nullptr}, {10, ten}, {14.99, ten}, {20, twenty}, {45, twenty}};
    for (const auto& c : cases)
        EXPECT_EQ(items.ByYOS(c.YOS), c.Item) << c.YOS;
}

// -------------------------------------------------------------- the rules

void FillRules(TEarlyRetire& aRules)
{
    aRules.AddNormalRetireRequirements(false, 5, 65, 0);
    aRules.AddNormalRetireRequirements(true, 30, 0, 0);
    aRules.AddNormalRetireRequirements(false, 0, 0, 85);
    aRules.AddEarlyRetireRequirements(true, 10, 55.5, 0, 5);
    aRules.AddEarlyRetireRequirements(false, 0, 0, 75, 0);
    aRules.EarlyRequirements.MustMeetNormalAgeRequirement = true;
    aRules.EarlyPenalty.Add(60, 0.5);
    aRules.EarlyPenalty.Add(120, 0.25);
    aRules.YOSPenalties.FindAdd(25)->EarlyPenalties.Add(36, 0.2);
    aRules.YOSPenalties.FindAdd(10)->EarlyPenalties.Add(60, 0.6);
    aRules.YOSPenalties.FindAdd(10)->EarlyPenalties.Add(24, 0.3);
    aRules.Allowed = true;
    aRules.PenaltyMethod = epmRetireAgeRoundAge;
    aRules.TermMethod = eptAnnual;
    aRules.CalcBasis = epcbAge;
    aRules.PenaltyAge = 62.5;
    aRules.IncludeAddYOSInNormalRetire = true;
    aRules.PenaltyBaseOnYOS = true;
    aRules.ShowPenaltyWarning = true;
    aRules.LessThanFullTimeQualifiesForFullCrediting = true;
    aRules.PercentYOSQualifesForFullYear = 75;
    aRules.QualifingMethodLessThanThreshold = 1;
    aRules.QualifingYOSTimePeriodMethod = 1;
}

// The lists of two rule sets hold the same items (by their field tables).
void ExpectSameLists(const TEarlyRetire& a, const TEarlyRetire& b)
{
    ASSERT_EQ(a.NormalRequirements.Count(), b.NormalRequirements.Count());
    for (int i = 0; i < a.NormalRequirements.Count(); ++i)
        EXPECT_EQ(FirstDifference(*a.NormalRequirements[i], *b.NormalRequirements[i]), QString()) << i;
    ASSERT_EQ(a.EarlyRequirements.Count(), b.EarlyRequirements.Count());
    EXPECT_EQ(FirstDifference(a.EarlyRequirements, b.EarlyRequirements), QString());
    for (int i = 0; i < a.EarlyRequirements.Count(); ++i)
        EXPECT_EQ(FirstDifference(*a.EarlyRequirements[i], *b.EarlyRequirements[i]), QString()) << i;
    ASSERT_EQ(a.EarlyPenalty.Count(), b.EarlyPenalty.Count());
    for (int i = 0; i < a.EarlyPenalty.Count(); ++i)
        EXPECT_EQ(FirstDifference(*a.EarlyPenalty[i], *b.EarlyPenalty[i]), QString()) << i;
    ASSERT_EQ(a.YOSPenalties.Count(), b.YOSPenalties.Count());
    for (int i = 0; i < a.YOSPenalties.Count(); ++i)
    {
        EXPECT_EQ(a.YOSPenalties[i]->YOS, b.YOSPenalties[i]->YOS);
        const TEarlyRetirePenaltyItems& x = a.YOSPenalties[i]->EarlyPenalties;
        const TEarlyRetirePenaltyItems& y = b.YOSPenalties[i]->EarlyPenalties;
        ASSERT_EQ(x.Count(), y.Count());
        for (int j = 0; j < x.Count(); ++j)
            EXPECT_EQ(FirstDifference(*x[j], *y[j]), QString()) << i << "," << j;
    }
}

TEST(EarlyRetire, AssignCopiesEverythingAndClearKeepsYOSPenalties)
{
    TEarlyRetire source;
    FillRules(source);
    EXPECT_EQ(source.EarlyRequirements[0]->Age, 55.5);
    EXPECT_EQ(source.EarlyRequirements[0]->YearsWithinNormalAge, 5);
    EXPECT_EQ(source.EarlyRequirements[1]->AgePlusYOS, 75);
    EXPECT_TRUE(source.NormalRequirements[1]->SSAge);

    TEarlyRetire copy;
    copy.Assign(source);
    EXPECT_EQ(FirstDifference(copy, source), QString());
    ExpectSameLists(copy, source);
    EXPECT_NE(copy.YOSPenalties[0], source.YOSPenalties[0]);
    EXPECT_EQ(copy.YOSPenalties.ByYOS(12)->EarlyPenalties.GetPenaltyForAge(24), 0.3);

    copy.Clear();
    EXPECT_EQ(copy.NormalRequirements.Count(), 0);
    EXPECT_EQ(copy.EarlyRequirements.Count(), 0);
    EXPECT_EQ(copy.EarlyPenalty.Count(), 0);
    EXPECT_EQ(copy.YOSPenalties.Count(), 2);
    EXPECT_EQ(FirstDifference(copy, source), QString());   // the settings stay
    EXPECT_EQ(source.NormalRequirements.Count(), 3);
}

TEST(EarlyRetire, FieldTableShowsThePickersTexts)
{
    TEarlyRetire rules;
    const auto& fields = TEarlyRetire::Fields();
    EXPECT_EQ(fields.DisplayText(rules, u"PenaltyMethod"_s), u"None"_s);
    rules.PenaltyMethod = epmRetireAgeProrateQuarterly;
    EXPECT_EQ(fields.DisplayText(rules, u"PenaltyMethod"_s), u"Retire Age-Prorate Quarterly"_s);
    rules.CalcBasis = epcbAge;
    EXPECT_EQ(fields.DisplayText(rules, u"CalcBasis"_s), u"Retirement Age"_s);
    ASSERT_TRUE(fields.Set(rules, u"QualifingMethodLessThanThreshold"_s, TFieldValue::Enum(1)));
    EXPECT_EQ(rules.QualifingMethodLessThanThreshold, 1);
    EXPECT_EQ(fields.DisplayText(rules, u"QualifingMethodLessThanThreshold"_s), u"Fraction of Year"_s);
    EXPECT_FALSE(fields.Set(rules, u"QualifingYOSTimePeriodMethod"_s, TFieldValue::Enum(2)));
    EXPECT_EQ(fields.DisplayText(rules, u"QualifingYOSTimePeriodMethod"_s), u"Annual"_s);
}

// ----------------------------------------------------------- plan text

TEST(RetireRulesIni, ReadsRequirementsAndPenaltySteps)
{
    TIniText ini(u"[NormalRequire]\r\nAllowFracAges=1\r\nCount=3\r\nQualifingMethodLessThanThreshold=4\r\n"
                 "[NormalRequire0]\r\nAgeFrac=62.5\r\nAge=99\r\nYOS=5\r\nSSAge=1\r\n"
                 "[NormalRequire1]\r\nYOS=30\r\nSSAge=1\r\n"
                 "[NormalRequire2]\r\nAgePlusYears=80\r\n"
                 "[EarlyRequire]\r\nCount=1\r\nShowPenaltyWarning=1\r\n"
                 "[EarlyRequire0]\r\nAge=55\r\nYOS=10\r\nYearsUntilNormalRetireAge=5\r\n"
                 "[EarlyPenalty]\r\nMethod=1\r\nTermMethod=1\r\nEarlyCalcMethod=9\r\nCount=2\r\n"
                 "[EarlyPenalty0]\r\nMonths=60\r\nPenalty=0.5\r\n"
                 "[EarlyPenalty1]\r\nMonths=12\r\nPenalty=0.25\r\n"_s);
    TEarlyRetire rules;
    ReadRetireRulesIni(ini, rules);
    ASSERT_EQ(rules.NormalRequirements.Count(), 3);
    EXPECT_EQ(rules.NormalRequirements[0]->Age, 62.5);
    EXPECT_FALSE(rules.NormalRequirements[0]->SSAge);   // read only for age 0
    EXPECT_TRUE(rules.NormalRequirements[1]->SSAge);
    EXPECT_EQ(rules.NormalRequirements.Descrip(),
              u"62.5 years old and 5 YOS; any age with 30 YOS; or age plus YOS at least 80"_s);
    EXPECT_EQ(rules.QualifingMethodLessThanThreshold, 0);   // out of range
    EXPECT_EQ(rules.PercentYOSQualifesForFullYear, 100);    // defaults
    EXPECT_EQ(rules.PenaltyAge, 62);
    EXPECT_TRUE(rules.Allowed);
    EXPECT_TRUE(rules.EarlyRequirements.MustMeetNormalAgeRequirement);
    EXPECT_TRUE(rules.EarlyRequirements.MustMeetNormalYOSRequirement);
    EXPECT_TRUE(rules.ShowPenaltyWarning);
    EXPECT_EQ(rules.EarlyRequirements.Descrip(),
              u"55 years old and 10 YOS, and within 5 years of normal retirement age"_s);
    EXPECT_EQ(rules.PenaltyMethod, epmMultiplier);
    EXPECT_EQ(rules.TermMethod, eptAnnual);
    EXPECT_EQ(rules.CalcBasis, epcbNormalGrid);   // 9 is out of range
    ASSERT_EQ(rules.EarlyPenalty.Count(), 2);
    EXPECT_EQ(rules.EarlyPenalty[0]->EndMonth, 12);
    EXPECT_EQ(rules.EarlyPenalty.GetPenaltyForAge(60), 0.5);
}

TEST(RetireRulesIni, PenaltiesByYOSSkipNullAndYOSBelowOne)
{
    TIniText ini(u"[EarlyPenalty]\r\nPenaltyBasedOnYOS=1\r\nCount=5\r\n"
                 "[EarlyPenalty0]\r\nYOS=20\r\nMonths=60\r\nPenalty=0.3\r\n"
                 "[EarlyPenalty1]\r\nYOS=0\r\nMonths=60\r\nPenalty=9\r\n"
                 "[EarlyPenalty2]\r\nMonths=60\r\nPenalty=9\r\n"
                 "[EarlyPenalty3]\r\nYOS=10\r\nIsNull=1\r\nMonths=60\r\nPenalty=9\r\n"
                 "[EarlyPenalty4]\r\nYOS=20\r\nMonths=24\r\nPenalty=0.2\r\n"_s);
    TEarlyRetire rules;
    ReadRetireRulesIni(ini, rules);
    EXPECT_TRUE(rules.PenaltyBaseOnYOS);
    EXPECT_EQ(rules.EarlyPenalty.Count(), 0);
    ASSERT_EQ(rules.YOSPenalties.Count(), 1);
    EXPECT_EQ(rules.YOSPenalties[0]->YOS, 20);
    ASSERT_EQ(rules.YOSPenalties[0]->EarlyPenalties.Count(), 2);
    EXPECT_EQ(rules.YOSPenalties[0]->EarlyPenalties[0]->EndMonth, 24);
}

TEST(RetireRulesIni, PenaltyMethodOutOfRangeStopsTheLoadAndKeepsTheRules)
{
    const struct
    {
        const char16_t* Value;
        const char16_t* Message;
    } cases[] = {
        {u"7", u"Early retirement penalty method out of range [7]"},
        {u"263", u"Early retirement penalty method out of range [7]"},   // taken modulo 256
        {u"-1", u"Early retirement penalty method out of range [255]"},
    };
    for (const auto& c : cases)
    {
        TIniText ini(u"[NormalRequire]\r\nCount=1\r\n[NormalRequire0]\r\nAge=60\r\n"
                     "[EarlyPenalty]\r\nMethod="_s +
                     QString::fromUtf16(c.Value));
        TEarlyRetire rules;
        FillRules(rules);
        TEarlyRetire before;
        before.Assign(rules);
        try
        {
            ReadRetireRulesIni(ini, rules);
            ADD_FAILURE() << "no exception for " << QString::fromUtf16(c.Value).toStdString();
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.Message));
        }
        EXPECT_EQ(FirstDifference(rules, before), QString());
        ExpectSameLists(rules, before);
    }
    // 256 + 6 is the last method.
    TIniText ini(u"[EarlyPenalty]\r\nMethod=262\r\n"_s);
    TEarlyRetire rules;
    ReadRetireRulesIni(ini, rules);
    EXPECT_EQ(rules.PenaltyMethod, epmRetireAgeProrateQuarterly);
}

TEST(RetireRulesIni, CountsBeyondAnyPlanAreRefused)
{
    for (const QString& section : {u"NormalRequire"_s, u"EarlyRequire"_s, u"EarlyPenalty"_s})
    {
        TIniText ini(u"["_s + section + u"]\r\nCount=99999999\r\n"_s);
        TEarlyRetire rules;
        FillRules(rules);
        try
        {
            ReadRetireRulesIni(ini, rules);
            ADD_FAILURE() << section.toStdString() << ": no refusal";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), section + u" Count out of range [99999999]"_s);
        }
        EXPECT_EQ(rules.NormalRequirements.Count(), 3);
        EXPECT_EQ(rules.EarlyPenalty.Count(), 2);
    }
}

TEST(RetireRulesIni, WrittenRulesReadBackTheSame)
{
    for (bool byYOS : {true, false})
    {
        TEarlyRetire source;
        FillRules(source);
        source.PenaltyBaseOnYOS = byYOS;
        // The text keeps one list of steps: the one the plan uses.
        if (byYOS)
            source.EarlyPenalty.Clear();
        else
            source.YOSPenalties.Clear();
        source.NormalRequirements[0]->Age = 64.75;

        TIniText ini(u"[EarlyPenalty]\r\nCount=9\r\n[EarlyPenalty8]\r\nMonths=1\r\n"_s);
        WriteRetireRulesIni(ini, source);
        EXPECT_FALSE(ini.SectionExists(u"EarlyPenalty8"_s));
        TIniText reread(ini.Text());
        TEarlyRetire copy;
        ReadRetireRulesIni(reread, copy);
        SCOPED_TRACE(byYOS);
        EXPECT_EQ(FirstDifference(copy, source), QString());
        ExpectSameLists(copy, source);
    }
}

// Plan texts in the order the keys have always been written read and write
// back unchanged, byte for byte: whole and fractional ages, steps by YOS
// and not.
TEST(RetireRulesIni, AStoredTextIsWrittenBackUnchanged)
{
    const QString byYOS = u"[NormalRequire]\r\nIncludeAddYOS=1\r\nLessThanFullTimeQualifiesForFullYear=0\r\n"
                          "PercentYOSRequiredForFullQualifingYOS=75\r\nQualifingMethodLessThanThreshold=1\r\n"
                          "QualifingYOSTimePeriodMethod=0\r\nAllowFracAges=1\r\nCount=2\r\n\r\n"
                          "[NormalRequire0]\r\nAgeFrac=62.5\r\nYOS=5\r\nAgePlusYears=0\r\nSSAge=0\r\n\r\n"
                          "[NormalRequire1]\r\nAgeFrac=0\r\nYOS=30\r\nAgePlusYears=0\r\nSSAge=1\r\n\r\n"
                          "[EarlyRequire]\r\nAllow=1\r\nShowPenaltyWarning=1\r\nCount=1\r\n\r\n"
                          "[EarlyRequire0]\r\nYOS=10\r\nAge=55\r\nAgePlusYears=0\r\nYearsUntilNormalRetireAge=5\r\n\r\n"
                          "[EarlyPenalty]\r\nEarlyCalcMethod=1\r\nEarlyRetireMustMeetNormalAgeRequirement=0\r\n"
                          "EarlyRetireMustMeetNormalYOSRequirement=1\r\nEarlyCalcAge=60\r\nMethod=2\r\nTermMethod=1\r\n"
                          "PenaltyBasedOnYOS=1\r\nCount=2\r\n\r\n"
                          "[EarlyPenalty0]\r\nMonths=12\r\nPenalty=0.25\r\nYOS=20\r\n\r\n"
                          "[EarlyPenalty1]\r\nMonths=60\r\nPenalty=0.5\r\nYOS=20\r\n\r\n"_s;
    const QString notByYOS = u"[NormalRequire]\r\nIncludeAddYOS=0\r\nLessThanFullTimeQualifiesForFullYear=1\r\n"
                             "PercentYOSRequiredForFullQualifingYOS=100\r\nQualifingMethodLessThanThreshold=0\r\n"
                             "QualifingYOSTimePeriodMethod=1\r\nAllowFracAges=0\r\nCount=1\r\n\r\n"
                             "[NormalRequire0]\r\nAge=65\r\nYOS=0\r\nAgePlusYears=85\r\nSSAge=0\r\n\r\n"
                             "[EarlyRequire]\r\nAllow=0\r\nShowPenaltyWarning=0\r\nCount=0\r\n\r\n"
                             "[EarlyPenalty]\r\nEarlyCalcMethod=0\r\nEarlyRetireMustMeetNormalAgeRequirement=1\r\n"
                             "EarlyRetireMustMeetNormalYOSRequirement=0\r\nEarlyCalcAge=62\r\nMethod=1\r\n"
                             "TermMethod=0\r\nPenaltyBasedOnYOS=0\r\nCount=1\r\n\r\n"
                             "[EarlyPenalty0]\r\nMonths=60\r\nPenalty=0.5\r\n\r\n"_s;
    for (const QString& stored : {byYOS, notByYOS})
    {
        const TIniText ini(stored);
        TEarlyRetire rules;
        ReadRetireRulesIni(ini, rules);
        TMemIniFile written;
        WriteRetireRulesIni(written, rules);
        EXPECT_EQ(written.Text().toStdString(), stored.toStdString());
    }
}

}   // namespace
