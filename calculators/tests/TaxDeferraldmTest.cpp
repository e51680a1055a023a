// TdmTaxDefer on a copy of the baseline client database: a client's inputs
// new, stored, damaged and refused; TdmTaxDeferralPrint's report pipelines.
#include "DataModuleTestSupport.h"
#include "PrintPipelineTestSupport.h"

#include "calculators/TaxDeferraldm.h"
#include "core/types/Exception.h"
#include "database/DBRecord.h"
#include "platform/report/ReportPipeline.h"

namespace {

class TaxDeferraldmTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        FDM = std::make_unique<TdmTaxDefer>(*FDB);
    }

    int StoredRows(int aClientID)
    {
        return Value(QString("select count(*) from TaxDeferralInfo where Client_ID = %1").arg(aClientID)).toInt();
    }

    std::unique_ptr<TdmTaxDefer> FDM;
};

void ExpectSameTaxDeferralInfo(const TTaxDeferralInfo& aActual, const TTaxDeferralInfo& aExpected)
{
    for (const TFieldDef& field : TTaxDeferralInfo::Fields())
        EXPECT_EQ(field.Get(&aActual).ToString(), field.Get(&aExpected).ToString()) << field.Name().toStdString();
}

void ExpectNewRowValues(const TTaxDeferralInfo& aInfo)
{
    EXPECT_EQ(aInfo.DepositType_ID, fvdLevel);
    EXPECT_EQ(aInfo.Deposits_Per_Year, 12);
    EXPECT_EQ(aInfo.Deposit_Amount, Currency(250));
    EXPECT_EQ(aInfo.Marginal_Tax_Rate, 25);
    EXPECT_EQ(aInfo.Percent_Of_Income, 5);
    EXPECT_EQ(aInfo.Interest_Rate, 6);
    EXPECT_EQ(aInfo.Number_Of_Years, 25);
    EXPECT_EQ(aInfo.Present_Value, Currency());
    EXPECT_EQ(aInfo.DistTaxRate, 25);
    EXPECT_EQ(aInfo.Income, Currency(5000));
    EXPECT_EQ(aInfo.PayPerYear, 12);
    EXPECT_EQ(aInfo.Raises, 3);
    EXPECT_EQ(aInfo.Dollar_Inc, Currency(50));
    EXPECT_EQ(aInfo.Percent_Inc, 3);
}

}   // namespace

TEST_F(TaxDeferraldmTest, TheFieldTableNamesOnlyColumnsOfTaxDeferralInfo)
{
    RegisterTaxDeferralSetup();
    const auto& tables = StoredTables();
    const auto it = std::find_if(tables.begin(), tables.end(), [](const TStoredTable& t) {
        return t.Table.compare("TaxDeferralInfo", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(it, tables.end());
    EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), *it), QStringList());
}

TEST_F(TaxDeferraldmTest, ANewClientGetsTheNewRowValuesNotYetStored)
{
    FDM->LoadClient(FClientID);
    EXPECT_FALSE(FDM->DataChanged());   // untouched: nothing to ask about
    EXPECT_EQ(StoredRows(FClientID), 0);
    EXPECT_EQ(FDM->Info().TaxDeferral_Id, 0);
    EXPECT_EQ(FDM->Info().Client_ID, FClientID);
    ExpectNewRowValues(FDM->Info());
}

TEST_F(TaxDeferraldmTest, SaveInsertsThenUpdatesAndLoadReadsMoneyToTheCent)
{
    FDM->LoadClient(FClientID);
    TTaxDeferralInfo& info = FDM->Info();
    info.DepositType_ID = fvdPercetOfPaycheck;
    info.Deposit_Amount = Currency(123.45);
    info.Income = Currency(4321.99);
    info.Dollar_Inc = Currency(75.5);
    info.Interest_Rate = 7.25;
    info.Number_Of_Years = 40;
    info.PayPerYear = 26;
    FDM->SaveClient();
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_GT(info.TaxDeferral_Id, 0);
    EXPECT_EQ(Rows(QString("select Client_ID, DepositType_ID, Deposit_Amount, Income, Dollar_Inc, Interest_Rate, "
                           "Number_Of_Years, PayPerYear from TaxDeferralInfo where TaxDeferral_Id = %1")
                       .arg(info.TaxDeferral_Id)),
              QStringList{QString("%1|3|123.45|4321.99|75.5|7.25|40|26").arg(FClientID)});

    TdmTaxDefer again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_FALSE(again.DataChanged());
    ExpectSameTaxDeferralInfo(again.Info(), info);

    info.Raises = 4;
    EXPECT_TRUE(FDM->DataChanged());
    FDM->SaveClient();
    EXPECT_EQ(StoredRows(FClientID), 1);
    EXPECT_EQ(Value(QString("select Raises from TaxDeferralInfo where Client_ID = %1").arg(FClientID)).toDouble(), 4);
}

