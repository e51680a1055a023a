// TdmRMD on a copy of the baseline client database: a client's inputs
// loaded, new, stored, damaged and refused, and the report pipelines.
#include "DataModuleTestSupport.h"
#include "RMDTestSupport.h"

#include "calculators/RMDdm.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "database/DBRecord.h"
#include "platform/report/ReportPipeline.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace {

class RMDdmTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        Exec(QString("update PersonInfo set DOB = '1951-05-01', RetireAge = 62 where Person_Id = %1")
                 .arg(FClientPersonID));
        Exec(QString("update PersonInfo set DOB = '1957-08-01' where Person_Id = %1").arg(FSpousePersonID));
        FDM = std::make_unique<TdmRMD>(*FDB, FAccount, FSetup);
    }

    int StoredRows(int aClientID)
    {
        return Value(QString("select count(*) from RMDInfo where Client_ID = %1").arg(aClientID)).toInt();
    }

    TppDataPipeline& Pipeline(const QString& aName)
    {
        TppDataPipeline* pipeline = FindPipeline(FDM->Pipelines(), aName);
        EXPECT_NE(pipeline, nullptr) << aName.toStdString();
        return *pipeline;
    }

    TFixedClock FClock{RMDTestToday()};
    TRMDSetup FSetup{nullptr};
    TRMDAccount FAccount;
    std::unique_ptr<TdmRMD> FDM;
};

// Every field of the table compared, so that a value lost on the way names
// its field.
void ExpectSameInfo(const TRMDInfo& aActual, const TRMDInfo& aExpected)
{
    for (const TFieldDef& field : TRMDInfo::Fields())
        EXPECT_EQ(field.Get(&aActual).ToString(), field.Get(&aExpected).ToString()) << field.Name().toStdString();
}

}   // namespace

TEST_F(RMDdmTest, TheFieldTableNamesOnlyColumnsOfRMDInfo)
{
    RegisterRMDSetup();
    const auto& tables = StoredTables();
    const auto rmd = std::find_if(tables.begin(), tables.end(), [](const TStoredTable& t) {
        return t.Table.compare("RMDInfo", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(rmd, tables.end());
    EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), *rmd), QStringList());
}

TEST_F(RMDdmTest, ANewClientGetsTheNewRowValuesNotYetStored)
{
    FDM->LoadClient(FClientID);
    const TRMDInfo& info = FDM->Info();
    EXPECT_FALSE(FDM->DataChanged());   // untouched: nothing to ask about
    EXPECT_EQ(StoredRows(FClientID), 0);
    EXPECT_EQ(info.RMD_ID, 0);
    EXPECT_EQ(info.Client_ID, FClientID);
    EXPECT_EQ(info.ActPreRetireIntRate, 6);
    EXPECT_EQ(info.ActPostRetireIntRate, 4);
    EXPECT_EQ(info.ActDepPerYear, 1);
    EXPECT_EQ(info.ActDepIncMethod, imNone);
    EXPECT_TRUE(info.HasBene);
    EXPECT_TRUE(info.BeneIsSpouse);
    EXPECT_TRUE(info.Show_Bene_Dist);
    EXPECT_TRUE(info.CalcLifeExpectancy);
    EXPECT_TRUE(info.Calc_Benes_LifeExpect);
    EXPECT_FALSE(info.Is403bAct);
    EXPECT_EQ(info.ActValue, Currency());
    EXPECT_EQ(info.BenesDOB, EncodeDate(1957, 8, 1));
    EXPECT_EQ(info.RetireAge, 62);
    EXPECT_EQ(info.QuickMatch_StartAge, 65);
    EXPECT_EQ(info.QuickMatch_MatchAge, 95);
    EXPECT_EQ(info.QuickMatch_COLA, 3);
    EXPECT_EQ(info.CustomDist_StartAge, 65);
    EXPECT_EQ(info.CustomDist_EndAge, 95);
    EXPECT_EQ(FDM->ClientDOB(), EncodeDate(1951, 5, 1));
}

TEST(RMDInfo, AClientWithoutASpouseStartsWithoutABeneficiary)
{
    const TRMDInfo single = NewRMDInfo(7, 0, 65);
    EXPECT_FALSE(single.HasBene);
    EXPECT_FALSE(single.BeneIsSpouse);
    const TRMDInfo married = NewRMDInfo(7, EncodeDate(1957, 8, 1), 65);
    EXPECT_TRUE(married.HasBene);
    EXPECT_TRUE(married.BeneIsSpouse);
}

