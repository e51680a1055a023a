// TdmInterestCalc on a copy of the baseline client database: a client's
// inputs new, stored, damaged; the calculation with its solved value written
// back (or the inputs left as typed); the printed inputs and the pipelines.
#include "DataModuleTestSupport.h"

#include "calculators/InterestCalcdm.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "database/DBRecord.h"
#include "platform/report/ReportPipeline.h"

namespace {

class InterestCalcdmTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        FDM = std::make_unique<TdmInterestCalc>(*FDB);
        FDM->LoadClient(FClientID);
    }

    TppDataPipeline& Pipeline(const QString& aName)
    {
        TppDataPipeline* pipeline = FindPipeline(FDM->Pipelines(), aName);
        EXPECT_NE(pipeline, nullptr) << aName.toStdString();
        return *pipeline;
    }

    // The printed inputs as "caption=value" lines, headers as "[caption]"
    // and sub-headers as "*caption=value".
    QStringList PrintedInputs()
    {
        FDM->PreparePrint();
        QStringList rows;
        for (int i = 0; i < FDM->InputData().Count(); ++i)
        {
            const TPromptItem& item = *FDM->InputData()[i];
            if (item.RecType() == prtHeader)
                rows << "[" + item.Prompt() + "]";
            else
                rows << (item.RecType() == prtSubHeader ? "*" : "") + item.Prompt() + "=" + item.Value();
        }
        return rows;
    }

    // An accumulation of 10,000 with 100 a month at 6% for 10 years.
    void Accumulation()
    {
        TInterestCalcInfo& info = FDM->Info();
        info.PresentValue = Currency(10000);
        info.InterestRate = 6;
        info.NumberOfYears = 10;
        info.DepositsAYear = 12;
        info.AmountOfDeposit = Currency(100);
    }

    std::unique_ptr<TdmInterestCalc> FDM;
};

}   // namespace

TEST_F(InterestCalcdmTest, TheFieldTableNamesOnlyColumnsOfInterestCalcInfo)
{
    RegisterInterestCalcSetup();
    const auto& tables = StoredTables();
    const auto it = std::find_if(tables.begin(), tables.end(), [](const TStoredTable& t) {
        return t.Table.compare("InterestCalcInfo", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(it, tables.end());
    EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), *it), QStringList());
}

TEST_F(InterestCalcdmTest, ANewClientStartsAnAccumulationSolvingTheFutureValueUnsaved)
{
    const TInterestCalcInfo& info = FDM->Info();
    EXPECT_FALSE(FDM->DataChanged());   // untouched: nothing to ask about
    EXPECT_EQ(Value(QString("select count(*) from InterestCalcInfo where Client_Id = %1").arg(FClientID)).toInt(), 0);
    EXPECT_EQ(info.Client_Id, FClientID);
    EXPECT_EQ(info.TypeOfFund_ID, tofFutureValue);
    EXPECT_EQ(info.Calculation_ID, cifFutureValue);
    EXPECT_EQ(info.DepositsOccur_ID, doEndOfPeriod);
    EXPECT_EQ(info.PresentValue, Currency());
    EXPECT_EQ(info.InterestRate, 0);
    EXPECT_EQ(info.NumberOfYears, 0);
    // Nothing to calculate is no failure.
    const TIntCalcResult result = FDM->Recalculate();
    EXPECT_TRUE(result.Ok) << result.ErrorText.toStdString();
    EXPECT_EQ(result.CalculatedValue, "$0.00");
}

