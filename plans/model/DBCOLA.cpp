#include "plans/model/DBCOLA.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FieldsIni.h"
#include "core/types/IniFiles.h"
#include "plans/model/DBRuleHelpers.h"

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ requirements

const TFields<TCOLARequirement>& TCOLARequirement::Fields()
{
    using F = TFieldRow<TCOLARequirement>;
    using A = TCOLARequirement;
    static const TFields<TCOLARequirement> fields{
        F{u"RetireYOS"_s, &A::RetireYOS, u"YOS at Retirement"_s, u"0.####"_s}.Key(u"YOS"_s, 0.0),
        F{u"AgeAtRetirement"_s, &A::AgeAtRetirement, u"Age at Retirement"_s, u"0.####"_s}.Key(u"Age"_s, 0.0),
        F{u"RetireYears"_s, &A::RetireYears, u"Years in Retirement"_s, u"0.####"_s}.Key(u"RetireYears"_s, 0.0),
        F{u"AgeInRetirement"_s, &A::AgeInRetirement, u"Age in Retirement"_s, u"0.####"_s}.Key(u"AgeInRetirement"_s,
                                                                                               0.0),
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
          u"Maximum Annual Benefit for COLA"_s, u"$,0.00"_s}
            .Key(u"MaxDollar"_s, 0.0),
        F{u"MaxMonthlyBenefitForCOLA"_s, &A::MaxMonthlyBenefitForCOLA, nullptr, u"Maximum Monthly Benefit for COLA"_s,
          u"$,0.00"_s},
        F{u"MinPercent"_s, &A::MinPercent, &A::SetMinPercent, u"Minimum Percent"_s, u"0.####"_s}.Key(u"MinPercent"_s,
                                                                                                     0.0),
        F{u"EffectiveMinPercent"_s, &A::EffectiveMinPercent, nullptr},
        F{u"CILPercent"_s, &A::CILPercent, &A::SetCILPercent, u"Percent of Inflation"_s, u"0.####"_s}.Key(
            u"Percent"_s, 0.0),
        F{u"EffectiveCILPercent"_s, &A::EffectiveCILPercent, nullptr},
        F{u"Rate"_s, &A::Rate, &A::SetRate, u"Rate"_s, u"0.####"_s}.Key(u"Rate"_s, 0.0),
        F{u"EffectiveRate"_s, &A::EffectiveRate, nullptr},
        F{u"MaxPercent"_s, &A::MaxPercent, &A::SetMaxPercent, u"Maximum Percent per Year"_s, u"0.####"_s}.Key(
            u"MaxPercent"_s, 0.0),
        F{u"EffectiveMaxPercent"_s, &A::EffectiveMaxPercent, nullptr},
        F{u"Method"_s, &A::Method, &A::Method, DBCOLAMethodNames(), u"COLA Method"_s}.Key(u"Method"_s, comUndefined),
        F{u"Month"_s, &A::Month, &A::Month, DBCOLAMonthNames(), u"COLA Month"_s}.Key(u"Month"_s, dbcmAnniversary),
        F{u"Prorate"_s, &A::Prorate, u"Prorate First Year"_s}.Key(u"Prorate"_s, true),
        F{u"MaxTotalRetireCOLA"_s, &A::MaxTotalRetireCOLA, &A::SetMaxTotalRetireCOLA,
          u"Maximum Total COLA in Retirement"_s, u"0.####"_s}
            .Key(u"MaxCOLAForRetire"_s, 0.0),
        F{u"EffectiveMaxTotalRetireCOLA"_s, &A::EffectiveMaxTotalRetireCOLA, nullptr},
        F{u"AllowOverride"_s, &A::AllowOverride, u"Allow Override"_s}.Key(u"AllowUserOverride"_s, true),
        F{u"HasMaxCOLAReduction"_s, &A::HasMaxCOLAReduction, u"Has Maximum COLA Reduction"_s}.Key(
            u"HasMaxCOLAImpact"_s, false),
        F{u"MaxCOLAReduction"_s, &A::MaxCOLAReduction, u"Maximum COLA Reduction"_s, u"0.####"_s}.Key(
            u"MaxCOLAImpact"_s, 0.0),
        F{u"MaxAnnualIncrease"_s, &A::MaxAnnualIncrease, &A::SetMaxAnnualIncrease, u"Maximum Annual Increase"_s,
          u"$,0.00"_s}
            .Key(u"MaxAnnualCOLADollarIncrease"_s, 0.0),
        F{u"MaxMonthlyIncrease"_s, &A::MaxMonthlyIncrease, nullptr, u"Maximum Monthly Increase"_s, u"$,0.00"_s},
        F{u"ScriptHasCOLA"_s, &A::ScriptHasCOLA, u"Script Has COLA"_s}.Key(u"ScriptHasCOLA"_s, true),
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

// The plan text's keys in the order it has always been written: the two
// flags of [COLA]; then [COLAReqs]' method and limits, the inflation limits
// only for the methods that have them; then each requirement's section.
struct TCOLAIniRows
{
    TFieldList Flags, Limits, Inflation, Requirement;
};

const TCOLAIniRows& COLAIniRows()
{
    static const TCOLAIniRows rows = [] {
        const TFieldList& cola = TDBCOLA::Fields();
        TCOLAIniRows r;
        r.Flags = cola.Rows({u"AllowOverride"_s, u"ScriptHasCOLA"_s});
        r.Limits = cola.Rows({u"Method"_s, u"Month"_s, u"Prorate"_s, u"Rate"_s, u"MaxPercent"_s,
                              u"MaxTotalRetireCOLA"_s, u"HasMaxCOLAReduction"_s, u"MaxCOLAReduction"_s});
        r.Inflation =
            cola.Rows({u"CILPercent"_s, u"MinPercent"_s, u"MaxAnnualBenefitForCOLA"_s, u"MaxAnnualIncrease"_s});
        r.Requirement = TCOLARequirement::Fields().Rows(
            {u"AgeAtRetirement"_s, u"AgeInRetirement"_s, u"RetireYOS"_s, u"RetireYears"_s});
        return r;
    }();
    return rows;
}

}   // namespace