TEST_F(RMDdmTest, SaveInsertsThenUpdatesEveryColumnAndLoadReadsThemBack)
{
    FDM->LoadClient(FClientID);
    TRMDInfo& info = FDM->Info();
    info.LifeExpectancy = 14.25;
    info.CalcLifeExpectancy = false;
    info.HasBene = false;
    info.BenesDOB = EncodeDate(1960, 2, 29);
    info.ActValue = Currency(123456.78);
    info.ActDepPerYear = 12;
    info.ActPreRetireIntRate = 5.125;
    info.ActDepIncMethod = imDollar;
    info.ActDepIncValue = 250.5;
    info.ActDepValue = Currency(99.99);
    info.RetireAge = 70;
    info.Is403bAct = true;
    info.Dec311986Balance = Currency(4321);
    info.YTDDistributions = Currency(1000.01);
    info.Show_Bene_Dist = false;
    info.Bene_LifeExpect = 20.5;
    info.QuickMatch_COLA = 2.5;
    info.CustomDist_Value = Currency(50000);
    FDM->Save();
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_GT(info.RMD_ID, 0);
    EXPECT_EQ(Rows(QString("select Client_ID, ActValue, HasBene, Is403bAct, ActDepIncMethod, BenesDOB, "
                           "ActPreRetireIntRate, YTDDistributions, Show_Bene_Dist from RMDInfo where RMD_ID = %1")
                       .arg(info.RMD_ID)),
              QStringList{QString("%1|123456.78|F|T|2|2/29/1960|5.125|1000.01|F").arg(FClientID)});

    TRMDAccount account;
    TdmRMD again(*FDB, account, FSetup);
    again.LoadClient(FClientID);
    EXPECT_FALSE(again.DataChanged());
    ExpectSameInfo(again.Info(), info);

    // A second save updates the row; no second row appears.
    again.Info().ActValue = Currency(200000);
    again.Info().HasBene = true;
    EXPECT_TRUE(again.DataChanged());
    again.Save();
    EXPECT_EQ(StoredRows(FClientID), 1);
    EXPECT_EQ(Rows(QString("select RMD_ID, ActValue, HasBene from RMDInfo where Client_ID = %1").arg(FClientID)),
              QStringList{QString("%1|200000|T").arg(info.RMD_ID)});
}

TEST_F(RMDdmTest, ARowWithNullsOrCodesOutOfRangeLoadsTheNewRowValues)
{
    const int id = FDB->GeneratorValue("GEN_RMD_ID", 1);
    // The integer columns' domain puts 0 into a column an insert leaves out:
    // the NULLs are written outright.
    Exec(QString("insert into RMDInfo (RMD_ID, Client_ID, ActValue, ActDepIncMethod, ActDepPerYear, RetireAge, "
                 "QuickMatch_MatchAge) values (%1, %2, 5000, 7, null, null, null)")
             .arg(id)
             .arg(FClientID));
    FDM->LoadClient(FClientID);
    const TRMDInfo& info = FDM->Info();
    EXPECT_EQ(info.RMD_ID, id);
    EXPECT_EQ(info.ActValue, Currency(5000));
    EXPECT_EQ(info.ActDepIncMethod, imNone);
    EXPECT_EQ(info.ActPreRetireIntRate, 6);
    EXPECT_EQ(info.ActPostRetireIntRate, 4);
    EXPECT_EQ(info.ActDepPerYear, 1);
    EXPECT_TRUE(info.HasBene);
    EXPECT_TRUE(info.CalcLifeExpectancy);
    EXPECT_EQ(info.BenesDOB, EncodeDate(1957, 8, 1));
    EXPECT_EQ(info.RetireAge, 62);
    EXPECT_EQ(info.QuickMatch_MatchAge, 95);
    // Saved, the row gets the values the agent saw.
    FDM->Save();
    EXPECT_EQ(
        Rows(QString("select ActDepIncMethod, ActPreRetireIntRate, HasBene from RMDInfo where RMD_ID = %1").arg(id)),
        QStringList{"0|6|T"});
}

// A row the database refuses (no such client) is not stored, the inputs
// stay as they were and the error says why.
TEST_F(RMDdmTest, AFailingSaveStoresNothingAndSaysWhy)
{
    const int noClient = FClientID + 1000;
    FDM->LoadClient(noClient);
    FDM->Info().ActValue = Currency(1234);
    try
    {
        FDM->Save();
        FAIL() << "saved a row of a client that does not exist";
    }
    catch (const Exception& e)
    {
        EXPECT_TRUE(e.Message().contains("FOREIGN KEY", Qt::CaseInsensitive)) << e.Message().toStdString();
    }
    EXPECT_EQ(StoredRows(noClient), 0);
    EXPECT_EQ(FDM->Info().RMD_ID, 0);
    EXPECT_EQ(FDM->Info().ActValue, Currency(1234));
    EXPECT_TRUE(FDM->DataChanged());
}

