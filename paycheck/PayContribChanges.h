#pragma once
// Two small companions of the paycheck:
// - TPayActsContribChanges: for one paycheck, the planned future changes of
//   the employee's contributions to its four retirement accounts (primary
//   plan pre-tax and Roth, secondary plan pre-tax and Roth). The paycheck
//   projection hands each change to the account's contribution-increase
//   model; the paycheck's settings text stores them, one INI section each.
// - TPayIncomeEvents: described amounts, one line per check, that the Form
//   1040 return shows as its income log.
//
//   TPayActsContribChanges changes([](TPayActsContribChanges*) { markDirty(); });
//   changes.GetChanges(praTSAPreTax)->SetChangeContrib(true);
//   changes.SaveToINIFile(ini, radmPercentOfPay);   // section "ActChanges_0"
//
// Contract:
// - Setters fire the change event only on a real change (see each setter);
//   Assign and loading assign directly and fire nothing.
// - Only values that differ from their defaults are written; a missing
//   section or key reads as its default, an out-of-range ordinal as the
//   default, so a damaged settings text never throws.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/ContribConfig.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class TCustomIniFile;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// The four retirement accounts of a paycheck (stored ordinals).
enum TPaycheckRetireAct
{
    praTSAPreTax = 0,
    praTSARoth = 1,
    pra457PreTax = 2,
    pra457Roth = 3
};
inline constexpr int PaycheckRetireActCount = 4;
const TEnumNames<TPaycheckRetireAct>& PaycheckRetireActNames();

class TPayActContribChange
{
public:
    using TChangedEvent = std::function<void(TPayActContribChange*)>;

    explicit TPayActContribChange(TChangedEvent aOnChanged = {});

    static const TFields<TPayActContribChange>& Fields();

    // Every value, not the change event; fires nothing.
    void Assign(const TPayActContribChange& aChanges);
    void LoadFromINIFile(const QString& aSection, const TCustomIniFile& aIF, TRetireActDepMethod aDefaultContribMethod);
    void SaveToINIFile(const QString& aSection, TCustomIniFile& aIF, TRetireActDepMethod aDefaultContribMethod) const;

    bool ChangeContrib() const { return FChangeContrib; }
    // True also sets IncContribMethod to sadimNone (one event).
    void SetChangeContrib(bool aValue);
    TRetireActDepMethod FutureContribMethod() const { return FFutureContribMethod; }
    void SetFutureContribMethod(TRetireActDepMethod aValue);
    double ChangeContribYears() const { return FChangeContribYears; }
    void SetChangeContribYears(double aValue);
    double FutureContribDollar() const { return FFutureContribDollar; }
    void SetFutureContribDollar(double aValue);
    double FutureContribPercent() const { return FFutureContribPercent; }
    // Stored rounded to four decimals.
    void SetFutureContribPercent(double aValue);
    TSavingsActDepIncMethod IncContribMethod() const { return FIncContribMethod; }
    void SetIncContribMethod(TSavingsActDepIncMethod aValue);
    double IncDollar() const { return FIncDollar; }
    void SetIncDollar(double aValue);
    double IncPercent() const { return FIncPercent; }
    void SetIncPercent(double aValue);
    double IncPercentage() const { return FIncPercentage; }
    void SetIncPercentage(double aValue);
    TSavingsActIncLimiitMethod IncLimitMethod() const { return FIncLimitMethod; }
    void SetIncLimitMethod(TSavingsActIncLimiitMethod aValue);
    int IncLimitYears() const { return FIncLimitYears; }
    void SetIncLimitYears(int aValue);
    Currency IncLimitMaxIncDollar() const { return FIncLimitMaxIncDollar; }
    void SetIncLimitMaxIncDollar(Currency aValue);
    double IncLimitMaxIncPercent() const { return FIncLimitMaxIncPercent; }
    void SetIncLimitMaxIncPercent(double aValue);
    bool HasMaxContrib() const { return FHasMaxContrib; }
    void SetHasMaxContrib(bool aValue);
    Currency MaxContribDollar() const { return FMaxContribDollar; }
    void SetMaxContribDollar(Currency aValue);
    double MaxContribPercent() const { return FMaxContribPercent; }
    void SetMaxContribPercent(double aValue);

    // The value of the future method: percent, dollars, or 0 for the maximum.
    double FutureContribValue() const;

private:
    void Changed();

    TChangedEvent FOnChanged;
    bool FChangeContrib = false;
    TRetireActDepMethod FFutureContribMethod = radmPercentOfPay;
    double FChangeContribYears = 1.0;
    double FFutureContribDollar = 0;
    double FFutureContribPercent = 0;
    TSavingsActDepIncMethod FIncContribMethod = sadimNone;
    double FIncDollar = 0;
    double FIncPercent = 0;
    double FIncPercentage = 0;
    TSavingsActIncLimiitMethod FIncLimitMethod = saditYears;
    int FIncLimitYears = 3;
    Currency FIncLimitMaxIncDollar;
    double FIncLimitMaxIncPercent = 0;
    bool FHasMaxContrib = false;
    Currency FMaxContribDollar;
    double FMaxContribPercent = 0;
};

class TPayActsContribChanges
{
public:
    using TChangedEvent = std::function<void(TPayActsContribChanges*)>;

    explicit TPayActsContribChanges(TChangedEvent aOnChanged = {});
    ~TPayActsContribChanges();
    TPayActsContribChanges(const TPayActsContribChanges&) = delete;
    TPayActsContribChanges& operator=(const TPayActsContribChanges&) = delete;

    TPayActContribChange* GetChanges(TPaycheckRetireAct aAct) const;
    void Assign(const TPayActsContribChanges& aContribChanges);
    // Sections "ActChanges_0" to "ActChanges_3", in account order.
    void LoadFromIniFile(const TCustomIniFile& aIF, TRetireActDepMethod aDefaultContribMethod);
    void SaveToINIFile(TCustomIniFile& aIF, TRetireActDepMethod aDefaultContribMethod) const;

    // The section of an account's change.
    static QString SectionName(TPaycheckRetireAct aAct);

private:
    TChangedEvent FOnChanged;
    std::array<std::unique_ptr<TPayActContribChange>, PaycheckRetireActCount> FChanges;
};

// One described amount of the income log.
class TPayIncomeEvent
{
public:
    TPayIncomeEvent(const QString& aDescrip, Currency aValue) : FDescrip(aDescrip), FValue(aValue) {}

    static const TFields<TPayIncomeEvent>& Fields();

    const QString& Descrip() const { return FDescrip; }
    Currency Value() const { return FValue; }

private:
    QString FDescrip;
    Currency FValue;
};

class TPayIncomeEvents : public TObjectList<TPayIncomeEvent>
{
public:
    using TObjectList<TPayIncomeEvent>::Add;
    TPayIncomeEvent* Add(const QString& aDescrip, Currency aValue);
    // Clears the list, then a copy of each of aIncomeLog's events in order.
    void Assign(const TPayIncomeEvents& aIncomeLog);
};
