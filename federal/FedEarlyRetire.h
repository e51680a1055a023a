#pragma once
// The federal annuity account's early-retirement evaluator: whether the
// employee may take an annuity at all, the age and month-end date at which
// it starts (by the account's start rule), and the reduction for an annuity
// that starts before the earliest unreduced age.
//
//     TFedEarlyRetire early(&account, &account);   // host, federal owner
//     early.Calculate(57, 10);                      // retirement age, YOS
//     early.RetireAllowed();                        // at least 5 years
//     early.PenaltyPercent();                       // FERS: 5 % a year under 62
//
// Contract:
// - Calculate writes the annuity start (age and date, -1 for none) and the
//   eligibility flag into the owner; with fewer than 5 years, or early
//   without an early option, the annuity is not allowed, GetDescrip says
//   why and the start date stays -1.
// - FERS reduces by whole months under 62 (5 % a year); CSRS and CSRS
//   Offset only under a VERA retirement before 55 (2 % a year); the penalty
//   value is twelve times the monthly reduction rounded to cents.
//
// Window thread only.
#include "plans/accounts/DBEarlyRetire.h"

#include <QString>

class IFedAnnuityOwner;
template <class T>
class TFields;

class TFedEarlyRetire : public TDBEarlyRetire
{
public:
    TFedEarlyRetire(IDBActHost* aDBAccount, IFedAnnuityOwner* aOwner);

    static const TFields<TFedEarlyRetire>& Fields();

    // The reason the annuity is not allowed; empty when it is.
    QString GetDescrip() const override { return FDescription; }
    // aRetireAge: the penalty age; aRetireYOS: the qualifying years.
    void Calculate(double aRetireAge, double aRetireYOS) override;
    // The base results; from another federal evaluator also the years of
    // service and the description.
    void Assign(const TDBEarlyRetire& aItem) override;

    // The minimum retirement age of the person (55 for CSRS and CSRS
    // Offset, by birth year for FERS).
    double GetFedMRA() const;

    IFedAnnuityOwner* Owner() const { return FOwner; }
    // The years of service given to the last Calculate.
    double RetireYOS() const { return FRetireYOS; }

private:
    IFedAnnuityOwner* FOwner;
    double FRetireYOS = 0;
    QString FDescription;
};
