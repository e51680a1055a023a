// The two defined-benefit result pages in the Duruz Edi window: a client on
// the gap test plan (2 % a year, normal at 65, early from 55, two survivor
// options) entered in the plan since 1995; the pages take their tabs in
// page order after the Retirement Solutions, show the client's values, and
// their reports are enabled and printed through the window's print answers.
#include "QuickGapFixture.h"

#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/types/SysUtils.h"
#include "gap/ui/pages/DBCalcDBOptionsAtAges.h"
#include "gap/ui/pages/DBCalcDBValue.h"
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"
#include "platform/report/ReportPipeline.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds a report catalogue in a temporary support folder and a client on the defined-benefit plan
// to the window fixture, so that a test can compare what a page holds with the text of the printed
// report.
class QuickGapDBPages : public QuickGapTest
{
protected:
    void SetUp() override
    {
        // The reports database is built and the support path set before the catalogue object is
        // made. The client's plan columns are stored here, before the test calls Open, so the
        // window loads them with the case.
        QuickGapTest::SetUp();
        ASSERT_TRUE(FSupport.isValid());
        BuildReportsDatabase(ShippedReportsFolder(), FSupport.filePath(ReportsDBFileName));
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FCatalogue = std::make_unique<TdmPELXPrint>();
        SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1995-01-01'"_s.arg(QGTestDBPlanID));
    }
    void RegisterMorePages() override
    {
        RegisterDBCalcSavingsAnalysis();
        RegisterDBCalcDBOptionAtAges();
        RegisterDBCalcDBPlanValue();
    }
    bool UseTestPages() const override { return false; }
    void TearDown() override
    {
        // The window and the catalogue go before the base fixture is torn down, and the temporary
        // folder, a member, outlives both. Clearing FWindow keeps later teardown from reaching a
        // deleted window.
        delete FWindow;
        FWindow = nullptr;
        FCatalogue.reset();
        QuickGapTest::TearDown();
    }

    QString Render(int aReportID)
    {
        // The catalogue reports draw on two sources: the window's pipelines for the gap results
        // and the master module's for the rest. The window's come first in the joined list.
        std::vector<TppDataPipeline*> pipelines = FWindow->ReportPipelines();
        const std::vector<TppDataPipeline*> master = FDM->Reports().Pipelines();
        pipelines.insert(pipelines.end(), master.begin(), master.end());
        const TCatalogueReport r =
            RenderCatalogueReport(*FCatalogue, aReportID, pipelines, FSupport.path(), u"gap-db-pages"_s);
        EXPECT_EQ(r.Faults, QStringList()) << aReportID;
        // Text taken from a rendered report can hold the fi and fl ligatures as single characters,
        // which would defeat a plain search. Collapsing the white space lets a phrase match across
        // a line break.
        return QString(r.Text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    QTemporaryDir FSupport;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

TEST_F(QuickGapDBPages, ThePagesTakeTheirTabsShowTheClientsPlanAndPrint)
{
    TfrmQuickGap& w = Open();
    const int solutions = Tab(u"Retirement Solutions"_s);
    const int ages = Tab(u"Option Values at Various Ages"_s);
    const int value = Tab(u"DB Plan Value"_s);
    // Once this index is known to be at least 0, the two strict comparisons below also fail for a
    // page whose tab is missing and gives a negative index.
    ASSERT_GE(solutions, 0) << TabCaptions().join(u", "_s).toStdString();
    EXPECT_GT(ages, solutions) << TabCaptions().join(u", "_s).toStdString();
    EXPECT_GT(value, ages) << TabCaptions().join(u", "_s).toStdString();

    w.pgcCalcPages()->setCurrentIndex(ages);
    Tick();
    auto* agesPage = dynamic_cast<TfrmDBCalcDBOptionAtAges*>(w.CurrentPage());
    ASSERT_NE(agesPage, nullptr);
    agesPage->UpdateDisplay(pasDisplay);
    ASSERT_GE(agesPage->Data().Count(), 3);
    const int planned = agesPage->Data().CurrentColumnIdx();
    // Has to stop the test, since the index is used as a subscript from here on.
    ASSERT_GE(planned, 0);
    EXPECT_EQ(agesPage->Data()[planned]->Caption, u"Planned Retirement"_s);
    EXPECT_GT(agesPage->Data()[planned]->MonthlyAnnuity, 0);

    w.pgcCalcPages()->setCurrentIndex(value);
    Tick();
    auto* valuePage = dynamic_cast<TfrmDBCalcDBPlanValue*>(w.CurrentPage());
    ASSERT_NE(valuePage, nullptr);
    valuePage->UpdateDisplay(pasDisplay);
    EXPECT_TRUE(valuePage->ValuesShown());

    QString name;
    // Neither name equals a property the case decides alone, so QuickGapReportEnabledByFacts gives
    // nullopt and the answer has to come from the result pages. "Gap_DBValue" does not count as
    // "DB", because whole entries are compared.
    for (const QString& property : {u"Gap_DBOptionsAtAges"_s, u"Gap_DBValue"_s})
    {
        // A fresh list for each call, as GetEnableReport takes it by non-const reference.
        QStringList properties{property};
        EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, properties), treTrue) << property.toStdString();
    }
    // Both reports are rendered between BeforePrint and AfterPrint, within one print run; the
    // cancel callback returns false throughout.
    ASSERT_TRUE(w.PreparePrint());
    w.BeforePrint(nullptr, {}, [] { return false; }, {});
    const QString agesText = Render(1435);
    // The expected amount is read from the page, so the check ties the report to the page's value
    // and not to a fixed figure.
    const QString monthly = FormatCurrencyText(agesPage->Data()[planned]->MonthlyAnnuity, 0);
    EXPECT_TRUE(agesText.contains(u"Initial Monthly Annuity"_s)) << agesText.toStdString();
    EXPECT_TRUE(agesText.contains(monthly)) << monthly.toStdString() << "\n" << agesText.toStdString();
    const QString valueText = Render(1436);
    EXPECT_TRUE(valueText.contains(valuePage->dmValue().Title())) << valueText.toStdString();
    EXPECT_TRUE(valueText.contains(valuePage->lliTotalDist->text())) << valueText.toStdString();
    w.AfterPrint(nullptr);
}

}   // namespace
