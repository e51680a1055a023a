// Whole plan definition texts read into plan objects: the common sections,
// the plan scripts, the options, printing and terms of defined-benefit
// plans, the redirected texts and the settings derived from the scripts.
#include "plans/library/PlanTextReader.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/CustomPensionCalc.h"
#include "plans/FundTypes.h"
#include "plans/PromptCustomDefine.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"
#include "plans/model/tests/DBRuleTestSupport.h"
#include "platform/script/Scripter.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PlanTextReader, EmptyTextGivesAnEmptyPlan)
{
    TPensionPlan plan;
    ReadPlanText(TIniText(QString()), plan);
    EXPECT_TRUE(plan.PlanName().isEmpty());
    EXPECT_EQ(plan.PlanCountry(), ppcUS);
    EXPECT_EQ(plan.PlanCategory(), ppcState);
    EXPECT_EQ(plan.PrimaryGroupID(), 0);
    EXPECT_EQ(plan.DOEStarting(), -1);
    EXPECT_EQ(plan.DOEEnding(), -1);
    EXPECT_EQ(plan.YOSMethod(), pymStandard);
    EXPECT_EQ(plan.CustomPensionCalcs().ScriptCount(), 0);
    EXPECT_FALSE(plan.ScriptsYOSEndDate());
}

TEST(PlanTextReader, CommonSections)
{
    struct Case
    {
        QString Text;
        QString ShortName;
        TPensionYOSMethod YOSMethod;
        int DOEStarting;
        int DOEEnding;
        TPensionPlanCategory Category;
    } cases[] = {
        {u"[Main]\r\nPlanName=County Plan (Tier 2)\r\nPlanCategory=4\r\n"_s, u"County Plan"_s, pymStandard, -1, -1,
         ppcGeneric},
        {u"[Main]\r\nPlanName=A (B)\r\nPlanShortName=Own\r\n[Config]\r\nYOSMethod=1\r\n"_s, u"Own"_s, pymFederal, -1,
         -1, ppcState},
        {u"[Main]\r\nPlanName=A\r\nPlanCategory=9\r\n[Config]\r\nYOSMethod=2\r\nDOEStart=100\r\nHasDOEEnd=1\r\n"
         "DOEEnd=40000\r\n"_s,
         u"A"_s, pymStandard, -1, 40000, ppcState},
        {u"[Config]\r\nHasDOEStart=1\r\nDOEStart=36526\r\nHasDOEEnd=1\r\n"_s, QString(), pymStandard, 36526, -1,
         ppcState},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text.toStdString());
        TPensionPlan plan;
        ReadPlanText(TIniText(c.Text), plan);
        EXPECT_EQ(plan.PlanShortName(), c.ShortName);
        EXPECT_EQ(plan.YOSMethod(), c.YOSMethod);
        EXPECT_EQ(plan.DOEStarting(), c.DOEStarting);
        EXPECT_EQ(plan.DOEEnding(), c.DOEEnding);
        EXPECT_EQ(plan.PlanCategory(), c.Category);
    }
}

TEST(PlanTextReader, ScriptsGoToTheScriptManagerWithIncludesExpanded)
{
    const TIniText text(u"[CustomCalcs]\r\nRedirectID=12\r\nCount=3\r\n"
                        "[CustomCalcs0]\r\nOverride=0\r\nTMSScript=skipped\r\n"
                        "[CustomCalcs1]\r\nCalcType=99\r\nTMSScript=begin%0D%0A%7B%23Rate%7D%0D%0Aend%3B\r\n"
                        "[CustomCalcs2]\r\nCalcType=13\r\nTMSScript=x%3A%3D1%3B\r\n"
                        "[CustomCalcIncludes]\r\nCount=1\r\n[CustomCalcIncludes_0]\r\nName=Rate\r\n"
                        "Script=x+%3A%3D+2%3B\r\n"_s);
    TPensionPlan plan;
    ReadPlanText(text, plan);
    EXPECT_EQ(plan.RedirectedID(), 12);
    const TCustomPensionCalcMgr& calcs = plan.CustomPensionCalcs();
    ASSERT_EQ(calcs.ScriptCount(), 2);
    EXPECT_EQ(calcs.ByIndex(0)->CalcType(), cpcOverrideCrediting);
    EXPECT_EQ(calcs.ByIndex(0)->Scripter().SourceCode(), u"begin\r\nx := 2;\r\nend;"_s);
    EXPECT_EQ(calcs.ByIndex(0)->ScriptLineAdjs().Count(), 1);
    EXPECT_EQ(calcs.ByIndex(1)->CalcType(), cpcInitPensionPlan);
    EXPECT_TRUE(calcs.ByIndex(1)->Active());
}

