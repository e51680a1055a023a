#include "engine/rules/RetireCalcSettings.h"

#include "core/types/Fields.h"
#include "engine/rules/FieldAccess.h"

using namespace Qt::Literals::StringLiterals;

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
        F{u"AddSavingsFreq"_s, field_access::AsInt<&A::AddSavingsFreq>,
          field_access::FromInt<&A::SetAddSavingsFreq, asfPrePaycheck>},
        F{u"UseDefaultPayoutMethod"_s, &A::UseDefaultPayoutMethod, &A::SetUseDefaultPayoutMethod},
        F{u"DefaultPayoutMethod"_s, field_access::AsInt<&A::DefaultPayoutMethod>,
          field_access::FromInt<&A::SetDefaultPayoutMethod, rpmMarketResponsive>},
        F{u"UseDefaultPayoutROR"_s, &A::UseDefaultPayoutROR, &A::SetUseDefaultPayoutROR},
        F{u"DefaultPayoutROR"_s, &A::DefaultPayoutROR, &A::SetDefaultPayoutROR},
        F{u"DefaultAnnuityReduceMethod"_s, field_access::AsInt<&A::DefaultAnnuityReduceMethod>,
          field_access::FromInt<&A::SetDefaultAnnuityReduceMethod, asrmOwnerDemise>},
        F{u"DefaultAnnuityReduceValue"_s, &A::DefaultAnnuityReduceValue, &A::SetDefaultAnnuityReduceValue},
        F{u"TSPUsesDefaultSettings"_s, &A::TSPUsesDefaultSettings, &A::SetTSPUsesDefaultSettings},
        F{u"DefaultPayoutAssetAlloc"_s, field_access::AsInt<&A::DefaultPayoutAssetAlloc>,
          field_access::FromInt<&A::SetDefaultPayoutAssetAlloc, rpaaNone>},
        F{u"DefaultPayoutTimeHorz"_s, field_access::AsInt<&A::DefaultPayoutTimeHorz>,
          field_access::FromInt<&A::SetDefaultPayoutTimeHorz, rpthNone>},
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
