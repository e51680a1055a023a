#pragma once
// The defined-benefit pages' tests: the gap reports' married household (the
// client on the gap test plan, named Ann, the spouse Ben without a plan;
// today 15 June 2026), the page made through its registered class with the
// settings it reads, and the page's picture at 1366 x 768.
#include "gap/tests/GapReportTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/Clock.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/DBCalcBase.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

template <class TPage>
class TDBPageTest : public ::testing::Test
{
protected:
    TDBPageTest(std::function<void()> aRegister, QString aClassName)
        : FRegister(std::move(aRegister)), FClassName(std::move(aClassName))
    {}
    void SetUp() override
    {
        ClearDBCalcForms();
        FRegister();
        FreeConfig();
        RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                                 {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs);
        FCalcs->Client()->SetFirstName(QStringLiteral("Ann"));
        FCalcs->Spouse()->SetFirstName(QStringLiteral("Ben"));
        FCalcs->Calculate();
        const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(FClassName);
        ASSERT_NE(c, nullptr);
        FPage.reset(static_cast<TPage*>(c->Create(nullptr, false, nullptr, FCalcs.get(), nullptr)));
        FPage->resize(1100, 650);
    }
    void TearDown() override
    {
        FPage.reset();
        FCalcs.reset();
        FreeConfig();
        ClearDBCalcForms();
    }

    // The page alone in a 1366 x 768 window, saved under the build folder's
    // artifacts/gap-pages as aFile.
    void SavePicture(const QString& aFile)
    {
        QWidget window;
        window.resize(1366, 768);
        FPage->setParent(&window);
        FPage->setGeometry(0, 0, 1366, 768);
        window.show();
        for (TDockPanel* panel : FPage->DockPanels())
            panel->show();
        QTest::qWait(150);
        const QString dir = QDir::currentPath() + QStringLiteral("/artifacts/gap-pages");
        QDir().mkpath(dir);
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1366, 768));
        EXPECT_TRUE(picture.save(dir + u'/' + aFile));
        FPage->setParent(nullptr);
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    TDBAccount* FAct = nullptr;
    std::unique_ptr<TPage> FPage;

private:
    std::function<void()> FRegister;
    QString FClassName;
};
