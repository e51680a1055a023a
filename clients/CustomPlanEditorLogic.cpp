#include "clients/CustomPlanEditorLogic.h"

#include "core/types/IniFiles.h"
#include "engine/accounts/RetireFundTypes.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Main = u"Main"_s;
const QString DC = u"DC"_s;
const QString Roth = u"ERRothContrib"_s;
const QString ProfitSharing = u"DC_ProfitSharing"_s;
const QString Tiers = u"DCERTiers"_s;

int InRange(int aValue, int aMin, int aMax, int aFallback)
{
    return aValue < aMin || aValue > aMax ? aFallback : aValue;
}

// One grid row as a comma list: a value with a blank or control character,
// a comma or a double quote is quoted, inner quotes doubled.
QString JoinRow(const QStringList& aValues)
{
    QStringList out;
    for (const QString& v : aValues)
    {
        const bool quote = v.isEmpty() && aValues.size() == 1
            || std::any_of(v.begin(), v.end(), [](QChar c) { return c <= u' ' || c == u',' || c == u'"'; });
        out << (quote ? u'"' + QString(v).replace(u"\""_s, u"\"\""_s) + u'"' : v);
    }
    return out.join(u',');
}

QStringList SplitRow(const QString& aText)
{
    QStringList values;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < aText.size(); ++i)
    {
        const QChar c = aText[i];
        if (quoted)
        {
            if (c == u'"' && i + 1 < aText.size() && aText[i + 1] == u'"')
                cur += u'"', ++i;
            else if (c == u'"')
                quoted = false;
            else
                cur += c;
        }
        else if (c == u'"')
            quoted = true;
        else if (c == u',')
            values << cur, cur.clear();
        else
            cur += c;
    }
    values << cur;
    return values;
}

double Number(const QStringList& aValues, int aIndex)
{
    if (aIndex >= aValues.size())
        return 0;
    bool ok = false;
    const double v = aValues[aIndex].trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QList<QStringList> ReadRows(const TCustomIniFile& aIF, const QString& aSection)
{
    QList<QStringList> rows;
    const int count = aIF.ReadInteger(aSection, u"Count"_s, 0);
    for (int i = 0; i < count; ++i)
        rows << SplitRow(aIF.ReadString(aSection, u"Item%1"_s.arg(i), QString()));
    return rows;
}

void WriteRows(TCustomIniFile& aIF, const QString& aSection, const QList<QStringList>& aRows)
{
    aIF.WriteInteger(aSection, u"Count"_s, int(aRows.size()));
    for (int i = 0; i < aRows.size(); ++i)
        aIF.WriteString(aSection, u"Item%1"_s.arg(i), JoinRow(aRows[i]));
}

QString Num(double aValue)
{
    return QString::number(aValue, 'g', 15);
}

}   // namespace

TCustomPlanSettings DefaultCustomPlanSettings(const TCustomPlanDefaults& aDefaults)
{
    TCustomPlanSettings plan;
    plan.IndexContribLimits = aDefaults.IndexAnnualLimits;
    plan.IndexERContribLimits = aDefaults.IndexAnnualLimits;
    plan.ContribLimitBaseYear
        = std::clamp(aDefaults.CurrentYear, CustomPlanFirstLimitYear, CustomPlanLastLimitYear);
    return plan;
}

QString CustomPlanTextDamage(const QString& aText)
{
    const QStringList lines = SplitTextLines(aText);
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i)
    {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() > 2)
            inSection = true;
        else if (!inSection || !line.contains(u'=') || line.startsWith(u'='))
            return u"The custom plan text is damaged at line %1 (\"%2\"). The plan was not loaded and will not be "
                   u"saved over; delete the plan or restore its text."_s.arg(i + 1).arg(line.left(40));
    }
    return QString();
}

