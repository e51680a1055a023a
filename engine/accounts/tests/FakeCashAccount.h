#pragma once
// A cash account as the contribution totals see it (ICashAccount), with the
// method, percent, dollars and balance it is given.
#include "engine/accounts/ContribConfig.h"

struct TFakeCashAccount : ICashAccount
{
    TFakeCashAccount(TRetireActDepMethod aMethod, double aPercent, Currency aDollar, Currency aBalance)
        : Method(aMethod), Percent(aPercent), Dollar(aDollar), Balance(aBalance)
    {}
    TRetireActDepMethod GetContribMethod() override { return Method; }
    double GetElectivePercent() override { return Percent; }
    Currency GetElectiveDollar() override { return Dollar; }
    Currency GetRetireBalance() override { return Balance; }
    TRetireActDepMethod Method;
    double Percent;
    Currency Dollar;
    Currency Balance;
};
