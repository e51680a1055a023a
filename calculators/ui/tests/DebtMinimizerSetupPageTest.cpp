// The Debt Analyzer's settings page over fund types like the program's: the
// choices, the fresh selection by the 403(b) type's ID, and a saved choice
// telling the open window.
#include "SetupTestSupport.h"

#include "calculators/DebtMinimizerSetup.h"
#include "calculators/tests/DebtTestFunds.h"
#include "calculators/ui/DebtMinimizerSetupPage.h"
#include "core/types/IniFiles.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

class DebtMinimizerSetupPageTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        RegisterDebtMinimizerSetup();
        FConfig = Settings<TLoanMinimizerConfig>(u"DebtMinimizer"_s);
        ASSERT_NE(FConfig, nullptr);
    }

    DebtTestFunds::TRegistrySwap FFunds;
    TLoanMinimizerConfig* FConfig = nullptr;
};

}   // namespace

TEST_F(DebtMinimizerSetupPageTest, FreshSettingsSelectThe403bTypeAndListOnlyLoanTypes)
{
    TTSetupDebtMinimizer page;
    page.LoadSettings();
    QComboBox* combo = page.PlanTypeCombo();
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    // The registry lists by name; only types with loans, no custom plan.
    EXPECT_EQ(names, (QStringList{"401(k)", "403(b)", "457(b)"}));
    EXPECT_EQ(combo->currentText(), "403(b)");
    EXPECT_EQ(FConfig->PlanTypeID(), DebtMinimizerDefaultPlanID);
    EXPECT_EQ(FConfig->QualifiedPlanName(), "403(b)");
    EXPECT_EQ(TTSetupDebtMinimizer::ClassCalculatorName(), "Debt Analyzer");
}

TEST_F(DebtMinimizerSetupPageTest, Choosing457bRenamesTheAccountAtOnceAndStoresItsID)
{
    QString renamed;
    FConfig->SetOnAccountTypeChanged(TNotifyEvent(
        this, [&](void* aSender) { renamed = static_cast<TLoanMinimizerConfig*>(aSender)->QualifiedPlanName(); },
        "window"));
    TTSetupDebtMinimizer page;
    page.LoadSettings();
    page.PlanTypeCombo()->setCurrentIndex(page.PlanTypeCombo()->findText("457(b)"));
    page.SaveSettings();
    EXPECT_EQ(renamed, "457(b)");
    TMemIniFile ini;
    FConfig->SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger(u"DebtMinimizer"_s, u"PlanID"_s, -1), 1);

    // Saving the same choice again tells nobody.
    renamed.clear();
    TTSetupDebtMinimizer again;
    again.LoadSettings();
    EXPECT_EQ(again.PlanTypeCombo()->currentText(), "457(b)");
    again.SaveSettings();
    EXPECT_TRUE(renamed.isEmpty());
    FConfig->SetOnAccountTypeChanged({});
}
