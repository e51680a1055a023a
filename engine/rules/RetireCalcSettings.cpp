#include "engine/rules/RetireCalcSettings.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"

#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

using TOptionRow = TFieldRow<TRetireCalcSettings>;

// An option of an enumeration as an Int row of its ordinal (the names of
// the enumerations live above the engine); an ordinal past aLast is refused
// before anything is stored.
template <auto aGet, auto aSet, auto aLast>
TOptionRow EnumOption(const QString& aName)
{
    using A = TRetireCalcSettings;
    using E = std::remove_cvref_t<decltype(aLast)>;
    return TOptionRow{aName, [](const A& a) { return static_cast<int>((a.*aGet)()); },
                      [](A& a, int aValue) {
                          if (aValue < 0 || aValue > static_cast<int>(aLast))
                              throw ERangeError(u"Invalid property value"_s);
                          (a.*aSet)(static_cast<E>(aValue));
                      }};
}

}   // namespace

const TFields<TRetireCalcSettings>& TRetireCalcSettings::Fields()
{
    using F = TFieldRow<TRetireCalcSettings>;
    using A = TRetireCalcSettings;
    static const TFields<TRetireCalcSettings> fields{
        F{u"TSPUseDetailMode"_s, &A::TSPUseDetailMode, nullptr},
        F{u"TSPActName"_s, [](const A&) { return A::TSPActName(); }, nullptr},
        F{u"TSPActNameShort"_s, [](const A&) { return A::TSPActNameShort(); }, nullptr},
        F{u"UseDefaultAccumROR"_s, &A::UseDefaultAccumROR, &A::SetUseDefaultAccumROR},
        F{u"DefaultAccumROR"_s, &A::DefaultAccumROR, &A::SetDefaultAccumROR},
        EnumOption<&A::AddSavingsFreq, &A::SetAddSavingsFreq, asfPrePaycheck>(u"AddSavingsFreq"_s),
        F{u"UseDefaultPayoutMethod"_s, &A::UseDefaultPayoutMethod, &A::SetUseDefaultPayoutMethod},
        EnumOption<&A::DefaultPayoutMethod, &A::SetDefaultPayoutMethod, rpmMarketResponsive>(u"DefaultPayoutMethod"_s),
        F{u"UseDefaultPayoutROR"_s, &A::UseDefaultPayoutROR, &A::SetUseDefaultPayoutROR},
        F{u"DefaultPayoutROR"_s, &A::DefaultPayoutROR, &A::SetDefaultPayoutROR},
        EnumOption<&A::DefaultAnnuityReduceMethod, &A::SetDefaultAnnuityReduceMethod, asrmOwnerDemise>(
            u"DefaultAnnuityReduceMethod"_s),
        F{u"DefaultAnnuityReduceValue"_s, &A::DefaultAnnuityReduceValue, &A::SetDefaultAnnuityReduceValue},
        F{u"TSPUsesDefaultSettings"_s, &A::TSPUsesDefaultSettings, &A::SetTSPUsesDefaultSettings},
        EnumOption<&A::DefaultPayoutAssetAlloc, &A::SetDefaultPayoutAssetAlloc, rpaaNone>(u"DefaultPayoutAssetAlloc"_s),
        EnumOption<&A::DefaultPayoutTimeHorz, &A::SetDefaultPayoutTimeHorz, rpthNone>(u"DefaultPayoutTimeHorz"_s),
        F{u"DefaultPayoutPercent"_s, &A::DefaultPayoutPercent, &A::SetDefaultPayoutPercent},
        F{u"DefaultAnnuityRate"_s, &A::DefaultAnnuityRate, &A::SetDefaultAnnuityRate},
        F{u"DefaultPayoutDollar"_s, &A::DefaultPayoutDollar, &A::SetDefaultPayoutDollar},
        F{u"PreRetireROR"_s, &A::PreRetireROR, &A::SetPreRetireROR},
        F{u"RMDsFrom401kRoth"_s, &A::RMDsFrom401kRoth, &A::SetRMDsFrom401kRoth},
        F{u"RMDsFromTSPRoth"_s, &A::RMDsFromTSPRoth, &A::SetRMDsFromTSPRoth},
        F{u"IndexContribLimits"_s, &A::IndexContribLimits, &A::SetIndexContribLimits},
        F{u"TrackAssetClasses"_s, &A::TrackAssetClasses, &A::SetTrackAssetClasses},
    };
    return fields;
}

