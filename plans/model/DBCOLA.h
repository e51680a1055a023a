#pragma once
// Cost-of-living adjustment (COLA) rules of a defined-benefit plan: how the
// pension grows once payments begin (with inflation, at a fixed rate
// compounded or not, or not at all), its caps, and the conditions a retiree
// must meet to receive it. The rules describe themselves in one sentence
// for the printed plan description.
//
//   TDBCOLA cola;
//   cola.Method = comInflation;
//   cola.SetMaxPercent(3);
//   cola.SetMaxTotalRetireCOLA(50);
//   cola.Descrip();   // "COLA matches inflation, but will not to exceed 3% per
//                     //  year and will not increase more than 50% in retirement."
//   cola.Requirements.Add(0, 60, 10, 0);   // age 60 in retirement, 10 YOS
//
// Contract:
// - Each entered percent has an effective form kept in step by its setter
//   (EffectiveRate = 1 + Rate / 100, ...); the yearly dollar caps keep their
//   monthly forms (a twelfth, to cents).
// - ReadCOLAIni reads the sections "COLA" and "COLAReqs" of a plan
//   definition text, missing keys taking their defaults; WriteCOLAIni
//   writes what it reads.
//
// QtCore only.
#include "core/types/ObjectList.h"
#include "plans/model/DBRuleTypes.h"

#include <QString>
#include <functional>

class TCustomIniFile;
class TDBCOLA;
template <class T>
class TFields;

class TCOLARequirement
{
public:
    static const TFields<TCOLARequirement>& Fields();

    TCOLARequirement() = default;
    TCOLARequirement(double aAgeAtRetirement, double aAgeInRetirement, double aRetireYOS, double aRetireYears)
        : RetireYOS(aRetireYOS), AgeAtRetirement(aAgeAtRetirement), RetireYears(aRetireYears),
          AgeInRetirement(aAgeInRetirement)
    {}

    double RetireYOS = 0;   // YOS at retirement
    double AgeAtRetirement = 0;
    double RetireYears = 0;       // years in retirement
    double AgeInRetirement = 0;   // current age
};

class TCOLARequirements : public TObjectList<TCOLARequirement>
{
public:
    explicit TCOLARequirements(TDBCOLA* aCOLA = nullptr) : FCOLA(aCOLA) {}

    TDBCOLA* COLA() const { return FCOLA; }

    using TObjectList<TCOLARequirement>::Add;
    // Null, adding nothing, when all four values are 0 or below.
    TCOLARequirement* Add(double aAgeAtRetirement, double aAgeInRetirement, double aRetireYOS, double aRetireYears);
    // True for an empty list; else whether some requirement is met, each
    // given value being at least the requirement's.
    bool QualifiesForCOLA(double aAgeAtRetirement, double aAgeInRetirement, double aRetireYOS,
                          double aRetireYears) const;
    void Assign(const TCOLARequirements& aItems);

private:
    TDBCOLA* FCOLA;
};

class TDBCOLA
{
public:
    static const TFields<TDBCOLA>& Fields();

    TDBCOLA() = default;
    TDBCOLA(const TDBCOLA&) = delete;
    TDBCOLA& operator=(const TDBCOLA&) = delete;

    // Every member and a copy of each requirement (not the plan's hook).
    void Assign(const TDBCOLA& aCOLA);
    // The description sentence.
    QString Descrip() const;

    // Answers whether the plan's script that overrides inflation is active;
    // the plan sets it. Without it no script is.
    std::function<bool()> InflationScripted;

    TCOLARequirements Requirements{this};

    double MaxAnnualBenefitForCOLA() const { return FMaxAnnualBenefitForCOLA; }
    void SetMaxAnnualBenefitForCOLA(double aValue);
    double MaxMonthlyBenefitForCOLA() const { return FMaxMonthlyBenefitForCOLA; }
    double MinPercent() const { return FMinPercent; }
    void SetMinPercent(double aValue);
    double EffectiveMinPercent() const { return FEffectiveMinPercent; }
    double CILPercent() const { return FCILPercent; }
    void SetCILPercent(double aValue);
    double EffectiveCILPercent() const { return FEffectiveCILPercent; }
    double Rate() const { return FRate; }
    void SetRate(double aValue);
    double EffectiveRate() const { return FEffectiveRate; }
    double MaxPercent() const { return FMaxPercent; }
    void SetMaxPercent(double aValue);
    double EffectiveMaxPercent() const { return FEffectiveMaxPercent; }
    double MaxTotalRetireCOLA() const { return FMaxTotalRetireCOLA; }
    void SetMaxTotalRetireCOLA(double aValue);
    double EffectiveMaxTotalRetireCOLA() const { return FEffectiveMaxTotalRetireCOLA; }
    double MaxAnnualIncrease() const { return FMaxAnnualIncrease; }
    void SetMaxAnnualIncrease(double aValue);
    double MaxMonthlyIncrease() const { return FMaxMonthlyIncrease; }

    TDBCOLAMethod Method = comUndefined;
    TDBCOLAMonth Month = dbcmAnniversary;
    bool Prorate = false;
    bool AllowOverride = false;
    bool HasMaxCOLAReduction = false;
    double MaxCOLAReduction = 0;
    bool ScriptHasCOLA = false;

private:
    double FMaxAnnualBenefitForCOLA = 0;
    double FMaxMonthlyBenefitForCOLA = 0;
    double FMinPercent = 0;
    double FEffectiveMinPercent = 0;
    double FCILPercent = 0;
    double FEffectiveCILPercent = 0;
    double FRate = 0;
    double FEffectiveRate = 1;
    double FMaxPercent = 0;
    double FEffectiveMaxPercent = 0;
    double FMaxTotalRetireCOLA = 0;
    double FEffectiveMaxTotalRetireCOLA = 1;
    double FMaxAnnualIncrease = 0;
    double FMaxMonthlyIncrease = 0;
};

// ------------------------------------------------------- plan text

void ReadCOLAIni(const TCustomIniFile& aIni, TDBCOLA& aCOLA);
void WriteCOLAIni(TCustomIniFile& aIni, const TDBCOLA& aCOLA);
