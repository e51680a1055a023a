/*
 * Builds a complete two-person retirement case in code, so that tests and benchmarks start from
 * the same numbers. The constructor fixes today's date, creates the calcs, then fills in persons,
 * rates, the dollar need and twelve accounts, in that order. Small helpers fill value records with
 * shared defaults, and the constructor overrides the fields in which an account differs. The calcs
 * hold the case, while the fixture keeps plain pointers to the accounts so that tests can adjust
 * them. SetAccountCount then shrinks or extends the finished case.
 */
#include "engine/driver/tests/HouseholdFixture.h"

#include "core/types/DateTime.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"

std::unique_ptr<TRetirePersonBase> THouseholdPersonKind::CreatePerson(TRetireActMgr* aActMgr,
                                                                      TLifeExpectancyValues* aLifeExpect,
                                                                      TClientSpouse aClientSpouse) const
{
    // The test person takes client-or-spouse before the life expectancy, the reverse of this
    // method's parameter order.
    return std::make_unique<TTestPerson>(aActMgr, aClientSpouse, aLifeExpect);
}

namespace {

// Both persons are planned to age 100 and get 3 % raises; the paycheck is the amount per pay
// period, not per month.
void SetUpPerson(TRetirePersonBase& aPerson, const QString& aName, TDateTime aDOB, int aRetireAge, int aRetireMonth,
                 int aPayPerYear, Currency aPaycheck)
{
    aPerson.SetFirstName(aName);
    aPerson.SetDOB(aDOB);
    aPerson.SetRetireAgeInt(aRetireAge);
    aPerson.SetRetireMonth(aRetireMonth);
    aPerson.SetRetireLifeExpectMethod(lemAge);
    aPerson.SetRetireLifeExpectAgeData(100);
    aPerson.SetPayPerYear(aPayPerYear);
    aPerson.SetPayrollIncome(aPaycheck);
    aPerson.SetRaises(3);
    aPerson.SetRaiseCheckNo(1);
}

// The deposit value is zero here, so an account gets deposits only where the caller sets DepValue
// afterwards, as dollars twelve times a year unless it changes the type too.
TSavingsActValues Savings(int aActID, const QString& aName, TRetireActOwner aOwner, int aBalance,
                          TRetirePayoutMethod aPayout, double aPayoutROR, int aRMDMethod)
{
    TSavingsActValues v;
    v.ActID = aActID;
    v.Name = aName;
    v.ClientSpouse = aOwner;
    v.Balance = Currency(aBalance);
    v.PayoutMethod = aPayout;
    v.PayoutROR = aPayoutROR;
    v.PreRetireInt = 6;
    v.RMDMethod = aRMDMethod;
    v.DepType = radmDollar;
    v.DepPerYear = 12;
    v.DepValue = 0;
    return v;
}

// Growth and reduction are not set here; callers that need them fill them in on the returned
// record.
TKnownIncomeValues Income(int aPayValue, TKnownIncomeStarting aStart, TKnownIncomeEnding aEnd, double aEndValue)
{
    TKnownIncomeValues v;
    v.PayPerYear = 12;
    v.PayValue = Currency(aPayValue);
    v.StartingMethod = aStart;
    v.EndingMethod = aEnd;
    v.EndingValue = aEndValue;
    return v;
}

}   // namespace

// Yearly pay comes to 26 x 3,200 = 83,200 for Ann and 12 x 5,500 = 66,000 for Ben, before raises.
void SetUpHouseholdPersons(TRetirePersonBase& aAnn, TRetirePersonBase& aBen)
{
    SetUpPerson(aAnn, QStringLiteral("Ann"), EncodeDate(1964, 3, 14), 65, 3, 26, Currency(3200));
    SetUpPerson(aBen, QStringLiteral("Ben"), EncodeDate(1966, 9, 20), 63, 9, 12, Currency(5500));
}

TDateTime THouseholdFixture::DefaultToday()
{
    return EncodeDate(2026, 6, 15);
}

