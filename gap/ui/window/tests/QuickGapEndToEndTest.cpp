// The Duruz Edi window end to end, offscreen: a married household with a
// defined-benefit plan, a 401(k) with a Roth part, an IRA, Social Security
// and an income need, retirement ages typed into the frames; calculated,
// the Retirement Solutions read, and a gap report printed to PDF through
// the window's print answers, whose figures are the case's. Also what bad
// input does to the window, and pictures of it with results at 1366 x 768
// and 1920 x 1080 (build folder's artifacts/gap-window).
#include "QuickGapFixture.h"

#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/types/SysUtils.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GAdmCalcs.h"
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"
#include "platform/crash/CrashReport.h"
#include "platform/report/ReportPipeline.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include <QDir>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

class QuickGapEndToEnd : public QuickGapTest
{
protected:
    void SetUp() override
    {
        QuickGapTest::SetUp();
        ASSERT_TRUE(FSupport.isValid());
        BuildReportsDatabase(ShippedReportsFolder(), FSupport.filePath(ReportsDBFileName));
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FCatalogue = std::make_unique<TdmPELXPrint>();
    }
    // The real Retirement Solutions page beside the test pages.
    void RegisterMorePages() override { RegisterDBCalcSavingsAnalysis(); }
    void TearDown() override
    {
        delete FWindow;
        FWindow = nullptr;
        FCatalogue.reset();
        QuickGapTest::TearDown();
    }

    // The household as the agent entered it before: the plans and their
    // balances, Social Security from the normal age, a 75 % need and an IRA.
    void StoreHousehold()
    {
        SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1995-01-01', SSStartMethod = %2"_s
                                            .arg(QGTestDBPlanID)
                                            .arg(int(sssmNoPenalty)));
        SetPersonColumns(FSpousePerson, u"PensionPlan_ID = %1, EnteredPlanDate = '2004-04-01', DCBalance = 184500, "
                                        u"DCEEElective = 6, DCRothBalance = 12250, SSStartMethod = %2"_s
                                            .arg(QGTestDCPlanID)
                                            .arg(int(sssmNoPenalty)));
        SetHousehold(u"Client_Need = 75, FirstRetireNeed = 75, BothRetireNeed = 75, LastSurvivorNeed = 65"_s);
        StoreSavingsAct(u"Rollover IRA"_s, Currency(85000));
    }

    QString Render(int aReportID)
    {
        std::vector<TppDataPipeline*> pipelines = FWindow->ReportPipelines();
        const std::vector<TppDataPipeline*> master = FDM->Reports().Pipelines();
        pipelines.insert(pipelines.end(), master.begin(), master.end());
        const TCatalogueReport r = RenderCatalogueReport(*FCatalogue, aReportID, pipelines, FSupport.path(), u"gap-window"_s);
        EXPECT_EQ(r.Faults, QStringList()) << aReportID;
        return QString(r.Text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    void Picture(const QSize& aSize, const QString& aName)
    {
        FWindow->resize(aSize);
        QTest::qWait(120);
        const QString dir = QDir::currentPath() + u"/artifacts/gap-window"_s;
        QDir().mkpath(dir);
        EXPECT_TRUE(FWindow->grab().save(dir + u"/"_s + aName)) << aName.toStdString();
    }

    QTemporaryDir FSupport;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

TEST_F(QuickGapEndToEnd, AHouseholdEnteredCalculatedSolvedAndPrinted)
{
    StoreHousehold();
    TfrmQuickGap& w = Open();
    // The retirement ages as the agent types them.
    Type(csClient, u"spnRetireAge"_s, u"64"_s);
    w.InputFrame()->ClientSpouseTabs()->setCurrentIndex(1);
    Tick();
    Type(csSpouse, u"spnRetireAge"_s, u"63"_s);
    Tick();
    ASSERT_TRUE(w.DataErrorLines().isEmpty()) << w.DataErrorLines().join(u"\n"_s).toStdString();
    TRetireCalcs& calcs = w.RetireCalcs();
    ASSERT_TRUE(calcs.HasSpouse());
    EXPECT_EQ(calcs.Client()->RetireAgeInt(), 64);
    EXPECT_EQ(calcs.Spouse()->RetireAgeInt(), 63);
    EXPECT_EQ(calcs.PersonKind().PensionActType(calcs.Client()), 1);
    EXPECT_EQ(calcs.PersonKind().PensionActType(calcs.Spouse()), 2);
    ASSERT_EQ(calcs.SavingsActs().Count(), 1);
    EXPECT_TRUE(w.DataChanged());

    // The Retirement Solutions: its tab, its solutions for the person shown.
    const int solutions = Tab(u"Retirement Solutions"_s);
    ASSERT_GE(solutions, 0) << TabCaptions().join(u", "_s).toStdString();
    w.pgcCalcPages()->setCurrentIndex(solutions);
    auto* page = dynamic_cast<TfrmDBCalcSavingsAnalysis*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->SolutionChart().Bars().empty());

    // The gap report through the window's print answers.
    QString name;
    QStringList none;
    EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, none), treTrue);
    ASSERT_TRUE(w.PreparePrint());
    w.BeforePrint(nullptr, {}, [] { return false; }, {});
    TRetireSavingValues& values = calcs.RetireValues();
    const QString text = Render(1327);
    const QString balance = FormatCurrencyText(std::round(values.RetireBalance().ToDouble()), 0);
    EXPECT_TRUE(text.contains(u"Savings Needed"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(balance)) << balance.toStdString() << "\n" << text.toStdString();
    TppDataPipeline* config = w.dmDBCalcs().Pipeline(u"plGapConfig"_s);
    ASSERT_NE(config, nullptr);
    config->First();
    const QString monthly = config->GetFieldValue(u"AddMonthlySavingsOneYear"_s).toString();
    EXPECT_FALSE(monthly.isEmpty());
    EXPECT_TRUE(text.contains(monthly)) << monthly.toStdString() << "\n" << text.toStdString();
    w.AfterPrint(nullptr);

    // Saved on request: nothing is left to ask about.
    w.SaveClient();
    EXPECT_FALSE(w.DataChanged());
}

