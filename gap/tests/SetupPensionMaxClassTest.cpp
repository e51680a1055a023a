// The Pension Max settings: the stored format through the agent's settings
// text, the fall-backs of damaged and missing values, and what is left out
// of the text when it equals its default.
#include "gap/SetupPensionMaxClass.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/IniFiles.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TPensionMaxConfig* FreshSettings(QBuffer* aStored = nullptr)
{
    FreeConfig();
    RegisterSettingsInOrder({PensionMaxConfigRegistration()});
    if (aStored)
        aStored->seek(0);
    GetConfig()->LoadFromStream(aStored);
    return GetPensionMaxConfig();
}

TEST(PensionMaxConfig, EmptySettingsLoadTheDefaults)
{
    TPensionMaxConfig config(nullptr);
    TMemIniFile empty;
    config.LoadSettings(empty);
    EXPECT_EQ(config.CashFlowChartBottomAxis(), pmcbaSpouseAge);
    EXPECT_EQ(config.ChartCashFlowIncomeType1(), pmcfitAnnual);
    EXPECT_FALSE(config.ChartSeriesPensionPreTax());
    EXPECT_TRUE(config.ChartSeriesPensionAfterTax());
    EXPECT_FALSE(config.ChartSeriesSideFundWithdrawalDeposit());
    EXPECT_TRUE(config.ChartSeriesSideFundBalance());
    EXPECT_EQ(config.GridCashFlowIncomeType(), pmcfitAvgMonthly);
    EXPECT_EQ(config.ChartColors().CashFlowPensionPreTax, 0xA36644);
    EXPECT_EQ(config.ChartColors().CashFlowSideFundWithdrawalDeposit, 0xAA0055);
    EXPECT_EQ(config.ChartColors().CostOfOptionAccumDiff, 0x006400);
    EXPECT_EQ(config.LongName(), "Pension Maximization");
    EXPECT_EQ(config.ShortName(), "Pension Max");
    EXPECT_EQ(config.ReserveName(), "Reserve");
    EXPECT_EQ(config.ReportPMaxColor(), 0x869138);
    EXPECT_EQ(config.ReportPensionColor(), 0x4A9388);
    EXPECT_DOUBLE_EQ(config.BottomOffsetHeader(), 0.1);
    EXPECT_DOUBLE_EQ(config.BottomOffsetBody(), 0.25);
    EXPECT_EQ(config.HeaderFont().Name(), "Calibri Light");
    EXPECT_EQ(config.HeaderFont().Size(), 18);
    EXPECT_EQ(config.HeaderFont().Color(), 0xA06807);
    EXPECT_TRUE(config.HeaderFont().Bold());
    EXPECT_EQ(config.FooterFont().Size(), 8);
    EXPECT_EQ(config.FooterFont().Color(), 0x808080);
    EXPECT_FALSE(config.UseCustomDisclaimer());
    EXPECT_EQ(config.CustomDisclaimerHeader(), "Disclaimer");
    EXPECT_EQ(config.CustomDisclaimer(), PensionMaxDefaultDisclaimer());
    EXPECT_EQ(PensionMaxDefaultDisclaimer().count(u"\r\n\r\n"_s), 3);
}

TEST(PensionMaxConfig, RoundTripThroughTheAgentSettings)
{
    TPensionMaxConfig* config = FreshSettings();
    ASSERT_NE(config, nullptr);
    config->SetCashFlowChartBottomAxis(pmcbaCalendarYear);
    config->SetChartCashFlowIncomeType1(pmcfitAvgMonthly);
    config->SetChartSeriesPensionPreTax(true);
    config->SetChartSeriesSideFundBalance(false);
    config->SetGridCashFlowIncomeType(pmcfitAnnual);
    config->ChartColors().CashFlowSideFundWithdrawalDeposit = 0x123456;
    config->ChartColors().CostOfOptionAltOption = 0x010203;
    config->SetAlwaysAllowPensionMaxReports(true);
    config->SetPensionMaxName(pmnRetireIncomeMax);
    config->SetReserveFundName(pmrfnSide);
    config->ReportFont(2).SetSize(13);
    config->SetReportPMaxColor(0x0000FF);
    config->SetBottomOffsetBody(0.5);
    config->SetUseCustomDisclaimer(true);
    config->SetCustomDisclaimerHeader(u"Read 100% + more: first"_s);
    config->SetCustomDisclaimer(u"Line one.\r\n\r\nLine two, 5% + costs."_s);
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    GetConfig()->SaveToStream(&stored);

    const TPensionMaxConfig* loaded = FreshSettings(&stored);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->CashFlowChartBottomAxis(), pmcbaCalendarYear);
    EXPECT_EQ(loaded->ChartCashFlowIncomeType1(), pmcfitAvgMonthly);
    EXPECT_TRUE(loaded->ChartSeriesPensionPreTax());
    EXPECT_FALSE(loaded->ChartSeriesSideFundBalance());
    EXPECT_EQ(loaded->GridCashFlowIncomeType(), pmcfitAnnual);
    EXPECT_EQ(loaded->ChartColors().CashFlowSideFundWithdrawalDeposit, 0x123456);
    EXPECT_EQ(loaded->ChartColors().CostOfOptionAltOption, 0x010203);
    EXPECT_EQ(loaded->ChartColors().CashFlowPensionPreTax, 0xA36644);
    EXPECT_TRUE(loaded->AlwaysAllowPensionMaxReports());
    EXPECT_EQ(loaded->LongName(), "Retirement Income Maximization");
    EXPECT_EQ(loaded->ShortName(), "Retire Income Max");
    EXPECT_EQ(loaded->ReserveName(), "Side");
    EXPECT_EQ(loaded->BodyFont().Size(), 13);
    EXPECT_EQ(loaded->ReportPMaxColor(), 0x0000FF);
    EXPECT_DOUBLE_EQ(loaded->BottomOffsetBody(), 0.5);
    EXPECT_TRUE(loaded->UseCustomDisclaimer());
    // "%" and "+" survive the encoding of the stored text.
    EXPECT_EQ(loaded->CustomDisclaimerHeader(), "Read 100% + more: first");
    EXPECT_EQ(loaded->CustomDisclaimer(), "Line one.\r\n\r\nLine two, 5% + costs.");
}

