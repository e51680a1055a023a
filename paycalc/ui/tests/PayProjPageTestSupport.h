#pragma once
// A projection result page on the projection's real case (Dana retiring at
// the end of April 2046, see PayProjFixture.h) with the first proposal
// assigned, the "Paycheck" settings at their defaults, and a picture of the
// page at 1366 x 768 for the documents.
#include "PayProjFixture.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/PaySetup.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

template <class TPage>
class TPayProjPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConfig();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
    }
    void TearDown() override
    {
        Page.reset();
        Fixture.reset();
        FreeConfig();
    }
    // The case as of aToday, the page made on it and shown the proposal.
    TPage& MakePage(TDateTime aToday = EncodeDate(2026, 1, 15))
    {
        Page.reset();
        Fixture = std::make_unique<TPayProjFixture>(aToday);
        Fixture->Assign(pitProposed1);
        Page = std::make_unique<TPage>(nullptr, nullptr, &Fixture->Print());
        Page->SetActiveScenario(pitProposed1);
        Page->UpdateDisplay();
        return *Page;
    }
    static TPaySetup& PaySetup() { return *GetConfigAs<TPaySetup>(QStringLiteral("Paycheck")); }
    // The page, shown at 1366 x 768, into the artifacts as aFileName.
    void SavePicture(const QString& aFileName)
    {
        Page->resize(1366, 768);
        Page->show();
        QApplication::processEvents();
        QTest::qWait(20);
        QApplication::processEvents();
        ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
        const QImage picture = Page->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
        EXPECT_EQ(picture.size(), QSize(1366, 768));
        EXPECT_TRUE(picture.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u'/' + aFileName));
    }

    std::unique_ptr<TPayProjFixture> Fixture;
    std::unique_ptr<TPage> Page;
};
