// The settings pages "Gap Analysis:Calculator" and "Default Values": what
// they list and store, the change kinds a save reports, and the payout
// list of the defaults page following the gap page's ticks in one editor.
#include "gap/ui/SetupDefaults.h"
#include "gap/ui/SetupPension.h"

#include "gap/ui/tests/GapSetupPageTest.h"

#include "core/DefaultSetup.h"
#include "core/types/DateTime.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

class GapCalculatorSetup : public GapSetupPageTest
{
protected:
    GapCalculatorSetup()
        : GapSetupPageTest(
              {{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()}, {u"Default"_s, ConfigClassOf<TDefaultSetup>()}})
    {}
    static TDefaultSetup* Defaults() { return GetConfigAs<TDefaultSetup>(u"Default"_s); }

    static QStringList Listed(TCheckListBox* aList)
    {
        QStringList texts;
        for (int i = 0; i < aList->ItemCount(); ++i)
            texts << aList->ItemText(i);
        return texts;
    }
    static QStringList Listed(TImageComboBox* aCombo)
    {
        QStringList texts;
        for (int i = 0; i < aCombo->ItemCount(); ++i)
            texts << aCombo->itemText(i);
        return texts;
    }
    static void TickOnly(TCheckListBox* aList, const QStringList& aTexts)
    {
        for (int i = 0; i < aList->ItemCount(); ++i)
            aList->SetChecked(i, aTexts.contains(aList->ItemText(i)));
    }
    static bool Shown(QWidget* aPage, QWidget* aControl)
    {
        TLayoutItem* item = LayoutItemOf(aControl);
        return (item ? item->isVisibleTo(aPage) : aControl->isVisibleTo(aPage));
    }
    // A defaults page with no withholding tables behind it unless given.
    static void Load(TfrmSetupDefaults& aPage, const QStringList& aStatuses = {u"Single"_s, u"Married"_s})
    {
        aPage.SetFederalStatuses(aStatuses);
        aPage.LoadSettings();
    }
};

const QStringList OfferedMethods = {"Annuitize",
                                    "Retain Principal",
                                    "Use Funds as Needed",
                                    "Amortize, No Inflation",
                                    "Amortize with Inflation",
                                    "Percent of Account",
                                    "RMD Only",
                                    "Dollar Value, No Inflation",
                                    "Dollar Value with Inflation"};

TEST_F(GapCalculatorSetup, RegisteredUnderTheirPaths)
{
    RegisterSetupPension();
    RegisterSetupDefaults();
    ExpectRegisteredAs("TfrmSetupPension", "Gap Analysis:Calculator");
    ExpectRegisteredAs("TfrmSetupDefaults", "Default Values");
}

TEST_F(GapCalculatorSetup, PayoutListNeverOffersTheExcludedMethods)
{
    PensionConfig()->SetActivePayoutMethods({rpmAsNeeded, rpmTSPAnnuity, rpmMarketResponsive, rpmOnlyRMD});
    TfrmSetupPension page;
    page.LoadSettings();
    auto* list = Child<TCheckListBox>(&page, "clbxPayoutMethods");
    EXPECT_EQ(Listed(list), OfferedMethods);
    QStringList ticked;
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->Checked(i))
            ticked << list->ItemText(i);
    EXPECT_EQ(ticked, QStringList({"Use Funds as Needed", "RMD Only"}));
    page.SaveSettings();
    EXPECT_EQ(PensionConfig()->ActivePayoutMethods(), TRetirePayoutMethodSet({rpmAsNeeded, rpmOnlyRMD}));
}

TEST_F(GapCalculatorSetup, UntickingEveryMethodWarnsAtOnceAndOffersAllOnSave)
{
    PensionConfig()->SetActivePayoutMethods({rpmAsNeeded});
    TfrmSetupPension page;
    page.LoadSettings();
    auto* warning = Child<TLayoutGroup>(&page, "lgPayoutMethodWarning");
    EXPECT_FALSE(warning->isVisibleTo(&page));
    int raisedAtOnce = 0;
    page.SetOnSetupDataChanged(
        [&](QObject*, TSetupChangedData aKind) { raisedAtOnce += aKind == scdRetirePayoutMethods; });
    TickOnly(Child<TCheckListBox>(&page, "clbxPayoutMethods"), {});
    EXPECT_TRUE(warning->isVisibleTo(&page));
    EXPECT_EQ(raisedAtOnce, 1);
    page.SaveSettings();
    TRetirePayoutMethodSet nine;
    for (int m = rpmAnnuitize; m <= rpmMarketResponsive; ++m)
        if (TPensionConfig::IncludePayoutMethodInVersion(static_cast<TRetirePayoutMethod>(m)))
            nine.Include(static_cast<TRetirePayoutMethod>(m));
    EXPECT_EQ(nine.Count(), 9u);
    EXPECT_EQ(PensionConfig()->ActivePayoutMethods(), nine);
}

