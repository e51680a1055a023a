#pragma once
// One English sentence describing an account's employee contributions, as
// the reports print them: what it contributes now, a scheduled change in
// some years, the yearly increase with the raises and a cap, for instance
// "Contributes 6% of gross pay, and in 3 years increase the contributions
// to 8% of pay and increases the value of the contribution by 1% with the
// next 3 raises." It serves every account with the cash-account interface
// (ICashAccount): defined-contribution accounts, their Roth parts and the
// TSP accounts; and savings accounts, from their deposit settings.
//
//   QString text = GetActContribDescription(person.DCAct());
//
// A procedural unit without state. Accounts without ICashAccount get an
// empty text from GetActContribDescription; GetContribSummary raises
// Exception for them. Increase settings and scheduled changes are read
// from defined-contribution accounts, their Roth parts and savings
// accounts; TSP accounts are described by their method and value alone.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "engine/accounts/ContribConfig.h"

#include <QString>

class TRetireAccount;

// What the sentence is built from.
struct TContribSummary
{
    double PreTaxPercentOfMax = 0;
    double Years = 0;
    TRetireActDepMethod ContribMethod = radmPercentOfPay;
    double PercentContrib = 0;
    Currency DollarContrib;
    TSavingsActDepIncMethod IncMethod = sadimNone;
    double IncPercent = 0;
    double IncDollar = 0;
    double IncPercentage = 0;
    int IncLimitMethod = 0;
    int IncYears = 0;
    double MaxIncValue = 0;
    bool HasMaxContrib = false;
    double MaxContrib = 0;
    bool HasRoth = false;
    bool IsPreTaxAct = false;
    bool PartnerUsesMax = false;

    // PercentContrib, DollarContrib or 0 by the method.
    double ContribValue() const;
    // IncPercent or IncDollar (value increases), IncPercentage (percent
    // increases), else 0.
    double IncValue() const;
    bool HasIncreaseRule() const;
};

QString GetActContribDescription(TRetireAccount* aAccount);
// Raises Exception "Account %s [%s] does not support ICashAccount".
void GetContribSummary(TRetireAccount* aAccount, TContribSummary& aSummary);
// The sentence from the account's current method and value, the summary and
// the mandatory percent.
QString DescribeContribution(TRetireActDepMethod aMethod, const TContribSummary& aSummary, double aValue,
                             double aMandatory);
QString DescribeContribPart(bool aFirst, TRetireActDepMethod aMethod, double aValue, const TContribSummary& aSummary,
                            double aMandatory);
