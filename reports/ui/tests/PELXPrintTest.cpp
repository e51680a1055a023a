// The print window on a real client database and reports database,
// offscreen: the print request shows the tree; Preview, Print, PDF and the
// archive come from one generation; cancel and errors leave nothing behind.
#include "MasterdmTestSupport.h"
#include "PrintTestSupport.h"
#include "PrintWindowTestSupport.h"

#include "core/AgentSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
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
#include "reports/tests/CatalogTestSupport.h"
#include "reports/ui/ArchiveViewer.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrinterSettings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include "reports/ui/ReportViewerFrame.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString PdfText(const QByteArray& aPdf, const QString& aFolder)
{
    const QString path = aFolder + "/text.pdf";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(aPdf);
    file.close();
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QString FileText(const QString& aPath)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", aPath, "-"});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

class PELXPrintTest : public TPrintWindowTest
{
protected:
    // A second category for the client report, through a custom list.
    void AddCustomReports() override
    {
        QFile::copy(ShippedReportsFolder() + "/templates/2000.json", FCustom.filePath("Household.json"));
        QFile ini(FCustom.filePath("KTWReportsTest.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Household\nFile=Household.json\nName=Household Summary\n");
        ini.close();
    }

    void Request() { ASSERT_TRUE(PrintReports(*FWindow, FHost, &FPrintable)); }

    // Selects the client report of the first category.
    void SelectClientReport()
    {
        TPrintNode* node = FWindow->Tree().FindByID("2000");
        ASSERT_NE(node, nullptr);
        if (!node->IsSelected())
            FWindow->ToggleReport(node);
    }

    int ArchiveRows() { return Value("select count(*) from ReportArchive").toInt(); }

    TTestPrintable FPrintable{"DAT", "Client Data"};
};

TEST_F(PELXPrintTest, ThePrintRequestShowsTheTreeOfBothCategories)
{
    Request();
    EXPECT_EQ(FPrintable.Calls.first(), "PreparePrint");
    QAbstractItemModel* tree = FWindow->TreeView()->model();
    ASSERT_EQ(tree->rowCount(), 1);
    const QModelIndex calc = tree->index(0, 0);
    auto child = [tree](const QModelIndex& aParent, int aRow) { return tree->index(aRow, 0, aParent); };
    auto check = [](const QModelIndex& aIndex) { return aIndex.data(Qt::CheckStateRole).value<Qt::CheckState>(); };
    EXPECT_EQ(calc.data().toString(), "Client Data");
    ASSERT_EQ(tree->rowCount(calc), 3);
    EXPECT_EQ(child(calc, 0).data().toString(), "Client Information");
    EXPECT_EQ(child(calc, 1).data().toString(), "Client Lists");
    EXPECT_EQ(child(calc, 2).data().toString(), "Household");
    // The required disclaimer first in each category, then the reports (the
    // catalogue's own disclosure page of the category last).
    ASSERT_EQ(tree->rowCount(child(calc, 0)), 3);
    EXPECT_EQ(child(child(calc, 0), 2).data().toString(), "Client Information Disclosures");
    EXPECT_EQ(child(child(calc, 0), 0).data().toString(), "Disclosures");
    EXPECT_EQ(check(child(child(calc, 0), 0)), Qt::Checked);
    EXPECT_EQ(child(child(calc, 0), 1).data().toString(), "Client Information");
    EXPECT_EQ(check(child(child(calc, 0), 1)), Qt::Unchecked);
    EXPECT_EQ(child(child(calc, 2), 1).data().toString(), "Household Summary");
    EXPECT_TRUE(FWindow->DisclaimerErrors().isEmpty());
    EXPECT_EQ(FHost.CloseRequests, 0);
    ASSERT_NE(FWindow->CoverReport(), nullptr);
    // The selected disclaimers are portrait: so is the automatic cover.
    EXPECT_EQ(FWindow->CoverReport()->ReportID(), "1206");

    // A window that refuses to prepare shows nothing.
    TfrmPELXPrint other(FHost);
    TTestPrintable refusing;
    refusing.Prepare = false;
    EXPECT_FALSE(PrintReports(other, FHost, &refusing));
    EXPECT_EQ(other.TreeView()->model()->rowCount(), 0);
}

TEST_F(PELXPrintTest, TheReportsPrintedAreTickedAgainNextTime)
{
    Request();
    TPrintNode* node = FWindow->Tree().FindByID("2000");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->IsSelected());
    SelectClientReport();
    // Ticked but not printed: not remembered.
    Request();
    node = FWindow->Tree().FindByID("2000");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->IsSelected());
    SelectClientReport();
    FWindow->SetSaveToArchive(false);
    FWindow->Preview();
    ASSERT_TRUE(FWindow->PreviewVisible()) << FHost.FUi.Errors.join('\n').toStdString();
    Request();
    node = FWindow->Tree().FindByID("2000");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsSelected());
}

