// The Interest Calculator in the real program: its button on the Home ribbon
// opens it for a new client, and File > Print previews its three reports,
// whose PDF (read back with pdftotext) holds the client, the inputs, the
// calculated value, the year rows and the hypothetical scenario.
#include "PrintPageTestSupport.h"

#include "calculators/ui/InterestCalc.h"
#include "core/NumberRoutines.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/TabbedMDI.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrintTreeModel.h"
#include "reports/ui/tests/PrintGenerateTestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class InterestCalcPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(InterestCalcPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsReportsForANewClient)
{
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Ingeborg"_s, u"Tallwater"_s);
            auto* calc = OpenCalculator<TfrmChildInterest>(window, RibbonButton(window, u"IntCalc"_s));
            ASSERT_TRUE(calc);
            calc->findChild<TCurrencyEdit*>(u"dbcurPresentValue"_s)->SetValue(25000);
            calc->findChild<TPercentEdit*>(u"dbcurInterestRate"_s)->SetValue(5);
            calc->findChild<TCurrencyEdit*>(u"dbcurNumOfYears"_s)->SetValue(20);
            calc->findChild<TSpinEdit*>(u"dbspnNumDepPerYear"_s)->SetValue(12);
            calc->findChild<TCurrencyEdit*>(u"dbcurDeposit"_s)->SetValue(250);
            ASSERT_FALSE(calc->ErrorShown());
            const QString reached = FormatTrimmedDollar(calc->dmIntCalc().Calc1().FutureValue().ToDouble());

            const QString pdf = PreviewReports(window, {u"1166"_s, u"1167"_s, u"1169"_s}, u"interest-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const QString& expected :
                 {u"Tallwater"_s, u"Hypothetical Future Value Illustration"_s, u"Calculated Account Value"_s, reached,
                  u"$25,000"_s, u"Accumulated Deposits"_s, u"0% rate of return less 2%"_s})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // The two charts drawn as lines and text, not pictures.
            EXPECT_EQ(PdfImageCount(pdf), 0);
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"interest-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