TEST_F(TaxDeferraldmTest, ARowWithNullsOrATypeOutOfRangeLoadsTheNewRowValues)
{
    const int id = FDB->GeneratorValue("GEN_TAXDEFERRAL_ID", 1);
    Exec(QString("insert into TaxDeferralInfo (TaxDeferral_Id, Client_ID, DepositType_ID, Deposits_Per_Year, "
                 "Deposit_Amount, Marginal_Tax_Rate, Percent_Of_Income, Interest_Rate, Number_Of_Years, "
                 "Present_Value, DistTaxRate, Income, PayPerYear, Raises, Dollar_Inc, Percent_Inc) values "
                 "(%1, %2, 9, null, null, null, null, null, null, null, null, null, null, null, null, null)")
             .arg(id)
             .arg(FClientID));
    FDM->LoadClient(FClientID);
    EXPECT_EQ(FDM->Info().TaxDeferral_Id, id);
    ExpectNewRowValues(FDM->Info());
    FDM->SaveClient();
    EXPECT_EQ(
        Rows(QString("select DepositType_ID, Number_Of_Years from TaxDeferralInfo where TaxDeferral_Id = %1").arg(id)),
        QStringList{"0|25"});
}

TEST_F(TaxDeferraldmTest, AFailingSaveStoresNothingAndSaysWhy)
{
    const int noClient = FClientID + 1000;
    FDM->LoadClient(noClient);
    FDM->Info().Deposit_Amount = Currency(1234);
    EXPECT_THROW(FDM->SaveClient(), Exception);
    EXPECT_EQ(StoredRows(noClient), 0);
    EXPECT_EQ(FDM->Info().TaxDeferral_Id, 0);
    EXPECT_EQ(FDM->Info().Deposit_Amount, Currency(1234));
    EXPECT_TRUE(FDM->DataChanged());
}

TEST_F(TaxDeferraldmTest, ASaveAfterTheRowWasDeletedStoresItAgain)
{
    FDM->LoadClient(FClientID);
    FDM->SaveClient();
    Exec(QString("delete from TaxDeferralInfo where Client_ID = %1").arg(FClientID));
    FDM->Info().Deposit_Amount = Currency(777);
    FDM->SaveClient();
    EXPECT_EQ(Rows(QString("select Deposit_Amount from TaxDeferralInfo where Client_ID = %1").arg(FClientID)),
              QStringList{"777"});
}

// ---------------------------------------------------------------- report data

namespace {

class TaxDeferralPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FInfo = NewTaxDeferralInfo(5);
        FInfo.Number_Of_Years = 3;
        ApplyInputs(FCalcs, FInfo);
    }

    TppDataPipeline& Pipeline(const QString& aName) { return PipelineNamed(FPrint.Pipelines(), aName); }
    QStringList Column(const QString& aPipeline, const QString& aField)
    {
        return PipelineColumn(Pipeline(aPipeline), aField);
    }

    TTaxDeferralSetup FSetup{nullptr};
    TTaxProductComparison FCalcs{&FSetup};
    TTaxDeferralInfo FInfo;
    TdmTaxDeferralPrint FPrint{FCalcs, FSetup, FInfo};
};

}   // namespace

