// Every shipped template printed for a client of a real client database,
// through the catalogue, the main data module's pipelines, the template
// functions and the text books, and read back from the PDF.
#include "MasterdmTestSupport.h"

#include "core/AgentSetup.h"
#include "core/CmdLine.h"
#include "core/types/AnsiText.h"
#include "core/types/DateTime.h"
#include "database/MasterdmReports.h"
#include "database/SetupReportsClass.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ReportsDatabase.h"
#include "reports/ReportsRegistration.h"
#include "reports/dmLanguages.h"
#include "reports/tests/CatalogTestSupport.h"
#include "reports/tests/ReportPageChecks.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ShippedReportsRender : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        FDM = std::make_unique<TdmMaster>(*FDB);
        ASSERT_NE(FDM->AgentSetup(), nullptr);

        // Both support databases, built from the shipped text.
        const QString data = QFileInfo(ShippedReportsFolder()).absolutePath();
        ASSERT_FALSE(data.isEmpty());
        BuildReportsDatabase(data + "/reports", FSupport.filePath("KTWReports.FDB"));
        BuildLanguagesDatabase(data + "/languages", FSupport.filePath("KTWLanguages.FDB"));
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FreeMultilingual();
        FCatalogue = std::make_unique<TdmPELXPrint>();
        RegisterPassThroughFunctions(FFunctions);

        TAgentSetup::SetNameProvider([] { return TAgentName{"Carla", "Diaz"}; });
        TAgentSetup& agent = *FDM->AgentSetup();
        agent.SetPhone("503-555-0101");
        agent.SetFax("503-555-0199");
        agent.SetEMail("carla@example.com");

        const int id = InsertClient("Ann", "Lee", "Bob", "Lee");
        Exec(QString("update ClientInfo set Address = '12 Elm St', City = 'Salem', State = 'OR', Zip = '97301', "
                     "HomePhone = '555-2222' where Client_Id = %1")
                 .arg(id));
        InsertPerson(id, csClient, "DOB", "'1960-04-15'");
        InsertPerson(id, csSpouse, "DOB", "'1962-09-30'");
        FDM->LoadFile(id);
        FDM->Reports().BeforePrint();
        FDM->Reports().PreparePrint();
        FCatalogue->SetCoverTitle("Retirement Income Plan");
        FCatalogue->SetCoverSubTitle("Prepared for review");
    }

    void TearDown() override
    {
        FCatalogue.reset();
        FreeMultilingual();
        TAgentSetup::SetNameProvider({});
        SetCommandLineArgs({});
        MasterdmTest::TearDown();
    }

    // The report generated into aDocument.
    void Generate(int aReportID, TReportDocument& aDocument)
    {
        TDateTime revised = 0;
        const QByteArray json = FCatalogue->LoadDBReport(aReportID, revised);
        const QString id = QString::number(aReportID);
        TppReport report;
        LoadReportTemplate(json, report, id);
        std::vector<TppDataPipeline*> pipelines = FDM->Reports().Pipelines();
        pipelines.push_back(&FCatalogue->plReportCover());
        TppReportGenerator generator(report, id);
        generator.SetPipelines(pipelines);
        TReportScriptHost host(id, FFunctions);
        generator.SetEventHost(&host);
        generator.Generate(aDocument);
    }

    // The report printed to PDF and read back as text.
    QString Render(int aReportID)
    {
        const QString id = QString::number(aReportID);
        TReportDocument document;
        Generate(aReportID, document);
        const QString pdf = FSupport.filePath(id + ".pdf");
        WriteReportPdf(document, pdf);
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    QTemporaryDir FSupport;
    TraFunctionRegistry FFunctions;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

TEST_F(ShippedReportsRender, CoverPagesShowTheTitleClientAndAgent)
{
    for (int id : {1206, 1447})
    {
        SCOPED_TRACE(id);
        const QString text = Render(id);
        for (const char* expected :
             {"Retirement Income Plan", "Prepared for review", "Prepared for", "Ann", "Lee", "12 Elm St", "Prepared by",
              "Carla Diaz", "503-555-0101", "503-555-0199", "carla@example.com"})
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    }
}

TEST_F(ShippedReportsRender, CoverPageHidesWhatTheSettingsLeaveOut)
{
    FCatalogue->SetShowClientInfoOnCover(false);
    const QString text = Render(1206);
    EXPECT_TRUE(text.contains("Retirement Income Plan")) << text.toStdString();
    EXPECT_FALSE(text.contains("Prepared for\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("12 Elm St")) << text.toStdString();
    EXPECT_TRUE(text.contains("Carla Diaz")) << text.toStdString();
}

TEST_F(ShippedReportsRender, DisclosuresPagesHaveTheirTextFooterAndCopyright)
{
    for (int id : {1450, 1393})
    {
        SCOPED_TRACE(id);
        const QString text = Render(id);
        EXPECT_TRUE(text.contains("Page 1 of 1")) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QString("Copyright \u00A9 %1 Fenwold, Inc. All rights reserved.").arg(YearOf(Date()))))
            << text.toStdString();
        // The disclaimer's variables are replaced.
        EXPECT_FALSE(text.contains("<!")) << text.toStdString();
        EXPECT_GT(text.simplified().size(), 200) << text.toStdString();
    }
}

TEST_F(ShippedReportsRender, ClientInformationNamesTheHouseholdAndAgent)
{
    const QString text = Render(2000);
    for (const char* expected : {"Client Information", "Ann", "Bob", "4/15/1960", "9/30/1962", "12 Elm St", "555-2222",
                                 "Carla Diaz", "503-555-0101", "503-555-0199", "carla@example.com", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The spouse's column has its captions.
    EXPECT_EQ(text.count("Date of Birth"), 2) << text.toStdString();
}

// A single client has no spouse row: the spouse's name is null, and the
// "Spouse" heading stays hidden.
TEST_F(ShippedReportsRender, ClientInformationOfASingleClientShowsNoSpouseHeading)
{
    const int id = InsertClient("Cy", "Fox");
    InsertPerson(id, csClient, "DOB", "'1958-01-02'");
    FDM->LoadFile(id);
    FDM->Reports().BeforePrint();
    FDM->Reports().PreparePrint();
    const QString text = Render(2000);
    EXPECT_TRUE(text.contains("Cy")) << text.toStdString();
    EXPECT_TRUE(text.contains("1/2/1958")) << text.toStdString();
    EXPECT_FALSE(text.contains("Spouse")) << text.toStdString();
    // Nor the spouse column's captions: each person caption prints once.
    for (const char* caption : {"Date of Birth", "Current Age", "Retirement Age"})
        EXPECT_EQ(text.count(caption), 1) << caption << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression("\\bName\\b")), 2) << "the client's and the agent's\n"
                                                               << text.toStdString();
}

// Every shipped report that prints from the client file alone (covers,
// disclosures, client information; the client lists print from the
// database window's pipelines, the calculators' reports from theirs: the
// program's print tests check those pages), for a couple with the whole
// firm on file and for a single client whose agent has no address and no
// firm: no blank page, no picture off its page, and "N/A" in a sentence
// only where the firm is missing, which the print window asks about first.
TEST_F(ShippedReportsRender, EveryClientReportPrintsCleanlyForEitherHousehold)
{
    const int reports[] = {1206, 1447, 1393, 1450, 2000, 2001};
    TAgentSetup& agent = *FDM->AgentSetup();
    // The firm (name, address, phone, website) and the agent's address.
    const auto setAgent = [&agent](const QStringList& aFirm, const QStringList& aAddress) {
        agent.SetCompanyName(aFirm.value(0));
        agent.SetBDAddress(aFirm.value(1));
        agent.SetBDPhone(aFirm.value(2));
        agent.SetBDWebsite(aFirm.value(3));
        agent.SetAddress(aAddress.value(0));
        agent.SetCity(aAddress.value(1));
        agent.SetState(aAddress.value(2));
        agent.SetZip(aAddress.value(3));
    };
    const auto missingFirm = [&] {
        return TdmMasterReports::MissingDisclaimerFields(agent, dynamic_cast<TReportsSetup*>(FDM->ReportsSetup()));
    };
    setAgent({"Lee Planning", "1 Market Plaza, Springfield, IL  62701", "800-555-0100", "www.acme.example"},
             {"400 Harbor Way, Suite 12", "Salem", "OR", "97301"});
    FDM->Reports().PreparePrint();
    ASSERT_TRUE(missingFirm().isEmpty());
    for (int id : reports)
    {
        SCOPED_TRACE(id);
        TReportDocument document;
        Generate(id, document);
        EXPECT_EQ(ReportPageFaults(document), QStringList());
        // The covers name the agent's firm and address.
        if (id == 1206 || id == 1447)
        {
            QStringList texts;
            for (const TReportDrawOp& op : document.Page(0).Ops())
                texts << op.Text;
            const QString all = texts.join(u'\n');
            for (const char* expected : {"Lee Planning", "400 Harbor Way, Suite 12", "Salem, OR"})
                EXPECT_TRUE(all.contains(expected)) << expected << "\n" << all.toStdString();
        }
    }

    // One person, an agent without address and a firm left empty.
    const int single = InsertClient("Cy", "Fox");
    InsertPerson(single, csClient, "DOB", "'1958-01-02'");
    setAgent({}, {});
    FDM->LoadFile(single);
    FDM->Reports().BeforePrint();
    FDM->Reports().PreparePrint();
    ASSERT_FALSE(missingFirm().isEmpty());
    for (int id : reports)
    {
        TReportDocument document;
        Generate(id, document);
        EXPECT_EQ(ReportLayoutFaults(document), QStringList()) << id;
    }
}

// The checks themselves: each fault on a page made to have it, and none
// on a clean document.
TEST(ReportPageChecks, EachFaultIsFoundAndACleanReportPasses)
{
    const QFont font("DejaVu Sans", 10);
    auto footer = [&](TReportPage& aPage, int aNo) {
        aPage.AddText(QRectF(36, 750, 540, 12), QString("Page %1 of 3").arg(aNo), font);
        aPage.AddText(QRectF(36, 20, 540, 12), "Year by Year", font);
    };
    TReportDocument clean;
    for (int p = 1; p <= 3; ++p)
    {
        TReportPage& page = clean.AddPage();
        footer(page, p);
        page.AddText(QRectF(36, 100, 300, 12), QString("Row %1").arg(p * 10), font);
        // A label and a value right-aligned in a rectangle over the label's:
        // their letters stand apart.
        page.AddText(QRectF(36, 130, 200, 12), "Client's DOB", font);
        page.AddText(QRectF(36, 130, 540, 12), "9/12/1964", font, Qt::black, Qt::AlignRight | Qt::AlignTop);
        // A grid cell that holds "N/A" alone is no fault.
        page.AddText(QRectF(400, 100, 60, 12), "N/A", font);
    }
    clean.Page(0).AddImage(QRectF(0, 0, 612, 792), QImage(10, 10, QImage::Format_RGB32));
    EXPECT_EQ(ReportPageFaults(clean), QStringList());

    TReportDocument faulty;
    for (int p = 1; p <= 3; ++p)
        footer(faulty.AddPage(), p);
    faulty.Page(0).AddText(QRectF(36, 100, 540, 40), "Securities are offered through N/A, a broker-dealer.", font);
    faulty.Page(2).AddImage(QRectF(100, 700, 400, 300), QImage(10, 10, QImage::Format_RGB32));
    faulty.Page(2).AddText(QRectF(300, 100, 200, 30), "12 Elm St\nSalem, OR 97301", font);
    faulty.Page(2).AddText(QRectF(300, 112, 200, 14), "503-555-0101", font);
    EXPECT_EQ(ReportPageFaults(faulty),
              (QStringList{"page 1: \"through N/A\" in a sentence",
                           "page 2 is blank (nothing but what the pages around it repeat)",
                           "page 3: a picture at (100, 700, 400 x 300) is outside the page of 612 x 792",
                           "page 3: \"12 Elm St Salem, OR 97301\" and \"503-555-0101\" overlap"}));
}

TEST_F(ShippedReportsRender, ALongDisclaimerRunsOverPagesWithPageXOfY)
{
    auto* settings = dynamic_cast<TReportsSetup*>(FDM->ReportsSetup());
    ASSERT_NE(settings, nullptr);
    QString text;
    for (int i = 1; i <= 90; ++i)
        text += QString("Paragraph %1: past results do not promise future ones, and every projection here rests on "
                        "the assumptions shown with it.\r\n\r\n")
                    .arg(i);
    settings->SetUseDefaultPageDisclaimer(false);
    settings->SetCustomPageDisclaimerText(StringToAnsi(text));
    FDM->Reports().PreparePrint();

    const QString pdfText = Render(1450);
    const int pages = pdfText.count('\f');
    ASSERT_GE(pages, 3) << pdfText.toStdString();
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(pdfText.contains(QString("Page %1 of %2").arg(page).arg(pages))) << page;
    // Nothing of the text is lost at the page breaks.
    for (int i = 1; i <= 90; ++i)
        EXPECT_TRUE(pdfText.contains(QString("Paragraph %1:").arg(i))) << i;
}

}   // namespace
