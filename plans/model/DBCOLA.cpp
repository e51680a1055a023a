#include "plans/model/DBCOLA.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/model/DBRuleHelpers.h"

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ requirements

const TFields<TCOLARequirement>& TCOLARequirement::Fields()
{
    using F = TFieldRow<TCOLARequirement>;
    using A = TCOLARequirement;
    static const TFields<TCOLARequirement> fields{
        F{u"RetireYOS"_s, &A::RetireYOS, u"YOS at Retirement"_s, u"0.####"_s},
        F{u"AgeAtRetirement"_s, &A::AgeAtRetirement, u"Age at Retirement"_s, u"0.####"_s},
        F{u"RetireYears"_s, &A::RetireYears, u"Years in Retirement"_s, u"0.####"_s},
        F{u"AgeInRetirement"_s, &A::AgeInRetirement, u"Age in Retirement"_s, u"0.####"_s},
    };
    return fields;
}

TCOLARequirement* TCOLARequirements::Add(double aAgeAtRetirement, double aAgeInRetirement, double aRetireYOS,
                                         double aRetireYears)
{
    if (aAgeAtRetirement <= 0 && aAgeInRetirement <= 0 && aRetireYOS <= 0 && aRetireYears <= 0)
        return nullptr;
    auto* requirement = new TCOLARequirement(aAgeAtRetirement, aAgeInRetirement, aRetireYOS, aRetireYears);
    TObjectList<TCOLARequirement>::Add(requirement);
    return requirement;
}

bool TCOLARequirements::QualifiesForCOLA(double aAgeAtRetirement, double aAgeInRetirement, double aRetireYOS,
                                         double aRetireYears) const
{
    if (IsEmpty())
        return true;
    for (const TCOLARequirement* requirement : *this)
        if (aAgeAtRetirement >= requirement->AgeAtRetirement && aAgeInRetirement >= requirement->AgeInRetirement &&
            aRetireYOS >= requirement->RetireYOS && aRetireYears >= requirement->RetireYears)
            return true;
    return false;
}

void TCOLARequirements::Assign(const TCOLARequirements& aItems)
{
    AssignCopies(*this, aItems);
}

// ------------------------------------------------------------------ COLA

void TDBCOLA::SetMaxAnnualBenefitForCOLA(double aValue)
{
    FMaxAnnualBenefitForCOLA = aValue;
    FMaxMonthlyBenefitForCOLA = RoundMoney(aValue / 12);
}

void TDBCOLA::SetMinPercent(double aValue)
{
    FMinPercent = aValue;
    FEffectiveMinPercent = aValue / 100;
}

void TDBCOLA::SetCILPercent(double aValue)
{
    FCILPercent = aValue;
    FEffectiveCILPercent = aValue / 100;
}

void TDBCOLA::SetRate(double aValue)
{
    FRate = aValue;
    FEffectiveRate = 1 + aValue / 100;
}

void TDBCOLA::SetMaxPercent(double aValue)
{
    FMaxPercent = aValue;
    FEffectiveMaxPercent = aValue / 100;
}

void TDBCOLA::SetMaxTotalRetireCOLA(double aValue)
{
    FMaxTotalRetireCOLA = aValue;
    FEffectiveMaxTotalRetireCOLA = 1 + aValue / 100;
}

void TDBCOLA::SetMaxAnnualIncrease(double aValue)
{
    FMaxAnnualIncrease = aValue;
    FMaxMonthlyIncrease = RoundMoney(aValue / 12);
}

void TDBCOLA::Assign(const TDBCOLA& aCOLA)
{
    if (&aCOLA == this)
        return;
    Requirements.Assign(aCOLA.Requirements);
    SetMaxAnnualBenefitForCOLA(aCOLA.FMaxAnnualBenefitForCOLA);
    SetMinPercent(aCOLA.FMinPercent);
    SetCILPercent(aCOLA.FCILPercent);
    SetRate(aCOLA.FRate);
    SetMaxPercent(aCOLA.FMaxPercent);
    Method = aCOLA.Method;
    Month = aCOLA.Month;
    Prorate = aCOLA.Prorate;
    SetMaxTotalRetireCOLA(aCOLA.FMaxTotalRetireCOLA);
    AllowOverride = aCOLA.AllowOverride;
    HasMaxCOLAReduction = aCOLA.HasMaxCOLAReduction;
    MaxCOLAReduction = aCOLA.MaxCOLAReduction;
    SetMaxAnnualIncrease(aCOLA.FMaxAnnualIncrease);
    ScriptHasCOLA = aCOLA.ScriptHasCOLA;
}

