#pragma once
// Parts of a federal annuity account that buy or cost service and money at
// retirement: the deposit for civilian service without retirement
// deductions, the redeposit of refunded contributions, the CSRS offset (the
// Social Security amount a CSRS Offset annuity loses from age 62) and the
// annual leave paid out at retirement.
//
//   TFedDeposit dep(&account);            // account: a TFedDepositOwner
//   dep.SetActive(true);
//   dep.SetStartDate(EncodeDate(1980, 1, 1));
//   dep.SetEndDate(EncodeDate(1981, 12, 31));
//   dep.SetInitialAmount(1000);
//   dep.TotalDeposit();                   // amount plus interest to retirement
//
// Contract:
// - Deposit results are a cache: a setter of an input marks the part dirty
//   and the next read of a result calculates again. Inputs that move the
//   account's service (dates, amount, paid flag, mode) also tell the owner.
// - An inactive deposit or one whose inputs fail validation has every
//   result zero (the message says why for an active one).
// - Interest is compounded once a year and rounded to cents each year; a
//   year past the published rate table earns the projection rate.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "federal/FedService.h"
#include "plans/model/PlanTypes.h"

#include <QString>

template <class T>
class TFields;
template <class E>
class TEnumNames;

namespace FedClass {

enum TFedDepositCalcMode
{
    fdcmNormal = 0,      // the service counts when the deposit is made
    fdcmNeverCalc = 1,   // treated as not paid
    fdcmAlwaysCalc = 2   // treated as paid
};

enum TFedDepositRORMethod
{
    fdrm20YearAvg = 0,
    fdrmCustom = 1
};

const TEnumNames<TFedDepositCalcMode>& FedDepositCalcModeNames();
const TEnumNames<TFedDepositRORMethod>& FedDepositRORMethodNames();

// The projection rate of the "20 Year Average" method, percent.
inline constexpr double FedDeposit20YearAvgRate = 3.906;

// The deposit interest rate of calendar year aYear in percent: 4 before
// 1948, 3 through 1984, the published rate while the table has the year,
// aProjectionRate after it.
double FedDepositInterestRate(int aYear, double aProjectionRate);
// The last year the published rate table holds.
int FedDepositLastPublishedYear();
// The interest on aAmount from aStart to aEnd, compounded each calendar
// year and rounded to cents each year. The first year counts the days from
// aStart to its end (also when aEnd falls in that year), the last year the
// days from its 1 January to aEnd. 0 when aEnd's year is before aStart's.
double FedDepositInterest(double aAmount, TDateTime aStart, TDateTime aEnd, double aProjectionRate);
// The present value factor of a CSRS annuity at whole age aAge (40..90);
// -1 outside that range.
double CSRSPresentValueFactorOfAge(int aAge);

class TFedBaseDeposit;

// What the deposit, redeposit and offset parts ask of the federal account
// that owns them.
class TFedDepositOwner
{
public:
    virtual ~TFedDepositOwner() = default;
    // The account's plan is FERS (not CSRS or CSRS Offset).
    virtual bool IsFERSPlan() const = 0;
    virtual bool IsCSRSOffsetPlan() const = 0;
    virtual TDateTime DepositBirthDate() const = 0;
    virtual TDateTime DepositEmploymentDate() const = 0;
    virtual TDateTime DepositRetireDate() const = 0;
    // The person's whole age at retirement.
    virtual int DepositRetireAge() const = 0;
    // The person's years of service at retirement without adjustments.
    virtual double DepositRetireYOS() const = 0;
    // The account's service through the separation date.
    virtual TFedDurRec ServiceThroughSeparation() const = 0;
    // The person's years of service from aStart through aEnd.
    virtual double DepositYOSBetween(TDateTime aStart, TDateTime aEnd) const = 0;
    // An input of aSender changed (aSender is already dirty).
    virtual void DepositChanged(TFedBaseDeposit* aSender) = 0;
};

class TFedBaseDeposit
{
public:
    explicit TFedBaseDeposit(TFedDepositOwner* aFedAct);
    virtual ~TFedBaseDeposit() = default;
    TFedBaseDeposit(const TFedBaseDeposit&) = delete;
    TFedBaseDeposit& operator=(const TFedBaseDeposit&) = delete;

    // Validates, clears the results and computes them again.
    virtual void Calculate() const;
    // The interest period of this kind of deposit.
    virtual TDateTime InterestStartDate() const = 0;
    virtual TDateTime InterestEndDate() const = 0;
    // The first failing rule's message for deposit date aDepositDate; empty
    // when the inputs are sound or the deposit is inactive.
    virtual QString Validate(TDateTime aDepositDate) const;
    // Copies the inputs (not the owner or the mode) and marks dirty.
    virtual void Assign(const TFedBaseDeposit& aSource);