void ReadCOLAIni(const TCustomIniFile& aIni, TDBCOLA& aCOLA)
{
    // Read aside: a text refused halfway leaves aCOLA as it was.
    TDBCOLA cola;
    cola.Assign(aCOLA);
    const TCOLAIniRows& rows = COLAIniRows();
    ReadIni(aIni, COLASection, &cola, rows.Flags);
    // The method as stored decides whether the inflation limits are read.
    const int method = aIni.ReadInteger(ReqsSection, u"Method"_s, 0);
    ReadIni(aIni, ReqsSection, &cola, rows.Limits);
    if (HasInflationLimits(method))
        ReadIni(aIni, ReqsSection, &cola, rows.Inflation);
    cola.Requirements.Clear();
    const int count = ReadItemCount(aIni, ReqsSection, u"Count"_s, 0);
    for (int i = 0; i < count; ++i)
    {
        TCOLARequirement item;
        ReadIni(aIni, ReqItem(i), &item, rows.Requirement);
        cola.Requirements.Add(item.AgeAtRetirement, item.AgeInRetirement, item.RetireYOS, item.RetireYears);
    }
    aCOLA.Assign(cola);
}

void WriteCOLAIni(TCustomIniFile& aIni, const TDBCOLA& aCOLA)
{
    EraseNumberedSections(aIni, ReqsSection);
    aIni.EraseSection(ReqsSection);

    const TCOLAIniRows& rows = COLAIniRows();
    WriteIni(aIni, COLASection, &aCOLA, rows.Flags);
    WriteIni(aIni, ReqsSection, &aCOLA, rows.Limits);
    if (HasInflationLimits(aCOLA.Method))
        WriteIni(aIni, ReqsSection, &aCOLA, rows.Inflation);
    aIni.WriteInteger(ReqsSection, u"Count"_s, aCOLA.Requirements.Count());
    for (int i = 0; i < aCOLA.Requirements.Count(); ++i)
        WriteIni(aIni, ReqItem(i), aCOLA.Requirements[i], rows.Requirement);
}
