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
            TDBAccess& db = window->DBAccess();
            const int id = db.GeneratorValue("GEN_CLIENT_ID", 1);
            db.Exec("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) values (:id, :f, :l, 'F')",
                    {{"id", id}, {"f", u"Orsolya"_s}, {"l", u"Brandvold"_s}});
            window->LoadClientFile(id);

            // The Home ribbon's button.
            QToolButton* button = nullptr;
            for (QToolButton* b : window->findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->iconText() == u"RMD"_s)
                    button = b;
            ASSERT_TRUE(button) << "no ribbon button";
            // The only calculator whose key tip begins with R: shortened.
            EXPECT_EQ(button->property("KeyTip").toString(), u"R"_s);
            // Enabled once the splash screen has gone.
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
            button->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->MDIArea()->ChildCount() == 1; }, 10000))
                << FUi.Errors.join(u"\n"_s).toStdString() << FUi.Messages.join(u"\n"_s).toStdString();
            auto* rmd = dynamic_cast<TfrmRMDCalculator*>(window->MDIArea()->ActiveChild());
            ASSERT_TRUE(rmd);
            ASSERT_TRUE(QTest::qWaitFor([&] { return rmd->PrintAvailable(); }, 10000));
            rmd->findChild<TDateEdit*>(u"dtedbDOB"_s)->SetDate(QDateToDateTime(QDate(1951, 4, 2)));
            rmd->findChild<TDateEdit*>(u"dbBenesDOB"_s)->SetDate(QDateToDateTime(QDate(1953, 9, 30)));
            rmd->findChild<TCurrencyEdit*>(u"dbcurAccountValue"_s)->SetValue(100000);
            const QString currentRMD = rmd->dmRMD().Summary().CurrentRMD;
            EXPECT_EQ(currentRMD, u"$4,065"_s);   // 100,000 / 24.6 at 75

            window->RequestPrint();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return window->PrintWindow() && window->PrintWindow()->isVisible(); }, 10000));
            TfrmPELXPrint* print = window->PrintWindow();
            for (const char* id : {"1300", "1301"})
            {
                TPrintNode* report = print->Tree().FindByID(id);
                ASSERT_TRUE(report) << id;
                if (!report->IsSelected())
                    print->ToggleReport(report);
            }
            auto* preview = print->findChild<QPushButton*>("btnGeneratePreview");
            ASSERT_TRUE(preview && preview->isEnabled());
            QTest::mouseClick(preview, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return print->PreviewVisible(); }, 60000));
            const QString pdf = SavePdf(print->PreviewPdf(), FDir.filePath(u"rmd.pdf"_s));
            // A copy for a person to look at, when a folder is named for it.
            if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
                QFile::copy(pdf, folder + u"/rmd-reports.pdf"_s);
            const QString text = PdfFileText(pdf);
            EXPECT_TRUE(text.contains(u"Brandvold"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Required Minimum Distribution"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(currentRMD)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"$100,000"_s)) << text.toStdString();
            // The chart, as a picture with its mask (report 1300).
            EXPECT_EQ(PdfImageCount(pdf), 2);
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
