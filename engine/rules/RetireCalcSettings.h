#pragma once
// The options of one projection case: the household-wide defaults that
// accounts fall back on for their accumulation return, payout method and
// payout figures, what happens to excess income, whether required minimum
// distributions come from Roth balances, and a few display flags of the
// federal savings plan accounts.
//
// Each account manager owns one. The object keeps no storage of its own:
// the window that builds a case copies its configuration into it, and
// scripts read and write it. Only the settings that change the results of
// a finished projection (the Roth RMD switches, contribution-limit indexing
// and the handling of excess income) announce a change, through the
// invalidation event given at construction; every other setter just stores.
//
//     TRetireCalcSettings settings(MakeNotifyEvent(this, &TRetireActMgr::InvalidateCalcs));
//     settings.SetIndexContribLimits(true);   // calls InvalidateCalcs(&settings) once
//     settings.SetIndexContribLimits(true);   // no call: nothing changed
#include "core/NotifyEvents.h"
#include "core/PensionTypes.h"

#include <QString>

class TCustomIniFile;
template <class T>
class TFields;

class TRetireCalcSettings
{
public:
    // No invalidation event: every option zero or false (what a script gets
    // when it creates options of its own).
    TRetireCalcSettings() = default;
    explicit TRetireCalcSettings(const TNotifyEvent& aOnInvalidateCalcs);
    TRetireCalcSettings(const TRetireCalcSettings&) = delete;
    TRetireCalcSettings& operator=(const TRetireCalcSettings&) = delete;

    // Copies every option but the invalidation event, without notifying.
    void Assign(const TRetireCalcSettings& aItem);
    // Kept for scripts and callers: the options are never stored on their
    // own, so neither reads nor writes anything.
    void LoadSettings(const TCustomIniFile& aIF);
    void SaveSettings(TCustomIniFile& aIF);

    // The long and short names of the federal savings plan accounts.
    static QString TSPActName();
    static QString TSPActNameShort();

    // Read-only for scripts; the window that fills a case sets it.
    bool TSPUseDetailMode() const { return FTSPUseDetailMode; }
    void SetTSPUseDetailMode(bool aValue) { FTSPUseDetailMode = aValue; }

    TRetirePayoutMethod DefaultPayoutMethod() const { return FDefaultPayoutMethod; }
    void SetDefaultPayoutMethod(TRetirePayoutMethod aValue) { FDefaultPayoutMethod = aValue; }
    // The default payout return counts only when the default payout method
    // is used as well; the setter stores the flag alone.
    bool UseDefaultPayoutROR() const { return FUseDefaultPayoutMethod && FUseDefaultPayoutROR; }
    void SetUseDefaultPayoutROR(bool aValue) { FUseDefaultPayoutROR = aValue; }
    double DefaultPayoutROR() const { return FDefaultPayoutROR; }
    void SetDefaultPayoutROR(double aValue) { FDefaultPayoutROR = aValue; }
    bool UseDefaultPayoutMethod() const { return FUseDefaultPayoutMethod; }
    void SetUseDefaultPayoutMethod(bool aValue) { FUseDefaultPayoutMethod = aValue; }
    double DefaultPayoutPercent() const { return FDefaultPayoutPercent; }
    void SetDefaultPayoutPercent(double aValue) { FDefaultPayoutPercent = aValue; }
    double DefaultAnnuityRate() const { return FDefaultAnnuityRate; }
    void SetDefaultAnnuityRate(double aValue) { FDefaultAnnuityRate = aValue; }
    bool UseDefaultAccumROR() const { return FUseDefaultAccumROR; }
    void SetUseDefaultAccumROR(bool aValue) { FUseDefaultAccumROR = aValue; }
    double DefaultAccumROR() const { return FDefaultAccumROR; }
    void SetDefaultAccumROR(double aValue) { FDefaultAccumROR = aValue; }
    double DefaultPayoutDollar() const { return FDefaultPayoutDollar; }
    void SetDefaultPayoutDollar(double aValue) { FDefaultPayoutDollar = aValue; }
    TRetirePayoutTimeHorizons DefaultPayoutTimeHorz() const { return FDefaultPayoutTimeHorz; }
    void SetDefaultPayoutTimeHorz(TRetirePayoutTimeHorizons aValue) { FDefaultPayoutTimeHorz = aValue; }
    TRetirePayoutAssetAlloc DefaultPayoutAssetAlloc() const { return FDefaultPayoutAssetAlloc; }
    void SetDefaultPayoutAssetAlloc(TRetirePayoutAssetAlloc aValue) { FDefaultPayoutAssetAlloc = aValue; }
    TAddSavingsFreq AddSavingsFreq() const { return FAddSavingsFreq; }
    void SetAddSavingsFreq(TAddSavingsFreq aValue) { FAddSavingsFreq = aValue; }
    bool TrackAssetClasses() const { return FTrackAssetClasses; }
    void SetTrackAssetClasses(bool aValue) { FTrackAssetClasses = aValue; }
    TAnnuitySurvivorReduceMethod DefaultAnnuityReduceMethod() const { return FDefaultAnnuityReduceMethod; }
    void SetDefaultAnnuityReduceMethod(TAnnuitySurvivorReduceMethod aValue) { FDefaultAnnuityReduceMethod = aValue; }
    double DefaultAnnuityReduceValue() const { return FDefaultAnnuityReduceValue; }
    void SetDefaultAnnuityReduceValue(double aValue) { FDefaultAnnuityReduceValue = aValue; }
    bool TSPUsesDefaultSettings() const { return FTSPUsesDefaultSettings; }
    void SetTSPUsesDefaultSettings(bool aValue) { FTSPUsesDefaultSettings = aValue; }
    double PreRetireROR() const { return FPreRetireROR; }
    void SetPreRetireROR(double aValue) { FPreRetireROR = aValue; }