bool ReadCustomPlanText(const QString& aText, const TCustomPlanDefaults& aDefaults, TCustomPlanSettings& aPlan,
    QString& aError)
{
    const bool visible = aPlan.Visible;
    aPlan = DefaultCustomPlanSettings(aDefaults);
    aPlan.Visible = visible;
    aError = CustomPlanTextDamage(aText);
    if (!aError.isEmpty())
        return false;

    TMemIniFile ini;
    ini.SetText(aText);
    TCustomPlanSettings& p = aPlan;
    p.DCPlanType = ini.ReadInteger(Main, u"DCPlanType"_s, -1);

    p.UseStandardLimits = ini.ReadBool(DC, u"UseStandardLimits"_s, true);
    p.IndexContribLimits = ini.ReadBool(DC, u"IndexContribLimits"_s, aDefaults.IndexAnnualLimits);
    p.IndexERContribLimits = ini.ReadBool(DC, u"IndexERContribLimits"_s, aDefaults.IndexAnnualLimits);
    if (!p.UseStandardLimits)
    {
        p.ContribLimitBaseYear = std::clamp(ini.ReadInteger(DC, u"ContribLimitBaseYear"_s, aDefaults.CurrentYear),
            CustomPlanFirstLimitYear, CustomPlanLastLimitYear);
        p.EEContribAllowed = ini.ReadBool(DC, u"EEContribAllowed"_s, true);
        p.EEAnnualLimit = ini.ReadFloat(DC, u"EEAnnualLimit"_s, 0);
        p.EECatchup = ini.ReadFloat(DC, u"EECatchup"_s, 0);
        p.EEHigherCatchUpMinDollar = ini.ReadFloat(DC, u"EEHigherCatchUpMinDollar"_s, 10000);
        p.EEHigherCatchUpMinPercentOfBase = ini.ReadFloat(DC, u"EEHigherCatchUpMinPercentOfBase"_s, 150);
        p.EEContribsStop70Half = ini.ReadBool(DC, u"EEContribsStop70Half"_s, false);
        p.ERContribAllowed = ini.ReadBool(DC, u"ERContribAllowed"_s, true);
        p.ERHasDollarLimit = ini.ReadBool(DC, u"ERHasDollarLimit"_s, true);
        p.ERDollarLimit = ini.ReadFloat(DC, u"ERDollarLimit"_s, 0);
        p.TotalContribAllowed = ini.ReadFloat(DC, u"TotalContribAllowed"_s, 0);
    }
    p.ERDepositTiming = InRange(ini.ReadInteger(DC, u"ERDepositTiming"_s, 0), 0, 2, 0);
    p.ERContribEditable = ini.ReadBool(DC, u"ERContribEditable"_s, false);
    p.EREditableMethods = InRange(ini.ReadInteger(DC, u"EREditableMethods"_s, 0), 0, 2, 0);
    p.ERMatchPercent = ini.ReadFloat(DC, u"ERMatchPercent"_s, 0);
    p.ERMaxPercent = ini.ReadFloat(DC, u"ERMaxPercent"_s, 0);
    p.ERMaxDollar = ini.ReadFloat(DC, u"ERMaxDollar"_s, 0);
    p.ERPercent = ini.ReadFloat(DC, u"ERPercent"_s, 0);
    p.ERProfitSharing = ini.ReadFloat(DC, u"ERProfitSharing"_s, 0);
    // Plans written before the method key existed: a stored percent means flat rate.
    p.ERProfitSharingMethod = ini.ValueExists(DC, u"ERProfitSharingMethod"_s)
        ? InRange(ini.ReadInteger(DC, u"ERProfitSharingMethod"_s, 0), 0, 2, 0)
        : (p.ERProfitSharing > 0 ? epsmFlatRate : epsmNone);
    p.ERProfitSharingMaxDollar = ini.ReadFloat(DC, u"ERProfitSharingMaxDollar"_s, 0);
    p.ERProfitSharingSSIMethod = InRange(ini.ReadInteger(DC, u"ERProfitSharingSSIMethod"_s, 0), 0, 2, 0);
    p.ERProfitSharingSSICustomValue = ini.ReadFloat(DC, u"ERPRofitSharingSSICustomValue"_s, 0);
    p.ERDollarContribFreq = InRange(ini.ReadInteger(DC, u"ERDollarContribFreq"_s, 0), 0, 4, 0);
    p.ERDollarContribValue = ini.ReadFloat(DC, u"ERDollarContribValue"_s, 0);
    p.ERCondEEMin = ini.ReadFloat(DC, u"ERCondEEMin"_s, 0);
    p.ERCondERContrib = ini.ReadFloat(DC, u"ERCondERContrib"_s, 0);
    p.ERSimpleContributionMethod = ini.ReadInteger(DC, u"ERSimpleContributionMethod"_s, 0) == 1 ? 1 : 0;
    p.DCTierMethod = InRange(ini.ReadInteger(DC, u"DCTierMethod"_s, 0), 0, 5, 0);
    p.ERAggregatedLimit = ini.ReadFloat(DC, u"ERAggregatedLimit"_s, 0);
    p.ERMatchHasTrueUpContrib = ini.ReadBool(DC, u"ERMatchHasTrueUpContrib"_s, false);
    p.HasRothAccount = ini.ReadBool(DC, u"HasRothAccount"_s, false);
    p.EEQualifyingYears = ini.ReadFloat(DC, u"EEQualifyingYears"_s, 0);
    p.EEContribPreTax = ini.ReadBool(DC, u"EEContribPreTax"_s, true);
    p.EEMandatoryContribs
        = ini.ReadBool(DC, u"EEMandatoryContribs"_s, false) || !ini.ReadBool(DC, u"EEAllowElective"_s, true);
    p.EEContribPercent = ini.ReadFloat(DC, u"EEContribPercent"_s, 0);
    p.AllowsPreTaxLoans = ini.ReadBool(DC, u"AllowsPreTaxLoans"_s, true);
    p.AllowsRothLoans = ini.ReadBool(DC, u"AllowsRothLoans"_s, true);

    p.RothMatchingIntegrated = ini.ReadBool(Roth, u"UseERMatchingContrib"_s, false);
    p.RothMatchPercent = ini.ReadFloat(Roth, u"ERMatchPercent"_s, 0);
    p.RothMaxPercent = ini.ReadFloat(Roth, u"ERMaxPercent"_s, 0);
    p.RothMaxDollar = ini.ReadFloat(Roth, u"ERMaxDollar"_s, 0);

    p.ProfitSharingClasses.clear();
    for (const QStringList& row : ReadRows(ini, ProfitSharing))
        p.ProfitSharingClasses << TCustomPlanProfitSharingClass{row.value(0), Number(row, 1)};
    if (p.ProfitSharingClasses.isEmpty())
        p.ProfitSharingClasses << TCustomPlanProfitSharingClass{};
    for (const QStringList& row : ReadRows(ini, Tiers))
    {
        TCustomPlanTier tier{Number(row, 0), Number(row, 1), std::nullopt};
        if (p.DCTierMethod == etmYOSPercentMatching)
            tier.MaxPercentOfSalary = Number(row, 2);
        p.Tiers << tier;
    }
    std::stable_sort(p.Tiers.begin(), p.Tiers.end(),
        [](const TCustomPlanTier& a, const TCustomPlanTier& b) { return a.TierEnd < b.TierEnd; });
    return true;
}

