// The General Overview page on the engine tests' household: its class
// answers, the rows shown against the figures, the starting-in caption of
// the delayed savings, the shortfall method of the side panel, the notes,
// printing with the client's savings whatever person is shown, the report
// graphic, a household with nothing to show, and its picture.
#include "gap/ui/pages/DBCalcGeneralOverview.h"

#include "ResultPageTestSupport.h"
#include "../../../tests/HouseholdOverviewSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/ChartPercentOfIncome.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "reports/CaptureList.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Expected amounts are built with the same formatter at zero decimals and compared as text, so two
// figures that differ only by cents can pass as equal.
QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// The page works on the calculations inside FHome and holds the raw pointer it is given to FGap.
// Members are declared in that order of dependence, so even default destruction would take the
// page first.
class DBCalcGeneralOverviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes before MakeResultPage, which asks for the page by its class name.
        RegisterResultPage(&RegisterDBCalcGeneralOverview);
        // A goal the household falls short of.
        SetHouseholdNeed(FHome, 9000, 12000, 8000);
        // FGap is built on the household's own TRetireCalcs, so a change made through FHome or
        // FGap reaches the page at its next UpdateDisplay.
        FGap = std::make_unique<TdmDBCalcs>(FHome.Calcs());
        FPage = MakeResultPage<TfrmDBCalcGeneralOverview>(u"TfrmDBCalcGeneralOverview"_s, FHome.Calcs(), FGap.get());
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1200, 700);
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the page before the FGap it points to, and the settings and
        // registered classes only when no page is left to use them.
        FPage.reset();
        FGap.reset();
        FreeConfig();
        ClearDBCalcForms();
    }
    // Gives the live settings object, not a copy: a setter called here takes effect at the next
    // UpdateDisplay, and a choice made in the side panel can be read back from it.
    TPensionConfig& Config() { return *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s); }

    THouseholdFixture FHome;
    std::unique_ptr<TdmDBCalcs> FGap;
    std::unique_ptr<TfrmDBCalcGeneralOverview> FPage;
};

TEST_F(DBCalcGeneralOverviewTest, RegistersAsTheGeneralOverviewAtOrderTwenty)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"General Overview"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 20);
    EXPECT_EQ(c->PageType, gptGeneralOverview);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_GeneralValues"_s);
    for (const auto& [size, name] : {std::pair{cis16x16, "THERMOMETER_16"}, std::pair{cis128x128, "THERMOMETER_128"}})
        EXPECT_EQ(c->ImageName(size), QString::fromLatin1(name));
    EXPECT_EQ(FPage->HelpContext(), 1110);
    EXPECT_TRUE(FPage->UsesDockSite());
    ASSERT_EQ(FPage->DockPanels().size(), 1U);
    EXPECT_EQ(FPage->DockPanels()[0]->objectName(), u"dpnlDisplayOptions"_s);
    EXPECT_EQ(FPage->DockPanels()[0]->windowTitle(), u"Shortfall Config"_s);
    // The loop walks the enum by number up to and including RetireSavingsSolutionHigh, so a
    // solution added inside that range is demanded of this page as well. cvWaiting is the one
    // value expected to be absent.
    const TRetireSavingsSolutionSet set = FPage->GetConfigurableControls(vsfControls);
    EXPECT_FALSE(set.Contains(cvWaiting));
    for (int i = cvDBOption; i <= RetireSavingsSolutionHigh; ++i)
        EXPECT_TRUE(set.Contains(static_cast<TRetireSavingsSolution>(i))) << i;
    TCaptureList cap;
    FPage->GetCapture(cap);
    ASSERT_EQ(cap.Count(), 1);
    EXPECT_EQ(cap.Items(0).Description, u"General Overview"_s);
}

