// The Duruz Edi (Gap Analysis) window in the real program: its Home ribbon
// button opens it for a client, and File > Print with every report it offers
// ticked previews them all (no blank page, no picture off its page); the
// client data report names the client.
#include "PrintPageTestSupport.h"

#include "core/types/Clock.h"
#include "platform/ui/Backstage.h"
#include "gap/ui/window/QuickGap.h"

using namespace Qt::StringLiterals;

class GapAnalysisPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(GapAnalysisPrintTest, TheRibbonOpensTheWindowAndPrintPreviewsEveryReportItOffers)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Ilse"_s, u"Varga"_s);
            QToolButton* button = RibbonButton(window, u"Duruz Edi"_s);
            ASSERT_TRUE(button);
            auto* gap = OpenCalculator<TfrmQuickGap>(window, button);
            ASSERT_TRUE(gap);
            const QString pdf = PreviewAllReports(window, u"gap-all-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            EXPECT_TRUE(text.contains(u"Ilse"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Client Data"_s) || text.contains(u"Ilse's Data"_s)) << text.toStdString();
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
