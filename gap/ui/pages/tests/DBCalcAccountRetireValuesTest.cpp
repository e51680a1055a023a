// The Accounts at Retirement page on the engine tests' household: its class
// answers, the bar and pie charts against the accounts' balances, the
// colours, the stored chart settings (also out-of-range ones), the report
// graphic, a household with nothing to show, and a picture of the page.
#include "gap/ui/pages/DBCalcAccountRetireValues.h"
#include "GapPageTestSupport.h"

#include "../../../../engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GapChartConfig.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "platform/ui/MainForm.h"
#include "plans/RetirePerson.h"
#include "reports/CaptureList.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSet>
#include <QStackedBarSeries>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace accountretirepage {

// Compares the page's chart, buttons and stored settings with what the engine builds for the same
// household. The fixture registers the page class, makes the page over its own calcs and drops it
// before the registrations are freed. Bars and Pie look at the chart's first series and give null
// for the other type, so the tests can also tell by them which type is drawn. The settings test
// reaches the stored values through AgentSettings and remakes the page around them. The test of
// the empty household stands outside the fixture and does its own registering and freeing.
void RegisterRetireValuesPageAndSettings()
{
    RegisterGapPagesAndSettings({RegisterDBCalcAccountRetireValues});
}

std::unique_ptr<TfrmAccountValuesAtRetirement> MakeRetireValuesPage(TRetireCalcs& aCalcs)
{
    return MakeGapPage<TfrmAccountValuesAtRetirement>(u"TfrmAccountValuesAtRetirement"_s, aCalcs);
}

// Gives the pension configuration's database INI file when there is one, otherwise the general INI
// file. The settings test both reads and plants values here, so this has to be the store the page
// itself uses.
TMemIniFile& AgentSettings()
{
    TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    return config && config->DBINIFile() ? *config->DBINIFile() : *GetConfig()->INIFile();
}

class DBCalcAccountRetireValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRetireValuesPageAndSettings();
        FPage = MakeRetireValuesPage(FHome.Calcs());
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1100, 650);
    }
    void TearDown() override
    {
        FPage.reset();
        FreeGapPagesAndSettings();
    }
    QStackedBarSeries* Bars() const
    {
        // The empty check protects index 0 on a chart without series; qobject_cast then gives null
        // when the first series is not a stacked bar.
        return FPage->Chart()->series().isEmpty() ? nullptr
                                                  : qobject_cast<QStackedBarSeries*>(FPage->Chart()->series()[0]);
    }
    QPieSeries* Pie() const
    {
        return FPage->Chart()->series().isEmpty() ? nullptr : qobject_cast<QPieSeries*>(FPage->Chart()->series()[0]);
    }

    // The page works on these calcs. Being declared before FPage, the household is also destroyed
    // after it.
    THouseholdFixture FHome;
    std::unique_ptr<TfrmAccountValuesAtRetirement> FPage;
};

TEST_F(DBCalcAccountRetireValuesTest, RegistersAsTheAccountsAtRetirementPageAtOrderNinety)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Accounts at Retirement"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 90);
    EXPECT_EQ(c->PageType, gptRetireBalances);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_AccountValues"_s);
    EXPECT_EQ(c->ImageName(cis16x16), u"OVERVIEW_16"_s);
    EXPECT_EQ(c->Descrip, u"View the retirement account values at retirement."_s);
    EXPECT_TRUE(c->ShowPage(csSpouse, pasPrinting, &FHome.Calcs()));
    EXPECT_EQ(FPage->HelpContext(), 1108);
    EXPECT_EQ(FPage->GetConfigurableControls(vsfControls), TRetireSavingsSolutionSet{cvRetireAge});
    ASSERT_EQ(FPage->DockPanels().size(), 1U);
    EXPECT_EQ(FPage->DockPanels()[0]->objectName(), u"dpnlGridOptions"_s);
    // The defaults: a pie, legend at the bottom.
    EXPECT_TRUE(FPage->lrbChartTypePie->isChecked());
    EXPECT_TRUE(FPage->lrbLegendBottom->isChecked());
}