// What the screen shows is the figures, each row with both values.
TEST_F(DBCalcGeneralOverviewTest, TheScreenShowsEveryFigureAndTheThermometer)
{
    // UpdateDisplay returns before the fully funded dates are known, so the first checks must run
    // before the event loop gets a turn.
    FPage->UpdateDisplay(pasDisplay);
    // The fully funded dates follow after the display, searched once.
    EXPECT_TRUE(FPage->FullyFundedDatesPending());
    // A screen row reads caption, first value and overall value joined by bars. The dates have no
    // first value, which is why two bars follow the caption.
    EXPECT_TRUE(FPage->ScreenRows().contains(u"Client||"_s + QString::fromUtf8(GeneralOverviewPendingDate)));
    // The wait runs the event loop, where the postponed date search does its work. Without it the
    // dates would stay pending and the rows below would still hold the placeholder.
    QTest::qWait(20);
    EXPECT_FALSE(FPage->FullyFundedDatesPending());
    const TGeneralOverview& v = FPage->Values();
    const QStringList rows = FPage->ScreenRows();
    TDateTime client = 0;
    TDateTime spouse = 0;
    // Both dates come back through the reference parameters. The check that follows makes sure a
    // real client date was found, so the comparison is not one of two zero dates.
    FHome.Values().FullyFundedRetireDate(client, spouse);
    ASSERT_GT(client, 0);
    EXPECT_EQ(v.FullyFundedClient, DateToStr(client));
    EXPECT_TRUE(rows.contains(u"Spouse||"_s + DateToStr(spouse)));
    const TRetireValuesTimePeriod& all = FHome.Values().Averages();
    ASSERT_FALSE(v.Needs.empty());
    EXPECT_EQ(v.Needs[0].All, Money(all.TotalNeed()));
    for (const TGeneralOverviewRow& row : v.Needs)
        EXPECT_TRUE(rows.contains(row.Shown() + u'|' + row.First + u'|' + row.All)) << row.Caption.toStdString();
    // Income rows include headings, which carry no amounts and appear as the bare caption; the
    // others have the three-part form.
    for (const TGeneralOverviewRow& row : v.Incomes)
        EXPECT_TRUE(rows.contains(row.Heading ? row.Caption : row.Caption + u'|' + row.First + u'|' + row.All))
            << row.Caption.toStdString();
    EXPECT_TRUE(rows.contains(u"Total Income|"_s + v.TotalIncome.First + u'|' + v.TotalIncome.All));
    EXPECT_TRUE(rows.contains(u"Average Monthly Shortfall|"_s + v.Shortfall.First + u'|' + v.Shortfall.All));
    EXPECT_TRUE(rows.contains(u"Additional Monthly Savings||"_s + v.SavingsMonthly));
    EXPECT_TRUE(rows.contains(u"Lump Sum at Retirement||"_s + v.LumpSumAtRetire));
    EXPECT_TRUE(rows.contains(u"Client||"_s + v.FullyFundedClient));

    const TChartPercentOfIncome& chart = *FPage->FIncomeShortfall;
    EXPECT_EQ(chart.Header(), u"Average Monthly Income Goal During Retirement: "_s + Money(all.TotalNeed()));
    // The percentage is cut, not rounded, on its way to the chart: 87.9 percent funded gives 87.
    EXPECT_EQ(chart.Percent(), static_cast<int>(all.PercentFunded()));
    EXPECT_EQ(chart.TargetCaption(), u"The projected average monthly income in retirement is "_s + v.TotalIncome.All + u'.');
    EXPECT_TRUE(chart.Footer().startsWith(u"The estimated income is "_s));
    // The page is never shown here, so isVisible() would be false for every label. isVisibleTo()
    // asks whether the label would appear if the page did.
    EXPECT_FALSE(FPage->lliChartError->isVisibleTo(FPage.get()));
    EXPECT_FALSE(FPage->lliNothingToShow->isVisibleTo(FPage.get()));
}

