#pragma once
// A household projected to age 100, shared by the projection tests and the
// engine benchmark: Ann (born 14 March 1964, retiring at 65 at the end of
// March 2029) and Ben (born 20 September 1966, retiring at 63 at the end of
// September 2029), today being 15 June 2026. Ann is paid 26 times a year,
// Ben monthly; both get 3 % raises. They want 6,000 a month while one of
// them works, 7,500 while both are retired and 5,500 for the survivor, in
// today's dollars, inflated at 2.5 % a year before and during retirement.
// Income above the need goes to the side fund and is handed back at each
// year end ("for year").
//
// Twelve accounts:
//   savings  "Ann IRA"          percent-of-pay deposits, own RMDs, as needed
//            "Ben 403b"         dollar deposits, own RMDs, as needed
//            "Inherited IRA"    inherited in 2021, ten-year rule, divided
//            "Ben Annuity"      annuitized at retirement
//            "Ann Amortizing"   amortized with inflation
//            "Ben COLA Payout"  a dollar payout raised with inflation
//            "Brokerage"        dollar deposits, no RMDs, as needed
//   known    "Rental Income"    both owners, from today to the second death
//            "Ann Consulting"   five years from Ann's retirement
//            "Ben Pension"      from Ben's retirement, halved at the first death
//   lump sum "Home Sale"        June 2035, deposited into "Brokerage"
//            "Life Insurance"   at Ann's death, paid as income
//
//     THouseholdFixture home;
//     TRetireSavingValues& values = home.Values();
//     values.MonthlyValues();             // projects
//     values.RetireSavingsNeeded();
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "engine/driver/RetireCalcs.h"

#include <memory>

class TKnownIncomeAct;
class TLumpSumAct;
class TRetireIncomeDollarModel;
class TRetirePersonBase;
class TRetireSavingValues;
class TSavingsAct;

// Makes the case's persons as the engine's test persons (the pension-plan
// person lives above the engine).
// An amount as its text ("1234.56"): exact, where a double is not.
inline Currency MoneyText(const char* aText)
{
    return Currency::FromString(QString::fromLatin1(aText));
}

// Ann and Ben as the fixture makes them (birth, retirement, pay, raises, life
// expectancy), for cases of other person kinds.
void SetUpHouseholdPersons(TRetirePersonBase& aAnn, TRetirePersonBase& aBen);

class THouseholdPersonKind : public TRetireCasePersonKind
{
public:
    std::unique_ptr<TRetirePersonBase> CreatePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect,
                                                    TClientSpouse aClientSpouse) const override;
};

class THouseholdFixture
{
public:
    // Today is fixed at aToday for the fixture's life; the accounts keep
    // their calendar dates, so another today shortens or lengthens the
    // years before retirement.
    explicit THouseholdFixture(TDateTime aToday = DefaultToday());
    ~THouseholdFixture();
    THouseholdFixture(const THouseholdFixture&) = delete;
    THouseholdFixture& operator=(const THouseholdFixture&) = delete;

    static TDateTime DefaultToday();

    // Other sizes of the household: fewer than twelve drops the consulting
    // income and the life insurance (ten accounts); more adds savings
    // accounts of both owners (the seven payout kinds in turn, smaller
    // balances, every third with its own RMDs) and, every seventh, a known
    // income from the owner's retirement to death, up to aAccounts.
    void SetAccountCount(int aAccounts);

    TRetireCalcs& Calcs() const { return *FCalcs; }
    TRetireSavingValues& Values() const;
    TRetirePersonBase& Ann() const;
    TRetirePersonBase& Ben() const;
    TRetireIncomeDollarModel& Need() const { return *FNeed; }

    TSavingsAct* AnnIRA = nullptr;
    TSavingsAct* Ben403b = nullptr;
    TSavingsAct* InheritedIRA = nullptr;
    TSavingsAct* BenAnnuity = nullptr;
    TSavingsAct* AnnAmortizing = nullptr;
    TSavingsAct* BenCOLAPayout = nullptr;
    TSavingsAct* Brokerage = nullptr;
    TKnownIncomeAct* RentalIncome = nullptr;
    TKnownIncomeAct* AnnConsulting = nullptr;
    TKnownIncomeAct* BenPension = nullptr;
    TLumpSumAct* HomeSale = nullptr;
    TLumpSumAct* LifeInsurance = nullptr;

private:
    TFixedClock FClock;
    THouseholdPersonKind FKind;
    std::unique_ptr<TRetireCalcs> FCalcs;
    TRetireIncomeDollarModel* FNeed = nullptr;
};
