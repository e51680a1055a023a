#pragma once
// Enumerations of the plan model whose ordinals settings and the client
// database store. Every subsystem that reads such a value shares these
// declarations.
#include "core/types/Set.h"

// How an account pays out in retirement.
enum TRetirePayoutMethod
{
    rpmAnnuitize = 0,
    rpmInterest = 1,
    rpmAsNeeded = 2,
    rpmAmortizeNoInflation = 3,
    rpmAmortizeWithInflation = 4,
    rpmPercentOfAct = 5,
    rpmOnlyRMD = 6,
    rpmTSPAnnuity = 7,
    rpmDollarFlat = 8,
    rpmDollarCOLA = 9,
    rpmMarketResponsive = 10
};
inline constexpr int RetirePayoutMethodHigh = rpmMarketResponsive;
using TRetirePayoutMethodSet = TSet<TRetirePayoutMethod, 16>;

// The payout methods that are never offered.
inline const TRetirePayoutMethodSet EXCLUDED_PAYOUT_METHODS{rpmTSPAnnuity, rpmMarketResponsive};
// The annuity methods; the tax-neutral payout-method order never holds them.
inline const TRetirePayoutMethodSet RETIRE_PAYOUT_ANNUITY_METHODS{rpmAnnuitize, rpmTSPAnnuity};

enum TLifeExpectMethod
{
    lemIRSTables = 0,
    lemIRSTablesPlusYears = 1,
    lemAge = 2,
    lemPercentile = 3
};
enum TGenderMethod
{
    gmGenderNeutral = 0,
    gmGenderSpecific = 1
};
enum TAddSavingsFreq
{
    asfMonthly = 0,
    asfPrePaycheck = 1
};
enum TAccumPreRetireValueType
{
    aprvtAnnualized = 0,
    aprvtItemized = 1
};
enum TPensionYOSMethod
{
    pymStandard = 0,
    pymFederal = 1
};
// The TSP's G, F, C, S and I funds.
enum TGFCSIFundType
{
    tspG = 0,
    tspF = 1,
    tspC = 2,
    tspS = 3,
    tspI = 4
};

// The charts of the savings-solutions result page.
enum TRetireSavingsSolution
{
    cvWaiting = 0,
    cvDBOption = 1,
    cvDCAccumROR = 2,
    cvDCPayoutROR = 3,
    cvRetireAge = 4,
    cvRetireIncomeNeeded = 5,
    cvLifeExpect = 6,
    cvInflation = 7,
    cvAddSavingsPreRetireROR = 8,
    cvAddSavingsRetireROR = 9
};
inline constexpr int RetireSavingsSolutionHigh = cvAddSavingsRetireROR;
using TRetireSavingsSolutionSet = TSet<TRetireSavingsSolution, 16>;

// When a person's Social Security starts and how its value is obtained.
enum TSocialSecurityStartMethod
{
    sssmNone = 0,
    sssmRetireAge = 1,
    sssmNoPenalty = 2,
    sssmManualAge = 3,
    sssmScenario = 4
};
enum TSocialSecurityValueMethod
{
    ssvmCalculate = 0,
    ssvmManualRetirement = 1,
    ssvmManualToday = 2
};
// The final average salary of a defined-benefit plan: exact, rounded or entered.
enum TDBFASMethod
{
    fasmExact = 0,
    fasmSimple = 1,
    fasmManual = 2
};
// How the gap analysis taxes retirement income.
enum TRetireTaxMethod
{
    rtmNone = 0,
    rtmFlatTax = 1,
    rtmTaxWise = 2
};
// How deposits to a retirement account are given.
enum TRetireActDepMethod
{
    radmPercentOfPay = 0,
    radmDollar = 1,
    radmMaximum = 2
};
// The default time horizon and asset allocation of market-responsive
// payouts; each has one member so far.
enum TRetirePayoutTimeHorizons
{
    rpthNone = 0
};
enum TRetirePayoutAssetAlloc
{
    rpaaNone = 0
};
// How an annuity's payment is reduced for the survivor.
enum TAnnuitySurvivorReduceMethod
{
    asrmNone = 0,
    asrmFirstDemise = 1,
    asrmOwnerDemise = 2
};
inline constexpr int AnnuitySurvivorReduceMethodHigh = asrmOwnerDemise;
// What the projection does with retirement income beyond the month's need:
// deposit it into the side fund, keep it there only until the end of the
// calendar year, or ignore it.
enum TRetireHandleExcessIncome
{
    rheiDepositSideFund = 0,
    rheiSideFundForYear = 1,
    rheiIgnore = 2
};
inline constexpr int RetireHandleExcessIncomeHigh = rheiIgnore;

// Client or spouse: indexes every per-person value. Stored as the person
// type of a person row; a stored value other than 0 or 1 reads as csClient.
enum TClientSpouse
{
    csClient = 0,
    csSpouse = 1
};
// Who is retired at a date.
using TRetirementStatusSet = TSet<TClientSpouse, 2>;

// A calendar month, January first.
enum TMonth
{
    moJanuary = 0,
    moFebruary,
    moMarch,
    moApril,
    moMay,
    moJune,
    moJuly,
    moAugust,
    moSeptember,
    moOctober,
    moNovember,
    moDecember
};

// The legal kind of a defined-contribution fund; plan texts store the
// ordinal.
enum TDCFundType
{
    dcftNone = 0,
    dcft401k = 1,
    dcft457 = 2,
    dcftSEP_IRA = 3,
    dcftSimpleIRA = 4,
    dcft403b = 5,
    dcftTSA = 6,
    dcft403b7 = 7,
    dcftTDA = 8,
    dcftTSP = 9,
    dcft401a = 10,
    dcftIRA = 11,
    dcftCustom = 12,
    dcftCashBalanceER = 13
};
inline constexpr int DCFundTypeHigh = dcftCashBalanceER;
using TDCFundTypes = TSet<TDCFundType, 16>;

// The common base of every retirement account of a projection: it adds
// nothing, so that scripts and the plan model can name all accounts by one
// class.
class TRetireBaseAct
{
public:
    virtual ~TRetireBaseAct() = default;
};
