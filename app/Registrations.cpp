#include "app/Registrations.h"

#include "batch/BPLayoutConfig.h"
#include "batch/ui/BatchProcessing.h"
#include "batch/ui/SetupBPDisclaimer.h"
#include "batch/ui/SetupBPOutputDir.h"
#include "calculators/MEAdm.h"
#include "calculators/RMDdm.h"
#include "calculators/RothConversiondm.h"
#include "calculators/Seventy2tdm.h"
#include "calculators/TaxDeferraldm.h"
#include "calculators/ui/DebtMinimizer.h"
#include "calculators/ui/InterestCalc.h"
#include "calculators/ui/MAC.h"
#include "calculators/ui/RMD.h"
#include "calculators/ui/RothConversion.h"
#include "calculators/ui/SSCalcCompare.h"
#include "calculators/ui/SSCalcScenarios.h"
#include "calculators/ui/Seventy2t.h"
#include "calculators/ui/SocialSecurityCalc.h"
#include "calculators/ui/TaxDeferral.h"
#include "clients/DatabaseCustomFields.h"
#include "clients/ui/Database.h"
#include "clients/ui/DatabaseSetupCustomFields.h"
#include "clients/ui/SetupEmployer.h"
#include "clients/ui/DatabaseSetupWordLists.h"
#include "core/ConfigRegistration.h"
#include "core/GapSettingsRegistration.h"
#include "core/INIFileConfig.h"
#include "core/ui/SystemSetupHookup.h"
#include "database/WordListClass.h"
#include "database/WordLists.h"
#include "database/modules/GapAnalysisRows.h"
#include "database/modules/OtherActsDM.h"
#include "database/modules/RetireTaxTablesDM.h"
#include "engine/EngineRegistration.h"
#include "engine/accounts/ActAccumulators.h"
#include "federal/FederalAccount.h"
#include "federal/TSPLifecycleFunds.h"
#include "federal/assetalloc/SetupAssetAlloc.h"
#include "federal/ui/SetupAssetAllocForm.h"
#include "gap/QGPersonInput.h"
#include "gap/SetupPensionMaxClass.h"
#include "gap/SetupRetireAllocsClass.h"
#include "gap/ui/SetupDefaults.h"
#include "gap/ui/SetupPension.h"
#include "gap/ui/SetupPensionActDistPriority.h"
#include "gap/ui/SetupPensionMax.h"
#include "gap/ui/SetupPensionPlans.h"
#include "gap/ui/SetupPensionPrinting.h"
#include "gap/ui/SetupPensionSeriesColors.h"
#include "gap/ui/input/OtherAccountsFrame.h"
#include "gap/ui/pages/DBCalcAccountRetireValues.h"
#include "gap/ui/pages/DBCalcActAccumValues.h"
#include "gap/ui/pages/DBCalcAvgValues.h"
#include "gap/ui/pages/DBCalcDBOptionsAtAges.h"
#include "gap/ui/pages/DBCalcDBValue.h"
#include "gap/ui/pages/DBCalcGeneralOverview.h"
#include "gap/ui/pages/DBCalcOverview.h"
#include "gap/ui/pages/DBCalcRetirementYears.h"
#include "gap/ui/pages/DBCalcSSDetails.h"
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"
#include "gap/ui/window/QuickGap.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayProjBaseCalcFrame.h"
#include "paycalc/ui/SetupPaycheck.h"
#include "paycalc/ui/SetupPayProjCharts.h"
#include "paycalc/ui/PayProjCharts.h"
#include "paycalc/ui/PayProjCostOfWaiting.h"
#include "paycalc/ui/PayProjGrids.h"
#include "paycheck/PaySetup.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "plans/QualifiedPlansSetup.h"
#include "plans/RetirePerson.h"
#include "plans/contrib/ERContribDescrip.h"
#include "plans/custom/LanguagesCustomBooks.h"
#include "plans/plandata/PensionPlanData.h"
#include "plans/ui/ScriptLog.h"
#include "plans/ui/SetupQualifiedPlansForm.h"
#include "platform/report/ReportFunctions.h"
#include "reports/Multilingual.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ReportsRegistration.h"
#include "reports/ui/ReportsUiRegistration.h"
#include "scripting/ScriptingRegistration.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/ScriptControls.h"
#include "shell/forms/SetupAgent.h"
#include "shell/forms/SetupBackupRestore.h"
#include "shell/forms/SetupBaseForm.h"
#include "shell/forms/SetupCalculatorClasses.h"
#include "shell/forms/SetupDatabaseConfig.h"
#include "shell/forms/SetupReports.h"
#include "shell/forms/SetupRibbonBar.h"
#include "shell/forms/SetupSystem.h"
#include "shell/forms/ShellFormsRegistration.h"
#include "shell/main/Master.h"
#include "shell/support/SetupUpdates.h"
#include "shell/support/ShellSupportRegistration.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/ui/SetupSSForm.h"