QString WriteCustomPlanText(TCustomPlanSettings p)
{
    if (p.ERProfitSharingMethod == epsmEmployeeClass)
        RemoveBadProfitSharingClasses(p);
    TMemIniFile ini;
    ini.WriteInteger(Main, u"Version"_s, 1);
    ini.WriteInteger(Main, u"PlanType"_s, 2);
    ini.WriteInteger(Main, u"DCPlanType"_s, p.DCPlanType);

    auto f = [&](const QString& aKey, double aValue) { ini.WriteString(DC, aKey, Num(aValue)); };
    ini.WriteBool(DC, u"UseStandardLimits"_s, p.UseStandardLimits);
    ini.WriteBool(DC, u"IndexContribLimits"_s, p.IndexContribLimits);
    ini.WriteBool(DC, u"IndexERContribLimits"_s, p.IndexERContribLimits);
    if (!p.UseStandardLimits)
    {
        ini.WriteInteger(DC, u"ContribLimitBaseYear"_s, p.ContribLimitBaseYear);
        ini.WriteBool(DC, u"EEContribAllowed"_s, p.EEContribAllowed);
        f(u"EEAnnualLimit"_s, p.EEAnnualLimit);
        f(u"EECatchup"_s, p.EECatchup);
        f(u"EEHigherCatchUpMinDollar"_s, p.EEHigherCatchUpMinDollar);
        f(u"EEHigherCatchUpMinPercentOfBase"_s, p.EEHigherCatchUpMinPercentOfBase);
        ini.WriteBool(DC, u"EEContribsStop70Half"_s, p.EEContribsStop70Half);
        ini.WriteBool(DC, u"ERContribAllowed"_s, p.ERContribAllowed);
        ini.WriteBool(DC, u"ERHasDollarLimit"_s, p.ERHasDollarLimit);
        f(u"ERDollarLimit"_s, p.ERDollarLimit);
        f(u"TotalContribAllowed"_s, p.TotalContribAllowed);
    }
    ini.WriteInteger(DC, u"ERDepositTiming"_s, p.ERDepositTiming);
    ini.WriteBool(DC, u"ERContribEditable"_s, p.ERContribEditable);
    ini.WriteInteger(DC, u"EREditableMethods"_s, p.EREditableMethods);
    f(u"ERMatchPercent"_s, p.ERMatchPercent);
    f(u"ERMaxPercent"_s, p.ERMaxPercent);
    f(u"ERMaxDollar"_s, p.ERMaxDollar);
    f(u"ERPercent"_s, p.ERPercent);
    ini.WriteInteger(DC, u"ERProfitSharingMethod"_s, p.ERProfitSharingMethod);
    f(u"ERProfitSharing"_s, p.ERProfitSharing);
    f(u"ERProfitSharingMaxDollar"_s, p.ERProfitSharingMaxDollar);
    ini.WriteInteger(DC, u"ERProfitSharingSSIMethod"_s, p.ERProfitSharingSSIMethod);
    f(u"ERPRofitSharingSSICustomValue"_s, std::clamp(p.ERProfitSharingSSICustomValue, 0.0, 5.7));
    ini.WriteInteger(DC, u"ERDollarContribFreq"_s, p.ERDollarContribFreq);
    f(u"ERDollarContribValue"_s, p.ERDollarContribValue);
    f(u"ERCondEEMin"_s, p.ERCondEEMin);
    f(u"ERCondERContrib"_s, p.ERCondERContrib);
    ini.WriteInteger(DC, u"ERSimpleContributionMethod"_s, p.ERSimpleContributionMethod);
    ini.WriteInteger(DC, u"DCTierMethod"_s, p.DCTierMethod);
    f(u"ERAggregatedLimit"_s, p.ERAggregatedLimit);
    ini.WriteBool(DC, u"ERMatchHasTrueUpContrib"_s, p.ERMatchHasTrueUpContrib);
    ini.WriteBool(DC, u"HasRothAccount"_s, p.HasRothAccount);
    f(u"EEQualifyingYears"_s, p.EEQualifyingYears);
    ini.WriteBool(DC, u"EEContribPreTax"_s, p.EEContribPreTax);
    ini.WriteBool(DC, u"EEMandatoryContribs"_s, p.EEMandatoryContribs);
    ini.WriteBool(DC, u"EEAllowElective"_s, !p.EEMandatoryContribs);
    f(u"EEContribPercent"_s, p.EEContribPercent);
    ini.WriteBool(DC, u"AllowsPreTaxLoans"_s, p.AllowsPreTaxLoans);
    ini.WriteBool(DC, u"AllowsRothLoans"_s, p.AllowsRothLoans);

    ini.WriteBool(Roth, u"UseERMatchingContrib"_s, p.RothMatchingIntegrated);
    ini.WriteString(Roth, u"ERMatchPercent"_s, Num(p.RothMatchPercent));
    ini.WriteString(Roth, u"ERMaxPercent"_s, Num(p.RothMaxPercent));
    ini.WriteString(Roth, u"ERMaxDollar"_s, Num(p.RothMaxDollar));

    QList<QStringList> classes;
    for (const TCustomPlanProfitSharingClass& c : p.ProfitSharingClasses)
        classes << QStringList{c.EmployeeClass, Num(c.Percent)};
    WriteRows(ini, ProfitSharing, classes);
    QList<QStringList> tiers;
    for (const TCustomPlanTier& t : p.Tiers)
        tiers << QStringList{Num(t.TierEnd), Num(t.Percent),
            p.DCTierMethod == etmYOSPercentMatching ? Num(t.MaxPercentOfSalary.value_or(0)) : QString()};
    WriteRows(ini, Tiers, tiers);
    return ini.Text();
}

