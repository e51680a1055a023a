#pragma once
// The program's settings registrations. Their order is the order in which
// the settings objects are loaded and saved; RegisterSettingsClasses makes
// them once at start-up, before the main window exists.
#include "core/Config.h"

#include <array>
#include <vector>

// Every settings key of the program, in registration order. "QualifedPlans"
// is spelled so: it is stored in agents' settings under that name.
inline constexpr std::array<const char*, 33> SettingsKeys = {
    "System",
    "IntCalc",
    "Tools",
    "ShowDialogs",
    "QualifedPlans",
    "RetireTaxTables",
    "AssetAlloc",
    "Social Security Timing",
    "Agents",
    "TSPHistoricalData",
    "TSPAnnuity",
    "Employer",
    "Paycheck",
    "PENSION_CONFIG",
    "PensionSeriesClrs",
    "PensionMax",
    "GapAllocations",
    "Default",
    "Reports",
    "ReportArchives",
    "MRU",
    "Updates",
    "Ribbonbar",
    "BackupRestore",
    "BP_PRINTING",
    "BP_LAYOUT",
    "CustomFields",
    "DebtMinimizer",
    "MEASetup",
    "RMD",
    "RothConversion",
    "72t",
    "TaxDeferral",
};

struct TSettingsRegistration
{
    QString Key;
    TBaseConfigClass ConfigClass;
};

// Registers the classes after checking that every key is one of
// SettingsKeys (spelled exactly), appears once, and that they come in
// SettingsKeys order. Raises EInvalidOperation, registering nothing,
// otherwise.
void RegisterSettingsInOrder(const std::vector<TSettingsRegistration>& aRegistrations);

// Registers every settings class of the program; called once from main().
// aOtherSubsystems are the registrations of the subsystems above core
// (gap analysis, reports, calculators ...): they take their places among
// core's by SettingsKeys order, so that loading and saving follow that
// order whatever library a class lives in.
void RegisterSettingsClasses(const std::vector<TSettingsRegistration>& aOtherSubsystems = {});