TEST_F(DBCalcGeneralOverviewTest, TheDelayedSavingsCaptionCountsMonthsOrWholeYears)
{
    struct TCase
    {
        int Months;
        const char16_t* Caption;
    };
    // A wait that divides evenly by 12 is told in years, any other in months, with the singular
    // for one: 24 gives 2 Years, 18 stays 18 Months, 12 gives 1 Year and 1 gives 1 Month.
    for (const TCase c : {TCase{18, u"Additional Monthly Savings Starting in 18 Months"},
                          TCase{24, u"Additional Monthly Savings Starting in 2 Years"},
                          TCase{12, u"Additional Monthly Savings Starting in 1 Year"},
                          TCase{1, u"Additional Monthly Savings Starting in 1 Month"}})
    {
        FGap->SetMonthsToWait(c.Months);
        FPage->UpdateDisplay(pasDisplay);
        EXPECT_EQ(FPage->Values().SavingsStartCaption, QString::fromUtf16(c.Caption));
        // The wait cannot run past retirement. 18 months is 1.5 years, but with only 1.2 years
        // left to work the savings would be figured for 1.2.
        const double years = std::min(c.Months / 12.0, FHome.Values().YearsUntilRetire());
        EXPECT_EQ(FPage->Values().SavingsMonthlyAfterWait,
                  Money(FHome.Values().GetMonthlySavingsNeeded(csClient, years)));
    }
}

TEST_F(DBCalcGeneralOverviewTest, TheSidePanelChoosesWhatTheThermometerMeasures)
{
    FPage->UpdateDisplay(pasDisplay);
    // Setting the editor is enough: its change handler writes the setting and redraws the
    // thermometer, so no second UpdateDisplay is called before the checks.
    FPage->icbShortfallCalcMethod->SetEditValue(int(gscmFundingAvailable));
    EXPECT_EQ(Config().ShortfallCalcMethod(), gscmFundingAvailable);
    const double d = FHome.Values().GetPercentOfIncomeFunded(1);
    EXPECT_EQ(FPage->FIncomeShortfall->Percent(), static_cast<int>(d));
    EXPECT_TRUE(FPage->FIncomeShortfall->TargetCaption().startsWith(u"The current funding is projected to provide"_s));
    EXPECT_EQ(FPage->FIncomeShortfall->Footer(), QString());
    FPage->icbShortfallCalcMethod->SetEditValue(int(gscmPercentFunded));
    EXPECT_EQ(Config().ShortfallCalcMethod(), gscmPercentFunded);
    EXPECT_TRUE(FPage->FIncomeShortfall->TargetCaption().startsWith(u"The projected average monthly income"_s));
}

// Ann and Ben retire on different dates: the savings note shows, with the
// excess-income note when the side fund took income above the need.
TEST_F(DBCalcGeneralOverviewTest, TheNotesFollowTheCase)
{
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_TRUE(FPage->lliAddIncomeNote->isVisibleTo(FPage.get()));
    EXPECT_FALSE(FPage->lliAddIncomeNote->text().isEmpty());
    // The flag is taken from the engine, so the test holds whichever way the household's figures
    // fall. The savings note shows in both cases, hence the plural heading exactly when the excess
    // note joins it.
    const bool excess = FHome.Values().GetHasExcessIncome();
    EXPECT_EQ(FPage->lliExcessIncomeNotIncluded->isVisibleTo(FPage.get()), excess);
    EXPECT_EQ(FPage->lliFootNotes->text(), excess ? u"Notes:"_s : u"Note:"_s);
}

