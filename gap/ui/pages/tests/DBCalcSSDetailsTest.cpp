// The Social Security Details page for Ann and Ben of the engine tests'
// household: its class answers, the summary and the three steps against the
// estimator's AIME, PIA and benefit, the rows of the earnings grid, the
// lines shown for an early claim, and the message without details.
#include "gap/ui/pages/DBCalcSSDetails.h"

#include "../../../tests/SSDetailsHousehold.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/SysUtils.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SSEstimator.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QDir>
#include <QGroupBox>
#include <QTest>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include "platform/report/ReportGraphics.h"

#include "PagePictures.h"
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ss_details_test {

// Each test gets a new page, created through the form registry the way the program finds it, on
// top of its own household. SetUp fills the shared registry and configuration, and TearDown
// empties them again, so no test depends on the one run before it.
class DBCalcSSDetailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearDBCalcForms();
        RegisterDBCalcSSDetails();
        FreeConfig();
        RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()},
                                 {u"PensionSeriesClrs"_s, ConfigClassOf<TGapChartConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
        const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(u"TfrmSSDetails"_s);
        // A fatal failure here makes GoogleTest skip the test body while TearDown still runs, so
        // nothing works on a page that could not be made.
        ASSERT_NE(c, nullptr);
        // The cast is unchecked and relies on the name looked up above being registered by the
        // class that creates a TfrmSSDetails. FPage owns the result.
        FPage.reset(static_cast<TfrmSSDetails*>(c->Create(nullptr, false, nullptr, FHome.Calcs.get(), nullptr)));
        FPage->resize(1200, 700);
    }
    void TearDown() override
    {
        // The page goes first, while the settings and the registry it was made from still exist.
        FPage.reset();
        FreeConfig();
        ClearDBCalcForms();
    }
    // isVisibleTo answers as if the page were on screen, so the tests need not show it. A widget
    // on a tab that is not current still counts as not visible.
    bool Shown(QWidget* aWidget) const { return aWidget->isVisibleTo(FPage.get()); }
    // Shown once its tab is open.
    static bool Listed(QWidget* aWidget) { return !aWidget->isHidden(); }

    // Declared before FPage and so destroyed after it, since the page works on this household's
    // Calcs.
    SSDetailsHousehold FHome;
    std::unique_ptr<TfrmSSDetails> FPage;
};

TEST_F(DBCalcSSDetailsTest, RegistersAsADebugPageWithoutReport)
{
    // SetUp finds the class by its class name and this test by its page name, so both ways into
    // the registry are covered.
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Social Security Details"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 9002);
    EXPECT_EQ(c->PageType, gptSSDetails);
    EXPECT_TRUE(c->Meta.DebugPage);
    EXPECT_TRUE(c->CalcReportPageName.isEmpty());
    EXPECT_EQ(c->Descrip, u"Social Security Details"_s);
    EXPECT_EQ(c->ImageName(cis16x16), u"OVERVIEW_16"_s);
    EXPECT_TRUE(c->ShowPage(csSpouse, pasDisplay, FHome.Calcs.get()));
    TPELXReportGraphic rg(u"Gap_RetireYears"_s);
    EXPECT_FALSE(FPage->GetReportGraphic(rg));
    EXPECT_EQ(FPage->lgCalcDetails->count(), 3);
    EXPECT_EQ(FPage->lgCalcDetails->currentIndex(), 0);
}

TEST_F(DBCalcSSDetailsTest, ThePageShowsTheEstimatorsAIMEPIAAndBenefitForEachPerson)
{
    // Both persons go through the same page object, so the second round also proves that the first
    // person's figures are replaced.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        SCOPED_TRACE(int(cs));
        FPage->SetWorkingWith(cs);
        FPage->UpdateDisplay(pasDisplay);
        // Filling the labels must not count as a change made by the user.
        EXPECT_FALSE(FPage->Dirty());
        TSSEstimator& est = FHome.Person(cs)->SocialSecurity().Estimator();
        const QString aime = FormatCurrencyText(est.AIME().ToDouble(), 0);
        // Guards against an empty estimate, for which the label comparisons below would prove
        // little.
        EXPECT_GT(est.AIME(), Currency(1000));
        EXPECT_EQ(FPage->lblAIME->text(), aime);
        EXPECT_EQ(FPage->lblStep1AIME->text(), aime);
        // The PIA stands on the page twice: in whole dollars in the summary and with cents in step
        // 2.
        EXPECT_EQ(FPage->lblPIA->text(), FormatCurrencyText(est.PIA().ToDouble(), 0));
        EXPECT_EQ(FPage->lblStep2PIA->text(), FormatCurrencyText(est.PIA().ToDouble(), 2));
        EXPECT_EQ(FPage->lblInitalBenefit->text(), FormatCurrencyText(est.MonthlyValue().ToDouble(), 0));
        EXPECT_EQ(FPage->lblBenfitAtFileDate->text(), FormatCurrencyText(est.BenefitAtFileDate().ToDouble(), 0));
        EXPECT_TRUE(Shown(FPage->lgCalcSummary));
        EXPECT_TRUE(Shown(FPage->lgCalcDetails));
        EXPECT_FALSE(Shown(FPage->liNoCalcs));

        // One grid row per year of the record, years with nothing indexed
        // listed but not counted.
        const TSSAnnualEarnings& record = est.AIMECalc().Earnings();
        // Fatal on a mismatch, because the loop below uses the record's index as the grid's row.
        ASSERT_EQ(FPage->gtvEarningsHistory->model()->rowCount(), record.Count());
        int used = 0;
        for (int i = 0; i < record.Count(); ++i)
        {
            EXPECT_EQ(FPage->RowText(i, 0), QString::number(record.Items(i)->Year));
            EXPECT_EQ(FPage->RowText(i, 5), FormatCurrencyText(record.Items(i)->IndexedEarnings.ToDouble(), 0));
            used += record.Items(i)->IndexedEarnings > Currency() ? 1 : 0;
        }
        EXPECT_EQ(FPage->lblNumYears->text(), QString::number(used));
        // The dollar amount that ends the tier is left open; just the wording before it is fixed.
        EXPECT_TRUE(FPage->liPIATier1->text().startsWith(u"90% of AIME up to $"_s));
    }
}