// The clock is the first member declared, so today is already fixed when the calcs are created in
// the body.
THouseholdFixture::THouseholdFixture(TDateTime aToday) : FClock(aToday)
{
    RegisterNeedModelClasses();
    // The calcs get the address of FKind, a member, so a fixture must not be copied or moved.
    FCalcs = std::make_unique<TRetireCalcs>(false, &FKind);
    TRetireCalcs& calcs = *FCalcs;

    SetUpHouseholdPersons(Ann(), Ben());
    calcs.SetHasSpouse(true);
    calcs.SetPreRetireInflation(2.5);
    calcs.SetRetireInflation(2.5);
    calcs.Settings().SetHandleExcessIncome(rheiSideFundForYear);

    TRetireSavingValues& values = Values();
    values.SetPreRetireROR(6);
    values.SetRetireROR(5);
    values.IncomeModels().SetIncomeMethod(ritnmDollar);
    // Fetched after the dollar method is chosen; the pointer is borrowed from the income models
    // and is not the fixture's to delete.
    FNeed = DollarModelOf(values.IncomeModels());
    FNeed->SetFirstRetireIncome(Currency(6000));
    FNeed->SetBothRetiredIncome(Currency(7500));
    FNeed->SetSurvivorIncome(Currency(5500));

    // Savings: the list sorts itself by payout method, so each account is
    // kept by its pointer.
    TSavingsActs& savings = calcs.SavingsActs();
    {
        TSavingsActValues v = Savings(1, QStringLiteral("Ann IRA"), raoClient, 310000, rpmAsNeeded, 5, 1);
        // With this type the 6 below means percent of pay, where the other accounts' deposit
        // values are dollars.
        v.DepType = radmPercentOfPay;
        v.DepPerYear = -1;
        v.DepValue = 6;
        AnnIRA = savings.AddAccount(v);
    }
    {
        TSavingsActValues v = Savings(2, QStringLiteral("Ben 403b"), raoSpouse, 180000, rpmAsNeeded, 5, 1);
        // 500 twelve times a year, 6,000 in all.
        v.DepValue = 500;
        Ben403b = savings.AddAccount(v);
    }
    InheritedIRA = savings.AddAccount(Savings(3, QStringLiteral("Inherited IRA"), raoClient, 90000, rpmAsNeeded, 4, 2));
    // Emptied by the end of 2031, the tenth year after the death.
    InheritedIRA->SetYearInherited(2021);
    InheritedIRA->SetSecureActDistStartMethod(rsasImmediate);
    InheritedIRA->SetSecureActDistMethod(rsadDivide);
    BenAnnuity = savings.AddAccount(Savings(4, QStringLiteral("Ben Annuity"), raoSpouse, 150000, rpmAnnuitize, 4.5, 0));
    AnnAmortizing = savings.AddAccount(
        Savings(5, QStringLiteral("Ann Amortizing"), raoClient, 120000, rpmAmortizeWithInflation, 5, 0));
    BenCOLAPayout =
        savings.AddAccount(Savings(6, QStringLiteral("Ben COLA Payout"), raoSpouse, 100000, rpmDollarCOLA, 4, 0));
    // The payout amount is not among the values Savings fills, so it is set on the account once
    // added.
    BenCOLAPayout->SetPayoutDollar(Currency(600));
    {
        TSavingsActValues v = Savings(7, QStringLiteral("Brokerage"), raoClient, 60000, rpmAsNeeded, 5, 0);
        v.DepValue = 300;
        Brokerage = savings.AddAccount(v);
    }

    TKnownIncomeActs& incomes = calcs.KnownIncomeActs();
    {
        TKnownIncomeValues v = Income(1200, kisToday, kieBothDeceased, 0);
        v.GrowthPreRetire = 2;
        v.GrowthPostRetire = 2;
        RentalIncome = incomes.AddAccount(v, raoBoth, 8, QStringLiteral("Rental Income"));
    }
    AnnConsulting =
        incomes.AddAccount(Income(2000, kisOwnerRetire, kieYears, 5), raoClient, 9, QStringLiteral("Ann Consulting"));
    {
        TKnownIncomeValues v = Income(1800, kisOwnerRetire, kieOwnersDeath, 0);
        // The pension ends with Ben, so the halving matters when Ann dies first: 1,800 becomes
        // 900, growth aside.
        v.ReduceEvent = kireFristDeath;
        v.ReducePercent = 50;
        BenPension = incomes.AddAccount(v, raoSpouse, 10, QStringLiteral("Ben Pension"));
    }

    TLumpSumActs& lumps = calcs.LumpSumActs();
    HomeSale = lumps.AddAccount(Currency(250000), 0, EncodeDate(2035, 6, 15), lstDate, QStringLiteral("Home Sale"), 11);
    HomeSale->SetDistMethod(lsdmDeposit);
    // The target is linked by its unique name, so Brokerage must have been added before this line.
    HomeSale->SetDistActUniqueName(Brokerage->GetUniqueName());
    LifeInsurance = lumps.AddAccount(Currency(100000), 0, 0, lstClientDeath, QStringLiteral("Life Insurance"), 12);
}

