#pragma once
// Names and texts of the account and projection enumerations that core and
// the engine declare (they sit below the plans), with the set constants and
// sets over them that the plan model and scripts use. The owner's names
// (RetireActOwnerNames) are the known-income account's; the names of the
// contribution increases and change events are the contribution settings'
// (ContribConfig.h).
#include "core/PensionTypes.h"
#include "core/RetireActDistPriority.h"
#include "core/SetupPensionClass.h"
#include "core/types/Fields.h"
#include "core/types/Set.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "engine/rules/LifeExpectancy.h"

const TEnumNames<TDBFASMethod>& DBFASMethodNames();
const TEnumNames<TPensionYOSMethod>& PensionYOSMethodNames();
const TEnumNames<TGenderMethod>& GenderMethodNames();
const TEnumNames<TDCFundType>& DCFundTypeNames();
const TEnumNames<TAddSavingsFreq>& AddSavingsFreqNames();
const TEnumNames<TRetirePayoutMethod>& RetirePayoutMethodNames();
const TEnumNames<TAnnuitySurvivorReduceMethod>& AnnuitySurvivorReduceMethodNames();
const TEnumNames<TRetireActDepMethod>& RetireActDepMethodNames();
const TEnumNames<TRetirePayoutTimeHorizons>& RetirePayoutTimeHorizonsNames();
const TEnumNames<TRetirePayoutAssetAlloc>& RetirePayoutAssetAllocNames();
const TEnumNames<TRetireSavingsSolution>& RetireSavingsSolutionNames();
const TEnumNames<TAccumPreRetireValueType>& AccumPreRetireValueTypeNames();
const TEnumNames<TLifeExpectMethod>& LifeExpectMethodNames();
const TEnumNames<TRetireTaxMethod>& RetireTaxMethodNames();
const TEnumNames<TGFCSIFundType>& GFCSIFundTypeNames();
const TEnumNames<TRetireHandleExcessIncome>& RetireHandleExcessIncomeNames();
const TEnumNames<TPensionGraph>& PensionGraphNames();
const TEnumNames<TLifeExpectDisplayOption>& LifeExpectDisplayOptionNames();
const TEnumNames<TRetireTaxWiseDistPriority>& RetireTaxWiseDistPriorityNames();
const TEnumNames<TTaxWiseDistPrioirtyMethod>& TaxWiseDistPrioirtyMethodNames();
const TEnumNames<TAgeMethod>& AgeMethodNames();
const TEnumNames<TRetireAccountRequestType>& RetireAccountRequestTypeNames();
const TEnumNames<TSavingsDistStartMethods>& SavingsDistStartMethodsNames();
const TEnumNames<TRetireAccountType>& RetireAccountTypeNames();
const TEnumNames<TRetireLivingStatus>& RetireLivingStatusNames();
const TEnumNames<TReitreActDepositType>& ReitreActDepositTypeNames();
const TEnumNames<TPreRetireRaiseMethod>& PreRetireRaiseMethodNames();
const TEnumNames<TRetireYOSMethod>& RetireYOSMethodNames();
const TEnumNames<TInterestCredit>& InterestCreditNames();
const TEnumNames<TDCERDepositTiming>& DCERDepositTimingNames();
const TEnumNames<TRetireActRMDSecureActDistStartMethod>& RetireActRMDSecureActDistStartMethodNames();
const TEnumNames<TRetireActRMDSecureActDistMethod>& RetireActRMDSecureActDistMethodNames();
const TEnumNames<TRetireIncomeTaxNeutralMethod>& RetireIncomeTaxNeutralMethodNames();
const TEnumNames<TRetireIncomeTaxType>& RetireIncomeTaxTypeNames();
const TEnumNames<TRetirePercentIncomeMethod>& RetirePercentIncomeMethodNames();
const TEnumNames<TRetireIncomeEvent>& RetireIncomeEventNames();

using TSavingsActDepIncMethodSet = TSet<TSavingsActDepIncMethod, 8>;
using TSavingsDistStartMethodsSet = TSet<TSavingsDistStartMethods, 8>;
using TRetireIncomeEventSet = TSet<TRetireIncomeEvent, 32>;

// The distribution starts that ask for a value (a date, an age, years).
inline const TSavingsDistStartMethodsSet PAYOUT_METHOD_HAS_START_PROMPT{sdsmDate, sdsmOwnersAge,
                                                                        sdsmYearsAfterRetirement};
// Every retirement income event, and those that happen once.
inline const TRetireIncomeEventSet RETIRE_INCOME_EVENTS_ALL{
    rieFirstRetire, rieYearsAfterFirstRetire, rieBothRetired, rieYearsAfterBothRetired, rieClientAge, rieFirstDeceased};
inline const TRetireIncomeEventSet RETIRE_INCOME_EVENT_ONE_TIME{rieFirstRetire, rieBothRetired, rieFirstDeceased};

// The dates a restricted distribution may fall between: today up to
// 31 December of the fiftieth year after aRetireYear.
void GetRestrictDistDateRange(Word aRetireYear, TDateTime& aMinDate, TDateTime& aMaxDate);

// The deposit-increase methods of a set: how many of the four it holds, the
// lowest (sadimNone for none), and the set of the method of value aID
// (the set of sadimNone for a value no method has).
int GetAnnualIncMethodCount(const TSavingsActDepIncMethodSet& aIncMethodSet);
TSavingsActDepIncMethod GetAnnualIncMethodFromSet(const TSavingsActDepIncMethodSet& aIncMethodSet);
TSavingsActDepIncMethodSet GetAnnualIncMethodsFromID(int aID);
