// The Account Accumulation and Accounts at Retirement pages in the Duruz
// Edi window: their tabs in the pages' order, what they show for the
// household, how the window answers their reports, and a household with no
// account, for which the accounts at retirement cannot be chosen nor
// printed and the accumulation says it has nothing to show.
#include "QuickGapFixture.h"

#include "gap/GAdmCalcs.h"
#include "gap/ui/input/RetireActAccumulation.h"
#include "gap/ui/pages/DBCalcAccountRetireValues.h"
#include "gap/ui/pages/DBCalcActAccumValues.h"
#include "gap/ui/pages/RetireAccumChart.h"
#include "platform/report/ReportPipeline.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace quickgapaccum {

class QuickGapAccumPages : public QuickGapTest
{
protected:
    bool UseTestPages() const override { return false; }
    void RegisterMorePages() override
    {
        RegisterDBCalcActAccumValues();
        RegisterDBCalcAccountRetireValues();
    }
    TPELXReportEnabled Enabled(const QStringList& aProperties)
    {
        QString name;
        QStringList properties = aProperties;
        return FWindow->GetEnableReport(u"PENSION"_s, QString(), name, properties);
    }
};

TEST_F(QuickGapAccumPages, BothPagesAreTabsInTheirOrderAndShowTheHouseholdsIRA)
{
    StoreSavingsAct(u"Rollover IRA"_s, Currency(85000));
    TfrmQuickGap& w = Open();
    ASSERT_EQ(TabCaptions(), QStringList({u"Accounts at Retirement"_s, u"Account Accumulation"_s}));

    auto* values = Page<TfrmAccountValuesAtRetirement>();
    ASSERT_NE(values, nullptr) << "the first tab's page is made by the window";
    values->UpdateDisplay(pasDisplay);
    ASSERT_EQ(values->Values().Points.size(), 1U);
    EXPECT_TRUE(values->Values().Points[0].Name.startsWith(u"Rollover IRA"_s));
    EXPECT_GT(values->Values().Total, Currency(85000)) << "the IRA grows until retirement";

    w.pgcCalcPages()->setCurrentIndex(Tab(u"Account Accumulation"_s));
    Tick();
    auto* accum = Page<TframeActAccumulationValues>();
    ASSERT_NE(accum, nullptr);
    accum->UpdateDisplay(pasDisplay);
    EXPECT_EQ(accum->FrameGrids()->AccountCount(), 1);
    ASSERT_EQ(accum->FrameChart()->Model().Series.size(), 1U);
    EXPECT_EQ(accum->FrameChart()->Model().Series[0].Name, u"Rollover IRA"_s);
    // Ann and Bo retire on different dates: the marker stands at the first.
    EXPECT_TRUE(accum->FrameChart()->Marker().Active);

    // The window offers both pages' reports and hands their pipelines on.
    EXPECT_EQ(Enabled({u"Gap_AccountValues"_s}), treTrue);
    EXPECT_EQ(Enabled({u"Gap_PreRetireGrowth"_s}), treTrue);
    EXPECT_EQ(Enabled({u"Gap_PreRetireGrowth"_s, u"Chart"_s}), treTrue);
    for (const char* name : {"plAccumActs", "plAccumActRecClms", "plGapAccountValues", "plGapAccountValuesSum"})
        EXPECT_NE(FindPipeline(w.ReportPipelines(), QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(QuickGapAccumPages, AHouseholdWithoutAccountsHasOnlyTheAccumulationSayingSo)
{
    TfrmQuickGap& w = Open();
    ASSERT_EQ(TabCaptions(), QStringList({u"Accounts at Retirement"_s, u"Account Accumulation"_s}));
    // Nothing to show at retirement: the tab is there but cannot be chosen.
    EXPECT_FALSE(w.pgcCalcPages()->isTabEnabled(Tab(u"Accounts at Retirement"_s)));
    EXPECT_TRUE(w.pgcCalcPages()->isTabEnabled(Tab(u"Account Accumulation"_s)));
    w.pgcCalcPages()->setCurrentIndex(Tab(u"Account Accumulation"_s));
    Tick();
    auto* accum = Page<TframeActAccumulationValues>();
    ASSERT_NE(accum, nullptr);
    accum->UpdateDisplay(pasDisplay);
    EXPECT_FALSE(accum->lliNoData->isHidden());
    EXPECT_EQ(Enabled({u"Gap_PreRetireGrowth"_s}), treFalse);
    EXPECT_EQ(Enabled({u"Gap_AccountValues"_s}), treFalse);
}

}   // namespace quickgapaccum