TEST_F(InterestCalcdmTest, SaveStoresMoneyAsTypedAndLoadReadsEveryColumnBack)
{
    TInterestCalcInfo& info = FDM->Info();
    info.TypeOfFund_ID = tofAccumAndDist;
    info.Calculation_ID = cifInterestRate;
    info.PresentValue = Currency(123456.78);
    info.InterestRate = 5.125;
    info.NumberOfYears = 12.5;
    info.DepositsAYear = 26;
    info.DepositType_ID = dtIncDollar;
    info.AmountOfDeposit = Currency(99.99);
    info.DepositsOccur_ID = doBeginningOfPeriod;
    info.FutureValue = Currency(250000.01);
    info.IncreaseInDeposit = 12.5;
    info.TaxRate = 15;
    info.InterestRateDist = 4;
    info.NumberOfYearsDist = 20;
    info.DepositsAYearDist = 12;
    info.DepositTypeDist_ID = dtIncPercent;
    info.AmountOfDepositDist = Currency(1500);
    info.DistCalcField_ID = icdcoFutureValue;
    FDM->Save();
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_GT(info.InterestCalc_Id, 0);
    EXPECT_EQ(Rows(QString("select TypeOfFund_ID, Calculation_ID, PresentValue, AmountOfDeposit, FutureValue, "
                           "DepositsOccur_ID, DistCalcField_ID from InterestCalcInfo where InterestCalc_Id = %1")
                       .arg(info.InterestCalc_Id)),
              QStringList{"3|1|123456.78|99.99|250000.01|1|1"});

    TdmInterestCalc again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_FALSE(again.DataChanged());
    for (const TFieldDef& field : TInterestCalcInfo::Fields())
        EXPECT_EQ(field.Get(&again.Info()).ToString(), field.Get(&info).ToString()) << field.Name().toStdString();

    again.Info().PresentValue = Currency(1);
    again.Save();
    EXPECT_EQ(Rows(QString("select PresentValue from InterestCalcInfo where Client_Id = %1").arg(FClientID)),
              QStringList{"1"});
}

TEST_F(InterestCalcdmTest, ARowWithNullsOrValuesOutOfRangeLoadsTheDefaults)
{
    const int id = FDB->GeneratorValue("GEN_INTERESTCALC_ID", 1);
    Exec(QString("insert into InterestCalcInfo (InterestCalc_Id, Client_Id, TypeOfFund_ID, Calculation_ID, "
                 "PresentValue, InterestRate, NumberOfYears, DepositsAYear, DepositType_ID, DepositsOccur_ID, "
                 "DepositsAYearDist) values (%1, %2, null, null, null, 7, 1000000, 500, 9, 4, -3)")
             .arg(id)
             .arg(FClientID));
    TdmInterestCalc dm(*FDB);
    dm.LoadClient(FClientID);
    const TInterestCalcInfo& info = dm.Info();
    EXPECT_EQ(info.InterestCalc_Id, id);
    EXPECT_EQ(info.TypeOfFund_ID, tofFutureValue);
    EXPECT_EQ(info.Calculation_ID, cifFutureValue);
    EXPECT_EQ(info.PresentValue, Currency());
    EXPECT_EQ(info.InterestRate, 7);
    EXPECT_EQ(info.NumberOfYears, 99.9999);
    EXPECT_EQ(info.DepositsAYear, 52);
    EXPECT_EQ(info.DepositType_ID, dtLevel);
    EXPECT_EQ(info.DepositsOccur_ID, doEndOfPeriod);
    EXPECT_EQ(info.DepositsAYearDist, 1);
    EXPECT_TRUE(dm.Recalculate().Ok);
    EXPECT_EQ(dm.Calc1().Deposits().Count(), 5201);
}

