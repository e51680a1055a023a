// The Tax Deferral calculator in the real program: its button on the Home
// ribbon opens it for a new client, and File > Print previews its two
// reports, whose PDF (read back with pdftotext) holds the client, the
// values after taxes and the year-by-year table.
#include "PrintPageTestSupport.h"

#include "calculators/TaxDeferralModel.h"
#include "calculators/ui/TaxDeferral.h"
#include "core/types/SysUtils.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Editors.h"

using namespace Qt::StringLiterals;

class TaxDeferralPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(TaxDeferralPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsReportsForANewClient)
{
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Mireille"_s, u"Oakhurst"_s);
            auto* td = OpenCalculator<TfrmChildTaxDeferral>(window, RibbonButton(window, u"Tax Deferral"_s));
            ASSERT_TRUE(td);
            td->findChild<TCurrencyEdit*>(u"ceDepositAmount"_s)->SetValue(400);
            td->findChild<TSpinEdit*>(u"seNumYears"_s)->SetValue(20);
            const QString preTax = FormatCurrencyText(td->Calcs().FinalYear().TaxDeferred, 0);
            const QString lastBalance = FormatCurrencyText(td->Calcs().Years().Item(19).TaxDeferred().Balance(), 0);

            const QString pdf = PreviewReports(window, {u"1320"_s, u"1321"_s}, u"tax-deferral-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const QString& expected :
                 {u"Oakhurst"_s, u"Advantages of Tax Deferral"_s, u"$400"_s, preTax, u"Year by Year"_s, lastBalance})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // Both charts drawn as lines and text: no picture, and the money
            // axis reads in dollars.
            EXPECT_EQ(PdfImageCount(pdf), 0);
            EXPECT_TRUE(text.contains(u"$200,000"_s)) << text.toStdString();
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"tax-deferral-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
