#pragma once
// How a cash account's contributions change until retirement:
//
// - TCashContribDepositInc: the yearly increase of a contribution (a fixed
//   step or a compound percentage, limited by a number of increases or a
//   total increase, optionally capped);
// - TContribChangeEvent(s): scheduled changes of the contribution method and
//   value, triggered by an age, a calendar year, a date or years from today,
//   owned and kept in date order by a configuration (TCustomContribConfig)
//   and stored as INI text;
// - TMaxContribMgr: the per-paycheck share of an annual maximum;
// - TCalcContributionValue: the elective contribution of one paycheck.
//
//     TCustomContribConfig config(&person, {});
//     config.SetChangeEventType(ccetAge);
//     TContribChangeEvent* e = config.Events().Add();   // dated today, 0 contributions
//     e->SetAge(55);                                     // Date follows from the person's DOB
//     e->SetContribMethod(radmPercentOfPay);
//     e->SetPercentContrib(8);
//     QString text;
//     config.Events().SaveToString(ccetAge, text);
#include "core/NotifyEvents.h"
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/rules/CentRounding.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TRetirePersonBase;
class TContribChangeEvents;
template <class T>
class TFields;
template <class E>
class TEnumNames;

enum TSavingsActDepIncMethod
{
    sadimNone = 0,
    sadimIncContribValue = 1,
    sadimIncContribPercent = 2,
    sadimCustomize = 3
};

// Spelled as stored settings and scripts know it.
enum TSavingsActIncLimiitMethod
{
    saditYears = 0,
    saditMaxIncrease = 1
};

// What triggers a scheduled contribution change.
enum TContribChangesEventTypes
{
    ccetAge = 0,
    ccetCalendarYear = 1,
    ccetDate = 2,
    ccetYears = 3
};
inline constexpr int ContribChangesEventTypesHigh = ccetYears;

const TEnumNames<TSavingsActDepIncMethod>& SavingsActDepIncMethodNames();
const TEnumNames<TSavingsActIncLimiitMethod>& SavingsActIncLimiitMethodNames();
const TEnumNames<TContribChangesEventTypes>& ContribChangesEventTypesNames();

// The yearly increase of a contribution.
class TCashContribDepositInc
{
public:
    explicit TCashContribDepositInc(const TNotifyEvent& aOnChange = {});
    static const TFields<TCashContribDepositInc>& Fields();

    // Every value 0 or false, the method none; no notice.
    void Clear();
    // Every value but the change handler; no notice.
    void Assign(const TCashContribDepositInc& aItem);
    bool Equals(const TCashContribDepositInc& aItem) const;

    TSavingsActDepIncMethod Method() const { return FMethod; }
    void SetMethod(TSavingsActDepIncMethod aValue);
    // The anniversary of the increases; only its month and day count.
    TDateTime IncDate() const { return FIncDate; }
    void SetIncDate(TDateTime aValue);
    Currency IncDollar() const { return FIncDollar; }
    void SetIncDollar(Currency aValue);
    // Percentage points added per increase to a percent contribution.
    double IncPercent() const { return FIncPercent; }
    void SetIncPercent(double aValue);
    // Compound growth per increase, in percent.
    double IncPercentage() const { return FIncPercentage; }
    void SetIncPercentage(double aValue);
    TSavingsActIncLimiitMethod IncLimitMethod() const { return FIncLimitMethod; }
    void SetIncLimitMethod(TSavingsActIncLimiitMethod aValue);
    double MaxIncValue() const { return FMaxIncValue; }
    void SetMaxIncValue(double aValue);
    int IncYears() const { return FIncYears; }
    void SetIncYears(int aValue);
    bool HasMaxContrib() const { return FHasMaxContrib; }
    void SetHasMaxContrib(bool aValue);
    double MaxContrib() const { return FMaxContrib; }
    void SetMaxContrib(double aValue);
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime aValue) { FEndDate = aValue; }
    bool DatesDirty() const { return FDatesDirty; }

    Word IncMonth() const;
    Word IncDay() const;
    // The step for a contribution method: IncPercent for percent of pay,
    // IncDollar for dollars, 0 otherwise.
    double IncValue(TRetireActDepMethod aContribMethod) const;
    // Whether the limit of the increases is set: a number of increases or a
    // total increase above 0.
    bool Limited() const;
    bool HasDepositIncrease(double aRaises, TRetireActDepMethod aContribMethod, double aContribValue,
                            const TContribChangeEvents* aEvents) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& aValue) { FOnChange = aValue; }

