#include "plans/library/PlanTextDB.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "plans/contrib/EEContrib.h"
#include "plans/library/PlanText.h"
#include "plans/model/DBRuleHelpers.h"

using namespace Qt::StringLiterals;

namespace {

const QString EEContribSection = u"EEContrib"_s;

// Each "EEContrib" + n item adds a tier: up to High (income, age, years of
// service, date or contribution age by method) the Percent applies; with
// aByYOS each item opens a years-of-service tier of its own for its YOS.
void ReadTiers(const TCustomIniFile& aIni, TEEContrib& aContrib, bool aByYOS)
{
    ForEachPlanTextTier(
        aIni, EEContribSection, EEContribSection, [&](const QString& aItem, double aHigh, double aPercent) {
            if (aByYOS)
                aContrib.YOSIncomeTiers()->Add(aIni.ReadInteger(aItem, u"YOS"_s, 0))->Tiers()->Add(aHigh, aPercent);
            else
                aContrib.TieredContribs()->Add(aHigh, aPercent);
        });
}

// Dated rate changes: each item's percent applies from its day on, so the
// tier's upper bound holds the day, as the model's date lookup reads it.
void ReadRateChanges(const TCustomIniFile& aIni, TEEContrib& aContrib)
{
    static const QString head = u"EEContribChanges"_s;
    const int count = ReadItemCount(aIni, head, u"Count"_s, 0);
    for (int n = 0; n < count; ++n)
    {
        const QString item = PlanTextListItem(head, n, ptlnAppended);
        aContrib.TieredContribs()->Add(aIni.ReadInteger(item, u"Date"_s, 0), aIni.ReadFloat(item, u"Percent"_s, 0));
    }
}

}   // namespace

void ReadDBPlanEEContrib(const TCustomIniFile& aIni, TEEContrib& aContrib)
{
    const int method = aIni.ReadInteger(EEContribSection, u"Method"_s, 0);
    if (method < ptmNone || method > ptmDollar)
        throw Exception(
            u"Employer Pre Tax Contribution Method is out of range [%1--%2; %3]"_s.arg(ptmNone).arg(ptmDollar).arg(
                method));
    aContrib.SetPromptForContrib(aIni.ReadBool(EEContribSection, u"PromptForEEContrib"_s, false));
    aContrib.SetMandatory(aIni.ReadBool(EEContribSection, u"Required"_s, true));
    aContrib.SetAfterTaxPercent(aIni.ReadFloat(EEContribSection, u"AfterTaxPercent"_s, 0));
    aContrib.SetPreTaxMethod(static_cast<TDBPreTaxContribMethod>(method));
    aContrib.SetCapLastYear(aIni.ReadBool(EEContribSection, u"CapLastTier"_s, false));
    aContrib.Clear();
    aContrib.SetRateChanges(false);
    aContrib.SetPreTaxPercent(0);
    aContrib.SetDollarOffset(0);
    aContrib.SetAddPercentContribAboveSSIL(0);
    switch (aContrib.PreTaxMethod())
    {
    case ptmPercent:
        aContrib.SetRateChanges(aIni.ReadBool(EEContribSection, u"EEContribChanges"_s, false));
        aContrib.SetPreTaxPercent(aIni.ReadFloat(EEContribSection, u"PreTaxPercent"_s, 0));
        aContrib.SetDollarOffset(aIni.ReadFloat(EEContribSection, u"PreTaxOffset"_s, 0));
        aContrib.SetAddPercentContribAboveSSIL(aIni.ReadFloat(EEContribSection, u"ContribAboveSSIL"_s, 0));
        if (aContrib.RateChanges())
        {
            aContrib.Clear();
            ReadRateChanges(aIni, aContrib);
        }
        break;
    case ptmTierredIncome:
    case ptmEmploymentAge:
    case ptmEmploymentYOS:
    case ptmEmploymentDate:
    case ptmContribAge: ReadTiers(aIni, aContrib, false); break;
    case ptmTieredYOSIncome: ReadTiers(aIni, aContrib, true); break;
    case ptmNone:
    case ptmDollar: break;
    }
}