    // These four store a changed value and then raise the invalidation
    // event; an equal value changes nothing and calls nobody.
    bool RMDsFrom401kRoth() const { return FRMDsFrom401kRoth; }
    void SetRMDsFrom401kRoth(bool aValue);
    bool RMDsFromTSPRoth() const { return FRMDsFromTSPRoth; }
    void SetRMDsFromTSPRoth(bool aValue);
    bool IndexContribLimits() const { return FIndexContribLimits; }
    void SetIndexContribLimits(bool aValue);
    TRetireHandleExcessIncome HandleExcessIncome() const { return FHandleExcessIncome; }
    void SetHandleExcessIncome(TRetireHandleExcessIncome aValue);

    const TNotifyEvent& OnInvalidateCalcs() const { return FOnInvalidateCalcs; }

    // The options that scripts read and write, through the getters and
    // setters above (so the four announcing setters announce). The handling
    // of excess income is the gap analysis window's alone and not listed.
    static const TFields<TRetireCalcSettings>& Fields();

private:
    void InvalidateCalcs();

    bool FTSPUseDetailMode = false;
    TRetirePayoutMethod FDefaultPayoutMethod = rpmAnnuitize;
    bool FUseDefaultPayoutROR = false;
    double FDefaultPayoutROR = 0;
    bool FUseDefaultPayoutMethod = false;
    double FDefaultPayoutPercent = 0;
    double FDefaultAnnuityRate = 0;
    bool FUseDefaultAccumROR = false;
    double FDefaultAccumROR = 0;
    double FDefaultPayoutDollar = 0;
    TRetirePayoutTimeHorizons FDefaultPayoutTimeHorz = rpthNone;
    TRetirePayoutAssetAlloc FDefaultPayoutAssetAlloc = rpaaNone;
    TAddSavingsFreq FAddSavingsFreq = asfMonthly;
    bool FTrackAssetClasses = false;
    TNotifyEvent FOnInvalidateCalcs;
    bool FRMDsFrom401kRoth = false;
    bool FRMDsFromTSPRoth = false;
    TAnnuitySurvivorReduceMethod FDefaultAnnuityReduceMethod = asrmNone;
    double FDefaultAnnuityReduceValue = 0;
    bool FTSPUsesDefaultSettings = false;
    double FPreRetireROR = 0;
    bool FIndexContribLimits = false;
    TRetireHandleExcessIncome FHandleExcessIncome = rheiDepositSideFund;
};