private:
    void Changed();
    void DecodeIncDate() const;

    TSavingsActDepIncMethod FMethod = sadimNone;
    TDateTime FIncDate = 0;
    Currency FIncDollar;
    double FIncPercent = 0;
    double FIncPercentage = 0;
    double FMaxIncValue = 0;
    int FIncYears = 0;
    mutable bool FDatesDirty = true;
    TDateTime FEndDate = 0;
    mutable Word FIncMonth = 0;
    mutable Word FIncDay = 0;
    TSavingsActIncLimiitMethod FIncLimitMethod = saditYears;
    bool FHasMaxContrib = false;
    double FMaxContrib = 0;
    TNotifyEvent FOnChange;
};

// One scheduled change of a contribution. Made only by its list.
class TContribChangeEvent
{
public:
    // Gives a new event its first trigger value and zero contributions.
    using TInitEventValuesEvent = std::function<void(TContribChangeEvent&)>;

    TContribChangeEvent(const TNotifyEvent& aOnDateChanged, const TNotifyEvent& aOnChange,
                        const TInitEventValuesEvent& aInit);
    TContribChangeEvent(const TContribChangeEvent&) = delete;
    TContribChangeEvent& operator=(const TContribChangeEvent&) = delete;
    // The values scripts read and write.
    static const TFields<TContribChangeEvent>& Fields();

    Word CalendarYear() const { return FCalendarYear; }
    void SetCalendarYear(Word aValue);
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime aValue);
    double Age() const { return FAge; }
    void SetAge(double aValue);
    double Years() const { return FYears; }
    void SetYears(double aValue);
    double PercentContrib() const { return FPercentContrib; }
    void SetPercentContrib(double aValue);
    Currency DollarContrib() const { return FDollarContrib; }
    void SetDollarContrib(Currency aValue);
    TRetireActDepMethod ContribMethod() const { return FContribMethod; }
    void SetContribMethod(TRetireActDepMethod aValue);
    bool AlwaysFirst() const { return FAlwaysFirst; }
    void SetAlwaysFirst(bool aValue);
    double Tag() const { return FTag; }
    void SetTag(double aValue) { FTag = aValue; }
    TCashContribDepositInc& IncInfo() const { return *FIncInfo; }

    // PercentContrib for percent of pay, DollarContrib for dollars, else 0.
    double ContribValue() const;
    void SetContribValue(double aValue);

    // Derives the date from the trigger of aChangeMethod, then the other
    // triggers from the date. Quiet: no notices.
    void UpdateValues(TContribChangesEventTypes aChangeMethod, TRetirePersonBase* aPerson);
    bool ChangeItemsMatch(const TContribChangeEvent& aItem) const;
    // Every value and the increase settings; not the handlers. Quiet.
    void Assign(const TContribChangeEvent& aItem);

    void SetOnDateChanged(const TNotifyEvent& aValue) { FOnDateChanged = aValue; }
    void SetOnChange(const TNotifyEvent& aValue) { FOnChange = aValue; }

private:
    friend class TContribChangeEvents;
    friend class TCustomContribConfig;
    void Changed();
    void DateChanged();

    Word FCalendarYear = 0;
    TDateTime FDate = 0;
    double FAge = 0;
    double FYears = 0;
    double FPercentContrib = 0;
    Currency FDollarContrib;
    TRetireActDepMethod FContribMethod = radmPercentOfPay;
    std::unique_ptr<TCashContribDepositInc> FIncInfo;
    double FTag = 0;
    bool FAlwaysFirst = false;
    TNotifyEvent FOnDateChanged;
    TNotifyEvent FOnChange;
};

