// How the Duruz Edi window answers the print window: the reports the case
// enables, the pages made and prepared for printing, and a print cancelled
// half way.
#include "QuickGapFixture.h"

#include "gap/ui/window/QuickGapLogic.h"

#include "core/ui/GapAnalysisPrintConfig.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/report/ReportPipeline.h"
#include "reports/CaptureList.h"

#include <QCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

// The spouse's plan type is stored even when aSpouseIn is false. That lets a row of the table
// check that the type is then ignored.
TQuickGapReportFacts Facts(const QString& aClient, const QString& aSpouse, bool aSpouseIn, bool aSavings)
{
    TQuickGapReportFacts f;
    f.ClientPlanType = aClient;
    f.SpousePlanType = aSpouse;
    f.HasSpouse = aSpouseIn;
    f.HasSavingsAct = aSavings;
    return f;
}

}   // namespace

// Works on the plain function, without a window. An empty optional means the facts do not settle
// it and the pages have to be asked; treUnassigned is an answer in itself, that the report type is
// not handled here.
TEST(QuickGapReportChoice, TheCaseDecidesWhatNoPageHasToAnswer)
{
    struct TCase
    {
        // Printed when the row fails, since the rows have no other name.
        const char* Why;
        QString Type;
        QStringList Properties;
        TQuickGapReportFacts Facts;
        std::optional<TPELXReportEnabled> Answer;
    };
    const TQuickGapReportFacts dcClientDBSpouse = Facts(u"DC"_s, u"DB"_s, true, false);
    // Rows with two properties show which one wins. DB alone is on for this household through the
    // spouse, yet DB with FERS is off. With no plan for either person DB alone would be off, yet
    // DB with None is on.
    const TCase cases[] = {
        {"another type is not ours", u"RMD"_s, {}, dcClientDBSpouse, treUnassigned},
        {"the type is read without case", u"pension"_s, {}, dcClientDBSpouse, treTrue},
        {"federal reports are off", u"PENSION"_s, {u"Federal"_s}, dcClientDBSpouse, treFalse},
        {"FERS is off before the plan type", u"PENSION"_s, {u"DB"_s, u"FERS"_s}, dcClientDBSpouse, treFalse},
        {"the spouse's plan counts", u"PENSION"_s, {u"DB"_s}, dcClientDBSpouse, treTrue},
        {"the client's plan counts", u"PENSION"_s, {u"DC"_s}, dcClientDBSpouse, treTrue},
        {"no person without a plan", u"PENSION"_s, {u"None"_s}, dcClientDBSpouse, treFalse},
        {"a spouse left out does not count", u"PENSION"_s, {u"DB"_s}, Facts(u"DC"_s, u"DB"_s, false, false), treFalse},
        {"None is found before DB", u"PENSION"_s, {u"DB"_s, u"None"_s}, Facts(u"None"_s, u"None"_s, false, false),
         treTrue},
        {"the DB plan report is off", u"PENSION"_s, {u"DBPlanReport"_s}, dcClientDBSpouse, treFalse},
        {"other accounts need a savings account", u"PENSION"_s, {u"OtherAccounts"_s}, dcClientDBSpouse, treFalse},
        {"other accounts with one", u"PENSION"_s, {u"OtherAccounts"_s}, Facts(u"DC"_s, u"DB"_s, true, true), treTrue},
        {"the risk profile follows the mode", u"PENSION"_s, {u"RiskProfile"_s}, dcClientDBSpouse, treFalse},
        {"blank properties are on", u"PENSION"_s, {u"  "_s}, dcClientDBSpouse, treTrue},
        {"a page name is for the pages", u"PENSION"_s, {u"Gap_AvgValues"_s}, dcClientDBSpouse, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(QuickGapReportEnabledByFacts(c.Type, c.Properties, c.Facts), c.Answer) << c.Why;
}

TEST(QuickGapReportChoice, TheCaptionFollowsTheSettings)
{
    EXPECT_EQ(QuickGapReportCaption(prtGapAnalysis), u"Gap Analysis Report"_s);
    EXPECT_EQ(QuickGapReportCaption(prtPensionReport), u"Pension Report"_s);
    EXPECT_EQ(QuickGapReportCaption(prtRetireIncomePlan), u"Retirement Income Plan"_s);
}

// Open makes one page, the overview, so the averages report has no page behind it until
// CreateCalcPage is called. The property is the page's CalcReportPageName, which is how report and
// page are matched.
TEST_F(QuickGapTest, APageReportIsOffUntilItsPageExists)
{
    TfrmQuickGap& w = Open();
    QString name = u"Average Values"_s;
    QStringList properties{u"Gap_AvgValues"_s};
    EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, properties), treFalse);
    w.CreateCalcPage(DBCalcFormClassOf<TQGTestAverages>());
    EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, properties), treTrue);
    // A page that shows for nobody leaves its report off: no plan is DB.
    QStringList db{u"Gap_DBValue"_s};
    // Asking for the page is not enough here: its GetShowPage must also accept somebody in the
    // case.
    w.CreateCalcPage(DBCalcFormClassOf<TQGTestDBValue>());
    EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, db), treFalse);
}