// The pictures: the window as the program shows it, its own result pages
// only, with the household's solutions on show.
class QuickGapPictures : public QuickGapEndToEnd
{
protected:
    bool UseTestPages() const override { return false; }
};

TEST_F(QuickGapPictures, TheWindowWithResultsAtTwoScreenSizes)
{
    StoreHousehold();
    TfrmQuickGap& w = Open();
    ASSERT_TRUE(w.DataErrorLines().isEmpty()) << w.DataErrorLines().join(u"\n"_s).toStdString();
    ASSERT_EQ(TabCaptions(), QStringList({u"Retirement Solutions"_s}));
    auto* page = dynamic_cast<TfrmDBCalcSavingsAnalysis*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->SolutionChart().Bars().empty());
    Picture({1366, 768}, u"calculator-gap-analysis-1366x768.png"_s);
    Picture({1920, 1080}, u"calculator-gap-analysis-1920x1080.png"_s);
    EXPECT_FALSE(w.DataChanged());
}

// At the smallest screen the program supports the person fields fit the
// input panel: no sideways scrolling, no editor or caption cut off, on
// either person's tab (a defined-benefit client, a 401(k) spouse with Roth).
TEST_F(QuickGapPictures, ThePersonFieldsFitTheInputPanelAt1366x768)
{
    StoreHousehold();
    TfrmQuickGap& w = Open();
    w.resize(1366, 768);
    Tick();
    TframeQGClientData& frame = *w.InputFrame();
    auto* scroll = frame.findChild<QScrollArea*>(u"scrQGPersonData"_s);
    ASSERT_NE(scroll, nullptr);
    for (int tab : {0, 1})
    {
        SCOPED_TRACE(tab == 0 ? "client" : "spouse");
        frame.ClientSpouseTabs()->setCurrentIndex(tab);
        QTest::qWait(80);
        QWidget* viewport = scroll->viewport();
        QStringList outside;
        for (QWidget* child : scroll->widget()->findChildren<QWidget*>())
        {
            if (!child->isVisibleTo(viewport) || child->objectName().isEmpty() || child->width() <= 0)
                continue;
            const int right = child->mapTo(viewport, QPoint(child->width(), 0)).x();
            const bool cut = child->width() < child->minimumSizeHint().width() && qobject_cast<QLabel*>(child);
            if (right > viewport->width() || cut)
                outside << u"%1 (right %2, width %3, wants %4)"_s.arg(child->objectName())
                               .arg(right)
                               .arg(child->width())
                               .arg(child->minimumSizeHint().width());
        }
        EXPECT_TRUE(outside.isEmpty()) << "viewport " << viewport->width() << ": "
                                       << outside.join(u"; "_s).toStdString();
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
            << "content wants " << scroll->widget()->minimumSizeHint().width() << " of " << viewport->width();
        if (tab == 1)
            Picture({1366, 768}, u"calculator-gap-analysis-spouse-1366x768.png"_s);
    }
}