void ApplyStandardLimits(TCustomPlanSettings& p, const TCustomPlanDefaults& aDefaults)
{
    p.IndexContribLimits = p.IndexERContribLimits = true;
    const TBaseRetireFundTypeClass fund = RetireFundTypeClasses().GetFundByID(p.DCPlanType);
    if (fund)
    {
        p.ContribLimitBaseYear = fund->ContribLimitYear();
        p.EEContribAllowed = fund->AllowEEContrib();
        p.EEAnnualLimit = fund->AnnualEEContribLimit().ToDouble();
        p.EECatchup = fund->AnnualEECatchup().ToDouble();
        p.EEContribsStop70Half = fund->ContribsStopAtRMDAge();
        p.ERContribAllowed = fund->AllowERContrib();
        p.TotalContribAllowed = fund->AnnualTotalContribLimit(0).ToDouble();
    }
    else
    {
        p.ContribLimitBaseYear = aDefaults.CurrentYear;
        p.EEContribAllowed = p.ERContribAllowed = true;
        p.EEAnnualLimit = p.EECatchup = p.TotalContribAllowed = 0;
        p.EEContribsStop70Half = false;
    }
    p.ContribLimitBaseYear = std::clamp(p.ContribLimitBaseYear, CustomPlanFirstLimitYear, CustomPlanLastLimitYear);
    p.ERHasDollarLimit = false;
    p.ERDollarLimit = 0;
}

