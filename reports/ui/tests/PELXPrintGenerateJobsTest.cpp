// The print window's output jobs on a real client database, offscreen: a
// calculator that prints its own series of reports through PrintReport
// (one job, or one PDF file per report in a chosen folder), and the file
// name proposed for the PDF.
#include "MasterdmTestSupport.h"
#include "PrintGenerateTestSupport.h"
#include "PrintTestSupport.h"
#include "PrintWindowTestSupport.h"

#include "core/AgentSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "database/MasterdmReports.h"
#include "database/SetupReportsClass.h"
#include "platform/report/ReportFunctions.h"
#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ReportsDatabase.h"
#include "reports/ReportsRegistration.h"
#include "reports/dmLanguages.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PELXPrintOutputs.h"
#include "reports/ui/PrintFilesDir.h"
#include "reports/ui/PrinterSettings.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A calculator that prints its own series: each name of Series is one
// report; with OneFilePerReport each is its own job written to a file of
// that name in the print directory, else all form one job.
class TSeriesPrintable : public TTestPrintable
{
public:
    bool GetCustomHandlePrinting() override { return true; }
    bool GetPrintMultipleFiles() override { return MultipleFiles; }
    void HandleCustomPrinting(QObject* Sender, bool aPreview, bool& aCancel) override
    {
        Calls << QStringLiteral("HandleCustomPrinting:%1").arg(aPreview);
        auto* window = dynamic_cast<TfrmPELXPrint*>(Sender);
        if (!window)
            return;
        for (int i = 0; i < Series.size() && !aCancel; ++i)
        {
            if (MultipleFiles)
            {
                window->SetStartPrintJob(true);
                window->SetEndPrintJob(true);
                window->SetReportFileName(window->PrintDirectory() + Series[i]);
            }
            else
            {
                window->SetStartPrintJob(i == 0);
                window->SetEndPrintJob(i == Series.size() - 1);
            }
            window->PrintReport(Series[i], false, aCancel);
        }
    }

    bool MultipleFiles = false;
    QStringList Series;
};

class PELXPrintGenerateJobs : public TPrintWindowTest
{
protected:
    // The print request from aCalculator with its client report selected.
    void RequestClientReport(TfrmPELXPrintable& aCalculator)
    {
        ASSERT_TRUE(PrintReports(*FWindow, FHost, &aCalculator));
        TPrintNode* node = FWindow->Tree().FindByID("2000");
        ASSERT_NE(node, nullptr);
        if (!node->IsSelected())
            FWindow->ToggleReport(node);
        FWindow->SetCoverPage(false);
        FWindow->SetSaveToArchive(false);
    }
};

TEST_F(PELXPrintGenerateJobs, ACalculatorsSeriesOfReportsFormsOneOutputJob)
{
    // The size of one report of the choice, printed the ordinary way.
    TTestPrintable plain;
    RequestClientReport(plain);
    FWindow->Preview();
    ASSERT_TRUE(FWindow->PreviewVisible()) << FHost.FUi.Errors.join('\n').toStdString();
    const int single = PdfPageSizes(SavePdf(FWindow->PreviewPdf(), FOut.filePath("single.pdf"))).size();
    ASSERT_GT(single, 0);

    TSeriesPrintable series;
    series.Series = {"first", "second", "third"};
    RequestClientReport(series);
    FHost.Published.clear();
    FWindow->Preview();
    EXPECT_TRUE(FHost.FUi.Errors.isEmpty()) << FHost.FUi.Errors.join('\n').toStdString();
    // The calculator was asked instead of the window's own generation, and
    // the three reports were published once, together.
    EXPECT_TRUE(series.Calls.contains("HandleCustomPrinting:1")) << series.Calls.join(',').toStdString();
    EXPECT_EQ(series.Calls.count("BeforePrint"), 1);
    EXPECT_EQ(series.Calls.count("AfterPrint"), 1);
    EXPECT_EQ(FHost.Published.size(), 1);
    ASSERT_TRUE(FWindow->PreviewVisible());
    const QString path = SavePdf(FWindow->PreviewPdf(), FOut.filePath("job.pdf"));
    EXPECT_EQ(PdfPageSizes(path).size(), 3 * single);
    EXPECT_EQ(PdfFileText(path).count("Ann"), 3 * PdfFileText(FOut.filePath("single.pdf")).count("Ann"));
}

