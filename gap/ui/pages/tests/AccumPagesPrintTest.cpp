// The Account Accumulation and Accounts at Retirement pages' reports from
// the shipped catalogue, printed for the engine tests' household as the
// print window prints them: the pages made over the gap report module
// (whose pipelines then carry theirs), BeforePrint, and every chart the
// report asks for drawn by the page itself; read back from the PDF, where
// the charts' own words (legend, axis, the first-retirement caption) are
// text too.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "../../../../engine/driver/tests/HouseholdFixture.h"

#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/pages/DBCalcAccountRetireValues.h"
#include "gap/ui/pages/DBCalcActAccumValues.h"
#include "GapPageTestSupport.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace accumpagesprint {

// Prints catalogue reports through one gap page and searches the words of the finished PDF. SetUp
// registers the page classes, then builds the household and the module over its calcs; MakePage
// makes the page over that module and fills it for printing. Render joins the module's pipelines
// with the master's, has the page draw each requested chart and returns the PDF's text. MakePage
// has to run before Render, because the graphics callback draws with FPage.
class AccumPagesPrint : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        RegisterGapPagesAndSettings({RegisterDBCalcAccountRetireValues, RegisterDBCalcActAccumValues});
        FHome = std::make_unique<THouseholdFixture>();
        FModule = std::make_unique<TdmDBCalcs>(FHome->Calcs(), FMaster.get());
    }
    void TearDown() override
    {
        // Reverse of SetUp: the page was made over the module and the household's calcs, so it
        // goes first, and the registrations are freed only when no page is left.
        FPage.reset();
        FModule.reset();
        FHome.reset();
        FreeGapPagesAndSettings();
        CatalogueReportTest::TearDown();
    }
    void MakePage(const QString& aClass)
    {
        FPage = MakeGapPage<TfrmDBCalcBaseFrame>(aClass, FHome->Calcs(), FModule.get());
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1100, 650);
        FPage->UpdateDisplay(pasDisplay);
        FPage->BeforePrint(nullptr, {});
        EXPECT_TRUE(FPage->ReportPipelines().empty()) << "the gap module hands the page's pipelines on";
    }
    // The report with the page's own charts; the names asked for in aGraphics.
    QString Render(int aReportID, QStringList& aGraphics)
    {
        TDateTime revised = 0;
        const QByteArray json = FCatalogue->LoadDBReport(aReportID, revised);
        const QString id = QString::number(aReportID);
        TppReport report;
        LoadReportTemplate(json, report, id);
        TppReportGenerator generator(report, id);
        // The page's pipelines arrive inside the module's list, which is why MakePage expects the
        // page's own list to be empty. Only the master's have to be added here.
        std::vector<TppDataPipeline*> pipelines = FModule->Pipelines();
        const std::vector<TppDataPipeline*> master = FMaster->Reports().Pipelines();
        pipelines.insert(pipelines.end(), master.begin(), master.end());
        generator.SetPipelines(pipelines);
        TReportScriptHost host(id);
        generator.SetEventHost(&host);
        // Called while Generate runs, so it must be set before that. A name is recorded before the
        // page draws it, so the caller sees the full list of requests even when a drawing fails.
        generator.OnGetReportGraphics = [&](TPELXReportGraphics& aList) {
            for (int i = 0; i < aList.Count(); ++i)
            {
                aGraphics << aList[i]->ChartName();
                EXPECT_TRUE(FPage->GetReportGraphic(*aList[i])) << aList[i]->ChartName().toStdString();
            }
        };
        TReportDocument document;
        generator.Generate(document);
        EXPECT_EQ(ReportPageFaults(document), QStringList()) << aReportID;
        const QString pdf = FSupport.filePath(u"gap-page-"_s + id + u".pdf"_s);
        WriteReportPdf(document, pdf);
        // When the variable names a folder, a copy of the PDF is kept there. QFile::copy does not
        // overwrite, so an earlier copy has to be removed first.
        if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
        {
            QFile::remove(folder + u"/gap-page-"_s + id + u".pdf"_s);
            QFile::copy(pdf, folder + u"/gap-page-"_s + id + u".pdf"_s);
        }
        // Each run of whitespace becomes one space, so a phrase is still found when a line break
        // falls between its words.
        return PdfText(pdf).simplified();
    }

    std::unique_ptr<THouseholdFixture> FHome;
    std::unique_ptr<TdmDBCalcs> FModule;
    std::unique_ptr<TfrmDBCalcBaseFrame> FPage;
};

TEST_F(AccumPagesPrint, TheAccumulationChartPrintsWithItsAccountsAndTheFirstRetirement)
{
    MakePage(u"TframeActAccumulationValues"_s);
    auto* page = static_cast<TframeActAccumulationValues*>(FPage.get());
    QStringList graphics;
    const QString text = Render(1441, graphics);
    EXPECT_EQ(graphics, QStringList{u"Gap_Accumulation"_s});
    for (const QString& line : {u"Retirement Gap: Account Accumulation Chart"_s, u"Projected Value of Account(s)"_s,
                                u"Client's Retirement"_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    // Guards the loop below, which would pass without checking anything if the page had no
    // accounts.
    ASSERT_GT(page->dmAccumActs().Acts().Count(), 2);
    for (int i = 0; i < page->dmAccumActs().Acts().Count(); ++i)
        EXPECT_TRUE(text.contains(page->dmAccumActs().Acts().Items(i)->Name()));

    // The table lists the same accounts.
    QStringList none;
    // A second report from the same prepared page. It must ask for no chart, so the callback
    // leaves the list empty.
    const QString table = Render(1440, none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(table.contains(page->dmAccumActs().Acts().Items(0)->Name())) << table.toStdString();
}

TEST_F(AccumPagesPrint, TheAccountsAtRetirementPrintTheChartAndEveryBalance)
{
    MakePage(u"TfrmAccountValuesAtRetirement"_s);
    auto* page = static_cast<TfrmAccountValuesAtRetirement*>(FPage.get());
    page->lrbChartTypeBar->setChecked(true);
    QStringList graphics;
    const QString text = Render(1442, graphics);
    EXPECT_EQ(graphics, QStringList{u"Gap_AccountValues"_s});
    const TAccountRetireValues& values = page->dmAccountValues().Values();
    ASSERT_GE(values.Points.size(), 3U);
    EXPECT_TRUE(text.contains(values.SubTitle)) << text.toStdString();
    // Name and balance are searched for as one string, so a balance printed after some other
    // account's name does not count.
    for (const TAccountRetireValue& p : values.Points)
        EXPECT_TRUE(text.contains(p.Name + u' ' + FormatCurrencyText(p.Balance.ToDouble(), 0))) << p.Name.toStdString();
    EXPECT_TRUE(text.contains(u"Total "_s + FormatCurrencyText(values.Total.ToDouble(), 0)));
}

}   // namespace accumpagesprint