TEST(PlanTextReader, CustomFormCaption)
{
    const QString prompts = u"[CustomPrompts]\r\nCount=1\r\n[CustomPrompts0]\r\nName=Tier\r\nCaption=Tier\r\n"_s;
    struct Case
    {
        QString Form;
        bool Loaded;
        QString Caption;
    } cases[] = {
        {u"[CustomPensionForm]\r\nActive=1\r\nPrompt=  Tier Data  \r\n"_s, true, u"Tier Data"_s},
        {u"[CustomPensionForm]\r\nActive=1\r\n"_s, true, u"Custom Plan Data"_s},
        {u"[CustomPensionForm]\r\nActive=1\r\nPromptsInGroup=0\r\n"_s, true, QString()},
        {u"[CustomPensionForm]\r\nActive=0\r\nPrompt=X\r\n"_s, false, u"X"_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Form.toStdString());
        TPensionPlan plan;
        ReadPlanText(TIniText(c.Form + prompts), plan);
        EXPECT_EQ(plan.Custom().HasCustomInput(), c.Loaded);
        EXPECT_EQ(plan.Custom().GroupCaption, c.Caption);
    }
}

// ------------------------------------------------------ defined benefit

const QString OptionsText =
    u"[Options]\r\nCount=4\r\nSurvivorPercentDecPlances=2\r\nOptionInterpolateMethod=9\r\n"
    "[PrimaryOption]\r\nName=Maximum - Life {P}\r\nSpousePercent=0\r\nSpouseBenefitLostMethod=2\r\n"
    "SpouseBenefitLostDescrip=Line+1%0D%0ALine+2\r\nGuaranteeCount=7\r\n"
    "[Option1]\r\nName=Joint {JS}\r\nClientPercent=90\r\nSpousePercent=50\r\nSpousePercentMethod=3\r\n"
    "[Option2]\r\nName=Scripted\r\nOptionScripted=1\r\nTMSScript=begin+%7B%23Pct%7D+end%3B\r\nEditClientPercent=1\r\n"
    "[Option3]\r\nName=Hidden\r\nVisible=0\r\n"
    "[Option4]\r\nName=Maximum\r\nShortName=Max {M}\r\nVERSION=1\r\nOptionRequiresSpouseDOB=0\r\nClientAges=60,62\r\n"
    "OptionValues60=95\r\nOptionValues62=93\r\n"
    "[CustomOptionIncludes]\r\nCount=1\r\n[CustomOptionIncludes_0]\r\nName=Pct\r\nScript=x%3A%3D1%3B\r\n"
    "[DefaultOptions]\r\nCount=4\r\nName_0=  Maximum  \r\nName_1=maximum - life\r\nName_2=Hidden\r\nName_3=\r\n"_s;

