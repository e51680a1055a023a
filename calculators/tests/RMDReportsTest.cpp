// The RMD reports 1300 and 1301 from the shipped catalogue, printed for a
// client of a real client database through the data module's pipelines
// and read back from the PDF.
#include "CatalogTestSupport.h"
#include "CatalogueReportTestSupport.h"
#include "DataModuleTestSupport.h"
#include "RMDTestSupport.h"

#include "calculators/RMDdm.h"
#include "core/CmdLine.h"
#include "database/DBQuery.h"

#include <QTemporaryDir>

namespace {

class RMDReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        Exec(QString("update PersonInfo set DOB = '1951-05-01', RetireAge = 62 where Person_Id = %1")
                 .arg(FClientPersonID));
        Exec(QString("update PersonInfo set DOB = '1957-08-01' where Person_Id = %1").arg(FSpousePersonID));

        FDM = std::make_unique<TdmRMD>(*FDB, FAccount, FSetup);
        FDM->LoadClient(FClientID);
        FDM->Info().ActValue = Currency(100000);
        FDM->Info().YTDDistributions = Currency(1000);
        FDM->RefreshCalculations();
        // The rows the window prepares.
        FDM->Prompts().Add(QString("Client Data"));
        FDM->Prompts().Add("Retirement Age", "62");
        FDM->Prompts().Add(QString("Account Information"));
        FDM->Prompts().Add(RMDBalanceCaption(), "$100,000");
        const TRMDSummary& s = FDM->Summary();
        FDM->QuickCalcs().Add(QString("Personal Information"));
        FDM->QuickCalcs().Add("Age at End of Year", "Life Expectancy Age");
        FDM->QuickCalcs().Add("Client", s.ClientsAge, s.ClientsLifeExpectAge);
        FDM->QuickCalcs().Add("Beneficiary", s.BenesAge, s.BenesLifeExpectAge);
        FDM->QuickCalcs().Add(QString("Required Minimum Distributions (RMD)"));
        FDM->QuickCalcs().Add(s.RMDFirstYearLabel, s.CurrentRMD, "");
        FDM->QuickCalcs().Add(s.RemainingDistributionLabel, s.RemainingDistribution, "");
        FDM->PreparePrint();
    }

    void TearDown() override
    {
        FDM.reset();
        CatalogueReportTest::TearDown();
    }

    // The report from the catalogue printed to PDF and read back as text;
    // aGraphics receives the names of the graphics the report asked for.
    QString Render(int aReportID, QStringList* aGraphics = nullptr)
    {
        return CatalogueReportTest::Render(aReportID, FDM->Pipelines(), "rmd", aGraphics);
    }

    TFixedClock FClock{RMDTestToday()};
    TRMDSetup FSetup{nullptr};
    TRMDAccount FAccount;
    std::unique_ptr<TdmRMD> FDM;
};

}   // namespace

TEST_F(RMDReports, TheCatalogueListsBothUnderTheTypeRMD)
{
    QList<int> ids;
    FCatalogue->CheckConnected();
    ForEachRow(FCatalogue->ibConn(), TdmPELXPrint::GetDefaultReportListSQL(1, false), {{"ReportType", "RMD"}},
               [&](const TDBRow& aRow) { ids << aRow.Int(0); });
    EXPECT_EQ(ids, (QList<int>{1300, 1301}));
}

TEST_F(RMDReports, TheSummaryPrintsTheRMDTheInputsAndTheChart)
{
    QStringList graphics;
    const QString text = Render(1300, &graphics);
    EXPECT_EQ(graphics, QStringList{"imgRMDChart"});
    for (const char* expected :
         {"Required Minimum Distribution", "Total Required Minimum Distribution (RMD) this Year", "$4,065",
          "RMD Remaining this Year", "$3,065", "Personal Information", "Age at End of Year", "75 Years", "Client Data",
          "Retirement Age", "Balances as of 12/31/2025", "$100,000", "Required Minimum Distributions (RMDs) generally",
          "PELX calculations", "Page 1 of"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // Each figure prints once: this year's RMD comes with the quick
    // calculations, the remaining RMD (the row they leave out) after them.
    EXPECT_EQ(text.count("Total Required Minimum Distribution (RMD) this Year"), 1) << text.toStdString();
    EXPECT_EQ(text.count("RMD Remaining this Year"), 1) << text.toStdString();
    EXPECT_EQ(text.count("$4,065"), 1) << text.toStdString();
    EXPECT_EQ(text.count("Required Minimum Distributions (RMD)"), 1) << text.toStdString();
    EXPECT_LT(text.indexOf("Total Required Minimum Distribution (RMD) this Year"),
              text.indexOf("RMD Remaining this Year"));
}

TEST_F(RMDReports, TheYearByYearTablePrintsEveryYear)
{
    const QString text = Render(1301);
    for (const char* expected :
         {"Year by Year", "BOY Balance", "EOY Balance", "Client", "2026", "24.6", "$100,000", "$4,065", "Page 1 of"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    const TRMDYearRow& last = FDM->Years().back();
    EXPECT_TRUE(text.contains(QString::number(last.Year))) << text.toStdString();
}
