/*
 * Decides which reports the case enables and which tab moves are allowed, working on plain values
 * so that no widget is needed. QuickGapReportFacts reduces a case to a small struct, and
 * QuickGapReportEnabledByFacts reads nothing but that struct, the report type and the properties.
 * RiskProfileMode is not filled from the case: it stays false until the caller sets it.
 */
#include "gap/ui/window/QuickGapLogic.h"

#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Compares whole trimmed entries, so " db " holds "DB" but "DBPlanReport" does not.
bool HoldsProperty(const QStringList& aProperties, const QString& aName)
{
    for (const QString& p : aProperties)
        if (p.trimmed().compare(aName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}   // namespace

QString QuickGapPlanTypeName(int aPensionActType)
{
    switch (aPensionActType)
    {
    case 1:
        return u"DB"_s;
    case 2:
        return u"DC"_s;
    default:
        return u"None"_s;
    }
}

TQuickGapReportFacts QuickGapReportFacts(const TRetireCalcs& aCalcs)
{
    TQuickGapReportFacts facts;
    const TRetireCasePersonKind& kind = aCalcs.PersonKind();
    facts.HasSpouse = aCalcs.HasSpouse();
    // Without a client the plan type keeps its default, "None".
    if (aCalcs.Client())
        facts.ClientPlanType = QuickGapPlanTypeName(kind.PensionActType(aCalcs.Client()));
    if (facts.HasSpouse && aCalcs.Spouse())
        facts.SpousePlanType = QuickGapPlanTypeName(kind.PensionActType(aCalcs.Spouse()));
    facts.HasSavingsAct = aCalcs.SavingsActs().Count() > 0;
    return facts;
}

std::optional<TPELXReportEnabled> QuickGapReportEnabledByFacts(const QString& aReportType,
                                                               const QStringList& aProperties,
                                                               const TQuickGapReportFacts& aFacts)
{
    if (aReportType.compare(u"PENSION"_s, Qt::CaseInsensitive) != 0)
        return treUnassigned;
    for (const QString& federal : {u"FEGLI"_s, u"CSRS"_s, u"FERS"_s, u"Federal"_s})
        if (HoldsProperty(aProperties, federal))
            return treFalse;
    // The order of this list decides, not that of aProperties: {"DC", "None"} is judged as "None",
    // so a DB client with a DC spouse gets treFalse.
    for (const QString& planType : {u"None"_s, u"DB"_s, u"DC"_s})
        if (HoldsProperty(aProperties, planType))
        {
            // HasSpouse must be tested because SpousePlanType defaults to "None", which would
            // otherwise enable a "None" report for a single client with a DB plan.
            const bool held = aFacts.ClientPlanType == planType || (aFacts.HasSpouse && aFacts.SpousePlanType == planType);
            return held ? treTrue : treFalse;
        }
    if (HoldsProperty(aProperties, u"DBPlanReport"_s))
        return treFalse;
    if (HoldsProperty(aProperties, u"OtherAccounts"_s))
        return aFacts.HasSavingsAct ? treTrue : treFalse;
    if (HoldsProperty(aProperties, u"RiskProfile"_s))
        return aFacts.RiskProfileMode ? treTrue : treFalse;
    // A list holding only blank entries counts as empty too.
    if (aProperties.join(QString()).trimmed().isEmpty())
        return treTrue;
    return std::nullopt;
}

QString QuickGapReportCaption(TPensionReportCaption aCaption)
{
    // A negative value would wrap to a huge index, so the one comparison covers both ends and
    // falls back to the first caption.
    const auto i = static_cast<std::size_t>(aCaption);
    return i < PensionReportCaptionText.size() ? QString(PensionReportCaptionText[i]) : QString(PensionReportCaptionText[0]);
}

bool QuickGapCanStartTabDrag(int aTabIndex, int aActiveIndex, bool aTabEnabled, bool aPageRequired, int aTabCount)
{
    // The test for 0 matters when no tab is active: -1 would equal -1.
    return aTabCount >= 3 && aTabIndex >= 0 && aTabIndex == aActiveIndex && aTabEnabled && !aPageRequired;
}

bool QuickGapCanDropTab(int aTargetIndex)
{
    return aTargetIndex > 0;
}