TEST_F(InterestCalcdmTest, ASolvedValueIsWrittenBackAndTheTargetBecomesTheBalanceReached)
{
    Accumulation();
    ASSERT_TRUE(FDM->Recalculate().Ok);
    const Currency reached = FDM->Calc1().FutureValue();

    struct TCase
    {
        TIntCalcCalculateInterestField Field;
        const char* Caption;
    };
    for (const TCase& t :
         {TCase{cifInterestRate, "Calculated Interest Rate"}, TCase{cifPresentValue, "Calculated Current Value"},
          TCase{cifNumOfYears, "Calculated Number of Years"}, TCase{cifAmountOfDeposit, "Calculated Deposit Amount"}})
    {
        SCOPED_TRACE(t.Caption);
        Accumulation();
        FDM->Info().FutureValue = reached;
        // The solved input starts elsewhere.
        FDM->Info().InterestRate = t.Field == cifInterestRate ? 2 : 6;
        FDM->Info().Calculation_ID = t.Field;
        const TIntCalcResult result = FDM->Recalculate();
        ASSERT_TRUE(result.Ok) << result.ErrorText.toStdString();
        EXPECT_EQ(result.CalculatedCaption, t.Caption);
        const TInterestCalcInfo& info = FDM->Info();
        switch (t.Field)
        {
        case cifInterestRate:
            EXPECT_NEAR(info.InterestRate, 6, 0.0001);
            // Rounded to 4 decimals, shown trimmed.
            EXPECT_DOUBLE_EQ(info.InterestRate, std::nearbyint(info.InterestRate * 10000) / 10000);
            EXPECT_EQ(result.CalculatedValue, "6%");
            break;
        case cifPresentValue: EXPECT_NEAR(info.PresentValue.ToDouble(), 10000, 0.02); break;
        case cifNumOfYears: EXPECT_NEAR(info.NumberOfYears, 10, 0.0001); break;
        default: EXPECT_NEAR(info.AmountOfDeposit.ToDouble(), 100, 0.02); break;
        }
        EXPECT_EQ(info.FutureValue, FDM->Calc1().FutureValue());
    }
}

// A target no value reaches: the message, "N/A", and every input as typed.
TEST_F(InterestCalcdmTest, AnUnreachableTargetLeavesTheInputsAsTyped)
{
    struct TCase
    {
        TIntCalcCalculateInterestField Field;
        int PerYear;
        double Target;
        const char* Start;
    };
    for (const TCase& t : {TCase{cifInterestRate, 12, 1e9, "Can not calculate the Present Value."},
                           TCase{cifAmountOfDeposit, 0, 50000, "Deposits per Year must be greater"},
                           TCase{cifNumOfYears, 12, 100, "The present value and/or ongoing deposits"}})
    {
        Accumulation();
        FDM->Info().DepositsAYear = t.PerYear;
        FDM->Info().Calculation_ID = t.Field;
        FDM->Info().FutureValue = Currency(t.Target);
        const TInterestCalcInfo typed = FDM->Info();
        const TIntCalcResult result = FDM->Recalculate();
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.ErrorHeading, "Calculation Error");
        EXPECT_TRUE(result.ErrorText.startsWith(t.Start)) << result.ErrorText.toStdString();
        EXPECT_EQ(result.CalculatedValue, "N/A");
        for (const TFieldDef& field : TInterestCalcInfo::Fields())
            EXPECT_EQ(field.Get(&FDM->Info()).ToString(), field.Get(&typed).ToString()) << field.Name().toStdString();
    }
}

TEST_F(InterestCalcdmTest, APaycheckDepositIsItsPercentInCents)
{
    Accumulation();
    FDM->Info().DepositType_ID = dtPercentPaycheck;
    FDM->Info().AmountOfDeposit = Currency(2000);
    FDM->Info().PercentOfIncome = 5;
    FDM->Recalculate();
    EXPECT_EQ(FDM->Calc1().DepValue(), Currency(100));
    EXPECT_DOUBLE_EQ(FDM->Hypothetical().Deposit(), 100);
    FDM->Info().PercentOfIncome = 3.3333;
    FDM->Recalculate();
    EXPECT_EQ(FDM->Calc1().DepValue(), Currency(66.67));
    // Without paychecks a year no deposit is made.
    FDM->Info().DepositType_ID = dtLevel;
    FDM->Info().DepositsAYear = 0;
    FDM->Recalculate();
    EXPECT_EQ(FDM->Calc1().DepValue(), Currency());
}