TEST(PlanTextReader, DefinedBenefitOptions)
{
    TDBPlan plan;
    ReadPlanText(TIniText(OptionsText), plan);
    const TDBPlanOptions& options = plan.Options();
    EXPECT_EQ(options.NumDecSurvivorPercent, 2);
    EXPECT_EQ(options.NumDecOptionGrid, 2);
    EXPECT_EQ(options.InterpolateAgeMethod, dbotimTruncateAges);
    EXPECT_TRUE(options.CalcsUsePercentOfPrimary);

    const TPrimaryOption& primary = plan.PrimaryOption();
    EXPECT_EQ(primary.Name(), u"Maximum - Life"_s);
    EXPECT_EQ(primary.FullName(), u"Maximum - Life"_s);
    EXPECT_EQ(primary.ShortName(), u"Maximum"_s);
    EXPECT_EQ(primary.GuaranteeCount(), 7);
    EXPECT_EQ(primary.SpouseBenefitLoss, dbsblDescribe);
    EXPECT_EQ(primary.SpouseBenefitLossNotes.Items, (QStringList{u"Line 1"_s, u"Line 2"_s}));
    EXPECT_FALSE(primary.Scripted());

    ASSERT_EQ(options.Count(), 3);   // Option3 is hidden
    const TDBPlanOption* joint = options.ByID(1);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->Name(), u"Joint"_s);
    EXPECT_EQ(joint->FullName(), u"Joint {JS}"_s);
    EXPECT_EQ(joint->ShortName(), u"Joint"_s);
    EXPECT_EQ(joint->SpousePercentMethod, dbspmReducedOption);
    EXPECT_DOUBLE_EQ(joint->ClientPercent, 90);
    EXPECT_EQ(joint->DescriptionTxt(), u"none"_s);
    EXPECT_EQ(joint->Table().RowCount(), 0);

    const TDBPlanOption* scripted = options.ByID(2);
    ASSERT_NE(scripted, nullptr);
    EXPECT_TRUE(scripted->Scripted());
    EXPECT_EQ(scripted->TMSScript(), u"begin x:=1; end;"_s);
    EXPECT_EQ(scripted->ScriptLineAdjs().Count(), 1);
    EXPECT_TRUE(scripted->EditClientPercent);
    EXPECT_DOUBLE_EQ(scripted->MinCustomSpousePercent, 100);
    EXPECT_DOUBLE_EQ(scripted->MaxCustomSpousePercent, 100);

    const TDBPlanOption* maximum = options.ByID(4);
    ASSERT_NE(maximum, nullptr);
    EXPECT_EQ(maximum->Order, 3);
    EXPECT_EQ(maximum->ShortName(), u"Max"_s);
    ASSERT_EQ(maximum->Table().RowCount(), 2);
    EXPECT_FLOAT_EQ(maximum->Table().Value(1, 0), 0.93f);
    EXPECT_FALSE(maximum->Table().RequiresSpouseDOB());

    // "Hidden" names no loaded option; the primary option matches by any case.
    EXPECT_EQ(plan.DefaultOptions, (QStringList{u"Maximum"_s, u"maximum - life"_s}));
}

TEST(PlanTextReader, OptionsAndTermsFromRedirectedTexts)
{
    const TIniText main(u"[PrimaryOption]\r\nName=Own\r\nGuaranteeCount=60\r\n[Options]\r\nCount=0\r\n"
                        "[DBTerminology_1]\r\nOverride=1\r\nNewTerm=Own Term\r\n"_s);
    const TIniText options(u"[PrimaryOption]\r\nName=Shared Life\r\nGuaranteeCount=1\r\n[Options]\r\nCount=1\r\n"
                           "[Option1]\r\nName=Shared Joint\r\n"_s);
    const TIniText terms(u"[DBTerminology_0]\r\nOverride=1\r\nNewTerm=Base Benefit\r\nNewAbbr=BB\r\n"
                         "[DBTerminology_2]\r\nOverride=1\r\nNewAbbr=X\r\n"
                         "[DBTerminology_3]\r\nNewTerm=Not overridden\r\n"_s);
    TDBPlan plan;
    ReadPlanText(TPlanTexts{main, main, options, terms}, plan);
    EXPECT_EQ(plan.PrimaryOption().Name(), u"Shared Life"_s);
    EXPECT_EQ(plan.PrimaryOption().GuaranteeCount(), 60) << "the guarantee count is the plan's own";
    ASSERT_EQ(plan.Options().Count(), 1);
    EXPECT_EQ(plan.Options()[0]->Name(), u"Shared Joint"_s);
    ASSERT_EQ(plan.Terms().Count(), 1);
    EXPECT_EQ(plan.Terms()[0]->TermType, dbptPrimaryOption);
    EXPECT_EQ(plan.Terms()[0]->NewTerm, u"Base Benefit"_s);
    EXPECT_EQ(plan.Terms()[0]->NewAbbr, u"BB"_s);
}

