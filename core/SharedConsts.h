#pragma once
// Constants many subsystems share: enumerations whose ordinals settings and
// scripts store, word tables that turn numbers and codes into English text,
// the latest accepted employment date and the report ids of the cover and
// disclaimer pages.
#include "core/types/DateTime.h"
#include "core/types/Set.h"

#include <QLatin1String>
#include <array>

// A kind of shared data a settings page can change; open windows refresh
// what the settings editor's collected set names.
enum TSetupChangedData
{
    scdWordList = 0,
    scdRetireTaxTables = 1,
    scdRetireIncomeModels = 2,
    scdToolbarConfig = 3,
    scdPensionPlanList = 4,
    scdCollegeList = 5,
    scdProgramList = 6,
    scdPensionChartCfg = 7,
    scdQuickGapInflationMethod = 8,
    scdInsProductsConfig = 9,
    scdSSMaxModels = 10,
    scdRetirePayoutMethods = 11,
    scdRetireActDistPriority = 12,
    scdPensionMax = 13,
    scdPaycheck = 14,
    scdRetireDist = 15,
    scdRetirePaycheck = 16,
    scdRetireValues = 17,
    scdFEGLI = 18,
    scdQuickGapFlatTax = 19,
    sdcQuickGapDBFields = 20,
    sdcClientGroup = 21,
    scdIndexContribLimit = 22
};
using TSetupChangedDataSet = TSet<TSetupChangedData>;

// Stored as ClientInfo.Marital_Status.
enum TMaritalStatus { msMarried = 0, msSingle = 1, msWidowed = 2, msDivorced = 3 };

// Stored as Gender_Id of a person and in settings.
enum TGender { geFemale = 0, geMale = 1 };

enum TDepositPeriod { dpEndOfPeriod = 0, dpBeginningOfPeriod = 1 };
// When a period's deposit is made; stored as its ordinal (DepositPeriodText
// names both).
enum TDepositsOccur { doEndOfPeriod = 0, doBeginningOfPeriod = 1 };

// Word tables, indexed from 0.
extern const std::array<QLatin1String, 52> OrdinalWords;      // "first" for index 0
extern const std::array<QLatin1String, 100> NumberWords;      // "one" for index 0
extern const std::array<QLatin1String, 2> NoYesText;          // by false/true
extern const std::array<QLatin1String, 2> FalseTrueText;
extern const std::array<QLatin1String, 2> FalseTrueLetters;   // the database's flag letters
extern const std::array<QLatin1String, 4> MaritalStatusText;  // by TMaritalStatus
extern const std::array<QLatin1String, 2> GenderText;         // index 0 female
extern const std::array<QLatin1String, 12> MonthNames;
extern const std::array<QLatin1String, 2> ClientSpouseText;   // index 0 the client
extern const std::array<QLatin1String, 2> DepositPeriodText;  // by TDepositPeriod
extern const std::array<QLatin1String, 2> HisHerText;         // index 0 female
extern const std::array<QLatin1String, 2> HimHerText;
extern const std::array<QLatin1String, 2> HeSheText;
extern const std::array<QLatin1String, 3> FileOpenActionText; // what to do with an exported file

// Key values in the reports database of the cover and disclaimer page
// templates, by page orientation (0 portrait, 1 landscape).
extern const std::array<QLatin1String, 2> CoverReportIDs;
extern const std::array<QLatin1String, 2> DisclaimerReportIDs;

// The latest date of employment the years-of-service editors accept
// (31 December 2050).
extern TDateTime MaxEmploymentDate;