// A row deleted since it was loaded is stored again, not reported saved
// while nothing was written.
TEST_F(RMDdmTest, ASaveAfterTheRowWasDeletedStoresItAgain)
{
    FDM->LoadClient(FClientID);
    FDM->Save();
    Exec(QString("delete from RMDInfo where Client_ID = %1").arg(FClientID));
    FDM->Info().ActValue = Currency(777);
    FDM->Save();
    EXPECT_EQ(Rows(QString("select ActValue from RMDInfo where Client_ID = %1").arg(FClientID)), QStringList{"777"});
}

// IRS Publication 590-B, Uniform Lifetime Table: $100,000 at age 75 gives
// the divisor 24.6 and $4,065.04, through the data module's inputs.
TEST_F(RMDdmTest, TheIRSWorkedExampleThroughTheDataModule)
{
    FDM->LoadClient(FClientID);
    FDM->Info().HasBene = false;
    FDM->Info().ActValue = Currency(100000);
    FDM->RefreshCalculations();
    ASSERT_FALSE(FDM->Years().empty());
    EXPECT_EQ(FDM->Years()[0].RMDFactor, "24.6");
    EXPECT_EQ(FDM->Summary().RMDFirstYear, Currency(4065.04));
    EXPECT_EQ(FDM->Summary().CurrentRMD, "$4,065");

    TppDataPipeline& calcs = Pipeline("plRMDCalcs");
    calcs.First();
    EXPECT_DOUBLE_EQ(calcs.GetFieldValue("RMDFirstYear").toDouble(), 4065.04);
    TppDataPipeline& years = Pipeline("plRMDYears");
    EXPECT_EQ(years.RecordCount(), static_cast<int>(FDM->Years().size()));
    years.First();
    EXPECT_EQ(years.GetFieldValue("RMDFactor").toString(), "24.6");
    EXPECT_DOUBLE_EQ(years.GetFieldValue("rmd").toDouble(), 4065.04);
}

TEST_F(RMDdmTest, PipelinesAnswerTheirFieldsInAnyCase)
{
    FDM->LoadClient(FClientID);
    FDM->Info().ActDepIncMethod = imPercent;
    FDM->RefreshCalculations();

    TppDataPipeline& rmd = Pipeline("plRMD");
    EXPECT_EQ(rmd.RecordCount(), 1);
    rmd.First();
    EXPECT_EQ(rmd.GetFieldValue("actdepincmethod_lkp").toString(), "Annually by %");
    EXPECT_EQ(rmd.GetFieldValue("ACTDEPINCMETHOD").toInt(), 1);
    EXPECT_EQ(rmd.GetFieldValue("CLIENT_ID").toInt(), FClientID);
    EXPECT_DOUBLE_EQ(rmd.GetFieldValue("ActPreRetireIntRate").toDouble(), 6);
    EXPECT_TRUE(rmd.GetFieldValue("NoSuchField").isNull());

    TppDataPipeline& details = Pipeline("plRMDDetails");
    EXPECT_EQ(details.RecordCount(), static_cast<int>(FDM->Years().size()));
    details.First();
    EXPECT_EQ(details.GetFieldValue("clientbene").toString(), "Client");
    EXPECT_EQ(details.GetFieldValue("Year").toInt(), 2026);
}

TEST_F(RMDdmTest, TheConfigPipelineRefusesOtherFieldsByName)
{
    TppDataPipeline& config = Pipeline("plRMDConfig");
    config.First();
    EXPECT_TRUE(config.GetFieldValue("Descrip").toString().startsWith("Required Minimum Distributions (RMDs)"));
    const QString disclaimer = config.GetFieldValue("DISCLAIMER").toString();
    EXPECT_TRUE(disclaimer.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
                                      "Segoe UI;}}"));
    EXPECT_TRUE(disclaimer.contains("the PELX calculations should only be used for illustration purposes."));
    try
    {
        config.GetFieldValue("Title");
        FAIL() << "answered a field it does not have";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "unable to access RMD Config Field: Title");
    }
}

