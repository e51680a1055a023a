#pragma once
// A minimal concrete account and a household for the engine's account
// tests. The account answers the abstract operations with fixed values and
// counts its change notices; the household fixes today's date and builds a
// client (and optionally a spouse) with a retirement age, a retirement
// month and a life-expectancy age of their own.
//
//     TTestHousehold home(EncodeDate(2026, 6, 15));
//     TTestPerson& client = home.AddClient(EncodeDate(1961, 3, 14), 65, 6, 90);
//     TTestAccount act(&home.Mgr, &client);
#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/tests/EngineTestHelpers.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/rules/LifeExpectancy.h"

#include <memory>
#include <stdexcept>

// The day the account tests take for today.
inline const TDateTime TestToday = EncodeDate(2026, 6, 15);

// The projection month of aDate, with nothing else set.
inline TRetirePersonMonth MonthAt(TDateTime aDate)
{
    TRetirePersonMonth month;
    month.Date = aDate;
    return month;
}

class TTestAccount : public TRetireAccount
{
public:
    TTestAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, TRetireAccountType aType = ratSavings,
                 bool aActive = true)
        : TRetireAccount(aActMgr, aPerson), FType(aType), FActive(aActive)
    {}

    QString ClassName() const override { return QStringLiteral("TTestAccount"); }
    TRetireAccountType RetireAccountType() const override { return FType; }
    QString GetActName(int /*aIndex*/) override { return GetName(); }
    bool GetHasBalance() override { return true; }
    bool GetHasRetireBalance() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    QString GetUniqueName() override { return InternalName(); }
    bool GetActive() override { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    Currency RequestFunds(TRetirePersonMonth& /*aPersonMonth*/, double& aPercentTaxable) override
    {
        aPercentTaxable = 1;
        return Currency();
    }
    Currency ReRequestFunds(TRetireAccountRequestType, TDateTime, Currency, double, Currency& aBalance,
                            TRetireUpdatedBalances*) override
    {
        aBalance = Currency();
        return Currency();
    }
    void Calculate() override
    {
        TRetireAccount::Calculate();
        ++Calculations;
        CalculateDone();
    }
    void Changed() override
    {
        ++ChangeNotices;
        TRetireAccount::Changed();
    }
    // Makes the account clean, as after a run.
    void MarkClean() { SetDirty(false); }

    int ChangeNotices = 0;
    int Calculations = 0;

private:
    TRetireAccountType FType;
    bool FActive;
};

// An account whose growth rate is replaced for every day by a fixed rate,
// as a descendant with a rate schedule does; from LaterFrom on (when set)
// and until LaterUntil (when set) by LaterRate. A rate from FailFrom on
// (when set) cannot be had: the call throws.
class TFixedRateAccount : public TTestAccount
{
public:
    using TTestAccount::TTestAccount;
    double GetRateForDate(int /*aKind*/, double /*aRate*/, TDateTime aDate) override
    {
        if (FailFrom > 0 && aDate >= FailFrom)
            throw std::runtime_error("no rate for the date");
        const bool later = LaterFrom > 0 && aDate >= LaterFrom && !(LaterUntil > 0 && aDate >= LaterUntil);
        return later ? LaterRate : DailyRate;
    }
    double DailyRate = 0;
    TDateTime LaterFrom = 0;
    TDateTime LaterUntil = 0;
    double LaterRate = 0;
    TDateTime FailFrom = 0;
};

class TTestHousehold
{
public:
    explicit TTestHousehold(TDateTime aToday) : Clock(aToday) {}

    // A person born aDOB who retires at aRetireAge at the end of month
    // aRetireMonth and lives to aLifeExpectAge.
    TTestPerson& AddClient(TDateTime aDOB, int aRetireAge, int aRetireMonth, double aLifeExpectAge)
    {
        Client = MakePerson(csClient, aDOB, aRetireAge, aRetireMonth, aLifeExpectAge);
        return *Client;
    }
    // aInHousehold false: the spouse person exists but the case runs the
    // client alone.
    TTestPerson& AddSpouse(TDateTime aDOB, int aRetireAge, int aRetireMonth, double aLifeExpectAge,
                           bool aInHousehold = true)
    {
        Spouse = MakePerson(csSpouse, aDOB, aRetireAge, aRetireMonth, aLifeExpectAge);
        Client->SetHasSpouse(aInHousehold);
        Spouse->SetHasSpouse(aInHousehold);
        return *Spouse;
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    std::unique_ptr<TTestPerson> Client;
    std::unique_ptr<TTestPerson> Spouse;

private:
    std::unique_ptr<TTestPerson> MakePerson(TClientSpouse aCS, TDateTime aDOB, int aRetireAge, int aRetireMonth,
                                            double aLifeExpectAge)
    {
        auto person = std::make_unique<TTestPerson>(&Mgr, aCS, &Life);
        person->SetFirstName(aCS == csClient ? QStringLiteral("Ann") : QStringLiteral("Ben"));
        person->SetDOB(aDOB);
        person->SetRetireAgeInt(aRetireAge);
        person->SetRetireMonth(aRetireMonth);
        person->SetRetireLifeExpectMethod(lemAge);
        person->SetRetireLifeExpectAgeData(aLifeExpectAge);
        return person;
    }
};