// Call it at most once per fixture: the small case uses two account pointers that it then clears,
// and the large one gives out the same IDs each time. Exactly 12 changes nothing.
void THouseholdFixture::SetAccountCount(int aAccounts)
{
    TRetireCalcs& calcs = *FCalcs;
    if (aAccounts < 12)
    {
        calcs.LumpSumActs().DeleteActID(LifeInsurance->GetActID());
        calcs.KnownIncomeActs().DeleteActID(AnnConsulting->GetActID());
        // Cleared so that no test follows a pointer to a removed account.
        LifeInsurance = nullptr;
        AnnConsulting = nullptr;
        return;
    }
    static const TRetirePayoutMethod payouts[] = {rpmAsNeeded,  rpmAsNeeded,              rpmAsNeeded,   rpmAnnuitize,
                                                  rpmAmortizeWithInflation, rpmDollarCOLA, rpmAsNeeded};
    // For 30 accounts i runs from 12 to 29: known incomes at 13, 20 and 27, savings accounts at
    // the other fifteen.
    for (int i = 12; i < aAccounts; ++i)
    {
        // Starts at 112, clear of the IDs 1 to 12 given out by the constructor.
        const int id = 100 + i;
        const TRetireActOwner owner = i % 2 ? raoSpouse : raoClient;
        if (i % 7 == 6)
        {
            calcs.KnownIncomeActs().AddAccount(Income(150 + i, kisOwnerRetire, kieOwnersDeath, 0), owner, id,
                                               QStringLiteral("Income %1").arg(i));
            continue;
        }
        // For i = 12: Ann's, balance 8,000 + 3,000 = 11,000, payout entry 5 (dollar COLA), RMD
        // method 1 and a deposit of 50.
        TSavingsActValues v =
            Savings(id, QStringLiteral("Account %1").arg(i), owner, 8000 + 250 * i, payouts[i % 7], 4.5, i % 3 == 0 ? 1 : 0);
        v.DepValue = i % 4 == 0 ? 50 : 0;
        TSavingsAct* account = calcs.SavingsActs().AddAccount(v);
        if (v.PayoutMethod == rpmDollarCOLA)
            account->SetPayoutDollar(Currency(40));
    }
}

// Members go in reverse order of declaration, so the calcs are destroyed while the person kind and
// the clock still exist.
THouseholdFixture::~THouseholdFixture() = default;

TRetireSavingValues& THouseholdFixture::Values() const
{
    return FCalcs->RetireValues();
}

TRetirePersonBase& THouseholdFixture::Ann() const
{
    return *FCalcs->Client();
}

// The constructor calls this before SetHasSpouse(true), so it counts on the calcs holding a spouse
// person by then.
TRetirePersonBase& THouseholdFixture::Ben() const
{
    return *FCalcs->Spouse();
}
