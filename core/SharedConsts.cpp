#include "core/SharedConsts.h"

using namespace Qt::Literals::StringLiterals;

constinit const std::array<QLatin1String, 52> OrdinalWords = {
    "first"_L1, "second"_L1, "third"_L1, "fourth"_L1, "fifth"_L1,
    "sixth"_L1, "seventh"_L1, "eighth"_L1, "ninth"_L1, "tenth"_L1,
    "eleventh"_L1, "twelfth"_L1, "thirteenth"_L1, "fourteenth"_L1, "fifteenth"_L1,
    "sixteenth"_L1, "seventeenth"_L1, "eighteenth"_L1, "nineteenth"_L1, "twentieth"_L1,
    "twenty-first"_L1, "twenty-second"_L1, "twenty-third"_L1, "twenty-fourth"_L1, "twenty-fifth"_L1,
    "twenty-sixth"_L1, "twenty-seventh"_L1, "twenty-eighth"_L1, "twenty-ninth"_L1, "thirtieth"_L1,
    "thirty-first"_L1, "thirty-second"_L1, "thirty-third"_L1, "thirty-fourth"_L1, "thirty-fifth"_L1,
    "thirty-sixth"_L1, "thirty-seventh"_L1, "thirty-eighth"_L1, "thirty-ninth"_L1, "fortieth"_L1,
    "forty-first"_L1, "forty-second"_L1, "forty-third"_L1, "forty-fourth"_L1, "forty-fifth"_L1,
    "forty-sixth"_L1, "forty-seventh"_L1, "forty-eighth"_L1, "forty-ninth"_L1, "fiftieth"_L1,
    "fifty-first"_L1, "fifty-second"_L1,
};

// The number words of 1 to 100.
constinit const std::array<QLatin1String, 100> NumberWords = {
    "one"_L1, "two"_L1, "three"_L1, "four"_L1, "five"_L1,
    "six"_L1, "seven"_L1, "eight"_L1, "nine"_L1, "ten"_L1,
    "eleven"_L1, "twelve"_L1, "thirteen"_L1, "fourteen"_L1, "fifteen"_L1,
    "sixteen"_L1, "seventeen"_L1, "eighteen"_L1, "nineteen"_L1, "twenty"_L1,
    "twenty one"_L1, "twenty two"_L1, "twenty three"_L1, "twenty four"_L1, "twenty five"_L1,
    "twenty six"_L1, "twenty seven"_L1, "twenty eight"_L1, "twenty nine"_L1, "thirty"_L1,
    "thirty one"_L1, "thirty two"_L1, "thirty three"_L1, "thirty four"_L1, "thirty five"_L1,
    "thirty six"_L1, "thirty seven"_L1, "thirty eight"_L1, "thirty nine"_L1, "forty"_L1,
    "forty one"_L1, "forty two"_L1, "forty three"_L1, "forty four"_L1, "forty five"_L1,
    "forty six"_L1, "forty seven"_L1, "forty eight"_L1, "forty nine"_L1, "fifty"_L1,
    "fifty one"_L1, "fifty two"_L1, "fifty three"_L1, "fifty four"_L1, "fifty five"_L1,
    "fifty six"_L1, "fifty seven"_L1, "fifty eight"_L1, "fifty nine"_L1, "sixty"_L1,
    "sixty one"_L1, "sixty two"_L1, "sixty three"_L1, "sixty four"_L1, "sixty five"_L1,
    "sixty six"_L1, "sixty seven"_L1, "sixty eight"_L1, "sixty nine"_L1, "seventy"_L1,
    "seventy one"_L1, "seventy two"_L1, "seventy three"_L1, "seventy four"_L1, "seventy five"_L1,
    "seventy six"_L1, "seventy seven"_L1, "seventy eight"_L1, "seventy nine"_L1, "eighty"_L1,
    "eighty one"_L1, "eighty two"_L1, "eighty three"_L1, "eighty four"_L1, "eighty five"_L1,
    "eighty six"_L1, "eighty seven"_L1, "eighty eight"_L1, "eighty nine"_L1, "ninety"_L1,
    "ninety one"_L1, "ninety two"_L1, "ninety three"_L1, "ninety four"_L1, "ninety five"_L1,
    "ninety six"_L1, "ninety seven"_L1, "ninety eight"_L1, "ninety nine"_L1, "one hundred"_L1,
};

constinit const std::array<QLatin1String, 2> NoYesText = {"No"_L1, "Yes"_L1};
constinit const std::array<QLatin1String, 2> FalseTrueText = {"False"_L1, "True"_L1};
constinit const std::array<QLatin1String, 2> FalseTrueLetters = {"F"_L1, "T"_L1};
constinit const std::array<QLatin1String, 4> MaritalStatusText = {"Married"_L1, "Single"_L1, "Widowed"_L1,
                                                                  "Divorced"_L1};
constinit const std::array<QLatin1String, 2> GenderText = {"Female"_L1, "Male"_L1};
constinit const std::array<QLatin1String, 12> MonthNames = {
    "January"_L1, "February"_L1, "March"_L1, "April"_L1, "May"_L1, "June"_L1,
    "July"_L1, "August"_L1, "September"_L1, "October"_L1, "November"_L1, "December"_L1,
};
constinit const std::array<QLatin1String, 2> ClientSpouseText = {"Client"_L1, "Spouse"_L1};
constinit const std::array<QLatin1String, 2> DepositPeriodText = {"End of Period"_L1, "Beginning of Period"_L1};
constinit const std::array<QLatin1String, 2> HisHerText = {"her"_L1, "his"_L1};
constinit const std::array<QLatin1String, 2> HimHerText = {"her"_L1, "him"_L1};
constinit const std::array<QLatin1String, 2> HeSheText = {"she"_L1, "he"_L1};
constinit const std::array<QLatin1String, 3> FileOpenActionText = {"None"_L1, "Open File"_L1, "Open Folder"_L1};

constinit const std::array<QLatin1String, 2> CoverReportIDs = {"1206"_L1, "1447"_L1};
constinit const std::array<QLatin1String, 2> DisclaimerReportIDs = {"1450"_L1, "1393"_L1};

// Day 55153 is 31 December 2050.
constinit TDateTime MaxEmploymentDate = 55153.0;
