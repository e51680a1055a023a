#include "core/ui/GapAnalysisPrintConfig.h"

#include "core/Config.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class GapPrintConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConfig();
        RegisterSetupClass(QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>());
        ASSERT_NE(Pension(), nullptr);
    }
    void TearDown() override { FreeConfig(); }

    static TPensionConfig* Pension() { return GetConfigAs<TPensionConfig>(QStringLiteral("PENSION_CONFIG")); }

    // The agent's stored settings text, loaded as at login.
    static void LoadStored(const QString& aLines)
    {
        TMemIniFile ini;
        ini.SetText(QStringLiteral("[PENSION_CONFIG]\r\n") + aLines);
        Pension()->LoadSettings(ini);
    }

    static QString SavedText()
    {
        TMemIniFile ini;
        Pension()->SaveSettings(ini);
        return ini.ReadString(QStringLiteral("PENSION_CONFIG"), QStringLiteral("ReportVertLayout"),
                              QStringLiteral("?"));
    }

    QWidget FOwner;
    TLayoutGroup FGroup;
};

TEST_F(GapPrintConfigTest, StoredSpacingIsShownWhenTheOptionsOpen)
{
    struct Case
    {
        const char* Stored;
        const char* Shown;
        TGapReportVertLayout Layout;
    };
    for (const Case c :
         {Case{"ReportVertLayout=2", "Very Tight", grvlVeryTight}, Case{"ReportVertLayout=1", "Tight", grvlTight},
          Case{"ReportVertLayout=0", "Normal", grvlNormal}, Case{"", "Normal", grvlNormal}})
    {
        SCOPED_TRACE(c.Stored);
        LoadStored(QString::fromLatin1(c.Stored));
        TQuickGapPrintConfig config(&FOwner);
        TImageComboBox* box = config.icbRptVertLayout();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parent(), &FOwner);
        EXPECT_EQ(box->width(), 120);
        ASSERT_EQ(box->ItemCount(), 3);
        EXPECT_EQ(box->Item(0).Description, "Normal");
        EXPECT_EQ(box->Item(2).Description, "Very Tight");
        EXPECT_EQ(box->Item(2).Value.toInt(), grvlVeryTight);

        config.PrepareLayout(&FGroup);
        EXPECT_EQ(box->currentText(), c.Shown);
        EXPECT_EQ(config.ReportVerticalLayout(), c.Layout);
        auto* item = FGroup.findChild<TLayoutItem*>(QStringLiteral("lliRptVertLayout"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), "Vertical Spacing");
        EXPECT_EQ(item->Control(), box);
        delete item;
    }
}

// The settings change with the choice, before the print dialog is
// confirmed; the pages read the same object.
TEST_F(GapPrintConfigTest, ChoiceWritesTheSettingAtOnce)
{
    LoadStored(QStringLiteral("ReportVertLayout=0"));
    TQuickGapPrintConfig config(&FOwner);
    config.PrepareLayout(&FGroup);
    TImageComboBox* box = config.icbRptVertLayout();

    box->setCurrentIndex(box->findText(QStringLiteral("Very Tight")));
    EXPECT_EQ(Pension()->ReportVerticalLayout(), grvlVeryTight);
    EXPECT_EQ(config.ReportVerticalLayout(), grvlVeryTight);
    EXPECT_EQ(SavedText(), "2");

    box->setCurrentIndex(box->findText(QStringLiteral("Tight")));
    EXPECT_EQ(SavedText(), "1");

    // Settings changed elsewhere show when the options are laid out again.
    Pension()->SetReportVerticalLayout(grvlNormal);
    config.PrepareLayout(&FGroup);
    EXPECT_EQ(box->currentText(), "Normal");
    config.UpdateControls();
    EXPECT_EQ(box->currentText(), "Normal");
}

TEST_F(GapPrintConfigTest, BoxFreedWithItsOwner)
{
    LoadStored(QStringLiteral("ReportVertLayout=1"));
    auto owner = std::make_unique<QWidget>();
    TQuickGapPrintConfig config(owner.get());
    owner.reset();
    EXPECT_EQ(config.icbRptVertLayout(), nullptr);
    config.PrepareLayout(&FGroup);   // nothing to place
    EXPECT_EQ(FGroup.findChild<TLayoutItem*>(), nullptr);
    EXPECT_EQ(config.ReportVerticalLayout(), grvlTight);
}

TEST_F(GapPrintConfigTest, ABoxFreedWithThePrintWindowsGroupIsMadeAgainForTheNext)
{
    LoadStored(QStringLiteral("ReportVertLayout=1"));
    TQuickGapPrintConfig config(&FOwner);
    {
        TLayoutGroup printWindowGroup;
        config.PrepareLayout(&printWindowGroup);
        ASSERT_NE(config.icbRptVertLayout(), nullptr);
        EXPECT_TRUE(printWindowGroup.isAncestorOf(config.icbRptVertLayout()));
    }
    EXPECT_EQ(config.icbRptVertLayout(), nullptr);
    config.PrepareLayout(&FGroup);
    ASSERT_NE(config.icbRptVertLayout(), nullptr);
    EXPECT_TRUE(FGroup.isAncestorOf(config.icbRptVertLayout()));
    EXPECT_EQ(config.icbRptVertLayout()->currentText(), "Tight");
}

TEST_F(GapPrintConfigTest, WithoutGapSettingsNothingIsMade)
{
    FreeConfig();
    try
    {
        TQuickGapPrintConfig config(&FOwner);
        FAIL() << "no exception";
    }
    catch (const EPELXException& e)
    {
        EXPECT_TRUE(e.Message().contains("PENSION_CONFIG"));
    }
    EXPECT_EQ(FOwner.findChild<TImageComboBox*>(), nullptr);
}

}   // namespace
