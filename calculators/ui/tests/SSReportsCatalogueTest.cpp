// The Social Security reports of the shipped catalogue, printed for a small
// couple through the report data module's pipelines and read back from the
// PDF: each report's figures as checked by hand, on one page where they fit;
// and the scenarios the agent picks on the scenarios page, several or one,
// printed as picked and laid out cleanly.
#include "CatalogTestSupport.h"
#include "CatalogueReportTestSupport.h"
#include "DataModuleTestSupport.h"
#include "PrintPipelineTestSupport.h"

#include "calculators/SSReporting.h"
#include "calculators/tests/SSReportTestCouple.h"
#include "calculators/ui/SSBasePage.h"
#include "calculators/ui/SSCalcScenarios.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "database/DBQuery.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSSettings.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Draws every picture it is asked for: a frame with the image's name, so
// that a report shows where its charts go.
class TFramePicturePage : public TfrmBaseSS
{
public:
    using TfrmBaseSS::TfrmBaseSS;
    QStringList Drawn;
    bool GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios&, int aIndex, QImage& aGraphic) override
    {
        Drawn << u"%1:%2"_s.arg(aImageName).arg(aIndex);
        QPainter painter(&aGraphic);
        painter.setPen(QPen(Qt::darkBlue, 4));
        painter.drawRect(aRect.adjusted(2, 2, -2, -2));
        return true;
    }
};

class SSReportsCatalogue : public CatalogueReportTest, public TSSReportCouple
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        FreshSSReportSettings();
        SaveBothEarly();
        Save(u"Client only"_s, {new TSSAction(ssaFile, EncodeDate(2031, 1, 1), 1800, 0)}, {});
        FPage = new TFramePicturePage(nullptr, &Data, nullptr);
        FPages.Add(FPage);
        FReports = std::make_unique<TdmSSReporting>(nullptr, &Data, Calcs.get(), SSPagePictures(&FPages));
        FReports->SetDisclosureText(u"These figures are estimates of the benefits the Social Security "
                                    "Administration may pay."_s);
        FReports->PreparePrint();
        FReports->BeforePrint(nullptr, [](const QVariant&, TPELXReportInfo& aInfo) {
            aInfo.Found = aInfo.Selected = true;
            aInfo.PrintableWidth = 7.5;
        });
    }

    void TearDown() override
    {
        FReports.reset();
        FPages.Clear();
        FreeConfig();
        CatalogueReportTest::TearDown();
    }

    QString Render(int aReportID, int* aPages = nullptr, std::vector<TppLayoutPage>* aLayout = nullptr)
    {
        return CatalogueReportTest::Render(aReportID, FReports->Pipelines(), u"social-security"_s, nullptr, aPages,
                                           aLayout);
    }

    TBaseSSForms FPages;
    TFramePicturePage* FPage = nullptr;
    std::unique_ptr<TdmSSReporting> FReports;
};

TEST_F(SSReportsCatalogue, TheCatalogueListsThemInTheWindowsDefaultOrder)
{
    QList<int> ids;
    FCatalogue->CheckConnected();
    ForEachRow(FCatalogue->ibConn(), TdmPELXPrint::GetDefaultReportListSQL(1, false),
               {{"ReportType", "SOCIALSECURITY"}}, [&](const TDBRow& aRow) { ids << aRow.Int(0); });
    EXPECT_EQ(ids, (QList<int>{1386, 1387, 1392, 1389, 1388, 1400, 1401, 1391, 1394}));
}

