#pragma once
// TDBActISSCrediting: the Social Security integrated crediting of one
// defined-benefit account (scripts know it as the account's "SSIL"). It
// fixes the integration level (SSIL) for the person's retirement year, turns
// the plan's crediting factors per year of service into percents and splits
// the account's final average salary into the pay below and above the
// level. TotalValue is the annual benefit the account's crediting step turns
// into the crediting percent and the benefit before penalty.
//
//   TDBActISSCrediting& iss = account.SSIL();
//   iss.Calculate();                 // cpcDBCalcSSIL may set SSIL, cpcDBAfterSSIL correct it
//   Currency annual = iss.TotalValue();
//
// Contract:
// - The settings are those of the account's crediting in force (its
//   TDBPlanISSCrediting); without one every factor and level reads 0.
// - The four factors and percents read -1 until the first Calculate.
// - SSIL may be assigned only while the account calculates (scripts);
//   otherwise ERetirePlanException "Access to SILL denied. Value can only
//   be set in scripting." and the level stays.
// - BelowPercent, AbovePercent and TotalValue take any value at any time.
// - FactoredSSIL is never computed: it reads 0 unless Assign copied it.
//
// Window thread only.
#include "core/types/Currency.h"

class TDBAccount;
class TDBPlanISSCrediting;
template <class T>
class TFields;

class TDBActISSCrediting
{
public:
    explicit TDBActISSCrediting(TDBAccount* aDBAccount);
    TDBActISSCrediting(const TDBActISSCrediting&) = delete;
    TDBActISSCrediting& operator=(const TDBActISSCrediting&) = delete;

    // The values scripts read and write.
    static const TFields<TDBActISSCrediting>& Fields();

    // Copies the factors, the percents, SSIL and FactoredSSIL; TotalValue
    // and the account stay.
    void Assign(const TDBActISSCrediting& aItem);
    // Level, factors, percents and TotalValue, with the plan's two hooks.
    void Calculate();

    TDBAccount* DBAccount() const { return FDBAccount; }

    double CreditingFactorBelow() const { return FCreditingFactorBelow; }
    double CreditingFactorAbove() const { return FCreditingFactorAbove; }
    double BelowPercent() const { return FBelowPercent; }
    void SetBelowPercent(double aValue) { FBelowPercent = aValue; }
    double AbovePercent() const { return FAbovePercent; }
    void SetAbovePercent(double aValue) { FAbovePercent = aValue; }
    Currency SSIL() const { return FSSIL; }
    void SetSSIL(Currency aValue);
    Currency FactoredSSIL() const { return FFactoredSSIL; }
    Currency TotalValue() const { return FTotalValue; }
    void SetTotalValue(Currency aValue) { FTotalValue = aValue; }

    // Computed on each read.
    // The account's crediting YOS, limited to MaxFASYears when the settings
    // limit it.
    double YOS() const;
    // The smaller of SSIL and the account's FAS.
    Currency BelowIncome() const;
    // FAS above SSIL; 0 when FAS is not above it.
    Currency AboveIncome() const;
    // The incomes times their percents, to cents.
    Currency BelowValue() const;
    Currency AboveValue() const;
    // The plan's final average integration level for the retirement year.
    Currency FinalAvgSSIL() const;
    // The Social Security wage base of a year and of the retirement year.
    static Currency SSILForYear(int aYear);
    Currency SSILForRetirement() const;

private:
    // The settings of the crediting in force; null without one.
    const TDBPlanISSCrediting* Settings() const;
    int RetireYear() const;

    double FCreditingFactorBelow = -1;
    double FCreditingFactorAbove = -1;
    double FBelowPercent = -1;
    double FAbovePercent = -1;
    TDBAccount* FDBAccount;
    Currency FSSIL;
    Currency FFactoredSSIL;
    Currency FTotalValue;
};
