// TdmDebtMinimizer on a copy of the baseline client database: a client's
// loan row new, stored and with NULL columns; the debts stored, edited and
// removed; the grid's per-debt columns; the model's results as rows; the
// printed inputs and the report pipelines.
#include "DataModuleTestSupport.h"

#include "calculators/DebtMinimizerdm.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "database/DBRecord.h"
#include "platform/report/ReportPipeline.h"

namespace {

class DebtMinimizerdmTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        FModel = std::make_unique<TDebtMinimizer>(QStringLiteral("403(b)"), 5, 180, EncodeDate(2024, 3, 15));
        FDM = std::make_unique<TdmDebtMinimizer>(*FDB, *FModel);
        FDM->LoadClient(FClientID);
    }

    TppDataPipeline& Pipeline(const QString& aName)
    {
        TppDataPipeline* pipeline = FindPipeline(FDM->Pipelines(), aName);
        EXPECT_NE(pipeline, nullptr) << aName.toStdString();
        return *pipeline;
    }

    int Count(const char* aTable)
    {
        return Value(QString("select count(*) from %1 where Client_Id = %2").arg(aTable).arg(FClientID)).toInt();
    }

    std::unique_ptr<TDebtMinimizer> FModel;
    std::unique_ptr<TdmDebtMinimizer> FDM;
};

}   // namespace

TEST_F(DebtMinimizerdmTest, TheFieldTablesNameOnlyColumnsOfTheirTables)
{
    RegisterDebtMinimizerModel();
    for (const char* table : {"LoanInfo", "LoanActInfo"})
    {
        const auto& tables = StoredTables();
        const auto it = std::find_if(tables.begin(), tables.end(), [&](const TStoredTable& t) {
            return t.Table.compare(table, Qt::CaseInsensitive) == 0;
        });
        ASSERT_NE(it, tables.end()) << table;
        EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), *it), QStringList()) << table;
    }
}

TEST_F(DebtMinimizerdmTest, ANewClientGetsTheDefaultLoanRowStoredOnSave)
{
    const TLoanInfo& info = FDM->Info();
    EXPECT_FALSE(FDM->DataChanged());   // untouched: nothing to ask about
    EXPECT_EQ(Count("LoanInfo"), 0);
    EXPECT_EQ(info.PayPerYear, 12);
    EXPECT_EQ(info.DepPerYear, 12);
    EXPECT_EQ(info.Deposit, Currency(200));
    EXPECT_EQ(info.Growth, 3);
    EXPECT_EQ(info.RateOfReturn, 6);
    EXPECT_EQ(info.TaxBacket, 28);
    EXPECT_EQ(info.LoanRate, 4);
    EXPECT_EQ(info.Base_Rate, 2);
    EXPECT_EQ(info.LoanablePercent, 50);
    EXPECT_FALSE(info.Current_Loan);
    EXPECT_EQ(info.Increase_To_TSA, 100);
    EXPECT_EQ(info.Act_Balance, Currency());
    EXPECT_TRUE(FDM->Debts().empty());

    FDM->Save();
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_EQ(Rows(QString("select PayPerYear, DepPerYear, Deposit, Growth, RateOfReturn, TaxBacket, LoanRate, "
                           "LoanablePercent, Current_Loan, Increase_To_TSA, Base_Rate, Act_Balance from LoanInfo "
                           "where Client_Id = %1")
                       .arg(FClientID)),
              QStringList{"12|12|200|3|6|28|4|50|F|100|2|0"});
}

TEST_F(DebtMinimizerdmTest, ARowWithNullsLoadsTheDefaults)
{
    const int id = FDB->GeneratorValue("GEN_LOAN_ID", 1);
    Exec(QString("insert into LoanInfo (Loan_Id, Client_Id, Act_Balance, Deposit, TaxBacket, PayPerYear, DepPerYear, "
                 "Increase_To_TSA, Current_Loan) values (%1, %2, 25000, null, null, null, null, null, null)")
             .arg(id)
             .arg(FClientID));
    const int debtID = FDB->GeneratorValue("GEN_LOANACT_ID", 1);
    Exec(QString("insert into LoanActInfo (LoanAct_Id, Client_Id, Balance, ActType_Id, APR) values (%1, %2, 900, "
                 "null, null)")
             .arg(debtID)
             .arg(FClientID));
    FDM->LoadClient(FClientID);
    const TLoanInfo& info = FDM->Info();
    EXPECT_EQ(info.Loan_Id, id);
    EXPECT_EQ(info.Act_Balance, Currency(25000));
    EXPECT_EQ(info.Deposit, Currency(200));
    EXPECT_EQ(info.TaxBacket, 28);
    EXPECT_EQ(info.PayPerYear, 12);
    EXPECT_EQ(info.DepPerYear, 12);
    EXPECT_EQ(info.Increase_To_TSA, 100);
    EXPECT_FALSE(info.Current_Loan);
    EXPECT_FALSE(FDM->DataChanged());
    ASSERT_EQ(FDM->Debts().size(), 1u);
    const TLoanActInfo& debt = FDM->Debts()[0];
    EXPECT_EQ(debt.LoanAct_Id, debtID);
    EXPECT_EQ(debt.ActType_Id, datCreditUnion);
    EXPECT_EQ(debt.APR, 12);
    EXPECT_EQ(debt.Payment, Currency());
    // No payment: no schedule, and the window keeps the results closed.
    EXPECT_EQ(debt.NumPeriodsCalc(), "Payment too low");
    EXPECT_FALSE(debt.DataOkayCalc());
    FDM->UpdateCalculations();
    EXPECT_EQ(FDM->Calcs().TotalDebt, Currency(900));
}