QString TDBCOLA::Descrip() const
{
    if (InflationScripted && InflationScripted())
        return u"COLA customized by scripting"_s;
    const auto percent = [](double aValue) { return FormatTrimmedPercent(aValue, 4); };
    const bool capped = FMaxTotalRetireCOLA > 0;
    const QString cap = percent(FMaxTotalRetireCOLA);
    QString text;
    switch (Method)
    {
    case comInflation:
        text = u"COLA matches inflation"_s;
        if (FMaxPercent > 0)
        {
            text = u"%1, but will not to exceed %2 per year"_s.arg(text, percent(FMaxPercent));
            if (capped)
                text += u" and"_s;
        }
        else if (capped)
        {
            text += u", but"_s;
        }
        if (capped)
            text = u"%1 will not increase more than %2 in retirement"_s.arg(text, cap);
        return text + u'.';
    case comCompound:
    case comFlatRate:
        text = (Method == comCompound ? u"COLA is %1, compounded annually"_s : u"COLA is %1 non-compounding"_s)
                   .arg(percent(FRate));
        if (capped)
            text = u"%1, but will not increase more than %2 in retirement"_s.arg(text, cap);
        return text + u'.';
    case comInflationCustom: return u"N/A"_s;
    case comNonCompoundInflation:
        text = u"COLA is tied to inflation but does not compound"_s;
        if (capped)
            text = u"%1, and will not increase more than %2 in retirement"_s.arg(text, cap);
        return text + u'.';
    default: return QString();
    }
}

const TFields<TDBCOLA>& TDBCOLA::Fields()
{
    using F = TFieldRow<TDBCOLA>;
    using A = TDBCOLA;
    static const TFields<TDBCOLA> fields{
        F{u"MaxAnnualBenefitForCOLA"_s, &A::MaxAnnualBenefitForCOLA, &A::SetMaxAnnualBenefitForCOLA,
          u"Maximum Annual Benefit for COLA"_s, u"$,0.00"_s},
        F{u"MaxMonthlyBenefitForCOLA"_s, &A::MaxMonthlyBenefitForCOLA, nullptr, u"Maximum Monthly Benefit for COLA"_s,
          u"$,0.00"_s},
        F{u"MinPercent"_s, &A::MinPercent, &A::SetMinPercent, u"Minimum Percent"_s, u"0.####"_s},
        F{u"EffectiveMinPercent"_s, &A::EffectiveMinPercent, nullptr},
        F{u"CILPercent"_s, &A::CILPercent, &A::SetCILPercent, u"Percent of Inflation"_s, u"0.####"_s},
        F{u"EffectiveCILPercent"_s, &A::EffectiveCILPercent, nullptr},
        F{u"Rate"_s, &A::Rate, &A::SetRate, u"Rate"_s, u"0.####"_s},
        F{u"EffectiveRate"_s, &A::EffectiveRate, nullptr},
        F{u"MaxPercent"_s, &A::MaxPercent, &A::SetMaxPercent, u"Maximum Percent per Year"_s, u"0.####"_s},
        F{u"EffectiveMaxPercent"_s, &A::EffectiveMaxPercent, nullptr},
        F{u"Method"_s, &A::Method, &A::Method, DBCOLAMethodNames(), u"COLA Method"_s},
        F{u"Month"_s, &A::Month, &A::Month, DBCOLAMonthNames(), u"COLA Month"_s},
        F{u"Prorate"_s, &A::Prorate, u"Prorate First Year"_s},
        F{u"MaxTotalRetireCOLA"_s, &A::MaxTotalRetireCOLA, &A::SetMaxTotalRetireCOLA,
          u"Maximum Total COLA in Retirement"_s, u"0.####"_s},
        F{u"EffectiveMaxTotalRetireCOLA"_s, &A::EffectiveMaxTotalRetireCOLA, nullptr},
        F{u"AllowOverride"_s, &A::AllowOverride, u"Allow Override"_s},
        F{u"HasMaxCOLAReduction"_s, &A::HasMaxCOLAReduction, u"Has Maximum COLA Reduction"_s},
        F{u"MaxCOLAReduction"_s, &A::MaxCOLAReduction, u"Maximum COLA Reduction"_s, u"0.####"_s},
        F{u"MaxAnnualIncrease"_s, &A::MaxAnnualIncrease, &A::SetMaxAnnualIncrease, u"Maximum Annual Increase"_s,
          u"$,0.00"_s},
        F{u"MaxMonthlyIncrease"_s, &A::MaxMonthlyIncrease, nullptr, u"Maximum Monthly Increase"_s, u"$,0.00"_s},
        F{u"ScriptHasCOLA"_s, &A::ScriptHasCOLA, u"Script Has COLA"_s},
    };
    return fields;
}

// ------------------------------------------------------- plan text

namespace {

const QString COLASection = u"COLA"_s;
const QString ReqsSection = u"COLAReqs"_s;

// The methods whose text carries the inflation percent, floor and dollar
// caps.
bool HasInflationLimits(int aMethod)
{
    return aMethod >= comFlatRate && aMethod <= comNonCompoundInflation;
}

QString ReqItem(int aIndex)
{
    return ReqsSection + QString::number(aIndex);
}

}   // namespace

