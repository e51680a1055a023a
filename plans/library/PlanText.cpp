#include "plans/library/PlanText.h"

#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/DBRuleHelpers.h"

using namespace Qt::StringLiterals;

QString PlanTextListItem(const QString& aHead, int aPosition, TPlanTextListNaming aNaming)
{
    switch (aNaming)
    {
    case ptlnUnderscore: return aHead + u'_' + QString::number(aPosition);
    case ptlnAppended: return aHead + QString::number(aPosition);
    case ptlnFromOne: return aHead + QString::number(aPosition + 1);
    case ptlnLetter: break;
    }
    // Past "Z" the character codes simply go on ("[", "\" ...).
    return aHead + QChar(static_cast<char16_t>(u'A' + aPosition));
}

QString RemovePlanNameTag(const QString& aName)
{
    QString name = aName;
    const qsizetype open = name.indexOf(u'{');
    if (open >= 0)
    {
        const qsizetype close = name.indexOf(u'}', open + 1);
        if (close >= 0)
            name.remove(open, close - open + 1);
    }
    return name.trimmed();
}

namespace {

QString UpTo(const QString& aText, QChar aStop)
{
    const qsizetype stop = aText.indexOf(aStop);
    return (stop < 0 ? aText : aText.left(stop)).trimmed();
}

}   // namespace

QString PlanShortNameFrom(const QString& aPlanName)
{
    return UpTo(aPlanName, u'(');
}

QString OptionShortNameFrom(const QString& aName)
{
    return RemovePlanNameTag(UpTo(aName, u'-'));
}

int ReadPlanTextRange(const TCustomIniFile& aIni, const QString& aSection, const QString& aKey, int aDefault, int aLow,
                      int aHigh)
{
    const int value = aIni.ReadInteger(aSection, aKey, aDefault);
    return value >= aLow && value <= aHigh ? value : 0;
}

QString ReadPlanTextEncoded(const TCustomIniFile& aIni, const QString& aSection, const QString& aKey,
                            const QString& aDefault)
{
    return DecodeINIValue(aIni.ReadString(aSection, aKey, aDefault));
}

std::vector<TPlanTextScript> ReadPlanTextScripts(const TCustomIniFile& aIni)
{
    static const QString head = u"CustomCalcs"_s;
    std::vector<TPlanTextScript> scripts;
    const int count = ReadItemCount(aIni, head, u"Count"_s, 0);
    for (int n = 0; n < count; ++n)
    {
        const QString section = PlanTextListItem(head, n, ptlnAppended);
        if (!aIni.ReadBool(section, u"Override"_s, true))
            continue;
        TPlanTextScript script;
        script.CalcType = EnumOrFirst(aIni.ReadInteger(section, u"CalcType"_s, 0), CustomPensionCalcTypesNames());
        script.Script = ReadPlanTextEncoded(aIni, section, u"TMSScript"_s);
        scripts.push_back(std::move(script));
    }
    return scripts;
}

std::vector<TPlanTextTemplateRef> ReadPlanTextTemplateRefs(const TCustomIniFile& aIni)
{
    static const QString head = u"Templates"_s;
    std::vector<TPlanTextTemplateRef> refs;
    const int count = ReadItemCount(aIni, head, u"Count"_s, 0);
    for (int n = 0; n < count; ++n)
    {
        const QString section = PlanTextListItem(u"Template"_s, n, ptlnAppended);
        refs.push_back({aIni.ReadInteger(section, u"TemplateID"_s, 0), aIni.ReadString(section, u"SectionName"_s, {})});
    }
    return refs;
}

void ForEachPlanTextTier(const TCustomIniFile& aIni, const QString& aCountSection, const QString& aHead,
                         const std::function<void(const QString& aItem, double aHigh, double aPercent)>& aTier)
{
    const int count = ReadItemCount(aIni, aCountSection, u"Count"_s, 0);
    for (int n = 0; n < count; ++n)
    {
        const QString item = PlanTextListItem(aHead, n, ptlnAppended);
        aTier(item, aIni.ReadFloat(item, u"High"_s, 0), aIni.ReadFloat(item, u"Percent"_s, 0));
    }
}

bool PlanScriptsMention(const QStringList& aScripts, const QString& aText)
{
    for (const QString& script : aScripts)
        if (script.contains(aText, Qt::CaseSensitive))
            return true;
    return false;
}

// ------------------------------------- defined-contribution plan sections

