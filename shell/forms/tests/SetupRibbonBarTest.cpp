// The calculator buttons' order and visibility ("Ribbonbar") and the
// settings page "Ribbon".
#include "shell/forms/SetupRibbonBar.h"
#include "shell/forms/RibbonBarSetup.h"

#include "SetupTestSupport.h"
#include "core/MRUClients.h"
#include "core/SystemSetup.h"
#include "core/types/IniFiles.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

namespace {

QStringList ToolNames(const TRibbonBarSetup& aSetup)
{
    QStringList names;
    for (const TSetupCalculatorClass& c : aSetup.TooolOrderList())
        names << c.ClassName;
    return names;
}

const TSetupCalculatorClass& Calc(const QString& aClassName)
{
    static const TSetupCalculatorClasses all = TestCalculators();
    return all[IndexOfCalculatorClass(all, aClassName)];
}

class RibbonBarSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSetupCalculatorSource([] { return TestCalculators(); });
    }
    void TearDown() override { SetSetupCalculatorSource({}); }

    // A setup loaded from aText.
    std::unique_ptr<TRibbonBarSetup> Loaded(const QString& aText)
    {
        FIni.SetText(aText);
        auto setup = std::make_unique<TRibbonBarSetup>(&FIni);
        setup->LoadSettings(FIni);
        return setup;
    }

    TMemIniFile FIni;
};

TEST_F(RibbonBarSetupTest, StartsWithTheIndividualCalculatorsInRegistryOrder)
{
    TRibbonBarSetup setup(nullptr);
    EXPECT_FALSE(setup.CustomizePrograms());
    EXPECT_EQ(ToolNames(setup), QStringList({"TfrmQuickGap", "TfrmGapAnalysis", "TfrmPaycheck", "TfrmRMD"}));
    // Without the agent's own choice every calculator shows as it wants.
    setup.SetVisibleOnRibbon(Calc("TfrmQuickGap"), false);
    EXPECT_TRUE(setup.GetVisibleOnRibbon(Calc("TfrmQuickGap")));
    EXPECT_FALSE(setup.GetVisibleOnRibbon(Calc("TfrmPaycheck")));
    setup.SetCustomizePrograms(true);
    EXPECT_FALSE(setup.GetVisibleOnRibbon(Calc("TfrmQuickGap")));
    EXPECT_FALSE(setup.GetVisibleOnRibbon(Calc("TfrmPaycheck")));
    setup.SetVisibleOnRibbon(Calc("TfrmQuickGap"), true);
    EXPECT_TRUE(setup.GetVisibleOnRibbon(Calc("TfrmQuickGap")));
}

TEST_F(RibbonBarSetupTest, LoadSkipsUnregisteredNamesAndKeepsTheStoredOrder)
{
    // TfrmRetired is no longer registered; TfrmRMD is not listed and
    // follows the listed ones; the names are matched ignoring case.
    auto setup = Loaded("[ProgramToolbar]\r\nCustomOrder=1\r\nCount=4\r\nProgram_0=TfrmPaycheck\r\n"
                        "Program_1=TfrmRetired\r\nProgram_2=tfrmgapanalysis\r\nProgram_3=TfrmQuickGap\r\n"
                        "[ProgramToolbarVisible]\r\nTfrmPaycheck=1\r\nTfrmQuickGap=0\r\nTfrmRetired=1\r\n");
    EXPECT_TRUE(setup->CustomizePrograms());
    EXPECT_EQ(ToolNames(*setup), QStringList({"TfrmPaycheck", "TfrmGapAnalysis", "TfrmQuickGap", "TfrmRMD"}));
    EXPECT_TRUE(setup->GetVisibleOnRibbon(Calc("TfrmPaycheck")));
    EXPECT_FALSE(setup->GetVisibleOnRibbon(Calc("TfrmQuickGap")));
    EXPECT_TRUE(setup->GetVisibleOnRibbon(Calc("TfrmGapAnalysis")));
    EXPECT_TRUE(setup->GetVisibleOnRibbon(Calc("TfrmRMD")));
}

TEST_F(RibbonBarSetupTest, ADamagedCountReadsTheProgramsListed)
{
    auto setup = Loaded("[ProgramToolbar]\r\nCustomOrder=1\r\nCount=2000000000\r\nProgram_0=TfrmRMD\r\n"
                        "Program_1=TfrmPaycheck\r\n");
    EXPECT_EQ(ToolNames(*setup), QStringList({"TfrmRMD", "TfrmPaycheck", "TfrmQuickGap", "TfrmGapAnalysis"}));
}