TEST_F(RMDdmTest, PromptAndQuickCalcRowsReachTheReportsLessTheLastQuickCalc)
{
    FDM->Prompts().Add(QString("Client Data"));
    FDM->Prompts().Add("Retirement Age", "62");
    FDM->QuickCalcs().Add(QString("Personal Information"));
    FDM->QuickCalcs().Add("Client", "75 Years", "89 Years");
    FDM->QuickCalcs().Add("RMD Remaining this Year", "$4,065", "");

    TppDataPipeline& prompts = Pipeline("plRMDPrompts");
    ASSERT_EQ(prompts.RecordCount(), 2);
    prompts.First();
    EXPECT_EQ(prompts.GetFieldValue("PromptType").toInt(), rmdptHeader);
    EXPECT_EQ(prompts.GetFieldValue("PromptLabel").toString(), "Client Data");
    prompts.Next();
    EXPECT_EQ(prompts.GetFieldValue("prompttype").toInt(), rmdptNormal);
    EXPECT_EQ(prompts.GetFieldValue("PromptValue").toString(), "62");
    EXPECT_FALSE(prompts.GetFieldValue("CheckBoxChecked").toBool());

    TppDataPipeline& quick = Pipeline("plRMDQuickCalcs");
    EXPECT_EQ(quick.RecordCount(), 2);
    quick.First();
    quick.Next();
    EXPECT_EQ(quick.GetFieldValue("RecType").toInt(), prtPrompt);
    EXPECT_EQ(quick.GetFieldValue("Value2").toString(), "89 Years");
    quick.Next();
    EXPECT_TRUE(quick.Eof());
    EXPECT_TRUE(quick.GetFieldValue("Prompt").isNull());
}

// The printed inputs and quick calculations come from the inputs' field
// table and the results, so that the calculator prints without its window:
// the beneficiary's group only with one, an account value only where it
// takes input, each value as its editor shows it.
TEST_F(RMDdmTest, ThePrintedRowsComeFromTheInputsWithoutTheWindow)
{
    FDM->LoadClient(FClientID);
    TRMDInfo& info = FDM->Info();
    info.ActValue = Currency(250000);
    info.ActDepIncMethod = imPercent;
    info.ActDepIncValue = 2.5;
    info.Show_Bene_Dist = false;
    FDM->BuildPrintRows();

    QStringList labels;
    QMap<QString, QString> values;
    for (int i = 0; i < FDM->Prompts().Count(); ++i)
    {
        const TRMDPrompt& prompt = *FDM->Prompts()[i];
        labels << prompt.PromptLabel();
        if (prompt.PromptType() == rmdptNormal)
            values[prompt.PromptLabel()] = prompt.PromptValue();
    }
    // Born in 1951, the client takes distributions this year: no deposits.
    EXPECT_EQ(labels, QStringList({"Client Data", "Client's DOB", "Life Expectancy (years)", "Retirement Age",
                                   "Has Beneficiary", "Beneficiary Data", "Beneficiary's DOB", "Beneficiary is Spouse",
                                   u"Show Beneficiary\u2019s RMD Values"_s, "Account Information",
                                   "Account is a 403(b) Qualified Plan", RMDBalanceCaption(),
                                   "Total Year to Date Distributions", "Pre-Retirement Interest Rate",
                                   "Retirement Rate of Return", "Deposit Increase Method", "Deposit Increase"}));
    EXPECT_EQ(values["Client's DOB"], DateToStr(EncodeDate(1951, 5, 1)));
    EXPECT_EQ(values["Beneficiary's DOB"], DateToStr(EncodeDate(1957, 8, 1)));
    EXPECT_EQ(values["Retirement Age"], "62");
    EXPECT_EQ(values["Has Beneficiary"], "Yes");
    EXPECT_EQ(values[u"Show Beneficiary\u2019s RMD Values"_s], "No");
    EXPECT_EQ(values[RMDBalanceCaption()], "$250,000");
    EXPECT_EQ(values["Pre-Retirement Interest Rate"], "6.0000%");
    EXPECT_EQ(values["Deposit Increase Method"], "Annually by %");
    EXPECT_EQ(values["Deposit Increase"], "2.5000%");
    EXPECT_FALSE(values["Life Expectancy (years)"].isEmpty());

    ASSERT_GE(FDM->QuickCalcs().Count(), 5);
    EXPECT_EQ(FDM->QuickCalcs()[0]->Prompt(), "Personal Information");
    EXPECT_EQ(FDM->QuickCalcs()[2]->Value1(), FDM->Summary().ClientsAge);
    EXPECT_EQ(FDM->QuickCalcs()[3]->Prompt(), "Beneficiary");

    // Without a beneficiary its rows go; built again, nothing is kept twice.
    info.HasBene = false;
    FDM->BuildPrintRows();
    labels.clear();
    for (int i = 0; i < FDM->Prompts().Count(); ++i)
        labels << FDM->Prompts()[i]->PromptLabel();
    EXPECT_FALSE(labels.contains("Beneficiary Data"));
    EXPECT_FALSE(labels.contains("Beneficiary's DOB"));
    EXPECT_EQ(labels.count("Client Data"), 1);
    for (int i = 0; i < FDM->QuickCalcs().Count(); ++i)
        EXPECT_NE(FDM->QuickCalcs()[i]->Prompt(), "Beneficiary");
}
