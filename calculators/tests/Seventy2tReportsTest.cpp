// The 72(t) report 1152 from the shipped catalogue, printed through the
// print data module's pipelines and read back from the PDF.
#include "CatalogTestSupport.h"
#include "CatalogueReportTestSupport.h"
#include "DataModuleTestSupport.h"

#include "calculators/Seventy2tSetup.h"
#include "calculators/Seventy2tdm.h"
#include "core/types/Clock.h"
#include "database/DBQuery.h"

namespace {

class Seventy2tReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        FDM = std::make_unique<Tdm72t>(*FDB);
        FDM->LoadClient(FClientID);
        FDM->Info().ActValue = Currency(412500);
        FDM->Info().DistValue = Currency(400000);
        FDM->Info().IntRate = 2.98;
        ApplyInputs(FCalc, FDM->Info(), EncodeDate(1976, 1, 1));
        FPrint = std::make_unique<Tdm72tPrint>(FCalc, FSetup, FDM->Info());
    }

    void TearDown() override
    {
        FPrint.reset();
        FDM.reset();
        CatalogueReportTest::TearDown();
    }

    QString Render(QStringList* aGraphics = nullptr, int* aPages = nullptr)
    {
        FPrint->PreparePrint();
        return CatalogueReportTest::Render(1152, FPrint->Pipelines(), "seventy2t", aGraphics, aPages);
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    T72tSetup FSetup{nullptr};
    TSeventy2Calc FCalc;
    std::unique_ptr<Tdm72t> FDM;
    std::unique_ptr<Tdm72tPrint> FPrint;
};

}   // namespace

TEST_F(Seventy2tReports, TheCatalogueListsItUnderTheType72T)
{
    QList<int> ids;
    FCatalogue->CheckConnected();
    ForEachRow(FCatalogue->ibConn(), TdmPELXPrint::GetDefaultReportListSQL(1, false), {{"ReportType", "72T"}},
               [&](const TDBRow& aRow) { ids << aRow.Int(0); });
    EXPECT_EQ(ids, (QList<int>{1152}));
}

TEST_F(Seventy2tReports, TheReportPrintsTheInputsTheThreeMethodsAndTheChartOnOnePage)
{
    QStringList graphics;
    int pages = 0;
    const QString text = Render(&graphics, &pages);
    EXPECT_EQ(graphics, QStringList{"img72tChart"});
    EXPECT_EQ(pages, 1);
    for (const QString& expected :
         {QString("72(t) Distributions"), QString("Date of Birth"), QString("1/1/1976"), QString("$412,500"),
          QString("$400,000"), QString("2.98%"), QString("Annuitized"), QString("Amortized"),
          QString("Divided by Life Expectancy"), Seventy2tMoneyText(FCalc.DistAnnuitized().ToDouble()),
          Seventy2tMoneyText(FCalc.DistAmortized().ToDouble()), Seventy2tMoneyText(FCalc.DistByLifeExpect().ToDouble()),
          QString("Single Life Table"), QString("whichever is later."), QString("Consult your own tax advisor"),
          QString("annuity factor 22.1075 at 2.98%"), QString("36.20 years at age 50"),
          QString("Page 1 of 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Within the ceiling, no warning; the methods' description only on request.
    EXPECT_FALSE(text.contains("above the maximum")) << text.toStdString();
    EXPECT_FALSE(text.contains("recalculated every year")) << text.toStdString();
}

TEST_F(Seventy2tReports, ARateAboveTheCeilingAndTheDescriptionOfTheMethodsPrint)
{
    FDM->Info().IntRate = 6.5;
    ApplyInputs(FCalc, FDM->Info(), EncodeDate(1976, 1, 1));
    FSetup.SetShowCalcExplainInReport(true);
    const QString text = Render();
    // Both come before the disclosure, which still prints whole.
    const qsizetype note = text.indexOf("above the maximum");
    const qsizetype explain = text.indexOf("recalculated every year");
    EXPECT_GE(note, 0) << text.toStdString();
    EXPECT_GE(explain, 0) << text.toStdString();
    EXPECT_LT(std::max(note, explain), text.indexOf("This calculation is provided")) << text.toStdString();
    EXPECT_TRUE(text.contains("or making any such")) << text.toStdString();
}
