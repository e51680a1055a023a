#pragma once
// The vocabulary of a household's retirement income need: income periods,
// the need models' methods and events, the shape of custom and special
// expenses and the budget lines. Ordinals are stored in INI texts and the
// client database and scripted, so they keep their values.
#include "engine/accounts/RetireTypes.h"

// The household's income period at a date.
enum TIncomeTimePeriods
{
    itpFirstRetired = 0,
    itpBothRetired = 1,
    itpSurvivor = 2
};
inline constexpr int IncomeTimePeriodsCount = itpSurvivor + 1;

// The income method: which need model serves the projection.
enum TRetireIncomeTaxNeutralMethod
{
    ritnmPercent = 0,
    ritnmDollar = 1
};

// Gross or after-tax view of an income.
enum TRetireIncomeTaxType
{
    rittPreTax = 0,
    rittAfterTax = 1
};

// When a level change of the dollar model takes effect.
enum TRetireIncomeChangeEvent
{
    riceAge = 0,
    riceDate = 1,
    riceYearsAfterRetire = 2
};
inline constexpr int RetireIncomeChangeEventHigh = riceYearsAfterRetire;

enum TRetireIncomeChangeMethod
{
    ricmPercent = 0,
    ricmDollar = 1
};

// 50 % .. 300 % in steps of ten.
enum TRetireTaxFactorRate
{
    rtfr50 = 0,
    rtfr60,
    rtfr70,
    rtfr80,
    rtfr90,
    rtfr100,
    rtfr110,
    rtfr120,
    rtfr130,
    rtfr140,
    rtfr150,
    rtfr160,
    rtfr170,
    rtfr180,
    rtfr190,
    rtfr200,
    rtfr210,
    rtfr220,
    rtfr230,
    rtfr240,
    rtfr250,
    rtfr260,
    rtfr270,
    rtfr280,
    rtfr290,
    rtfr300
};

// The percent model: three fixed percents or an event schedule.
enum TRetirePercentIncomeMethod
{
    rpimPercent = 0,
    rpimModel = 1,
    rpimCustom = 2
};

// The events of a percent schedule.
enum TRetireIncomeEvent
{
    rieFirstRetire = 0,
    rieYearsAfterFirstRetire = 1,
    rieBothRetired = 2,
    rieYearsAfterBothRetired = 3,
    rieClientAge = 4,
    rieFirstDeceased = 5
};
inline constexpr int RetireIncomeEventHigh = rieFirstDeceased;

// Custom and special expenses: how often, from when, until when.
enum TSpecialExpenseFreq
{
    sefLumpSum = 0,
    sefMonthly = 1,
    sefAnnaully = 2
};
inline constexpr int SpecialExpenseFreqHigh = sefAnnaully;

enum TSpecialExpenseStartMethod
{
    resmAge = 0,
    resmDate = 1,
    resmYearsAfterRetire = 2,
    resmRetirement = 3,
    resmSecondRetire = 4,
    resmFirstDeceased = 5
};
inline constexpr int SpecialExpenseStartMethodHigh = resmFirstDeceased;

enum TSpecialExpenseEndMethod
{
    seemOwnersLife = 0,
    seemBothLifeExpect = 1,
    seemmMonths = 2,
    seemNumYears = 3,
    seemSecondRetire = 4,
    seemFirstDeceased = 5,
    seemAge = 6,
    seemDate = 7
};
inline constexpr int SpecialExpenseEndMethodHigh = seemDate;

enum TCustomExpenseTaxType
{
    cettNotTaxed = 0,
    cettTaxed = 1
};
using TCustomExpenseTaxTypeSet = TSet<TCustomExpenseTaxType, 2>;

// Budget lines: priority, category and description.
enum TRetireBudgetPriority
{
    rbpEssential = 0,
    rbpImportant = 1,
    rbpDiscretionary = 2
};
inline constexpr int RetireBudgetPriorityCount = rbpDiscretionary + 1;

enum TRetireBudgetCategory
{
    rbcHousing = 0,
    rbcMeals,
    rbcPersonal,
    rbcHealthCare,
    rbcFamilyCare,
    rbcTransport,
    rbcTaxes,
    rbcLeisure,
    rbcMisc
};
inline constexpr int RetireBudgetCategoryCount = rbcMisc + 1;

enum TRetireBudgetDescrip
{
    rbdMortage = 0,
    rbdMaintenance,
    rbdUtilities,
    rbdHomeIns,
    rbdPropertyTax,
    rbdGroceries,
    rbdBeverages,
    rbdDiningOut,
    rbdEntertaining,
    rbdVacation,
    rbdHobbies,
    rbdClothing,
    rbdProducts,
    rbdFamilyCare,
    rbdEducation,
    rbdCharity,
    rbdGifts,
    rbdClubs,
    rbdHealthIns,
    rbdMedicareIns,
    rbdOutOfPocket,
    rbdLTCI,
    rbdLifeIns,
    rbdCarPayment,
    rbdAutoIns,
    rbdFuel,
    rbdFedStateTaxes,
    rbdOtherTaxes,
    rbdOther1,
    rbdOther2,
    rbdOther3,
    rbdHOA,
    rbdRegistration,
    rbdPublicTransport,
    rbdDental,
    rbdVision,
    rbdHearing,
    rbdMovies,
    rbdSportingEvents,
    rbdTheater
};
inline constexpr int RetireBudgetDescripCount = rbdTheater + 1;

// Data-quality messages of the need inputs.
enum TBadDataType
{
    bdtWarning = 0,
    bdtError = 1
};
