// The settings page "Gap Analysis:Pension Max": it shows and stores the
// settings object's values, puts back the default colours and disclaimer,
// enables the disclaimer editors with its check box, and raises the Pension
// Max notification only for the changes that rebuild the analysis.
#include "gap/ui/SetupPensionMax.h"

#include "gap/ui/tests/GapSetupPageTest.h"

#include "reports/ui/SetupPrintingColorTheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SetupPensionMax : public GapSetupPageTest
{
protected:
    SetupPensionMax() : GapSetupPageTest({PensionMaxConfigRegistration()}) {}
    void SetUp() override
    {
        GapSetupPageTest::SetUp();
        FConfig = GetPensionMaxConfig();
        ASSERT_NE(FConfig, nullptr);
    }
    static int SaveCountingNotifications(TfrmSetupPensionMax& aPage)
    {
        return GapSetupPageTest::SaveCountingNotifications(aPage, scdPensionMax);
    }

    TPensionMaxConfig* FConfig = nullptr;
};

TEST_F(SetupPensionMax, RegisteredUnderItsPath)
{
    RegisterSetupPensionMax();
    ExpectRegisteredAs("TfrmSetupPensionMax", "Gap Analysis:Pension Max");
}

TEST_F(SetupPensionMax, ShowsTheSettings)
{
    FConfig->SetPensionMaxName(pmnRetireIncomeMax);
    FConfig->SetReserveFundName(pmrfnSide);
    FConfig->SetGridCashFlowIncomeType(pmcfitAnnual);
    FConfig->SetAlwaysAllowPensionMaxReports(true);
    FConfig->ChartColors().CostOfOptionPirmary = 0x0A0B0C;
    FConfig->SetUseCustomDisclaimer(true);
    FConfig->SetCustomDisclaimerHeader(u"Notice"_s);
    FConfig->SetCustomDisclaimer(u"First.\r\n\r\nSecond."_s);
    TfrmSetupPensionMax page;
    page.LoadSettings();
    EXPECT_EQ(Child<QTabWidget>(&page, "tabRoot")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(&page, "cbPensionMaxName")->currentText(), "Retirement Income Maximization");
    EXPECT_EQ(Child<QComboBox>(&page, "cbReserveFundName")->currentText(), "Side Fund");
    EXPECT_EQ(Child<QComboBox>(&page, "cbGridCashFlowIncomeType")->currentText(), "Annual");
    EXPECT_TRUE(Child<QCheckBox>(&page, "chkAlwaysAllowReports")->isChecked());
    EXPECT_EQ(page.ColorBox(7)->Color(), 0x0A0B0C);
    EXPECT_EQ(page.ColorBox(0)->Color(), 0xA36644);
    EXPECT_EQ(Child<QLineEdit>(&page, "edtDisclaimerHeader")->text(), "Notice");
    EXPECT_EQ(Child<QPlainTextEdit>(&page, "memDisclaimer")->toPlainText(), "First.\n\nSecond.");
    EXPECT_TRUE(Child<QLineEdit>(&page, "edtDisclaimerHeader")->isEnabled());
    // Loading is no change of the agent's.
    EXPECT_EQ(SaveCountingNotifications(page), 0);
}

TEST_F(SetupPensionMax, TheDisclaimerEditorsFollowTheCheckBox)
{
    TfrmSetupPensionMax page;
    page.LoadSettings();
    auto* check = Child<QCheckBox>(&page, "chkUseCustomDisclaimer");
    const std::vector<QWidget*> editors = {Child<QLineEdit>(&page, "edtDisclaimerHeader"),
                                           Child<QPlainTextEdit>(&page, "memDisclaimer"),
                                           Child<QPushButton>(&page, "btnDefaultDisclaimer")};
    for (QWidget* editor : editors)
        EXPECT_FALSE(editor->isEnabled()) << editor->objectName().toStdString();
    check->setChecked(true);
    for (QWidget* editor : editors)
        EXPECT_TRUE(editor->isEnabled()) << editor->objectName().toStdString();
}