TEST_F(DBCalcAccountRetireValuesTest, TheChartShowsEachAccountsBalanceAndTheTotal)
{
    struct Case
    {
        bool Pie;
        bool EachColor;
        int Colours;   // distinct colours of the points; -1: one per point
    };
    // A pie is tried only with the box unticked, since the box is disabled for pies; its slices
    // still have to differ in colour. The bars are tried both ways.
    for (const Case& c : {Case{true, false, -1}, Case{false, false, 1}, Case{false, true, -1}})
    {
        // The trace number tells the cases apart: 10 is the pie, 0 the bars in one colour, 1 the
        // bars in several.
        SCOPED_TRACE(c.Pie * 10 + c.EachColor);
        (c.Pie ? FPage->lrbChartTypePie : FPage->lrbChartTypeBar)->setChecked(true);
        FPage->lcbViewEachDifferentColor->setChecked(c.EachColor);
        FPage->UpdateDisplay(pasDisplay);
        // Built afresh from the same calcs with default options, so the page's values are checked
        // against the engine and not against themselves.
        const TAccountRetireValues expected = BuildAccountRetireValues(FHome.Calcs(), {});
        const TAccountRetireValues& shown = FPage->Values();
        ASSERT_EQ(shown.Points.size(), expected.Points.size());
        ASSERT_GE(shown.Points.size(), 3U);
        EXPECT_EQ(shown.Total, expected.Total);
        EXPECT_TRUE(FPage->Chart()->title().contains(expected.Title));
        EXPECT_TRUE(FPage->Chart()->title().contains(expected.SubTitle));
        EXPECT_TRUE(FPage->Chart()->legend()->isVisible());
        QSet<QRgb> colours;
        if (c.Pie)
        {
            ASSERT_NE(Pie(), nullptr);
            ASSERT_EQ(Pie()->count(), static_cast<int>(expected.Points.size()));
            for (int i = 0; i < Pie()->count(); ++i)
            {
                EXPECT_DOUBLE_EQ(Pie()->slices()[i]->value(), expected.Points[static_cast<std::size_t>(i)].Value);
                colours.insert(Pie()->slices()[i]->color().rgb());
            }
            EXPECT_FALSE(FPage->lcbViewEachDifferentColor->isEnabled());
        }
        else
        {
            ASSERT_NE(Bars(), nullptr);
            ASSERT_EQ(Bars()->count(), static_cast<int>(expected.Points.size()));
            for (int i = 0; i < Bars()->count(); ++i)
            {
                // Every account has a bar set of its own, with its balance in the column of the
                // same number: the third account is set 2, read at index 2.
                EXPECT_DOUBLE_EQ(Bars()->barSets()[i]->at(i), expected.Points[static_cast<std::size_t>(i)].Value);
                // Only the start is compared, because the label may go on after the account's
                // name.
                EXPECT_TRUE(Bars()->barSets()[i]->label().startsWith(expected.Points[static_cast<std::size_t>(i)].Name));
                colours.insert(Bars()->barSets()[i]->color().rgb());
            }
            EXPECT_TRUE(FPage->lcbViewEachDifferentColor->isEnabled());
        }
        // A negative count asks for at least three different colours, not strictly one per point,
        // so accounts may share a colour. The check for three points above makes that reachable.
        // Bars in one colour must give exactly 1.
        if (c.Colours < 0)
            EXPECT_GT(colours.size(), 2) << "the accounts' own colours";
        else
            EXPECT_EQ(colours.size(), c.Colours);
    }
}

TEST_F(DBCalcAccountRetireValuesTest, TheLegendFollowsTheRadioButtons)
{
    FPage->UpdateDisplay(pasDisplay);
    struct Case
    {
        QRadioButton* Button;
        Qt::Alignment Alignment;
        int Stored;
    };
    // The stored numbers are the page's own and not Qt's flags: Qt::AlignLeft has the value 1 but
    // is stored as 0. Bottom, the default, comes last so that checking it is a real change from
    // right. No UpdateDisplay is called, so the button alone has to move the legend.
    for (const Case& c : {Case{FPage->lrbLegendTop, Qt::AlignTop, 2}, Case{FPage->lrbLegendLeft, Qt::AlignLeft, 0},
                          Case{FPage->lrbLegendRight, Qt::AlignRight, 1},
                          Case{FPage->lrbLegendBottom, Qt::AlignBottom, 3}})
    {
        c.Button->setChecked(true);
        EXPECT_EQ(FPage->Chart()->legend()->alignment(), c.Alignment);
        EXPECT_EQ(FPage->LegendAlign(), c.Stored);
    }
}