TEST_F(PELXPrintTest, PreviewShowsAPdfWithTheClientsName)
{
    Request();
    SelectClientReport();
    FWindow->SetCoverPage(true);
    FWindow->Preview();
    EXPECT_TRUE(FHost.FUi.Errors.isEmpty()) << FHost.FUi.Errors.join('\n').toStdString();
    ASSERT_TRUE(FWindow->PreviewVisible());
    // PELX_PRINT_PNG names a picture of the window to look at.
    if (const QString png = qEnvironmentVariable("PELX_PRINT_PNG"); !png.isEmpty())
    {
        FWindow->show();
        QTest::qWait(300);
        FWindow->grab().save(png);
    }
    const QString text = PdfText(FWindow->PreviewPdf(), FOut.path());
    EXPECT_TRUE(text.contains("Ann")) << text.toStdString();
    EXPECT_TRUE(text.contains("Lee")) << text.toStdString();
    EXPECT_TRUE(text.contains("Client Information")) << text.toStdString();
    EXPECT_TRUE(text.contains("Client Data")) << "cover title\n" << text.toStdString();
    EXPECT_EQ(FWindow->GenerationCount(), 1);
    EXPECT_EQ(FPrintable.Calls.count("BeforePrint"), 1);
    EXPECT_EQ(FPrintable.Calls.count("AfterPrint"), 1);
    // Previewing alone archives nothing and logs no report.
    EXPECT_EQ(ArchiveRows(), 0);
    EXPECT_EQ(Value("select count(*) from ReportLogInfo").toInt(), 0);
}

TEST_F(PELXPrintTest, PrintAfterPreviewReusesTheRenderingAndArchivesItOnce)
{
    Request();
    SelectClientReport();
    ASSERT_TRUE(FWindow->SaveToArchive());
    FWindow->Preview();
    ASSERT_TRUE(FWindow->PreviewVisible());
    FWindow->Print();
    FWindow->Print();
    EXPECT_TRUE(FHost.FUi.Errors.isEmpty()) << FHost.FUi.Errors.join('\n').toStdString();
    EXPECT_EQ(FWindow->GenerationCount(), 1);
    EXPECT_EQ(ArchiveRows(), 1);
    EXPECT_EQ(Value("select Calculator from ReportArchive").toString(), "Client Data");
    const QString printed = FileText(FOut.filePath("printed.pdf"));
    EXPECT_TRUE(printed.contains("Ann")) << printed.toStdString();
    // The print-event log is written when the window is left.
    FWindow->BeginClose();
    EXPECT_EQ(Value("select count(*) from PrintEventLog").toInt(), 1);
}