TEST(PlanTextReader, RefusedTexts)
{
    struct Case
    {
        QString Text;
        QString Message;
    } cases[] = {
        {u"[EEContrib]\r\nMethod=-1\r\n"_s, u"Employer Pre Tax Contribution Method is out of range [0--8; -1]"_s},
        {u"[EarlyPenalty]\r\nMethod=7\r\n"_s, u"Early retirement penalty method out of range [7]"_s},
        {u"[EarlyPenalty]\r\nMethod=263\r\n"_s, u"Early retirement penalty method out of range [7]"_s},
        {u"[Main]\r\nPlanName=Harbor\r\n[Options]\r\nCount=1\r\n[Option1]\r\nName=Joint\r\nVERSION=2\r\n"_s,
         u"Harbor [0]: Joint Incorrect Custom DB Option Version (2, 1)"_s},
    };
    for (const Case& c : cases)
    {
        TDBPlan plan;
        EXPECT_EQ(MessageOf<Exception>([&] { ReadPlanText(TIniText(c.Text), plan); }), c.Message);
    }
}

TEST(PlanTextReader, DeferredRetirementTiming)
{
    struct Case
    {
        QString Keys;
        TDBDeferredRetireCalcsOccur Expected;
    } cases[] = {
        {u"CalcsOccur=1\r\n"_s, dbdrcoSeparationOfService},
        {u"CalcsOccur=1\r\nTimingCalcCrediting=\r\n"_s, dbdrcoStartOfBenefit},   // present though empty
        {u"CalcsOccur=0\r\nTimingCalcCrediting=1\r\n"_s, dbdrcoSeparationOfService},
        {u"CalcsOccur=5\r\n"_s, dbdrcoStartOfBenefit},
    };
    for (const Case& c : cases)
    {
        TDBPlan plan;
        ReadPlanText(TIniText(u"[DeferredRetirement]\r\n"_s + c.Keys), plan);
        EXPECT_EQ(plan.DeferredRetire().CalcsOccur, c.Expected) << c.Keys.toStdString();
        EXPECT_TRUE(plan.DeferredRetire().PlanAllows);
        EXPECT_TRUE(plan.DeferredRetire().UserSelectsCalcTimeForSeparationBefore);
    }
}

TEST(PlanTextReader, ScriptDerivedSettings)
{
    struct Case
    {
        QString Script;   // encoded
        bool AllowsDateYOS;
        bool YOSEndDate;
    } cases[] = {
        {u"x%3A%3DAct%2EDOE%3B"_s, false, false},                // mentioned: the key, here missing, counts
        {u"x%3A%3D1%3B"_s, true, false},                         // not mentioned: allowed
        {u"Act%2EScriptedYOSEndDate%3A%3D1%3B"_s, true, true},   // ".ScriptedYOSEndDate" does not contain ".DOE"
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Script.toStdString());
        TDBPlan plan;
        ReadPlanText(TIniText(u"[CustomCalcs]\r\nCount=1\r\n[CustomCalcs0]\r\nTMSScript="_s + c.Script + u"\r\n"_s),
                     plan);
        EXPECT_EQ(plan.Crediting().ScriptAllowsDateYOSMethod, c.AllowsDateYOS);
        EXPECT_EQ(plan.ScriptsYOSEndDate(), c.YOSEndDate);
    }
    // An option script counts as well.
    TDBPlan plan;
    ReadPlanText(TIniText(u"[Options]\r\nCount=1\r\n[Option1]\r\nOptionScripted=1\r\n"
                          "TMSScript=Act%2EScriptedYOSEndDate\r\n"_s),
                 plan);
    EXPECT_TRUE(plan.ScriptsYOSEndDate());
}