TEST_F(QuickGapTest, PreparingAPrintMakesAndPreparesEveryShowablePage)
{
    TfrmQuickGap& w = Open();
    // Shows that the pages counted below come from PreparePrint and not from opening the window.
    ASSERT_EQ(w.CalcPages().Count(), 1);
    EXPECT_FALSE(w.AllShowablePagesCreated(pasPrinting));
    EXPECT_TRUE(w.PreparePrint());
    EXPECT_TRUE(w.AllShowablePagesCreated(pasPrinting));
    // Overview, Retirement Years, Average Values and the debug page; no
    // person has a DB plan.
    EXPECT_EQ(w.CalcPages().Count(), 4);
    EXPECT_EQ(Page<TQGTestDBValue>(), nullptr);
    // The cast is unchecked and holds because this fixture registers test pages alone. The count
    // is read before the second print, which may raise it.
    for (int i = 0; i < w.CalcPages().Count(); ++i)
        EXPECT_EQ(static_cast<TQGTestPage*>(w.CalcPages().Items(i))->Counts.PreparePrint, 1);
    // A page made for printing has no tab of its own.
    EXPECT_EQ(Tab(u"Social Security Details"_s), -1);
    // The progress window is gone.
    EXPECT_EQ(w.findChild<QWidget*>(u"frmCreatingCalcPages"_s), nullptr);
    // A second print makes nothing new.
    w.PreparePrint();
    EXPECT_EQ(w.CalcPages().Count(), 4);
}

TEST_F(QuickGapTest, ACancelledPrintLeavesTheRemainingPagesAlone)
{
    TfrmQuickGap& w = Open();
    // Makes the other pages first, so that there is something left for the cancel to skip.
    w.PreparePrint();
    ASSERT_GE(w.CalcPages().Count(), 3);
    // Noted beforehand and compared afterwards, because a cancelled print must also leave the
    // cursor as it found it.
    const bool overridden = QApplication::overrideCursor() != nullptr;
    QStringList status;
    int asked = 0;
    // Cancels the first time it is asked. The first page has still had its BeforePrint by then, so
    // the question comes after a page's work and not ahead of it.
    w.BeforePrint(nullptr, [&](const QString& aText) { status << aText; }, [&] { return ++asked >= 1; }, {});
    auto* first = static_cast<TQGTestPage*>(w.CalcPages().Items(0));
    EXPECT_EQ(first->Counts.BeforePrint, 1);
    for (int i = 1; i < w.CalcPages().Count(); ++i)
        EXPECT_EQ(static_cast<TQGTestPage*>(w.CalcPages().Items(i))->Counts.BeforePrint, 0) << i;
    EXPECT_EQ(status, QStringList({u"Updating Data: "_s + first->PageName()}));
    EXPECT_EQ(QApplication::overrideCursor() != nullptr, overridden);
    // Not cancelled, every page that prints gets it.
    w.BeforePrint(nullptr, {}, [] { return false; }, {});
    // At least one and not exactly one, as the first page already has a call from the cancelled
    // run.
    for (int i = 0; i < w.CalcPages().Count(); ++i)
        EXPECT_GE(static_cast<TQGTestPage*>(w.CalcPages().Items(i))->Counts.BeforePrint, 1) << i;
}