TEST_F(SetupPensionMax, TheNotificationFollowsTheChangesThatRebuildTheAnalysis)
{
    struct TCase
    {
        const char* What;
        std::function<void(TfrmSetupPensionMax&)> Edit;
        int Raised;
    };
    const std::vector<TCase> cases = {
        {"nothing", [](TfrmSetupPensionMax&) {}, 0},
        {"Pension Pre-Tax colour", [](TfrmSetupPensionMax& p) { p.ColorBox(0)->SetColor(0x010101); }, 1},
        {"Side Fund Balance colour", [](TfrmSetupPensionMax& p) { p.ColorBox(6)->SetColor(0x020202); }, 0},
        {"analysis name", [](TfrmSetupPensionMax& p) { Child<QComboBox>(&p, "cbPensionMaxName")->setCurrentIndex(1); },
         1},
        {"side fund name",
         [](TfrmSetupPensionMax& p) { Child<QComboBox>(&p, "cbReserveFundName")->setCurrentIndex(1); }, 1},
        {"grid values",
         [](TfrmSetupPensionMax& p) { Child<QComboBox>(&p, "cbGridCashFlowIncomeType")->setCurrentIndex(0); }, 1},
        {"reports check box",
         [](TfrmSetupPensionMax& p) { Child<QCheckBox>(&p, "chkAlwaysAllowReports")->setChecked(true); }, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        TfrmSetupPensionMax page;
        page.LoadSettings();
        c.Edit(page);
        EXPECT_EQ(SaveCountingNotifications(page), c.Raised);
    }
}

TEST_F(SetupPensionMax, SavingStoresEveryControl)
{
    TfrmSetupPensionMax page;
    page.LoadSettings();
    page.ColorBox(6)->SetColor(0x020202);
    page.ColorBox(9)->SetColor(0x090909);
    Child<QComboBox>(&page, "cbPensionMaxName")->setCurrentIndex(1);
    Child<QComboBox>(&page, "cbReserveFundName")->setCurrentIndex(1);
    Child<QComboBox>(&page, "cbGridCashFlowIncomeType")->setCurrentIndex(0);
    Child<QCheckBox>(&page, "chkAlwaysAllowReports")->setChecked(true);
    Child<QCheckBox>(&page, "chkUseCustomDisclaimer")->setChecked(true);
    Child<QLineEdit>(&page, "edtDisclaimerHeader")->setText(u"Notice"_s);
    Child<QPlainTextEdit>(&page, "memDisclaimer")->setPlainText(u"First.\n\nSecond."_s);
    page.SaveSettings();
    EXPECT_EQ(FConfig->ChartColors().CashFlowSideFundBalance, 0x020202);
    EXPECT_EQ(FConfig->ChartColors().CostOfOptionAccumDiff, 0x090909);
    EXPECT_EQ(FConfig->ChartColors().CashFlowPensionPreTax, 0xA36644);
    EXPECT_EQ(FConfig->PensionMaxName(), pmnRetireIncomeMax);
    EXPECT_EQ(FConfig->ReserveFundName(), pmrfnSide);
    EXPECT_EQ(FConfig->GridCashFlowIncomeType(), pmcfitAnnual);
    EXPECT_TRUE(FConfig->AlwaysAllowPensionMaxReports());
    EXPECT_TRUE(FConfig->UseCustomDisclaimer());
    EXPECT_EQ(FConfig->CustomDisclaimerHeader(), "Notice");
    // Stored with the settings text's paragraph breaks.
    EXPECT_EQ(FConfig->CustomDisclaimer(), "First.\r\n\r\nSecond.");
}

TEST_F(SetupPensionMax, DefaultsArePutBackInTheEditorsOnly)
{
    FConfig->ChartColors().CashFlowAnnuityPreTax = 0x123456;
    FConfig->SetUseCustomDisclaimer(true);
    FConfig->SetCustomDisclaimerHeader(u"Notice"_s);
    FConfig->SetCustomDisclaimer(u"Mine."_s);
    TfrmSetupPensionMax page;
    page.LoadSettings();
    Child<QPushButton>(&page, "btnDefaultColors")->click();
    Child<QPushButton>(&page, "btnDefaultDisclaimer")->click();
    EXPECT_EQ(page.ColorBox(2)->Color(), 0x0055AA);
    EXPECT_EQ(Child<QLineEdit>(&page, "edtDisclaimerHeader")->text(), "Disclaimer");
    EXPECT_EQ(FConfig->ChartColors().CashFlowAnnuityPreTax, 0x123456);
    EXPECT_EQ(FConfig->CustomDisclaimer(), "Mine.");
    page.SaveSettings();
    EXPECT_EQ(FConfig->ChartColors().CashFlowAnnuityPreTax, 0x0055AA);
    // The default text comes back as it is stored, so it is again left out
    // of the settings text.
    EXPECT_EQ(FConfig->CustomDisclaimer(), PensionMaxDefaultDisclaimer());
}

}   // namespace