// Savings per paycheck: Ann is paid 26 times a year, Ben monthly, so the
// persons' captions differ; the report prints the client's whoever is shown.
TEST_F(DBCalcGeneralOverviewTest, PrintingAlwaysUsesTheClientsSavings)
{
    Config().SetAddSavingsFreq(asfPrePaycheck);
    TRetireSavingValues& values = FHome.Values();
    FPage->SetWorkingWith(csSpouse);
    FPage->UpdateDisplay(pasDisplay);
    // Even with savings per paycheck chosen, a person paid monthly keeps the monthly caption, so
    // the spouse's screen differs from the client's printed lines.
    EXPECT_EQ(FPage->Values().SavingsCaption, u"Additional Monthly Savings"_s);
    EXPECT_EQ(FPage->Values().SavingsMonthly, Money(values.GetMonthlySavingsNeeded(csSpouse, 0)));
    // The page still shows the spouse when printing starts; the report lines must nevertheless be
    // built from the client's figures.
    FPage->BeforePrint(nullptr, {});
    const TGeneralReportLines& solutions = FPage->dmGeneralOverview().GetLines(gvtSavingsSolution);
    ASSERT_GE(solutions.Count(), 4);
    EXPECT_EQ(solutions.Items(0)->FCaption, u"Additional Savings per Client's Paycheck"_s);
    EXPECT_EQ(solutions.Items(0)->FValue1, Money(values.GetMonthlySavingsNeeded(csClient, 0)));
    EXPECT_TRUE(solutions.Items(1)->FCaption.startsWith(u"Additional Savings per Client's Paycheck Starting in "_s));
    EXPECT_EQ(FPage->dmGeneralOverview().plGOSolutions().RecordCount(), solutions.Count());
    EXPECT_GT(FPage->dmGeneralOverview().plGONeeds().RecordCount(), 0);
    // Compares addresses, not contents: the pipeline that FGap finds by name has to be the page's
    // own object, so that the report reads the lines just built.
    EXPECT_EQ(FGap->Pipeline(u"plGOIncomes"_s), &FPage->dmGeneralOverview().plGOIncomes());
}

TEST_F(DBCalcGeneralOverviewTest, TheReportGraphicIsTheThermometerUnscaled)
{
    FPage->UpdateDisplay(pasDisplay);
    // A graphic under another report's name is refused. The accepted one is spelled in lower case,
    // which shows that the name is matched without regard to case.
    TPELXReportGraphic other(u"Gap_AvgValues"_s);
    EXPECT_FALSE(FPage->GetReportGraphic(other));
    TPELXReportGraphic graphic(u"gap_generalvalues"_s);
    // A QRect made from two corner points includes both, so 0 to 479 is 480 pixels wide and 0 to
    // 319 is 320 high, the size expected of the bitmap.
    graphic.SetRect(QRect(QPoint(0, 0), QPoint(479, 319)));
    ASSERT_TRUE(FPage->GetReportGraphic(graphic));
    EXPECT_TRUE(graphic.UseBitmap());
    EXPECT_EQ(graphic.Bitmap().size(), QSize(480, 320));
    bool drawn = false;
    // Samples every fourth pixel in both directions and stops at the first that is not white,
    // which is enough to tell a drawing from an empty sheet.
    for (int y = 0; y < 320 && !drawn; y += 4)
        for (int x = 0; x < 480 && !drawn; x += 4)
            drawn = graphic.Bitmap().pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(FPage->FIncomeShortfall->AllowScaling()) << "the screen's scaling comes back";
}

TEST_F(DBCalcGeneralOverviewTest, AHouseholdWithNothingToMeasureSaysWhy)
{
    EmptyTheHousehold(FHome);
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_TRUE(FPage->lliNothingToShow->isVisibleTo(FPage.get()));
    EXPECT_FALSE(FPage->lliNothingToShow->text().isEmpty());
    EXPECT_EQ(FPage->Values().Shortfall.All, u"$0"_s);
    // With nothing to measure, a ratio can become zero divided by zero, which would print as nan
    // or inf. Every row is searched for such text.
    for (const QString& row : FPage->ScreenRows())
        EXPECT_FALSE(row.contains(u"nan"_s, Qt::CaseInsensitive) || row.contains(u"inf"_s)) << row.toStdString();
}

// The page at 1366 x 768, kept under artifacts/gap-pages/ for the docs.
TEST_F(DBCalcGeneralOverviewTest, PictureOfThePage)
{
    // A wait is set so that the picture also shows the row for delayed savings, captioned as
    // starting in 1 Year.
    FGap->SetMonthsToWait(12);
    FPage->UpdateDisplay(pasDisplay);
    SaveResultPagePicture(*FPage, u"gap-general-overview-1366x768.png"_s);
}

}   // namespace