    bool Active() const { return FActive; }
    void SetActive(bool aValue);
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime aValue);
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime aValue);
    TFedDepositCalcMode CalcMode() const { return FCalcMode; }
    void SetCalcMode(TFedDepositCalcMode aValue);
    Currency InitialAmount() const { return FInitialAmount; }
    void SetInitialAmount(Currency aValue);
    // 0: paid at retirement.
    TDateTime DepositDate() const { return FDepositDate; }
    void SetDepositDate(TDateTime aValue);
    bool DepositMade() const { return FDepositMade; }
    void SetDepositMade(bool aValue);
    // These two change only the interest: they mark dirty without telling
    // the owner.
    TFedDepositRORMethod RORMethod() const { return FRORMethod; }
    void SetRORMethod(TFedDepositRORMethod aValue);
    double CustomROR() const { return FCustomROR; }
    void SetCustomROR(double aValue);
    bool Dirty() const { return FDirty; }
    void MarkDirty() { FDirty = true; }

    // The projection rate for years past the published table, percent.
    double ProjectionRate() const;

    bool HasErrors() const { return !ErrorMsg().isEmpty(); }
    QString ErrorMsg() const;
    TFedDurRec RetireYOSWithoutDeposit() const;
    TFedDurRec DepositYOS() const;
    TFedDurRec RetireYOSWithDeposit() const { return RetireYOSWithoutDeposit() + DepositYOS(); }
    // The period's decimal years (30/360, both days counted, 4 decimals).
    double DepositYears() const;
    double RetireYearsWithoutDeposit() const;
    double InterstOnDeposit() const;
    double TotalDeposit() const { return InitialAmount().ToDouble() + InterstOnDeposit(); }
    double QualifingYOS() const;
    double CreditingYOS() const;
    TFedDurRec QualifyingYOSYMD() const;
    // Not paid, so the annuity bears a reduction: not made under the normal
    // mode, or the mode says never.
    bool CalcPenalty() const;

protected:
    void EnsureCalculated() const;
    void Changed();
    // The deposit is to count as paid.
    bool CountsAsPaid() const;
    // Active and no error after the base calculation.
    bool HasResults() const { return FActive && FErrorMsg.isEmpty(); }

    TFedDepositOwner* FFedAct;
    bool FActive = false;
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
    Currency FInitialAmount;
    TDateTime FDepositDate = 0;
    bool FDepositMade = false;
    TFedDepositRORMethod FRORMethod = fdrm20YearAvg;
    double FCustomROR = 0;
    mutable bool FDirty = true;

    mutable double FRetireYOSWithoutDeposit = 0;
    mutable double FInterestOnDeposit = 0;
    mutable double FDepositYOS = 0;
    mutable QString FErrorMsg;
    mutable double FQualifingYOS = 0;
    mutable double FCreditingYOS = 0;
    mutable TFedDurRec FRetireYOSWithoutDepositYMD;
    mutable TFedDurRec FDepositYOSYMD;
    mutable TFedDurRec FQualifyingYOSYMD;
    mutable TFedDurRec FCreditingYOSYMD;

    TFedDepositCalcMode FCalcMode = fdcmNormal;
};

// The deposit for civilian service performed without retirement
// deductions; interest runs from the middle of the service period.
class TFedDeposit : public TFedBaseDeposit
{
public:
    static const TFields<TFedDeposit>& Fields();

    using TFedBaseDeposit::TFedBaseDeposit;

    void Calculate() const override;
    TDateTime InterestStartDate() const override;
    TDateTime InterestEndDate() const override;

    Currency DepositNeededAtRetire() const;

private:
    mutable Currency FDepositNeededAtRetire;
};

// The redeposit of contributions refunded at a break in service; interest
// runs from the refund.
class TFedRedeposit : public TFedBaseDeposit
{
public:
    static const TFields<TFedRedeposit>& Fields();

    using TFedBaseDeposit::TFedBaseDeposit;

    void Calculate() const override;
    TDateTime InterestStartDate() const override;
    TDateTime InterestEndDate() const override;
    QString Validate(TDateTime aDepositDate) const override;
    void Assign(const TFedBaseDeposit& aSource) override;

