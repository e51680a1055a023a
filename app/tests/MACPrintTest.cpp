// The MAC calculator in the real program: its button on the Home ribbon
// opens it for a new client, and File > Print previews its worksheets
// report, whose PDF (read back with pdftotext) holds the client, both plans'
// worksheet lines and their maximum allowable contributions.
#include "PrintPageTestSupport.h"

#include "calculators/MEAdm.h"
#include "calculators/ui/MAC.h"
#include "core/types/Clock.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

class MACPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(MACPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsWorksheets)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Ilse"_s, u"Varga"_s);
            QToolButton* button = RibbonButton(window, u"MAC"_s);
            ASSERT_TRUE(button);
            auto* mac = OpenCalculator<TfrmMACCalculator>(window, button);
            ASSERT_TRUE(mac);
            // 61 at the end of 2026, 20 years at a non-profit employer.
            mac->findChild<TDateEdit*>(u"dbdteDOB"_s)->SetDate(QDateToDateTime(QDate(1965, 4, 1)));
            mac->findChild<TCurrencyEdit*>(u"dbcurGrossComp"_s)->SetValue(95000);
            mac->findChild<TCurrencyEdit*>(u"dbcurYOSEndOfYear"_s)->SetValue(20);
            mac->findChild<QCheckBox*>(u"dbchkERNonProfit"_s)->setChecked(true);
            mac->findChild<TCurrencyEdit*>(u"dbcurTotalEE403b"_s)->SetValue(60000);
            mac->findChild<TCurrencyEdit*>(u"dbcurEEOp403bDollar"_s)->SetValue(12000);
            mac->findChild<TCurrencyEdit*>(u"dbcurEE457Dollar"_s)->SetValue(6000);
            mac->findChild<TImageComboBox*>(u"dbicbCalcType"_s)->SetEditValue(static_cast<int>(mctBoth));
            ASSERT_EQ(mac->ErrorText(), QString());

            const QString pdf = PreviewReports(window, {u"1189"_s}, u"mac-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const char* expected : {"Varga", "Maximum Allowable Contribution", "403(b) Account", "457(b) Account",
                                         "$38,750", "$35,750", "2026"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
            window->FileMenu()->HideView();
            // Every report the calculator offers: no blank page, no picture
            // off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"mac-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
