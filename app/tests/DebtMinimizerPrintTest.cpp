// The Debt Analyzer in the real program: its button on the Home ribbon
// opens it for a new client, the agent enters the account and the debts,
// opens "Calculations", and File > Print previews report 1257, whose PDF
// (read back with pdftotext) holds the client, the comparison, the debts,
// the actions, the inputs and the chart as a picture.
#include "PrintPageTestSupport.h"

#include "calculators/ui/DebtMinimizer.h"
#include "core/types/SysUtils.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Editors.h"

#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

class DebtMinimizerPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(DebtMinimizerPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsReportForANewClient)
{
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Tobias"_s, u"Brannigan"_s);
            auto* dm = OpenCalculator<TfrmDebtMinimizer>(window, RibbonButton(window, u"Debt Analyzer"_s), false);
            ASSERT_TRUE(dm);
            // Printing waits for the results.
            EXPECT_FALSE(dm->PrintAvailable());
            dm->findChild<TCurrencyEdit*>(u"ceActBalance"_s)->SetValue(45000);
            for (const auto& [balance, payment, apr] : {std::tuple{9000.0, 270.0, 21.0}, std::tuple{2500.0, 75.0, 0.0}})
            {
                dm->AddDebt();
                QAbstractItemModel* debts = dm->DebtsGrid()->model();
                const int row = debts->rowCount() - 1;
                debts->setData(debts->index(row, 1), balance, Qt::EditRole);
                debts->setData(debts->index(row, 2), payment, Qt::EditRole);
                debts->setData(debts->index(row, 3), apr, Qt::EditRole);
            }
            dm->MainTabs()->setCurrentIndex(TfrmDebtMinimizer::dtCalculations);
            ASSERT_TRUE(QTest::qWaitFor([&] { return dm->PrintAvailable(); }, 10000));
            const TDebtMinimizer& model = dm->Model();
            const QString totalDebt = FormatCurrencyText(model.Debts().TotalDebt(), 0);
            const QString proposedInterest = FormatCurrencyText(model.Proposed().TotalInterest(), 0);
            ASSERT_FALSE(model.Proposed().Actions().empty());

            const QString pdf = PreviewReports(window, {u"1257"_s}, u"debt-analyzer-report.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const QString& expected :
                 {u"Brannigan"_s, u"Debt Analysis"_s, u"Utilizing 403(b) Loans"_s, totalDebt, proposedInterest,
                  model.Proposed().Actions().front().TimePeriod, u"$45,000"_s, u"Circular 230 Disclosure"_s})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // The comparison chart drawn as lines and text, not a picture.
            EXPECT_EQ(PdfImageCount(pdf), 0);
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"debt-analyzer-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