void ReadCOLAIni(const TCustomIniFile& aIni, TDBCOLA& aCOLA)
{
    // Read aside: a text refused halfway leaves aCOLA as it was.
    TDBCOLA cola;
    cola.Assign(aCOLA);
    cola.AllowOverride = aIni.ReadBool(COLASection, u"AllowUserOverride"_s, true);
    cola.ScriptHasCOLA = aIni.ReadBool(COLASection, u"ScriptHasCOLA"_s, true);
    const int method = aIni.ReadInteger(ReqsSection, u"Method"_s, 0);
    cola.Method = EnumOrFirst(method, DBCOLAMethodNames());
    cola.Month = EnumOrFirst(aIni.ReadInteger(ReqsSection, u"Month"_s, 0), DBCOLAMonthNames());
    cola.Prorate = aIni.ReadBool(ReqsSection, u"Prorate"_s, true);
    cola.SetRate(aIni.ReadFloat(ReqsSection, u"Rate"_s, 0));
    cola.SetMaxPercent(aIni.ReadFloat(ReqsSection, u"MaxPercent"_s, 0));
    cola.SetMaxTotalRetireCOLA(aIni.ReadFloat(ReqsSection, u"MaxCOLAForRetire"_s, 0));
    cola.HasMaxCOLAReduction = aIni.ReadBool(ReqsSection, u"HasMaxCOLAImpact"_s, false);
    cola.MaxCOLAReduction = aIni.ReadFloat(ReqsSection, u"MaxCOLAImpact"_s, 0);
    if (HasInflationLimits(method))
    {
        cola.SetCILPercent(aIni.ReadFloat(ReqsSection, u"Percent"_s, 0));
        cola.SetMinPercent(aIni.ReadFloat(ReqsSection, u"MinPercent"_s, 0));
        cola.SetMaxAnnualBenefitForCOLA(aIni.ReadFloat(ReqsSection, u"MaxDollar"_s, 0));
        cola.SetMaxAnnualIncrease(aIni.ReadFloat(ReqsSection, u"MaxAnnualCOLADollarIncrease"_s, 0));
    }
    cola.Requirements.Clear();
    const int count = ReadItemCount(aIni, ReqsSection, u"Count"_s, 0);
    for (int i = 0; i < count; ++i)
    {
        const QString item = ReqItem(i);
        cola.Requirements.Add(aIni.ReadFloat(item, u"Age"_s, 0), aIni.ReadFloat(item, u"AgeInRetirement"_s, 0),
                              aIni.ReadFloat(item, u"YOS"_s, 0), aIni.ReadFloat(item, u"RetireYears"_s, 0));
    }
    aCOLA.Assign(cola);
}

void WriteCOLAIni(TCustomIniFile& aIni, const TDBCOLA& aCOLA)
{
    EraseNumberedSections(aIni, ReqsSection);
    aIni.EraseSection(ReqsSection);

    aIni.WriteBool(COLASection, u"AllowUserOverride"_s, aCOLA.AllowOverride);
    aIni.WriteBool(COLASection, u"ScriptHasCOLA"_s, aCOLA.ScriptHasCOLA);
    aIni.WriteInteger(ReqsSection, u"Method"_s, aCOLA.Method);
    aIni.WriteInteger(ReqsSection, u"Month"_s, aCOLA.Month);
    aIni.WriteBool(ReqsSection, u"Prorate"_s, aCOLA.Prorate);
    aIni.WriteFloat(ReqsSection, u"Rate"_s, aCOLA.Rate());
    aIni.WriteFloat(ReqsSection, u"MaxPercent"_s, aCOLA.MaxPercent());
    aIni.WriteFloat(ReqsSection, u"MaxCOLAForRetire"_s, aCOLA.MaxTotalRetireCOLA());
    aIni.WriteBool(ReqsSection, u"HasMaxCOLAImpact"_s, aCOLA.HasMaxCOLAReduction);
    aIni.WriteFloat(ReqsSection, u"MaxCOLAImpact"_s, aCOLA.MaxCOLAReduction);
    if (HasInflationLimits(aCOLA.Method))
    {
        aIni.WriteFloat(ReqsSection, u"Percent"_s, aCOLA.CILPercent());
        aIni.WriteFloat(ReqsSection, u"MinPercent"_s, aCOLA.MinPercent());
        aIni.WriteFloat(ReqsSection, u"MaxDollar"_s, aCOLA.MaxAnnualBenefitForCOLA());
        aIni.WriteFloat(ReqsSection, u"MaxAnnualCOLADollarIncrease"_s, aCOLA.MaxAnnualIncrease());
    }
    aIni.WriteInteger(ReqsSection, u"Count"_s, aCOLA.Requirements.Count());
    for (int i = 0; i < aCOLA.Requirements.Count(); ++i)
    {
        const TCOLARequirement* requirement = aCOLA.Requirements[i];
        const QString item = ReqItem(i);
        aIni.WriteFloat(item, u"Age"_s, requirement->AgeAtRetirement);
        aIni.WriteFloat(item, u"AgeInRetirement"_s, requirement->AgeInRetirement);
        aIni.WriteFloat(item, u"YOS"_s, requirement->RetireYOS);
        aIni.WriteFloat(item, u"RetireYears"_s, requirement->RetireYears);
    }
}
