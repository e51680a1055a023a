#pragma once
// How a defined-benefit plan's retirement rules apply to one person: the
// early-retirement evaluator (months before normal retirement, whether that
// point is allowed, the penalty on the annual benefit), the primary option
// (the unreduced single-life benefit less the penalty), the agent's election
// to separate from service early or to delay the benefit, and the account's
// reduction line that scripts may switch on.
//
//   TDBEarlyRetire early(&account);
//   early.BeforeCalc();
//   early.Calculate(62.5, 20);          // retirement age, retirement YOS
//   early.MonthsEarly();                // 30 under "65 with 5 YOS"
//   early.PenaltyValue();               // of the account's PrePenaltyValue
//
// Contract:
// - The penalty setters only work while the account calculates (scripts);
//   otherwise they raise "Only able to set value via scripting." and change
//   nothing.
// - The searches for the normal retirement age move the person's retirement
//   date or age and always put it back, also when they fail.
// - A deferred retirement recomputes its dates on the first read after a
//   change; a data setter given the value it holds changes nothing.
//
// Window thread only.
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/model/DBRuleTypes.h"
#include "plans/model/PlanTypes.h"

#include <QString>

#include <cstdint>
#include <memory>

class TDBActDeferredRetire;
class TEarlyRetirePenaltyItems;
class TPrimaryOption;
template <class T>
class TFields;

// Identifier of the account's notation on an early retirement.
inline constexpr int RETIREMENT_EARLIER_THAN_ALLOWED = 1000;
// Identifier of the notation on a benefit above the plan's annual maximum.
inline constexpr int DB_NOTE_MAX_DOLLAR_VALUE = 1004;

class TDBEarlyRetire
{
public:
    explicit TDBEarlyRetire(IDBActHost* aDBAccount);
    virtual ~TDBEarlyRetire() = default;
    TDBEarlyRetire(const TDBEarlyRetire&) = delete;
    TDBEarlyRetire& operator=(const TDBEarlyRetire&) = delete;

    static const TFields<TDBEarlyRetire>& Fields();

    // The reason text (none here).
    virtual QString GetDescrip() const { return {}; }
    // Evaluates retirement at age aRetireAge with aRetireYOS years of service.
    virtual void Calculate(double aRetireAge, double aRetireYOS);
    // Copies the results; the account and the calculated flag stay.
    virtual void Assign(const TDBEarlyRetire& aItem);

    void BeforeCalc() { FCalculated = false; }
    IDBActHost* DBAccount() const { return FDBAccount; }
    bool IsCalculated() const { return FCalculated; }

    // Runs Calculate first when the account calculates and this evaluator
    // has not yet in this calculation (and no plan script is running).
    bool IsEarly();
    bool RetireAllowed() const { return FRetireAllowed; }
    double PenaltyPercent() const { return FPenaltyPercent; }
    Currency PenaltyValue() const { return FPenaltyValue; }
    int MonthsEarly() const { return FMonthsEarly; }
    QString Descrip() const { return GetDescrip(); }

    void SetIsEarly(bool aValue);
    void SetRetireAllowed(bool aValue);
    void SetMonthsEarly(int aValue);
    void SetPenaltyPercent(double aValue);
    void SetPenaltyValue(Currency aValue);

    // The normal retirement age G of the rules (99999 when no requirement
    // gives one; 0 from the scripted search when none is found).
    double NormalRetireAge();

protected:
    // A derived evaluator's own rules store their results here (no scripting
    // check) and mark this evaluator calculated.
    void StoreResults(bool aRetireAllowed, bool aIsEarly, int aMonthsEarly, double aPenaltyPercent,
                      Currency aPenaltyValue);

    void CalcMonthsEarly(double aRetireAge, double aRetireYOS, double aSSFullRetireAge);
    void CalcRetireAllowed(double aRetireAge, double aRetireYOS, double aSSFullRetireAge);
    // G, worked out once per Calculate.
    double NormalRetireAge(double aSSFullRetireAge);
    void CalcPlanPenalty(double aRetireAge);
    void WriteWarnings();
    double AgePlusYOSAge(double aAgePlusYOS, double aRequiredAge, double aYOS);
    double ScriptedNormalAge();
    void RunPlanScript(TCustomPensionCalcTypes aHook);
    double SSFullRetireAge() const;

private:
    bool FRetireAllowed = false;
    IDBActHost* FDBAccount;
    bool FIsEarly = false;
    double FPenaltyPercent = 0;
    Currency FPenaltyValue;
    int FMonthsEarly = 0;
    bool FCalculated = false;
    bool FNormalAgeKnown = false;
    double FNormalAge = 0;

    void CheckScripting() const;
};

// The percent of the penalty of aMonthsEarly months (or at age aRetireAge)
// under the plan's penalty method on the steps aSteps.
double DBPenaltyPercent(TEarlyRetirePenaltyMethod aMethod, TEarlyRetirePenaltyTerm aTerm,
                        const TEarlyRetirePenaltyItems& aSteps, double aRetireAge, int aMonthsEarly);