TRetireCalcSettings::TRetireCalcSettings(const TNotifyEvent& aOnInvalidateCalcs)
    : FOnInvalidateCalcs(aOnInvalidateCalcs)
{}

void TRetireCalcSettings::Assign(const TRetireCalcSettings& aItem)
{
    if (&aItem == this)
        return;
    FTSPUseDetailMode = aItem.FTSPUseDetailMode;
    FDefaultPayoutMethod = aItem.FDefaultPayoutMethod;
    FUseDefaultPayoutROR = aItem.FUseDefaultPayoutROR;
    FDefaultPayoutROR = aItem.FDefaultPayoutROR;
    FUseDefaultPayoutMethod = aItem.FUseDefaultPayoutMethod;
    FDefaultPayoutPercent = aItem.FDefaultPayoutPercent;
    FDefaultAnnuityRate = aItem.FDefaultAnnuityRate;
    FUseDefaultAccumROR = aItem.FUseDefaultAccumROR;
    FDefaultAccumROR = aItem.FDefaultAccumROR;
    FDefaultPayoutDollar = aItem.FDefaultPayoutDollar;
    FDefaultPayoutTimeHorz = aItem.FDefaultPayoutTimeHorz;
    FDefaultPayoutAssetAlloc = aItem.FDefaultPayoutAssetAlloc;
    FAddSavingsFreq = aItem.FAddSavingsFreq;
    FTrackAssetClasses = aItem.FTrackAssetClasses;
    FRMDsFrom401kRoth = aItem.FRMDsFrom401kRoth;
    FRMDsFromTSPRoth = aItem.FRMDsFromTSPRoth;
    FDefaultAnnuityReduceMethod = aItem.FDefaultAnnuityReduceMethod;
    FDefaultAnnuityReduceValue = aItem.FDefaultAnnuityReduceValue;
    FTSPUsesDefaultSettings = aItem.FTSPUsesDefaultSettings;
    FPreRetireROR = aItem.FPreRetireROR;
    FIndexContribLimits = aItem.FIndexContribLimits;
    FHandleExcessIncome = aItem.FHandleExcessIncome;
}

void TRetireCalcSettings::LoadSettings(const TCustomIniFile& /*aIF*/) {}

void TRetireCalcSettings::SaveSettings(TCustomIniFile& /*aIF*/) {}

QString TRetireCalcSettings::TSPActName()
{
    return QStringLiteral("Federal Savings Plan");
}

QString TRetireCalcSettings::TSPActNameShort()
{
    return QStringLiteral("Fed. Savings Plan");
}

void TRetireCalcSettings::SetRMDsFrom401kRoth(bool aValue)
{
    if (aValue == FRMDsFrom401kRoth)
        return;
    FRMDsFrom401kRoth = aValue;
    InvalidateCalcs();
}

void TRetireCalcSettings::SetRMDsFromTSPRoth(bool aValue)
{
    if (aValue == FRMDsFromTSPRoth)
        return;
    FRMDsFromTSPRoth = aValue;
    InvalidateCalcs();
}

void TRetireCalcSettings::SetIndexContribLimits(bool aValue)
{
    if (aValue == FIndexContribLimits)
        return;
    FIndexContribLimits = aValue;
    InvalidateCalcs();
}

void TRetireCalcSettings::SetHandleExcessIncome(TRetireHandleExcessIncome aValue)
{
    if (aValue == FHandleExcessIncome)
        return;
    FHandleExcessIncome = aValue;
    InvalidateCalcs();
}

void TRetireCalcSettings::InvalidateCalcs()
{
    if (FOnInvalidateCalcs.Assigned())
        FOnInvalidateCalcs(this);
}
