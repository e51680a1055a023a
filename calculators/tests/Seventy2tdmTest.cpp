// Tdm72t on a copy of the baseline client database: a client's inputs new,
// stored, damaged and refused; Tdm72tPrint's report pipelines.
#include "DataModuleTestSupport.h"
#include "PrintPipelineTestSupport.h"

#include "calculators/Seventy2tSetup.h"
#include "calculators/Seventy2tdm.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "database/DBRecord.h"
#include "platform/report/ReportPipeline.h"

#include <QRegularExpression>

namespace {

class Seventy2tdmTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        FDM = std::make_unique<Tdm72t>(*FDB);
    }

    int StoredRows(int aClientID)
    {
        return Value(QString("select count(*) from Seventy2tInfo where Client_Id = %1").arg(aClientID)).toInt();
    }

    std::unique_ptr<Tdm72t> FDM;
};

}   // namespace

TEST_F(Seventy2tdmTest, LoadingAClientWithoutARowStoresOneOfZerosInIncomeMode)
{
    FDM->LoadClient(FClientID);
    EXPECT_EQ(StoredRows(FClientID), 1);
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_GT(FDM->Info().Seventy2t_Id, 0);
    EXPECT_EQ(Rows(QString("select ActValue, DistValue, IntRate, AnnRate, CalcMethod_ID, REQUIRED_INCOME from "
                           "Seventy2tInfo where Client_Id = %1")
                       .arg(FClientID)),
              QStringList{"0|0|0|0|0|0"});
    EXPECT_EQ(FDM->CalcMethod(), s2tcmCalcIncome);
    // Loading again finds it; no second row.
    Tdm72t again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_EQ(again.Info().Seventy2t_Id, FDM->Info().Seventy2t_Id);
    EXPECT_EQ(StoredRows(FClientID), 1);
}

TEST_F(Seventy2tdmTest, SaveUpdatesTheRowToTheCent)
{
    FDM->LoadClient(FClientID);
    TSeventy2tInfo& info = FDM->Info();
    info.ActValue = Currency(412345.67);
    info.DistValue = Currency(400000.01);
    info.IntRate = 5.26;
    FDM->SetCalcMethod(s2tcmCalcBalance);
    info.REQUIRED_INCOME = Currency(24000.5);
    EXPECT_TRUE(FDM->DataChanged());
    FDM->SaveClient();
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_EQ(Rows(QString("select ActValue, DistValue, IntRate, CalcMethod_ID, REQUIRED_INCOME from Seventy2tInfo "
                           "where Client_Id = %1")
                       .arg(FClientID)),
              QStringList{"412345.67|400000.01|5.26|1|24000.5"});
    // The calculated values are no input: filling them changes nothing stored.
    info.Calc_Amortize = Currency(99);
    EXPECT_FALSE(FDM->DataChanged());
}

TEST_F(Seventy2tdmTest, NullsAndUnknownMethodsLoadTheNewRowValues)
{
    struct Case
    {
        const char* Method;
        T72tCalcMethod Expected;
    };
    for (const Case& c : {Case{"2", s2tcmCalcIncome}, Case{"-1", s2tcmCalcIncome}, Case{"null", s2tcmCalcIncome},
                          Case{"1", s2tcmCalcBalance}})
    {
        const int client = InsertClient();
        const int id = FDB->GeneratorValue("GEN_SEVENTY2T_ID", 1);
        Exec(QString("insert into Seventy2tInfo (Seventy2t_Id, Client_Id, ActValue, DistValue, IntRate, AnnRate, "
                     "CalcMethod_ID, REQUIRED_INCOME) values (%1, %2, null, 1500, null, null, %3, null)")
                 .arg(id)
                 .arg(client)
                 .arg(c.Method));
        Tdm72t dm(*FDB);
        dm.LoadClient(client);
        EXPECT_EQ(dm.Info().Seventy2t_Id, id) << c.Method;
        EXPECT_EQ(dm.CalcMethod(), c.Expected) << c.Method;
        EXPECT_EQ(dm.Info().ActValue, Currency()) << c.Method;
        EXPECT_EQ(dm.Info().DistValue, Currency(1500)) << c.Method;
        EXPECT_EQ(dm.Info().IntRate, 0) << c.Method;
        EXPECT_EQ(dm.Info().REQUIRED_INCOME, Currency()) << c.Method;
        EXPECT_EQ(StoredRows(client), 1);
    }
}