TEST_F(InterestCalcdmTest, TheDistributionStartsFromTheBalanceTheAccumulationReached)
{
    Accumulation();
    TInterestCalcInfo& info = FDM->Info();
    info.TypeOfFund_ID = tofAccumAndDist;
    info.Calculation_ID = cifInterestRate;   // ignored: the accumulation solves its future value
    info.InterestRateDist = 4;
    info.NumberOfYearsDist = 20;
    info.DepositsAYearDist = 12;
    info.DistCalcField_ID = icdcoPayment;
    const TIntCalcResult result = FDM->Recalculate();
    ASSERT_TRUE(result.Ok) << result.ErrorText.toStdString();
    EXPECT_EQ(FDM->CalcField(), cifFutureValue);
    EXPECT_EQ(FDM->DistCalc().CurrentValue(), FDM->Calc1().FutureValue());
    EXPECT_EQ(result.DistCalculatedCaption, "Calculated Withdrawal Amount");
    EXPECT_GT(FDM->DistCalc().DepValue(), Currency(100));
    EXPECT_LT(std::fabs(FDM->DistCalc().FutureValue().ToDouble()), 5.0);
    // The withdrawal is not stored.
    EXPECT_EQ(info.AmountOfDepositDist, Currency());
    // The hypothetical distribution empties the account it is handed.
    EXPECT_DOUBLE_EQ(FDM->HypotheticalDist().StartingValue(), FDM->Hypothetical().FutureValue());
    EXPECT_GT(FDM->HypotheticalDist().Deposit(), 0);
    EXPECT_EQ(FDM->HypotheticalDist().NumYears(), 20);
}

// The printed inputs: a calculated value only as a "Calculated" sub-header,
// and an increase row only for a percent or dollar increase.
TEST_F(InterestCalcdmTest, PrintedInputsFollowTheCalculatedFieldAndTheIncreaseMethod)
{
    Accumulation();
    FDM->Recalculate();
    QStringList rows = PrintedInputs();
    EXPECT_EQ(rows,
              (QStringList{"Current Account Value=$10,000", "Rate of Return=6%", "Number of Years=10",
                           "Deposits per Year=12", "Deposit Amount=$100",
                           "*Calculated Account Value=" + FormatTrimmedDollar(FDM->Calc1().FutureValue().ToDouble())}));

    FDM->Info().DepositType_ID = dtIncPercent;
    FDM->Info().IncreaseInDeposit = 3;
    FDM->Info().Calculation_ID = cifInterestRate;
    FDM->Info().TypeOfFund_ID = tofLoan;
    FDM->Info().FutureValue = Currency();
    FDM->Info().AmountOfDeposit = Currency(110);
    FDM->SetUseTaxRate(true);
    ASSERT_TRUE(FDM->Recalculate().Ok);
    rows = PrintedInputs();
    EXPECT_TRUE(rows.contains("Loan Value=$10,000")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains("Annual Increase in Payment=3%")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains("Payment Amount=$110")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains("Tax Rate=0%")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.last().startsWith("*Calculated Rate of Return=")) << rows.join(" | ").toStdString();
    EXPECT_FALSE(rows.join("|").contains("Rate of Return=6%"));

    // Accumulation and distribution: the distribution's increase row even
    // at 0, for a percent method.
    FDM->Info().TypeOfFund_ID = tofAccumAndDist;
    FDM->Info().DepositType_ID = dtLevel;
    FDM->Info().IncreaseInDeposit = 0;
    FDM->Info().DepositTypeDist_ID = dtIncPercent;
    FDM->Info().NumberOfYearsDist = 10;
    FDM->SetUseTaxRate(false);
    ASSERT_TRUE(FDM->Recalculate().Ok);
    rows = PrintedInputs();
    EXPECT_EQ(rows.first(), "[Accumulation]");
    EXPECT_TRUE(rows.contains("[Distribution]"));
    EXPECT_FALSE(rows.mid(0, rows.indexOf("[Distribution]")).join("|").contains("Annual Increase"));
    EXPECT_TRUE(rows.contains("Annual Increase in Distribution=0%")) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.last().startsWith("*Calculated Distribution Amount=")) << rows.join(" | ").toStdString();
}