// The configuration a change-event list belongs to.
class TBaseContribConfig
{
public:
    virtual ~TBaseContribConfig() = default;
    static const TFields<TBaseContribConfig>& Fields();
    virtual void InitNewEvent(TContribChangeEvent& aEvent) = 0;
    virtual void UpdateEventValues(TContribChangeEvent& aEvent) = 0;
    virtual void Changed() = 0;
    virtual TContribChangesEventTypes GetChangeEventType() const = 0;
    virtual void SetChangeEventType(TContribChangesEventTypes aValue) = 0;
    TContribChangesEventTypes ChangeEventType() const { return GetChangeEventType(); }
};

// The change events of a configuration, owned and kept in date order.
class TContribChangeEvents : public TObjectList<TContribChangeEvent>
{
public:
    explicit TContribChangeEvents(TBaseContribConfig* aCustomContribConfig);
    static const TFields<TContribChangeEvents>& Fields();

    TBaseContribConfig* CustomContribConfig() const { return FCustomContribConfig; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool aValue) { FLoading = aValue; }

    // A new event, initialised by the configuration, brought up to date and
    // sorted in.
    TContribChangeEvent* Add();
    // A new event with these values (aValue is the trigger of aChangeMethod).
    TContribChangeEvent* AddEvent(TContribChangesEventTypes aChangeMethod, TRetireActDepMethod aContribMethod,
                                  double aPercent, Currency aDollar, double aValue);
    void EventDateChanged(TContribChangeEvent& aEvent);
    void Sort();
    bool Sorted() const;
    // The event in force at aDate: the last one dated on or before it; nil
    // before the first.
    TContribChangeEvent* GetEventForDate(TDateTime aDate) const;
    bool UsesContribMethod(TRetireActDepMethod aMethod) const;
    bool ListsDiffer(const TContribChangeEvents& aItems) const;
    bool DoChangeItemsMatch(const TContribChangeEvent& aItem) const;
    void Assign(const TContribChangeEvents& aList);
    // Sets the increase anniversary of every event.
    void SetIncDate(TDateTime aValue);

    // The INI text of the events. Loading keeps what it can read of a
    // damaged text.
    void LoadFromString(TRetireActDepMethod aContribMethod, TContribChangesEventTypes aChangeMethod,
                        const QString& aValues);
    void SaveToString(TContribChangesEventTypes aChangeMethod, QString& aValues) const;

private:
    TContribChangeEvent* NewEvent(bool aInit);

    TBaseContribConfig* FCustomContribConfig;
    bool FLoading = false;
};

// An account's scheduled contribution changes.
class TCustomContribConfig : public TBaseContribConfig
{
public:
    TCustomContribConfig(TRetirePersonBase* aPerson, const TNotifyEvent& aOnChange);
    ~TCustomContribConfig() override;
    static const TFields<TCustomContribConfig>& Fields();
    TCustomContribConfig(const TCustomContribConfig&) = delete;
    TCustomContribConfig& operator=(const TCustomContribConfig&) = delete;

    void InitNewEvent(TContribChangeEvent& aEvent) override;
    void UpdateEventValues(TContribChangeEvent& aEvent) override;
    void Changed() override;
    TContribChangesEventTypes GetChangeEventType() const override { return FChangeMethodID; }
    // A new kind first brings every event up to date under the old one.
    void SetChangeEventType(TContribChangesEventTypes aValue) override;

    // The kind as stored; values outside 0..3 store 0. No notice.
    int ChangeMethodID() const { return static_cast<int>(FChangeMethodID); }
    void SetChangeMethodID(int aValue);
    TRetirePersonBase* Person() const { return FPerson; }
    void SetPerson(TRetirePersonBase* aValue);
    TContribChangeEvents& Events() const { return *FEvents; }

    void UpdateValues();
    void Assign(const TCustomContribConfig& aEventDetails);
    void Clear();

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& aValue) { FOnChange = aValue; }

private:
    TContribChangesEventTypes FChangeMethodID = ccetAge;
    std::unique_ptr<TContribChangeEvents> FEvents;
    TRetirePersonBase* FPerson;
    TNotifyEvent FOnChange;
};

