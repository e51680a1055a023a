// The RMD calculator in the real program: its button on the Home ribbon
// opens it for a new client, and File > Print previews its two reports,
// whose PDF (read back with pdftotext) holds the client's inputs, this
// year's distribution and the year-by-year table.
#include "PrintPageTestSupport.h"
#include "calculators/RMDdm.h"

#include "calculators/ui/RMD.h"
#include "core/Config.h"
#include "core/types/Clock.h"
#include "platform/ui/Backstage.h"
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

// The program as it starts: its registrations bring the calculator and its
// settings, and no test calculator is left in the registry.
class RMDPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(RMDPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsReportsForANewClient)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Orsolya"_s, u"Brandvold"_s);
            QToolButton* button = RibbonButton(window, u"RMD"_s);
            ASSERT_TRUE(button);
            // The Roth conversion calculator's key tip begins with R too.
            EXPECT_EQ(button->property("KeyTip").toString(), u"RM"_s);
            auto* rmd = OpenCalculator<TfrmRMDCalculator>(window, button);
            ASSERT_TRUE(rmd);
            rmd->findChild<TDateEdit*>(u"dtedbDOB"_s)->SetDate(QDateToDateTime(QDate(1951, 4, 2)));
            rmd->findChild<TDateEdit*>(u"dbBenesDOB"_s)->SetDate(QDateToDateTime(QDate(1953, 9, 30)));
            rmd->findChild<TCurrencyEdit*>(u"dbcurAccountValue"_s)->SetValue(100000);
            const QString currentRMD = rmd->dmRMD().Summary().CurrentRMD;
            EXPECT_EQ(currentRMD, u"$4,065"_s);   // 100,000 / 24.6 at 75

            const QString pdf = PreviewReports(window, {u"1300"_s, u"1301"_s}, u"rmd-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            EXPECT_TRUE(text.contains(u"Brandvold"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Required Minimum Distribution"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(currentRMD)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"$100,000"_s)) << text.toStdString();
            // The chart drawn as lines and text (report 1300): no picture,
            // and its axis titles are words of the PDF.
            EXPECT_EQ(PdfImageCount(pdf), 0);
            EXPECT_TRUE(text.contains(u"Client's Age"_s)) << text.toStdString();
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"rmd-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