TEST_F(Seventy2tdmTest, AFailingSaveKeepsTheInputsAndSaysWhy)
{
    FDM->LoadClient(FClientID);
    FDM->Info().DistValue = Currency(250000);
    // The client goes, and its row with it (on delete cascade): the save
    // stores the row anew, which the missing client refuses.
    Exec(QString("delete from ClientInfo where Client_Id = %1").arg(FClientID));
    EXPECT_THROW(FDM->SaveClient(), Exception);
    EXPECT_EQ(StoredRows(FClientID), 0);
    EXPECT_EQ(FDM->Info().DistValue, Currency(250000));
    EXPECT_TRUE(FDM->DataChanged());
}

// ---------------------------------------------------------------- print

namespace {

class Seventy2tPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FInfo = NewSeventy2tInfo(5);
        FInfo.ActValue = Currency(420000);
        FInfo.DistValue = Currency(400000);
        FInfo.IntRate = 2.98;
        FInfo.REQUIRED_INCOME = Currency(18000);
        ApplyInputs(FCalc, FInfo, EncodeDate(1976, 1, 1));
    }

    TppDataPipeline& Pipeline(const QString& aName) { return PipelineNamed(FPrint.Pipelines(), aName); }
    QStringList Column(const QString& aPipeline, const QString& aField)
    {
        return PipelineColumn(Pipeline(aPipeline), aField);
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    T72tSetup FSetup{nullptr};
    TSeventy2Calc FCalc;
    TSeventy2tInfo FInfo;
    Tdm72tPrint FPrint{FCalc, FSetup, FInfo};
};

}   // namespace

TEST_F(Seventy2tPrint, TheInputRowsFollowTheMethod)
{
    FPrint.PreparePrint();
    EXPECT_EQ(Column("pl72tData", "Prompt"),
              (QStringList{"Date of Birth", "Current Account Balance", "Amount to be Distributed", "Interest Rate*"}));
    EXPECT_EQ(Column("pl72tData", "Value"), (QStringList{"1/1/1976", "$420,000", "$400,000", "2.98%"}));
    // Each method names the figures its result rests on: the annuity factor
    // 22.1075 (below), the Single Life Table's 36.2 years at 50 (26 CFR
    // 1.401(a)(9)-9(b)), the age at the end of 2026 and the rate.
    EXPECT_EQ(Column("pl72tCalcs", "Prompt").mid(1),
              (QStringList{"Annuitized (annuity factor 22.1075 at 2.98%)", "Amortized (over 36.20 years at 2.98%)",
                           "Divided by Life Expectancy (36.20 years at age 50)"}));
    EXPECT_EQ(Column("pl72tCalcs", "PromptType").first(), QString::number(ptNote));
    EXPECT_TRUE(Column("pl72tCalcs", "Prompt").first().endsWith("for the balance of the account"));
    // The annuitized income at the IRS example's age and rate for a series
    // beginning in 2026: the mortality rates of 26 CFR 1.401(a)(9)-9(e)
    // (factor 22.1075; the 2011 example's $18,740 took Rev. Rul. 2002-62's).
    EXPECT_EQ(Column("pl72tCalcs", "Value")[1], Seventy2tMoneyText(FCalc.DistAnnuitized().ToDouble()));
    EXPECT_TRUE(Column("pl72tCalcs", "Value")[1].startsWith("$18,093."))
        << Column("pl72tCalcs", "Value")[1].toStdString();

    FInfo.CalcMethod_ID = s2tcmCalcBalance;
    ApplyInputs(FCalc, FInfo, EncodeDate(1976, 1, 1));
    FPrint.PreparePrint();
    EXPECT_EQ(Column("pl72tData", "Prompt"),
              (QStringList{"Date of Birth", "Required Annual Income", "Interest Rate*"}));
    EXPECT_EQ(Column("pl72tData", "Value")[1], "$18,000");
    EXPECT_TRUE(Column("pl72tCalcs", "Prompt").first().contains("balances required"));

    // The whole balance distributed: no second row repeating it.
    FInfo.CalcMethod_ID = s2tcmCalcIncome;
    FInfo.DistValue = FInfo.ActValue;
    ApplyInputs(FCalc, FInfo, EncodeDate(1976, 1, 1));
    FPrint.PreparePrint();
    EXPECT_FALSE(Column("pl72tData", "Prompt").contains("Amount to be Distributed"));
    EXPECT_TRUE(Column("pl72tData", "Prompt").contains("Current Account Balance"));
}