int ERContribTypesInUse(const TCustomPlanSettings& p)
{
    int set = 0;
    auto mark = [&](TERContribType aType, bool aInUse) {
        if (aInUse)
            set |= 1 << aType;
    };
    mark(ectERMatching, p.ERMatchPercent > 0 || p.ERMaxPercent > 0);
    mark(ectPercentOfSalary, p.ERPercent > 0 || p.ERContribEditable);
    mark(ectProfitSharing, (p.ERProfitSharingMethod == epsmFlatRate && p.ERProfitSharing > 0)
            || p.ERProfitSharingMethod == epsmEmployeeClass);
    mark(ectDollar, p.ERDollarContribFreq != 0 && p.ERDollarContribValue > 0);
    mark(ectConditionalContrib, p.ERCondEEMin > 0 || p.ERCondERContrib > 0);
    mark(ectTieredMatching, p.DCTierMethod != etmNone);
    mark(ectAggMatch, p.ERAggregatedLimit > 0);
    return set;
}

bool IsSimpleIRA(const TCustomPlanSettings& aPlan)
{
    return aPlan.DCPlanType == SimpleIRAFundTypeID;
}

bool ShowsAggregateLimit(const TCustomPlanSettings& aPlan, bool aFundSupportsRoth)
{
    return !IsSimpleIRA(aPlan) && aFundSupportsRoth && aPlan.HasRothAccount && !aPlan.RothMatchingIntegrated;
}

bool HasBadProfitSharingClasses(const TCustomPlanSettings& aPlan)
{
    QSet<QString> seen;
    for (const TCustomPlanProfitSharingClass& c : aPlan.ProfitSharingClasses)
    {
        const QString key = c.EmployeeClass.trimmed().toLower();
        if (key.isEmpty() || seen.contains(key))
            return true;
        seen.insert(key);
    }
    return false;
}

void RemoveBadProfitSharingClasses(TCustomPlanSettings& aPlan)
{
    QSet<QString> later;
    for (qsizetype i = aPlan.ProfitSharingClasses.size() - 1; i >= 0; --i)
    {
        const QString key = aPlan.ProfitSharingClasses[i].EmployeeClass.trimmed().toLower();
        if (key.isEmpty() || later.contains(key))
            aPlan.ProfitSharingClasses.removeAt(i);
        else
            later.insert(key);
    }
}

void ApplySafeHarborPreset(TCustomPlanSettings& p, TSafeHarborPreset aPreset)
{
    const bool tiered = aPreset == shpTiered || aPreset == shpAutoTiered;
    p.Tiers.clear();
    p.ERMatchPercent = p.ERMaxPercent = p.ERMaxDollar = 0;
    p.ERPercent = tiered ? 0 : 3;
    p.ERProfitSharingMethod = epsmNone;
    p.ProfitSharingClasses = {TCustomPlanProfitSharingClass{}};
    p.ERProfitSharing = 0;
    p.ERDollarContribFreq = 0;
    p.ERDollarContribValue = 0;
    p.ERCondEEMin = p.ERCondERContrib = 0;
    p.DCTierMethod = tiered ? etmPercentMatching : etmNone;
    p.ERAggregatedLimit = 0;
    if (aPreset == shpTiered)
        p.Tiers = {TCustomPlanTier{3, 100, std::nullopt}, TCustomPlanTier{5, 50, std::nullopt}};
    else if (aPreset == shpAutoTiered)
        p.Tiers = {TCustomPlanTier{1, 100, std::nullopt}, TCustomPlanTier{6, 50, std::nullopt}};
}