TEST_F(PELXPrintTest, PrintToThePdfPrinterAndToAFileWithoutPreview)
{
    Request();
    SelectClientReport();
    FWindow->SetSaveToArchive(false);
    FWindow->SetCopies(2);
    FWindow->Print();
    EXPECT_TRUE(FHost.FUi.Errors.isEmpty()) << FHost.FUi.Errors.join('\n').toStdString();
    const QString printed = FileText(FOut.filePath("printed.pdf"));
    EXPECT_TRUE(printed.contains("Ann")) << printed.toStdString();
    EXPECT_EQ(printed.count("Client Information") >= 2, true) << "two copies\n" << printed.toStdString();
    EXPECT_EQ(ArchiveRows(), 0);
    // A report log row for the client's report type.
    EXPECT_EQ(Value("select ReportType from ReportLogInfo").toString(), "DAT");

    // The PDF reuses the same rendering, and the window says where it went.
    auto* saved = FWindow->findChild<QLabel*>("lblSavedPdf");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isHidden());
    FWindow->PrintToFile();
    EXPECT_EQ(FWindow->GenerationCount(), 1);
    EXPECT_TRUE(FileText(FOut.filePath("Lee.pdf")).contains("Ann"));
    EXPECT_FALSE(saved->isHidden());
    EXPECT_EQ(saved->text(), "The report was saved as " + QDir::toNativeSeparators(FOut.filePath("Lee.pdf")));
    // Another choice of reports forgets it.
    FWindow->ToggleReport(FWindow->Tree().FindByID("2000"));
    EXPECT_TRUE(saved->isHidden());
}

TEST_F(PELXPrintTest, CancelPublishesNothingAndLogsNothing)
{
    Request();
    SelectClientReport();
    FPrintable.CancelInBeforePrint = true;
    FPrintable.OnCancel = [this] { FWindow->CancelPrint(); };
    FWindow->Print();
    EXPECT_TRUE(FWindow->PrintCancelled());
    EXPECT_TRUE(FPrintable.CancelSeen);
    EXPECT_FALSE(FWindow->PreviewVisible());
    EXPECT_FALSE(FWindow->Outputs().HasPdf());
    EXPECT_FALSE(FWindow->Outputs().HasArchive());
    EXPECT_FALSE(QFile::exists(FOut.filePath("printed.pdf")));
    EXPECT_TRUE(FHost.Published.isEmpty());
    EXPECT_EQ(ArchiveRows(), 0);
    EXPECT_EQ(Value("select count(*) from ReportLogInfo").toInt(), 0);
    FWindow->BeginClose();
    EXPECT_EQ(Value("select count(*) from PrintEventLog").toInt(), 0);
    EXPECT_EQ(FPrintable.Calls.count("AfterPrint"), 1);
}

TEST_F(PELXPrintTest, AFileThatCannotBeWrittenIsNamedAndTheOtherOutputsAreDone)
{
    Request();
    SelectClientReport();
    FHost.PdfName = FOut.filePath("missing/folder/Lee.pdf");
    FWindow->PrintToFile();
    ASSERT_EQ(FHost.FUi.Errors.size(), 1);
    EXPECT_TRUE(FHost.FUi.Errors[0].startsWith("Unable to Save Report to PDF|"));
    EXPECT_TRUE(FHost.FUi.Errors[0].contains("missing/folder/Lee.pdf")) << FHost.FUi.Errors[0].toStdString();
    // No word of a file saved.
    EXPECT_TRUE(FWindow->findChild<QLabel*>("lblSavedPdf")->isHidden());
    // The archive row of the same publication is still written, whole.
    EXPECT_EQ(ArchiveRows(), 1);
    EXPECT_FALSE(FWindow->GeneratingReport());
    EXPECT_TRUE(FWindow->TreeView()->isEnabled());
}

TEST_F(PELXPrintTest, ATemplateThatCannotBeOpenedIsNamedAndNothingIsArchived)
{
    Request();
    ASSERT_TRUE(QFile::remove(FCustom.filePath("Household.json")));
    TPrintNode* node = FWindow->Tree().FindByID("Household.json");
    ASSERT_NE(node, nullptr);
    FWindow->ToggleReport(node);
    FWindow->Print();
    ASSERT_EQ(FHost.FUi.Errors.size(), 1);
    EXPECT_TRUE(FHost.FUi.Errors[0].contains("Household.json")) << FHost.FUi.Errors[0].toStdString();
    EXPECT_EQ(FPrintable.Calls.count("AfterPrint"), 1);
    EXPECT_EQ(ArchiveRows(), 0);
    EXPECT_EQ(Value("select count(*) from ReportLogInfo").toInt(), 0);
    EXPECT_FALSE(FWindow->GeneratingReport());
    EXPECT_TRUE(FWindow->TreeView()->isEnabled());
    // The window is usable again: the other report prints.
    FWindow->ToggleReport(node);
    SelectClientReport();
    FWindow->Preview();
    EXPECT_TRUE(FWindow->PreviewVisible());
}

