// The hand-written plan texts of data/plans, each read and compared with
// the values its text gives: one defined-benefit plan per crediting method
// (together they use every COLA and early-retirement penalty method) and
// the defined-contribution plans.
#include "core/types/IniFiles.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/custom/CustomCalcIncludes.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/PlanText.h"
#include "plans/library/PlanTextDB.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/tests/DBRuleTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// data/plans of the source tree: PELX_SOURCE_DIR when set, else the first
// folder up from the working folder that holds it.
QString PlansFolder()
{
    QString root = qEnvironmentVariable("PELX_SOURCE_DIR");
    for (QDir dir = QDir::current(); root.isEmpty();)
    {
        if (QFileInfo::exists(dir.filePath(u"data/plans"_s)))
            root = dir.absolutePath();
        else if (!dir.cdUp())
            return QString();
    }
    return QDir(root).filePath(u"data/plans"_s);
}

std::unique_ptr<TMemIniFile> LoadPlan(const QString& aName)
{
    auto ini = std::make_unique<TMemIniFile>();
    QFile file(QDir(PlansFolder()).filePath(aName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << aName.toStdString();
    ini->FromAnsi(file.readAll());
    return ini;
}

// What a defined-benefit text reads into, component by component.
struct DBParts
{
    TDBCreditingList Crediting;
    TDBCOLA COLA;
    TEarlyRetire Retire;
    TEEContrib EEContrib;
};

std::unique_ptr<DBParts> ReadDB(const TCustomIniFile& aIni)
{
    auto parts = std::make_unique<DBParts>();
    QStringList scripts;
    for (const TPlanTextScript& script : ReadPlanTextScripts(aIni))
        scripts << script.Script;
    ReadCreditingIni(aIni, parts->Crediting, PlanScriptsMention(scripts, u".DOE"_s));
    ReadCOLAIni(aIni, parts->COLA);
    ReadRetireRulesIni(aIni, parts->Retire);
    ReadDBPlanEEContrib(aIni, parts->EEContrib);
    return parts;
}

struct DBFileCase
{
    const char* File;
    std::vector<TDBPlanCreditingMethod> Methods;
    int FASYears;
    double MaxPercent;
    int Tiers;
    double FirstEnding;
    double FirstCrediting;
    TDBCOLAMethod COLAMethod;
    TDBCOLAMonth COLAMonth;
    TEarlyRetirePenaltyMethod PenaltyMethod;
    double PenaltyAge;
    int PenaltySteps;
    TDBPreTaxContribMethod EEMethod;
};

const DBFileCase DBFiles[] = {
    {"db-crediting-none-scripted.ini",
     {dbcmNone},
     3,
     75,
     0,
     0,
     0,
     comUndefined,
     dbcmAnniversary,
     epmUndefined,
     62,
     0,
     ptmNone},
    {"db-crediting-age.ini", {dbcmAge}, 1, 80, 3, 50, 2, comInflation, dbcmJan, epmMultiplier, 50, 1, ptmNone},
    {"db-crediting-yos-accum.ini",
     {dbcmYOSAccum},
     5,
     70,
     2,
     10,
     1.67,
     comCompound,
     dbcmJul,
     epmCumulative,
     62,
     2,
     ptmNone},
    {"db-crediting-yos-flat.ini",
     {dbcmYOSFlat},
     3,
     100,
     2,
     20,
     2,
     comFlatRate,
     dbcmAnniversary,
     epmRetireAgeProrate,
     65,
     0,
     ptmNone},
    {"db-crediting-doe-accum.ini",
     {dbcmDOEAccum},
     5,
     60,
     2,
     36891,
     1.5,
     comInflationCustom,
     dbcmJan,
     epmRetireAgeTruncate,
     65,
     1,
     ptmNone},
    {"db-crediting-ss-integrated.ini",
     {dbcmISS},
     5,
     0,
     0,
     0,
     0,
     comNonCompoundInflation,
     dbcmAnniversary,
     epmRetireAgeRoundAge,
     62,
     1,
     ptmNone},
    {"db-crediting-age-plus-yos-accum.ini",
     {dbcmAgePlusYOSAccum},
     3,
     90,
     2,
     80,
     2,
     comInflation,
     dbcmAnniversary,
     epmRetireAgeProrateQuarterly,
     60,
     1,
     ptmPercent},
    {"db-crediting-age-plus-yos-multiply.ini",
     {dbcmAgePlusYOSMultiply},
     5,
     65,
     1,
     150,
     0.02,
     comCompound,
     dbcmAnniversary,
     epmMultiplier,
     62,
     0,
     ptmTierredIncome},
    {"db-crediting-tier-yos-base.ini",
     {dbcmTierYOSWithBase},
     4,
     75,
     2,
     10,
     1.5,
     comFlatRate,
     dbcmAnniversary,
     epmCumulative,
     62,
     1,
     ptmTieredYOSIncome},
    {"db-crediting-age-grid.ini",
     {dbcmAgeGrid},
     3,
     0,
     0,
     0,
     0,
     comUndefined,
     dbcmAnniversary,
     epmRetireAgeProrate,
     62,
     0,
     ptmNone},
    {"db-crediting-doe-multiply.ini",
     {dbcmDOEMult, dbcmYOSFlat},
     3,
     80,
     2,
     36891,
     2.5,
     comNonCompoundInflation,
     dbcmAnniversary,
     epmRetireAgeTruncate,
     62,
     1,
     ptmNone},
};

TEST(PlanTextFiles, DefinedBenefitPlansReadAsWritten)
{
    for (const DBFileCase& c : DBFiles)
    {
        SCOPED_TRACE(c.File);
        const auto ini = LoadPlan(QString::fromLatin1(c.File));
        EXPECT_EQ(ini->ReadInteger(u"Main"_s, u"PlanType"_s, 0), 1);
        const auto parts = ReadDB(*ini);
        ASSERT_EQ(parts->Crediting.Count(), static_cast<int>(c.Methods.size()));
        for (int i = 0; i < parts->Crediting.Count(); ++i)
            EXPECT_EQ(parts->Crediting[i]->CreditingMethod, c.Methods[static_cast<std::size_t>(i)]) << i;
        const TDBCrediting& first = *parts->Crediting.First();
        EXPECT_EQ(first.FASYears(), c.FASYears);
        EXPECT_DOUBLE_EQ(first.MaxPercent, c.MaxPercent);
        ASSERT_EQ(first.Tiers.Count(), c.Tiers);
        if (c.Tiers > 0)
        {
            EXPECT_DOUBLE_EQ(first.Tiers[0]->Ending, c.FirstEnding);
            EXPECT_DOUBLE_EQ(first.Tiers[0]->Crediting, c.FirstCrediting);
        }
        EXPECT_EQ(parts->COLA.Method, c.COLAMethod);
        EXPECT_EQ(parts->COLA.Month, c.COLAMonth);
        EXPECT_EQ(parts->Retire.PenaltyMethod, c.PenaltyMethod);
        EXPECT_DOUBLE_EQ(parts->Retire.PenaltyAge, c.PenaltyAge);
        EXPECT_EQ(parts->Retire.EarlyPenalty.Count(), c.PenaltySteps);
        EXPECT_EQ(parts->EEContrib.PreTaxMethod(), c.EEMethod);
    }
}

TEST(PlanTextFiles, DefinedBenefitPlansCoverEveryMethod)
{
    std::set<int> crediting, cola, penalty;
    for (const DBFileCase& c : DBFiles)
    {
        const auto parts = ReadDB(*LoadPlan(QString::fromLatin1(c.File)));
        for (const TDBCrediting* method : parts->Crediting)
            crediting.insert(method->CreditingMethod);
        cola.insert(parts->COLA.Method);
        penalty.insert(parts->Retire.PenaltyMethod);
    }
    EXPECT_EQ(static_cast<int>(crediting.size()), DBPlanCreditingMethodNames().Count());
    EXPECT_EQ(static_cast<int>(cola.size()), DBCOLAMethodNames().Count());
    EXPECT_EQ(static_cast<int>(penalty.size()), EarlyRetirePenaltyMethodNames().Count());
}

TEST(PlanTextFiles, FlatRateCOLAFieldByField)
{
    const auto parts = ReadDB(*LoadPlan(u"db-crediting-yos-flat.ini"_s));
    TDBCOLA expected;
    expected.AllowOverride = true;
    expected.ScriptHasCOLA = true;
    expected.Method = comFlatRate;
    expected.Month = dbcmAnniversary;
    expected.Prorate = true;
    expected.SetCILPercent(100);
    expected.SetMinPercent(1);
    expected.SetMaxPercent(2.5);
    expected.SetMaxAnnualBenefitForCOLA(60000);
    expected.SetMaxAnnualIncrease(900);
    EXPECT_EQ(FirstDifference(parts->COLA, expected), QString());
    ASSERT_EQ(parts->COLA.Requirements.Count(), 1);
    EXPECT_DOUBLE_EQ(parts->COLA.Requirements[0]->AgeInRetirement, 60);
    ASSERT_EQ(parts->Retire.NormalRequirements.Count(), 1);
    EXPECT_TRUE(parts->Retire.NormalRequirements[0]->SSAge);
    ASSERT_EQ(parts->Retire.EarlyRequirements.Count(), 1);
    EXPECT_DOUBLE_EQ(parts->Retire.EarlyRequirements[0]->YearsWithinNormalAge, 10);
}

TEST(PlanTextFiles, IntegratedCreditingFieldByField)
{
    const auto parts = ReadDB(*LoadPlan(u"db-crediting-ss-integrated.ini"_s));
    TDBPlanISSCrediting expected;
    expected.BelowCrediting = 1;
    expected.AboveCrediting = 1.5;
    expected.Factor = 100;
    expected.Years = 35;
    expected.UseRetireYear = false;
    expected.Round = true;
    expected.RoundValue = 600;
    expected.FirstTierMethod = dbssiftmFAS;
    expected.LimitFASYears = true;
    expected.MaxFASYears = 35;
    EXPECT_EQ(FirstDifference(parts->Crediting.First()->SSIL, expected), QString());
}

TEST(PlanTextFiles, AgeGridCells)
{
    const auto parts = ReadDB(*LoadPlan(u"db-crediting-age-grid.ini"_s));
    const TDBCreditingAgeTable& grid = parts->Crediting.First()->AgeGrid;
    EXPECT_EQ(grid.MinAge, 50);
    EXPECT_EQ(grid.MaxAge, 51);
    EXPECT_EQ(grid.MinYOS, 20);
    EXPECT_DOUBLE_EQ(grid.AddCreditingYOS, 1);
    EXPECT_DOUBLE_EQ(grid.MaxCrediting, 70);
    struct Cell
    {
        int Age, YOS;
        bool HasValue;
        double Value;
    } cells[] = {
        {50, 20, true, 50}, {50, 21, true, 52.5}, {50, 22, false, 0},   // "nil"
        {51, 20, true, 51}, {51, 21, false, 0},                         // a negative number
        {51, 22, true, 56},
    };
    for (const Cell& c : cells)
    {
        const TDBCreditingAge* row = grid.Ages.ByAge(c.Age);
        ASSERT_NE(row, nullptr) << c.Age;
        const TDBCreditingYOSTier* cell = row->Years.ByYOS(c.YOS);
        ASSERT_NE(cell, nullptr) << c.Age << "/" << c.YOS;
        EXPECT_EQ(!cell->IsNull, c.HasValue) << c.Age << "/" << c.YOS;
        if (c.HasValue)
        {
            EXPECT_DOUBLE_EQ(cell->Crediting, c.Value) << c.Age << "/" << c.YOS;
        }
    }
}

TEST(PlanTextFiles, CreditingByDateRanges)
{
    const auto parts = ReadDB(*LoadPlan(u"db-crediting-doe-multiply.ini"_s));
    ASSERT_EQ(parts->Crediting.Count(), 2);
    EXPECT_EQ(parts->Crediting.CreditingDateMethod, dbdcmRangesOnStartDate);
    const TDBCrediting& before = *parts->Crediting[0];
    EXPECT_FALSE(before.HasStartDate);
    EXPECT_TRUE(before.HasEndDate);
    EXPECT_DOUBLE_EQ(before.EndDate, 40908);
    const TDBCrediting& after = *parts->Crediting[1];
    EXPECT_TRUE(after.HasStartDate);
    EXPECT_DOUBLE_EQ(after.StartDate, 40909);
    EXPECT_FALSE(after.HasEndDate);
    EXPECT_DOUBLE_EQ(after.EndDate, 2147483647.0);
    EXPECT_EQ(after.MaxAnnualBenefitDollar, Currency(90000));
    EXPECT_EQ(parts->Crediting.GetCreditingMethodForDOEDate(41000), &after);
}

TEST(PlanTextFiles, PenaltiesByYearsOfService)
{
    const auto parts = ReadDB(*LoadPlan(u"db-crediting-age-plus-yos-multiply.ini"_s));
    EXPECT_TRUE(parts->Retire.PenaltyBaseOnYOS);
    EXPECT_TRUE(parts->Retire.EarlyPenalty.IsEmpty());
    ASSERT_EQ(parts->Retire.YOSPenalties.Count(), 2);   // the YOS=0 item is skipped
    EXPECT_EQ(parts->Retire.YOSPenalties[0]->YOS, 10);
    ASSERT_EQ(parts->Retire.YOSPenalties[1]->EarlyPenalties.Count(), 1);
    EXPECT_DOUBLE_EQ(parts->Retire.YOSPenalties[1]->EarlyPenalties[0]->PenaltyPerMonth, 0.25);
    EXPECT_TRUE(parts->EEContrib.CapLastYear());
    ASSERT_EQ(parts->EEContrib.TieredContribs()->Count(), 2);
    EXPECT_DOUBLE_EQ(parts->EEContrib.TieredContribs()->Items(0)->High(), 30000);
}

TEST(PlanTextFiles, ScriptedPlanScriptsAndLookupTable)
{
    const auto ini = LoadPlan(u"db-crediting-none-scripted.ini"_s);
    TCustomCalctIncludces includes(u"CustomCalcIncludes"_s);
    includes.LoadFromINIFile(*ini);
    const std::vector<TPlanTextScript> scripts = ReadPlanTextScripts(*ini, &includes);
    ASSERT_EQ(scripts.size(), 2u);   // CustomCalcs1 has Override=0
    EXPECT_EQ(scripts[0].CalcType, cpcOverrideCrediting);
    EXPECT_TRUE(scripts[0].Script.contains(u"Act.CreditingPercent := 52.5 + 1.9 * (Act.YOS - 25);"_s));
    EXPECT_FALSE(scripts[0].Script.contains(u"{#"_s));
    EXPECT_EQ(scripts[1].CalcType, cpcOverrideInflation);
    EXPECT_TRUE(PlanScriptsMention({scripts[0].Script, scripts[1].Script}, u".ScriptedYOSEndDate"_s));

    TCustomCalcLookupTables tables;
    LoadLookupTables(*ini, u"PensionLookupTables"_s, tables);
    ASSERT_EQ(tables.Count(), 1);
    const TCustomCalcLookupTable& table = *tables[0];
    EXPECT_EQ(table.Name(), u"Transit COLA"_s);
    EXPECT_TRUE(table.HasShortName());
    EXPECT_EQ(table.ShortName(), u"TCOLA"_s);
    EXPECT_EQ(table.Decimals(), 3);
    EXPECT_FALSE(table.Interpolate());
    EXPECT_TRUE(table.Extrapolate());
    EXPECT_EQ(table.XAxis()->AxisDataTrend(), ccatGreaterOrEqual);
    EXPECT_EQ(table.Notes(), u"Board-adopted COLA by year of retirement"_s);
    ASSERT_EQ(table.GridXCount(), 3);
    ASSERT_EQ(table.GridYCount(), 2);
    EXPECT_DOUBLE_EQ(table.ValueByIndex(2, 1), 2);
    EXPECT_FALSE(table.ValidByIndex(1, 1));
    EXPECT_DOUBLE_EQ(table.TableByValue(2021, 1), 2.0);

    const auto parts = ReadDB(*ini);
    const TDBCreditingList& crediting = parts->Crediting;
    EXPECT_EQ(crediting.First()->MaxAnnualBenefitDollar, Currency(85000));
    EXPECT_TRUE(crediting.ScriptAllowsDateYOSMethod) << "no script mentions .DOE, so it is allowed";
}

// ------------------------------------------------ defined-contribution plans

struct DCFileCase
{
    const char* File;
    TDBPreTaxContribMethod EEMethod;
    double PreTaxPercent;
    double AfterTaxPercent;
    bool Mandatory;
    bool AllowElective;
    int EETiers;
    bool CustomValues;
    TEmployerTierMethod TierMethod;
    std::vector<double> TierHighs;   // sorted
    std::vector<double> TierPercents;
    int LimitsFundType;
};

TEST(PlanTextFiles, DefinedContributionPlansReadAsWritten)
{
    const DCFileCase cases[] = {
        {"dc-401k-tiered-match.ini",
         ptmPercent,
         6,
         0,
         false,
         true,
         0,
         false,
         etmPercentMatching,
         {0.03, 0.06},
         {1, 0.5},
         2},
        {"dc-money-purchase-salary-tiers.ini",
         ptmPercent,
         0,
         3,
         true,
         false,
         0,
         false,
         etmSalary,
         {50000, 100000},
         {0.06, 0.04},
         1},
        {"dc-403b-agent-entered.ini", ptmTierredIncome, 0, 0, true, true, 2, true, etmNone, {}, {}, 0},
    };
    for (const DCFileCase& c : cases)
    {
        SCOPED_TRACE(c.File);
        const auto ini = LoadPlan(QString::fromLatin1(c.File));
        EXPECT_EQ(ini->ReadInteger(u"Main"_s, u"PlanType"_s, 0), 2);
        TEEContrib ee;
        ReadDCPlanEEContrib(*ini, ee);
        EXPECT_EQ(ee.PreTaxMethod(), c.EEMethod);
        EXPECT_DOUBLE_EQ(ee.PreTaxPercent(), c.PreTaxPercent);
        EXPECT_DOUBLE_EQ(ee.AfterTaxPercent(), c.AfterTaxPercent);
        EXPECT_EQ(ee.Mandatory(), c.Mandatory);
        EXPECT_EQ(ee.AllowElective(), c.AllowElective);
        EXPECT_EQ(ee.TieredContribs()->Count(), c.EETiers);

        TDCERContrib er(nullptr);
        ReadDCPlanERContrib(*ini, er);
        EXPECT_EQ(er.AllowCustomValues(), c.CustomValues);
        EXPECT_EQ(er.TierMethod(), c.TierMethod);
        ASSERT_EQ(er.Tiers()->Count(), static_cast<int>(c.TierHighs.size()));
        for (int i = 0; i < er.Tiers()->Count(); ++i)
        {
            EXPECT_DOUBLE_EQ(er.Tiers()->Items(i)->High(), c.TierHighs[static_cast<std::size_t>(i)]) << i;
            EXPECT_DOUBLE_EQ(er.Tiers()->Items(i)->Percent(), c.TierPercents[static_cast<std::size_t>(i)]) << i;
        }
        EXPECT_EQ(ReadDCPlanLimitsFundType(*ini, 2), c.LimitsFundType);
    }
}

TEST(PlanTextFiles, MoneyPurchaseWageBaseSplit)
{
    TDCERContrib er(nullptr);
    ReadDCPlanERContrib(*LoadPlan(u"dc-money-purchase-salary-tiers.ini"_s), er);
    EXPECT_TRUE(er.SSWB().Active);
    EXPECT_DOUBLE_EQ(er.SSWB().PercentBelow, 5.7);
    EXPECT_DOUBLE_EQ(er.SSWB().PercentAbove, 11.4);
    EXPECT_DOUBLE_EQ(er.ConditionalEEMin(), 2);
    EXPECT_DOUBLE_EQ(er.ConditionalERContrib(), 1);
    EXPECT_EQ(er.DollarContribFreq(), edcfNone);
}

}   // namespace