TEST_F(SSReportsCatalogue, EachReportPrintsItsFigures)
{
    struct
    {
        int ID;
        QStringList Texts;
        int Pages;   // 0: not checked
    } const cases[] = {
        {1386,
         {u"Understanding Social Security"_s, u"Deciding on a Social Security Strategy"_s,
          u"Ann's FRA is 67y; Bob's FRA is 67y"_s, u"Highest Lifetime Income"_s},
         1},
        {1387,
         {u"Data and Calculations"_s, u"COLA Method"_s, u"No Inflation"_s, u"Date of Birth"_s, u"6/15/1963"_s,
          u"2/10/1964"_s, u"Projected Benefit at FRA"_s, u"$2,000"_s, u"$600"_s, u"Full Retirement Age (FRA)"_s,
          u"Ann"_s, u"Bob"_s},
         1},
        // Both early: her 42 payments of $1,500.
        {1392,
         {u"Both early"_s, u"Client only"_s, u"total distribution of $63,000"_s, u"Claiming Steps"_s,
          u"file a standard application resulting in a benefit of $1,500"_s},
         0},
        {1389, {u"Scenario Comparison"_s, u"Income by Scenario"_s, u"Cumulative Cash Flow by Scenario"_s}, 1},
        {1388,
         {u"Pre-Retirement Deduction"_s, u"the annual limit is $24,480"_s, u"the annual limit is $65,160"_s,
          u"Taxation"_s, u"$32,000"_s, u"Combined Income"_s},
         1},
        // 2030: her $18,000 and his $7,200; 2031 adds "Client only" $21,600.
        {1400,
         {u"Year"_s, u"Ages"_s, u"Both early"_s, u"2030"_s, u"$18,000"_s, u"$7,200"_s, u"$21,600"_s,
          u"Accumulated Totals:"_s, u"$54,000"_s},
         1},
        {1401, {u"Accumulated Social Security Income"_s, u"$31,200"_s, u"$56,400"_s, u"$105,000"_s}, 1},
        {1391,
         {u"Average Indexed Monthly Earnings (AIME)"_s, u"Widow"_s, u"See Full Retirement Age."_s, u"www.ssa.gov."_s},
         0},
        {1394, {u"Social Security Disclosure"_s, u"These figures are estimates"_s}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ID);
        int pages = 0;
        const QString text = Render(c.ID, &pages);
        // pdftotext may break a long sentence across lines and gives the
        // ligatures as such.
        const QString flat = text.simplified().replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s);
        for (const QString& expected : c.Texts)
            EXPECT_TRUE(flat.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        if (c.Pages > 0)
            EXPECT_EQ(pages, c.Pages) << text.toStdString();
    }
}

TEST_F(SSReportsCatalogue, AMonthlyGridRepeatsItsHeadersOnEveryPage)
{
    GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey))->Compare().GridMode = gmMonthly;
    FReports->BeforePrint(nullptr, [](const QVariant&, TPELXReportInfo& aInfo) {
        aInfo.Found = aInfo.Selected = true;
        aInfo.PrintableWidth = 7.5;
    });
    // Bob is paid from March 2029 to February 2039: 120 months.
    ASSERT_EQ(FReports->IncomeGridData().Count(), 120);
    for (const int id : {1400, 1401})
    {
        SCOPED_TRACE(id);
        int pages = 0;
        const QString text = Render(id, &pages);
        EXPECT_EQ(pages, 3);
        EXPECT_EQ(text.count(u"Both early"_s), 3) << text.toStdString();
        for (const QString& month : {u"Mar 2029"_s, u"Feb 2039"_s})
            EXPECT_TRUE(text.contains(month)) << month.toStdString();
    }
}

// Every caption of a grid's header strips and of its totals row is as wide
// as its column and starts where the column starts; an underline spans its
// caption less a small margin on either side. The cells are laid out in
// columns of their own widths, so a caption left at its designed width is
// clipped or spills into its neighbour.
TEST_F(SSReportsCatalogue, GridCaptionsSpanTheirColumns)
{
    const TSSIncomeGridReportRecords& income = FReports->IncomeGridData();
    const TSSAccumGridReportRecords& accum = FReports->AccumGridData();
    struct
    {
        int ID;
        QString Caption;
        QString Underline;   // empty: none
        const TSSGridReportColumns& Cells;
    } const cases[] = {
        {1400, u"dbtHeader"_s, u"linHeader"_s, income.HeaderCells()},
        {1400, u"dbtSubHeader"_s, u"linSubHeader"_s, income.SubHeaders},
        {1400, u"dbtFooter"_s, {}, income.Footers},
        {1401, u"dbtHeader"_s, u"linHeader"_s, accum.HeaderCells()},
    };
    // Each report once: the page as laid out.
    std::map<int, TppLayoutPage> printed;
    for (const int id : {1400, 1401})
    {
        std::vector<TppLayoutPage> layout;
        int pages = 0;
        Render(id, &pages, &layout);
        ASSERT_EQ(pages, 1) << id;
        printed[id] = layout.front();
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(u"%1 %2"_s.arg(c.ID).arg(c.Caption).toStdString());
        // The couple's grids have cells of several widths, not all of them
        // the designed one, or a caption left at that width would pass.
        ASSERT_GT(c.Cells.Count(), 2);
        bool unlikeTheDesign = false;
        for (int i = 0; i < c.Cells.Count(); ++i)
            unlikeTheDesign = unlikeTheDesign || std::abs(c.Cells[i]->Width - 1.0) > 0.1;
        ASSERT_TRUE(unlikeTheDesign);
        std::vector<const TppDrawItem*> captions;
        std::vector<const TppDrawItem*> underlines;
        for (const TppDrawItem& item : printed[c.ID].Items)
        {
            if (item.UserName == c.Caption)
                captions.push_back(&item);
            else if (!c.Underline.isEmpty() && item.UserName == c.Underline)
                underlines.push_back(&item);
        }
        ASSERT_EQ(static_cast<int>(captions.size()), c.Cells.Count());
        if (!c.Underline.isEmpty())
        {
            ASSERT_EQ(underlines.size(), captions.size());
        }
        const double left = captions.front()->Rect.left();
        double columnLeft = 0;   // inches from the first column
        for (int i = 0; i < c.Cells.Count(); ++i)
        {
            SCOPED_TRACE(c.Cells[i]->Caption.toStdString());
            const double width = c.Cells[i]->Width * 72;
            const QRectF& caption = captions[static_cast<std::size_t>(i)]->Rect;
            EXPECT_NEAR(caption.width(), width, 0.5);
            EXPECT_NEAR(caption.left() - left, columnLeft * 72, 0.5);
            columnLeft += c.Cells[i]->Width;
            if (c.Underline.isEmpty())
                continue;
            const QLineF& line = underlines[static_cast<std::size_t>(i)]->Line;
            EXPECT_GT(line.x1(), caption.left());
            EXPECT_LT(line.x2(), caption.right());
            EXPECT_NEAR(line.x1() - caption.left(), caption.right() - line.x2(), 0.5);
            EXPECT_GT(line.length(), width - 0.1 * 72);
        }
    }
}

