// The settings page "Qualified Plans": the offered types, the hidden ones
// shown and saved, and the rule that one type always stays visible.
#include "plans/ui/SetupQualifiedPlansForm.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/tests/MachineSettingsFixture.h"
#include "plans/FundTypes.h"
#include "plans/QualifiedPlansSetup.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SetupQualifiedPlansFormTest : public MachineSettingsTest
{
protected:
    void SetUp() override
    {
        MachineSettingsTest::SetUp();
        RegisterPlanFundTypes();
        FreeConfig();
        RegisterSettingsClasses({QualifiedPlansSettingsRegistration()});
        GetConfig()->LoadFromStream(nullptr);
    }

    void TearDown() override
    {
        FreeConfig();
        MachineSettingsTest::TearDown();
    }

    static TQualifiedPlansSetup* Config() { return GetConfigAs<TQualifiedPlansSetup>(QStringLiteral("QualifedPlans")); }

    static void Hide(const std::vector<int>& aIds)
    {
        Config()->HiddenPlanIDs().Clear();
        for (int id : aIds)
            Config()->HiddenPlanIDs().Add(id);
    }

    struct TPage
    {
        std::unique_ptr<TfrmSetupQualifiedPlans> Form = std::make_unique<TfrmSetupQualifiedPlans>();
        QListWidget* List = Form->findChild<QListWidget*>("chkHiddenQualifiedPlans");

        // "x" ticked, "-" unticked, "X" ticked and disabled, "_" unticked
        // and disabled, one letter per item.
        QString State() const
        {
            QString s;
            for (int i = 0; i < List->count(); ++i)
            {
                const QListWidgetItem* item = List->item(i);
                const bool on = item->checkState() == Qt::Checked;
                const bool enabled = item->flags().testFlag(Qt::ItemIsEnabled);
                s += on ? (enabled ? 'x' : 'X') : (enabled ? '-' : '_');
            }
            return s;
        }
        void Tick(int aIndex, bool aOn) { List->item(aIndex)->setCheckState(aOn ? Qt::Checked : Qt::Unchecked); }
    };
};

TEST_F(SetupQualifiedPlansFormTest, ListsTheEmployerPlanTypesWithTheirIDs)
{
    ASSERT_NE(Config(), nullptr);
    TPage page;
    ASSERT_NE(page.List, nullptr);
    EXPECT_EQ(TfrmSetupQualifiedPlans::ClassCalculatorName(), "Qualified Plans");
    QStringList texts;
    QList<int> tags;
    for (int i = 0; i < page.List->count(); ++i)
    {
        texts << page.List->item(i)->text();
        tags << page.List->item(i)->data(Qt::UserRole).toInt();
    }
    EXPECT_EQ(texts, (QStringList{"401(k)", "403(b)", "457(b)", "Other"}));
    EXPECT_EQ(tags, (QList<int>{2, 0, 1, 3}));
    bool labelFound = false;
    for (const QLabel* label : page.Form->findChildren<QLabel*>())
        labelFound |=
            label->text() == "Select which type of qualified plans to HIDE in PELX (they will not be selectable)";
    EXPECT_TRUE(labelFound);
}

struct TPageLoadCase
{
    const char* Name;
    std::vector<int> Hidden;
    const char* Shown;
};

TEST_F(SetupQualifiedPlansFormTest, LoadShowsTheHiddenTypesUnderTheEnablingRule)
{
    // Items in order: 401(k) 2, 403(b) 0, 457(b) 1, Other 3.
    const TPageLoadCase cases[] = {
        {"nothing hidden", {}, "----"},
        {"two hidden", {0, 3}, "-x-x"},
        {"three hidden: the last visible one is locked", {2, 0, 3}, "xx_x"},
        {"all hidden: the first is shown again and locked", {2, 0, 1, 3}, "_xxx"},
        {"unknown IDs ignored", {9, 42, 1}, "--x-"},
    };
    for (const TPageLoadCase& c : cases)
    {
        Hide(c.Hidden);
        TPage page;
        page.Form->LoadSettings();
        EXPECT_EQ(page.State(), QString::fromLatin1(c.Shown)) << c.Name;
    }
}

TEST_F(SetupQualifiedPlansFormTest, SavingAfterAllWereHiddenStoresTheOtherThree)
{
    Hide({2, 0, 1, 3});
    TPage page;
    page.Form->LoadSettings();
    page.Form->SaveSettings();
    const TIntegerArray saved = Config()->HiddenPlanIDs().ToAnArray();
    EXPECT_EQ(saved, (TIntegerArray{0, 1, 3}));
    EXPECT_EQ(Config()->DefaultPlanID(), 2);
}

TEST_F(SetupQualifiedPlansFormTest, TickingFollowsTheRuleAndSavesInListOrder)
{
    Hide({});
    TPage page;
    page.Form->LoadSettings();
    page.Tick(3, true);
    page.Tick(0, true);
    EXPECT_EQ(page.State(), "x--x");
    page.Tick(1, true);
    EXPECT_EQ(page.State(), "xx_x");
    // Unticking one frees the others again.
    page.Tick(0, false);
    EXPECT_EQ(page.State(), "-x-x");
    page.Form->SaveSettings();
    EXPECT_EQ(Config()->HiddenPlanIDs().ToAnArray(), (TIntegerArray{0, 3}));
    EXPECT_EQ(Config()->DefaultPlanID(), 2);
}

TEST_F(SetupQualifiedPlansFormTest, TheSettingsGoThroughTheAgentsSettingsText)
{
    Hide({1, 3});
    TPage page;
    page.Form->LoadSettings();
    page.Tick(1, true);
    page.Form->SaveSettings();
    QByteArray text;
    {
        QBuffer out(&text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        GetConfig()->SaveToStream(&out);
    }
    EXPECT_TRUE(text.contains("[QualifedPlans]"));
    FreeConfig();
    RegisterSettingsClasses({QualifiedPlansSettingsRegistration()});
    QBuffer in(&text);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    GetConfig()->LoadFromStream(&in);
    EXPECT_EQ(Config()->HiddenPlanIDs().ToAnArray(), (TIntegerArray{0, 1, 3}));
    EXPECT_EQ(Config()->DefaultPlanID(), 2);
}

}   // namespace