// The per-paycheck share of an annual maximum.
class TMaxContribMgr
{
public:
    TMaxContribMgr() = default;
    virtual ~TMaxContribMgr() = default;
    static const TFields<TMaxContribMgr>& Fields();

    int ContribPerYear() const { return FContribPerYear; }
    void SetContribPerYear(int aValue);
    double ContribPerYearInverse() const { return FContribPerYearInverse; }
    void Assign(const TMaxContribMgr& aMCM) { SetContribPerYear(aMCM.FContribPerYear); }
    // aAnnualLimit / ContribPerYear x aPercentOfMax (a fraction), in cents;
    // without paychecks, or without a positive limit, the limit itself.
    virtual Currency GetContrib(Currency aAnnualLimit, double aPercentOfMax) const;

private:
    int FContribPerYear = 12;
    double FContribPerYearInverse = 1.0 / 12;
};

class TCalcContributionValue
{
public:
    // The elective contribution of the paycheck at aDate: the annual
    // maximum's share, or the percent of aSalary or the dollars, raised by
    // the increases since aBaseIncDate. aPercentOfMax is a percentage.
    // Inline: every paycheck of every account with contributions takes it;
    // the maximum's share, the increases and the percent of pay are calls.
    [[gnu::always_inline]] static Currency CalcElectiveContribValue(
        TDateTime aDate, TDateTime aBaseIncDate, Currency aAnnualLimit, Currency aSalary, Currency aOtherDeposits,
        TRetireActDepMethod aContribMethod, double aElectivePercent, Currency aElectiveDollar,
        const TCashContribDepositInc* aIncInfo, double aPercentOfMax, const TMaxContribMgr& aMaxContribMgr)
    {
        if (aContribMethod == radmMaximum)
            return MaximumShare(aAnnualLimit, aOtherDeposits, aPercentOfMax, aMaxContribMgr);
        double value = 0;
        if (aContribMethod == radmPercentOfPay)
            value = aElectivePercent;
        else if (aContribMethod == radmDollar)
            value = aElectiveDollar.ToDouble();
        if (aIncInfo && (aIncInfo->Method() == sadimIncContribValue || aIncInfo->Method() == sadimIncContribPercent))
            value = IncreasedValue(value, aDate, aBaseIncDate, aContribMethod, *aIncInfo);
        switch (aContribMethod)
        {
        case radmPercentOfPay: return PercentOfPay(value, aSalary);
        case radmDollar: return CentRounding::RoundMoneyToCurrency(value);
        default: UnknownContribMethod(aContribMethod);
        }
    }

private:
    // aPercentOfMax percent of the paycheck's share of aAnnualLimit; all of
    // it less aOtherDeposits (not below 0) at 100.
    static Currency MaximumShare(Currency aAnnualLimit, Currency aOtherDeposits, double aPercentOfMax,
                                 const TMaxContribMgr& aMaxContribMgr);
    // aValue raised by the limited increases since aBaseIncDate (as it is
    // when aIncInfo has no limit), capped by its maximum.
    static double IncreasedValue(double aValue, TDateTime aDate, TDateTime aBaseIncDate,
                                 TRetireActDepMethod aContribMethod, const TCashContribDepositInc& aIncInfo);
    // aPercent (at most 90, to four places) of aSalary in cents.
    static Currency PercentOfPay(double aPercent, Currency aSalary);
    [[noreturn]] static void UnknownContribMethod(TRetireActDepMethod aContribMethod);
};

// What the contribution totals read of a cash account.
class ICashAccount
{
public:
    virtual ~ICashAccount() = default;
    virtual TRetireActDepMethod GetContribMethod() = 0;
    virtual double GetElectivePercent() = 0;
    virtual Currency GetElectiveDollar() = 0;
    virtual Currency GetRetireBalance() = 0;
};

// Cash accounts whose contributions are summed (not owned).
class TICashAccountList : public std::vector<ICashAccount*>
{
public:
    static const TFields<TICashAccountList>& Fields();
    Currency RetireBalance() const;
    // The accounts' contributions as a percent of aIncome.
    double GetTotalPercent(Currency aIncome) const;
};