// Bad input: the window opens, says what is wrong where the checks find
// it, calculates nothing from it and does not fail.
TEST_F(QuickGapEndToEnd, BadInputOpensTheWindowAndCalculatesNothingWrong)
{
    struct TCase
    {
        const char* Why;
        QString Household;   // PensionInfo assignments
        QString Client;      // PersonInfo assignments of the client
        bool Errors;         // the input frame lists errors
        QString Message;     // part of the first error
    };
    const TCase cases[] = {
        {"no spouse", u"SpouseMethod_ID = 0, Client_Need = 70"_s, QString(), false, QString()},
        {"no plan and no accounts", QString(), u"PensionPlan_ID = 0"_s, false, QString()},
        {"a plan no longer in the library", QString(), u"PensionPlan_ID = 9999"_s, true, u"no longer in the plan library"_s},
        {"a defined-benefit plan without its entry date", QString(),
         u"PensionPlan_ID = %1, EnteredPlanDate = NULL"_s.arg(QGTestDBPlanID), true, u"No date entered"_s},
        {"a retirement date in the past", QString(), u"RetireAge = 55"_s, false, QString()},
        {"a life expectancy before retirement", QString(),
         u"RetireAge = 70, LifeExpectMethod = %1, LifeExpectAge = 66"_s.arg(int(lemAge)), true,
         u"The client's life expectancy (age 66) is not after the retirement date (6/30/2035, age 70)"_s},
        {"an income need of 0", u"SpouseMethod_ID = 0, Client_Need = 0"_s, QString(), true, u"must lie from"_s},
        {"an income need above all income", u"SpouseMethod_ID = 0, Client_Need = 900"_s, QString(), true,
         u"must lie from"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Why);
        SetHousehold(u"SpouseMethod_ID = 1, Client_Need = 75"_s);
        SetPersonColumns(FClientPerson, u"PensionPlan_ID = 0, RetireAge = 65, EnteredPlanDate = NULL, "
                                        u"LifeExpectMethod = 0, LifeExpectAge = NULL"_s);
        if (!c.Household.isEmpty())
            SetHousehold(c.Household);
        if (!c.Client.isEmpty())
            SetPersonColumns(FClientPerson, c.Client);
        TfrmQuickGap& w = Open();
        auto* overview = Page<TQGTestOverview>();
        ASSERT_NE(overview, nullptr);
        EXPECT_EQ(!w.DataErrorLines().isEmpty(), c.Errors) << w.DataErrorLines().join(u"\n"_s).toStdString();
        if (c.Errors)
        {
            EXPECT_TRUE(w.DataErrorLines().first().startsWith(u"1) "_s));
            EXPECT_TRUE(w.DataErrorLines().join(u"\n"_s).contains(c.Message))
                << w.DataErrorLines().join(u"\n"_s).toStdString();
            EXPECT_EQ(overview->Counts.Calculations, 0);
            EXPECT_FALSE(w.pgcCalcPages()->isVisible());
        }
        else
        {
            EXPECT_EQ(overview->Counts.Calculations, 1);
            EXPECT_TRUE(w.pgcCalcPages()->isVisible());
        }
        EXPECT_FALSE(w.DataChanged());
    }
}

// A calculation that fails inside the projection (a plan script raising)
// reaches the program's handler with its message; the agent's input stays
// in the editors and in the case.
class TQGFailingPage : public TQGTestOverview
{
public:
    using TQGTestOverview::TQGTestOverview;
    void UpdateDisplay(TPensionActionState) override { throw Exception(u"Plan script: benefit table missing"_s); }
};

TEST_F(QuickGapTest, AFailingCalculationKeepsTheInput)
{
    TfrmQuickGap& w = Open();
    w.MakePage = [this](const TfrmDBCalcBaseFrameClass&) -> TfrmDBCalcBaseFrame* {
        return new TQGFailingPage(FWindow, false, &FWindow->PenData(), &FWindow->RetireCalcs(), &FWindow->dmDBCalcs());
    };
    // What the program's handler is handed.
    QStringList shown;
    const TCrashDialogHandler previous =
        SetCrashDialogHandler([&shown](TCrashReport& aReport, const std::function<bool(TCrashAction)>&) {
            shown << aReport.ExceptMessage();
            return caContinueApplication;
        });
    const auto restore = qScopeGuard([previous] { SetCrashDialogHandler(previous); });
    // The failing page takes the Retirement Years tab.
    const int years = Tab(u"Retirement Years"_s);
    ASSERT_GT(years, 0);
    QString message;
    try
    {
        w.pgcCalcPages()->setCurrentIndex(years);
    }
    catch (const Exception& e)
    {
        message = e.Message();
    }
    EXPECT_EQ(message, u"Plan script: benefit table missing"_s);
    // An edit: the recalculation fails in the event loop, the handler shows
    // the message, the edit stays.
    Type(csClient, u"spnRetireAge"_s, u"61"_s);
    Tick();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), u"Plan script: benefit table missing"_s);
    EXPECT_EQ(w.RetireCalcs().Client()->RetireAgeInt(), 61);
    EXPECT_EQ(w.InputFrame()->Person(csClient).Find<TSpinEdit>(u"spnRetireAge"_s)->Value(), 61);
    EXPECT_TRUE(w.DataChanged());
}

}   // namespace
