#pragma once
// The FERS annuity supplement ("Special Retirement Supplement"): an account
// of the projection, owned by the federal annuity account, that pays from
// retirement until the month before age 62 the Social Security income at 62
// scaled by the FERS civilian service (2.5 % a year, at most the whole).
//
//     TFedSupplemental supp(person, &fedAccount, onChange);
//     supp.SetSSAge62Method(fssmEntered);
//     supp.SetSSAge62Value(Currency(1800));
//     supp.Calculate();            // the owner runs it after its own step
//     supp.MonthlyValue();         // 24 years: 1,080 a month
//
// Contract:
// - Payable only under FERS when retiring before 62 and the rules of the
//   employee type are met (30 years at the MRA, 20 at 60, or an
//   involuntary or special-category retirement); otherwise Active is false
//   and the owner carries notation 1002 saying why.
// - After a VERA retirement payments begin only above the MRA.
// - Nothing is paid from the month of age 62, nor once the employee has
//   died; the COLA, when switched on, is the FERS rate, the first year
//   prorated by the months left after the retirement month.
// - Setters store a changed value only, mark the account changed and run
//   the owner's change callback. Result getters recalculate a dirty account.
//
// Window thread only.
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireAccount.h"

#include <QString>

#include <cstdint>

class IFedAnnuityOwner;
class TFedEarlyRetire;
class TSocialSecurityAct;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// Where the Social Security income at 62 comes from (stored as a byte).
enum TFedSSAge62Method : std::uint8_t
{
    fssmCalculated = 0,
    fssmEntered = 1,
};
const TEnumNames<TFedSSAge62Method>& FedSSAge62MethodNames();

class TFedSupplemental : public TRetireAccount
{
public:
    TFedSupplemental(TRetirePersonBase* aPerson, IFedAnnuityOwner* aOwner, const TNotifyEvent& aOnChange);
    ~TFedSupplemental() override;

    static const TFields<TFedSupplemental>& Fields();

    static QString StaticClassName() { return QStringLiteral("TFedSupplemental"); }
    QString ClassName() const override { return StaticClassName(); }
    TRetireAccountType RetireAccountType() const override { return ratFedSupp; }

    // TRetireAccount.
    void Assign(const TRetireAccount& aSource) override;
    bool GetActive() override;
    bool GetActHasAccum() override { return false; }
    bool GetActHasDist() override { return GetActive(); }
    // aIndex non-zero: with the person's first name in front.
    QString GetActName(int aIndex) override;
    bool GetHasBalance() override { return false; }
    bool GetHasRetireBalance() override { return false; }
    QString GetName() override;
    QString GetShortName() override;
    bool GetSupportsTransferWithdrawals() override { return false; }
    TDateTime GetDistRequestEndDate() override;
    QString GetUniqueName() override;
    void Calculate() override;
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    // Grants nothing: the supplement has no balance to draw on.
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    bool AllowReRequest() override { return false; }

    // Supplement service: the unadjusted years at retirement less the
    // military time (purchased or not); never below 0.
    double GetSuppYOS();
    // Eligibility service: the unadjusted years at retirement less the
    // unpurchased military time.
    double EligibilityYOS();
    // The minimum retirement age of the person under the owner's plan.
    double MRA() const;
    // How the income at 62 was found and the period it is paid in.
    QString GetIncomePeriodDescrip();

    // Inputs.
    TFedSSAge62Method SSAge62Method() const { return static_cast<TFedSSAge62Method>(FSSAge62Method); }
    void SetSSAge62Method(TFedSSAge62Method aValue);
    Currency SSAge62Value() const { return FSSAge62Value; }
    void SetSSAge62Value(Currency aValue);
    bool HasCOLA() const { return FHasCOLA; }
    void SetHasCOLA(bool aValue);

    // Results (recalculated first when dirty).
    Currency MonthlyValue();
    Currency SSAge62();
    bool Active() { return GetActive(); }
    double SupplementStartAge();
    TDateTime EndDate();

    // Results as they stand.
    int RetireYear() const { return FRetireYear; }
    Currency FirstYearFraction() const { return FFirstYearFraction; }
    double COLAFactor() const { return FCOLAFactor; }

    IFedAnnuityOwner* Owner() const { return FOwner; }
    // The owner's early-retirement evaluator; null while the owner holds
    // another kind.
    TFedEarlyRetire* EarlyRetire() const;
    const TNotifyEvent& OnChange() const { return FOnChange; }

private:
    void CalcIfDirty();
    // Stores nothing itself: marks the account changed and tells the owner.
    void DataChanged();
    // The person's Social Security income at 62, or 0 without an account.
    Currency CalcSSAge62() const;
    TSocialSecurityAct* SSAccount() const;
    void NotActive(const QString& aText);

    double FSupplementStartAge = 0;
    IFedAnnuityOwner* FOwner;
    Currency FMonthlyValue;
    bool FActive = false;
    std::uint8_t FSSAge62Method = fssmCalculated;
    Currency FSSAge62Value;
    TNotifyEvent FOnChange;
    bool FHasCOLA = false;
    std::uint16_t FRetireYear = 0;
    Currency FFirstYearFraction;
    double FCOLAFactor = 1;
    TDateTime FEndDate = 0;
    Currency FSSAge62;
};