TEST_F(TaxDeferralPrint, TwoShownVehiclesGiveFourColumnsAndLinesThatCloseEachYear)
{
    FSetup.SetShowTaxFreeGrowthAct(false);   // after-tax and pre-tax stay
    FPrint.PreparePrint();
    EXPECT_EQ(FPrint.DataColumnCount(), 4);
    TppDataPipeline& config = Pipeline("plTDConfig");
    config.First();
    EXPECT_EQ(config.GetFieldValue("datacolumncount").toInt(), 4);
    EXPECT_EQ(Column("plTDClmHeaders", "Header"),
              QStringList({"After-Tax Investment", "Pre-Tax Investment & Tax Deferred Growth"}));
    EXPECT_EQ(Column("plTDClmSubHeaders", "SubHeader"),
              QStringList({"Annual Deposits", "Balance", "Annual Deposits", "Balance"}));
    EXPECT_EQ(Column("plTDClmSubHeaders", "ShowLine"), QStringList({"true", "true", "true", "false"}));
    EXPECT_EQ(Column("plTDClmSubHeaders", "ShowSolidLine"), QStringList({"false", "true", "false", "true"}));
    EXPECT_EQ(Column("plTDYears", "Year"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(FPrint.GridValues().Count(), 12);

    // The detail gives the values of its master's year.
    TppDataPipeline& years = Pipeline("plTDYears");
    years.First();
    years.Next();
    const TTaxProductYear& second = FCalcs.Years().Item(1);
    EXPECT_EQ(Column("plTDYearRecs", "Year"), QStringList({"2", "2", "2", "2"}));
    EXPECT_EQ(Column("plTDYearRecs", "ShowLine"), QStringList({"true", "true", "true", "false"}));
    EXPECT_EQ(Column("plTDYearRecs", "SolidLine"), QStringList({"false", "true", "false", "true"}));
    EXPECT_EQ(Column("plTDYearRecs", "Value"),
              QStringList({QString::number(second.AfterTax().AnnualDep()), QString::number(second.AfterTax().Balance()),
                           QString::number(second.TaxDeferred().AnnualDep()),
                           QString::number(second.TaxDeferred().Balance())}));

    EXPECT_EQ(Column("plTDAfterTaxValues", "Caption"),
              QStringList({"After-Tax Investment", "Pre-Tax Investment & Tax Deferred Growth"}));
    EXPECT_EQ(Column("plTDAfterTaxValues", "Value"), QStringList({QString::number(FCalcs.FinalYear().AfterTax),
                                                                  QString::number(FCalcs.FinalYear().TaxDeferred)}));

    FSetup.SetDepositType(tdsdtAccumDep);
    FPrint.PreparePrint();
    EXPECT_EQ(Column("plTDClmSubHeaders", "SubHeader").first(), "Accum. Deposits");
}

TEST_F(TaxDeferralPrint, FundTypesAnswerTheirNamesOnlyAsSpelled)
{
    struct Case
    {
        const char* Field;
        const char* Value;
    };
    const Case cases[] = {
        {"AllAfterTax", "After-Tax Investment"},
        {"TaxDeferredGrowth", "After-Tax Investment & Tax Deferred Growth"},
        {"TaxDeferredDepositAndGrowth", "Pre-Tax Investment & Tax Deferred Growth"},
        {"allaftertax", "Field Name not Defined: allaftertax"},
    };
    TppDataPipeline& fundTypes = Pipeline("plFundTypes");
    fundTypes.First();
    for (const Case& c : cases)
        EXPECT_EQ(fundTypes.GetFieldValue(QString::fromLatin1(c.Field)).toString(), c.Value) << c.Field;
}

TEST_F(TaxDeferralPrint, PromptsFollowTheDepositTypeWithTrimmedPercents)
{
    struct Case
    {
        TTaxProductDepositsOccur Type;
        double Increase;
        QStringList Captions;
        QString IncreaseText;
    };
    const QStringList head{"Number of Years:", "Interest Rate:"};
    const QStringList taxes{"Federal & State Marginal Tax Rates",
                            "Rate During Accumulation:", "Rate During Distribution:"};
    const QStringList deposit{"Deposit Information", "Deposits per Year:", "Amount of Pre-Tax Deposit Value:"};
    const Case cases[] = {
        {fvdLevel, 3, head + deposit + taxes, QString()},
        {fvdPercentIncrease, 3, head + deposit + QStringList{"Annual Increase in Deposit:"} + taxes, "3%"},
        {fvdPercentIncrease, 3.25, head + deposit + QStringList{"Annual Increase in Deposit:"} + taxes, "3.25%"},
        {fvdDollarIncrease, 3, head + deposit + QStringList{"Annual Increase in Deposit:"} + taxes, "$50"},
        {fvdPercetOfPaycheck, 3,
         head +
             QStringList{"Paycheck Information", "Income per Paycheck:", "Paychecks per Year:",
                         "% of Income to Deposit", "Average Annual Raises:"} +
             taxes,
         QString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.IncreaseText.toStdString() + " " + std::to_string(c.Type));
        FInfo.DepositType_ID = c.Type;
        FInfo.Percent_Inc = c.Increase;
        ApplyInputs(FCalcs, FInfo);
        FPrint.PreparePrint();
        EXPECT_EQ(Column("plTDPrompts", "Caption"), c.Captions);
        if (!c.IncreaseText.isEmpty())
            EXPECT_EQ(Column("plTDPrompts", "Value")[c.Captions.indexOf("Annual Increase in Deposit:")],
                      c.IncreaseText);
    }
    EXPECT_EQ(Column("plTDPrompts", "Value")[3], "$5,000");
    EXPECT_EQ(Column("plTDPrompts", "IsSubHeader")[2], "true");
}

// The printed rates: two decimals at most, trailing zeros and then a
// trailing point removed; money whole dollars, a minus before the sign.
TEST_F(TaxDeferralPrint, PrintedRatesAreTrimmedAndDollarsWhole)
{
    const std::pair<double, const char*> rates[] = {{3, "3%"},   {3.25, "3.25%"}, {3.5, "3.5%"},  {0, "0%"},
                                                    {0.1, "0.1%"}, {-0.001, "0%"}, {-2.5, "-2.5%"}, {3.256, "3.26%"}};
    for (const auto& [value, text] : rates)
    {
        FInfo.Interest_Rate = value;
        FPrint.PreparePrint();
        EXPECT_EQ(Column("plTDPrompts", "Value")[1], text) << value;
    }
    const std::pair<double, const char*> dollars[] = {{250, "$250"}, {1234.5, "$1,235"}, {-1250, "-$1,250"}};
    for (const auto& [value, text] : dollars)
    {
        FInfo.Deposit_Amount = Currency(value);
        FPrint.PreparePrint();
        EXPECT_EQ(Column("plTDPrompts", "Value")[4], text) << value;
    }
}