TEST(PensionMaxConfig, DamagedChoicesLoadTheirFirstValue)
{
    struct TCase
    {
        const char* Section;
        const char* Key;
        const char* Stored;
    };
    const TCase cases[] = {
        {"PM_CashFlowChart", "BottomAxisTypeID", "3"},
        {"PM_CashFlowChart", "BottomAxisTypeID", "-1"},
        {"PM_CashFlowChart", "LeftAxisTypeID", "2"},
        {"PensionMax", "GridCashFlowIncomeType", "5"},
        {"PensionMax", "PensionMaxName", "2"},
        {"PensionMax", "SideFundName", "-4"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(QString::fromLatin1("%1=%2").arg(c.Key, c.Stored).toStdString());
        TPensionMaxConfig config(nullptr);
        config.SetCashFlowChartBottomAxis(pmcbaRetireYear);
        config.SetChartCashFlowIncomeType1(pmcfitAvgMonthly);
        config.SetPensionMaxName(pmnRetireIncomeMax);
        config.SetReserveFundName(pmrfnSide);
        TMemIniFile ini;
        ini.WriteString(QString::fromLatin1(c.Section), QString::fromLatin1(c.Key), QString::fromLatin1(c.Stored));
        config.LoadSettings(ini);
        const QString key = QString::fromLatin1(c.Key);
        if (key == "BottomAxisTypeID")
        {
            EXPECT_EQ(config.CashFlowChartBottomAxis(), pmcbaSpouseAge);
        }
        else if (key == "LeftAxisTypeID")
        {
            EXPECT_EQ(config.ChartCashFlowIncomeType1(), pmcfitAnnual);
        }
        else if (key == "GridCashFlowIncomeType")
        {
            EXPECT_EQ(config.GridCashFlowIncomeType(), pmcfitAnnual);
        }
        else if (key == "PensionMaxName")
        {
            EXPECT_EQ(config.LongName(), "Pension Maximization");
        }
        else
        {
            EXPECT_EQ(config.ReserveName(), "Reserve");
        }
    }
}

TEST(PensionMaxConfig, DamagedOffsetsLoadTheirDefaults)
{
    TPensionMaxConfig config(nullptr);
    TMemIniFile ini;
    ini.WriteString(u"PensionMax_Report"_s, u"BottomOffsetHeader"_s, u"wide"_s);
    ini.WriteString(u"PensionMax_Report"_s, u"BottomOffsetBody"_s, u"nan"_s);
    config.LoadSettings(ini);
    EXPECT_DOUBLE_EQ(config.BottomOffsetHeader(), 0.1);
    EXPECT_DOUBLE_EQ(config.BottomOffsetBody(), 0.25);
}

TEST(PensionMaxConfig, DefaultsAreLeftOutOfTheReportAndDisclaimerSections)
{
    TPensionMaxConfig config(nullptr);
    TMemIniFile ini;
    // Earlier keys of the two sections go when the settings are saved.
    ini.WriteString(u"PensionMax_Report"_s, u"Obsolete"_s, u"1"_s);
    ini.WriteString(u"Pension_Max_Custom_Disclaimer"_s, u"Obsolete"_s, u"1"_s);
    config.SetBottomOffsetHeader(0.10005);   // within the tolerance
    config.SetCustomDisclaimerHeader(u"DISCLAIMER"_s);
    config.SetCustomDisclaimer(PensionMaxDefaultDisclaimer().toUpper());
    config.SaveSettings(ini);
    QStringList keys;
    ini.ReadSection(u"PensionMax_Report"_s, keys);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(',').toStdString();
    ini.ReadSection(u"Pension_Max_Custom_Disclaimer"_s, keys);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(',').toStdString();
    // After loading, the default text in its own letter case.
    config.LoadSettings(ini);
    EXPECT_EQ(config.CustomDisclaimer(), PensionMaxDefaultDisclaimer());
    EXPECT_EQ(config.CustomDisclaimerHeader(), "Disclaimer");

    // A font that differs is the only key of the report section.
    config.ReportFont(0).SetBold(false);
    config.SaveSettings(ini);
    ini.ReadSection(u"PensionMax_Report"_s, keys);
    EXPECT_EQ(keys, QStringList({"Font_Header_Bold"}));
}

TEST(PensionMaxConfig, ColorsMissingFromTheTextLoadTheirDefaults)
{
    TPensionMaxConfig config(nullptr);
    config.ChartColors().CashFlowAccumDifference = 0x111111;
    config.ChartColors().CashFlowSideFundBalance = 0x222222;
    TMemIniFile ini;
    ini.WriteInteger(u"PM_ChartColor"_s, u"CashFlowSideFundBalance"_s, 0x333333);
    // The key of the side fund series names the deposits first.
    ini.WriteInteger(u"PM_ChartColor"_s, u"CashFlowSideFundDepositWithdrawal"_s, 0x444444);
    config.LoadSettings(ini);
    EXPECT_EQ(config.ChartColors().CashFlowAccumDifference, 0x006400);
    EXPECT_EQ(config.ChartColors().CashFlowSideFundBalance, 0x333333);
    EXPECT_EQ(config.ChartColors().CashFlowSideFundWithdrawalDeposit, 0x444444);
}

}   // namespace
