#pragma once
// What the driver's tests share: a person kind that makes the engine's test
// persons, an account whose monthly payment and balance the test sets, and
// a one-person case with a dollar need.
//
//     TDriverCase c;                                   // client retires 31 Jan 2030
//     TScriptedAct& a = c.AddAct(u"A"_s, Money(100000));
//     c.SetNeed(Money(1000));
//     c.Values().MonthlyValues();                       // runs the projection
#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <algorithm>
#include <memory>
#include <vector>

inline QString DateText(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return QStringLiteral("%1-%2-%3").arg(y).arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0'));
}
#define EXPECT_DATE(actual, expected) EXPECT_EQ(DateText(actual).toStdString(), DateText(expected).toStdString())

// A person's account with a fixed monthly payment (its required income)
// and a balance that need requests draw down. Month records run from the
// owner's retirement; a request is granted up to the month's balance and
// lowers the later months' balances too.
class TScriptedAct : public TRetireAccount
{
public:
    TScriptedAct(TRetireActMgr* aMgr, TRetirePersonBase* aPerson, const QString& aName, Currency aBalance,
                 Currency aMonthly = Currency())
        : TRetireAccount(aMgr, aPerson), FStartBalance(aBalance), FMonthly(aMonthly)
    {
        SetName(aName);
    }

    QString ClassName() const override { return QStringLiteral("TScriptedAct"); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int) override { return Name(); }
    bool GetHasBalance() override { return true; }
    bool GetHasRetireBalance() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    bool GetSupportsTransferDeposits() override { return AcceptsTransfers; }
    QString GetUniqueName() override { return InternalName(); }
    bool GetActive() override { return Active; }
    bool GetHasRMDMoney() override { return YearEndRMD > Currency(); }
    Currency GetEOYRMDDist(TDateTime) override { return YearEndRMD; }

    void Calculate() override
    {
        TRetireAccount::Calculate();
        ++Calculations;
        if (FailNextCalculation)
        {
            FailNextCalculation = false;
            throw Exception(QStringLiteral("Scripted failure"));
        }
        MonthlyValues().Clear();
        FBalance = FStartBalance;
        SetRetireDateAtCalc(Person()->RetireDate());
        CalculateDone();
    }
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override
    {
        aPercentTaxable = 0;
        const Currency pay = std::min(FMonthly, FBalance);
        FBalance -= pay;
        TActRetireMonth* month =
            MonthlyValues().AddMonth(1.0, Currency(), FBalance, aPersonMonth.Age, aPersonMonth.Date);
        month->SetDistNoBalanceAdj(rartRequired, pay);
        return pay;
    }
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double /*aPercentTaxable*/, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override
    {
        Requests.push_back(aRequested);
        RequestTypes.push_back(aRequestType);
        TActRetireMonths& months = MonthlyValues();
        const int index = months.IndexOfDate(aDate);
        if (index < 0 || aRequested <= Currency())
        {
            aBalance = index < 0 ? Currency() : months.Items(index)->Balance();
            return Currency();
        }
        TActRetireMonth* month = months.Items(index);
        const Currency granted = std::min(aRequested, month->Balance());
        month->IncDist(aRequestType, granted, true, false);
        FBalance = months.Last()->Balance();
        if (aUpdatedBalances)
            for (int i = index + 1; i < months.Count(); ++i)
                aUpdatedBalances->Add(months.Items(i)->Date(), months.Items(i)->Balance());
        aBalance = month->Balance();
        return granted;
    }
    void DepositTransfer(TRetireActTx& aTx, TRetireActTxs& aTxs, TDateTime aDate) override
    {
        if (!AcceptsTransfers || RefuseDeposits)
            TRetireAccount::DepositTransfer(aTx, aTxs, aDate);
        Deposited += aTx.DepositAmount();
        aTxs.AddDeposit(aTx.FromAccount(), this, aTx.SecondaryAmount(), aTx.DepositAmount(), aDate);
    }

    void SetStartBalance(Currency aValue)
    {
        FStartBalance = aValue;
        Changed();
    }

    Currency YearEndRMD;
    bool Active = true;
    bool AcceptsTransfers = false;
    // Offers to take transfers but fails when one arrives.
    bool RefuseDeposits = false;
    bool FailNextCalculation = false;
    int Calculations = 0;
    Currency Deposited;
    std::vector<Currency> Requests;
    std::vector<TRetireAccountRequestType> RequestTypes;

private:
    Currency FStartBalance;
    Currency FMonthly;
    Currency FBalance;
};

// A one-person case (a spouse can be added): today 15 June 2026, the client
// born 15 January 1965 retires at 65 at the end of January 2030 and lives
// to aLifeExpectAge; the need is a dollar amount without inflation.
class TDriverCase
{
public:
    explicit TDriverCase(double aLifeExpectAge = 66, bool aAdvanced = false) : Clock(EncodeDate(2026, 6, 15))
    {
        RegisterNeedModelClasses();
        Calcs = std::make_unique<TRetireCalcs>(aAdvanced, &Kind);
        SetupPerson(*Calcs->Client(), EncodeDate(1965, 1, 15), 65, 1, aLifeExpectAge);
        Values().IncomeModels().SetIncomeMethod(ritnmDollar);
    }

    static void SetupPerson(TRetirePersonBase& aPerson, TDateTime aDOB, int aRetireAge, int aRetireMonth,
                            double aLifeExpectAge)
    {
        aPerson.SetDOB(aDOB);
        aPerson.SetRetireAgeInt(aRetireAge);
        aPerson.SetRetireMonth(aRetireMonth);
        aPerson.SetRetireLifeExpectMethod(lemAge);
        aPerson.SetRetireLifeExpectAgeData(aLifeExpectAge);
    }

    TScriptedAct& AddAct(const QString& aName, Currency aBalance, Currency aMonthly = Currency())
    {
        auto act = std::make_unique<TScriptedAct>(&Calcs->ActMgr(), Calcs->Client(), aName, aBalance, aMonthly);
        act->SetActID(static_cast<int>(Acts.size()) + 1);
        Acts.push_back(std::move(act));
        return *Acts.back();
    }

    void SetNeed(Currency aMonthly) { DollarModelOf(Values().IncomeModels())->SetClientIncome(aMonthly); }

    TRetireSavingValues& Values() { return Calcs->RetireValues(); }
    TRetireValuesMonthlyMonies& Months() { return Values().MonthlyValues(); }
    // The income a period received from an account (pre-tax, every type).
    static Currency IncomeOf(const TRetireValuesTimePeriod& aPeriod, const TRetireAccount& aAct)
    {
        const TRetireAccountIncome* rec = aPeriod.Accounts().ByAct(&aAct);
        return rec ? rec->GetTotalIncome({}, {}, rittPreTax) : Currency();
    }

    TFixedClock Clock;
    THouseholdPersonKind Kind;
    std::unique_ptr<TRetireCalcs> Calcs;
    // Declared after the case: they go first.
    std::vector<std::unique_ptr<TScriptedAct>> Acts;
};
