#pragma once
// The print window on a real client database: the shipped catalogue and
// texts built into a support folder, a client with a birth date loaded into
// the main data module, the report data prepared, and the window printing
// to the "PDF File" printer in a temporary folder.
#include "MasterdmTestSupport.h"
#include "PrintHostTestSupport.h"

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
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrinterSettings.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

class TPrintWindowTest : public MasterdmTest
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
        ASSERT_TRUE(FSupport.isValid());
        ASSERT_TRUE(FCustom.isValid());
        ASSERT_TRUE(FOut.isValid());
        BuildReportsDatabase(ShippedReportsFolder(), FSupport.filePath("KTWReports.FDB"));
        BuildLanguagesDatabase(QFileInfo(ShippedReportsFolder()).absolutePath() + "/languages",
                               FSupport.filePath("KTWLanguages.FDB"));
        AddCustomReports();
        SetCommandLineArgs({"/SupportPath:" + FSupport.path(), "/CustomReports:" + FCustom.path()});
        FreeMultilingual();
        FCatalogue = std::make_unique<TdmPELXPrint>();
        static bool registered = false;
        if (!registered)
        {
            RegisterPassThroughFunctions(GetReportFunctions());
            registered = true;
        }
        TAgentSetup::SetNameProvider([] { return TAgentName{"Carla", "Diaz"}; });
        // The firm the disclaimer names, whole: nothing prints as "N/A".
        TAgentSetup& agent = *FDM->AgentSetup();
        agent.SetCompanyName("Lee Planning");
        agent.SetBDAddress("1 Market Plaza, Springfield, IL  62701");
        agent.SetBDPhone("800-555-0100");
        agent.SetBDWebsite("www.acme.example");

        FClient = InsertClient("Ann", "Lee", "Bob", "Lee");
        InsertPerson(FClient, csClient, "DOB", "'1960-04-15'");
        FDM->LoadFile(FClient);
        FDM->Reports().BeforePrint();
        FDM->Reports().PreparePrint();

        FHost.ClientID = FClient;
        FHost.ClientName = "Ann Lee";
        FHost.DB = FDB.get();
        FHost.CataloguePtr = FCatalogue.get();
        FHost.Pipelines = FDM->Reports().Pipelines();
        FHost.PdfName = FOut.filePath("Lee.pdf");
        FWindow = std::make_unique<TfrmPELXPrint>(FHost);
        FWindow->resize(1100, 700);
        FWindow->SetMainPrinter(PdfFilePrinterName, FOut.filePath("printed.pdf"));
    }

    void TearDown() override
    {
        FWindow.reset();
        FCatalogue.reset();
        FreeMultilingual();
        TAgentSetup::SetNameProvider({});
        SetCommandLineArgs({});
        MasterdmTest::TearDown();
    }

    // Writes the test's own report list files into FCustom (none here).
    virtual void AddCustomReports() {}

    TReportsSetup& ReportsSettings() { return *dynamic_cast<TReportsSetup*>(FDM->ReportsSetup()); }

    QTemporaryDir FSupport;
    QTemporaryDir FCustom;
    QTemporaryDir FOut;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
    TTestPrintHost FHost;
    std::unique_ptr<TfrmPELXPrint> FWindow;
    int FClient = 0;
};