TEST_F(RibbonBarSetupTest, SaveWritesTheOrderAndOnlyFlagsThatDifferFromTheDefault)
{
    auto setup = Loaded("[ProgramToolbar]\r\nStale=1\r\n[ProgramToolbarVisible]\r\nTfrmGone=0\r\n");
    setup->SetCustomizePrograms(true);
    setup->MoveTool(3, 0);
    setup->SetVisibleOnRibbon(Calc("TfrmQuickGap"), false);
    setup->SetVisibleOnRibbon(Calc("TfrmPaycheck"), false);     // its default
    setup->SetVisibleOnRibbon(Calc("TfrmGapAnalysis"), true);   // its default
    TMemIniFile out;
    out.SetText(FIni.Text());
    setup->SaveSettings(out);
    QStringList toolbar, visible;
    out.ReadSectionValues("ProgramToolbar", toolbar);
    out.ReadSectionValues("ProgramToolbarVisible", visible);
    EXPECT_EQ(toolbar, QStringList({"CustomOrder=1", "Count=4", "Program_0=TfrmRMD", "Program_1=TfrmQuickGap",
                                    "Program_2=TfrmGapAnalysis", "Program_3=TfrmPaycheck"}));
    EXPECT_EQ(visible, QStringList({"TfrmQuickGap=0"}));

    // Read back, the same order and flags.
    TRibbonBarSetup again(&out);
    again.LoadSettings(out);
    EXPECT_EQ(ToolNames(again), ToolNames(*setup));
    EXPECT_FALSE(again.GetVisibleOnRibbon(Calc("TfrmQuickGap")));
    EXPECT_FALSE(again.GetVisibleOnRibbon(Calc("TfrmPaycheck")));

    // Without the custom order no flag is written.
    setup->SetCustomizePrograms(false);
    setup->SaveSettings(out);
    out.ReadSectionValues("ProgramToolbarVisible", visible);
    EXPECT_TRUE(visible.isEmpty());
}

TEST_F(RibbonBarSetupTest, AnEmptyTextBringsBackTheDefaultsOfAPreviousAgent)
{
    auto setup = Loaded("[ProgramToolbar]\r\nCustomOrder=1\r\nCount=1\r\nProgram_0=TfrmRMD\r\n"
                        "[ProgramToolbarVisible]\r\nTfrmQuickGap=0\r\n");
    ASSERT_EQ(ToolNames(*setup).first(), "TfrmRMD");
    TMemIniFile empty;
    setup->LoadSettings(empty);
    EXPECT_FALSE(setup->CustomizePrograms());
    EXPECT_EQ(ToolNames(*setup), QStringList({"TfrmQuickGap", "TfrmGapAnalysis", "TfrmPaycheck", "TfrmRMD"}));
    setup->SetCustomizePrograms(true);
    EXPECT_TRUE(setup->GetVisibleOnRibbon(Calc("TfrmQuickGap")));
}

TEST(RibbonBarRegistration, RibbonbarTakesItsPlaceAmongTheProgramsSettings)
{
    FreeConfig();
    RegisterAllSettingsClasses();
    TConfig* config = GetConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(GetConfigAs<TRibbonBarSetup>("ribbonbar"), nullptr);
    const TConfigClasses& configs = config->Configs();
    int mru = -1, ribbon = -1, backup = -1;
    for (int i = 0; i < configs.Count(); ++i)
    {
        if (configs[i]->Name() == "MRU")
            mru = i;
        if (configs[i]->Name() == "Ribbonbar")
            ribbon = i;
        if (configs[i]->Name() == "BackupRestore")
            backup = i;
    }
    EXPECT_LT(mru, ribbon);
    EXPECT_LT(ribbon, backup);
    FreeConfig();
}

// The page, on the program's settings with the test calculators.
class SetupRibbonBarPageTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        FRibbon = Settings<TRibbonBarSetup>("Ribbonbar");
        FSystem = Settings<TSystemSetup>("System");
        FMRU = Settings<TMRUClientsSetup>("MRU");
        FPage = std::make_unique<TfrmSetupRibbonBar>();
        FPage->SetOnSetupDataChanged([this](QObject*, TSetupChangedData aData) { FChanges << aData; });
    }
    void TearDown() override
    {
        FPage.reset();
        SetupTest::TearDown();
    }

    QCheckBox* Box(const char* aName) { return Child<QCheckBox>(FPage.get(), aName); }
    QPushButton* Button(const char* aName) { return Child<QPushButton>(FPage.get(), aName); }
    TSpinEdit* Spin(const char* aName) { return Child<TSpinEdit>(FPage.get(), aName); }

    TRibbonBarSetup* FRibbon = nullptr;
    TSystemSetup* FSystem = nullptr;
    TMRUClientsSetup* FMRU = nullptr;
    std::unique_ptr<TfrmSetupRibbonBar> FPage;
    QList<TSetupChangedData> FChanges;
};