TEST_F(PELXPrintGenerateJobs, ACalculatorLearnsThePrintableSizeOfItsSelectedReport)
{
    // The client report's page: Letter, portrait, half-inch margins.
    struct TCase
    {
        const char* Name;
        const char* ID;
        bool Selected;
        double Height;
        double Width;
    };
    const TCase cases[] = {
        {"selected", "2000", true, 10, 7.5},
        {"listed but not selected", "2000", false, -1, -1},
        {"not listed", "4711", false, -1, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTestPrintable plain;
        plain.InfoID = c.ID;
        RequestClientReport(plain);
        if (!c.Selected)
            if (TPrintNode* node = FWindow->Tree().FindByID("2000"); node && node->IsSelected())
                FWindow->ToggleReport(node);
        // Another report keeps the choice printable.
        if (!c.Selected)
            if (TPrintNode* other = FWindow->Tree().FindByID("1393"); other && !other->IsSelected())
                FWindow->ToggleReport(other);
        FWindow->Preview();
        EXPECT_EQ(plain.Info.Selected, c.Selected);
        EXPECT_DOUBLE_EQ(plain.Info.PrintableHeight, c.Height);
        EXPECT_DOUBLE_EQ(plain.Info.PrintableWidth, c.Width);
    }
}

TEST_F(PELXPrintGenerateJobs, MultiFileOutputWritesOneFilePerReportIntoTheChosenFolder)
{
    TSeriesPrintable series;
    series.MultipleFiles = true;
    series.Series = {"Lee Income", "Lee Assets"};
    RequestClientReport(series);
    QTemporaryDir folder;
    FHost.Folder = folder.path();
    FWindow->UpdateSelectedOutput(trooPDF);
    FWindow->PrintToPdf();
    EXPECT_TRUE(FHost.FUi.Errors.isEmpty()) << FHost.FUi.Errors.join('\n').toStdString();
    EXPECT_TRUE(FHost.ShownFileTypes);
    EXPECT_FALSE(FHost.ShownTypes.isEmpty());
    EXPECT_TRUE(FHost.Proposed.isEmpty()) << "no save dialog";
    EXPECT_EQ(FWindow->PrintDirectory(), folder.path() + "/");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Lee Assets.pdf", "Lee Income.pdf"}));
    EXPECT_TRUE(PdfFileText(folder.filePath("Lee Assets.pdf")).contains("Ann"));
    EXPECT_EQ(FHost.Published.size(), 2);

    // A cancelled folder dialog prints nothing.
    FHost.Folder.clear();
    series.Calls.clear();
    FWindow->PrintToPdf();
    EXPECT_FALSE(series.Calls.contains("HandleCustomPrinting:0"));
    EXPECT_EQ(FHost.Published.size(), 2);

    // A calculator that writes one file goes through the save dialog.
    TTestPrintable plain;
    RequestClientReport(plain);
    FWindow->PrintToPdf();
    EXPECT_EQ(FHost.Proposed.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(FOut.filePath("Lee.pdf")));
}

// A calculator whose reports may not be opened after saving.
class TNoOpenPrintable : public TTestPrintable
{
public:
    bool GetSupportsOpenPDFReport() override { return false; }
};

TEST_F(PELXPrintGenerateJobs, TheAfterPdfChoiceActsOnTheSavedFileAndIsStoredWhenTheWindowCloses)
{
    struct TCase
    {
        const char* Name;
        bool Supported;
        TAfterCreatePDFAction Choice;
        const char* Opened;   // "file", "folder" or ""
        TAfterCreatePDFAction Stored;
    };
    const TCase cases[] = {
        {"take no action", true, acpaNone, "", acpaNone},
        {"open the PDF", true, acpaOpenFile, "file", acpaOpenFile},
        {"open its folder", true, acpaOpenFolder, "folder", acpaOpenFolder},
        {"a calculator that cannot open it", false, acpaOpenFile, "", acpaNone},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ReportsSettings().SetAfterCreatePDFAction(c.Choice);
        FWindow = std::make_unique<TfrmPELXPrint>(FHost);
        EXPECT_EQ(FWindow->AfterCreatePDFAction(), c.Choice);
        TTestPrintable supporting;
        TNoOpenPrintable refusing;
        RequestClientReport(c.Supported ? static_cast<TTestPrintable&>(supporting) : refusing);
        FHost.Opened.clear();
        FWindow->UpdateSelectedOutput(trooPDF);
        // PELX_PRINT_PDF_PNG names a picture of the window with the PDF
        // output chosen, to look at.
        if (const QString png = qEnvironmentVariable("PELX_PRINT_PDF_PNG"); !png.isEmpty())
        {
            FWindow->show();
            QTest::qWait(300);
            FWindow->grab().save(png);
        }
        FWindow->PrintToFile();
        ASSERT_TRUE(QFileInfo::exists(FHost.PdfName)) << FHost.FUi.Errors.join('\n').toStdString();
        const QString opened = QString(c.Opened) == "file"     ? FHost.PdfName
                               : QString(c.Opened) == "folder" ? QFileInfo(FHost.PdfName).absolutePath()
                                                               : QString();
        EXPECT_EQ(FHost.Opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        ReportsSettings().SetAfterCreatePDFAction(acpaOpenFolder == c.Stored ? acpaNone : acpaOpenFolder);
        FWindow.reset();
        EXPECT_EQ(ReportsSettings().AfterCreatePDFAction(), c.Stored);
        QFile::remove(FHost.PdfName);
    }
}

TEST(PrintDefaultFileName, NamesTheFileAfterTheClientByTheChosenMethod)
{
    struct TCase
    {
        TReportDefaultFileNaming Method;
        bool UseImportID;
        const char* ImportID;
        const char* First;
        const char* Last;
        const char* Expected;
    };
    const TCase cases[] = {
        {rdfnFirstLast, false, "", "Ann", "Lee", "Ann Lee"},
        {rdfnFirstLast, true, "X-9", "Ann", "Lee", "Ann Lee"},
        {rdfnLastFirstID, false, "X-9", "Ann", "Lee", "Lee Ann 42"},
        {rdfnLastFirstID, true, "X-9", "Ann", "Lee", "Lee Ann X-9"},
        {rdfnLastFirstID, true, "", "Ann", "Lee", "Lee Ann 42"},
        {rdfnLastFirstID, true, "  ", "Ann", "Lee", "Lee Ann 42"},
        {rdfnFirstLastID, false, "", "Ann", "Lee", "Ann Lee 42"},
        {rdfnIDLastFirst, true, "X-9", "Ann", "Lee", "X-9 Lee Ann"},
        {rdfnIDLastFirst, false, "", "", "Lee", "42 Lee"},
        // Characters a file name may not hold are removed.
        {rdfnLastFirstID, false, "", "Ann (Jr.)", "O'Lee/Smith", "OLeeSmith Ann Jr. 42"},
        {rdfnLastFirstID, true, "A:B?C*", "Ann", "Lee", "Lee Ann ABC"},
        {rdfnFirstLast, false, "", "", "", "Ann  Bob Lee"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Expected);
        TReportFileNameClient client;
        client.FirstName = c.First;
        client.LastName = c.Last;
        client.ImportID = c.ImportID;
        client.ClientID = 42;
        client.Name = QString::fromUtf8(c.First).isEmpty() ? QStringLiteral("Ann & Bob Lee")
                                                           : QStringLiteral("%1 %2").arg(c.First, c.Last);
        EXPECT_EQ(DefaultReportFileName(c.Method, c.UseImportID, client), c.Expected);
    }
}

TEST(ProposedReportFileName, ClientCalculatorAndDay)
{
    const QDate day(2026, 6, 15);
    struct TCase
    {
        const char* Client;
        const char* Calculator;
        QDate Date;
        const char* Expected;
    };
    const TCase cases[] = {
        {"Lee Ann 12", "Required Minimum Distribution", day, "Lee Ann 12 - Required Minimum Distribution - 2026-06-15"},
        {"Ann & Bob Lee", "72(t) Distributions", day, "Ann Bob Lee - 72t Distributions - 2026-06-15"},
        {"Lee Ann 12", "", day, "Lee Ann 12 - 2026-06-15"},
        {"", "Debt Analyzer", day, "Debt Analyzer - 2026-06-15"},
        {"Lee Ann 12", "Tax Deferral", QDate(), "Lee Ann 12 - Tax Deferral"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ProposedReportFileName(c.Client, c.Calculator, c.Date), c.Expected) << c.Expected;
}

TEST_F(PELXPrintGenerateJobs, PrintToFileProposesTheClientsFileNameWhenReportsAreNamedAutomatically)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    Exec(QStringLiteral("update ClientInfo set ImportID = 'IMP7' where Client_ID = %1").arg(FClient));
    TTestPrintable plain;
    RequestClientReport(plain);
    ReportsSettings().SetDefaultFileNameMethod(rdfnLastFirstID);
    ReportsSettings().SetDefaultNameUseImportID(true);
    ReportsSettings().SetAutoNameReports(false);
    FHost.PdfName.clear();
    FWindow->PrintToFile();
    ReportsSettings().SetAutoNameReports(true);
    FWindow->PrintToFile();
    ReportsSettings().SetDefaultNameUseImportID(false);
    FWindow->PrintToFile();
    // The client (the name shown unless reports are named automatically),
    // the calculator and the day.
    EXPECT_EQ(FHost.Proposed,
              (QStringList{"Ann Lee - Client Data - 2026-06-15", "Lee Ann IMP7 - Client Data - 2026-06-15",
                           QStringLiteral("Lee Ann %1 - Client Data - 2026-06-15").arg(FClient)}));
}

}   // namespace
