#pragma once
// The vocabulary every account, person and the driver of a household
// projection share: request kinds, account kinds, living statuses, the
// distribution start methods and the constants scripts see. The ordinals are
// stored and scripted, so they keep their values.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/Set.h"

#include <QtGlobal>

class TRetirePersonBase;

// Why money is asked of an account in a month.
enum TRetireAccountRequestType
{
    rartRequired = 0,
    rartRMDRequirements = 1,
    rartRestrictedNeed = 2,
    rartUnrestrictedNeed = 3,
    rartTransfer = 4,
    rartEOYRMD = 5,
    rartFinalDist = 6,
    rartGuaranteedAdj = 7
};
inline constexpr int RetireAccountRequestTypeHigh = rartGuaranteedAdj;
inline constexpr int RetireAccountRequestTypeCount = RetireAccountRequestTypeHigh + 1;
using TRetireAccountRequestTypeSet = TSet<TRetireAccountRequestType, 8>;
// The request types a filter lets through, bit n for ordinal n: those aInclude
// holds (every type when it is empty) that aExclude does not hold.
inline unsigned PassingRequestTypes(const TRetireAccountRequestTypeSet& aInclude,
                                    const TRetireAccountRequestTypeSet& aExclude)
{
    constexpr unsigned all = (1u << RetireAccountRequestTypeCount) - 1;
    const unsigned include = aInclude.IsEmpty() ? all : static_cast<unsigned>(aInclude.ToMask());
    return include & ~static_cast<unsigned>(aExclude.ToMask()) & all;
}

// When an account starts to distribute, and what its start value holds.
enum TSavingsDistStartMethods
{
    sdsmAtRetirement = 0,
    sdsmDate = 1,
    sdsmOwnersAge = 2,
    sdsmYearsAfterRetirement = 3,
    sdsm59Half = 4
};
enum TSavingsDistStartValueType
{
    sdsvtNone = 0,
    sdsvtDate = 1,
    sdsvtAge = 2,
    sdsvtYears = 3
};

enum TRetireAccountType
{
    ratSS = 0,
    ratPension = 1,
    ratRolloverTSP = 2,
    ratTSPRoth = 3,
    ratFedSupp = 4,
    ratKnownIncome = 5,
    ratSavings = 6,
    ratCashInfusion = 7,
    ratSideFund = 8
};
using TRetireAccountTypeSet = TSet<TRetireAccountType, 16>;

// Read from the point of view of the person whose value it is: "client"
// means that person.
enum TRetireLivingStatus
{
    rlsBothAlive = 0,
    rlsClientAlone = 1,
    rlsSpouseAlone = 2
};

// Who owns an account or income of the household; both persons together have no
// person of their own.
enum TRetireActOwner : int
{
    raoClient = 0,
    raoSpouse = 1,
    raoBoth = 2
};

// What a table of projection periods holds.
enum TRetireMoneyType
{
    rmtMonthly = 0,
    rmtAnnualTotal = 1,
    rmtMonthlyAverage = 2,
    rmtRetireAverage = 3
};

// How a yearly tax transfer is sized.
enum TRetireTaxTransferMethod
{
    rttmDollar = 0,
    rttmTaxBracketLimit = 1,
    rttmMinAnnualDist = 2
};

// The two kinds of deposit a month record keeps apart (0: excess income
// and transfers, 1: after-tax transfer deposits). Spelled as scripts know it.
enum TReitreActDepositType
{
    radtDeposit = 0,
    radtTaxTransfer = 1
};
inline constexpr int ReitreActDepositTypeCount = 2;

// Service years as of today or as of retirement.
enum TYOSCalcType
{
    yctCurrent = 0,
    yctRetirement = 1
};

enum TPreRetireRaiseMethod
{
    prrmEveryYear = 0,
    prrmEveryOtherYear = 1,
    prrmEveryThirdYear = 2,
    prrmWaitUntilDate = 3
};

// Where years of service count from.
enum TRetireYOSMethod
{
    rymDOE = 0,
    rymDateYOS = 1
};

inline constexpr int PAYOUTMETHOD_LO = 0;
inline constexpr int PAYOUTMETHOD_HI = 10;

inline const Currency MIN_SHORTFALL = Currency::FromRaw(1000);   // 0.10
inline constexpr int MAX_DOLLAR_PAYOUT = 99999;
inline const Currency MIN_MONTHLY_ROR = Currency::FromRaw(5000);    // 0.50
inline const Currency MAX_MONTHLY_ROR = Currency::FromRaw(15000);   // 1.50
inline constexpr double ROR_MONTHLY_RECIPOCAL = 1.0 / 1200.0;
inline constexpr int MIN_RETIRE_TRANSFER_PERCENT = 0;
inline constexpr int MAX_RETIRE_TRANSFER_PERCENT = 100;
inline constexpr int MIN_RETIRE_TRANSFER_DOLLAR = 0;
inline constexpr int MAX_RETIRE_TRANSFER_DOLLAR = 99999999;
inline constexpr double RECIPROCAL_365 = 1.0 / 365.0;
inline constexpr double RECIPROCAL_366 = 1.0 / 366.0;

inline constexpr const char* STR_TAX_TRANS_ANNUAL_DOLLAR_TRANSFER = "Annual Transfer Value";
inline constexpr const char* STR_TAX_TRANS_ANNUAL_MIN_DIST = "Annual Minimum Distribution";
inline constexpr const char* STR_TAX_TRANS_TAX_BRACKET_LIMIT = "Maximum Tax Bracket";
inline constexpr const char* STR_FORMAT_NEW_ACT_NAME = "%s #%d";

// The INI words of the scheduled contribution changes.
inline constexpr const char* STR_MAIN = "Main";
inline constexpr const char* STR_AGE = "Age";
inline constexpr const char* STR_CALENDAR_YEAR = "Year";
inline constexpr const char* STR_DATE = "Date";
inline constexpr const char* STR_YEARS = "Years";
inline constexpr const char* STR_METHOD = "Method";
inline constexpr const char* STR_CONTRIB_METHOD_INI = "ContribMethod";
inline constexpr const char* STR_PERCENT = "Percent";
inline constexpr const char* STR_DOLLAR = "Dollar";
inline constexpr const char* STR_ITEM = "Item_";
inline constexpr const char* STR_PRE_TAX_PERCENT_OF_MAX = "PreTaxPercentOfMax";

// One person's month of the withdrawal loop, rebuilt by the driver for every
// month and filled by the person (TRetirePersonBase::InitPersonMonth).
struct TRetirePersonMonth
{
    TRetirePersonBase* Person = nullptr;
    TDateTime Date = 0;
    Word Year = 0;
    Word Month = 0;
    bool LeapYear = false;
    TRetireLivingStatus LivingStatus = rlsBothAlive;
    TRetirementStatusSet RetireStatus;
    double Age = 0;
    double SpouseAge = 0;
    double EOYAge = 0;
    double SpouseEOYAge = 0;
    bool RMDRequired = false;
    int Days = 0;
    double YearsRetired = 0;
    // The end-of-year age and birth year that govern the year's RMD: the
    // other person's when the owner has died and the spouse survives.
    double RMDAge = 0;
    Word RMDBirthYear = 0;
};
