// The MAC worksheets report (1189) from the shipped catalogue, printed for a
// client of a real client database through the data module's pipelines and
// read back from the PDF.
#include "CatalogueReportTestSupport.h"

#include "calculators/MEAdm.h"
#include "calculators/MEASetup.h"
#include "core/Config.h"
#include "database/DBQuery.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from one client already loaded and calculated for 2026, so a test only has to
// render a report or change an input and calculate again. The reports read their data through the
// pipelines of FDM, so what they print is the state left by the last Calculate.
class MEAReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the lines below use its FClientPersonID, FClientID
        // and FDB.
        CatalogueReportTest::SetUp();
        // Written before LoadClient so that the loaded client is 61 at the end of 2026. That age
        // earns the 11,250 catch-up: 24,500 + 3,000 for long service + 11,250 gives the $38,750
        // expected of the 403(b), and 24,500 + 11,250 the $35,750 of the 457(b).
        Exec(QString("update PersonInfo set DOB = '1965-04-01', RetireAge = 65 where Person_Id = %1")
                 .arg(FClientPersonID));
        FDM = std::make_unique<TdmMEA>(*FDB);
        FDM->LoadClient(FClientID);
        TMEAInfo& info = FDM->Info();
        info.CalcType_ID = mctBoth;
        info.EmployerNonProfit = true;
        info.YOSAtEndOfThisYear = 20;
        info.EETotalOp403b = Currency(60000);
        info.EEThisYearOp403bDollar = Currency(12000);
        info.EEThisYear457Dollar = Currency(6000);
        FDM->SetAnnualGrossComp(Currency(95000));
        // Above the 150,000 threshold of 2026, which brings the "designated Roth" wording into the
        // worksheets.
        FDM->SetPriorYearFICAWages(Currency(160000));
        FDM->SetMEAYear(2026);
        FDM->Calculate();
    }

    void TearDown() override
    {
        // FDM was built on the base's database object, so it goes before the base tears that down.
        FDM.reset();
        CatalogueReportTest::TearDown();
    }

    std::unique_ptr<TdmMEA> FDM;
};

}   // namespace

TEST_F(MEAReports, TheCatalogueListsTheWorksheetsUnderTheType2002MAC)
{
    // The lists are compared element by element, so the order in which the query returns the
    // reports matters as well as their numbers.
    QList<int> ids;
    FCatalogue->CheckConnected();
    ForEachRow(FCatalogue->ibConn(), TdmPELXPrint::GetDefaultReportListSQL(1, false), {{"ReportType", "2002MAC"}},
               [&](const TDBRow& aRow) { ids << aRow.Int(0); });
    EXPECT_EQ(ids, (QList<int>{1189, 1190, 1411}));
}

TEST_F(MEAReports, TheWorksheetsPrintEveryLineOfBothPlans)
{
    // Problems met while rendering are collected here and joined into the failure message; the
    // text checks below run even when there are some.
    QStringList faults;
    const QString text = Render(1189, FDM->Pipelines(), "mac", nullptr, nullptr, nullptr, &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    for (const char* expected :
         {"Maximum Allowable Contribution", "403(b) & 457 Contribution Limits", "2026", "403(b) Account",
          "402(g)(7) Limitation on Voluntary Contributions", "Remaining 403(b) Maximum Allowable Contribution",
          "$38,750", "457(b) Account", "Remaining 457(b) Maximum Allowable Contribution", "$35,750",
          "designated Roth"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // In the pipeline a heading carries the number "0.", so a printed line that begins with it,
    // after optional blanks, means the report did not suppress it.
    EXPECT_FALSE(text.contains(QRegularExpression(u"(^|\n)\\s*0\\."_s))) << "a heading prints no line number\n"
                                                                        << text.toStdString();
}

TEST_F(MEAReports, TheUnused457ReportListsEveryYearOfTheHistory)
{
    // From 1999: the limit of the years before 2002 is capped at a quarter
    // of compensation (24,000 -> 6,000 of the 8,000 limit).
    TMEAInfo& info = FDM->Info();
    info.Start457Year = 1999;
    // A "Comp" entry gives a year's compensation and a "Year" entry its contribution. SetUp has
    // already calculated without this history, hence the second Calculate below.
    info.Historic457Contrib = u"Comp1999=24000\nYear2000=8000\nYear2024=20000"_s;
    FDM->Calculate();
    QStringList faults;
    const QString text = Render(1411, FDM->Pipelines(), "mac-457", nullptr, nullptr, nullptr, &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    for (const char* expected : {"Unused 457(b) Contributions", "1999", "$24,000", "$6,000", "2001", "2025", "N/A",
                                 "Compensation", "Unused"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(MEAReports, TheClientInformationPrintsTheInputsAndTheSignatureBlocksOnlyWhenChosen)
{
    RegisterMEASetup();
    TMEASetup* setup = GetConfigAs<TMEASetup>(QString::fromLatin1(MEASetupKey));
    ASSERT_NE(setup, nullptr);
    struct Case
    {
        bool Include;
    };
    for (const Case c : {Case{true}, Case{false}})
    {
        // Set before each rendering, with no new Calculate in between: the report picks the option
        // up when it prints.
        setup->SetIncludeSignatureBlocks(c.Include);
        QStringList faults;
        const QString text =
            Render(1190, FDM->Pipelines(), c.Include ? "mac-info-signed" : "mac-info", nullptr, nullptr, nullptr, &faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        for (const char* expected : {"MAC Client Information", "$95,000", "My Maximum Allowable Contribution has been",
                                     "my own tax and legal advisors"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(u"Client Signature"_s), c.Include) << text.toStdString();
        EXPECT_EQ(text.contains(u"Financial Representative Signature"_s), c.Include) << text.toStdString();
    }
    // The setup object comes from the registered configuration and not from the fixture, so the
    // option is put back for whatever runs next.
    setup->SetIncludeSignatureBlocks(true);
}