TEST_F(SetupRibbonBarPageTest, RegisteredAsTheRibbonPage)
{
    RegisterSetupRibbonBar();
    const TSetupFormClass* c = FindSetupFormClass("TfrmSetupRibbonBar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassCalculatorName(), "Ribbon");
    EXPECT_FALSE(c->ClassDefault());
    EXPECT_TRUE(c->ClassSetupVisible());
}

TEST_F(SetupRibbonBarPageTest, LoadFillsTheControlsAndTheGrid)
{
    FRibbon->SetCustomizePrograms(true);
    FRibbon->MoveTool(2, 0);
    FRibbon->SetVisibleOnRibbon(Calc("TfrmPaycheck"), true);
    FRibbon->SetVisibleOnRibbon(Calc("TfrmRMD"), false);
    FSystem->SetLargeIconCount(3);
    FSystem->SetStatusVisible(true);
    FSystem->SetShowQuickAccessToolbar(false);
    FMRU->SetEnabled(false);
    FMRU->SetSaveCount(7);
    FPage->LoadSettings();

    EXPECT_TRUE(Box("lcbUseCustomOrder")->isChecked());
    EXPECT_TRUE(Box("lcbStatusBar")->isChecked());
    EXPECT_FALSE(Box("lcbShowQuickAccessToollbar")->isChecked());
    EXPECT_FALSE(Box("lcbMRUActive")->isChecked());
    EXPECT_EQ(Spin("spnLargeIcons")->Value(), 3);
    EXPECT_EQ(Spin("spnMRUNumber")->Value(), 7);
    EXPECT_EQ(FPage->ShownClassNames(), QStringList({"TfrmPaycheck", "TfrmQuickGap", "TfrmGapAnalysis", "TfrmRMD"}));
    EXPECT_EQ(FPage->ShownVisibleFlags(), QList<bool>({true, true, true, false}));
    auto* grid = Child<QTableView>(FPage.get(), "tbvwPrograms");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Visible");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Program");
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), "&Gap Analysis");
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_FALSE(Child<QWidget>(FPage.get(), "spnMRUNumber")->isEnabled());
}

TEST_F(SetupRibbonBarPageTest, ControlStatesFollowTheCustomOrderAndTheFocusedRow)
{
    FPage->LoadSettings();
    auto* grid = Child<QTableView>(FPage.get(), "tbvwPrograms");
    // Without the custom order the grid and its buttons are off.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(Button("btnResetOrder")->isEnabled());
    EXPECT_FALSE(Button("btnMoveUp")->isEnabled());
    EXPECT_FALSE(Button("btnMoveDn")->isEnabled());

    Box("lcbUseCustomOrder")->setChecked(true);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(Button("btnResetOrder")->isEnabled());
    EXPECT_EQ(FPage->FocusedRow(), 0);
    EXPECT_FALSE(Button("btnMoveUp")->isEnabled());
    EXPECT_TRUE(Button("btnMoveDn")->isEnabled());
    FPage->FocusRow(3);
    EXPECT_TRUE(Button("btnMoveUp")->isEnabled());
    // The last row cannot move down.
    EXPECT_FALSE(Button("btnMoveDn")->isEnabled());

    Box("lcbMRUActive")->setChecked(true);
    EXPECT_TRUE(Child<QWidget>(FPage.get(), "spnMRUNumber")->isEnabled());
    EXPECT_EQ(Button("btnMoveUp")->toolTip(), "Move selected item up the list");
    EXPECT_EQ(Button("btnMoveDn")->toolTip(), "Move selected item down the list");
    EXPECT_EQ(Button("btnResetOrder")->text(), "Reset Order");
}