TEST_F(GapCalculatorSetup, SaveReportsTheKindOfEachChangedOption)
{
    struct TCase
    {
        const char* Check;
        std::function<bool(const TPensionConfig&)> Stored;
        std::vector<TSetupChangedData> Kinds;
    };
    const std::vector<TCase> cases = {
        {nullptr, nullptr, {}},
        {"chkIndexAnnualLimits", [](const TPensionConfig& c) { return c.IndexAnnualLimits(); }, {scdIndexContribLimit}},
        {"chkQG2COLAs", [](const TPensionConfig& c) { return c.QG2COLAs(); }, {scdQuickGapInflationMethod}},
        {"chkDBAlwaysShowAddFundsYOSPrompts",
         [](const TPensionConfig& c) { return c.QuickGapDBAlwaysShowAddFundsYOSPrompts(); },
         {sdcQuickGapDBFields}},
        {"chkAlwaysShowCashActPayoutStartMethod",
         [](const TPensionConfig& c) { return c.QuickGapAlwaysShowCashActPayoutStartMethod(); },
         {sdcQuickGapDBFields}},
        {"chkRMDsFrom401kRoth", [](const TPensionConfig& c) { return c.RMDsFrom401kRoth(); }, {scdRetireDist}},
        {"chkHideDisabledPages", [](const TPensionConfig& c) { return c.GapAnalysisHideDisabledPages(); }, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Check ? c.Check : "nothing changed");
        TfrmSetupPension page;
        page.LoadSettings();
        bool before = false;
        if (c.Check)
        {
            auto* check = Child<QCheckBox>(&page, c.Check);
            before = check->isChecked();
            check->setChecked(!before);
        }
        std::vector<TSetupChangedData> raised;
        page.SetOnSetupDataChanged([&](QObject*, TSetupChangedData aKind) { raised.push_back(aKind); });
        page.SaveSettings();
        EXPECT_EQ(raised, c.Kinds);
        if (c.Stored)
            EXPECT_EQ(c.Stored(*PensionConfig()), !before);
        // Saving again changes nothing more.
        raised.clear();
        page.SaveSettings();
        EXPECT_TRUE(raised.empty());
    }
}

TEST_F(GapCalculatorSetup, ClearingTheDateOfBirthStoresNoDate)
{
    Defaults()->SetUseNullDOB(false);
    Defaults()->SetDOB(EncodeDate(1970, 5, 4));
    TfrmSetupDefaults page;
    Load(page);
    auto* dob = Child<TDateEdit>(&page, "dteDOB");
    EXPECT_EQ(dob->Date(), EncodeDate(1970, 5, 4));
    dob->Clear();
    page.SaveSettings();
    EXPECT_TRUE(Defaults()->UseNullDOB());
    EXPECT_EQ(Defaults()->DOB(), TDateTime());

    dob->SetDate(EncodeDate(1981, 2, 3));
    page.SaveSettings();
    EXPECT_FALSE(Defaults()->UseNullDOB());
    EXPECT_EQ(Defaults()->DOB(), EncodeDate(1981, 2, 3));
}

TEST_F(GapCalculatorSetup, DefaultsPageShowsAndStoresItsSpecialValues)
{
    TDefaultSetup& d = *Defaults();
    d.SetRetireMonth(3);
    d.SetFedStatus(u"Married"_s);
    d.SetFed1040Deduct(Currency(1234.5));
    TfrmSetupDefaults page;
    Load(page);
    auto* month = Child<TImageComboBox>(&page, "icbRetireMonth");
    EXPECT_EQ(month->currentText(), "March");
    EXPECT_EQ(Child<QComboBox>(&page, "cbFedStatus")->currentText(), "Married");
    EXPECT_DOUBLE_EQ(Child<TCurrencyEdit>(&page, "curTSP_C")->Value(), 9.66);

    month->SetEditValue(11);
    Child<QComboBox>(&page, "cbFedStatus")->setCurrentIndex(0);
    Child<TCurrencyEdit>(&page, "curTSP_S")->SetValue(7.25);
    Child<TCurrencyEdit>(&page, "curFed1040Deduct")->SetValue(2500.123456);
    page.SaveSettings();
    EXPECT_EQ(d.RetireMonth(), 12);
    EXPECT_EQ(d.FedStatus(), "Single");
    EXPECT_DOUBLE_EQ(d.TSP_S(), 7.25);
    EXPECT_EQ(d.Fed1040Deduct(), Currency(2500.1235));
}