// The window prepares the grids before every print run; a second run prints
// them as the first did, totals row included.
TEST_F(SSReportsCatalogue, AGridPrintsAlikeASecondTime)
{
    for (const int id : {1400, 1401})
    {
        SCOPED_TRACE(id);
        const QString first = Render(id);
        FReports->BeforePrint(nullptr, [](const QVariant&, TPELXReportInfo& aInfo) {
            aInfo.Found = aInfo.Selected = true;
            aInfo.PrintableWidth = 7.5;
        });
        EXPECT_EQ(Render(id), first);
    }
}

TEST_F(SSReportsCatalogue, AnEarningsHistoryPrintsUnderItsPerson)
{
    TSSPerson& ann = Data.Client();
    ann.SetBenefitMethod(ssbmHistoricalIncome);
    for (const auto& [year, amount] : {std::pair{2009, 4000}, {2010, 150000}, {2011, 52000}, {2012, 53000}})
        ann.Earnings().Add(year, Currency(amount));
    ann.SetSubjectToWEP(true);
    Data.CalcPersons();
    FReports->PreparePrint();
    FReports->BeforePrint(nullptr, [](const QVariant&, TPELXReportInfo&) {});
    int pages = 0;
    const QString text = Render(1387, &pages).simplified();
    EXPECT_EQ(pages, 1);
    // 2009 is below the substantial earnings, 2010 above the taxable
    // maximum ($106,800).
    for (const QString& expected :
         {u"Ann's Social Security Projection Method"_s, u"Historical Income"_s, u"2009"_s, u"$4,000"_s, u"2010"_s,
          u"$150,000"_s, u"$53,000"_s, u"Earned income values in italics are projected values."_s,
          u"\u2020 Income is above the Maximum Earnings."_s, u"* Income is below the annual Substantial Earnings"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(SSReportsCatalogue, ChartsComeFromThePages)
{
    Render(1392);
    Render(1389);
    EXPECT_EQ(FPage->Drawn, (QStringList{u"dbimgSSScenario:0"_s, u"dbimgSSScenario:1"_s, u"dbimgSSCompareIncomes:0"_s,
                                         u"dbimgSSCompareCashFlow:0"_s}));
}

// The agent picks the scenarios on the scenarios page; the reports print
// what the page saved, read back from the PDF.
class SSChosenScenariosReports : public CatalogueReportTest, public TSSReportCouple
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        FreshSSReportSettings();
        Data.SetScenarioFreq(sfAnnual);
        Data.CalcPersons();
        auto calcs = std::make_unique<TSSCalcsAsync>(&Data);
        FCalcs = calcs.get();
        Calcs = std::move(calcs);
        FPages.Add(new TFramePicturePage(nullptr, &Data, nullptr));
        FScenarios = std::make_unique<TfrmSSCalcScenarios>(nullptr, &Data, FCalcs);
        FScenarios->FlagCalcChanged();
        FScenarios->ActivatePage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FScenarios->FlagCalcsChanged() && !FScenarios->Running(); }, 60000));
        ASSERT_GE(FScenarios->ScenarioRows().size(), 6u);
        FScenarios->ClearCompareList();
    }

    void TearDown() override
    {
        FReports.reset();
        FScenarios.reset();
        FPages.Clear();
        FreeConfig();
        CatalogueReportTest::TearDown();
    }

    // The picks, by row of the scenario list, in the order clicked.
    void Pick(std::initializer_list<int> aRows)
    {
        for (const int row : aRows)
            ASSERT_TRUE(FScenarios->CheckScenario(row, true)) << row;
    }

    // The picked scenarios as the reports list them: in the order of the
    // generated list, the one with the highest income first.
    std::vector<const TSSScenario*> Expected() const
    {
        const TSSGenScenarios& generated = FCalcs->GeneratedScenarios();
        std::vector<const TSSScenario*> picked;
        for (int i = 0; i < generated.Count(); ++i)
            if (generated.Items(i)->ID() >= 0)
                picked.push_back(generated.Items(i));
        const auto high = std::find(picked.begin(), picked.end(), generated.HighestIncome());
        if (high != picked.end())
            std::rotate(picked.begin(), high, high + 1);
        return picked;
    }

    void Print()
    {
        FReports = std::make_unique<TdmSSReporting>(nullptr, &Data, Calcs.get(), SSPagePictures(&FPages));
        FReports->PreparePrint();
        FReports->BeforePrint(nullptr, [](const QVariant&, TPELXReportInfo& aInfo) {
            aInfo.Found = aInfo.Selected = true;
            aInfo.PrintableWidth = 7.5;
        });
    }

    QString Render(int aReportID, QStringList* aFaults = nullptr)
    {
        const QString text = CatalogueReportTest::Render(aReportID, FReports->Pipelines(), u"social-security"_s,
                                                         nullptr, nullptr, nullptr, aFaults);
        return text.simplified().replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s);
    }

    TSSCalcsAsync* FCalcs = nullptr;
    TBaseSSForms FPages;
    std::unique_ptr<TfrmSSCalcScenarios> FScenarios;
    std::unique_ptr<TdmSSReporting> FReports;
};

