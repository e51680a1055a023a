// The 72(t) calculator in the real program: its button on the Home ribbon
// opens it for a new client, and File > Print previews its report, whose
// PDF (read back with pdftotext) holds the client, the inputs, the three
// methods' figures and the payout chart.
#include "PrintPageTestSupport.h"

#include "calculators/Seventy2tCalc.h"
#include "calculators/Seventy2tdm.h"
#include "calculators/ui/Seventy2t.h"
#include "core/types/Clock.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Editors.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

class Seventy2tPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(Seventy2tPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsReportForANewClient)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Teodora"_s, u"Kallinen"_s);
            QToolButton* button = RibbonButton(window, u"72(t)"_s);
            ASSERT_TRUE(button);
            auto* calc = OpenCalculator<TfrmChild72t>(window, button);
            ASSERT_TRUE(calc);
            calc->findChild<TDateEdit*>(u"dbdteDOB"_s)->SetDate(QDateToDateTime(QDate(1976, 1, 1)));
            calc->findChild<TPercentEdit*>(u"dbcur72tInterestRate"_s)->SetValue(2.98);
            calc->findChild<TCurrencyEdit*>(u"dbcurActValue"_s)->SetValue(400000);
            // The IRS's 2011 worked example's inputs ($400,000, age 50, 2.98 %),
            // for a series beginning in 2026: annuitized on the mortality rates
            // of 26 CFR 1.401(a)(9)-9(e) as Notice 2022-6 requires, not on the
            // Rev. Rul. 2002-62 table that gave that example's $18,739.
            const QString annuitized = Seventy2tMoneyText(calc->Calcs().DistAnnuitized().ToDouble());
            EXPECT_TRUE(annuitized.startsWith(u"$18,093."_s)) << annuitized.toStdString();
            const QString amortized = Seventy2tMoneyText(calc->Calcs().DistAmortized().ToDouble());

            const QString pdf = PreviewReports(window, {u"1152"_s}, u"seventy2t-report.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const QString& expected : {u"Kallinen"_s, u"72(t) Distributions"_s, u"$400,000"_s, u"2.98%"_s,
                                            annuitized, amortized, u"Divided by Life Expectancy"_s})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // The payout chart drawn as lines and text, not a picture.
            EXPECT_EQ(PdfImageCount(pdf), 0);
            EXPECT_TRUE(text.contains(u"Required Annual Distributions"_s)) << text.toStdString();
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"seventy2t-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