TEST_F(SetupRibbonBarPageTest, MovingRowsAndResettingTheOrder)
{
    FPage->LoadSettings();
    Box("lcbUseCustomOrder")->setChecked(true);
    const QStringList start = FPage->ShownClassNames();
    ASSERT_EQ(start, QStringList({"TfrmQuickGap", "TfrmGapAnalysis", "TfrmPaycheck", "TfrmRMD"}));

    FPage->FocusRow(1);
    Button("btnMoveDn")->click();
    EXPECT_EQ(FPage->ShownClassNames(), QStringList({"TfrmQuickGap", "TfrmPaycheck", "TfrmGapAnalysis", "TfrmRMD"}));
    EXPECT_EQ(FPage->FocusedRow(), 2);
    Button("btnMoveUp")->click();
    Button("btnMoveUp")->click();
    EXPECT_EQ(FPage->ShownClassNames(), QStringList({"TfrmGapAnalysis", "TfrmQuickGap", "TfrmPaycheck", "TfrmRMD"}));
    EXPECT_EQ(FPage->FocusedRow(), 0);

    // Dragging the focused row onto another row moves it there; onto
    // itself or outside the rows changes nothing.
    FPage->FocusRow(3);
    FPage->StartRowDrag();
    FPage->DropRowOn(1);
    FPage->EndRowDrag();
    EXPECT_EQ(FPage->ShownClassNames(), QStringList({"TfrmGapAnalysis", "TfrmRMD", "TfrmQuickGap", "TfrmPaycheck"}));
    EXPECT_EQ(FPage->FocusedRow(), 1);
    FPage->StartRowDrag();
    FPage->DropRowOn(1);
    FPage->DropRowOn(-1);
    FPage->EndRowDrag();
    EXPECT_EQ(FPage->ShownClassNames(), QStringList({"TfrmGapAnalysis", "TfrmRMD", "TfrmQuickGap", "TfrmPaycheck"}));

    // The default order is by each calculator's own position.
    Button("btnResetOrder")->click();
    EXPECT_EQ(FPage->ShownClassNames(), QStringList({"TfrmGapAnalysis", "TfrmPaycheck", "TfrmQuickGap", "TfrmRMD"}));
}

TEST_F(SetupRibbonBarPageTest, SavingStoresEverythingAndReportsAToolbarChange)
{
    FPage->LoadSettings();
    Box("lcbUseCustomOrder")->setChecked(true);
    FPage->FocusRow(3);
    Button("btnMoveUp")->click();
    auto* grid = Child<QTableView>(FPage.get(), "tbvwPrograms");
    auto* model = grid->model();
    model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    Box("lcbShowQuickAccessToollbar")->setChecked(true);
    Box("lcbMRUActive")->setChecked(true);
    Spin("spnMRUNumber")->SetValue(15);
    Spin("spnLargeIcons")->SetValue(4);
    FPage->SaveSettings();

    EXPECT_TRUE(FRibbon->CustomizePrograms());
    EXPECT_EQ(ToolNames(*FRibbon), QStringList({"TfrmQuickGap", "TfrmGapAnalysis", "TfrmRMD", "TfrmPaycheck"}));
    EXPECT_FALSE(FRibbon->GetVisibleOnRibbon(Calc("TfrmQuickGap")));
    EXPECT_TRUE(FSystem->ShowQuickAccessToolbar());
    EXPECT_EQ(FSystem->LargeIconCount(), 4);
    EXPECT_TRUE(FMRU->Enabled());
    // The list keeps at most ten.
    EXPECT_EQ(FMRU->SaveCount(), TMRUClientsSetup::MaxMRUCount);
    EXPECT_EQ(FChanges, QList<TSetupChangedData>({scdToolbarConfig}));
}

TEST_F(SetupRibbonBarPageTest, SavingWithoutAToolbarChangeReportsNothing)
{
    FPage->LoadSettings();
    // The quick-access toolbar and the recent clients are no toolbar change.
    Box("lcbShowQuickAccessToollbar")->setChecked(!FSystem->ShowQuickAccessToolbar());
    Box("lcbMRUActive")->setChecked(!FMRU->Enabled());
    FPage->SaveSettings();
    EXPECT_TRUE(FChanges.isEmpty());

    // Each of these is one.
    for (const char* change : {"status", "order", "icons", "visible"})
    {
        FChanges.clear();
        FPage->LoadSettings();
        if (QString(change) == "status")
            Box("lcbStatusBar")->setChecked(!Box("lcbStatusBar")->isChecked());
        if (QString(change) == "order")
            Box("lcbUseCustomOrder")->setChecked(!Box("lcbUseCustomOrder")->isChecked());
        if (QString(change) == "icons")
            Spin("spnLargeIcons")->SetValue(Spin("spnLargeIcons")->Value() + 1);
        if (QString(change) == "visible")
        {
            auto* model = Child<QTableView>(FPage.get(), "tbvwPrograms")->model();
            model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        }
        FPage->SaveSettings();
        EXPECT_EQ(FChanges, QList<TSetupChangedData>({scdToolbarConfig})) << change;
    }
}

}   // namespace
