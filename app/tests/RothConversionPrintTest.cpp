// The Roth conversion calculator in the real program: its button on the
// Home ribbon opens it for a new client, the agent enters the account and a
// conversion over three years, and File > Print previews its comparison and
// year-by-year reports, whose PDF (read back with pdftotext) holds the
// client, the inputs and the projected values.
#include "PrintPageTestSupport.h"

#include "calculators/ui/RothConversion.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "reports/ui/tests/PrintGenerateTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class RothConversionPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(RothConversionPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsReportsForANewClient)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Ingeborg"_s, u"Halvorsen"_s);
            QToolButton* button = RibbonButton(window, u"Roth Convert"_s);
            ASSERT_TRUE(button);
            auto* roth = OpenCalculator<TfrmCalcRothConversion>(window, button);
            ASSERT_TRUE(roth);
            TfrmRothConversion& working = roth->Working();
            roth->findChild<TDateEdit*>(u"dteDOB"_s)->SetDate(QDateToDateTime(QDate(1964, 9, 12)));
            roth->findChild<TCurrencyEdit*>(u"curActValue"_s)->SetValue(240000);
            roth->findChild<TImageComboBox*>(u"icbConvertTimePeriod"_s)->SetEditValue(1);
            roth->findChild<TSpinEdit*>(u"spnConvertYears"_s)->SetValue(3);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !working.RecalculationPending(); }, 10000));
            ASSERT_TRUE(working.Calcs().Errors().isEmpty()) << working.Calcs().Errors().join(u'\n').toStdString();
            EXPECT_EQ(working.Calcs().YearsToConvert(), 3);
            const QString future = FormatCurrencyText(working.Calcs().TotalFutureConverted().ToDouble(), 0);

            const QString pdf = PreviewReports(window, {u"1312"_s, u"1314"_s}, u"roth-conversion-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            EXPECT_TRUE(text.contains(u"Halvorsen"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Roth Conversion: Comparison of Options"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"$240,000"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"9/12/1964"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(future)) << future.toStdString() << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(u"Dec-2056"_s)) << text.toStdString();
            // The storyboard's pictures (the charts are lines and text).
            EXPECT_GE(PdfImageCount(pdf), 2);
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"roth-conversion-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