// The primary (unreduced single-life) option of the account.
class TDBActPrimaryOption : public TDBActBaseOption
{
public:
    TDBActPrimaryOption(IDBActHost* aDBAccount, const TNotifyEvent& aOnChange, TDBPlanBaseOption* aPlanOption);

    static const TFields<TDBActPrimaryOption>& Fields();

    int GetOptionID() const override { return 0; }
    // Always raises "unable to set primary options percent of primary".
    void SetPercentOfPrimary(double aValue) override;
    void CalcSurvivorValues() override;
    void CalcValues() override;
    double GetPercentOfPrimary() override { return 100; }
    bool GetEditSpousePercent() const override { return false; }
    bool GetEditSpouseDollar() const override { return false; }

    TPrimaryOption& Plan() const;
    bool SpouseHasPercent() const;
    int GuaranteeCount() const;
};

class TDBActDeferredRetireData
{
public:
    explicit TDBActDeferredRetireData(TDBActDeferredRetire* aOwner) : FOwner(aOwner) {}

    static const TFields<TDBActDeferredRetireData>& Fields();

    // Every field from Election to CalcAtSeparation; the owner stays.
    void Assign(const TDBActDeferredRetireData& aItem);

    TDBActDeferredRetire* Owner() const { return FOwner; }
    TDBDeferredRetireElection Election() const { return static_cast<TDBDeferredRetireElection>(FElection); }
    void SetElection(TDBDeferredRetireElection aValue);
    int SeparationStartAge() const { return FSeparationStartAge; }
    void SetSeparationStartAge(int aValue);
    int SeparationStartMonth() const { return FSeparationStartMonth; }
    void SetSeparationStartMonth(int aValue);
    int DelayStartAge() const { return FDelayStartAge; }
    void SetDelayStartAge(int aValue);
    int DelayStartMonth() const { return FDelayStartMonth; }
    void SetDelayStartMonth(int aValue);
    TDBDeferredRetireMethod Method() const { return static_cast<TDBDeferredRetireMethod>(FMethod); }
    void SetMethod(TDBDeferredRetireMethod aValue);
    TDateTime SeparationStartDate() const { return FSeparationStartDate; }
    void SetSeparationStartDate(TDateTime aValue);
    TDateTime DelayStartDate() const { return FDelayStartDate; }
    void SetDelayStartDate(TDateTime aValue);
    // Not seen by scripts.
    bool CalcAtSeparation() const { return FCalcAtSeparation; }
    void SetCalcAtSeparation(bool aValue);

private:
    TDBActDeferredRetire* FOwner;
    std::uint8_t FElection = dbdreNone;
    int FSeparationStartAge = 0;
    int FSeparationStartMonth = 0;
    int FDelayStartAge = 0;
    int FDelayStartMonth = 0;
    std::uint8_t FMethod = dbdrmAge;
    TDateTime FSeparationStartDate = 0;
    TDateTime FDelayStartDate = 0;
    bool FCalcAtSeparation = false;

    void Change();
};

class TDBActDeferredRetire
{
public:
    TDBActDeferredRetire(IDBActHost* aDBAccount, const TNotifyEvent& aOnChange);
    ~TDBActDeferredRetire();
    TDBActDeferredRetire(const TDBActDeferredRetire&) = delete;
    TDBActDeferredRetire& operator=(const TDBActDeferredRetire&) = delete;

    static const TFields<TDBActDeferredRetire>& Fields();

    void Assign(const TDBActDeferredRetire& aItem);

    TDBActDeferredRetireData& Data() const { return *FData; }
    IDBActHost* DBAccount() const { return FDBAccount; }
    bool Dirty() const { return FDirty; }

    TDateTime SeparationDate();
    double SeparationAge();
    double SeparationSpousesAge();
    TDateTime DelayDate();
    double DelayAge();
    double DelaySpousesAge();

    // Recomputes the six results from the person and the election.
    void CalcDates();
    bool IsBenefitDeferred() const;

    // The data's change step: dirty, the person invalidated, the callback.
    void DataChanged();

private:
    TNotifyEvent FOnChange;
    IDBActHost* FDBAccount;
    std::unique_ptr<TDBActDeferredRetireData> FData;
    bool FDirty = true;
    double FSeparationDate = 0;
    double FSeparationAge = 0;
    double FSeparationSpousesAge = 0;
    double FDelayDate = 0;
    double FDelayAge = 0;
    double FDelaySpousesAge = 0;

    void CheckDirty();
};

// The account's reduction line under the DB benefit.
class TDBReduceAccount
{
public:
    explicit TDBReduceAccount(IDBActHost* aDBAccount) : FDBAccount(aDBAccount) {}

    static const TFields<TDBReduceAccount>& Fields();

    void Assign(const TDBReduceAccount& aItem);
    // Off, 0, and the plan's prompt text when the prompt is enabled.
    void Reset();

    Currency Value() const { return FValue; }
    void SetValue(Currency aValue) { FValue = aValue; }
    const QString& Text() const { return FText; }
    void SetText(const QString& aValue) { FText = aValue; }
    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    bool Visible() const;
    IDBActHost* DBAccount() const { return FDBAccount; }

private:
    Currency FValue;
    IDBActHost* FDBAccount;
    QString FText;
    bool FActive = false;
};