TEST_F(PELXPrintTest, WithoutTheDisclaimerPageACategoryWithoutItsOwnIsReportedAndTheWindowAsksToClose)
{
    ReportsSettings().SetDisclaimerPageInclusion(dpoDoNotShow);
    Request();
    // The catalogue ships a disclosure page for the client report's
    // category; the custom list's category has none.
    ASSERT_EQ(FWindow->DisclaimerErrors().size(), 1);
    EXPECT_EQ(FWindow->DisclaimerErrors()[0], "No disclaimer/disclosure report found for reports in Household.");
    EXPECT_TRUE(QTest::qWaitFor([this] { return FHost.CloseRequests == 1; }, 5000));
    ASSERT_EQ(FHost.FUi.Errors.size(), 1);
    EXPECT_TRUE(FHost.FUi.Errors[0].startsWith("Disclaimer Report(s) not Found|"));
    EXPECT_FALSE(FWindow->TreeView()->isEnabled());
}

}   // namespace

// What a print archives is what the archive viewer lists, shows and
// deletes: the row as the print window writes it, read back and inflated.
TEST_F(PELXPrintTest, APrintedReportIsListedShownAndDeletedInTheArchiveViewer)
{
    Request();
    SelectClientReport();
    ASSERT_TRUE(FWindow->SaveToArchive());
    FWindow->Print();
    ASSERT_EQ(ArchiveRows(), 1);
    const int archived = Value("select ReportArchive_Id from ReportArchive").toInt();

    TfrmArchiveViewer viewer(nullptr, *FDB, [this] { return FClient; });
    viewer.LoadArchiveList();
    auto* load = viewer.findChild<QTimer*>("tmrInternalLoadArchiveList");
    auto* focus = viewer.findChild<QTimer*>("tmrFocusReport");
    ASSERT_TRUE(load && focus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !load->isActive() && !focus->isActive(); }, 5000));

    ASSERT_EQ(viewer.Rows().size(), 1u);
    EXPECT_EQ(viewer.Rows()[0].Calculator, "Client Data");
    ASSERT_NE(viewer.FocusedRow(), nullptr);
    EXPECT_EQ(viewer.FocusedRow()->ArchiveID, archived);
    ASSERT_TRUE(viewer.Viewer()->HasDocument());
    EXPECT_GE(viewer.Viewer()->PageCount(), 1);
    QFile shown(FOut.filePath("shown.pdf"));
    ASSERT_TRUE(shown.open(QIODevice::WriteOnly));
    shown.write(viewer.Viewer()->PDF());
    shown.close();
    const QString text = FileText(shown.fileName());
    EXPECT_TRUE(text.contains("Ann")) << text.toStdString();

    viewer.DeleteFocusedArchive();
    EXPECT_EQ(ArchiveRows(), 0);
    EXPECT_TRUE(viewer.Rows().empty());
}