namespace {

// The settings classes of every module. They are registered together: the
// settings container orders them by their keys (SettingsKeys), whatever
// module a class lives in.
std::vector<TSettingsRegistration> ModuleSettings()
{
    std::vector<TSettingsRegistration> result;
    const auto add = [&result](const std::vector<TSettingsRegistration>& aModule) {
        result.insert(result.end(), aModule.begin(), aModule.end());
    };
    add(ShellFormsSettingsRegistrations());
    add({SetupUpdatesRegistration()});
    add(EngineSettingsRegistrations());
    add(PaycheckSettingsRegistrations());
    add({QualifiedPlansSettingsRegistration()});
    add({AssetAllocSettingsRegistration()});
    add(ReportsSettingsRegistrations());
    add(GapSettingsRegistrations());
    add({GapChartConfigRegistration()});
    add({PensionMaxConfigRegistration()});
    add({RetireAllocConfigRegistration()});
    add({CustomFieldSettingsRegistration()});
    // Batch Paycheck: the printing and the run settings.
    add(BatchSettingsRegistrations());
    return result;
}

// The settings editor's pages of the shell.
void RegisterShellSetupPages(TDBAccess& aClientDatabase)
{
    RegisterSetupSystem();
    RegisterSetupAgent();
    RegisterSetupRibbonBar();
    RegisterSetupDatabaseConfig(aClientDatabase);
    RegisterSetupBackupRestore();
}

}   // namespace

