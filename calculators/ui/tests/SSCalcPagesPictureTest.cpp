// Pictures of the scenarios page with its chart and of the compare page,
// as an adviser sees them after a run for a married couple (artefacts of
// the build: ssc-scenarios.png, ssc-compare.png).
#include "calculators/ui/SSCalcCompare.h"
#include "calculators/ui/SSCalcScenarios.h"

#include "SSPageTestSupport.h"
#include "ShellFormsTestSupport.h"
#include "core/UISettings.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "database/SetupReportsClass.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <QChart>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SSCalcPagesPicture : public ShellFormsTest
{
protected:
    void TearDown() override
    {
        FreeUISettings();
        FreeConfig();
        ShellFormsTest::TearDown();
    }
};

TEST_F(SSCalcPagesPicture, ScenariosAndComparePages)
{
    RegisterSSPageSettings();
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    MakeSSCouple(data, sfAnnual, u"James"_s, u"Anne"_s);
    TSSCalcsAsync calcs(&data);
    {
        // On a tab of the calculator's size, as the window shows it.
        QWidget tab;
        auto* layout = new QVBoxLayout(&tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new TfrmSSCalcScenarios(&tab, &data, &calcs);
        layout->addWidget(page);
        tab.resize(1366, 700);
        tab.show();
        page->show();
        page->SetInstantSelect(qstHighest, true);
        page->SetInstantSelect(qstEarliest, true);
        page->SetInstantSelect(qstLatest, true);
        page->FlagCalcChanged();
        page->ActivatePage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->FlagCalcsChanged() && !page->Running(); }, 60000));
        QTest::qWait(100);
        ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
        const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + u"/ssc-scenarios.png"_s;
        QFile::remove(file);
        EXPECT_TRUE(tab.grab().save(file));
        EXPECT_FALSE(QImage(file).isNull());
        EXPECT_FALSE(page->Chart()->series().isEmpty());
        EXPECT_EQ(page->CompareRows().size(), 3u);
    }
    ASSERT_GE(calcs.SavedScenarios1().Count(), 2);
    {
        QWidget tab;
        auto* layout = new QVBoxLayout(&tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new TfrmSSCalcCompare(&tab, &data, &calcs);
        layout->addWidget(page);
        tab.resize(1366, 700);
        page->FlagSavedScenariosChanged();
        tab.show();
        page->show();
        page->ActivatePage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->Descriptions().isEmpty(); }, 5000));
        QTest::qWait(100);
        const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + u"/ssc-compare.png"_s;
        QFile::remove(file);
        EXPECT_TRUE(tab.grab().save(file));
        EXPECT_FALSE(QImage(file).isNull());
        EXPECT_EQ(page->Descriptions().size(), calcs.SavedScenarios1().Count());
    }
}

}   // namespace