TEST_F(DebtMinimizerdmTest, TheDebtGridColumns)
{
    struct Case
    {
        const char* Name;
        double Balance, APR, Payment;
        QString Periods;
        bool Okay;
    };
    const Case cases[] = {
        {"a new row", 0, 12, 0, "No balance", false},
        {"the payment does not cover the first month's interest", 10000, 12, 50, "Payment too low", false},
        {"ten payments without interest", 1000, 0, 100, "10.00", true},
        {"a short last payment", 1050, 0, 100, "10.50", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TLoanActInfo& debt = FDM->AddDebt();
        debt.Balance = Currency(c.Balance);
        debt.APR = c.APR;
        debt.Payment = Currency(c.Payment);
        const auto& fields = TLoanActInfo::Fields();
        EXPECT_EQ(fields.DisplayText(debt, "NumPeriodsCalc"), c.Periods);
        EXPECT_EQ(fields.Get(debt, "DataOkayCalc").ToBool(), c.Okay);
        EXPECT_EQ(fields.DisplayText(debt, "ActType_Lkp"), "Credit Union");
    }
    TLoanActInfo& debt = FDM->Debts()[2];
    EXPECT_EQ(TLoanActInfo::Fields().Get(debt, "InterestPaidCalc").ToMoney(), Currency());
    debt.APR = 18;
    EXPECT_GT(debt.InterestPaidCalc(), 0);
}

TEST_F(DebtMinimizerdmTest, DebtsAreInsertedUpdatedAndDeletedInOneSave)
{
    TLoanActInfo& visa = FDM->AddDebt();
    visa.ActType_Id = datVisa;
    visa.Balance = Currency(5000);
    visa.Payment = Currency(150.25);
    visa.APR = 18.9;
    TLoanActInfo& car = FDM->AddDebt();
    car.ActType_Id = datAutomobiel;
    car.Balance = Currency(12000);
    car.Payment = Currency(300);
    FDM->Save();
    EXPECT_EQ(Count("LoanActInfo"), 2);
    EXPECT_FALSE(FDM->DataChanged());

    FDM->Debts()[0].Balance = Currency(4800.5);
    FDM->Debts().erase(FDM->Debts().begin() + 1);
    FDM->AddDebt().Balance = Currency(700);
    EXPECT_TRUE(FDM->DataChanged());
    FDM->Save();

    EXPECT_EQ(Rows(QString("select ActType_Id, Balance, Payment, APR from LoanActInfo where Client_Id = %1 order by "
                           "LoanAct_Id")
                       .arg(FClientID)),
              (QStringList{"6|4800.5|150.25|18.9", "0|700|0|12"}));
    TdmDebtMinimizer reloaded(*FDB, *FModel);
    reloaded.LoadClient(FClientID);
    ASSERT_EQ(reloaded.Debts().size(), 2u);
    EXPECT_EQ(reloaded.Debts()[0].Payment, Currency(150.25));
    EXPECT_FALSE(reloaded.DataChanged());
}

TEST_F(DebtMinimizerdmTest, CalculationsFillTheComparisonAndTheActions)
{
    FDM->Info().Act_Balance = Currency(40000);
    FDM->Info().Deposit = Currency(100);
    TLoanActInfo& visa = FDM->AddDebt();
    visa.ActType_Id = datVisa;
    visa.Balance = Currency(6000);
    visa.Payment = Currency(180);
    visa.APR = 21;
    FDM->UpdateCalculations();

    const TDebtMinCalcs& c = FDM->Calcs();
    EXPECT_EQ(c.TotalDebt, Currency(6000));
    EXPECT_EQ(c.CurrTtlPayment, Currency(180));
    EXPECT_EQ(c.CurrTimeFrame, FModel->Debts().MaxDate());
    EXPECT_EQ(c.PropTimeFrame, FModel->Proposed().MaxDate());
    EXPECT_LT(c.PropTtlInterest, c.CurrTtlInterest);
    EXPECT_EQ(c.PropFutureTSABalance, Currency(FModel->Proposed().TSAAccount().back().Balance));
    EXPECT_EQ(c.ActBalanceLbl, "Estimated 403(b) Account Balance in " +
                                   FormatDateTime("mmmm, yyyy", FModel->Proposed().MaxDate()) + ":");
    ASSERT_FALSE(FDM->Actions().empty());
    EXPECT_EQ(FDM->Actions()[0].TimePeriod, "Immediately");

    TppDataPipeline& actions = Pipeline("plDebtMinActions");
    EXPECT_EQ(actions.RecordCount(), static_cast<int>(FDM->Actions().size()));
    actions.First();
    EXPECT_EQ(actions.GetFieldValue("Descrip").toString(), FDM->Actions()[0].Description);
    TppDataPipeline& calcs = Pipeline("plDebtMinCalcs");
    calcs.First();
    EXPECT_EQ(calcs.GetFieldValue("TotalDebt").toDouble(), 6000);
    EXPECT_EQ(calcs.GetFieldValue("RecId").toInt(), 1);
}

TEST_F(DebtMinimizerdmTest, PrintedInputsWithAndWithoutAnOpenLoan)
{
    FDM->Info().Act_Balance = Currency(42000);
    FDM->Info().LoanRate = 4.25;
    FDM->AddDebt().Balance = Currency(1000);
    FDM->Debts()[0].Payment = Currency(100);
    struct Case
    {
        bool OpenLoan;
        int Rows;
    };
    for (const Case c : {Case{false, 14}, Case{true, 16}})
    {
        SCOPED_TRACE(c.OpenLoan);
        FDM->Info().Current_Loan = c.OpenLoan;
        FDM->Info().LoanBalance = Currency(3000);
        FDM->Info().LoanPayment = Currency(125.5);
        FDM->UpdateCalculations();
        FDM->PreparePrint();
        ASSERT_EQ(FDM->Prompts().Count(), c.Rows);
        QStringList rows;
        for (int i = 0; i < FDM->Prompts().Count(); ++i)
            rows << QString::number(FDM->Prompts()[i]->RecType()) + "|" + FDM->Prompts()[i]->Prompt() + "|" +
                        FDM->Prompts()[i]->Value();
        EXPECT_EQ(rows[0], "0|Data|");
        EXPECT_EQ(rows[1], "4|Tax Bracket|28%");
        EXPECT_EQ(rows[2], "1|403(b) Account Information|");
        EXPECT_EQ(rows[3], "4|Current Balance|$42,000");
        EXPECT_EQ(rows[6], "4|403(b) Deposit Value|$200");
        EXPECT_EQ(rows[10], "4|Annual Percentage Rate|4.25%");
        EXPECT_EQ(rows[12], QString("4|Account Currently Has an Open Loan|") + (c.OpenLoan ? "Yes" : "No"));
        if (c.OpenLoan)
        {
            EXPECT_EQ(rows[13], "4|Current Loan Balance|$3,000");
            EXPECT_EQ(rows[14], "4|Payments to Service Loan|$125.50");
        }
        EXPECT_EQ(rows.last(), "4|" + FDM->GetPercentCaption() + "|100%");
        EXPECT_EQ(Pipeline("plDebtAnalysisPrompts").RecordCount(), c.Rows);
    }
    EXPECT_EQ(FDM->GetPercentCaption().count("403(b)"), 4);
}

TEST_F(DebtMinimizerdmTest, ReportPipelinesAnswerByNameInAnyCase)
{
    FDM->AddDebt().ActType_Id = datAmEx;
    TppDataPipeline& config = Pipeline("plLoanConfig");
    EXPECT_EQ(config.RecordCount(), 1);
    config.First();
    EXPECT_EQ(config.GetFieldValue("plantype").toString(), "403(b)");
    EXPECT_EQ(config.GetFieldValue("PercentPrompt").toString(), FDM->GetPercentCaption());
    EXPECT_TRUE(config.GetFieldValue("NoSuchField").isNull());

    TppDataPipeline& disclaimers = Pipeline("plDebtMinDisclaimers");
    ASSERT_EQ(disclaimers.RecordCount(), 4);
    disclaimers.First();
    EXPECT_EQ(disclaimers.GetFieldValue("HEADER").toString(), "Circular 230 Disclosure");
    for (int i = 0; i < 3; ++i)
        disclaimers.Next();
    EXPECT_EQ(disclaimers.GetFieldValue("Header").toString(), "IRS Loan Requirements - IRS section 72(p)");
    EXPECT_TRUE(disclaimers.GetFieldValue("Disclaimer").toString().startsWith("Failure to repay a loan"));

    TppDataPipeline& accounts = Pipeline("plAccounts");
    ASSERT_EQ(accounts.RecordCount(), 1);
    accounts.First();
    EXPECT_EQ(accounts.GetFieldValue("ActType_Lkp").toString(), "American Express");
    EXPECT_EQ(accounts.GetFieldValue("NumPeriodsCalc").toString(), "No balance");
    TppDataPipeline& loan = Pipeline("plLoan");
    loan.First();
    EXPECT_EQ(loan.GetFieldValue("deposit").toDouble(), 200);
    EXPECT_EQ(loan.GetFieldValue("Current_Loan").toBool(), false);
}