QString CheckCustomPlanName(TdmCustomPensionPlans& aDM, const QString& aName,
    const std::function<bool(const QString&)>& aLibraryPlanNameExists, QString& aTitle)
{
    if (aName.trimmed().isEmpty())
    {
        aTitle = u"Custom Plan Name"_s;
        return u"Please enter a name for the custom pension plan."_s;
    }
    if (aDM.PlanNameExists(aName.trimmed()))
    {
        aTitle = u"Custom Plan Already Exists"_s;
        return u"Name already exists as a custom pension plan name. Please enter a different name."_s;
    }
    if (aLibraryPlanNameExists && aLibraryPlanNameExists(aName.trimmed()))
    {
        aTitle = u"Pension Plan Already Exists"_s;
        return u"Name already exists as a pension plan name. Please enter a different name."_s;
    }
    aTitle.clear();
    return QString();
}

TCustomPlanEditorSession::TCustomPlanEditorSession(TdmCustomPensionPlans& aDM, TCustomPlanDefaults aDefaults,
    std::function<bool(const QString&)> aLibraryPlanNameExists)
    : FDM(aDM), FDefaults(aDefaults), FLibraryPlanNameExists(std::move(aLibraryPlanNameExists)),
      FPlan(DefaultCustomPlanSettings(aDefaults))
{
}

QList<QPair<QString, int>> TCustomPlanEditorSession::Plans()
{
    QList<QPair<QString, int>> plans = FDM.GetPlanList(false);
    std::stable_sort(plans.begin(), plans.end(), [](const QPair<QString, int>& a, const QPair<QString, int>& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    return plans;
}

bool TCustomPlanEditorSession::Load(int aPlanID)
{
    QString name, data;
    bool visible = false;
    FLoadError.clear();
    if (!FDM.LoadPlan(aPlanID, name, data, visible))
    {
        FPlanID = -1;
        FPlan = DefaultCustomPlanSettings(FDefaults);
        return false;
    }
    FPlanID = aPlanID;
    FPlan.Visible = visible;
    return ReadCustomPlanText(data, FDefaults, FPlan, FLoadError);
}

bool TCustomPlanEditorSession::CheckName(const QString& aName, QString& aError)
{
    QString title;
    aError = CheckCustomPlanName(FDM, aName, FLibraryPlanNameExists, title);
    return aError.isEmpty();
}

int TCustomPlanEditorSession::New(const QString& aName, QString& aError)
{
    if (!CheckName(aName, aError))
        return 0;
    const int id = FDM.CreatePlan(aName.trimmed(), true, QString());
    FModifiedPlan = true;
    Load(id);
    return id;
}

bool TCustomPlanEditorSession::Rename(const QString& aName, QString& aError)
{
    if (FPlanID < 0)
    {
        aError = u"No custom pension plan is selected."_s;
        return false;
    }
    if (!CheckName(aName, aError))
        return false;
    FDM.RenamePlan(FPlanID, aName.trimmed());
    FModifiedPlan = true;
    return true;
}

void TCustomPlanEditorSession::Delete()
{
    if (FPlanID < 0)
        return;
    FDM.DeletePlan(FPlanID);
    FModifiedPlan = true;
    const QList<QPair<QString, int>> plans = Plans();
    if (plans.isEmpty())
    {
        FPlanID = -1;
        FPlan = DefaultCustomPlanSettings(FDefaults);
        FLoadError.clear();
    }
    else
        Load(plans.first().second);
}

bool TCustomPlanEditorSession::Save(QString& aError)
{
    if (FPlanID < 0)
    {
        aError = u"No custom pension plan is selected."_s;
        return false;
    }
    if (!FLoadError.isEmpty())
    {
        aError = FLoadError;
        return false;
    }
    FDM.UpdatePlan(FPlanID, FPlan.Visible, WriteCustomPlanText(FPlan));
    FModifiedPlan = true;
    return true;
}