void ReadDCPlanEEContrib(const TCustomIniFile& aIni, TEEContrib& aContrib)
{
    static const QString section = u"EEContrib"_s;
    if (aIni.ReadBool(section, u"ContribPreTax"_s, true))
    {
        const auto method =
            static_cast<TDBPreTaxContribMethod>(ReadPlanTextRange(aIni, section, u"Contribution Method"_s, 1, 0, 8));
        aContrib.SetPreTaxMethod(method);
        aContrib.SetPreTaxPercent(method == ptmPercent ? aIni.ReadFloat(section, u"Percent"_s, 0) : 0);
        aContrib.SetAfterTaxPercent(0);
        aContrib.ClearPreTaxTiers();
        if (method == ptmTierredIncome)
        {
            static const QString tiers = u"EEContribTier"_s;
            ForEachPlanTextTier(aIni, tiers, tiers, [&aContrib](const QString&, double aHigh, double aPercent) {
                aContrib.TieredContribs()->Add(aHigh, aPercent);
            });
        }
    }
    else
    {
        aContrib.SetPreTaxMethod(ptmPercent);
        aContrib.SetPreTaxPercent(0);
        aContrib.SetAfterTaxPercent(aIni.ReadFloat(section, u"Percent"_s, 0));
    }
    aContrib.SetMandatory(aIni.ReadBool(section, u"Mandatory"_s, true));
    aContrib.SetAllowElective(aIni.ReadBool(section, u"AllowElective"_s, true));
}

void ReadDCPlanERContrib(const TCustomIniFile& aIni, TDCERContrib& aContrib)
{
    static const QString section = u"ERContrib"_s;
    const bool custom = aIni.ReadBool(section, u"CustomValues"_s, true);
    aContrib.SetAllowCustomValues(custom);
    aContrib.SetEditableMethods(eecmBoth);
    aContrib.ClearTiers();
    aContrib.SetDollarContribFreq(edcfNone);
    aContrib.SetMatchMaxDollar(0);
    if (custom)
    {
        aContrib.SetPercent(0);
        aContrib.SetMatchPercent(0);
        aContrib.SetMatchMaxPercent(0);
        aContrib.SetTierMethod(etmNone);
        return;
    }
    aContrib.SetPercent(aIni.ReadFloat(section, u"Percent"_s, 0));
    aContrib.SetMatchPercent(aIni.ReadFloat(section, u"MatchPercent"_s, 0));
    aContrib.SetMatchMaxPercent(aIni.ReadFloat(section, u"MaxPercent"_s, 0));
    aContrib.SSWB().Active = aIni.ReadBool(section, u"SSWB_Active"_s, false);
    aContrib.SSWB().PercentBelow = aIni.ReadFloat(section, u"SSWB_PercentBelow"_s, 0);
    aContrib.SSWB().PercentAbove = aIni.ReadFloat(section, u"SSWB_PercentAbove"_s, 0);
    aContrib.SetConditionalEEMin(aIni.ReadFloat(section, u"ERCondEEMinimum"_s, 0));
    aContrib.SetConditionalERContrib(aIni.ReadFloat(section, u"ERCondERContrib"_s, 0));
    const auto method = static_cast<TEmployerTierMethod>(ReadPlanTextRange(aIni, section, u"TierMethod"_s, 0, 0, 5));
    aContrib.SetTierMethod(method);
    if (method == etmNone)
        return;
    ForEachPlanTextTier(aIni, section, section, [&](const QString& aItem, double aHigh, double aPercent) {
        switch (method)
        {
        case etmSalary: aContrib.AddSalaryTier(Currency(aHigh), aPercent); break;
        case etmAge: aContrib.AddAgeTier(aHigh, aPercent); break;
        case etmYOS: aContrib.AddYOSTier(aHigh, aPercent); break;
        case etmPercentMatching: aContrib.AddPercentMatchingTier(aHigh, aPercent); break;
        case etmYOSPercentMatching:
            aContrib.AddYOSPercentMachingTier(aHigh, aPercent, aIni.ReadFloat(aItem, u"Percent2"_s, 0));
            break;
        case etmNone: break;
        }
    });
    aContrib.SortTiers();
}

int ReadDCPlanLimitsFundType(const TCustomIniFile& aIni, int a401kID)
{
    return aIni.ReadInteger(u"PlanLimits"_s, u"PlanType"_s, a401kID);
}
