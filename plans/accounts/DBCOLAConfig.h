#pragma once
// The agent's override of a defined-benefit plan's cost-of-living adjustment
// (COLA) for an illustration. When the plan allows it (TDBCOLA::AllowOverride),
// the agent replaces the plan's rule by one of four simple ones: a share of
// inflation, a fixed rate compounded or not, or no COLA at all. The account's
// payments apply it month by month and the report prints its description.
//
//   TDBCOLAConfig cola(&account, [&](TDBCOLAConfig*) { account.MarkChanged(); });
//   cola.SetMethod(dbccmFixedRateCompound);
//   cola.SetFixedRate(2.5);        // EffectiveFixedRate() == 1.025, callback ran
//   cola.SetFrequency(dbccfEveryOtherYear);
//   cola.ReportDescription();      // "... is 2.5% compounded every other year."
//
// Contract:
// - Each percent keeps its effective form in step (EffectiveFixedRate =
//   1 + FixedRate / 100, EffectiveMaxCOLA = 1 + MaxCOLA / 100,
//   EffectivePercentOfCOLA = PercentOfCOLA / 100).
// - A setter stores only a value that differs from the one held (percents:
//   by more than 0.0001) and then runs the change callback with this object;
//   an equal value changes nothing and runs no callback.
// - OverrideCOLA() reads true only when the agent switched the override on
//   and the account's plan COLA allows an override; without an account or
//   plan it reads false.
// - Assign copies the values but neither the callback nor the account, and
//   runs no callback.
//
// QtCore only.
#include "plans/model/DBRuleTypes.h"

#include <QString>
#include <functional>

class TDBAccount;
template <class T>
class TFields;

class TDBCOLAConfig
{
public:
    using TChangeEvent = std::function<void(TDBCOLAConfig* aSender)>;

    static const TFields<TDBCOLAConfig>& Fields();

    TDBCOLAConfig(TDBAccount* aDBAccount, TChangeEvent aOnChange);
    TDBCOLAConfig(const TDBCOLAConfig&) = delete;
    TDBCOLAConfig& operator=(const TDBCOLAConfig&) = delete;

    void Assign(const TDBCOLAConfig& aItem);

    // A TDBCustomCOLAMethod; any byte is stored (an unknown one describes
    // itself as such).
    int Method() const { return FMethod; }
    void SetMethod(int aValue);
    // 0 every year, 1 every other year, 2 every third year (TDBCustomCOLAFreq);
    // any byte is stored, n meaning every n + 1 years.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int aValue);
    bool OverrideCOLA() const;
    void SetOverrideCOLA(bool aValue);
    double MaxCOLA() const { return FMaxCOLA; }
    void SetMaxCOLA(double aValue);
    double PercentOfCOLA() const { return FPercentOfCOLA; }
    void SetPercentOfCOLA(double aValue);
    double FixedRate() const { return FFixedRate; }
    void SetFixedRate(double aValue);

    double EffectiveMaxCOLA() const { return FEffectiveMaxCOLA; }
    double EffectiveFixedRate() const { return FEffectiveFixedRate; }
    double EffectivePercentOfCOLA() const { return FEffectivePercentOfCOLA; }

    // The sentence the report prints about the override.
    QString ReportDescription() const;

    TDBAccount* DBAccount() const { return FDBAccount; }

private:
    void Changed();

    int FMethod = dbccmInflation;
    int FFrequency = 0;
    bool FOverrideCOLA = false;
    double FMaxCOLA = 0;
    double FPercentOfCOLA = 100;
    TChangeEvent FOnChange;
    TDBAccount* FDBAccount;
    double FEffectiveMaxCOLA = 1;
    double FFixedRate = 0;
    double FEffectiveFixedRate = 1;
    double FEffectivePercentOfCOLA = 1;
};