TEST_F(GapCalculatorSetup, WithoutFederalStatusesTheStoredStatusIsKept)
{
    Defaults()->SetFedStatus(u"Head of Household"_s);
    TfrmSetupDefaults page;
    Load(page, {});
    EXPECT_FALSE(Child<QComboBox>(&page, "cbFedStatus")->isEnabled());
    page.SaveSettings();
    EXPECT_EQ(Defaults()->FedStatus(), "Head of Household");

    // A stored status the year lacks shows the first one.
    TfrmSetupDefaults other;
    Load(other, {u"Single"_s, u"Married"_s});
    EXPECT_EQ(Child<QComboBox>(&other, "cbFedStatus")->currentText(), "Single");
}

TEST_F(GapCalculatorSetup, LifeExpectancyShowsTheValueOfTheChosenMethod)
{
    TfrmSetupDefaults page;
    Load(page);
    auto* method = Child<TImageComboBox>(&page, "icbLifeExpectMethod");
    const std::map<TLifeExpectMethod, const char*> shownFor = {{lemIRSTables, nullptr},
                                                               {lemIRSTablesPlusYears, "curLifeExpectAddYears"},
                                                               {lemAge, "curLifeExpectAge"},
                                                               {lemPercentile, "curLifeExpectPercent"}};
    for (const auto& [m, shown] : shownFor)
    {
        SCOPED_TRACE(int(m));
        method->SetEditValue(int(m));
        for (const char* name : {"curLifeExpectAddYears", "curLifeExpectAge", "curLifeExpectPercent"})
            EXPECT_EQ(Shown(&page, Child<QWidget>(&page, name)), shown && QByteArray(shown) == name) << name;
    }
}

TEST_F(GapCalculatorSetup, PayoutListFollowsTheGapPageOfTheSameEditor)
{
    PensionConfig()->SetActivePayoutMethods({rpmAnnuitize, rpmInterest, rpmAsNeeded, rpmPercentOfAct});
    Defaults()->SetGapPayoutMethod({}, rpmAsNeeded);
    TfrmSetupPension gapPage;
    TfrmSetupDefaults defaultsPage;
    TfrmSetupBaseList screens{&gapPage, &defaultsPage};
    gapPage.SetSetupScreens(&screens);
    defaultsPage.SetSetupScreens(&screens);
    gapPage.LoadSettings();
    Load(defaultsPage);
    defaultsPage.ActivatePage();
    auto* payout = Child<TImageComboBox>(&defaultsPage, "icbPayoutMethod");
    EXPECT_EQ(Listed(payout),
              QStringList({"Annuitize", "Retain Principal", "Use Funds as Needed", "Percent of Account"}));
    EXPECT_EQ(payout->currentText(), "Use Funds as Needed");

    // Nothing saved yet: the gap page's ticks decide.
    TickOnly(Child<TCheckListBox>(&gapPage, "clbxPayoutMethods"), {"Retain Principal", "Percent of Account"});
    defaultsPage.ActivatePage();
    EXPECT_EQ(Listed(payout), QStringList({"Retain Principal", "Percent of Account"}));
    EXPECT_EQ(payout->currentText(), "Retain Principal");
    defaultsPage.SaveSettings();
    EXPECT_EQ(Defaults()->GapPayoutMethod(), rpmInterest);

    // No tick: every offered method.
    TickOnly(Child<TCheckListBox>(&gapPage, "clbxPayoutMethods"), {});
    defaultsPage.ActivatePage();
    EXPECT_EQ(Listed(payout), OfferedMethods);
    EXPECT_EQ(payout->currentText(), "Retain Principal");
}

TEST_F(GapCalculatorSetup, AStoredPayoutMethodNoLongerOfferedShowsTheFallback)
{
    PensionConfig()->SetActivePayoutMethods({rpmAnnuitize, rpmAsNeeded});
    Defaults()->SetGapPayoutMethod({}, rpmTSPAnnuity);
    TfrmSetupDefaults page;
    Load(page);
    EXPECT_EQ(Child<TImageComboBox>(&page, "icbPayoutMethod")->currentText(), "Use Funds as Needed");
    EXPECT_EQ(Defaults()->GapPayoutMethod(), rpmAsNeeded);
}

}   // namespace