TEST_F(SSChosenScenariosReports, TheReportsPrintThePickedScenariosAndOnlyThose)
{
    // Picked out of order and not the best one: three of the list.
    Pick({4, 1, 3});
    ASSERT_EQ(FScenarios->CompareRows().size(), 3u);
    for (const bool dropOne : {false, true})
    {
        SCOPED_TRACE(dropOne);
        if (dropOne)
        {
            ASSERT_TRUE(FScenarios->CheckScenario(1, false));
        }
        const std::vector<const TSSScenario*> expected = Expected();
        ASSERT_EQ(expected.size(), dropOne ? 2u : 3u);
        Print();
        const TSSScenarios& printed = FReports->Scenarios();
        ASSERT_EQ(printed.Count(), static_cast<int>(expected.size()));
        EXPECT_EQ(PipelineNamed(FReports->Pipelines(), u"plSSScenarios"_s).RecordCount(), printed.Count());
        for (int i = 0; i < printed.Count(); ++i)
        {
            EXPECT_EQ(printed.Items(i)->ID(), expected[static_cast<std::size_t>(i)]->ID()) << i;
            EXPECT_EQ(printed.Items(i)->TagName(), expected[static_cast<std::size_t>(i)]->TagName()) << i;
            EXPECT_DOUBLE_EQ(printed.Items(i)->LifetimeIncome(),
                             expected[static_cast<std::size_t>(i)]->LifetimeIncome());
        }
        // The scenario report and both grids name them in that order, with
        // each one's own description; no other scenario is named.
        const QString scenarios = Render(1392);
        const QString income = Render(1400);
        const QString accumulated = Render(1401);
        for (const QString* text : {&scenarios, &income, &accumulated})
        {
            qsizetype at = -1;
            for (const TSSScenario* s : expected)
            {
                const qsizetype next = text->indexOf(s->TagName(), at + 1);
                EXPECT_GT(next, at) << s->TagName().toStdString() << "\n" << text->toStdString();
                at = next;
            }
            static const QRegularExpression named(u"Scenario [0-9]+"_s);
            EXPECT_EQ(text->count(named), static_cast<qsizetype>(expected.size())) << text->toStdString();
        }
        for (const QString& description : FReports->ScenarioDescrips())
            EXPECT_TRUE(scenarios.contains(description.simplified())) << description.toStdString();
    }
}

TEST_F(SSChosenScenariosReports, AListOfOneScenarioLaysOutCleanly)
{
    Pick({2});
    Print();
    ASSERT_EQ(FReports->Scenarios().Count(), 1);
    const QString name = FReports->Scenarios().Items(0)->TagName();
    for (const int id : {1386, 1387, 1392, 1389, 1388, 1400, 1401, 1391, 1394})
    {
        SCOPED_TRACE(id);
        QStringList faults;
        const QString text = Render(id, &faults);
        EXPECT_EQ(faults, QStringList());
        if (id == 1392 || id == 1400 || id == 1401)
            EXPECT_TRUE(text.contains(name)) << text.toStdString();
    }
}

}   // namespace