    TDateTime RefundDate() const { return FRefundDate; }
    void SetRefundDate(TDateTime aValue);
    // The amount owed at retirement when it stays unpaid under CSRS; 0
    // otherwise.
    Currency RedepositNeededAtRetire() const;
    // The present value factor that turns that amount into the annuity's
    // reduction; -1 when the retirement age is outside the table.
    Currency CSRSPresentValueFactor() const;

private:
    TDateTime FRefundDate = 0;
    mutable Currency FRedepositNeededAtRetire;
    mutable Currency FCSRSPresentValueFactor;
};

// The Social Security amount by which a CSRS Offset annuity is reduced from
// age 62: the smaller of the Social Security due to the offset service and
// a fortieth of the age-62 benefit for each year of that service.
class TCSRSOffset
{
public:
    static const TFields<TCSRSOffset>& Fields();

    explicit TCSRSOffset(const TFedDepositOwner* aFedAct);
    TCSRSOffset(const TCSRSOffset&) = delete;
    TCSRSOffset& operator=(const TCSRSOffset&) = delete;

    void Assign(const TCSRSOffset& aSource);

    // Start of the employment under the offset system.
    TDateTime OffsetDate() const { return FOffsetDate; }
    void SetOffsetDate(TDateTime aValue) { FOffsetDate = aValue; }
    // Projected Social Security at 62, with and without the offset service.
    Currency SSAge62() const { return FSSAge62; }
    void SetSSAge62(Currency aValue) { FSSAge62 = aValue; }
    Currency OffsetSSAge62() const { return FOffsetSSAge62; }
    void SetOffsetSSAge62(Currency aValue) { FOffsetSSAge62 = aValue; }
    bool UseCustomInflation() const { return FUseCustomInflation; }
    void SetUseCustomInflation(bool aValue) { FUseCustomInflation = aValue; }
    double SSCustomInflation() const { return FSSCustomInflation; }
    void SetSSCustomInflation(double aValue) { FSSCustomInflation = aValue; }

    Currency Method1Result() const;
    Currency Method2Result() const;
    Currency OffsetValue() const;
    // Whole years of service from the offset date through retirement
    // (halves to even).
    int OffsetSSYears() const;
    QString Descrip() const;

private:
    const TFedDepositOwner* FFedAct;
    Currency FOffsetSSAge62;
    Currency FSSAge62;
    bool FUseCustomInflation = false;
    double FSSCustomInflation = 0;
    TDateTime FOffsetDate = 0;
};

// What the annual-leave part asks of the person.
class TFedAnnualLeavePerson
{
public:
    virtual ~TFedAnnualLeavePerson() = default;
    virtual int PaychecksPerYear() const = 0;
    virtual Currency PaycheckAmount() const = 0;
    // aAmount of today carried to the retirement date by the person's
    // raises.
    virtual Currency RaisedToRetirement(Currency aAmount) const = 0;
};

// The unused annual leave paid out at retirement: the hours left then at
// the hourly rate of the last pay.
class TFedAnnualLeave
{
public:
    static const TFields<TFedAnnualLeave>& Fields();

    explicit TFedAnnualLeave(const TFedAnnualLeavePerson* aPerson);
    TFedAnnualLeave(const TFedAnnualLeave&) = delete;
    TFedAnnualLeave& operator=(const TFedAnnualLeave&) = delete;

    // Copies the four inputs, marks dirty and forgets the held pay.
    void Assign(const TFedAnnualLeave& aSource);

    bool Active() const { return FActive; }
    void SetActive(bool aValue);
    int HoursAtRetire() const { return FHoursAtRetire; }
    void SetHoursAtRetire(int aValue);
    TFedHourlyRateMethod HourlyMethod() const { return FHourlyRateMethod; }
    void SetHourlyMethod(TFedHourlyRateMethod aValue);
    // Today's hourly rate; with fhrmAuto it follows the person's pay
    // (annual pay / 2,080 hours).
    Currency CurrHourlyRate() const;
    void SetCurrHourlyRate(Currency aValue);

    // 0 when not active.
    Currency RetireHourlyRate() const;
    Currency RetireAnnualLeave() const;

private:
    bool NeedsRecalc() const;
    void Recalc() const;

    const TFedAnnualLeavePerson* FPerson;
    int FHoursAtRetire = 0;
    mutable Currency FCurrHourlyRate;
    TFedHourlyRateMethod FHourlyRateMethod = fhrmAuto;
    bool FActive = false;
    mutable bool FDirty = true;
    // The person's pay the figures were last computed from.
    mutable int FHeldPaychecksPerYear = -1;
    mutable Currency FHeldPaycheckAmount;
    mutable Currency FRetireAnnualLeave;
    mutable Currency FRetireHourlyRate;
};

}   // namespace FedClass