// The four settings are written when the page goes and read when the next
// one is made; a chart type other than 1 is a pie, a legend place outside
// 0..3 is the bottom.
TEST_F(DBCalcAccountRetireValuesTest, TheChartSettingsAreStoredAndReadBack)
{
    FPage->lrbChartTypeBar->setChecked(true);
    FPage->lcbViewEachDifferentColor->setChecked(true);
    FPage->lcbView3D->setChecked(true);
    FPage->lrbLegendRight->setChecked(true);
    FPage.reset();
    TMemIniFile& ini = AgentSettings();
    const QString section = TfrmAccountValuesAtRetirement::SettingsSection();
    // The fallbacks passed here (-1 and false) differ from the expected values, so a key that was
    // never written fails the test.
    EXPECT_EQ(ini.ReadInteger(section, u"ChartType"_s, -1), 1);
    EXPECT_TRUE(ini.ReadBool(section, u"EachDiffColor"_s, false));
    EXPECT_TRUE(ini.ReadBool(section, u"View3D"_s, false));
    EXPECT_EQ(ini.ReadInteger(section, u"LegendAlign"_s, -1), 1);
    FPage = MakeRetireValuesPage(FHome.Calcs());
    EXPECT_TRUE(FPage->lrbChartTypeBar->isChecked());
    EXPECT_TRUE(FPage->lrbLegendRight->isChecked());
    EXPECT_EQ(FPage->Chart()->legend()->alignment(), Qt::AlignRight);

    struct Case
    {
        int ChartType, LegendAlign;
        bool Pie;
        // A pointer to member, because the page is remade for each case and a plain button pointer
        // would be left pointing into the destroyed page.
        QRadioButton* TfrmAccountValuesAtRetirement::*Legend;
    };
    // Type 2 and type 0 both end as a pie, and places 7 and -1 both end at the bottom. The last
    // case is valid in both settings: type 1 gives bars and place 2 the top.
    for (const Case& c : {Case{2, 7, true, &TfrmAccountValuesAtRetirement::lrbLegendBottom},
                          Case{0, -1, true, &TfrmAccountValuesAtRetirement::lrbLegendBottom},
                          Case{1, 2, false, &TfrmAccountValuesAtRetirement::lrbLegendTop}})
    {
        SCOPED_TRACE(c.ChartType * 10 + c.LegendAlign);
        // The old page must go before the values are planted, since its destruction writes its own
        // settings and would overwrite them.
        FPage.reset();
        ini.WriteInteger(section, u"ChartType"_s, c.ChartType);
        ini.WriteInteger(section, u"LegendAlign"_s, c.LegendAlign);
        FPage = MakeRetireValuesPage(FHome.Calcs());
        // Draws the chart first, because Pie() judges the type by the series and not by the
        // buttons.
        FPage->UpdateDisplay(pasDisplay);
        EXPECT_EQ(FPage->lrbChartTypePie->isChecked(), c.Pie);
        EXPECT_EQ(Pie() != nullptr, c.Pie);
        EXPECT_TRUE((FPage.get()->*c.Legend)->isChecked());
    }
}