// Before a disclaimer prints "N/A" in its legal sentences, the window names
// the firm's fields the agent has not entered; once they are entered, the
// note goes and the page prints them.
TEST_F(PELXPrintTest, TheWindowNamesTheFirmsFieldsTheDisclaimerWouldPrintAsNA)
{
    TAgentSetup& agent = *FDM->AgentSetup();
    agent.SetCompanyName("Lee Planning");
    agent.SetBDAddress("");
    agent.SetBDPhone("");
    agent.SetBDWebsite("");
    FDM->Reports().PreparePrint();
    Request();
    auto* note = FWindow->findChild<QLabel*>("lblDisclaimerFields");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "The disclaimer will print \"N/A\" for Address, Phone Number, Website: enter them on the "
                            "Agent settings page.");

    // Printing or saving asks first; the safe answer prints nothing.
    SelectClientReport();
    FWindow->SetSaveToArchive(false);
    FWindow->Print();
    ASSERT_EQ(FHost.FUi.Questions.size(), 1u);
    const TUiQuestion& asked = FHost.FUi.Questions[0];
    EXPECT_EQ(asked.Caption, "Firm Details Missing");
    EXPECT_EQ(asked.Text, "The disclaimer names your firm's Address, Phone Number, Website, but the Agent settings "
                          "leave them empty, so the report would print \"N/A\" in their places.\n\nPrint the report "
                          "anyway?");
    EXPECT_EQ(asked.DefaultButton, mbNo);
    EXPECT_FALSE(QFile::exists(FOut.filePath("printed.pdf")));
    FWindow->PrintToFile();
    EXPECT_EQ(FHost.FUi.Questions.size(), 2u);
    EXPECT_TRUE(FHost.Proposed.isEmpty()) << "no save dialog";
    EXPECT_FALSE(QFile::exists(FOut.filePath("Lee.pdf")));
    // "Print Anyway" prints, with the "N/A" the agent agreed to.
    FHost.FUi.Answers.push_back(mrYes);
    FWindow->PrintToFile();
    const QString saved = FileText(FOut.filePath("Lee.pdf"));
    EXPECT_TRUE(saved.contains("N/A")) << saved.toStdString();

    agent.SetBDAddress("1 Market Plaza, Springfield, IL  62701");
    agent.SetBDPhone("800-555-0100");
    agent.SetBDWebsite("www.acme.example");
    Request();
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(note->text(), "");
    // A whole firm prints unasked.
    const std::size_t questions = FHost.FUi.Questions.size();
    SelectClientReport();
    FWindow->Print();
    EXPECT_EQ(FHost.FUi.Questions.size(), questions);
    EXPECT_TRUE(QFile::exists(FOut.filePath("printed.pdf")));
}

namespace {

// A calculator with print options of its own: a box it makes again when the
// print window has freed the last one with its group; or none at all.
class TOptionsPrintable : public TTestPrintable
{
public:
    using TTestPrintable::TTestPrintable;
    bool GetHasPrintConfig() override { return HasConfig; }
    void ConfigPrintOptions(TLayoutGroup* aGroup) override
    {
        ++Configured;
        if (!Fills)
            return;
        if (!Box)
            Box = new QCheckBox(QStringLiteral("Print the Details"));
        Box->setObjectName(QStringLiteral("chkPrintDetails"));
        aGroup->Add(Box);
    }
    bool HasConfig = true;
    bool Fills = true;
    int Configured = 0;
    QPointer<QCheckBox> Box;
};

}   // namespace

TEST_F(PELXPrintTest, ACalculatorsPrintOptionsAreItsOwnGroupEachTimeAndAnEmptyOneIsHidden)
{
    struct Case
    {
        const char* Name;
        bool HasConfig;
        bool Fills;
        bool Shown;
    };
    for (const Case& c : {Case{"options", true, true, true}, Case{"none asked", false, true, false},
                          Case{"asked, left empty", true, false, false}})
    {
        SCOPED_TRACE(c.Name);
        TOptionsPrintable printable{"DAT", "Client Data"};
        printable.HasConfig = c.HasConfig;
        printable.Fills = c.Fills;
        // Twice: the second print window's group is made anew, with the
        // calculator's new box in it.
        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE(round);
            ASSERT_TRUE(PrintReports(*FWindow, FHost, &printable));
            QApplication::processEvents();
            auto* options = FWindow->findChild<TLayoutGroup*>(QStringLiteral("lgAppConfig"));
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(options->isVisibleTo(FWindow.get()), c.Shown);
            EXPECT_EQ(printable.Configured, c.HasConfig ? round : 0);
            const QList<TLayoutGroup*> groups = options->findChildren<TLayoutGroup*>();
            EXPECT_EQ(groups.size(), c.HasConfig ? 1 : 0);
            if (c.Shown)
            {
                ASSERT_EQ(groups.size(), 1);
                EXPECT_EQ(groups[0]->Caption(), QStringLiteral("Client Data Options"));
                ASSERT_FALSE(printable.Box.isNull());
                EXPECT_EQ(printable.Box->parentWidget(), groups[0]);
                EXPECT_TRUE(printable.Box->isVisibleTo(FWindow.get()));
            }
        }
    }
}
