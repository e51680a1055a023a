// The Debt Analyzer's report 1257 from the shipped catalogue, printed
// through the data module's pipelines and read back from the PDF.
#include "CatalogTestSupport.h"
#include "CatalogueReportTestSupport.h"
#include "DataModuleTestSupport.h"

#include "calculators/DebtMinimizerdm.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "database/DBQuery.h"

#include <QRegularExpression>

namespace {

class DebtMinimizerReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        FModel = std::make_unique<TDebtMinimizer>(QStringLiteral("403(b)"), 5, 180, EncodeDate(2024, 3, 15));
        FDM = std::make_unique<TdmDebtMinimizer>(*FDB, *FModel);
        FDM->LoadClient(FClientID);
        FDM->Info().Act_Balance = Currency(60000);
        for (const auto& [type, balance, payment, apr] :
             {std::tuple{datVisa, 8000, 240, 19.99}, std::tuple{datDeptStore, 3500, 90, 24.0},
              std::tuple{datAutomobiel, 12000, 310, 7.5}})
        {
            TLoanActInfo& debt = FDM->AddDebt();
            debt.ActType_Id = type;
            debt.Balance = Currency(balance);
            debt.Payment = Currency(payment);
            debt.APR = apr;
        }
    }

    QString Render(QStringList* aGraphics = nullptr, int* aPages = nullptr)
    {
        FDM->UpdateCalculations();
        FDM->PreparePrint();
        return CatalogueReportTest::Render(1257, FDM->Pipelines(), "debt-analyzer", aGraphics, aPages);
    }

    std::unique_ptr<TDebtMinimizer> FModel;
    std::unique_ptr<TdmDebtMinimizer> FDM;
};

QString Dollars(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

}   // namespace

// The print window asks for the calculator's report type in capitals.
TEST_F(DebtMinimizerReports, TheCatalogueListsItUnderTheTypeDebtMin)
{
    QList<int> ids;
    FCatalogue->CheckConnected();
    ForEachRow(FCatalogue->ibConn(), TdmPELXPrint::GetDefaultReportListSQL(1, false), {{"ReportType", "DEBTMIN"}},
               [&](const TDBRow& aRow) { ids << aRow.Int(0); });
    EXPECT_EQ(ids, QList<int>{1257});
}

// The comparison, the chart, the debts and the actions on the first page;
// the inputs and the disclaimers after them, on two pages in all.
TEST_F(DebtMinimizerReports, TheComparisonChartDebtsAndActionsFitTheFirstPage)
{
    QStringList graphics;
    int pages = 0;
    const QString text = Render(&graphics, &pages);
    EXPECT_EQ(graphics, QStringList{"imgDebtMinCompare"});
    const TDebtMinCalcs& calcs = FDM->Calcs();
    ASSERT_FALSE(FDM->Actions().empty());
    const QString firstPage = text.section(u'\f', 0, 0);
    for (const QString& expected : {QString("Debt Analysis"),
                                    QString("Current Situation"),
                                    QString("Current Total Debt"),
                                    Dollars(calcs.TotalDebt),
                                    Dollars(calcs.CurrTtlPayment),
                                    QString("Comparison of Methods"),
                                    QString("Current Scenario"),
                                    FormatDateTime("mmmm, yyyy", calcs.CurrTimeFrame),
                                    FormatDateTime("mmmm, yyyy", calcs.PropTimeFrame),
                                    Dollars(calcs.CurrTtlInterest),
                                    Dollars(calcs.PropTtlInterest),
                                    Dollars(calcs.PropFutureTSABalance),
                                    QString("Estimated 403(b) Account"),
                                    QString("Outstanding Debts"),
                                    QString("Visa"),
                                    QString("Department Store"),
                                    QString("$8,000"),
                                    QString("19.9900%"),
                                    QString("Actions to Be Taken"),
                                    FDM->Actions().front().TimePeriod})
        EXPECT_TRUE(firstPage.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const QString& expected : {QString("Tax Bracket"), QString("28%"), QString("403(b) Deposit Value"),
                                    QString("$200"), QString("Account Currently Has an Open Loan")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const TLoanAction& action : FDM->Actions())
        EXPECT_TRUE(text.contains(action.TimePeriod)) << action.TimePeriod.toStdString();
    for (const TDebtMinimizerDislciamer& disclaimer : DebtMinimizerDisclaimers())
        EXPECT_TRUE(text.contains(disclaimer.Heading)) << disclaimer.Heading.toStdString();
    EXPECT_TRUE(text.contains("Page 1 of 2")) << text.toStdString();
    EXPECT_EQ(pages, 2);
    EXPECT_FALSE(text.contains(QRegularExpression("\\b(nan|inf)\\b", QRegularExpression::CaseInsensitiveOption)))
        << text.toStdString();
}

// The printed inputs follow the open loan: its balance and payment only
// with one.
TEST_F(DebtMinimizerReports, TheOpenLoanRowsPrintOnlyWithAnOpenLoan)
{
    for (bool openLoan : {false, true})
    {
        SCOPED_TRACE(openLoan);
        FDM->Info().Current_Loan = openLoan;
        FDM->Info().LoanBalance = Currency(4321);
        FDM->Info().LoanPayment = Currency(87);
        const QString text = Render();
        EXPECT_EQ(text.contains("Current Loan Balance"), openLoan) << text.toStdString();
        EXPECT_EQ(text.contains("$4,321"), openLoan) << text.toStdString();
        EXPECT_EQ(text.contains("Payments to Service Loan"), openLoan) << text.toStdString();
        EXPECT_TRUE(text.contains(openLoan ? "Yes" : "No")) << text.toStdString();
    }
}