TEST_F(QuickGapTest, ThePrintOptionsAreMadeOnceAndHandedToEveryPage)
{
    TfrmQuickGap& w = Open();
    w.PreparePrint();
    // The options do not exist until the print window asks for them, even after the pages are
    // prepared.
    EXPECT_EQ(w.PrintCfg(), nullptr);
    TLayoutGroup group;
    w.ConfigPrintOptions(&group);
    TQuickGapPrintConfig* config = w.PrintCfg();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(group.findChild<QWidget*>(u"lliRptVertLayout"_s), nullptr);
    // Pages made before the options get them too, including the one without a tab.
    for (int i = 0; i < w.CalcPages().Count(); ++i)
        EXPECT_EQ(w.CalcPages().Items(i)->PrintCfg(), config) << i;
    // A second group stands for the print window opened again: the same config object must come
    // back, or the pages would hold an old one.
    TLayoutGroup again;
    w.ConfigPrintOptions(&again);
    EXPECT_EQ(w.PrintCfg(), config);
    EXPECT_EQ(w.GetReportCaption(), u"Gap Analysis Report"_s);
}

TEST_F(QuickGapTest, TheCaptureOffersTheTabOnShow)
{
    TfrmQuickGap& w = Open();
    TCaptureList info;
    w.GetCapture(info);
    // Fatal, because the items read next would not exist with a smaller count.
    ASSERT_EQ(info.Count(), 2);
    EXPECT_EQ(info.Items(0).Description, u"Duruz Edi"_s);
    EXPECT_EQ(info.Items(1).Description, u"Duruz Edi Values"_s);
    EXPECT_EQ(info.Items(1).Handle.data(), w.InputFrame());
    // The input frame is offered with the first main tab and not with this one, so two captures
    // become one.
    w.pgcMain()->setCurrentIndex(1);
    TCaptureList accounts;
    w.GetCapture(accounts);
    ASSERT_EQ(accounts.Count(), 1);
    EXPECT_EQ(accounts.Items(0).Description, u"Duruz Edi"_s);
    // The test pages offer nothing of their own.
    EXPECT_FALSE(w.HasCapture());
}

namespace {

// A page with a report pipeline of its own.
class TQGPipelinePage : public TQGTestAverages
{
public:
    using TQGTestAverages::TQGTestAverages;
    // Hands out the address of a member, valid just as long as the page lives.
    std::vector<TppDataPipeline*> ReportPipelines() override { return {&Pipe}; }
    TppJITPipeline Pipe{QStringLiteral("plPageTest")};
};

}   // namespace

TEST_F(QuickGapTest, ThePrintWindowGetsTheReportDataAndThePagesPipelines)
{
    TfrmQuickGap& w = Open();
    // Asks the window afresh at each call, so the same helper serves before and after the page is
    // made.
    const auto names = [&w] {
        QStringList result;
        for (TppDataPipeline* p : w.ReportPipelines())
            result << p->UserName();
        return result;
    };
    EXPECT_TRUE(names().contains(u"plGapConfig"_s)) << names().join(u", "_s).toStdString();
    EXPECT_FALSE(names().contains(u"plPageTest"_s));
    // Replaces the window's way of making pages and ignores the class asked for. It is set after
    // Open, so the first page is still the usual one; the new page is given the window's own data
    // and calcs.
    w.MakePage = [this](const TfrmDBCalcBaseFrameClass&) -> TfrmDBCalcBaseFrame* {
        return new TQGPipelinePage(FWindow, false, &FWindow->PenData(), &FWindow->RetireCalcs(), &FWindow->dmDBCalcs());
    };
    w.CreateCalcPage(DBCalcFormClassOf<TQGTestAverages>());
    // Exactly one: the page's pipeline must join the list without being added twice.
    EXPECT_EQ(names().count(u"plPageTest"_s), 1);
    EXPECT_TRUE(names().contains(u"plGapConfig"_s));
}