TEST(PlanTextReader, CashAccountAndLumpSum)
{
    struct Case
    {
        QString Text;
        bool LumpSum;
        QString Name;
        bool ShowPayout;
    } cases[] = {
        {u"[CustomCalcs]\r\nRetireLumpSum=1\r\n[CustomPensionForm]\r\nPrompt=Cash Balance\r\n"_s, true,
         u"Cash Balance"_s, true},
        {u"[CustomCalcs]\r\nRetireLumpSum=1\r\nAccountName=Own\r\nShowLumpSumPayoutOptions=0\r\n"_s, true, u"Own"_s,
         false},
        {QString(), false, QString(), false},
    };
    for (const Case& c : cases)
    {
        TDBPlan plan;
        ReadPlanText(TIniText(c.Text), plan);
        EXPECT_EQ(plan.HasRetireActBalance(), c.LumpSum) << c.Text.toStdString();
        EXPECT_EQ(plan.CashAct().Name, c.Name) << c.Text.toStdString();
        EXPECT_EQ(plan.CashAct().ShowLumpSumPayoutOptions, c.ShowPayout) << c.Text.toStdString();
        EXPECT_TRUE(plan.CashAct().ShowRetireBalanceInReport);
        EXPECT_TRUE(plan.AllowAddFunds);
    }
}

TEST(PlanTextReader, CreditingLayouts)
{
    struct Case
    {
        const char* Name;
        QString Text;
        int Methods;
        int FASYears;   // of the first method
        double MaxDollar;
        std::vector<double> Endings;   // of the last method's tiers
    } cases[] = {
        {"old layout",
         u"[Crediting]\r\nYears=5\r\nMaxDollar=9000\r\nMethod=3\r\nCount=1\r\n"
         "[CreditingA]\r\nYear=30\r\nCrediting=2\r\n"_s,
         1,
         5,
         0,
         {30}},
        {"ranges without a count", u"[Crediting]\r\nVERSION=1\r\nCreditingDateMethod=1\r\n"_s, 0, 0, 0, {}},
        {"single by -2",
         u"[Crediting]\r\nVERSION=1\r\nCreditingDateMethod=-2\r\n[CreditingMethod_0]\r\n"
         "Years=3\r\nMaxDollar=1200.5\r\n"_s,
         1,
         3,
         1200.5,
         {}},
        {"first method numbered",
         u"[Crediting]\r\nVERSION=1\r\n[CreditingMethod_0]\r\nMethod=3\r\nCount=2\r\n"
         "[CreditingMethod_00]\r\nYear=10\r\n[CreditingMethod_01]\r\nYear=20\r\n"_s,
         1,
         0,
         0,
         {10, 20}},
        // "CreditingMethod_10" is a section here, yet the second method's
        // items stay lettered.
        {"later method lettered",
         u"[Crediting]\r\nVERSION=1\r\nCreditingDateMethod=1\r\nCreditingDateRangeCount=2\r\n"
         "[CreditingMethod_1]\r\nMethod=2\r\nCount=1\r\n[CreditingMethod_1A]\r\nYear=15\r\n"
         "[CreditingMethod_10]\r\nYear=99\r\n"_s,
         2,
         0,
         0,
         {15}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TDBPlan plan;
        ReadPlanText(TIniText(c.Text), plan);
        const TDBCreditingList& list = plan.Crediting();
        ASSERT_EQ(list.Count(), c.Methods);
        if (c.Methods == 0)
            continue;
        EXPECT_EQ(list.First()->FASYears(), c.FASYears);
        EXPECT_EQ(list.First()->MaxAnnualBenefitDollar, Currency(c.MaxDollar));
        std::vector<double> endings;
        for (const TBenefitCreditingItem* tier : list.Last()->Tiers)
            endings.push_back(tier->Ending);
        EXPECT_EQ(endings, c.Endings);
    }
}

// -------------------------------------------------- defined contribution

TEST(PlanTextReader, ContributionLimitsFundType)
{
    RegisterPlanFundTypes();
    struct Case
    {
        QString Text;
        int LimitsID;
    } cases[] = {
        {u"[PlanLimits]\r\nPlanType=1\r\n"_s, 1},
        {QString(), 2},
        {u"[PlanLimits]\r\nPlanType=4242\r\n"_s, RetireFundTypeClasses().DefaultFundClass()->ID()},
    };
    for (const Case& c : cases)
    {
        TDCPlan plan;
        ReadPlanText(TIniText(c.Text), plan);
        EXPECT_EQ(plan.FundClass(), T401kFund::ClassRef()) << c.Text.toStdString();
        ASSERT_NE(plan.ContribLimits().FundClass(), nullptr);
        EXPECT_EQ(plan.ContribLimits().FundClass()->ID(), c.LimitsID) << c.Text.toStdString();
    }
}

}   // namespace
