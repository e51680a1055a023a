// The settings page "Gap Analysis:Chart Colors": it shows the settings
// object's colours, previews a palette or theme without switching the
// object, and stores the agent's choices by the rules of each method.
#include "gap/ui/SetupPensionSeriesColors.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "reports/ui/SetupPrintingColorTheme.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class SetupPensionSeriesColors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConfig();
        RegisterSettingsInOrder({GapChartConfigRegistration()});
        GetConfig()->LoadFromStream(nullptr);
        FConfig = GetGapChartConfig();
        ASSERT_NE(FConfig, nullptr);
    }
    void TearDown() override
    {
        ClearSetupFormClasses();
        FreeConfig();
    }
    static QComboBox* Combo(QWidget* aPage, const char* aName)
    {
        auto* combo = aPage->findChild<QComboBox*>(aName);
        EXPECT_NE(combo, nullptr) << aName;
        return combo;
    }
    static void Choose(QWidget* aPage, const char* aName, int aValue)
    {
        QComboBox* combo = Combo(aPage, aName);
        combo->setCurrentIndex(combo->findData(aValue));
    }

    TGapChartConfig* FConfig = nullptr;
};

TEST_F(SetupPensionSeriesColors, RegisteredUnderItsPath)
{
    RegisterSetupPensionSeriesColors();
    const TSetupFormClass* c = FindSetupFormClass("TfrmPensionSeriesColors");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassCalculatorName(), "Gap Analysis:Chart Colors");
}

TEST_F(SetupPensionSeriesColors, ShowsTheObjectsColors)
{
    FConfig->SetColorMethod(racmPerAct);
    FConfig->SetActColorTheme(pctCustom);
    FConfig->SetColor(gckClientPension, 0x102030);
    TfrmPensionSeriesColors page;
    page.LoadSettings();
    EXPECT_EQ(Combo(&page, "icbColorMethod")->currentData().toInt(), racmPerAct);
    EXPECT_EQ(Combo(&page, "icbActColorTheme")->currentData().toInt(), pctCustom);
    EXPECT_EQ(page.KindColor(gckClientPension), 0x102030);
    // The palette as the array method reads it: Soft-Pastel after loading.
    EXPECT_EQ(page.PaletteColors(), ArrayThemePalette(raactSoftPastel));
    EXPECT_TRUE(page.findChild<TReportColorBox*>("cbClientPension")->isEnabled());
}

TEST_F(SetupPensionSeriesColors, APalettePreviewLeavesTheObjectAlone)
{
    TfrmPensionSeriesColors page;
    page.LoadSettings();
    int changes = 0;
    page.SetOnSetupDataChanged([&](QObject*, TSetupChangedData aData) { changes += aData == scdPensionChartCfg; });
    Choose(&page, "icbColorArrayTheme", raactOcean);
    EXPECT_EQ(page.PaletteColors(), ArrayThemePalette(raactOcean));
    EXPECT_EQ(FConfig->ColorArrayTheme(), raactSoftPastel);
    EXPECT_EQ(changes, 1);
    // Built-in palettes are shown, not edited.
    EXPECT_FALSE(page.findChild<TReportColorBox*>("cbPalette0")->isEnabled());
}

TEST_F(SetupPensionSeriesColors, SavingAPerKindThemeStoresItsRules)
{
    struct TCase
    {
        TRetireActColorTheme Theme;
        int Arrays;             // account arrays after saving
        TColor ClientPension;   // as the charts read it
    };
    const TCase cases[] = {
        {pctContrast, 12, 0x142DA3},   // a built-in theme resets the arrays
        {pctDefault, 6, 0xAC8643},
        {pctCustom, 6, 0x0000FF},   // the agent's own colour counts
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Theme);
        FConfig->SetActColorTheme(pctCustom);
        FConfig->AccountColors().Clear();
        FConfig->AccountColors().Add(1, 2);
        TfrmPensionSeriesColors page;
        page.LoadSettings();
        Choose(&page, "icbColorMethod", racmPerAct);
        Choose(&page, "icbActColorTheme", c.Theme);
        if (c.Theme == pctCustom)
        {
            page.AssignFromTheme(pctDefault);
            page.findChild<TReportColorBox*>("cbClientPension")->SetColor(0x0000FF);
        }
        page.SaveSettings();
        EXPECT_EQ(FConfig->ColorMethod(), racmPerAct);
        EXPECT_EQ(FConfig->ActColorTheme(), c.Theme);
        EXPECT_EQ(FConfig->AccountColors().Count(), c.Arrays);
        EXPECT_EQ(FConfig->ClientPension(), c.ClientPension);
    }
}

TEST_F(SetupPensionSeriesColors, SavingACustomPaletteStoresItsColors)
{
    TfrmPensionSeriesColors page;
    page.LoadSettings();
    Choose(&page, "icbColorArrayTheme", raactCustom);
    page.AssignFromPalette(raactViolet);
    page.findChild<TReportColorBox*>("cbArrayIncomeNeed")->SetColor(0x00FF00);
    page.SaveSettings();
    EXPECT_EQ(FConfig->ColorArrayTheme(), raactCustom);
    EXPECT_EQ(FConfig->ColorArrayCustomColors(), ArrayThemePalette(raactViolet));
    EXPECT_EQ(FConfig->IncomeNeed(), 0x00FF00);
}

}   // namespace
