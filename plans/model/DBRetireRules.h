#pragma once
// Normal and early retirement rules of a defined-benefit plan: the ways a
// member reaches a full benefit (any one suffices), the ways to retire
// earlier with a reduced one, and the reduction per month early, by age or
// by completed years of service (YOS). The rules also describe themselves
// in sentences for the printed plan description.
//
//   TEarlyRetire rules;
//   rules.AddNormalRetireRequirements(false, 5, 65, 0);   // 65 with 5 YOS
//   rules.NormalRequirements.AddAgePlusYOSRequire(80);    // or age + YOS 80
//   rules.NormalRequirements.Descrip();   // "65 years old and 5 YOS; or age plus YOS at least 80"
//   rules.EarlyPenalty.Add(60, 0.5);      // 0.5 % a month for up to 60 months
//
// Contract:
// - Penalty steps stay sorted by EndMonth, YOS penalty items by YOS.
// - Numbers in sentences have up to 4 decimals without trailing zeros.
// - GetPenaltyForAge raises Exception for a month between listed steps.
// - ReadRetireRulesIni reads the sections "NormalRequire", "EarlyRequire"
//   and "EarlyPenalty" of a plan definition text; a penalty method out of
//   range raises Exception with the message that ends the plan's loading,
//   before anything is changed. WriteRetireRulesIni writes what it reads.
//
// QtCore only.
#include "core/types/ObjectList.h"
#include "plans/model/DBRuleTypes.h"

#include <QString>

class TCustomIniFile;
template <class T>
class TFields;

// ------------------------------------------------------------ requirements

class TNormalRetireRequirement
{
public:
    static const TFields<TNormalRetireRequirement>& Fields();

    // The age the requirement asks of a person whose Social Security full
    // retirement age is aSSFullRetireAge.
    double RequiredAge(double aSSFullRetireAge) const { return SSAge ? aSSFullRetireAge : Age; }
    QString Descrip() const;

    double AgePlusYOS = 0;
    double Age = 0;
    double YOS = 0;
    bool SSAge = false;   // the age is the Social Security full retirement age
};

class TNormalRetireRequirements : public TObjectList<TNormalRetireRequirement>
{
public:
    using TObjectList<TNormalRetireRequirement>::Add;
    // A negative aAge asks for the Social Security full retirement age.
    TNormalRetireRequirement* Add(double aAge, double aYOS);
    TNormalRetireRequirement* AddAgePlusYOSRequire(double aAgePlusYOS);
    // The first requirement of aAge; null for none.
    TNormalRetireRequirement* ByAge(int aAge) const;
    void Assign(const TNormalRetireRequirements& aItems);
    // The requirements joined with "; ", the last of two or more with "; or ".
    QString Descrip() const;
};

class TEarlyRetireRequirement
{
public:
    static const TFields<TEarlyRetireRequirement>& Fields();

    QString Descrip() const;

    double AgePlusYOS = 0;
    double Age = 0;
    double YOS = 0;
    // Early retirement only within that many years of the normal age.
    double YearsWithinNormalAge = 0;
};

class TEarlyRetireRequirements : public TObjectList<TEarlyRetireRequirement>
{
public:
    static const TFields<TEarlyRetireRequirements>& Fields();

    using TObjectList<TEarlyRetireRequirement>::Add;
    TEarlyRetireRequirement* Add(double aAge, double aYOS, double aYearsWihtinNormalAge);
    TEarlyRetireRequirement* AddAgePlusYOSRequire(double aAgePlusYOS);
    // The two flags and every requirement.
    void Assign(const TEarlyRetireRequirements& aItems);
    QString Descrip() const;

    // Early retirement must also meet the normal age requirement.
    bool MustMeetNormalAgeRequirement = false;
    // Early retirement must also meet the normal YOS requirement.
    bool MustMeetNormalYOSRequirement = false;
};

// ---------------------------------------------------------------- penalties

class TEarlyRetirePenaltyItem
{
public:
    static const TFields<TEarlyRetirePenaltyItem>& Fields();

    int EndMonth = 0;
    double PenaltyPerMonth = 0;   // percent
};

class TEarlyRetirePenaltyItems : public TObjectList<TEarlyRetirePenaltyItem>
{
public:
    // Both adders keep the list sorted by EndMonth.
    int Add(TEarlyRetirePenaltyItem* aItem);
    TEarlyRetirePenaltyItem* Add(int aEndMonth, double aPenaltyPerMonth);
    void Assign(const TEarlyRetirePenaltyItems& aItems);
    // The penalty per month of the step for aAge months early: the step
    // ending at aAge, the first step below its end, 0 beyond the last one.
    // A month between two steps raises Exception.
    double GetPenaltyForAge(int aAge) const;
};

class TEarlyRetireYOSItem
{
public:
    static const TFields<TEarlyRetireYOSItem>& Fields();

    void Assign(const TEarlyRetireYOSItem& aItem);

    int YOS = 0;
    TEarlyRetirePenaltyItems EarlyPenalties;
};

class TEarlyRetireYOSItems : public TObjectList<TEarlyRetireYOSItem>
{
public:
    // Keeps the list sorted by YOS.
    int Add(TEarlyRetireYOSItem* aItem);
    // The item of aYOS, made and added when missing.
    TEarlyRetireYOSItem* FindAdd(int aYOS);
    // The item with the largest YOS not above aYOS; null for none.
    TEarlyRetireYOSItem* ByYOS(double aYOS) const;
    void Assign(const TEarlyRetireYOSItems& aItems);
};

// -------------------------------------------------------------- the rules

class TEarlyRetire
{
public:
    static const TFields<TEarlyRetire>& Fields();

    // Every member, each list item by item.
    void Assign(const TEarlyRetire& aEarlyRetire);
    // Empties the normal and early requirements and EarlyPenalty;
    // YOSPenalties and the settings stay.
    void Clear();

    void AddNormalRetireRequirements(bool aSSAge, double aYOS, double aAge, double aAgePlusYOS);
    // aSSAge is not used: early retirement has no Social Security age.
    void AddEarlyRetireRequirements(bool aSSAge, double aYOS, double aAge, double aAgePlusYOS,
                                    double aYearsWithinNormalRetire);

    // Allowed first: scripts know objects by their address, so no list may
    // share the rules' own.
    bool Allowed = false;
    TNormalRetireRequirements NormalRequirements;
    TEarlyRetireRequirements EarlyRequirements;
    TEarlyRetirePenaltyItems EarlyPenalty;
    TEarlyRetirePenaltyMethod PenaltyMethod = epmUndefined;
    TEarlyRetirePenaltyTerm TermMethod = eptMonthly;
    TEarlyRetirePenaltyBasis CalcBasis = epcbNormalGrid;
    double PenaltyAge = 0;
    bool IncludeAddYOSInNormalRetire = false;
    TEarlyRetireYOSItems YOSPenalties;
    bool PenaltyBaseOnYOS = false;
    bool ShowPenaltyWarning = false;
    bool LessThanFullTimeQualifiesForFullCrediting = false;
    double PercentYOSQualifesForFullYear = 0;   // percent
    // 0 "Fraction of Threshold", 1 "Fraction of Year".
    int QualifingMethodLessThanThreshold = 0;
    // 0 "Annual", 1 "Monthly".
    int QualifingYOSTimePeriodMethod = 0;
};

// ------------------------------------------------------- plan text

void ReadRetireRulesIni(const TCustomIniFile& aIni, TEarlyRetire& aRules);
void WriteRetireRulesIni(TCustomIniFile& aIni, const TEarlyRetire& aRules);