TEST_F(DBCalcAccountRetireValuesTest, OnlyItsOwnGraphicIsDrawnAndTheReportListsTheBalances)
{
    FPage->UpdateDisplay(pasDisplay);
    const QString title = FPage->Chart()->title();
    TPELXReportGraphic other(u"Gap_Accumulation"_s);
    EXPECT_FALSE(FPage->GetReportGraphic(other));
    EXPECT_EQ(FPage->Chart()->title(), title) << "another graphic leaves the chart as it is";
    // The name is in capitals on purpose: the page has to recognise its graphic whatever the case
    // of the letters.
    TPELXReportGraphic graphic(u"GAP_ACCOUNTVALUES"_s);
    graphic.SetRect(QRect(0, 0, 600, 300));
    // A bitmap is asked for so that the pixels can be read back below.
    graphic.SetUseBitmap(true);
    ASSERT_TRUE(FPage->GetReportGraphic(graphic));
    const QImage& image = graphic.Bitmap();
    ASSERT_FALSE(image.isNull());
    // Looks at every third pixel in both directions and stops at the first that is not white. This
    // shows that something was drawn, not that it is the right chart.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; y += 3)
        for (int x = 0; x < image.width() && !drawn; x += 3)
            drawn = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);

    TCaptureList cap;
    FPage->GetCapture(cap);
    ASSERT_EQ(cap.Count(), 1);
    EXPECT_EQ(cap.Items(0).Description, u"Accounts at Retirement"_s);

    FPage->BeforePrint(nullptr, {});
    TppJITPipeline& p = FPage->dmAccountValues().plGapAccountValues();
    EXPECT_EQ(p.RecordCount(), static_cast<int>(FPage->Values().Points.size()));
    // This page was made without a gap module, so it lists its pipelines itself; over a module the
    // list is empty.
    EXPECT_EQ(FPage->ReportPipelines().size(), 2U);
}

TEST(DBCalcAccountRetireValuesEdge, AHouseholdWithEmptyAccountsSaysWhyInsteadOfAChart)
{
    RegisterRetireValuesPageAndSettings();
    // The fixed date keeps the result independent of the day the test runs. The client, born on 14
    // March 1970, is 56 on it and turns 65 in March 2035, so retirement still lies ahead.
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRetirePersonKind kind;
    TRetireCalcs calcs(false, &kind);
    calcs.Client()->SetDOB(EncodeDate(1970, 3, 14));
    calcs.Client()->SetRetireAgeInt(65);
    calcs.Client()->SetRetireLifeExpectMethod(lemAge);
    calcs.Client()->SetRetireLifeExpectAgeData(90);
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(u"TfrmAccountValuesAtRetirement"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->ShowPage(csClient, pasDisplay, &calcs)) << "nothing to show: not offered";
    TSavingsActValues v;
    // No balance is set. The page is offered as soon as an account exists, even with nothing in
    // it, and so needs a text to show in place of the chart.
    v.ActID = 3;
    v.Name = u"Empty Savings"_s;
    calcs.SavingsActs().AddAccount(v);
    EXPECT_TRUE(c->ShowPage(csClient, pasDisplay, &calcs));
    for (bool pie : {true, false})
    {
        SCOPED_TRACE(pie);
        auto page = MakeRetireValuesPage(calcs);
        (pie ? page->lrbChartTypePie : page->lrbChartTypeBar)->setChecked(true);
        page->UpdateDisplay(pasDisplay);
        EXPECT_FALSE(page->lliNoData->isHidden());
        EXPECT_EQ(page->lliNoData->text(), page->Values().EmptyReason());
        EXPECT_TRUE(page->chrtAccountValues->isHidden());
        // The title is still filled in while the chart is hidden, with a total of zero.
        EXPECT_TRUE(page->Chart()->title().contains(FormatCurrencyText(0, 0)));
        page.reset();
    }
    // Freed only after the loop, when both pages are gone.
    FreeGapPagesAndSettings();
}

// The page at 1366 x 768 as a bar chart with its options panel, kept under
// artifacts/gap-pages/ for the docs.
TEST_F(DBCalcAccountRetireValuesTest, PictureOfThePage)
{
    FPage->lrbChartTypeBar->setChecked(true);
    FPage->lcbViewEachDifferentColor->setChecked(true);
    FPage->UpdateDisplay(pasDisplay);
    TPagePictureWindow window(*FPage, QSize(1366, 768));
    EXPECT_EQ(window.Save(u"gap-accounts-at-retirement-1366x768.png"_s).size(), QSize(1366, 768));
    FPage->lrbChartTypePie->setChecked(true);
    // Runs the event loop for a moment so that the switch to the pie can be laid out and painted
    // before the second picture is taken.
    QTest::qWait(100);
    EXPECT_FALSE(window.Save(u"gap-accounts-at-retirement-pie-1366x768.png"_s).isNull());
}

}   // namespace accountretirepage