TEST_F(InterestCalcdmTest, TheYearsPipelineShowsPeriodsOrYearsByTheDisplay)
{
    Accumulation();
    FDM->Recalculate();
    TppDataPipeline& years = Pipeline("plYears");
    struct TCase
    {
        TIntCalcGridDisplayType Display;
        int Records;
        double Payment;
        const char* LastYear;
    };
    for (const TCase& t :
         {TCase{gdtAnnual, 11, 1200, "10"}, TCase{gdtIndividual, 11, 100, "10"}, TCase{gdtAllValues, 121, 100, "120"}})
    {
        SCOPED_TRACE(int(t.Display));
        FDM->SetGridDisplayType(t.Display);
        FDM->PreparePrint();
        ASSERT_EQ(years.RecordCount(), t.Records);
        years.First();
        // Row 0: the starting balance alone.
        EXPECT_DOUBLE_EQ(years.GetFieldValue("AccountValue").toDouble(), 10000);
        EXPECT_TRUE(years.GetFieldValue("Payment").isNull());
        years.Next();
        EXPECT_DOUBLE_EQ(years.GetFieldValue("payment").toDouble(), t.Payment);
        EXPECT_DOUBLE_EQ(years.GetFieldValue("IntRate").toDouble(), 6);
        while (years.RecordIndex() < t.Records - 1)
            years.Next();
        EXPECT_EQ(years.GetFieldValue("Year").toString(), t.LastYear);
        EXPECT_DOUBLE_EQ(years.GetFieldValue("AccountValue").toDouble(), FDM->Calc1().FutureValue().ToDouble());
        EXPECT_TRUE(years.GetFieldValue("AccountValue2").isNull());
    }
}

TEST_F(InterestCalcdmTest, CompareModeShowsTheGainOfAccountOneOverTheEditedAccountTwo)
{
    Accumulation();
    FDM->Recalculate();
    FDM->SetShow2ndAct(true);
    FDM->EditShownRow(FDM->Calc2(), 3, TdmInterestCalc::evRate, 4, true);
    EXPECT_TRUE(FDM->Calc2().Years()[3].InterestChanged());
    EXPECT_FALSE(FDM->Calc1().Years().Changed());
    FDM->PreparePrint();
    TppDataPipeline& years = Pipeline("plYears");
    years.First();
    for (int i = 0; i < 5; ++i)
        years.Next();
    const double gain = years.GetFieldValue("Act1Gain").toDouble();
    EXPECT_DOUBLE_EQ(gain, (FDM->Calc1().Years()[5].EndBalance - FDM->Calc2().Years()[5].EndBalance).ToDouble());
    EXPECT_GT(gain, 0);
    TppDataPipeline& config = Pipeline("plIntCalcConfig");
    config.First();
    EXPECT_TRUE(config.GetFieldValue("ShowGridChangedFlag").toBool());
    EXPECT_TRUE(config.GetFieldValue("Show2Acts").toBool());

    // Not for an accumulation and distribution.
    FDM->Info().TypeOfFund_ID = tofAccumAndDist;
    FDM->SetShow2ndAct(true);
    EXPECT_FALSE(FDM->Show2ndAct());
}

TEST_F(InterestCalcdmTest, AnAnnualDepositEditedIsSplitOverThePeriodsAndCarriedDown)
{
    Accumulation();
    FDM->Recalculate();
    FDM->SetGridDisplayType(gdtAnnual);
    FDM->EditShownRow(FDM->Calc1(), 3, TdmInterestCalc::evAnnualDeposit, 1200 * 2, true);
    for (int y = 3; y <= 10; ++y)
        EXPECT_EQ(FDM->Calc1().Years()[y].Deposit(), Currency(200)) << y;
    EXPECT_EQ(FDM->Calc1().Years()[2].Deposit(), Currency(100));
    EXPECT_EQ(FDM->Calc1().Deposits()[25].Deposit(), Currency(200));
    EXPECT_EQ(FDM->Calc1().Deposits()[24].Deposit(), Currency(100));
    // The row 0 takes no edit.
    FDM->EditShownRow(FDM->Calc1(), 0, TdmInterestCalc::evDeposit, 999, false);
    EXPECT_EQ(FDM->Calc1().Years()[0].Deposit(), Currency());
}