TEST_F(Seventy2tPrint, PipelinesAnswerNullPastTheirRowsAndTheirTexts)
{
    FPrint.PreparePrint();
    TppDataPipeline& data = Pipeline("pl72tData");
    ASSERT_EQ(data.RecordCount(), 4);
    data.First();
    for (int i = 0; i < 4; ++i)
        data.Next();
    for (const char* field : {"Prompt", "Value", "PromptType"})
        EXPECT_TRUE(data.GetFieldValue(field).isNull()) << field;

    TppDataPipeline& config = Pipeline("pl72tConfig");
    config.First();
    EXPECT_TRUE(config.GetFieldValue("disclaimer").toString().contains("maximum \"reasonable\" interest rate"));
    EXPECT_TRUE(config.GetFieldValue("Descrip").toString().contains("whichever is later."));
    EXPECT_FALSE(config.GetFieldValue("ExplainCalc").toBool());
    EXPECT_TRUE(config.GetFieldValue("CalcExplain").toString().isEmpty());
    EXPECT_EQ(config.GetFieldValue("MLDisclaimer").toString(), QString());
    EXPECT_TRUE(config.GetFieldValue("NoSuchField").isNull());
    FSetup.SetShowCalcExplainInReport(true);
    EXPECT_TRUE(config.GetFieldValue("ExplainCalc").toBool());
    EXPECT_TRUE(config.GetFieldValue("CalcExplain").toString().startsWith("Divided by Life Expectancy"));

    TppDataPipeline& row = Pipeline("pl72t");
    row.First();
    EXPECT_DOUBLE_EQ(row.GetFieldValue("calc_divlife").toDouble(), FCalc.DistByLifeExpect().ToDouble());
    // The factor with two decimals and a percent sign, as the report has always shown it.
    EXPECT_TRUE(
        QRegularExpression("^22\\.1[01]%$").match(row.GetFieldValue("Calc_AnnuityFactorDisp").toString()).hasMatch())
        << row.GetFieldValue("Calc_AnnuityFactorDisp").toString().toStdString();
}

TEST_F(Seventy2tPrint, ARateAboveTheCeilingIsNotedAndMoneyTextsDropEmptyCents)
{
    FInfo.IntRate = 7.5;
    ApplyInputs(FCalc, FInfo, EncodeDate(1976, 1, 1));
    FPrint.PreparePrint();
    EXPECT_TRUE(FPrint.RateNote().contains("above the maximum \"reasonable\" interest rate of 5.00%"))
        << FPrint.RateNote().toStdString();
    Pipeline("pl72tConfig").First();
    EXPECT_EQ(Pipeline("pl72tConfig").GetFieldValue("RateNote").toString(), FPrint.RateNote());
    // April and May 2026 are shipped (4.59% and 4.91%, Rev. Rul. 2026-7 and
    // 2026-9): the ceiling is the 5% floor and the note names no missing month.
    EXPECT_FALSE(FPrint.RateNote().contains("on file")) << FPrint.RateNote().toStdString();
    FSetup.AddRate(7.6, EncodeDate(2026, 5, 1));
    FPrint.PreparePrint();
    EXPECT_TRUE(FPrint.RateNote().isEmpty()) << FPrint.RateNote().toStdString();
    FSetup.AddRate(6.0, EncodeDate(2026, 4, 1));
    FInfo.IntRate = 7.7;
    ApplyInputs(FCalc, FInfo, EncodeDate(1976, 1, 1));
    FPrint.PreparePrint();
    EXPECT_TRUE(
        FPrint.RateNote().contains("interest rate of 7.70% is above the maximum \"reasonable\" interest rate of 7.60%"))
        << FPrint.RateNote().toStdString();
    EXPECT_FALSE(FPrint.RateNote().contains("on file"));

    // No rate of May or June 2021 is known: the note says the ceiling may be higher.
    FClock.Set(EncodeDate(2021, 7, 15));
    ApplyInputs(FCalc, FInfo, EncodeDate(1976, 1, 1));
    FPrint.PreparePrint();
    EXPECT_TRUE(FPrint.RateNote().contains("No 120% federal mid-term rate of those months is on file"))
        << FPrint.RateNote().toStdString();

    struct Case
    {
        double Dollars;
        const char* Text;
    };
    for (const Case& c : {Case{1234, "$1,234"}, Case{1234.5, "$1,234.50"}, Case{0, "$0"}})
        EXPECT_EQ(Seventy2tMoneyText(c.Dollars), c.Text);
    for (const auto& [rate, text] : {std::pair{5.0, "5%"}, std::pair{3.125, "3.125%"}, std::pair{3.14159, "3.1416%"}})
        EXPECT_EQ(Seventy2tRateText(rate), text);
}