TEST_F(DBCalcSSDetailsTest, AnEarlyClaimShowsThePenaltyLinesOfItsMonths)
{
    struct Case
    {
        int RetireAge;       // Ann's FRA is 67; she claims at retirement
        int RetireMonth;
        int MonthsEarly;
        bool Above36;
    };
    // Month 3 falls on whole years of age: 65 is 24 months before 67 and 64 is 36. Age 63 in month
    // 2 is eleven months past 63, so 48 - 11 = 37, the first count above the limit of 36.
    for (const Case& c : {Case{65, 3, 24, false}, Case{64, 3, 36, false}, Case{63, 2, 37, true}})
    {
        SCOPED_TRACE(c.MonthsEarly);
        FHome.Person(csClient)->SetRetireAgeInt(c.RetireAge);
        FHome.Person(csClient)->SetRetireMonth(c.RetireMonth);
        FPage->UpdateDisplay(pasDisplay);
        const TSSEstimator& est = FHome.Person(csClient)->SocialSecurity().Estimator();
        // Fatal, since the penalty checks below mean nothing for another number of months.
        ASSERT_EQ(FPage->lblMonthsEarly->text(), QString::number(c.MonthsEarly));
        EXPECT_TRUE(Listed(FPage->lgEarly));
        EXPECT_FALSE(Listed(FPage->lgDelayed));
        EXPECT_EQ(Listed(FPage->liPenaltyAbove36), c.Above36);
        EXPECT_EQ(Listed(FPage->liTotalPenalty), c.Above36);
        EXPECT_EQ(FPage->lblTotalPenalty->text(),
                  QString::number(const_cast<TSSEstimator&>(est).PenaltyPercent(), 'f', 2) + u'%');
        if (c.Above36)
        {
            // The first 36 months cost 5/9 of a percent each, which makes 20.00%. The 37th costs
            // 5/12 of a percent, 0.4167, shown as 0.42%.
            EXPECT_EQ(FPage->lblPenaltyBelow36->text(), u"20.00%"_s);
            EXPECT_EQ(FPage->lblPenaltyAbove36->text(), u"0.42%"_s);
        }
    }
}

TEST_F(DBCalcSSDetailsTest, WithoutACalculatedBenefitOnlyTheMessageShows)
{
    // Either setting alone is enough for the message: no start method although the value would be
    // calculated, or a start at retirement with a value entered by hand.
    for (const auto& [start, value] : {std::pair{sssmNone, ssvmCalculate}, std::pair{sssmRetireAge, ssvmManualToday}})
    {
        FHome.Person(csClient)->SocialSecurity().SetStartMethod(start);
        FHome.Person(csClient)->SocialSecurity().SetValueMethod(value);
        FPage->UpdateDisplay(pasDisplay);
        EXPECT_TRUE(Shown(FPage->liNoCalcs));
        EXPECT_EQ(FPage->liNoCalcs->text(),
                  u"Social Security is either not active or using a method other than calculate. No details to show."_s);
        EXPECT_FALSE(Shown(FPage->lgCalcSummary));
        EXPECT_FALSE(Shown(FPage->lgCalcDetails));
    }
}

TEST_F(DBCalcSSDetailsTest, PictureOfThePage)
{
    // The inner lambda copies aTab, because the parameter of the outer one is gone by the time the
    // picture helper runs it.
    auto tab = [this](int aTab) { return [this, aTab] { FPage->lgCalcDetails->setCurrentIndex(aTab); }; };
    SavePagePictures(*FPage, [this] { FPage->UpdateDisplay(pasDisplay); },
                     {{u"gap-social-security-details-1366x768.png"_s, tab(0)},
                      {u"gap-social-security-details-step2-1366x768.png"_s, tab(1)},
                      {u"gap-social-security-details-step3-1366x768.png"_s, tab(2)}});
}

}   // namespace ss_details_test
