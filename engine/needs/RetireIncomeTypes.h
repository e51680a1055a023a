#pragma once
// The vocabulary of a household's retirement income need: income periods,
// the need models' methods and events, the shape of custom and special
// expenses and the budget lines. Ordinals are stored in INI texts and the
// client database and scripted, so they keep their values.
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <QVariant>
#include <array>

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

// When a level change of the dollar model takes effect. Stored ordinals
// outside the enumeration are judged where they are used, so the type holds
// any int.
enum TRetireIncomeChangeEvent : int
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

// The events of a percent schedule; any int, as above.
enum TRetireIncomeEvent : int
{
    rieFirstRetire = 0,
    rieYearsAfterFirstRetire = 1,
    rieBothRetired = 2,
    rieYearsAfterBothRetired = 3,
    rieClientAge = 4,
    rieFirstDeceased = 5
};
inline constexpr int RetireIncomeEventHigh = rieFirstDeceased;

// Custom and special expenses: how often, from when, until when. Their
// ordinals are read from INI text without a range check and only judged
// where they are used ("Unknown event type: 9"), so the three types hold
// any int.
enum TSpecialExpenseFreq : int
{
    sefLumpSum = 0,
    sefMonthly = 1,
    sefAnnaully = 2
};
inline constexpr int SpecialExpenseFreqHigh = sefAnnaully;

enum TSpecialExpenseStartMethod : int
{
    resmAge = 0,
    resmDate = 1,
    resmYearsAfterRetire = 2,
    resmRetirement = 3,
    resmSecondRetire = 4,
    resmFirstDeceased = 5
};
inline constexpr int SpecialExpenseStartMethodHigh = resmFirstDeceased;

enum TSpecialExpenseEndMethod : int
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

// ------------------------------------------------------------ captions
// The display names of the need inputs, in ordinal order; the texts are
// shown as they stand.
inline constexpr std::array<const char*, 2> AgeDateCaptions{"Age", "Date"};
inline constexpr std::array<const char*, 3> OwnerCaptions{"Both", "Client", "Spouse"};
inline constexpr std::array<const char*, 2> LifeStateCaptions{"Alive", "Retired"};
inline constexpr std::array<const char*, 7> ExpenseFrequencyCaptions{
    "Monthly", "Bi-Monthly", "Quarterly", "Semi-Annually", "Annually", "Customized", "One Time"};
inline constexpr std::array<const char*, 13> PaymentMonthCaptions{
    "At Retirement", "January", "February",  "March",   "April",    "May",     "June",
    "July",          "August",  "September", "October", "November", "December"};
inline constexpr std::array<const char*, 3> BiMonthlyMonthCaptions{"At Retirement", "Jan/Mar/May/July/Sep/Nov",
                                                                   "Fed/Apr/June/Aug/Oct/Dec"};
inline constexpr std::array<const char*, 7> SemiAnnualMonthCaptions{"At Retirement", "Jan/July", "Feb/Aug", "Mar/Sep",
                                                                    "Apr/Oct",       "May/Nov",  "June/Dec"};
inline constexpr std::array<const char*, 4> QuarterlyMonthCaptions{"At Retirement", "Jan/Apr/July/Oct",
                                                                   "Feb/May/Aug/Nov", "Mar/June/Sep/Dec"};
inline constexpr std::array<const char*, RetireBudgetPriorityCount> RetireBudgetPriorityCaptions{
    "Essential", "Important", "Discretionary"};
inline constexpr std::array<const char*, RetireBudgetCategoryCount> RetireBudgetCategoryCaptions{
    "Housing", "Meals", "Personal", "Health Care", "Family Care", "Transport", "Taxes", "Leisure", "Miscellaneous"};
inline constexpr std::array<const char*, RetireBudgetDescripCount> RetireBudgetDescripCaptions{
    "Mortgage/Rent",
    "Repairs/Maintenance",
    "Utilities",
    "Homeowners Insurance",
    "Property Taxes",
    "Food/Groceries",
    "Beverages",
    "Dining Out",
    "Entertaining",
    "Vacation",
    "Hobbies",
    "Clothing",
    "Personal Products",
    "Family Care",
    "Education",
    "Charity",
    "Gifts",
    "Clubs",
    "Health Insurance",
    "Medicare Insurance",
    "Out of Pocket",
    "Long Term Care Insurance",
    "Life Insurance",
    "Car Payment",
    "Auto Insurance",
    "Fuel",
    "Federal and State Taxes",
    "Other Taxes",
    "Other",
    "Other",
    "Other",
    "Homeowners Association",
    "Registration",
    "Public Transportation",
    "Dental",
    "Vision",
    "Hearing",
    "Movies",
    "Sporting Events",
    "Theater"};
inline constexpr std::array<const char*, 2> RetireIncomeChangeMethodCaptions{"Percent", "Dollar"};
inline constexpr std::array<const char*, RetireIncomeChangeEventHigh + 1> RetireIncomeChangeEventCaptions{
    "Age", "Date", "Years After Client Retirement"};
inline constexpr std::array<const char*, SpecialExpenseFreqHigh + 1> SpecialExpenseFreqCaptions{"Lump Sum", "Monthly",
                                                                                                "Annually"};
inline constexpr std::array<const char*, SpecialExpenseStartMethodHigh + 1> SpecialExpenseStartMethodCaptions{
    "Age", "Date", "Years After Client Retirement", "Retirement", "Second Retirement", "First Deceased"};
inline constexpr std::array<const char*, SpecialExpenseEndMethodHigh + 1> SpecialExpenseEndMethodCaptions{
    "Owner's Life Expectancy",
    "Both Life Expectancy",
    "Number of Months",
    "Number of Years",
    "Both Retired",
    "First Deceased",
    "Owner's Age",
    "Date"};
inline constexpr std::array<const char*, 3> StateTaxationCaptions{"Do not consider state taxation",
                                                                  "Use custom tax table", "Use flat percent"};

// ------------------------------------------------------------ event texts
// When an income change takes effect: "At age 65", "On Mar, 2035" (the
// short month name and the year of the date number aValue), "2.5 years
// after retirement". Ages and years show up to two decimals without
// trailing zeros. Any other event raises Exception "GetEventDescription:
// value undefined (<ordinal>)".
void GetEventDescription(TRetireIncomeChangeEvent aEvent, QString& aText, double aValue);
QString GetEventDescription(TRetireIncomeChangeEvent aEvent, double aValue);

// ------------------------------------------------------ stored ordinals
// A stored frequency or method: ordinal 0 when aValue is null, empty or
// not a number, otherwise its integer value, in range or not.
TSpecialExpenseFreq VarToSpecialExpenseFreq(const QVariant& aValue);
TSpecialExpenseStartMethod VarToSpecialExpenseStartMethod(const QVariant& aValue);
TSpecialExpenseEndMethod VarToSpecialExpenseEndMethod(const QVariant& aValue);