void RegisterModules(TDBAccess& aClientDatabase)
{
    // Core utilities and program settings.
    RegisterSettingsClasses(ModuleSettings());
    RegisterMachineINIFile();
    InstallModalSettingsFromSystemSetup();
    // Client database: the lookup word lists; the tables stored through
    // field tables, so that their columns are checked against the database.
    RegisterClientWordLists();
    RegisterOtherActsStoredTables();
    RegisterPaycheckStoredTables();
    RegisterEmployerStoredTables();
    RegisterGapAnalysisStoredTables();
    RegisterQGInputStoredTables();
    // Application shell: the settings pages and the ribbon order see the
    // registered calculators; windows recolour their charts for the screen;
    // bug reporting and program update.
    UseCalculatorRegistryForSetup();
    RegisterChartConfig();
    RegisterShellSetupPages(aClientDatabase);
    RegisterShellSupportClasses();
    // Retirement projection engine: the built-in federal tax tables and the
    // income-need models (percent, then dollar).
    RegisterEngineFederalTaxTableModels();
    RegisterNeedModelClasses();
    // The agent's own tax tables are kept in the client database.
    RegisterRetireTaxTablesDM(aClientDatabase);
    // New paychecks take the default employer's state table and local-tax
    // prompts through the employer data module.
    TdmEmployer::InstallPaycheckEmployerLoader(aClientDatabase);
    // Pension plans: the defined-contribution fund types offered to the
    // agent; projection cases make their persons as plan persons; the text
    // books computed in code ("Dates", "YearsDescrip", "ERContribDescrip");
    // the page of the qualified plan types the agent hides.
    RegisterPlanFundTypes();
    // The TSP accounts and fund holdings read the lifecycle funds.
    InstallTSPLifeCycleFunds();
    RegisterRetirePersonKind();
    // Persons choosing plan 439, 440 or 441 get the federal annuity account.
    InstallFederalAccounts();
    RegisterLanguagesCustomBooks();
    RegisterERContribBook();
    RegisterSetupQualifiedPlans();
    // Plans by ID for persons and paychecks: the library and the agent's
    // custom plans of the client database; the library and custom plans
    // also answer the main data module's plan names and lists.
    RegisterPensionPlanData(aClientDatabase);
    SetShowScriptLogCommand([] { ShowScriptLog(); });
    // Federal benefits and asset allocation.
    RegisterSetupAssetAlloc();
    // Social Security: profit sharing integrated with Social Security reads
    // the SSA's wage bases, which live above the engine; the options with
    // their settings page, and the stored table for the column check.
    SetAccumSSWageBaseSource(&SSWageBaseForYear);
    RegisterSocialSecurity();
    RegisterSSCalcScenariosPage();
    RegisterSSCalcComparePage();
    // Script bindings.
    RegisterModelScriptLibraries();
    RegisterControlsLibrary();
    // Report printing: the functions that report templates call; the
    // printing settings pages.
    RegisterPassThroughFunctions(GetReportFunctions());
    RegisterSetupReports();
    RegisterReportsUiSetupPages();
    // Gap analysis: the result pages, before the gap settings are first
    // made, which list them.
    RegisterDBCalcRetirementYears();
    RegisterDBCalcSavingsAnalysis();
    RegisterDBCalcDBOptionAtAges();
    RegisterDBCalcDBPlanValue();
    RegisterDBCalcAccountRetireValues();
    RegisterDBCalcActAccumValues();
    RegisterDBCalcOverview();
    RegisterDBCalcGeneralOverview();
    RegisterDBCalcAverageValues();
    RegisterDBCalcSSDetails();
    // Gap analysis: the settings pages.
    RegisterSetupPensionSeriesColors();
    RegisterSetupPensionMax();
    RegisterSetupPensionPrinting();
    RegisterSetupRetireDistPriority();
    RegisterSetupPensionPlans();
    RegisterSetupPension();
    RegisterSetupDefaults();
    // Gap analysis: the account editors of the other-accounts tab.
    RegisterOtherActEditors();
    // Gap analysis: the Duruz Edi window.
    RegisterQuickGapCalculator();
    // The Paycheck calculator: its settings pages.
    RegisterPaycheckSetupPages();
    RegisterSetupPayProjPage();
    RegisterPaycheckCalculator();
    // The projections' result pages, in their tab order.
    RegisterPayProjChartsPage();
    RegisterPayProjGridsPage();
    RegisterPayProjCostOfWaitingPage();
    // Specialised calculators: the model (settings, stored tables, script
    // library), then the window.
    RegisterRMDSetup();
    RegisterRMDCalculator();
    RegisterMEASetup();
    RegisterMACCalculator();
    RegisterInterestCalculator();
    RegisterTaxDeferralSetup();
    RegisterTaxDeferralCalculator();
    RegisterSeventy2tSetup();
    RegisterSeventy2tCalculator();
    RegisterDebtMinimizerCalculator();
    RegisterRothConversionSetup();
    RegisterRothConversionCalculator();
    RegisterSocialSecurityCalculator();
    // Client management.
    RegisterSetupWordLists(aClientDatabase);
    RegisterSetupCustomFields();
    RegisterSetupEmployer(aClientDatabase);
    RegisterDatabaseCalculator();
    // Batch processing: the Batch Paycheck window.
    RegisterBatchPaycheckCalculator();
    // Batch processing: its settings pages.
    RegisterSetupBPOutputDir();
    RegisterSetupBPDisclaimer();
    // Gap analysis, the paycheck calculator, the other specialised
    // calculators, client management and batch processing follow here in
    // that order, one line per module. A gap result page registers before the settings
    // objects are first made, so that the gap settings list it.
}

void UnregisterModules()
{
    UnregisterQuickGapCalculator();
    UnregisterPaycheckCalculator();
    UnregisterPayProjCalcFrames();
    UnregisterRMDCalculator();
    UnregisterMACCalculator();
    UnregisterInterestCalculator();
    UnregisterTaxDeferralCalculator();
    UnregisterSeventy2tCalculator();
    UnregisterDebtMinimizerCalculator();
    UnregisterRothConversionCalculator();
    UnregisterSocialSecurityCalculator();
    UnregisterDatabaseCalculator();
    UnregisterBatchPaycheckCalculator();
    // The tax tables' store and the custom plans work on the run's client
    // database, which goes after this.
    SetRetireTaxTablesStore(nullptr);
    UnregisterPensionPlanData();
    // Likewise the employer loader of new paychecks.
    TdmEmployer::UninstallPaycheckEmployerLoader();
    ClearSetupFormClasses();
    WordListClasses().Clear();
    UnregisterPassThroughFunctions(GetReportFunctions());
    // The text store (it frees its data module), then the custom books.
    FreeMultilingual();
    FreeCustomBooks();
}

TProgramModules ProgramModules()
{
    return {&RegisterModules, &UnregisterModules};
}