TEST_F(InterestCalcdmTest, ConfigAndHypotheticalPipelinesAnswerByName)
{
    Accumulation();
    FDM->Info().TypeOfFund_ID = tofLoan;
    FDM->Recalculate();
    FDM->PreparePrint();
    TppDataPipeline& config = Pipeline("plIntCalcConfig");
    config.First();
    EXPECT_EQ(config.GetFieldValue("title").toString(), "Hypothetical Loan Illustration");
    EXPECT_EQ(config.GetFieldValue("TotalDepColumn").toString(), "Accumulated Payments");
    EXPECT_EQ(config.GetFieldValue("AnnualDepColumn").toString(), "Annual Payments");
    EXPECT_TRUE(config.GetFieldValue("IntroPar").toString().contains("stream of hypothetical distributions"));
    EXPECT_TRUE(config.GetFieldValue("Disclaimer").toString().startsWith("Illustrated rate(s) of return"));
    EXPECT_TRUE(config.GetFieldValue("NoSuchField").isNull());

    TppDataPipeline& values = Pipeline("plHypotheticalReturnValues");
    values.First();
    EXPECT_EQ(values.GetFieldValue("Title").toString(), "Hypothetical Present Value/Distribution Illustration");
    EXPECT_EQ(values.GetFieldValue("AnnualDepPercentInc").toString(), "N/A");
    EXPECT_EQ(values.GetFieldValue("AnnualDepDollarInc").toString(), "N/A");
    EXPECT_EQ(values.GetFieldValue("DepOccur").toString(), "End of Period");
    EXPECT_DOUBLE_EQ(values.GetFieldValue("CurrentValue").toDouble(), 10000);
    EXPECT_EQ(values.GetFieldValue("NumYears").toInt(), FDM->Hypothetical().NumYears());

    TppDataPipeline& years = Pipeline("plHypotheticalReturnYears");
    ASSERT_GT(years.RecordCount(), 0);
    years.First();
    EXPECT_EQ(years.GetFieldValue("Year").toInt(), 1);
    EXPECT_EQ(years.GetFieldValue("Age").toString(), "N/A");
    try
    {
        years.GetFieldValue("Balance");
        FAIL() << "answered a field it does not have";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "Hypothetical Years Detail Field not found: \"Balance\"");
    }
    EXPECT_EQ(Pipeline("plHypotheticalReturnYearsDist").RecordCount(), 0);
    EXPECT_EQ(Pipeline("plYearsDist").RecordCount(), 0);
}

TEST_F(InterestCalcdmTest, OnlyAnAccumulationDepositsAShareOfAPaycheck)
{
    for (const TIntCalcTypeOfFund type : {tofDistributions, tofLoan, tofFutureValue, tofAccumAndDist})
    {
        SCOPED_TRACE(int(type));
        Accumulation();
        FDM->Info().TypeOfFund_ID = type;
        FDM->Info().DepositType_ID = dtPercentPaycheck;
        FDM->Recalculate();
        const bool paycheck = type == tofFutureValue || type == tofAccumAndDist;
        EXPECT_EQ(FDM->Info().DepositType_ID, paycheck ? dtPercentPaycheck : dtLevel);
    }
}

// An annual deposit entered where no deposits are made stays 0; switching
// from the periods to the years copies each year's row into its periods.
TEST_F(InterestCalcdmTest, AnnualDepositsWithoutDepositsAndYearsCopiedIntoTheirPeriods)
{
    Accumulation();
    FDM->Info().DepositsAYear = 0;
    FDM->Recalculate();
    FDM->SetGridDisplayType(gdtAnnual);
    FDM->EditShownRow(FDM->Calc1(), 2, TdmInterestCalc::evAnnualDeposit, 1200, false);
    EXPECT_EQ(FDM->Calc1().Years()[2].Deposit(), Currency());

    Accumulation();
    FDM->Recalculate();
    FDM->SetGridDisplayType(gdtAllValues);
    // One period of year 2 edited, then the years shown again.
    FDM->EditShownRow(FDM->Calc1(), 14, TdmInterestCalc::evRate, 9, false);
    EXPECT_DOUBLE_EQ(FDM->Calc1().Deposits()[14].ROR(), 9);
    FDM->SetGridDisplayType(gdtAnnual);
    FDM->RecalculateShown(FDM->Calc1());
    // Every period of year 2 takes the year row's rate, its last period's.
    EXPECT_DOUBLE_EQ(FDM->Calc1().Deposits()[14].ROR(), 6);
    EXPECT_DOUBLE_EQ(FDM->Calc1().Deposits()[24].ROR(), 6);
}
